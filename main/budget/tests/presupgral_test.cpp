// The general budget form in the scripted host over the test customs server: mode 0 built,
// allocated on the sub-account and guarantee tabs and accepted (stored, uploaded, valid);
// mode 1 paid or refused; the enabling after the budget; OK's two checks; OK's writers all
// or nothing; a budget that cannot be built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "budget/BPrgn.h"
#include "budget/tests/presupgral_fixture.h"
#include "core/later/frmPresupGral.h"
#include "core/testing/base_caida.h"

namespace {

using namespace presupgraltest;
using budget::frmPresupGral;

// Drives the general budget form through its controls and compares what it shows, what it writes
// to the tables and what the test services and uploads received. A test prepares tables and
// answers first, then calls Abre, whose callback works on the open form and closes it with OK,
// Store or Cancel; the checks after Abre read what is left behind. The tests largely share one
// budget, 100 to pay and 50 to guarantee, which Asigna covers in full, and PagoBase stores a
// liquidation of the same amounts for mode 1. Some results travel through shared state:
// Globales::gIddt, gCertif and the static gOkLQA.
class PresupGralBase : public Puesto {
  protected:
    using Puesto::Puesto;
    // A local-currency line of the test's deposit, entered on tab 2 and inserted.
    static void Subcuenta(frmPresupGral& f, const char* monto, const char* cuenta = "PES") {
        f.TPGral.SetTab(2);
        // Year, account, means and number together name the deposit, so a line of 100 is later
        // read back from LPP as "26|PES|EF|123|100". EF is the one means of payment that
        // TablasSolapas puts in MPA.
        f.dqnYear.SetText("26");
        f.AcSubCta.SetText(cuenta);
        f.dqnMedio.SetText("EF");
        f.dqnNro.SetText("123");
        f.dqnImporte.SetText(monto);
        f.BInsSubCta.UserClick();
    }
    // A sub-account line and a guarantee line that cover the whole budget.
    void Asigna(frmPresupGral& f) {
        // 100 against the 100 to pay and 50 against the 50 to guarantee: both balances reach 0,
        // the condition for OK to open. M1 is the motive the guaranteed tax line carries, shown in
        // the list as VALOR EN DUDA.
        Subcuenta(f, "100");
        f.TPGral.SetTab(3);
        f.AcCLGPGAR.SetText(kGarantia);
        f.AcCLGPMGA.SetText("M1");
        f.AcMLGPIMPGAR.SetText("50");
        f.BInsGar.UserClick();
    }
};

class PresupGral : public testsupport::OnEngine<PresupGralBase> {};

TEST_P(PresupGral, Mode0BuildsAllocatesStoresAndUploads) {
    Tarifa();
    const bool ok = Abre(0, true, [&](frmPresupGral& f) {
        EXPECT_EQ(Lineas(f.LvLiqGen, 4),
                  (std::vector<std::string>{
                      "DERECHOS|100,00|P|", "IVA ADICIONAL|50,00|G|VALOR EN DUDA", ".|||",
                      "TOTAL a Pagar|100,00||", "TOTAL a Garantizar|50,00||"}));
        // Items count from 1. The two tax lines and the "." separator take 1 to 3, so item 4 is
        // the total to pay and item 5 the total to guarantee.
        const forms::ListItem& pagar = f.LvLiqGen.Item(4);
        EXPECT_EQ(pagar.ForeColor(), 192u);
        EXPECT_TRUE(pagar.Bold());
        EXPECT_EQ(pagar.SubItemData(1).foreColor, 192u);
        EXPECT_EQ(f.LvLiqGen.Item(5).ForeColor(), 32768u);
        EXPECT_EQ(Lineas(f.LvBen, 3), (std::vector<std::string>{".||", "TOTAL|0,00|"}));
        // With nothing allocated yet, the two balances equal the totals, and OK stays closed until
        // both come down to 0.
        EXPECT_EQ(f.LaSaldoPes.Caption(), "100,00");
        EXPECT_EQ(f.LaTotGar.Caption(), "50,00");
        // Tab 1 takes certificates and stays shut because none is required here; tabs 2 and 3 open
        // because there is an amount to pay and one to guarantee.
        EXPECT_FALSE(f.TPGral.TabEnabled(1));
        EXPECT_TRUE(f.TPGral.TabEnabled(2));
        EXPECT_TRUE(f.TPGral.TabEnabled(3));
        EXPECT_FALSE(f.BOk.Enabled());
        EXPECT_TRUE(f.BAlacenar.Enabled());
        EXPECT_FALSE(f.BPresCar.Enabled());
        // The lines are stored and the declaration counts as not budgeted while it is open.
        EXPECT_EQ(Filas("SELECT CLITTAX, CLITTYP, MLIT FROM LIT ORDER BY CLITTAX"),
                  (std::vector<std::string>{"010|P|100", "020|G|50"}));
        EXPECT_EQ(Filas("SELECT CDDTSTUDEV FROM DDT"), (std::vector<std::string>{"I"}));

        Asigna(f);
        EXPECT_EQ(Lineas(f.LvSubCta, 6), (std::vector<std::string>{"26|PES|EF|123|100,00|0,00"}));
        EXPECT_EQ(Lineas(f.LVGar, 3), (std::vector<std::string>{"26001GA00001|M1|50,00"}));
        EXPECT_EQ(f.LaSaldoPes.Caption(), "0,00");
        EXPECT_EQ(f.LaTotGar.Caption(), "0,00");
        EXPECT_TRUE(f.BOk.Enabled());
        f.BOk.UserClick();
        // OK closes the form from within its own click, so the callback has no Cancel to press and
        // Abre returns true.
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Cajas(), std::vector<std::string>{});
    EXPECT_EQ(servicios.Pedidos("sd_cma").size(), 1u);
    EXPECT_EQ(servicios.Pedidos("sd_gar").back(), (testsupport::Pedido{{kGarantia}}));
    EXPECT_EQ(Filas("SELECT CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, MLPPIMPPAG FROM LPP"),
              (std::vector<std::string>{"26|PES|EF|123|100"}));
    EXPECT_EQ(Filas("SELECT CLGPGAR, CLGPMOT, MLGPIMPGAR FROM LGP"),
              (std::vector<std::string>{"26001GA00001|M1|50"}));
    // LIQ holds the two totals apart: MLIQ is the sum to pay, MLIQGAR the sum to guarantee.
    EXPECT_EQ(Filas("SELECT MLIQ, MLIQGAR FROM LIQ"), (std::vector<std::string>{"100|50"}));
    ASSERT_EQ(subidas.Recibidas("so_prg_c").size(), 1u);
    // The status read as "I" while the form was open; it turns to "V" once the upload has been
    // accepted. The test of a refused upload shows it staying at "I".
    EXPECT_EQ(Filas("SELECT CDDTSTUDEV, CDDTCIRCAR FROM DDT"), (std::vector<std::string>{"V|H"}));
    EXPECT_FALSE(std::filesystem::exists(budget::BPrgn::RutaMotMem()));
}

TEST_P(PresupGral, Mode0RefusedUploadKeepsTheStoredBudgetInvalidAndTheFormOpen) {
    Tarifa();
    // The refusal comes after the tables have been written. The allocations therefore stay stored,
    // and the status "I" is what marks the budget as not yet good.
    subidas.Responde("so_prg_c", testsupport::Err("SEGMENTO RECHAZADO"));
    const bool ok = Abre(0, true, [&](frmPresupGral& f) {
        Asigna(f);
        f.BOk.UserClick();
        EXPECT_TRUE(f.Visible());
        EXPECT_TRUE(f.BOk.Enabled());
        EXPECT_TRUE(f.BCancel.Enabled());
        EXPECT_EQ(Filas("SELECT CDDTSTUDEV FROM DDT"), (std::vector<std::string>{"I"}));
        EXPECT_EQ(Filas("SELECT MLIQ FROM LIQ"), (std::vector<std::string>{"100"}));
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM LPP"), (std::vector<std::string>{"1"}));
        // The refused OK left the form open, so it has to be closed here; leaving by Cancel makes
        // Abre return false. The count of one upload below shows that Cancel sends nothing more.
        f.BCancel.UserClick();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(subidas.Recibidas("so_prg_c").size(), 1u);
    EXPECT_EQ(Filas("SELECT CDDTSTUDEV FROM DDT"), (std::vector<std::string>{"I"}));
}

TEST_P(PresupGral, AFailingLastWriterLeavesEveryTableAsBefore) {
    Tarifa();
    const char* const kTablas[] = {"LPP", "LGP", "LIQ", "TPR", "CPL", "DVD", "DDT", "MRK", "RGD"};
    std::vector<std::vector<std::string>> antes;
    Abre(0, true, [&](frmPresupGral& f) {
        Asigna(f);
        // A certificate line whose value is no number fails the certificate writer, the last.
        f.LstCertInspLista.AddItem("1-97-000001-8").SetSubItem(1, "x");
        // Taken with the form open and the tabs filled, since building the budget already writes
        // lines and sets the status. A difference found later can then come only from OK or from
        // closing the form.
        for (const char* t : kTablas) antes.push_back(Filas(std::string("SELECT * FROM ") + t));
        host.ClearRecord();
        f.BOk.UserClick();
        // A failing ASSERT returns from the callback alone, not from the test, so the comparison
        // of the tables below still runs.
        ASSERT_EQ(host.Boxes().size(), 1u);
        // rfind with position 0 tests for a prefix: the number must match, while the text that
        // follows is left free and printed if the check fails.
        EXPECT_EQ(host.LastBox().prompt.rfind("Error: 13 (", 0), 0u) << host.LastBox().prompt;
        EXPECT_EQ(host.LastBox().title, "VOR - Error");
        EXPECT_TRUE(f.Visible());
        EXPECT_TRUE(f.BOk.Enabled());
        f.BCancel.UserClick();
    });
    // Read again after the form has closed, in the same order as antes was filled, since the two
    // lists are paired by index. Contents and row order must both agree.
    for (size_t i = 0; i < std::size(kTablas); ++i) {
        SCOPED_TRACE(kTablas[i]);
        EXPECT_EQ(Filas(std::string("SELECT * FROM ") + kTablas[i]), antes[i]);
    }
    // The upload comes after the writers, so a failure among them means that nothing was sent.
    EXPECT_TRUE(subidas.Recibidas("so_prg_c").empty());
}

TEST_P(PresupGral, OkChecksTheCoverDocumentsAndTheCertificatesFirst) {
    struct Caso {
        const char* nombre;
        bool documentos, certificado;
        const char* caja;
    };
    // Each case leaves one condition unmet: a document of the tariff result still to be confirmed
    // in the cover view, or a required certificate with an empty list.
    const Caso casos[] = {
        {"documents not confirmed", true, false, "2200 - Mensaje 2200"},
        {"certificate required, none listed", false, true, "232 - Mensaje 232"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gCertif = c.certificado;
        Tarifa(c.documentos ? std::vector<tarifftest::Var>{{"CERT", "", ""}}
                            : std::vector<tarifftest::Var>{});
        host.ClearRecord();
        Abre(0, true, [&](frmPresupGral& f) {
            // The handler is called directly: nothing has been allocated, so the button itself is
            // still disabled. The box that appears shows these two checks come before anything is
            // written.
            f.BOk_Click();
            ASSERT_EQ(host.Boxes().size(), 1u);
            EXPECT_EQ(host.LastBox().prompt, c.caja);
            f.BCancel.UserClick();
        });
        EXPECT_TRUE(Filas("SELECT * FROM LPP").empty());
        EXPECT_TRUE(Filas("SELECT * FROM LIQ").empty());
    }
}

TEST_P(PresupGral, EvtSetBotonW512EnablesByTheTariffResultAndTheTotals) {
    struct Caso {
        const char* nombre;
        int16_t modo;
        bool vedidoz, documentos, conceptos, certificado, sinTotales;
        // gOkLQA, gOkCI, "&Presup. Caratula", its view's Cancel, tabs 1 2 3, "&Ok", "&Almacenar"
        const char* esperado;
    };
    // Read "10 10 111 01" as: cover results accepted, certificates still missing; the cover button
    // open but its view's Cancel shut; tabs 1, 2 and 3 open; OK shut and Store open. When the
    // cover button is shut, its group has a single digit, because the view's Cancel is then left
    // out.
    const Caso casos[] = {
        {"no documents, no cover concepts", 0, true, false, false, false, false, "11 0 011 01"},
        {"no documents, cover concepts, certificate", 0, true, false, true, true, false,
         "10 10 111 01"},
        {"nothing to pay or guarantee", 0, true, false, false, false, true, "11 0 000 11"},
        {"documents to present", 0, true, true, false, false, false, "00 11 000 01"},
        {"no tariff call", 0, false, false, false, false, false, "00 0 000 01"},
        {"pending liquidation", 1, true, false, false, false, false, "11 0 011 00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gCertif = c.certificado;
        if (c.vedidoz && c.modo == 0)
            Tarifa(c.documentos ? std::vector<tarifftest::Var>{{"CERT", "", ""}}
                                : std::vector<tarifftest::Var>{},
                   c.conceptos ? std::vector<tarifftest::Con>{{"030", 0, 0, "", 0, "", 0}}
                               : std::vector<tarifftest::Con>{});
        // The cases share one database, so the lines of the previous round must go first or they
        // would add to this round's totals.
        tdb.Exec("DELETE FROM LQA");
        tdb.Exec("DELETE FROM LIT");
        tdb.Exec("DELETE FROM LIQ");
        // These item lines are what mode 0 totals: 100 to pay and 50 to guarantee. Without them
        // both totals are 0, no allocation is needed and OK is open from the start ("11 0 000
        // 11").
        if (!c.sinTotales) {
            Lqa("0001", "010", "P", "100");
            Lqa("0001", "020", "G", "50", "M1");
        }
        // Mode 1 shows lines already stored in LIT, whereas mode 0 builds and stores them itself,
        // so only this mode needs them inserted beforehand.
        if (c.modo == 1) {
            tdb.Insert("LIT", {{"ILIQ", kIddt},
                               {"CLITTAX", "010"},
                               {"CLITTYP", "P"},
                               {"MLIT", rt::Decimal(100)}});
            tdb.Insert("LIT", {{"ILIQ", kIddt},
                               {"CLITTAX", "020"},
                               {"CLITTYP", "G"},
                               {"MLIT", rt::Decimal(50)},
                               {"CLITMOT", "M1"}});
        }
        // Declared outside the callback and compared after it: if the form never opens, the string
        // stays empty and the case fails instead of passing unnoticed.
        std::string estado;
        Abre(
            c.modo, c.vedidoz,
            [&](frmPresupGral& f) {
                const auto b = [](bool v) { return v ? "1" : "0"; };
                // The first piece is made a std::string because b returns a const char*, and two
                // plain pointers cannot be joined with +.
                estado = std::string(b(frmPresupGral::gOkLQA)) + b(f.gOkCI) + " " +
                         b(f.BPresCar.Enabled()) +
                         (f.BPresCar.Enabled() ? b(f.vistaLQA.cmdCancel.Enabled()) : "") + " " +
                         b(f.TPGral.TabEnabled(1)) + b(f.TPGral.TabEnabled(2)) +
                         b(f.TPGral.TabEnabled(3)) + " " + b(f.BOk.Enabled()) +
                         b(f.BAlacenar.Enabled());
                EXPECT_TRUE(f.TPGral.TabEnabled(0));
                EXPECT_EQ(f.TPGral.Tab(), 0);
                f.BCancel.UserClick();
            },
            kImportador);
        EXPECT_EQ(estado, c.esperado);
        // Closing a form in mode 1 empties gIddt, as the Pago tests check, so the declaration's id
        // is put back for whatever runs next.
        Globales::gIddt = kIddt;
    }
}

TEST_P(PresupGral, PaymentInDollarsConvertsTheTotalAndEachLine) {
    tdb.Exec("UPDATE PTR SET cptrnat = 'S' WHERE ctpt = 'POSDOL'");
    // The reply carries the converted total and the factor for single lines. 100 pesos give 10,00
    // dollars; a line of 40 gives 40 x 0.1 = 4,00, which leaves 60,00 pesos and 6,00 dollars.
    servicios.Responde("sd_impco", {"PES", "DOL"}, testsupport::Ok({{"10.00", "0.1"}}));
    Tarifa();
    Abre(0, true, [&](frmPresupGral& f) {
        EXPECT_EQ(f.LaTotSubCta.Caption(), "10,00");
        EXPECT_TRUE(f.LaTotSubCta.Enabled());
        Subcuenta(f, "40");
        EXPECT_EQ(Lineas(f.LvSubCta, 6), (std::vector<std::string>{"26|PES|EF|123|40,00|4,00"}));
        EXPECT_EQ(f.LaSaldoPes.Caption(), "60,00");
        EXPECT_EQ(f.LaTotSubCta.Caption(), "6,00");
        f.BCancel.UserClick();
    });
    // One request serves the whole form: lines entered later are converted with the factor already
    // received.
    EXPECT_EQ(servicios.Pedidos("sd_impco").size(), 1u);
}

// Paying in dollars, a dollar line leaves a local rest of 0 once converted back: both
// balances read 0 and OK opens, as when the dollar rest itself is 0.
TEST_P(PresupGral, PaymentInDollarsZeroRestOfEitherBalanceClearsBoth) {
    tdb.Exec("UPDATE PTR SET cptrnat = 'S' WHERE ctpt = 'POSDOL'");
    servicios.Responde("sd_impco", {"PES", "DOL"}, testsupport::Ok({{"250.00", "2.5"}}));
    // The lines below are entered on the DOL account, so they need a dollar deposit with the same
    // year, means and number as the peso one.
    Deposito({kImportador, Globales::gCuit, "", "", "1000.00"}, "26001DOLEF123");
    Tarifa();
    Abre(0, true, [&](frmPresupGral& f) {
        EXPECT_EQ(f.LaSaldoPes.Caption(), "100,00");
        EXPECT_EQ(f.LaTotSubCta.Caption(), "250,00");
        // The guarantee is covered first, so that from here on the sub-account balance alone
        // decides whether OK opens.
        f.TPGral.SetTab(3);
        f.AcCLGPGAR.SetText(kGarantia);
        f.AcCLGPMGA.SetText("M1");
        f.AcMLGPIMPGAR.SetText("50");
        f.BInsGar.UserClick();
        struct Caso {
            const char* monto;
            const char* saldoPes;
            const char* saldoDol;
        };
        // 249,99 dollars come back as 100,00 pesos (99,996 rounded): 0,01 dollars left.
        for (const Caso& c :
             {Caso{"249,99", "0,00", "0,00"}, {"250", "0,00", "0,00"}, {"200", "20,00", "50,00"}}) {
            // With the factor 2.5, 250 dollars are exactly 100 pesos and both rests are 0. 200
            // dollars are 80 pesos, which leaves 20,00 pesos and 50,00 dollars, so OK must stay
            // shut.
            SCOPED_TRACE(c.monto);
            Subcuenta(f, c.monto, "DOL");
            ASSERT_EQ(f.LvSubCta.ItemCount(), 1);
            EXPECT_EQ(f.LaSaldoPes.Caption(), c.saldoPes);
            EXPECT_EQ(f.LaTotSubCta.Caption(), c.saldoDol);
            EXPECT_EQ(f.BOk.Enabled(), std::string(c.saldoPes) == "0,00");
            // The delete button works on the selected line. Removing it brings the balances back
            // to 100,00 and 250,00, so the next amount starts from the full debt.
            f.LvSubCta.SetSelectedItem(&f.LvSubCta.Item(1));
            f.BBorSubCta.UserClick();
        }
        f.BCancel.UserClick();
    });
}

TEST_P(PresupGral, StoreKeepsTheCoverResultsWithoutAllocationsOrUpload) {
    Tarifa();
    gCertif = true;
    const bool ok = Abre(0, true, [&](frmPresupGral& f) {
        f.LstCertInspLista.AddItem("1-97-000001-8").SetSubItem(1, "0");
        f.BAlacenar.UserClick();
        EXPECT_FALSE(f.Visible());
    });
    // Store hides the form just as OK does, but it does not count as acceptance, so Abre returns
    // false.
    EXPECT_FALSE(ok);
    // Rows with NART '0000' belong to the cover, not to an item. The certificate typed into the
    // list is kept there even though no allocation was made.
    EXPECT_EQ(Filas("SELECT LDVDREFDOC FROM DVD WHERE NART = '0000'"),
              (std::vector<std::string>{"1-97-000001-8"}));
    for (const char* t : {"LPP", "LGP", "LIQ", "TPR"})
        EXPECT_TRUE(Filas(std::string("SELECT * FROM ") + t).empty()) << t;
    EXPECT_TRUE(subidas.Recibidas().empty());
    EXPECT_EQ(Filas("SELECT CDDTSTUDEV FROM DDT"), (std::vector<std::string>{"I"}));
    EXPECT_FALSE(std::filesystem::exists(budget::BPrgn::RutaMotMem()));
}

TEST_P(PresupGral, TheCoverViewMustBeAcceptedBeforeTheTabsOpen) {
    Tarifa({{"CERT", "", ""}});
    gCertif = true;
    Abre(0, true, [&](frmPresupGral& f) {
        // Left without accepting: nothing changes.
        host.OnModal("frmPresupLQA", [](forms::Form& v) { v.Hide(); });
        // The click runs the view modally, so the answer queued with OnModal has been played by
        // the time the next line reads the flags.
        f.BPresCar.UserClick();
        EXPECT_FALSE(frmPresupGral::gOkLQA);
        EXPECT_FALSE(f.TPGral.TabEnabled(2));
        // Accepted: the tabs by the totals, the certificate tab, OK by the rule.
        host.OnModal("frmPresupLQA", [](forms::Form& v) {
            // The view reports its acceptance through this static flag, which the form reads once
            // the modal call returns; hiding the view without setting it counts as leaving.
            frmPresupGral::gOkLQA = true;
            v.Hide();
        });
        f.BPresCar.UserClick();
        EXPECT_TRUE(f.TPGral.TabEnabled(1));
        EXPECT_TRUE(f.TPGral.TabEnabled(2));
        EXPECT_TRUE(f.TPGral.TabEnabled(3));
        EXPECT_FALSE(f.gOkCI);
        EXPECT_FALSE(f.BOk.Enabled());
        // Both balances are now 0 and the cover is accepted, yet OK stays shut: the required
        // certificate is the last condition, met when one is inserted on tab 1.
        Asigna(f);
        EXPECT_FALSE(f.BOk.Enabled());
        f.TPGral.SetTab(1);
        f.dqnNroCertInsp.SetText("1-97-000001-8");
        f.cmdInsCertInsp.UserClick();
        EXPECT_TRUE(f.gOkCI);
        EXPECT_TRUE(f.BOk.Enabled());
        f.BCancel.UserClick();
    });
}

class PagoBase : public PresupGralBase {
  protected:
    using PresupGralBase::PresupGralBase;
    void SetUp() override {
        // The base goes first so that the gIddt set here is the one that stands: mode 1 starts
        // from the liquidation's id, not the declaration's.
        PresupGralBase::SetUp();
        Globales::gIddt = kLiq;
        // CLIQDOCREF ties the liquidation to its declaration. The totals must agree with the two
        // LIT lines below, 100 of type P and 50 of type G.
        tdb.Insert("LIQ", {{"ILIQ", kLiq},
                           {"ILIQEXT", kLiq},
                           {"CLIQDOCREF", kIddt},
                           {"MLIQ", rt::Decimal(100)},
                           {"MLIQGAR", rt::Decimal(50)}});
        tdb.Insert(
            "LIT",
            {{"ILIQ", kLiq}, {"CLITTAX", "010"}, {"CLITTYP", "P"}, {"MLIT", rt::Decimal(100)}});
        tdb.Insert("LIT", {{"ILIQ", kLiq},
                           {"CLITTAX", "020"},
                           {"CLITTYP", "G"},
                           {"MLIT", rt::Decimal(50)},
                           {"CLITMOT", "M1"}});
    }
    static constexpr const char* kLiq = "26001LQMA000001X";
};

class Pago : public testsupport::OnEngine<PagoBase> {};

TEST_P(Pago, AnAcceptedPaymentIsRegisteredAndTheLiquidationDropped) {
    const bool ok = Abre(
        1, true,
        [&](frmPresupGral& f) {
            // In mode 1 the benefits list stays wholly empty, without the separator and total row
            // that mode 0 shows.
            EXPECT_EQ(Lineas(f.LvBen, 3), std::vector<std::string>{});
            Asigna(f);
            EXPECT_TRUE(f.BOk.Enabled());
            f.BOk.UserClick();
        },
        kImportador);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"VOR|Pago Registrado sobre la liquidacion " +
                                                 std::string(kLiq)}));
    EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
    EXPECT_EQ(Globales::gIddt, "");
    ASSERT_EQ(servicios.Pedidos("sd_pago").size(), 1u);
    EXPECT_EQ(servicios.Pedidos("sd_gar").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(budget::BPrgn::RutaMotMem()));
}

TEST_P(Pago, ARefusedPaymentLeavesNoPaymentRowsAndTheFormOpen) {
    // Sets the answer for sd_pago whatever the request carries, so the test need not spell out the
    // payment's parameters.
    servicios.PorDefecto("sd_pago", testsupport::Err("LIQUIDACION YA PAGADA"));
    const bool ok = Abre(
        1, true,
        [&](frmPresupGral& f) {
            Asigna(f);
            host.ClearRecord();
            f.BOk.UserClick();
            EXPECT_EQ(Cajas().size(), 1u);
            EXPECT_TRUE(f.Visible());
            EXPECT_TRUE(f.BOk.Enabled());
            EXPECT_TRUE(f.TPGral.Enabled());
            EXPECT_FALSE(f.BPresCar.Enabled());
            // Checked while the form is still open: the refusal itself must leave the payment
            // tables empty, not the Cancel that follows. The user can then correct and press OK
            // again without meeting old rows.
            for (const char* t : {"LPP", "LCF", "LGP"})
                EXPECT_TRUE(Filas(std::string("SELECT * FROM ") + t).empty()) << t;
            f.BCancel.UserClick();
        },
        kImportador);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Globales::gIddt, "");
    // SetUp inserted two lines for this liquidation; leaving the form without paying removes them
    // as well.
    EXPECT_TRUE(Filas("SELECT * FROM LIT").empty());
}

TEST_P(Pago, ALiquidationWithoutLinesIsNotShown) {
    tdb.Exec("DELETE FROM LIT");
    // InitPrgn is called directly because no form is expected to open, so there is no callback to
    // run. It must return false after showing its box.
    EXPECT_FALSE(later::frmPresupGral::InitPrgn(1, true, kImportador, FMain::Principal()));
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"VOR|Error NO se puede recopilar la información "
                                                 "necesaria para el Presupuesto General."}));
}

