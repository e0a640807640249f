#pragma once
// FItem: the item form ("Item"), on which the broker enters, changes or deletes one item
// of the open declaration: four header rows, the tab control TInfo with eight tabs and
// the command buttons. The main window sets the mode and opens it (F7, F8, F9); each
// opening works on a fresh instance, modal over the main window. It is the IFItem the
// item routines reach by name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "declaration/BCompartido.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/tabstrip.h"
#include "items/CAraCallCampos.h"
#include "items/CCodProd.h"
#include "items/FDescItem.h"
#include "items/FormaCancelaciones.h"
#include "items/IFItem.h"
#include "rt/decimal.h"

namespace items {

// The item in memory: the tariff call record's fields (the stored item's fields the
// screen does not show and the cover's values the item needs).
using ItemEnMemoria = CAraCallCampos;

// A new item in memory for an item form: the tariff call record made by the tariff group,
// or the bare record while that group is not installed.
std::unique_ptr<CAraCallCampos> NuevoItemEnMemoria();

class FItem : public forms::Form, public IFItem, public IFormaCancelaciones {
  public:
    FItem();
    ~FItem() override;

    // Opens a fresh item form in that mode (0 insert, 1 modify, 2 delete) modally over
    // the main window; returns when it has closed.
    static void InitForm(int16_t modo);
    // The open item form, nullptr when none is open.
    static FItem* Actual();

    // ---- Form variables -----------------------------------------------------------
    int32_t gModo = 0;
    bool gNoUpdate = false;
    bool gActivo = false;
    int16_t gAyuCARTPayOri = 0;
    std::string gIespnceAnt;
    std::string gCodEANAnt;
    // The item in memory: the tariff group's CAraCall when it is installed, else the
    // record alone (its tariff operations then fail as not available).
    std::unique_ptr<CAraCallCampos> araCall_ = NuevoItemEnMemoria();
    ItemEnMemoria& gAraCall = *araCall_;
    std::vector<std::string> gSufijos;
    std::vector<std::string> gDescPosicion;
    int16_t gIndNalGat = 0;
    std::string gCantEstSbt;  // "" empty, else the running total

    // ---- Form procedures -------------------------------------------------------------
    void SetFormatos();
    // Re-enables the fields and buttons of the modify mode once the item is loaded.
    void HabilitaModif();
    // Loads the item whose shown number is in AcNartext: header, tab 0, the other tabs'
    // lists and the item in memory. Writes nothing.
    void CargaItem();
    void CargaCtrlCuerpo();
    void CargaMontos(ado::Recordset& rs);
    // Applies the typed position (rewritten to its normal form): units, value suffixes,
    // and on a change the data of the old position. A non-empty error code receives the
    // message number instead of a box.
    bool AplicaPosicion(std::string& error);
    // Applies the typed item type: the usage of the fields and buttons the item type and
    // the destination type govern. False only without a GEA row (message 437).
    bool AplicaTipoItem();
    // The FOB field's own check, then the cover's amounts prorated to the item.
    void AcMartfob_Validate(bool& cancel);
    // The modify and delete set-ups (FItemBorra.cpp) and the commands (FItemComandos.cpp).
    void SetValsIndsModif();
    void SetValsIndsSupr();
    void BOk_Click();
    void BAlmacenar_Click();
    void BCancel_Click();

    // ---- Store and delete ---------------------------------------------------------------
    // Stores the item shown with the item in memory (delete mode: deletes it) in one
    // transaction that joins the caller's; `resultados`, when given, writes in the same
    // transaction after the store (OK's budget results). The value-suffix cache is brought
    // up to date before it begins, so no transaction waits on the server. A False or an
    // error of any step rolls all of it back; an error of the store is shown ("Error [n]:
    // ..."), one raised by `resultados` reaches the caller. True when all was written.
    // `errorDeBase`, when given, tells whether a False came from a database error (shown
    // already) rather than from a step that answered False.
    bool GuardaItem(const std::function<bool()>& resultados = {}, bool* errorDeBase = nullptr);
    // Writes the ART row of the item (insert: a new row; modify: the row of its NART)
    // with the invalid states; False in modify mode when the row is missing; errors are
    // raised with " - FItem.Actualiza_ART" added to their source.
    bool Actualiza_ART();
    // Removes the item and all its rows (sp_delete_ART) and marks the declaration's budget
    // invalid; False, after message 6003, for a group item that another item of the
    // declaration names as its associated item. Database errors reach the caller.
    bool BorraItem();
    // A group item ("G") that some item of the current declaration names as associated.
    bool ItemGrupoReferenciado();
    // Shows the tariff position's description (cmdDesc "...").
    void cmdDesc_Click();
    // Entering the tab control validates the complementary-information code it holds.
    void TInfo_GotFocus();
    // The goods-description buttons open when the destination type and the item type ask
    // for a description or a label; the description form's values not asked for are
    // emptied.
    void SetItemIndicadoresTercOrganismo();

  private:
    // The steps of OK in insert and modify mode after the first checks, and in delete
    // mode; what OK does once they are over.
    enum class FinOk { Abierto, SinCambios, Hecho };
    FinOk OkGuarda();
    FinOk OkBorra();
    // Whether the item (insert or modify mode) was not budgeted since its last change, and
    // the box that says so, once within the broker's gesture.
    bool SinPresupuesto() const;
    void AvisaSinPresupuesto();
    // "Ac&eptar" reached by the focus greyed: a check run on the way (the field left, those
    // left unchecked) voided the budget, and the press that brought it there clicks nothing.
    void BOk_GotFocus();
    unsigned long gestoSinPresupuesto_ = 0;  // the gesture the box was shown in
    // GuardaItem's steps inside its transaction (the sub-table writers and the flags).
    bool EscribeItem();
    // What the modify and delete set-ups share: every stored field read-only, the edit
    // and budget buttons off.
    void SoloLectura();

