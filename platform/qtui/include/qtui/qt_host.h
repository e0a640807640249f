#pragma once
// The Qt 6 Widgets host: shows the forms of the model in real windows, keeps the
// widgets and the model in step both ways, and talks to the user with Qt's dialogs.
// Callers need no Qt header; QWidget and QDialog appear only as opaque types for tests.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "forms/host.h"

class QDialog;
class QWidget;

namespace forms {
class Control;
}

namespace qtui {

class HostImpl;

class QtHost final : public forms::Host {
  public:
    // Uses the running QApplication, or creates one from argc and argv (which must
    // outlive the host). Installs itself as the current host; the destructor puts
    // the previous one back.
    QtHost(int& argc, char** argv);
    QtHost();
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // Runs the main loop until no form is loaded any more (or Quit); returns the
    // loop's exit code.
    int Exec();
    void Quit(int code = 0);

    // Called once a shown form's window is on screen and its events have settled,
    // modal or not (for tests and screenshots; nullptr to stop).
    void SetShownHook(std::function<void(forms::Form&)> hook);
    // Called once a message box or an input box is on screen, before it is answered: the
    // box's dialog (a QMessageBox or a QInputDialog), which the hook may answer itself
    // (for tests and screenshots; nullptr to stop).
    void SetBoxHook(std::function<void(QDialog&)> hook);

    // The window of a form and the widget of a control; nullptr when not rendered.
    QWidget* WindowOf(const forms::Form& form) const;
    QWidget* WidgetOf(const forms::Control& control) const;

    // forms::Host
    void FormLoaded(forms::Form& form) override;
    void FormUnloaded(forms::Form& form) override;
    void ShowForm(forms::Form& form, forms::Form* owner) override;
    void ShowModal(forms::Form& form, forms::Form* owner) override;
    void HideForm(forms::Form& form) override;
    forms::Menu* PopupMenu(forms::Form& form, forms::Menu& menu, std::optional<int> x,
                           std::optional<int> y) override;
    void TimerChanged(forms::Timer& timer) override;
    forms::Answer MsgBox(const forms::MsgBoxRequest& request) override;
    std::optional<std::string> InputBox(const forms::InputBoxRequest& request) override;
    bool FileDialog(forms::FileDialogRequest& request) override;
    void DoEvents() override;
    void SetMousePointer(forms::MousePointer p) override;
    forms::MousePointer GetMousePointer() const override;
    void Beep() override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    double TextWidth(const forms::Font& font, std::string_view text) override;
    double TextHeight(const forms::Font& font) override;
    void BusyEnded() override;

  private:
    std::unique_ptr<HostImpl> impl_;
    forms::Host* previous_ = nullptr;
};

// Saves what the form's window shows as a PNG file. Raises 429 when the current
// host is not the Qt host or the form has no window, 75 when the file cannot be
// written.
void SaveScreenshot(const forms::Form& form, const std::string& path);
// The same with one menu of the form's menu bar (by the model's name) open over the
// window, as a user sees it after a click on its title. Raises 5 when the form has no
// such menu in its menu bar.
void SaveScreenshotWithMenu(const forms::Form& form, const std::string& menu,
                            const std::string& path);

}  // namespace qtui
