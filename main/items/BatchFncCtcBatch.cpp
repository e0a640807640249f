// The total validation's checks of an item's certificate lines (CID) and inputs bought
// locally (AFI), and the certificate verification service they call ("sd_verctc").
//
// "sd_verctc" request line 0: CUIT, the position's first 10 characters, the unit; lines
// 1..: certificate identifier, input line. Reply line 0: the status (empty or "!OK"
// refused, with its text in field 1); lines 1..: "OK", identifier, input line, version,
// quantity (with "."), or: any text, the line's error text, identifier, input line.
#include <memory>
#include <string>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/Certificados.h"
#include "core/later/FItem.h"
#include "core/later/SrvBuf.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "items/BatchFnc.h"
#include "items/CInsumos.h"
#include "items/ItemDb.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace CtcFnc {

namespace {

// GetErrMsg also hands back a suffix through its second argument; it is dropped here.
std::string TextoError(int32_t numero) {
    std::string sufijo;
    return Catalogo::GetErrMsg(numero, sufijo);
}

}  // namespace

// Tells whether the declaration's motive calls for certificates. The validity range includes its
// first day and excludes its last, so a row whose DMOTFIN is the operation date no longer counts.
// With no valid row the answer is false.
bool VerifIngCtc(const std::string& iddt) {
    return rt::Extending("BCompartido.VerifIngCtc", [&] {
        CDataBase& db = Globales::DataBase();
        const rt::Date hoy = rt::Date::Parse(db.OperDate());
        ado::RecordsetPtr rs;
        // Of several rows of the motive valid at the date (one per kind of operation, or
        // overlapping), the first in the key order of MOT decides, as the file gives them.
        if (!db.GetRs("SELECT CMOTCTC FROM MOT INNER JOIN DDT ON MOT.CMOTMOT = DDT.CDDTMOT "
                      "WHERE MOT.DMOTEFF <= ? AND MOT.DMOTFIN > ? AND DDT.IDDT = ? "
                      "ORDER BY MOT.CMOTIMPEXP, MOT.DMOTEFF",
                      {rt::Variant(hoy), rt::Variant(hoy), rt::Variant(iddt)}, rs))
            return false;
        return UtilFnc::NzStr(rs->Value("CMOTCTC")) == db.PtrCNat("TABON", 1);
    });
}

// Builds the two in-memory tables of the service call. The fields have to be appended before Open,
// as ADO takes no new ones on an open recordset. The reply's OK column is 100 wide because it
// holds either "OK" or the line's error text.
void CreaRsVerCtc(ado::RecordsetPtr& pedido, ado::RecordsetPtr& respuesta) {
    pedido = ado::Recordset::Create();
    pedido->Fields().Append("ICTC", ado::adVarChar, 14);
    pedido->Fields().Append("NLINS", ado::adInteger);
    pedido->Open();
    respuesta = ado::Recordset::Create();
    auto& r = respuesta->Fields();
    r.Append("OK", ado::adVarChar, 100);
    r.Append("C1", ado::adVarChar, 14);
    r.Append("C2", ado::adInteger);
    r.Append("C3", ado::adInteger);
    r.Append("C4", ado::adDouble);
    respuesta->Open();
}

// The request must already be open, as CreaRsVerCtc leaves it. The new row becomes the current
// one, which is why CallSdVerCtc goes back to the first before sending.
void AgregaLineaVerCtc(const std::string& ictc, int32_t linea, ado::Recordset& pedido) {
    pedido.AddNew();
    pedido.SetValue("ICTC", rt::Variant(ictc));
    pedido.SetValue("NLINS", rt::Variant(linea));
    pedido.Update();
}

