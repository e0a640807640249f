#include "upload/GenerarInterfaz.h"

#include <string>
#include <string_view>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/Reimpresion.h"
#include "forms/host.h"
#include "rt/error.h"
#include "zintel/convert.h"

namespace Inicio {
namespace {

// The data layer's own text in a failure of the writer's data access ("Description: d,
// Source: s, ErrorNumber: n", after the step that met it): d; the text as it is otherwise.
std::string TextoDelEscritor(const std::string& texto) {
    constexpr std::string_view kDescripcion = "Description: ";
    constexpr std::string_view kFuente = ", Source: ";
    const size_t desde = texto.find(kDescripcion);
    const size_t hasta = texto.rfind(kFuente);
    if (desde == std::string::npos || hasta == std::string::npos || hasta < desde) return texto;
    return texto.substr(desde + kDescripcion.size(), hasta - desde - kDescripcion.size());
}

zintel::IConvert& Escritor() {
    auto* c = dynamic_cast<zintel::IConvert*>(&FMain::Principal().Componente("ZintelDll"));
    if (!c) later::NotAvailable("ZintelDll");
    return *c;
}

}  // namespace

void GenerarInterfaz(const std::string& iddt, bool oficial, const std::string& idOficial,
                     const std::string& canal, const std::string& ramo) {
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    struct Flecha {
        ~Flecha() { forms::SetScreenMousePointer(forms::MousePointer::Default); }
    } flecha;
    std::string elCanal = canal, elRamo = ramo, fecha, otro;
    if (!oficial) {
        if (!later::Reimpresion::TraeDeclaracion(iddt, "2", elCanal, elRamo, fecha, otro)) return;
    }
    try {
        if (!Catalogo::HayDeclaracion(iddt)) return;
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
        return;
    }
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    try {
        zintel::IConvert& c = Escritor();
        c.SetConnectionString(Globales::DataBase().GetSConnectAdo("", "", "", ""));
        c.SetPathSalida(Registry::RegGetString(Globales::gAppKey, "TekalOut"));
        c.SetDespacho(iddt);
        c.SetOpcion(1);
        // The parties are hidden in the documents alone: the stored row is never changed, so
        // no copy another workstation takes can keep them hidden.
        c.SetOcultaPartes(true);
        if (oficial) {
            c.SetIddtDef(idOficial);
            c.SetFechaOper(Globales::DataBase().OperDate());
            c.SetCanal(elCanal);
        } else {
            c.SetCanal(elCanal);
            c.SetIddtDef(iddt);
            c.SetFechaOper(fecha);
        }
        c.Generar(elRamo);
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        // The writer's own connection cannot reach the database server: the box every window
        // shows for it (once a gesture), in the data layer's words with what to check.
        if (CDataBase::SinServidor(e)) {
            Frontera::MuestraError(
                rt::Error(e.Number(), e.Source(), TextoDelEscritor(e.Description())));
            return;
        }
        forms::MsgBox("[" + std::to_string(e.Number()) + "] " + e.Description(),
                      forms::mb::OKOnly | forms::mb::Critical, Globales::kTitulo);
    }
}

}  // namespace Inicio
