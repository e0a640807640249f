#pragma once
// What the general budget form's files (and the post-shipment budget form) share: the
// database, titles, amount formats, the reading of a balance label, the focus and the
// report lists with their total and separator rows.
#include <initializer_list>
#include <string>
#include <utility>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/controls.h"
#include "forms/listview.h"
#include "rt/decimal.h"
#include "rt/format.h"
#include "rt/text.h"

namespace budget::presupgral {

inline CDataBase& Db() {
    return Globales::DataBase();
}

inline std::string Miles(const rt::Decimal& d) {
    return rt::Format(d, "#,##0.00");
}

// A balance label read back as a decimal.
inline rt::Decimal Saldo(const forms::Label& l) {
    return Catalogo::ValorDecimal(l.Caption());
}

// A balance as shown: rounded to 2 decimals half away from zero.
inline std::string SaldoRedondeado(const rt::Decimal& d) {
    return rt::Format(UtilFnc::Redondea(rt::Variant(d), 2), "#,###0.00");
}

// The year field's default: the operation year's last two digits.
inline std::string AnioOper() {
    return Db().OperDate().substr(8, 2);
}

inline void Enfoca(forms::Control& c) {
    if (c.CanReachFocus()) c.SetFocus();
}

// A list in report view, whole rows selected, with these columns (heading, width).
inline void Columnas(forms::ListView& l,
                     std::initializer_list<std::pair<const char*, double>> cols) {
    l.SetView(forms::ListViewMode::Report);
    l.SetFullRowSelect(true);
    l.SetHideSelection(false);
    l.ClearColumns();
    for (const auto& [t, ancho] : cols) l.AddColumn(t, ancho);
}

// A total row: text and amount bold in `color`.
inline forms::ListItem& FilaTotal(forms::ListView& l, const std::string& texto,
                                  const rt::Decimal& monto, forms::Color color) {
    forms::ListItem& f = l.AddItem(texto);
    f.SetForeColor(color);
    f.SetBold(true);
    f.SetSubItem(1, Miles(monto));
    f.SetSubItemForeColor(1, color);
    f.SetSubItemBold(1, true);
    return f;
}

// The bold "." row before a total.
inline void FilaPunto(forms::ListView& l) {
    l.AddItem(".").SetBold(true);
}

// A decimal as text with the regional comma and no grouping.
inline std::string TextoRegional(const rt::Decimal& d) {
    return rt::Replace(d.ToString(), ".", ",");
}

}  // namespace budget::presupgral
