// The shared lookups, the pick list of a parameter group, indicator letters and the
// small conversions.
#include <gtest/gtest.h>

#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/testing/core_db.h"
#include "declaration/BCompartido.h"
#include "declaration/Install.h"
#include "declaration/testing/declaracion_db.h"
#include "dorquin/dorquin.h"
#include "rt/date.h"
#include "testsupport/scripted_host.h"

namespace {

using decltest::kDesde;
using decltest::kHasta;

class ConsultasBase : public decltest::DeclaracionDb {
  protected:
    using decltest::DeclaracionDb::DeclaracionDb;
    void SetUp() override {
        DeclaracionDb::SetUp();
        Globales::gCuit = "20123456786";
        Err(2222, "No existe plazo de tránsito");
    }
    testsupport::ScriptedHost host;
};

class Consultas : public testsupport::OnEngine<ConsultasBase> {};

TEST_P(Consultas, ListaPtrListsTheGroupsCodesThroughTheProgramsConnection) {
    dorquin::Dorquin campo("AcCampo");
    std::string sql;
    int16_t sel = -1, desc = -1;
    std::vector<dorquin::HFColList> cols;
    BCompartido::ListaPtr(campo, "TABON", sql, sel, desc, cols, 800, 2000);
    EXPECT_EQ(sql, "SELECT LPTRNAT, CPTRNAT FROM PTR WHERE CTPT = 'TABON' ORDER BY CPTRNAT, APTR");
    EXPECT_EQ(sel, 1);
    EXPECT_EQ(desc, 0);
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[1].ColCaption, "Código");
    EXPECT_EQ(cols[1].ColWidth, 800);
    EXPECT_EQ(cols[0].ColCaption, "Descripción");
    EXPECT_EQ(cols[0].ColDescription, "Descripción");
    EXPECT_EQ(cols[0].ColWidth, 2000);
    EXPECT_EQ(campo.Connection(), db->Connection());
    // The statement runs as the control runs it; a group without rows gives no line,
    // and an apostrophe in a group cannot end its literal.
    EXPECT_EQ(db->Connection()->Execute(sql)->RecordCount(), 2);
    BCompartido::ListaPtr(campo, "X' OR 'a'='a", sql, sel, desc, cols, 800, 2000);
    EXPECT_EQ(db->Connection()->Execute(sql)->RecordCount(), 0);
}

TEST_P(Consultas, PlazoTransitoGivesTheTermOrShowsOrHandsBack2222) {
    tdb.Insert("PLZ", {{"CPLZBURREG", "001"}, {"CPLZBURDEST", "073"}, {"TPLZTRAS", 15}});
    tdb.Insert("PLZ", {{"CPLZBURREG", "001"}, {"CPLZBURDEST", "019"}});
    tdb.Insert("PLZ", {{"CPLZBURREG", "002"}, {"CPLZBURDEST", "040"}, {"TPLZTRAS", 9}});
    std::string msg;
    EXPECT_EQ(BCompartido::PlazoTransito("073", msg), 15);
    EXPECT_EQ(BCompartido::PlazoTransito("019", msg), 0);  // Null counts 0
    EXPECT_TRUE(host.Boxes().empty());
    msg = "0";
    EXPECT_EQ(BCompartido::PlazoTransito("040", msg), -1);  // only from our office
    EXPECT_EQ(msg, "2222");
    EXPECT_TRUE(host.Boxes().empty());
    msg = "   ";
    host.Answer(forms::Answer::OK);
    EXPECT_EQ(BCompartido::PlazoTransito("040", msg), -1);
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "2222 - No existe plazo de tránsito");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(msg, "   ");
}

