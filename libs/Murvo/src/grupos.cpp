// The general budget's variable groups (liquidation and benefit totals, IGCO, packages,
// origin certificate, TLD) and the late-filing fine over "sd_cst".
#include <algorithm>

#include "brumet/brumet.h"
#include "com/com.h"
#include "engine.h"
#include "rt/date.h"
#include "rt/text.h"
#include "wendar32/srvbuf.h"

namespace murvo {

namespace {

// Calls f for each row of the set, from the first.
template <class F>
void Recorre(const Rs& set, F&& f) {
    // The callback reads the current row through the set it captured, so it must not move that
    // set. After the walk the set stands past its last row.
    ado::Recordset& rs = Abierto(set);
    if (Vacio(rs)) return;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) f();
}

}  // namespace

void CArmaVariables::TotalesLiquidacion(std::string& totp, std::string& totg) {
    Registrando([&] {
        if (!Datos.Articulos) FaltaPuntero();
        // The items' concept rows, as the item-number filter expects.
        const Rs& lqa = Datos.Articulos->RsLqa;
        double p = 0, g = 0;
        Recorre(lqa, [&] {
            // This return skips only the current row, so rows with item number 0 stay out of both
            // sums. Of the rest, type "P" goes to p and every other type to g.
            if (CampoNumero(lqa, "nart") == 0) return;
            (CampoTexto(lqa, "clqatyp") == "P" ? p : g) += CampoNumero(lqa, "mlqa");
        });
        totp = FormatoC("%.2lf", p);
        totg = FormatoC("%.2lf", g);
    });
}

void CArmaVariables::TotalBeneficios(std::string& totc) {
    Registrando([&] {
        double s = 0;
        Recorre(Datos.BNF, [&] { s += CampoNumero(Datos.BNF, "mbnf"); });
        totc = FormatoC("%.2lf", s);
    });
}

void CArmaVariables::SumaBeneficiosItems(std::string& basimp) {
    Registrando([&] {
        if (!Datos.Articulos) FaltaPuntero();
        const Rs& bnf = Datos.Articulos->RsBnf;
        double s = 0;
        Recorre(bnf, [&] { s += bnf->Value("mbnf").ToDouble(); });
        basimp = FormatoDosDecimales(s);
    });
}

// The result tells only whether TPR has a row: 1 with an empty tld means that ctprtld is blank or
// that its state is of neither type tested below.
int CArmaVariables::CodigoTld(const std::string& fecha, std::string& tld) {
    int r = 0;
    Registrando([&] {
        tld.clear();
        ado::Recordset& tpr = Abierto(Datos.TPR);
        if (Vacio(tpr)) {
            r = 0;
            return;
        }
        r = 1;
        const std::string ctprtld = CampoTexto(Datos.TPR, "ctprtld");
        if (ctprtld.empty()) return;
        const std::string estado = rt::Mid(ctprtld, 6, 4);
        if (EstadoEsTipo(estado, fecha, 1) == 1)
            tld = "T";
        else if (EstadoEsTipo(estado, fecha, 3) == 1)
            tld = "C";
    });
    return r;
}

// The STA row valid at the date gives cstatd, whose position in the STATD list is compared with
// tipo. No valid row gives 0, the same as another type.
int CArmaVariables::EstadoEsTipo(const std::string& codigo, const std::string& fecha, int tipo) {
    CConsultaRef ref(Dbo);
    Rs sta;
    if (ref.LeeRefVigente("STA", "ISTA", codigo, fecha, "DSTAEFF", "DSTAFIN", sta) == 0) return 0;
    const std::string cstatd = Abierto(sta).Value("cstatd").ToString();
    return ref.DameAptrPtr("STATD", cstatd) == tipo ? 1 : 0;
}

