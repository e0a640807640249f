#pragma once
// The messages to the declarant that the customs server keeps for a broker: one CMsg
// each, held in order in a CMsgs, which also fetches them ("sd_gmsg") and tells the
// server which were read ("sd_sdmsg").
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CMsg {
  public:
    const std::string& MessageDate() const { return fecha_; }
    void SetMessageDate(std::string v) { fecha_ = std::move(v); }
    int32_t MessageID() const { return id_; }
    void SetMessageID(int32_t v) { id_ = v; }
    bool IsRead() const { return leido_; }
    void SetIsRead(bool v) { leido_ = v; }
    const std::string& MessageText() const { return texto_; }
    void SetMessageText(std::string v) { texto_ = std::move(v); }
    const std::string& Subject() const { return asunto_; }
    void SetSubject(std::string v) { asunto_ = std::move(v); }
    const std::string& From() const { return de_; }
    void SetFrom(std::string v) { de_ = std::move(v); }

  private:
    std::string fecha_;
    int32_t id_ = 0;
    bool leido_ = false;
    std::string texto_;
    std::string asunto_;
    std::string de_;
};

class CMsgs {
  public:
    // Appends a message. Its text is cleaned first (line feeds removed, each carriage
    // return made carriage return and line feed), also in the caller's variable. The
    // identifier text becomes a 32-bit number (13 when it is none). An empty key adds
    // without a key; a key already used raises 457.
    CMsg& Add(const std::string& from, const std::string& subject, std::string& text,
              const std::string& date, const std::string& id, bool isRead,
              const std::string& key = {});
    // By position from 1 (9 outside) or by key (5 when unknown).
    CMsg& Item(int32_t index) const;
    CMsg& Item(const std::string& key) const;
    int32_t Count() const { return static_cast<int32_t>(mensajes_.size()); }
    int32_t ReadCount() const;
    void Remove(int32_t index);
    void Remove(const std::string& key);
    // The messages in order.
    std::vector<CMsg*> NewEnum() const;
    void Clear();

    // Fetches the broker's messages, all unread; true when at least one came. A failed
    // call raises 16 "sd_gmsg: " and the text of the failure's message.
    bool GetMessages(std::string& cuit);
    // Sends the identifiers of the read messages, in order; true when accepted. A failed
    // call raises 16 "sd_sdmsg: " and the text of the failure's message.
    bool UpdateMessages(std::string& tarjeta, std::string& tekalId, std::string& cuit,
                        std::string& fecha);
    // Marks read every message whose identifier is the number in the text.
    bool ReadMessages(std::string& id);

  private:
    size_t Posicion(int32_t index) const;
    size_t Posicion(const std::string& key) const;

    struct Entrada {
        std::string clave;
        std::unique_ptr<CMsg> msg;
    };
    std::vector<Entrada> mensajes_;
};
