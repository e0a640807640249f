// What a broker sees: the export cross-check on each of its tabs and the cargo notice, shown
// by the Qt host with a declaration's data in them, saved as pictures (copied to
// /tmp/operations-frmCruceExpo-<tab>.png and /tmp/operations-frmAvCarga.png).
#include <gtest/gtest.h>

#include "core/testing/core_db.h"
#include "operations/ZonaFrancaForms.h"
#include "operations/frmAvCarga.h"
#include "operations/frmCruceExpo.h"
#include "operations/tests/cruce_expo_valores.h"
#include "qtui/qt_host.h"
#include "testsupport/captura_qt.h"

namespace {

class PantallaCruceBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    qtui::QtHost qt;
    forms::Form principal{"FMain"};
};
class PantallaCruce : public testsupport::OnEngine<PantallaCruceBase> {};

TEST_P(PantallaCruce, TheCrossCheckOnEachTab) {
    frmCruceExpo f;
    f.Load();
    std::vector<std::string> archivos;
    qt.SetShownHook([&](forms::Form& shown) {
        if (shown.Name() != "frmCruceExpo") return;
        f.EcDeclaracion.SetText("26001EC01000001M");
        f.SFDeclaracion.SetEnabled(false);
        for (const auto& [l, v] : crucetest::ValoresExpo(f)) l->SetCaption(v);
        ZonaFrancaForms::Filas(f.GMotivos, {{"M1", "MOTIVO UNO"}});
        ZonaFrancaForms::Filas(f.GDocumentos, {{"FACTURA", "SI"}, {"CONOCIMIENTO", "NO"}});
        ZonaFrancaForms::Filas(f.GItems, {{"1", "S"}, {"2", "N"}});
        ZonaFrancaForms::Filas(f.GManifiestos, {{"CIA", "T1", "MAN1", "EST", "04/03/2005"}});
        ZonaFrancaForms::Filas(f.GContenedores, {{"CONT1", "SI", "3", "900", "M1"},
                                                 {"CONT2", "NO", "1", "300", "M2"}});
        ZonaFrancaForms::Filas(f.GHisItem, {{"1", "S"}});
        ZonaFrancaForms::Filas(f.GHiscont, {{"CONT1", "S", "3", "900"}});
        f.STDeclaracion.SetVisible(true);
        for (int t = 0; t < 8; ++t) f.STDeclaracion.SetTabEnabled(t, true);
        for (int t = 0; t < 8; ++t) {
            f.STDeclaracion.SetTab(t);
            forms::DoEvents();
            const std::string nombre = "frmCruceExpo-" + std::to_string(t) + ".png";
            const std::string archivo = (tdb.Root().Path() / nombre).string();
            qtui::SaveScreenshot(shown, archivo);
            archivos.push_back(archivo);
        }
        shown.Hide();
    });
    f.Show(forms::ShowMode::Modal, &principal);
    qt.SetShownHook({});
    ASSERT_EQ(archivos.size(), 8u);
    for (int t = 0; t < 8; ++t)
        testsupport::VerificaCaptura(archivos[t],
                                     "operations-frmCruceExpo-" + std::to_string(t) + ".png");
    EXPECT_EQ(f.STDeclaracion.TabCaption(5), "Tìtulo de Transporte");
}

TEST_P(PantallaCruce, TheCargoNotice) {
    frmAvCarga f;
    f.Load();
    const auto llena = [&](forms::Form&) {
        f.LaDespIden.SetCaption("20123456789");
        f.LaDespDesc.SetCaption("PEREZ JUAN");
        f.dqnIddt.SetText("26001EC01000001M");
        f.LaFoFi.SetCaption("05/03/2005");
        f.LaImpoIden.SetCaption("30500000009");
        f.LaImpoDesc.SetCaption("EXPORTADORA SA");
        f.LaDepoIden.SetCaption("DEP01");
        f.LaDepoDesc.SetCaption("DEPOSITO UNO");
        f.AdCalle.SetText("SAN MARTIN");
        f.AdNroPta.SetText("1234");
        f.AdLocalidad.SetText("LA PLATA");
        f.AdTelefono.SetText("4555-1234");
        f.adFecha.SetText("20/12/2026");
        f.AdHora.SetText("07:05");
    };
    testsupport::CapturaAlMostrar(
        qt, tdb.Root().Path(), "operations-", "frmAvCarga", llena,
        [](forms::Form& shown) { shown.Hide(); },
        [&] { f.Show(forms::ShowMode::Modal, &principal); });
    EXPECT_EQ(f.Caption(), "Aviso de Carga");
}

TEKAL_ON_BOTH_ENGINES(PantallaCruce);

}  // namespace
