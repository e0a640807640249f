// The last sections of the cover check of a read file: the package lines, the cover's
// certificate and document blocks, and the purge of the cover fields the destination
// type does not use.
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace {

using detail::Registro;

constexpr const char* kCierreBultos = "Verificación de datos de los bultos.";
constexpr const char* kCierreProhibida = "La tabla BUL esta prohibida para esta destinación.";

// A staged quantity (decimal comma after the value check); one that is no number is a
// run-time error of the phase.
rt::Decimal CierreCantidad(const std::string& texto) {
    // The comma becomes a point before parsing, so "12,5" is read as 12.5. Callers pass the staged
    // text as it stands, blanks included.
    const auto d = rt::Decimal::TryParse(rt::Replace(rt::Trim(texto), ",", "."));
    if (!d) rt::Raise(13, "LeeArchivo.VerificaBultos", "Type mismatch");
    return *d;
}

// One package line: its checks, and its completion when they pass.
bool CierreBloqueBul(ado::RecordsetPtr& rs, std::vector<Registro>& bloque, int ordinal,
                     bool importa, const std::string& tipoCod4, const std::string& tipoCod1) {
    // A field the block lacks stays empty, just like one staged with no value. If a field comes
    // twice in the block, the later record wins.
    std::string natemb, ext, dso, declar, ummbrt, mdetrn, dsp;
    bool conUnidad = false;
    for (auto& r : bloque) {
        if (r.campo == "CBULNATEMB") natemb = r.valor;
        if (r.campo == "CBULEXT") ext = r.valor;
        if (r.campo == "QBULDSO") dso = r.valor;
        if (r.campo == "QBULDECLAR") declar = r.valor;
        if (r.campo == "QBULUMMBRT") ummbrt = r.valor;
        if (r.campo == "CDDTMDETRN") mdetrn = r.valor;
        if (r.campo == "QBULDSP") dsp = r.valor;
        if (r.campo == "CBULUNTMSR") {
            // Every line's unit of measure is the unit 61, whatever the file said.
            detail::CambiaValor(rs, r, "61");
            // Remembered so that the completion below doesn't add a second CBULUNTMSR. The 61 is
            // written before the checks, so a line rejected later keeps it too.
            conUnidad = true;
        }
    }
    // Taken before dsp is filled in, because it decides at the end whether a QBULDSP record is
    // added. With declar "10" and no dsp, the line is checked with "10" and gains a QBULDSP of
    // "10".
    const bool dspPendiente = dsp.empty();
    if (dspPendiente) dsp = declar;
    const auto error = [](const std::string& descripcion) {
        AgregaError("", kCierreBultos, "", descripcion);
        return false;
    };
    if (dso.empty()) return error("Falta el campo QBULDSO en la tabla BUL.");
    // Compared as text, so "10" and "10,0" differ. A missing QBULDECLAR is also refused here,
    // since dso is not empty by now; the parse of declar below therefore never gets an empty text.
    if (declar != dso)
        return error(
            "La cantidad declarada en el Manifiesto debe ser igual a la cantidad declarada.");
    // The range is above 0 and up to the declared quantity: with declar "10", a dsp of "10" passes
    // while "0" and "10,5" are refused.
    const rt::Decimal cantidad = CierreCantidad(dsp);
    if (cantidad <= rt::Decimal(0) || cantidad > CierreCantidad(declar))
        return error("La cantidad declarada en QBULDSP en la tabla BUL es incorrecta.");
    // An absent quantity goes on as a variant without a value, not as zero.
    const rt::Variant enUnidad =
        ummbrt.empty() ? rt::Variant() : rt::Variant(CierreCantidad(ummbrt));
    std::string campo;
    int32_t mensaje = 0;
    if (!BCompartido::ValidaEmbalaje(natemb, ext, tipoCod4, rt::Variant(dso), rt::Variant(declar),
                                     enUnidad, mdetrn, importa, tipoCod1, campo, mensaje)) {
        AgregaError("", campo, std::to_string(mensaje), detail::TextoCatalogo(mensaje));
        return false;
    }
    // The block has at least one record, since its number was taken from the records themselves.
    // The added records carry this number so that they belong to the same line.
    const int32_t numero = bloque.front().bloque;
    AgregaRegistro(rs, "BUL", "NBULLIG", rt::Variant(rt::Format(rt::Variant(ordinal), "000")),
                   numero, 0, "", 200);
    if (!conUnidad) AgregaRegistro(rs, "BUL", "CBULUNTMSR", rt::Variant("61"), numero, 0, "", 200);
    if (dspPendiente) AgregaRegistro(rs, "BUL", "QBULDSP", rt::Variant(dsp), numero, 0, "", 200);
    return true;
}

}  // namespace

