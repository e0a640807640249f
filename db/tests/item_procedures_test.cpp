// The procedures of an item's rows and of a declaration's liquidation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ado/ado.h"
#include "testsupport/test_database.h"

namespace {

// Runs the procedures that delete an item's rows or a declaration's liquidation on a small known
// data set, then counts what went and what stayed. Before each test the fixture gives two
// declarations the same two item numbers in ART and in the tables of both lists, so a delete that
// filters on only half of the key shows up in the counts. Llama makes the call, and the counting
// Filas reads each table through that table's own column names. The two lists split the tables by
// what sp_BorraComplement does to them; LMSG stands outside both and is checked by itself.
const char* const kIddt = "17001IC04000001K";

// A table with the names of its declaration column and its item column, which differ between
// tables: DCN uses IDCN and NDCNART where CID uses IDDT and NART.
struct Tabla {
    const char* tabla;
    const char* clave;
    const char* item;
};
// Every table that holds rows of an item.
const std::vector<Tabla> kComplemento = {
    {"SRG", "ISRG", "NART"},    {"CPL", "ICPL", "NART"},     {"DSC", "IDDT", "NART"},
    {"DCN", "IDCN", "NDCNART"}, {"CID", "IDDT", "NART"},     {"SVL", "IDDT", "NART"},
    {"SBT", "IDDT", "NART"},    {"MRK", "IDDT", "NART"},     {"RGD", "IDDT", "NART"},
    {"MAPL", "IDDT", "NART"},   {"LQA", "ILIQ", "NART"},     {"BNF", "IBNF", "NART"},
    {"DVD", "IDVD", "NART"},    {"DBK", "IDBK", "NDBKARTE"}, {"TDB", "ITDBIDDTE", "NTDBARTE"},
};
// Item tables that sp_BorraComplement and sp_BorraBatch leave alone and sp_delete_ART empties for
// the item.
const std::vector<Tabla> kPropias = {
    {"AFI", "IDDT", "NART"}, {"RTL", "IDDT", "NART"}, {"DSN", "IDDT", "NART"}};

// Calls a stored procedure with text arguments named by position: {"0001", kIddt} goes in as @P_1
// = 0001 and @P_2 = kIddt. The caller must know each procedure's order, since the item comes first
// for sp_BorraComplement and sp_delete_ART but second for sp_BorraBatch.
void Llama(ado::Connection& conn, const char* proc, const std::vector<rt::Variant>& args) {
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(conn.shared_from_this());
    cmd->SetCommandText(proc);
    cmd->SetCommandType(ado::adCmdStoredProc);
    auto& p = cmd->Parameters();
    p.Add("RETURN_VALUE", ado::adInteger, ado::adParamReturnValue, 0, {});
    int n = 1;
    // The size of 16 is exactly the length of kIddt; a longer identifier would need a larger one.
    for (const auto& a : args)
        p.Add("@P_" + std::to_string(n++), ado::adVarChar, ado::adParamInput, 16, a);
    cmd->Execute();
}

class ItemProceduresBase : public ::testing::Test {
  protected:
    explicit ItemProceduresBase(testsupport::DbEngine engine) : db(engine) {}
    // One row of the item in every table, for two items of the declaration and one of another.
    void SetUp() override {
        // Two declarations times two items make four rows in ART and four in each listed table.
        for (const char* iddt : {kIddt, "OTRA"}) {
            for (const char* nart : {"0001", "0002"}) {
                db.Insert("ART", {{"IDDT", iddt}, {"NART", nart}});
                Filas(iddt, nart);
            }
        }
        // LMSG rows are given two more columns than the generic insert fills, so they are written
        // here, and for kIddt alone.
        db.Insert("LMSG",
                  {{"IDDT", kIddt}, {"NART", "0001"}, {"CLMSGTPL", "T"}, {"CLMSGRID", "1"}});
        db.Insert("LMSG",
                  {{"IDDT", kIddt}, {"NART", "0002"}, {"CLMSGTPL", "T"}, {"CLMSGRID", "1"}});
    }
    // Table and column names cannot be bound as parameters, so they are joined into the text; the
    // values are bound.
    void Filas(const char* iddt, const char* nart) {
        for (const auto* lista : {&kComplemento, &kPropias})
            for (const Tabla& t : *lista)
                db.Exec(std::string("INSERT INTO ") + t.tabla + " (" + t.clave + ", " + t.item +
                            ") VALUES (?, ?)",
                        {iddt, nart});
    }
    // Counts rows where the overload above inserts them; the first argument's type picks between
    // the two.
    long Filas(const Tabla& t, const char* iddt, const char* nart) {
        return db.Count(t.tabla, std::string(t.clave) + " = ? AND " + t.item + " = ?",
                        {iddt, nart});
    }
    testsupport::TestDatabase db;
};

class ItemProcedures : public testsupport::OnEngine<ItemProceduresBase> {};

TEST_P(ItemProcedures, BorraComplementLeavesNoRowOfTheItemInTheAddOnlyTablesAndTouchesNothingElse) {
    Llama(db.Conn(), "sp_BorraComplement", {"0001", kIddt});
    for (const Tabla& t : kComplemento) {
        SCOPED_TRACE(t.tabla);
        EXPECT_EQ(Filas(t, kIddt, "0001"), 0);
        EXPECT_EQ(Filas(t, kIddt, "0002"), 1);
        EXPECT_EQ(Filas(t, "OTRA", "0001"), 1);
    }
    EXPECT_EQ(db.Count("LMSG", "IDDT = ? AND NART = ?", {kIddt, "0001"}), 0);
    EXPECT_EQ(db.Count("LMSG", "IDDT = ? AND NART = ?", {kIddt, "0002"}), 1);
    // The item keeps its rows in these tables, and its ART row stays too.
    for (const Tabla& t : kPropias) EXPECT_EQ(Filas(t, kIddt, "0001"), 1) << t.tabla;
    EXPECT_EQ(db.Count("ART", "IDDT = ?", {kIddt}), 2);
}

TEST_P(ItemProcedures, BorraComplementRemovesEverySubItemRowOfTheItemItsOwnToo) {
    // The fixture's SBT rows name no ISBT. Clearing them leaves exactly three sub-items for each
    // of two items, six rows in all, so the counts go from 6 to 3 after the first call and to 0
    // after the second.
    db.Exec("DELETE FROM SBT");
    for (const char* isbt : {"0000", "0001", "0002"})
        for (const char* nart : {"0001", "0002"})
            db.Insert("SBT", {{"IDDT", kIddt}, {"NART", nart}, {"ISBT", isbt}});
    Llama(db.Conn(), "sp_BorraComplement", {"0001", kIddt});
    EXPECT_EQ(db.Count("SBT", "NART = '0001'"), 0);
    EXPECT_EQ(db.Count("SBT", "NART = '0002'"), 3);
    Llama(db.Conn(), "sp_delete_ART", {"0002", kIddt});
    EXPECT_EQ(db.Count("SBT"), 0);
}

TEST_P(ItemProcedures, DeleteArtRemovesTheItemAndEveryRowOfItOnly) {
    // The declaration's quota codes belong to no item: deleting one keeps them.
    db.Insert("DCP", {{"IDDT", kIddt}, {"CCUP", "C1"}});
    // Unlike sp_BorraComplement, this also takes the ART row and the rows in kPropias.
    Llama(db.Conn(), "sp_delete_ART", {"0001", kIddt});
    EXPECT_EQ(db.Count("DCP", "IDDT = ?", {kIddt}), 1);
    EXPECT_EQ(db.Count("ART", "IDDT = ? AND NART = ?", {kIddt, "0001"}), 0);
    EXPECT_EQ(db.Count("ART", "NART = ?", {"0001"}), 1);  // the other declaration's
    for (const auto* lista : {&kComplemento, &kPropias}) {
        for (const Tabla& t : *lista) {
            SCOPED_TRACE(t.tabla);
            EXPECT_EQ(Filas(t, kIddt, "0001"), 0);
            EXPECT_EQ(Filas(t, kIddt, "0002"), 1);
            EXPECT_EQ(Filas(t, "OTRA", "0001"), 1);
        }
    }
}

TEST_P(ItemProcedures, AFailingDeleteLeavesEveryTableAsItWas) {
    // The last step, the ART row, is refused: the rows deleted before it come back. The
    // embedded engine refuses it by a trigger; the server has no triggers of this dialect
    // and refuses it by a foreign key (the embedded engine does not enforce those).
    if (OnServer()) {
        db.Exec(
            "CREATE TABLE no_art (IDDT varchar(16), NART varchar(4),"
            " FOREIGN KEY (IDDT, NART) REFERENCES ART (IDDT, NART))");
        // Only this one ART row is referenced, which is enough to refuse its delete.
        db.Exec("INSERT INTO no_art VALUES (?, '0001')", {kIddt});
    } else {
        db.Exec("CREATE TRIGGER no_art BEFORE DELETE ON ART BEGIN SELECT RAISE(ABORT, 'no'); END");
    }
    EXPECT_ANY_THROW(Llama(db.Conn(), "sp_delete_ART", {"0001", kIddt}));
    // A count of 0 here would mean that the deletes made before the refused step had been kept.
    for (const Tabla& t : kComplemento) EXPECT_EQ(Filas(t, kIddt, "0001"), 1) << t.tabla;
    EXPECT_EQ(db.Count("ART", "IDDT = ?", {kIddt}), 2);
}

TEST_P(ItemProcedures, BorraBatchClearsTheRowsTheBatchRewritesOfThatItemOnly) {
    // LMSG is in neither list, so the loop never meets it and the two counts at the end cover it.
    // The other seven names are all in kComplemento, which leaves 11 of the 18 listed tables
    // untouched.
    const std::vector<std::string> borradas = {"BNF", "LQA", "DSC",  "SVL",
                                               "MRK", "RGD", "LMSG", "MAPL"};
    // The declaration comes first here, the reverse of the other item procedures.
    Llama(db.Conn(), "sp_BorraBatch", {kIddt, "0001"});
    for (const auto* lista : {&kComplemento, &kPropias}) {
        for (const Tabla& t : *lista) {
            SCOPED_TRACE(t.tabla);
            const bool borrada =
                std::find(borradas.begin(), borradas.end(), t.tabla) != borradas.end();
            EXPECT_EQ(Filas(t, kIddt, "0001"), borrada ? 0 : 1);
            EXPECT_EQ(Filas(t, kIddt, "0002"), 1);
            EXPECT_EQ(Filas(t, "OTRA", "0001"), 1);
        }
    }
    EXPECT_EQ(db.Count("LMSG", "IDDT = ? AND NART = ?", {kIddt, "0001"}), 0);
    EXPECT_EQ(db.Count("LMSG", "IDDT = ? AND NART = ?", {kIddt, "0002"}), 1);
}

TEST_P(ItemProcedures, BorraDatosLiqDropsTheDeclarationLevelLiquidationOnly) {
    db.Insert("LIQ", {{"ILIQ", kIddt}});
    db.Insert("LIT", {{"ILIQ", kIddt}});
    db.Insert("BNC", {{"IBNC", kIddt}});
    // Item number 0000 marks the rows that belong to the declaration as a whole; the fixture's
    // 0001 and 0002 rows in the same tables are results of items and must survive.
    db.Insert("LQA", {{"ILIQ", kIddt}, {"NART", "0000"}});
    db.Insert("BNF", {{"IBNF", kIddt}, {"NART", "0000"}});
    db.Insert("BNF", {{"IBNF", "OTRA"}, {"NART", "0000"}});
    // The same pair goes into three more tables, one row to be deleted and one to be kept.
    for (const char* nart : {"0000", "0009"}) {
        db.Insert("MRK", {{"IDDT", kIddt}, {"NART", nart}});
        db.Insert("RGD", {{"IDDT", kIddt}, {"NART", nart}});
        db.Insert("LMSG", {{"IDDT", kIddt}, {"NART", nart}, {"CLMSGTPL", "T"}, {"CLMSGRID", "R"}});
    }
    Llama(db.Conn(), "sp_BorraDatosLiq", {kIddt});
    for (const char* t : {"MRK", "RGD", "LMSG"}) {
        EXPECT_EQ(db.Count(t, "IDDT = ? AND NART = '0000'", {kIddt}), 0) << t;
        EXPECT_EQ(db.Count(t, "IDDT = ? AND NART = '0009'", {kIddt}), 1) << t;  // an item's
    }
    EXPECT_EQ(db.Count("LIQ", "ILIQ = ?", {kIddt}), 0);
    EXPECT_EQ(db.Count("LIT", "ILIQ = ?", {kIddt}), 0);
    EXPECT_EQ(db.Count("BNC", "IBNC = ?", {kIddt}), 0);
    EXPECT_EQ(db.Count("LQA", "ILIQ = ? AND NART = '0000'", {kIddt}), 0);
    EXPECT_EQ(db.Count("BNF", "IBNF = ? AND NART = '0000'", {kIddt}), 0);
    // Two rows from the fixture plus the 0000 row added above.
    EXPECT_EQ(db.Count("BNF", "IBNF = ?", {"OTRA"}), 3);                    // another declaration's
    EXPECT_EQ(db.Count("LQA", "ILIQ = ? AND NART <> '0000'", {kIddt}), 2);  // the items' results
    EXPECT_EQ(db.Count("BNF", "IBNF = ? AND NART <> '0000'", {kIddt}), 2);
}

TEKAL_ON_BOTH_ENGINES(ItemProcedures);

}  // namespace
