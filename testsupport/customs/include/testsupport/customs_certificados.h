#pragma once
// The certificate services of the test customs server, answered from fixtures per
// certificate and line; every request is recorded.
// - "sd_canctc": each cancellation line (declaration, item, subitem) of a certificate is
//   imputed to an input (the goods' position and the input's order number), or refused
//   with a reason; a line without fixture is refused with kSinCancelacion.
// - "sd_valctc": the answer lines 1.. set for a certificate, as given; a certificate
//   without fixture is refused ("!OK", kSinCertificado).
// - "sd_conctc": the "CTC" rows that meet the criteria (certificate, importer's CUIT in
//   field 5, state in field 4; an empty criterion meets all), each followed by the input
//   rows of its certificate and version.
// Each can have its status line set to a refusal ("!OK", "", "ERR" with a text).
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

using Linea = std::vector<std::string>;

class CertificadoServicio {
  public:
    CertificadoServicio() = default;
    CertificadoServicio(const CertificadoServicio&) = delete;
    CertificadoServicio& operator=(const CertificadoServicio&) = delete;
    // The answer's line 0 from now on ("OK" unless set); only "OK" carries reply lines.
    void Estado(Linea linea0);
    std::vector<Pedido> Pedidos() const;

  protected:
    // Line 0 written; true when reply lines follow.
    bool Cabecera(ServiceCall& call);
    static void Escribe(ServiceCall& call, int16_t linea, const Linea& campos);

    mutable std::mutex mutex_;
    Linea linea0_{"OK"};
    std::vector<Pedido> pedidos_;
};

class CanCtc : public CertificadoServicio {
  public:
    static constexpr const char* kSinCancelacion = "Cancelacion no imputable al certificado";
    explicit CanCtc(CustomsServer& server);
    // The line (item and subitem as the request sends them: "12", "3") is imputed.
    void Imputa(const std::string& ictc, const std::string& iddt, const std::string& nart,
                const std::string& nsbt, const std::string& posicion, int orden);
    void Rechaza(const std::string& ictc, const std::string& iddt, const std::string& nart,
                 const std::string& nsbt, const std::string& motivo);

  private:
    using Clave = std::tuple<std::string, std::string, std::string, std::string>;
    void Atiende(ServiceCall& call);
    std::map<Clave, Linea> lineas_;
};

class ValCtc : public CertificadoServicio {
  public:
    static constexpr const char* kSinCertificado = "No existe el certificado";
    explicit ValCtc(CustomsServer& server);
    // Reply lines 1.. for the certificate: its own line, then one per input.
    void Certificado(const std::string& ictc, std::vector<Linea> lineas);

  private:
    void Atiende(ServiceCall& call);
    std::map<std::string, std::vector<Linea>> certificados_;
};

class ConCtc : public CertificadoServicio {
  public:
    explicit ConCtc(CustomsServer& server);
    // A certificate row: fields 1-15 (identifier, version, date, state, CUIT, …).
    void Certificado(Linea campos);
    // An input row: certificate, version, order, position, unit, quantity, waste, residue.
    void Insumo(Linea campos);

  private:
    void Atiende(ServiceCall& call);
    std::vector<Linea> certificados_;
    std::vector<Linea> insumos_;
};

}  // namespace testsupport
