#pragma once
// The splash window shown while the program starts: the system's name, the version
// and the start-up progress.
#include <optional>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/host.h"

class frmSplash : public forms::Form {
  public:
    frmSplash();

    // Sets the texts and shows the window without waiting, with the hourglass
    // pointer until the window goes. A failure shows "Error: n (description)" titled
    // "VOR - Error", closes the window and gives false.
    bool InitForm();
    // Writes the progress and lets the window repaint.
    void Progreso(int valor);

    forms::Frame& Frame1 = Add<forms::Frame>("Frame1", {30, 30, 7560, 4050});
    forms::Image& Image2 = AddTo<forms::Image>(Frame1, "Image2", {240, 240, 1200, 1515});
    forms::Label& lblName = AddTo<forms::Label>(Frame1, "lblName", {1935, 1575, 4500, 435});
    forms::Label& lblVer = AddTo<forms::Label>(Frame1, "lblVer", {1935, 2160, 2655, 330});
    forms::Label& lblInit = AddTo<forms::Label>(Frame1, "lblInit", {120, 3600, 1485, 210});
    forms::ProgressBar& PBStatus =
        AddTo<forms::ProgressBar>(Frame1, "PBStatus", {120, 3840, 7335, 120});

  private:
    std::optional<forms::Hourglass> reloj_;
};
