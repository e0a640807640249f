/*
 * Plays the user for forms that run without a display. A test fills queues of answers and actions
 * first; a modal form, box, dialog or pop-up then takes the front entry of its queue, is recorded
 * and returns at once, so nothing waits for input. Mismatches between script and program collect
 * in problems_ and do not stop the run, except a modal form without an action, which throws. The
 * destructor adds what the queues still hold and turns the list into test failures.
 */
#include "testsupport/scripted_host.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "pages.h"
#include "rt/text.h"

namespace testsupport {

namespace {

// The answers a box with these buttons can give.
bool Offers(int buttons, forms::Answer a) {
    using forms::Answer;
    switch (buttons) {
        case forms::mb::OKOnly:
            return a == Answer::OK;
        case forms::mb::OKCancel:
            return a == Answer::OK || a == Answer::Cancel;
        case forms::mb::AbortRetryIgnore:
            return a == Answer::Abort || a == Answer::Retry || a == Answer::Ignore;
        case forms::mb::YesNoCancel:
            return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
        case forms::mb::YesNo:
            return a == Answer::Yes || a == Answer::No;
        case forms::mb::RetryCancel:
            return a == Answer::Retry || a == Answer::Cancel;
        default:
            return false;
    }
}

// The answer of the box's default button (1st, 2nd or 3rd).
forms::Answer DefaultAnswer(int buttons, int defaultButton) {
    using forms::Answer;
    int n = defaultButton == forms::mb::DefaultButton3   ? 2
            : defaultButton == forms::mb::DefaultButton2 ? 1
                                                         : 0;
    // Rows are indexed by the numeric value of the button constant, and the answers in a row
    // follow the order in which default buttons are counted; reordering either changes what an
    // unscripted box answers.
    static const std::vector<std::vector<Answer>> order = {
        {Answer::OK},
        {Answer::OK, Answer::Cancel},
        {Answer::Abort, Answer::Retry, Answer::Ignore},
        {Answer::Yes, Answer::No, Answer::Cancel},
        {Answer::Yes, Answer::No},
        {Answer::Retry, Answer::Cancel},
    };
    if (buttons < 0 || buttons >= static_cast<int>(order.size())) return Answer::OK;
    const auto& row = order[static_cast<size_t>(buttons)];
    // A default beyond the last button falls back to the last one: DefaultButton3 on a Yes/No box
    // gives n = 2, clamped to 1, so No.
    return row[std::min<size_t>(static_cast<size_t>(n), row.size() - 1)];
}

// An empty result means the queue had nothing. For the input and file queues T is itself an
// optional, so there are two levels: outer empty is unscripted, outer full with inner empty is a
// scripted cancel.
template <class T>
std::optional<T> Pop(std::deque<T>& q) {
    if (q.empty()) return std::nullopt;
    T v = std::move(q.front());
    q.pop_front();
    return v;
}

// Depth first: an item is tested before its sub-items, and those before its next sibling, so the
// first match in that order wins. The root itself is not tested.
forms::Menu* FindItem(forms::Menu& root, const std::string& name) {
    for (forms::Menu* m : root.Items()) {
        if (rt::TextEquals(m->Name(), name)) return m;
        if (forms::Menu* sub = FindItem(*m, name)) return sub;
    }
    return nullptr;
}

}  // namespace

// Pages may only store the callback here and must not report from its own constructor or
// destructor: problems_ is declared after pages_, so it is built later and destroyed earlier.
ScriptedHost::ScriptedHost()
    : pages_(std::make_unique<Pages>([this](std::string p) { Problem(std::move(p)); })) {
    previous_ = forms::Host::SetCurrent(this);
}

ScriptedHost::~ScriptedHost() {
    forms::Host::SetCurrent(previous_);
    // ShowModal leaves empty queues behind for forms it looked up, hence the emptiness test.
    // Actions from OnEveryModal and OnDoEvents may go unused without a problem.
    for (const auto& [name, actions] : modalOnce_)
        if (!actions.empty()) Problem("modal action for " + name + " never used");
    if (!answers_.empty()) Problem("message-box answers left unused");
    if (!inputAnswers_.empty()) Problem("input-box answers left unused");
    if (!fileAnswers_.empty()) Problem("file-dialog answers left unused");
    if (!popupChoices_.empty()) Problem("pop-up choices left unused");
    for (const auto& p : problems_) ADD_FAILURE() << "scripted host: " << p;
}

bool ScriptedHost::NameLess::operator()(const std::string& a, const std::string& b) const {
    return rt::StrComp(a, b, true) < 0;
}

void ScriptedHost::Problem(std::string text) {
    problems_.push_back(std::move(text));
}

std::vector<std::string> ScriptedHost::TakeProblems() {
    std::vector<std::string> out;
    out.swap(problems_);
    return out;
}

// ---- Script ------------------------------------------------------------------------

void ScriptedHost::OnModal(std::string formName, FormAction action) {
    modalOnce_[formName].push_back(std::move(action));
}

void ScriptedHost::OnEveryModal(std::string formName, FormAction action) {
    modalEvery_[formName] = std::move(action);
}

void ScriptedHost::Answer(forms::Answer a) {
    answers_.push_back(a);
}
void ScriptedHost::AnswerInput(std::optional<std::string> text) {
    inputAnswers_.push_back(std::move(text));
}
void ScriptedHost::AnswerFile(std::optional<std::string> path) {
    fileAnswers_.push_back(std::move(path));
}
void ScriptedHost::ChoosePopup(std::string menuName) {
    popupChoices_.push_back(std::move(menuName));
}
void ScriptedHost::OnDoEvents(std::function<void()> action) {
    onDoEvents_ = std::move(action);
}

void ScriptedHost::ClearScript() {
    modalOnce_.clear();
    modalEvery_.clear();
    answers_.clear();
    inputAnswers_.clear();
    fileAnswers_.clear();
    popupChoices_.clear();
    onDoEvents_ = nullptr;
}

std::vector<std::string> ScriptedHost::BoxTexts() const {
    std::vector<std::string> r;
    for (const ShownBox& b : boxes_) r.push_back(b.title + "|" + b.prompt);
    return r;
}

const ShownBox& ScriptedHost::LastBox() const {
    static const ShownBox none;
    if (boxes_.empty()) {
        ADD_FAILURE() << "scripted host: no message box was shown";
        return none;
    }
    return boxes_.back();
}

void ScriptedHost::ClearRecord() {
    boxes_.clear();
    inputs_.clear();
    fileDialogs_.clear();
    forms_.clear();
    popups_.clear();
    pointers_.clear();
    beeps_ = 0;
    doEvents_ = 0;
}

// ---- Forms ---------------------------------------------------------------------------

void ScriptedHost::ShowForm(forms::Form& form, forms::Form* owner) {
    forms_.push_back({form.Name(), false, owner ? owner->Name() : "", form.Caption()});
    form.HostActivated();
}

void ScriptedHost::ShowModal(forms::Form& form, forms::Form* owner) {
    forms_.push_back({form.Name(), true, owner ? owner->Name() : "", form.Caption()});
    forms::Form* previous = forms::ActiveForm();
    const std::string& key = form.Name();
    FormAction action;
    // The lookup creates an empty queue for a name without one. The action leaves the queue before
    // it runs, so a nested opening of the same form gets the next one.
    if (auto& once = modalOnce_[key]; !once.empty()) {
        action = std::move(once.front());
        once.pop_front();
    } else if (auto it = modalEvery_.find(key); it != modalEvery_.end()) {
        action = it->second;
    }
    if (!action) {
        Problem("modal form " + form.Name() + " opened without a scripted action");
        form.Hide();
        throw std::logic_error("scripted host: no action for modal form " + form.Name());
    }
    form.HostActivated();
    // The action stands in for the modal loop: when it returns, the dialog is over. It may unload
    // the form but must not destroy the object, which is queried next.
    action(form);
    if (form.IsLoaded() && form.Visible()) {
        Problem("modal form " + form.Name() + " still shown after its action");
        form.Hide();
    }
    // The form active before gets its activation back, unless it is this same form or has been
    // unloaded or hidden meanwhile.
    if (previous && previous != &form && previous->IsLoaded() && previous->Visible())
        previous->HostActivated();
}

forms::Menu* ScriptedHost::PopupMenu(forms::Form& form, forms::Menu& menu, std::optional<int> x,
                                     std::optional<int> y) {
    ShownPopup p{form.Name(), menu.Name(), x, y, ""};
    forms::Menu* chosen = nullptr;
    // Unlike a question box, a pop-up without a scripted choice is no problem and counts as
    // choosing none. A scripted "" does the same but uses up one entry.
    if (auto choice = Pop(popupChoices_); choice && !choice->empty()) {
        chosen = FindItem(menu, *choice);
        if (!chosen)
            Problem("pop-up menu " + menu.Name() + " has no item " + *choice);
        else
            p.chosen = chosen->Name();
    }
    popups_.push_back(std::move(p));
    return chosen;
}

// ---- Boxes --------------------------------------------------------------------------

forms::Answer ScriptedHost::MsgBox(const forms::MsgBoxRequest& request) {
    ShownBox box;
    box.prompt = request.prompt;
    box.title = request.title;
    // One number packs button set, icon, default button and modality; Offers and DefaultAnswer
    // expect the masked values.
    box.buttons = request.buttons & forms::mb::ButtonsMask;
    box.icon = request.buttons & forms::mb::IconMask;
    box.defaultButton = request.buttons & forms::mb::DefaultMask;
    box.systemModal = (request.buttons & forms::mb::SystemModal) != 0;
    box.pointer = pointer_;
    // An OK-only box takes the next answer too. With just Yes queued, an OK box followed by a
    // Yes/No box uses up the Yes, which is a problem, and leaves the second box unscripted, which
    // is another.
    if (auto a = Pop(answers_)) {
        box.answer = *a;
        if (!Offers(box.buttons, *a))
            Problem("answer " + std::to_string(static_cast<int>(*a)) + " is not a button of \"" +
                    box.prompt + "\"");
    } else {
        box.answer = DefaultAnswer(box.buttons, box.defaultButton);
        if (box.buttons != forms::mb::OKOnly)
            Problem("message box without a scripted answer: \"" + box.prompt + "\"");
    }
    boxes_.push_back(box);
    return box.answer;
}

std::optional<std::string> ScriptedHost::InputBox(const forms::InputBoxRequest& request) {
    ShownInput shown{request, std::nullopt};
    if (auto a = Pop(inputAnswers_))
        shown.answer = *a;
    else
        Problem("input box without a scripted answer: \"" + request.prompt + "\"");
    inputs_.push_back(shown);
    return shown.answer;
}

bool ScriptedHost::FileDialog(forms::FileDialogRequest& request) {
    // Copied before fileName is overwritten below, so the record keeps the request as asked. On a
    // cancel the caller's request stays unchanged.
    ShownFileDialog shown{request, std::nullopt};
    if (auto a = Pop(fileAnswers_))
        shown.answer = *a;
    else
        Problem("file dialog without a scripted answer: \"" + request.title + "\"");
    fileDialogs_.push_back(shown);
    if (!shown.answer) return false;
    request.fileName = *shown.answer;
    return true;
}

// ---- Loop, pointer, timers, metrics ---------------------------------------------------

void ScriptedHost::DoEvents() {
    ++doEvents_;
    // Code run by the action may yield again; the flag keeps the action from recursing into
    // itself, while such calls still count in doEvents_.
    if (onDoEvents_ && !inDoEvents_) {
        inDoEvents_ = true;
        try {
            onDoEvents_();
        } catch (...) {
            // Without this reset an exception from the action would keep it from running at later
            // yields.
            inDoEvents_ = false;
            throw;
        }
        inDoEvents_ = false;
    }
}

void ScriptedHost::SetMousePointer(forms::MousePointer p) {
    pointer_ = p;
    pointers_.push_back(p);
}

bool ScriptedHost::FireTimer(forms::Timer& timer) {
    if (!timer.IsRunning()) return false;
    timer.RaiseTimer();
    return true;
}

namespace {
// Timers among the controls and, inside user controls, their parts.
void CollectTimers(const std::vector<forms::Control*>& controls, std::vector<forms::Timer*>& out) {
    for (forms::Control* c : controls) {
        if (c->GetKind() == forms::Kind::Timer)
            out.push_back(static_cast<forms::Timer*>(c));
        else if (c->GetKind() == forms::Kind::UserControl)
            CollectTimers(c->Children(), out);
    }
}
}  // namespace

int ScriptedHost::FireTimers() {
    std::vector<forms::Timer*> timers;
    for (forms::Form* f : forms::LoadedForms()) CollectTimers(f->Controls(), timers);
    // Running timers are gathered before any is raised, so one started by a handler waits for the
    // next call. FireTimer tests again: with A and B running and A's handler stopping B, only A
    // fires and the result is 1.
    std::vector<forms::Timer*> running;
    for (forms::Timer* t : timers)
        if (t->IsRunning()) running.push_back(t);
    int fired = 0;
    for (forms::Timer* t : running) fired += FireTimer(*t) ? 1 : 0;
    return fired;
}

void ScriptedHost::SetScreenSize(int widthTwips, int heightTwips) {
    screenWidth_ = widthTwips;
    screenHeight_ = heightTwips;
}

// The width of the longest line, as the runtime measured text of several lines.
double ScriptedHost::TextWidth(const forms::Font& font, std::string_view text) {
    // Counts decoded characters, not bytes, and gives a carriage return no width: "ab\r\nabcd" at
    // size 10 measures 10 * 10 * 4 = 400 twips.
    size_t longest = 0, line = 0;
    for (char32_t c : rt::ToU32(text)) {
        if (c == U'\n') {
            line = 0;
        } else if (c != U'\r') {
            longest = std::max(longest, ++line);
        }
    }
    return kCharWidthPerPoint * font.size * static_cast<double>(longest);
}

double ScriptedHost::TextHeight(const forms::Font& font) {
    return kLineHeightPerPoint * font.size;
}

}  // namespace testsupport
