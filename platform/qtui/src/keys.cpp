/*
 * Translates Qt key events into numeric codes, and single codes back into text. KeyCodeOf finds a
 * key code by range arithmetic and two tables, while KeyPressCodes turns a press into character
 * codes, sending printable text through CodeOfChar. TextOfCode runs the opposite way for one code.
 * The functions share no changing state, so they can be called in any order.
 */
#include "keys.h"

#include <QList>
#include <string>

#include "rt/encoding.h"

namespace qtui {

namespace {

struct KeyMap {
    int qt;
    int code;
};

constexpr KeyMap kKeys[] = {
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    // Punctuation keys of a US layout, the codes the runtime gave them.
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222},
};

// Keys of the number pad: digits 96-105, then * + - . /.
constexpr KeyMap kKeypad[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

}  // namespace

int KeyCodeOf(int qtKey, bool keypad) {
    // Keypad matches are tried first; a keypad key found in neither the digit range nor kKeypad
    // falls through to the ordinary lookup. So Plus gives 107 on the keypad and 187 elsewhere,
    // while keypad Enter still ends at 13 from kKeys.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
        for (const auto& k : kKeypad) {
            if (k.qt == qtKey) return k.code;
        }
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    for (const auto& k : kKeys) {
        if (k.qt == qtKey) return k.code;
    }
    return 0;
}

int ShiftOf(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

int CodeOfChar(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    // Cp1252Code takes UTF-8 here, and a negative result means no code, so the code point is kept:
    // the euro sign gives 128, U+0416 gives 1046.
    const QString s = QString::fromUcs4(&c, 1);
    const int cp = rt::Cp1252Code(s.toStdString());
    return cp >= 0 ? cp : static_cast<int>(c);
}

QString TextOfCode(int code) {
    if (code >= 0x80 && code <= 0xFF) {
        const std::string byte(1, static_cast<char>(code));
        return QString::fromStdString(rt::Cp1252ToUtf8(byte));
    }
    const char32_t c = static_cast<char32_t>(code);
    return QString::fromUcs4(&c, 1);
}

std::vector<int> KeyPressCodes(int qtKey, Qt::KeyboardModifiers m, const QString& text) {
    if (m & Qt::AltModifier) return {};
    // Ctrl is tested only after these keys, so Ctrl+Enter still gives 13. Ctrl with a letter gives
    // its place in the alphabet, A as 1 and Z as 26.
    switch (qtKey) {
        case Qt::Key_Backspace:
            return {8};
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return {9};
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {13};
        case Qt::Key_Escape:
            return {27};
        default:
            break;
    }
    if (m & Qt::ControlModifier) {
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return {qtKey - Qt::Key_A + 1};
        return {};
    }
    std::vector<int> codes;
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF yields one code, not two.
    for (char32_t c : text.toUcs4()) {
        if (c < 0x20 || c == 0x7F) continue;  // Delete and other control keys type nothing
        codes.push_back(CodeOfChar(c));
    }
    return codes;
}

}  // namespace qtui
