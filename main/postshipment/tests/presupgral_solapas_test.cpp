// fPresupPost's sub-account and guarantee tabs against the test customs server: each
// refusal with its exact box, the server asked only where the check needs it and the
// lists and balances left as they were; the balances with lines in two currencies; the
// guarantee check over a MOTMEM.LOG of the general budget; a balance paid through the tab
// enabling OK, which stores the lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "budget/BPrgn.h"
#include "budget/tests/presupgral_tablas.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "core/later/frmConGtias.h"
#include "core/later/frmSubCuenta.h"
#include "core/testing/instalaciones.h"
#include "dorquin/frm_lista.h"
#include "forms/host.h"
#include "postshipment/fPresupPost.h"
#include "rt/date.h"
#include "server/tests/servidor.h"
#include "tariff/CalculaCotiz.h"
#include "tariff/Install.h"
#include "testsupport/lista_texto.h"

namespace {

constexpr const char* kIddtSol = "LOC000000000558";
constexpr const char* kIddtextSol = "26001EC01000558X";
constexpr const char* kExportadorSol = "30111111118";
constexpr const char* kGarantiaSol = "26001GA00001";
constexpr const char* kSistemaSol = "Sistema Informático Novra";

// Builds the key under which the test server knows a deposit: DepositoSol("2", "DOL") gives
// "26001DOLEF2". It must agree with what Sub types into the fields, the year 26, the kind, the
// means EF and the number, or the form's request finds no prepared answer.
std::string DepositoSol(const std::string& nro, const std::string& subcta = "PES") {
    return "26001" + subcta + "EF" + nro;
}

// Holds the form together with the prepared server answers and MOTMEM.LOG, so that a test can
// compare all three before and after an action.
class SolapasPostBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    // The base comes first, since the registry key, the database and the server answers are all
    // set on top of it. The tables and codes must be ready before AbreSol initialises the form.
    void SetUp() override {
        servertest::Servidor::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        // The directory is created under the test's own root, and the EXE value ends in a slash so
        // that a file name can be appended to it.
        const auto exe = tdb.Root().Path() / "exe";
        std::filesystem::create_directories(exe);
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "EXE", exe.string() + "/"));
        // A fixed operation date keeps the results from depending on the day the tests run.
        db->SetOperDate("15/03/2026");
        tariff::Install();
        Globales::gIddt = kIddtextSol;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        presupgraltest::TablasSolapas(tdb);
        Ptr("DEVLIQ", 1, "EUR");
        // Each text repeats its number, so a box reading "4020 - Mensaje 4020" proves both the
        // code chosen and the lookup of its message.
        for (int n :
             {58,   2306, 4020, 4021, 4022, 4024, 4025, 4027, 4028, 4029, 4030, 4042, 4044, 4045,
              4046, 4047, 4048, 4049, 4052, 5021, 7018, 7021, 7022, 7023, 7024, 7027, 9106})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        tdb.Insert("DDT", {{"IDDT", kIddtSol}, {"IDDTEXT", kIddtextSol}});
        // 100 EUR to pay: 1 000 pesos and 1,25 dollars the euro.
        tdb.Insert("LIT", {{"ILIQ", "RECLIT"},
                           {"CLITTAX", "010"},
                           {"CLITTYP", "P"},
                           {"MLITSAL", rt::Decimal(100)}});
        // Together the two answers make 100 EUR worth 100.000 pesos or 125 dollars, so a dollar is
        // 800 pesos. The tests' expected conversions follow from this pair.
        servicios.Responde("sd_impco", {"EUR", "PES"}, testsupport::Ok({{"100000.00", "1000"}}));
        servicios.Responde("sd_impco", {"EUR", "DOL"}, testsupport::Ok({{"125.00", "1.25"}}));
        CalculaCotiz::LimpiaCotizaciones();
        // The log is removed before the 50 is added, because AcumulaMotMem accumulates: an amount
        // left over for M1 would raise the limit that the guarantee tests expect.
        budget::BPrgn::BorraMotMem();
        budget::BPrgn::AcumulaMotMem("M1", rt::Decimal(50));
    }
    void TearDown() override {
        if (p.IsLoaded()) p.Unload();
        budget::BPrgn::BorraMotMem();
        CalculaCotiz::LimpiaCotizaciones();
        servertest::Servidor::TearDown();
    }
    // The form as the cover opens it, with POSDOL `posdol`.
    void AbreSol(const char* posdol) {
        // POSDOL has to be stored before InitPostPresGral, which looks it up. "N" and "S" decide
        // whether the tests see balances in local currency alone or in dollars too.
        Ptr("POSDOL", 1, posdol);
        p.Load();
        p.gIddt = kIddtSol;
        p.gCddtImpExp = "E";
        p.gNddtimmioe = kExportadorSol;
        p.gLddtimmioe = "EXPORTADORA SA";
        db->GetRs("SELECT CLITTAX, CLITTYP, MLITSAL, CLITMOT FROM LIT WHERE ILIQ = 'RECLIT'", {},
                  p.RecLit);
        p.InitPostPresGral(kIddtextSol);
        p.CargaDiferenciaLiq();
        // Forgets what the opening showed, so Caja counts only the boxes of the action under test.
        host.ClearRecord();
    }
    // The answer is tied to the exporter and to gCuit as well as to the deposit, so it is given
    // only if the form asks with these three. In `campos`, the first field is the holder, the
    // second the broker and the fifth the available balance.
    void Deposito(const std::string& deposito, std::vector<std::string> campos) {
        servicios.Responde("sd_cma", {deposito, kExportadorSol, Globales::gCuit},
                           testsupport::Ok({std::move(campos)}));
    }
    void GarantiaSol(std::vector<std::string> campos) {
        servicios.Responde("sd_gar", {kGarantiaSol}, testsupport::Ok({std::move(campos)}));
    }
    // The year goes in before the number, since a number typed without a year is refused with 7018
    // and wiped. Clearing the amount's flag last makes the insert handler meet an amount not yet
    // marked as checked.
    void Sub(const std::string& subcta, const std::string& nro, const std::string& monto) {
        p.dqnYear.SetText("26");
        p.AcSubCta.SetText(subcta);
        p.dqnMedio.SetText("EF");
        p.dqnNro.SetText(nro);
        p.dqnImporte.SetText(monto);
        p.dqnImporte.SetIsTextOk(false);
        p.BInsSubCta_Click();
    }
    // Calls the insert handler directly, without moving the focus between fields, so the refusals
    // seen come from the button's own chain.
    void Gar(const std::string& numero, const std::string& motivo, const std::string& monto) {
        p.AcCLGPGAR.SetText(numero);
        p.AcCLGPMGA.SetText(motivo);
        p.AcMLGPIMPGAR.SetText(monto);
        p.BInsGar_Click();
    }
    std::string Caja() {
        // No box, or more than one, gives a text that equals no expected box, so a missing or
        // doubled message fails with its count in view.
        if (host.Boxes().size() != 1) return "boxes: " + std::to_string(host.Boxes().size());
        const auto& c = host.LastBox();
        const std::string titulo = c.title == std::string(kSistemaSol) + " - Error" ? "E" : c.title;
        return titulo + "|" + c.prompt + "|" + std::to_string(c.icon);
    }
    // The two line counts and the three balance labels in one text: a single comparison shows
    // whether a refused action touched any of them.
    std::string EstadoSol() {
        return std::to_string(p.LVGar.ItemCount()) + "/" + std::to_string(p.LvSubCta.ItemCount()) +
               "/" + p.LaTotGar.Caption() + "/" + p.LaSaldoPes.Caption() + "/" +
               p.LaTotSubCta.Caption();
    }
    std::vector<std::string> FilasSol(const std::string& sql) {
        return presupgraltest::Filas(*db, sql);
    }
    std::vector<std::string> LineasSol(const forms::ListView& l) {
        return testsupport::FilasLista(l);
    }

    struct CasoSol {
        const char* nombre;
        std::function<void()> accion;
        const char* caja;
        // Left empty, it states that the case must be refused before any deposit or guarantee
        // request is sent.
        const char* servicio = "";
    };
    // Resets first and takes the reference values after that, so each case is compared with its
    // own start. An action that adds a line or changes a global only to provoke its refusal has to
    // undo it itself.
    void Corre(const std::vector<CasoSol>& casos, const std::function<void()>& reinicia) {
        for (const CasoSol& c : casos) {
            SCOPED_TRACE(c.nombre);
            reinicia();
            host.ClearRecord();
            const size_t gar = servicios.Pedidos("sd_gar").size();
            const size_t cma = servicios.Pedidos("sd_cma").size();
            const std::string antes = EstadoSol();
            // The log is read only if it exists. The same test after the action skips the
            // comparison for the case that deletes it.
            const std::string motmem = std::filesystem::exists(budget::BPrgn::RutaMotMem())
                                           ? presupgraltest::MotMem()
                                           : "";
            c.accion();
            EXPECT_EQ(Caja(), c.caja);
            // The comparison on the right counts as 1 or 0: exactly one request to the named
            // service, none to the other.
            EXPECT_EQ(servicios.Pedidos("sd_gar").size() - gar,
                      std::string(c.servicio) == "sd_gar");
            EXPECT_EQ(servicios.Pedidos("sd_cma").size() - cma,
                      std::string(c.servicio) == "sd_cma");
            EXPECT_EQ(EstadoSol(), antes);
            if (std::filesystem::exists(budget::BPrgn::RutaMotMem())) {
                EXPECT_EQ(presupgraltest::MotMem(), motmem);
            }
        }
    }

    fPresupPost p;
};

