// The free-zone module without a window: the tariff-position check, the identifier check
// by mode over destination types with missing indicators, the reference texts at their
// date bounds, the reply status rule and the small routines.
#include <gtest/gtest.h>

#include "core/testing/core_db.h"
#include "forms/listview.h"
#include "operations/ZonaFranca.h"
#include "operations/tests/zonafranca_puesto.h"
#include "rt/error.h"

namespace {

using zftest::ConLetra;

// The free-zone routines on the prepared workstation, with no screen open. The constructors are
// inherited so that the engine wrapper below can build it like the workstation itself.
class ZonaFrancaModuloBase : public zftest::Puesto {
  protected:
    using zftest::Puesto::Puesto;
};
class ZonaFrancaModulo : public testsupport::OnEngine<ZonaFrancaModuloBase> {};

// Needs no fixture: both routines are called with neither the workstation nor its tables set up.
// Shape and letter are judged apart, so "8471.30.12.000" passes the shape with its 14 characters
// and is still not valid.
TEST(ZonaFrancaPosicion, TheCheckLetterAndTheShapeDecide) {
    struct Caso {
        const char* posicion;
        bool forma, valida;
    };
    const Caso casos[] = {
        {"8471.30.12.000B", true, true},    // sum 576, r 1
        {"0101.21.00.000Q", true, true},    // sum 83, r 14
        {"8471.30.12.000C", true, false},   // wrong letter
        {"8471.30.12.000", true, false},    // 14 characters: shape passes, no letter
        {"8471.30.12.000B1", true, false},  // 16 characters
        {"01012100000Q", false, false},     // undotted
        {"8471.30.12.0001", false, false},  // a digit where the letter goes
        {"8471-30.12.000B", false, false}, {"", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.posicion);
        EXPECT_EQ(ZonaFranca::FormatoPosicion(c.posicion), c.forma);
        int32_t mensaje = 0;
        EXPECT_EQ(ZonaFranca::ValidaPosicion(c.posicion, mensaje), c.valida);
        // One number serves both kinds of refusal: "8471.30.12.000C" fails by its letter and
        // "01012100000Q" by its shape, and each gives 2041.
        EXPECT_EQ(mensaje, c.valida ? 0 : 2041);
    }
}

TEST(ZonaFrancaIdentificador, CheckLettersOfTheIdentifierTable) {
    EXPECT_EQ(Catalogo::LetraControl("07001IC04000100"), "S");
    EXPECT_EQ(Catalogo::LetraControl("07001IC04000149"), "X");  // "I" is written "X"
}

// The rows separate a missing indicator from a wrong one. A Null by itself refuses nothing, but a
// known indicator that fails refuses even beside a Null: ZFN1 has no regime indicator, yet its
// type "X" gets 9132 in mode 1 and 9120 in mode 2, while ZFN2, with "S" and no type, passes both.
TEST_P(ZonaFrancaModulo, IdentifierCheckByModeOverDestinationTypesWithNulls) {
    // Regime indicator Null with another type, type Null with either indicator.
    Sta("ZFN1", nullptr, "X", "REGIMEN NULO");
    Sta("ZFN2", "S", nullptr, "TIPO NULO");
    Sta("ZFN3", "N", nullptr, "TIPO NULO Y NO");
    Sta("ZFH1", "S", "P", "DESDE HOY", rt::Date(2026, 12, 17));
    struct Caso {
        std::string id;
        // Mode 1 passes ZFE1, of type "P", and refuses ZFS1, of type "E"; mode 2 passes both and
        // refuses IC04, whose regime indicator is "N"; mode 3 lets IC04 through.
        int16_t modo;
        std::string caja;  // "" accepted
    };
    const std::string e = "Sistema Informático Novra - Error|";
    // The order of the checks matters: "26002IC04000009@" has another office, a type that mode 1
    // refuses and a bad letter, and it shows only 402, so the letter is judged first. Since "I" is
    // written "X", 07001IC04000149 passes with "X" and gets 402 with "I".
    const std::vector<Caso> casos = {
        {ConLetra("26001ZFE1000009"), 1, ""},
        {ConLetra("26001ZFE1000009"), 2, ""},
        {ConLetra("26001ZFS1000009"), 1, e + "9132 - Mensaje 9132"},
        {ConLetra("26001ZFS1000009"), 2, ""},
        {ConLetra("26001IC04000009"), 1, e + "9132 - Mensaje 9132"},
        {ConLetra("26001IC04000009"), 2, e + "9120 - Mensaje 9120"},
        {ConLetra("26001ZFI1000009"), 1, ""},  // both Null: undecided, passes
        {ConLetra("26001ZFI1000009"), 2, ""},
        {ConLetra("26001ZFN1000009"), 1, e + "9132 - Mensaje 9132"},
        {ConLetra("26001ZFN1000009"), 2, e + "9120 - Mensaje 9120"},
        {ConLetra("26001ZFN2000009"), 1, ""},
        {ConLetra("26001ZFN2000009"), 2, ""},
        {ConLetra("26001ZFN3000009"), 1, e + "9132 - Mensaje 9132"},
        {ConLetra("26001ZFN3000009"), 2, e + "9120 - Mensaje 9120"},
        {ConLetra("26001ZFH1000009"), 1, ""},  // valid from today on
        {ConLetra("26001IC04000009"), 3, ""},  // another mode: no free-zone test
        {ConLetra("26001XXXX000009"), 1, e + "401 - Mensaje 401"},
        {ConLetra("26001XXXX000009"), 3, e + "401 - Mensaje 401"},
        {ConLetra("26002ZFE1000009"), 1, e + "610 - Mensaje 610"},
        {ConLetra("26002IC04000009"), 3, e + "610 - Mensaje 610"},
        {"26002IC04000009@", 1, e + "402 - Mensaje 402"},
        {"07001IC04000100S", 3, ""},
        {"07001IC04000149X", 3, ""},
        {"07001IC04000149I", 3, e + "402 - Mensaje 402"},
        {"", 1, e + "402 - Mensaje 402"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id + " mode " + std::to_string(c.modo));
        // Boxes pile up in the host's record, so without this a refused row would spoil the
        // comparison of the next one.
        host.ClearRecord();
        EXPECT_EQ(ZonaFranca::ValidaIddtExt(c.id, c.modo), c.caja.empty());
        EXPECT_EQ(Cajas(),
                  c.caja.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.caja});
    }
}

