#pragma once
// The version dialog: the product and version, the first connection made with this
// version and the installation identifier.
#include "forms/controls.h"
#include "forms/form.h"

class frmVersion : public forms::Form {
  public:
    frmVersion();

    forms::Image& ImgRalvec = Add<forms::Image>("ImgRalvec", {240, 120, 1500, 780});
    forms::Label& lblVersion = Add<forms::Label>("lblVersion", {2160, 120, 3855, 1455});
    forms::CommandButton& cmdOK = Add<forms::CommandButton>("cmdOK", {4800, 1680, 1215, 495});
};
