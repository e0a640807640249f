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

}  // namespace Globales
