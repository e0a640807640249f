// The main window's "Certificación Pac / Origen" in the scripted host: the rewrite of MMC
// from the item marks, the DCM and CCM rows no mark calls for, the access check's three
// outcomes (items not validated, nothing to certify, the form needed) with the flag the
// general budget waits for, and what a database failure leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "certification/Install.h"
#include "certification/PacOriAcceso.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/later/PacOrigen.h"
#include "core/testing/puesto.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/format.h"

namespace {

// The declaration the tests work on, set as gIddt. The second one has rows in the same tables to
// show that deletions and rewrites stay within the current declaration.
constexpr const char* kDecl = "24001IC04000123X";
constexpr const char* kOtra = "24001IC04000999Z";

constexpr const char* kSinValidar =
    "Debe validar todos los items antes de ingresar a Certificación Pac / Origen.";
constexpr const char* kNoEsNecesario =
    "No es necesario acceder a la opción Certificación PAC / ORIGEN";
constexpr const char* kNoCorresponde =
    "No corresponde acceder a la opción Certificación PAC / ORIGEN";

// Starts from a declaration with two valid items and leftovers of an earlier certification. Tests
// add marks with Mrk, run the command with Click, and read the outcome from the boxes, the three
// tables and gPacOri.
class AccesoBase : public iniciotest::Puesto {
  protected:
    using iniciotest::Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        AbreBase("15/03/2024");
        certification::Install();
        FMain::Principal().Show();
        Globales::gIddt = kDecl;
        // Mercosur origin marks: name, the certification it calls for, nature.
        Marca(1, "PA", "ORIPAC", "PAC");
        // MMC takes its mark from the last argument with "CC" before it, so ORIPAC and ORIPACEE
        // both give CCPAC. The nature decides separately whether the form is needed: "PA" and "RO"
        // call for it, "EE" and "RC" do not.
        Marca(2, "RO", "ORIROM", "ROM");
        Marca(3, "EE", "ORIPACEE", "PAC");
        Marca(4, "RC", "ORIROMRC", "ROM");
        // The certificate mark of an export document.
        tdb.Insert(
            "PTR",
            {{"ctpt", "MRCCCM"}, {"aptr", int16_t(1)}, {"cptrnat", "CERTDOC"}, {"cptrori", "1"}});
        for (const char* nart : {"0001", "0002"}) Item(nart, "V", "V");
        // Rows of an earlier certification, and another declaration's.
        for (const char* iddt : {kDecl, kOtra}) {
            // Item 0009 does not exist in ART, so this row can only be a leftover, and its
            // presence or absence tells whether the rewrite took effect.
            tdb.Insert("MMC", {{"IDDT", iddt},
                               {"NART", "0009"},
                               {"MARCA", "CCPAC"},
                               {"VALOR", 1},
                               {"DESARROLLO", int16_t(1)}});
            tdb.Insert("DCM", {{"IDDT", iddt}, {"NART", "0001"}, {"CIDCM", "24001EC01000001J"}});
            tdb.Insert("CCM", {{"IDDT", iddt}, {"NART", "0001"}, {"CCCM", "DOC1"}});
        }
        // Set to "S" so that a later "N" must have been written by the code under test.
        Globales::gPacOri = "S";
    }

    void Marca(int opcion, const char* naturaleza, const char* nombre, const char* objeto) {
        tdb.Insert("PTR", {{"ctpt", "MRCMER"},
                           {"aptr", int16_t(opcion)},
                           {"cptrnat", naturaleza},
                           {"lptrnat", nombre},
                           {"lptrnatobj", objeto}});
    }
    void Item(const char* nart, const char* estado, const char* estadoPresup) {
        // Deleting first lets a test call this again for an item that SetUp already created, and
        // so change its state.
        tdb.Exec("DELETE FROM ART WHERE IDDT = ? AND NART = ?", {kDecl, nart});
        tdb.Insert("ART", {{"IDDT", kDecl},
                           {"NART", nart},
                           {"NARTEXT", nart},
                           {"CARTETA", estado},
                           {"CARTSTUDEV", estadoPresup}});
    }
    void Mrk(const char* nart, const char* marca, const rt::Variant& valor,
             const char* iddt = kDecl) {
        tdb.Insert("MRK", {{"IDDT", iddt}, {"NART", nart}, {"MARCA", marca}, {"VALOR", valor}});
    }

