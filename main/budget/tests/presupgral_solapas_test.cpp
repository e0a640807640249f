// The refusals of the general budget's certificate, sub-account and guarantee tabs, each
// with its exact box, the server asked only where the check needs it, and the lists and
// balances left as they were; the guarantee-motive file's tolerance and bookings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "budget/BPrgn.h"
#include "budget/tests/presupgral_fixture.h"
#include "core/UtilFnc.h"

namespace {

using namespace presupgraltest;
using budget::frmPresupGral;

// Title of the catalogue messages' boxes, which add " - Error" to it. Boxes raised under the
// program's own title carry "VOR".
constexpr const char* kSistema = "Sistema Informático Novra";

// Helpers that type into one tab and call its handler directly. Reinicia lets many cases share one
// opened window, by putting back what an earlier case may have changed.
class SolapasBase : public Puesto {
  protected:
    using Puesto::Puesto;
    // The tabs as the budget leaves them: 100,00 to pay, 50,00 to guarantee for motive M1.
    void Reinicia(frmPresupGral& f) {
        Globales::gIddt = kIddt;
        Garantia({kImportador, Globales::gCuit, "CO", "M1", "1000.00", "DOL", "", "C1", "E1"});
        Deposito({kImportador, Globales::gCuit, "", "", "1000.00"});
        // The motive file accumulates, so it is deleted before the 50 is added; otherwise each
        // reset would raise M1 by another 50.
        budget::BPrgn::BorraMotMem();
        budget::BPrgn::AcumulaMotMem("M1", rt::Decimal(50));
        f.LVGar.Clear();
        f.LvSubCta.Clear();
        f.LstCertInspLista.Clear();
        f.SetIngresoGar();
        f.SetIngresoSubCta();
        f.dqnNroCertInsp.SetText("");
        f.LaTotGar.SetCaption("50,00");
        f.LaSaldoPes.SetCaption("100,00");
        f.LaTotSubCta.SetCaption("0,00");
        // Stays last, so that boxes recorded up to here are not counted for the case that follows.
        host.ClearRecord();
    }
    // Fills the three fields and runs the insert handler without going through the button, so the
    // button's enabled state plays no part.
    static void Gar(frmPresupGral& f, const std::string& numero, const std::string& motivo,
                    const std::string& monto) {
        f.AcCLGPGAR.SetText(numero);
        f.AcCLGPMGA.SetText(motivo);
        f.AcMLGPIMPGAR.SetText(monto);
        f.BInsGar_Click();
    }
    static void Sub(frmPresupGral& f, const std::string& monto) {
        // The year goes in first: a number entered while the year is empty is wiped with message
        // 7018.
        f.dqnYear.SetText("26");
        f.AcSubCta.SetText("PES");
        f.dqnMedio.SetText("EF");
        f.dqnNro.SetText("123");
        f.dqnImporte.SetText(monto);
        f.BInsSubCta_Click();
    }
    static void Cert(frmPresupGral& f, const std::string& numero) {
        f.dqnNroCertInsp.SetText(numero);
        // Leaves the number marked as not yet accepted, so the insert handler meets it as fresh
        // input.
        f.dqnNroCertInsp.SetIsTextOk(false);
        f.cmdInsCertInsp_Click();
    }
    // Calls a field's validator by itself, through a member pointer. `cancel` starts false, so
    // finding it true proves that the validator refused the text.
    static void Valida(dorquin::Dorquin& d, const std::string& texto,
                       void (frmPresupGral::*validador)(bool&), frmPresupGral& f) {
        d.SetText(texto);
        bool cancel = false;
        (f.*validador)(cancel);
        EXPECT_TRUE(cancel);
    }
    // Puts the line counts of the three lists and two balances into one comparable text. Right
    // after Reinicia it is "0/0/0/50,00/100,00".
    std::string Estado(frmPresupGral& f) {
        return std::to_string(f.LVGar.ItemCount()) + "/" + std::to_string(f.LvSubCta.ItemCount()) +
               "/" + std::to_string(f.LstCertInspLista.ItemCount()) + "/" + f.LaTotGar.Caption() +
               "/" + f.LaSaldoPes.Caption();
    }
};

class Solapas : public testsupport::OnEngine<SolapasBase> {};

// Table-driven: one row is one refusal, with the action that causes it, the one box expected and
// the service that may be asked. A case breaks a single condition where it can, so that an earlier
// check does not answer first.
TEST_P(Solapas, EachRefusalShowsItsBoxAndChangesNothing) {
    struct Caso {
        const char* nombre;
        std::function<void(frmPresupGral&)> accion;
        const char* caja;  // title|prompt|icon
        // Empty means that the refusal must come before the server is asked; otherwise it names
        // the service that must receive exactly one request.
        const char* servicio = "";
        // Also needed when the action itself adds a line or alters a balance, because the state is
        // recorded before the action runs.
        bool cambia = false;  // the action removes a line itself
    };
    // Returns a step that sets the answer when the case runs. Setting it while the table is built
    // would be useless, since Reinicia restores the good answer before each case. The fields are
    // captured by value because they are used later.
    const auto garantia = [this](std::vector<std::string> campos) {
        return [this, campos](frmPresupGral&) { Garantia(campos); };
    };
    // An answer that the checks accept. Its broker number stands where Reinicia passes
    // Globales::gCuit, so the two must agree.
    const std::vector<std::string> bien = {kImportador, "20123456789", "CO", "M1", "1000.00", "DOL",
                                           "",          "C1",          "E1"};
    // Copies the good answer with one field changed: con(4, "40.00") changes only the available
    // amount. `bien` itself is left alone for the next case.
    const auto con = [&](int campo, const char* valor) {
        std::vector<std::string> c = bien;
        c[campo] = valor;
        return c;
    };
    // Joins two steps into one, the first usually preparing what the second runs into. Both are
    // captured by value because the parameters are gone when the case runs.
    const auto y = [](std::function<void(frmPresupGral&)> a,
                      std::function<void(frmPresupGral&)> b) {
        return [a, b](frmPresupGral& f) {
            a(f);
            b(f);
        };
    };
    const auto gar = [](const char* numero, const char* motivo, const char* monto) {
        return [=](frmPresupGral& f) { Gar(f, numero, motivo, monto); };
    };
    const std::string sis = kSistema;
    const std::vector<Caso> casos = {
        // The guarantees tab.
        {"2306 motive not valid",
         [](frmPresupGral& f) {
             Valida(f.AcCLGPMGA, "ZZ", &frmPresupGral::AcCLGPMGA_ValidateText, f);
         },
         "E|2306 - Mensaje 2306|16"},
        {"5021 guarantee amount not positive",
         [](frmPresupGral& f) {
             Valida(f.AcMLGPIMPGAR, "0", &frmPresupGral::AcMLGPIMPGAR_ValidateText, f);
         },
         "E|5021 - Mensaje 5021|16"},
        {"4030 guarantee already listed",
         [](frmPresupGral& f) {
             // The line already listed has motive M2 and the new one M1, so the number alone is
             // enough for the refusal, and the server is not asked.
             f.LVGar.AddItem(kGarantia).SetSubItem(1, "M2");
             Gar(f, kGarantia, "M1", "10");
         },
         "E|4030 - Mensaje 4030|16", "", true},
        {"7027 pending liquidation without LIQ",
         y([](frmPresupGral&) { Globales::gIddt = "26001LQMA000009X"; },
           gar(kGarantia, "M1", "10")),
         "E|7027 - Mensaje 7027|16"},
        {"9106 another customs office", gar("26002GA00001", "M1", "10"),
         "E|9106 - Mensaje 9106|16"},
        {"4042 not found",
         y([this](frmPresupGral&) { servicios.Responde("sd_gar", {kGarantia}, testsupport::Ok()); },
           gar(kGarantia, "M1", "10")),
         "58 - Mensaje 58|4042 - Mensaje 4042|16", "sd_gar"},
        {"4044 holder differs", y(garantia(con(0, "30999999995")), gar(kGarantia, "M1", "10")),
         "E|4044 - Mensaje 4044|16", "sd_gar"},
        {"4045 broker differs", y(garantia(con(1, "20999999993")), gar(kGarantia, "M1", "10")),
         "E|4045 - Mensaje 4045|16", "sd_gar"},
        {"4052 third-party type without the large-operator mark",
         y(garantia([&] {
               // Two fields change here. Another broker with type CO gives 4045; with type TER the
               // same broker gives 4052.
               auto c = con(1, "20999999993");
               c[2] = "TER";
               return c;
           }()),
           gar(kGarantia, "M1", "10")),
         "E|4052 - Mensaje 4052|16", "sd_gar"},
        {"4049 currency kind", y(garantia(con(5, "PES")), gar(kGarantia, "M1", "10")),
         "E|4049 - Mensaje 4049|16", "sd_gar"},
        {"4046 motive differs", y(garantia(con(3, "M2")), gar(kGarantia, "M1", "10")),
         "E|4046 - Mensaje 4046|16", "sd_gar"},
        {"4047 above the available amount",
         y(garantia(con(4, "40.00")), gar(kGarantia, "M1", "40,01")), "E|4047 - Mensaje 4047|16",
         "sd_gar"},
        {"4048 above the balance", gar(kGarantia, "M1", "50,01"), "E|4048 - Mensaje 4048|16",
         "sd_gar"},
        {"7022 state of an untracked motive",
         y(garantia([&] {
               // The motive changes along with the state, and the line typed below uses the same
               // EXC, so that the 4046 check on differing motives passes first.
               auto c = con(3, "EXC");
               c[8] = "E3";
               return c;
           }()),
           gar(kGarantia, "EXC", "10")),
         "E|7022 - Mensaje 7022|16", "sd_gar"},
        {"7024 motive not in MOTMEM.LOG", y(garantia(con(3, "M2")), gar(kGarantia, "M2", "10")),
         "E|7024 - Mensaje 7024|16", "sd_gar"},
        {"7021 class 2 not in state 1",
         y(garantia([&] {
               // Class C2 with state E2, while the good answer has C1 with E1. Holder, broker,
               // motive and amount stay good, so only this pair can cause the refusal.
               auto c = con(7, "C2");
               c[8] = "E2";
               return c;
           }()),
           gar(kGarantia, "M1", "10")),
         "E|7021 - Mensaje 7021|16", "sd_gar"},
        {"7023 above the motive's remaining amount",
         y([](frmPresupGral& f) { f.LaTotGar.SetCaption("1.000,00"); },
           gar(kGarantia, "M1", "50,10")),
         "E|7023 - Mensaje 7023|16", "sd_gar", true},
        {"MOTMEM.LOG missing",
         y([](frmPresupGral&) { budget::BPrgn::BorraMotMem(); }, gar(kGarantia, "M1", "10")),
         "ERROR|No se pudo reconstruir informacion necesaria|16", "sd_gar"},
        // The certificates tab.
        {"231 empty insert", [](frmPresupGral& f) { f.cmdInsCertInsp_Click(); },
         "E|231 - Mensaje 231|16"},
        {"231 year after the operation year", [](frmPresupGral& f) { Cert(f, "1-27-000001-0"); },
         "E|231 - Mensaje 231|16"},
        {"231 sequence zero", [](frmPresupGral& f) { Cert(f, "1-97-000000-0"); },
         "E|231 - Mensaje 231|16"},
        {"2041 check digit", [](frmPresupGral& f) { Cert(f, "1-97-000001-7"); },
         "E|2041 - Mensaje 2041|16"},
        {"2001 already listed",
         [](frmPresupGral& f) {
             // The typed number has its dashes elsewhere but the same digits, 1970000018, so it
             // has to be recognised as the listed 1-97-000001-8.
             f.LstCertInspLista.AddItem("1-97-000001-8").SetSubItem(1, "0");
             Cert(f, "19-70-00001-8");
         },
         "E|2001 - Mensaje 2001|16", "", true},
        {"234 sequence above 900000", [](frmPresupGral& f) { Cert(f, "1-97-900001-5"); },
         "|234 - Mensaje 234|16"},
        {"234 warning: a line of kind 6 remains",
         [](frmPresupGral& f) {
             // The first line carries 0 in sub-item 1 and the second 1. Deleting the first leaves
             // the second, which brings message 234 as a warning with icon 48, not the refusal's
             // 16.
             f.LstCertInspLista.AddItem("1-97-000001-8").SetSubItem(1, "0");
             f.LstCertInspLista.AddItem("1-97-000003-0").SetSubItem(1, "1");
             f.LstCertInspLista.SetSelectedItem(&f.LstCertInspLista.Item(1));
             f.cmdBorraCerInsp_Click();
         },
         "|234 - Mensaje 234|48", "", true},
        {"232 warning: the list emptied",
         [](frmPresupGral& f) {
             // The only line is removed, so the empty list brings 232 and not 234.
             f.LstCertInspLista.AddItem("1-97-000001-8").SetSubItem(1, "0");
             f.LstCertInspLista.SetSelectedItem(&f.LstCertInspLista.Item(1));
             f.cmdBorraCerInsp_Click();
         },
         "|232 - Mensaje 232|48", "", true},
        // The sub-account tab.
        {"4020 kind not in TIPCMA",
         [](frmPresupGral& f) {
             Valida(f.AcSubCta, "XX", &frmPresupGral::AcSubCta_ValidateText, f);
         },
         "E|4020 - Mensaje 4020|16"},
        {"4021 means not valid",
         [](frmPresupGral& f) {
             Valida(f.dqnMedio, "ZZ", &frmPresupGral::dqnMedio_ValidateText, f);
         },
         "E|4021 - Mensaje 4021|16"},
        {"7018 number before the year",
         [](frmPresupGral& f) {
             f.dqnYear.SetText("");
             // SetText already runs the field's own check, so the box appears and the text is
             // wiped without an insert.
             f.dqnNro.SetText("1");
             EXPECT_EQ(f.dqnNro.Text(), "");
         },
         "E|7018 - Mensaje 7018|16"},
        {"5021 payment amount not positive",
         [](frmPresupGral& f) {
             Valida(f.dqnImporte, "0", &frmPresupGral::dqnImporte_ValidateText, f);
         },
         "E|5021 - Mensaje 5021|16"},
        {"4028 above the balance to pay", [](frmPresupGral& f) { Sub(f, "100,01"); },
         "E|4028 - Mensaje 4028|16"},
        {"4025 another broker",
         y(
             [this](frmPresupGral&) {
                 // Replaces the default answer under the same key, changing only the broker; the
                 // importer still matches, so 4024 cannot be the cause.
                 Deposito({kImportador, "20999999993", "", "", "1000.00"});
             },
             [](frmPresupGral& f) { Sub(f, "10"); }),
         "E|4025 - Mensaje 4025|16", "sd_cma"},
        {"4024 another importer",
         y(
             [this](frmPresupGral&) {
                 Deposito({"30999999995", "20123456789", "", "", "1000.00"});
             },
             [](frmPresupGral& f) { Sub(f, "10"); }),
         "E|4024 - Mensaje 4024|16", "sd_cma"},
        {"4027 above the deposit's balance",
         y(
             [this](frmPresupGral&) {
                 // The balance of 9.99 is one cent short of the 10 typed below, and 10 is well
                 // within the 100,00 to pay, so 4028 does not come first.
                 Deposito({kImportador, "20123456789", "", "", "9.99"});
             },
             [](frmPresupGral& f) { Sub(f, "10"); }),
         "E|4027 - Mensaje 4027|16", "sd_cma"},
        {"7014 no deposit line",
         y(
             [this](frmPresupGral&) {
                 // An answer without lines, under the same three keys that Deposito uses; with
                 // another key the default deposit would still be found.
                 servicios.Responde("sd_cma", {kDeposito, kImportador, "20123456789"},
                                    testsupport::Ok());
             },
             [](frmPresupGral& f) { Sub(f, "10"); }),
         "E|7014 - Mensaje 7014|16", "sd_cma"},
    };
    // One tariff answer is enough, as all the cases run in a single opening of the window.
    Tarifa();
    Abre(0, true, [&](frmPresupGral& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            Reinicia(f);
            // Requests pile up over the cases, so the counts are taken before the action and only
            // the difference is compared.
            const size_t gar = servicios.Pedidos("sd_gar").size();
            const size_t cma = servicios.Pedidos("sd_cma").size();
            // The file may be absent, in which case its text counts as empty.
            const std::string motmem =
                std::filesystem::exists(budget::BPrgn::RutaMotMem()) ? MotMem() : "";
            // Taken after the reset and before the action, so it is the state that a refusal has
            // to leave behind.
            const std::string antes = Estado(f);
            c.accion(f);
            ASSERT_EQ(host.Boxes().size(), 1u);
            const auto& caja = host.LastBox();
            // "" the program's title, "E" the catalogue messages' error title.
            std::string titulo = caja.title == "VOR"                                ? ""
                                 : caja.title == std::string(kSistema) + " - Error" ? "E"
                                                                                    : caja.title;
            // Title, prompt and icon are compared as one text, for example "E|4030 - Mensaje
            // 4030|16".
            EXPECT_EQ(titulo + "|" + caja.prompt + "|" + std::to_string(caja.icon), c.caja);
            // The comparison gives 1 or 0 as a number, so exactly one request is required for the
            // named service and none otherwise.
            EXPECT_EQ(servicios.Pedidos("sd_gar").size() - gar,
                      std::string(c.servicio) == "sd_gar");
            EXPECT_EQ(servicios.Pedidos("sd_cma").size() - cma,
                      std::string(c.servicio) == "sd_cma");
            if (!c.cambia) EXPECT_EQ(Estado(f), antes);
            // Skipped when the file is gone, as in the case whose action deletes it. In the
            // others, a refused line must not have booked anything for its motive.
            if (std::filesystem::exists(budget::BPrgn::RutaMotMem())) EXPECT_EQ(MotMem(), motmem);
        }
        f.BCancel.UserClick();
    });
}

