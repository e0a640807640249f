// The query of officialised declarations against the test customs server: opening, the
// date checks that keep the focus, the request, the list and CDDT.TMP, the detail view of
// seven and nine lines, sorting, and what "&Salir" hands to the opener.
#include <gtest/gtest.h>

#include "rt/text.h"
#include "upload/tests/consulta.h"

namespace {

// Each test opens the query form through Abre, which hands it to a callback and afterwards returns
// the declaration the opener receives, or an empty string when none was chosen. Inside the
// callback the test acts as the user: it types dates, moves the focus, clicks, and reads back the
// controls. Two records show what the form did: consddt keeps the requests that were sent, and
// host keeps the message boxes and opened forms. Registry values and scripted replies must
// therefore be in place before the step that reads them, and the saved reply file is checked for
// absence only after Abre has returned.
class Consulta : public testsupport::OnEngine<uploadtest::Consulta> {};
using Pedido = testsupport::Pedido;

TEST_P(Consulta, OpensOnTheOperationDateWithTheGenerationSwitch) {
    for (const char* gen : {"", "S"}) {
        SCOPED_TRACE(gen);
        // The switch is written before Abre because the state of cmdGenerar is checked as soon as
        // the form opens: "" leaves the button disabled, "S" enables it.
        Registry::RegSetString(Globales::gAppKey, "GenInter", gen);
        const std::string elegida = Abre([&](frmDecOfic& f) {
            EXPECT_EQ(f.Caption(), "Consulta de las declaraciones");
            EXPECT_EQ(f.dqnDde.Text(), "17/12/2026");
            EXPECT_EQ(f.dqnHta.Text(), "17/12/2026");
            EXPECT_EQ(f.dqnDde.TypeUse(), dorquin::CK_TypeUse::TObligatory);
            EXPECT_EQ(f.dqnImp.TypeUse(), dorquin::CK_TypeUse::TOptional);
            EXPECT_EQ(f.dqnImp.FixedLength(), 11);
            EXPECT_EQ(f.lblNombre.Caption(), "PEREZ JUAN");
            // The list starts disabled; TheRequestTheListAndTheSavedReply expects it enabled once
            // a query has filled it.
            EXPECT_FALSE(f.lstDec.Enabled());
            EXPECT_EQ(f.cmdGenerar.Enabled(), std::string(gen) == "S");
            EXPECT_FALSE(f.CmdVerSip.Enabled());
            std::vector<std::string> titulos;
            for (int c = 1; c <= f.lstDec.ColumnCount(); ++c)
                titulos.push_back(f.lstDec.Column(c).Text());
            EXPECT_EQ(titulos, (std::vector<std::string>{"Declaración", "Importador", "Fecha Ofic.",
                                                         "Estado", " Canal", "Organismo"}));
        });
        EXPECT_EQ(elegida, "");
        EXPECT_EQ(host.Forms().back().owner, "FMain");
    }
}

// In this way of opening, the to-date has TStriking usage while the from-date stays TObligatory as
// in the ordinary opening. The handler is registered before the call because the form is shown
// modally, and it ends with a click on cmdExit so that the modal call can return.
TEST_P(Consulta, OpenedWithTheDateToFieldUncheckedItKeepsThatUsage) {
    host.OnModal("frmDecOfic", [](forms::Form& f) {
        auto& d = static_cast<frmDecOfic&>(f);
        EXPECT_EQ(d.dqnHta.TypeUse(), dorquin::CK_TypeUse::TStriking);
        EXPECT_EQ(d.dqnDde.TypeUse(), dorquin::CK_TypeUse::TObligatory);
        d.cmdExit.UserClick();
    });
    later::frmDecOfic::InitFormHastaLibre(principal);
    EXPECT_EQ(later::frmDecOfic::gDeclaracion(), "");
}

TEST_P(Consulta, TheDateChecksKeepTheFocusInTheField) {
    struct Caso {
        const char* nombre;
        bool hasta;  // the field left: the to-date, else the from-date
        const char* desde;
        const char* hastaTexto;
        const char* caja;  // "" for accepted
    };
    // The first case breaks two rules at once, since 18/12 is after both the operation date and
    // the to-date of 17/12. Its expected 5206 fixes the precedence: the operation date is checked
    // before the order of the two dates. The same reversed range gives 5204 when the from-date is
    // left and 5205 when the to-date is left. Equal dates are accepted from either field.
    const Caso casos[] = {
        {"from after the operation date", false, "18/12/2026", "17/12/2026", "5206 - Mensaje 5206"},
        {"from after to", false, "16/12/2026", "15/12/2026", "5204 - Mensaje 5204"},
        {"to after the operation date", true, "17/12/2026", "18/12/2026", "5207 - Mensaje 5207"},
        {"to before from", true, "17/12/2026", "16/12/2026", "5205 - Mensaje 5205"},
        {"both on the operation date", false, "17/12/2026", "17/12/2026", ""},
        {"both on the operation date, to", true, "17/12/2026", "17/12/2026", ""},
    };
    Abre([&](frmDecOfic& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // Clearing the record for each case lets the count of exactly one box, or none, refer
            // to this case alone.
            host.ClearRecord();
            f.dqnDde.SetText(c.desde);
            f.dqnHta.SetText(c.hastaTexto);
            dorquin::Dorquin& campo = c.hasta ? f.dqnHta : f.dqnDde;
            // A refused case leaves the focus in its field, so moving to the other date field for
            // the next case runs the check of the field being left, now with the new dates. The
            // order of cases matters here: the third enters the to-date from a from-date of 17/12
            // with a to-date of 18/12, which that check accepts.
            ASSERT_TRUE(campo.SetFocus());
            // Moving on to the importer field is what triggers the check; SetFocus returns false
            // when the date field refuses to let go.
            const bool dejo = f.dqnImp.SetFocus();
            EXPECT_EQ(dejo, std::string(c.caja).empty());
            if (*c.caja) {
                ASSERT_EQ(host.Boxes().size(), 1u);
                EXPECT_EQ(host.LastBox().prompt, c.caja);
                EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
                EXPECT_TRUE(campo.HasFocus());
            } else {
                EXPECT_TRUE(host.Boxes().empty());
            }
        }
        f.dqnDde.SetText("17/12/2026");
        f.dqnHta.SetText("17/12/2026");
    });
    // Neither the refused nor the accepted focus changes may send a request; that is left to the
    // query button.
    EXPECT_TRUE(consddt.Pedidos().empty());
}

