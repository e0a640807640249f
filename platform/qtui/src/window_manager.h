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

// A window manager withdraws a window the program unmaps only when it has handled that unmap
// (ICCCM 4.1.4). Unmapped before the manager has taken the window on, or mapped again before
// the manager has let it go, the manager may take the late unmap for the new map's and
// withdraw the window just shown: unmapped for good while the program thinks it shown, and a
// modal form so left blocks every other window unseen (a form shown, hidden and shown modal
// at once did just that). Around hiding a top-level window: AwaitManaged before (until the
// manager holds the window it was asked to show), NoteHidden after; AwaitWithdrawn right
// before it is shown again (until the manager has let it go). Each waits at most 300 ms;
// without a window manager, or off X, none does anything.
void AwaitManaged(QWidget& window);
void NoteHidden(QWidget& window);
void AwaitWithdrawn(QWidget& window);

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
