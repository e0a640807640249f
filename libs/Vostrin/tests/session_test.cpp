// Session packets over a socket pair, read time-outs, and socket connection errors.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "helpers.h"

namespace vostrin_test {
namespace {

using namespace std::chrono_literals;

class SessionTest : public VostrinTest {
  protected:
    void SetUp() override {
        VostrinTest::SetUp();
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
    }
    void TearDown() override {
        ::close(fds_[1]);
        if (fds_[0] >= 0 && ::fcntl(fds_[0], F_GETFD) != -1) ::close(fds_[0]);
        VostrinTest::TearDown();
    }
    void Write(const std::string& s) {
        ASSERT_EQ(::write(fds_[1], s.data(), s.size()), ssize_t(s.size()));
    }
    std::string ReadPeer(size_t n) {
        std::string s(n, '\0');
        size_t got = 0;
        while (got < n) {
            ssize_t k = ::read(fds_[1], s.data() + got, n - got);
            if (k <= 0) break;
            got += static_cast<size_t>(k);
        }
        s.resize(got);
        return s;
    }
    // Receives one packet on a new thread with the time-outs given.
    int32_t Receive(const char* first, const char* block, std::string* payload) {
        env_.Set("VASK_TIMEOUT_READ", first);
        env_.Set("VASK_TIMEOUT_READ_BLOCK", block);
        int32_t rc = -1;
        OnNewThread([&] {
            SessionSet(fds_[0], fds_[0]);
            PckRec p{};
            rc = SessionPacketReceive(&p);
            if (rc == 1) *payload = std::string(p.data ? p.data : "", p.len);
            if (rc != 1) error_ = std::string(ErrGetCapaId()) + " " + std::to_string(ErrGetError());
            PckFreeData(&p);
        });
        return rc;
    }
    int fds_[2] = {-1, -1};
    std::string error_;
};

TEST_F(SessionTest, PacketGoesOutAsEightDigitsAndPayload) {
    PckRec p{};
    PckSetData(&p, "hello", 5);
    SessionSet(fds_[0], fds_[0]);
    EXPECT_EQ(SessionPacketSend(&p), 1);
    EXPECT_EQ(ReadPeer(13), "00000005hello");
    PckFreeData(&p);
    EXPECT_EQ(PckGetData(&p), nullptr);
    EXPECT_EQ(PckGetLen(&p), 0);

    std::string big(1300, 'z');  // several pieces of 512 bytes
    PckSetData(&p, big.data(), static_cast<int32_t>(big.size()));
    EXPECT_EQ(SessionPacketSend(&p), 1);
    EXPECT_EQ(ReadPeer(8 + big.size()), "00001300" + big);
    PckSetData(&p, "x", 0);  // no bytes: an empty packet, not the end of the process
    EXPECT_EQ(PckGetLen(&p), 0);
    EXPECT_EQ(SessionPacketSend(&p), 1);
    EXPECT_EQ(ReadPeer(8), "00000000");
}

TEST_F(SessionTest, PacketsGoOutTogetherAsTheyWouldOneByOne) {
    std::string big(1300, 'z');  // pieces of 512 bytes across the packets' bounds
    std::vector<PckRec> ps(3);
    ps[0] = PckRec{const_cast<char*>("hello"), 5};
    ps[1] = PckRec{nullptr, 0};
    ps[2] = PckRec{big.data(), static_cast<int32_t>(big.size())};
    SessionSet(fds_[0], fds_[0]);
    EXPECT_EQ(SessionPacketsSend(ps.data(), 3), 1);
    EXPECT_EQ(ReadPeer(13 + 8 + 8 + big.size()), "00000005hello0000000000001300" + big);
    EXPECT_EQ(SessionPacketsSend(ps.data(), 1), 1);
    EXPECT_EQ(ReadPeer(13), "00000005hello");

    // A packet that cannot go stops the batch after those before it, as one by one
    // (on a thread of its own: a thread's first failure is the one it records).
    ps[1] = PckRec{nullptr, 4};
    OnNewThread([&] {
        SessionSet(fds_[0], fds_[0]);
        EXPECT_EQ(SessionPacketsSend(ps.data(), 3), 0);
        EXPECT_EQ(std::string(ErrGetCapaId()) + " " + std::to_string(ErrGetError()), "IO -4");
    });
    EXPECT_EQ(ReadPeer(13), "00000005hello");

    // A send that fails is recorded as a write failure.
    ::shutdown(fds_[0], SHUT_WR);
    EXPECT_EQ(SessionPacketsSend(ps.data(), 1), 0);
    EXPECT_EQ(std::string(ErrGetCapaId()) + " " + std::to_string(ErrGetError()), "IO -2");
}

TEST_F(SessionTest, PacketsAreReadWholeOrRefused) {
    std::string payload = "unused";
    Write("00000000");
    EXPECT_EQ(Receive("2", "1", &payload), 1);
    EXPECT_EQ(payload, "");

    std::string big(2000, 'q');
    Write("00002000" + big);
    EXPECT_EQ(Receive("2", "1", &payload), 1);
    EXPECT_EQ(payload, big);

    for (const char* header : {"-0000001", "ABCDEFGH", "0000001x", "        "}) {
        Write(header);
        EXPECT_EQ(Receive("2", "1", &payload), 0) << header;
        EXPECT_EQ(error_, "IO -4") << header;
    }
}

TEST_F(SessionTest, PeerClosingAfterTheHeaderFailsTheReceive) {
    Write("00000010");
    ::shutdown(fds_[1], SHUT_WR);
    std::string payload;
    EXPECT_EQ(Receive("2", "1", &payload), 0);
    EXPECT_EQ(error_, "IO -3");
}

TEST_F(SessionTest, SilentPeerTimesOut) {
    std::string payload;
    EXPECT_EQ(Receive("1", "1", &payload), 0);
    EXPECT_EQ(error_, "IO -6");
    Write("0000");  // half a header, then nothing
    EXPECT_EQ(Receive("1", "1", &payload), 0);
    EXPECT_EQ(error_, "IO -6");
}

TEST_F(SessionTest, LaterPiecesWaitWithTheBlockTimeOut) {
    const std::string body(1000, 'b');
    struct Case {
        size_t first;
        int32_t result;
    };
    // First-read time-out 4 s, block time-out 1 s, the rest 2 s later: a first read
    // that ended short of 512 bytes makes the rest wait with the block time-out.
    for (Case c : {Case{100, 0}, Case{600, 0}, Case{512, 1}}) {
        SCOPED_TRACE(c.first);
        std::thread writer([&] {
            Write("00001000" + body.substr(0, c.first));
            std::this_thread::sleep_for(2s);
            Write(body.substr(c.first));
        });
        std::string payload;
        int32_t rc = Receive("4", "1", &payload);
        writer.join();
        EXPECT_EQ(rc, c.result);
        if (rc == 1) {
            EXPECT_EQ(payload, body);
        } else {
            EXPECT_EQ(error_, "IO -6");
            // Drain what the writer sent before the next case.
            ::close(fds_[0]);
            ::close(fds_[1]);
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
        }
    }
}

TEST_F(SessionTest, AnAnswerEndsAtItsTotalDeadline) {
    // One byte every 300 ms: each piece comes well within the block time-out of 1 s,
    // but the whole 40-byte answer would take 12 s.
    std::atomic<bool> received{false};
    std::thread trickler([&] {
        Write("00000040");
        for (int i = 0; i < 40 && !received; ++i) {
            std::this_thread::sleep_for(300ms);
            Write("t");
        }
    });
    env_.Set("VASK_TIMEOUT_READ_TOTAL", "2");
    std::string payload;
    auto start = std::chrono::steady_clock::now();
    int32_t rc = Receive("1", "1", &payload);
    auto took = std::chrono::steady_clock::now() - start;
    received = true;
    trickler.join();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(error_, "IO -8");
    EXPECT_GE(took, 1900ms);
    EXPECT_LT(took, 6s);
}

int32_t FlagSet(void* flag) {
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

TEST_F(SessionTest, ACancelRequestEndsTheWaitsSooner) {
    // A silent peer with a first-read time-out of 60 s, then a peer that never accepts.
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(300ms);
        cancel = true;
    });
    env_.Set("VASK_TIMEOUT_READ", "60");
    std::string function;
    int32_t error = 0;
    auto start = std::chrono::steady_clock::now();
    OnNewThread([&] {
        SessionSetCancel(FlagSet, &cancel);
        SessionSet(fds_[0], fds_[0]);
        PckRec p{};
        EXPECT_EQ(SessionPacketReceive(&p), 0);
        error = ErrGetError();
        function = ErrGetFnc();
    });
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(error, -9);
    EXPECT_EQ(function, "IoWaitForRead()");

