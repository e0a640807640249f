// Stored print files: the list of the output folder's registered files, printing one as
// saved, copying one and deleting one with its companion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/FMain.h"
#include "db/database.h"
#include "dialogo_fixture.h"
#include "print/frmImpArchivo.h"
#include "print/frmNewImpresion.h"
#include "rt/error.h"

namespace {

namespace fs = std::filesystem;
using print::frmImpArchivo;

constexpr const char* kArchivosOtra = "26001IC04000999K";

class ArchivosImpresionBase : public dialogotest::Dialogo {
  protected:
    using dialogotest::Dialogo::Dialogo;
    // A print file in the output folder (or another) and its row in this workstation's
    // register (or another's).
    void Archivo(const std::string& tipo, const std::string& iddt, bool enCarpeta = true,
                 bool registrado = true, const std::string& carpeta = "",
                 const std::string& puesto = coretest::kPuestoPrueba) {
        const std::string path = carpeta.empty() ? salida : carpeta;
        const std::string nombre = tipo + iddt + ".imp";
        fs::create_directories(path);
        if (enCarpeta) std::ofstream(path + nombre) << "%PDF-1.4 " << nombre;
        if (registrado)
            tdb.Insert("IMP_FILE", {{"iddt", iddt},
                                    {"tipo", tipo},
                                    {"nombre", nombre},
                                    {"path", path},
                                    {"descri", "d " + tipo},
                                    {"TEKALID", puesto}});
    }
    void Abre(const std::function<void(frmImpArchivo&)>& accion) {
        host.OnModal("frmImpArchivo", [&](forms::Form& f) {
            auto& a = static_cast<frmImpArchivo&>(f);
            accion(a);
            if (a.IsLoaded()) a.cmdSalir.Press();
        });
        later::Impresion::frmImpArchivo(FMain::Principal());
    }
    static std::vector<std::string> Nombres(const frmImpArchivo& a) {
        std::vector<std::string> v;
        for (int i = 1; i <= a.lstArchivos.ItemCount(); ++i)
            v.push_back(a.lstArchivos.Item(i).Text());
        return v;
    }
    static std::string Contenido(const std::string& archivo) {
        std::ifstream in(archivo, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Elige(frmImpArchivo& a, const std::string& nombre) {
        for (int i = 1; i <= a.lstArchivos.ItemCount(); ++i)
            if (a.lstArchivos.Item(i).Text() == nombre)
                a.lstArchivos.UserClickItem(a.lstArchivos.Item(i));
    }
};

class ArchivosImpresion : public testsupport::OnEngine<ArchivosImpresionBase> {};

TEST_P(ArchivosImpresion, ListsOnlyRegisteredFilesPresentInTheFolder) {
    Archivo("CL", dialogotest::kOficial);
    Archivo("SL", dialogotest::kOficial);
    Archivo("CP", kArchivosOtra, false);                          // its file is gone
    Archivo("SP", kArchivosOtra, true, false);                    // a file without a row
    Archivo("CL", kArchivosOtra, true, true, salida + "vieja/");  // an earlier folder
    Abre([&](frmImpArchivo& a) {
        EXPECT_EQ(print::gOrigen_Impresion, "A");
        EXPECT_EQ(Nombres(a),
                  (std::vector<std::string>{std::string("CL") + dialogotest::kOficial + ".imp",
                                            std::string("SL") + dialogotest::kOficial + ".imp"}));
        const forms::ListItem& f = a.lstArchivos.Item(1);
        EXPECT_EQ(f.SubItem(1), dialogotest::kOficial);
        EXPECT_EQ(f.SubItem(2), "d CL");
        EXPECT_EQ(f.SubItem(3), "CL");
        EXPECT_EQ(f.SubItem(4), salida);
        for (auto* b : {&a.cmdImprimir, &a.cmdBorrar, &a.cmdGrabar}) EXPECT_FALSE(b->Enabled());
        // Nothing selected: the buttons do nothing.
        a.cmdBorrar.SetEnabled(true);
        a.cmdBorrar.Press();
        EXPECT_TRUE(host.Boxes().empty());
        Elige(a, Nombres(a)[0]);
        for (auto* b : {&a.cmdImprimir, &a.cmdBorrar, &a.cmdGrabar}) EXPECT_TRUE(b->Enabled());
    });
}

TEST_P(ArchivosImpresion, NoFolderSettingShows813) {
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "TekalOut", ""));
    Abre([&](frmImpArchivo& a) { EXPECT_EQ(a.lstArchivos.ItemCount(), 0); });
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "El sistema no esta instalado correctamente.");
}

