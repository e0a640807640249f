// Calls of a small service through the service buffer against the test customs server
// on loopback, next to a bare TCP request-reply loop of the same sizes: one connection
// per call, which is the physical limit of the transaction protocol.
//
//   build/bin/transport_bench
//
// Each benchmark runs 10,000 calls (sequentially, or 1,250 on each of 8 threads) and
// reports calls per second and the median and 99th-percentile latency in microseconds.
// The target is the service buffer within 2x of the bare loop.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "breve.h"
#include "testsupport/customs_server.h"
#include "testsupport/temp_root.h"
#include "wendar32/srvbuf.h"

namespace {

using Clock = std::chrono::steady_clock;
const int kCalls = tekalbench::Tamano(10000, 200);  // when run briefly (bench/common/breve.h)

void Echo(testsupport::ServiceCall& c) {
    c.answer.SetField(0, 0, "OK");
    c.answer.SetField(1, 0, c.request.GetField(0, 0));
    c.answer.SetField(1, 1, c.request.GetField(0, 1));
}

// The test server, the Tekal folder it needs and the sizes of one small call.
struct Setup {
    testsupport::TempRoot root;
    testsupport::CustomsServer server{16};
    size_t requestSize = 0;
    size_t replySize = 0;

    Setup() {
        server.Handle("sd_bench", Echo);
        ::setenv("VASK_AGT_PORT", server.PortText().c_str(), 1);
        auto b = MakeBuffer();
        b->Call();
        requestSize = server.LastRequest().size();
        replySize = server.LastReply().size();
    }

    static std::shared_ptr<wendar32::ISrvBuf> MakeBuffer() {
        auto b = wendar32::CreateSrvBuf();
        b->SetHost(testsupport::CustomsServer::kHost);
        b->SetService("sd_bench");
        b->SetWorkSpace("PRUEBA");
        b->SetField(0, 0, "20IC04000123X");
        b->SetField(0, 1, "0001");
        return b;
    }
};

Setup& TheSetup() {
    static Setup* s = new Setup;
    return *s;
}

bool ReadAll(int fd, char* p, size_t n) {
    while (n > 0) {
        ssize_t k = ::read(fd, p, n);
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// A bare server: reads one length-prefixed packet and answers a fixed one, per connection.
class BareServer {
  public:
    explicit BareServer(size_t replySize) {
        char head[16];
        std::snprintf(head, sizeof head, "%08zu", replySize);
        reply_ = std::string(head) + std::string(replySize, 'r');
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 128) != 0)
            throw std::runtime_error("bare server: cannot listen");
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        for (int i = 0; i < 16; ++i) workers_.emplace_back([this] { Work(); });
    }
    ~BareServer() {
        ::shutdown(fd_, SHUT_RDWR);
        for (auto& w : workers_) w.join();
        ::close(fd_);
    }
    int Port() const { return port_; }

  private:
    void Work() {
        for (;;) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            int on = 1;
            ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            char head[9] = {};
            if (ReadAll(c, head, 8)) {
                std::string body(std::strtoul(head, nullptr, 10), '\0');
                if (ReadAll(c, body.data(), body.size()))
                    (void)!::write(c, reply_.data(), reply_.size());
            }
            ::close(c);
        }
    }
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::vector<std::thread> workers_;
};

// One bare call: a new connection, the request packet out, the reply packet in.
void BareCall(int port, const std::string& request, size_t replySize) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    int on = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("bare call: connect failed");
    (void)!::write(s, request.data(), request.size());
    std::string reply(8 + replySize, '\0');
    if (!ReadAll(s, reply.data(), reply.size())) throw std::runtime_error("bare call: short reply");
    ::close(s);
}

// Runs `calls` calls on each of `threads` threads and reports the rate and latencies.
template <typename F>
void Measure(benchmark::State& state, int threads, F call) {
    for (auto _ : state) {
        std::vector<double> latencies;
        std::mutex lock;
        int perThread = kCalls / threads;
        auto start = Clock::now();
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            pool.emplace_back([&] {
                std::vector<double> mine;
                mine.reserve(perThread);
                auto ctx = call.Prepare();
                for (int i = 0; i < perThread; ++i) {
                    auto t0 = Clock::now();
                    call(ctx);
                    mine.push_back(
                        std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
                }
                std::lock_guard<std::mutex> guard(lock);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        }
        for (auto& p : pool) p.join();
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::sort(latencies.begin(), latencies.end());
        state.counters["calls_per_s"] = latencies.size() / seconds;
        state.counters["median_us"] = latencies[latencies.size() / 2];
        state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
    }
}

struct SrvBufCall {
    std::shared_ptr<wendar32::ISrvBuf> Prepare() const { return Setup::MakeBuffer(); }
    void operator()(std::shared_ptr<wendar32::ISrvBuf>& b) const {
        b->Clear();
        b->SetField(0, 0, "20IC04000123X");
        b->SetField(0, 1, "0001");
        b->Call();
    }
};

struct BareLoopCall {
    int port;
    std::string request;
    size_t replySize;
    int Prepare() const { return 0; }
    void operator()(int) const { BareCall(port, request, replySize); }
};

void BM_SrvBufCall(benchmark::State& state) {
    TheSetup();
    Measure(state, static_cast<int>(state.range(0)), SrvBufCall{});
}

void BM_BareTcpRequestReply(benchmark::State& state) {
    Setup& s = TheSetup();
    static BareServer bare(s.replySize);
    char head[16];
    std::snprintf(head, sizeof head, "%08zu", s.requestSize);
    BareLoopCall call{bare.Port(), std::string(head) + std::string(s.requestSize, 'q'),
                      s.replySize};
    Measure(state, static_cast<int>(state.range(0)), call);
}

BENCHMARK(BM_BareTcpRequestReply)
    ->Arg(1)
    ->Arg(8)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SrvBufCall)
    ->Arg(1)
    ->Arg(8)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
