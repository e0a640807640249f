#pragma once
// The messages to the declarant: the broker's messages fetched from the server, listed
// with their read state, each opened in frmReadMsg; when the list closes, the server is
// told which were read while it was open.
#include <memory>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "server/CMsgs.h"

class frmMsgs : public forms::Form {
  public:
    frmMsgs();

    // Fetches the messages and shows the list modally (owned by the parent when one is
    // given) on the form's one instance, released when it closes. Without messages,
    // "No hay mensajes para el declarante" unless silent.
    static void InitForm(forms::Form* parent, bool silent);

    // The collection of this opening.
    CMsgs& Mensajes() { return *msgs_; }

    forms::ListView& lvwMsgs = Add<forms::ListView>("lvwMsgs", {120, 120, 9255, 4455});
    forms::Label& lblCount = Add<forms::Label>("lblCount", {120, 4740, 1935, 255});
    forms::Label& lblLeidos = Add<forms::Label>("lblLeidos", {2160, 4740, 735, 255});
    forms::Label& lblCountRead = Add<forms::Label>("lblCountRead", {2940, 4740, 975, 255});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {8160, 4680, 1215, 495});
    forms::ImageList& imlIconos = Add<forms::ImageList>("imlIconos", {0, 0, 0, 0});

  private:
    void Abre(forms::Form* parent, bool silent);
    void Form_Load();
    void LlenaLista();
    void LeeMensaje();
    void cmdOk_Click();
    void Form_Unload();

    std::unique_ptr<CMsgs> msgs_ = std::make_unique<CMsgs>();
};
