// Creating a fresh database and upgrading an older one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>
#include "ado/ado.h"
#include "db/database.h"

#include "rt/error.h"
#include "rt/folders.h"
#include "rt/text.h"
#include "testsupport/test_database.h"

namespace {

using testsupport::DbEngine;
using testsupport::TestDatabase;

class Schema : public testsupport::DbEngineTest {};

TEST_P(Schema, FreshDatabaseHasEveryTableTheSeedRowsAndCaseBlindText) {
    TestDatabase db(GetParam());
    for (const std::string& t : db::SchemaTables()) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(ado::sql::TableExists(db.Conn(), t));
    }
    EXPECT_EQ(db.Count("PTR", "ctpt = ? AND aptr = 1 AND cptrnat = 'F'", {"mnldap"}), 1);
    db.Insert("BUR", {{"CBUR", "001"},
                      {"LBUR", "Capital"},
                      {"DBUREFF", rt::Date(1990, 1, 1)},
                      {"DBURFIN", rt::Date(3000, 12, 31)}});
    EXPECT_EQ(db.Count("BUR", "LBUR = 'CAPITAL  ' AND DBUREFF <= ? AND DBURFIN > ?",
                       {rt::Date(2004, 3, 15), rt::Date(2004, 3, 15)}),
              1);
}

TEST_P(Schema, FieldsAndCatalogueAnswerWithTheDeclaredTypes) {
    TestDatabase db(GetParam());
    db.Insert("LIT", {{"ILIQ", "L1"}, {"MLIT", rt::Decimal::Parse("12.345")}});
    auto rs = db.Query("SELECT ILIQ, MLIT, DLITVEN FROM LIT");
    EXPECT_EQ(rs->Fields()["ILIQ"].Type(), ado::adVarChar);
    EXPECT_EQ(rs->Fields()["ILIQ"].DefinedSize(), 16);
    EXPECT_EQ(rs->Fields()["MLIT"].Type(), ado::adNumeric);
    EXPECT_EQ(rs->Fields()["MLIT"].Precision(), 15);
    EXPECT_EQ(rs->Fields()["MLIT"].NumericScale(), 2);
    EXPECT_EQ(rs->Value("MLIT").ToDecimal().ToString(), "12.35");
    EXPECT_EQ(rs->Fields()["DLITVEN"].Type(), ado::adDBTimeStamp);
    EXPECT_EQ(db.Scalar("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS "
                        "WHERE TABLE_NAME = 'PTR' AND COLUMN_NAME = 'aptr'")
                  .ToString(),
              "smallint");
}

TEST_P(Schema, DownloadedHolidayRowsMayComeWithoutADate) {
    TestDatabase db(GetParam());
    // As the table download writes a row: an empty value becomes NULL.
    db.Exec("INSERT INTO DHA (CDHACODBUR, DDHA) VALUES ('001',NULL)");
    db.Exec("INSERT INTO DHA (CDHACODBUR, DDHA) VALUES ('001'," +
            ado::sql::DateLiteral(rt::Date(2004, 12, 25)) + ")");
    EXPECT_EQ(db.Count("DHA", "CDHACODBUR = '001'"), 2);
    EXPECT_EQ(db.Count("DHA", "CDHACODBUR = '001' AND DDHA >= ?", {rt::Date(2004, 1, 1)}), 1);
}

// The reference tables the maintenance commands list, with the key the table
// download relies on to leave out repeated rows ("" where rows have no key).
struct CatalogueTable {
    const char* table;
    const char* key;
};
const CatalogueTable kCatalogue[] = {
    {"ADG", "CADG"},
    {"BUR", "CBUR,DBUREFF"},
    {"CMT", "CCMTMOT,CCMTTIP,DCMTEFF"},
    {"CTM", "CCTM,CCTMMON,DCTMEFF"},
    {"DEV", "CDEV,DDEVEFF"},
    {"DHA", "CDHACODBUR,DDHA"},
    {"DOC", "CDOC,DDOCINI"},
    {"ERR", "NUMERO"},
    {"EST", "CESTCOD"},
    {"GEA", "ISTA,CARTTYP,DGEAEFF"},
    {"GEN", "ISTA,DGENEFF"},
    {"IMP", ""},
    {"INC", "CINC,DINCEFF"},
    {"INI", "tabini"},
    {"JRD", "CJRD,DJRDEFF"},
    {"LST", "CODLISTA"},
    {"MAG", "CMAGCODBUR,CMAG,DMAGEFF"},
    {"MGA", "CMGA,DMGAEFF"},
    {"MPA", "CMPA,DMPAEFF"},
    {"MOT", "CMOTMOT,CMOTIMPEXP,DMOTEFF"},
    {"NEB", "TNEBNATEMB,DNEBEFF"},
    {"PAY", "CPAY,DPAYEFF"},
    {"PLZ", "CPLZBURREG,CPLZBURDEST"},
    {"PRV", "CPRV,DPRVEFF"},
    {"PRM", "cprmparam"},
    {"PTR", "ctpt,aptr"},
    {"STA", "ISTA,DSTAEFF"},
    {"STR", "ISTA,CSTRTYPART,DSTREFF"},
    {"SRV", ""},
    {"TAX", "ctax,dtaxeff"},
    {"SWT", "CSWT"},
    {"UDD", "CUDDBUR,NUDDIMM,CUDDMAG,DUDDEFF"},
    {"UMM", "CUMMUNTMSR,DUMMEFF"},
    {"VEN", "CVEN,DVENEFF"},
    {"VER", "nverint"},
    {"VIB", ""},
    {"ORG", "CAGE"},
    {"ZCP", "CZCP,IZCPIG,DZCPINI"},
    {"MDES", "CMDESCOD,DMDESINI"},
    {"RSR", "ISTA,CRSRROT,DRSREFF"},
    {"KSCA", ""},
    {"TIN", "CTIN"},
    {"DPS", "CDPS"},
    {"DCS", "CDCS"},
    {"SCT", "ISTA"},
    {"POR", "CPOR,DPOREFF"},
    {"CIE", "CCIE"},
    {"URLTEKAL", "curltiptrj,fdesde"},
    {"SECPOS", ""},
    {"NOVPOS", ""},
    {"SECSUF", ""},
    {"NOVSUF", ""},
};