  public:
    // ---- Header and amount field handlers ---------------------------------------------
    // Named after the field and its event; the ValidateText handlers refuse a value by
    // setting Cancel, and other form code may call them with a Cancel flag of its own.
    // ConectaCampos wires them to their fields (the form's constructor calls it).
    void ConectaCampos();
    void AcNartext_ValidateText(bool& cancel);
    void AcNartext_Validate(bool& cancel);
    void AcNartprdfin_ValidateText(bool& cancel);
    void AcCarttyp_ValidateText(bool& cancel);
    void AcCarttyp_GotFocus();
    void AcCarttyp_LostFocus();
    void AcIespnce_GotFocus();
    void AcIespnce_Validate(bool& cancel);
    void AcIespnce_ValidateText(bool& cancel);
    void AcIespnce_ClickButton();
    void AcIespnalgat_Validate(bool& cancel);
    void AcIespnalgat_ValidateText(bool& cancel);
    void AcLista_Validate(bool& cancel);
    void AcLista_ValidateText(bool& cancel);
    void AcCartuso_ValidateText(bool& cancel);
    void AcCtc_ValidateText(bool& cancel);
    void AcCtc_ClickButton();
    void AcCartpayori_ValidateText(bool& cancel);
    void AcCartpayprc_ValidateText(bool& cancel);
    void acCartPagReg_ValidateText(bool& cancel);
    void acCartCalDst_ValidateText(bool& cancel);
    void dqnCodEAN_ValidateText(bool& cancel);
    void dqnCodEAN_Validate(bool& cancel);
    void AcMartfob_ValidateText(bool& cancel);
    void AcMartass_ValidateText(bool& cancel);
    void AcMartfle_ValidateText(bool& cancel);
    void AcMartcoefic_ValidateText(bool& cancel);
    void AcMartcoefic_Validate(bool& cancel);
    void AcMartajuinc_ValidateText(bool& cancel);
    void AcMartjuded_ValidateText(bool& cancel);
    void AcMartinstmp_ValidateText(bool& cancel);
    void AcMartinscon_ValidateText(bool& cancel);
    void AcCartuntofi_ValidateText(bool& cancel);
    void AcCartuntdcl_ValidateText(bool& cancel);
    void AcCartuntdcl_Validate(bool& cancel);
    void AcQartuntdcl_ValidateText(bool& cancel);
    void AcQartuntdcl_Validate(bool& cancel);
    void AcQartuntest_ValidateText(bool& cancel);
    void AcQartunde_ValidateText(bool& cancel);
    void AcQartkgrnet_ValidateText(bool& cancel);
    // The handlers' wiring, by group of fields, and the focus they move (without
    // validating the field being left: they run inside its validation).
    void ConectaCabecera();
    void ConectaMontos();
    void Enfoca(forms::Control& destino);

    // ---- IFItem -----------------------------------------------------------------------
    int16_t Modo() const override { return static_cast<int16_t>(gModo); }
    dorquin::Dorquin& Campo(std::string_view nombre) override;
    void HabilitaBoton(std::string_view nombre, bool habilitado) override;
    void HabilitaTab(int16_t tab, bool habilitado) override;
    void VaciaInfCat() override { lvwInfCat.Clear(); }
    void SetAyuCartPayOri(int16_t valor) override { gAyuCARTPayOri = valor; }
    void SetNart(const std::string& nart) override { gAraCall.Nart = nart; }
    rt::Decimal MDdtAjuInc() const override { return gAraCall.MDdtAjuInc; }
    rt::Decimal MDdtAjuDed() const override { return gAraCall.MDdtAjuDed; }
    std::string CDdtPaiDst() const override { return gAraCall.CDdtPaiDst; }
    void SetItemModif(bool modificado) override;
    void Hab_InfCpl() override;
    void DesHab_InfCpl() override;
    void Hab_Canc() override;
    void DesHab_Canc() override;
    void Hab_SBT() override;
    void DesHab_SBT() override;

    forms::TabStrip& Solapas() { return TInfo_; }

    // ---- The cancellation checks' view of the form (IFormaCancelaciones) ----------------
    forms::Form& Forma() override { return *this; }
    bool EsPostEmbarque() const override { return false; }
    std::string Titulo() const override { return Caption(); }
    forms::ListView& ListaCancelaciones() override { return lstCancel; }
    forms::ListView* ListaVentajas() override { return &LVVen; }
    void EnfocaDeclaracionApu() override { Enfoca(acIddtApu); }
    rt::Decimal CantidadDeclarada() override;
    std::string Iddt() const override { return gAraCall.Iddt; }
    std::string Nart() const override { return gAraCall.Nart; }
    std::string FechaOficializacion() const override { return {}; }

    // ---- Header ------------------------------------------------------------------------
    forms::Label& LaNartext = Add<forms::Label>("LaNartext", {120, 90, 855, 255});
    dorquin::Dorquin& AcNartext = Add<dorquin::Dorquin>("AcNartext", {1020, 60, 855, 315});
    forms::Label& LaCarttyp = Add<forms::Label>("LaCarttyp", {2000, 90, 495, 255});
    dorquin::Dorquin& AcCarttyp = Add<dorquin::Dorquin>("AcCarttyp", {2520, 60, 615, 315});
    forms::Label& LaNartprdfin = Add<forms::Label>("LaNartprdfin", {3240, 90, 1215, 255});
    dorquin::Dorquin& AcNartprdfin = Add<dorquin::Dorquin>("AcNartprdfin", {4480, 60, 855, 315});
    forms::Label& LaCodEAN = Add<forms::Label>("LaCodEAN", {5460, 90, 615, 255});
    dorquin::Dorquin& dqnCodEAN = Add<dorquin::Dorquin>("dqnCodEAN", {6120, 60, 1695, 315});
    forms::Label& LaCarteta = Add<forms::Label>("LaCarteta", {7920, 90, 615, 255});
    forms::Label& LaCartetaDesc = Add<forms::Label>("LaCartetaDesc", {8580, 90, 2055, 255});

