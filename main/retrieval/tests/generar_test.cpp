// The query form's "Generar archivos" with the real retrieval: the interchange documents
// of a declaration fetched for them, whose copy goes again, and a local declaration of
// that identifier, which the retrieval refuses to replace and which stays whoever holds it.
#include <gtest/gtest.h>

#include "core/TekalInfo.h"
#include "core/later/Reimpresion.h"
#include "core/later/frmDecOfic.h"
#include "core/testing/borrado_debido.h"
#include "retrieval/Reimpresion.h"
#include "retrieval/tests/retrieval_puesto.h"
#include "testsupport/customs_consddt.h"
#include "upload/Install.h"
#include "upload/frmDecOfic.h"
#include "upload/tests/declaracion_oficial.h"

namespace {

using retrievaltest::kOficial;

class GenerarBase : public retrievaltest::Puesto {
  protected:
    using retrievaltest::Puesto::Puesto;
    void SetUp() override {
        retrievaltest::Puesto::SetUp();
        if (HasFatalFailure()) return;
        upload::Install();
        uploadtest::Salida();
        Registry::RegSetString(Globales::gAppKey, "GenInter", "S");
        // The codes the interchange writer reads.
        Ptr("PROCDDT", 2, "PR2");
        Ptr("IMPEXP", 2, "I");
        consddt.Agrega({kOficial, "17/12/2026", "ACME SA", "OFIC", "R", "0", "0", "NO", "",
                        "30999999994", Globales::gCuit, "001"});
    }
    void TearDown() override {
        uploadtest::Quita();
        retrievaltest::Puesto::TearDown();
    }
    // The query of the day, its one row chosen, "Generar archivos".
    void Genera() {
        host.OnModal("frmDecOfic", [](forms::Form& f) {
            auto& d = static_cast<frmDecOfic&>(f);
            d.dqnDde.SetText("10/12/2026");
            d.dqnHta.SetText("17/12/2026");
            d.cmdCons.UserClick();
            ASSERT_EQ(d.lstDec.ItemCount(), 1);
            d.lstDec.UserClickItem(d.lstDec.Item(1));
            d.cmdGenerar.UserClick();
            d.cmdExit.UserClick();
        });
        later::frmDecOfic::InitForm(FMain::Principal());
    }

    testsupport::ConsDdt consddt{server};
};

class Generar : public testsupport::OnEngine<GenerarBase> {};
class GenerarEnElServidor : public testsupport::ServerOnly<GenerarBase> {};

TEST_P(Generar, TheFetchedCopyIsDeletedOnceTheDocumentsAreWritten) {
    Genera();
    EXPECT_EQ(SdNrec(), (std::vector<std::string>{"DDT", "ART", "SBT", "ART", "SBT"}));
    EXPECT_FALSE(uploadtest::Documento("C", kOficial).empty()) << testing::PrintToString(Cajas());
    EXPECT_EQ(ConFilas(), "");
}

// The delete of the copy fetched for the documents fails once they are written (refused
// while the database answered, or the database out of reach): one box in the program's words,
// the delete owed and done once the database lets it. Before, the old "n - ..." box titled
// "VOR", and the copy stayed under this workstation's mark until a restart.
TEST_P(Generar, AFailedDeleteOfTheFetchedCopyIsToldOnceAndDoneOnceTheDatabaseLetsIt) {
    coretest::BorradoDebido debido(tdb);
    bool caida = false;
    // Asked for between the documents and the delete.
    instalados.Instala(later::Reimpresion::UltimoIddt, [&] {
        debido.Falla(caida);
        return std::string(::Reimpresion::UltimoIddt());
    });
    for (const bool c : {false, true}) {
        if (c && !tdb.OnServer()) continue;
        SCOPED_TRACE(c ? "server stopped" : "refused");
        caida = c;
        host.ClearRecord();
        Genera();
        EXPECT_FALSE(uploadtest::Documento("C", kOficial).empty());
        EXPECT_TRUE(coretest::BorradoDebido::LaCaja(Cajas(), kOficial, c));
        debido.Vuelve();
        EXPECT_GT(FilasDeclaracion(), 0);
        debido.Usa();
        EXPECT_EQ(ConFilas(), "");
        EXPECT_EQ(Cajas().size(), 1u);
    }
}

// The documents' writer cannot reach the database server (its connection is its own, opened
// from the settings, here naming a server that is not there): the one box of the server out
// of reach, in the program's words with what to check, as every window shows it; no document,
// and the fetched copy goes all the same. Before, the writer's raw "[n] ..." box.
TEST_F(GenerarEnElServidor, TheWriterCutOffFromTheServerShowsTheProgramsBox) {
    const std::string srv = Registry::RegGetString(Globales::gAppKey, "SRV");
    Registry::RegSetString(Globales::gAppKey, "SRV", "127.0.0.1,1");
    Genera();
    Registry::RegSetString(Globales::gAppKey, "SRV", srv);
    ASSERT_EQ(host.Boxes().size(), 1u) << testing::PrintToString(Cajas());
    EXPECT_EQ(host.LastBox().title, "VOR - Error") << testing::PrintToString(Cajas());
    EXPECT_EQ(host.LastBox().prompt.rfind("Error: ", 0), 0u) << host.LastBox().prompt;
    EXPECT_NE(host.LastBox().prompt.find("SRV de la configuración"), std::string::npos)
        << host.LastBox().prompt;
    EXPECT_EQ(host.LastBox().prompt.find("Source: "), std::string::npos) << host.LastBox().prompt;
    EXPECT_TRUE(uploadtest::Documento("C", kOficial).empty());
    EXPECT_EQ(ConFilas(), "");
}

TEST_P(Generar, ALocalDeclarationOfTheIdentifierStaysWhoeverHoldsIt) {
    for (const std::string& titular :
         {std::string(), TekalInfo::GetTekalId(), std::string("TK-B")}) {
        SCOPED_TRACE("held by '" + titular + "'");
        tdb.Insert("DDT", {{"IDDT", "LOCAL1"},
                           {"IDDTEXT", kOficial},
                           {"CDDTETA", "OFI"},
                           {"CDDTTEKALID",
                            titular.empty() ? rt::Variant(rt::Null) : rt::Variant(titular)}});
        tdb.Insert("ART", {{"IDDT", "LOCAL1"}, {"NART", "0001"}, {"MARTFLE", 12.5}});
        host.ClearRecord();
        Genera();
        EXPECT_EQ(Cajas(),
                  std::vector<std::string>{"Servicio de Reimpresión de Declaraciones|La "
                                           "declaración " +
                                           std::string(retrievaltest::kServidor) +
                                           " ya existe en la base local: no se recupera."});
        EXPECT_EQ(tdb.Count("DDT", "IDDT = 'LOCAL1'"), 1);
        EXPECT_EQ(tdb.Count("ART", "IDDT = 'LOCAL1' AND MARTFLE = 12.5"), 1);
        EXPECT_EQ(FilasDeclaracion(), 2);
        tdb.Exec("DELETE FROM ART");
        tdb.Exec("DELETE FROM DDT");
    }
}

TEKAL_ON_BOTH_ENGINES(Generar);

}  // namespace
