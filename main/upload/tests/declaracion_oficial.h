#pragma once
// What the officialisation tests share: a small declaration that the interchange writer
// can write (cover, one item, the channel's codes), the installed upload group, and the
// output folder's documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/Componentes.h"
#include "core/later/Oficializacion.h"
#include "core/later/frmDecOfic.h"
#include "testsupport/test_database.h"
#include "upload/Install.h"

namespace uploadtest {

inline constexpr const char* kIddt = "26001IC04000001X";
inline constexpr const char* kOficial = "26001IC04000777Z";

// The declaration row (IDDT and IDDTEXT alike), its TPR row, `items` items and the codes
// the channel decision reads.
inline void Declaracion(testsupport::TestDatabase& tdb, const rt::Variant& agente,
                        const rt::Variant& cuitImp, const rt::Variant& nombre, int items = 1) {
    tdb.Insert("PTR", {{"ctpt", "PROCDDT"}, {"aptr", int16_t{2}}, {"cptrnat", "PR2"}});
    tdb.Insert("PTR", {{"ctpt", "IMPEXP"}, {"aptr", int16_t{2}}, {"cptrnat", "I"}});
    tdb.Insert("DDT", {{"IDDT", kIddt},
                       {"IDDTEXT", kIddt},
                       {"ISTA", "IC04"},
                       {"CDDTBUR", "001"},
                       {"CDDTIMPEXP", "I"},
                       {"CDDTAGR", agente},
                       {"NDDTIMMIOE", cuitImp},
                       {"LDDTNOMIOE", nombre}});
    tdb.Insert("TPR", {{"IDDT", kIddt}});
    for (int n = 1; n <= items; ++n) {
        std::string nart = "000" + std::to_string(n);
        tdb.Insert("ART", {{"IDDT", kIddt}, {"NART", nart}, {"NARTEXT", nart}});
    }
}

// The three party fields of the declaration row.
inline std::vector<rt::Variant> Partes(testsupport::TestDatabase& tdb) {
    auto rs =
        tdb.Query("SELECT CDDTAGR, NDDTIMMIOE, LDDTNOMIOE FROM DDT WHERE IDDTEXT = ?", {kIddt});
    if (rs->Eof()) return {};
    return {rs->Value("CDDTAGR"), rs->Value("NDDTIMMIOE"), rs->Value("LDDTNOMIOE")};
}

// The output folder, made.
inline std::filesystem::path Salida() {
    std::filesystem::path p = Registry::RegGetString(Globales::gAppKey, "TekalOut");
    std::filesystem::create_directories(p);
    return p;
}

// A document of the output folder ("C" cover, "I" items); "" when it is not there.
inline std::string Documento(const char* tipo, const std::string& id) {
    std::ifstream in(Salida() / (std::string(tipo) + id + ".RET"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The upload group's entries, removed again by Quita().
inline void Quita() {
    later::Componentes::ZintelDll.Install(nullptr);
    later::Oficializacion::MnuOfic.Install(nullptr);
    later::frmDecOfic::InitForm.Install(nullptr);
    later::frmDecOfic::gDeclaracion.Install(nullptr);
    later::frmDecOfic::InitFormHastaLibre.Install(nullptr);
}

}  // namespace uploadtest
