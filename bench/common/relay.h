#pragma once
// A TCP relay on 127.0.0.1 between a benchmark and its server that delays what it carries
// in each direction by a set time: an office network's latency on loopback. What one side
// sends reaches the other that much later, in order; nothing else changes (TLS passes
// through untouched). Two threads per connection, at most kMaxConnections at once; the
// relay stops, its connections and threads with it, when the object goes.
//
//   bench::Relay relay("127.0.0.1", server.Port());  // 0.25 ms each way
//   const std::string server = "127.0.0.1," + std::to_string(relay.Port());
#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace bench {

class Relay {
  public:
    static constexpr std::chrono::microseconds kOneWay{250};  // 0.5 ms a round trip
    static constexpr int kMaxConnections = 64;

    // Listens on a free port of 127.0.0.1 and relays each connection to host:port.
    // std::runtime_error when it cannot listen.
    Relay(std::string host, int port, std::chrono::microseconds oneWay = kOneWay);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    int Port() const { return port_; }
    std::chrono::microseconds OneWay() const { return oneWay_; }
    // The connections it has relayed so far.
    uint64_t Connections() const;

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void Accept();
    void Reap();

    std::string host_;
    int upstream_ = 0;
    std::chrono::microseconds oneWay_;
    int listener_ = -1;
    int port_ = 0;
    int stop_[2] = {-1, -1};  // a pipe: its reading end turns readable when the relay stops
    mutable std::mutex mutex_;
    std::list<Worker> workers_;
    uint64_t connections_ = 0;
    std::thread acceptor_;
};

}  // namespace bench
