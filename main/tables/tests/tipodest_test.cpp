// The destination-type questions against a real database: STA rows valid at a date and
// the option numbers of PTR.
#include <gtest/gtest.h>

#include "core/testing/core_db.h"
#include "dorquin/dorquin.h"
#include "tables/TipoDest.h"
#include "tables/TiposDestino.h"

namespace {

// Runs the TipoDest and UtilFnc questions against rows that each test inserts itself, with the
// operation date fixed at 15/03/2024. SetUp loads the option numbers first, because the answers
// depend on which option of a group a row's code matches. Each test then adds its STA rows, and
// some add GEA, ORG, CID or TAX rows, before asking. Rows are inserted through tdb and the
// questions are answered from them. The last tests cover the list statements and the conditions
// added to them, comparing both the SQL text and the rows it finds.
class TipoDestTest : public coretest::CoreDb {
  protected:
    // The base SetUp goes first, since db and the Ptr calls rely on what it prepares. Each Ptr
    // gives a group, an option number and the code stored for it. The answers below hang on these
    // pairs: STATD 3 is C, and TIPEMS 2 is Z2.
    void SetUp() override {
        CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        Ptr("STATD", 1, "A");
        Ptr("STATD", 2, "B");
        Ptr("STATD", 3, "C");
        Ptr("STATD", 5, "E");
        Ptr("STATD", 4, " ");
        Ptr("TIPEMS", 1, "Z1");
        Ptr("TIPEMS", 2, "Z2");
        Ptr("TIPEMS", 3, "Z3");
        Ptr("ESN", 1, "T");
        Ptr("ESN", 2, "P2");
        Ptr("ESN", 3, "P3");
        Ptr("TYPAGR", 13, "ZF");
        Ptr("TYPAGR", 7, "DE");
        Ptr("SINCTRLZF", 1, "LIBR");
    }
    // A type valid through 2024 with the given attributes.
    void Sta(const char* tipo, std::initializer_list<std::pair<std::string_view, rt::Variant>> cols,
             const char* desde = "01/01/2024", const char* hasta = "01/01/2025") {
        // The row goes in with its key and dates only, and each attribute is then set by its own
        // UPDATE. An attribute not listed keeps whatever the insert left. The UPDATE filters on
        // ISTA alone, so a second row for the same type would have its attributes overwritten too;
        // use a type once per test.
        tdb.Insert("STA", {{"ISTA", tipo},
                           {"DSTAEFF", rt::Date::Parse(desde)},
                           {"DSTAFIN", rt::Date::Parse(hasta)}});
        // The column name is joined into the statement because a parameter can only stand for a
        // value. The value itself is bound.
        for (const auto& [col, valor] : cols)
            tdb.Exec("UPDATE STA SET " + std::string(col) + " = ? WHERE ISTA = ?",
                     {valor, rt::Variant(tipo)});
    }
};

TEST_F(TipoDestTest, AttributeQuestionsFollowTheRowValidAtTheDate) {
    Sta("IC04", {{"CSTAENT", "S"},
                 {"CSTASAL", "N"},
                 {"CSTAGOPER", "S"},
                 {"CSTATD", "CX"},
                 {"CSTAREGZF", "S"},
                 {"CSTATIPZF", " Z2 "}});
    // Dates are accepted as dd/mm/yyyy or as yyyymmdd. The questions asked with an empty date need
    // a day inside 2024 to find this row, which the operation date from SetUp is.
    EXPECT_TRUE(UtilFnc::EsDestEntrada("IC04", "10/06/2024"));
    EXPECT_FALSE(UtilFnc::EsDestSalida("IC04", "10/06/2024"));
    EXPECT_TRUE(TipoDest::EsGoper("IC04", ""));
    EXPECT_TRUE(TipoDest::EsRegimenZF("IC04", "20240610"));
    // A two-character CSTATD is looked up by its first character.
    EXPECT_TRUE(TipoDest::EsStatd3("IC04", ""));
    EXPECT_FALSE(TipoDest::EsStatd1("IC04", ""));
    // The stored " Z2 " has blanks on both sides. The answer comes back trimmed, and the type 2
    // question matches it to option 2 as well.
    EXPECT_EQ(TipoDest::TipoZF("IC04", ""), "Z2");
    EXPECT_TRUE(TipoDest::EsZFTipo2("IC04", ""));
    EXPECT_FALSE(UtilFnc::EsZFTipo1("IC04", ""));
    EXPECT_FALSE(TipoDest::EsZFTipo3("IC04", ""));
    // Out of the validity range (to-date excluded) every question is false.
    for (const char* fecha : {"31/12/2023", "01/01/2025"}) {
        EXPECT_FALSE(UtilFnc::EsDestEntrada("IC04", fecha)) << fecha;
        EXPECT_FALSE(TipoDest::EsGoper("IC04", fecha)) << fecha;
        EXPECT_FALSE(TipoDest::EsStatd3("IC04", fecha)) << fecha;
        EXPECT_EQ(TipoDest::TipoZF("IC04", fecha), "") << fecha;
        // When no row is valid at the date, the output argument must stay as the caller left it,
        // so it starts with a value no lookup would produce.
        std::string org = "x";
        EXPECT_FALSE(TipoDest::GetOrganismo("IC04", fecha, org));
        EXPECT_EQ(org, "x");
    }
}

TEST_F(TipoDestTest, EmptyOrNullCodesAnswerFalseWithoutAnError) {
    Sta("EC01", {{"CSTATD", ""}});
    Sta("EC02", {});
    EXPECT_TRUE(UtilFnc::EsTipoStatd("EC01", "", 4));  // empty is looked up as one blank
    // EC02 has no attributes set, so these questions meet a row that is valid but has nothing in
    // the column. That must read as false or an empty string, not raise an error.
    EXPECT_FALSE(TipoDest::EsStatd1("EC02", ""));
    EXPECT_FALSE(UtilFnc::EsDestEntrada("EC02", ""));
    EXPECT_EQ(TipoDest::TipoZF("EC02", ""), "");
    // A code that is not in its group matches no option.
    Sta("EC03", {{"CSTATD", "Q"}});
    for (int16_t o : {1, 2, 3, 5}) EXPECT_FALSE(UtilFnc::EsTipoStatd("EC03", "", o));
}

// ZF is option 13 of TYPAGR and DE is option 7. ZF is accepted for ZF01 but not for ZF03 or for
// IC04, which is outside the regime; DE gets the opposite answer on those three. XX has no option
// and is refused IC04. LIBR is listed under SINCTRLZF, so it is accepted even for XX.
TEST_F(TipoDestTest, AgentHabilitation) {
    Sta("ZF01", {{"CSTAREGZF", "S"}, {"CSTATIPZF", "Z1"}});
    Sta("ZF03", {{"CSTAREGZF", "S"}, {"CSTATIPZF", "Z3"}});
    Sta("IC04", {{"CSTAREGZF", "N"}});
    Sta("LIBR", {});
    struct Caso {
        const char* agente;
        const char* tipo;
        bool si;
    } casos[] = {{"ZF", "ZF01", true},  {"ZF", "ZF03", false}, {"ZF", "IC04", false},
                 {"DE", "IC04", true},  {"DE", "ZF03", true},  {"DE", "ZF01", false},
                 {"XX", "IC04", false}, {"XX", "LIBR", true},  {"ZF", "LIBR", true}};
    for (const auto& c : casos)
        EXPECT_EQ(TipoDest::HabilitadoAgente(c.agente, c.tipo, ""), c.si) << c.agente << c.tipo;
}

TEST_F(TipoDestTest, DescriptionAndLabelIndicators) {
    Sta("IC04", {{"CSTAENT", "S"}});
    Sta("EC01", {{"CSTAENT", "N"}});
    auto gea = [&](const char* tipo, const char* item, const char* desc, const char* rotu, int q) {
        tdb.Insert("GEA", {{"ISTA", tipo},
                           {"CARTTYP", item},
                           {"DGEAEFF", rt::Date::Parse("01/01/2024")},
                           {"DGEAFIN", rt::Date::Parse("01/01/2025")},
                           {"CGEADESC", desc},
                           {"CGEAROTU", rotu},
                           {"CGEAQBLQ", q}});
    };
    gea("IC04", "01", "S", "S", 7);
    gea("IC04", "02", "N", "S", 7);
    gea("EC01", "01", "S", "S", 7);
    // Both flags start true, so a false afterwards proves that the call wrote it.
    bool d = true, r = true;
    EXPECT_EQ(TipoDest::IndicadoresDescRotulo("IC04", "01", "", d, r), 7);
    EXPECT_TRUE(d);
    EXPECT_TRUE(r);
    // The quantity depends on the description flag: this row also holds 7, but its description is
    // N, so the result is -1 while the label flag is still reported.
    EXPECT_EQ(TipoDest::IndicadoresDescRotulo("IC04", "02", "", d, r), -1);
    EXPECT_FALSE(d);
    EXPECT_TRUE(r);
    // Item 09 has no row. Both flags are reset, so r does not keep the true of the previous call.
    EXPECT_EQ(TipoDest::IndicadoresDescRotulo("IC04", "09", "", d, r), -1);
    EXPECT_FALSE(d || r);
    EXPECT_EQ(TipoDest::IndicadoresDescRotulo("EC01", "01", "", d, r), -1);  // not an entry type
    EXPECT_FALSE(d || r);
}

TEST_F(TipoDestTest, AgencyOfAType) {
    Sta("IC04", {{"CSTAENT", "S"}, {"CSTAORG", "ANM"}});
    Sta("IC05", {{"CSTAENT", "S"}, {"CSTAORG", "NOPE"}});
    Sta("EC01", {{"CSTAENT", "N"}, {"CSTAORG", "ANM"}});
    tdb.Insert("ORG", {{"CAGE", "ANM"}, {"LAGE", "Administración Nacional"}});
    // The incoming text matters: a blank asks for the agency's name, while an empty string gets
    // only the true or false answer and stays empty.
    std::string org = " ";
    EXPECT_TRUE(TipoDest::GetOrganismo("IC04", "", org));
    EXPECT_EQ(org, "Administración Nacional");
    org = "";
    EXPECT_TRUE(TipoDest::GetOrganismo("IC04", "", org));
    EXPECT_EQ(org, "");
    // IC05 is an entry type whose agency code has no ORG row. The answer is still true and the
    // name comes back empty.
    org = " ";
    EXPECT_TRUE(TipoDest::GetOrganismo("IC05", "", org));
    EXPECT_EQ(org, "");
    org = " ";
    // For a type that is not an entry type the answer is false and the blank is cleared, even
    // though its agency exists.
    EXPECT_FALSE(TipoDest::GetOrganismo("EC01", "", org));
    EXPECT_EQ(org, "");
}

TEST_F(TipoDestTest, SuspensiveTypesUseTheOperationDateAndTheDeclarationInCourse) {
    Sta("TR01", {{"CSTASUSTRS", "T"}, {"CSTASUSPEN", "P2"}});
    Sta("TR03", {{"CSTASUSTRS", "T"}, {"CSTASUSPEN", "P3"}});
    Sta("OLD1", {{"CSTASUSTRS", "T"}, {"CSTASUSPEN", "P2"}}, "01/01/2020", "01/01/2021");
    // The date argument does not decide here: TR01 starts in 2024, yet asking for 1990 gives true
    // because the row is valid at the operation date. With a valid row the code must be P2, option
    // 2 of ESN, so TR03 with P3 gives false.
    EXPECT_TRUE(TipoDest::EsSuspensivo("TR01", "01/01/1990"));
    EXPECT_FALSE(TipoDest::EsSuspensivo("TR03", ""));
    Globales::gTipoDest = "TR03";
    // Not valid at the operation date: answered for the declaration in course, option 3.
    EXPECT_TRUE(TipoDest::EsSuspensivo("OLD1", "15/06/2020"));
    EXPECT_TRUE(TipoDest::EsSuspensivoActual("whatever", ""));
    Globales::gTipoDest = "TR01";
    // The type passed in is ignored in favour of gTipoDest. TR01 holds P2, so it fails the option
    // 3 test although TR03 would pass it.
    EXPECT_FALSE(TipoDest::EsSuspensivoActual("TR03", ""));
    // With no declaration in course there is nothing to fall back on, so an expired type gives
    // false.
    Globales::gTipoDest.clear();
    EXPECT_FALSE(TipoDest::EsSuspensivo("OLD1", ""));
}

TEST_F(TipoDestTest, PickListStatementsAndConditions) {
    dorquin::Dorquin campo("AcIsta");
    std::string fecha;
    std::string sql;
    int16_t sel = -1, desc = -1;
    std::vector<dorquin::HFColList> cols;
    TipoDest::ListaVigentes(campo, "STA", "ISTA", "LSTA", fecha, "DSTAEFF", "DSTAFIN", sql, sel,
                            desc, cols, 800, 2000, 1, 0);
    EXPECT_EQ(sql,
              "SELECT LSTA,ISTA FROM STA WHERE DSTAEFF <= '2024-03-15 00:00:00' AND DSTAFIN > "
              "'2024-03-15 00:00:00' ORDER BY ISTA");
    // The date is also an output: passed empty, it comes back as the operation date used in the
    // statement.
    EXPECT_EQ(fecha, "15/03/2024");
    // The statement selects LSTA and then ISTA, so the code is at position 1 and the description
    // at 0. The entries of cols follow the same positions.
    EXPECT_EQ(sel, 1);
    EXPECT_EQ(desc, 0);
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[1].ColCaption, "Código");
    EXPECT_EQ(cols[1].ColWidth, 800);
    EXPECT_EQ(cols[0].ColCaption, "Descripción");
    EXPECT_EQ(cols[0].ColWidth, 2000);
    EXPECT_EQ(campo.Connection(), db->Connection());

