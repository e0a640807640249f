// The tariff call record as the items group holds it: result properties made on first
// read, events answered by a host, the controls emptied when the record goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/CAraCall.h"
#include "items/tests/registro.h"
#include "melquin/melquin.h"
#include "rt/error.h"

namespace {

// The abstract record with every operation failing but the budget, which raises the
// totals event: only the base's behaviour is tested.
class Registro : public itemstest::Registro {
  public:
    bool PresupuestarItem() override { return !Raise(&items::CAraCallHost::LoadTotals); }
    using CAraCall::RaiseProgress;
};

class Anfitrion : public items::CAraCallHost {
  public:
    void LoadTotals(bool& cancel) override {
        vistos.push_back("LoadTotals");
        cancel = cancelar;
    }
    void Progress(std::string& caption, int16_t& porcentaje) override {
        vistos.push_back(caption + " " + std::to_string(porcentaje));
    }
    std::vector<std::string> vistos;
    bool cancelar = false;
};

TEST(CAraCallRecord, FreshRecordHasEmptyFieldsAndMakesEachCollectionOnce) {
    // The result collections are the result library's objects.
    ASSERT_TRUE(melquin::RegisterClasses());
    Registro r;
    EXPECT_EQ(r.CallNumber, 0);
    EXPECT_TRUE(r.Nart.empty());
    EXPECT_FALSE(r.CArtCatal);
    EXPECT_FALSE(r.Melquin);
    EXPECT_FALSE(r.gSito);
    EXPECT_FALSE(r.gConceptos);

    auto c = r.Conceptos();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Count(), 0);
    EXPECT_EQ(r.Conceptos(), c);
    c->AddCon("IVA", 1, 1, "1", 1, "", 0);
    r.SetConceptos(nullptr);
    auto nueva = r.Conceptos();
    EXPECT_NE(nueva, c);
    EXPECT_EQ(nueva->Count(), 0);

    for (auto get :
         {&items::CAraCall::InfoCpl, &items::CAraCall::SufAra, &items::CAraCall::Documentos,
          &items::CAraCall::Modelos, &items::CAraCall::Cupos}) {
        auto v = (r.*get)();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Count(), 0);
        EXPECT_EQ((r.*get)(), v);
    }
    auto b = r.Beneficios();
    EXPECT_EQ(r.Beneficios(), b);
    auto m = r.MsgsDeclarante();
    EXPECT_EQ(r.MsgsDeclarante(), m);
}

TEST(CAraCallRecord, MarksObjectComesFromItsEntry) {
    Registro r;
    try {
        r.MarcaDesp();
        FAIL() << "no marks object without the entry";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 429);
    }
}

TEST(CAraCallRecord, EventsWithoutHostLetTheCallGoOnAndAHostCancels) {
    Registro r;
    EXPECT_TRUE(r.PresupuestarItem());
    r.RaiseProgress("sin anfitrión", 5);

    Anfitrion h;
    r.SetHost(&h);
    EXPECT_TRUE(r.PresupuestarItem());
    h.cancelar = true;
    EXPECT_FALSE(r.PresupuestarItem());
    r.RaiseProgress("Paso", 40);
    EXPECT_EQ(h.vistos, (std::vector<std::string>{"LoadTotals", "LoadTotals", "Paso 40"}));
}

}  // namespace
