// The annulment of a free-zone declaration.
//
// "sd_infanu" request line 0: identifier, broker's CUIT, operation date "DDMMYYYY". Reply
// line 1: 0 the read reference, 1 importer or exporter code, 2 its name, 5 the state, 6 the
// number of items; line 2: 0 procedure, 1 deposit, 2 suspension term, 3 closing date of the
// sale, 4 and 5 FOB currency and amount, 6 and 7 freight, 8 and 9 insurance, 10 condition
// of sale, 11 payment facility; further lines are not read.
// "sd_actanu" request line 0: identifier, read reference, broker's CUIT, operation date,
// motive.
#include "operations/frmAnuDdt.h"

#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "operations/ZonaFranca.h"
#include "operations/ZonaFrancaForms.h"
#include "rt/error.h"
#include "rt/text.h"

namespace {

using dorquin::CK_List;
using dorquin::CK_TypeUse;

constexpr int16_t kCamposComerciales = 12;

}  // namespace

// Fixes what stays the same for the life of the form: box styles, field rules and event
// connections. Captions wait for the load event, and the motive becomes obligatory only after a
// successful read.
frmAnuDdt::frmAnuDdt() : forms::Form("frmAnuDdt") {
    ZonaFrancaForms::Dialogo(*this, 9600, 6195);
    for (forms::Label* l : {&LAestadodesc, &LAdestdesc, &LAimpdesc, &LAdecdesc, &LAprocdesc,
                            &LAitemdesc, &LAvendesc, &LAautdesc, &LAciedesc, &LApagdesc,
                            &LAdevfobdesc, &LAdevfledesc, &LAdevsegdesc, &LAdepdesc})
        ZonaFrancaForms::Caja(*l);
    for (forms::Label* l : {&LAmonfobdesc, &LAmonfledesc, &LAmonsegdesc})
        ZonaFrancaForms::Caja(*l, forms::Alignment::Right);
    ZonaFrancaForms::CampoIdentificador(adECdec);
    adECmotivo.SetTypeMask(dorquin::CK_TIPOS::TText);
    adECmotivo.SetUpperCase(true);
    adECmotivo.SetMaxLength(40);
    adECmotivo.SetTypeOfList(CK_List::TWithoutList);
    adECmotivo.SetButtonVisible(false);
    // Recomenzar and Salir must work while a field holds an incomplete value. With validation on,
    // leaving the field for one of them would run its check, which could keep the focus there.
    BAnuzfRecomenzar.SetCausesValidation(false);
    BAnuzfSalir.SetCausesValidation(false);
    BAnuzfSalir.SetCancel(true);

    OnLoad.Connect([this] { InitCarteles(); });
    OnActivate.Connect([this] { Form_Activate(); });
    adECdec.OnValidateText.Connect([this](bool& cancel) { adECdec_ValidateText(cancel); });
    adECdec.OnValidate.Connect([this](bool& cancel) { adECdec_Validate(cancel); });
    adECdec.OnClickButton.Connect([this] { adECdec_ClickButton(); });
    adECmotivo.OnValidate.Connect([this](bool& cancel) { adECmotivo.NewValidate(cancel); });
    BAnuzfAceptar.OnClick.Connect([this] { BAnuzfAceptar_Click(); });
    BAnuZFAnular.OnClick.Connect([this] { BAnuZFAnular_Click(); });
    BAnuzfRecomenzar.OnClick.Connect([this] { BAnuzfRecomenzar_Click(); });
    BAnuzfSalir.OnClick.Connect([this] { BAnuzfSalir_Click(); });
}

void frmAnuDdt::InitCarteles() {
    using ZonaFranca::Texto;
    SetCaption(Texto(861));
    LANumDec.SetCaption(Texto(113));
    BAnuzfAceptar.SetCaption(Texto(12));
    LAEstado.SetCaption(Texto(211));
    SFdespacho.SetCaption(Texto(707));
    Ladestinacion.SetCaption(Texto(114));
    LAimportador.SetCaption(Texto(321));
    LAdeclarante.SetCaption(Texto(837));
    LAprocedimiento.SetCaption(Texto(116));
    LAcantitem.SetCaption(Texto(840));
    LAcventa.SetCaption(Texto(143));
    LAautosusp.SetCaption(Texto(125));
    LAdias.SetCaption(Texto(838));
    LAcievta.SetCaption(Texto(841));
    LApag.SetCaption(Texto(142));
    LAmonfob.SetCaption(Texto(660));
    LAmonfle.SetCaption(Texto(421));
    LAmonseg.SetCaption(Texto(420));
    LAdepo.SetCaption(Texto(188));
    LAmotanu.SetCaption(Texto(839));
    BAnuzfRecomenzar.SetCaption(Texto(549));
    BAnuZFAnular.SetCaption(Texto(859));
    BAnuzfSalir.SetCaption(Texto(13));
    BAnuzfRecomenzar.SetEnabled(false);
    BAnuzfSalir.SetEnabled(true);
    // The reference lives in the ZonaFranca namespace and outlasts this form, so loading empties
    // it and a fresh screen does not start with the one from an earlier read.
    ZonaFranca::gRefDeclaracion.clear();
}

