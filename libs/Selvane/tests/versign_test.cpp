/*
 * Tests the signing class against signatures made independently by the test key pair, then through
 * the object factory and the registry. Each test gets a fixture with its own temporary root, into
 * which the key files are written and where the trace file appears. The helpers Verify and Sign
 * check the return code themselves and hand back the result, so a test compares only results and
 * trace lines. Since the trace starts out empty for each test, its exact content shows which
 * failures are reported and which stay silent.
 */
#include "selvane/versign.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "reg/registry.h"
#include "rt/encoding.h"
#include "testsupport/keys.h"
#include "testsupport/repeat.h"
#include "testsupport/temp_root.h"

namespace {

using selvane::versign;

// One key pair for the whole binary: generating one takes a moment.
const testsupport::RsaKeyPair& Keys() {
    // Built on first use and kept until the process ends; SetUp writes the same pair into each
    // test's folder.
    static const testsupport::RsaKeyPair keys;
    return keys;
}

class Versign : public ::testing::Test {
  protected:
    void SetUp() override {
        pub_ = Keys().WritePublic(root_.Path() / "pubkey.pem").string();
        priv_ = Keys().WritePrivate(root_.Path() / "privkey.pem").string();
    }
    void TearDown() override { reg::ResetForTests(); }

    int32_t Verify(const std::string& text, const std::string& sig, const std::string& key) {
        // Neither 0 nor 1, so a call that returns kOk without setting the result is noticed.
        int32_t salida = -1;
        EXPECT_EQ(obj_.VerifySign(text, sig, key, &salida), selvane::kOk);
        return salida;
    }
    std::string Sign(const std::string& text, const std::string& key) {
        // A failed signing has to replace this text with "", which shows that the result is
        // written on failure too.
        std::string salida = "unchanged";
        EXPECT_EQ(obj_.Sign(text, key, &salida), selvane::kOk);
        return salida;
    }
    // The trace file's lines, "" when there is none.
    std::vector<std::string> TraceLines() const {
        std::ifstream in(selvane::TracePath());
        std::vector<std::string> lines;
        // getline drops the line end, so the expected lines in the tests carry none.
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(root_.Path() / name) << text;
        return (root_.Path() / name).string();
    }

