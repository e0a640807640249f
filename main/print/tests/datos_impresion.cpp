// The print job's fill of IMP against a real database, with stand-in cover and
// continuation builders that write one recognisable box each.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "constructores_falsos.h"
#include "core/UtilFnc.h"
#include "core/later/ImpCaratula.h"
#include "core/testing/instalaciones.h"
#include "fixture_impresion.h"
#include "print/CImpresion.h"
#include "rt/error.h"
#include "rt/format.h"

namespace {

using impresiontest::kIddt;
using impresiontest::kIddtext;

using impresiontest::ImpresionLlamadas;

class ImpresionJobTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        impresiontest::InstalaConstructoresFalsos(inst, llamadas);
        job = std::make_unique<print::CImpresion>(*db);
        // The percentage is cut to a whole number, so expected texts read "message @40". The event
        // is noted before the cancel flag is raised, which makes the cancelled step the last entry
        // of eventos.
        job->Progreso = [this](const std::string& m, double p) {
            eventos.push_back(m + " @" + std::to_string(static_cast<int>(p)));
            if (m == cancelaEn) Globales::gCancelar = true;
        };
    }
    void TearDown() override {
        job.reset();
        // The factories refer to llamadas, so they are taken off while the fixture still lives,
        // after the job that used them is gone. A test may already have called Quita itself, so
        // this call can be the second one.
        inst.Quita();
        ImpresionDb::TearDown();
    }
    // Three items in nart order with their printed numbers.
    void TresItems(const char* a = "0001", const char* b = "0002", const char* c = "0003") {
        // The parameters are the printed numbers (nartext); the internal ones stay 0001 to 0003,
        // so a test can make the two orders differ.
        Ddt();
        Art("0001", a);
        Art("0002", b);
        Art("0003", c);
    }
    // n subitem lines on item 0002 (split): blocks of four lines, and of five with a suffix.
    void LineasDeSubitems(int bloquesDe4, int bloquesDe5) {
        // Marks the item as split before its subitem rows are added. The shared counter keeps the
        // subitem numbers distinct across both block sizes.
        tdb.Exec("UPDATE ART SET CARTSBITEM = 'S' WHERE NART = '0002'");
        int isbt = 1;
        for (int i = 0; i < bloquesDe4; ++i) Sbt("0002", rt::Format(rt::Variant(isbt++), "0000"));
        for (int i = 0; i < bloquesDe5; ++i)
            Sbt("0002", rt::Format(rt::Variant(isbt++), "0000"), "X00-");
    }

    coretest::Instalaciones inst;
    ImpresionLlamadas llamadas;
    std::unique_ptr<print::CImpresion> job;
    std::vector<std::string> eventos;
    std::string cancelaEn;
};

class ImpresionJobTest : public testsupport::OnEngine<ImpresionJobTestBase> {};

// The date reaches the footer call whole, "15/03/2024 10:20", but box c2 keeps just the day. The
// identifier in c3 is spread into groups and its final "@" is not shown.
TEST_P(ImpresionJobTest, OneItemIsOneSheetOfOne) {
    Ddt();
    Art("0001", "0001");
    job->gTipoOperacion = 0;
    job->DefineRotulo(job->gTipoOperacion, "", "");
    ASSERT_TRUE(job->CargarCampos(kIddtext, "", "15/03/2024 10:20"));
    EXPECT_EQ(job->gNro_Hojas, 1);
    EXPECT_EQ(job->gCaratula_Hasta, 1);
    EXPECT_EQ(job->gCddtImpExp, "I");
    EXPECT_EQ(FilasImp(), (std::vector<std::string>{
                              "1|0|c1|ADUANA DE PRUEBA",
                              "1|0|c2|15/03/2024",
                              "1|0|c3|24   001   IC04   000123",
                              "1|0|c4|1 de 1",
                              "1|0|c5|" + std::string(kIddtext),
                              "1|0|c149|IMPORTACION A CONSUMO",
                          }));
    // Sheet 1 carries item 0001: no continuation sheet; the cover's item boxes are
    // loaded before the items and again before the cover is stored.
    EXPECT_EQ(llamadas.lista, (std::vector<std::string>{
                                  "Cabecera 0", "DatosItem " + std::string(kIddt) + " I V",
                                  "Pie |IMPRESIÓN PROVISORIA|15/03/2024 10:20",
                                  "DatosItem " + std::string(kIddt) + " I V", "GuardarCaratula"}));
}

