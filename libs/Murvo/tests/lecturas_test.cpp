// The engine's small readers: the calendar, the field readers and number texts, the
// reference lookups and the declaration work set's loading and write-back.
#include <clocale>

#include "ado/wait.h"
#include "alias.h"
#include "fixture.h"
#include "rt/action.h"

namespace murvotest {
namespace {

using murvo::CCalendario;

TEST(LecturasCalendario, DayNumbersWeekdaysSumsAndTextsWithoutSlashes) {
    const CCalendario cal;
    for (const auto& [fecha, numero] : std::vector<std::pair<const char*, int>>{
             {"01/01/1978", 1}, {"31/12/1977", 0}, {"01/01/2000", 8036}, {"02/01/2000", 8037}})
        EXPECT_EQ(cal.NumeroDia(fecha), numero) << fecha;
    // 1900 is no leap year, 2000 is.
    EXPECT_EQ(cal.NumeroDia("01/03/1900") - cal.NumeroDia("28/02/1900"), 1);
    EXPECT_EQ(cal.NumeroDia("29/02/2000") - cal.NumeroDia("28/02/2000"), 1);
    EXPECT_EQ(cal.NumeroDia("01/03/2000") - cal.NumeroDia("29/02/2000"), 1);
    EXPECT_EQ(CCalendario::EsBisiesto(1900), 0);
    EXPECT_EQ(CCalendario::EsBisiesto(2000), 1);
    EXPECT_EQ(cal.DiasDelMes(2, 2004), 29);
    // Weekdays: 01/01/1978 was a Sunday; 15/03/2024 a Friday.
    EXPECT_EQ(CCalendario::DiaSemana(cal.NumeroDia("01/01/1978")), 0);
    EXPECT_EQ(CCalendario::DiaSemana(cal.NumeroDia("02/01/1978")), 1);
    EXPECT_EQ(CCalendario::DiaSemana(cal.NumeroDia("07/01/1978")), 6);
    EXPECT_EQ(CCalendario::DiaSemana(cal.NumeroDia("15/03/2024")), 5);
    struct Suma {
        const char* fecha;
        int dias;
        const char* resultado;
    };
    for (const Suma& s : std::vector<Suma>{{"31/12/2003", 1, "01/01/2004"},
                                           {"28/02/2004", 1, "29/02/2004"},
                                           {"28/02/2003", 1, "01/03/2003"},
                                           {"30/11/2003", 35, "04/01/2004"},
                                           {"05/09/2003", 0, "05/09/2003"},
                                           {"05/09/2003", -3, "05/09/2003"}}) {
        std::string r;
        cal.SumaDias(s.fecha, s.dias, r);
        EXPECT_EQ(r, s.resultado) << s.fecha << " + " << s.dias;
    }
    EXPECT_EQ(CCalendario::SinBarras("05/09/2003"), "05092003");
    EXPECT_EQ(CCalendario::SinBarras("a/b"), "ab");
    EXPECT_EQ(CCalendario::SinBarras(""), "");
}

TEST(LecturasNumeros, FieldReadersAndTwoDecimalTexts) {
    auto rs = ado::Recordset::Create();
    rs->Fields().Append("T", ado::adVarChar, 20);
    rs->Fields().Append("N", ado::adNumeric, 0);
    rs->Open();
    struct Caso {
        rt::Variant valor;
        double numero;
        std::string texto;
    };
    const std::vector<Caso> casos = {
        {rt::Variant(rt::Null), 0, ""},
        {rt::Variant("12,5"), 12.5, "12,5"},
        {rt::Variant("1.234,50"), 1.234, "1.234,50"},
        {rt::Variant("letras"), 0, "letras"},
        {rt::Variant("-3e2x"), -300, "-3e2x"},
        {rt::Variant(rt::Decimal::Parse("1234.5")), 1234.5, "1234,5"},
        {rt::Variant(2.5), 2.5, "2,5"},
    };
    for (const Caso& c : casos) {
        rs->AddNew();
        rs->SetValue(c.valor.IsString() || c.valor.IsNull() ? "T" : "N", c.valor);
        rs->Update();
        const char* col = c.valor.IsString() || c.valor.IsNull() ? "T" : "N";
        EXPECT_DOUBLE_EQ(murvo::CampoNumero(rs, col), c.numero) << c.texto;
        EXPECT_EQ(murvo::CampoTexto(rs, col), c.texto);
    }
    EXPECT_EQ(FallaDe([&] { murvo::CampoTexto(nullptr, "T"); })->Number(), murvo::E_POINTER);
    EXPECT_TRUE(FallaDe([&] { murvo::CampoNumero(rs, "NOHAY"); }).has_value());

    // Two decimals with a point whatever the process's numeric locale.
    const std::string previo = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C");
    for (const auto& [v, t] : std::vector<std::pair<double, std::string>>{
             {-3, "-3.00"}, {0.5, "0.50"}, {1234.5, "1234.50"}, {0.125, "0.12"}, {2.675, "2.67"}})
        EXPECT_EQ(murvo::FormatoDosDecimales(v), t) << v;
    EXPECT_EQ(murvo::CArmaVariables::FormatoUnitario(1000, 3), "333.3333          ");
    EXPECT_EQ(murvo::CArmaVariables::FormatoUnitario(10, 0), "0.0000            ");
    std::setlocale(LC_NUMERIC, previo.c_str());
}

class LecturasConsulta : public testsupport::OnEngine<PostFixture> {};

TEST_P(LecturasConsulta, ParameterCodesOrdinalsAndRowsValidAtADate) {
    db.Insert("PTR", {{"ctpt", "PRUEBA"}, {"aptr", 12}, {"cptrnat", "O'K"}, {"lptrnat", "q"}});
    db.Insert("PTR", {{"ctpt", "PRUEBA"}, {"aptr", 13}, {"cptrnat", "NL"}});
    // Ordinals read as atoi reads their text, which only the embedded file holds in a
    // number column (the server refuses it).
    if (!OnServer()) {
        db.Exec("INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('PRUEBA', '7x', 'AT', '')");
        db.Exec("INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('PRUEBA', 'x7', 'XA', '')");
    }
    murvo::CConsultaRef ref(rw);
    std::string texto = "x";
    EXPECT_EQ(ref.DameAptrPtr("TABON", "N", texto), 2);
    EXPECT_EQ(texto, "No");
    // A code without a row is -1, never the ordinal 1.
    EXPECT_EQ(ref.DameAptrPtr("TABON", "Z", texto), -1);
    EXPECT_EQ(texto, "");
    EXPECT_EQ(ref.DameAptrPtr("PRUEBA", "O'K", texto), 12);
    EXPECT_EQ(texto, "q");
    EXPECT_EQ(ref.DameAptrPtr("PRUEBA", "' OR '1'='1"), -1);
    if (!OnServer()) {
        EXPECT_EQ(ref.DameAptrPtr("PRUEBA", "AT"), 7);
        EXPECT_EQ(ref.DameAptrPtr("PRUEBA", "XA"), 0);
    }
    murvo::CConsultaPtr ptr(rw);
    EXPECT_EQ(murvo::OrdinalPtr(ptr, "TABON", "Z"), -1);
    // A Null LPTRNAT cannot be read: the conversion's error code, the text kept.
    EXPECT_LT(ref.DameAptrPtr("PRUEBA", "NL", texto), 0);
    EXPECT_EQ(texto, "");
    EXPECT_FALSE(ref.UltimoError().empty());

    std::string codigo = "x", lptr = "y";
    EXPECT_EQ(ref.DameCodigoPtr("TABON", 1, codigo, lptr), 0);
    EXPECT_EQ(codigo, "S");
    EXPECT_EQ(lptr, "Si");
    EXPECT_EQ(ref.DameCodigoPtr("TABON", 7, codigo, lptr), 1);
    EXPECT_EQ(codigo + lptr, "");

    // Validity: from inclusive, to exclusive; a quote in a key selects nothing else.
    murvo::Rs rs;
    EXPECT_EQ(ref.LeeRefVigente("STA", "ISTA", "EC01", "01/01/2000", "DSTAEFF", "DSTAFIN", rs), 1);
    EXPECT_EQ(murvo::CampoTexto(rs, "cstaregara"), "R1");
    EXPECT_EQ(ref.LeeRefVigente("STA", "ISTA", "EC01", "31/12/2099", "DSTAEFF", "DSTAFIN", rs), 0);
    EXPECT_TRUE(rs && rs->Eof());
    EXPECT_EQ(ref.LeeRefVigente("STA", "ISTA", "EC01", "31/12/1999", "DSTAEFF", "DSTAFIN", rs), 0);
    EXPECT_EQ(
        ref.LeeRefVigente("STA", "ISTA", "x' OR 'a'='a", "01/06/2020", "DSTAEFF", "DSTAFIN", rs),
        0);
    EXPECT_LT(ref.LeeRefVigente("STA", "ISTA", "EC01", "32/13/2020", "DSTAEFF", "DSTAFIN", rs), 0);

    // A failed read keeps its text; the lookup stays usable.
    murvo::CConsultaRef sinDb(nullptr);
    EXPECT_EQ(sinDb.DameCodigoPtr("TABON", 1, codigo), murvo::E_POINTER);
    EXPECT_EQ(codigo, "");
}

TEST_P(LecturasConsulta, RoutesTakeTheServiceRowInEitherOrderElseDefaultOfAnyCase) {
    struct Caso {
        std::vector<std::pair<std::string, std::string>> filas;  // service, host
        bool hallada;
        std::string host;
    };
    const std::vector<Caso> casos = {
        {{{"default", "10.0.0.1"}, {"sd_impco", "10.0.0.2"}}, true, "10.0.0.2"},
        {{{"sd_impco", "10.0.0.2"}, {"default", "10.0.0.1"}}, true, "10.0.0.2"},
        {{{"DEFAULT", "10.0.0.3"}}, true, "10.0.0.3"},
        {{{"sd_otro", "10.0.0.4"}}, false, ""},
        {{}, false, ""},
    };
    for (const Caso& c : casos) {
        db.Exec("DELETE FROM SRV");
        for (const auto& [s, h] : c.filas)
            db.Insert("SRV",
                      {{"MAINHOST", kNodo}, {"SERVICE", s}, {"SRVHOST", h}, {"INSTANCE", "W"}});
        std::string host, ws, error;
        EXPECT_EQ(murvo::BuscaRutaSrv(kNodo, "sd_impco", *rw, host, ws, error), c.hallada);
        EXPECT_EQ(host, c.host);
    }
}

class LecturasTablas : public testsupport::OnEngine<PostFixture> {};

TEST_P(LecturasTablas, WorkSetsHoldTheDeclarationLevelRowsAndTheItemsRows) {
    auto item = Carga("0001");
    EXPECT_EQ(item->CPL->RecordCount(), 2);  // declaration level only
    EXPECT_EQ(item->Articulos->RsCpl->RecordCount(), 3);
    EXPECT_EQ(item->Articulos->RsDcn->RecordCount(), 2);
    EXPECT_EQ(item->Articulos->RsArt->RecordCount(), 1);
    auto todo = Carga("");
    EXPECT_EQ(todo->Articulos->RsArt->RecordCount(), 3);
    EXPECT_EQ(todo->Articulos->RsLqa->RecordCount(), 3);
    EXPECT_EQ(todo->LQA->RecordCount(), 1);
    EXPECT_EQ(todo->ImporteFob, 0);

    // A table that does not open leaves its slot empty and its text.
    murvo::CDatosDeclaracion vacio;
    murvo::Rs rs;
    EXPECT_FALSE(vacio.AbreTabla(*rw, "NOHAY", "iddt", kIddt, "", rs));
    EXPECT_FALSE(rs);
    EXPECT_NE(vacio.TextoError.find("NOHAY"), std::string::npos);

    // Closing skips the empty slots and closes the rest.
    todo->LIQ.reset();
    todo->CierraRecordsets();
    EXPECT_EQ(todo->DIB->State(), ado::adStateClosed);
    EXPECT_EQ(todo->Articulos->RsAfi->State(), ado::adStateClosed);
    todo->CierraRecordsets();
}

// Within a broker's action the item's eleven tables are asked for at once, with those of the
// declaration's items after it: on the server one round trip for them all, so that the next
// item costs none once what the action reads again is at hand. An item's row written since is
// read again.
TEST_P(LecturasTablas, TheNextItemsTablesCostNoRoundTripWithinAnAction) {
    rt::UserAction accion;
    murvo::CTablasDdt primero(rw, kIddt, "0001");
    const uint64_t antes = ado::RoundTrips();
    {
        murvo::CTablasDdt item(rw, kIddt, "0002");
        EXPECT_EQ(ado::RoundTrips() - antes, 0u);
        EXPECT_EQ(item.RsArt->RecordCount(), 1);
        EXPECT_EQ(murvo::CampoTexto(item.RsArt, "nart"), "0002");
        EXPECT_TRUE(item.ErrText.empty());
    }
    db.Exec("UPDATE ART SET MARTFOB = 77 WHERE IDDT = ? AND NART = '0002'", {kIddt});
    murvo::CTablasDdt otra(rw, kIddt, "0002");
    EXPECT_EQ(otra.RsArt->Value("martfob").ToDouble(), 77);
}

TEST_P(LecturasTablas, AFailureInTheLastTableLeavesEveryTableAsBefore) {
    auto decl = Carga("0001");
    decl->DDT->SetValue("cddtstudev", rt::Variant("Z"));
    decl->DDT->Update();
    decl->Articulos->RsArt->SetValue("martfob", rt::Variant(rt::Decimal(77)));
    decl->Articulos->RsArt->Update();
    decl->Articulos->RsAfi->SetValue("QAFICANC", rt::Variant(rt::Decimal(9)));
    decl->Articulos->RsAfi->Update();
    // The AFI row changes under the work set, so its write-back, the last one, fails.
    db.Exec("UPDATE AFI SET QAFICANC = 5 WHERE IDDT = ?", {kIddt});
    const auto e = FallaDe([&] { decl->Graba(*rw); });
    ASSERT_TRUE(e.has_value());
    EXPECT_FALSE(decl->TextoError.empty());
    EXPECT_FALSE(rw->InTransaction());
    EXPECT_EQ(db.Scalar("SELECT CDDTSTUDEV FROM DDT WHERE IDDT = ?", {kIddt}).ToString(), "V");
    EXPECT_EQ(
        db.Scalar("SELECT MARTFOB FROM ART WHERE IDDT = ? AND NART = '0001'", {kIddt}).ToDouble(),
        25);

    // Without a DDT set nothing is written and no transaction begins.
    decl->DDT.reset();
    decl->Graba(*rw);
    EXPECT_FALSE(rw->InTransaction());
}

// A cover row marked and marked back, as every budget does, is not written: its write-back
// costs what an untouched work set's does. A real change still reaches the table.
TEST_P(LecturasTablas, ACoverMarkedBackToItsValuesIsNotWritten) {
    auto viajes = [&](bool marcada) {
        auto decl = Carga("0001");
        if (marcada) {
            const std::string antes = murvo::CampoTexto(decl->DDT, "cddtstudev");
            decl->DDT->SetValue("cddtstudev", rt::Variant("Z"));
            decl->DDT->SetValue("cddtstudev", rt::Variant(antes));
        }
        const uint64_t antes = ado::RoundTrips();
        decl->Graba(*rw);
        return ado::RoundTrips() - antes;
    };
    EXPECT_EQ(viajes(true), viajes(false));

    auto decl = Carga("0001");
    decl->DDT->SetValue("cddtstudev", rt::Variant("Z"));
    decl->Graba(*rw);
    EXPECT_EQ(db.Scalar("SELECT CDDTSTUDEV FROM DDT WHERE IDDT = ?", {kIddt}).ToString(), "Z");
}

// An item's row given the amounts it held, as a budget run again gives them, is not written:
// with the cover's row as read, the write-back sends nothing. A real change still does.
TEST_P(LecturasTablas, AnItemsRowGivenTheAmountsItHeldIsNotWritten) {
    auto decl = Carga("0001");
    ado::Recordset& art = *decl->Articulos->RsArt;
    art.SetValue("martfob", art.Value("martfob"));
    art.SetValue("martcoefic", art.Value("martcoefic"));
    const uint64_t antes = ado::RoundTrips();
    decl->Graba(*rw);
    EXPECT_EQ(ado::RoundTrips() - antes, 0u);

    decl = Carga("0001");
    decl->Articulos->RsArt->SetValue("martfob", rt::Variant(rt::Decimal(77)));
    decl->Graba(*rw);
    EXPECT_EQ(
        db.Scalar("SELECT MARTFOB FROM ART WHERE IDDT = ? AND NART = '0001'", {kIddt}).ToDouble(),
        77);
}

TEKAL_ON_BOTH_ENGINES(LecturasConsulta);
TEKAL_ON_BOTH_ENGINES(LecturasTablas);

}  // namespace
}  // namespace murvotest
