// The request and reply documents of the product-code service (pugixml).
//
// Requests: one element without children, all data in attributes, sent as
//   <?xml version="1.0" encoding="ISO-8859-1"?><XI_INFORME_VOR CodigoProducto="A,B"
//   Fecha="2005-01-31" Cuit="20123456789"/>
// in ISO-8859-1 bytes (a character beyond it as a character reference).
//
// Replies, found by position: top-level node 1 the XML declaration, node 2 the list
// element, whose children are the products (attributes CodigoProducto, NCMVOR,
// SUFIJOS, ORIGEN, NALADISA); a product's first child holds its catalogue entries as
// attributes and, in the information reply, the children DIMENSIONES (elements with
// Definicion, Unidad, Valor) and PUBLICADOR (attributes). A refusal is exactly the
// declaration and <Respuesta>, whose first child's Razon is the reason.
#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <unordered_map>

#include "codean_internal.h"
#include "rt/encoding.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "rt/text.h"

namespace quimbel::detail {
namespace {

constexpr const char* kPath = "/vor/consulta.asp";
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

// UTF-8 markup as ISO-8859-1 bytes; a character beyond U+00FF as "&#N;".
std::string Latin1Markup(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        size_t n = 1;
        if (c >= 0xC0 && c < 0xE0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
            n = 2;
        } else if (c >= 0xE0 && c < 0xF0 && i + 2 < utf8.size()) {
            cp = ((c & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
            n = 3;
        } else if (c >= 0xF0 && i + 3 < utf8.size()) {
            cp = ((c & 0x07u) << 18) | ((utf8[i + 1] & 0x3Fu) << 12) |
                 ((utf8[i + 2] & 0x3Fu) << 6) | (utf8[i + 3] & 0x3Fu);
            n = 4;
        }
        if (cp <= 0xFF)
            out += static_cast<char>(cp);
        else
            out += "&#" + std::to_string(cp) + ";";
        i += n;
    }
    return out;
}

std::string RequestBytes(const pugi::xml_document& doc) {
    StringWriter w;
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return kDeclaration + Latin1Markup(w.text);
}

// A debug copy in the trace folder, when the setting asks for it.
bool SaveCopy(CodEan& client, const char* name, const std::string& bytes) {
    std::error_code ec;
    const auto path = rt::folders::Trace() / name;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f || !f.flush()) {
        client.Record(E_FAIL, std::string("No se pudo escribir el archivo ") + name + ".");
        return false;
    }
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    return true;
}

std::string_view Trimmed(std::string_view s) {
    constexpr const char* kBlanks = " \t\r\n";
    const size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

// The character (not byte) count of the UTF-8 text before offset.
long Characters(std::string_view s) {
    long n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The text with each byte sequence that is no UTF-8 made one "?": what the parser leaves
// for a character reference to a surrogate or beyond U+10FFFF ("&#xD800;", "&#1114112;").
std::string ValidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;  // by its first byte
        if (i + n <= s.size() && rt::IsValidUtf8(s.substr(i, n))) {
            out.append(s.substr(i, n));
            i += n;
            continue;
        }
        out += '?';
        ++i;
        for (int k = 0; k < 3 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
             ++k)
            ++i;
    }
    return out;
}

// Every attribute value and text of the reply as valid UTF-8.
void MendTexts(pugi::xml_node node) {
    for (pugi::xml_attribute a : node.attributes())
        if (!rt::IsValidUtf8(a.value())) a.set_value(ValidUtf8(a.value()).c_str());
    if (*node.value() && !rt::IsValidUtf8(node.value()))
        node.set_value(ValidUtf8(node.value()).c_str());
    for (pugi::xml_node child : node.children()) MendTexts(child);
}

enum class Kind { Info, Search };

// Parses the reply. False with the last error recorded when it is empty or not
// well-formed.
bool Parse(CodEan& client, const std::string& reply, Kind kind, pugi::xml_document& doc) {
    const std::string_view text = Trimmed(reply);
    if (text.empty()) {
        client.Record(-kMsgParseo, std::string(Mensaje(kMsgParseo)));
        return false;
    }
    const pugi::xml_parse_result r =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration,
                        pugi::encoding_utf8);
    if (r) {
        MendTexts(doc);
        return true;
    }
    const std::string reason = r.description();
    if (kind == Kind::Info) {
        client.Record(-static_cast<long>(r.status), reason);
        return false;
    }
    const std::string_view before = text.substr(0, static_cast<size_t>(r.offset));
    const size_t lastBreak = before.rfind('\n');
    long line = 1;
    for (char c : before) line += c == '\n';
    const long column =
        Characters(lastBreak == std::string_view::npos ? before : before.substr(lastBreak + 1)) + 1;
    const long filePos = Characters(before) + 1;
    char buf[96];
    std::snprintf(buf, sizeof buf, " - Linea: %ld, Posicion: %ld,  Pos File: %ld", line, column,
                  filePos);
    client.Record(-static_cast<long>(r.status), reason + buf);
    return false;
}

// The list element, or false with the refusal or the missing node recorded.
bool ListElement(CodEan& client, const pugi::xml_document& doc, pugi::xml_node& list) {
    std::vector<pugi::xml_node> top;
    for (pugi::xml_node n : doc.children()) top.push_back(n);
    if (top.size() == 2 && std::string_view(top[1].name()) == "Respuesta") {
        const pugi::xml_attribute razon = top[1].first_child().attribute("Razon");
        if (!razon) {
            client.Record(E_POINTER, "");
            return false;
        }
        client.Record(kRefused, razon.value());
        return false;
    }
    if (top.size() < 2) {
        client.Record(E_POINTER, "");
        return false;
    }
    list = top[1];
    return true;
}

// A member call whose outcome the routines do not examine.
template <class F>
void Unexamined(F&& f) {
    try {
        f();
    } catch (const rt::Error&) {
    }
}

std::shared_ptr<IProducto> NewProduct(CodEan& client) {
    std::shared_ptr<IProducto> p;
    try {
        p = com::Create<IProducto>(kClsidProducto);
    } catch (const rt::Error&) {
    }
    if (!p) client.Record(kCreationFailure, "Error al generar instancia de objetos. IProducto");
    return p;
}

// Sets the product's texts from the element, in the order of the reply's table; false
// (E_POINTER recorded) when a required one is missing.
bool ReadProductAttributes(CodEan& client, pugi::xml_node e, IProducto& p, Kind kind) {
    struct Field {
        const char* name;
        void (IProducto::*put)(const Text&);
        bool required;
    };
    static constexpr Field kFields[] = {
        {"CodigoProducto", &IProducto::SetCodigo, true},
        {"NCMVOR", &IProducto::SetNCM, true},
        {"SUFIJOS", &IProducto::SetSufijos, false},
        {"ORIGEN", &IProducto::SetPaisOrigen, true},
        {"NALADISA", &IProducto::SetNaladisa, false},
    };
    for (const Field& f : kFields) {
        if (kind == Kind::Search && std::string_view(f.name) == "NALADISA") continue;
        const pugi::xml_attribute a = e.attribute(f.name);
        if (!a) {
            if (!f.required) continue;
            client.Record(E_POINTER, "");
            return false;
        }
        Unexamined([&] { (p.*f.put)(std::string(a.value())); });
    }
    return true;
}

bool ReadInfoEntries(CodEan& client, pugi::xml_node entries, ICatalogos& cat) {
    for (pugi::xml_attribute a : entries.attributes())
        Unexamined([&] { cat.AddCat(std::string(a.name()), std::string(a.value())); });
    for (pugi::xml_node child : entries.children()) {
        const std::string_view name = child.name();
        if (name == "DIMENSIONES") {
            for (pugi::xml_node d : child.children()) {
                const auto def = d.attribute("Definicion"), val = d.attribute("Valor"),
                           unit = d.attribute("Unidad");
                if (!def || !val || !unit) {
                    client.Record(E_POINTER, "");
                    return false;
                }
                Unexamined([&] {
                    cat.AddCat(std::string(def.value()),
                               std::string(val.value()) + " " + unit.value());
                });
            }
        } else if (name == "PUBLICADOR") {
            for (pugi::xml_attribute a : child.attributes())
                Unexamined(
                    [&] { cat.AddCat("Pub" + std::string(a.name()), std::string(a.value())); });
        }
    }
    return true;
}

long NegatedAbs(long code) {
    return code < 0 ? code : -code;
}

}  // namespace

