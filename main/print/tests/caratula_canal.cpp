// The cover sheet's footer: the channel decision (the straight rule, the destination types
// of IMPCCN with their start date, the recorded choice, the kinds of print), the question
// and the "sd_nimp" call over loopback to the test customs server, the label line and the
// declaration's totals (boxes 137 to 139).
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/UtilFnc.h"
#include "forms/msgbox.h"
#include "print/CImpCaratula.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_nimp.h"

namespace {

constexpr const char* kCanalIddt = "D000000000000009";
constexpr const char* kCanalOficial = "24001IC04000123K";
constexpr const char* kPregunta =
    "¿Desea obtener la impresión con conocimiento del canal de selectividad asignado conforme "
    "la normativa vigente?";
constexpr const char* kTituloPregunta = "Impresión con Canal de Selectividad  -   Tekal Novra";

rt::Variant CanalDec(const char* t) {
    return rt::Variant(rt::Decimal::Parse(t));
}

class CaratulaCanalTestBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        db->SetOperDate("15/03/2024");
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        Ptr("PROCDDT", 2, "P2");
        Ptr("IMPEXP", 1, "I");
        Ptr("IMPEXP", 2, "E");
        Ptr("ESN", 1, "S");
        Ptr("ESN", 2, "N");
        Ptr("ETADDT", 2, "B");
        // The description of an IMPCCN row carries the start date, here as text. IC04 is also the
        // ISTA of the declaration that CanalDdt writes, which ties the two together.
        Ptr("IMPCCN", 1, "IC04", "01/05/2024");
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"CSTADEPALM", "S"},
                           {"CSTALICAUT", "N"},
                           {"DSTAEFF", rt::Date::Parse("01/01/2020")},
                           {"DSTAFIN", rt::Date::Parse("01/01/2030")}});
        Globales::gIdOficial = kCanalOficial;
    }
    // The declaration: outside the straight rule (an import) unless `impexp` says "E".
    void CanalDdt(rt::Variant oficializada, const char* impexp = "I") {
        // Clearing first keeps one row however often a test calls this, as the case loop does for
        // each case.
        tdb.Exec("DELETE FROM DDT");
        tdb.Insert("DDT", {{"IDDT", kCanalIddt},
                           {"ISTA", "IC04"},
                           {"CDDTIMPEXP", impexp},
                           {"CDDTPRD", "P1"},
                           {"DDDTOFICIA", oficializada},
                           {"CDDTCIRVIS", "N"},
                           {"ROTDDT", "RT"},
                           {"CDDTRAMO", "R9"}});
    }
    // The footer's boxes, box → value, each once.
    std::map<std::string, std::string> Pie(int16_t tipo) {
        print::CImpCaratula c;
        c.BaseDeDatos(*db);
        auto ddt = tdb.Query("SELECT * FROM DDT WHERE IDDT = ?", {kCanalIddt});
        // False is the normal return here. The channel comes from two places: a first print uses
        // the arguments, "V" and "B1", and gives VERDE B1, while a reprint uses the row,
        // CDDTCIRVIS "N", ROTDDT and CDDTRAMO, and gives NARANJA (RT) R9. The values differ, so a
        // mix-up of the two sources shows.
        EXPECT_FALSE(c.CargarPie(*ddt, tipo, "V", "", "ROT", "B1", "20/05/2024"));
        std::map<std::string, std::string> r;
        for (const auto& imp : c.Campos().ColItems()) {
            EXPECT_EQ(r.count(imp->Posicion), 0u) << imp->Posicion;
            r[imp->Posicion] = imp->Valor;
        }
        return r;
    }
    // Keeps a box 143 that is absent, "-", apart from one that is present and empty, since the two
    // are different outcomes.
    std::string Canal(int16_t tipo) {
        auto r = Pie(tipo);
        return r.count("143") ? r["143"] : "-";
    }
    // One line per CPL row, such as "D000000000000009|0000|S|IMPRIMECONCANAL|O'K 1". NzStr turns a
    // Null column into text, so a choice row inserted without MCPL can still be read.
    std::vector<std::string> FilasCpl() {
        std::vector<std::string> r;
        auto rs = tdb.Query("SELECT ICPL, NART, ICPLDIF, CCPL, MCPL FROM CPL");
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string fila;
            for (const char* c : {"ICPL", "NART", "ICPLDIF", "CCPL", "MCPL"})
                fila += (fila.empty() ? "" : "|") + UtilFnc::NzStr(rs->Value(c));
            r.push_back(fila);
        }
        return r;
    }
    void Ptr(const char* grupo, int opcion, const char* codigo, rt::Variant desc = "") {
        tdb.Insert(
            "PTR",
            {{"ctpt", grupo}, {"aptr", int16_t(opcion)}, {"cptrnat", codigo}, {"lptrnat", desc}});
    }
    testsupport::Nimp nimp{server};
};

