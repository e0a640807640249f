// The total validation run: the not-validated items of the declaration in course, one
// after the other, through the destination-type rule row, the field checks, the sub-table
// checks, the budget, the storage of its results and the upload. Every failure becomes a
// row of the batch log; the run ends with the documents frame, the error list or the cover
// adjustment.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/frmErroresComp.h"
#include "core/later/ValidacionTotal.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "items/BatchFnc.h"
#include "items/DescRotulo.h"
#include "items/ItemDb.h"
#include "items/PresupDoc.h"
#include "items/TotalesItems.h"
#include "items/frmBatch.h"
#include "items/textos_batch.h"
#include "rt/error.h"
#include "rt/text.h"

namespace BatchFnc {

namespace {

using items::frmBatch;
namespace txt = items::textos;

// What the run holds for the item in course.
struct Item {
    frmBatch& f;
    ado::Recordset& art;
    ado::Recordset& gea;
    std::string nart;
    std::string nartext;
    bool error = false;

    ado::Field Campo(const char* columna) { return art[columna]; }
    std::string Texto(const char* columna) { return UtilFnc::NzStr(art[columna]); }
    rt::Decimal Numero(const char* columna) { return UtilFnc::NzDec(art[columna]); }
    // The usage code of the rule row's letter for that field.
    int32_t Uso(const char* columna) {
        return BCompartido::CodigoIndicador(UtilFnc::NzStr(gea[columna]));
    }
    items::CAraCall& Llamada() { return *f.gAraCall; }
    // A failed check with a message number (or a server's text, logged as -9999).
    void Falla(const char* operacion, const std::string& mensaje) {
        GrabaFallaBatch(nartext, operacion, mensaje);
        error = true;
    }
    // A failed check that hands back a whole message text.
    void FallaTexto(const char* operacion, const std::string& numero, const std::string& texto) {
        BCompartido::GrabaErrorRs(nartext, operacion, numero, texto, "", "");
        error = true;
    }
};

// The item marked not validated. The run chose items not validated, so most of them hold
// that state already: it is written only where the row (read ahead with the item's
// others) holds another.
void Invalida(const std::string& nart) {
    CDataBase& db = Globales::DataBase();
    const std::string& inv = Globales::gCodInvalido;
    ado::RecordsetPtr rs;
    const bool fila =
        db.GetRs(lecturas::kEstado, {rt::Variant(Globales::gIddt), rt::Variant(nart)}, rs);
    const bool igual = fila && rs->Value("CARTSTUDEV") == rt::Variant(inv) &&
                       rs->Value("CARTETA") == rt::Variant(inv);
    rs->Close();
    if (fila && !igual) BCompartido::ActualizaEstadoItem(Globales::gIddt, nart, false);
}

// Identification, classification and origin.
void Identificacion(Item& it, const std::string& impExp) {
    std::string m;
    auto chequeo = [&](const char* operacion, auto&& batch) {
        m = "0";
        if (!batch()) it.Falla(operacion, m);
    };
    chequeo("NARTEXT",
            [&] { return ValidaNartextBatch(it.Uso("NARTEXT"), it.Campo("NARTEXT"), m); });
    chequeo("CARTTYP",
            [&] { return ValidaCartTypBatch(it.Uso("carttyp"), it.Campo("CARTTYP"), m); });

    std::string unidadEst = it.Texto("CARTUNTEST");
    std::string unidadEsp = it.Texto("CARTUNDE");
    chequeo("ISPNCE", [&] {
        return ValidaPosicionBatch(std::to_string(it.Uso("iespnce")), it.Campo("IESPNCE"),
                                   unidadEst, unidadEsp, it.Llamada(), m);
    });
    it.Campo("CARTUNTEST").SetValue(rt::Variant(unidadEst));
    if (unidadEsp != "N" && !unidadEsp.empty()) {
        if (Globales::DataBase().NatPtr("IMPEXP", impExp) == 1) {
            it.Campo("CARTUNDE").SetValue(rt::Variant(rt::Null));
            it.Campo("QARTDE").SetValue(rt::Variant(rt::Null));
        } else {
            it.Campo("CARTUNDE").SetValue(rt::Variant(unidadEsp));
        }
    } else {
        it.Campo("CARTUNDE").SetValue(rt::Variant(rt::Null));
        it.Campo("QARTDE").SetValue(rt::Variant(rt::Null));
    }
    it.f.Progreso(txt::kValidandoItem + it.nartext, 10);

    chequeo("CARTPAGREG", [&] {
        return ValidaCartPagRegBatch(it.Uso("CartPagRegS"), it.Campo("CARTPAGREG"), m);
    });
    chequeo("CARTCALDST",
            [&] { return ValidaCartCalDstBatch(it.Uso("CartCalDst"), it.Campo("CARTCALDST"), m); });
    chequeo("NARTPRDFIN",
            [&] { return ValidaNartPrdFinBatch(it.Texto("CARTTYP"), it.Campo("NARTPRDFIN"), m); });
    chequeo("Iespnalgat",
            [&] { return ValidaIespNalgatBatch(it.Uso("Iespnalgat"), it.Campo("IESPNALGAT"), m); });
    chequeo("Lista", [&] {
        return ValidaListaBatch(it.Uso("clista"), it.Campo("LISTA"), it.Texto("IESPNALGAT"), m);
    });
    chequeo("CARTUSO",
            [&] { return ValidaCartUsoBatch(it.Uso("cartuso"), it.Campo("CARTUSO"), m); });
    chequeo("CARTPAYORI", [&] {
        return ValidaCartPayOriBatch(it.Uso("cartpayori"), it.Campo("CARTPAYORI"),
                                     it.Texto("IESPNALGAT"), m);
    });
    chequeo("CARTPAYPRC",
            [&] { return ValidaCartPayPrcBatch(it.Uso("cartpayprc"), it.Campo("CARTPAYPRC"), m); });
}

// Amounts, units and quantities, with the amounts derived from the cover.
void Montos(Item& it) {
    items::CAraCall& c = it.Llamada();
    const std::string tipo = it.Texto("CARTTYP");
    std::string m;
    auto chequeo = [&](const char* operacion, auto&& batch) {
        m = "0";
        if (!batch()) it.Falla(operacion, m);
    };
    chequeo("MARTFOB", [&] {
        return ValidaMartFobBatch(it.Uso("MARTFOB"), it.Campo("MARTFOB"), c.MDDTFOB, tipo,
                                  it.nartext, m);
    });

    // The item's share of the cover, for every item.
    rt::Decimal seguro = it.Numero("MARTASS"), flete = it.Numero("MARTFLE");
    rt::Decimal ajuInc = it.Numero("MARTAJUINC"), ajuDed = it.Numero("MARTAJUDED");
    rt::Decimal unitario;
    ProrrateaMontosItem(c, it.Numero("MARTFOB"), seguro, flete, ajuInc, ajuDed, unitario,
                        it.Numero("QARTUNTDCL"), it.nartext);
    auto dos = [](const rt::Decimal& v) {
        return rt::Variant(UtilFnc::Redondea(rt::Variant(v), 2));
    };
    it.Campo("MARTASS").SetValue(dos(seguro));
    it.Campo("MARTFLE").SetValue(dos(flete));
    it.Campo("MARTAJUINC").SetValue(dos(ajuInc));
    it.Campo("MARTAJUDED").SetValue(dos(ajuDed));
    it.Campo("MARTUNITAR").SetValue(rt::Variant(UtilFnc::Redondea(rt::Variant(unitario), 5)));

    chequeo("MARTASS", [&] {
        return ValidaMartAssBatch(it.Uso("MARTASS"), it.Campo("MARTASS"), c.MDdtAss, tipo,
                                  it.nartext, m);
    });
    chequeo("MARTFLE", [&] {
        return ValidaMartFleBatch(it.Uso("MARTFLE"), it.Campo("MARTFLE"), c.MDDTFLE, tipo,
                                  it.nartext, m);
    });
    chequeo("MARTAJUINC",
            [&] { return ValidaMartAjuIncBatch(it.Uso("MARTAJUINC"), it.Campo("MARTAJUINC"), m); });
    chequeo("MARTJUDED",
            [&] { return ValidaMartAjuDedBatch(it.Uso("MARTAJUDED"), it.Campo("MARTAJUDED"), m); });
    chequeo("MARTINSTMP",
            [&] { return ValidaMartInsTmpBatch(it.Uso("MARTINSTMP"), it.Campo("MARTINSTMP"), m); });
    chequeo("MARTINSCON",
            [&] { return ValidaMartInsConBatch(it.Uso("MARTINSCON"), it.Campo("MARTINSCON"), m); });
    chequeo("CARTUNTOFI",
            [&] { return ValidaCartUntOfiBatch(it.Uso("MARTPREOFI"), it.Campo("CARTUNTOFI"), m); });
    chequeo("CARTUNTDCL",
            [&] { return ValidaCartUntDclBatch(it.Uso("CARTUNTDCL"), it.Campo("CARTUNTDCL"), m); });
    chequeo("QARTUNTDCL", [&] {
        return ValidaQartUntDclBatch(
            it.Uso("QARTUNTDCL"), it.Campo("QARTUNTDCL"), it.Numero("MARTFOB"), unitario,
            it.Texto("CARTUNTDCL"), it.Texto("CARTUNTEST"), it.Numero("QARTUNTEST"),
            it.Numero("QARTKGRNET"), it.Texto("CARTUNDE"), it.Numero("QARTDE"), m);
    });

    // The unit price and the quantity still available.
    it.Campo("MARTUNITAR").SetValue(rt::Variant(unitario));
    it.Campo("QARTUNTDSP")
        .SetValue(rt::Variant(
            it.Texto("CARTSBITEM") == Globales::gCodSi ? rt::Decimal() : it.Numero("QARTUNTDCL")));

    chequeo("QARTUNTEST", [&] {
        return ValidaQartUntEstBatch(0, it.Campo("QARTUNTEST"), it.Texto("CARTUNTDCL"),
                                     it.Texto("CARTUNTEST"), it.Campo("QARTKGRNET"),
                                     it.Campo("QARTUNTDCL"), m);
    });
    chequeo("QARTKGRNET", [&] {
        return ValidaQartKgrNetBatch(it.Uso("QARTKGRNET"), it.Campo("QARTKGRNET"),
                                     it.Texto("CARTUNTEST"), it.Numero("QARTUNTEST"), m);
    });
    chequeo("CARTCODEAN", [&] {
        return ValidaCartCodEanBatch(it.Uso("CARTCODEAN"), it.Campo("CARTCODEAN"), c, m);
    });

    // The item as a whole; an FOB of 0 is not recorded where the FOB is not asked for.
    if (!ValidaMontosItem(it.Numero("MARTFOB"), it.Numero("MARTAJUDED"), it.Numero("MARTAJUINC"),
                          it.Numero("QARTKGRNET"), it.Texto("CARTUNTDCL"), it.Numero("QARTUNTDCL"),
                          it.Texto("CARTUNTEST"), it.Numero("QARTUNTEST"), it.Texto("CARTUNDE"),
                          it.Numero("QARTDE"), m)) {
        if (!(m == "2134" && it.Uso("MARTFOB") <= -10)) it.Falla("MONTOS", m);
    }
}

// The kind of CPL rows the item's complementary data check reads.
constexpr const char* kCplItem = "D";

// Complementary data, sub-tables, descriptions and value suffixes.
void Complementos(Item& it, const std::string& ista) {
    items::CAraCall& c = it.Llamada();
    std::string m = "0";
    if (!ValidaCplBatch(it.nart, m, kCplItem)) it.FallaTexto("CZCP", "", m);
    m = "0";
    if (!ValidaVentajasBatch(it.nart, m)) it.Falla("CVEN", m);
    m = "0";
    if (!ValidaInsumosPlazaBatch(it.nart, c.CTC, it.Texto("IESPNCE"), it.Texto("CARTUNTDCL"),
                                 it.Numero("QARTUNTDCL"), m))
        it.FallaTexto("comprado en plaza", "", m);
    m = "0";
    const std::string sufijo = GetSufValItem(it.nart);
    if (!ValidaCancelacionesBatch(it.nart, ista, it.Numero("QARTUNTDCL"), it.Texto("IESPNCE"),
                                  it.Texto("CARTUNTDCL"), c.CStaDbk, it.Texto("CARTTYP"), c.CTC,
                                  it.Texto("CARTPAYORI"), it.Texto("CARTPAYPRC"),
                                  it.Numero("MARTUNITAR"), it.Texto("CARTUNTEST"),
                                  it.Numero("QARTUNTEST"), it.Texto("CARTUSO"), sufijo, m))
        it.FallaTexto("Cancelaciones", "", m);
    m = "0";
    if (!ValidaCertificadosBatch(it.nart, it.Texto("IESPNCE"), it.Texto("CARTUNTDCL"), m))
        it.FallaTexto("Certificados", "", m);

    it.f.Progreso(txt::kValidandoSubitems, 10);
    m = "0";
    rt::Decimal sumaFob, sumaCantidad, sumaEstadistica;
    if (!ValidaSubItemsBatch(c, it.nart, it.Texto("CARTUNDE"), it.Texto("CARTTYP"), it.nartext,
                             sumaFob, it.Uso("CARTCODEAN"), sumaCantidad, sumaEstadistica, m,
                             &sufijo))
        it.Falla("SBT", m);
    m = "0";
    if (!ValidaDescYRotuloBatch(it.nart, it.Texto("CARTTYP"), m, c.CArtSBItem))
        it.Falla("Descripcion de la mercaderia", m);
    if (!sumaEstadistica.IsZero() && sumaEstadistica != it.Numero("QARTUNTEST"))
        it.Falla("SBT", "2163");
    if (!sumaCantidad.IsZero() && sumaCantidad != it.Numero("QARTUNTDCL")) it.Falla("SBT", "9008");
    if (c.CArtSBItem == Globales::gCodSi && !it.error)
        it.Campo("MARTFOB").SetValue(rt::Variant(sumaFob));

    ado::RecordsetPtr ptr;
    const bool sinSufijos = Globales::DataBase().GetRs(
        "SELECT aptr FROM ptr WHERE ctpt = 'SINSUFVAL' AND cptrnat = ?", {rt::Variant(ista)}, ptr);
    ptr.reset();
    const bool sinSub = c.CArtSBItem == Globales::gCodNo;
    if (!sinSufijos && ista != "DJVE" && c.PosTieneSuf && c.SufijosIng.empty() && sinSub)
        it.Falla("Sufijos", "1040");
    if (!c.PosTieneSuf && !c.SufijosIng.empty() && sinSub) it.Falla("Sufijos", "1042");
}

std::string IdRedActual(frmBatch& f) {
    if (Globales::gFMain) return FMain::Principal().TekalSp().IdRed();
    return f.gIdRed;
}

// Budget, third agencies, storage, documents and upload of an item that passed its
// checks. True when the item reached its upload; `escrito` when the batch update of the
// selection reached the table.
bool Presupuesto(Item& it, bool& escrito) {
    CDataBase& db = Globales::DataBase();
    frmBatch& f = it.f;
    items::CAraCall& c = it.Llamada();
    f.Progreso(txt::kPresupuestando, 10);
    LoadAraProperties(it.art, c, f.AraPresup, f);
    try {
        if (!c.PresupuestarItem()) it.error = true;
    } catch (const rt::Error& e) {
        it.FallaTexto("Presupuestando", std::to_string(e.Number()), e.Description());
    }
    const bool control = db.PtrCNat("CTRLVALTOT", 1) == Globales::gCodSi;
    if (!control || !it.error) {
        try {
            later::AraCallFnc::CheckSito_DB(c);
        } catch (const rt::Error& e) {
            it.FallaTexto("Terceros Organismos", std::to_string(e.Number()), e.Description());
        }
    }
    if (it.error) {
        if (control) Invalida(it.nart);
        return false;
    }

    // The selection's pending rows with the coefficient and the item's results: one
    // transaction, so a failed storage leaves the item's rows as they were.
    std::string m = "0";
    bool guardado = false;
    {
        CDataBase::Transaccion transaccion(db);
        it.Campo("MARTCOEFIC").SetValue(rt::Variant(c.Martcoefic));
        it.art.UpdateBatch();
        f.Progreso(txt::kActualizando, 10);
        guardado = GuardaResultadosItem(c, it.nart, nullptr, m);
        if (guardado) transaccion.Confirma();
    }
    escrito = guardado;
    if (!guardado) {
        // The roll-back left the selection's rows pending again: the earlier items' go with
        // the next batch update; this item's row is put back as the table holds it.
        const rt::Variant fila = it.art.Bookmark();
        it.art.CancelBatch(ado::adAffectCurrent);
        it.art.SetBookmark(fila);
        it.FallaTexto("Actualizando", "", m);
        Invalida(it.nart);
        return false;
    }
    GuardaDocsPresup(c);
    if (TieneDocs(it.nart)) return false;

    f.Progreso(txt::kEnviando, 10);
    m = "0";
    bool bandera = false;
    if (!EnviaItem(it.nart, IdRedActual(f), m, bandera)) {
        std::string sufijo;
        it.FallaTexto("Enviando Datos al Servidor", "",
                      Catalogo::GetErrMsg(static_cast<int32_t>(rt::Val(m)), sufijo));
        Invalida(it.nart);
    }
    return true;
}

bool Existe(const std::string& ruta) {
    std::error_code ec;
    return !ruta.empty() && std::filesystem::exists(ruta, ec);
}

// No documents wait: the error list when errors were logged, else the cover adjustment.
void Cierre(frmBatch& f) {
    if (Existe(Globales::gPathBatchLog)) {
        frmErroresComp errores;
        errores.gBatch = true;
        errores.InitForm("", "", &f);
    } else if (f.gAraCall) {
        AjustaDiferenciasCaratula(f.gAraCall->MDDTFOB, f.gAraCall->MDDTFLE, f.gAraCall->MDdtAss,
                                  0.09);
    }
    if (f.IsLoaded()) f.Unload();
}

}  // namespace

void ValidacionTotal(items::frmBatch& f) {
    rt::Extending("BatchFnc.ValidacionTotal", [&] {
        frmErroresComp::IniciaCorrida();
        // The log rows of the run are written at its end (or its stop), not row by row.
        BCompartido::LoteErrores lote;
        CDataBase& db = Globales::DataBase();
        forms::PointerScope reloj(forms::MousePointer::Hourglass);
        ado::RecordsetPtr art;
        if (!db.GetRs("SELECT * FROM ART WHERE IDDT = ? AND CARTETA = ? ORDER BY NARTEXT",
                      {rt::Variant(Globales::gIddt), rt::Variant(Globales::gCodInvalido)}, art,
                      CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
            f.docs.gRsDocs.reset();
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            f.Unload();
            return;
        }
        const std::string ista = rt::Mid(Globales::gIddt, 6, 4);
        std::string impExp;
        {
            ado::RecordsetPtr ddt;
            if (db.GetRs("SELECT CDDTIMPEXP FROM DDT WHERE IDDT = ?",
                         {rt::Variant(Globales::gIddt)}, ddt))
                impExp = UtilFnc::NzStr(ddt->Value("CDDTIMPEXP"));
        }
        f.barra.SetValue(f.barra.Min());
        f.barra.SetVisible(true);
        f.lblProgres.SetVisible(true);
        // A cancel, or an item whose cover cannot be read, closes the form; items
        // already written keep their state and nothing more is shown.
        auto para = [&] {
            lote.Guarda();
            art.reset();
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            f.Unload();
        };
        // FOB, insurance and freight summed once; the checks take the other items' sums
        // from them.
        ItemDb::TotalesItems totales(Globales::gIddt);
        bool subido = false;
        int leidos = 0;  // items left whose reads were asked for ahead
        for (; !art->Eof(); art->MoveNext(), --leidos) {
            if (f.gCancel) return para();
            if (leidos <= 0 && db.Connection()->OnServer()) {
                // A read that fails here fails again for the item that makes it, in its turn.
                try {
                    db.ReadAhead(LecturasItemsBatch(*art, ista, kCplItem, totales));
                } catch (const rt::Error&) {
                }
                leidos = kItemsAdelante;
            }
            f.gAraCall = items::NuevoAraCall();
            f.gAraCall->SetHost(&f);
            f.docs.gAraCall = f.gAraCall.get();
            std::string iddt = Globales::gIddt;
            if (!f.gAraCall->InitItem(iddt)) return para();
            f.gAraCall->IddtApu = UtilFnc::NzStr(art->Value("IDDTAPU"));
            f.gAraCall->Nart = UtilFnc::NzStr(art->Value("NART"));
            f.Progreso(txt::kIniciando, 10);
            const std::string nartext = UtilFnc::NzStr(art->Value("NARTEXT"));
            // What the checks change in the row reaches the table with a later batch update.
            totales.Cambiara(UtilFnc::NzStr(art->Value("NART")));
            f.fraDeclara.SetCaption(txt::kDeclaracion + " - " + txt::kValidandoItem + nartext);
            if (f.gCancel) return para();

            ado::RecordsetPtr gea;
            std::string fecha;
            if (!db.ValidaRefCompuestos("gea", "ista", ista, "carttyp",
                                        UtilFnc::NzStr(art->Value("CARTTYP")), fecha, "dgeaeff",
                                        "dgeafin", gea)) {
                BCompartido::GrabaErrorRs(nartext, "Validación GEA", "fValida_RefCompuestos",
                                          "Destinación no parametrizada en GEA.", "", "");
                continue;
            }
            f.Progreso(txt::kProcesando, 10);
            Item it{f, *art, *gea, UtilFnc::NzStr(art->Value("NART")), nartext};
            // Those of its reads that the earlier items' writes changed, asked for again.
            db.ReadAhead(LecturasItemBatch(it.nart, kCplItem, it.Uso("NARTEXT"),
                                           it.Campo("NARTEXT"), totales));
            Identificacion(it, impExp);
            Montos(it);
            Complementos(it, ista);
            if (f.gCancel) return para();
            if (it.error) {
                Invalida(it.nart);
                continue;
            }
            bool escrito = false;
            if (Presupuesto(it, escrito)) subido = true;
            // The batch update wrote the pending rows of this item and the earlier ones;
            // until one does, the table and the totals hold them as they were.
            if (escrito) totales.Relee();
        }

        lote.Guarda();
        if (subido) ItemDb::BorraDatosLiq(Globales::gIddt);
        f.Progreso(txt::kFinalizado, f.barra.Max());
        f.barra.SetVisible(false);
        f.lblProgres.SetVisible(false);
        art.reset();
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        if (!PresupDoc::Existe()) {
            f.docs.gRsDocs.reset();
            return Cierre(f);
        }
        {
            ado::RecordsetPtr docs = PresupDoc::Abre();
            const bool vacio = docs->Bof() && docs->Eof();
            docs.reset();
            if (vacio) {
                f.docs.gRsDocs.reset();
                return Cierre(f);
            }
        }
        if (!f.docs.Presenta()) {
            f.Unload();
            return;
        }
        f.cmdValidar.SetEnabled(false);
    });
}

}  // namespace BatchFnc
