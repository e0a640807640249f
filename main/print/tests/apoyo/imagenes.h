#pragma once
// What the output tests need of Qt, behind a Qt-free interface: the application that
// drawing text needs, and grey pictures read from PNG files.
#include <string>
#include <vector>

namespace salidatest {

// Makes the process's graphical application once (the tests run offscreen).
void AplicacionGrafica();

struct Imagen {
    int ancho = 0, alto = 0;
    std::vector<unsigned char> gris;  // row by row
    bool Vacia() const { return gris.empty(); }
    int En(int x, int y) const { return gris[static_cast<size_t>(y) * ancho + x]; }
};

// The picture of a PNG file in grey levels; empty when it cannot be read.
Imagen LeeImagen(const std::string& png);

}  // namespace salidatest
