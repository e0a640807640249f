// The print job's output: to the printer or to print files registered in IMP_FILE, with
// copies, the replacement question, the paper prompts and the printer offsets.
#include <algorithm>
#include <chrono>
#include <memory>

#include "core/CDataBase.h"
#include "core/UtilFnc.h"
#include "core/later/Farlo.h"
#include "salida_fixture.h"
#include "testsupport/process.h"

namespace {

using namespace salidatest;

constexpr const char* kArchivosId = "26001IC04000123K";

class ArchivosSalidaBase : public Salida {
  protected:
    using Salida::Salida;
    void SetUp() override {
        Salida::SetUp();
        // Two cover sheets and one complementary sheet.
        for (int hoja : {1, 2}) Imp(hoja, 0, "c4", std::to_string(hoja) + " de 3");
        Imp(3, 1, "c4", "3 de 3");
        Imp(3, 1, "c5", "SUBITEMS");
        Imp(3, 1, "c150", "IMPRESIÓN PROVISORIA");
        job = std::make_unique<print::CImpresion>(*db);
        job->gCaratula_Hasta = 2;
        job->gNro_Hojas = 3;
        job->gIddtext_Int = kArchivosId;
        job->corrida.lblDestCodBar = "*26001IC04000123K*";
        job->corrida.label96 = "OM - 1993 B VOR";
    }

    // One print run as the dialog makes it: the cover output of the paper kind and, when
    // it reports success, the complementary output. The cover's result.
    bool Corre(int16_t tipo, int16_t copias, int16_t desde = 1, int16_t hasta = 3) {
        job->gTipo_Impresion = tipo;
        job->gNom_Archivo.clear();
        job->Copias = copias;
        const bool laser = tipo == 0 || tipo == 1;
        const bool caratula =
            laser ? job->PrintCaratulaLaser(desde, hasta) : job->PrintCaratulaPunto(desde, hasta);
        if (caratula) {
            if (laser) {
                job->PrintSubItemLaser(desde, hasta);
            } else {
                job->PrintSubItemPunto(desde, hasta);
            }
        }
        return caratula;
    }

    std::string Carpeta() const { return salida.string() + "/"; }
    fs::path Archivo(const std::string& tipo) const {
        return salida / (tipo + kArchivosId + ".imp");
    }
    // The registered files: kind, name, folder, description, in name order.
    std::vector<std::vector<std::string>> Filas() {
        ado::RecordsetPtr rs;
        std::vector<std::vector<std::string>> filas;
        if (db->GetRs("SELECT * FROM IMP_FILE ORDER BY nombre", rs)) {
            for (; !rs->Eof(); rs->MoveNext()) {
                std::vector<std::string> f;
                for (const char* c : {"iddt", "tipo", "nombre", "path", "descri"})
                    f.push_back(UtilFnc::NzStr(rs->Value(c)));
                filas.push_back(f);
            }
        }
        return filas;
    }
    // The printer wrote the file's pages apart, to a hidden file of its folder named after
    // it, and that file is gone: it took the file's name.
    static void EscritoAparte(const std::string& escrito, const fs::path& archivo) {
        const fs::path e(escrito);
        EXPECT_EQ(e.parent_path(), archivo.parent_path());
        EXPECT_EQ(e.filename().string().rfind("." + archivo.filename().string() + ".", 0), 0u)
            << escrito;
        EXPECT_FALSE(fs::exists(e)) << escrito;
    }
    static std::string Texto(const report::PrintJob& j, const std::string& elemento) {
        for (const report::Element& e : j.pages.at(0).elements)
            if (e.name == elemento) return e.text;
        return "?";
    }

