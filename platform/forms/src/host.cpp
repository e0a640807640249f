#include "forms/host.h"
#include <atomic>

#include "forms/controls.h"
#include "forms/form.h"
#include "internal.h"
#include "rt/error.h"
#include "rt/text.h"

namespace forms {

namespace {

// Stands in while no host is installed: what needs a user fails plainly.
class NoHost final : public Host {
  public:
    [[noreturn]] static void NotAvailable() {
        rt::Raise(rt::err::kNotAvailable, "forms.Host", "No window host is available");
    }
    void FormLoaded(Form&) override {}
    void FormUnloaded(Form&) override {}
    void ShowForm(Form&, Form*) override { NotAvailable(); }
    void ShowModal(Form&, Form*) override { NotAvailable(); }
    void HideForm(Form&) override {}
    Menu* PopupMenu(Form&, Menu&, std::optional<int>, std::optional<int>) override {
        NotAvailable();
    }
    void TimerChanged(Timer&) override {}
    Answer MsgBox(const MsgBoxRequest&) override { NotAvailable(); }
    std::optional<std::string> InputBox(const InputBoxRequest&) override { NotAvailable(); }
    bool FileDialog(FileDialogRequest&) override { NotAvailable(); }
    void DoEvents() override {}
    void SetMousePointer(MousePointer p) override { pointer_ = p; }
    MousePointer GetMousePointer() const override { return pointer_; }
    void Beep() override {}
    int ScreenWidth() const override { NotAvailable(); }
    int ScreenHeight() const override { NotAvailable(); }
    double TextWidth(const Font&, std::string_view) override { NotAvailable(); }
    double TextHeight(const Font&) override { NotAvailable(); }

  private:
    MousePointer pointer_ = MousePointer::Default;
};

NoHost gNoHost;
Host* gCurrent = nullptr;
std::string gAppTitle;
unsigned long gGestures = 0;
bool gGestureOfHost = false;  // the current host has taken a gesture
// The press of the user that is one gesture (OneGesture), and the gesture it counted (0 none).
bool gPressOpen = false;
unsigned long gPressGesture = 0;

}  // namespace

Host& Host::Current() {
    return gCurrent ? *gCurrent : gNoHost;
}

Host* Host::SetCurrent(Host* host) {
    Host* previous = gCurrent;
    gCurrent = host;
    gGestureOfHost = false;
    return previous;
}

unsigned long Gestures() {
    return gGestureOfHost ? gGestures : 0;
}

void detail::NewGesture() {
    if (gPressOpen && gPressGesture != 0 && gPressGesture == Gestures()) return;
    ++gGestures;
    gGestureOfHost = true;
    if (gPressOpen) gPressGesture = gGestures;
}

OneGesture::OneGesture(unsigned long pressed) : wasOpen_(gPressOpen), wasNumber_(gPressGesture) {
    gPressOpen = true;
    gPressGesture = pressed != 0 && pressed == Gestures() ? pressed : 0;
}

OneGesture::~OneGesture() {
    gPressOpen = wasOpen_;
    gPressGesture = wasNumber_;
}

unsigned long OneGesture::Number() const {
    return gPressGesture == Gestures() ? gPressGesture : 0;
}

detail::GestureAside::GestureAside() : wasOpen_(gPressOpen), wasNumber_(gPressGesture) {
    gPressOpen = false;
    gPressGesture = 0;
}

detail::GestureAside::~GestureAside() {
    gPressOpen = wasOpen_;
    gPressGesture = wasNumber_;
}

namespace {
std::function<void(const rt::Error&)>& ErrorBoxSlot() {
    static std::function<void(const rt::Error&)> box;
    return box;
}
}  // namespace

void SetErrorBox(std::function<void(const rt::Error&)> box) {
    ErrorBoxSlot() = std::move(box);
}

void ErrorBox(const rt::Error& e) {
    if (const auto& box = ErrorBoxSlot()) return box(e);
    MsgBox("Error: " + std::to_string(e.Number()) + " (" + e.Description() + ")", mb::Critical);
}

void SetAppTitle(std::string title) {
    gAppTitle = std::move(title);
}
const std::string& AppTitle() {
    return gAppTitle;
}

namespace {

// The length of the valid UTF-8 sequence that starts at s[i]; 0 when none does.
size_t SequenceAt(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80             ? 1
                     : (b & 0xE0) == 0xC0 ? 2
                     : (b & 0xF0) == 0xE0 ? 3
                     : (b & 0xF8) == 0xF0 ? 4
                                          : 0;
    if (n == 0 || i + n > s.size()) return 0;
    return rt::IsValidUtf8(s.substr(i, n)) ? n : 0;
}

// A character no box shows as it is: a control other than tab and the line ends (C0,
// DEL and C1).
bool IsControl(char32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7F && c <= 0x9F);
}

// The text as a box shows it: the program's texts are UTF-8 and stand as they are; a
// byte that starts no valid sequence, and a control character, become "\xNN" (the byte,
// or the character's code), never what a window would make of them.
std::string Legible(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t n = SequenceAt(s, i);
        const std::string_view seq = s.substr(i, n ? n : 1);
        const char32_t c = n ? rt::ToU32(seq).front() : 0;
        if (n && !IsControl(c)) {
            out += seq;
        } else {
            const unsigned v = n ? static_cast<unsigned>(c) : static_cast<unsigned char>(s[i]);
            out += {'\\', 'x', kHex[v >> 4], kHex[v & 0xF]};
        }
        i += seq.size();
    }
    return out;
}

}  // namespace

