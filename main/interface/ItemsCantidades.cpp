// The item's quantities against its subitems, the net kilograms, the cross-check of the
// quantities by their units, the mandatory adjustments and the FOB value with its sum.
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "interface/Items.h"
#include "interface/LeeArchivo.h"

namespace LeeArchivo {

// Compares the three quantities with the net kilograms and then with one another. All six tests
// run, so one item can receive several error rows; the result is false if at least one failed.
// Equality is exact, with no tolerance.
bool CruzaCantidades(const std::string& unidadEst, const rt::Decimal& cantidadEst,
                     const std::string& unidadEsp, const rt::Decimal& cantidadEsp,
                     const std::string& unidadDcl, const rt::Decimal& cantidadDcl,
                     const rt::Decimal& kilos, long item) {
    bool ok = true;
    const auto falla = [&](const char* texto) {
        AgregaError(items::Cuatro(item), items::kFuente, "", texto);
        ok = false;
    };
    // Applies only to unit "01" and only when both numbers are known: 100 against 98 kilograms is
    // a mismatch, while 100 against 0 kilograms is not tested.
    const auto contraKilos = [&](const std::string& unidad, const rt::Decimal& cantidad) {
        return !unidad.empty() && !cantidad.IsZero() && !kilos.IsZero() && unidad == "01" &&
               cantidad != kilos;
    };
    // Quantities are comparable only in the same unit. Zero is not exempt here, unlike the test
    // against the kilograms: 0 against 5 in one unit is a mismatch.
    const auto entreSi = [](const std::string& u1, const rt::Decimal& q1, const std::string& u2,
                            const rt::Decimal& q2) {
        return !u1.empty() && !u2.empty() && u1 == u2 && q1 != q2;
    };
    if (contraKilos(unidadEst, cantidadEst))
        falla("La cantidad estadística no coincide con la cantidad de kilogramos.");
    if (contraKilos(unidadEsp, cantidadEsp))
        falla("La cantidad específica no coincide con la cantidad de kilogramos.");
    if (contraKilos(unidadDcl, cantidadDcl))
        falla("La cantidad declarada no coincide con la cantidad de kilogramos.");
    if (entreSi(unidadEst, cantidadEst, unidadEsp, cantidadEsp))
        falla("La cantidad específica no coincide con la cantidad estadística.");
    if (entreSi(unidadEst, cantidadEst, unidadDcl, cantidadDcl))
        falla("La cantidad declarada no coincide con la cantidad estadística.");
    if (entreSi(unidadEsp, cantidadEsp, unidadDcl, cantidadDcl))
        falla("La cantidad declarada no coincide con la cantidad específica.");
    return ok;
}

namespace items {

// Brings an item quantity into line with its subitems and leaves the result in the item's state.
// The field must exist, since the record is used without a test; the callers make sure of it. With
// subitems of 10 and 15 and an item quantity of 20, the record becomes 25 and a notice is added.
// With a single subitem value the item's own figure stands, even if it differs.
void Corrida::Corrige(const std::string& campo, const Suma& suma, rt::Decimal& cantidad) {
    Registro* r = Art(campo);
    if (suma.cuenta > 1 && Numero(r->valor) != suma.total) {
        Cambia(*r, TextoNumero(suma.total));
        Aviso("Se corrigió la suma de las cantidades de los subítems del ítem , campo = " + campo);
    }
    // Read after the possible correction, so the later cross-check works with the quantity the
    // record now holds.
    cantidad = Numero(r->valor);
}

void Corrida::CantidadDeclarada() {
    const Suma suma = SumaSbt("QSBTUNTDCL");
    const Registro* r = Art("QARTUNTDCL");
    const bool obligatorio = reglas_.Obligatorio("QARTUNTDCL");
    if (!r) {
        // A mandatory field that is missing gives two rows, this one and the next; an optional one
        // gives only the next.
        if (obligatorio) Error("Campo no Informado: QARTUNTDCL");
        Error("Falta el campo QARTUNTDCL de la tabla ART., campo = QARTUNTDCL");
        return;
    }
    // Numero gives 0 for an empty or unreadable text too, so those fall under this error. The step
    // goes on: a value of 0 with subitems of 3 and 4 is reported and then corrected to 7.
    if (obligatorio && Numero(r->valor).IsZero())
        Error("QARTUNTDCL - " + detail::TextoCatalogo(2135));
    Corrige("QARTUNTDCL", suma, item_.cantidadDcl);
}

void Corrida::CantidadEstadistica() {
    const Suma suma = SumaSbt("QSBTUNTEST");
    const Registro* r = Art("QARTUNTEST");
    // Here the field's need follows from the item's statistical unit and not from the
    // destination's rules: a unit equal to gCodNo means no quantity is required.
    const bool conUnidad = item_.unidadEst != Globales::gCodNo;
    if (!r) {
        if (conUnidad) Error("Campo no Informado: QARTUNTEST");
        return;
    }
    if (conUnidad && Numero(r->valor).IsZero())
        Error("QARTUNTEST - " + detail::TextoCatalogo(2135));
    Corrige("QARTUNTEST", suma, item_.cantidadEst);
}

void Corrida::CantidadEspecifica() {
    const Registro* r = Art("QARTDE");
    if (item_.unidadEsp == "N") {
        // The position has no specific-duty unit: the quantity goes silently.
        if (r) Quita(*r);
        // The specific quantity keeps its starting value, so Cruce adds no CARTUNDE for this item.
        return;
    }
    const Suma suma = SumaSbt("QSBTDE");
    // A missing field is no error in this step; the quantity just stays as it was at the start of
    // the item.
    if (r) Corrige("QARTDE", suma, item_.cantidadEsp);
}

// Has to run before Cruce, which compares the quantities with this figure. If the field is missing
// the kilograms stay at their starting value.
void Corrida::Kilos() {
    if (const Registro* r = Art("QARTKGRNET"))
        item_.kilos = Numero(r->valor).RoundHalfAwayFromZero(2);
}

void Corrida::Cruce() {
    if (!CruzaCantidades(item_.unidadEst, item_.cantidadEst, item_.unidadEsp, item_.cantidadEsp,
                         item_.unidadDcl, item_.cantidadDcl, item_.kilos, item_.i)) {
        // CruzaCantidades stands outside the class and cannot mark the run, so its result is
        // carried over here. Returning now also keeps unit fields from being added beside
        // quantities that contradict each other.
        ok_ = false;
        return;
    }
    // An item with no ART record has no row for the units to belong to.
    if (!item_.conArt) return;
    // The unit is filled in only beside a nonzero quantity, and only if the file didn't bring the
    // field, so a declared unit is neither replaced nor doubled.
    if (!item_.unidadEst.empty() && !item_.cantidadEst.IsZero() && !Art("CARTUNTEST"))
        Agrega("CARTUNTEST", item_.unidadEst, 200);
    if (!item_.unidadEsp.empty() && !item_.cantidadEsp.IsZero() && !Art("CARTUNDE"))
        Agrega("CARTUNDE", item_.unidadEsp, 200);
}

void Corrida::Ajustes() {
    if (!Art("MARTAJUINC") && reglas_.Obligatorio("MARTAJUINC"))
        Error(
            "Falta el campo MARTAJUINC de la tabla ART esta prohibido en esta destinación., "
            "campo = MARTAJUINC");
    if (!Art("MARTAJUDED") && reglas_.Obligatorio("MARTAJUDED"))
        Error(
            "Falta el campo MARTAJUDED de la tabla ART esta prohibido en esta destinación., "
            "campo = MARTAJUDED");
}

void Corrida::Fob() {
    const Suma suma = SumaSbt("MSBTFOB");
    const Registro* r = Art("MARTFOB");
    if (!r) {
        if (reglas_.Obligatorio("MARTFOB"))
            Error("Falta el campo MARTFOB de la tabla ART., campo = MARTFOB");
        return;
    }
    const rt::Decimal fob = Numero(r->valor);
    // Rounded before the comparison: a difference of 0.014 becomes 0.01 and passes, while 0.015
    // becomes 0.02 and is refused.
    const rt::Decimal d = (fob - suma.total).RoundHalfAwayFromZero(2);
    // A single subitem amount is not compared. An item that fails here returns at once, and its
    // FOB stays out of the running sum.
    if (suma.cuenta > 1 && d.Abs() > rt::Decimal::Parse("0.01")) {
        Error("La suma de los montos FOB de los subítems, campo = MARTFOB");
        return;
    }
    // Items of type "G" are left out of the sum that Totales holds against the cover, as they are
    // for insurance and freight.
    if (item_.tipo != "G") sumaFob_ += fob;
}

}  // namespace items
}  // namespace LeeArchivo
