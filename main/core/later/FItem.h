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

// ---- Store, delete and the commands of the item form ----------------------------------
// The item form's members that the item store, OK and Store call, built by the budget,
// sub-item, tab and tariff-call groups. The form passed is the item form; the item in
// memory is the form's gAraCall.
class CCtc;
namespace ado {
class Recordset;
}
namespace items {
struct CAraCallCampos;
}

namespace later::FItem {

// Closes the item form after OK: menus of an open declaration, tariff control cleared,
// pointer restored, the form enabled and unloaded.
inline Entrada<void(forms::Form& item)> LimpiaVedidoz{"FItem.LimpiaVedidoz"};
// The budget button "&Presupuesto": the item checked, priced or its budget shown again.
inline Entrada<void(forms::Form& item)> BPresup_Click{"FItem.BPresup_Click"};
// The sub-item list passes its checks (shows its own messages).
inline Entrada<bool(forms::Form& item)> ValidaSubItems{"FItem.ValidaSubItems"};
// A line of the cancellation list names that declaration.
inline Entrada<bool(forms::Form& item, const std::string& iddt)> ExisteRegEnCanc{
    "FItem.ExisteRegEnCanc"};
// The writers of the advantages (SRG), complementary information (CPL) and sub-item
// lines (SBT) from the form's lists: they only add rows; errors are raised.
inline Entrada<bool(forms::Form& item)> Actualiza_SRG{"FItem.Actualiza_SRG"};
inline Entrada<bool(forms::Form& item)> Actualiza_CPL{"FItem.Actualiza_CPL"};
inline Entrada<bool(forms::Form& item)> Actualiza_SBT{"FItem.Actualiza_SBT"};
// The sub-item list has lines and every line carries an EAN code.
inline Entrada<bool(forms::Form& item)> SbtWhitCodEan{"FItem.SbtWhitCodEan"};
// The complementary-information code's Validate (its NewValidate).
inline Entrada<void(forms::Form& item, bool& cancel)> AcCzcp_Validate{"FItem.AcCzcp_Validate"};

}  // namespace later::FItem

namespace later::CAraCall {

// The taxable-moment date of the item into Dartimponi; raises 2217 when none results.
inline Entrada<void(items::CAraCallCampos& item)> CalcMomentoImponible{
    "CAraCall.CalcMomentoImponible"};
// The number of documents (Documentos) and benefits (Beneficios) of the last tariff call.
inline Entrada<long(items::CAraCallCampos& item)> DocumentosCount{"CAraCall.Documentos.Count"};
inline Entrada<long(items::CAraCallCampos& item)> BeneficiosCount{"CAraCall.Beneficios.Count"};
// The budget results of the last tariff call into BNF, DVD and LQA, and the models
// applied into MAPL: they only add rows; database errors are raised.
inline Entrada<bool(items::CAraCallCampos& item)> ActualizaBNF{"CAraCall.ActualizaBNF"};
inline Entrada<bool(items::CAraCallCampos& item)> ActualizaDVD{"CAraCall.ActualizaDVD"};
inline Entrada<bool(items::CAraCallCampos& item)> ActualizaLQA{"CAraCall.ActualizaLQA"};
inline Entrada<bool(items::CAraCallCampos& item)> ActualizarModelos{"CAraCall.ActualizarModelos"};
// The number of complementary data (InfoCpl) the last tariff call returned, and those data
// into the item's CPL rows (they only add rows; database errors are raised): what the
// total validation's results writer asks of the batch form's record.
inline Entrada<long(items::CAraCallCampos& item)> InfoCplCount{"CAraCall.InfoCpl.Count"};
inline Entrada<bool(items::CAraCallCampos& item)> ActualizaInfCpl{"CAraCall.ActualizaInfCpl"};

}  // namespace later::CAraCall

namespace later::CMarcarDesp {

// The marks (MRK; False after the origin-mark check refused the declaration) and rules
// (RGD) of the item in memory's marks object (its MarcaDesp), under IDDT and NART.
inline Entrada<bool(items::CAraCallCampos& item, const std::string& iddt, const std::string& nart)>
    ActualizaMarcas{"CMarcarDesp.ActualizaMarcas"};
inline Entrada<bool(items::CAraCallCampos& item, const std::string& iddt, const std::string& nart)>
    ActualizaReglas{"CMarcarDesp.ActualizaReglas"};

}  // namespace later::CMarcarDesp

namespace later::CMsgDesp {

// The message marks (LMSG) of the item in memory's messages object (its MsgsDeclarante),
// under IDDT and NART; an empty or unset collection writes none.
inline Entrada<bool(items::CAraCallCampos& item, const std::string& iddt, const std::string& nart)>
    ActualizaMsgs{"CMsgDesp.ActualizaMsgs"};

}  // namespace later::CMsgDesp

namespace later::CCtc {

// The minimum quantity of each input of the certificate for the declared quantity.
inline Entrada<void(::CCtc& ctc, const rt::Decimal& cantidad)> CalculoMinIns{"CCtc.CalculoMinIns"};

}  // namespace later::CCtc

namespace later::FItem {

// ---- Members of the sub-item and additional tabs that the header and amount fields call
// Every sub-item line marked as not yet confirmed by the server.
inline Entrada<void(forms::Form& item)> InvalidaLlamadoEDT{"FItem.InvalidaLlamadoEDT"};
// Every cancellation line marked as not yet validated.
inline Entrada<void(forms::Form& item)> InvalidaCancelaciones{"FItem.InvalidaCancelaciones"};
// Tab 3 "Cancelaciones" enabled or not by the STR row of the destination and item types.
inline Entrada<void(forms::Form& item)> HabilitarCancelaciones{"FItem.HabilitarCancelaciones"};

}  // namespace later::FItem
// ---- Sub-items, goods descriptions and labels -------------------------------------------
// The item store's writers and checks of the sub-item list and of the description and
// label (the form passed is the item form), and the field rules of the sub-item tab.

namespace later::FItem {

// Takes the product of that code out of the item form's catalogue cache
// (gCatalogo.Productos) when the cache holds one; nothing for another code.
inline Entrada<void(forms::Form& item, const std::string& codigo)> QuitaProducto{
    "FItem.gCatalogo.Productos.Remove"};

}  // namespace later::FItem

namespace later::BatchFnc {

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
