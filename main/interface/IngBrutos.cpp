// The cover's gross-income block of a read file: the CIB condition, registration and
// registration number, then the DIB jurisdictions and their distribution coefficients.
#include <algorithm>

#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace {

using detail::Registro;
using detail::TextoCatalogo;

constexpr const char* kIbLinea = " Linea Nº ";

// The findings of the block: item empty, source message 800, number empty.
class IbHallazgos {
  public:
    explicit IbHallazgos(bool& ok) : ok_(ok), fuente_(TextoCatalogo(800)) {}

    void A(int32_t n) { Agrega("- " + TextoCatalogo(n)); }
    void B(int32_t n, const Registro& r) {
        Agrega("- " + TextoCatalogo(n) + kIbLinea + r.linea + ", campo = " + r.campo);
    }
    void C(int32_t n, const Registro& r) {
        Agrega("-" + TextoCatalogo(n) + kIbLinea + r.linea + " ( " + r.valor + " )" +
               ", campo = " + r.campo);
    }
    void D(const Registro& r) {
        Agrega(std::string("- Solo se permiten valores 'S' ó 'N'") + kIbLinea + r.linea +
               ", campo = " + r.campo);
    }
    void E(int32_t n, const Registro& r) {
        Agrega("- " + TextoCatalogo(n) + " - Juris. no adh." + kIbLinea + r.linea +
               ", campo = " + r.campo);
    }

  private:
    void Agrega(const std::string& descripcion) {
        AgregaError("", fuente_, "", descripcion);
        ok_ = false;
    }
    bool& ok_;
    std::string fuente_;
};

// The records of a field, in stored order; of one table, or of any when `tabla` is empty.
std::vector<Registro> IbCampos(const std::vector<Registro>& regs, const std::string& tabla,
                               const std::string& campo) {
    std::vector<Registro> r;
    for (const auto& x : regs)
        if ((tabla.empty() || x.tabla == tabla) && x.campo == campo) r.push_back(x);
    return r;
}

bool IbHayTabla(const std::vector<Registro>& regs, const std::string& tabla) {
    for (const auto& x : regs)
        if (x.tabla == tabla) return true;
    return false;
}

// A staged coefficient (decimal comma after the value check); one that is no number is a
// run-time error of the phase.
rt::Decimal IbCoeficiente(const Registro& r) {
    const auto d = rt::Decimal::TryParse(rt::Replace(rt::Trim(r.valor), ",", "."));
    if (!d) rt::Raise(13, "LeeArchivo.VerificaJurisdicciones", "Type mismatch");
    return *d;
}

void IbUnica(const std::vector<Registro>& regs, IbHallazgos& h) {
    const auto juris = IbCampos(regs, "", "CDIBJURIS");
    if (juris.size() != 1) {
        h.A(804);
        return;
    }
    bool fallo = false;
    int16_t mensaje = 0;
    ValidaCdibjuris(juris.front().valor, fallo, mensaje);
    if (fallo) h.E(mensaje, juris.front());
}

void IbConvenio(const std::vector<Registro>& regs, IbHallazgos& h, bool& ok) {
    const auto juris = IbCampos(regs, "DIB", "CDIBJURIS");
    std::vector<std::string> codigos;
    for (const auto& r : juris) codigos.push_back(r.valor);
    for (const auto& r : juris) {
        bool fallo = false;
        int16_t mensaje = 0;
        ValidaCdibjuris(r.valor, fallo, mensaje);
        if (fallo) h.E(mensaje, r);
        if (!EsUnicoEnColeccion(r.valor, codigos)) h.B(9097, r);
        if (fallo) break;
    }
    if (!ok) return;
    const auto coeficientes = IbCampos(regs, "DIB", "QDIBCOEFIC");
    if (coeficientes.size() == 1) {
        const rt::Decimal c = IbCoeficiente(coeficientes.front());
        bool fallo = false;
        int16_t mensaje = 0;
        ValidaQdibcoefic(c, fallo, mensaje);
        if (fallo) {
            h.B(mensaje, coeficientes.front());
            return;
        }
        const auto ven = IbCampos(regs, "DIB", "CDIBVEN");
        if (ven.empty()) {
            h.A(811);
        } else if (c != rt::Decimal(1)) {
            h.B(810, ven.front());
        } else if (ven.front().valor != "S") {
            h.B(9096, ven.front());
        }
        return;
    }
    rt::Decimal suma(0);
    for (const auto& r : coeficientes) {
        const rt::Decimal c = IbCoeficiente(r);
        bool fallo = false;
        int16_t mensaje = 0;
        ValidaQdibcoefic(c, fallo, mensaje);
        if (fallo)
            h.B(mensaje, r);
        else
            suma = suma + c;
    }
    if (ok && suma != rt::Decimal(1)) h.A(805);
}

}  // namespace

