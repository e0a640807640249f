// The Convert object: registration, properties and their checks, the channel decision.
#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"

namespace zintel::test {
namespace {

long StatusOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.Number();
    }
    return 0;
}

TEST(Convert, IsCreatedByProgIdAndStartsUnset) {
    RegisterClasses();
    auto c = com::Create<IConvert>("Zintel.Convert");
    EXPECT_EQ(c->Opcion(), -1);
    EXPECT_EQ(c->PathSalida(), "");
    c->SetOpcion(-2);
    EXPECT_EQ(c->Opcion(), -2);
    c->SetConnectionString("Provider=x;Server=(local);Pwd=secreto;Database=TekalSQL");
    EXPECT_EQ(c->ConnectionString(), "Provider=x;Server=(local);Database=TekalSQL");
    EXPECT_FALSE(DllCanUnloadNow());
}

TEST(Convert, TheOutputFolderEndsWithASlash) {
    Convert c;
    for (auto [dado, leido] : {std::pair{"/tmp/out", "/tmp/out/"},
                               std::pair{"/tmp/out/", "/tmp/out/"}, std::pair{"", "/"}}) {
        c.SetPathSalida(dado);
        EXPECT_EQ(c.PathSalida(), leido);
    }
}

class Propiedades : public testsupport::DbEngineTest {
  protected:
    testsupport::TestDatabase db_{GetParam()};
};

TEST_P(Propiedades, TheChecksRunInOrderWithTheirMessages) {
    const auto dir = db_.Root().Path();
    // Each case leaves unset (or spoils) one property of a complete set.
    struct Caso {
        const char* que;
        std::function<void(Convert&)> cambia;
        long mensaje;
        const char* texto;
    };
    const Caso casos[] = {
        {"ConnectionString", [](Convert& c) { c.SetConnectionString(""); }, 101,
         "Debe setear el valor de ConnectionString"},
        {"Despacho", [](Convert& c) { c.SetDespacho(""); }, 119,
         "Debe setear el valor de Despacho"},
        {"IddtDef", [](Convert& c) { c.SetIddtDef(""); }, 105, "Debe setear el valor de IddtDef"},
        {"FechaOper", [](Convert& c) { c.SetFechaOper(""); }, 106,
         "Debe setear el valor de FechaOper"},
        {"Canal", [](Convert& c) { c.SetCanal(""); }, 107, "Debe setear el valor de Canal"},
        {"empty folder", [](Convert& c) { c.SetPathSalida(""); }, 109,
         "PathSalida no indica un camino válido"},
        {"missing folder", [&](Convert& c) { c.SetPathSalida((dir / "no").string()); }, 109,
         "PathSalida no indica un camino válido"},
        {"a file", [&](Convert& c) { c.SetPathSalida((dir / "archivo").string()); }, 109,
         "PathSalida no indica un camino válido"},
    };
    std::ofstream(dir / "archivo") << "x";
    for (const Caso& k : casos) {
        auto c = Preparado(db_, dir);
        k.cambia(*c);
        try {
            c->Generar("");
            ADD_FAILURE() << k.que;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), -k.mensaje) << k.que;
            EXPECT_EQ(e.Description(), k.texto) << k.que;
        }
    }
    Convert nuevo;
    nuevo.SetConnectionString("x");
    nuevo.SetPathSalida(dir.string());
    nuevo.SetDespacho("x");
    EXPECT_EQ(StatusOf([&] { nuevo.Generar(""); }), -104);
    Convert vacio;
    EXPECT_EQ(StatusOf([&] { vacio.Generar(""); }), -101);
    vacio.SetConnectionString("x");
    EXPECT_EQ(StatusOf([&] { vacio.Generar(""); }), -118);
}

TEST_P(Propiedades, TheFolderMayHave260CharactersNotMore) {
    Declaracion(db_);
    const std::string base = db_.Root().Path().string() + "/";
    // A folder whose name with the final "/" is exactly n characters.
    auto carpeta = [&](size_t n) {
        std::string p = base + std::string(n - base.size() - 1, 'd');
        std::filesystem::create_directories(p);
        return p;
    };
    auto c = Preparado(db_, carpeta(260));
    EXPECT_EQ(c->PathSalida().size(), 260u);
    EXPECT_EQ(StatusOf([&] { c->Generar(""); }), 0);
    c->SetPathSalida(carpeta(261));
    EXPECT_EQ(StatusOf([&] { c->Generar(""); }), -108);
}

