#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include <string>

#include "rt/encoding.h"
#include "selvane/versign.h"
#include "testsupport/http_server.h"
#include "testsupport/logon_site.h"
#include "testsupport/temp_root.h"
#include "testsupport/tls.h"

namespace {

using testsupport::HttpServer;
using testsupport::LogonOutcome;
using testsupport::LogonSite;

// Sends a raw request to the loopback port and reads the answer until the server
// closes the connection.
int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
}

std::string Exchange(int port, const std::string& request) {
    const int fd = Connect(port);
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buf[4096];
    for (ssize_t k; (k = ::recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, k);
    ::close(fd);
    return answer;
}

std::string Get(int port, const std::string& target) {
    return Exchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

std::string Post(int port, const std::string& target, const std::string& body) {
    return Exchange(port, "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body);
}

std::string Header(const std::string& answer, const std::string& name) {
    const size_t at = answer.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    const size_t start = at + name.size() + 4;
    return answer.substr(start, answer.find("\r\n", start) - start);
}

TEST(HttpServer, AnswersEachPathAsScriptedAndRecordsEveryRequest) {
    HttpServer web;
    web.Page("/a", {200, "<p>uno</p>"});
    web.Redirect("/b", "/a?x=1");
    web.Page("/c", {500, "mal", "text/plain"});
    EXPECT_GT(web.Port(), 0);
    EXPECT_EQ(web.Url("/a"), "http://127.0.0.1:" + std::to_string(web.Port()) + "/a");

    const std::string a = Get(web.Port(), "/a?q=2");
    EXPECT_EQ(a.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_EQ(Header(a, "Content-Length"), "10");
    EXPECT_EQ(a.substr(a.size() - 10), "<p>uno</p>");
    const std::string b = Get(web.Port(), "/b");
    EXPECT_EQ(b.substr(0, 18), "HTTP/1.1 302 Found");
    EXPECT_EQ(Header(b, "Location"), "/a?x=1");
    EXPECT_EQ(Get(web.Port(), "/c").substr(0, 12), "HTTP/1.1 500");
    EXPECT_EQ(Get(web.Port(), "/nada").substr(0, 22), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(Post(web.Port(), "/a", "k=v&w=z").substr(0, 12), "HTTP/1.1 200");

    const auto requests = web.Requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].path, "/a");
    EXPECT_EQ(requests[0].query, "q=2");
    EXPECT_EQ(requests[0].headers.at("host"), "127.0.0.1");
    EXPECT_EQ(requests[4].method, "POST");
    EXPECT_EQ(requests[4].body, "k=v&w=z");
    EXPECT_EQ(web.RequestsTo("/a").size(), 2u);
}

TEST(HttpServer, AnIdleConnectionDoesNotHoldUpOthersNorTheShutdown) {
    auto web = std::make_unique<HttpServer>();
    web->Page("/a", {200, "ok"});
    // A connection opened ahead and never used, as browsers do.
    const int idle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(web->Port()));
    ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(Get(web->Port(), "/a").substr(0, 12), "HTTP/1.1 200");
    web.reset();  // returns although the idle connection never spoke
    ::close(idle);
}

class LogonSiteTest : public ::testing::Test {
  protected:
    testsupport::TempRoot root_;
    LogonSite site_{root_.Path()};

    int32_t Verify(const std::string& query) {
        const size_t t = query.find("token=");
        const size_t s = query.find("&sign=");
        const std::string token = query.substr(t + 6, s - t - 6);
        const std::string text = rt::Cp1252ToUtf8(rt::Base64Decode(token));
        int32_t salida = -1;
        selvane::versign().VerifySign(text, query.substr(s + 6), site_.PublicKeyPath().string(),
                                      &salida);
        return salida;
    }
};

TEST_F(LogonSiteTest, FirstPageForwardsToTheLogonPage) {
    EXPECT_EQ(site_.PublicKeyPath(), root_.Path() / "pubkey.pem");
    EXPECT_TRUE(std::filesystem::exists(site_.PublicKeyPath()));
    const std::string first = Get(site_.Server().Port(), LogonSite::kPagConex);
    const std::string forward = "url=" + std::string(LogonSite::kPagIni);
    EXPECT_NE(first.find(forward), std::string::npos);
    const std::string logon = Get(site_.Server().Port(), LogonSite::kPagIni);
    EXPECT_NE(logon.find("<form method=\"post\""), std::string::npos);
    EXPECT_EQ(logon.find(LogonSite::kRefusal), std::string::npos);
}

TEST_F(LogonSiteTest, PostingTheLogonGivesTheChosenOutcome) {
    const int port = site_.Server().Port();
    testsupport::LogonIdentity who;
    who.cuit = "30712345678";
    who.timestamp = "";
    site_.SetIdentity(who);

    const std::string ok = Post(port, LogonSite::kPagIni, "usuario=1&clave=2");
    const std::string location = Header(ok, "Location");
    const std::string final = LogonSite::kPagFin;
    ASSERT_EQ(location.rfind(final + "?token=", 0), 0u) << location;
    const std::string query = location.substr(location.find('?') + 1);
    EXPECT_EQ(query, site_.FinalQuery());
    EXPECT_EQ(Verify(query), 1);
    EXPECT_NE(site_.TokenXml().find("<cuit>30712345678</cuit>"), std::string::npos);
    EXPECT_NE(site_.TokenXml().find("<timestamp></timestamp>"), std::string::npos);

    site_.SetOutcome(LogonOutcome::ForgedSignature);
    const std::string forged = Header(Post(port, LogonSite::kPagIni, ""), "Location");
    EXPECT_EQ(Verify(forged.substr(forged.find('?') + 1)), 0);

    site_.SetOutcome(LogonOutcome::CheckCode);
    EXPECT_EQ(Header(Post(port, LogonSite::kPagIni, ""), "Location"), LogonSite::kPagCaptcha);

    site_.SetOutcome(LogonOutcome::Refused);
    const std::string refused = Post(port, LogonSite::kPagIni, "");
    EXPECT_EQ(refused.substr(0, 12), "HTTP/1.1 200");
    EXPECT_NE(refused.find(LogonSite::kRefusal), std::string::npos);
    EXPECT_EQ(site_.Server().RequestsTo(LogonSite::kPagIni).front().body, "usuario=1&clave=2");
}

namespace tls_tests {

// One HTTPS GET with OpenSSL: the server's certificate checked against `trusted`, the
// client certificate and key of `clientPem` when given. The answer, "" when refused.
std::string TlsGet(int port, const testsupport::TestCa& trusted, const std::string& clientPem) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx), static_cast<X509*>(trusted.Certificate()));
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    if (!clientPem.empty()) {
        BIO* bio = BIO_new_mem_buf(clientPem.data(), static_cast<int>(clientPem.size()));
        X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
        SSL_CTX_use_certificate(ctx, cert);
        SSL_CTX_use_PrivateKey(ctx, key);
        X509_free(cert);
        EVP_PKEY_free(key);
        BIO_free(bio);
    }
    const int fd = Connect(port);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    SSL_set1_host(ssl, "127.0.0.1");
    std::string answer;
    if (SSL_connect(ssl) == 1) {
        const std::string request = "GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        SSL_write(ssl, request.data(), static_cast<int>(request.size()));
        char buf[4096];
        for (int k; (k = SSL_read(ssl, buf, sizeof buf)) > 0;) answer.append(buf, k);
    }
    SSL_free(ssl);
    ::close(fd);
    SSL_CTX_free(ctx);
    return answer;
}

