// Line-and-field buffers and their flat text: every field followed by the field
// separator, every line by the line separator, the whole by the buffer separator.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "internal.h"

// Indexes from here up would overflow the 16-bit counts; setting them is refused.
static constexpr uint32_t kMaxIndex = 65525;

struct LineRec {
    char** fields;
    uint16_t numFields;
    uint16_t curField;
    uint16_t maxField;
    uint32_t capacity;
};

struct BufRec {
    LineRec** lines;
    uint16_t numLines;
    uint16_t curLine;
    uint16_t maxLine;
    uint32_t capacity;
};

namespace {

template <typename T>
void Grow(T*& table, uint32_t& capacity, uint32_t slots) {
    table = static_cast<T*>(DmmRealloc(table, slots * sizeof(T)));
    std::memset(table + capacity, 0, (slots - capacity) * sizeof(T));
    capacity = slots;
}

LineRec* Line(const BufRec* b, uint16_t line) {
    if (b == nullptr || line >= b->maxLine) return nullptr;
    return b->lines[line];
}

char* Field(LineRec* l, uint16_t field) {
    if (l == nullptr || field >= l->maxField || l->fields[field] == nullptr) return BUF_NO_FIELD;
    l->curField = static_cast<uint16_t>(field + 1);
    return l->fields[field];
}

}  // namespace

extern "C" {

BufRec* BufCreate(void) {
    return static_cast<BufRec*>(DmmAlloc(sizeof(BufRec)));
}

void BufClear(BufRec* b) {
    if (b == nullptr) return;
    for (uint32_t i = 0; i < b->capacity; ++i) {
        LineRec* l = b->lines[i];
        if (l == nullptr) continue;
        for (uint32_t f = 0; f < l->capacity; ++f) DmmFree(l->fields[f]);
        DmmFree(l->fields);
        DmmFree(l);
    }
    DmmFree(b->lines);
    std::memset(b, 0, sizeof *b);
}

void BufFree(BufRec* b) {
    BufClear(b);
    DmmFree(b);
}

void BufSetField(BufRec* b, uint16_t line, uint16_t field, const char* text) {
    if (b == nullptr || line >= kMaxIndex || field >= kMaxIndex) return;
    if (text == nullptr) text = "";
    // Tables at least double when they grow, so a large answer is not copied once per
    // handful of lines.
    if (line >= b->capacity) Grow(b->lines, b->capacity, std::max(line + 11u, b->capacity * 2u));
    LineRec*& l = b->lines[line];
    if (l == nullptr) {
        l = static_cast<LineRec*>(DmmAlloc(sizeof(LineRec)));
        ++b->numLines;
    }
    b->curLine = line;
    if (line + 1u > b->maxLine) b->maxLine = static_cast<uint16_t>(line + 1u);
    if (field >= l->capacity) {
        uint32_t step = vostrin::Ctx().growthStep;
        Grow(l->fields, l->capacity, std::max(field + step + 1u, l->capacity * 2u));
    }
    char*& slot = l->fields[field];
    size_t len = std::strlen(text);
    if (slot == nullptr) ++l->numFields;
    if (slot == nullptr || std::strlen(slot) < len) {
        slot = static_cast<char*>(DmmRealloc(slot, len + 1));
    }
    std::memmove(slot, text, len + 1);
    l->curField = static_cast<uint16_t>(field + 1u);
    if (field + 1u > l->maxField) l->maxField = static_cast<uint16_t>(field + 1u);
}

void BufSetCurField(BufRec* b, const char* text) {
    if (b == nullptr) return;
    LineRec* l = Line(b, b->curLine);
    BufSetField(b, b->curLine, l ? l->curField : 0, text);
}

char* BufGetField(BufRec* b, uint16_t line, uint16_t field) {
    return Field(Line(b, line), field);
}

char* BufGetCurField(BufRec* b) {
    if (b == nullptr) return BUF_NO_FIELD;
    LineRec* l = Line(b, b->curLine);
    return l ? Field(l, l->curField) : BUF_NO_FIELD;
}

void BufSetCurPosField(BufRec* b, uint16_t line, uint16_t position) {
    if (LineRec* l = Line(b, line)) l->curField = position;
}

uint16_t BufGetCurPosField(const BufRec* b, uint16_t line) {
    LineRec* l = Line(b, line);
    return l ? l->curField : 0;
}

uint16_t BufGetMaxField(const BufRec* b, uint16_t line) {
    LineRec* l = Line(b, line);
    return l ? l->maxField : 0;
}

uint16_t BufGetNumField(const BufRec* b, uint16_t line) {
    LineRec* l = Line(b, line);
    return l ? l->numFields : 0;
}

void BufSetCurLine(BufRec* b, uint16_t line) {
    if (b != nullptr) b->curLine = line;
}

uint16_t BufGetCurLine(const BufRec* b) {
    return b ? b->curLine : 0;
}
uint16_t BufGetMaxLine(const BufRec* b) {
    return b ? b->maxLine : 0;
}
uint16_t BufGetNumLine(const BufRec* b) {
    return b ? b->numLines : 0;
}

void BufGoNextLine(BufRec* b) {
    if (b == nullptr) return;
    b->curLine = static_cast<uint16_t>(b->curLine + 1);
    if (LineRec* l = Line(b, b->curLine)) l->curField = 0;
}

void BufGoNextField(BufRec* b) {
    if (b == nullptr) return;
    if (LineRec* l = Line(b, b->curLine)) l->curField = static_cast<uint16_t>(l->curField + 1);
}

BufRec* BufFromStrWithin(char fieldSep, char lineSep, char bufSep, const char* text, uint16_t limit,
                         uint32_t* badLine, uint32_t* badField) {
    BufRec* b = BufCreate();
    if (text == nullptr) return b;
    uint32_t max = std::min<uint32_t>(limit, kMaxIndex);
    size_t n = std::strlen(text);
    char* token = static_cast<char*>(DmmAlloc(n + 1));
    size_t tlen = 0;
    uint32_t line = 0;
    uint32_t field = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        char c = *p;
        if (c != fieldSep && c != lineSep && c != bufSep) {
            token[tlen++] = c;
            continue;
        }
        if (tlen > 0 || c == fieldSep) {
            // A value beyond the indexes the counts can hold refuses the whole text: it
            // is never dropped, nor wrapped onto a line or field below.
            if (line >= max || field >= max) {
                if (badLine) *badLine = line;
                if (badField) *badField = field;
                BufFree(b);
                b = nullptr;
                break;
            }
            token[tlen] = '\0';
            BufSetField(b, static_cast<uint16_t>(line), static_cast<uint16_t>(field), token);
            tlen = 0;
        }
        if (c == fieldSep) ++field;
        if (c == lineSep) {
            BufSetCurPosField(b, static_cast<uint16_t>(line), 0);
            ++line;
            field = 0;
        }
        if (c == bufSep) break;
    }
    if (b) b->curLine = 0;
    DmmFree(token);
    return b;
}

