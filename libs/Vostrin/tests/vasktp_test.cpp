// Transactions: the request stream, parsing the reply, parameter checks, the agent port
// settings, and calls against the test customs server over loopback.
#include "helpers.h"
#include "reg/registry.h"
#include "testsupport/customs_server.h"

namespace vostrin_test {
namespace {

namespace fs = std::filesystem;

class VaskTpTest : public VostrinTest {
  protected:
    void SetUp() override {
        VostrinTest::SetUp();
        reg::ResetForTests();
        server_.RequireCheckCode(false);
        server_.Handle("svc", [](testsupport::ServiceCall& c) {
            c.answer.SetField(0, 0, "OK");
            if (c.request.MaxLine() > 0) c.answer.SetField(1, 0, c.request.GetField(0, 0));
        });
        env_.Set("VASK_AGT_PORT", server_.PortText());
    }
    void TearDown() override {
        VostrinTest::TearDown();
        reg::ResetForTests();
    }

    // A request of the given bytes (the NUL counted) to `service` on the test server.
    int32_t Call(const std::string& service, const std::string& text, VaskTpInfo* info,
                 std::string* reply) {
        VaskTpSetInfoCallType(info, 1);
        VaskTpSetInfoHost(info, testsupport::CustomsServer::kHost);
        VaskTpSetInfoWrkSpc(info, "PRUEBA");
        VaskTpSetInfoService(info, service.c_str());
        VaskTpData req{}, rep{};
        VaskTpSetDataMessage(&req, text.c_str(), static_cast<int32_t>(text.size() + 1));
        int32_t rc = VaskTpCall(info, &req, &rep);
        if (reply) *reply = std::string(rep.data ? rep.data : "", rep.len);
        DmmFree(req.data);
        DmmFree(rep.data);
        return rc;
    }

    void SetRegistry(const std::string& key, const std::string& name, const std::string& value) {
        reg::HKEY k = 0;
        ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, key, reg::KEY_ALL_ACCESS, &k),
                  reg::ERROR_SUCCESS);
        ASSERT_EQ(reg::RegSetValueEx(k, name, reg::REG_SZ, reg::EncodeString(value)),
                  reg::ERROR_SUCCESS);
        reg::RegCloseKey(k);
    }

    testsupport::CustomsServer server_{4};
};

TEST_F(VaskTpTest, RequestStreamHasTenFieldsThenTheData) {
    VaskTpInfo info{};
    VaskTpSetInfoCallType(&info, 1);
    VaskTpSetInfoHost(&info, "srv");
    VaskTpSetInfoWrkSpc(&info, "ws");
    VaskTpSetInfoService(&info, "svc");
    VaskTpSetInfoStatus(&info, 1);
    VaskTpSetInfoError(&info, " ");
    VaskTpData data{};
    VaskTpSetDataMessage(&data, "ab", 3);
    VaskTpData* s = VaskTpStructs2Stream(&info, &data);
    EXPECT_EQ(std::string(s->data, s->len), std::string("1~srv~ws~~~svc~~1~ ~3~ab\0", 25));
    DmmFree(data.data);

    // The setter keeps 19 characters of a 20-character host.
    VaskTpSetInfoHost(&info, "abcdefghijklmnopqrst");
    EXPECT_STREQ(VaskTpGetInfoHost(&info), "abcdefghijklmnopqrs");
    VaskTpSetInfoError(&info, std::string(300, 'e').c_str());
    EXPECT_EQ(std::strlen(VaskTpGetInfoError(&info)), 256u);
}

TEST_F(VaskTpTest, CallSendsTheStreamAndParsesTheReply) {
    VaskTpInfo info{};
    std::string reply;
    ASSERT_EQ(Call("svc", Seps("ab[F][L][B]"), &info, &reply), 1) << VaskTpGetInfoError(&info);
    EXPECT_EQ(server_.LastRequest(),
              "1~127.0.0.1~PRUEBA~~~svc~~1~ ~6~" + Seps("ab[F][L][B]") + std::string(1, '\0'));
    EXPECT_EQ(reply, Seps("OK[F][L]ab[F][L][B]") + std::string(1, '\0'));
    EXPECT_EQ(VaskTpGetInfoStatus(&info), 1);
    EXPECT_EQ(std::string(VaskTpGetInfoTxid(&info)).substr(0, 2), "TX");
    EXPECT_STREQ(VaskTpGetInfoService(&info), "svc");
}

