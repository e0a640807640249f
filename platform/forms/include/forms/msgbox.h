#pragma once
// Message-box codes of the original runtime (buttons, icons, default button,
// modality) and its answers. forms::Host::MsgBox takes and returns these.
namespace forms {

namespace mb {
// Buttons.
inline constexpr int OKOnly = 0;
inline constexpr int OKCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
// Icons.
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
// Default button.
inline constexpr int DefaultButton1 = 0;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;
// Modality.
inline constexpr int ApplicationModal = 0;
inline constexpr int SystemModal = 4096;

inline constexpr int ButtonsMask = 7;
inline constexpr int IconMask = 112;
inline constexpr int DefaultMask = 768;
}  // namespace mb

// Answers.
enum class Answer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

}  // namespace forms
