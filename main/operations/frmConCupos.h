#pragma once
// frmConCupos ("Consulta de Cupos"): the quotas of one agreement as the customs server
// holds them ("sd_consacuerdos" lists the agreements, "sd_conscupos" the quotas and their
// balances per tariff position); a click on a quota lists its balances. Nothing is stored.
#include <string>
#include <vector>

#include "core/later/SrvBuf.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

class frmConCupos : public forms::Form {
  public:
    frmConCupos();

    // Opens a fresh form modally over the owner and unloads it when it returns.
    static void Abre(forms::Form& owner);
    // Empties the quota list, shows the broker's name and shows the form modally.
    void InitForm(forms::Form& owner);

    // The agreement codes the server lists, one row each of the control's list.
    void CargaAcuerdos(dorquin::Dorquin& control);
    // The quota rows ("1") at the top of lstCupos, and each balance row ("2") under the
    // quota code of the nearest "1" above it into saldos_; empties the balance list.
    void CargarCupos(later::ISrvBuf& buf);

    void cmdCons_Click();
    void cmdExit_Click();
    void lstCupos_ItemClick(forms::ListItem& fila);

    // Each balance row of the last reply: the quota it stands under, its position and
    // balance.
    struct Saldo {
        std::string cupo, posicion, saldo;
    };
    std::vector<Saldo> saldos_;

    forms::Label& lblDesp = Add<forms::Label>("lblDesp", {120, 180, 1215, 255});
    forms::Label& lblNombre = Add<forms::Label>("lblNombre", {1440, 120, 6015, 315});
    forms::Label& lblCodAcuerdo = Add<forms::Label>("lblCodAcuerdo", {120, 660, 1575, 255});
    dorquin::Dorquin& dqnCodAcuerdo =
        Add<dorquin::Dorquin>("dqnCodAcuerdo", {1800, 600, 2295, 375});
    forms::Label& lblCupo = Add<forms::Label>("lblCupo", {4320, 660, 1335, 255});
    dorquin::Dorquin& dqnCodCupo = Add<dorquin::Dorquin>("dqnCodCupo", {5760, 600, 1455, 375});
    forms::Label& lblVigentes = Add<forms::Label>("lblVigentes", {7440, 660, 1335, 255});
    dorquin::Dorquin& dqnVigente = Add<dorquin::Dorquin>("dqnVigente", {8880, 600, 855, 375});
    forms::ListView& lstCupos = Add<forms::ListView>("lstCupos", {120, 1140, 11535, 3015});
    forms::ListView& lstSaldos = Add<forms::ListView>("lstSaldos", {120, 4260, 5415, 2295});
    forms::CommandButton& cmdCons = Add<forms::CommandButton>("cmdCons", {9120, 6180, 1215, 375});
    forms::CommandButton& cmdExit = Add<forms::CommandButton>("cmdExit", {10440, 6180, 1215, 375});
};
