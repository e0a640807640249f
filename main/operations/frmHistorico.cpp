// The free-zone history query.
//
// "sd_meritem" request line 0: declaration, tariff position, broker's CUIT. Reply lines 1..:
// one item each: 1 number, 2 deposit, 3 unit code, 4 owner's CUIT, 5 date, 6 declared
// quantity, 7 amount, 8 balance, 9 state.
// "sd_histo" request line 0: declaration, the item's number twice, broker's CUIT. Reply
// lines 1..: 0 "PRE" or "DEV", 1 declaration, 2 date, 3 deposit, 4 CUIT, 5 tariff position,
// 6 unit code, 7 quantity, 8 state.
#include "operations/frmHistorico.h"

#include <vector>

#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "operations/ZonaFranca.h"
#include "operations/ZonaFrancaForms.h"
#include "operations/frmPosiCuit.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace {

using dorquin::CK_List;
using dorquin::CK_TypeUse;
using Filas = std::vector<std::vector<std::string>>;

// Gives both criteria fields the same behaviour: upper-case text and a visible button, whose click
// opens the matching picker through the handlers connected in the constructor.
void CampoConBoton(dorquin::Dorquin& c) {
    c.SetTypeMask(dorquin::CK_TIPOS::TText);
    c.SetUpperCase(true);
    c.SetTypeOfList(CK_List::TButton);
    c.SetButtonVisible(true);
}

struct Columna {
    const char* titulo;
    forms::Alignment a;
    double ancho;
};

void Columnas(forms::ListView& lista, std::initializer_list<Columna> columnas) {
    // AddColumn takes the width before the alignment, the reverse of the order in Columna.
    for (const Columna& c : columnas) lista.AddColumn(c.titulo, c.ancho, c.a);
}

// Whether the reply carries no line after line 0 (then 2201 is shown).
bool SinLineas(later::ISrvBuf& buf) {
    if (buf.MaxLine() > 1) return false;
    // The caller is running under an hourglass; the normal pointer is restored before the message
    // box waits for the user.
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    Catalogo::MsgError(2201);
    return true;
}

}  // namespace

frmHistorico::frmHistorico() : forms::Form("frmHistorico") {
    ZonaFrancaForms::Dialogo(*this, 10095, 6645);
    SetCaption("Historico de Destinaciones");
    CampoConBoton(adECdest);
    CampoConBoton(adECpos);
    for (forms::Label* l :
         {&laitemdesc, &lafechadesc, &LAdepdesc, &LAcuitdesc, &LAunidesc, &LAetadesc})
        ZonaFrancaForms::Caja(*l);
    for (forms::Label* l : {&LAcantdesc, &LAmondesc, &LAsaldesc})
        ZonaFrancaForms::Caja(*l, forms::Alignment::Right);
    STdest.SetTabCaption(0, "Declaraciones Precedentes  ");
    STdest.SetTabCaption(1, "Declaraciones Derivadas  ");
    BConzfSalir.SetCaption("&Salir");
    ZonaFrancaForms::Lista(LVPre);
    ZonaFrancaForms::Lista(LVDev);
    using forms::Alignment;
    // The column order must match the rows that CallSdHisto builds for "PRE": seven cells, without
    // the date.
    Columnas(LVPre, {{"Destinación", Alignment::Left, 1800},
                     {"DEP", Alignment::Center, 900},
                     {"CUIT", Alignment::Center, 1300},
                     {"Pos. Vedidozaria", Alignment::Left, 1800},
                     {"Unid.", Alignment::Center, 800},
                     {"Cantidad", Alignment::Right, 1200},
                     {"Estado", Alignment::Center, 1400}});
    // Eight columns here, because the "DEV" rows carry the date as their second cell; a change to
    // one side needs the same change to the other.
    Columnas(LVDev, {{"Destinación", Alignment::Left, 1800},
                     {"Fecha", Alignment::Left, 1100},
                     {"DEP", Alignment::Left, 800},
                     {"CUIT", Alignment::Left, 1200},
                     {"Pos.Vedidozaria", Alignment::Left, 1700},
                     {"Unid.", Alignment::Left, 700},
                     {"Cantidad", Alignment::Right, 1000},
                     {"Estado", Alignment::Left, 1000}});

    // The catalogue captions and the button states are set on load rather than here, in a method
    // that BConzfRecomenzar_Click can run again.
    OnLoad.Connect([this] { InitCarteles(); });
    Campos::Conecta(adECdest, [this](bool& cancel) { adECdest_ValidateText(cancel); });
    Campos::Conecta(adECpos, [this](bool& cancel) { adECpos_ValidateText(cancel); });
    adECdest.OnClickButton.Connect([this] { adECdest_ClickButton(); });
    adECpos.OnClickButton.Connect([this] { adECpos_ClickButton(); });
    BConzfAceptar.OnClick.Connect([this] { BConzfAceptar_Click(); });
    BConzfRecomenzar.OnClick.Connect([this] { BConzfRecomenzar_Click(); });
    BConzfSalir.OnClick.Connect([this] { BConzfSalir_Click(); });
}

