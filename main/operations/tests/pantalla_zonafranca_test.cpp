// What a broker sees: the free-zone screens shown by the Qt host with a declaration read,
// saved as pictures (copied to /tmp/operations-<form>.png).
#include <gtest/gtest.h>

#include "core/testing/core_db.h"
#include "operations/ZonaFranca.h"
#include "operations/ZonaFrancaForms.h"
#include "operations/frmAnuDdt.h"
#include "operations/frmHistorico.h"
#include "operations/frmMercaderia.h"
#include "operations/frmPosiCuit.h"
#include "operations/frmPreDdt.h"
#include "qtui/qt_host.h"
#include "testsupport/captura_qt.h"

namespace {

class PantallaZonaFrancaBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // Shows the form modally, lets `llena` put in what a read would, saves the picture.
    template <class F>
    void Captura(F& form, const std::function<void(F&)>& llena) {
        testsupport::CapturaAlMostrar(
            qt, tdb.Root().Path(), "operations-", form.Name(), [&](forms::Form&) { llena(form); },
            [](forms::Form& f) { f.Hide(); },
            [&] { form.Show(forms::ShowMode::Modal, &principal); });
    }

    qtui::QtHost qt;
    forms::Form principal{"FMain"};
};
class PantallaZonaFranca : public testsupport::OnEngine<PantallaZonaFrancaBase> {};

TEST_P(PantallaZonaFranca, PresentationAnnulmentAndQueries) {
    frmPreDdt pre;
    pre.Load();
    Captura<frmPreDdt>(pre, [](frmPreDdt& f) {
        f.adECdec.SetText("26001ZFE1000001L");
        f.LAestadodesc.SetCaption("PENDIENTE");
        f.LAdestdesc.SetCaption("ZFE1");
        f.LAdestinaciondesc.SetCaption("ENTRADA A ZONA FRANCA");
        f.LAimpdesc.SetCaption("30700000008");
        f.LAimpodesc.SetCaption("ZONA FRANCA LA PLATA SA");
        f.LAdecdesc.SetCaption("20123456786");
        f.LAdeclarantedesc.SetCaption("PEREZ JUAN");
        ZonaFrancaForms::Filas(f.LVItem, {{"1", "8471.30.12.000B", "84713012", "L1", "UNI", "10"},
                                          {"2", "0101.21.00.000Q", "01012100", "L2", "", "3"}});
        f.SFgeneral.SetEnabled(false);
    });
    EXPECT_EQ(pre.Caption(), "Zona Franca (Presentación)");

    frmAnuDdt anu;
    anu.Load();
    Captura<frmAnuDdt>(anu, [](frmAnuDdt& f) {
        f.adECdec.SetText("26001ZFE1000001L");
        f.LAestadodesc.SetCaption("OFICIALIZADA");
        f.LAdestdesc.SetCaption("ZFE1");
        f.LAimpdesc.SetCaption("30700000008");
        f.LAimpodesc.SetCaption("ZONA FRANCA LA PLATA SA");
        f.LAmonfobdesc.SetCaption("1500.50");
        f.LAdevfobdesc.SetCaption("DOL");
        f.LAdepdesc.SetCaption("DEP01");
        f.LAdepddesc.SetCaption("DEPOSITO UNO");
        f.LAautdesc.SetCaption("90");
    });
    EXPECT_EQ(anu.Caption(), "Zona Franca (Anulación)");

    frmMercaderia merc;
    merc.Load();
    Captura<frmMercaderia>(merc, [](frmMercaderia& f) {
        f.adECcuit.SetText("30700000008");
        f.adECDesde.SetText("01/01/2026");
        f.adECHasta.SetText("17/12/2026");
        f.LAdepo.SetVisible(false);
        f.adECDep.SetVisible(false);
        ZonaFrancaForms::Filas(f.LVMerc, {{"26001ZFE1000001L", "01/02/2026", "8471.30.12.000B",
                                           "UNI", "10", "1500.50", "700.00", "VIGENTE"}});
    });

    frmHistorico his;
    his.Load();
    Captura<frmHistorico>(his, [](frmHistorico& f) {
        f.adECdest.SetText("26001ZFE1000001L");
        f.adECpos.SetText("8471.30.12.000B");
        f.laitemdesc.SetCaption("0007");
        f.LAcantdesc.SetCaption("12.345");
        ZonaFrancaForms::Filas(f.LVPre, {{"26001IC04000001T", "DEP01", "30700000008",
                                          "8471.30.12.000B", "UNI", "100", "CERRADA"}});
    });

    frmPosiCuit picker;
    picker.Load();
    Captura<frmPosiCuit>(picker, [](frmPosiCuit& f) {
        ZonaFrancaForms::Filas(f.LVItem,
                               {{"0003", "DEP01", "UNI", "12.345"}, {"0007", "DEP02", "", "10"}});
    });
    EXPECT_EQ(picker.Caption(), "Lista de Items");
}

TEKAL_ON_BOTH_ENGINES(PantallaZonaFranca);

}  // namespace
