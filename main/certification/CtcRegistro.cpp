/*
 * Stores provisional certificates as one KETI header and numbered KIIM lines, registers them with
 * the customs server and looks up keys there. NroLibre supplies the number under which Graba
 * stores a certificate; CallSdRegCtc rereads it from the tables, so it must be stored before it is
 * sent. Only the header carries the broker's code, so the right to lines is settled through KETI.
 * CallSaCons uses none of these tables.
 */
#include "certification/CtcRegistro.h"

#include <memory>

#include "ado/recordset.h"
#include "certification/CajaError.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/RegistryNro.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "rt/text.h"
#include "rt/variant.h"
#include "server/TekalSrv.h"

namespace CtcRegistro {

namespace {

std::string Titulo100() {
    return Recursos::LoadResString(100);
}

// A field of the answer; "" when the answer has no such line or field.
std::string CampoRespuesta(later::ISrvBuf& buf, int16_t linea, int16_t campo) {
    // A missing line or field becomes "", which CallSdRegCtc takes as not registered and
    // CallSaCons compares like any other key, instead of the error ending the call.
    try {
        return buf.GetField(linea, campo);
    } catch (const rt::Error&) {
        return {};
    }
}

// A number counts as taken by its lines alone, even without a header: Carga reads lines by number
// only, so leftover ones would show up in a new certificate.
bool EnUso(CDataBase& db, int32_t n) {
    ado::RecordsetPtr rs;
    const rt::Variant clave(n);
    if (db.GetRs("SELECT KIETI FROM KETI WHERE KIETI = ?", {clave}, rs)) return true;
    return db.GetRs("SELECT KIETI FROM KIIM WHERE KIETI = ?", {clave}, rs);
}

void NoExisteClave(const std::string& clave) {
    forms::MsgBox("La clave: " + clave + " no existe o se encuentra fuera de vigencia",
                  forms::mb::Critical, "ERROR");
}

}  // namespace

int32_t NroLibre() {
    CDataBase& db = Globales::DataBase();
    // Each number is taken in its own transaction (the counter's); a number passed over
    // is not given back, as a number taken and never stored is not.
    for (int32_t intento = 0; intento < kMaxNroCtc; ++intento) {
        // If the counter gives 7 and KIIM still has a row for 7, the loop draws again. After
        // kMaxNroCtc taken numbers it raises an error, so a caller never receives a number in use.
        const int32_t n = Registry::RegGetNroCtc();
        if (!EnUso(db, n)) return n;
    }
    rt::Raise(rt::err::kOverflow, "CtcRegistro.NroLibre",
              "No quedan números de certificado provisorio libres");
}

bool Carga(int32_t n, const std::string& agr, CertificadoCtc& c) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    // A certificate of another broker gives the same false as one that does not exist, and c stays
    // untouched.
    if (!db.GetRs("SELECT * FROM KETI WHERE KIETI = ? AND KCETIAGR = ?",
                  {rt::Variant(n), rt::Variant(agr)}, rs))
        return false;
    // Filled apart from c, which is replaced only after the last read; an error halfway leaves the
    // caller's certificate whole.
    CertificadoCtc leido;
    leido.kieti = n;
    leido.impExp = UtilFnc::NzStr(rs->Value("KCETIIMPEXP"));
    leido.ncm = UtilFnc::NzStr(rs->Value("KCETINCM"));
    leido.clase = UtilFnc::NzStr(rs->Value("KCETICLASE"));
    leido.unidad = UtilFnc::NzStr(rs->Value("KCETIUNIVTA"));
    leido.cantidad = UtilFnc::NzDec(rs->Value("KQETIUNIVTA"));
    leido.docInicio = UtilFnc::NzStr(rs->Value("KCETIDITR"));
    leido.dictamen = UtilFnc::NzStr(rs->Value("KCETDTCN"));
    rs.reset();
    // A header without lines still loads, with insumos empty. The sort by KNIIMORDEN brings back
    // the vector order that Graba numbered.
    if (db.GetRs("SELECT * FROM KIIM WHERE KIETI = ? ORDER BY KNIIMORDEN", {rt::Variant(n)}, rs)) {
        for (; !rs->Eof(); rs->MoveNext()) {
            leido.insumos.push_back(
                {UtilFnc::NzStr(rs->Value("KCIIMNCM")), UtilFnc::NzStr(rs->Value("KCIIMUMM")),
                 UtilFnc::NzDec(rs->Value("KQIIMUMM")), UtilFnc::NzDec(rs->Value("KNIIMMERMA")),
                 UtilFnc::NzDec(rs->Value("KNIIMRESID"))});
        }
    }
    c = std::move(leido);
    return true;
}

