// A declaration of 10, 100 and 999 items filled by the print job with the cover and
// continuation builders (sheet 1, a continuation sheet per further item and the
// complementary sheets) and rendered to laser PDF through CaratulaLaser and SubItemLaser.
// Next to it, the same IMP rows inserted through the sqlite3 library in one transaction and
// the same texts drawn by QPainter straight into QPdfWriter. Target: the program within
// 1.5x of the raw side, and linear in the items.
//
//   build/bin/print_caratula_bench --benchmark_enable_random_interleaving=true \
//       --benchmark_repetitions=3
//
// TEKAL_BENCH_PDF=folder keeps the program's pages of each size there
// (caratula_<items>.pdf, complementaria_<items>.pdf), to compare prints of two builds.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "breve.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/ImpCaratula.h"
#include "core/testing/instalaciones.h"
#include "crudo.h"
#include "dibujo.h"
#include "print/CImpCarItem.h"
#include "print/CImpCaratula.h"
#include "print/CImpresion.h"
#include "print/Reportes.h"
#include "rt/folders.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"

namespace {

// The internal key, which joins the rows of all the tables. The print job is asked for kIddtext
// instead, and the DDT row is where the two meet.
constexpr const char* kIddt = "D000000000000999";
constexpr const char* kIddtext = "24001IC04000999@";

// QGuiApplication keeps references to argc and argv, so they are static and outlive the call. The
// object is made once and never deleted, so it stays available to the benchmarks that follow and
// is not torn down among the other statics at exit.
QGuiApplication& CaratulaApp() {
    static int argc = 1;
    static char name[] = "print_caratula_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

std::string Nart(int i) {
    char b[8];
    std::snprintf(b, sizeof b, "%04d", i);
    return b;
}

// The declaration: the cover's sources and, per item, its header, amounts, description,
// suffixes, complementary rows and liquidation concepts; every tenth item has subitems.
std::vector<std::string> Filas(int items) {
    // The key already in quotes, ready to be joined into the statements.
    const std::string k = std::string("'") + kIddt + "'";
    std::vector<std::string> f = {
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('TABON', 1, 'S', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('TABON', 2, 'N', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('IMPEXP', 1, 'I', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('MODTRN', 1, '4', 'MARITIMO')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('CODTAX', 1, '010', 'DERECHOS')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('CODTAX', 9, 'IVA', 'I.V.A.')",
        "INSERT INTO BUR (CBUR, LBUR, DBUREFF, DBURFIN) VALUES ('001', 'ADUANA DE PRUEBA', "
        "'2020-01-01', '2099-12-31')",
        "INSERT INTO STA (ISTA, LSTA, DSTAEFF, DSTAFIN) VALUES ('IC04', 'IMPORTACION A CONSUMO', "
        "'2020-01-01', '2099-12-31')",
        "INSERT INTO DDT (IDDT, IDDTEXT, ISTA, CDDTBUR, CDDTIMPEXP, CDDTSTUDEV, CDDTMDETRN, "
        "LDDTNOMIOE, NDDTIMMIOE, CDDTAGR, MDDTFOB, QDDTBULTOS) VALUES (" +
            k + ", '" + kIddtext +
            "', 'IC04', '001', 'E', 'V', '4', 'IMPORTADORA SA', '30712345678', '20123456789', " +
            std::to_string(items * 1000) + ", " + std::to_string(items) + ")",
        "INSERT INTO TPR (IDDT, MTPRCOTIZ) VALUES (" + k + ", 850.5)",
        "INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, CLITMOT) VALUES (" + k +
            ", '010', 'P', 99900, 'NULO')",
        "INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, CLITMOT) VALUES (" + k +
            ", 'IVA', 'P', 209790, 'NULO')",
    };
    // The prefix c opens the tuple with the declaration and item keys, and each statement closes
    // it. The item number also goes into the EAN code and the description, so no two items print
    // quite the same texts.
    for (int i = 1; i <= items; ++i) {
        const std::string n = Nart(i), c = "(" + k + ", '" + n + "', ";
        f.push_back(
            "INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, IESPNCE, IESPNALGAT, QARTKGRNET, "
            "QARTUNTEST, CARTCODEAN, CARTSBITEM, MARTUNITAR, QARTUNTDCL, MARTFOB, MARTFOBDOL, "
            "QARTDE, MARTPREOFI, MARTBASDIV, MARTBASIMP, MARTINSTMP, MARTINSCON) VALUES " +
            c + "'" + n + "', 'A', '8471.30.12.000A', '84713012', 12.5, 10, '779" + n +
            "', 'N', 100, 10, 1000, 1000, 0, 9, 1000, 1000, 0, 0)");
        f.push_back("INSERT INTO DSC (IDDT, NART, CDSCLIN, LDSCDESC) VALUES " + c +
                    "1, 'COMPUTADORA PORTATIL DE PRUEBA CON PANTALLA DE CATORCE PULGADAS ITEM " +
                    n + "')");
        f.push_back("INSERT INTO SBT (IDDT, NART, ISBT, CSBTSVL) VALUES " + c +
                    "'0000', 'AB01-C100-X9-')");
        f.push_back("INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) VALUES " + c +
                    "'S', 'OPI', 'SI')");
        // Every tenth item is split into two subitems: lines of the complementary sheets.
        if (i % 10 == 0) {
            // The condition names only the item, which is enough because this database holds a
            // single declaration. The two sub-items share the item's amounts: 2 x 500 = 1000 FOB
            // and 2 x 5 = 10 units. Of 999 items 99 are split, of 12 only one, and of 2 or 5 none.
            f.push_back("UPDATE ART SET CARTSBITEM = 'S' WHERE NART = '" + n + "'");
            for (const char* isbt : {"0001", "0002"})
                f.push_back(
                    "INSERT INTO SBT (IDDT, NART, ISBT, MSBTFOB, QSBTUNTDCL, MSBTUNITAR) "
                    "VALUES " +
                    c + "'" + isbt + "', 500, 5, 100)");
        }
        // The amounts fit their rates on a base of 1000: 10 percent gives 100 here, and 21 percent
        // gives 210 in the next row.
        f.push_back(
            "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABAS, QLQACOEFIC, "
            "CLQAMOTGAR) VALUES " +
            c + "'010', 'P', 100, 1000, 10, 'NULO')");
        f.push_back(
            "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABAS, QLQACOEFIC, "
            "CLQAMOTGAR) VALUES " +
            c + "'IVA', 'P', 210, 1000, 21, 'NULO')");
    }
    return f;
}

// Sets up the database and the program's global state for one benchmark, and takes the globals
// down again at the end. Since the globals are shared, only one object may be alive at a time.
struct Declaracion {
    testsupport::TestDatabase tdb;
    testsupport::ScriptedHost host;
    coretest::PuestoPrueba puesto;  // the fill writes and the layouts read its rows
    std::shared_ptr<CDataBase> db = std::make_shared<CDataBase>();
    // Made from tdb's folder, so tdb has to stay declared before it.
    std::filesystem::path pdf = tdb.Root().Path() / "caratulas.pdf";

    explicit Declaracion(int items) {
        CaratulaApp();
        // A single transaction, as 999 items mean several thousand inserts.
        tdb.Exec("BEGIN");
        for (const std::string& f : Filas(items)) tdb.Exec(f);
        tdb.Exec("COMMIT");
        // The defaults and the operation date are set before the database is opened, and the
        // connection becomes the program's global one only once it is open.
        Registry::InstallDefaults(Globales::gAppKey);
        db->SetOperDate("15/03/2024");
        db->OpenDB("");
        Globales::SetDataBase(db);
        Globales::gCodSi = "S";
        // The core makes its cover builders through these two hooks, so they have to be installed
        // before the first print job fills a declaration.
        later::ImpCaratula::NuevaCaratula.Install(
            []() -> std::unique_ptr<later::ImpCaratula::ICImpCaratula> {
                return std::make_unique<print::CImpCaratula>();
            });
        later::ImpCaratula::NuevaCarItem.Install(
            []() -> std::unique_ptr<later::ImpCaratula::ICImpCarItem> {
                return std::make_unique<print::CImpCarItem>();
            });
        print::gOrigen_Impresion = "B";
    }
    // The hooks and the global pointer are cleared before the members go, so that the program does
    // not keep a database whose folder belongs to tdb. The next size then installs its own.
    ~Declaracion() {
        later::ImpCaratula::NuevaCaratula.Install(nullptr);
        later::ImpCaratula::NuevaCarItem.Install(nullptr);
        Globales::SetDataBase(nullptr);
    }
    // Fills IMP as a provisional print; the sheets and the last cover-form sheet.
    // Raises when the declaration is not found (no sheets to time).
    std::pair<int, int> Llena() {
        // A new job for every fill, so no sheet counts carry over from the previous iteration.
        print::CImpresion job(*db);
        job.gTipoOperacion = 0;
        job.gPres_General = true;
        job.DefineRotulo(0, "", "");
        if (!job.CargarCampos(kIddtext, "", "15/03/2024 10:20") || job.gNro_Hojas < 1)
            throw std::runtime_error("the declaration filled no sheet");
        // The total of sheets and the last one on the cover form. With 14 and 12, sheets 13 and 14
        // would be complementary, and with equal numbers there are none.
        return {job.gNro_Hojas, job.gCaratula_Hasta};
    }
};

// Where TEKAL_BENCH_PDF asks the pages of a run to be kept; empty when it does not.
std::filesystem::path Conserva(const char* forma, int items) {
    const char* carpeta = std::getenv("TEKAL_BENCH_PDF");
    // An unset and an empty variable are treated alike, and the caller takes the empty path as a
    // request to keep nothing.
    if (!carpeta || !*carpeta) return {};
    return std::filesystem::path(carpeta) /
           (std::string(forma) + "_" + std::to_string(items) + ".pdf");
}

void Tekal_Caratulas(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    // Built before the loop, so loading the rows is not timed. The fill itself is inside the loop
    // and is part of what is measured.
    Declaracion d(items);
    int paginas = 0, llenas = 0, blancas = 0;
    for (auto _ : state) {
        const auto [hojas, caratulas] = d.Llena();
        llenas = hojas;
        // Reset on every iteration, so the counts reported at the end describe one print and not
        // the sum of them all.
        paginas = 0;
        blancas = 0;
        print::ContextoCorrida c;
        c.desde = 1;
        c.hasta = static_cast<int16_t>(hojas);
        c.caratulaHasta = static_cast<int16_t>(caratulas);
        c.copiaNro = 1;
        for (print::Informe cual : {print::Informe::CaratulaLaser, print::Informe::SubItemLaser}) {
            // Without complementary sheets the second report has no pages to print, so the loop
            // stops after the cover.
            if (cual == print::Informe::SubItemLaser && hojas <= caratulas) break;
            report::Layout& l = print::Informes::Instancia(cual, &c);
            l.Run();
            // Both reports save to the same file, so the second replaces the first. A copy to be
            // kept therefore has to be made before the loop goes on.
            l.GetPages().Save(d.pdf.string());
            paginas += l.GetPages().Count();
            blancas += printbench::PaginasEnBlanco(l.GetPages());
            const auto guardar = Conserva(
                cual == print::Informe::CaratulaLaser ? "caratula" : "complementaria", items);
            if (!guardar.empty()) {
                // Keeping a copy is not part of printing, so the clock stands still during it.
                // Each iteration overwrites the copy, and the last one remains.
                state.PauseTiming();
                std::filesystem::copy_file(d.pdf, guardar,
                                           std::filesystem::copy_options::overwrite_existing);
                state.ResumeTiming();
            }
            // Comes last, because l is a reference to the report's instance and its pages are
            // still read above.
            print::Informes::Descarga(cual);
        }
    }
    printbench::CuentaPaginas(state, paginas, llenas, blancas);
}

// The rows the program's fill leaves, sheet by sheet and form kind.
struct FilaImp {
    int hoja, tipo;
    std::string campo, valor;
};

void Raw_Sqlite_QPdfWriter(benchmark::State& state) {
    Declaracion d(static_cast<int>(state.range(0)));
    // The program fills the declaration once, untimed, to produce the IMP rows that the raw side
    // then writes and draws.
    const int hojas = d.Llena().first;
    std::vector<FilaImp> filas;
    // Copied into memory, so the timed loop reads nothing from the program's database. Sorting by
    // sheet puts the shared rows of sheet 0 first.
    for (auto rs =
             d.tdb.Query("SELECT nro_hoja, tipo, NRO_CAMPO, valor FROM IMP ORDER BY nro_hoja");
         !rs->Eof(); rs->MoveNext())
        filas.push_back({static_cast<int>(rs->Value("nro_hoja").ToLong()),
                         static_cast<int>(rs->Value("tipo").ToLong()),
                         rs->Value("NRO_CAMPO").ToString(), rs->Value("valor").ToString()});
    const std::string ddl = crudo::Esquema(d.tdb, {"IMP"});
    const std::string ruta = (rt::folders::Data() / "RawImp.db").string();
    // The benchmark library may call this function more than once while it looks for an iteration
    // count, and a file that is still there would already have the IMP table.
    std::filesystem::remove(ruta);
    crudo::Conexion raw;
    sqlite3_open(ruta.c_str(), &raw.db);
    raw.Ejecuta(ddl);
    // The layouts and the emblem are loaded once, outside the timing, so the raw side is measured
    // on its inserts and its drawing only.
    const report::Layout caratula(print::DisenoInforme("CaratulaLaser"));
    const report::Layout complementaria(print::DisenoInforme("SubItemLaser"));
    const QImage emblema(QString::fromStdString(
        (std::filesystem::path(print::DisenoInforme("CaratulaLaser")).parent_path() / "emblem.png")
            .string()));
    const std::string pdf = (d.tdb.Root().Path() / "raw.pdf").string();
    int paginas = 0;
    for (auto _ : state) {
        // Removes the rows of the previous iteration, so each one inserts into an empty table. It
        // runs ahead of BEGIN and therefore commits on its own.
        raw.Ejecuta("DELETE FROM IMP");
        raw.Ejecuta("BEGIN");
        sqlite3_stmt* st =
            raw.Prepara("INSERT INTO IMP (nro_hoja, tipo, NRO_CAMPO, valor) VALUES (?, ?, ?, ?)");
        for (const FilaImp& f : filas) {
            sqlite3_bind_int(st, 1, f.hoja);
            sqlite3_bind_int(st, 2, f.tipo);
            crudo::Conexion::Texto(st, 3, f.campo);
            crudo::Conexion::Texto(st, 4, f.valor);
            crudo::Conexion::Corre(st);
        }
        sqlite3_finalize(st);
        raw.Ejecuta("COMMIT");

        // Each sheet's texts, the sheet-0 rows of its form kind first.
        std::map<std::pair<int, int>, printbench::Textos> hojas;
        // The map sorts by sheet and then by form kind, which gives the page order. Within this
        // block its name hides the outer sheet count, which is used again after the loop.
        for (const FilaImp& f : filas) hojas[{f.hoja, f.tipo}].push_back({f.campo, f.valor});
        QPdfWriter w(QString::fromStdString(pdf));
        // At 1440 dots per inch a point is 20 units, so the page of 612 x 792 points measures
        // 12240 x 15840 units. Resolution, size and margins are set before the painter starts the
        // first page.
        w.setResolution(1440);
        w.setPageSize(QPageSize(QSizeF(612, 792), QPageSize::Point));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        paginas = 0;
        for (const auto& [clave, textos] : hojas) {
            // Sheet 0 is not a page of its own. Its rows are texts common to all sheets of the
            // same form kind.
            if (clave.first == 0) continue;
            // The painter starts on a page that already exists, so a new one is requested only
            // from the second sheet on.
            if (paginas++ > 0) w.newPage();
            printbench::Textos todos;
            // The common texts go in first and the sheet's own after them. A form kind without
            // sheet-0 rows simply starts empty.
            if (auto cero = hojas.find({0, clave.second}); cero != hojas.end())
                todos = cero->second;
            todos.insert(todos.end(), textos.begin(), textos.end());
            // Kind 0 is drawn on the cover layout and any other kind on the complementary one.
            printbench::DibujaHoja(p, clave.second == 0 ? caratula : complementaria, emblema,
                                   todos);
        }
        // Finishes the PDF inside the timed loop, so the raw side also pays for completing its
        // file.
        p.end();
    }
    sqlite3_close(raw.db);
    printbench::CuentaPaginas(state, paginas, hojas);
}

// Items: 10, 100 and 999; each size runs for 2 s at least (one iteration of the largest).
// Run briefly: 2, 5 and 12 items (a continuation and a complementary sheet), once each.
void Tamanos(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->ArgName("items");
    // Each pair holds the full size and the brief one, so both benchmarks get the same three sizes
    // and their lines can be compared one to one.
    for (const auto& [medidos, breves] : {std::pair{10, 2}, std::pair{100, 5}, std::pair{999, 12}})
        b->Arg(tekalbench::Tamano(medidos, breves));
    b->MinTime(tekalbench::Tiempo(2));
}

}  // namespace

// Both sides are registered with the same function, so a change of sizes or minimum time reaches
// the two together.
BENCHMARK(Tekal_Caratulas)->Apply(Tamanos);
BENCHMARK(Raw_Sqlite_QPdfWriter)->Apply(Tamanos);
BENCHMARK_MAIN();
