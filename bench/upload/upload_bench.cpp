// Every upload message of a declaration of 999 items: the cover, the gross income, the
// packages, the general budget, each item's tables and cancellations, each item's
// PAC/origin data and one item deletion, through TekalOfic's senders and the program's
// database object, to the test customs server on loopback (Tekal_Subida); next to the same
// rows read through the sqlite3 library with statements prepared once, joined into the
// same service buffers and sent to the same server (Raw_Subida). The first run of each
// compares the request bytes of both. Target: Tekal within 3x of the raw run.
// Beside them the same upload of a declaration of 100 items on the embedded file
// (Archivo_Subida100) and on a database server of this process (Servidor_Subida100), whose
// request bytes are compared too. The 999-item upload also runs on a database server of this
// process (Servidor_Subida), directly and through a relay that adds an office network's
// latency, 0.5 ms a round trip (Relevo_Subida); each upload on either engine reports its
// round trips per item.
//
//   build/bin/upload_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ado/wait.h"
#include "breve.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/SrvBufWendar.h"
#include "core/later/Farlo.h"
#include "db/database.h"
#include "reg/registry.h"
#include "relay.h"
#include "rt/action.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/folders.h"
#include "server/TekalSrv.h"
#include "testsupport/customs_server.h"
#include "testsupport/pg_server.h"
#include "testsupport/test_database.h"
#include "upload/TekalOfic.h"
#include "wendar32/srvbuf.h"

