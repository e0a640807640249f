// The pool of parked sessions.
#include "pool.h"

#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace ado::detail::pool {

namespace {

// At most this many parked sessions of one text and database, and in all.
constexpr size_t kPerKey = 4;
constexpr size_t kTotal = 16;

struct Parked {
    std::string text, where;
    std::unique_ptr<Session> session;
};

using Closing = std::vector<std::unique_ptr<Session>>;

// Set once the pool is gone (at exit): sessions given back afterwards are closed at once.
std::atomic<bool> gGone{false};

class Pool {
  public:
    ~Pool() {
        Closing closing;
        {
            std::lock_guard lock(mutex_);
            CheckProcess();
            for (auto& p : parked_) closing.push_back(std::move(p.session));
            parked_.clear();
        }
        gGone = true;
    }

    std::unique_ptr<Session> Take(const std::string& text, const std::string& where) {
        for (;;) {
            std::unique_ptr<Session> s;
            {
                std::lock_guard lock(mutex_);
                CheckProcess();
                for (auto it = parked_.rbegin(); it != parked_.rend(); ++it)
                    if (it->text == text && it->where == where) {
                        s = std::move(it->session);
                        parked_.erase(std::next(it).base());
                        break;
                    }
            }
            if (!s) return nullptr;
            if (s->Current()) return s;
            // Stale (its file replaced, its schema changed): closed, the next one tried.
        }
    }

    void Give(const std::string& text, const std::string& where, std::unique_ptr<Session> s) {
        if (!s->Park()) return;
        Closing closing;
        std::lock_guard lock(mutex_);
        CheckProcess();
        if (users_[where] == 0) {
            users_.erase(where);
            closing.push_back(std::move(s));
            return;
        }
        parked_.push_back(Parked{text, where, std::move(s)});
        // The oldest go first.
        size_t same = 0;
        for (const auto& p : parked_) same += p.text == text && p.where == where;
        for (auto it = parked_.begin(); it != parked_.end() && same > kPerKey;)
            if (it->text == text && it->where == where) {
                closing.push_back(std::move(it->session));
                it = parked_.erase(it);
                --same;
            } else {
                ++it;
            }
        while (parked_.size() > kTotal) {
            closing.push_back(std::move(parked_.front().session));
            parked_.erase(parked_.begin());
        }
        // `closing` closes its sessions after the lock is released: declared before it.
    }

    void Enter(const std::string& where) {
        std::lock_guard lock(mutex_);
        CheckProcess();
        ++users_[where];
    }

    void Leave(const std::string& where) {
        Closing closing;
        std::lock_guard lock(mutex_);
        CheckProcess();
        auto u = users_.find(where);
        if (u == users_.end()) return;
        if (--u->second > 0) return;
        users_.erase(u);
        for (auto it = parked_.begin(); it != parked_.end();)
            if (it->where == where) {
                closing.push_back(std::move(it->session));
                it = parked_.erase(it);
            } else {
                ++it;
            }
    }

  private:
    // In a child process after fork() the parked sessions are the parent's: they are
    // neither used nor closed here (closing them would act on the parent's files), only
    // kept reachable.
    void CheckProcess() {
        const pid_t now = ::getpid();
        if (now == pid_) return;
        static auto* inherited = new std::vector<Session*>();
        for (auto& p : parked_) inherited->push_back(p.session.release());
        parked_.clear();
        pid_ = now;
    }

    std::mutex mutex_;
    pid_t pid_ = ::getpid();
    std::vector<Parked> parked_;  // oldest first
    std::map<std::string, long> users_;
};

Pool* ThePool() {
    if (gGone) return nullptr;
    static Pool pool;
    return gGone ? nullptr : &pool;
}

}  // namespace

std::unique_ptr<Session> Take(const std::string& text, const std::string& where) {
    Pool* p = ThePool();
    return p ? p->Take(text, where) : nullptr;
}

void Give(const std::string& text, const std::string& where, std::unique_ptr<Session> session) {
    if (Pool* p = ThePool()) p->Give(text, where, std::move(session));
}

void Enter(const std::string& where) {
    if (Pool* p = ThePool()) p->Enter(where);
}

void Leave(const std::string& where) {
    if (Pool* p = ThePool()) p->Leave(where);
}

}  // namespace ado::detail::pool
