// Manifest titles, the quantity and weight affected from each manifest line, and the
// check of a package line.
#include <gtest/gtest.h>

#include "core/Globales.h"
#include "core/later/ItemDb.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "declaration/testing/declaracion_db.h"
#include "rt/date.h"
#include "testsupport/scripted_host.h"

namespace {

using decltest::kDesde;
using decltest::kHasta;

// Fixture behind the suites for package lines, affected quantities and titles. It replaces
// ItemDb::ExistePtr with a lambda that captures this, so the installed function is only valid
// while the fixture lives.
class ManifiestoBase : public decltest::DeclaracionDb {
  protected:
    using decltest::DeclaracionDb::DeclaracionDb;
    // The base SetUp comes first. The lambda queries tdb when it is called, not when it is
    // installed, so PTR rows that a test adds later are seen as well.
    void SetUp() override {
        DeclaracionDb::SetUp();
        // The item group's membership test, as it answers from PTR.
        inst.Instala(later::ItemDb::ExistePtr, [this](const std::string& g, const std::string& c,
                                                      const std::string&, std::string&, int16_t) {
            // One matching row is enough and duplicates do not matter. The remaining parameters
            // are ignored, so the lambda never writes to the error text.
            return tdb.Count("PTR", "ctpt = ? AND cptrnat = ?", {rt::Variant(g), rt::Variant(c)}) >
                   0;
        });
    }
    void Tipo(const char* ista, const char* impexp, const char* statd = "") {
        // The fixed "C1" is the value that the title tests expect back in candso. statd stays
        // empty unless the caller passes it.
        Sta(ista, {{"CSTAIMPEXP", impexp}, {"CSTACANDSO", "C1"}, {"CSTATD", statd}});
    }
    void Neb(const char* codigo, const char* transporte, const char* desc = "") {
        // The row is dated from kDesde to kHasta. The transport column takes either one mode, such
        // as "4", or "T0", which the EMBTRN row 0 below marks as valid for any mode.
        tdb.Insert("NEB", {{"TNEBNATEMB", codigo},
                           {"LNEBNATEMB", desc},
                           {"CNEBNATEMB", transporte},
                           {"DNEBEFF", kDesde},
                           {"DNEBFIN", kHasta}});
    }
    coretest::Instalaciones inst;
    // Message boxes are answered from here and recorded, so tests queue an answer before the call
    // that shows the box and inspect Boxes() or LastBox() afterwards.
    testsupport::ScriptedHost host;
};

class Manifiesto : public testsupport::OnEngine<ManifiestoBase> {};

// The rows run roughly in the order of the rules. Each refused row expects one field name and one
// message number, which shows at which rule the check stopped.
TEST_P(Manifiesto, ValidaEmbalajeStopsAtTheFirstFailingRule) {
    Neb("99", "4");
    Neb("32", "T0");
    Neb("05", "T0");
    Neb("01", "T0");
    Ptr("EMBTRN", 0, "T0");  // packagings of any transport mode
    Ptr("EMBTRN", 1, "4");
    Ptr("TIPEMB", 1, "A");
    Ptr("TIPEMB", 2, "B");
    Ptr("TIPEMB", 4, "D");
    Ptr("DFTER", 1, "IC04");
    using V = rt::Variant;
    // The first members are the arguments of ValidaEmbalaje and the last three are the expected
    // result. An accepted line goes with an empty campo and mensaje 0.
    struct Caso {
        const char* codigo;
        const char* tipo;
        // These are Variants because the type decides how the two quantities compare. The texts
        // "10" and "10,00" differ and give 5024, while the number 10 against "10,00" is equal and
        // passes.
        V manif, decl, umm;
        const char* modo;
        bool importa;
        bool bien;
        const char* campo;
        int32_t mensaje;
    };
    // Traced against the rows above: "77" has no NEB row and gives 5016. "99" is stored for mode
    // "4", so mode "1" gives 5017. "Z" is not among the TIPEMB rows and gives 5018. For "32" with
    // type "A" and quantity 10, a unit quantity of 10 gives 5015 and one of 4 passes.
    const Caso casos[] = {
        {"77", "B", V(10), V(10), V(5), "4", true, false, "Codigo de embalaje", 5016},
        {"99", "B", V(10), V(10), V(5), "1", true, false, "Codigo de embalaje", 5017},
        {"05", "B", V(10), V(10), V(5), "4", true, false, "Codigo de embalaje", 5029},
        {"99", "Z", V(10), V(10), V(5), "4", true, false, "Tipo de embalaje", 5018},
        {"99", "D", V(10), V(10), V(5), "4", true, false, "Tipo de embalaje", 5019},
        {"01", "D", V(10), V(10), V(5), "4", false, false, "Tipo de embalaje", 5019},
        {"05", "D", V(10), V(10), V(5), "4", false, true, "", 0},  // "05" of a DFTER type
        {"99", "A", V(10), V(10), V(5), "4", true, false, "Codigo de embalaje", 5025},
        {"99", "A", V(10), V(10), V(5), "4", false, true, "", 0},  // rule 6 only on import
        {"32", "B", V(10), V(10), V(5), "4", true, false, "Codigo de embalaje", 9069},
        {"99", "B", V("10"), V("10,00"), V(5), "4", true, false, "Cantidad declarada", 5024},
        {"99", "B", V(10), V("10,00"), V(5), "4", true, true, "", 0},  // numeric comparison
        {"99", "B", V(0), V(0), V(5), "4", true, false, "Cantidad declarada", 5022},
        {"99", "B", V(10), V(10), V(0), "4", true, false, "Cantidad Unidad de medida", 5021},
        {"32", "A", V(10), V(10), V(10), "4", true, false, "Cantidad Unidad de medida", 5015},
        {"32", "A", V(10), V(10), V(4), "4", true, true, "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.tipo + "/" + c.manif.ToString() + "/" +
                     c.decl.ToString() + "/" + c.umm.ToString());
        // Both outputs are declared inside the loop, so a value left by an earlier refusal cannot
        // reach the next case, where an accepted line must leave them empty and zero.
        std::string campo;
        int32_t mensaje = 0;
        EXPECT_EQ(BCompartido::ValidaEmbalaje(c.codigo, c.tipo, "D", c.manif, c.decl, c.umm, c.modo,
                                              c.importa, "A", campo, mensaje),
                  c.bien);
        EXPECT_EQ(campo, c.campo);
        EXPECT_EQ(mensaje, c.mensaje);
    }
    // A destination type under transshipment control skips rules 3 and 5.
    Ptr("CTRLTRBE", 1, "IC04");
    // These are new outputs for the extra call, which runs after the table because the CTRLTRBE
    // row would change the results expected there.
    std::string campo;
    int32_t mensaje = 0;
    // Code "01" with type "D" was refused with 5019 in the table. With the CTRLTRBE row for IC04
    // stored, the same pair passes, here even as an import.
    EXPECT_TRUE(BCompartido::ValidaEmbalaje("01", "D", "D", V(3), V(3), V(1), "4", true, "A", campo,
                                            mensaje));
}

// Adds the in-memory lines record set and two import destination types. IC04 has no STATD value,
// while TR01 carries "1", which the PTR row STATD 1 recognises.
class AfectacionBase : public ManifiestoBase {
  protected:
    using ManifiestoBase::ManifiestoBase;
    void SetUp() override {
        ManifiestoBase::SetUp();
        Tipo("IC04", "I");
        Ptr("STATD", 1, "1");
        Tipo("TR01", "I", "1");
        Neb("01", "T0", "Cajas");
        BCompartido::CreaRsLineas(rs);
    }
    // Appends one line with the given manifested weight, total quantity, total weight and surplus.
    // A negative sob is a shortage.
    void Linea(double manifPeso, double cant, double peso, double sob) {
        // The constants reappear in the box texts: "01" is described as "Cajas", 12 is the
        // manifested quantity and 7 the line number. Fields not named here get no value.
        rs->AddNew(
            {"cldsnatemb", "nldsnbrpar", "nldsmsrbrt", "nldsnumlin", "cant_total", "peso_total",
             "sob_total"},
            {rt::Variant("01"), rt::Variant(int64_t{12}), rt::Variant(manifPeso),
             rt::Variant(int64_t{7}), rt::Variant(cant), rt::Variant(peso), rt::Variant(sob)});
        // After Update the new row stays the current one, and that is the row CalculaAfectacion
        // reads. Rows from earlier cases remain in the record set without affecting the result.
        rs->Update();
    }
    ado::RecordsetPtr rs;
};

class Afectacion : public testsupport::OnEngine<AfectacionBase> {};

TEST_P(Afectacion, TheLinesRecordSetHasTheServicesFieldsInOrder) {
    const char* nombres[] = {"cldsnatemb", "nldsnbrpar", "nldsnbrcls", "nldsmsrbrt", "tldsuntmsr",
                             "lldsnumcls", "nldsdspded", "tldsext",    "nldsnumlin", "nldsfalsob",
                             "cant_total", "peso_total", "sob_total"};
    // Fatal on purpose: the loop below indexes thirteen fields, so it must not run when the count
    // is different.
    ASSERT_EQ(rs->Fields().Count(), 13);
    for (long i = 0; i < 13; ++i) EXPECT_EQ(rs->Fields()[i].Name(), nombres[i]);
    EXPECT_EQ(rs->Fields()["lldsnumcls"].DefinedSize(), 100);
    EXPECT_EQ(rs->Fields()["sob_total"].Type(), ado::adDouble);
    EXPECT_EQ(rs->RecordCount(), 0);
}

// Covers how the sign of the surplus, the procedure option, the free zone flag and the answer to
// the question together select the status, the quantity and the weight.
TEST_P(Afectacion, QuantityWeightAndStatusOfEachKindOfLine) {
    struct Caso {
        const char* nombre;
        const char* tipo;
        // Zero means neither surplus nor shortage, 2.5 a surplus and -2 a shortage.
        double sob;
        int16_t proc;
        bool zf;
        forms::Answer respuesta;  // OK: a box without a question
        bool caja;
        const char* estado;
        const char* cantidad;
        const char* peso;
    };
    using A = forms::Answer;
    // All cases use the same line: manifested weight 75, quantity 12.5 and total weight 80. With a
    // surplus of 2.5, Yes gives 12.5 - 2.5 = 10 and weight 75. No keeps 12.5 and 80, except under
    // option 2, where the weight is 75 again. A shortage is the one case with status "N".
    const Caso casos[] = {
        {"neither surplus nor shortage", "IC04", 0, 0, false, A::OK, false, "S", "12,5", "80"},
        {"manifested weight for option 2", "IC04", 0, 2, false, A::OK, false, "S", "12,5", "75"},
        {"manifested weight for option 1 free zone", "IC04", 0, 1, true, A::OK, false, "S", "12,5",
         "75"},
        {"shortage", "IC04", -2, 0, false, A::OK, true, "N", "12,5", "80"},
        {"surplus, yes", "IC04", 2.5, 0, false, A::Yes, true, "S", "10", "75"},
        {"surplus, no", "IC04", 2.5, 0, false, A::No, true, "S", "12,5", "80"},
        {"surplus, no, option 2", "IC04", 2.5, 2, false, A::No, true, "S", "12,5", "75"},
        {"surplus of a STATD kind 1 type", "TR01", 2.5, 0, false, A::OK, false, "S", "12,5", "80"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The destination type is not an argument of CalculaAfectacion but comes from this global,
        // so it has to be set before the call.
        Globales::gTipoDest = c.tipo;
        Linea(75, 12.5, 80, c.sob);
        // The host is not cleared between cases and its boxes accumulate, so the check at the end
        // compares against this earlier count.
        const size_t antes = host.Boxes().size();
        // An answer is queued only when a box is expected. Otherwise it would be left over and
        // could answer the box of a later case.
        if (c.caja) host.Answer(c.respuesta);
        std::string estado;
        rt::Decimal cantidad, peso;
        BCompartido::CalculaAfectacion(estado, *rs, cantidad, c.proc, c.zf, peso);
        EXPECT_EQ(estado, c.estado);
        // The decimals are compared as text, through Variant, which writes a decimal comma: 12.5
        // reads "12,5".
        EXPECT_EQ(rt::Variant(cantidad).ToString(), c.cantidad);
        EXPECT_EQ(rt::Variant(peso).ToString(), c.peso);
        EXPECT_EQ(host.Boxes().size(), antes + (c.caja ? 1 : 0));
    }
}

TEST_P(Afectacion, TheSurplusQuestionAndTheShortageBoxReadAsTheBrokerSeesThem) {
    Linea(75, 12.5, 80, 2.5);
    host.Answer(forms::Answer::Yes);
    std::string estado;
    rt::Decimal cantidad, peso;
    BCompartido::CalculaAfectacion(estado, *rs, cantidad, 0, false, peso);
    // Fatal, because LastBox() below needs a box to have been shown.
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt,
              "Hay sobrantes por 2,5 para la línea :\r\n\r\nEmbalaje: Cajas\r\nNúmero: 7\r\n\r\n"
              "Si desea afectar la cantidad total (10) dé 'SI'\r\n"
              "y si desea afectar la cantidad total más los sobrantes (12,5) dé 'NO'\r\n");
    EXPECT_EQ(host.LastBox().title, "Elección");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Question);
    EXPECT_EQ(host.LastBox().buttons, forms::mb::YesNo);

