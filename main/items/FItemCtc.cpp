// The item form's tab 6 "Cert. Tip. y Clasificación": the certificate lines of the item,
// each an input line of a type and classification certificate that the certificate
// service confirmed for this item. Loaded from CID, entered with AcICtc and AcInsCtc.
#include <string>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/Certificados.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/CamposItem.h"
#include "items/FItem.h"
#include "items/ItemDb.h"
#include "items/LineasSolapa.h"
#include "rt/format.h"

namespace items {
namespace {

using campos::Atrapa;
using campos::Texto;
using solapa::kFormatoDos;

constexpr const char* kTituloCtc = "Certificado de tipificacion y clasificacion";

// A stored whole number as the list shows it; Null is 0.
std::string Entero(const rt::Variant& v) {
    return std::to_string(v.IsNull() ? 0 : v.ToInteger());
}

}  // namespace

// Sets captions, masks, columns and event handlers for tabs 6 and 7. Run it once per form: a
// second call would add the columns again and connect every handler twice.
void FItem::ConectaCtcAfi() {
    // Tab 6.
    LaICtc.SetCaption("Identificador del Certificado :");
    LaInsCtc.SetCaption("Linea Insumo :");
    BInsCtc.SetCaption("&Insertar");
    BDelCtc.SetCaption("&Dar de baja");
    AcICtc.SetTypeMask(dorquin::CK_TIPOS::TText);
    AcICtc.SetUpperCase(true);
    AcICtc.SetMaxLength(14);
    AcICtc.SetFixedLength(14);
    AcICtc.SetTypeOfList(dorquin::CK_List::TButton);
    AcInsCtc.SetTypeMask(dorquin::CK_TIPOS::TInteger);
    AcInsCtc.SetNIntegers(2);
    AcInsCtc.SetAlignment(forms::Alignment::Right);
    AcInsCtc.SetTypeOfList(dorquin::CK_List::TWithoutList);
    // The column order is a contract with CargaCtc and BInsCtc_Click: the item's text is the first
    // column and SetSubItem(n) fills column n + 1, so 1 is the line, 2 the version and 3 the
    // residue.
    lVCtc.AddColumn("Identificador", 1800);
    lVCtc.AddColumn("Linea Ins.", 1100, forms::Alignment::Right);
    lVCtc.AddColumn("Version", 1000, forms::Alignment::Right);
    lVCtc.AddColumn("Porcentaje Residuo", 1800, forms::Alignment::Right);
    // A column of width 0 keeps sub-item 4 out of sight. lVCtc_DblClick shows its text as a
    // message.
    lVCtc.AddColumn("", 0);
    lVCtc.SetMultiSelect(true);
    for (dorquin::Dorquin* c : {&AcICtc, &AcInsCtc}) {
        c->OnGotFocus.Connect([this] { Atrapa([this] { EnfocaSolapa(6); }); });
        // c is captured by value because the handler runs long after the loop ends; a captured
        // reference to the loop variable would dangle.
        c->OnValidate.Connect(
            [c](bool& cancel) { Atrapa(cancel, [&] { c->NewValidate(cancel); }); });
    }
    AcICtc.OnClickButton.Connect([this] { Atrapa([this] { AcICtc_ClickButton(); }); });
    // Connected without Atrapa because BInsCtc_Click catches its own errors and reports them as
    // insertion errors.
    BInsCtc.OnClick.Connect([this] { BInsCtc_Click(); });
    BDelCtc.OnClick.Connect([this] { Atrapa([this] { BDelCtc_Click(); }); });
    lVCtc.OnKeyDown.Connect(
        [this](int& key, int& shift) { Atrapa([&] { lVCtc_KeyDown(key, shift); }); });
    lVCtc.OnDblClick.Connect([this] { Atrapa([this] { lVCtc_DblClick(); }); });

    // Tab 7.
    LaIafidoc.SetCaption("Factura / Remito :");
    LaCaficVen.SetCaption("CUIT del vendedor :");
    LaQaficanc.SetCaption("Cantidad de Insumo :");
    LaNcm.SetCaption("Posicion NCM :");
    BInsPlz.SetCaption("&Insertar");
    BDelPlz.SetCaption("&Dar de baja");
    for (dorquin::Dorquin* c : {&AcIafidoc, &AcCaficVen, &ACNcm}) {
        c->SetTypeMask(dorquin::CK_TIPOS::TText);
        c->SetUpperCase(true);
    }
    for (dorquin::Dorquin* c : {&AcIafidoc, &AcCaficVen, &AcQaficanc})
        c->SetTypeOfList(dorquin::CK_List::TWithoutList);
    AcIafidoc.SetMaxLength(39);
    AcCaficVen.SetMaxLength(11);
    AcCaficVen.SetFixedLength(11);
    ACNcm.SetMaxLength(10);
    ACNcm.SetFixedLength(10);
    ACNcm.SetTypeOfList(dorquin::CK_List::TButton);
    AcQaficanc.SetTypeMask(dorquin::CK_TIPOS::TDecimal);
    AcQaficanc.SetNIntegers(14);
    AcQaficanc.SetNDecimals(2);
    // Fourteen integer digits, a decimal mark and two decimals take 17 characters. The limit of 21
    // leaves four more, as many as the thousands separators of a 14-digit number.
    AcQaficanc.SetMaxLength(21);
    AcQaficanc.SetAlignment(forms::Alignment::Right);
    lVInsPlz.AddColumn("Factura / remito", 2800);
    lVInsPlz.AddColumn("CUIT Vendedor", 1700);
    lVInsPlz.AddColumn("Posicion NCM", 1700);
    lVInsPlz.AddColumn("Cantidad", 1900, forms::Alignment::Right);
    // Two columns of width 0 hold sub-items 4 and 5 out of view, so the visible data ends at
    // sub-item 3, the quantity.
    lVInsPlz.AddColumn("", 0);
    lVInsPlz.AddColumn("", 0);
    lVInsPlz.SetMultiSelect(true);
    for (dorquin::Dorquin* c : {&AcIafidoc, &AcCaficVen, &AcQaficanc})
        c->OnGotFocus.Connect([this] { Atrapa([this] { EnfocaSolapa(7); }); });
    for (dorquin::Dorquin* c : {&AcIafidoc, &AcCaficVen, &AcQaficanc, &ACNcm})
        c->OnValidate.Connect(
            [c](bool& cancel) { Atrapa(cancel, [&] { c->NewValidate(cancel); }); });
    // Three fields of this tab have a text rule of their own besides NewValidate. AcIafidoc has
    // none and relies on the general check connected above.
    AcCaficVen.OnValidateText.Connect(
        [this](bool& cancel) { Atrapa(cancel, [&] { AcCaficVen_ValidateText(cancel); }); });
    AcQaficanc.OnValidateText.Connect(
        [this](bool& cancel) { Atrapa(cancel, [&] { AcQaficanc_ValidateText(cancel); }); });
    ACNcm.OnValidateText.Connect(
        [this](bool& cancel) { Atrapa(cancel, [&] { ACNcm_ValidateText(cancel); }); });
    ACNcm.OnClickButton.Connect([this] { Atrapa([this] { ACNcm_ClickButton(); }); });
    BInsPlz.OnClick.Connect([this] { BInsPlz_Click(); });
    BDelPlz.OnClick.Connect([this] { Atrapa([this] { BDelPlz_Click(); }); });
    lVInsPlz.OnKeyDown.Connect(
        [this](int& key, int& shift) { Atrapa([&] { lVInsPlz_KeyDown(key, shift); }); });
    lVInsPlz.OnDblClick.Connect([this] { Atrapa([this] { lVInsPlz_DblClick(); }); });
}

// Brings the page of a focused field to the front. If that tab is disabled, focus moves to BPresup
// when it can take it, and tab 0 is shown, so the user is not left typing on a disabled page.
void FItem::EnfocaSolapa(int16_t tab) {
    if (TInfo_.TabEnabled(tab)) {
        TInfo_.SetTab(tab);
        return;
    }
    if (BPresup.CanReachFocus()) BPresup.SetFocus();
    TInfo_.SetTab(0);
}

// The list is emptied before the check on certificates, so a declaration that takes none shows no
// lines left from an earlier item. It needs gAraCall.Nart, so the header must be loaded first.
void FItem::CargaCtc() {
    lVCtc.Clear();
    if (!later::CtcFnc::VerifIngCtc(Globales::gIddt, "")) return;
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(
        "SELECT IETI, NIIMORDEN, NETIVER, NCIDSRES FROM CID WHERE IDDT = ? AND NART = ? "
        "ORDER BY IETI, NIIMORDEN",
        {rt::Variant(Globales::gIddt), rt::Variant(gAraCall.Nart)}, rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        // Loaded lines get no tag, unlike those BInsCtc_Click adds, which carry gCodSi. Code that
        // reads the tag can tell the two apart.
        forms::ListItem& l = lVCtc.AddItem(UtilFnc::NzStr(rs->Value("IETI")));
        l.SetSubItem(1, Entero(rs->Value("NIIMORDEN")));
        l.SetSubItem(2, Entero(rs->Value("NETIVER")));
        l.SetSubItem(3, rt::Format(UtilFnc::NzDec(rs->Value("NCIDSRES")), kFormatoDos));
        l.SetSubItem(4, "");
    }
    rs->Close();
}

// The field's current text is handed to the chooser. An empty answer means nothing was chosen, and
// the field keeps what it had.
void FItem::AcICtc_ClickButton() {
    const std::string elegido = later::Certificados::EligeCtc(*this, Texto(AcICtc));
    if (!elegido.empty()) AcICtc.SetValue(elegido);
}

// Adds a line only after three checks in rising cost: both fields filled, the line not yet in the
// list, and the service's confirmation. The service is thus never asked about an incomplete or
// repeated line.
void FItem::BInsCtc_Click() {
    try {
        // Declared inside the try, so it is destroyed before the catch block shows its message.
        // The early exits set the normal pointer themselves before opening a box.
        forms::Hourglass reloj;
        if (AcICtc.Text().empty() || AcInsCtc.Text().empty()) {
            reloj.Normal();
            Catalogo::MsgError(2002);
            if (AcICtc.CanReachFocus()) AcICtc.SetFocus();
            return;
        }
        const std::string ictc = Texto(AcICtc);
        // The field takes at most two integer digits, so the value stays within 99 and fits the
        // 16-bit type.
        const int16_t linea = rt::Variant(AcInsCtc.Text()).ToInteger();
        if (later::BatchFnc::ExisteCtc(*this, ictc, linea)) {
            reloj.Normal();
            Catalogo::MsgError(2001);
            return;
        }
        ado::RecordsetPtr respuesta;
        std::string error = "0";
        // Two kinds of refusal follow. A false result means the call failed, and error holds the
        // text to show; a true result still needs its OK column read, as done below.
        if (!later::CtcFnc::VerificaCtc(ictc, linea, respuesta,
                                        ItemDb::GetImportador(Globales::gIddt), Texto(AcIespnce),
                                        Texto(AcCartuntdcl), error)) {
            reloj.Normal();
            forms::MsgBox(error, forms::mb::OKOnly | forms::mb::Critical, kTituloCtc);
            return;
        }
        // Any value but "OK" is itself the explanation and is shown to the user as it came.
        const std::string ok = UtilFnc::NzStr(respuesta->Value("OK"));
        if (ok != "OK") {
            reloj.Normal();
            forms::MsgBox(ok, forms::mb::OKOnly | forms::mb::Critical, kTituloCtc);
            return;
        }
        // The texts are taken from the fields here, so this must stay ahead of the loop that
        // clears them. Version and residue come from the answer, not from the user.
        forms::ListItem& l = lVCtc.AddItem(AcICtc.Text());
        l.SetSubItem(1, AcInsCtc.Text());
        l.SetSubItem(2, UtilFnc::NzStr(respuesta->Value("C3")));
        l.SetSubItem(3, rt::Format(respuesta->Value("C4"), kFormatoDos));
        l.SetSubItem(4, "");
        l.SetTag(Globales::gCodSi);
        for (dorquin::Dorquin* c : {&AcICtc, &AcInsCtc}) {
            c->SetText("");
            BMain::AplicaIndicador(*c, "F");
        }
        // Reached only when a line was really added: every refusal above returns earlier, so a
        // rejected certificate does not mark the item as changed.
        SetItemModif(true);
    } catch (const rt::Error& e) {
        solapa::ErrorInsercion(e);
    }
}

// Shared by the button and the Delete key. Removing lines changes the item, so it is marked as
// modified just as after an insertion.
void FItem::BDelCtc_Click() {
    solapa::QuitaSeleccionadas(lVCtc);
    SetItemModif(true);
}

void FItem::lVCtc_KeyDown(int& keyCode, int&) {
    if (keyCode == solapa::kTeclaSupr) BDelCtc_Click();
}

// 4 is the zero-width column. CargaCtc and BInsCtc_Click both leave it empty, so a line has no
// message there until something else writes one.
void FItem::lVCtc_DblClick() {
    solapa::MuestraMensaje(lVCtc, 4);
}

}  // namespace items
