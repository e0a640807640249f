#include "testsupport/tls.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace testsupport {
namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("TestCa: ") + what);
}

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

KeyPtr NewKey() {
    KeyPtr k(EVP_EC_gen("P-256"));
    if (!k) Fail("key generation");
    return k;
}

std::string Pem(int (*write)(BIO*, void*), void* object) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio || !write(bio, object)) {
        BIO_free(bio);
        Fail("PEM writing");
    }
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<size_t>(n));
    BIO_free(bio);
    return out;
}

std::string CertText(X509* c) {
    return Pem([](BIO* b, void* o) { return PEM_write_bio_X509(b, static_cast<X509*>(o)); }, c);
}

std::string KeyText(EVP_PKEY* k) {
    return Pem(
        [](BIO* b, void* o) {
            return PEM_write_bio_PrivateKey(b, static_cast<EVP_PKEY*>(o), nullptr, nullptr, 0,
                                            nullptr, nullptr);
        },
        k);
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1)) Fail("extension");
    X509_EXTENSION_free(ext);
}

// A certificate for key, named commonName, valid from `from` to `to` seconds from now.
CertPtr NewCert(EVP_PKEY* key, const std::string& commonName, long from, long to) {
    CertPtr c(X509_new());
    if (!c) Fail("certificate");
    X509_set_version(c.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    serial[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(c.get()));
    BN_free(bn);
    X509_gmtime_adj(X509_getm_notBefore(c.get()), from);
    X509_gmtime_adj(X509_getm_notAfter(c.get()), to);
    X509_set_pubkey(c.get(), key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(c.get()), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    return c;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << text;
        if (!f) Fail("file writing");
    }
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace

TestCa::TestCa(std::string commonName) {
    KeyPtr key = NewKey();
    CertPtr cert = NewCert(key.get(), commonName, kFrom, kTo);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get()));
    AddExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
    if (!X509_sign(cert.get(), key.get(), EVP_sha256())) Fail("signing");
    certPem_ = CertText(cert.get());
    key_ = key.release();
    cert_ = cert.release();
}

TestCa::~TestCa() {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
    X509_free(static_cast<X509*>(cert_));
}

std::filesystem::path TestCa::WriteCert(const std::filesystem::path& path) const {
    WriteFile(path, certPem_);
    return path;
}

IssuedCert TestCa::Issue(const std::string& commonName, bool server, long from, long to) const {
    auto* issuer = static_cast<X509*>(cert_);
    KeyPtr key = NewKey();
    CertPtr cert = NewCert(key.get(), commonName, from, to);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer));
    AddExtension(cert.get(), issuer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), issuer, NID_authority_key_identifier, "keyid:always");
    if (server) {
        AddExtension(cert.get(), issuer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        AddExtension(cert.get(), issuer, NID_ext_key_usage, "serverAuth");
    } else {
        AddExtension(cert.get(), issuer, NID_ext_key_usage, "clientAuth");
    }
    if (!X509_sign(cert.get(), static_cast<EVP_PKEY*>(key_), EVP_sha256())) Fail("signing");
    return {CertText(cert.get()), KeyText(key.get())};
}

IssuedCert TestCa::IssueServer(long from, long to) const {
    return Issue("127.0.0.1", true, from, to);
}

IssuedCert TestCa::IssueClient(const std::string& commonName) const {
    return Issue(commonName, false, kFrom, kTo);
}

std::filesystem::path TestCa::WriteClient(const std::string& commonName,
                                          const std::filesystem::path& path) const {
    const IssuedCert c = IssueClient(commonName);
    WriteFile(path, c.certPem + c.keyPem);
    return path;
}

}  // namespace testsupport
