// The staging set of a read file, its line parser, the fixed field lists and the
// reader's error list.
#include <string_view>

#include "core/UtilFnc.h"
#include "forms/host.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace {

// Null until the first AgregaError and again after LiberaErrores, so a null handle stands for a
// list without errors.
ado::RecordsetPtr gRsErrores;
Corrida gCorrida;

constexpr const char* kErrorSintaxis = "Error de sintaxis.";
constexpr const char* kValorErroneo = "Valor erroneo.";
// An error row's texts are cut here; no row is ever refused for its length.
constexpr long kLargoFila = 1000;

// The comparison is exact, case included; ParseaLinea yields upper-case names, which is what the
// fixed lists hold.
bool EnLista(const std::string& campo, std::initializer_list<const char*> lista) {
    for (const char* fijo : lista)
        if (campo == fijo) return true;
    return false;
}

}  // namespace

// The column order is a contract: four texts, then three integers, in the order of kCamposArchivo.
// Agrega writes such a set by position, so a column moved here without the same move in its array
// of values would put values into the wrong fields.
void CreaRsArchivo(ado::RecordsetPtr& rs) {
    // Texts without a width: a long name or value stays whole and is judged by the
    // checks against its column.
    rs = ado::Recordset::Create();
    auto& f = rs->Fields();
    f.Append(detail::kCamposArchivo[0], ado::adVarChar, 0);
    f.Append(detail::kCamposArchivo[1], ado::adVarChar, 0);
    f.Append(detail::kCamposArchivo[2], ado::adVarChar, 0);
    f.Append(detail::kCamposArchivo[3], ado::adVarChar, 0);
    f.Append(detail::kCamposArchivo[4], ado::adInteger);
    f.Append(detail::kCamposArchivo[5], ado::adInteger);
    f.Append(detail::kCamposArchivo[6], ado::adInteger);
    rs->Open();
}

namespace detail {

bool EsRsArchivo(ado::Recordset& rs) {
    auto& f = rs.Fields();
    // Columns after the seventh are accepted, since writing by position needs just the first seven
    // in place.
    if (f.Count() < 7) return false;
    for (long i = 0; i < 7; ++i)
        if (f.Item(i).Name() != kCamposArchivo[i]) return false;
    return true;
}

}  // namespace detail

bool EsCampoFijoDDT(const std::string& campo) {
    return EnLista(campo, {"CDDTBUR", "CDDTIVA", "IEXT"});
}

bool EsCampoFijoItem(const std::string& campo) {
    return EnLista(campo, {"NART", "NARTEXT", "NARTPRDFIN", "QARTDE", "QARTUNTEST", "CARTPAGREG",
                           "IEXT", "LISTA"});
}

void AgregaRegistro(ado::RecordsetPtr& rs, const std::string& tabla, const std::string& campo,
                    const rt::Variant& valor, int32_t bloque, int32_t item,
                    const std::string& linea, int32_t tipo) {
    // The layout is tested on every call; code that adds many rows can test it once and call
    // detail::Agrega directly. A null value is staged as an empty text.
    detail::Agrega(*rs, detail::EsRsArchivo(*rs), tabla, campo,
                   valor.IsNull() ? std::string() : valor.ToString(), bloque, item, linea, tipo);
}

namespace detail {

void Agrega(ado::Recordset& rs, bool archivo, const std::string& tabla, const std::string& campo,
            std::string valor, int32_t bloque, int32_t item, const std::string& linea,
            int32_t tipo, bool guarda) {
    rs.AddNew();
    // This array follows the columns, not the parameters: linea comes fourth, ahead of bloque and
    // item.
    const rt::Variant valores[] = {rt::Variant(tabla), rt::Variant(campo),
                                   rt::Variant(std::move(valor)), rt::Variant(linea),
                                   rt::Variant(bloque), rt::Variant(item),
                                   rt::Variant(tipo)};
    auto& f = rs.Fields();
    // A set of the known layout is written by index; one with other columns or another order has
    // its fields looked up by name.
    if (archivo) {
        for (long i = 0; i < 7; ++i) f.Item(i).SetValue(valores[i]);
    } else {
        for (long i = 0; i < 7; ++i) f.Item(kCamposArchivo[i]).SetValue(valores[i]);
    }
    rs.Update();
    if (guarda) rs.UpdateBatch(ado::adAffectCurrent);  // this record alone: the set grows long
}

}  // namespace detail

