// The tariff-variable builder: the driver and the first-failure record, the item's
// variables, the complementary data, suffixes and benefits, and the declaration's
// variables of an item budget and of the general budget.
#include "brumet/brumet.h"
#include "com/com.h"
#include "engine.h"
#include "rt/text.h"

namespace murvo {

namespace {

void Agrega(melquin::IVars& col, const std::string& nombre, const std::string& valor) {
    col.AddVar(nombre, valor, std::string());
}

// Each call makes a separate object, so the five collections share no variables.
VarsPtr NuevaColeccion() {
    return com::Create<melquin::IVars>("Ara.AraVars");
}

}  // namespace

// The five collections are created before the data is stored. The assignment of decl gives Datos
// the record sets the declaration holds, and the builders below move and filter those sets
// directly, which is why ArmaArt and ArmaCpl put filters back.
CArmaVariables::CArmaVariables(const CDatosDeclaracion& decl, Db db, std::string fecha,
                               std::string srvHost, std::string workSpace) {
    try {
        RCom = NuevaColeccion();
        RArt = NuevaColeccion();
        RGen = NuevaColeccion();
        RSuf = NuevaColeccion();
        RVen = NuevaColeccion();
        Datos = decl;
        Dbo = std::move(db);
        Fecha = std::move(fecha);
        SrvHost = std::move(srvHost);
        WorkSpace = std::move(workSpace);
    } catch (const std::exception& e) {
        Registra(e);
        throw;
    }
}

// The first failure wins: once ErrorTexto holds something, later calls return at once, so an outer
// catch can't overwrite the text recorded nearer the cause. An rt::Error gives both text and
// number. Any other exception gives only the pending error text, if there is one, and leaves
// ErrorCodigo as it was.
void CArmaVariables::Registra(const std::exception& e) {
    if (!ErrorTexto.empty()) return;
    if (const auto* err = dynamic_cast<const rt::Error*>(&e)) {
        ErrorTexto = err->Description();
        ErrorCodigo = err->Number();
    } else if (auto texto = TextoPendiente()) {
        ErrorTexto = *texto;
    }
}

// Type 1 builds the variables of one item; every other value builds those of the general budget,
// and RArt then stays empty. A failure is recorded, its text copied to the motor, and the
// exception thrown on, so the caller gets both.
void CArmaVariables::Preparar(int tipo, CPostEngine& motor) {
    ErrorTexto.clear();
    // All five are emptied whatever the type. ArmaCpl and ArmaVenGral only append, so without this
    // the complementary data, suffixes and benefits of the previous budget would be sent along
    // with the new ones.
    for (const VarsPtr* c : {&RArt, &RCom, &RSuf, &RGen, &RVen})
        if (*c) (*c)->RemoveAll();
    try {
        if (tipo == 1) {
            ArmaArt();
            ArmaComItem();
            ArmaRGenItem();
            ArmaSufItem();
            ArmaVenItem();
        } else {
            ArmaComGral();
            ArmaRGenGeneral(motor);
            ArmaSufGral();
            ArmaVenGral();
        }
    } catch (const std::exception& e) {
        Registra(e);
        motor.MsgBuf = ErrorTexto;
        // ErrorCodigo is set only for an rt::Error. For other exceptions it may still hold the
        // number of an earlier failure, so the motor's code is left alone.
        if (StatusDe(e)) motor.ErrCode = ErrorCodigo;
        throw;
    }
}

// The result is left-aligned in 18 characters with four decimals: 100 over 3 gives "33.3333"
// followed by eleven blanks. A quantity of zero gives 0.0000 instead of a division by zero.
std::string CArmaVariables::FormatoUnitario(double fob, double cantidad) {
    const long double unitario = cantidad == 0 ? 0.0L : static_cast<long double>(fob) / cantidad;
    return ConPunto(FormatoC("%-18.4Lf", unitario));
}

// ---- Item variables --------------------------------------------------------------------

void CArmaVariables::ArmaArt() {
    CConsultaRef ref(Dbo);
    if (!Datos.Articulos) FaltaPuntero();
    CTablasDdt& art = *Datos.Articulos;
    const Rs& a = art.RsArt;
    std::string iespnce = CampoTexto(a, "iespnce");
    Registrando([&] {
        melquin::IVars& col = *RArt;
        col.RemoveAll();
        std::string si, no;
        // Options 1 and 2 of group TABON give the codes used below for yes and no. DameCodigoPtr
        // reports a missing row by its return value and leaves the code empty, so in that case the
        // indicators go out empty.
        ref.DameCodigoPtr("TABON", 1, si);
        ref.DameCodigoPtr("TABON", 2, no);
        // The last character of iespnce is not sent: "12345678" goes out as "1234567". The test
        // matters because pop_back on an empty string is undefined.
        if (!iespnce.empty()) iespnce.pop_back();
        Agrega(col, "IESPNCE", iespnce);
        Agrega(col, "IESPNALGAT", CampoTexto(a, "iespnalgat"));
        Agrega(col, "CARTACU", CampoTexto(a, "lista"));
        Agrega(col, "SLLAMA", "1");
        Agrega(col, "CARTPAYORI", CampoTexto(a, "cartpayori"));
        Agrega(col, "CARTUSO", CampoTexto(a, "cartuso"));
        Agrega(col, "CARTPAYPRC", CampoTexto(a, "cartpayprc"));
        // Six decimals, so 2.5 becomes "2.500000". MARTUNITAR further down divides by the number
        // read back from this text, which keeps the unit price consistent with the quantity
        // actually sent.
        const std::string cantidad =
            ConPunto(FormatoC("%lf", Abierto(a).Value("qartuntdcl").ToDouble()));
        Agrega(col, "QARTUNTDCL", cantidad);
        Agrega(col, "CARTUNTDCL", CampoTexto(a, "cartuntdcl"));
        Agrega(col, "QARTKGRNET", ConPunto(CampoTexto(a, "qartkgrnet")));
        // The five amounts come from the article's own Liq members, not from columns of RsArt, so
        // those members must be filled in before the build.
        Agrega(col, "MARTFOB", FormatoDosDecimales(art.MartFobLiq));
        Agrega(col, "MARTASS", FormatoDosDecimales(art.MartAssLiq));
        Agrega(col, "MARTFLE", FormatoDosDecimales(art.MartFleLiq));
        Agrega(col, "MARTAJUDED", FormatoDosDecimales(art.MartAjuDedLiq));
        Agrega(col, "MARTAJUINC", FormatoDosDecimales(art.MartAjuIncLiq));
        const std::string valst = ConPunto(CampoTexto(a, "qartvalst"));
        // One column, qartvalst, feeds both variables.
        Agrega(col, "QARTVALPST", valst);
        Agrega(col, "QARTVALDST", valst);
        Agrega(col, "TOTFOBST", "");
        Agrega(col, "INDVALARA", "");

        std::string coeficiente;
        // For ordinal 1 of group IMPEXP an empty or zero coefficient goes out as "1.00000"; for
        // the other ordinals, and when the code isn't found, zero leaves the variable empty. A
        // coefficient other than zero has six decimals in both cases: 1.5 gives "1.500000".
        if (ref.DameAptrPtr("IMPEXP", CampoTexto(Datos.DDT, "cddtimpexp")) == 1) {
            if (CampoTexto(a, "martcoefic").empty() || CampoNumero(a, "martcoefic") == 0)
                coeficiente = "1.00000";
            else
                coeficiente = ConPunto(
                    FormatoC("%6.6Lf", static_cast<long double>(CampoNumero(a, "martcoefic"))));
        } else {
            const double c = Abierto(a).Value("martcoefic").ToDouble();
            if (c != 0) coeficiente = ConPunto(FormatoC("%6.6Lf", static_cast<long double>(c)));
        }
        Agrega(col, "MARTCOEFIC", coeficiente);
        Agrega(col, "MARTUNITAR", FormatoUnitario(art.MartFobLiq, NumeroInicial(cantidad)));
        Agrega(col, "QARTDE", CampoTexto(a, "qartde"));
        Agrega(col, "QARTUNTEST", CampoTexto(a, "qartuntest"));
        Agrega(col, "MARTINSTMP", ConPunto(CampoTexto(a, "martinstmp")));
        Agrega(col, "MARTINSCON", ConPunto(CampoTexto(a, "martinscon")));
        Agrega(col, "CARTTYP", CampoTexto(a, "carttyp"));
        const std::string prdfin = CampoTexto(a, "nartprdfin");
        Agrega(col, "NARTPRDFIN", prdfin);
        // Both an empty nartprdfin and the exact text "0" count as no; any other text counts as
        // yes.
        Agrega(col, "LAPI", (prdfin.empty() || prdfin == "0") ? no : si);

        ado::Recordset& dcn = Abierto(art.RsDcn);
        // The answer is yes only when the article has rows in RsDcn and none of them carries the
        // yes code in cdcnncm. Three rows without that code give yes, one row with it among them
        // gives no, and an empty set also gives no.
        std::string indncm = no;
        if (!Vacio(dcn)) {
            dcn.MoveFirst();
            // Comillas doubles any quote in the code, because the filter is a text with the value
            // written into it, not a bound parameter.
            dcn.SetFilter(rt::Variant("cdcnncm = '" + Comillas(si) + "'"));
            indncm = Vacio(dcn) ? si : no;
            // The filter is dropped so that the next reader of RsDcn sees all the rows again.
            dcn.SetFilter(rt::Variant(""));
        }
        Agrega(col, "INDNCM", indncm);
    });
}

// ---- Complementary data, suffixes and benefits -----------------------------------------

void CArmaVariables::ArmaCpl(melquin::IVars& col, bool igual, const std::string& nart) {
    // Article "0000" stands for the declaration and selects its CPL set; any other number selects
    // RsCpl of the current article, whatever that number is. With no article loaded the set is
    // null and Abierto raises. Rows are appended to col without emptying it, so several calls can
    // fill one collection.
    Registrando([&] {
        const Rs& set =
            nart == "0000" ? Datos.CPL : (Datos.Articulos ? Datos.Articulos->RsCpl : Rs());
        ado::Recordset& cpl = Abierto(set);
        if (Vacio(cpl)) return;
        cpl.MoveFirst();
        // A row without the suffix mark is complementary data.
        cpl.SetFilter(rt::Variant(igual ? "ICPLDIF = 'S'" : "ICPLDIF <> 'S' OR ICPLDIF = Null"));
        // The filter has to go on failure too. The same set is read again with the opposite
        // filter, and a leftover one could make the Vacio test at the top take the set for empty
        // and skip its rows.
        try {
            if (!Vacio(cpl))
                for (cpl.MoveFirst(); !cpl.Eof(); cpl.MoveNext())
                    Agrega(col, CampoTexto(set, "CCPL"), CampoTexto(set, "MCPL"));
        } catch (...) {
            cpl.SetFilter(rt::Variant(""));
            throw;
        }
        cpl.SetFilter(rt::Variant(""));
    });
}

// RCom receives the declaration's rows first and the article's after them, through two calls that
// append.
void CArmaVariables::ArmaComItem() {
    ArmaCpl(*RCom, false, "0000");
    if (!Datos.Articulos) FaltaPuntero();
    ArmaCpl(*RCom, false, CampoTexto(Datos.Articulos->RsArt, "nart"));
}

// Only the article's suffix rows are taken here; those of the declaration go out with the general
// budget, in ArmaSufGral.
void CArmaVariables::ArmaSufItem() {
    if (!Datos.Articulos) FaltaPuntero();
    ArmaCpl(*RSuf, true, CampoTexto(Datos.Articulos->RsArt, "nart"));
}

// Each code in csrg becomes the name of a variable with an empty value. With no rows a single "*"
// is sent, the same entry that ArmaVenGral sends for the general budget.
void CArmaVariables::ArmaVenItem() {
    RVen->RemoveAll();
    if (!Datos.Articulos) FaltaPuntero();
    const Rs& set = Datos.Articulos->RsSrg;
    ado::Recordset& srg = Abierto(set);
    // Tested before MoveFirst, which fails on a set without rows.
    if (srg.RecordCount() == 0) {
        Agrega(*RVen, "*", "");
        return;
    }
    for (srg.MoveFirst(); !srg.Eof(); srg.MoveNext()) Agrega(*RVen, CampoTexto(set, "csrg"), "");
}

void CArmaVariables::ArmaComGral() {
    ArmaCpl(*RCom, false, "0000");
}

void CArmaVariables::ArmaSufGral() {
    ArmaCpl(*RSuf, true, "0000");
}

void CArmaVariables::ArmaVenGral() {
    Agrega(*RVen, "*", "");
}

// ---- Declaration variables -------------------------------------------------------------

namespace {

// CSTAREGARA of the destination type valid at the date; fails without a current row.
std::string RegimenArancel(CConsultaRef& ref, const Rs& ddt, const std::string& fecha) {
    Rs sta;
    // The start date is included and the end date is not: a row that ends on the given day no
    // longer matches. If several rows match, the one with the earliest start is used, because the
    // query sorts by DSTAEFF.
    ref.LeeRefVigente("STA", "ISTA", CampoTexto(ddt, "ista"), fecha, "DSTAEFF", "DSTAFIN", sta);
    // LeeRefVigente returns its failures as a status and leaves sta null, for instance when the
    // date is not ten characters long. Abierto turns that into an exception, so the build stops
    // instead of going on without a regime.
    const std::string regimen = Abierto(sta).Value("cstaregara").ToString();
    sta->Close();
    return regimen;
}

}  // namespace

void CArmaVariables::ArmaRGenItem() {
    Registrando([&] {
        melquin::IVars& col = *RGen;
        col.RemoveAll();
        CConsultaRef ref(Dbo);
        const Rs& d = Datos.DDT;
        Agrega(col, "CSTAREGARA", RegimenArancel(ref, d, Fecha));
        // "I" marks the item level; ArmaRGenGeneral sends "C".
        Agrega(col, "NIVEL", "I");
        Agrega(col, "DDDTOFICIA", CCalendario::SinBarras(Fecha));
        // The lists name the columns in lower case, and the same name in capitals is the variable,
        // so a column can join a list only if the two names agree.
        for (const char* c : {"cddtbur", "ista", "cddtimpexp", "cddtagr", "nddtimmioe", "cddtmot"})
            Agrega(col, rt::UCase(c), CampoTexto(d, c));
        // Three outcomes: ordinal 1 gives SI, 2 gives NO, and everything else gives MT, including
        // a code that isn't found (-1) or a failed lookup. The general budget has no MT.
        const int iva = ref.DameAptrPtr("TABON", CampoTexto(d, "cddtiva"));
        Agrega(col, "CDDTIVA", iva == 1 ? "SI" : iva == 2 ? "NO" : "MT");
        // Cut to 40 characters here, while the general budget sends the column whole.
        Agrega(col, "LDDTNOMFOD", rt::Left(CampoTexto(d, "lddtnomfod"), 40));
        for (const char* c : {"cddtdevfob", "cddtdevfle", "cddtdevass", "cddtburdst", "cddtpaidst",
                              "qddtregsus", "cddtincote", "idal", "nddtnumcvt"})
            Agrega(col, rt::UCase(c), CampoTexto(d, c));
        Agrega(col, "MDDTFOB", FormatoDosDecimales(Datos.ImporteFob));
        Agrega(col, "MDDTASS", FormatoDosDecimales(Datos.ImporteSeguro));
        Agrega(col, "MDDTFLE", FormatoDosDecimales(Datos.ImporteFlete));
        Agrega(col, "CDDTFACPAG", CampoTexto(d, "cddtfacpag"));
        // The row under the cursor is read without moving to the first one; when the cursor stands
        // on no row, IBINSCR goes out empty.
        ado::Recordset& cib = Abierto(Datos.CIB);
        Agrega(col, "IBINSCR", (cib.Eof() || cib.Bof()) ? "" : CampoTexto(Datos.CIB, "ccibexento"));
    });
}

// Unlike the item's version, this one has no Registrando around it; its failures are recorded by
// the catch in Preparar. The motor is needed only for the invoice check.
void CArmaVariables::ArmaRGenGeneral(CPostEngine& motor) {
    melquin::IVars& col = *RGen;
    col.RemoveAll();
    CConsultaRef ref(Dbo);
    const Rs& d = Datos.DDT;
    auto texto = [&](const char* c) { Agrega(col, rt::UCase(c), CampoTexto(d, c)); };
    auto sinBarras = [&](const char* c) {
        Agrega(col, rt::UCase(c), CCalendario::SinBarras(CampoTexto(d, c)));
    };
    Agrega(col, "CSTAREGARA", RegimenArancel(ref, d, Fecha));
    Agrega(col, "NIVEL", "C");
    Agrega(col, "DDDTOFICIA", CCalendario::SinBarras(Fecha));
    for (const char* c : {"cddtbur", "ista", "cddtimpexp", "cddtagr", "nddtimmioe", "cddtmot"})
        texto(c);
    // Only ordinal 1 gives SI; all other results, a failed lookup included, give NO.
    Agrega(col, "CDDTIVA", ref.DameAptrPtr("TABON", CampoTexto(d, "cddtiva")) == 1 ? "SI" : "NO");
    texto("cddttransp");
    sinBarras("dddtarvtrn");
    // Written out because the variable and the column cddtmdetrn are spelled differently, so texto
    // can't be used.
    Agrega(col, "CDDTMEDTRN", CampoTexto(d, "cddtmdetrn"));
    for (const char* c : {"cddtpaytrn", "cddtburdst", "cddtpaidst", "cddtmrqnum", "nddtimmtrn"})
        texto(c);
    sinBarras("dddtvenemb");
    for (const char* c : {"qddtregsus", "cddtincote", "cddtdep", "idal", "nddtnumcvt"}) texto(c);
    sinBarras("dddtdjv");
    // These amounts take the text of the Variant conversion, not the fixed two decimals of the
    // item level.
    Agrega(col, "MDDTFOB", rt::Variant(Datos.ImporteFob).ToString());
    Agrega(col, "MDDTASS", rt::Variant(Datos.ImporteSeguro).ToString());
    Agrega(col, "MDDTFLE", rt::Variant(Datos.ImporteFlete).ToString());
    for (const char* c : {"cddtfacpag", "lddtnomfod", "cddtdevfob", "cddtdevfle", "cddtdevass",
                          "itit", "cddtpfxtit", "idso", "cddtfalsob", "cddtfraafe"})
        texto(c);

    std::string totp, totg, totc;
    TotalesLiquidacion(totp, totg);
    TotalBeneficios(totc);
    Agrega(col, "TOTP", totp);
    Agrega(col, "TOTG", totg);
    Agrega(col, "TOTC", totc);

    std::string mplazo;
    // MPLAZO, MIGCO, FACTURAS, CORIGEN and TITULO exist only when MultaPlazo returns something
    // other than zero. Otherwise they are absent from the collection, not sent empty.
    if (MultaPlazo(Fecha, mplazo) != 0) {
        std::string si, no;
        ref.DameCodigoPtr("TABON", 1, si);
        ref.DameCodigoPtr("TABON", 2, no);
        Agrega(col, "MPLAZO", mplazo);
        std::string migco;
        IndicadorMigco(Fecha, migco);
        Agrega(col, "MIGCO", migco);
        // Kept in one variable so the check runs once and FACTURAS and TITULO can't disagree.
        const bool facturas = motor.FacturaPresentada(Datos, Fecha) != 0;
        Agrega(col, "FACTURAS", facturas ? si : no);
        Agrega(col, "CORIGEN", RevisaCertificadoOrigen(Fecha) != 0 ? si : no);
        // The transport-title indicator follows the invoice check, as the server expects.
        Agrega(col, "TITULO", facturas ? si : no);
    }
    // From here on the variables are added whatever MultaPlazo returned.
    std::string basimp, tld, bultos;
    SumaBeneficiosItems(basimp);
    Agrega(col, "MDDTBASIMP", basimp);
    CodigoTld(Fecha, tld);
    Agrega(col, "TLD", tld);
    NaturalezaBultos(bultos);
    Agrega(col, "CBULNATEMB", bultos);
}

}  // namespace murvo
