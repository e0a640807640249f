#pragma once
// The input lines of a type and classification certificate: per input its order number,
// tariff position, unit, granted quantity, waste and residue percentages, the minimum
// scaled to the item's declared quantity and the quantity the item used so far.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/Coleccion.h"
#include "rt/decimal.h"

class CInsumo {
  public:
    int16_t Orden() const { return orden_; }
    void SetOrden(int16_t v) { orden_ = v; }
    std::string PosNCM() const { return posNcm_; }
    void SetPosNCM(const std::string& v) { posNcm_ = v; }
    std::string UnidadMed() const { return unidadMed_; }
    void SetUnidadMed(const std::string& v) { unidadMed_ = v; }
    rt::Decimal Cantidad() const { return cantidad_; }
    void SetCantidad(const rt::Decimal& v) { cantidad_ = v; }
    double Merma() const { return merma_; }
    void SetMerma(double v) { merma_ = v; }
    double Resid() const { return resid_; }
    void SetResid(double v) { resid_ = v; }
    rt::Decimal CantUtil() const { return cantUtil_; }
    void SetCantUtil(const rt::Decimal& v) { cantUtil_ = v; }

    // Empty until CalculaCantMin has run.
    std::optional<rt::Decimal> CantMin() const { return cantMin_; }
    // CantMin raised by the waste percentage; the residue bounds of both.
    rt::Decimal CantMax() const;
    rt::Decimal CantMinResId() const;
    rt::Decimal CantMaxResId() const;

    // CantMin = Cantidad × declared ÷ certificate quantity. A failure (division by zero,
    // overflow) raises and leaves CantMin as it was.
    void CalculaCantMin(rt::Decimal cantDeclarada, rt::Decimal cantCertificado);

  private:
    int16_t orden_ = 0;
    std::string posNcm_;
    std::string unidadMed_;
    rt::Decimal cantidad_;
    double merma_ = 0;
    double resid_ = 0;
    std::optional<rt::Decimal> cantMin_;
    rt::Decimal cantUtil_;
};

class CInsumos {
  public:
    // Creates the input (CantUtil 0) and appends it under its order number's text; an
    // order number already present raises 457 and drops the new input.
    std::shared_ptr<CInsumo> Add(int16_t orden, const std::string& posNcm,
                                 const std::string& unidadMed, const rt::Decimal& cantidad,
                                 double merma, double resid);
    // By position from 1 or by key (the order number as text).
    std::shared_ptr<CInsumo> Item(int32_t posicion) const { return col_.Item(posicion); }
    std::shared_ptr<CInsumo> Item(const std::string& clave) const { return col_.Item(clave); }
    int32_t Count() const { return col_.Count(); }
    void Remove(int32_t posicion) { col_.Remove(posicion); }
    void Remove(const std::string& clave) { col_.Remove(clave); }
    std::vector<std::shared_ptr<CInsumo>> NewEnum() const { return col_.NewEnum(); }
    void Clear() { col_.Clear(); }

    // The first input with that position (exact text) or order number; null when none.
    std::shared_ptr<CInsumo> FindPosNcm(const std::string& posNcm) const;
    std::shared_ptr<CInsumo> FindOrden(int16_t orden) const;
    // Adds the quantity to the first input with that order number; none: nothing changes.
    void SumaCantUtil(int16_t orden, const rt::Decimal& cantidad);

  private:
    items::Coleccion<CInsumo> col_;
};