TEST_P(Consulta, TheRequestTheListAndTheSavedReply) {
    // The reply is tied to this importer and the "001" argument. Its sixth field is the name that
    // lblNomImp must show later.
    servicios.Responde(
        "sd_ipr", {"30999999994", "001"},
        testsupport::Ok({{"30999999994", "", "", "", "", "ACME SA", "", "", "", ""}}));
    Abre([&](frmDecOfic& f) {
        Consulta10(f);
        // Without an importer, field 2 stays empty.
        ASSERT_EQ(consddt.Pedidos().size(), 1u);
        // The first line of the request carries from-date, to-date, importer, the user's CUIT and
        // the customs code, in that order. The empty third entry keeps its place, so the later
        // fields don't shift.
        EXPECT_EQ(consddt.Pedidos()[0][0], (std::vector<std::string>{"10/12/2026", "17/12/2026", "",
                                                                     Globales::gCuit, "001"}));
        EXPECT_TRUE(f.lstDec.Enabled());
        // Columna counts columns from 0, while Column and Item count from 1: index 4 below is the
        // column that Column(5) titles " Canal".
        EXPECT_EQ(Columna(f.lstDec, 0),
                  (std::vector<std::string>{"26001IC04000002Y", "26001IC04000001X"}));
        EXPECT_EQ(Columna(f.lstDec, 1), (std::vector<std::string>{"BETA SRL", "ACME SA"}));
        EXPECT_EQ(Columna(f.lstDec, 2), (std::vector<std::string>{"16/12/2026", "15/12/2026"}));
        EXPECT_EQ(Columna(f.lstDec, 4), (std::vector<std::string>{"V", "R"}));
        EXPECT_EQ(Columna(f.lstDec, 5), (std::vector<std::string>{"", ""}));
        EXPECT_EQ(f.lblNumero.Caption(), "2");
        EXPECT_TRUE(std::filesystem::exists(Archivo()));

        // An importer: its name shown, the list emptied, the request carries it.
        f.dqnImp.SetFocus();
        f.dqnImp.SetText("30999999994");
        // Leaving the importer field is what looks up the name and empties the list, so the focus
        // has to move before the labels are read.
        f.dqnDde.SetFocus();
        EXPECT_EQ(f.lblNomImp.Caption(), "ACME SA");
        EXPECT_EQ(f.lstDec.ItemCount(), 0);
        EXPECT_EQ(f.lblNumero.Caption(), "");
        Consulta10(f, "01/12/2026");
        EXPECT_EQ(consddt.Pedidos().back()[0][2], "30999999994");
        EXPECT_EQ(Columna(f.lstDec, 0),
                  (std::vector<std::string>{"26001IC04000001X", "26001IC04000003Z"}));

        // A refusal is shown by the call layer and the list keeps what it showed.
        host.ClearRecord();
        consddt.Rechaza(std::vector<std::string>{"ERR", "Servicio suspendido"});
        f.cmdCons.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "Servicio suspendido");
        EXPECT_EQ(f.lstDec.ItemCount(), 2);
        // Nothing in the period: 8023.
        consddt.Rechaza(std::nullopt);
        // Both ends become 01/11/2026, a single day before the listed declarations of December, so
        // the reply has no rows. Moving only the from-date back would leave them inside the
        // period.
        f.dqnHta.SetText("01/11/2026");
        Consulta10(f, "01/11/2026");
        EXPECT_EQ(host.LastBox().prompt, "8023 - Mensaje 8023");
    });
    EXPECT_FALSE(std::filesystem::exists(Archivo()));
}