// Sends the request rows and fills the reply rows. `error` works both ways: text in it on entry
// asks for a silent call, and a failure may then be handed back in it. Transport failure, refusal
// by the service and an rt::Error raised on the way all go through `falla`, so callers need to
// handle just the result.
bool CallSdVerCtc(const std::string& cuit, const std::string& posicion, const std::string& unidad,
                  ado::Recordset& pedido, ado::Recordset& respuesta, std::string& error) {
    // Read before anything else can write to `error`, since its content on entry is what selects
    // the mode.
    const bool silencioso = !rt::Trim(error).empty();
    forms::Hourglass reloj;
    // Each failure: the pointer back to the default, then its box or its text.
    auto falla = [&](const std::string& texto, const std::string& titulo) {
        reloj.Normal();
        return Frontera::FallaServicio(silencioso, error, texto, titulo);
    };
    try {
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, cuit);
        buf->SetField(0, 1, rt::Left(posicion, 10));
        buf->SetField(0, 2, unidad);
        // MoveFirst on an empty recordset raises an error in ADO, so it is skipped then. With
        // rows, leaving it out would send just the row added last.
        if (!(pedido.Bof() && pedido.Eof())) pedido.MoveFirst();
        for (int16_t l = 1; !pedido.Eof(); ++l, pedido.MoveNext()) {
            buf->SetField(l, 0, UtilFnc::NzStr(pedido.Value("ICTC")));
            buf->SetField(l, 1, UtilFnc::NzStr(pedido.Value("NLINS")));
        }
        // SendSrv gets a copy, so whatever it writes there does not replace the caller's `error`.
        std::string transporte = error;
        if (!TekalSrv::SendSrv("sd_verctc", *buf, transporte))
            return falla(TextoError(16), Recursos::LoadResString(1090));
        const std::string estado = buf->GetField(0, 0);
        // Here the service's own text is the message and text 16 the title; when the transport
        // fails, text 16 is the message itself.
        if (estado.empty() || estado == "!OK") return falla(buf->GetField(0, 1), TextoError(16));

        // MaxLine is a count that includes the status line: with 3, the result lines are 1 and 2.
        for (int16_t l = 1; l < buf->MaxLine(); ++l) {
            respuesta.AddNew();
            // The two kinds of line have different layouts. An error line carries its text in
            // field 1, which pushes the identifier and the input line to fields 2 and 3.
            if (buf->GetField(l, 0) == "OK") {
                respuesta.SetValue("OK", rt::Variant(std::string("OK")));
                respuesta.SetValue("C1", rt::Variant(buf->GetField(l, 1)));
                respuesta.SetValue("C2", rt::Variant(rt::Variant(buf->GetField(l, 2)).ToInteger()));
                respuesta.SetValue("C3", rt::Variant(rt::Variant(buf->GetField(l, 3)).ToInteger()));
                // The wire's "." is the decimal point whatever the regional settings.
                respuesta.SetValue(
                    "C4", rt::Variant(
                              rt::Variant(rt::Replace(buf->GetField(l, 4), ".", ",")).ToDouble()));
            } else {
                // The error text takes the place of "OK", so readers tell a refused line by this
                // column differing from "OK". C3 and C4 are left unset on such a row.
                respuesta.SetValue("OK", rt::Variant(buf->GetField(l, 1)));
                respuesta.SetValue("C1", rt::Variant(buf->GetField(l, 2)));
                respuesta.SetValue("C2", rt::Variant(rt::Variant(buf->GetField(l, 3)).ToInteger()));
            }
            respuesta.Update();
        }
        // A success without result lines has no first row to stand on: that raises.
        if (respuesta.Bof() && respuesta.Eof())
            respuesta.MoveNext();
        else
            respuesta.MoveFirst();
        // On success the reply stands on its first row; ValidaCertificadosBatch reads on from
        // there without moving it.
        return true;
    } catch (const rt::Error& e) {
        // Reply rows added before the error stay in `respuesta`, so a caller must not read it
        // after a failed call.
        return falla(e.Description(), Recursos::LoadResString(145));
    }
}

}  // namespace CtcFnc

