/*
 * Converts values, fits texts, checks entry controls and records errors for the windows and
 * database routines, keeping no state of its own between calls. The control functions walk a
 * window or a list, pick out the dorquin controls through Entrada, and share Rechaza, which has a
 * control validate itself, and Rechazo, whose false ends the walk. The IsTextOk flag links them:
 * LimpiaForm and BloqueaControles reset it, and ValidaForm and ValidaControles skip a control that
 * has it set. WriteLogFile writes through EscribeArchivo, which turns a stream failure into a
 * raised error. CreaRsErrores must have opened a list before AgregaError adds to it.
 */
#include "core/UtilFnc.h"

#include <algorithm>

#include <fstream>

#include "ado/sql.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/later/ItemDb.h"
#include "core/later/LeeArchivo.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "rt/encoding.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace UtilFnc {

// ---- Null-safe values and conversions ----

std::string NzStr(const rt::Variant& v) {
    return v.IsNull() ? std::string() : v.ToString();
}

rt::Decimal NzDec(const rt::Variant& v) {
    return v.IsNull() ? rt::Decimal(0) : v.ToDecimal();
}

rt::Date NzFecha(const rt::Variant& v) {
    return v.IsNull() ? rt::Date() : v.ToDate();
}

std::string NzStr(const ado::Field& f) {
    return NzStr(f.Value());
}
rt::Decimal NzDec(const ado::Field& f) {
    return NzDec(f.Value());
}
rt::Date NzFecha(const ado::Field& f) {
    return NzFecha(f.Value());
}

// Counts from 1 January of the year, months first and then days, which is what makes excess parts
// roll over: "31/02/2024" goes to 1 February and then 30 days on, to 2 March 2024. The parts are
// taken by position, so day and month need their leading zeros.
rt::Date FechaDate(const std::string& texto) {
    if (texto.empty()) return rt::Date(1980, 1, 1);
    const int anio = rt::Variant(rt::Mid(texto, 7, 4)).ToInteger();
    const int mes = rt::Variant(rt::Mid(texto, 4, 2)).ToInteger();
    const int dia = rt::Variant(rt::Mid(texto, 1, 2)).ToInteger();
    // As the runtime's DateSerial: months and days out of range roll over.
    return rt::Date(anio, 1, 1).AddMonths(mes - 1).AddDays(dia - 1);
}

rt::Variant NuloSiVacio(const rt::Variant& v) {
    if (v.IsEmpty() || v.IsNull()) return rt::Null;
    const std::string texto = v.ToString();
    // The test is on the exact text, so "00" or a single space is still a value and comes back
    // unchanged.
    if (texto.empty() || texto == "0") return rt::Null;
    return v;
}

rt::Decimal Redondea(const rt::Variant& valor, int16_t decimales) {
    return valor.ToDecimal().RoundHalfAwayFromZero(decimales);
}

rt::Decimal DecimalPunto(const std::string& texto) {
    return Catalogo::ValorDecimal(rt::Replace(texto, ".", ","));
}

// ---- Texts ----

void Reemplaza(std::string& texto, const std::string& busca, const std::string& reemplazo) {
    // Only the first character of busca is searched for: with "ab", each "a" is replaced and "b"
    // stays. An empty busca leaves the text as it was.
    if (busca.empty()) return;
    texto = rt::Replace(texto, rt::Left(busca, 1), reemplazo);
}

void QuitaCaracter(std::string& texto, const std::string& caracter) {
    Reemplaza(texto, caracter, "");
}

std::string DobleComilla(const rt::Variant& v) {
    if (v.IsNull()) return "";
    return rt::Replace(v.ToString(), "'", "''");
}

std::string NumeroSql(const std::string& texto) {
    // The points must go before the comma is changed: "1.234,56" becomes "1234,56" and then
    // "1234.56". In the other order the new decimal point would be removed too, giving "123456".
    return rt::Replace(rt::Replace(texto, ".", ""), ",", ".");
}