namespace {

// Ambos and EnServidor must both be built with this count: Archivo999 returns the embedded side's
// bytes, and CorreMotor compares them with the server side's, message by message.
const int kItems = tekalbench::Tamano(999, 12);  // when run briefly (bench/common/breve.h)
const int kItems100 = tekalbench::Tamano(100, 5);
constexpr const char* kId = "24001IC04000123K";
constexpr const char* kApu = "23001EC01000001A";
constexpr const char* kRed = "RED-7";
// The raw side writes this text as it stands into field 1 of each header. The Tekal side gets
// "TK1" from the TekalId hook, so the two must name the same installation, here padded with five
// spaces to eight characters, or the first comparison fails.
constexpr const char* kInst = "     TK1";

// One stored value: 'T' text, 'N' number, 'D' date "yyyy-mm-dd", 'I' whole number.
struct Valor {
    // Decides how each side binds the value: Tekal turns 'N' into a Decimal and 'D' into a Date,
    // while Raw binds both as text. 'I' goes in as an integer on both.
    char tipo;
    std::string texto;
};
// One row to insert. The order of campos gives the column list, the markers and the arguments
// alike, so the three stay in step.
struct Fila {
    std::string tabla;
    std::vector<std::pair<std::string, Valor>> campos;
};
Valor T(std::string s) {
    return {'T', std::move(s)};
}
Valor N(std::string s) {
    return {'N', std::move(s)};
}
Valor D(std::string s) {
    return {'D', std::move(s)};
}
Valor I(int i) {
    return {'I', std::to_string(i)};
}

// Item key of four digits with leading zeros: 7 gives "0007" and 999 gives "0999". "0000" is the
// key of the rows that belong to the declaration as a whole.
std::string Nart(int i) {
    char b[8];
    std::snprintf(b, sizeof b, "%04d", i);
    return b;
}

// The declaration and its items.
std::vector<Fila> Declaracion(int items) {
    // Both sides load their tables from this list, so a change here reaches both. It holds 18 rows
    // of the declaration, 7 rows under item "0000" and 25 for each real item: 18 + 7 + 25 x 999 =
    // 25,000 rows for 999 items.
    std::vector<Fila> f;
    const std::string id = kId;
    f.push_back({"DDT",
                 {{"IDDTEXT", T(id)},
                  {"IDDT", T(id)},
                  {"ISTA", T("IC04")},
                  {"NDDTSEQ", T("000123")},
                  {"QDDTPDSBRT", N("12.5")},
                  {"MDDTFOB", N("1234.5")},
                  {"DDDTDJV", D("2024-03-15")}}});
    f.push_back({"TRC", {{"IDDT", T(id)}, {"CTRCTIPDOC", T("80")}, {"LTRCNOMBRE", T("SA")}}});
    for (const char* doc : {"FAC", "CO"})
        f.push_back({"DVD", {{"IDVD", T(id)}, {"NART", T("0000")}, {"CDVDDOC", T(doc)}}});
    f.push_back(
        {"CPL", {{"ICPL", T(id)}, {"NART", T("0000")}, {"CCPL", T("Z")}, {"MCPL", T("1")}}});
    f.push_back({"LIQ",
                 {{"ILIQ", T(id)},
                  {"NLIQSEQ", I(123)},
                  {"MLIQ", N("100.5")},
                  {"DLIQEMI", D("2024-03-15")}}});
    f.push_back({"LIT", {{"ILIQ", T(id)}, {"CLITTAX", T("010")}, {"MLIT", N("50")}}});
    f.push_back({"LPP", {{"IDDT", T(id)}, {"CLPPBOL", T("B-1")}, {"MLPPIMPPAG", N("100.5")}}});
    f.push_back({"LGP", {{"IDDT", T(id)}, {"CLGPGAR", T("G-1")}, {"MLGPIMPGAR", N("10")}}});
    f.push_back({"LCF", {{"IDDT", T(id)}, {"ILCF", T("L1")}, {"MLCFIMPPAG", N("5")}}});
    f.push_back({"BNC", {{"IBNC", T(id)}, {"CBNCTAX", T("010")}, {"MBNCCOEFIC", N("0.5")}}});
    f.push_back({"CDB", {{"ICDB", T(id)}, {"CCDBRESOL", T("R-1")}, {"MCDB", N("100")}}});
    f.push_back({"CIB", {{"IDDT", T(id)}, {"CCIBEXENTO", T("N")}}});
    for (const char* j : {"901", "902"})
        f.push_back({"DIB", {{"IDDT", T(id)}, {"CDIBJURIS", T(j)}, {"QDIBCOEFIC", N("0.5")}}});
    for (int b = 1; b <= 3; ++b)
        f.push_back({"BUL",
                     {{"IDDT", T(id)},
                      {"NBULLIG", T(std::to_string(b))},
                      {"QBULDSO", I(b)},
                      {"QBULUMMBRT", N("12.5")}}});
    // Starts at 0 because the general budget message reads BNF, LQA, DBK, MRK, RGD and LMSG under
    // item "0000". The tables after the test for 0 get rows for real items only.
    for (int i = 0; i <= items; ++i) {
        const std::string n = Nart(i);
        // 250 and 1.5 lie on either side of the limit of 100 that the kCoefBnf format tests in
        // Raw::Valor. The "NULO" and the 100 of the LQA row below are likewise values that
        // kSinNulo and kCoef100 treat specially.
        f.push_back({"BNF",
                     {{"IBNF", T(id)},
                      {"NART", T(n)},
                      {"CBNFTAX", T("010")},
                      {"MBNF", N("1")},
                      {"MBNFCOEFIC", N(i == 0 ? "250" : "1.5")}}});
        f.push_back({"LQA",
                     {{"ILIQ", T(id)},
                      {"NART", T(n)},
                      {"CLQATAX", T("010")},
                      {"CLQAMOTGAR", T("NULO")},
                      {"QLQACOEFIC", N("100")},
                      {"MLQA", N("10")}}});
        // Goes with the TDB row of the same item: both name kApu and the same imputed item, but
        // here it is the number 4 where TDB holds the text "0004".
        f.push_back({"DBK",
                     {{"IDBK", T(id)},
                      {"NDBKARTE", T(n)},
                      {"IDBKAPU", T(kApu)},
                      {"NDBKARTI", I(i)},  // whole numbers, as the drawback store writes them
                      {"NDBKSBTI", I(0)},
                      {"MDBKTAX", N("2")}}});
        f.push_back({"MRK",
                     {{"IDDT", T(id)},
                      {"NART", T(n)},
                      {"KRGLID", T("K")},
                      {"MARCA", T("M")},
                      {"VALOR", N("1")}}});
        for (const char* r : {"R1", "R2"})
            f.push_back({"RGD",
                         {{"IDDT", T(id)},
                          {"NART", T(n)},
                          {"KRGLID", T(r)},
                          {"AZAR", T("5")},
                          {"corrida", I(1)}}});
        f.push_back(
            {"LMSG",
             {{"IDDT", T(id)}, {"NART", T(n)}, {"CLMSGTPL", T("M")}, {"CLMSGRID", T("1")}}});
        if (i == 0) continue;
        f.push_back({"ART",
                     {{"IDDT", T(id)},
                      {"NART", T(n)},
                      {"NARTEXT", T(n)},
                      {"CARTTYP", T("N")},
                      {"IESPNCE", T("0101.10.00.000A")},
                      {"QARTKGRNET", N("12.25")},
                      {"MARTFOB", N("1000")},
                      {"MARTUNITAR", N("100")},
                      {"QARTVALST", N("1.5")}}});
        // Sub-item "0001" goes in before "0000", so the order of insertion is not the order of the
        // keys. The DSN rows below do the same with blocks 2 and 1.
        for (const char* s : {"0001", "0000"})
            f.push_back(
                {"SBT", {{"IDDT", T(id)}, {"NART", T(n)}, {"ISBT", T(s)}, {"MSBTFOB", N("500")}}});
        f.push_back({"SRG", {{"ISRG", T(id)}, {"NART", T(n)}, {"CSRG", T("A1")}}});
        f.push_back({"CPL", {{"ICPL", T(id)}, {"NART", T(n)}, {"CCPL", T("Z2")}}});
        f.push_back({"DVD", {{"IDVD", T(id)}, {"NART", T(n)}, {"CDVDDOC", T("LIC")}}});
        f.push_back({"DCN",
                     {{"IDCN", T(id)},
                      {"NDCNART", T(n)},
                      {"IDCNAPU", T(kApu)},
                      {"NDCNARTAPU", T(n)},
                      {"NDCNSBTAPU", T("0000")},
                      {"QDCNAPU", N("5")},
                      {"CDCNEXPAPU", T("EXP")},
                      {"NDCNORDEN", N("7")},
                      {"CDCNRESOL", T("C")}}});
        f.push_back({"TDB",
                     {{"ITDB", T("T")},
                      {"ITDBIDDTE", T(id)},
                      {"NTDBARTE", T(n)},
                      {"ITDBEXTI", T(kApu)},
                      {"NTDBARTI", T(n)},
                      {"NTDBSBTI", T("0000")},
                      {"QTDB", N("5")}}});
        f.push_back({"MAPL", {{"IDDT", T(id)}, {"NART", T(n)}, {"CMOD", I(1)}}});
        f.push_back(
            {"ICT", {{"IDDT", T(id)}, {"NART", T(n)}, {"ISBT", T("0000")}, {"CCTG", T("C1")}}});
        f.push_back({"AFI", {{"IDDT", T(id)}, {"NART", T(n)}, {"QAFICANC", N("2")}}});
        f.push_back(
            {"CID", {{"IDDT", T(id)}, {"NART", T(n)}, {"IETI", T("E")}, {"NIIMORDEN", I(2)}}});
        for (int b : {2, 1})
            f.push_back({"DSN",
                         {{"IDDT", T(id)},
                          {"NART", T(n)},
                          {"ISBT", T("0000")},
                          {"NDSNBLQ", I(b)},
                          {"CDSNDSC", T("D")}}});
        f.push_back(
            {"RTL", {{"IDDT", T(id)}, {"NART", T(n)}, {"ISBT", T("0000")}, {"CRTLROT", T("R")}}});
        f.push_back({"MMC",
                     {{"IDDT", T(id)},
                      {"NART", T(n)},
                      {"MARCA", T("M")},
                      {"VALOR", N("1")},
                      {"DESARROLLO", I(1)}}});
        f.push_back(
            {"CCM", {{"IDDT", T(id)}, {"NART", T(n)}, {"CCCM", T("C")}, {"DESARROLLO", I(1)}}});
        f.push_back({"DCM",
                     {{"IDDT", T(id)},
                      {"NART", T(n)},
                      {"CIDCM", T("23001PAC0000001XYZ")},
                      {"QDCMUNTEST", N("3")},
                      {"DESARROLLO", I(2)}}});
    }
    return f;
}

// The upload services on loopback: "OK", and the requests kept while asked to.
struct Servidor {
    testsupport::CustomsServer server;
    // Guards guarda and datos, which the service handlers and Captura both touch.
    std::mutex mutex;
    bool guarda = false;
    std::vector<std::string> datos;