// The TEST_P bodies above run only through these instantiations; a new parameterised fixture needs
// its own line here.
TEKAL_ON_BOTH_ENGINES(PresupGral);
TEKAL_ON_BOTH_ENGINES(Pago);

class PresupGralEnElServidor : public testsupport::ServerOnly<PresupGralBase> {};

// A loader of the cover-level call that fails (the database out of reach) shows the one
// error box of every handler, "Error [n]: …" titled "VOR - Error", and stops the call.
TEST_F(PresupGralEnElServidor, EachLoadingHandlerShowsItsErrorUnderTheProgramsTitle) {
    Tarifa();
    Abre(0, true, [&](frmPresupGral& f) {
        ASSERT_NE(f.Call(), nullptr);
        // The handlers share the signature void(bool&), so one loop can run them through member
        // pointers; another loader with that signature needs just a new entry.
        const std::vector<std::pair<const char*, void (frmPresupGral::*)(bool&)>> manejadores = {
            {"LoadInfoCpl", &frmPresupGral::LoadInfoCpl},
            {"LoadVentajas", &frmPresupGral::LoadVentajas},
            {"LoadDDTData", &frmPresupGral::LoadDDTData}};
        for (const auto& [nombre, manejador] : manejadores) {
            SCOPED_TRACE(nombre);
            host.ClearRecord();
            bool cancel = false;
            {
                // The database is out of reach only while this object lives. The inner braces end
                // the outage before the checks and before Cancel, which closes the form with the
                // database back.
                coretest::BaseCaida caida;
                (f.*manejador)(cancel);
            }
            // The flag starts as false in each round, so a true value here was set by the handler
            // under test.
            EXPECT_TRUE(cancel);
            ASSERT_EQ(host.Boxes().size(), 1u);
            EXPECT_EQ(host.LastBox().title, "VOR - Error");
            EXPECT_EQ(host.LastBox().prompt.rfind("Error [", 0), 0u) << host.LastBox().prompt;
            EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        }
        f.BCancel.UserClick();
    });
}

}  // namespace