namespace {
std::function<bool(std::string_view)>& BoxCheck() {
    static std::function<bool(std::string_view)> check;
    return check;
}
}  // namespace

void SetBoxCheck(std::function<bool(std::string_view prompt)> check) {
    BoxCheck() = std::move(check);
}

Answer MsgBox(std::string_view prompt, int buttons, std::string_view title) {
    if (const auto& check = BoxCheck(); check && !check(prompt))
        return (buttons & 0xF) == mb::OKOnly ? Answer::OK : Answer::Cancel;
    MsgBoxRequest r;
    r.prompt = Legible(prompt);
    r.buttons = buttons;
    r.title = Legible(title.empty() ? std::string_view(gAppTitle) : title);
    detail::GestureAside aside;
    return Host::Current().MsgBox(r);
}

std::string InputBox(std::string_view prompt, std::string_view title,
                     std::string_view defaultText) {
    InputBoxRequest r;
    r.prompt = Legible(prompt);
    r.title = Legible(title.empty() ? std::string_view(gAppTitle) : title);
    r.defaultText = std::string(defaultText);
    detail::GestureAside aside;
    return Host::Current().InputBox(r).value_or(std::string());
}

void DoEvents() {
    detail::GestureAside aside;
    Host::Current().DoEvents();
}
void Beep() {
    Host::Current().Beep();
}
namespace {
std::atomic<int> gBusy{0};
}  // namespace

BusyScope::BusyScope() {
    ++gBusy;
}
BusyScope::~BusyScope() {
    if (--gBusy != 0) return;
    try {
        Host::Current().BusyEnded();
    } catch (...) {
        // A host that is gone holds no activation.
    }
}
bool IsBusy() {
    return gBusy.load() > 0;
}

MousePointer ScreenMousePointer() {
    return Host::Current().GetMousePointer();
}
void SetScreenMousePointer(MousePointer p) {
    Host::Current().SetMousePointer(p);
}
int ScreenWidth() {
    return Host::Current().ScreenWidth();
}
int ScreenHeight() {
    return Host::Current().ScreenHeight();
}
double TextWidth(const Font& font, std::string_view text) {
    return Host::Current().TextWidth(font, text);
}
double TextHeight(const Font& font) {
    return Host::Current().TextHeight(font);
}

}  // namespace forms
