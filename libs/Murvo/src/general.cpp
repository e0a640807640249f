// The general budget of a post-shipment declaration: its start, which rebuilds the
// liquidation and publishes the declaration's variables for the tariff control.
#include "brumet/brumet.h"
#include "engine.h"
#include "rt/date.h"
#include "rt/decimal.h"

namespace murvo {

// Runs the start as a chain over the engine's current declaration: rebuild its lines and benefits,
// convert its amounts, build the variables, then save and close the sets. The steps before the
// save change the sets held in memory, and an early return skips the save. ConvertirMontosDdt
// leaves its results in the declaration's Importe fields, and FechaOper, set here, also dates the
// header that GrabarCabeceraLiq writes. That header takes its totals from the liquidation lines
// through SumarSaldoTipo, so the lines must be up to date before it is called.
int CPostEngine::IniciaPresupuestoGral() {
    try {
        if (!Decl) FaltaPuntero();
        CDatosDeclaracion& decl = *Decl;
        // A status code that cannot be read leaves the status as it was; the start goes on.
        MarcarCaratula(decl, 0);
        FechaOper = CampoTexto(decl.DDT, "dddtoficia");
        if (GenerarLit(decl, FechaOper) != 0) return 1;
        // Must follow GenerarLit, which deletes the old lines: a guarantee line added earlier
        // would go with them.
        if (AgregaLineaGarantia(decl.LIT, decl, FechaOper) != 0) return 1;
        if (ArmaBeneficiosCaratula(decl) != 0) return 1;
        CCotizador cot(CampoTexto(decl.DDT, "cddtimpexp"), CampoTexto(decl.DDT, "dddtoficia"),
                       CampoTexto(decl.DDT, "cddtbur"), Dbo);
        if (ConvertirMontosDdt(cot) != 0) return 1;
        // Built after the conversion so that it is given a declaration whose Importe fields
        // already hold liquidation-currency amounts.
        auto arma = std::make_unique<CArmaVariables>(decl, Dbo, FechaOper, SrvHost, WorkSpace);
        arma->Preparar(2, *this);
        RCom = arma->RCom;
        RGen = arma->RGen;
        RArt = arma->RArt;
        RSuf = arma->RSuf;
        RVen = arma->RVen;
        // Saving comes last, so a failure while building the variables stores nothing here. If the
        // save itself fails, the engine already holds the new collections.
        decl.Graba(*Dbo);
        decl.CierraRecordsets();
        return 0;
    } catch (const std::exception& e) {
        return Falla(e);
    }
}

int CPostEngine::ConvertirMontosDdt(CCotizador& cot) {
    if (!Decl) FaltaPuntero();
    CDatosDeclaracion& decl = *Decl;
    struct Monto {
        const char* monto;
        const char* moneda;
        double* destino;
        int indice;
    };
    Monto montos[] = {{"mddtfob", "cddtdevfob", &decl.ImporteFob, -1},
                      {"mddtfle", "cddtdevfle", &decl.ImporteFlete, -1},
                      {"mddtass", "cddtdevass", &decl.ImporteSeguro, -1}};
    ado::Recordset& ddt = Abierto(decl.DDT);
    // A zero amount needs no rate and keeps index -1. With FOB 1000, freight 0 and insurance 50 on
    // an empty resolver, the indexes are 0, -1 and 1. A null amount still needs its currency
    // resolved, so it can make the conversion fail.
    for (Monto& m : montos) {
        // An empty amount is not 0: it gets an entry that converts 0.
        const rt::Variant v = ddt.Value(m.monto);
        if (!v.IsNull() && v.ToDouble() == 0)
            *m.destino = 0;
        else
            m.indice =
                cot.AgregaALiq(CampoTexto(decl.DDT, m.monto), CampoTexto(decl.DDT, m.moneda));
    }
    if (!cot.Cotizar("LIQ", SrvHost, "")) {
        std::string texto;
        cot.UltimoError(texto);
        // Mensaje writes only into an empty buffer, so an older text would otherwise hide the
        // resolver's.
        MsgBuf.clear();
        Mensaje(texto);
        return 1;
    }
    // Reached only when every rate is known; after a failure, the amounts queued for conversion
    // keep their previous values.
    for (const Monto& m : montos)
        if (m.indice >= 0) *m.destino = cot.ValorConvertido(m.indice);
    return 0;
}

void CPostEngine::GrabarCabeceraLiq(CDatosDeclaracion& decl) {
    try {
        ado::Recordset& liq = Abierto(decl.LIQ);
        ado::Recordset& ddt = Abierto(decl.DDT);
        if (!Vacio(liq)) {
            liq.SetFilter(rt::Variant(""));
            // Removes the previous header rows before AddNew, so that a repeated call does not add
            // a second header.
            liq.Delete(ado::adAffectAll);
        }
        liq.AddNew();
        const std::string ext = CampoTexto(decl.DDT, "iddtext");
        // The bounds check keeps substr from throwing on a short identifier. "24001IC04000123X"
        // yields "24", "001" and, at position 15, "X"; with 15 characters or fewer the last piece
        // is empty.
        auto trozo = [&](size_t desde, size_t largo) {
            return rt::Variant(desde < ext.size() ? ext.substr(desde, largo) : std::string());
        };
        CConsultaRef ref(Dbo);
        auto codigo = [&](const char* grupo, int opcion) {
            std::string c;
            const int r = ref.DameCodigoPtr(grupo, opcion, c);
            // A result of 1 means the group has no such option and leaves the code empty; other
            // nonzero results are raised with the lookup's text.
            if (r != 0 && r != 1) rt::Raise(r, kProgId, ref.UltimoError());
            return rt::Variant(c);
        };
        const rt::Variant fecha(rt::Date::Parse(FechaOper));
        liq.SetValue("cliqexe", trozo(0, 2));
        liq.SetValue("cliqbur", trozo(2, 3));
        liq.SetValue("cliqtypdec", ddt.Value("ista"));
        liq.SetValue("nliqseq", ddt.Value("nddtseq"));
        liq.SetValue("cliqltecle", trozo(15, 1));
        liq.SetValue("iliq", ddt.Value("iddt"));
        liq.SetValue("iliqext", ddt.Value("iddtext"));
        liq.SetValue("cliqimpexp", ddt.Value("nddtimmioe"));
        liq.SetValue("cliqdsp", ddt.Value("cddtagr"));
        liq.SetValue("cliqtipref", codigo("TIPDOC", 2));
        liq.SetValue("cliqdocref", ddt.Value("iddt"));
        liq.SetValue("cliqnumexp", rt::Variant(""));
        liq.SetValue("cliqimp", ddt.Value("cddtimpexp"));
        liq.SetValue("cliqaut", codigo("AUTMAN", 0));
        liq.SetValue("dliqvto", rt::Variant());
        liq.SetValue("cliqeta", codigo("ETACPT", 1));
        liq.SetValue("cliqmon", codigo("TIPCMA", 1));
        liq.SetValue("cliqmotliq", codigo("MOTLIQ", 4));
        liq.SetValue("cliqtrapen", codigo("TRAPEN", 0));
        liq.SetValue("dliqemi", fecha);
        liq.SetValue("dliqmim", fecha);
        liq.SetValue("dliqeta", fecha);
        const std::string pagar = codigo("TIPTAX", 0).ToString();
        const std::string garantizar = codigo("TIPTAX", 1).ToString();
        liq.SetValue("mliq", rt::Variant(rt::Decimal::FromDouble(SumarSaldoTipo(decl.LIT, pagar))));
        liq.SetValue("mliqgar",
                     rt::Variant(rt::Decimal::FromDouble(SumarSaldoTipo(decl.LIT, garantizar))));
    } catch (const std::exception& e) {
        // Falla records the message, then the same exception goes on, so the caller must still
        // handle it.
        Falla(e);
        throw;
    }
}

// Type codes are compared exactly. Balances of 100.50 and 20 under the requested type and 30 under
// another give 120.50. The walk moves the cursor of the caller's own set and leaves it past the
// last row.
double CPostEngine::SumarSaldoTipo(const Rs& lineas, const std::string& tipo) {
    ado::Recordset& lit = Abierto(lineas);
    // MoveFirst fails on an empty set, hence the early 0. ADO reports a count of -1 when it cannot
    // determine one, and that also gives 0.
    if (Vacio(lit) || lit.RecordCount() <= 0) return 0;
    double total = 0;
    for (lit.MoveFirst(); !lit.Eof() && !lit.Bof(); lit.MoveNext())
        if (CampoTexto(lineas, "clittyp") == tipo) total += lit.Value("mlitsal").ToDouble();
    return total;
}

}  // namespace murvo
