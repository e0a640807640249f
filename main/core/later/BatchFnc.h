#pragma once
// The PAC/origin format rules of the batch functions, and the cancellation checks and the
// quota writer of an item. Installed at start-up by the group that builds them; until then
// each entry fails plainly as not available.
#include <cstdint>
#include <string>
#include <vector>

#include "core/later/Entrada.h"
#include "rt/decimal.h"

namespace forms {
class ListView;
}

namespace later::BatchFnc {

// (country code) → the partner's name in group PAYMRC; "" when it is no partner.
inline Entrada<std::string(const std::string& pais)> DescPaisMercosur{"BatchFnc.DescPaisMercosur"};
// (certificate number, country code, error text out) → the number has the partner's format.
inline Entrada<bool(const std::string& numero, const std::string& pais, std::string& error)>
    ValidaFormatoPACMercosur{"BatchFnc.ValidaFormatoPACMercosur"};

}  // namespace later::BatchFnc

// ---- Cancellation checks and quota lines ----
namespace later::BatchFnc {

// One cancellation line against the customs server ("sd_canc"): (cancelled declaration,
// cancelled item, cancelled sub-item, due date out, available quantity out, requested
// quantity, this item's tariff position, position indicator out, cancelled line's position
// out, message in/out (the error slot on entry, the reason on a refusal), kind of the
// cancelled identifier) → the line may be cancelled. Shows only the CUIT warning.
using ValidaCancelacion = bool(const std::string& iddtApu, const std::string& nartApu,
                               const std::string& nsbtApu, std::string& vence,
                               rt::Decimal& disponible, const rt::Decimal& cantidad,
                               const std::string& posicion, std::string& indicador,
                               std::string& posicionApu, std::string& mensaje,
                               const int16_t& tipoId);
inline Entrada<ValidaCancelacion> ValidaCancelacionSrv{"BatchFnc.ValidaCancelacionSrv"};
// The post-shipment item form's twin: the quantity the line already cancels in the
// post-shipment declaration as loaded counts as available; no due-date refusal.
inline Entrada<ValidaCancelacion> ValidaCancelacionSrvPost{"BatchFnc.ValidaCancelacionSrvPost"};
// (item type, destination type) → the item's cancellation lines are checked at all.
inline Entrada<bool(const std::string& tipoItem, const std::string& tipoDest)> ItemCancela{
    "BatchFnc.ItemCancela"};
// (destination type, date) → the agency of an entry destination type; "" otherwise.
inline Entrada<std::string(const std::string& tipoDest, const std::string& fecha)> getOrganismo{
    "BatchFnc.getOrganismo"};
// (destination type in course, cancelled declaration's type, error number out) → the server
// ("sd_cansal") lets the first cancel the second; a failed call sets 14 or 16.
inline Entrada<bool(const std::string& tipoDest, const std::string& tipoApu, int32_t& errNo)>
    ValidaSCT_Srv{"BatchFnc.ValidaSCT_Srv"};
// Every cancelled declaration (a list line's text; an identifier of the collection) is of
// a type listed in ECANBI or TRCANBI; true for none.
inline Entrada<bool(forms::ListView& lista)> CancelaSoloCanBi{"BatchFnc.CancelaSoloCanBi"};
inline Entrada<bool(const std::vector<std::string>& identificadores)> CancelaSoloCanBiBatch{
    "BatchFnc.CancelaSoloCanBiBatch"};
// (item number, item quantity, order number out, file number out) → no file and order
// group of the item's cancellation lines exceeds its share of the quantity.
inline Entrada<bool(const std::string& nart, const rt::Decimal& cantidad, std::string& orden,
                    std::string& expediente)>
    ValidaCantExpediente{"BatchFnc.ValidaCantExpediente"};
// The item's quota codes into the declaration's DCP: (declaration, first code, its
// description, second code, its description) → true (also with no code). One transaction,
// joining the caller's.
inline Entrada<bool(const std::string& iddt, const std::string& cupoL, const std::string& descCupoL,
                    const std::string& cupoV, const std::string& descCupoV)>
    Actualiza_DCP{"BatchFnc.Actualiza_DCP"};

}  // namespace later::BatchFnc
