// The presentation of a free-zone declaration.
//
// "sd_infpre" request line 0: identifier, broker's CUIT, operation date "DDMMYYYY". Reply
// line 1: 0 the read reference, 1 importer or exporter code, 2 its name, 5 the state, 6
// "VENCIDO" for an expired declaration; lines 2..: "ART" (item) or "DVD" (document) in
// field 0 and fields 1 to 7.
// "sd_actpre" request line 0: identifier, read reference, broker's CUIT, operation date;
// lines 1..n: the documents (hidden field 2, document, reference, declared and real
// presentation); line n + 1: "FIN".
#include "operations/frmPreDdt.h"

#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/frmDecOfic.h"
#include "forms/host.h"
#include "operations/ZonaFranca.h"
#include "operations/ZonaFrancaForms.h"
#include "rt/error.h"
#include "rt/text.h"

namespace {

using dorquin::CK_List;
using dorquin::CK_TypeUse;

// Reads one free-zone declaration from the server, shows it, and sends its documents back to
// present it. Aceptar runs CallSdInfPre, which parses the whole reply, keeps the read reference in
// ZonaFranca::gRefDeclaracion and fills the labels and both lists. Presentar passes that reference
// to CallSdActPre, which rebuilds the document lines from the rows of LVDoc, so what the list
// holds is what the server gets. The handlers move the form between its states by enabling and
// hiding frames and buttons, and Recomenzar takes it back to the empty identifier.
constexpr int16_t kCamposLinea = 8;

}  // namespace

frmPreDdt::frmPreDdt() : forms::Form("frmPreDdt") {
    ZonaFrancaForms::Dialogo(*this, 9600, 6975);
    for (forms::Label* l : {&LAestadodesc, &LAdestdesc, &LAimpdesc, &LAdecdesc})
        ZonaFrancaForms::Caja(*l);
    ZonaFrancaForms::CampoIdentificador(adECdec);
    adECdec.SetFixedLength(16);
    adECdec.SetMaxLength(16);
    // Without this, a click on either button would first validate adECdec, and a half-typed
    // identifier would hold the broker in the field.
    BPrezfRecomenzar.SetCausesValidation(false);
    BPrezfSalir.SetCausesValidation(false);
    BPrezfSalir.SetCancel(true);
    for (forms::ListView* lv : {&LVItem, &LVDoc}) ZonaFrancaForms::Lista(*lv);

    OnLoad.Connect([this] { InitCarteles(); });
    OnActivate.Connect([this] { Form_Activate(); });
    adECdec.OnValidateText.Connect([this](bool& cancel) { adECdec_ValidateText(cancel); });
    adECdec.OnValidate.Connect([this](bool& cancel) { adECdec_Validate(cancel); });
    adECdec.OnClickButton.Connect([this] { adECdec_ClickButton(); });
    BPrezfAceptar.OnClick.Connect([this] { BPrezfAceptar_Click(); });
    BPrezfPresentar.OnClick.Connect([this] { BPrezfPresentar_Click(); });
    BPrezfRecomenzar.OnClick.Connect([this] { BPrezfRecomenzar_Click(); });
    BPrezfSalir.OnClick.Connect([this] { BPrezfSalir_Click(); });
}

void frmPreDdt::InitCarteles() {
    using ZonaFranca::Texto;
    SetCaption(Texto(860));
    LANumDec.SetCaption(Texto(113));
    BPrezfAceptar.SetCaption(Texto(12));
    LAEstado.SetCaption(Texto(211));
    SFdespacho.SetCaption(Texto(707));
    Ladestinacion.SetCaption(Texto(114));
    LAimportador.SetCaption(Texto(321));
    LAdeclarante.SetCaption(Texto(837));
    STpaginas.SetTabCaption(0, "Items");
    STpaginas.SetTabCaption(1, " Documentos ");
    BPrezfRecomenzar.SetCaption(Texto(549));
    BPrezfPresentar.SetCaption(Texto(858));
    BPrezfSalir.SetCaption(Texto(13));
    // Cleared first because each load runs this method again, and the columns would otherwise pile
    // up.
    LVItem.ClearColumns();
    // The columns follow the order of the values CallSdInfPre pushes for an "ART" line; the two
    // must change together.
    LVItem.AddColumn("Ítem", 700);
    LVItem.AddColumn("Posición NCE", 1800, forms::Alignment::Center);
    LVItem.AddColumn("Pos. Naladisa", 1500, forms::Alignment::Center);
    LVItem.AddColumn("Lista", 1000, forms::Alignment::Center);
    LVItem.AddColumn("Unid. Declarada", 1500, forms::Alignment::Center);
    LVItem.AddColumn("Cantidad Declarada", 1900, forms::Alignment::Right);
    LVDoc.ClearColumns();
    LVDoc.AddColumn("Ítem", 700);
    LVDoc.AddColumn("Documento", 2400);
    LVDoc.AddColumn("Referencia", 2700);
    LVDoc.AddColumn("Pres. Decl", 1400, forms::Alignment::Center);
    LVDoc.AddColumn("Pres. Real", 1400, forms::Alignment::Center);
    // Zero width hides this sixth column. It carries field 2 of the "DVD" line, which the broker
    // does not see but CargaDocumentos sends back.
    LVDoc.AddColumn("", 0);
    BPrezfRecomenzar.SetEnabled(false);
}

