// GetInfoCatalogo of 500 product codes against the HTTPS test server on loopback, next
// to a bare libcurl POST of the same request with the same certificates and a pugixml
// parse of the same reply bytes. Target: CodEan within 2x of the bare exchange.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <pugixml.hpp>

#include "hosvel/hosvel.h"
#include "quimbel/quimbel.h"
#include "testsupport/http_server.h"
#include "testsupport/temp_root.h"
#include "testsupport/tls.h"

namespace {

constexpr const char* kCuit = "20123456789";
constexpr int kCodes = 500;

// The fixed offset keeps the codes unique and of one length: i = 0 gives "7790010000" and i = 499
// gives "7790010499".
std::string Code(int i) {
    return "77900" + std::to_string(10000 + i);
}

// A reply of kCodes products, each with four entries, two dimensions and a publisher.
std::string Reply() {
    // The declared encoding must match the bytes below, where \xE1 is a single ISO-8859-1 letter
    // and not valid UTF-8 in that position.
    std::string r = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><LISTA>";
    for (int i = 0; i < kCodes; ++i) {
        r += "<PRODUCTO CodigoProducto=\"" + Code(i) +
             "\" NCMVOR=\"8471.30.12\" SUFIJOS=\"BC01-DE00-\" ORIGEN=\"203\" "
             "NALADISA=\"84713000\"><ENTRADAS MARCA=\"Marca " +
             std::to_string(i) +
             "\" DESCRIPCION=\"Computadora port\xE1til de prueba\" MODELO=\"M-1\" "
             "CODIGOPUBLICADOR=\"P" +
             std::to_string(i) +
             "\"><DIMENSIONES><D Definicion=\"Alto\" Unidad=\"cm\" Valor=\"2\"/>"
             "<D Definicion=\"Ancho\" Unidad=\"cm\" Valor=\"30\"/></DIMENSIONES>"
             "<PUBLICADOR Nombre=\"Editorial\"/></ENTRADAS></PRODUCTO>";
    }
    return r + "</LISTA>";
}

// The HTTPS server and settings both benchmarks share. Member order matters: `web` takes pointers
// to `ca` and `clients`, so they are declared before it and destroyed after it.
struct Site {
    Site() {
        ca.WriteCert(root.Path() / "certs" / "ca.pem");
        // Named after the Cuit, as "20123456789.pem"; the bare side loads this one file as both
        // certificate and key.
        clients.WriteClient(kCuit, root.Path() / "certs" / (std::string(kCuit) + ".pem"));
        web.Page("/vor/consulta.asp", {200, Reply(), "text/xml"});
        hosvel::RegisterClasses();
        quimbel::RegisterClasses();
        auto lm = com::Create<hosvel::IHosveldLM>("Hosvel.LM");
        // Stores the server's base address alone, while the bare side builds the full
        // "/vor/consulta.asp" address itself. The classes have to be registered before this object
        // can be created.
        lm->SetString(quimbel::kKeyName, quimbel::kValueUrlCodigo, web.Url(""),
                      hosvel::E_REG_CREATION_FORCE);
    }
    testsupport::TempRoot root;
    testsupport::TestCa ca{"Bench CA"};
    testsupport::TestCa clients{"Bench clients"};
    testsupport::HttpServer web{testsupport::TlsOptions{&ca, &clients}};
};

// Built on the first call and kept until exit, so whichever benchmark runs first pays for the
// setup, outside its timed loop.
Site& TheSite() {
    static Site site;
    return site;
}

void BM_GetInfoCatalogo(benchmark::State& state) {
    // Called for its effects: it registers the classes created below and stores the server's
    // address.
    TheSite();
    auto client = com::Create<quimbel::ICodEan>("Quimbel.CodEan");
    client->SetCuit(std::string(kCuit));
    client->SetFecha(std::string("2026-12-17"));
    auto codes = com::Create<quimbel::ICatalogos>("Quimbel.Catalogos");
    for (int i = 0; i < kCodes; ++i) codes->AddCat(Code(i), std::string(""));
    for (auto _ : state) {
        auto list = client->GetInfoCatalogo(codes);
        if (list->Count() != kCodes) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_GetInfoCatalogo)->Unit(benchmark::kMillisecond);

// libcurl may deliver one reply in several pieces, so each is appended. Returning any count other
// than size * n would make the transfer fail.
size_t Collect(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

void BM_BareCurlAndPugixml(benchmark::State& state) {
    Site& site = TheSite();
    std::string body =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><XI_INFORME_VOR "
        "CodigoProducto=\"";
    // Joins the codes with commas and none in front: "7790010000,7790010001,...".
    for (int i = 0; i < kCodes; ++i) body += (i ? "," : "") + Code(i);
    body += "\" Fecha=\"2026-12-17\" Cuit=\"" + std::string(kCuit) + "\"/>";
    const std::string url = site.web.Url("/vor/consulta.asp");
    const std::string ca = (site.root.Path() / "certs" / "ca.pem").string();
    const std::string cert = (site.root.Path() / "certs" / (std::string(kCuit) + ".pem")).string();
    for (auto _ : state) {
        // A new handle per iteration means that each timing includes connecting and the TLS
        // handshake.
        CURL* h = curl_easy_init();
        std::string reply;
        curl_slist* headers = curl_slist_append(nullptr, "Content-type: text/xml");
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        // libcurl keeps this pointer without copying the text, so `body` must stay alive and
        // unchanged through the transfer. Setting it also makes the request a POST.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(h, CURLOPT_SSLCERT, cert.c_str());
        curl_easy_setopt(h, CURLOPT_SSLKEY, cert.c_str());
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply);
        if (curl_easy_perform(h) != CURLE_OK) state.SkipWithError("POST failed");
        // The handle refers to this list during the transfer, so it is freed only afterwards.
        curl_slist_free_all(headers);
        curl_easy_cleanup(h);
        pugi::xml_document doc;
        if (!doc.load_buffer(reply.data(), reply.size())) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_BareCurlAndPugixml)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