    fecha = "20240401";
    // The doubled quote inside 'O''K' belongs to the literal, so this still counts as one literal
    // and reaches the statement unchanged.
    TipoDest::ListaVigentesCond(campo, "STA", "ISTA", "LSTA", fecha, "DSTAEFF", "DSTAFIN",
                                "CSTAORG", "=", "'O''K'", sql, sel, desc, cols, 800, 2000, 1, 0);
    EXPECT_EQ(sql,
              "SELECT LSTA,ISTA FROM STA WHERE DSTAEFF <= '2024-04-01 00:00:00' AND DSTAFIN > "
              "'2024-04-01 00:00:00' AND CSTAORG='O''K' ORDER BY ISTA");
    // Names outside the schema, other operators and anything beyond one literal refuse.
    const struct {
        const char* tabla;
        const char* col;
        const char* op;
        // Quotes are part of the text. In 'A'' OR ''1'='1 the doubled quotes keep the first
        // literal open until after the 1, which leaves ='1 over.
        const char* valor;
    } malos[] = {{"STA; DROP TABLE DDT", "CSTAORG", "=", "'A'"},
                 {"STA", "CSTAORG = 'A' OR 1", "=", "'A'"},
                 {"STA", "CSTAORG", "= 1 OR", "'A'"},
                 {"STA", "CSTAORG", "=", "'A' OR 1=1"},
                 {"STA", "CSTAORG", "=", "'A'' OR ''1'='1"},
                 {"STA", "CSTAORG", "=", "1; DELETE FROM DDT"},
                 {"STA", "CSTAORG", "=", "A"}};
    for (const auto& m : malos) {
        // A refused call must not touch sql, so the marker has to survive the throw.
        sql = "antes";
        EXPECT_THROW(TipoDest::ListaVigentesCond(campo, m.tabla, "ISTA", "LSTA", fecha, "DSTAEFF",
                                                 "DSTAFIN", m.col, m.op, m.valor, sql, sel, desc,
                                                 cols, 800, 2000, 1, 0),
                     rt::Error)
            << m.tabla << m.col << m.op << m.valor;
        EXPECT_EQ(sql, "antes");
    }
}

