/*
 * Supplies the shared helpers of the control: number and date normalization, key filters,
 * messages, list searches and SQL text. The number helpers share gSepDecimal and gSepMiles, which
 * LeeSeparadores sets from the region and which should be set before text is normalized or keys
 * are filtered. Checks return kExito or kFallo and rewrite their text argument only on success.
 * Dates travel between helpers as DD/MM/YYYY and are read by position, so that layout must not
 * change in one place alone.
 */
#include "dorquin/mod_dorquin.h"

#include "ado/command.h"
#include "dorquin/recursos.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace dorquin::Mod_Dorquin {

// These values hold until LeeSeparadores runs. NormalizaNumero strips and splits by them and then
// passes the result to rt::Format, so they have to match the region that the runtime uses.
std::string gSepDecimal = ",";
std::string gSepMiles = ".";

namespace {

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be within 1 to 12, since it indexes the table directly; ValidaFecha
// checks it first.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// A part of a date text read as a whole number, as the runtime's CInt would.
int WholeNumber(std::string_view part) {
    return rt::Variant(part).ToLong();
}

// The runtime's DateSerial: months and days out of range roll over.
rt::Date DateSerial(int year, int month, int day) {
    const int m0 = month - 1;
    // Division that rounds down, so that months below 1 go back a year. Month 14 of 2023 gives
    // carry 1 and February 2024; month 0 gives carry -1 and December of the year before. Days roll
    // over through AddDays: 31/02/2023 becomes 3 March.
    const int carry = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    return rt::Date(year + carry, m0 - carry * 12 + 1, 1).AddDays(day - 1);
}

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

void LeeSeparadores() {
    // Where the comma is the decimal separator the sample is one thousand and a tenth, and prints
    // as "1.000,10". Any other result selects the point for decimals and the comma for thousands.
    if (rt::Format(rt::Variant("1000,100"), "#,##0.00") == "1.000,10") {
        gSepDecimal = ",";
        gSepMiles = ".";
    } else {
        gSepDecimal = ".";
        gSepMiles = ",";
    }
}

// Widest text a number can take. With 7 integers, 2 decimals, format and sign: 7 + 2 + 1 + 1 = 11,
// plus 6 / 3 = 2 thousands separators, gives 13, the length of "-1.234.567,89".
int16_t LargoNumero(int16_t nIntegers, int16_t nDecimals, bool nFormat, bool negative) {
    int largo = nIntegers + nDecimals + (nDecimals > 0 ? 1 : 0) + (negative ? 1 : 0);
    if (nFormat) {
        const int n = nIntegers - 1;  // groups, rounded towards minus infinity
        largo += n >= 0 ? n / 3 : -((2 - n) / 3);
    }
    return static_cast<int16_t>(largo);
}

// An empty text is replaced in the caller's string too, not just in the result. The characters
// between the parts are not looked at, and parts out of range roll over instead of failing, so
// validation belongs in ValidaFecha.
rt::Date FechaDate(std::string& text) {
    if (text.empty()) text = "01/01/1980";
    const int year = WholeNumber(rt::Mid(text, 7, 4));
    const int month = WholeNumber(rt::Mid(text, 4, 2));
    const int day = WholeNumber(rt::Mid(text, 1, 2));
    return DateSerial(year, month, day);
}

std::string FormatoFecha(const rt::Variant& value) {
    if (value.IsNull() || !value.IsDate()) return {};
    std::string text = rt::Format(value, "DD/MM/YYYY");
    // Format may write the region's own date separator; the slash is restored because ValidaFecha
    // and TeclaFecha look for it.
    for (char& c : text) {
        if (c == '-' || c == '.') c = '/';
    }
    return text;
}

// Without nFormat the decimals argument has no effect. The comma and point in the pattern are
// placeholders that Format replaces by the region's separators: 1234.5 with 2 decimals prints as
// "1.234,50" where the comma is decimal.
std::string FormatoNumero(const rt::Variant& value, int16_t decimals, bool nFormat) {
    if (value.IsEmpty() || value.IsNull() || !value.IsNumeric()) return {};
    if (!nFormat) return value.ToString();
    std::string pattern = "#,##0";
    if (decimals > 0) pattern += "." + std::string(static_cast<size_t>(decimals), '0');
    if (decimals <= 0 && value.ToDecimal().IsZero()) return "0";
    return rt::Format(value, pattern);
}

// Fills placeholders from left to right; the digit after "$" is not read, so arguments must come
// in the order of the text. An empty argument is skipped without using up a placeholder.
std::string TextoMensaje(int id, bool hasArgs, const std::vector<std::string>& args) {
    std::string text = Recurso(id);
    if (!hasArgs) return text;
    size_t from = 0;
    for (const std::string& arg : args) {
        if (arg.empty()) continue;
        const size_t at = text.find('$', from);
        if (at == std::string::npos) break;
        // The placeholder is the "$" and the one character after it.
        size_t end = at + 1;
        if (end < text.size()) {
            ++end;
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so a multibyte character
            // after the "$" is removed whole.
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
        }
        const std::string with = " " + arg + " ";
        text.replace(at, end - at, with);
        // The search resumes after the inserted text, so a "$" inside an argument is not taken for
        // a placeholder.
        from = at + with.size();
    }
    return text;
}

// Counts digits but does not check that they are digits, so the caller tests IsNumeric first. With
// the comma as decimal separator, 4 integers, 2 decimals and format, "1.234,5" is stripped to
// "1234,5", passes both counts and comes back as "1.234,50". Leading zeros count as digits.
int16_t NormalizaNumero(std::string& text, int16_t nIntegers, int16_t nDecimals, bool nFormat) {
    // Blanks around the number are no digits: they do not count against nIntegers.
    std::string t = rt::Trim(text);
    const bool negative = t.find('-') != std::string::npos;
    // Drops the first character, on the condition that the minus is there; it is put back after
    // formatting.
    if (negative) t = rt::Mid(t, 2);
    t = rt::Replace(t, gSepMiles, "");
    if (t.empty()) return kFallo;

    const size_t sep = t.find(gSepDecimal);
    if (sep == std::string::npos) {
        if (rt::Len(t) > nIntegers) return kFallo;
    } else {
        if (rt::Len(t.substr(0, sep)) > nIntegers) return kFallo;
        if (rt::Len(t.substr(sep + gSepDecimal.size())) > nDecimals) return kFallo;
    }

    // Done after the counts, so the added zero does not use up an integer place: ",5" becomes
    // "0,5" and "12," becomes "12".
    if (t.starts_with(gSepDecimal)) {
        t = "0" + t;
    } else if (t.ends_with(gSepDecimal)) {
        t.erase(t.size() - gSepDecimal.size());
    }

    if (nFormat) {
        const rt::Variant number(t);
        if (nDecimals <= 0) {
            // The pattern "#,##" prints nothing for zero, hence the explicit "0".
            t = number.ToDecimal().IsZero() ? "0" : rt::Format(number, "#,##");
        } else {
            t = rt::Format(number, "#,##0." + std::string(static_cast<size_t>(nDecimals), '0'));
        }
    }
    if (negative) t = "-" + t;
    text = t;
    return kExito;
}

// Accepts DDMMYY, DD/MM/YY, DDMMYYYY and ten characters with any separators, and rewrites them as
// DD/MM/YYYY. Thus "290224" becomes "29/02/2024".
int16_t ValidaFecha(std::string& text) {
    std::string d, m, y;
    bool twoDigitYear = false;
    switch (rt::Len(text)) {
        case 6:
            d = rt::Mid(text, 1, 2), m = rt::Mid(text, 3, 2), y = rt::Mid(text, 5, 2);
            twoDigitYear = true;
            break;
        case 8:
            if (rt::Mid(text, 3, 1) == "/") {
                d = rt::Mid(text, 1, 2), m = rt::Mid(text, 4, 2), y = rt::Mid(text, 7, 2);
                twoDigitYear = true;
            } else {
                d = rt::Mid(text, 1, 2), m = rt::Mid(text, 3, 2), y = rt::Mid(text, 5, 4);
            }
            break;
        case 10:
            d = rt::Mid(text, 1, 2), m = rt::Mid(text, 4, 2), y = rt::Mid(text, 7, 4);
            break;
        default:
            return kFallo;
    }
    if (!rt::IsNumeric(d) || !rt::IsNumeric(m) || !rt::IsNumeric(y)) return kFallo;
    const int day = WholeNumber(d);
    const int month = WholeNumber(m);
    int year = WholeNumber(y);
    if (day > 31 || month < 1 || month > 12 || year < 0) return kFallo;
    // Two-digit years up to 75 fall in the 2000s and 76 to 99 in the 1900s. The century has to be
    // added before the day test, because February depends on the full year.
    if (twoDigitYear) year += year < 76 ? 2000 : 1900;
    if (day < 1 || day > DaysInMonth(year, month)) return kFallo;
    std::string yyyy = std::to_string(year);
    // Padding keeps the year at four characters for readers by position; min stops the unsigned
    // subtraction from wrapping.
    yyyy.insert(0, 4 - std::min<size_t>(4, yyyy.size()), '0');
    text = TwoDigits(day) + "/" + TwoDigits(month) + "/" + yyyy;
    return kExito;
}

void TeclaNumero(std::string_view text, int& key, bool allowDecimal, bool dateMode, bool negative) {
    const int sepDecimal = rt::Asc(gSepDecimal);
    const int sepMiles = rt::Asc(gSepMiles);
    // The converted key goes on to the test for a second separator below, so it is dropped if the
    // text already has one.
    if (key == sepMiles) {
        key = sepDecimal;  // the thousands key types the decimal separator
    } else if (key == '-' && negative && !dateMode) {
        return;
    } else if (!(key <= 32 || (key >= '0' && key <= '9') || key == sepDecimal)) {
        key = 0;
        return;
    }
    if (dateMode) return;
    if (key == sepDecimal && (!allowDecimal || text.find(gSepDecimal) != std::string_view::npos)) {
        key = 0;
    }
}

// At most two slashes may be typed. Other keys are filtered in date mode, which skips the limit on
// separators.
void TeclaFecha(std::string_view text, int& key) {
    if (key == '/') {
        const size_t first = text.find('/');
        if (first != std::string_view::npos &&
            text.find('/', first + 1) != std::string_view::npos) {
            key = 0;
        }
        return;
    }
    TeclaNumero(text, key, false, true, false);
}

void EnviaTecla(int code, forms::Form& form) {
    // The key that types the character: capitals for letters, the code otherwise.
    const int keyCode = code >= 'a' && code <= 'z' ? code - 32 : code;
    form.UserKeyDown(keyCode);
    // As with a real keyboard, only codes that yield a character raise a press between down and
    // up.
    if (code >= 32 || code == forms::key::Back || code == forms::key::Return)
        form.UserKeyPress(code);
    form.UserKeyUp(keyCode);
}

void EnterComoTab(int& key, forms::Form& form) {
    if (key == forms::key::Return) {
        // Zeroing the key tells the caller that it was consumed.
        key = 0;
        form.FocusNext();
        return;
    }
    EnviaTecla(key, form);
}

forms::ListItem* FindItemLvw(forms::ListView& list, bool inOthers, std::string_view value) {
    return rt::Extending("Mod_Dorquin.FindItemLvw", [&]() -> forms::ListItem* {
        if (!inOthers) return list.FindItem(value, forms::FindWhere::Text, 1, false);
        for (int row = 1; row <= list.ItemCount(); ++row) {
            forms::ListItem& item = list.Item(row);
            // The first column is the item's own text, so N columns have subitems 1 to N - 1. The
            // pointer returned belongs to the list, and is null when nothing matches.
            for (int col = 1; col < list.ColumnCount(); ++col) {
                if (item.SubItem(col) == value) return &item;
            }
        }
        return nullptr;
    });
}

void Mensaje(int id, std::string_view kind, bool hasArgs, const std::vector<std::string>& args) {
    int icon = 0;
    int title = 0;
    if (kind == "ERROR") {
        icon = forms::mb::Critical;
        title = res::kTituloError;
    } else if (kind == "INFO") {
        icon = forms::mb::Information;
        title = res::kTituloInfo;
    } else {
        // Any other kind, including a lower-case spelling, shows no message at all.
        return;
    }
    forms::MsgBox(TextoMensaje(id, hasArgs, args),
                  forms::mb::OKOnly | icon | forms::mb::SystemModal, Recurso(title));
}

// Each replacement swaps one character for one, so the length after trimming is unchanged. No
// result is itself a source in the table, so the order of the pairs does not matter.
std::string LimpiaTexto(std::string_view text) {
    static const std::pair<std::string_view, std::string_view> kCambios[] = {
        {"'", "\""}, {"°", "."}, {"º", "."}, {"±", "+"},
        {"²", "2"},  {"É", "E"}, {"Ê", "E"}, {"Ë", "E"},
    };
    std::string t = rt::Trim(text);
    for (const auto& [from, to] : kCambios) t = rt::Replace(t, from, to);
    return t;
}

void AbreLista(ado::Recordset& rs, const std::string& sql, const ado::ConnectionPtr& conn,
               const std::vector<rt::Variant>& args) {
    if (args.empty()) {
        rs.Open(sql, conn);
        return;
    }
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(conn);
    cmd->SetCommandText(sql);
    cmd->SetCommandType(ado::adCmdText);
    // The parameters have no names, so their order must follow that of the markers in the SQL
    // text.
    for (const rt::Variant& a : args)
        cmd->Parameters().Append(
            ado::Command::CreateParameter({}, ado::adEmpty, ado::adParamInput, 0, a));
    rs.Open(cmd);
}

std::string ValorSql(std::string_view text, int16_t adoType) {
    if (text.empty()) return "NULL";
    switch (adoType) {
        case 7:
        case 134:
        case 135: {
            // FechaSql may rewrite its argument, so it works on a copy.
            std::string date(text);
            return FechaSql(date);
        }
        case 8:
        case 129:
        case 130:
        case 200:
        case 202:
            return "'" + rt::Replace(text, "'", "''") + "'";
        default:  // numbers and any other type
            return std::string(text);
    }
}

std::string FechaSql(std::string& text) {
    // Eight characters without a slash are read as YYYYMMDD here, unlike in ValidaFecha, where
    // they are DDMMYYYY: "20240305" becomes "05/03/2024". Style 103 of CONVERT expects that
    // day-first order. The caller's text is changed too.
    if (rt::Len(text) == 8 && text.find('/') == std::string::npos) {
        text = rt::Mid(text, 7, 2) + "/" + rt::Mid(text, 5, 2) + "/" + rt::Mid(text, 1, 4);
    }
    // Apostrophes are doubled so that no text can end the literal early.
    return "CONVERT(datetime, '" + rt::Replace(text, "'", "''") + "', 103)";
}

}  // namespace dorquin::Mod_Dorquin
