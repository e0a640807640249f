#pragma once
// frmCtc ("Certificado de tipificación y clasificación"): the broker prepares a
// provisional classification certificate, a header and its input lines, keeps it in KETI
// and KIIM under a provisional number (Aceptar), deletes it (mode 2) or registers it on
// the customs server (Registrar), which answers with its definitive identifier. Mode 0
// inserts a new certificate under the next free number; modes 1 and 2 load the broker's
// stored certificate when its number is accepted.
#include <cstdint>
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace certification {

class frmCtc : public forms::Form {
  public:
    frmCtc();

    // Sets the form up for the mode (0 insert, 1 modify, 2 delete) and shows it modally
    // over the owner; returns when it is closed. An error while setting up is shown and
    // the form unloaded.
    void InitForm(int16_t pModo, forms::Form* owner);
    int16_t Modo() const { return modo_; }

    // ---- Header ----
    forms::Frame& FKeti = Add<forms::Frame>("FKeti", {120, 60, 9600, 2400});
    forms::Label& LaKieti = AddTo<forms::Label>(FKeti, "LaKieti", {240, 330, 1395, 255});
    dorquin::Dorquin& AcKieti = AddTo<dorquin::Dorquin>(FKeti, "AcKieti", {1680, 270, 1500, 315});
    forms::Label& LaCuit = AddTo<forms::Label>(FKeti, "LaCuit", {240, 720, 1395, 255});
    dorquin::Dorquin& AcCuit = AddTo<dorquin::Dorquin>(FKeti, "AcCuit", {1680, 660, 1500, 315});
    forms::Label& LaDescCuit = AddTo<forms::Label>(FKeti, "LaDescCuit", {3300, 690, 6060, 255});
    forms::Label& LaIespnce = AddTo<forms::Label>(FKeti, "LaIespnce", {240, 1110, 1395, 255});
    dorquin::Dorquin& AcIespnce =
        AddTo<dorquin::Dorquin>(FKeti, "AcIespnce", {1680, 1050, 1800, 315});
    forms::Label& LaClaseCert = AddTo<forms::Label>(FKeti, "LaClaseCert", {4800, 1110, 1455, 255});
    dorquin::Dorquin& AcClaseCert =
        AddTo<dorquin::Dorquin>(FKeti, "AcClaseCert", {6300, 1050, 1200, 315});
    forms::Label& LaKcetiunivta =
        AddTo<forms::Label>(FKeti, "LaKcetiunivta", {240, 1500, 1395, 255});
    dorquin::Dorquin& AcKcetiunivta =
        AddTo<dorquin::Dorquin>(FKeti, "AcKcetiunivta", {1680, 1440, 900, 315});
    forms::Label& LaKQetiunivta =
        AddTo<forms::Label>(FKeti, "LaKQetiunivta", {4800, 1500, 1455, 255});
    dorquin::Dorquin& AcKQetiunivta =
        AddTo<dorquin::Dorquin>(FKeti, "AcKQetiunivta", {6300, 1440, 2400, 315});
    forms::Label& LaDocInicio = AddTo<forms::Label>(FKeti, "LaDocInicio", {240, 1890, 1395, 255});
    dorquin::Dorquin& AcDocInicio =
        AddTo<dorquin::Dorquin>(FKeti, "AcDocInicio", {1680, 1830, 2955, 315});
    forms::Label& LaDictamen = AddTo<forms::Label>(FKeti, "LaDictamen", {4800, 1890, 1455, 255});
    dorquin::Dorquin& AcDictamen =
        AddTo<dorquin::Dorquin>(FKeti, "AcDictamen", {6300, 1830, 3060, 315});

    // ---- Input lines ----
    forms::Frame& FKiim = Add<forms::Frame>("FKiim", {120, 2580, 9600, 3960});
    dorquin::Dorquin& AcKciimncm =
        AddTo<dorquin::Dorquin>(FKiim, "AcKciimncm", {120, 300, 1400, 315});
    dorquin::Dorquin& AcKciimumm =
        AddTo<dorquin::Dorquin>(FKiim, "AcKciimumm", {1520, 300, 1400, 315});
    dorquin::Dorquin& AcKQiimumm =
        AddTo<dorquin::Dorquin>(FKiim, "AcKQiimumm", {2920, 300, 1600, 315});
    dorquin::Dorquin& AcKniimmerma =
        AddTo<dorquin::Dorquin>(FKiim, "AcKniimmerma", {4520, 300, 1600, 315});
    dorquin::Dorquin& AcKniimresid =
        AddTo<dorquin::Dorquin>(FKiim, "AcKniimresid", {6120, 300, 1600, 315});
    forms::ListView& LVIns = AddTo<forms::ListView>(FKiim, "LVIns", {120, 660, 7660, 3150});
    forms::CommandButton& BIns = AddTo<forms::CommandButton>(FKiim, "BIns", {7920, 660, 1560, 435});
    forms::CommandButton& BDel =
        AddTo<forms::CommandButton>(FKiim, "BDel", {7920, 1200, 1560, 435});

    // ---- Commands ----
    forms::CommandButton& BReg = Add<forms::CommandButton>("BReg", {120, 6720, 1560, 435});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {6480, 6720, 1560, 435});
    forms::CommandButton& BSalir = Add<forms::CommandButton>("BSalir", {8160, 6720, 1560, 435});

    // ---- Commands and routines ----
    void BIns_Click();
    void BDel_Click();
    void LVIns_DblClick();
    void BOk_Click();
    void BReg_Click();
    void BSalir_Click();

    // The field types, lengths, lists and usages of every opening; the list's columns.
    void SetFormatos();
    // Empties the five input-line fields, each to be validated again.
    void LimpiaInsumo();
    // The next free provisional number into AcKieti, shown and not editable. Raises
    // with the source "GenNroCtc".
    void GenNroCtc();
    // Stores the form as the provisional certificate of AcKieti (one transaction); true,
    // or raises with " - GraboCtc" appended to the source.
    bool GraboCtc();
    // Registers the stored certificate of AcKieti; true with the definitive identifier.
    bool CallSdRegCtc(std::string& identificador);
    // True when the server reports the key in force; false after a box.
    bool CallSaCons(const std::string& clave);

    // ---- Field rules ----
    // FKiim enabled exactly when the CUIT, position, unit, quantity and class are filled.
    void HabilitaInsumos();
    // A listed line with this position and this unit (exact texts).
    bool ExisteInsumo(const std::string& posicion, const std::string& unidad) const;
    // The lines not yet marked "S", from the top: position format, key in force, unit in
    // force, quantity above 0; false at the first failure (its message shown).
    bool ValidaInsumos();

    void AcKieti_ValidateText(bool& cancel);
    void AcCuit_ValidateText(bool& cancel);
    void AcIespnce_ValidateText(bool& cancel);
    void AcKciimncm_ValidateText(bool& cancel);
    void AcIespnce_ClickButton();
    void AcKciimncm_ClickButton();
    void AcKcetiunivta_ValidateText(bool& cancel);
    void AcKciimumm_ValidateText(bool& cancel);
    void AcKQetiunivta_ValidateText(bool& cancel);
    void AcKQiimumm_ValidateText(bool& cancel);

  private:
    void ConectaCampos();
    void Cierra();
    // The position rule of the product's and an input's position.
    void ValidaPosicion(dorquin::Dorquin& campo, bool& cancel);
    void EligePosicion(dorquin::Dorquin& campo);
    int32_t Numero() const;

    int16_t modo_ = 0;
};

}  // namespace certification