// Activation can come again after a read, when the identifier's frame is disabled. The guard then
// leaves the focus alone instead of sending it to a field that cannot take it.
void frmAnuDdt::Form_Activate() {
    if (!fraSFgeneral.Enabled()) return;
    adECdec.SetTypeUse(CK_TypeUse::TObligatory);
    adECdec.SetTypeOfList(CK_List::TButton);
    adECdec.SetFocus();
}

void frmAnuDdt::adECdec_ValidateText(bool& cancel) {
    cancel = ZonaFrancaForms::IdentificadorInvalido(adECdec.Text(), ZonaFranca::kModoActo);
}

// The control's own check decides cancel; Aceptar is enabled only when that check lets the value
// through.
void frmAnuDdt::adECdec_Validate(bool& cancel) {
    adECdec.NewValidate(cancel);
    if (!cancel) BAnuzfAceptar.SetEnabled(true);
}

void frmAnuDdt::adECdec_ClickButton() {
    try {
        // Closing the query without a choice yields "", which replaces whatever was typed in the
        // field.
        adECdec.SetText(ZonaFrancaForms::EligeDeclaracion(*this));
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmAnuDdt::BAnuzfAceptar_Click() {
    forms::Hourglass reloj;
    // Disabled for the length of the server call so that a second click cannot start another read.
    BAnuzfAceptar.SetEnabled(false);
    try {
        if (CallSdInfAnu(adECdec.Text())) {
            LAEstado.SetVisible(true);
            LAestadodesc.SetVisible(true);
            // The frame has to be enabled and visible before the motive inside it can take the
            // focus at the end of this block.
            SFdespacho.SetEnabled(true);
            SFdespacho.SetVisible(true);
            fraSFgeneral.SetEnabled(false);
            BAnuzfRecomenzar.SetEnabled(true);
            BAnuZFAnular.SetEnabled(true);
            adECmotivo.SetTypeUse(CK_TypeUse::TObligatory);
            adECmotivo.SetFocus();
        }
    } catch (const rt::Error& e) {
        // The pointer goes back to normal before the error box opens, since reloj is still in
        // scope here.
        reloj.Normal();
        Frontera::MuestraError(e);
    }
    // Reached after success, refusal and a caught error alike. After a success the button still
    // cannot be used, because its frame was disabled above.
    BAnuzfAceptar.SetEnabled(true);
}

// Sends the request, copies the needed fields, resolves the descriptions and only then fills the
// labels. An error raised in the first three steps reaches BAnuzfAceptar_Click with the labels and
// the stored reference unchanged.
bool frmAnuDdt::CallSdInfAnu(const std::string& identificador) {
    auto buf = ZonaFranca::Pedido({identificador, Globales::gCuit, ZonaFranca::FechaServidor()});
    if (!ZonaFranca::Envia("sd_infanu", *buf)) return false;
    if (buf->MaxLine() <= 1) {
        // The caller's hourglass is still showing, so the pointer is reset before the message box
        // appears.
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Catalogo::MsgError(9134);
        adECdec.SetFocus();
        return false;
    }
    // Both lines are read before anything is shown, so that a short reply shows nothing.
    std::vector<std::string> l1, l2;
    // Fields 3 and 4 are skipped, so positions in l1 differ from field numbers: l1[3] is field 5,
    // the state, and l1[4] is field 6, the number of items. In l2 position and field number agree.
    for (int16_t f : {0, 1, 2, 5, 6}) l1.push_back(buf->GetField(1, f));
    for (int16_t f = 0; f < kCamposComerciales; ++f) l2.push_back(buf->GetField(2, f));
    CDataBase& db = Globales::DataBase();
    const std::string deposito =
        ZonaFranca::DescDepositoAduana(l2[1], db.OperDate(), Globales::gAduanaActual);
    const std::string condicion = ZonaFranca::DescCondicionVenta(l2[10]);
    // Positions count from 1, so this takes characters 6 to 9: "ABCDEFGHIJKLMNOP" gives "FGHI".
    const std::string tipo = rt::Mid(identificador, 6, 4);
    const std::string descTipo = ZonaFranca::DescDestinacion(tipo, db.OperDate());

    // Kept for BAnuZFAnular_Click, which sends it back with the annulment so that the server
    // receives the reference of this very read.
    ZonaFranca::gRefDeclaracion = l1[0];
    LAimpdesc.SetCaption(l1[1]);
    LAimpodesc.SetCaption(l1[2]);
    // The broker's CUIT and name come from the session globals, not from the reply.
    LAdecdesc.SetCaption(Globales::gCuit);
    LAdeclarantedesc.SetCaption(Globales::gDescHabil);
    LAestadodesc.SetCaption(l1[3]);
    LAitemdesc.SetCaption(l1[4]);
    LAprocdesc.SetCaption(l2[0]);
    LAdepdesc.SetCaption(l2[1]);
    LAdepddesc.SetCaption(deposito);
    LAautdesc.SetCaption(rt::Trim(l2[2]));
    LAciedesc.SetCaption(l2[3]);
    LAdevfobdesc.SetCaption(l2[4]);
    LAmonfobdesc.SetCaption(l2[5]);
    LAdevfledesc.SetCaption(l2[6]);
    LAmonfledesc.SetCaption(l2[7]);
    LAdevsegdesc.SetCaption(l2[8]);
    LAmonsegdesc.SetCaption(l2[9]);
    LAvendesc.SetCaption(l2[10]);
    LAvenddesc.SetCaption(condicion);
    LApagdesc.SetCaption(l2[11]);
    LAdestdesc.SetCaption(tipo);
    LAdestinaciondesc.SetCaption(descTipo);
    return true;
}

void frmAnuDdt::BAnuZFAnular_Click() {
    BAnuZFAnular.SetEnabled(false);
    // Shared by the three ways an annulment can fail: validation, a refused call and an error. It
    // makes another attempt or a restart possible while the data read stays on screen.
    auto reabre = [this] {
        BAnuZFAnular.SetEnabled(true);
        BAnuzfRecomenzar.SetEnabled(true);
    };
    try {
        if (!UtilFnc::ValidaForm(*this)) return reabre();
        if (!CallSdActAnu(adECdec.Text(), ZonaFranca::gRefDeclaracion, adECmotivo.Text()))
            return reabre();
        // On success Anular is left disabled and the motive is locked with its frame, so the same
        // annulment cannot be sent twice from here. Recomenzar, enabled by the read, can take the
        // focus.
        SFdespacho.SetEnabled(false);
        Catalogo::MsgError(9138);
        BAnuzfRecomenzar.SetFocus();
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
        reabre();
    }
}

bool frmAnuDdt::CallSdActAnu(const std::string& identificador, const std::string& referencia,
                             const std::string& motivo) {
    auto buf = ZonaFranca::Pedido(
        {identificador, referencia, Globales::gCuit, ZonaFranca::FechaServidor(), motivo});
    if (!ZonaFranca::Envia("sd_actanu", *buf)) return false;
    // The new state is not taken from the reply: its text is looked up in the ETADDT table, entry
    // 8.
    LAestadodesc.SetCaption(Globales::DataBase().PtrLNat("ETADDT", 8));
    return true;
}

// Returns to the entry state. The stored reference is not touched, but Anular stays disabled until
// another read has replaced it.
void frmAnuDdt::BAnuzfRecomenzar_Click() {
    UtilFnc::LimpiaForm(*this);
    LAEstado.SetVisible(false);
    LAestadodesc.SetVisible(false);
    SFdespacho.SetVisible(false);
    SFdespacho.SetEnabled(false);
    BAnuZFAnular.SetEnabled(false);
    BMain::AplicaIndicador(adECdec, "O");
    BMain::AplicaIndicador(adECmotivo, "O");
    BAnuzfRecomenzar.SetEnabled(false);
    // The frame must be enabled again before its identifier field can receive the focus.
    fraSFgeneral.SetEnabled(true);
    adECdec.SetFocus();
}

void frmAnuDdt::BAnuzfSalir_Click() {
    Unload();
}
