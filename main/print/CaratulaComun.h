#pragma once
// What the cover sheet builder and the continuation sheet builder share: the storage of a
// sheet's boxes in the print table (IMP tipo 0) and the straight rule of the selectivity
// channel with its colour words.
#include <cstdint>
#include <string>

#include "core/UtilFnc.h"
#include "print/CImp.h"

class CDataBase;
namespace ado {
class Recordset;
}

namespace print::caratula {

// The builder's database object; a builder used before BaseDeDatos raises 91, as a call
// on an empty reference does.
CDataBase& Requiere(CDataBase* db, const char* clase);

// Stores the boxes of sheet `hoja` of the cover form in one transaction, in the order of
// the list: a box whose value is blank (spaces only) is skipped; every other box first
// deletes its earlier row, so a later box of the same number wins. Any failure rolls the
// whole sheet back and is raised again.
void GuardarHoja(CDataBase& db, const CColImp& campos, int32_t hoja);

// The colour word of a channel letter ("R", "V", "N"; exact case), else empty.
std::string ColorCanal(const std::string& canal);

// Whether the declaration's TPR row marks the regime as applied (TABON yes).
bool TprApRegSi(CDataBase& db, const std::string& iddt);

// Whether the destination type, valid at the operation date, prints without channel:
// its deposit indicator is ESN option 2, or it needs a licence (TABON yes) and the state
// is empty or ETADDT option 2. No valid STA row: false.
bool DestinacionSinCanal(CDataBase& db, const std::string& ista, const std::string& estado);

// The straight rule: the channel prints without asking when the import/export code is
// not IMPEXP option 1, the destination type does not print without channel, and the
// procedure is not PROCDDT option 2 with an applied regime.
bool CanalDirecto(CDataBase& db, const std::string& ista, const std::string& procedimiento,
                  const std::string& iddt, const std::string& estado, const std::string& impExp);

// What a shared loader needs of its builder: the database, the box list it appends to and
// the class name its errors' sources are extended with ("CImpCaratula").
struct Hoja {
    CDataBase& db;
    CColImp& campos;
    const char* clase;
    bool caratula;  // sheet 1 (else a continuation sheet)
};

// The width of a printed text in twips, in the print dialog's font, with which the
// builders fit long box texts.
UtilFnc::MedidaTexto MedidaImpresion();
// Whether the last print went to a laser printer (registry value IMP "L").
bool ImpresoraLaser();

// The item header, boxes 38 to 48 of the item row, then box 50 (product code and the
// item's complementary lines) fitted to two lines of `anchoInfo` twips.
void CargarCabItem(const Hoja& h, const std::string& iddt, ado::Recordset& art, int32_t anchoInfo);

// The item's amount boxes 53 to 60 and 62 to 70, with box 61 (documents to present) and
// box 145 (self-liquidation) between them. On a continuation sheet box 70 prints a zero
// amount and the item's documents are fitted before the declaration's are added.
void CargarMontos(const Hoja& h, const std::string& iddt, const std::string& impExp,
                  ado::Recordset& art);

}  // namespace print::caratula