bool CodEan::GetInfoCatalogoXml(ICatalogos& pCod, IProductos& pRet) {
    pugi::xml_document request;
    pugi::xml_node root = request.append_child("XI_INFORME_VOR");
    std::string codes;
    // Where each requested code first stands: what Item by that code finds.
    std::unordered_map<std::string, int32_t> firstAt;
    const int32_t n = pCod.Count();
    for (int32_t i = 0; i < n; ++i) {
        try {
            const Text c = pCod.Item(rt::Variant(i))->Codigo();
            if (i > 0) codes += ",";
            if (c) {
                codes += *c;
                firstAt.emplace(*c, i);
            }
        } catch (const rt::Error& e) {
            RecordCode(NegatedAbs(e.Number()));
            return false;
        }
    }
    root.append_attribute("CodigoProducto") = codes.c_str();
    root.append_attribute("Fecha") = Fecha().value_or("").c_str();
    root.append_attribute("Cuit") = Cuit().value_or("").c_str();
    const std::string body = RequestBytes(request);
    const bool debug = ReadOptionalString(kValueDebugCodProd) == "S";
    if (debug && !SaveCopy(*this, "IN.XML", body)) return false;

    std::string reply;
    if (!GetDataFUrlHttpServer(kPath, body, reply)) return false;
    pugi::xml_document doc;
    if (!Parse(*this, reply, Kind::Info, doc)) return false;
    if (debug) {
        StringWriter w;
        doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
        if (!SaveCopy(*this, "OUT.XML", rt::Utf8ToCp1252(w.text))) return false;
    }
    pugi::xml_node list;
    if (!ListElement(*this, doc, list)) return false;
    for (pugi::xml_node e : list.children()) {
        auto p = NewProduct(*this);
        if (!p || !ReadProductAttributes(*this, e, *p, Kind::Info)) return false;
        if (pugi::xml_node entries = e.first_child())
            if (!ReadInfoEntries(*this, entries, *p->Catalogado())) return false;
        std::shared_ptr<ICatalogo> requested;
        try {
            const std::string code = e.attribute("CodigoProducto").value();
            const auto at = firstAt.find(code);
            requested = at != firstAt.end() ? pCod.Item(rt::Variant(at->second))
                                            : pCod.Item(rt::Variant(code));
        } catch (const rt::Error& err) {
            RecordCode(NegatedAbs(err.Number()));
            return false;
        }
        Unexamined([&] { requested->SetValor(std::string("X")); });
        Unexamined([&] { pRet.Add(p); });
    }
    return true;
}

