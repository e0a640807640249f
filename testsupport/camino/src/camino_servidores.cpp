#include "testsupport/camino_servidores.h"

#include <stdexcept>

#include "db/database.h"
#include "farlo/farlo.h"
#include "gcr/gcr.h"
#include "reg/registry.h"
#include "rt/folders.h"
#include "testsupport/camino_fixtures.h"
#include "testsupport/test_database.h"

namespace testsupport::camino {
namespace {

void Texto(const char* clave, const std::string& nombre, const std::string& texto) {
    reg::HKEY k = 0;
    if (reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, clave, reg::KEY_ALL_ACCESS, &k, nullptr) !=
            reg::ERROR_SUCCESS ||
        reg::RegSetValueEx(k, nombre, reg::REG_SZ, reg::EncodeString(texto)) !=
            reg::ERROR_SUCCESS) {
        reg::RegCloseKey(k);
        throw std::runtime_error(std::string("cannot write ") + clave + " " + nombre);
    }
    reg::RegCloseKey(k);
}

std::string Lee(const char* clave, const std::string& nombre) {
    reg::HKEY k = 0;
    std::string dato;
    uint32_t tipo = 0;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, clave, reg::KEY_READ, &k) != reg::ERROR_SUCCESS)
        return "";
    reg::RegQueryValueEx(k, nombre, &tipo, &dato);
    reg::RegCloseKey(k);
    return reg::DecodeString(dato);
}

// The database the installation's settings name, as the program opens it: the server of
// "SRV" with the password of "DBPWD" and the authority of "DBCA" (a full path, as the
// tests' settings give it), else the folder's embedded file.
std::string BaseDelPuesto(const char* app) {
    const std::string srv = Lee(app, "SRV");
    if (srv.empty() || srv == "(local)") return TestDatabase::ConnectionText();
    return "Driver={SQL SERVER};Server=" + srv +
           ";Database=TekalSQL; UID=TEKAL;PWD=" + Lee(app, "DBPWD") +
           ";ServerCA=" + Lee(app, "DBCA") + ";";
}

}  // namespace

Servidores::Servidores() {
    provider.Answer("CONN!", FarloProvider::Ok({"ID77", "TOK9"}));
    // Each item (level "I"): the channel, duty and statistics to pay, the additional VAT
    // to guarantee for motive M1 (code, kind, -, rate, amount, base, motive), priced on
    // the item's customs value; the cover (level "C"): no concept of its own.
    tarifa.SetPriced({{"NIVEL",
                       "I",
                       {{"CANAL", "R"}, {"VERIF", "S"}},
                       {{"010", "P", "", "10", "", "", ""},
                        {"011", "P", "", "3", "", "", ""},
                        {"020", "G", "", "20", "", "", "M1"}},
                       true},
                      {"NIVEL", "C", {{"CANAL", "R"}}, {}}});
    tablas.CargaSet(Tablas());
    farlos.Fixture().despachantes[kCuitDespachante] = {
        kSerieTarjeta, "PEREZ JUAN", "DE", "", "", {}};
    RespondeServicios(servicios, [this](const RespuestaServicio& r) {
        if (r.servicio == "sd_mani" && r.clave.size() == 2)
            manifiestos.Titulos(r.clave[0], r.clave[1], r.respuesta);
        else if (r.servicio == "sd_lineas" && r.clave.size() == 1)
            manifiestos.Lineas(r.clave[0], r.respuesta);
        else
            throw std::runtime_error("no handler for the answer of " + r.servicio);
    });
    // The officialisation: the provider's authorisation and answer, the identifier,
    // channel, branch, colour flag and date the server gives.
    provider.Answer("AUTO!", FarloProvider::Ok({"AUT5"}));
    provider.Answer("OFIC!", "OK");
    farlos.Fixture().declaraciones[kIddtCamino] = {kOficial, "R", "07", "N", kFechaOperacion, {}};
}

void PreparaPuesto(const Servidores& s, const AjustesPuesto& a) {
    const char* kApp = "Software\\Ralvec\\TekalNovra";
    Texto(kApp, "GenInter", "S");
    Texto(kApp, "TekalOut", (rt::folders::Root() / "TekalOut").string());
    Texto(kApp, "ADU", "001");
    if (!a.servidor.empty()) {
        Texto(kApp, "SRV", a.servidor);
        Texto(kApp, "DBPWD", a.clave);
        if (!a.autoridad.empty()) Texto(kApp, "DBCA", a.autoridad.string());
    }
    Texto(kApp, farlo::kValueTekalId, a.tekalId);
    Texto(kApp, farlo::kValueTekalTipo, "T");
    Texto(kApp, farlo::kValuePuesto, "PC-07");
    s.provider.RegisterService();
    if (farlo::InstallProviderHost(a.tekalId, FarloProvider::kHost) != 0)
        throw std::runtime_error("cannot write the provider's host");
    Texto("Software\\Ralvec\\Vask", "", a.vask.string());
    Texto("Software\\Ralvec\\Vask", "AGT_PORT", s.server.PortText());
    if (!a.lector.empty()) Texto(gcr::kReaderLibraryKey, gcr::kReaderLibraryValue, a.lector);

    db::Install();
    auto conn = ado::Connection::Create();
    conn->Open(BaseDelPuesto(kApp));
    auto rs = conn->Execute("SELECT COUNT(*) FROM BUR");
    if (rs->Fields()[0L].Value().ToLong() == 0) CargaLocal(conn);
    Ejecuta(conn, "DELETE FROM SRV WHERE MAINHOST = 'NODO1' AND SERVICE = 'arasrv'");
    Ejecuta(conn, "INSERT INTO SRV (MAINHOST, SERVICE, SRVHOST, PORT) VALUES (?, ?, ?, ?)",
            {"NODO1", "arasrv", TariffServer::kHost, s.tarifa.PortText()});
    conn->Close();
}

}  // namespace testsupport::camino
