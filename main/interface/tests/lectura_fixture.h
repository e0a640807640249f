#pragma once
// A reading from the main window with every phase real: the item phase's workstation
// (ItemsBase) with the positions on the test customs server, the carrier, the internal
// number, the document 380, the real item phase and a viewer of errors that counts its
// openings and closes; the main window's reading panel and the Tekal folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/later/BCompartido.h"
#include "declaration/BCompartido.h"
#include "forms/controls.h"
#include "interface/tests/items_fixture.h"
#include "testsupport/customs_posiciones.h"

namespace interfacetest {

// A file's bytes as they stand.
inline std::string LeeBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The main window as far as a reading uses it: its reading panel.
class VentanaLectura : public forms::Form {
  public:
    VentanaLectura() : Form("FMain") { SetClientSize(12000, 9000); }
    forms::PictureBox& picCancelar = Add<forms::PictureBox>("picCancelar", {0, 0, 5055, 1815});
    forms::Label& lblMensajes =
        AddTo<forms::Label>(picCancelar, "lblMensajes", {120, 120, 4815, 495});
    forms::ProgressBar& pgrLee =
        AddTo<forms::ProgressBar>(picCancelar, "pgrLee", {120, 720, 4815, 255});
};

class LecturaBase : public ItemsBase {
  protected:
    using ItemsBase::ItemsBase;
    void SetUp() override {
        ItemsBase::SetUp();
        testsupport::posiciones::Responde(servicios);
        Persona("30700000016", "AC", "TRANSPORTES DEL SUR SA", "AV COSTANERA 1200");
        tdb.Insert("PRM", {{"cprmparam", "NroInt"}, {"cprmval", "41"}});
        Fila("DOC", "DDOCINI", "DDOCFIN", kDesde, kHasta, {{"CDOC", "380"}});
        instalaciones.Instala(later::BCompartido::TextoAntesDeBarra,
                              BCompartido::TextoAntesDeBarra);
        instalaciones.Instala(later::LeeArchivo::VerificaItems, LeeArchivo::VerificaItems);
        host.OnEveryModal("frmVerErrores", [this](forms::Form& f) {
            ++visor;
            f.Unload();
        });
        carpeta = std::filesystem::path(std::getenv("TEKAL_ROOT"));
    }
    // Reads the file from the main window.
    bool Lee(const std::filesystem::path& p) {
        return LeeArchivo::LecturaArchivo(ventana, p.string());
    }

    VentanaLectura ventana;
    std::filesystem::path carpeta;
    int visor = 0;  // the viewer's openings
};

}  // namespace interfacetest
