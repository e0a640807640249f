/*
 * Sends a single declaration, with the certificate lines of its items, to the centralizing server.
 * InitForm resets and shows the form; BInfo_Click fetches the declaration and fills trf_.gRsItems,
 * and MuestraPosicion shows one item at a time with its lines in lista_. Lines are edited in that
 * list and handed over by AgregaCTCNart when the user changes item or accepts. BOk_Click then
 * builds the request from trf_.gRsCtc. The cursor of gRsItems, trf_.gNart and posicion_ must all
 * refer to the item on screen.
 */
#include "certification/FTrfDec.h"

#include <memory>
#include <vector>

#include "certification/CajaError.h"
#include "core/BMain.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/Certificados.h"
#include "core/later/SrvBuf.h"
#include "core/later/frmDecOfic.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/BatchFnc.h"
#include "retrieval/Reimpresion.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace certification {

namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;

// String resources 1091 and 1096.
constexpr const char* kTituloCtc = "Certificado de tipificacion y clasificacion";
constexpr const char* kTituloTrf =
    "Servicio de Transferencia individual de declaracion al centralizador";
constexpr const char* kFormato = "#,##0.00";
constexpr int kTeclaSuprimir = 46;

std::string Valor(const dorquin::Dorquin& c) {
    return UtilFnc::NzStr(c.Value());
}

// The pointer is reset first because callers hold an hourglass, which would otherwise stay up
// while the modal box waits.
void CajaTrf(const std::string& texto) {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::MsgBox(texto, forms::mb::Critical, kTituloTrf);
}

// Field 0 or 1 of the reply's line 0; empty when the server left it out.
std::string Estado(later::ISrvBuf& buf, int16_t campo) {
    try {
        return buf.MaxLine() > 0 ? buf.GetField(0, campo) : std::string();
    } catch (const rt::Error&) {
        return std::string();
    }
}

// A number of a certificate line as the request writes it: "." as decimal point, empty
// for Null.
std::string TextoPlano(const rt::Variant& v) {
    if (v.IsNull() || v.IsEmpty()) return "";
    // Only Double needs the invariant format: 2.5 must go out as "2.5" even where the regional
    // settings use a decimal comma. Other types keep their own text.
    if (v.Type() == rt::VarType::Double) return rt::FormatInvariant(v.ToDecimal());
    return v.ToString();
}

}  // namespace