class SolapasPost : public testsupport::OnEngine<SolapasPostBase> {};

// Opened as the cover opens it: the pointer back to normal, a form that stays where it is
// centred, the three pick lists with code and description, "Subcuenta" optional and
// checked against its list.
TEST_P(SolapasPost, TheOpeningPreparesThePickListsAndTheSubAccountAsTheGeneralBudget) {
    Ptr("POSDOL", 1, "N");
    forms::Form duenio("Duenio");
    ado::RecordsetPtr lit, dep;
    db->GetRs("SELECT CLITTAX, CLITTYP, MLITSAL, CLITMOT FROM LIT WHERE ILIQ = 'RECLIT'", {}, lit);
    // The hourglass is set here so that finding the default pointer inside the form proves the
    // opening changed it.
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    bool visto = false;
    // Runs while InitPostPrgn, called at the end of the test, shows the form modally. `visto`
    // makes sure that these checks really took place.
    host.OnModal("fPresupPost", [&](forms::Form&) {
        visto = true;
        EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
        EXPECT_FALSE(p.Moveable());
        const auto lista = [&](dorquin::Dorquin& campo) {
            std::vector<std::string> r;
            // The handler is registered before the click, because the click opens the list modally
            // and comes back only once it is closed; by then `r` holds the rows.
            host.OnModal("frmLista", [&](forms::Form& fl) {
                auto& l = static_cast<dorquin::frmLista&>(fl);
                r = LineasSol(l.lstLista);
                l.SCsalir.UserClick();
            });
            campo.BotonLista().UserClick();
            return r;
        };
        ASSERT_TRUE(p.TPGral.UserSelectTab(1));
        EXPECT_EQ(lista(p.AcSubCta), (std::vector<std::string>{"DOLARES|DOL", "PESOS|PES"}));
        EXPECT_EQ(lista(p.dqnMedio), (std::vector<std::string>{"EFECTIVO|EF"}));
        // The guarantee tab stays unavailable after the opening; once offered, its motive
        // list is the same.
        p.TPGral.SetTabEnabled(2, true);
        ASSERT_TRUE(p.TPGral.UserSelectTab(2));
        EXPECT_EQ(lista(p.AcCLGPMGA).size(), 3u);
        ASSERT_TRUE(p.TPGral.UserSelectTab(1));
        host.ClearRecord();
        // Typed and taken back, "Subcuenta" may be left empty; a kind not in its list is
        // refused by the list before the field's own check.
        p.AcSubCta.SetFocus();
        // Typing and erasing makes the field a changed one that is now empty. FocusNext returning
        // true means the focus could leave it.
        p.AcSubCta.SetText("P");
        p.AcSubCta.SetText("");
        EXPECT_TRUE(p.FocusNext());
        EXPECT_TRUE(host.Boxes().empty()) << host.LastBox().prompt;
        p.AcSubCta.SetFocus();
        p.AcSubCta.SetText("XX");
        EXPECT_FALSE(p.FocusNext());
        // The box has the list's own title and text, not message 4020, which is what
        // AcSubCta_ValidateText gives for the same "XX" when called directly.
        EXPECT_EQ(host.BoxTexts(),
                  (std::vector<std::string>{"Error:|Ha ingresado un valor incorrecto."}));
        // Closes the modal form; until then InitPostPrgn does not return.
        p.BCancel.UserClick();
    });
    p.InitPostPrgn(duenio, kIddtextSol, kIddtSol, "E", lit, dep);
    EXPECT_TRUE(visto);
}

