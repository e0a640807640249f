#pragma once
// Certificates for TLS tests, made at run time: a test certificate authority that
// issues a server certificate for the loopback address and client certificates whose
// subject's common name is a CUIT. Keys are EC P-256, signatures SHA-256 (OpenSSL).
//
//     testsupport::TestCa ca, clients;
//     testsupport::HttpServer web(testsupport::TlsOptions{&ca, &clients});
//     ca.WriteCert(root / "certs/ca.pem");
//     clients.WriteClient("20123456789", root / "certs/20123456789.pem");
#include <filesystem>
#include <string>

namespace testsupport {

// A certificate and its private key, both as PEM text.
struct IssuedCert {
    std::string certPem;
    std::string keyPem;
};

class TestCa {
  public:
    explicit TestCa(std::string commonName = "Tekal Test CA");  // std::runtime_error on failure
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    // The authority's own certificate.
    const std::string& CertPem() const { return certPem_; }
    // Writes CertPem() to path (0600, folders made) and returns path.
    std::filesystem::path WriteCert(const std::filesystem::path& path) const;

    // A server certificate for IP 127.0.0.1 and the name localhost, valid from `from` to
    // `to` seconds from now (an hour ago for a day unless told; both negative: expired).
    IssuedCert IssueServer(long from = kFrom, long to = kTo) const;
    // A client certificate whose subject's common name is commonName.
    IssuedCert IssueClient(const std::string& commonName) const;
    // The client certificate followed by its key in one file (0600, folders made).
    std::filesystem::path WriteClient(const std::string& commonName,
                                      const std::filesystem::path& path) const;

    // The authority's certificate (X509*) for a server's trust store.
    void* Certificate() const { return cert_; }

  private:
    static constexpr long kFrom = -3600;
    static constexpr long kTo = 24 * 3600;
    IssuedCert Issue(const std::string& commonName, bool server, long from, long to) const;

    void* key_ = nullptr;   // EVP_PKEY
    void* cert_ = nullptr;  // X509
    std::string certPem_;
};

// What makes an HttpServer speak TLS.
struct TlsOptions {
    const TestCa* serverCa = nullptr;  // issues the server's certificate (required)
    // When given, each connection must present a client certificate that chains to it;
    // when null, none is asked for.
    const TestCa* clientCa = nullptr;
};

}  // namespace testsupport