    Servidor() {
        server.RequireCheckCode(false);
        // These are the five services that Raw::Sube calls. The handlers keep a pointer to this
        // object, so it must stay where it was built; ElServidor holds it as a static.
        for (const char* s : {"so_ddt_c", "so_art_c", "so_bul_c", "so_prg_c", "so_delart"})
            server.Handle(s, [this](testsupport::ServiceCall& c) {
                c.answer.SetField(0, 0, "OK");
                std::lock_guard lock(mutex);
                if (guarda) datos.push_back(c.data);
            });
    }
    // Runs f and returns the request data received meanwhile, in order of arrival. The lock is
    // released while f runs because the handlers take the same mutex: holding it would block the
    // first request, and f would never return.
    std::vector<std::string> Captura(const std::function<void()>& f) {
        {
            std::lock_guard lock(mutex);
            guarda = true;
            datos.clear();
        }
        f();
        std::lock_guard lock(mutex);
        guarda = false;
        return datos;
    }
};

Servidor& ElServidor() {
    // Built on first use. The constructor of Tekal calls this, so the server is complete before
    // any static that holds a Tekal is, and is destroyed after it.
    static Servidor s;
    return s;
}

// The program's side: its database object on the embedded file of a fresh Tekal folder,
// or on the database server the connection text names.
struct Tekal {
    int items;
    std::unique_ptr<testsupport::TestDatabase> tdb;
    // Shared with Globales while this side is active. It is declared after tdb, so this object
    // lets go of the database before the test folder goes away.
    std::shared_ptr<CDataBase> db = std::make_shared<CDataBase>();

    // `filas` false: the rows are there already (another side wrote them to the same database).
    explicit Tekal(int n, const std::string& servidor = "", bool filas = true) : items(n) {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", ElServidor().server.PortText().c_str(), 1);
        // An empty connection text means the embedded file in a test folder of its own. With a
        // server tdb stays null, and the text goes to OpenDB further down.
        if (servidor.empty())
            tdb = std::make_unique<testsupport::TestDatabase>();
        else
            db::Install();
        reg::ResetForTests();
        db->SetOperDate("15/03/2024");
        db->OpenDB(servidor);
        Activa();
        // With filas false the constructor ends here: no rows, no SRV entry and no ANALYZE. The
        // database must already have been filled by another Tekal, as servidor does for relevo in
        // EnServidor.
        if (!filas) return;
        CDataBase::Transaccion tx(*db);
        // Gives the host NODO1, which Activa sets as the current node, the loopback address and
        // the workspace TEKALWS. Raw sets the same host and workspace on its buffer by hand.
        db->ExecuteSQL(
            "INSERT INTO SRV (MAINHOST, SERVICE, SRVHOST, INSTANCE) VALUES ('NODO1', "
            "'default', '127.0.0.1', 'TEKALWS')");
        for (const Fila& f : Declaracion(items)) {
            // The three grow together, one step per field. A row with ILIQ, CLITTAX and MLIT ends
            // with "ILIQ, CLITTAX, MLIT", "?, ?, ?" and three arguments in that order.
            std::string cols, marcas;
            std::vector<rt::Variant> args;
            for (const auto& [c, v] : f.campos) {
                cols += (cols.empty() ? "" : ", ") + c;
                marcas += marcas.empty() ? "?" : ", ?";
                // Typed arguments rather than text. A date is cut by position, so it must be
                // written yyyy-mm-dd: "2024-03-15" gives 2024 from position 0, 3 from position 5
                // and 15 from position 8.
                if (v.tipo == 'N')
                    args.emplace_back(rt::Decimal::Parse(v.texto));
                else if (v.tipo == 'I')
                    args.emplace_back(int32_t(std::stoi(v.texto)));
                else if (v.tipo == 'D')
                    args.emplace_back(rt::Date(std::stoi(v.texto.substr(0, 4)),
                                               std::stoi(v.texto.substr(5, 2)),
                                               std::stoi(v.texto.substr(8, 2))));
                else
                    args.emplace_back(v.texto);
            }
            db->ExecuteSQL("INSERT INTO " + f.tabla + " (" + cols + ") VALUES (" + marcas + ")",
                           args);
        }
        tx.Confirma();
        // The planner's statistics, as an office's server gathers them soon after rows are
        // loaded: without them it may read a block of items' rows by scanning the table.
        if (!servidor.empty()) db->ExecuteSQL("ANALYZE");
    }
    // Clears hooks and globals of the whole process, whichever side is active at that moment. A
    // Tekal that outlives another one needs Activa again before its next upload.
    ~Tekal() {
        later::Farlo::TekalId.Install(nullptr);
        later::NewSrvBuf.Install(nullptr);
        TekalSrv::Reinicia();
        Globales::SetDataBase(nullptr);
        Globales::Reinicia();
    }

