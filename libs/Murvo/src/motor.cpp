// The engine state, the operation start, the item budget with its conversions, the
// general-segment status and the invoice fact of the general budget.
#include "brumet/brumet.h"
#include "com/com.h"
#include "engine.h"
#include "rt/decimal.h"

namespace murvo {

namespace {

constexpr size_t kMsgBufCaracteres = 999;
constexpr int kMaxSubitems = 300;

// The text cut to its first 999 characters (UTF-8 sequences kept whole).
std::string Ajusta(const std::string& texto) {
    size_t caracteres = 0;
    for (size_t i = 0; i < texto.size(); ++i) {
        // Only a byte that is not a UTF-8 continuation (10xxxxxx) starts a character, so the cut
        // falls just before the 1000th character. A text of 999 two-byte letters, 1998 bytes long,
        // passes whole.
        if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80) {
            if (caracteres == kMsgBufCaracteres) return texto.substr(0, i);
            ++caracteres;
        }
    }
    return texto;
}

rt::Variant Monto(double v) {
    return rt::Variant(rt::Decimal::FromDouble(v));
}

}  // namespace

void CPostEngine::Mensaje(const std::string& texto) {
    // The first message wins: the method nearest the failure sets its text, and Mensaje calls made
    // on the way out do not replace it.
    if (MsgBuf.empty()) MsgBuf = Ajusta(texto);
}

// Turns a caught exception into a message and a result that is never 0, since callers read 0 as
// success; an error numbered 0 therefore gives 1.
int CPostEngine::Falla(const std::exception& e) {
    if (const auto* err = dynamic_cast<const rt::Error*>(&e)) {
        Mensaje(std::to_string(err->Number()) + " - " + err->Description());
        return err->Number() == 0 ? 1 : static_cast<int>(err->Number());
    }
    if (auto texto = TextoPendiente()) Mensaje(*texto);
    return 1;
}

int CPostEngine::IniciaOperacion(const Db& db, const std::string& iddt, const std::string& nart,
                                 const std::string& fechaOper) {
    try {
        Dbo = db;
        FechaOper = fechaOper;
        Iddt = iddt;
        // Decl is emptied before the new declaration is built, so if the constructor throws, later
        // calls meet a null Decl and not the previous operation's data.
        Decl.reset();
        Decl = std::make_unique<CDatosDeclaracion>(db, iddt, nart);
        RecLit.reset();
        RecSaldo.reset();
        RecPago.reset();
        return 0;
    } catch (const std::exception& e) {
        return Falla(e);
    }
}

// ---- General-segment status ------------------------------------------------------------

int CPostEngine::CaratulaValida(CDatosDeclaracion& decl) {
    CConsultaRef ref(Dbo);
    std::string valido;
    const int r = ref.DameCodigoPtr("STADDT", 1, valido);
    if (r != 0) {
        ErrText = ref.UltimoError();
        return r;
    }
    return CampoTexto(decl.DDT, "cddtstusgg") == valido ? 1 : 0;
}

int CPostEngine::MarcarCaratula(CDatosDeclaracion& decl, int modo) {
    // The earlier state is this method's result, so it must be read before SetValue overwrites
    // cddtstusgg. Mode 1 writes the first STADDT code, any other mode the second.
    const int previo = CaratulaValida(decl);
    CConsultaRef ref(Dbo);
    std::string codigo;
    const int r = ref.DameCodigoPtr("STADDT", modo == 1 ? 1 : 2, codigo);
    if (r != 0) {
        ErrText = ref.UltimoError();
        return r;
    }
    Abierto(decl.DDT).SetValue("cddtstusgg", rt::Variant(codigo));
    return previo;
}

// ---- Item budget -----------------------------------------------------------------------

