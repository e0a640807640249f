// The complementary sheet builder: every section with printable lines starts on line 5 of
// a sheet of its own after the sheets before it and runs on to line 65, then to the next
// sheet; each complementary sheet gets its footer box "c150".
#include "print/CImpComp.h"

#include "core/CDataBase.h"
#include "core/TekalInfo.h"
#include "rt/error.h"
#include "rt/text.h"

namespace print {

namespace {

constexpr int16_t kPrimeraLinea = 5;
constexpr int16_t kUltimaLinea = 65;

// A line that takes no place on the sheet.
bool EnBlanco(const std::string& valor) {
    return rt::Trim(valor).empty();
}

bool TieneLineas(const CColImp& col) {
    for (const auto& imp : col.ColItems())
        if (!EnBlanco(imp->Valor)) return true;
    return false;
}

// Sheet numbers the ranges keep in 16 bits.
int16_t Rango16(int32_t n) {
    if (n > 32767) rt::Raise(rt::err::kOverflow, "CImpComp", "Overflow");
    return static_cast<int16_t>(n);
}

}  // namespace

CImpComp::CImpComp() = default;

CImpComp::~CImpComp() = default;

CDataBase& CImpComp::Db() {
    if (!db_) rt::Raise(91, "CImpComp", "Object variable or With block variable not set");
    return *db_;
}

void CImpComp::Linea(Seccion& s, const std::string& valor, const std::string& nombre) {
    s.lineas.Add(nombre, valor, "");
}

void CImpComp::EjecutarInsertImp(int32_t hoja, int16_t tipo, const std::string& linea,
                                 const std::string& valor) {
    rt::Extending("CImpComp.EjecutarInsertImp", [&] {
        if (valor.empty()) return;
        Db().ExecuteSQL(
            "INSERT INTO IMP (nro_hoja, tipo, NRO_CAMPO, valor, TEKALID) VALUES (?, ?, ?, ?, ?)",
            {rt::Variant(hoja), rt::Variant(tipo), rt::Variant("c" + linea), rt::Variant(valor),
             rt::Variant(TekalInfo::GetTekalId())});
    });
}

void CImpComp::InsrtImp(int32_t& hoja, int16_t& linea, const CColImp& col) {
    rt::Extending("CImpComp.InsrtImp", [&] {
        linea = kPrimeraLinea;
        for (const auto& imp : col.ColItems()) {
            if (EnBlanco(imp->Valor)) continue;
            if (linea > kUltimaLinea) {
                ++hoja;
                linea = kPrimeraLinea;
            }
            EjecutarInsertImp(hoja, 1, std::to_string(linea), imp->Valor);
            ++linea;
        }
    });
}

bool CImpComp::GuardarDatos(int32_t& hoja) {
    return rt::Extending("CImpComp.GuardarDatos", [&] {
        // The order of the sections on the sheets.
        Seccion* const orden[] = {&cancelaciones_,  &subitems_,     &terceros_,     &ibrutos_,
                                  &infoCatalogada_, &cupos_,        &ctc_,          &dsn_,
                                  &pacori_,         &conversiones_, &infoAdicional_};
        bool alguna = false;
        for (const Seccion* s : orden) alguna = alguna || TieneLineas(s->lineas);
        if (!alguna) return true;

        CDataBase::Transaccion tr(Db());
        int32_t contador = hoja;
        for (Seccion* s : orden) {
            // A section of blank lines alone takes no sheet.
            if (!TieneLineas(s->lineas)) {
                s->desde = 0;
                s->hasta = 0;
                continue;
            }
            s->desde = Rango16(contador + 1);
            contador = contador + 1;
            int16_t linea = kPrimeraLinea;
            InsrtImp(contador, linea, s->lineas);
            s->hasta = Rango16(contador);
        }
        tr.Confirma();
        hoja = contador;
        return true;
    });
}

bool CImpComp::CargarPie(const std::string& pie, int32_t ultimaHoja, const int16_t& caratulaHasta) {
    return rt::Extending("CImpComp.CargarPie", [&] {
        const rt::Variant puesto(TekalInfo::GetTekalId());
        for (int32_t k = caratulaHasta + 1; k <= ultimaHoja; ++k)
            Db().ExecuteSQL(
                "INSERT INTO imp ( NRO_HOJA, TIPO, NRO_CAMPO, Valor, TEKALID) "
                "VALUES(?, 1, 'c150', ?, ?)",
                {rt::Variant(k), rt::Variant(pie), puesto});
        return true;
    });
}

}  // namespace print
