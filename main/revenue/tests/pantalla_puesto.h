#pragma once
// The workstation of the revenue screenshots: operation date 17/12/2026, the broker and the
// central office, the Qt host and a stand-in main window; `Captura` saves a form once it is
// shown (copied to /tmp/revenue-<form>.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "qtui/qt_host.h"
#include "testsupport/captura_qt.h"

namespace revenuetest {

class PantallaPuesto : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("17/12/2026");
        Globales::gDescHabil = "DESPACHANTE DE PRUEBA";
        Globales::gCuit = "20123456789";
        Ptr("ADUCEN", 0, "073", "Aduana Central");
    }
    void TearDown() override {
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // Opens the form through `abre`, lets `llena` fill it once shown, saves its picture and
    // closes it with `cierra`.
    void Captura(const std::string& nombre, const std::function<void(forms::Form&)>& llena,
                 const std::function<void(forms::Form&)>& cierra,
                 const std::function<void()>& abre) {
        testsupport::CapturaAlMostrar(qt, tdb.Root().Path(), "revenue-", nombre, llena, cierra,
                                      abre);
    }

    qtui::QtHost qt;  // the current host while it lives
    forms::Form principal{"FMain"};
};

}  // namespace revenuetest