    // The MMC rows of a declaration as "NART MARCA VALOR DESARROLLO", in stored order.
    std::vector<std::string> Mmc(const char* iddt = kDecl) {
        std::vector<std::string> r;
        auto rs = tdb.Query(
            "SELECT NART, MARCA, VALOR, DESARROLLO FROM MMC WHERE IDDT = ? ORDER BY rowid", {iddt});
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(rs->Value("NART").ToString() + " " + rs->Value("MARCA").ToString() + " " +
                        rt::FormatInvariant(rs->Value("VALOR").ToDecimal(), 0) + " " +
                        rs->Value("DESARROLLO").ToString());
        return r;
    }
    long Filas(const char* tabla, const char* iddt = kDecl) {
        return tdb.Count(tabla, "IDDT = ?", {iddt});
    }

    // Clicks the menu command as the user does, after making it available.
    void Click(const char* nombre) {
        // The loop starts at the command and climbs to the top menu, since a command under a
        // disabled parent is out of the user's reach.
        for (forms::Menu* m = FMain::Principal().FindMenu(nombre); m; m = m->Parent())
            m->SetEnabled(true);
        ASSERT_TRUE(FMain::Principal().FindMenu(nombre)->UserClick()) << nombre;
    }

    // A stand-in for the certification form: counts its openings and what it saw.
    void FormularioDePrueba() {
        // Replaces the entry that certification::Install filled. By the time the form opens the
        // flag must already be "N", so leaving the form without confirming keeps the budget
        // waiting.
        Instala(later::PacOrigen::FPacOri, [this](forms::Form& owner) {
            ++abierto;
            EXPECT_EQ(&owner, &FMain::Principal());
            EXPECT_EQ(Globales::gPacOri, "N");
        });
    }
    int abierto = 0;
};

class Acceso : public testsupport::OnEngine<AccesoBase> {};

TEST_P(Acceso, TheGroupInstallsTheCommandTheRulesAndTheForm) {
    EXPECT_TRUE(later::PacOrigen::MnuCerPACORI.Disponible());
    EXPECT_TRUE(later::BatchFnc::DescPaisMercosur.Disponible());
    EXPECT_TRUE(later::BatchFnc::ValidaFormatoPACMercosur.Disponible());
    EXPECT_TRUE(later::BatchFnc::ValidaFormatoDocMercosur.Disponible());
    EXPECT_TRUE(later::PacOrigen::FPacOri.Disponible());
}

TEST_P(Acceso, MmcHoldsEveryMercosurMarkOfEachItemInItemOrder) {
    Mrk("0002", "ORIROM", 1);
    Mrk("0001", "ORIPAC", 1);
    Mrk("0001", "ORIROM", 0);
    Mrk("0001", "CERTDOC", 1);  // no Mercosur mark
    Mrk("0002", "ORIPACEE", 1);
    Mrk("0002", "DOCEX", 1);
    Mrk("0001", "ORIPAC", 1, kOtra);
    MenuFnc::GrabaMarcasMMC();
    // A mark of value 0 still gets its row, with the 0 kept, while CERTDOC and DOCEX give none.
    // The last number goes with the kind, 1 for PAC and 2 for ROM. Item 0002 was stored first but
    // comes out second, and the old row of item 0009 is gone.
    EXPECT_EQ(Mmc(), (std::vector<std::string>{"0001 CCPAC 1 1", "0001 CCROM 0 2", "0002 CCROM 1 2",
                                               "0002 CCPAC 1 1"}));
    // Another declaration's rows stay as they were.
    EXPECT_EQ(Mmc(kOtra), (std::vector<std::string>{"0009 CCPAC 1 1"}));

    // Without marks the declaration is left without MMC rows.
    tdb.Exec("DELETE FROM MRK WHERE IDDT = ?", {kDecl});
    MenuFnc::GrabaMarcasMMC();
    EXPECT_TRUE(Mmc().empty());
}

