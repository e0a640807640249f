// A call that waits on a database server that stopped answering keeps the window's event
// loop running (the program's wait hooks, as start-up registers them) and ends at its
// time-out.
#include <gtest/gtest.h>
#include <signal.h>

#include <QTimer>
#include <chrono>

#include "ado/wait.h"
#include "core/SrvBufWendar.h"
#include "core/testing/core_db.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "testsupport/pg_server.h"

namespace {

class EsperaServidorBase : public coretest::CoreDb {
  protected:
    using CoreDb::CoreDb;
    void TearDown() override {
        ado::SetWaitHooks({});
        CoreDb::TearDown();
    }
    qtui::QtHost host;
};

class EsperaServidor : public testsupport::ServerOnly<EsperaServidorBase> {};

TEST_F(EsperaServidor, UnServidorDetenidoNoCongelaLaVentanaYLaLlamadaTerminaASuTiempo) {
    core::InstallDatabaseWaitHooks();
    int tics = 0, ocupada = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        ++tics;
        if (forms::IsBusy()) ++ocupada;
    });
    reloj.start(50);
    db->Connection()->SetCommandTimeout(2);
    auto consulta = [&] {
        ado::RecordsetPtr rs;
        db->GetRs("SELECT COUNT(*) AS N FROM PAY", rs);
        return rs->Value("N").ToLong();
    };
    EXPECT_EQ(consulta(), 0);
    testsupport::SharedPgServer().Signal(SIGSTOP);
    const auto inicio = std::chrono::steady_clock::now();
    std::string error;
    try {
        consulta();
    } catch (const rt::Error& e) {
        error = e.Description();
    }
    const auto tardo = std::chrono::steady_clock::now() - inicio;
    testsupport::SharedPgServer().Signal(SIGCONT);
    reloj.stop();
    EXPECT_NE(error.find("Timeout expired"), std::string::npos) << error;
    EXPECT_GE(tardo, std::chrono::seconds(2));
    EXPECT_LT(tardo, std::chrono::seconds(4));
    EXPECT_GE(tics, 20);  // every 50 ms of the wait
    EXPECT_EQ(ocupada, tics);
    EXPECT_FALSE(forms::IsBusy());
    EXPECT_EQ(consulta(), 0);  // the server answers again: a new connection
}

}  // namespace
