/*
 * Adds one record to the staging recordset and writes it at once, so that a test can run a later
 * phase without a file.
 */
#pragma once
// Staging records as the reader's syntax phase adds them.
#include <string>

#include "ado/recordset.h"
#include "rt/variant.h"

namespace interfacetest {

inline void Registro(ado::RecordsetPtr& rs, const std::string& tabla, const std::string& campo,
                     const std::string& valor, int32_t bloque, int32_t item = 0) {
    rs->AddNew();
    rs->SetValue("TABLA", rt::Variant(tabla));
    rs->SetValue("CAMPO", rt::Variant(campo));
    rs->SetValue("VALOR", rt::Variant(valor));
    rs->SetValue("LINEA", rt::Variant(std::string("1")));
    rs->SetValue("BLOQUE", rt::Variant(bloque));
    rs->SetValue("ITEM", rt::Variant(item));
    rs->SetValue("TIPO", rt::Variant(int32_t(0)));
    rs->Update();
    rs->UpdateBatch();
}

}  // namespace interfacetest