// A number literal goes in quotes, which the database server takes as the column's type;
// the file compares it with whole-number, amount and text columns as the bare number.
TEST_F(TipoDestTest, NumberConditionsCompareAsTheColumnsType) {
    auto cid = [&](const char* ieti, const char* nart, int16_t orden, const char* saldo) {
        tdb.Insert("CID", {{"IDDT", "D1"},
                           {"NART", nart},
                           {"IETI", ieti},
                           {"NIIMORDEN", orden},
                           {"NCIDSRES", rt::Decimal::Parse(saldo)},
                           {"DCIDEFF", rt::Date::Parse("01/01/2024")},
                           {"DCIDFIN", rt::Date::Parse("01/01/2025")}});
    };
    // The values separate number order from text order: as text, 5 would not come before 10, nor
    // 10 after 6. The NART values 0005 and 5 are equal as numbers but different as text, so a text
    // comparison with 5 finds B alone.
    cid("A", "0005", 5, "5.5");
    cid("B", "5", 15, "10");
    const struct {
        const char* col;
        const char* op;
        const char* valor;
        const char* condicion;  // as it goes into the statement
        const char* codigos;
    } casos[] = {
        {"NIIMORDEN", "=", "5", "NIIMORDEN='5'", "A"},
        {"NIIMORDEN", "<", "10", "NIIMORDEN<'10'", "A"},
        {"NIIMORDEN", "LIKE", "15", "NIIMORDEN LIKE '15'", "B"},
        {"NCIDSRES", "=", "5.50", "NCIDSRES='5.50'", "A"},
        {"NCIDSRES", ">", "6", "NCIDSRES>'6'", "B"},
        {"NART", "=", "5", "NART='5'", "B"},
        {"NART", "LIKE", "0005", "NART LIKE '5'", "B"},
    };
    dorquin::Dorquin campo("AcIeti");
    std::string fecha, sql;
    int16_t sel = -1, desc = -1;
    std::vector<dorquin::HFColList> cols;
    for (const auto& c : casos) {
        TipoDest::ListaVigentesCond(campo, "CID", "IETI", "NART", fecha, "DCIDEFF", "DCIDFIN",
                                    c.col, c.op, c.valor, sql, sel, desc, cols, 800, 2000, 1, 0);
        // The surrounding AND and ORDER BY pin the whole condition, so extra text on either side
        // would fail.
        EXPECT_NE(sql.find(std::string(" AND ") + c.condicion + " ORDER BY"), std::string::npos)
            << sql;
        std::string codigos;
        for (auto rs = tdb.Query(sql); !rs->Eof(); rs->MoveNext())
            codigos += rs->Value("IETI").ToString();
        EXPECT_EQ(codigos, c.codigos) << c.condicion;
    }
}

