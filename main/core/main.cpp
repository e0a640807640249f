// Tekal: the main program.
#include "Programa.h"

int main(int argc, char** argv) {
    return Programa::Ejecuta(argc, argv);
}
