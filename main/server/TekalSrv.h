#pragma once
// The service-call layer and the small server queries of the program: every exchange
// with the customs servers is a named service called with a service buffer; the layer
// finds the service's server in SRV for the current node, calls it with retries and
// turns the answer's status into success or failure.
//
// errOut: blank on entry (empty or blanks) shows failures in message boxes; any other
// text (callers pass "0") shows nothing and receives the failure's message number.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/later/SrvBuf.h"
#include "rt/decimal.h"

namespace pendrix {
class IPendrix;
}
namespace arancel {
class IVedidoz;
}

namespace TekalSrv {

// The raw call: lookup, naming, call, three attempts. True when the call went through;
// the answer's status is not looked at. A failed lookup leaves the buffer empty.
bool SendSrv(const std::string& servicio, later::ISrvBuf& buf, std::string& errOut);
// Three raw calls at most, then the status test (switched off by errNo 0): an empty
// status or "!OK" fails with message errNo, "ERR" with the server's text, anything else
// succeeds. A failed call leaves the buffer empty.
bool CallSrv(const std::string& servicio, later::ISrvBuf& buf, int32_t titleNo, int32_t errNo,
             std::string& errOut);

// Sets the tariff control up for a dialogue: emptied, the "arasrv" server's host and
// port, no "do not choose" button hidden, language 0, and the installation's debug
// switch. False when the service has no server (already reported).
bool ConfigVedidoz(arancel::IVedidoz& control, std::string& errOut);
// Sets the manual-liquidation control up for a dialogue: the "pendrix" server's host,
// the workstation's named service "pendrix_shadow" as its port, and the debug switch
// of this installation. False when the service has no server (already reported).
bool ConfigPendrix(pendrix::IPendrix& control, std::string& errOut);

// ---- Module values ----
// Line 0 field 0 of the last answer of "sd_ExisteCuit" ("NO": not registered).
std::string& gExisteCuit();
// Set by the first successful validation of an electronic invoice; never set back.
bool& gFactElectValidada();
// A fresh program's values (tests).
void Reinicia();

// ---- Wrappers ----
bool ConsultaAgente(const std::string& aduana, const std::string& agente,
                    const std::string& tipoAgente, const std::string& fecha, std::string& dato1,
                    std::string& dato3, std::string& dato5, std::string& nombre,
                    std::string& errOut);

// Line 1 fields 0 to 8 of "sd_ddt": destination type, state, …, consumption motive (5).
using Ddt = std::vector<std::string>;
bool ConsultaDdt(const std::string& iddt, Ddt& ddt, std::string& errOut);

bool ConsultaImpExp(const std::string& cuit, std::vector<std::string>& datos, bool muestraMsg,
                    std::string& errOut);

bool ConsultaEdt(const std::string& posicion, const std::string& sufijos, const std::string& origen,
                 const std::string& procedencia, const std::string& uso,
                 const std::string& regimenPago, const std::string& calificador,
                 const std::string& tipoDest, rt::Decimal& monto, std::string& indicador,
                 std::string& errOut);

using Pares = std::vector<std::pair<std::string, std::string>>;
bool ConsultaKtax(const std::string& posicion, const std::string& fecha, Pares& pares,
                  std::string& errOut, std::string& titulo);

// The 19 fields of "sd_cst": the integer ones (0, 2, 4, 6, 8-13, 15, 17) as day counts.
struct Cst {
    int16_t dias[19] = {};
    std::string textos[19];
};
bool ConsultaCst(Cst& cst, int32_t& errNo);

bool ValidaNaladi(const std::string& codigo, const std::string& fecha, const std::string& tipo,
                  std::string& errOut);
bool ConsultaSufVal(const std::string& posicion, const std::string& clave2, later::ISrvBuf& buf);
bool ConsultaDeposito(const std::string& deposito, const std::string& cuitImpExp,
                      std::string& dato0, std::string& cuitDespachante, std::string& dato2,
                      std::string& monto, std::string& dato3);
bool ExisteCuit(const std::string& cuit, std::string& errOut);
bool ValidaFactElect(const std::string& puntoVenta, const std::string& factura,
                     const std::string& cuit, std::string& errOut);
bool ControlKgrp(const std::string& codigo, const std::string& valor, const std::string& grupo,
                 const std::string& fecha, std::string& errOut);
bool GetDesMsg(bool conMensajes, std::string& mensajes);
bool ConsultaCtrVrs(const std::string& cuit, std::string& texto, int16_t& numero, bool muestraMsg,
                    std::string& errOut);

// Checks a complementary-information value against its definition in ZCP (no service).
bool ValidaDatoComplementario(bool& ok, const std::string& codigo, std::string& valor,
                              std::string& errOut);
// The suffix list of "sd_edt": the codes that do not begin with "A", each followed by "-".
std::string QuitaSufijosA(const std::string& sufijos);
// The message of a refused NALADI code by kind: "N" 2045, "G" 2046, else 0.
int32_t MsgNaladi(const std::string& tipo);

}  // namespace TekalSrv
