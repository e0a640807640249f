// FPostItem: the entry of a cancellation line on the "Cancelaciones" tab: the seven entry
// fields and their rules, the look-ups over the cover's original cancellations, and
// "&Insertar", which checks the line with the server (the drawback check or the
// cancellation check) before it appends it to the list.
#include <cctype>
#include <string>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/LeeArchivo.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "items/ItemDb.h"
#include "postshipment/FPostCar.h"
#include "postshipment/FPostItem.h"
#include "postshipment/FPostItemCancel.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace {

using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;
using postitem::LineaCancel;

// The title of the server checks' boxes (string 415).
constexpr const char* kTituloCanc = "Cancelaciones...";
// Patterns for rt::Format, not the text it yields: dqnCertif_ValidateText strips "." and searches
// for "," in the result, so the output has points between thousands and a decimal comma.
// Quantities carry six decimals, as acQartuntApu accepts them; amounts carry two.
constexpr const char* kFormatoCantidadCanc = "#,##0.000000";
constexpr const char* kFormatoMontoCanc = "#,##0.00";
constexpr const char* kTemporalNoDeclarada =
    "La Temporal NO fue declarada en el embarque original. No podrá utilizarla";
constexpr const char* kFactorNoNumerico = "El campo solo admite valores numéricos.";
constexpr const char* kFactorFormato = "Formato numérico incorrecto. ( Formato NNN,NN ) ";
constexpr const char* kFactorRango =
    "El valor ingresado debe ser mayor a cero y menor o igual a 100.";

// A text value as a filter literal: quoted, its quotes doubled.
std::string LiteralFiltro(const std::string& texto) {
    // Needed because the identifier typed by the broker goes into the filter: a single quote in it
    // would otherwise end the literal early.
    return "'" + rt::Replace(texto, "'", "''") + "'";
}

// An item or sub-item number as the list holds it: "0000" followed by the text, last 4.
std::string CuatroCanc(const std::string& texto) {
    // "12" becomes "000012" and then "0012"; an empty text gives "0000"; a text longer than four
    // characters keeps its last four, so "12345" gives "2345".
    const std::string t = "0000" + texto;
    return t.substr(t.size() - 4);
}

// A whole-number text without its leading zeros ("0001" is "1"); a text that is no whole
// number is left as it is.
std::string SinCerosCanc(const std::string& texto) {
    const std::string t = rt::Trim(texto);
    // The limit of nine digits keeps std::stol in range even where long has 32 bits. An empty text
    // comes back empty, not as "0", while "0000" does become "0".
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
        return t;
    return std::to_string(std::stol(t));
}

std::string TextoCampo(const dorquin::Dorquin& c) {
    return UtilFnc::NzStr(c.Value());
}

rt::Decimal NumeroCampo(const dorquin::Dorquin& c) {
    return Catalogo::ValorDecimal(c.Text());
}

// The kind of the last accepted identifier, kept in cmdInsCanc's Tag; 0 when none.
int16_t TipoEnTag(const forms::CommandButton& b) {
    const std::string tag = rt::Trim(b.Tag());
    // The handlers here write the tag with std::to_string from an int16_t, so the narrowing below
    // loses nothing for those values. An empty tag, or one with other characters, counts as no
    // kind.
    if (tag.empty() || tag.find_first_not_of("-0123456789") != std::string::npos) return 0;
    return static_cast<int16_t>(std::stoi(tag));
}

// Clears the record set's filter however the caller leaves.
struct SinFiltro {
    // A reference, not a copy of the pointer: the caller's RecordsetPtr must outlive this guard.
    const ado::RecordsetPtr& rs;
    ~SinFiltro() {
        // A destructor is implicitly noexcept, so an exception leaving it would end the program; a
        // failure to clear the filter is therefore swallowed.
        try {
            if (rs) rs->SetFilter(rt::Variant(std::string()));
        } catch (...) {
        }
    }
};

