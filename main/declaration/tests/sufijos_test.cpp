// The suffix validator's set-up and the batch error log.
#include <gtest/gtest.h>

#include <filesystem>

#include "ado/recordset.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/SufVal.h"
#include "core/testing/core_db.h"
#include "declaration/BCompartido.h"
#include "reg/registry.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "testsupport/scripted_host.h"

namespace {

// A validator that records what it is given and fails where the test says.
class Validador : public later::ISufVal {
  public:
    std::string CodAdu() const override { return codAdu; }
    void SetCodAdu(std::string_view v) override { codAdu = v; }
    std::string ConnectionString() const override { return conexion; }
    void SetConnectionString(std::string_view v) override { conexion = v; }
    std::string FechaOper() const override { return fecha; }
    void SetFechaOper(std::string_view v) override { fecha = v; }
    std::string PosVedidozaria() const override { return posicion; }
    void SetPosVedidozaria(std::string_view v) override { posicion = v; }
    void SetSufijos(std::string_view v) override { sufijos = v; }
    std::string Sufijos() const override { return sufijos; }
    // The one way to make the start fail is an empty customs code, and iniciado is set only after
    // that check. A test can therefore tell a start that was completed from one that was merely
    // tried.
    long Inicio() override {
        if (codAdu.empty()) rt::Raise(5, "SufVal.Inicio", "Falta el código de aduana");
        iniciado = true;
        return 1;
    }
    // XX anywhere in the list raises before sufijos is touched. Any other list gives the same
    // fixed answer, so BB(2)AA(1) comes back as AA(1)BB(2) without any real sorting.
    std::string ProcesarSufijos() override {
        if (sufijos.find("XX") != std::string::npos)
            rt::Raise(1001, "SufVal.ProcesarSufijos", "Sufijo inválido: XX");
        sufijos = "AA(1)BB(2)";
        return sufijos;
    }
    void Finalizar() override {}
    // Public, so that the tests read directly what the code under test handed over.
    std::string codAdu, conexion, fecha, posicion, sufijos;
    bool iniciado = false;
};

class SufijosBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // Sets up what the start of the validator draws on: the operation date, the node and the
    // password kept in the registry.
    void SetUp() override {
        CoreDb::SetUp();
        db->SetOperDate("05/03/2024");
        Globales::gNodoActual = "nodo001";
        // The defaults go in first, so that the password written next is the one that stays.
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        ASSERT_TRUE(
            Registry::RegSetString(Globales::gAppKey, CDataBase::kPasswordSetting, "Secreto9"));
    }
    // The registry and the globals outlive a single test, so both are put back before the database
    // goes.
    void TearDown() override {
        reg::ResetForTests();
        Globales::Reinicia();
        CoreDb::TearDown();
    }
    testsupport::ScriptedHost host;
    Validador v;
};

class Sufijos : public testsupport::OnEngine<SufijosBase> {};

TEST_P(Sufijos, IniciaSufijosHandsOverTheNodeTheDatabaseTheDateAndThePosition) {
    std::string error;
    EXPECT_TRUE(BCompartido::IniciaSufijos(v, "8471.30.12.000B", error));
    EXPECT_TRUE(v.iniciado);
    // The node's name is what the validator receives as its customs code.
    EXPECT_EQ(v.codAdu, "nodo001");
    // The operation date 05/03/2024 is day first, so 5 March is handed over as 20240305.
    EXPECT_EQ(v.fecha, "20240305");
    EXPECT_EQ(v.posicion, "8471.30.12.000B");
    // The text carries the password from the registry. The certificate and workstation parts are
    // expected only when the test database is on a server.
    EXPECT_EQ(v.conexion,
              "Driver={SQL SERVER};Server=" + tdb.ServerName() +
                  ";Database=TekalSQL; UID=TEKAL;PWD=Secreto9;" +
                  (tdb.OnServer() ? "ServerCA=" + tdb.CaCert() + ";WSID=TK-PRUEBA;" : ""));
    EXPECT_TRUE(host.Boxes().empty());
}

