// FPostItem: the form's shell: opening, the item load, the proposal of shipped quantities
// and FOB, the fields' usage, navigation, the tab check, the cover's FOB and cancel.
#include "postshipment/FPostItem.h"

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/Certificados.h"
#include "forms/host.h"
#include "postshipment/BPost.h"
#include "postshipment/FPostCar.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"

namespace {

using dorquin::CK_TIPOS;

FPostItem* gActualItem = nullptr;

void Cantidad(dorquin::Dorquin& c, int16_t enteros, int16_t decimales, int16_t largo) {
    c.SetButtonVisible(false);
    c.SetTypeMask(CK_TIPOS::TDecimal);
    c.SetNIntegers(enteros);
    c.SetNDecimals(decimales);
    c.SetMaxLength(largo);
    c.SetNegative(false);
    c.SetNFormat(true);
    c.SetAlignment(forms::Alignment::Right);
    c.SetUpperCase(true);
}

rt::Decimal ValorCampo(const dorquin::Dorquin& c) {
    return Catalogo::ValorDecimal(c.Text());
}

void PoneValor(dorquin::Dorquin& c, const rt::Variant& v) {
    c.SetValue(rt::Variant(UtilFnc::NzDec(v)));
}

}  // namespace

FPostItem::FPostItem() : forms::Form("FPostItem") {
    SetCaption("Post Embarque");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(10860, 7140);

    lblID.SetCaption("Declaración de Post Embarque");
    lblNart.SetCaption("Numero de Item");
    lblTipo.SetCaption("Tipo");
    lblCtc.SetCaption("Certificado.tip.y Clas.");
    lblPos.SetCaption("Posicion/VOR/DC");
    lblEta.SetCaption("Estado");
    StItem.SetTabCaption(0, "Item");
    StItem.SetTabCaption(1, "SubItem");
    StItem.SetTabCaption(2, "Cancelaciones");
    StItem.SetTabCaption(3, "Insumos Comprados en plaza");
    lblUso.SetCaption("Estado de la Mercaderia");
    lblOri.SetCaption("Origen Pais/Prov");
    lblPrc.SetCaption("Pais Destino");
    Frame4.SetCaption("FOB");
    lblFobTot.SetCaption("Total");
    lblFle.SetCaption("Flete");
    lblAss.SetCaption("Seguro");
    lblUnit.SetCaption("Unit.");
    Frame5.SetCaption("Ajustes");
    lblInc.SetCaption("Incluir");
    lblDed.SetCaption("Deducir");
    lblUnidad.SetCaption("Unidad");
    lblCantDcl.SetCaption("Cant. Declaradas");
    lblCantEmb.SetCaption("Cant. Embarcadas");
    lblDeclarada.SetCaption("Declarada");
    lblEstadistica.SetCaption("Estadistica");
    lblPrecioOf.SetCaption("Precio Oficial");
    Frame7.SetCaption("Insumos Importados");
    lblTmp.SetCaption("Temporarios");
    lblCon.SetCaption("A Consumo");
    lblKg.SetCaption("Total kilo neto ");
    for (forms::Label* l : {&LaMartfobDesc, &LaMartFleDesc, &LaMartAssDesc, &LaMartunitarDesc,
                            &LaQartuntdclDesc, &LaQartuntestDesc, &LaQartdeDesc})
        l->SetAlignment(forms::Alignment::Right);
    for (dorquin::Dorquin* c : {&AcMartajuinc, &AcMartjuded, &AcMartinstmp, &AcMartinscon,
                                &AcQartuntdcl, &AcQartuntest, &AcQartde})
        Cantidad(*c, 14, 2, 21);
    Cantidad(AcQartkgrnet, 14, 4, 23);
    AcQartuntdcl.SetReValidate(true);

    lblPunitCap.SetCaption("Precio Unitario");
    lblSCant.SetCaption("Cantidad");
    lblMsbtFob.SetCaption("Monto FOB");
    lblQsbtUntEst.SetCaption("Cant. Estadística");
    lblSCantEsp.SetCaption("Cant. Específica");
    lblCantTot.SetCaption("Cantidad Total");
    lblCantEspTot.SetCaption("Cant. Específica total");
    lblTotFobCap.SetCaption("Total FOB");
    BInsSbt.SetCaption("&Insertar");
    for (dorquin::Dorquin* c : {&AcSCant, &AcSCantEsp, &dqnQsbtUntEst}) Cantidad(*c, 14, 2, 21);
    LVSItem.SetView(forms::ListViewMode::Report);
    LVSItem.SetFullRowSelect(true);
    LVSItem.AddColumn("Precio Unitario", 1440, forms::Alignment::Left);
    LVSItem.AddColumn("Cantidad", 3000, forms::Alignment::Right);
    LVSItem.AddColumn("Monto FOB", 1440, forms::Alignment::Right);
    LVSItem.AddColumn("Cant Especifica", 1440, forms::Alignment::Right);
    LVSItem.AddColumn("qsbtuntest", 0, forms::Alignment::Left);

    cmdInsCanc.SetCaption("&Insertar");
    cmdDelCanc.SetCaption("&Dar de baja");
    lstCancel.SetView(forms::ListViewMode::Report);
    lstCancel.SetFullRowSelect(true);
    lstCancel.SetMultiSelect(true);
    for (const char* cabecera : {"Declaración", "Item", "Sub Item", "Posición/Ara", "Cantidad",
                                 "Cert.Proc.Productivo", "Nro. Orden", "Fact.Ponderación"})
        lstCancel.AddColumn(cabecera);
    lstCancel.Column(5).SetAlignment(forms::Alignment::Right);
    lstCancel.Column(7).SetAlignment(forms::Alignment::Right);
    for (int i = 8; i <= 20; ++i) lstCancel.AddColumn("", 0);
    lVInsPlz.SetView(forms::ListViewMode::Report);

    BItmAnt.SetCaption("Item &Anterior");
    BItemSig.SetCaption("Item &Siguiente");
    BOk.SetCaption("Ac&eptar");
    BCancelar.SetCaption("&Cancelar");
    BCancelar.SetCancel(true);
    BCancelar.SetCausesValidation(false);
    BItmAnt.SetEnabled(false);
    BItemSig.SetEnabled(false);

    OnLoad.Connect([this] { Form_Load(); });
    for (dorquin::Dorquin* c :
         {&AcMartajuinc, &AcMartjuded, &AcMartinstmp, &AcMartinscon, &AcQartuntdcl, &AcQartuntest,
          &AcQartde, &AcQartkgrnet, &AcSCant, &AcSCantEsp, &dqnQsbtUntEst})
        c->OnValidate.Connect([c](bool& cancel) { c->NewValidate(cancel); });
    // The amounts and the quantities without a rule of their own refresh the proposal.
    for (dorquin::Dorquin* c :
         {&AcMartajuinc, &AcMartjuded, &AcMartinstmp, &AcMartinscon, &AcQartde, &AcQartuntest})
        c->OnValidateText.Connect([this](bool& cancel) {
            Chequea(
                cancel,
                [this] {
                    CargaCantidades(gNart);
                    SetItemIndicadores();
                },
                false);
        });
    AcQartuntdcl.OnValidateText.Connect([this](bool& c) { AcQartuntdcl_ValidateText(c); });
    AcQartkgrnet.OnValidateText.Connect([this](bool& c) { AcQartkgrnet_ValidateText(c); });
    AcSCant.OnValidateText.Connect([this](bool& c) { AcSCant_ValidateText(c); });
    AcSCantEsp.OnValidateText.Connect([this](bool& c) { AcSCantEsp_ValidateText(c); });
    dqnQsbtUntEst.OnValidateText.Connect([this](bool& c) { dqnQsbtUntEst_ValidateText(c); });
    LVSItem.OnDblClick.Connect([this] { LVSItem_DblClick(); });
    lstCancel.OnDblClick.Connect([this] { lstCancel_DblClick(); });
    cmdDelCanc.OnClick.Connect([this] { cmdDelCanc_Click(); });
    ConectaCancelEntrada();
    ConectaInsumos();
    StItem.OnTabClick.Connect([this](int anterior) { StItem_Click(anterior); });
    BInsSbt.OnClick.Connect([this] { BInsSbt_Click(); });
    BItemSig.OnClick.Connect([this] { BItemSig_Click(); });
    BItmAnt.OnClick.Connect([this] { BItmAnt_Click(); });
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BCancelar.OnClick.Connect([this] { BCancelar_Click(); });
}