// The normal pointer comes back before the box opens, since the box is modal and the hourglass
// would otherwise stay on while the broker reads it.
void CajaCanc(forms::Hourglass& reloj, const std::string& texto, int icono) {
    reloj.Normal();
    forms::MsgBox(texto, forms::mb::OKOnly | icono, kTituloCanc);
}

}  // namespace

// Wires the entry row of the tab. The order of Connect calls matters little, but each handler must
// be connected once: a second call of this method would run the checks twice per field.
void FPostItem::ConectaCancelEntrada() {
    const std::pair<forms::Label*, const char*> etiquetas[] = {
        {&LaIddtApu, "Declaración"},     {&LaNartApu, "Item"},
        {&LaNSbtApu, "Sub Item"},        {&LaQartuntApu, "a Cancelar"},
        {&LaCertif, "Fact.Ponderación"}, {&LaNroOr, "Nº Orden"},
        {&LaExpte, "Cert.Proc.Prod."},   {&LaDDDTVenSus, "Vencimiento"},
        {&LaQARTUNTDSP, "Disponible"},
    };
    for (const auto& [etiqueta, texto] : etiquetas) etiqueta->SetCaption(texto);
    lblQARTUNTDSP.SetAlignment(forms::Alignment::Right);
    acIddtApu.SetTypeMask(CK_TIPOS::TText);
    acIddtApu.SetUpperCase(true);
    acIddtApu.SetMaxLength(16);
    acNartApu.SetTypeMask(CK_TIPOS::TIntCero);
    acNartApu.SetNIntegers(4);
    acQartuntApu.SetTypeMask(CK_TIPOS::TDecimal);
    acQartuntApu.SetNIntegers(14);
    acQartuntApu.SetNDecimals(6);
    // Room for the widest formatted value: 14 whole digits, 4 thousands points, the decimal comma
    // and 6 decimals make 25 characters.
    acQartuntApu.SetMaxLength(25);
    acQartuntApu.SetNegative(false);
    acQartuntApu.SetNFormat(true);
    acQartuntApu.SetAlignment(forms::Alignment::Right);
    dqnExpte.SetTypeMask(CK_TIPOS::TText);
    dqnExpte.SetUpperCase(true);
    for (dorquin::Dorquin* c :
         {&acIddtApu, &acNartApu, &acNSbtAPu, &acQartuntApu, &dqnExpte, &dqnNroOr, &dqnCertif}) {
        c->SetButtonVisible(false);
        // Focus may reach one of these fields while another tab is in front, for instance by
        // keyboard; the handler then brings tab 2 forward so the broker sees the field being typed
        // in.
        c->OnGotFocus.Connect([this] { EnfocaSolapa(2); });
        // acIddtApu is left out because its own handler, acIddtApu_Validate, calls NewValidate
        // first and then adds its rule; connected here too, it would be validated twice. The
        // lambda copies the pointer c, since the loop variable is gone by the time the event
        // fires.
        if (c != &acIddtApu) c->OnValidate.Connect([c](bool& cancel) { c->NewValidate(cancel); });
    }
    acIddtApu.OnValidate.Connect([this](bool& cancel) { acIddtApu_Validate(cancel); });
    acIddtApu.OnValidateText.Connect([this](bool& cancel) { acIddtApu_ValidateText(cancel); });
    // Any sub-item text is accepted on leaving the field; it is tested later, in the duplicate
    // search and the server checks of cmdInsCanc_Click.
    acNSbtAPu.OnValidateText.Connect([](bool& cancel) { cancel = false; });
    acQartuntApu.OnValidateText.Connect(
        [this](bool& cancel) { acQartuntApu_ValidateText(cancel); });
    dqnCertif.OnValidateText.Connect([this](bool& cancel) { dqnCertif_ValidateText(cancel); });
    cmdInsCanc.OnClick.Connect([this] { cmdInsCanc_Click(); });
}

void FPostItem::EnfocaSolapa(int solapa) {
    // Tab 1 is the fallback when the wanted tab is disabled. Returning when the target is already
    // in front avoids redrawing the tab at each change of field, and MuestraSolapa must follow
    // SetTab because it decides which controls are visible.
    const int destino = StItem.TabEnabled(solapa) ? solapa : 1;
    if (StItem.Tab() == destino) return;
    StItem.SetTab(destino);
    MuestraSolapa();
}

