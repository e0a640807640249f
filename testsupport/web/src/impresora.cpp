#include "testsupport/impresora.h"

#include <cstdint>
#include <map>

namespace testsupport {
namespace {

// Value tags and group tags of the print protocol's encoding.
constexpr uint8_t kOperacion = 0x01, kFinAtributos = 0x03, kAtributosImpresora = 0x04;
constexpr uint8_t kEntero = 0x21, kBooleano = 0x22, kEnumeracion = 0x23, kTexto = 0x41,
                  kNombreSimple = 0x42, kPalabra = 0x44, kUri = 0x45, kJuego = 0x47, kIdioma = 0x48;

constexpr uint16_t kObtenerAtributos = 0x000B, kPredeterminada = 0x4001, kImpresoras = 0x4002;
constexpr uint16_t kBien = 0x0000, kNoAdmitida = 0x0501, kPedidoMalo = 0x0400;

void Dos(std::string& out, uint16_t v) {
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v & 0xFF);
}

void Cuatro(std::string& out, uint32_t v) {
    Dos(out, static_cast<uint16_t>(v >> 16));
    Dos(out, static_cast<uint16_t>(v & 0xFFFF));
}

void Atributo(std::string& out, uint8_t tag, const std::string& nombre, const std::string& valor) {
    out += static_cast<char>(tag);
    Dos(out, static_cast<uint16_t>(nombre.size()));
    out += nombre;
    Dos(out, static_cast<uint16_t>(valor.size()));
    out += valor;
}

std::string Numero(uint32_t v) {
    std::string s;
    Cuatro(s, v);
    return s;
}

const std::map<uint16_t, const char*> kOperaciones = {{0x0002, "Print-Job"},
                                                      {0x0005, "Create-Job"},
                                                      {0x0006, "Send-Document"},
                                                      {kObtenerAtributos, "Get-Printer-Attributes"},
                                                      {kPredeterminada, "CUPS-Get-Default"},
                                                      {kImpresoras, "CUPS-Get-Printers"}};

}  // namespace

Impresora::Impresora() {
    server_.Handle("/", [this](const HttpRequest& r) { return Responde(r); });
    server_.Handle(std::string("/printers/") + kNombre,
                   [this](const HttpRequest& r) { return Responde(r); });
}

void Impresora::SetWatcher(std::function<void(const std::string&)> watcher) {
    std::lock_guard<std::mutex> lock(mutex_);
    watcher_ = std::move(watcher);
}

HttpResponse Impresora::Responde(const HttpRequest& request) {
    const std::string& in = request.body;
    uint16_t estado = kPedidoMalo, operacion = 0;
    uint32_t pedido = 0;
    if (request.method == "POST" && in.size() >= 9) {
        auto byte = [&](size_t i) { return static_cast<uint8_t>(in[i]); };
        operacion = static_cast<uint16_t>(byte(2) << 8 | byte(3));
        pedido = static_cast<uint32_t>(byte(4)) << 24 | byte(5) << 16 | byte(6) << 8 | byte(7);
        estado = operacion == kObtenerAtributos || operacion == kPredeterminada ||
                         operacion == kImpresoras
                     ? kBien
                     : kNoAdmitida;
    }
    std::string out;
    out += '\x02';
    out += '\x00';
    Dos(out, estado);
    Cuatro(out, pedido);
    out += static_cast<char>(kOperacion);
    Atributo(out, kJuego, "attributes-charset", "utf-8");
    Atributo(out, kIdioma, "attributes-natural-language", "en");
    if (estado == kBien) {
        const std::string uri =
            "ipp://127.0.0.1:" + std::to_string(server_.Port()) + "/printers/" + kNombre;
        out += static_cast<char>(kAtributosImpresora);
        Atributo(out, kNombreSimple, "printer-name", kNombre);
        Atributo(out, kUri, "printer-uri-supported", uri);
        Atributo(out, kUri, "device-uri", "file:///dev/null");
        Atributo(out, kTexto, "printer-info", "Impresora de prueba");
        Atributo(out, kEnumeracion, "printer-state", Numero(3));  // idle
        Atributo(out, kEntero, "printer-type", Numero(0x0004));   // local, black and white
        Atributo(out, kBooleano, "printer-is-accepting-jobs", std::string(1, '\x01'));
        Atributo(out, kPalabra, "document-format-supported", "application/pdf");
    }
    out += static_cast<char>(kFinAtributos);
    std::function<void(const std::string&)> watcher;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        watcher = watcher_;
    }
    if (watcher) {
        auto it = kOperaciones.find(operacion);
        watcher(std::string(it != kOperaciones.end() ? it->second
                                                     : "operation " + std::to_string(operacion)) +
                (estado == kBien ? ": ok" : ": refused"));
    }
    return HttpResponse(200, out, "application/ipp");
}

}  // namespace testsupport
