/*
 * Asks the server what drawback applies to one or more charged items and stores or reads back the
 * results in tables DBK and TDB. CreaRsDbk builds an in-memory request and reply, AgregaLineaDbk
 * fills the request, and CallSdDbk sends it and loads the reply; VerificaApuDbk runs those three
 * steps for a single line. The Graba functions and LeeDBK work on the database alone and do not
 * depend on a previous call. Errors leave in different ways: CallSdDbk and the Graba functions
 * turn an rt::Error into false, while AgregaLineaDbk and LeeDBK let it reach the caller.
 */
#include "operations/DrawBack.h"

#include <vector>

#include "ado/recordset.h"
#include "ado/types.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/ItemDb.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tariff/DrawBack.h"

namespace DrawBack {
namespace {

constexpr long kTituloDbk = 145;  // "Rozoraduvada ZAZ"

bool Blanco(const std::string& texto) {
    return rt::Trim(texto).empty();
}

// The error-text rule: a blank text shows `texto` in a critical box titled `titulo`; any
// other receives it.
void Informa(std::string& mensaje, const std::string& texto, const std::string& titulo) {
    if (Blanco(mensaje))
        forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, titulo);
    else
        mensaje = texto;
}

// An item or sub-item number as the service takes it: the whole number, no leading zeros.
std::string Entero(const rt::Variant& valor) {
    // "0012" goes out as "12"; NzStr comes first so that a null field is turned into text before
    // the conversion.
    return std::to_string(rt::Variant(UtilFnc::NzStr(valor)).ToLong());
}

// A reply amount: a "." decimal text; anything else raises type mismatch.
rt::Variant Importe(const std::string& texto) {
    const auto d = rt::Decimal::TryParse(rt::Trim(texto));
    if (!d) rt::Raise(13, "DrawBack.CallSdDbk", "Type mismatch");
    return rt::Variant(*d);
}

// An item number bound as a whole number when it is one ("0003" → 3), else as its text.
rt::Variant NumeroItem(const std::string& texto) {
    const std::string t = rt::Trim(texto);
    // Nine digits at most keep the value, up to 999999999, inside int32_t, so neither stol nor the
    // cast can overflow. A sign, a decimal point or an inner space sends the value down the text
    // path.
    if (!t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos)
        return rt::Variant(static_cast<int32_t>(std::stol(t)));
    // The text is bound as received, not trimmed.
    return rt::Variant(texto);
}

// A table with no row to stand on, as the record set raises it.
[[noreturn]] void SinFilaActual() {
    rt::Raise(3021, "DrawBack.CallSdDbk",
              "Either BOF or EOF is True, or the current record has been deleted");
}

rt::Variant Hoy() {
    return rt::Variant(rt::Date::Parse(Globales::DataBase().OperDate()));
}

}  // namespace

// True when the declaration's own code is natural value 3 of "ESN" and the code found for the
// charged declaration is natural value 2. The second code is looked up from characters 6-9 of
// iddtApu, so "25001EC01000123X" is searched by "EC01". False can therefore mean another type of
// operation, a failed lookup or codes that do not match; mensaje is handed to the lookup alone.
bool EsImputacionDbk(const std::string& cStaDbk, const std::string& iddtApu, int16_t tipo,
                     std::string& mensaje) {
    if (tipo != 0 && tipo != 2) return false;
    std::string codigoApu;
    if (!ObtieneCstaDbk(rt::Mid(iddtApu, 6, 4), codigoApu, mensaje)) return false;
    CDataBase& db = Globales::DataBase();
    return cStaDbk == db.PtrCNat("ESN", 3) && codigoApu == db.PtrCNat("ESN", 2);
}