TEST_P(ArchivosImpresion, PrintsTheSavedBytesAfterTheQuestions) {
    Archivo("CL", dialogotest::kOficial);
    Archivo("SP", dialogotest::kOficial);
    Abre([&](frmImpArchivo& a) {
        const std::string cl = std::string("CL") + dialogotest::kOficial + ".imp";
        const std::string sp = std::string("SP") + dialogotest::kOficial + ".imp";
        // No at the question: nothing.
        Elige(a, cl);
        host.Answer(forms::Answer::No);
        a.cmdImprimir.Press();
        EXPECT_TRUE(impresora.jobs.empty());
        host.Answer(forms::Answer::Yes);
        a.cmdImprimir.Press();
        ASSERT_EQ(impresora.jobs.size(), 1u);
        EXPECT_EQ(impresora.jobs[0].title, "CaratulaLaser");
        EXPECT_EQ(impresora.jobs[0].raw, "%PDF-1.4 " + cl);
        EXPECT_TRUE(impresora.jobs[0].pages.empty());
        const auto& pregunta = host.Boxes()[host.Boxes().size() - 1];
        EXPECT_EQ(pregunta.prompt, "Esta Ud. seguro que desea imprimir el archivo '" + cl + "'?");
        EXPECT_EQ(pregunta.title, "Impresion desde Archivo");
        EXPECT_EQ(pregunta.icon, forms::mb::Question);
        // Dot matrix: the paper prompt, No prints nothing, Yes prints.
        Elige(a, sp);
        host.ClearRecord();
        host.Answer(forms::Answer::Yes);
        host.Answer(forms::Answer::No);
        a.cmdImprimir.Press();
        EXPECT_EQ(impresora.jobs.size(), 1u);
        EXPECT_EQ(host.LastBox().prompt,
                  "Cargue el formulario correspondiente a Subitems/Cta. y Orden de Terceros y "
                  "presione Enter ( para continuar )");
        EXPECT_EQ(host.LastBox().icon, 0);
        host.Answer(forms::Answer::Yes);
        host.Answer(forms::Answer::Yes);
        a.cmdImprimir.Press();
        ASSERT_EQ(impresora.jobs.size(), 2u);
        EXPECT_EQ(impresora.jobs[1].title, "SubItemPunto");
        EXPECT_EQ(impresora.jobs[1].raw, "%PDF-1.4 " + sp);
    });
    // The form's layouts read nothing of IMP.
    EXPECT_EQ(print::gOrigen_Impresion, "A");
}

TEST_P(ArchivosImpresion, CopiesTheFileAndACancelSaysNothing) {
    Archivo("CL", dialogotest::kOficial);
    const std::string destino = (tdb.Root().Path() / "copia.imp").string();
    Abre([&](frmImpArchivo& a) {
        Elige(a, Nombres(a)[0]);
        host.AnswerFile(std::nullopt);
        a.cmdGrabar.Press();
        EXPECT_TRUE(host.Boxes().empty());
        host.AnswerFile(destino);
        a.cmdGrabar.Press();
        EXPECT_TRUE(host.Boxes().empty());
        ASSERT_EQ(host.FileDialogs().size(), 2u);
        const auto& pedido = host.FileDialogs()[1].request;
        EXPECT_EQ(pedido.filter, "Archivos de Impresión Novra (*.imp)|*.imp");
        EXPECT_EQ(pedido.fileName, Nombres(a)[0]);
        EXPECT_EQ(pedido.initDir, salida);
        // A copy that cannot be written says why.
        host.AnswerFile((tdb.Root().Path() / "no" / "hay" / "x.imp").string());
        a.cmdGrabar.Press();
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt.rfind("Error al Copiar: ", 0), 0u);
    });
    std::ifstream in(destino);
    std::string texto;
    std::getline(in, texto);
    EXPECT_EQ(texto, std::string("%PDF-1.4 CL") + dialogotest::kOficial + ".imp");
    EXPECT_EQ(tdb.Count("IMP_FILE"), 1);
}

