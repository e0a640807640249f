// The item's sub-table blocks handed to their checks, the descriptions and labels held
// against the destination, the item totals against the cover and the purge of the item
// fields the destination does not use.
#include "core/Globales.h"
#include "interface/Items.h"
#include "interface/LeeArchivo.h"
#include "rt/error.h"

namespace LeeArchivo {

namespace items {

namespace {

constexpr const char* kFuenteDescripciones = "Verificación de datos de las descripciones.";

}  // namespace

// Hands each block of one sub-table of the item to a check. The block numbers come from the item's
// records in memory; the recordset is then filtered to one block at a time, so a check sees the
// rows of its own block. The ordinal counts from 1 in the order of the list: blocks 7 and 9 reach
// the check as (1, 7) and (2, 9).
void Corrida::Enumera(const std::string& tabla,
                      const std::function<bool(int16_t, int32_t)>& check) {
    const auto bloques = detail::Bloques(detail::DeTabla(Regs(), tabla));
    if (bloques.empty()) return;
    int16_t ordinal = 0;
    for (int32_t b : bloques) {
        ++ordinal;
        rs_->SetFilter("TABLA = '" + tabla + "' AND ITEM = " + std::to_string(item_.i) +
                       " AND BLOQUE = " + std::to_string(b));
        // A block whose filter finds no rows is passed over, yet it has used up its ordinal. A
        // failed check marks the run and the loop goes on, so one pass can report the errors of
        // several blocks.
        if (rs_->RecordCount() > 0 && !check(ordinal, b)) ok_ = false;
    }
    // Needed only once a filter has been set; the early return above leaves the recordset
    // untouched.
    SinFiltro();
}

void Corrida::Bloques() {
    const auto tiene = [&](const char* tabla) {
        for (const auto& r : Regs())
            if (r.tabla == tabla) return true;
        return false;
    };
    Enumera("CPL", [&](int16_t, int32_t) { return VerificaCPL(rs_); });
    Enumera("DVD", [&](int16_t, int32_t) { return VerificaDVD(rs_); });
    if (tiene("DCN")) {
        // Noted both for this item and for the whole reading, and before the DCN checks run.
        item_.cancelaciones = true;
        Run().itemConCancelaciones = true;
        Enumera("DCN", [&](int16_t, int32_t) { return VerificaDCN(rs_); });
    }
    Enumera("SRG", [&](int16_t, int32_t) { return VerificaSRG(rs_); });
    if (tiene("DSN")) {
        // Descriptions need both the entity flag and the destination's permission; without either,
        // the error below is given whatever the number of lines.
        if (Globales::gStaEntidad && descripciones_) {
            const auto bloques = detail::Bloques(detail::DeTabla(Regs(), "DSN"));
            // The limit itself is allowed: with a limit of 3, three blocks pass and a fourth gives
            // one error for the item, not one per extra block.
            if (static_cast<long>(bloques.size()) > maxBloquesDsn_)
                Error(
                    "Se esta superando la cantidad permidida de lineas de descripcion., campo = "
                    "NART",
                    kFuenteDescripciones);
        } else {
            Error("No se permite infomar descripciones para esta destinacion., campo = NART",
                  kFuenteDescripciones);
        }
    }
    if (tiene("RTL")) {
        if (rotulos_)
            Enumera("RTL", [&](int16_t ordinal, int32_t) { return VerificaRTL(rs_, ordinal); });
        else
            Error(detail::TextoCatalogo(2245) + " " + detail::TextoCatalogo(2249),
                  detail::TextoCatalogo(2244));
    }
    // The subitem check receives the position and suffix held in item_, so the steps that fill
    // them have to run before this one.
    Enumera("SBT", [&](int16_t ordinal, int32_t bloque) {
        return VerificaSBT(rs_, ordinal, item_.posicion, item_.sufv, item_.i, bloque);
    });
}

void Corrida::Totales() {
    struct Total {
        const char* campo;
        // Two types share the name Corrida: this pointer is into the state of the whole reading,
        // given by Run(), while the next one is into this item run.
        rt::Decimal LeeArchivo::Corrida::*guardado;
        rt::Decimal Corrida::*suma;
        const char* mensaje;
    };
    static const Total kTotales[] = {
        {"MDDTFOB", &LeeArchivo::Corrida::montoFob, &Corrida::sumaFob_,
         "La suma de los montos FOB de los ítems no coincide."},
        {"MDDTFLE", &LeeArchivo::Corrida::montoFlete, &Corrida::sumaFlete_,
         "La suma de los montos de los fletes de los ítems no coincide."},
        {"MDDTASS", &LeeArchivo::Corrida::montoSeguro, &Corrida::sumaSeguro_,
         "La suma de los montos de los seguros de los ítems no coincide."},
    };
    const rt::Decimal tolerancia = rt::Decimal::Parse("0.01");
    for (const auto& t : kTotales) {
        // A total that the cover doesn't declare has nothing to be held against.
        if (!detail::Busca(cubierta_, "DDT", t.campo, 1)) continue;
        const rt::Decimal suma = this->*t.suma;
        const rt::Decimal guardado = Run().*t.guardado;
        // A sum of zero is not compared. Otherwise a difference of one hundredth either way is
        // accepted: a cover of 100.01 against items of 100.00 passes, 100.02 does not.
        if (suma > rt::Decimal(0) && (guardado - suma).Abs() > tolerancia) {
            // The item number is left empty because a total belongs to no single item. The row is
            // added directly, so the run is marked as failed by hand.
            AgregaError("", kFuente, "", std::string(t.mensaje) + ", campo = " + t.campo);
            ok_ = false;
        }
    }
}

}  // namespace items

bool DepuraCamposItem(ado::RecordsetPtr& rs) {
    rs->SetFilter("");
    items::ReglasItem reglas;
    // Without a rules row nothing is deleted; going on with an empty set of columns would strip
    // the item fields that aren't fixed.
    if (!items::LeeReglas(reglas)) return false;
    // The destination keeps a field whose column of the rules holds any value.
    for (const auto& r : detail::Registros(rs)) {
        if (r.tabla != "ART" || EsCampoFijoItem(r.campo)) continue;
        const auto it = reglas.columnas.find(r.campo);
        // Only a missing column or a Null lets the field go. An empty text in the column is still
        // a value and keeps it.
        if (it != reglas.columnas.end() && it->second) continue;
        try {
            detail::Borra(rs, r);
        } catch (const rt::Error&) {
            // A record that cannot go is passed over; the next one follows.
        }
    }
    rs->SetFilter("");
    return true;
}

}  // namespace LeeArchivo
