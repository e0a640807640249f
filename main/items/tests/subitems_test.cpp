// The item form's sub-item tab in the scripted host: the entry fields, the unit price, the
// insertion with its server check over loopback, taking lines back and removing them,
// and the list's load, save and check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BMain.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BCompartido.h"
#include "core/later/CruceExpo.h"
#include "core/later/FDescItem.h"
#include "core/later/FItem.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "items/FItem.h"
#include "items/Install.h"
#include "items/tests/reglas.h"
#include "rt/date.h"
#include "server/tests/servidor.h"
#include "testsupport/item_fixtures.h"

namespace {

using dorquin::CK_TypeUse;
using testsupport::Ok;

// The form's gAraCall.Iddt and the SBT, DSN and DDT rows of the tests all use this key, so a row a
// test inserts belongs to the item the form holds. It carries IC04, the type whose STA and GEA
// rows SetUp inserts.
constexpr const char* kIddt = "17001IC04000001K";

// An item form on item 0003 of IC04 (type "A": description of one block and label), its
// position's statistical unit "07", the stand-ins of the other groups' members and the
// server check "sd_edt" answering 10.50 and "S".
class SubItemsBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        db->SetOperDate("15/03/2024");
        Globales::gIddt = kIddt;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCstaImpExp = "I";
        Ptr("TABON", 1, "S", "SI");
        Ptr("TABON", 2, "N", "NO");
        Ptr("DEVLIQ", 1, "PES");
        // Each text repeats its number, so a box such as "2135 - Mensaje 2135" shows which rule
        // refused. A test that expects a further message needs its number in this list.
        for (int n : {2002, 2131, 2134, 2135, 2136, 2137, 2139, 2160, 2161, 9024, 9080, 9081, 9082})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTAENT", "S"}});
        // The usages of MARTFOB and CARTUNTDCL come from this row.
        // RemovingTheLastLinesGivesBackTheItemsOwnUsage relies on it, as the FOB field has to
        // leave TStriking once the list is empty.
        testsupport::FilaGea(tdb, "IC04", "A",
                             {{"CGEADESC", "S"},
                              {"CGEAROTU", "S"},
                              {"CGEAQBLQ", 1},
                              {"MARTFOB", "O"},
                              {"CARTUNTDCL", "O"}});
        // One row with two values, which an inserted line shows in its columns 8 and 9 as "10,50"
        // and "S". As the default answer it holds for any position a test enters.
        servicios.PorDefecto("sd_edt", Ok({{"10.50", "S"}}));
        items::Install();
        itemstest::AceptaReglasDeCampos(in);
        in.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        in.Instala(later::BatchFnc::SetItemModif,
                   [this](forms::Form&, bool m) { modif.push_back(m); });
        // Leaves its reference arguments untouched, so the amounts the tests read are not altered
        // by any apportioning.
        in.Instala(later::BatchFnc::ProrrateaMontosItem,
                   [](const rt::Decimal&, rt::Decimal&, rt::Decimal&, rt::Decimal&, rt::Decimal&,
                      rt::Decimal&, const rt::Decimal&, const std::string&) {});
        // Builds a field rule that accepts values above zero and otherwise shows the given message
        // and answers false. It captures the number by value, since the returned rule outlives the
        // call. The three quantity rules share 2135 and the FOB has 2134, so the tests can tell a
        // refused quantity from a refused FOB.
        auto mayorQueCero = [](int32_t mensaje) {
            return [mensaje](const rt::Decimal& v, std::string&) {
                if (v > rt::Decimal(0)) return true;
                Catalogo::MsgError(mensaje);
                return false;
            };
        };
        in.Instala(later::BatchFnc::ValidaMsbtFob, mayorQueCero(2134));
        in.Instala(later::BatchFnc::ValidaSCant, mayorQueCero(2135));
        in.Instala(later::BatchFnc::ValidaSCantEsp, mayorQueCero(2135));
        in.Instala(later::BatchFnc::ValidaQsbtUntEst, mayorQueCero(2135));
        in.Instala(later::FDescItem::DescArt, [this](forms::Form&) { return desc; });
        in.Instala(later::FDescItem::CodRotulo, [this](forms::Form&) { return cod; });
        in.Instala(later::FDescItem::ValRotulo, [this](forms::Form&) { return val; });
        in.Instala(later::FDescItem::SetDescArt,
                   [this](forms::Form&, const std::string& v) { desc = v; });
        in.Instala(later::FDescItem::SetCodRotulo,
                   [this](forms::Form&, const std::string& v) { cod = v; });
        in.Instala(later::FDescItem::SetValRotulo,
                   [this](forms::Form&, const std::string& v) { val = v; });
        // Keeps the codes passed in the order of the calls, so a test can check both which product
        // was removed and that it happened once.
        in.Instala(later::FItem::QuitaProducto,
                   [this](forms::Form&, const std::string& c) { quitados.push_back(c); });
        // The liquidation currency at twice the FOB's.
        in.Instala(later::CruceExpo::CalculoCotizacion,
                   [this](const std::string& desde, const std::string& hasta, const std::string&,
                          const rt::Decimal& monto, const std::string& tipo, const std::string&,
                          rt::Decimal& convertido, rt::Decimal& cotizacion, std::string&) {
                       // Records the pair of currencies and the type of rate, "DOL>PES LIQ" for
                       // the currencies set up here, one entry for each conversion.
                       cambios.push_back(desde + ">" + hasta + " " + tipo);
                       // With the rate fixed at 2, a FOB of 100 gives the 200,00 that the
                       // insertion test expects in column 6.
                       convertido = monto * rt::Decimal(2);
                       cotizacion = rt::Decimal(2);
                       return true;
                   });
        f.Load();
        UtilFnc::LimpiaForm(f);
        f.gModo = 1;
        f.gAraCall.Iddt = kIddt;
        // The item's key is 0003 while the field below shows 0002. The two differ on purpose of
        // the checks: stored rows are found by 0003, and the summary of a line prints "ITEM:
        // 0002".
        f.gAraCall.Nart = "0003";
        f.gAraCall.cddtdevfob = "DOL";
        f.AcNartext.SetText("0002");
        f.AcCarttyp.SetText("A");
        // The declared unit equals the statistical unit "07" set in the next line, so a test that
        // enters just a quantity and a FOB gets the statistical quantity copied. Tests that need
        // differing units change the captions.
        f.AcCartuntdcl.SetText("07");
        f.LaCartuntestDesc.SetCaption("07");
        f.AcIespnce.SetText("8471.30.00.100A");
    }
    void TearDown() override {
        in.Quita();
        later::FItem::InitForm.Install(nullptr);
        servertest::Servidor::TearDown();
    }
    // Leaves a field with this text, as the broker does; false when the field refused it.
    bool Deja(dorquin::Dorquin& campo, const std::string& texto) {
        // Calls the validation handler directly, without moving the focus. cancel starts as false,
        // so the field counts as accepted unless the handler raises it.
        campo.SetText(texto);
        bool cancel = false;
        campo.OnValidate(cancel);
        return !cancel;
    }
    // Enters a sub-item's fields (the FOB last, as it computes the unit price).
    void Entra(const char* cantidad, const char* fob, const char* estadistica = nullptr) {
        // A failed ASSERT here leaves Entra but not the calling test, which goes on with the
        // fields half filled. The first failure reported is then the one to look at.
        ASSERT_TRUE(Deja(f.AcSCant, cantidad));
        // Without a statistical quantity the field is left alone, and leaving the FOB fills it
        // from the declared one when the units agree: "2" and "100" give a statistical quantity of
        // 2 and a unit price of 50,00000.
        if (estadistica) {
            ASSERT_TRUE(Deja(f.dqnQsbtUntEst, estadistica));
        }
        ASSERT_TRUE(Deja(f.acFob, fob));
    }
    // A stored sub-item row of item 0003.
    void Sbt(const char* isbt, const char* unitario, const char* cantidad,
             const std::string& sufijos, rt::Variant especifica = rt::Null) {
        // The FOB is computed from the other two values, for example 2 at 10.5 gives 21, and the
        // statistical quantity repeats the declared one. QSBTDE is null unless given, which the
        // load shows as a blank " " in column 3.
        tdb.Insert("SBT", {{"IDDT", kIddt},
                           {"NART", "0003"},
                           {"ISBT", isbt},
                           {"MSBTUNITAR", rt::Decimal::Parse(unitario)},
                           {"QSBTUNTDCL", rt::Decimal::Parse(cantidad)},
                           {"MSBTFOB", rt::Decimal::Parse(cantidad) * rt::Decimal::Parse(unitario)},
                           {"QSBTUNTEST", rt::Decimal::Parse(cantidad)},
                           {"QSBTDE", especifica},
                           {"CSBTSVL", sufijos}});
    }
    // Lines count from 1. Column 0 is the line's own text, the unit price, and the columns from 1
    // on are its sub-items.
    std::string Columna(int linea, int c) {
        const forms::ListItem& l = f.LVSItem.Item(linea);
        return c == 0 ? l.Text() : l.SubItem(c);
    }
    // The texts of the boxes recorded since the last host.ClearRecord(), in order. Comparing the
    // whole list also catches a box too many.
    std::vector<std::string> Prompts() {
        std::vector<std::string> r;
        for (const auto& b : host.Boxes()) r.push_back(b.prompt);
        return r;
    }

    coretest::Instalaciones in;
    items::FItem f;
    std::vector<bool> modif;
    std::vector<std::string> quitados, cambios;
    std::string desc, cod, val;
};

