// Multi-buffers: numbered lists of line-and-field buffers under a per-thread handle.
#include <cstring>
#include <string>
#include <vector>

#include "internal.h"

namespace vostrin {

struct EBufRec {
    std::vector<BufRec*> bufs;  // size is the buffer capacity
    int32_t numBufs = 0;
    int32_t curBuf = 0;
    int32_t maxBuf = 0;
};

void FreeEBufs(Context& c) {
    for (EBufRec* r : c.ebufs) {
        if (r == nullptr) continue;
        for (BufRec* b : r->bufs) BufFree(b);
        delete r;
    }
    c.ebufs.clear();
}

namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kBadHandle = -1;
constexpr int32_t kTooSmall = -2;
constexpr int32_t kBeyondMax = -3;
constexpr int32_t kMissing = -4;

EBufRec* Rec(int32_t h) {
    auto& t = Ctx().ebufs;
    if (h < 0 || static_cast<size_t>(h) >= t.size()) return nullptr;
    return t[static_cast<size_t>(h)];
}

// The buffer `buf` of a live record, or a negative result.
int32_t Find(int32_t h, int32_t buf, BufRec** out) {
    EBufRec* r = Rec(h);
    if (r == nullptr) return kBadHandle;
    if (buf < 0 || buf >= r->maxBuf) return kBeyondMax;
    BufRec* b = r->bufs[static_cast<size_t>(buf)];
    if (b == nullptr) return kMissing;
    *out = b;
    return kOk;
}

void Reserve(EBufRec* r, int32_t buf) {
    if (static_cast<size_t>(buf) >= r->bufs.size()) r->bufs.resize(static_cast<size_t>(buf) + 4);
}

// Creates buffer `buf` when missing and makes it current.
BufRec* Touch(EBufRec* r, int32_t buf) {
    Reserve(r, buf);
    BufRec*& b = r->bufs[static_cast<size_t>(buf)];
    if (b == nullptr) {
        b = BufCreate();
        ++r->numBufs;
    }
    r->curBuf = buf;
    if (buf + 1 > r->maxBuf) r->maxBuf = buf + 1;
    return b;
}

int32_t CopyOut(const char* text, char* dest, int32_t* size) {
    if (size == nullptr) return kTooSmall;
    int32_t need = static_cast<int32_t>(std::strlen(text)) + 1;
    if (dest == nullptr) {
        *size = need;
        return kOk;
    }
    if (*size < need) {
        *size = need;
        return kTooSmall;
    }
    std::memcpy(dest, text, static_cast<size_t>(need));
    *size = need;
    return kOk;
}

int32_t FieldOut(char* t, char* dest, int32_t* size) {
    return CopyOut(t == BUF_NO_FIELD ? "" : t, dest, size);
}

template <typename F>
int32_t OnBuf(int32_t h, int32_t buf, F f) {
    BufRec* b = nullptr;
    int32_t rc = Find(h, buf, &b);
    return rc == kOk ? f(b) : rc;
}

}  // namespace
}  // namespace vostrin

using namespace vostrin;