TEST_F(VaskTpTest, ParameterFailuresNeverConnect) {
    struct Case {
        int32_t callType;
        const char* host;
        const char* wrkSpc;
        const char* service;
        bool data;
        const char* expected;
    };
    const Case cases[] = {
        {1, "127.0.0.1", "", "svc", true, "TPC-0005"},
        {1, "127.0.0.1", "ws", "", true, "TPC-0005"},
        {1, "", "ws", "svc", true, "TPC-0005"},
        {1, "127.0.0.1", "ws", "s~v", true, "TPC-0005"},  // a "~" would shift the fields
        {2, "127.0.0.1", "ws", "svc", true, "TPC-0001"},
        {1, "127.0.0.1", "ws", "svc", false, "TPC-0002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        VaskTpInfo info{};
        VaskTpSetInfoCallType(&info, c.callType);
        VaskTpSetInfoHost(&info, c.host);
        VaskTpSetInfoWrkSpc(&info, c.wrkSpc);
        VaskTpSetInfoService(&info, c.service);
        VaskTpData req{}, rep{};
        if (c.data) VaskTpSetDataMessage(&req, "x", 2);
        EXPECT_EQ(VaskTpCall(&info, &req, &rep), 0);
        EXPECT_EQ(VaskTpGetInfoStatus(&info), 0);
        EXPECT_EQ(std::string(VaskTpGetInfoError(&info)).substr(0, 8), c.expected);
        DmmFree(req.data);
    }
    EXPECT_EQ(server_.Connections(), 0);
}

TEST_F(VaskTpTest, ReplyStreamsAreParsedOrRefused) {
    struct Case {
        std::string stream;
        bool ok;
        const char* data;
    };
    const Case cases[] = {
        {"1~h~w~u~p~s~T1~1~ ~0~", true, ""},
        {"1~h~w~u~p~s~T1~1~ ~5~abcde", true, "abcde"},
        {"1~h~w~u~p~s~T1~1~ ~3~XYabc", true, "abc"},  // the last n bytes
        {"1~h~w~u~p~s~T1~1~ ~~", true, ""},           // an empty field is 0
        {"", false, ""},
        {"1~h~w~u~p~s~T1~1~ ~", false, ""},  // nine fields
        {"1~h~w~u~p~s~T1~1~ ~-1~", false, ""},
        {"1~h~w~u~p~s~T1~1~ ~x~", false, ""},
        {"1~h~w~u~p~s~T1~1~ ~9~abc", false, ""},  // more data than the stream holds
        {"1~h~w~u~p~s~T1~1~ ~99999999999~abc", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stream);
        VaskTpData stream{};
        VaskTpSetDataMessage(&stream, c.stream.data(), static_cast<int32_t>(c.stream.size()));
        VaskTpInfo info{};
        VaskTpSetInfoTxid(&info, "before");
        VaskTpData data{};
        EXPECT_EQ(VaskTpStream2Structs(&stream, &info, &data), c.ok ? 1 : 0);
        if (c.ok) {
            EXPECT_EQ(VaskTpGetInfoStatus(&info), 1);
            EXPECT_STREQ(VaskTpGetInfoTxid(&info), "T1");
            EXPECT_STREQ(VaskTpGetInfoError(&info), " ");
            EXPECT_EQ(std::string(data.data ? data.data : "", data.len), c.data);
        } else {
            EXPECT_STREQ(VaskTpGetInfoTxid(&info), "before");  // left as it was
            EXPECT_EQ(ErrGetError(), -3);
        }
        DmmFree(stream.data);
        DmmFree(data.data);
    }
}

TEST_F(VaskTpTest, ServerRefusalIsNoClientFailure) {
    VaskTpInfo info{};
    EXPECT_EQ(Call("unknown", "x", &info, nullptr), 0);
    EXPECT_STREQ(VaskTpGetInfoError(&info), "servicio desconocido [unknown]");
    EXPECT_FALSE(fs::exists(TraceDir() / "logfile3.def"));  // nothing logged
}

TEST_F(VaskTpTest, MalformedRepliesGiveTransportErrors) {
    struct Case {
        testsupport::Faults faults;
        const char* expected;
    };
    testsupport::Faults negative, letters, closeEarly, shortData, tooFew, drop;
    negative.header = "-0000001";
    letters.header = "0000ABCD";
    closeEarly.closeAfterHeader = true;
    shortData.rawReply = "1~h~w~~~svc~T~1~ ~50~abc";
    tooFew.rawReply = "1~h~w";
    drop.dropFirst = 1;
    const Case cases[] = {{negative, "IO-0004"},   {letters, "IO-0004"}, {closeEarly, "IO-0003"},
                          {shortData, "TPC-0003"}, {tooFew, "TPC-0003"}, {drop, "IO-0003"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        server_.SetFaults(c.faults);
        VaskTpInfo info{};
        EXPECT_EQ(Call("svc", "x", &info, nullptr), 0);
        EXPECT_EQ(std::string(VaskTpGetInfoError(&info)).substr(0, std::strlen(c.expected)),
                  c.expected);
    }
    server_.SetFaults({});
    VaskTpInfo info{};
    EXPECT_EQ(Call("svc", "x", &info, nullptr), 1);
}

TEST_F(VaskTpTest, SilentServerTimesOutWithinTheReadTimeOut) {
    env_.Set("VASK_TIMEOUT_READ", "1");
    testsupport::Faults silent;
    silent.silent = true;
    server_.SetFaults(silent);
    OnNewThread([&] {
        VaskTpInfo info{};
        EXPECT_EQ(Call("svc", "x", &info, nullptr), 0);
        EXPECT_EQ(std::string(VaskTpGetInfoError(&info)).substr(0, 8), "IO-0006 ");
        EXPECT_STREQ(ErrGetFnc(), "IoWaitForRead()");
    });
}

TEST_F(VaskTpTest, AgentPortComesFromEnvironmentThenRegistryThenServices) {
    const std::string vaskKey = "Software\\Ralvec\\Vask";
    VaskTpInfo info{};
    // The registry alone.
    env_.Unset("VASK_AGT_PORT");
    SetRegistry(vaskKey, "AGT_PORT", server_.PortText());
    EXPECT_EQ(Call("svc", "x", &info, nullptr), 1) << VaskTpGetInfoError(&info);
    // The environment wins over the registry.
    env_.Set("VASK_AGT_PORT", "no_such_service_name");
    EXPECT_EQ(Call("svc", "x", &info, nullptr), 0);
    EXPECT_EQ(std::string(VaskTpGetInfoError(&info)).substr(0, 9), "SOCK-0002");
    // The thread's own port wins over both.
    OnNewThread([&] {
        AgtSetPort(server_.PortText().c_str());
        VaskTpInfo own{};
        EXPECT_EQ(Call("svc", "x", &own, nullptr), 1);
    });
    // The default service name, found in the registry store's table of services.
    env_.Unset("VASK_AGT_PORT");
    SetRegistry(vaskKey, "AGT_PORT", "vask_shadow");
    EXPECT_EQ(Call("svc", "x", &info, nullptr), 0);
    EXPECT_EQ(std::string(VaskTpGetInfoError(&info)).substr(0, 9), "SOCK-0002");
    SetRegistry(vaskKey + "\\Services", "vask_shadow", server_.PortText());
    EXPECT_EQ(Call("svc", "x", &info, nullptr), 1) << VaskTpGetInfoError(&info);
}

TEST_F(VaskTpTest, TraceMasksUserIdAndPassword) {
    env_.Set("VASK_IO_DEBUG_APL", "Y");
    OnNewThread([&] {
        VaskTpInfo info{};
        VaskTpSetInfoUid(&info, "SECRETCODE");
        VaskTpSetInfoPasswd(&info, "clave99");
        EXPECT_EQ(Call("svc", "visible", &info, nullptr), 1);
    });
    std::string trace = ReadFile(TraceDir() / "io_debug.def");
    EXPECT_NE(trace.find("visible"), std::string::npos);
    EXPECT_NE(trace.find("~**********~*******~svc~"), std::string::npos);
    EXPECT_EQ(trace.find("SECRETCODE"), std::string::npos);
    EXPECT_EQ(trace.find("clave99"), std::string::npos);
}

TEST_F(VaskTpTest, CallServiceUsesTheThreadsRecords) {
    std::string text = Seps("hola[F][L][B]");
    char* reply = CallService(text.c_str(), static_cast<int32_t>(text.size() + 1),
                              testsupport::CustomsServer::kHost, "PRUEBA", "svc", 1);
    ASSERT_NE(reply, nullptr) << GblErrorGet();
    EXPECT_STREQ(reply, Seps("OK[F][L]hola[F][L][B]").c_str());
    EXPECT_EQ(VaskTpGetDataLen(VaskTpcGetDataOutPtr()),
              static_cast<int32_t>(std::strlen(reply) + 1));
    EXPECT_STREQ(VaskTpGetInfoService(VaskTpcGetInfoPtr()), "svc");

    EXPECT_EQ(CallService(text.c_str(), static_cast<int32_t>(text.size() + 1),
                          testsupport::CustomsServer::kHost, "PRUEBA", "nope", 1),
              nullptr);
    EXPECT_STREQ(GblErrorGet(), "servicio desconocido [nope]");
    EXPECT_EQ(CallService(nullptr, 0, "h", "w", "s", 1), nullptr);
    EXPECT_EQ(std::string(GblErrorGet()).substr(0, 8), "TPC-0002");
}

}  // namespace
}  // namespace vostrin_test
