#pragma once
// FPostItem ("Post Embarque"): the item level of a post-shipment. Opened modally by the
// cover's "&Items", it shows the declaration's items one at a time in the order of their
// numbers; the broker records what was really shipped (quantities, adjustments, imported
// inputs, sub-item quantities). Leaving an item by "Item &Anterior"/"Item &Siguiente"
// checks and stores it; "Ac&eptar" does the same for the item on screen, writes the
// declaration's FOB to the cover and prorates it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "declaration/BCompartido.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/tabstrip.h"
#include "items/FormaCancelaciones.h"
#include "rt/decimal.h"

class FPostCar;
namespace rt {
class Error;
}

class FPostItem : public forms::Form, public items::IFormaCancelaciones {
  public:
    FPostItem();
    ~FPostItem() override;

    // The open form, nullptr when none (what the cancellation checks read).
    static FPostItem* Actual();
    // A fresh form over the cover for the declaration given; unloaded when it returns.
    static void Abre(FPostCar& cover, const std::string& iddt, const std::string& iddtext,
                     const std::string& cddtcirvis, const std::string& dddtoficia);

    // Clears the form, loads the first item and shows the form modally over the cover.
    void InitForm(FPostCar& cover);

    // ---- Item load and the proposals ----
    // Shows the first item numbered above nartext ("" = the first); false when none.
    bool CargaItem(const std::string& nartext);
    void CargaCantidades(const std::string& nart);
    void SetItemIndicadores();
    void MuestraSubItems(const std::string& nart);
    void MuestraInsumos(const std::string& nart);
    void LimpiaLineaCancel();
    bool ValidaSolapa(int solapa);
    void ActualizaFobCaratula(const rt::Decimal& nuevoFob);

    // ---- Quantities, storage and acceptance ----
    bool ValidaCantidades(const std::string& nart);
    void ActualizaItem();
    void GrabaEstadoItem(bool valido);
    bool ItemValido(const std::string& pIddt, const std::string& pNart);
    bool ItemsValidos();

    // ---- Sub-items ----
    void CargaSubItems(const std::string& nart);
    void HabilitaSubItem();
    void CalculaFobSubItem(const rt::Decimal& unitario);
    void TotalizaSBTPost();
    void SumaSubItems(rt::Decimal& declarada, rt::Decimal& especifica, rt::Decimal& estadistica);

    // ---- Cancellations and inputs bought locally ----
    void CargaCancel(const std::string& nart);
    bool ActualizaCancel(const std::string& nart);
    // A line of lstCancel has exactly that text, item (column 1) and sub-item (column 2).
    bool CancelDupPost(const std::string& pIddtApu, const std::string& pNartApu,
                       const std::string& pNSbtAPu);
    // 1 when pDCN holds a row of this declaration cancelling the identifier typed in
    // acIddtApu, else 0. The filter is cleared on every way out.
    int BuscaTemporal(const ado::RecordsetPtr& pDCN);
    // QDCNAPU of the row of pDCN for that declaration, item and cancelled line (item and
    // sub-item compared as numbers); 0 when none. The filter is cleared on every way out.
    rt::Decimal GetApuOriginal(const std::string& pIddt, const std::string& pNart,
                               const std::string& pIdcnapu, const std::string& pNartApu,
                               const std::string& pIsbtApu, const ado::RecordsetPtr& pDCN);
    void CargaInsumosPlaza(const std::string& nart);
    void HabilitaInsumosPlaza();
    // The store of the inputs bought locally: every line tested against the certificate's
    // inputs (used quantities summed), then AFI rewritten in one transaction; false when
    // a line failed or the store did (the caller stops).
    bool ActualizaInsumosPlaza(const std::string& nart);

