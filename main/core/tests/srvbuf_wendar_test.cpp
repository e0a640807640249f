// The core's service buffers are real Wendar32 buffers once start-up installs them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/Globales.h"
#include "core/SrvBufWendar.h"
#include "core/later/SrvBuf.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "reg/registry.h"
#include "rt/error.h"
#include "testsupport/customs_server.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"

namespace {

// Each test talks to a customs server of its own. The server is a member, so it already exists
// when SetUp puts its port into the environment, and it outlives TearDown.
class SrvBufWendarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server_.PortText().c_str(), 1);
        reg::ResetForTests();
    }
    void TearDown() override {
        ::unsetenv("VASK_AGT_PORT");
        // The factory slot is shared by the whole process. Emptying it keeps a buffer factory
        // installed by one test from reaching the next.
        later::NewSrvBuf.Install(nullptr);
        reg::ResetForTests();
    }
    testsupport::TempRoot root_;
    testsupport::CustomsServer server_;
};

TEST_F(SrvBufWendarTest, WithoutTheLibraryABufferIsNotAvailable) {
    // The test empties the slot itself, so its result does not depend on which test ran before it.
    later::NewSrvBuf.Install(nullptr);
    try {
        later::NewSrvBuf();
        FAIL() << "a buffer was made without a factory";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 429);
    }
}

TEST_F(SrvBufWendarTest, InstalledBuffersCallTheCustomsServer) {
    core::InstallWendarSrvBuf();
    // The handler joins the two request fields into row 1 of the answer. "Año" and "Ñandú" must
    // come back as "Año/Ñandú", which shows that accented letters survive the trip in both
    // directions.
    server_.Handle("sd_eco", [](testsupport::ServiceCall& c) {
        c.answer.SetField(0, 0, "OK");
        c.answer.SetField(1, 0, c.request.GetField(0, 0) + "/" + c.request.GetField(0, 1));
    });
    auto buffer = later::NewSrvBuf();
    buffer->SetField(0, 0, "Año");
    buffer->SetField(0, 1, "Ñandú");
    EXPECT_EQ(buffer->GetField(0, 1), "Ñandú");

    // The host, service and work space are set on the library behind the buffer. The cast to a
    // reference throws if the installed factory made some other kind of buffer, so a wrong factory
    // cannot pass unnoticed.
    auto& library = dynamic_cast<core::WendarSrvBuf&>(*buffer).Library();
    library.SetHost(testsupport::CustomsServer::kHost);
    library.SetService("sd_eco");
    library.SetWorkSpace("PRUEBA");
    library.Call();
    // Request and answer share one buffer: field (0, 0) held "Año" before the call and holds the
    // server's "OK" after it.
    EXPECT_EQ(buffer->GetField(0, 0), "OK");
    EXPECT_EQ(buffer->GetField(1, 0), "Año/Ñandú");
    EXPECT_EQ(server_.Calls("sd_eco"), 1);

    buffer->Clear();
    // A cleared buffer has no field (0, 0) left, so reading it raises an error instead of giving
    // an empty string.
    EXPECT_THROW(buffer->GetField(0, 0), rt::Error);
}

// A pressed cancel button during the wait ends the call with the hourglass gone; a press
// left from before the call does not.
TEST_F(SrvBufWendarTest, TheMainWindowsCancelEndsAWaitingCallButAnEarlierPressDoesNot) {
    testsupport::ScriptedHost host;
    core::InstallWendarSrvBuf();
    core::InstallWendarWaitHooks();
    server_.Handle("sd_eco", [](testsupport::ServiceCall& c) { c.answer.SetField(0, 0, "OK"); });
    // Makes a new buffer for each call, so nothing from the first call is left in the second. It
    // returns the answer's first field and lets a cancelled call's error pass to the caller.
    auto llama = [] {
        auto buffer = later::NewSrvBuf();
        auto& library = dynamic_cast<core::WendarSrvBuf&>(*buffer).Library();
        library.SetHost(testsupport::CustomsServer::kHost);
        library.SetService("sd_eco");
        library.SetWorkSpace("PRUEBA");
        buffer->SetField(0, 0, "x");
        library.Call();
        return buffer->GetField(0, 0);
    };
    // A window with an ordinary button, a menu and the Cancel button.
    forms::Form ventana("frmVentana");
    auto& otro = ventana.Add<forms::CommandButton>("cmdOtro", {0, 0, 1200, 400});
    auto& cancelar = ventana.Add<forms::CommandButton>("cmdCancelar", {0, 500, 1200, 400});
    // This is what lets the button take a click while the program is busy. The other button, which
    // lacks it, refuses its click during the wait.
    cancelar.SetInputWhileBusy(true);
    forms::Menu& menu = ventana.AddMenu("mnuAlgo", "&Algo");
    // The button and the menu share this counter, so its being zero after both calls shows that no
    // refused input reached a handler.
    int otros = 0;
    otro.OnClick.Connect([&] { ++otros; });
    menu.OnClick.Connect([&] { ++otros; });
    // The handler just raises a flag. The waiting call has to notice it and end itself.
    cancelar.OnClick.Connect([] { Globales::gCancelar = true; });
    ventana.Show(forms::ShowMode::Modeless);

    int bombeos = 0;
    host.OnDoEvents([&] {
        EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Hourglass);
        EXPECT_TRUE(forms::IsBusy());
        // While the call waits nothing else starts: only Cancel takes the user's input.
        EXPECT_FALSE(otro.UserClick());
        EXPECT_FALSE(menu.UserClick());
        EXPECT_FALSE(ventana.UserClose());
        if (++bombeos == 3) {
            EXPECT_TRUE(cancelar.UserClick());  // the user presses Cancel
        }
    });

    testsupport::Faults lento;
    lento.delay = std::chrono::milliseconds(800);
    server_.SetFaults(lento);
    Globales::gCancelar = true;  // pressed before: the call still gets its answer
    EXPECT_EQ(llama(), "OK");

    Globales::gCancelar = false;
    // The press comes when the count is exactly 3. Starting again from zero puts it on the third
    // round of this wait, whatever the first call counted.
    bombeos = 0;
    testsupport::Faults mudo;
    // A silent server sends no answer, so the call cannot end by returning one as the delayed call
    // did.
    mudo.silent = true;
    server_.SetFaults(mudo);
    try {
        llama();
        FAIL() << "a cancelled call returned";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), -111);
    }
    // The call was left through an error, yet the pointer and the busy state must be back as they
    // were, or the window would go on refusing input.
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
    EXPECT_FALSE(forms::IsBusy());
    EXPECT_EQ(otros, 0);
    EXPECT_TRUE(otro.UserClick());  // the window takes input again
    EXPECT_EQ(otros, 1);
    ventana.Unload();
    Globales::gCancelar = false;
    // TearDown does not remove the wait hooks, so the test does it here.
    wendar32::SetWaitHooks({});
}

}  // namespace
