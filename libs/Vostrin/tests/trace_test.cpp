// Debug, I/O trace and log files: their records, switches and place.
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "helpers.h"

namespace vostrin_test {
namespace {

using TraceTest = VostrinTest;
namespace fs = std::filesystem;

constexpr char kSep = '\xFA';

TEST_F(TraceTest, DebugLinesOnlyWhenSwitchedOn) {
    OnNewThread([] { DebugStdWrite("x=%d", 5); });
    EXPECT_FALSE(fs::exists(TraceDir() / "debug30.def"));

    env_.Set("VASK_DEBUG_APL", "yes");
    OnNewThread([] { DebugStdWrite("x=%d", 5); });
    std::string all = ReadFile(TraceDir() / "debug30.def");
    ASSERT_EQ(all.size(), 8u + 29u);
    EXPECT_EQ(all.substr(0, 8), "00000029");
    std::string r = all.substr(8);
    EXPECT_EQ(r.substr(0, 6), std::string("0005") + kSep + kSep);
    EXPECT_EQ(r.substr(6, 16).find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(r.substr(22), std::string(1, kSep) + "3" + kSep + "x=5" + '\0');

    // The switch is read once per thread; "Y" in any case switches on as well.
    env_.Set("VASK_DEBUG_APL", "y");
    env_.Set("VASK_DEBUG_FILE", "other.def");
    OnNewThread([] {
        ExeInfoPutName("tekal");
        DebugStdWrite("%s", "uno");
        DebugStdWrite("%s", "dos");
    });
    auto recs = Records(TraceDir() / "other.def");
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].substr(0, 11), std::string("0005") + kSep + "tekal" + kSep);
}

TEST_F(TraceTest, FilesStayInTheOwnerOnlyTraceFolder) {
    env_.Set("VASK_DEBUG_APL", "YES");
    for (const char* name : {"../../escaped.def", "/tmp/abs.def", "C:\\tmp\\win.def"}) {
        env_.Set("VASK_DEBUG_FILE", name);
        OnNewThread([] { DebugStdWrite("line"); });
    }
    for (const char* kept : {"escaped.def", "abs.def", "win.def"}) {
        EXPECT_TRUE(fs::exists(TraceDir() / kept)) << kept;
        struct stat st {};
        ASSERT_EQ(::stat((TraceDir() / kept).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << kept;
    }
    EXPECT_FALSE(fs::exists(root_.Path() / "escaped.def"));
    EXPECT_EQ(fs::status(TraceDir()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(TraceTest, FailedCallAppendsAnErrorLogRecord) {
    VaskTpInfo info{};
    VaskTpSetInfoCallType(&info, 1);
    VaskTpSetInfoHost(&info, "h");
    VaskTpSetInfoService(&info, "s");
    VaskTpData req{}, rep{};
    VaskTpSetDataMessage(&req, "x", 2);
    EXPECT_EQ(VaskTpCall(&info, &req, &rep), 0);
    DevLogStdWrite("free %s", "line");
    DmmFree(req.data);

    EXPECT_EQ(std::string(LogStdGetFile()), (TraceDir() / "logfile3.def").string());
    auto recs = Records(TraceDir() / "logfile3.def");
    ASSERT_EQ(recs.size(), 2u);
    std::string head = std::string("0001") + kSep + kSep;
    EXPECT_EQ(recs[0].substr(0, 6), head);
    std::string tail =
        std::string(1, kSep) + "TPC" + kSep + "-00005" + kSep + "VaskTpCheckParams()";
    ASSERT_GE(recs[0].size(), tail.size());
    EXPECT_EQ(recs[0].substr(recs[0].size() - tail.size()), tail);
    EXPECT_EQ(recs[1].substr(0, 4), "0007");
    EXPECT_EQ(recs[1].substr(recs[1].size() - 10), std::string("free line") + '\0');

    LogStdWrite("raw", 3);
    EXPECT_EQ(Records(TraceDir() / "logfile3.def").back(), "raw");

    // Each transaction reads the log file's name anew.
    env_.Set("VASK_LOG_FILE", "otro.def");
    req = VaskTpData{};
    VaskTpSetDataMessage(&req, "x", 2);
    EXPECT_EQ(VaskTpCall(&info, &req, &rep), 0);
    DmmFree(req.data);
    EXPECT_EQ(Records(TraceDir() / "otro.def").size(), 1u);
    EXPECT_EQ(std::string(LogStdGetFile()), (TraceDir() / "otro.def").string());
}

TEST_F(TraceTest, WriteAllIsTracedStepByStep) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    env_.Set("VASK_IO_DEBUG_APL", "Yes");
    env_.Set("VASK_IO_IPADDR", "10.0.0.9");
    OnNewThread([&] {
        SessionSet(fds[0], fds[0]);
        PckRec p{};
        PckSetData(&p, "a\nb\xE9z", 5);
        EXPECT_EQ(SessionPacketSend(&p), 1);
        PckFreeData(&p);
    });
    ::close(fds[0]);
    ::close(fds[1]);
    auto recs = Records(TraceDir() / "io_debug.def");
    std::vector<std::string> texts;
    for (const std::string& r : recs) {
        ASSERT_EQ(r.substr(0, 4), "0006");
        // type, name, time and length fields; the text ends with its NUL
        size_t at = 0;
        for (int i = 0; i < 4; ++i) at = r.find(kSep, at) + 1;
        texts.push_back(r.substr(at, r.size() - at - 1));
    }
    // The header packet's block, then the payload's.
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_NE(texts[6].find("Operation -> [WRITE]"), std::string::npos);
    EXPECT_NE(texts[6].find("Msg From  -> [10.0.0.9]"), std::string::npos);
    EXPECT_NE(texts[6].find("HEADER"), std::string::npos);
    EXPECT_EQ(texts[6].substr(texts[6].size() - 27), "Inicio (Write) -> Bytes [5]");
    EXPECT_EQ(texts[7], "Waiting for Writing ...");
    EXPECT_EQ(texts[8], "File descriptor " + std::to_string(fds[0]) + " (IoWrite)");
    EXPECT_EQ(texts[9], "Write -> [5] bytes err [NOERROR]");
    EXPECT_EQ(texts[10],
              "a^Jb"
              "M-iz");
    EXPECT_EQ(texts[11], "Fin\n" + std::string(80, '-') + "\n\n");
    EXPECT_EQ(texts[4], "00000005");
}

}  // namespace
}  // namespace vostrin_test
