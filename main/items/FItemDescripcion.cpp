// The goods-description buttons of the item form, by what the destination type and the
// item type ask of the description and the label.
#include <string>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/later/FDescItem.h"
#include "core/later/FItem.h"
#include "items/FItem.h"
#include "tables/TipoDest.h"

namespace items {

void FItem::SetItemIndicadoresTercOrganismo() {
    BDescMerca.SetEnabled(false);
    BDescSub.SetEnabled(false);
    bool descripcion = false, rotulo = false;
    // Answers neither for a destination type that is not an entry type.
    TipoDest::IndicadoresDescRotulo(Globales::gTipoDest, AcCarttyp.Value().ToString(),
                                    Globales::DataBase().OperDate(), descripcion, rotulo);
    if (!rotulo) {
        later::FDescItem::SetCodRotulo(*this, "");
        later::FDescItem::SetValRotulo(*this, "");
    }
    if (!descripcion) later::FDescItem::SetDescArt(*this, "");
    if (descripcion || rotulo) {
        BDescMerca.SetEnabled(true);
        BDescSub.SetEnabled(true);
    }
}

}  // namespace items