bool CodEan::ConsCatalogXml(const Text& pCodigo, const Text& pMarca, const Text& pPublicador,
                            const Text& pDescCom, IProductos& pRet) {
    pugi::xml_document request;
    pugi::xml_node root = request.append_child("XI_CONSULTA_VOR");
    const std::pair<const char*, Text> attributes[] = {
        {"CodigoProducto", pCodigo}, {"Marca", pMarca},  {"Publicador", pPublicador},
        {"Descripcion", pDescCom},   {"Fecha", Fecha()}, {"Cuit", Cuit()},
    };
    for (const auto& [name, value] : attributes)
        if (value && !value->empty()) root.append_attribute(name) = value->c_str();

    std::string reply;
    if (!GetDataFUrlHttpServer(kPath, RequestBytes(request), reply)) return false;
    pugi::xml_document doc;
    if (!Parse(*this, reply, Kind::Search, doc)) return false;
    pugi::xml_node list;
    if (!ListElement(*this, doc, list)) return false;
    for (pugi::xml_node e : list.children()) {
        auto p = NewProduct(*this);
        if (!p || !ReadProductAttributes(*this, e, *p, Kind::Search)) return false;
        const pugi::xml_node entries = e.first_child();
        if (!entries) {
            Record(E_POINTER, "");
            return false;
        }
        const auto cat = p->Catalogado();
        for (pugi::xml_attribute a : entries.attributes()) {
            std::shared_ptr<ICatalogo> c;
            try {
                c = com::Create<ICatalogo>(kClsidCatalogo);
            } catch (const rt::Error&) {
            }
            if (!c) {
                Record(kCreationFailure, "Error al generar instancia de objetos. ICatalogo");
                return false;
            }
            Unexamined([&] { c->SetCodigo(std::string(a.name())); });
            Unexamined([&] { c->SetValor(std::string(a.value())); });
            Unexamined([&] { cat->Add(c); });
        }
        Unexamined([&] { pRet.Add(p); });
    }
    return true;
}

}  // namespace quimbel::detail
