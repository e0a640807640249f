// The continuation sheet's footer: the straight channel rule, the channel line of each
// kind of print and the label line (boxes 143 and 144).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixture_impresion.h"
#include "print/CImpCarItem.h"
#include "rt/error.h"

namespace {

using impresiontest::kIddt;

// Sets up a declaration whose channel is shown and reads back the two boxes the footer adds. One
// sheet object serves all calls of a test, so the Pie helper empties it each time.
class CaratulaPieTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        // The rule compares option numbers, not letters: "P2" matters as PROCDDT 2, "I" as IMPEXP
        // 1, "N" as ESN 2 and "A" as ETADDT 1.
        Ptr("PROCDDT", 1, "P1");
        Ptr("PROCDDT", 2, "P2");
        Ptr("IMPEXP", 1, "I");
        Ptr("IMPEXP", 2, "E");
        Ptr("ESN", 1, "S");
        Ptr("ESN", 2, "N");
        Ptr("ETADDT", 1, "A");
        Ptr("ETADDT", 2, "B");
        // Together with the defaults of PieDdt this meets every condition for showing the channel,
        // so a test can break one condition at a time.
        tdb.Exec("UPDATE STA SET CSTADEPALM = 'S', CSTALICAUT = 'N' WHERE ISTA = 'IC04'");
        item_.BaseDeDatos(*db);
    }
    // The declaration row; the channel rule holds unless a case changes it.
    void PieDdt(const char* impexp = "E", const char* prd = "P1", rt::Variant estado = rt::Null,
                const char* ista = "IC04") {
        // ROTDDT and CDDTRAMO have values of their own, "RT" and "R9", to tell them from the
        // arguments "ROT" and "B1" that Pie passes.
        tdb.Insert("DDT", {{"IDDT", kIddt},
                           {"ISTA", ista},
                           {"CDDTIMPEXP", impexp},
                           {"CDDTPRD", prd},
                           {"CDDTETA", estado},
                           {"CDDTCIRVIS", "N"},
                           {"ROTDDT", "RT"},
                           {"CDDTRAMO", "R9"}});
    }
    // Boxes 143 and 144 the footer adds: box → value ("-" for no box 143).
    std::map<std::string, std::string> Pie(int16_t tipo, const char* canal = "V",
                                           const char* morado = "") {
        auto ddt = tdb.Query("SELECT * FROM DDT WHERE IDDT = ?", {kIddt});
        // Without this the boxes of an earlier call would remain and the duplicate check below
        // would fail.
        item_.LimpiarColCampos();
        EXPECT_TRUE(item_.CargarPie(*ddt, tipo, canal, morado, "ROT", "B1", "15/03/2024"));
        std::map<std::string, std::string> r;
        for (const auto& imp : item_.ColCampos().ColItems()) {
            // Both boxes carry the same name, so the position is what tells them apart.
            EXPECT_EQ(imp->Nombre, "CanalAsignado");
            EXPECT_EQ(r.count(imp->Posicion), 0u) << imp->Posicion;
            r[imp->Posicion] = imp->Valor;
        }
        return r;
    }
    print::CImpCarItem item_;
};

class CaratulaPieTest : public testsupport::OnEngine<CaratulaPieTestBase> {};