FPostItem::~FPostItem() {
    if (gActualItem == this) gActualItem = nullptr;
}

FPostItem* FPostItem::Actual() {
    return gActualItem;
}

void FPostItem::Abre(FPostCar& cover, const std::string& iddt, const std::string& iddtext,
                     const std::string& cddtcirvis, const std::string& dddtoficia) {
    FPostItem f;
    f.gIddt = iddt;
    f.gIddtext = iddtext;
    f.gCddtcirvis = cddtcirvis;
    f.gDddtoficia = dddtoficia;
    f.InitForm(cover);
    if (f.IsLoaded()) f.Unload();
}

void FPostItem::Form_Load() {
    gActualItem = this;
    acNSbtAPu.SetTypeMask(CK_TIPOS::TIntCero);
    acNSbtAPu.SetNIntegers(4);
    dqnExpte.SetMaxLength(14);
    dqnNroOr.SetTypeMask(CK_TIPOS::TInteger);
    dqnNroOr.SetNIntegers(2);
    dqnCertif.SetTypeMask(CK_TIPOS::TText);
    dqnCertif.SetMaxLength(10);
    const double anchos[] = {1514.835, 799.9371, 840.189,  1574.929,
                             1399.748, 1500.095, 959.8111, 1170.142};
    for (int i = 8; i >= 1; --i) lstCancel.Column(i).SetWidth(anchos[i - 1]);
    MuestraSolapa();
    forms::MsgBox("Recuerde ajustar las cancelaciones en caso de corresponder",
                  forms::mb::Information | forms::mb::OKOnly, "Sistema Novra");
}