void frmPreDdt::Form_Activate() {
    // The form can be activated again after a read. The frame is disabled by then, and going on
    // would turn Recomenzar off and move the focus to a closed field.
    if (!SFgeneral.Enabled()) return;
    BPrezfRecomenzar.SetEnabled(false);
    adECdec.SetTypeUse(CK_TypeUse::TObligatory);
    adECdec.SetFocus();
}

void frmPreDdt::adECdec_ValidateText(bool& cancel) {
    cancel = ZonaFrancaForms::IdentificadorInvalido(adECdec.Text(), ZonaFranca::kModoActo);
}

void frmPreDdt::adECdec_Validate(bool& cancel) {
    adECdec.NewValidate(cancel);
    if (!cancel) BPrezfAceptar.SetEnabled(true);
}

void frmPreDdt::adECdec_ClickButton() {
    try {
        // Emptied before the picker opens, so that an error in it leaves no earlier identifier in
        // the field.
        adECdec.SetText("");
        adECdec.SetText(ZonaFrancaForms::EligeDeclaracion(*this));
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmPreDdt::BPrezfAceptar_Click() {
    forms::Hourglass reloj;
    // Off while the call runs, so a second click cannot send another read. Both failure paths turn
    // it on again; after a success it stays off until Recomenzar.
    BPrezfAceptar.SetEnabled(false);
    try {
        if (!CallSdInfPre(adECdec.Text())) {
            BPrezfAceptar.SetEnabled(true);
            return;
        }
        STpaginas.SetTab(0);
        LAEstado.SetVisible(true);
        LAestadodesc.SetVisible(true);
        SFdespacho.SetEnabled(true);
        SFdespacho.SetVisible(true);
        SFpaginas.SetVisible(true);
        SFpaginas.SetEnabled(true);
        // Freezes the identifier: Presentar reads it from the field again, and it must still be
        // the one that was read.
        SFgeneral.SetEnabled(false);
        BPrezfPresentar.SetEnabled(true);
        BPrezfRecomenzar.SetEnabled(true);
    } catch (const rt::Error& e) {
        // The hourglass lasts as long as `reloj`, that is to the end of the method, so the pointer
        // is put back before the box waits for the broker.
        reloj.Normal();
        Frontera::MuestraError(e);
        BPrezfAceptar.SetEnabled(true);
    }
}

bool frmPreDdt::CallSdInfPre(const std::string& identificador) {
    auto buf = ZonaFranca::Pedido({identificador, Globales::gCuit, ZonaFranca::FechaServidor()});
    if (!ZonaFranca::Envia("sd_infpre", *buf)) return false;
    if (buf->MaxLine() <= 1) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Catalogo::MsgError(9134);
        return false;
    }
    // The whole reply is read before anything is shown, so that a short line shows
    // nothing and leaves the lists empty.
    const std::string referencia = buf->GetField(1, 0);
    const std::string codigo = buf->GetField(1, 1);
    const std::string nombre = buf->GetField(1, 2);
    const std::string estado = buf->GetField(1, 5);
    const bool vencido = buf->GetField(1, 6) == "VENCIDO";
    std::vector<std::vector<std::string>> items, documentos;
    for (int16_t l = 2; l < buf->MaxLine(); ++l) {
        std::vector<std::string> f;
        // Reading the eight fields whatever the kind of line makes a short one fail here, while
        // the form is still untouched. Lines of another kind are read and dropped.
        for (int16_t c = 0; c < kCamposLinea; ++c) f.push_back(buf->GetField(l, c));
        // Both kinds are reordered for their list. A document line DVD, 1, X, DOC, REF, S, N
        // becomes the row 1, DOC, REF, S, N, X, with field 2 moved to the hidden last column.
        if (f[0] == "ART")
            items.push_back({f[1], f[3], f[4], f[5], ZonaFranca::DescUnidadMedida(f[6]), f[7]});
        else if (f[0] == "DVD")
            documentos.push_back({f[1], f[3], f[4], f[5], f[6], f[2]});
    }
    // Characters 6 to 9, counted from 1, are the destination type: "26002EC01000001" gives "EC01".
    const std::string tipo = rt::Mid(identificador, 6, 4);
    const std::string descTipo = ZonaFranca::DescDestinacion(tipo, Globales::DataBase().OperDate());

    // Stored once the reply and the type's description have been read without error, so a read
    // that fails earlier leaves the former reference.
    ZonaFranca::gRefDeclaracion = referencia;
    LAimpdesc.SetCaption(codigo);
    LAimpodesc.SetCaption(nombre);
    LAdecdesc.SetCaption(Globales::gCuit);
    LAdeclarantedesc.SetCaption(Globales::gDescHabil);
    LAestadodesc.SetCaption(estado);
    // Expiry is a warning and no refusal: the data is still shown and the method returns true,
    // which enables Presentar.
    if (vencido) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Catalogo::MsgAdvertencia(9135);
    }
    ZonaFrancaForms::Filas(LVItem, items);
    ZonaFrancaForms::Filas(LVDoc, documentos);
    LAdestdesc.SetCaption(tipo);
    LAdestinaciondesc.SetCaption(descTipo);
    return true;
}

