// The database object: dates for SQL, connection text, queries, reference rows valid at
// a date, stored procedures and their argument order, the parameter lookups and the
// error sources of every member.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ado/procedures.h"
#include "core/CDataBase.h"
#include "core/Encrypt.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "db/database.h"
#include "rt/text.h"
#include "testsupport/pg_server.h"
#include "testsupport/temp_root.h"

namespace {

using coretest::CoreDb;
using coretest::EndsWith;
using coretest::SourceOf;

class BaseDatos : public testsupport::OnEngine<CoreDb> {};

// What only the database server has: a transport and a connection that can be lost.
class BaseDatosServidor : public testsupport::ServerOnly<CoreDb> {};

TEST(DBDate, FormsAndWriteBack) {
    CDataBase db;
    db.SetOperDate("30/12/3000");
    struct Case {
        const char* in;
        const char* writtenBack;
        const char* expression;
    };
    const Case cases[] = {
        {"", "30/12/3000", "'3000-12-30 00:00:00'"},
        {"20040315", "15/03/2004", "'2004-03-15 00:00:00'"},
        {"15/03/2004", "15/03/2004", "'2004-03-15 00:00:00'"},
        {"2004-03-15", "2004-03-15", "'2004-03-15 00:00:00'"},
    };
    for (const auto& c : cases) {
        std::string d = c.in;
        EXPECT_EQ(db.DBDate(d), c.expression) << c.in;
        EXPECT_EQ(d, c.writtenBack) << c.in;
    }
    std::string bad = "15/03/04'; DROP TABLE PTR; --";
    EXPECT_THROW(db.DBDate(bad), rt::Error);
}

TEST(GetSConnectAdo, DefaultsForEmptyParts) {
    testsupport::TempRoot root;
    ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
    CDataBase db;
    EXPECT_EQ(db.GetSConnectAdo("", "", "", ""),
              "Driver={SQL SERVER};Server=(local);Database=TekalSQL; UID=TEKAL;PWD=;");
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kPasswordSetting, "s3cr3t"));
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "SRV", "SERVIDOR"));
    const std::string server = "OTRO";
    const std::string ca = ";ServerCA=" + (root.Path() / "office-ca.crt").string() + ";WSID=;";
    EXPECT_EQ(db.GetSConnectAdo(server, "", "", ""),
              "Driver={SQL SERVER};Server=OTRO;Database=TekalSQL; UID=TEKAL;PWD=s3cr3t" + ca);
    EXPECT_EQ(server, "OTRO");
    EXPECT_EQ(db.GetSConnectAdo("", "Base", "Usr", "pw"),
              "Driver={SQL SERVER};Server=SERVIDOR;Database=Base; UID=Usr;PWD=pw" + ca);
    EXPECT_EQ(db.GetServer(), "SERVIDOR");
}