namespace BatchFnc {

namespace {

// The general text for the item; the reason for each line is in the rows written by Detalle. The
// inputs check uses it too.
constexpr const char* kErroresCertificados = "Errores en Certificados";

// The helper of the same name above is local to CtcFnc and cannot be seen from this namespace.
std::string TextoError(int32_t numero) {
    std::string sufijo;
    return Catalogo::GetErrMsg(numero, sufijo);
}

// Records one refused line under the item; the fields of GrabaErrorRs that this check has no data
// for go in empty.
void Detalle(const std::string& nart, const std::string& operacion, const std::string& texto) {
    BCompartido::GrabaErrorRs(nart, operacion, "", texto, "", "");
}

}  // namespace

// When the motive calls for no certificate, the item passes whether it has lines or not. When it
// does, at least one line must exist, the service must answer, and each accepted line gets the
// version returned written into its CID row. A refused line does not stop the loop, so one run
// records all the refusals it meets.
bool ValidaCertificadosBatch(const std::string& nart, const std::string& posicion,
                             const std::string& unidad, std::string& error) {
    CDataBase& db = Globales::DataBase();
    const std::string& iddt = Globales::gIddt;
    const bool requerido = CtcFnc::VerifIngCtc(iddt);
    ado::RecordsetPtr cid;
    if (!db.GetRs(lecturas::kCid, {rt::Variant(iddt), rt::Variant(nart)}, cid)) {
        if (!requerido) return true;
        error = TextoError(152);
        return false;
    }
    if (!requerido) return true;

    ado::RecordsetPtr pedido, respuesta;
    CtcFnc::CreaRsVerCtc(pedido, respuesta);
    for (; !cid->Eof(); cid->MoveNext())
        CtcFnc::AgregaLineaVerCtc(UtilFnc::NzStr(cid->Value("IETI")),
                                  rt::Variant(UtilFnc::NzStr(cid->Value("NIIMORDEN"))).ToLong(),
                                  *pedido);
    // Closed before the loop below opens the same rows one by one for writing.
    cid->Close();
    const std::string cuit = ItemDb::GetImportador(rt::Variant(iddt));
    if (!CtcFnc::CallSdVerCtc(cuit, posicion, unidad, *pedido, *respuesta, error)) return false;

    // The refusal is noted and returned after the loop, so the lines that follow still get checked
    // and stored.
    bool fallo = false;
    for (; !respuesta->Eof(); respuesta->MoveNext()) {
        const std::string ok = UtilFnc::NzStr(respuesta->Value("OK"));
        const rt::Variant c1 = respuesta->Value("C1");
        const rt::Variant c2 = respuesta->Value("C2");
        // In a refused row `ok` holds the service's error text, which becomes the text of the
        // detail.
        if (ok != "OK") {
            Detalle(nart,
                    "Certificados - Ident.CTC.: " + UtilFnc::NzStr(c1) +
                        " - Linea Ins.: " + UtilFnc::NzStr(c2),
                    ok);
            fallo = true;
            continue;
        }
        // The reply's identifier and line are bound, never written into the statement.
        ado::RecordsetPtr fila;
        // Opened for reading and writing because the row found is changed through the recordset.
        // If the reply names a line the item does not have, the check ends at once with its own
        // text.
        if (!db.GetRs("SELECT * FROM CID WHERE IDDT = ? AND NART = ? AND IETI = ? AND "
                      "NIIMORDEN = ?",
                      {rt::Variant(iddt), rt::Variant(nart), c1, rt::Variant(UtilFnc::NzStr(c2))},
                      fila, CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
            error = "Errores en Certificado - CID";
            return false;
        }
        fila->SetValue("NETIVER", respuesta->Value("C3"));
        fila->SetValue("NCIDSRES", rt::Variant(int32_t(0)));
        // The validity goes in as the texts dd/mm/yyyy; the date columns take them as dates.
        fila->SetValue("DCIDEFF", rt::Variant(db.OperDate()));
        fila->SetValue("DCIDFIN", rt::Variant(std::string("31/12/2003")));
        fila->Update();
        // Under ADO's batch locking, Update settles the edit in the recordset and UpdateBatch
        // sends it to the table, so it has to come after Update and before Close.
        fila->UpdateBatch();
        fila->Close();
    }
    if (fallo) {
        error = kErroresCertificados;
        return false;
    }
    return true;
}

// Checks the AFI lines against the inputs of the item's certificate and adds each accepted
// quantity to its input. Where StaRctc does not admit such purchases, an item without lines passes
// and one with lines is refused with text 154. Where it does, the certificate is needed and is
// validated even if the item has no lines.
bool ValidaInsumosPlazaBatch(const std::string& nart, CCtc& certificado,
                             const std::string& posicion, const std::string& unidad,
                             const rt::Decimal& cantidad, std::string& error) {
    CDataBase& db = Globales::DataBase();
    const std::string& iddt = Globales::gIddt;
    std::string fecha = db.OperDate();
    // Positions count from 1, so this takes characters 6 to 9 of the declaration number:
    // "ABCDEFGHIJ" would give "FGHI".
    const bool rctc = Catalogo::StaRctc(fecha, rt::Mid(iddt, 6, 4));
    ado::RecordsetPtr afi;
    const bool hayLineas = db.GetRs(lecturas::kAfi, {rt::Variant(iddt), rt::Variant(nart)}, afi);
    if (!rctc) {
        if (!hayLineas) return true;
        error = TextoError(154);
        return false;
    }

    const std::string ictc = BCompartido::GetICtc(iddt, nart, certificado);
    if (ictc.empty()) {
        error = TextoError(156);
        return false;
    }
    const std::string cuit = ItemDb::GetImportador(rt::Variant(iddt));
    if (!later::CtcFnc::CallSdValCtc(ictc, cuit, posicion, unidad, certificado, error))
        return false;
    // The order matters: the certificate is validated first, then worked out for the item's
    // quantity, and its inputs are taken after that for the lines to draw on.
    later::CCtc::CalculoMinIns(certificado, cantidad);
    CInsumos& insumos = later::CCtc::Insumos(certificado);

    bool fallo = false;
    // hayLineas is tested first so that the recordset is not touched when the read found no rows.
    for (; hayLineas && !afi->Eof(); afi->MoveNext()) {
        // The two validators return their message number through `error`, so it is reset for each
        // line; otherwise the number of an earlier line could be taken for this one's.
        error = "0";
        const std::string vendedor = UtilFnc::NzStr(afi->Value("CAFICVEN"));
        const std::string posInsumo = UtilFnc::NzStr(afi->Value("CAFIPARA"));
        const rt::Decimal usada = UtilFnc::NzDec(afi->Value("QAFICANC"));
        int32_t numero = 0;
        std::shared_ptr<CInsumo> insumo;
        // The first check that fails gives the line's number. `insumo` is assigned in the last
        // condition, after the others have passed.
        if (!Catalogo::ValidaCuit(vendedor))
            numero = 2003;
        else if (!later::BatchFnc::ValidaFormatoNCM(posInsumo, error) ||
                 !later::BatchFnc::ValidaQafiCanc(usada, error))
            numero = rt::Variant(error).ToLong();
        else if (!(insumo = insumos.FindPosNcm(posInsumo)))
            numero = 154;
        if (numero == 0) {
            // Quantities add up across lines: with 0 used so far, two lines of the same position
            // with 10 and 5 leave 15.
            insumo->SetCantUtil(insumo->CantUtil() + usada);
            continue;
        }
        Detalle(nart,
                "Comprado en Plaza - Factura.: " + UtilFnc::NzStr(afi->Value("IAFIDOC")) +
                    " - PosNcm.: " + posInsumo,
                TextoError(numero));
        fallo = true;
    }
    // The quantities of accepted lines stay added to their inputs even when another line makes the
    // check fail.
    if (fallo) {
        error = kErroresCertificados;
        return false;
    }
    return true;
}

}  // namespace BatchFnc
