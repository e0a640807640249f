#include "core/frmError.h"

#include <algorithm>
#include <initializer_list>
#include <string>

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
    AjustaDescripcion();
    txtDetails.SetText(pDetail);
    Show(forms::ShowMode::Modal, pParent);
}

namespace {

// The lines a text takes wrapped at words in `ancho` twips, as a label breaks it: at its
// line ends, and before a word that would pass the edge (a word wider alone keeps a line).
int Lineas(const forms::Font& fuente, const std::string& texto, double ancho) {
    int lineas = 0;
    size_t inicio = 0;
    while (inicio <= texto.size()) {
        size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos) fin = texto.size();
        std::string parrafo = texto.substr(inicio, fin - inicio);
        if (!parrafo.empty() && parrafo.back() == '\r') parrafo.pop_back();
        ++lineas;
        std::string linea;
        for (size_t i = 0; i <= parrafo.size();) {
            size_t j = parrafo.find(' ', i);
            if (j == std::string::npos) j = parrafo.size();
            const std::string palabra = parrafo.substr(i, j - i);
            std::string con = linea.empty() ? palabra : linea + " " + palabra;
            if (!linea.empty() && forms::TextWidth(fuente, con) > ancho) {
                ++lineas;
                con = palabra;
            }
            linea = std::move(con);
            i = j + 1;
        }
        inicio = fin + 1;
    }
    return lineas;
}

}  // namespace

void frmError::AjustaDescripcion() {
    // The design's label holds four lines; a longer text grows it by its extra lines (with
    // room for the label's margins), never past what the screen shows of the dialog.
    constexpr int kAltoDiseno = 825;
    const forms::Font& fuente = lblDescrip.Font();
    const int lineas = Lineas(fuente, lblDescrip.Caption(), lblDescrip.Width() - 120);
    const int alto = static_cast<int>(lineas * forms::TextHeight(fuente)) + 150;
    const int crece =
        std::clamp(alto - kAltoDiseno, 0, std::max(0, forms::ScreenHeight() - kAltoAbierto - 600));
    const int delta = crece - crece_;
    crece_ = crece;
    if (delta == 0) return;
    lblDescrip.SetHeight(lblDescrip.Height() + delta);
    Frame1.SetHeight(Frame1.Height() + delta);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&Label1, &Label2, &cmdOk, &cmdDet, &txtDetails})
        c->SetTop(c->Top() + delta);
    SetHeight((cmdDet.Tag() == "1" ? kAltoCerrado : kAltoAbierto) + crece_);
}

void frmError::cmdDet_Click() {
    if (cmdDet.Tag() == "1") {
        cmdDet.SetTag("0");
        cmdDet.SetCaption("&Detalles <<");
        SetHeight(kAltoAbierto + crece_);
    } else {
        cmdDet.SetTag("1");
        cmdDet.SetCaption("&Detalles >>");
        SetHeight(kAltoCerrado + crece_);
    }
}

void frmError::cmdOk_Click() {
    Unload();
}
