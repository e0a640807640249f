// The windows of the core as a user meets them, in the scripted host.
#include <gtest/gtest.h>

#include "frmError.h"
#include "testsupport/scripted_host.h"

namespace {

TEST(frmError, ShowsTheErrorAndSwitchesDetails) {
    testsupport::ScriptedHost host;
    frmError dlg;
    bool seen = false;
    host.OnModal("frmError", [&](forms::Form& f) {
        auto& e = static_cast<frmError&>(f);
        seen = true;
        EXPECT_EQ(e.Caption(), "Error Fatal de en la Aplicación");
        EXPECT_EQ(e.lblDescrip.Caption(), "Se ha producido el siguiente error:\r\nfalla [falla]");
        EXPECT_EQ(e.txtDetails.Text(), "detalle\r\n");
        EXPECT_TRUE(e.txtDetails.Locked());
        EXPECT_EQ(e.Height(), frmError::kAltoCerrado);
        EXPECT_EQ(e.cmdDet.Caption(), "&Detalles >>");
        ASSERT_TRUE(e.cmdDet.UserClick());
        EXPECT_EQ(e.Height(), frmError::kAltoAbierto);
        EXPECT_EQ(e.cmdDet.Caption(), "&Detalles <<");
        EXPECT_EQ(e.cmdDet.Tag(), "0");
        ASSERT_TRUE(e.cmdDet.UserClick());
        EXPECT_EQ(e.Height(), frmError::kAltoCerrado);
        EXPECT_EQ(e.cmdDet.Caption(), "&Detalles >>");
        EXPECT_EQ(e.cmdDet.Tag(), "1");
        EXPECT_EQ(e.cmdOk.Caption(), "&Cerrar");
        EXPECT_TRUE(e.cmdOk.Default());
        ASSERT_TRUE(e.cmdOk.UserClick());
        EXPECT_FALSE(e.IsLoaded());
    });
    host.SetMousePointer(forms::MousePointer::Hourglass);
    dlg.InitError(nullptr, "falla [falla]", "detalle\r\n", "Error Fatal de en la Aplicación");
    EXPECT_TRUE(seen);
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
}

}  // namespace