void VerificaJurisdicciones(ado::RecordsetPtr& rs, ModoJurisdicciones modo, bool& ok) {
    const auto regs = detail::Registros(rs);
    IbHallazgos h(ok);
    if (!IbHayTabla(regs, "DIB")) {
        h.A(803);
        return;
    }
    if (modo == ModoJurisdicciones::Unica)
        IbUnica(regs, h);
    else
        IbConvenio(regs, h, ok);
}

void VerificaIngBrutos(ado::RecordsetPtr& rs, bool& ok) {
    auto regs = detail::Registros(rs);
    IbHallazgos h(ok);
    const bool hayDib = IbHayTabla(regs, "DIB");
    if (!IbHayTabla(regs, "CIB")) {
        for (const auto& r : regs)
            if (r.tabla == "DIB") {
                h.B(801, r);
                break;
            }
        return;
    }
    ado::RecordsetPtr sta;
    if (!detail::Vigente("STA", "ISTA", Globales::gTipoDest, "DSTAEFF", "DSTAFIN", sta)) return;
    if (UtilFnc::NzStr(sta->Value("CSTAINGBT")) != Globales::gCodSi) {
        h.A(809);
        return;
    }
    const auto condiciones = IbCampos(regs, "", "CCIBEXENTO");
    if (condiciones.empty()) {
        h.A(808);
        return;
    }
    const std::string condicion = condiciones.front().valor;
    if (condicion != "S" && condicion != "N" && condicion != "E") {
        h.C(802, condiciones.front());
        return;
    }
    const auto inscripciones = IbCampos(regs, "CIB", "CCIBINSCON");
    auto numeros = IbCampos(regs, "CIB", "CCIBNUMINS");
    if (condicion == "N") {
        if (!inscripciones.empty()) h.B(807, inscripciones.front());
        if (!numeros.empty()) h.B(807, numeros.front());
        if (hayDib) h.A(806);
        return;
    }
    if (inscripciones.empty()) {
        h.A(812);
        return;
    }
    const std::string inscripcion = inscripciones.front().valor;
    if (inscripcion != "S" && inscripcion != "N") {
        h.D(inscripciones.front());
        return;
    }
    if (numeros.empty()) {
        h.A(813);
        return;
    }
    // The number is examined, and normalised in the staging set, for a registration "S".
    bool numeroValido = true;
    if (inscripcion == "S") {
        std::string numero = numeros.front().valor;
        bool fallo = false;
        int16_t mensaje = 0;
        ValidaCcibnumins(numero, fallo, mensaje);
        if (fallo) {
            h.B(mensaje, numeros.front());
            numeroValido = false;
        } else {
            detail::CambiaValor(rs, numeros.front(), numero);
        }
    }
    if (condicion == "S") {
        if (inscripcion == "N")
            VerificaJurisdicciones(rs, ModoJurisdicciones::Unica, ok);
        else if (numeroValido)
            VerificaJurisdicciones(rs, ModoJurisdicciones::Convenio, ok);
        return;
    }
    if (hayDib) h.A(806);
}

}  // namespace LeeArchivo
