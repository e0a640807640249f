// The cover's OK pressed in the Qt host, with real mouse and key events, while the database
// server is stopped: one box a press.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "core/testing/base_caida.h"
#include "declaration/FCaratula.h"
#include "declaration/tests/caratula_puesto.h"
#include "forms/host.h"
#include "qtui/qt_host.h"

namespace {

using caratulatest::kNuevo;

class UnaCajaBase : public caratulatest::Caratula {
  protected:
    using caratulatest::Caratula::Caratula;
    void SetUp() override {
        caratulatest::Caratula::SetUp();
        qt.SetBoxHook([this](QDialog& d) {
            auto* caja = qobject_cast<QMessageBox*>(&d);
            if (!caja) return;
            cajas.push_back(caja->text().toStdString());
            QAbstractButton* b = caja->defaultButton();
            if (!b && !caja->buttons().isEmpty()) b = caja->buttons().front();
            if (b) b->click();
        });
    }
    void TearDown() override {
        qt.SetBoxHook(nullptr);
        qt.SetShownHook(nullptr);
        caratulatest::Caratula::TearDown();
    }
    // The cover shown with `modo` (0 new, 1 the stored one), `accion` run on it.
    void Abre(int modo, std::function<void(FCaratula&)> accion) {
        qt.SetShownHook([accion](forms::Form& forma) {
            if (forma.Name() != "FCaratula") return;
            auto& f = static_cast<FCaratula&>(forma);
            struct Cierra {  // a failed check leaves no cover open
                FCaratula& f;
                ~Cierra() {
                    if (f.Visible()) f.BCancel.Press();
                }
            } cierra{f};
            forms::DoEvents();
            accion(f);
        });
        FCaratula::SetModo(static_cast<int16_t>(modo));
        FCaratula::InitForm();
        qt.SetShownHook(nullptr);
    }
    // The boxes one real press of OK shows: a click of the mouse, or its access key ("&Aceptar").
    std::vector<std::string> Pulsa(FCaratula& f, bool conTecla) {
        cajas.clear();
        QWidget* ok = qt.WidgetOf(f.BOk);
        if (conTecla) {
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : qt.WindowOf(f), Qt::Key_A, Qt::AltModifier);
        } else {
            QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        }
        return cajas;
    }
    qtui::QtHost qt;  // the current host while it lives
    std::vector<std::string> cajas;
};

class UnaCaja : public testsupport::ServerOnly<UnaCajaBase> {};

// The stored cover opened, the server stopped, OK pressed from the importer's field (whose check
// reads the database): each press, by the mouse or by its access key, shows the box of the server
// out of reach once, the one after a press by the other way too, and the cover stays open.
TEST_F(UnaCaja, EachPressOfOkWithTheServerStoppedShowsItsBoxOnce) {
    Abre(0, [](FCaratula& f) {
        Encabezado(f);
        f.BOk.UserClick();
    });
    ASSERT_EQ(Globales::gIddt, kNuevo);
    Abre(1, [&](FCaratula& f) {
        ASSERT_EQ(f.ActiveControl(), &f.AcNddtimmioe);
        coretest::BaseCaida caida;
        for (bool conTecla : {false, false, true, false}) {
            SCOPED_TRACE(conTecla ? "Alt+A" : "mouse");
            const std::vector<std::string> vistas = Pulsa(f, conTecla);
            ASSERT_EQ(vistas.size(), 1u) << (vistas.empty() ? "" : vistas.front());
            EXPECT_NE(vistas.front().find("cannot be reached"), std::string::npos)
                << vistas.front();
            EXPECT_TRUE(f.Visible());
        }
    });
}

}  // namespace