    // ---- The cancellation checks' view of the form ----
    forms::Form& Forma() override { return *this; }
    bool EsPostEmbarque() const override { return true; }
    std::string Titulo() const override { return Caption(); }
    forms::ListView& ListaCancelaciones() override { return lstCancel; }
    forms::ListView* ListaVentajas() override { return nullptr; }
    void EnfocaDeclaracionApu() override;
    rt::Decimal CantidadDeclarada() override;
    std::string Iddt() const override { return gIddt; }
    std::string Nart() const override { return gNart; }
    std::string FechaOficializacion() const override { return gDddtoficia; }

    // ---- Events ----
    void BItemSig_Click();
    void BItmAnt_Click();
    void BOk_Click();
    void BCancelar_Click();
    void BInsSbt_Click();
    void LVSItem_DblClick();
    void lstCancel_DblClick();
    void cmdDelCanc_Click();
    void cmdInsCanc_Click();
    void acIddtApu_ValidateText(bool& cancel);
    void acIddtApu_Validate(bool& cancel);
    void acQartuntApu_ValidateText(bool& cancel);
    void dqnCertif_ValidateText(bool& cancel);
    void BInsPlz_Click();
    void BDelPlz_Click();
    void lVInsPlz_DblClick();
    void lVInsPlz_KeyDown(int& keyCode, int& shift);
    void AcCaficVen_ValidateText(bool& cancel);
    void ACNcm_ValidateText(bool& cancel);
    void AcQaficanc_ValidateText(bool& cancel);
    void ACNcm_ClickButton();
    void StItem_Click(int anterior);
    void AcQartuntdcl_ValidateText(bool& cancel);
    void AcQartkgrnet_ValidateText(bool& cancel);
    void AcSCant_ValidateText(bool& cancel);
    void AcSCantEsp_ValidateText(bool& cancel);
    void dqnQsbtUntEst_ValidateText(bool& cancel);

    // ---- Form state ----
    std::string gIddt, gIddtext, gCddtcirvis, gDddtoficia;
    std::string gNart;
    bool gHaySbt = false;
    std::string gIsbt;
    std::string gCSTADBK;
    CCtc gCtc;
    // The cancellation line taken out of the list for change.
    struct LineaApu {
        std::string Posicion, Ncms, Dbk, C1, C3, TAX632;
        rt::Decimal Disponible, Q630, Q632, CantOriginal, QETI, QIIM;
    } gLineaApu;

    // ---- Controls ----
    forms::Frame& fraCab = Add<forms::Frame>("fraCab", {120, 60, 6000, 900});
    forms::Label& lblID = AddTo<forms::Label>(fraCab, "lblID", {120, 240, 2415, 255});
    forms::Label& LaIddtextDesc =
        AddTo<forms::Label>(fraCab, "LaIddtextDesc", {2640, 240, 1935, 255});
    forms::Label& lblNart = AddTo<forms::Label>(fraCab, "lblNart", {120, 560, 1335, 255});
    forms::Label& LaNartextDesc =
        AddTo<forms::Label>(fraCab, "LaNartextDesc", {1560, 560, 615, 255});
    forms::Label& lblTipo = AddTo<forms::Label>(fraCab, "lblTipo", {2640, 560, 615, 255});
    forms::Label& LaCarttypDesc =
        AddTo<forms::Label>(fraCab, "LaCarttypDesc", {3360, 560, 615, 255});
    forms::Frame& fraCtc = Add<forms::Frame>("fraCtc", {6240, 60, 4500, 900});
    forms::Label& lblCtc = AddTo<forms::Label>(fraCtc, "lblCtc", {120, 240, 1935, 255});
    forms::Label& laIctc = AddTo<forms::Label>(fraCtc, "laIctc", {2160, 240, 2215, 255});
    forms::Label& lblPos = AddTo<forms::Label>(fraCtc, "lblPos", {120, 560, 1335, 255});
    forms::Label& LaIespnceDesc =
        AddTo<forms::Label>(fraCtc, "LaIespnceDesc", {1560, 560, 1455, 255});
    forms::Label& lblEta = AddTo<forms::Label>(fraCtc, "lblEta", {3060, 560, 615, 255});
    forms::Label& LaCartetaDesc =
        AddTo<forms::Label>(fraCtc, "LaCartetaDesc", {3660, 560, 715, 255});

