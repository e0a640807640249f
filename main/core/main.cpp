// Tekal: the main program. The Qt host shows the windows; the start-up sequence opens
// the local database and shows the main window, whose event loop then runs the
// program until the exit sequence ends it.
#include "Globales.h"
#include "Inicio.h"
#include "Registry.h"
#include "db/database.h"
#include "forms/host.h"
#include "loc/locale.h"
#include "qtui/qt_host.h"

int main(int argc, char** argv) {
    qtui::QtHost host(argc, argv);
    forms::SetAppTitle(Globales::kTitulo);
    db::Install();
    loc::ApplyRegional();
    // A Tekal folder without the installation's settings gets them now.
    if (Registry::RegGetString(Globales::gAppKey, "EXE").empty())
        Registry::InstallDefaults(Globales::gAppKey);
    Inicio::SetFin([&host] { host.Quit(0); });
    if (const int fin = Inicio::Main()) return fin;
    return host.Exec();
}
