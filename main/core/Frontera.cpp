#include "core/Frontera.h"

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "forms/host.h"

namespace Frontera {

std::string TituloError() {
    return std::string(Globales::kTitulo) + " - Error";
}

std::string TextoError(const rt::Error& e) {
    // What to check for a fault of the database server (a lost connection).
    return "Error: " + std::to_string(e.Number()) + " (" + e.Description() +
           CDataBase::PistaDeConexion(e.Description()) + ")";
}

void MuestraError(const rt::Error& e, const std::string& titulo) {
    forms::MsgBox(TextoError(e), forms::mb::Critical, titulo);
}

void MuestraErrorNumero(const rt::Error& e, const std::string& titulo) {
    forms::MsgBox("Error [" + std::to_string(e.Number()) + "]: " + e.Description(),
                  forms::mb::Critical, titulo);
}

void MuestraErrorComando(const rt::Error& e, const std::string& titulo) {
    forms::MsgBox("Error: [" + std::to_string(e.Number()) + "] - " + e.Description(),
                  forms::mb::Critical, titulo);
}

bool FallaServicio(bool silencioso, std::string& destino, const std::string& texto,
                   const std::string& titulo) {
    if (silencioso)
        destino = texto;
    else
        forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, titulo);
    return false;
}

}  // namespace Frontera
