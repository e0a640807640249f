// The identifier checks of the export cross-check: the layout check set beside the
// retrieval module's check over one set of identifiers, and the export destination-type
// check at the bounds of its STA rows.
#include <gtest/gtest.h>

#include <string>

#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "forms/controls.h"
#include "operations/CruceExpoIddt.h"
#include "retrieval/Reimpresion.h"
#include "rt/date.h"
#include "testsupport/scripted_host.h"

namespace {

std::string ConLetraCruce(const std::string& quince) {
    return quince + Catalogo::LetraControl(quince);
}

class IdentificadorCruce : public coretest::CoreDb {
  protected:
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/06/2026");
        Globales::gAduanaActual = "001";
        for (int n : {402, 7031, 9106})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Ptr("IMPEXP", 1, "E");
        Ptr("IMPEXP", 2, "I");
        Sta("EC01", "Exportación a consumo", "E", rt::Date(2000, 1, 1), rt::Date(3000, 1, 1));
        Sta("IC04", "Importación a consumo", "I", rt::Date(2000, 1, 1), rt::Date(3000, 1, 1));
        Sta("EFUT", "Exportación futura", "E", rt::Date(2026, 6, 16), rt::Date(3000, 1, 1));
        Sta("EHOY", "Exportación vencida", "E", rt::Date(2000, 1, 1), rt::Date(2026, 6, 15));
        Sta("EDIA", "Exportación del día", "E", rt::Date(2026, 6, 15), rt::Date(2026, 6, 16));
    }
    void TearDown() override {
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    void Sta(const char* tipo, const char* desc, const char* impExp, const rt::Date& desde,
             const rt::Date& hasta) {
        tdb.Insert("STA", {{"ISTA", tipo},
                           {"LSTA", desc},
                           {"DSTAEFF", desde},
                           {"DSTAFIN", hasta},
                           {"CSTAIMPEXP", impExp}});
    }

    testsupport::ScriptedHost host;
};

TEST_F(IdentificadorCruce, LayoutCheckBesideTheRetrievalCheck) {
    struct Caso {
        const char* nombre;
        std::string id;
        bool cruce;
        std::string reimpresion;  // "" passes, else the message shown
    };
    const Caso casos[] = {
        {"letters adding to 777 give S", "07001IC04000100S", true, ""},
        {"790 gives I, written X", "07001IC04000149X", true, ""},
        {"the I itself", "07001IC04000149I", false, "402 - Mensaje 402"},
        {"lower-case letter", "07001IC04000100s", false, "402 - Mensaje 402"},
        {"not officialised", "07001IC04000100@", false, "402 - Mensaje 402"},
        {"15 characters", "07001IC04000100", false, "7031 - Mensaje 7031"},
        {"17 characters", "07001IC04000100SS", false, "7031 - Mensaje 7031"},
        {"letter in the year", ConLetraCruce("0A001IC04000100"), false, ""},
        {"letter in the sequence", ConLetraCruce("07001IC040001A0"), false, ""},
        {"another office", ConLetraCruce("07002IC04000100"), false, "9106 - Mensaje 9106"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        EXPECT_EQ(CruceExpo::ValidaIddtExt(c.id), c.cruce);
        EXPECT_TRUE(host.Boxes().empty()) << "the layout check is silent";
        EXPECT_EQ(Reimpresion::ValidaIddtExt(c.id), c.reimpresion.empty());
        EXPECT_EQ(host.Boxes().empty() ? "" : host.Boxes().back().prompt, c.reimpresion);
    }
    // Before any connection no identifier passes.
    Globales::gAduanaActual.clear();
    EXPECT_FALSE(CruceExpo::ValidaIddtExt("07001IC04000100S"));
}

TEST_F(IdentificadorCruce, DestinationMustBeAnExportTypeValidToday) {
    struct Caso {
        const char* tipo;
        bool esperado;
    };
    const Caso casos[] = {{"EC01", true},  {"IC04", false}, {"EFUT", false},
                          {"EHOY", false}, {"EDIA", true},  {"NADA", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        forms::Label tipo("LAista"), desc("LADescDest");
        tipo.SetCaption("antes");
        desc.SetCaption("antes");
        const std::string id = ConLetraCruce(std::string("07001") + c.tipo + "000100");
        EXPECT_EQ(CruceExpo::ValidaDestinacion(id, tipo, desc), c.esperado);
        if (c.esperado) {
            EXPECT_EQ(tipo.Caption(), c.tipo);
            EXPECT_NE(desc.Caption(), "antes");
        } else {
            EXPECT_EQ(tipo.Caption() + desc.Caption(), "antesantes");
        }
    }
}

}  // namespace
