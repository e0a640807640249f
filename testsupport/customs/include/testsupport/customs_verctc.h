#pragma once
// The certificate verification service ("sd_verctc") of the test customs server: each
// request line (certificate, input line) is answered on its own reply line, "OK" with the
// certificate, the line, the version and the quantity set for the certificate (version
// 1, quantity 0 unless set), or a refusal with the reason set for that certificate and
// line. The status of line 0 can be set to a refusal. Every request is recorded.
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class VerCtc {
  public:
    explicit VerCtc(CustomsServer& server);
    VerCtc(const VerCtc&) = delete;
    VerCtc& operator=(const VerCtc&) = delete;

    // Version and quantity ("12.5") of the answer for a certificate's accepted lines.
    void Certificado(const std::string& ictc, int version, const std::string& cantidad);
    // That certificate's line is refused with `motivo`.
    void Rechaza(const std::string& ictc, const std::string& linea, const std::string& motivo);
    // The answer's line 0 from now on ("OK" unless set); no reply lines unless "OK".
    void Estado(std::vector<std::string> linea0);
    // Answer lines to add after the answers of the request lines (fields as given).
    void Agrega(std::vector<std::string> linea);
    std::vector<Pedido> Pedidos() const;

  private:
    void Atiende(ServiceCall& call);

    mutable std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> certificados_;
    std::map<std::pair<std::string, std::string>, std::string> motivos_;
    std::vector<std::string> linea0_{"OK"};
    std::vector<std::vector<std::string>> extra_;
    std::vector<Pedido> pedidos_;
};

}  // namespace testsupport
