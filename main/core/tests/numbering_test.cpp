// Declaration and certificate numbering: the local counters in one transaction and
// the central path against a scripted service answer.
#include <gtest/gtest.h>

#include <map>

#include "core/RegistryNro.h"
#include "core/later/FCaratula.h"
#include "core/later/Farlo.h"
#include "core/later/SrvBuf.h"
#include "core/later/TekalSrv.h"
#include "core/testing/core_db.h"
#include "testsupport/scripted_host.h"

namespace {

using coretest::CoreDb;

// Lines and fields of text, as the service buffer keeps them.
class Buffer : public later::ISrvBuf {
  public:
    void Clear() override { campos.clear(); }
    // A field nobody set raises -103 instead of reading as empty, so a read of something the
    // service never answered fails at once.
    std::string GetField(int16_t l, int16_t f) override {
        auto it = campos.find({l, f});
        if (it == campos.end()) rt::Raise(-103, "Buffer", "no such field");
        return it->second;
    }
    void SetField(int16_t l, int16_t f, const std::string& t) override { campos[{l, f}] = t; }
    // Keyed by line and field, and public so that the service hook can copy a whole request out of
    // the buffer.
    std::map<std::pair<int16_t, int16_t>, std::string> campos;
};

// Fixture that replaces the outside services with hooks. SetUp installs them after the database is
// ready, each central call leaves a Pedido in pedidos, and respuestas feeds the answers. Some
// hooks capture this, so TearDown has to remove them before the fixture goes away.
class NumeracionBase : public CoreDb {
  protected:
    using CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        later::NewSrvBuf.Install([] { return std::make_unique<Buffer>(); });
        later::Farlo::TekalId.Install([] { return std::string("TK01"); });
        later::FCaratula::AcIstaValue.Install([this] { return campoTipo; });
        later::FCaratula::AcIstaSetFocus.Install([this] { ++focos; });
        later::TekalSrv::CallSrv.Install([this](const std::string& servicio, later::ISrvBuf& b,
                                                long titulo, long falla, std::string& err) {
            // The cast holds because the NewSrvBuf hook above makes each buffer a Buffer; one of
            // another type reaching this hook would break it.
            auto& buf = static_cast<Buffer&>(b);
            // The request is copied before Clear, because the same buffer carries the answer back.
            // The error text is kept as it was on entry.
            pedidos.push_back({servicio, buf.campos, titulo, falla, err});
            // An empty script plays a refused call: the request is still recorded, the buffer
            // stays as it was, and false goes back.
            if (respuestas.empty()) return false;
            buf.Clear();
            buf.SetField(0, 0, "OK");
            buf.SetField(0, 1, respuestas.front());
            respuestas.erase(respuestas.begin());
            return true;
        });
        // The operation date, not the machine's clock, gives the year in the requests: 2004 is
        // sent as "04".
        db->SetOperDate("15/03/2004");
        Globales::gAduanaActual = "001";
    }
    void TearDown() override {
        later::NewSrvBuf.Install(nullptr);
        later::Farlo::TekalId.Install(nullptr);
        later::Farlo::TekalTipo.Install(nullptr);
        later::FCaratula::AcIstaValue.Install(nullptr);
        later::FCaratula::AcIstaSetFocus.Install(nullptr);
        later::TekalSrv::CallSrv.Install(nullptr);
        Globales::gAduanaActual.clear();
        CoreDb::TearDown();
    }
    // Both at() calls throw when the request or the field is missing, so a wrong index fails the
    // test instead of reading an empty text.
    std::string Campo(size_t pedido, int16_t f) { return pedidos.at(pedido).campos.at({0, f}); }

    struct Pedido {
        std::string servicio;
        std::map<std::pair<int16_t, int16_t>, std::string> campos;
        long titulo, falla;
        std::string err;
    };
    std::vector<Pedido> pedidos;
    std::vector<std::string> respuestas;
    std::string campoTipo;
    int focos = 0;
};

class Numeracion : public testsupport::OnEngine<NumeracionBase> {};

