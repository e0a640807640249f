// The whole fill of the cover form by the print job with the real cover and continuation
// builders: fixture A (three items filling every box source) printed as officialisation,
// reprint and provisional print, and fixture B (one item with Nulls and missing reference
// rows), each row of sheets 1 to 3 of the cover form against the golden tables in
// tests/data/caratula (one "sheet|box|value" line per row, line breaks as "\n").
// TEKAL_PRINT_GOLDEN=1 writes the tables anew, to be checked row by row before they are
// kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Registry.h"
#include "core/later/ImpCaratula.h"
#include "core/testing/instalaciones.h"
#include "fixture_impresion.h"
#include "print/CImpCarItem.h"
#include "print/CImpCaratula.h"
#include "print/CImpresion.h"
#include "rt/text.h"
#include "testsupport/scripted_host.h"

namespace {

using impresiontest::Dec;
using impresiontest::kIddt;
using impresiontest::kIddtext;

rt::Variant FxDia(const char* d) {
    return rt::Date::Parse(d);
}

class CaratulaFixturasTest : public impresiontest::ImpresionDb {
  protected:
    void SetUp() override {
        ImpresionDb::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        inst.Instala(later::ImpCaratula::NuevaCaratula,
                     []() -> std::unique_ptr<later::ImpCaratula::ICImpCaratula> {
                         return std::make_unique<print::CImpCaratula>();
                     });
        inst.Instala(later::ImpCaratula::NuevaCarItem,
                     []() -> std::unique_ptr<later::ImpCaratula::ICImpCarItem> {
                         return std::make_unique<print::CImpCarItem>();
                     });
        Referencias();
    }
    void TearDown() override {
        inst.Quita();
        ImpresionDb::TearDown();
    }

    // The parameter and reference rows both fixtures read.
    void Referencias() {
        const rt::Variant desde = FxDia("01/01/2020"), hasta = FxDia("01/01/2030");
        Ptr("MODTRN", 1, "4", "MARITIMO");
        Ptr("CONTRI", 1, "1", "RESP. INSCRIPTO");
        Ptr("IMPEXP", 1, "I");
        Ptr("IMPEXP", 2, "E");
        Ptr("PROCDDT", 2, "P2");
        Ptr("ESN", 1, "S");
        Ptr("ESN", 2, "N");
        Ptr("STADDT", 2, "X");
        Ptr("TIPTAX", 2, "C");
        Ptr("CODTAX", 1, "010", "DERECHOS");
        Ptr("CODTAX", 2, "011", "TASA EST.");
        Ptr("CODTAX", 3, "900", "ING. BRUTOS");
        Ptr("CODTAX", 5, "630", "DRAWBACK A");
        Ptr("CODTAX", 6, "632", "DRAWBACK B");
        Ptr("CODTAX", 9, "IVA", "I.V.A.");
        Ptr("CODTAX", 13, "T13", "IMP. INT.");
        Ptr("CODTAX", 39, "R39", "REINTEGRO");
        tdb.Exec("UPDATE STA SET CSTADEPALM = 'S', CSTALICAUT = 'N'");
        for (auto [c, l] : {std::pair{"AR", "ARG"}, std::pair{"BR", "BRA"}, std::pair{"CN", "CHN"}})
            tdb.Insert("PAY",
                       {{"CPAY", c}, {"LPAYABR", l}, {"DPAYEFF", desde}, {"DPAYFIN", hasta}});
        tdb.Insert("NEB", {{"TNEBNATEMB", "01"},
                           {"LNEBNATEMB", "CAJAS"},
                           {"DNEBEFF", desde},
                           {"DNEBFIN", hasta}});
        tdb.Insert("MAG", {{"CMAGCODBUR", "001"},
                           {"CMAG", "D01"},
                           {"LMAG", "DEPOSITO FISCAL"},
                           {"DMAGEFF", desde},
                           {"DMAGFIN", hasta}});
        tdb.Insert("DEV", {{"CDEV", "DOL"},
                           {"LDEV", "DOLAR"},
                           {"CDEVR", "U$S"},
                           {"DDEVEFF", desde},
                           {"DDEVFIN", hasta}});
        tdb.Insert("UMM", {{"CUMMUNTMSR", "07"},
                           {"LUMMUNTMSR", "KILOGRAMO"},
                           {"DUMMEFF", desde},
                           {"DUMMFIN", hasta}});
        tdb.Insert("EST", {{"CESTCOD", "1"}, {"LDESCRI", "NUEVO"}});
        for (auto [o, i, c] : {std::tuple{1, "FAC", "099"}, std::tuple{4, "CER", "CERT"},
                               std::tuple{5, "OTR", "OTRO"}}) {
            Ptr("CODDOC", o, i);
            tdb.Insert("DOC",
                       {{"CDOCINT", i}, {"CDOC", c}, {"DDOCINI", desde}, {"DDOCFIN", hasta}});
        }
        for (const char* tax : {"901", "902"})
            tdb.Insert("JRD",
                       {{"CJRD", tax}, {"CJRDTAX", tax}, {"DJRDEFF", desde}, {"DJRDFIN", hasta}});
    }