    // A listener whose queue is full drops further connection requests: connect waits.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        int f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(f);
    }
    std::this_thread::sleep_for(100ms);
    cancel = false;
    std::thread later([&] {
        std::this_thread::sleep_for(300ms);
        cancel = true;
    });
    int sock = 0;
    start = std::chrono::steady_clock::now();
    OnNewThread([&] {
        SessionSetCancel(FlagSet, &cancel);
        sock = SocketConnect("127.0.0.1", std::to_string(ntohs(a.sin_port)).c_str());
        error = ErrGetError();
        function = ErrGetFnc();
    });
    later.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(sock, -1);
    EXPECT_EQ(error, -9);
    EXPECT_EQ(function, "SocketConnect()");
    for (int f : fillers) ::close(f);
    ::close(listener);
}

TEST_F(SessionTest, SessionEndClosesASharedSocketOnce) {
    SessionSet(fds_[0], fds_[0]);
    EXPECT_EQ(SessionEnd(), 0);
    EXPECT_EQ(::fcntl(fds_[0], F_GETFD), -1);
    // A second end closes nothing: the closed number may already be someone else's.
    int reused = ::dup(fds_[1]);
    EXPECT_EQ(SessionEnd(), 0);
    EXPECT_NE(::fcntl(reused, F_GETFD), -1);
    ::close(reused);
}

