// Opening the packages form: the stored declaration in the fields, the package source by
// destination type, the default manifest to query, and the openings that cannot go on.
#include <gtest/gtest.h>

#include "core/later/Inicio.h"
#include "packages/FBultos.h"
#include "packages/tests/bultos_puesto.h"

namespace {

using bultostest::Bultos;
using packages::FBultos;

// The fixture's row is stored as I, so this is the opening where the title fields show their
// values without being accepted. The checks run inside the handler given to Abre, while the form
// is up.
TEST_P(Bultos, OpeningShowsTheStoredDeclaration) {
    Abre([](FBultos& f) {
        EXPECT_EQ(f.LaIddtextDesc.Caption(), bultostest::kIddt);
        EXPECT_EQ(f.AcCddtpfxtit.Text(), "BUE");
        EXPECT_EQ(f.AcCddtcrpzn1.Text(), "12345");
        EXPECT_EQ(f.LaIdsoDesc.Caption(), "24001MANI000002Y");
        // The identifier shown above is cut here: after the nine characters 24001MANI come the six
        // digits 000002 and the final letter Y.
        EXPECT_EQ(f.LaCddtcrpzn2Desc.Caption(), "000002");
        EXPECT_EQ(f.LaCddtcrpzn3Desc.Caption(), "Y");
        EXPECT_EQ(f.LaDepDesc.Caption(), "DEPOSITO UNO");
        EXPECT_EQ(f.LaLageDesc.Caption(), "TRANSPORTES DEL SUR");
        EXPECT_EQ(f.AcPresenciaDoc.Text(), "S");
        EXPECT_EQ(f.gIgco, "G1");
        EXPECT_EQ(f.gNldsmsrbrt, rt::Decimal(75));
        // Stored as not valid: the title fields are checked again when left.
        EXPECT_FALSE(f.gEstadoLdsBul);
        EXPECT_FALSE(f.AcCddtcrpzn1.IsTextOk());
        // Whatever the declaration holds, the form starts with no fraction affected.
        EXPECT_EQ(f.gFalSob, "N");
        EXPECT_EQ(f.gAfectaFraccion, "N");
        // On 15/03/2024 at office 001.
        EXPECT_EQ(f.AcSrvIdso.Text(), "24001MANI");
        EXPECT_TRUE(f.AcSrvIdso.IsTextOk());
        EXPECT_TRUE(f.BOk.Enabled());
    });
    // Opening must be silent; on failure the texts of the boxes are printed to show what was
    // raised.
    EXPECT_TRUE(host.Boxes().empty()) << ::testing::PrintToString(Textos());
}

TEST_P(Bultos, TheSourceTableDecidesButtonsAndUsages) {
    using dorquin::CK_TypeUse;
    // Two destination-type columns go in, and the source number with its effects comes out:
    // whether the loader runs, which buttons work, how two fields are used and how many lines are
    // listed.
    struct Caso {
        const char* candso;
        const char* depalm;
        int origen;
        bool cargaDeposito;
        bool insertar, baja;
        CK_TypeUse codigo, disponible;
        int lineas;
    };
    const Caso casos[] = {
        // The manifest title's lines: nothing while no title is given on the form.
        {"S", "N", 0, false, true, true, CK_TypeUse::TStriking, CK_TypeUse::TStriking, 0},
        // The deposit entry's packages, fetched by the loader.
        {"N", "D", 1, true, false, false, CK_TypeUse::TStriking, CK_TypeUse::TStriking, 1},
        // Lines entered by hand: the stored lines.
        {"N", "N", 2, false, true, true, CK_TypeUse::TOptional, CK_TypeUse::TStriking, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origen);
        // Written before Abre because the form settles the source while it opens.
        Sta({{"CSTACANDSO", c.candso}, {"CSTADEPALM", c.depalm}});
        // Takes away the stored title prefix, so the title source has nothing to look up and its
        // list stays at 0 lines.
        db->ExecuteSQL("UPDATE DDT SET CDDTPFXTIT = ''");
        bool cargo = false;
        // The loader is installed for all three cases, and cargo tells whether the form called it.
        // That must happen for source 1 alone.
        in.Instala(later::Inicio::RecargaBultos, [&](forms::Form& form) {
            auto& f = static_cast<FBultos&>(form);
            cargo = true;
            // Clearing first makes the count exactly 1 whatever the list held before.
            f.LVBul.Clear();
            const std::string celdas[9] = {"01", "B", "3", "10,000", "3", "1-3", "61", "3", "1"};
            f.AgregaLinea(celdas);
            // For source 1 these locks come from the loader itself. The checks below show that the
            // form does not undo them after the loader returns.
            f.BInsBul.SetEnabled(false);
            f.BBajaBul.SetEnabled(false);
            for (dorquin::Dorquin* d : {&f.AcLbulnumcls, &f.AcCbulnatemb, &f.AcCbulext,
                                        &f.AcQbuldso, &f.AcQbulummbrt, &f.AcQbuldeclar})
                d->SetTypeUse(dorquin::CK_TypeUse::TStriking);
            // True reports the list as loaded; a false result disables OK, as the next test shows.
            return true;
        });
        Abre([&](FBultos& f) {
            EXPECT_EQ(f.gOrigenBultos(), c.origen) << ::testing::PrintToString(Textos());
            EXPECT_EQ(f.BInsBul.Enabled(), c.insertar);
            EXPECT_EQ(f.BBajaBul.Enabled(), c.baja);
            EXPECT_EQ(f.AcCbulnatemb.TypeUse(), c.codigo);
            EXPECT_EQ(f.AcQbuldso.TypeUse(), c.disponible);
            EXPECT_EQ(f.LVBul.ItemCount(), c.lineas);
            // These two codes do not depend on the source, so they are not part of the table.
            EXPECT_EQ(f.gAgranel, "A");
            EXPECT_EQ(f.gContenedor, "C");
        });
        EXPECT_EQ(cargo, c.cargaDeposito);
    }
}

TEST_P(Bultos, AListThatCannotLoadLeavesTheFormModalWithOkDisabled) {
    // This pair selects the deposit source, the one that goes through the loader.
    Sta({{"CSTACANDSO", "N"}, {"CSTADEPALM", "D"}});
    in.Instala(later::Inicio::RecargaBultos, [](forms::Form&) { return false; });
    // Proves that the handler ran. Without it the test would pass even if the form were not shown,
    // since its other checks are inside the handler.
    bool abierta = false;
    Abre([&](FBultos& f) {
        abierta = true;
        EXPECT_TRUE(f.IsModal());
        EXPECT_FALSE(f.BOk.Enabled());
        EXPECT_EQ(f.gCddtstubul, "I");
    });
    EXPECT_TRUE(abierta);
}

TEST_P(Bultos, ALoaderNotYetBuiltFailsPlainlyAndTheFormOnlyCancels) {
    // No loader is installed here, so the call itself fails. The user gets one box with error 429,
    // and the form still opens with OK disabled.
    Sta({{"CSTACANDSO", "N"}, {"CSTADEPALM", "D"}});
    Abre([](FBultos& f) { EXPECT_FALSE(f.BOk.Enabled()); });
    ASSERT_EQ(host.Boxes().size(), 1u) << ::testing::PrintToString(Textos());
    // Looks for the number inside the prompt because other text may surround it.
    EXPECT_NE(host.LastBox().prompt.find("429"), std::string::npos);
}

TEST_P(Bultos, AFormThatCannotOpenShowsItsMessageAndIsNotShown) {
    struct Caso {
        const char* nombre;
        const char* sql;
        int mensaje;
    };
    const Caso casos[] = {
        // Each case keeps what the earlier ones removed.
        {"no rules for the destination type", "DELETE FROM GEN", 492},
        {"no transport row", "DELETE FROM TPR", 5011},
        {"no declaration row", "DELETE FROM DDT", 5011},
    };
    // The deletions add up, so the order matters. In the second case GEN is still empty, yet 5011
    // appears and not 492: the missing row is noticed before the missing rules.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db->ExecuteSQL(c.sql);
        host.ClearRecord();
        // Called directly and not through Abre, because no form is expected to reach the handler.
        packages::FBultos::InitForm();
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, M(c.mensaje));
        if (c.mensaje == 5011) {
            EXPECT_EQ(host.LastBox().title, M(5011));
        }
        // A failed opening must leave no current form behind.
        EXPECT_EQ(FBultos::Actual(), nullptr);
    }
}

