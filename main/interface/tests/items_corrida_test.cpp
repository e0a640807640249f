// The item check run: the destination's item rules, the loop with its caption and bar,
// cancel, the item type, the tariff position (over loopback), the coefficient and the
// declared unit.
#include <gtest/gtest.h>

#include "interface/tests/items_fixture.h"

namespace interfacetest {
namespace {

// Has no members of its own; records, error rows and the test server are all reached through
// ItemsBase.
class ItemsCorridaBase : public ItemsBase {
  protected:
    using ItemsBase::ItemsBase;
};

class ItemsCorrida : public testsupport::OnEngine<ItemsCorridaBase> {};

// The reading panel as far as the item phase writes to it.
class CorridaPanel : public forms::Form {
  public:
    // The tests construct it locally, so any pointer to its controls must be dropped before the
    // test ends.
    CorridaPanel() : Form("FMain") {}
    // Handed to VerificaItems as an argument, whereas the bar is found through Run().barra.
    forms::Label& lblMensajes = Add<forms::Label>("lblMensajes", {0, 0, 4000, 400});
    forms::ProgressBar& pgrLee = Add<forms::ProgressBar>("pgrLee", {0, 500, 4000, 200});
};

// The item and cover are chosen so that each later step would leave a trace if it ran.
TEST_P(ItemsCorrida, WithoutItemRulesOneRowAndNothingElse) {
    tdb.Exec("DELETE FROM GEA");
    // With item rules present, a missing type and coefficient would each add a record; the
    // unchanged record count shows that neither step ran.
    Item(1, 2, {{"MARTCOEFIC", "-"}, {"CARTTYP", "-"}});
    // A cover FOB of 5 differs from the item's value, so a totals check would add a second row.
    R("DDT", 0, 1, "MDDTFOB", "5,00");
    LeeArchivo::Run().montoFob = rt::Decimal(5);
    const auto antes = LeeArchivo::detail::Registros(rs).size();
    EXPECT_FALSE(Corre());
    // The row is filed under item 0, as it concerns the destination and no single item.
    EXPECT_EQ(Errores(), std::vector<std::string>{Hallazgo(
                             0,
                             "ERROR: El código de Destinación no esta en GEA. Tiene inconsistencia "
                             "en los datos.")});
    EXPECT_EQ(LeeArchivo::detail::Registros(rs).size(), antes);
    // The tariff position was not looked up either.
    EXPECT_TRUE(servicios.Pedidos("sa_ktax").empty());
}

// Only the absent type makes the run fail. The lower-case "g" is treated as wrong rather than as
// G, and a wrong value gives a row but is left in place.
TEST_P(ItemsCorrida, ItemTypeAbsentWrongOrLowerCase) {
    Item(1, 2, {{"CARTTYP", "g"}});
    Item(2, 3, {{"CARTTYP", "-"}, {"NARTPRDFIN", "0001"}});
    Item(3, 4, {{"CARTTYP", "X"}});
    // 300 is three items of 100, so an item left out of the total would show up as an extra row.
    R("DDT", 0, 1, "MDDTFOB", "300,00");
    LeeArchivo::Run().montoFob = rt::Decimal(300);
    EXPECT_FALSE(Corre());
    EXPECT_EQ(
        Errores(),
        (std::vector<std::string>{
            Hallazgo(1,
                     "El campo CARTTYP de la tabla ART contiene un valor erroneo. Linea Nº 101, "
                     "campo = CARTTYP"),
            Hallazgo(2, "Falta el campo CARTTYP de la tabla ART., campo = CARTTYP"),
            Hallazgo(3,
                     "El campo CARTTYP de la tabla ART contiene un valor erroneo. Linea Nº 119, "
                     "campo = CARTTYP")}));
    // Raised by filling in item 2's type.
    EXPECT_TRUE(LeeArchivo::Run().conCorrecciones);
    // Item 2 gains type N, counts as neither G nor D (its associated item goes, its FOB
    // adds up: 300 against the cover, no totals row); the others keep their value.
    EXPECT_EQ(Staged("ART", 2, "CARTTYP"), std::vector<std::string>{"N/200"});
    EXPECT_TRUE(Staged("ART", 2, "NARTPRDFIN").empty());
    EXPECT_EQ(Staged("ART", 1, "CARTTYP"), std::vector<std::string>{"g/0"});
    EXPECT_EQ(Staged("ART", 3, "CARTTYP"), std::vector<std::string>{"X/0"});
}

// The type row is written, yet the run still returns true; callers cannot take a true result to
// mean an empty error list.
TEST_P(ItemsCorrida, WarningsAloneKeepTheResult) {
    Item(1, 2, {{"CARTTYP", "X"}});
    EXPECT_TRUE(Corre());
    EXPECT_EQ(Errores().size(), 1u);
}

// Unlike a type that is filled in, an added coefficient leaves neither a row nor the correction
// flag.
TEST_P(ItemsCorrida, MissingCoefficientIsAddedSilently) {
    Item(1, 2, {{"MARTCOEFIC", "-"}});
    Item(2, 3, {{"MARTCOEFIC", "0,5"}});
    EXPECT_TRUE(Corre());
    EXPECT_TRUE(Errores().empty());
    EXPECT_FALSE(LeeArchivo::Run().conCorrecciones);
    EXPECT_EQ(Staged("ART", 1, "MARTCOEFIC"), std::vector<std::string>{"0/131"});
    EXPECT_EQ(Staged("ART", 2, "MARTCOEFIC"), std::vector<std::string>{"0,5/0"});
    // The added records carry the item's ART block and no line.
    for (const auto& r : LeeArchivo::detail::Registros(rs))
        if (r.campo == "MARTCOEFIC" && r.item == 1) {
            // The block number passed to Item(1, 2).
            EXPECT_EQ(r.bloque, 2);
            EXPECT_EQ(r.linea, "");
        }
}

// An absent, an expired and an unknown unit all end in message 2101; only the two that were
// written carry a line number.
TEST_P(ItemsCorrida, DeclaredUnitAbsentOrInvalidWithoutABox) {
    Item(1, 2, {{"CARTUNTDCL", "-"}});
    Item(2, 3, {{"CARTUNTDCL", "99"}});  // expired
    Item(3, 4, {{"CARTUNTDCL", "XX"}});
    EXPECT_FALSE(Corre());
    EXPECT_EQ(Errores(), (std::vector<std::string>{
                             Hallazgo(1, "2101 - Mensaje 2101, campo = CARTUNTDCL"),
                             Hallazgo(2, "2101 - Mensaje 2101 Linea Nº 111, campo = CARTUNTDCL"),
                             Hallazgo(3, "2101 - Mensaje 2101 Linea Nº 120, campo = CARTUNTDCL")}));
    // The problem is reported through rows alone, without stopping the run for a message box.
    EXPECT_TRUE(Cajas().empty());
}

// Positions against the test customs server over loopback.
TEST_P(ItemsCorrida, PositionsConfirmedRefusedAndUnreachable) {
    // Scripts a refusal for this position on this date, the two values the check sends.
    servicios.Responde("sa_ktax", {"0101.29.00.000", "20070315"},
                       {{"ERR", "Posición vencida"}, {}});
    // A missing position is reported without asking the server.
    Item(1, 2, {{"IESPNCE", "-"}});
    // Fails the letter check, which comes before any request.
    Item(2, 3, {{"IESPNCE", kPosLetraMala}});
    Item(3, 4, {{"IESPNCE", "0101.29.00.000L"}});  // refused by the server
    // Sent as 8471.30.00.100, with dots and without its letter, while the record keeps the
    // original spelling.
    Item(4, 5, {{"IESPNCE", "84713000100G"}});     // confirmed, kept as written
    Item(5, 6, {{"IESPNCE", "8471.30"}});          // refused by its form
    EXPECT_FALSE(Corre());
    const std::string invalida = "La posición arancelaria es inválida., campo = IESPNCE";
    EXPECT_EQ(Errores(),
              (std::vector<std::string>{
                  Hallazgo(1, "Falta el campo IESPNCE de la tabla ART., campo = IESPNCE"),
                  Hallazgo(2, invalida), Hallazgo(3, invalida), Hallazgo(5, invalida)}));
    EXPECT_EQ(Staged("ART", 4, "IESPNCE"), std::vector<std::string>{"84713000100G/0"});
    // Only the letter-checked positions reach the server; no box is shown.
    const auto pedidos = servicios.Pedidos("sa_ktax");
    // Stops here on a wrong count, since the next lines index both requests.
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0][0], (std::vector<std::string>{"0101.29.00.000", "20070315"}));
    EXPECT_EQ(pedidos[1][0], (std::vector<std::string>{"8471.30.00.100", "20070315"}));
    // One description request against two position requests: the refused position does not get
    // that far.
    EXPECT_EQ(servicios.Pedidos("sd_descvor").size(), 1u);
    EXPECT_TRUE(Cajas().empty());
}

