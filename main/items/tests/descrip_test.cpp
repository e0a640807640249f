// The description window: filled from reply lines or a given text, shown modally.
#include <gtest/gtest.h>

#include <string>

#include "core/Catalogo.h"
#include "core/later/frmDescrip.h"
#include "items/Install.h"
#include "items/frmDescrip.h"
#include "items/tests/buffer.h"
#include "testsupport/scripted_host.h"

namespace {

using itemstest::Buffer;

// The host is declared before the window, so it is constructed first and destroyed last.
class Descrip : public ::testing::Test {
  protected:
    testsupport::ScriptedHost host;
    frmDescrip w;
};

TEST_F(Descrip, AReplyWithItsStatusLineAloneHasNoDescription) {
    // The earlier text has to disappear: InitDesc replaces what the window holds.
    w.txtDescrip.SetText("anterior");
    Buffer buf({{"OK"}});
    EXPECT_TRUE(w.InitDesc(buf));
    EXPECT_EQ(w.txtDescrip.Text(), "\tNo posee\r\n");
    EXPECT_EQ(w.cmdOk.Caption(), "&Salir");
}

TEST_F(Descrip, DescriptionLinesAreJoinedWithTheirLineFeedsAsLineBreaks) {
    // No break is added between rows, so "automáticas" runs straight into " para datos"; each "\n"
    // inside a field becomes "\r\n".
    Buffer buf({{"OK"}, {"Máquinas\nautomáticas"}, {" para datos\n"}});
    EXPECT_TRUE(w.InitDesc(buf));
    EXPECT_EQ(w.txtDescrip.Text(), "Máquinas\r\nautomáticas para datos\r\n");
}

TEST_F(Descrip, AnEmptyFieldStopsTheDescriptionWithFalse) {
    // Reading stops at the empty field, so "Primera" stays and "Tercera" is never added. When the
    // very first field is empty the text ends up empty, without the "No posee" of a reply that has
    // no rows.
    Buffer buf({{"OK"}, {"Primera"}, {""}, {"Tercera"}});
    EXPECT_FALSE(w.InitDesc(buf));
    EXPECT_EQ(w.txtDescrip.Text(), "Primera");
    Buffer vacia({{"OK"}, {""}});
    EXPECT_FALSE(w.InitDesc(vacia));
    EXPECT_EQ(w.txtDescrip.Text(), "");
}

TEST_F(Descrip, SuffixesFollowALineOfAsterisksAsCodeAndText) {
    const std::string separador = "\r\n" + std::string(100, '*') + "\r\n";
    // InitSuf appends to the text already there, and writes the separator even when no suffix
    // follows.
    w.txtDescrip.SetText("Desc");
    Buffer vacia({{"OK"}});
    EXPECT_TRUE(w.InitSuf(vacia));
    EXPECT_EQ(w.txtDescrip.Text(), "Desc" + separador);

    w.txtDescrip.SetText("Desc");
    // "AB00" has no text field and still gets its tab and line break. The empty code ends the
    // reading with false, so "ZZ" is not reached, but the lines before it stay.
    Buffer buf({{"OK"}, {"AA00", "Marca\nregistrada"}, {"AB00"}, {"", "sin código"}, {"ZZ"}});
    EXPECT_FALSE(w.InitSuf(buf));
    EXPECT_EQ(w.txtDescrip.Text(), "Desc" + separador + "AA00\tMarca\r\nregistrada\r\nAB00\t\r\n");
}

TEST(MuestraDescGralItems, ShowsTheTextInTheInstalledWindowUnderTheCallersCaption) {
    testsupport::ScriptedHost host;
    items::Install();
    forms::Form padre("frmPadre");
    int vistas = 0;
    host.OnEveryModal("frmDescrip", [&](forms::Form& f) {
        auto& d = static_cast<frmDescrip&>(f);
        EXPECT_EQ(d.Caption(), vistas == 0 ? "Sufijos de valor" : "Otra");
        EXPECT_EQ(d.txtDescrip.Text(), "AA00\tMarca");
        EXPECT_TRUE(d.txtDescrip.Locked());
        ++vistas;
        d.cmdOk.UserClick();  // hides it
        EXPECT_FALSE(d.Visible());
    });
    std::string texto = "AA00\tMarca";
    auto ventana = later::frmDescrip::Nueva();
    EXPECT_EQ(ventana->Caption(), "Descripción de la posición arancelaria.");  // loaded
    Catalogo::MuestraDescGral(texto, "Sufijos de valor", &padre, *ventana);
    EXPECT_EQ(host.Forms().back().owner, "frmPadre");
    EXPECT_FALSE(ventana->IsLoaded());  // unloaded by the call
    auto otra = later::frmDescrip::Nueva();
    Catalogo::MuestraDescGral(texto, "Otra", &padre, *otra);
    EXPECT_EQ(vistas, 2);
    // The factory outlives this test, so it is reset here.
    later::frmDescrip::Nueva.Install(nullptr);
}

}  // namespace