extern "C" {

int32_t EBufCreate(void) {
    auto& t = Ctx().ebufs;
    size_t slot = 0;
    while (slot < t.size() && t[slot] != nullptr) ++slot;
    if (slot == t.size()) t.resize(t.size() + 4, nullptr);
    t[slot] = new EBufRec;
    return static_cast<int32_t>(slot);
}

int32_t EBufClear(int32_t h) {
    EBufRec* r = Rec(h);
    if (r == nullptr) return kBadHandle;
    for (BufRec* b : r->bufs) BufFree(b);
    *r = EBufRec{};
    return kOk;
}

int32_t EBufFree(int32_t h) {
    if (EBufClear(h) != kOk) return kBadHandle;
    auto& t = Ctx().ebufs;
    delete t[static_cast<size_t>(h)];
    t[static_cast<size_t>(h)] = nullptr;
    return kOk;
}

int32_t EBufSetField(int32_t h, int32_t buf, uint16_t line, uint16_t field, const char* text) {
    EBufRec* r = Rec(h);
    if (r == nullptr) return kBadHandle;
    if (buf < 0) return kBeyondMax;
    BufSetField(Touch(r, buf), line, field, text);
    return kOk;
}

int32_t EBufSetCurField(int32_t h, const char* text) {
    EBufRec* r = Rec(h);
    if (r == nullptr) return kBadHandle;
    BufSetCurField(Touch(r, r->curBuf), text);
    return kOk;
}

int32_t EBufGetField(int32_t h, int32_t buf, uint16_t line, uint16_t field, char* dest,
                     int32_t* size) {
    return OnBuf(h, buf,
                 [&](BufRec* b) { return FieldOut(BufGetField(b, line, field), dest, size); });
}

int32_t EBufGetCurField(int32_t h, char* dest, int32_t* size) {
    EBufRec* r = Rec(h);
    if (r == nullptr) return kBadHandle;
    return OnBuf(h, r->curBuf, [&](BufRec* b) { return FieldOut(BufGetCurField(b), dest, size); });
}

int32_t EBufSetCurPosField(int32_t h, int32_t buf, uint16_t line, uint16_t pos) {
    return OnBuf(h, buf, [&](BufRec* b) {
        BufSetCurPosField(b, line, pos);
        return kOk;
    });
}

int32_t EBufGetCurPosField(int32_t h, int32_t buf, uint16_t line) {
    return OnBuf(h, buf, [&](BufRec* b) { return int32_t{BufGetCurPosField(b, line)}; });
}

int32_t EBufGetMaxField(int32_t h, int32_t buf, uint16_t line) {
    return OnBuf(h, buf, [&](BufRec* b) { return int32_t{BufGetMaxField(b, line)}; });
}

int32_t EBufGetNumField(int32_t h, int32_t buf, uint16_t line) {
    return OnBuf(h, buf, [&](BufRec* b) { return int32_t{BufGetNumField(b, line)}; });
}

int32_t EBufGoNextField(int32_t h, int32_t buf) {
    return OnBuf(h, buf, [&](BufRec* b) {
        BufGoNextField(b);
        return kOk;
    });
}

int32_t EBufSetCurLine(int32_t h, int32_t buf, uint16_t line) {
    return OnBuf(h, buf, [&](BufRec* b) {
        BufSetCurLine(b, line);
        return kOk;
    });
}

int32_t EBufGetCurLine(int32_t h, int32_t buf) {
    return OnBuf(h, buf, [&](BufRec* b) { return int32_t{BufGetCurLine(b)}; });
}

int32_t EBufGetMaxLine(int32_t h, int32_t buf) {
    return OnBuf(h, buf, [&](BufRec* b) { return int32_t{BufGetMaxLine(b)}; });
}

int32_t EBufGetNumLine(int32_t h, int32_t buf) {
    return OnBuf(h, buf, [&](BufRec* b) { return int32_t{BufGetNumLine(b)}; });
}

int32_t EBufGoNextLine(int32_t h, int32_t buf) {
    return OnBuf(h, buf, [&](BufRec* b) {
        BufGoNextLine(b);
        return kOk;
    });
}

int32_t EBufSetCurBuf(int32_t h, int32_t buf) {
    EBufRec* r = Rec(h);
    if (r == nullptr) return kBadHandle;
    if (buf < 0 || buf >= r->maxBuf) return kBeyondMax;
    r->curBuf = buf;
    return kOk;
}

int32_t EBufGetCurBuf(int32_t h) {
    EBufRec* r = Rec(h);
    return r ? r->curBuf : kBadHandle;
}

int32_t EBufGetMaxBuf(int32_t h) {
    EBufRec* r = Rec(h);
    return r ? r->maxBuf : kBadHandle;
}

int32_t EBufGetNumBuf(int32_t h) {
    EBufRec* r = Rec(h);
    return r ? r->numBufs : kBadHandle;
}

int32_t EBufGoNextBuf(int32_t h) {
    EBufRec* r = Rec(h);
    if (r == nullptr) return kBadHandle;
    int32_t next = r->curBuf + 1;
    if (next >= r->maxBuf) return kBeyondMax;
    r->curBuf = next;
    if (BufRec* b = r->bufs[static_cast<size_t>(next)]) {
        BufSetCurPosField(b, 0, 0);
        BufSetCurLine(b, 0);
    }
    return kOk;
}

int32_t EBufFromStr(int32_t h, int32_t buf, char fieldSep, char lineSep, char bufSep,
                    const char* text) {
    EBufRec* r = Rec(h);
    if (r == nullptr) return kBadHandle;
    if (buf < 0) return kBeyondMax;
    Reserve(r, buf);
    r->curBuf = buf;
    if (buf + 1 > r->maxBuf) r->maxBuf = buf + 1;
    BufRec*& slot = r->bufs[static_cast<size_t>(buf)];
    bool had = slot != nullptr;
    BufFree(slot);
    slot = text ? BufFromStr(fieldSep, lineSep, bufSep, text) : nullptr;
    r->numBufs += (slot != nullptr ? 1 : 0) - (had ? 1 : 0);
    // A text beyond a buffer's 16-bit indexes leaves the buffer missing, and says so.
    return text != nullptr && slot == nullptr ? kMissing : kOk;
}

int32_t EBufToStr(int32_t h, int32_t buf, char fieldSep, char lineSep, char bufSep, char* dest,
                  int32_t* size) {
    return OnBuf(h, buf, [&](BufRec* b) {
        char* t = BufToStr(fieldSep, lineSep, bufSep, b);
        int32_t rc = CopyOut(t, dest, size);
        DmmFree(t);
        return rc;
    });
}

int32_t EBufAllToStr(int32_t h, char fieldSep, char lineSep, char bufSep, char* dest,
                     int32_t* size) {
    EBufRec* r = Rec(h);
    if (r == nullptr) return kBadHandle;
    std::string all;
    for (int32_t i = 0; i < r->maxBuf; ++i) {
        if (BufRec* b = r->bufs[static_cast<size_t>(i)]) {
            char* t = BufToStr(fieldSep, lineSep, bufSep, b);
            all += t;
            DmmFree(t);
        } else {
            all += bufSep;
        }
    }
    return CopyOut(all.c_str(), dest, size);
}

int32_t EBufAllFromStr(int32_t h, char fieldSep, char lineSep, char bufSep, const char* text) {
    EBufRec* r = Rec(h);
    if (r == nullptr) return kBadHandle;
    if (text == nullptr || *text == '\0') return kOk;
    std::string_view s(text);
    size_t start = 0;
    int32_t num = 0;
    int32_t rc = kOk;
    for (size_t pos = s.find(bufSep); pos != std::string_view::npos; pos = s.find(bufSep, start)) {
        if (pos > start) {
            std::string run(s.substr(start, pos - start + 1));
            if (EBufFromStr(h, num, fieldSep, lineSep, bufSep, run.c_str()) != kOk) rc = kMissing;
        } else {
            EBufFromStr(h, num, fieldSep, lineSep, bufSep, nullptr);
        }
        start = pos + 1;
        ++num;
    }
    return rc;
}

}  // extern "C"