// On a database server the text names the office's authority (DBCA: a name in the Tekal
// folder or a full path; office-ca.crt there by default), unless DBTLS opts out.
TEST(GetSConnectAdo, TheServerMustProveItselfUnlessTheSettingsOptOut) {
    testsupport::TempRoot root;
    ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "SRV", "oficina"));
    const std::string base =
        "Driver={SQL SERVER};Server=oficina;Database=TekalSQL; UID=TEKAL;PWD=;";
    const std::string enLaCarpeta = "ServerCA=" + (root.Path() / "office-ca.crt").string() + ";";
    struct Caso {
        const char* tls;
        const char* ca;
        std::string fin;
    } casos[] = {{"", "", enLaCarpeta},
                 {"require", "", enLaCarpeta},
                 {"prefer", "", enLaCarpeta},
                 {"trusted-network", "", "Encrypt=no;"},
                 {" Trusted-Network ", "/etc/x.crt", "Encrypt=no;"},
                 {"trusted", "", enLaCarpeta},
                 {"", "certs/ca oficina.pem",
                  "ServerCA=" + (root.Path() / "certs/ca oficina.pem").string() + ";"},
                 {"", "/etc/tekal/ca;1.crt", "ServerCA={/etc/tekal/ca;1.crt};"}};
    CDataBase db;
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kIdSetting, "TK-0001"));
    for (const Caso& c : casos) {
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kTlsSetting, c.tls));
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kCaSetting, c.ca));
        EXPECT_EQ(db.GetSConnectAdo("", "", "", ""), base + c.fin + "WSID=TK-0001;")
            << c.tls << " " << c.ca;
    }
    // The installation identifier the server holds for this workstation: the connection
    // client's once installed (in braces where it needs them), else the setting.
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kCaSetting, ""));
    later::Farlo::TekalId.Install([] { return std::string("TK 7;b "); });
    EXPECT_EQ(db.GetSConnectAdo("", "", "", ""), base + enLaCarpeta + "WSID={TK 7;b };");
    later::Farlo::TekalId.Install(nullptr);
    // The embedded file takes neither.
    EXPECT_EQ(db.GetSConnectAdo("(local)", "", "", ""),
              "Driver={SQL SERVER};Server=(local);Database=TekalSQL; UID=TEKAL;PWD=;");
}

// A value that holds ";", a brace or blanks at its ends goes in braces, "}" as "}}".
TEST(GetSConnectAdo, ValuesThatNeedItAreInBraces) {
    testsupport::TempRoot root;
    ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
    struct Caso {
        const char* clave;
        const char* pwd;
    } casos[] = {{"pa;ss", "PWD={pa;ss};"},
                 {"a=b;Server=x", "PWD={a=b;Server=x};"},
                 {" lead", "PWD={ lead};"},
                 {"cierra}y{abre", "PWD={cierra}}y{abre};"},
                 {"a=b", "PWD=a=b;"}};
    CDataBase db;
    for (const Caso& c : casos)
        EXPECT_EQ(db.GetSConnectAdo("(local)", "", "", c.clave),
                  std::string("Driver={SQL SERVER};Server=(local);Database=TekalSQL; UID=TEKAL;") +
                      c.pwd);
}

TEST(GetSConnectAdo, WithoutSettingsTheLocalServer) {
    testsupport::TempRoot root;  // no application key at all
    CDataBase db;
    EXPECT_EQ(db.GetServer(), "");
    EXPECT_EQ(db.GetSConnectAdo("", "", "", ""),
              "Driver={SQL SERVER};Server=(local);Database=TekalSQL; UID=TEKAL;PWD=;");
}

// A server that does not prove itself with a certificate of the office's authority is not
// opened; the failure names the server and the setting to check, never the password.
TEST_F(BaseDatosServidor, AServerThatDoesNotProveItselfIsRefusedWithTheSettingToCheck) {
    for (const char* ca : {"ninguna.crt", ""}) {
        SCOPED_TRACE(ca);
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kCaSetting, ca));
        CDataBase otro;
        try {
            otro.OpenDB("");
            ADD_FAILURE() << "opened without the authority";
        } catch (const rt::Error& e) {
            const std::string d = e.Description();
            EXPECT_NE(d.find("did not prove who it is"), std::string::npos) << d;
            EXPECT_NE(d.find(tdb.ServerName()), std::string::npos) << d;
            EXPECT_NE(d.find("Revise que el valor SRV de la configuración nombre el servidor"),
                      std::string::npos)
                << d;
            EXPECT_NE(d.find("el valor DBCA, " + CDataBase::CertificadoDeLaOficina()),
                      std::string::npos)
                << d;
            EXPECT_EQ(d.find(tdb.Password()), std::string::npos);
        }
    }
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kCaSetting, tdb.CaCert()));
    CDataBase otro;
    EXPECT_TRUE(otro.OpenDB(""));
}

