#pragma once
// Small value types of the form model: colours, fonts, pointers, key codes and
// shortcuts. Every position and size of the model is in twips (1440 to the inch,
// 15 to a pixel on screen).
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

inline constexpr int kTwipsPerPixel = 15;

// Colours as the original runtime kept them: &HBBGGRR. A value with the high bit
// set (&H800000nn) names a system colour nn, resolved by the host.
using Color = uint32_t;
namespace color {
inline constexpr Color Black = 0x000000;
inline constexpr Color White = 0xFFFFFF;
inline constexpr Color Grey = 0xC0C0C0;
inline constexpr Color DarkGrey = 0x808080;
inline constexpr Color DarkBlue = 0x800000;
inline constexpr Color Red = 0x0000FF;
inline constexpr Color LightYellow = 0xC0FFFF;
inline constexpr Color SysAppWorkspace = 0x8000000C;
inline constexpr Color SysButtonFace = 0x8000000F;
inline constexpr Color SysMenu = 0x80000004;
inline constexpr Color SysWindow = 0x80000005;
inline constexpr Color SysWindowText = 0x80000008;
inline constexpr Color SysButtonText = 0x80000012;
inline constexpr bool IsSystem(Color c) {
    return (c & 0x80000000u) != 0;
}
}  // namespace color

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int weight = 400;
    int charset = 0;
    friend bool operator==(const Font&, const Font&) = default;
};

// Mouse pointers of the original runtime (the values the original program sets).
enum class MousePointer : int { Default = 0, Arrow = 1, Cross = 2, IBeam = 3, Hourglass = 11 };

enum class Alignment : int { Left = 0, Right = 1, Center = 2 };

// A picture: the name of an image resource or file the host loads; empty for none.
using Picture = std::string;

// Key codes (the KeyDown codes of the original runtime).
namespace key {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Menu = 18;  // Alt
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Apps = 93;  // the context-menu key
inline constexpr int F1 = 112;
inline constexpr int F(int n) {
    return F1 + n - 1;
}  // F(1) … F(12)
inline constexpr int F12 = 123;
// Letters and digits use their capital ASCII codes: 'A' … 'Z', '0' … '9'.
}  // namespace key

// Shift states of key and mouse events (bit mask).
namespace shift {
inline constexpr int None = 0;
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace shift

// Mouse buttons of mouse events.
namespace button {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 4;
}  // namespace button

// A menu shortcut: a key code and a shift state. Empty when keyCode is 0.
struct Shortcut {
    int keyCode = 0;
    int shift = 0;
    bool Empty() const { return keyCode == 0; }
    // "F3", "Ctrl+X", "Shift+F5", "Ctrl+Shift+F2", "Del", "Ins", "Shift+Del".
    // Raises invalid procedure call (5) for a text it does not know.
    static Shortcut Parse(std::string_view text);
    std::string ToString() const;  // the same form as Parse reads; "" when empty
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// The access-key letter of a caption ("&Aceptar" → 'A'), upper case; 0 when none.
// "&&" stands for a literal "&".
char AccessKey(std::string_view caption);
// The caption as shown, without the access-key marks.
std::string StripAccessKey(std::string_view caption);

}  // namespace forms
