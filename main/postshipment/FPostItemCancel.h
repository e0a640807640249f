#pragma once
// One line of the post-shipment item form's cancellation list (lstCancel): its 21 text
// columns by name, read from and written to a list line.
#include <string>

#include "forms/listview.h"

namespace postitem {

struct LineaCancel {
    std::string declaracion;   // 0 cancelled declaration (IDCNAPU)
    std::string item;          // 1 its item, "0000"
    std::string subItem;       // 2 its sub-item, "0000"
    std::string posicion;      // 3 its tariff position
    std::string cantidad;      // 4 quantity cancelled, "#,##0.000000"
    std::string expediente;    // 5 certificate of the production process
    std::string orden;         // 6 order number
    std::string factor;        // 7 weighting factor
    std::string ncmDistinta;   // 8 yes code when the positions differ
    std::string disponible;    // 9 quantity still available
    std::string drawback;      // 10 yes code on a drawback imputation
    std::string iddtDbk;       // 11 the declaration as the drawback check returned it
    std::string tax1;          // 12 first drawback tax code
    std::string monto1;        // 13 its amount
    std::string tax2;          // 14 second drawback tax code
    std::string monto2;        // 15 its amount
    std::string nota;          // 16 the server's objection
    std::string original;      // 17 quantity in the declaration as retrieved
    std::string qeti;          // 18
    std::string qiim;          // 19
    std::string ordenInsumo;   // 20 order number of the certificate input used

    static LineaCancel DeFila(const forms::ListItem& l);
    // Writes every column of the line (the tag, tooltip and bold flag are left alone).
    void AFila(forms::ListItem& l) const;
    // Appends the line at the end of the list.
    forms::ListItem& Agrega(forms::ListView& lista) const;
};

}  // namespace postitem
