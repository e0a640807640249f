// A broker interface file of 999 items (each with a document block) read, checked by the
// syntax, table, field, value and repeated-key phases and inserted in one transaction,
// next to the raw insert of the same rows through sqlite3 in one transaction.
// Target: within 3x of the raw side, under 1 s.
//
//   build/bin/interface_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/later/Farlo.h"
#include "crudo.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/folders.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"

namespace {

constexpr int kItems = 999;

// Pads to four digits, 7 giving 0007, so that the text order of the numbers is their numeric
// order. The buffer holds up to seven digits and the terminator.
std::string Nart(int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", i);
    return buf;
}

// The interface file's text, the database the reader inserts into and the raw database, made once
// and used by both benchmarks.
struct Setup {
    testsupport::TestDatabase tdb;
    testsupport::ScriptedHost host;
    std::shared_ptr<CDataBase> db;
    std::filesystem::path archivo;
    std::string contenido;
    sqlite3* raw = nullptr;

    Setup() {
        db = std::make_shared<CDataBase>();
        db->SetOperDate("15/03/2024");
        db->OpenDB("");
        Globales::SetDataBase(db);
        Globales::gAduanaActual = "001";
        Globales::gTipoDest = "IC04";
        Globales::gCodInvalido = "N";
        later::Farlo::TekalId.Install([] { return std::string("TK-0001"); });
        tdb.Insert("PTR", {{"ctpt", "NUMCENT"}, {"aptr", int16_t(1)}, {"cptrnat", "N"}});
        // The declared total is the items' sum, 999 x 100.00 = 99900.00, and it is written out by
        // hand: another kItems needs another total here and in the raw insert.
        contenido = "[DDT]\r\nCDDTBUR = 001\r\nISTA = IC04\r\nMDDTFOB = 99900.00\r\n";
        for (int i = 1; i <= kItems; ++i)
            contenido += "[ART]\r\nNARTEXT = " + Nart(i) +
                         "\r\nMARTFOB = 100.00\r\nLARTTXT = Producto de prueba " + Nart(i) +
                         "\r\n[DVD]\r\nNART = " + Nart(i) + "\r\nCDVDDOC = 380\r\n";
        archivo = rt::folders::Data() / "BENCH.TXT";
        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &raw);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, crudo::Esquema(tdb, {"DDT", "ART", "DVD"}).c_str(), nullptr, nullptr,
                     nullptr);
    }
    // This body runs before the members are destroyed, so Globales is given a null database while
    // db and tdb still exist.
    ~Setup() {
        sqlite3_close(raw);
        Globales::SetDataBase(nullptr);
    }
    // Empties the three tables whole, with no key, so rows of the run before cannot meet those of
    // the next.
    void Limpia() {
        for (const char* t : {"DDT", "ART", "DVD"}) db->ExecuteSQL(std::string("DELETE FROM ") + t);
    }
};

Setup& Datos() {
    static Setup s;
    return s;
}

