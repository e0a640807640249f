#pragma once
// The test tariff server: a real TCP server on 127.0.0.1 (a port of the system's choice)
// with a thread of its own, speaking the server side of the tariff dialogue. Per
// connection it reads the request messages up to "EA:*", sends the answers of its script
// (waiting for and recording the reply to each answer that asks one: AOPT, TXT, COM),
// sends "TXT_OK" and takes the closing message. It records every message it receives,
// byte for byte (payload with its NUL), and the payload of every answer it sends.
//
//     testsupport::TariffServer server;
//     server.SetScript({TariffServer::Answer("UPOS", {{"TASA", "12.5"}})});
//     ... the dialogue against "127.0.0.1", server.PortText() ...
//     auto s = server.WaitSession();  // the connection's record, once it has ended
//
// Faults of a step (delay, pieces, silence, closing after the length or halfway through
// the answer, a malformed length, raw bytes) test the client's time-outs and failures. In
// priced mode the answers come from fixture rows chosen by the variables of the UD block.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

using TariffRows = std::vector<std::vector<std::string>>;  // UTF-8 fields

// One thing the server sends after the requests.
struct TariffStep {
    std::string text;                    // the answer's text (wire bytes)
    bool nul = true;                     // the payload ends with a NUL after the text
    bool reply = false;                  // then wait for one message from the client and record it
    std::chrono::milliseconds delay{0};  // wait before sending
    size_t pieceSize = 0;                // send the packet in pieces of this many bytes
    std::chrono::milliseconds piecePause{0};
    bool silent = false;  // send nothing from here on; keep the connection until it closes
    bool closeAfterLength = false;  // send the length digits, then close
    bool closeMidAnswer = false;    // send the length and half the payload, close
    bool resetAfter = false;        // once sent, drop the connection with a reset: sends then fail
    std::optional<std::string> length;  // sent in place of the eight length digits
    std::optional<std::string> raw;     // these bytes alone, in place of the packet
};

// A priced answer: when the UD block's variable `variable` has `value`, UPOS with the
// upos rows and NTAX with the ntax rows (only those with rows), then "TXT_OK". With
// `valued`, each NTAX row (code, kind, -, rate, amount, base, ...) is priced on the item
// as a tariff server prices it: the base is the customs value of the UD block (MARTFOB +
// MARTFLE + MARTASS + MARTAJUINC - MARTAJUDED) and the amount the rate's percentage of
// it, both to two decimals.
struct PricedEntry {
    std::string variable;
    std::string value;
    TariffRows upos;
    TariffRows ntax;
    bool valued = false;
};

// What the server saw of one connection.
struct TariffSession {
    std::vector<std::string> messages;  // every message received, in order, as received
    size_t requests = 0;                // how many of them came before the answers
    std::vector<std::string> replies;   // the messages that answered a step asking one
    std::vector<std::string> sent;      // payloads of the answers sent ("TXT_OK" included)
    bool endReceived = false;           // "END:*" came after "TXT_OK"
    // The text of message i (up to its NUL).
    std::string Text(size_t i) const;
};

class TariffServer {
  public:
    static constexpr const char* kHost = "127.0.0.1";

    TariffServer();
    ~TariffServer();
    TariffServer(const TariffServer&) = delete;
    TariffServer& operator=(const TariffServer&) = delete;

    int Port() const { return port_; }
    std::string PortText() const { return std::to_string(port_); }
    // Files the port as a TCP service of the transport's services table (the registry
    // store's Software\Ralvec\Vask\Services): the name then reaches this server.
    void RegisterService(const std::string& name = "pendrix_shadow") const;

    // An answer with the tag, the header parameters given (key and byte, in order; none:
    // the header is the tag alone) and the rows built with the parameters' separators or
    // the defaults (IFS '@', EOL line feed, EOB '*', MOD 'B'); no rows give the body "*".
    // AOPT, TXT and COM wait for the client's reply.
    static TariffStep Answer(const std::string& tag, const TariffRows& rows = {},
                             const std::vector<std::pair<std::string, char>>& params = {});
    // A step that sends this text as it stands.
    static TariffStep Text(std::string text);

    // The steps every following connection answers with, followed by "TXT_OK".
    void SetScript(std::vector<TariffStep> steps);
    // Priced mode (replaces the script): answers chosen by the UD block's variables; a
    // request that matches no entry is answered STOP "Posicion sin tarifa".
    void SetPriced(std::vector<PricedEntry> entries);

    int Connections() const { return connections_; }
    // The record of connection n (from 1), waiting up to the time-out for it to end.
    TariffSession WaitSession(int n = 1,
                              std::chrono::milliseconds timeout = std::chrono::seconds(10));
    std::vector<TariffSession> Sessions() const;
    // Called with one line for each connection once it has ended ("dialogue: 7 messages,
    // answers UPOS NTAX TXT_OK"), from the server's thread.
    void SetWatcher(std::function<void(const std::string& line)> watcher);

  private:
    void Accept();
    void Serve(int fd, TariffSession& s);
    bool Read(int fd, std::string* payload);  // one packet; false when closed or stopping
    bool Send(int fd, const TariffStep& step, TariffSession& s);
    bool Pause(std::chrono::milliseconds d);
    std::vector<TariffStep> PricedSteps(const std::string& udBlock) const;

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<TariffStep> script_;
    std::optional<std::vector<PricedEntry>> priced_;
    std::vector<TariffSession> done_;
    std::function<void(const std::string&)> watcher_;
    std::thread thread_;
};

}  // namespace testsupport