// An unreachable server gives message 16 instead of the invalid-position text. The run fails but
// goes on to the next item, and no other row follows for either item.
TEST_P(ItemsCorrida, AStoppedServerIsNoBadPosition) {
    server.Stop();
    Item(1, 2);
    Item(2, 3, {{"IESPNCE", kPosConEspecifica}});
    EXPECT_FALSE(Corre());
    EXPECT_EQ(Errores(),
              (std::vector<std::string>{Hallazgo(1, "16 - Mensaje 16, campo = IESPNCE"),
                                        Hallazgo(2, "16 - Mensaje 16, campo = IESPNCE")}));
    EXPECT_TRUE(Cajas().empty());
}

// The quantities are set to pass the cross-check: 5 of statistical unit 01 equals the 5 net
// kilograms, and the declared unit 07 matches neither 01 nor 03, so nothing else is compared.
// Agreement is what lets both unit fields be added.
TEST_P(ItemsCorrida, TheUnitsOfThePositionReachTheItem) {
    // Position with statistical unit 01 and specific unit 03: the unit fields are added.
    Item(1, 2,
         {{"IESPNCE", kPosConEspecifica},
          {"CARTUNTDCL", "07"},
          {"QARTUNTEST", "5"},
          {"QARTKGRNET", "5"},
          {"QARTDE", "4"}});
    EXPECT_TRUE(Corre());
    EXPECT_TRUE(Errores().empty());
    EXPECT_EQ(Staged("ART", 1, "CARTUNTEST"), std::vector<std::string>{"01/200"});
    EXPECT_EQ(Staged("ART", 1, "CARTUNDE"), std::vector<std::string>{"03/200"});
}

