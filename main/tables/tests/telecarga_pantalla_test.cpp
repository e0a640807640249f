// What a broker sees during a download: the main window's panel FTelecarga, shown by
// the Qt host offscreen and saved as a picture (copied to /tmp/tables-FTelecarga.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/FMain.h"
#include "core/Globales.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "tables/FTelecarga.h"
#include "tables/Telecarga.h"
#include "testsupport/screenshot.h"
#include "testsupport/test_database.h"

namespace {

// Fills the panel by hand, with rows in different states, so the picture needs neither a server
// nor a running download.
TEST(PantallaTelecarga, ThePanelOverTheMainWindow) {
    testsupport::TestDatabase tdb;
    qtui::QtHost host;
    FMain& f = FMain::Principal();
    f.Load();
    bool mostrada = false;
    // Other forms may be shown too, so the flag latches only when the main window itself is
    // reported.
    host.SetShownHook([&](forms::Form& forma) { mostrada = mostrada || &forma == &f; });
    f.Show();
    // The shown notice can arrive while events are pumped; the 200-pass limit turns a window that
    // never appears into a failure, not a hang.
    for (int i = 0; i < 200 && !mostrada; ++i) forms::DoEvents();
    ASSERT_TRUE(mostrada);
    // The hook holds references to this test's locals, so it is removed once it has served.
    host.SetShownHook(nullptr);

    struct Fila {
        const char* desc;
        const char* codigo;
        const char* fecha;
        const char* estado;
    };
    for (const Fila& r :
         {Fila{"Destinaciones", "STA", "15/02/2024", "OK"},
          Fila{"Países", "PAY", "01/02/2024", "OK, 1 rehusadas"},
          Fila{"Opciones para tratamientos", "PTR", "01/03/2024", "Actualizando 40 %"},
          Fila{"Aduanas", "BUR", "10/01/2024", ""},
          Fila{"Declaraciones", "DDT", "01/01/2024", "Omitida"}}) {
        auto& item = FTelecarga::Agrega(r.desc, r.codigo, r.fecha, false);
        item.SetSubItem(1, r.estado);
    }
    for (const char* t : {"SECPOS", "NOVPOS", "SECSUF", "NOVSUF"})
        FTelecarga::Agrega(std::string("Tabla ") + t, t, "", false);
    // Five tables give a list 2500 high, though nine rows are already in it.
    Telecarga::MuestraPanel(5);
    // Fila gives null for an unlisted code; PTR was added above.
    FTelecarga::Estado(*FTelecarga::Fila("PTR"), "Actualizando 40 %");
    for (int i = 0; i < 20; ++i) forms::DoEvents();

    const auto archivo = tdb.Root().Path() / "FTelecarga.png";
    qtui::SaveScreenshot(f, archivo.string());
    testsupport::VerificaCaptura(archivo, "tables-FTelecarga.png", 5000);
    FMain::Reinicia();
}

}  // namespace