TEST_P(SolapasPost, SubAccountRefusalsShowTheirMessageAndChangeNothing) {
    AbreSol("N");
    ASSERT_EQ(p.LaSaldoPes.Caption(), "100.000,00");
    // Sets the text and calls the given validation handler itself, with no focus change. A refusal
    // is `cancel` turned true, besides the box that Corre compares.
    const auto valida = [this](dorquin::Dorquin& d, const std::string& texto,
                               void (fPresupPost::*v)(bool&)) {
        d.SetText(texto);
        bool cancel = false;
        (p.*v)(cancel);
        EXPECT_TRUE(cancel);
    };
    const std::string bueno = DepositoSol("123");
    const std::vector<CasoSol> casos = {
        {"4020 kind not in TIPCMA",
         [&] { valida(p.AcSubCta, "XX", &fPresupPost::AcSubCta_ValidateText); },
         "E|4020 - Mensaje 4020|16"},
        {"4021 means not valid",
         [&] { valida(p.dqnMedio, "ZZ", &fPresupPost::dqnMedio_ValidateText); },
         "E|4021 - Mensaje 4021|16"},
        {"7018 number before the year",
         [&] {
             // The refusal comes while the number is being set, and the field is emptied again, so
             // no button is needed to see it.
             p.dqnYear.SetText("");
             p.dqnNro.SetText("1");
             EXPECT_EQ(p.dqnNro.Text(), "");
         },
         "E|7018 - Mensaje 7018|16"},
        {"5021 zero while a balance is left",
         [&] { valida(p.dqnImporte, "0", &fPresupPost::dqnImporte_ValidateText); },
         "E|5021 - Mensaje 5021|16"},
        {"4028 above the balance to pay", [&] { Sub("PES", "123", "100.000,01"); },
         "E|4028 - Mensaje 4028|16"},
        {"4025 another broker",
         [&] {
             // The request still carries the right holder and broker; it is the answer that names
             // another broker. The next case does the same with the holder.
             Deposito(bueno, {kExportadorSol, "20999999993", "", "", "1000.00"});
             Sub("PES", "123", "10");
         },
         "E|4025 - Mensaje 4025|16", "sd_cma"},
        {"4024 another holder",
         [&] {
             Deposito(bueno, {"30999999995", Globales::gCuit, "", "", "1000.00"});
             Sub("PES", "123", "10");
         },
         "E|4024 - Mensaje 4024|16", "sd_cma"},
        {"4027 above the deposit's balance",
         [&] {
             // The server writes 9.99 with a point and the form takes its amounts with a comma.
             // The 10 fits the balance to pay, so only the deposit's own balance can refuse it.
             Deposito(bueno, {kExportadorSol, Globales::gCuit, "", "", "9.99"});
             Sub("PES", "123", "10");
         },
         "E|4027 - Mensaje 4027|16", "sd_cma"},
        {"4029 deposit already listed",
         [&] {
             // The amount differs from the 5,00 already listed, so the repetition is recognised by
             // the deposit and not by the whole line. The refusal comes after the server has been
             // asked.
             Deposito(DepositoSol("555"), {kExportadorSol, Globales::gCuit, "", "", "1000.00"});
             Sub("PES", "555", "7");
         },
         "E|4029 - Mensaje 4029|16", "sd_cma"},
        {"7014 no deposit",
         [&] {
             // An answer that succeeds but carries no row: the deposit does not exist.
             servicios.Responde("sd_cma", {bueno, kExportadorSol, Globales::gCuit},
                                testsupport::Ok());
             Sub("PES", "123", "10");
         },
         "E|7014 - Mensaje 7014|16", "sd_cma"},
    };
    // Each case starts from one listed deposit ("555", which 4029 repeats).
    Corre(casos, [&] {
        p.LvSubCta.Clear();
        forms::ListItem& f = p.LvSubCta.AddItem("26");
        for (auto [c, v] : {std::pair{1, "PES"}, {2, "EF"}, {3, "555"}, {4, "5,00"}, {5, "0,00"}})
            f.SetSubItem(c, v);
        p.SetIngresoSubCta();
        // The line above was put in the list by hand, so no balance moved. Writing the label gives
        // every case the same full 100.000,00 to pay.
        p.LaSaldoPes.SetCaption("100.000,00");
    });
}

