#pragma once
// Qt key events in the original runtime's terms: key codes, shift masks and the
// character codes of KeyPress.
#include <QString>
#include <Qt>
#include <vector>

class QKeyEvent;

namespace qtui {

// The runtime's key code of a Qt key (with the keypad flag for the number pad);
// 0 for a key it had no code for.
int KeyCodeOf(int qtKey, bool keypad);
// The shift mask (1 Shift, 2 Ctrl, 4 Alt) of Qt modifiers.
int ShiftOf(Qt::KeyboardModifiers m);

// The character codes a key press types, as KeyPress receives them: Windows-1252
// codes, other characters as their code points, control characters for Ctrl+letter,
// Backspace, Tab, Enter and Escape. Nothing for Delete, function and cursor keys,
// or while Alt is held (those were system keys).
std::vector<int> KeyPressCodes(int qtKey, Qt::KeyboardModifiers m, const QString& text);

// The text a KeyPress code stands for (the reverse of the mapping above).
QString TextOfCode(int code);
// The KeyPress code of one character (Windows-1252 code, else its code point).
int CodeOfChar(char32_t c);

}  // namespace qtui
