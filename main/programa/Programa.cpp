#include "programa/Programa.h"

#include "budget/Install.h"
#include "certification/Install.h"
#include "conexion/Install.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/Instala.h"
#include "core/Registry.h"
#include "db/database.h"
#include "declaration/Install.h"
#include "declaration/InstallCaratula.h"
#include "forms/form.h"
#include "forms/host.h"
#include "interface/Install.h"
#include "items/Install.h"
#include "loc/locale.h"
#include "operations/Install.h"
#include "packages/Install.h"
#include "postshipment/Install.h"
#include "print/Install.h"
#include "qtui/qt_host.h"
#include "qtweb/qtweb.h"
#include "quimbel/quimbel.h"
#include "retrieval/Install.h"
#include "revenue/Install.h"
#include "server/Install.h"
#include "tables/Install.h"
#include "tables/Resguardo.h"
#include "tariff/Install.h"
#include "tarjeta/Install.h"
#include "upload/Install.h"

namespace Programa {

void InstalaGrupos() {
    db::Install();
    core::Install();
    conexion::Install();
    tarjeta::Install();
    server::Install();
    tables::Install();
    declaration::Install();
    declaration::InstallCaratula();
    items::Install();
    tariff::Install();
    budget::Install();
    packages::Install();
    upload::Install();
    retrieval::Install();
    interface::Install();
    print::Install();
    certification::Install();
    operations::Install();
    postshipment::Install();
    revenue::Install();
}

int Ejecuta(int& argc, char** argv, std::function<void()> alMostrar) {
    qtui::QtHost host(argc, argv);
    qtweb::Install();  // browser controls; the web engine is loaded by the first one shown
    forms::SetAppTitle(Globales::kTitulo);
    InstalaGrupos();
    quimbel::SetEventLoop(forms::DoEvents);
    loc::ApplyRegional();
    // A Tekal folder without the installation's settings gets them now.
    if (Registry::RegGetString(Globales::gAppKey, "EXE").empty())
        Registry::InstallDefaults(Globales::gAppKey);
    // What a backup or restore cut short by a kill left behind.
    Resguardo::LimpiaSobrantes();
    if (alMostrar) {
        host.SetShownHook([alMostrar](forms::Form& forma) {
            if (forma.Name() == "FMain") alMostrar();
        });
    }
    Inicio::SetFin([&host] { host.Quit(0); });
    int codigo = Inicio::Main();
    if (codigo == 0) codigo = host.Exec();
    // The main window goes before the host that shows it.
    FMain::Reinicia();
    Inicio::SetFin(nullptr);
    return codigo;
}

}  // namespace Programa
