#include "testsupport/sim_card.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "rt/encoding.h"

namespace testsupport {
namespace {

constexpr size_t kFile1Size = 64, kFile2Size = 32, kFile4Size = 560;

// Status words of the simulated card.
constexpr uint16_t kOk = 0x9000;
constexpr uint16_t kWrongLength = 0x6700;
constexpr uint16_t kFileOutOfRange = 0x6B00;
constexpr uint16_t kBadInstruction = 0x6D00;
constexpr uint16_t kBadClass = 0x6E00;
constexpr uint16_t kNotAllowed = 0x6982;  // security status not satisfied
constexpr uint16_t kNoSuchCode = 0x6A88;  // referenced code not found
constexpr uint16_t kLocked = 0x9840;

const std::vector<uint8_t> kAtrKind1 = {0x3F, 0x2D, 0x00, 0x27, 0xA0, 0x52, 0x0F, 0x81, 0x11};
const std::vector<uint8_t> kAtrKind2 = {0x3F, 0x6C, 0x00, 0x00, 0x24, 0xA0, 0x30, 0x00,
                                        0xFF, 0x00, 0x00, 0x01, 0x80, 0x04, 0x90, 0x00};
const std::vector<uint8_t> kAtrUnknown = {0x3B, 0x02, 0x14, 0x50};

std::string Hex(const uint8_t* p, size_t n) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
        out += b;
    }
    return out;
}

void Put(std::vector<uint8_t>& file, size_t at, const std::string& bytes, size_t width,
         char filler) {
    for (size_t i = 0; i < width; ++i)
        file[at + i] = static_cast<uint8_t>(i < bytes.size() ? bytes[i] : filler);
}

}  // namespace

SimCard::SimCard()
    : file1_(kFile1Size, 0), file2_(kFile2Size, 0), file4_(kFile4Size, 0), memory_{0x00, 0x0A, 0xFF,
                                                                                   0x10, 0x02, 0x03,
                                                                                   0x04, 0x05} {
    SetIdentity(Holder());
    SetCode(kHolderCode);
    SetKind(CardKind::Kind1);
}

CardIdentity SimCard::Holder() {
    return CardIdentity{"20123456786", "PEREZ JUAN CARLOS", ' ', "T", "01", "15032003"};
}

CardIdentity SimCard::Extension() {
    CardIdentity id = Holder();
    id.tipoTarj = "E";
    id.numOrden = "02";
    return id;
}

void SimCard::SetIdentity(const CardIdentity& id) {
    Put(file1_, 0, id.cuit, 11, ' ');
    Put(file1_, 11, rt::Utf8ToCp1252(id.apellNom), 35, id.filler);
    Put(file1_, 46, id.tipoTarj, 1, ' ');
    Put(file1_, 47, id.numOrden, 2, ' ');
    Put(file2_, 0, id.fechPers, 8, ' ');
}

void SimCard::SetKind(CardKind kind) {
    kind_ = kind;
    atr_ = kind == CardKind::Kind1 ? kAtrKind1 : kind == CardKind::Kind2 ? kAtrKind2 : kAtrUnknown;
}

void SimCard::SetAtr(const std::vector<uint8_t>& atr) {
    atr_ = atr;
    // The card behaves by what its answer to reset announces.
    bool k1 = atr.size() >= 6 && std::equal(kAtrKind1.begin(), kAtrKind1.begin() + 6, atr.begin());
    bool k2 =
        atr.size() >= 6 && atr[0] == 0x3F && atr[1] == 0x6C && atr[2] == 0x00 && atr[5] == 0xA0;
    kind_ = k1 ? CardKind::Kind1 : k2 ? CardKind::Kind2 : CardKind::Unknown;
}

void SimCard::SetCode(const std::string& code) {
    code_ = rt::Utf8ToCp1252(code);
    code_.resize(8, ' ');
    wrong_ = 0;
}

void SimCard::FreshHistory() {
    std::fill(file4_.begin(), file4_.end(), 0);
}

void SimCard::SetHistoryIndex(uint8_t index) {
    file4_[27] = index;
}

void SimCard::SetSerial(const std::array<uint8_t, 8>& serial) {
    memory_ = serial;
}

void SimCard::SetPresent(bool present) {
    present_ = present;
    if (!present) powered_ = false;
}

void SimCard::FailAt(uint8_t ins, int occurrence, uint16_t status) {
    triggers_.push_back(Trigger{ins, occurrence, false, status});
}

void SimCard::RemoveAt(uint8_t ins, int occurrence) {
    triggers_.push_back(Trigger{ins, occurrence, true, 0});
}

const std::vector<uint8_t>& SimCard::File(int number) const {
    switch (number) {
        case 1:
            return file1_;
        case 2:
            return file2_;
        case 4:
            return file4_;
    }
    throw std::out_of_range("the card has files 1, 2 and 4");
}