TEST_P(Consulta, TheDetailHasSevenOrNineLines) {
    // Prompts are compared whole, so leading spaces and line ends count. The seven-line text ends
    // with a line break, whereas the nine-line one ends right after the AVC identifier.
    const std::string sin = rt::Space(15) + "Despacho :  26001IC04000001X\r\n" + rt::Space(19) +
                            "Nombre :  ACME SA\r\nFecha Oficialización :  15/12/2026\r\n" +
                            rt::Space(20) + "Estado :  OFIC\r\n" + rt::Space(22) +
                            "Canal :  R\r\n" + rt::Space(10) + "Total a pagar :  1.234,50\r\n" +
                            rt::Space(4) + "Total a garantizar :  0,00\r\n";
    const std::string con = rt::Space(15) + "Despacho :  26001IC04000002Y\r\n" + rt::Space(19) +
                            "Nombre :  BETA SRL\r\nFecha Oficialización :  16/12/2026\r\n" +
                            rt::Space(20) + "Estado :  OFIC\r\n" + rt::Space(22) +
                            "Canal :  V\r\n" + rt::Space(10) + "Total a pagar :  0,00\r\n" +
                            rt::Space(4) + "Total a garantizar :  250,75\r\n" + rt::Space(13) +
                            "Fecha AVC :  17/12/2026\r\n" + rt::Space(4) +
                            "Identificador AVC :  AVC0001";
    const std::string elegida = Abre([&](frmDecOfic& f) {
        Consulta10(f);
        host.ClearRecord();
        // Rows arrive as 26001IC04000002Y, then 26001IC04000001X, so item 2 gives the seven-line
        // box first and item 1 the nine-line box second. Each double click also makes its row the
        // chosen declaration, which is why the last one, ending in 2Y, is handed back.
        f.lstDec.UserDblClickItem(f.lstDec.Item(2));
        f.lstDec.UserDblClickItem(f.lstDec.Item(1));
        ASSERT_EQ(host.Boxes().size(), 2u);
        EXPECT_EQ(host.Boxes()[0].prompt, sin);
        EXPECT_EQ(host.Boxes()[1].prompt, con);
        EXPECT_EQ(host.Boxes()[1].title, "Datos de la declaración elegida");
        EXPECT_EQ(host.Boxes()[1].icon, 0);
        EXPECT_EQ(host.Boxes()[1].buttons, forms::mb::OKOnly);
        EXPECT_EQ(f.gDeclaracion, "26001IC04000002Y");
    });
    EXPECT_EQ(elegida, "26001IC04000002Y");
}

