#pragma once
// UtilFnc: the small services that the windows and database routines share:
// null-safe field reading, number and date conversions, texts made safe for SQL and
// server messages, fitting a text into a printed box, whole-window work on entry
// controls, the in-memory error list, and the fatal-error report file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ado/recordset.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/variant.h"

namespace forms {
class Control;
class Form;
class ListView;
}  // namespace forms

namespace UtilFnc {

// ---- Null-safe values and conversions ----

std::string NzStr(const rt::Variant& v);  // Null gives ""
rt::Decimal NzDec(const rt::Variant& v);  // Null gives 0
rt::Date NzFecha(const rt::Variant& v);   // Null gives 30/12/1899 00:00
// The same for a record-set field (its value at the current row).
std::string NzStr(const ado::Field& f);
rt::Decimal NzDec(const ado::Field& f);
rt::Date NzFecha(const ado::Field& f);
// "dd/mm/yyyy" read part by part (a day or month beyond its range rolls over);
// "" gives 01/01/1980. Parts that are no number raise type mismatch (13).
rt::Date FechaDate(const std::string& texto);
// Null for a value never assigned or whose text is "" or "0"; else the value.
rt::Variant NuloSiVacio(const rt::Variant& v);
// Half away from zero to `decimales` places; a value that is no number raises 13.
rt::Decimal Redondea(const rt::Variant& valor, int16_t decimales);
// A number text with "." as its decimal point; 0 for an empty or non-numeric text.
rt::Decimal DecimalPunto(const std::string& texto);

// ---- Texts ----

// Replaces each occurrence of the character `busca` in the caller's text.
void Reemplaza(std::string& texto, const std::string& busca, const std::string& reemplazo);
// Removes every occurrence of the character from the caller's text.
void QuitaCaracter(std::string& texto, const std::string& caracter);
// Null gives ""; otherwise the text with every apostrophe doubled.
std::string DobleComilla(const rt::Variant& v);
// A regional number text for SQL: "." removed, "," made ".".
std::string NumeroSql(const std::string& texto);
// An SQL literal of a downloaded value for a column of the given data type: NULL for
// "", a number, a date literal, or a quoted text. A value that is no number for a
// numeric column raises type mismatch (13), so it can never carry SQL of its own.
std::string ValorSql(const std::string& valor, long tipo);
// Replaces the characters that server messages cannot carry; written back and returned.
std::string LimpiaTexto(std::string& texto);
// Fits a text into a box `ancho` twips wide and `lineas` lines high; `medida` gives the
// width of a text in twips with the window's font. A wrapped result ends every line
// with a line break.
using MedidaTexto = std::function<long(std::string_view)>;
std::string AjustaTexto(const MedidaTexto& medida, const std::string& texto, int32_t ancho,
                        int32_t lineas);
// The same, measured with the window's current font.
std::string AjustaTexto(const forms::Form& ventana, const std::string& texto, int32_t ancho,
                        int32_t lineas);

// ---- Windows ----

// Centres a window or a control on the screen.
void CentrarForm(forms::Form& form);
void CentrarForm(forms::Control& control);
// Sorts a list view by a column (from 1), switching the order at each call.
void OrdenaLista(forms::ListView& lista, int16_t columna);

// Work on the entry controls of a window, in the window's control order.
// Clears every entry control (not accepted, empty, optional), the captions of labels
// whose name ends with "DESC", and the rows of every list view.
void LimpiaForm(forms::Form& form);
// Every entry control: not accepted and forbidden.
void BloqueaControles(forms::Form& form);
// Validates each entry control not yet accepted; the first refused takes the focus
// and the result is false.
bool ValidaForm(forms::Form& form);
// The required fields of the list before a store: an empty obligatory-at-end field
// is refused (with a message when the window is the active one).
bool ValidaObligatorios(forms::Form& form, const std::vector<forms::Control*>& controles);
// Validates the entry controls with a text (numbers only when not 0; long whole
// numbers are left alone).
bool ValidaMascaras(forms::Form& form);
// Validates the listed editable entry controls not yet accepted; failures of a control
// are ignored.
bool ValidaControles(const std::vector<forms::Control*>& controles);
// As ValidaControles, and an accepted control with an empty text is refused with
// "Falta Informar Datos".
bool ValidaControlesDatos(const std::vector<forms::Control*>& controles);

// ---- Fatal-error report ----

// Replaces DbgError.dbg in the installation folder with the text, the workstation's
// date and time and a line of dashes. A failure raises with " - UtilFnc.WriteLogFile".
void WriteLogFile(const std::string& texto);
// Unloads every loaded window in load order but `salvo`, ignoring every failure.
void CierraForms(const forms::Form* salvo = nullptr);
// Writes text lines (each ended by CR LF) in the work files' code page, replacing the
// file or appending to it.
void EscribeArchivo(const std::string& ruta, const std::string& texto, bool agregar);

// ---- Error list ----

// A new, open, empty in-memory error list: ERRNRO, SOURCE (200), DESC (1000),
// NART (4), NARTEXT (4).
void CreaRsErrores(ado::RecordsetPtr& rs);
// Appends one error; the item fields are set only when the item number is not empty.
void AgregaError(const ado::RecordsetPtr& rs, int32_t numero, const std::string& source,
                 const std::string& descripcion, const std::string& nart,
                 const std::string& nartext);

// ---- Collections and domain checks ----

// Searches the texts from `posicion` (items from 1). With a length, the first item
// whose first `largo` characters equal the key as whole numbers; without, the last
// item equal to the key. A match sets key and position.
bool BuscaEnColeccion(std::string& clave, const std::vector<std::string>& coleccion, int32_t largo,
                      int32_t& posicion);
// "" when the weighting factor is valid; else the message for the batch or the reader.
std::string ValidaFactorPonderacion(const std::string& texto, bool batch);
// Whether the destination types may be exchanged, by their parameter groups.
bool ValidaCanBi(const std::string& tipoA, const std::string& tipoB);

}  // namespace UtilFnc