// Wraps the fixture so that each TEST_P below runs once per database engine. The instantiation at
// the end of the file supplies the engines.
class SubItems : public testsupport::OnEngine<SubItemsBase> {};

// Follows two insertions through the list, the totals, the item's own fields and the server
// requests. The first line is 2 units for 100 (price 50), the second 3 units for 30 (price 10).
TEST_P(SubItems, InsertedLinesGoToTheTopWithTheServerCheckAndTheConversion) {
    desc = "Tornillos";
    // An item code entered before the first insertion. The insertion hands it to QuitaProducto
    // once and forbids the field, and the new line's column 12 stays empty.
    f.dqnCodEAN.SetText("7790001");
    Entra("2", "100");
    EXPECT_EQ(f.dqnQsbtUntEst.Value().ToDecimal(), rt::Decimal(2));  // declared = statistical
    EXPECT_EQ(f.lblPunit.Caption(), "50,00000");
    f.BInsSbt_Click();
    ASSERT_EQ(f.LVSItem.ItemCount(), 1);
    EXPECT_FALSE(f.BPresup.Enabled());  // one line cannot be budgeted
    desc = "";
    Entra("3", "30", "3");
    f.BInsSbt_Click();
    ASSERT_EQ(f.LVSItem.ItemCount(), 2);
    EXPECT_TRUE(host.Boxes().empty()) << Prompts()[0];
    EXPECT_EQ(Columna(1, 0), "10,00000");  // the last one in is on top
    EXPECT_EQ(Columna(2, 0), "50,00000");
    // Columns 1, 2 and 7 are taken from the line itself, so the loop checks the other thirteen.
    // Column 1 is compared by value just after it, which keeps the test independent of how the
    // quantity is formatted.
    const std::vector<std::string> esperadas = {"50,00000",
                                                f.LVSItem.Item(2).SubItem(1),
                                                f.LVSItem.Item(2).SubItem(2),
                                                " ",
                                                "",
                                                "",
                                                "200,00",
                                                f.LVSItem.Item(2).SubItem(7),
                                                "10,50",
                                                "S",
                                                "",
                                                "S",
                                                "",
                                                "Tornillos",
                                                "",
                                                ""};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(Columna(2, c), esperadas[c]) << c;
    EXPECT_EQ(rt::Decimal::Parse("2"), Catalogo::ValorDecimal(Columna(2, 1)));
    // The totals run over both lines: 2 + 3 = 5 units and 100 + 30 = 130 of FOB. The same sums are
    // written into the item's FOB and quantity fields, which turn TStriking because the sub-items
    // now determine them.
    EXPECT_EQ(f.LaCantTotDesc.Caption(), "5,00");
    EXPECT_EQ(f.lblTOTFOB.Caption(), "130,00");
    EXPECT_EQ(f.gTotCantEst, rt::Decimal(5));
    EXPECT_EQ(f.AcMartfob.Value().ToDecimal(), rt::Decimal(130));
    EXPECT_EQ(f.AcQartuntdcl.Value().ToDecimal(), rt::Decimal(5));
    EXPECT_TRUE(f.BPresup.Enabled());
    EXPECT_EQ(f.gAraCall.CArtSBItem, "S");
    EXPECT_EQ(f.dqnCodEAN.TypeUse(), CK_TypeUse::TForbidden);
    EXPECT_EQ(f.AcQartuntdcl.TypeUse(), CK_TypeUse::TStriking);
    EXPECT_EQ(quitados, std::vector<std::string>{"7790001"});
    EXPECT_EQ(cambios, (std::vector<std::string>{"DOL>PES LIQ", "DOL>PES LIQ"}));
    // The entry fields and the sub-item's description are ready for the next one.
    EXPECT_EQ(f.AcSCant.Text() + f.acFob.Text() + f.lblPunit.Caption() + desc, "");
    // One request per insertion. The indexes are the request, its line and the field in that line:
    // field 0 is the position and field 7 the value of Globales::gCstaImpExp.
    const auto pedidos = servicios.Pedidos("sd_edt");
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0][0][0], "8471.30.00.100A");
    EXPECT_EQ(pedidos[0][0][7], "I");
}