void frmHistorico::InitCarteles() {
    using ZonaFranca::Texto;
    adECdest.SetTypeUse(CK_TypeUse::TObligatory);
    adECpos.SetTypeUse(CK_TypeUse::TObligatory);
    BConzfSalir.SetEnabled(true);
    // Leaving through this button must not trigger the validation of the field being left, or an
    // invalid declaration would hold the user in the form. Recomenzar is set the same way, while
    // Aceptar does validate.
    BConzfSalir.SetCausesValidation(false);
    BConzfRecomenzar.SetCaption(Texto(549));
    BConzfRecomenzar.SetEnabled(false);
    BConzfRecomenzar.SetCausesValidation(false);
    BConzfAceptar.SetCaption(Texto(12));
    BConzfAceptar.SetEnabled(true);
    BConzfAceptar.SetCausesValidation(true);
    LAdestinacion.SetCaption(Texto(113));
    LApos.SetCaption(Texto(604));
    adSFitem.SetCaption(Texto(852));
    LAnumItem.SetCaption(Texto(615));
    LAfecha.SetCaption(Texto(302));
    LAdepo.SetCaption(Texto(188));
    LApropietario.SetCaption(Texto(853));
    LAunidad.SetCaption(Texto(854));
    LAcdeclar.SetCaption(Texto(855));
    LAmonto.SetCaption(Texto(856));
    LAsaldo.SetCaption(Texto(857));
    LAestado.SetCaption(Texto(211));
}

void frmHistorico::adECdest_ValidateText(bool& cancel) {
    cancel = ZonaFrancaForms::IdentificadorInvalido(adECdest.Text(), ZonaFranca::kModoHistorico);
}

void frmHistorico::adECpos_ValidateText(bool& cancel) {
    int32_t mensaje = 0;
    cancel = !ZonaFranca::ValidaPosicion(adECpos.Text(), mensaje);
    // Whatever code ValidaPosicion leaves in mensaje, the user is shown 2041.
    if (cancel) Catalogo::MsgError(2041);
}

