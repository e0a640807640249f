// The 999-item sample (testsupport/interface/ITEMS_999.TXT) read from the main window
// through all seven phases and inserted (Tekal_Lectura): the cover's persons, every
// item's position and its description asked of the test customs server on loopback.
// Raw_Lectura makes the same service calls through a bare service buffer and inserts the
// same rows through the sqlite3 library in one transaction. Target: within 2x of the raw
// side in the same run.
//
//   build/bin/interface_items_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "breve.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/SrvBufWendar.h"
#include "core/later/BCompartido.h"
#include "core/later/Farlo.h"
#include "core/later/ItemDb.h"
#include "crudo.h"
#include "declaration/BCompartido.h"
#include "forms/controls.h"
#include "interface/Install.h"
#include "interface/LeeArchivo.h"
#include "items/ItemDb.h"
#include "reg/registry.h"
#include "rt/date.h"
#include "rt/folders.h"
#include "testsupport/customs_posiciones.h"
#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"
#include "wendar32/srvbuf.h"

namespace {

constexpr int kItems = 999;
const char* const kPosiciones[] = {"8471.30.00.100", "0101.21.00.000", "7318.16.00.100"};

std::string Cuatro(int n) {
    const std::string s = "0000" + std::to_string(n);
    return s.substr(s.size() - 4);
}

// The main window as far as a reading uses it.
class ItemsBenchVentana : public forms::Form {
  public:
    ItemsBenchVentana() : Form("FMain") {}
    forms::PictureBox& picCancelar = Add<forms::PictureBox>("picCancelar", {0, 0, 5055, 1815});
    forms::Label& lblMensajes =
        AddTo<forms::Label>(picCancelar, "lblMensajes", {120, 120, 4815, 495});
    forms::ProgressBar& pgrLee =
        AddTo<forms::ProgressBar>(picCancelar, "pgrLee", {120, 720, 4815, 255});
};

struct Puesto {
    testsupport::CustomsServer server;
    testsupport::CustomsServices servicios{server};
    testsupport::TestDatabase tdb;
    testsupport::ScriptedHost host;
    std::shared_ptr<CDataBase> db = std::make_shared<CDataBase>();
    std::string contenido;
    std::filesystem::path archivo;
    sqlite3* raw = nullptr;

    void Fila(const char* tabla, const char* desde, const char* hasta,
              std::vector<std::pair<std::string, rt::Variant>> columnas) {
        std::string sql = std::string("INSERT INTO ") + tabla + " (" + desde + ", " + hasta;
        std::string marcas = "?, ?";
        testsupport::TestDatabase::Values v = {rt::Variant(rt::Date(2000, 1, 1)),
                                               rt::Variant(rt::Date(3001, 1, 1))};
        for (auto& [c, x] : columnas) {
            sql += ", " + c;
            marcas += ", ?";
            v.push_back(x);
        }
        tdb.Exec(sql + ") VALUES (" + marcas + ")", v);
    }
    void Ptr(const char* grupo, int opcion, const char* codigo) {
        tdb.Insert("PTR", {{"ctpt", grupo}, {"aptr", int16_t(opcion)}, {"cptrnat", codigo}});
    }
    void Persona(const char* cuit, const char* nombre) {
        servicios.Responde(
            "sd_ipr", {cuit, "001"},
            testsupport::Ok({{"0", "N", "2", "3", "4", nombre, "CALLE 1", "AC", "", "S"}}));
    }

