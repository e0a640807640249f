/*
 * Runs a modal query screen for quota reservations, filtered by an optional tariff position and an
 * optional importer or exporter. The position can be typed or taken from a picker form, and the
 * CUIT is looked up on the server as it is validated, which also fills the name beside it. The
 * query button puts both filters and the broker's own CUIT in one buffer, which returns with the
 * reservations that CargarReservas turns into rows.
 */
#include "operations/frmConsResCupos.h"

#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/later/frmConPosAra.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "server/TekalSrv.h"

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

namespace {

// This and the next constant go to CallSrv; the two after them give the text and the title of the
// box shown when there are no reservations.
constexpr int32_t kTituloReservas = 2100;
constexpr int32_t kFalloReservas = 401;
constexpr int32_t kSinReservas = 74;
constexpr long kServicioManifiestoRes = 46;

}  // namespace

frmConsResCupos::frmConsResCupos() : forms::Form("frmConsResCupos") {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterOwner);
    SetClientSize(11775, 5790);
    SetCaption("Consulta Reserva de Cupos");
    lblDesp.SetCaption("Despachante:");
    lblNombre.SetBorderStyle(forms::BorderStyle::FixedSingle);
    Label1.SetCaption("Posicion Vedidozaria");
    LaImpExp.SetCaption("Import/Export");
    LaLddtnomioeDesc.SetBorderStyle(forms::BorderStyle::FixedSingle);
    // Settings shared by both filters: upper-case text that may be left blank, since the request
    // accepts either one empty.
    for (dorquin::Dorquin* c : {&AcIespnce, &AcNddtimmioe}) {
        c->SetTypeMask(CK_TIPOS::TText);
        c->SetTypeUse(CK_TypeUse::TOptional);
        c->SetUpperCase(true);
    }
    AcIespnce.SetMaxLength(0);
    // This button opens no list of its own; the click goes to AcIespnce_ClickButton, which runs
    // the picker form.
    AcIespnce.SetTypeOfList(CK_List::TButton);
    AcIespnce.SetButtonVisible(true);
    AcNddtimmioe.SetMaxLength(11);
    AcNddtimmioe.SetReValidate(true);

    lstRes.SetView(forms::ListViewMode::Report);
    for (const char* c : {"Cod. Acuerdo", "Desc. Cupo", "Cuit Impo/Expo", "Posicion Vedidozaria",
                          "Cant. Reservada", "Fecha Reserva", "Hora Reserva", "Plazo Reserva"})
        lstRes.AddColumn(c, 1440);
    cmdCons.SetCaption("&Consultar");
    cmdExit.SetCaption("&Salir");
    cmdExit.SetCancel(true);
    cmdExit.SetCausesValidation(false);

    AcIespnce.OnClickButton.Connect([this] { AcIespnce_ClickButton(); });
    AcIespnce.OnValidate.Connect([this](bool& cancel) { AcIespnce.NewValidate(cancel); });
    AcNddtimmioe.OnValidateText.Connect(
        [this](bool& cancel) { AcNddtimmioe_ValidateText(cancel); });
    // Runs the control's own validation first. If it accepts an empty value, the name is blanked,
    // so that a name found for an earlier CUIT doesn't stay beside an empty field.
    AcNddtimmioe.OnValidate.Connect([this](bool& cancel) {
        AcNddtimmioe.NewValidate(cancel);
        if (!cancel && AcNddtimmioe.Value().ToString().empty()) LaLddtnomioeDesc.SetCaption("");
    });
    cmdCons.OnClick.Connect([this] { cmdCons_Click(); });
    cmdExit.OnClick.Connect([this] { cmdExit_Click(); });
}

void frmConsResCupos::Abre(forms::Form& owner) {
    frmConsResCupos f;
    f.InitForm(owner);
    // cmdExit_Click unloads the form itself, so this covers a modal call that returns with the
    // form still loaded.
    if (f.IsLoaded()) f.Unload();
}

