// The three checks of a typed declaration identifier side by side over one set of inputs,
// and the export destination check with its date bounds.
#include <gtest/gtest.h>

#include "core/Catalogo.h"
#include "operations/CruceExpoIddt.h"
#include "operations/ZonaFranca.h"
#include "operations/frmCruceExpo.h"
#include "operations/tests/cruce_puesto.h"
#include "retrieval/Reimpresion.h"

namespace {

// Appends the control letter computed for the first fifteen characters, so a case built this way
// is refused, if at all, for something other than its letter.
std::string IddtConLetra(const std::string& quince) {
    return quince + Catalogo::LetraControl(quince);
}

class IdentificadorBase : public crucetest::PuestoCruce {
  protected:
    using crucetest::PuestoCruce::PuestoCruce;
    // The base runs first because it prepares the database the inserts go to. It already adds 402,
    // 7031 and 9106, but not 610 and 9132.
    void SetUp() override {
        PuestoCruce::SetUp();
        for (int n : {610, 9132})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Ptr("TIPEMS", 2, "P", "PERMANENCIA");
        Globales::gCodNo = "N";
    }
    // The message number of the only box shown since the last call; "" for none.
    std::string Mensaje() {
        // Keeps the part of the prompt before " - ", so "402 - Mensaje 402" gives "402". Two or
        // more boxes give "varios", which matches no expected number. The record is cleared each
        // time, so the next reading starts from nothing.
        std::string r;
        if (host.Boxes().size() == 1)
            r = host.Boxes()[0].prompt.substr(0, host.Boxes()[0].prompt.find(" - "));
        if (host.Boxes().size() > 1) r = "varios";
        host.ClearRecord();
        return r;
    }
};
class Identificador : public testsupport::OnEngine<IdentificadorBase> {};

TEST_P(Identificador, TheThreeChecksOverOneSetOfInputs) {
    struct Caso {
        std::string id;
        bool cruce;
        std::string zonaFranca;  // "ok" or the message shown
        std::string reimpresion;
    };
    const std::string expo = crucetest::kExpo;
    // The checks differ on purpose in these rows. A lowercase control letter fails all three. A
    // wrong length is 402 for one and 7031 for the other. Office 002 instead of 001 is refused by
    // all, with 610 and 9106. The unknown type XX99 stops just the free zone check, with 401.
    const std::vector<Caso> casos = {
        {expo, true, "ok", "ok"},
        {"07001IC04000100S", true, "ok", "ok"},
        {"07001IC04000149X", true, "ok", "ok"},
        {"07001IC04000149I", false, "402", "402"},
        {expo.substr(0, 15) + "m", false, "402", "402"},
        {expo.substr(0, 15) + "@", false, "402", "402"},
        {expo.substr(0, 15), false, "402", "7031"},
        {expo + "A", false, "402", "7031"},
        {IddtConLetra("2A001EC01000001"), false, "ok", "ok"},
        {IddtConLetra("26001EC0100000A"), false, "ok", "ok"},
        {IddtConLetra("+1001EC01000001"), true, "ok", "ok"},  // the regional numeric test
        {IddtConLetra("26002EC01000001"), false, "610", "9106"},
        {IddtConLetra("26001XX99000001"), true, "401", "ok"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        host.ClearRecord();
        EXPECT_EQ(CruceExpo::ValidaIddtExt(c.id), c.cruce);
        EXPECT_EQ(Mensaje(), "");  // silent
        const bool zf = ZonaFranca::ValidaIddtExt(c.id, ZonaFranca::kModoActo);
        EXPECT_EQ(zf ? "ok" : Mensaje(), c.zonaFranca);
        // Mensaje is not called when the previous check passes, so a box it had shown anyway would
        // otherwise be read as the reprint check's.
        host.ClearRecord();
        const bool re = Reimpresion::ValidaIddtExt(c.id);
        EXPECT_EQ(re ? "ok" : Mensaje(), c.reimpresion);
    }
    // Before any connection the office is empty and nothing passes.
    Globales::gAduanaActual.clear();
    // Both identifiers passed in the table above, so the emptied office alone is what refuses them
    // here.
    EXPECT_FALSE(CruceExpo::ValidaIddtExt(expo));
    EXPECT_FALSE(CruceExpo::ValidaIddtExt("07001IC04000100S"));
}

TEST_P(Identificador, OnlyAnExportTypeValidAtTheOperationDatePassesAndFillsTheLabels) {
    // Must equal the operation date set by PuestoCruce, because the bounds below are built around
    // it. The start day counts and the end day does not: EC04 starts today and passes, EC03 ends
    // today and fails.
    const rt::Date hoy(2026, 12, 17);
    Sta("EC02", "E", "DESDE MAÑANA", hoy.AddDays(1));
    Sta("EC03", "E", "TERMINA HOY", rt::Date(2000, 1, 1), hoy);
    Sta("EC04", "E", "DESDE HOY", hoy, hoy.AddDays(1));
    Sta("EC05", nullptr, "SIN INDICADOR");
    Sta("EC06", "Z", "INDICADOR DESCONOCIDO");
    struct Caso {
        const char* tipo;
        bool valida;
        const char* descripcion;
    };
    // IC04 has a row in force but is marked as import, and XX99 has no row at all.
    for (const Caso& c :
         {Caso{"EC01", true, "EXPORTACION A CONSUMO"}, Caso{"IC04", false, ""},
          Caso{"EC02", false, ""}, Caso{"EC03", false, ""}, Caso{"EC04", true, "DESDE HOY"},
          Caso{"EC05", false, ""}, Caso{"EC06", false, ""}, Caso{"XX99", false, ""}}) {
        SCOPED_TRACE(c.tipo);
        frmCruceExpo f;
        // The marker text shows that a refusal leaves both labels as they were instead of blanking
        // them.
        f.LAista.SetCaption("antes");
        f.LADescDest.SetCaption("antes");
        const std::string id = IddtConLetra(std::string("26001") + c.tipo + "000001");
        EXPECT_EQ(CruceExpo::ValidaDestinacion(id, f.LAista, f.LADescDest), c.valida);
        EXPECT_EQ(f.LAista.Caption(), c.valida ? c.tipo : "antes");
        EXPECT_EQ(f.LADescDest.Caption(), c.valida ? c.descripcion : "antes");
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEKAL_ON_BOTH_ENGINES(Identificador);

}  // namespace
