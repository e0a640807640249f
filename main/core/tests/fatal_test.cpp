// The fatal-error path: the dialog, the report file's exact layout, closing every
// window, disconnecting the database and ending the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/TekalInfo.h"
#include "core/frmError.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "rt/encoding.h"
#include "rt/folders.h"
#include "testsupport/scripted_host.h"

namespace {

// Thrown out of the end-of-program hook, so control leaves the fatal path without ending the test
// process; it carries no data because EXPECT_THROW matches on the type alone.
struct Fin {};  // how the program "ends" in these tests

// The base fixture is set up first, then the registry defaults, the end hook and the answer to
// frmError. After that a test only has to call the fatal path, expect Fin and compare the copied
// texts and the report file.
class FatalBase : public coretest::CoreDb {
  protected:
    using CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        // A fatal failure here leaves SetUp before the hook is in place, and gtest then skips the
        // test body but still runs TearDown.
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        Catalogo::SetFinPrograma([] { throw Fin{}; });
        // Runs while the dialog is modal: the texts are copied first and the click comes last, so
        // they outlive the form and the modal call can return.
        host.OnEveryModal("frmError", [this](forms::Form& f) {
            auto& e = static_cast<frmError&>(f);
            titulo = e.Caption();
            corto = e.lblDescrip.Caption();
            detalle = e.txtDetails.Text();
            e.cmdOk.UserClick();
        });
    }
    void TearDown() override {
        // The hook outlives the fixture object, so it is taken out before the base is torn down.
        Catalogo::SetFinPrograma(nullptr);
        CoreDb::TearDown();
    }
    std::string Informe() {
        // Binary mode keeps the CR LF pairs as written. The bytes are Windows-1252 and are
        // converted so that they compare with the UTF-8 literals; a file that cannot be opened
        // gives an empty string.
        std::ifstream f(Registry::RegGetExe(Globales::gAppKey) + "DbgError.dbg", std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return rt::Cp1252ToUtf8(ss.str());
    }
    std::string Carpeta() { return Registry::RegGetExe(Globales::gAppKey); }

    testsupport::ScriptedHost host;
    std::string titulo, corto, detalle;
};

class Fatal : public testsupport::OnEngine<FatalBase> {};

const std::string kCrLf = "\r\n";

TEST_P(Fatal, FatalErrorDialogReportAndEnd) {
    const rt::Error e(91, "TekalInfo.GetTekalTipo", "Variable de objeto no establecida");
    EXPECT_THROW(Catalogo::FatalError(e, "GetTekalTipo", nullptr,
                                      {rt::Variant("SELECT 1"), rt::Variant(int32_t{5})}),
                 Fin);
    EXPECT_EQ(titulo, "Error Fatal de en la Aplicación");
    EXPECT_EQ(corto,
              "Se ha producido el siguiente error:\r\nVariable de objeto no establecida "
              "[Variable de objeto no establecida]");
    // Parameters are numbered from 0 and written as text: the string gives "0: SELECT 1" and the
    // integer gives "1: 5".
    const std::string esperado =
        "Ejecutable: core_common_tests" + kCrLf + "Número: 91" + kCrLf +
        "Descripción: Variable de objeto no establecida" + kCrLf + "Origen:TekalInfo.GetTekalTipo" +
        kCrLf + kCrLf + "Función: GetTekalTipo" + kCrLf + "Parametro Nº:  0: SELECT 1" + kCrLf +
        "Parametro Nº:  1: 5" + kCrLf + kCrLf + "Errores en " + Carpeta() + "DbgError.dbg" + kCrLf;
    EXPECT_EQ(detalle, esperado);
    const std::string informe = Informe();
    // A match of rfind at position 0 means "starts with": the file opens with the very text the
    // dialog showed, followed by one more CR LF.
    ASSERT_EQ(informe.rfind(esperado + kCrLf, 0), 0u) << informe;
    const std::string pie =
        "Fecha y Hora del Equipo: 99/99/9999 99:99:99" + kCrLf + std::string(80, '-') + kCrLf;
    // The footer's clock value changes from run to run, so its shape is compared; the 2 skips the
    // CR LF between the details and the footer.
    EXPECT_TRUE(coretest::Forma(informe.substr(esperado.size() + 2), pie)) << informe;
    EXPECT_EQ(db->Connection()->State(), ado::adStateClosed);
}

TEST_P(Fatal, ASecondReportReplacesTheFirstAndNoParametersWriteNoLine) {
    EXPECT_THROW(Catalogo::FatalError(rt::Error(5, "A", "primero"), "F1", nullptr, {}), Fin);
    // The first fatal error left the connection closed, so it is opened again for the second one.
    ASSERT_TRUE(db->OpenDB(""));
    EXPECT_THROW(Catalogo::FatalError(rt::Error(6, "B", "segundo"), "F2", nullptr, {}), Fin);
    const std::string informe = Informe();
    EXPECT_EQ(informe.find("primero"), std::string::npos);
    EXPECT_NE(informe.find("Función: F2" + kCrLf + kCrLf + "Errores en "), std::string::npos);
    // The first and the last match being the same means a single footer: the file was replaced,
    // not appended to.
    EXPECT_EQ(informe.find("Fecha y Hora"), informe.rfind("Fecha y Hora"));
}

TEST_P(Fatal, FatalDataErrorListsTheConnectionsErrors) {
    auto& errores = db->Connection()->Errors();
    // Drops whatever the set-up left in the collection, so that the list holds just the three
    // entries added below.
    errores.Clear();
    for (long n : {1, 2, 3}) {
        errores.Add({n, "falla " + std::to_string(n), "Proveedor", 0});
    }
    const rt::Error e(-2147217900, "Brumet.AdoRW.1 - CDataBase.ExecuteSQL", "sintaxis");
    EXPECT_THROW(Catalogo::FatalDataError(e, nullptr, "Telecargar", {rt::Variant("")}), Fin);
    EXPECT_EQ(titulo, "Error Fatal de Acceso a Datos");
    // Here the brackets hold the error's source, while FatalError repeats the description there.
    EXPECT_EQ(corto,
              "Se ha producido el siguiente error:\r\nsintaxis[Brumet.AdoRW.1 - "
              "CDataBase.ExecuteSQL]");
    std::string errs;
    for (int n : {1, 2, 3}) {
        errs += "Número: " + std::to_string(n) + kCrLf + "Descripción: falla " + std::to_string(n) +
                kCrLf + "Origen:Proveedor" + kCrLf;
    }
    // This layout has no number line for the error itself, the connection's errors stand between
    // its origin and the function, and an empty parameter still gets its line.
    const std::string esperado =
        "Ejecutable: core_common_tests" + kCrLf + "Descripción: sintaxis" + kCrLf +
        "Origen:Brumet.AdoRW.1 - CDataBase.ExecuteSQL" + kCrLf + kCrLf + kCrLf +
        "Errores de la capa de Datos: " + kCrLf + errs + kCrLf + "Función: Telecargar" + kCrLf +
        "Parametro Nº:  0: " + kCrLf + kCrLf + "Errores en " + Carpeta() + "DbgError.dbg" + kCrLf;
    EXPECT_EQ(detalle, esperado);
    EXPECT_EQ(Informe().rfind(esperado, 0), 0u);
    // Ends cleanly: the database is disconnected on this path too.
    EXPECT_EQ(db->Connection()->State(), ado::adStateClosed);
}

TEST_P(Fatal, EndsCleanlyWhenTheReportCannotBeWritten) {
    // With a folder that does not exist the report cannot be created, yet the remaining steps must
    // still run: windows unloaded, connection closed, Fin thrown.
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "EXE", "/nonexistent/folder/"));
    forms::Form otra("frmOtra");
    otra.Load();
    EXPECT_THROW(Catalogo::FatalError(rt::Error(5, "X", "falla"), "F", nullptr, {}), Fin);
    EXPECT_FALSE(otra.IsLoaded());
    EXPECT_EQ(db->Connection()->State(), ado::adStateClosed);
}

