#pragma once
// The logon dialog ("Ingreso"): the broker confirms or chooses the customs office; OK
// checks it, logs on through the connection client, fetches the operation date and the
// messages to the declarant, records the logon and hides the dialog with gOk set.
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"

class FConexion : public forms::Form {
  public:
    FConexion();

    // The logon succeeded.
    bool gOk = false;
    // The messages to the declarant, each line ended by a line feed; "" when none.
    std::string gMsg;

    forms::Label& LaHab = Add<forms::Label>("LaHab", {240, 240, 1095, 255});
    forms::Label& laRuc = Add<forms::Label>("laRuc", {1440, 240, 2175, 255});
    forms::Label& LaAdu = Add<forms::Label>("LaAdu", {240, 720, 1095, 255});
    dorquin::Dorquin& AcAduana = Add<dorquin::Dorquin>("AcAduana", {1440, 660, 1095, 315});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {1080, 1320, 1215, 375});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {2520, 1320, 1215, 375});
    forms::Image& Image1 = Add<forms::Image>("Image1", {3960, 240, 480, 480});

    void Form_Load();
    void AcAduana_ValidateText(bool& cancel);
    void BOk_Click();
    void BCancel_Click();
};
