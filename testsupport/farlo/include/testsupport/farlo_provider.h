#pragma once
// The test officialisation provider: a real TCP server on 127.0.0.1, in a thread of
// its own, that speaks the provider's link: one NUL-terminated "!" request per
// connection, one NUL-terminated answer. Its answers come from a per-test script by
// command ("CONN!", "AUTO!", "OFIC!", "POST!", "ROFC!"); faults make it wait, answer in
// pieces, close early, flood or fall silent. Every request is recorded byte for byte.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// How one answer misbehaves.
struct ProviderFaults {
    std::chrono::milliseconds delay{0};       // wait before answering
    size_t pieceSize = 0;                     // send the answer in pieces of this size
    std::chrono::milliseconds piecePause{0};  // pause between pieces
    bool closeBeforeNul = false;              // send the answer without its NUL, then close
    bool flood = false;                       // send 1,000 bytes without a NUL, then wait
    bool silent = false;                      // read the request and never answer
};

class FarloProvider {
  public:
    static constexpr const char* kHost = "127.0.0.1";

    // Listens on a port of the system's choice.
    FarloProvider();
    ~FarloProvider();
    FarloProvider(const FarloProvider&) = delete;
    FarloProvider& operator=(const FarloProvider&) = delete;

    int Port() const { return port_; }
    // Makes "farlo_check" name this port for the transport's services lookup: the
    // registry store's Software\Ralvec\Vask\Services of the current Tekal folder.
    void RegisterService() const;

    // Answers of the script: the text sent (its NUL is added).
    static std::string Ok(const std::vector<std::string>& fields);  // "OK!f1!f2"
    static std::string Error(const std::string& text);              // "ERROR!text"
    // The answer to a command; unscripted commands get "ERROR!sin guion".
    void Answer(const std::string& command, const std::string& text, ProviderFaults faults = {});

    // The requests received, each as its bytes up to and including its NUL (or what
    // arrived before the peer closed).
    std::vector<std::string> Requests() const;
    int Connections() const { return connections_; }
    // Called with one line for each request answered ("AUTO!: OK!AUT5"), from the
    // server's thread.
    void SetWatcher(std::function<void(const std::string& line)> watcher);

  private:
    struct Reply {
        std::string text;
        ProviderFaults faults;
    };
    void Loop();
    void Serve(int fd);
    bool Sleep(std::chrono::milliseconds d);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex lock_;
    std::map<std::string, Reply> script_;
    std::vector<std::string> requests_;
    std::function<void(const std::string&)> watcher_;
    std::thread thread_;
};

}  // namespace testsupport