// The limit itself is refused: 1.000.000.000.000 fails, while a price 0,00001 below it passes.
TEST_P(SubItems, AUnitPriceOfTenToTheTwelveIsRefused) {
    // The field limits cannot reach a price just below: the caption carries it.
    for (const char* precio : {"999.999.999.999,99999", "1.000.000.000.000,00000"}) {
        SCOPED_TRACE(precio);
        host.ClearRecord();
        // With no quantity there is nothing to divide the FOB by, so leaving the FOB judges the
        // price already in the caption.
        f.AcSCant.SetText("");
        f.lblPunit.SetCaption(precio);
        const bool acepta = Deja(f.acFob, "5");
        // The first digit tells the two cases apart: the price starting with 9 is the one to be
        // accepted.
        EXPECT_EQ(acepta, std::string(precio)[0] == '9');
        EXPECT_EQ(Prompts(), acepta ? std::vector<std::string>{}
                                    : std::vector<std::string>{"Precio unitario inválido"});
    }
    host.ClearRecord();
    // The same limit reached by calculation: 99999999999,99 divided by 0,01 is 9.999.999.999.999,
    // above ten to the twelve.
    ASSERT_TRUE(Deja(f.AcSCant, "0,01"));
    EXPECT_FALSE(Deja(f.acFob, "99999999999,99"));
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Precio unitario inválido"});
}