TEST_P(Numeracion, LocalCounterStartsAtOneAndWrapsAfter999999) {
    Ptr("NUMCENT", 1, "N");
    EXPECT_EQ(Registry::RegGetNroInt("IC04"), 1);
    EXPECT_EQ(tdb.Scalar("SELECT cprmval FROM PRM WHERE cprmparam = 'NroInt'").ToString(), "1");
    EXPECT_EQ(Registry::RegGetNroInt("IC04"), 2);
    // An empty type draws from the same counter: 3 follows the two numbers given to IC04.
    EXPECT_EQ(Registry::RegGetNroInt(""), 3);
    // 999999 is the last number given. The next call returns 1, not 1000000, and 1 is also what
    // gets stored.
    tdb.Exec("UPDATE PRM SET cprmval = '999999' WHERE cprmparam = 'NroInt'");
    EXPECT_EQ(Registry::RegGetNroInt("IC04"), 1);
    EXPECT_EQ(tdb.Scalar("SELECT cprmval FROM PRM WHERE cprmparam = 'NroInt'").ToString(), "1");
    EXPECT_TRUE(pedidos.empty());
    EXPECT_FALSE(db->Connection()->InTransaction());
}

TEST_P(Numeracion, LocalFailureRollsBackAndNamesTheRoutine) {
    Ptr("NUMCENT", 1, "N");
    // "abc" is found as the last number but cannot be converted, so the call fails after it has
    // begun its work.
    tdb.Insert("PRM", {{"cprmparam", "NroInt"}, {"cprmval", "abc"}});
    try {
        Registry::RegGetNroInt("IC04");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Source(), "Registry.RegGetNroInt");
        EXPECT_EQ(e.Number(), rt::err::kTypeMismatch);
    }
    EXPECT_FALSE(db->Connection()->InTransaction());
    // The stored text must survive the failed call, which shows that no half-made number was
    // written.
    EXPECT_EQ(tdb.Scalar("SELECT cprmval FROM PRM WHERE cprmparam = 'NroInt'").ToString(), "abc");
}

TEST_P(Numeracion, CertificateCounter) {
    // Certificates need no NUMCENT row and count in their own NroCtc row, with the same wrap after
    // 999999.
    EXPECT_EQ(Registry::RegGetNroCtc(), 1);
    EXPECT_EQ(Registry::RegGetNroCtc(), 2);
    tdb.Exec("UPDATE PRM SET cprmval = '999999' WHERE cprmparam = 'NroCtc'");
    EXPECT_EQ(Registry::RegGetNroCtc(), 1);
}

TEST_P(Numeracion, WithoutTheNumberingRowAMessageAndZero) {
    // No NUMCENT row is inserted here. The scripted host takes the message box, so its text can be
    // read back.
    testsupport::ScriptedHost host;
    tdb.Insert("ERR", {{"NUMERO", 1058}, {"MENSAJE", "Falta la tabla"}});
    EXPECT_EQ(Registry::RegGetNroInt("IC04"), 0);
    // The ERR row gives only "Falta la tabla"; the number before it and the table names after it
    // are added by the routine.
    EXPECT_EQ(host.LastBox().prompt, "1058 - Falta la tabla PTR, Telecargar la Tabla PTR");
    EXPECT_EQ(host.LastBox().icon, 0);
    EXPECT_EQ(host.LastBox().title, "VOR");
}

TEST_P(Numeracion, CentralFirstAndFollowingNumbers) {
    Ptr("NUMCENT", 1, "n");  // anything but "N" is central
    respuestas = {"123", "124"};
    EXPECT_EQ(Registry::RegGetNroInt("IC04"), 123);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].servicio, "sd_numtekal");
    EXPECT_EQ(pedidos[0].titulo, 21);
    EXPECT_EQ(pedidos[0].falla, 15);
    EXPECT_EQ(pedidos[0].err, "");  // failures are shown to the user
    EXPECT_EQ(Campo(0, 0), "04");
    EXPECT_EQ(Campo(0, 1), "001");
    EXPECT_EQ(Campo(0, 2), "IC04");
    EXPECT_EQ(Campo(0, 3), "TK01");
    // Field 4 carries the last number known locally, padded to six digits. No row exists yet, so
    // it is "000000"; after the answer 123 the next request sends "000123".
    EXPECT_EQ(Campo(0, 4), "000000");
    EXPECT_EQ(tdb.Scalar("SELECT numero FROM provisorio WHERE anio = '04' AND aduana = '001' "
                         "AND subregimen = 'IC04' AND tekalid = 'TK01'")
                  .ToLong(),
              123);
    EXPECT_EQ(Registry::RegGetNroInt("IC04"), 124);
    EXPECT_EQ(Campo(1, 4), "000123");
    // The second number updates the row made by the first, so one row remains, now holding 124.
    EXPECT_EQ(tdb.Count("provisorio"), 1);
    EXPECT_EQ(tdb.Scalar("SELECT numero FROM provisorio").ToLong(), 124);
    // The central path leaves the local counters in PRM alone.
    EXPECT_EQ(tdb.Count("PRM"), 0);
}

