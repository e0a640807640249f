// The new liquidation of a post-shipment declaration: its exchange rate, the due dates
// in working days, the lines rebuilt from the items' concepts, the guarantee line of
// missing documents and the declaration-level benefits.
#include <cstdio>
#include <unordered_map>

#include "brumet/brumet.h"
#include "com/com.h"
#include "engine.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/text.h"

namespace murvo {

namespace {

rt::Variant Exacto(double v) {
    return rt::Variant(rt::Decimal::FromDouble(v));
}

// The whole number of the text's leading decimal digits, 0 when it has none.
int DigitosIniciales(const std::string& texto) {
    int n = 0;
    for (char c : texto) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The reference row valid at the date: true when found, false when none; a failed read
// raises with the lookup's text.
bool LiquidacionVigente(CConsultaRef& ref, std::string_view tabla, std::string_view clave,
                        const std::string& valor, const std::string& fecha, std::string_view desde,
                        std::string_view hasta, Rs& rs) {
    const int r = ref.LeeRefVigente(tabla, clave, valor, fecha, desde, hasta, rs);
    if (r != 0 && r != 1) rt::Raise(r, kProgId, ref.UltimoError());
    return r == 1;
}

// "yyyy-mm-dd" of a dd/mm/yyyy text; a text that is no date raises type mismatch.
std::string LiquidacionIso(const std::string& dmy) {
    const rt::Date d = rt::Date::Parse(dmy);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02d", d.Year(), d.Month(), d.Day());
    return texto;
}

// Moves to the first row of the whole set (no filter) for which `igual` holds; false,
// past the last row, when there is none.
template <class F>
bool LiquidacionBusca(ado::Recordset& rs, F&& igual) {
    rs.SetFilter(rt::Variant(""));
    if (Vacio(rs)) return false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (igual()) return true;
    return false;
}

void LiquidacionCierra(const Rs& rs) {
    if (rs && rs->State() != ado::adStateClosed) rs->Close();
}

}  // namespace

// ---- Declaration rate ------------------------------------------------------------------

int CPostEngine::CargaCotizacionDdt() {
    try {
        if (!Decl) FaltaPuntero();
        ado::Recordset& tpr = Abierto(Decl->TPR);
        ado::Recordset& ddt = Abierto(Decl->DDT);
        if (tpr.RecordCount() == 0) {
            tpr.AddNew();
            tpr.SetValue("iddt", ddt.Value("iddt"));
        }
        CCotizador cot(CampoTexto(Decl->DDT, "cddtimpexp"), CampoTexto(Decl->DDT, "dddtoficia"),
                       CampoTexto(Decl->DDT, "cddtbur"), Dbo);
        const int i = cot.AgregaDesdeLiq("1", "PES");
        if (!cot.Cotizar("LIQ", SrvHost, "")) {
            std::string texto;
            cot.UltimoError(texto);
            Mensaje(texto);
            return 0;
        }
        tpr.SetValue("mtprcotiz", Exacto(cot.ValorConvertido(i)));
        return 1;
    } catch (const std::exception& e) {
        Falla(e);
        return 0;
    }
}

// ---- Due dates in working days ---------------------------------------------------------

void CPostEngine::CalculaVencimiento(const std::string& tipoDia, const std::string& tipoCorrido,
                                     const std::string& oficina, const std::string& fechaBase,
                                     int dias, std::string& vence) {
    const int d = tipoDia == tipoCorrido ? dias : DiasCorridosAduana(oficina, fechaBase, dias);
    CCalendario cal;
    std::string suma;
    cal.SumaDias(fechaBase, d, suma);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", CCalendario::ParteDia(suma),
                  CCalendario::ParteMes(suma), CCalendario::ParteAnio(suma));
    vence = texto;
}

int CPostEngine::DiasCorridosAduana(const std::string& oficina, const std::string& fechaBase,
                                    int n) {
    const int s = CCalendario().NumeroDia(fechaBase);
    int limite = n + 1, extra = 0;
    for (int i = 1; i < limite; ++i) {
        if ((s + i - 1) % 7 == 0 || EsFeriadoAduana(oficina, fechaBase, i)) {
            ++extra;
            ++limite;
        }
    }
    return n + extra;
}

bool CPostEngine::EsFeriadoAduana(const std::string& oficina, const std::string& fechaBase, int i) {
    // The day is computed here and bound, so the query text never holds the date.
    if (!Dbo) FaltaPuntero();
    // The whole day is matched, whether the row holds the date alone or with its time.
    CCalendario cal;
    std::string dia, siguiente;
    cal.SumaDias(fechaBase, i, dia);
    cal.SumaDias(fechaBase, i + 1, siguiente);
    Rs rs = Consulta(*Dbo, "SELECT * FROM DHA WHERE DDHA >= ? AND DDHA < ? AND CDHACODBUR = ?",
                     {rt::Variant(LiquidacionIso(dia)), rt::Variant(LiquidacionIso(siguiente)),
                      rt::Variant(oficina)});
    const bool feriado = !Vacio(*rs);
    rs->Close();
    return feriado;
}

// ---- Guarantee due dates ---------------------------------------------------------------

void CPostEngine::VencimientoGarantia(const std::string& motivo, const std::string& fechaBase,
                                      std::string& vence) {
    if (!Decl) FaltaPuntero();
    CConsultaRef ref(Dbo);
    std::string si, texto;
    ref.DameCodigoPtr("TABON", 1, si, texto);
    const std::string ista = CampoTexto(Decl->DDT, "ista");
    const std::string oficina = CampoTexto(Decl->DDT, "cddtbur");
    if (EsSuspensiva(ista) && ref.DameAptrPtr("MOTGAR", motivo) == 4) {
        const int plazo = DigitosIniciales(CampoTexto(Decl->DDT, "qddtregsus"));
        CalculaVencimiento("", si, oficina, fechaBase, plazo, vence);
        return;
    }
    VencimientoMotivo(si, motivo, fechaBase, vence, oficina);
}

bool CPostEngine::EsSuspensiva(const std::string& ista) {
    CConsultaRef ref(Dbo);
    Rs rs;
    if (!LiquidacionVigente(ref, "STA", "ISTA", ista, FechaOper, "DSTAEFF", "DSTAFIN", rs)) {
        LiquidacionCierra(rs);
        return false;
    }
    const std::string suspen = CampoTexto(rs, "cstasuspen");
    LiquidacionCierra(rs);
    return ref.DameAptrPtr("TABON", suspen) == 1 || suspen == "E";
}

void CPostEngine::VencimientoMotivo(const std::string& si, const std::string& motivo,
                                    const std::string& fechaBase, std::string& vence,
                                    const std::string& oficina) {
    try {
        CConsultaRef ref(Dbo);
        Rs rs;
        if (!LiquidacionVigente(ref, "MGA", "CMGA", motivo, FechaOper, "DMGAEFF", "DMGAFIN", rs)) {
            LiquidacionCierra(rs);
            vence = fechaBase;
            return;
        }
        const int plazo = DigitosIniciales(CampoTexto(rs, "qmgadia"));
        const std::string tipo = CampoTexto(rs, "bmgaindhab");
        LiquidacionCierra(rs);
        CalculaVencimiento(tipo, si, oficina, fechaBase, plazo, vence);
    } catch (const std::exception& e) {
        Falla(e);
        throw;
    }
}

bool CPostEngine::EsDocumentoCodDoc(const std::string& documento, const std::string& fecha) {
    CConsultaRef ref(Dbo);
    std::string designado;
    ref.DameCodigoPtr("CODDOC", 3, designado);
    Rs rs;
    if (!LiquidacionVigente(ref, "DOC", "CDOC", documento, fecha, "DDOCINI", "DDOCFIN", rs)) {
        LiquidacionCierra(rs);
        return false;
    }
    const bool es = CampoTexto(rs, "cdocint") == designado;
    LiquidacionCierra(rs);
    return es;
}

// ---- Liquidation lines -----------------------------------------------------------------

int CPostEngine::GenerarLit(CDatosDeclaracion& decl, const std::string&) {
    try {
        // The stored lines are deleted in the set; the deletions reach the database with
        // the operation's save, so a failed run leaves them in place.
        ado::Recordset& lit = Abierto(decl.LIT);
        if (!Vacio(lit)) {
            lit.SetFilter(rt::Variant(""));
            lit.Delete(ado::adAffectAll);
        }
        if (!decl.Articulos) FaltaPuntero();
        ado::Recordset& lqa = Abierto(decl.Articulos->RsLqa);
        if (Vacio(lqa)) return 0;
        for (lqa.MoveFirst(); !lqa.Eof(); lqa.MoveNext())
            if (AcumularLqaEnLit(decl.LIT, decl.Articulos->RsLqa) != 0) return 1;
        return 0;
    } catch (const std::exception& e) {
        return Falla(e);
    }
}

int CPostEngine::AcumularLqaEnLit(const Rs& litRs, const Rs& lqaRs) {
    try {
        ado::Recordset& lit = Abierto(litRs);
        ado::Recordset& lqa = Abierto(lqaRs);
        // The line of the same tax and type (and motive for "G"), compared byte for
        // byte: a record-set filter would match "g" with "G" and "010" with "010 ".
        const std::string tax = CampoTexto(lqaRs, "clqatax");
        const std::string typ = CampoTexto(lqaRs, "clqatyp");
        const bool garantia = typ == "G";
        const std::string mot = garantia ? CampoTexto(lqaRs, "clqamotgar") : std::string();
        const bool existe = LiquidacionBusca(lit, [&] {
            return CampoTexto(litRs, "clittax") == tax && CampoTexto(litRs, "clittyp") == typ &&
                   (!garantia || CampoTexto(litRs, "clitmot") == mot);
        });
        if (!existe) {
            lit.AddNew();
            lit.SetValue("iliq", lqa.Value("iliq"));
            lit.SetValue("clittax", lqa.Value("clqatax"));
            lit.SetValue("clittyp", lqa.Value("clqatyp"));
            lit.SetValue("clitmot", lqa.Value("clqamotgar"));
            const double monto = lqa.Value("mlqa").ToDouble();
            lit.SetValue("mlit", Exacto(monto));
            lit.SetValue("mlitboc", Exacto(0.0));
            lit.SetValue("mlitsal", Exacto(monto));
            lit.SetValue("dlitven", rt::Variant());
            lit.SetValue("clit_", rt::Variant(""));
        } else {
            const double suma = lit.Value("mlit").ToDouble() + lqa.Value("mlqa").ToDouble();
            lit.SetValue("mlit", Exacto(suma));
            lit.SetValue("mlitsal", lit.Value("mlit"));
        }
        return 0;
    } catch (const std::exception& e) {
        return Falla(e);
    }
}

// ---- Guarantee line --------------------------------------------------------------------

int CPostEngine::DocsSinGarantia(const std::string& fecha) {
    if (!Decl || !Decl->Articulos) FaltaPuntero();
    CConsultaRef ref(Dbo);
    std::string no;
    ref.DameCodigoPtr("TABON", 2, no);
    // The documents in key order, so the first not-presented one does not hang on the
    // order in which the rows were stored.
    ado::Recordset& dvd = Abierto(Decl->Articulos->RsDvd);
    dvd.SetSort("nart, cdvddoc");
    if (Vacio(dvd)) return 1;
    dvd.MoveFirst();
    dvd.Find("cdvdprsdoc = '" + Comillas(no) + "'", 0, ado::adSearchForward);
    if (dvd.Eof()) return 1;
    return EsDocumentoCodDoc(CampoTexto(Decl->Articulos->RsDvd, "cdvddoc"), fecha) ? 0 : 1;
}

int CPostEngine::AgregaLineaGarantia(const Rs& litRs, CDatosDeclaracion& decl,
                                     const std::string& fecha) {
    try {
        if (DocsSinGarantia(fecha) != 0) return 0;
        ado::Recordset& lit = Abierto(litRs);
        lit.AddNew();
        CConsultaRef ref(Dbo);
        std::string motivo, vence;
        ref.DameCodigoPtr("MOTGAR", 3, motivo);
        VencimientoGarantia(motivo, fecha, vence);
        std::string tax, typ, mot;
        ref.DameCodigoPtr("CODTAX", 8, tax);
        ref.DameCodigoPtr("TIPTAX", 1, typ);
        lit.SetValue("iliq", rt::Variant(CampoTexto(decl.DDT, "iddt")));
        lit.SetValue("clittax", rt::Variant(tax));
        lit.SetValue("clittyp", rt::Variant(typ));
        lit.SetValue("mlit", Exacto(CampoNumero(decl.DDT, "mddtbasimp") * 0.01));
        lit.SetValue("mlitboc", rt::Variant(static_cast<int32_t>(0)));
        lit.SetValue("mlitsal", Exacto(CampoNumero(decl.DDT, "mddtbasimp") * 0.01));
        ref.DameCodigoPtr("MOTGAR", 3, mot);
        lit.SetValue("clitmot", rt::Variant(mot));
        lit.SetValue("dlitven", rt::Variant(rt::Date::Parse(vence)));
        lit.SetValue("clit_", rt::Variant(""));
        return 0;
    } catch (const std::exception& e) {
        return Falla(e);
    }
}

// ---- Declaration-level benefits --------------------------------------------------------

int CPostEngine::ArmaBeneficiosCaratula(CDatosDeclaracion& decl) {
    try {
        // As for the lines, the deletions wait for the operation's save.
        ado::Recordset& bnf = Abierto(decl.BNF);
        if (!Vacio(bnf)) {
            bnf.SetFilter(rt::Variant(""));
            bnf.Delete(ado::adAffectAll);
        }
        if (!decl.Articulos) FaltaPuntero();
        CTablasDdt& art = *decl.Articulos;
        ado::Recordset& rsArt = Abierto(art.RsArt);
        ado::Recordset& item = Abierto(art.RsBnf);
        if (Vacio(rsArt)) return 0;
        // The items' benefits by item number, read once: a filter per item would read
        // the whole set once per item.
        std::unordered_map<std::string, std::vector<rt::Variant>> porItem;
        item.SetFilter(rt::Variant(""));
        if (!Vacio(item))
            for (item.MoveFirst(); !item.Eof(); item.MoveNext())
                porItem[rt::RTrim(CampoTexto(art.RsBnf, "nart"))].push_back(item.Bookmark());
        for (rsArt.MoveFirst(); !rsArt.Eof(); rsArt.MoveNext()) {
            const auto filas = porItem.find(rt::RTrim(CampoTexto(art.RsArt, "nart")));
            if (filas == porItem.end()) continue;
            for (const rt::Variant& fila : filas->second) {
                item.SetBookmark(fila);
                if (AcumulaBeneficioCaratula(decl.BNF, art.RsBnf) != 0) return 1;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        return Falla(e);
    }
}

int CPostEngine::AcumulaBeneficioCaratula(const Rs& bnfDecl, const Rs& bnfItem) {
    try {
        ado::Recordset& decl = Abierto(bnfDecl);
        ado::Recordset& item = Abierto(bnfItem);
        // The row of the same tax, compared byte for byte as the lines are.
        const std::string tax = CampoTexto(bnfItem, "cbnftax");
        const bool existe =
            LiquidacionBusca(decl, [&] { return CampoTexto(bnfDecl, "cbnftax") == tax; });
        if (!existe) {
            decl.AddNew();
            decl.SetValue("ibnf", item.Value("ibnf"));
            decl.SetValue("nart", rt::Variant("0000"));
            decl.SetValue("cbnftax", item.Value("cbnftax"));
            const rt::Variant cero(static_cast<int32_t>(0));
            decl.SetValue("mbnf", cero);
            decl.SetValue("mbnfbas", cero);
            decl.SetValue("mbnfcoefic", cero);
        }
        decl.SetValue("mbnf",
                      Exacto(decl.Value("mbnf").ToDouble() + item.Value("mbnf").ToDouble()));
        return 0;
    } catch (const std::exception& e) {
        return Falla(e);
    }
}

}  // namespace murvo
