#pragma once
// An RSA key pair made when a test starts, for the signed logon token: the public key
// as SubjectPublicKeyInfo PEM ("pubkey.pem"), the private key as unenciphered PEM.
// Signs with OpenSSL directly (PKCS #1 v1.5 over SHA-1), so that a test checks the
// signing library against an independent signer.
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class RsaKeyPair {
  public:
    explicit RsaKeyPair(int bits = 2048);  // raises std::runtime_error when it fails
    ~RsaKeyPair();
    RsaKeyPair(const RsaKeyPair&) = delete;
    RsaKeyPair& operator=(const RsaKeyPair&) = delete;

    const std::string& PublicPem() const { return publicPem_; }
    const std::string& PrivatePem() const { return privatePem_; }
    // Writes the PEM text to path (0600) and returns path.
    std::filesystem::path WritePublic(const std::filesystem::path& path) const;
    std::filesystem::path WritePrivate(const std::filesystem::path& path) const;
    // The base64 (one line) signature of the bytes.
    std::string SignBase64(std::string_view bytes) const;

  private:
    void* key_ = nullptr;  // EVP_PKEY
    std::string publicPem_;
    std::string privatePem_;
};

}  // namespace testsupport
