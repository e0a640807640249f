// The server lookup in SRV, the message texts of ERR and the splitting of answers.
#include "brumet/brumet.h"
#include "farlo/farlo.h"
#include "testsupport/test_database.h"

namespace {

class FarloLookupDb : public testsupport::DbEngineTest {};

TEST_P(FarloLookupDb, GetServiceHostRules) {
    struct Fila {
        const char* service;
        const char* host;
    };
    struct Caso {
        const char* nombre;
        std::vector<Fila> filas;
        bool ok;
        const char* host;
    } casos[] = {
        {"service row after default", {{"default", "d"}, {"sd_x", "s"}}, true, "s"},
        {"service row before default", {{"sd_x", "s"}, {"default", "d"}}, true, "s"},
        {"last default wins", {{"default", "d1"}, {"default", "d2"}}, true, "d2"},
        {"DEFAULT is no fallback", {{"DEFAULT", "d"}}, true, ""},
        {"case of the service counts", {{"SD_X", "s"}}, true, ""},
        {"untrimmed", {{"default", " d "}}, true, " d "},
        {"no rows", {}, false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        testsupport::TestDatabase db(GetParam());
        for (const auto& f : c.filas)
            db.Insert("SRV", {{"MAINHOST", "NODO"},
                              {"SERVICE", f.service},
                              {"SRVHOST", f.host},
                              {"INSTANCE", std::string("I") + f.host}});
        db.Insert("SRV", {{"MAINHOST", "OTRO"}, {"SERVICE", "sd_x"}, {"SRVHOST", "otro"}});
        auto rw = brumet::CreateBrumetRW();
        rw->Open(db.ConnText());
        std::string host, instance, err;
        EXPECT_EQ(farlo::GetServiceHost(*rw, "NODO", "sd_x", host, instance, err), c.ok);
        EXPECT_EQ(host, c.host);
        if (*c.host) {
            EXPECT_EQ(instance, std::string("I") + c.host);
        }
        EXPECT_EQ(err, c.ok ? "" : "No existe infomracion en tabla SRV");
    }
}

TEST_P(FarloLookupDb, GetErrTextOfAMissingNumber) {
    testsupport::TestDatabase db(GetParam());
    db.Insert("ERR", {{"NUMERO", 15}, {"MENSAJE", "Error en la respuesta"}});
    auto rw = brumet::CreateBrumetRW();
    rw->Open(db.ConnText());
    std::string text, err;
    EXPECT_EQ(farlo::GetErrText(*rw, 15, text, err), 0);
    EXPECT_EQ(text, "Error en la respuesta");
    EXPECT_EQ(farlo::GetErrText(*rw, 99, text, err), 0);
    EXPECT_EQ(text, "No existe codigo de error en tabla ERR");
    rw->Close();
    EXPECT_NE(farlo::GetErrText(*rw, 15, text, err), 0);
    EXPECT_FALSE(err.empty());
}

TEKAL_ON_BOTH_ENGINES(FarloLookupDb);

TEST(FarloLookupTest, SplitAnswerOnBang) {
    using V = std::vector<std::string>;
    EXPECT_EQ(farlo::SplitAnswer(""), V{});
    EXPECT_EQ(farlo::SplitAnswer("OK"), V{"OK"});
    EXPECT_EQ(farlo::SplitAnswer("OK!!t"), (V{"OK", "", "t"}));
    EXPECT_EQ(farlo::SplitAnswer("OK!a!"), (V{"OK", "a"}));
    EXPECT_EQ(farlo::SplitAnswer("!"), V{""});
}

}  // namespace