// Leaving the FOB copies the declared quantity to whichever of the other two has the declared unit
// "07". The three cases cover the statistical one, the specific one and neither. The unit price is
// 24 / 12 = 2 in all of them.
TEST_P(SubItems, LeavingTheFobCopiesTheQuantityByUnit) {
    struct Caso {
        const char* estadistica;
        const char* especifica;
        const char* estSale;
        const char* espSale;
    };
    // Declared unit "07" against the position's statistical and specific units.
    for (const Caso c : {Caso{"07", "", "12", ""}, {"11", "07", "", "12"}, {"11", "11", "", ""}}) {
        SCOPED_TRACE(std::string(c.estadistica) + "/" + c.especifica);
        f.LaCartuntestDesc.SetCaption(c.estadistica);
        f.LaCartundeDesc.SetCaption(c.especifica);
        // Each case starts from empty, optional fields. Otherwise the 12 copied in one case would
        // still be there in the next and hide a missing copy.
        for (dorquin::Dorquin* q : {&f.AcSCant, &f.AcSCantEsp, &f.dqnQsbtUntEst}) {
            q->SetTypeUse(CK_TypeUse::TOptional);
            q->SetText("");
        }
        f.AcSCant.SetText("12");
        ASSERT_TRUE(Deja(f.acFob, "24"));
        // An empty field reads as an empty text and not as zero. Normalising drops trailing zeros,
        // so 12.00 compares equal to "12".
        auto valor = [](dorquin::Dorquin& q) {
            return q.Text().empty() ? std::string() : q.Value().ToDecimal().Normalized().ToString();
        };
        EXPECT_EQ(valor(f.dqnQsbtUntEst), c.estSale);
        EXPECT_EQ(valor(f.AcSCantEsp), c.espSale);
        EXPECT_EQ(f.lblPunit.Caption(), "2,00000");
    }
}

// The FOB is refused by its own rule even though no valid quantity was entered, and each refusal
// shows a single box.
TEST_P(SubItems, TheFieldRulesRefuseZero) {
    EXPECT_FALSE(Deja(f.AcSCant, "0"));
    EXPECT_FALSE(Deja(f.acFob, "0"));
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"2135 - Mensaje 2135", "2134 - Mensaje 2134"}));
}

// Each case breaks one insertion rule and keeps the others satisfied as far as the check gets, so
// exactly one message may appear. A new rule in BInsSbt_Click can change which message comes first
// for these inputs.
TEST_P(SubItems, TheInsertionRefusesInItsOrderAndChangesNothing) {
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"no statistical quantity", [] {}, "2002 - Mensaje 2002"},
        {"statistical differs",
         [this] {
             Entra("12", "120");
             f.dqnQsbtUntEst.SetText("10");  // as the field passed before the unit changed
             // Marks the text as already validated without running the field's rule, so the
             // difference of 12 against 10 gets as far as the insertion, which has to find it.
             f.dqnQsbtUntEst.SetIsTextOk(true);
         },
         "2160 - Mensaje 2160"},
        {"no suffixes",
         [this] {
             f.gAraCall.PosTieneSuf = true;
             Entra("12", "120");
         },
         "2137 - Mensaje 2137"},
        {"specific differs",
         [this] {
             // With the statistical unit "11" and the specific unit "07", the declared quantity
             // must match the specific one. That is why the statistical 12 is entered by hand and
             // the specific quantity is then changed to 10.
             f.LaCartuntestDesc.SetCaption("11");
             f.LaCartundeDesc.SetCaption("07");
             BMain::AplicaIndicador(f.AcSCantEsp, "F");
             Entra("12", "120", "12");
             f.AcSCantEsp.SetText("10");
             f.AcSCantEsp.SetIsTextOk(true);
         },
         "2161 - Mensaje 2161"},
        {"same suffixes and price",
         [this] {
             // 120 / 12 gives 10,00000, the price of this line, and neither has suffixes. Both
             // parts of the comparison match, so the new sub-item counts as a repeat.
             forms::ListItem& l = f.LVSItem.AddItem("10,00000");
             l.SetSubItem(10, "");
             Entra("12", "120");
         },
         "2139 - Mensaje 2139"},
        {"300 lines",
         [this] {
             // The list already holds its 300 lines, so the next one is refused. Their price of
             // 1,00000 differs from the new 10,00000, which keeps the repeated sub-item rule out
             // of the way.
             for (int i = 0; i < 300; ++i) f.LVSItem.AddItem("1,00000");
             Entra("12", "120");
         },
         "9082 - Mensaje 9082"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The list, fields, units and suffix flag go back to their starting values before prepara
        // runs, since the cases change them and would otherwise affect one another.
        f.LVSItem.Clear();
        host.ClearRecord();
        for (dorquin::Dorquin* q : {&f.AcSCant, &f.acFob, &f.AcSCantEsp, &f.dqnQsbtUntEst})
            q->SetText("");
        f.LaCartuntestDesc.SetCaption("07");
        f.LaCartundeDesc.SetCaption("");
        f.gAraCall.PosTieneSuf = false;
        c.prepara();
        // Counted after prepara, because two of the cases add lines of their own.
        const int antes = f.LVSItem.ItemCount();
        f.BInsSbt_Click();
        EXPECT_EQ(f.LVSItem.ItemCount(), antes);
        EXPECT_EQ(Prompts(), std::vector<std::string>{c.mensaje});
    }
    // All the refusals come before the server check, so none of the cases has sent a request.
    EXPECT_TRUE(servicios.Pedidos("sd_edt").empty());
}

