#pragma once
// Helpers shared by the model's sources.
#include <string>
#include <string_view>
#include <utility>

#include "rt/error.h"

namespace forms::detail {

inline constexpr long kInvalidPropertyValue = 380;
inline constexpr long kInvalidArrayIndex = 381;
inline constexpr long kReadOnly = 383;
inline constexpr long kObjectUnloaded = 364;
inline constexpr long kAlreadyShown = 400;
inline constexpr long kIndexOutOfBounds = 35600;
inline constexpr long kKeyNotUnique = 35602;

[[noreturn]] inline void Fail(long number, std::string_view who, std::string description) {
    rt::Raise(number, std::string(who), std::move(description));
}
[[noreturn]] inline void InvalidValue(std::string_view who) {
    Fail(kInvalidPropertyValue, who, "Invalid property value");
}
[[noreturn]] inline void InvalidCall(std::string_view who) {
    Fail(rt::err::kInvalidProcedureCall, who, "Invalid procedure call or argument");
}
[[noreturn]] inline void OutOfBounds(std::string_view who) {
    Fail(kIndexOutOfBounds, who, "Index out of bounds");
}

// A character code of KeyPress (Windows-1252 code, or a code point above 255) as
// UTF-8 text, and back.
std::string CharOfCode(int code);
int CodeOfChar(char32_t c);

// A user's gesture reaches a form or a control: counted (forms::Gestures).
void NewGesture();
// While the program waits for the user (a box, a modal form, a popup menu, a file dialog,
// DoEvents), the press being handled is set aside: what the user does there counts apart.
class GestureAside {
  public:
    GestureAside();
    ~GestureAside();
    GestureAside(const GestureAside&) = delete;
    GestureAside& operator=(const GestureAside&) = delete;

  private:
    bool wasOpen_;
    unsigned long wasNumber_;
};

}  // namespace forms::detail

namespace forms::detail {
// Assigns when different; true when the value changed.
template <class T, class U>
bool Assign(T& field, U&& v) {
    if (field == v) return false;
    field = std::forward<U>(v);
    return true;
}
}  // namespace forms::detail