    forms::Label& LaIespnce = Add<forms::Label>("LaIespnce", {120, 495, 1575, 255});
    dorquin::Dorquin& AcIespnce = Add<dorquin::Dorquin>("AcIespnce", {1740, 465, 2055, 315});
    forms::CommandButton& cmdDesc = Add<forms::CommandButton>("cmdDesc", {3840, 465, 375, 315});
    forms::Label& LaIespnalgat = Add<forms::Label>("LaIespnalgat", {4380, 495, 1215, 255});
    dorquin::Dorquin& AcIespnalgat = Add<dorquin::Dorquin>("AcIespnalgat", {5640, 465, 2055, 315});
    forms::Label& LaLista = Add<forms::Label>("LaLista", {7800, 495, 495, 255});
    dorquin::Dorquin& AcLista = Add<dorquin::Dorquin>("AcLista", {8340, 465, 2295, 315});

    forms::Label& LaCartuso = Add<forms::Label>("LaCartuso", {120, 900, 1215, 255});
    dorquin::Dorquin& AcCartuso = Add<dorquin::Dorquin>("AcCartuso", {1740, 870, 615, 315});
    forms::Label& LaCtc = Add<forms::Label>("LaCtc", {2520, 900, 1335, 255});
    dorquin::Dorquin& AcCtc = Add<dorquin::Dorquin>("AcCtc", {3900, 870, 1935, 315});
    forms::Label& LaCartpayori = Add<forms::Label>("LaCartpayori", {5940, 900, 1425, 255});
    dorquin::Dorquin& AcCartpayori = Add<dorquin::Dorquin>("AcCartpayori", {7380, 870, 735, 315});
    forms::Label& lblPayori = Add<forms::Label>("lblPayori", {8160, 900, 2475, 255});

    forms::Label& LaCartPagReg = Add<forms::Label>("LaCartPagReg", {120, 1305, 1335, 255});
    dorquin::Dorquin& acCartPagReg = Add<dorquin::Dorquin>("acCartPagReg", {1740, 1275, 615, 315});
    forms::Label& LaCartCalDst = Add<forms::Label>("LaCartCalDst", {2520, 1305, 1335, 255});
    dorquin::Dorquin& acCartCalDst = Add<dorquin::Dorquin>("acCartCalDst", {3900, 1275, 615, 315});
    forms::Label& LaCartpayprc = Add<forms::Label>("LaCartpayprc", {5940, 1305, 1425, 255});
    dorquin::Dorquin& AcCartpayprc = Add<dorquin::Dorquin>("AcCartpayprc", {7380, 1275, 735, 315});
    forms::Label& lblPayPrc = Add<forms::Label>("lblPayPrc", {8160, 1305, 2475, 255});

  private:
    forms::TabStrip& TInfo_ = Add<forms::TabStrip>("TInfo", {120, 1740, 10515, 3375}, 8);

  public:
    // ---- Tab 0: amounts, units and quantities ---------------------------------------------
    forms::Label& LaMartfob =
        AddToPage<forms::Label>(TInfo_, 0, "LaMartfob", {240, 600, 1695, 255});
    dorquin::Dorquin& AcMartfob =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcMartfob", {1980, 570, 1695, 315});
    forms::Label& LaMartass =
        AddToPage<forms::Label>(TInfo_, 0, "LaMartass", {240, 990, 1695, 255});
    dorquin::Dorquin& AcMartass =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcMartass", {1980, 960, 1695, 315});
    forms::Label& LaMartfle =
        AddToPage<forms::Label>(TInfo_, 0, "LaMartfle", {240, 1380, 1695, 255});
    dorquin::Dorquin& AcMartfle =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcMartfle", {1980, 1350, 1695, 315});
    forms::Label& LaMartcoefic =
        AddToPage<forms::Label>(TInfo_, 0, "LaMartcoefic", {240, 1770, 1695, 255});
    dorquin::Dorquin& AcMartcoefic =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcMartcoefic", {1980, 1740, 1695, 315});
    forms::Label& LaMartajuinc =
        AddToPage<forms::Label>(TInfo_, 0, "LaMartajuinc", {240, 2160, 1695, 255});
    dorquin::Dorquin& AcMartajuinc =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcMartajuinc", {1980, 2130, 1695, 315});
    forms::Label& LaMartjuded =
        AddToPage<forms::Label>(TInfo_, 0, "LaMartjuded", {240, 2550, 1695, 255});
    dorquin::Dorquin& AcMartjuded =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcMartjuded", {1980, 2520, 1695, 315});
    forms::Label& LaMartunitar =
        AddToPage<forms::Label>(TInfo_, 0, "LaMartunitar", {3840, 600, 1575, 255});
    dorquin::Dorquin& AcMartunitar =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcMartunitar", {5460, 570, 1695, 315});
    forms::Label& LaMartinstmp =
        AddToPage<forms::Label>(TInfo_, 0, "LaMartinstmp", {3840, 990, 1575, 255});
    dorquin::Dorquin& AcMartinstmp =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcMartinstmp", {5460, 960, 1695, 315});
    forms::Label& LaMartinscon =
        AddToPage<forms::Label>(TInfo_, 0, "LaMartinscon", {3840, 1380, 1575, 255});
    dorquin::Dorquin& AcMartinscon =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcMartinscon", {5460, 1350, 1695, 315});
    forms::Label& LaMartpreofi =
        AddToPage<forms::Label>(TInfo_, 0, "LaMartpreofi", {3840, 1770, 1575, 255});
    dorquin::Dorquin& AcMartpreofi =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcMartpreofi", {5460, 1740, 1695, 315});
    dorquin::Dorquin& AcCartuntofi =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcCartuntofi", {5460, 2130, 735, 315});
    forms::Label& LaCartuntdcl =
        AddToPage<forms::Label>(TInfo_, 0, "LaCartuntdcl", {7260, 600, 2100, 255});
    dorquin::Dorquin& AcCartuntdcl =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcCartuntdcl", {9420, 570, 615, 315});
    dorquin::Dorquin& AcQartuntdcl =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcQartuntdcl", {9420, 960, 975, 315});
    forms::Label& LaQartuntdcl =
        AddToPage<forms::Label>(TInfo_, 0, "LaQartuntdcl", {7260, 990, 2100, 255});
    forms::Label& LaQartuntest =
        AddToPage<forms::Label>(TInfo_, 0, "LaQartuntest", {7260, 1380, 2100, 255});
    dorquin::Dorquin& AcQartuntest =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcQartuntest", {9420, 1350, 975, 315});
    forms::Label& LaCartuntestDesc =
        AddToPage<forms::Label>(TInfo_, 0, "LaCartuntestDesc", {9420, 1740, 975, 255});
    forms::Label& LaQartunde =
        AddToPage<forms::Label>(TInfo_, 0, "LaQartunde", {7260, 2160, 2100, 255});
    dorquin::Dorquin& AcQartunde =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcQartunde", {9420, 2130, 975, 315});
    forms::Label& LaCartundeDesc =
        AddToPage<forms::Label>(TInfo_, 0, "LaCartundeDesc", {9420, 2520, 975, 255});
    forms::Label& LaQartkgrnet =
        AddToPage<forms::Label>(TInfo_, 0, "LaQartkgrnet", {3840, 2550, 1575, 255});
    dorquin::Dorquin& AcQartkgrnet =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcQartkgrnet", {5460, 2520, 1695, 315});