    // The program's one database object is this side's.
    void Activa() {
        // The senders called in Sube are given no database; they work on the one set here. As
        // building any Tekal also activates it, a side must be activated again before its upload
        // whenever another may have been built or used since.
        Globales::SetDataBase(db);
        core::InstallWendarSrvBuf();
        later::Farlo::TekalId.Install([] { return std::string("TK1"); });
        Globales::gNodoActual = "NODO1";
        Globales::gIddt = kId;
    }

    // Every message, as one click sends them; false at the first one refused.
    bool Sube() {
        // Lives until the return, so all the messages of the upload fall within one user action.
        rt::UserAction accion;
        std::string err;
        // Diferencia pairs messages by position, so segments 0, 2, 3 and 4 have to come in the
        // order in which Raw::Sube builds its first four messages. After that come all the items,
        // then all the PAC messages, then the deletion.
        bool ok = TekalOfic::EnviarSegmento(kId, "0000", 0, kRed, err, false, true);
        ok = ok && TekalOfic::EnviarSegmento(kId, "0000", 2, kRed, err, false, false);
        ok = ok && TekalOfic::EnviarSegmento(kId, "0000", 3, kRed, err, false, true);
        ok = ok && TekalOfic::EnviarSegmento(kId, "0000", 4, kRed, err, false, true);
        // The test of ok in the loop condition stops the upload at the first refusal; the later
        // steps are then skipped as well.
        for (int i = 1; ok && i <= items; ++i)
            ok = TekalOfic::EnviarSegmento(kId, Nart(i), 1, kRed, err, false, true);
        for (int i = 1; ok && i <= items; ++i)
            ok = TekalOfic::EnviarPACItem(kId, Nart(i), kRed, err, false);
        return ok && TekalOfic::EnviarSegmento(kId, Nart(items), 6, kRed, err, false, true);
    }
};

// The same messages from a raw database of the same rows.
struct Raw {
    // A table's query, prepared once and run again for each block. bloque points at the
    // description that TekalOfic::Descripcion returns by reference, which must therefore stay in
    // place as long as this struct is used. Copies share the same st, which ~Raw finalizes once
    // through the map.
    struct Sentencia {
        const TekalOfic::Bloque* bloque;
        sqlite3_stmt* st = nullptr;
        std::vector<int> indices;  // the column of each field, -1 for a field not read
    };

    testsupport::TempRoot root;
    sqlite3* db = nullptr;
    std::map<std::string, Sentencia> sentencias;
    // Queries that tell whether the declaration has any MMC, CCM or DCM row, in that order. Sube
    // goes through the same list of names by the same index.
    sqlite3_stmt* existe[3] = {};
    std::shared_ptr<wendar32::ISrvBuf> buf = wendar32::CreateSrvBuf();
    // The next line of buf to be written. Bloque and Fin move it forward, and Nuevo puts it back
    // to 0.
    int linea = 0;

    // Each table that Sube sends must be listed here, because this list drives the creation of the
    // tables as well as the preparation of the queries. Each name must also be known to
    // TekalOfic::Descripcion.
    static constexpr const char* kTablas[] = {
        "DDT", "ART", "SBT", "SRG", "MAPL", "ICT",  "AFI", "CID", "DSN", "RTL", "DCN", "LIQ", "LIT",
        "LQA", "APL", "APT", "DEP", "LPP",  "LGP",  "LCF", "BNC", "BNF", "CDB", "DBK", "TDB", "TRC",
        "BUL", "CPL", "DVD", "MRK", "RGD",  "LMSG", "CIB", "DIB", "MMC", "CCM", "DCM"};