// The straight rule: each case changes one source of the rule from a declaration that
// shows its channel.
TEST_P(CaratulaPieTest, ChannelShownByTheStraightRule) {
    struct Caso {
        const char* nombre;
        const char* impexp;
        const char* prd;
        rt::Variant estado;
        const char* depalm;
        const char* licaut;
        rt::Variant tpr;  // ctprdapreg; Empty for no TPR row
        const char* ista;
        bool muestra;
    };
    // A default Variant is Empty and means that no TPR row is inserted. rt::Null is a different
    // case: the row exists and its value is Null.
    const rt::Variant sinTpr;
    // The channel is hidden for an import, for a deposit value of ESN 2, for a licence "S" unless
    // the state is ETADDT 1, and for PROCDDT 2 with the regime applied. A Null, an unknown code or
    // a missing row does not hide it. "ZZ99" is shown in spite of its deposit value "N", because
    // that type is not found.
    const std::vector<Caso> casos = {
        {"base", "E", "P1", rt::Null, "S", "N", sinTpr, "IC04", true},
        {"import (IMPEXP 1)", "I", "P1", rt::Null, "S", "N", sinTpr, "IC04", false},
        {"code without option", "X", "P1", rt::Null, "S", "N", sinTpr, "IC04", true},
        {"deposit ESN 2", "E", "P1", rt::Null, "N", "N", sinTpr, "IC04", false},
        {"licence, no state", "E", "P1", rt::Null, "S", "S", sinTpr, "IC04", false},
        {"licence, state ETADDT 1", "E", "P1", "A", "S", "S", sinTpr, "IC04", true},
        {"licence, state ETADDT 2", "E", "P1", "B", "S", "S", sinTpr, "IC04", false},
        {"licence null", "E", "P1", rt::Null, "S", nullptr, sinTpr, "IC04", true},
        {"PROCDDT 2, regime applied", "E", "P2", rt::Null, "S", "N", "S", "IC04", false},
        {"PROCDDT 2, regime not applied", "E", "P2", rt::Null, "S", "N", "N", "IC04", true},
        {"PROCDDT 2, regime null", "E", "P2", rt::Null, "S", "N", rt::Null, "IC04", true},
        {"PROCDDT 2, no TPR row", "E", "P2", rt::Null, "S", "N", sinTpr, "IC04", true},
        {"other procedure, regime applied", "E", "P1", rt::Null, "S", "N", "S", "IC04", true},
        {"type not valid at the date", "E", "P1", rt::Null, "N", "N", sinTpr, "ZZ99", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("DELETE FROM DDT");
        tdb.Exec("DELETE FROM TPR");
        // No WHERE clause: every type gets the values, so the result depends on whether the
        // declaration's type is found, not on which row it is. A nullptr licence is bound as Null.
        tdb.Exec("UPDATE STA SET CSTADEPALM = ?, CSTALICAUT = ?",
                 {c.depalm, c.licaut ? rt::Variant(c.licaut) : rt::Null});
        if (!c.tpr.IsEmpty()) tdb.Insert("TPR", {{"IDDT", kIddt}, {"CTPRDAPREG", c.tpr}});
        PieDdt(c.impexp, c.prd, c.estado, c.ista);
        // A hidden channel still adds box 143, with an empty value.
        EXPECT_EQ(Pie(1)["143"], c.muestra ? "VERDE B1" : "");
    }
}

TEST_P(CaratulaPieTest, ChannelLineOfEachKind) {
    struct Caso {
        int16_t tipo;
        const char* canal;
        const char* morado;
        rt::Variant rotddt;
        rt::Variant ramo;
        const char* c143;  // nullptr: no box 143
        const char* c144;
    };
    // Kind 0 adds no channel box and leaves the date out of box 144. Kind 1 turns the letter into
    // a colour, puts the fifth argument of CargarPie in brackets and appends "B1"; a lower-case
    // "v" matches no colour. Kinds 4 and 5 print NARANJA whatever the letter, with ROTDDT in
    // brackets unless blank or Null, then CDDTRAMO.
    const std::vector<Caso> casos = {
        {0, "V", "", "RT", "R9", nullptr, "ROT"},
        {1, "V", "", "RT", "R9", "VERDE B1", "ROT    15/03/2024"},
        {1, "R", "M", "RT", "R9", "ROJO (M) B1", "ROT    15/03/2024"},
        {1, "N", "", "RT", "R9", "NARANJA B1", "ROT    15/03/2024"},
        {1, "v", "", "RT", "R9", " B1", "ROT    15/03/2024"},
        {4, "V", "M", "RT", "R9", "NARANJA (RT) R9", "ROT    15/03/2024"},
        {5, "V", "", "", "R9", "NARANJA R9", "ROT    15/03/2024"},
        {4, "V", "", rt::Null, rt::Null, "NARANJA ", "ROT    15/03/2024"},
    };
    // One declaration serves all cases; its defaults satisfy the channel rule, so the differences
    // come from the kind of print and the two updated columns.
    PieDdt();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + c.canal + c.morado);
        tdb.Exec("UPDATE DDT SET ROTDDT = ?, CDDTRAMO = ?", {c.rotddt, c.ramo});
        std::map<std::string, std::string> esperado{{"144", c.c144}};
        if (c.c143) esperado["143"] = c.c143;
        // The whole map is compared, so for kind 0 a box 143 with an empty value would fail too.
        EXPECT_EQ(Pie(c.tipo, c.canal, c.morado), esperado);
    }
}

TEST_P(CaratulaPieTest, HiddenChannelStoresNoBox143) {
    // An import hides the channel, which leaves box 143 blank in memory; the rest of the test
    // checks what reaches the table.
    PieDdt("I");
    EXPECT_EQ(Pie(1)["143"], "");
    EXPECT_TRUE(item_.GuardarDatos(2));
    auto rs = tdb.Query("SELECT nro_campo, valor FROM IMP WHERE nro_hoja = 2 AND tipo = 0");
    std::map<std::string, std::string> filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas[rs->Value("nro_campo").ToString()] = rs->Value("valor").ToString();
    // The blank box is not written as a row, and the stored field name is the box number with a
    // "c" before it.
    EXPECT_EQ(filas, (std::map<std::string, std::string>{{"c144", "ROT    15/03/2024"}}));
}

TEST_P(CaratulaPieTest, LookupFailureNamesThePie) {
    PieDdt();
    // The declaration uses P1, for which the regime does not matter, yet the load still fails: the
    // TPR row is read whatever the procedure.
    tdb.Exec("DROP TABLE TPR");
    auto ddt = tdb.Query("SELECT * FROM DDT WHERE IDDT = ?", {kIddt});
    const std::string fuente =
        coretest::SourceOf([&] { item_.CargarPie(*ddt, 1, "V", "", "ROT", "B1", "15/03/2024"); });
    EXPECT_TRUE(coretest::EndsWith(fuente, " - CImpCarItem.CargarPie")) << fuente;
}

TEKAL_ON_BOTH_ENGINES(CaratulaPieTest);

}  // namespace
