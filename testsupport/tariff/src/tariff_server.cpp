/*
 * One thread takes connections in turn and runs each dialogue to its end before accepting the
 * next. Serve collects requests up to "EA:*", then takes the script or, in priced mode, steps
 * worked out from the first UD block, and passes them to Send, which frames each one and applies
 * its faults. The connection's record is filled by that thread alone and joins done_ under lock_
 * once the socket is closed, which is what WaitSession waits for. lock_ also guards the script,
 * the priced entries and the watcher.
 */
#include "testsupport/tariff_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "reg/registry.h"
#include "rt/encoding.h"
#include "testsupport/loopback.h"

namespace testsupport {
namespace {

constexpr const char* kServicesKey = "Software\\Ralvec\\Vask\\Services";

// Without a NUL, find gives npos and the whole payload is returned.
std::string UpToNul(const std::string& payload) {
    return payload.substr(0, payload.find('\0'));
}

// The name and value pairs of a tariff block (first of a name wins).
// Hundredths as a wire number: "666.00".
std::string Cents(long long cents) {
    // The sign is written apart because the division would lose it: -5 hundredths has a whole part
    // of 0 and must read "-0.05".
    const char* sign = cents < 0 ? "-" : "";
    const long long a = cents < 0 ? -cents : cents;
    char out[32];
    std::snprintf(out, sizeof out, "%s%lld.%02lld", sign, a / 100, a % 100);
    return out;
}

// The NTAX rows priced on the item's customs value (see PricedEntry::valued).
TariffRows Valued(const TariffRows& rows, const std::map<std::string, std::string>& values) {
    // A variable that is missing or empty counts as zero.
    auto amount = [&](const char* name) {
        auto it = values.find(name);
        return it == values.end() || it->second.empty() ? 0.0 : std::stod(it->second);
    };
    // The base is held in whole hundredths, so later steps start from a rounded value. MARTFOB
    // 1000 and MARTFLE 100 alone give 110000.
    const long long base =
        std::llround(100 * (amount("MARTFOB") + amount("MARTFLE") + amount("MARTASS") +
                            amount("MARTAJUINC") - amount("MARTAJUDED")));
    TariffRows out = rows;
    for (auto& row : out) {
        // Cells 4 and 5 are overwritten below, so a row too short to have them stays as the
        // fixture wrote it.
        if (row.size() < 6) continue;
        // With a base of 110000 and a rate of "12.5" this is 13750 hundredths, written "137.50",
        // beside a base of "1100.00".
        row[4] = Cents(std::llround(std::stod(row[3]) * static_cast<double>(base) / 100));
        row[5] = Cents(base);
    }
    return out;
}

// Reads the separators from the header, which must end in "):", then walks the body. A text
// without that ending gives no values.
std::map<std::string, std::string> BlockValues(const std::string& text) {
    std::map<std::string, std::string> values;
    size_t colon = text.find("):");
    if (colon == std::string::npos) return values;
    auto sep = [&](const char* key, char fallback) {
        // Each key is four characters long, so its separator is the byte at + 4. It must lie
        // before the closing parenthesis, or a match in the body would pass for a header
        // parameter.
        size_t at = text.find(key);
        return at != std::string::npos && at + 4 < colon ? text[at + 4] : fallback;
    };
    char ifs = sep("IFS=", '\x02'), eol = sep("EOL=", '\x03'), eob = sep("EOB=", '\x04');
    std::string name, field;
    bool inValue = false;
    for (size_t i = colon + 2; i < text.size(); ++i) {
        char c = text[i];
        // Only the first IFS of a line divides name from value; with '@' as IFS, "A@1@2" gives A
        // the value "1@2".
        if (c == ifs && !inValue) {
            name = field;
            field.clear();
            inValue = true;
        } else if (c == eol || c == eob) {
            // emplace leaves an earlier value of the same name in place. Text after the last EOL
            // or EOB is not filed.
            values.emplace(rt::Cp1252ToUtf8(name), rt::Cp1252ToUtf8(field));
            field.clear();
            inValue = false;
        } else {
            field += c;
        }
    }
    return values;
}

}  // namespace

std::string TariffSession::Text(size_t i) const {
    return i < messages.size() ? UpToNul(messages[i]) : std::string();
}

TariffServer::TariffServer() {
    listenFd_ = ListenLoopback(&port_, "tariff server");
    // Started once listenFd_ is set, because Accept uses it straight away.
    thread_ = std::thread([this] { Accept(); });
}

TariffServer::~TariffServer() {
    // The order matters: the flag first, so that woken waits see it, then the notice for Pause and
    // the shutdown for accept4, then the join. The descriptor is closed only when the thread can
    // no longer use it.
    stopping_ = true;
    {
        std::lock_guard<std::mutex> guard(lock_);
        changed_.notify_all();
    }
    ::shutdown(listenFd_, SHUT_RDWR);
    thread_.join();
    ::close(listenFd_);
}

void TariffServer::RegisterService(const std::string& name) const {
    reg::HKEY k = 0;
    if (reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, kServicesKey, reg::KEY_ALL_ACCESS, &k) !=
        reg::ERROR_SUCCESS)
        throw std::runtime_error("tariff server: cannot open the services table");
    long rc = reg::RegSetValueEx(k, name, reg::REG_SZ, reg::EncodeString(PortText()));
    // Closed before the result is checked, so the key is released on failure too.
    reg::RegCloseKey(k);
    if (rc != reg::ERROR_SUCCESS) throw std::runtime_error("tariff server: cannot file " + name);
}

