#pragma once
// Encrypt: direct lookups in the parameter table PTR.
#include <cstdint>
#include <string>

namespace Encrypt {

// By stored code: the option number and description; false (outputs untouched) when
// the group has no such code.
bool GetPtrPorNat(const std::string& grupo, const std::string& codigo, int16_t& opcion,
                  std::string& descripcion);
// By option number: the stored code and description; false when there is none.
bool GetPtrPorNum(const std::string& grupo, int16_t opcion, std::string& codigo,
                  std::string& descripcion);

}  // namespace Encrypt
