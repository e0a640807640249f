// The tariff variables of an item and of the declaration, as golden ordered lists over
// the fixture declaration, and the late-filing data over the "sd_cst" variants.
#include "fixture.h"

namespace murvotest {
namespace {

using testsupport::postembarque::Cst;

class VariablesBase : public PostFixture {
  protected:
    using PostFixture::PostFixture;
    // A builder over the engine's work set of the item ("" for the declaration), with
    // the converted amounts an item budget would leave.
    std::unique_ptr<murvo::CArmaVariables> Builder(murvo::CPostEngine& motor,
                                                   const std::string& nart,
                                                   const std::string& fecha = "15/03/2024") {
        Inicia(motor, nart, fecha);
        motor.Decl->ImporteFob = 125;
        motor.Decl->ImporteFlete = 40;
        motor.Decl->ImporteSeguro = 2;
        auto& art = *motor.Decl->Articulos;
        art.MartFobLiq = 1000;
        art.MartAssLiq = 0.5;
        art.MartFleLiq = 10;
        art.MartAjuDedLiq = 0.125;
        art.MartAjuIncLiq = 0.125;
        return std::make_unique<murvo::CArmaVariables>(*motor.Decl, rw, fecha, kNodo, "");
    }
};

class Variables : public testsupport::OnEngine<VariablesBase> {};

TEST_P(Variables, AnItemGivesItsFiveCollections) {
    db.Exec("UPDATE ART SET QARTUNTDCL = 3 WHERE NART = '0001'");
    murvo::CPostEngine motor;
    auto arma = Builder(motor, "0001");
    arma->Preparar(1, motor);
    const Lista art = {
        {"IESPNCE", "8471301200"},
        {"IESPNALGAT", "8471301"},
        {"CARTACU", "L1"},
        {"SLLAMA", "1"},
        {"CARTPAYORI", "203"},
        {"CARTUSO", "US1"},
        {"CARTPAYPRC", "203"},
        {"QARTUNTDCL", "3.000000"},
        {"CARTUNTDCL", "07"},
        {"QARTKGRNET", "1250.5"},
        {"MARTFOB", "1000.00"},
        {"MARTASS", "0.50"},
        {"MARTFLE", "10.00"},
        {"MARTAJUDED", "0.12"},
        {"MARTAJUINC", "0.12"},
        {"QARTVALPST", "2.5"},
        {"QARTVALDST", "2.5"},
        {"TOTFOBST", ""},
        {"INDVALARA", ""},
        {"MARTCOEFIC", "1.00000"},
        {"MARTUNITAR", "333.3333"},
        {"QARTDE", "1234,5"},
        {"QARTUNTEST", "1234,5"},
        {"MARTINSTMP", "0"},
        {"MARTINSCON", "1.5"},
        {"CARTTYP", "G"},
        {"NARTPRDFIN", "0"},
        {"LAPI", "N"},
        {"INDNCM", "S"},
    };
    EXPECT_EQ(Pares(*arma->RArt), art);
    EXPECT_EQ(art.size(), 29u);
    const Lista gen = {
        {"CSTAREGARA", "R1"},
        {"NIVEL", "I"},
        {"DDDTOFICIA", "15032024"},
        {"CDDTBUR", "001"},
        {"ISTA", "EC01"},
        {"CDDTIMPEXP", "E"},
        {"CDDTAGR", "AG1"},
        {"NDDTIMMIOE", "30123456789"},
        {"CDDTMOT", "M1"},
        {"CDDTIVA", "SI"},
        {"LDDTNOMFOD", "Exportadora del Litoral Sociedad Anonima"},
        {"CDDTDEVFOB", "EUR"},
        {"CDDTDEVFLE", "DOL"},
        {"CDDTDEVASS", "BRL"},
        {"CDDTBURDST", "002"},
        {"CDDTPAIDST", "203"},
        {"QDDTREGSUS", "0"},
        {"CDDTINCOTE", "FOB"},
        {"IDAL", "AL1"},
        {"NDDTNUMCVT", "CVT9"},
        {"MDDTFOB", "125.00"},
        {"MDDTASS", "2.00"},
        {"MDDTFLE", "40.00"},
        {"CDDTFACPAG", "S"},
        {"IBINSCR", "EX"},
    };
    EXPECT_EQ(Pares(*arma->RGen), gen);
    EXPECT_EQ(gen.size(), 25u);
    // Declaration-level complementary data first; a row without the mark is one too.
    EXPECT_EQ(Pares(*arma->RCom), (Lista{{"ACU", "1"}, {"ACU", "2"}, {"OBS", ""}}));
    EXPECT_EQ(Pares(*arma->RSuf), (Lista{{"SUF2", "CD"}}));
    EXPECT_EQ(Pares(*arma->RVen), (Lista{{"BEN1", ""}, {"BEN2", ""}}));
    EXPECT_EQ(motor.Decl->Articulos->RsCpl->RecordCount(), 3);  // no filter left
}

TEST_P(Variables, ItemCasesOfCodesCoefficientsAndUnitValue) {
    struct Caso {
        std::string nart;
        std::string sql;  // run before loading
        std::vector<std::pair<std::string, std::string>> esperado;
    };
    const std::vector<Caso> casos = {
        // Another import/export ordinal: the coefficient in six decimals, 0 empty.
        {"0003",
         "UPDATE PTR SET aptr = 2 WHERE ctpt = 'IMPEXP' AND cptrnat = 'E'",
         {{"MARTCOEFIC", "0.850000"},
          {"IESPNCE", "9403200000"},
          {"CARTACU", ""},
          {"MARTUNITAR", "0.0000"},
          {"LAPI", "N"},
          {"INDNCM", "N"}}},
        {"0001",
         "UPDATE PTR SET aptr = 2 WHERE ctpt = 'IMPEXP' AND cptrnat = 'E'",
         {{"MARTCOEFIC", ""}}},
        // A code without an IMPEXP row takes the other branch too.
        {"0001", "DELETE FROM PTR WHERE ctpt = 'IMPEXP'", {{"MARTCOEFIC", ""}}},
        {"0002", "", {{"MARTCOEFIC", "1.200000"}, {"LAPI", "S"}, {"RVEN*", ""}}},
        {"0001", "UPDATE ART SET IESPNCE = 'X' WHERE NART = '0001'", {{"IESPNCE", ""}}},
        {"0001", "UPDATE DCN SET CDCNNCM = 'S'", {{"INDNCM", "N"}}},
        {"0001",
         "DELETE FROM PTR WHERE ctpt = 'TABON' AND aptr = 1",
         {{"INDNCM", ""}, {"LAPI", "N"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nart + " " + c.sql);
        if (!c.sql.empty()) db.Exec(c.sql);
        murvo::CPostEngine motor;
        auto arma = Builder(motor, c.nart);
        arma->Preparar(1, motor);
        for (const auto& [nombre, valor] : c.esperado) {
            if (nombre == "RVEN*") {
                EXPECT_EQ(Pares(*arma->RVen), (Lista{{"*", ""}}));
                continue;
            }
            auto v = arma->RArt->FindObj(nombre);
            ASSERT_TRUE(v) << nombre;
            EXPECT_EQ(v->Value().value_or("?"), valor) << nombre;
        }
        Recarga();
    }
}

TEST_P(Variables, VatConditionOfTheItemBudget) {
    for (const auto& [codigo, valor] : std::vector<std::pair<const char*, const char*>>{
             {"S", "SI"}, {"N", "NO"}, {"M", "MT"}, {"Z", "MT"}}) {
        db.Exec("UPDATE DDT SET CDDTIVA = ?", {codigo});
        murvo::CPostEngine motor;
        auto arma = Builder(motor, "0001");
        arma->Preparar(1, motor);
        EXPECT_EQ(arma->RGen->FindObj("CDDTIVA")->Value().value_or("?"), valor) << codigo;
    }
}

TEST_P(Variables, AFailingStepKeepsWhatWasAddedAndReportsItsText) {
    // No destination type valid at the date: the declaration step fails after the
    // item's variables and the complementary data were added.
    murvo::CPostEngine motor;
    auto arma = Builder(motor, "0001", "01/01/1990");
    const auto e = FallaDe([&] { arma->Preparar(1, motor); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(arma->RArt->Count(), 29);
    EXPECT_EQ(arma->RCom->Count(), 3);
    EXPECT_EQ(arma->RGen->Count(), 0);
    EXPECT_EQ(arma->RSuf->Count(), 0);
    EXPECT_EQ(arma->RVen->Count(), 0);
    EXPECT_EQ(motor.MsgBuf, arma->ErrorTexto);
    EXPECT_FALSE(motor.MsgBuf.empty());
    EXPECT_EQ(motor.ErrCode, e->Number());

    // A Null quantity fails the item step with the first failure's text.
    db.Exec("UPDATE ART SET QARTUNTDCL = NULL WHERE NART = '0001'");
    murvo::CPostEngine otro;
    auto b = Builder(otro, "0001");
    EXPECT_TRUE(FallaDe([&] { b->Preparar(1, otro); }).has_value());
    EXPECT_EQ(b->RArt->Count(), 7);
}

class GeneralBase : public VariablesBase {
  protected:
    using VariablesBase::VariablesBase;
    Lista Gen(const std::string& fecha = "15/03/2024") {
        murvo::CPostEngine motor;
        auto arma = Builder(motor, "", fecha);
        arma->Preparar(2, motor);
        EXPECT_EQ(arma->RArt->Count(), 0);
        EXPECT_EQ(Pares(*arma->RVen), (Lista{{"*", ""}}));
        EXPECT_EQ(Pares(*arma->RCom), (Lista{{"ACU", "1"}}));
        EXPECT_EQ(Pares(*arma->RSuf), (Lista{{"SUF1", "AB"}}));
        return Pares(*arma->RGen);
    }
    static Lista Cabeza() {
        return {
            {"CSTAREGARA", "R1"},
            {"NIVEL", "C"},
            {"DDDTOFICIA", "15032024"},
            {"CDDTBUR", "001"},
            {"ISTA", "EC01"},
            {"CDDTIMPEXP", "E"},
            {"CDDTAGR", "AG1"},
            {"NDDTIMMIOE", "30123456789"},
            {"CDDTMOT", "M1"},
            {"CDDTIVA", "SI"},
            {"CDDTTRANSP", "TR1"},
            {"DDDTARVTRN", ""},
            {"CDDTMEDTRN", "4"},
            {"CDDTPAYTRN", "203"},
            {"CDDTBURDST", "002"},
            {"CDDTPAIDST", "203"},
            {"CDDTMRQNUM", "MRQ7"},
            {"NDDTIMMTRN", "IMM5"},
            {"DDDTVENEMB", "20032024"},
            {"QDDTREGSUS", "0"},
            {"CDDTINCOTE", "FOB"},
            {"CDDTDEP", "D1"},
            {"IDAL", "AL1"},
            {"NDDTNUMCVT", "CVT9"},
            {"DDDTDJV", ""},
            {"MDDTFOB", "125"},
            {"MDDTASS", "2"},
            {"MDDTFLE", "40"},
            {"CDDTFACPAG", "S"},
            {"LDDTNOMFOD", "Exportadora del Litoral Sociedad Anonima Comercial"},
            {"CDDTDEVFOB", "EUR"},
            {"CDDTDEVFLE", "DOL"},
            {"CDDTDEVASS", "BRL"},
            {"ITIT", "TIT1"},
            {"CDDTPFXTIT", "PX"},
            {"IDSO", ""},
            {"CDDTFALSOB", "F1"},
            {"CDDTFRAAFE", "FA"},
            {"TOTP", "100.50"},
            {"TOTG", "20.25"},
            {"TOTC", "5.50"},
        };
    }
    static Lista Cola(const char* tld = "T") {
        return {{"MDDTBASIMP", "8.75"}, {"TLD", tld}, {"CBULNATEMB", "VAR"}};
    }
};

class General : public testsupport::OnEngine<GeneralBase> {};

TEST_P(General, WithTheLateFilingGroupFortyNineVariables) {
    Lista esperado = Cabeza();
    for (auto p : Lista{
             {"MPLAZO", "N"}, {"MIGCO", "S"}, {"FACTURAS", "S"}, {"CORIGEN", "S"}, {"TITULO", "S"}})
        esperado.push_back(p);
    for (auto p : Cola()) esperado.push_back(p);
    EXPECT_EQ(esperado.size(), 49u);
    EXPECT_EQ(Gen(), esperado);
    ASSERT_EQ(Pedidos("sd_cst"), 1u);
    EXPECT_EQ(servicios.Pedidos("sd_cst")[0][0], std::vector<std::string>{""});
}

TEST_P(General, WithoutARouteFortyFourVariables) {
    db.Exec("DELETE FROM SRV");
    Lista esperado = Cabeza();
    for (auto p : Cola()) esperado.push_back(p);
    EXPECT_EQ(esperado.size(), 44u);
    EXPECT_EQ(Gen(), esperado);
    EXPECT_EQ(Pedidos("sd_cst"), 0u);
}

TEST_P(General, GroupCases) {
    struct Caso {
        std::string sql;
        std::string nombre;
        std::string valor;
    };
    const std::vector<Caso> casos = {
        {"UPDATE TPR SET CTPRTLD = '24001TR03000001Z'", "TLD", "C"},
        {"UPDATE TPR SET CTPRTLD = '24001XX99'", "TLD", ""},
        {"UPDATE TPR SET CTPRTLD = '2400'", "TLD", ""},
        {"DELETE FROM TPR", "TLD", ""},
        {"DELETE FROM TPR", "MIGCO", "N"},
        {"UPDATE TPR SET CTPRIGCO = 'N'", "MIGCO", "N"},
        {"DELETE FROM BUL WHERE NBULLIG = 2", "CBULNATEMB", "CAJ"},
        {"UPDATE BUL SET CBULNATEMB = 'CAJ'", "CBULNATEMB", "VAR"},
        {"DELETE FROM BUL", "CBULNATEMB", ""},
        {"DELETE FROM LQA", "TOTP", "0.00"},
        {"UPDATE DVD SET CDVDPRSDOC = 'S' WHERE CDVDDOC = 'CERTOR'", "CORIGEN", "N"},
        {"UPDATE DOC SET CDOCINT = 'OTR' WHERE CDOC = 'CERTOR'", "CORIGEN", "N"},
        {"UPDATE DVD SET CDVDPRSDOC = 'N' WHERE CDVDDOC = 'FACT01' AND NART = '0000'", "FACTURAS",
         "N"},
        {"UPDATE STA SET CSTAFAC = 'N' WHERE ISTA = 'EC01'", "FACTURAS", "N"},
        {"UPDATE STA SET CSTAFAC = 'Z' WHERE ISTA = 'EC01'", "TITULO", "N"},
        {"UPDATE DDT SET CDDTIVA = 'M'", "CDDTIVA", "NO"},
        {"UPDATE DDT SET DDDTARVTRN = '2024-03-01'", "DDDTARVTRN", "01032024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        db.Exec(c.sql);
        const Lista gen = Gen();
        Recarga();
        auto it = std::find_if(gen.begin(), gen.end(),
                               [&](const auto& p) { return p.first == c.nombre; });
        ASSERT_NE(it, gen.end());
        EXPECT_EQ(it->second, c.valor);
    }
}

TEST_P(General, DeclarationBenefitsCountNullAsZeroAndItemBenefitsRefuseIt) {
    db.Exec("UPDATE BNF SET MBNF = NULL WHERE NART = '0000'");
    murvo::CPostEngine motor;
    auto arma = Builder(motor, "");
    std::string totc, basimp;
    arma->TotalBeneficios(totc);
    EXPECT_EQ(totc, "0.00");
    // The item set of the general budget holds every BNF row.
    EXPECT_TRUE(FallaDe([&] { arma->SumaBeneficiosItems(basimp); }).has_value());
    EXPECT_FALSE(arma->ErrorTexto.empty());
}

TEST_P(General, AFailedInvoiceCheckFailsTheGeneralBudget) {
    db.Exec("DELETE FROM PTR WHERE ctpt = 'CODDOC' AND aptr = 1");
    murvo::CPostEngine motor;
    auto arma = Builder(motor, "");
    EXPECT_TRUE(FallaDe([&] { arma->Preparar(2, motor); }).has_value());
    EXPECT_EQ(arma->RGen->Count(), 43);  // up to MIGCO
}

TEST_P(General, TheAmountsInTheRegionalForm) {
    murvo::CPostEngine motor;
    auto arma = Builder(motor, "");
    motor.Decl->ImporteFob = 1234.5;
    murvo::CArmaVariables otra(*motor.Decl, rw, "15/03/2024", kNodo, "");
    otra.Preparar(2, motor);
    EXPECT_EQ(otra.RGen->FindObj("MDDTFOB")->Value().value_or("?"), "1234,5");
}

// The late-filing answer over the "sd_cst" variants. Arrival on Friday 01/03/2024, the
// term from Saturday 02/03 in working days of office 001 (Saturdays, Sundays and the
// holiday of Monday 18/03 skipped).
TEST_P(General, LateFilingOverTheServiceVariants) {
    struct Caso {
        Cst variante;
        int dias, adicionales;
        const char* llegada;  // nullptr: no arrival date
        const char* igco;
        const char* fecha;  // the builder's date
        int resultado;
        const char* mplazo;
        const char* texto;
        long codigo;
    };
    const std::vector<Caso> casos = {
        {Cst::Dias, 5, 3, nullptr, "S", "15/03/2024", 1, "N", "", 0},
        {Cst::Rechazo, 5, 3, nullptr, "S", "15/03/2024", -2, "N", "Servicio suspendido", 0},
        {Cst::RechazoMudo, 5, 3, nullptr, "S", "15/03/2024", -2, "N", "", -2},
        {Cst::SinDatos, 5, 3, nullptr, "S", "15/03/2024", -2, "N", "", -2},
        // A status line without its message field fails as the buffer's own error.
        {Cst::SoloEstado, 5, 3, nullptr, "S", "15/03/2024", -1, "N", "String Invalido", -104},
        // 5 days from Saturday 02/03: the term plus the 4 weekend days met, due 11/03.
        {Cst::Dias, 5, 3, "2024-03-01", "N", "10/03/2024", 1, "N", "", 0},
        {Cst::Dias, 5, 3, "2024-03-01", "N", "11/03/2024", 1, "S", "", 0},
        // The yes IGCO code adds field 15: 8 days, due 14/03.
        {Cst::Dias, 5, 3, "2024-03-01", "S", "13/03/2024", 1, "N", "", 0},
        {Cst::Dias, 5, 3, "2024-03-01", "S", "14/03/2024", 1, "S", "", 0},
        // 12 days: due 20/03 without holidays, 21/03 with the holiday of 18/03.
        {Cst::Dias, 12, 0, "2024-03-01", "", "20/03/2024", 1, "N", "", 0},
        {Cst::Dias, 12, 0, "2024-03-01", "", "21/03/2024", 1, "S", "", 0},
        // 30 days or more are calendar days: 02/03 + 30 = 01/04.
        {Cst::Dias, 30, 0, "2024-03-01", "", "31/03/2024", 1, "N", "", 0},
        {Cst::Dias, 30, 0, "2024-03-01", "", "01/04/2024", 1, "S", "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fecha) + " " + (c.llegada ? c.llegada : "-") + " " +
                     std::to_string(c.dias));
        testsupport::postembarque::Plazos(servicios, c.variante, c.dias, c.adicionales);
        db.Exec("UPDATE DDT SET DDDTARVTRN = ?",
                {c.llegada ? rt::Variant(c.llegada) : rt::Variant(rt::Null)});
        db.Exec("UPDATE TPR SET CTPRIGCO = ?", {c.igco});
        murvo::CPostEngine motor;
        auto arma = Builder(motor, "", c.fecha);
        std::string mplazo = "?";
        EXPECT_EQ(arma->MultaPlazo(c.fecha, mplazo), c.resultado);
        EXPECT_EQ(mplazo, c.mplazo);
        EXPECT_EQ(arma->ErrorTexto, c.texto);
        EXPECT_EQ(arma->ErrorCodigo, c.codigo);
    }
    // No route: 0 and an empty answer, no call.
    db.Exec("DELETE FROM SRV");
    const size_t antes = Pedidos("sd_cst");
    murvo::CPostEngine motor;
    auto arma = Builder(motor, "");
    std::string mplazo = "?";
    EXPECT_EQ(arma->MultaPlazo("15/03/2024", mplazo), 0);
    EXPECT_EQ(mplazo, "");
    EXPECT_EQ(Pedidos("sd_cst"), antes);
    // A field 15 that is no number is a failure of its own: -1 with its text.
    db.Exec(
        "INSERT INTO SRV (MAINHOST, SERVICE, SRVHOST, INSTANCE) VALUES ('NODO1', 'default', "
        "'127.0.0.1', 'PRUEBA')");
    std::vector<std::string> registro(19, "0");
    registro[12] = "x";
    servicios.Responde("sd_cst", {}, testsupport::Ok({registro}));
    db.Exec("UPDATE DDT SET DDDTARVTRN = '2024-03-01'");
    auto b = Builder(motor, "");
    EXPECT_EQ(b->MultaPlazo("15/03/2024", mplazo), -1);
    EXPECT_FALSE(b->ErrorTexto.empty());
    // A failed read of the route is a failure with the read's own status, not "no route".
    db.Exec("UPDATE SRV SET SRVHOST = NULL");
    auto c = Builder(motor, "");
    EXPECT_EQ(c->MultaPlazo("15/03/2024", mplazo), -1);
    EXPECT_EQ(c->ErrorTexto, "Invalid use of Null");
    EXPECT_EQ(c->ErrorCodigo, 94);
}

TEKAL_ON_BOTH_ENGINES(Variables);
TEKAL_ON_BOTH_ENGINES(General);

}  // namespace
}  // namespace murvotest