void FPostItem::InitForm(FPostCar& cover) {
    cover_ = &cover;
    {
        forms::Hourglass reloj;
        Load();
        UtilFnc::LimpiaForm(*this);
        CargaItem("");
    }
    Show(forms::ShowMode::Modal, &cover);
}

bool FPostItem::Exacto() {
    if (gCddtcirvis == "R") return true;
    const auto corte = BPost::FechaCorte();
    const auto oficia = rt::Date::TryParse(gDddtoficia);
    return corte && oficia && !(*oficia < *corte);
}

bool FPostItem::PosicionaSnapshot() {
    ado::RecordsetPtr& rs = cover_->gRsArt;
    if (!rs) return false;
    rs->MoveFirst();
    for (; !rs->Eof(); rs->MoveNext())
        if (UtilFnc::NzStr(rs->Value("NARTEXT")) == LaNartextDesc.Caption()) return true;
    return false;
}

bool FPostItem::CargaItem(const std::string& nartext) {
    CDataBase& db = Globales::DataBase();
    StItem.SetTab(0);
    ado::RecordsetPtr art;
    const bool hay =
        nartext.empty()
            ? db.GetRs("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT", {rt::Variant(gIddt)},
                       art)
            : db.GetRs("SELECT * FROM ART WHERE IDDT = ? AND NARTEXT > ? ORDER BY NARTEXT",
                       {rt::Variant(gIddt), rt::Variant(nartext)}, art);
    if (!hay) {
        art->Close();
        return false;
    }
    cover_->gRsArt->MoveFirst();
    const std::string nart = UtilFnc::NzStr(art->Value("NART"));
    CCtc ctc;
    BCompartido::GetICtc(gIddt, nart, ctc);
    if (!ctc.ICTC().empty()) {
        ado::RecordsetPtr ddt;
        std::string cuit;
        if (db.GetRs("SELECT NDDTIMMIOE FROM DDT WHERE IDDTEXT = ?", {rt::Variant(gIddtext)}, ddt))
            cuit = UtilFnc::NzStr(ddt->Value("NDDTIMMIOE"));
        ddt->Close();
        std::string error;
        if (!later::CtcFnc::CallSdValCtc(ctc.ICTC(), cuit, UtilFnc::NzStr(art->Value("IESPNCE")),
                                         UtilFnc::NzStr(art->Value("CARTUNTDCL")), ctc, error)) {
            art->Close();
            return false;
        }
    }
    gNart = nart;
    laIctc.SetCaption(ctc.ICTC());
    gCtc = ctc;
    LaIddtextDesc.SetCaption(gIddtext);
    LaCartetaDesc.SetCaption(db.NatLNat("STADDT", UtilFnc::NzStr(art->Value("CARTETA"))));
    LaNartextDesc.SetCaption(UtilFnc::NzStr(art->Value("NARTEXT")));
    if (!nartext.empty()) PosicionaSnapshot();
    ado::Recordset& s = *cover_->gRsArt;
    LaCarttypDesc.SetCaption(UtilFnc::NzStr(art->Value("CARTTYP")));
    LaIespnceDesc.SetCaption(UtilFnc::NzStr(art->Value("IESPNCE")));
    LaCartusoDesc.SetCaption(UtilFnc::NzStr(art->Value("CARTUSO")));
    LaCartpayoriDesc.SetCaption(UtilFnc::NzStr(art->Value("CARTPAYORI")));
    LaCartPayprcDesc.SetCaption(UtilFnc::NzStr(art->Value("CARTPAYPRC")));
    LaCartuntdclDesc.SetCaption(UtilFnc::NzStr(art->Value("CARTUNTDCL")));
    LaCartuntestDesc.SetCaption(UtilFnc::NzStr(art->Value("CARTUNTEST")));
    LaCartundeDesc.SetCaption(UtilFnc::NzStr(art->Value("CARTUNDE")));
    LaQartuntdclDesc.SetCaption(rt::Format(UtilFnc::NzDec(s.Value("QARTUNTDCL")), "#,##0.000"));
    LaQartuntestDesc.SetCaption(rt::Format(UtilFnc::NzDec(s.Value("QARTUNTEST")), "#,##0.000"));
    LaQartdeDesc.SetCaption(rt::Format(UtilFnc::NzDec(s.Value("QARTDE")), "#,##0.000"));
    LaMartfobDesc.SetCaption(rt::Format(UtilFnc::NzDec(art->Value("MARTFOB")), "#,##0.00"));
    LaMartFleDesc.SetCaption(rt::Format(UtilFnc::NzDec(art->Value("MARTFLE")), "#,##0.00"));
    LaMartAssDesc.SetCaption(rt::Format(UtilFnc::NzDec(art->Value("MARTASS")), "#,##0.00"));
    LaMartunitarDesc.SetCaption(
        rt::Format(UtilFnc::NzDec(art->Value("MARTUNITAR")), "#,##0.00000"));
    PoneValor(AcMartajuinc, art->Value("MARTAJUINC"));
    PoneValor(AcMartjuded, art->Value("MARTAJUDED"));
    PoneValor(AcMartinstmp, art->Value("MARTINSTMP"));
    PoneValor(AcMartinscon, art->Value("MARTINSCON"));
    PoneValor(AcQartuntdcl, art->Value("QARTUNTDCL"));
    PoneValor(AcQartuntest, art->Value("QARTUNTEST"));
    PoneValor(AcQartde, art->Value("QARTDE"));
    PoneValor(AcQartkgrnet, art->Value("QARTKGRNET"));
    art->Close();
    gHaySbt = UtilFnc::NzStr(s.Value("CARTSBITEM")) == Globales::gCodSi;
    CargaCantidades(gNart);
    MuestraSubItems(gNart);
    CargaCancel(gNart);
    MuestraInsumos(gNart);
    SetItemIndicadores();
    return true;
}

