// What a broker sees: each window of the core shown by the Qt host and saved as a
// picture (copied to /tmp/core-<window>.png for a look).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/frmError.h"
#include "core/frmErroresComp.h"
#include "core/frmInputBox.h"
#include "core/frmVerErrores.h"
#include "core/later/BCompartido.h"
#include "core/later/frmSufijos.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"
#include "testsupport/temp_root.h"

namespace {

class Pantallas : public ::testing::Test {
  protected:
    // Saves the window once it is on screen, then lets `cierra` close it.
    void AlMostrar(const std::string& nombre, std::function<void(forms::Form&)> antes,
                   std::function<void(forms::Form&)> cierra) {
        host.SetShownHook([this, nombre, antes, cierra](forms::Form& f) {
            if (f.Name() != nombre) return;
            if (antes) antes(f);
            forms::DoEvents();
            archivo = (root.Path() / (nombre + ".png")).string();
            qtui::SaveScreenshot(f, archivo);
            cierra(f);
        });
    }
    void Verifica(const std::string& nombre) {
        ASSERT_FALSE(archivo.empty()) << nombre << " was never shown";
        testsupport::VerificaCaptura(archivo, "core-" + nombre + ".png");
    }
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::string archivo;
};

TEST_F(Pantallas, frmError) {
    AlMostrar(
        "frmError", [](forms::Form& f) { static_cast<frmError&>(f).cmdDet.UserClick(); },
        [](forms::Form& f) { static_cast<frmError&>(f).cmdOk.UserClick(); });
    frmError dlg;
    dlg.InitError(nullptr, "Variable de objeto no establecida [Variable de objeto no establecida]",
                  "Ejecutable: Tekal\r\nNúmero: 91\r\nDescripción: Variable de objeto no "
                  "establecida\r\nOrigen:TekalInfo.GetTekalTipo\r\n\r\nFunción: GetTekalTipo\r\n",
                  "Error Fatal de en la Aplicación");
    Verifica("frmError");
}

TEST_F(Pantallas, frmErroresComp) {
    Globales::gPathBatchLog = (root.Path() / "BATCHLOG.LOG").string();
    auto rs = ado::Recordset::Create();
    for (const char* c : {"ID", "OPERAC", "ERRNRO", "ERRDESC"}) {
        rs->Fields().Append(c, ado::adVarChar, 150);
    }
    rs->Open();
    rs->AddNew({"ID", "OPERAC", "ERRNRO", "ERRDESC"},
               {rt::Variant("0001"), rt::Variant("Posición arancelaria"), rt::Variant("12"),
                rt::Variant("La posición no existe a la fecha")});
    rs->Save(Globales::gPathBatchLog);
    AlMostrar("frmErroresComp", nullptr,
              [](forms::Form& f) { static_cast<frmErroresComp&>(f).cmdOk.UserClick(); });
    frmErroresComp w;
    w.InitForm("", "", nullptr);
    Globales::gPathBatchLog.clear();
    Verifica("frmErroresComp");
}

TEST_F(Pantallas, frmVerErrores) {
    later::BCompartido::TextoAntesDeBarra.Install(
        [](const std::string& s) { return s.substr(0, s.find('|')); });
    ado::RecordsetPtr errores;
    UtilFnc::CreaRsErrores(errores);
    UtilFnc::AgregaError(errores, 1050, "DDT|IC04|", "Falta el campo FOB", "", "");
    UtilFnc::AgregaError(errores, 2001, "ART|0001|", "Item sin posición", "0001", "0001");
    AlMostrar("frmVerErrores", nullptr,
              [](forms::Form& f) { static_cast<frmVerErrores&>(f).cmdAceptar.UserClick(); });
    frmVerErrores w;
    w.InitForm("04001IC04000001@", errores, nullptr);
    later::BCompartido::CodigoIndicador.Install(nullptr);
    later::BCompartido::TextoAntesDeBarra.Install(nullptr);
    Verifica("frmVerErrores");
}

TEST_F(Pantallas, frmInputBox) {
    forms::Form sufijos("frmSufijos");
    later::frmSufijos::Ventana.Install([&]() -> forms::Form& { return sufijos; });
    AlMostrar(
        "frmInputBox",
        [](forms::Form& f) { static_cast<frmInputBox&>(f).dqnInput.SetText("AB12"); },
        [](forms::Form& f) { static_cast<frmInputBox&>(f).cmdCancelar.UserClick(); });
    frmInputBox w;
    w.InitForm("Ingrese el valor del sufijo");
    later::frmSufijos::Ventana.Install(nullptr);
    Verifica("frmInputBox");
}

}  // namespace
