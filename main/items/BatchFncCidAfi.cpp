// The writers of the item form's certificate lines (CID) and inputs bought locally (AFI).
// Values are bound; each writer runs in one transaction that joins the item store's.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "forms/msgbox.h"
#include "items/BatchFnc.h"
#include "items/CInsumos.h"
#include "items/DescRotulo.h"
#include "items/FItem.h"
#include "rt/format.h"

namespace BatchFnc {
namespace {

// A list text as a number of that format's decimals; a text that is no number gives 0.
rt::Decimal Cantidad(const std::string& texto, const char* formato) {
    return Catalogo::ValorDecimal(rt::Format(Catalogo::ValorDecimal(texto), formato));
}

}  // namespace

bool Actualiza_CID(items::FItem& item) {
    const rt::Variant iddt(item.gAraCall.Iddt), nart(item.gAraCall.Nart);
    const rt::Variant sinResiduo(static_cast<int16_t>(0));
    return EscribeFilasItem(
        item, nullptr, "INSERT INTO CID (IDDT, NART, IETI, NIIMORDEN, NETIVER, NCIDSRES)", 6,
        [&](std::vector<rt::Variant>& valores) {
            std::set<std::pair<std::string, int16_t>> enLista;
            for (int i = 1; i <= item.lVCtc.ItemCount(); ++i) {
                const forms::ListItem& l = item.lVCtc.Item(i);
                const int16_t orden = rt::Variant(l.SubItem(1)).ToInteger();
                const int16_t version = rt::Variant(l.SubItem(2)).ToInteger();
                valores.insert(valores.end(), {iddt, nart, l.Text(), orden, version, sinResiduo});
                enLista.emplace(l.Text(), orden);
            }
            // The inputs of the item's own certificate; those the list holds (a reloaded
            // item shows them as lines) are written once.
            CCtc& ctc = item.gAraCall.CTC;
            const std::string ieti = UtilFnc::NzStr(item.AcCtc.Value());
            const CInsumos& insumos = later::CCtc::Insumos(ctc);
            for (int32_t i = 1; i <= insumos.Count(); ++i) {
                const int16_t orden = insumos.Item(i)->Orden();
                if (enLista.count({ieti, orden})) continue;
                valores.insert(valores.end(), {iddt, nart, ieti, orden, ctc.Version(), sinResiduo});
            }
        });
}

bool Actualiza_AFI(items::FItem& item) {
    const rt::Variant iddt(item.gAraCall.Iddt), nart(item.gAraCall.Nart);
    return EscribeFilasItem(
        item, "DELETE FROM AFI WHERE IDDT = ? AND NART = ?",
        "INSERT INTO AFI (IDDT, NART, IAFIDOC, CAFICVEN, CAFIPARA, QAFICANC)", 6,
        [&](std::vector<rt::Variant>& valores) {
            for (int i = 1; i <= item.lVInsPlz.ItemCount(); ++i) {
                const forms::ListItem& l = item.lVInsPlz.Item(i);
                valores.insert(valores.end(), {iddt, nart, l.Text(), l.SubItem(1), l.SubItem(2),
                                               Cantidad(l.SubItem(3), "#,##0.00")});
            }
        });
}

}  // namespace BatchFnc
