#pragma once
// Resguardo: backup of the application tables into a zip archive and their restore, the
// main window's "&Copia de Resguardo" and "Recu&peración de Resguardo". Each table with
// rows becomes one member, the data layer's XML of "SELECT * FROM <table>"; the work is
// done in a private folder of the process under the Tekal folder's work folder, removed on
// every path, and what a killed run left is removed by the next one.
#include <cstdint>
#include <string>
#include <vector>

#include "ado/recordset.h"

class FMain;
namespace plemora {
class IPlemora;
}

namespace Resguardo {

// The two menu commands, on the program's main window.
void MnuCopiaResg();
void MnuRecResg();

// The largest table member a restore unpacks (256 MiB); a larger one refuses the archive.
inline constexpr uint64_t kMiembroMaximo = uint64_t{256} << 20;

// Removes what a backup or restore cut short by a kill left: its work folders and the
// partial archives in the backup folder (`BAK`, and the Tekal folder's own). Those of a
// process that still runs stay. The backup, the restore and the start-up call it.
void LimpiaSobrantes();

// Saves every application table with rows, as one snapshot of the database, with the
// declarations and models marked, and packs them into <carpeta><nombre>.zip at level 9.
// Other workstations' saves go on meanwhile. Once the archive is complete the marks are
// written to the rows that still hold what the archive has (a row changed since keeps its
// own state). A failure before that leaves database and archive as they were (false); the
// database out of reach raises its error, for the command to show with what to check.
bool GeneraBackup(FMain& f, const std::string& carpeta, const std::string& nombre);
// Unpacks the archive at `ruta` (in `carpeta`) into a private folder and restores its
// tables, showing the progress panel. False when the archive cannot be read, holds a
// member that is not an application table, or the restore failed; `informado` tells
// that the failure has been shown already.
bool RecuperaArchivo(FMain& f, const std::string& carpeta, const std::string& ruta,
                     bool& informado);
// Appends the member names of the archive the zip control last read.
void ListaArchivosZip(plemora::IPlemora& zip, std::vector<std::string>& nombres);
// Empties every application table and refills those with a member from
// <carpeta><member's last name part>, in one transaction; the statuses end invalid.
// A failure is shown ("[n] description"; the database out of reach in the program's box,
// with what to check) and rolls everything back (false).
bool RestauraTablas(FMain& f, const std::vector<std::string>& nombres, const std::string& carpeta);
// Copies the rows of a saved table into the table, skipping columns the table lacks.
void CopiaTabla(ado::RecordsetPtr& rs, const std::string& tabla);
void InsertoEnTabla(ado::RecordsetPtr& rs, const std::string& tabla,
                    const std::vector<std::string>& saltear);
// An item equals the text, both trimmed and in upper case; false on any error.
bool ExisteEnColeccion(const std::vector<std::string>& coleccion, const std::string& texto);
// Deletes <carpeta><member's last name part> of each member.
void BorraArchivos(const std::vector<std::string>& nombres, const std::string& carpeta);

// "SELECT * FROM <tabla>" in the order its rows were stored: on a database server a table
// without a key is read by its `rowid` (the server gives rows in their physical order, a
// row written into space a vacuum freed first); the embedded file reads that order anyway.
std::string LecturaEnOrden(const std::string& tabla);

// The last part of a member name, after its last "\" or "/".
std::string UltimoNombre(const std::string& miembro);
// The archive name that a typed or chosen name gives: an ending ".zip" dropped, the text
// made fit (UtilFnc::LimpiaTexto), every "." removed, trimmed.
std::string NombreArchivo(std::string nombre);

}  // namespace Resguardo
