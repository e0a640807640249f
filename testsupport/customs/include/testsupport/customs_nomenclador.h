#pragma once
// The nomenclature services of the test customs server: "sa_cons" (the entries whose code
// begins with the code asked, in force at the date "yyyymmdd", one reply line each: code
// and description) and "sd_vor" (the texts of the entry whose code, cut to 14 characters,
// is the key: one reply line per piece; an unknown key is answered with one empty line).
// The entries are those of kEntradas; every request is recorded.
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

struct EntradaNomenclador {
    const char* codigo;
    const char* descripcion;
    const char* desde;  // "yyyymmdd", in force from
    const char* hasta;  // "yyyymmdd", in force until (not included)
    std::vector<const char*> textos;
};

class Nomenclador {
  public:
    explicit Nomenclador(CustomsServer& server);
    Nomenclador(const Nomenclador&) = delete;
    Nomenclador& operator=(const Nomenclador&) = delete;

    static const std::vector<EntradaNomenclador>& Entradas();
    std::vector<Pedido> Pedidos(const std::string& servicio) const;

  private:
    void Consulta(ServiceCall& call);
    void Textos(ServiceCall& call);

    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, Pedido>> pedidos_;
};

}  // namespace testsupport
