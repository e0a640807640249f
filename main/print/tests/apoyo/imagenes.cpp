/*
 * Starts the Qt application the tests draw with and turns PNG files into plain grey buffers, so
 * callers need no Qt types.
 */
#include "imagenes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>

namespace salidatest {

void AplicacionGrafica() {
    if (QCoreApplication::instance()) return;
    // QGuiApplication keeps references to argc and argv, so both must outlive this call.
    static int argc = 1;
    static char nombre[] = "print_salida_tests";
    static char* argv[] = {nombre, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

Imagen LeeImagen(const std::string& png) {
    const QImage img =
        QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_Grayscale8);
    Imagen out;
    if (img.isNull()) return out;
    out.ancho = img.width();
    out.alto = img.height();
    out.gris.resize(static_cast<size_t>(out.ancho) * out.alto);
    for (int y = 0; y < out.alto; ++y) {
        // Qt may pad scan lines to four bytes, so only ancho bytes of each row are copied.
        const uchar* fila = img.constScanLine(y);
        std::copy(fila, fila + out.ancho, out.gris.begin() + static_cast<long>(y) * out.ancho);
    }
    return out;
}

}  // namespace salidatest
