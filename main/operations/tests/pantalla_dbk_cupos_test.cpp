// What a broker sees: the drawback benefit entry with a checked declaration, and the quota
// and reservation queries with rows, shown by the Qt host and saved as pictures (copied to
// /tmp/operations-<form>.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <string>

#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "operations/frmConCupos.h"
#include "operations/frmConsResCupos.h"
#include "operations/frmIngDbk.h"
#include "qtui/qt_host.h"
#include "testsupport/captura_qt.h"

namespace {

class PantallaDbkCuposBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        Globales::gDescHabil = "DESPACHANTE DE PRUEBA";
    }
    void TearDown() override {
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // Shows the form through `abre`, lets `llena` fill it, saves its picture and closes it
    // with `cierra`.
    void Captura(const std::string& nombre, const std::function<void(forms::Form&)>& llena,
                 const std::function<void(forms::Form&)>& cierra,
                 const std::function<void()>& abre) {
        testsupport::CapturaAlMostrar(qt, tdb.Root().Path(), "operations-", nombre, llena, cierra,
                                      abre);
    }

    qtui::QtHost qt;  // the current host while it lives
    forms::Form principal{"FMain"};
};
class PantallaDbkCupos : public testsupport::OnEngine<PantallaDbkCuposBase> {};

TEST_P(PantallaDbkCupos, frmIngDbkWithACheckedDeclaration) {
    Captura(
        "frmIngDbk",
        [](forms::Form& f) {
            auto& d = static_cast<frmIngDbk&>(f);
            d.DqnDec.SetText("24001EC01000123K");
            const char* datos[] = {"30500000007", "EXPORTADORA DEL SUR SA", "OFIC", "10/06/2026"};
            for (int i = 0; i < 4; ++i) d.lblDatos[i]->SetCaption(datos[i]);
        },
        [](forms::Form& f) { static_cast<frmIngDbk&>(f).cmdSalir.UserClick(); },
        [this] { frmIngDbk::Abre(principal); });
}

TEST_P(PantallaDbkCupos, frmConCuposWithQuotasAndBalances) {
    Captura(
        "frmConCupos",
        [](forms::Form& f) {
            auto& c = static_cast<frmConCupos&>(f);
            c.dqnCodAcuerdo.SetText("ACE18");
            c.dqnVigente.SetText("S");
            for (const char* cupo : {"L07", "V01"}) {
                forms::ListItem& l = c.lstCupos.AddItem(cupo, {}, 1);
                const char* columnas[] = {"Cupo", "01/01/2026", "00:00", "31/12/2026",
                                          "GEN",  "ARANCEL",    "100",   "1",
                                          "07",   "1000",       "750"};
                for (int i = 0; i < 11; ++i) l.SetSubItem(i + 1, columnas[i]);
            }
            c.lstSaldos.AddItem("0402.21.10.000L").SetSubItem(1, "100");
        },
        [](forms::Form& f) { static_cast<frmConCupos&>(f).cmdExit.UserClick(); },
        [this] { frmConCupos::Abre(principal); });
}

TEST_P(PantallaDbkCupos, frmConsResCuposWithReservations) {
    Captura(
        "frmConsResCupos",
        [](forms::Form& f) {
            auto& r = static_cast<frmConsResCupos&>(f);
            r.AcNddtimmioe.SetText("30500000007");
            r.LaLddtnomioeDesc.SetCaption("EXPORTADORA DEL SUR SA");
            forms::ListItem& l = r.lstRes.AddItem("ACE18");
            const char* columnas[] = {"Vinos", "30500000007", "0402.21.10.000L", "10", "01/06/2026",
                                      "10:00", "30"};
            for (int i = 0; i < 7; ++i) l.SetSubItem(i + 1, columnas[i]);
        },
        [](forms::Form& f) { static_cast<frmConsResCupos&>(f).cmdExit.UserClick(); },
        [this] { frmConsResCupos::Abre(principal); });
}

TEKAL_ON_BOTH_ENGINES(PantallaDbkCupos);

}  // namespace
