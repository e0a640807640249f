// The stored procedures of the local database, registered by name.
#include "ado/procedures.h"
#include "db/database.h"
#include "db/declaration_tables.h"
#include "db/item_procedures.h"

namespace db {

namespace {

// Parameter table lookups: group and national code, or group and option number. A code
// listed twice answers with its first option, as the embedded file's group index gives it.
void NatLNat(ado::ProcedureCall& c) {
    c.Select("SELECT lptrnat FROM PTR WHERE ctpt = ? AND cptrnat = ? ORDER BY aptr",
             {c.Arg(0), c.Arg(1)});
}
void NatPtr(ado::ProcedureCall& c) {
    c.Select("SELECT aptr FROM PTR WHERE ctpt = ? AND cptrnat = ? ORDER BY aptr",
             {c.Arg(0), c.Arg(1)});
}

void PtrCNat(ado::ProcedureCall& c) {
    c.Select("SELECT cptrnat FROM PTR WHERE ctpt = ? AND aptr = ?", {c.Arg(0), c.Arg(1)});
}
void PtrLNat(ado::ProcedureCall& c) {
    c.Select("SELECT lptrnat FROM PTR WHERE ctpt = ? AND aptr = ?", {c.Arg(0), c.Arg(1)});
}
void PtrNat(ado::ProcedureCall& c) {
    c.Select("SELECT lptrnat AS LPTRNAT, cptrnat AS CPTRNAT FROM PTR WHERE ctpt = ? AND aptr = ?",
             {c.Arg(0), c.Arg(1)});
}

const struct {
    const char* name;
    void (*body)(ado::ProcedureCall&);
} kProcedures[] = {
    {"sp_NatLNat", NatLNat},
    {"sp_NatPtr", NatPtr},
    {"sp_PtrCNat", PtrCNat},
    {"sp_PtrLNat", PtrLNat},
    {"sp_PtrNat", PtrNat},
    {"sp_BorraDetallado", BorraDetallado},
    {"sp_BorraComplement", BorraComplement},
    {"sp_delete_ART", DeleteArt},
    {"sp_BorraDatosLiq", BorraDatosLiq},
    {"sp_BorraBatch", BorraBatch},
};

}  // namespace

void RegisterProcedures() {
    for (const auto& p : kProcedures) ado::RegisterProcedure(p.name, p.body);
}

}  // namespace db
