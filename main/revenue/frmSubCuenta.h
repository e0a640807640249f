#pragma once
// frmSubCuenta ("Consulta de la Sub Cuenta"): the deposits credited to the sub-accounts of
// an importer or exporter in a range of accreditation dates ("sd_ccm"), with their amount
// and pending balance. A double click chooses one deposit, handed back through gpYear,
// gpSubCta, gpMedioDep, gpNroDep and gpSaldo; the menu opens it as a pure query, the
// deposits of a cash guarantee and the budgets as a deposit picker.
#include <string>

#include "core/later/SrvBuf.h"
#include "core/later/frmSubCuenta.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "rt/decimal.h"

class frmSubCuenta : public forms::Form {
  public:
    frmSubCuenta();

    // A fresh query shown modally (see InitForm) and unloaded; the deposit chosen.
    static later::frmSubCuenta::Deposito Abre(const std::string& cuit, const std::string& nombre,
                                              const std::string& origen, const std::string& tipo,
                                              forms::Form* pForm, bool pAduanaLocal);

    // origen "MENU": the importer is typed; any other: gpCuitImp and gpDescImp shown fixed.
    // A sub-account type fixes the type field. Shown modally over pForm, else the main window.
    void InitForm(const std::string& p_Origen_LLamada, const std::string& p_TipoSubCuenta,
                  forms::Form* pForm, bool pAduanaLocal);
    void InitCarteles();
    // The list and the total from a reply with deposit lines.
    void MuestraRespuesta(later::ISrvBuf& buf);

    void cmdCons_Click();
    void cmdExit_Click();
    void lstResp_DblClick();
    void lstResp_ColumnClick(forms::ColumnHeader& columna);

    std::string gpCuitImp, gpDescImp;
    bool gpAduanaLocal = false;
    std::string gpYear, gpSubCta, gpMedioDep, gpNroDep;
    rt::Decimal gpSaldo;

    forms::Label& lblCartelAdReg = Add<forms::Label>("lblCartelAdReg", {120, 180, 2175, 255});
    dorquin::Dorquin& DqnAduReg = Add<dorquin::Dorquin>("DqnAduReg", {2400, 120, 855, 330});
    forms::Label& lblImport = Add<forms::Label>("lblImport", {120, 600, 2175, 255});
    dorquin::Dorquin& dqnImport = Add<dorquin::Dorquin>("dqnImport", {2400, 540, 1485, 330});
    forms::Label& lblNomImp = Add<forms::Label>("lblNomImp", {3960, 540, 5775, 330});
    forms::Label& lblDesp = Add<forms::Label>("lblDesp", {120, 1020, 2175, 255});
    forms::Label& lblCuitDesp = Add<forms::Label>("lblCuitDesp", {2400, 960, 1485, 330});
    forms::Label& lblDescDesp = Add<forms::Label>("lblDescDesp", {3960, 960, 5775, 330});
    forms::Label& lblTipCta = Add<forms::Label>("lblTipCta", {120, 1440, 2175, 255});
    dorquin::Dorquin& dqnTipCta = Add<dorquin::Dorquin>("dqnTipCta", {2400, 1380, 855, 330});
    forms::Label& lblSalPen = Add<forms::Label>("lblSalPen", {120, 1860, 2895, 255});
    dorquin::Dorquin& dqnSalPen = Add<dorquin::Dorquin>("dqnSalPen", {3120, 1800, 645, 330});
    forms::Frame& fraAcreditacion =
        Add<forms::Frame>("fraAcreditacion", {4200, 1260, 5535, 915});
    forms::Label& lblFecDde =
        AddTo<forms::Label>(fraAcreditacion, "lblFecDde", {120, 420, 1095, 255});
    dorquin::Dorquin& dqnDde =
        AddTo<dorquin::Dorquin>(fraAcreditacion, "dqnDde", {1260, 360, 1485, 330});
    forms::Label& lblFecHta =
        AddTo<forms::Label>(fraAcreditacion, "lblFecHta", {2880, 420, 1095, 255});
    dorquin::Dorquin& dqnHta =
        AddTo<dorquin::Dorquin>(fraAcreditacion, "dqnHta", {3960, 360, 1485, 330});
    forms::ListView& lstResp = Add<forms::ListView>("lstResp", {120, 2340, 9615, 3135});
    forms::Label& lblCartel = Add<forms::Label>("lblCartel", {4560, 5640, 3015, 255});
    forms::Label& lblTotal = Add<forms::Label>("lblTotal", {7680, 5580, 1640, 330});
    forms::CommandButton& cmdCons = Add<forms::CommandButton>("cmdCons", {120, 6060, 1215, 495});
    forms::CommandButton& cmdExit = Add<forms::CommandButton>("cmdExit", {1440, 6060, 1215, 495});

  private:
    void ValidaAduana(bool& cancel);
    void ValidaImportador(bool& cancel);
    void ValidaCodigo(dorquin::Dorquin& campo, const char* grupo, bool& cancel);
    void ValidaDesde(bool& cancel);
    void ValidaHasta(bool& cancel);
    void Vacia();
};
