#pragma once
// Declarations in preparation of two brokers at two offices, for the tests of the pickers
// and conversions: broker A (kCuitA) has three open declarations at office "001" (one of
// them held by another installation, kOtraInstalacion), one with a stage there and one at
// office "002"; broker B (kCuitB) has one at "001". Every one is of type "IC04", inserted
// out of identifier order.
#include <string>
#include <vector>

#include "testsupport/test_database.h"

namespace testsupport {

inline constexpr const char* kCuitA = "20111111112";
inline constexpr const char* kCuitB = "20333333334";
inline constexpr const char* kOtraInstalacion = "TK-OTRA";

struct DeclaracionPrueba {
    const char* iddt;
    const char* cuit;
    const char* oficina;
    const char* etapa;    // nullptr: in preparation
    const char* titular;  // nullptr: free
    const char* importador;
    const char* vendedor;
    const char* externo;
    const char* impexp;
};

inline const std::vector<DeclaracionPrueba>& DeclaracionesPrueba() {
    static const std::vector<DeclaracionPrueba> filas = {
        {"24001IC04000003X", kCuitA, "001", nullptr, nullptr, "20222222223", "VENDEDOR TRES",
         "EXT-3", "I"},
        {"24001IC04000001Z", kCuitA, "001", nullptr, nullptr, "20222222223", "VENDEDOR UNO",
         "EXT-1", "I"},
        {"24001IC04000002Y", kCuitA, "001", nullptr, kOtraInstalacion, "20444444445",
         "VENDEDOR DOS", nullptr, "E"},
        {"24001IC04000004W", kCuitA, "001", "ANU", nullptr, "20222222223", "VENDEDOR CUATRO",
         "EXT-4", "I"},
        {"24001IC04000005V", kCuitB, "001", nullptr, nullptr, "20555555556", "OTRO DESPACHANTE",
         "EXT-5", "I"},
        {"24002IC04000006U", kCuitA, "002", nullptr, nullptr, "20222222223", "OTRA ADUANA", "EXT-6",
         "I"},
    };
    return filas;
}

inline rt::Variant TextoONulo(const char* v) {
    return v ? rt::Variant(v) : rt::Variant(rt::Null);
}

// Inserts the declarations above (IDDT = IDDTEXT, as the cover sheet writes them).
inline void InsertaDeclaraciones(TestDatabase& db) {
    for (const DeclaracionPrueba& d : DeclaracionesPrueba()) {
        const std::string id = d.iddt;
        db.Insert("DDT", {{"IDDT", id},
                          {"IDDTEXT", id},
                          {"ISTA", "IC04"},
                          {"CDDTEXE", id.substr(0, 2)},
                          {"CDDTBUR", d.oficina},
                          {"CDDTTYPDEC", "IC04"},
                          {"NDDTSEQ", id.substr(9, 6)},
                          {"CDDTLTECLE", id.substr(15, 1)},
                          {"CDDTAGR", d.cuit},
                          {"CDDTETA", TextoONulo(d.etapa)},
                          {"CDDTTEKALID", TextoONulo(d.titular)},
                          {"NDDTIMMIOE", d.importador},
                          {"LDDTNOMFOD", d.vendedor},
                          {"IEXT", TextoONulo(d.externo)},
                          {"CDDTIMPEXP", d.impexp}});
    }
}

}  // namespace testsupport
