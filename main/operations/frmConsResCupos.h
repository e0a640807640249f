#pragma once
// frmConsResCupos ("Consulta Reserva de Cupos"): the quota reservations the customs server
// holds for the connected broker ("sd_conscupres"), optionally of one tariff position
// (typed or picked) and one importer or exporter (looked up by CUIT). Nothing is stored.
#include "core/later/SrvBuf.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

class frmConsResCupos : public forms::Form {
  public:
    frmConsResCupos();

    // Opens a fresh form modally over the owner and unloads it when it returns.
    static void Abre(forms::Form& owner);
    // Empties the list, shows the broker's name and shows the form modally.
    void InitForm(forms::Form& owner);

    // One row per reply line at the top of lstRes (fields 0 to 7).
    void CargarReservas(later::ISrvBuf& buf);

    void AcIespnce_ClickButton();
    // The importer's look-up: an empty value or an unknown CUIT is refused.
    void AcNddtimmioe_ValidateText(bool& cancel);
    void cmdCons_Click();
    void cmdExit_Click();

    forms::Label& lblDesp = Add<forms::Label>("lblDesp", {120, 180, 1215, 255});
    forms::Label& lblNombre = Add<forms::Label>("lblNombre", {1440, 120, 6015, 315});
    forms::Label& Label1 = Add<forms::Label>("Label1", {120, 660, 1695, 255});
    dorquin::Dorquin& AcIespnce = Add<dorquin::Dorquin>("AcIespnce", {1920, 600, 2295, 375});
    forms::Label& LaImpExp = Add<forms::Label>("LaImpExp", {120, 1140, 1695, 255});
    dorquin::Dorquin& AcNddtimmioe = Add<dorquin::Dorquin>("AcNddtimmioe", {1920, 1080, 1695, 375});
    forms::Label& LaLddtnomioeDesc = Add<forms::Label>("LaLddtnomioeDesc", {3720, 1080, 5175, 315});
    forms::ListView& lstRes = Add<forms::ListView>("lstRes", {120, 1620, 11535, 3495});
    forms::CommandButton& cmdCons = Add<forms::CommandButton>("cmdCons", {9120, 5280, 1215, 375});
    forms::CommandButton& cmdExit = Add<forms::CommandButton>("cmdExit", {10440, 5280, 1215, 375});
};
