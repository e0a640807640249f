#pragma once
// BatchFnc's goods description and label routines: the usage and content rule, the
// reader, the item form's writers of RTL and DSN, and the total validation's check of
// the stored rows. The current declaration is Globales::gIddt, its destination type
// Globales::gTipoDest.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "rt/variant.h"

namespace ado {
class Recordset;
}

namespace items {
class FItem;
}

namespace BatchFnc {

// Description blocks of DSN hold this many characters.
inline constexpr long kLargoBloque = 250;

// The text cut into blocks of kLargoBloque characters from its start (the last may be
// shorter); none for the empty text.
std::vector<std::string> Bloques(const std::string& texto);

// The description (DSN blocks in order) and the label (RTL) of the item or sub-item;
// an unwanted part comes back empty. Reads only; errors travel with
// " - BatchFnc.RecuperoDescYRotulo" added to their source.
std::string RecuperoDescYRotulo(bool conDescripcion, bool conRotulo, const std::string& iddt,
                                const std::string& nart, const std::string& isbt,
                                std::string& codRotulo, std::string& valRotulo);

// The descriptions and labels of all of an item's rows, by ISBT, as RecuperoDescYRotulo
// reads each (the item's list loads them in two queries).
struct DescYRotulo {
    std::string descripcion, codRotulo, valRotulo;
};
std::map<std::string, DescYRotulo> RecuperoDescYRotulos(const std::string& iddt,
                                                        const std::string& nart);

// Reads every row of the open set in place, without moving its cursor: `fila` gets the
// row's values of the fields `campos`, in their order (Null for an empty one), valid
// during the call only. A field the set lacks raises as its read would.
void LeeFilas(ado::Recordset& rs, std::initializer_list<const char*> campos,
              const std::function<void(const rt::Variant* const* valores)>& fila);

// Adds rows in few statements: `insercion` is "INSERT INTO T (c1, …, cn)", `valores` the
// rows' values one after another, n per row, bound as parameters.
void InsertaFilas(const std::string& insercion, size_t columnas,
                  const std::vector<rt::Variant>& valores);
// The same with the values moved into the statements instead of copied.
void InsertaFilas(const std::string& insercion, size_t columnas,
                  std::vector<rt::Variant>&& valores);

// Writes an item form's rows of one table in one transaction (joining the item store's):
// `borrado`, when given, runs with the item's IDDT and NART, then the rows `filas` puts
// into its vector are inserted as InsertaFilas does. A failure rolls it all back, is
// shown titled with the form's caption and gives False.
bool EscribeFilasItem(items::FItem& item, const char* borrado, const std::string& insercion,
                      size_t columnas, const std::function<void(std::vector<rt::Variant>&)>& filas);

// The destination type's rule at the operation date for the item type: the description
// gets its line breaks as blanks and is trimmed, or is emptied when no description
// applies; the label is emptied when no label applies. True, or raises: -9999 (the
// description is longer than its blocks allow), -2242 (label code not valid), -2243
// (label without value), each with " - BatchFnc.ValidaDescYRotulo" added to the source.
bool ValidaDescYRotulo(const std::string& tipoDest, const std::string& tipoItem,
                       std::string& descripcion, std::string& codRotulo, std::string& valRotulo);

// The item form's labels and description blocks: the item's rows replaced by the
// sub-item lines' (ISBT their position) or, without lines, the item's own ("0000").
// One transaction (joining the item store's); a failure rolls it back, is shown titled
// with the form's caption and gives false.
bool Actualiza_RTL(items::FItem& item);
bool Actualiza_DSN(items::FItem& item);

// The total validation's check of an item's stored description blocks and labels at the
// operation date; deletes the rows the item's rules and sub-item mark exclude (each
// delete effective at once). False hands back "2238" (blocks not numbered 1, 2, ...),
// "2239" (more blocks than allowed), "2240" (a sub-item skipped), "2242" (label code not
// valid) or "2243" (label without value).
bool ValidaDescYRotuloBatch(const std::string& nart, const std::string& tipoItem,
                            std::string& error, const std::string& cArtSBItem);

}  // namespace BatchFnc