    void Item(const char* nart, const char* fob, rt::Variant sufijos) {
        tdb.Insert("ART", {{"IDDT", kIddt},
                           {"NART", nart},
                           {"NARTEXT", nart},
                           {"CARTTYP", "A"},
                           {"IESPNCE", "8471.30.12.000A"},
                           {"IESPNALGAT", "84713012"},
                           {"LISTA", "L1"},
                           {"CARTUSO", "1"},
                           {"QARTKGRNET", Dec("120.5")},
                           {"CARTPAYORI", "CN"},
                           {"CARTPAYPRC", "BR"},
                           {"CARTUNTEST", "07"},
                           {"QARTUNTEST", Dec("100")},
                           {"CARTCODEAN", "779000" + std::string(nart)},
                           {"CARTSBITEM", "N"},
                           {"MARTUNITAR", Dec("12.5")},
                           {"CARTUNTDCL", "07"},
                           {"QARTUNTDCL", Dec("100")},
                           {"MARTFOB", Dec(fob)},
                           {"MARTFOBDOL", Dec(fob)},
                           {"QARTDE", Dec("0")},
                           {"MARTPREOFI", Dec("9")},
                           {"CARTUNTOFI", "DOL"},
                           {"MARTCOEFIC", Dec("0.25")},
                           {"CARTLMAN", nart[3] == '1' ? "S" : "N"},
                           {"MARTBASDIV", Dec(fob)},
                           {"MARTBASIMP", Dec(fob)},
                           {"MARTINSTMP", Dec("0")},
                           {"MARTINSCON", Dec("0")}});
        tdb.Insert("DSC", {{"IDDT", kIddt},
                           {"NART", nart},
                           {"CDSCLIN", 1},
                           {"LDSCDESC", "COMPUTADORA  PORTATIL ITEM " + std::string(nart)}});
        Sbt(nart, "0000", sufijos);
        auto lqa = [&](const char* tax, const char* tipo, const char* monto, const char* coef) {
            tdb.Insert("LQA", {{"ILIQ", kIddt},
                               {"NART", nart},
                               {"CLQATAX", tax},
                               {"CLQATYP", tipo},
                               {"MLQA", Dec(monto)},
                               {"MLQABAS", Dec(fob)},
                               {"QLQACOEFIC", Dec(coef)},
                               {"CLQAMOTGAR", "NULO"}});
        };
        lqa("010", "P", "100", "16");
        lqa("011", "G", "30", "3");
        lqa("901", "P", "10", "2.5");
        lqa("902", "P", "5", "1.5");
        lqa("IVA", "P", "210", "21");
        tdb.Insert("BNF", {{"IBNF", kIddt},
                           {"NART", nart},
                           {"CBNFTAX", "R39"},
                           {"MBNF", Dec("7")},
                           {"MBNFBAS", Dec(fob)},
                           {"MBNFCOEFIC", Dec("3")}});
        for (auto [tax, monto] :
             {std::pair{"630", "4"}, std::pair{"632", "6"}, std::pair{"640", "1"}})
            tdb.Insert(
                "DBK",
                {{"IDBK", kIddt}, {"NDBKARTE", nart}, {"CDBKTAX", tax}, {"MDBKTAX", Dec(monto)}});
    }

