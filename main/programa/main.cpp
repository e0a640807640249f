// Tekal: the main program.
#include "programa/Programa.h"
#include "qtweb/qtweb.h"

int main(int argc, char** argv) {
    qtweb::Install();  // browser controls shown by the web engine; before the application
    return Programa::Ejecuta(argc, argv);
}
