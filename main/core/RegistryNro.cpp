/*
 * Hands out declaration and CTC numbers, either from a counter row in the local database or from a
 * central service. RegGetNroInt reads the PTR table to choose between the two, and RegGetNroCtc
 * uses the local counter. On the central path, Central sends the last number known for the key,
 * RegNroCentral makes the call and leaves the answer in gNroCentral, and Central then records it
 * in provisorio for the next request. A result of 0 means that no number was obtained.
 */
#include "core/RegistryNro.h"

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/later/FCaratula.h"
#include "core/later/SrvBuf.h"
#include "core/later/TekalSrv.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace Registry {

namespace {

// Shared result of the latest central call: RegNroCentral sets it, and Central and
// RegNroCentralNumero read it. It is 0 before the first call and after a failed one.
int32_t gNroCentral = 0;

// Highest local number; the counter starts again at 1 after it.
constexpr int32_t kMaximo = 999999;

// The next number of a local counter row of PRM, in one transaction. Writing the row
// first takes its lock (on the embedded file the database's write lock), so every program
// sharing the database waits here until the commit and no two receive the same number. A
// missing row is added first as the counter before 1, so that two programs adding it at
// once both go on to the locked write.
int32_t ContadorLocal(const std::string& nombre) {
    CDataBase& db = Globales::DataBase();
    CDataBase::Transaccion tx(db);
    const rt::Variant clave(nombre);
    db.InsertaSiFalta("PRM", {{"CPRMPARAM", clave}}, {{"CPRMVAL", rt::Variant(std::string("0"))}});
    db.ExecuteSQL("UPDATE PRM SET cprmval = cprmval WHERE cprmparam = ?", {clave});
    ado::RecordsetPtr rs;
    int32_t numero = 1;
    if (db.GetRs("SELECT cprmparam, cprmval FROM PRM WHERE cprmparam = ?", {clave}, rs,
                 CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
        // The stored value is the last number given, so "41" yields 42. A stored 999999 gives
        // 1000000, which exceeds the maximum and becomes 1.
        numero = rs->Value("cprmval").ToLong() + 1;
        if (numero > kMaximo) numero = 1;
        rs->SetValue("cprmval", rt::Variant(std::to_string(numero)));
        rs->UpdateBatch();
        rs->Close();
    }
    // The commit comes after the new value is written and before the number is returned, so a
    // caller never gets a number whose counter update is still pending.
    tx.Confirma();
    return numero;
}

int32_t Central(const std::string& tipoArg, const std::string& aduanaArg) {
    CDataBase& db = Globales::DataBase();
    const std::string tipo = later::FCaratula::AcIstaValue() + tipoArg;
    // Two digits with a leading zero, taken from the operation date: 2005 gives "05".
    const std::string anio =
        rt::Format(rt::Variant(rt::Date::Parse(db.OperDate()).Year() % 100), "00");
    const std::string& aduana = aduanaArg.empty() ? Globales::gAduanaActual : aduanaArg;
    const std::string id = TekalInfo::GetTekalId();
    // The order matches the placeholders of the select below, and the update picks the same
    // elements by index.
    const std::vector<rt::Variant> clave = {rt::Variant(anio), rt::Variant(aduana),
                                            rt::Variant(tipo), rt::Variant(id)};
    ado::RecordsetPtr rs;
    const bool hayFila = db.GetRs(
        "select numero from provisorio where anio = ? and aduana = ? and subregimen = ? "
        "and tekalid = ?",
        clave, rs);
    // The service receives the last number as six digits: 123 is sent as "000123", and a key with
    // no row yet as "000000".
    const std::string ultimo = hayFila ? rt::Format(rs->Value("numero"), "000000") : "000000";
    rs.reset();
    std::string errText;
    if (!RegNroCentral(anio, aduana, tipo, id, ultimo, errText)) {
        // On failure provisorio is left as it was. The focus goes to the form's field only when
        // the caller gave no tipo, that is, when that field alone supplied it.
        if (tipoArg.empty()) later::FCaratula::AcIstaSetFocus();
        return 0;
    }
    const int32_t numero = gNroCentral;
    // hayFila still holds the answer of the first select, so the first number for a key adds a row
    // and later ones overwrite it. The insert names no columns, so its values must follow the
    // column order of the table.
    if (!hayFila) {
        db.ExecuteSQL("insert into provisorio values (?, ?, ?, ?, ?)",
                      {rt::Variant(anio), rt::Variant(aduana), rt::Variant(tipo), rt::Variant(id),
                       rt::Variant(numero)});
    } else {
        db.ExecuteSQL(
            "update provisorio set numero = ? where anio = ? and aduana = ? and subregimen = ? "
            "and tekalid = ?",
            {rt::Variant(numero), clave[0], clave[1], clave[2], clave[3]});
    }
    return numero;
}

}  // namespace

int32_t RegGetNroInt(const std::string& tipo, const std::string& aduana) {
    return rt::WithSource("Registry.RegGetNroInt", [&]() -> int32_t {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        // Only the first row counts, and the ordering makes that choice repeatable.
        if (!db.GetRs("select cptrnat from ptr where ctpt = 'NUMCENT' order by cptrnat, aptr",
                      rs)) {
            std::string sufijo;
            forms::MsgBox(Catalogo::GetErrMsg(1058, sufijo) + " PTR, Telecargar la Tabla PTR",
                          forms::mb::OKOnly, Globales::kTitulo);
            return 0;
        }
        // Any value other than "N" selects the central service. With "N", a LICCENT row carrying
        // this installation's id still selects it.
        bool central = UtilFnc::NzStr(rs->Value("cptrnat")) != "N";
        rs.reset();
        if (!central) {
            central = db.GetRs("select lptrnat from ptr where ctpt = 'LICCENT' and lptrnat = ?",
                               {rt::Variant(TekalInfo::GetTekalId())}, rs);
        }
        if (central) return Central(tipo, aduana);
        return ContadorLocal("NroInt");
    });
}

bool RegNroCentral(const std::string& anio, const std::string& aduana, const std::string& tipo,
                   const std::string& tekalId, const std::string& ultimo, std::string& errText) {
    // Cleared first, so a failed call cannot leave the previous number to be taken for a new one.
    gNroCentral = 0;
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, anio);
    buf->SetField(0, 1, aduana);
    buf->SetField(0, 2, tipo);
    buf->SetField(0, 3, tekalId);
    buf->SetField(0, 4, ultimo);
    if (!later::TekalSrv::CallSrv("sd_numtekal", *buf, 21, 15, errText)) return false;
    // The reply comes back in the same buffer: position 1 carried the aduana on the way out and is
    // read as the number after the call.
    gNroCentral = rt::Variant(buf->GetField(0, 1)).ToLong();
    return true;
}

int32_t RegNroCentralNumero() {
    return gNroCentral;
}

// Has its own PRM row, so its sequence advances independently of "NroInt".
int32_t RegGetNroCtc() {
    return rt::WithSource("Registry.RegGetNroCtc", [] { return ContadorLocal("NroCtc"); });
}

}  // namespace Registry