    Puesto() {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server.PortText().c_str(), 1);
        reg::ResetForTests();
        db->SetOperDate("15/03/2007");
        db->OpenDB("");
        Globales::SetDataBase(db);
        core::InstallWendarSrvBuf();
        interface::Install();
        later::BCompartido::CodigoIndicador.Install(BCompartido::CodigoIndicador);
        later::BCompartido::TextoAntesDeBarra.Install(BCompartido::TextoAntesDeBarra);
        later::ItemDb::ExistePtr.Install(ItemDb::ExistePtr);
        later::Farlo::TekalId.Install([] { return std::string("TK-0001"); });
        Globales::gNodoActual = "NODO1";
        Globales::gAduanaActual = "001";
        Globales::gCuit = "20123456789";
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                           {"SERVICE", "default"},
                           {"SRVHOST", testsupport::CustomsServer::kHost},
                           {"INSTANCE", "TEKALWS"}});
        // The cover's reference rows (as the reader's tests give them).
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        Ptr("NUMCENT", 1, "N");
        Ptr("ETAIPR", 1, "AC");
        Ptr("CONTRI", 1, "RI");
        Ptr("DOCTRC", 6, "80");
        Ptr("IMPEXP", 1, "I");
        Ptr("TIPEMB", 1, "1");
        Ptr("CTRLTRBE", 1, "IC04");
        tdb.Insert("PRM", {{"cprmparam", "NroInt"}, {"cprmval", "41"}});
        Fila("NEB", "DNEBEFF", "DNEBFIN", {{"TNEBNATEMB", "CJ"}});
        Fila("BUR", "DBUREFF", "DBURFIN", {{"CBUR", "001"}, {"CBURGOPER", "N"}});
        Fila("STA", "DSTAEFF", "DSTAFIN",
             {{"ISTA", "IC04"},
              {"LSTA", "Tipo"},
              {"CSTAENT", "N"},
              {"CSTAIMPEXP", "I"},
              {"CSTAGOPER", "N"},
              {"CSTATIN", "T1"},
              {"CSTAINGBT", "S"}});
        Fila("JRD", "DJRDEFF", "DJRDFIN", {{"CJRD", "901"}, {"CJRDINDADH", "S"}});
        std::vector<std::pair<std::string, rt::Variant>> gen = {
            {"ISTA", "IC04"}, {"CDDTPRD", "PRD1"}, {"IBUL", "F"},      {"ITRC", "F"},
            {"IDAL", "F"},    {"DDDTDJV", "F"},    {"CDDTFACPAG", "F"}};
        for (const char* c : {"CDDTBUR", "NDDTIMMIOE", "CDDTAGR", "CDDTPAIDST", "CDDTDEVFOB",
                              "MDDTFOB", "CDDTDEVFLE", "MDDTFLE", "CDDTINCOTE"})
            gen.emplace_back(c, rt::Variant("O"));
        Fila("GEN", "DGENEFF", "DGENFIN", gen);
        std::vector<std::pair<std::string, rt::Variant>> gea = {
            {"ISTA", "IC04"},  {"CARTTYP", "N"},    {"CGEADESC", "S"}, {"CGEAQBLQ", 2},
            {"CGEAROTU", "S"}, {"QARTUNTDCL", "O"}, {"MARTFOB", "O"}};
        for (const char* c : {"IESPNCE", "CARTUNTDCL", "QARTKGRNET", "CARTSBITEM", "MARTCOEFIC",
                              "CARTUNTEST", "CARTUNDE", "LARTTXT", "MARTFLE"})
            gea.emplace_back(c, rt::Variant("S"));
        Fila("GEA", "DGEAEFF", "DGEAFIN", gea);
        Fila("PAY", "DPAYEFF", "DPAYFIN", {{"CPAY", "200"}});
        Fila("DEV", "DDEVEFF", "DDEVFIN", {{"CDEV", "DOL"}});
        Fila("INC", "DINCEFF", "DINCFIN", {{"CINC", "FOB"}});
        Fila("UMM", "DUMMEFF", "DUMMFIN", {{"CUMMUNTMSR", "07"}});
        Persona("30111111118", "IMPORTADORA SA");
        Persona("30700000016", "TRANSPORTES DEL SUR SA");
        testsupport::posiciones::Responde(servicios);

        std::ifstream in(std::filesystem::path(TEKAL_INTERFACE_SAMPLES) / "ITEMS_999.TXT",
                         std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        contenido = s.str();
        archivo = rt::folders::Data() / "ITEMS_999.TXT";
        const std::string path = (rt::folders::Data() / "Raw.db").string();
        sqlite3_open(path.c_str(), &raw);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, crudo::Esquema(tdb, {"DDT", "TRC", "BUL", "CIB", "DIB", "ART"}).c_str(),
                     nullptr, nullptr, nullptr);
    }
    ~Puesto() {
        sqlite3_close(raw);
        Globales::SetDataBase(nullptr);
        ::unsetenv("VASK_AGT_PORT");
    }
    void Limpia() {
        for (const char* t : {"DDT", "TRC", "BUL", "CIB", "DIB", "ART"})
            db->ExecuteSQL(std::string("DELETE FROM ") + t);
    }
};

Puesto& ElPuesto() {
    static Puesto p;
    return p;
}

void Tekal_Lectura(benchmark::State& state) {
    Puesto& p = ElPuesto();
    ItemsBenchVentana ventana;
    for (auto _ : state) {
        state.PauseTiming();
        p.Limpia();
        std::ofstream(p.archivo, std::ios::binary) << p.contenido;
        p.host.ClearRecord();
        state.ResumeTiming();
        LeeArchivo::LecturaArchivo(ventana, p.archivo.string());
        state.PauseTiming();
        ado::RecordsetPtr n;
        p.db->GetRs("SELECT COUNT(*) AS N FROM ART", n);
        if (n->Value("N").ToLong() != kItems) {
            state.SkipWithError("the sample was not inserted");
            return;
        }
        state.ResumeTiming();
    }
}