std::string ValorSql(const std::string& valor, long tipo) {
    if (valor.empty()) return "NULL";
    if (ado::IsNumericType(tipo)) {
        // The literal is built from the parsed number, not from the incoming text, so nothing but
        // a number can reach the statement for a numeric column.
        const auto n = rt::Decimal::TryParse(rt::Trim(valor));
        if (!n) {
            rt::Raise(rt::err::kTypeMismatch, "UtilFnc.ValorSql",
                      "Type mismatch: '" + valor + "' is no number");
        }
        return ado::sql::NumberLiteral(*n);
    }
    switch (tipo) {
        case ado::adDate:
        case ado::adDBTime:
        case ado::adDBTimeStamp: {
            std::string fecha = valor;
            return Globales::DataBase().DBDate(fecha);
        }
        default:
            // Texts, and any other kind, as a quoted literal.
            return "'" + rt::Replace(valor, "'", "''") + "'";
    }
}

std::string LimpiaTexto(std::string& texto) {
    static constexpr std::pair<const char*, const char*> kCambios[] = {
        {"'", "\""}, {"`", "\""}, {"°", "."}, {"º", "."}, {"±", "+"},
        {"²", "2"},  {"È", "E"},  {"Ë", "E"}, {"Ê", "E"}, {"É", "E"},
    };
    // No replacement is itself a searched character, so the order of the pairs does not matter.
    // Lower-case accented letters are not in the table and stay.
    for (const auto& [de, a] : kCambios)
        if (texto.find(de) != std::string::npos) texto = rt::Replace(texto, de, a);
    return texto;
}

namespace {

// One line: the text, or its beginning cut with "..." so that it fits.
std::string CortaLinea(const MedidaTexto& medida, const std::string& t, int32_t ancho) {
    if (medida(t) <= ancho) return t;
    const long n = rt::Len(t);
    // k ends as the length of the shortest beginning that is too wide, or as the whole length. The
    // last three of those characters give way to the dots: k = 9 keeps 6 characters and adds
    // "...", and k of 3 or less leaves the dots alone.
    long k = 1;
    while (k < n && medida(rt::Left(t, k)) <= ancho) ++k;
    return k <= 3 ? std::string("...") : rt::Left(t, k - 3) + "...";
}

// Fills lines greedily. t is the text still to place, c the longest run of whole words found to
// fit the current line, l the position of the space that ends that run, and i the current line.
// With one unit per character, width 8 and 2 lines, "uno dos tres cuatro" gives "uno dos" and then
// "tres..."; with 3 lines "cuatro" gets the last line. The caller passes t trimmed and at least 2
// lines.
std::string AjustaVariasLineas(const MedidaTexto& medida, std::string t, int32_t ancho,
                               int32_t lineas) {
    std::string r;
    std::string c;
    long i = 1;
    long l = 1;
    while (i <= lineas) {
        // The search starts after the last accepted space. At the start of a line l is 1, which
        // skips no space because t is trimmed and begins with a letter of its first word.
        const long p = rt::InStr(l + 1, t, " ");
        if (p > 0) {
            const std::string candidata = rt::Trim(rt::Left(t, p));
            if (medida(candidata) <= ancho) {
                c = candidata;
                l = p;
                continue;
            }
            // With c empty no space has been accepted and l is still 1, so cutting at l would take
            // nothing off the text. That is why this case cuts at p, the space after the wide
            // word.
            const bool palabraSola = c.empty();
            if (palabraSola) {
                // The first word alone is wider than the box: cut it to fit.
                c = CortaLinea(medida, candidata, ancho);
                t = rt::Trim(rt::Mid(t, p));
            } else {
                c = rt::Trim(rt::Left(t, l));
                t = rt::Trim(rt::Mid(t, l));
            }
            ++i;
            if (i > lineas) {
                if (palabraSola) return r + c + "\n";
                // Text remains but no line does, so the end of the last line is given up for the
                // dots: c = "uno dos" with l = 8 keeps 5 characters and gives "uno d...".
                return r + (l > 3 ? rt::Left(c, l - 3) : std::string()) + "...\n";
            }
            r += c + "\n";
            c.clear();
            l = 1;
            continue;
        }
        // No space is left, so s is the last word. It joins c when both fit; otherwise it takes a
        // line of its own if there is one, or is dropped for "..." after c.
        const std::string s = rt::Trim(rt::Mid(t, l));
        if (c.empty()) return r + CortaLinea(medida, s, ancho) + "\n";
        const std::string linea = c + " " + s;
        if (medida(linea) > ancho) {
            if (i < lineas) return r + c + "\n" + s + "\n";
            return r + c + "...\n";
        }
        return r + linea + "\n";
    }
    return r;
}

}  // namespace