TEST_P(SubItems, TheSummaryOfALineEndsWithItsSubItemNumber) {
    f.gAraCall.IddtApu = "17001IC04000009X";
    f.gAraCall.PosTieneSuf = true;
    f.LaCartundeDesc.SetCaption("11");
    for (int i = 0; i < 3; ++i) {
        // Each column holds its own number as text, so the expected summary shows which column
        // feeds each row: for example column 7 gives the statistical quantity and column 10 the
        // suffixes.
        forms::ListItem& l = f.LVSItem.AddItem("50,00000");
        for (int c = 1; c <= 12; ++c) l.SetSubItem(c, "c" + std::to_string(c));
    }
    EXPECT_EQ(f.ResumenLinea(3),
              "Monto FOB Unitario: 50,00000\r\n"
              "Cantidad de Unidades: c1\r\n"
              "Monto FOB: c2\r\n"
              "Cantidad de Unidades Específicas: c3\r\n"
              "Cantidad de Unidades Estadísticas: c7\r\n"
              "Sufijos de Valor: c10\r\n"
              "Código EAN: c12\r\n"
              "LAPI: 17001IC04000009X\r\n"
              "ITEM: 0002\r\n"
              "SUBITEM: 0003");
    // In mode 2 a double click shows a box and leaves the line in the list. In mode 1, set by
    // SetUp, it offers to take the line back into the fields.
    f.gModo = 2;
    f.Solapas().SetTab(4);
    f.LVSItem.UserDblClickItem(f.LVSItem.Item(3));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
    EXPECT_EQ(f.LVSItem.ItemCount(), 3);
}

TEST_P(SubItems, ALineTakenBackReturnsToTheFieldsAndAgainToTheTop) {
    desc = "Tuercas";
    cod = "R1";
    val = "v";
    // The row for label R1 of type IC04, in force on the operation date 15/03/2024 that SetUp
    // sets.
    tdb.Insert("RSR", {{"ISTA", "IC04"},
                       {"CRSRROT", "R1"},
                       {"DRSREFF", rt::Date(2000, 1, 1)},
                       {"DRSRFIN", rt::Date(3001, 1, 1)}});
    Entra("2", "100");
    f.BInsSbt_Click();
    Entra("4", "40");
    f.BInsSbt_Click();
    ASSERT_EQ(f.LVSItem.ItemCount(), 2);
    host.Answer(forms::Answer::Yes);
    f.LVSItem.UserDblClickItem(f.LVSItem.Item(2));
    ASSERT_EQ(f.LVSItem.ItemCount(), 1);
    EXPECT_EQ(host.LastBox().title, "Mensaje 9080");
    EXPECT_EQ(f.AcSCant.Value().ToDecimal(), rt::Decimal(2));
    EXPECT_EQ(f.lblPunit.Caption(), "50,00000");
    EXPECT_EQ(desc + cod + val, "TuercasR1v");
    EXPECT_EQ(f.lblTOTFOB.Caption(), "40,00");
    // A quantity being entered blocks taking another line back.
    f.LVSItem.UserDblClickItem(f.LVSItem.Item(1));
    EXPECT_EQ(f.LVSItem.ItemCount(), 1);
    // Inserting it again puts it on top, so a line taken back and re-entered moves from place 2 to
    // place 1, and its sub-item number changes with it.
    f.BInsSbt_Click();
    ASSERT_EQ(f.LVSItem.ItemCount(), 2);
    EXPECT_EQ(Columna(1, 0), "50,00000");
    EXPECT_EQ(Columna(1, 13), "Tuercas");
}