std::string KeyOf(ado::Connection& conn, const std::string& table) {
    auto rs = conn.Execute("SELECT name FROM pragma_table_info('" + table +
                           "') WHERE pk > 0 ORDER BY pk");
    std::string key;
    for (; !rs->Eof(); rs->MoveNext())
        key += (key.empty() ? "" : ",") + rs->Value("name").ToString();
    return key;
}

// The rows of a query, each its values joined by blanks ("-" for Null).
std::vector<std::string> RowsOf(ado::Connection& conn, const std::string& sql) {
    std::vector<std::string> out;
    for (auto rs = conn.Execute(sql); !rs->Eof(); rs->MoveNext()) {
        std::string row;
        for (long i = 0; i < rs->Fields().Count(); ++i) {
            const rt::Variant v = rs->Fields().Item(i).Value();
            row += (i ? " " : "") + (v.IsNull() ? std::string("-") : v.ToString());
        }
        out.push_back(row);
    }
    return out;
}

// Every column of the database with its declared type, in one comparable list.
std::vector<std::string> ColumnsOf(ado::Connection& conn) {
    return RowsOf(conn,
                  "SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH,"
                  " NUMERIC_PRECISION, NUMERIC_SCALE FROM INFORMATION_SCHEMA.COLUMNS"
                  " ORDER BY TABLE_NAME, COLUMN_NAME");
}

TEST_P(Schema, EveryCatalogueTableExistsWithItsKey) {
    TestDatabase db(GetParam());
    for (const CatalogueTable& t : kCatalogue) {
        SCOPED_TRACE(t.table);
        ASSERT_TRUE(ado::sql::TableExists(db.Conn(), t.table));
        EXPECT_EQ(KeyOf(db.Conn(), t.table), t.key);
    }
    // A row repeating a key is refused, as the download counts it.
    db.Exec("INSERT INTO DEV (CDEV, LDEV, DDEVEFF) VALUES ('DOL', 'Dolar', ?)",
            {rt::Date(2000, 1, 1)});
    EXPECT_THROW(db.Exec("INSERT INTO DEV (CDEV, LDEV, DDEVEFF) VALUES ('dol', 'Otro', ?)",
                         {rt::Date(2000, 1, 1)}),
                 rt::Error);
    // Rule tables carry one indicator per declaration field, empty meaning unused.
    db.Exec(
        "INSERT INTO GEN (ISTA, CDDTPRD, MDDTFOB, IDAL, CDDTIVA) VALUES ('IC04', 'P1', 'O',"
        " 'F', NULL)");
    db.Exec(
        "INSERT INTO GEA (ISTA, CARTTYP, MARTAJUDED, QARTUNTEST, CARTCODEAN)"
        " VALUES ('IC04', 'N', NULL, 'O', 'P')");
    EXPECT_EQ(db.Count("GEN", "IDAL = 'F' AND CDDTIVA IS NULL"), 1);
    EXPECT_EQ(db.Count("GEA", "MARTAJUDED IS NULL AND CARTCODEAN = 'P'"), 1);
}

TEST_P(Schema, ReferenceColumnsReportTheirDeclaredTypes) {
    TestDatabase db(GetParam());
    struct Case {
        const char* table;
        const char* column;
        const char* type;
        int length, precision, scale;
    } cases[] = {
        {"JRD", "QJRDALILOC", "numeric", 0, 9, 4},
        {"VIB", "QVIBCOEFIC", "numeric", 0, 9, 4},
        {"MGA", "QMGADIA", "numeric", 0, 5, 0},
        {"PLZ", "TPLZTRAS", "smallint", 0, 5, 0},
        {"MDES", "CMDESTIP", "smallint", 0, 5, 0},
        {"URLTEKAL", "nbrowserancho", "int", 0, 10, 0},
        {"URLTEKAL", "curlpagconex", "varchar", 255, 0, 0},
        {"UDD", "NUDDIMM", "varchar", 11, 0, 0},
        {"GEN", "MDDTFOB", "varchar", 10, 0, 0},
        {"GEA", "MARTAJUDED", "varchar", 10, 0, 0},
        {"NOVPOS", "NNOVPOSSEC", "int", 0, 10, 0},
        {"KSCA", "kscadebeff", "datetime", 0, 0, 0},
        {"IMP", "NRO_CAMPO", "varchar", 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        auto rs = db.Query(
            "SELECT DATA_TYPE, CHARACTER_MAXIMUM_LENGTH AS L, NUMERIC_PRECISION AS P,"
            " NUMERIC_SCALE AS S FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? AND"
            " COLUMN_NAME = ?",
            {c.table, c.column});
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Value("DATA_TYPE").ToString(), c.type);
        if (c.length) {
            EXPECT_EQ(rs->Value("L").ToLong(), c.length);
        }
        if (c.precision) {
            EXPECT_EQ(rs->Value("P").ToLong(), c.precision);
            EXPECT_EQ(rs->Value("S").ToLong(), c.scale);
        }
    }
    auto rs = db.Query("SELECT QJRDALILOC, TPLZTRAS FROM JRD, PLZ");
    EXPECT_EQ(rs->Fields()["QJRDALILOC"].Type(), ado::adNumeric);
    EXPECT_EQ(rs->Fields()["QJRDALILOC"].NumericScale(), 4);
    EXPECT_EQ(rs->Fields()["TPLZTRAS"].Type(), ado::adSmallInt);
}

// An older database: some tables missing, others with fewer columns, rows in them. Each
// test and each case has a database of its own (on the server a new one: the upgrade
// runs once per process and database).
class UpgradeBase : public ::testing::Test {
  protected:
    explicit UpgradeBase(DbEngine engine = DbEngine::Embedded) : engine_(engine) {}
    void SetUp() override { Fresh(); }

