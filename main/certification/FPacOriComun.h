#pragma once
// What the certification form's sources share: item numbers, list lines and its boxes.
#include <functional>
#include <string>
#include <vector>

#include "dorquin/dorquin.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace certification::pacori {

inline constexpr const char* kTituloNovra = "Tekal Novra";

// An item number as the lists hold it: "0000"; a text that is no number stays as it is.
std::string Cuatro(const std::string& texto);
// The first `columnas` cells of a line, from its text.
std::vector<std::string> Celdas(const forms::ListItem& l, int columnas);
// Appends a line with these cells.
void AgregaLinea(forms::ListView& lista, const std::vector<std::string>& celdas);
// A plain box: OK only, no icon, the program title.
void Caja(const std::string& texto);
// A box titled "Tekal Novra" with that icon.
void CajaNovra(const std::string& texto, int icono);
// A Yes/No question under the program title; true for Yes.
bool Pregunta(const std::string& texto, bool siPorDefecto);
// The "Error: [n] - description" box of the form's commands.
void CajaError(const rt::Error& e);
// Runs a command of the form; an error is shown in the "Error: [" box and ends it.
void Atrapa(const std::function<void()>& comando);
// True when the query has a row (it reads one at the most).
bool HayFila(const std::string& sql, const std::vector<rt::Variant>& args);
// NART of the declaration's item of that number ("" when none): of the open declaration,
// or of the one given.
std::string Nart(const std::string& item);
std::string NartDe(const std::string& iddt, const std::string& item);
// A stored PAC/ROM quantity as its list cell: the plain regional number ("1234,5"); empty
// for Null.
std::string TextoCantidad(const rt::Variant& cantidad);
// The quantities (column 5) of the list's lines of that item added up, each as
// "#,##0.00" rounds it.
rt::Decimal SumaCantidades(const forms::ListView& lista, const std::string& item);
// Rewrites the declaration's DCM rows from a PAC/ROM list in one transaction joining the
// caller's; `rom` tells from an item's NART whether its line is a ROM certification
// (DESARROLLO 2). A line whose item names no item of the declaration raises.
void EscribeDcm(const std::string& iddt, const forms::ListView& lista, const char* fuente,
                const std::function<bool(const std::string& nart)>& rom);

}  // namespace certification::pacori

namespace certification::pacori {

// Fills an item field's list from `sql` (the open declaration as its one parameter), with
// the columns of the item lists of both tabs: number, item, state, external identifier.
void ListaItems(dorquin::Dorquin& campo, const char* sql, int16_t& colSel, int16_t& colDesc,
                std::vector<dorquin::HFColList>& cols);
// True when a line of the list holds the item and these first three cells.
bool HayLinea(const forms::ListView& lista, const std::string& item, const std::string& uno,
              const std::string& dos, const std::string& tres);
// The assignment of the list's selected lines to an item chosen in the picker (`modo` "1"
// export documents, "2" PAC/ROM), shown in `campo` meanwhile. A selected line that would
// repeat another is refused (2001); else `controla` has the last word on it. False when it
// ended before its last question (the tab's fields are then left as they are).
bool Asigna(forms::Form& form, forms::ListView& lista, dorquin::Dorquin& campo,
            const std::string& modo,
            const std::function<bool(const std::string& item, forms::ListItem& l)>& controla);
// Unassignment, deletion and the taking out for editing, the same on both tabs.
void Desasigna(forms::ListView& lista);
void Suprime(forms::ListView& lista);
std::vector<std::string> Edita(forms::ListView& lista, int columnas);

}  // namespace certification::pacori

namespace certification::pacori {

// The six fields of a PAC/ROM line, as the certification form and the post-shipment one
// have them.
struct CamposPac {
    dorquin::Dorquin& item;  // the declaration's item
    dorquin::Dorquin& destino;
    dorquin::Dorquin& itemPacRom;
    dorquin::Dorquin& pais;
    dorquin::Dorquin& unidad;
    dorquin::Dorquin& cantidad;
};
// Their lists, masks and lengths.
void AjustaCamposPac(const CamposPac& campos);
// A list line's six cells into them.
void MuestraLineaPac(const CamposPac& campos, const std::vector<std::string>& celdas);

// One PAC/ROM line as "sd_pac" carries it; the texts as the form's fields hold them.
struct LineaSdPac {
    std::string iddt;  // the declaration certified
    std::string item;  // the line's item, "0000"
    std::string destino, itemPacRom, pais, unidad, cantidad;
    std::string clase;    // "CCPAC" or "CCROM"
    std::string campo12;  // "N", or the post-shipment declaration
};
// Sends "sd_pac" for the line. False when the call failed (the call layer has shown it) or
// the reply's status refused it (shown in the "Errores Tekal Novra" box); else true with
// the reply code (line 0, field 1) in `codigo`.
bool LlamaSdPac(const LineaSdPac& linea, std::string& codigo);
// The refusal text of a reply code, "" when the code accepts the line; the
// importer/exporter codes count only with the switch on.
std::string MensajeSdPac(const std::string& codigo, bool cuit, const std::string& itemPacRom,
                         const std::string& destino);
// A box titled "Errores Tekal Novra" with the critical icon.
void CajaErrores(const std::string& texto);

}  // namespace certification::pacori