int CPostEngine::PresupuestarArticulos(Rs& recDep, double& pBasimp, double& pBasdiv) {
    try {
        if (!Decl) FaltaPuntero();
        CDatosDeclaracion& decl = *Decl;
        CConsultaRef ref(Dbo);
        std::string invalido;
        int r = ref.DameCodigoPtr("STADDT", 2, invalido);
        if (r != 0) {
            ErrText = ref.UltimoError();
            return r;
        }
        // The second STADDT code stands in cddtstudev while the budget runs. The first replaces it
        // only after the items and the builder have finished, so an early return leaves the set
        // marked with the second.
        Abierto(decl.DDT).SetValue("cddtstudev", rt::Variant(invalido));
        r = MarcarCaratula(decl, 0);
        if (r != 0) return r;

        const std::string oficia = CampoTexto(decl.DDT, "dddtoficia");
        CCotizador cot(CampoTexto(decl.DDT, "cddtimpexp"), oficia, CampoTexto(decl.DDT, "cddtbur"),
                       Dbo);
        if (!decl.Articulos) FaltaPuntero();
        CTablasDdt& art = *decl.Articulos;
        ado::Recordset& rsArt = Abierto(art.RsArt);
        if (!Vacio(rsArt)) rsArt.MoveFirst();
        // Each pass works on the current row of RsArt, so the methods it calls must not move that
        // set. pBasimp and pBasdiv are overwritten by each item: the caller receives the last
        // item's values, not a sum.
        for (; r == 0 && !rsArt.Eof(); rsArt.MoveNext()) {
            if (Estado) {
                std::string texto = Cadena(kStrValidandoItem);
                // The message must contain "%s": without it find gives npos and replace throws,
                // which ends the budget through the catch.
                texto.replace(texto.find("%s"), 2, CampoTexto(art.RsArt, "nart"));
                Estado(texto);
            }
            r = PresupuestarArticulo(cot, decl, oficia, art, pBasimp, pBasdiv);
            if (r != 0) return r;
        }

        // The builder reads the item's row where the loop began.
        if (!Vacio(rsArt)) rsArt.MoveFirst();
        if (Estado) Estado(Cadena(kStrPreparando));
        auto arma = std::make_unique<CArmaVariables>(decl, Dbo, FechaOper, SrvHost, WorkSpace);
        arma->Preparar(1, *this);
        recDep = decl.DEP;
        RCom = arma->RCom;
        RGen = arma->RGen;
        RArt = arma->RArt;
        RSuf = arma->RSuf;
        RVen = arma->RVen;

        std::string valido;
        r = ref.DameCodigoPtr("STADDT", 1, valido);
        if (r != 0) {
            MsgText = ref.UltimoError();
            Mensaje(MsgText);
            return r;
        }
        // The state is set before Graba so that it is part of what is saved, and the sets are
        // closed only afterwards.
        Abierto(decl.DDT).SetValue("cddtstudev", rt::Variant(valido));
        decl.Graba(*Dbo);
        decl.CierraRecordsets();
        return 0;
    } catch (const std::exception& e) {
        return Falla(e);
    }
}

