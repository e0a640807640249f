#include "postshipment/FPostCar.h"

#include "arancel/arancel.h"
#include "com/com.h"
#include "core/BCompartido.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/UtilFnc.h"
#include "core/later/FPostItem.h"
#include "core/later/frmDecOfic.h"
#include "forms/host.h"
#include "melquin/melquin.h"
#include "murvo/murvo.h"
#include "rt/error.h"
#include "rt/format.h"
#include "server/CMsgDesp.h"
#include "server/TekalSrv.h"
#include "tariff/CMarcarDesp.h"

namespace {

using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

FPostCar* gActual = nullptr;  // the open form

// The amount an entry control holds; 0 when it is empty.
rt::Decimal Monto(const dorquin::Dorquin& campo) {
    return Catalogo::ValorDecimal(campo.Text());
}

void Monetario(dorquin::Dorquin& campo) {
    campo.SetButtonVisible(false);
    campo.SetTypeMask(CK_TIPOS::TDecimal);
    campo.SetNIntegers(14);
    campo.SetNDecimals(2);
}

}  // namespace

FPostCar::FPostCar() : forms::Form("FPostCar") {
    SetCaption("Post Embarque");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetMoveable(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(10320, 5760);

    lblID.SetCaption("Declaración de Post Embarque");
    AcIddtext.SetUpperCase(true);
    AcIddtext.SetTypeOfList(dorquin::CK_List::TButton);
    AcIddtext.SetButtonVisible(true);
    lblAgr.SetCaption("Despachante");
    lblExp.SetCaption("Exportador");
    fraFechas.SetCaption("Fechas");
    lblOficia.SetCaption("Oficialización");
    lblVenEmb.SetCaption("Vto. de Embarque");
    lblEmbarq.SetCaption("Embarque");
    fraTotales.SetCaption("Totales");
    lblPag.SetCaption("Pagado");
    lblGar.SetCaption("Garantizado");
    lblReint.SetCaption("Reintegros");
    lblFob.SetCaption("Fob Total");
    lblFle.SetCaption("Monto Flete");
    lblAss.SetCaption("Monto Seguro");
    lblBulDec.SetCaption("Cant. de bultos declarados");
    lblBulCump.SetCaption("Cant. de bultos cumplidos");
    lblCtrlUnid.SetCaption("Embarque Unidades");
    for (forms::Label* l :
         {&LaPagDesc, &LaGarDesc, &LaReintDesc, &LaMddtfobDesc, &LaBulDecDesc, &LaBulCumpDesc})
        l->SetAlignment(forms::Alignment::Right);
    BItem.SetCaption("&Items");
    BPresItem.SetCaption("&Presup.Items");
    BPacRom.SetCaption("Certificacion PAC/ROM");
    BPresGral.SetCaption("Presup.&General");
    BOfic.SetCaption("&Oficializar");
    BCancel.SetCaption("&Cancelar");
    BCancel.SetCancel(true);
    BCancel.SetCausesValidation(false);

    OnLoad.Connect([this] { Form_Load(); });
    OnUnload.Connect([this](int&) { Form_Unload(); });
    AcIddtext.OnValidate.Connect([this](bool& cancel) { AcIddtext.NewValidate(cancel); });
    AcIddtext.OnValidateText.Connect([this](bool& cancel) { AcIddtext_ValidateText(cancel); });
    AcIddtext.OnClickButton.Connect([this] { AcIddtext_ClickButton(); });
    dqnMddtFle.OnValidate.Connect([this](bool& cancel) { dqnMddtFle.NewValidate(cancel); });
    dqnMddtFle.OnValidateText.Connect([this](bool& cancel) { dqnMddtFle_ValidateText(cancel); });
    dqnMddtAss.OnValidate.Connect([this](bool& cancel) { dqnMddtAss.NewValidate(cancel); });
    dqnMddtAss.OnValidateText.Connect([this](bool& cancel) { dqnMddtAss_ValidateText(cancel); });
    BItem.OnClick.Connect([this] { BItem_Click(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
    BPresItem.OnClick.Connect([this] { BPresItem_Click(); });
    BPresGral.OnClick.Connect([this] { BPresGral_Click(); });
    BPacRom.OnClick.Connect([this] { BPacRom_Click(); });
    BOfic.OnClick.Connect([this] { BOfic_Click(); });
}

FPostCar::~FPostCar() {
    if (gActual == this) gActual = nullptr;
}

FPostCar* FPostCar::Actual() {
    return gActual;
}

void FPostCar::Abre(forms::Form& owner) {
    FPostCar f;
    f.InitForm(&owner);
    if (f.IsLoaded()) f.Unload();
}

void FPostCar::Form_Load() {
    gActual = this;
    gMarcarDesp = std::make_unique<CMarcarDesp>();
    gMsgDesp = std::make_unique<CMsgDesp>();
    gConceptos.reset();
    gBeneficios.reset();
    gDocumentos.reset();
    arancel::RegisterClasses();
    AraPost = com::Create<arancel::IVedidoz>(arancel::kProgId);
    AraPost->ValidaDatoComp.Connect([this](bool& ok, const std::string& tipo, std::string& dato) {
        AraPost_ValidaDatoComp(ok, tipo, dato);
    });
    VPost = murvo::CreateValidaPost();
    VPost->WhenMsgOccurs.Connect([this](std::string& texto) { VPost_WhenMsgOccurs(texto); });
}

void FPostCar::Form_Unload() {
    for (ado::RecordsetPtr* rs : {&gRsArt, &gRsSbt, &gRsApt, &grsDCN, &grsDCNORI, &grsAFI})
        rs->reset();
    gMarcarDesp.reset();
    gMsgDesp.reset();
    gConceptos.reset();
    gBeneficios.reset();
    gDocumentos.reset();
    AraPost.reset();
    VPost.reset();
    // The declaration is no longer open here: its fence goes with it.
    MarcaPropia::Descerca(Globales::gIddt);
    Globales::gIddt.clear();
    if (gActual == this) gActual = nullptr;
}

void FPostCar::InitForm(forms::Form* owner) {
    Load();
    UtilFnc::LimpiaForm(*this);
    AcIddtext.SetTypeMask(CK_TIPOS::TText);
    AcIddtext.SetFixedLength(16);
    AcIddtext.SetMaxLength(16);
    BMain::AplicaIndicador(AcIddtext, "O");
    Monetario(dqnMddtFle);
    Monetario(dqnMddtAss);
    BMain::AplicaIndicador(dqnMddtFle, "V");
    BMain::AplicaIndicador(dqnMddtAss, "V");
    BItem.SetEnabled(true);
    for (forms::CommandButton* b : {&BPresItem, &BPacRom, &BPresGral, &BOfic}) b->SetEnabled(false);
    Show(forms::ShowMode::Modal, owner);
}

void FPostCar::MuestraEstado(const std::string& texto) {
    LaMensajeDesc.SetCaption(texto);
}

// ---- Freight and insurance ----

void FPostCar::ValidaMonto(dorquin::Dorquin& campo, const char* columna, bool& cancel) {
    cancel = true;
    if (Monto(campo) <= rt::Decimal(0)) {
        Catalogo::MsgError(520, std::string(" (DDT.") + columna + ")");
        return;
    }
    cancel = false;
    gMontosModif = true;
    for (forms::CommandButton* b : {&BPresItem, &BPacRom, &BPresGral, &BOfic}) b->SetEnabled(false);
}

void FPostCar::dqnMddtFle_ValidateText(bool& cancel) {
    ValidaMonto(dqnMddtFle, "MDDTFLE", cancel);
}

void FPostCar::dqnMddtAss_ValidateText(bool& cancel) {
    ValidaMonto(dqnMddtAss, "MDDTASS", cancel);
}

// ---- Hosted controls ----

void FPostCar::VPost_WhenMsgOccurs(const std::string& texto) {
    // Only the label: the engine is in the middle of its work, so no event runs here.
    LaMensajeDesc.SetCaption(texto);
}

void FPostCar::AraPost_ValidaDatoComp(bool& ok, const std::string& tipo, std::string& dato) {
    std::string mensaje;
    TekalSrv::ValidaDatoComplementario(ok, tipo, dato, mensaje);
}

// ---- Id list button ----

void FPostCar::AcIddtext_ClickButton() {
    try {
        later::frmDecOfic::InitForm(*this);
        AcIddtext.SetText(later::frmDecOfic::gDeclaracion());
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// ---- Cancel ----

void FPostCar::BCancel_Click() {
    if (reemplazada_) {
        // The delete refuses, naming the holder, a copy another installation holds.
        BCompartido::BorraODebe(idReemplazado_);
    }
    Unload();
}