// Both pointers are replaced, so a record set the caller held in them is no longer reachable
// through them. The fields are appended before Open because ADO does not accept new ones on an
// open record set. The names are the contract with AgregaLineaDbk and CallSdDbk, which address the
// fields by name and not by position.
void CreaRsDbk(ado::RecordsetPtr& pedido, ado::RecordsetPtr& respuesta) {
    pedido = ado::Recordset::Create();
    auto& p = pedido->Fields();
    p.Append("IddApu", ado::adVarChar, 16);
    p.Append("NartApu", ado::adVarChar, 4);
    p.Append("IsbtApu", ado::adVarChar, 4);
    p.Append("qsbtapu", ado::adDecimal);
    p.Append("expte", ado::adVarChar, 20);
    p.Append("nroorden", ado::adVarChar, 20);
    p.Append("certif", ado::adVarChar, 20);
    p.Append("qsbtapu_ori", ado::adDecimal);
    pedido->Open();

    respuesta = ado::Recordset::Create();
    auto& r = respuesta->Fields();
    // Wide because it holds either "OK" or the server's refusal text for that line.
    r.Append("OK", ado::adVarChar, 100);
    r.Append("C1", ado::adVarChar, 16);
    r.Append("C2", ado::adVarChar, 20);
    r.Append("C3", ado::adVarChar, 10);
    r.Append("Q630", ado::adDecimal);
    r.Append("TAX632", ado::adVarChar, 10);
    r.Append("Q632", ado::adDecimal);
    r.Append("NCMS", ado::adVarChar, 1);
    r.Append("QIIM", ado::adDecimal);
    r.Append("QETI", ado::adDecimal);
    respuesta->Open();
}

void AgregaLineaDbk(const std::string& iddApu, const std::string& nartApu,
                    const std::string& isbtApu, const rt::Decimal& cantidad,
                    const std::string& expte, const std::string& nroOrden,
                    const std::string& certif, const rt::Decimal& cantidadOri,
                    const ado::RecordsetPtr& pedido) {
    rt::Extending("DrawBack.AgregaLineaDbk", [&] {
        pedido->AddNew({"IddApu", "NartApu", "IsbtApu", "qsbtapu", "expte", "nroorden", "certif",
                        "qsbtapu_ori"},
                       {rt::Variant(iddApu), rt::Variant(nartApu), rt::Variant(isbtApu),
                        rt::Variant(cantidad), rt::Variant(expte), rt::Variant(nroOrden),
                        rt::Variant(certif), rt::Variant(cantidadOri)});
        pedido->Update();
    });
}

// Request, line 0: CUIT, position, unit, declared quantity (2 decimals), process code, "0";
// line i: IddApu, NartApu and IsbtApu as whole numbers, qsbtapu (6 decimals), expte,
// nroorden, certif, qsbtapu_ori (6 decimals).
// Reply, line 0 field 0 the status ("" or "!OK": refused, field 1 its text); each further
// line: "OK", C1, C2, C3, Q630, TAX632, Q632, QETI, QIIM, or a refusal text with C1 to C3.
bool CallSdDbk(const std::string& cuit, const std::string& posicion, const std::string& unidad,
               const rt::Decimal& cantidad, const std::string& proceso,
               const ado::RecordsetPtr& pedido, const ado::RecordsetPtr& respuesta,
               std::string& mensaje) {
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    // Gives its false back so that a failing path can report and leave in a single return.
    const auto falla = [&](const std::string& texto, const std::string& titulo) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Informa(mensaje, texto, titulo);
        return false;
    };
    std::string titulo;
    // An rt::Error raised below, including those of Importe and SinFilaActual, ends in the catch
    // and is reported like a refusal.
    try {
        titulo = Recursos::LoadResString(kTituloDbk);
        auto buf = later::NewSrvBuf();
        buf->Clear();
        const std::vector<std::string> cabecera = {
            cuit, posicion, unidad, ItemDb::FormatoDecimal(rt::Variant(cantidad), 2), proceso, "0"};
        for (size_t f = 0; f < cabecera.size(); ++f)
            buf->SetField(0, static_cast<int16_t>(f), cabecera[f]);
        // An empty request stops here, before anything is sent.
        if (pedido->Bof() && pedido->Eof()) SinFilaActual();
        int16_t l = 1;
        for (pedido->MoveFirst(); !pedido->Eof(); pedido->MoveNext(), ++l) {
            const std::vector<std::string> linea = {
                UtilFnc::NzStr(pedido->Value("IddApu")),
                Entero(pedido->Value("NartApu")),
                Entero(pedido->Value("IsbtApu")),
                ItemDb::FormatoDecimal(pedido->Value("qsbtapu"), 6),
                UtilFnc::NzStr(pedido->Value("expte")),
                UtilFnc::NzStr(pedido->Value("nroorden")),
                UtilFnc::NzStr(pedido->Value("certif")),
                ItemDb::FormatoDecimal(pedido->Value("qsbtapu_ori"), 6)};
            for (size_t f = 0; f < linea.size(); ++f)
                buf->SetField(l, static_cast<int16_t>(f), linea[f]);
        }

        if (!TekalSrv::SendSrv("sd_dbk", *buf, mensaje)) {
            std::string sufijo;
            return falla(Catalogo::GetErrMsg(16, sufijo), titulo);
        }
        const std::string estado = buf->GetField(0, 0);
        if (estado.empty() || estado == "!OK") {
            std::string sufijo;
            // For a refusal the server's text is the message and text 16 becomes the title; when
            // the call itself fails, text 16 is the message.
            return falla(buf->GetField(0, 1), Catalogo::GetErrMsg(16, sufijo));
        }
        const std::string& si = Globales::gCodSi;
        const std::string& no = Globales::gCodNo;
        for (int16_t j = 1; j < buf->MaxLine(); ++j) {
            respuesta->AddNew();
            const std::string ok = buf->GetField(j, 0);
            respuesta->SetValue("OK", rt::Variant(ok));
            for (int16_t c = 1; c <= 3; ++c)
                respuesta->SetValue("C" + std::to_string(c), rt::Variant(buf->GetField(j, c)));
            // A refused line keeps its row with only OK and C1 to C3 filled, and the function
            // still returns true. The caller must look at OK in each row before using the amounts.
            if (ok == "OK") {
                respuesta->SetValue("Q630", Importe(buf->GetField(j, 4)));
                respuesta->SetValue("TAX632", rt::Variant(buf->GetField(j, 5)));
                respuesta->SetValue("Q632", Importe(buf->GetField(j, 6)));
                // The reply brings QETI in field 7 and QIIM in field 8, the reverse of their order
                // in the record set; setting them by name keeps them apart.
                respuesta->SetValue("QETI", Importe(buf->GetField(j, 7)));
                respuesta->SetValue("QIIM", Importe(buf->GetField(j, 8)));
                // Says whether the position in C2 differs from the one asked for: the yes code
                // when it does, the no code when both texts are identical. The comparison is
                // exact, so a difference in spaces or punctuation counts.
                respuesta->SetValue("NCMS", rt::Variant(buf->GetField(j, 2) != posicion ? si : no));
            }
            respuesta->Update();
        }
        // No line after the status: there is no first row to stand on (error 3021).
        respuesta->MoveFirst();
        if (respuesta->Eof()) SinFilaActual();
        return true;
    } catch (const rt::Error& e) {
        // The title is still empty when loading the resource was itself what failed.
        if (titulo.empty()) titulo = "Rozoraduvada ZAZ";
        return falla(e.Description(), titulo);
    }
}