// The items share the span from 10 to 100: three of them add 30 each, giving 40, 70 and 100. An
// item's percentage already stands at its first message, so the last item reports 100 before its
// own sections are loaded.
TEST_P(ImpresionJobTest, ThreeItemsTakeThreeCoverSheetsWithTheirStepsAndPercentages) {
    TresItems();
    Ptr("IMPRICPL", 1, "S");
    ASSERT_TRUE(job->CargarCampos(kIddtext, "", "15/03/2024"));
    EXPECT_EQ(job->gNro_Hojas, 3);
    EXPECT_EQ(job->gCaratula_Hasta, 3);
    EXPECT_EQ(FilasImp("NRO_CAMPO IN ('c4', 'c36')"),
              (std::vector<std::string>{"1|0|c4|1 de 3", "2|0|c4|2 de 3", "2|0|c36|0002",
                                        "3|0|c4|3 de 3", "3|0|c36|0003"}));
    EXPECT_EQ(tdb.Count("IMP", "tipo = 1"), 0);
    std::vector<std::string> esperados = {"Cargando Cabecera de la Carátula @5",
                                          "Cargando datos del Item de la Carátula @10"};
    // Seven messages for each item, in this order: all the steps of one item come before the first
    // step of the next.
    for (const auto& [item, p] :
         {std::pair<std::string, int>{"0001", 40}, {"0002", 70}, {"0003", 100}})
        for (const std::string& m :
             {"Cargando datos del Item ", "Cargando Cancelaciones del item ",
              "Cargando Subitems del item ", "Cargando Información Catalogada del item ",
              "Cargando Cupos del item ", "Cargando Certificados del item ",
              "Cargando Descripciones y Rotulos del item "})
            esperados.push_back(m + item + " @" + std::to_string(p));
    // These sections belong to the declaration and load once, after the last item, so they repeat
    // its 100.
    for (const char* m : {"Cargando Terceros", "Cargando Ingresos Brutos", "Cargando Conversiones",
                          "Cargando Certificacion Pac/Origen", "Cargando Información Adicional"})
        esperados.push_back(std::string(m) + " @100");
    // The closing steps pass 100 and even step back, from 101 to 100, so a progress display must
    // not count on a rising value or on 100 as the end. Page numbers come after the complementary
    // lines because "n de N" needs the final count of sheets.
    esperados.insert(esperados.end(),
                     {"Guardando Datos Complementarios @101", "Guardando Datos de la Caratula @100",
                      "Paginando @101", "Cargando Encabezados @102"});
    EXPECT_EQ(eventos, esperados);
}

// 10 blocks of four and 6 of five make 40 + 30 = 70 lines. Sheets 1 to 3 are the cover's, so sheet
// 4 takes 61 lines, c5 to c65, and the other 9 fill c5 to c13 of sheet 5.
TEST_P(ImpresionJobTest, SeventySubitemLinesTakeSheetsFourAndFiveWithTheFooterOnlyThere) {
    TresItems();
    LineasDeSubitems(10, 6);  // 40 + 30 lines
    job->gTipoOperacion = 1;
    job->DefineRotulo(job->gTipoOperacion, "", "");
    ASSERT_TRUE(job->CargarCampos(kIddtext, "24001IC04000123X", "20/03/2024"));
    EXPECT_EQ(job->gNro_Hojas, 5);
    EXPECT_EQ(job->gCaratula_Hasta, 3);
    EXPECT_EQ(job->gSubitems_Desde, 4);
    EXPECT_EQ(job->gSubitems_Hasta, 5);
    // A section without lines keeps 0 in its range.
    EXPECT_EQ(job->gCancelaciones_Hasta, 0);
    EXPECT_EQ(job->gCupos_Desde, 0);
    EXPECT_EQ(FilasImp("NRO_CAMPO IN ('c4', 'c150')"),
              (std::vector<std::string>{"1|0|c4|1 de 5", "2|0|c4|2 de 5", "3|0|c4|3 de 5",
                                        "4|1|c4|4 de 5", "4|1|c150|OFICIALIZADO    20/03/2024",
                                        "5|1|c4|5 de 5", "5|1|c150|OFICIALIZADO    20/03/2024"}));
    // Header and footer boxes are of type 1 on these sheets too, so they are left out to count
    // section lines alone.
    EXPECT_EQ(tdb.Count("IMP",
                        "nro_hoja = 4 AND tipo = 1 AND NRO_CAMPO NOT IN ('c1', 'c2', 'c3', "
                        "'c4', 'c149', 'c150')"),
              61);
    EXPECT_EQ(tdb.Count("IMP", "nro_hoja = 5 AND tipo = 1 AND NRO_CAMPO = 'c13'"), 1);
    EXPECT_EQ(tdb.Count("IMP", "nro_hoja = 5 AND tipo = 1 AND NRO_CAMPO = 'c14'"), 0);
    // The headers of the complementary sheets are of form 1 and show the official
    // identifier with its check character.
    EXPECT_EQ(
        FilasImp("nro_hoja = 5 AND NRO_CAMPO IN ('c1', 'c3', 'c149')"),
        (std::vector<std::string>{"5|1|c1|ADUANA DE PRUEBA", "5|1|c3|24   001   IC04   000123   X",
                                  "5|1|c149|IMPORTACION A CONSUMO"}));
}

