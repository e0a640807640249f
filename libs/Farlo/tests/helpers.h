/*
 * Gives each test its own FarloBase, whose SetUp fills registry, database, services and provider
 * answers and then points farlo_ at them. A test changes single pieces, such as the answer to one
 * request prefix or one fixture entry, and runs the operation through Falla, which turns a thrown
 * error into a value to inspect. SetText writes the registry values the operations work from.
 */
#pragma once
// What the connection client's tests share: a workstation with a fresh database on the
// engine given, its
// settings, the test customs server with the client's services, the test provider
// reached as "farlo_check", and a scripted user.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "farlo/farlo.h"
#include "reg/registry.h"
#include "rt/error.h"
#include "testsupport/customs_server.h"
#include "testsupport/farlo_provider.h"
#include "testsupport/farlo_services.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"

namespace farlo_test {

inline constexpr const char* kCuit = "20123456789";
inline constexpr const char* kIddt = "01001IC04000001A";

inline void SetText(const char* name, const std::string& value) {
    reg::HKEY k = 0;
    reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "Software\\Ralvec\\TekalNovra",
                        reg::KEY_ALL_ACCESS, &k, nullptr);
    reg::RegSetValueEx(k, name, reg::REG_SZ, reg::EncodeString(value));
    reg::RegCloseKey(k);
}

// The error an operation raised, or nullopt when it succeeded.
template <class F>
std::optional<rt::Error> Falla(F&& f) {
    // Only rt::Error is caught; any other exception passes through and fails the test.
    try {
        f();
    } catch (const rt::Error& e) {
        return e;
    }
    return std::nullopt;
}

class FarloBase : public ::testing::Test {
  protected:
    explicit FarloBase(testsupport::DbEngine engine = testsupport::DbEngine::Embedded)
        : db_(engine) {}
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server_.PortText().c_str(), 1);
        reg::ResetForTests();
        SetText(farlo::kValueTekalId, "TK-0001");
        SetText(farlo::kValueTekalTipo, "T");
        SetText(farlo::kValuePuesto, "PC-07");
        provider_.RegisterService();
        // The identifier must equal the one stored above, since the setting is enciphered with it
        // and deciphers into something else under another.
        ASSERT_EQ(farlo::InstallProviderHost("TK-0001", testsupport::FarloProvider::kHost), 0);
        db_.Insert("SRV", {{"MAINHOST", "NODO"},
                           {"SERVICE", "default"},
                           {"SRVHOST", testsupport::CustomsServer::kHost},
                           {"INSTANCE", "PRUEBA"}});
        // These rows supply the "Mensaje n" texts that the tests expect in error descriptions.
        for (int n : {15, 16, 17, 32, 401})
            db_.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        db_.Insert("DDT", {{"IDDT", "1"}, {"IDDTEXT", kIddt}, {"CDDTAGR", kCuit}});
        services_.Fixture().despachantes[kCuit] = {"SERIE1", "Juan Pérez", "D", "", "", {}};
        services_.Fixture().declaraciones[kIddt] = {"24001IC04000123X", "R", "07", "N",
                                                    "15/03/2024",       {}};
        // Answers are chosen by the start of the request. The first field becomes IdRed, the
        // second the token sent in later messages.
        provider_.Answer("CONN!", testsupport::FarloProvider::Ok({"ID77", "TOK9"}));
        provider_.Answer("AUTO!", testsupport::FarloProvider::Ok({"AUT5"}));
        provider_.Answer("OFIC!", "OK");
        provider_.Answer("POST!", "OK");
        provider_.Answer("ROFC!", "OK");
        farlo_.SetConnectionString(db_.ConnText());
        farlo_.SetHost("NODO");
    }
    void TearDown() override {
        ::unsetenv("VASK_AGT_PORT");
        reg::ResetForTests();
    }
    std::string Conecta() { return farlo_.Conexion(kCuit, "SERIE1", "65.0", "DESP", "001"); }
    std::vector<std::string> Pedidos() const { return provider_.Requests(); }

    testsupport::TestDatabase db_;
    testsupport::ScriptedHost host_;
    // Declared before services_, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    testsupport::CustomsServer server_{4};
    testsupport::FarloServices services_{server_, {}};
    testsupport::FarloProvider provider_;
    farlo::Farlo farlo_;
};

// The same on both engines (TEKAL_ON_BOTH_ENGINES).
class FarloTest : public testsupport::OnEngine<FarloBase> {};

}  // namespace farlo_test