void FPostItem::EnfocaDeclaracionApu() {
    // Skipped without an error when the field cannot take the focus, so callers may use it
    // whichever tab is in front.
    if (acIddtApu.CanReachFocus()) acIddtApu.SetFocus();
}

rt::Decimal FPostItem::CantidadDeclarada() {
    // Reads the entry field AcQartuntdcl, the shipped quantity being typed, not the label
    // LaQartuntdclDesc beside it.
    return NumeroCampo(AcQartuntdcl);
}

bool FPostItem::CancelDupPost(const std::string& pIddtApu, const std::string& pNartApu,
                              const std::string& pNSbtAPu) {
    const int n = lstCancel.ItemCount();
    for (int i = 1; i <= n; ++i) {
        const forms::ListItem& l = lstCancel.Item(i);
        // Compared as text, so the caller must pass the numbers as the list holds them: "1" does
        // not match a listed "0001". cmdInsCanc_Click pads them with CuatroCanc first. List items
        // count from 1.
        if (l.Text() == pIddtApu && l.SubItem(1) == pNartApu && l.SubItem(2) == pNSbtAPu)
            return true;
    }
    return false;
}

int FPostItem::BuscaTemporal(const ado::RecordsetPtr& pDCN) {
    // A null or empty record set counts as not found; leaving here also avoids MoveFirst, which
    // ADO refuses on an empty set.
    if (!pDCN || (pDCN->Bof() && pDCN->Eof())) return 0;
    // Declared before the filter is set, so the cover's shared record set gets its rows back on
    // return and also when SetFilter throws.
    SinFiltro limpia{pDCN};
    pDCN->MoveFirst();
    pDCN->SetFilter(rt::Variant("IDCN = " + LiteralFiltro(gIddt) +
                                " AND IDCNAPU = " + LiteralFiltro(acIddtApu.Text())));
    // After a filter is set the record set stands on its first matching row, or at Eof when none
    // matches. The result is computed before the guard clears the filter.
    return pDCN->Eof() ? 0 : 1;
}

rt::Decimal FPostItem::GetApuOriginal(const std::string& pIddt, const std::string& pNart,
                                      const std::string& pIdcnapu, const std::string& pNartApu,
                                      const std::string& pIsbtApu, const ado::RecordsetPtr& pDCN) {
    if (!pDCN) return rt::Decimal(0);
    SinFiltro limpia{pDCN};
    if (pDCN->Bof() && pDCN->Eof()) return rt::Decimal(0);
    // A filter left by an earlier caller would hide rows, so it is dropped before the search
    // starts.
    pDCN->SetFilter(rt::Variant(std::string()));
    pDCN->MoveFirst();
    // Declaration, item and cancelled identifier are matched as text, so pNart must be written as
    // in NDCNART. The cancelled item and sub-item stay out of the filter because their leading
    // zeros may differ.
    pDCN->SetFilter(rt::Variant("IDCN = " + LiteralFiltro(pIddt) +
                                " AND NDCNART = " + LiteralFiltro(pNart) +
                                " AND IDCNAPU = " + LiteralFiltro(pIdcnapu)));
    // Item and sub-item compared as numbers, whichever way the rows write them.
    const std::string item = SinCerosCanc(pNartApu), subItem = SinCerosCanc(pIsbtApu);
    for (; !pDCN->Eof(); pDCN->MoveNext()) {
        // Both sides lose their leading zeros, so a row with "0001" matches a request for "1". The
        // first match wins, and its quantity is read before the guard clears the filter and moves
        // the position.
        if (SinCerosCanc(UtilFnc::NzStr(pDCN->Value("NDCNARTAPU"))) == item &&
            SinCerosCanc(UtilFnc::NzStr(pDCN->Value("NDCNSBTAPU"))) == subItem)
            return UtilFnc::NzDec(pDCN->Value("QDCNAPU"));
    }
    return rt::Decimal(0);
}