// The look-ups do not agree on the first day of validity, so they are tried with rows that start
// on the operation date. Sale conditions and units count that day; deposits and destination texts
// count only from the day after, as the calls with 18/12/2026 show.
TEST_P(ZonaFrancaModulo, LookUpsAtTheirDateBounds) {
    const rt::Date hoy(2026, 12, 17);
    Inc("HOY", "DESDE HOY", hoy);
    Umm("HO", "HOY", hoy);
    Umm("FI", "HASTA HOY", rt::Date(2000, 1, 1), hoy);
    Mag("DEPH", "001", "DEPOSITO DESDE HOY", hoy);
    Sta("ZFH1", "S", "P", "DESDE HOY", hoy);
    // From today on: found where the start is inclusive, not where it is strict.
    EXPECT_EQ(ZonaFranca::DescCondicionVenta("HOY"), "DESDE HOY");
    EXPECT_EQ(ZonaFranca::DescUnidadMedida("HO"), "HOY");
    EXPECT_EQ(ZonaFranca::DescDepositoAduana("DEPH", zftest::kHoy, "001"), "");
    EXPECT_EQ(ZonaFranca::DescDepositoAduana("DEPH", "18/12/2026", "001"), "DEPOSITO DESDE HOY");
    EXPECT_EQ(ZonaFranca::DescDestinacion("ZFH1", zftest::kHoy), "");
    EXPECT_EQ(ZonaFranca::DescDestinacion("ZFH1", ""), "");  // "" is the operation date
    EXPECT_EQ(ZonaFranca::DescDestinacion("ZFH1", "18/12/2026"), "DESDE HOY");
    // The identifier check accepts ZFH1 on the very day for which DescDestinacion gives no text,
    // so a valid identifier may come without a description.
    EXPECT_TRUE(ZonaFranca::ValidaIddtExt(ConLetra("26001ZFH1000001"), 1));
    // Until today: gone today.
    EXPECT_EQ(ZonaFranca::DescUnidadMedida("FI"), "");
    // Other office, unknown and empty codes.
    EXPECT_EQ(ZonaFranca::DescDepositoAduana("DEP02", zftest::kHoy, "001"), "");
    EXPECT_EQ(ZonaFranca::DescDepositoAduana("DEP02", zftest::kHoy, "002"),
              "DEPOSITO DE OTRA ADUANA");
    EXPECT_EQ(ZonaFranca::DescDepositoAduana("", zftest::kHoy, "001"), "");
    EXPECT_EQ(ZonaFranca::DescDestinacion("", zftest::kHoy), "");
    EXPECT_EQ(ZonaFranca::DescCondicionVenta(""), "");
    Inc("", "CODIGO VACIO", rt::Date(2000, 1, 1));
    EXPECT_EQ(ZonaFranca::DescCondicionVenta(""), "CODIGO VACIO");
    // A quote is a value, not SQL.
    EXPECT_EQ(ZonaFranca::DescCondicionVenta("X' OR '1'='1"), "");
}