    std::unique_ptr<print::CImpresion> job;
};

class ArchivosSalida : public testsupport::OnEngine<ArchivosSalidaBase> {};

TEST_P(ArchivosSalida, EachPaperKindMakesItsFilesAndRegistersThem) {
    struct Caso {
        int16_t tipo;
        const char* caratula;
        const char* complementaria;
    };
    const std::string tecleada =
        "  Despacho de 'prueba' con una descripción bastante más larga que cincuenta  ";
    // Cleaned, trimmed, then cut to 50 characters.
    const std::string guardada = "Despacho de \"prueba\" con una descripción bastante ";
    for (const Caso& c : {Caso{0, "CL", "SL"}, Caso{2, "CP", "SP"}}) {
        SCOPED_TRACE(c.caratula);
        tdb.Exec("DELETE FROM IMP_FILE");
        impresora.jobs.clear();
        host.AnswerInput(tecleada);
        ASSERT_TRUE(Corre(c.tipo, 1));
        EXPECT_EQ(Filas(),
                  (std::vector<std::vector<std::string>>{
                      {kArchivosId, c.caratula, Archivo(c.caratula).filename().string(), Carpeta(),
                       guardada},
                      {kArchivosId, c.complementaria, Archivo(c.complementaria).filename().string(),
                       Carpeta(), "Subitems, Terceros, Cancelaciones"}}));
        for (const char* tipo : {c.caratula, c.complementaria})
            EXPECT_EQ(LeeTodo(Archivo(tipo)).substr(0, 5), "%PDF-") << tipo;
        // The pages went to the files, not to paper.
        ASSERT_EQ(impresora.jobs.size(), 2u);
        EscritoAparte(impresora.jobs[0].outputFileName, Archivo(c.caratula));
        EscritoAparte(impresora.jobs[1].outputFileName, Archivo(c.complementaria));
        EXPECT_EQ(impresora.jobs[0].pages.size(), 2u);  // the two cover sheets
        EXPECT_EQ(impresora.jobs[1].pages.size(), 1u);
    }
    // The description box of the cover file, asked once per run.
    ASSERT_EQ(host.Inputs().size(), 2u);
    EXPECT_EQ(host.Inputs()[0].request.prompt,
              "Ingrese una Descripción para este archivo, menor a 50 caracteres.");
    EXPECT_EQ(host.Inputs()[0].request.title, std::string("Impresión de ") + kArchivosId);
    // The second run replaced nothing: the first run's rows were gone.
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(ArchivosSalida, LaserCopiesGoToNumberedFilesEachARunOfItsOwn) {
    host.AnswerInput("copias");
    ASSERT_TRUE(Corre(0, 3, 1, 2));  // the cover sheets only
    const std::string f = Archivo("CL").string();
    for (const std::string& nombre : {f, f + "2", f + "3"})
        EXPECT_EQ(LeeTodo(nombre).substr(0, 5), "%PDF-") << nombre;
    EXPECT_FALSE(fs::exists(f + "4"));
    ASSERT_EQ(impresora.jobs.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        const report::PrintJob& j = impresora.jobs[static_cast<size_t>(n - 1)];
        EscritoAparte(j.outputFileName, n == 1 ? f : f + std::to_string(n));
        EXPECT_EQ(Texto(j, "lblNumAngulo"), std::to_string(n));
        EXPECT_EQ(Texto(j, "lblNumCentral"), std::to_string(n));
        // Every copy keeps the bar code and the form number.
        EXPECT_EQ(Texto(j, "lblDestCodBar"), "*26001IC04000123K*");
        EXPECT_EQ(Texto(j, "Label96"), "OM - 1993 B VOR");
    }
    EXPECT_EQ(job->Copias_Nro, 3);
    // Only the first is registered.
    ASSERT_EQ(Filas().size(), 1u);
    EXPECT_EQ(Filas()[0][2], Archivo("CL").filename().string());
    // The third copy's file shows its number in the corner box.
    const auto paginas = PalabrasPdf(f + "3", Scratch("html") / "copia3.html");
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_TRUE(std::any_of(paginas[0].begin(), paginas[0].end(), [](const PalabraPdf& w) {
        return w.texto == "3" && w.x0 >= 11140 && w.x1 <= 11850 && w.y1 <= 1020;
    }));
}

TEST_P(ArchivosSalida, ASecondRunAsksOnceAndReplacesOnlyWhenTold) {
    host.AnswerInput("primera");
    ASSERT_TRUE(Corre(0, 2));
    const std::string cl = Archivo("CL").string(), sl = Archivo("SL").string();
    for (const std::string& n : {cl, cl + "2", sl, sl + "2"}) ASSERT_TRUE(fs::exists(n)) << n;
    // Names that are no print file of the folder stay whatever the rows say.
    const fs::path ajeno = tdb.Root().Path() / "ajeno.imp";
    std::ofstream(ajeno) << "x";
    std::ofstream(salida / "notas.txt") << "x";
    tdb.Insert("IMP_FILE", {{"iddt", kArchivosId},
                            {"tipo", "CL"},
                            {"nombre", "../ajeno.imp"},
                            {"path", Carpeta()},
                            {"descri", ""},
                            {"TEKALID", coretest::kPuestoPrueba}});
    const auto antes = Filas();
    const std::string bytesCl = LeeTodo(cl);

    // No: nothing printed or saved, the earlier files and rows stay.
    impresora.jobs.clear();
    host.Answer(forms::Answer::No);
    EXPECT_FALSE(Corre(0, 1, 1, 2));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt,
              "Ya existe un archivo con este nombre.\r\n¿Desea reemplazarlo?");
    EXPECT_EQ(host.Boxes()[0].buttons, forms::mb::YesNo);
    EXPECT_EQ(host.Boxes()[0].icon, 0);
    EXPECT_TRUE(impresora.jobs.empty());
    EXPECT_EQ(Filas(), antes);
    EXPECT_EQ(LeeTodo(cl), bytesCl);
    EXPECT_TRUE(host.Inputs().size() == 1u);  // no description asked

    // Yes: every earlier file of the declaration goes, the complementary one and the
    // numbered copies included, though this run makes only a cover file.
    host.Answer(forms::Answer::Yes);
    host.AnswerInput("segunda");
    EXPECT_TRUE(Corre(0, 1, 1, 2));
    EXPECT_EQ(host.Boxes().size(), 2u);
    EXPECT_TRUE(fs::exists(cl));
    for (const std::string& n : {cl + "2", sl, sl + "2"}) EXPECT_FALSE(fs::exists(n)) << n;
    EXPECT_TRUE(fs::exists(ajeno));
    EXPECT_TRUE(fs::exists(salida / "notas.txt"));
    EXPECT_EQ(Filas(),
              (std::vector<std::vector<std::string>>{
                  {kArchivosId, "CL", Archivo("CL").filename().string(), Carpeta(), "segunda"}}));
}

TEST_P(ArchivosSalida, ARunWhoseRangeHoldsNoCoverSheetAsksOnTheComplementaryFile) {
    host.AnswerInput("primera");
    ASSERT_TRUE(Corre(0, 1));
    impresora.jobs.clear();
    host.Answer(forms::Answer::No);
    EXPECT_TRUE(Corre(0, 1, 3, 3));  // the cover method prints nothing and reports success
    EXPECT_EQ(host.Boxes().size(), 1u);
    EXPECT_TRUE(impresora.jobs.empty());
    EXPECT_EQ(Filas().size(), 2u);
}

TEST_P(ArchivosSalida, TheFolderIsMadeAndTheSettingTakesItsSeparator) {
    const fs::path obrien = tdb.Root().Path() / "o'brien";
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "TekalOut", obrien.string()));
    host.AnswerInput("");  // the box cancelled: no description
    ASSERT_TRUE(Corre(0, 1));
    EXPECT_TRUE(fs::exists(obrien / (std::string("CL") + kArchivosId + ".imp")));
    EXPECT_TRUE(fs::exists(obrien / (std::string("SL") + kArchivosId + ".imp")));
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0][3], obrien.string() + "/");
    EXPECT_EQ(filas[0][4], "");
    // The next run finds the rows of that folder.
    host.Answer(forms::Answer::No);
    EXPECT_FALSE(Corre(0, 1));
}

