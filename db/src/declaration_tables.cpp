#include "db/declaration_tables.h"

#include "ado/connection.h"

namespace db {

const std::vector<DeclarationTable>& DeclarationTables() {
    static const std::vector<DeclarationTable> tables = {
        {"ART", "IDDT"},      {"BNF", "IBNF"}, {"BNC", "IBNC"}, {"BUL", "IDDT"}, {"CPL", "ICPL"},
        {"DVD", "IDVD"},      {"LCF", "IDDT"}, {"LGP", "IDDT"}, {"LPP", "IDDT"}, {"LIQ", "ILIQ"},
        {"LIT", "ILIQ"},      {"LQA", "ILIQ"}, {"SRG", "ISRG"}, {"SBT", "IDDT"}, {"SVL", "IDDT"},
        {"TRC", "IDDT"},      {"DSC", "IDDT"}, {"TPR", "IDDT"}, {"APT", "ILIQ"}, {"APL", "ILIQ"},
        {"ARL", "IRVI"},      {"CIB", "IDDT"}, {"DIB", "IDDT"}, {"DCN", "IDCN"}, {"DBK", "IDBK"},
        {"TDB", "ITDBIDDTE"}, {"CDB", "ICDB"},
    };
    return tables;
}

// The item tables that carry the declaration's identifier besides the fixed list above
// (which callers address by index), and the declaration's quota codes (DCP): deleting a
// declaration leaves none of their rows.
const std::vector<DeclarationTable>& ItemTables() {
    static const std::vector<DeclarationTable> tables = {
        {"CID", "IDDT"}, {"AFI", "IDDT"}, {"LMSG", "IDDT"}, {"RTL", "IDDT"}, {"DSN", "IDDT"},
        {"MRK", "IDDT"}, {"RGD", "IDDT"}, {"MAPL", "IDDT"}, {"DCP", "IDDT"}, {"ICT", "IDDT"},
        {"MMC", "IDDT"}, {"CCM", "IDDT"}, {"DCM", "IDDT"}, {"DEP", "ILIQ"},
    };
    return tables;
}

void BorraDetallado(ado::ProcedureCall& call) {
    const rt::Variant iddt = call.Arg(0);
    ado::JoinedTransaction tx(call.Conn());
    for (const auto* list : {&DeclarationTables(), &ItemTables()})
        for (const auto& t : *list)
            call.Execute(std::string("DELETE FROM ") + t.table + " WHERE " + t.key + " = ?",
                         {iddt});
    call.Execute("DELETE FROM DDT WHERE IDDT = ?", {iddt});
    tx.Commit();
}

}  // namespace db