int CArmaVariables::IndicadorMigco(const std::string&, std::string& migco) {
    int r = 0;
    Registrando([&] {
        CConsultaRef ref(Dbo);
        std::string si, no;
        ref.DameCodigoPtr("TABON", 1, si);
        ref.DameCodigoPtr("TABON", 2, no);
        // The no code is set before TPR is read, so an empty set still leaves an answer in migco
        // beside the result 0.
        migco = no;
        ado::Recordset& tpr = Abierto(Datos.TPR);
        if (Vacio(tpr)) return;
        if (CampoTexto(Datos.TPR, "ctprigco") == si) migco = si;
        r = 1;
    });
    return r;
}

void CArmaVariables::NaturalezaBultos(std::string& natur) {
    Registrando([&] {
        natur.clear();
        int filas = 0;
        Recorre(Datos.BUL, [&] {
            natur = CampoTexto(Datos.BUL, "cbulnatemb");
            ++filas;
        });
        // Each row overwrites natur, so its value stands only for a single row. Two or more rows
        // give "VAR" even when their codes agree, and no rows leave it empty.
        if (filas > 1) natur = "VAR";
    });
}

int CArmaVariables::RevisaCertificadoOrigen(const std::string& fecha) {
    int r = 1;
    Registrando([&] {
        if (HayCertificadoPendiente(Datos.DVD, fecha) == 0) {
            r = 0;
            return;
        }
        if (!Datos.Articulos) FaltaPuntero();
        ado::Recordset& art = Abierto(Datos.Articulos->RsArt);
        if (Vacio(art)) return;
        for (art.MoveFirst(); !art.Eof(); art.MoveNext()) {
            if (HayCertificadoPendiente(Datos.DVD, fecha) == 0) {
                r = 0;
                return;
            }
        }
    });
    return r;
}

int CArmaVariables::HayCertificadoPendiente(const Rs& documentos, const std::string& fecha) {
    int r = 0;
    Registrando([&] {
        CConsultaRef ref(Dbo);
        ado::Recordset& dvd = Abierto(documentos);
        if (Vacio(dvd)) return;
        for (dvd.MoveFirst(); !dvd.Eof(); dvd.MoveNext()) {
            const std::string presentado = dvd.Value("cdvdprsdoc").ToString();
            // Position 2 of TABON is the no code, so only documents marked as not presented reach
            // the DOC lookup.
            if (ref.DameAptrPtr("TABON", presentado) != 2) continue;
            if (EsCertificadoOrigen(dvd.Value("cdvddoc").ToString(), fecha) == 1) {
                r = 1;
                return;
            }
        }
    });
    return r;
}

int CArmaVariables::EsCertificadoOrigen(const std::string& documento, const std::string& fecha) {
    CConsultaRef ref(Dbo);
    std::string certificado;
    ref.DameCodigoPtr("CODDOC", 3, certificado);
    Rs doc;
    const int r = ref.LeeRefVigente("DOC", "CDOC", documento, fecha, "DDOCINI", "DDOCFIN", doc);
    int es = 0;
    // The match is on the row's cdocint and not on the document code itself, so several documents
    // can count as the certificate.
    if (r != 0) es = Abierto(doc).Value("cdocint").ToString() == certificado ? 1 : 0;
    Abierto(doc).Close();
    return es;
}

// ---- Late filing -----------------------------------------------------------------------

int CArmaVariables::DiasHabiles(const std::string& oficina, const std::string& desde, int plazo) {
    // Days from the start on, Saturdays, Sundays and the office's holidays skipped, as
    // the main program counts a term of fewer than 30 days.
    CCalendario cal;
    const int inicio = cal.NumeroDia(desde);
    // The query has no upper date because the last day of the walk is known only once the skipped
    // days are counted.
    Rs feriados = Consulta(*Dbo, "SELECT DDHA FROM DHA WHERE CDHACODBUR = ? AND DDHA >= ?",
                           {rt::Variant(oficina), rt::Variant(rt::Date::Parse(desde))});
    std::vector<int> dias;
    Recorre(feriados, [&] {
        const rt::Variant v = feriados->Value("DDHA");
        if (!v.IsNull()) dias.push_back(cal.NumeroDia(v.ToDate().ToDmy()));
    });
    int saltados = 0;
    // The bound grows with each skipped day, and its extra 1 covers the start day, so a term of 0
    // or more ends on a working day. A term of 2 from a Friday without holidays examines Friday to
    // Tuesday, skips 2 and returns 4, which leads to Tuesday.
    for (int examinados = 0, n = inicio; examinados < saltados + plazo + 1; ++n, ++examinados) {
        const int semana = CCalendario::DiaSemana(n);
        if (semana == 0 || semana == 6 || std::find(dias.begin(), dias.end(), n) != dias.end())
            ++saltados;
    }
    return plazo + saltados;
}