void FPostItem::CargaCantidades(const std::string& nart) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr art;
    if (!db.GetRs("SELECT * FROM ART WHERE IDDT = ? AND NART = ?",
                  {rt::Variant(gIddt), rt::Variant(nart)}, art)) {
        art->Close();
        return;
    }
    if (Exacto()) {
        ado::RecordsetPtr arl;
        if (db.GetRs("SELECT NARLREAL FROM ARL WHERE IRVI = ? AND NART = ? ORDER BY rowid",
                     {rt::Variant(gIddt), rt::Variant(nart)}, arl))
            PoneValor(AcQartuntdcl, arl->Value("NARLREAL"));
        arl->Close();
    }
    if (ValorCampo(AcQartuntdcl).IsZero())
        for (dorquin::Dorquin* c :
             {&AcQartuntest, &AcQartde, &AcQartkgrnet, &AcMartinstmp, &AcMartinscon})
            c->SetValue(rt::Variant(rt::Decimal(0)));
    const std::string dcl = LaCartuntdclDesc.Caption();
    const std::string est = LaCartuntestDesc.Caption();
    const std::string esp = LaCartundeDesc.Caption();
    if (est == dcl) AcQartuntest.SetValue(AcQartuntdcl.Value());
    if (est.empty()) AcQartuntest.SetText("");
    if (esp == dcl) AcQartde.SetValue(AcQartuntdcl.Value());
    if (esp == est) AcQartde.SetValue(AcQartuntest.Value());
    if (esp.empty()) AcQartde.SetText("");
    if (dcl == "01") AcQartkgrnet.SetValue(AcQartuntdcl.Value());
    if (est == "01") AcQartkgrnet.SetValue(AcQartuntest.Value());
    if (esp == "01") AcQartkgrnet.SetValue(AcQartde.Value());
    rt::Decimal fob;
    if (UtilFnc::NzStr(art->Value("CARTSBITEM")) != Globales::gCodSi) {
        // The declared unit price comes from the cover's snapshot: the item's ART row
        // already holds the shipped FOB once the item has been left.
        rt::Decimal declarada, fobDeclarado;
        if (PosicionaSnapshot()) {
            declarada = UtilFnc::NzDec(cover_->gRsArt->Value("QARTUNTDCL"));
            fobDeclarado = UtilFnc::NzDec(cover_->gRsArt->Value("MARTFOB"));
        }
        // A declared quantity of 0 gives a unit price of 0 (and so a shipped FOB of 0).
        const rt::Decimal precio =
            declarada.IsZero() ? rt::Decimal(0)
                               : UtilFnc::Redondea(rt::Variant(fobDeclarado / declarada), 5);
        fob = ValorCampo(AcQartuntdcl) * precio;
    } else {
        ado::RecordsetPtr sbt;
        // The sub-items' FOB; the item's own row "0000" is no sub-item.
        if (db.GetRs("SELECT SUM(MSBTFOB) AS T FROM SBT WHERE IDDT = ? AND NART = ? AND "
                     "ISBT <> '0000'",
                     {rt::Variant(gIddt), rt::Variant(nart)}, sbt))
            fob = UtilFnc::NzDec(sbt->Value("T"));
        sbt->Close();
    }
    art->Close();
    LaMartfobDesc.SetCaption(rt::Format(fob, "#,##0.00"));
}

