// The item block checks come with the item phase; until then each fails plainly.
#include "core/later/NotAvailable.h"
#include "interface/LeeArchivo.h"

namespace LeeArchivo {

bool VerificaSBT(ado::RecordsetPtr&, int16_t, const std::string&, const std::string&, int32_t,
                 int32_t) {
    later::NotAvailable("LeeArchivo.VerificaSBT");
}
bool ValidaSufijos(const std::string&, std::string&, std::string&) {
    later::NotAvailable("LeeArchivo.ValidaSufijos");
}
bool VerificaSRG(ado::RecordsetPtr&) { later::NotAvailable("LeeArchivo.VerificaSRG"); }
bool VerificaRTL(ado::RecordsetPtr&, int16_t) { later::NotAvailable("LeeArchivo.VerificaRTL"); }
bool VerificaDCN(ado::RecordsetPtr&) { later::NotAvailable("LeeArchivo.VerificaDCN"); }

}  // namespace LeeArchivo
