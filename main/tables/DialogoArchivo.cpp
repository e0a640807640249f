/*
 * Asks for a file through the caller's common dialog and splits the answer into folder and whole
 * path. Cancelling arrives as an error, so it shares the path of any other failure and leaves both
 * strings empty, which is what callers test for.
 */
#include "tables/DialogoArchivo.h"

#include "core/Globales.h"
#include "core/Registry.h"
#include "rt/error.h"

namespace LeeArchivo {

void DialogoArchivo(std::string& carpeta, std::string& ruta, forms::CommonDialog& dialogo, int modo,
                    const std::string& filtro) {
    try {
        const std::string bak = Registry::RegGetBak(Globales::gAppKey);
        dialogo.InitDir = bak.empty() ? carpeta : bak;
        dialogo.FileName = ruta;
        dialogo.Filter = filtro;
        dialogo.CancelError = true;
        // Another mode shows no dialog: the proposed name is handed back.
        if (modo == 0)
            dialogo.ShowOpen();
        else if (modo == 1)
            dialogo.ShowSave();
        ruta = dialogo.FileName;
        // Either slash ends the folder, and it is kept: "/a/b.txt" gives "/a/". A bare name gives
        // an empty folder.
        const size_t corte = ruta.find_last_of("/\\");
        carpeta = corte == std::string::npos ? std::string() : ruta.substr(0, corte + 1);
    } catch (const rt::Error&) {
        carpeta.clear();
        ruta.clear();
    }
}

}  // namespace LeeArchivo