    // A new empty database, with a Tekal folder of its own.
    void Fresh() {
        base_.reset();  // its folder is unset before the next one is set
        base_ = std::make_unique<Base>(engine_);
    }
    // A new database with a Tekal folder of its own, a copy of one of this schema.
    void FreshOfThisSchema() {
        base_.reset();
        const std::string& file = ModelFile();
        base_ = std::make_unique<Base>(engine_, testsupport::kSchemaModel);
        if (engine_ == DbEngine::Embedded) {
            std::filesystem::create_directories(rt::folders::Data());
            std::ofstream(rt::folders::Data() / "TekalSQL.db", std::ios::binary) << file;
        }
    }
    std::string Text() const { return base_->db.ConnText(); }
    void OpenOld(const std::string& ddl) {
        ado::SetDatabaseInitializer([ddl](ado::Connection& c, bool created) {
            if (created && !ddl.empty())
                c.Execute(ddl, nullptr, ado::adCmdText | ado::adExecuteNoRecords);
        });
        auto c = ado::Connection::Create();
        c->Open(Text());
        c->Close();
    }
    // A database of this schema taken back by `ddl` (ending with its ";": the tables of the
    // case dropped and made as an older schema had them) and stamped `stamp` (none by
    // default): an older database that has every other table, which its next open checks
    // and upgrades (a fraction of the cost of making every table in the upgrade).
    void OpenOldOfThisSchema(const std::string& ddl, long stamp = 0) {
        FreshOfThisSchema();
        ado::SetDatabaseInitializer([](ado::Connection&, bool) {});
        auto c = ado::Connection::Create();
        c->Open(Text());
        c->Execute(ddl + " PRAGMA user_version = " + std::to_string(stamp) + ";", nullptr,
                   ado::adCmdText | ado::adExecuteNoRecords);
        c->Close();
    }
    // The database opened as the program does, upgraded where it needs it.
    ado::ConnectionPtr OpenUpgraded() {
        db::Install();
        auto conn = ado::Connection::Create();
        conn->Open(Text());
        return conn;
    }
    // Expects the upgrade to refuse the file and fail the open; then opens it as it is.
    ado::ConnectionPtr RefusedThenAsItIs() {
        db::Install();
        auto conn = ado::Connection::Create();
        EXPECT_THROW(conn->Open(Text()), rt::Error);
        EXPECT_EQ(conn->State(), ado::adStateClosed);
        ado::SetDatabaseInitializer([](ado::Connection&, bool) {});
        conn->Open(Text());
        return conn;
    }

  private:
    struct Base {
        explicit Base(DbEngine e, const std::string& model = "") : db(e, "", model) {}
        testsupport::TempRoot root;
        testsupport::EngineDb db;
    };
    // The file of this schema (the embedded engine's), read once from a test database's;
    // on the server the model that test databases are copied from, made where it is not.
    const std::string& ModelFile() const {
        static std::string file[2];
        static bool made[2] = {false, false};
        const int i = engine_ == DbEngine::Server;
        if (!made[i]) {
            TestDatabase model(engine_);
            if (engine_ == DbEngine::Embedded) {
                std::ifstream f(rt::folders::Data() / "TekalSQL.db", std::ios::binary);
                file[i].assign(std::istreambuf_iterator<char>(f), {});
            }
            made[i] = true;
        }
        return file[i];
    }
    DbEngine engine_;
    std::unique_ptr<Base> base_;
};

class Upgrade : public testsupport::OnEngine<UpgradeBase> {};
// Files of old versions whose amounts were the embedded engine's doubles: no server
// database ever held those.
class UpgradeOfAFile : public UpgradeBase {};

// Whether the database has the index (sqlite_schema is the embedded engine's catalogue;
// the server keeps its names folded to lower case).
bool HasIndex(ado::Connection& conn, const std::string& name) {
    const std::string sql =
        conn.OnServer()
            ? "SELECT COUNT(*) AS N FROM pg_indexes WHERE indexname = lower('" + name + "')"
            : "SELECT COUNT(*) AS N FROM sqlite_schema WHERE name = '" + name + "'";
    return conn.Execute(sql)->Value("N").ToLong() == 1;
}

TEST_P(Upgrade, AddsMissingTablesColumnsAndIndexesAndKeepsTheRows) {
    OpenOld(
        "CREATE TABLE PTR (ctpt varchar(10) COLLATE TEXT_CI NOT NULL, aptr smallint NOT NULL,"
        " cptrnat varchar(10) COLLATE TEXT_CI, lptrnat varchar(100) COLLATE TEXT_CI,"
        " PRIMARY KEY (ctpt, aptr));"
        "INSERT INTO PTR VALUES ('TABON', 1, 'S', 'Si');"
        "CREATE TABLE LMSG (IDDT varchar(16) NOT NULL, NART varchar(4) NOT NULL,"
        " CLMSGTPL varchar(20) NOT NULL);");
    auto conn = OpenUpgraded();
    for (const std::string& t : db::SchemaTables())
        EXPECT_TRUE(ado::sql::TableExists(*conn, t)) << t;
    auto rs = conn->Execute("SELECT * FROM PTR WHERE ctpt = 'TABON'");
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value("lptrnat").ToString(), "Si");
    EXPECT_TRUE(rs->Value("cptrgr1").IsNull());  // added column
    // The added text column compares case-blind too.
    conn->Execute("UPDATE PTR SET cptrori = 'abc' WHERE ctpt = 'TABON'", nullptr,
                  ado::adCmdText | ado::adExecuteNoRecords);
    EXPECT_EQ(
        conn->Execute("SELECT COUNT(*) AS N FROM PTR WHERE cptrori = 'ABC'")->Value("N").ToLong(),
        1);
    // LMSG lacked a key column: rebuilt, with its key.
    EXPECT_EQ(
        conn->Execute(
                "SELECT COUNT(*) AS N FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'LMSG'")
            ->Value("N")
            .ToLong(),
        4);
    EXPECT_TRUE(HasIndex(*conn, "PTR_CPTRNAT"));
    // Upgrading again changes nothing.
    db::UpgradeDatabase(*conn);
    EXPECT_EQ(conn->Execute("SELECT COUNT(*) AS N FROM PTR")->Value("N").ToLong(), 2);
}

