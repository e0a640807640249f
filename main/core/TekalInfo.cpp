/*
 * Passes on the identifier and kind held by the connection client: a failure to read the
 * identifier reaches the caller, also through TekalIdSufijo, while one for the kind goes to
 * Catalogo::FatalError.
 */
#include "core/TekalInfo.h"

#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/later/Farlo.h"
#include "rt/error.h"

namespace TekalInfo {

std::string GetTekalId() {
    return later::Farlo::TekalId();
}

std::string TekalIdSufijo(const std::string& texto) {
    const std::string id = GetTekalId();
    return id.empty() ? std::string() : texto + id;
}

std::string GetTekalTipo() {
    try {
        return later::Farlo::TekalTipo();
    } catch (const rt::Error& e) {
        Catalogo::FatalError(e, "GetTekalTipo", Globales::gFMain, {rt::Variant("")});
    }
}

}  // namespace TekalInfo