    // With -2 the box shows the shortage without its sign. The manifested figures are 12 and 75
    // from the line, and the deposit figures are the totals 12,5 and 80.
    Linea(75, 12.5, 80, -2);
    host.Answer(forms::Answer::OK);
    BCompartido::CalculaAfectacion(estado, *rs, cantidad, 0, false, peso);
    EXPECT_EQ(host.LastBox().prompt,
              "Faltantes: 2\r\nManifestado: \r\n\tCantidad: 12\r\n\tPeso: \t75\r\n"
              "Ing. a Depósito: \r\n\tCantidad: 12,5\r\n\tPeso: \t80\r\n");
    EXPECT_EQ(host.LastBox().title, "Mensaje");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
}

// Builds the titles as a record set in memory and stores the PTR codes that the title rules look
// up.
class TitulosBase : public ManifiestoBase {
  protected:
    using ManifiestoBase::ManifiestoBase;
    void SetUp() override {
        ManifiestoBase::SetUp();
        Ptr("IMPEXP", 0, "I");
        Ptr("IMPEXP", 1, "E");
        Ptr("PROCDDT", 1, "P1");
        Ptr("PROCDDT", 2, "P2");
        // Stores stages 1 to 10 as codes "E1" to "E10", so the last field of a title names its
        // stage number directly.
        for (int i = 1; i <= 10; ++i) Ptr("ETADSO", i, ("E" + std::to_string(i)).c_str());
        Tipo("IC04", "I");
        Tipo("EC01", "E");
        // "Z" matches neither of the IMPEXP codes "I" and "E", which gives the case refused with
        // 205.
        Tipo("XX01", "Z");
        rs = ado::Recordset::Create();
        for (const char* f : {"Ntitnumfra", "Ctitltcfra", "ITITDECPER", "ttitindcie", "ctiteta",
                              "ttitietgrp", "haytraslado", "etatraslado", "evsingreso", "cdsoeta"})
            rs->Fields().Append(f, ado::adVarChar, 20);
        rs->Open();
    }
    // One title: fraction, declaration, ttitindcie, ctiteta, ttitietgrp, haytraslado,
    // etatraslado, evsingreso, cdsoeta.
    void Titulo(std::vector<const char*> v) {
        // Names and values are paired by position, so a caller passes exactly ten values in this
        // order.
        std::vector<std::string> campos = {"Ntitnumfra", "Ctitltcfra", "ITITDECPER",  "ttitindcie",
                                           "ctiteta",    "ttitietgrp", "haytraslado", "etatraslado",
                                           "evsingreso", "cdsoeta"};
        std::vector<rt::Variant> valores;
        for (const char* x : v) valores.emplace_back(x);
        // The appended title becomes the current row, which is the one that TituloHabilitado
        // examines.
        rs->AddNew(campos, valores);
        rs->Update();
    }
    ado::RecordsetPtr rs;
};