// The work tables before they carried the installation: the column is added with the rows
// kept, and the indexes that gained it replace the older ones.
TEST_P(Upgrade, TheWorkTablesGainTheInstallationColumnAndItsIndexes) {
    OpenOldOfThisSchema(
        "DROP TABLE IMP; DROP TABLE SUFVAL; DROP TABLE GRP;"
        "CREATE TABLE IMP (nro_hoja int, tipo int, NRO_CAMPO varchar(4) COLLATE TEXT_CI,"
        " valor text COLLATE TEXT_CI);"
        "CREATE INDEX IMP_HOJA ON IMP (tipo, nro_hoja, NRO_CAMPO);"
        "INSERT INTO IMP VALUES (1, 0, 'c5', 'viejo');"
        "CREATE TABLE SUFVAL (SUFVAL varchar(20) COLLATE TEXT_CI, DESCRIP varchar(255) COLLATE"
        " TEXT_CI, VOR varchar(20) COLLATE TEXT_CI, NRO_SUF int);"
        "CREATE INDEX SUFVAL_VOR ON SUFVAL (VOR, NRO_SUF);"
        "CREATE TABLE GRP (ORDEN int, EXPTE varchar(20) COLLATE TEXT_CI, QDCNAPU numeric(18,6),"
        " QETI numeric(18,6), QIIM numeric(18,6));");
    auto conn = OpenUpgraded();
    for (const char* t : {"IMP", "SUFVAL", "GRP"})
        EXPECT_EQ(conn->Execute(std::string("SELECT COUNT(*) AS N FROM INFORMATION_SCHEMA.COLUMNS"
                                            " WHERE TABLE_NAME = '") +
                                t + "' AND COLUMN_NAME = 'TEKALID'")
                      ->Value("N")
                      .ToLong(),
                  1)
            << t;
    auto rs = conn->Execute("SELECT valor, TEKALID FROM IMP");
    EXPECT_EQ(rs->Value("valor").ToString(), "viejo");
    EXPECT_TRUE(rs->Value("TEKALID").IsNull());
    for (const char* i : {"IMP_PUESTO", "SUFVAL_PUESTO", "GRP_PUESTO"})
        EXPECT_TRUE(HasIndex(*conn, i)) << i;
    for (const char* i : {"IMP_HOJA", "SUFVAL_VOR"}) EXPECT_FALSE(HasIndex(*conn, i)) << i;
}

