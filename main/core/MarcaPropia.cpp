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

// The declaration this workstation took, and the mark it carries.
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
// installation's mark.
struct Abriendo {
    std::string iddtext;
    bool escrita = false;
};
std::vector<Abriendo> gAbriendo;

bool EnApertura(const std::string& iddtext) {
    for (const Abriendo& a : gAbriendo)
        if (a.escrita && a.iddtext == iddtext) return true;
    return false;
}

// The declaration this workstation took, when it is being opened since its row was written
// or it is the one open; another one open since means that one was left.
const Cerco* Abierta() {
    if (gCerco && EnApertura(gCerco->iddtext)) return &*gCerco;
    if (!gCerco || Globales::gIddt.empty()) return nullptr;
    if (Globales::gIddt != gCerco->iddtext) {
        gCerco.reset();
        return nullptr;
    }
    return &*gCerco;
}

// Asked by the data layer before each write on a database server: while a loss is known
// every write is refused at once; the open declaration this workstation took fences it.
ado::FenceAsk Pregunta() {
    if (gPerdida) return {{}, Texto(*gPerdida)};
    const Cerco* c = SinCerco::Activo() ? nullptr : Abierta();
    if (!c) return {};
    return {{ado::RowFence{"DDT", "IDDTEXT", c->iddtext, "CDDTTEKALID", c->propio}}, {}};
}

// The row refused a write: the declaration is lost from now on.
std::string Rechazada(const ado::RowFence& cerco, const ado::FenceFound& hallado) {
    gPerdida = Extravio{cerco.key, hallado.row && hallado.markConnected ? hallado.mark : ""};
    return Texto(*gPerdida);
}

// Runs on the hold's session, inside the call that took the hold again: the declaration
// this workstation took goes on only while its row still carries this installation's mark
// (read once; the fence guards every write after it).
void Verifica(ado::HoldSession& sesion) {
    if (gPerdida) Rechaza(*gPerdida);
    const Cerco* c = Abierta();
    if (!c) return;
    const Cerco cerco = *c;
    std::vector<std::optional<std::string>> fila;
    std::string marca;
    const bool hay =
        sesion.Execute("SELECT CDDTTEKALID FROM DDT WHERE IDDTEXT = ?", {cerco.iddtext}, &fila) > 0;
    if (hay && !fila.empty() && fila[0]) marca = *fila[0];
    if (hay && !marca.empty() && ado::SameWorkstation(marca, cerco.propio)) return;
    const bool presente = hay && !marca.empty() && sesion.WorkstationConnected(marca);
    gPerdida = Extravio{cerco.iddtext, presente ? marca : ""};
    Rechaza(*gPerdida);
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
    gCerco = Cerco{iddtext, TekalInfo::GetTekalId()};
}

void Descerca(const std::string& iddtext) {
    if (gCerco && gCerco->iddtext == iddtext) gCerco.reset();
}

bool Cercada(const std::string& iddtext) {
    return gCerco && gCerco->iddtext == iddtext;
}

Apertura::Apertura(std::string iddtext) : iddtext_(std::move(iddtext)) {
    gAbriendo.push_back({iddtext_, false});
}

Apertura::~Apertura() {
    for (auto a = gAbriendo.rbegin(); a != gAbriendo.rend(); ++a)
        if (a->iddtext == iddtext_) {
            gAbriendo.erase(std::next(a).base());
            break;
        }
    if (!EnApertura(iddtext_) && Globales::gIddt != iddtext_) Descerca(iddtext_);
}

void Escrita(const std::string& iddtext) {
    for (auto a = gAbriendo.rbegin(); a != gAbriendo.rend(); ++a)
        if (a->iddtext == iddtext) {
            a->escrita = true;
            Cerca(iddtext);
            return;
        }
}

void NoEsta() {
    const Cerco* c = Abierta();
    if (!c || !Globales::DataBase().Connection()->OnServer()) return;
    gPerdida = Extravio{c->iddtext, ""};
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
