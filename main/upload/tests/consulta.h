#pragma once
// A connected workstation for the query of officialised declarations: the test customs
// server with "sd_consddt" answering three declarations of the broker, the catalogue
// messages of the form, the installation folder, and the form opened over a stand-in
// main window by the menu's entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/later/frmDecOfic.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_consddt.h"
#include "upload/frmDecOfic.h"
#include "upload/tests/declaracion_oficial.h"

namespace uploadtest {

class Consulta : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;  // the engine, the embedded file by default
    void SetUp() override {
        servertest::Servidor::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        std::filesystem::create_directories(Registry::RegGetExe(Globales::gAppKey));
        db->SetOperDate("17/12/2026");
        Globales::gDescHabil = "PEREZ JUAN";
        for (int n : {5204, 5205, 5206, 5207, 8023})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        const std::string cuit = Globales::gCuit;
        consddt.Agrega({"26001IC04000002Y", "16/12/2026", "BETA SRL", "OFIC", "V", "0", "250.75",
                        "17/12/2026", "AVC0001", "30222222227", cuit, "001"});
        consddt.Agrega({"26001IC04000001X", "15/12/2026", "ACME SA", "OFIC", "R", "1234.5", "0",
                        "NO", "", "30999999994", cuit, "001"});
        consddt.Agrega({"26001IC04000003Z", "01/12/2026", "GAMMA SA", "CANC", "N", "1", "1", "NO",
                        "", "30999999994", cuit, "001"});
        upload::Install();
    }
    void TearDown() override {
        uploadtest::Quita();
        servertest::Servidor::TearDown();
    }

    // Opens the form by the menu's entry, runs the user's part and leaves with "&Salir"
    // when the form is still shown; the declaration handed to the opener.
    std::string Abre(const std::function<void(frmDecOfic&)>& usuario) {
        host.OnModal("frmDecOfic", [usuario](forms::Form& f) {
            auto& d = static_cast<frmDecOfic&>(f);
            usuario(d);
            if (d.Visible()) d.cmdExit.UserClick();
        });
        later::frmDecOfic::InitForm(principal);
        return later::frmDecOfic::gDeclaracion();
    }
    // Consults from `desde` to the operation date.
    static void Consulta10(frmDecOfic& f, const char* desde = "10/12/2026") {
        f.dqnDde.SetText(desde);
        f.cmdCons.UserClick();
    }
    static std::vector<std::string> Columna(const forms::ListView& l, int col) {
        std::vector<std::string> v;
        for (int i = 1; i <= l.ItemCount(); ++i)
            v.push_back(col == 0 ? l.Item(i).Text() : l.Item(i).SubItem(col));
        return v;
    }
    static std::filesystem::path Archivo() {
        return Registry::RegGetExe(Globales::gAppKey) + "CDDT.TMP";
    }

    testsupport::ConsDdt consddt{server};
    forms::Form principal{"FMain"};
};

}  // namespace uploadtest