// POSDOL yes: the dollar amount of each line and both balances; a dollar line switches the
// local balance to the converted dollar sum; paying the rest in dollars settles both, OK
// is enabled and stores the lines in LPP (and LGP), replacing what was stored.
TEST_P(SolapasPost, MixedCurrenciesThenPaidThroughTheTabAndStoredByOk) {
    AbreSol("S");
    ASSERT_EQ(p.LaSaldoPes.Caption(), "100.000,00");
    ASSERT_EQ(p.LaTotSubCta.Caption(), "125,00");
    Deposito(DepositoSol("1"), {kExportadorSol, Globales::gCuit, "", "", "50000.00"});
    Deposito(DepositoSol("2", "DOL"), {kExportadorSol, Globales::gCuit, "", "", "500.00"});
    Deposito(DepositoSol("3", "DOL"), {kExportadorSol, Globales::gCuit, "", "", "500.00"});

    Sub("PES", "1", "20.000,00");  // 25 dollars at 1 000 pesos and 1,25 dollars the euro
    // With local lines alone the balance is a plain subtraction, 100.000 - 20.000, while the
    // dollar label falls from 125 to 100.
    EXPECT_EQ(p.LaSaldoPes.Caption(), "80.000,00");  // local lines only: total minus them
    EXPECT_EQ(p.LaTotSubCta.Caption(), "100,00");
    EXPECT_FALSE(p.BOk.Enabled());

    Sub("DOL", "2", "50");
    // 25 + 50 dollars are covered, so 50 are left. In pesos, 75 / 1.25 * 1000 = 60.000 is taken
    // from 100.000, which gives 40.000.
    EXPECT_EQ(p.LaTotSubCta.Caption(), "50,00");
    EXPECT_EQ(p.LaSaldoPes.Caption(), "40.000,00");  // 100 000 - 75 dollars in pesos
    // The last column holds each line's dollar value: 25,00 for the 20.000 pesos, and the amount
    // itself for a line already in dollars.
    EXPECT_EQ(LineasSol(p.LvSubCta),
              (std::vector<std::string>{"26|PES|EF|1|20.000,00|25,00", "26|DOL|EF|2|50,00|50,00"}));

    // Taking the dollar line out gives its amount back to both balances.
    p.LvSubCta.SetSelectedItem(&p.LvSubCta.Item(2));
    p.BBorSubCta_Click();
    EXPECT_EQ(p.LaTotSubCta.Caption(), "100,00");
    EXPECT_EQ(p.LaSaldoPes.Caption(), "80.000,00");
    // The same deposit goes in again without message 4029, so the deletion also freed its number.
    Sub("DOL", "2", "50");

    Sub("DOL", "3", "50");
    // 25 + 50 + 50 makes the 125 dollars due. A settled balance is written "0", not "0,00", in
    // both labels.
    EXPECT_EQ(p.LaTotSubCta.Caption(), "0");
    EXPECT_EQ(p.LaSaldoPes.Caption(), "0");
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(p.BOk.Enabled());
    // Each insertion asks once, and the deposit entered twice is asked for twice; deleting a line
    // asks nothing.
    EXPECT_EQ(servicios.Pedidos("sd_cma").size(), 4u);

    // Stored only now, just before OK, so that its absence from the rows read back shows it was
    // replaced.
    tdb.Insert("LPP", {{"IDDT", kIddtSol}, {"CLPPBOL", "ANTERIOR"}});
    // Added straight to the list, past the guarantee checks, because only its storage matters
    // here; a line with amount zero is stored too.
    p.LVGar.AddItem(kGarantiaSol).SetSubItem(1, "M1");
    p.LVGar.Item(1).SetSubItem(2, "0,00");
    p.BOk.UserClick();
    EXPECT_TRUE(p.gOkLPost);
    // MLPPIMPCON receives the dollar column, so the peso line stores 20000 beside 25 and the
    // dollar lines store 50 twice.
    EXPECT_EQ(FilasSol("SELECT CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, MLPPIMPPAG, MLPPIMPCON "
                       "FROM LPP WHERE IDDT = 'LOC000000000558' ORDER BY CLPPBOL"),
              (std::vector<std::string>{"26|PES|EF|1|20000|25", "26|DOL|EF|2|50|50",
                                        "26|DOL|EF|3|50|50"}));
    EXPECT_EQ(FilasSol("SELECT CLGPGAR, CLGPMOT, MLGPIMPGAR FROM LGP"),
              (std::vector<std::string>{"26001GA00001|M1|0"}));
}

