#pragma once
// Program-wide values of the main program, one instance each. Start-up, the
// connection sequence and the routines that own each value set them; most windows
// read them.
#include <string>

namespace forms {
class Form;
}

namespace Globales {

// The program's title: the title of message boxes that name none of their own.
inline constexpr const char* kTitulo = "VOR";
// The application key passed to every settings routine.
inline std::string gAppKey = "TekalNovra";
// The main window; the owner of the fatal-error dialog.
inline forms::Form* gFMain = nullptr;
// Server node of the customs office of the current connection; empty while not connected.
inline std::string gNodoActual;
// Customs office of the current connection; empty while not connected.
inline std::string gAduanaActual;
// National codes of the yes and no options ("TABON") and of the valid and invalid
// part states ("STADDT"), loaded after each table download.
inline std::string gCodSi;
inline std::string gCodNo;
inline std::string gCodValido;
inline std::string gCodInvalido;
// Full paths of the batch log and the budget-document list.
inline std::string gPathBatchLog;
inline std::string gPathPresupDoc;
// Set by the interface-file reader's message routine; while set, the batch error list
// opens empty. Start-up clears it for each run.
inline bool gErroresCargados = false;

// The declaration open in the main window (external identifier, 16 characters);
// empty when none is open.
inline std::string gIddt;
// Importer/exporter kind (DDT.CDDTIMPEXP) of the open declaration, set by the picker.
inline std::string gCddtImpExp;
// The official identifier of the declaration officialised last; the print job reads it.
inline std::string gIdOficial;
// Destination type of the open declaration (characters 6 to 9 of its identifier).
inline std::string gTipoDest;
// Version text sent at logon and recorded in table VER.
inline std::string gVersion;
// Operation date the future-operation-date test mode set at logon; empty otherwise.
inline std::string gFechaFutura;
// CUIT of the logged-on broker.
inline std::string gCuit;
// User type set by the logon: "T", "E", "P", "C", "S" or the kind read from the card.
inline std::string gTipoUsuario;
// True for a smart-card logon.
inline bool gModoTarjeta = false;
// Habilitation kind returned at logon.
inline std::string gTipoAgente;
// The logged-on user's name, the card's order number and personalisation date, and
// the card's serial number (or the fiscal-password logon's identifier).
inline std::string gApellNom;
inline std::string gNumOrden;
inline std::string gFechPers;
inline std::string gNroSerieTarjeta;
// The habilitation's description: the user's name as the server knows it.
inline std::string gDescHabil;
// "S" once the PAC/origin step of the open declaration is passed or not needed, else "N".
inline std::string gPacOri = "N";
// Set before a general budget or a total item validation; cleared when a mark of the
// declaration is not valid at the date.
inline bool gMarcasValidas = false;
// Set by the main window's cancel button; reset and polled by the long runs.
inline bool gCancelar = false;
// Import/export indicator (STA.CSTAIMPEXP) of the destination type in course, and
// whether its entity indicator is the yes code; set by the destination-type validator.
inline std::string gCstaImpExp;
inline bool gStaEntidad = false;

// Puts every value above back as declared, as a fresh program has them (the tests' way
// to start each case afresh; call it once the main window is gone). A new value is
// added here where it is declared.
inline void Reinicia() {
    gAppKey = "TekalNovra";
    gFMain = nullptr;
    gNodoActual.clear();
    gAduanaActual.clear();
    gCodSi.clear();
    gCodNo.clear();
    gCodValido.clear();
    gCodInvalido.clear();
    gPathBatchLog.clear();
    gPathPresupDoc.clear();
    gErroresCargados = false;
    gIddt.clear();
    gCddtImpExp.clear();
    gIdOficial.clear();
    gTipoDest.clear();
    gVersion.clear();
    gFechaFutura.clear();
    gCuit.clear();
    gTipoUsuario.clear();
    gModoTarjeta = false;
    gTipoAgente.clear();
    gApellNom.clear();
    gNumOrden.clear();
    gFechPers.clear();
    gNroSerieTarjeta.clear();
    gDescHabil.clear();
    gPacOri = "N";
    gMarcasValidas = false;
    gCancelar = false;
    gCstaImpExp.clear();
    gStaEntidad = false;
}

}  // namespace Globales