    Raw() {
        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &db);
        for (const char* t : kTablas) {
            // The columns come from the block's own description. A column that Declaracion fills,
            // or that an index or a query names, therefore exists here only if the description has
            // it.
            const TekalOfic::Bloque& b = TekalOfic::Descripcion(t);
            std::string cols;
            for (size_t i = 0; i < b.nColumnas; ++i) {
                const char* c = b.columnas[i].nombre;
                // Fields without a column name store nothing, and these three names are not made
                // into stored columns either. They can still be read: the indices below are looked
                // up among the columns of the query's result, not of the table.
                if (!c || std::string(c) == "EXPTE" || std::string(c) == "NROORD" ||
                    std::string(c) == "CERTIF")
                    continue;
                // Declared without a type, so SQLite keeps a value as it was bound: a number
                // written as the text "12.5" stays that text until Valor converts it.
                cols += (cols.empty() ? "" : ", ") + std::string(c);
                // The drawback's imputed item and sub-item are whole numbers, as in the
                // program's table, so the join with the cancellations compares numbers.
                if (sqlite3_stricmp(c, "NDBKARTI") == 0 || sqlite3_stricmp(c, "NDBKSBTI") == 0)
                    cols += " INTEGER";
            }
            Ejecuta("CREATE TABLE " + std::string(t) + " (" + cols + ")");
        }
        // One index for each table of kTablas, on the keys of the declaration and, where there is
        // one, the item. Without them the block of a single item could mean reading through the
        // rows of all the others.
        for (const char* ix : {"DDT (IDDT)",
                               "ART (IDDT, NART)",
                               "SBT (IDDT, NART)",
                               "SRG (ISRG, NART)",
                               "MAPL (IDDT, NART)",
                               "ICT (IDDT, NART)",
                               "AFI (IDDT, NART)",
                               "CID (IDDT, NART)",
                               "DSN (IDDT, NART)",
                               "RTL (IDDT, NART)",
                               "DCN (IDCN, NDCNART)",
                               "LIQ (ILIQ)",
                               "LIT (ILIQ)",
                               "LQA (ILIQ, NART)",
                               "APL (ILIQ)",
                               "APT (ILIQ)",
                               "DEP (ILIQ)",
                               "LPP (IDDT)",
                               "LGP (IDDT)",
                               "LCF (IDDT)",
                               "BNC (IBNC)",
                               "BNF (IBNF, NART)",
                               "CDB (ICDB)",
                               "DBK (IDBK, NDBKARTE)",
                               "TDB (ITDBIDDTE, NTDBARTE)",
                               "TRC (IDDT)",
                               "BUL (IDDT)",
                               "CPL (ICPL, NART)",
                               "DVD (IDVD, NART)",
                               "MRK (IDDT, NART)",
                               "RGD (IDDT, NART)",
                               "LMSG (IDDT, NART)",
                               "CIB (IDDT)",
                               "DIB (IDDT)",
                               "MMC (IDDT, NART)",
                               "CCM (IDDT, NART)",
                               "DCM (IDDT, NART)"}) {
            const std::string s(ix);
            // The name is cut at the first space: "ART (IDDT, NART)" gives IX_ART. One index per
            // table keeps the names distinct.
            Ejecuta("CREATE INDEX IX_" + s.substr(0, s.find(' ')) + " ON " + s);
        }
        // One transaction for the whole load. Outside it SQLite would commit each of the 25,000
        // inserts on its own, which is far slower.
        Ejecuta("BEGIN");
        for (const Fila& f : Declaracion(kItems)) {
            std::string cols, marcas;
            for (const auto& [c, v] : f.campos) {
                cols += (cols.empty() ? "" : ", ") + c;
                marcas += marcas.empty() ? "?" : ", ?";
            }
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(
                db, ("INSERT INTO " + f.tabla + " (" + cols + ") VALUES (" + marcas + ")").c_str(),
                -1, &st, nullptr);
            int n = 1;
            for (const auto& [c, v] : f.campos) {
                // A date is stored with a time, "2024-03-15 00:00:00"; Valor reads its first ten
                // characters only. SQLITE_TRANSIENT makes SQLite copy the text, which is needed
                // because the joined string is gone once the call ends.
                if (v.tipo == 'I')
                    sqlite3_bind_int(st, n++, std::stoi(v.texto));
                else if (v.tipo == 'D')
                    sqlite3_bind_text(st, n++, (v.texto + " 00:00:00").c_str(), -1,
                                      SQLITE_TRANSIENT);
                else
                    sqlite3_bind_text(st, n++, v.texto.c_str(), -1, SQLITE_TRANSIENT);
            }
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
        Ejecuta("COMMIT");
        for (const char* t : kTablas) {
            Sentencia s{&TekalOfic::Descripcion(t)};
            sqlite3_prepare_v2(db, s.bloque->sql, -1, &s.st, nullptr);
            for (size_t i = 0; i < s.bloque->nColumnas; ++i) {
                // Looks up each field's result column once, ignoring case, so that reading a row
                // needs no names. A field without a name, or one the query does not return, keeps
                // -1 and is read as empty.
                int indice = -1;
                if (const char* c = s.bloque->columnas[i].nombre)
                    for (int k = 0; k < sqlite3_column_count(s.st); ++k)
                        if (sqlite3_stricmp(sqlite3_column_name(s.st, k), c) == 0) indice = k;
                s.indices.push_back(indice);
            }
            sentencias[t] = s;
        }
        const char* tablas[] = {"MMC", "CCM", "DCM"};
        for (int i = 0; i < 3; ++i)
            sqlite3_prepare_v2(
                db, ("SELECT 1 FROM " + std::string(tablas[i]) + " WHERE IDDT = ? LIMIT 1").c_str(),
                -1, &existe[i], nullptr);
        buf->SetHost("127.0.0.1");
        buf->SetWorkSpace("TEKALWS");
    }
    ~Raw() {
        // The statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& [t, s] : sentencias) sqlite3_finalize(s.st);
        for (auto* st : existe) sqlite3_finalize(st);
        sqlite3_close(db);
    }
    void Ejecuta(const std::string& sql) {
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }

