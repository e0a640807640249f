// The check of one label (RTL) block of an item.
#include "core/Globales.h"
#include "interface/BloquesItem.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "items/TercerorsOrg.h"

namespace LeeArchivo {

// The ordinal comes from the caller and is the subitem number this block is expected to carry. The
// checks are independent of one another, so a block can add several rows, and one row is enough to
// return false.
bool VerificaRTL(ado::RecordsetPtr& rs, int16_t ordinal) {
    using bloques::Cuatro;
    using detail::TextoCatalogo;
    const bloques::Bloque b = bloques::LeeBloque(rs);
    const std::string nart = b.Valor("NART");
    const std::string isbt = b.Valor("ISBT");
    const std::string rotulo = b.Valor("CRTLROT");
    const std::string valor = b.Valor("CRTLVALOR");
    const std::string textoItem = Cuatro(b.item);
    const std::string textoOrdinal = Cuatro(ordinal);
    const std::string enPosicion = "Ítem Nº " + textoItem + ", subítem: " + textoOrdinal;
    const std::string fuente = TextoCatalogo(2244);
    bool limpio = true;
    // Takes the item text as an argument because the last check names the item in another form
    // than the rest.
    const auto error = [&](const std::string& item, const std::string& texto) {
        AgregaError(item, fuente, "", texto);
        limpio = false;
    };
    if (nart.empty())
        error(textoItem, TextoCatalogo(9189) + " RTL " + enPosicion);
    else if (nart != textoItem)
        error(textoItem, "El campo NART no coincide con el ítem: " + textoItem +
                             ", subítem: " + textoOrdinal + "-Campo NART, tabla RTL");
    // A text with anything but digits gives no number, skips the limit and is caught by the
    // comparison with the ordinal. With ordinal 2, "0002" passes, "0301" exceeds the limit, and
    // "2" does not match. The value "0000" is accepted under any ordinal.
    const auto numeroSbt = bloques::Entero(isbt);
    if (isbt.empty())
        error(textoItem, TextoCatalogo(2246) + " RTL, en " + enPosicion);
    else if (numeroSbt && *numeroSbt > 300)
        error(textoItem, "La cantidad de subitems, es mayor a la permitida. " + enPosicion +
                             ", campo ISBT, tabla RTL.");
    else if (isbt != "0000" && isbt != textoOrdinal)
        error(textoItem, "El campo ISBT no coincide con el subítem: " + textoOrdinal +
                             " del ítem: " + textoItem + ", campo ISBT, tabla RTL.");
    if (rotulo.empty()) {
        error(textoItem, TextoCatalogo(2247));
    } else {
        // Both are outputs that the label check demands and that are not used afterwards; its yes
        // or no decides.
        std::string fecha, descripcion;
        if (!TercerorsOrg::ValidaRotulo(Globales::gTipoDest, fecha, rotulo, descripcion))
            error(textoItem, TextoCatalogo(2242) + " " + TextoCatalogo(2249));
    }
    // This row names the item as staged, without leading zeros.
    if (valor.empty()) error(std::to_string(b.item), TextoCatalogo(2248));
    return limpio;
}

}  // namespace LeeArchivo
