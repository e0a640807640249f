#pragma once
// frmImpArchivo ("Impresiones"): the print files that runs to file stored in the output
// folder and registered in IMP_FILE; one of them is printed as saved, copied elsewhere
// or deleted (a cover file together with its registered complementary file).
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace print {

class frmImpArchivo : public forms::Form {
  public:
    frmImpArchivo();

    // Opens the form modally over the owner; it is unloaded before the call returns.
    static void Abre(forms::Form& owner);

    void lstArchivos_ItemClick();
    void cmdImprimir_Click();
    void cmdGrabar_Click();
    void cmdBorrar_Click();
    void cmdSalir_Click();

    // The output folder the form lists ("/" at its end), empty when not set.
    const std::string& Carpeta() const { return carpeta_; }

    forms::ListView& lstArchivos = Add<forms::ListView>("lstArchivos", {150, 150, 7065, 3795});
    forms::CommandButton& cmdGrabar =
        Add<forms::CommandButton>("cmdGrabar", {150, 4140, 1600, 555});
    forms::CommandButton& cmdImprimir =
        Add<forms::CommandButton>("cmdImprimir", {1980, 4140, 1600, 555});
    forms::CommandButton& cmdBorrar =
        Add<forms::CommandButton>("cmdBorrar", {3780, 4140, 1600, 555});
    forms::CommandButton& cmdSalir = Add<forms::CommandButton>("cmdSalir", {5610, 4140, 1600, 555});
    forms::CommonDialog& DialogoGrabar = Add<forms::CommonDialog>("DialogoGrabar", {0, 0, 0, 0});

  private:
    void Form_Load();
    // Removes a file of the folder, when it is a print file's name.
    void BorraArchivo(const std::string& nombre);
    void BorraFilas(const std::string& iddt, const std::string& tipo);

    std::string carpeta_;
};

}  // namespace print
