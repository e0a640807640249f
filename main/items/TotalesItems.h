#pragma once
// The sums of an ART column over the items of the current declaration other than one
// shown number, and the totals of FOB, insurance and freight that the total validation
// keeps while it runs, so that each item's checks take the total less the item's own
// instead of a pass over all the items.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ado/connection.h"
#include "rt/decimal.h"

namespace ado {
class Recordset;
}

namespace ItemDb {

// The sum of the column over the current declaration's items not of type "G" whose shown
// number is not `nartext` (an item without a type or a shown number counts); 0 when none.
// A name that is no ART column raises. While a TotalesItems of the declaration lives, its
// FOB, insurance and freight come from it.
rt::Decimal SumaOtros(const std::string& columna, const std::string& nartext);

// MARTFOB, MARTASS and MARTFLE summed over the declaration's items not of type "G", as the
// table holds them: read once, then kept in step item by item. The one that lives last
// answers SumaOtros for its declaration.
class TotalesItems {
  public:
    explicit TotalesItems(const std::string& iddt);
    ~TotalesItems();
    TotalesItems(const TotalesItems&) = delete;
    TotalesItems& operator=(const TotalesItems&) = delete;

    // The item (NART) may reach the table changed with a later write.
    void Cambiara(const std::string& nart);
    // What may have been written since the last call: those items are read again.
    void Relee();

    // The sum over the items whose shown number is not `nartext`, column 0 FOB, 1
    // insurance, 2 freight.
    rt::Decimal Otros(size_t columna, const std::string& nartext);
    // The query Otros runs for the own amounts of a shown number, its text and values.
    ado::Connection::Query ConsultaPropios(const std::string& nartext) const;
    // The totals that answer that column of that declaration, if any.
    static TotalesItems* De(const std::string& iddt, const std::string& columna, size_t& indice);

  private:
    using Montos = std::array<rt::Decimal, 3>;
    void Cuenta(const Montos& montos, int signo);
    // Counts the item of the row (NART and the three amounts).
    void Suma(ado::Recordset& fila);

    std::string iddt_;
    Montos total_;
    // Each counted item's amounts, by NART; an item of type "G" has none.
    std::map<std::string, Montos> items_;
    std::vector<std::string> cambiados_;
    // The own amounts of the last shown number asked, until the next Relee.
    std::string nartext_;
    std::optional<Montos> propios_;
    TotalesItems* anterior_;
};

}  // namespace ItemDb
