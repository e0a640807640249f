// The sections of both documents: their order, their line numbers and their failures.
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"

namespace zintel::test {
namespace {

// Names of the direct children in document order, repeats kept, so comparing the whole vector
// catches a missing, extra or misplaced section at once. A null node has no children and gives an
// empty list.
std::vector<std::string> Hijos(pugi::xml_node e) {
    std::vector<std::string> nombres;
    for (pugi::xml_node h : e.children()) nombres.emplace_back(h.name());
    return nombres;
}

class Secciones : public testsupport::DbEngineTest {
  protected:
    void SetUp() override {
        DbEngineTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the setup would carry on for a skipped engine.
        if (IsSkipped()) return;
        salida_ = db_.Root().Path() / "salida";
        std::filesystem::create_directories(salida_);
        Declaracion(db_);
    }
    // The file name is the prefix, kIddtExt and ".RET": "C" loads the cover, "I" the items. A
    // failed load is recorded but does not stop the test; the empty document then gives null
    // nodes, whose attributes read as "". Callers must keep the document in a variable while they
    // use its nodes, since pugixml nodes are only handles into it.
    pugi::xml_document Carga(const char* prefijo) {
        pugi::xml_document d;
        const auto p = salida_ / (std::string(prefijo) + kIddtExt + ".RET");
        EXPECT_TRUE(d.load_file(p.c_str())) << p;
        return d;
    }
    // One row of every cover table, and of every item table for item "0001".
    void TodasLasTablas() {
        // NART "0000" marks the cover's own row in tables that serve cover and items alike. The
        // item's DVD row further down holds "CER" instead of "FAC", so a section that picked up
        // the other's row would show the wrong code.
        db_.Insert("DVD", {{"IDVD", kIddt}, {"NART", "0000"}, {"CDVDDOC", "FAC"}});
        db_.Insert("CIB", {{"IDDT", kIddt}, {"CCIBEXENTO", "N"}});
        db_.Insert("DIB", {{"IDDT", kIddt}, {"CDIBJURIS", "901"}, {"QDIBCOEFIC", Dec(33.3333)}});
        db_.Insert("LPP", {{"IDDT", kIddt}, {"CLPPTIPCTA", "1"}});
        db_.Insert("LGP", {{"IDDT", kIddt}, {"CLGPGAR", "G1"}});
        db_.Insert("BNC", {{"IBNC", kIddt}, {"CBNCTAX", "20"}});
        for (const char* nart : {"0000", "0001"}) {
            db_.Insert("BNF", {{"IBNF", kIddt}, {"NART", nart}, {"MBNFCOEFIC", Dec(0.1234)}});
            db_.Insert("DBK", {{"IDBK", kIddt}, {"NDBKARTE", nart}, {"CDBKTAX", "DB"}});
            db_.Insert("LQA", {{"ILIQ", kIddt}, {"NART", nart}, {"QLQACOEFIC", Dec(0.1)}});
        }
        db_.Insert("CDB", {{"ICDB", kIddt}, {"CCDBRESOL", "R1"}, {"MCDB", Dec(5)}});
        // Two rows for one item, so that its VENTAJAS lines have to be numbered 1 and 2.
        db_.Insert("SRG", {{"ISRG", kIddt}, {"NART", "0001"}, {"CSRG", "V1"}});
        db_.Insert("SRG", {{"ISRG", kIddt}, {"NART", "0001"}, {"CSRG", "V2"}});
        db_.Insert("DCN", {{"IDCN", kIddt}, {"NDCNART", "0001"}, {"IDCNAPU", "X"}});
        db_.Insert("DVD", {{"IDVD", kIddt}, {"NART", "0001"}, {"CDVDDOC", "CER"}});
        db_.Insert("ICT", {{"IDDT", kIddt}, {"NART", "0001"}, {"ISBT", "0000"}, {"CCTG", "C"}});
        // A stored zero must still be written, as "0.00" with left padding, and not be taken for a
        // missing quantity.
        db_.Insert("AFI", {{"IDDT", kIddt}, {"NART", "0001"}, {"QAFICANC", Dec(0)}});
        db_.Insert("CID", {{"IDDT", kIddt}, {"NART", "0001"}, {"IETI", "E1"}});
        db_.Insert("RTL", {{"IDDT", kIddt}, {"NART", "0001"}, {"ISBT", "0000"}, {"CRTLROT", "R"}});
    }

