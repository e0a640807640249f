#pragma once
// The main program's installation settings: text values of the application key
// below "Software\Ralvec\" under HKEY_LOCAL_MACHINE, read and written through the
// registry object HosveldLM, a new one for every call. Callers pass the
// application key name ("TekalNovra") as `key`.
#include <string>

namespace Registry {

// The value's text; any failure (no key or value, another type, an empty value,
// refused access, no registry object) reads as "" and shows nothing.
std::string RegGetString(const std::string& key, const std::string& name);
// Writes into the existing key only. False on any failure; a refused access (the
// user may not write under HKEY_LOCAL_MACHINE) also shows the access-denied box.
bool RegSetString(const std::string& key, const std::string& name, const std::string& text);
// True when the value, trimmed of blanks, is not empty.
bool RegExiste(const std::string& key, const std::string& name);
// True when GenInter, trimmed, is "S" (upper case only).
bool RegGenInter(const std::string& key);
// BAK, DEBUG, EXE and TEKALOUT, trimmed.
std::string RegGetBak(const std::string& key);
std::string RegGetDebug(const std::string& key);
std::string RegGetExe(const std::string& key);
std::string RegGetTekalOut(const std::string& key);

// What an installation does, since the program itself never creates the key:
// creates the application key and gives it the settings of a fresh Tekal folder
// where they are not set yet: EXE the installation folder, TekalOut the output
// folder, BAK the backup folder (each with a trailing "/"), SRV empty (the local
// database) and DBTLS empty (the database server proves who it is). Values already
// present are kept. Returns 0, or the registry object's
// failure code (-5 when the user may not write under HKEY_LOCAL_MACHINE).
long InstallDefaults(const std::string& key);

}  // namespace Registry
