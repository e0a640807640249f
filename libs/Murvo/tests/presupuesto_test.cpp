// The control: an item budget of the fixture declaration end to end, its failures as
// the host sees them, and its properties.
#include <cmath>

#include "fixture.h"
#include "murvo/murvo.h"

namespace murvotest {
namespace {

class PresupuestoBase : public PostFixture {
  protected:
    using PostFixture::PostFixture;
    void SetUp() override {
        PostFixture::SetUp();
        vp = murvo::CreateValidaPost();
        vp->SetConnectionString(db.ConnText());
        vp->SetSrvHost(kNodo);
        vp->WhenMsgOccurs.Connect([this](std::string& m) { mensajes.push_back(m); });
    }
    // Budgets the item; the error when it fails.
    std::optional<rt::Error> Item(const std::string& nart, double& basdiv, double& basimp) {
        return FallaDe([&] { vp->PresupuestarItem(kIddt, nart, "15/03/2024", basdiv, basimp); });
    }
    double Art(const std::string& nart, const char* col) {
        return db
            .Scalar(std::string("SELECT ") + col + " FROM ART WHERE IDDT = ? AND NART = ?",
                    {kIddt, nart})
            .ToDouble();
    }
    std::string Ddt(const char* col) {
        const auto v =
            db.Scalar(std::string("SELECT ") + col + " FROM DDT WHERE IDDT = ?", {kIddt});
        return v.IsNull() ? "<null>" : v.ToString();
    }

