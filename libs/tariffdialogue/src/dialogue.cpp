#include "tariffdialogue/dialogue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include "forms/host.h"
#include "rt/encoding.h"
#include "vostrin/vostrin.h"

namespace tariffdialogue {

// The dialogue's I/O thread, made at the first call and kept for the next ones. Each call
// registers it with the transport in its first job and releases it in its last, so the
// connection, the packets and the error record of one call live there and every call
// starts afresh. Do runs one job on it while the calling thread keeps the host's events
// flowing; Post queues one and lets the caller go on.
class Dialogue::Io {
  public:
    Io() : thread_([this] { Loop(); }) {}
    ~Io() {
        cancel_ = true;
        {
            std::lock_guard<std::mutex> guard(lock_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Io(const Io&) = delete;
    Io& operator=(const Io&) = delete;

    // Runs job on the I/O thread. With pump, the calling thread meanwhile calls
    // forms::DoEvents about every 20 ms under a busy scope; an exception from it cancels
    // the transport's wait, and reaches the caller once the job has ended.
    void Do(std::function<void()> job, bool pump = true) {
        Post(std::move(job));
        Wait(pump);
    }

    // Queues job after those already posted and returns at once: the caller goes on
    // meanwhile, and the next Wait (or Do) waits for it too. The number it gives is the
    // job's turn, for WaitFor.
    uint64_t Post(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            jobs_.push_back(std::move(job));
            pending_.fetch_add(1, std::memory_order_release);
        }
        wake_.notify_one();
        return ++posted_;
    }

    // Waits until every job posted has ended, as Do says; the first exception of one of
    // them reaches the caller.
    //
    // The jobs of one call follow each other closely and most end within a loopback
    // round trip, so each side first watches the other for a short while before it
    // sleeps: a hand-off then costs no wake-up of a sleeping thread.
    void Wait(bool pump = true) { WaitFor(posted_, pump); }

    // Waits, as Wait does, until the job of that turn and those before it have ended.
    void WaitFor(uint64_t turn, bool pump = true) {
        const auto ended = [this, turn] { return ended_.load(std::memory_order_acquire) >= turn; };
        if (!Watch(std::chrono::microseconds(300), ended)) {
            std::unique_lock<std::mutex> guard(lock_);
            if (!pump) {
                finished_.wait(guard, ended);
            } else {
                forms::BusyScope busy;
                while (!finished_.wait_for(guard, std::chrono::milliseconds(20), ended)) {
                    guard.unlock();
                    try {
                        forms::DoEvents();
                    } catch (...) {
                        cancel_ = true;
                        guard.lock();
                        finished_.wait(guard, ended);
                        failure_ = nullptr;  // the event loop's failure is the one to report
                        throw;
                    }
                    guard.lock();
                }
            }
        }
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

    PckRec receive{};

    // The first and last steps of a call, on the I/O thread.
    void Register() {
        EheInitThread();
        SessionSetCancel(&Io::Cancelled, this);
    }
    void Release() {
        PckFreeData(&receive);
        SessionSetCancel(nullptr, nullptr);
        EheDeInitThread();
    }
    // A new call: a cancel of the last one is forgotten.
    void Begin() { cancel_ = false; }

  private:
    static int32_t Cancelled(void* self) { return static_cast<Io*>(self)->cancel_ ? 1 : 0; }

    // Watches ready for the time given: first with the processor's spin-wait hint
    // between looks, then giving the processor up between them, so that on a busy
    // machine the awaited thread gets to run.
    template <typename Ready>
    static bool Watch(std::chrono::microseconds span, Ready ready) {
        const auto until = std::chrono::steady_clock::now() + span;
        for (int round = 0;; ++round) {
            for (int i = 0; i < 64; ++i) {
                if (ready()) return true;
                Relax();
            }
            if (std::chrono::steady_clock::now() >= until) return ready();
            if (round >= 8) std::this_thread::yield();
        }
    }
    static void Relax() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }

    bool Idle() const {
        return pending_.load(std::memory_order_acquire) == 0;
    }

    void Loop() {
        for (;;) {
            // The caller's next job comes once it has handled an answer.
            Watch(std::chrono::microseconds(500), [this] { return !Idle(); });
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> guard(lock_);
                wake_.wait(guard, [this] { return quit_ || !jobs_.empty(); });
                if (jobs_.empty()) break;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            try {
                job();
            } catch (...) {
                if (!failure_) failure_ = std::current_exception();
            }
            job = nullptr;
            {
                std::lock_guard<std::mutex> guard(lock_);
                ended_.fetch_add(1, std::memory_order_release);
                pending_.fetch_sub(1, std::memory_order_release);
            }
            finished_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<std::function<void()>> jobs_;  // posted, not begun
    std::atomic<int> pending_{0};             // posted and not ended
    uint64_t posted_ = 0;                     // jobs posted (by the calling thread)
    std::atomic<uint64_t> ended_{0};          // jobs ended
    bool quit_ = false;
    std::exception_ptr failure_;  // written by the I/O thread before its job ends, read after
    std::atomic<bool> cancel_{false};
    std::thread thread_;  // last: starts once the members above exist
};

Dialogue::Dialogue(const StringTable& table, TextNumbers numbers)
    : table_(table), numbers_(numbers) {}

Dialogue::~Dialogue() = default;

bool Dialogue::Run(const std::string& host, const std::string& port,
                   const std::vector<std::string>& requests, const Dispatch& dispatch,
                   const std::function<void()>& closing, const std::function<void()>& meanwhile) {
    if (busy_) {
        if (!refused_) before_ = msgError_;
        refused_ = true;
        msgError_ = std::string(kBusyText);
        return false;
    }
    busy_ = true;
    msgError_.clear();
    if (!thread_) thread_ = std::make_unique<Io>();
    Io& io = *thread_;
    io.Begin();
    ahead_.clear();
    closeTurn_ = 0;
    // Every way out ends the connection and the call's transport context.
    struct Finish {
        Dialogue& d;
        ~Finish() {
            const bool session = d.connected_;
            Io* io = d.io_;
            // The last job ends the connection and the thread's transport context while
            // the caller goes on: the I/O thread runs it before any job of a later call
            // (a later call starts afresh), and ~Io runs it before the thread ends.
            io->Post([session, io] {
                try {
                    if (session) SessionEnd();
                    io->Release();
                } catch (...) {
                    // Nothing is left to report to.
                }
            });
            // "END:*" went out while closing ran; its failure says so, as a failed send does.
            if (d.closeTurn_ != 0) {
                try {
                    io->WaitFor(d.closeTurn_, false);
                } catch (...) {
                    // As above.
                }
                if (!d.closeSent_) d.msgError_ = d.Text(d.numbers_.sendFailed);
            }
            d.closeTurn_ = 0;
            d.ahead_.clear();
            d.sock_ = -1;
            d.connected_ = false;
            d.io_ = nullptr;
            d.busy_ = false;
            // A call refused meanwhile does not leave its text over this call's outcome.
            if (d.refused_ && d.msgError_ == kBusyText) d.msgError_ = d.before_;
            d.refused_ = false;
        }
    } finish{*this};
    io_ = &io;
    std::string first;
    if (!Open(host, port, requests, &first, meanwhile)) return false;
    return RunConnected(std::move(first), dispatch, closing);
}

// Every way out of here is followed by Run's last job, which ends the connection with
// the release of the thread's context.
bool Dialogue::RunConnected(std::string text, const Dispatch& dispatch,
                            const std::function<void()>& closing) {
    for (;;) {
        if (text == kDone) break;
        ParsedAnswer parsed = ParseAnswer(text);
        text.clear();
        if (!parsed.answer) {
            InternalError(kMessageParsing, parsed.fault);
            return false;
        }
        if (!dispatch(*this, *parsed.answer)) return false;
        if (!Receive(&text)) return false;
    }
    // "END:*" is sent on the I/O thread while closing runs here; the call's last job, queued
    // after it, ends the connection. The server sees the same bytes in the same order, the
    // close after closing, and the caller waits once for both. A failure of the send sets
    // MsgError when that job has run, nothing more.
    if (connected_) {
        closeSent_ = false;
        closeTurn_ = io_->Post([this] { closeSent_ = SendOnIo({kClose}); });
    } else {
        SendWire(kClose);
    }
    if (closing) closing();
    return true;
}

// Opens the connection, sends the requests and reads the first answer in one job of
// the I/O thread; meanwhile runs here as it goes.
bool Dialogue::Open(const std::string& host, const std::string& port,
                    const std::vector<std::string>& requests, std::string* first,
                    const std::function<void()>& meanwhile) {
    enum class Step { Opened, NotOpened, NotSent, NotReceived } step = Step::NotOpened;
    int32_t error = 0;
    std::string fnc, msg, cause;
    const bool record = numbers_.openFormat != 0;
    const uint64_t turn = io_->Post([&] {
        io_->Register();
        const int sock =
            SocketConnect(rt::Utf8ToCp1252(host).c_str(), rt::Utf8ToCp1252(port).c_str());
        if (sock == -1) {
            if (!record) return;
            error = ErrGetError();
            fnc = rt::Cp1252ToUtf8(ErrGetFnc());
            msg = rt::Cp1252ToUtf8(ErrGetMsg());
            cause = rt::Cp1252ToUtf8(ErrGetCause());
            return;
        }
        // Marked at once, so that a failure of the host's event loop during this job
        // still ends the session with the call.
        SessionSet(sock, sock);
        connected_ = true;
        sock_ = sock;
        if (!SendOnIo({requests.begin(), requests.end()}))
            step = Step::NotSent;
        else if (!ReceiveOnIo(first))
            step = Step::NotReceived;
        else
            step = Step::Opened;
    });
    if (meanwhile) {
        try {
            meanwhile();
        } catch (...) {
            // The job uses what is here: it ends first, and what it opened ends with Run.
            try {
                io_->WaitFor(turn, false);
            } catch (...) {
                // The failure of meanwhile is the one to report.
            }
            throw;
        }
    }
    io_->WaitFor(turn);
    switch (step) {
        case Step::Opened:
            return true;
        case Step::NotOpened:
            if (record)
                msgError_ =
                    Fill(Text(numbers_.openFormat),
                         {Text(numbers_.openFailed), host, std::to_string(error), fnc, msg, cause});
            else
                msgError_ = Text(numbers_.openFailed) + host;
            return false;
        case Step::NotSent:
            msgError_ = Text(numbers_.sendFailed);
            break;
        case Step::NotReceived:
            msgError_ = Text(numbers_.receiveFailed);
            break;
    }
    End();
    return false;
}

bool Dialogue::SendText(std::string_view utf8) {
    return SendWire(rt::Utf8ToCp1252(utf8));
}

bool Dialogue::SendCancel() {
    return SendWire(std::string_view(&kCancelMarker, 1));
}

bool Dialogue::SendWire(std::string_view bytes) {
    bool ok = false;
    if (connected_ && io_ != nullptr) io_->Do([&] { ok = SendOnIo({bytes}); });
    if (!ok) {
        msgError_ = Text(numbers_.sendFailed);
        End();
    }
    return ok;
}

bool Dialogue::Receive(std::string* text) {
    bool ok = false;
    if (connected_ && !ahead_.empty()) {
        // Read already, with the answer before it: no job for the I/O thread.
        ok = ahead_.front().has_value();
        if (ok) *text = std::move(*ahead_.front());
        ahead_.pop_front();
    } else if (connected_ && io_ != nullptr) {
        io_->Do([&] { ok = ReceiveOnIo(text); });
    }
    if (!ok) {
        msgError_ = Text(numbers_.receiveFailed);
        End();
    }
    return ok;
}

// On the I/O thread: the messages in order, each with its NUL, stopping at the first
// that fails. The transport hands all their pieces to the system at once and holds them
// back until the last: the same bytes in the same order, but the server is woken once
// for the batch rather than for every piece.
bool Dialogue::SendOnIo(const std::vector<std::string_view>& messages) {
    // Each payload is the message with its NUL; a message too long for the eight digits
    // stops the batch there, after the messages before it.
    std::vector<std::string> payloads;
    payloads.reserve(messages.size());
    bool ok = true;
    for (std::string_view bytes : messages) {
        if (bytes.size() >= 99999999) {
            ok = false;
            break;
        }
        payloads.emplace_back().reserve(bytes.size() + 1);
        payloads.back().append(bytes).push_back('\0');
    }
    std::vector<PckRec> packets(payloads.size());
    for (size_t i = 0; i < payloads.size(); ++i)
        packets[i] = PckRec{payloads[i].data(), static_cast<int32_t>(payloads[i].size())};
    if (!packets.empty() &&
        SessionPacketsSend(packets.data(), static_cast<int32_t>(packets.size())) == 0)
        ok = false;
    return ok;
}

namespace {

// Whether a whole packet (its eight digits and the payload they state) is already waiting
// on the socket, so that receiving it cannot wait for the server.
bool PacketWaiting(int sock) {
    int waiting = 0;
    if (sock < 0 || ::ioctl(sock, FIONREAD, &waiting) != 0 || waiting < 8) return false;
    char digits[8];
    if (::recv(sock, digits, sizeof digits, MSG_PEEK | MSG_DONTWAIT) != 8) return false;
    long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;  // the receive that is asked for reports it
        n = n * 10 + (c - '0');
    }
    return waiting - 8 >= n;
}

}  // namespace

// On the I/O thread: one answer, its text up to the NUL. Answers that have already
// arrived whole after it are taken too, in order, and Receive hands them out without a
// job: the server sent them before seeing anything more of ours, so reading them now or
// after the dispatch of this one gives the same texts. Only whole packets are taken, so a
// wait, a time-out or a broken packet stays with the receive that is asked for.
bool Dialogue::ReceiveOnIo(std::string* text) {
    const auto one = [this](std::string* out) {
        PckFreeData(&io_->receive);
        if (SessionPacketReceive(&io_->receive) != 1) return false;
        *out = std::string(
            PayloadText(PckGetData(&io_->receive), static_cast<size_t>(PckGetLen(&io_->receive))));
        return true;
    };
    if (!one(text)) return false;
    // Up to "TXT_OK": what follows it is read by the closing steps, if at all.
    bool done = *text == kDone;
    while (!done && ahead_.size() < kReadAhead && PacketWaiting(sock_)) {
        std::string next;
        if (!one(&next)) {
            ahead_.emplace_back(std::nullopt);
            break;
        }
        done = next == kDone;
        ahead_.emplace_back(std::move(next));
    }
    return true;
}

void Dialogue::End() {
    if (io_ == nullptr) return;
    const bool session = connected_;
    connected_ = false;
    ahead_.clear();
    io_->Do(
        [&] {
            PckFreeData(&io_->receive);
            if (session) SessionEnd();
        },
        false);
}

void Dialogue::InternalError(int first, int second) {
    std::string text = Fill(table_.Base(numbers_.reportFormat), {Text(first), Text(second)});
    SendCancel();
    forms::MsgBox(text, forms::mb::OKOnly | forms::mb::Exclamation, Text(numbers_.reportCaption));
    msgError_ = Text(numbers_.reportFailed);
}

}  // namespace tariffdialogue