TEST_P(Consulta, SortingSkipsTheThirdColumnAndSalirHandsTheSelectedRow) {
    const std::string elegida = Abre([&](frmDecOfic& f) {
        Consulta10(f, "01/12/2026");
        // The arrival order is captured rather than spelled out, because the point is only that
        // clicking the third column, the date, leaves it untouched and the list unsorted.
        const auto llegada = Columna(f.lstDec, 0);
        f.lstDec.UserClickColumn(f.lstDec.Column(3));
        EXPECT_EQ(Columna(f.lstDec, 0), llegada);
        EXPECT_FALSE(f.lstDec.Sorted());
        f.lstDec.UserClickColumn(f.lstDec.Column(1));
        const auto primera = Columna(f.lstDec, 0);
        f.lstDec.UserClickColumn(f.lstDec.Column(1));
        const auto segunda = Columna(f.lstDec, 0);
        EXPECT_EQ(primera, (std::vector<std::string>{"26001IC04000003Z", "26001IC04000002Y",
                                                     "26001IC04000001X"}));
        // A second click on the same column reverses the order. The first gives 3Z, 2Y, 1X, so the
        // second gives 1X, 2Y, 3Z and puts the row ending in 3Z at item 3, the one selected next.
        EXPECT_EQ(segunda, (std::vector<std::string>(primera.rbegin(), primera.rend())));
        f.lstDec.UserClickItem(f.lstDec.Item(3));  // 26001IC04000003Z
        // A single click is enough to select: no detail box was opened, yet "&Salir" hands over
        // the selected row and hides the form.
        f.cmdExit.UserClick();
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_EQ(elegida, "26001IC04000003Z");
    EXPECT_FALSE(std::filesystem::exists(Archivo()));
}

TEST_P(Consulta, GeneratingNeedsARowAndTheRetrievalPlaceholderFailsPlainly) {
    Registry::RegSetString(Globales::gAppKey, "GenInter", "S");
    Abre([&](frmDecOfic& f) {
        Consulta10(f);
        host.ClearRecord();
        // No row is selected yet, so the click must stop at the selection message.
        f.cmdGenerar.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "Debe seleccionar una declaración");
        EXPECT_EQ(host.LastBox().title, "Error");
        f.lstDec.UserClickItem(f.lstDec.Item(1));
        f.cmdGenerar.UserClick();
        EXPECT_EQ(host.LastBox().title, "VOR - Error");
        // Only the start of the prompt is compared, since rfind with position 0 matches nothing
        // but a prefix; the wording inside the parentheses is left open.
        EXPECT_EQ(host.LastBox().prompt.rfind("Error: 429 (", 0), 0u) << host.LastBox().prompt;
        // After the failure the form must remain usable, with all three buttons enabled.
        EXPECT_TRUE(f.cmdCons.Enabled());
        EXPECT_TRUE(f.cmdExit.Enabled());
        EXPECT_TRUE(f.cmdGenerar.Enabled());
    });
}

TEKAL_ON_BOTH_ENGINES(Consulta);

}  // namespace