// Three tests in turn: the identifier's own rule, which also yields its kind; the SINCTRL entry in
// PTR for the destination type; and the search in the original cancellations. Only an identifier
// that passes them all reaches the tag and the indicators, so a refused one leaves the previous
// kind in place.
void FPostItem::acIddtApu_ValidateText(bool& cancel) {
    Chequea(cancel, [&] {
        std::string codigo = "0";  // the refusal's number, shown by Rechazo
        int16_t tipo = 0;
        if (!later::BatchFnc::ValidaIddtApu(acIddtApu.Text(), codigo, tipo)) {
            Rechazo(codigo);
            cancel = true;
            return;
        }
        // Four characters of the declaration's text number from position 6; they select the PTR
        // entry.
        const std::string tipoDest = rt::Mid(gIddtext, 6, 4);
        ado::RecordsetPtr ptr;
        const bool sinCtrl =
            Globales::DataBase().GetRs("SELECT * FROM PTR WHERE CTPT = 'SINCTRL' AND CPTRNAT = ?",
                                       {rt::Variant(tipoDest)}, ptr);
        ptr->Close();
        // The original shipment must have declared the identifier, unless the SINCTRL look-up
        // succeeded or gCSTADBK is "S". The search comes last in the condition, so it does not run
        // when either exemption applies.
        if (!sinCtrl && gCSTADBK != "S" && BuscaTemporal(cover_->grsDCNORI) == 0) {
            forms::MsgBox(kTemporalNoDeclarada, forms::mb::Critical,
                          " TEKAL NOVRA -  " + acIddtApu.Text());
            cancel = true;
            return;
        }
        // Kept for acIddtApu_Validate, which reads it back through TipoEnTag to tell a drawback
        // imputation from other cancellations.
        cmdInsCanc.SetTag(std::to_string(tipo));
        for (dorquin::Dorquin* c : {&acNartApu, &acNSbtAPu, &acQartuntApu})
            BMain::AplicaIndicador(*c, "O");
    });
}

// The control's own validation runs first and a refusal ends the method. Afterwards the indicators
// of the other fields follow the identifier: an empty one sets item, sub-item and quantity to "F";
// a filled one sets certificate and factor to "F" and the order number to "F" for drawback or "P"
// otherwise.
void FPostItem::acIddtApu_Validate(bool& cancel) {
    acIddtApu.NewValidate(cancel);
    if (cancel) return;
    Chequea(cancel, [&] {
        if (acIddtApu.Text().empty())
            for (dorquin::Dorquin* c : {&acNartApu, &acNSbtAPu, &acQartuntApu})
                BMain::AplicaIndicador(*c, "F");
        const std::string apu = TextoCampo(acIddtApu);
        if (apu.empty()) return;
        std::string mensaje;
        const bool dbk =
            later::DrawBack::EsImputacionDbk(gCSTADBK, apu, TipoEnTag(cmdInsCanc), mensaje);
        BMain::AplicaIndicador(dqnExpte, "F");
        BMain::AplicaIndicador(dqnCertif, "F");
        BMain::AplicaIndicador(dqnNroOr, dbk ? "F" : "P");
    });
}

void FPostItem::acQartuntApu_ValidateText(bool& cancel) {
    Chequea(cancel, [&] {
        const rt::Decimal cantidad = NumeroCampo(acQartuntApu);
        // With no shipped quantity typed yet the rule is skipped, and the quantity to cancel is
        // accepted as it stands.
        if (!NumeroCampo(AcQartuntdcl).IsZero()) {
            std::string codigo = "0";  // the refusal's number, shown by Rechazo
            if (!later::BatchFnc::ValidaQartUntApu(cantidad, codigo)) {
                Rechazo(codigo);
                cancel = true;
                return;
            }
        }
        // Changing the quantity of a drawback line marks the item as not valid at once, before the
        // line is inserted again. With an original of 100, typing 80 stores the mark and typing
        // 100 does not. A quantity refused above never gets here.
        if (gLineaApu.Dbk == Globales::gCodSi && cantidad != gLineaApu.CantOriginal)
            GrabaEstadoItem(false);
        cancel = false;
    });
}