std::vector<uint8_t>& SimCard::File(int number) {
    return const_cast<std::vector<uint8_t>&>(static_cast<const SimCard*>(this)->File(number));
}

std::string SimCard::FileText(int number, size_t offset, size_t length) const {
    const auto& f = File(number);
    return std::string(f.begin() + offset, f.begin() + offset + length);
}

std::string SimCard::Code() const {
    return code_;
}

void SimCard::ClearLog() {
    log_.clear();
    exchanges_.clear();
}

int16_t SimCard::Open(const gcr::ChannelDescription& d) {
    lastChannel_ = d;
    if (d.link == gcr::kLinkSerial)
        log_.push_back("open serial " + std::to_string(d.port));
    else
        log_.push_back("open pcsc '" +
                       std::string(d.readerName, strnlen(d.readerName, gcr::kReaderNameRoom)) +
                       "'");
    if (openResult_ != 0) return openResult_;
    open_ = true;
    return 0;
}

int16_t SimCard::Close() {
    log_.push_back("close");
    open_ = false;
    powered_ = false;
    return 0;
}

int16_t SimCard::PowerOn(gcr::SessionRecord* session) {
    log_.push_back("power on");
    if (!present_) return -1;
    powered_ = true;
    codeVerified_ = false;
    size_t n = std::min<size_t>(atr_.size(), gcr::kAtrRoom);
    std::memcpy(session->atr, atr_.data(), n);
    session->atrLength = static_cast<int32_t>(n);
    return 0;
}

int16_t SimCard::PowerOff() {
    log_.push_back("power off");
    powered_ = false;
    codeVerified_ = false;
    return 0;
}

int16_t SimCard::ReaderCommand(int32_t, const uint8_t* command, int32_t length, int32_t, uint8_t*,
                               int32_t* replyLength) {
    log_.push_back("reader " + Hex(command, length));
    *replyLength = 0;
    return 0;
}

int16_t SimCard::Exchange(const gcr::Command& c, gcr::Response* r) {
    CardExchange x;
    std::copy(c.header, c.header + 4, x.header.begin());
    if (c.lengthIn > 0) x.data.assign(c.dataIn, c.dataIn + c.lengthIn);
    x.expected = c.lengthExpected;
    std::string line = Hex(c.header, 4);
    if (c.lengthIn > 0) line += " Lc=" + std::to_string(c.lengthIn);
    if (c.lengthExpected > 0) line += " Le=" + std::to_string(c.lengthExpected);

    // A scheduled fault for this instruction?
    const Trigger* fired = nullptr;
    for (auto& t : triggers_) {
        if ((t.ins == 0 || t.ins == c.header[1]) && t.remaining > 0 && --t.remaining == 0 && !fired)
            fired = &t;
    }
    int16_t result = 0;
    uint16_t sw = 0;
    if (!present_ || !powered_) {
        result = -5;  // not powered, or pulled out since
    } else if (fired && fired->remove) {
        result = -4;
        present_ = false;
        powered_ = false;
    } else if (fired) {
        sw = fired->status;
    } else {
        sw = Execute(c, &x.reply);
    }
    if (result == 0) {
        size_t n = std::min<size_t>(x.reply.size(), c.lengthExpected);
        x.reply.resize(n);
        if (n) std::memcpy(r->dataOut, x.reply.data(), n);
        r->lengthOut = static_cast<int32_t>(n);
        r->status = sw;
        char b[16];
        std::snprintf(b, sizeof b, " -> %04X", sw);
        line += b;
    } else {
        x.reply.clear();
        line += " -> " + std::to_string(result);
    }
    x.status = sw;
    x.result = result;
    exchanges_.push_back(std::move(x));
    log_.push_back(line);
    return result;
}

