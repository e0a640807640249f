#pragma once
// FCaratula: the cover sheet of a declaration ("Declaración Detallada"), on which the
// broker enters a new cover or changes a stored one: a header and five tabs (general,
// amounts, complementary information, invoices, third parties). OK checks, writes and
// sends the cover; Store keeps an unfinished cover; Cancel closes without storing.
//
// Every opening works on a fresh instance (InitForm); the form is modal over the main
// window. It is the ICaratula the cover-field validators reach by name.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "core/ICaratula.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/tabstrip.h"
#include "rt/decimal.h"

namespace caratula {
// The electronic-invoice switch: the cover's invoice references must have the form
// "1234-12345678" and be accepted by "sd_FactElect". Reset when a cover opens.
inline bool gFactElect = false;
// The import/export code of the current destination type (its STA.CSTAIMPEXP).
inline std::string gImpExp;
}  // namespace caratula

class FCaratula : public forms::Form, public ICaratula {
  public:
    FCaratula();
    ~FCaratula() override;

    // The mode the next opening takes: 0 new cover, 1 modify the current declaration.
    static void SetModo(int16_t modo);
    // Opens a fresh cover sheet modally over the main window in the mode set before;
    // returns when it has closed.
    static void InitForm();
    // The open cover sheet, nullptr when none is open.
    static FCaratula* Actual();

    // ---- Form variables -----------------------------------------------------------
    int32_t gModo = 0;
    std::string gNddtimmioe;  // the importer or exporter CUIT as loaded
    bool gDestConFact = false;
    std::string gCddtpfxtit, gCddtcrpzn1;
    std::string gCddtstubul;  // the packages status the writer stores in modify mode
    bool TieneMensaje = false;
    // The identifier of the new cover's row this opening wrote (an OK whose upload failed
    // and whose delete failed leaves it): the next OK may write it again.
    std::string nuevaEscrita_;

    // ---- ICaratula ------------------------------------------------------------------
    dorquin::Dorquin& Control(const std::string& nombre) override;
    forms::Label& Etiqueta(const std::string& nombre) override;
    forms::TabStrip& TInfo() override { return TInfo_; }
    void Montos_Porcent() override;
    void IndicadoresInfGral(ado::Recordset& gen) override;
    void IndicadoresMontos(ado::Recordset& gen) override;
    void IndicadoresTerceros(ado::Recordset& gen) override;
    void IndicadoresInfCompl(ado::Recordset& gen) override;
    void IndicadoresFactura() override;

    // ---- Form procedures -------------------------------------------------------------
    void SetFormatos();
    // Tab 3 off or on; any other index does nothing. Both bring tab 2 to the front.
    void DeshabilitaFacturas(int16_t& tab);
    void HabilitaFacturas(int16_t& tab);
    // The insurance percentage is optional only with the three currencies filled and equal.
    void HabilitaPorcen();
    // A row of lstTrf with that type and number (exact texts).
    bool ExisteTercero(const std::string& tipo, const std::string& numero) const;
    // Validates the fields of the tab that was left (tabs 2 to 4).
    bool ValidaSolapa(int anterior);

    // ---- Save sequence ---------------------------------------------------------------
    void BOk_Click();
    void BAlmacenar_Click();
    void BCancel_Click();
    bool GrabaCaratula();
    bool ValidaDatosComp();
    bool ValidaMonedas();
    // The invoice check at saving (header fields).
    bool ValidaFacturasImpExp();
    bool de_ImpO();

    // ---- Invoices and third parties --------------------------------------------------
    // The reference has the form "1234-12345678" (shows why not).
    bool Valido_formato(const std::string& referencia);
    // Every listed reference passes the format and "sd_FactElect" while the switch is on.
    bool valido_formato_y_servicio();
    bool CUIt_No_Inscripto();
    bool CUIt_Inscriptos();
    int16_t viE_cuIt();
    std::string viE_cuIt1();
    int16_t nue_cuIt();
    std::string nue_cuIt1();
    bool llamo_call_cuit(const std::string& cuit);
    // No third party carries the importer or exporter's CUIT.
    bool ValidaTerceros() const;