TEST_P(ArchivosImpresion, DeletesACoverWithItsCompanionAndAComplementaryAlone) {
    const std::string k = dialogotest::kOficial;
    Archivo("CL", k);
    Archivo("SL", k);
    Archivo("CP", kArchivosOtra);
    Archivo("SP", kArchivosOtra);
    // The same declaration's files in an earlier folder are not touched.
    Archivo("SL", k, true, true, salida + "vieja/");
    Abre([&](frmImpArchivo& a) {
        // A complementary file alone: the cover file and its row stay.
        Elige(a, "SP" + std::string(kArchivosOtra) + ".imp");
        host.Answer(forms::Answer::Yes);
        a.cmdBorrar.Press();
        EXPECT_EQ(host.LastBox().prompt, "¿Está seguro que desea borrar el archivo?");
        EXPECT_FALSE(fs::exists(salida + "SP" + kArchivosOtra + ".imp"));
        EXPECT_TRUE(fs::exists(salida + "CP" + kArchivosOtra + ".imp"));
        EXPECT_EQ(tdb.Count("IMP_FILE", "iddt = ?", {kArchivosOtra}), 1);
        // The cover laser file with its companion: one question, both gone.
        host.ClearRecord();
        Elige(a, "CL" + k + ".imp");
        host.Answer(forms::Answer::No);
        a.cmdBorrar.Press();
        EXPECT_TRUE(fs::exists(salida + "CL" + k + ".imp"));
        host.Answer(forms::Answer::Yes);
        a.cmdBorrar.Press();
        EXPECT_EQ(host.LastBox().prompt,
                  "Se borrarán todos los archivos del despacho.\r\n¿Desea confirmar la operación?");
        EXPECT_EQ(host.LastBox().icon, 0);
        EXPECT_FALSE(fs::exists(salida + "CL" + k + ".imp"));
        EXPECT_FALSE(fs::exists(salida + "SL" + k + ".imp"));
        EXPECT_EQ(Nombres(a), std::vector<std::string>{"CP" + std::string(kArchivosOtra) + ".imp"});
        // The cover dot-matrix file without companion: its own question.
        host.ClearRecord();
        Elige(a, "CP" + std::string(kArchivosOtra) + ".imp");
        host.Answer(forms::Answer::Yes);
        a.cmdBorrar.Press();
        EXPECT_EQ(host.LastBox().prompt, "¿Está seguro que desea borrar el archivo?");
        EXPECT_EQ(host.LastBox().icon, 0);
        EXPECT_EQ(a.lstArchivos.ItemCount(), 0);
    });
    EXPECT_EQ(tdb.Count("IMP_FILE", "path = ?", {salida}), 0);
    EXPECT_EQ(tdb.Count("IMP_FILE"), 1);
    EXPECT_TRUE(fs::exists(salida + "vieja/SL" + k + ".imp"));
}