TEST_P(ArchivosSalida, ARefusedFolderOrIdentifierPrintsNothing) {
    struct Caso {
        const char* carpeta;  // nullptr: the fixture's
        const char* id;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"", kArchivosId, "El sistema no esta instalado correctamente."},
        {nullptr, "26001IC04000123k",
         "Identificador inválido para el nombre de archivo: \"26001IC04000123k\" (16 dígitos, "
         "mayúsculas o \"@\")."},
        {nullptr, "../../26001IC04K", nullptr},
        {nullptr, "26001IC0400012", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        host.ClearRecord();
        if (c.carpeta) Registry::RegSetString(Globales::gAppKey, "TekalOut", c.carpeta);
        job->gIddtext_Int = c.id;
        for (int16_t tipo : {0, 2}) EXPECT_FALSE(Corre(tipo, 1));
        ASSERT_EQ(host.Boxes().size(), 2u);
        if (c.mensaje) EXPECT_EQ(host.Boxes()[0].prompt, c.mensaje);
        EXPECT_EQ(host.Boxes()[0].icon, forms::mb::Critical);
        EXPECT_TRUE(impresora.jobs.empty());
        EXPECT_TRUE(Filas().empty());
        Registry::RegSetString(Globales::gAppKey, "TekalOut", salida.string());
    }
    EXPECT_FALSE(fs::exists(salida));
}