void frmPreDdt::BPrezfPresentar_Click() {
    // Stays off after a success, so the same read is not presented twice; a refusal or an error
    // turns it on again.
    BPrezfPresentar.SetEnabled(false);
    try {
        if (!CallSdActPre(adECdec.Text(), ZonaFranca::gRefDeclaracion)) {
            BPrezfPresentar.SetEnabled(true);
            return;
        }
        forms::MsgBox("Declaración Presentada", forms::mb::OKOnly | forms::mb::Information,
                      Globales::kTitulo);
        STpaginas.SetTab(0);
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
        BPrezfPresentar.SetEnabled(true);
    }
}

bool frmPreDdt::CallSdActPre(const std::string& identificador, const std::string& referencia) {
    auto buf = ZonaFranca::Pedido(
        {identificador, referencia, Globales::gCuit, ZonaFranca::FechaServidor()});
    int16_t linea = 1;
    CargaDocumentos(linea, *buf);
    buf->SetField(linea, 0, "FIN");
    if (!ZonaFranca::Envia("sd_actpre", *buf)) return false;
    // The new state's text comes from the local table entry "ETADDT" 6, not from the server's
    // reply.
    LAestadodesc.SetCaption(Globales::DataBase().PtrLNat("ETADDT", 6));
    return true;
}

void frmPreDdt::CargaDocumentos(int16_t& linea, later::ISrvBuf& buf) {
    if (LVDoc.ItemCount() == 0 || ZonaFranca::TextoCelda(LVDoc, 1, 0).empty()) return;
    // Cells count from 0 and rows from 1. The hidden cell 5 goes out first, then cells 1 to 4; the
    // item number in cell 0 is not sent.
    static constexpr int16_t kColumnas[] = {5, 1, 2, 3, 4};
    for (int16_t fila = 1; fila <= LVDoc.ItemCount(); ++fila) {
        for (int16_t f = 0; f < 5; ++f)
            buf.SetField(linea, f, ZonaFranca::TextoCelda(LVDoc, fila, kColumnas[f]));
        ++linea;
    }
}

void frmPreDdt::BPrezfRecomenzar_Click() {
    UtilFnc::LimpiaForm(*this);
    SFpaginas.SetVisible(false);
    LAEstado.SetVisible(false);
    LAestadodesc.SetVisible(false);
    SFdespacho.SetVisible(false);
    SFdespacho.SetEnabled(false);
    SFpaginas.SetEnabled(false);
    BPrezfPresentar.SetEnabled(false);
    BMain::AplicaIndicador(adECdec, "O");
    BPrezfAceptar.SetEnabled(true);
    BPrezfRecomenzar.SetEnabled(false);
    // The frame has to be enabled before the focus is set, since a field in a disabled frame
    // cannot take it.
    SFgeneral.SetEnabled(true);
    adECdec.SetFocus();
}

void frmPreDdt::BPrezfSalir_Click() {
    Unload();
}
