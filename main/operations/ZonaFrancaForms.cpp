/*
 * Sets up the dialogs, boxes, identifier fields and lists of the free-zone screens, and wraps the
 * calls to the selection dialogs and to ZonaFranca::ValidaIddtExt. The functions keep no state of
 * their own and work on the controls or the owner form passed in.
 */
#include "operations/ZonaFrancaForms.h"

#include "budget/frmConPosAra.h"
#include "core/CDataBase.h"
#include "core/Frontera.h"
#include "core/later/frmDecOfic.h"
#include "operations/ZonaFranca.h"
#include "rt/error.h"

namespace ZonaFrancaForms {

void Dialogo(forms::Form& form, int ancho, int alto) {
    form.SetBorderStyle(forms::FormBorder::FixedSingle);
    form.SetControlBox(false);
    form.SetMinButton(false);
    form.SetMaxButton(false);
    form.SetShowInTaskbar(false);
    form.SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    form.SetClientSize(ancho, alto);
}

void Caja(forms::Label& l, forms::Alignment a) {
    l.SetBackColor(forms::color::White);
    l.SetBorderStyle(forms::BorderStyle::FixedSingle);
    l.SetAlignment(a);
}

void CampoIdentificador(dorquin::Dorquin& campo) {
    campo.SetTypeMask(dorquin::CK_TIPOS::TText);
    campo.SetUpperCase(true);
    campo.SetTypeOfList(dorquin::CK_List::TButton);
    campo.SetButtonVisible(true);
}

bool IdentificadorInvalido(const std::string& identificador, int16_t modo) {
    try {
        return !ZonaFranca::ValidaIddtExt(identificador, modo);
    } catch (const rt::Error& e) {
        // An error that SinServidor recognises goes on to the caller. Any other is shown here and
        // counts as invalid, so a check that could not finish does not let the identifier through.
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
        return true;
    }
}

void Lista(forms::ListView& lista) {
    lista.SetView(forms::ListViewMode::Report);
    lista.SetFullRowSelect(true);
    lista.SetHideSelection(false);
    lista.SetLabelEditAutomatic(false);
}

void Filas(forms::ListView& lista, const std::vector<std::vector<std::string>>& filas) {
    // Rows are added after those already in the list, so a refill needs the list cleared first. An
    // empty row still adds a blank line.
    for (const auto& f : filas) {
        forms::ListItem& item = lista.AddItem(f.empty() ? std::string() : f[0]);
        for (size_t c = 1; c < f.size(); ++c) item.SetSubItem(static_cast<int>(c), f[c]);
    }
}

std::string EligeDeclaracion(forms::Form& owner) {
    later::frmDecOfic::InitFormHastaLibre(owner);
    // The choice comes back through gDeclaracion, so it is read after the dialog call.
    return later::frmDecOfic::gDeclaracion();
}

std::string EligePosicion(forms::Form& owner) {
    budget::frmConPosAra consulta;
    consulta.Load();
    consulta.InitForm(&owner);
    // Copied before Unload, because the choice is held in the form object.
    std::string elegida = consulta.gpPosAran;
    if (consulta.IsLoaded()) consulta.Unload();
    return elegida;
}

}  // namespace ZonaFrancaForms
