// The aggregation of the declaration's budget concepts into liquidation lines, the
// guarantee-motive file and the due dates of the amounts to guarantee.
#include <system_error>
#include <vector>

#include "ado/types.h"
#include "budget/BPrgn.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Plazos.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "rt/text.h"

namespace budget::BPrgn {

namespace {

constexpr long kCodigo = 10;

// Null and Empty count as zero, so a column without a value does not interrupt a sum.
rt::Decimal DecLit(const rt::Variant& v) {
    return v.IsNull() || v.IsEmpty() ? rt::Decimal() : v.ToDecimal();
}

// Builds the set in memory, with no connection or source. The fields have to be appended before
// Open, since an open record set accepts no new ones, and a set built this way needs the client
// cursor.
ado::RecordsetPtr NuevoMotMem() {
    auto rs = ado::Recordset::Create();
    auto& f = rs->Fields();
    f.Append("CODIGO", ado::adBSTR, kCodigo);
    f.Append("VALOR", ado::adDecimal);
    f.Append("VALOR_AFECT", ado::adDecimal);
    rs->SetCursorLocation(ado::adUseClient);
    rs->Open({}, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic);
    return rs;
}

// Writes the whole set to disk and closes it, so the caller must not use it afterwards. Edits made
// to the set reach the file only through this call.
void GuardaMotMem(ado::Recordset& rs) {
    rs.Save(RutaMotMem(), ado::adPersistADTG);
    rs.Close();
}

// One group of consecutive LQA rows of equal tax code, kind and trimmed motive.
struct Grupo {
    // The motive keeps the spelling of the group's first row, spaces included; trimming is used
    // only to compare. The three sums start at zero.
    std::string tax, tipo, motivo;
    rt::Decimal mlqa, mlqaboc, mlqabas;
};

// Shares a "900" group out over the declaration's gross-income jurisdictions valid at the
// operation date; false (after its message) when there is none.
bool Reparte900(const std::string& iddt, const Grupo& g, const rt::Variant& vence, CLitMen& lista) {
    ado::RecordsetPtr cib;
    Globales::DataBase().GetRs(
        "SELECT CCIBEXENTO, CCIBINSCON FROM CIB WHERE IDDT = ? ORDER BY rowid", {rt::Variant(iddt)},
        cib);
    // A declaration without a CIB row raises an error instead of returning false, which is kept
    // for the case of no valid jurisdiction.
    if (cib->Eof()) {
        cib->Close();
        rt::Raise(3021, "BPrgn.CargaLqaLit", "No current record.");
    }
    // Both flags must be "S" for the QJRDALINOLOC rate to apply; any other pair uses QJRDALILOC.
    // The choice holds for all the jurisdictions of the group.
    const bool noLocal = UtilFnc::NzStr(cib->Value("CCIBEXENTO")) == "S" &&
                         UtilFnc::NzStr(cib->Value("CCIBINSCON")) == "S";
    cib->Close();

    const rt::Variant fecha(UtilFnc::FechaDate(Globales::DataBase().OperDate()));
    ado::RecordsetPtr rs;
    // A rate row is valid from DJRDEFF up to, but not including, DJRDFIN, so two rows that meet on
    // one date do not both match.
    const bool hay = Globales::DataBase().GetRs(
        "SELECT DIB.QDIBCOEFIC, JRD.CJRD, JRD.CJRDTAX, JRD.QJRDALILOC, JRD.QJRDALINOLOC "
        "FROM DIB INNER JOIN JRD ON JRD.CJRD = DIB.CDIBJURIS "
        "WHERE DIB.IDDT = ? AND JRD.DJRDEFF <= ? AND JRD.DJRDFIN > ? ORDER BY DIB.CDIBJURIS",
        {rt::Variant(iddt), fecha, fecha}, rs);
    if (!hay) {
        rs->Close();
        forms::MsgBox(
            "Si utiliza el concepto 900 debe tener al menos una jurisdicción con Ingresos Brutos",
            forms::mb::Critical);
        return false;
    }
    while (!rs->Eof() && !UtilFnc::NzStr(rs->Value("CJRD")).empty()) {
        const rt::Decimal coef = DecLit(rs->Value("QDIBCOEFIC"));
        const rt::Decimal tasa = DecLit(rs->Value(noLocal ? "QJRDALINOLOC" : "QJRDALILOC"));
        // The amount is worked out again from the base; the group's own amount only decides
        // whether there is one. The coefficient is a fraction and the rate a percentage: base
        // 10000, coefficient 0.5 and rate 3 give 0.5 * 10000 * 3 / 100 = 150.
        const rt::Decimal monto =
            g.mlqa > rt::Decimal() ? coef * g.mlqabas * tasa / rt::Decimal(100) : rt::Decimal();
        // This amount is shared by the coefficient alone, without the rate: 200 at 0.5 gives 100.
        // A zero or negative total gives 0.
        const rt::Decimal boc = g.mlqaboc > rt::Decimal() ? coef * g.mlqaboc : rt::Decimal();
        // The line carries the jurisdiction's own tax code in place of "900", but keeps the
        // group's kind, due date and motive.
        lista.AddConc(UtilFnc::NzStr(rs->Value("CJRDTAX")), g.tipo, monto, monto, boc, vence,
                      g.motivo);
        rs->MoveNext();
    }
    rs->Close();
    return true;
}

}  // namespace

std::filesystem::path RutaMotMem() {
    // The file name is joined to the registry text as it stands, so that text has to end in a path
    // separator.
    return std::filesystem::path(Registry::RegGetExe(Globales::gAppKey) + "MOTMEM.LOG");
}

ado::RecordsetPtr AbreMotMem() {
    auto rs = ado::Recordset::Create();
    rs->SetCursorLocation(ado::adUseClient);
    // Batch locking keeps edits in memory until the set is saved. Routines that can run without a
    // file test for it before calling this.
    rs->Open(RutaMotMem().string(), nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic,
             ado::adCmdFile);
    return rs;
}

void BorraMotMem() {
    std::error_code ec;
    const auto ruta = RutaMotMem();
    // Nothing to delete is a normal case and returns quietly. A file that cannot be deleted
    // raises, because AcumulaMotMem would add the new budget's amounts to the old ones.
    if (!std::filesystem::exists(ruta, ec)) return;
    if (!std::filesystem::remove(ruta, ec) || ec)
        rt::Raise(75, "BPrgn.BorraMotMem", "Path/File access error: " + ruta.string());
}

void AcumulaMotMem(const std::string& motivo, const rt::Decimal& monto) {
    std::error_code ec;
    // Each call loads the file, changes one row and saves it again, so the totals live on disk
    // between calls and not in memory.
    auto rs = std::filesystem::exists(RutaMotMem(), ec) ? AbreMotMem() : NuevoMotMem();
    bool hallado = false;
    // MoveFirst raises on a set without rows, which is what NuevoMotMem returns, hence the count
    // test.
    if (rs->RecordCount() > 0) rs->MoveFirst();
    while (!rs->Eof()) {
        if (UtilFnc::NzStr(rs->Value("CODIGO")) == motivo) {
            hallado = true;
            break;
        }
        rs->MoveNext();
    }
    if (hallado) {
        // The search loop stopped on the motive's row, so it is still the current one: a stored
        // 100 plus 50.25 becomes 150.25.
        rs->SetValue("VALOR", rt::Variant(DecLit(rs->Value("VALOR")) + monto));
    } else {
        rs->AddNew();
        rs->SetValue("CODIGO", rt::Variant(motivo));
        rs->SetValue("VALOR", rt::Variant(monto));
    }
    rs->SetValue("VALOR_AFECT", rt::Variant(rt::Decimal()));
    rs->Update();
    GuardaMotMem(*rs);
}

void RedondeaMotMem() {
    std::error_code ec;
    if (!std::filesystem::exists(RutaMotMem(), ec)) return;
    auto rs = AbreMotMem();
    if (rs->RecordCount() > 0) rs->MoveFirst();
    while (!rs->Eof()) {
        // Rounding is left until all additions are made, so that small fractions are not lost:
        // three additions of 0.004 make 0.012 and round to 0.01, while rounding each one first
        // would give 0.
        rs->SetValue("VALOR", rt::Variant(UtilFnc::Redondea(rs->Value("VALOR"), 2)));
        rs->Update();
        rs->MoveNext();
    }
    GuardaMotMem(*rs);
}

std::string VencimientoMga(const std::string& motivo, const std::string& fecha) {
    std::string f = fecha;
    ado::RecordsetPtr rs;
    const bool hay =
        Globales::DataBase().ValidaRef("MGA", "CMGA", motivo, f, "DMGAEFF", "DMGAFIN", rs);
    // An unknown motive falls due on the given date itself, with no call to CalculaPlazo. A known
    // motive with Null days does go through it, with a term of 0.
    if (!hay) {
        rs->Close();
        return fecha;
    }
    const int16_t dias = rs->Value("QMGADIA").IsNull() ? 0 : rs->Value("QMGADIA").ToInteger();
    rs->Close();
    // The term starts from a new copy of the given date, not from the variable already handed to
    // ValidaRef.
    std::string desde = fecha;
    return Plazos::CalculaPlazo(Globales::gAduanaActual, desde, dias);
}

bool DestSuspensiva(const std::string& tipoDest) {
    std::string f = Globales::DataBase().OperDate();
    ado::RecordsetPtr rs;
    bool suspensiva = false;
    if (Globales::DataBase().ValidaRef("STA", "ISTA", tipoDest, f, "DSTAEFF", "DSTAFIN", rs)) {
        const std::string s = UtilFnc::NzStr(rs->Value("CSTASUSPEN"));
        // Besides the yes code, "E" also counts as suspensive. A destination type without a valid
        // row does not.
        suspensiva = s == Globales::gCodSi || s == "E";
    }
    rs->Close();
    return suspensiva;
}

std::string VencimientoGarantia(const std::string& motivo, const std::string& fecha,
                                const DatosPresup& presup) {
    std::string f = fecha;
    ado::RecordsetPtr rs;
    std::string indicador;
    if (Globales::DataBase().ValidaRef("MGA", "CMGA", motivo, f, "DMGAEFF", "DMGAFIN", rs))
        indicador = UtilFnc::NzStr(rs->Value("CMGAINDSUS"));
    rs->Close();
    // The days of the suspensive regime replace the motive's own term only when both the current
    // destination and the motive call for it. In every other case, an unknown motive included,
    // VencimientoMga decides.
    if (DestSuspensiva(Globales::gTipoDest) && indicador == Globales::gCodSi) {
        const rt::Variant& d = presup.qddtRegSus;
        // Missing days count as 0. Others are rounded to a whole number before being narrowed, so
        // they have to fit in 16 bits.
        const int16_t dias = d.IsNull() || d.IsEmpty()
                                 ? int16_t(0)
                                 : static_cast<int16_t>(UtilFnc::Redondea(d, 0).ToInt64());
        std::string desde = fecha;
        return Plazos::CalculaPlazo(Globales::gAduanaActual, desde, dias);
    }
    return VencimientoMga(motivo, fecha);
}

// Works in two passes: the rows are first read into groups, then each group is listed.
// AcumulaMotMem adds to whatever the file holds, so BorraMotMem must have run before this is
// called again for a budget, or the guaranteed amounts would be counted twice.
bool CargaLqaLit(const std::string& iddt, CLitMen& lista, const DatosPresup& presup) {
    ado::RecordsetPtr rs;
    // PARTE sorts the "900" rows last, so the other concepts are already in the list if sharing
    // those out fails or raises.
    Globales::DataBase().GetRs(
        "SELECT CLQATAX, CLQATYP, CLQAMOTGAR, MLQA, MLQABOC, MLQABAS, "
        "CASE WHEN CLQATAX = '900' THEN 0 ELSE 1 END AS PARTE FROM LQA WHERE ILIQ = ? "
        "ORDER BY PARTE, CLQATAX, CLQATYP, CLQAMOTGAR",
        {rt::Variant(iddt)}, rs);
    std::vector<Grupo> grupos;
    while (!rs->Eof()) {
        const std::string tax = UtilFnc::NzStr(rs->Value("CLQATAX"));
        const std::string tipo = UtilFnc::NzStr(rs->Value("CLQATYP"));
        const std::string motivo = UtilFnc::NzStr(rs->Value("CLQAMOTGAR"));
        // The sort puts equal keys next to each other, so comparing with the last group is enough.
        // Two rows of 100 and 50 with the same tax, kind and motive become one group of 150.
        if (grupos.empty() || grupos.back().tax != tax || grupos.back().tipo != tipo ||
            rt::Trim(grupos.back().motivo) != rt::Trim(motivo))
            grupos.push_back(Grupo{tax, tipo, motivo, {}, {}, {}});
        Grupo& g = grupos.back();
        g.mlqa += DecLit(rs->Value("MLQA"));
        g.mlqaboc += DecLit(rs->Value("MLQABOC"));
        g.mlqabas += DecLit(rs->Value("MLQABAS"));
        rs->MoveNext();
    }
    rs->Close();

    bool ok = true;
    for (const Grupo& g : grupos) {
        // Groups that are not to be guaranteed keep this default date as their due date.
        rt::Variant vence{rt::Date()};
        if (g.tipo == presup.gTiptaxG) {
            vence = rt::Variant(UtilFnc::FechaDate(
                VencimientoGarantia(g.motivo, Globales::DataBase().OperDate(), presup)));
            // For a "900" group the motive receives the concept's own total, not the jurisdiction
            // amounts worked out later, and it stays in the file even if Reparte900 returns false.
            AcumulaMotMem(g.motivo, g.mlqa);
        }
        if (g.tax != "900")
            lista.AddConc(g.tax, g.tipo, g.mlqa, g.mlqa, g.mlqaboc, vence, g.motivo);
        else if (!Reparte900(iddt, g, vence, lista))
            ok = false;
    }
    // Several groups can share a motive, so rounding waits for the last of them. It also runs
    // after a failed "900" group, since the loop does not stop there.
    RedondeaMotMem();
    return ok;
}

}  // namespace budget::BPrgn