// Normalises the weighting factor and then tests it. "12,5" is formatted to "12,50", passes and is
// written back in that form. "100" becomes "100,00" and is still accepted. It has its own error
// handling instead of Chequea, so an rt::Error always refuses the value here.
void FPostItem::dqnCertif_ValidateText(bool& cancel) {
    const auto refusa = [&cancel](const char* texto) {
        forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, "Error");
        cancel = true;
    };
    try {
        const std::string texto = dqnCertif.Text();
        if (!rt::IsNumeric(texto)) return refusa(kFactorNoNumerico);
        const std::string coma = rt::Replace(texto, ".", ",");
        // Formatting puts points between thousands, and these are removed so that only the decimal
        // comma remains: "1234,5" becomes "1.234,50" and then "1234,50".
        const std::string escrito =
            rt::Replace(rt::Format(rt::Variant(coma), kFormatoMontoCanc), ".", "");
        if (!later::LeeArchivo::EsNumeroValido(escrito, "#.##0,0")) return refusa(kFactorFormato);
        const rt::Decimal valor =
            UtilFnc::Redondea(rt::Variant(rt::ParseRegionalNumber(escrito)), 2);
        // Counts the digits before the comma: in "12,50" the comma is at position 3, so there are
        // 2 whole digits. Without a comma the whole length counts.
        const long separador = rt::InStr(escrito, ",");
        const long enteros = separador > 0 ? separador - 1 : rt::Len(escrito);
        // The test uses the value after rounding to two decimals, so "0,004" has become "0,00" and
        // is refused as not above zero.
        if (!(valor > rt::Decimal(0)) || valor > rt::Decimal(100) || enteros > 3)
            return refusa(kFactorRango);
        dqnCertif.SetText(escrito);
        cancel = false;
    } catch (const rt::Error& e) {
        cancel = true;
        ErrorEvento(e);
    }
}