void frmConsResCupos::InitForm(forms::Form& owner) {
    Load();
    lstRes.Clear();
    lblNombre.SetCaption(Globales::gDescHabil);
    Show(forms::ShowMode::Modal, &owner);
}

void frmConsResCupos::AcIespnce_ClickButton() {
    try {
        // The picker starts from the current value. An empty result leaves the field as it was, so
        // leaving the picker without a choice doesn't wipe a typed position.
        const std::string elegida =
            later::frmConPosAra::EligePosicion(*this, AcIespnce.Value().ToString());
        if (!elegida.empty()) AcIespnce.SetValue(rt::Variant(elegida));
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmConsResCupos::AcNddtimmioe_ValidateText(bool& cancel) {
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    // Blanked before the look-up, so a refused or failed CUIT never shows the name of the previous
    // one.
    LaLddtnomioeDesc.SetCaption("");
    try {
        const std::string cuit = AcNddtimmioe.Value().ToString();
        if (cuit.empty()) {
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            cancel = true;
            return;
        }
        std::vector<std::string> datos;
        std::string muestra;
        if (TekalSrv::ConsultaImpExp(cuit, datos, true, muestra)) {
            // The name is the sixth element of the answer. A shorter answer, say of five elements,
            // is still accepted but leaves the name blank.
            LaLddtnomioeDesc.SetCaption(datos.size() > 5 ? datos[5] : "");
            forms::SetScreenMousePointer(forms::MousePointer::Default);
        } else {
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            // An unknown CUIT keeps the user in the field: the focus is put back and the
            // validation is cancelled.
            AcNddtimmioe.SetFocus();
            cancel = true;
        }
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        // This screen titles its error box with the application title alone.
        Frontera::MuestraError(e, Globales::kTitulo);
    }
}

// Reply: one reservation per line after the status, fields 0 to 7 in the list's columns.
void frmConsResCupos::CargarReservas(later::ISrvBuf& buf) {
    rt::Extending("frmConsResCupos.CargarReservas", [&] {
        lstRes.Clear();
        for (int16_t l = 1; l < buf.MaxLine(); ++l) {
            // Inserting at position 1 puts the last reservation of the reply on top. Field 0 is
            // the row's text, so here fields 1 to 7 match subitems 1 to 7 without a shift.
            forms::ListItem& fila = lstRes.AddItem(buf.GetField(l, 0), {}, 1);
            for (int16_t c = 1; c <= 7; ++c) fila.SetSubItem(c, buf.GetField(l, c));
        }
    });
}

// Request, line 0: position, importer's CUIT (either may be empty), broker's CUIT.
void frmConsResCupos::cmdCons_Click() {
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    try {
        // The same buffer carries the request out and the reply back, so the fields must be
        // written before CallSrv, and MaxLine() counts reply lines after it.
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, AcIespnce.Value().ToString());
        buf->SetField(0, 1, AcNddtimmioe.Value().ToString());
        // The broker's CUIT comes from the session and not from the screen, so the user can't
        // query another broker's reservations here.
        buf->SetField(0, 2, Globales::gCuit);
        std::string muestra;
        if (TekalSrv::CallSrv("sd_conscupres", *buf, kTituloReservas, kFalloReservas, muestra)) {
            if (buf->MaxLine() > 1) {
                CargarReservas(*buf);
            } else {
                std::string sufijo;
                forms::SetScreenMousePointer(forms::MousePointer::Default);
                forms::MsgBox(Catalogo::GetErrMsg(kSinReservas, sufijo),
                              forms::mb::OKOnly | forms::mb::Critical,
                              Recursos::LoadResString(kServicioManifiestoRes));
                // Removes the rows of an earlier query, which would otherwise look like the answer
                // to this one. A failed call, by contrast, leaves them in place.
                lstRes.Clear();
            }
        }
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e, Globales::kTitulo);
    }
    forms::SetScreenMousePointer(forms::MousePointer::Default);
}

void frmConsResCupos::cmdExit_Click() {
    Unload();
}
