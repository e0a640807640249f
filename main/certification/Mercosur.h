#pragma once
// BatchFnc (Mercosur origin rules): the format rules of the numbers a Mercosur partner
// issues — the export-document number and the PAC/ROM destination number — one rule per
// partner country chosen by the country's name in parameter group PAYMRC, and the three
// routines of the item within an export document (group FORMRC: picture, kind letter,
// "S" when the item must match the picture).
//
// Every rule answers true (valid) or false; on false the error text is the catalogue
// message of the first failing test as Catalogo::GetErrMsg gives it with an empty suffix
// ("9160 - text"); on true it is left as it came. The rules read PTR and the operation
// date afresh at every call (nothing is cached) and write nothing; a failing read raises
// to the caller as the database layer reports it. Requires the program's database object.
#include <string>

namespace BatchFnc {

// The partner's name (lptrnat of its PAYMRC row, as stored); "" when the code is no partner.
std::string DescPaisMercosur(const std::string& pais);

// The export-document number is valid for the country, or the country is no partner, or
// the partner has no rule (Brazil: by the code of group ROMBRASIL, "1", "2" or "3").
bool ValidaFormatoDocMercosur(const std::string& numero, const std::string& pais,
                              std::string& error);
// The same for the PAC/ROM destination number.
bool ValidaFormatoPACMercosur(const std::string& numero, const std::string& pais,
                              std::string& error);

// ---- The country rules, reached through the two dispatchers ----
// Brazilian export document, eleven digits (9160-9163).
bool ValidaDocBrasil(const std::string& numero, std::string& error);
// Brazilian export document, fourteen characters "yyBR" and ten digits (9215, 9216, 9162,
// 9163).
bool ValidaDocBrasilBR(const std::string& numero, std::string& error);
// Brazilian PAC/ROM number: the eleven-digit rule with other weights.
bool ValidaPACBrasil(const std::string& numero, std::string& error);
// Uruguay: year and number, ten characters (9169, 9170, 9178; 9172 or 9171 by range).
bool ValidaDocUruguay(const std::string& numero, std::string& error);
bool ValidaPACUruguay(const std::string& numero, std::string& error);
// Paraguay, both numbers: sixteen characters ending in a check letter (9164-9168).
bool ValidaNroParaguay(const std::string& numero, std::string& error);
// Chile export document: seven digits and a check character, by the CTRLDECCHI switch
// (9197-9199).
bool ValidaDocChile(const std::string& numero, std::string& error);
// Chile PAC/ROM number: ten digits (9200, 9198).
bool ValidaPACChile(const std::string& numero, std::string& error);
// Bolivia, both numbers: "yyyy/ooo/C-n", by the CTRLDECBOL switch (9201, 9202).
bool ValidaDocBolivia(const std::string& numero, std::string& error);
bool ValidaPACBolivia(const std::string& numero, std::string& error);
// Ecuador export document: seventeen characters (9207-9211).
bool ValidaDocEcuador(const std::string& numero, std::string& error);

// ---- The item within the export document ----
// True with the picture when the country's FORMRC row says the item must match it
// (lptrnatobj "S"); false with the picture untouched otherwise.
bool GetFormatoItemDE(const std::string& pais, std::string& picture);
// The item has the picture's length (else 1022) and is numeric (else 814); the country
// is not read.
bool ValidaItemDE(const std::string& item, const std::string& pais, const std::string& picture,
                  std::string& error);
// Whether an item counts as given under the picture: not empty, and the item formatted
// with the picture does not begin with the picture (under a picture of zeros, a zero is no
// item). The one rule of a required item (kind "O"), for the tab's insertion and for OK.
bool ItemDEInformado(const std::string& item, const std::string& picture);
// Applies the country's FORMRC row to the item: kind "O" requires an item (1022 when it
// is not given, ItemDEInformado), "P" puts the picture in place of a given item, "V" (with
// "S") formats a given item no longer than the picture. False only for kind "O".
bool FormateaItemDE(const std::string& pais, std::string& item, std::string& error);

// The names the certification form's other routines use for the same three rules.
inline bool ValidaItemMercosur(const std::string& pais, std::string& item, std::string& error) {
    return FormateaItemDE(pais, item, error);
}
inline bool MascaraItemMercosur(const std::string& pais, std::string& mascara) {
    return GetFormatoItemDE(pais, mascara);
}
inline bool ValidaLargoItem(const std::string& item, const std::string& pais,
                            const std::string& mascara, std::string& error) {
    return ValidaItemDE(item, pais, mascara, error);
}

}  // namespace BatchFnc