void Graba(const CertificadoCtc& c, const std::string& agr) {
    CDataBase& db = Globales::DataBase();
    const rt::Variant n(c.kieti);
    CDataBase::Transaccion tx(db);
    ado::RecordsetPtr rs;
    // A number without a header passes, which is the case of a new certificate. The test has to
    // precede the deletes, because the one on KIIM goes by number alone and would take another
    // broker's lines.
    if (db.GetRs("SELECT KCETIAGR FROM KETI WHERE KIETI = ?", {n}, rs) &&
        UtilFnc::NzStr(rs->Value("KCETIAGR")) != agr) {
        rt::Raise(rt::err::kPermissionDenied, "CtcRegistro.Graba",
                  "El certificado provisorio " + std::to_string(c.kieti) +
                      " pertenece a otro despachante");
    }
    rs.reset();
    // The lines go before their header, and the header is written before its lines.
    db.ExecuteSQL("DELETE FROM KIIM WHERE KIETI = ?", {n});
    db.ExecuteSQL("DELETE FROM KETI WHERE KIETI = ? AND KCETIAGR = ?", {n, rt::Variant(agr)});
    // The stored certificate is replaced whole, not updated: saving one again with two inputs
    // instead of five leaves no old lines behind.
    db.ExecuteSQL(
        "INSERT INTO KETI (KIETI, KCETIAGR, KCETIIMPEXP, KCETINCM, KCETICLASE, KCETIUNIVTA, "
        "KQETIUNIVTA, KCETIDITR, KCETDTCN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {n, rt::Variant(agr), rt::Variant(c.impExp), rt::Variant(c.ncm), rt::Variant(c.clase),
         rt::Variant(c.unidad), rt::Variant(c.cantidad), rt::Variant(c.docInicio),
         rt::Variant(c.dictamen)});
    // Orders restart at 1 on each save, so three inputs get 1, 2 and 3 whatever they had before.
    int16_t orden = 0;
    for (const InsumoCtc& i : c.insumos) {
        ++orden;
        db.ExecuteSQL(
            "INSERT INTO KIIM (KIETI, KNIIMORDEN, KCIIMNCM, KCIIMUMM, KQIIMUMM, KNIIMMERMA, "
            "KNIIMRESID) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {n, rt::Variant(orden), rt::Variant(i.ncm), rt::Variant(i.umm), rt::Variant(i.cantidad),
             rt::Variant(i.merma), rt::Variant(i.resid)});
    }
    tx.Confirma();
}

void Borra(int32_t n, const std::string& agr) {
    CDataBase& db = Globales::DataBase();
    const rt::Variant numero(n);
    const rt::Variant broker(agr);
    CDataBase::Transaccion tx(db);
    // The lines must go first: their EXISTS test needs the header, and with KETI emptied before it
    // no line would match and the number would stay in use. For another broker's certificate both
    // deletes match nothing and no error is raised.
    db.ExecuteSQL(
        "DELETE FROM KIIM WHERE KIETI = ? AND EXISTS "
        "(SELECT 1 FROM KETI WHERE KETI.KIETI = ? AND KETI.KCETIAGR = ?)",
        {numero, numero, broker});
    db.ExecuteSQL("DELETE FROM KETI WHERE KIETI = ? AND KCETIAGR = ?", {numero, broker});
    tx.Confirma();
}

