#pragma once
// The layout of a line of the item form's cancellation list lstCancel, which the tab, the
// line entry, the checks and the DCN writer share: column 0 is the line's text, column n
// its sub-item n; every line has all 21 columns.
#include <string>

#include "forms/listview.h"

namespace items::cancel {

enum Col : int {
    kDeclaracion = 0,   // cancelled declaration (DCN.IDCNAPU)
    kItem = 1,          // cancelled item, four digits (NDCNARTAPU)
    kSubItem = 2,       // cancelled sub-item, four digits (NDCNSBTAPU)
    kPosicion = 3,      // the cancelled item's tariff position (IDCNESPNCE)
    kCantidad = 4,      // quantity cancelled, "#,##0.000000" (QDCNAPU)
    kExpediente = 5,    // production-process certificate (CDCNEXPAPU)
    kOrden = 6,         // order number (NDCNORDEN)
    kFactor = 7,        // weighting factor (CDCNRESOL)
    kIndicadorNcm = 8,  // positions differ: TABON yes or no code, "X" not asked (CDCNNCM)
    kDisponible = 9,    // available quantity of the server check
    kDrawback = 10,     // TABON yes code on a drawback imputation, else the no code
    kIddtInterno = 11,  // drawback: the cancelled declaration's internal identifier
    kTax1 = 12,         // drawback: first tax code and amount
    kMonto1 = 13,
    kTax2 = 14,  // drawback: second tax code and amount
    kMonto2 = 15,
    kNota = 16,          // the text with which a check refused the line
    kCantidadPost = 17,  // empty on the item form (the post-shipment form's quantity)
    kQeti = 18,          // drawback: QETI, "#,##0.00"
    kQiim = 19,          // drawback: QIIM, "#,##0.00"
    kCertificado = 20,   // certificate marker (DCN.IDCNCTC)
};
constexpr int kColumnas = 21;

inline std::string Columna(const forms::ListItem& l, int c) {
    return c == kDeclaracion ? l.Text() : l.SubItem(c);
}

// The same text without a copy, for readers that only look at it.
inline const std::string& ColumnaRef(const forms::ListItem& l, int c) {
    return c == kDeclaracion ? l.Text() : l.SubItemData(c).text;
}

inline void SetColumna(forms::ListItem& l, int c, std::string texto) {
    if (c == kDeclaracion)
        l.SetText(std::move(texto));
    else
        l.SetSubItem(c, std::move(texto));
}

}  // namespace items::cancel