TEST_P(Fatal, TheDatabasePasswordNeverReachesTheReport) {
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kPasswordSetting, "Cl4ve!"));
    // The same text goes into the source, the description and a parameter, so each of these inputs
    // is checked against the file, the details and the short text.
    const rt::Error e(5, "Open PWD=Cl4ve!", "login failed for PWD=Cl4ve!");
    EXPECT_THROW(Catalogo::FatalError(e, "F", nullptr, {rt::Variant("PWD=Cl4ve!")}), Fin);
    EXPECT_EQ(Informe().find("Cl4ve!"), std::string::npos);
    EXPECT_EQ(detalle.find("Cl4ve!"), std::string::npos);
    EXPECT_EQ(corto.find("Cl4ve!"), std::string::npos);
}

TEST_P(Fatal, AFailingInstallationKindEndsTheProgram) {
    // The raised error does not reach the caller: GetTekalTipo turns it into a fatal error itself,
    // so what comes out is Fin and the report names that function.
    later::Farlo::TekalTipo.Install(
        []() -> std::string { rt::Raise(5, "TekalSp", "cliente caído"); });
    EXPECT_THROW(TekalInfo::GetTekalTipo(), Fin);
    // The handlers are static and would stay for the next test. EXPECT_THROW does not leave the
    // test when it fails, so this is reached either way.
    later::Farlo::TekalId.Install(nullptr);
    later::Farlo::TekalTipo.Install(nullptr);
    EXPECT_NE(detalle.find("Función: GetTekalTipo\r\nParametro Nº:  0: \r\n"), std::string::npos);
    EXPECT_NE(detalle.find("Descripción: cliente caído"), std::string::npos);
}

TEKAL_ON_BOTH_ENGINES(Fatal);

}  // namespace
