// CodEan against the HTTPS test server on loopback: the requests' bytes, the replies'
// readings, the failures of the exchange and their numbers, the proxy, the client
// certificate chosen by the CUIT, the debug copies and the wait.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "../src/quimbel_internal.h"
#include "forms/host.h"
#include "hosvel/hosvel.h"
#include "quimbel_test_util.h"
#include "rt/encoding.h"
#include "rt/folders.h"
#include "testsupport/http_server.h"
#include "testsupport/temp_root.h"
#include "testsupport/tls.h"

namespace quimbel {
namespace {

using testing::CodeOf;
using testing::Entries;

// The same value serves as the CUIT property, the certificate's file name and the common name the
// server sees, so a change here moves all three together.
constexpr const char* kCuit = "20123456789";
constexpr const char* kPath = "/vor/consulta.asp";
constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

// The defaults, code 0 and empty text, stand for a call that did not throw.
struct Outcome {
    long code = 0;
    std::string text;
};

// Each caught error also has its source checked, so every test going through here verifies the
// reporting class as well. Exceptions of other types pass through and fail the test.
template <class F>
Outcome Caught(F&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Source(), kProgIdCodEan);
        return {e.Number(), e.Description()};
    }
    return {};
}

// Binary mode keeps carriage returns and bytes above 0x7F as they are. A file that cannot be
// opened reads as "", so a test that cares must check existence separately.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Members are destroyed in reverse order. The server holds pointers to both authorities, so they
// are declared before it and outlive it.
class CodEanTest : public ::testing::Test {
  protected:
    // The Hosvel classes must be registered before the first SetString, which creates one of them.
    // ca.pem is what the client trusts the server by; the file named after the CUIT is what the
    // client presents. Tests that replace either file break one side of the handshake.
    void SetUp() override {
        hosvel::RegisterClasses();
        ca.WriteCert(root.Path() / "certs" / "ca.pem");
        clients.WriteClient(kCuit, root.Path() / "certs" / (std::string(kCuit) + ".pem"));
        SetString(kValueUrlCodigo, web.Url(""));
        client->SetCuit(std::string(kCuit));
        client->SetFecha(std::string("2005-01-31"));
    }

    // An ASSERT here leaves only this helper, not the calling test, which goes on with the setting
    // unwritten.
    void SetString(const char* name, const std::string& value) {
        auto lm = com::Create<hosvel::IHosveldLM>("Hosvel.LM");
        ASSERT_EQ(lm->SetString(kKeyName, name, value, hosvel::E_REG_CREATION_FORCE), 0);
    }
    void SetNumber(const char* name, int32_t value) {
        auto lm = com::Create<hosvel::IHosveldLM>("Hosvel.LM");
        ASSERT_EQ(lm->SetNumber(kKeyName, name, value, hosvel::E_REG_CREATION_FORCE), 0);
    }
    // The service answers every request with these bytes.
    void Reply(std::string bytes, int status = 200) {
        // Pages are kept by path, so a later reply replaces the earlier one. Until then the same
        // bytes answer repeated calls, which lets one reply serve both Info and Search.
        web.Page(kPath, {status, std::move(bytes), "text/xml"});
    }
    // Values start empty, so a mark set by the client stands out when the entries are listed.
    std::shared_ptr<ICatalogos> Codes(std::initializer_list<const char*> codes) {
        auto c = testing::NewCatalogos();
        for (const char* k : codes) c->AddCat(std::string(k), std::string(""));
        return c;
    }
    // The default code is the one most canned replies carry. A product whose code was not asked
    // for would make the call fail for that reason instead of the one under test.
    Outcome Info(std::initializer_list<const char*> codes = {"7790001"}) {
        return Caught([&] { client->GetInfoCatalogo(Codes(codes)); });
    }
    Outcome Search() {
        return Caught([&] {
            client->ConsCatalog(std::string("7790001"), std::nullopt, std::nullopt, std::nullopt);
        });
    }