TEST_P(Consultas, GrossIncomeCertificatesAndDepots) {
    tdb.Insert("CIB", {{"IDDT", "A"}, {"CCIBSTUIB", "V"}});
    tdb.Insert("CIB", {{"IDDT", "B"}, {"CCIBSTUIB", "I"}});
    EXPECT_FALSE(BCompartido::IngBrutosInvalido("A"));
    EXPECT_TRUE(BCompartido::IngBrutosInvalido("B"));
    EXPECT_TRUE(BCompartido::IngBrutosInvalido("C"));  // no row at all

    Sta("IC04", {{"CSTARCTC", "S"}});
    Sta("EC01", {{"CSTARCTC", "N"}});
    const std::string conCtc = "24001IC04000001A", sinLineas = "24001IC04000002A";
    tdb.Insert("DCN", {{"IDCN", conCtc}, {"NDCNART", "0001"}});
    tdb.Insert("DCN", {{"IDCN", conCtc}, {"NDCNART", "0002"}, {"IDCNCTC", "CTC9"}, {"NDCNVER", 3}});
    EXPECT_FALSE(BCompartido::FaltaCertifCtc(conCtc));
    EXPECT_TRUE(BCompartido::FaltaCertifCtc(sinLineas));
    EXPECT_FALSE(BCompartido::FaltaCertifCtc("24001EC01000003A"));  // not required

    tdb.Insert("UDD", {{"CUDDBUR", "001"},
                       {"NUDDIMM", "20123456786"},
                       {"CUDDMAG", "M1"},
                       {"DUDDEFF", kDesde},
                       {"DUDDFIN", kHasta}});
    tdb.Insert("UDD", {{"CUDDBUR", "001"},
                       {"NUDDIMM", "20123456786"},
                       {"CUDDMAG", "M2"},
                       {"DUDDEFF", kDesde},
                       {"DUDDFIN", rt::Date(2024, 3, 15)}});
    tdb.Insert("UDD", {{"CUDDBUR", "002"},
                       {"NUDDIMM", "20123456786"},
                       {"CUDDMAG", "M3"},
                       {"DUDDEFF", kDesde},
                       {"DUDDFIN", kHasta}});
    EXPECT_TRUE(BCompartido::DepositoHabilitado("M1"));
    EXPECT_FALSE(BCompartido::DepositoHabilitado("M2"));  // ended on the operation date
    EXPECT_FALSE(BCompartido::DepositoHabilitado("M3"));  // another office
}

TEST_P(Consultas, GetICtcFillsAFreshCertificate) {
    tdb.Insert("DCN", {{"IDCN", "D1"}, {"NDCNART", "0001"}});
    tdb.Insert("DCN", {{"IDCN", "D1"}, {"NDCNART", "0002"}, {"IDCNCTC", "CTC9"}, {"NDCNVER", 3}});
    CCtc ctc;
    EXPECT_EQ(BCompartido::GetICtc("D1", "0002", ctc), "CTC9");
    EXPECT_EQ(ctc.ICTC(), "CTC9");
    EXPECT_EQ(ctc.Version(), 3);
    EXPECT_EQ(BCompartido::GetICtc("D1", "0001", ctc), "");
    EXPECT_EQ(ctc.ICTC(), "");
    EXPECT_EQ(ctc.Version(), 0);
    tdb.Exec("DROP TABLE DCN");
    EXPECT_TRUE(
        coretest::EndsWith(coretest::SourceOf([&] { BCompartido::GetICtc("D1", "1", ctc); }),
                           " - BCompartido.GetICtc"));
}

// Of an item's lines that cite certificates, the first one stored gives the certificate,
// also on a server that holds a later line ahead of it.
TEST_P(Consultas, GetICtcTakesTheFirstCertificateLineStored) {
    const auto linea = [&](const char* ctc, int16_t version) {
        return [=, this] {
            tdb.Insert(
                "DCN",
                {{"IDCN", "D1"}, {"NDCNART", "0001"}, {"IDCNCTC", ctc}, {"NDCNVER", version}});
        };
    };
    tdb.InFreedSpace("DCN", "IDCN", linea("CTC1", 1), linea("CTC2", 2));
    CCtc ctc;
    EXPECT_EQ(BCompartido::GetICtc("D1", "0001", ctc), "CTC1");
    EXPECT_EQ(ctc.Version(), 1);
}

