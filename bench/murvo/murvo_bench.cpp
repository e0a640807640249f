// The item budget of the post-shipment engine (ValidaPost.PresupuestarItem) over every
// item of a declaration of 999 items, next to the same rows read and written through the
// sqlite3 library itself: per item the declaration's 22 tables and the item's 11, the
// parameter rows the budget looks up, and the item and cover rows written back in one
// transaction. Every amount is in the liquidation currency, so no rate is asked of a
// server. Target: the engine within 3x of the raw side's time.
//
//   build/bin/murvo_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "crudo.h"
#include "murvo/murvo.h"
#include "rt/folders.h"
#include "testsupport/test_database.h"

namespace {

constexpr int kItems = 999;
constexpr const char* kIddt = "24001EC01000999X";

const char* const kTablas[] = {"DDT", "APL", "APT", "ARL", "BNF", "BNC", "BUL", "CPL", "DEP", "DVD",
                               "LCF", "LGP", "LIQ", "LIT", "LPP", "LQA", "SBT", "SRG", "TPR", "TRC",
                               "CIB", "DIB", "ART", "SVL", "DSC", "DCN", "AFI", "PTR", "STA"};

std::string Nart(int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", i);
    return buf;
}

std::vector<std::string> Filas() {
    std::vector<std::string> f = {
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('STADDT', 1, 'V', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('STADDT', 2, 'I', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('TABON', 1, 'S', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('TABON', 2, 'N', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('IMPEXP', 1, 'E', '')",
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('DEVLIQ', 1, 'DOL', '')",
        "INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAREGARA) VALUES ('EC01', '2000-01-01', "
        "'2099-12-31', 'R1')",
        std::string(
            "INSERT INTO DDT (IDDT, ISTA, CDDTBUR, CDDTIMPEXP, CDDTIVA, DDDTOFICIA, MDDTFOB, "
            "MDDTFLE, MDDTASS, CDDTDEVFOB, CDDTDEVFLE, CDDTDEVASS, CDDTSTUSGG) VALUES ('") +
            kIddt +
            "', 'EC01', '001', 'E', 'S', '2024-03-15', 99900, 999, 99.9, 'DOL', 'DOL', "
            "'DOL', 'I')",
        std::string("INSERT INTO TPR (IDDT, MTPRAJUINC, MTPRAJUDED) VALUES ('") + kIddt +
            "', 9.99, 0)",
        std::string("INSERT INTO CIB (IDDT, CCIBEXENTO) VALUES ('") + kIddt + "', 'EX')",
        std::string("INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) VALUES ('") + kIddt +
            "', '0000', 'N', 'ACU', '1')",
    };
    for (int i = 1; i <= kItems; ++i) {
        const std::string n = Nart(i), k = std::string("('") + kIddt + "', '" + n + "', ";
        f.push_back(
            "INSERT INTO ART (IDDT, NART, IESPNCE, QARTUNTDCL, MARTFOB, MARTFLE, MARTASS, "
            "MARTAJUINC, MARTAJUDED, MARTCOEFIC, MARTINSTMP, QARTKGRNET) VALUES " +
            k + "'8471301200W', 10, 100, 0, 0, 0, 0, 0, 0, 2)");
        f.push_back("INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) VALUES " + k +
                    "'S', 'SUF', 'AB')");
        f.push_back("INSERT INTO SRG (ISRG, NART, CSRG) VALUES " + k + "'BEN1')");
    }
    return f;
}

struct Setup {
    testsupport::TestDatabase tdb;
    crudo::Conexion raw;

    Setup() {
        const auto filas = Filas();
        tdb.Exec("BEGIN");
        for (const auto& f : filas) tdb.Exec(f);
        tdb.Exec("COMMIT");
        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &raw.db);
        char* fallo = nullptr;
        if (sqlite3_exec(raw.db,
                         crudo::Esquema(tdb, {std::begin(kTablas), std::end(kTablas)}).c_str(),
                         nullptr, nullptr, &fallo) != SQLITE_OK)
            throw std::runtime_error(fallo);
        raw.Ejecuta("BEGIN");
        for (const auto& f : filas) raw.Ejecuta(f);
        raw.Ejecuta("COMMIT");
    }
    ~Setup() { sqlite3_close(raw.db); }
};

Setup& S() {
    static Setup s;
    return s;
}

void BM_PresupuestarItem(benchmark::State& state) {
    S();
    murvo::RegisterClasses();
    auto vp = murvo::CreateValidaPost();
    vp->SetConnectionString(testsupport::TestDatabase::ConnectionText());
    vp->SetSrvHost("NODO1");
    for (auto _ : state) {
        for (int i = 1; i <= kItems; ++i) {
            double basdiv = 0, basimp = 0;
            vp->PresupuestarItem(kIddt, Nart(i), "15/03/2024", basdiv, basimp);
        }
    }
    if (vp->RArt()->Count() != 29) state.SkipWithError("the item variables are missing");
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_PresupuestarItem)->Unit(benchmark::kMillisecond)->UseRealTime();

// Steps every row of the statement's result and reads each column, as a record set does.
void Lee(sqlite3_stmt* st) {
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
    sqlite3_reset(st);
}

void BM_Sqlite3(benchmark::State& state) {
    crudo::Conexion& raw = S().raw;
    const char* const cubierta[] = {
        "SELECT * FROM DDT WHERE iddt = ?", "SELECT * FROM APL WHERE iliq = ?",
        "SELECT * FROM APT WHERE iliq = ?", "SELECT * FROM ARL WHERE irvi = ?",
        "SELECT * FROM BNC WHERE ibnc = ?", "SELECT * FROM BUL WHERE iddt = ?",
        "SELECT * FROM DEP WHERE iliq = ?", "SELECT * FROM LCF WHERE iddt = ?",
        "SELECT * FROM LGP WHERE iddt = ?", "SELECT * FROM LIQ WHERE iliq = ?",
        "SELECT * FROM LIT WHERE iliq = ?", "SELECT * FROM LPP WHERE iddt = ?",
        "SELECT * FROM TPR WHERE iddt = ?", "SELECT * FROM TRC WHERE iddt = ?",
        "SELECT * FROM CIB WHERE iddt = ?", "SELECT * FROM DIB WHERE iddt = ?"};
    const char* const conItem[] = {"SELECT * FROM BNF WHERE ibnf = ? AND NART = ?",
                                   "SELECT * FROM CPL WHERE icpl = ? AND NART = ?",
                                   "SELECT * FROM DVD WHERE idvd = ? AND NART = ?",
                                   "SELECT * FROM LQA WHERE iliq = ? AND NART = ?",
                                   "SELECT * FROM SBT WHERE iddt = ? AND NART = ?",
                                   "SELECT * FROM SRG WHERE isrg = ? AND NART = ?",
                                   "SELECT * FROM ART WHERE iddt = ? AND NART = ?",
                                   "SELECT * FROM SVL WHERE iddt = ? AND NART = ?",
                                   "SELECT * FROM DSC WHERE iddt = ? AND NART = ?",
                                   "SELECT * FROM AFI WHERE iddt = ? AND NART = ?",
                                   "SELECT * FROM DCN WHERE idcn = ? AND NDCNART = ?"};
    const char* const parametros[] = {
        "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'STADDT' AND aptr = 2",
        "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'STADDT' AND aptr = 1",
        "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'TABON' AND aptr = 1",
        "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'TABON' AND aptr = 2",
        "SELECT aptr, lptrnat FROM PTR WHERE cptrnat = 'E' AND ctpt = 'IMPEXP'",
        "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'DEVLIQ' AND aptr = 1",
        "SELECT * FROM STA WHERE ISTA = 'EC01' AND DSTAEFF <= '2024-03-15' AND DSTAFIN > "
        "'2024-03-15'"};
    std::vector<sqlite3_stmt*> cub, item, par;
    for (const char* q : cubierta) cub.push_back(raw.Prepara(q));
    for (const char* q : conItem) item.push_back(raw.Prepara(q));
    for (const char* q : parametros) par.push_back(raw.Prepara(q));
    sqlite3_stmt* art = raw.Prepara(
        "UPDATE ART SET MARTCOEFIC = ?, MARTUNITAR = ?, MARTFLE = ?, MARTASS = ?, MARTAJUINC = ?, "
        "MARTFOBDOL = ?, MARTBASIMP = ?, MARTBASDIV = ?, QARTUNTDSP = ? WHERE IDDT = ? AND NART = "
        "?");
    sqlite3_stmt* ddt =
        raw.Prepara("UPDATE DDT SET CDDTSTUDEV = 'V', CDDTSTUSGG = 'I' WHERE IDDT = ?");
    const std::string iddt = kIddt, cero = "0000";
    for (auto _ : state) {
        for (int i = 1; i <= kItems; ++i) {
            const std::string n = Nart(i);
            for (sqlite3_stmt* st : cub) {
                crudo::Conexion::Texto(st, 1, iddt);
                Lee(st);
            }
            for (size_t k = 0; k < 6; ++k) {  // the declaration level of the first six
                crudo::Conexion::Texto(item[k], 1, iddt);
                crudo::Conexion::Texto(item[k], 2, cero);
                Lee(item[k]);
            }
            for (sqlite3_stmt* st : item) {
                crudo::Conexion::Texto(st, 1, iddt);
                crudo::Conexion::Texto(st, 2, n);
                Lee(st);
            }
            for (sqlite3_stmt* st : par) Lee(st);
            raw.Ejecuta("BEGIN");
            const std::string valores[] = {"1",   "10.00005", "0.999",  "0.0999", "0.00999",
                                           "100", "100.01",   "100.01", "10"};
            for (int v = 0; v < 9; ++v) crudo::Conexion::Texto(art, v + 1, valores[v]);
            crudo::Conexion::Texto(art, 10, iddt);
            crudo::Conexion::Texto(art, 11, n);
            crudo::Conexion::Corre(art);
            crudo::Conexion::Texto(ddt, 1, iddt);
            crudo::Conexion::Corre(ddt);
            raw.Ejecuta("COMMIT");
        }
    }
    for (auto* st : cub) sqlite3_finalize(st);
    for (auto* st : item) sqlite3_finalize(st);
    for (auto* st : par) sqlite3_finalize(st);
    sqlite3_finalize(art);
    sqlite3_finalize(ddt);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sqlite3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