// The order of steps matters, as each reads what earlier ones wrote: subitem totals, valuation,
// conversion, tax base, and last the base converted to the currency in cddtdevfob.
int CPostEngine::PresupuestarArticulo(CCotizador& cot, CDatosDeclaracion& decl,
                                      const std::string& oficia, CTablasDdt& art, double& pBasimp,
                                      double& pBasdiv) {
    CConsultaRef ref(Dbo);
    const int ordinal = ref.DameAptrPtr("IMPEXP", CampoTexto(decl.DDT, "cddtimpexp"));
    const bool tipoA = ordinal == 0;
    ado::Recordset& rsArt = Abierto(art.RsArt);
    if (!tipoA) {
        const double c = CampoNumero(art.RsArt, "martcoefic");
        // A coefficient of 0 becomes 1, because the base below is multiplied by it and would
        // otherwise be 0.
        rsArt.SetValue("martcoefic", Monto(c == 0 ? 1.0 : c));
    }

    if (CTablasDdt::TieneSubitems(art.RsSbt)) {
        ado::Recordset& sbt = *art.RsSbt;
        double fob = 0, cantidad = 0, de = 0;
        int filas = 0;
        for (sbt.MoveFirst(); !sbt.Eof(); sbt.MoveNext()) {
            // The "0000" row counts toward the limit though it adds nothing to the totals. The
            // 301st row stops the walk, and the check after the loop refuses the item before its
            // totals are written.
            if (++filas > kMaxSubitems) break;
            if (CampoTexto(art.RsSbt, "isbt") == "0000") continue;
            const double q = CampoNumero(art.RsSbt, "qsbtuntdcl");
            const double f = CampoNumero(art.RsSbt, "msbtfob");
            if (q != 0) sbt.SetValue("msbtunitar", Monto(f / q));
            sbt.SetValue("qsbtuntdsp", sbt.Value("qsbtuntdcl"));
            sbt.SetValue("lsbtmarca", rt::Variant(""));
            fob += f;
            cantidad += q;
            de += CampoNumero(art.RsSbt, "qsbtde");
        }
        if (filas > kMaxSubitems) {
            MsgText = Cadena(kStrSubitems);
            Mensaje(MsgText);
            return 1;
        }
        // The subitem sums replace the item's own figures before the valuation, which divides by
        // qartuntdcl and takes its shares from martfob.
        rsArt.SetValue("martfob", Monto(fob));
        rsArt.SetValue("qartuntdcl", Monto(cantidad));
        rsArt.SetValue("qartde", Monto(de));
    }

    CValorizaItem valoriza(Dbo, &decl, &art, oficia);
    valoriza.Valoriza(decl, art);

    if (ConvertirMontos(cot, decl, art) != 0) {
        MsgText = ErrText.empty() ? Cadena(kStrNoDocumentado) : ErrText;
        Mensaje(MsgText);
        return static_cast<int>(ErrCode);
    }
    rsArt.SetValue("martfobdol", Monto(art.MartFobLiq));

    double base;
    // With FOB 1000, insurance 10, freight 90, included adjustment 20 and deducted 5, this branch
    // gives 1115. The other leaves out insurance and freight: with martinstmp 15 and coefficient 1
    // it gives 1000.
    if (tipoA) {
        base = art.MartAssLiq + art.MartFleLiq + art.MartAjuIncLiq + art.MartFobLiq -
               art.MartAjuDedLiq;
    } else {
        base = (art.MartAjuIncLiq + art.MartFobLiq - art.MartAjuDedLiq -
                CampoNumero(art.RsArt, "martinstmp")) *
               CampoNumero(art.RsArt, "martcoefic");
    }
    pBasimp = base;
    // The base must be in the row before the next step, which reads it back from there as text for
    // the converter.
    rsArt.SetValue("MARTBASIMP", Monto(base));

    const int i =
        cot.AgregaDesdeLiq(CampoTexto(art.RsArt, "martbasimp"), CampoTexto(decl.DDT, "cddtdevfob"));
    if (!cot.Cotizar("LIQ", SrvHost, "")) {
        ErrCode = cot.UltimoError(ErrText);
        MsgText = ErrText;
        Mensaje(MsgText);
        return static_cast<int>(ErrCode);
    }
    pBasdiv = cot.ValorConvertido(i);
    rsArt.SetValue("martbasdiv", Monto(pBasdiv));
    // An item with subitems gets 0 here because its quantity was copied row by row into
    // qsbtuntdsp.
    rsArt.SetValue("qartuntdsp", CTablasDdt::TieneSubitems(art.RsSbt)
                                     ? rt::Variant(static_cast<int32_t>(0))
                                     : rsArt.Value("qartuntdcl"));
    return 0;
}