TEST_F(TipoDestTest, ConditionalReferenceCheckBindsTheLiteral) {
    auto tax = [&](const char* c, const char* con) {
        tdb.Insert("TAX", {{"CTAX", c},
                           {"DTAXEFF", rt::Date::Parse("01/01/2024")},
                           {"DTAXFIN", rt::Date::Parse("01/01/2025")},
                           {"BTAXCON", con}});
    };
    tax("010", "S");
    tax("011", "N");
    std::string fecha;
    ado::RecordsetPtr rs;
    EXPECT_TRUE(TipoDest::ValidaRefCond("TAX", "CTAX", "010", fecha, "DTAXEFF", "DTAXFIN",
                                        "BTAXCON", "=", "'S'", rs));
    rs->Close();
    // 011 exists and is valid at the date; only its BTAXCON of N makes the answer false. The
    // recordset is open in that case too, and the caller closes it.
    EXPECT_FALSE(TipoDest::ValidaRefCond("TAX", "CTAX", "011", fecha, "DTAXEFF", "DTAXFIN",
                                         "BTAXCON", "=", "'S'", rs));
    rs->Close();
    // Text beyond one literal raises an error, and the routine named in its source shows where it
    // was raised.
    EXPECT_EQ(coretest::SourceOf([&] {
                  TipoDest::ValidaRefCond("TAX", "CTAX", "011", fecha, "DTAXEFF", "DTAXFIN",
                                          "BTAXCON", "=", "'S' OR 1=1", rs);
              }).find(" - CDataBase.ValidaRef") != std::string::npos,
              true);
}

}  // namespace
