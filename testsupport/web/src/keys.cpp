#include "testsupport/keys.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fstream>
#include <stdexcept>

namespace testsupport {
namespace {

EVP_PKEY* Key(void* k) {
    return static_cast<EVP_PKEY*>(k);
}

std::string Drain(BIO* bio) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    std::string s(data, static_cast<size_t>(n));
    BIO_free(bio);
    return s;
}

std::filesystem::path Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("RsaKeyPair: cannot write " + path.string());
    out.close();
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return path;
}

}  // namespace

RsaKeyPair::RsaKeyPair(int bits) {
    key_ = EVP_RSA_gen(static_cast<unsigned>(bits));
    if (!key_) throw std::runtime_error("RsaKeyPair: key generation failed");
    BIO* pub = BIO_new(BIO_s_mem());
    BIO* priv = BIO_new(BIO_s_mem());
    if (!pub || !priv || PEM_write_bio_PUBKEY(pub, Key(key_)) != 1 ||
        PEM_write_bio_PrivateKey(priv, Key(key_), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        BIO_free(pub);
        BIO_free(priv);
        EVP_PKEY_free(Key(key_));
        throw std::runtime_error("RsaKeyPair: PEM writing failed");
    }
    publicPem_ = Drain(pub);
    privatePem_ = Drain(priv);
}

RsaKeyPair::~RsaKeyPair() {
    EVP_PKEY_free(Key(key_));
}

std::filesystem::path RsaKeyPair::WritePublic(const std::filesystem::path& path) const {
    return Write(path, publicPem_);
}

std::filesystem::path RsaKeyPair::WritePrivate(const std::filesystem::path& path) const {
    return Write(path, privatePem_);
}

std::string RsaKeyPair::SignBase64(std::string_view bytes) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::string sig(static_cast<size_t>(EVP_PKEY_get_size(Key(key_))), '\0');
    size_t len = sig.size();
    const bool ok =
        ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, Key(key_)) == 1 &&
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) throw std::runtime_error("RsaKeyPair: signing failed");
    sig.resize(len);
    std::string out(4 * ((len + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(sig.data()), static_cast<int>(len));
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace testsupport