    // Fixed number of decimals, rounded by printf: "12.5" with n = 3 gives "12.500".
    static std::string Decimales(const char* t, int n) {
        char b[64];
        std::snprintf(b, sizeof b, "%.*f", n, std::strtod(t, nullptr));
        return b;
    }
    // Turns one column into the text of its field. The order of the tests matters: formats that
    // ignore the stored value come first, then empty values, then conversions that can count on
    // some text. campo1 is the row's field 1 as already converted. The text SQLite returns is
    // valid only until the next step or reset, so a copy is returned.
    static std::string Valor(sqlite3_stmt* st, int k, const TekalOfic::Columna& c,
                             const std::string& campo1) {
        using namespace TekalOfic;
        if (c.formato == kInstalacion) return kInst;
        if (c.formato == kVacio) return {};
        // Stands before the test for empty values, so that for item "0000" the field is "0" even
        // when nothing is stored.
        if (c.formato == kDbkCero && campo1 == "0000") return "0";
        const unsigned char* u = k < 0 ? nullptr : sqlite3_column_text(st, k);
        const char* t = reinterpret_cast<const char*>(u);
        const bool vacio = !t || !*t;
        // A range test on the enumerators: it holds only while the numeric formats stay together
        // between kEntero and kDec6.
        const bool numerico = c.formato >= kEntero && c.formato <= kDec6;
        // Null, an empty text and a missing column all count as empty: "0" for numbers and
        // coefficients, nothing for the other formats that get this far.
        if (vacio) return numerico || c.formato == kCoef100 || c.formato == kCoefBnf ? "0" : "";
        switch (c.formato) {
            case kFecha: {
                const std::string s(t);
                // Day, month and year without separators: "2024-03-15 00:00:00" gives "15032024".
                return s.substr(8, 2) + s.substr(5, 2) + s.substr(0, 4);
            }
            case kEntero:
                // Rounds to the nearest whole number instead of cutting; in the default rounding
                // mode a half goes to the even side, so 2.5 gives 2 and 3.5 gives 4.
                return std::to_string(std::llrint(std::strtod(t, nullptr)));
            case kDec2:
            case kDec3:
            case kDec4:
            case kDec6:
                // The number of decimals is the enumerator's own value less one, except for kDec6.
                // Renumbering the formats would change the precision sent.
                return Decimales(t, c.formato == kDec6 ? 6 : c.formato - 1);
            case kSinNulo:
                return std::string(t) == "NULO" ? "" : t;
            case kCoef100:
                // Exactly 100 is sent as zero with six decimals; any other value keeps its own, so
                // 50 gives "50.000000".
                return std::strtod(t, nullptr) == 100 ? "0.000000" : Decimales(t, 6);
            case kCoefBnf:
                // From 100 upwards the field is a bare "0", without decimals: 250 gives "0", while
                // 1.5 gives "1.500000".
                return std::strtod(t, nullptr) >= 100 ? "0" : Decimales(t, 6);
            case kDbkCero:
                return campo1 == "0000" ? "0" : t;
            case kCuatroCifras: {
                char b[32];
                std::snprintf(b, sizeof b, "%04ld", std::strtol(t, nullptr, 10));
                return b;
            }
            default: {
                std::string s(t);
                // A corte of 0 or less leaves the text whole; otherwise it is the largest number
                // of bytes kept. With a corte of 15, "23001PAC0000001XYZ" would become
                // "23001PAC0000001".
                return c.corte > 0 && long(s.size()) > c.corte ? s.substr(0, c.corte) : s;
            }
        }
    }
    void Pon(int l, int f, const std::string& t) {
        buf->SetField(static_cast<int16_t>(l), static_cast<int16_t>(f), t);
    }
    // Closes a block with a line that holds a lone backspace in field 0, then moves to the next
    // line. Diferencia shows that character as '#'.
    void Fin() { Pon(linea++, 0, "\b"); }
    // One block at the current line; the header always (the senders' flag is off).
    void Bloque(const char* tabla, const std::string& nart, bool unaFila = false) {
        // The name must be one of kTablas: for any other, operator[] would add an empty entry
        // whose bloque is null, and the next line would follow it.
        Sentencia& s = sentencias[tabla];
        const TekalOfic::Bloque& b = *s.bloque;
        Pon(linea, 0, kId);
        Pon(linea, 1, kInst);
        Pon(linea, 2, b.codigo);
        // The header carries the item only for blocks marked so; the others say "0000" even in an
        // item's message, though their query may still be bound to the item.
        Pon(linea, 3, b.itemEnCabecera ? nart : "0000");
        Pon(linea, 4, kRed);
        ++linea;
        // kId is a literal that outlives the statement, so SQLite may keep the pointer. nart
        // belongs to the caller and is copied, and it is bound only when the query has a second
        // parameter.
        sqlite3_bind_text(s.st, 1, kId, -1, SQLITE_STATIC);
        if (b.conItem) sqlite3_bind_text(s.st, 2, nart.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(s.st) == SQLITE_ROW) {
            std::string campo1;
            for (size_t i = 0; i < b.nColumnas; ++i) {
                std::string v = Valor(s.st, s.indices[i], b.columnas[i], campo1);
                // Set after field 1 is converted, so only the fields from 2 on can depend on it;
                // fields 0 and 1 see an empty text.
                if (i == 1) campo1 = v;
                Pon(linea, int(i), v);
            }
            ++linea;
            if (unaFila) break;
        }
        // Needed before the next use: SQLite refuses to bind values to a statement still in the
        // middle of its rows, which is how unaFila leaves it.
        sqlite3_reset(s.st);
    }
    void Nuevo() {
        buf->Clear();
        buf->SetFinBuffer(0);
        linea = 0;
    }
    bool Envia(const char* servicio) {
        buf->SetService(servicio);
        buf->Call();
        // After Call the same buffer holds the answer, so the request is gone and the next message
        // has to start with Nuevo. An empty answer counts as a refusal.
        return buf->MaxLine() > 0 && buf->GetField(0, 0) == "OK";
    }
    // The DDT or ART block at lines 0 to 2.
    void Fija(const char* tabla, const std::string& nart) {
        Bloque(tabla, nart, true);
        linea = 2;
        Fin();
    }
    void Bloques(std::initializer_list<const char*> tablas, const std::string& nart) {
        for (const char* t : tablas) {
            Bloque(t, nart);
            Fin();
        }
    }
    // Builds the messages by hand in the order of Tekal::Sube: four for the declaration, two per
    // item, one more per item and the deletion. For 999 items that is 4 + 1,998 + 999 + 1 = 3,002
    // requests. The order of the blocks within a message matters as well, since the bytes are
    // compared.
    bool Sube() {
        bool ok = true;
        Nuevo();
        Fija("DDT", "0000");
        Bloques({"TRC", "DVD", "CPL"}, "0000");
        ok = ok && Envia("so_ddt_c");
        Nuevo();
        // The only one of the four declaration messages that does not open with the DDT block.
        Bloques({"CIB", "DIB"}, "0000");
        ok = ok && Envia("so_ddt_c");
        Nuevo();
        Fija("DDT", "0000");
        Bloques({"DVD", "BUL"}, "0000");
        ok = ok && Envia("so_bul_c");
        Nuevo();
        Fija("DDT", "0000");
        Bloques({"LIQ", "LIT", "LPP", "LGP", "LCF", "BNF", "BNC", "LQA", "DVD", "CPL", "DBK", "CDB",
                 "MRK", "RGD", "LMSG"},
                "0000");
        ok = ok && Envia("so_prg_c");
        for (int i = 1; ok && i <= kItems; ++i) {
            const std::string n = Nart(i);
            Nuevo();
            Fija("ART", n);
            Bloques({"SRG", "CPL", "DVD", "LQA", "BNF", "DBK", "TDB", "SBT", "MRK", "RGD", "LMSG",
                     "MAPL", "ICT", "AFI", "CID", "DSN", "RTL"},
                    n);
            ok = Envia("so_art_c");
            Nuevo();
            // The cancellations travel in a message of their own, which is sent even when the item
            // has none; it then holds just the header and the closing line.
            Bloques({"DCN"}, n);
            ok = ok && Envia("so_art_c");
        }
        for (int i = 1; ok && i <= kItems; ++i) {
            const std::string n = Nart(i);
            Nuevo();
            const char* tablas[] = {"MMC", "CCM", "DCM"};
            for (int t = 0; t < 3; ++t) {
                sqlite3_bind_text(existe[t], 1, kId, -1, SQLITE_STATIC);
                // Asks about the whole declaration, not the item. When some item has rows of a
                // table, the block goes out for all the items, with no rows between header and
                // closing line for those that have none. The query runs again for each item.
                const bool hay = sqlite3_step(existe[t]) == SQLITE_ROW;
                sqlite3_reset(existe[t]);
                if (hay) Bloques({tablas[t]}, n);
            }
            ok = Envia("so_art_c");
        }
        Nuevo();
        // The deletion is a single line of four fields, without a closing line. It names the last
        // item, "0999" for 999 items.
        Pon(0, 0, kId);
        Pon(0, 1, kInst);
        Pon(0, 2, Nart(kItems));
        Pon(0, 3, kRed);
        return ok && Envia("so_delart");
    }
};

// Where two uploads' request bytes differ ("" when they agree).
std::string Diferencia(const std::vector<std::string>& a, const std::vector<std::string>& b,
                       const char* nombreA, const char* nombreB) {
    // A refusal that stops only one of the uploads shows up here as a smaller number of messages.
    if (a.size() != b.size())
        return std::to_string(b.size()) + " messages against " + std::to_string(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        // The first byte that differs. If one message is the beginning of the other, this ends at
        // the shorter one's length, which is still a valid start for substr.
        size_t k = 0;
        while (k < a[i].size() && k < b[i].size() && a[i][k] == b[i][k]) ++k;
        auto legible = [](std::string t) {
            for (char& c : t) c = c == '\xC9' ? '|' : c == '\xCA' ? '/' : c == '\b' ? '#' : c;
            return t;
        };
        // Shows up to 120 bytes from 60 before the difference: for byte 200 the excerpt starts at
        // 140, for byte 30 at 0.
        return "message " + std::to_string(i) + " differs at byte " + std::to_string(k) + ": " +
               nombreA + " \"" + legible(a[i].substr(k > 60 ? k - 60 : 0, 120)) + "\" " + nombreB +
               " \"" + legible(b[i].substr(k > 60 ? k - 60 : 0, 120)) + "\"";
    }
    return "";
}

// The request bytes of the first upload of each side, and where they differ ("" when they
// agree): compared before either is timed, and before anything else uploads (an upload
// writes rows that the next one sends).
struct Primeras {
    std::vector<std::string> crudos, tekal;
    std::string dif;
};
const Primeras& LasPrimeras(Tekal& t, Raw& r) {
    // Filled on the first call only; later calls return the same result whatever t and r they
    // pass.
    static std::optional<Primeras> p;
    if (!p) {
        Servidor& s = ElServidor();
        p.emplace();
        p->crudos = s.Captura([&] { r.Sube(); });
        t.Activa();
        p->tekal = s.Captura([&] { t.Sube(); });
        p->dif = Diferencia(p->crudos, p->tekal, "raw", "tekal");
    }
    return *p;
}

struct Ambos {
    // Declared before raw, and so built first: its constructor prepares the test folder and sets
    // the service port in the environment before Raw opens its file in the data folder.
    Tekal tekal{kItems};
    Raw raw;
};
Ambos& Datos() {
    static Ambos a;
    return a;
}

// The round trips since `antes` per item uploaded.
void Viajes(benchmark::State& state, uint64_t antes, int items) {
    // RoundTrips is a running total, hence the difference. With 3 iterations of 999 items, 5,994
    // round trips would give 5,994 / 2,997 = 2 per item. It must be called after the timing loop,
    // when the number of iterations is final.
    state.counters["round_trips_per_item"] = static_cast<double>(ado::RoundTrips() - antes) /
                                             static_cast<double>(state.iterations() * items);
}

// Times one side's whole upload once both sides were found to agree.
template <class Lado>
void Corre(benchmark::State& state, Lado Ambos::*lado) {
    // lado selects tekal or raw, so both are timed by the same code. Building the data and
    // comparing the first uploads happen before the loop and stay out of the measured time.
    Ambos& a = Datos();
    const Primeras& primeras = LasPrimeras(a.tekal, a.raw);
    // An error reported before the loop makes it run no iterations, so a side whose bytes differ
    // gets no timing.
    if (!primeras.dif.empty()) state.SkipWithError(primeras.dif.c_str());
    a.tekal.Activa();
    const uint64_t antes = ado::RoundTrips();
    for (auto _ : state)
        if (!(a.*lado).Sube()) state.SkipWithError("refused");
    Viajes(state, antes, kItems);
    state.SetItemsProcessed(state.iterations() * kItems);
}

// A declaration of 100 items on the embedded file and on a throwaway database server.
struct DosMotores {
    // The order of the members matters: the server and its database must exist before servidor
    // connects, and they are destroyed after it. servidor is built last and is left active, which
    // is why Archivo100 activates archivo first.
    testsupport::PgServer pg{testsupport::PgOptions{.tls = true}};  // as an office's
    testsupport::PgDatabase base = pg.NewDatabase(testsupport::PgServer::kDatabase);
    Tekal archivo{kItems100};
    Tekal servidor{kItems100,
                   "Driver={SQL SERVER};Server=" + pg.Host() + "," + std::to_string(pg.Port()) +
                       ";Database=" + testsupport::PgServer::kDatabase + "; UID=TEKAL;PWD=" +
                       pg.Password() + ";ServerCA=" + pg.CaCert().string() + ";"};
    // Unset until the comparison has run, then "" if the bytes agree. Both benchmarks on this
    // struct share it, so the comparison runs once, for whichever comes first.
    std::optional<std::string> dif;
};
DosMotores& Motores() {
    static DosMotores m;
    return m;
}

// Times one side of `m` (its `items` uploaded each time) once the request bytes of its
// server side's first upload were found to agree with those of the embedded file's first.
template <class M>
void CorreMotor(benchmark::State& state, M& m,
                const std::function<std::vector<std::string>()>& archivo, Tekal M::*lado,
                int items) {
    // M must have the members servidor and dif. The server side compared is servidor whatever lado
    // is, so Relevo_Subida relies on the check made through the direct connection.
    if (!m.dif) {
        Servidor& s = ElServidor();
        const auto enArchivo = archivo();
        m.servidor.Activa();
        const auto enServidor = s.Captura([&] { m.servidor.Sube(); });
        m.dif = Diferencia(enArchivo, enServidor, "file", "server");
    }
    if (!m.dif->empty()) state.SkipWithError(m.dif->c_str());
    (m.*lado).Activa();
    const uint64_t antes = ado::RoundTrips();
    for (auto _ : state)
        if (!(m.*lado).Sube()) state.SkipWithError("refused");
    Viajes(state, antes, items);
    state.SetItemsProcessed(state.iterations() * items);
}
// The first upload of the 100-item declaration on the embedded file.
std::vector<std::string> Archivo100() {
    // Gives the first upload only because CorreMotor calls it once, before timing either side;
    // called later, it would capture a later upload.
    Motores().archivo.Activa();
    return ElServidor().Captura([] { Motores().archivo.Sube(); });
}
void Archivo_Subida100(benchmark::State& state) {
    CorreMotor(state, Motores(), Archivo100, &DosMotores::archivo, kItems100);
}
void Servidor_Subida100(benchmark::State& state) {
    CorreMotor(state, Motores(), Archivo100, &DosMotores::servidor, kItems100);
}
// The declaration of 999 items on a throwaway database server, and the same database
// reached through the delaying relay (its rows written once, directly).
struct EnServidor {
    testsupport::PgServer pg{testsupport::PgOptions{.tls = true}};  // as an office's
    testsupport::PgDatabase base = pg.NewDatabase(testsupport::PgServer::kDatabase);
    // Stands between relevo and the server. It needs the host and port of pg, so it comes after pg
    // and before relevo.
    bench::Relay relay{pg.Host(), pg.Port()};
    Tekal servidor{kItems, Texto(pg.Port())};
    // Must follow servidor, whose constructor writes the rows that this one finds in the same
    // database.
    Tekal relevo{kItems, Texto(relay.Port()), false};
    std::optional<std::string> dif;

