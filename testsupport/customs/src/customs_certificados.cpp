#include "testsupport/customs_certificados.h"

#include <utility>

namespace testsupport {

void CertificadoServicio::Estado(Linea linea0) {
    std::lock_guard lock(mutex_);
    linea0_ = std::move(linea0);
}

std::vector<Pedido> CertificadoServicio::Pedidos() const {
    std::lock_guard lock(mutex_);
    return pedidos_;
}

bool CertificadoServicio::Cabecera(ServiceCall& call) {
    Escribe(call, 0, linea0_);
    return !linea0_.empty() && linea0_[0] == "OK";
}

void CertificadoServicio::Escribe(ServiceCall& call, int16_t linea, const Linea& campos) {
    for (size_t f = 0; f < campos.size(); ++f)
        call.answer.SetField(linea, static_cast<int16_t>(f), campos[f]);
}

// ---- sd_canctc ----

CanCtc::CanCtc(CustomsServer& server) {
    server.Handle("sd_canctc", [this](ServiceCall& call) { Atiende(call); });
}

void CanCtc::Imputa(const std::string& ictc, const std::string& iddt, const std::string& nart,
                    const std::string& nsbt, const std::string& posicion, int orden) {
    std::lock_guard lock(mutex_);
    lineas_[{ictc, iddt, nart, nsbt}] = {"OK", iddt, nart, nsbt, posicion, std::to_string(orden)};
}

void CanCtc::Rechaza(const std::string& ictc, const std::string& iddt, const std::string& nart,
                     const std::string& nsbt, const std::string& motivo) {
    std::lock_guard lock(mutex_);
    lineas_[{ictc, iddt, nart, nsbt}] = {motivo, iddt, nart, nsbt};
}

void CanCtc::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    if (Cabecera(call)) {
        const std::string ictc = Campo(pedido, 0, 3);
        for (size_t l = 1; l < pedido.size(); ++l) {
            const Clave clave{ictc, Campo(pedido, l, 0), Campo(pedido, l, 1), Campo(pedido, l, 2)};
            const auto it = lineas_.find(clave);
            Escribe(call, static_cast<int16_t>(l),
                    it != lineas_.end() ? it->second
                                        : Linea{kSinCancelacion, std::get<1>(clave),
                                                std::get<2>(clave), std::get<3>(clave)});
        }
    }
    pedidos_.push_back(std::move(pedido));
}

// ---- sd_valctc ----

ValCtc::ValCtc(CustomsServer& server) {
    server.Handle("sd_valctc", [this](ServiceCall& call) { Atiende(call); });
}

void ValCtc::Certificado(const std::string& ictc, std::vector<Linea> lineas) {
    std::lock_guard lock(mutex_);
    certificados_[ictc] = std::move(lineas);
}

void ValCtc::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    const auto it = certificados_.find(Campo(pedido, 0, 0));
    if (it == certificados_.end() && !linea0_.empty() && linea0_[0] == "OK") {
        Escribe(call, 0, {"!OK", kSinCertificado});
    } else if (Cabecera(call)) {
        for (size_t l = 0; l < it->second.size(); ++l)
            Escribe(call, static_cast<int16_t>(l + 1), it->second[l]);
    }
    pedidos_.push_back(std::move(pedido));
}

// ---- sd_conctc ----

ConCtc::ConCtc(CustomsServer& server) {
    server.Handle("sd_conctc", [this](ServiceCall& call) { Atiende(call); });
}

void ConCtc::Certificado(Linea campos) {
    std::lock_guard lock(mutex_);
    certificados_.push_back(std::move(campos));
}

void ConCtc::Insumo(Linea campos) {
    std::lock_guard lock(mutex_);
    insumos_.push_back(std::move(campos));
}

void ConCtc::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    if (Cabecera(call)) {
        auto cumple = [](const std::string& criterio, const Linea& c, size_t campo) {
            return criterio.empty() || (campo - 1 < c.size() && c[campo - 1] == criterio);
        };
        int16_t r = 1;
        for (const Linea& c : certificados_) {
            if (!cumple(Campo(pedido, 0, 0), c, 1) || !cumple(Campo(pedido, 0, 1), c, 5) ||
                !cumple(Campo(pedido, 0, 2), c, 4))
                continue;
            Linea fila{"CTC"};
            fila.insert(fila.end(), c.begin(), c.end());
            Escribe(call, r++, fila);
            for (const Linea& i : insumos_) {
                if (i.size() < 2 || c.size() < 2 || i[0] != c[0] || i[1] != c[1]) continue;
                Linea ins{"INS"};
                ins.insert(ins.end(), i.begin(), i.end());
                Escribe(call, r++, ins);
            }
        }
    }
    pedidos_.push_back(std::move(pedido));
}

}  // namespace testsupport
