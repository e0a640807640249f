#include "db/item_procedures.h"

#include <string>

#include "ado/connection.h"

namespace db {

namespace {

struct TablaItem {
    const char* tabla;
    const char* clave;  // the column that holds the declaration's identifier
    const char* item;   // the column that holds the item number
};

// The tables whose writers only add rows: the store clears them first (DBK and TDB: the
// drawback rows of the item's cancellation lines).
constexpr TablaItem kComplemento[] = {
    {"SRG", "ISRG", "NART"},    {"CPL", "ICPL", "NART"},     {"DSC", "IDDT", "NART"},
    {"DCN", "IDCN", "NDCNART"}, {"CID", "IDDT", "NART"},     {"SVL", "IDDT", "NART"},
    {"MRK", "IDDT", "NART"},    {"RGD", "IDDT", "NART"},     {"LMSG", "IDDT", "NART"},
    {"MAPL", "IDDT", "NART"},   {"LQA", "ILIQ", "NART"},     {"BNF", "IBNF", "NART"},
    {"DVD", "IDVD", "NART"},    {"DBK", "IDBK", "NDBKARTE"}, {"TDB", "ITDBIDDTE", "NTDBARTE"},
};
// The tables whose writers clear the item's rows themselves.
constexpr TablaItem kPropias[] = {
    {"AFI", "IDDT", "NART"},
    {"RTL", "IDDT", "NART"},
    {"DSN", "IDDT", "NART"},
};

// The rows the total validation writes again for each item after its batch budget.
constexpr TablaItem kBatch[] = {
    {"BNF", "IBNF", "NART"},  {"LQA", "ILIQ", "NART"},  {"DSC", "IDDT", "NART"},
    {"SVL", "IDDT", "NART"},  {"MRK", "IDDT", "NART"},  {"RGD", "IDDT", "NART"},
    {"LMSG", "IDDT", "NART"}, {"MAPL", "IDDT", "NART"},
};

// Every SBT row of the item, its own row "0000" (its suffixes and product code) too: the
// store writes that row again only when the item still has suffixes of its own and no
// sub-items, so the row never outlives what the item holds.
void BorraSubitems(ado::ProcedureCall& call, const rt::Variant& iddt, const rt::Variant& nart) {
    call.Execute("DELETE FROM SBT WHERE IDDT = ? AND NART = ?", {iddt, nart});
}

template <size_t N>
void Borra(ado::ProcedureCall& call, const TablaItem (&tablas)[N], const rt::Variant& iddt,
           const rt::Variant& nart) {
    for (const TablaItem& t : tablas) {
        call.Execute(std::string("DELETE FROM ") + t.tabla + " WHERE " + t.clave + " = ? AND " +
                         t.item + " = ?",
                     {iddt, nart});
    }
}

}  // namespace

void BorraComplement(ado::ProcedureCall& call) {
    const rt::Variant nart = call.Arg(0);
    const rt::Variant iddt = call.Arg(1);
    ado::JoinedTransaction tx(call.Conn());
    Borra(call, kComplemento, iddt, nart);
    BorraSubitems(call, iddt, nart);
    tx.Commit();
}

void DeleteArt(ado::ProcedureCall& call) {
    const rt::Variant nart = call.Arg(0);
    const rt::Variant iddt = call.Arg(1);
    ado::JoinedTransaction tx(call.Conn());
    Borra(call, kComplemento, iddt, nart);
    Borra(call, kPropias, iddt, nart);
    BorraSubitems(call, iddt, nart);
    call.Execute("DELETE FROM ART WHERE IDDT = ? AND NART = ?", {iddt, nart});
    tx.Commit();
}

void BorraBatch(ado::ProcedureCall& call) {
    const rt::Variant iddt = call.Arg(0);
    const rt::Variant nart = call.Arg(1);
    ado::JoinedTransaction tx(call.Conn());
    Borra(call, kBatch, iddt, nart);
    tx.Commit();
}

void BorraDatosLiq(ado::ProcedureCall& call) {
    const rt::Variant iddt = call.Arg(0);
    const rt::Variant declaracion("0000");
    ado::JoinedTransaction tx(call.Conn());
    call.Execute("DELETE FROM LIT WHERE ILIQ = ?", {iddt});
    call.Execute("DELETE FROM LIQ WHERE ILIQ = ?", {iddt});
    call.Execute("DELETE FROM LQA WHERE ILIQ = ? AND NART = ?", {iddt, declaracion});
    call.Execute("DELETE FROM BNF WHERE IBNF = ? AND NART = ?", {iddt, declaracion});
    call.Execute("DELETE FROM BNC WHERE IBNC = ?", {iddt});
    // The cover's marks, rules and declarant messages: a new budget inserts them afresh.
    call.Execute("DELETE FROM MRK WHERE IDDT = ? AND NART = ?", {iddt, declaracion});
    call.Execute("DELETE FROM RGD WHERE IDDT = ? AND NART = ?", {iddt, declaracion});
    call.Execute("DELETE FROM LMSG WHERE IDDT = ? AND NART = ?", {iddt, declaracion});
    tx.Commit();
}

}  // namespace db