TEST_P(SubItems, RemovingTheLastLinesGivesBackTheItemsOwnUsage) {
    Entra("2", "100");
    f.BInsSbt_Click();
    Entra("4", "40");
    f.BInsSbt_Click();
    ASSERT_EQ(f.LVSItem.ItemCount(), 2);
    f.LVSItem.UserClickItem(f.LVSItem.Item(1));
    f.BBajSbt_Click();
    EXPECT_EQ(f.LVSItem.ItemCount(), 1);
    EXPECT_FALSE(f.BPresup.Enabled());
    EXPECT_EQ(f.lblTOTFOB.Caption(), "100,00");
    f.LVSItem.UserClickItem(f.LVSItem.Item(1));
    // The key handler removes the selected line just as the button does. With the list empty the
    // totals return to zero, the sub-item flag to "N" and BPresup is enabled again.
    int tecla = 46, shift = 0;
    f.LVSItem.OnKeyDown(tecla, shift);
    EXPECT_EQ(f.LVSItem.ItemCount(), 0);
    EXPECT_TRUE(f.BPresup.Enabled());
    EXPECT_EQ(f.LaCantTotDesc.Caption(), "0,00");
    EXPECT_EQ(f.gTotCantEst, rt::Decimal(0));
    EXPECT_EQ(f.gAraCall.CArtSBItem, "N");
    EXPECT_NE(f.AcMartfob.TypeUse(), CK_TypeUse::TStriking);  // GEA's usage again
    f.BBajSbt_Click();                                        // nothing selected: nothing happens
    EXPECT_TRUE(host.Boxes().empty());
}

// Loads three rows numbered 3, 7 and 10 and saves them again. Everything but the number must come
// back unchanged, including columns the list does not let the user enter.
TEST_P(SubItems, RowsWithGapsLoadInOrderAndASaveGivesThemBackNumberedFromOne) {
    // isbt + 2 skips the first two characters, so "0010" gives the quantity "10". The suffixes
    // differ in each row, since equal suffixes and price would make the load merge them.
    for (const char* isbt : {"0003", "0007", "0010"})  // quantities 3, 7 and 10
        Sbt(isbt, "12.34567", isbt + 2, std::string("S") + isbt + "-", rt::Decimal::Parse("1.25"));
    tdb.Exec("UPDATE SBT SET MSBTFOBDOL = 1234.56, QSBTVALST = 0.5, IEXT = 'E', ISBTREF = '0002'");
    const char* columnas =
        "MSBTFOB, QSBTUNTDCL, QSBTUNTDSP, MSBTUNITAR, QSBTDE, CSBTSVL, IEXT, ISBTREF, MSBTFOBDOL, "
        "QSBTUNTEST, QSBTVALST";
    // Joins the number and the eleven columns of each row into one text, so that before and after
    // compare in one step. ISBT comes first because its four characters are replaced later.
    auto filas = [&] {
        std::vector<std::string> r;
        auto rs = tdb.Query(std::string("SELECT ISBT, ") + columnas + " FROM SBT ORDER BY ISBT");
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string fila;
            for (int c = 0; c < 12; ++c) fila += rs->Fields().Item(c).Value().ToString() + "|";
            r.push_back(fila);
        }
        return r;
    };
    // The save writes the declared quantity into QSBTUNTDSP as well, so the stored rows must
    // already agree before the snapshot is taken.
    tdb.Exec("UPDATE SBT SET QSBTUNTDSP = QSBTUNTDCL");
    auto antes = filas();
    f.CargoSubItm();
    ASSERT_EQ(f.LVSItem.ItemCount(), 3);
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(Columna(1, 10), "S0003-");
    f.AcQartunde.SetValue(rt::Decimal(1));
    // The list is now the sole holder of the data: whatever Actualiza_SBT writes comes from what
    // the load kept.
    tdb.Exec("DELETE FROM SBT");
    ASSERT_TRUE(f.Actualiza_SBT());
    const char* numeros[] = {"0001", "0002", "0003"};
    // Changes just the leading number, for example "0007|" to "0002|", as the save numbers the
    // lines by their order.
    for (int i = 0; i < 3; ++i) antes[i].replace(0, 4, numeros[i]);
    EXPECT_EQ(filas(), antes);
}