std::string AjustaTexto(const MedidaTexto& medida, const std::string& texto, int32_t ancho,
                        int32_t lineas) {
    // Width 0 with one line means no limit, so the text is only trimmed. One-line results carry no
    // line break, while an empty text with two or more lines gives a lone one. Other combinations,
    // such as a negative width, give "".
    const std::string t = rt::Trim(texto);
    if (ancho == 0 && lineas == 1) return t;
    if (ancho >= 1 && lineas == 1) return CortaLinea(medida, t, ancho);
    if (ancho >= 1 && lineas >= 2) return AjustaVariasLineas(medida, t, ancho, lineas);
    return "";
}

// ---- Windows ----

void CentrarForm(forms::Form& form) {
    form.Move({(forms::ScreenWidth() - form.Width()) / 2,
               (forms::ScreenHeight() - form.Height()) / 2, form.Width(), form.Height()});
}

void CentrarForm(forms::Control& control) {
    control.Move({(forms::ScreenWidth() - control.Width()) / 2,
                  (forms::ScreenHeight() - control.Height()) / 2, control.Width(),
                  control.Height()});
}

void OrdenaLista(forms::ListView& lista, int16_t columna) {
    // The list's sort key counts from 0 and columna from 1. The order is switched even when the
    // column differs from the last one, so a new column does not necessarily start ascending.
    lista.SetSortKey(columna - 1);
    lista.SetSortOrder(lista.SortOrder() == forms::SortOrder::Ascending
                           ? forms::SortOrder::Descending
                           : forms::SortOrder::Ascending);
    lista.SetSorted(true);
}

namespace {

using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

dorquin::Dorquin* Entrada(forms::Control* c) {
    // Gives null for a control of another kind and also for a null pointer, so the callers' lists
    // may hold either and the entry is passed over.
    return dynamic_cast<dorquin::Dorquin*>(c);
}

// Gives the focus to a refused control (when it can take it) and reports the refusal.
bool Rechazo(dorquin::Dorquin& d) {
    if (d.CanFocus()) d.SetFocus();
    return false;
}

// NewValidate; true when the control refused its value.
bool Rechaza(dorquin::Dorquin& d) {
    bool cancel = false;
    d.NewValidate(cancel);
    return cancel;
}

bool FormaHabilitada(const dorquin::Dorquin& d) {
    // A control without a window counts as one in a disabled window. ValidaForm and
    // ValidaObligatorios skip both, so a disabled window passes as valid.
    const forms::Form* f = d.GetForm();
    return f != nullptr && f->Enabled();
}

bool Editable(const dorquin::Dorquin& d) {
    // Relies on the order of CK_TypeUse: the kinds declared before TStriking are the editable
    // ones. Moving or inserting a value there changes which controls ValidaControles and
    // ValidaControlesDatos check.
    return static_cast<int32_t>(d.TypeUse()) < static_cast<int32_t>(CK_TypeUse::TStriking);
}

}  // namespace

void LimpiaForm(forms::Form& form) {
    for (forms::Control* c : form.Controls()) {
        if (auto* d = Entrada(c)) {
            // Resetting the flag makes ValidaForm check the control again after the clearing; with
            // the flag still set it would be skipped.
            d->SetIsTextOk(false);
            d->SetText("");
            d->SetTypeUse(CK_TypeUse::TOptional);
        } else if (auto* l = dynamic_cast<forms::Label*>(c)) {
            // The name is compared in upper case, so a label called "lblPaisDesc" is cleared as
            // well.
            if (rt::UCase(rt::Right(l->Name(), 4)) == "DESC") l->SetCaption("");
        } else if (auto* lv = dynamic_cast<forms::ListView*>(c)) {
            lv->Clear();
        }
    }
}

