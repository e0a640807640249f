#pragma once
// FPostCar ("Post Embarque"): the post-shipment of an officialised export declaration.
// The broker types its external identifier; the form replaces the local copy by the
// declaration fetched from the reprint service, shows its dates, amounts and package
// totals, lets freight and insurance be corrected and leads through the steps, one
// button each: the items, the item budget, the general budget, the PAC/ROM
// certification and the officialisation.
//
// Every record set of the form state is loaded updatable and then disconnected, so that
// changes stay in memory until a step writes them. Values travel into SQL as bound
// parameters.
#include <memory>
#include <string>

#include "ado/recordset.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "rt/decimal.h"

namespace arancel {
class IVedidoz;
}
namespace pendrix {
class IPendrix;
}
namespace murvo {
class IValidaPost;
}
namespace melquin {
class IConcepts;
class IVars;
}  // namespace melquin
class CMarcarDesp;
class CMsgDesp;

class FPostCar : public forms::Form {
  public:
    FPostCar();
    ~FPostCar() override;

    // The open form, nullptr when none: what the entries of the item form reach.
    static FPostCar* Actual();
    // Opens a fresh form modally over the owner and unloads it when it returns.
    static void Abre(forms::Form& owner);

    // Clears the form, sets the fields' usage and the buttons and shows it modally.
    void InitForm(forms::Form* owner);

    // ---- The load (the identifier field) ----
    // Checks the identifier, replaces the local copy by the officialised declaration
    // and fills the form; cancel stays true while the identifier is not accepted.
    void AcIddtext_ValidateText(bool& cancel);
    void AcIddtext_ClickButton();

    // ---- Freight and insurance ----
    void dqnMddtFle_ValidateText(bool& cancel);
    void dqnMddtAss_ValidateText(bool& cancel);

    // ---- Items and the step buttons ----
    void BItem_Click();
    void BCancel_Click();
    // Writes freight and insurance on every item in proportion to its FOB; false when
    // the declaration has no items.
    bool ProrrateaItems(const std::string& pIddt, const rt::Decimal& pMddtfob,
                        const rt::Decimal& pMddtfle, const rt::Decimal& pMddtass);
    // Writes the cover's three amounts; false (after an error box) when the row is
    // missing or the write fails.
    bool ActualizaMontosDDT(const std::string& iddt, const rt::Decimal& fob,
                            const rt::Decimal& flete, const rt::Decimal& seguro);
    // Enables the step buttons by the declaration's state (raises database failures).
    void HabilitaBotones();
    bool HayItemsInvalidos(const std::string& iddt);

    // ---- The item budget ----
    // Budgets every item again through the engine and the tariff control and stores the
    // results; a complete run makes the cover status valid and offers the PAC/ROM step.
    void BPresItem_Click();
    // True when the current item's third-agency requests (the tariff control's RSol, or
    // the collection given) are covered by its cancellation lines; raises -9999 naming
    // the missing ones, or when there are requests and no lines.
    bool CheckPostSito();
    bool CheckPostSito(melquin::IVars* solicitudes);
    // The manual liquidation when the tariff result asks for one, then the storage of
    // the item's results; false stops the run.
    bool FinalizaPresupItem();
    // Hands the item's stored liquidation to the manual liquidation form in its
    // post-shipment mode and takes the broker's lists back; true when accepted.
    bool LiquidacionManual(const std::string& tipo);
    // Each replaces its list by the item's stored rows (LQA, BNF, DVD).
    void LoadConcepts(const std::string& nart);
    void LoadBeneficios(const std::string& nart);
    void LoadDocumentos(const std::string& nart);
    // Stores the current item's results (LQA, BNF, CPL, its ART row, marks, rules and
    // messages) in one transaction; `manual` takes the manual liquidation's lists.
    void GrabaPresupItem(bool manual);
    // The LQA and BNF writers: the item's rows replaced by the list's non-zero concepts.
    void DescLqaPost();
    void DescLqaLManPost();
    void DescBnfPost();
    void DescBnfLManPost();
    // Adds the answer's complementary data and value suffixes the declaration lacks.
    void ActualizaCPLItem();
    // The value of a named item result of the tariff answer; "" when there is none.
    std::string ValorRItem(const std::string& nombre);

    // ---- The general budget ----
    // Budgets the declaration, stores its results, shows the difference of liquidation
    // and makes the general segment valid (offering "&Oficializar") or invalid.
    void BPresGral_Click();
    // The declaration-level results of the tariff answer (CPL, LQA, BNC, the DDT
    // columns, marks, rules and messages) in one transaction.
    void GrabaPresupGral();
    void ActualizaCPLGral();
    void DescGralLqaPost();
    void ActualizaBNCGral();
    // The declaration's APT rows back as loaded (gRsApt), in one transaction.
    void RestauraApt();

