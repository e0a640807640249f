#pragma once
// A declaration in a fresh database for the section loaders, and the lines a loader
// appended to its section.
#include <string>
#include <vector>

#include "core/testing/core_db.h"
#include "print/CImpComp.h"

namespace seccionestest {

inline constexpr const char* kIddtSecciones = "26001IC04000123K";

class Seccion : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        comp.BaseDeDatos(*db);
    }
    void Item(const char* nart, const char* nartext) {
        tdb.Insert("ART", {{"IDDT", kIddtSecciones}, {"NART", nart}, {"NARTEXT", nartext}});
    }
    static std::vector<std::string> Lineas(const print::CImpComp::Seccion& s) {
        std::vector<std::string> v;
        for (const auto& imp : s.lineas.ColItems()) v.push_back(imp->Valor);
        return v;
    }
    print::CImpComp comp;
};

}  // namespace seccionestest