TEST(HttpServerTls, ServesWithItsAuthorityAndRecordsTheClientCertificate) {
    testsupport::TestCa ca{"Server CA"}, clients{"Clients CA"}, stranger{"Stranger"};
    HttpServer web(testsupport::TlsOptions{&ca, &clients});
    EXPECT_EQ(web.Url("/x").rfind("https://127.0.0.1:", 0), 0u);
    web.Page("/x", {200, "hola"});
    const testsupport::IssuedCert mine = clients.IssueClient("20123456789");
    const std::string answer = TlsGet(web.Port(), ca, mine.certPem + mine.keyPem);
    EXPECT_NE(answer.find("HTTP/1.1 200 OK"), std::string::npos);
    EXPECT_NE(answer.find("\r\n\r\nhola"), std::string::npos);
    ASSERT_EQ(web.Requests().size(), 1u);
    EXPECT_EQ(web.Requests()[0].clientCommonName, "20123456789");

    const testsupport::IssuedCert other = stranger.IssueClient("20123456789");
    EXPECT_EQ(TlsGet(web.Port(), ca, other.certPem + other.keyPem), "");
    EXPECT_EQ(TlsGet(web.Port(), ca, ""), "");
    EXPECT_EQ(TlsGet(web.Port(), stranger, mine.certPem + mine.keyPem), "");
    EXPECT_EQ(web.Requests().size(), 1u);
}

TEST(HttpServerScript, DelaysAndClosesWithoutAnswer) {
    HttpServer web;
    testsupport::HttpResponse closing;
    closing.closeEarly = true;
    web.Page("/cierra", closing);
    testsupport::HttpResponse slow(200, "tarde");
    slow.delayMs = 200;
    web.Page("/lento", slow);
    EXPECT_EQ(Get(web.Port(), "/cierra"), "");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(Get(web.Port(), "/lento").find("tarde"), std::string::npos);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(web.Requests().size(), 2u);
}

}  // namespace tls_tests
}  // namespace