    // ---- Storage writer --------------------------------------------------------------
    // Writes the cover and its children in one transaction (joining the caller's).
    // True when stored; false when a new cover's identifier is another declaration's, also
    // one another workstation stored meanwhile (nothing written: the caller shows
    // RehusaNueva once its transaction has ended). The refusal of the declaration another
    // workstation took or removed (MarcaPropia) is raised again for the gesture's box; any
    // other failure goes to the fatal data-access path. `marcada`: a new cover's row is
    // written held by this installation (DDT.CDDTTEKALID), with the row.
    bool ChangeCaratula(bool marcada = false);
    // The same without the fatal path: a failure raises after rolling back.
    bool EscribeCaratula(bool marcada = false);
    // Message 1700 saying that the new cover's identifier is another declaration's; the
    // form keeps its fields and takes the next number for the next OK or Store.
    void RehusaNueva();
    static void MultiplicaItems(const std::string& iddt, const rt::Decimal& fob,
                                const rt::Decimal& flete, const rt::Decimal& seguro);
    static bool ProrrateaFobItem(const std::string& iddt, const rt::Decimal& fob,
                                 const rt::Decimal& flete, const rt::Decimal& seguro);
    bool ActualizaInfCompDDT(const std::string& iddt);
    bool ActualizaFacturas(const std::string& iddt);
    bool ActualizaTerceros();
    static bool EsTransito(const std::string& motivo);
    bool ValidarCuentaTerceros();

    // ---- Controls --------------------------------------------------------------------
    // Header.
    forms::Label& lblOrganismo = Add<forms::Label>("lblOrganismo", {120, 60, 1215, 255});
    dorquin::Dorquin& AcOrganismo = Add<dorquin::Dorquin>("AcOrganismo", {1440, 60, 1095, 315});
    forms::Label& lblDecOrganismo = Add<forms::Label>("lblDecOrganismo", {2640, 90, 6600, 255});
    forms::Label& LaRegimen = Add<forms::Label>("LaRegimen", {120, 465, 1215, 255});
    dorquin::Dorquin& AcIsta = Add<dorquin::Dorquin>("AcIsta", {1440, 465, 1095, 315});
    forms::Label& LaIstaDesc = Add<forms::Label>("LaIstaDesc", {2640, 495, 6600, 255});
    forms::Label& LaDelaracion = Add<forms::Label>("LaDelaracion", {120, 885, 1215, 255});
    forms::Label& LaIddtextDesc = Add<forms::Label>("LaIddtextDesc", {1440, 885, 1935, 255});
    forms::Label& LaProc = Add<forms::Label>("LaProc", {3480, 885, 1215, 255});
    forms::Label& LaCddtprdDesc = Add<forms::Label>("LaCddtprdDesc", {4740, 885, 855, 255});
    forms::Label& LaRuc = Add<forms::Label>("LaRuc", {5700, 885, 1095, 255});
    forms::Label& LaCddtAgr = Add<forms::Label>("LaCddtAgr", {6840, 885, 1215, 255});
    forms::Label& LaAgrDesc = Add<forms::Label>("LaAgrDesc", {8100, 885, 2580, 255});
    forms::Label& LaImpExp = Add<forms::Label>("LaImpExp", {120, 1305, 1215, 255});
    dorquin::Dorquin& AcNddtimmioe = Add<dorquin::Dorquin>("AcNddtimmioe", {1440, 1305, 1575, 315});
    forms::Label& LaLddtnomioeDesc = Add<forms::Label>("LaLddtnomioeDesc", {3120, 1335, 4095, 255});
    forms::Label& LaCondva = Add<forms::Label>("LaCondva", {7320, 1305, 1215, 255});
    dorquin::Dorquin& AcCddtiva = Add<dorquin::Dorquin>("AcCddtiva", {8580, 1305, 735, 315});
    forms::Label& LaCompVend = Add<forms::Label>("LaCompVend", {120, 1725, 1215, 255});
    dorquin::Dorquin& AcLddtnomfod = Add<dorquin::Dorquin>("AcLddtnomfod", {1440, 1725, 3015, 315});
    forms::Label& LaPaisProc = Add<forms::Label>("LaPaisProc", {4560, 1725, 1335, 255});
    dorquin::Dorquin& AcCddtpaidst = Add<dorquin::Dorquin>("AcCddtpaidst", {5940, 1725, 855, 315});
    forms::Label& LaLugEmb = Add<forms::Label>("LaLugEmb", {6960, 1725, 1455, 255});
    dorquin::Dorquin& AcCddtBurdst = Add<dorquin::Dorquin>("AcCddtBurdst", {8460, 1725, 855, 315});

  private:
    forms::TabStrip& TInfo_ = Add<forms::TabStrip>("TInfo", {120, 2160, 9135, 3135}, 5);