TEST_P(ArchivosSalida, AFolderThatCannotBeMadeReachesTheCaller) {
    std::ofstream(tdb.Root().Path() / "archivo") << "x";
    Registry::RegSetString(Globales::gAppKey, "TekalOut",
                           (tdb.Root().Path() / "archivo" / "salida").string());
    job->gTipo_Impresion = 0;
    job->Copias = 1;
    try {
        job->PrintCaratulaLaser(1, 3);
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 76);
        EXPECT_TRUE(coretest::EndsWith(
            e.Source(), " - CImpresion.DefineArchivo - CImpresion.PrintCaratulaLaser"))
            << e.Source();
    }
    EXPECT_TRUE(impresora.jobs.empty());
}

TEST_P(ArchivosSalida, ToThePrinterWithCopiesPromptsAndOffsets) {
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "IMPOFFSETL", "120;-60"));
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "IMPOFFSETP", "a;b"));
    // Laser: every copy is a run with its number.
    ASSERT_TRUE(Corre(1, 2));
    ASSERT_EQ(impresora.jobs.size(), 4u);
    const char* esperados[] = {"CaratulaLaser", "CaratulaLaser", "SubItemLaser", "SubItemLaser"};
    for (size_t i = 0; i < 4; ++i) {
        const report::PrintJob& j = impresora.jobs[i];
        EXPECT_EQ(j.title, esperados[i]);
        EXPECT_EQ(j.outputFileName, "");
        EXPECT_EQ(Texto(j, "lblNumAngulo"), std::to_string(i % 2 + 1));
        EXPECT_EQ((std::vector<int>{j.offsetX, j.offsetY}), (std::vector<int>{120, -60}));
    }
    EXPECT_TRUE(host.Boxes().empty());

    // Dot-matrix: one copy after each paper prompt, whatever the copies count.
    impresora.jobs.clear();
    ASSERT_TRUE(Corre(3, 3));
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[0].prompt, "Coloque el formulario único y presione Aceptar.");
    EXPECT_EQ(host.Boxes()[1].prompt,
              "Coloque el formulario Subitems/Cta. y Orden de Terceros y presione Aceptar.");
    for (const auto& b : host.Boxes())
        EXPECT_EQ(std::vector<int>({b.buttons, b.icon}),
                  std::vector<int>({forms::mb::OKOnly, forms::mb::Exclamation}));
    ASSERT_EQ(impresora.jobs.size(), 2u);
    EXPECT_EQ(impresora.jobs[0].title, "CaratulaPunto");
    EXPECT_EQ(impresora.jobs[1].title, "SubItemPunto");
    EXPECT_EQ(impresora.jobs[0].copies, 1);
    EXPECT_EQ((std::vector<int>{impresora.jobs[0].offsetX, impresora.jobs[0].offsetY}),
              (std::vector<int>{0, 0}));
    EXPECT_TRUE(std::none_of(impresora.jobs.begin(), impresora.jobs.end(),
                             [](const report::PrintJob& j) { return j.outputFileName.size(); }));

    // A complementary range without any line prints no dot-matrix sheet.
    tdb.Exec("DELETE FROM IMP WHERE tipo = 1 AND NRO_CAMPO = 'c5'");
    host.ClearRecord();
    impresora.jobs.clear();
    job->PrintSubItemPunto(1, 3);
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(impresora.jobs.empty());
    // A range before the complementary sheets prints none either.
    job->PrintSubItemLaser(1, 2);
    EXPECT_TRUE(impresora.jobs.empty());
}