void BloqueaControles(forms::Form& form) {
    for (forms::Control* c : form.Controls()) {
        if (auto* d = Entrada(c)) {
            d->SetIsTextOk(false);
            d->SetTypeUse(CK_TypeUse::TForbidden);
        }
    }
}

bool ValidaForm(forms::Form& form) {
    for (forms::Control* c : form.Controls()) {
        auto* d = Entrada(c);
        if (d == nullptr || !FormaHabilitada(*d) || d->IsTextOk()) continue;
        if (Rechaza(*d)) return Rechazo(*d);
    }
    return true;
}

bool ValidaObligatorios(forms::Form& form, const std::vector<forms::Control*>& controles) {
    for (forms::Control* c : controles) {
        auto* d = Entrada(c);
        if (d == nullptr || !FormaHabilitada(*d)) continue;
        // This test comes before the one on IsTextOk, so a field that was accepted while empty, or
        // that holds only spaces, is still refused when it is obligatory at the end.
        if (rt::Trim(d->Text()).empty() && d->TypeUse() == CK_TypeUse::TObligatoryAtEnd) {
            const forms::Form* activa = forms::ActiveForm();
            // Windows are compared by name. When another window is active the result is false with
            // no message and no change of focus, so the caller cannot count on the user having
            // been told.
            if (activa != nullptr && activa->Name() == form.Name()) {
                forms::MsgBox(Recursos::LoadResString(1076), forms::mb::Critical,
                              Recursos::LoadResString(Recursos::kSistema));
                return Rechazo(*d);
            }
            return false;
        }
        if (d->TypeUse() != CK_TypeUse::TStriking && d->TypeUse() != CK_TypeUse::TForbidden &&
            !d->IsTextOk() && Rechaza(*d)) {
            return Rechazo(*d);
        }
    }
    return true;
}

bool ValidaMascaras(forms::Form& form) {
    for (forms::Control* c : form.Controls()) {
        auto* d = Entrada(c);
        // IsTextOk is not looked at here, unlike in ValidaForm, so a control already accepted is
        // validated again.
        if (d == nullptr || d->Text().empty()) continue;
        bool valida = false;
        switch (d->TypeMask()) {
            case CK_TIPOS::TText:
            case CK_TIPOS::TDate:
                valida = true;
                break;
            case CK_TIPOS::TInteger:
            case CK_TIPOS::TIntCero:
            case CK_TIPOS::TDouble:
            case CK_TIPOS::TDecimal:
            case CK_TIPOS::TCurrency: {
                const rt::Variant v = d->Value();
                // Only a value that is numeric and zero is left out. A text that is no number
                // keeps valida true, so that NewValidate gets to refuse it.
                valida = !(v.IsNumeric() && !v.IsNull() && v.ToDecimal().IsZero());
                break;
            }
            case CK_TIPOS::TLong:
                break;
        }
        if (valida && Rechaza(*d)) return Rechazo(*d);
    }
    return true;
}

bool ValidaControles(const std::vector<forms::Control*>& controles) {
    for (forms::Control* c : controles) {
        // The try is inside the loop so that a failing control costs only its own check and the
        // following ones are still validated.
        try {
            auto* d = Entrada(c);
            if (d == nullptr || !Editable(*d) || d->IsTextOk()) continue;
            if (Rechaza(*d)) return Rechazo(*d);
        } catch (const rt::Error&) {
            // A control that cannot be read or validated is passed over.
        }
    }
    return true;
}

