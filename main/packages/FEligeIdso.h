#pragma once
// FEligeIdso ("Manifiestos de titulos no cancelados"): the modal picker of the manifest title
// that a declaration's packages come from, over the titles record set of "sd_mani". Mode 4
// lists the titles (a fractioned title once, by its first fraction) and shows a title's
// details, or those of all its fractions, on a double click; mode 5 lists the fractions of one
// group. OK hides the form with the choice in gIdso; Cancel unloads it.
#include <cstdint>
#include <string>

#include "ado/recordset.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace packages {

class FEligeIdso : public forms::Form {
  public:
    FEligeIdso();

    // The picker's one instance (created on first use); Libera destroys it.
    static FEligeIdso& Instancia();
    static bool Existe();
    static void Libera();

    // ---- Public members ----------------------------------------------------------
    int32_t gModo = 4;
    ado::RecordsetPtr gRsMani;
    std::string gNtitnumfra, gCtitltcfra;
    std::string gIdso;

    // Prepares the form for gModo, fills the list and shows it modally over the owner.
    void InitForm(forms::Form* owner);
    bool Detalles() const { return detalles_; }

    // ---- Handlers ------------------------------------------------------------------
    void BOk_Click();
    void BCancel_Click();
    void cmdOkMan_Click();
    void LVLmani_DblClick();
    void LVLmani_KeyPress(int& tecla);

    // ---- Controls ------------------------------------------------------------------
    forms::ListView& LVLmani = Add<forms::ListView>("LVLmani", {105, 105, 7680, 5370});
    forms::ListView& LVInfo = Add<forms::ListView>("LVInfo", {105, 105, 7680, 5370});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {2415, 5565, 1485, 435});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {4095, 5565, 1485, 435});
    forms::CommandButton& cmdOkMan = Add<forms::CommandButton>("cmdOkMan", {3203, 5565, 1485, 435});

  private:
    void Form_Load();
    void CargaManifiestos();
    void CargaTitulos();
    void MuestraTitulo();
    void InfoTitulo(const std::string& id);
    void InfoFracciones(const std::string& id);
    void Lista(bool detalles);
    void Acepta();

    bool detalles_ = false;
};

}  // namespace packages