// Returns 1 when the check ran, 0 when no server is found, -2 when the service's answer is refused
// and -1 on an error. mplazo starts as the no code and is emptied only when the server is missing.
int CArmaVariables::MultaPlazo(const std::string& fecha, std::string& mplazo) {
    CConsultaRef ref(Dbo);
    std::string si, no;
    ref.DameCodigoPtr("TABON", 1, si);
    ref.DameCodigoPtr("TABON", 2, no);
    mplazo = no;
    try {
        std::shared_ptr<wendar32::ISrvBuf> buf;
        try {
            // A failed creation is raised only after the server lookup, so a missing server still
            // gives 0 and not -1.
            buf = com::Create<wendar32::ISrvBuf>(wendar32::kProgId);
        } catch (const rt::Error&) {
            buf.reset();
        }
        std::string host, instancia;
        if (!Dbo) FaltaPuntero();
        if (!BuscaSrv(SrvHost, "sd_cst", *Dbo, host, instancia)) {
            mplazo.clear();
            return 0;
        }
        if (!buf) FaltaPuntero();
        buf->Clear();
        buf->SetHost(host);
        buf->SetService("sd_cst");
        buf->SetWorkSpace(instancia);
        buf->SetField(0, 0, "");
        buf->Call();
        if (buf->GetField(0, 0) != "OK" || buf->MaxLine() == 1) {
            ErrorTexto = buf->GetField(0, 1);  // a status line without it fails the read
            if (ErrorTexto.empty()) ErrorCodigo = -2;
            return -2;
        }
        const std::string plazoTexto = buf->GetField(1, 12);
        const std::string adicionalTexto = buf->GetField(1, 15);
        const std::string llegada = rt::Trim(CampoTexto(Datos.DDT, "dddtarvtrn"));
        if (llegada.empty()) return 1;

        // With an arrival date: the term counted from the day after it, with the
        // additional days when the title's IGCO code is set and not the no code.
        CCalendario cal;
        std::string desde;
        cal.SumaDias(llegada, 1, desde);
        int plazo = rt::Variant(plazoTexto).ToInteger();
        std::string igco;
        if (!Vacio(Abierto(Datos.TPR))) igco = CampoTexto(Datos.TPR, "ctprigco");
        if (!igco.empty() && igco != no) plazo += rt::Variant(adicionalTexto).ToInteger();
        // The term is held to the 16-bit range; the error raised here is caught below and gives
        // -1.
        if (plazo > 32767 || plazo < -32768) rt::Raise(6, kProgId, "Overflow");
        std::string vence;
        // A term of 30 or more runs in calendar days. A shorter one is first stretched by
        // DiasHabiles over the days off.
        cal.SumaDias(
            desde,
            plazo >= 30 ? plazo : DiasHabiles(CampoTexto(Datos.DDT, "cddtbur"), desde, plazo),
            vence);
        // The due day itself already counts as late: arrival on 10/03 with a term of 30 counts
        // from 11/03 and falls due on 10/04, so a fecha of 10/04 gives the yes code.
        if (cal.NumeroDia(vence) <= cal.NumeroDia(fecha)) mplazo = si;
        return 1;
    } catch (const rt::Error& e) {
        ErrorTexto = e.Description();
        ErrorCodigo = e.Number();
        return -1;
    }
}

}  // namespace murvo