// Rows with the same price and suffixes become one line. Of the five rows, 0003, 0007 and 0011
// merge, 0010 stays apart because the comparison respects case, and 0000 does not become a line.
TEST_P(SubItems, LoadMergesDuplicatesOnceAndTheSaveNumbersTheLinesFromOne) {
    Sbt("0003", "10.5", "2", "AA01-");
    Sbt("0007", "10.5", "3", "AA01-", rt::Decimal(4));  // the same sub-item as 0003
    Sbt("0010", "10.5", "5", "aa01-");                  // suffixes differ in case
    Sbt("0011", "10.5", "6", "AA01-");                  // a second duplicate
    Sbt("0000", "0", "0", "ZZ00-");
    tdb.Insert("DSN", {{"IDDT", kIddt},
                       {"NART", "0003"},
                       {"ISBT", "0010"},
                       {"NDSNBLQ", 1},
                       {"CDSNDSC", "de la 0010"}});
    f.CargoSubItm();
    ASSERT_EQ(f.LVSItem.ItemCount(), 2);
    // There are two duplicates but one message, shown for the whole load.
    EXPECT_EQ(Prompts(),
              std::vector<std::string>{
                  "Se han encontrado subitems duplicados, los cuales han sido eliminados"});
    EXPECT_EQ(host.LastBox().title, "Item");
    // The merged line holds the 6 units of row 0011, not a sum. Its blank specific quantity also
    // comes from 0011, although 0007 had 4.
    EXPECT_EQ(Columna(1, 1), "6,00");  // the place of the first, the values of the last
    EXPECT_EQ(Columna(1, 3), " ");
    // A loaded line starts without a server check, unlike an inserted one, which has "S" in this
    // column.
    EXPECT_EQ(Columna(1, 11), "N");
    EXPECT_EQ(Columna(2, 13), "de la 0010");
    // The totals count the merged lines once: 6 + 5 = 11.
    EXPECT_EQ(f.LaCantTotDesc.Caption(), "11,00");
    EXPECT_EQ(f.gTotCantEst, rt::Decimal(11));
    EXPECT_EQ(f.gAraCall.CArtSBItem, "S");

    // A second load rebuilds the list instead of adding to it: the two lines from before and the
    // new one make three.
    Sbt("0012", "1", "1", "BB01-");
    f.CargoSubItm();
    ASSERT_EQ(f.LVSItem.ItemCount(), 3);
    // With no specific quantity on the item, blank ones are stored as null. The writer test below
    // covers the other case, where they are stored as 0.
    f.AcQartunde.SetText("");
    tdb.Exec("DELETE FROM SBT WHERE ISBT <> '0000'");
    ASSERT_TRUE(f.Actualiza_SBT());
    auto rs = tdb.Query(
        "SELECT ISBT, QSBTUNTDCL, QSBTUNTDSP, MSBTUNITAR, QSBTDE, CSBTSVL FROM SBT "
        "WHERE ISBT <> '0000' ORDER BY ISBT");
    std::vector<std::string> filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas.push_back(
            rs->Value("ISBT").ToString() + " " + rs->Value("QSBTUNTDCL").ToDecimal().ToString() +
            " " + rs->Value("QSBTUNTDSP").ToDecimal().ToString() + " " +
            rs->Value("MSBTUNITAR").ToDecimal().ToString() + " " +
            (rs->Value("QSBTDE").IsNull() ? "null" : "0") + " " + rs->Value("CSBTSVL").ToString());
    EXPECT_EQ(filas, (std::vector<std::string>{"0001 6.00 6.00 10.50000 null AA01-",
                                               "0002 5.00 5.00 10.50000 null aa01-",
                                               "0003 1.00 1.00 1.00000 null BB01-"}));
}

// Covers how the writer stores a blank specific quantity and a code of "0", and that an error in
// one line leaves no rows behind.
TEST_P(SubItems, TheSubItemWriterStoresBlanksAndCodesAsTheItemAsksAndFailsWhole) {
    for (const char* codigo : {"0", "7790001"}) {
        forms::ListItem& l = f.LVSItem.AddItem("1,00000");
        l.SetSubItem(1, "1,00");
        l.SetSubItem(3, " ");
        l.SetSubItem(12, codigo);
    }
    // This makes the blank in column 3 be stored as 0 for both lines. The code "0" is stored as
    // null, while 7790001 is kept.
    f.AcQartunde.SetValue(rt::Decimal(2));  // the item has a specific quantity
    ASSERT_TRUE(f.Actualiza_SBT());
    EXPECT_EQ(tdb.Count("SBT", "QSBTDE = 0"), 2);
    EXPECT_EQ(tdb.Count("SBT", "CSBTCODEAN IS NULL AND ISBT = '0001'"), 1);
    EXPECT_EQ(tdb.Count("SBT", "CSBTCODEAN = '7790001' AND ISBT = '0002'"), 1);

    tdb.Exec("DELETE FROM SBT");
    // The database refuses the second line after the first one was inserted. The count of 0 at the
    // end shows that the first is undone too.
    tdb.Refuse("no_sbt", "BEFORE INSERT", "SBT", "NEW.ISBT = '0002'", "no");
    try {
        f.Actualiza_SBT();
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        // The error passes on to the caller with the method's name at the end of its source.
        EXPECT_TRUE(coretest::EndsWith(e.Source(), " - FItem.Actualiza_SBT")) << e.Source();
    }
    EXPECT_EQ(tdb.Count("SBT"), 0);
}

