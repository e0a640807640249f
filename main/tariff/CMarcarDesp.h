#pragma once
// The marks and selection rules of one item, or of the declaration as a whole (item
// "0000"): kept as result variables, stored in MRK and RGD, loaded back, checked against
// the Mercosur origin-certification rule, and derived for the declaration from its
// items' marks by the statistic that MDES assigns to each mark code.
#include <cstdint>
#include <memory>
#include <string>

#include "items/CAraCall.h"
#include "melquin/melquin.h"
#include "rt/variant.h"

class CMarcarDesp : public items::IMarcarDesp {
  public:
    CMarcarDesp() = default;

    // Appends the marks to MRK (the caller deleted the item's earlier rows) and runs the
    // Mercosur check: true when both went well. Rows and check share one transaction,
    // joined to the caller's; a Mercosur conflict keeps the rows and the invalid status.
    bool ActualizaMarcas(const std::string& iddt, const std::string& nart) override;
    // The Mercosur rule over the open declaration: an item certifies PAC or ROM, never
    // both. The first item that breaks it is reported, marked invalid and gives false.
    bool ControlarMarcas() override;
    // Appends the rules to RGD (no check); true.
    bool ActualizaReglas(const std::string& iddt, const std::string& nart) override;
    // The item's stored marks and rules; with no stored row the collection is kept.
    bool LoadMarcas(const std::string& iddt, const std::string& nart) override;
    bool LoadReglas(const std::string& iddt, const std::string& nart) override;
    // The declaration's marks from its items' marks at the date ("dd/mm/yyyy", empty
    // for the operation date, "yyyymmdd" accepted); true, also when no item has marks.
    bool TransfMarcas(const std::string& iddt, const std::string& fecha) override;

    // The collections: a new empty one on the first read after none was set; an
    // assignment shares the given collection.
    std::shared_ptr<melquin::IVars> Marcas() override;
    void SetMarcas(std::shared_ptr<melquin::IVars> marcas) override;
    std::shared_ptr<melquin::IVars> Reglas() override;
    void SetReglas(std::shared_ptr<melquin::IVars> reglas) override;

  private:
    void TransformarMarca(const std::string& codigo, int32_t posicion, const std::string& iddt,
                          std::string fecha);
    // The statistics over the mark's values on the declaration's items (not "0000").
    rt::Variant Agregado(const char* rutina, const char* funcion, const std::string& iddt,
                         const std::string& codigo);
    rt::Variant ModA(const std::string& iddt, const std::string& codigo);
    rt::Variant Mediana(const std::string& iddt, const std::string& codigo);
    rt::Variant Promedio(const std::string& iddt, const std::string& codigo);
    int32_t Cantidad(const std::string& iddt, const std::string& codigo);

    std::shared_ptr<melquin::IVars> marcas_;
    std::shared_ptr<melquin::IVars> reglas_;
};
