#pragma once
// Mod_Dorquin: the date, number and text routines of the entry control library.
// Key routines take a key code by reference and drop the key by setting it to 0.
// Checking routines return kExito (-1) for valid and kFallo (-3) for invalid input.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ado/recordset.h"
#include "dorquin/types.h"
#include "forms/forms.h"
#include "rt/date.h"
#include "rt/variant.h"

namespace dorquin::Mod_Dorquin {

// Decimal and thousands separators of the regional settings, shared by every control.
extern std::string gSepDecimal;
extern std::string gSepMiles;
// Renews both from the regional settings: "1000,100" formatted "#,##0.00" reading
// "1.000,10" gives "," and "."; anything else gives "." and ",".
void LeeSeparadores();

// Longest text of a number box with these settings.
int16_t LargoNumero(int16_t nIntegers, int16_t nDecimals, bool nFormat, bool negative);

// The date of a "dd/mm/yyyy" text read by position (day 1-2, month 4-5, year 7-10);
// months and days out of range roll over. An empty text becomes "01/01/1980" first.
// Raises type mismatch (13) when a part is no number.
rt::Date FechaDate(std::string& text);

// A date as "dd/mm/yyyy"; "" for anything that is no date.
std::string FormatoFecha(const rt::Variant& value);

// A number for a number box: grouped with `decimals` decimals when nFormat, its plain
// text otherwise; "" for empty, Null or non-numeric values.
std::string FormatoNumero(const rt::Variant& value, int16_t decimals, bool nFormat);

// The text of message `id` with its "$n" placeholders replaced, in order, by the
// non-empty arguments, each between blanks.
std::string TextoMensaje(int id, bool hasArgs, const std::vector<std::string>& args);

// Shows message `id`: kind "ERROR" with the critical icon titled "Error:", kind
// "INFO" with the information icon titled "Informacion:", both system-modal; any
// other kind shows nothing.
void Mensaje(int id, std::string_view kind, bool hasArgs, const std::vector<std::string>& args);

// Rewrites the text of a number box: drops thousands separators, checks the digit
// counts, mends a leading or trailing decimal separator, groups again when nFormat
// and puts a minus sign back. On kFallo the text is left as it came.
int16_t NormalizaNumero(std::string& text, int16_t nIntegers, int16_t nDecimals, bool nFormat);

// Rewrites a date text ("ddmmyy", "dd/mm/yy", "ddmmyyyy", "dd?mm?yyyy") as
// "dd/mm/yyyy"; kFallo leaves it as it came.
int16_t ValidaFecha(std::string& text);

// Key filters of number and date boxes; `text` is the box's current text. They
// only decide: the caller beeps for every key they drop.
void TeclaNumero(std::string_view text, int& key, bool allowDecimal, bool dateMode, bool negative);
void TeclaFecha(std::string_view text, int& key);

// Types the character `code` into the focused control of `form`, as the user would.
void EnviaTecla(int code, forms::Form& form);
// Enter (13) becomes 0 and the focus moves to the next control of the form in tab
// order, as a Tab would move it; any other key is sent once more with EnviaTecla.
void EnterComoTab(int& key, forms::Form& form);

// The row of `list` that holds `value`: with inOthers, the first row with a column
// after the first whose text equals it exactly; otherwise the first row whose own
// text equals it ignoring case. nullptr when none.
forms::ListItem* FindItemLvw(forms::ListView& list, bool inOthers, std::string_view value);

// Trims the text and replaces the characters the servers do not take.
std::string LimpiaTexto(std::string_view text);

// Opens a list's statement over `conn`, its "?" parameters bound to `args` in order.
void AbreLista(ado::Recordset& rs, const std::string& sql, const ado::ConnectionPtr& conn,
               const std::vector<rt::Variant>& args);

// A value as a literal of a list criterion for a column of the given data type.
std::string ValorSql(std::string_view text, int16_t adoType);
// A date text as a date expression; an 8-character "yyyymmdd" text is first rewritten
// as "dd/mm/yyyy" in the caller's variable.
std::string FechaSql(std::string& text);

}  // namespace dorquin::Mod_Dorquin
