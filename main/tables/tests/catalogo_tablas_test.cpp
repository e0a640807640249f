// The fixed table catalogue: counts, marks, order and child lists of each kind.
#include <gtest/gtest.h>

#include <algorithm>

#include "tables/RestTablas.h"

namespace {

using RestTablas::Catalogo;

Catalogo De(const std::string& tipo) {
    Catalogo c;
    RestTablas::CatalogoTablas(tipo, c);
    return c;
}

std::vector<std::string> Codigos(const Catalogo& c, bool soloMarcadas = false) {
    std::vector<std::string> v;
    for (const auto& e : c)
        if (!soloMarcadas || e[RestTablas::kMarca] == "T") v.push_back(e[0]);
    return v;
}

const RestTablas::Entrada& Entrada(const Catalogo& c, const std::string& codigo) {
    auto it = std::find_if(c.begin(), c.end(), [&](const auto& e) { return e[0] == codigo; });
    EXPECT_NE(it, c.end()) << codigo;
    return *it;
}

TEST(CatalogoTablas, CountsAndDownloadMarksPerKind) {
    struct Caso {
        const char* tipo;
        size_t entradas, marcadas;
    } casos[] = {{"A", 39, 0}, {"R", 46, 38}, {"T", 46, 39}, {"C", 29, 25}};
    for (const auto& c : casos) {
        const Catalogo cat = De(c.tipo);
        EXPECT_EQ(cat.size(), c.entradas) << c.tipo;
        EXPECT_EQ(Codigos(cat, true).size(), c.marcadas) << c.tipo;
        if (std::string(c.tipo) != "A")
            for (const auto& e : cat) {
                EXPECT_EQ(e.size(), 5u) << e[0];
                EXPECT_EQ(e[2], "0");
                EXPECT_EQ(e[4], "");
            }
    }
}

TEST(CatalogoTablas, OrderOfEachKind) {
    const std::vector<std::string> r = {
        "ADG", "BUR", "CMT", "CTM",  "DEV", "DHA",  "DOC",    "ERR", "EST", "GEA", "GEN", "IMP",
        "INC", "INI", "JRD", "LST",  "MAG", "MGA",  "MPA",    "MOT", "NEB", "PAY", "PLZ", "PRV",
        "PRM", "PTR", "STA", "STR",  "SRV", "TAX",  "SUFVAL", "SWT", "UDD", "UMM", "VEN", "VER",
        "VIB", "ORG", "ZCP", "MDES", "RSR", "KSCA", "TIN",    "DPS", "DCS", "SCT"};
    EXPECT_EQ(Codigos(De("R")), r);
    const std::vector<std::string> t = {
        "ADG", "BUR", "CMT", "CTM",  "DEV", "DHA",    "DOC", "EST", "ERR", "GEA", "GEN", "IMP",
        "INC", "INI", "JRD", "LST",  "MAG", "MGA",    "MPA", "MOT", "NEB", "PAY", "PLZ", "PRV",
        "PTR", "POR", "STA", "STR",  "SRV", "SUFVAL", "TAX", "UMM", "SWT", "VEN", "VER", "ORG",
        "VIB", "UDD", "ZCP", "MDES", "RSR", "KSCA",   "TIN", "DPS", "DCS", "SCT"};
    EXPECT_EQ(Codigos(De("T")), t);
    const std::vector<std::string> c = {"ADG", "BUR", "CMT", "CIE", "CTM", "DEV", "DHA", "DOC",
                                        "EST", "INC", "INI", "JRD", "MAG", "MGA", "MOT", "MPA",
                                        "LST", "NEB", "PAY", "PLZ", "PTR", "PRV", "TAX", "UMM",
                                        "VEN", "POR", "UDD", "VIB", "ZCP"};
    EXPECT_EQ(Codigos(De("C")), c);
    const Catalogo a = De("A");
    EXPECT_EQ(a.front()[0], "APL");
    EXPECT_EQ(a[14][0], "DDT");
    EXPECT_EQ(a.back()[0], "DSN");
    // Marks that differ between kinds.
    for (const char* codigo : {"ORG", "SCT"}) {
        EXPECT_EQ(Entrada(De("R"), codigo)[3], "") << codigo;
        EXPECT_EQ(Entrada(De("T"), codigo)[3], "T") << codigo;
    }
    EXPECT_EQ(Entrada(De("R"), "BUR")[1], "Aduanas");
    EXPECT_EQ(Entrada(De("R"), "UDD")[1], "Relación Usuario Directo - Depósito");
}

TEST(CatalogoTablas, ChildListsOfApplicationTables) {
    const Catalogo a = De("A");
    const auto& art = Entrada(a, "ART");
    EXPECT_EQ(art.size(), 4u + 19u);
    EXPECT_EQ(art[2], "A");
    EXPECT_EQ(art[4], "LQA");
    EXPECT_EQ(art.back(), "DSN");
    const auto& ddt = Entrada(a, "DDT");
    EXPECT_EQ(ddt.size(), 4u + 30u);
    EXPECT_EQ(std::count(ddt.begin() + 4, ddt.end(), "AFI"), 0);
    EXPECT_EQ(std::count(ddt.begin() + 4, ddt.end(), "CID"), 0);
    const std::vector<std::string> mod(Entrada(a, "DDT_MOD").begin() + 4,
                                       Entrada(a, "DDT_MOD").end());
    EXPECT_EQ(mod, (std::vector<std::string>{"SBT_MOD", "SRG_MOD", "CPL_MOD", ""}));
    EXPECT_EQ(Entrada(a, "KETI").size(), 5u);
    EXPECT_EQ(Entrada(a, "KETI")[4], "KIIM");
    EXPECT_EQ(Entrada(a, "APL").size(), 5u);
    EXPECT_EQ(Entrada(a, "APL")[4], "");
    EXPECT_EQ(Entrada(a, "ICT")[1], "Información catalogada de ítem/subitem");
}

TEST(CatalogoTablas, OtherKindsLeaveTheListAlone) {
    for (const char* tipo : {"a", "r", "", "X", "AR"}) {
        Catalogo c = {{"keep"}};
        RestTablas::CatalogoTablas(tipo, c);
        ASSERT_EQ(c.size(), 1u) << tipo;
        EXPECT_EQ(c[0][0], "keep");
    }
}

}  // namespace
