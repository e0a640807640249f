// The check of one advantage (SRG) block of an item.
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "interface/BloquesItem.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"

namespace LeeArchivo {

namespace {

constexpr const char* kSrgFuente = "Verificación de datos de las ventajas.";

}  // namespace

// A wrong NART is reported and the check goes on, but a missing or unknown CSRG ends it, since the
// last rule depends on that code.
bool VerificaSRG(ado::RecordsetPtr& rs) {
    const bloques::Bloque b = bloques::LeeBloque(rs);
    const std::string nart = b.Valor("NART");
    const std::string csrg = b.Valor("CSRG");
    const std::string textoItem = bloques::Cuatro(b.item);
    bool limpio = true;
    const auto error = [&](const std::string& texto) {
        AgregaError(textoItem, kSrgFuente, "", texto);
        limpio = false;
    };
    if (nart.empty())
        error("Falta el campo NART de la tabla SRG., campo = NART");
    else if (nart != textoItem)
        error("El campo NART de la tabla SRG, no coincide con el ítem: , campo = NART");

    if (csrg.empty()) {
        error("Falta el campo CSRG de la tabla SRG., campo = CSRG");
        return limpio;
    }
    ado::RecordsetPtr ven;
    // The code must exist in VEN and be in force by the two date columns; the row's other data is
    // not used.
    if (!detail::Vigente("VEN", "CVEN", csrg, "DVENEFF", "DVENFIN", ven)) {
        error(detail::TextoCatalogo(1063) + " en el ítem: , campo = CSRG");
        return limpio;
    }
    ven.reset();
    // An item that cancels earlier declarations may not claim NOCANCDIT under a
    // destination type of group STAEXC.
    if (csrg == "NOCANCDIT" && bloques::RegistroDelItem(rs, "DCN", b.item)) {
        // Reached only if the whole staged set has a DCN record of this item; the search ignores
        // the caller's filter, which shows just the SRG block.
        ado::RecordsetPtr ptr;
        // Finding a row is the error here: it means that the destination type belongs to STAEXC.
        // For types outside the group, the advantage and the cancellations may stand together.
        if (Globales::DataBase().GetRs(
                "SELECT cptrnat FROM PTR WHERE ctpt = 'STAEXC' AND cptrnat = ?",
                {rt::Variant(Globales::gTipoDest)}, ptr))
            error(
                " No puede informar Cancelaciones para este item si tiene la ventaja "
                "NOCANCDIT - en el ítem: , campo = CSRG");
    }
    return limpio;
}

}  // namespace LeeArchivo
