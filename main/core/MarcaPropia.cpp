#include "core/MarcaPropia.h"

#include <optional>
#include <vector>

#include "ado/connection.h"
#include "core/BCompartido.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "rt/error.h"

namespace MarcaPropia {
namespace {

inline constexpr const char* kFuente = "MarcaPropia";

struct Perdida {
    std::string iddtext, titular;
};
std::optional<Perdida> gPerdida;

// The holder box's words as the refusal's description.
std::string Texto(const Perdida& p) {
    return BCompartido::TextoBloqueo(p.iddtext, p.titular);
}

[[noreturn]] void Rechaza(const Perdida& p) {
    rt::Raise(rt::err::kPermissionDenied, kFuente, Texto(p));
}

// Runs on the hold's session, inside the call that took the hold again. The row is read
// with its lock, so that a take under way on another workstation is waited for and read
// as it ends; a take back writes only over the mark it read.
void Verifica(ado::HoldSession& sesion) {
    const std::string iddt = Globales::gIddt;
    if (iddt.empty()) {
        gPerdida.reset();
        return;
    }
    if (gPerdida && gPerdida->iddtext == iddt) Rechaza(*gPerdida);
    gPerdida.reset();
    const std::string propio = TekalInfo::GetTekalId();
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        std::vector<std::optional<std::string>> fila;
        if (sesion.Execute("SELECT CDDTTEKALID FROM DDT WITH (UPDLOCK) WHERE IDDTEXT = ?", {iddt},
                           &fila) == 0)
            return;  // no row: nothing of it is another's
        const std::string marca = fila.empty() || !fila[0] ? std::string() : *fila[0];
        if (!marca.empty() && ado::SameWorkstation(marca, propio)) return;
        if (!marca.empty() && sesion.WorkstationConnected(marca)) {
            gPerdida = Perdida{iddt, marca};
            Rechaza(*gPerdida);
        }
        const long tomadas =
            marca.empty()
                ? sesion.Execute(
                      "UPDATE DDT SET CDDTTEKALID = ? WHERE IDDTEXT = ? AND "
                      "(CDDTTEKALID IS NULL OR CDDTTEKALID = '')",
                      {propio, iddt})
                : sesion.Execute(
                      "UPDATE DDT SET CDDTTEKALID = ? WHERE IDDTEXT = ? AND CDDTTEKALID = ?",
                      {propio, iddt, marca});
        if (tomadas > 0) return;
        // Changed since it was read: read again.
    }
    // Changing all along: this call waits for nothing more; the next one asks again.
    rt::Raise(rt::err::kPermissionDenied, kFuente,
              std::string(BCompartido::kLaDestinacion) + iddt + BCompartido::kEnUso);
}

}  // namespace

void Instala() {
    ado::SetWorkstationCheck(Verifica);
}

void Quita() {
    ado::SetWorkstationCheck(nullptr);
    gPerdida.reset();
}

std::string Titular() {
    if (!gPerdida || gPerdida->iddtext != Globales::gIddt) return {};
    return gPerdida->titular;
}

bool EsRechazo(const rt::Error& e) {
    // Raised again by the layers it went through, the refusal's words stay whole in it.
    return gPerdida && e.Description().find(Texto(*gPerdida)) != std::string::npos;
}

void Olvida() {
    gPerdida.reset();
}

}  // namespace MarcaPropia