// A connection lost inside a transaction: the box says what to check, once, in Spanish.
TEST_F(BaseDatosServidor, ALostConnectionTellsTheBrokerWhatToCheck) {
    ado::RecordsetPtr rs;
    db->GetRs("SELECT pg_backend_pid() AS P", rs);
    const std::string proceso = rs->Value("P").ToString();
    CDataBase::Transaccion tx(*db);
    db->ExecuteSQL("INSERT INTO PAY (CPAY) VALUES ('AR')");
    testsupport::SharedPgServer().Admin("SELECT pg_terminate_backend(" + proceso + ")");
    try {
        db->ExecuteSQL("INSERT INTO PAY (CPAY) VALUES ('BR')");
        ADD_FAILURE() << "the loss went unnoticed";
    } catch (const rt::Error& e) {
        const std::string caja = Frontera::TextoError(e);
        const std::string pista =
            "Se perdió la conexión con el servidor de la base de datos (el valor SRV de la "
            "configuración)";
        const size_t en = caja.find(pista);
        EXPECT_NE(en, std::string::npos) << caja;
        EXPECT_EQ(caja.find(pista, en + 1), std::string::npos) << caja;
        EXPECT_EQ(CDataBase::PistaDeConexion(caja), "");
    }
}

// Passwords with the connection text's own signs log on: the role has them.
TEST_F(BaseDatosServidor, PasswordsWithSeparatorsBracesAndBlanksLogOn) {
    const std::string original = tdb.Password();
    auto pon = [](const std::string& clave) {
        std::string literal = "'";
        for (char ch : clave) literal += ch == '\'' ? std::string("''") : std::string(1, ch);
        testsupport::SharedPgServer().Admin("ALTER ROLE \"TEKAL\" PASSWORD " + literal + "'");
    };
    // The process's other tests log on with the server's own password again.
    struct Vuelve {
        std::function<void()> f;
        ~Vuelve() { f(); }
    } vuelve{[&] { pon(original); }};
    for (const std::string clave : {"pa;ss", "a=b;Server=x", " lead", "llave}}de{cierre}"}) {
        SCOPED_TRACE(clave);
        pon(clave);
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kPasswordSetting, clave));
        CDataBase otro;
        bool abierta = false;
        try {
            abierta = otro.OpenDB("");
        } catch (const rt::Error& e) {
            ADD_FAILURE() << e.Description();
        }
        EXPECT_TRUE(abierta);
        if (abierta) {
            // The connection string it shows keeps no part of the password.
            EXPECT_EQ(otro.Connection()->ConnectionString().find(rt::Trim(clave)),
                      std::string::npos)
                << otro.Connection()->ConnectionString();
            otro.Disconnect();
        }
    }
}