    testsupport::TempRoot root;
    testsupport::TestCa ca{"Tekal Test CA"};
    testsupport::TestCa clients{"Tekal Clients CA"};
    testsupport::HttpServer web{testsupport::TlsOptions{&ca, &clients}};
    std::shared_ptr<ICodEan> client = com::Create<ICodEan>("Quimbel.CodEan");
};

TEST_F(CodEanTest, InformationRequestBytes) {
    Reply(std::string(kDecl) + "<LISTA/>");
    // The codes are added in descending order; the collection sorts them, so the request lists
    // 7790001 first.
    auto codes = Codes({"7790002", "7790001"});
    client->GetInfoCatalogo(codes);
    const auto requests = web.RequestsTo(kPath);
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.headers.at("content-type"), "text/xml");
    EXPECT_EQ(r.clientCommonName, kCuit);
    EXPECT_EQ(r.body, std::string(kDecl) +
                          "<XI_INFORME_VOR CodigoProducto=\"7790001,7790002\" "
                          "Fecha=\"2005-01-31\" Cuit=\"20123456789\"/>");

    // An empty collection still sends a request, with the attribute present and empty. The search
    // differs: it drops empty values altogether.
    client->GetInfoCatalogo(Codes({}));
    EXPECT_EQ(web.RequestsTo(kPath).at(1).body,
              std::string(kDecl) +
                  "<XI_INFORME_VOR CodigoProducto=\"\" Fecha=\"2005-01-31\" "
                  "Cuit=\"20123456789\"/>");
}

TEST_F(CodEanTest, SearchRequestBytesLeaveEmptyValuesOutInIso88591) {
    Reply(std::string(kDecl) + "<LISTA/>");
    // The unset first value and the empty second one are both left out, so Publicador is the only
    // criterion sent.
    client->ConsCatalog(std::nullopt, std::string(""), std::string("Ñandú & <Cía> €"),
                        std::nullopt);
    const auto r = web.RequestsTo(kPath).at(0);
    // Ñ, ú and í become the single bytes D1, FA and ED. The euro sign is not in ISO-8859-1, so it
    // travels as the reference 8364, which is 0x20AC. The literal is split because a hexadecimal
    // escape would otherwise swallow a following "a" as one more digit.
    EXPECT_EQ(r.body, std::string(kDecl) +
                          "<XI_CONSULTA_VOR Publicador=\"\xD1"
                          "and\xFA &amp; &lt;C\xED"
                          "a> "
                          "&#8364;\" Fecha=\"2005-01-31\" Cuit=\"20123456789\"/>");
}