struct ConnectCase {
    const char* host;
    const char* port;
    int32_t error;
};

TEST_F(SessionTest, ConnectFailuresAreRecorded) {
    // A port nobody listens on: bind one, note it, close it.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    std::string closedPort = std::to_string(ntohs(a.sin_port));
    ::close(s);

    const ConnectCase cases[] = {
        {"", "7001", -8},
        {"255.255.255.255", "7001", -8},
        {"no-such-host.invalid", "7001", -8},
        {"127.0.0.1", "0", -2},  // "0" is looked up as a service name
        {"127.0.0.1", "no_such_service_name", -2},
        {"127.0.0.1", "70000", -2},
        {"127.0.0.1", closedPort.c_str(), -9},
        {"127.1", closedPort.c_str(), -9},  // a short dotted address, no name look-up
    };
    for (const ConnectCase& c : cases) {
        SCOPED_TRACE(std::string(c.host) + ":" + c.port);
        OnNewThread([&] {
            EXPECT_EQ(SocketConnect(c.host, c.port), -1);
            EXPECT_STREQ(ErrGetCapaId(), "SOCK");
            EXPECT_EQ(ErrGetError(), c.error);
            EXPECT_STREQ(ErrGetFnc(), "SocketConnect()");
            if (c.error == -9) {
                EXPECT_STREQ(ErrGetParam(0), std::to_string(ECONNREFUSED).c_str());
                EXPECT_STREQ(ErrGetParam(1), "ECONNREFUSED");
            }
        });
    }
}

TEST_F(SessionTest, PassiveAndActiveSocketsServeOneConnection) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    std::string port = std::to_string(ntohs(a.sin_port));
    ::close(s);

    int listening = SocketPassive(port.c_str());
    ASSERT_GE(listening, 0);
    int client = -1;
    std::thread t([&] { client = SocketConnect("127.0.0.1", port.c_str()); });
    int served = SocketActive(listening);
    t.join();
    ASSERT_GE(served, 0);
    ASSERT_GE(client, 0);
    char addr[64];
    EXPECT_STREQ(SocketGetAddr(served, addr), "127.0.0.1");
    EXPECT_STREQ(SocketGetAddr(-1, addr), ("ERROR " + std::to_string(EBADF)).c_str());
    ::close(served);
    ::close(client);
    ::close(listening);
    EXPECT_EQ(SocketPassive("no_such_service_name"), -1);
    EXPECT_EQ(ErrGetError(), -2);
}

}  // namespace
}  // namespace vostrin_test