TEST_P(ArchivosSalida, ASavedFileReloadedPrintsByteForByte) {
    host.AnswerInput("guardado");
    ASSERT_TRUE(Corre(0, 1));
    print::Informes::DescargaTodas();
    impresora.jobs.clear();
    print::gOrigen_Impresion = "A";
    for (const char* tipo : {"CL", "SL"}) {
        const print::Informe cual = std::string(tipo) == "CL" ? print::Informe::CaratulaLaser
                                                              : print::Informe::SubItemLaser;
        report::Layout& l = print::Informes::Instancia(cual);
        l.GetPages().Load(Archivo(tipo).string());
        l.Print(false);
    }
    ASSERT_EQ(impresora.jobs.size(), 2u);
    EXPECT_EQ(impresora.jobs[0].raw, LeeTodo(Archivo("CL")));
    EXPECT_EQ(impresora.jobs[1].raw, LeeTodo(Archivo("SL")));
    EXPECT_TRUE(impresora.jobs[0].pages.empty());
}

// Another workstation's register of the same folder (its own machine's folder of that
// name, or one folder both write to): this one is not asked to replace files it never
// printed, and the other's rows keep their description.
TEST_P(ArchivosSalida, AnotherWorkstationsRegisterIsNeitherAskedNorChanged) {
    for (const char* tipo : {"CL", "SL"})
        tdb.Insert("IMP_FILE", {{"iddt", kArchivosId},
                                {"tipo", tipo},
                                {"nombre", Archivo(tipo).filename().string()},
                                {"path", Carpeta()},
                                {"descri", "ajena"},
                                {"TEKALID", "TK-OTRO"}});
    host.AnswerInput("propia");
    ASSERT_TRUE(Corre(0, 1));
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(tdb.Count("IMP_FILE", "TEKALID = 'TK-OTRO' AND descri = 'ajena'"), 2);
    EXPECT_EQ(Filas().size(), 4u);
    EXPECT_EQ(tdb.Count("IMP_FILE", "TEKALID = ? AND tipo = 'CL' AND descri = 'propia'",
                        {coretest::kPuestoPrueba}),
              1);
}

// The pages of a PDF file: its page objects.
int PaginasPdf(const fs::path& archivo) {
    static const std::regex pagina("/Type\\s*/Page[^s]");
    const std::string pdf = LeeTodo(archivo);
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), pagina),
                                          std::sregex_iterator()));
}

