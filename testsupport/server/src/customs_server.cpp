/*
 * Worker threads accept loopback connections, each carrying one request and at most one reply
 * behind an eight-digit decimal length. Serve reads the request, applies the configured faults and
 * sends the text from Answer, which splits the stream, finds the handler by service name and turns
 * its outcome into a reply. Text is CP1252 on the wire and UTF-8 in the buffers. lock_ guards the
 * shared settings and records but is released while handlers and the watcher run. Stop sets
 * stopping_, wakes the pauses and shuts the listening socket down before joining.
 */
#include "testsupport/customs_server.h"

#include "testsupport/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "rt/encoding.h"
#include "rt/error.h"
#include "vostrin/vostrin.h"

namespace testsupport {
namespace {

// Parse, MakeStream and Answer must agree on the positions: 0 call type, 1 host, 2 work space, 3
// user, 4 password, 5 service, 6 transaction id, 7 status, 8 error, 9 data length.
constexpr int kFields = 10;

struct Stream {
    std::string fields[kFields];
    std::string data;
};

// The ten "~" fields, and the data as the last n bytes of the stream.
bool Parse(const std::string& s, Stream* out) {
    size_t pos = 0;
    for (auto& f : out->fields) {
        size_t t = s.find('~', pos);
        if (t == std::string::npos) return false;
        f = s.substr(pos, t - pos);
        pos = t + 1;
    }
    char* end = nullptr;
    long n = std::strtol(out->fields[9].c_str(), &end, 10);
    // After ten separators pos is at most s.size(), so the subtraction cannot wrap. An empty
    // length field reads as 0 and is accepted.
    if (*end != '\0' || n < 0 || static_cast<size_t>(n) > s.size() - pos) return false;
    // Counting from the end skips surplus bytes: a length of 3 with "abcde" left gives "cde".
    out->data = s.substr(s.size() - static_cast<size_t>(n));
    return true;
}

std::string MakeStream(int32_t callType, const ServiceCall& c, const std::string& txid,
                       int32_t status, const std::string& error, const std::string& data) {
    std::string s = std::to_string(callType) + "~" + c.host + "~" + c.workSpace + "~" + c.userId +
                    "~" + c.password + "~" + c.service + "~" + txid + "~" + std::to_string(status) +
                    "~" + error + "~" + std::to_string(data.size()) + "~";
    return s + data;
}

}  // namespace

CustomsServer::CustomsServer(int workers) {
    listenFd_ = ListenLoopback(&port_, "test server", 128);
    ReloadSettings();
    // Started last, since a worker uses listenFd_ at once and checkCode_ with its first request.
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

CustomsServer::~CustomsServer() {
    Stop();
}

void CustomsServer::Stop() {
    // Only the first call does the work, so the destructor may follow an explicit Stop.
    if (stopping_.exchange(true)) return;
    {
        // Taking lock_ after the flag is set means a Sleep that has just found it false is already
        // waiting when the notice comes, and cannot miss it.
        std::lock_guard<std::mutex> guard(lock_);
        wake_.notify_all();
    }
    ::shutdown(listenFd_, SHUT_RDWR);  // wakes the workers waiting in accept
    // Joined before the close, so that no worker calls accept4 on a descriptor number already
    // given back.
    for (auto& w : workers_) w.join();
    ::close(listenFd_);
}

void CustomsServer::Handle(const std::string& service, Handler handler) {
    std::lock_guard<std::mutex> guard(lock_);
    handlers_[service] = std::move(handler);
}

void CustomsServer::SetFaults(const Faults& faults) {
    std::lock_guard<std::mutex> guard(lock_);
    faults_ = faults;
}

void CustomsServer::ReloadSettings() {
    auto s = wendar32::LoadCheckCodeSettings();
    std::lock_guard<std::mutex> guard(lock_);
    checkCode_ = s;
}

void CustomsServer::RequireCheckCode(bool on) {
    std::lock_guard<std::mutex> guard(lock_);
    requireCheckCode_ = on;
}

// Counts the requests that got as far as a handler, even if it then refused. Seen also lists those
// turned away earlier, for their check code or an unknown service.
int CustomsServer::Calls(const std::string& service) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = calls_.find(service);
    return it == calls_.end() ? 0 : it->second;
}

void CustomsServer::SetWatcher(std::function<void(const std::string&)> watcher) {
    std::lock_guard<std::mutex> guard(lock_);
    watcher_ = std::move(watcher);
}

bool CustomsServer::Watched() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<bool>(watcher_);
}

void CustomsServer::Report(const std::string& line) const {
    // Copied, then called without lock_, which is not recursive, so a watcher may use the server's
    // own methods. Several workers can call it at the same time.
    std::function<void(const std::string&)> watcher;
    {
        std::lock_guard<std::mutex> guard(lock_);
        watcher = watcher_;
    }
    if (watcher) watcher(line);
}

std::vector<std::string> CustomsServer::Seen() const {
    std::lock_guard<std::mutex> guard(lock_);
    return seen_;
}

std::string CustomsServer::LastRequest() const {
    std::lock_guard<std::mutex> guard(lock_);
    return lastRequest_;
}

std::string CustomsServer::LastReply() const {
    std::lock_guard<std::mutex> guard(lock_);
    return lastReply_;
}

bool CustomsServer::Sleep(std::chrono::milliseconds d) {
    std::unique_lock<std::mutex> guard(lock_);
    // True when the whole time passed, false when the server is stopping.
    return !wake_.wait_for(guard, d, [this] { return stopping_.load(); });
}