    // ---- PAC/ROM certification and officialisation ----
    // The PAC/ROM lines (when the declaration has any) through their form; accepted:
    // the cover valid and "Presup.&General" offered.
    void BPacRom_Click();
    // Uploads, officialises, prints, writes the documents, deletes the local copy and
    // closes the form; a stop before the second officialisation call leaves it open.
    void BOfic_Click();
    // True when every stored amount of the declaration is within the tolerance;
    // otherwise false with mensaje the catalogue's 9203.
    bool ControlTolerancia(std::string& mensaje);

    // ---- Hosted controls' events ----
    void VPost_WhenMsgOccurs(const std::string& texto);
    void AraPost_ValidaDatoComp(bool& ok, const std::string& tipo, std::string& dato);

    // ---- Form state (public members are read by the other post-shipment forms) ----
    std::string gIddt;
    ado::RecordsetPtr gRsArt;
    ado::RecordsetPtr gRsSbt;
    ado::RecordsetPtr gRsApt;
    ado::RecordsetPtr grsDCN;
    ado::RecordsetPtr grsDCNORI;
    ado::RecordsetPtr grsAFI;
    std::string gNddtimmioe;
    std::string gLddtimmioe;
    std::string gCddtcirvis;
    std::string gCddtImpExp;
    bool gMontosModif = false;
    double gCotizDolar = 0, gBasimp = 0, gBasdiv = 0;
    std::string gCartnorma;
    std::shared_ptr<melquin::IConcepts> gConceptos, gBeneficios;
    std::shared_ptr<melquin::IVars> gDocumentos;
    std::unique_ptr<CMarcarDesp> gMarcarDesp;
    std::unique_ptr<CMsgDesp> gMsgDesp;

    std::shared_ptr<arancel::IVedidoz> AraPost;
    // The manual-liquidation control of the item in course, configured for the form.
    std::shared_ptr<pendrix::IPendrix> PendrixGral;
    std::shared_ptr<murvo::IValidaPost> VPost;

    // ---- Controls ----
    forms::Label& lblID = Add<forms::Label>("lblID", {120, 180, 2415, 255});
    dorquin::Dorquin& AcIddtext = Add<dorquin::Dorquin>("AcIddtext", {2640, 120, 2175, 375});
    forms::Label& LaMensajeDesc = Add<forms::Label>("LaMensajeDesc", {5400, 180, 4695, 255});

    forms::Label& lblAgr = Add<forms::Label>("lblAgr", {120, 660, 1335, 255});
    forms::Label& LaCddtagrDesc = Add<forms::Label>("LaCddtagrDesc", {1560, 660, 1455, 255});
    forms::Label& LaLddtagrDesc = Add<forms::Label>("LaLddtagrDesc", {3120, 660, 6975, 255});
    forms::Label& lblExp = Add<forms::Label>("lblExp", {120, 1020, 1335, 255});
    forms::Label& LaNddtimmioeDesc = Add<forms::Label>("LaNddtimmioeDesc", {1560, 1020, 1455, 255});
    forms::Label& LaExpDesc = Add<forms::Label>("LaExpDesc", {3120, 1020, 6975, 255});

    forms::Frame& fraFechas = Add<forms::Frame>("fraFechas", {120, 1440, 3255, 1695});
    forms::Label& lblOficia = AddTo<forms::Label>(fraFechas, "lblOficia", {120, 300, 1695, 255});
    forms::Label& LaDddtoficiaDesc =
        AddTo<forms::Label>(fraFechas, "LaDddtoficiaDesc", {1920, 300, 1215, 255});
    forms::Label& lblVenEmb = AddTo<forms::Label>(fraFechas, "lblVenEmb", {120, 720, 1695, 255});
    forms::Label& LaDddtvenembDesc =
        AddTo<forms::Label>(fraFechas, "LaDddtvenembDesc", {1920, 720, 1215, 255});
    forms::Label& lblEmbarq = AddTo<forms::Label>(fraFechas, "lblEmbarq", {120, 1140, 1695, 255});
    forms::Label& LaDddtembarqDesc =
        AddTo<forms::Label>(fraFechas, "LaDddtembarqDesc", {1920, 1140, 1215, 255});