// The guarantee check over the general budget's MOTMEM.LOG (50 to guarantee for M1) and
// the holder gNddtimmioe: each refusal with its box, nothing changed; the first-decimal
// tolerance; the balance "0,00" the opening leaves refuses any positive amount.
TEST_P(SolapasPost, GuaranteeChainOverMotMem) {
    AbreSol("N");
    EXPECT_EQ(p.LaTotGar.Caption(), "0,00");
    EXPECT_FALSE(p.TPGral.TabEnabled(2));
    // A guarantee that passes every check for M1. By position: 0 holder, 1 broker, 2 type, 3
    // motive, 4 available amount, 5 account, 7 class and 8 state. The cases spoil one or two of
    // these fields, so the earlier checks still pass and the wanted one answers.
    const std::vector<std::string> bien = {
        kExportadorSol, Globales::gCuit, "CO", "M1", "1000.00", "DOL", "", "C1", "E1"};
    const auto con = [&](int campo, const char* valor) {
        std::vector<std::string> c = bien;
        c[campo] = valor;
        return c;
    };
    const auto conGar = [&](std::vector<std::string> campos, const char* motivo,
                            const char* monto) {
        // Captures by value because the lambda runs later, inside Corre, when `campos` no longer
        // exists. The answer is prepared at that moment too, so each case replaces the one left by
        // the case before.
        return [=, this] {
            GarantiaSol(campos);
            Gar(kGarantiaSol, motivo, monto);
        };
    };
    const std::vector<CasoSol> casos = {
        {"2306 motive not valid",
         [&] {
             p.AcCLGPMGA.SetText("ZZ");
             bool cancel = false;
             p.AcCLGPMGA_ValidateText(cancel);
             EXPECT_TRUE(cancel);
         },
         "E|2306 - Mensaje 2306|16"},
        {"4030 already listed",
         [&] {
             // The line is there only to be repeated; clearing it afterwards brings the count back
             // to what Corre noted before the action.
             p.LVGar.AddItem(kGarantiaSol);
             Gar(kGarantiaSol, "M1", "10");
             p.LVGar.Clear();
         },
         "E|4030 - Mensaje 4030|16"},
        {"7027 LIQMAN type without LIQ",
         [&] {
             // The form reads the global identifier during the insertion. It is put back at once,
             // since the following cases rely on the usual one.
             Globales::gIddt = "26001LQMA000009X";
             Gar(kGarantiaSol, "M1", "10");
             Globales::gIddt = kIddtextSol;
         },
         "E|7027 - Mensaje 7027|16"},
        {"9106 another customs office", [&] { Gar("26002GA00001", "M1", "10"); },
         "E|9106 - Mensaje 9106|16"},
        {"4042 not found",
         [&] {
             servicios.Responde("sd_gar", {kGarantiaSol}, testsupport::Ok());
             Gar(kGarantiaSol, "M1", "10");
         },
         "58 - Mensaje 58|4042 - Mensaje 4042|16", "sd_gar"},
        {"4044 not the exporter's", conGar(con(0, "30999999995"), "M1", "10"),
         "E|4044 - Mensaje 4044|16", "sd_gar"},
        {"4045 another broker", conGar(con(1, "20999999993"), "M1", "10"),
         "E|4045 - Mensaje 4045|16", "sd_gar"},
        {"4052 type 12 without GRANOPER",
         conGar(
             [&] {
                 // The broker is as wrong as in the 4045 case; the type TER alone turns the
                 // refusal into 4052.
                 auto c = con(1, "20999999993");
                 c[2] = "TER";
                 return c;
             }(),
             "M1", "10"),
         "E|4052 - Mensaje 4052|16", "sd_gar"},
        {"4049 account type", conGar(con(5, "PES"), "M1", "10"), "E|4049 - Mensaje 4049|16",
         "sd_gar"},
        {"4046 motive differs", conGar(con(3, "M2"), "M1", "10"), "E|4046 - Mensaje 4046|16",
         "sd_gar"},
        {"4047 above the available amount", conGar(con(4, "40.00"), "M1", "40,01"),
         "E|4047 - Mensaje 4047|16", "sd_gar"},
        {"4048 above the balance", conGar(bien, "M1", "100,01"), "E|4048 - Mensaje 4048|16",
         "sd_gar"},
        {"7022 state of a motive without bookkeeping",
         conGar(
             [&] {
                 // EXC has no entry in MOTMEM.LOG either, but the refusal is about the state and
                 // not 7024.
                 auto c = con(3, "EXC");
                 c[8] = "E3";
                 return c;
             }(),
             "EXC", "10"),
         "E|7022 - Mensaje 7022|16", "sd_gar"},
        {"7024 motive not in MOTMEM.LOG", conGar(con(3, "M2"), "M2", "10"),
         "E|7024 - Mensaje 7024|16", "sd_gar"},
        {"7021 class 2 not in state 1",
         conGar(
             [&] {
                 auto c = con(7, "C2");
                 c[8] = "E2";
                 return c;
             }(),
             "M1", "10"),
         "E|7021 - Mensaje 7021|16", "sd_gar"},
        {"7023 above the motive's remaining amount", conGar(bien, "M1", "50,10"),
         "E|7023 - Mensaje 7023|16", "sd_gar"},
        {"MOTMEM.LOG missing",
         [&] {
             // Deleted inside the action, after the reset has rebuilt it; the next reset would
             // create it again.
             budget::BPrgn::BorraMotMem();
             GarantiaSol(bien);
             Gar(kGarantiaSol, "M1", "10");
         },
         "ERROR|No se pudo reconstruir informacion necesaria|16", "sd_gar"},
    };
    Corre(casos, [&] {
        budget::BPrgn::BorraMotMem();
        budget::BPrgn::AcumulaMotMem("M1", rt::Decimal(50));
        p.LVGar.Clear();
        p.SetIngresoGar();
        // Raised from the 0,00 the opening leaves. With that balance any positive amount would end
        // in 4048 and the later checks could not be reached.
        p.LaTotGar.SetCaption("100,00");
    });

    // The opening's "0,00": a positive amount is refused after the server call.
    budget::BPrgn::AcumulaMotMem("M1", rt::Decimal(50));
    p.SetIngresoGar();
    p.LaTotGar.SetCaption("0,00");
    GarantiaSol(bien);
    host.ClearRecord();
    Gar(kGarantiaSol, "M1", "10");
    EXPECT_EQ(Caja(), "E|4048 - Mensaje 4048|16");

    // 50,09 agrees with the remaining 50 to the first decimal: booked; deleting the line
    // gives it back.
    p.LaTotGar.SetCaption("100,00");
    host.ClearRecord();
    Gar(kGarantiaSol, "M1", "50,09");
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(LineasSol(p.LVGar), (std::vector<std::string>{"26001GA00001|M1|50,09|50,09"}));
    // The full typed amount is taken off the balance, 100 - 50,09 = 49,91, and not the 50 the
    // motive still had.
    EXPECT_EQ(p.LaTotGar.Caption(), "49,91");
    // MotMem shows what has been booked against the motive: 50.09 after the insertion and 0 once
    // the line is deleted.
    EXPECT_EQ(presupgraltest::MotMem(), "M1=50.09;");
    p.LVGar.SetSelectedItem(&p.LVGar.Item(1));
    p.BBorGar_Click();
    EXPECT_EQ(p.LVGar.ItemCount(), 0);
    EXPECT_EQ(p.LaTotGar.Caption(), "100,00");
    EXPECT_EQ(presupgraltest::MotMem(), "M1=0;");
}