BufRec* BufFromStr(char fieldSep, char lineSep, char bufSep, const char* text) {
    return BufFromStrWithin(fieldSep, lineSep, bufSep, text, kMaxIndex, nullptr, nullptr);
}

char* BufToStr(char fieldSep, char lineSep, char bufSep, BufRec* b) {
    size_t size = 2;  // buffer separator and NUL
    uint16_t maxLine = BufGetMaxLine(b);
    for (uint16_t i = 0; i < maxLine; ++i) {
        size += 1;
        if (LineRec* l = b->lines[i]) {
            for (uint16_t f = 0; f < l->maxField; ++f)
                size += 1 + (l->fields[f] ? std::strlen(l->fields[f]) : 0);
        }
    }
    char* out = static_cast<char*>(DmmAlloc(size));
    char* p = out;
    for (uint16_t i = 0; i < maxLine; ++i) {
        if (LineRec* l = b->lines[i]) {
            for (uint16_t f = 0; f < l->maxField; ++f) {
                char* t = Field(l, f);
                if (t != BUF_NO_FIELD) {
                    size_t k = std::strlen(t);
                    std::memcpy(p, t, k);
                    p += k;
                }
                *p++ = fieldSep;
            }
        }
        *p++ = lineSep;
    }
    *p++ = bufSep;
    *p = '\0';
    return out;
}

}  // extern "C"