    forms::TabStrip& StItem = Add<forms::TabStrip>("StItem", {120, 1080, 10620, 5400}, 4);

    // Tab 0 "Item".
    forms::Frame& Frame3 = Add<forms::Frame>("Frame3", {240, 1500, 3500, 1400});
    forms::Label& lblUso = AddTo<forms::Label>(Frame3, "lblUso", {120, 240, 1935, 255});
    forms::Label& LaCartusoDesc =
        AddTo<forms::Label>(Frame3, "LaCartusoDesc", {2100, 240, 1215, 255});
    forms::Label& lblOri = AddTo<forms::Label>(Frame3, "lblOri", {120, 540, 1935, 255});
    forms::Label& LaCartpayoriDesc =
        AddTo<forms::Label>(Frame3, "LaCartpayoriDesc", {2100, 540, 1215, 255});
    forms::Label& lblPrc = AddTo<forms::Label>(Frame3, "lblPrc", {120, 840, 1935, 255});
    forms::Label& LaCartPayprcDesc =
        AddTo<forms::Label>(Frame3, "LaCartPayprcDesc", {2100, 840, 1215, 255});
    // The FOB frame: the unit price on a line of its own under the amounts, each value wide
    // enough for its column's widest (14 whole digits and their points).
    forms::Frame& Frame4 = Add<forms::Frame>("Frame4", {3840, 1500, 3300, 1400});
    forms::Label& lblFobTot = AddTo<forms::Label>(Frame4, "lblFobTot", {120, 240, 915, 255});
    forms::Label& LaMartfobDesc =
        AddTo<forms::Label>(Frame4, "LaMartfobDesc", {1080, 240, 2100, 255});
    forms::Label& lblFle = AddTo<forms::Label>(Frame4, "lblFle", {120, 520, 915, 255});
    forms::Label& LaMartFleDesc =
        AddTo<forms::Label>(Frame4, "LaMartFleDesc", {1080, 520, 2100, 255});
    forms::Label& lblAss = AddTo<forms::Label>(Frame4, "lblAss", {120, 800, 915, 255});
    forms::Label& LaMartAssDesc =
        AddTo<forms::Label>(Frame4, "LaMartAssDesc", {1080, 800, 2100, 255});
    forms::Label& lblUnit = AddTo<forms::Label>(Frame4, "lblUnit", {120, 1080, 915, 255});
    forms::Label& LaMartunitarDesc =
        AddTo<forms::Label>(Frame4, "LaMartunitarDesc", {1080, 1080, 2100, 255});
    forms::Frame& Frame5 = Add<forms::Frame>("Frame5", {7240, 1500, 3400, 1400});
    forms::Label& lblInc = AddTo<forms::Label>(Frame5, "lblInc", {120, 300, 915, 255});
    dorquin::Dorquin& AcMartajuinc =
        AddTo<dorquin::Dorquin>(Frame5, "AcMartajuinc", {1080, 240, 2175, 375});
    forms::Label& lblDed = AddTo<forms::Label>(Frame5, "lblDed", {120, 720, 915, 255});
    dorquin::Dorquin& AcMartjuded =
        AddTo<dorquin::Dorquin>(Frame5, "AcMartjuded", {1080, 660, 2175, 375});
    forms::Frame& Frame6 = Add<forms::Frame>("Frame6", {240, 3000, 7000, 1560});
    forms::Label& lblUnidad = AddTo<forms::Label>(Frame6, "lblUnidad", {1560, 200, 915, 255});
    forms::Label& lblCantDcl = AddTo<forms::Label>(Frame6, "lblCantDcl", {2600, 200, 1815, 255});
    forms::Label& lblCantEmb = AddTo<forms::Label>(Frame6, "lblCantEmb", {4600, 200, 2175, 255});
    forms::Label& lblDeclarada = AddTo<forms::Label>(Frame6, "lblDeclarada", {120, 520, 1335, 255});
    forms::Label& LaCartuntdclDesc =
        AddTo<forms::Label>(Frame6, "LaCartuntdclDesc", {1560, 520, 915, 255});
    forms::Label& LaQartuntdclDesc =
        AddTo<forms::Label>(Frame6, "LaQartuntdclDesc", {2600, 520, 1815, 255});
    dorquin::Dorquin& AcQartuntdcl =
        AddTo<dorquin::Dorquin>(Frame6, "AcQartuntdcl", {4600, 460, 2175, 375});
    forms::Label& lblEstadistica =
        AddTo<forms::Label>(Frame6, "lblEstadistica", {120, 880, 1335, 255});
    forms::Label& LaCartuntestDesc =
        AddTo<forms::Label>(Frame6, "LaCartuntestDesc", {1560, 880, 915, 255});
    forms::Label& LaQartuntestDesc =
        AddTo<forms::Label>(Frame6, "LaQartuntestDesc", {2600, 880, 1815, 255});
    dorquin::Dorquin& AcQartuntest =
        AddTo<dorquin::Dorquin>(Frame6, "AcQartuntest", {4600, 820, 2175, 375});
    forms::Label& lblPrecioOf = AddTo<forms::Label>(Frame6, "lblPrecioOf", {120, 1240, 1335, 255});
    forms::Label& LaCartundeDesc =
        AddTo<forms::Label>(Frame6, "LaCartundeDesc", {1560, 1240, 915, 255});
    forms::Label& LaQartdeDesc =
        AddTo<forms::Label>(Frame6, "LaQartdeDesc", {2600, 1240, 1815, 255});
    dorquin::Dorquin& AcQartde =
        AddTo<dorquin::Dorquin>(Frame6, "AcQartde", {4600, 1180, 2175, 375});
    forms::Frame& Frame7 = Add<forms::Frame>("Frame7", {7340, 3000, 3300, 1200});
    forms::Label& lblTmp = AddTo<forms::Label>(Frame7, "lblTmp", {120, 300, 1035, 255});
    dorquin::Dorquin& AcMartinstmp =
        AddTo<dorquin::Dorquin>(Frame7, "AcMartinstmp", {1160, 240, 2015, 375});
    forms::Label& lblCon = AddTo<forms::Label>(Frame7, "lblCon", {120, 720, 1035, 255});
    dorquin::Dorquin& AcMartinscon =
        AddTo<dorquin::Dorquin>(Frame7, "AcMartinscon", {1160, 660, 2015, 375});
    forms::Label& lblKg = Add<forms::Label>("lblKg", {240, 4760, 1635, 255});
    dorquin::Dorquin& AcQartkgrnet = Add<dorquin::Dorquin>("AcQartkgrnet", {1920, 4700, 2175, 375});