    std::shared_ptr<murvo::IValidaPost> vp;
    std::vector<std::string> mensajes;
};

class Presupuesto : public testsupport::OnEngine<PresupuestoBase> {};

TEST_P(Presupuesto, AnItemIsValuedConvertedAndSavedWithItsBases) {
    struct Caso {
        std::string nart;
        double basimp, basdiv, unitar, fob, fle, ass, inc, ded, coefic;
    };
    const std::vector<Caso> casos = {
        // Base B: (included + FOB − deducted − inputs) × coefficient; a coefficient of 0
        // counts as 1. The base in the FOB currency is the base over the EUR rate 1.25.
        {"0001", 31.25, 25, 2.50005, 25, 10, 2, 0.1, 0.1, 1},
        // Sub-items: FOB 30 + 20, 6 + 4 units; the adjustments 0.4 and 0.4 give 0.2 each.
        {"0002", 75, 60, 5.00005, 50, 20, 4, 0.2, 0.2, 1.2},
        {"0003", 26.5625, 21.248, 0, 25, 10, 2, 0.1, 0.1, 0.85},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nart);
        double basdiv = -1, basimp = -1;
        const auto e = Item(c.nart, basdiv, basimp);
        ASSERT_FALSE(e.has_value()) << e->Description();
        EXPECT_DOUBLE_EQ(basimp, c.basimp);
        EXPECT_NEAR(basdiv, c.basdiv, 1e-9);
        EXPECT_NEAR(Art(c.nart, "MARTUNITAR"), c.unitar, 1e-9);
        EXPECT_DOUBLE_EQ(Art(c.nart, "MARTFOB"), c.fob);
        EXPECT_DOUBLE_EQ(Art(c.nart, "MARTFLE"), c.fle);
        EXPECT_DOUBLE_EQ(Art(c.nart, "MARTASS"), c.ass);
        EXPECT_DOUBLE_EQ(Art(c.nart, "MARTAJUINC"), c.inc);
        EXPECT_DOUBLE_EQ(Art(c.nart, "MARTAJUDED"), c.ded);
        EXPECT_DOUBLE_EQ(Art(c.nart, "MARTCOEFIC"), c.coefic);
        EXPECT_DOUBLE_EQ(Art(c.nart, "MARTBASIMP"), std::round(c.basimp * 100) / 100);
        EXPECT_DOUBLE_EQ(Art(c.nart, "MARTFOBDOL"), c.fob * 1.25);
        EXPECT_DOUBLE_EQ(vp->ContizacionDolar(), 1.25);
        EXPECT_EQ(Ddt("CDDTSTUDEV"), "V");
        EXPECT_EQ(Ddt("CDDTSTUSGG"), "I");
    }
    // One request per foreign currency (EUR, BRL) per budget.
    EXPECT_EQ(server.Calls("sd_impco"), 6);
    // The sub-items: unit values, shipped quantities, marks emptied; the item's sums.
    EXPECT_DOUBLE_EQ(Art("0002", "QARTUNTDCL"), 10);
    EXPECT_DOUBLE_EQ(Art("0002", "QARTDE"), 3);
    EXPECT_DOUBLE_EQ(Art("0002", "QARTUNTDSP"), 0);
    EXPECT_DOUBLE_EQ(Art("0001", "QARTUNTDSP"), 10);
    EXPECT_EQ(db.Count("SBT", "MSBTUNITAR = 5 AND QSBTUNTDSP = QSBTUNTDCL AND LSBTMARCA = ''"), 2);
    // The collections of the last budget and the status texts of each.
    EXPECT_EQ(vp->RArt()->FindObj("MARTFOB")->Value().value_or("?"), "31.25");
    EXPECT_EQ(vp->RGen()->Count(), 25);
    EXPECT_EQ(vp->RGen()->FindObj("MDDTFOB")->Value().value_or("?"), "125.00");
    EXPECT_EQ(vp->RVen()->Count(), 1);
    EXPECT_EQ(vp->RecDep(), vp->RecDep());
    EXPECT_EQ(mensajes.front(), "Vedidozando item 0001");
    EXPECT_EQ(mensajes[1], "Preparando datos para el arancel");
}

// A transport row whose adjustments were left empty (Null, as a declaration without
// adjustments is stored) values the item with none; the stored ones stay as they were.
TEST_P(Presupuesto, EmptyTransportAdjustmentsAreNone) {
    for (const char* vacio : {"MTPRAJUINC", "MTPRAJUDED"}) {
        SCOPED_TRACE(vacio);
        Recarga();
        db.Exec("UPDATE ART SET MARTAJUINC = 7, MARTAJUDED = 3 WHERE NART = '0001'");
        db.Exec(std::string("UPDATE TPR SET ") + vacio + " = NULL");
        double basdiv = 0, basimp = 0;
        const auto e = Item("0001", basdiv, basimp);
        ASSERT_FALSE(e.has_value()) << e->Description();
        // The other adjustment is prorated as before (0.4 × 25 / 100).
        const bool inc = std::string(vacio) == "MTPRAJUINC";
        EXPECT_DOUBLE_EQ(Art("0001", "MARTAJUINC"), inc ? 7 : 0.1);
        EXPECT_DOUBLE_EQ(Art("0001", "MARTAJUDED"), inc ? 0.1 : 3);
    }
}

TEST_P(Presupuesto, BaseAIncludesFreightAndInsurance) {
    db.Exec("UPDATE PTR SET aptr = 9 WHERE ctpt = 'IMPEXP' AND cptrnat = 'I'");
    db.Exec("UPDATE PTR SET aptr = 0 WHERE ctpt = 'IMPEXP' AND cptrnat = 'E'");
    double basdiv = 0, basimp = 0;
    ASSERT_FALSE(Item("0001", basdiv, basimp).has_value());
    // 0.5 insurance + 10 freight + 0.125 included + 31.25 FOB − 0.125 deducted.
    EXPECT_DOUBLE_EQ(basimp, 41.75);
    EXPECT_NEAR(basdiv, 33.4, 1e-9);
    EXPECT_DOUBLE_EQ(Art("0001", "MARTCOEFIC"), 0);  // kind A keeps the coefficient
}

TEST_P(Presupuesto, FailuresSaveNothingAndCarryTheirOwnText) {
    const std::string antes = Ddt("CDDTSTUDEV");
    // A general segment that is valid: result 1 without a text of its own.
    db.Exec("UPDATE DDT SET CDDTSTUSGG = 'V'");
    double basdiv = 7, basimp = 8;
    auto e = Item("0001", basdiv, basimp);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Number(), -1);
    EXPECT_EQ(e->Description(), "Error no documentado");
    EXPECT_EQ(e->Source(), "Murvo.ValidaPost.1");
    EXPECT_EQ(basdiv, 7);
    EXPECT_EQ(basimp, 8);
    EXPECT_EQ(Ddt("CDDTSTUSGG"), "V");
    EXPECT_EQ(Ddt("CDDTSTUDEV"), antes);
    EXPECT_THROW(vp->RArt(), rt::Error);

    // 301 sub-items: string 103, nothing saved; the first failure's text is gone.
    db.Exec("UPDATE DDT SET CDDTSTUSGG = 'I'");
    for (int i = 3; i <= 301; ++i) {
        char isbt[8];
        std::snprintf(isbt, sizeof isbt, "%04d", i);
        db.Insert(
            "SBT",
            {{"IDDT", kIddt}, {"NART", "0002"}, {"ISBT", isbt}, {"MSBTFOB", 1}, {"QSBTUNTDCL", 1}});
    }
    e = Item("0002", basdiv, basimp);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Number(), -1);
    EXPECT_EQ(e->Description(), murvo::Cadena(murvo::kStrSubitems));
    EXPECT_DOUBLE_EQ(Art("0002", "MARTFOB"), 1);
    EXPECT_EQ(Ddt("CDDTSTUDEV"), antes);
    const auto info = com::GetErrorInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->interfaceName, "IValidaPost");

    // Exactly 300 rows pass.
    db.Exec("DELETE FROM SBT WHERE ISBT = '0301'");
    EXPECT_FALSE(Item("0002", basdiv, basimp).has_value());

    // A worker's own failed read: its number, then " - " and its description.
    db.Exec("UPDATE DDT SET CDDTSTUSGG = 'I'");
    db.Exec("UPDATE ART SET MARTFOB = NULL WHERE NART = '0003'");
    e = Item("0003", basdiv, basimp);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Number(), -rt::err::kInvalidUseOfNull);
    EXPECT_EQ(e->Description().rfind("94 - ", 0), 0u) << e->Description();

    // A rate the server refuses: its text, the resolver's code.
    db.Exec("UPDATE DDT SET CDDTSTUSGG = 'I'");
    servicios.Responde("sd_impco", {"BRL", "DOL"}, testsupport::Err("Moneda sin cotizacion"));
    e = Item("0001", basdiv, basimp);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Number(), -1);
    EXPECT_EQ(e->Description(), "Moneda sin cotizacion");
}

