#pragma once
// The broker's actions. The window host begins one for each key, click, menu command and
// other event it hands to the program, and each tick of a timer; a job run without windows
// begins its own. What one action read from a database server may be used again within
// that action while no connection of the process wrote what it read; a change that
// another workstation makes is seen by the next action. Outside an action (and on any
// thread but the one that began it) nothing read is used again.
#include <cstdint>

namespace rt {

// An action on this thread for the scope's life. Each one begun gets a number of its own,
// also one begun inside another (a modal form's events, an event pumped during a long
// call): the outer one goes on under the inner one's number, so that what it reads after
// the inner one is read anew.
class UserAction {
  public:
    UserAction();
    ~UserAction();
    UserAction(const UserAction&) = delete;
    UserAction& operator=(const UserAction&) = delete;
};

// The number of the action going on on this thread; 0 outside any.
uint64_t CurrentUserAction();

}  // namespace rt