// Item "0001" is printed on sheet 1 wherever it stands; the others follow in nart order.
TEST_P(ImpresionJobTest, ItemOneIsOnSheetOneAndTheOthersFollowInNartOrder) {
    // The printed "0001" stands second in nart order. Sheet 1 is chosen by the printed number, and
    // the other two keep their nart order: 0003 on sheet 2, then 0002 on sheet 3.
    TresItems("0003", "0001", "0002");
    ASSERT_TRUE(job->CargarCampos(kIddtext, "", "15/03/2024"));
    EXPECT_EQ(job->gCaratula_Hasta, 3);
    EXPECT_EQ(FilasImp("NRO_CAMPO IN ('c5', 'c36')"),
              (std::vector<std::string>{"1|0|c5|" + std::string(kIddtext), "2|0|c36|0003",
                                        "3|0|c36|0002"}));
}

// The cover sheet exists even with no item to put on it, so the first section starts on sheet 2.
// The cancelled identifier is in c9 because four lines of the section, c5 to c8, stand above it.
TEST_P(ImpresionJobTest, ADeclarationWithoutItemsHasOneCoverSheetAndItsSectionsFromSheetTwo) {
    Ddt(kIddt, kIddtext, "23001IC04000099K");
    job->DefineRotulo(job->gTipoOperacion, "", "");
    ASSERT_TRUE(job->CargarCampos(kIddtext, "", "15/03/2024"));
    EXPECT_EQ(job->gCaratula_Hasta, 1);
    EXPECT_EQ(job->gNro_Hojas, 2);
    EXPECT_EQ(job->gCancelaciones_Desde, 2);
    EXPECT_EQ(job->gCancelaciones_Hasta, 2);
    EXPECT_EQ(FilasImp("NRO_CAMPO IN ('c4', 'c9', 'c150')"),
              (std::vector<std::string>{"1|0|c4|1 de 2", "2|1|c4|2 de 2", "2|1|c9|23001IC04000099K",
                                        "2|1|c150|IMPRESIÓN PROVISORIA"}));
    // With no items no per-item message comes between the two cover messages and this one, and the
    // percentage falls back to 0 from the 10 before it.
    EXPECT_EQ(eventos[2], "Cargando Terceros @0");
}

// The progress callback raises the flag and EnviarEvento, which sent the message, turns it into
// error -9999. A continuation sheet is stored before its item's sections load, so both c36 rows
// are already in IMP; the cover and the headers come later and are missing. The fill does not take
// those rows back: a caller that cancels finds a partly filled table.
TEST_P(ImpresionJobTest, CancellingStopsTheFillWithTheSourceChainAndKeepsTheRowsDone) {
    TresItems();
    cancelaEn = "Cargando Subitems del item 0003";
    try {
        job->CargarCampos(kIddtext, "", "15/03/2024");
        FAIL() << "no cancellation";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), -9999);
        EXPECT_EQ(e.Source(), "CImpresion.EnviarEvento - CImpresion.CargarCampos");
        EXPECT_EQ(e.Description(), "Se cancelo la operacion");
    }
    EXPECT_EQ(eventos.back(), "Cargando Subitems del item 0003 @100");
    EXPECT_EQ(FilasImp(), (std::vector<std::string>{"2|0|c36|0002", "3|0|c36|0003"}));
}

