// What a broker sees: each window of the core shown by the Qt host and saved as a
// picture (copied to /tmp/core-<window>.png for a look).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QFrame>
#include <QWidget>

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

// Fixture for windows that open and close inside one InitForm or InitError call. A test registers
// the hook first, then shows the window, then calls Verifica, which relies on the path the hook
// left in archivo.
class Pantallas : public ::testing::Test {
  protected:
    // Saves the window once it is on screen, then lets `cierra` close it.
    void AlMostrar(const std::string& nombre, std::function<void(forms::Form&)> antes,
                   std::function<void(forms::Form&)> cierra) {
        // The name and both callbacks are captured by value, because they are parameters of
        // AlMostrar and are gone by the time the window appears.
        host.SetShownHook([this, nombre, antes, cierra](forms::Form& f) {
            if (f.Name() != nombre) return;
            if (antes) antes(f);
            // Pending events are handled first, so that the picture includes what antes changed,
            // such as opened details or typed text.
            forms::DoEvents();
            archivo = (root.Path() / (nombre + ".png")).string();
            qtui::SaveScreenshot(f, archivo);
            cierra(f);
        });
    }
    void Verifica(const std::string& nombre) {
        // archivo stays empty when no window of that name reached the hook. Without this check the
        // comparison would run on an empty path.
        ASSERT_FALSE(archivo.empty()) << nombre << " was never shown";
        testsupport::VerificaCaptura(archivo, "core-" + nombre + ".png");
    }
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::string archivo;
};

TEST_F(Pantallas, frmError) {
    // The details are opened before the picture is taken, so it shows the expanded box.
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

// The fatal box with a description longer than the design's four lines (a connection lost
// in a save, with the routines it went through): its label grows to show the whole text,
// its last words included, over the lines below it, collapsed and with the details open,
// and the buttons and the details stay inside the window. Before, the label cut the text
// at "The work of its open transaction was".
TEST_F(Pantallas, frmErrorShowsAWholeLongDescription) {
    const std::string descripcion =
        "The connection to the database server \"office-server,5433\" was lost: SSL "
        "connection has been closed unexpectedly. The work of its open transaction was not "
        "kept. Se perdió la conexión con el servidor de la base de datos (el valor SRV de la "
        "configuración): revise que siga encendido y en la red.[Brumet.AdoRW.1 - "
        "CDataBase.ExecuteSQL - FCaratula.EscribeCaratula - FCaratula.ChangeCaratula]";
    // Findings from both views are gathered and checked once after the window closes, so one
    // failure does not hide the others.
    std::vector<std::string> hallazgos;
    const auto mide = [&](frmError& e, const std::string& vista) {
        QWidget* etiqueta = host.WidgetOf(e.lblDescrip);
        QWidget* ventana = host.WindowOf(e);
        ASSERT_TRUE(etiqueta && ventana);
        // Drawn at the top of its box, wrapped at words, as the label draws it.
        auto* caja = qobject_cast<QFrame*>(etiqueta);
        ASSERT_TRUE(caja);
        const QRect area = caja->contentsRect();
        // The caption breaks lines with "\r\n"; reduced to "\n", each break counts once in the
        // measurement.
        const QString texto = QString::fromStdString(e.lblDescrip.Caption()).replace("\r\n", "\n");
        // The width is fixed to the label's and the height left almost unlimited, so the result is
        // the height the wrapped text really needs. Six lines of 15 px, for example, need 90 px,
        // and a label 60 px high would be reported.
        const int necesita =
            QFontMetrics(caja->font())
                .boundingRect(QRect(0, 0, area.width(), 1 << 20),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto)
                .height();
        if (necesita > area.height())
            hallazgos.push_back(vista + ": the description needs " + std::to_string(necesita) +
                                " px, has " + std::to_string(area.height()));
        // Its text ends above the line below it.
        const QWidget* debajo = host.WidgetOf(e.Label1);
        // Positions are mapped to the window, since the two labels may have different parents.
        // Text starting at 40 and needing 90 ends at 130, so the line below must start at 130 or
        // lower.
        const int fin = caja->mapTo(ventana, area.topLeft()).y() + necesita;
        if (fin > debajo->mapTo(ventana, QPoint(0, 0)).y())
            hallazgos.push_back(vista +
                                ": the description runs over \"La aplicación se cerrará.\"");
        std::vector<forms::Control*> dentro = {&e.cmdOk, &e.cmdDet};
        // The details box is checked only when the button's tag is "0", which stands here for the
        // expanded view.
        if (e.cmdDet.Tag() == "0") dentro.push_back(&e.txtDetails);
        for (forms::Control* c : dentro) {
            QWidget* w = host.WidgetOf(*c);
            // The control's whole rectangle, in window coordinates, must fit; one sticking out by
            // a pixel counts as outside.
            if (!ventana->rect().contains(QRect(w->mapTo(ventana, QPoint(0, 0)), w->size())))
                hallazgos.push_back(vista + ": " + c->Name() + " lies outside the window");
        }
    };
    // AlMostrar is not used because the window is measured twice and no picture is taken.
    // Capturing by reference works since the hook runs during InitError, while these locals are
    // alive.
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "frmError") return;
        auto& e = static_cast<frmError&>(f);
        forms::DoEvents();
        mide(e, "collapsed");
        e.cmdDet.UserClick();
        // The click changes the layout, so events are handled again before the second measurement.
        forms::DoEvents();
        mide(e, "expanded");
        e.cmdOk.UserClick();
    });
    frmError dlg;
    dlg.InitError(nullptr, descripcion + "[Tekal Data Provider]", "Detalle\r\n",
                  "Error Fatal de Acceso a Datos");
    EXPECT_EQ(dlg.lblDescrip.Caption(),
              "Se ha producido el siguiente error:\r\n" + descripcion + "[Tekal Data Provider]");
    EXPECT_TRUE(hallazgos.empty()) << testing::PrintToString(hallazgos);
}

