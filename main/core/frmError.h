#pragma once
// The fatal-error dialog: tells the user that the application will close and shows
// the error's details on demand.
#include <string>

#include "forms/controls.h"
#include "forms/form.h"

class frmError : public forms::Form {
  public:
    frmError();

    // Shows the dialog modally over pParent (or none) and returns once the user has
    // closed it.
    void InitError(forms::Form* pParent, const std::string& pDescrip, const std::string& pDetail,
                   const std::string& pTitle);

    // Outer heights of the collapsed and the expanded dialog, in twips, for a description
    // of up to four lines; a longer one grows the description and the dialog with it.
    static constexpr int kAltoCerrado = 2880;
    static constexpr int kAltoAbierto = 4830;

    forms::Frame& Frame1 = Add<forms::Frame>("Frame1", {90, 90, 5775, 1815});
    forms::Image& Image1 = AddTo<forms::Image>(Frame1, "Image1", {135, 225, 1380, 1425});
    forms::Label& lblDescrip = AddTo<forms::Label>(Frame1, "lblDescrip", {1620, 270, 4020, 825});
    forms::Label& Label1 = AddTo<forms::Label>(Frame1, "Label1", {1620, 1080, 4065, 285});
    forms::Label& Label2 = AddTo<forms::Label>(Frame1, "Label2", {1620, 1305, 4065, 420});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {3645, 2025, 1050, 420});
    forms::CommandButton& cmdDet = Add<forms::CommandButton>("cmdDet", {4815, 2025, 1050, 420});
    forms::TextBox& txtDetails = Add<forms::TextBox>("txtDetails", {90, 2565, 5775, 1815});

  private:
    void cmdDet_Click();
    void cmdOk_Click();
    // Grows the description to its whole text, at most to what the screen shows, and moves
    // what lies below it down as much; the dialog grows with it.
    void AjustaDescripcion();

    int crece_ = 0;  // twips the description grew over the design's four lines
};
