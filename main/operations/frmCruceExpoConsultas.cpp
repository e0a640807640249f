// The numbered queries of "consra" that the cross-check screen runs, and what it keeps of
// their replies. Request: line 0 field 0 the query number, line 1 field 0 its key. Reply:
// "OK" and data lines; "!OK" as the only field of line 0 for no data; anything else fails.
// Every value is kept as received; only the refund amount is converted.
#include <optional>

#include "core/Globales.h"
#include "core/Recursos.h"
#include "forms/host.h"
#include "operations/ZonaFranca.h"
#include "operations/frmCruceExpo.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/format.h"
#include "server/TekalSrv.h"

namespace {

using later::ISrvBuf;

enum class Estado { Datos, SinDatos, Otro };

constexpr size_t kCamposPrincipal = 30;  // 0 to 27 and 29 read, 28 left empty
constexpr size_t kCamposBajas = 15;

// The box of an error raised while a reply is read.
void MuestraFalla(const rt::Error& e) {
    forms::MsgBox(e.Description(), forms::mb::OKOnly | forms::mb::Critical,
                  Recursos::LoadResString(Recursos::kSistema));
}

// The request of a query, sent. False when the call failed (already reported).
bool Envia(ISrvBuf& buf, const std::string& numero, const std::string& clave) {
    buf.Clear();
    buf.SetField(0, 0, numero);
    buf.SetField(1, 0, clave);
    std::string error;
    return TekalSrv::SendSrv("consra", buf, error);
}

bool UnSoloCampo(ISrvBuf& buf) {
    try {
        buf.GetField(0, 1);
        return false;
    } catch (const rt::Error&) {
        return true;
    }
}

Estado Clasifica(ISrvBuf& buf) {
    const std::string estado = buf.GetField(0, 0);
    if (estado == "OK" && buf.MaxLine() > 1) return Estado::Datos;
    if (estado == "!OK" && UnSoloCampo(buf)) return Estado::SinDatos;
    return Estado::Otro;
}

// Fields 0 to n-1 of each data line, one record each; a record is kept before its fields
// are read, so a short line leaves what was read of it.
void CargaLista(ISrvBuf& buf, frmCruceExpo::Registros& registros, int16_t campos) {
    for (int16_t l = 1; l < buf.MaxLine(); ++l) {
        registros.emplace_back();
        for (int16_t f = 0; f < campos; ++f) registros.back().push_back(buf.GetField(l, f));
    }
}

// The leading number of the text, "." as the decimal point, blanks ignored; 0 for none.
rt::Decimal NumeroInicial(const std::string& texto) {
    std::string s;
    for (char c : texto)
        if (c != ' ' && c != '\t') s += c;
    size_t i = 0;
    std::string n;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) n += s[i++];
    bool digitos = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') n += s[i++], digitos = true;
    if (i < s.size() && s[i] == '.') {
        std::string frac;
        size_t j = i + 1;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') frac += s[j++];
        if (!frac.empty()) n += "." + frac, digitos = true;
    }
    if (!digitos) return rt::Decimal();
    return rt::Decimal::Parse(n);
}

}  // namespace

void frmCruceExpo::LimpiaListas() {
    principal_.assign(kCamposPrincipal, "");
    reintegro_.assign(2, "");
    montoReintegro_.clear();
    bultos_.assign(4, "");
    bajas_.assign(kCamposBajas, "");
    claveContenedor_.clear();
    for (Registros* r : {&items_, &documentos_, &motivos_, &titulos_, &contenedores_, &bajasItems_,
                         &bajasContenedores_})
        r->clear();
}

// The family rule: "OK" with data runs the parser and goes on, "!OK" alone goes on, any
// other status ends the sequence; a reply that cannot be read shows its error and ends it.
bool frmCruceExpo::Consulta(const char* numero, const std::string& clave,
                            const std::function<void(ISrvBuf&)>& carga) {
    try {
        auto buf = later::NewSrvBuf();
        if (!Envia(*buf, numero, clave)) return false;
        switch (Clasifica(*buf)) {
            case Estado::Datos:
                carga(*buf);
                return true;
            case Estado::SinDatos:
                return true;
            case Estado::Otro:
                return false;
        }
    } catch (const rt::Error& e) {
        MuestraFalla(e);
    }
    return false;
}

