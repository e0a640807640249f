#pragma once
// Catalogo: the main program's shared catalogue routines. Declaration identifiers and
// CUIT checks, the declaration table lists, server value forms and decimal helpers,
// destination-type attributes and document codes, the message catalogue and its
// message boxes, the service host lookup, declaration deletion and the fatal-error path.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace forms {
class Form;
}

namespace Catalogo {

// ---- Declaration identifiers and CUIT ----

// The check letter of an identifier's first 15 characters (all characters given are
// summed): one of A-H, J-N, P, R-Z.
std::string LetraControl(const std::string& text);
// Year, office, destination type, the sequence number with six digits and the check
// text, joined (a number of more than six digits keeps them all).
std::string ArmaIddtext(const std::string& anio, const std::string& aduana, const std::string& tipo,
                        int32_t numero, const std::string& control);
// True when the text has exactly 16 characters and ends with a digit.
bool EsIdNumerico(const std::string& text);
// True for 11 digits whose last is the check digit of the first ten.
bool ValidaCuit(const std::string& text);

// ---- Table lists and value forms ----

// Fills the parallel lists of the declaration's tables and their key columns:
// group 0 or 1 the declaration tables, 2 the model tables, 3 the backup tables.
// Any other group leaves both lists unchanged.
void ListaTablas(std::vector<std::string>& tablas, std::vector<std::string>& claves, int32_t grupo);
// A column value in the form server messages carry, by mode (0 text, 1 "ddmmyyyy",
// 2 whole number, 3-6 decimals with 2, 3, 4 or 6 places and "." as the point).
// A value that cannot be converted raises type mismatch (13).
std::string FormatoValor(const rt::Variant& valor, int32_t modo);
std::string FormatoValor(const ado::Field& columna, int32_t modo);
// A number text under the regional settings; 0 for an empty or non-numeric text.
rt::Decimal ValorDecimal(const std::string& texto);
// Equality of two amounts cut (not rounded) after `decimales` places.
bool ComparaDecimales(const rt::Variant& a, const rt::Variant& b, int16_t decimales);
// The two left parts, blanks up to 39 characters and the right part; raises invalid
// procedure call (5) when the parts together exceed 39 characters.
std::string AlineaDerecha(const std::string& izquierda, const std::string& izquierda2,
                          const std::string& derecha);

// The lock by name of the declaration table DDT (main/tables: the lock order): every
// restore and emptying of whole application tables takes it with its others, and every
// writer of a declaration's rows that must wait for them whole takes it alone, at the
// start of its transaction and before any row.
inline constexpr const char* kBloqueoDeclaraciones = "TABLA DDT";

// Deletes a declaration with all its rows (sp_BorraDetallado). With an empty internal
// identifier the declaration is found by its external one; false when there is none.
// A declaration another installation holds (DDT.CDDTTEKALID) is not deleted: its holder
// is named in a box and the result is false; the check and the delete are one
// transaction, joining the caller's. It first takes the lock by name "TABLA DDT" (the lock
// order of main/tables), so a restore or an emptying of the application tables on another
// workstation is waited for whole and the declaration is then found as it left it: deleted
// when it is there, false with no box when it is not. A caller's transaction must hold no
// row before it. Failures are shown ("n - description", title "VOR", with what to check:
// Frontera::MuestraErrorGuion) and give false.
bool BorraDetallado(const std::string& iddtext, const std::string& iddt);
// The same, a failure told by `falla` instead of that box.
bool BorraDetallado(const std::string& iddtext, const std::string& iddt,
                    const std::function<void(const rt::Error&)>& falla);
// Deletes every row of the declaration with that internal identifier (sp_BorraDetallado),
// in the caller's transaction when one is open, with no check of its mark and no box: for
// the writers that have read and locked its row themselves. Failures raise.
void BorraFilasDeclaracion(const std::string& iddt);
// Whether a declaration of that external identifier is in the database: after a false of
// BorraDetallado, whether it refused (the declaration is there, and its box was shown) or
// found nothing to delete (deleted elsewhere, or left out of a restore). Failures raise.
bool HayDeclaracion(const std::string& iddtext);
// Deletes the rows of a table whose key column holds the value; failures raise.
bool BorraRegistros(const std::string& tabla, const std::string& clave, const std::string& valor);
// Shows a long text in the description window, modally over the parent window, and
// restores the mouse pointer afterwards.
void MuestraDescGral(std::string& texto, const std::string& caption, forms::Form* parent,
                     forms::Form& ventana);

// ---- Destination-type attributes and document codes ----
// The date is in/out: an empty date means the operation date and receives it.

bool StaSuspensiva(std::string& fecha, const std::string& tipo, bool conSalida);
bool StaRctc(std::string& fecha, const std::string& tipo);
bool StaEcnc(std::string& fecha, const std::string& tipo, int16_t opcion);
bool StaQItemc(std::string& fecha, const std::string& tipo, int16_t opcion);
bool StaDbk(const std::string& tipo, std::string& fecha, int16_t opcion);
bool StaFac(const std::string& tipo, std::string& fecha);
bool StaTit(const std::string& tipo, std::string& fecha);
// The document code of a "CODDOC" option valid at the operation date; "" when none.
std::string GetCodDoc(int16_t opcion);
std::string CodDoc1();
std::string CodDoc2();
std::string CodDoc4();
std::string CodDoc5();
std::string CodDoc6();

// ---- Message catalogue ----

// "n - text" and the suffix; for a number without a row, "No existe mensaje de
// error(n)" followed by the suffix, and the caller's suffix is emptied. bare, when given, receives
// the catalogue text. A failure of the query gives "Error: n (description)", except the database
// server out of reach or lost (CDataBase::SinServidor), which raises; so do MsgError and
// MsgAdvertencia.
std::string GetErrMsg(int32_t numero, std::string& sufijo, std::string* bare = nullptr);
// The bare catalogue text; a database failure raises.
std::string GetMensaje(int32_t numero);
// The catalogue message in an error box or a warning box.
void MsgError(int32_t numero, std::string& sufijo);
void MsgAdvertencia(int32_t numero, std::string& sufijo);
// Overloads for a suffix the caller does not keep.
void MsgError(int32_t numero, const std::string& sufijo = {});
void MsgAdvertencia(int32_t numero, const std::string& sufijo = {});

// ---- Service host ----

// The route of a service for the current customs node. errorMode empty: failures are
// shown; otherwise nothing is shown and a failure writes "14" into it.
bool GetSrvHost(const std::string& servicio, std::string& host, std::string& workSpace,
                std::string& puerto, std::string& errorMode);

// ---- Fatal errors ----
// Each shows the fatal-error dialog over the owner window, writes DbgError.dbg,
// closes every window, disconnects the database and ends the program.

[[noreturn]] void FatalError(const rt::Error& error, const std::string& funcion, forms::Form* owner,
                             const std::vector<rt::Variant>& parametros);
[[noreturn]] void FatalDataError(const rt::Error& error, forms::Form* owner,
                                 const std::string& funcion,
                                 const std::vector<rt::Variant>& parametros);
// The detail texts the two routines show and write.
std::string DetalleFatalError(const rt::Error& error, const std::string& funcion,
                              const std::vector<rt::Variant>& parametros);
std::string DetalleFatalDataError(const rt::Error& error, const std::string& funcion,
                                  const std::vector<rt::Variant>& parametros);
// How the program ends after a fatal error; start-up may install its own ending
// (the default exits the process with status 1).
void SetFinPrograma(std::function<void()> fin);

}  // namespace Catalogo
