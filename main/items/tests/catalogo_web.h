#pragma once
// The product-code service for the item group's tests: the HTTPS test server on
// loopback with its authority and the broker's client certificate in the Tekal folder,
// the client's settings pointing at it, and replies built from products.
#include <string>
#include <vector>

#include "com/com.h"
#include "core/Globales.h"
#include "hosvel/hosvel.h"
#include "quimbel/quimbel.h"
#include "testsupport/http_server.h"
#include "testsupport/tls.h"

namespace itemstest {

inline constexpr const char* kCuit = "20123456789";
inline constexpr const char* kRuta = "/vor/consulta.asp";
inline constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

// One product of a reply: its attributes and its catalogue entries (attribute, value).
struct ProductoWeb {
    std::string codigo, ncm, sufijos, origen, naladisa;
    std::vector<std::pair<std::string, std::string>> entradas;
};

// The reply's text: a list of products, each with one element of entry attributes.
inline std::string Respuesta(const std::vector<ProductoWeb>& productos) {
    std::string r = std::string(kDecl) + "<LISTA>";
    for (const auto& p : productos) {
        r += "<PRODUCTO CodigoProducto=\"" + p.codigo + "\" NCMVOR=\"" + p.ncm + "\" ORIGEN=\"" +
             p.origen + "\"";
        if (!p.sufijos.empty()) r += " SUFIJOS=\"" + p.sufijos + "\"";
        if (!p.naladisa.empty()) r += " NALADISA=\"" + p.naladisa + "\"";
        r += "><ENTRADAS";
        for (const auto& [a, v] : p.entradas) r += " " + a + "=\"" + v + "\"";
        r += "/></PRODUCTO>";
    }
    return r + "</LISTA>";
}

// Requires the Tekal folder of the test (a TempRoot) to exist first.
class ServicioCodigos {
  public:
    explicit ServicioCodigos(const std::filesystem::path& raiz) {
        hosvel::RegisterClasses();
        ca.WriteCert(raiz / "certs" / "ca.pem");
        clientes.WriteClient(kCuit, raiz / "certs" / (std::string(kCuit) + ".pem"));
        auto lm = com::Create<hosvel::IHosveldLM>("Hosvel.LM");
        lm->SetString(quimbel::kKeyName, quimbel::kValueUrlCodigo, web.Url(""),
                      hosvel::E_REG_CREATION_FORCE);
        Globales::gCuit = kCuit;
    }
    // Every request is answered with these products.
    void Responde(const std::vector<ProductoWeb>& productos) {
        web.Page(kRuta, {200, Respuesta(productos), "text/xml"});
    }
    void RespondeTexto(int status, std::string texto) {
        web.Page(kRuta, {status, std::move(texto), "text/xml"});
    }
    std::vector<testsupport::HttpRequest> Pedidos() const { return web.RequestsTo(kRuta); }

    testsupport::TestCa ca{"Tekal Test CA"};
    testsupport::TestCa clientes{"Tekal Clients CA"};
    testsupport::HttpServer web{testsupport::TlsOptions{&ca, &clientes}};
};

}  // namespace itemstest
