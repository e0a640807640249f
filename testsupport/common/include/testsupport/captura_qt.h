#pragma once
// A picture of a form as the Qt host draws it, for the screenshot tests of the groups: the
// form saved once it is on screen with the data a read would put in. Header only: the tests
// that include it link the Qt host.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "forms/host.h"
#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"

namespace testsupport {

// Opens a form through `abre`; once `qt` shows the form named `nombre`, `llena` puts in what
// a read would, the picture is saved as <carpeta>/<nombre>.png and `cierra` closes the form.
// Then the picture is checked and copied to /tmp/<prefijo><nombre>.png.
inline void CapturaAlMostrar(qtui::QtHost& qt, const std::filesystem::path& carpeta,
                             const std::string& prefijo, const std::string& nombre,
                             const std::function<void(forms::Form&)>& llena,
                             const std::function<void(forms::Form&)>& cierra,
                             const std::function<void()>& abre) {
    const std::string archivo = (carpeta / (nombre + ".png")).string();
    bool guardada = false;
    qt.SetShownHook([&](forms::Form& f) {
        if (f.Name() != nombre) return;
        llena(f);
        forms::DoEvents();
        qtui::SaveScreenshot(f, archivo);
        guardada = true;
        cierra(f);
    });
    abre();
    qt.SetShownHook({});
    ASSERT_TRUE(guardada) << nombre << " was never shown";
    VerificaCaptura(archivo, prefijo + nombre + ".png");
}

}  // namespace testsupport
