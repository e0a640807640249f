/*
 * Holds messages in arrival order and exchanges them with the server through line and field
 * buffers. GetMessages replaces the whole list with unread messages, ReadMessages flags some of
 * them in memory, and UpdateMessages reports the flagged ones, so the calls belong in that order.
 * Positions are counted from 1 outside and from 0 in the vector; the two Posicion overloads do the
 * conversion for Item and Remove alike.
 */
#include "server/CMsgs.h"

#include "core/Catalogo.h"
#include "core/later/SrvBuf.h"
#include "rt/error.h"
#include "rt/text.h"
#include "rt/variant.h"
#include "server/TekalSrv.h"

namespace {

constexpr long kKeyInUse = 457;

// Raises 16 with the service's name and the text of the failure's message.
[[noreturn]] void FallaServicio(const std::string& servicio, const std::string& errOut,
                                const char* fuente) {
    // The failed call leaves its error number as text in errOut; that number selects the catalogue
    // message.
    const int32_t numero = rt::Variant(errOut).ToLong();
    rt::Raise(16, fuente, servicio + ": " + Catalogo::GetMensaje(numero));
}

}  // namespace

CMsg& CMsgs::Add(const std::string& from, const std::string& subject, std::string& text,
                 const std::string& date, const std::string& id, bool isRead,
                 const std::string& key) {
    // Checked before anything changes, so a duplicate key leaves the list and the caller's text as
    // they were.
    if (!key.empty()) {
        for (const Entrada& e : mensajes_)
            if (e.clave == key)
                rt::Raise(kKeyInUse, "CMsgs.Add",
                          "This key is already associated with an element of this collection");
    }
    // Line feeds must go first: "a\r\nb" becomes "a\rb" and then "a\r\nb" again. In the other
    // order the added line feeds would be removed too. A lone line feed disappears, so "a\nb" ends
    // as "ab".
    text = rt::Replace(text, "\n", "");
    text = rt::Replace(text, "\r", "\r\n");
    auto msg = std::make_unique<CMsg>();
    msg->SetFrom(from);
    msg->SetSubject(subject);
    msg->SetMessageText(text);
    msg->SetMessageDate(date);
    // Converted before the message joins the list, so text that is no number adds nothing.
    msg->SetMessageID(rt::Variant(id).ToLong());
    msg->SetIsRead(isRead);
    // The list owns the message through a pointer, so the returned reference stays valid while the
    // vector grows, until that message is removed.
    mensajes_.push_back({key, std::move(msg)});
    return *mensajes_.back().msg;
}

size_t CMsgs::Posicion(int32_t index) const {
    if (index < 1 || index > Count())
        rt::Raise(rt::err::kSubscriptOutOfRange, "CMsgs.Item", "Subscript out of range");
    return static_cast<size_t>(index - 1);
}

// An empty key matches nothing, so messages added without one are reached by position only.
size_t CMsgs::Posicion(const std::string& key) const {
    for (size_t i = 0; i < mensajes_.size(); ++i)
        if (!key.empty() && mensajes_[i].clave == key) return i;
    rt::Raise(rt::err::kInvalidProcedureCall, "CMsgs.Item", "Invalid procedure call or argument");
}

CMsg& CMsgs::Item(int32_t index) const {
    return *mensajes_[Posicion(index)].msg;
}

CMsg& CMsgs::Item(const std::string& key) const {
    return *mensajes_[Posicion(key)].msg;
}

int32_t CMsgs::ReadCount() const {
    int32_t n = 0;
    for (const Entrada& e : mensajes_)
        if (e.msg->IsRead()) ++n;
    return n;
}

void CMsgs::Remove(int32_t index) {
    mensajes_.erase(mensajes_.begin() + static_cast<std::ptrdiff_t>(Posicion(index)));
}

void CMsgs::Remove(const std::string& key) {
    mensajes_.erase(mensajes_.begin() + static_cast<std::ptrdiff_t>(Posicion(key)));
}

std::vector<CMsg*> CMsgs::NewEnum() const {
    std::vector<CMsg*> r;
    for (const Entrada& e : mensajes_) r.push_back(e.msg.get());
    return r;
}

void CMsgs::Clear() {
    while (Count() > 0) Remove(1);
}

bool CMsgs::GetMessages(std::string& cuit) {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, cuit);
    std::string errOut = "0";
    if (!TekalSrv::CallSrv("sd_gmsg", *buf, 16, 15, errOut))
        FallaServicio("sd_gmsg", errOut, "CMsgs.GetMessages");
    // The old list is dropped only after the call succeeded; a failed fetch keeps it.
    Clear();
    for (int16_t l = 1; l < buf->MaxLine(); ++l) {
        std::string texto = buf->GetField(l, 2);
        Add(buf->GetField(l, 0), buf->GetField(l, 1), texto, buf->GetField(l, 3),
            buf->GetField(l, 4), false);
    }
    return Count() > 0;
}

bool CMsgs::UpdateMessages(std::string& tarjeta, std::string& tekalId, std::string& cuit,
                           std::string& fecha) {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, tarjeta);
    buf->SetField(0, 1, tekalId);
    buf->SetField(0, 2, cuit);
    buf->SetField(0, 3, fecha);
    int16_t linea = 1;
    for (const Entrada& e : mensajes_)
        if (e.msg->IsRead()) buf->SetField(linea++, 0, std::to_string(e.msg->MessageID()));
    std::string errOut = "0";
    if (!TekalSrv::CallSrv("sd_sdmsg", *buf, 16, 15, errOut))
        FallaServicio("sd_sdmsg", errOut, "CMsgs.UpdateMessages");
    return true;
}

// Changes the flags in memory only, and returns true even when no identifier matches.
bool CMsgs::ReadMessages(std::string& id) {
    const int32_t numero = rt::Variant(id).ToLong();
    for (const Entrada& e : mensajes_)
        if (e.msg->MessageID() == numero) e.msg->SetIsRead(true);
    return true;
}