FTrfDec::FTrfDec() : forms::Form("FTrfDec") {
    SetCaption("Transferencia individual de delcaraciones al centralizador");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    // With no close box, the user leaves through BCancelar or through a successful BOk.
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetMoveable(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(9240, 7260);
    lblID.SetCaption("Declaración ");
    BInfo.SetCaption("Aceptar");
    Label2.SetCaption("Exportador");
    Label3.SetCaption("Oficialización");
    Label1.SetCaption("Item");
    Label8.SetCaption("Posicion/VOR/DC");
    Label9.SetCaption("Unidad");
    Label12.SetCaption("Cantidad");
    Label4.SetCaption("Saldo");
    Label10.SetCaption("Identificador del Certificado :");
    Label11.SetCaption("Linea Insumo :");
    BInsCtc.SetCaption("&Insertar");
    BDelCtc.SetCaption("&Dar de baja");
    BItmAnt.SetCaption("Item &Anterior");
    BItemSig.SetCaption("Item &Siguiente");
    BOk.SetCaption("Ac&eptar");
    BCancelar.SetCaption("&Cancelar");
    // AcIddtext_ValidateText refuses a wrong identifier, and without this setting the user could
    // not cancel while one is in the field.
    BCancelar.SetCausesValidation(false);
    for (forms::Label* l : {&LaNddtimmioe, &LaExp, &LaDddtoficia, &LaNartext, &LaIespnce,
                            &LaCartuntdcl, &LaQartuntdcl, &LaQartuntdsp})
        l->SetBorderStyle(forms::BorderStyle::FixedSingle);
    LaQartuntdcl.SetAlignment(forms::Alignment::Right);
    LaQartuntdsp.SetAlignment(forms::Alignment::Right);
    for (dorquin::Dorquin* c : {&AcIddtext, &AcICtc}) {
        c->SetUpperCase(true);
        c->SetTypeOfList(CK_List::TButton);
    }
    AcInsCtc.SetTypeOfList(CK_List::TWithoutList);
    AcInsCtc.SetButtonVisible(false);
    AcInsCtc.SetAlignment(forms::Alignment::Right);
    lista_.SetView(forms::ListViewMode::Report);
    lista_.SetFullRowSelect(true);
    lista_.SetHideSelection(false);
    lista_.SetMultiSelect(true);
    // The columns come from TrfCtc, and BInsCtc_Click fills its cells by index, so the two have to
    // agree on their positions.
    TrfCtc::ColumnasLVCtc(lista_);
    ConectaEventos();
}

void FTrfDec::ConectaEventos() {
    AcIddtext.OnValidateText.Connect([this](bool& c) { AcIddtext_ValidateText(c); });
    // The pointer is captured by value: the handler outlives the loop, and a reference to the loop
    // variable would dangle.
    for (dorquin::Dorquin* c : {&AcIddtext, &AcICtc, &AcInsCtc})
        c->OnValidate.Connect([c](bool& cancel) { c->NewValidate(cancel); });
    AcIddtext.OnClickButton.Connect([this] { AcIddtext_ClickButton(); });
    AcICtc.OnClickButton.Connect([this] { AcICtc_ClickButton(); });
    BInfo.OnClick.Connect([this] { BInfo_Click(); });
    BInsCtc.OnClick.Connect([this] { BInsCtc_Click(); });
    BDelCtc.OnClick.Connect([this] { BDelCtc_Click(); });
    lista_.OnKeyDown.Connect([this](int& k, int& s) { lVCtc_KeyDown(k, s); });
    lista_.OnDblClick.Connect([this] { lVCtc_DblClick(); });
    BItemSig.OnClick.Connect([this] { BItemSig_Click(); });
    BItmAnt.OnClick.Connect([this] { BItmAnt_Click(); });
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BCancelar.OnClick.Connect([this] { BCancelar_Click(); });
    // Dropping both recordsets on unload keeps items and certificates of one declaration out of
    // the next opening. MuestraItem and MuestraPosicion test for the missing recordset.
    OnUnload.Connect([this](int&) {
        trf_.gRsItems.reset();
        trf_.gRsCtc.reset();
    });
}

// ---- Opening ----------------------------------------------------------------------------

void FTrfDec::InitForm(forms::Form* owner) {
    // The form must be loaded before the controls are set up, and a form already loaded is reused,
    // which is why everything below is reset explicitly.
    if (!IsLoaded()) Load();
    try {
        UtilFnc::LimpiaForm(*this);
        // BInfo_Click disables this frame once a declaration is shown, so each opening has to
        // enable it again.
        FIngDec.SetEnabled(true);
        AcIddtext.SetText("");
        AcIddtext.SetTypeMask(CK_TIPOS::TText);
        AcIddtext.SetMaxLength(16);
        AcIddtext.SetFixedLength(16);
        BMain::AplicaIndicador(AcIddtext, "O");
        AcICtc.SetTypeMask(CK_TIPOS::TText);
        AcICtc.SetMaxLength(14);
        AcICtc.SetFixedLength(14);
        BMain::AplicaIndicador(AcICtc, "F");
        AcInsCtc.SetText("");
        AcInsCtc.SetTypeMask(CK_TIPOS::TInteger);
        // Two digits and no sign limit the line number to 0 to 99, which BInsCtc_Click relies on
        // when it narrows the value to 16 bits.
        AcInsCtc.SetNIntegers(2);
        AcInsCtc.SetNegative(false);
        BMain::AplicaIndicador(AcInsCtc, "F");
        lista_.Clear();
        for (forms::Label* l : {&LaCartuntdcl, &LaDddtoficia, &LaExp, &LaNddtimmioe, &LaMensaje,
                                &LaQartuntdcl, &LaQartuntdsp, &LaNartext, &LaIespnce})
            l->SetCaption("");
        FItem.SetVisible(false);
        BItemSig.SetEnabled(false);
        BItmAnt.SetEnabled(false);
        BOk.SetEnabled(true);
        BCancelar.SetEnabled(true);
        // Zero means that no item is shown; real positions start at 1.
        posicion_ = 0;
    } catch (const rt::Error& e) {
        // If the setup fails the form is unloaded and never shown, so the user does not meet a
        // half-prepared window.
        CajaErrorComando(e, true);
        Unload();
        return;
    }
    Show(forms::ShowMode::Modal, owner);
}

// ---- The declaration --------------------------------------------------------------------

void FTrfDec::AcIddtext_ValidateText(bool& cancel) {
    // Refusal is the starting point, and only the branch that passes both tests lifts it. An
    // exception on the way therefore also keeps the identifier from being accepted.
    cancel = true;
    forms::Hourglass reloj;
    const std::string id = AcIddtext.Text();
    // Character 16 must be the control letter computed from the first 15.
    if (rt::Mid(id, 16, 1) != Catalogo::LetraControl(rt::Left(id, 15))) {
        reloj.Normal();
        Catalogo::MsgError(402);
    } else if (rt::Mid(id, 3, 3) != Globales::gAduanaActual) {
        // Characters 3 to 5 must be the current customs office: an identifier that starts with
        // "24001" belongs to office "001" and is refused at any other.
        reloj.Normal();
        Catalogo::MsgError(9106);
    } else {
        cancel = false;
    }
}

void FTrfDec::AcIddtext_ClickButton() {
    try {
        later::frmDecOfic::InitForm(*this);
        AcIddtext.SetValue(rt::Variant(later::frmDecOfic::gDeclaracion()));
    } catch (const rt::Error& e) {
        CajaErrorComando(e, true);
    }
}

void FTrfDec::AcICtc_ClickButton() {
    try {
        // An empty choice means nothing was picked, and the field keeps what it had.
        const std::string elegido = later::Certificados::EligeCtc(*this, "");
        if (!elegido.empty()) AcICtc.SetValue(rt::Variant(elegido));
    } catch (const rt::Error& e) {
        CajaErrorComando(e, true);
    }
}

std::unique_ptr<later::ISrvBuf> FTrfDec::Pedido() {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, Valor(AcIddtext));
    buf->SetField(0, 1, Globales::gCuit);
    return buf;
}