TEST_F(Pantallas, frmErroresComp) {
    Globales::gPathBatchLog = (root.Path() / "BATCHLOG.LOG").string();
    auto rs = ado::Recordset::Create();
    for (const char* c : {"ID", "OPERAC", "ERRNRO", "ERRDESC"}) {
        // ADO accepts new fields only while the recordset is closed, so they are appended before
        // Open.
        rs->Fields().Append(c, ado::adVarChar, 150);
    }
    rs->Open();
    rs->AddNew({"ID", "OPERAC", "ERRNRO", "ERRDESC"},
               {rt::Variant("0001"), rt::Variant("Posición arancelaria"), rt::Variant("12"),
                rt::Variant("La posición no existe a la fecha")});
    // The log must be on disk under the global path before InitForm runs, because no rows are
    // passed to the window.
    rs->Save(Globales::gPathBatchLog);
    AlMostrar("frmErroresComp", nullptr,
              [](forms::Form& f) { static_cast<frmErroresComp&>(f).cmdOk.UserClick(); });
    frmErroresComp w;
    w.InitForm("", "", nullptr);
    // The path is global, so it is cleared once the window has closed and does not reach later
    // tests.
    Globales::gPathBatchLog.clear();
    Verifica("frmErroresComp");
}

TEST_F(Pantallas, frmVerErrores) {
    // Gives the text before the first bar: "DDT|IC04|" becomes "DDT". Without a bar, find returns
    // npos and the whole text comes back.
    later::BCompartido::TextoAntesDeBarra.Install(
        [](const std::string& s) { return s.substr(0, s.find('|')); });
    ado::RecordsetPtr errores;
    // Creates the set that both AgregaError calls fill, so it has to come first.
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
    // The hook hands out a reference to the local form, so it is removed below before sufijos goes
    // out of scope.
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
