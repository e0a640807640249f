// The item's subitem link, insurance and freight with their sums, item number, product
// code and associated item.
#include <gtest/gtest.h>

#include "interface/tests/items_fixture.h"

namespace interfacetest {
namespace {

// Adds nothing to ItemsBase; the inherited constructors let the engine wrapper below build it the
// way it builds the fixture itself.
class ItemsMontosBase : public ItemsBase {
  protected:
    using ItemsBase::ItemsBase;
};

class ItemsMontos : public testsupport::OnEngine<ItemsMontosBase> {};

// An item's number must match its position. An accepted NARTEXT leads to a four-digit NART staged
// with type 200, which tells values the phase adds from the type 0 ones that R stages. A refused
// number leaves the item without NART.
TEST_P(ItemsMontos, ItemNumbersOneTwoFourAndThree) {
    Item(1, 2);
    Item(2, 3);
    Item(3, 4, {{"NARTEXT", "4"}});
    EXPECT_FALSE(Corre());
    // The third item's NARTEXT is its line 118.
    EXPECT_EQ(Errores(), std::vector<std::string>{Hallazgo(
                             3,
                             "El número de ítem 0004, no corresponde en esta ubicación. Linea Nº "
                             "118, campo = NARTEXT")});
    EXPECT_EQ(Staged("ART", 1, "NART"), std::vector<std::string>{"0001/200"});
    EXPECT_EQ(Staged("ART", 2, "NART"), std::vector<std::string>{"0002/200"});
    EXPECT_TRUE(Staged("ART", 3, "NART").empty());

    // Errors and staged records both start afresh for the second run, but the line counter goes
    // on, so lines cited after this point would not restart at 100.
    LeeArchivo::LiberaErrores();
    LeeArchivo::CreaRsArchivo(rs);
    Item(1, 2);
    Item(2, 3);
    // The number is compared by value, not by its text: "03" is accepted in third place and its
    // NART is still written as "0003".
    Item(3, 4, {{"NARTEXT", "03"}});
    Item(4, 5, {{"NARTEXT", "-"}});
    EXPECT_FALSE(Corre());
    EXPECT_EQ(Errores(), std::vector<std::string>{Hallazgo(
                             4, "Falta el campo NARTEXT de la tabla ART, , campo = NARTEXT")});
    EXPECT_EQ(Staged("ART", 3, "NART"), std::vector<std::string>{"0003/200"});
}

struct SubitemsCaso {
    const char* nombre;
    const char* cartsbitem;         // "-" absent
    std::vector<const char*> isbt;  // one subitem block each
    std::string fila;               // "" none; the description with {L} for the cited line
    // The complete list of CARTSBITEM values staged after the run, as "value/type". A corrected
    // value keeps type 0 and an added one has 200, so "S/0" means replaced in place and "S/200"
    // means it was absent.
    std::vector<std::string> despues;
};

// The number of subitem blocks decides CARTSBITEM: a value that contradicts it is corrected and
// reported, an absent one is added. A lone block "0000" counts as the item's own and agrees with
// "N", while a lone "0001" does not. "X" is left alone with one subitem, but replaced with none or
// with two.
TEST_P(ItemsMontos, SubitemLinkTable) {
    const std::string contiene =
        "El campo CARTSBITEM de la tabla ART, contiene subítems, Ítem Nº 0001";
    const std::string noContiene =
        "El campo CARTSBITEM de la tabla ART, no contiene subítems, Ítem Nº 0001";
    const std::string agrego =
        "Se agregó el campo CARTSBITEM de la tabla ART, , campo = CARTSBITEM";
    const SubitemsCaso casos[] = {
        {"absent with two subitems", "-", {"0001", "0002"}, agrego, {"S/200"}},
        {"absent with none", "-", {}, agrego, {"N/200"}},
        {"N with one subitem 0000", "N", {"0000"}, "", {"N/0"}},
        {"N with one subitem 0001",
         "N",
         {"0001"},
         contiene + " Linea Nº {S}, campo = ISBT",
         {"S/0"}},
        {"S without subitems", "S", {}, noContiene + " Linea Nº {C}, campo = CARTSBITEM", {"N/0"}},
        {"X with one subitem", "X", {"0001"}, "", {"X/0"}},
        {"X with two subitems",
         "X",
         {"0001", "0002"},
         contiene + " Linea Nº {C}, campo = CARTSBITEM",
         {"S/0"}},
        {"X without subitems", "X", {}, noContiene + " Linea Nº {C}, campo = CARTSBITEM", {"N/0"}},
        {"S with one subitem", "S", {"0001"}, "", {"S/0"}},
        {"N without subitems", "N", {}, "", {"N/0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        LeeArchivo::LiberaErrores();
        LeeArchivo::CreaRsArchivo(rs);
        // Cleared for each case so that the flag checked after the run can only have been set by
        // this case's correction.
        LeeArchivo::Run().conCorrecciones = false;
        // CARTSBITEM is the item's eighth field; the first subitem's ISBT follows its NART.
        const int inicio = Linea();
        Item(1, 2, {{"CARTSBITEM", c.cartsbitem}});
        const int finItem = Linea();
        int32_t bloque = 3;
        for (const char* n : c.isbt) Sbt(1, bloque++, {{"ISBT", n}});
        const bool ok = Corre();
        std::string fila = c.fila;
        fila = rt::Replace(fila, "{C}", std::to_string(inicio + 7));
        fila = rt::Replace(fila, "{S}", std::to_string(finItem + 1));
        std::vector<std::string> esperadas;
        if (!fila.empty()) esperadas.push_back(Hallazgo(1, fila));
        // A real subitem of these blocks gives only its number: the subitem check asks
        // for its amount and quantities; the item's own block "0000" is asked nothing.
        int32_t ordinal = 0;
        for (const char* n : c.isbt) {
            // Counted before "0000" is skipped, since the rows name a block by its place in the
            // item and not by its ISBT.
            ++ordinal;
            if (std::string(n) == "0000") continue;
            for (const char* campo : {"MSBTFOB", "QSBTUNTDCL", "QSBTUNTEST"})
                esperadas.push_back(FaltaEnSubitem(1, ordinal, campo));
        }
        EXPECT_EQ(Errores(), esperadas);
        // The link row on its own does not fail the phase: it is a correction, and Corre still
        // returns true. Only the rows for missing subitem fields turn the result false, as with
        // two bare subitems, where one link row and six missing fields make seven.
        EXPECT_EQ(ok, esperadas.size() == (fila.empty() ? 0u : 1u));
        EXPECT_EQ(LeeArchivo::Run().conCorrecciones, !fila.empty());
        EXPECT_EQ(Staged("ART", 1, "CARTSBITEM"), c.despues);
    }
}

TEST_P(ItemsMontos, InsuranceAndFreightSumsLeaveOutTypeG) {
    // Cover insurance and freight of 50: an item of type N or D with 100 makes its sum
    // differ; one of type G adds nothing, so nothing is compared.
    for (const char* tipo : {"N", "D", "G"}) {
        SCOPED_TRACE(tipo);
        LeeArchivo::LiberaErrores();
        LeeArchivo::CreaRsArchivo(rs);
        R("DDT", 0, 1, "MDDTASS", "50,00");
        R("DDT", 0, 1, "MDDTFLE", "50,00");
        // The cover's amounts are set in the run state as well as staged, so that the phase has
        // the 50 to compare with the items' sums.
        LeeArchivo::Run().montoSeguro = rt::Decimal(50);
        LeeArchivo::Run().montoFlete = rt::Decimal(50);
        // Type D needs an associated item, so it names item 2, which is of type G; otherwise a
        // NARTPRDFIN row would join the two sum rows. For the other types "-" leaves the field
        // out.
        Item(1, 2,
             {{"CARTTYP", tipo},
              {"MARTASS", "100,00"},
              {"MARTFLE", "100,00"},
              {"NARTPRDFIN", std::string(tipo) == "D" ? "0002" : "-"}});
        Item(2, 3, {{"CARTTYP", "G"}});
        const bool ok = Corre();
        if (std::string(tipo) == "G") {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(Errores().empty());
        } else {
            EXPECT_FALSE(ok);
            // Sum rows belong to the cover, hence item 0 and an empty item number. Freight comes
            // before insurance.
            EXPECT_EQ(
                Errores(),
                (std::vector<std::string>{
                    Hallazgo(0,
                             "La suma de los montos de los fletes de los ítems no coincide., "
                             "campo = MDDTFLE"),
                    Hallazgo(0,
                             "La suma de los montos de los seguros de los ítems no coincide., "
                             "campo = MDDTASS")}));
        }
    }
}

TEST_P(ItemsMontos, MandatoryInsuranceAndFreight) {
    Item(1, 2);
    EXPECT_TRUE(Corre());  // not mandatory: nothing
    EXPECT_TRUE(Errores().empty());
    LeeArchivo::CreaRsArchivo(rs);
    // Gea deletes the earlier row before inserting, so the same clean item is now judged with both
    // fields mandatory.
    Gea({{"MARTASS", "O"}, {"MARTFLE", "O"}});
    Item(1, 2);
    EXPECT_FALSE(Corre());
    EXPECT_EQ(Errores(),
              (std::vector<std::string>{
                  Hallazgo(1, "Falta el campo MARTASS de la tabla ART., campo = MARTASS"),
                  Hallazgo(1, "Falta el campo MARTFLE de la tabla ART., campo = MARTFLE")}));
}

TEST_P(ItemsMontos, ProductCodeIsNeverRefused) {
    Item(1, 2, {{"CARTCODEAN", "no es un código"}});
    EXPECT_TRUE(Corre());
    EXPECT_TRUE(Errores().empty());
    // Type 0 and the unchanged text show that the value is kept as staged, not merely left
    // unreported.
    EXPECT_EQ(Staged("ART", 1, "CARTCODEAN"), std::vector<std::string>{"no es un código/0"});
}

// Only type D keeps NARTPRDFIN, and it must name an existing item of type G. A wrong reference is
// reported with the text as given, "2a" included, and stays staged; type N has the field removed
// without a row.
TEST_P(ItemsMontos, AssociatedItem) {
    struct Caso {
        const char* nombre;
        const char* tipo;
        const char* prdfin;       // "-" absent
        const char* tipoDelOtro;  // item 2's type
        std::string fila;
        bool queda;
    };
    const Caso casos[] = {
        {"type N loses it silently", "N", "0002", "G", "", false},
        {"type D with item 2 of type G", "D", "0002", "G", "", true},
        {"type D with item 2 of type N", "D", "0002", "N",
         "El item asociado de tipo G no existe: 0002", true},
        {"type D naming an item after the last", "D", "0007", "G",
         "El item asociado de tipo G no existe: 0007", true},
        {"type D naming no number", "D", "2a", "G", "El item asociado de tipo G no existe: 2a",
         true},
        {"type D naming 0", "D", "0", "G", "El item asociado de tipo G no existe: 0", true},
        {"type D without it", "D", "-", "G", "Debe informar el item asociado , campo = NARTPRDFIN",
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        LeeArchivo::LiberaErrores();
        LeeArchivo::CreaRsArchivo(rs);
        // The associated item stands after the item that names it.
        Item(1, 2, {{"CARTTYP", c.tipo}, {"NARTPRDFIN", c.prdfin}});
        // Being staged second, item 2 shows that the reference is resolved against all the items
        // and not just those already checked.
        Item(2, 3, {{"CARTTYP", c.tipoDelOtro}});
        Corre();
        EXPECT_EQ(Errores(), c.fila.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{Hallazgo(1, c.fila)});
        EXPECT_EQ(Staged("ART", 1, "NARTPRDFIN").size(), c.queda ? 1u : 0u);
    }
}

}  // namespace
// TEST_P bodies run only for the parameters that an instantiation supplies; this line does so for
// the suite.
TEKAL_ON_BOTH_ENGINES(ItemsMontos);

}  // namespace interfacetest