// The same buffer carries the request out and the reply back, so after a true result the caller
// reads its answer there. Before false is returned the message has been shown and the progress
// text cleared, so callers simply return.
bool FTrfDec::Llama(const char* servicio, later::ISrvBuf& buf) {
    std::string error;
    if (!TekalSrv::SendSrv(servicio, buf, error)) {
        std::string sufijo;
        CajaTrf(Catalogo::GetErrMsg(16, sufijo));
        LaMensaje.SetCaption("");
        return false;
    }
    // Reaching the server is not enough: field 0 of the reply must say "OK", otherwise field 1
    // holds the text to show.
    if (Estado(buf, 0) != "OK") {
        CajaTrf(Estado(buf, 1));
        LaMensaje.SetCaption("");
        return false;
    }
    return true;
}

void FTrfDec::BInfo_Click() {
    forms::Hourglass reloj;
    try {
        if (!UtilFnc::ValidaControles({&AcIddtext})) return;
        LaMensaje.SetCaption("Recupera informacion de la declaracion");
        auto buf = Pedido();
        if (!Llama("sd_gtrfddt", *buf)) return;
        if (buf->MaxLine() < 3) {
            CajaTrf("No se encontraron items para la destinacion");
            LaMensaje.SetCaption("");
            return;
        }
        LaMensaje.SetCaption("Muestra informacion gral. de la declaracion");
        LaNddtimmioe.SetCaption(buf->GetField(1, 0));
        LaExp.SetCaption(buf->GetField(1, 1));
        LaDddtoficia.SetCaption(buf->GetField(1, 2));
        LaMensaje.SetCaption("Recupera informacion de los items");
        // The recordsets have to exist before AgregaItem can add to them, and creating them here
        // starts each query from an empty set.
        trf_.CreaRsTrf();
        posicion_ = 0;
        for (int16_t l = 2; l < buf->MaxLine(); ++l)
            trf_.AgregaItem(Reimpresion::NroConCeros(buf->GetField(l, 0)),
                            Reimpresion::NroConCeros(buf->GetField(l, 1)), buf->GetField(l, 2),
                            buf->GetField(l, 3), Reimpresion::NumeroONull(buf->GetField(l, 4)),
                            Reimpresion::NumeroONull(buf->GetField(l, 5)));
        FItem.SetVisible(true);
        MuestraItem("");
        LaMensaje.SetCaption("");
        // Done last, so the identifier is locked only once its items are on screen. After an
        // earlier failure it can still be corrected and queried again.
        FIngDec.SetEnabled(false);
    } catch (const rt::Error& e) {
        reloj.Normal();
        forms::MsgBox("Error :" + std::to_string(e.Number()) + " - " + e.Description(),
                      forms::mb::Critical, Globales::kTitulo);
        LaMensaje.SetCaption("");
    }
}