    // Fixture A: three items, every source of the cover's boxes filled.
    void FixturaA() {
        tdb.Insert("DDT", {{"IDDT", kIddt},
                           {"IDDTEXT", kIddtext},
                           {"ISTA", "IC04"},
                           {"CDDTIMPEXP", "E"},
                           {"CDDTSTUDEV", "V"},
                           {"CDDTPRD", "P1"},
                           {"CDDTCIRVIS", "R"},
                           {"ROTDDT", "M7"},
                           {"CDDTRAMO", "RAMO2"},
                           {"DDDTOFICIA", FxDia("20/03/2024")},
                           {"CDDTMDETRN", "4"},
                           {"CDDTIVA", "1"},
                           {"LDDTNOMIOE", "EXPORTADORA O'HARA SA"},
                           {"NDDTIMMIOE", "30712345678"},
                           {"CDDTAGR", "20123456789"},
                           {"CDDTTRANSP", "27000000011"},
                           {"LDDTNOMFOD", "BUYER INC"},
                           {"ITIT", "HBL123"},
                           {"IDSO", "24001MANI000001X"},
                           {"NDDTIMMTRN", "MSC ANA"},
                           {"CDDTPAYTRN", "BR"},
                           {"CDDTPAIDST", "AR"},
                           {"DDDTARVTRN", FxDia("10/03/2024")},
                           {"CDDTMRQNUM", "S/M"},
                           {"QDDTBULTOS", Dec("1234")},
                           {"QDDTPDSBRT", Dec("1234.5")},
                           {"CDDTBUR", "001"},
                           {"CDDTDEP", "D01"},
                           {"DDDTVENEMB", FxDia("20/04/2024")},
                           {"QDDTREGSUS", Dec("90")},
                           {"NDDTNUMCVT", "A123"},
                           {"CDDTMOT", "M1"},
                           {"CDDTBURDST", "001"},
                           {"CDDTINCOTE", "FOB"},
                           {"MDDTFOB", Dec("12345.6")},
                           {"CDDTDEVFOB", "DOL"},
                           {"MDDTFLE", Dec("100")},
                           {"CDDTDEVFLE", "DOL"},
                           {"MDDTASS", Dec("12.5")},
                           {"CDDTDEVASS", "DOL"}});
        tdb.Insert("TPR", {{"IDDT", kIddt},
                           {"LTPRTRANSP", "AGENTE SRL"},
                           {"CTPRTLD", "T1"},
                           {"MTPRCOTIZ", Dec("850.5")},
                           {"NLDSMSRBRT", Dec("1500.25")},
                           {"CTPRDAPREG", "N"}});
        for (const char* b : {"01", "01"}) tdb.Insert("BUL", {{"IDDT", kIddt}, {"CBULNATEMB", b}});
        for (const char* g : {"G1", "G2"}) tdb.Insert("LGP", {{"IDDT", kIddt}, {"CLGPGAR", g}});
        tdb.Insert("LPP", {{"IDDT", kIddt},
                           {"CLPPEXE", "E1"},
                           {"CLPPBOL", "B1"},
                           {"CLPPTIPCTA", "CC"},
                           {"CLPPMDPAGO", "EF"}});
        auto cpl = [&](const char* nart, const char* dif, const char* c, const char* v) {
            tdb.Insert(
                "CPL",
                {{"ICPL", kIddt}, {"NART", nart}, {"ICPLDIF", dif}, {"CCPL", c}, {"MCPL", v}});
        };
        cpl("0000", "D", "CODE1", "V1");
        cpl("0000", "S", "OPD1", "SI");
        cpl("0001", "D", "ABCD", "X1");
        cpl("0001", "S", "OPI1", "NO");
        cpl("0002", "S", "OPI2", "SI");
        tdb.Insert("SRG", {{"ISRG", kIddt}, {"NART", "0001"}, {"CSRG", "B1"}});
        tdb.Insert("SRG", {{"ISRG", kIddt}, {"NART", "0003"}, {"CSRG", "B3"}});
        auto dvd = [&](const char* nart, const char* c, const char* r) {
            tdb.Insert("DVD", {{"IDVD", kIddt}, {"NART", nart}, {"CDVDDOC", c}, {"LDVDREFDOC", r}});
        };
        dvd("0000", "099", "F-1");
        dvd("0000", "CERT", "C-9");
        dvd("0000", "OTRO", "X-1");
        dvd("0000", "ZZZ", "GENERAL");
        dvd("0001", "D1", "R-1");
        dvd("0002", "D2", "R-2");
        tdb.Insert(
            "SVL",
            {{"IDDT", kIddt}, {"NART", "0001"}, {"CSVLSVL", "AB99"}, {"LSVLSVL", "GRUPO AB"}});
        tdb.Insert(
            "SVL",
            {{"IDDT", kIddt}, {"NART", "0002"}, {"CSVLSVL", "C1"}, {"LSVLSVL", "CODIGO C1"}});
        Item("0001", "1000", "AB01-Z100-");
        Item("0002", "2000", "C1-X9-");
        Item("0003", "3000", rt::Null);
        // The declaration's liquidation: two jurisdiction taxes, a benefit and drawback.
        auto lit = [&](const char* tax, const char* tipo, const char* monto) {
            tdb.Insert("LIT", {{"ILIQ", kIddt},
                               {"CLITTAX", tax},
                               {"CLITTYP", tipo},
                               {"MLIT", Dec(monto)},
                               {"CLITMOT", "NULO"}});
        };
        lit("010", "P", "300");
        lit("011", "G", "90");
        lit("IVA", "P", "630");
        lit("901", "P", "30");
        lit("902", "P", "15");
        tdb.Insert("BNF",
                   {{"IBNF", kIddt}, {"NART", "0000"}, {"CBNFTAX", "R39"}, {"MBNF", Dec("21")}});
        tdb.Insert(
            "DBK",
            {{"IDBK", kIddt}, {"NDBKARTE", "0000"}, {"CDBKTAX", "630"}, {"MDBKTAX", Dec("12")}});
        tdb.Insert(
            "DBK",
            {{"IDBK", kIddt}, {"NDBKARTE", "0000"}, {"CDBKTAX", "632"}, {"MDBKTAX", Dec("18")}});
        tdb.Insert("CIB", {{"IDDT", kIddt}, {"CCIBEXENTO", "S"}, {"CCIBINSCON", "N"}});
        tdb.Insert("LIQ", {{"ILIQ", kIddt}, {"MLIQ", Dec("975")}, {"MLIQGAR", Dec("90")}});
    }