// Follows one motive through its whole cycle: booking lines up to its amount, taking one back for
// editing and deleting the other, with the balance and the motive file checked along the way.
TEST_P(Solapas, GuaranteeLinesBookAndReturnTheirMotiveAmounts) {
    Tarifa();
    Abre(0, true, [&](frmPresupGral& f) {
        struct Caso {
            const char* monto;
            bool aceptado;
        };
        // VALOR 100, VALOR_AFECT 60: 40 remain, compared cut one digit after the comma.
        const Caso casos[] = {{"40", true}, {"40,05", true}, {"40,10", false}};
        // Cut to one digit, 40,05 becomes 40,0 and fits in the 40 left, while 40,10 stays 40,1 and
        // does not.
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.monto);
            Reinicia(f);
            // Reinicia has already added 50 for M1; without this deletion the motive would stand
            // at 150.
            budget::BPrgn::BorraMotMem();
            budget::BPrgn::AcumulaMotMem("M1", rt::Decimal(100));
            // Far above the motive's 100, so that the balance check (4048) cannot refuse the line
            // before the motive's own check does.
            f.LaTotGar.SetCaption("1.000,00");
            // The first line needs another guarantee, because a number already listed is refused
            // with 4030. Answers go by number, so this one needs its own.
            Garantia({kImportador, Globales::gCuit, "CO", "M1", "1000.00", "DOL", "", "C1", "E1"},
                     "26001GA00002");
            Gar(f, "26001GA00002", "M1", "60");
            ASSERT_EQ(MotMem(), "M1=60;");
            // Drops what the first insert recorded, so the check on boxes below concerns the
            // second insert alone.
            host.ClearRecord();
            Gar(f, kGarantia, "M1", c.monto);
            EXPECT_EQ(f.LVGar.ItemCount(), c.aceptado ? 2 : 1);
            EXPECT_EQ(host.Boxes().empty(), c.aceptado);
        }
        // Two lines booked; the first taken back for editing, the other deleted: both
        // amounts return to the balance and to the motive.
        Reinicia(f);
        budget::BPrgn::BorraMotMem();
        budget::BPrgn::AcumulaMotMem("M1", rt::Decimal(100));
        f.LaTotGar.SetCaption("1.000,00");
        // The answer for this number was set in the loop above and still holds, as Reinicia renews
        // only the one for kGarantia.
        Gar(f, "26001GA00002", "M1", "60");
        Gar(f, kGarantia, "M1", "40,05");
        ASSERT_EQ(f.LVGar.ItemCount(), 2);
        // 1.000,00 less 60 and 40,05. The motive now has 100.05 booked against 100, which the cut
        // to one digit lets through.
        EXPECT_EQ(f.LaTotGar.Caption(), "899,95");
        f.LVGar.SetSelectedItem(&f.LVGar.Item(1));
        // Taking the line back removes it and fills the fields with it. Its 60 returns to both
        // sides: the balance goes from 899,95 to 959,95 and the motive from 100.05 to 40.05.
        f.LVGar_DblClick();
        EXPECT_EQ(f.LVGar.ItemCount(), 1);
        EXPECT_EQ(f.AcCLGPGAR.Text(), "26001GA00002");
        EXPECT_EQ(f.AcMLGPIMPGAR.Text(), "60,00");
        EXPECT_EQ(f.AcCLGPGAR.TypeUse(), dorquin::CK_TypeUse::TStriking);
        EXPECT_EQ(f.LaTotGar.Caption(), "959,95");
        EXPECT_EQ(MotMem(), "M1=40.05;");
        f.LVGar.SetSelectedItem(&f.LVGar.Item(1));
        // Deleting returns the remaining 40,05 without filling the fields, which brings the
        // balance to 1.000,00 and the motive to 0. The delete button goes off with the last line.
        f.BBorGar_Click();
        EXPECT_EQ(f.LVGar.ItemCount(), 0);
        EXPECT_FALSE(f.BBorGar.Enabled());
        EXPECT_EQ(f.LaTotGar.Caption(), "1.000,00");
        EXPECT_EQ(MotMem(), "M1=0;");
        f.BCancel.UserClick();
    });
}

