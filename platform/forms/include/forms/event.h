#pragma once
// Events of forms, controls and menus: a list of handlers called in the order they
// were connected. A form wires its handlers in its constructor:
//     cmdOK.OnClick.Connect([this] { cmdOK_Click(); });
// Raising calls every handler with the same arguments; arguments passed by
// reference (Cancel, KeyAscii) carry a handler's answer back to the raiser.
// An exception thrown by a handler travels to whoever raised the event.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace forms {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Disconnect.
    int Connect(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void Disconnect(int id) {
        std::erase_if(handlers_, [id](const Slot& s) { return s.id == id; });
    }
    void DisconnectAll() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }

    // Handlers connected or disconnected while raising take effect next time.
    void operator()(Args... args) const {
        auto copy = handlers_;
        for (auto& s : copy) s.fn(args...);
    }

  private:
    struct Slot {
        int id;
        Handler fn;
    };
    std::vector<Slot> handlers_;
    int lastId_ = 0;
};

}  // namespace forms