    // Tab 1 "SubItem".
    forms::Label& lblPunitCap = Add<forms::Label>("lblPunitCap", {240, 1500, 1440, 255});
    forms::Label& lblPunit = Add<forms::Label>("lblPunit", {240, 1800, 1440, 255});
    forms::Label& lblSCant = Add<forms::Label>("lblSCant", {1800, 1500, 1815, 255});
    dorquin::Dorquin& AcSCant = Add<dorquin::Dorquin>("AcSCant", {1800, 1760, 1815, 375});
    forms::Label& lblMsbtFob = Add<forms::Label>("lblMsbtFob", {3720, 1500, 1440, 255});
    forms::Label& LaMsbtFob = Add<forms::Label>("LaMsbtFob", {3720, 1800, 1440, 255});
    forms::Label& lblQsbtUntEst = Add<forms::Label>("lblQsbtUntEst", {5280, 1500, 1815, 255});
    dorquin::Dorquin& dqnQsbtUntEst =
        Add<dorquin::Dorquin>("dqnQsbtUntEst", {5280, 1760, 1815, 375});
    forms::Label& lblSCantEsp = Add<forms::Label>("lblSCantEsp", {7200, 1500, 1815, 255});
    dorquin::Dorquin& AcSCantEsp = Add<dorquin::Dorquin>("AcSCantEsp", {7200, 1760, 1815, 375});
    forms::CommandButton& BInsSbt = Add<forms::CommandButton>("BInsSbt", {9120, 1740, 1335, 415});
    forms::ListView& LVSItem = Add<forms::ListView>("LVSItem", {240, 2280, 10300, 2600});
    forms::Label& lblCantTot = Add<forms::Label>("lblCantTot", {240, 5000, 1335, 255});
    forms::Label& LaCantTotDesc = Add<forms::Label>("LaCantTotDesc", {1600, 5000, 1335, 255});
    forms::Label& lblCantEspTot = Add<forms::Label>("lblCantEspTot", {3040, 5000, 2035, 255});
    forms::Label& LaCantEspTotDesc = Add<forms::Label>("LaCantEspTotDesc", {5100, 5000, 1335, 255});
    forms::Label& lblTotFobCap = Add<forms::Label>("lblTotFobCap", {6540, 5000, 1035, 255});
    forms::Label& lblTOTFOB = Add<forms::Label>("lblTOTFOB", {7600, 5000, 1335, 255});