// The sub-account counterpart: the balance to pay must follow each insert, edit and deletion,
// starting from the 100,00 of Reinicia.
TEST_P(Solapas, SubAccountLinesKeepTheBalances) {
    Tarifa();
    Abre(0, true, [&](frmPresupGral& f) {
        Reinicia(f);
        Sub(f, "30");
        EXPECT_EQ(f.LaSaldoPes.Caption(), "70,00");
        // 70,00 is still to be paid and no guarantee line is in, so the budget cannot be accepted
        // yet.
        EXPECT_FALSE(f.BOk.Enabled());
        host.ClearRecord();
        Sub(f, "30");  // the same deposit again: asked, then refused
        EXPECT_EQ(Cajas(), (std::vector<std::string>{std::string(kSistema) +
                                                     " - Error|4029 - Mensaje 4029"}));
        // Both inserts reached the server, as the repeated deposit is refused only after asking. A
        // repeated guarantee is refused before that.
        EXPECT_EQ(servicios.Pedidos("sd_cma").size(), 2u);
        EXPECT_EQ(f.LvSubCta.ItemCount(), 1);
        // Taken back for editing: the balance grows back and only the amount is editable.
        f.dqnYear.SetText("");
        f.AcSubCta.SetText("");
        f.LvSubCta.SetSelectedItem(&f.LvSubCta.Item(1));
        f.LvSubCta_DblClick();
        EXPECT_EQ(f.LvSubCta.ItemCount(), 0);
        EXPECT_EQ(f.LaSaldoPes.Caption(), "100,00");
        EXPECT_EQ(f.dqnImporte.Text(), "30,00");
        EXPECT_EQ(f.AcSubCta.TypeUse(), dorquin::CK_TypeUse::TStriking);
        EXPECT_FALSE(f.BBorSubCta.Enabled());
        // Only the amount is typed again. The year and the kind were blanked before the double
        // click, so the insert depends on that double click having put them back.
        f.dqnImporte.SetText("100");
        f.dqnImporte.SetIsTextOk(false);
        f.BInsSubCta_Click();
        // An amount equal to the balance is accepted, 100,00 less 100 being 0,00; the refusal with
        // 4028 starts at 100,01.
        EXPECT_EQ(f.LaSaldoPes.Caption(), "0,00");
        EXPECT_EQ(f.LaTotSubCta.Caption(), "0,00");
        f.LvSubCta.SetSelectedItem(&f.LvSubCta.Item(1));
        f.BBorSubCta_Click();
        EXPECT_EQ(f.LaSaldoPes.Caption(), "100,00");
        EXPECT_TRUE(f.BBorSubCta.Enabled());
        f.BCancel.UserClick();
    });
}

