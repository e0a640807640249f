#include "items/frmDescrip.h"

#include <memory>

#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "rt/error.h"

namespace {

constexpr forms::Color kScrollBarColor = 0x80000000;      // the system scroll-bar colour
constexpr forms::Color kActiveCaptionColor = 0x80000002;  // the system active-caption colour
constexpr const char* kSalto = "\r\n";

// A field of a reply line; "" where the line has none.
std::string Campo(later::ISrvBuf& buf, int16_t linea, int16_t campo) {
    try {
        return buf.GetField(linea, campo);
    } catch (const rt::Error&) {
        return {};
    }
}

// Bare line feeds become line breaks of the box.
std::string ConSaltos(std::string texto) {
    std::string r;
    for (char c : texto) {
        if (c == '\n')
            r += kSalto;
        else
            r += c;
    }
    return r;
}

}  // namespace

frmDescrip::frmDescrip() : Form("frmDescrip") {
    SetCaption("Descripciones");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(6630, 4500);  // the window's inside, as designed

    txtDescrip.SetMultiLine(true);
    txtDescrip.SetScrollBars(forms::ScrollBars::Vertical);
    txtDescrip.SetLocked(true);
    txtDescrip.SetMousePointer(forms::MousePointer::Arrow);
    txtDescrip.SetBackColor(kScrollBarColor);
    txtDescrip.SetForeColor(kActiveCaptionColor);
    cmdOk.SetCaption("&Ok");
    cmdOk.SetDefault(true);
    cmdOk.OnClick.Connect([this] { Hide(); });
    OnLoad.Connect([this] { SetCaption(Recursos::LoadResString(304)); });
}

bool frmDescrip::InitDesc(later::ISrvBuf& buf) {
    cmdOk.SetCaption(Recursos::LoadResString(316));
    txtDescrip.SetText("");
    if (buf.MaxLine() <= 1) {
        txtDescrip.SetText(std::string("\tNo posee") + kSalto);
        return true;
    }
    std::string texto;
    bool completo = true;
    for (int16_t l = 1; l < buf.MaxLine(); ++l) {
        const std::string linea = Campo(buf, l, 0);
        if (linea.empty()) {
            completo = false;
            break;
        }
        texto += ConSaltos(linea);
    }
    txtDescrip.SetText(texto);
    return completo;
}

bool frmDescrip::InitSuf(later::ISrvBuf& buf) {
    std::string texto = txtDescrip.Text() + kSalto + std::string(100, '*') + kSalto;
    bool completo = true;
    for (int16_t l = 1; l < buf.MaxLine(); ++l) {
        const std::string codigo = Campo(buf, l, 0);
        if (codigo.empty()) {
            completo = false;
            break;
        }
        texto += codigo + "\t" + ConSaltos(Campo(buf, l, 1)) + kSalto;
    }
    txtDescrip.SetText(texto);
    return completo;
}

void frmDescrip::InitDescGral(std::string& texto, forms::Form* parent) {
    txtDescrip.SetText(texto);
    Show(forms::ShowMode::Modal, parent);
}

namespace items {

std::unique_ptr<forms::Form> NuevaDescrip() {
    // Loaded at once, as referring to a window loads it: a caption set now is kept.
    auto ventana = std::make_unique<frmDescrip>();
    ventana->Load();
    return ventana;
}

}  // namespace items
