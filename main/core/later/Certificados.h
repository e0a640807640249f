#pragma once
// Classification certificates and declaration transfer. Installed at start-up by the group that
// builds it; until then each entry fails plainly as not available.
#include <cstdint>
#include <string>

#include "core/later/Entrada.h"

namespace later::Certificados {

inline Ventana FConCtc{"FConCtc.InitForm"};
inline Entrada<void(int16_t pModo, forms::Form& owner)> frmCtc{"frmCtc.InitForm"};
inline Ventana FTrfDec{"FTrfDec.InitForm"};

}  // namespace later::Certificados

// ---- The item's certificate field: the query and the server check ----
class CCtc;

namespace later::Certificados {

// Opens the certificate query modal over the owner with its identifier field preset;
// returns the chosen certificate (gpIctc, "" when none) once the query has been unloaded.
inline Entrada<std::string(forms::Form& owner, const std::string& ictc)> EligeCtc{"FConCtc.gpIctc"};

}  // namespace later::Certificados

namespace later::CtcFnc {

// (certificate identifier, importer's CUIT, tariff position, declared unit, certificate
// filled, code-out) → the server ("sd_valctc") accepted the certificate; a refusal shows
// the server's message when the code-out is empty, else writes its code there.
inline Entrada<bool(const std::string& ictc, const std::string& cuit, const std::string& posicion,
                    const std::string& unidad, ::CCtc& ctc, std::string& codigo)>
    CallSdValCtc{"CtcFnc.CallSdValCtc"};

}  // namespace later::CtcFnc