// A connection the server lost in the middle of a transaction: nothing of it is kept, no
// further write of that transaction lands on a new connection, and after the roll-back
// the next use opens the connection again, or fails while the database refuses
// connections and opens it once it takes them.
TEST_F(BaseDatosServidor, ALostConnectionKeepsNothingAndOpensAgainAtTheNextUse) {
    auto proceso = [&] {
        ado::RecordsetPtr rs;
        db->GetRs("SELECT pg_backend_pid() AS P", rs);
        return rs->Value("P").ToString();
    };
    auto falla = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const rt::Error& e) {
            return e.Description() + " | " + e.Source();
        }
        return std::string();
    };
    const std::string primero = proceso();
    {
        CDataBase::Transaccion tx(*db);
        db->ExecuteSQL("INSERT INTO PAY (CPAY) VALUES ('AR')");
        testsupport::SharedPgServer().Admin("SELECT pg_terminate_backend(" + primero + ")");
        const std::string f =
            falla([&] { db->ExecuteSQL("INSERT INTO PAY (CPAY) VALUES ('BR')"); });
        EXPECT_NE(f.find("was lost"), std::string::npos) << f;
        EXPECT_TRUE(EndsWith(f, " - CDataBase.ExecuteSQL")) << f;
        EXPECT_NE(falla([&] { db->ExecuteSQL("INSERT INTO PAY (CPAY) VALUES ('UY')"); }), "");
    }
    EXPECT_FALSE(db->EnTransaccion());
    EXPECT_EQ(tdb.Count("PAY"), 0);

    // Lost outside a transaction (the server ended the idle session): the next use runs
    // on a connection opened again; while the database takes no connections it fails, and
    // opens once it takes them.
    const std::string segundo = proceso();
    testsupport::SharedPgServer().Admin("SELECT pg_terminate_backend(" + segundo + ", 10000)");
    EXPECT_NE(proceso(), segundo);
    testsupport::SharedPgServer().Admin("ALTER DATABASE \"TekalSQL\" ALLOW_CONNECTIONS false");
    testsupport::SharedPgServer().Admin("SELECT pg_terminate_backend(" + proceso() + ", 10000)");
    const std::string f = falla([&] { proceso(); });
    testsupport::SharedPgServer().Admin("ALTER DATABASE \"TekalSQL\" ALLOW_CONNECTIONS true");
    EXPECT_NE(f.find("cannot be reached"), std::string::npos) << f;
    EXPECT_TRUE(EndsWith(f, " - CDataBase.GetRs")) << f;
    EXPECT_EQ(f.find(tdb.Password()), std::string::npos) << f;

    EXPECT_NE(proceso(), primero);
    {
        CDataBase::Transaccion tx(*db);
        db->ExecuteSQL("INSERT INTO PAY (CPAY) VALUES ('AR')");
        tx.Confirma();
    }
    EXPECT_EQ(tdb.Count("PAY"), 1);
}

// A restarted server ended every workstation's session: the next save (a writer's
// transaction) opens the connection again, is stored once, and the program goes on.
TEST_F(BaseDatosServidor, ARestartedServerDoesNotEndTheNextSave) {
    db->ExecuteSQL("INSERT INTO PAY (CPAY) VALUES ('AR')");
    for (const char* codigo : {"BR", "UY"}) {
        testsupport::SharedPgServer().Restart();
        CDataBase::Transaccion tx(*db);
        db->ExecuteSQL(std::string("INSERT INTO PAY (CPAY) VALUES ('") + codigo + "')");
        tx.Confirma();
    }
    EXPECT_EQ(tdb.Count("PAY"), 3);
    EXPECT_EQ(tdb.Count("PAY", "CPAY = 'BR'"), 1);
}

TEST_P(BaseDatos, GetRsWithoutRowsGivesFalseAndAnOpenEmptySet) {
    ado::RecordsetPtr rs;
    EXPECT_FALSE(db->GetRs("SELECT * FROM PTR WHERE ctpt = 'NADA'", rs));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_TRUE(rs->Eof());
    Ptr("TABON", 1, "S");
    EXPECT_TRUE(db->GetRs("SELECT * FROM PTR WHERE ctpt = ?", {rt::Variant("TABON")}, rs));
    EXPECT_EQ(rs->Value("cptrnat").ToString(), "S");
    EXPECT_FALSE(rs->ActiveConnection());  // read-only sets are detached
}

TEST_P(BaseDatos, ValidaRefFromInclusiveToExclusive) {
    tdb.Insert("BUR", {{"CBUR", "001"},
                       {"LBUR", "Capital"},
                       {"DBUREFF", rt::Date(2004, 3, 15)},
                       {"DBURFIN", rt::Date(2004, 6, 1)}});
    struct Case {
        const char* date;
        bool found;
    };
    const Case cases[] = {
        {"14/03/2004", false},
        {"15/03/2004", true},
        {"31/05/2004", true},
        {"01/06/2004", false},
    };
    for (const auto& c : cases) {
        std::string d = c.date;
        ado::RecordsetPtr rs;
        EXPECT_EQ(db->ValidaRef("BUR", "CBUR", "001", d, "DBUREFF", "DBURFIN", rs), c.found)
            << c.date;
        if (c.found) {
            EXPECT_EQ(rs->Value("LBUR").ToString(), "Capital");
        }
    }
    db->SetOperDate("15/03/2004");
    std::string vacia;
    EXPECT_TRUE(db->ValidaRefSimple("BUR", "CBUR", "001", vacia, "DBUREFF", "DBURFIN"));
    EXPECT_EQ(vacia, "15/03/2004");
    // The key value is bound: a quote in it is just a character.
    std::string d = "15/03/2004";
    EXPECT_FALSE(db->ValidaRefSimple("BUR", "CBUR", "001' OR '1'='1", d, "DBUREFF", "DBURFIN"));
}