// Works in one pass: mandatory fields, duplicates, a line built from the fields and gLineaApu, one
// of the two server checks, then the append. A refusal returns before Agrega, so the list stays
// unchanged and the typed values remain for correction.
void FPostItem::cmdInsCanc_Click() {
    forms::Hourglass reloj;
    try {
        // 1. The mandatory fields.
        const bool factorFalta =
            dqnCertif.Text().empty() && dqnCertif.TypeUse() == CK_TypeUse::TOptional;
        // An empty factor stops the insertion only while the field's TypeUse is TOptional; the
        // other four fields are required in every case.
        if (acIddtApu.Text().empty() || acNartApu.Text().empty() || acNSbtAPu.Text().empty() ||
            acQartuntApu.Text().empty() || factorFalta) {
            reloj.Normal();
            Catalogo::MsgError(2002);
            EnfocaDeclaracionApu();
            return;
        }
        const std::string iddtApu = TextoCampo(acIddtApu);
        // 2. The same line already listed (item and sub-item with four digits, as listed).
        const std::string item = CuatroCanc(acNartApu.Text());
        const std::string subItem = CuatroCanc(acNSbtAPu.Text());
        // Must use the padded numbers: item "1" is listed as "0001" and would otherwise not be
        // found.
        if (CancelDupPost(iddtApu, item, subItem)) {
            reloj.Normal();
            Catalogo::MsgError(2001);
            return;
        }
        // 3. The new line starts from the line under change.
        LineaCancel c;
        // The typed fields give the identity and quantities; the rest is copied from gLineaApu, so
        // an unchanged line keeps its tariff position, drawback data and amounts. The checks below
        // overwrite those copies with fresh results.
        c.declaracion = acIddtApu.Text();
        c.item = item;
        c.subItem = subItem;
        c.cantidad = rt::Format(NumeroCampo(acQartuntApu), kFormatoCantidadCanc);
        c.expediente = TextoCampo(dqnExpte);
        c.orden = dqnNroOr.Text().empty() ? std::string() : TextoCampo(dqnNroOr);
        c.factor = TextoCampo(dqnCertif);
        c.posicion = gLineaApu.Posicion;
        c.ncmDistinta = gLineaApu.Ncms;
        rt::Decimal disponible = gLineaApu.Disponible;
        c.drawback = gLineaApu.Dbk;
        c.iddtDbk = gLineaApu.C1;
        c.tax1 = gLineaApu.C3;
        // A drawback amount is "#,##0.00"; a line without the tax keeps it empty.
        const auto montoApu = [](const std::string& tax, const rt::Decimal& m) {
            // No tax and a zero amount give an empty text. A tax with zero gives "0,00", and an
            // amount without a tax is still written.
            return tax.empty() && m.IsZero() ? std::string() : rt::Format(m, kFormatoMontoCanc);
        };
        c.monto1 = montoApu(gLineaApu.C3, gLineaApu.Q630);
        c.tax2 = gLineaApu.TAX632;
        c.monto2 = montoApu(gLineaApu.TAX632, gLineaApu.Q632);
        c.original = rt::Format(gLineaApu.CantOriginal, kFormatoCantidadCanc);
        c.qeti = rt::Format(gLineaApu.QETI, kFormatoMontoCanc);
        c.qiim = rt::Format(gLineaApu.QIIM, kFormatoMontoCanc);
        c.ordenInsumo = "0";
        // The kind is worked out again from the identifier instead of being read from the tag, and
        // the tag is then brought in line with it.
        const int16_t tipo = BCompartido::VerifIddtCancelada(Globales::gAduanaActual, iddtApu);
        cmdInsCanc.SetTag(std::to_string(tipo));
        // Stored before the server is asked, so the item stays marked as not valid even when the
        // check refuses the line or raises an error.
        GrabaEstadoItem(false);

        const rt::Decimal cantidad = NumeroCampo(acQartuntApu);
        // 4. A line of the original cancellations back with its quantity: no check.
        const bool sinCambio = cantidad == gLineaApu.CantOriginal && !gLineaApu.Posicion.empty();
        // Skipping needs both an equal quantity and a known tariff position. If 50 was taken out
        // and 50 comes back with its position, no check runs. With an empty position the check
        // runs even when the quantities agree, for example both zero.
        if (!sinCambio) {
            std::string mensaje = "0";
            std::string sinMensaje;
            // The checks receive plain numbers, "1", while the list keeps "0001".
            const std::string nart = SinCerosCanc(acNartApu.Text());
            const std::string nsbt = SinCerosCanc(acNSbtAPu.Text());
            if (later::DrawBack::EsImputacionDbk(gCSTADBK, iddtApu, tipo, sinMensaje)) {
                // 5. A drawback imputation.
                for (dorquin::Dorquin* d : {&dqnExpte, &dqnNroOr, &dqnCertif}) {
                    if (d->Text().empty() && d->TypeUse() == CK_TypeUse::TOptional) {
                        reloj.Normal();
                        Catalogo::MsgError(2002);
                        EnfocaDeclaracionApu();
                        return;
                    }
                }
                // An empty text or one with other characters gives order 0; "007" gives 7.
                const std::string ordenTexto = SinCerosCanc(dqnNroOr.Text());
                const int16_t orden = !ordenTexto.empty() && ordenTexto.find_first_not_of(
                                                                 "0123456789") == std::string::npos
                                          ? static_cast<int16_t>(std::stoi(ordenTexto))
                                          : int16_t{0};
                ado::RecordsetPtr respuesta;
                // The certificate of the production process goes in EXPTE and the weighting
                // factor in CERTIF, as the store's check of the whole list sends them.
                if (!later::DrawBack::VerificaApuDbk(
                        iddtApu, nart, nsbt, cantidad, dqnExpte.Text(), orden, dqnCertif.Text(),
                        respuesta, ItemDb::GetImportador(rt::Variant(gIddtext)),
                        LaIespnceDesc.Caption(), LaCartuntdclDesc.Caption(),
                        NumeroCampo(AcQartuntdcl), Globales::DataBase().PtrCNat("PROCDDT", 3),
                        gLineaApu.CantOriginal, mensaje)) {
                    // First of two refusals: the call itself failed, and the reason is in mensaje.
                    // The columns of respuesta are read only once this test has passed.
                    CajaCanc(reloj, mensaje, forms::mb::Critical);
                    return;
                }
                const auto valor = [&](const char* campo) {
                    return UtilFnc::NzStr(respuesta->Value(campo));
                };
                const auto monto = [&](const char* campo) {
                    return rt::Format(UtilFnc::NzDec(respuesta->Value(campo)), kFormatoMontoCanc);
                };
                // Second refusal: the call worked, but the column OK holds something other than
                // "OK", and that content is the text shown to the broker.
                if (valor("OK") != "OK") {
                    CajaCanc(reloj, valor("OK"), forms::mb::Critical);
                    return;
                }
                // The reply replaces what came from gLineaApu, including the amounts, since they
                // belonged to the quantity before the change.
                c.posicion = valor("C2");
                c.ncmDistinta = valor("NCMS");
                c.drawback = Globales::gCodSi;
                c.iddtDbk = valor("C1");
                c.tax1 = valor("C3");
                c.tax2 = valor("TAX632");
                c.monto1 = monto("Q630");
                c.monto2 = monto("Q632");
                c.qeti = monto("QETI");
                c.qiim = monto("QIIM");
                c.ordenInsumo.clear();
            } else {
                // 6. Any other line: the cancellation check.
                std::string vence, indicador, posicionApu;
                if (!later::BatchFnc::ValidaCancelacionSrvPost(
                        iddtApu, nart, nsbt, vence, disponible, cantidad, LaIespnceDesc.Caption(),
                        indicador, posicionApu, mensaje, tipo)) {
                    // Expiry date and available quantity are shown only on refusal, so the broker
                    // can correct the quantity against them; after a success both labels are
                    // emptied.
                    lblDDDTVenSus.SetCaption(vence);
                    lblQARTUNTDSP.SetCaption(rt::Format(disponible, kFormatoCantidadCanc));
                    CajaCanc(reloj, mensaje, forms::mb::Critical);
                    return;
                }
                c.drawback = Globales::gCodNo;
                // An empty result does not erase the position or indicator inherited from
                // gLineaApu.
                if (!posicionApu.empty()) c.posicion = posicionApu;
                if (!indicador.empty()) c.ncmDistinta = indicador;
                // Here the line has passed, so the text is just a warning and the line is still
                // appended. mensaje starts as "0", which means there is nothing to show.
                if (!mensaje.empty() && mensaje != "0")
                    CajaCanc(reloj, mensaje, forms::mb::Exclamation);
            }
        }
        // 7. The line appended.
        if (c.posicion.empty()) c.posicion = " ";
        // Holds the figure handled by the cancellation check when that ran; for a drawback or
        // unchanged line it is still the one from gLineaApu.
        c.disponible = rt::Format(disponible, kFormatoCantidadCanc);
        c.nota.clear();
        c.Agrega(lstCancel);
        // 8. The fields emptied for the next line.
        for (dorquin::Dorquin* d :
             {&acIddtApu, &acNartApu, &acNSbtAPu, &acQartuntApu, &dqnExpte, &dqnNroOr, &dqnCertif})
            d->SetValue(rt::Variant(std::string()));
        lblDDDTVenSus.SetCaption("");
        lblQARTUNTDSP.SetCaption("");
        // Must come after the append: otherwise the next line would inherit the position, drawback
        // data and original quantity of this one, and could even pass as unchanged in step 4.
        LimpiaLineaCancel();
    } catch (const rt::Error& e) {
        // The pointer is restored before ErrorEvento reports. An error raised by a check comes
        // before Agrega, so nothing has been added to the list.
        reloj.Normal();
        ErrorEvento(e);
    }
}
