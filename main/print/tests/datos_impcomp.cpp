// The complementary sheet builder's placement of the sections' lines, against a real
// database; the lines come from the section loaders over small declarations.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixture_impresion.h"
#include "print/CImpComp.h"
#include "rt/error.h"
#include "rt/format.h"

namespace {

using impresiontest::kIddt;

// Declares one item in SetUp and offers helpers that load sections of a known line count, so a
// test can work out beforehand which sheet and box each line lands on. Hojas reads the result from
// IMP, Rangos from the builder itself; the two must tell the same story.
class ImpCompPlacementTestBase : public impresiontest::ImpresionDb {
  public:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        Ddt();
        Art("0001", "0001");
        Nuevo();
    }
    // A fresh builder, as each fill has.
    void Nuevo() {
        // Loaded lines and sheet ranges belong to the builder, so a second fill on the old one
        // would start with the first one's sections.
        comp_ = std::make_unique<print::CImpComp>();
        comp_->BaseDeDatos(*db);
    }
    // Subitem blocks on item 0001: of four lines, and of five with a suffix.
    void Subitems(int de4, int de5) {
        tdb.Exec("UPDATE ART SET CARTSBITEM = 'S' WHERE NART = '0001'");
        // One counter runs through both loops, so the blocks get distinct subitem numbers:
        // Subitems(13, 2) makes 0001 to 0015. It starts at 1 on each call, so SBT must be emptied
        // before calling it again in the same test.
        int isbt = 1;
        for (int i = 0; i < de4; ++i) Sbt("0001", rt::Format(rt::Variant(isbt++), "0000"));
        for (int i = 0; i < de5; ++i) Sbt("0001", rt::Format(rt::Variant(isbt++), "0000"), "X00-");
        comp_->CargarSubItems(kIddt, "0001");
    }
    // A quota block of four lines.
    void Cupos() {
        tdb.Exec("UPDATE ART SET NARTCUPO = 'C1', CARTCUPO = 'A1' WHERE NART = '0001'");
        tdb.Insert("DCP", {{"IDDT", kIddt}, {"CCUP", "C1"}, {"CCUPDESC", "Uno"}});
        comp_->CargarCupos(kIddt, "0001", "");
    }
    // The conversions block of three lines.
    void Conversiones() {
        tdb.Exec("UPDATE ART SET IDDTAPU = '23001EC01000777M'");
        comp_->CargarConversiones(kIddt);
    }
    // Per sheet, the first and last complementary line: "sheet:first-last".
    std::vector<std::string> Hojas() {
        // The box name loses its leading "c" and is compared as a number; as text, "c10" would
        // sort before "c9". The footer c150 is left out because it would hide the last line's
        // number.
        std::vector<std::string> r;
        auto rs = tdb.Query(
            "SELECT nro_hoja, min(CAST(substr(NRO_CAMPO, 2) AS int)) AS a, "
            "max(CAST(substr(NRO_CAMPO, 2) AS int)) AS b FROM IMP WHERE tipo = 1 AND "
            "NRO_CAMPO <> 'c150' GROUP BY nro_hoja ORDER BY nro_hoja");
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(rs->Value("nro_hoja").ToString() + ":" + rs->Value("a").ToString() + "-" +
                        rs->Value("b").ToString());
        return r;
    }
    // The ranges that are not 0, "Name first-last".
    std::vector<std::string> Rangos() {
        // Follows the order of this list, not the order of loading, and reads the current builder,
        // so call it after GuardarDatos has set the ranges.
        std::vector<std::string> r;
        const std::pair<const char*, const print::CImpComp::Seccion*> s[] = {
            {"Cancelaciones", &comp_->Cancelaciones()},
            {"Subitems", &comp_->Subitems()},
            {"Terceros", &comp_->Terceros()},
            {"IBrutos", &comp_->IBrutos()},
            {"InfoCatalogada", &comp_->InfoCatalogada()},
            {"Cupos", &comp_->Cupos()},
            {"Ctc", &comp_->Ctc()},
            {"DSN", &comp_->DSN()},
            {"PACORI", &comp_->PACORI()},
            {"Conversiones", &comp_->Conversiones()},
            {"InformacionAdicional", &comp_->InformacionAdicional()}};
        for (const auto& [nombre, sec] : s)
            if (sec->desde || sec->hasta)
                r.push_back(std::string(nombre) + " " + std::to_string(sec->desde) + "-" +
                            std::to_string(sec->hasta));
        return r;
    }

    std::unique_ptr<print::CImpComp> comp_;
};

class ImpCompPlacementTest : public testsupport::OnEngine<ImpCompPlacementTestBase> {};