TEST_F(CodEanTest, InformationReplyGivesProductsEntriesAndMarks) {
    // ISO-8859-1 bytes: "É" is 0xC9.
    Reply(std::string(kDecl) +
          "<LISTA>\r\n"
          "  <PRODUCTO CodigoProducto=\"7790001\" NCMVOR=\"8471.30.12\" SUFIJOS=\"BC01-\" "
          "ORIGEN=\"203\" NALADISA=\"84713000\">\r\n"
          "    <ENTRADAS marca=\"\xC9LITE\" Descripcion=\"O'Neil\">\r\n"
          "      <DIMENSIONES><DIM Definicion=\"Alto\" Unidad=\"cm\" Valor=\"10\"/>"
          "<DIM Definicion=\"Ancho\" Unidad=\"mm\" Valor=\"5,5\"/></DIMENSIONES>\r\n"
          "      <OTRO Nada=\"x\"/>\r\n"
          "      <PUBLICADOR Nombre=\"Ed\" cuit=\"30\"/>\r\n"
          "    </ENTRADAS>\r\n"
          "  </PRODUCTO>\r\n"
          "  <PRODUCTO CodigoProducto=\"7790003\" NCMVOR=\"0101.10.00\" ORIGEN=\"200\"/>\r\n"
          "</LISTA>\r\n");
    // Three codes are asked for and only two are answered. The middle one gets a value beforehand,
    // to show that a code without a product keeps what it had while the answered ones are set to
    // "X".
    auto codes = Codes({"7790001", "7790002", "7790003"});
    codes->Item(std::string("7790002"))->SetValor(std::string("antes"));
    auto list = client->GetInfoCatalogo(codes);
    ASSERT_EQ(list->Count(), 2);
    auto a = list->Item(rt::Variant(int32_t(0)));
    EXPECT_EQ(a->Codigo(), "7790001");
    EXPECT_EQ(a->NCM(), "8471.30.12");
    EXPECT_EQ(a->Sufijos(), "BC01-");
    EXPECT_EQ(a->PaisOrigen(), "203");
    EXPECT_EQ(a->Naladisa(), "84713000");
    // Attribute names of the entry become upper-case codes and their values are normalised: É
    // turns into E and the apostrophe into a double quote. Each dimension becomes one entry, its
    // value followed by the unit, so Alto, 10 and cm give "ALTO=10 cm". The publisher's attributes
    // get the prefix PUB, and the unknown element OTRO adds nothing. The result is in code order,
    // not in the order of the reply.
    EXPECT_EQ(Entries(*a->Catalogado()),
              "ALTO=10 cm,ANCHO=5,5 mm,DESCRIPCION=O\"Neil,MARCA=ELITE,PUBCUIT=30,PUBNOMBRE=Ed");
    auto b = list->Item(rt::Variant(int32_t(1)));
    // An optional attribute that is absent leaves the property unset, which is distinct from an
    // empty text.
    EXPECT_EQ(b->Sufijos(), std::nullopt);
    EXPECT_EQ(b->Naladisa(), std::nullopt);
    EXPECT_EQ(b->Catalogado()->Count(), 0);
    EXPECT_EQ(Entries(*codes), "7790001=X,7790002=antes,7790003=X");
}

