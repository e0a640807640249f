#pragma once
// A simulated broker card in a simulated reader, behind the reader layer (platform/gcr).
// It answers the card commands of the card command library from the card's layout:
//   file 1 (64 bytes): CUIT (11), name (35), card type (1), order number (2)
//   file 2 (32 bytes): personalisation date DDMMYYYY (8)
//   file 4 (560 bytes): 20 history slots of 28 bytes; byte 28 is the history index
//   memory 0-7: the serial number; secret code 1: 8 bytes
// Kind 1 cards take at most 32 bytes per command (6700 beyond), kind 2 up to 256.
// Wrong presentations of a code answer 6301, 6303, 6307; then the code is locked (9840).
// Every call that reaches the reader is recorded, for golden tests.
//
//   testsupport::ScopedSimCard card;          // installed into platform/gcr
//   card->SetIdentity(testsupport::SimCard::Extension());
//   ... run the code under test ...
//   EXPECT_EQ(card->Log(), (std::vector<std::string>{...}));
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gcr/gcr.h"

namespace testsupport {

enum class CardKind { Kind1, Kind2, Unknown };

// The broker's identity as it lies on the card. Texts are UTF-8 here and stored as
// Windows-1252; the name is padded to 35 bytes with `filler`.
struct CardIdentity {
    std::string cuit;      // 11 digits
    std::string apellNom;  // at most 35 characters
    char filler = ' ';
    std::string tipoTarj;  // "T" holder, "E" extension
    std::string numOrden;  // 2 characters
    std::string fechPers;  // DDMMYYYY
};

// One APDU exchange that reached the card.
struct CardExchange {
    std::array<uint8_t, 4> header{};  // CLA INS P1 P2
    std::vector<uint8_t> data;        // bytes sent
    int32_t expected = 0;             // Le
    std::vector<uint8_t> reply;       // bytes returned
    uint16_t status = 0;              // SW1 SW2 (0 when the exchange itself failed)
    int16_t result = 0;               // the reader's result
};

class SimCard : public gcr::SimulatedReader {
  public:
    static constexpr const char* kDefaultCode = "TROPEL";
    static constexpr const char* kHolderCode = "CLAVE1";

    // A holder card of kind 1 in the reader, personal code kHolderCode, a fresh
    // history, serial 00 0A FF 10 02 03 04 05.
    SimCard();

    // ---- fixtures
    static CardIdentity Holder();     // "20123456786", "PEREZ JUAN CARLOS", "T", "01", "15032003"
    static CardIdentity Extension();  // the same broker's extension card: "E", "02"
    void SetIdentity(const CardIdentity& identity);
    void SetKind(CardKind kind);                   // the answer to reset of that kind
    void SetAtr(const std::vector<uint8_t>& atr);  // any answer to reset
    void SetCode(const std::string& code);         // secret code 1, padded with blanks to 8
    void UseDefaultCode() { SetCode(kDefaultCode); }
    void FreshHistory();                  // file 4 all zero bytes
    void SetHistoryIndex(uint8_t index);  // byte 28 of file 4
    void SetSerial(const std::array<uint8_t, 8>& serial);

    // ---- faults
    void SetPresent(bool present);  // no card in the reader (power-on gives -1)
    // The `occurrence`-th exchange (1-based) with instruction `ins` (0: any) answers
    // `status` without doing anything; counted from now.
    void FailAt(uint8_t ins, int occurrence, uint16_t status);
    // The card is pulled out during that exchange: it gives -4, later calls find no card.
    void RemoveAt(uint8_t ins, int occurrence);
    // OpenChannel of the reader answers `code` (e.g. -200) instead of opening.
    void SetOpenResult(int16_t code) { openResult_ = code; }

    // ---- what the card holds and saw
    const std::vector<uint8_t>& File(int number) const;  // 1, 2 or 4
    std::vector<uint8_t>& File(int number);
    std::string FileText(int number, size_t offset, size_t length) const;  // raw bytes
    std::string Code() const;  // the 8 bytes of secret code 1
    uint8_t HistoryIndex() const { return File(4)[27]; }
    int WrongPresentations() const { return wrong_; }
    bool Locked() const { return wrong_ >= 3; }
    bool Powered() const { return powered_; }
    bool ChannelOpen() const { return open_; }
    std::optional<gcr::ChannelDescription> LastChannel() const { return lastChannel_; }
    const std::vector<CardExchange>& Exchanges() const { return exchanges_; }
    // Every call as one line, e.g. "open pcsc 'Reader 0'", "open serial 3", "power on",
    // "00 B2 08 01 Le=17 -> 9000", "00 D6 00 04 Lc=24 -> 9000", "reader 0C 00 00 00",
    // "power off", "close".
    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog();

    // ---- gcr::SimulatedReader
    int16_t Open(const gcr::ChannelDescription& description) override;
    int16_t Close() override;
    int16_t PowerOn(gcr::SessionRecord* session) override;
    int16_t PowerOff() override;
    int16_t Exchange(const gcr::Command& command, gcr::Response* response) override;
    int16_t ReaderCommand(int32_t argument, const uint8_t* command, int32_t length,
                          int32_t replyRoom, uint8_t* reply, int32_t* replyLength) override;

  private:
    struct Trigger {
        uint8_t ins = 0;
        int remaining = 0;  // exchanges with that instruction until it fires
        bool remove = false;
        uint16_t status = 0;
    };
    uint16_t Execute(const gcr::Command& command, std::vector<uint8_t>* reply);

    std::vector<uint8_t> file1_, file2_, file4_;
    std::array<uint8_t, 8> memory_{};
    std::string code_;
    std::vector<uint8_t> atr_;
    CardKind kind_ = CardKind::Kind1;
    int wrong_ = 0;
    bool codeVerified_ = false;
    bool present_ = true;
    bool powered_ = false;
    bool open_ = false;
    int16_t openResult_ = 0;
    std::optional<gcr::ChannelDescription> lastChannel_;
    std::vector<Trigger> triggers_;
    std::vector<CardExchange> exchanges_;
    std::vector<std::string> log_;
};

// The steps of the PC/SC reader list that a test can make fail.
enum class PcscStep { Establish, List, Free, Release };

// Installs a SimCard into the reader layer for its life, and a simulated PC/SC service
// (a stand-in client library that lists the simulated reader, kReaderName) in place of
// the system's; removes both at the end.
class ScopedSimCard {
  public:
    static constexpr const char* kReaderName = "Lector simulado 0";

    ScopedSimCard();
    ~ScopedSimCard();
    ScopedSimCard(const ScopedSimCard&) = delete;
    ScopedSimCard& operator=(const ScopedSimCard&) = delete;
    SimCard* operator->() const { return card_.get(); }
    SimCard& operator*() const { return *card_; }
    const std::shared_ptr<SimCard>& Get() const { return card_; }

    // The readers the simulated PC/SC service lists, in order (none: it answers that no
    // reader is available).
    void SetPcscReaders(const std::vector<std::string>& names);
    // That step answers the PC/SC result `rv` (e.g. SCARD_E_NO_SERVICE, 0x8010001D).
    void FailPcsc(PcscStep step, long rv);
    // Contexts established and not released, and reader lists not freed.
    int PcscContextsOpen() const;
    int PcscListsOpen() const;
    // The path of the stand-in PC/SC client library.
    static const char* PcscLibraryPath();

  private:
    std::shared_ptr<SimCard> card_;
    void* pcsc_ = nullptr;
};

}  // namespace testsupport