    testsupport::TempRoot root_;
    versign obj_;
    std::string pub_, priv_;
};

// Covers both directions: the produced signature equals the independent one, and the public key
// accepts it.
TEST_F(Versign, SignedTextVerifiesAndMatchesAnIndependentSigner) {
    const std::string text = "<tokenTekal><cuit>20123456786</cuit></tokenTekal>";
    const std::string sig = Sign(text, priv_);
    ASSERT_FALSE(sig.empty());
    EXPECT_EQ(sig.find_first_of("\r\n"), std::string::npos);
    // PKCS #1 v1.5 is deterministic: the same bytes as OpenSSL's own signer.
    EXPECT_EQ(sig, Keys().SignBase64(text));
    // 256 bytes is the length of a signature under a 2048-bit key.
    EXPECT_EQ(rt::Base64Decode(sig).size(), 256u);
    EXPECT_EQ(Verify(text, sig, pub_), 1);
    EXPECT_TRUE(TraceLines().empty());  // success writes nothing
}

TEST_F(Versign, TextIsSignedAsItsWindows1252BytesUpToTheFirstZero) {
    // The left text is UTF-8, where the accented letters take two bytes each; in Windows-1252 they
    // are the single bytes F1 and FA.
    EXPECT_EQ(Verify("Año único", Keys().SignBase64("A\xF1o \xFAnico"), pub_), 1);
    // A character outside the code page is signed as the '?' it becomes.
    EXPECT_EQ(Verify("x\xC4\x80y", Keys().SignBase64("x?y"), pub_), 1);
    // The length 7 is needed because a string built from the literal alone would end at the zero
    // byte.
    EXPECT_EQ(Verify(std::string("abc\0def", 7), Keys().SignBase64("abc"), pub_), 1);
    EXPECT_EQ(Sign("Año", priv_), Keys().SignBase64("A\xF1o"));
}

TEST_F(Versign, EveryOtherSignatureIsRefusedSilently) {
    const std::string text = "texto firmado";
    const std::string sig = Keys().SignBase64(text);
    std::string flipped = sig;
    // Swaps one letter of the alphabet for another, so the text still decodes and the refusal
    // comes from the signature check, not from the base64 check.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    const testsupport::RsaKeyPair other(1024);
    // The cases fail at different stages. Line breaks, blanks, missing fill and foreign characters
    // stop in the decoder, by length or by alphabet. The changed signature, the one cut to 40
    // characters (ten whole groups, 30 bytes) and the one by another key decode well and fail only
    // against the public key.
    struct Case {
        const char* what;
        std::string text, sig;
    } cases[] = {
        {"one character of the text changed", "texto firmadO", sig},
        {"text with one more character", text + " ", sig},
        {"one character of the signature changed", text, flipped},
        {"empty signature", text, ""},
        {"not base64", text, "@@@@" + sig.substr(4)},
        {"line break inside", text, sig.substr(0, 64) + "\n" + sig.substr(64)},
        {"CR LF inside", text, sig.substr(0, 64) + "\r\n" + sig.substr(64)},
        {"line break at the end", text, sig + "\n"},
        {"blank inside", text, sig.substr(0, 8) + " " + sig.substr(8)},
        {"fill missing", text, sig.substr(0, sig.size() - 1)},
        {"fill in the middle", text, sig.substr(0, 8) + "=" + sig.substr(9)},
        {"signature cut short", text, sig.substr(0, 40)},
        {"signed with another key", text, other.SignBase64(text)},
    };
    for (const Case& c : cases) EXPECT_EQ(Verify(c.text, c.sig, pub_), 0) << c.what;
    // A signature that does not fit is an ordinary answer, so it leaves no trace, unlike a key
    // file that cannot be used.
    EXPECT_TRUE(TraceLines().empty());
}

TEST_F(Versign, KeyFileFailuresAreTraced) {
    const std::string sig = Keys().SignBase64("x");
    EXPECT_EQ(Verify("x", sig, (root_.Path() / "missing.pem").string()), 0);
    // This file opens but holds no PEM block, so the failure moves from "Error 1" to "Error 2".
    EXPECT_EQ(Verify("x", sig, WriteFile("junk.pem", "not a key\n")), 0);
    EXPECT_EQ(Verify("x", sig, priv_), 0);  // a private key is no public key
    // Not base64 and no key file: the key is still opened first.
    EXPECT_EQ(Verify("x", "%%", (root_.Path() / "missing.pem").string()), 0);
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{
                                ">> Error 1 - inicializando public_key bio",
                                ">> Error 2 - inicializando public_key evp",
                                ">> Error 2 - inicializando public_key evp",
                                ">> Error 1 - inicializando public_key bio",
                            }));
    // The mask 0777 strips the file type and keeps the permission bits: owner only, for the file
    // and for its folder.
    struct stat st {};
    ASSERT_EQ(::stat(selvane::TracePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(::stat(selvane::TracePath().parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(selvane::TracePath(), root_.Path() / "trace" / "sign.trc");
}

TEST_F(Versign, SignaturesOver3072BytesAreRefused) {
    // 3072 bytes are within the limit, so this one reaches the key check and fails there without a
    // trace; one byte more is refused earlier, with "Error 3".
    const std::string atLimit = rt::Base64Encode(std::string(3072, '\x5A'));
    const std::string beyond = rt::Base64Encode(std::string(3073, '\x5A'));
    EXPECT_EQ(Verify("x", atLimit, pub_), 0);
    EXPECT_TRUE(TraceLines().empty());
    EXPECT_EQ(Verify("x", beyond, pub_), 0);
    // 100000 groups of four characters decode to 300000 bytes, far over the limit.
    EXPECT_EQ(Verify("x", testsupport::Repeat("QUFB", 100000), pub_), 0);
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{
                                ">> Error 3 - la firma supera los 3072 bytes",
                                ">> Error 3 - la firma supera los 3072 bytes",
                            }));
}

// Sign still returns kOk in these cases, as the helper checks; the failure shows only in the empty
// text and the trace. A missing file fails on opening, the other two on reading a private key.
TEST_F(Versign, SigningFailuresGiveAnEmptySignatureAndATrace) {
    EXPECT_EQ(Sign("x", (root_.Path() / "missing.pem").string()), "");
    EXPECT_EQ(Sign("x", WriteFile("junk.pem", "not a key\n")), "");
    EXPECT_EQ(Sign("x", pub_), "");  // a public key cannot sign
    EXPECT_EQ(
        TraceLines(),
        (std::vector<std::string>{
            ">> ERROR 2.- No puedo leer el archivo de la clave privada",
            ">> ERROR 3.- No puedo obtener la clave privada del archivo (aunque lo puede abrir)",
            ">> ERROR 3.- No puedo obtener la clave privada del archivo (aunque lo puede abrir)",
        }));
}

// With no place for the answer, the return code is the one way left to report the mistake.
TEST_F(Versign, NullResultPointersAreRefused) {
    EXPECT_EQ(obj_.VerifySign("x", "", pub_, nullptr), selvane::kNullPointer);
    EXPECT_EQ(obj_.Sign("x", priv_, nullptr), selvane::kNullPointer);
}

TEST_F(Versign, CreatedByProgIdAndRegisteredForBothThreadingModels) {
    // The version-independent ProgID, the versioned one in other letter case and the class id must
    // all lead to the same class.
    for (const char* id : {"Selvane.versign", "selvane.versign.1", selvane::kClsid}) {
        auto o = com::Create<selvane::Iversign>(id);
        int32_t salida = -1;
        o->VerifySign("x", Keys().SignBase64("x"), pub_, &salida);
        EXPECT_EQ(salida, 1) << id;
    }
    // Creating objects above needed only the factory table; the registry entries read below exist
    // only after this call.
    ASSERT_EQ(selvane::DllRegisterServer(), 0);
    // Reads one registry value, where the empty name means the key's default value. A key that
    // does not exist reads as "", which the last check relies on.
    auto read = [](const std::string& path, const std::string& name) {
        reg::HKEY k = 0;
        std::string data;
        if (reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &k) != 0) return data;
        reg::RegQueryValueEx(k, name, nullptr, &data);
        reg::RegCloseKey(k);
        return reg::DecodeString(data);
    };
    const std::string cls = std::string("CLSID\\") + selvane::kClsid;
    EXPECT_EQ(read("Selvane.versign\\CurVer", ""), "Selvane.versign.1");
    EXPECT_EQ(read(cls, ""), "versign Class");
    EXPECT_EQ(read(cls + "\\InprocServer32", "ThreadingModel"), "Both");
    // Only the file name is compared, since the folder depends on where the library was built.
    EXPECT_NE(read(cls + "\\InprocServer32", "").find("libSelvane.so"), std::string::npos);
    EXPECT_EQ(read(std::string("TypeLib\\") + selvane::kLibId + "\\1.0", ""),
              "Selvane 1.0 Type Library");
    ASSERT_EQ(selvane::DllUnregisterServer(), 0);
    EXPECT_EQ(read("Selvane.versign\\CurVer", ""), "");
}

}  // namespace