  public:
    // Tab 0: general information.
    forms::Label& LaMotivo = AddToPage<forms::Label>(TInfo_, 0, "LaMotivo", {240, 600, 1575, 255});
    dorquin::Dorquin& AcCddtmot =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcCddtmot", {1920, 600, 1815, 315});
    forms::Label& LaNroAut = AddToPage<forms::Label>(TInfo_, 0, "LaNroAut", {4080, 600, 1215, 255});
    dorquin::Dorquin& AcNddtnumcvt =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcNddtnumcvt", {5400, 600, 1935, 315});
    forms::Label& LaPlazo = AddToPage<forms::Label>(TInfo_, 0, "LaPlazo", {240, 1080, 1575, 255});
    dorquin::Dorquin& AcQddtregsus =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcQddtregsus", {1920, 1080, 855, 315});
    forms::Label& LaDias = AddToPage<forms::Label>(TInfo_, 0, "LaDias", {2880, 1110, 615, 255});
    forms::Label& LaDecAso = AddToPage<forms::Label>(TInfo_, 0, "LaDecAso", {240, 1560, 1575, 255});
    dorquin::Dorquin& AcIdal =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcIdal", {1920, 1560, 2295, 315});
    forms::Label& LaFecCie = AddToPage<forms::Label>(TInfo_, 0, "LaFecCie", {240, 2040, 1575, 375});
    dorquin::Dorquin& AcDddtdjv =
        AddToPage<dorquin::Dorquin>(TInfo_, 0, "AcDddtdjv", {1920, 2040, 1455, 315});

    // Tab 1: amounts.
    forms::Label& LaFob = AddToPage<forms::Label>(TInfo_, 1, "LaFob", {240, 600, 1455, 255});
    dorquin::Dorquin& AcCddtdevfob =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcCddtdevfob", {1800, 600, 855, 315});
    dorquin::Dorquin& AcMddtfob =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcMddtfob", {2760, 600, 2055, 315});
    forms::Label& LaFlete = AddToPage<forms::Label>(TInfo_, 1, "LaFlete", {240, 1020, 1455, 255});
    dorquin::Dorquin& AcCddtdevfle =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcCddtdevfle", {1800, 1020, 855, 315});
    dorquin::Dorquin& AcMddtfle =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcMddtfle", {2760, 1020, 2055, 315});
    forms::Label& LaSeguro = AddToPage<forms::Label>(TInfo_, 1, "LaSeguro", {240, 1440, 1455, 255});
    dorquin::Dorquin& AcCddtdevass =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcCddtdevass", {1800, 1440, 855, 315});
    forms::Label& LaPorcSeg =
        AddToPage<forms::Label>(TInfo_, 1, "LaPorcSeg", {240, 1860, 1455, 255});
    dorquin::Dorquin& AcPorcen =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcPorcen", {1800, 1860, 855, 315});
    dorquin::Dorquin& AcMddtass =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcMddtass", {2760, 1440, 2055, 315});
    forms::Label& LaIvaFrac =
        AddToPage<forms::Label>(TInfo_, 1, "LaIvaFrac", {5040, 600, 1575, 255});
    dorquin::Dorquin& AcCddtfacpag =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcCddtfacpag", {6720, 600, 735, 315});
    forms::Label& LaAjuInc =
        AddToPage<forms::Label>(TInfo_, 1, "LaAjuInc", {5040, 1020, 1575, 255});
    dorquin::Dorquin& AcAjuinc =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcAjuinc", {6720, 1020, 2055, 315});
    forms::Label& LaAjuDed =
        AddToPage<forms::Label>(TInfo_, 1, "LaAjuDed", {5040, 1440, 1575, 255});
    dorquin::Dorquin& AcAjuDed =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcAjuDed", {6720, 1440, 2055, 315});
    forms::Label& LaCondVen =
        AddToPage<forms::Label>(TInfo_, 1, "LaCondVen", {5040, 1860, 1575, 255});
    dorquin::Dorquin& AcCddtincote =
        AddToPage<dorquin::Dorquin>(TInfo_, 1, "AcCddtincote", {6720, 1860, 855, 315});

    // Tab 2: complementary information.
    forms::Label& LaCodigo = AddToPage<forms::Label>(TInfo_, 2, "LaCodigo", {240, 600, 855, 255});
    dorquin::Dorquin& AcCzcp =
        AddToPage<dorquin::Dorquin>(TInfo_, 2, "AcCzcp", {1140, 600, 2295, 315});
    forms::Label& LaValor = AddToPage<forms::Label>(TInfo_, 2, "LaValor", {3600, 600, 735, 255});
    dorquin::Dorquin& AcMcpl =
        AddToPage<dorquin::Dorquin>(TInfo_, 2, "AcMcpl", {4380, 600, 3015, 315});
    forms::ListView& lstInfo =
        AddToPage<forms::ListView>(TInfo_, 2, "lstInfo", {240, 1080, 6375, 1815});
    forms::CommandButton& BInsertar =
        AddToPage<forms::CommandButton>(TInfo_, 2, "BInsertar", {6840, 1080, 1335, 375});
    forms::CommandButton& BBaja =
        AddToPage<forms::CommandButton>(TInfo_, 2, "BBaja", {6840, 1560, 1335, 375});

