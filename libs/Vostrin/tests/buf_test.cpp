// Line-and-field buffers, their buffer text, multi-buffers and argument lists.
#include <cstring>
#include <vector>

#include "helpers.h"
#include "testsupport/repeat.h"

namespace vostrin_test {
namespace {

using BufTest = VostrinTest;

// The buffer as "line/line/...", each line its fields joined by ","; "#" marks a
// missing field, "-" a missing line.
std::string Dump(BufRec* b) {
    std::string out;
    for (uint16_t i = 0; i < BufGetMaxLine(b); ++i) {
        if (i > 0) out += "/";
        if (BufGetMaxField(b, i) == 0) {
            out += "-";
            continue;
        }
        for (uint16_t f = 0; f < BufGetMaxField(b, i); ++f) {
            if (f > 0) out += ",";
            char* t = BufGetField(b, i, f);
            out += t == BUF_NO_FIELD ? std::string("#") : std::string(t);
        }
    }
    return out;
}

std::string ToStr(BufRec* b) {
    char* t = BufToStr(F, L, B, b);
    std::string s = t;
    DmmFree(t);
    return s;
}

struct TextCase {
    const char* text;
    const char* dump;
    const char* written;
    uint16_t maxLine;
    uint16_t numLines;
};

TEST_F(BufTest, BufferTextParsesAndWritesBack) {
    const TextCase cases[] = {
        {"", "", "[B]", 0, 0},
        {"[B]", "", "[B]", 0, 0},
        {"a[F]b[F][L]c[F][L][B]", "a,b/c", "a[F]b[F][L]c[F][L][B]", 2, 2},
        // an empty text between field separators is an existing empty field
        {"a[F][F]b[F][L][B]", "a,,b", "a[F][F]b[F][L][B]", 1, 1},
        // a last field needs no separator before a line or buffer separator
        {"a[F]b[L][B]", "a,b", "a[F]b[F][L][B]", 1, 1},
        // a last token with no separator at all is dropped
        {"a[F]b", "a", "a[F][L][B]", 1, 1},
        {"[L]a[F][L][B]", "-/a", "[L]a[F][L][B]", 2, 1},
        {"a[F][L][L]b[F][L][B]", "a/-/b", "a[F][L][L]b[F][L][B]", 3, 2},
        // text after the buffer separator is ignored
        {"a[F][L][B]xyz", "a", "a[F][L][B]", 1, 1},
        {"[F][F][F]x[F][L][B]", ",,,x", "[F][F][F]x[F][L][B]", 1, 1},
        // code-page letters are plain bytes of a field
        {"\xD1"
         "and\xFA[F]\xE9[F][L][B]",
         "\xD1"
         "and\xFA,\xE9",
         "\xD1"
         "and\xFA[F]\xE9[F][L][B]",
         1, 1},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        BufRec* b = BufFromStr(F, L, B, Seps(c.text).c_str());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(Dump(b), c.dump);
        EXPECT_EQ(BufGetMaxLine(b), c.maxLine);
        EXPECT_EQ(BufGetNumLine(b), c.numLines);
        EXPECT_EQ(BufGetCurLine(b), 0);
        EXPECT_EQ(ToStr(b), Seps(c.written));
        BufFree(b);
    }
}

using testsupport::Repeat;

TEST_F(BufTest, TextBeyondTheSixteenBitIndexesIsRefused) {
    struct Case {
        const char* what;
        std::string text;
        uint16_t limit;
        bool accepted;
        uint32_t line, field;  // the first value beyond the limit
    };
    const std::string line = Seps("x[F][L]");
    const Case cases[] = {
        {"65525 lines", Repeat(line, 65525), 65535, true, 0, 0},
        {"65526 lines", Repeat(line, 65526), 65535, false, 65525, 0},
        // line 65536 would wrap onto line 0
        {"65537 lines", Repeat(line, 65536) + Seps("wrap[F][L]"), 65535, false, 65525, 0},
        {"65526 fields", Repeat(Seps("f[F]"), 65526) + Seps("[L]"), 65535, false, 0, 65525},
        {"3 lines within 3", Repeat(line, 3) + Seps("[L][L]"), 3, true, 0, 0},
        {"4 lines within 3", Repeat(line, 4), 3, false, 3, 0},
        {"an empty field beyond", Seps("a[F]b[F]c[F][F][L]"), 3, false, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t badLine = 99, badField = 99;
        BufRec* b = BufFromStrWithin(F, L, B, c.text.c_str(), c.limit, &badLine, &badField);
        EXPECT_EQ(b != nullptr, c.accepted);
        if (b != nullptr) {
            EXPECT_STREQ(BufGetField(b, 0, 0), "x");
        } else {
            EXPECT_EQ(badLine, c.line);
            EXPECT_EQ(badField, c.field);
        }
        BufRec* plain = BufFromStr(F, L, B, c.text.c_str());
        EXPECT_EQ(plain != nullptr, c.accepted || c.limit < 65525);
        BufFree(plain);
        BufFree(b);
    }
    int32_t h = EBufCreate();
    EXPECT_EQ(EBufFromStr(h, 0, F, L, B, Repeat(line, 65526).c_str()), -4);
    EXPECT_EQ(EBufGetNumBuf(h), 0);  // left missing, not cut
    EBufFree(h);
}

TEST_F(BufTest, MissingLinesAndFieldsAnswerMinusOne) {
    BufRec* b = BufFromStr(F, L, B, Seps("[L]a[F][F]b[F][L][B]").c_str());
    EXPECT_EQ(BufGetField(b, 0, 0), BUF_NO_FIELD);  // missing line
    EXPECT_EQ(BufGetMaxField(b, 0), 0);
    EXPECT_STREQ(BufGetField(b, 1, 1), "");         // existing empty field
    EXPECT_EQ(BufGetField(b, 1, 3), BUF_NO_FIELD);  // beyond the maximum field
    EXPECT_EQ(BufGetField(b, 2, 0), BUF_NO_FIELD);  // beyond the maximum line
    EXPECT_EQ(BufGetNumField(b, 1), 3);
    BufFree(b);
}

TEST_F(BufTest, SetFieldCreatesLinesAndFields) {
    BufRec* b = BufCreate();
    BufSetField(b, 0, 3, "x");
    EXPECT_EQ(BufGetMaxField(b, 0), 4);
    EXPECT_EQ(BufGetNumField(b, 0), 1);
    EXPECT_EQ(Dump(b), "#,#,#,x");
    EXPECT_EQ(ToStr(b), Seps("[F][F][F]x[F][L][B]"));

    BufSetField(b, 15, 0, "y");
    EXPECT_EQ(BufGetMaxLine(b), 16);
    EXPECT_EQ(BufGetNumLine(b), 2);
    EXPECT_EQ(BufGetCurLine(b), 15);

    BufSetField(b, 0, 3, "a much longer text");
    BufSetField(b, 0, 3, "s");
    BufSetField(b, 0, 3, "longer again than before");
    EXPECT_STREQ(BufGetField(b, 0, 3), "longer again than before");
    EXPECT_EQ(BufGetNumField(b, 0), 1);

    BufClear(b);
    EXPECT_EQ(BufGetMaxLine(b), 0);
    BufSetField(b, 1, 0, "again");
    EXPECT_EQ(Dump(b), "-/again");
    BufFree(b);
}

TEST_F(BufTest, CursorsWalkFieldsAndLines) {
    BufRec* b = BufCreate();
    BufSetCurField(b, "a");
    BufSetCurField(b, "b");
    BufSetCurField(b, "c");
    BufSetCurField(b, "d");
    EXPECT_EQ(Dump(b), "a,b,c,d");
    EXPECT_STREQ(BufGetField(b, 0, 2), "c");
    EXPECT_STREQ(BufGetCurField(b), "d");
    EXPECT_EQ(BufGetCurField(b), BUF_NO_FIELD);
    BufSetCurPosField(b, 0, 1);
    EXPECT_STREQ(BufGetCurField(b), "b");
    BufGoNextField(b);
    EXPECT_STREQ(BufGetCurField(b), "d");

    BufSetField(b, 1, 0, "x");
    BufSetCurLine(b, 0);
    BufGoNextLine(b);
    EXPECT_EQ(BufGetCurPosField(b, 1), 0);
    EXPECT_STREQ(BufGetCurField(b), "x");
    BufGoNextLine(b);  // past the last line
    EXPECT_EQ(BufGetCurLine(b), BufGetMaxLine(b));
    EXPECT_EQ(BufGetCurField(b), BUF_NO_FIELD);
    // Writing the text reads every field: each line's cursor ends at its maximum.
    char* t = BufToStr(F, L, B, b);
    DmmFree(t);
    EXPECT_EQ(BufGetCurPosField(b, 0), 4);
    BufFree(b);
}

TEST_F(BufTest, FieldTablesGrowByTheThreadStep) {
    BufRec* b = BufCreate();
    for (uint16_t f = 0; f < 300; ++f) BufSetField(b, 2, f, std::to_string(f).c_str());
    EXPECT_EQ(BufGetMaxField(b, 2), 300);
    EXPECT_STREQ(BufGetField(b, 2, 299), "299");
    BufSetField(b, 65530, 0, "refused");  // beyond the 16-bit counts
    EXPECT_EQ(BufGetMaxLine(b), 3);
    BufFree(b);
}

TEST_F(BufTest, MultiBuffersKeepNumberedBuffers) {
    int32_t h0 = EBufCreate();
    int32_t h1 = EBufCreate();
    EXPECT_EQ(h0, 0);
    EXPECT_EQ(h1, 1);
    for (int i = 0; i < 3; ++i) EBufCreate();
    EXPECT_EQ(EBufFree(h1), 1);
    EXPECT_EQ(EBufCreate(), 1);  // a freed handle is given out again
    EXPECT_EQ(EBufGetNumBuf(99), -1);

    EXPECT_EQ(EBufSetField(h0, 5, 0, 0, "x"), 1);
    EXPECT_EQ(EBufGetMaxBuf(h0), 6);
    EXPECT_EQ(EBufGetNumBuf(h0), 1);
    EXPECT_EQ(EBufGetMaxLine(h0, 2), -4);
    EXPECT_EQ(EBufGetMaxLine(h0, 6), -3);

    char small[3];
    int32_t size = sizeof small;
    EBufSetField(h0, 5, 0, 1, "abcd");
    EXPECT_EQ(EBufGetField(h0, 5, 0, 1, small, &size), -2);
    EXPECT_EQ(size, 5);
    char big[16];
    size = sizeof big;
    EXPECT_EQ(EBufGetField(h0, 5, 0, 1, big, &size), 1);
    EXPECT_STREQ(big, "abcd");
    size = sizeof big;
    EXPECT_EQ(EBufGetField(h0, 5, 0, 7, big, &size), 1);  // missing field: empty text
    EXPECT_STREQ(big, "");
    EXPECT_EQ(size, 1);

    EXPECT_EQ(EBufFromStr(h0, 5, F, L, B, Seps("a[F][L][B]").c_str()), 1);
    EXPECT_EQ(EBufFromStr(h0, 5, F, L, B, Seps("b[F][L][B]").c_str()), 1);
    EXPECT_EQ(EBufGetNumBuf(h0), 1);
    EXPECT_EQ(EBufFromStr(h0, 5, F, L, B, nullptr), 1);
    EXPECT_EQ(EBufGetNumBuf(h0), 0);
    for (int32_t h = 0; h < 5; ++h) EBufFree(h);
}

TEST_F(BufTest, MultiBufferTextRoundTrips) {
    int32_t h = EBufCreate();
    std::string text = Seps("a[F][L][B][B]c[F][L][B]");
    EXPECT_EQ(EBufAllFromStr(h, F, L, B, (text + "xyz").c_str()), 1);
    EXPECT_EQ(EBufGetMaxBuf(h), 3);
    EXPECT_EQ(EBufGetNumBuf(h), 2);
    EXPECT_EQ(EBufGetCurBuf(h), 2);
    EXPECT_EQ(EBufGetMaxLine(h, 1), -4);
    int32_t size = 0;
    EXPECT_EQ(EBufAllToStr(h, F, L, B, nullptr, &size), 1);
    std::string out(static_cast<size_t>(size), '\0');
    EXPECT_EQ(EBufAllToStr(h, F, L, B, out.data(), &size), 1);
    EXPECT_EQ(std::string(out.c_str()), text);

    EXPECT_EQ(EBufGoNextBuf(h), -3);  // already on the last buffer
    EXPECT_EQ(EBufGetCurBuf(h), 2);
    EXPECT_EQ(EBufSetCurBuf(h, 0), 1);
    EXPECT_EQ(EBufGoNextBuf(h), 1);
    EXPECT_EQ(EBufGetCurBuf(h), 1);
    EXPECT_EQ(EBufFree(h), 1);
    EXPECT_EQ(EBufFree(h), -1);
}

TEST_F(BufTest, ArgumentAndEnvironmentLists) {
    ArgList* none = ArgCreate(0);
    EXPECT_EQ(ArgGetPtr(none)[0], nullptr);
    EXPECT_EQ(ArgSet(none, 0, "a"), 0);
    ArgFree(none);

    ArgList* l = ArgCreate(3);
    EXPECT_EQ(ArgSet(l, 0, "a"), 1);
    EXPECT_EQ(ArgSet(l, 1, "b"), 1);
    EXPECT_EQ(EnvCount(l), 2);
    char** v = ArgGetPtr(l);
    EXPECT_STREQ(v[0], "a");
    EXPECT_STREQ(v[1], "b");
    EXPECT_EQ(v[2], nullptr);
    EXPECT_EQ(v[3], nullptr);
    EXPECT_EQ(ArgSet(l, 0, "a longer text"), 1);
    EXPECT_EQ(EnvCount(l), 2);
    EXPECT_STREQ(ArgGet(l, 0), "a longer text");
    EXPECT_EQ(ArgGet(l, 3), nullptr);
    EXPECT_EQ(ArgSet(l, -1, "x"), 0);
    ArgFree(l);

    ArgList* e = EnvCreate(2);
    EXPECT_EQ(EnvSet(e, 0, "PATH", "x"), 1);
    EXPECT_STREQ(EnvGet(e, 0), "PATH=x");
    EnvSet(e, 1, "HOME", "/h");
    EXPECT_STREQ(EnvGetPtr(e)[1], "HOME=/h");
    EnvFree(e);
}

}  // namespace
}  // namespace vostrin_test
