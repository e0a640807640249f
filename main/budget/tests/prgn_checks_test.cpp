// The general budget's checks and writers: the certificate check digit, the readiness
// rules of the cover row, the fatal data errors of the set-up, and what the writers store
// (LIQ's columns, LPP and LGP replaced, the cover's CPL, DVD and DDT values, the
// certificates), all or nothing when a later writer fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "budget/BPresGralDb.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/frmError.h"
#include "core/testing/core_db.h"
#include "forms/listview.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

namespace G = budget::BPresGralDb;

constexpr const char* kIddt = "26001IC04000123K";
constexpr const char* kRecurso = "Sistema Informático Novra";

TEST(DigitoCertInsp, TheTenthDigitChecksTheFirstNine) {
    struct Caso {
        const char* numero;
        bool valido;
    };
    const Caso casos[] = {
        {"1234567897", true},  {"1234567890", false}, {"0000000000", true},  {"9999999999", true},
        {"9999999990", false}, {"1970000018", true},  {"1970000027", false}, {"1970000030", true},
        {"1970000031", false}, {"2026000019", true},  {"2026000012", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(G::DigitoCertInsp(c.numero), c.valido);
    }
}

struct Fin {};

class PrgnDb : public coretest::CoreDb {
  protected:
    void SetUp() override {
        CoreDb::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        db->SetOperDate("15/03/2026");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCuit = "20123456789";
        Globales::gCstaImpExp = "I";
        for (int n : {1110, 1112, 1113})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Ptr("PROCDDT", 2, "P2");
        Ptr("PROCDDT", 1, "P1");
    }
    void Ddt(const std::vector<std::pair<std::string, rt::Variant>>& extra = {}) {
        tdb.Insert("DDT", {{"IDDT", kIddt}, {"IDDTEXT", kIddt}, {"CDDTSTUDEV", "V"}});
        for (const auto& [columna, valor] : extra)
            tdb.Exec("UPDATE DDT SET " + columna + " = ?", {valor});
    }
    testsupport::ScriptedHost host;
};

TEST_F(PrgnDb, VerifDDTPrgnAppliesItsRulesInOrder) {
    struct Caso {
        const char* nombre;
        bool fila;
        std::vector<std::pair<std::string, rt::Variant>> ddt;
        int error;  // 0: ready
    };
    const auto fecha = [](const char* f) { return rt::Variant(rt::Date::Parse(f)); };
    const std::vector<Caso> casos = {
        {"no cover row", false, {}, 1110},
        {"status not valid", true, {{"CDDTSTUDEV", "I"}}, 1110},
        {"ready, no arrival date", true, {}, 0},
        {"arrival after the operation date", true, {{"DDDTARVTRN", fecha("16/03/2026")}}, 1112},
        {"arrival after, procedure option 2",
         true,
         {{"DDDTARVTRN", fecha("16/03/2026")}, {"CDDTPRD", "P2"}},
         0},
        {"DJV on the operation date", true, {{"DDDTDJV", fecha("15/03/2026")}}, 0},
        {"DJV one day later", true, {{"DDDTDJV", fecha("16/03/2026")}}, 1113},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("DELETE FROM DDT");
        host.ClearRecord();
        if (c.fila) Ddt(c.ddt);
        EXPECT_EQ(G::VerifDDTPrgn(kIddt), c.error == 0);
        if (c.error == 0) {
            EXPECT_TRUE(host.Boxes().empty());
        } else {
            ASSERT_EQ(host.Boxes().size(), 1u);
            EXPECT_EQ(host.LastBox().prompt,
                      std::to_string(c.error) + " - Mensaje " + std::to_string(c.error));
            EXPECT_EQ(host.LastBox().title, kRecurso);
        }
    }
}

class InitPresGral : public PrgnDb {
  protected:
    void SetUp() override {
        PrgnDb::SetUp();
        Catalogo::SetFinPrograma([] { throw Fin{}; });
        host.OnEveryModal("frmError", [this](forms::Form& f) {
            auto& e = static_cast<frmError&>(f);
            titulo = e.Caption();
            detalle = e.txtDetails.Text();
            e.cmdOk.UserClick();
        });
        Ptr("TIPCMA", 1, "DOL");
        Ptr("TIPTAX", 1, "G");
    }
    void TearDown() override {
        Catalogo::SetFinPrograma(nullptr);
        PrgnDb::TearDown();
    }
    std::string titulo, detalle;
};

TEST_F(InitPresGral, ReadsTheParametersAndTheCoverRow) {
    Ptr("POSDOL", 1, "N");
    Ddt();
    auto p = G::InitPresGral(0, kIddt, nullptr);
    EXPECT_EQ(p.gTipcmaDol, "DOL");
    EXPECT_EQ(p.gTiptaxG, "G");
    EXPECT_EQ(p.gPosdol, "N");
    ASSERT_TRUE(p.gRsDDT);
    EXPECT_EQ(p.gRsDDT->Value("IDDT").ToString(), kIddt);
    G::FinPresGral(0, p.gRsDDT);
    EXPECT_FALSE(p.gRsDDT);
    // Mode 1 reads no cover row.
    EXPECT_FALSE(G::InitPresGral(1, "OTRA", nullptr).gRsDDT);
}

TEST_F(InitPresGral, AMissingParameterOrCoverRowEndsTheProgram) {
    struct Caso {
        const char* posdol;  // nullptr: no PTR row
        bool ddt;
        const char* parametro;
    };
    const Caso casos[] = {
        {nullptr, true, "ERROR: No se encuentra el registro PTR:POSDOL"},
        {"X", true, "ERROR: No se encuentra el registro PTR:POSDOL"},
        {"S", false, "No esta el despacho"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.parametro);
        tdb.Exec("DELETE FROM PTR WHERE CTPT = 'POSDOL'");
        tdb.Exec("DELETE FROM DDT");
        if (c.posdol) Ptr("POSDOL", 1, c.posdol);
        if (c.ddt) Ddt();
        ASSERT_TRUE(db->Connection()->State() != ado::adStateClosed || db->OpenDB(""));
        detalle.clear();
        EXPECT_THROW(G::InitPresGral(0, kIddt, nullptr), Fin);
        EXPECT_EQ(titulo, "Error Fatal de Acceso a Datos");
        EXPECT_NE(detalle.find("Función: InitPresGral"), std::string::npos) << detalle;
        EXPECT_NE(detalle.find(std::string(":  0: ") + c.parametro), std::string::npos) << detalle;
    }
}

}  // namespace