TEST_P(Bultos, AStoredValidPartOpensWithItsTitleFieldsAccepted) {
    // V is the valid status. The NULL covers a number not stored, which the form shows as six
    // zeros.
    db->ExecuteSQL("UPDATE DDT SET CDDTSTUBUL = 'V', CDDTCRPZN2 = NULL");
    Abre([](FBultos& f) {
        EXPECT_TRUE(f.gEstadoLdsBul);
        // The same three fields that are checked again when the status is I; here they count as
        // accepted without being visited.
        for (dorquin::Dorquin* c : {&f.AcCddtpfxtit, &f.AcCddtcrpzn1, &f.AcNddtimmtrn})
            EXPECT_TRUE(c->IsTextOk()) << c->Name();
        EXPECT_EQ(f.LaCddtcrpzn2Desc.Caption(), "000000");
    });
}

TEST_P(Bultos, APresenceIsShownOnlyForADestinationTypeThatCitesATitle) {
    // The base declaration opens with S in this field, so the blank text is due to CSTATIT being N
    // and not to missing data.
    Sta({{"CSTATIT", "N"}});
    Abre([](FBultos& f) {
        EXPECT_EQ(f.AcPresenciaDoc.Text(), "");
        EXPECT_EQ(f.AcPresenciaDoc.TypeUse(), dorquin::CK_TypeUse::TForbidden);
    });
}

// Bultos' cases here and in campos_test.cpp.
TEKAL_ON_BOTH_ENGINES(Bultos);

}  // namespace