// A table whose key changed its columns: the register of print files keyed by folder and
// name becomes each installation's, the rows kept under an empty installation; two
// installations then register one name of one folder.
TEST_P(Upgrade, ATableWhoseKeyChangedItsColumnsTakesTheNewKeyWithItsRows) {
    OpenOldOfThisSchema(
        "DROP TABLE IMP_FILE;"
        "CREATE TABLE IMP_FILE (iddt text, tipo text, nombre text, path text, descri text,"
        " PRIMARY KEY (path, nombre));"
        "INSERT INTO IMP_FILE VALUES ('26001IC04000123K', 'CL', 'CL26001IC04000123K.imp',"
        " '/salida/', 'vieja');");
    auto conn = OpenUpgraded();
    EXPECT_EQ(KeyOf(*conn, "IMP_FILE"), "TEKALID,path,nombre");
    EXPECT_EQ(RowsOf(*conn, "SELECT descri, TEKALID FROM IMP_FILE"),
              std::vector<std::string>{"vieja "});
    for (const char* puesto : {"TK-0001", "TK-0002"})
        conn->Execute(std::string("INSERT INTO IMP_FILE (nombre, path, TEKALID) VALUES "
                                  "('CL26001IC04000123K.imp', '/salida/', '") +
                          puesto + "')",
                      nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    EXPECT_EQ(conn->Execute("SELECT COUNT(*) AS N FROM IMP_FILE")->Value("N").ToLong(), 3);
}

// The reference tables as the first schema had them: no keys, fewer columns.
const char* kFirstReferenceTables =
    "CREATE TABLE BUR (CBUR varchar(3) COLLATE TEXT_CI NOT NULL, LBUR varchar(60) COLLATE TEXT_CI,"
    " CBURNODO varchar(30) COLLATE TEXT_CI, CBURAVC varchar(5) COLLATE TEXT_CI,"
    " DBUREFF datetime, DBURFIN datetime);"
    "CREATE INDEX BUR_CBUR ON BUR (CBUR, DBUREFF);"
    "CREATE TABLE DHA (CDHACODBUR varchar(3) COLLATE TEXT_CI NOT NULL, DDHA datetime);"
    "CREATE TABLE GEA (ISTA varchar(4) COLLATE TEXT_CI NOT NULL, CARTTYP varchar(5) COLLATE"
    " TEXT_CI NOT NULL, DGEAEFF datetime, DGEAFIN datetime, CGEADESC varchar(5) COLLATE TEXT_CI,"
    " CGEAQBLQ numeric(5,0), CGEAROTU varchar(5) COLLATE TEXT_CI);"
    "INSERT INTO BUR (CBUR, LBUR, DBUREFF) VALUES ('001', 'Capital', '1990-01-01 00:00:00'),"
    " ('001', 'Capital', '2005-01-01 00:00:00');"
    "INSERT INTO DHA VALUES ('001', NULL), ('002', NULL);"
    "INSERT INTO GEA (ISTA, CARTTYP, CGEADESC) VALUES ('IC04', 'N', 'S');";

TEST_P(Upgrade, AnOlderFileGetsTheFreshColumnsTypesAndKeysWithItsRows) {
    std::vector<std::string> fresh;
    {
        TestDatabase db(GetParam());
        fresh = ColumnsOf(db.Conn());
    }
    OpenOld(kFirstReferenceTables);
    auto conn = OpenUpgraded();
    EXPECT_EQ(ColumnsOf(*conn), fresh);
    for (const CatalogueTable& t : kCatalogue) EXPECT_EQ(KeyOf(*conn, t.table), t.key) << t.table;
    EXPECT_EQ(
        conn->Execute("SELECT COUNT(*) AS N FROM BUR WHERE LBUR = 'CAPITAL'")->Value("N").ToLong(),
        2);
    EXPECT_EQ(
        conn->Execute("SELECT COUNT(*) AS N FROM DHA WHERE DDHA IS NULL")->Value("N").ToLong(), 2);
    auto rs = conn->Execute("SELECT CGEADESC, MARTFOB FROM GEA");
    EXPECT_EQ(rs->Value("CGEADESC").ToString(), "S");
    EXPECT_TRUE(rs->Value("MARTFOB").IsNull());
}

TEST_P(Upgrade, RowsRepeatingTheNewKeyFailTheOpenAndLeaveTheFileAsItWas) {
    OpenOld(
        "CREATE TABLE BUR (CBUR varchar(3) NOT NULL, LBUR varchar(60), DBUREFF datetime);"
        "INSERT INTO BUR VALUES ('001', 'A', '1990-01-01 00:00:00'),"
        " ('001', 'B', '1990-01-01 00:00:00');");
    auto conn = RefusedThenAsItIs();
    EXPECT_EQ(KeyOf(*conn, "BUR"), "");
    EXPECT_EQ(conn->Execute("SELECT COUNT(*) AS N FROM BUR")->Value("N").ToLong(), 2);
    EXPECT_FALSE(ado::sql::TableExists(*conn, "GEN"));
}

TEST_P(Upgrade, AddsTheSeedRowsALeftOverDatabaseLacksAndKeepsTheOnesItHas) {
    struct Case {
        const char* name;
        const char* ddl;
        const char* cptrnat;  // of the logon-mode row afterwards
        bool others;          // the database has the schema's other tables
    } cases[] = {
        // A creation cut short by an older build: the file without a table.
        {"no tables", "", "F", false},
        {"the table without the row",
         "DROP TABLE PTR; CREATE TABLE PTR (ctpt varchar(10) NOT NULL, aptr smallint NOT NULL,"
         " cptrnat varchar(10), PRIMARY KEY (ctpt, aptr));",
         "F", true},
        {"the row changed by the user",
         "DROP TABLE PTR; CREATE TABLE PTR (ctpt varchar(10) NOT NULL, aptr smallint NOT NULL,"
         " cptrnat varchar(10), PRIMARY KEY (ctpt, aptr));"
         "INSERT INTO PTR (ctpt, aptr, cptrnat) VALUES ('MNLDAP', 1, 'O');",
         "O", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.others) {
            OpenOldOfThisSchema(c.ddl);
        } else {
            Fresh();
            OpenOld(c.ddl);
        }
        auto conn = OpenUpgraded();
        auto rs = conn->Execute("SELECT cptrnat FROM PTR WHERE ctpt = 'MNLDAP'");
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(rs->Value("cptrnat").ToString(), c.cptrnat);
    }
}

TEST_P(Upgrade, ImpossibleUpgradeFailsPlainlyAndChangesNothing) {
    // Rows without a value for a NOT NULL key column cannot move into the rebuilt table.
    OpenOld(
        "CREATE TABLE LMSG (IDDT varchar(16) NOT NULL, NART varchar(4) NOT NULL,"
        " CLMSGTPL varchar(20) NOT NULL);"
        "INSERT INTO LMSG VALUES ('D1', '0000', 'M1');");
    // The file is as it was: the old table with its row, nothing added.
    auto conn = RefusedThenAsItIs();
    EXPECT_FALSE(ado::sql::TableExists(*conn, "PTR"));
    EXPECT_EQ(conn->Execute("SELECT COUNT(*) AS N FROM LMSG")->Value("N").ToLong(), 1);
}

long StampOf(ado::Connection& conn) {
    return conn.Execute("PRAGMA user_version")->Value("user_version").ToLong();
}

// The file keeps the schema's stamp; a file with another is checked and upgraded on open
// (the table it lacks made), one with this schema's is taken as it stands.
TEST_P(Upgrade, TheStampDecidesWhetherAnOpenChecksTheFile) {
    {
        TestDatabase fresh(GetParam());
        EXPECT_EQ(StampOf(fresh.Conn()), db::SchemaStamp());
    }
    struct Case {
        long stamp;
        bool upgraded;
    } cases[] = {{0, true}, {db::SchemaStamp() + 1, true}, {db::SchemaStamp(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        OpenOldOfThisSchema("DROP TABLE BUR;", c.stamp);
        auto conn = OpenUpgraded();
        EXPECT_EQ(ado::sql::TableExists(*conn, "BUR"), c.upgraded);
        EXPECT_EQ(StampOf(*conn), db::SchemaStamp());
    }
}

// What a database holds: its stamp, its tables, indexes and views, and every row of each
// schema table it has (on the server a table's rows in the order it keeps them).
std::string Picture(ado::Connection& conn) {
    std::string out = "stamp " + std::to_string(StampOf(conn)) + "\n";
    auto rs = conn.Execute(
        conn.OnServer()
            ? "SELECT c.relname AS N, c.relkind AS K FROM pg_class c WHERE c.relnamespace ="
              " current_schema()::regnamespace ORDER BY 1"
            : "SELECT name AS N, type AS K FROM sqlite_schema ORDER BY 1");
    for (; !rs->Eof(); rs->MoveNext())
        out += rs->Value("N").ToString() + " " + rs->Value("K").ToString() + "\n";
    for (const std::string& t : db::SchemaTables()) {
        if (!ado::sql::TableExists(conn, t)) continue;
        auto rows = conn.Execute("SELECT * FROM " + t);
        for (; !rows->Eof(); rows->MoveNext()) {
            out += t + ":";
            for (long i = 0; i < rows->Fields().Count(); ++i) {
                const rt::Variant v = rows->Fields().Item(i).Value();
                out += " " + (v.IsNull() ? std::string("<null>") : v.ToString());
            }
            out += "\n";
        }
    }
    return out;
}

// A database a newer program upgraded: a higher generation, a stamp of its own, an index
// this schema drops and without a table this one has. This program refuses it before it
// writes anything, with what to do, and leaves it as it was (the file byte for byte);
// a database of this generation or a lower one is upgraded as before.
TEST_P(Upgrade, ADatabaseOfANewerGenerationIsRefusedAndLeftAsItIs) {
    // As a program of generation `g` left it (0: made before generations, no ESQGEN): a
    // database of this schema, changed.
    auto madeBy = [&](long g) {
        OpenOldOfThisSchema((g ? "UPDATE ESQGEN SET NESQGEN = " + std::to_string(g)
                               : std::string("DROP TABLE ESQGEN")) +
                                "; CREATE INDEX IMP_HOJA ON IMP (nro_hoja); DROP TABLE DCP;",
                            db::SchemaStamp() + 1);
    };
    const long newer = db::SchemaGeneration() + 1;
    madeBy(newer);
    const std::string before = [&] {
        auto c = ado::Connection::Create();
        c->Open(Text());
        return Picture(*c);
    }();
    EXPECT_NE(before.find("ESQGEN: 1 " + std::to_string(newer) + "\n"), std::string::npos);
    const bool file = GetParam() == DbEngine::Embedded;
    const std::string path = (rt::folders::Data() / "TekalSQL.db").string();
    auto bytes = [&] {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string fileBefore = file ? bytes() : "";

    db::Install();
    auto conn = ado::Connection::Create();
    try {
        conn->Open(Text());
        ADD_FAILURE() << "a newer database was opened";
        conn->Close();
    } catch (const rt::Error& e) {
        EXPECT_NE(e.Description().find("upgraded by a newer version of the program"),
                  std::string::npos)
            << e.Description();
        EXPECT_NE(e.Description().find("update this workstation's program"), std::string::npos);
    }
    EXPECT_EQ(conn->State(), ado::adStateClosed);
    if (file) EXPECT_EQ(bytes(), fileBefore);
    ado::SetDatabaseInitializer([](ado::Connection&, bool) {});
    conn->Open(Text());
    EXPECT_EQ(Picture(*conn), before);
    conn->Close();

    // Of this generation, or of none: upgraded, and stamped with this one's.
    for (const long g : {db::SchemaGeneration(), 0L}) {
        SCOPED_TRACE(g);
        madeBy(g);
        auto upgraded = OpenUpgraded();
        EXPECT_TRUE(ado::sql::TableExists(*upgraded, "DCP"));
        EXPECT_FALSE(HasIndex(*upgraded, "IMP_HOJA"));
        EXPECT_EQ(StampOf(*upgraded), db::SchemaStamp());
        EXPECT_EQ(upgraded->Execute("SELECT NESQGEN FROM ESQGEN")->Value("NESQGEN").ToLong(),
                  db::SchemaGeneration());
    }
}

// A file from before numeric columns were exact: LIT declared numeric(15,2), amounts
// stored as doubles.
void WriteOldAmounts(const std::string& path, const char* extra) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    const std::string sql =
        std::string(
            "CREATE TABLE LIT (ILIQ varchar(16) NOT NULL, CLITTAX varchar(10), NLIT smallint,"
            " MLIT numeric(15,2), MLITBOC numeric(15,2), MLITSAL numeric(15,2), CLITMOT varchar(5),"
            " DLITVEN datetime);"
            "CREATE INDEX LIT_OLD ON LIT (ILIQ);"
            "INSERT INTO LIT (ILIQ, MLIT, MLITBOC) VALUES ('L1', 1234567890123.45, -0.01),"
            " ('L2', 0.1 + 0.2, NULL);") +
        extra;
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

TEST_F(UpgradeOfAFile, OldAmountsBecomeExactAndReadBackUnchanged) {
    OpenOld("CREATE TABLE PTR (ctpt varchar(10) NOT NULL, aptr smallint NOT NULL);");
    const std::string path = (rt::folders::Data() / "TekalSQL.db").string();
    WriteOldAmounts(path, "");
    auto conn = OpenUpgraded();
    auto rs = conn->Execute("SELECT ILIQ, MLIT, MLITBOC FROM LIT ORDER BY ILIQ");
    EXPECT_EQ(rs->Value("MLIT").ToDecimal().ToString(), "1234567890123.45");
    EXPECT_EQ(rs->Value("MLITBOC").ToDecimal().ToString(), "-0.01");
    rs->MoveNext();
    EXPECT_EQ(rs->Value("MLIT").ToDecimal().ToString(), "0.30");
    EXPECT_TRUE(rs->Value("MLITBOC").IsNull());
    EXPECT_EQ(rs->Fields()["MLIT"].Precision(), 15);
    // Now held exactly: a 15-digit amount plus a cent sums without loss.
    conn->Execute("UPDATE LIT SET MLITSAL = 9999999999999.99 WHERE ILIQ = 'L1'", nullptr,
                  ado::adCmdText | ado::adExecuteNoRecords);
    EXPECT_EQ(conn->Execute("SELECT SUM(MLITSAL) AS S FROM LIT")->Value("S").ToDecimal().ToString(),
              "9999999999999.99");
    EXPECT_TRUE(HasIndex(*conn, "LIT_OLD"));
}

TEST_F(UpgradeOfAFile, FailedConversionLeavesTheFileAsItWas) {
    OpenOld("CREATE TABLE PTR (ctpt varchar(10) NOT NULL, aptr smallint NOT NULL);");
    const std::string path = (rt::folders::Data() / "TekalSQL.db").string();
    // The last row does not fit numeric(15,2): the conversion fails midway.
    WriteOldAmounts(path, "INSERT INTO LIT (ILIQ, MLIT) VALUES ('L3', 1e20);");
    db::Install();
    auto conn = ado::Connection::Create();
    EXPECT_THROW(conn->Open(Text()), rt::Error);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT (SELECT type FROM pragma_table_info('LIT') WHERE name = 'MLIT'),"
                       " (SELECT typeof(MLIT) FROM LIT WHERE ILIQ = 'L1'),"
                       " (SELECT COUNT(*) FROM LIT), (SELECT COUNT(*) FROM sqlite_schema WHERE"
                       " name = 'BUR')",
                       -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "numeric(15,2)");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), "real");
    EXPECT_EQ(sqlite3_column_int(st, 2), 3);
    EXPECT_EQ(sqlite3_column_int(st, 3), 0);
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

// Package, application and certificate lines as an earlier schema had them: whole-number
// quantities and residue balances, certificate lines without their validity dates.
const char* kWholeNumberQuantities =
    "CREATE TABLE BUL (IDDT varchar(16) NOT NULL, NBULLIG smallint, CBULNATEMB varchar(5),"
    " QBULDSO int, QBULUMMBRT numeric(12,3), QBULDECLAR int, QBULCANCUM int,"
    " PRIMARY KEY (IDDT, NBULLIG));"
    "CREATE INDEX BUL_IDDT ON BUL (IDDT);"
    "CREATE TABLE APT (ILIQ varchar(16) NOT NULL, CAPTCOM varchar(5), NAPTCOM int);"
    "CREATE TABLE CID (IDDT varchar(16) NOT NULL, NART varchar(4), IETI varchar(14),"
    " NIIMORDEN smallint, NETIVER smallint, NCIDSRES smallint,"
    " PRIMARY KEY (IDDT, NART, IETI, NIIMORDEN));"
    "INSERT INTO BUL VALUES ('D1', 1, 'CJ', 10, 1.5, 10, NULL), ('D1', 2, 'PL', 3, 2, 2, 2);"
    "INSERT INTO APT VALUES ('D1', 'C', 7);"
    "INSERT INTO CID VALUES ('D1', '0001', 'CTC01', 1, 3, 0), ('D1', '0001', 'CTC01', 2, 3, 12);";

TEST_P(Upgrade, WholeNumberQuantitiesBecomeDecimalsWithTheirRows) {
    OpenOldOfThisSchema(std::string("DROP TABLE BUL; DROP TABLE APT; DROP TABLE CID;") +
                        kWholeNumberQuantities);
    auto conn = OpenUpgraded();
    EXPECT_EQ(RowsOf(*conn,
                     "SELECT NBULLIG, CBULNATEMB, QBULDSO, QBULUMMBRT, QBULDECLAR, QBULCANCUM"
                     " FROM BUL ORDER BY NBULLIG"),
              (std::vector<std::string>{"1 CJ 10 1,5 10 -", "2 PL 3 2 2 2"}));
    EXPECT_EQ(RowsOf(*conn, "SELECT CAPTCOM, NAPTCOM FROM APT"), std::vector<std::string>{"C 7"});
    EXPECT_EQ(RowsOf(*conn,
                     "SELECT NIIMORDEN, NETIVER, NCIDSRES, DCIDEFF, DCIDFIN FROM CID"
                     " ORDER BY NIIMORDEN"),
              (std::vector<std::string>{"1 3 0 - -", "2 3 12 - -"}));
    EXPECT_EQ(
        RowsOf(*conn,
               "SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, NUMERIC_SCALE"
               " FROM INFORMATION_SCHEMA.COLUMNS WHERE COLUMN_NAME IN ('QBULDSO',"
               " 'QBULDECLAR', 'QBULCANCUM', 'NAPTCOM', 'NCIDSRES') ORDER BY COLUMN_NAME"),
        (std::vector<std::string>{"APT NAPTCOM numeric 16 2", "CID NCIDSRES numeric 18 2",
                                  "BUL QBULCANCUM numeric 12 3", "BUL QBULDECLAR numeric 12 3",
                                  "BUL QBULDSO numeric 12 3"}));
    EXPECT_EQ(KeyOf(*conn, "BUL"), "IDDT,NBULLIG");
    EXPECT_EQ(KeyOf(*conn, "CID"), "IDDT,NART,IETI,NIIMORDEN");
    EXPECT_TRUE(HasIndex(*conn, "BUL_IDDT"));
    EXPECT_TRUE(HasIndex(*conn, "CID_NART"));
    // The converted columns now keep a fraction.
    conn->Execute("UPDATE BUL SET QBULDSO = 2.5 WHERE NBULLIG = 2", nullptr,
                  ado::adCmdText | ado::adExecuteNoRecords);
    conn->Execute("UPDATE CID SET NCIDSRES = 12.5 WHERE NIIMORDEN = 2", nullptr,
                  ado::adCmdText | ado::adExecuteNoRecords);
    EXPECT_EQ(RowsOf(*conn, "SELECT QBULDSO FROM BUL WHERE NBULLIG = 2"),
              std::vector<std::string>{"2,5"});
    EXPECT_EQ(RowsOf(*conn, "SELECT NCIDSRES FROM CID WHERE NIIMORDEN = 2"),
              std::vector<std::string>{"12,5"});
}

// A table without a key that is built anew keeps the order its rows were stored in, also
// on a server that holds a rewritten row after the others.
TEST_P(Upgrade, ARebuiltTableWithoutAKeyKeepsTheOrderOfItsRows) {
    OpenOldOfThisSchema(
        "DROP TABLE APT;"
        "CREATE TABLE APT (ILIQ varchar(16) NOT NULL, CAPTCOM varchar(5), NAPTCOM int);"
        "INSERT INTO APT VALUES ('D1', 'A', 1), ('D1', 'B', 2), ('D1', 'C', 3);"
        "UPDATE APT SET NAPTCOM = 1 WHERE CAPTCOM = 'A';");
    auto conn = OpenUpgraded();
    EXPECT_EQ(RowsOf(*conn, "SELECT CAPTCOM FROM APT ORDER BY rowid"),
              (std::vector<std::string>{"A", "B", "C"}));
}

TEST_P(Upgrade, AQuantityBeyondItsNewPrecisionFailsTheOpenAndLeavesTheFileAsItWas) {
    OpenOld(
        "CREATE TABLE BUL (IDDT varchar(16) NOT NULL, NBULLIG smallint, QBULDSO int,"
        " PRIMARY KEY (IDDT, NBULLIG));"
        "INSERT INTO BUL VALUES ('D1', 1, 10), ('D1', 2, 1234567890);");
    auto conn = RefusedThenAsItIs();
    EXPECT_EQ(RowsOf(*conn,
                     "SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'BUL'"
                     " AND COLUMN_NAME = 'QBULDSO'"),
              std::vector<std::string>{"int"});
    EXPECT_EQ(RowsOf(*conn, "SELECT QBULDSO FROM BUL ORDER BY NBULLIG"),
              (std::vector<std::string>{"10", "1234567890"}));
    EXPECT_FALSE(ado::sql::TableExists(*conn, "CID"));
}

// Text columns widened to what the program lets into them: each table is built anew with
// every row (a table without a key in the order its rows were stored), and a record set's
// field then takes a text of the new width, which it refused before though a statement
// stored it.
TEST_P(Upgrade, WidenedTextColumnsKeepEveryRowAndTakeTheLongerTexts) {
    const std::string treinta(30, 'V');
    OpenOldOfThisSchema(
        "DROP TABLE CCM; DROP TABLE DDT;"
        "CREATE TABLE CCM (IDDT varchar(16) COLLATE TEXT_CI NOT NULL, NART varchar(4) COLLATE"
        " TEXT_CI NOT NULL, CCCM varchar(10) COLLATE TEXT_CI, MCCM varchar(30) COLLATE TEXT_CI,"
        " DESARROLLO smallint, CCCMNART varchar(4) COLLATE TEXT_CI);"
        "CREATE INDEX CCM_IDDT ON CCM (IDDT, NART);"
        "INSERT INTO CCM VALUES ('D1', '0002', 'FAC', '" +
        treinta +
        "', 1, '0001'), ('D1', '0001', 'FAC', NULL, 1, NULL), ('D2', '0000', 'REM', 'x', 1, '9');"
        "CREATE TABLE DDT (IDDT varchar(16) COLLATE TEXT_CI NOT NULL PRIMARY KEY, IDDTEXT"
        " varchar(16) COLLATE TEXT_CI, CDDTCRPZN1 varchar(10) COLLATE TEXT_CI, CDDTMRQNUM"
        " varchar(30) COLLATE TEXT_CI, CDDTTRANSP varchar(5) COLLATE TEXT_CI);"
        "INSERT INTO DDT VALUES ('D1', '24001IC04000001A', '0123456789', '" +
        treinta + "', '20123'), ('D2', NULL, NULL, NULL, NULL);");
    auto conn = OpenUpgraded();
    EXPECT_EQ(
        RowsOf(*conn,
               "SELECT TABLE_NAME, COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM"
               " INFORMATION_SCHEMA.COLUMNS WHERE COLUMN_NAME IN ('MCCM', 'CCCMNART',"
               " 'CDDTCRPZN1', 'CDDTMRQNUM', 'CDDTTRANSP') AND TABLE_NAME <> 'GEN'"
               " ORDER BY TABLE_NAME, COLUMN_NAME"),
        (std::vector<std::string>{"CCM CCCMNART 18", "CCM MCCM 40", "DDT CDDTCRPZN1 18",
                                  "DDT CDDTMRQNUM 35", "DDT CDDTTRANSP 11", "DDT_MOD CDDTCRPZN1 18",
                                  "DDT_MOD CDDTMRQNUM 35", "DDT_MOD CDDTTRANSP 11"}));
    EXPECT_EQ(RowsOf(*conn,
                     "SELECT IDDT, NART, CCCM, MCCM, DESARROLLO, CCCMNART FROM CCM"
                     " ORDER BY rowid"),
              (std::vector<std::string>{"D1 0002 FAC " + treinta + " 1 0001", "D1 0001 FAC - 1 -",
                                        "D2 0000 REM x 1 9"}));
    EXPECT_EQ(RowsOf(*conn,
                     "SELECT IDDT, IDDTEXT, CDDTCRPZN1, CDDTMRQNUM, CDDTTRANSP FROM DDT"
                     " ORDER BY IDDT"),
              (std::vector<std::string>{"D1 24001IC04000001A 0123456789 " + treinta + " 20123",
                                        "D2 - - - -"}));
    EXPECT_TRUE(HasIndex(*conn, "CCM_IDDT"));
    EXPECT_EQ(KeyOf(*conn, "DDT"), "IDDT");
    struct Largo {
        const char* tabla;
        std::vector<std::string> campos;
        std::vector<rt::Variant> valores;
    } largos[] = {
        {"CCM",
         {"IDDT", "NART", "MCCM", "CCCMNART"},
         {"D3", "0001", std::string(40, 'W'), std::string(18, '8')}},
        {"DDT",
         {"IDDT", "CDDTCRPZN1", "CDDTMRQNUM", "CDDTTRANSP"},
         {"D3", std::string(18, 'T'), std::string(35, 'M'), std::string(11, '2')}},
    };
    for (const Largo& l : largos) {
        SCOPED_TRACE(l.tabla);
        auto rs = ado::Recordset::Create();
        rs->Open(std::string("SELECT * FROM ") + l.tabla + " WHERE 1 = 0", conn, ado::adOpenStatic,
                 ado::adLockBatchOptimistic);
        rs->AddNew(l.campos, l.valores);
        rs->UpdateBatch();
        auto leido = conn->Execute(std::string("SELECT * FROM ") + l.tabla + " WHERE IDDT = 'D3'");
        for (size_t i = 1; i < l.campos.size(); ++i)
            EXPECT_EQ(leido->Value(l.campos[i]).ToString(), l.valores[i].ToString()) << l.campos[i];
    }
}

TEKAL_ON_BOTH_ENGINES(Upgrade);

}  // namespace

namespace {

// Name and declared type of every column of a table, as the catalogue reports them.
std::map<std::string, std::string> SchemaModelColumns(TestDatabase& db, const std::string& table) {
    std::map<std::string, std::string> out;
    auto rs = db.Query(
        "SELECT COLUMN_NAME, DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ?",
        {table});
    for (; !rs->Eof(); rs->MoveNext())
        out[rt::UCase(rs->Value("COLUMN_NAME").ToString())] = rs->Value("DATA_TYPE").ToString();
    return out;
}

TEST_P(Schema, EveryModelTableHasTheColumnsOfItsDeclarationTable) {
    TestDatabase db(GetParam());
    for (const char* table : {"DDT", "ART", "CPL", "SRG", "SBT"}) {
        SCOPED_TRACE(table);
        const auto declaration = SchemaModelColumns(db, table);
        const auto model = SchemaModelColumns(db, std::string(table) + "_MOD");
        ASSERT_GT(declaration.size(), 1u);
        EXPECT_EQ(model, declaration);
    }
}

TEKAL_ON_BOTH_ENGINES(Schema);

}  // namespace
