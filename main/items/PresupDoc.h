#pragma once
// The budget documents file PRESUPDOC.TEKAL: the documents the budgets of one total
// validation ask to present, one row per document per budgeted item, kept as a record
// set the data layer saves (NART whole number; NARTEXT, DOCUMENTO, DESCRIP, TAG,
// PRESENCIA, REFERENCIA, RTAARA texts). Only the total validation writes and reads it;
// it never outlives one opening of that form. And the documents list on screen (the
// documents frame's and the item budget form's): text the description, sub-items 1 to 3
// moment, presence and reference, sub-item 4 the tariff's answer (a fifth column of
// width 0), tag the code.
#include <filesystem>
#include <string>

#include "ado/recordset.h"

namespace forms {
class ListView;
}
namespace items {
class CAraCall;
}

namespace PresupDoc {

// Declared sizes of the text fields; longer texts are cut to them.
inline constexpr long kNartext = 10;
inline constexpr long kDocumento = 50;
inline constexpr long kDescrip = 100;
inline constexpr long kTag = 50;
inline constexpr long kPresencia = 10;
inline constexpr long kReferencia = 39;
inline constexpr long kRtaAra = 10;

// Globales::gPathPresupDoc; the Tekal folder's PRESUPDOC.TEKAL while it is not set.
std::filesystem::path Ruta();
bool Existe();
// Deletes the file when it exists; a file that cannot be removed raises 75.
void Borra();
// An empty, updatable in-memory set with the eight fields in their order.
ado::RecordsetPtr Nuevo();
// The file read back; a missing or unreadable file raises.
ado::RecordsetPtr Abre();
// Every row of the set into the file (the filter is cleared first), replaced atomically.
void Guarda(ado::Recordset& rs);

// Filter criteria with their values written by the data layer's rules, so that a code
// from the server can never widen a filter: "NART = 12", "TAG = 'A''B'".
std::string CriterioNart(long nart);
std::string CriterioTexto(const std::string& campo, const std::string& valor);

}  // namespace PresupDoc

namespace BatchFnc {

// ---- Budget documents file and the documents list ----
// Work on the declaration in course (Globales::gIddt) and the operation date.

// Appends the documents of the call's item (its Documentos, in order) to the file,
// creating the file when there is none (also when the item asks for none). True; any
// failure is raised with " - BatchFnc.GuardaDocsPresup" and the file keeps its rows.
bool GuardaDocsPresup(items::CAraCall& llamada);
// Description and presentation moment of a document valid on the operation date; a code
// DOC lacks gives "Sin Descripción" and the description of option 1 of DOCMOM.
void DatosDoc(const std::string& codigo, std::string& descripcion, std::string& momento);
// DatosDoc plus the presence and reference the declaration already stores (DVD) for that
// document of that item ("" when none).
void DatosDocItem(const std::string& nart, const std::string& codigo, std::string& descripcion,
                  std::string& momento, std::string& presencia, std::string& referencia);
// True when the file holds a row of the item ("0003" is NART = 3); a missing or
// unreadable file raises with " - BatchFnc.TieneDocs".
bool TieneDocs(const std::string& nart);
// The set's rows from its current one to its end into the list, the first row selected.
// False on any failure, without a message; the rows added so far stay.
bool CargaListaDocs(forms::ListView& lista, ado::Recordset& rs);
// Adds the document's row (or updates the row whose tag is the code: it keeps its text
// and the tariff answer it was added with, sub-item 4).
void InsertaDocLista(forms::ListView& lista, const std::string& texto, const std::string& momento,
                     const std::string& presencia, const std::string& referencia,
                     const std::string& respuesta, const std::string& codigo);
// True when every row has a yes or no presence, a reference when presented, and is not
// a required document left unpresented; otherwise raises 2151, 1013 or 2230 for the
// first row that fails (source "DocsCompletos - BatchFnc.DocsCompletos", description
// the catalogue text, " - " and the row's text).
bool DocsCompletos(forms::ListView& lista);
// The tariff's document (code and answer) must be presented (ItemDb.VerifDocumento).
bool DocumentoRequerido(const std::string& codigo, const std::string& respuesta);

}  // namespace BatchFnc
