/*
 * Checks, reads, writes and filters the text of a masked box, branching on the kind held in
 * Ajustes and keeping no state between calls. Keys pass through FiltraTecla, Chequea validates the
 * finished text and may rewrite it in its normal form, and Lee turns text into a typed value. In
 * the other direction Escribe makes text from a value, and Acota then applies the 10^14 limit. The
 * layout of numbers and dates is delegated to Mod_Dorquin, so its separators must agree with the
 * region's.
 */
#include "mascara.h"

#include "dorquin/mod_dorquin.h"
#include "dorquin/recursos.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace dorquin::mascara {
namespace {

const rt::Decimal& Tope() {
    static const rt::Decimal tope(100000000000000LL);  // 10^14
    return tope;
}

// A whole number in the narrowest type its kind allows: 16 bits for TIntCero and
// TInteger, 32 bits for TLong, and a decimal beyond, so that a field of up to 14
// digits never overflows.
rt::Variant Entero(CK_TIPOS tipo, const rt::Decimal& number) {
    // Rounding comes before the range tests, so they see the value that will be stored: 2.5
    // becomes 2, and 32767.5 becomes 32768, which no longer fits 16 bits and goes on to 32.
    const rt::Decimal n = number.RoundBankers(0);
    if (tipo != CK_TIPOS::TLong && n >= rt::Decimal(INT16_MIN) && n <= rt::Decimal(INT16_MAX)) {
        return rt::Variant(static_cast<int16_t>(n.ToInt64()));
    }
    if (n >= rt::Decimal(INT32_MIN) && n <= rt::Decimal(INT32_MAX)) {
        return rt::Variant(static_cast<int32_t>(n.ToInt64()));
    }
    return rt::Variant(n);
}

// A zero or negative count gives an empty string; without the test, a negative one would turn into
// a huge size_t.
std::string Ceros(int16_t n) {
    return std::string(n > 0 ? static_cast<size_t>(n) : 0, '0');
}

// The minus may only be the first character, because NormalizaNumero drops the first character
// whenever it finds a minus anywhere. A trailing sign as in "5-" is therefore refused here, before
// that call. On success the text is left in its normalized form.
std::optional<Rechazo> ChequeaNumero(const Ajustes& a, std::string& text) {
    if (!rt::IsNumeric(text) || rt::InStr(text, "-") > 1) return Rechazo{res::kNumeroInvalido, {}};
    if (!a.negative && rt::InStr(text, "-") == 1) return Rechazo{res::kSoloPositivos, {}};
    const std::string enteros = std::to_string(a.nIntegers);
    if (!EsDecimal(a.tipo)) {
        if (Mod_Dorquin::NormalizaNumero(text, a.nIntegers, 0, a.nFormat) != kExito) {
            return Rechazo{res::kSoloEnteros, {enteros}};
        }
    } else if (Mod_Dorquin::NormalizaNumero(text, a.nIntegers, a.nDecimals, a.nFormat) != kExito) {
        return Rechazo{res::kSoloEnterosDecimales, {enteros, std::to_string(a.nDecimals)}};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Rechazo> Chequea(const Ajustes& a, std::string& text) {
    switch (a.tipo) {
        case CK_TIPOS::TText: {
            // Upper casing runs before LimpiaTexto, whose table replaces accented capitals only.
            std::string t = a.upperCase ? rt::UCase(text) : text;
            text = Mod_Dorquin::LimpiaTexto(rt::Trim(t));
            // The length is measured on the trimmed and cleaned text, and a fixedLength below 1
            // means no fixed length. The caller's text stays rewritten even when the length is
            // refused.
            if (a.fixedLength >= 1 && rt::Len(text) != a.fixedLength) {
                return Rechazo{res::kLargoFijo, {std::to_string(a.fixedLength)}};
            }
            return std::nullopt;
        }
        case CK_TIPOS::TIntCero:
            if (!rt::IsNumeric(text) || rt::InStr(text, "-") > 0) {
                return Rechazo{res::kNumeroInvalido, {}};
            }
            // Normalized without thousands separators, then padded to the full width: with
            // nIntegers 4, "42" becomes "0042".
            if (Mod_Dorquin::NormalizaNumero(text, a.nIntegers, 0, false) != kExito) {
                return Rechazo{res::kSoloEnteros, {std::to_string(a.nIntegers)}};
            }
            text = rt::Format(rt::Variant(text), Ceros(a.nIntegers));
            return std::nullopt;
        case CK_TIPOS::TDate: {
            // ValidaFecha must come first: it rewrites the short forms as DD/MM/YYYY, which puts
            // the year at position 7. Both limit years, 1800 and 3000, are accepted.
            if (Mod_Dorquin::ValidaFecha(text) != kExito) return Rechazo{res::kFechaIncorrecta, {}};
            // The year FechaDate reads from a text that ValidaFecha wrote.
            const int year = rt::Variant(rt::Mid(text, 7, 4)).ToLong();
            if (year < 1800) return Rechazo{res::kFechaMayor1800, {}};
            if (year > 3000) return Rechazo{res::kFechaMenor3000, {}};
            return std::nullopt;
        }
        default:
            return ChequeaNumero(a, text);
    }
}

// Exactly 10^14 is still in range. A currency is compared after its conversion, so the test sees
// the value that would be kept, not the digits typed.
bool ExcedeRango(const Ajustes& a, std::string_view text) {
    if (!EsNumerico(a.tipo)) return false;
    rt::Decimal n = rt::ParseRegionalNumber(text);
    if (a.tipo == CK_TIPOS::TCurrency) n = rt::Currency::FromDecimal(n).ToDecimal();
    return n > Tope();
}

// Does not refuse anything: text that is not numeric reads as a 16-bit zero, and text that is not
// a date reads as an empty Variant. A currency above 10^14 also reads as zero, tested before the
// conversion to Currency.
rt::Variant Lee(const Ajustes& a, std::string_view boxText) {
    const std::string t = rt::Trim(boxText);
    const rt::Variant cero(static_cast<int16_t>(0));
    switch (a.tipo) {
        case CK_TIPOS::TText:
            return rt::Variant(a.upperCase ? rt::UCase(t) : t);
        case CK_TIPOS::TIntCero:
        case CK_TIPOS::TInteger:
        case CK_TIPOS::TLong:
            return rt::IsNumeric(t) ? Entero(a.tipo, rt::ParseRegionalNumber(t)) : cero;
        case CK_TIPOS::TDouble:
            return rt::IsNumeric(t) ? rt::Variant(rt::ParseRegionalDouble(t)) : cero;
        case CK_TIPOS::TCurrency: {
            if (!rt::IsNumeric(t)) return cero;
            const rt::Decimal n = rt::ParseRegionalNumber(t);
            return n > Tope() ? cero : rt::Variant(rt::Currency::FromDecimal(n));
        }
        case CK_TIPOS::TDecimal:
            return rt::IsNumeric(t) ? rt::Variant(rt::ParseRegionalNumber(t)) : cero;
        case CK_TIPOS::TDate: {
            const auto parsed = rt::Date::TryParse(t);
            if (!parsed) return rt::Variant();
            // Read by position when the text has the box's own form; any other date
            // text the date test accepts is taken as it parsed.
            const bool posicional = rt::Len(t) == 10 && !rt::IsNumeric(rt::Mid(t, 3, 1)) &&
                                    !rt::IsNumeric(rt::Mid(t, 6, 1));
            if (!posicional) return rt::Variant(*parsed);
            // FechaDate takes a modifiable string, so it gets a copy.
            std::string copia = t;
            return rt::Variant(Mod_Dorquin::FechaDate(copia));
        }
    }
    return cero;
}

std::string Escribe(const Ajustes& a, const rt::Variant& v) {
    switch (a.tipo) {
        case CK_TIPOS::TText: {
            const std::string text = Mod_Dorquin::LimpiaTexto(v.ToString());
            return a.upperCase ? rt::UCase(text) : text;
        }
        case CK_TIPOS::TIntCero:
            return rt::Format(v, Ceros(a.nIntegers));
        case CK_TIPOS::TDate:
            return Mod_Dorquin::FormatoFecha(v);
        case CK_TIPOS::TInteger:
        case CK_TIPOS::TLong:
            return Mod_Dorquin::FormatoNumero(v, 0, a.nFormat);
        default:
            return Mod_Dorquin::FormatoNumero(v, a.nDecimals, a.nFormat);
    }
}

void Acota(const Ajustes& a, const rt::Variant& v, std::string& text) {
    // A null or empty value is written as empty text for the numeric kinds, so this return also
    // keeps such a value away from ToDecimal below.
    if (rt::Trim(text).empty()) return;
    if (a.tipo == CK_TIPOS::TInteger || a.tipo == CK_TIPOS::TLong) {
        // Read wider than the kind's width, so that no field of up to 14 digits fails.
        if (v.ToDecimal().Abs() > Tope()) rt::Raise(rt::err::kOverflow, "Dorquin", "Overflow");
    } else if (EsDecimal(a.tipo) && ExcedeRango(a, text)) {
        text.clear();
    }
}

void FiltraTecla(const Ajustes& a, std::string_view text, int& key) {
    switch (a.tipo) {
        case CK_TIPOS::TText:
            // Only the unaccented letters a to z are shifted here, for instance 97 to 65.
            if (a.upperCase && key >= 97 && key <= 122) key = static_cast<int16_t>(key - 32);
            if (key == 241) key = 209;  // ñ → Ñ
            return;
        case CK_TIPOS::TDate:
            Mod_Dorquin::TeclaFecha(text, key);
            return;
        default:
            // The text is the box's content before this key, which is how a second decimal
            // separator is detected.
            Mod_Dorquin::TeclaNumero(text, key, EsDecimal(a.tipo), false, a.negative);
            return;
    }
}

}  // namespace dorquin::mascara
