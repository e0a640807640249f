// The text form of a root's file: every byte survives a round trip, and bad lines
// are refused rather than half read.
#include <gtest/gtest.h>

#include "../src/tree.h"

using namespace reg::detail;

namespace {

std::string AllBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
}

// Builds one tree covering the writer's branches: quoted text, dword, plain hex and typed hex,
// plus names that need escaping.
Tree Sample() {
    Tree t;
    t.readOnly = true;
    // The explicit length keeps the final NUL, which a plain C string would lose. The empty name
    // is written as "@", under a "[]" line for the root.
    t.root.SetValue("", 1, std::string("at root\0", 8));
    Key* sw = t.root.AddSubkey("Software");
    Key* k = sw->AddSubkey("Ralvec")->AddSubkey("Año ]%[ x");
    k->SetValue("", 1, std::string("default\0", 8));
    k->SetValue("EXE", 1, std::string("C:\\Tekal\\\0", 10));
    k->SetValue("quote\"back\\slash\nnew", 2, std::string("%PATH%\0", 7));
    k->SetValue("bytes", 3, AllBytes());
    k->SetValue("empty bytes", 3, "");
    k->SetValue("no nul", 1, "abc");
    // The inner NUL is written as \x00 and only the last one is dropped, giving "a\x00b".
    k->SetValue("inner nul", 1, std::string("a\0b\0", 4));
    k->SetValue("n", 4, std::string("\xff\xff\xff\xff", 4));
    k->SetValue("short dword", 4, "ab");
    k->SetValue("odd type", 7, std::string("x\0y\0\0", 5));
    k->SetValue("latin", 1, std::string("\xf1\xe9 \xc3\xb1\0", 6));  // stray and valid bytes
    // Has neither values nor subkeys, so its section line alone must carry it through.
    sw->AddSubkey("Empty");
    // Names that only a file can give (from "%5C"): a backslash is not a separator there.
    sw->AddSubkey("a\\b")->SetValue("v", 1, std::string("in a\\b\0", 7));
    t.root.AddSubkey("\\");
    return t;
}

// Compares by index, so order counts as well as content. The size checks are ASSERTs because the
// loops index both vectors by the length of the first.
void ExpectSame(const Key& a, const Key& b) {
    EXPECT_EQ(a.name, b.name);
    ASSERT_EQ(a.values.size(), b.values.size()) << a.name;
    for (size_t i = 0; i < a.values.size(); ++i) {
        EXPECT_EQ(a.values[i].name, b.values[i].name);
        EXPECT_EQ(a.values[i].type, b.values[i].type) << a.values[i].name;
        EXPECT_EQ(a.values[i].data, b.values[i].data) << a.values[i].name;
    }
    ASSERT_EQ(a.subkeys.size(), b.subkeys.size()) << a.name;
    for (size_t i = 0; i < a.subkeys.size(); ++i) ExpectSame(*a.subkeys[i], *b.subkeys[i]);
}

}  // namespace

TEST(RegistryFormat, EveryByteRoundTrips) {
    Tree t = Sample();
    std::string text = Serialize(t);
    Tree back;
    std::string error;
    ASSERT_TRUE(Parse(text, &back, &error)) << error << "\n" << text;
    EXPECT_TRUE(back.readOnly);
    ExpectSame(t.root, back.root);
    // Writing the parsed tree again must give identical text, so loading and saving does not alter
    // a file.
    EXPECT_EQ(Serialize(back), text);
    // One record a line: no raw line break or control byte leaks into the text.
    for (char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20);
}

TEST(RegistryFormat, IsReadableText) {
    Tree t;
    Key* k = t.root.AddSubkey("Software")->AddSubkey("Ralvec");
    k->SetValue("EXE", 1, std::string("C:\\\0", 4));
    // Only the lowest byte is set, so the expected 00000050 also pins the byte order.
    k->SetValue("Port", 4, std::string("\x50\0\0\0", 4));
    k->SetValue("FARLO", 3, "\x01\xab");
    EXPECT_EQ(Serialize(t),
              "; Tekal registry store: one key per [section], typed values below it.\n"
              "[Software]\n"
              "[Software\\Ralvec]\n"
              "\"EXE\"=\"C:\\\\\"\n"
              "\"Port\"=dword:00000050\n"
              "\"FARLO\"=hex:01,ab\n");
}

// Most cases open with a valid "[A]", so the refusal comes from the second line. Each breaks a
// different rule: "hex:1,2" has a one-digit byte, "\q" is an unknown escape, and "[A%4]" ends
// inside an escape.
TEST(RegistryFormat, RefusesMalformedLines) {
    const char* bad[] = {
        "[A]\n\"x\"=\"unterminated\n",
        "[A]\n\"x\"=dword:zz\n",
        "[A]\n\"x\"=dword:123456789\n",
        "[A]\n\"x\"=hex:1,2\n",
        "[A]\n\"x\"=hex(1:00\n",
        "[A]\n\"x\"=\"a\\q\"\n",
        "[A]\n\"x\"=\"a\" trailing\n",
        "[A\\\\B]\n",
        "[A%4]\n",
        "garbage\n",
    };
    for (const char* text : bad) {
        Tree t;
        std::string error;
        EXPECT_FALSE(Parse(text, &t, &error)) << text;
        // The message is checked too, since Parse has to report the offending line as well as
        // return false.
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(RegistryFormat, SplitsPaths) {
    struct Case {
        const char* path;
        bool ok;
        size_t count;
    } cases[] = {
        {"", true, 0},     {"A", true, 1},   {"A\\B\\", true, 2}, {"A\\\\B", false, 0},
        {"\\A", false, 0}, {"\\", false, 0}, {"A\\B", true, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        EXPECT_EQ(SplitPath(c.path, &names), c.ok) << c.path;
        // The count matters only on success, because a refused path can leave names behind: "A\\B"
        // with two separators has already stored "A".
        if (c.ok) {
            EXPECT_EQ(names.size(), c.count) << c.path;
        }
    }
}