// The validator opens a connection of its own with the text it is given: on a database
// server, which checks the password, that text opens the database.
class SufijosEnElServidor : public testsupport::ServerOnly<coretest::CoreDb> {
  protected:
    // This fixture writes nothing to the registry, so only the globals are put back.
    void TearDown() override {
        Globales::Reinicia();
        CoreDb::TearDown();
    }
    testsupport::ScriptedHost host;
    Validador v;
};

TEST_F(SufijosEnElServidor, TheValidatorsConnectionTextOpensTheDatabase) {
    Globales::gNodoActual = "nodo001";
    std::string error;
    ASSERT_TRUE(BCompartido::IniciaSufijos(v, "8471.30.12.000B", error));
    // A new connection, apart from the test's own, proves that the text is enough by itself to get
    // in.
    auto propia = ado::Connection::Create();
    EXPECT_NO_THROW(propia->Open(v.conexion));
}

TEST_P(Sufijos, AValidatorThatDoesNotStartIsShownOrHandedBack) {
    // Without a node the customs code is empty, which makes Inicio raise error 5.
    Globales::gNodoActual.clear();
    // The error argument also works as a switch on the way in: with "0" the message is handed back
    // in it and no box appears; with a blank the message is shown and the argument stays as it
    // was.
    std::string error = "0";
    EXPECT_FALSE(BCompartido::IniciaSufijos(v, "8471.30.12.000B", error));
    // The error's number follows its text in brackets.
    EXPECT_EQ(error, "Falta el código de aduana[5]");
    EXPECT_TRUE(host.Boxes().empty());
    error = " ";
    // The answer has to be ready before the call that shows the box.
    host.Answer(forms::Answer::OK);
    EXPECT_FALSE(BCompartido::IniciaSufijos(v, "8471.30.12.000B", error));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "Falta el código de aduana[5]");
    EXPECT_EQ(host.LastBox().buttons, forms::mb::OKOnly);
    EXPECT_EQ(host.LastBox().icon, 0);
    EXPECT_EQ(error, " ");
}

TEST_P(Sufijos, ProcesarSufijosGivesTheValidatorsListOrKeepsTheCallers) {
    std::string lista = "BB(2)AA(1)", error = "0";
    EXPECT_TRUE(BCompartido::ProcesarSufijos(lista, v, error));
    EXPECT_EQ(lista, "AA(1)BB(2)");
    lista = "XX(1)";
    EXPECT_FALSE(BCompartido::ProcesarSufijos(lista, v, error));
    // Unlike at the start, the message comes without its number, 1001, and the box below has the
    // critical icon instead of none.
    EXPECT_EQ(error, "Sufijo inválido: XX");
    EXPECT_EQ(lista, "XX(1)");
    // An empty text asks for the box here, as the single blank does in the test above.
    error.clear();
    host.Answer(forms::Answer::OK);
    EXPECT_FALSE(BCompartido::ProcesarSufijos(lista, v, error));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "Sufijo inválido: XX");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    // A failed run must not cost the caller its list, whichever way the error is reported.
    EXPECT_EQ(lista, "XX(1)");
}

class LogErroresBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        // The log goes to the install folder under a name of its own, which the tests use to look
        // for the default file.
        Globales::gPathBatchLog = (rt::folders::Install() / "BATCHLOG.LOG").string();
    }
    void TearDown() override {
        Globales::Reinicia();
        CoreDb::TearDown();
    }
    // Every row of a log file, "ID/OPERAC/ERRNRO/ERRDESC".
    std::vector<std::string> Filas(const std::string& ruta) {
        // The log is a saved recordset, opened by its path with no connection, so reading it back
        // does not depend on the database engine.
        auto rs = ado::Recordset::Create();
        rs->Open(ruta, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic, ado::adCmdFile);
        std::vector<std::string> filas;
        for (; !rs->Eof(); rs->MoveNext())
            filas.push_back(rs->Value("ID").ToString() + "/" + rs->Value("OPERAC").ToString() +
                            "/" + rs->Value("ERRNRO").ToString() + "/" +
                            rs->Value("ERRDESC").ToString());
        return filas;
    }
};

class LogErrores : public testsupport::OnEngine<LogErroresBase> {};