// The channel decision over the code table, the TPR row and the destination's STA row.
TEST_P(Propiedades, TheChannelDecision) {
    Codigos(db_);
    db_.Insert("PTR", {{"ctpt", "TABON"}, {"aptr", int32_t{1}}, {"cptrnat", "S"}});
    db_.Insert("PTR", {{"ctpt", "TABON"}, {"aptr", int32_t{2}}, {"cptrnat", "N"}});
    db_.Insert("PTR", {{"ctpt", "ESN"}, {"aptr", int32_t{2}}, {"cptrnat", "E2"}});
    db_.Insert("PTR", {{"ctpt", "ETADDT"}, {"aptr", int32_t{2}}, {"cptrnat", "PRES"}});
    db_.Insert("PTR", {{"ctpt", "ETADDT"}, {"aptr", int32_t{3}}, {"cptrnat", "OFIC"}});
    auto sta = [&](const char* ista, const char* depalm, const char* licaut, rt::Date hasta) {
        db_.Insert("STA", {{"ISTA", ista},
                           {"DSTAEFF", rt::Date(2024, 1, 1)},
                           {"DSTAFIN", hasta},
                           {"CSTADEPALM", depalm},
                           {"CSTALICAUT", licaut}});
    };
    const rt::Date lejos(2099, 1, 1);
    sta("DEP2", "E2", "N", lejos);                  // storage deposit: no channel
    sta("LIC1", "", "S", lejos);                    // licence: no channel unless a state says so
    sta("VENC", "E2", "N", rt::Date(2024, 3, 15));  // expired at the date: no effect

    struct Caso {
        const char* ista;
        const char* cddtprd;
        const char* regimen;  // the TPR row's regime code; nullptr: no TPR row
        const char* cddteta;
        const char* impexp;
        bool canal;
    };
    const Caso casos[] = {
        {"IC04", "", nullptr, "", "I", true},       // nothing rules it out
        {"IC04", "", nullptr, "", "E", false},      // import/export option 1
        {"IC04", "", nullptr, "", "Z", false},      // import/export without a code row
        {"IC04", "PR2", "S", "", "I", false},       // the procedure with a TABON-yes regime
        {"IC04", "PR2", "N", "", "I", true},        // the procedure with another regime
        {"IC04", "PR9", "S", "", "I", true},        // another procedure: the regime is not asked
        {"IC04", "PR2", nullptr, "", "I", true},    // the procedure without a TPR row
        {"DEP2", "", nullptr, "OFIC", "I", false},  // storage deposit
        {"LIC1", "", nullptr, "", "I", false},      // licence, no state
        {"LIC1", "", nullptr, "PRES", "I", false},  // licence, state option 2
        {"LIC1", "", nullptr, "OFIC", "I", true},   // licence, another state
        {"VENC", "", nullptr, "", "I", true},       // destination row not valid at the date
    };
    const auto dir = db_.Root().Path();
    int n = 0;
    for (const Caso& k : casos) {
        const std::string iddt = "D" + std::to_string(++n);
        const std::string ext =
            "CASO" + std::string(10, '0') + (n < 10 ? "0" : "") + std::to_string(n);
        db_.Insert("DDT", {{"IDDT", iddt},
                           {"IDDTEXT", ext},
                           {"ISTA", k.ista},
                           {"CDDTPRD", k.cddtprd},
                           {"CDDTETA", k.cddteta},
                           {"CDDTIMPEXP", k.impexp},
                           {"CDDTCIRVIS", "R"}});
        if (k.regimen) db_.Insert("TPR", {{"IDDT", iddt}, {"CTPRDAPREG", k.regimen}});
        db_.Insert("ART", {{"IDDT", iddt}, {"NART", "0001"}, {"NARTEXT", "0001"}});
        auto c = Preparado(db_, dir);
        c->SetDespacho(ext);
        c->Generar("");
        const std::string cover = Leer(dir / ("C" + ext + ".RET"));
        EXPECT_EQ(cover.find("CANAL=\"R\"") != std::string::npos, k.canal) << n << ": " << cover;
    }

    // A database error of the decision fails the element, never changes the channel.
    db_.Exec("DROP TABLE STA");
    try {
        auto c = Preparado(db_, dir);
        c->SetDespacho("CASO000000000001");
        c->Generar("");
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Description().rfind("f_bajo_campos_ddt - ", 0), 0u) << e.Description();
    }
    // Without the procedure code every generation fails with 114.
    db_.Exec("DELETE FROM PTR WHERE ctpt = 'PROCDDT'");
    try {
        auto c = Preparado(db_, dir);
        c->SetDespacho("CASO000000000001");
        c->Generar("");
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), -114);
        EXPECT_EQ(e.Description(), " - Código inválido");
    }
}

TEKAL_ON_BOTH_ENGINES(Propiedades);

}  // namespace
}  // namespace zintel::test