bool ValidaControlesDatos(const std::vector<forms::Control*>& controles) {
    for (forms::Control* c : controles) {
        auto* d = Entrada(c);
        if (d == nullptr || !Editable(*d)) continue;
        // A control not yet accepted is left to its own validation, even when empty; the message
        // is for an empty one already accepted. A failure here raises to the caller, where
        // ValidaControles would pass over it.
        if (!d->IsTextOk()) {
            if (Rechaza(*d)) return Rechazo(*d);
        } else if (d->Text().empty()) {
            forms::MsgBox("Falta Informar Datos", forms::mb::Critical, Globales::kTitulo);
            return Rechazo(*d);
        }
    }
    return true;
}

// ---- Fatal-error report ----

void EscribeArchivo(const std::string& ruta, const std::string& texto, bool agregar) {
    // Binary mode keeps the caller's CR LF as written; text mode on Windows would turn each LF
    // into another CR LF.
    std::ofstream f(ruta, std::ios::binary | (agregar ? std::ios::app : std::ios::trunc));
    if (f) f << rt::Utf8ToCp1252(texto);
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, is still
    // seen by the test that follows. A file that could not be opened ends in the same error 75.
    if (f) f.close();
    if (!f) {
        rt::Raise(75, "UtilFnc.EscribeArchivo", "Path/File access error: " + ruta);
    }
}

void WriteLogFile(const std::string& texto) {
    rt::Extending("UtilFnc.WriteLogFile", [&] {
        // The file name is joined directly to what RegGetExe gives, so that folder has to end with
        // its separator.
        const std::string ruta = Registry::RegGetExe(Globales::gAppKey) + "DbgError.dbg";
        EscribeArchivo(ruta,
                       texto + "\r\n" + "Fecha y Hora del Equipo: " +
                           rt::Format(rt::Date::Now(), "DD/MM/YYYY HH:MM:SS") + "\r\n" +
                           std::string(80, '-') + "\r\n",
                       false);
    });
}

void CierraForms(const forms::Form* salvo) {
    for (forms::Form* f : forms::LoadedForms()) {
        if (f == salvo) continue;
        // One that closed with another one (its owner) is gone by now.
        const std::vector<forms::Form*> abiertas = forms::LoadedForms();
        // Until f is found in the fresh list only its address is compared, since the window behind
        // it may have been destroyed. Unload must stay after this test.
        if (std::find(abiertas.begin(), abiertas.end(), f) == abiertas.end()) continue;
        try {
            f->Unload();
        } catch (...) {
            // A window that fails to close does not keep the others open.
        }
    }
}

// ---- Error list ----

void CreaRsErrores(ado::RecordsetPtr& rs) {
    // The caller's pointer is replaced by a new record set. Its fields have to be appended while
    // it is still closed, so Open comes last.
    rs = ado::Recordset::Create();
    auto& f = rs->Fields();
    f.Append("ERRNRO", ado::adInteger);
    f.Append("SOURCE", ado::adVarChar, 200);
    f.Append("DESC", ado::adVarChar, 1000);
    f.Append("NART", ado::adVarChar, 4);
    f.Append("NARTEXT", ado::adVarChar, 4);
    rs->Open();
}

void AgregaError(const ado::RecordsetPtr& rs, int32_t numero, const std::string& source,
                 const std::string& descripcion, const std::string& nart,
                 const std::string& nartext) {
    rs->AddNew();
    rs->SetValue("ERRNRO", rt::Variant(numero));
    rs->SetValue("SOURCE", rt::Variant(source));
    rs->SetValue("DESC", rt::Variant(descripcion));
    // Without an item number both item fields stay unset, and a nartext passed alone is dropped.
    if (!nart.empty()) {
        rs->SetValue("NART", rt::Variant(nart));
        rs->SetValue("NARTEXT", rt::Variant(nartext));
    }
    rs->Update();
}

std::string AjustaTexto(const forms::Form& ventana, const std::string& texto, int32_t ancho,
                        int32_t lineas) {
    const forms::Font fuente = ventana.Font();
    // The function holds the font by reference, which is enough because it is used only before
    // this call returns.
    const MedidaTexto medida = [&fuente](std::string_view t) {
        return static_cast<long>(forms::TextWidth(fuente, t));
    };
    return AjustaTexto(medida, texto, ancho, lineas);
}