TEST_P(ItemsCorrida, CaptionAndBarFor150Items) {
    CorridaPanel panel;
    // Borrowed pointer to a control of the local panel, cleared again below.
    LeeArchivo::Run().barra = &panel.pgrLee;
    // Starts close to the top so that the wrap from 99 to 1 comes at the third item.
    panel.pgrLee.SetValue(97);
    // Without a position no request goes to the server; the rows this causes are not looked at.
    for (int i = 1; i <= 150; ++i) Item(i, i + 1, {{"IESPNCE", "-"}});
    std::vector<std::string> leyendas;
    std::vector<int> barra;
    // Events may be processed several times per item, so a sample is taken only when the caption
    // changes, together with the bar's value at that moment.
    host.OnDoEvents([&] {
        const std::string c = panel.lblMensajes.Caption();
        if (leyendas.empty() || leyendas.back() != c) {
            leyendas.push_back(c);
            barra.push_back(panel.pgrLee.Value());
        }
    });
    LeeArchivo::VerificaItems(rs, &panel.lblMensajes);
    // The hook captures locals by reference and must not outlive them.
    host.OnDoEvents({});
    // Left set, it would point to a destroyed control once the panel goes out of scope.
    LeeArchivo::Run().barra = nullptr;
    // One sample from before the loop plus one per item; as an ASSERT it also guards the indexing
    // up to 150.
    ASSERT_EQ(leyendas.size(), 151u);  // the first call sees the label before item 1
    for (int i = 1; i <= 150; ++i) {
        EXPECT_EQ(leyendas[i],
                  "Verificando los datos de los ítems ...  " + std::to_string(i) + " de 150");
        EXPECT_GE(barra[i], 1);
        EXPECT_LE(barra[i], 99);
    }
    // The bar has already advanced when item 1's caption is first seen: 97 becomes 98.
    EXPECT_EQ(barra[1], 98);
    EXPECT_EQ(barra[2], 99);
    EXPECT_EQ(barra[3], 1);  // from 99 to 1, never 100
    EXPECT_EQ(barra[4], 2);
}

// Cancelling lets the current item finish and stops before the next one, so five items are
// complete and the closing steps are skipped.
TEST_P(ItemsCorrida, CancelDuringItemFiveOfTwelve) {
    CorridaPanel panel;
    // A wrong type yields one warning per item, which makes the row count equal to the number of
    // items checked.
    for (int i = 1; i <= 12; ++i) Item(i, i + 1, {{"CARTTYP", "X"}});
    // Totals that differ and a field the purge would drop: neither runs.
    R("DDT", 0, 1, "MDDTFOB", "1,00");
    LeeArchivo::Run().montoFob = rt::Decimal(1);
    R("ART", 12, 13, "QARTVALST", "1");
    host.OnDoEvents([&] {
        if (panel.lblMensajes.Caption() == "Verificando los datos de los ítems ...  5 de 12")
            Globales::gCancelar = true;
    });
    // Still true: warnings do not fail the run, and neither does the cancel itself.
    EXPECT_TRUE(LeeArchivo::VerificaItems(rs, &panel.lblMensajes));
    host.OnDoEvents({});
    const auto filas = Errores();
    ASSERT_EQ(filas.size(), 5u);  // one warning for each of items 1 to 5
    EXPECT_EQ(rt::Left(filas.back(), 4), "0005");
    // NART has a record for a finished item and none for item 6, which was not begun.
    EXPECT_EQ(Staged("ART", 5, "NART"), std::vector<std::string>{"0005/200"});
    EXPECT_TRUE(Staged("ART", 6, "NART").empty());
    // Survives because the purge did not run; the next test shows the same field removed.
    EXPECT_EQ(Staged("ART", 12, "QARTVALST"), std::vector<std::string>{"1/0"});
}