// Another workstation's register of the same folder: its files are neither listed nor
// taken as companions, and its rows stay when this workstation deletes its own.
TEST_P(ArchivosImpresion, AnotherWorkstationsRegisterIsNeitherListedNorDeleted) {
    const std::string k = dialogotest::kOficial;
    Archivo("CL", k);
    Archivo("SL", k, true, true, "", "TK-OTRO");
    Archivo("CP", kArchivosOtra, true, true, "", "TK-OTRO");
    Abre([&](frmImpArchivo& a) {
        EXPECT_EQ(Nombres(a), std::vector<std::string>{"CL" + k + ".imp"});
        Elige(a, "CL" + k + ".imp");
        host.Answer(forms::Answer::Yes);
        a.cmdBorrar.Press();
        // No companion of this workstation: the question of a file alone.
        EXPECT_EQ(host.LastBox().prompt, "¿Está seguro que desea borrar el archivo?");
        EXPECT_EQ(a.lstArchivos.ItemCount(), 0);
    });
    EXPECT_FALSE(fs::exists(salida + "CL" + k + ".imp"));
    EXPECT_TRUE(fs::exists(salida + "SL" + k + ".imp"));
    EXPECT_EQ(tdb.Count("IMP_FILE", "TEKALID = ?", {coretest::kPuestoPrueba}), 0);
    EXPECT_EQ(tdb.Count("IMP_FILE", "TEKALID = 'TK-OTRO'"), 2);
}

TEST_P(ArchivosImpresion, AFolderWithAnApostropheListsAndDeletes) {
    salida = (tdb.Root().Path() / "o'brien").string() + "/";
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "TekalOut", salida));
    Archivo("SL", dialogotest::kOficial);
    Abre([&](frmImpArchivo& a) {
        ASSERT_EQ(a.lstArchivos.ItemCount(), 1);
        Elige(a, Nombres(a)[0]);
        host.Answer(forms::Answer::Yes);
        a.cmdBorrar.Press();
        EXPECT_EQ(a.lstArchivos.ItemCount(), 0);
    });
    EXPECT_EQ(tdb.Count("IMP_FILE"), 0);
    EXPECT_FALSE(fs::exists(salida + "SL" + dialogotest::kOficial + ".imp"));
}

TEST_P(ArchivosImpresion, AStoredFileThatFailedToPrintIsNotPrintedAgain) {
    Archivo("CL", kArchivosOtra);
    struct SinImpresora : report::PrinterBackend {
        void Print(const report::PrintJob&) override {
            rt::Raise(482, "Report", "Printer error: no default printer");
        }
    } sinImpresora;
    report::InstallBackend(&sinImpresora);
    Abre([&](frmImpArchivo& a) {
        Elige(a, std::string("CL") + kArchivosOtra + ".imp");
        host.Answer(forms::Answer::Yes);
        a.cmdImprimir.Press();
    });
    report::InstallBackend(&impresora);
    EXPECT_EQ(host.LastBox().prompt, "Error: 482 (Printer error: no default printer)");
    // The laser print of the open declaration prints its own sheets.
    host.OnModal("frmNewImpresion", [](forms::Form& f) {
        auto& d = static_cast<print::frmNewImpresion&>(f);
        d.cmdImprimir.Press();
        d.cmdCancelar.Press();
    });
    later::Impresion::ImprimirDeclaracion(0, "", "", "", "", dialogotest::kIddt, "30/12/3000", "",
                                          "");
    ASSERT_EQ(impresora.jobs.size(), 2u);
    EXPECT_EQ(impresora.jobs[0].raw, "");
    EXPECT_EQ(Hojas(impresora.jobs[0]), (std::vector<std::string>{"1 de 4", "2 de 4"}));
}