TEST_P(BaseDatos, ValidaRefCompuestosUsesBothKeys) {
    tdb.Insert("MAG", {{"CMAGCODBUR", "001"},
                       {"CMAG", "D1"},
                       {"LMAG", "Depósito uno"},
                       {"DMAGEFF", rt::Date(2000, 1, 1)},
                       {"DMAGFIN", rt::Date(3001, 1, 1)}});
    std::string d;
    ado::RecordsetPtr rs;
    EXPECT_TRUE(db->ValidaRefCompuestos("MAG", "CMAGCODBUR", "001", "CMAG", "D1", d, "DMAGEFF",
                                        "DMAGFIN", rs));
    EXPECT_EQ(rs->Value("LMAG").ToString(), "Depósito uno");
    EXPECT_FALSE(db->ValidaRefCompuestos("MAG", "CMAGCODBUR", "002", "CMAG", "D1", d, "DMAGEFF",
                                         "DMAGFIN", rs));
}

// Several rows valid at the date come as the embedded file reads them, on both engines
// (stored here against that order): in the table's key order when the column asked for
// leads the key, else by that column and the start, as its own index has them.
TEST_P(BaseDatos, ValidaRefGivesTheValidRowsInTheFilesOrder) {
    for (const char* d : {"Nueva", "Vieja"})
        tdb.Insert("BUR", {{"CBUR", "002"},
                           {"LBUR", d},
                           {"DBUREFF", rt::Date(2004, *d == 'N' ? 3 : 1, 1)},
                           {"DBURFIN", rt::Date(2005, 1, 1)}});
    for (const char* m : {"D2", "D1"})
        tdb.Insert("MAG", {{"CMAGCODBUR", "001"},
                           {"CMAG", m},
                           {"DMAGEFF", rt::Date(2000, 1, 1)},
                           {"DMAGFIN", rt::Date(3001, 1, 1)}});
    for (const char* v : {"V1", "V2"})
        tdb.Insert("VEN", {{"CVEN", v},
                           {"CVENINT", "X"},
                           {"DVENEFF", rt::Date(2004, v[1] == '1' ? 2 : 1, 1)},
                           {"DVENFIN", rt::Date(2005, 1, 1)}});
    // With statistics, as a server keeps them, it reads a small table in its physical order.
    if (tdb.OnServer()) tdb.ServerSql("ANALYZE BUR; ANALYZE MAG; ANALYZE VEN");
    std::string d = "15/03/2004";
    ado::RecordsetPtr rs;
    ASSERT_TRUE(db->ValidaRef("BUR", "CBUR", "002", d, "DBUREFF", "DBURFIN", rs));
    EXPECT_EQ(rs->Value("LBUR").ToString(), "Vieja");
    ASSERT_TRUE(db->ValidaRef("MAG", "CMAGCODBUR", "001", d, "DMAGEFF", "DMAGFIN", rs));
    std::string orden;
    for (; !rs->Eof(); rs->MoveNext()) orden += rs->Value("CMAG").ToString();
    EXPECT_EQ(orden, "D1D2");
    ASSERT_TRUE(db->ValidaRef("VEN", "CVENINT", "X", d, "DVENEFF", "DVENFIN", rs));
    EXPECT_EQ(rs->Value("CVEN").ToString(), "V2");
}