void BM_Lector(benchmark::State& state) {
    Setup& s = Datos();
    for (auto _ : state) {
        // Each run starts with empty tables, a fresh file and the reader's state reset, none of it
        // timed.
        state.PauseTiming();
        s.Limpia();
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the reader opens it. Binary mode keeps the \r\n endings as
        // they are.
        std::ofstream(s.archivo, std::ios::binary) << s.contenido;
        LeeArchivo::ReiniciaCorrida();
        LeeArchivo::LiberaErrores();
        LeeArchivo::detail::LiberaCatalogo();
        state.ResumeTiming();
        ado::RecordsetPtr rs;
        // The syntax phase is given rs first and the later phases work on the same record set, so
        // their order matters. The first phase to fail stops the chain, and nothing is inserted.
        bool ok = LeeArchivo::VerificaSintaxis(s.archivo.string(), rs) &&
                  LeeArchivo::VerificaTablas(rs) && LeeArchivo::VerificaCampos(rs) &&
                  LeeArchivo::VerificaDatos(rs) && LeeArchivo::VerificaRegistros(rs);
        // The item numbers the item phase sets from NARTEXT.
        for (const auto& r : LeeArchivo::detail::Registros(rs))
            if (r.tabla == "ART" && r.campo == "NARTEXT")
                LeeArchivo::AgregaRegistro(rs, "ART", "NART", rt::Variant(r.valor), r.bloque,
                                           r.item, "", 200);
        // Stays empty when a phase failed, so the one test below catches a failed check as well as
        // an insert that gave no key.
        std::string iddt;
        if (ok) LeeArchivo::InsertaDeclaracion(rs, iddt, s.archivo.string());
        if (iddt.empty()) state.SkipWithError("not inserted");
    }
}
// Five runs on both sides, fixed rather than chosen by the library.
BENCHMARK(BM_Lector)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Sqlite3(benchmark::State& state) {
    Setup& s = Datos();
    crudo::Conexion c{s.raw};
    for (auto _ : state) {
        // Without this the rows would pile up from run to run, and the UPDATE below would touch
        // more than 999 items.
        c.Ejecuta("DELETE FROM DDT; DELETE FROM ART; DELETE FROM DVD;");
        c.Ejecuta("BEGIN");
        const std::string id = "24001IC04000001@";
        sqlite3_stmt* ddt = c.Prepara(
            "INSERT INTO DDT (CDDTBUR, ISTA, MDDTFOB, CDDTIMPEXP, IDDT, IDDTEXT, DDDTOFICIA, "
            "IDVD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // Values go by position, not by the column's meaning: the third, MDDTFOB, gets the total,
        // the fifth to eighth get the key, and the first, second and fourth get 001.
        for (int n = 1; n <= 8; ++n)
            crudo::Conexion::Texto(ddt, n, n == 3 ? "99900.00" : n >= 5 ? id : "001");
        crudo::Conexion::Corre(ddt);
        sqlite3_finalize(ddt);
        // This statement and the next are prepared once and bound again for each item, so SQLite
        // parses two inserts instead of 1,998.
        sqlite3_stmt* art = c.Prepara(
            "INSERT INTO ART (NARTEXT, MARTFOB, LARTTXT, NART, IDDT, IDVD) VALUES (?, ?, ?, ?, ?, "
            "?)");
        sqlite3_stmt* dvd =
            c.Prepara("INSERT INTO DVD (NART, CDVDDOC, IDVD, LDVDREFDOC) VALUES (?, ?, ?, '')");
        for (int i = 1; i <= kItems; ++i) {
            crudo::Conexion::Texto(art, 1, Nart(i));
            crudo::Conexion::Texto(art, 2, "100.00");
            crudo::Conexion::Texto(art, 3, "Producto de prueba " + Nart(i));
            crudo::Conexion::Texto(art, 4, Nart(i));
            crudo::Conexion::Texto(art, 5, id);
            crudo::Conexion::Texto(art, 6, id);
            crudo::Conexion::Corre(art);
            // The document row is tied to its item by NART and to the declaration by IDVD, which
            // holds the same key as the item's IDDT.
            crudo::Conexion::Texto(dvd, 1, Nart(i));
            crudo::Conexion::Texto(dvd, 2, "380");
            crudo::Conexion::Texto(dvd, 3, id);
            crudo::Conexion::Corre(dvd);
        }
        // Needed before the connection goes: sqlite3_close refuses to close while a statement is
        // not finalized.
        sqlite3_finalize(art);
        sqlite3_finalize(dvd);
        // No WHERE is needed, as ART holds this declaration's items alone. It comes before COMMIT
        // and so shares the inserts' transaction.
        c.Ejecuta("UPDATE ART SET CARTSTUDEV = 'N', CARTETA = 'N'");
        c.Ejecuta("COMMIT");
    }
}
BENCHMARK(BM_Sqlite3)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
