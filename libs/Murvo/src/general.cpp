// The general budget of a post-shipment declaration: its start, which rebuilds the
// liquidation and publishes the declaration's variables for the tariff control.
#include "brumet/brumet.h"
#include "engine.h"

namespace murvo {

int CPostEngine::IniciaPresupuestoGral() {
    try {
        if (!Decl) FaltaPuntero();
        CDatosDeclaracion& decl = *Decl;
        // A status code that cannot be read leaves the status as it was; the start goes on.
        MarcarCaratula(decl, 0);
        FechaOper = CampoTexto(decl.DDT, "dddtoficia");
        if (GenerarLit(decl, FechaOper) != 0) return 1;
        if (AgregaLineaGarantia(decl.LIT, decl, FechaOper) != 0) return 1;
        if (ArmaBeneficiosCaratula(decl) != 0) return 1;
        CCotizador cot(CampoTexto(decl.DDT, "cddtimpexp"), CampoTexto(decl.DDT, "dddtoficia"),
                       CampoTexto(decl.DDT, "cddtbur"), Dbo);
        if (ConvertirMontosDdt(cot) != 0) return 1;
        auto arma = std::make_unique<CArmaVariables>(decl, Dbo, FechaOper, SrvHost, WorkSpace);
        arma->Preparar(2, *this);
        RCom = arma->RCom;
        RGen = arma->RGen;
        RArt = arma->RArt;
        RSuf = arma->RSuf;
        RVen = arma->RVen;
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
        MsgBuf.clear();
        Mensaje(texto);
        return 1;
    }
    for (const Monto& m : montos)
        if (m.indice >= 0) *m.destino = cot.ValorConvertido(m.indice);
    return 0;
}

}  // namespace murvo
