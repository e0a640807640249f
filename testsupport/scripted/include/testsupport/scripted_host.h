#pragma once
// The scripted host: forms run without a display. A test says beforehand what the
// user does when a form opens modally, a message box, input box, file dialog or
// pop-up menu appears, and reads back afterwards everything that was shown.
//
//     testsupport::ScriptedHost host;           // current host for its lifetime
//     host.OnModal("frmInputBox", [](forms::Form& f) { ... press a button ... });
//     host.Answer(forms::Answer::Yes);          // the next message box
//     RunTheCode();
//     EXPECT_EQ(host.LastBox().prompt, "¿Confirma?");
//
// Anything the script did not foresee is a problem: a modal form without an
// action (the form is hidden and std::logic_error thrown), a modal form still
// shown after its action, a question box without an answer (answered with its
// default button), an answer that is not one of the box's buttons. Problems and
// scripted steps left unused fail the running test when the host is destroyed,
// unless the test took them with TakeProblems / ClearScript.
//
// Text metrics are fixed so that tests of text cutting are exact: every
// character is kCharWidthPerPoint twips wide per point of the font's size
// (a 10-point font: 100 twips a character), bold or not, and a line is
// kLineHeightPerPoint twips high per point.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/forms.h"

namespace testsupport {

struct ShownBox {
    std::string prompt;
    std::string title;
    int buttons = 0;  // forms::mb::OKOnly … RetryCancel
    int icon = 0;     // forms::mb::Critical … Information, 0 for none
    int defaultButton = 0;
    bool systemModal = false;
    forms::Answer answer = forms::Answer::OK;
    forms::MousePointer pointer = forms::MousePointer::Default;  // the screen's, as shown
};

struct ShownInput {
    forms::InputBoxRequest request;
    std::optional<std::string> answer;
};

struct ShownFileDialog {
    forms::FileDialogRequest request;  // as asked
    std::optional<std::string> answer;
};

struct ShownForm {
    std::string name;
    bool modal = false;
    std::string owner;  // "" for none
    std::string caption;
};

struct ShownPopup {
    std::string form;
    std::string menu;
    std::optional<int> x, y;
    std::string chosen;  // "" for none
};

class ScriptedHost : public forms::Host {
  public:
    static constexpr double kCharWidthPerPoint = 10;
    static constexpr double kLineHeightPerPoint = 24;

    ScriptedHost();  // becomes the current host; the previous one comes back after
    ~ScriptedHost() override;
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    // ---- Script ------------------------------------------------------------
    using FormAction = std::function<void(forms::Form&)>;
    // The next modal opening of the form named formName runs action (once each,
    // in order); OnEveryModal serves every opening that has no one-time action.
    void OnModal(std::string formName, FormAction action);
    void OnEveryModal(std::string formName, FormAction action);
    // Answers for the next message boxes, in order.
    void Answer(forms::Answer a);
    // Answers for the next input boxes; nullopt cancels.
    void AnswerInput(std::optional<std::string> text);
    // Answers for the next file dialogs: the chosen path, nullopt cancels.
    void AnswerFile(std::optional<std::string> path);
    // The item (by name) chosen in the next pop-up menu; "" chooses none.
    void ChoosePopup(std::string menuName);
    // Run at every DoEvents (what the user does while a long run yields).
    void OnDoEvents(std::function<void()> action);
    // Drops whatever of the script was not used, so that it fails nothing.
    void ClearScript();

    // ---- What was shown ------------------------------------------------------
    const std::vector<ShownBox>& Boxes() const { return boxes_; }
    const ShownBox& LastBox() const;  // fails the test when none was shown
    // Each box shown as "title|prompt", in order.
    std::vector<std::string> BoxTexts() const;
    const std::vector<ShownInput>& Inputs() const { return inputs_; }
    const std::vector<ShownFileDialog>& FileDialogs() const { return fileDialogs_; }
    const std::vector<ShownForm>& Forms() const { return forms_; }
    const std::vector<ShownPopup>& Popups() const { return popups_; }
    int Beeps() const { return beeps_; }
    int DoEventsCalls() const { return doEvents_; }
    // Every pointer set, in order.
    const std::vector<forms::MousePointer>& PointerHistory() const { return pointers_; }
    void ClearRecord();

