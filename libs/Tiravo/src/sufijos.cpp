// The engine: the route and message lookups in the local database, the load from
// "sg_sufval", and the splitting, checking and ordering of suffix texts.
#include "sufijos.h"

#include <algorithm>
#include <set>
#include <utility>

#include "brumet/brumet.h"
#include "com/com.h"
#include "rt/error.h"
#include "rt/text.h"
#include "wendar32/srvbuf.h"

namespace tiravo {
namespace {

// Serves twice: as the name looked up in the SRV table and as the service named in the request.
constexpr const char* kServicio = "sg_sufval";
// Numbers of rows in table ERR, whose text is used when the server's status line brings no message
// of its own.
constexpr long kMsgSinEntradas = 15;
constexpr long kMsgRechazo = 16;

std::string Texto(const rt::Variant& v) {
    return v.IsNull() || v.IsEmpty() ? std::string() : v.ToString();
}

bool Blanco(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\v' || c == U'\f';
}

// The text without white space at both ends, as code points.
std::u32string Recorta(std::string_view texto) {
    // Works on code points, so a character of several UTF-8 bytes is never split. A text of
    // nothing but white space becomes empty.
    std::u32string s = rt::ToU32(texto);
    size_t a = 0;
    size_t b = s.size();
    while (a < b && Blanco(s[a])) ++a;
    while (b > a && Blanco(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// The first two characters identify the group: "B101" and "B102" both belong to "B1". Validation
// and ordering both compare entries by it.
std::string Grupo(const std::string& entrada) {
    return rt::Left(entrada, 2);
}

// An entry such as "B100" passes ValidaSufijos on its group alone, without being in the admitted
// list.
bool SinSufijo(const std::string& entrada) {
    return rt::Right(entrada, 2) == "00";
}

}  // namespace

CSufijos::CSufijos(std::string codAdu, std::string fechaOper, std::shared_ptr<brumet::IBrumetRW> db,
                   std::string posicion)
    : db_(std::move(db)),
      codAdu_(std::move(codAdu)),
      fechaOper_(std::move(fechaOper)),
      posicion_(std::move(posicion)) {}

CSufijos::~CSufijos() = default;

// The methods report failure by returning false; number and text are kept here for the owner, and
// a later failure replaces them.
void CSufijos::Falla(long numero, std::string texto) {
    numeroFalla_ = numero;
    textoFalla_ = std::move(texto);
}

// Finds the route of a service among the rows of the customs office. When no row fits, host and
// instancia stay as they were. If there are several default rows and none of the service's own,
// the last one in query order wins.
bool CSufijos::BuscaServidor(const std::string& servicio, std::string& host,
                             std::string& instancia) {
    try {
        auto rs =
            db_->GetRecordSet("SELECT * FROM SRV WHERE MAINHOST = ? ORDER BY SERVICE, rowid",
                              rt::Variant(codAdu_), brumet::E_CMD_TEXT, brumet::E_RS_READ_ONLY);
        bool hallado = false;
        // The service's own row ends the walk; a default row is taken and the walk goes
        // on, so the service's row wins whatever the order.
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string nombre = Texto(rs->Value("SERVICE"));
            // The service name must match exactly, while "DEFAULT" is accepted in any letter case.
            const bool propio = nombre == servicio;
            if (!propio && rt::UCase(nombre) != "DEFAULT") continue;
            host = Texto(rs->Value("SRVHOST"));
            instancia = Texto(rs->Value("INSTANCE"));
            hallado = true;
            if (propio) break;
        }
        rs->Close();
        if (!hallado) Falla(-1, "No existe ruta en la tabla SRV para el servicio " + servicio);
        return hallado;
    } catch (const rt::Error& e) {
        Falla(e.Number(), e.Description());
        return false;
    }
}

// Gives back a text in every handled case: the row's message, a fixed text when the number has no
// row, or the description of the database error.
std::string CSufijos::MensajeError(long numero) {
    try {
        auto rs = db_->GetRecordSet("SELECT MENSAJE FROM ERR WHERE NUMERO = ?",
                                    rt::Variant(static_cast<int32_t>(numero)), brumet::E_CMD_TEXT,
                                    brumet::E_RS_READ_ONLY);
        std::string texto =
            rs->Eof() ? "No existe codigo de error en tabla ERR" : Texto(rs->Value("MENSAJE"));
        rs->Close();
        return texto;
    } catch (const rt::Error& e) {
        numeroFalla_ = e.Number();
        return e.Description();
    }
}

bool CSufijos::CargaSufijosValidos() {
    std::string host;
    std::string instancia;
    if (!BuscaServidor(kServicio, host, instancia)) return false;
    std::shared_ptr<wendar32::ISrvBuf> buf;
    try {
        buf = com::Create<wendar32::ISrvBuf>(wendar32::kProgId);
    } catch (const rt::Error& e) {
        Falla(e.Number(), e.Description());
        return false;
    }
    try {
        buf->Clear();
        buf->SetHost(host);
        buf->SetService(kServicio);
        buf->SetWorkSpace(instancia);
        // Sends the position without its last character, the check letter: "12345678X" goes out as
        // "12345678". The max keeps the length at 0 for an empty position.
        buf->SetField(0, 0, rt::Left(posicion_, std::max(0L, rt::Len(posicion_) - 1)));
        buf->SetField(0, 1, fechaOper_);
        buf->Call();
        // A status line without the message field reads as an empty message.
        const std::string mensaje = buf->MaxField(0) > 1 ? buf->GetField(0, 1) : std::string();
        // Any status but "OK" is a refusal; the server's own message goes before the text from
        // ERR.
        if (buf->GetField(0, 0) != "OK") {
            estado_ = kRechazo;
            Falla(-1, mensaje.empty() ? MensajeError(kMsgRechazo) : mensaje);
            return false;
        }
        if (buf->MaxLine() <= 1) {
            estado_ = kSinEntradas;
            Falla(-1, mensaje.empty() ? MensajeError(kMsgSinEntradas) : mensaje);
            return false;
        }
        admitidos_.clear();
        descripciones_.clear();
        for (int16_t linea = 1; linea < buf->MaxLine(); ++linea) {
            // Both fields are read before either list grows, so an error from GetField cannot
            // leave the two lists with different lengths.
            std::string entrada = buf->GetField(linea, 0);
            std::string descripcion = buf->GetField(linea, 1);
            admitidos_.push_back(std::move(entrada));
            descripciones_.push_back(std::move(descripcion));
        }
        return true;
    } catch (const rt::Error& e) {
        Falla(e.Number(), e.Description());
        return false;
    }
}

// Splits the text at each hyphen into dados_, replacing the previous list. " B101--C200 " gives
// "B101" and "C200": the ends are trimmed and empty pieces are skipped.
void CSufijos::ArmaLista(std::string_view texto) {
    dados_.clear();
    std::u32string s = Recorta(texto);
    if (s.empty()) return;
    // With a closing hyphen the last entry ends like the others, and the loop needs no extra step
    // after it.
    if (s.back() != U'-') s.push_back(U'-');
    size_t desde = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != U'-') continue;
        if (i > desde) dados_.push_back(rt::FromU32(s.substr(desde, i - desde)));
        desde = i + 1;
    }
}

// Entries that begin with Z or A carry a value in parentheses after their group; all others must
// equal an admitted entry letter for letter.
bool CSufijos::ValidaSufijo(const std::string& entrada) const {
    if (entrada.empty() || admitidos_.empty()) return false;
    const std::u32string e = rt::ToU32(entrada);
    auto admitido = [&](const std::string& t) {
        return std::find(admitidos_.begin(), admitidos_.end(), t) != admitidos_.end();
    };
    if (e[0] != U'Z' && e[0] != U'A') return admitido(entrada);
    if (e.size() < 3 || e[2] != U'(') return false;
    if (e[0] == U'Z') {
        // The Z form has six characters between the parentheses, at positions 3 to 8: "Z1(123,45)"
        // has its closing one at position 9.
        if (e.size() < 10 || e[9] != U')') return false;
        if (!EsValorNumerico(rt::FromU32(e.substr(3, 6)))) return false;
    } else {
        if (e.back() != U')') return false;
        // The A form takes free text of any length: from "A1(rojo)", 8 characters long, 4 are
        // taken starting at position 3. "A1()" has an empty text, which passes. Parentheses or a
        // hyphen inside are refused.
        const std::u32string dentro = e.size() > 4 ? e.substr(3, e.size() - 4) : std::u32string();
        if (dentro.find_first_of(U"()-") != std::u32string::npos) return false;
    }
    // The value itself is not in the server's list, so the bare group, such as "Z1", must be an
    // admitted entry.
    return admitido(Grupo(entrada));
}

// Requires exactly one entry for each admitted group. With "B101", "B102" and "C201" admitted,
// "B101-C200" passes, while "B101-B102" fails because it covers one group of two.
bool CSufijos::ValidaSufijos() const {
    std::set<std::string> gruposAdmitidos;
    for (const auto& a : admitidos_) gruposAdmitidos.insert(Grupo(a));
    std::set<std::string> gruposDados;
    for (const auto& d : dados_) gruposDados.insert(Grupo(d));
    if (gruposDados.size() != gruposAdmitidos.size()) return false;
    // Distinct groups as many as entries: no entry and no group given twice.
    if (gruposDados.size() != dados_.size()) return false;
    for (const auto& d : dados_) {
        // With equal counts already established, finding each given group among the admitted ones
        // proves that the two sets are the same.
        if (!gruposAdmitidos.count(Grupo(d))) return false;
        if (!SinSufijo(d) && !ValidaSufijo(d)) return false;
    }
    return true;
}

// Puts the given entries in the server's order: with B1 admitted before C2, "C200-B101" becomes
// "B101-C200-". The closing hyphen stays, and ArmaLista reads such a text back to the same
// entries.
std::string CSufijos::OrdenaSufijos() const {
    std::string resultado;
    std::set<std::string> puestos;
    for (const auto& a : admitidos_) {
        const std::string grupo = Grupo(a);
        // A group can have several admitted entries; only the first one sets its place, or the
        // given entry would be repeated.
        if (puestos.count(grupo)) continue;
        auto d = std::find_if(dados_.begin(), dados_.end(),
                              [&](const std::string& x) { return Grupo(x) == grupo; });
        if (d == dados_.end()) continue;
        resultado += *d + "-";
        puestos.insert(grupo);
    }
    return resultado;
}

// Accepts digits and dots, then at most one comma, then digits only: "1.234,5" passes, "12,3,4"
// stops at the second comma and fails. Blanks at the ends are ignored, so a shorter number may be
// padded to the fixed width of the Z form.
bool CSufijos::EsValorNumerico(std::string_view texto) {
    const std::u32string s = Recorta(texto);
    size_t i = 0;
    auto digito = [&](char32_t c) { return c >= U'0' && c <= U'9'; };
    while (i < s.size() && (digito(s[i]) || s[i] == U'.')) ++i;
    if (i < s.size() && s[i] == U',') ++i;
    while (i < s.size() && digito(s[i])) ++i;
    return i == s.size();
}

}  // namespace tiravo