class CaratulaCanalTest : public testsupport::OnEngine<CaratulaCanalTestBase> {};

// Each case answers No to a question, so no case calls the service.
TEST_P(CaratulaCanalTest, WhenTheChannelIsShownOrAsked) {
    struct Caso {
        const char* nombre;
        const char* impexp;
        bool impccn;
        rt::Variant inicio;  // the IMPCCN start date text
        bool cpl;
        rt::Variant oficializada;
        int16_t tipo;
        const char* canal;  // "-": no box 143
        bool pregunta;
    };
    // Three moments around the start date: the day itself at midnight, the day before, and the
    // same day with a time. The first and the last have to give the same outcome.
    const rt::Variant mayo = rt::Date::Parse("01/05/2024"), abril = rt::Date::Parse("30/04/2024");
    const rt::Variant tarde = rt::Date::Parse("01/05/2024 16:30:00");
    // Kind 0 has no box 143; the other kinds have it, empty when the channel is not shown. Only
    // kind 1 asks. For an import, kinds 4 and 5 show the channel if a choice is recorded and leave
    // the box empty if not. A Null start date counts as already begun, so even the April
    // declaration is asked about, while a Null officialisation date asks nothing.
    const std::vector<Caso> casos = {
        {"straight rule", "E", true, "01/05/2024", false, mayo, 1, "VERDE B1", false},
        {"straight rule, reprint", "E", true, "01/05/2024", false, mayo, 4, "NARANJA (RT) R9",
         false},
        {"provisional", "I", true, "01/05/2024", false, mayo, 0, "-", false},
        {"no IMPCCN row", "I", false, "", false, mayo, 1, "", false},
        {"choice recorded", "I", true, "01/05/2024", true, mayo, 1, "VERDE B1", false},
        {"choice recorded, reprint", "I", true, "01/05/2024", true, mayo, 4, "NARANJA (RT) R9",
         false},
        {"choice recorded, post-shipment", "I", true, "01/05/2024", true, mayo, 5,
         "NARANJA (RT) R9", false},
        {"on the start date", "I", true, "01/05/2024", false, mayo, 1, "", true},
        {"later that day", "I", true, "01/05/2024", false, tarde, 1, "", true},
        {"before the start date", "I", true, "01/05/2024", false, abril, 1, "", false},
        {"not officialised", "I", true, "01/05/2024", false, rt::Null, 1, "", false},
        {"no start date", "I", true, rt::Null, false, abril, 1, "", true},
        {"reprint", "I", true, "01/05/2024", false, mayo, 4, "", false},
        {"post-shipment", "I", true, "01/05/2024", false, mayo, 5, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both tables carry over between cases, and SetUp has already put an IMPCCN row in, so
        // each case starts by removing what was left before it.
        tdb.Exec("DELETE FROM CPL");
        tdb.Exec("DELETE FROM PTR WHERE CTPT = 'IMPCCN'");
        if (c.impccn) Ptr("IMPCCN", 1, "IC04", c.inicio);
        // A recorded choice is a CPL row of item "0000" with this code. Its presence is enough, as
        // ICPLDIF and MCPL are not given.
        if (c.cpl)
            tdb.Insert("CPL",
                       {{"ICPL", kCanalIddt}, {"NART", "0000"}, {"CCPL", "IMPRIMECONCANAL"}});
        CanalDdt(c.oficializada, c.impexp);
        const size_t antes = host.Boxes().size();
        if (c.pregunta) host.Answer(forms::Answer::No);
        EXPECT_EQ(Canal(c.tipo), c.canal);
        EXPECT_EQ(host.Boxes().size() - antes, c.pregunta ? 1u : 0u);
        if (c.pregunta) {
            EXPECT_EQ(host.LastBox().prompt, kPregunta);
            EXPECT_EQ(host.LastBox().title, kTituloPregunta);
            EXPECT_EQ(host.LastBox().buttons, forms::mb::YesNo);
            EXPECT_EQ(host.LastBox().icon, forms::mb::Exclamation);
        }
        EXPECT_TRUE(FilasCpl().size() == (c.cpl ? 1u : 0u));
    }
    EXPECT_TRUE(nimp.Pedidos().empty());
}

TEST_P(CaratulaCanalTest, YesWithDataRecordsTheChoice) {
    CanalDdt(rt::Date::Parse("02/05/2024"));
    // The apostrophe has to reach MCPL unchanged, which would fail if the value were pasted into
    // SQL text without quoting.
    nimp.Dato("O'K 1");
    host.Answer(forms::Answer::Yes);
    EXPECT_EQ(Canal(1), "VERDE B1");
    ASSERT_EQ(nimp.Pedidos().size(), 1u);
    const std::vector<std::string> linea = nimp.Pedidos()[0].at(0);
    ASSERT_EQ(linea.size(), 2u);
    EXPECT_EQ(linea[0], kCanalOficial);
    // The second field is a date and time. The pattern takes minutes without a leading zero:
    // 16:5:09 and 16:45:09 match, 16:05:09 does not.
    EXPECT_TRUE(std::regex_match(linea[1], std::regex(R"(\d{2}-\d{2}-\d{4} \d{2}:[1-5]?\d:\d{2})")))
        << linea[1];
    EXPECT_EQ(FilasCpl(), (std::vector<std::string>{std::string(kCanalIddt) +
                                                    "|0000|S|IMPRIMECONCANAL|O'K 1"}));
    // The next print asks nothing and calls nothing.
    const size_t cajas = host.Boxes().size();
    EXPECT_EQ(Canal(1), "VERDE B1");
    EXPECT_EQ(Canal(4), "NARANJA (RT) R9");
    EXPECT_EQ(host.Boxes().size(), cajas);
    EXPECT_EQ(nimp.Pedidos().size(), 1u);
}

TEST_P(CaratulaCanalTest, YesWithoutDataRecordsNothing) {
    CanalDdt(rt::Date::Parse("02/05/2024"));
    // A Yes that brings no data still shows the channel on this print, but leaves nothing for the
    // next one to go by.
    nimp.SinDatos();
    host.Answer(forms::Answer::Yes);
    EXPECT_EQ(Canal(1), "VERDE B1");
    EXPECT_EQ(nimp.Pedidos().size(), 1u);
    EXPECT_TRUE(FilasCpl().empty());
    // So the next print asks again.
    host.Answer(forms::Answer::No);
    EXPECT_EQ(Canal(1), "");
    EXPECT_EQ(host.LastBox().prompt, kPregunta);
}

TEST_P(CaratulaCanalTest, ServerDownStillPrintsTheChannel) {
    CanalDdt(rt::Date::Parse("02/05/2024"));
    // Stopping the server makes the call itself fail. That is reported in a box and the print goes
    // on, unlike a refusal, where the footer raises an error.
    server.Stop();
    host.Answer(forms::Answer::Yes);
    EXPECT_EQ(Canal(1), "VERDE B1");
    EXPECT_EQ(host.LastBox().prompt, "Error en el servicio sd_nimp - Avisar a sistemas");
    EXPECT_EQ(host.LastBox().buttons, forms::mb::OKOnly);
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_TRUE(FilasCpl().empty());
}

// A refusal carries no data line: reading it fails the footer, as a reply without its line
// does.
TEST_P(CaratulaCanalTest, RefusalFailsTheFooter) {
    CanalDdt(rt::Date::Parse("02/05/2024"));
    nimp.Rechaza("No habilitado");
    host.Answer(forms::Answer::Yes);
    print::CImpCaratula c;
    c.BaseDeDatos(*db);
    auto ddt = tdb.Query("SELECT * FROM DDT WHERE IDDT = ?", {kCanalIddt});
    const std::string fuente =
        coretest::SourceOf([&] { c.CargarPie(*ddt, 1, "V", "", "ROT", "B1", "20/05/2024"); });
    EXPECT_TRUE(coretest::EndsWith(fuente, " - CImpCaratula.CargarPie")) << fuente;
    // The error comes before the choice is stored, so the Yes leaves no row that would let later
    // prints skip the question.
    EXPECT_TRUE(FilasCpl().empty());
}

TEST_P(CaratulaCanalTest, MissingDeclarationRowIsReported) {
    CanalDdt(rt::Date::Parse("02/05/2024"));
    print::CImpCaratula c;
    c.BaseDeDatos(*db);
    // The query runs while the row is there and the row is deleted before the call, so CargarPie
    // is given a query that found the declaration while the table no longer has it.
    auto ddt = tdb.Query("SELECT * FROM DDT WHERE IDDT = ?", {kCanalIddt});
    tdb.Exec("DELETE FROM DDT");
    const std::string fuente =
        coretest::SourceOf([&] { c.CargarPie(*ddt, 1, "V", "", "ROT", "B1", "20/05/2024"); });
    EXPECT_TRUE(coretest::EndsWith(fuente, " - CImpCaratula.CargarPie")) << fuente;
    EXPECT_EQ(host.LastBox().prompt, "ERROR - Avise a sistemas");
}

TEST_P(CaratulaCanalTest, AStartDateThatIsNoDateFailsTheFooter) {
    tdb.Exec("UPDATE PTR SET LPTRNAT = 'mayo' WHERE CTPT = 'IMPCCN'");
    CanalDdt(rt::Date::Parse("02/05/2024"));
    print::CImpCaratula c;
    c.BaseDeDatos(*db);
    auto ddt = tdb.Query("SELECT * FROM DDT WHERE IDDT = ?", {kCanalIddt});
    try {
        c.CargarPie(*ddt, 1, "V", "", "ROT", "B1", "20/05/2024");
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        // 13 is the type mismatch error, from turning 'mayo' into a date.
        EXPECT_EQ(e.Number(), 13);
        EXPECT_TRUE(coretest::EndsWith(e.Source(), " - CImpCaratula.CargarPie")) << e.Source();
    }
    // The date is converted before the question is put, so the user never sees the question.
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(CaratulaCanalTest, LabelLineAndTotals) {
    // A provisional print without any money rows: the label stands without the date, box 143 is
    // absent, and each total prints 0,00 instead of being left out.
    CanalDdt(rt::Null, "E");
    auto pie = Pie(0);
    EXPECT_EQ(pie, (std::map<std::string, std::string>{
                       {"144", "ROT"}, {"137", "0,00"}, {"138", "0,00"}, {"139", "0,00"}}));
    // Without LIQ rows the liquidation lines of types P and G; with them the LIQ sums.
    auto lit = [&](const char* tipo, const char* monto) {
        tdb.Insert("LIT", {{"ILIQ", kCanalIddt}, {"CLITTYP", tipo}, {"MLIT", CanalDec(monto)}});
    };
    lit("P", "1000.5");
    lit("P", "234");
    lit("G", "10");
    // Type X belongs to neither sum: 1000.5 + 234 gives the 1.234,50 of box 137, and the single G
    // line gives the 10,00 of box 138.
    lit("X", "99");
    tdb.Insert("BNF", {{"IBNF", kCanalIddt}, {"NART", "0000"}, {"MBNF", CanalDec("5")}});
    tdb.Insert("BNF", {{"IBNF", kCanalIddt}, {"NART", "0001"}, {"MBNF", CanalDec("50")}});
    // Box 139 adds BNF and DBK, taking only the rows of item "0000": 5 + 2.25 = 7.25. The 50 and
    // the 7 of the other items stay out.
    tdb.Insert("DBK", {{"IDBK", kCanalIddt}, {"NDBKARTE", "0000"}, {"MDBKTAX", CanalDec("2.25")}});
    tdb.Insert("DBK", {{"IDBK", kCanalIddt}, {"NDBKARTE", "0002"}, {"MDBKTAX", CanalDec("7")}});
    pie = Pie(1);
    EXPECT_EQ(pie["144"], "ROT    20/05/2024");
    EXPECT_EQ(pie["137"], "1.234,50");
    EXPECT_EQ(pie["138"], "10,00");
    EXPECT_EQ(pie["139"], "7,25");
    // One LIQ row is enough to set the LIT lines aside for both boxes: 137 goes to 2.000,00, and
    // the Null MLIQGAR gives 0,00 and not the 10,00 of the G line.
    tdb.Insert("LIQ", {{"ILIQ", kCanalIddt}, {"MLIQ", CanalDec("2000")}, {"MLIQGAR", rt::Null}});
    pie = Pie(1);
    EXPECT_EQ(pie["137"], "2.000,00");
    EXPECT_EQ(pie["138"], "0,00");
}

TEKAL_ON_BOTH_ENGINES(CaratulaCanalTest);

}  // namespace
