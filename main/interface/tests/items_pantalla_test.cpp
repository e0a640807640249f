// The reading panel as the item phase shows it, saved as a picture by the Qt host
// (copied to /tmp/interface-items-panel.png).
#include <gtest/gtest.h>

#include <QTimer>

#include "core/testing/core_db.h"
#include "forms/controls.h"
#include "forms/host.h"
#include "interface/LeeArchivo.h"
#include "qtui/qt_host.h"
#include "rt/date.h"
#include "testsupport/screenshot.h"

namespace {

class ItemsPantallaBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // The error list, the run state and the Globales flags live outside the fixture, so they would
    // carry over into the run on the other engine; the test leaves gCancelar true and gTipoDest at
    // "IC04".
    void TearDown() override {
        LeeArchivo::LiberaErrores();
        LeeArchivo::ReiniciaCorrida();
        Globales::gCancelar = false;
        Globales::gTipoDest.clear();
        CoreDb::TearDown();
    }
    qtui::QtHost host;
};

class ItemsPantalla : public testsupport::OnEngine<ItemsPantallaBase> {};

class ItemsPantallaPanel : public forms::Form {
  public:
    // The member initialisers below run before this body, so the label and the button already
    // exist when they are set here. The name "FMain" is what the shown hook tests for.
    ItemsPantallaPanel() : Form("FMain") {
        SetCaption("Tekal");
        SetClientSize(7000, 3500);
        lblMensajes.SetAlignment(forms::Alignment::Center);
        cmdCancelar.SetCaption("&Cancelar");
    }
    // Must stay declared before the three controls below, which take it as their parent while they
    // are initialised.
    forms::PictureBox& picCancelar = Add<forms::PictureBox>("picCancelar", {975, 840, 5055, 1815});
    forms::Label& lblMensajes =
        AddTo<forms::Label>(picCancelar, "lblMensajes", {120, 120, 4815, 495});
    forms::ProgressBar& pgrLee =
        AddTo<forms::ProgressBar>(picCancelar, "pgrLee", {120, 720, 4815, 255});
    forms::CommandButton& cmdCancelar =
        AddTo<forms::CommandButton>(picCancelar, "cmdCancelar", {1920, 1200, 1215, 420});
};

TEST_P(ItemsPantalla, TheThirdOfTwelveItems) {
    Globales::gTipoDest = "IC04";
    tdb.Exec("INSERT INTO GEA (ISTA, CARTTYP, DGEAEFF, DGEAFIN) VALUES ('IC04', 'N', ?, ?)",
             {rt::Variant(rt::Date(2000, 1, 1)), rt::Variant(rt::Date(3001, 1, 1))});
    ado::RecordsetPtr rs;
    LeeArchivo::CreaRsArchivo(rs);
    for (int i = 1; i <= 12; ++i)
        LeeArchivo::AgregaRegistro(rs, "ART", "CARTTYP", rt::Variant(std::string("N")), i + 1, i,
                                   "1", 200);
    ItemsPantallaPanel ventana;
    LeeArchivo::Run().barra = &ventana.pgrLee;
    const std::string archivo = (tdb.Root().Path() / "items-panel.png").string();
    std::string leyenda;
    // Runs inside the modal Show below: the phase does its work here, and Unload then ends the
    // modal loop so that Show returns.
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "FMain") return;
        // Each time the phase lets the events run: the third item is saved, then cancelled.
        QTimer reloj;
        // With interval 0 this fires whenever the Qt events are processed, so the caption picks
        // the moment, and gCancelar keeps a later shot from saving again.
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            if (ventana.lblMensajes.Caption().find("  3 de 12") == std::string::npos ||
                Globales::gCancelar)
                return;
            leyenda = ventana.lblMensajes.Caption();
            qtui::SaveScreenshot(f, archivo);
            Globales::gCancelar = true;
        });
        reloj.start(0);
        LeeArchivo::VerificaItems(rs, &ventana.lblMensajes);
        reloj.stop();
        f.Unload();
    });
    ventana.Show(forms::ShowMode::Modal);
    // The run state outlives the form, so its pointer to the bar is dropped before ventana is
    // destroyed.
    LeeArchivo::Run().barra = nullptr;
    // leyenda stays empty if the third item was never caught, so this also proves that the picture
    // was taken.
    EXPECT_EQ(leyenda, "Verificando los datos de los ítems ...  3 de 12");
    testsupport::VerificaCaptura(archivo, "interface-items-panel.png");
}

TEKAL_ON_BOTH_ENGINES(ItemsPantalla);

}  // namespace