void FPostItem::SetItemIndicadores() {
    PosicionaSnapshot();
    ado::Recordset& s = *cover_->gRsArt;
    const bool enFila = !s.Eof();
    auto snap = [&](const char* col) { return enFila ? s.Value(col) : rt::Variant(); };
    for (auto [campo, col] : {std::pair{&AcMartajuinc, "MARTAJUINC"},
                              {&AcMartjuded, "MARTAJUDED"},
                              {&AcMartinstmp, "MARTINSTMP"},
                              {&AcMartinscon, "MARTINSCON"}})
        BMain::AplicaIndicador(*campo, UtilFnc::NzDec(snap(col)).IsZero() ? "V" : "F");
    const bool conSbt = UtilFnc::NzStr(snap("CARTSBITEM")) == Globales::gCodSi;
    BMain::AplicaIndicador(AcQartuntdcl, !conSbt && !Exacto() ? "O" : "V");
    const bool cero = ValorCampo(AcQartuntdcl).IsZero();
    const std::string dcl = LaCartuntdclDesc.Caption();
    const std::string est = LaCartuntestDesc.Caption();
    const std::string esp = LaCartundeDesc.Caption();
    BMain::AplicaIndicador(AcQartuntest, cero || conSbt || est == dcl || est.empty() ? "V" : "O");
    BMain::AplicaIndicador(AcQartde,
                           cero || conSbt || esp == dcl || esp == est || esp.empty() ? "V" : "O");
    BMain::AplicaIndicador(AcQartkgrnet,
                           cero || dcl == "01" || est == "01" || esp == "01" ? "V" : "O");
    StItem.SetTabEnabled(1, gHaySbt);
    BItmAnt.SetEnabled(enFila && std::atoi(UtilFnc::NzStr(snap("NARTEXT")).c_str()) > 1);
    BItemSig.SetEnabled(true);
    BOk.SetEnabled(true);
    if (enFila) s.MoveNext();
    if (s.Eof()) BItemSig.SetEnabled(false);
    // Nothing shipped: nothing else to enter; an item with sub-items takes them from there.
    if (cero)
        for (dorquin::Dorquin* c : {&AcQartuntest, &AcQartde, &AcQartkgrnet})
            BMain::AplicaIndicador(*c, "V");
    if (conSbt) {
        BMain::AplicaIndicador(AcQartuntdcl, "V");
        BMain::AplicaIndicador(AcQartuntest, "V");
        BMain::AplicaIndicador(AcQartde, "V");
    }
    LimpiaLineaCancel();
}

