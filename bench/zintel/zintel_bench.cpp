// The document pair of a declaration of 999 items (each with two advantages, a
// catalogued value and a description block) written by Convert.Generar, next to the
// same queries run through the sqlite3 library itself, their rows made elements of a
// pugixml document with every column as an attribute and both documents saved.
// Target: Generar within 3x of the raw side's time.
//
//   build/bin/zintel_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "breve.h"
#include "crudo.h"
#include "rt/folders.h"
#include "testsupport/test_database.h"
#include "zintel/convert.h"

namespace {

const int kItems = tekalbench::Tamano(999, 12);  // when run briefly (bench/common/breve.h)
// The two identifiers of the one declaration. Rows are keyed by kIddt; kIddtExt finds the cover
// through DDT.IDDTEXT, goes to the converter and names the file that BM_Generar checks.
constexpr const char* kIddt = "0000000000000042";
constexpr const char* kIddtExt = "24001IC04000123A";

// The raw database gets the schema of these tables, so the list has to cover each table that Filas
// fills and each one that BM_Sqlite3Pugixml queries.
const char* const kTablas[] = {"DDT", "TPR", "PTR", "STA", "TRC", "CPL", "BUL", "DVD", "CIB", "DIB",
                               "LIT", "LPP", "LIQ", "LGP", "BNF", "BNC", "DBK", "LQA", "CDB", "ART",
                               "SBT", "SRG", "DCN", "ICT", "AFI", "CID", "DSN", "RTL"};

// Pads to four digits, 7 giving "0007", so that up to 9999 the text order of ORDER BY NARTEXT is
// also the numeric order.
std::string Nart(int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", i);
    return buf;
}

// The rows of the declaration, as statements both sides run.
std::vector<std::string> Filas() {
    std::vector<std::string> f = {
        "INSERT INTO PTR (ctpt, aptr, cptrnat) VALUES ('PROCDDT', 2, 'PR2')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat) VALUES ('IMPEXP', 2, 'I')",
        std::string("INSERT INTO DDT (IDDT, IDDTEXT, ISTA, CDDTIMPEXP, MDDTFOB) VALUES ('") +
            kIddt + "', '" + kIddtExt + "', 'IC04', 'I', 1234.5)",
    };
    for (int i = 1; i <= kItems; ++i) {
        // k opens a VALUES list, for item 7 "('0000000000000042', '0007', ", and each statement
        // below adds its other values and the closing parenthesis. It fits them all because their
        // first two columns are the declaration and the item, whatever their names. With five
        // statements an item, 999 items and the three rows above make 4998 statements.
        const std::string n = Nart(i), k = std::string("('") + kIddt + "', '" + n + "', ";
        f.push_back("INSERT INTO ART (IDDT, NART, NARTEXT, IESPNCE, MARTFOB, QARTKGRNET) VALUES " +
                    k + "'" + n + "', '8471.30.12.000M', 100.5, 2)");
        f.push_back("INSERT INTO SRG (ISRG, NART, CSRG) VALUES " + k + "'V1')");
        f.push_back("INSERT INTO SRG (ISRG, NART, CSRG) VALUES " + k + "'V2')");
        f.push_back("INSERT INTO ICT (IDDT, NART, ISBT, CCTG, CICT) VALUES " + k +
                    "'0000', 'MARCA', 'X')");
        f.push_back("INSERT INTO DSN (IDDT, NART, ISBT, NDSNBLQ, CDSNDSC) VALUES " + k +
                    "'0000', '1', 'Equipos')");
    }
    return f;
}

// Holds both databases, filled with the same rows, and the folder both sides write to. The
// destructor's body closes raw before the members are destroyed, so tdb outlives that handle.
struct Setup {
    testsupport::TestDatabase tdb;
    sqlite3* raw = nullptr;
    std::filesystem::path salida;