// ---- Collections and domain checks ----

bool BuscaEnColeccion(std::string& clave, const std::vector<std::string>& coleccion, int32_t largo,
                      int32_t& posicion) {
    const auto n = static_cast<int32_t>(coleccion.size());
    // A start below 1 raises even for an empty collection. A start past the end finds nothing and
    // leaves clave and posicion as they were.
    if (posicion < 1 && posicion <= n) {
        rt::Raise(rt::err::kSubscriptOutOfRange, "UtilFnc.BuscaEnColeccion",
                  "Subscript out of range");
    }
    if (largo > 0) {
        const int32_t buscada = rt::Variant(clave).ToLong();
        for (int32_t i = posicion; i <= n; ++i) {
            const std::string& item = coleccion[i - 1];
            // Comparing numbers lets leading zeros differ: with largo 3 the key "12" matches "012
            // ABC", and clave then becomes that whole item.
            if (rt::Variant(rt::Left(item, largo)).ToLong() == buscada) {
                clave = item;
                posicion = i;
                return true;
            }
        }
        return false;
    }
    bool hallado = false;
    for (int32_t i = posicion; i <= n; ++i) {
        // The loop goes on after a match, so the last one wins: key "A" in "A", "B", "A" from
        // position 1 gives 3.
        if (coleccion[i - 1] == clave) {
            posicion = i;
            hallado = true;
        }
    }
    return hallado;
}

std::string ValidaFactorPonderacion(const std::string& texto, bool batch) {
    if (texto.empty()) return "";
    auto mensaje = [batch](const char* textoBatch, const char* textoLector) {
        if (!batch) return std::string(textoLector);
        return Recursos::LoadResString(1041) + "\n" + textoBatch;
    };
    if (!rt::IsNumeric(texto)) {
        return mensaje("El valor del campo 'Factor de ponderación' debe ser numérico.",
                       "El valor del campo CDCNRESOL debe ser numérico.");
    }
    const std::string conComa = rt::Replace(texto, ".", ",");
    const long coma = rt::InStr(conComa, ",");
    // At most two decimals, counted from the first comma: "12.345" becomes "12,345", with 3
    // characters after it, and is refused. A grouped "1.234,5" fails too, as its point has become
    // the first comma.
    if (coma > 0 && rt::Len(conComa) - coma > 2) {
        return mensaje("El valor del campo 'Factor de ponderación' es incorrecto.",
                       "El formato del campo CDCNRESOL es incorrecto.");
    }
    const rt::Decimal valor = rt::ParseRegionalNumber(conComa);
    const std::string formado = rt::Replace(rt::Format(valor, "#,##0.00"), ".", "");
    const bool enteroCorto = valor.Abs().Truncate(0) < rt::Decimal(1000);
    // The range excludes 0 and includes 100. The text checked is the value written again with two
    // decimals and no grouping, so 12,5 is tested as "12,50".
    if (later::LeeArchivo::EsNumeroValido(formado, "#.##0,0") && valor > rt::Decimal(0) &&
        valor <= rt::Decimal(100) && enteroCorto) {
        return "";
    }
    return mensaje("El valor del campo 'Factor de ponderación' es incorrecto.",
                   "El valor del campo CDCNRESOL es incorrecto.");
}

bool ValidaCanBi(const std::string& tipoA, const std::string& tipoB) {
    auto en = [](const char* grupo, const std::string& tipo) {
        std::string gr1;
        return later::ItemDb::ExistePtr(grupo, tipo, "", gr1, 0);
    };
    // The check has a direction, so swapping the types can change the result. A tipoA found in
    // TRCANBI is settled by this line alone, even if it is in CANBI too. The text ExistePtr can
    // fill is not used.
    if (en("TRCANBI", tipoA)) return en("ECANBI", tipoB);
    if (en("CANBI", tipoA)) return en("ECANBI", tipoB) || en("TRCANBI", tipoB);
    return false;
}

}  // namespace UtilFnc