TEST_P(SubItems, AnItemWithoutSubItemsTakesItsOwnSuffixes) {
    Sbt("0000", "0", "0", "AA01-BB02-");
    // Set to "S" beforehand, so the "N" expected below has to come from the load.
    f.gAraCall.CArtSBItem = "S";
    f.CargoSubItm();
    EXPECT_EQ(f.LVSItem.ItemCount(), 0);
    EXPECT_EQ(f.gAraCall.CArtSBItem, "N");
    EXPECT_EQ(f.gAraCall.SufijosIng, "AA01-BB02-");
    // The text is split at each hyphen, and as it ends with one, the last of the three pieces is
    // empty.
    EXPECT_EQ(f.gSufijos, (std::vector<std::string>{"AA01", "BB02", ""}));
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(SubItems, TheListCheckRefusesOneLineLinesWithoutSuffixesAndAnExcessFob) {
    // The declaration's FOB of 100 is the ceiling for the item. An item FOB of 150 is refused with
    // or without lines, and exactly 100 passes.
    tdb.Insert("DDT", {{"IDDT", kIddt}, {"IDDTEXT", kIddt}, {"MDDTFOB", rt::Decimal(100)}});
    auto linea = [this](const char* sufijos) {
        forms::ListItem& l = f.LVSItem.AddItem("1,00000");
        l.SetSubItem(10, sufijos);
        l.SetSubItem(13, "  una\r\ndescripción ");
    };
    struct Caso {
        int lineas;
        bool conSufijos;
        const char* fob;
        const char* mensaje;  // "" passes
    };
    for (const Caso c : {Caso{1, false, "10", "2136 - Mensaje 2136"},
                         {2, true, "10", "Mensaje 9024"},
                         {2, false, "150", "2131 - Mensaje 2131"},
                         {0, false, "150", "2131 - Mensaje 2131"},
                         {2, false, "100", ""}}) {
        SCOPED_TRACE(std::to_string(c.lineas) + " " + c.fob);
        f.LVSItem.Clear();
        host.ClearRecord();
        f.gAraCall.PosTieneSuf = c.conSufijos;
        // The first line gets suffixes and the later ones none, so with two lines and a position
        // that needs suffixes, the second line is the one refused.
        for (int i = 0; i < c.lineas; ++i) linea(i == 0 ? "AA01-" : "");
        f.AcMartfob.SetText(c.fob);
        EXPECT_EQ(f.ValidaSubItems(), std::string(c.mensaje).empty());
        EXPECT_EQ(Prompts(), std::string(c.mensaje).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.mensaje});
    }
    // The passing check normalised the descriptions and dropped the unused suffixes.
    EXPECT_EQ(Columna(1, 13), "una descripción");
    EXPECT_EQ(Columna(1, 10), "");
    // A refused line is marked and tab 4 shown.
    f.LVSItem.Clear();
    f.gAraCall.PosTieneSuf = true;
    linea("AA01-");
    // A blank counts as no suffix, so this line is refused although the column is not empty.
    linea(" ");
    // Starts on another tab, so that tab 4 at the end is the work of the check.
    f.Solapas().SetTab(0);
    EXPECT_FALSE(f.ValidaSubItems());
    EXPECT_TRUE(f.LVSItem.Item(2).Bold());
    EXPECT_EQ(f.LVSItem.Item(2).ToolTipText(), "Mensaje 9024");
    EXPECT_EQ(f.Solapas().Tab(), 4);
}

TEST_P(SubItems, AChangedPositionThatDropsTheSubItemsStartsTheirTotalsAgain) {
    // Accepts any position and gives it the statistical unit "07", with "N" for suffixes and
    // specific unit, so the outcome depends on the form's own handling of the change.
    in.Instala(later::BatchFnc::ValidaPosicion, [](std::string&, std::string& est, std::string& suf,
                                                   std::string& esp, std::string&, std::string&) {
        est = "07";
        suf = "N";
        esp = "N";
        return true;
    });
    in.Instala(later::BatchFnc::PartirTexto, [](const std::string&, std::vector<std::string>&) {});
    Entra("2", "100");
    f.BInsSbt_Click();
    ASSERT_EQ(f.gTotCantEst, rt::Decimal(2));
    // A previous position different from the one in the field makes AplicaPosicion treat it as
    // changed and ask about the sub-items.
    f.gIespnceAnt = "0101.10.00.1000";
    host.Answer(forms::Answer::Yes);  // drop the sub-items
    std::string error;
    ASSERT_TRUE(f.AplicaPosicion(error));
    EXPECT_EQ(f.LVSItem.ItemCount(), 0);
    EXPECT_EQ(f.gTotCantEst, rt::Decimal(0));
}

TEST_P(SubItems, DisablingTheTabEmptiesTheListButLeavesTheTotals) {
    f.LVSItem.AddItem("1,00000");
    f.lblTOTFOB.SetCaption("10,00");
    f.gTotCantEst = rt::Decimal(3);
    // Disabling clears the lines and sets the flag to "N", but the FOB total keeps its 10,00. A
    // caller that wants the totals at zero has to reset them itself.
    later::FItem::HabSBT(f, false);
    EXPECT_EQ(f.LVSItem.ItemCount(), 0);
    EXPECT_FALSE(f.Solapas().TabEnabled(4));
    EXPECT_EQ(f.lblTOTFOB.Caption(), "10,00");
    EXPECT_EQ(f.gAraCall.CArtSBItem, "N");
    later::FItem::HabSBT(f, true);
    EXPECT_TRUE(f.Solapas().TabEnabled(4));
    // An "S" in column 11 is what an insertion leaves after its server check. InvalidaLlamadoEDT
    // turns it back to "N" and keeps the line.
    f.LVSItem.AddItem("1,00000").SetSubItem(11, "S");
    later::FItem::InvalidaLlamadoEDT(f);
    EXPECT_EQ(Columna(1, 11), "N");
}

TEKAL_ON_BOTH_ENGINES(SubItems);

}  // namespace