    testsupport::TestDatabase db_{GetParam()};
    std::filesystem::path salida_;
};

TEST_P(Secciones, EverySectionStandsInItsPlace) {
    TodasLasTablas();
    // A second item, first by its external number, with no detail rows.
    db_.Insert("ART", {{"IDDT", kIddt}, {"NART", "0002"}, {"NARTEXT", "0000"}});
    // The only row given to item "0002" here: VENTAJAS must then be its sole section, and its line
    // must be number 1 again, which shows that the count restarts with each item.
    db_.Insert("SRG", {{"ISRG", kIddt}, {"NART", "0002"}, {"CSRG", "V9"}});
    Preparado(db_, salida_)->Generar("");

    const auto cover = Carga("C");
    const pugi::xml_node caratula = cover.child("DESPACHO_CARATULA").child("CARATULA");
    EXPECT_EQ(Hijos(caratula),
              (std::vector<std::string>{
                  "TERCEROS", "INFORMACION_COMPLEMENTARIAS", "BULTOS", "DOCUMENTOS",
                  "INGRESOS_BRUTOS_GENERAL", "LIQUIDACIONES", "PAGOS", "LIQUIDACION", "GARANTIAS",
                  "BENEFICIOS_REINTEGROS", "BENEFICIOS_CARATULA", "BENEFICIOS_DRAW_BACK",
                  "LIQUIDACION_ITEM", "BENEFICIOS_DRAW_BACK"}));
    // The numbers are compared as text, padding included, because each attribute has its own count
    // of decimals: 33.3333 keeps four, the stored 0.1234 comes out as 0.12, and 0.1 becomes
    // 0.100000.
    const pugi::xml_node linea =
        caratula.child("INGRESOS_BRUTOS_GENERAL").child("INGRESOS_BRUTOS").first_child();
    EXPECT_STREQ(linea.attribute("PORC_DISTRIBUCION").value(), "         33.3333");
    EXPECT_STREQ(caratula.child("BENEFICIOS_REINTEGROS")
                     .first_child()
                     .attribute("COEFICIENTE_APLICADO")
                     .value(),
                 "              0.12");
    EXPECT_STREQ(caratula.child("LIQUIDACION_ITEM").first_child().attribute("COEFICIENTE").value(),
                 " 0.100000");
    // BENEFICIOS_DRAW_BACK stands twice in the cover and child() would find the first, so the
    // second, which carries the CDB resolution, is reached as the last child.
    EXPECT_STREQ(caratula.last_child().first_child().attribute("RESOLUCION").value(), "R1");
    EXPECT_STREQ(caratula.child("DOCUMENTOS").first_child().attribute("CODIGO").value(), "FAC");

    const auto items = Carga("I");
    const pugi::xml_node raiz = items.child("DESPACHO_ITEMS");
    const pugi::xml_node primero = raiz.first_child();
    const pugi::xml_node segundo = primero.next_sibling();
    // NRO_ITEM shows the external number: the item stored as NART "0002" has NARTEXT "0000", so it
    // comes ahead of "0001" although it was inserted later.
    EXPECT_STREQ(primero.attribute("NRO_ITEM").value(), "0000");
    EXPECT_EQ(Hijos(primero), std::vector<std::string>{"VENTAJAS"});
    EXPECT_STREQ(segundo.attribute("NRO_ITEM").value(), "0001");
    EXPECT_EQ(Hijos(segundo),
              (std::vector<std::string>{"SUBITEMS", "VENTAJAS", "INFORMACION_COMPLEMENTARIAS",
                                        "CANCELACIONES", "LIQUIDACION_ITEM",
                                        "BENEFICIOS_REINTEGROS", "BENEFICIOS_DRAW_BACK",
                                        "DOCUMENTOS", "INF_CATALOGADA", "AFECTACIONES_INFORMATIVAS",
                                        "CERTIFICADOS_TIPIFICACION", "DESCRIPCIONES", "ROTULOS"}));
    std::vector<std::string> lineas;
    for (pugi::xml_node v : segundo.child("VENTAJAS").children())
        lineas.emplace_back(v.attribute("NRO_LINEA").value());
    EXPECT_EQ(lineas, (std::vector<std::string>{"1", "2"}));
    EXPECT_STREQ(primero.child("VENTAJAS").first_child().attribute("NRO_LINEA").value(), "1");
    EXPECT_STREQ(segundo.child("DOCUMENTOS").first_child().attribute("CODIGO").value(), "CER");
    EXPECT_STREQ(segundo.child("AFECTACIONES_INFORMATIVAS")
                     .first_child()
                     .attribute("CANTIDAD_INDICADA")
                     .value(),
                 "              0.00");
    // A null attribute converts to false, so this asks for the attribute to be absent; one present
    // but empty would fail.
    EXPECT_FALSE(
        segundo.child("CERTIFICADOS_TIPIFICACION").first_child().attribute("SALDO_RESIDUOS"));
}

// Lines that the stated order leaves level come in the order they were stored, also from
// a server that holds the later one ahead.
TEST_P(Secciones, LevelLinesComeInTheOrderTheyWereStored) {
    // Gives back a callable that inserts the row later, when InFreedSpace runs it. The inner
    // lambda copies motivo because the parameter is gone by then. The rows differ in CLITMOT
    // alone, so no other column inserted here can tell A from B.
    const auto linea = [&](const char* motivo) {
        return [=, this] {
            db_.Insert(
                "LIT",
                {{"ILIQ", kIddt}, {"CLITTAX", "010"}, {"CLITTYP", "G"}, {"CLITMOT", motivo}});
        };
    };
    db_.InFreedSpace("LIT", "ILIQ", linea("A"), linea("B"));
    Preparado(db_, salida_)->Generar("");
    std::vector<std::string> motivos;
    const auto cover = Carga("C");
    for (pugi::xml_node l :
         cover.child("DESPACHO_CARATULA").child("CARATULA").child("LIQUIDACIONES").children())
        if (std::string_view(l.attribute("TIPO_OBLIGACION").value()) == "G")
            motivos.emplace_back(l.attribute("MOTIVO_GARANTIA").value());
    EXPECT_EQ(motivos, (std::vector<std::string>{"A", "B"}));
}

// Checks both halves: a DIB row without a CIB row gives no section, while a CIB row without DIB
// rows gives the element with its EXENTO attribute and no children.
TEST_P(Secciones, GrossIncomeNeedsItsConditionRow) {
    db_.Insert("DIB", {{"IDDT", kIddt}, {"CDIBJURIS", "901"}});
    Preparado(db_, salida_)->Generar("");
    // The temporary document lives until the end of the full expression, long enough for the node
    // to be tested; a node kept from it would dangle.
    EXPECT_FALSE(
        Carga("C").child("DESPACHO_CARATULA").child("CARATULA").child("INGRESOS_BRUTOS_GENERAL"));
    db_.Exec("DELETE FROM DIB");
    db_.Insert("CIB", {{"IDDT", kIddt}, {"CCIBEXENTO", "S"}});
    Preparado(db_, salida_)->Generar("");
    const auto cover = Carga("C");
    const pugi::xml_node general =
        cover.child("DESPACHO_CARATULA").child("CARATULA").child("INGRESOS_BRUTOS_GENERAL");
    EXPECT_STREQ(general.attribute("EXENTO").value(), "S");
    EXPECT_FALSE(general.first_child());
}

// A section whose table cannot be read fails with its marker and leaves no file.
class SeccionQueFalla : public testsupport::DbEngineTest {};

TEST_P(SeccionQueFalla, ReportsItsMarker) {
    const std::pair<const char*, const char*> casos[] = {
        {"TRC", "f_bajo_trc"},     {"CIB", "f_bajo_cid"},  {"DIB", "f_bajo_dib"},
        {"TPR", "tomo_datos_tpr"}, {"SBT", "f_bajo_sbt"},  {"SRG", "f_bajo_srg"},
        {"DCN", "f_bajo_dcn"},     {"ICT", "f_bajo_ict"},  {"AFI", "f_bajo_sbt"},
        {"CID", "f_bajo_sbt"},     {"DSN", "f_bajo_kdsc"}, {"RTL", "f_bajo_rtl"},
        {"CDB", "f_bajo_cdb"},
    };
    for (const auto& [tabla, marca] : casos) {
        // Each case drops a table, so each needs a database of its own; sharing one would let an
        // earlier drop cause a later failure.
        testsupport::TestDatabase db(GetParam());
        Declaracion(db);
        // Gross income is left out without a condition row, so this row is there to bring the DIB
        // case as far as its table. In the CIB case it goes with the dropped table.
        db.Insert("CIB", {{"IDDT", kIddt}});
        db.Exec(std::string("DROP TABLE ") + tabla);
        const auto dir = db.Root().Path() / "salida";
        std::filesystem::create_directories(dir);
        try {
            Preparado(db, dir)->Generar("");
            ADD_FAILURE() << tabla;
        } catch (const rt::Error& e) {
            // rfind with position 0 can match only at the start, so the description has to begin
            // with the marker and " - ", such as "f_bajo_trc - ".
            EXPECT_EQ(e.Description().rfind(std::string(marca) + " - ", 0), 0u)
                << tabla << ": " << e.Description();
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << tabla;
    }
}

TEKAL_ON_BOTH_ENGINES(Secciones);
TEKAL_ON_BOTH_ENGINES(SeccionQueFalla);

}  // namespace
}  // namespace zintel::test