// The queries are asked for the exporter and propose the smaller of the deposit's or
// guarantee's balance and the balance left; a double-click takes a line back into the
// fields and its amount back into the balances.
TEST_P(SolapasPost, QueriesAndDoubleClickUseTheExporterAndTheBalances) {
    AbreSol("S");
    // Takes the place of the two query forms, so the test chooses what they return and notes what
    // they were asked.
    coretest::Instalaciones in;
    std::vector<std::string> pedidos;
    // Captured by reference in the lambda below, so assigning 200 later changes what the second
    // query returns.
    rt::Decimal saldoDeposito(80);
    in.Instala(later::frmSubCuenta::Consulta,
               [&](const std::string& cuit, const std::string& nombre, const std::string& origen,
                   const std::string& tipo, forms::Form&, bool local) {
                   pedidos.push_back(cuit + "|" + nombre + "|" + origen + "|" + tipo + "|" +
                                     (local ? "1" : "0"));
                   return later::frmSubCuenta::Deposito{"26", "DOL", "EF", "9", saldoDeposito};
               });
    in.Instala(later::frmConGtias::Consulta,
               [&](const std::string& cuit, const std::string& nombre, forms::Form&) {
                   pedidos.push_back(cuit + "|" + nombre);
                   return later::frmConGtias::Garantia{kGarantiaSol, "M1", "30,00"};
               });
    // The deposit has 80 and the dollar balance is 125, so 80,00 is proposed. With 200 in the
    // deposit the balance becomes the smaller one and 125,00 is proposed.
    p.BConsSubCta_Click();
    EXPECT_EQ(p.dqnImporte.Text(), "80,00");
    EXPECT_EQ(p.lblSaldo.Caption(), "80,00");
    // A number brought by the query counts as checked, as if it had been typed and accepted.
    EXPECT_TRUE(p.dqnNro.IsTextOk());
    saldoDeposito = rt::Decimal(200);
    p.BConsSubCta_Click();
    EXPECT_EQ(p.dqnImporte.Text(), "125,00");  // the dollar balance left
    // Set by hand, because the opening leaves nothing to guarantee. Of the guarantee's 30,00 and
    // this 20,00 the smaller is proposed.
    p.LaTotGar.SetCaption("20,00");
    p.BConsGar_Click();
    EXPECT_EQ(p.AcCLGPGAR.Text(), kGarantiaSol);
    EXPECT_EQ(p.AcMLGPIMPGAR.Text(), "20,00");
    EXPECT_EQ(pedidos, (std::vector<std::string>{"30111111118|EXPORTADORA SA|OTRO||0",
                                                 "30111111118|EXPORTADORA SA|OTRO||0",
                                                 "30111111118|EXPORTADORA SA"}));
    EXPECT_TRUE(host.Boxes().empty());

    // Clears what the queries left in the entry fields before a deposit is typed from the start.
    p.SetIngresoSubCta();
    Deposito(DepositoSol("1"), {kExportadorSol, Globales::gCuit, "", "", "50000.00"});
    Sub("PES", "1", "20.000,00");
    ASSERT_EQ(p.LvSubCta.ItemCount(), 1);
    p.LvSubCta.SetSelectedItem(&p.LvSubCta.Item(1));
    p.LvSubCta_DblClick();
    EXPECT_EQ(p.LvSubCta.ItemCount(), 0);
    // lblSaldo gets the line's dollar column, 25,00, while the amount field gets the pesos back as
    // they were typed.
    EXPECT_EQ(p.dqnYear.Text() + "|" + p.AcSubCta.Text() + "|" + p.dqnMedio.Text() + "|" +
                  p.dqnNro.Text() + "|" + p.dqnImporte.Text() + "|" + p.lblSaldo.Caption(),
              "26|PES|EF|1|20.000,00|25,00");
    // Both balances are as before the insertion, so the line taken back can be changed and
    // inserted again without being counted twice.
    EXPECT_EQ(p.LaSaldoPes.Caption(), "100.000,00");
    EXPECT_EQ(p.LaTotSubCta.Caption(), "125,00");
    EXPECT_FALSE(p.BBorSubCta.Enabled());
}

// Runs each test of the suite once per database engine, every time on a fresh fixture.
TEKAL_ON_BOTH_ENGINES(SolapasPost);

}  // namespace