TEST_P(BaseDatos, ErrorSourcesCarryTheMembersSuffix) {
    ado::RecordsetPtr rs;
    std::string d = "01/01/2004";
    struct Case {
        const char* suffix;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {" - CDataBase.Connect", [&] { db->OpenDB(""); }},  // already open
        {" - CDataBase.GetRs", [&] { db->GetRs("SELECT * FROM NOEXISTE", rs); }},
        {" - CDataBase.ExecuteSQL", [&] { db->ExecuteSQL("UPDATE NOEXISTE SET A = 1"); }},
        {" - CDataBase.ExecSP", [&] { db->ExecSP("sp_NoExiste"); }},
        {" - CDataBase.ExecSPRs", [&] { db->ExecSPRs("sp_NoExiste"); }},
        {" - CDataBase.ValidaRef",
         [&] { db->ValidaRef("BUR", "NOCOL", "1", d, "DBUREFF", "DBURFIN", rs); }},
        {" - CDataBase.ValidaRef",
         [&] { db->ValidaRef("BUR; DROP TABLE PTR", "CBUR", "1", d, "DBUREFF", "DBURFIN", rs); }},
        {" - CDataBase.ValidaRefCompuestos",
         [&] {
             db->ValidaRefCompuestos("MAG", "CMAG", "1", "X", "2", d, "DMAGEFF", "DMAGFIN", rs);
         }},
        {" - CDataBase.gDB.CommitTrans", [&] { db->CommitTrans(); }},
        {" - CDataBase.gDB.RollBackTrans", [&] { db->RollBackTrans(); }},
        {" - CDataBase.gDB.BeginTrans",
         [&] {
             db->BeginTrans();
             struct End {
                 CDataBase& db;
                 ~End() { db.RollBackTrans(); }
             } end{*db};
             db->BeginTrans();  // no nested transactions
         }},
        {" - CDataBase.Disconnect",
         [&] {
             db->Disconnect();
             db->Disconnect();
         }},
    };
    for (const auto& c : cases) {
        const std::string source = SourceOf(c.call);
        EXPECT_TRUE(EndsWith(source, c.suffix)) << c.suffix << " in '" << source << "'";
    }
    EXPECT_TRUE(ado::sql::TableExists(tdb.Conn(), "PTR"));
}

TEST_P(BaseDatos, FailingStatementInsideATransactionThenRollBack) {
    db->BeginTrans();
    db->ExecuteSQL("INSERT INTO PRM VALUES ('X', '1')");
    EXPECT_TRUE(EndsWith(SourceOf([&] { db->ExecuteSQL("INSERT INTO PRM VALUES ('X', '2')"); }),
                         " - CDataBase.ExecuteSQL"));
    db->RollBackTrans();
    EXPECT_EQ(tdb.Count("PRM", "cprmparam = 'X'"), 0);
    db->BeginTrans();  // the transaction has ended: a new one can start
    db->CommitTrans();
}

// What a procedure received, in order: name, type, direction, size, value.
struct Recibido {
    std::vector<std::string> nombres;
    std::vector<long> tipos, direcciones, tamanos;
    std::vector<rt::Variant> valores;
};

class ArgumentOrderBase : public CoreDb {
  protected:
    using CoreDb::CoreDb;
    // Replaces a procedure with one that records the database object's argument list.
    void Espia(const char* proc) {
        ado::RegisterProcedure(proc, [this](ado::ProcedureCall& c) {
            c.Select("SELECT 1 AS X WHERE 1 = 0");  // an empty result, as for no row
            for (const auto& p : db->Params()) {
                got.nombres.push_back(p->Name());
                got.tipos.push_back(p->Type());
                got.direcciones.push_back(p->Direction());
                got.tamanos.push_back(p->Size());
                got.valores.push_back(p->Value());
            }
        });
    }
    void TearDown() override {
        db::RegisterProcedures();  // the real bodies again
        CoreDb::TearDown();
    }
    Recibido got;
};

