// The payment stage of the general budget's finish and the finish itself: payments
// turned into balances, applied to the new lines, compensated, the rest as deposits,
// the result sets, the header and the rate, and the one save.
#include <stdexcept>

#include "com/com.h"
#include "engine.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/decimal.h"
#include "rt/text.h"

namespace murvo {

namespace {

// Settles a declaration's lines against its payments, through balances held in RecSaldo and
// amounts still due held in RecPago. FinalizaPresupuestoGral first completes the lines in LIT,
// then calls ProcesarPagos, and saves only if no step failed. Within ProcesarPagos each step uses
// up what the one before left, so the order is fixed: balances are built, lines of the same tax
// are settled, then compensable taxes, and what remains becomes deposits and unpaid lines. The
// applications are written back to APT as new rows, pending until the save.
rt::Variant PagosExacto(double v) {
    return rt::Variant(rt::Decimal::FromDouble(v));
}

// String 107 replaces the message text and the step fails (code 1).
[[noreturn]] void PagosNegativo(CPostEngine& m) {
    m.MsgBuf.clear();
    m.Mensaje(Cadena(kStrSaldoNegativo));
    throw std::runtime_error("negative balance");
}

}  // namespace

// Returns 0, or the code of the first step that fails; the steps after it are not run.
int CPostEngine::ProcesarPagos() {
    try {
        if (!Decl) FaltaPuntero();
        CDatosDeclaracion& decl = *Decl;
        CCotizador cot(CampoTexto(decl.DDT, "cddtimpexp"), CampoTexto(decl.DDT, "dddtoficia"),
                       CampoTexto(decl.DDT, "cddtbur"), Dbo);
        // Must come before AsignarSaldos, which deletes the APT rows that the balances are
        // computed from.
        CalcularSaldos(cot);
        ado::Recordset& lit = Abierto(decl.LIT);
        if (lit.RecordCount() != 0) lit.MoveFirst();
        RecPago.reset();
        // The amounts due are drawn down in RecPago, not in LIT, so the lines reach the save with
        // the mlitsal they had here.
        CopiarRecordset(decl.LIT, RecPago);
        AsignarSaldos();
        CompensarSaldos();
        int r = GrabarDepositos();
        if (r != 0) return r;
        r = ArmarRecLit();
        if (r != 0) return r;
        r = ConvertirPagos(cot);
        if (r != 0) return r;
        return 0;
    } catch (const std::exception& e) {
        // An rt::Error returns the code Falla gives it; other exceptions, such as the one
        // PagosNegativo throws, always return 1.
        if (dynamic_cast<const rt::Error*>(&e)) return Falla(e);
        Falla(e);
        return 1;
    }
}

void CPostEngine::CalcularSaldos(CCotizador& cot) {
    RecSaldo.reset();
    if (CopiarRecordsetSaldo(Decl->APT, RecSaldo) != 0) throw std::runtime_error("copy");
    ado::Recordset& apt = Abierto(Decl->APT);
    ado::Recordset& saldo = Abierto(RecSaldo);
    if (Vacio(apt)) return;
    saldo.MoveFirst();
    // Both sets advance together, so RecSaldo must hold one row per APT row in the same order;
    // otherwise a converted amount would land on another payment's balance.
    for (apt.MoveFirst(); !apt.Eof(); apt.MoveNext(), saldo.MoveNext()) {
        const std::string monto = rt::Trim(CampoTexto(Decl->APT, "maptpag"));
        // The same cot takes every payment in turn; i marks the one just added, and
        // ValorConvertido(i) reads its amount back once Cotizar has succeeded.
        const int i = cot.AgregaALiq(monto, CampoTexto(Decl->APT, "captmon"));
        if (!cot.Cotizar("PAG", SrvHost, "")) {
            std::string texto;
            cot.UltimoError(texto);
            MsgBuf.clear();
            Mensaje(texto);
            throw std::runtime_error("rate");
        }
        saldo.SetValue("SALDO", rt::Variant(cot.ValorConvertido(i)));
    }
}

// Applies each balance to lines of the same tax and type, in row order. A line of 1000 against
// balances of 600 and 700 writes applications of 600 and 400, leaving the line at 0 and the second
// balance at 300.
void CPostEngine::AsignarSaldos() {
    ado::Recordset& apt = Abierto(Decl->APT);
    // The payment lines are rewritten as the applications found; the deletions wait
    // for the save.
    if (!Vacio(apt)) apt.Delete(ado::adAffectAll);
    ado::Recordset& pago = Abierto(RecPago);
    ado::Recordset& saldo = Abierto(RecSaldo);
    if (Vacio(pago)) return;
    for (pago.MoveFirst(); !pago.Eof(); pago.MoveNext()) {
        if (Vacio(saldo)) continue;
        for (saldo.MoveFirst(); !saldo.Eof(); saldo.MoveNext()) {
            const double s = saldo.Value("SALDO").ToDouble();
            if (s == 0) continue;
            // Read again for each balance, because an earlier pass of this inner loop may have
            // reduced it.
            const double m = CampoNumero(RecPago, "mlitsal");
            if (m == 0) continue;
            if (CampoTexto(RecPago, "clittax") != CampoTexto(RecSaldo, "capttax")) continue;
            if (CampoTexto(RecPago, "clittyp") != CampoTexto(RecSaldo, "capttip")) continue;
            // The smaller of the two, so neither side is overdrawn. A negative on either side
            // makes it negative: 50 due against a balance of -10 gives -10, and the step fails.
            const double a = m <= s ? m : s;
            if (a < 0) PagosNegativo(*this);
            if (a > 0) {
                apt.AddNew();
                forms::MsgBox("Presupuesto Disponible", forms::mb::OKOnly | forms::mb::Information,
                              "Tekal Novra");
                com::GetErrorInfo();
                CopiarFilaSaldo();
                // Set after CopiarFilaSaldo, so the row carries the part applied here and not the
                // whole payment.
                apt.SetValue("maptpag", PagosExacto(a));
                // When the whole balance is applied the difference is exactly 0, which the tests
                // against zero here and in the later steps rely on.
                saldo.SetValue("SALDO", rt::Variant(s - a));
                pago.SetValue("mlitsal", rt::Variant(CampoNumero(RecPago, "mlitsal") - a));
            }
        }
    }
}

// Looks for the tax's row in force at FechaOper: 0 means none, hence not compensable, 1 means
// found, and another code is raised. The row's btaxcmpper must then give 1 in TABON.
bool CPostEngine::EsTasaCompensable(const std::string& tax) {
    CConsultaRef ref(Dbo);
    Rs rs;
    const int r = ref.LeeRefVigente("TAX", "CTAX", tax, FechaOper, "DTAXEFF", "DTAXFIN", rs);
    if (r != 0 && r != 1) rt::Raise(r, kProgId, ref.UltimoError());
    if (r == 0) return false;
    const std::string cmp = CampoTexto(rs, "btaxcmpper");
    rs->Close();
    return ref.DameAptrPtr("TABON", cmp) == 1;
}

// Works on what AsignarSaldos left, so a payment covers its own tax first. The taxes may differ
// here if both are compensable, but the types must still match: 300 left of one tax lowers a line
// of 400 of another to 100.
void CPostEngine::CompensarSaldos() {
    try {
        ado::Recordset& pago = Abierto(RecPago);
        ado::Recordset& saldo = Abierto(RecSaldo);
        ado::Recordset& apt = Abierto(Decl->APT);
        if (Vacio(pago)) return;
        for (pago.MoveFirst(); !pago.Eof(); pago.MoveNext()) {
            if (Vacio(saldo)) continue;
            for (saldo.MoveFirst(); !saldo.Eof(); saldo.MoveNext()) {
                const double s = saldo.Value("SALDO").ToDouble();
                if (s == 0) continue;
                const double m = CampoNumero(RecPago, "mlitsal");
                if (m == 0) continue;
                // Tested after the zero checks, since each call queries the reference tables and
                // most settled pairs need no answer.
                if (!EsTasaCompensable(CampoTexto(RecSaldo, "capttax"))) continue;
                if (!EsTasaCompensable(CampoTexto(RecPago, "clittax"))) continue;
                if (CampoTexto(RecPago, "clittyp") != CampoTexto(RecSaldo, "capttip")) continue;
                const double a = m <= s ? m : s;
                if (a < 0) PagosNegativo(*this);
                if (a > 0) {
                    apt.AddNew();
                    CopiarFilaSaldo();
                    apt.SetValue("maptpag", PagosExacto(a));
                    saldo.SetValue("SALDO", rt::Variant(s - a));
                    pago.SetValue("mlitsal", rt::Variant(CampoNumero(RecPago, "mlitsal") - a));
                }
            }
        }
    } catch (const std::exception& e) {
        Falla(e);
        throw;
    }
}

int CPostEngine::GrabarDepositos() {
    try {
        // The old deposits go with the save, as the other deletions do.
        ado::Recordset& dep = Abierto(Decl->DEP);
        if (!Vacio(dep)) {
            dep.SetFilter(rt::Variant(""));
            dep.Delete(ado::adAffectAll);
        }
        ado::Recordset& saldo = Abierto(RecSaldo);
        if (!Vacio(saldo)) {
            for (saldo.MoveFirst(); !saldo.Eof(); saldo.MoveNext()) {
                const double s = saldo.Value("SALDO").ToDouble();
                if (s == 0) continue;
                // Catches a negative payment that no line matched, which the two earlier passes
                // never compared; the 40 goes back through ProcesarPagos unchanged.
                if (s < 0) {
                    MsgBuf.clear();
                    Mensaje(Cadena(kStrSaldoNegativo));
                    return 40;
                }
                dep.AddNew();
                dep.SetValue("mdepimpdev", PagosExacto(s));
                dep.SetValue("ideppag", saldo.Value("iaptpag"));
                dep.SetValue("cdeptax", saldo.Value("capttax"));
                dep.SetValue("iliq", saldo.Value("iliq"));
            }
        }
        if (!Vacio(dep)) dep.MoveFirst();
        RecDep.reset();
        CopiarRecordset(Decl->DEP, RecDep);
        return 0;
    } catch (const std::exception& e) {
        return Falla(e);
    }
}

// RecLit receives only the lines still owing something. A line with MLIT 1000 and 900 applied
// appears with MLITSAL 100; one fully covered is left out. With no lines at all it stays an empty
// set with RecPago's columns.
int CPostEngine::ArmarRecLit() {
    try {
        RecLit.reset();
        if (CopiarEstructura(RecPago, RecLit) != 0) return 1;
        ado::Recordset& pago = Abierto(RecPago);
        ado::Recordset& lit = Abierto(RecLit);
        if (Vacio(pago)) return 0;
        static const char* const kColumnas[] = {"ILIQ",    "CLITTAX", "CLITTYP", "MLIT", "MLITBOC",
                                                "MLITSAL", "CLITMOT", "DLITVEN", "CLIT_"};
        for (pago.MoveFirst(); !pago.Eof(); pago.MoveNext()) {
            const double saldo = CampoNumero(RecPago, "mlitsal");
            if (saldo == 0) continue;
            if (saldo < 0) {
                MsgBuf.clear();
                Mensaje(Cadena(kStrSaldoNegativo));
                return 40;
            }
            lit.AddNew();
            for (const char* c : kColumnas) {
                rt::Variant v = pago.Value(c);
                if (std::string_view(c) == "CLIT_" && v.IsNull()) v = rt::Variant("");
                lit.SetValue(c, v);
            }
        }
        // AddNew posts the row before it, so the last row needs this call.
        lit.Update();
        return 0;
    } catch (const std::exception& e) {
        return Falla(e);
    }
}

int CPostEngine::FinalizaPresupuestoGral() {
    try {
        if (!Decl) FaltaPuntero();
        CDatosDeclaracion& decl = *Decl;
        const std::string fecha = CampoTexto(decl.DDT, "dddtoficia");
        // Lines must all be in LIT before ProcesarPagos copies it; one added later would get no
        // payment applied.
        if (GenerarLit(decl, fecha) != 0) return 1;
        if (AgregaLineaGarantia(decl.LIT, decl, fecha) != 0) return 1;
        if (ArmaBeneficiosCaratula(decl) != 0) return 1;
        if (ProcesarPagos() != 0) return 1;
        GrabarCabeceraLiq(decl);
        // Here 0 is the failure, unlike the calls above.
        if (CargaCotizacionDdt() == 0) return 1;
        decl.Graba(*Dbo);
    } catch (const std::exception& e) {
        return Falla(e);
    }
    // Stored: closing the work tables never fails the call.
    try {
        if (RecSaldo) RecSaldo->Close();
        if (RecPago) {
            // Drops the draw-downs still pending in RecPago, which served only for the
            // calculation.
            RecPago->CancelBatch(ado::adAffectAll);
            RecPago->Close();
        }
    } catch (const std::exception&) {
        com::GetErrorInfo();
    }
    Decl->CierraRecordsets();
    return 0;
}

}  // namespace murvo