TEST_P(Consultas, BorraLiquidacionDeletesOnlyThatLiquidation) {
    tdb.Insert("LIT", {{"ILIQ", "L1"}});
    tdb.Insert("LIT", {{"ILIQ", "L2"}});
    tdb.Insert("LIQ", {{"ILIQ", "x"}, {"ILIQEXT", "L1"}});
    tdb.Insert("LIQ", {{"ILIQ", "y"}, {"ILIQEXT", "L2"}});
    BCompartido::BorraLiquidacion("L1");
    EXPECT_EQ(tdb.Count("LIT"), 1);
    EXPECT_EQ(tdb.Count("LIQ", "ILIQEXT = 'L2'"), 1);
    EXPECT_EQ(tdb.Count("LIQ"), 1);
}

TEST_P(Consultas, LimpiaDescripcionEmptiesTheAmountOfAnEmptyCurrency) {
    dorquin::Dorquin moneda("AcCddtdevfob"), monto("AcMddtfob");
    monto.SetText("12");
    moneda.SetText("DOL");
    BCompartido::LimpiaDescripcion(moneda, monto);
    EXPECT_EQ(monto.Text(), "12");
    moneda.SetText("");
    BCompartido::LimpiaDescripcion(moneda, monto);
    EXPECT_EQ(monto.Text(), "");
}

TEST(CodigoIndicador, MapsEachLetterExactly) {
    const std::pair<const char*, int32_t> casos[] = {
        {"O", 0},      {"P", -100},   {"F", 1},     {"V", -10},    {"S", -11},     {"D", -12},
        {"C", -5},     {"1", 2},      {"2", 3},     {"3", 4},      {"4", 5},       {"5", 6},
        {"o", -10000}, {"f", -10000}, {"", -10000}, {"6", -10000}, {"OO", -10000}, {" O", -10000}};
    for (const auto& [letra, codigo] : casos)
        EXPECT_EQ(BCompartido::CodigoIndicador(letra), codigo) << letra;
}

TEST(Conversiones, ConvierteFechaTextoAFechaYTextoAntesDeBarra) {
    const std::pair<const char*, const char*> fechas[] = {
        {"05/03/2024", "20240305"}, {"05032024", "05/03/2024"}, {"31/12/1999", "19991231"}};
    for (const auto& [entra, sale] : fechas)
        EXPECT_EQ(BCompartido::ConvierteFecha(entra), sale) << entra;
    EXPECT_EQ(BCompartido::TextoAFecha("05/03/2024"), rt::Date(2024, 3, 5));
    EXPECT_EQ(BCompartido::TextoAFecha("32/12/2023"), rt::Date(2024, 1, 1));  // rolls over

    const std::pair<const char*, const char*> barras[] = {
        {"0001|Cancelaciones", "0001"},
        {"|0001", ""},
        {"sin barra", ""},
        {"primera\r\n0002|segunda", "0002"},
        {"primera\n0003|x|y", "0003"},
        {"a|b\r\nc|d", "a"},
    };
    for (const auto& [entra, sale] : barras)
        EXPECT_EQ(BCompartido::TextoAntesDeBarra(entra), sale) << entra;
}

TEST(Instalacion, InstallsTheCoresEntries) {
    later::BCompartido::CodigoIndicador.Install(nullptr);
    declaration::Install();
    EXPECT_EQ(later::BCompartido::CodigoIndicador("F"), 1);
    EXPECT_EQ(later::BCompartido::TextoAntesDeBarra("12|x"), "12");
    EXPECT_TRUE(later::BCompartido::VerifModifDDT.Disponible());
}

TEKAL_ON_BOTH_ENGINES(Consultas);

}  // namespace