// ---- The item shown ---------------------------------------------------------------------

void FTrfDec::MuestraItem(const std::string& numero) {
    if (!trf_.gRsItems) return;
    ado::Recordset& rs = *trf_.gRsItems;
    if (rs.Bof() && rs.Eof()) return;
    // Counts along with the cursor, because MuestraPosicion takes a position that starts at 1, not
    // an item number.
    int posicion = 1;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++posicion) {
        // An empty number accepts the first item. A number that is not found leaves the display
        // unchanged.
        if (numero.empty() || UtilFnc::NzStr(rs.Value("NARTEXT")) == numero) {
            // This call moves the cursor of the very recordset being walked, so the loop must end
            // right after it.
            MuestraPosicion(posicion);
            return;
        }
    }
}

bool FTrfDec::MuestraPosicion(int posicion) {
    if (!trf_.gRsItems) return false;
    ado::Recordset& rs = *trf_.gRsItems;
    const long total = rs.RecordCount();
    // A position outside 1 to total is refused before the cursor, the captions or posicion_
    // change.
    if (posicion < 1 || posicion > total) return false;
    rs.SetAbsolutePosition(posicion);
    LaIespnce.SetCaption(UtilFnc::NzStr(rs.Value("IESPNCE")));
    LaCartuntdcl.SetCaption(UtilFnc::NzStr(rs.Value("CARTUNTDCL")));
    LaNartext.SetCaption(UtilFnc::NzStr(rs.Value("NARTEXT")));
    // CambiaItem and BOk_Click use gNart to say whose lines the list holds, so it has to change
    // together with the list loaded just below.
    trf_.gNart = UtilFnc::NzStr(rs.Value("NART"));
    LaQartuntdcl.SetCaption(rt::Format(UtilFnc::NzDec(rs.Value("QARTUNTDCL")), kFormato));
    LaQartuntdsp.SetCaption(rt::Format(UtilFnc::NzDec(rs.Value("QARTUNTDSP")), kFormato));
    trf_.CargaLVCtc(trf_.gNart);
    posicion_ = posicion;
    // The neighbours in the server's order, so that no item is out of reach.
    BItmAnt.SetEnabled(posicion > 1);
    // With 3 items, position 1 enables only the next button, position 2 both and position 3 only
    // the previous one. A single item disables both.
    BItemSig.SetEnabled(posicion < total);
    return true;
}

void FTrfDec::CambiaItem(int paso) {
    forms::Hourglass reloj;
    try {
        // Invalid lines keep the user on the current item, and nothing is handed over.
        if (!ValidaTrfCtc()) {
            reloj.Normal();
            Foco(lista_);
            return;
        }
        // Must come before MuestraPosicion, which replaces both gNart and the contents of the
        // list; the edits of the item being left would be lost otherwise.
        AgregaCTCNart(trf_.gNart);
        MuestraPosicion(posicion_ + paso);
    } catch (const rt::Error& e) {
        CajaErrorComando(e, true);
    }
}

void FTrfDec::BItemSig_Click() {
    CambiaItem(1);
}

void FTrfDec::BItmAnt_Click() {
    CambiaItem(-1);
}

// ---- Certificate lines ------------------------------------------------------------------

void FTrfDec::Foco(forms::Control& c) {
    if (c.CanFocus()) c.SetFocus();
}

void FTrfDec::FocoIdentificador() {
    Foco(AcICtc);
}

void FTrfDec::LimpiaCtc() {
    for (dorquin::Dorquin* c : {&AcICtc, &AcInsCtc}) {
        c->SetText("");
        BMain::AplicaIndicador(*c, "F");
    }
}