// A register as the program kept it before it carried the installation (keyed by folder
// and name), upgraded: the embedded file's earlier rows are this workstation's, listed and
// replaced only after the question; a server's are all kept, none listed until the office
// gives them back to the workstation of that folder (the statement of db/README.md).
TEST_P(ArchivosImpresion, AnOlderRegisterIsUpgradedWithItsRowsAndReplacedOnlyAfterTheQuestion) {
    const std::string k = dialogotest::kIddt;
    tdb.Exec("DROP TABLE IMP_FILE");
    tdb.Exec(
        "CREATE TABLE IMP_FILE (iddt text COLLATE TEXT_CI, tipo text COLLATE TEXT_CI, nombre"
        " text COLLATE TEXT_CI, path text COLLATE TEXT_CI, descri text COLLATE TEXT_CI,"
        " PRIMARY KEY (path, nombre))");
    for (const auto& [tipo, iddt] : {std::pair{"CL", k}, {"SL", k}, {"CL", kArchivosOtra}}) {
        Archivo(tipo, iddt, true, false);
        tdb.Exec("INSERT INTO IMP_FILE VALUES (?, ?, ?, ?, 'vieja')",
                 {iddt, tipo, tipo + iddt + ".imp", salida});
    }
    db::UpgradeDatabase(tdb.Conn());
    // The other declaration printed again since by a build that did not read the earlier
    // rows: its newer row stands beside the earlier one.
    Archivo("CL", kArchivosOtra);
    EXPECT_EQ(tdb.Count("IMP_FILE", "TEKALID = '' AND descri = 'vieja'"), 3);
    const std::string otra = "CL" + std::string(kArchivosOtra) + ".imp";
    if (tdb.OnServer()) {
        Abre([&](frmImpArchivo& a) { EXPECT_EQ(Nombres(a), std::vector<std::string>{otra}); });
        tdb.ServerSql("UPDATE IMP_FILE SET TEKALID = '" + std::string(coretest::kPuestoPrueba) +
                      "' WHERE TEKALID = '' AND path = '" + salida +
                      "' AND NOT EXISTS (SELECT 1 FROM IMP_FILE n WHERE n.TEKALID = '" +
                      coretest::kPuestoPrueba +
                      "' AND n.path = IMP_FILE.path AND n.nombre = IMP_FILE.nombre)");
    }
    // Each file listed once, the newer row describing the one printed again.
    Abre([&](frmImpArchivo& a) {
        std::map<std::string, std::string> listados;
        for (int i = 1; i <= a.lstArchivos.ItemCount(); ++i)
            listados[a.lstArchivos.Item(i).Text()] = a.lstArchivos.Item(i).SubItem(2);
        EXPECT_EQ(listados,
                  (std::map<std::string, std::string>{
                      {"CL" + k + ".imp", "vieja"}, {"SL" + k + ".imp", "vieja"}, {otra, "d CL"}}));
    });
    // A print of the declaration to file asks before it replaces the earlier files.
    const std::string cl = salida + "CL" + k + ".imp";
    auto imprime = [&] {
        host.OnModal("frmNewImpresion", [](forms::Form& f) {
            auto& d = static_cast<print::frmNewImpresion&>(f);
            d.chkImprimirArchivo.SetValue(forms::check::Checked);
            d.cmdImprimir.Press();
            d.cmdCancelar.Press();
        });
        later::Impresion::ImprimirDeclaracion(0, "", "", "", "", k, "30/12/3000", "", "");
    };
    host.ClearRecord();
    host.Answer(forms::Answer::No);
    imprime();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{
                              "Ya existe un archivo con este nombre.\r\n¿Desea reemplazarlo?"});
    EXPECT_EQ(tdb.Count("IMP_FILE", "iddt = ? AND descri = 'vieja'", {k}), 2);
    EXPECT_EQ(Contenido(cl), "%PDF-1.4 CL" + k + ".imp");
    host.Answer(forms::Answer::Yes);
    host.AnswerInput("nueva");
    imprime();
    EXPECT_EQ(tdb.Count("IMP_FILE", "iddt = ?", {k}), 2);
    EXPECT_EQ(tdb.Count("IMP_FILE", "iddt = ? AND TEKALID = ? AND tipo = 'CL' AND descri = 'nueva'",
                        {k, coretest::kPuestoPrueba}),
              1);
    EXPECT_NE(Contenido(cl), "%PDF-1.4 CL" + k + ".imp");
    // The earlier row of the file printed again is kept beside its newer one.
    EXPECT_EQ(tdb.Count("IMP_FILE", "TEKALID = '' AND nombre = ?", {otra}), 1);
}

TEKAL_ON_BOTH_ENGINES(ArchivosImpresion);

}  // namespace