void CustomsServer::Work() {
    // One registration for the worker's life: the buffers of each request share it.
    EheInitThread();
    while (!stopping_) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // the listening socket was shut down
        }
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ++connections_;
        Serve(fd);
        ::close(fd);
    }
    EheDeInitThread();
}

// Reads n bytes, giving up when the peer closes or the server stops.
bool CustomsServer::ReadExactly(int fd, char* out, size_t n) {
    return testsupport::ReadExactly(fd, out, n, stopping_);
}

void CustomsServer::Serve(int fd) {
    char header[9] = {};
    if (!ReadExactly(fd, header, 8)) return;
    char* end = nullptr;
    long n = std::strtol(header, &end, 10);
    if (*end != '\0' || n < 0) return;
    std::string payload(static_cast<size_t>(n), '\0');
    if (n > 0 && !ReadExactly(fd, payload.data(), payload.size())) return;

    Faults f;
    {
        // The count goes down in the shared faults_, so a dropFirst of 2 drops two requests in
        // total, whichever workers take them. The copy in f then stays fixed for this request.
        std::lock_guard<std::mutex> guard(lock_);
        lastRequest_ = payload;
        if (faults_.dropFirst > 0) {
            --faults_.dropFirst;
            return;  // closed unanswered
        }
        f = faults_;
    }
    if (f.silent) {
        // Keep the connection open and unanswered until the client gives up.
        char c;
        while (!stopping_) {
            // The 50 ms limit lets the loop notice stopping_; bytes the client sends meanwhile are
            // thrown away.
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && ::recv(fd, &c, 1, 0) <= 0) return;
        }
        return;
    }
    if (f.delay.count() > 0 && !Sleep(f.delay)) return;

    // A raw reply bypasses Answer, so no handler runs and Calls and Seen do not change.
    std::string reply = f.rawReply ? *f.rawReply : Answer(payload);
    {
        std::lock_guard<std::mutex> guard(lock_);
        lastReply_ = reply;
    }
    char len[16];
    std::snprintf(len, sizeof len, "%08zu", reply.size());
    std::string head = f.header ? *f.header : std::string(len);
    if (f.pieceSize == 0 && !f.closeAfterHeader) {
        std::string packet = head + reply;
        SendAll(fd, packet.data(), packet.size());
        return;
    }
    if (!SendAll(fd, head.data(), head.size()) || f.closeAfterHeader) return;
    // pieceSize is not zero here: zero either took the single-packet path or returned with
    // closeAfterHeader. Ten bytes in pieces of 4 go as 4, 4 and 2.
    for (size_t at = 0; at < reply.size(); at += f.pieceSize) {
        if (at > 0 && f.piecePause.count() > 0 && !Sleep(f.piecePause)) return;
        if (!SendAll(fd, reply.data() + at, std::min(f.pieceSize, reply.size() - at))) return;
    }
}

std::string CustomsServer::Answer(const std::string& payload) {
    static std::atomic<long> txCounter{0};
    Stream in;
    wendar32::SrvBuf request;
    wendar32::SrvBuf answer;
    ServiceCall call(request, answer);
    // A malformed stream gets an error reply but leaves no trace in Seen, Calls or the watcher.
    if (!Parse(payload, &in))
        return MakeStream(0, call, "", 0, "flujo de transaccion invalido", "");
    call.callType = std::atoi(in.fields[0].c_str());
    call.host = in.fields[1];
    call.workSpace = in.fields[2];
    call.userId = in.fields[3];
    call.password = in.fields[4];
    call.service = in.fields[5];
    call.txid = in.fields[6];
    call.data = in.data;
    // The reply carries this new id, while the one the client sent reaches the handler in
    // call.txid. The counter is shared by every server in the process.
    std::string txid = "TX" + std::to_string(++txCounter);

    Handler handler;
    bool requireCode;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The user field is compared with the code computed over the data bytes. This is done even
        // when no code is required, so a handler can look at the result.
        call.checkCodeValid =
            call.userId == wendar32::CheckCode(in.data.data(), in.data.size(), checkCode_);
        seen_.push_back(call.service);
        auto it = handlers_.find(call.service);
        // Copied so that the handler runs unlocked and Handle may replace it meanwhile.
        if (it != handlers_.end()) handler = it->second;
        requireCode = requireCheckCode_;
    }
    auto refuse = [&](const std::string& text) {
        Report(call.service + ": refused: " + text);
        return MakeStream(call.callType, call, txid, 0, text, "");
    };
    if (requireCode && !call.checkCodeValid) return refuse("codigo de control invalido");
    if (!handler) return refuse("servicio desconocido [" + call.service + "]");
    {
        std::lock_guard<std::mutex> guard(lock_);
        ++calls_[call.service];
    }
    try {
        std::string text(in.data.c_str());  // the buffer text ends at its NUL
        if (!text.empty()) request.FromStr(rt::Cp1252ToUtf8(text));
        handler(call);
    } catch (const rt::Error& e) {
        // A handler refuses by throwing rt::Error or by returning with a replyStatus other than 1.
        return refuse(e.Description());
    }
    if (call.replyStatus != 1) return refuse(call.replyError);
    std::string data = rt::Utf8ToCp1252(answer.ToStr());
    // The NUL counts in the length field: an answer "OK" travels as 3 bytes.
    data.push_back('\0');
    if (Watched()) {
        std::string status;  // line 0 field 0, when the answer has one
        try {
            status = answer.GetField(0, 0);
        } catch (const rt::Error&) {
        }
        Report(call.service + ": " + status);
    }
    return MakeStream(call.callType, call, txid, 1, call.replyError, data);
}

}  // namespace testsupport