TEST_F(CodEanTest, ReferencesToNoCharacterReadAsQuestionMarks) {
    // Surrogates, a pair written as two references, and a number beyond U+10FFFF.
    Reply(std::string(kDecl) +
          "<L><P CodigoProducto=\"7790001\" NCMVOR=\"8471&#xD800;30\" SUFIJOS=\"&#1114112;\" "
          "ORIGEN=\"&#xD83D;&#xDE00;2&#x20AC;\" NALADISA=\"&#xFFFFFFFF;\">"
          "<E MARCA=\"A&#xDFFF;B\"/></P></L>");
    // Each reference that names no character yields one question mark and the reading goes on.
    // 1114112 is 0x110000, one past the last code point. The surrogate pair is not joined, so it
    // gives two marks, and the valid 2 and euro sign after it survive.
    auto list = client->GetInfoCatalogo(Codes({"7790001"}));
    ASSERT_EQ(list->Count(), 1);
    auto p = list->Item(rt::Variant(int32_t(0)));
    EXPECT_EQ(p->NCM(), "8471?30");
    EXPECT_EQ(p->Sufijos(), "?");
    EXPECT_EQ(p->PaisOrigen(), "??2€");
    EXPECT_EQ(p->Naladisa(), "?");
    EXPECT_EQ(Entries(*p->Catalogado()), "MARCA=A?B");
    // The search reads the same reply, to show that both methods replace such references.
    auto found =
        client->ConsCatalog(std::string("7790001"), std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(found->Count(), 1);
    EXPECT_EQ(found->Item(rt::Variant(int32_t(0)))->NCM(), "8471?30");
}

TEST_F(CodEanTest, SearchReplyReadsOnlyTheEntryAttributes) {
    Reply(std::string(kDecl) +
          "<LISTA><P CodigoProducto=\"1\" NCMVOR=\"n\" ORIGEN=\"o\" NALADISA=\"x\">"
          "<E MARCA=\"M\" CODIGOPUBLICADOR=\"C\"><DIMENSIONES><D Definicion=\"A\" "
          "Unidad=\"u\" Valor=\"1\"/></DIMENSIONES></E></P></LISTA>");
    // The reply offers more than a search takes: NALADISA stays unset although it is present, and
    // the dimension adds no entry. Only the two attributes of E remain.
    auto list = client->ConsCatalog(std::nullopt, std::string("M"), std::nullopt, std::nullopt);
    ASSERT_EQ(list->Count(), 1);
    auto p = list->Item(rt::Variant(int32_t(0)));
    EXPECT_EQ(p->Naladisa(), std::nullopt);
    EXPECT_EQ(Entries(*p->Catalogado()), "CODIGOPUBLICADOR=C,MARCA=M");
    EXPECT_EQ(web.RequestsTo(kPath).at(0).body,
              std::string(kDecl) +
                  "<XI_CONSULTA_VOR Marca=\"M\" Fecha=\"2005-01-31\" Cuit=\"20123456789\"/>");
}

TEST_F(CodEanTest, RepliesThatFail) {
    const long refused = kRefused;
    // The two methods disagree in two rows. A dimension without its unit fails only the
    // information request, since the search does not read dimensions. A product without entries
    // fails only the search. White space around a document is accepted, but white space alone
    // counts as a parse failure, -109.
    struct Case {
        const char* name;
        std::string reply;
        long infoCode;
        const char* infoText;  // nullptr: not checked
        long searchCode;
    } cases[] = {
        {"empty list", std::string(kDecl) + "<LISTA/>", 0, "", 0},
        {"refusal", std::string(kDecl) + "<Respuesta><R Razon=\"CUIT no habilitado\"/></Respuesta>",
         refused, "CUIT no habilitado", refused},
        {"refusal without reason", std::string(kDecl) + "<Respuesta><R/></Respuesta>", E_POINTER,
         "", E_POINTER},
        {"white space alone", " \r\n\t ", -109, "Error al parsear la informacion de catalogo",
         -109},
        {"white space around", "\r\n  " + std::string(kDecl) + "<LISTA/>\r\n\r\n", 0, "", 0},
        {"no declaration", "<LISTA/>", E_POINTER, "", E_POINTER},
        {"product without a required attribute",
         std::string(kDecl) + "<L><P CodigoProducto=\"7790001\" NCMVOR=\"n\"><E/></P></L>",
         E_POINTER, "", E_POINTER},
        {"dimension without its unit",
         std::string(kDecl) + "<L><P CodigoProducto=\"7790001\" NCMVOR=\"n\" ORIGEN=\"o\"><E>"
                              "<DIMENSIONES><D Definicion=\"A\" Valor=\"1\"/></DIMENSIONES>"
                              "</E></P></L>",
         E_POINTER, "", 0},
        {"product without entries",
         std::string(kDecl) + "<L><P CodigoProducto=\"7790001\" NCMVOR=\"n\" ORIGEN=\"o\"/></L>", 0,
         "", E_POINTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply(c.reply);
        // Both calls get the same bytes, so any difference in the codes comes from how each method
        // reads them.
        const Outcome info = Info();
        EXPECT_EQ(info.code, c.infoCode);
        if (c.infoText) {
            EXPECT_EQ(info.text, c.infoText);
        }
        EXPECT_EQ(Search().code, c.searchCode);
    }
}

TEST_F(CodEanTest, MalformedReplyGivesTheReasonAndInTheSearchItsPlace) {
    Reply(std::string(kDecl) + "\n<LISTA>\n  <P a=\"1\">\n</LISTA>");
    const Outcome info = Info();
    const Outcome search = Search();
    // The exact number is left open and only its sign is checked; what matters is that both
    // methods report the same one.
    EXPECT_LT(info.code, 0);
    EXPECT_EQ(search.code, info.code);
    EXPECT_EQ(info.text.find(" - Linea: "), std::string::npos);
    EXPECT_EQ(search.text, info.text + " - Linea: 4, Posicion: 3,  Pos File: 67");
}

TEST_F(CodEanTest, UnrequestedCodeFailsAfterMarkingTheEarlierOnes) {
    Reply(std::string(kDecl) +
          "<L><P CodigoProducto=\"7790001\" NCMVOR=\"n\" ORIGEN=\"o\"/>"
          "<P CodigoProducto=\"9999\" NCMVOR=\"n\" ORIGEN=\"o\"/></L>");
    auto codes = Codes({"7790001", "7790002"});
    // Products are handled in the order of the reply, so 7790001 is already marked when 9999
    // fails. The mark is not taken back, and 7790002, which was never reached, stays empty.
    const Outcome o = Caught([&] { client->GetInfoCatalogo(codes); });
    EXPECT_EQ(o.code, E_INVALIDARG);
    EXPECT_EQ(Entries(*codes), "7790001=X,7790002=");
}

TEST_F(CodEanTest, ObjectsOfTheReplyThatCannotBeMade) {
    Reply(std::string(kDecl) +
          "<L><P CodigoProducto=\"7790001\" NCMVOR=\"n\" ORIGEN=\"o\"><E MARCA=\"M\"/></P></L>");
    const com::ClassInfo producto{kClsidProducto, kProgIdProducto, "Quimbel.Producto",
                                  "Producto Class", kLibId};
    const com::ClassInfo catalogo{kClsidCatalogo, kProgIdCatalogo, "Quimbel.Catalogo",
                                  "Catalogo Class", kLibId};
    // A factory that returns null stands in for a class that cannot be created. Registrations are
    // shared by the whole process, so each one is put back before the next step; a factory left
    // null would break every later test that needs the class.
    com::RegisterClass<ICatalogo>(catalogo, [] { return std::shared_ptr<ICatalogo>(); });
    const Outcome noEntry = Search();
    com::RegisterClass<ICatalogo>(catalogo, detail::NewCatalogo);
    com::RegisterClass<IProducto>(producto, [] { return std::shared_ptr<IProducto>(); });
    const Outcome noProduct = Info();
    com::RegisterClass<IProducto>(producto, detail::NewProducto);
    // The outcomes are checked once both factories are back, and the closing search proves that
    // they work again.
    EXPECT_EQ(noEntry.code, -1);
    EXPECT_EQ(noEntry.text, "Error al generar instancia de objetos. ICatalogo");
    EXPECT_EQ(noProduct.code, -1);
    EXPECT_EQ(noProduct.text, "Error al generar instancia de objetos. IProducto");
    EXPECT_EQ(Search().code, 0);
}

TEST_F(CodEanTest, StatusesOtherThan200And202Fail) {
    Reply(std::string(kDecl) + "<LISTA/>", 202);
    // 202 is read like 200: the empty list in its body is accepted.
    EXPECT_EQ(Info().code, 0);
    // The body is not XML, yet the failure names the status and not a parse error, so the status
    // is judged first.
    Reply("<html>error</html>", 500);
    const Outcome o = Info();
    EXPECT_EQ(o.code, -1);
    EXPECT_EQ(o.text,
              "No se pudo hacer POST-GET a la pagina destino. The page throw an internal error "
              "code [500].");
    // The exception has no interface name, so that half of the report is read from the thread's
    // error information.
    const auto ei = com::GetErrorInfo();
    ASSERT_TRUE(ei);
    EXPECT_EQ(ei->source, "Quimbel.CodEan.1");
    EXPECT_EQ(ei->interfaceName, "ICodEan");
}

TEST_F(CodEanTest, ExchangeFailuresCarryTheRequestObjectsNumbers) {
    // The server holds its answer back for 3000 ms, longer than this setting lets the client wait.
    // The setting stays in force for the rest of the test.
    SetNumber(kValueTimeOut, 1);
    testsupport::HttpResponse slow(200, std::string(kDecl) + "<LISTA/>", "text/xml");
    slow.delayMs = 3000;
    web.Page(kPath, slow);
    Outcome o = Info();
    EXPECT_EQ(o.code, http::kTimeout);
    EXPECT_EQ(o.text, "Time out de conexión.");

    // The connection is accepted and then dropped without a full reply, which must be told apart
    // from one that was never made.
    testsupport::HttpResponse closing;
    closing.closeEarly = true;
    web.Page(kPath, closing);
    o = Info();
    EXPECT_EQ(o.code, http::kConnectionReset);
    EXPECT_EQ(o.text, "La conexión con el servidor fue terminada abrutamente.");

    int port = 0;
    {
        // The server is started only to obtain a port. It is gone at the end of the block, so
        // nothing should be listening there when the client connects.
        testsupport::HttpServer gone;
        port = gone.Port();
    }
    SetString(kValueUrlCodigo, "https://127.0.0.1:" + std::to_string(port));
    o = Info();
    EXPECT_EQ(o.code, http::kCannotConnect);
    EXPECT_EQ(o.text, "La conexión con el servidor no pudo ser establecida.");

    // The top-level name "invalid" is reserved and never resolves. The same client object serves
    // all four steps, so the address is read anew for each request.
    SetString(kValueUrlCodigo, "https://nombre.invalid");
    o = Info();
    EXPECT_EQ(o.code, http::kNameNotResolved);
    EXPECT_EQ(o.text, "El nombre del servidor o su dirección no puede ser resuelta.");
}

TEST_F(CodEanTest, ClientCertificateIsThatOfTheExactCuit) {
    Reply(std::string(kDecl) + "<LISTA/>");
    // This CUIT is the usual one without its last digit, and both files exist. A lookup by prefix
    // could pick the wrong one; the common name seen by the server shows which was sent.
    clients.WriteClient("2012345678", root.Path() / "certs" / "2012345678.pem");
    client->SetCuit(std::string("2012345678"));
    EXPECT_EQ(Info().code, 0);
    EXPECT_EQ(web.RequestsTo(kPath).back().clientCommonName, "2012345678");

    // Put into the path as it stands, the second value would reach a file that exists. It must
    // nevertheless end like a CUIT that has no certificate.
    struct Case {
        const char* name;
        const char* cuit;
    } cases[] = {{"no certificate for the CUIT", "20999999999"},
                 {"a CUIT naming another file", "../certs/20123456789"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client->SetCuit(std::string(c.cuit));
        const Outcome o = Info();
        EXPECT_EQ(o.code, http::kClientCertificate);
        EXPECT_EQ(o.text, "Usuario no habilitado para el servicio");
    }
}

TEST_F(CodEanTest, RefusedClientCertificate) {
    testsupport::TestCa stranger{"Another CA"};
    // This overwrites the good certificate with one for the same CUIT from an authority the server
    // does not know. The file is found and usable, so the refusal comes from the server, yet the
    // code and text equal those for a missing certificate.
    stranger.WriteClient(kCuit, root.Path() / "certs" / (std::string(kCuit) + ".pem"));
    const Outcome o = Info();
    EXPECT_EQ(o.code, http::kClientCertificate);
    EXPECT_EQ(o.text, "Usuario no habilitado para el servicio");
    EXPECT_TRUE(web.RequestsTo(kPath).empty());
}

TEST_F(CodEanTest, CertificateReadableByOthersIsNotUsed) {
    const auto file = root.Path() / "certs" / (std::string(kCuit) + ".pem");
    // Mode 0640 adds read permission for the group, which is already too much. The file is checked
    // before anything is sent, hence the plain -1 and a server that saw no request.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const Outcome o = Info();
    EXPECT_EQ(o.code, -1);
    EXPECT_EQ(o.text,
              "El certificado del cliente (certs/20123456789.pem) debe ser un archivo "
              "legible sólo por su dueño.");
    EXPECT_TRUE(web.Requests().empty());
}

TEST_F(CodEanTest, UntrustedServerIsRefused) {
    testsupport::TestCa stranger{"Another CA"};
    // Replacing the trusted authority leaves the server's certificate without a known issuer, so
    // the exchange stops before the request is sent.
    stranger.WriteCert(root.Path() / "certs" / "ca.pem");
    Reply(std::string(kDecl) + "<LISTA/>");
    const Outcome o = Info();
    EXPECT_EQ(o.code, http::Other(60));
    // This failure has no wording of its own, so the text shows a number instead: -2147221504 plus
    // the 60 passed to Other.
    EXPECT_EQ(o.text, "Sin Descripcion. [-2147221444]");
    EXPECT_TRUE(web.Requests().empty());
}

TEST_F(CodEanTest, ProxyAddressCredentialsAndPort) {
    EXPECT_EQ(ProxyAddress("proxy1", 80), "proxy1:80");
    // 65616 is 65536 + 80, so its low 16 bits give port 80 again.
    EXPECT_EQ(ProxyAddress("proxy1", 65616), "proxy1:80");

    testsupport::HttpServer proxy;
    const std::string service = "http://codigos.example";
    // A plain HTTP request through a proxy names the full URL, so the page is filed under address
    // and path together. The proxy receives the host name as text, and the client never has to
    // resolve it.
    proxy.Page(service + kPath, {200, std::string(kDecl) + "<LISTA/>", "text/xml"});
    SetString(kValueUrlCodigo, service);
    SetString(kValueProxyServer, "127.0.0.1");
    SetNumber(kValueProxyPort, 65536 + proxy.Port());  // only the low 16 bits count
    SetString(kValueProxyUser, "usuario");
    SetString(kValueProxyPwd, "clave");
    EXPECT_EQ(Info().code, 0);
    const auto r = proxy.RequestsTo(service + kPath);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].headers.at("proxy-authorization"), "Basic " + rt::Base64Encode("usuario:clave"));

    // Through the proxy's tunnel to an HTTPS service, a refused proxy logon.
    proxy.Page("codigos.example:443", {407, ""});
    // For HTTPS the client first asks the proxy for a tunnel to host and port, which is why the
    // 407 page is filed under "codigos.example:443". The refusal comes before any contact with the
    // service. The proxy settings from above still apply.
    SetString(kValueUrlCodigo, "https://codigos.example");
    const Outcome denied = Info();
    EXPECT_EQ(denied.code, http::kLoginDenied);
    EXPECT_EQ(denied.text, "Usuario no habilitado para el servicio");
    EXPECT_EQ(proxy.RequestsTo("codigos.example:443").at(0).method, "CONNECT");
}

TEST_F(CodEanTest, MandatoryInputsAndSettings) {
    // The fixture's client already has its CUIT and date, so a new one is needed to see the
    // checks. The null list is passed each time to show their order: date first (-105), then CUIT
    // (-104), and only then the list (E_POINTER).
    auto fresh = com::Create<ICodEan>("Quimbel.CodEan");
    EXPECT_EQ(Caught([&] { fresh->GetInfoCatalogo(nullptr); }).code, -105);
    // The date is accepted because only its shape is checked, not whether such a day exists.
    fresh->SetFecha(std::string("2005-99-99"));
    const Outcome noCuit = Caught([&] { fresh->GetInfoCatalogo(nullptr); });
    EXPECT_EQ(noCuit.code, -104);
    EXPECT_EQ(noCuit.text, "La propiedad CUIT es obligatoria debe informarla");
    fresh->SetCuit(std::string(kCuit));
    EXPECT_EQ(Caught([&] { fresh->GetInfoCatalogo(nullptr); }).code, E_POINTER);
    const Outcome none =
        Caught([&] { fresh->ConsCatalog(std::nullopt, std::nullopt, std::nullopt, std::nullopt); });
    EXPECT_EQ(none.code, -101);
    EXPECT_EQ(none.text, "Es obligatorio informar uno de los parametros");
    EXPECT_TRUE(web.Requests().empty());

    // Each value breaks the shape in one way: separators, a two-digit year, a one-digit month, a
    // trailing space. A refused put leaves the earlier date in place.
    for (const char* bad : {"2005/01/31", "05-01-31", "2005-1-31", "2005-01-31 "}) {
        SCOPED_TRACE(bad);
        const Outcome o = Caught([&] { fresh->SetFecha(std::string(bad)); });
        EXPECT_EQ(o.code, -108);
        EXPECT_EQ(o.text, "Error en el formato de la fecha, el formato permitido es YYYY-MM-DD");
        EXPECT_EQ(fresh->Fecha(), "2005-99-99");
    }

    // An empty address and a missing one are different failures: the first gives -1, the second,
    // once the variable is deleted, gives -2.
    SetString(kValueUrlCodigo, "");
    Outcome o = Info();
    EXPECT_EQ(o.code, -1);
    EXPECT_EQ(o.text, "Falta la dirección del servicio (UrlCodigo).");
    auto lm = com::Create<hosvel::IHosveldLM>("Hosvel.LM");
    lm->DeleteVariable(kKeyName, kValueUrlCodigo);
    o = Info();
    EXPECT_EQ(o.code, -2);
    EXPECT_EQ(o.text,
              "La ruta y/o la variable especificada/s para el Registro de Windows no existen");
}

TEST_F(CodEanTest, DebugCopiesOnlyWhenAskedFor) {
    // The raw byte C9 would change if the copy were converted to UTF-8, so the comparison shows
    // that the bytes are written as received.
    const std::string reply = std::string(kDecl) +
                              "<L><P CodigoProducto=\"7790001\" "
                              "NCMVOR=\"n\" ORIGEN=\"\xC9\"/></L>";
    Reply(reply);
    const auto in = rt::folders::Trace() / "IN.XML", out = rt::folders::Trace() / "OUT.XML";
    // This call must come before the setting is made, since the copies would otherwise already
    // exist.
    EXPECT_EQ(Info().code, 0);
    EXPECT_FALSE(std::filesystem::exists(in));
    EXPECT_FALSE(std::filesystem::exists(out));

    SetString(kValueDebugCodProd, "S");
    EXPECT_EQ(Info().code, 0);
    EXPECT_EQ(ReadFile(in), web.RequestsTo(kPath).back().body);
    EXPECT_EQ(ReadFile(out), reply);

    // A refused reply is copied too, although the call throws. The comparison with the whole file
    // also shows that the copy replaces the earlier one and is not appended to it.
    Reply(std::string(kDecl) + "<Respuesta><R Razon=\"no\"/></Respuesta>");
    EXPECT_EQ(Info().code, kRefused);
    EXPECT_EQ(ReadFile(out), std::string(kDecl) + "<Respuesta><R Razon=\"no\"/></Respuesta>");
}

TEST_F(CodEanTest, WaitRunsTheEventLoopUnderTheWaitCursor) {
    testsupport::HttpResponse slow(200, std::string(kDecl) + "<LISTA/>", "text/xml");
    slow.delayMs = 300;
    web.Page(kPath, slow);
    int turns = 0;
    // It stays true only if every turn of the loop saw the hourglass. The count of turns is
    // checked as well, because with no turns at all it would pass without having tested anything.
    bool hourglass = true;
    SetEventLoop([&] {
        ++turns;
        hourglass = hourglass && forms::ScreenMousePointer() == forms::MousePointer::Hourglass;
    });
    EXPECT_EQ(Info().code, 0);
    // The handler refers to local variables of this test, so it must be removed before they go out
    // of scope. Info catches the library's errors, so a failed request does not skip this line.
    SetEventLoop(nullptr);
    EXPECT_GT(turns, 2);
    EXPECT_TRUE(hourglass);
    // The pointer is back to the arrow once the call has returned, not left at the hourglass.
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Arrow);
}

}  // namespace
}  // namespace quimbel
