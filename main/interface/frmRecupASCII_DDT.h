#pragma once
// The choice of the interface file a reading loads: the folder of the last file read
// (setting DirInterfaz) and the file's name, typed or browsed.
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"

class frmRecupASCII_DDT : public forms::Form {
  public:
    frmRecupASCII_DDT();

    // The chosen file's full path; "" when the user cancelled.
    std::string gArchivo;

    forms::Frame& Frame1 = Add<forms::Frame>("Frame1", {120, 60, 6255, 1335});
    forms::Label& Label1 = AddTo<forms::Label>(Frame1, "Label1", {120, 240, 1695, 255});
    forms::Label& lblDirectorio =
        AddTo<forms::Label>(Frame1, "lblDirectorio", {1920, 240, 4215, 255});
    forms::Label& LACaminoArchCompl =
        AddTo<forms::Label>(Frame1, "LACaminoArchCompl", {120, 780, 1695, 255});
    dorquin::Dorquin& ACCaminoArchCompl =
        AddTo<dorquin::Dorquin>(Frame1, "ACCaminoArchCompl", {1920, 720, 4215, 315});
    forms::CommonDialog& cmdCarga = Add<forms::CommonDialog>("cmdCarga", {0, 0, 0, 0});
    forms::CommandButton& BAceptar = Add<forms::CommandButton>("BAceptar", {3720, 1560, 1215, 375});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {5160, 1560, 1215, 375});

    void Form_Load();
    void ACCaminoArchCompl_ClickButton();
    void BAceptar_Click();
    void BCancel_Click();
};

namespace LeeArchivo {
// Splits a path at its last folder separator: the folder with the separator, the name.
void SeparaCamino(const std::string& camino, std::string& carpeta, std::string& nombre);
}  // namespace LeeArchivo
