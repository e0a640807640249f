/*
 * Shows one message in a modal, read-only window. InitForm passes the texts to Muestra on the
 * shared instance, waits until the user closes it, then releases the instance, so each message
 * starts on a new form.
 */
#include "server/frmReadMsg.h"

namespace {
forms::Instance<frmReadMsg> gLectura;
}  // namespace

frmReadMsg::frmReadMsg() : Form("frmReadMsg") {
    SetCaption("Mensaje al Declarante");
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    Move({0, 0, 7905, 5640});

    lblSubject.SetFont({.bold = true, .weight = 700});
    txtMessage.SetMultiLine(true);
    // Locked against editing, while the scroll bar still lets a long text be read.
    txtMessage.SetLocked(true);
    txtMessage.SetScrollBars(forms::ScrollBars::Vertical);
    txtMessage.SetTabIndex(0);
    cmdOK.SetCaption("&Cerrar");
    cmdOK.SetDefault(true);
    cmdOK.SetTabIndex(1);
    cmdOK.OnClick.Connect([this] { Unload(); });
}

void frmReadMsg::InitForm(const std::string& from, const std::string& date,
                          const std::string& subject, const std::string& text,
                          forms::Form* parent) {
    try {
        gLectura->Muestra(from, date, subject, text, parent);
    } catch (...) {
        // Without this an error while showing would leave the half-filled form as the instance for
        // the next message.
        gLectura.Reset();
        throw;
    }
    gLectura.Reset();
}

void frmReadMsg::Muestra(const std::string& from, const std::string& date,
                         const std::string& subject, const std::string& text, forms::Form* parent) {
    Load();
    lblHead.SetCaption("De: " + from + "\r\n" + "Fecha: " + date);
    lblSubject.SetCaption("Asunto: " + subject);
    txtMessage.SetText(text);
    // Returns only once the window is closed, so InitForm can reset the instance right afterwards.
    Show(forms::ShowMode::Modal, parent);
}