// With no item left to skip, the cancel has no effect: the totals run, 300 against a cover of 1,
// and so does the purge.
TEST_P(ItemsCorrida, CancelDuringTheLastItemStillTotalsAndPurges) {
    CorridaPanel panel;
    for (int i = 1; i <= 3; ++i) Item(i, i + 1);
    R("DDT", 0, 1, "MDDTFOB", "1,00");
    LeeArchivo::Run().montoFob = rt::Decimal(1);
    R("ART", 3, 4, "QARTVALST", "1");
    host.OnDoEvents([&] {
        if (panel.lblMensajes.Caption() == "Verificando los datos de los ítems ...  3 de 3")
            Globales::gCancelar = true;
    });
    EXPECT_FALSE(LeeArchivo::VerificaItems(rs, &panel.lblMensajes));
    host.OnDoEvents({});
    EXPECT_EQ(Errores(), std::vector<std::string>{Hallazgo(
                             0,
                             "La suma de los montos FOB de los ítems no coincide., campo = "
                             "MDDTFOB")});
    EXPECT_TRUE(Staged("ART", 3, "QARTVALST").empty());
}

// Item 2 is known only from its CPL records, yet goes through every step, and the rows follow the
// order of those steps: type, position, declared unit, quantities, FOB, text. The declared
// quantity gives two rows, the statistical one a single row.
TEST_P(ItemsCorrida, AnItemWithoutArtRecordsGetsItsErrorsAndNoAddedFields) {
    Item(1, 2);
    R("CPL", 2, 4, "ICPLDIF", "S");  // item 2's [ART] header was followed at once by [CPL]
    R("CPL", 2, 4, "CCPL", "X1");
    R("CPL", 2, 4, "MCPL", "1");
    Item(3, 5);
    EXPECT_FALSE(Corre());
    EXPECT_EQ(Errores(),
              (std::vector<std::string>{
                  Hallazgo(2, "Falta el campo CARTTYP de la tabla ART., campo = CARTTYP"),
                  Hallazgo(2, "Falta el campo IESPNCE de la tabla ART., campo = IESPNCE"),
                  Hallazgo(2, "2101 - Mensaje 2101, campo = CARTUNTDCL"),
                  Hallazgo(2, "Campo no Informado: QARTUNTDCL"),
                  Hallazgo(2, "Falta el campo QARTUNTDCL de la tabla ART., campo = QARTUNTDCL"),
                  Hallazgo(2, "Campo no Informado: QARTUNTEST"),
                  Hallazgo(2, "Falta el campo MARTFOB de la tabla ART., campo = MARTFOB"),
                  Hallazgo(2, "Falta el campo NARTEXT de la tabla ART, , campo = NARTEXT")}));
    // Covers the type and the coefficient too, both of which are added for an item that has ART
    // records.
    for (const auto& r : LeeArchivo::detail::Registros(rs))
        EXPECT_FALSE(r.tabla == "ART" && r.item == 2) << r.campo;
}

// Items 9 and 10 sit on either side of the change from one digit to two; taking five characters
// includes the separator and so proves the exact width.
TEST_P(ItemsCorrida, ItemNumbersInRowsHaveFourDigits) {
    for (int i = 1; i <= 10; ++i) Item(i, i + 1, {{"CARTTYP", i == 9 || i == 10 ? "X" : "N"}});
    EXPECT_TRUE(Corre());
    const auto filas = Errores();
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(rt::Left(filas[0], 5), "0009|");
    EXPECT_EQ(rt::Left(filas[1], 5), "0010|");
}

}  // namespace
// Instantiates the suite; its argument must stay the name of the class that the TEST_P cases use.
TEKAL_ON_BOTH_ENGINES(ItemsCorrida);

}  // namespace interfacetest