TEST_P(Numeracion, CentralForTheOfficeTheIdentifierCarries) {
    Ptr("NUMCENT", 1, "S");
    respuestas = {"40", "9"};
    EXPECT_EQ(Registry::RegGetNroInt("IC04", "002"), 40);
    EXPECT_EQ(Campo(0, 1), "002");
    // Without a second argument the office is gAduanaActual, "001". Its answer, 9, must not
    // replace the 40 kept for "002".
    EXPECT_EQ(Registry::RegGetNroInt("IC04"), 9);  // the connected office's own counter
    EXPECT_EQ(Campo(1, 1), "001");
    EXPECT_EQ(tdb.Count("provisorio", "aduana = '002' AND numero = 40"), 1);
}

TEST_P(Numeracion, CentralForAListedInstallationAndTheCoverSheetsType) {
    Ptr("NUMCENT", 1, "N");
    // NUMCENT says local, yet a LICCENT row for this installation's identifier, TK01, sends the
    // request to the service.
    Ptr("LICCENT", 1, "", "TK01");
    campoTipo = "IC05";
    respuestas = {"7"};
    // With no type passed, the cover sheet's field supplies it, so the request carries IC05.
    EXPECT_EQ(Registry::RegGetNroInt(""), 7);
    EXPECT_EQ(Campo(0, 2), "IC05");
    db->SetOperDate("02/01/2005");  // a new year starts a new row
    respuestas = {"1"};
    EXPECT_EQ(Registry::RegGetNroInt(""), 1);
    EXPECT_EQ(Campo(1, 0), "05");
    EXPECT_EQ(Campo(1, 4), "000000");
    EXPECT_EQ(tdb.Count("provisorio"), 2);
}

TEST_P(Numeracion, RefusedCentralNumberChangesNothing) {
    Ptr("NUMCENT", 1, "S");
    // respuestas is empty, so the service hook returns false and the number is 0.
    EXPECT_EQ(Registry::RegGetNroInt(""), 0);
    EXPECT_EQ(focos, 1);  // from the cover sheet: its field takes the focus
    EXPECT_EQ(Registry::RegGetNroInt("IC04"), 0);
    // The type was passed in this time, so the focus stays where it is and the count is still 1.
    EXPECT_EQ(focos, 1);
    EXPECT_EQ(tdb.Count("provisorio"), 0);
    EXPECT_EQ(tdb.Count("PRM"), 0);
    EXPECT_EQ(Registry::RegNroCentralNumero(), 0);
}

TEST_P(Numeracion, AnAnswerThatIsNoNumberRaises) {
    Ptr("NUMCENT", 1, "S");
    // The service says "OK", but its text is no number. The conversion raises before a provisorio
    // row is written.
    respuestas = {"ABC"};
    EXPECT_EQ(coretest::SourceOf([] { Registry::RegGetNroInt("IC04"); }), "Registry.RegGetNroInt");
    EXPECT_EQ(tdb.Count("provisorio"), 0);
}

TEST_P(Numeracion, WithoutTheServiceLayerTheCentralPathFailsPlainly) {
    Ptr("NUMCENT", 1, "S");
    later::TekalSrv::CallSrv.Install(nullptr);
    try {
        Registry::RegGetNroInt("IC04");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kNotAvailable);
    }
}

TEKAL_ON_BOTH_ENGINES(Numeracion);

}  // namespace