    // ---- Tab 1: complementary information ---------------------------------------------
    dorquin::Dorquin& AcCzcp =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcCzcp", {240, 600, 2295, 315});
    dorquin::Dorquin& AcMcpl =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcMcpl", {2640, 600, 3015, 315});
    forms::ListView& LVInfAd =
        AddToPage<forms::ListView>(TInfo_, 1, "LVInfAd", {240, 1020, 8500, 2100});
    forms::CommandButton& BInsertar =
        AddToPage<forms::CommandButton>(TInfo_, 1, "BInsertar", {8900, 1020, 1335, 375});
    forms::CommandButton& BBaja =
        AddToPage<forms::CommandButton>(TInfo_, 1, "BBaja", {8900, 1500, 1335, 375});
    forms::Label& LaCzcp = AddToPage<forms::Label>(TInfo_, 1, "LaCzcp", {240, 390, 2295, 210});
    forms::Label& LaMcpl = AddToPage<forms::Label>(TInfo_, 1, "LaMcpl", {2640, 390, 3015, 210});

    // ---- Tab 2: advantages ----------------------------------------------------------------
    dorquin::Dorquin& AcCVen =
        AddToPage<dorquin::Dorquin>(TInfo_, 2, "AcCVen", {240, 600, 2295, 315});
    forms::Label& txtVenDesc =
        AddToPage<forms::Label>(TInfo_, 2, "txtVenDesc", {2640, 630, 6000, 255});
    forms::ListView& LVVen =
        AddToPage<forms::ListView>(TInfo_, 2, "LVVen", {240, 1020, 8500, 2100});
    forms::CommandButton& BInsVen =
        AddToPage<forms::CommandButton>(TInfo_, 2, "BInsVen", {8900, 1020, 1335, 375});
    forms::CommandButton& BBajaVen =
        AddToPage<forms::CommandButton>(TInfo_, 2, "BBajaVen", {8900, 1500, 1335, 375});
    forms::Label& LaCVen = AddToPage<forms::Label>(TInfo_, 2, "LaCVen", {240, 390, 2295, 210});
    forms::Label& LaVenDesc =
        AddToPage<forms::Label>(TInfo_, 2, "LaVenDesc", {2640, 390, 6000, 210});

    // ---- Complementary information (tab 1) and benefits (tab 2) --------------------------
    // LVInfAd: column 1 the ZCP code, column 2 the value; the tag the kind of line ("N"
    // entered here, "D" datum and "S" value suffix of a tariff call). LVVen: column 1 the
    // VEN code, column 2 its description. A line refused before the budget is bold with
    // the refusal as its tool tip.
    // Wires the two tabs' fields, buttons and lists (the constructor calls it).
    void ConectaInfAdVentajas();
    // The first line of the list whose text is the code, whole text; nullptr when none.
    static forms::ListItem* LineaDeCodigo(const forms::ListView& lista, const std::string& codigo);
    // Removes the list's selected line (none: nothing) and, outside delete mode, marks the
    // item as changed.
    void QuitaSeleccionada(forms::ListView& lista);
    void AcCzcp_BeforeList(std::string& conexion, std::string& sql, int16_t& colSel,
                           int16_t& colDesc, std::vector<dorquin::HFColList>& columnas);
    void AcCzcp_Validate(bool& cancel);
    void AcMcpl_Validate(bool& cancel);
    void AcCzcp_ValidateText(bool& cancel);
    void AcMcpl_ValidateText(bool& cancel);
    void BInsertar_Click();
    void BBaja_Click();
    void LVInfAd_KeyDown(int& keyCode, int& shift);
    void LVInfAd_DblClick();
    // Load, save (joins the caller's transaction; errors raised with
    // " - FItem.Actualiza_CPL") and the check before the budget (shows its message).
    void CargaInfoAd();
    bool Actualiza_CPL();
    bool ValidaInfCpl();
    // Tab 1 enabled, or emptied and disabled.
    void HabilitaInfCpl(bool habilitar);
    // The value of the line "CERTOPC", "" when none.
    std::string BuscaOPT() const;
    // The code's ZCP row valid today has type "N".
    bool EsTipoNumero(const std::string& codigo);
    // The export-document number ("NRODOCEXPORT" of the item, else of the declaration)
    // has the format of the provenance country; a refusal is shown and invalidates the
    // item, the gross income and the PAC/origin mark (for the declaration's number also
    // its SGG and DEV states).
    bool ValidarInfComplMercosur(const std::string& nart);