TEST_P(Solapas, CertificateNumbersByFormKindYearAndCheckDigit) {
    // Adds a row with value 5 to CERTIF, yet a number starting with 5 is still refused below.
    Ptr("CERTIF", 4, "5");
    struct Caso {
        const char* tecleado;
        // The listed form puts the dashes in fixed places whatever was typed. With operation year
        // 2026, years 97, 99 and 26 pass, while 27, 49 and 96 are refused, as is a letter in the
        // sequence.
        const char* listado;  // nullptr: refused with 231
    };
    // Operation year 2026.
    const Caso casos[] = {
        {"19-70-00001-8", "1-97-000001-8"}, {"1-26-000001-0", "1-26-000001-0"},
        {"1-99-000001-6", "1-99-000001-6"}, {"1-27-000001-0", nullptr},
        {"1-49-000001-0", nullptr},         {"1-96-000001-0", nullptr},
        {"5-97-000001-0", nullptr},         {"1-97-0000A1-8", nullptr},
    };
    Tarifa();
    // Set before Abre because the tariff call copies it while the window is opening.
    gCertif = true;
    Abre(0, true, [&](frmPresupGral& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.tecleado);
            Reinicia(f);
            // Cleared for each case so that a true value afterwards can only come from this
            // insert.
            f.gOkCI = false;
            Cert(f, c.tecleado);
            if (c.listado) {
                EXPECT_TRUE(host.Boxes().empty());
                EXPECT_EQ(Lineas(f.LstCertInspLista, 2),
                          (std::vector<std::string>{std::string(c.listado) + "|0"}));
                EXPECT_TRUE(f.gOkCI);
                // An accepted number leaves the field empty for the next one.
                EXPECT_EQ(f.dqnNroCertInsp.Text(), "");
            } else {
                EXPECT_EQ(Cajas(), (std::vector<std::string>{std::string(kSistema) +
                                                             " - Error|231 - Mensaje 231"}));
                EXPECT_EQ(f.LstCertInspLista.ItemCount(), 0);
                EXPECT_FALSE(f.gOkCI);
            }
        }
        f.BCancel.UserClick();
    });
}

// Clicks each query button on its own tab and expects an error box instead of a crash, with the
// window still usable and the fields it would have filled left empty.
TEST_P(Solapas, TheQueriesOfGuaranteesAndDepositsFailPlainlyUntilBuilt) {
    Tarifa();
    Abre(0, true, [&](frmPresupGral& f) {
        Reinicia(f);
        f.TPGral.SetTab(3);
        f.BConsGar.UserClick();
        f.TPGral.SetTab(2);
        f.BConsSubCta.UserClick();
        // The boxes are compared in order, so the guarantee query on tab 3 has to be clicked
        // before the deposit query on tab 2.
        EXPECT_EQ(Cajas(), (std::vector<std::string>{
                               "VOR - Error|Error: 429 (frmConGtias.Consulta is not available in "
                               "this build)",
                               "VOR - Error|Error: 429 (frmSubCuenta.Consulta is not available in "
                               "this build)"}));
        EXPECT_EQ(f.AcCLGPGAR.Text(), "");
        EXPECT_EQ(f.dqnNro.Text(), "");
        f.BCancel.UserClick();
    });
}

// Without this the parameterised tests above would have no engine to run on; with it each runs
// once on each engine.
TEKAL_ON_BOTH_ENGINES(Solapas);

}  // namespace