// A line passes three gates before it enters the list: both fields filled in, not a duplicate, and
// accepted by VerificaCtc for the declaration, position and unit on screen. Each refusal leaves
// the fields filled for correction.
void FTrfDec::BInsCtc_Click() {
    forms::Hourglass reloj;
    try {
        if (AcICtc.Text().empty() || AcInsCtc.Text().empty()) {
            reloj.Normal();
            Catalogo::MsgError(2002);
            Foco(AcICtc);
            return;
        }
        const std::string ictc = Valor(AcICtc);
        const auto linea = static_cast<int16_t>(AcInsCtc.Value().ToLong());
        if (BatchFnc::ExisteCtc(*this, ictc, linea)) {
            reloj.Normal();
            Catalogo::MsgError(2001);
            return;
        }
        ado::RecordsetPtr respuesta;
        std::string error = "0";
        // There are two ways to fail. False means the check itself did not succeed and error holds
        // the text; after true, the OK column of the first row still decides, and anything but
        // "OK" is shown as the reason.
        if (!later::CtcFnc::VerificaCtc(ictc, linea, respuesta, LaNddtimmioe.Caption(),
                                        LaIespnce.Caption(), LaCartuntdcl.Caption(), error)) {
            reloj.Normal();
            forms::MsgBox(error, forms::mb::Critical, kTituloCtc);
            return;
        }
        // A missing recordset or one without rows leaves ok empty, which counts as a refusal.
        const bool fila = respuesta && !respuesta->Eof();
        const std::string ok = fila ? UtilFnc::NzStr(respuesta->Value("OK")) : "";
        if (ok != "OK") {
            reloj.Normal();
            forms::MsgBox(ok, forms::mb::Critical, kTituloCtc);
            return;
        }
        forms::ListItem& l = lista_.AddItem(AcICtc.Text());
        l.SetSubItem(1, AcInsCtc.Text());
        l.SetSubItem(2, UtilFnc::NzStr(respuesta->Value("C3")));
        l.SetSubItem(3, "0");
        // The error cell starts empty; lVCtc_DblClick shows its text once there is one.
        l.SetSubItem(TrfCtc::kSubItemError, "");
        l.SetTag(Globales::gCodSi);
        LimpiaCtc();
    } catch (const rt::Error& e) {
        CajaErrorComando(e, true);
    }
}

void FTrfDec::BDelCtc_Click() {
    // Goes from the last row to the first because a removal shifts the rows behind it. Going
    // upwards with rows 2 and 3 selected, removing row 2 would turn row 3 into row 2 and the loop
    // would skip it.
    for (int i = lista_.ItemCount(); i >= 1; --i)
        if (lista_.Item(i).Selected()) lista_.RemoveItem(i);
}

void FTrfDec::lVCtc_KeyDown(int& keyCode, int& /*shift*/) {
    if (keyCode == kTeclaSuprimir) BDelCtc_Click();
}

void FTrfDec::lVCtc_DblClick() {
    const forms::ListItem* l = lista_.SelectedItem();
    // The current item can be missing or no longer selected; in both cases the double click does
    // nothing.
    if (l == nullptr || !l->Selected()) return;
    const std::string error = l->SubItem(TrfCtc::kSubItemError);
    if (!error.empty()) forms::MsgBox(error, forms::mb::Exclamation, l->Text());
}

// ---- Sending ----------------------------------------------------------------------------

void FTrfDec::BOk_Click() {
    forms::Hourglass reloj;
    try {
        if (!ValidaTrfCtc()) {
            reloj.Normal();
            Foco(lista_);
            return;
        }
        // The lines of the item on screen are only in the list until this call. It has to precede
        // both the completeness check and the building of the request, or they would miss the
        // latest edits.
        AgregaCTCNart(trf_.gNart);
        if (!ValidaItemsWCtc()) {
            CajaTrf("Existen Items sin informar CTC");
            Foco(lista_);
            return;
        }
        LaMensaje.SetCaption("Centralizando la declaracion");
        auto buf = Pedido();
        ado::Recordset& rs = *trf_.gRsCtc;
        int16_t linea = 1;
        if (!(rs.Bof() && rs.Eof())) {
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++linea) {
                int16_t campo = 0;
                // The order of the names fixes the field numbers the server receives, NART in
                // field 0 through NCIDSRES in field 4, so it must not be rearranged.
                for (const char* nombre : {"NART", "ICTC", "VERSION", "ORDEN", "NCIDSRES"})
                    buf->SetField(linea, campo++, TextoPlano(rs.Value(nombre)));
            }
        }
        // On a refusal the form stays open with items and certificates intact, so the user can
        // correct them and send again.
        if (!Llama("sd_ctrfddt", *buf)) return;
        buf.reset();
        LaMensaje.SetCaption("");
        reloj.Normal();
        forms::MsgBox("La declaracion fue centralizada exitosamente", forms::mb::Information,
                      Globales::kTitulo);
        // Unloading comes last, since it drops the recordsets, including the one that rs refers
        // to.
        Unload();
    } catch (const rt::Error& e) {
        CajaErrorComando(e, true);
    }
}

void FTrfDec::BCancelar_Click() {
    // Nothing is sent; the unload handler discards the items and certificates held so far.
    Unload();
}

}  // namespace certification
