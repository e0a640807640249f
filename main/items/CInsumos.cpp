#include "items/CInsumos.h"

#include <string>

#include "rt/error.h"

namespace {

// A percentage enters a product as the shortest decimal that gives the double back.
rt::Decimal PorCiento(const rt::Decimal& base, double porcentaje) {
    return base * rt::Decimal::FromDouble(porcentaje) / rt::Decimal(100);
}

}  // namespace

rt::Decimal CInsumo::CantMax() const {
    const rt::Decimal min = cantMin_.value_or(rt::Decimal());
    return min + PorCiento(min, merma_);
}

rt::Decimal CInsumo::CantMinResId() const {
    return PorCiento(cantMin_.value_or(rt::Decimal()), resid_);
}

rt::Decimal CInsumo::CantMaxResId() const {
    return PorCiento(CantMax(), resid_);
}

void CInsumo::CalculaCantMin(rt::Decimal cantDeclarada, rt::Decimal cantCertificado) {
    rt::Decimal min = cantidad_ * cantDeclarada;
    min /= cantCertificado;
    cantMin_ = min;
}

std::shared_ptr<CInsumo> CInsumos::Add(int16_t orden, const std::string& posNcm,
                                       const std::string& unidadMed, const rt::Decimal& cantidad,
                                       double merma, double resid) {
    auto insumo = std::make_shared<CInsumo>();
    insumo->SetOrden(orden);
    insumo->SetPosNCM(posNcm);
    insumo->SetUnidadMed(unidadMed);
    insumo->SetCantidad(cantidad);
    insumo->SetMerma(merma);
    insumo->SetResid(resid);
    insumo->SetCantUtil(rt::Decimal());
    col_.Agregar(std::to_string(orden), insumo);
    return insumo;
}

std::shared_ptr<CInsumo> CInsumos::FindPosNcm(const std::string& posNcm) const {
    return rt::Extending("CInsumos.FindPosNcm", [&]() -> std::shared_ptr<CInsumo> {
        for (const auto& insumo : col_.NewEnum())
            if (insumo->PosNCM() == posNcm) return insumo;
        return nullptr;
    });
}

std::shared_ptr<CInsumo> CInsumos::FindOrden(int16_t orden) const {
    return rt::Extending("CInsumos.FindOrden", [&]() -> std::shared_ptr<CInsumo> {
        for (const auto& insumo : col_.NewEnum())
            if (insumo->Orden() == orden) return insumo;
        return nullptr;
    });
}

void CInsumos::SumaCantUtil(int16_t orden, const rt::Decimal& cantidad) {
    rt::Extending("CInsumos.SumaCantUtil", [&] {
        for (const auto& insumo : col_.NewEnum())
            if (insumo->Orden() == orden) {
                insumo->SetCantUtil(insumo->CantUtil() + cantidad);
                return;
            }
    });
}
