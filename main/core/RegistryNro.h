#pragma once
// Declaration and certificate numbering of the Registry group: the six-digit sequence
// number of a new declaration, from the customs server (central numbering) or from a
// local counter, and the provisional number of a classification certificate.
#include <cstdint>
#include <string>

namespace Registry {

// The next declaration sequence number; 0 when none could be obtained. The
// destination type may be empty (the cover sheet's field then gives it); the customs
// office is the one the number's identifier carries (empty: the connected office).
int32_t RegGetNroInt(const std::string& tipo, const std::string& aduana = {});
// Asks the server (service sd_numtekal) for a central number; true when it gave one,
// which RegNroCentralNumero() then holds. errText as in the service-call layer.
bool RegNroCentral(const std::string& anio, const std::string& aduana, const std::string& tipo,
                   const std::string& tekalId, const std::string& ultimo, std::string& errText);
int32_t RegNroCentralNumero();
// The next provisional certificate number.
int32_t RegGetNroCtc();

}  // namespace Registry