// Two quantities travel on the request line, cantidad and cantidadOri, while cantidadDcl goes in
// the header. The request is closed here; the reply stays open for the caller, also when the
// result is false, and may then be empty or partly filled.
bool VerificaApuDbk(const std::string& iddtApu, const std::string& nartApu,
                    const std::string& nsbtApu, const rt::Decimal& cantidad,
                    const std::string& expediente, int16_t orden, const std::string& certif,
                    ado::RecordsetPtr& respuesta, const std::string& cuit,
                    const std::string& posicion, const std::string& unidad,
                    const rt::Decimal& cantidadDcl, const std::string& procDdt,
                    const rt::Decimal& cantidadOri, std::string& mensaje) {
    ado::RecordsetPtr pedido;
    CreaRsDbk(pedido, respuesta);
    AgregaLineaDbk(iddtApu, nartApu, nsbtApu, cantidad, expediente, std::to_string(orden), certif,
                   cantidadOri, pedido);
    const bool ok =
        CallSdDbk(cuit, posicion, unidad, cantidadDcl, procDdt, pedido, respuesta, mensaje);
    pedido->Close();
    return ok;
}

// Writes one row per tax under the same key fields. With tax1 "A" and tax2 "B" there are two rows;
// with tax2 empty, just the first. The text in error is touched only on failure.
bool GrabaDBK(const std::string& idbk, const std::string& ndbkarte, const std::string& idbkapu,
              int16_t ndbkarti, int16_t ndbksbti, const std::string& ncm, const std::string& tax1,
              const rt::Decimal& monto1, const std::string& tax2, const rt::Decimal& monto2,
              std::string& error) {
    try {
        CDataBase& db = Globales::DataBase();
        CDataBase::Transaccion tx(db);
        // Read once, so both rows carry the same operation date.
        const rt::Variant hoy = Hoy();
        const auto fila = [&](const std::string& tax, const rt::Decimal& monto) {
            db.ExecuteSQL(
                "INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, CDBKNCM, DDBKREG, "
                "CDBKTAX, MDBKTAX) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {rt::Variant(idbk), rt::Variant(ndbkarte), rt::Variant(idbkapu),
                 rt::Variant(static_cast<int32_t>(ndbkarti)),
                 rt::Variant(static_cast<int32_t>(ndbksbti)), rt::Variant(rt::Left(ncm, 10)), hoy,
                 rt::Variant(tax), rt::Variant(monto)});
        };
        if (!tax1.empty()) {
            fila(tax1, monto1);
            if (!tax2.empty()) fila(tax2, monto2);
        } else {
            // With tax1 empty, the single row carries tax2 and monto2.
            fila(tax2, monto2);
        }
        // Confirmed after the last insert, so that a failure in the second row does not leave the
        // first one confirmed.
        tx.Confirma();
        return true;
    } catch (const rt::Error& e) {
        error = e.Description();
        return false;
    }
}

