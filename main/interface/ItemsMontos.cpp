// The item's link to its subitems, its insurance and freight with their sums, its number,
// its product code and its associated item.
#include "interface/Items.h"
#include "interface/LeeArchivo.h"
#include "items/BatchFnc.h"

namespace LeeArchivo::items {

namespace {

// The whole number of a text of digits from 1 to 9999; 0 otherwise.
int32_t NumeroDeItem(const std::string& t) {
    // Nine digits at most keep std::stol within a 32-bit long, so it cannot throw for range.
    // Leading zeros are accepted: "0004" gives 4.
    if (t.empty() || t.size() > 9) return 0;
    for (char c : t)
        if (c < '0' || c > '9') return 0;
    const long v = std::stol(t);
    // 0 serves as the "no such item" answer, which is why it lies outside the valid range; "10000"
    // gives 0 as well.
    return v >= 1 && v <= 9999 ? static_cast<int32_t>(v) : 0;
}

// A text of digits written with at least four ("4" → "0004"); any other text as it is.
std::string ConCuatro(const std::string& t) {
    if (t.empty()) return t;
    for (char c : t)
        if (c < '0' || c > '9') return t;
    // Leading zeros are removed before padding, so the width doesn't depend on how the number was
    // typed: "000012" becomes "0012", "0" becomes "0000" and "12345" stays whole.
    const size_t cifra = t.find_first_not_of('0');
    std::string s = cifra == std::string::npos ? "" : t.substr(cifra);
    while (s.size() < 4) s = "0" + s;
    return s;
}

}  // namespace

// Makes CARTSBITEM agree with the number of ISBT records found in the item: "S" with subitems, "N"
// without. Disagreement is corrected with a notice and is not treated as an error.
void Corrida::Subitems() {
    // These are pointers into the item's own list of records, so no record may be added while
    // they're in use. The one branch that adds a record has already taken the count and returns
    // straight after.
    std::vector<const Registro*> isbt;
    for (const auto& r : Regs())
        if (r.tabla == "SBT" && r.campo == "ISBT") isbt.push_back(&r);
    const size_t n = isbt.size();
    Registro* r = Art("CARTSBITEM");
    if (!r) {
        if (!item_.conArt) return;
        Aviso("Se agregó el campo CARTSBITEM de la tabla ART, , campo = CARTSBITEM");
        Agrega("CARTSBITEM", n == 0 ? "N" : "S", 200);
        return;
    }
    const auto corrige = [&](const char* texto, const Registro& citado, const char* valor) {
        Aviso(std::string(texto) + "Ítem Nº " + Cuatro(item_.i) + kLinea + citado.linea +
              ", campo = " + citado.campo);
        Cambia(*r, valor);
    };
    static const char* const kContiene = "El campo CARTSBITEM de la tabla ART, contiene subítems, ";
    static const char* const kNoContiene =
        "El campo CARTSBITEM de la tabla ART, no contiene subítems, ";
    const std::string v = r->valor;
    // A lone subitem numbered "0000" does not count as one: "N" then stays. With "0001" the field
    // becomes "S" and the notice cites the line of that ISBT record. Any value other than "N"
    // beside a single subitem is left alone.
    if (v == "N" && n == 1) {
        if (isbt[0]->valor != "0000") {
            const Registro citado = *isbt[0];
            corrige(kContiene, citado, "S");
        }
    } else if (v != "S" && n > 1) {
        corrige(kContiene, *r, "S");
    } else if (v != "N" && n == 0) {
        corrige(kNoContiene, *r, "N");
    }
}

// Adds the item's insurance and freight to the run's sums, which Totales later compares with the
// cover.
void Corrida::SeguroYFlete() {
    struct Monto {
        const char* campo;
        const char* falta;
        rt::Decimal Corrida::*suma;
    };
    static const Monto kMontos[] = {
        {"MARTASS", "Falta el campo MARTASS de la tabla ART.", &Corrida::sumaSeguro_},
        {"MARTFLE", "Falta el campo MARTFLE de la tabla ART.", &Corrida::sumaFlete_},
    };
    for (const auto& m : kMontos) {
        const Registro* r = Art(m.campo);
        // An optional amount that is missing passes silently and adds nothing.
        if (!r && reglas_.Obligatorio(m.campo))
            Error(std::string(m.falta) + ", campo = " + m.campo);
        else if (r && item_.tipo != "G")
            this->*m.suma += Numero(r->valor);
    }
}

void Corrida::NumeroItem() {
    const Registro* r = Art("NARTEXT");
    if (!r) {
        Error("Falta el campo NARTEXT de la tabla ART, , campo = NARTEXT");
        return;
    }
    // Compared as numbers, so "4" and "0004" both match the fourth item. NART is then added in the
    // four-digit form; when the number is wrong no NART is added.
    if (Numero(r->valor) == rt::Decimal(item_.i)) {
        Agrega("NART", Cuatro(item_.i), 200);
        return;
    }
    Error("El número de ítem " + ConCuatro(r->valor) + ", no corresponde en esta ubicación." +
          kLinea + r->linea + ", campo = " + r->campo);
}

void Corrida::CodigoProducto() {
    if (const Registro* r = Art("CARTCODEAN")) {
        std::string codigo = r->valor, texto;
        BatchFnc::ValidaEAN(codigo, texto);
    }
}

void Corrida::ItemAsociado() {
    const Registro* r = Art("NARTPRDFIN");
    // Only type "D" refers to another item; for the other types the field is removed without an
    // error.
    if (item_.tipo != "D") {
        if (r) Quita(*r);
        return;
    }
    if (!r) {
        Error("Debe informar el item asociado , campo = NARTPRDFIN");
        return;
    }
    // The associated item may stand before or after this one.
    const int32_t v = NumeroDeItem(r->valor);
    // tipoG_ is indexed by item number and must already cover the whole file, since the reference
    // may point forward. The bounds test stands before the access: a number beyond the last item,
    // or a text that gives 0, is reported as not found.
    const bool hallado = v > 0 && static_cast<size_t>(v) < tipoG_.size() && tipoG_[v];
    if (!hallado) Error("El item asociado de tipo G no existe: " + r->valor);
}

}  // namespace LeeArchivo::items