// A sheet holds lines c5 to c65, 61 in all. 14 blocks of four and one of five make 56 + 5 = 61 and
// fill sheet 2 exactly; 13 and two make 52 + 10 = 62, so the last line goes to c5 of sheet 3 and
// the quotas move on to sheet 4. The first loaded case calls Conversiones before Cupos, yet the
// quotas come first: the builder's own section order decides, not the loading order.
TEST_P(ImpCompPlacementTest, SectionsStartOnSheetsOfTheirOwnAndRunOnPastLine65) {
    struct Caso {
        const char* nombre;
        std::function<void(ImpCompPlacementTest&)> carga;
        int32_t caratula, ultima;
        std::vector<std::string> hojas, rangos;
    } casos[] = {
        {"nothing", [](ImpCompPlacementTest&) {}, 2, 2, {}, {}},
        {"quotas and conversions after two cover sheets",
         [](ImpCompPlacementTest& t) {
             t.Conversiones();
             t.Cupos();
         },
         2,
         4,
         {"3:5-8", "4:5-7"},
         {"Cupos 3-3", "Conversiones 4-4"}},
        {"61 lines fill one sheet",
         [](ImpCompPlacementTest& t) {
             t.Subitems(14, 1);
             t.Cupos();
         },
         1,
         3,
         {"2:5-65", "3:5-8"},
         {"Subitems 2-2", "Cupos 3-3"}},
        {"a 62nd line opens a second sheet",
         [](ImpCompPlacementTest& t) {
             t.Subitems(13, 2);
             t.Cupos();
         },
         1,
         4,
         {"2:5-65", "3:5-5", "4:5-8"},
         {"Subitems 2-3", "Cupos 4-4"}},
    };
    for (Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The loaders read these tables, so rows or item fields left by the case before would add
        // lines to this one. The item itself stays from SetUp.
        tdb.Exec("DELETE FROM IMP");
        tdb.Exec("DELETE FROM SBT");
        tdb.Exec("DELETE FROM DCP");
        tdb.Exec("UPDATE ART SET IDDTAPU = NULL, NARTCUPO = NULL, CARTSBITEM = 'N'");
        Nuevo();
        c.carga(*this);
        // Goes in as the last cover sheet and comes back as the last sheet used; with no lines it
        // stays as it was.
        int32_t hoja = c.caratula;
        EXPECT_TRUE(comp_->GuardarDatos(hoja));
        EXPECT_EQ(hoja, c.ultima);
        EXPECT_EQ(Hojas(), c.hojas);
        EXPECT_EQ(Rangos(), c.rangos);
        const int16_t caratula = static_cast<int16_t>(c.caratula);
        // Must follow GuardarDatos, which has moved hoja to the last sheet. The footer goes on
        // sheets caratula + 1 to hoja: for 2 and 4 that is sheets 3 and 4, two rows, and none when
        // both are equal.
        EXPECT_TRUE(comp_->CargarPie("PIE", hoja, caratula));
        EXPECT_EQ(tdb.Count("IMP", "NRO_CAMPO = 'c150'"), c.ultima - c.caratula);
        EXPECT_EQ(tdb.Count("IMP", "NRO_CAMPO = 'c150' AND nro_hoja <= ?", {caratula}), 0);
    }
}

// The first load leaves four lines, c5 to c8, since its blank one is dropped; the second takes c9
// to c13. Had the blank taken a line, the dashes would stand in c10 and the range would end at 14.
TEST_P(ImpCompPlacementTest, BlankLinesTakeNoLineAndValuesKeepTheirSpacesAndApostrophes) {
    comp_->CargarIdal(kIddt, "   ");        // its title and header, then a blank line
    comp_->CargarIdal(kIddt, "  O'BRIEN");  // five lines
    int32_t hoja = 1;
    comp_->GuardarDatos(hoja);
    EXPECT_EQ(hoja, 2);
    EXPECT_EQ(Hojas(), (std::vector<std::string>{"2:5-13"}));
    EXPECT_EQ(FilasImp("NRO_CAMPO IN ('c9', 'c13')"),
              (std::vector<std::string>{"2|1|c9|" + std::string(170, '-'), "2|1|c13|  O'BRIEN"}));
}

TEST_P(ImpCompPlacementTest, AnEmptyFooterIsStillWritten) {
    EXPECT_TRUE(comp_->CargarPie("", 3, 1));
    EXPECT_EQ(FilasImp(), (std::vector<std::string>{"2|1|c150|", "3|1|c150|"}));
}

// The fourth section with lines fails its first insert: no complementary line of the
// fill stays, the caller's counter is kept, and the source names every step.
TEST_P(ImpCompPlacementTest, AFailingFourthSectionLeavesNoLine) {
    // Cancellations, subitems and catalogued information would take sheets 2, 3 and 4, so the
    // quotas are the fourth section to be stored. The refusal matches the first 20 characters of
    // their title, which lets the three earlier sections insert their rows before the error comes.
    comp_->CargarIdal(kIddt, "23001IC04000099K");
    Subitems(1, 0);
    tdb.Insert("ICT",
               {{"IDDT", kIddt}, {"NART", "0001"}, {"ISBT", "0000"}, {"CCTG", "C"}, {"CICT", "V"}});
    comp_->CargarCodProd(kIddt, "0001");
    Cupos();
    tdb.Refuse("imp_falla", "BEFORE INSERT", "IMP",
               "substr(NEW.valor, 1, 20) = 'Información de Cupos'", "falla inyectada");
    int32_t hoja = 1;
    try {
        comp_->GuardarDatos(hoja);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        // Only the end is compared, since the text before it comes from the engine's own error;
        // the steps read from the innermost outwards.
        EXPECT_TRUE(coretest::EndsWith(e.Source(),
                                       " - CImpComp.EjecutarInsertImp - "
                                       "CImpComp.InsrtImp - CImpComp.GuardarDatos"))
            << e.Source();
    }
    EXPECT_EQ(hoja, 1);
    EXPECT_EQ(tdb.Count("IMP"), 0);
    // The builder's ranges are not undone with the rows: after a failed fill they still name
    // sheets that hold nothing in IMP, so they mean something only when GuardarDatos has returned.
    EXPECT_EQ(comp_->CancelacionesDesde(), 2);
    EXPECT_EQ(comp_->InfoCatalogadaHasta(), 4);
}

// Gives the TEST_P cases above their engines; without it they would have no parameter to run with.
TEKAL_ON_BOTH_ENGINES(ImpCompPlacementTest);

}  // namespace
