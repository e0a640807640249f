#pragma once
// The web browser control in the Qt host, rendered by Qt WebEngine: pages load over
// the network, the control's events come from the engine's (load started: download
// begin; load finished: document complete with the document's address, encoded as it
// stands, and its text), new windows are refused and pages show no context menu.
//
// The engine lives in a module of its own (libtekal_qtweb_engine.so, next to this
// library), loaded the first time a browser control is shown: a program that shows
// none never loads the engine. Callers need no Qt header.
#include <filesystem>

namespace qtweb {

// Makes the Qt host render browser controls with the engine's module. Call it once,
// before or after the QApplication exists; later calls do nothing. When the process
// runs as root it turns the engine's sandbox off, which otherwise refuses to start as
// root.
void Install();

// Where the engine's module is looked for: next to this library.
std::filesystem::path ModulePath();

// Loads the engine's module from path (once a process; a later call with another path
// does nothing), first making the OpenGL context that the engine shares with the
// host's windows. Raises 429 naming the file and the reason when it cannot be loaded.
// A browser control shown when the module cannot be loaded gets no widget: the error
// is shown in a box and written to standard error.
void LoadModule(const std::filesystem::path& path);

}  // namespace qtweb
