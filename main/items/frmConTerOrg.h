#pragma once
// frmConTerOrg ("Consulta solicitudes de intervención previa"): the prior-intervention
// requests that other agencies hold on a declaration, as the customs server gives them
// ("sd_consip"): the agency, state, intervention level and officialisation date, the
// comments with their dates and, per item, the declared and the still available quantity.
// It stores nothing.
#include <string>

#include "ado/recordset.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace TercerorsOrg {

// Empty in-memory tables of the reply, open: interventions (C1 agency, C2 its
// description, C3 state, C4 level, C5 officialisation date, C6 a comment's date, C7 the
// comment) and item balances (C1 item, C2 position, C3 unit, C4 declared quantity, C5
// available quantity, C6 unused).
void CreaRsConSip(ado::RecordsetPtr& intervenciones, ado::RecordsetPtr& saldos);
// Asks "sd_consip" for the declaration (line 0, field 0 its identifier) and appends one
// row per reply line: "SIP" lines to the interventions, any other to the balances, each
// table in the reply's order and left on its first row. True, or raises: 16 with the
// catalogue text 16 when the call failed, -9999 with the server's text when it refused or
// failed ("", "!OK", "ERR"); the source ends in " - TercerorsOrg.CallSrvConSip".
bool CallSrvConSip(const std::string& iddt, const ado::RecordsetPtr& intervenciones,
                   const ado::RecordsetPtr& saldos);

}  // namespace TercerorsOrg

namespace items {

class frmConTerOrg : public forms::Form {
  public:
    frmConTerOrg();

    // Shows the requests of that declaration: the identifier fixed, "&Consultar"
    // disabled, the query run at once (its failure shown first), then the form modal over
    // the calling form.
    void CallTerOrgFrm(const std::string& iddt, forms::Form* owner);

    // Handlers.
    void BOk_Click();
    void BCancel_Click();
    void LVCor_DblClick();

    forms::Label& LaDelaracion = Add<forms::Label>("LaDelaracion", {120, 180, 1095, 255});
    dorquin::Dorquin& AcIddtext = Add<dorquin::Dorquin>("AcIddtext", {1260, 150, 2415, 315});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {3840, 120, 1335, 375});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {7560, 120, 1335, 375});

    forms::Frame& FraDatos = Add<forms::Frame>("FraDatos", {120, 630, 8775, 1335});
    forms::Label& LaOrganismo = AddTo<forms::Label>(FraDatos, "LaOrganismo", {120, 300, 1500, 255});
    forms::Label& lblCodOrg = AddTo<forms::Label>(FraDatos, "lblCodOrg", {1680, 270, 1215, 285});
    forms::Label& lblOrgDesc = AddTo<forms::Label>(FraDatos, "lblOrgDesc", {2955, 270, 5700, 285});
    forms::Label& LaEstado = AddTo<forms::Label>(FraDatos, "LaEstado", {120, 630, 1500, 255});
    forms::Label& lblEstado = AddTo<forms::Label>(FraDatos, "lblEstado", {1680, 600, 1935, 285});
    forms::Label& LaNivel = AddTo<forms::Label>(FraDatos, "LaNivel", {3780, 630, 1140, 255});
    forms::Label& lblNivel = AddTo<forms::Label>(FraDatos, "lblNivel", {4980, 600, 1935, 285});
    forms::Label& LaFecOfic = AddTo<forms::Label>(FraDatos, "LaFecOfic", {120, 960, 1500, 255});
    forms::Label& lblFecOfic = AddTo<forms::Label>(FraDatos, "lblFecOfic", {1680, 930, 1935, 285});

    forms::Frame& FraComentarios = Add<forms::Frame>("FraComentarios", {120, 2070, 8775, 1680});
    forms::ListView& LVCor =
        AddTo<forms::ListView>(FraComentarios, "LVCor", {120, 270, 8535, 1290});

    forms::Frame& FraSaldos = Add<forms::Frame>("FraSaldos", {120, 3855, 8775, 1755});
    forms::ListView& LVItem = AddTo<forms::ListView>(FraSaldos, "LVItem", {120, 270, 8535, 1365});

  private:
    // Empties the five labels of "Datos Generales" and both lists.
    void Limpia();
};

// Opened from the menu: empty, queried any number of times (a fresh form each opening).
void AbreConTerOrg(forms::Form& owner);
// Opened for one declaration over the calling form.
void AbreConTerOrg(const std::string& iddt, forms::Form& owner);

}  // namespace items