void VerificaBultos(ado::RecordsetPtr& rs, bool& ok) {
    // A copy of the set as it is now: records added further down don't appear in it. Taking it
    // also clears the filter and sort.
    const auto regs = detail::Registros(rs);
    const auto bul = detail::DeTabla(regs, "BUL");
    if (!bul.empty() && Run().indBul == "P") {
        AgregaError("", kCierreBultos, "",
                    std::string(kCierreProhibida) + " Linea Nº " + bul.front().linea);
        // ok is only ever lowered here, never set to true, so the caller must give it its starting
        // value.
        ok = false;
        return;
    }
    if (bul.empty()) return;
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr sta;
    if (!detail::Vigente("STA", "ISTA", Globales::gTipoDest, "DSTAEFF", "DSTAFIN", sta)) {
        AgregaError("", "Verificación de datos de la carátula.", "",
                    detail::TextoCatalogo(410) + " Linea Nº " + bul.front().linea +
                        ", campo = " + bul.front().campo);
        ok = false;
        return;
    }
    // A Null storage indicator is not the storage code, even when that code is missing.
    const std::string deposito = UtilFnc::NzStr(sta->Value("CSTADEPALM"));
    if (UtilFnc::NzStr(sta->Value("CSTACANDSO")) == Globales::gCodSi ||
        (!deposito.empty() && deposito == db.PtrCNat("ESN", 3))) {
        // The destination type takes no package lines: they are dropped, with a warning.
        AgregaError("", kCierreBultos, "", kCierreProhibida);
        // ok is left alone: dropping the lines counts as a correction, not as a failure.
        Run().conCorrecciones = true;
        rs->SetFilter("TABLA = 'BUL'");
        BorraRegistrosFiltrados(rs);
        return;
    }
    const bool importa = db.NatPtr("IMPEXP", Globales::gCstaImpExp) == 1;
    const std::string tipoCod4 = db.PtrCNat("TIPEMB", 4);
    const std::string tipoCod1 = db.PtrCNat("TIPEMB", 1);
    int ordinal = 0;
    for (int32_t b : detail::Bloques(bul)) {
        // Counts rejected lines too. If the second of three is refused, the others are numbered
        // 001 and 003. The order is that of each block's first record, not of the block numbers.
        ++ordinal;
        auto bloque = detail::DeTabla(bul, "BUL", -1, b);
        // A refused line doesn't stop the loop, so the errors of the remaining lines are reported
        // as well.
        if (!CierreBloqueBul(rs, bloque, ordinal, importa, tipoCod4, tipoCod1)) ok = false;
    }
    rs->SetFilter("");
}

void VerificaCertificados(ado::RecordsetPtr& rs, bool& ok) {
    // Pairs a table with its check so that one loop serves them all.
    struct Tabla {
        const char* nombre;
        bool (*verifica)(ado::RecordsetPtr&);
    };
    static const Tabla kTablas[] = {
        {"DCM", VerificaDCM}, {"CCM", VerificaCCM}, {"DVD", VerificaDVD}};
    for (const auto& t : kTablas) {
        // Read anew for each table, because the checks receive the set itself and not a copy.
        const auto cubierta = detail::DeTabla(detail::Registros(rs), t.nombre, 0);
        for (int32_t b : detail::Bloques(cubierta)) {
            // The filter is how the check learns which block to look at, as it is given nothing
            // but the set.
            rs->SetFilter(std::string("TABLA = '") + t.nombre +
                          "' AND ITEM = 0 AND BLOQUE = " + std::to_string(b));
            // The block list was made before the checks ran, so a block with no records left is
            // skipped.
            if (rs->RecordCount() > 0 && !t.verifica(rs)) ok = false;
        }
        rs->SetFilter("");
    }
    // Runs even when a check above has failed, and with the filter cleared so that it starts from
    // the whole set.
    if (!DepuraCamposDDT(rs)) {
        AgregaError("", "Verificación de datos de terceros.", "-9999",
                    "Error al Depurar Datos de la Declaración");
        ok = false;
    }
    rs->SetFilter("");
}

}  // namespace LeeArchivo
