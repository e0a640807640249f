#include "core/frmError.h"

#include "forms/host.h"

frmError::frmError() : Form("frmError") {
    SetCaption("Error");
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(5955, 2505);
    SetHeight(kAltoCerrado);

    // No picture ships with the program yet; the image stays empty.
    Image1.SetStretch(true);
    lblDescrip.SetWordWrap(true);
    Label1.SetCaption("La aplicación se cerrará.");
    Label2.SetCaption("Si el problema persiste, comuníquese con soporte técnico.");
    Label2.SetWordWrap(true);
    cmdOk.SetCaption("&Cerrar");
    cmdOk.SetDefault(true);
    cmdOk.SetTabIndex(0);
    cmdDet.SetCaption("&Detalles >>");
    cmdDet.SetTag("1");
    cmdDet.SetTabIndex(1);
    txtDetails.SetMultiLine(true);
    txtDetails.SetScrollBars(forms::ScrollBars::Vertical);
    txtDetails.SetLocked(true);
    txtDetails.SetTabIndex(2);

    cmdDet.OnClick.Connect([this] { cmdDet_Click(); });
    cmdOk.OnClick.Connect([this] { cmdOk_Click(); });
}

void frmError::InitError(forms::Form* pParent, const std::string& pDescrip,
                         const std::string& pDetail, const std::string& pTitle) {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    SetCaption(pTitle);
    lblDescrip.SetCaption("Se ha producido el siguiente error:\r\n" + pDescrip);
    txtDetails.SetText(pDetail);
    Show(forms::ShowMode::Modal, pParent);
}

void frmError::cmdDet_Click() {
    if (cmdDet.Tag() == "1") {
        cmdDet.SetTag("0");
        cmdDet.SetCaption("&Detalles <<");
        SetHeight(kAltoAbierto);
    } else {
        cmdDet.SetTag("1");
        cmdDet.SetCaption("&Detalles >>");
        SetHeight(kAltoCerrado);
    }
}

void frmError::cmdOk_Click() {
    Unload();
}
