#include "upload/GenerarInterfaz.h"

#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/Reimpresion.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"
#include "zintel/convert.h"

namespace Inicio {
namespace {

constexpr const char* kActualiza =
    "UPDATE DDT SET CDDTAGR = ?, NDDTIMMIOE = ?, LDDTNOMIOE = ? WHERE IDDTEXT = ?";

bool Escribe(const std::string& iddt, const DatosImportador& valores) {
    try {
        Globales::DataBase().ExecuteSQL(kActualiza,
                                        {valores[0], valores[1], valores[2], rt::Variant(iddt)});
        return true;
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
        return false;
    }
}

zintel::IConvert& Escritor() {
    auto* c = dynamic_cast<zintel::IConvert*>(&FMain::Principal().Componente("ZintelDll"));
    if (!c) later::NotAvailable("ZintelDll");
    return *c;
}

}  // namespace

bool LeeDatosImportador(const std::string& iddt, DatosImportador& datos) {
    ado::RecordsetPtr rs;
    const bool hay = Globales::DataBase().GetRs(
        "SELECT CDDTAGR, NDDTIMMIOE, LDDTNOMIOE FROM DDT WHERE IDDTEXT = ?", {rt::Variant(iddt)},
        rs);
    if (hay)
        for (long i = 0; i < 3; ++i) datos[i] = rs->Fields().Item(i).Value();
    rs->Close();
    return hay;
}

bool OcultaImportador(const std::string& iddt, const DatosImportador& datos) {
    forms::Hourglass reloj;
    DatosImportador mascara;
    for (size_t i = 0; i < datos.size(); ++i)
        mascara[i] = datos[i].IsNull()
                         ? datos[i]
                         : rt::Variant(rt::String(rt::Len(rt::RTrim(datos[i].ToString())), "X"));
    return Escribe(iddt, mascara);
}

bool RestauraImportador(const std::string& iddt, const DatosImportador& datos) {
    return Escribe(iddt, datos);
}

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
    DatosImportador datos;
    if (!LeeDatosImportador(iddt, datos)) return;
    if (!OcultaImportador(iddt, datos)) return;
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    try {
        zintel::IConvert& c = Escritor();
        c.SetConnectionString(Globales::DataBase().GetSConnectAdo("", "", "", ""));
        c.SetPathSalida(Registry::RegGetString(Globales::gAppKey, "TekalOut"));
        c.SetDespacho(iddt);
        c.SetOpcion(1);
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
        RestauraImportador(iddt, datos);
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        forms::MsgBox("[" + std::to_string(e.Number()) + "] " + e.Description(),
                      forms::mb::OKOnly | forms::mb::Critical, Globales::kTitulo);
        return;
    } catch (...) {
        RestauraImportador(iddt, datos);
        throw;
    }
    RestauraImportador(iddt, datos);
}

}  // namespace Inicio