    std::string Texto(int puerto) const {
        // The two connections differ only in the port: that of the server itself or that of the
        // relay in front of it.
        return "Driver={SQL SERVER};Server=" + pg.Host() + "," + std::to_string(puerto) +
               ";Database=" + testsupport::PgServer::kDatabase +
               "; UID=TEKAL;PWD=" + pg.Password() + ";ServerCA=" + pg.CaCert().string() + ";";
    }
};
EnServidor& Srv() {
    Datos();  // the embedded side first: its Tekal folder
    static EnServidor s;
    return s;
}

// The first upload of the 999-item declaration on the embedded file.
std::vector<std::string> Archivo999() {
    // Returns the bytes kept by LasPrimeras instead of uploading again, so they are those of the
    // first upload even when Tekal_Subida has already run many more.
    return LasPrimeras(Datos().tekal, Datos().raw).tekal;
}
void Servidor_Subida(benchmark::State& state) {
    CorreMotor(state, Srv(), Archivo999, &EnServidor::servidor, kItems);
}
void Relevo_Subida(benchmark::State& state) {
    CorreMotor(state, Srv(), Archivo999, &EnServidor::relevo, kItems);
}
void Tekal_Subida(benchmark::State& state) {
    Corre(state, &Ambos::tekal);
}
void Raw_Subida(benchmark::State& state) {
    Corre(state, &Ambos::raw);
}

}  // namespace

// The benchmarks run in this order, but a filter may leave out the first ones. That is why each
// gets its data and its comparison through functions that build them on first use, rather than
// counting on an earlier benchmark.
BENCHMARK(Raw_Subida)->Unit(benchmark::kMillisecond)->MinTime(tekalbench::Tiempo(3));
BENCHMARK(Tekal_Subida)->Unit(benchmark::kMillisecond)->MinTime(tekalbench::Tiempo(3));
BENCHMARK(Servidor_Subida)->Unit(benchmark::kMillisecond)->MinTime(tekalbench::Tiempo(3));
BENCHMARK(Relevo_Subida)->Unit(benchmark::kMillisecond)->MinTime(tekalbench::Tiempo(3));
BENCHMARK(Archivo_Subida100)->Unit(benchmark::kMillisecond)->MinTime(tekalbench::Tiempo(2));
BENCHMARK(Servidor_Subida100)->Unit(benchmark::kMillisecond)->MinTime(tekalbench::Tiempo(2));
BENCHMARK_MAIN();