TEST_P(Acceso, AFailingRewriteLeavesMmcAsItWas) {
    Mrk("0001", "ORIPAC", 1);
    // MMC.VALOR has room for fourteen whole digits: the second row cannot be written.
    Mrk("0002", "ORIROM", rt::Decimal::Parse("123456789012345"));
    try {
        MenuFnc::GrabaMarcasMMC();
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        // The error travels up to the caller with the routine's name at the end of its source;
        // showing it is left to the menu command.
        EXPECT_TRUE(e.Source().ends_with(" - MenuFnc.GrabaMarcasMMC")) << e.Source();
    }
    // The old row is back, so its deletion and whatever was inserted before the failure are undone
    // as one unit.
    EXPECT_EQ(Mmc(), (std::vector<std::string>{"0009 CCPAC 1 1"}));

    // Through the menu: the error box, and MMC, DCM and CCM untouched.
    FormularioDePrueba();
    host.ClearRecord();
    Click("MnuCerPACORI");
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt.rfind("Error: ", 0), 0u) << host.LastBox().prompt;
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
    EXPECT_EQ(Mmc(), (std::vector<std::string>{"0009 CCPAC 1 1"}));
    // MMC is rewritten before the DCM and CCM rows are cleaned up. A failure there stops the
    // command, so neither these rows nor the flag below change.
    EXPECT_EQ(Filas("DCM"), 1);
    EXPECT_EQ(Filas("CCM"), 1);
    EXPECT_EQ(abierto, 0);
    EXPECT_EQ(Globales::gPacOri, "S");
}

TEST_P(Acceso, TheMenuCommandByTheDeclarationsMarksAndItems) {
    FormularioDePrueba();
    struct Marcada {
        const char* nart;
        const char* marca;
        int valor;
    };
    struct Caso {
        const char* nombre;
        std::vector<Marcada> marcas;
        const char* estado;  // CARTETA and CARTSTUDEV of item 0002
        const char* estadoPresup;
        // The refusal for unvalidated items needs "I" in both state columns of an item; with "I"
        // in just one of them the form opens.
        const char* caja;  // nullptr: no box, the form opens
        int icono;
        // "S" means that nothing has to be certified and the budget may go on. It is "N" both when
        // the form opens and when the items still have to be validated.
        const char* bandera;  // gPacOri afterwards
        // DCM survives when a Mercosur mark has value 1, even of a nature that needs no form. CCM
        // survives when a CERTDOC mark exists, whatever its value: 0 is enough. mmc counts the
        // Mercosur marks, inactive ones included, so ORIPAC at 0 with DOCEX gives 1.
        long dcm, ccm, mmc;   // the declaration's rows afterwards
    } casos[] = {
        {"items not validated",
         {{"0001", "ORIPAC", 1}},
         "I",
         "I",
         kSinValidar,
         forms::mb::Critical | forms::mb::Information,
         "N",
         1,
         0,
         1},
        {"invalid in one column only", {{"0001", "ORIPAC", 1}}, "I", "V", nullptr, 0, "N", 1, 0, 1},
        {"invalid budget state only", {{"0001", "ORIPAC", 1}}, "V", "I", nullptr, 0, "N", 1, 0, 1},
        {"natures that need no certification",
         {{"0001", "ORIPACEE", 1}, {"0002", "ORIROMRC", 1}},
         "V",
         "V",
         kNoEsNecesario,
         forms::mb::Information,
         "S",
         1,
         0,
         2},
        {"no active PAC/ROM mark",
         {{"0001", "ORIPAC", 0}, {"0002", "DOCEX", 1}},
         "V",
         "V",
         kNoCorresponde,
         forms::mb::Information,
         "S",
         0,
         0,
         1},
        {"no marks at all", {}, "V", "V", kNoCorresponde, forms::mb::Information, "S", 0, 0, 0},
        {"only a certificate mark", {{"0002", "CERTDOC", 0}}, "V", "V", nullptr, 0, "N", 0, 1, 0},
        {"a ROM mark and a certificate mark",
         {{"0001", "ORIROM", 1}, {"0002", "CERTDOC", 1}},
         "V",
         "V",
         nullptr,
         0,
         "N",
         1,
         1,
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("DELETE FROM MRK");
        // Limited to the current declaration, because the other one's rows are inserted once in
        // SetUp and checked again at the end of each pass.
        tdb.Exec("DELETE FROM MMC WHERE IDDT = ?", {kDecl});
        tdb.Exec("DELETE FROM DCM WHERE IDDT = ?", {kDecl});
        tdb.Exec("DELETE FROM CCM WHERE IDDT = ?", {kDecl});
        tdb.Insert("DCM", {{"IDDT", kDecl}, {"NART", "0001"}, {"CIDCM", "X"}});
        tdb.Insert("CCM", {{"IDDT", kDecl}, {"NART", "0001"}, {"CCCM", "DOC1"}});
        for (const Marcada& m : c.marcas) Mrk(m.nart, m.marca, m.valor);
        // Written anew in each pass, so an "I" from the case before does not carry over. Item 0001
        // stays valid throughout.
        Item("0002", c.estado, c.estadoPresup);
        Globales::gPacOri = "S";
        abierto = 0;
        host.ClearRecord();

        Click("MnuCerPACORI");

        if (c.caja) {
            // Asserted, not just expected, since the lines after it read the last box.
            ASSERT_EQ(host.Boxes().size(), 1u);
            EXPECT_EQ(host.LastBox().prompt, c.caja);
            EXPECT_EQ(host.LastBox().title, "Tekal Novra");
            EXPECT_EQ(host.LastBox().icon, c.icono);
            EXPECT_EQ(abierto, 0);
        } else {
            EXPECT_TRUE(host.Boxes().empty());
            EXPECT_EQ(abierto, 1);
        }
        EXPECT_EQ(Globales::gPacOri, c.bandera);
        EXPECT_EQ(Filas("DCM"), c.dcm);
        EXPECT_EQ(Filas("CCM"), c.ccm);
        // MMC is rewritten whether the form opens or not; other declarations keep theirs.
        EXPECT_EQ(Filas("MMC"), c.mmc);
        EXPECT_EQ(Filas("DCM", kOtra), 1);
        EXPECT_EQ(Filas("CCM", kOtra), 1);
        EXPECT_EQ(Filas("MMC", kOtra), 1);
    }
}

TEST_P(Acceso, TheGeneralBudgetWaitsForTheCertification) {
    FormularioDePrueba();
    Mrk("0001", "ORIPAC", 1);
    Click("MnuCerPACORI");
    ASSERT_EQ(abierto, 1);
    // The stand-in form was left without OK: the flag stays "N" and Ctrl+G refuses.
    host.ClearRecord();
    // The budget command looks at the flag that the certification command left behind, so the
    // order of the two clicks matters.
    Click("MnuPresupGen");
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "Debe ingresar datos de Certificacion Pac / Origen ");
    EXPECT_EQ(host.LastBox().title, "Tekal Novra");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);

    // Nothing to certify: the flag is "S" and the budget goes past that check.
    tdb.Exec("DELETE FROM MRK");
    host.ClearRecord();
    Click("MnuCerPACORI");
    EXPECT_EQ(host.LastBox().prompt, kNoCorresponde);
    EXPECT_EQ(Globales::gPacOri, "S");
    host.ClearRecord();
    Click("MnuPresupGen");
    ASSERT_EQ(host.Boxes().size(), 1u);
    // A box still appears, from a later requirement of the budget. It is enough here that it is no
    // longer the one about the certification.
    EXPECT_NE(host.LastBox().prompt, "Debe ingresar datos de Certificacion Pac / Origen ");
}