TEST_P(ZonaFrancaModulo, ANullTextRaisesWithTheSourceExtended) {
    // Inserted directly because Inc takes its text as plain characters and, unlike Sta, does not
    // turn a null pointer into Null.
    tdb.Insert("INC", {{"CINC", "NUL"},
                       {"LINC", rt::Variant(rt::Null)},
                       {"DINCEFF", rt::Date(2000, 1, 1)},
                       {"DINCFIN", rt::Date(3001, 1, 1)}});
    const std::string fuente = coretest::SourceOf([] { ZonaFranca::DescCondicionVenta("NUL"); });
    EXPECT_TRUE(coretest::EndsWith(fuente, " - ZonaFranca.DescCondicionVenta")) << fuente;
}

TEST_P(ZonaFrancaModulo, RepliesRefusedByTheirStatusShowTheServersText) {
    struct Caso {
        std::vector<std::vector<std::string>> lineas;
        std::string caja;  // "" not refused
    };
    const std::string e = "Sistema Informático Novra - Error|";
    const Caso casos[] = {
        {{{"OK"}}, ""},
        {{{"OK", "texto"}, {"linea"}}, ""},
        {{{"ERR", "Declaracion inexistente"}}, e + "Declaracion inexistente"},
        {{{"!OK", "Sin datos"}}, e + "Sin datos"},
        {{{"", "Vacio"}}, e + "Vacio"},
        {{{"!OK"}}, e + "Mensaje 16 - sd_histo"},
    };
    for (const Caso& c : casos) {
        host.ClearRecord();
        auto buf = later::NewSrvBuf();
        for (size_t l = 0; l < c.lineas.size(); ++l)
            for (size_t f = 0; f < c.lineas[l].size(); ++f)
                buf->SetField(static_cast<int16_t>(l), static_cast<int16_t>(f), c.lineas[l][f]);
        SCOPED_TRACE(c.lineas[0][0]);
        EXPECT_EQ(ZonaFranca::Rechazada(*buf, "sd_histo"), !c.caja.empty());
        EXPECT_EQ(Cajas(),
                  c.caja.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.caja});
    }
}

TEST_P(ZonaFrancaModulo, CellsDatesAndCentring) {
    forms::ListView lista("LV");
    for (const char* c : {"0", "1", "2"}) lista.AddColumn(c);
    lista.AddItem("uno").SetSubItem(1, "a");
    lista.AddItem("dos").SetSubItem(2, "c");
    // Items count from 1 here: 1, 1 reads "a" from the first item and 2, 2 reads "c" from the
    // second, while 0, 0 also gives the text of the first. A cell that was not set reads as blank.
    EXPECT_EQ(ZonaFranca::TextoCelda(lista, 0, 0), "uno");
    EXPECT_EQ(ZonaFranca::TextoCelda(lista, 1, 1), "a");
    EXPECT_EQ(ZonaFranca::TextoCelda(lista, 2, 2), "c");
    EXPECT_EQ(ZonaFranca::TextoCelda(lista, 2, 1), "");
    EXPECT_EQ(ZonaFranca::FechaServidor(), "17122026");
    EXPECT_EQ(ZonaFranca::FechaServidor("05/01/2026"), "05012026");
    EXPECT_EQ(ZonaFranca::FechaServidor(""), "");

    forms::Form f("frmCentro");
    f.Move({0, 0, 3000, 2000});
    // Centring has to restore a maximized form, and the position is then worked out from the 3000
    // by 2000 size given above.
    f.SetWindowState(forms::WindowState::Maximized);
    ZonaFranca::CentrarForm(f);
    EXPECT_EQ(f.WindowState(), forms::WindowState::Normal);
    EXPECT_EQ(f.Left(), (forms::ScreenWidth() - 3000) / 2);
    EXPECT_EQ(f.Top(), (forms::ScreenHeight() - 2000) / 2);
}

TEKAL_ON_BOTH_ENGINES(ZonaFrancaModulo);

}  // namespace
