#include "msgbox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "window_manager.h"

namespace qtui {

namespace {

struct ButtonSpec {
    forms::Answer answer;
    const char* caption;
};

// The buttons of each button code, left to right, with the captions of a Spanish
// desktop (the language of every other text the program shows).
std::vector<ButtonSpec> ButtonsFor(int code) {
    using A = forms::Answer;
    const ButtonSpec ok{A::OK, "Aceptar"};
    const ButtonSpec cancel{A::Cancel, "Cancelar"};
    const ButtonSpec abort{A::Abort, "&Anular"};
    const ButtonSpec retry{A::Retry, "&Reintentar"};
    const ButtonSpec ignore{A::Ignore, "&Omitir"};
    const ButtonSpec yes{A::Yes, "&Sí"};
    const ButtonSpec no{A::No, "&No"};
    switch (code) {
        case forms::mb::OKCancel:
            return {ok, cancel};
        case forms::mb::AbortRetryIgnore:
            return {abort, retry, ignore};
        case forms::mb::YesNoCancel:
            return {yes, no, cancel};
        case forms::mb::YesNo:
            return {yes, no};
        case forms::mb::RetryCancel:
            return {retry, cancel};
        default:
            return {ok};
    }
}

QMessageBox::Icon IconFor(int code) {
    switch (code) {
        case forms::mb::Critical:
            return QMessageBox::Critical;
        case forms::mb::Question:
            return QMessageBox::Question;
        case forms::mb::Exclamation:
            return QMessageBox::Warning;
        case forms::mb::Information:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

void WhenShown(QDialog& dialog, const std::function<void(QDialog&)>& onShown) {
    if (!onShown) return;
    QTimer::singleShot(0, &dialog, [&dialog, onShown] {
        if (dialog.isVisible()) onShown(dialog);
    });
}

forms::Answer RunMessageBox(QWidget* parent, const QString& text, int flags, const QString& title,
                            const std::function<void(QDialog&)>& onShown) {
    QMessageBox box(parent);
    box.setText(text);
    box.setWindowTitle(title);
    box.setIcon(IconFor(flags & forms::mb::IconMask));
    box.setTextFormat(Qt::PlainText);

    // One role for every button keeps them in the original's left-to-right order and
    // stops Qt from picking an escape button of its own.
    const std::vector<ButtonSpec> specs = ButtonsFor(flags & forms::mb::ButtonsMask);
    std::vector<QPushButton*> buttons;
    for (const auto& spec : specs) {
        buttons.push_back(box.addButton(QString::fromUtf8(spec.caption), QMessageBox::ActionRole));
    }
    size_t defaultIndex = static_cast<size_t>((flags & forms::mb::DefaultMask) / 256);
    if (defaultIndex >= buttons.size()) defaultIndex = 0;
    box.setDefaultButton(buttons[defaultIndex]);

    // Escape and the close box: Cancel when offered, else a lone OK; a box without
    // either (Yes/No, Abort/Retry/Ignore) can only be answered by a button.
    size_t escapeIndex = specs.size();
    for (size_t i = 0; i < specs.size(); ++i) {
        if (specs[i].answer == forms::Answer::Cancel) escapeIndex = i;
    }
    if (escapeIndex == specs.size() && specs.size() == 1) escapeIndex = 0;
    if (escapeIndex < specs.size()) box.setEscapeButton(buttons[escapeIndex]);

    box.setWindowModality(Qt::ApplicationModal);
    if (flags & forms::mb::SystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

    WhenShown(box, onShown);
    {
        FocusReturn back;
        box.exec();
    }
    QAbstractButton* clicked = box.clickedButton();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (clicked == buttons[i]) return specs[i].answer;
    }
    // Closed by the program rather than the user (the application quitting): the
    // answer Escape would give, else the default button's.
    return specs[escapeIndex < specs.size() ? escapeIndex : defaultIndex].answer;
}

}  // namespace qtui
