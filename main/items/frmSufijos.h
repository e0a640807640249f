#pragma once
// frmSufijos ("Selección de sufijos de valor"): the broker chooses the value suffixes of
// an item or a sub-item among those of the position in the local cache SUFVAL, group by
// group ("automatic") or typed by hand ("manual"), with a text or a number where a group
// asks for one; "&Validar" checks that every group got an entry and hands the choice
// back as one suffix text ("BC01-DE00-ZA(000012)-").
//
// One dialog object for the program (Ventana): made when first referred to, kept loaded
// and hidden between uses, discarded by Descarga.
#include <string>
#include <vector>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace items {

// The entries of a suffix text: its pieces split at "-", the piece after the last "-"
// (empty in a well-formed text) included as the last one.
std::vector<std::string> PiezasSufijos(const std::string& texto);

class frmSufijos : public forms::Form {
  public:
    frmSufijos();

    // The dialog object, made (and loaded) when there is none.
    static frmSufijos& Ventana();
    // Unloads and discards the dialog object, when there is one.
    static void Descarga();

    // In: the position whose suffixes are offered and the current suffix text; out:
    // gSufijo, the choice, unchanged after a cancel or when the dialog does not open.
    std::string gVOR;
    std::string gSufijo;

    // Refreshes the cache for gVOR (the service layer shows its own failures; the dialog
    // then does not open), clears the dialog, shows gSufijo's entries and shows it
    // modally over the owner; returns once it is hidden.
    void InitForm(forms::Form* owner);
    // Moves the selected entry of lstAuto or lstMan into lstSelect, asking for a group's
    // text or number; false when the broker gave an invalid value (or nothing is
    // selected).
    bool Seleccionar(forms::ListView& lista);

    // Handlers.
    void cmdAuto_Click();
    void cmdSel_Click();
    void cmdNinguna_Click();
    void cmdRecomen_Click();
    void cmdValid_Click();
    void cmdCancel_Click();
    void cmdInsert_Click();
    void cmdDel_Click();
    void lstAuto_DblClick();
    void dqnSufVal_Validate(bool& cancel);
    void dqnSufVal_ValidateText(bool& cancel);

    forms::Label& lblSel = Add<forms::Label>("lblSel", {120, 105, 2490, 255});
    forms::ListView& lstSelect = Add<forms::ListView>("lstSelect", {120, 360, 4335, 2415});
    forms::Label& lblTit = Add<forms::Label>("lblTit", {120, 2880, 2175, 210});
    forms::ListView& lstAuto = Add<forms::ListView>("lstAuto", {120, 3120, 4335, 2055});
    forms::Label& Label1 = Add<forms::Label>("Label1", {4560, 105, 1125, 255});
    forms::ListView& lstMan = Add<forms::ListView>("lstMan", {4560, 360, 3255, 2415});
    forms::Label& Label2 = Add<forms::Label>("Label2", {7905, 105, 1170, 255});
    dorquin::Dorquin& dqnSufVal = Add<dorquin::Dorquin>("dqnSufVal", {7905, 315, 1110, 330});
    forms::CommandButton& cmdInsert =
        Add<forms::CommandButton>("cmdInsert", {8040, 1920, 975, 375});
    forms::CommandButton& cmdDel = Add<forms::CommandButton>("cmdDel", {8040, 2400, 975, 375});
    forms::CommandButton& cmdAuto = Add<forms::CommandButton>("cmdAuto", {4560, 3360, 1095, 375});
    forms::CommandButton& cmdSel = Add<forms::CommandButton>("cmdSel", {4560, 3840, 1095, 375});
    forms::CommandButton& cmdNinguna =
        Add<forms::CommandButton>("cmdNinguna", {4560, 4320, 1095, 375});
    forms::CommandButton& cmdRecomen =
        Add<forms::CommandButton>("cmdRecomen", {4560, 4800, 1095, 375});
    forms::CommandButton& cmdValid = Add<forms::CommandButton>("cmdValid", {6720, 4800, 1095, 375});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {7920, 4800, 1095, 375});

  private:
    void CargaTextos();
    void CargaGrupo(const std::string& prefijo);
    void SiguienteGrupo();
    bool ValidaTexto(std::string& texto);
    bool ValidaValor(const std::string& texto);
    bool ValidaGrupos();
    std::string DescSufijo(const std::string& codigo);
    // Adds an entry to lstSelect with its description (also its tool tip) and tag.
    void AgregaSeleccion(const std::string& texto, const std::string& descripcion,
                         const std::string& tag);
    void AnchosColumnas();
};

}  // namespace items
