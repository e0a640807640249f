#pragma once
// The answers of the cancellation services that the cancellation checks are tested with,
// read from fixtures/cancelaciones:
// - sd_canc.txt: one line per cancelled line, "declaration|item|sub-item|status|..."; after
//   the status "OK" the ten fields of the reply's data line (type, state, depot, due date,
//   position, unused, quantity switch, quantity, quantity, CUIT), or none for an answer
//   without its data line; after "ERR" the server's text; "!OK" or an empty status alone.
//   A line the file does not hold is answered "ERR" with kLineaInexistente.
// - sd_cansal.txt: "destination type|cancelled type|status[|text]"; a pair the file does
//   not hold is answered "!OK".
#include "testsupport/customs_services.h"

namespace testsupport::cancelaciones {

inline constexpr const char* kLineaInexistente = "No existe el item/subitem a cancelar";

// Cancelled declarations of sd_canc.txt (item "1", sub-item "1" unless said otherwise).
inline constexpr const char* kDisponible = "23001IT01000101A";       // 100.5 free, due today
inline constexpr const char* kRechazada = "23001IT01000102B";        // "ERR" and its text
inline constexpr const char* kFallida = "23001IT01000103C";          // "!OK"
inline constexpr const char* kSinEstado = "23001IT01000104D";        // an empty status
inline constexpr const char* kNoCancelable = "23001IT01000105E";     // state option 5
inline constexpr const char* kVencida = "23001IT01000106F";          // due the day before
inline constexpr const char* kCampo8 = "23001IT01000107G";           // switch "S": field 8 (50)
inline constexpr const char* kOtraPosicion = "23001IT01000108H";     // another tariff position
inline constexpr const char* kOtraCuit = "23001IT01000109J";         // another importer
inline constexpr const char* kZonaFranca = "23001ZFA1000110K";       // free-zone depot 99999
inline constexpr const char* kZonaFrancaHabil = "23001ZFA1000111L";  // depot 10001
inline constexpr const char* kSinDatos = "23001IT01000112M";         // "OK" without line 1
inline constexpr const char* kPost = "23001IT01000113N";             // 5 free, due long ago

// The values of the data lines above.
inline constexpr const char* kPosicion = "8471.30.12.000M";
inline constexpr const char* kCuit = "30500010912";
inline constexpr const char* kHoy = "15/03/2024";

// Files every answer of both fixture files with the services.
void Responde(CustomsServices& servicios);

}  // namespace testsupport::cancelaciones
