// The suffix check of an item before it is priced (ItemDb.CheckSuf0000).
#include <memory>

#include "core/Globales.h"
#include "core/later/SufVal.h"
#include "declaration/BCompartido.h"
#include "items/ItemDb.h"
#include "rt/error.h"

namespace ItemDb {

// Without suffixes no validator is created. Otherwise the validator's own text replaces the
// caller's, and a failure is raised, not returned as false, with the caller's text emptied.
bool CheckSuf0000(const std::string& posicion, std::string& sufijos, bool& tieneSufijos,
                  std::string& errOut) {
    if (!tieneSufijos) {
        sufijos.clear();
        return true;
    }
    std::shared_ptr<later::ISufVal> val;
    try {
        val = later::SufVal::Nuevo();
        if (!BCompartido::IniciaSufijos(*val, posicion, errOut))
            rt::Raise(-9999, "InitTiravo", errOut);
        // Characters 6 to 9 of the identifier: "12345ABCD6" gives "ABCD", and one shorter than ten
        // characters gives an empty type.
        const std::string tipo =
            Globales::gIddt.size() >= 10 ? Globales::gIddt.substr(5, 4) : std::string();
        std::string clave;
        // A type listed under SINSUFVAL short-circuits the condition, so ProcesarSufijos does not
        // run for it.
        if (!ExistePtr("SINSUFVAL", tipo, "", clave, 0) &&
            !BCompartido::ProcesarSufijos(sufijos, *val, errOut)) {
            val->Finalizar();
            rt::Raise(-9999, "InitTiravo", errOut);
        }
        sufijos = val->Sufijos();
        val->Finalizar();
        return true;
    } catch (rt::Error& e) {
        sufijos.clear();
        val.reset();
        throw e.Extend("ItemDB.CheckSuf0000");
    }
}

}  // namespace ItemDb