    void AcCVen_BeforeList(std::string& conexion, std::string& sql, int16_t& colSel,
                           int16_t& colDesc, std::vector<dorquin::HFColList>& columnas);
    void AcCVen_Validate(bool& cancel);
    void AcCVen_ValidateText(bool& cancel);
    void BInsVen_Click();
    void BBajaVen_Click();
    void LVVen_KeyDown(int& keyCode, int& shift);
    void LVVen_DblClick();
    // LVENLBL of the code's VEN row valid today, "Sin Descripción" when none.
    std::string GetVenLBL(const std::string& codigo);
    void CargaVentajas();
    bool Actualiza_SRG();
    bool ValidaVentajas();
    // The benefit field's usage and its buttons from the mode and the GEA row's ISRG.
    void SetItemIndicadoresVen();

    // ---- Tab 3: cancellations ----------------------------------------------------------------
    // The entry fields left to right under their captions, the server check's due date and
    // available quantity, the list and its two buttons.
    forms::Label& LaIddtApu =
        AddToPage<forms::Label>(TInfo_, 3, "LaIddtApu", {240, 360, 1935, 255});
    forms::Label& LaNartApu =
        AddToPage<forms::Label>(TInfo_, 3, "LaNartApu", {2220, 360, 615, 255});
    forms::Label& LaNSbtApu =
        AddToPage<forms::Label>(TInfo_, 3, "LaNSbtApu", {2880, 360, 735, 255});
    forms::Label& LaQartuntApu =
        AddToPage<forms::Label>(TInfo_, 3, "LaQartuntApu", {3660, 360, 1455, 255});
    forms::Label& LaCertif = AddToPage<forms::Label>(TInfo_, 3, "LaCertif", {5160, 360, 1335, 255});
    forms::Label& LaNroOr = AddToPage<forms::Label>(TInfo_, 3, "LaNroOr", {6540, 360, 735, 255});
    forms::Label& LaExpte = AddToPage<forms::Label>(TInfo_, 3, "LaExpte", {7320, 360, 1455, 255});
    forms::Label& LaDDDTVenSus =
        AddToPage<forms::Label>(TInfo_, 3, "LaDDDTVenSus", {8820, 360, 1095, 255});
    forms::Label& LaQARTUNTDSP =
        AddToPage<forms::Label>(TInfo_, 3, "LaQARTUNTDSP", {8820, 960, 1095, 255});
    dorquin::Dorquin& acIddtApu =
        AddToPage<dorquin::Dorquin>(TInfo_, 3, "acIddtApu", {240, 600, 1935, 315});
    dorquin::Dorquin& acNartApu =
        AddToPage<dorquin::Dorquin>(TInfo_, 3, "acNartApu", {2220, 600, 615, 315});
    dorquin::Dorquin& acNSbtAPu =
        AddToPage<dorquin::Dorquin>(TInfo_, 3, "acNSbtAPu", {2880, 600, 735, 315});
    dorquin::Dorquin& acQartuntApu =
        AddToPage<dorquin::Dorquin>(TInfo_, 3, "acQartuntApu", {3660, 600, 1455, 315});
    dorquin::Dorquin& dqnCertif =
        AddToPage<dorquin::Dorquin>(TInfo_, 3, "dqnCertif", {5160, 600, 1335, 315});
    dorquin::Dorquin& dqnNroOr =
        AddToPage<dorquin::Dorquin>(TInfo_, 3, "dqnNroOr", {6540, 600, 735, 315});
    dorquin::Dorquin& dqnExpte =
        AddToPage<dorquin::Dorquin>(TInfo_, 3, "dqnExpte", {7320, 600, 1455, 315});
    forms::Label& lblDDDTVenSus =
        AddToPage<forms::Label>(TInfo_, 3, "lblDDDTVenSus", {8820, 630, 1095, 255});
    forms::Label& lblQARTUNTDSP =
        AddToPage<forms::Label>(TInfo_, 3, "lblQARTUNTDSP", {8820, 1230, 1095, 255});
    forms::ListView& lstCancel =
        AddToPage<forms::ListView>(TInfo_, 3, "lstCancel", {240, 1020, 8460, 2100});
    forms::CommandButton& cmdInsCanc =
        AddToPage<forms::CommandButton>(TInfo_, 3, "cmdInsCanc", {8820, 1620, 1335, 375});
    forms::CommandButton& cmdDelCanc =
        AddToPage<forms::CommandButton>(TInfo_, 3, "cmdDelCanc", {8820, 2100, 1335, 375});