bool frmCruceExpo::ConsultaDatosDeclaracion() {
    bool r = false;
    try {
        auto buf = later::NewSrvBuf();
        if (!Envia(*buf, "24", EcDeclaracion.Text())) return false;
        if (Clasifica(*buf) == Estado::Datos) r = CargaDatosDeclaracion(*buf);
    } catch (const rt::Error& e) {
        MuestraFalla(e);
    }
    return r;
}

bool frmCruceExpo::ConsultaFechaReintegro() {
    return Consulta("35", EcDeclaracion.Text(), [this](ISrvBuf& b) { CargaFechaReintegro(b); });
}

// The reverse of the family rule: only "!OK" alone ends the sequence.
bool frmCruceExpo::ConsultaMontoReintegro() {
    bool r = false;
    try {
        auto buf = later::NewSrvBuf();
        if (!Envia(*buf, "27", IdOficial())) return false;
        r = true;
        switch (Clasifica(*buf)) {
            case Estado::Datos:
                CargaMontoReintegro(*buf);
                break;
            case Estado::SinDatos:
                r = false;
                break;
            case Estado::Otro:
                break;
        }
    } catch (const rt::Error& e) {
        MuestraFalla(e);
    }
    return r;
}

bool frmCruceExpo::ConsultaDocumentos() {
    return Consulta("26", IdOficial(), [this](ISrvBuf& b) { CargaDocumentos(b); });
}

bool frmCruceExpo::ConsultaBultos() {
    return Consulta("28", IdOficial(), [this](ISrvBuf& b) { CargaBultos(b); });
}

bool frmCruceExpo::ConsultaItemsLitigiosos() {
    return Consulta("29", IdOficial(), [this](ISrvBuf& b) { CargaItemsLitigiosos(b); });
}

// "31" and, when it has data, "37" on the same buffer: the result is that of "37".
bool frmCruceExpo::ConsultaContenedores() {
    bool r = false;
    try {
        auto buf = later::NewSrvBuf();
        if (!Envia(*buf, "31", claveContenedor_)) return false;
        const Estado e31 = Clasifica(*buf);
        if (e31 != Estado::Datos) return e31 == Estado::SinDatos;
        CargaContenedores(*buf);
        if (!Envia(*buf, "37", IdOficial())) return false;
        const Estado e37 = Clasifica(*buf);
        if (e37 == Estado::Datos) CargaManifestados(*buf);
        r = e37 != Estado::Otro;
    } catch (const rt::Error& e) {
        MuestraFalla(e);
    }
    return r;
}

bool frmCruceExpo::ConsultaTitulosTransporte() {
    return Consulta("30", IdOficial(), [this](ISrvBuf& b) { CargaTitulosTransporte(b); });
}

bool frmCruceExpo::ConsultaMotivosNoCruce() {
    return Consulta("25", IdOficial(), [this](ISrvBuf& b) { CargaMotivosNoCruce(b); });
}

bool frmCruceExpo::ConsultaBajas() {
    return Consulta("32", EcDeclaracion.Text(), [this](ISrvBuf& b) {
        STDeclaracion.SetTabEnabled(7, true);
        CargaBajas(b);
    });
}

bool frmCruceExpo::ConsultaBajasItems() {
    if (bajas_[14].empty()) return true;
    return Consulta("33", bajas_[14], [this](ISrvBuf& b) { CargaBajasItems(b); });
}

bool frmCruceExpo::ConsultaBajasContenedores() {
    if (bajas_[14].empty()) return true;
    return Consulta("34", bajas_[14], [this](ISrvBuf& b) { CargaBajasContenedores(b); });
}

// ---- The reply parsers ----

// Fields 0 to 27 and 29, then the broker's CUIT against the connection's. Traps its own
// errors; what was read before one stays.
bool frmCruceExpo::CargaDatosDeclaracion(ISrvBuf& buf) {
    try {
        for (int16_t f = 0; f < static_cast<int16_t>(kCamposPrincipal); ++f)
            if (f != 28) principal_[f] = buf.GetField(1, f);
    } catch (const rt::Error& e) {
        MuestraFalla(e);
        return false;
    }
    if (principal_[4] != Globales::gCuit) {
        forms::MsgBox("El CUIT del despachante, no pertenece al despachante de conexión.",
                      forms::mb::OKOnly | forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema));
        return false;
    }
    return true;
}

void frmCruceExpo::CargaFechaReintegro(ISrvBuf& buf) {
    reintegro_[0] = buf.GetField(1, 0);
    reintegro_[1] = buf.GetField(1, 1);
}

