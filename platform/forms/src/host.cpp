#include "forms/host.h"
#include <atomic>

#include "forms/controls.h"
#include "forms/form.h"
#include "rt/error.h"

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

}  // namespace

Host& Host::Current() {
    return gCurrent ? *gCurrent : gNoHost;
}

Host* Host::SetCurrent(Host* host) {
    Host* previous = gCurrent;
    gCurrent = host;
    return previous;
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

Answer MsgBox(std::string_view prompt, int buttons, std::string_view title) {
    MsgBoxRequest r;
    r.prompt = std::string(prompt);
    r.buttons = buttons;
    r.title = title.empty() ? gAppTitle : std::string(title);
    return Host::Current().MsgBox(r);
}

std::string InputBox(std::string_view prompt, std::string_view title,
                     std::string_view defaultText) {
    InputBoxRequest r;
    r.prompt = std::string(prompt);
    r.title = title.empty() ? gAppTitle : std::string(title);
    r.defaultText = std::string(defaultText);
    return Host::Current().InputBox(r).value_or(std::string());
}

void DoEvents() {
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
