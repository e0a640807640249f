#pragma once
// The road's servers with the road's fixture, on 127.0.0.1 at ports of the system's
// choice: the test customs server (the reference tables of tablas/, the answers of
// servicios.txt, the broker and his card, the upload services, the officialisation of
// the road's declaration), the test officialisation provider and the test tariff server
// with the items' prices. The road's tests run them in their own process; the servers
// program (tekal-testservers) runs them for a workstation in another.
//
// PreparaPuesto writes into the current Tekal folder what the road's workstation holds
// for those servers before its first logon.
#include <filesystem>
#include <string>

#include "testsupport/customs_manifiesto.h"
#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"
#include "testsupport/customs_subidas.h"
#include "testsupport/customs_tables.h"
#include "testsupport/farlo_provider.h"
#include "testsupport/farlo_services.h"
#include "testsupport/tariff_server.h"

namespace testsupport::camino {

inline constexpr const char* kCuitDespachante = "20123456786";  // the card's holder
inline constexpr const char* kCuitImportador = "30712345674";
inline constexpr const char* kSerieTarjeta = "000AFF1002030405";
inline constexpr const char* kTekalId = "TK-0001";
inline constexpr const char* kPosicion = "8471.30.00.100G";     // both items'
inline constexpr const char* kIddtCamino = "26001IC04000001@";  // local numbering: the first
inline constexpr const char* kGarantia = "26001GA00001";
inline constexpr const char* kOficial = "26001IC04000777Z";  // the official identifier
// The state of an officialised declaration: option 2 of the road's PTR group ETADDT, which
// the officialisation writes and the servers serve a reprint back with.
inline constexpr const char* kEstadoOficial = "OFI";
inline constexpr const char* kFechaOperacion = "17/12/2026";

class Servidores {
  public:
    // Every server listening, with the road's answers filed.
    Servidores();
    Servidores(const Servidores&) = delete;
    Servidores& operator=(const Servidores&) = delete;

    CustomsServer server;
    CustomsServices servicios{server};
    TablasAduana tablas{server};
    FarloServices farlos{server, {}};
    Subidas subidas{server};
    Manifiestos manifiestos{server};
    FarloProvider provider;
    TariffServer tarifa;
};

// What the workstation needs besides the servers' ports.
struct AjustesPuesto {
    std::filesystem::path vask;  // the home of the transaction client's message files
    std::string lector;          // the simulated reader library ("": the caller installs the card)
    std::string tekalId = kTekalId;  // the installation's identifier
    // The office's database server as "SRV" names it ("host,port") and TEKAL's password
    // ("DBPWD"); empty: the settings are left as they are.
    std::string servidor{};
    std::string clave{};
    // The office's authority that the server's certificate is checked against ("DBCA").
    std::filesystem::path autoridad{};
};

// Into the current Tekal folder: the installation's settings ("GenInter" "S", "TekalOut"
// inside the folder, the office 001, the database server when given, the installation
// identifier given and the
// workstation's, the provider's host and port for that installation), the transaction
// client's settings (its home, the customs server's port as "AGT_PORT"), the simulated
// reader library when given, and in the database the installation's settings name (the
// server of "SRV", else the folder's embedded file) the rows of local.txt (only where no
// office is held yet: a workstation kept between runs keeps what its downloads brought)
// and the tariff server of node NODO1.
void PreparaPuesto(const Servidores& servidores, const AjustesPuesto& ajustes);

}  // namespace testsupport::camino
