// The item's sub-table blocks, descriptions and labels against the destination, the item
// totals against the cover and the purge of the item fields.
#include <gtest/gtest.h>

#include "interface/tests/items_fixture.h"

namespace interfacetest {
namespace {

// Stages items with their sub-table blocks, runs the item checks through Corre and compares the
// findings as texts made of item, source, number and description. The tests cover the blocks that
// belong to an item, the item totals against the cover's amounts, and DepuraCamposItem, which
// drops item fields the rules row does not provide for. What is accepted depends on the GEA rules,
// on the entity flag and on the run state that the checks share. Several tests run more than once,
// and for that they release the errors and create the recordset again.
class ItemsBloquesBase : public ItemsBase {
  protected:
    using ItemsBase::ItemsBase;
};

class ItemsBloques : public testsupport::OnEngine<ItemsBloquesBase> {};

// The second part of a finding. A changed accent or full stop here breaks the comparison.
const std::string kFuenteDoc = "Verificación de Documentos.";
const std::string kFuenteDsn = "Verificación de datos de las descripciones.";

// Block 9 is staged before block 7, and its finding (no CCPL) also comes first, so the order is
// not that of the block numbers. The item is written as "1" in the CPL findings and as "0001" in
// the DVD one; both forms are expected as they are.
TEST_P(ItemsBloques, ComplementaryBlocksSevenAndNineInTheirOrder) {
    Item(1, 2);
    R("CPL", 1, 9, "ICPLDIF", "S");
    R("CPL", 1, 9, "MCPL", "1");  // no code
    R("CPL", 1, 7, "ICPLDIF", "S");
    R("CPL", 1, 7, "CCPL", "X1");       // no value
    R("DVD", 1, 8, "CDVDPRSDOC", "N");  // no document code
    EXPECT_FALSE(Corre());
    EXPECT_EQ(Errores(),
              (std::vector<std::string>{
                  "1|" + kFuenteDoc + "|-9999|Falta el campo CCPL en la tabla CPL., campo = CCPL",
                  "1|" + kFuenteDoc + "|-9999|Falta el campo MCPL en la tabla CPL., campo = MCPL",
                  "0001|" + kFuenteDoc +
                      "|-9999|Falta el campo CDVDDOC en la tabla DVD., campo = CDVDDOC"}));
}

TEST_P(ItemsBloques, DescriptionBlocksAgainstTheLimit) {
    // Without the entity flag descriptions are refused outright and the limit would not be
    // reached.
    Globales::gStaEntidad = true;
    // Descriptions take the blocks from 3 on, at most 3 to 7 here, so they stay clear of item 2 at
    // block 20.
    const auto conDsn = [&](int bloques) {
        LeeArchivo::LiberaErrores();
        LeeArchivo::CreaRsArchivo(rs);
        Item(1, 2);
        for (int b = 0; b < bloques; ++b) R("DSN", 1, 3 + b, "LDSNDES", "Línea");
        Item(2, 20);
        return Corre();
    };
    EXPECT_TRUE(conDsn(2));  // CGEAQBLQ 2
    EXPECT_TRUE(Errores().empty());
    const std::string excede =
        "0001|" + kFuenteDsn +
        "|-9999|Se esta superando la cantidad permidida de lineas de descripcion., campo = NART";
    // One block over the limit and three over it give the same single row: the excess is reported
    // per item, not per line.
    EXPECT_FALSE(conDsn(3));
    EXPECT_EQ(Errores(), std::vector<std::string>{excede});
    EXPECT_FALSE(conDsn(5));
    EXPECT_EQ(Errores(), std::vector<std::string>{excede});
}

// Each item has four lines, which is also above the limit of 2, yet only the refusal is reported,
// and once per item.
TEST_P(ItemsBloques, DescriptionsNotAllowedOneRowPerItem) {
    const std::string prohibidas =
        "|" + kFuenteDsn +
        "|-9999|No se permite infomar descripciones para esta destinacion., campo = NART";
    const auto corre = [&] {
        LeeArchivo::LiberaErrores();
        LeeArchivo::CreaRsArchivo(rs);
        for (int i = 1; i <= 2; ++i) {
            // Item 1 uses blocks 10 to 14 and item 2 blocks 20 to 24, so no block is shared.
            Item(i, 10 * i);
            for (int b = 1; b <= 4; ++b) R("DSN", i, 10 * i + b, "LDSNDES", "Línea");
        }
        return Corre();
    };
    // The destination type's entity flag (CSTAENT) is not the yes code.
    Globales::gStaEntidad = false;
    EXPECT_FALSE(corre());
    EXPECT_EQ(Errores(), (std::vector<std::string>{"0001" + prohibidas, "0002" + prohibidas}));
    // The item rules allow no descriptions.
    Globales::gStaEntidad = true;
    // The flag is on again, so the refusal that follows can only come from the rules row.
    Gea({{"CGEADESC", "N"}});
    EXPECT_FALSE(corre());
    EXPECT_EQ(Errores(), (std::vector<std::string>{"0001" + prohibidas, "0002" + prohibidas}));
}

TEST_P(ItemsBloques, LabelsRefusedOrHandedToTheirCheck) {
    Gea({{"CGEAROTU", "N"}});
    Item(1, 2);
    R("RTL", 1, 3, "CRTLROT", "R1");
    R("RTL", 1, 4, "CRTLROT", "R2");
    EXPECT_FALSE(Corre());
    // Two label blocks give one row: the refusal concerns the item and not each label.
    EXPECT_EQ(Errores(), std::vector<std::string>{"0001|2244 - Mensaje 2244|-9999|2245 - Mensaje "
                                                  "2245 2249 - Mensaje 2249"});
    // Labels allowed: every block goes to the label check with its ordinal. The first is
    // sound; the second is numbered as the first subitem, names a code that RSR does not
    // allow for IC04 and gives no value.
    Fila("RSR", "DRSREFF", "DRSRFIN", kDesde, kHasta, {{"ISTA", "IC04"}, {"CRSRROT", "R1"}});
    // R2 exists, but for IC05 only, so the check has to look at the type and not just at the code.
    Fila("RSR", "DRSREFF", "DRSRFIN", kDesde, kHasta, {{"ISTA", "IC05"}, {"CRSRROT", "R2"}});
    LeeArchivo::LiberaErrores();
    LeeArchivo::CreaRsArchivo(rs);
    // Back to the fixture's rules without the N, so that labels are allowed again.
    Gea({});
    Item(1, 2);
    for (auto [campo, valor] : {std::pair<const char*, const char*>{"NART", "0001"},
                                {"ISBT", "0000"},
                                {"CRTLROT", "R1"},
                                {"CRTLVALOR", "ACME"}})
        R("RTL", 1, 3, campo, valor);
    R("RTL", 1, 4, "NART", "0001");
    // As the item's second label it should carry 0002, which is the number the first finding
    // names.
    R("RTL", 1, 4, "ISBT", "0001");
    R("RTL", 1, 4, "CRTLROT", "R2");
    EXPECT_FALSE(Corre());
    const std::string f = "|2244 - Mensaje 2244|-9999|";
    EXPECT_EQ(Errores(),
              (std::vector<std::string>{
                  "0001" + f +
                      "El campo ISBT no coincide con el subítem: 0002 del ítem: 0001, campo "
                      "ISBT, tabla RTL.",
                  "0001" + f + "2242 - Mensaje 2242 2249 - Mensaje 2249",
                  "1" + f + "2248 - Mensaje 2248"}));
}

// A failing cancellation block does not keep the item's advantage blocks from their check,
// which sees the item's cancellations; the next item starts without them.
TEST_P(ItemsBloques, CancellationsAndAdvantagesReachTheirChecks) {
    // The block gives IDCNAPU alone, so each of the four other fields is reported, and after them
    // the type that does not cancel items.
    const std::string dcn = "0001|Verificación de datos de las cancelaciones.|-9999|";
    Item(1, 2);
    R("DCN", 1, 3, "IDCNAPU", "07001IC04000001A");
    EXPECT_FALSE(Corre());
    // IC04 cancels with no group of its own, is not in CANBI and is not suspensive.
    EXPECT_EQ(Errores(),
              (std::vector<std::string>{
                  dcn + "Falta el campo NDCNART de la tabla DCN., campo = NDCNART",
                  dcn + "Falta el campo NDCNARTAPU de la tabla DCN., campo = NDCNARTAPU",
                  dcn + "Falta el campo NDCNSBTAPU de la tabla DCN., campo = NDCNSBTAPU",
                  dcn + "Falta el campo QDCNAPU de la tabla DCN., campo = QDCNAPU",
                  dcn + "Esta destinación no cancela ítems. No debe informar registros de la "
                        "tabla DCN"}));
    // The mark still stands after the run because the last item checked had a cancellation, even a
    // faulty one.
    EXPECT_TRUE(LeeArchivo::Run().itemConCancelaciones);

    // NOCANCDIT under a destination type of STAEXC.
    tdb.Insert("VEN", {{"CVEN", "NOCANCDIT"}, {"DVENEFF", kDesde}, {"DVENFIN", kHasta}});
    // Puts IC04 into the STAEXC list; with the VEN row above, this is the setting in which
    // NOCANCDIT clashes with cancellations.
    Ptr("STAEXC", 1, "IC04");
    LeeArchivo::LiberaErrores();
    LeeArchivo::CreaRsArchivo(rs);
    Item(1, 2);
    R("DCN", 1, 3, "IDCNAPU", "07001IC04000001A");
    R("SRG", 1, 4, "NART", "0001");
    R("SRG", 1, 4, "CSRG", "NOCANCDIT");
    // Item 2 has no cancellation. Its NOCANCDIT must pass, and only AB, for which no VEN row was
    // added here, may be reported.
    Item(2, 10);
    R("SRG", 2, 11, "NART", "0002");
    R("SRG", 2, 11, "CSRG", "NOCANCDIT");
    R("SRG", 2, 12, "NART", "0002");
    R("SRG", 2, 12, "CSRG", "AB");
    EXPECT_FALSE(Corre());
    auto filas = Errores();
    // The faulty cancellation gives its five rows again and the advantages add two. The assertion
    // also has to hold before the first five are skipped below.
    ASSERT_EQ(filas.size(), 7u);
    const std::string srg = "|Verificación de datos de las ventajas.|-9999|";
    EXPECT_EQ(std::vector<std::string>(filas.begin() + 5, filas.end()),
              (std::vector<std::string>{
                  "0001" + srg +
                      " No puede informar Cancelaciones para este item si tiene la ventaja "
                      "NOCANCDIT - en el ítem: , campo = CSRG",
                  "0002" + srg + "1063 - Mensaje 1063 en el ítem: , campo = CSRG"}));
    // Item 2 came last and has no cancellations, so the mark of item 1 must be gone.
    EXPECT_FALSE(LeeArchivo::Run().itemConCancelaciones);
}

// An amount is compared only if the cover staged its field: with a kept freight of 5 but no
// MDDTFLE, item freight of 10 draws nothing.
TEST_P(ItemsBloques, TotalsAgainstTheCover) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, const char*>> cubierta;  // DDT fields
        rt::Decimal fob, flete, seguro;                             // kept by the cover
        std::vector<std::pair<const char*, const char*>> items;     // type and FOB; 10 of
                                                                    // freight and insurance
        std::vector<std::string> filas;
    };
    const std::string kFob = "La suma de los montos FOB de los ítems no coincide., campo = MDDTFOB";
    const std::string kFle =
        "La suma de los montos de los fletes de los ítems no coincide., campo = MDDTFLE";
    const std::string kAss =
        "La suma de los montos de los seguros de los ítems no coincide., campo = MDDTASS";
    const rt::Decimal d1000 = rt::Decimal::Parse("1000.00");
    // A difference of 0,01 is tolerated (3 x 333,33 = 999,99) and one of 0,02 is not. Items of
    // type G alone add up to 10,00 against 1,00 without a finding. The last case stages the
    // cover's fields in reverse, while the findings keep the order FOB, freight, insurance.
    const Caso casos[] = {
        {"999.99 against 1000.00",
         {{"MDDTFOB", "1000,00"}},
         d1000,
         0,
         0,
         {{"N", "333,33"}, {"N", "333,33"}, {"N", "333,33"}},
         {}},
        {"999.98 against 1000.00",
         {{"MDDTFOB", "1000,00"}},
         d1000,
         0,
         0,
         {{"N", "333,33"}, {"N", "333,33"}, {"N", "333,32"}},
         {kFob}},
        {"items of type G only",
         {{"MDDTFOB", "1,00"}},
         rt::Decimal(1),
         0,
         0,
         {{"G", "5,00"}, {"G", "5,00"}},
         {}},
        {"no cover freight", {}, 0, rt::Decimal(5), 0, {{"N", "5,00"}}, {}},
        {"all three differ, in order",
         {{"MDDTASS", "1,00"}, {"MDDTFLE", "1,00"}, {"MDDTFOB", "1,00"}},
         rt::Decimal(1),
         rt::Decimal(1),
         rt::Decimal(1),
         {{"N", "5,00"}},
         {kFob, kFle, kAss}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        LeeArchivo::LiberaErrores();
        LeeArchivo::CreaRsArchivo(rs);
        for (const auto& [campo, valor] : c.cubierta) R("DDT", 0, 1, campo, valor);
        // The amounts compared come from the run state, so they are set here beside the staged
        // fields.
        LeeArchivo::Run().montoFob = c.fob;
        LeeArchivo::Run().montoFlete = c.flete;
        LeeArchivo::Run().montoSeguro = c.seguro;
        int32_t i = 0;
        for (const auto& [tipo, fob] : c.items) {
            ++i;
            // Block 1 belongs to the cover, so item 1 starts at block 2.
            Item(i, i + 1,
                 {{"CARTTYP", tipo}, {"MARTFOB", fob}, {"MARTFLE", "10,00"}, {"MARTASS", "10,00"}});
        }
        std::vector<std::string> esperadas;
        // Item 0 marks a finding of the whole declaration, since a sum cannot be blamed on one
        // item.
        for (const auto& t : c.filas) esperadas.push_back(Hallazgo(0, t));
        EXPECT_EQ(Corre(), esperadas.empty());
        EXPECT_EQ(Errores(), esperadas);
    }
}

TEST_P(ItemsBloques, PurgeKeepsWhatTheRulesProvideFor) {
    // A null rule means that the field is not provided for. Any other value keeps it, even "N", so
    // MARTAJUINC stays and MARTAJUDED goes.
    Gea({{"MARTAJUDED", rt::Null},
         {"MARTAJUINC", "N"},
         {"QARTUNTEST", rt::Null},
         {"CARTPAYORI", "cualquiera"}});
    for (int i = 1; i <= 2; ++i) {
        R("ART", i, i + 1, "MARTAJUDED", "1");
        R("ART", i, i + 1, "MARTAJUINC", "1");
        R("ART", i, i + 1, "CARTPAYORI", "200");
        R("ART", i, i + 1, "QARTVALST", "1");  // GEA has no column of this name
        // These eight stay whatever the rules say; QARTUNTEST proves it, as its rule is null.
        for (const char* fijo : {"NART", "NARTEXT", "NARTPRDFIN", "QARTDE", "QARTUNTEST",
                                 "CARTPAGREG", "IEXT", "LISTA"})
            R("ART", i, i + 1, fijo, "1");
    }
    // The same field name in other tables must survive, because the purge touches ART alone.
    R("SBT", 1, 5, "MARTAJUDED", "1");
    R("DDT", 0, 1, "MARTAJUDED", "1");
    EXPECT_TRUE(LeeArchivo::DepuraCamposItem(rs));
    std::vector<std::string> quedan;
    for (const auto& r : LeeArchivo::detail::Registros(rs))
        if (r.item == 1 || r.tabla != "ART") quedan.push_back(r.tabla + "." + r.campo);
    // Of the twelve ART fields staged for item 1, ten remain, in their staged order; MARTAJUDED
    // and QARTVALST are gone.
    EXPECT_EQ(quedan, (std::vector<std::string>{"ART.MARTAJUINC", "ART.CARTPAYORI", "ART.NART",
                                                "ART.NARTEXT", "ART.NARTPRDFIN", "ART.QARTDE",
                                                "ART.QARTUNTEST", "ART.CARTPAGREG", "ART.IEXT",
                                                "ART.LISTA", "SBT.MARTAJUDED", "DDT.MARTAJUDED"}));
    EXPECT_TRUE(Staged("ART", 2, "MARTAJUDED").empty());
    EXPECT_TRUE(Errores().empty());
    // Without a valid rules row nothing goes.
    tdb.Exec("DELETE FROM GEA");
    const auto antes = LeeArchivo::detail::Registros(rs).size();
    // The false result is the only sign: no field may be dropped when there are no rules to judge
    // by.
    EXPECT_FALSE(LeeArchivo::DepuraCamposItem(rs));
    EXPECT_EQ(LeeArchivo::detail::Registros(rs).size(), antes);
}

TEST_P(ItemsBloques, APurgeWithoutRulesIsTheRunsError) {
    Item(1, 2);
    Item(2, 3);
    // The rules row expires while the last item is checked.
    host.OnDoEvents([&] {
        // The callback can fire several times during the run; a repeated delete simply finds no
        // rows.
        if (Staged("ART", 1, "NART").size() == 1) tdb.Exec("DELETE FROM GEA");
    });
    EXPECT_FALSE(Corre());
    // The callback refers to this test's own data, so it is taken away once the run is over.
    host.OnDoEvents({});
    // The items themselves passed, so the failed purge is the single finding, and it is filed
    // under item 0.
    EXPECT_EQ(Errores(),
              std::vector<std::string>{Hallazgo(0, "Error al Depurar Datos de los Items")});
}

}  // namespace
// Runs every test of the suite against both engines, as the expected texts and orders must not
// depend on the database.
TEKAL_ON_BOTH_ENGINES(ItemsBloques);

}  // namespace interfacetest
