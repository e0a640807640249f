#pragma once
// Whether a window manager looks after the program's windows, and what the host does in
// its place where none does (a bare X server, as under xvfb-run): a maximised window is
// given the screen it is on, and the window a closed box came from gets the keyboard
// focus back. With a window manager (or off X) nothing is done.
#include <QPointer>
#include <QWidget>

namespace qtui {

// On X: whether the root window names a running window manager (_NET_SUPPORTING_WM_CHECK,
// as every current one sets it). Off X: true.
bool HasWindowManager();

// Shows the window maximised; without a window manager it takes its screen's area.
void ShowMaximized(QWidget& window);

// Makes the window active (asks the window manager, else gives it the keyboard focus).
void Activate(QWidget& window);

// The window active when made (else the one the host last made active) gets the keyboard focus back
// when this goes, if no window manager does it and the window is still shown.
class FocusReturn {
  public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

  private:
    QPointer<QWidget> window_;
};

}  // namespace qtui
