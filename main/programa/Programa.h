#pragma once
// The whole program on the Qt host: the installation's settings of a fresh Tekal
// folder, the local database layer, the start-up sequence and the main window's event
// loop. The executable's main() is this call; the start-up benchmark runs it too.
#include <functional>

namespace Programa {

// Every group puts its entry points in place, before the start-up reaches them; the
// whole-road tests install the program this way under their own host.
void InstalaGrupos();

// Returns the exit status: start-up's when it ended the program, else the event
// loop's once the exit sequence has ended it. alMostrar, when given, runs once the
// main window is on screen.
int Ejecuta(int& argc, char** argv, std::function<void()> alMostrar = {});

}  // namespace Programa