    // ---- Timers --------------------------------------------------------------
    // Raises Timer once on every running timer of the loaded forms; returns how many.
    int FireTimers();
    // Raises Timer on one timer when it is running; returns whether it ran.
    bool FireTimer(forms::Timer& timer);

    // ---- Problems ------------------------------------------------------------
    const std::vector<std::string>& Problems() const { return problems_; }
    std::vector<std::string> TakeProblems();

    void SetScreenSize(int widthTwips, int heightTwips);

    // ---- Web pages -----------------------------------------------------------
    // What the browser controls find at an address (compared exactly): a document
    // with its text, which may go on by itself to another address once complete (as
    // a page that forwards), or a redirect. The host is the engine of every browser
    // control of a form from the time the form loads.
    void AddPage(std::string url, std::string text, std::string then = "");
    void AddRedirect(std::string url, std::string target);
    // Loads what the controls were asked to open, in order: for each navigation
    // DownloadBegin, then DocumentComplete at the address reached after redirects,
    // with its text; pages that go on by themselves and navigations the handlers
    // start meanwhile are loaded too. An address without a page is a problem. Returns
    // how many documents completed.
    int LoadPages();
    // Every address a browser control was asked to open, in order.
    const std::vector<std::string>& Navigations() const;

    // ---- forms::Host ---------------------------------------------------------
    void FormLoaded(forms::Form& form) override;
    void FormUnloaded(forms::Form&) override {}
    void ShowForm(forms::Form& form, forms::Form* owner) override;
    void ShowModal(forms::Form& form, forms::Form* owner) override;
    void HideForm(forms::Form&) override {}
    forms::Menu* PopupMenu(forms::Form& form, forms::Menu& menu, std::optional<int> x,
                           std::optional<int> y) override;
    void TimerChanged(forms::Timer&) override {}
    forms::Answer MsgBox(const forms::MsgBoxRequest& request) override;
    std::optional<std::string> InputBox(const forms::InputBoxRequest& request) override;
    bool FileDialog(forms::FileDialogRequest& request) override;
    void DoEvents() override;
    void SetMousePointer(forms::MousePointer p) override;
    forms::MousePointer GetMousePointer() const override { return pointer_; }
    void Beep() override { ++beeps_; }
    int ScreenWidth() const override { return screenWidth_; }
    int ScreenHeight() const override { return screenHeight_; }
    double TextWidth(const forms::Font& font, std::string_view text) override;
    double TextHeight(const forms::Font& font) override;

  private:
    void Problem(std::string text);
    // Form names compare ignoring case, as the program's names do.
    struct NameLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    class Pages;
    forms::Host* previous_ = nullptr;
    std::unique_ptr<Pages> pages_;
    std::map<std::string, std::deque<FormAction>, NameLess> modalOnce_;
    std::map<std::string, FormAction, NameLess> modalEvery_;
    std::deque<forms::Answer> answers_;
    std::deque<std::optional<std::string>> inputAnswers_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::deque<std::string> popupChoices_;
    std::function<void()> onDoEvents_;
    bool inDoEvents_ = false;

    std::vector<ShownBox> boxes_;
    std::vector<ShownInput> inputs_;
    std::vector<ShownFileDialog> fileDialogs_;
    std::vector<ShownForm> forms_;
    std::vector<ShownPopup> popups_;
    std::vector<forms::MousePointer> pointers_;
    int beeps_ = 0;
    int doEvents_ = 0;
    forms::MousePointer pointer_ = forms::MousePointer::Default;
    int screenWidth_ = 1024 * forms::kTwipsPerPixel;
    int screenHeight_ = 768 * forms::kTwipsPerPixel;
    std::vector<std::string> problems_;
};

}  // namespace testsupport
