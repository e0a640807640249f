#pragma once
// One tariff dialogue with the tariff server, as both tariff controls run it: one TCP
// connection through the transport library, the request messages in their order, then
// the answers one by one until "TXT_OK", a reply where a handler sends one, "END:*", and
// the end of the connection.
//
// The call runs on the caller's (the host's user-interface) thread: handlers, their
// message boxes and dialogs run there. Only the transport's I/O runs on a thread of the
// dialogue's own (made at the first call, kept for the next), which registers with the
// transport when a call starts (an empty error record, no session) and releases when it
// ends; while it waits, the caller keeps the
// host's event loop running (forms::DoEvents) with the windows busy (forms::BusyScope:
// they repaint but take no input).
//
//     tariffdialogue::Dialogue d(table, tariffdialogue::kArancelTexts);
//     d.SetLang(lang);
//     bool ok = d.Run(host, port, {DbgMessage(debug), TariffBlock("UD", ud), ...},
//                     [&](Dialogue& d, const Answer& a) { return Dispatch(d, a); });
//     if (!ok) msgError = d.MsgError();
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tariffdialogue/texts.h"
#include "tariffdialogue/wire.h"

namespace tariffdialogue {

// Which text of the control's table stands for each message of the dialogue.
struct TextNumbers {
    int openFailed;     // "Problemas para abrir sesion con "
    int openFormat;     // the format filled with it, the host and the error record; 0:
                        // the text is followed directly by the host, no record read
    int sendFailed;     // "Problema para enviar mensaje"
    int receiveFailed;  // "Problema para recibir mensaje"
    int reportFormat;   // the internal-error report's text, always by its own number
    int reportCaption;  // "Error Interno"
    int reportFailed;   // "Resulta imposible continuar con el tratamiento..."
};
inline constexpr TextNumbers kArancelTexts{2053, 2069, 2054, 2055, 2062, 2060, 2061};
inline constexpr TextNumbers kPendrixTexts{1049, 0, 1050, 1051, 1058, 1056, 1057};

// The error text of a call refused because the control is already in one.
inline constexpr std::string_view kBusyText =
    "El control ya está ejecutando una llamada al arancel; espere a que termine";

class Dialogue;
// Handles one answer (the control's dispatch by tag); may send one reply. False ends the
// dialogue as a failure, with MsgError as the handler left it.
using Dispatch = std::function<bool(Dialogue&, const Answer&)>;

class Dialogue {
  public:
    // The table is the control's; it must outlive the dialogue.
    Dialogue(const StringTable& table, TextNumbers numbers);
    ~Dialogue();
    Dialogue(const Dialogue&) = delete;
    Dialogue& operator=(const Dialogue&) = delete;

    // The language of the texts (1: the French set); read at each lookup.
    void SetLang(int lang) { lang_ = lang; }
    int Lang() const { return lang_; }
    std::string Text(int number) const { return table_.Text(number, lang_); }

    // One whole dialogue: opens host:port (as they stand: the port is a number or a TCP
    // service name), sends the request messages (wire text, each with its NUL) in order,
    // then hands every answer to dispatch until the server says "TXT_OK"; then sends
    // "END:*" (its failure does not change the outcome), runs closing (when set) and ends
    // the connection. True when the dialogue ended with "TXT_OK". MsgError is emptied at
    // the start and tells why on false. A call while the control is in one is refused.
    // meanwhile (when set) runs on the calling thread while the connection is being
    // opened and the requests sent, before any answer is handed over or any event of
    // the host runs; it does not run when the call is refused.
    bool Run(const std::string& host, const std::string& port,
             const std::vector<std::string>& requests, const Dispatch& dispatch,
             const std::function<void()>& closing = {},
             const std::function<void()>& meanwhile = {});
    bool Busy() const { return busy_; }

    const std::string& MsgError() const { return msgError_; }
    void SetMsgError(std::string text) { msgError_ = std::move(text); }

    // For handlers, during Run. A reply goes out as one message; a failed send sets
    // MsgError and ends the connection, and the handler need not look at the result.
    bool SendText(std::string_view utf8);  // converted to the code page
    bool SendWire(std::string_view bytes);
    bool SendCancel();
    // The internal-error report: the report format filled with the texts of first and
    // second, the cancel marker sent, a warning box, MsgError the "impossible" text.
    void InternalError(int first, int second);

  private:
    class Io;
    bool Open(const std::string& host, const std::string& port,
              const std::vector<std::string>& requests, std::string* first,
              const std::function<void()>& meanwhile);
    bool Receive(std::string* text);
    bool SendOnIo(const std::vector<std::string_view>& messages);
    bool ReceiveOnIo(std::string* text);
    void End();
    bool RunConnected(std::string first, const Dispatch& dispatch,
                      const std::function<void()>& closing);

    const StringTable& table_;
    TextNumbers numbers_;
    int lang_ = 0;
    std::string msgError_;
    bool busy_ = false;
    bool connected_ = false;
    bool refused_ = false;        // a call was refused while this one ran
    std::string before_;          // MsgError before that refusal
    std::unique_ptr<Io> thread_;  // the I/O thread, made at the first call
    Io* io_ = nullptr;            // the I/O thread, while Run runs
    int sock_ = -1;               // the connection's socket, while connected
    // Answers that had arrived whole behind the last one received (nullopt: the receive
    // failed); the I/O thread fills it during a job, the caller takes from it between.
    std::deque<std::optional<std::string>> ahead_;
    static constexpr size_t kReadAhead = 16;
    uint64_t closeTurn_ = 0;  // the turn of the job sending "END:*" (0: none queued)
    bool closeSent_ = false;  // whether it went out, once that job has ended
};

}  // namespace tariffdialogue