// Rows {"A", "1"} and {"B", "2"} under tag UPOS with no parameters give "UPOS:A@1", a line feed,
// then "B@2*".
TariffStep TariffServer::Answer(const std::string& tag, const TariffRows& rows,
                                const std::vector<std::pair<std::string, char>>& params) {
    char ifs = '@', eol = '\n', eob = '*', mod = 'B';
    std::string text = tag;
    if (!params.empty()) {
        text += '(';
        for (size_t i = 0; i < params.size(); ++i) {
            const auto& [key, v] = params[i];
            // A known key both changes the separator used below and is written in the header, so
            // the two cannot disagree. Other keys are only written.
            if (key == "IFS") ifs = v;
            if (key == "EOL") eol = v;
            if (key == "EOB") eob = v;
            if (key == "MOD") mod = v;
            text += (i ? "," : "") + key + "=" + std::string(1, v);
        }
        text += ')';
    }
    text += ':';
    if (rows.empty()) text += '*';
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t f = 0; f < rows[r].size(); ++f) {
            if (f) text += ifs;
            text += rt::Utf8ToCp1252(rows[r][f]);
        }
        // The last row ends with EOB only in mode 'B'; in another mode it ends with EOL like the
        // rest.
        text += (r + 1 == rows.size() && mod == 'B') ? eob : eol;
    }
    TariffStep step = Text(std::move(text));
    step.reply = tag == "AOPT" || tag == "TXT" || tag == "COM";
    return step;
}

TariffStep TariffServer::Text(std::string text) {
    TariffStep step;
    step.text = std::move(text);
    return step;
}

void TariffServer::SetScript(std::vector<TariffStep> steps) {
    std::lock_guard<std::mutex> guard(lock_);
    script_ = std::move(steps);
    // Serve prefers priced_ whenever it is set, so it must be cleared for the script to count.
    priced_.reset();
}

void TariffServer::SetPriced(std::vector<PricedEntry> entries) {
    std::lock_guard<std::mutex> guard(lock_);
    // An empty list still turns priced mode on, and each request is then answered STOP.
    priced_ = std::move(entries);
}

TariffSession TariffServer::WaitSession(int n, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> guard(lock_);
    // n must be at least 1. Connections are served one at a time, so done_ is in the order they
    // were accepted and n picks the nth.
    if (!changed_.wait_for(guard, timeout, [&] { return done_.size() >= size_t(n); }))
        throw std::runtime_error("tariff server: connection " + std::to_string(n) +
                                 " did not end in time");
    return done_[static_cast<size_t>(n - 1)];
}

std::vector<TariffSession> TariffServer::Sessions() const {
    std::lock_guard<std::mutex> guard(lock_);
    return done_;
}

bool TariffServer::Pause(std::chrono::milliseconds d) {
    std::unique_lock<std::mutex> guard(lock_);
    // False means the server is stopping and the caller should give up. The wait takes lock_
    // itself, so callers must not hold it.
    return !changed_.wait_for(guard, d, [this] { return stopping_.load(); });
}

void TariffServer::Accept() {
    while (!stopping_) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // the listening socket was shut down
        }
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // A client that stops reading cannot hold the server (and its destructor) for ever.
        timeval limit{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        // Raised on accepting, while done_ grows only at the end, so Connections can run ahead of
        // Sessions.
        ++connections_;
        TariffSession s;
        Serve(fd, s);
        ::close(fd);
        // Built before the record is moved into done_, which leaves s without its contents.
        std::string line = "dialogue: " + std::to_string(s.messages.size()) + " messages, answers";
        for (const std::string& a : s.sent)
            line += " " + a.substr(0, a.find_first_of(std::string("(:\0", 3)));
        std::function<void(const std::string&)> watcher;
        {
            std::lock_guard<std::mutex> guard(lock_);
            done_.push_back(std::move(s));
            changed_.notify_all();
            watcher = watcher_;
        }
        // Called without lock_, so the watcher may use the server's methods. WaitSession can
        // return before this call is made.
        if (watcher) watcher(line);
    }
}

void TariffServer::SetWatcher(std::function<void(const std::string&)> watcher) {
    std::lock_guard<std::mutex> guard(lock_);
    watcher_ = std::move(watcher);
}

