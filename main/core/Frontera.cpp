#include "core/Frontera.h"

#include <optional>

#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "forms/host.h"

namespace Frontera {

std::string TituloError() {
    return std::string(Globales::kTitulo) + " - Error";
}

namespace {
// The description with what to check for a fault of the database server, or what to do
// when its transaction could not get its locks, a sentence of its own (the server's texts
// end "…(80004005)", with no stop).
std::string ConPista(const rt::Error& e) {
    const std::string& desc = e.Description();
    std::string pista = CDataBase::PistaDeConexion(desc);
    if (pista.empty() && CDataBase::SinBloqueos(e))
        pista =
            " La base de datos no lo hizo a tiempo u otro puesto usaba los mismos datos: vuelva"
            " a intentarlo.";
    if (pista.empty() || desc.empty() || desc.back() == '.') return desc + pista;
    return desc + "." + pista;
}

// The broker's gesture in which the database server out of reach was last told.
std::optional<unsigned long> gGestoDelAviso;

// Whether the box of `e` is shown: not a second time the server out of reach in a gesture
// (before the broker's first there is none to tell it in).
bool SeMuestra(const rt::Error& e) {
    if (!CDataBase::SinServidor(e)) return true;
    const unsigned long gesto = forms::Gestures();
    if (gesto == 0) return true;
    if (gGestoDelAviso == gesto) return false;
    gGestoDelAviso = gesto;
    return true;
}
}  // namespace

std::string TextoError(const rt::Error& e) {
    return "Error: " + std::to_string(e.Number()) + " (" + ConPista(e) + ")";
}

bool MuestraPerdida(const rt::Error& e) {
    if (!MarcaPropia::EsRechazo(e)) return false;
    FMain::CierraPerdida();
    return true;
}

void MuestraError(const rt::Error& e, const std::string& titulo) {
    if (MuestraPerdida(e)) return;
    if (SeMuestra(e)) forms::MsgBox(TextoError(e), forms::mb::Critical, titulo);
}

void MuestraErrorNumero(const rt::Error& e, const std::string& titulo) {
    if (MuestraPerdida(e) || !SeMuestra(e)) return;
    forms::MsgBox("Error [" + std::to_string(e.Number()) + "]: " + ConPista(e), forms::mb::Critical,
                  titulo);
}

void MuestraErrorComando(const rt::Error& e, const std::string& titulo) {
    if (MuestraPerdida(e) || !SeMuestra(e)) return;
    forms::MsgBox("Error: [" + std::to_string(e.Number()) + "] - " + ConPista(e),
                  forms::mb::Critical, titulo);
}

void MuestraErrorGuion(const rt::Error& e, const std::string& titulo) {
    if (MuestraPerdida(e) || !SeMuestra(e)) return;
    forms::MsgBox(std::to_string(e.Number()) + " - " + ConPista(e), forms::mb::Critical, titulo);
}

namespace {
// Every error an event handler left (a field's check, a list, a click that met the
// database out of reach) is shown in the program's box, with what to check: the forms'
// Validate and the host's last-resort guard show it. Set when the core is loaded.
[[maybe_unused]] const bool gCajaInstalada =
    (forms::SetErrorBox([](const rt::Error& e) { MuestraError(e); }), true);
// A box that a routine builds from the refusal of the declaration another workstation took
// or removed ("n - description", the data layers' wrapping around it) is the loss's one
// box instead, in its words alone, and the declaration ends; told once.
[[maybe_unused]] const bool gPerdidaInstalada =
    (forms::SetBoxCheck([](std::string_view caja) {
         if (!MarcaPropia::Perdida()) return true;
         const std::string texto = MarcaPropia::Texto();
         if (caja == texto || caja.find(texto) == caja.npos) return true;
         FMain::CierraPerdida();
         return false;
     }),
     true);
}  // namespace

bool FallaServicio(bool silencioso, std::string& destino, const std::string& texto,
                   const std::string& titulo) {
    if (silencioso)
        destino = texto;
    else
        forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, titulo);
    return false;
}

}  // namespace Frontera
