#pragma once
// The description and label buffer of the item form's goods-description dialog: the
// description (gDescArt), label code (gCodRotulo) and label value (gValRotulo) of the
// item, or of the sub-item being entered, and whether the item's pair counts as
// validated (gVal). The dialog's group installs the entries; the form passed is the item
// form whose dialog keeps them. Until installed each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace forms {
class Form;
}

namespace later::FDescItem {

inline Entrada<std::string(forms::Form& item)> DescArt{"FDescItem.gDescArt"};
inline Entrada<std::string(forms::Form& item)> CodRotulo{"FDescItem.gCodRotulo"};
inline Entrada<std::string(forms::Form& item)> ValRotulo{"FDescItem.gValRotulo"};
inline Entrada<void(forms::Form& item, const std::string& valor)> SetDescArt{
    "FDescItem.gDescArt (set)"};
inline Entrada<void(forms::Form& item, const std::string& valor)> SetCodRotulo{
    "FDescItem.gCodRotulo (set)"};
inline Entrada<void(forms::Form& item, const std::string& valor)> SetValRotulo{
    "FDescItem.gValRotulo (set)"};
inline Entrada<bool(forms::Form& item)> Val{"FDescItem.gVal"};

}  // namespace later::FDescItem