    forms::Frame& fraTotales = Add<forms::Frame>("fraTotales", {3480, 1440, 6615, 3135});
    forms::Label& lblPag = AddTo<forms::Label>(fraTotales, "lblPag", {120, 300, 1335, 255});
    forms::Label& LaPagDesc = AddTo<forms::Label>(fraTotales, "LaPagDesc", {1560, 300, 1455, 255});
    forms::Label& lblGar = AddTo<forms::Label>(fraTotales, "lblGar", {120, 660, 1335, 255});
    forms::Label& LaGarDesc = AddTo<forms::Label>(fraTotales, "LaGarDesc", {1560, 660, 1455, 255});
    forms::Label& lblReint = AddTo<forms::Label>(fraTotales, "lblReint", {120, 1020, 1335, 255});
    forms::Label& LaReintDesc =
        AddTo<forms::Label>(fraTotales, "LaReintDesc", {1560, 1020, 1455, 255});
    forms::Label& lblFob = AddTo<forms::Label>(fraTotales, "lblFob", {120, 1380, 1335, 255});
    forms::Label& LaMddtfobDesc =
        AddTo<forms::Label>(fraTotales, "LaMddtfobDesc", {1560, 1380, 1455, 255});
    forms::Label& lblFle = AddTo<forms::Label>(fraTotales, "lblFle", {120, 1800, 1335, 255});
    dorquin::Dorquin& dqnMddtFle =
        AddTo<dorquin::Dorquin>(fraTotales, "dqnMddtFle", {1560, 1740, 1815, 375});
    forms::Label& lblAss = AddTo<forms::Label>(fraTotales, "lblAss", {120, 2280, 1335, 255});
    dorquin::Dorquin& dqnMddtAss =
        AddTo<dorquin::Dorquin>(fraTotales, "dqnMddtAss", {1560, 2220, 1815, 375});
    forms::Label& lblBulDec = AddTo<forms::Label>(fraTotales, "lblBulDec", {3480, 300, 2175, 255});
    forms::Label& LaBulDecDesc =
        AddTo<forms::Label>(fraTotales, "LaBulDecDesc", {5760, 300, 735, 255});
    forms::Label& lblBulCump =
        AddTo<forms::Label>(fraTotales, "lblBulCump", {3480, 660, 2175, 255});
    forms::Label& LaBulCumpDesc =
        AddTo<forms::Label>(fraTotales, "LaBulCumpDesc", {5760, 660, 735, 255});
    forms::Label& lblCtrlUnid =
        AddTo<forms::Label>(fraTotales, "lblCtrlUnid", {3480, 1020, 2175, 255});
    forms::Label& LaCtrlUnidDesc =
        AddTo<forms::Label>(fraTotales, "LaCtrlUnidDesc", {5760, 1020, 735, 255});

    forms::CommandButton& BItem = Add<forms::CommandButton>("BItem", {120, 4800, 1455, 495});
    forms::CommandButton& BPresItem =
        Add<forms::CommandButton>("BPresItem", {1680, 4800, 1455, 495});
    forms::CommandButton& BPacRom = Add<forms::CommandButton>("BPacRom", {3240, 4800, 2055, 495});
    forms::CommandButton& BPresGral =
        Add<forms::CommandButton>("BPresGral", {5400, 4800, 1455, 495});
    forms::CommandButton& BOfic = Add<forms::CommandButton>("BOfic", {6960, 4800, 1455, 495});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {8640, 4800, 1455, 495});

  private:
    void Form_Load();
    void Form_Unload();
    // The freight and insurance check of either field; `columna` names it in message 520.
    void ValidaMonto(dorquin::Dorquin& campo, const char* columna, bool& cancel);
    // The load's steps; false when it stopped before the declaration was accepted.
    void Carga(const std::string& id, bool& cancel);
    void MuestraEstado(const std::string& texto);
    // The run over gRsArt; false when it stopped before the last item.
    bool PresupuestaItems();
    // The engine's item, declaration, suffix and complementary variables and its benefit
    // regimes handed to the tariff control.
    void PasaVariablesAlControl();
    void GrabaLqa(melquin::IConcepts* conceptos);
    void GrabaBnf(melquin::IConcepts* conceptos);
    std::string NartActual();

    // The general budget's steps; the answer is whether "Presup.&General" stays enabled,
    // `ofic` whether "&Oficializar" is.
    bool PresupuestoGeneral(bool& ofic);
    bool gralCerrado_ = false;  // the engine closed the general budget of this run

    // The load of the typed identifier replaced (or was allowed to replace) the local
    // copy: Cancel deletes that copy.
    bool reemplazada_ = false;
    std::string idReemplazado_;
};