bool TariffServer::Read(int fd, std::string* payload) {
    // The ninth byte stays zero and ends the digits for strtol.
    char head[9] = {};
    if (!ReadExactly(fd, head, 8, stopping_)) return false;
    char* end = nullptr;
    long n = std::strtol(head, &end, 10);
    if (*end != '\0' || n < 0) return false;
    payload->assign(static_cast<size_t>(n), '\0');
    // A length of zero is a valid packet with an empty payload.
    return n == 0 || ReadExactly(fd, payload->data(), payload->size(), stopping_);
}

// True means the connection can go on to the next step. The faults that close it return false even
// though their bytes were sent.
bool TariffServer::Send(int fd, const TariffStep& step, TariffSession& s) {
    if (step.delay.count() > 0 && !Pause(step.delay)) return false;
    std::string packet;
    if (step.raw) {
        packet = *step.raw;
        s.sent.push_back(packet);
    } else {
        std::string payload = step.text;
        if (step.nul) payload.push_back('\0');
        // Recorded before sending, so sent also holds answers that were cut short or failed on the
        // way.
        s.sent.push_back(payload);
        char len[16];
        // The length includes the NUL: "TXT_OK" is announced as "00000007".
        std::snprintf(len, sizeof len, "%08zu", payload.size());
        std::string head = step.length ? *step.length : std::string(len);
        if (step.closeAfterLength) {
            SendAll(fd, head.data(), head.size());
            return false;
        }
        if (step.closeMidAnswer) {
            // Half is rounded down: a payload of 7 bytes sends 3 after the length, so the client
            // is left waiting for the rest.
            std::string half = head + payload.substr(0, payload.size() / 2);
            SendAll(fd, half.data(), half.size());
            return false;
        }
        packet = head + payload;
    }
    if (step.pieceSize == 0) return SendAll(fd, packet.data(), packet.size());
    // The pieces run over the whole packet, length digits included, so a size of 5 splits the
    // length itself. The pause falls between pieces, never before the first.
    for (size_t at = 0; at < packet.size(); at += step.pieceSize) {
        if (at > 0 && step.piecePause.count() > 0 && !Pause(step.piecePause)) return false;
        if (!SendAll(fd, packet.data() + at, std::min(step.pieceSize, packet.size() - at)))
            return false;
    }
    return true;
}

std::vector<TariffStep> TariffServer::PricedSteps(const std::string& udBlock) const {
    auto values = BlockValues(udBlock);
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& e : *priced_) {
        auto it = values.find(e.variable);
        if (it == values.end() || it->second != e.value) continue;
        // The first matching entry decides. One without rows gives no steps, and the client then
        // gets "TXT_OK" alone.
        std::vector<TariffStep> steps;
        if (!e.upos.empty()) steps.push_back(Answer("UPOS", e.upos));
        if (!e.ntax.empty())
            steps.push_back(Answer("NTAX", e.valued ? Valued(e.ntax, values) : e.ntax));
        return steps;
    }
    return {Answer("STOP", {{"Posicion sin tarifa"}})};
}

void TariffServer::Serve(int fd, TariffSession& s) {
    std::string m;
    std::string udBlock;
    for (;;) {
        if (!Read(fd, &m)) return;
        s.messages.push_back(m);
        std::string text = UpToNul(m);
        // Only the first UD block is kept for pricing; later ones are just recorded.
        if (text.rfind("UD(", 0) == 0 && udBlock.empty()) udBlock = text;
        if (text == "EA:*") break;
    }
    // "EA:*" is already in messages, so it counts among the requests.
    s.requests = s.messages.size();
    std::vector<TariffStep> steps;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Copied because sending can block, and Pause needs lock_.
        steps = script_;
    }
    bool priced;
    {
        std::lock_guard<std::mutex> guard(lock_);
        priced = priced_.has_value();
    }
    if (priced) steps = PricedSteps(udBlock);
    TariffStep done = Text("TXT_OK");
    // Sent as an ordinary last step, so it gets the same framing and record as the others.
    steps.push_back(done);
    bool open = true;
    for (const auto& step : steps) {
        // open stays true, so the loop at the end keeps reading until the client closes.
        if (step.silent) break;
        if (!Send(fd, step, s)) {
            // Skips the final reading loop, so Accept closes the socket at once and the client
            // sees the cut.
            open = false;
            break;
        }
        if (step.resetAfter) {
            // Lingering for zero seconds makes close drop the connection with a reset in place of
            // the normal ending.
            linger hard{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::shutdown(fd, SHUT_RD);
            return;  // the close that follows resets the connection
        }
        if (step.reply) {
            if (!Read(fd, &m)) return;
            s.messages.push_back(m);
            s.replies.push_back(m);
        }
        // The loop takes steps by reference, so comparing addresses finds the last one even if a
        // script step has the same text.
        if (&step == &steps.back()) {
            // After "TXT_OK": the closing message, and whatever else comes until the close.
            while (Read(fd, &m)) {
                s.messages.push_back(m);
                if (UpToNul(m) == "END:*") s.endReceived = true;
            }
            return;
        }
    }
    // Silent, or the client went its way: record what it still sends until it closes.
    while (open && Read(fd, &m)) s.messages.push_back(m);
}

}  // namespace testsupport
