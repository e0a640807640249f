// The whole road once in the Qt host (offscreen), driven by the same script as the
// scripted road: each form and each message box is saved as a PNG before the broker
// acts on it, into $TEKAL_SCREENSHOT_DIR (else the test's build folder), named by the
// step and the form; each picture has the window's size and is not uniform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include "qtui/qt_host.h"
#include "tests/guion.h"
#include "tests/hojas.h"

namespace {

using namespace caminotest;
namespace fs = std::filesystem;

// The picture has the window's size and more than one colour.
void VerificaImagen(const fs::path& archivo, int ancho, int alto) {
    QImage img(QString::fromStdString(archivo.string()));
    ASSERT_FALSE(img.isNull()) << archivo;
    EXPECT_EQ(img.width(), ancho) << archivo;
    EXPECT_EQ(img.height(), alto) << archivo;
    const QRgb primero = img.pixel(0, 0);
    bool distinto = false;
    for (int y = 0; y < img.height() && !distinto; y += 3)
        for (int x = 0; x < img.width() && !distinto; x += 3) distinto = img.pixel(x, y) != primero;
    EXPECT_TRUE(distinto) << archivo << " is uniform";
}

// On both engines; the server's pictures go into "server" of the pictures' folder.
class CaminoQt : public testsupport::DbEngineTest {
  protected:
    void SetUp() override {
        DbEngineTest::SetUp();
        if (IsSkipped()) return;
        for (const PasoForma& p : Guion()) guion[p.forma].push_back(p);
        qt.SetShownHook([this](forms::Form& f) { AlMostrar(f); });
        // Message boxes: saved once up, then answered with their default button; the
        // print file's description is answered as in the scripted road.
        qt.SetBoxHook([this](QDialog& d) {
            auto* caja = qobject_cast<QMessageBox*>(&d);
            auto* pedido = qobject_cast<QInputDialog*>(&d);
            const fs::path archivo = Carpeta() / (Nombre(caja ? "box" : "input") + ".png");
            d.grab().save(QString::fromStdString(archivo.string()));
            guardadas.push_back({archivo, {d.width(), d.height()}});
            if (pedido) {
                pedidos.push_back(pedido->windowTitle().toStdString() + "|" +
                                  pedido->labelText().toStdString());
                pedido->setTextValue(QStringLiteral("Oficializada"));
                pedido->accept();
                return;
            }
            if (!caja) return;
            textos.push_back(caja->windowTitle().toStdString() + "|" + caja->text().toStdString());
            QAbstractButton* b = caja->defaultButton();
            if (!b && !caja->buttons().isEmpty()) b = caja->buttons().front();
            if (b) b->click();
        });
        Captura() = [this](forms::Form& f, const std::string& vista) {
            forms::DoEvents();
            const fs::path archivo = Carpeta() / (Nombre(f.Name() + "-" + vista) + ".png");
            qtui::SaveScreenshot(f, archivo.string());
            guardadas.push_back({archivo, {qt.WindowOf(f)->width(), qt.WindowOf(f)->height()}});
        };
    }
    void TearDown() override {
        qt.SetBoxHook(nullptr);
        Captura() = nullptr;
        qt.SetShownHook(nullptr);
        FMain::Reinicia();  // the main window goes before the host that shows it
    }
    std::string Nombre(const std::string& forma) {
        char n[8];
        std::snprintf(n, sizeof n, "%02d", ++numero);
        return std::string(n) + "-" + paso + "-" + forma;
    }
    void AlMostrar(forms::Form& f) {
        forms::DoEvents();
        QWidget* ventana = qt.WindowOf(f);
        if (!ventana) return;
        auto it = guion.find(f.Name());
        const bool principal = f.Name() == "FMain";
        if (!principal && (it == guion.end() || it->second.empty())) return;
        const fs::path archivo = Carpeta() / (Nombre(f.Name()) + ".png");
        qtui::SaveScreenshot(f, archivo.string());
        guardadas.push_back({archivo, {ventana->width(), ventana->height()}});
        formas.push_back(f.Name());
        if (principal) return;
        PasoForma p = it->second.front();
        it->second.erase(it->second.begin());
        p.accion(f);
    }
    void Espera(const std::function<bool()>& listo) {
        for (int i = 0; i < 400 && !listo(); ++i) forms::DoEvents();
    }

    fs::path Carpeta() const {
        const fs::path p = CarpetaImagenes() / (OnServer() ? "server" : "");
        fs::create_directories(p);
        return p;
    }

    Puesto puesto{GetParam()};
    qtui::QtHost qt;  // the current host while it lives
    std::map<std::string, std::vector<PasoForma>> guion;
    std::string paso = "startup";
    int numero = 0;
    std::vector<std::pair<fs::path, std::pair<int, int>>> guardadas;
    std::vector<std::string> formas;
    std::vector<std::string> textos;
    std::vector<std::string> pedidos;
};

TEST_P(CaminoQt, TheRoadWithAPictureOfEveryFormAndBox) {
    FMain& f = FMain::Principal();
    ASSERT_EQ(Inicio::Main(), 0);
    Espera([&] { return !formas.empty(); });
    EXPECT_EQ(puesto.Estado(), "VOR");
    for (const auto& [nombre, menu] : Comandos()) {
        SCOPED_TRACE(nombre);
        paso = nombre;
        f.Comando(menu);
        if (nombre == "logon") {
            ASSERT_TRUE(f.FMsgs.Visible());
            forms::DoEvents();
            const fs::path archivo = Carpeta() / (Nombre("FMain-messages") + ".png");
            qtui::SaveScreenshot(f, archivo.string());
            guardadas.push_back({archivo, {qt.WindowOf(f)->width(), qt.WindowOf(f)->height()}});
            f.BMsgOk.UserClick();
            EXPECT_EQ(puesto.Estado(), "Fecha de Operación NOVRA: 17/12/2026");
        } else if (nombre == "cover") {
            EXPECT_EQ(Globales::gIddt, kIddtCamino);
        } else if (nombre == "officialisation") {
            EXPECT_EQ(Globales::gIdOficial, kOficial);
            EXPECT_EQ(puesto.tdb.Count("DDT"), 0);
            EXPECT_EQ(pedidos.size(), 1u);
            // The printed cover and continuation sheets, drawn from the stored print file.
            const auto hojas = Hojas(
                puesto.tdb.Root().Path() / "TekalOut" / (std::string("CL") + kIddtCamino + ".imp"),
                Carpeta(), Nombre("print"));
            EXPECT_EQ(hojas.size(), 2u);
            for (const Hoja& h : hojas) {
                const QImage img(QString::fromStdString(h.png.string()));
                guardadas.push_back({h.png, {img.width(), img.height()}});
            }
        }
    }
    EXPECT_EQ(puesto.fines(), 1);
    std::vector<std::string> esperadas = {"FMain"};
    for (const PasoForma& p : Guion()) esperadas.push_back(p.forma);
    EXPECT_EQ(formas, esperadas);
    std::vector<std::string> cajasEsperadas;
    for (const std::string& c : CajasEsperadas())
        cajasEsperadas.push_back(c.substr(0, c.rfind('|')));
    EXPECT_EQ(textos, cajasEsperadas);
    EXPECT_EQ(Junta(puesto.server.Seen()), Junta(ServiciosEsperados(puesto.tablas.Lista().size())));
    for (const auto& [archivo, tam] : guardadas) VerificaImagen(archivo, tam.first, tam.second);
}

TEKAL_ON_BOTH_ENGINES(CaminoQt);

}  // namespace