void frmHistorico::adECdest_ClickButton() {
    try {
        // The field is set from code with what the picker returned. Errors are shown here so that
        // they do not escape the event handler.
        adECdest.SetText(ZonaFrancaForms::EligeDeclaracion(*this));
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmHistorico::adECpos_ClickButton() {
    try {
        adECpos.SetText(ZonaFrancaForms::EligePosicion(*this));
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmHistorico::BConzfAceptar_Click() {
    if (!UtilFnc::ValidaForm(*this)) return;
    forms::Hourglass reloj;
    // Disabled while the two calls run, so that a second click cannot start another search, and
    // enabled again at the end whether they succeed, return false or raise an rt::Error.
    BConzfAceptar.SetEnabled(false);
    try {
        int32_t primero = 0, segundo = 0;
        // The order matters: the first call supplies the item numbers that the second one sends,
        // and when it returns false the second is skipped. If either returns false, the criteria
        // stay open for another try.
        if (CallSdMerItem(primero, segundo) && CallSdHisto(primero, segundo)) {
            STdest.SetTab(0);
            fraSFcri.SetEnabled(false);
            adSFgeneral.SetVisible(true);
            adSFgeneral.SetEnabled(true);
            LVPre.SetFocus();
            BConzfRecomenzar.SetEnabled(true);
        }
    } catch (const rt::Error& e) {
        // Puts the pointer back before the error box opens, since reloj is still alive at this
        // point.
        reloj.Normal();
        Frontera::MuestraError(e);
        // After an error the user can also clear the form and begin again.
        BConzfRecomenzar.SetEnabled(true);
    }
    BConzfAceptar.SetEnabled(true);
}

// Finds the item whose history is wanted and shows its data. Returns false when the call fails, no
// item comes back or the user picks none; both numbers are then 0. With a single item the picker
// is filled but not shown.
bool frmHistorico::CallSdMerItem(int32_t& primero, int32_t& segundo) {
    primero = 0;
    segundo = 0;
    auto buf = ZonaFranca::Pedido({adECdest.Text(), adECpos.Text(), Globales::gCuit});
    if (!ZonaFranca::Envia("sd_meritem", *buf)) return false;
    if (SinLineas(*buf)) return false;
    // Every item is read before the picker is filled, so that a short line adds none.
    Filas items;
    for (int16_t l = 1; l < buf->MaxLine(); ++l) {
        std::vector<std::string> f;
        // Slot 0 is a blank filler, so that f[1] to f[9] carry the same numbers as the reply
        // fields.
        for (int16_t c = 0; c <= 9; ++c) f.push_back(c == 0 ? std::string() : buf->GetField(l, c));
        // This cell order is what MuestraItem and the two conversions below rely on: 0 padded
        // number, 1 deposit, 2 unit, 3 quantity, 4 number as received, 5 CUIT, 6 date, 7 amount, 8
        // balance, 9 state.
        items.push_back({rt::Format(rt::Variant(f[1]), "0000"), f[2],
                         ZonaFranca::DescUnidadMedida(f[3]), rt::Format(rt::Variant(f[6]), "#,##0"),
                         f[1], f[4], f[5], f[7], f[8], f[9]});
    }
    frmPosiCuit& picker = frmPosiCuit::Instancia();
    // The picker is a shared instance, so what an earlier search left in it is cleared before the
    // new rows go in.
    UtilFnc::LimpiaForm(picker);
    ZonaFrancaForms::Filas(picker.LVItem, items);
    // Rows count from 1 and cells from 0. This value serves the single-item case, where nothing is
    // selected by hand.
    int16_t fila = 1;
    if (items.size() > 1) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        picker.Show(forms::ShowMode::Modal, this);
        // Checked before any of the picker's controls is read, as they are of no use once it has
        // been unloaded.
        if (!picker.IsLoaded()) {
            // Closed with its close box: destroyed, as Salir.
            frmPosiCuit::Destruye();
            return false;
        }
        // An empty description means that the picker was left without choosing an item, so the
        // search stops without a message.
        if (rt::Trim(picker.LAitemdesc.Caption()).empty()) return false;
        fila = static_cast<int16_t>(picker.LVItem.SelectedItem()->Index());
        // The hourglass comes back because the "sd_histo" call is still to be made.
        forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    }
    // Cells 4 and 0 hold the same item number in two forms: for item "7" they are "7" and "0007",
    // and both convert to 7.
    primero = rt::Variant(ZonaFranca::TextoCelda(picker.LVItem, fila, 4)).ToLong();
    segundo = rt::Variant(ZonaFranca::TextoCelda(picker.LVItem, fila, 0)).ToLong();
    // Fills the labels before the history is asked for; BConzfAceptar_Click makes their panel
    // visible once that call has succeeded too.
    MuestraItem(fila);
    return true;
}

// Reads from the picker's list, even when the picker was not shown, so CallSdMerItem must have
// filled it first. fila counts from 1.
void frmHistorico::MuestraItem(int16_t fila) {
    forms::ListView& lista = frmPosiCuit::Instancia().LVItem;
    auto celda = [&](int16_t c) { return ZonaFranca::TextoCelda(lista, fila, c); };
    laitemdesc.SetCaption(rt::Format(rt::Variant(celda(0)), "0000"));
    lafechadesc.SetCaption(celda(6));
    LAdepdesc.SetCaption(celda(1));
    LAcuitdesc.SetCaption(celda(5));
    LAunidesc.SetCaption(celda(2));
    LAcantdesc.SetCaption(celda(3));
    LAmondesc.SetCaption(celda(7));
    LAsaldesc.SetCaption(celda(8));
    LAetadesc.SetCaption(celda(9));
}

// Fills both history lists for the item. The request carries segundo ahead of primero, the reverse
// of the parameter order.
bool frmHistorico::CallSdHisto(int32_t primero, int32_t segundo) {
    auto buf = ZonaFranca::Pedido(
        {adECdest.Text(), std::to_string(segundo), std::to_string(primero), Globales::gCuit});
    if (!ZonaFranca::Envia("sd_histo", *buf)) return false;
    if (SinLineas(*buf)) return false;
    // Rows are gathered here and reach the lists after the whole reply has been read, so an error
    // on a short line leaves both lists as they were.
    Filas previas, derivadas;
    for (int16_t l = 1; l < buf->MaxLine(); ++l) {
        const std::string tipo = buf->GetField(l, 0);
        // Lines of any other type are skipped. A reply made up of such lines still returns true,
        // with both lists empty, because SinLineas counts lines and not types.
        if (tipo != "PRE" && tipo != "DEV") continue;
        // Starting with the type keeps each index of f equal to its reply field number.
        std::vector<std::string> f{tipo};
        for (int16_t c = 1; c <= 8; ++c) f.push_back(buf->GetField(l, c));
        const std::string unidad = ZonaFranca::DescUnidadMedida(f[6]);
        if (tipo == "PRE")
            previas.push_back({f[1], f[3], f[4], f[5], unidad, f[7], f[8]});
        else
            derivadas.push_back({f[1], f[2], f[3], f[4], f[5], unidad, f[7], f[8]});
    }
    ZonaFrancaForms::Filas(LVPre, previas);
    ZonaFrancaForms::Filas(LVDev, derivadas);
    return true;
}

void frmHistorico::BConzfRecomenzar_Click() {
    // Cleaning comes before InitCarteles, which then sets the captions and button states again:
    // Aceptar enabled, Recomenzar disabled.
    UtilFnc::LimpiaForm(*this);
    InitCarteles();
    adSFgeneral.SetVisible(false);
    // Undoes the lock that a successful search put on the criteria, before the focus goes back to
    // the declaration field.
    fraSFcri.SetEnabled(true);
    adECdest.SetFocus();
}

void frmHistorico::BConzfSalir_Click() {
    Unload();
}
