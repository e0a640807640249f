#pragma once
// The item window of a declaration, and the members of the item form that other groups
// build (the item in memory's tariff side, the field rules, the tab loaders). Installed
// at start-up by the groups that build them; until then each entry fails plainly as not
// available.
#include <cstdint>
#include <string>
#include <vector>

#include "core/later/Entrada.h"
#include "rt/decimal.h"

namespace forms {
class Form;
}

namespace later::FItem {

inline Entrada<void(int16_t gModo)> InitForm{"FItem.InitForm"};

// The tab loaders of the item form, each filling its list for the item loaded (the form
// passed is the item form).
inline Entrada<void(forms::Form& item)> CargaCancel{"FItem.CargaCancel"};
inline Entrada<void(forms::Form& item)> CargaVentajas{"FItem.CargaVentajas"};
inline Entrada<void(forms::Form& item)> CargaInfoAd{"FItem.CargaInfoAd"};
inline Entrada<void(forms::Form& item)> CargoSubItm{"FItem.CargoSubItm"};
inline Entrada<void(forms::Form& item)> CargaCtc{"FItem.CargaCtc"};
inline Entrada<void(forms::Form& item)> CargaAfi{"FItem.CargaAfi"};
inline Entrada<void(forms::Form& item)> CargoRtlyDSN{"FItem.CargoRtlyDSN"};
// Enabling of the complementary-information, cancellation and sub-item tabs.
inline Entrada<void(forms::Form& item, bool habilitar)> HabInfCpl{"FItem.Hab_InfCpl"};
inline Entrada<void(forms::Form& item, bool habilitar)> HabCanc{"FItem.Hab_Canc"};
inline Entrada<void(forms::Form& item, bool habilitar)> HabSBT{"FItem.Hab_SBT"};
// The usage of the cancellation, intervening-agency and advantage fields.
inline Entrada<void(forms::Form& item)> SetItemIndicadoresCancs{"FItem.SetItemIndicadoresCancs"};
inline Entrada<void(forms::Form& item)> SetItemIndicadoresTercOrganismo{
    "FItem.SetItemIndicadoresTercOrganismo"};
inline Entrada<void(forms::Form& item)> SetItemIndicadoresVen{"FItem.SetItemIndicadoresVen"};
// Whether the goods description counts as validated (FDescItem.gVal).
inline Entrada<void(bool validado)> SetDescValida{"FDescItem.gVal"};

}  // namespace later::FItem

namespace later::CAraCall {

// Prepares the item in memory for the declaration; the result is not used.
inline Entrada<bool(const std::string& iddt)> InitItem{"CAraCall.InitItem"};

}  // namespace later::CAraCall

namespace later::CMarcarDesp {

// The item's marks and rules into the item in memory.
inline Entrada<void(const std::string& iddt, const std::string& nart)> LoadMarcas{
    "CMarcarDesp.LoadMarcas"};
inline Entrada<void(const std::string& iddt, const std::string& nart)> LoadReglas{
    "CMarcarDesp.LoadReglas"};

}  // namespace later::CMarcarDesp

namespace later::BatchFnc {

// The item form's changed-state switch (the form passed is the item form).
inline Entrada<void(forms::Form& item, bool modificado)> SetItemModif{"BatchFnc.SetItemModif"};
// The cover's amounts prorated to the item: (FOB, insurance, freight, adjustment to
// include, adjustment to deduct, unit price out, declared quantity, item number).
inline Entrada<void(const rt::Decimal& fob, rt::Decimal& seguro, rt::Decimal& flete,
                    rt::Decimal& ajuInc, rt::Decimal& ajuDed, rt::Decimal& unitario,
                    const rt::Decimal& cantidad, const std::string& nart)>
    ProrrateaMontosItem{"BatchFnc.ProrrateaMontosItem"};

// (position in/out in its normal form, statistical unit out, value suffixes "S"/"N" out,
// specific unit out ("N" none), description out, error code) → the position is valid;
// a refusal shows its message, or hands it back when the error code is not empty.
inline Entrada<bool(std::string& posicion, std::string& unidadEst, std::string& conSufijos,
                    std::string& unidadEsp, std::string& descripcion, std::string& error)>
    ValidaPosicion{"BatchFnc.ValidaPosicion"};
// The text in pieces of at most 250 characters.
inline Entrada<void(const std::string& texto, std::vector<std::string>& partes)> PartirTexto{
    "BatchFnc.PartirTexto"};

}  // namespace later::BatchFnc

// ---- Sub-items, goods descriptions and labels -------------------------------------------
// The item store's writers and checks of the sub-item list and of the description and
// label (the form passed is the item form), and the field rules of the sub-item tab.

namespace later::FItem {

// Writes the sub-item list into SBT, numbered from "0001" in list order; raises on failure.
inline Entrada<bool(forms::Form& item)> Actualiza_SBT{"FItem.Actualiza_SBT"};
// The whole list's check before OK and the budget; shows its own messages.
inline Entrada<bool(forms::Form& item)> ValidaSubItems{"FItem.ValidaSubItems"};
// Marks every sub-item line for a new server check.
inline Entrada<void(forms::Form& item)> InvalidaLlamadoEDT{"FItem.InvalidaLlamadoEDT"};
// Takes the product of that code out of the item form's catalogue cache
// (gCatalogo.Productos) when the cache holds one; nothing for another code.
inline Entrada<void(forms::Form& item, const std::string& codigo)> QuitaProducto{
    "FItem.gCatalogo.Productos.Remove"};

}  // namespace later::FItem

namespace later::BatchFnc {

// The item's labels (RTL) and description blocks (DSN) from the form, each replacing the
// item's rows; a failure is shown (titled with the form's caption) and gives false.
inline Entrada<bool(forms::Form& item)> Actualiza_RTL{"BatchFnc.Actualiza_RTL"};
inline Entrada<bool(forms::Form& item)> Actualiza_DSN{"BatchFnc.Actualiza_DSN"};
// The sub-item field rules: the value is above 0; otherwise message 2134 (FOB) or 2135
// (quantities) is shown, or its number handed back when the error code is not empty.
inline Entrada<bool(const rt::Decimal& valor, std::string& error)> ValidaMsbtFob{
    "BatchFnc.ValidaMsbtFob"};
inline Entrada<bool(const rt::Decimal& valor, std::string& error)> ValidaSCant{
    "BatchFnc.ValidaSCant"};
inline Entrada<bool(const rt::Decimal& valor, std::string& error)> ValidaSCantEsp{
    "BatchFnc.ValidaSCantEsp"};
inline Entrada<bool(const rt::Decimal& valor, std::string& error)> ValidaQsbtUntEst{
    "BatchFnc.ValidaQsbtUntEst"};

}  // namespace later::BatchFnc
