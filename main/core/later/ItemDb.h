#pragma once
// Item storage routines that the core calls. Installed at start-up by the item group;
// until then each entry fails plainly as not available.
#include <cstdint>
#include <string>

#include "ado/recordset.h"
#include "core/later/Entrada.h"
#include "core/later/SrvBuf.h"
#include "rt/decimal.h"

namespace later::ItemDb {

// (declaration identifier, out some-invalid flag) → the declaration has items.
inline Entrada<bool(const std::string& iddt, bool& algunoInvalido)> EstadoItems{
    "ItemDb.EstadoItems"};
// (group, national code, object text, group-1 code in/out, mode) → a PTR row exists.
inline Entrada<bool(const std::string& ctpt, const std::string& cptrnat,
                    const std::string& lptrnatobj, std::string& cptrgr1, int16_t mode)>
    ExistePtr{"ItemDb.ExistePtr"};
// (buffer, identifier, line counter in/out): writes the compensation section of a payment
// request from the counter's line on and advances the counter past it.
inline Entrada<void(ISrvBuf& buf, const std::string& iddt, int32_t& linea)> CargaLCF{
    "ItemDb.CargaLCF"};

// (declaration identifier): drops the declaration's stored liquidation data.
inline Entrada<void(const std::string& iddt)> BorraDatosLiq{"ItemDb.BorraDatosLiq"};

}  // namespace later::ItemDb

// ---- Manifest services of the packages subsystem ----

namespace later::ItemDb {

// "sd_mani": (prefix, number, manifest identifier or "", request kind "B"/"C", out manifest
// count, in/out titles record set, out message number) → every page was read.
inline Entrada<bool(const std::string& prefijo, const std::string& numero, const std::string& idso,
                    const std::string& tipo, int32_t& cantidad, ado::RecordsetPtr& titulos,
                    int32_t& mensaje)>
    ConsultaMani{"ItemDb.ConsultaMani"};
// "sd_lineas": (manifest identifier, prefix, number, fractioned code, request kind, lines
// record set out, weight total out, error text) → the title's lines were read.
inline Entrada<bool(const std::string& idso, const std::string& prefijo, const std::string& numero,
                    const std::string& fraccionado, const std::string& tipo,
                    ado::RecordsetPtr& lineas, rt::Decimal& peso, std::string& errText)>
    ConsultaLineas{"ItemDb.ConsultaLineas"};

}  // namespace later::ItemDb
