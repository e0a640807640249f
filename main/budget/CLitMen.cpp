/*
 * Holds liquidation lines in a vector with one shared cursor and moves them between memory and the
 * LIT and BNF tables. Lines enter through AddConc, AddVerifConc or Carga, and are then walked with
 * PrimerConcepto, the getters and AvanzaConcepto until FinLiquidacion. Codes are padded to fixed
 * widths on entry, so a search has to pad its argument in the same way. The two writers divide the
 * list by EsBeneficio, blank kinds going to BNF and the others to LIT. Both leave the cursor past
 * the end, so a new walk has to begin with PrimerConcepto.
 */
#include "budget/CLitMen.h"

#include <algorithm>
#include <tuple>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "rt/error.h"
#include "rt/text.h"

namespace budget {

namespace {

constexpr std::size_t kAnchoTax = 3;
constexpr std::size_t kAnchoTyp = 1;
constexpr std::size_t kAnchoMot = 4;

// A fixed-width text field: shorter values read back blank-padded, longer ones cut.
std::string Ancho(const std::string& s, std::size_t ancho) {
    // With width 3, "AB" becomes "AB " and "ABCD" becomes "ABC"; an empty text becomes three
    // blanks.
    std::string r = s.substr(0, ancho);
    r.resize(ancho, ' ');
    return r;
}

// Keeps a missing amount apart from a zero one, a difference that GetMonto, GetSaldo and
// GetMontoboc pass on to their callers.
std::optional<rt::Decimal> Monto(const rt::Variant& v) {
    if (v.IsNull() || v.IsEmpty()) return std::nullopt;
    return v.ToDecimal();
}

bool SinVencimiento(const rt::Variant& d) {
    if (d.IsNull() || d.IsEmpty()) return true;
    return d.ToDate().Serial() == 0.0;
}

std::string Nz(const std::optional<std::string>& s) {
    return s.value_or("");
}

rt::Decimal Nz(const std::optional<rt::Decimal>& d) {
    return d.value_or(rt::Decimal());
}

// The value written to LIT: rounded half away from zero to 2 decimals.
rt::Decimal Redondeado(const std::optional<rt::Decimal>& d) {
    return Nz(d).RoundHalfAwayFromZero(2);
}

}  // namespace

// The trim is needed because Ancho turns an empty kind into one blank.
bool EsBeneficio(const std::optional<std::string>& clittyp) {
    return !clittyp || rt::Trim(*clittyp).empty();
}

void CLitMen::AddConc(const std::string& pCtax, const std::string& pTipo, const rt::Decimal& pMonto,
                      const rt::Decimal& pSaldo, const rt::Decimal& pMontoboc,
                      const rt::Variant& pFVencim, const std::string& pMotivo) {
    filas_.push_back(Fila{Ancho(pCtax, kAnchoTax), Ancho(pTipo, kAnchoTyp), pMonto, pSaldo,
                          pMontoboc, pFVencim, Ancho(pMotivo, kAnchoMot)});
    // The cursor moves to the new line, so the getters read it straight away.
    cursor_ = filas_.size() - 1;
}

void CLitMen::AddVerifConc(const std::string& pCtax, const std::string& pTipo,
                           const rt::Decimal& pMonto, const rt::Decimal& pSaldo,
                           const rt::Decimal& pMontoboc, const rt::Variant& pFVencim,
                           const std::string& pMotivo) {
    const std::string tax = Ancho(pCtax, kAnchoTax);
    for (std::size_t i = 0; i < filas_.size(); ++i) {
        Fila& f = filas_[i];
        if (f.clittax != tax) continue;
        // A missing amount counts as zero here. The line found keeps its own kind, due date and
        // motive; those arguments are used only when a line is appended.
        f.mlit = Nz(f.mlit) + pMonto;
        f.mlitsal = Nz(f.mlitsal) + pSaldo;
        f.mlitboc = Nz(f.mlitboc) + pMontoboc;
        cursor_ = i;
        return;
    }
    AddConc(pCtax, pTipo, pMonto, pSaldo, pMontoboc, pFVencim, pMotivo);
    // AddConc has just stored four blanks for an empty motive; this turns them into a missing
    // value.
    if (pMotivo.empty()) filas_.back().clitmot.reset();
}

void CLitMen::AvanzaConcepto() {
    // The cursor stops at size(), one past the last line, so extra calls at the end do nothing.
    if (cursor_ < filas_.size()) ++cursor_;
}

// Neither clears the list nor moves the cursor, so a second call adds to what is there. The result
// is true even when the kind filter leaves out every row read.
bool CLitMen::Carga(const std::string& pIddtext, const std::string& pTipo) {
    ado::RecordsetPtr rs;
    const bool hay = Globales::DataBase().GetRs("SELECT * FROM LIT WHERE ILIQ = ? ORDER BY rowid",
                                                {rt::Variant(pIddtext)}, rs);

    if (!hay) {
        rs->Close();
        return false;
    }
    while (!rs->Eof()) {
        const std::string tipo = UtilFnc::NzStr(rs->Value("CLITTYP"));
        if (pTipo == "*" || tipo == pTipo) {
            filas_.push_back(Fila{
                Ancho(UtilFnc::NzStr(rs->Value("CLITTAX")), kAnchoTax), Ancho(tipo, kAnchoTyp),
                Monto(rs->Value("MLIT")), Monto(rs->Value("MLITSAL")), Monto(rs->Value("MLITBOC")),
                rs->Value("DLITVEN"), Ancho(UtilFnc::NzStr(rs->Value("CLITMOT")), kAnchoMot)});
        }
        rs->MoveNext();
    }
    rs->Close();
    return true;
}

bool CLitMen::FinLiquidacion() const {
    return cursor_ >= filas_.size();
}

const CLitMen::Fila& CLitMen::Actual() const {
    // Every getter passes through here, so reading an empty list or past the end raises 3021
    // instead of indexing outside the vector.
    if (FinLiquidacion()) rt::Raise(3021, "CLitMen", "No current record.");
    return filas_[cursor_];
}

std::string CLitMen::GetCodigo() const {
    return Nz(Actual().clittax);
}

void CLitMen::GetConceptos(std::string& pCtax, std::string& pClittyp, rt::Decimal& pMlit,
                           rt::Decimal& pMlitsal, rt::Decimal& pMlitboc, rt::Date& pDlitven,
                           std::string& pClitmot) const {
    const Fila& f = Actual();
    pCtax = Nz(f.clittax);
    pClittyp = Nz(f.clittyp);
    pMlit = Nz(f.mlit);
    pMlitsal = Nz(f.mlitsal);
    pMlitboc = Nz(f.mlitboc);
    // Null, Empty and the zero date all come out as a default rt::Date, just as missing amounts
    // come out as zero in this method.
    pDlitven = SinVencimiento(f.dlitven) ? rt::Date() : f.dlitven.ToDate();
    pClitmot = Nz(f.clitmot);
}

std::optional<rt::Decimal> CLitMen::GetMonto() const {
    return Actual().mlit;
}

std::optional<rt::Decimal> CLitMen::GetMontoboc() const {
    return Actual().mlitboc;
}

std::optional<rt::Decimal> CLitMen::GetSaldo() const {
    return Actual().mlitsal;
}

std::string CLitMen::GetSMonto() const {
    const auto& m = Actual().mlit;
    return m ? rt::Variant(*m).ToString() : std::string();
}

bool CLitMen::HayConcepto(const std::string& pCtax) {
    const std::string tax = Ancho(pCtax, kAnchoTax);
    const bool hay =
        std::any_of(filas_.begin(), filas_.end(), [&](const Fila& f) { return f.clittax == tax; });
    // The cursor goes to the start even on a match; a caller that wants the matching line has to
    // walk to it.
    cursor_ = 0;
    return hay;
}

bool CLitMen::HayLiquidacion() const {
    return filas_.empty();
}

void CLitMen::PrimerConcepto() {
    cursor_ = 0;
}

void CLitMen::ToArchivoBnf(const std::string& pIddt) {
    CDataBase& db = Globales::DataBase();
    CDataBase::Transaccion tr(db);
    for (const Fila& f : filas_) {
        if (!EsBeneficio(f.clittyp)) continue;
        db.ExecuteSQL("INSERT INTO BNF (IBNF, CBNFTAX, MBNF, NART) VALUES (?, ?, ?, '0000')",
                      {rt::Variant(pIddt), rt::Variant(Nz(f.clittax)), rt::Variant(Nz(f.mlit))});
    }
    // Reached only when all the inserts have succeeded, since an exception leaves the method
    // before it.
    tr.Confirma();
    cursor_ = filas_.size();
}

void CLitMen::ToArchivoLit(const std::string& pIddt) {
    const auto clave = [](const Fila& f) {
        return std::make_tuple(Nz(f.clittax), Nz(f.clittyp), Nz(f.clitmot));
    };
    // Sorting puts equal keys side by side, which the comparison with the previous line below
    // relies on. Stability keeps their entry order, so the first one entered supplies the due date
    // of the stored row.
    std::stable_sort(filas_.begin(), filas_.end(),
                     [&](const Fila& a, const Fila& b) { return clave(a) < clave(b); });
    CDataBase& db = Globales::DataBase();
    CDataBase::Transaccion tr(db);
    // Starts as three empty strings. A line that is written has a non-blank kind, so the first one
    // cannot match and is inserted.
    std::tuple<std::string, std::string, std::string> anterior;
    rt::Decimal suma[3];
    for (const Fila& f : filas_) {
        const auto actual = clave(f);
        if (!EsBeneficio(f.clittyp)) {
            // The padding of the fixed-width fields is not stored.
            const std::string tax = rt::RTrim(std::get<0>(actual));
            const std::string tipo = rt::RTrim(std::get<1>(actual));
            std::string motivo = rt::RTrim(std::get<2>(actual));
            // "NULO" is stored as an empty motive; the COALESCE in the UPDATE lets the same empty
            // text find the row.
            if (motivo == "NULO") motivo.clear();
            // Rounding comes before summing: two lines of 0.005 give 0.01 + 0.01 = 0.02, not 0.01.
            const rt::Decimal monto = Redondeado(f.mlit);
            const rt::Decimal boc = Redondeado(f.mlitboc);
            const rt::Decimal saldo = Redondeado(f.mlitsal);
            if (actual == anterior) {
                // The line written just before continues: its sums are kept here, as the
                // database does no arithmetic on amounts.
                suma[0] += monto;
                suma[1] += saldo;
                suma[2] += boc;
                // Two lines of one key with 10.00 and 5.50 give an INSERT of 10.00 and then this
                // UPDATE to 15.50. The due date is left as inserted.
                db.ExecuteSQL(
                    "UPDATE LIT SET MLIT = ?, MLITSAL = ?, MLITBOC = ? "
                    "WHERE ILIQ = ? AND CLITTAX = ? AND CLITTYP = ? AND COALESCE(CLITMOT, '') = ?",
                    {rt::Variant(suma[0]), rt::Variant(suma[1]), rt::Variant(suma[2]),
                     rt::Variant(pIddt), rt::Variant(tax), rt::Variant(tipo), rt::Variant(motivo)});
            } else {
                suma[0] = monto;
                suma[1] = saldo;
                suma[2] = boc;
                const rt::Variant vence = SinVencimiento(f.dlitven)
                                              ? rt::Variant(rt::Null)
                                              : rt::Variant(f.dlitven.ToDate());
                db.ExecuteSQL(
                    "INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, MLITBOC, CLITMOT, MLITSAL, "
                    "DLITVEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {rt::Variant(pIddt), rt::Variant(tax), rt::Variant(tipo), rt::Variant(monto),
                     rt::Variant(boc), rt::Variant(motivo), rt::Variant(saldo), vence});
            }
        }
        anterior = actual;
    }
    tr.Confirma();
    cursor_ = filas_.size();
}

}  // namespace budget
