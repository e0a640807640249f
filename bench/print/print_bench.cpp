// 1,000 complementary sheets (header boxes, 61 lines and the footer each) printed to a
// PDF file through SubItemLaser: IMP read for the range, one page per sheet, the pages
// saved. Next to it, QPainter drawing the same texts, borders, lines and emblem straight
// into QPdfWriter. Target: the layout within 2x of the direct drawing. Either side that
// made another count of pages fails its case.
//
//   build/bin/print_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "breve.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "core/testing/instalaciones.h"
#include "dibujo.h"
#include "print/Reportes.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"

namespace {

// 1,000 sheets; 20 when run briefly.
const int kHojas = tekalbench::Tamano(1000, 20);

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "print_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

std::string Linea(int hoja, int n) {
    return "  " + std::to_string(hoja) + "-" + std::to_string(n) +
           "  ITEM 0001  SUBITEM 001  CODIGO ABC-123  MARCA PRUEBA  CANTIDAD 1.234,50  FOB "
           "9.876,54";
}

// The sheets' texts: box name and value, per sheet.
std::vector<std::pair<std::string, std::string>> Textos(int hoja) {
    std::vector<std::pair<std::string, std::string>> t = {
        {"c149", "IMPORTACION A CONSUMO"},
        {"c1", "ADUANA DE PRUEBA"},
        {"c2", "17/12/2026"},
        {"c3", "26 001 IC04 000123 K"},
        {"c4", std::to_string(hoja) + " de " + std::to_string(kHojas)},
        {"c150", "IMPRESIÓN PROVISORIA"}};
    for (int n = 5; n <= 65; ++n) t.push_back({"c" + std::to_string(n), Linea(hoja, n)});
    return t;
}

// The program's database holding the sheets in IMP.
struct Tekal {
    testsupport::TestDatabase tdb;
    testsupport::ScriptedHost host;
    coretest::PuestoPrueba puesto;  // the layouts read this installation's rows
    std::shared_ptr<CDataBase> db = std::make_shared<CDataBase>();
    std::filesystem::path pdf = tdb.Root().Path() / "sheets.pdf";

    Tekal() {
        App();
        db->SetOperDate("17/12/2026");
        db->OpenDB("");
        Globales::SetDataBase(db);
        print::gOrigen_Impresion = "B";
        CDataBase::Transaccion t(*db);
        for (int h = 1; h <= kHojas; ++h) {
            for (const auto& [campo, valor] : Textos(h)) {
                db->ExecuteSQL(
                    "INSERT INTO IMP (nro_hoja, tipo, NRO_CAMPO, valor, TEKALID) VALUES (?, 1, "
                    "?, ?, ?)",
                    {rt::Variant(int32_t(h)), rt::Variant(campo), rt::Variant(valor),
                     rt::Variant(TekalInfo::GetTekalId())});
            }
        }
        t.Confirma();
    }
    ~Tekal() { Globales::SetDataBase(nullptr); }
};

void Tekal_SubItemLaser(benchmark::State& state) {
    Tekal t;
    print::ContextoCorrida c;
    c.desde = 1;
    c.hasta = kHojas;
    c.copiaNro = 1;
    int paginas = 0, blancas = 0;
    for (auto _ : state) {
        report::Layout& l = print::Informes::Instancia(print::Informe::SubItemLaser, &c);
        l.Run();
        l.GetPages().Save(t.pdf.string());
        paginas = l.GetPages().Count();
        blancas = printbench::PaginasEnBlanco(l.GetPages());
        print::Informes::Descarga(print::Informe::SubItemLaser);
    }
    printbench::CuentaPaginas(state, paginas, kHojas, blancas);
}

void Raw_QPdfWriter(benchmark::State& state) {
    App();
    testsupport::TempRoot root;
    const std::string pdf = (root.Path() / "raw.pdf").string();
    // The same elements as the layout draws.
    const report::Layout diseno(print::DisenoInforme("SubItemLaser"));
    const QImage emblema(QString::fromStdString(
        (std::filesystem::path(print::DisenoInforme("SubItemLaser")).parent_path() / "emblem.png")
            .string()));
    int paginas = 0;
    for (auto _ : state) {
        QPdfWriter w(QString::fromStdString(pdf));
        w.setResolution(1440);
        w.setPageSize(QPageSize(QSizeF(612, 792), QPageSize::Point));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        p.setRenderHint(QPainter::Antialiasing);
        int pages = 0;
        for (int h = 1; h <= kHojas; ++h) {
            if (h > 1) w.newPage();
            printbench::DibujaHoja(p, diseno, emblema, Textos(h));
            ++pages;
        }
        p.end();
        paginas = pages;
    }
    printbench::CuentaPaginas(state, paginas, kHojas);
}

}  // namespace

BENCHMARK(Tekal_SubItemLaser)->Unit(benchmark::kMillisecond)->Iterations(tekalbench::Vueltas(3));
BENCHMARK(Raw_QPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(tekalbench::Vueltas(3));
BENCHMARK_MAIN();
