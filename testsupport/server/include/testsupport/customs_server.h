#pragma once
// The test customs server: a real TCP server on 127.0.0.1 that speaks the agent side of
// the transaction protocol (one 8-digit length-prefixed packet each way, the "~" stream
// of the info record, the data taken as the stream's last n bytes). Requests go to the
// handler registered for their service name, which reads the request buffer and writes
// the answer buffer. Faults make it wait, answer in pieces, fall silent, close early or
// send a malformed length, so that time-outs and broken connections can be tested.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "wendar32/srvbuf.h"

namespace testsupport {

// One request as the handler of its service sees it.
struct ServiceCall {
    ServiceCall(wendar32::ISrvBuf& req, wendar32::ISrvBuf& ans) : request(req), answer(ans) {}

    wendar32::ISrvBuf& request;
    wendar32::ISrvBuf& answer;  // empty when the handler starts
    int32_t callType = 0;
    std::string host;
    std::string workSpace;
    std::string userId;
    std::string password;
    std::string service;
    std::string txid;
    std::string data;  // the request's data bytes as received (Windows-1252, with the NUL)
    bool checkCodeValid = false;
    // The reply's status and error text: a handler that refuses sets 0 and a text.
    int32_t replyStatus = 1;
    std::string replyError = " ";
};
using Handler = std::function<void(ServiceCall&)>;

// How the server misbehaves, from the next connection on.
struct Faults {
    std::chrono::milliseconds delay{0};       // wait before answering
    size_t pieceSize = 0;                     // send the answer in pieces of this size
    std::chrono::milliseconds piecePause{0};  // pause between pieces
    bool silent = false;                      // read the request and never answer
    bool closeAfterHeader = false;            // send the length header, then close
    std::optional<std::string> header;        // sent in place of the 8-digit length
    std::optional<std::string> rawReply;      // sent in place of the reply stream
    int dropFirst = 0;  // close this many connections after the request, unanswered
};

class CustomsServer {
  public:
    static constexpr const char* kHost = "127.0.0.1";

    // Listens on a port of the system's choice; `workers` connections are served at once.
    explicit CustomsServer(int workers = 16);
    ~CustomsServer();
    CustomsServer(const CustomsServer&) = delete;
    CustomsServer& operator=(const CustomsServer&) = delete;

    int Port() const { return port_; }
    std::string PortText() const { return std::to_string(port_); }

    // Handlers may run on several connections at once.
    void Handle(const std::string& service, Handler handler);
    void SetFaults(const Faults& faults);
    // On by default: a request whose user id is not its check code is refused. The
    // check code's settings are read when the server starts and by ReloadSettings.
    void RequireCheckCode(bool on);
    void ReloadSettings();

    int Connections() const { return connections_; }
    int Calls(const std::string& service) const;  // requests that reached the handler
    // Every service asked, handled or not, in order of arrival.
    std::vector<std::string> Seen() const;
    // Called with one line for each request answered ("sd_ini: OK", or the refusal
    // "sd_xyz: refused: servicio desconocido [sd_xyz]"), from the connection's thread.
    void SetWatcher(std::function<void(const std::string& line)> watcher);
    std::string LastRequest() const;  // payload of the last request packet
    std::string LastReply() const;    // payload of the last reply packet

    void Stop();

  private:
    void Work();
    void Serve(int fd);
    bool Sleep(std::chrono::milliseconds d);  // false when the server stops meanwhile
    bool ReadExactly(int fd, char* out, size_t n);
    std::string Answer(const std::string& payload);
    bool Watched() const;
    void Report(const std::string& line) const;

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::vector<std::thread> workers_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::map<std::string, Handler> handlers_;
    std::function<void(const std::string&)> watcher_;
    std::map<std::string, int> calls_;
    std::vector<std::string> seen_;
    Faults faults_;
    bool requireCheckCode_ = true;
    wendar32::CheckCodeSettings checkCode_;
    std::string lastRequest_;
    std::string lastReply_;
};

}  // namespace testsupport