// Two workstations printing the same declaration to one folder at once, round after round:
// each is asked only about its own earlier files, gets no database error, keeps its own
// register, and the folder holds a cover and a complementary file of one print. The two
// prints tell apart by their pages: one cover sheet and two complementary sheets on one,
// two and one on the other.
TEST_P(ArchivosSalida, TwoWorkstationsPrintingIntoOneFolderEachGetWholeFilesOfTheirOwn) {
    namespace proc = testsupport::process;
    struct Puesto {
        const char* id;
        int16_t caratulas, hojas;
    };
    const Puesto puestos[] = {{"TK-0001", 1, 3}, {"TK-0002", 2, 3}};
    for (const Puesto& p : puestos)
        for (int hoja = 1; hoja <= p.hojas; ++hoja) {
            const int tipo = hoja <= p.caratulas ? 0 : 1;
            for (const char* campo : {"c4", "c5"})
                tdb.Insert("IMP", {{"nro_hoja", int32_t(hoja)},
                                   {"tipo", int32_t(tipo)},
                                   {"NRO_CAMPO", campo},
                                   {"valor", std::string(p.id) + " " + std::to_string(hoja)},
                                   {"TEKALID", p.id}});
        }
    constexpr int kRondas = 8;
    const std::string pregunta = "|Ya existe un archivo con este nombre.\r\n¿Desea reemplazarlo?";
    std::vector<std::unique_ptr<proc::Child>> hijos;
    for (const Puesto& p : puestos) {
        hijos.push_back(std::make_unique<proc::Child>([&](const proc::Child& yo) -> int {
            later::Farlo::TekalId.Install([id = std::string(p.id)] { return id; });
            auto propia = std::make_shared<CDataBase>();
            propia->SetOperDate(db->OperDate());
            if (!propia->OpenDB("")) return 90;
            Globales::SetDataBase(propia);
            print::CImpresion j(*propia);
            j.gCaratula_Hasta = p.caratulas;
            j.gNro_Hojas = p.hojas;
            j.gIddtext_Int = kArchivosId;
            for (int r = 0; yo.Receive(std::chrono::seconds(30)) == "ronda"; ++r) {
                host.ClearScript();
                host.ClearRecord();
                if (r > 0) host.Answer(forms::Answer::Yes);
                host.AnswerInput(std::string(p.id) + " " + std::to_string(r));
                std::string obtenido;
                try {
                    j.gTipo_Impresion = 0;
                    j.gNom_Archivo.clear();
                    j.Copias = 1;
                    if (j.PrintCaratulaLaser(1, p.hojas)) j.PrintSubItemLaser(1, p.hojas);
                } catch (const rt::Error& e) {
                    obtenido = "error " + std::to_string(e.Number()) + ": " + e.Description();
                }
                for (const std::string& b : host.BoxTexts()) obtenido += b;
                yo.Send(obtenido);
            }
            Globales::SetDataBase(nullptr);
            return 0;
        }));
    }
    const auto fin = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    const auto queda = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            fin - std::chrono::steady_clock::now());
    };
    for (int r = 0; r < kRondas; ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        for (auto& h : hijos) h->Send("ronda");
        for (size_t i = 0; i < hijos.size(); ++i)
            EXPECT_EQ(hijos[i]->Receive(queda()), r == 0 ? "" : pregunta) << puestos[i].id;
        const std::pair<int, int> hallado{PaginasPdf(Archivo("CL")), PaginasPdf(Archivo("SL"))};
        EXPECT_TRUE(hallado == std::make_pair(1, 2) || hallado == std::make_pair(2, 1))
            << "cover " << hallado.first << " pages, complementary " << hallado.second;
        for (const Puesto& p : puestos) {
            EXPECT_EQ(tdb.Count("IMP_FILE", "TEKALID = ?", {p.id}), 2) << p.id;
            EXPECT_EQ(tdb.Count("IMP_FILE", "TEKALID = ? AND tipo = 'CL' AND descri = ?",
                                {p.id, std::string(p.id) + " " + std::to_string(r)}),
                      1)
                << p.id;
        }
        if (HasFailure()) break;
    }
    for (auto& h : hijos) {
        h->Send("fin");
        EXPECT_EQ(h->Wait(queda()), 0);
    }
    // Nothing written apart is left in the folder.
    for (const auto& e : fs::directory_iterator(salida))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

TEKAL_ON_BOTH_ENGINES(ArchivosSalida);

}  // namespace
