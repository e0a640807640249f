#pragma once
// The manual liquidation's tests: the test database with the reference rows of
// testsupport/lman_fixtures.h, the operation date 15/06/2025, an import declaration and
// the scripted host that records every box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/com.h"
#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "forms/listview.h"
#include "melquin/melquin.h"
#include "testsupport/lman_fixtures.h"
#include "testsupport/scripted_host.h"

namespace lmantest {

class LManDb : public coretest::CoreDb {
  protected:
    explicit LManDb(testsupport::DbEngine engine = testsupport::DbEngine::Embedded)
        : CoreDb(engine) {}
    void SetUp() override {
        coretest::CoreDb::SetUp();
        melquin::RegisterClasses();
        db->SetOperDate("15/06/2025");
        testsupport::ReferenciasLiqManual(tdb);
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCddtImpExp = "I";
    }
    void TearDown() override {
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }

    // The catalogue box of message n as Catalogo::MsgError shows it.
    static std::string Caja(int n) { return std::to_string(n) + " - Mensaje " + std::to_string(n); }
    // The prompts of the boxes shown so far.
    std::vector<std::string> Prompts() const {
        std::vector<std::string> v;
        for (const auto& b : host.Boxes()) v.push_back(b.prompt);
        return v;
    }

    testsupport::ScriptedHost host;
};

inline std::shared_ptr<melquin::IConcepts> Conceptos() {
    return com::Create<melquin::IConcepts>(melquin::kProgIdConcepts);
}
inline std::shared_ptr<melquin::IVars> Variables() {
    return com::Create<melquin::IVars>(melquin::kProgIdVars);
}

// A list view with n columns, as the forms lay them out.
struct Lista : forms::ListView {
    Lista(std::string nombre, int columnas) : forms::ListView(std::move(nombre)) {
        for (int i = 0; i < columnas; ++i) AddColumn("c" + std::to_string(i + 1));
    }
};

// A list row: its text, then its sub-items.
inline void Fila(forms::ListView& lista, const std::vector<std::string>& celdas) {
    forms::ListItem& f = lista.AddItem(celdas.at(0));
    for (size_t i = 1; i < celdas.size(); ++i) f.SetSubItem(static_cast<int>(i), celdas[i]);
}
// Every row as its cells joined by "|".
inline std::vector<std::string> Filas(const forms::ListView& lista, int columnas) {
    std::vector<std::string> v;
    for (int r = 1; r <= lista.ItemCount(); ++r) {
        std::string s = lista.Item(r).Text();
        for (int c = 1; c < columnas; ++c) s += "|" + lista.Item(r).SubItem(c);
        v.push_back(s);
    }
    return v;
}

}  // namespace lmantest
