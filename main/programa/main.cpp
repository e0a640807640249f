// Tekal: the main program.
#include "programa/Programa.h"

int main(int argc, char** argv) {
    return Programa::Ejecuta(argc, argv);
}
