#include "tables/frmTablas.h"

#include <vector>

#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "forms/host.h"
#include "rt/error.h"
#include "tables/FrmPrgAux.h"

namespace {

// String resources of the chooser.
constexpr const char* kTituloT = "Forzar Telecarga";                       // 1078
constexpr const char* kTituloR = "Restaurar Tablas de Referencia";         // 1079
constexpr const char* kTituloC = "Copiar Tablas de Referencia";            // 1080
constexpr const char* kTituloA = "Restaurar Tablas Aplicativas";           // 1081
constexpr const char* kSeleccione = "Seleccione las tablas a restaurar.";  // 1082
constexpr const char* kConfirmaR =
    "Está a punto de restaurar Tablas de Referencia, esto implica la PERDIDA de los datos "
    "que contienen. ¿Confirma la Operación?";  // 1084
constexpr const char* kConfirmaA =
    "Está a punto de restaurar Tablas Aplicativas, esto implica la PERDIDA de los datos "
    "que contienen. ¿Confirma la Operación?";  // 1085
constexpr int32_t kSegundaPregunta = 9205;
constexpr const char* kCancelar = "&Cancelar";  // string 13
constexpr const char* kSeleccionarTodo = "&Seleccionar Todo";
constexpr const char* kDeseleccionarTodo = "&Deseleccionar Todo";

// The second question of kind A: message 9205 of the catalogue. A row that could not be
// read is read again so that the failure (the database out of reach) raises, for the
// chooser's error box, rather than being asked as the question.
std::string SegundaPregunta() {
    int32_t numero = kSegundaPregunta;
    std::string sufijo, texto;
    const std::string pregunta = Catalogo::GetErrMsg(numero, sufijo, &texto);
    if (texto.empty()) Catalogo::GetMensaje(numero);
    return pregunta;
}

bool Pregunta(const std::string& texto) {
    return forms::MsgBox(texto,
                         forms::mb::YesNo | forms::mb::Information | forms::mb::DefaultButton2,
                         "VOR") == forms::Answer::Yes;
}

}  // namespace

frmTablas::frmTablas() : Form("frmTablas") {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    Move({0, 0, 5880, 6000});
    lstTablas.SetStyle(forms::ListBoxStyle::Checkbox);
    lstTablas.SetSorted(true);
    cmdAcep.SetEnabled(false);
    cmdTodo.SetCaption(kSeleccionarTodo);
    cmdCancel.SetCancel(true);
    lstTablas.OnItemCheck.Connect([this](int item) { lstTablas_ItemCheck(item); });
    cmdTodo.OnClick.Connect([this] { cmdTodo_Click(); });
    cmdAcep.OnClick.Connect([this] { cmdAcep_Click(); });
    cmdCancel.OnClick.Connect([this] { Unload(); });
}

void frmTablas::Abre(const std::string& tipo, forms::Form& owner) {
    frmTablas f;
    f.InitForm(tipo, &owner);
}

void frmTablas::InitForm(const std::string& tipo, forms::Form* owner) {
    tipo_ = tipo;
    SetTitulos();
    catalogo_.clear();
    RestTablas::CatalogoTablas(tipo, catalogo_);
    LlenaLista();
    Show(forms::ShowMode::Modal, owner);
}

void frmTablas::SetTitulos() {
    if (tipo_ == "T")
        SetCaption(kTituloT);
    else if (tipo_ == "R")
        SetCaption(kTituloR);
    else if (tipo_ == "C")
        SetCaption(kTituloC);
    else if (tipo_ == "A")
        SetCaption(kTituloA);
    lblSel.SetCaption(kSeleccione);
    cmdAcep.SetCaption(Recursos::LoadResString(12));
    cmdCancel.SetCaption(kCancelar);
}

void frmTablas::LlenaLista() {
    lstTablas.Clear();
    for (size_t i = 0; i < catalogo_.size(); ++i) {
        const auto& e = catalogo_[i];
        if (tipo_ == "T" && e[RestTablas::kMarca] != "T") continue;
        // Inserted at the next free position, so the sorted list keeps catalogue order.
        lstTablas.AddItem(e[RestTablas::kDescripcion] + "   -   [ " + e[RestTablas::kCodigo] + " ]",
                          lstTablas.ListCount());
        lstTablas.SetItemData(lstTablas.NewIndex(), static_cast<long>(i));
    }
}

bool frmTablas::Confirma() {
    if (tipo_ == "R") return Pregunta(kConfirmaR);
    if (tipo_ == "A") {
        return Pregunta(kConfirmaA) && Pregunta(SegundaPregunta());
    }
    return true;
}

void frmTablas::lstTablas_ItemCheck(int) {
    cmdAcep.SetEnabled(lstTablas.SelCount() > 0);
}

void frmTablas::cmdTodo_Click() {
    const std::string caption = cmdTodo.Caption();
    const bool marca = caption.size() > 1 && caption[1] == 'S';
    if (caption.size() <= 1 || (caption[1] != 'S' && caption[1] != 'D')) return;
    for (int i = 0; i < lstTablas.ListCount(); ++i) lstTablas.SetSelected(i, marca);
    cmdTodo.SetCaption(marca ? kDeseleccionarTodo : kSeleccionarTodo);
}

void frmTablas::cmdAcep_Click() {
    try {
        if (Confirma()) {
            std::vector<int16_t> indices;
            for (int i = 0; i < lstTablas.ListCount(); ++i)
                if (lstTablas.Selected(i))
                    indices.push_back(static_cast<int16_t>(lstTablas.ItemData(i)));
            FrmPrgAux progreso;
            progreso.InitForm(indices, static_cast<int16_t>(indices.size()), tipo_, this);
            if (tipo_ == "C") {
                forms::MsgBox("Las copias se han realizado con éxito.", forms::mb::Exclamation,
                              "Copias de Tablas de Referencia a Archivos");
            }
        }
        Unload();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}