class ArgumentOrder : public testsupport::OnEngine<ArgumentOrderBase> {};

TEST_P(ArgumentOrder, ReturnValueFirstThenTheArgumentsInOrder) {
    struct Case {
        const char* proc;
        std::function<void(CDataBase&)> call;
        const char* second;
        long secondType;
        long secondSize;
    };
    std::string out;
    const Case cases[] = {
        {"sp_NatLNat", [](CDataBase& d) { d.NatLNat("TABON", "S"); }, "@CPTRNAT_2", 200, 10},
        {"sp_NatPtr", [](CDataBase& d) { d.NatPtr("TABON", "S"); }, "@CPTRNAT_2", 200, 10},
        {"sp_PtrCNat", [](CDataBase& d) { d.PtrCNat("TABON", 1); }, "@APTR_2", 3, 0},
        {"sp_PtrLNat", [](CDataBase& d) { d.PtrLNat("TABON", 1); }, "@APTR_2", 3, 0},
        {"sp_PtrNat", [&](CDataBase& d) { d.PtrNat("TABON", 1, out); }, "@APTR_2", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proc);
        got = {};
        Espia(c.proc);
        c.call(*db);
        ASSERT_EQ(got.nombres.size(), 3u);
        EXPECT_EQ(got.nombres, (std::vector<std::string>{"RETURN_VALUE", "@CTPT_1", c.second}));
        EXPECT_EQ(got.tipos, (std::vector<long>{3, 200, c.secondType}));
        EXPECT_EQ(got.direcciones, (std::vector<long>{4, 1, 1}));
        EXPECT_EQ(got.tamanos, (std::vector<long>{0, 10, c.secondSize}));
        EXPECT_EQ(got.valores[1].ToString(), "TABON");
    }
}

TEST_P(ArgumentOrder, ExecSPRsWithoutArgumentsCallsWithNone) {
    bool llamado = false;
    size_t args = 99;
    ado::RegisterProcedure("sp_Prueba", [&](ado::ProcedureCall& c) {
        llamado = true;
        args = c.ArgCount();
    });
    db->ClearParamSP();
    db->ExecSPRs("sp_Prueba");
    EXPECT_TRUE(llamado);
    EXPECT_EQ(args, 0u);
}

// A code listed twice answers with its first option, also where the server holds that
// row after the other (its code changed and back).
TEST_P(BaseDatos, ACodeListedTwiceAnswersWithItsFirstOption) {
    Ptr("TABON", 1, "S", "Primero");
    Ptr("TABON", 2, "S", "Segundo");
    tdb.Exec("UPDATE PTR SET cptrnat = 'X' WHERE ctpt = 'TABON' AND aptr = 1");
    tdb.Exec("UPDATE PTR SET cptrnat = 'S' WHERE ctpt = 'TABON' AND aptr = 1");
    EXPECT_EQ(db->NatPtr("TABON", "S"), 1);
    EXPECT_EQ(db->NatLNat("TABON", "S"), "Primero");
}

TEST_P(BaseDatos, LookupsWithAndWithoutRow) {
    Ptr("TABON", 1, "S", "Sí");
    Ptr("TABON", 2, "N", "No");
    EXPECT_EQ(db->NatLNat("TABON", "N"), "No");
    EXPECT_EQ(db->NatPtr("TABON", "S"), 1);
    EXPECT_EQ(db->PtrCNat("TABON", 2), "N");
    EXPECT_EQ(db->PtrLNat("TABON", 1), "Sí");
    std::string codigo;
    EXPECT_EQ(db->PtrNat("TABON", 1, codigo), "Sí");
    EXPECT_EQ(codigo, "S");
    EXPECT_EQ(db->Params().Count(), 0);

    EXPECT_EQ(db->NatLNat("TABON", "X"), "");
    EXPECT_EQ(db->NatPtr("TABON", "X"), -1);
    EXPECT_EQ(db->PtrCNat("TABON", 9), "");
    EXPECT_EQ(db->PtrLNat("TABON", 9), "");
    codigo = "previo";
    EXPECT_EQ(db->PtrNat("TABON", 9, codigo), "");
    EXPECT_EQ(codigo, "");
}

