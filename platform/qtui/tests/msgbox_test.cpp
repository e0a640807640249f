/*
 * Puts up a real message box for each BoxCase and checks both what it shows and the Answer it
 * gives back. The test body calls Drive, which arms a polling callback with WhenModal and then
 * waits in RunMessageBox. While the box's event loop runs, the callback copies the box's state
 * into a Seen and ends the box by a click or by Escape. The expectations run after that, on the
 * Seen and the answer alone.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

#include "msgbox.h"
#include "qt_app.h"

namespace qtui {
namespace {

using forms::Answer;
namespace mb = forms::mb;

// What a user does with the box: click the button at an index, or press Escape.
struct BoxCase {
    // Codes from forms::mb joined with |: buttons, icon, default button and SystemModal.
    int flags;
    std::vector<std::string> captions;  // left to right
    int defaultIndex;
    QMessageBox::Icon icon;
    int click;  // -1: press Escape and then, if the box is still up, click button 0
    Answer expected;
};

// Printed as the codes and the action, "YesNo_Question_Default2_Click0": CTest names
// each case by it.
void PrintTo(const BoxCase& c, std::ostream* os) {
    // Both tables are indexed straight from the flags: the low four bits pick the buttons, the
    // three bits from bit 4 the icon. A case must keep to button codes 0 to 5 and icon codes 0 to
    // 4, the entries there are.
    static const char* const kButtons[] = {"OKOnly",      "OKCancel", "AbortRetryIgnore",
                                           "YesNoCancel", "YesNo",    "RetryCancel"};
    static const char* const kIcons[] = {"", "_Critical", "_Question", "_Exclamation",
                                         "_Information"};
    *os << kButtons[c.flags & 0xF] << kIcons[(c.flags >> 4) & 0x7];
    // These two bits count the default button from zero: 1 prints "_Default2", and 0, the first
    // button, prints nothing.
    if (const int def = (c.flags >> 8) & 0x3) *os << "_Default" << def + 1;
    if (c.flags & mb::SystemModal) *os << "_SystemModal";
    if (c.click < 0) {
        *os << "_Escape";
    } else {
        *os << "_Click" << c.click;
    }
}

// Copied while the box is up, because the expectations run after it has ended. defaultIndex stays
// -1 when no button is the default, which no case expects.
struct Seen {
    std::vector<std::string> captions;
    int defaultIndex = -1;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::string title, text;
    bool stillOpenAfterEscape = false;
    bool onTop = false;
};

// Sorts by x position, since the order of buttons() need not be the order on the screen.
std::vector<QPushButton*> ButtonsLeftToRight(QMessageBox* box) {
    std::vector<QPushButton*> out;
    for (QAbstractButton* b : box->buttons()) out.push_back(static_cast<QPushButton*>(b));
    std::sort(out.begin(), out.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    return out;
}

// The callback has to be armed before RunMessageBox, which returns only once the box is answered.
// It refers to c and seen, which are still alive because it runs inside that call.
Seen Drive(const BoxCase& c, Answer* answer) {
    Seen seen;
    test::WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // Lays the box out, so that the buttons have their final x() before they are sorted.
        box->adjustSize();
        const auto buttons = ButtonsLeftToRight(box);
        for (size_t i = 0; i < buttons.size(); ++i) {
            seen.captions.push_back(buttons[i]->text().toStdString());
            if (buttons[i] == box->defaultButton()) seen.defaultIndex = static_cast<int>(i);
        }
        seen.icon = box->icon();
        seen.title = box->windowTitle().toStdString();
        seen.text = box->text().toStdString();
        seen.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (c.click >= 0) {
            buttons[static_cast<size_t>(c.click)]->click();
            return;
        }
        // The key is sent to the box itself, so it does not depend on keyboard focus; close() then
        // tries the other way out. A box without an escape button ignores both and stays visible,
        // and the click on button 0 is what lets RunMessageBox return. That is why the Escape
        // cases expect Abort for AbortRetryIgnore and Yes for YesNo.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
        box->close();
        if (box->isVisible()) {
            seen.stillOpenAfterEscape = true;
            buttons[0]->click();
        }
    });
    *answer = RunMessageBox(nullptr, "Texto del mensaje", c.flags, "VOR");
    return seen;
}

class MessageBoxCodes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxCodes, ShowsButtonsAndReturnsAnswer) {
    // The QApplication must exist before a widget is made.
    test::App();
    const BoxCase c = GetParam();
    Answer answer{};
    const Seen seen = Drive(c, &answer);
    EXPECT_EQ(seen.captions, c.captions);
    EXPECT_EQ(seen.defaultIndex, c.defaultIndex);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.title, "VOR");
    EXPECT_EQ(seen.text, "Texto del mensaje");
    EXPECT_EQ(answer, c.expected);
    // Escape works only where Windows lets it: Cancel or a lone OK.
    if (c.click < 0) {
        // For example, YesNoCancel has "Cancelar" and must close on Escape, while YesNo has two
        // captions and no "Cancelar", so it must still be open.
        const bool escapable =
            c.captions.size() == 1 ||
            std::find(c.captions.begin(), c.captions.end(), "Cancelar") != c.captions.end();
        EXPECT_EQ(seen.stillOpenAfterEscape, !escapable);
    }
    EXPECT_EQ(seen.onTop, (c.flags & mb::SystemModal) != 0);
}

// Compared with the button texts exactly, "&" mnemonics included.
const std::vector<std::string> kOk{"Aceptar"};
const std::vector<std::string> kOkCancel{"Aceptar", "Cancelar"};
const std::vector<std::string> kAri{"&Anular", "&Reintentar", "&Omitir"};
const std::vector<std::string> kYnc{"&Sí", "&No", "Cancelar"};
const std::vector<std::string> kYn{"&Sí", "&No"};
const std::vector<std::string> kRc{"&Reintentar", "Cancelar"};

// The default index counts from zero, so DefaultButton2 expects 1. Every button set and every icon
// appears at least once.
INSTANTIATE_TEST_SUITE_P(
    Codes, MessageBoxCodes,
    ::testing::Values(
        BoxCase{mb::OKOnly, kOk, 0, QMessageBox::NoIcon, 0, Answer::OK},
        BoxCase{mb::OKOnly | mb::Critical, kOk, 0, QMessageBox::Critical, -1, Answer::OK},
        BoxCase{mb::OKCancel | mb::Question, kOkCancel, 0, QMessageBox::Question, -1,
                Answer::Cancel},
        BoxCase{mb::OKCancel | mb::DefaultButton2, kOkCancel, 1, QMessageBox::NoIcon, 0,
                Answer::OK},
        BoxCase{mb::AbortRetryIgnore | mb::Exclamation | mb::DefaultButton3, kAri, 2,
                QMessageBox::Warning, 1, Answer::Retry},
        BoxCase{mb::AbortRetryIgnore, kAri, 0, QMessageBox::NoIcon, -1, Answer::Abort},
        BoxCase{mb::YesNoCancel | mb::Information, kYnc, 0, QMessageBox::Information, 1,
                Answer::No},
        BoxCase{mb::YesNoCancel, kYnc, 0, QMessageBox::NoIcon, -1, Answer::Cancel},
        BoxCase{mb::YesNo | mb::Question | mb::DefaultButton2, kYn, 1, QMessageBox::Question, 0,
                Answer::Yes},
        BoxCase{mb::YesNo | mb::SystemModal, kYn, 0, QMessageBox::NoIcon, -1, Answer::Yes},
        BoxCase{mb::RetryCancel | mb::Critical, kRc, 0, QMessageBox::Critical, 0, Answer::Retry},
        // A default button beyond the buttons falls back to the first.
        BoxCase{mb::YesNo | mb::DefaultButton3, kYn, 0, QMessageBox::NoIcon, 1, Answer::No}));

}  // namespace
}  // namespace qtui