    // Tab 2 "Cancelaciones".
    forms::Label& LaIddtApu = Add<forms::Label>("LaIddtApu", {240, 1460, 1935, 255});
    forms::Label& LaNartApu = Add<forms::Label>("LaNartApu", {2240, 1460, 735, 255});
    forms::Label& LaNSbtApu = Add<forms::Label>("LaNSbtApu", {3040, 1460, 735, 255});
    forms::Label& LaQartuntApu = Add<forms::Label>("LaQartuntApu", {3840, 1460, 1535, 255});
    forms::Label& LaExpte = Add<forms::Label>("LaExpte", {5440, 1460, 1535, 255});
    forms::Label& LaNroOr = Add<forms::Label>("LaNroOr", {7040, 1460, 735, 255});
    forms::Label& LaCertif = Add<forms::Label>("LaCertif", {7840, 1460, 1235, 255});
    dorquin::Dorquin& acIddtApu = Add<dorquin::Dorquin>("acIddtApu", {240, 1740, 1935, 375});
    dorquin::Dorquin& acNartApu = Add<dorquin::Dorquin>("acNartApu", {2240, 1740, 735, 375});
    dorquin::Dorquin& acNSbtAPu = Add<dorquin::Dorquin>("acNSbtAPu", {3040, 1740, 735, 375});
    dorquin::Dorquin& acQartuntApu = Add<dorquin::Dorquin>("acQartuntApu", {3840, 1740, 1535, 375});
    dorquin::Dorquin& dqnExpte = Add<dorquin::Dorquin>("dqnExpte", {5440, 1740, 1535, 375});
    dorquin::Dorquin& dqnNroOr = Add<dorquin::Dorquin>("dqnNroOr", {7040, 1740, 735, 375});
    dorquin::Dorquin& dqnCertif = Add<dorquin::Dorquin>("dqnCertif", {7840, 1740, 1135, 375});
    forms::CommandButton& cmdInsCanc =
        Add<forms::CommandButton>("cmdInsCanc", {9120, 1740, 1335, 375});
    forms::CommandButton& cmdDelCanc =
        Add<forms::CommandButton>("cmdDelCanc", {9120, 2180, 1335, 375});
    forms::Label& LaDDDTVenSus = Add<forms::Label>("LaDDDTVenSus", {240, 2220, 1100, 255});
    forms::Label& lblDDDTVenSus = Add<forms::Label>("lblDDDTVenSus", {1400, 2220, 1335, 255});
    forms::Label& LaQARTUNTDSP = Add<forms::Label>("LaQARTUNTDSP", {2840, 2220, 1000, 255});
    forms::Label& lblQARTUNTDSP = Add<forms::Label>("lblQARTUNTDSP", {3840, 2220, 1535, 255});
    forms::ListView& lstCancel = Add<forms::ListView>("lstCancel", {240, 2640, 8800, 2700});

