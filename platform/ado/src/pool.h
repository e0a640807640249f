#pragma once
// Open sessions kept between a connection's Close and the next Open of the same
// connection text, so that opening and closing per call costs little.
#include <memory>
#include <string>

namespace ado::detail {

// What the pool asks of an open session of any engine.
class Session {
  public:
    virtual ~Session() = default;
    // Brings the session back to what a fresh one is, for its next user. False when it
    // cannot be kept: state a fresh session would not have, a failure, or a session that
    // another process opened.
    virtual bool Park() noexcept = 0;
    // Whether a parked session still serves its database as a fresh one would: the same
    // database, its schema as when parked, in the process that opened it.
    virtual bool Current() noexcept = 0;
};

// Parked sessions by connection text and the database it opens (`where`: a file, a
// server's database). A database's parked sessions are closed as soon as no connection of
// the process has it open, so nothing stays open after its last user. In a child process
// after fork() the parent's parked sessions are left alone, never used or closed.
namespace pool {

// A parked session of the text and database that is still current, or nullptr.
std::unique_ptr<Session> Take(const std::string& text, const std::string& where);
// Parks the session for the next Take of the same text and database, or closes it.
void Give(const std::string& text, const std::string& where, std::unique_ptr<Session> session);
// A connection has the database open (Enter) or no longer (Leave).
void Enter(const std::string& where);
void Leave(const std::string& where);

}  // namespace pool

}  // namespace ado::detail