TEST_P(Acceso, TheCommandOpensTheCertificationFormOverTheMainWindow) {
    Mrk("0001", "ORIPAC", 1);
    host.ClearRecord();
    forms::Form* dueno = nullptr;
    // This runs the form that certification::Install provides, not the test callback. A modal form
    // holds up the click until it closes, so the handler has to press its cancel button; the owner
    // is noted while the form is still open.
    host.OnModal("FPacOri", [&](forms::Form& f) {
        dueno = f.Owner();
        static_cast<forms::CommandButton*>(f.Find("CancelarForm"))->UserClick();
    });
    Click("MnuCerPACORI");
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(dueno, &FMain::Principal());
    // Cancelling leaves the flag as it was set before the form opened, so the budget remains
    // blocked.
    EXPECT_EQ(Globales::gPacOri, "N");
    EXPECT_EQ(Mmc(), (std::vector<std::string>{"0001 CCPAC 1 1"}));
}

TEST_P(Acceso, ADatabaseErrorInTheAccessCheckIsShownAndKeepsTheFormClosed) {
    tdb.Exec("DROP TABLE ART");
    host.ClearRecord();
    // Unlike the MMC rewrite, this check handles its own error: it shows the box and gives false,
    // so a caller sees no exception and must not open the form.
    EXPECT_FALSE(MenuFnc::ValidaAccesoPacOri());
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_NE(host.LastBox().prompt.find("ART"), std::string::npos) << host.LastBox().prompt;
    EXPECT_EQ(host.LastBox().title, "Item");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    // The item states are read before the flag is changed, so a failure there leaves the "S" in
    // place.
    EXPECT_EQ(Globales::gPacOri, "S");
}

TEKAL_ON_BOTH_ENGINES(Acceso);

}  // namespace
