#pragma once
// BCompartido: the declaration locks that start-up, the main window and its commands
// release, the clean-up of finished declarations at start-up, and whether a
// declaration's destination type asks for gross-income data.
//
// A declaration held by this installation carries its identifier (TekalInfo.GetTekalId)
// in DDT.CDDTTEKALID; NULL means free. Values travel as bound parameters.
#include <chrono>
#include <functional>
#include <string>

namespace rt {
class Error;
}

namespace BCompartido {

// The texts of the box that names a declaration's holder.
inline constexpr const char* kLaDestinacion = "La Destinación: ";
inline constexpr const char* kEnUso = " está siendo utilizada por otro usuario";
inline constexpr const char* kTekalId = "TekalID: ";
inline constexpr const char* kElPuesto = "El puesto ";
inline constexpr const char* kLaTieneAbierta = " la tiene abierta en este momento.";
// "La Destinación: <id> está siendo utilizada por otro usuario", CR LF, "TekalID: " and
// the holder, CR LF, "El puesto <holder> la tiene abierta en este momento.", in a critical
// box titled "VOR". The holder is one TitularPresente gave: it is connected now.
void MuestraBloqueo(const std::string& iddtext, const std::string& titular);
// That box's text.
std::string TextoBloqueo(const std::string& iddtext, const std::string& titular);
// "La Destinación: <id> ya no existe en la base de datos." in a critical box titled "VOR":
// a declaration that was to be taken or opened has no row any more (another workstation
// deleted it, or a restore left it out).
inline constexpr const char* kYaNoExiste = " ya no existe en la base de datos.";
void MuestraAusente(const std::string& iddtext);

// The installation that keeps this one from a declaration whose mark (DDT.CDDTTEKALID) is
// `marca`, for every route that takes, deletes or retrieves a declaration: empty when the
// mark is empty or this installation's, or when the installation it names is not there:
// on a database server one whose hold has ended (its process ended, was killed, or was
// cut off past the server's keep-alives: one query of the server's locks); on the
// embedded file, which one installation opens, any other (this installation's own mark
// under a former identifier). Else the holder's identifier: it has the declaration open.
std::string TitularPresente(const std::string& marca);
// On the embedded file, marks the declarations held under another identifier (this
// installation's from before) as this installation's, so that the start-up's clean-up
// and release treat them as its own; on a database server nothing.
void AdoptaMarcasAnteriores();

// Frees the declaration with that external identifier when this installation holds it,
// in one transaction; another installation's mark stays. A missing row or any failure
// rolls back and reports nothing.
void UnlockDDT(const std::string& iddtext);
// Frees every declaration this installation holds, in one transaction; any failure
// rolls back and reports nothing.
void UnlockTodas();
// Deletes, with all its rows and in one transaction, the declaration with that external
// identifier when this installation holds it; another's mark, or no row, leaves the
// database as it is. Shows nothing. It checks the mark itself, under the cover's update
// lock, so the write fence asks nothing of it; done, the declaration is fenced no more
// (MarcaPropia::Descerca). True when done (or nothing of it was this installation's); false
// when it could not be done now (the database out of reach, any failure): it is then owed
// (DebeBorrar).
bool BorraPropia(const std::string& iddtext);
// The delete of this installation's copy of that declaration is owed: a delete that failed
// with `e`. BorraPendientes does it, run by the database object each time the database
// answers until it is done (CDataBase::AlVolver, CDataBase::Debe): with the database out of
// reach (CDataBase::SinServidor) at the first use that finds it back; refused while the
// database answered (a lasting failure: a trigger, a permission, a lock time-out), not
// before kEsperaRechazada has passed since that refusal, so that it costs no transaction of
// every call meanwhile.
void DebeBorrar(const std::string& iddtext, const rt::Error& e);
inline constexpr std::chrono::seconds kEsperaRechazada{60};
// Does the owed deletes that are due, each as BorraPropia (one refused waits its
// kEsperaRechazada again; one that finds the database away stays owed, and those after it
// wait); the declaration the program has open (Globales::gIddt) waits. True while any is
// still owed. The database object runs it each time the database answers, outside a
// transaction, while it is owed, so that a copy left behind is removed, its mark gone,
// without a restart.
bool BorraPendientes();
// The clock the owed deletes' wait reads (std::chrono::steady_clock::now when empty): a
// test's own.
void RelojDeDebidas(std::function<std::chrono::steady_clock::time_point()> reloj);
// The delete of this workstation's copy that a gesture ends with (the officialisation's
// end and the post-shipment's, the post-shipment's Cancel, the reprint's after its print,
// the interface files'): Catalogo::BorraDetallado (by the internal identifier `iddt` when
// given: only the copy a retrieval stored), whose failure makes the delete owed (DebeBorrar)
// and is told in the box every window shows for an error (Frontera::MuestraError: "VOR -
// Error", "Error: n (...)", the server out of reach once a gesture) in TextoDebida's words.
// Another workstation's hold keeps the box that names it, the loss of the declaration its
// own box.
void BorraODebe(const std::string& iddtext, const std::string& iddt = "");
inline constexpr const char* kLaCopiaDe = "La copia local de la Destinación: ";
inline constexpr const char* kSeBorraraSola =
    " no pudo borrarse ahora: se borrará sola en cuanto la base de datos vuelva a responder.";
inline constexpr const char* kRechazada =
    " no pudo borrarse: la base de datos rechazó el borrado (";
inline constexpr const char* kSeIntentaraCadaMinuto =
    "). Se intentará de nuevo cada minuto mientras el programa siga abierto; si no se borra, "
    "avise a quien atiende la base de datos de la oficina.";
// That box's text for the failure `e`: with the database out of reach (CDataBase::
// SinServidor), kLaCopiaDe, the identifier, kSeBorraraSola and what to check
// (CDataBase::PistaDe); refused while it answered, kLaCopiaDe, the identifier, kRechazada,
// the database's own words and kSeIntentaraCadaMinuto.
std::string TextoDebida(const std::string& iddtext, const rt::Error& e);
// Deletes, with all their rows and in one transaction, the declarations that have a
// stage (CDDTETA) and are held by this installation. One failed deletion (which shows
// its own box) rolls all of it back; any other failure rolls back and reports nothing.
void BorraDdtTerminadas();
// True when the destination type of the identifier (characters 6 to 9) has an STA row
// valid at the operation date whose cstaingbt is the yes code.
bool RequiereIngBrutos(const std::string& iddtext);
// The server node of the customs office valid at the operation date. No office: message
// 1; an office without a node: message 2 (critical boxes titled "Sistema Informático
// Novra"); both false.
bool GetNodoAduana(const std::string& aduana, std::string& nodo);
// Writes the operation date into PRM 'FecUltCx' (adding the row); false on any error,
// without a message.
bool GrabaFecUltCx();

}  // namespace BCompartido
