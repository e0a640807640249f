#pragma once
// One message to the declarant: sender and date, subject, and the text to read.
#include <string>

#include "forms/controls.h"
#include "forms/form.h"

class frmReadMsg : public forms::Form {
  public:
    frmReadMsg();

    // Shows the message modally (owned by the parent when one is given) on the form's one
    // instance, which is released when it closes.
    static void InitForm(const std::string& from, const std::string& date,
                         const std::string& subject, const std::string& text, forms::Form* parent);

    forms::Label& lblHead = Add<forms::Label>("lblHead", {120, 120, 7455, 495});
    forms::Label& lblSubject = Add<forms::Label>("lblSubject", {120, 720, 7455, 255});
    forms::TextBox& txtMessage = Add<forms::TextBox>("txtMessage", {120, 1080, 7455, 3375});
    forms::CommandButton& cmdOK = Add<forms::CommandButton>("cmdOK", {6360, 4560, 1215, 495});

  private:
    void Muestra(const std::string& from, const std::string& date, const std::string& subject,
                 const std::string& text, forms::Form* parent);
};
