/*
 * Plays the scripted provider over loopback TCP on one background thread, which accepts a
 * connection, reads a request, looks up its answer and sends it before accepting the next. The
 * test's thread fills the script and reads the recorded requests while that thread runs, so
 * script, requests and watcher are shared under one mutex. Waits are cut into short slices that
 * check the stop flag, which lets the destructor join the thread even in the middle of a faulty
 * answer.
 */
#include "testsupport/farlo_provider.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "reg/registry.h"
#include "testsupport/loopback.h"

namespace testsupport {
namespace {

bool SendAll(int fd, const std::string& bytes) {
    return testsupport::SendAll(fd, bytes.data(), bytes.size());
}

}  // namespace

FarloProvider::FarloProvider() {
    listenFd_ = ListenLoopback(&port_, "test provider");
    // Started last, since the loop polls the listening socket at once.
    thread_ = std::thread([this] { Loop(); });
}

FarloProvider::~FarloProvider() {
    stopping_ = true;
    // Joined before the socket is closed, so the loop cannot poll a closed descriptor.
    thread_.join();
    ::close(listenFd_);
}

void FarloProvider::RegisterService() const {
    reg::HKEY k = 0;
    reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "Software\\Ralvec\\Vask\\Services",
                        reg::KEY_ALL_ACCESS, &k, nullptr);
    reg::RegSetValueEx(k, "farlo_check", reg::REG_SZ, reg::EncodeString(std::to_string(port_)));
    reg::RegCloseKey(k);
}

std::string FarloProvider::Ok(const std::vector<std::string>& fields) {
    std::string out = "OK";
    for (const auto& f : fields) out += "!" + f;
    return out;
}

std::string FarloProvider::Error(const std::string& text) {
    return "ERROR!" + text;
}

void FarloProvider::Answer(const std::string& command, const std::string& text,
                           ProviderFaults faults) {
    std::lock_guard<std::mutex> guard(lock_);
    // Replaces an earlier answer to the command; the entry stays for later requests until replaced
    // again.
    script_[command] = {text, faults};
}

void FarloProvider::SetWatcher(std::function<void(const std::string&)> watcher) {
    std::lock_guard<std::mutex> guard(lock_);
    watcher_ = std::move(watcher);
}

std::vector<std::string> FarloProvider::Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

bool FarloProvider::Sleep(std::chrono::milliseconds d) {
    auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !stopping_;
}

void FarloProvider::Loop() {
    while (!stopping_) {
        pollfd pf{listenFd_, POLLIN, 0};
        if (::poll(&pf, 1, 50) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++connections_;
        Serve(fd);
        ::close(fd);
    }
}

// One connection: the request up to its NUL, then the scripted answer.
void FarloProvider::Serve(int fd) {
    std::string request;
    char c = 0;
    for (;;) {
        pollfd pf{fd, POLLIN, 0};
        if (stopping_) return;
        if (::poll(&pf, 1, 50) <= 0) continue;
        // One byte at a time, so nothing after the NUL is consumed. A peer that closes early ends
        // the loop too, and what arrived is still recorded and answered.
        if (::recv(fd, &c, 1, 0) != 1) break;
        request += c;
        if (c == '\0') break;
    }
    Reply reply{"ERROR!sin guion", {}};
    std::function<void(const std::string&)> watcher;
    // "AUTO!5!x" gives "AUTO!". Without a "!", npos + 1 wraps to 0 and the command is empty.
    const std::string command = request.substr(0, request.find('!') + 1);
    {
        std::lock_guard<std::mutex> guard(lock_);
        requests_.push_back(request);
        // Copied, so that a script change during the delay does not touch this answer.
        if (auto it = script_.find(command); it != script_.end()) reply = it->second;
        watcher = watcher_;
    }
    // Called with the lock released, so a watcher may itself call Requests or Answer without
    // deadlock.
    if (watcher) watcher(command + ": " + reply.text);
    const ProviderFaults& f = reply.faults;
    if (!Sleep(f.delay)) return;
    if (f.silent || f.flood) {
        if (f.flood) SendAll(fd, std::string(1000, 'x'));
        // Until the client gives up and closes.
        for (char b[64]; !stopping_;) {
            pollfd pf{fd, POLLIN, 0};
            if (::poll(&pf, 1, 50) > 0 && ::recv(fd, b, sizeof b, 0) <= 0) break;
        }
        return;
    }
    std::string bytes = reply.text;
    if (!f.closeBeforeNul) bytes += '\0';
    if (f.pieceSize == 0) {
        SendAll(fd, bytes);
        return;
    }
    // With pieceSize 4, "OK!AUT5" and its NUL go as two pieces of 4 bytes, with one pause between
    // them.
    for (size_t at = 0; at < bytes.size(); at += f.pieceSize) {
        if (at > 0 && !Sleep(f.piecePause)) return;
        if (!SendAll(fd, bytes.substr(at, f.pieceSize))) return;
    }
}

}  // namespace testsupport