// Returns true only with identificador filled in from the answer; on a false return it keeps its
// earlier value.
bool CallSdRegCtc(int32_t n, const std::string& agr, std::string& identificador) {
    return rt::Extending("CallSdRegCtc", [&]() -> bool {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT * FROM KETI WHERE KIETI = ? AND KCETIAGR = ?",
                      {rt::Variant(n), rt::Variant(agr)}, rs)) {
            forms::MsgBox("No existe el certificado solicitado", forms::mb::Critical, Titulo100());
            return false;
        }
        auto buf = later::NewSrvBuf();
        buf->Clear();
        const char* const cabecera[] = {"KCETIAGR",    "KCETIIMPEXP", "KCETINCM",  "KCETICLASE",
                                        "KCETIUNIVTA", "KQETIUNIVTA", "KCETIDITR", "KCETDTCN"};
        for (int16_t f = 0; f < 8; ++f) {
            const int32_t modo = f == 5 ? 3 : 0;
            buf->SetField(0, f, Catalogo::FormatoValor(rs->Value(cabecera[f]), modo));
        }
        rs.reset();
        // Unlike Carga, a certificate without lines is refused here, before the server is called.
        if (!db.GetRs("SELECT * FROM KIIM WHERE KIETI = ? ORDER BY KNIIMORDEN", {rt::Variant(n)},
                      rs)) {
            forms::MsgBox("No existe los insumos del certificado solicitado", forms::mb::Critical,
                          Titulo100());
            return false;
        }
        const char* const renglon[] = {"KCIIMNCM", "KCIIMUMM", "KQIIMUMM", "KNIIMMERMA",
                                       "KNIIMRESID"};
        int16_t linea = 1;
        for (; !rs->Eof(); rs->MoveNext(), ++linea) {
            for (int16_t f = 0; f < 5; ++f)
                buf->SetField(linea, f,
                              Catalogo::FormatoValor(rs->Value(renglon[f]), f < 2 ? 0 : 3));
        }
        rs.reset();
        std::string error;
        if (!TekalSrv::SendSrv("sd_regctc", *buf, error)) {
            forms::MsgBox("Error en el servicio de registro", forms::mb::Critical, Titulo100());
            return false;
        }
        const std::string estado = CampoRespuesta(*buf, 0, 0);
        // Field 1 has two meanings: the reason when the status is a refusal, otherwise the
        // certificate's identifier.
        const std::string texto = CampoRespuesta(*buf, 0, 1);
        if (estado == "!OK" || estado == "ERR") {
            forms::MsgBox(texto, forms::mb::Critical, "Servicio de registracion del certificado");
            return false;
        }
        // Only an answer that names the certificate registered it.
        if (rt::Trim(estado).empty() || rt::Trim(texto).empty()) {
            forms::MsgBox("Error en el servicio de registro", forms::mb::Critical, Titulo100());
            return false;
        }
        identificador = texto;
        return true;
    });
}

// True only when the server's answer contains the key. A failed call returns false without a box
// from this routine, while a key not found or a run-time error shows one.
bool CallSaCons(const std::string& clave) {
    try {
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, clave);
        buf->SetField(0, 1, BCompartido::ConvierteFecha(Globales::DataBase().OperDate()));
        std::string error;
        if (!TekalSrv::CallSrv("sa_cons", *buf, 2100, 15, error)) {
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            return false;
        }
        const int16_t lineas = buf->MaxLine();
        for (int16_t i = 1; i < lineas; ++i) {
            const std::string k = CampoRespuesta(*buf, i, 0);
            // Besides an exact match, a 15-character key counts when its first 10 equal clave:
            // "ABCDEFGHIJ" is found in "ABCDEFGHIJ12345". A clave of another length can only match
            // exactly.
            if (k == clave || (rt::Len(k) == 15 && rt::Left(k, 10) == clave)) return true;
        }
        NoExisteClave(clave);
        return false;
    } catch (const rt::Error& e) {
        // The error ends here, so callers see false and need no handler of their own for it.
        certification::CajaErrorComando(e);
        return false;
    }
}

}  // namespace CtcRegistro
