// The cancellation check of the total validation: an item's stored cancellations (DCN)
// against the rules of the destination types and the customs server, the drawback rows
// (DBK, TDB) rewritten from the drawback service's answer and each row's state stamped.
// It shows nothing of its own: the first failure comes back as the message for the batch
// log; a refused drawback line is logged by the check itself.
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "declaration/BCompartido.h"
#include "items/BatchFnc.h"
#include "items/CItos.h"
#include "items/ItemDb.h"
#include "items/ValCancComun.h"
#include "rt/date.h"
#include "tables/TipoDest.h"
#include "tables/TiposDestino.h"

namespace BatchFnc {

namespace {

using namespace valcanc;

std::string MensajeCon(int32_t numero, std::string sufijo) {
    return Catalogo::GetErrMsg(numero, sufijo);
}

std::string TextoLinea(const ado::RecordsetPtr& rs, const char* campo) {
    return UtilFnc::NzStr(rs->Value(campo));
}

rt::Decimal CantidadLinea(const ado::RecordsetPtr& rs, const char* campo) {
    return UtilFnc::NzDec(rs->Value(campo));
}

// A stored whole number as plain text ("0003" is "3").
std::string Plano(const ado::RecordsetPtr& rs, const char* campo) {
    return std::to_string(Entero(TextoLinea(rs, campo)));
}

// The item carries benefit NOCANCDIT under a destination type listed in STAEXC.
bool LlevaNoCancDit(const std::string& propio, const std::string& nart) {
    // Unlike the form's check, this one has just the stored SRG rows to go by. Types outside
    // STAEXC are answered without a query.
    if (!EnGrupo("STAEXC", propio)) return false;
    ado::RecordsetPtr rs;
    const bool hay = Globales::DataBase().GetRs(
        "SELECT CSRG FROM SRG WHERE ISRG = ? AND NART = ? AND CSRG = 'NOCANCDIT'",
        {rt::Variant(Globales::gIddt), rt::Variant(nart)}, rs);
    rs->Close();
    return hay;
}

// The associated declaration of the declaration in course; `idal` keeps its value when the
// declaration is not found.
void LeeAsociada(std::string& idal) {
    ado::RecordsetPtr rs;
    if (Globales::DataBase().GetRs("SELECT IDAL FROM DDT WHERE IDDTEXT = ?",
                                   {rt::Variant(Globales::gIddt)}, rs))
        idal = UtilFnc::NzStr(rs->Value("IDAL"));
    rs->Close();
}

// Step 8b: each reply row with the request line of the same position, in one transaction.
// False with the failure's message; a refused line sets `rechazado` and is logged.
bool EscribeDrawBack(const std::string& nart, const std::string& iespnce,
                     const std::string& cartUntDcl, const rt::Decimal& qartUntDcl,
                     const ado::RecordsetPtr& pedido, const ado::RecordsetPtr& respuesta,
                     bool& rechazado, std::string& mensaje) {
    CDataBase& db = Globales::DataBase();
    // Covers all reply rows: a False return or a raised error leaves it unconfirmed, and rows
    // already rewritten for earlier lines are undone.
    CDataBase::Transaccion transaccion(db);
    const std::string& iddt = Globales::gIddt;
    if (!pedido->Bof() || !pedido->Eof()) pedido->MoveFirst();
    if (!respuesta->Bof() || !respuesta->Eof()) respuesta->MoveFirst();
    // Both recordsets advance in the loop header, so "continue" after a refused line still keeps
    // reply and request on the same position.
    for (; !respuesta->Eof(); respuesta->MoveNext(), pedido->MoveNext()) {
        if (pedido->Eof())
            rt::Raise(rt::err::kInvalidProcedureCall, "BatchFnc.ValidaCancelacionesBatch",
                      "La respuesta de Draw Back tiene más líneas que el pedido");
        const std::string ok = TextoLinea(respuesta, "OK");
        if (ok != "OK") {
            // A refusal does not stop the loop: the accepted lines are still written and
            // confirmed, and the caller turns the item down afterwards.
            rechazado = true;
            BCompartido::GrabaErrorRs(nart,
                                      "Draw Back - IddtApu: " + TextoLinea(respuesta, "C1") +
                                          " - NartApu: " + TextoLinea(respuesta, "C2") +
                                          " - IsbtApu: " + TextoLinea(respuesta, "C3"),
                                      "", ok, "", "");
            continue;
        }
        const rt::Variant iddApu = pedido->Value("IddApu");
        const rt::Variant nartApu = pedido->Value("NartApu");
        const rt::Variant isbtApu = pedido->Value("IsbtApu");
        ado::RecordsetPtr dcn;
        // Looks up the stored cancellation by its five-part key. It must exist, because its
        // identifiers, position and quantity are handed to the two writers below.
        if (!db.GetRs("SELECT * FROM DCN WHERE IDCN = ? AND NDCNART = ? AND IDCNAPU = ?"
                      " AND NDCNARTAPU = ? AND NDCNSBTAPU = ?",
                      {rt::Variant(iddt), rt::Variant(nart), iddApu, nartApu, isbtApu}, dcn)) {
            dcn->Close();
            mensaje = "Errores en Draw Back - DCN";
            return false;
        }
        // The old DBK and TDB rows of this line are deleted before the new ones are written, so
        // validating an item again does not pile up rows.
        db.ExecuteSQL(
            "DELETE FROM DBK WHERE IDBK = ? AND NDBKARTE = ? AND IDBKAPU = ?"
            " AND NDBKARTI = ? AND NDBKSBTI = ?",
            {rt::Variant(iddt), rt::Variant(nart), iddApu, nartApu, isbtApu});
        db.ExecuteSQL(
            "DELETE FROM TDB WHERE ITDBIDDTE = ? AND NTDBARTE = ? AND ITDBEXTI = ?"
            " AND NTDBARTI = ? AND NTDBSBTI = ?",
            {rt::Variant(iddt), rt::Variant(nart), iddApu, nartApu, isbtApu});
        std::string error;
        if (!later::DrawBack::GrabaDBK(
                iddt, nart, TextoLinea(dcn, "IDCNAPU"), Entero(TextoLinea(dcn, "NDCNARTAPU")),
                Entero(TextoLinea(dcn, "NDCNSBTAPU")), TextoLinea(dcn, "IDCNESPNCE"),
                TextoLinea(respuesta, "C3"), CantidadLinea(respuesta, "Q630"),
                TextoLinea(respuesta, "TAX632"), CantidadLinea(respuesta, "Q632"), error)) {
            dcn->Close();
            mensaje = "Errores en Draw Back - DBK";
            return false;
        }
        if (!later::DrawBack::GrabaTDB(
                iddt, nart, TextoLinea(dcn, "IDCNAPU"), TextoLinea(respuesta, "C1"),
                TextoLinea(dcn, "NDCNARTAPU"), TextoLinea(dcn, "NDCNSBTAPU"),
                TextoLinea(respuesta, "C2"), CantidadLinea(dcn, "QDCNAPU"),
                CantidadLinea(respuesta, "Q630"), CantidadLinea(respuesta, "Q632"), cartUntDcl,
                qartUntDcl, iespnce, 0)) {
            dcn->Close();
            mensaje = "Errores en Draw Back - TDB";
            return false;
        }
        dcn->Close();
    }
    // Reached also when lines were refused; only a missing DCN row, a failed write or an error
    // avoids the commit.
    transaccion.Confirma();
    return true;
}

}  // namespace

// Makes its checks in nearly the order of the form's check, but reads the DCN rows instead of a
// list. The result is the return value alone: `mensaje` is also used as a working variable and may
// hold text after a true.
bool ValidaCancelacionesBatch(const std::string& nart, const std::string& ista,
                              const rt::Decimal& qartUntDcl, const std::string& iespnce,
                              const std::string& cartUntDcl, const std::string& cStaDbk,
                              const std::string& cartTyp, CCtc& ctc, const std::string& /*payOri*/,
                              const std::string& /*payPrc*/, const rt::Decimal& /*martUnitar*/,
                              const std::string& /*cartUntEst*/, const rt::Decimal& /*qartUntEst*/,
                              const std::string& /*cartUso*/, const std::string& /*sufijo*/,
                              std::string& mensaje) {
    // Stores the text and returns false, so each failing check is a single return statement.
    const auto falla = [&mensaje](std::string texto) {
        mensaje = std::move(texto);
        return false;
    };
    CDataBase& db = Globales::DataBase();
    const std::string hoy = db.OperDate();
    const std::string& propio = ista;
    std::string fecha = hoy;
    std::string idal;
    // The item passes untouched if its type is not suspensive and there is no Canbi identifier.
    // That second question is asked only when the first answers no.
    if (!Catalogo::StaSuspensiva(fecha, propio, true) && !ItemDb::GetIdalCanbi(idal)) return true;
    if (!ItemCancela(cartTyp, propio)) return true;
    const bool salida = UtilFnc::EsDestSalida(propio, hoy);

    ado::RecordsetPtr rs;
    // The order by rowid fixes which failure is reported first and the order of the drawback
    // request. The set is opened for writing because each row is stamped in the loop.
    const bool hayFilas =
        db.GetRs("SELECT * FROM DCN WHERE IDCN = ? AND NDCNART = ? ORDER BY rowid",

                 {rt::Variant(Globales::gIddt), rt::Variant(nart)}, rs, CDataBase::kCmdText,
                 CDataBase::kRsReadWrite);
    const bool noCancDit = LlevaNoCancDit(propio, nart);
    // The benefit exempts the item from cancelling: rows stored all the same are refused.
    if (hayFilas && noCancDit) return falla(Mensaje(2218));

    fecha = hoy;
    // No stored rows is a failure only for a suspensive type without drawback state "S", without
    // the benefit and outside group SINCTRL.
    if (!hayFilas && cStaDbk != "S" && Catalogo::StaSuspensiva(fecha, propio, false) &&
        !noCancDit && !EnGrupo("SINCTRL", propio))
        return falla(Mensaje(6005));

    const std::string ictc = ctc.ICTC();
    fecha = hoy;
    const bool requiere = Catalogo::StaRctc(fecha, propio);
    fecha = hoy;
    if (requiere && Catalogo::StaQItemc(fecha, propio, 2) && ictc.empty())
        return falla(Mensaje(157));
    // The unit must match the certificate in full, the position only in its first ten characters.
    if (!ictc.empty() && (cartUntDcl != later::CCtc::UniMed(ctc) ||
                          rt::Left(iespnce, 10) != later::CCtc::PosNCM(ctc)))
        return falla(Mensaje(158));

    Pareos pareos;
    Totales totales;
    CItos itos;
    // The cancelled declarations in row order, kept because the balance may need them after the
    // recordset is closed.
    std::vector<std::string> cancelados;
    ado::RecordsetPtr pedido, respuesta;
    bool lineasDbk = false;
    // Stage and day are read once before the loop, so all rows of the item get the same stamp.
    const std::string etapa = db.PtrCNat("TIPECA", 1);
    const rt::Variant dia(rt::Date::Parse(hoy));
    for (; !rs->Eof(); rs->MoveNext()) {
        mensaje = "-1";
        const std::string idApu = TextoLinea(rs, "IDCNAPU");
        const std::string tipo = TipoDe(idApu);
        const rt::Decimal cantidad = CantidadLinea(rs, "QDCNAPU");
        pareos.Evalua(propio, tipo);
        std::string sinNombre;
        const bool lineaOrganismo = salida && TipoDest::GetOrganismo(tipo, hoy, sinNombre);
        // An authority line counts toward itos, another suspensive one toward the balance; no
        // quantity enters both.
        if (lineaOrganismo)
            itos.Update(getOrganismo(tipo, hoy), cantidad);
        else if (TipoDest::EsSuspensivo(tipo, ""))
            totales.SumaSuspensivo(cantidad);
        LeeAsociada(idal);
        // With rows of 5 on the associated declaration and 3 on another, asociado ends at 5 and
        // otro at 3. idal keeps its value between rows when the lookup finds nothing.
        if (!idal.empty()) {
            if (idApu == idal)
                totales.asociado += cantidad;
            else
                totales.otro += cantidad;
        }
        const int16_t tipoId = BCompartido::VerifIddtCancelada("", idApu);
        if (lineaOrganismo) {
            int32_t error = -1;
            if (!ValidaSCT_Srv(propio, tipo, error))
                return falla(error == 16 ? MensajeCon(16, "sd_cansal")
                                         : propio + kNoHabilitado + tipo);
        }
        std::string factor = UtilFnc::ValidaFactorPonderacion(TextoLinea(rs, "CDCNRESOL"), true);
        if (!factor.empty()) {
            // Line breaks are taken out so that the message stays on one line.
            factor = rt::Replace(rt::Replace(factor, "\r", ""), "\n", "");
            return falla(factor);
        }
        std::string sinMensaje;
        // Decides the row's path: a drawback row is queued for the service call after the loop,
        // another is checked with the customs server now.
        if (!later::DrawBack::EsImputacionDbk(cStaDbk, idApu, tipoId, sinMensaje)) {
            mensaje = "0";
            // Authority rows were already checked above, and rows of an item with a certificate
            // are not sent to this service.
            if (!lineaOrganismo && ictc.empty()) {
                std::string vence, indicador, posicionApu;
                rt::Decimal disponible;
                if (!ValidaCancelacionSrv(idApu, Plano(rs, "NDCNARTAPU"), Plano(rs, "NDCNSBTAPU"),
                                          vence, disponible, cantidad, iespnce, indicador,
                                          posicionApu, mensaje, tipoId))
                    return false;
            }
        } else {
            lineasDbk = true;
            if (!pedido) later::DrawBack::CreaRsDbk(pedido, respuesta);
            // The quantity is passed twice, as current and as original, because a stored row has
            // no separate earlier quantity here.
            later::DrawBack::AgregaLineaDbk(idApu, TextoLinea(rs, "NDCNARTAPU"),
                                            TextoLinea(rs, "NDCNSBTAPU"), cantidad,
                                            TextoLinea(rs, "CDCNEXPAPU"), Plano(rs, "NDCNORDEN"),
                                            TextoLinea(rs, "CDCNRESOL"), cantidad, pedido);
        }
        // Reached only by a row that passed its own checks or was queued for drawback. Rows
        // stamped before a later one fails are not reset here, as this method opens no transaction
        // around the loop.
        rs->SetValue("CDCNETA", rt::Variant(etapa));
        rs->SetValue("DDCNETA", dia);
        rs->Update();
        rs->UpdateBatch();
        cancelados.push_back(idApu);
    }
    if (hayFilas) {
        // The missing pairing can be known only after every row was evaluated.
        if (const int32_t falta = pareos.Falta()) return falla(Mensaje(falta));
    }
    rs->Close();

    bool rechazado = false;
    if (lineasDbk) {
        if (!later::DrawBack::CallSdDbk(ItemDb::GetImportador(Globales::gIddt), iespnce, cartUntDcl,
                                        qartUntDcl, db.PtrCNat("PROCDDT", 1), pedido, respuesta,
                                        mensaje))
            return false;
        // Writes the accepted lines and logs the refused ones; false here means a failed write,
        // while refusals come back in `rechazado`.
        if (!EscribeDrawBack(nart, iespnce, cartUntDcl, qartUntDcl, pedido, respuesta, rechazado,
                             mensaje))
            return false;
        std::string orden, expediente;
        // Checked only when drawback lines exist and none was refused, after their rows were
        // rewritten.
        if (!rechazado && !ValidaCantExpediente(nart, qartUntDcl, orden, expediente))
            return falla(Mensaje(1067) + " - Orden: " + orden + " - Expediente: " + expediente);
    }
    if (rechazado) return falla("Errores en Cancelaciones");

    // The balance is needed when a Canbi identifier exists, or when totals were gathered with
    // neither a certificate nor a drawback line.
    if (ItemDb::GetIdalCanbi(idal) || (ictc.empty() && !lineasDbk && totales.Alguno())) {
        switch (VerificaBalance(propio, qartUntDcl, totales,
                                [&cancelados] { return CancelaSoloCanBiBatch(cancelados); })) {
            case Balance::Temporal:
                return falla(MensajeCon(6005, " temporal"));
            case Balance::Difiere:
                return falla(Mensaje(6006));
            case Balance::Cuadra:
                break;
        }
    }
    // For an exit type the quantities gathered by authority must agree with the item's quantity;
    // itos is filled only in that case.
    if (salida && !itos.VerifCantidad(qartUntDcl)) return falla(kTercerosOrg);
    return true;
}

}  // namespace BatchFnc