    // ---- Tab 4: sub-items -----------------------------------------------------------------
    dorquin::Dorquin& AcSCant =
        AddToPage<dorquin::Dorquin>(TInfo_, 4, "AcSCant", {240, 600, 1455, 315});
    dorquin::Dorquin& AcSCantEsp =
        AddToPage<dorquin::Dorquin>(TInfo_, 4, "AcSCantEsp", {1800, 600, 1455, 315});
    dorquin::Dorquin& acFob =
        AddToPage<dorquin::Dorquin>(TInfo_, 4, "acFob", {3360, 600, 1455, 315});
    dorquin::Dorquin& dqnQsbtUntEst =
        AddToPage<dorquin::Dorquin>(TInfo_, 4, "dqnQsbtUntEst", {4920, 600, 1455, 315});
    dorquin::Dorquin& dqnCodEANSBT =
        AddToPage<dorquin::Dorquin>(TInfo_, 4, "dqnCodEANSBT", {6480, 600, 1695, 315});
    forms::ListView& LVSItem =
        AddToPage<forms::ListView>(TInfo_, 4, "LVSItem", {240, 1020, 8500, 1700});
    forms::Label& LaCantTotDesc =
        AddToPage<forms::Label>(TInfo_, 4, "LaCantTotDesc", {240, 2800, 1455, 255});
    forms::Label& lblTOTFOB =
        AddToPage<forms::Label>(TInfo_, 4, "lblTOTFOB", {1800, 2800, 1455, 255});
    forms::Label& LaCantEspTotDesc =
        AddToPage<forms::Label>(TInfo_, 4, "LaCantEspTotDesc", {3360, 2800, 1455, 255});
    forms::Label& LaCartdeDesc =
        AddToPage<forms::Label>(TInfo_, 4, "LaCartdeDesc", {4920, 2800, 1455, 255});
    forms::CommandButton& BInsSbt =
        AddToPage<forms::CommandButton>(TInfo_, 4, "BInsSbt", {8900, 1020, 1335, 375});
    forms::CommandButton& BBajSbt =
        AddToPage<forms::CommandButton>(TInfo_, 4, "BBajSbt", {8900, 1440, 1335, 375});
    forms::CommandButton& BDescSub =
        AddToPage<forms::CommandButton>(TInfo_, 4, "BDescSub", {8900, 1860, 1335, 375});
    forms::CommandButton& BSufItem =
        AddToPage<forms::CommandButton>(TInfo_, 4, "BSufItem", {8900, 2280, 1335, 375});
    forms::CommandButton& cmdCopySuf =
        AddToPage<forms::CommandButton>(TInfo_, 4, "cmdCopySuf", {8900, 2700, 1335, 375});

    // ---- Tab 5: catalogued information ------------------------------------------------------
    dorquin::Dorquin& dqnInfCat =
        AddToPage<dorquin::Dorquin>(TInfo_, 5, "dqnInfCat", {240, 600, 1455, 315});
    forms::ListView& lvwInfCat =
        AddToPage<forms::ListView>(TInfo_, 5, "lvwInfCat", {240, 1020, 8500, 2100});

    // ---- Tab 6: certificate lines ------------------------------------------------------------
    forms::Label& LaICtc = AddToPage<forms::Label>(TInfo_, 6, "LaICtc", {240, 330, 2295, 255});
    dorquin::Dorquin& AcICtc =
        AddToPage<dorquin::Dorquin>(TInfo_, 6, "AcICtc", {240, 600, 2295, 315});
    forms::Label& LaInsCtc = AddToPage<forms::Label>(TInfo_, 6, "LaInsCtc", {2760, 330, 1335, 255});
    dorquin::Dorquin& AcInsCtc =
        AddToPage<dorquin::Dorquin>(TInfo_, 6, "AcInsCtc", {2760, 600, 615, 315});
    forms::ListView& lVCtc =
        AddToPage<forms::ListView>(TInfo_, 6, "lVCtc", {240, 1020, 8500, 2100});
    forms::CommandButton& BInsCtc =
        AddToPage<forms::CommandButton>(TInfo_, 6, "BInsCtc", {8900, 1020, 1335, 375});
    forms::CommandButton& BDelCtc =
        AddToPage<forms::CommandButton>(TInfo_, 6, "BDelCtc", {8900, 1500, 1335, 375});

    // ---- Tab 7: inputs bought locally -------------------------------------------------------
    forms::Label& LaIafidoc =
        AddToPage<forms::Label>(TInfo_, 7, "LaIafidoc", {240, 330, 2895, 255});
    dorquin::Dorquin& AcIafidoc =
        AddToPage<dorquin::Dorquin>(TInfo_, 7, "AcIafidoc", {240, 600, 2895, 315});
    forms::Label& LaCaficVen =
        AddToPage<forms::Label>(TInfo_, 7, "LaCaficVen", {3240, 330, 1575, 255});
    dorquin::Dorquin& AcCaficVen =
        AddToPage<dorquin::Dorquin>(TInfo_, 7, "AcCaficVen", {3240, 600, 1575, 315});
    forms::Label& LaQaficanc =
        AddToPage<forms::Label>(TInfo_, 7, "LaQaficanc", {4920, 330, 1815, 255});
    dorquin::Dorquin& AcQaficanc =
        AddToPage<dorquin::Dorquin>(TInfo_, 7, "AcQaficanc", {4920, 600, 1815, 315});
    forms::Label& LaNcm = AddToPage<forms::Label>(TInfo_, 7, "LaNcm", {6840, 330, 1695, 255});
    dorquin::Dorquin& ACNcm =
        AddToPage<dorquin::Dorquin>(TInfo_, 7, "ACNcm", {6840, 600, 1695, 315});
    forms::ListView& lVInsPlz =
        AddToPage<forms::ListView>(TInfo_, 7, "lVInsPlz", {240, 1020, 8500, 2100});
    forms::CommandButton& BInsPlz =
        AddToPage<forms::CommandButton>(TInfo_, 7, "BInsPlz", {8900, 1020, 1335, 375});
    forms::CommandButton& BDelPlz =
        AddToPage<forms::CommandButton>(TInfo_, 7, "BDelPlz", {8900, 1500, 1335, 375});