class Titulos : public testsupport::OnEngine<TitulosBase> {};

TEST_P(Titulos, TituloHabilitadoRefusesWithTheMessageOfTheFirstRule) {
    struct Caso {
        const char* nombre;
        const char* tipo;
        const char* proc;
        std::vector<const char*> titulo;
        int32_t mensaje;  // 0: enabled
        // "?" is the value siNo starts with, so expecting "?" means that the call left it
        // untouched.
        const char* siNo;
    };
    // The "enabled" row is the base case, and most other rows change one value of it. Under option
    // "P2" an entered title gives 224 and a transferred one 225. Otherwise stages 2 and 3 are
    // enabled with siNo "S" and "N", even though the title is not closed.
    const Caso casos[] = {
        {"no STA row", "ZZ99", "P1", {"1", "A", "T", "S", "N", "N", "N", "N", "N", "E3"}, 200, "?"},
        {"no import/export option",
         "XX01",
         "P1",
         {"1", "A", "T", "S", "N", "N", "N", "N", "N", "E3"},
         205,
         "?"},
        {"stage 1", "IC04", "P1", {"1", "A", "T", "S", "N", "N", "N", "N", "N", "E1"}, 203, "?"},
        {"stage 5", "IC04", "P1", {"1", "A", "T", "S", "N", "N", "N", "N", "N", "E5"}, 202, "?"},
        {"stage 10", "IC04", "P1", {"1", "A", "T", "S", "N", "N", "N", "N", "N", "E10"}, 204, "?"},
        {"transfer not done",
         "IC04",
         "P1",
         {"1", "A", "T", "S", "N", "N", "S", "N", "N", "E3"},
         226,
         "?"},
        {"option 2, entered without",
         "IC04",
         "P2",
         {"1", "A", "T", "S", "N", "N", "N", "N", "S", "E3"},
         224,
         "?"},
        {"option 2, transfer",
         "IC04",
         "P2",
         {"1", "A", "T", "S", "N", "N", "S", "S", "N", "E3"},
         225,
         "?"},
        {"option 2, stage 2",
         "IC04",
         "P2",
         {"1", "A", "T", "N", "S", "S", "N", "N", "N", "E2"},
         0,
         "S"},
        {"option 2, stage 3",
         "IC04",
         "P2",
         {"1", "A", "T", "N", "S", "S", "N", "N", "N", "E3"},
         0,
         "N"},
        {"not closed", "IC04", "P1", {"1", "A", "T", "N", "N", "N", "N", "N", "N", "E3"}, 215, "?"},
        {"stage of a group",
         "IC04",
         "P1",
         {"1", "A", "T", "S", "S", "S", "N", "N", "N", "E3"},
         216,
         "?"},
        {"stage", "IC04", "P1", {"1", "A", "T", "S", "S", "N", "N", "N", "N", "E3"}, 212, "?"},
        {"enabled", "IC04", "P1", {"1", "A", "T", "S", "N", "N", "N", "N", "N", "E3"}, 0, "?"},
        {"export: stages not looked at",
         "EC01",
         "P1",
         {"1", "A", "T", "S", "N", "N", "N", "N", "N", "E1"},
         0,
         "?"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Globales::gTipoDest = c.tipo;
        Titulo(c.titulo);
        std::string candso, siNo = "?";
        int32_t mensaje = 0;
        EXPECT_EQ(BCompartido::TituloHabilitado(*rs, candso, c.proc, siNo, mensaje),
                  c.mensaje == 0);
        EXPECT_EQ(mensaje, c.mensaje);
        EXPECT_EQ(siNo, c.siNo);
        // Without an STA row there is no value to read, so candso is not checked for 200. In the
        // other cases it must be filled in, even when the title is refused.
        if (c.mensaje != 200) {
            EXPECT_EQ(candso, "C1");
        }
    }
}

TEST_P(Titulos, FractionChecksLookAtTheTitlesOfTheSameFraction) {
    Titulo({"1", "A", "T1", "S", "N", "N", "N", "N", "N", "E6"});  // does not decide
    Titulo({"2", "A", "T2", "N", "N", "N", "N", "N", "N", "E3"});  // another fraction
    Titulo({"1", "A", "T1", "N", "N", "N", "N", "N", "N", "E6"});  // no, stage 6: does not
    Titulo({"", "", "T4", "N", "N", "N", "N", "N", "N", "E6"});
    // Back to the first title, of fraction 1. Its companion is the third title, also at stage E6,
    // so nothing in the fraction decides and the result is false.
    rs->MoveFirst();
    EXPECT_FALSE(BCompartido::VerifFraccion(*rs));
    // The check must leave no filter behind: all four titles have to be visible again for the
    // caller.
    EXPECT_EQ(rs->Filter().ToLong(), ado::adFilterNone);
    EXPECT_EQ(rs->RecordCount(), 4);
    rs->MoveFirst();
    rs->MoveNext();  // alone in its fraction: decides on itself
    EXPECT_TRUE(BCompartido::VerifFraccion(*rs));

    rs->MoveFirst();
    // Both titles of fraction 1 belong to declaration T1, so no other declaration is found.
    // Changing the first one to T9 below turns the answer to true.
    EXPECT_FALSE(BCompartido::FraccionEnOtraDec("T1", *rs));
    rs->MoveFirst();
    rs->SetValue("ITITDECPER", rt::Variant("T9"));
    rs->Update();
    EXPECT_TRUE(BCompartido::FraccionEnOtraDec("T1", *rs));
    // The caller's own filter leaves only the T4 title, whose fraction is empty. The answer is
    // false and the filter must remain as it was set.
    rs->SetFilter(rt::Variant("ITITDECPER = 'T4'"));
    EXPECT_FALSE(BCompartido::FraccionEnOtraDec("T1", *rs));  // empty fraction
    EXPECT_EQ(rs->Filter().ToString(), "ITITDECPER = 'T4'");
    rs->SetFilter(rt::Variant("ITITDECPER = 'T9'"));
    EXPECT_TRUE(BCompartido::FraccionEnOtraDec("T1", *rs));
    EXPECT_EQ(rs->Filter().ToString(), "ITITDECPER = 'T9'");  // put back
}

// A TEST_P suite runs nothing until it is instantiated, so a new suite needs its own line here.
TEKAL_ON_BOTH_ENGINES(Manifiesto);
TEKAL_ON_BOTH_ENGINES(Afectacion);
TEKAL_ON_BOTH_ENGINES(Titulos);

}  // namespace
