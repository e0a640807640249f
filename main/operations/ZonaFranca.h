#pragma once
// ZonaFranca: the shared part of the four free-zone screens (presentation, annulment,
// merchandise query, history query): their entry points, the free-zone check of a typed
// declaration identifier, the descriptions of the reference tables the screens show, the
// tariff-position check of the two queries, and the small routines the screens share.
// It keeps no state but the read reference of the declaration last read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/later/SrvBuf.h"

namespace forms {
class Form;
class ListView;
}  // namespace forms

namespace ZonaFranca {

// ---- Entry points: each opens a fresh screen modally over the owner and unloads it ----
void MuestraPresentacion(forms::Form& owner);
void MuestraAnulacion(forms::Form& owner);
// kind "CON1" (by deposit and CUIT) or "CON2" (by CUIT and tariff position).
void MuestraMercaderia(const std::string& tipoConsulta, forms::Form& owner);
void MuestraHistorico(forms::Form& owner);

// The check modes of ValidaIddtExt.
inline constexpr int16_t kModoActo = 1;       // presentation and annulment
inline constexpr int16_t kModoHistorico = 2;  // history query

// The free-zone check of a typed identifier: check letter (402), destination type valid at
// the operation date (401), free-zone destination by mode (9132 in mode 1, 9120 in mode 2),
// customs office of the connection (610). Shows the failing message; true when all pass.
bool ValidaIddtExt(const std::string& identificador, int16_t modo);

// Descriptions of the reference tables; "" when no row is valid. A Null description and a
// database error raise, the source extended by the routine's name.
std::string DescCondicionVenta(const std::string& codigo);
// The deposit of that customs office, valid strictly after its effective-from date.
std::string DescDepositoAduana(const std::string& deposito, const std::string& fecha,
                               const std::string& aduana);
// The destination type, valid strictly after its effective-from date.
std::string DescDestinacion(const std::string& tipo, const std::string& fecha);
std::string DescUnidadMedida(const std::string& unidad);

// The text of a cell of a list view: row from 1 (0 counts as 1), column 0 the row's own
// text, any other column its sub-item.
std::string TextoCelda(forms::ListView& lista, int16_t fila, int16_t columna);
// Normal window state, centred on the screen.
void CentrarForm(forms::Form& form);

// ---- Shared by the screens ----

// The read reference of the declaration last read by the presentation or the annulment,
// sent back by the act on it.
inline std::string gRefDeclaracion;

// The operation date as the free-zone services carry it: "DDMMYYYY".
std::string FechaServidor();
// A date field's text ("dd/mm/yyyy") as "DDMMYYYY"; "" for an empty text.
std::string FechaServidor(const std::string& ddmmyyyy);

// Whether a reply refuses: its status (line 0, field 0) empty, "!OK" or "ERR". A refusal
// shows the server's text (line 0, field 1) in a critical box.
bool Rechazada(later::ISrvBuf& buf, const std::string& servicio);

// A new request buffer whose line 0 holds those fields.
std::unique_ptr<later::ISrvBuf> Pedido(const std::vector<std::string>& linea0);
// Sends the request to the free-zone service and leaves the answer in the buffer. True when
// the call went through (a failed call shows its error) and the server did not refuse (see
// Rechazada).
bool Envia(const std::string& servicio, later::ISrvBuf& buf);

// The tariff-position check of the two queries: NNNN.NN.NN.NNNL with its check letter;
// 2041 in mensaje when it fails.
bool FormatoPosicion(const std::string& texto);
bool ValidaPosicion(const std::string& texto, int32_t& mensaje);

// The texts the free-zone screens show, by their resource numbers.
std::string Texto(long recurso);

}  // namespace ZonaFranca