TEST_P(Presupuesto, TheControlAsATable) {
    auto nuevo = murvo::CreateValidaPost();
    // Before ConnectionString: refused before anything is opened.
    double a = 1, b = 2;
    auto e = FallaDe([&] { nuevo->PresupuestarItem(kIddt, "0001", "15/03/2024", a, b); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Number(), brumet::kInvalidArgument);
    EXPECT_THROW(nuevo->RArt(), rt::Error);
    EXPECT_EQ(nuevo->ContizacionDolar(), 0);
    EXPECT_EQ(a, 1);

    // Getters without a value fail with the invalid pointer.
    struct Getter {
        const char* nombre;
        std::function<void()> llamada;
    };
    for (const Getter& g : std::vector<Getter>{{"RecLit", [&] { nuevo->RecLit(); }},
                                               {"RecDep", [&] { nuevo->RecDep(); }},
                                               {"RCom", [&] { nuevo->RCom(); }},
                                               {"RSuf", [&] { nuevo->RSuf(); }},
                                               {"RVen", [&] { nuevo->RVen(); }},
                                               {"RArt", [&] { nuevo->RArt(); }},
                                               {"RGen", [&] { nuevo->RGen(); }}}) {
        const auto f = FallaDe(g.llamada);
        ASSERT_TRUE(f.has_value()) << g.nombre;
        EXPECT_EQ(f->Number(), murvo::E_POINTER) << g.nombre;
    }
    // The officialisation without the caller's sets fails with the invalid pointer.
    const auto f = FallaDe([&] {
        vp->OficializarPostEmbarque(kIddt, "15/03/2024", nullptr, nullptr, nullptr, nullptr);
    });
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->Number(), -1);
    EXPECT_NE(f->Description().find("Puntero no válido"), std::string::npos) << f->Description();

    // Properties.
    nuevo->SetConnectionString(
        "Driver={SQL SERVER};Server=(local);Database=TekalSQL;UID=sa;PWD=secreta;");
    EXPECT_EQ(nuevo->ConnectionString().find("secreta"), std::string::npos);
    EXPECT_NE(nuevo->ConnectionString().find("UID=sa"), std::string::npos);
    // A password in braces, with the text's separators inside it: no part of it shows.
    nuevo->SetConnectionString(
        "Driver={SQL SERVER};Server=(local);Database=TekalSQL;UID=sa;PWD={sec;re}}ta};");
    for (const char* parte : {"sec", "re}", "}ta"})
        EXPECT_EQ(nuevo->ConnectionString().find(parte), std::string::npos)
            << nuevo->ConnectionString();
    EXPECT_NE(nuevo->ConnectionString().find("UID=sa;"), std::string::npos);
    nuevo->SetContizacionDolar(123.45);
    EXPECT_EQ(nuevo->ContizacionDolar(), 123.45);
    nuevo->SetSrvHost("NODO9");
    EXPECT_EQ(nuevo->SrvHost(), "NODO9");
    nuevo->SetWorkSpace("W");
    nuevo->SetTekalId("T1");
    EXPECT_EQ(nuevo->WorkSpace() + nuevo->TekalId(), "WT1");
    EXPECT_EQ(com::Create<murvo::IValidaPost>("Murvo.ValidaPost")->ContizacionDolar(), 0);

    // Each budget gives new collections; an earlier reference keeps its variables.
    ASSERT_FALSE(FallaDe([&] { vp->PresupuestarItem(kIddt, "0001", "15/03/2024", a, b); }));
    auto primera = vp->RArt();
    EXPECT_EQ(vp->RArt(), primera);
    db.Exec("UPDATE DDT SET CDDTSTUSGG = 'I'");
    ASSERT_FALSE(FallaDe([&] { vp->PresupuestarItem(kIddt, "0003", "15/03/2024", a, b); }));
    EXPECT_NE(vp->RArt(), primera);
    EXPECT_EQ(primera->FindObj("IESPNCE")->Value().value_or("?"), "8471301200");
    // A rate put stays until the next budget sets its own.
    vp->SetContizacionDolar(9);
    EXPECT_EQ(vp->ContizacionDolar(), 9);
}

TEKAL_ON_BOTH_ENGINES(Presupuesto);

}  // namespace
}  // namespace murvotest
