/*
 * Gives the tests a shown window with two entry fields and a recorder of the events a field
 * raises. Fixture shows the window before each test and unloads it afterwards, while the scripted
 * host collects the message boxes that Cajas() hands out once.
 */
#pragma once
// A window with entry controls under the scripted host, for the control's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dorquin/dorquin.h"
#include "dorquin/recursos.h"
#include "forms/forms.h"
#include "testsupport/scripted_host.h"

namespace dorquin::testing {

class Ventana : public forms::Form {
  public:
    Ventana() : Form("frmPrueba") {}
    // Added first, so it has the focus after Show, and Enter moves from here to otro.
    Dorquin& campo = Add<Dorquin>("txtCampo", {120, 120, 2880, 420});
    Dorquin& otro = Add<Dorquin>("txtOtro", {120, 600, 2880, 420});
    forms::Label& lblDesc = Add<forms::Label>("lblDesc", {3120, 120, 3000, 255});
    forms::CommandButton& cmdDesc = Add<forms::CommandButton>("cmdDesc", {3120, 600, 1200, 420});
};

// Counts what the entry control raised while it lives.
struct Sucesos {
    explicit Sucesos(Dorquin& d) : d_(d) {
        ids_[0] = d.OnChange.Connect([this] { ++changes; });
        ids_[1] = d.OnValidateText.Connect([this](bool& cancel) {
            ++validateText;
            if (refuse) cancel = true;
        });
        ids_[2] = d.OnKeyPress.Connect([this](int& k) { keys.push_back(k); });
        ids_[3] = d.OnClickButton.Connect([this] { ++clickButton; });
        ids_[4] = d.OnPropertyChanged.Connect([this](const std::string& p) { props.push_back(p); });
    }
    // The handlers capture this, and the field outlives the recorder, so they must be disconnected
    // here.
    ~Sucesos() {
        d_.OnChange.Disconnect(ids_[0]);
        d_.OnValidateText.Disconnect(ids_[1]);
        d_.OnKeyPress.Disconnect(ids_[2]);
        d_.OnClickButton.Disconnect(ids_[3]);
        d_.OnPropertyChanged.Disconnect(ids_[4]);
    }
    // A copy would disconnect the same ids a second time.
    Sucesos(const Sucesos&) = delete;
    Sucesos& operator=(const Sucesos&) = delete;

    Dorquin& d_;
    int ids_[5] = {};
    int changes = 0;
    int validateText = 0;
    int clickButton = 0;
    bool refuse = false;
    std::vector<int> keys;
    std::vector<std::string> props;
};

class Fixture : public ::testing::Test {
  protected:
    void SetUp() override { ventana.Show(); }
    void TearDown() override { ventana.Unload(); }

    // The texts of the message boxes shown, and forgets them.
    std::vector<std::string> Cajas() {
        std::vector<std::string> out;
        for (const auto& b : host.Boxes()) out.push_back(b.prompt);
        // Cleared so that the next call returns only newer boxes.
        host.ClearRecord();
        return out;
    }

    // Declared before the window, so it exists first and is destroyed last.
    testsupport::ScriptedHost host;
    Ventana ventana;
    Dorquin& campo = ventana.campo;
};

}  // namespace dorquin::testing