    // Fixture B: one item, Nulls and codes without their reference rows.
    void FixturaB() {
        tdb.Insert("DDT", {{"IDDT", kIddt},
                           {"IDDTEXT", kIddtext},
                           {"ISTA", "IC04"},
                           {"CDDTIMPEXP", "I"},
                           {"CDDTSTUDEV", "V"},
                           {"CDDTBUR", "001"},
                           {"CDDTPAIDST", "XX"},
                           {"CDDTDEVFOB", "EUR"},
                           {"MDDTFOB", Dec("10")}});
        tdb.Insert("ART", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"NARTEXT", "0001"},
                           {"CARTUNTEST", "99"},
                           {"CARTPAYORI", "XX"},
                           {"QARTDE", Dec("0")}});
    }

    // The cover form's rows of sheets 1 to 3, "sheet|box|value", line breaks as "\n".
    std::vector<std::string> Hojas() {
        std::vector<std::string> r;
        for (const std::string& f : FilasImp("tipo = 0 AND nro_hoja <= 3")) {
            const size_t tipo = f.find('|');
            r.push_back(f.substr(0, tipo) + rt::Replace(f.substr(tipo + 2), "\n", "\\n"));
        }
        return r;
    }
    std::vector<std::string> Imprime(int16_t tipo) {
        print::CImpresion job(*db);
        job.gTipoOperacion = tipo;
        job.gPres_General = true;
        job.gCanal = "V";
        job.gMorado = "MM";
        job.gRamo = "RAMO1";
        job.DefineRotulo(tipo, "", "");
        EXPECT_TRUE(job.CargarCampos(kIddtext, "", "20/03/2024 10:20"));
        return Hojas();
    }
    void ComparaGolden(const std::string& nombre, const std::vector<std::string>& filas) {
        const std::string ruta = std::string(PRINT_TEST_DATA) + "/caratula/" + nombre + ".txt";
        if (std::getenv("TEKAL_PRINT_GOLDEN")) {
            std::ofstream out(ruta);
            for (const std::string& f : filas) out << f << "\n";
            return;
        }
        std::ifstream in(ruta);
        ASSERT_TRUE(in) << ruta;
        std::vector<std::string> esperado;
        for (std::string l; std::getline(in, l);) esperado.push_back(l);
        EXPECT_EQ(filas, esperado) << nombre;
    }

    coretest::Instalaciones inst;
    testsupport::ScriptedHost host;
};

TEST_F(CaratulaFixturasTest, FixtureAOfficialised) {
    FixturaA();
    ComparaGolden("A_oficializacion", Imprime(1));
    EXPECT_TRUE(host.Boxes().empty());  // the straight rule asks nothing
}

TEST_F(CaratulaFixturasTest, FixtureAReprinted) {
    FixturaA();
    ComparaGolden("A_reimpresion", Imprime(4));
}

TEST_F(CaratulaFixturasTest, FixtureAProvisional) {
    FixturaA();
    ComparaGolden("A_provisoria", Imprime(0));
}

TEST_F(CaratulaFixturasTest, FixtureBWithNulls) {
    FixturaB();
    ComparaGolden("B_provisoria", Imprime(0));
    ComparaGolden("B_oficializacion", Imprime(1));
}

}  // namespace
