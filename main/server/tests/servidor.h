#pragma once
// A workstation connected to node "NODO1" whose services run on the test customs server:
// the program's database object (on the engine given), real service buffers, the message
// table's texts and a scripted user.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "core/Globales.h"
#include "core/SrvBufWendar.h"
#include "core/later/SrvBuf.h"
#include "core/testing/core_db.h"
#include "reg/registry.h"
#include "server/TekalSrv.h"
#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"

namespace servertest {

class Servidor : public coretest::CoreDb {
  protected:
    explicit Servidor(testsupport::DbEngine engine = testsupport::DbEngine::Embedded)
        : CoreDb(engine) {}
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server.PortText().c_str(), 1);
        reg::ResetForTests();
        coretest::CoreDb::SetUp();
        core::InstallWendarSrvBuf();
        Globales::gNodoActual = "NODO1";
        Globales::gAduanaActual = "001";
        Globales::gCuit = "20123456789";
        // "default" as both the core and the connection client spell the fallback row.
        Srv("default", testsupport::CustomsServer::kHost, "TEKALWS");
        // The message rows in one statement.
        testsupport::RowBatch mensajes(tdb);
        for (int n : {14,  15,  16,  21,  33,  34,   35,   38,   39,   47,   55,   57,   77,
                      102, 230, 401, 422, 482, 2042, 2045, 2046, 2070, 2100, 4033, 7014, 9006})
            mensajes.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        mensajes.Send();
    }
    void TearDown() override {
        coretest::CoreDb::TearDown();
        later::NewSrvBuf.Install(nullptr);
        TekalSrv::Reinicia();
        Globales::Reinicia();
        ::unsetenv("VASK_AGT_PORT");
        reg::ResetForTests();
    }

    void Srv(const std::string& servicio, const std::string& host, const std::string& instancia,
             const std::string& nodo = "NODO1") {
        tdb.Insert("SRV", {{"MAINHOST", nodo},
                           {"SERVICE", servicio},
                           {"SRVHOST", host},
                           {"INSTANCE", instancia}});
    }
    // Titles and prompts of the boxes shown, "title|prompt" each.
    std::vector<std::string> Cajas() const { return host.BoxTexts(); }

    testsupport::CustomsServer server;
    testsupport::CustomsServices servicios{server};
    testsupport::ScriptedHost host;
};

}  // namespace servertest