    // ---- Below the tabs ---------------------------------------------------------------------
    forms::Label& lblProgreso = Add<forms::Label>("lblProgreso", {120, 5160, 4000, 255});
    forms::ProgressBar& Barra1 = Add<forms::ProgressBar>("Barra1", {120, 5440, 4000, 255});
    forms::CommandButton& BDescMerca =
        Add<forms::CommandButton>("BDescMerca", {4260, 5220, 1035, 435});
    forms::CommandButton& BSufijos = Add<forms::CommandButton>("BSufijos", {5340, 5220, 1035, 435});
    forms::CommandButton& BPresup = Add<forms::CommandButton>("BPresup", {6420, 5220, 1035, 435});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {7500, 5220, 1035, 435});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {8580, 5220, 1035, 435});
    forms::CommandButton& BAlmacenar =
        Add<forms::CommandButton>("BAlmacenar", {9660, 5220, 1035, 435});

    // ---- Sub-items, goods descriptions and labels (tab 4) ---------------------------------
    // LVSItem holds one line per sub-item in 16 columns, column 0 being the line's text:
    // unit price, quantity, FOB, specific quantity, IEXT, reference sub-item, converted
    // FOB, statistical quantity, server amount, server indicator, value suffixes,
    // server-check marker, product code, description, label code, label value.
    forms::Label& lblPunit =
        AddToPage<forms::Label>(TInfo_, 4, "lblPunit", {6480, 2800, 1695, 255});
    forms::Label& LaCantTot =
        AddToPage<forms::Label>(TInfo_, 4, "LaCantTot", {240, 3040, 1455, 255});
    forms::Label& LaTotFob =
        AddToPage<forms::Label>(TInfo_, 4, "LaTotFob", {1800, 3040, 1455, 255});
    forms::Label& LaCantEspTot =
        AddToPage<forms::Label>(TInfo_, 4, "LaCantEspTot", {3360, 3040, 1800, 255});
    rt::Decimal gTotCantEst;  // the statistical quantities of the lines, at full precision

    // Wires tab 4's fields, buttons and list (the constructor calls it).
    void ConectaSubItems();
    void CalculaPUnit();
    void ClearLineSBT();
    void ActSumas(forms::ListItem& linea, int16_t factor);
    // The position (from 1) of the first line with exactly these suffixes and this unit
    // price; 0 when none.
    int16_t BuscaLineaSBT(const std::string& sufijos, const rt::Decimal& unitario) const;
    rt::Decimal GetCantEstSBT() const;
    void InvalidaLlamadoEDT();
    // Tab 4 enabled or disabled (disabling empties the list first).
    void HabilitaSubItems(bool habilitar);
    void acFob_Validate(bool& cancel);
    void AcSCant_Validate(bool& cancel);
    void AcSCantEsp_Validate(bool& cancel);
    void dqnQsbtUntEst_Validate(bool& cancel);
    void acFob_ValidateText(bool& cancel);
    void AcSCant_ValidateText(bool& cancel);
    void AcSCantEsp_ValidateText(bool& cancel);
    void dqnQsbtUntEst_ValidateText(bool& cancel);
    void BInsSbt_Click();
    void BBajSbt_Click();
    void LVSItem_DblClick();
    void LVSItem_ItemClick(forms::ListItem& linea);
    void LVSItem_KeyDown(int& keyCode, int& shift);
    // The line's summary as the double click shows it.
    std::string ResumenLinea(int posicion) const;
    // Load, save and check of the list; the item-level description and label.
    void CargoSubItm();
    bool Actualiza_SBT();
    bool ValidaSubItems();
    void CargoRtlyDSN();

    // ---- Goods description, value suffixes and product codes ------------------------------
    // The item's catalogue object (products cached by code), the description dialog (made
    // on first use, unloaded with the form) and the handlers of the description and
    // suffix buttons, the sub-item's product code and the catalogued-information tab.
    std::unique_ptr<CCodProd> gCatalogo;
    FDescItem& DescItem();
    // Makes gCatalogo (operation date, broker's CUIT) and wires the controls below (the
    // constructor calls it).
    void ConectaCatalogo();
    void BDescMerca_Click();
    void BDescSub_Click();
    void BSufijos_Click();
    void BSufItem_Click();
    void cmdCopySuf_Click();
    // The suffix text ordered and checked by the suffix validator for the position in
    // AcIespnce; raises (9020 without suffixes on the position, -9999 "InitTiravo" or
    // "CheckSuf") with " - FItem.SetSufijos", the text then empty.
    void SetSufijos(std::string& sufijos);
    // The service's product for one code into the catalogue's Productos; raises the
    // failure (72 for no product) with " - FItem.AddSingleCodCatalogo".
    bool AddSingleCodCatalogo(std::string& codigo, CCodProd& catalogo);
    // True when the list has lines and every one carries a product code.
    bool SbtWhitCodEan();
    void dqnCodEANSBT_ValidateText(bool& cancel);
    void dqnInfCat_BeforeList(std::string& conexion, std::string& sql, int16_t& colSel,
                              int16_t& colDesc, std::vector<dorquin::HFColList>& columnas);
    void dqnInfCat_ValidateText(bool& cancel);

  private:
    // Empties the sub-item list and the catalogue and gives the item fields their usage
    // from GEA again; false (message 437 shown) without a GEA row.
    bool QuitaSubItemsYCatalogo();
    // Opens the value-suffix picker with the item's position and suffix text; its choice.
    std::string EligeSufijos();
    std::unique_ptr<FDescItem> fDescItem_;

  public:
    // ---- Certificate lines and inputs bought locally (tabs 6 and 7) ----------------------
    // lVCtc: 0 certificate, 1 input line, 2 version, 3 residue percentage, 4 (hidden) the
    // certificate service's refusal. lVInsPlz: 0 document, 1 seller's CUIT, 2 NCM position,
    // 3 quantity, 4 (hidden) the order number of the certificate input, 5 (hidden) the
    // message of the last failed check. A line's tag is the TABON yes code once the line
    // has passed its check since the item was opened.
    // Wires tabs 6 and 7 (the constructor calls it).
    void ConectaCtcAfi();
    // The lists from CID and AFI, when the declaration's motive requires certificates
    // (CID) or its destination type admits one (AFI); database errors are raised.
    void CargaCtc();
    void CargaAfi();
    void AcICtc_ClickButton();
    void BInsCtc_Click();
    void BDelCtc_Click();
    void lVCtc_KeyDown(int& keyCode, int& shift);
    void lVCtc_DblClick();
    void AcCaficVen_ValidateText(bool& cancel);
    void AcQaficanc_ValidateText(bool& cancel);
    void ACNcm_ValidateText(bool& cancel);
    void ACNcm_ClickButton();
    void BInsPlz_Click();
    void BDelPlz_Click();
    void lVInsPlz_KeyDown(int& keyCode, int& shift);
    void lVInsPlz_DblClick();
    // A field of tab 6 or 7 received the focus: that tab to the front when it is enabled,
    // else the focus to BPresup and tab 0.
    void EnfocaSolapa(int16_t tab);

    // ---- Cancellations tab (tab 3) ------------------------------------------------------
    // lstCancel: one line per cancelled declaration, item and sub-item, in 21 columns
    // (items/LineaCancel.h); the line's Tag is the TABON yes code once the server accepted
    // it since the item was opened, the no code when it must be checked again, empty for a
    // line loaded and not checked since.
    // Wires the tab's captions, columns, fields, buttons and list (the constructor calls it).
    void ConectaCancelaciones();
    // Fills the list from the item's DCN rows with their drawback taxes; without rows the
    // list stays as it is. Database errors reach the caller.
    void CargaCancel();
    // Every line marked to be checked again (its Tag the no code).
    void InvalidaCancelaciones();
    // Some line's text is exactly that declaration.
    bool ExisteRegEnCanc(const std::string& iddt) const;
    // The usage of the tab's fields and its buttons by mode and drawback code.
    void SetItemIndicadoresCancs();
    // Tab 3 enabled or disabled by the STR row of the destination and item types (type
    // "D" always disables it); errors are raised with " - FItem.HabilitarCancelaciones".
    void HabilitarCancelaciones();
    // Hab_Canc (true) and DesHab_Canc (false): disabling keeps the tab and its lines for a
    // destination type of EXTEMP, else empties the list.
    void SolapaCancelaciones(bool habilitar);
    void acIddtApu_GotFocus();
    void acIddtApu_Validate(bool& cancel);
    void acIddtApu_ValidateText(bool& cancel);
    void acNartApu_GotFocus();
    void acNartApu_Validate(bool& cancel);
    void acNSbtAPu_ValidateText(bool& cancel);
    void acQartuntApu_ValidateText(bool& cancel);
    void dqnCertif_ValidateText(bool& cancel);
    // Adds the typed line once the local rules and its server check accept it.
    void cmdInsCanc_Click();
    void cmdDelCanc_Click();
    void lstCancel_DblClick();
    void lstCancel_KeyDown(int& keyCode, int& shift);

  public:
    // ---- Item budget (FItemPresupuesto.cpp) -------------------------------------------
    // What the budget group keeps for this form (its tariff control, the budget view and
    // the benefits dialog): made at the first budget, released with the form.
    std::shared_ptr<void> gPresupuesto;
    // "&Presupuesto": the budget group's handler (an error of its absence is shown).
    void BPresup_Click();

    // ---- Checks that cannot run (FItemSinBase.cpp) ---------------------------------------
    // A validating button checks again the fields left unchecked: a field the broker changed
    // and left after the one being checked again keeps the value he left it with (the one he
    // is leaving for the button counts where he left it last before); one he left as it was
    // takes what the earlier check writes.
    bool RecheckUnchecked(forms::Control& button, const forms::Control* leaving) override;

  protected:
    // A field's check that cannot run (the database out of reach) leaves the form as it was
    // before it: no field, button, label, list, tab, form variable or item value changed.
    // One that runs also checks the amounts and quantities it wrote into other fields, so
    // that none of them is left for a later check and no figure stays computed from the
    // value it replaced.
    void RunCheck(forms::Control& unit, bool again, const std::function<void()>& check) override;

  private:
    void Form_Load();
    void Form_Unload();
    void Abre();
    void Prepara();

    // The fields the broker left since a check first could not run, in the order he last
    // left them changed (or first left them, unchanged), cleared once no check is left
    // undone; those of them he left changed; and those whose check is undone.
    std::vector<const forms::Control*> dejados_;
    std::vector<const forms::Control*> cambiados_;
    std::vector<const forms::Control*> sinChequeo_;
    // While a validating button checks them again: each left field's text and acceptance
    // when that round began, and whether the broker changed it (its text is kept).
    struct Dejado {
        const forms::Control* campo;
        std::string texto;
        bool aceptado, cambiado;
    };
    std::vector<Dejado> alEmpezar_;
    // Updates the lists with the field just checked (`sinCheck`: its check could not run;
    // `cambiado`: the broker left it changed); `again`: checked again by a button, not left.
    void Deja(const forms::Control& campo, bool sinCheck, bool again, bool cambiado);
    // Gives the fields the broker changed and left after `campo` the text they showed when
    // the round began, where the check of `campo` changed it.
    void DevuelveLoDejadoDespues(const forms::Control& campo);
    // What a field's check may change on the form, taken before it runs and put back when
    // it cannot run.
    struct Foto;
    Foto TomaFoto() const;
    void Restaura(const Foto& foto);
    // Checks each amount or quantity of tab 0 that the check of `unit` wrote (its text
    // changed since `antes`, not accepted), and then those that these checks wrote.
    void ChequeaLoEscrito(const forms::Control& unit, const Foto& antes);
};

}  // namespace items