void Raw_Lectura(benchmark::State& state) {
    Puesto& p = ElPuesto();
    crudo::Conexion c{p.raw};
    auto buf = wendar32::CreateSrvBuf();
    buf->SetHost(testsupport::CustomsServer::kHost);
    buf->SetWorkSpace("TEKALWS");
    const auto llama = [&](const char* servicio, const std::vector<std::string>& campos) {
        buf->Clear();
        buf->SetService(servicio);
        for (size_t f = 0; f < campos.size(); ++f)
            buf->SetField(0, static_cast<int16_t>(f), campos[f]);
        buf->Call();
        return buf->MaxLine() > 1 ? buf->GetField(1, buf->MaxField(1) > 1 ? 1 : 0) : std::string();
    };
    const std::string id = "07001IC04000042@";
    for (auto _ : state) {
        llama("sd_ipr", {"30700000016", "001"});
        llama("sd_ipr", {"30111111118", "001"});
        c.Ejecuta(
            "DELETE FROM DDT; DELETE FROM TRC; DELETE FROM BUL; DELETE FROM CIB; "
            "DELETE FROM DIB; DELETE FROM ART;");
        std::vector<std::string> unidades(kItems);
        for (int i = 1; i <= kItems; ++i) {
            const std::string pos = i % 10 == 0 ? "7318.15.00.100" : kPosiciones[(i - 1) % 3];
            unidades[i - 1] = llama("sa_ktax", {pos, "20070315"});
            llama("sd_descvor", {pos, "20070315"});
        }
        c.Ejecuta("BEGIN");
        c.Ejecuta(
            "INSERT INTO DDT (IDDT, IDDTEXT, CDDTAGR, DDDTOFICIA, ISTA, MDDTFOB, MDDTFLE, "
            "CDDTBUR, CDDTPRD, CDDTIMPEXP, CDDTPAIDST, NDDTIMMIOE, CDDTDEVFLE, CDDTDEVFOB, "
            "CDDTINCOTE) VALUES ('" +
            id + "', '" + id +
            "', '20123456789', '2007-03-15', 'IC04', 249750, 9990.5, '001', 'PRD1', 'I', "
            "'200', '30111111118', 'DOL', 'DOL', 'FOB')");
        c.Ejecuta(
            "INSERT INTO TRC (IDDT, CTRCTIPDOC, CTRCNUMDOC, LTRCNOMBRE, LTRCDOMIC) VALUES ('" + id +
            "', '80', '30700000016', 'TRANSPORTES DEL SUR SA', 'CALLE 1')");
        c.Ejecuta(
            "INSERT INTO BUL (IDDT, NBULLIG, CBULNATEMB, CBULEXT, LBULNUMCLS, QBULDSO, "
            "QBULUMMBRT, CBULUNTMSR, QBULDECLAR, QBULDSP) VALUES ('" +
            id + "', 1, 'CJ', '1', 'Cajas 1 a 10', 10, 250.5, '61', 10, 10)");
        c.Ejecuta(
            "INSERT INTO CIB (IDDT, CCIBSTUIB, CCIBEXENTO, CCIBINSCON, CCIBNUMINS) VALUES ('" + id +
            "', '', 'S', 'S', '901-123456-3')");
        c.Ejecuta("INSERT INTO DIB (IDDT, CDIBJURIS, QDIBCOEFIC, CDIBVEN) VALUES ('" + id +
                  "', '901', 1, 'S')");
        sqlite3_stmt* art = c.Prepara(
            "INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, CARTETA, CARTSTUDEV, IESPNCE, "
            "QARTKGRNET, CARTUNTDCL, QARTUNTDCL, QARTUNTEST, MARTFOB, MARTFLE, MARTCOEFIC, "
            "CARTUNTEST, CARTUNDE, QARTDE, LARTTXT, CARTSBITEM) VALUES (?, ?, ?, 'N', '', '', ?, "
            "?, '07', 10, ?, 250, ?, 0, ?, ?, ?, ?, 'N')");
        for (int i = 1; i <= kItems; ++i) {
            const std::string n = Cuatro(i);
            const bool kilos = (i - 1) % 3 == 1 && i % 10 != 0;
            crudo::Conexion::Texto(art, 1, id);
            crudo::Conexion::Texto(art, 2, n);
            crudo::Conexion::Texto(art, 3, n);
            crudo::Conexion::Texto(art, 4, std::string(kPosiciones[(i - 1) % 3]) + "?");
            crudo::Conexion::Texto(art, 5, kilos ? "25.5" : "");
            crudo::Conexion::Texto(art, 6, kilos ? "25.5" : "10");
            crudo::Conexion::Texto(art, 7, i == 1 ? "10.5" : "10");
            crudo::Conexion::Texto(art, 8, unidades[i - 1]);
            crudo::Conexion::Texto(art, 9, kilos ? "03" : "");
            crudo::Conexion::Texto(art, 10, kilos ? "4" : "");
            crudo::Conexion::Texto(art, 11, "Artículo " + std::to_string(i));
            crudo::Conexion::Corre(art);
        }
        sqlite3_finalize(art);
        c.Ejecuta("COMMIT");
    }
}

BENCHMARK(Tekal_Lectura)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(tekalbench::Vueltas(3));
BENCHMARK(Raw_Lectura)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(tekalbench::Vueltas(3));

}  // namespace

BENCHMARK_MAIN();