    Setup() {
        salida = tdb.Root().Path() / "salida";
        std::filesystem::create_directories(salida);
        const auto filas = Filas();
        tdb.Exec("BEGIN");
        for (const auto& f : filas) tdb.Exec(f);
        tdb.Exec("COMMIT");
        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &raw);
        char* fallo = nullptr;
        // sqlite3_exec runs the whole schema text, statement by statement, and stops at the first
        // that fails, with its message left in fallo.
        if (sqlite3_exec(raw, crudo::Esquema(tdb, {std::begin(kTablas), std::end(kTablas)}).c_str(),
                         nullptr, nullptr, &fallo) != SQLITE_OK)
            throw std::runtime_error(fallo);
        // One transaction for all the rows; without it SQLite would commit each insert on its own,
        // which is far slower.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& f : filas) sqlite3_exec(raw, f.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~Setup() { sqlite3_close(raw); }
};

// Built on the first call and then shared, since the library may call a benchmark function several
// times while it settles the number of iterations. Both benchmarks call it ahead of their timed
// loop, so filling the databases is not measured.
Setup& S() {
    static Setup s;
    return s;
}

void BM_Generar(benchmark::State& state) {
    zintel::RegisterClasses();
    auto c = zintel::CreateConvert();
    c->SetConnectionString(testsupport::TestDatabase::ConnectionText());
    c->SetPathSalida(S().salida.string());
    c->SetDespacho(kIddtExt);
    c->SetOpcion(0);
    c->SetIddtDef(kIddtExt);
    c->SetFechaOper("15/03/2024");
    c->SetCanal("V");
    // Only this loop is timed; the converter is created and configured once, before it.
    for (auto _ : state) c->Generar("");
    // Guards against a fast time for a document that was hardly written: 999 items need at least
    // 99900 bytes.
    if (std::filesystem::file_size(S().salida / (std::string("I") + kIddtExt + ".RET")) <
        kItems * 100u)
        state.SkipWithError("the items document is short");
    state.SetItemsProcessed(state.iterations() * kItems);
}
// Wall-clock time, so that waiting on files counts as well; both sides must use the same clock for
// their ratio to mean anything.
BENCHMARK(BM_Generar)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows of one query as elements under the parent; false when it had none.
bool Elementos(sqlite3* db, pugi::xml_node padre, const char* contenedor, const char* fila,
               const char* sql, std::initializer_list<std::string> valores) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    int i = 0;
    // SQLite numbers parameters from 1, hence the increment before use. The values must come in
    // the order of the query's question marks.
    for (const auto& v : valores) sqlite3_bind_text(st, ++i, v.c_str(), -1, SQLITE_TRANSIENT);
    pugi::xml_node c;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The container is made at the first row, so a query without rows leaves no empty element.
        // A null contenedor puts the rows directly under padre.
        if (!c) c = contenedor ? padre.append_child(contenedor) : padre;
        pugi::xml_node e = c.append_child(fila);
        // A NULL column comes back as a null pointer and gets no attribute.
        for (int col = 0; col < sqlite3_column_count(st); ++col)
            if (const auto* t = sqlite3_column_text(st, col))
                e.append_attribute(sqlite3_column_name(st, col))
                    .set_value(reinterpret_cast<const char*>(t));
    }
    sqlite3_finalize(st);
    return static_cast<bool>(c);
}

void BM_Sqlite3Pugixml(benchmark::State& state) {
    sqlite3* db = S().raw;
    const std::string iddt = kIddt;
    // Each query takes the declaration's identifier as its one parameter, though the key column's
    // name differs by table.
    const char* const cubierta[] = {
        "select * from TRC where IDDT = ?", "select * from BUL where IDDT = ?",
        "select * from CIB where IDDT = ?", "select * from LIT where ILIQ = ?",
        "select * from LPP where IDDT = ?", "select * from LIQ where ILIQ = ?",
        "select * from LGP where IDDT = ?", "select * from BNC where IBNC = ?",
        "select * from CDB where ICDB = ?"};
    // Here the parameters are the identifier and then the item number, the order in which the loop
    // below passes them.
    const char* const porItem[] = {"select * from SBT where IDDT = ? AND NART = ?",
                                   "select * from SRG where ISRG = ? AND NART = ?",
                                   "select * from CPL where ICPL = ? AND NART = ?",
                                   "select * from DCN where IDCN = ? AND NDCNART = ?",
                                   "select * from LQA where ILIQ = ? AND NART = ?",
                                   "select * from BNF where IBNF = ? AND NART = ?",
                                   "select * from DBK where IDBK = ? AND NDBKARTE = ?",
                                   "select * from DVD where IDVD = ? AND NART = ?",
                                   "select * from ICT where IDDT = ? AND NART = ?",
                                   "select * from AFI where IDDT = ? AND NART = ?",
                                   "select * from CID where IDDT = ? AND NART = ?",
                                   "select * from DSN where IDDT = ? AND NART = ?",
                                   "select * from RTL where IDDT = ? AND NART = ?"};
    const auto dir = S().salida;
    for (auto _ : state) {
        pugi::xml_document d;
        pugi::xml_node raiz = d.append_child("DESPACHO_CARATULA");
        // With no container, CARATULA lands directly under the root, where raiz.first_child()
        // finds it as the parent for the cover's other queries.
        Elementos(db, raiz, nullptr, "CARATULA", "select * from DDT where IDDTEXT = ?", {kIddtExt});
        for (const char* q : cubierta) Elementos(db, raiz.first_child(), "S", "F", q, {iddt});
        d.save_file((dir / "Craw.RET").c_str(), "", pugi::format_raw | pugi::format_no_declaration);
        pugi::xml_document items;
        pugi::xml_node r = items.append_child("DESPACHO_ITEMS");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select NART from ART where IDDT = ? ORDER BY NARTEXT", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, kIddt, -1, SQLITE_STATIC);
        // The item numbers are gathered and the statement finalized before the queries of each
        // item start.
        std::vector<std::string> narts;
        while (sqlite3_step(st) == SQLITE_ROW)
            narts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        for (const auto& n : narts) {
            Elementos(db, r, nullptr, "ARTICULOS", "select * from ART where IDDT = ? AND NART = ?",
                      {iddt, n});
            // r.last_child() is the ARTICULOS element just appended, so this must follow the ART
            // query. With the rows of Filas, three of the thirteen queries find something: SRG
            // gives an S with two F, ICT and DSN an S with one F each.
            for (const char* q : porItem) Elementos(db, r.last_child(), "S", "F", q, {iddt, n});
        }
        // Raw format writes no indentation or line breaks. The name differs from that of the
        // converter's items document, so neither side overwrites the other's.
        items.save_file((dir / "Iraw.RET").c_str(), "",
                        pugi::format_raw | pugi::format_no_declaration);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sqlite3Pugixml)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
