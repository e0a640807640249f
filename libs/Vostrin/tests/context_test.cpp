// Thread registration, per-thread contexts, error records and message files.
#include <atomic>
#include <barrier>
#include <vector>

#include "helpers.h"

namespace vostrin_test {
namespace {

using ContextTest = VostrinTest;

// A call that fails its parameter check (empty work space): error TPC -5.
std::string FailWithEmptyWorkSpace() {
    VaskTpInfo info{};
    VaskTpSetInfoCallType(&info, 1);
    VaskTpSetInfoHost(&info, "127.0.0.1");
    VaskTpSetInfoService(&info, "svc");
    VaskTpData req{};
    VaskTpSetDataMessage(&req, "x", 2);
    VaskTpData rep{};
    EXPECT_EQ(VaskTpCall(&info, &req, &rep), 0);
    DmmFree(req.data);
    return VaskTpGetInfoError(&info);
}

TEST_F(ContextTest, RegistrationIsCountedPerThread) {
    GblErrorSet("kept");
    // A nested user of the thread (a second service buffer) keeps the live context.
    ASSERT_EQ(EheInitThread(), 1);
    EXPECT_STREQ(GblErrorGet(), "kept");
    ASSERT_EQ(EheDeInitThread(), 1);
    EXPECT_STREQ(GblErrorGet(), "kept");

    std::atomic<int> released{0};
    std::thread never([&] { released = EheDeInitThread(); });
    never.join();
    EXPECT_EQ(released, -1);  // a thread that never registered
    EXPECT_STREQ(GblErrorGet(), "kept");
}

TEST_F(ContextTest, AReleasedContextStartsAfresh) {
    GblErrorSet("old");
    ASSERT_EQ(EheDeInitThread(), 1);
    EXPECT_EQ(EheDeInitThread(), -1);
    ASSERT_EQ(EheInitThread(), 1);  // TearDown releases this one
    EXPECT_STREQ(GblErrorGet(), "");
}

TEST_F(ContextTest, ElevenThreadsEachKeepTheirOwnContext) {
    constexpr int kThreads = 11;  // more than one block of ten slots
    std::barrier sync(kThreads);
    std::vector<std::string> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            EXPECT_EQ(EheInitThread(), 1);
            GblErrorSet(("thread " + std::to_string(i)).c_str());
            sync.arrive_and_wait();  // all eleven registered at once
            seen[i] = GblErrorGet();
            sync.arrive_and_wait();
            EXPECT_EQ(EheDeInitThread(), 1);
        });
    }
    for (auto& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(seen[i], "thread " + std::to_string(i));
    // The slots are free again: a new thread registers at once.
    OnNewThread([] { EXPECT_STREQ(GblErrorGet(), ""); });
}

TEST_F(ContextTest, ErrorRecordCarriesLayerNumberFunctionAndMessage) {
    std::string text = FailWithEmptyWorkSpace();
    EXPECT_EQ(ErrGetError(), -5);
    EXPECT_STREQ(ErrGetCapaId(), "TPC");
    EXPECT_STREQ(ErrGetFnc(), "VaskTpCheckParams()");
    EXPECT_STREQ(ErrGetMsg(), "Parametros de la transaccion incompletos");
    EXPECT_NE(std::string(ErrGetCause()), "");
    EXPECT_NE(std::string(ErrGetAction()), "");
    EXPECT_EQ(text, "TPC-0005 : Parametros de la transaccion incompletos - VaskTpCheckParams()");
    char old[1024];
    EXPECT_EQ(std::string(ErrGetOldMsg(old)), text);

    // The next call reports its own first error, not the one before.
    VaskTpInfo info{};
    VaskTpSetInfoCallType(&info, 2);
    VaskTpSetInfoHost(&info, "h");
    VaskTpSetInfoWrkSpc(&info, "w");
    VaskTpSetInfoService(&info, "s");
    VaskTpData req{}, rep{};
    VaskTpSetDataMessage(&req, "x", 2);
    EXPECT_EQ(VaskTpCall(&info, &req, &rep), 0);
    EXPECT_EQ(ErrGetError(), -1);
    EXPECT_STREQ(ErrGetFnc(), "VaskTpCall()");
    DmmFree(req.data);
}

TEST_F(ContextTest, MessageFilesAreReadByRecordNumber) {
    // Records -1, -2 and -5: -5 is found stepping back from the end of the file, -3 is
    // undefined, and a home without the file says so.
    std::filesystem::path home = root_.Path() / "home";
    std::filesystem::create_directories(home / "msg");
    {
        std::ofstream out(home / "msg" / "tpc.msg", std::ios::binary);
        for (const char* r : {"-1|uno|c1|a1", "-2|dos|c2|a2", "-5|cinco [%s]|  causa  |  accion "})
            out << std::string(r) + std::string(781 - std::strlen(r), ' ') + "\n";
    }
    env_.Set("VASK", home.string());
    FailWithEmptyWorkSpace();
    EXPECT_STREQ(ErrGetMsg(), "cinco []");
    EXPECT_STREQ(ErrGetCause(), "causa");
    EXPECT_STREQ(ErrGetAction(), "accion");

    VaskTpData stream{};
    VaskTpSetDataMessage(&stream, "1~2~", 4);
    VaskTpInfo info{};
    VaskTpData data{};
    EXPECT_EQ(VaskTpStream2Structs(&stream, &info, &data), 0);  // records TPC -3
    EXPECT_STREQ(ErrGetMsg(), "message undefined [TPC-003]");
    DmmFree(stream.data);

    env_.Set("VASK", (root_.Path() / "empty").string());
    std::string text = FailWithEmptyWorkSpace();
    std::string missing =
        "cannot find message file [" + (root_.Path() / "empty").string() + "/msg/tpc.msg]";
    EXPECT_EQ(ErrGetMsg(), missing);
    EXPECT_STREQ(ErrGetParam(0), "");  // the filled text has no parameters left
    EXPECT_EQ(text, "TPC-0005 : " + missing + " - VaskTpCheckParams()");
}

TEST_F(ContextTest, LastErrorTextIsCut) {
    GblErrorSet(std::string(1500, 'x').c_str());
    EXPECT_EQ(std::strlen(GblErrorGet()), 1000u);
    EXPECT_EQ(ErrGetParam(10), nullptr);
}

}  // namespace
}  // namespace vostrin_test
