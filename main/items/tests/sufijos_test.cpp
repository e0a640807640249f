// The suffix check before pricing, on a stand-in of the suffix validator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Globales.h"
#include "core/later/SufVal.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

// What the validator was told and did; how it answers.
struct Registro {
    std::vector<std::string> pasos;
    bool fallaInicio = false;
    bool fallaProceso = false;
};

// Writes through a reference to the fixture's Registro, so the steps stay readable after the
// validator itself has been destroyed.
class Validador : public later::ISufVal {
  public:
    explicit Validador(Registro& r) : r_(r) {}
    // Recorded on destruction, so a last step of "liberado" proves that the call under test kept
    // no reference to the validator, whether it returned or raised.
    ~Validador() override { r_.pasos.push_back("liberado"); }
    std::string CodAdu() const override { return {}; }
    void SetCodAdu(std::string_view v) override { r_.pasos.push_back("CodAdu=" + std::string(v)); }
    std::string ConnectionString() const override { return {}; }
    void SetConnectionString(std::string_view) override {}
    std::string FechaOper() const override { return {}; }
    void SetFechaOper(std::string_view v) override {
        r_.pasos.push_back("FechaOper=" + std::string(v));
    }
    std::string PosVedidozaria() const override { return {}; }
    void SetPosVedidozaria(std::string_view v) override {
        r_.pasos.push_back("Pos=" + std::string(v));
    }
    long Inicio() override {
        r_.pasos.push_back("Inicio");
        if (r_.fallaInicio) rt::Raise(5, "SufVal", "Posición sin sufijos");
        return 1;
    }
    // Leaves no step of its own; the list passed in shows up in the "Procesar" step instead.
    void SetSufijos(std::string_view v) override { sufijos_ = v; }
    std::string Sufijos() const override { return sufijos_; }
    std::string ProcesarSufijos() override {
        r_.pasos.push_back("Procesar " + sufijos_);
        if (r_.fallaProceso) rt::Raise(1001, "SufVal", "Sufijo AB(XX) inválido");
        // The answer is fixed whatever the input, so a test that gets this list back knows it came
        // from the validator and not from its own argument.
        sufijos_ = "AA(01)-AB(02)";
        return sufijos_;
    }
    void Finalizar() override { r_.pasos.push_back("Finalizar"); }

  private:
    Registro& r_;
    std::string sufijos_;
};

class CheckSufBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        Globales::gIddt = "17001IC04000001K";
        Globales::gNodoActual = "NODO1";
        // Makes a new validator on each request, all sharing the fixture's one registro. The
        // lambda captures this, so TearDown removes it while the fixture still exists.
        instalados.Instala(later::SufVal::Nuevo, [this]() -> std::shared_ptr<later::ISufVal> {
            return std::make_shared<Validador>(registro);
        });
    }
    void TearDown() override {
        instalados.Quita();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    testsupport::ScriptedHost host;
    coretest::Instalaciones instalados;
    Registro registro;
};

class CheckSuf : public testsupport::OnEngine<CheckSufBase> {};

// With tiene false the list passed in is emptied and no validator is made: even "liberado" is
// missing from the steps.
TEST_P(CheckSuf, APositionWithoutSuffixesStartsNoValidator) {
    std::string sufijos = "AB(02)";
    bool tiene = false;
    std::string err;
    EXPECT_TRUE(ItemDb::CheckSuf0000("8471.30.00.100A", sufijos, tiene, err));
    EXPECT_EQ(sufijos, "");
    EXPECT_TRUE(registro.pasos.empty());
}

TEST_P(CheckSuf, TheSuffixesComeBackAsTheValidatorOrdersThem) {
    std::string sufijos = "AB(02)-AA(01)";
    bool tiene = true;
    std::string err;
    EXPECT_TRUE(ItemDb::CheckSuf0000("8471.30.00.100A", sufijos, tiene, err));
    EXPECT_EQ(sufijos, "AA(01)-AB(02)");
    // Compares the whole sequence: the three properties are set before Inicio, Finalizar follows
    // the processing, and the release comes last.
    EXPECT_EQ(registro.pasos, (std::vector<std::string>{
                                  "CodAdu=NODO1", "FechaOper=30001230", "Pos=8471.30.00.100A",
                                  "Inicio", "Procesar AB(02)-AA(01)", "Finalizar", "liberado"}));
}

TEST_P(CheckSuf, ADestinationTypeOfSinsufvalOnlyStartsAndEndsTheValidator) {
    // The row is keyed by IC04, the type that sits inside gIddt after its first five characters
    // (17001 IC04 000001K).
    Ptr("SINSUFVAL", 1, "IC04");
    std::string sufijos = "AB(02)";
    bool tiene = true;
    std::string err;
    EXPECT_TRUE(ItemDb::CheckSuf0000("8471.30.00.100A", sufijos, tiene, err));
    EXPECT_EQ(sufijos, "");  // the validator's list: none was passed
    EXPECT_EQ(registro.pasos.back(), "liberado");
    for (const auto& p : registro.pasos) EXPECT_EQ(p.find("Procesar"), std::string::npos);
}

// Both failures reach the caller under the same number and source; only the description tells them
// apart. The 5 raised by Inicio is appended as "[5]", while the 1001 raised by ProcesarSufijos
// leaves its text unchanged.
TEST_P(CheckSuf, ValidatorFailuresRaiseInitTiravoWithTheSuffixesEmpty) {
    struct Caso {
        bool inicio, proceso;
        const char* descripcion;
    } casos[] = {
        {true, false, "Posición sin sufijos[5]"},
        {false, true, "Sufijo AB(XX) inválido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descripcion);
        // Clears the steps and both flags of the previous case, so it has to come before the flags
        // are set.
        registro = {};
        registro.fallaInicio = c.inicio;
        registro.fallaProceso = c.proceso;
        std::string sufijos = "AB(XX)";
        bool tiene = true;
        // A non-blank text going in keeps the failure from being shown, hence the check below that
        // no box appeared; the next test passes a blank one.
        std::string err = "0";
        try {
            ItemDb::CheckSuf0000("8471.30.00.100A", sufijos, tiene, err);
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), -9999);
            EXPECT_EQ(e.Source(), "InitTiravo - ItemDB.CheckSuf0000");
            EXPECT_EQ(e.Description(), c.descripcion);
        }
        // The list is emptied on failure too: "AB(XX)" does not survive the raise.
        EXPECT_EQ(sufijos, "");
        EXPECT_EQ(registro.pasos.back(), "liberado");
        EXPECT_TRUE(host.Boxes().empty());
    }
}

TEST_P(CheckSuf, WithABlankErrorTextTheValidatorsFailureIsShownFirst) {
    registro.fallaProceso = true;
    std::string sufijos = "AB(XX)";
    bool tiene = true;
    std::string err;
    // The box does not replace the error: the failure is shown once and still raised to the
    // caller.
    EXPECT_THROW(ItemDb::CheckSuf0000("8471.30.00.100A", sufijos, tiene, err), rt::Error);
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, "Sufijo AB(XX) inválido");
}

TEKAL_ON_BOTH_ENGINES(CheckSuf);

}  // namespace
