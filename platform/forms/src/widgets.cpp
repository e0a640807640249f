// Tab strip, status bar and month calendar.
#include "forms/calendar.h"
#include "forms/form.h"
#include "forms/statusbar.h"
#include "forms/tabstrip.h"
#include "internal.h"

namespace forms {

using detail::Assign;

// ---- TabStrip ------------------------------------------------------------------------

TabStrip::TabStrip(std::string name, int index, int tabs)
    : Control(Kind::TabStrip, std::move(name), index) {
    // At least one tab must exist, since current_ is used as an index into tabs_.
    if (tabs < 1) detail::InvalidValue(Name());
    tabs_.resize(static_cast<size_t>(tabs));
}

void TabStrip::CheckTab(int i) const {
    if (i < 0 || i >= Tabs()) detail::InvalidValue(Name());
}

void TabStrip::SetTabs(int n) {
    if (n < 1) detail::InvalidValue(Name());
    tabs_.resize(static_cast<size_t>(n));
    NotifyChanged(Prop::Tabs);
    // Comes after the resize, so SetTab checks against the new count. Cutting 5 tabs to 3 while
    // tab 4 is current selects tab 2, and OnTabClick then gets 4, an index the strip no longer
    // has.
    if (current_ >= n) SetTab(n - 1);
}

void TabStrip::SetTab(int i) {
    CheckTab(i);
    int previous = current_;
    if (!Assign(current_, i)) return;
    NotifyChanged(Prop::Selection);
    // The form hears of the turned page before the click handlers run.
    if (Form* f = GetForm()) f->ControlAvailabilityChanged(*this);
    OnTabClick(previous);
}

const std::string& TabStrip::TabCaption(int i) const {
    CheckTab(i);
    return tabs_[static_cast<size_t>(i)].caption;
}

void TabStrip::SetTabCaption(int i, std::string caption) {
    CheckTab(i);
    if (Assign(tabs_[static_cast<size_t>(i)].caption, std::move(caption)))
        NotifyChanged(Prop::Tabs);
}

bool TabStrip::TabEnabled(int i) const {
    CheckTab(i);
    return tabs_[static_cast<size_t>(i)].enabled;
}

void TabStrip::SetTabEnabled(int i, bool v) {
    CheckTab(i);
    if (Assign(tabs_[static_cast<size_t>(i)].enabled, v)) NotifyChanged(Prop::Tabs);
}

bool TabStrip::TabVisible(int i) const {
    CheckTab(i);
    return tabs_[static_cast<size_t>(i)].visible;
}

void TabStrip::SetTabVisible(int i, bool v) {
    CheckTab(i);
    if (Assign(tabs_[static_cast<size_t>(i)].visible, v)) NotifyChanged(Prop::Tabs);
}

void TabStrip::SetTabsPerRow(int n) {
    if (n < 1) detail::InvalidValue(Name());
    if (Assign(tabsPerRow_, n)) NotifyChanged(Prop::Style);
}

void TabStrip::SetTabHeight(int twips) {
    if (twips < 0) detail::InvalidValue(Name());
    if (Assign(tabHeight_, twips)) NotifyChanged(Prop::Style);
}

// Stricter than SetTab, which lets code select a disabled or hidden tab. A bad index raises an
// error even when the strip takes no gestures.
bool TabStrip::UserSelectTab(int i) {
    CheckTab(i);
    if (!AcceptsGesture()) return false;
    const Page& p = tabs_[static_cast<size_t>(i)];
    if (!p.enabled || !p.visible) return false;
    // The focus is asked for first: if it is refused, the tab stays as it was.
    if (!FocusForGesture()) return false;
    SetTab(i);
    return true;
}

// ---- StatusBar ---------------------------------------------------------------------

StatusBar::StatusBar(std::string name, int index)
    : Control(Kind::StatusBar, std::move(name), index) {
    panels_.emplace_back();
}

// Directly on a form the bar keeps just its height and fills the bottom edge: height 300 on a 6000
// by 4000 form gives {0, 3700, 6000, 300}. Inside a container, or without a form, the given
// rectangle stands.
Rect StatusBar::Placement(const Rect& r) const {
    Form* f = GetForm();
    if (!f || Container()) return r;
    return {0, f->ScaleHeight() - r.height, f->ScaleWidth(), r.height};
}

const StatusPanel& StatusBar::Panel(int i) const {
    // Panels are numbered from 1, so Panel(1) is panels_[0] and 0 is out of bounds.
    if (i < 1 || i > PanelCount()) detail::OutOfBounds(Name());
    return panels_[static_cast<size_t>(i - 1)];
}

int StatusBar::AddPanel(StatusPanel p) {
    panels_.push_back(std::move(p));
    NotifyChanged(Prop::Items);
    return PanelCount();
}

void StatusBar::RemovePanel(int i) {
    // Called for its range check alone; erase must not get an iterator outside the vector.
    Panel(i);
    panels_.erase(panels_.begin() + (i - 1));
    NotifyChanged(Prop::Items);
}

void StatusBar::SetPanelText(int i, std::string text) {
    Panel(i);
    if (Assign(panels_[static_cast<size_t>(i - 1)].text, std::move(text)))
        NotifyChanged(Prop::Items);
}

void StatusBar::SetPanel(int i, StatusPanel p) {
    Panel(i);
    // Replaced without a comparison, so an equal panel notifies too, unlike SetPanelText.
    panels_[static_cast<size_t>(i - 1)] = std::move(p);
    NotifyChanged(Prop::Items);
}

void StatusBar::SetSimple(bool v) {
    if (Assign(simple_, v)) NotifyChanged(Prop::Style);
}

void StatusBar::SetSimpleText(std::string v) {
    if (Assign(simpleText_, std::move(v))) NotifyChanged(Prop::Text);
}

// ---- MonthCalendar -------------------------------------------------------------------

namespace {
int DaysInMonth(int year, int month) {
    // The day before the first of the next month: for February 2004, 1 March less one day gives
    // 29.
    return rt::Date(year, month, 1).AddMonths(1).AddDays(-1).Day();
}
}  // namespace

rt::Date MonthCalendar::MinDate() {
    return rt::Date(1900, 1, 1);
}
rt::Date MonthCalendar::MaxDate() {
    return rt::Date(2100, 12, 31);
}

MonthCalendar::MonthCalendar(std::string name, int index)
    : Control(Kind::MonthCalendar, std::move(name), index) {
    rt::Date today = rt::Date::Today();
    value_ = today < MinDate() ? MinDate() : (today > MaxDate() ? MaxDate() : today);
}

void MonthCalendar::SetValue(const rt::Date& d) {
    // The time is dropped before the checks, so an evening hour on the last day still passes and
    // another hour of the same day is no change.
    rt::Date day = d.DatePart();
    if (day < MinDate() || day > MaxDate()) detail::InvalidValue(Name());
    rt::Date old = value_;
    if (!Assign(value_, day)) return;
    NotifyChanged(Prop::Value);
    // The year is compared as well, so January 2003 to January 2004 counts as a new month. The
    // month event comes before the year event.
    if (old.Month() != day.Month() || old.Year() != day.Year()) OnNewMonth();
    if (old.Year() != day.Year()) OnNewYear();
}

void MonthCalendar::SetDay(int d) {
    if (d < 1 || d > DaysInMonth(Year(), Month())) detail::InvalidValue(Name());
    SetValue(rt::Date(Year(), Month(), d));
}

void MonthCalendar::SetMonth(int m) {
    if (m < 1 || m > 12) detail::InvalidValue(Name());
    SetValue(rt::Date(Year(), m, std::min(Day(), DaysInMonth(Year(), m))));
}

void MonthCalendar::SetYear(int y) {
    if (y < MinDate().Year() || y > MaxDate().Year()) detail::InvalidValue(Name());
    // Only 29 February can be cut here, as the other months keep their length from year to year.
    SetValue(rt::Date(y, Month(), std::min(Day(), DaysInMonth(y, Month()))));
}

namespace {
// Gestures are cut to the range, where SetValue called by code raises an error.
rt::Date InRange(const rt::Date& d) {
    return d < MonthCalendar::MinDate()
               ? MonthCalendar::MinDate()
               : (d > MonthCalendar::MaxDate() ? MonthCalendar::MaxDate() : d);
}
}  // namespace

bool MonthCalendar::UserClickDay(const rt::Date& d) {
    if (!AcceptsGesture() || !FocusForGesture()) return false;
    SetValue(InRange(d));
    // Raised even when the clicked day was already the value; the value is set first, so the
    // handler reads the new day.
    OnClick();
    return true;
}

bool MonthCalendar::UserDblClickDay(const rt::Date& d) {
    if (!AcceptsGesture() || !FocusForGesture()) return false;
    SetValue(InRange(d));
    OnDblClick();
    return true;
}

// Paging does not ask for the focus, unlike a click on a day.
bool MonthCalendar::UserPage(int months) {
    if (!AcceptsGesture()) return false;
    SetValue(InRange(value_.AddMonths(months)));
    return true;
}

}  // namespace forms
