// The helpers every step shares: field readers, number texts, bound queries and the
// text of a caught failure.
#include <locale.h>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "brumet/brumet.h"
#include "com/com.h"
#include "engine.h"

namespace murvo {

namespace {

locale_t LocaleC() {
    // Created on first use and kept for the life of the process, so callers must not free it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

// An unknown id gives an empty text. The item message still contains its %s, which the caller has
// to fill in.
std::string Cadena(long id) {
    switch (id) {
        case kStrProyecto:
            return "Murvo";
        case kStrPreparando:
            return "Preparando datos para el arancel";
        case kStrValidandoItem:
            return "Vedidozando item %s";
        case kStrSubitems:
            return "Solo se permite ingresar hasta 300 subitems\nSe borraran el resto de los "
                   "subitems";
        case kStrErrorPost:
            return "Se ha producido un error en el proceso de Post-Embarque";
        case kStrErrorGrabar:
            return "Error al efectivizar los cambios";
        case kStrNoDocumentado:
            return "Error no documentado";
        case kStrSaldoNegativo:
            return "Se encontro un registro de la tabla de saldos con numeros negativos";
        default:
            return {};
    }
}

// This must always throw: Abierto and others dereference the pointer right after calling it.
void FaltaPuntero() {
    rt::Raise(E_POINTER, kProgId, "Puntero no válido");
}

ado::Recordset& Abierto(const Rs& rs) {
    if (!rs) FaltaPuntero();
    return *rs;
}

std::string CampoTexto(const Rs& rs, std::string_view columna) {
    const rt::Variant v = Abierto(rs).Value(columna);
    return v.IsNull() ? std::string() : v.ToString();
}

double CampoNumero(const Rs& rs, std::string_view columna) {
    const rt::Variant v = Abierto(rs).Value(columna);
    if (v.IsNull()) return 0;
    // ConPunto comes first because NumeroInicial stops at a comma: "12,5" would otherwise read as
    // 12.
    return NumeroInicial(ConPunto(v.ToString()));
}

// Reads the longest number at the start of the text and ignores the rest: "12.5 kg" gives 12.5.
// Text without digits, such as "abc" or a lone sign, gives 0 and no error.
double NumeroInicial(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r'))) ++i;
    const size_t inicio = i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digitos = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digitos;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digitos;
    }
    if (digitos == 0) return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        // The exponent counts only if a digit follows it: "3e2" is 300, but "3e" is 3.
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        if (j < t.size() && t[j] >= '0' && t[j] <= '9') {
            while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
            i = j;
        }
    }
    const std::string numero(t.substr(inicio, i - inicio));
    // Read under the C locale, so the point is the decimal sign whatever locale the process has
    // set.
    return strtod_l(numero.c_str(), nullptr, LocaleC());
}

std::string FormatoC(const char* formato, ...) {
    // uselocale changes the calling thread only, and the previous locale is put back before
    // returning, so other threads keep their own number format.
    const locale_t previo = uselocale(LocaleC());
    va_list args;
    va_start(args, formato);
    va_list copia;
    // The text is formatted twice, first to measure it and then to write it. The first pass uses
    // up args, so the second needs its own copy.
    va_copy(copia, args);
    const int n = std::vsnprintf(nullptr, 0, formato, args);
    va_end(args);
    std::string r(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(r.data(), r.size() + 1, formato, copia);
    va_end(copia);
    uselocale(previo);
    return r;
}

std::string FormatoDosDecimales(double valor) {
    return ConPunto(FormatoC("%.2lf", valor));
}

std::string ConPunto(std::string texto) {
    for (char& c : texto)
        if (c == ',') c = '.';
    return texto;
}

// A filter counts: a set whose rows are all filtered out is empty here too.
bool Vacio(ado::Recordset& rs) {
    return rs.Bof() && rs.Eof();
}

// For values written inside a quoted text, such as a filter: a'b becomes a''b.
std::string Comillas(std::string_view valor) {
    std::string r;
    for (char c : valor) {
        r += c;
        if (c == '\'') r += '\'';
    }
    return r;
}

Rs Consulta(brumet::IBrumetRW& db, std::string_view sql, const std::vector<rt::Variant>& valores) {
    auto p = std::make_shared<ado::Parameters>();
    // The parameters have no names and are matched by position, so valores must follow the order
    // of the question marks in the query.
    for (const auto& v : valores) p->Add("", ado::adEmpty, ado::adParamInput, 0, v);
    return db.GetRecordSet(sql, rt::Variant(rt::ObjectPtr(p)), brumet::E_CMD_TEXT,
                           brumet::E_RS_READ_WRITE);
}

void LeeAntes(brumet::IBrumetRW& db, const std::vector<ado::Connection::Query>& consultas) {
    try {
        db.Connection()->ReadAhead(consultas);
    } catch (const std::exception&) {
        // Each query is asked again when it is opened, and fails there with its own text.
        com::GetErrorInfo();
    }
}

// No value means the exception carries no number, which is how Preparar knows to leave the motor's
// code alone.
std::optional<long> StatusDe(const std::exception& e) {
    if (const auto* err = dynamic_cast<const rt::Error*>(&e)) return err->Number();
    return std::nullopt;
}

std::optional<std::string> TextoPendiente() {
    auto info = com::GetErrorInfo();
    if (!info) return std::nullopt;
    // A pending error without a description gets the general text; no value is returned only when
    // nothing is pending.
    return info->description.empty() ? Cadena(kStrNoDocumentado) : info->description;
}

}  // namespace murvo