// Reads "[ddt]" as TABLA with the name DDT, and "iext = 20" as CAMPO with the name IEXT and the
// value "20". The line itself is cleaned in place, so the caller gets it back changed. On false,
// mensaje holds the reason.
bool ParseaLinea(std::string& linea, std::string& tipo, std::string& nombre, std::string& valor,
                 std::string& mensaje) {
    detail::Limpia(linea);
    // Brackets are looked for before the equals sign, so a line with both of them anywhere counts
    // as a table header.
    if (linea.find('[') != std::string::npos && linea.find(']') != std::string::npos) {
        tipo = "TABLA";
        std::string t;
        for (char c : linea)
            if (c != '[' && c != ']') t += c;
        nombre = rt::UCase(rt::Trim(t));
        valor.clear();
        if (nombre.empty()) {
            mensaje = kErrorSintaxis;
            return false;
        }
        return true;
    }
    // The first equals sign divides the line and later ones stay in the value: "A=B=C" gives A and
    // "B=C".
    const size_t igual = linea.find('=');
    if (igual == std::string::npos) {
        mensaje = kErrorSintaxis;
        return false;
    }
    tipo = "CAMPO";
    const std::string_view texto(linea);
    nombre = rt::UCase(rt::Trim(texto.substr(0, igual)));
    valor = rt::Trim(texto.substr(igual + 1));
    // The type and name are already set here, so a caller can still tell which field had no value;
    // for IEXT the message reads "IEXT-Valor erroneo.".
    if (valor.empty()) {
        mensaje = nombre + "-" + kValorErroneo;
        return false;
    }
    return true;
}

void AgregaError(const std::string& item, const std::string& source, const std::string& numero,
                 const std::string& descripcion) {
    if (!gRsErrores) {
        // The list of the shared layout, with room for a field name as the item.
        gRsErrores = ado::Recordset::Create();
        auto& f = gRsErrores->Fields();
        f.Append("ERRNRO", ado::adInteger);
        f.Append("SOURCE", ado::adVarChar, kLargoFila);
        f.Append("DESC", ado::adVarChar, kLargoFila);
        f.Append("NART", ado::adVarChar, kLargoFila);
        f.Append("NARTEXT", ado::adVarChar, kLargoFila);
        gRsErrores->Open();
    }
    // An error without a number is listed as -9999; a text such as "9106" becomes the number 9106.
    const int32_t n = numero.empty() ? -9999 : rt::Variant(numero).ToLong();
    const auto corta = [](const std::string& t) { return rt::Left(t, kLargoFila); };
    UtilFnc::AgregaError(gRsErrores, n, corta(source), corta(descripcion), corta(item),
                         corta(item));
}

// Returns the handle itself, not a copy of the list, so it may be null and changes when the list
// is created or released.
ado::RecordsetPtr& RsErrores() {
    return gRsErrores;
}

void LiberaErrores() {
    gRsErrores.reset();
}

int MuestraMensaje(const std::string& prompt, int botones, const std::string& titulo) {
    return static_cast<int>(forms::MsgBox(prompt, botones, titulo));
}

Corrida& Run() {
    return gCorrida;
}

// Assigns over the same object, so references obtained from Run() stay valid and see the fresh
// values. The error list is separate and keeps its rows.
void ReiniciaCorrida() {
    gCorrida = Corrida{};
}

}  // namespace LeeArchivo