    // Tab 3: invoices.
    forms::Label& LaPresencia =
        AddToPage<forms::Label>(TInfo_, 3, "LaPresencia", {240, 600, 2775, 255});
    dorquin::Dorquin& acPresencia =
        AddToPage<dorquin::Dorquin>(TInfo_, 3, "acPresencia", {3120, 600, 735, 315});
    forms::Label& LaNumFac = AddToPage<forms::Label>(TInfo_, 3, "LaNumFac", {240, 1020, 2775, 255});
    dorquin::Dorquin& AcReferencia =
        AddToPage<dorquin::Dorquin>(TInfo_, 3, "AcReferencia", {3120, 1020, 3015, 315});
    forms::ListView& lstFact =
        AddToPage<forms::ListView>(TInfo_, 3, "lstFact", {240, 1440, 3855, 1455});
    forms::CommandButton& BInsFac =
        AddToPage<forms::CommandButton>(TInfo_, 3, "BInsFac", {6840, 1020, 1335, 375});
    forms::CommandButton& BBajaFac =
        AddToPage<forms::CommandButton>(TInfo_, 3, "BBajaFac", {6840, 1500, 1335, 375});

    // Tab 4: third parties.
    forms::Label& laTipo = AddToPage<forms::Label>(TInfo_, 4, "laTipo", {240, 480, 735, 255});
    dorquin::Dorquin& AcTipo =
        AddToPage<dorquin::Dorquin>(TInfo_, 4, "AcTipo", {240, 720, 855, 315});
    forms::Label& LaNro = AddToPage<forms::Label>(TInfo_, 4, "LaNro", {1200, 480, 1215, 255});
    dorquin::Dorquin& AcNumero =
        AddToPage<dorquin::Dorquin>(TInfo_, 4, "AcNumero", {1200, 720, 1575, 315});
    forms::Label& LaRazSoc = AddToPage<forms::Label>(TInfo_, 4, "LaRazSoc", {2880, 480, 2295, 255});
    dorquin::Dorquin& AcNombre =
        AddToPage<dorquin::Dorquin>(TInfo_, 4, "AcNombre", {2880, 720, 2655, 315});
    forms::Label& Label4 = AddToPage<forms::Label>(TInfo_, 4, "Label4", {5640, 480, 1215, 255});
    dorquin::Dorquin& AcDomicilio =
        AddToPage<dorquin::Dorquin>(TInfo_, 4, "AcDomicilio", {5640, 720, 3255, 315});
    forms::ListView& lstTrf =
        AddToPage<forms::ListView>(TInfo_, 4, "lstTrf", {240, 1140, 7335, 1815});
    forms::CommandButton& BInsTrc =
        AddToPage<forms::CommandButton>(TInfo_, 4, "BInsTrc", {7680, 1140, 1335, 375});
    forms::CommandButton& BBajaTrc =
        AddToPage<forms::CommandButton>(TInfo_, 4, "BBajaTrc", {7680, 1620, 1335, 375});

    // The button column.
    forms::CommandButton& BAlmacenar =
        Add<forms::CommandButton>("BAlmacenar", {9360, 3600, 1335, 495});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {9360, 4200, 1335, 495});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {9360, 4800, 1335, 495});

  private:
    void Form_Load();
    void Abre();
    void TInfo_Click(int anterior);
    void TInfo_GotFocus();
    void Cierra();
    // The declaration in course ends here: its lock is released and it is cleared.
    static void TerminaDeclaracion();
    void ConectaCampos();
    void ConectaEncabezado();
    void ConectaMontos();
    void ConectaInfCompl();
    void ConectaFacturas();
    void ConectaTerceros();
    void AcIsta_ValidateText(bool& cancel);
    void BInsertar_Click();
    void BBaja_Click();
    void BInsFac_Click();
    void BBajaFac_Click();
    void BInsTrc_Click();
    void BBajaTrc_Click();
    void MotivoValidateText(bool& cancel);
    bool MonedasIguales();
    void PorcentajeDeMontos();
    void PasoMoneda(dorquin::Dorquin& moneda, dorquin::Dorquin& monto, bool& cancel, bool seguro);
    void SwitchFactElect();
    void DecideFactElect();
    // The importer's text whose leaving decides the electronic-invoice switch in its Validate
    // (decided, or left to a validating button when it could not run): its LostFocus then
    // decides nothing.
    std::optional<std::string> switchDe_;
    bool VentaExteriorValida(bool soloPrimera);
    void NumeroValidateText(bool& cancel);
    void PasoNumero(bool& cancel);
    bool OkPasos();
    bool MotivoYPlazo();
    // Gives the control the focus when it can take it (a closed tab's field cannot).
    static void Enfoca(forms::Control& c);
    // The identifier the cover shows.
    std::string Iddt() const { return LaIddtextDesc.Caption(); }
};