void frmCruceExpo::CargaMontoReintegro(ISrvBuf& buf) {
    montoReintegro_ = rt::Format(NumeroInicial(buf.GetField(1, 0)), "#,##0.00");
}

// Only a single data line is read; tab 2 shows when one of its four values is there.
void frmCruceExpo::CargaBultos(ISrvBuf& buf) {
    if (buf.MaxLine() != 2) {
        STDeclaracion.SetTabEnabled(2, false);
        return;
    }
    bool alguno = false;
    for (int16_t f = 0; f < 4; ++f) {
        bultos_[f] = buf.GetField(1, f);
        alguno = alguno || !bultos_[f].empty();
    }
    STDeclaracion.SetTabEnabled(2, alguno);
}

void frmCruceExpo::CargaDocumentos(ISrvBuf& buf) {
    if (buf.MaxLine() > 1) STDeclaracion.SetTabEnabled(3, true);
    CargaLista(buf, documentos_, 2);
}

void frmCruceExpo::CargaItemsLitigiosos(ISrvBuf& buf) {
    if (buf.MaxLine() > 1) STDeclaracion.SetTabEnabled(4, true);
    CargaLista(buf, items_, 2);
}

void frmCruceExpo::CargaTitulosTransporte(ISrvBuf& buf) {
    if (buf.MaxLine() > 1) STDeclaracion.SetTabEnabled(5, true);
    CargaLista(buf, titulos_, 5);
}

// Four fields and an empty "Manifestado" for "37" to fill.
void frmCruceExpo::CargaContenedores(ISrvBuf& buf) {
    if (buf.MaxLine() > 1) STDeclaracion.SetTabEnabled(6, true);
    const size_t desde = contenedores_.size();
    CargaLista(buf, contenedores_, 4);
    for (size_t i = desde; i < contenedores_.size(); ++i) contenedores_[i].push_back("");
}

// Each line's value goes to the first container of that identification; a line of no
// container is ignored, a later line for the same one overwrites.
void frmCruceExpo::CargaManifestados(ISrvBuf& buf) {
    if (!STDeclaracion.TabEnabled(6)) return;
    for (int16_t l = 1; l < buf.MaxLine(); ++l) {
        const std::string contenedor = buf.GetField(l, 0);
        for (Registro& c : contenedores_)
            if (!c.empty() && c[0] == contenedor) {
                c[4] = buf.GetField(l, 1);
                break;
            }
    }
}

void frmCruceExpo::CargaMotivosNoCruce(ISrvBuf& buf) {
    CargaLista(buf, motivos_, 2);
}

void frmCruceExpo::CargaBajas(ISrvBuf& buf) {
    for (int16_t f = 0; f < static_cast<int16_t>(kCamposBajas); ++f) bajas_[f] = buf.GetField(1, f);
}

void frmCruceExpo::CargaBajasItems(ISrvBuf& buf) {
    CargaLista(buf, bajasItems_, 2);
}

void frmCruceExpo::CargaBajasContenedores(ISrvBuf& buf) {
    CargaLista(buf, bajasContenedores_, 4);
}

// Judged as the other replies that carry no status rule: an empty status, "!OK" and "ERR"
// are refusals, shown with the server's text.
std::string frmCruceExpo::ConsultaFechaOficializacion(const std::string& identificador) {
    std::string fecha;
    try {
        auto buf = later::NewSrvBuf();
        if (!Envia(*buf, "36", identificador)) {
            forms::MsgBox("No se pudo obtener la fecha de oficialización de " + identificador,
                          forms::mb::OKOnly | forms::mb::Critical,
                          Recursos::LoadResString(Recursos::kSistema));
            return "";
        }
        if (ZonaFranca::Rechazada(*buf, "consra")) return "";
        fecha = buf->GetField(1, 0);
    } catch (const rt::Error& e) {
        MuestraFalla(e);
        fecha.clear();
    }
    return fecha;
}

std::string frmCruceExpo::ConsultaCanal(const std::string& codigo) {
    std::string canal;
    try {
        auto buf = later::NewSrvBuf();
        if (!Envia(*buf, "14", codigo)) return "";
        if (ZonaFranca::Rechazada(*buf, "consra")) return "";
        canal = buf->GetField(1, 0);
    } catch (const rt::Error& e) {
        MuestraFalla(e);
        canal.clear();
    }
    return canal;
}