// Quotes the header amounts first and the item's amounts second. The header indices are read after
// the second quote, so the converter must keep its earlier entries between the two.
int CPostEngine::ConvertirMontos(CCotizador& cot, CDatosDeclaracion& decl, CTablasDdt& art) {
    struct Cabecera {
        const char* monto;
        const char* moneda;
        double* destino;
        // -1 marks an amount of 0 that was not given to the converter; its destination is set to 0
        // directly.
        int indice = -1;
    };
    Cabecera cab[] = {{"mddtfob", "cddtdevfob", &decl.ImporteFob},
                      {"mddtfle", "cddtdevfle", &decl.ImporteFlete},
                      {"mddtass", "cddtdevass", &decl.ImporteSeguro}};
    ado::Recordset& ddt = Abierto(decl.DDT);
    for (Cabecera& c : cab) {
        if (ddt.Value(c.monto).ToDouble() != 0)
            c.indice =
                cot.AgregaALiq(CampoTexto(decl.DDT, c.monto), CampoTexto(decl.DDT, c.moneda));
        else
            *c.destino = 0;
    }
    if (!cot.Cotizar("LIQ", SrvHost, "")) {
        ErrCode = cot.UltimoError(ErrText);
        return 1;
    }
    const std::string devFob = CampoTexto(decl.DDT, "cddtdevfob");
    ado::Recordset& rsArt = Abierto(art.RsArt);
    int iArt[4];
    const char* columnas[] = {"martfob", "martajuinc", "martajuded", "martunitar"};
    for (int k = 0; k < 4; ++k)
        iArt[k] = cot.AgregaALiq(FormatoC("%lf", rsArt.Value(columnas[k]).ToDouble()), devFob);
    int iFle = -1, iAss = -1;
    // The same art serves each item in turn, so an amount of 0 must clear its field; otherwise the
    // previous item's freight would enter this item's base.
    if (CampoNumero(art.RsArt, "martfle") != 0)
        iFle = cot.AgregaALiq(CampoTexto(art.RsArt, "martfle"), CampoTexto(decl.DDT, "cddtdevfle"));
    else
        art.MartFleLiq = 0;
    if (CampoNumero(art.RsArt, "martass") != 0)
        iAss = cot.AgregaALiq(CampoTexto(art.RsArt, "martass"), CampoTexto(decl.DDT, "cddtdevass"));
    else
        art.MartAssLiq = 0;
    if (!cot.Cotizar("LIQ", SrvHost, "")) {
        ErrCode = cot.UltimoError(ErrText);
        return 1;
    }
    // With a header FOB of 0 there is no rate to read, and CotizDolar keeps the value it had.
    if (cab[0].indice >= 0) CotizDolar = cot.TasaEn(cab[0].indice);
    for (const Cabecera& c : cab)
        if (c.indice >= 0) *c.destino = cot.ValorConvertido(c.indice);
    art.MartFobLiq = cot.ValorConvertido(iArt[0]);
    art.MartAjuIncLiq = cot.ValorConvertido(iArt[1]);
    art.MartAjuDedLiq = cot.ValorConvertido(iArt[2]);
    art.MartUnitarLiq = cot.ValorConvertido(iArt[3]);
    if (iFle >= 0 && CampoNumero(art.RsArt, "martfle") != 0)
        art.MartFleLiq = cot.ValorConvertido(iFle);
    if (iAss >= 0 && CampoNumero(art.RsArt, "martass") != 0)
        art.MartAssLiq = cot.ValorConvertido(iAss);
    return 0;
}

// ---- Invoice presented -----------------------------------------------------------------

int CPostEngine::FacturaPresentada(CDatosDeclaracion& decl, const std::string& fecha) {
    try {
        if (StaExigeFactura(CampoTexto(decl.DDT, "ista"), fecha) == 0) return 0;
        std::string codigo;
        DocPorDesignacion(1, codigo);
        return DocPresentadoCaratula(decl, codigo);
    } catch (const std::exception& e) {
        // The error is thrown on after its message is stored, because Falla can return 1, which a
        // caller would take for a presented invoice.
        Falla(e);
        throw;
    }
}

int CPostEngine::StaExigeFactura(const std::string& ista, const std::string& fecha) {
    CConsultaRef ref(Dbo);
    Rs rs;
    const int r = ref.LeeRefVigente("STA", "ISTA", ista, fecha, "DSTAEFF", "DSTAFIN", rs);
    // A negative result is a failed read and raises, so that it is not mistaken for a state that
    // asks for no invoice.
    if (r < 0) rt::Raise(r, kProgId, ref.UltimoError());
    if (r == 0) {
        Abierto(rs).Close();
        return 0;
    }
    const std::string cstafac = CampoTexto(rs, "cstafac");
    rs->Close();
    return ref.DameAptrPtr("TABON", cstafac) == 1 ? 1 : 0;
}

