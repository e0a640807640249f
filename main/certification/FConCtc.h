#pragma once
// FConCtc ("Consulta certificados de tipificacion y clasificacion declarante"): the broker
// queries the certificates registered on the customs server by identifier, state and
// importer's CUIT ("sd_conctc") and opens the detail of one (FCtcDetalle) by a double
// click. The certificate whose detail the broker last closed is handed back in gpIctc.
#include <string>

#include "ado/recordset.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

class FConCtc : public forms::Form {
  public:
    FConCtc();

    // A fresh query modally over the owner, with `ictc` (may be empty) as its preset
    // identifier; unloaded before it returns. The result is gpIctc ("" when no detail
    // was closed).
    static std::string Elige(forms::Form& owner, const std::string& ictc);
    // Clears the form (keeping an identifier the caller preset), empties gpIctc and shows
    // the form modally. An error is shown ("Error: [n] - description") and unloads it.
    void InitForm(forms::Form& owner);

    void AcIctc_Validate(bool& cancel);
    void AcIctc_ValidateText(bool& cancel);
    void AcEstado_BeforeList(std::string& conexion, std::string& CommandSQL, int16_t& ColSel,
                             int16_t& ColDesc, std::vector<dorquin::HFColList>& StructCol);
    void AcEstado_Validate(bool& cancel);
    void AcCuit_Validate(bool& cancel);
    void AcCuit_ValidateText(bool& cancel);
    void cmdCons_Click();
    void cmdExit_Click();
    void LVIns_DblClick();

    // The certificate handed back to the caller.
    std::string gpIctc;

    forms::Label& lblCartManif = Add<forms::Label>("lblCartManif", {0, 180, 1485, 225});
    dorquin::Dorquin& AcIctc = Add<dorquin::Dorquin>("AcIctc", {1575, 75, 1800, 300});
    forms::Label& Label1 = Add<forms::Label>("Label1", {3720, 120, 660, 225});
    dorquin::Dorquin& AcEstado = Add<dorquin::Dorquin>("AcEstado", {4560, 75, 1305, 300});
    forms::Label& lblDesp = Add<forms::Label>("lblDesp", {0, 555, 1200, 225});
    dorquin::Dorquin& AcCuit = Add<dorquin::Dorquin>("AcCuit", {1575, 480, 1800, 300});
    forms::Label& LaDescCuit = Add<forms::Label>("LaDescCuit", {3720, 480, 6615, 300});
    forms::ListView& LVIns = Add<forms::ListView>("LVIns", {120, 960, 10485, 4575});
    forms::CommandButton& cmdCons = Add<forms::CommandButton>("cmdCons", {8040, 5760, 1215, 495});
    forms::CommandButton& cmdExit = Add<forms::CommandButton>("cmdExit", {9360, 5760, 1215, 495});

    // The last query's certificates and inputs (null before the first).
    const ado::RecordsetPtr& Certificados() const { return rsCtc_; }
    const ado::RecordsetPtr& Insumos() const { return rsIns_; }

  private:
    void CierraRecordsets();

    ado::RecordsetPtr rsCtc_;
    ado::RecordsetPtr rsIns_;
};