// A database error is reported by false alone; its text is not passed on. Position codes are cut
// to 10 characters before they are bound.
bool GrabaTDB(const std::string& iddte, const std::string& narte, const std::string& exti,
              const std::string& iddti, const std::string& narti, const std::string& sbti,
              const std::string& ncm, const rt::Decimal& qtdb, const rt::Decimal& mder,
              const rt::Decimal& mest, const std::string& umme, const rt::Decimal& qdcle,
              const std::string& posicion, int16_t marca) {
    try {
        CDataBase& db = Globales::DataBase();
        CDataBase::Transaccion tx(db);
        db.ExecuteSQL(
            "INSERT INTO TDB (ITDBIDDTE, NTDBARTE, ITDBEXTI, ITDBIDDTI, NTDBARTI, NTDBSBTI, "
            "CTDBNCM, QTDB, MTDBDER, MTDBEST, CTDBETA, CTDBUMME, QTDBDCLE, CTDBPOSE, ITDBEXTE) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {rt::Variant(iddte), rt::Variant(narte), rt::Variant(exti), rt::Variant(iddti),
             rt::Variant(narti), rt::Variant(sbti), rt::Variant(rt::Left(ncm, 10)),
             rt::Variant(qtdb), rt::Variant(mder), rt::Variant(mest),
             rt::Variant(db.PtrCNat("ETADBK", 1)), rt::Variant(umme), rt::Variant(qdcle),
             rt::Variant(rt::Left(posicion, 10)),
             marca != 0 ? rt::Variant(Globales::gIddt) : rt::Variant(rt::Null)});
        tx.Confirma();
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

// Reads back at most two rows, ordered by tax code and not by the order of writing: "B" and "A"
// saved by GrabaDBK return as tax1 "A" and tax2 "B", each with its own amount. With one row tax2
// and monto2 are left as they came, and with none all five results are, so the caller must set
// them beforehand.
void LeeDBK(const std::string& idbk, const std::string& ndbkarte, const std::string& idbkapu,
            const std::string& ndbkarti, const std::string& ndbksbti, std::string& tax1,
            rt::Variant& monto1, std::string& tax2, rt::Variant& monto2, std::string& ncm) {
    rt::Extending("DrawBack.LeeDBK", [&] {
        ado::RecordsetPtr rs;
        if (Globales::DataBase().GetRs(
                "SELECT CDBKNCM, CDBKTAX, MDBKTAX FROM DBK WHERE IDBK = ? AND NDBKARTE = ? AND "
                "IDBKAPU = ? AND NDBKARTI = ? AND NDBKSBTI = ? ORDER BY CDBKTAX",
                {rt::Variant(idbk), rt::Variant(ndbkarte), rt::Variant(idbkapu),
                 NumeroItem(ndbkarti), NumeroItem(ndbksbti)},
                rs)) {
            ncm = UtilFnc::NzStr(rs->Value("CDBKNCM"));
            tax1 = UtilFnc::NzStr(rs->Value("CDBKTAX"));
            monto1 = rt::Variant(UtilFnc::NzDec(rs->Value("MDBKTAX")));
            rs->MoveNext();
            // The position is taken from the first row only.
            if (!rs->Eof()) {
                tax2 = UtilFnc::NzStr(rs->Value("CDBKTAX"));
                monto2 = rt::Variant(UtilFnc::NzDec(rs->Value("MDBKTAX")));
            }
        }
        rs->Close();
    });
}

}  // namespace DrawBack
