#include "core/MarcaPropia.h"

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "ado/connection.h"
#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "rt/error.h"

namespace MarcaPropia {
namespace {

inline constexpr const char* kFuente = "MarcaPropia";
inline constexpr const char* kTomadaOBorrada =
    " fue tomada o borrada por otro puesto mientras tanto: este puesto ya no la tiene.";

// The declaration this workstation took to be the one open, and the mark it carries.
struct Cerco {
    std::string iddtext, propio;
};
std::optional<Cerco> gCerco;

struct Extravio {
    std::string iddtext, titular;  // the holder when it is connected
    bool dicha = false;
};
std::optional<Extravio> gPerdida;

std::string Texto(const Extravio& p) {
    if (!p.titular.empty()) return BCompartido::TextoBloqueo(p.iddtext, p.titular);
    return std::string(BCompartido::kLaDestinacion) + p.iddtext + kTomadaOBorrada;
}

[[noreturn]] void Rechaza(const Extravio& p) {
    rt::Raise(rt::err::kPermissionDenied, kFuente, Texto(p));
}

// The openings under way, innermost last; `escrita`: its row committed under this
// installation's mark (`propio`), held by the opening until it ends.
struct Abriendo {
    std::string iddtext;
    bool escrita = false;
    std::string propio;
};
std::vector<Abriendo> gAbriendo;

bool EnApertura(const std::string& iddtext) {
    for (const Abriendo& a : gAbriendo)
        if (a.escrita && a.iddtext == iddtext) return true;
    return false;
}

// Every declaration this workstation holds now, each once: the one taken while it is the
// one open, and those being opened since their rows were written.
std::vector<Cerco> Tenidas() {
    std::vector<Cerco> tenidas;
    const auto agrega = [&tenidas](const std::string& iddtext, const std::string& propio) {
        for (const Cerco& t : tenidas)
            if (t.iddtext == iddtext) return;
        tenidas.push_back({iddtext, propio});
    };
    if (gCerco && Globales::gIddt == gCerco->iddtext) agrega(gCerco->iddtext, gCerco->propio);
    for (const Abriendo& a : gAbriendo)
        if (a.escrita) agrega(a.iddtext, a.propio);
    return tenidas;
}

bool Tenida(const std::string& iddtext) {
    for (const Cerco& t : Tenidas())
        if (t.iddtext == iddtext) return true;
    return false;
}

// Asked by the data layer before each write on a database server: while a loss is known
// every write is refused at once; every declaration this workstation holds fences it.
ado::FenceAsk Pregunta() {
    if (gPerdida) return {{}, Texto(*gPerdida)};
    if (SinCerco::Activo()) return {};
    ado::FenceAsk pregunta;
    for (const Cerco& t : Tenidas())
        pregunta.fences.push_back({"DDT", "IDDTEXT", t.iddtext, "CDDTTEKALID", t.propio});
    return pregunta;
}

// The row refused a write: the declaration is lost from now on.
std::string Rechazada(const ado::RowFence& cerco, const ado::FenceFound& hallado) {
    gPerdida = Extravio{cerco.key, hallado.row && hallado.markConnected ? hallado.mark : ""};
    return Texto(*gPerdida);
}

// Runs on the hold's session, inside the call that took the hold again: each declaration
// this workstation holds goes on only while its row still carries this installation's mark
// (read once; the fence guards every write after it).
void Verifica(ado::HoldSession& sesion) {
    if (gPerdida) Rechaza(*gPerdida);
    for (const Cerco& cerco : Tenidas()) {
        std::vector<std::optional<std::string>> fila;
        std::string marca;
        const bool hay = sesion.Execute("SELECT CDDTTEKALID FROM DDT WHERE IDDTEXT = ?",
                                        {cerco.iddtext}, &fila) > 0;
        if (hay && !fila.empty() && fila[0]) marca = *fila[0];
        if (hay && !marca.empty() && ado::SameWorkstation(marca, cerco.propio)) continue;
        const bool presente = hay && !marca.empty() && sesion.WorkstationConnected(marca);
        gPerdida = Extravio{cerco.iddtext, presente ? marca : ""};
        Rechaza(*gPerdida);
    }
}

}  // namespace

void Instala() {
    ado::SetWorkstationCheck(Verifica);
    ado::SetWriteFence(Pregunta, Rechazada);
}

void Quita() {
    ado::SetWorkstationCheck(nullptr);
    ado::SetWriteFence(nullptr, nullptr);
    gPerdida.reset();
    gCerco.reset();
    gAbriendo.clear();
}

void Cerca(const std::string& iddtext) {
    if (iddtext.empty()) {
        gCerco.reset();
        return;
    }
    // Taken while it is being opened: held by its openings, whatever declaration is open.
    bool abriendo = false;
    for (Abriendo& a : gAbriendo)
        if (a.iddtext == iddtext) {
            a = {iddtext, true, TekalInfo::GetTekalId()};
            abriendo = true;
        }
    if (!abriendo) gCerco = Cerco{iddtext, TekalInfo::GetTekalId()};
}

void Descerca(const std::string& iddtext) {
    if (gCerco && gCerco->iddtext == iddtext) gCerco.reset();
    for (Abriendo& a : gAbriendo)
        if (a.iddtext == iddtext) a.escrita = false;
}

bool Cercada(const std::string& iddtext) {
    return (gCerco && gCerco->iddtext == iddtext) || EnApertura(iddtext);
}

Apertura::Apertura(std::string iddtext) : iddtext_(std::move(iddtext)) {
    gAbriendo.push_back({iddtext_, false, {}});
}

Apertura::~Apertura() {
    std::optional<Abriendo> propia;
    for (auto a = gAbriendo.rbegin(); a != gAbriendo.rend(); ++a)
        if (a->iddtext == iddtext_) {
            propia = std::move(*a);
            gAbriendo.erase(std::next(a).base());
            break;
        }
    // Only its own fence goes: another opening of it keeps it, and opened now it stays as
    // the declaration open, in place of the one taken before.
    if (!propia || !propia->escrita || EnApertura(iddtext_)) return;
    if (Globales::gIddt == iddtext_) gCerco = Cerco{iddtext_, propia->propio};
}

void Escrita(const std::string& iddtext) {
    for (const Abriendo& a : gAbriendo)
        if (a.iddtext == iddtext) {
            Cerca(iddtext);
            return;
        }
}

void NoEsta() {
    const std::string iddtext = Globales::gIddt;
    if (iddtext.empty() || !Tenida(iddtext) || !Globales::DataBase().Connection()->OnServer())
        return;
    gPerdida = Extravio{iddtext, ""};
    Rechaza(*gPerdida);
}

bool Perdida() {
    return gPerdida.has_value();
}

std::string Titular() {
    if (!gPerdida || gPerdida->iddtext != Globales::gIddt) return {};
    return gPerdida->titular;
}

std::string Texto() {
    return gPerdida ? Texto(*gPerdida) : std::string();
}

bool EsRechazo(const rt::Error& e) {
    // Raised again by the layers it went through, the refusal's words stay whole in it.
    return gPerdida && e.Description().find(Texto(*gPerdida)) != std::string::npos;
}

bool Dicha() {
    return gPerdida && gPerdida->dicha;
}

void Dice() {
    if (gPerdida) gPerdida->dicha = true;
}

void Olvida() {
    if (gPerdida) Descerca(gPerdida->iddtext);
    gPerdida.reset();
}

namespace {
int gSinCerco = 0;  // the SinCerco that live
}  // namespace

SinCerco::SinCerco() {
    ++gSinCerco;
}

SinCerco::~SinCerco() {
    --gSinCerco;
}

bool SinCerco::Activo() {
    return gSinCerco > 0;
}

}  // namespace MarcaPropia
