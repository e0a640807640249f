// The checks of one advantage, label and cancellation block of an item, as exact rows
// (item, number, source, description) over the shared reference rows of the item blocks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/LeeArchivo.h"
#include "interface/tests/fixture.h"
#include "interface/tests/staging.h"
#include "testsupport/bloques_item_fixtures.h"
#include "testsupport/item_fixtures.h"

namespace interfacetest {
namespace {

using ItemCampos = std::vector<std::pair<std::string, std::string>>;
using ItemFilas = std::vector<std::string>;

// Shared ground for the SRG, RTL and DCN checks: SetUp fills the reference rows and message texts,
// and Verifica stages one block, runs one check and returns the recorded errors as text.
class BloquesItemBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        testsupport::ReglasBloquesItem(tdb);
        Mensajes({1063, 2077, 9196, 2242, 2244, 2246, 2247, 2248, 2249});
        instalaciones.Instala(later::LeeArchivo::EsNumeroValido, LeeArchivo::EsNumeroValido);
    }

    // Stages the block as block 5 of the item beside a neighbour block of the same
    // table, and `otros` records of other tables of the item; runs the check under the
    // block's filter. Rows as "item|number|source|description".
    template <class Check>
    ItemFilas Verifica(const char* tabla, int item, const ItemCampos& campos, Check check,
                       const std::vector<std::string>& otros = {}) {
        // Starts the staging anew at each call, so cases in a loop do not see the records of the
        // one before.
        LeeArchivo::CreaRsArchivo(rs);
        // The other tables' records go to block 2 of the same item. The block's filter hides them,
        // so a check that needs them, as A5 needs DCN, must look past the filter.
        for (const auto& t : otros) Registro(rs, t, "NART", "0000", 2, item);
        for (const auto& [campo, valor] : campos) Registro(rs, tabla, campo, valor, 5, item);
        // The neighbour is block 6 with an empty NART. A check that read beyond block 5 could take
        // it for the block's own NART and report other rows.
        Registro(rs, tabla, "NART", "", 6, item);
        const std::string filtro = std::string("TABLA = '") + tabla +
                                   "' AND ITEM = " + std::to_string(item) + " AND BLOQUE = 5";
        rs->SetFilter(filtro);
        limpio = check(rs);
        // A check may change the filter while it works, but must put the same text back.
        EXPECT_EQ(rs->Filter().ToString(), filtro);
        // The 1 is the neighbour. The clean SRG case has 2 fields and no others, so 3 records must
        // remain; a check that added or removed one would fail here.
        EXPECT_EQ(LeeArchivo::detail::Registros(rs).size(), campos.size() + otros.size() + 1)
            << "the check changes no record";
        EXPECT_FALSE(LeeArchivo::Run().conCorrecciones);
        const ItemFilas r = ErroresComo({"NART", "ERRNRO", "SOURCE", "DESC"});
        LeeArchivo::LiberaErrores();
        return r;
    }

    ado::RecordsetPtr rs;
    // What the check returned in the last Verifica. The tests compare it with the rows: true
    // exactly when there are none.
    bool limpio = false;
};

class BloquesItem : public testsupport::OnEngine<BloquesItemBase> {};

// ---- Advantages ----