void FPostItem::MuestraSubItems(const std::string& nart) {
    gIsbt.clear();
    CargaSubItems(nart);
    HabilitaSubItem();
}

void FPostItem::MuestraInsumos(const std::string& nart) {
    CargaInsumosPlaza(nart);
    HabilitaInsumosPlaza();
}

void FPostItem::LimpiaLineaCancel() {
    for (dorquin::Dorquin* c :
         {&acIddtApu, &acNartApu, &acNSbtAPu, &acQartuntApu, &dqnExpte, &dqnNroOr, &dqnCertif})
        BMain::AplicaIndicador(*c, "F");
    gLineaApu = LineaApu{};
}

bool FPostItem::ValidaSolapa(int solapa) {
    switch (solapa) {
        case 0:
            return UtilFnc::ValidaControles({&AcMartajuinc, &AcMartjuded, &AcQartuntdcl,
                                             &AcQartuntest, &AcQartde, &AcQartkgrnet, &AcMartinstmp,
                                             &AcMartinscon});
        case 1:
            return UtilFnc::ValidaControles({&AcSCant, &dqnQsbtUntEst, &AcSCantEsp});
        case 2:
            return UtilFnc::ValidaControles({&acIddtApu, &acNartApu, &acNSbtAPu, &acQartuntApu,
                                             &dqnExpte, &dqnNroOr, &dqnCertif});
        default:
            return false;
    }
}

void FPostItem::StItem_Click(int anterior) {
    MuestraSolapa();
    if (anterior != StItem.Tab()) ValidaSolapa(anterior);
}