uint16_t SimCard::Execute(const gcr::Command& c, std::vector<uint8_t>* reply) {
    const uint8_t ins = c.header[1], p1 = c.header[2], p2 = c.header[3];
    if (c.header[0] != 0x00) return kBadClass;
    const size_t limit = kind_ == CardKind::Kind1 ? 32 : 256;
    auto fileOf = [&](uint8_t n) -> std::vector<uint8_t>* {
        return n == 1 ? &file1_ : n == 2 ? &file2_ : n == 4 ? &file4_ : nullptr;
    };
    switch (ins) {
        case 0xB2:    // read file
        case 0xD6:    // update file
        case 0xD2: {  // write file
            std::vector<uint8_t>* f = fileOf(p2);
            if (!f) return kFileOutOfRange;
            size_t at = size_t(p1) * 4, n = ins == 0xB2 ? c.lengthExpected : c.lengthIn;
            if (n > limit || at + n > f->size()) return kWrongLength;
            if (ins == 0xB2)
                reply->assign(f->begin() + at, f->begin() + at + n);
            else
                std::copy(c.dataIn, c.dataIn + n, f->begin() + at);
            return kOk;
        }
        case 0xE0: {  // erase file
            std::vector<uint8_t>* f = fileOf(p2);
            if (!f) return kFileOutOfRange;
            std::fill(f->begin(), f->end(), 0);
            return kOk;
        }
        case 0xD4:  // create file, lock file: the card takes them
        case 0xD8:
            return kOk;
        case 0x20:    // verify code
        case 0x26:    // cancel code
        case 0x28:    // unlock code
        case 0x22:    // load code
        case 0x24: {  // update code
            if (c.lengthIn < 8) return kWrongLength;
            if (p2 != 1) return kNoSuchCode;
            std::string given(reinterpret_cast<const char*>(c.dataIn), 8);
            if (ins == 0x20) {
                if (Locked()) return kLocked;
                if (given == code_) {
                    wrong_ = 0;
                    codeVerified_ = true;
                    return kOk;
                }
                ++wrong_;
                codeVerified_ = false;
                return wrong_ == 1 ? 0x6301 : wrong_ == 2 ? 0x6303 : 0x6307;
            }
            if (ins == 0x24) {
                if (Locked()) return kLocked;
                if (!codeVerified_) return kNotAllowed;
                code_ = given;
                return kOk;
            }
            if (ins == 0x28) {  // unlocks with the issuer's knowledge of the code
                if (given != code_) return 0x9804;
                wrong_ = 0;
                return kOk;
            }
            if (ins == 0x22) {
                code_ = given;
                wrong_ = 0;
                return kOk;
            }
            codeVerified_ = false;  // cancel: the code must be presented again
            return kOk;
        }
        case 0xB0: {  // read memory
            size_t at = (size_t(p1) << 8) | p2, n = c.lengthExpected;
            if (n == 0 || n > 32 || at + n > memory_.size()) return kWrongLength;
            reply->assign(memory_.begin() + at, memory_.begin() + at + n);
            return kOk;
        }
        case 0xD0:  // write memory: the serial number is read-only
            return kNotAllowed;
        case 0xF2:  // card status
            *reply = {0x01, 0x02, 0x00, 0x00, 0x00, 0x03, 0x01,
                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, static_cast<uint8_t>(wrong_)};
            return kOk;
    }
    return kBadInstruction;
}

namespace {
using ConfigureFn = void (*)(const char*, size_t, const long*);
using CountsFn = void (*)(int*, int*);

template <typename Fn>
Fn Entry(void* lib, const char* name) {
    void* f = lib ? dlsym(lib, name) : nullptr;
    if (!f) throw std::runtime_error(std::string("stand-in PC/SC library: no ") + name);
    return reinterpret_cast<Fn>(f);
}
}  // namespace

ScopedSimCard::ScopedSimCard() : card_(std::make_shared<SimCard>()) {
    // Held open for the card's life, so the library under test loads this instance.
    pcsc_ = dlopen(TEKAL_FAKE_PCSC, RTLD_NOW | RTLD_LOCAL);
    if (!pcsc_) throw std::runtime_error(std::string("cannot load ") + TEKAL_FAKE_PCSC);
    SetPcscReaders({kReaderName});
    Entry<void (*)()>(pcsc_, "FakePcscResetCounts")();
    gcr::SetPcscLibraryNameForTests(TEKAL_FAKE_PCSC);
    gcr::InstallSimulatedReader(card_);
}

ScopedSimCard::~ScopedSimCard() {
    gcr::InstallSimulatedReader(nullptr);
    gcr::SetPcscLibraryNameForTests(nullptr);
    dlclose(pcsc_);
}

const char* ScopedSimCard::PcscLibraryPath() {
    return TEKAL_FAKE_PCSC;
}

namespace {
std::vector<long>& Failures() {
    static std::vector<long> f(4, 0);
    return f;
}
std::string& Readers() {
    static std::string r;
    return r;
}
}  // namespace

void ScopedSimCard::SetPcscReaders(const std::vector<std::string>& names) {
    Readers().clear();
    for (const auto& n : names) Readers() += n + '\0';
    Failures().assign(4, 0);
    Entry<ConfigureFn>(pcsc_, "FakePcscConfigure")(Readers().data(), Readers().size(),
                                                   Failures().data());
}

void ScopedSimCard::FailPcsc(PcscStep step, long rv) {
    Failures()[static_cast<int>(step)] = rv;
    Entry<ConfigureFn>(pcsc_, "FakePcscConfigure")(Readers().data(), Readers().size(),
                                                   Failures().data());
}

int ScopedSimCard::PcscContextsOpen() const {
    int contexts = 0, lists = 0;
    Entry<CountsFn>(pcsc_, "FakePcscCounts")(&contexts, &lists);
    return contexts;
}

int ScopedSimCard::PcscListsOpen() const {
    int contexts = 0, lists = 0;
    Entry<CountsFn>(pcsc_, "FakePcscCounts")(&contexts, &lists);
    return lists;
}

}  // namespace testsupport
