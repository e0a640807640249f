// The item's quantities against its subitems, the net kilograms, the cross-check by
// units with the unit fields it completes, the mandatory adjustments and the FOB value.
#include <gtest/gtest.h>

#include "interface/tests/items_fixture.h"

namespace interfacetest {
namespace {

// Takes over ItemsBase's constructors unchanged and adds no state, so whatever a test here relies
// on comes from ItemsBase.
class ItemsCantidadesBase : public ItemsBase {
  protected:
    using ItemsBase::ItemsBase;
};

// The name used by the TEST_P cases and by the instantiation at the end; the two must match,
// because a parameterized case runs only once its suite is instantiated.
class ItemsCantidades : public testsupport::OnEngine<ItemsCantidadesBase> {};

// Comes after the field name and " - " in a row, as in "QARTUNTEST - 2135 - Mensaje 2135".
const std::string k2135 = "2135 - Mensaje 2135";
// The corrected field's name is appended to this text. EdgeTable also searches for it to tell
// corrections from errors, so it has to stay a literal part of such rows, gap before the comma
// included.
const std::string kCorrigio =
    "Se corrigió la suma de las cantidades de los subítems del ítem , campo = ";
// Expected by both the edge table and the direct cross-check, where it is rule e.
const std::string kDclEst = "La cantidad declarada no coincide con la cantidad estadística.";

// One run of the item check on a fresh record set holding a single item. The entries are
// positional aggregates, so a new field goes at the end with a default, as faltan does; anywhere
// else it would shift the values of every case.
struct CantidadesCaso {
    const char* nombre;
    // Departures from the fixture's standard item; the value "-" leaves the field out altogether,
    // which is not the same as "0".
    ItemCampos cambios;
    std::vector<ItemCampos> subitems;  // one SBT block each
    // Selects the units the quantities are measured in: the cases expect statistical unit 07 and
    // no specific unit for kPosSinEspecifica, but 01 and 03 for kPosConEspecifica.
    const char* posicion;
    // Field settings for the destination. With no entry a quantity or the FOB value is mandatory,
    // and "S" lifts that; the adjustments become mandatory only through "O".
    GeaColumnas gea;
    std::vector<std::string> filas;  // descriptions of item 0001's rows, in order
    // Each field with all the values it must have afterwards, in value/number form. An empty list
    // demands that the field has no record; a field not named here is not looked at.
    std::vector<std::pair<std::string, std::vector<std::string>>> staged;
    // Expected state of the run's correction flag, which the subitem sums raise but a FOB
    // difference does not.
    bool correcciones;
    // The subitem check's rows that follow: the fields each subitem lacks, by ordinal.
    std::vector<std::pair<int32_t, const char*>> faltan = {};
};

// For subitems given only their number and declared quantity. Ordered by subitem and then by
// field, since the rows are compared in sequence.
const std::vector<std::pair<int32_t, const char*>> kSinFobNiEst = {
    {1, "MSBTFOB"}, {1, "QSBTUNTEST"}, {2, "MSBTFOB"}, {2, "QSBTUNTEST"}};
// The counterpart for subitems that carry only a FOB value.
const std::vector<std::pair<int32_t, const char*>> kSinCantidades = {
    {1, "QSBTUNTDCL"}, {1, "QSBTUNTEST"}, {2, "QSBTUNTDCL"}, {2, "QSBTUNTEST"}};

// The rows show the order of the steps. With a statistical quantity of 0 and subitems of 3 and 4,
// the zero is reported first, then the sum corrects it to 7, and then 7 is compared with the
// declared 10 in the same unit 07 and reported again. Moving the cross-check ahead of the
// correction would compare 0 with 10 instead.
TEST_P(ItemsCantidades, EdgeTable) {
    // Two or more subitems are needed for a correction: 4 + 5 turns the declared 10 into 9, while
    // a single 4 leaves 10 alone. The first case sets the statistical quantity to 9 so that the
    // corrected value agrees and no further row appears. For FOB, 100 against 99.99 differs by the
    // tolerated 0.01, and 99.98 is reported but never corrected. Where the cross-check reports a
    // difference, CARTUNTEST is expected to be absent: the unit is completed only once the
    // quantities agree.
    const CantidadesCaso casos[] = {
        {"4 + 5 against 10",
         {{"QARTUNTEST", "9"}, {"CARTSBITEM", "S"}},
         {{{"ISBT", "0001"}, {"QSBTUNTDCL", "4"}}, {{"ISBT", "0002"}, {"QSBTUNTDCL", "5"}}},
         kPosSinEspecifica,
         {},
         {kCorrigio + "QARTUNTDCL"},
         {{"QARTUNTDCL", {"9/0"}}},
         true,
         kSinFobNiEst},
        {"decimals keep their digits in the staging form",
         {{"QARTUNTDCL", "10,5"}, {"QARTUNTEST", "10,25"}, {"CARTSBITEM", "S"}},
         {{{"ISBT", "0001"}, {"QSBTUNTDCL", "4,75"}}, {{"ISBT", "0002"}, {"QSBTUNTDCL", "5,5"}}},
         kPosConEspecifica,
         {},
         {kCorrigio + "QARTUNTDCL"},
         {{"QARTUNTDCL", {"10,25/0"}}},
         true,
         kSinFobNiEst},
        {"one subitem never corrects",
         {{"CARTSBITEM", "S"}},
         {{{"ISBT", "0001"}, {"QSBTUNTDCL", "4"}}},
         kPosSinEspecifica,
         {},
         {},
         {{"QARTUNTDCL", {"10/0"}}},
         false,
         {{1, "MSBTFOB"}, {1, "QSBTUNTEST"}}},
        {"4 + 6 is the quantity",
         {{"CARTSBITEM", "S"}},
         {{{"ISBT", "0001"}, {"QSBTUNTDCL", "4"}}, {{"ISBT", "0002"}, {"QSBTUNTDCL", "6"}}},
         kPosSinEspecifica,
         {},
         {},
         {{"QARTUNTDCL", {"10/0"}}},
         false,
         kSinFobNiEst},
        {"declared quantity absent and mandatory: two rows",
         {{"QARTUNTDCL", "-"}},
         {},
         kPosConEspecifica,
         {},
         {"Campo no Informado: QARTUNTDCL",
          "Falta el campo QARTUNTDCL de la tabla ART., campo = QARTUNTDCL"},
         {},
         false},
        {"declared quantity absent, not mandatory: one row",
         {{"QARTUNTDCL", "-"}},
         {},
         kPosConEspecifica,
         {{"QARTUNTDCL", "S"}},
         {"Falta el campo QARTUNTDCL de la tabla ART., campo = QARTUNTDCL"},
         {},
         false},
        {"declared quantity 0 and mandatory",
         {{"QARTUNTDCL", "0"}},
         {},
         kPosSinEspecifica,
         {},
         {"QARTUNTDCL - " + k2135, kDclEst},
         {},
         false},
        {"statistical quantity 0 with unit 07, then corrected",
         {{"QARTUNTEST", "0"}, {"CARTSBITEM", "S"}},
         {{{"ISBT", "0001"}, {"QSBTUNTEST", "3"}}, {{"ISBT", "0002"}, {"QSBTUNTEST", "4"}}},
         kPosSinEspecifica,
         {},
         {"QARTUNTEST - " + k2135, kCorrigio + "QARTUNTEST", kDclEst},
         {{"QARTUNTEST", {"7/0"}}},
         true,
         {{1, "MSBTFOB"}, {1, "QSBTUNTDCL"}, {2, "MSBTFOB"}, {2, "QSBTUNTDCL"}}},
        {"statistical quantity absent with unit 07",
         {{"QARTUNTEST", "-"}},
         {},
         kPosSinEspecifica,
         {},
         {"Campo no Informado: QARTUNTEST", kDclEst},
         {{"CARTUNTEST", {}}},
         false},
        {"specific quantity of a position without specific unit goes",
         {{"QARTDE", "5"}},
         {},
         kPosSinEspecifica,
         {},
         {},
         {{"QARTDE", {}}, {"CARTUNDE", {}}},
         false},
        {"specific quantity corrected by its subitems",
         {{"QARTDE", "5"}, {"QARTUNTEST", "1"}, {"CARTSBITEM", "S"}},
         {{{"ISBT", "0001"}, {"QSBTDE", "1"}}, {{"ISBT", "0002"}, {"QSBTDE", "2"}}},
         kPosConEspecifica,
         {},
         {kCorrigio + "QARTDE"},
         {{"QARTDE", {"3/0"}}, {"CARTUNDE", {"03/200"}}},
         true,
         {{1, "MSBTFOB"},
          {1, "QSBTUNTDCL"},
          {1, "QSBTUNTEST"},
          {2, "MSBTFOB"},
          {2, "QSBTUNTDCL"},
          {2, "QSBTUNTEST"}}},
        {"100.004 kg against 100.004 of unit 01",
         {{"QARTUNTEST", "100,004"}, {"QARTKGRNET", "100,004"}},
         {},
         kPosConEspecifica,
         {},
         {"La cantidad estadística no coincide con la cantidad de kilogramos."},
         {{"CARTUNTEST", {}}},
         false},
        {"unit 01 without kilograms: no rule",
         {{"QARTUNTEST", "100"}},
         {},
         kPosConEspecifica,
         {},
         {},
         {{"CARTUNTEST", {"01/200"}}},
         false},
        {"12 against 10 of the same unit",
         {{"QARTUNTEST", "12"}},
         {},
         kPosSinEspecifica,
         {},
         {kDclEst},
         {{"CARTUNTEST", {}}},
         false},
        {"statistical unit added",
         {},
         {},
         kPosSinEspecifica,
         {},
         {},
         {{"CARTUNTEST", {"07/200"}}, {"CARTUNDE", {}}},
         false},
        {"statistical unit given stays alone",
         {{"CARTUNTEST", "07"}},
         {},
         kPosSinEspecifica,
         {},
         {},
         {{"CARTUNTEST", {"07/0"}}},
         false},
        {"specific unit added beside a given statistical unit",
         {{"QARTDE", "4"}, {"CARTUNTEST", "01"}},
         {},
         kPosConEspecifica,
         {},
         {},
         {{"CARTUNTEST", {"01/0"}}, {"CARTUNDE", {"03/200"}}},
         false},
        {"specific unit given is never doubled",
         {{"QARTDE", "4"}, {"CARTUNDE", "03"}},
         {},
         kPosConEspecifica,
         {},
         {},
         {{"CARTUNDE", {"03/0"}}},
         false},
        {"FOB 100 against 50 + 49.99",
         {{"CARTSBITEM", "S"}},
         {{{"ISBT", "0001"}, {"MSBTFOB", "50,00"}}, {{"ISBT", "0002"}, {"MSBTFOB", "49,99"}}},
         kPosSinEspecifica,
         {},
         {},
         {},
         false,
         kSinCantidades},
        {"FOB 100 against 50 + 49.98",
         {{"CARTSBITEM", "S"}},
         {{{"ISBT", "0001"}, {"MSBTFOB", "50,00"}}, {{"ISBT", "0002"}, {"MSBTFOB", "49,98"}}},
         kPosSinEspecifica,
         {},
         {"La suma de los montos FOB de los subítems, campo = MARTFOB"},
         {{"MARTFOB", {"100,00/0"}}},
         false,
         kSinCantidades},
        {"FOB against a single subitem of 80",
         {{"CARTSBITEM", "S"}},
         {{{"ISBT", "0001"}, {"MSBTFOB", "80,00"}}},
         kPosSinEspecifica,
         {},
         {},
         {},
         false,
         {{1, "QSBTUNTDCL"}, {1, "QSBTUNTEST"}}},
        {"FOB absent and mandatory",
         {{"MARTFOB", "-"}},
         {},
         kPosSinEspecifica,
         {},
         {"Falta el campo MARTFOB de la tabla ART., campo = MARTFOB"},
         {},
         false},
        {"FOB absent, not mandatory",
         {{"MARTFOB", "-"}},
         {},
         kPosSinEspecifica,
         {{"MARTFOB", "S"}},
         {},
         {},
         false},
        {"mandatory adjustments absent",
         {},
         {},
         kPosSinEspecifica,
         {{"MARTAJUINC", "O"}, {"MARTAJUDED", "O"}},
         {"Falta el campo MARTAJUINC de la tabla ART esta prohibido en esta destinación., campo "
          "= MARTAJUINC",
          "Falta el campo MARTAJUDED de la tabla ART esta prohibido en esta destinación., campo "
          "= MARTAJUDED"},
         {},
         false},
        {"mandatory adjustment given with any value",
         {{"MARTAJUINC", "0"}},
         {},
         kPosSinEspecifica,
         {{"MARTAJUINC", "O"}},
         {},
         {},
         false},
    };
    // All cases share one fixture, so every piece of run state a case can change is reset before
    // its records are built.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Rows left by the case before would otherwise lead the list compared below.
        LeeArchivo::LiberaErrores();
        LeeArchivo::CreaRsArchivo(rs);
        // Without the reset, a case that corrects would make the next one, which expects false,
        // fail.
        LeeArchivo::Run().conCorrecciones = false;
        Gea(c.gea);
        // The case is const, so its changes are copied before the position is appended as one more
        // field.
        Item(1, 2, [&] {
            auto x = c.cambios;
            x.emplace_back("IESPNCE", c.posicion);
            return x;
        }());
        // The item's own ART block is 2, so its subitems take 3, 4 and so on, one block apiece.
        int32_t bloque = 3;
        for (const auto& s : c.subitems) Sbt(1, bloque++, s);
        // Kept for the last check, because the expected result is derived from the rows.
        const bool ok = Corre();
        std::vector<std::string> esperadas;
        for (const auto& d : c.filas) esperadas.push_back(Hallazgo(1, d));
        // Subitem blocks go on to their own check, after every step of the item.
        for (const auto& [ordinal, campo] : c.faltan)
            esperadas.push_back(FaltaEnSubitem(1, ordinal, campo));
        // Compares whole vectors: an extra, missing or reordered row fails the case.
        EXPECT_EQ(Errores(), esperadas);
        for (const auto& [campo, valores] : c.staged)
            EXPECT_EQ(Staged("ART", 1, campo), valores) << campo;
        EXPECT_EQ(LeeArchivo::Run().conCorrecciones, c.correcciones);
        // Corrections alone leave the result.
        bool errores = false;
        // A case without rows, such as "statistical unit added", expects true. "4 + 6 is the
        // quantity" corrects nothing yet expects false, because its subitems lack fields and those
        // rows count as errors.
        for (const auto& fila : Errores())
            if (fila.find(kCorrigio) == std::string::npos) errores = true;
        EXPECT_EQ(ok, !errores);
    }
}

// The FOB value of an item with subitems reaches the cover total only when its subitems
// sum to it within 0.01: item 1 with its subitems beside item 2 of FOB 100, against a
// cover FOB of 200.
TEST_P(ItemsCantidades, FobWithSubitemsInTheCoverTotal) {
    const std::string total =
        "La suma de los montos FOB de los ítems no coincide., campo = MDDTFOB";
    const std::string subitems = "La suma de los montos FOB de los subítems, campo = MARTFOB";
    struct Caso {
        const char* nombre;
        const char* tipo;
        // The number of entries also sets the quantity given to each subitem.
        std::vector<const char*> fob;  // one complete subitem each
        // Item 1's row precedes the total's, which is filed under item 0, as totals are taken
        // after the loop over the items.
        std::vector<std::string> filas;
    } casos[] = {
        {"50 + 49.99: added", "N", {"50,00", "49,99"}, {}},
        {"50 + 49.98: not added",
         "N",
         {"50,00", "49,98"},
         {Hallazgo(1, subitems), Hallazgo(0, total)}},
        {"a single subitem of 80: added", "N", {"80,00"}, {}},
        {"type G: never added", "G", {"50,00", "49,99"}, {Hallazgo(0, total)}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        LeeArchivo::LiberaErrores();
        LeeArchivo::CreaRsArchivo(rs);
        R("DDT", 0, 1, "MDDTFOB", "200,00");
        // The cover FOB is given both as a record and as run state; change the two together.
        LeeArchivo::Run().montoFob = rt::Decimal(200);
        // One subitem of 10 or two of 5 both make the item's quantity of 10, so no correction row
        // mixes with the FOB rows.
        const std::string cantidad = c.fob.size() == 1 ? "10" : "5";
        Item(1, 2, {{"CARTTYP", c.tipo}, {"CARTSBITEM", "S"}});
        int32_t ordinal = 0;
        for (const char* fob : c.fob) {
            ++ordinal;
            // Gives blocks 3 and 4, and fills every field the subitem check asks for, so it adds
            // no rows.
            Sbt(1, 2 + ordinal,
                {{"ISBT", Cuatro(ordinal)},
                 {"QSBTUNTDCL", cantidad},
                 {"QSBTUNTEST", cantidad},
                 {"MSBTFOB", fob}});
        }
        // Block 10 lies clear of the subitem blocks before it.
        Item(2, 10);
        EXPECT_EQ(Corre(), c.filas.empty());
        EXPECT_EQ(Errores(), c.filas);
    }
}

// Calls CruzaCantidades directly, without records, so that each rule can be made to fail alone.
TEST_P(ItemsCantidades, CrossCheckRulesEachOnTheirOwn) {
    const rt::Decimal d0(0), d5(5), d7(7), d9(9);
    // Unit and quantity pairs for the statistical (ue, qe), specific (up, qp) and declared (ud,
    // qd) amounts, then the net kilograms.
    struct Caso {
        const char* nombre;
        std::string ue;
        rt::Decimal qe;
        std::string up;
        rt::Decimal qp;
        std::string ud;
        rt::Decimal qd;
        rt::Decimal kg;
        std::vector<std::string> filas;
    };
    // Rules a to c each compare a quantity in unit 01 with the kilograms, and are skipped when the
    // kilograms are 0.
    const std::string a = "La cantidad estadística no coincide con la cantidad de kilogramos.";
    const std::string b = "La cantidad específica no coincide con la cantidad de kilogramos.";
    const std::string c = "La cantidad declarada no coincide con la cantidad de kilogramos.";
    // Rules d to f compare two quantities whose units are the same and not empty.
    const std::string d = "La cantidad específica no coincide con la cantidad estadística.";
    const std::string e = kDclEst;
    const std::string f = "La cantidad declarada no coincide con la cantidad específica.";
    // In "a", 7 of unit 01 meets 5 kg, while the other units, 03 and 07, pair with nothing. In "a,
    // b, c and nothing else" the three quantities are all 7, so d to f stay silent. A quantity of
    // 0 is still compared (0 against 9 gives e), unlike kilograms of 0.
    const Caso casos[] = {
        {"all agree", "01", d5, "01", d5, "01", d5, d5, {}},
        {"a", "01", d7, "03", d5, "07", d5, d5, {a}},
        {"b", "07", d7, "01", d7, "03", d5, d5, {b}},
        {"c", "07", d7, "03", d7, "01", d7, d5, {c}},
        {"kilograms 0: no a to c", "01", d7, "01", d7, "01", d7, d0, {}},
        {"a, b, c and nothing else", "01", d7, "01", d7, "01", d7, d5, {a, b, c}},
        {"d", "07", d7, "07", d9, "03", d5, d0, {d}},
        {"e with a quantity 0", "07", d0, "03", d5, "07", d9, d0, {e}},
        {"f", "03", d5, "07", d7, "07", d9, d0, {f}},
        {"empty units compare nothing", "", d7, "", d9, "", d5, d5, {}},
        {"d, e and f", "07", d5, "07", d7, "07", d9, d0, {d, e, f}},
    };
    for (const auto& x : casos) {
        SCOPED_TRACE(x.nombre);
        LeeArchivo::LiberaErrores();
        // The result is true exactly when no row was written; 12 is the item number those rows
        // must carry.
        EXPECT_EQ(LeeArchivo::CruzaCantidades(x.ue, x.qe, x.up, x.qp, x.ud, x.qd, x.kg, 12),
                  x.filas.empty());
        std::vector<std::string> esperadas;
        for (const auto& t : x.filas) esperadas.push_back(Hallazgo(12, t));
        EXPECT_EQ(Errores(), esperadas);
    }
}

}  // namespace
// Stands outside the unnamed namespace but can still name the suite, which is visible throughout
// the same translation unit.
TEKAL_ON_BOTH_ENGINES(ItemsCantidades);

}  // namespace interfacetest