void FPostItem::MuestraSolapa() {
    const int actual = StItem.Tab();
    const std::vector<forms::Control*> solapas[] = {
        {&Frame3, &Frame4, &Frame5, &Frame6, &Frame7, &lblKg, &AcQartkgrnet},
        {&lblPunitCap, &lblPunit, &lblSCant, &AcSCant, &lblMsbtFob, &LaMsbtFob, &lblQsbtUntEst,
         &dqnQsbtUntEst, &lblSCantEsp, &AcSCantEsp, &BInsSbt, &LVSItem, &lblCantTot, &LaCantTotDesc,
         &lblCantEspTot, &LaCantEspTotDesc, &lblTotFobCap, &lblTOTFOB},
        {&LaIddtApu,    &LaNartApu,     &LaNSbtApu,  &LaQartuntApu, &LaExpte,      &LaNroOr,
         &LaCertif,     &acIddtApu,     &acNartApu,  &acNSbtAPu,    &acQartuntApu, &dqnExpte,
         &dqnNroOr,     &dqnCertif,     &cmdInsCanc, &cmdDelCanc,   &LaDDDTVenSus, &lblDDDTVenSus,
         &LaQARTUNTDSP, &lblQARTUNTDSP, &lstCancel},
        {&LaIafidoc, &LaCaficVen, &LaNcm, &LaQaficanc, &AcIafidoc, &AcCaficVen, &ACNcm, &AcQaficanc,
         &BInsPlz, &BDelPlz, &lVInsPlz}};
    for (int i = 0; i < 4; ++i)
        for (forms::Control* c : solapas[i]) c->SetVisible(i == actual);
}

void FPostItem::ActualizaFobCaratula(const rt::Decimal& nuevoFob) {
    const rt::Decimal viejo = Catalogo::ValorDecimal(cover_->LaMddtfobDesc.Caption());
    const rt::Decimal ratio = viejo.IsZero() ? rt::Decimal(0) : (nuevoFob - viejo) / viejo;
    if (ratio.IsZero()) return;
    cover_->LaMddtfobDesc.SetCaption(rt::Format(nuevoFob, "#,##0.00"));
    for (dorquin::Dorquin* c : {&cover_->dqnMddtFle, &cover_->dqnMddtAss}) {
        const rt::Decimal v = ValorCampo(*c);
        if (!v.IsZero() && c->Tag() == "-10")
            c->SetValue(rt::Variant((rt::Decimal(1) + ratio) * v));
    }
}

void FPostItem::Navega(bool siguiente) {
    try {
        forms::Hourglass reloj;
        bool ok = false;
        if (!SaleItem(ok)) return;
        GrabaEstadoItem(ok);
        const std::string actual = LaNartextDesc.Caption();
        if (siguiente) {
            CargaItem(actual);
        } else {
            // The item numbered just below the current one: the last one whose number is
            // smaller, whatever the gaps between numbers.
            ado::RecordsetPtr rs;
            std::string desde;
            if (Globales::DataBase().GetRs(
                    "SELECT NARTEXT FROM ART WHERE IDDT = ? AND NARTEXT < ? ORDER BY NARTEXT DESC",
                    {rt::Variant(gIddt), rt::Variant(actual)}, rs)) {
                rs->MoveNext();
                if (!rs->Eof()) desde = UtilFnc::NzStr(rs->Value("NARTEXT"));
            }
            rs->Close();
            CargaItem(desde);
        }
    } catch (const rt::Error& e) {
        ErrorEvento(e);
    }
}

void FPostItem::BItemSig_Click() {
    Navega(true);
}

void FPostItem::BItmAnt_Click() {
    Navega(false);
}

void FPostItem::BCancelar_Click() {
    Hide();
}

void FPostItem::ErrorEvento(const rt::Error& e) {
    Frontera::MuestraError(e);
}

void FPostItem::Chequea(bool& cancel, const std::function<void()>& chequeo, bool refusa) {
    try {
        chequeo();
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;
        if (refusa) cancel = true;
        ErrorEvento(e);
    }
}

void FPostItem::Rechazo(const std::string& numero) {
    Catalogo::MsgError(static_cast<int32_t>(rt::Variant(numero).ToLong()));
}
