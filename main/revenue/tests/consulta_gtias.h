#pragma once
// A connected workstation for the guarantee query and its detail: the test customs server's
// "sd_consgar" (`recaudacion`, the guarantees each test adds), the settings and installation
// folder where CGAR.TMP goes, the operation date 17/12/2026, the query's catalogue messages,
// the yes/no codes and the dollar of DEVPAG, the group installed and a stand-in main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Registry.h"
#include "core/later/frmConGtias.h"
#include "revenue/Install.h"
#include "revenue/frmDetGar.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_recaudacion.h"

namespace revenuetest {

class PuestoGtias : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        std::filesystem::create_directories(Registry::RegGetExe(Globales::gAppKey));
        db->SetOperDate("17/12/2026");
        for (int n : {1065, 5206, 8001, 9099})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Ptr("TABON", 1, "S", "Si");
        Ptr("TABON", 2, "N", "No");
        Ptr("DEVPAG", 1, "DOL", "Dólar");
        revenue::Install();
    }
    void TearDown() override {
        later::frmConGtias::InitForm.Install(nullptr);
        later::frmConGtias::Consulta.Install(nullptr);
        frmDetGar::InitForm.Install(nullptr);
        servertest::Servidor::TearDown();
    }

    testsupport::Recaudacion recaudacion{server};
    forms::Form principal{"FMain"};
};

}  // namespace revenuetest
