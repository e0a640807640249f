#pragma once
// The tables that hold a declaration's rows, and the procedure that deletes them.
#include <vector>

#include "ado/procedures.h"

namespace db {

struct DeclarationTable {
    const char* table;
    const char* key;  // the column that carries the declaration's identifier
};

// In the fixed order callers address by index (the cover DDT is not among them).
const std::vector<DeclarationTable>& DeclarationTables();

// The item tables that carry the declaration's identifier outside that list (CID, AFI,
// LMSG and the item's sub-tables), and the declaration's quota codes DCP.
const std::vector<DeclarationTable>& ItemTables();

// sp_BorraDetallado (@IDDT_1): deletes the declaration's rows from every declaration
// table and item table and its cover from DDT, all or nothing (joining an open
// transaction).
void BorraDetallado(ado::ProcedureCall& call);

}  // namespace db