// The old row shows that the table is emptied before the identifier is found missing: a false
// result also means the previous print's rows are gone. No message is sent and no builder is
// called.
TEST_P(ImpresionJobTest, AnUnknownIdentifierEmptiesTheTableAndSaysFalse) {
    tdb.Exec(
        "INSERT INTO IMP (nro_hoja, tipo, NRO_CAMPO, valor, TEKALID) "
        "VALUES (1, 0, 'c4', 'viejo', 'TK-PRUEBA')");
    Ddt();
    EXPECT_FALSE(job->CargarCampos("24001IC04999999@", "", "15/03/2024"));
    EXPECT_EQ(tdb.Count("IMP"), 0);
    EXPECT_TRUE(eventos.empty());
    EXPECT_TRUE(llamadas.lista.empty());
}

// With no factory installed, asking for the cover builder raises error 429, which leaves through
// CargarCampos with that method's name at the end of the source.
TEST_P(ImpresionJobTest, WithoutTheCoverBuildersTheFillFailsPlainly) {
    inst.Quita();
    Ddt();
    try {
        job->CargarCampos(kIddtext, "", "15/03/2024");
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 429);
        EXPECT_TRUE(coretest::EndsWith(e.Source(), " - CImpresion.CargarCampos")) << e.Source();
    }
}

// The job hands its flag to the cover's CargarDatosItem by reference, and the builder's change
// must come back to gPres_General.
TEST_P(ImpresionJobTest, TheCoverBuilderMayClearTheGeneralBudgetFlag) {
    Ddt();
    llamadas.borraPresupuesto = true;
    job->gPres_General = true;
    ASSERT_TRUE(job->CargarCampos(kIddtext, "", "15/03/2024"));
    EXPECT_FALSE(job->gPres_General);
}

TEST_P(ImpresionJobTest, HeadersSkipAnOfficeOrTypeWithoutAValidRowAndKeepApostrophes) {
    // Two sheets of which one is cover, so sheet 1 gets type 0 and sheet 2 type 1. Neither type
    // "XX99" nor office "999" has a valid row, so c149 and c1 are left out rather than written
    // empty, and the date drops what follows the day. Box c4 is absent because numbering the pages
    // is a step of its own.
    job->CargarEncabezados("24001IC04000123@", "XX99", "01/02/2024 extra", "999", 2, 1);
    EXPECT_EQ(FilasImp(),
              (std::vector<std::string>{"1|0|c2|01/02/2024", "1|0|c3|24   001   IC04   000123",
                                        "2|1|c2|01/02/2024", "2|1|c3|24   001   IC04   000123"}));
    tdb.Exec("DELETE FROM IMP");
    tdb.Exec("UPDATE BUR SET LBUR = 'D''ORO'");
    job->CargarEncabezados("24001IC04000123@", "IC04", "01/02/2024", "001", 1, 1);
    EXPECT_EQ(FilasImp("NRO_CAMPO = 'c1'"), (std::vector<std::string>{"1|0|c1|D'ORO"}));
}

// A plain TEST, as the label needs no open database. The organisation is cut to 20 characters: the
// 30 of org30 become "ORGANISMO DE CONTROL". A part made of blanks is skipped along with its " -
// ", while blanks around real text stay, as in " INTA". The state is added for types 4 and 5 but
// not for 1. Type 2 has no wording of its own, so its label can begin with the separator.
TEST(ImpresionRotulo, DefineRotuloComposesTheLabel) {
    const std::string org30 = "ORGANISMO DE CONTROL SANITARIO";  // 30 characters
    struct Caso {
        int16_t tipo;
        std::string organismo, estado, esperado;
    } casos[] = {
        {0, "", "", "IMPRESIÓN PROVISORIA"},
        {1, org30, "", "OFICIALIZADO - ORGANISMO DE CONTROL"},
        {1, "   ", "ANULADA", "OFICIALIZADO"},
        {4, "SENASA", "  ", "REIMPRESIÓN - SENASA"},
        {4, org30, "PENDIENTE", "REIMPRESIÓN - ORGANISMO DE CONTROL - PENDIENTE"},
        {5, " INTA", " X ", "POSTEMBARQUE -  INTA -  X "},
        {2, "", "", ""},
        {2, "INTA", "", " - INTA"},
    };
    for (const Caso& c : casos) {
        CDataBase db;
        print::CImpresion job(db);
        job.DefineRotulo(c.tipo, c.organismo, c.estado);
        EXPECT_EQ(job.gRotulo, c.esperado) << c.tipo << " '" << c.organismo << "'";
    }
}

// Covers the TEST_P cases of this suite; ImpresionRotulo is a plain TEST and runs once, outside
// the engines.
TEKAL_ON_BOTH_ENGINES(ImpresionJobTest);

}  // namespace