    // Tab 3 "Insumos Comprados en plaza".
    forms::Label& LaIafidoc = Add<forms::Label>("LaIafidoc", {240, 1460, 2895, 255});
    forms::Label& LaCaficVen = Add<forms::Label>("LaCaficVen", {3240, 1460, 1575, 255});
    forms::Label& LaNcm = Add<forms::Label>("LaNcm", {4920, 1460, 1695, 255});
    forms::Label& LaQaficanc = Add<forms::Label>("LaQaficanc", {6720, 1460, 1815, 255});
    dorquin::Dorquin& AcIafidoc = Add<dorquin::Dorquin>("AcIafidoc", {240, 1740, 2895, 375});
    dorquin::Dorquin& AcCaficVen = Add<dorquin::Dorquin>("AcCaficVen", {3240, 1740, 1575, 375});
    dorquin::Dorquin& ACNcm = Add<dorquin::Dorquin>("ACNcm", {4920, 1740, 1695, 375});
    dorquin::Dorquin& AcQaficanc = Add<dorquin::Dorquin>("AcQaficanc", {6720, 1740, 1815, 375});
    forms::CommandButton& BInsPlz = Add<forms::CommandButton>("BInsPlz", {9120, 1740, 1335, 375});
    forms::CommandButton& BDelPlz = Add<forms::CommandButton>("BDelPlz", {9120, 2180, 1335, 375});
    forms::ListView& lVInsPlz = Add<forms::ListView>("lVInsPlz", {240, 2640, 8800, 2700});

    forms::CommandButton& BItmAnt = Add<forms::CommandButton>("BItmAnt", {120, 6600, 1815, 415});
    forms::CommandButton& BItemSig = Add<forms::CommandButton>("BItemSig", {2040, 6600, 1815, 415});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {7440, 6600, 1455, 415});
    forms::CommandButton& BCancelar =
        Add<forms::CommandButton>("BCancelar", {9000, 6600, 1455, 415});

  private:
    void Form_Load();
    // The leaving checks shared by navigation and acceptance. `valido` receives the
    // quantity rule's result; false = stop with the form unchanged on the item.
    bool SaleItem(bool& cantidadesOk);
    void Navega(bool siguiente);
    // Shows the controls of the tab in front only.
    void MuestraSolapa();
    // The row of the cover's snapshot of the item on screen; false when absent.
    bool PosicionaSnapshot();
    // The cut-over rule: circuit "R" or officialised on or after the FIS date.
    bool Exacto();
    rt::Decimal Tope();
    void ErrorEvento(const rt::Error& e);
    // Runs a field's check. The database server out of reach (or lost) is no refusal: it
    // travels on to the form, which shows it once and lets the broker leave the field at the
    // next gesture, and "Ac&eptar" checks the field again. Any other error is shown, and
    // refuses the value when `refusa`.
    void Chequea(bool& cancel, const std::function<void()>& chequeo, bool refusa = true);
    // A rule's refusal given as the text of its number: message `numero` in the catalogue's
    // box (Catalogo::MsgError, which raises the database out of reach).
    static void Rechazo(const std::string& numero);
    // The settings and handlers of the cancellation entry and of the inputs tab.
    void ConectaCancelEntrada();
    void ConectaInsumos();
    // The entry fields' GotFocus: the tab in front, or tab 1 when it is disabled.
    void EnfocaSolapa(int solapa);

    FPostCar* cover_ = nullptr;
};
