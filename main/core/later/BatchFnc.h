#pragma once
// The PAC/origin format rules of the batch functions. Installed at start-up by the group
// that builds them; until then each entry fails plainly as not available.
#include <cstdint>
#include <string>

#include "core/later/Entrada.h"
#include "rt/decimal.h"

namespace later::BatchFnc {

// (country code) → the partner's name in group PAYMRC; "" when it is no partner.
inline Entrada<std::string(const std::string& pais)> DescPaisMercosur{"BatchFnc.DescPaisMercosur"};
// (certificate number, country code, error text out) → the number has the partner's format.
inline Entrada<bool(const std::string& numero, const std::string& pais, std::string& error)>
    ValidaFormatoPACMercosur{"BatchFnc.ValidaFormatoPACMercosur"};

}  // namespace later::BatchFnc

// ---- Field rules of the item form's header and amounts ----
// Each takes the value (and what the rule needs), then the code-out: true accepts; a
// refusal shows its message when the code-out is empty, else writes the message's number
// there as text and shows nothing. "uso" is the usage code the field keeps in its Tag.
namespace later::BatchFnc {

// A code of parameter group TABON, else 2150.
inline Entrada<bool(const std::string& valor, std::string& codigo)> ValidaCartCalDst{
    "BatchFnc.ValidaCartCalDst"};
inline Entrada<bool(const std::string& valor, std::string& codigo)> ValidaCartPagReg{
    "BatchFnc.ValidaCartPagReg"};
// The state of the goods (EST), 2080.
inline Entrada<bool(int32_t uso, const std::string& estado, std::string& codigo)> ValidaCartUso{
    "BatchFnc.ValidaCartUso"};
// The origin country or province against the Naladisa-Gatt code (2090-2093).
inline Entrada<bool(int32_t uso, const std::string& pais, const std::string& nalgat,
                    std::string& codigo)>
    ValidaCartPayOri{"BatchFnc.ValidaCartPayOri"};
// The country of provenance or destination (2090, 2095).
inline Entrada<bool(int32_t uso, const std::string& pais, std::string& codigo)> ValidaCartPayPrc{
    "BatchFnc.ValidaCartPayPrc"};
// The associated item: a group item of the declaration (2030, 2031).
inline Entrada<bool(const std::string& nart, std::string& codigo)> ValidaNartPrdFin{
    "BatchFnc.ValidaNartPrdFin"};
// The agreement list of the Naladisa-Gatt code's kind (2048).
inline Entrada<bool(int32_t uso, const std::string& lista, const std::string& nalgat,
                    std::string& codigo)>
    ValidaLista{"BatchFnc.ValidaLista"};
// The item type for the destination type (2020-2022).
inline Entrada<bool(const std::string& tipo, const std::string& tipoDest, std::string& codigo)>
    ValidaCartTyp{"BatchFnc.ValidaCartTyp"};
// An item of the current declaration with that shown number; else "2010" in the code-out.
inline Entrada<bool(const std::string& nartext, std::string& codigo)> ValidaNartext{
    "BatchFnc.ValidaNartext"};
// A Naladisa (10 characters) or Gatt (11) code checked by the server; its kind "N" or
// "G" goes out (2047).
inline Entrada<bool(const std::string& nalgat, std::string& tipo, std::string& codigo)>
    ValidaIespNalgat{"BatchFnc.ValidaIespNalgat"};
// The EAN code (in/out) with its text out.
inline Entrada<bool(std::string& ean, std::string& texto)> ValidaEAN{"BatchFnc.ValidaEAN"};

// (item FOB, cover FOB, item type, item number): 2134, 2130, 2131.
inline Entrada<bool(const rt::Decimal& fob, const rt::Decimal& fobCaratula, const std::string& tipo,
                    const std::string& nartext, std::string& codigo)>
    ValidaMartFob{"BatchFnc.ValidaMartFob"};
// (usage, item insurance, cover insurance, item type, item number): 9074-9076.
inline Entrada<bool(int32_t uso, const rt::Decimal& seguro, const rt::Decimal& seguroCaratula,
                    const std::string& tipo, const std::string& nartext, std::string& codigo)>
    ValidaMartAss{"BatchFnc.ValidaMartAss"};
// (usage, item freight, cover freight, item type, item number): 9071-9073.
inline Entrada<bool(int32_t uso, const rt::Decimal& flete, const rt::Decimal& fleteCaratula,
                    const std::string& tipo, const std::string& nartext, std::string& codigo)>
    ValidaMartFle{"BatchFnc.ValidaMartFle"};
// The coefficient (2145).
inline Entrada<bool(const rt::Decimal& coeficiente, std::string& codigo)> ValidaMartCoefic{
    "BatchFnc.ValidaMartCoefic"};
// The adjustments (4050) and the imported inputs (2135): no negative amount.
inline Entrada<bool(const rt::Decimal& monto, std::string& codigo)> ValidaMartAjuInc{
    "BatchFnc.ValidaMartAjuInc"};
inline Entrada<bool(const rt::Decimal& monto, std::string& codigo)> ValidaMartAjuDed{
    "BatchFnc.ValidaMartAjuDed"};
inline Entrada<bool(const rt::Decimal& monto, std::string& codigo)> ValidaMartInsTmp{
    "BatchFnc.ValidaMartInsTmp"};
inline Entrada<bool(const rt::Decimal& monto, std::string& codigo)> ValidaMartInsCon{
    "BatchFnc.ValidaMartInsCon"};
// The official price's currency (DEV, 2140).
inline Entrada<bool(const std::string& moneda, std::string& codigo)> ValidaCartUntOfi{
    "BatchFnc.ValidaCartUntOfi"};
// The declared unit (UMM, 2101).
inline Entrada<bool(const std::string& unidad, std::string& codigo)> ValidaUMM{
    "BatchFnc.ValidaUMM"};
// (declared quantity, FOB, unit price out, declared unit, statistical unit, statistical
// quantity out, net kilos out, specific unit, specific quantity out): 2135.
inline Entrada<bool(const rt::Decimal& cantidad, const rt::Decimal& fob, rt::Decimal& unitario,
                    const std::string& unidad, const std::string& unidadEst,
                    rt::Decimal& cantidadEst, rt::Decimal& kilos, const std::string& unidadEsp,
                    rt::Decimal& cantidadEsp, std::string& codigo)>
    ValidaQartUntDcl{"BatchFnc.ValidaQartUntDcl"};
// (statistical quantity, declared unit, statistical unit, net kilos in/out, declared
// quantity out): 2135.
inline Entrada<bool(const rt::Decimal& cantidadEst, const std::string& unidad,
                    const std::string& unidadEst, rt::Decimal& kilos, rt::Decimal& cantidad,
                    std::string& codigo)>
    ValidaQartUntEst{"BatchFnc.ValidaQartUntEst"};
// (net kilos, statistical unit, statistical quantity): 2135, 2122.
inline Entrada<bool(const rt::Decimal& kilos, const std::string& unidadEst,
                    const rt::Decimal& cantidadEst, std::string& codigo)>
    ValidaQartKgrNet{"BatchFnc.ValidaQartKgrNet"};

}  // namespace later::BatchFnc