TEST_P(BaseDatos, FailingLookupsRaiseWithTheirSuffixAndEmptyTheList) {
    tdb.Exec("DROP TABLE PTR");
    std::string out;
    struct Case {
        const char* suffix;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {" - CDataBase.NatLNat", [&] { db->NatLNat("TABON", "S"); }},
        {" - CDataBase.gDB.NatPtr", [&] { db->NatPtr("TABON", "S"); }},
        {" - CDataBase.PtrCNat", [&] { db->PtrCNat("TABON", 1); }},
        {" - CDataBase.PtrLNat", [&] { db->PtrLNat("TABON", 1); }},
        {" - CDataBase.PtrNat", [&] { db->PtrNat("TABON", 1, out); }},
    };
    for (const auto& c : cases) {
        const std::string source = SourceOf(c.call);
        EXPECT_TRUE(EndsWith(source, c.suffix)) << c.suffix << " in '" << source << "'";
        EXPECT_EQ(db->Params().Count(), 0);
    }
}

TEST_P(BaseDatos, DirectLookupsBindTheirValues) {
    Ptr("ESN", 3, "O'K", "Con apóstrofo");
    int16_t opcion = -5;
    std::string desc = "sin tocar";
    EXPECT_TRUE(Encrypt::GetPtrPorNat("ESN", "O'K", opcion, desc));
    EXPECT_EQ(opcion, 3);
    EXPECT_EQ(desc, "Con apóstrofo");
    std::string codigo = "x";
    EXPECT_TRUE(Encrypt::GetPtrPorNum("ESN", 3, codigo, desc));
    EXPECT_EQ(codigo, "O'K");
    opcion = -5;
    desc = "sin tocar";
    EXPECT_FALSE(Encrypt::GetPtrPorNat("ESN", "NO", opcion, desc));
    EXPECT_EQ(opcion, -5);
    EXPECT_EQ(desc, "sin tocar");
    EXPECT_FALSE(Encrypt::GetPtrPorNum("ESN", 4, codigo, desc));
    EXPECT_EQ(codigo, "O'K");
}

TEST_P(BaseDatos, ValorSqlRendersSafeLiterals) {
    struct Case {
        const char* valor;
        long tipo;
        const char* sql;
    };
    const Case cases[] = {
        {"", ado::adInteger, "NULL"},
        {"", ado::adVarChar, "NULL"},
        {"12.50", ado::adNumeric, "12.50"},
        {"-5", ado::adInteger, "-5"},
        {"15/03/2004", ado::adDBTimeStamp, "'2004-03-15 00:00:00'"},
        {"O'Neil", ado::adVarChar, "'O''Neil'"},
        {"x", ado::adBoolean, "'x'"},
    };
    for (const auto& c : cases) EXPECT_EQ(UtilFnc::ValorSql(c.valor, c.tipo), c.sql) << c.valor;
    EXPECT_THROW(UtilFnc::ValorSql("1); DELETE FROM PTR; --", ado::adInteger), rt::Error);
    // The literals work in a statement.
    db->ExecuteSQL("INSERT INTO PRM VALUES (" + UtilFnc::ValorSql("a'b", ado::adVarChar) + ", " +
                   UtilFnc::ValorSql("", ado::adVarChar) + ")");
    EXPECT_EQ(tdb.Count("PRM", "cprmparam = ? AND cprmval IS NULL", {"a'b"}), 1);
}

TEKAL_ON_BOTH_ENGINES(BaseDatos);
TEKAL_ON_BOTH_ENGINES(ArgumentOrder);

}  // namespace