TEST_P(BloquesItem, AdvantageRows) {
    // Begins and ends with the column separator, so an expected row is the item, then f, then the
    // description. -9999 fills the number column of an error recorded without a number.
    const std::string f = "|-9999|Verificación de datos de las ventajas.|";
    // A5 needs three things at once: the code NOCANCDIT, a DCN record in the same item, and a
    // destination type such as DEF1 or CNBS. The cases below take away the record or the type in
    // turn.
    const std::string a5 = "0002" + f +
                           " No puede informar Cancelaciones para este item si tiene la ventaja "
                           "NOCANCDIT - en el ítem: , campo = CSRG";
    const std::string a4 = "0002" + f + "1063 - Mensaje 1063 en el ítem: , campo = CSRG";
    struct Caso {
        const char* nombre;
        const char* tipo;
        ItemCampos campos;
        std::vector<std::string> otros;
        ItemFilas filas;
    } casos[] = {
        {"clean", "NOS1", {{"NART", "0002"}, {"CSRG", "VEN01"}}, {}, {}},
        {"A2: four digits",
         "NOS1",
         {{"NART", "2"}, {"CSRG", "VEN01"}},
         {},
         {"0002" + f + "El campo NART de la tabla SRG, no coincide con el ítem: , campo = NART"}},
        {"A1 then A3",
         "NOS1",
         {{"OTRO", "1"}},
         {},
         {"0002" + f + "Falta el campo NART de la tabla SRG., campo = NART",
          "0002" + f + "Falta el campo CSRG de la tabla SRG., campo = CSRG"}},
        {"A4", "NOS1", {{"NART", "0002"}, {"CSRG", "VEN99"}}, {}, {a4}},
        {"NOCANCDIT without cancellations",
         "DEF1",
         {{"NART", "0002"}, {"CSRG", "NOCANCDIT"}},
         {"SRG"},
         {}},
        {"A5: NOCANCDIT with cancellations in STAEXC",
         "DEF1",
         {{"NART", "0002"}, {"CSRG", "NOCANCDIT"}},
         {"DCN"},
         {a5}},
        {"NOCANCDIT with cancellations outside STAEXC",
         "NOS1",
         {{"NART", "0002"}, {"CSRG", "NOCANCDIT"}},
         {"DCN"},
         {}},
        {"A2 and A5 together",
         "CNBS",
         {{"NART", "0003"}, {"CSRG", "NOCANCDIT"}},
         {"DCN"},
         {"0002" + f + "El campo NART de la tabla SRG, no coincide con el ítem: , campo = NART",
          a5}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Globales::gTipoDest = c.tipo;
        EXPECT_EQ(Verifica("SRG", 2, c.campos, LeeArchivo::VerificaSRG, c.otros), c.filas);
        EXPECT_EQ(limpio, c.filas.empty());
    }
    // Another item's cancellations do not count.
    Globales::gTipoDest = "DEF1";
    // Staged by hand because Verifica puts its other records into the item under test, and here
    // the DCN record has to belong to item 1.
    LeeArchivo::CreaRsArchivo(rs);
    Registro(rs, "DCN", "NDCNART", "0001", 1, 1);
    Registro(rs, "SRG", "NART", "0002", 5, 2);
    Registro(rs, "SRG", "CSRG", "NOCANCDIT", 5, 2);
    rs->SetFilter("TABLA = 'SRG' AND ITEM = 2 AND BLOQUE = 5");
    EXPECT_TRUE(LeeArchivo::VerificaSRG(rs));
    // A VEN row that ends on the operation date is no longer valid: A4 only.
    tdb.Exec("UPDATE VEN SET DVENFIN = ? WHERE CVEN = 'NOCANCDIT'", {rt::Variant(kHoy)});
    // The item has cancellations, as in the A5 case, yet only A4 is expected: a code that is not
    // valid is not judged further.
    EXPECT_EQ(Verifica("SRG", 2, {{"NART", "0002"}, {"CSRG", "NOCANCDIT"}}, LeeArchivo::VerificaSRG,
                       {"DCN"}),
              ItemFilas{a4});
}

// ---- Labels ----

TEST_P(BloquesItem, LabelRows) {
    Fila("RSR", "DRSREFF", "DRSRFIN", kDesde, kHoy, {{"ISTA", "DEF1"}, {"CRSRROT", "FINHOY"}});
    const std::string f = "|-9999|2244 - Mensaje 2244|";
    // A block without errors for item 3 at ordinal 1. ISBT is "0000" there, while the good block
    // at ordinal 2 carries "0002", its own ordinal; "0001" is refused at that place.
    const ItemCampos bueno = {
        {"NART", "0003"}, {"ISBT", "0000"}, {"CRTLROT", "MARCA"}, {"CRTLVALOR", "ACME"}};
    // Derives a case from the good block with one field changed: con("NART", "3") replaces the
    // value, and a null valor leaves the field out. The changed field moves to the end of the
    // block, so the expected rows must not depend on the order of the fields.
    const auto con = [&](const char* campo, const char* valor) {
        ItemCampos c;
        for (const auto& [n, v] : bueno)
            if (n != campo) c.emplace_back(n, v);
        if (valor) c.emplace_back(campo, valor);
        return c;
    };
    // ordinal is handed to VerificaRTL beside the recordset. The rows of L1 to L5 name it as the
    // subitem, and the L4 case shows that the text comes from there and not from ISBT: ISBT is
    // "0400", the row says 0002.
    struct Caso {
        const char* nombre;
        const char* tipo;
        ItemCampos campos;
        int16_t ordinal;
        ItemFilas filas;
    } casos[] = {
        {"clean", "DEF1", bueno, 1, {}},
        {"a subitem's label at its ordinal", "DEF1", con("ISBT", "0002"), 2, {}},
        {"L1",
         "DEF1",
         con("NART", nullptr),
         2,
         {"0003" + f + "9189 - Mensaje 9189 RTL Ítem Nº 0003, subítem: 0002"}},
        {"L2: four digits",
         "DEF1",
         con("NART", "3"),
         2,
         {"0003" + f +
          "El campo NART no coincide con el ítem: 0003, subítem: 0002-Campo NART, tabla RTL"}},
        {"L3",
         "DEF1",
         con("ISBT", nullptr),
         2,
         {"0003" + f + "2246 - Mensaje 2246 RTL, en Ítem Nº 0003, subítem: 0002"}},
        {"L4 only",
         "DEF1",
         con("ISBT", "0400"),
         2,
         {"0003" + f +
          "La cantidad de subitems, es mayor a la permitida. Ítem Nº 0003, subítem: 0002, campo "
          "ISBT, tabla RTL."}},
        {"L5: the second block numbered 0001",
         "DEF1",
         con("ISBT", "0001"),
         2,
         {"0003" + f +
          "El campo ISBT no coincide con el subítem: 0002 del ítem: 0003, campo ISBT, tabla "
          "RTL."}},
        {"L5: no number",
         "DEF1",
         con("ISBT", "00x2"),
         2,
         {"0003" + f +
          "El campo ISBT no coincide con el subítem: 0002 del ítem: 0003, campo ISBT, tabla "
          "RTL."}},
        {"L6", "DEF1", con("CRTLROT", nullptr), 1, {"0003" + f + "2247 - Mensaje 2247"}},
        {"L7: allowed for another type only",
         "TMP1",
         bueno,
         1,
         {"0003" + f + "2242 - Mensaje 2242 2249 - Mensaje 2249"}},
        {"L7: the RSR row ends on the operation date",
         "DEF1",
         con("CRTLROT", "FINHOY"),
         1,
         {"0003" + f + "2242 - Mensaje 2242 2249 - Mensaje 2249"}},
        {"L8: the item without zeros",
         "DEF1",
         con("CRTLVALOR", nullptr),
         1,
         {"3" + f + "2248 - Mensaje 2248"}},
        {"L1 and L3 in order",
         "DEF1",
         {{"CRTLROT", "MARCA"}, {"CRTLVALOR", "ACME"}},
         1,
         {"0003" + f + "9189 - Mensaje 9189 RTL Ítem Nº 0003, subítem: 0001",
          "0003" + f + "2246 - Mensaje 2246 RTL, en Ítem Nº 0003, subítem: 0001"}},
        {"four rows",
         "DEF1",
         {{"NART", "0004"}, {"ISBT", "0009"}},
         1,
         {"0003" + f +
              "El campo NART no coincide con el ítem: 0003, subítem: 0001-Campo NART, tabla RTL",
          "0003" + f +
              "El campo ISBT no coincide con el subítem: 0001 del ítem: 0003, campo ISBT, tabla "
              "RTL.",
          "0003" + f + "2247 - Mensaje 2247", "3" + f + "2248 - Mensaje 2248"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Globales::gTipoDest = c.tipo;
        const int16_t ordinal = c.ordinal;
        EXPECT_EQ(Verifica("RTL", 3, c.campos,
                           [ordinal](ado::RecordsetPtr& r) {
                               return LeeArchivo::VerificaRTL(r, ordinal);
                           }),
                  c.filas);
        EXPECT_EQ(limpio, c.filas.empty());
    }
}

// ---- Cancellations ----

// A cancellation block of item 2 that cancels a declaration of the type.
ItemCampos DcnBloque(const std::string& cancelado,
                     std::initializer_list<std::pair<std::string, std::string>> cambios = {}) {
    // Starts from good fields and then applies cambios. With "NOS1", IDCNAPU becomes
    // "07001NOS1000001A", so the cancelled type sits in the middle of the identifier.
    ItemCampos c = {{"NDCNART", "0002"},
                    {"IDCNAPU", "07001" + cancelado + "000001A"},
                    {"NDCNARTAPU", "0001"},
                    {"NDCNSBTAPU", "0000"},
                    {"QDCNAPU", "5"}};
    // A field already in the block is overwritten in place and a new one is appended; that is how
    // the factor cases add CDCNRESOL.
    for (const auto& [campo, valor] : cambios) {
        bool puesto = false;
        for (auto& x : c)
            if (x.first == campo) {
                x.second = valor;
                puesto = true;
            }
        if (!puesto) c.emplace_back(campo, valor);
    }
    // "-" marks a field to leave out. An empty text cannot serve for that, because a field that is
    // present but empty is a case of its own, as with the factor.
    ItemCampos r;
    for (const auto& x : c)
        if (x.second != "-") r.push_back(x);
    return r;
}

// These constants are initialised in the order written, so kDcnFuente has to stand before the rows
// that are built from it.
const std::string kDcnFuente = "|Verificación de datos de las cancelaciones.|";
const std::string kC10 = "0002|9196" + kDcnFuente + "9196 - Mensaje 9196";
const std::string kC11 = "0002|2077" + kDcnFuente + "2077 - Mensaje 2077";
const std::string kC12 =
    "0002|-9999" + kDcnFuente +
    "Esta destinación no cancela ítems. No debe informar registros de la tabla DCN";

// Two rule sets meet here: the CANBI and ECANBI types with the cover's referenced declaration, and
// the ISTADEF groups. The block itself has no other error, so the rows of a case come from the two
// types and idal alone.
TEST_P(BloquesItem, WhichTypesMayCancelWhich) {
    // The same text that DcnBloque("IDA4") puts into IDCNAPU. The whole identifier has to match:
    // one ending in 000002B is refused with C10 although its type is IDA4 too.
    const std::string ida4 = "07001IDA4000001A";
    const std::string ecb1 = "07001ECB1000001A";
    struct Caso {
        const char* tipo;       // the declaration's destination type
        const char* cancelado;  // the cancelled declaration's
        std::string idal;       // the cover's referenced declaration
        ItemFilas filas;
    } casos[] = {
        // CANBI "S" and "C": only an IDA4 other than the cover's referenced one.
        {"CNBS", "IDA4", ida4, {}},
        {"CNBS", "IDA4", "07001IDA4000002B", {kC10}},
        {"CNBS", "IDA4", "", {kC10}},
        {"CNBS", "NOS1", "", {}},
        {"CNBC", "IDA4", "", {kC10}},
        {"CNBC", "IDA4", ida4, {}},
        // CANBI "N": an ECANBI type, the cover's referenced one; any other type refused.
        {"CNBN", "ECB1", ecb1, {}},
        {"CNBN", "ECB1", "", {kC10}},
        {"CNBN", "NOS1", "", {kC11}},
        // Not in CANBI: an ECANBI type refused; otherwise only a suspensive type cancels.
        {"NOS1", "ECB1", ecb1, {kC11}},
        {"NOS1", "NOS1", "", {kC12}},
        {"CANP", "NOS1", "", {}},
        {"CANP", "ECB1", "", {kC11}},
        // ISTADEF: a type with a group may cancel only its group's types.
        {"CAN1", "RES1", "", {}},
        {"CAN1",
         "NOS1",
         "",
         {"0002|-9999" + kDcnFuente +
          "2077 - Mensaje 2077 Reg. a cancelar: NOS1, en campo = IDCNAPU"}},
        // An empty group limits nothing (CAN3 is not suspensive: C12).
        {"CAN3", "NOS1", "", {kC12}},
        // A type without a group may not cancel one that a group reserves.
        {"CANP",
         "RES1",
         "",
         {"0002|-9999" + kDcnFuente +
          "2077 - Mensaje 2077 Regimen.que cancela: CANP Reg. a cancelar: RES1, en campo = "
          "IDCNAPU"}},
        {"CANP",
         "OTRO",
         "",
         {"0002|-9999" + kDcnFuente +
          "2077 - Mensaje 2077 Regimen.que cancela: CANP Reg. a cancelar: OTRO, en campo = "
          "IDCNAPU"}},
        // Both rules judge the same declaration.
        {"CNBN",
         "RES1",
         "",
         {"0002|-9999" + kDcnFuente +
              "2077 - Mensaje 2077 Regimen.que cancela: CNBN Reg. a cancelar: RES1, en campo = "
              "IDCNAPU",
          kC11}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " cancels " + c.cancelado + " idal " + c.idal);
        Globales::gTipoDest = c.tipo;
        LeeArchivo::Run().idalDDT = c.idal;
        EXPECT_EQ(Verifica("DCN", 2, DcnBloque(c.cancelado), LeeArchivo::VerificaDCN), c.filas);
        EXPECT_EQ(limpio, c.filas.empty());
    }
}

// The first error cases spoil one field each; the last two spoil several and so fix the order of
// the rows: position, item, missing fields, then the cancelling rule.
TEST_P(BloquesItem, CancellationFieldRows) {
    const std::string e = "0002|-9999" + kDcnFuente;
    // NOS1 cancelling NOS1 gives C12 in the test above, but the C4 case, with IDCNAPU missing,
    // expects no C12: without the identifier there is no type to judge.
    struct Caso {
        const char* nombre;
        const char* tipo;
        ItemCampos campos;
        ItemFilas filas;
    } casos[] = {
        {"a valid position", "CANP", DcnBloque("NOS1", {{"IDCNESPNCE", "0101.21.00.100W"}}), {}},
        {"C1: format",
         "CANP",
         DcnBloque("NOS1", {{"IDCNESPNCE", "8471.30.12"}}),
         {e + "Formato incorrecto., campo = IDCNESPNCE"}},
        {"C1: check letter",
         "CANP",
         DcnBloque("NOS1", {{"IDCNESPNCE", "0101.21.00.100A"}}),
         {e + "Dígito verificador incorrecto., campo = IDCNESPNCE"}},
        {"C2 under a CANBI S type",
         "CNBS",
         DcnBloque("NOS1", {{"NDCNART", "-"}}),
         {e + "Falta el campo NDCNART de la tabla DCN., campo = NDCNART"}},
        {"C3: four digits",
         "CANP",
         DcnBloque("NOS1", {{"NDCNART", "2"}}),
         {e + "El campo NDCNART no coincide con el ítem: , campo = NDCNART"}},
        {"C4 applies no cancelling rule",
         "NOS1",
         DcnBloque("NOS1", {{"IDCNAPU", "-"}}),
         {e + "Falta el campo IDCNAPU de la tabla DCN., campo = IDCNAPU"}},
        {"C7, C8, C9 in order",
         "CANP",
         DcnBloque("NOS1", {{"NDCNARTAPU", "-"}, {"NDCNSBTAPU", "-"}, {"QDCNAPU", "-"}}),
         {e + "Falta el campo NDCNARTAPU de la tabla DCN., campo = NDCNARTAPU",
          e + "Falta el campo NDCNSBTAPU de la tabla DCN., campo = NDCNSBTAPU",
          e + "Falta el campo QDCNAPU de la tabla DCN., campo = QDCNAPU"}},
        {"every step in order",
         "NOS1",
         DcnBloque("ECB1", {{"IDCNESPNCE", "X"}, {"NDCNART", "0001"}, {"QDCNAPU", "-"}}),
         {e + "Formato incorrecto., campo = IDCNESPNCE",
          e + "El campo NDCNART no coincide con el ítem: , campo = NDCNART",
          e + "Falta el campo QDCNAPU de la tabla DCN., campo = QDCNAPU", kC11}},
    };
    LeeArchivo::Run().idalDDT.clear();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Globales::gTipoDest = c.tipo;
        EXPECT_EQ(Verifica("DCN", 2, c.campos, LeeArchivo::VerificaDCN), c.filas);
        EXPECT_EQ(limpio, c.filas.empty());
    }
}

// The factor is CDCNRESOL. The FACS cases fix its limits: a number above 0 and up to 100, with
// 99.99 accepted and three digits after the separator refused as a format error, whether point or
// comma. An empty factor gives no row.
TEST_P(BloquesItem, TheWeightingFactorWhereTheTypeAsksForOne) {
    // FACH's STA row ends on the operation date; CANBI with another object finds nothing.
    Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHoy,
         {{"ISTA", "FACH"}, {"CSTADBK", "N"}, {"CSTACANDDT", "S"}});
    testsupport::FilaPtr(tdb, "CANBI", "FACH", "", "X");
    const std::string e = "0002|-9999" + kDcnFuente;
    // FACS may cancel NOS1, so its rows come from the factor alone. FAC1 and FACD also get C12,
    // which shows that the factor is judged apart from the cancelling rule.
    struct Caso {
        const char* tipo;
        const char* factor;
        ItemFilas filas;
    } casos[] = {
        {"FACS", "50", {}},
        {"FACS", "99.99", {}},
        {"FACS", "100", {}},
        {"FACS", "", {}},
        {"FACS", "abc", {e + "El valor del campo CDCNRESOL debe ser numérico."}},
        {"FACS", "1.234", {e + "El formato del campo CDCNRESOL es incorrecto."}},
        {"FACS", "1,234", {e + "El formato del campo CDCNRESOL es incorrecto."}},
        {"FACS", "0", {e + "El valor del campo CDCNRESOL es incorrecto."}},
        {"FACS", "100.01", {e + "El valor del campo CDCNRESOL es incorrecto."}},
        // The cancelling rule and the factor each give their row.
        {"FAC1", "abc", {kC12, e + "El valor del campo CDCNRESOL debe ser numérico."}},
        // Drawback types and a row no longer valid ask for no factor.
        {"FACD", "abc", {kC12}},
        {"FACH", "abc", {}},
    };
    LeeArchivo::Run().idalDDT.clear();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " factor " + c.factor);
        Globales::gTipoDest = c.tipo;
        EXPECT_EQ(Verifica("DCN", 2, DcnBloque("NOS1", {{"CDCNRESOL", c.factor}}),
                           LeeArchivo::VerificaDCN),
                  c.filas);
        EXPECT_EQ(limpio, c.filas.empty());
    }
}

}  // namespace
// GoogleTest runs a TEST_P suite only once it is instantiated, so a new suite in this file needs a
// line like this one.
TEKAL_ON_BOTH_ENGINES(BloquesItem);

}  // namespace interfacetest
