#pragma once
// Provisional classification certificates: the header in KETI and its input lines in
// KIIM under a local number, until the customs server registers the certificate
// ("sd_regctc") and gives its definitive identifier; and the server's check that a
// tariff key is in force ("sa_cons"). No window: the registration form calls these.
//
// A provisional certificate belongs to its broker (KETI.KCETIAGR): every read, rewrite
// and delete goes by the number and the broker, so another broker's rows under the same
// number are neither read nor touched.
#include <cstdint>
#include <string>
#include <vector>

#include "rt/decimal.h"

namespace CtcRegistro {

// One input line of a certificate.
struct InsumoCtc {
    std::string ncm;  // tariff position, "9999.99.99"
    std::string umm;  // unit of UMM
    rt::Decimal cantidad;
    rt::Decimal merma;  // waste percentage
    rt::Decimal resid;  // residue or scrap percentage
};

// A provisional certificate as it is stored.
struct CertificadoCtc {
    int32_t kieti = 0;
    std::string impExp;  // CUIT of the importer or exporter
    std::string ncm;     // tariff position of the final product
    std::string clase;   // code of parameter group CLACER
    std::string unidad;  // declared unit
    rt::Decimal cantidad;
    std::string docInicio;
    std::string dictamen;
    // KNIIMORDEN 1, 2, … in this order.
    std::vector<InsumoCtc> insumos;
};

// The highest provisional number before the counter starts again at 1.
inline constexpr int32_t kMaxNroCtc = 999999;

// The next provisional number the counter (Registry.RegGetNroCtc) gives that holds no
// stored rows: a number still in use after the counter wrapped is passed over. Raises
// when every number is in use.
int32_t NroLibre();

// The broker's certificate of number n, its lines in KNIIMORDEN order; false when the
// broker has none under n.
bool Carga(int32_t n, const std::string& agr, CertificadoCtc& c);

// Replaces the rows of c.kieti with c, owned by the broker, in one transaction: a
// failure leaves both tables as they were. A number that holds another broker's
// certificate raises 70 and changes nothing.
void Graba(const CertificadoCtc& c, const std::string& agr);

// Deletes the broker's certificate n (its lines, then its header) in one transaction;
// another broker's rows under n stay.
void Borra(int32_t n, const std::string& agr);

// Registers the broker's stored certificate n ("sd_regctc"): true with the definitive
// identifier; false after a box saying why (no certificate, no lines, a failed call, a
// refusal, or an answer that carries no identifier). Nothing local changes. Other
// errors are raised with " - CallSdRegCtc" appended to their source.
bool CallSdRegCtc(int32_t n, const std::string& agr, std::string& identificador);

// True when "sa_cons" reports the key in force at the operation date: an answer line
// holds the key itself or a 15-character key that begins with it. False after a box
// ("La clave: … no existe o se encuentra fuera de vigencia", the call layer's own, or
// the error's).
bool CallSaCons(const std::string& clave);

}  // namespace CtcRegistro