void CPostEngine::DocPorDesignacion(int opcion, std::string& codigo) {
    CConsultaRef ref(Dbo);
    std::string designacion, texto;
    const int r = ref.DameCodigoPtr("CODDOC", opcion, designacion, texto);
    ErrCode = r;
    if (r != 0) {
        ErrText = ref.UltimoError();
        // Unlike Mensaje, this replaces any earlier message. The raised number is kept negative: a
        // positive lookup code becomes -1.
        MsgBuf = Ajusta(ErrText);
        rt::Raise(r < 0 ? r : -1, kProgId, ErrText);
    }
    // Several documents can share the designation; the order makes the choice repeatable, the
    // earliest ddocini and then the lowest cdoc.
    Rs rs = Consulta(*Dbo, "SELECT cdoc FROM DOC WHERE cdocint = ? ORDER BY ddocini, cdoc",
                     {rt::Variant(designacion)});
    if (Vacio(*rs)) {
        codigo.clear();
    } else {
        rs->MoveFirst();
        codigo = CampoTexto(rs, "CDOC");
    }
    rs->Close();
}

int CPostEngine::DocPresentadoCaratula(CDatosDeclaracion& decl, const std::string& documento) {
    CConsultaRef ref(Dbo);
    std::string si;
    ref.DameCodigoPtr("TABON", 1, si);
    if (!decl.Articulos) FaltaPuntero();
    ado::Recordset& dvd = Abierto(decl.Articulos->RsDvd);
    dvd.SetFilter(rt::Variant("nart = '0000' and cdvddoc = '" + Comillas(documento) +
                              "' and cdvdprsdoc = '" + Comillas(si) + "'"));
    const bool hallado = !Vacio(dvd);
    // The set is shared with other methods, so the filter is lifted before returning, and the
    // result has to be taken while it is still in force.
    dvd.SetFilter(rt::Variant(""));
    return hallado ? 1 : 0;
}

// ---- Item valuation --------------------------------------------------------------------

CValorizaItem::CValorizaItem(const Db& db, CDatosDeclaracion* decl, CTablasDdt* art,
                             std::string fecha)
    : ref_(db), fecha_(std::move(fecha)), decl_(decl), art_(art) {}

void CValorizaItem::Valoriza(CDatosDeclaracion& decl, CTablasDdt& art) {
    ado::Recordset& rsArt = Abierto(art.RsArt);
    Abierto(decl.DDT);
    auto F = [&] { return CampoNumero(art.RsArt, "martfob"); };
    auto D = [&] { return CampoNumero(decl.DDT, "mddtfob"); };
    auto escribe = [&](const char* columna, double v) {
        rsArt.SetValue(columna, v == 0 ? rt::Variant(static_cast<int32_t>(0)) : Monto(v));
    };

    const double q = CampoNumero(art.RsArt, "qartuntdcl");
    // The offset is a float widened to double, not exactly 0.00005, so rewriting the literal as a
    // double can change the last digits. A quantity of 0 gives a unit price of 0.
    escribe("martunitar", q != 0 ? F() / q + static_cast<double>(0.00005f) : 0);
    // Freight and insurance are shared by FOB: an item of 250 in a header of 1000 takes a quarter,
    // so a freight of 80 gives 20. A header FOB of 0 gives 0.
    escribe("martfle", D() != 0 ? (F() / D()) * CampoNumero(decl.DDT, "mddtfle") : 0);
    escribe("martass", D() != 0 ? (F() / D()) * CampoNumero(decl.DDT, "mddtass") : 0);

    ado::Recordset& tpr = Abierto(decl.TPR);
    // The adjustments use the same share but are written only when they are not 0; otherwise the
    // row keeps the values it already had.
    if (tpr.RecordCount() > 0 && D() != 0) {
        // An included adjustment counts whenever it is not 0, as the deducted one does;
        // an adjustment left empty (Null) is none.
        const double inc = CampoNumero(decl.TPR, "mtprajuinc");
        if (inc != 0) escribe("martajuinc", (F() / D()) * inc);
        const double ded = CampoNumero(decl.TPR, "mtprajuded");
        if (ded != 0) escribe("martajuded", (F() / D()) * ded);
    }
}

}  // namespace murvo
