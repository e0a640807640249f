#pragma once
// FMain: the one top-level window of the program. It carries the menus (built from
// the menu tree of Menus.h) and their commands, the status bar with the operation
// date, the hidden panels that long runs of other subsystems show over it, the hidden
// officialisation banner, and the invisible components other subsystems drive. It owns
// the status-bar text, the exit sequence and the interface-generation switch.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/later/Componentes.h"
#include "core/later/Entrada.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/statusbar.h"
#include "rt/variant.h"

namespace later {
class EntradaBase;
}

class FMain : public forms::Form {
  public:
    FMain();
    ~FMain() override;

    // The program's main window, created on first use.
    static FMain& Principal();
    // The loss of the declaration open, met by a write (MarcaPropia) and shown where the
    // error reached the broker: its one box, its windows closed, no declaration; every
    // write stays refused until the command in course ends.
    static void CierraPerdida();
    // Destroys it (unloading it first), so the next use starts afresh.
    static void Reinicia();

    // Set to "" by start-up; nothing reads it.
    std::string gpParam;

    // Panel 1 of the status bar: the label when given, else the operation date while
    // connected, else "VOR".
    void StatusNovra(const std::string& pLabel);
    // The connection sequence of the logon and its second half.
    void Conectar();
    void ConectarTekal();
    // The common body of the five fiscal-password commands (the user type is set).
    void ConectarClaveFiscal();

    // Runs the command of a menu item as its click does (an item without a command
    // does nothing).
    void Comando(const std::string& menu);

    // A component by control name ("TekalSp", "RalvecTrjChipM1", "GZip", "ZintelDll");
    // raises 429 when its subsystem has installed no maker.
    rt::Object& Componente(const std::string& control);
    later::IFarlo& TekalSp();
    // Takes back the installation identity this window's connection client gave, when
    // no client made since gave its own.
    void SueltaIdentidad();

    // ---- Controls ----------------------------------------------------------------
    forms::CommonDialog& Dialogo = Add<forms::CommonDialog>("Dialogo", {0, 0, 0, 0});
    forms::StatusBar& stbStatus = Add<forms::StatusBar>("stbStatus", {0, 7215, 11010, 285});

    forms::PictureBox& picImp = Add<forms::PictureBox>("picImp", {0, 0, 6135, 1335});
    forms::Label& lblImp = AddTo<forms::Label>(picImp, "lblImp", {120, 240, 5895, 375});
    forms::ProgressBar& pgrImp = AddTo<forms::ProgressBar>(picImp, "pgrImp", {120, 720, 5895, 255});

    forms::FileListBox& filePreDesp = Add<forms::FileListBox>("filePreDesp", {0, 0, 1215, 1065});

    forms::PictureBox& picCancelar = Add<forms::PictureBox>("picCancelar", {0, 0, 5055, 1815});
    forms::Label& lblMensajes =
        AddTo<forms::Label>(picCancelar, "lblMensajes", {120, 120, 4815, 495});
    forms::ProgressBar& pgrLee =
        AddTo<forms::ProgressBar>(picCancelar, "pgrLee", {120, 720, 4815, 255});
    forms::CommandButton& cmdCancelar =
        AddTo<forms::CommandButton>(picCancelar, "cmdCancelar", {1920, 1200, 1215, 420});

    forms::PictureBox& FMsgs = Add<forms::PictureBox>("FMsgs", {0, 0, 5535, 3375});
    forms::TextBox& TMsgs = AddTo<forms::TextBox>(FMsgs, "TMsgs", {120, 120, 5295, 2535});
    forms::CommandButton& BMsgOk =
        AddTo<forms::CommandButton>(FMsgs, "BMsgOk", {2160, 2805, 1215, 420});

    forms::PictureBox& FTelecarga = Add<forms::PictureBox>("FTelecarga", {0, 0, 4815, 2415});
    forms::ListView& lstTele =
        AddTo<forms::ListView>(FTelecarga, "lstTele", {120, 120, 4575, 2175});

    forms::Frame& FTele = Add<forms::Frame>("FTele", {0, 0, 4215, 2775});
    forms::Label& LaTele = AddTo<forms::Label>(FTele, "LaTele", {240, 480, 3735, 375});
    forms::Label& LaTabTele = AddTo<forms::Label>(FTele, "LaTabTele", {240, 1200, 3735, 375});
    forms::Timer& TTele = AddTo<forms::Timer>(FTele, "TTele", {0, 0, 0, 0});

  private:
    struct Orden;
    static const std::vector<Orden>& Ordenes();
    void CreaMenus();
    void CreaComponentes();
    // Runs a command: says "not available" and does nothing when one of the entries
    // it needs is not installed; shows an error that escapes it, with the menus put back
    // as they were before it.
    void Ejecuta(const std::string& menu);

    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload(int& cancel, forms::UnloadMode mode);
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& keyCode, int& shift);
    void Form_MouseDown(int button, int shift, int x, int y);
    void cmdCancelar_Click();

    // Commands with a behaviour of their own.
    void MnuSalir_Click();
    void MnuIng_Click();
    void mnuModif_Click();
    void MnuTerminar_Click();
    void MnuValItem_Click();
    void MnuPresupGen_Click();
    void MnuPagGar_Click();
    void MnuImpProv_Click();
    void menuPostEmbarque_Click();
    void mnuInterLectArchivos_Click();
    void mnuInterGenArchivos_Click();
    void mnuInterDepuRetornos_Click();
    void MnuVersion_Click();
    // Prints, or says that no printer is installed.
    void Imprime(const std::function<void()>& imprime);
    // Says that the command is not available yet when one of the entries is missing.
    bool Falta(const std::string& menu, const std::vector<const later::EntradaBase*>& necesita);

    void GrabaGenInter(bool generar);
    // The first two steps of the exit sequence.
    void EmpiezaSalida();
    // Ends the open declaration when another workstation took or removed it meanwhile
    // (MarcaPropia): its one box, unless told already, its windows closed, no declaration
    // and the connected menus; then the loss is forgotten. False when there is none.
    bool TerminaPerdida();

    bool cerrando_ = false;
    bool perdidaCerrada_ = false;  // the lost declaration's windows are closed already
    bool salidaPorMenu_ = false;
    std::map<std::string, rt::ObjectPtr> componentes_;
};