TEST_P(LogErrores, RowsAccumulateInOrderInTheBatchLog) {
    ASSERT_FALSE(std::filesystem::exists(Globales::gPathBatchLog));
    // The identifier is cut at the first bar: 0001|resto is stored as 0001, and |0003, with
    // nothing before the bar, as an empty text. The row is written even so.
    BCompartido::GrabaErrorRs("0001|resto", "Cancelaciones", "2055", "Formato inválido", "", "");
    // A folder of blanks counts as no folder, so the row goes to the default log.
    BCompartido::GrabaErrorRs("0002", "Liquidación Manual [LiqM]", "9", "Otro", "   ", "");
    BCompartido::GrabaErrorRs("|0003", "Sufijos", "12", "Tercero", "", "");
    EXPECT_EQ(
        Filas(Globales::gPathBatchLog),
        (std::vector<std::string>{"0001/Cancelaciones/2055/Formato inválido",
                                  "0002/Liquidación Manual [LiqM]/9/Otro", "/Sufijos/12/Tercero"}));
    auto rs = ado::Recordset::Create();
    rs->Open(Globales::gPathBatchLog, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic,
             ado::adCmdFile);
    // These sizes are the limits at which longer texts are cut, as the next test shows.
    const std::pair<const char*, long> campos[] = {
        {"ID", 16}, {"OPERAC", 100}, {"ERRNRO", 25}, {"ERRDESC", 150}};
    ASSERT_EQ(rs->Fields().Count(), 4);
    for (long i = 0; i < 4; ++i) {
        EXPECT_EQ(rs->Fields()[i].Name(), campos[i].first);
        EXPECT_EQ(rs->Fields()[i].DefinedSize(), campos[i].second);
    }
}

TEST_P(LogErrores, AnotherFileAndTextsLongerThanTheirFields) {
    // Joining an empty name leaves a separator at the end of the folder, which the plain
    // concatenation with OTRO.LOG below needs.
    const std::string carpeta = (rt::folders::Install() / "").string();
    const std::string largo(200, 'x');
    // Each long text is cut to its field without an error: 20 characters of identifier to 16, 30
    // nines to 25 and 200 letters to 150.
    BCompartido::GrabaErrorRs("12345678901234567890", "Op", std::string(30, '9'), largo, carpeta,
                              "OTRO.LOG");
    EXPECT_FALSE(std::filesystem::exists(Globales::gPathBatchLog));
    const auto filas = Filas(carpeta + "OTRO.LOG");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0],
              "1234567890123456/Op/" + std::string(25, '9') + "/" + std::string(150, 'x'));
}

// A lot keeps the batch log's rows after those already in the file and writes them once;
// another file is written at once all the same.
TEST_P(LogErrores, ALotWritesTheBatchLogOnceInOrder) {
    BCompartido::GrabaErrorRs("0001", "Antes", "1", "a", "", "");
    const std::string otro = (rt::folders::Install() / "OTRO.LOG").string();
    {
        BCompartido::LoteErrores lote;
        BCompartido::GrabaErrorRs("0002", "Dentro", "2", "b", "", "");
        // With no folder, the last argument is a full path by itself.
        BCompartido::GrabaErrorRs("0003", "Otro", "3", "c", "", otro);
        // While the lot is open, row 0002 is held in memory and the file still has only the row
        // written before it.
        EXPECT_EQ(Filas(Globales::gPathBatchLog), (std::vector<std::string>{"0001/Antes/1/a"}));
        EXPECT_EQ(Filas(otro), (std::vector<std::string>{"0003/Otro/3/c"}));
        lote.Guarda();
        // The lot goes on after Guarda: 0004 is held too, so the file has two rows until the block
        // ends and the lot's destruction writes the third.
        BCompartido::GrabaErrorRs("0004", "Luego", "4", "d", "", "");
        EXPECT_EQ(Filas(Globales::gPathBatchLog).size(), 2u);
    }
    EXPECT_EQ(Filas(Globales::gPathBatchLog),
              (std::vector<std::string>{"0001/Antes/1/a", "0002/Dentro/2/b", "0004/Luego/4/d"}));
}

// SufijosEnElServidor is not listed, as its test is a plain TEST_F and takes no engine parameter.
TEKAL_ON_BOTH_ENGINES(Sufijos);
TEKAL_ON_BOTH_ENGINES(LogErrores);

}  // namespace
