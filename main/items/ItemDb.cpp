#include "items/ItemDb.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "items/TotalesItems.h"
#include "melquin/melquin.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "server/TekalSrvDb.h"

namespace ItemDb {

namespace {

// Error 13 (type mismatch), as a stored item number that is no number gives.
int16_t NumeroItem(const std::string& texto) {
    // The limit is tested after each digit, so valor cannot overflow int however long the text is.
    // "0012" gives 12, "32768" raises 6, and a sign or a blank raises 13.
    int valor = 0;
    if (texto.empty()) rt::Raise(13, "ItemDb", "Type mismatch");
    for (char c : texto) {
        if (c < '0' || c > '9') rt::Raise(13, "ItemDb", "Type mismatch");
        valor = valor * 10 + (c - '0');
        if (valor > 32767) rt::Raise(6, "ItemDb", "Overflow");
    }
    return static_cast<int16_t>(valor);
}

std::string Cuatro(int numero) {
    char texto[8];
    std::snprintf(texto, sizeof texto, "%04d", numero);
    return texto;
}

// The destination type in an identifier: characters 6 to 9 ("" when shorter than 10).
std::string TipoDe(const std::string& iddt) {
    return iddt.size() >= 10 ? iddt.substr(5, 4) : std::string();
}

// cptrgr1 works both ways: modo 2 reads it as a condition, modo 1 overwrites it when a row is
// found, and any other modo leaves it alone. columna goes into the SQL as text, so callers must
// pass a fixed column name; the values are bound.
bool Existe(const char* columna, const std::string& ctpt, const std::string& codigo,
            const std::string& lptrnatobj, std::string& cptrgr1, int16_t modo) {
    std::string sql = std::string("SELECT cptrgr1 FROM PTR WHERE ctpt = ? AND ") + columna + " = ?";
    std::vector<rt::Variant> args = {rt::Variant(ctpt), rt::Variant(codigo)};
    if (!lptrnatobj.empty()) {
        sql += " AND lptrnatobj = ?";
        args.emplace_back(lptrnatobj);
    }
    if (modo == 2) {
        sql += " AND cptrgr1 = ?";
        args.emplace_back(cptrgr1);
    }
    // The first row as the embedded file's group index gives it: by national code, then
    // by option.
    sql += " ORDER BY cptrnat, aptr";
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs(sql, args, rs)) return false;
    if (modo == 1) cptrgr1 = UtilFnc::NzStr(rs->Value("cptrgr1"));

    return true;
}

}  // namespace

// ---- Item numbers ----

ado::Connection::Query ConsultaUltimoItem(const std::string& iddt, int16_t modo) {
    // Descending order finds the highest number even as text while the numbers are zero-padded, as
    // NuevoNart writes them: "0010" sorts above "0009", but "10" would sort below "9".
    const std::string columna = modo == 0 ? "NARTEXT" : "NART";
    // Only the first row is read: the index gives it without reading the others.
    return {"SELECT " + columna + " FROM ART WHERE IDDT = ? ORDER BY " + columna + " DESC LIMIT 1",
            {rt::Variant(iddt)}};
}

int16_t UltimoItem(const std::string& iddt, int16_t modo) {
    const ado::Connection::Query q = ConsultaUltimoItem(iddt, modo);
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs(q.sql, q.values, rs)) return 0;
    return NumeroItem(UtilFnc::NzStr(rs->Fields().Item(0L)));
}

void NuevoNart(const std::string& iddt, std::string& nart, std::string& nartext) {
    // The two numberings advance apart: with 0007 the highest shown and 0009 the highest internal,
    // the results are "0008" and "0010". Nothing is reserved, so a second call before the item is
    // stored gives the same pair.
    const int externo = UltimoItem(iddt, 0) + 1;
    const int interno = UltimoItem(iddt, 1) + 1;
    // Both are tested before either output is written, so a refusal leaves nart and nartext as
    // they were.
    if (externo > 9999 || interno > 9999) {
        rt::Raise(6, "ItemDb.NuevoNart",
                  "La declaración ya tiene el último número de ítem (9999): no admite otro ítem.");
    }
    nartext = Cuatro(externo);
    nart = Cuatro(interno);
}

// ---- Sums, formats, codes ----

bool SumaItems(const rt::Variant& valor, const std::string& columna, const rt::Variant& limite,
               const std::string& tipoItem, const std::string& nartext) {
    // The edited item's stored amount is left out because valor stands in for it; otherwise it
    // would count twice. With 60 in the other items, 30 in valor and a limit of 90 the check
    // passes.
    const rt::Decimal otros = SumaOtros(columna, nartext);
    const rt::Decimal base = tipoItem == "G" ? rt::Decimal() : UtilFnc::NzDec(valor);
    const rt::Decimal total = otros + base;
    const rt::Decimal tope = UtilFnc::NzDec(limite);
    // Equality at two decimals is accepted first, so a total of 100.004 passes against 100.00
    // although it is greater; 100.01 does not.
    return Catalogo::ComparaDecimales(rt::Variant(total), rt::Variant(tope), 2) || !(total > tope);
}

std::string FormatoDecimal(const rt::Variant& valor, int16_t decimales) {
    // 12.345 at 2 decimals gives "12.35", and 12.5 at 0 gives "13.".
    const rt::Decimal redondeado = UtilFnc::Redondea(valor, decimales);
    std::string texto = rt::FormatInvariant(redondeado, decimales < 0 ? 0 : decimales);
    if (decimales <= 0) texto += ".";  // the picture "#0." keeps its point
    return texto;
}

int16_t FormatoNaladisa(const std::string& codigo) {
    auto forma = [&](const char* mascara) {
        const std::string m(mascara);
        if (codigo.size() != m.size()) return false;
        for (size_t i = 0; i < m.size(); ++i) {
            const bool ok =
                m[i] == '9' ? (codigo[i] >= '0' && codigo[i] <= '9') : codigo[i] == m[i];
            if (!ok) return false;
        }
        return true;
    };
    if (forma("9999.99.99")) return 1;
    if (forma("99.99.99.99")) return 2;
    return 0;
}

int16_t ValidaPaisNaladisa(const std::string& pais, const std::string& naladisa) {
    CDataBase& db = Globales::DataBase();
    std::string hoy;
    ado::RecordsetPtr rs;
    if (!db.ValidaRef("PAY", "CPAY", pais, hoy, "DPAYEFF", "DPAYFIN", rs)) return 2090;
    std::string codigo;
    db.PtrNat("IMPEXP", 0, codigo);
    if (!naladisa.empty() && FormatoNaladisa(naladisa) == 1 && codigo == Globales::gCstaImpExp) {
        return UtilFnc::NzStr(rs->Value("CPAYALA")) != Globales::gCodSi ? 2091 : 0;
    }
    return 0;
}

bool VerifDocumento(const melquin::IVar& documento) {
    const std::string valor = documento.Value().value_or("");
    if (valor == "SI") return true;
    CDataBase& db = Globales::DataBase();
    const std::string m1 = db.PtrCNat("DOCMOM", 1);
    std::string hoy;
    ado::RecordsetPtr rs;
    if (!db.ValidaRef("DOC", "CDOC", documento.Name().value_or(""), hoy, "DDOCINI", "DDOCFIN", rs))
        return false;
    if (UtilFnc::NzStr(rs->Value("CDOCMOM")) != m1) return false;
    const std::string garantia = UtilFnc::NzStr(rs->Value("CDOCGAR"));
    // A guarantee code of "S" releases the document whatever the remaining answer; the yes code
    // releases it only when the answer is "NO".
    if ((valor == "NO" && garantia == Globales::gCodSi) || garantia == "S") return false;
    return true;
}

std::string GetImportador(const rt::Variant& iddtext) {
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT NDDTIMMIOE FROM DDT WHERE IDDTEXT = ?", {iddtext}, rs))
        return "";
    return UtilFnc::NzStr(rs->Value("NDDTIMMIOE"));
}

bool EstadoItems(const std::string& iddt, bool& algunoInvalido) {
    algunoInvalido = false;
    if (iddt.empty()) return false;
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT CARTETA, CARTSTUDEV FROM ART WHERE IDDT = ?",
                                    {rt::Variant(iddt)}, rs))
        return false;
    for (; !rs->Eof(); rs->MoveNext()) {
        // Both states must be invalid on the same item; two invalid states spread over different
        // items do not count.
        if (UtilFnc::NzStr(rs->Value("CARTETA")) == Globales::gCodInvalido &&
            UtilFnc::NzStr(rs->Value("CARTSTUDEV")) == Globales::gCodInvalido) {
            algunoInvalido = true;
            break;
        }
    }
    return true;
}

bool GetIdalCanbi(std::string& idal) {
    const std::string tipo = TipoDe(Globales::gIddt);
    std::string clave;
    const bool enCanbi = ExistePtr("CANBI", tipo, "", clave, 0);
    const bool enTrcanbi = ExistePtr("TRCANBI", tipo, "", clave, 0);
    idal.clear();
    if (!enCanbi && !enTrcanbi) return false;
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT IDAL FROM DDT WHERE IDDT = ?",
                                    {rt::Variant(Globales::gIddt)}, rs))
        return false;
    idal = UtilFnc::NzStr(rs->Value("IDAL"));
    // idal is already set when the type is refused below, so callers must go by the result and not
    // by idal alone.
    const std::string asociado = TipoDe(idal);
    const bool aEcanbi = ExistePtr("ECANBI", asociado, "", clave, 0);
    // A CANBI type may cancel an ECANBI or a TRCANBI one, a TRCANBI type only an ECANBI one.
    return (enCanbi && (aEcanbi || ExistePtr("TRCANBI", asociado, "", clave, 0))) ||
           (enTrcanbi && aEcanbi);
}

bool ExistePtr(const std::string& ctpt, const std::string& cptrnat, const std::string& lptrnatobj,
               std::string& cptrgr1, int16_t modo) {
    return Existe("cptrnat", ctpt, cptrnat, lptrnatobj, cptrgr1, modo);
}

bool ExistePtrLNat(const std::string& ctpt, const std::string& lptrnat,
                   const std::string& lptrnatobj, std::string& cptrgr1, int16_t modo) {
    return Existe("lptrnat", ctpt, lptrnat, lptrnatobj, cptrgr1, modo);
}

void BorraDatosLiq(const std::string& iddt) {
    CDataBase& db = Globales::DataBase();
    db.ClearParamSP();
    db.AddParamSP("RETURN_VALUE", 3, 4, 0, {});
    db.AddParamSP("@IDDT_1", 200, 1, 16, rt::Variant(iddt));
    db.ExecSP("sp_BorraDatosLiq");
}

// ---- Value suffixes and the position's description ----

bool ActualizaSUFVAL(const std::string& posicion, std::string& errOut) {
    return rt::Extending("ItemDb.ActualizaSUFVAL", [&] {
        CDataBase& db = Globales::DataBase();
        // Each installation keeps the suffixes of its own last position.
        const rt::Variant puesto(TekalInfo::GetTekalId());
        ado::RecordsetPtr rs;
        if (db.GetRs("SELECT SUFVAL FROM SUFVAL WHERE TEKALID = ? AND VOR = ?",
                     {puesto, rt::Variant(posicion)}, rs))
            return true;
        // The old suffixes go before the server is asked and outside the transaction, so after a
        // failed call the installation has none stored and the next call asks again.
        if (!db.ExecuteSQL("DELETE FROM SUFVAL WHERE TEKALID = ?", {puesto})) return false;
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, posicion);
        buf->SetField(0, 1, BMain::FechaYmd(db.OperDate()));
        if (!TekalSrv::CallSrv("sg_sufval", *buf, 2100, 15, errOut)) return false;
        CDataBase::Transaccion tx(db);
        for (int16_t l = 1; l < buf->MaxLine(); ++l) {
            db.ExecuteSQL(
                "INSERT INTO SUFVAL (SUFVAL, DESCRIP, VOR, NRO_SUF, TEKALID) VALUES (?, ?, ?, ?, "
                "?)",
                {rt::Variant(buf->GetField(l, 0)), rt::Variant(buf->GetField(l, 1)),
                 rt::Variant(posicion), rt::Variant(int32_t{l}), puesto});
        }
        tx.Confirma();
        return true;
    });
}

bool DescPosicion(const std::string& posicion, const std::string& fecha, std::string& descripcion,
                  std::string& errOut, bool muestra) {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, posicion);
    buf->SetField(0, 1, fecha);
    if (!TekalSrv::CallSrv("sd_descvor", *buf, 59, 2042, errOut)) return false;
    if (buf->MaxLine() > 1) {
        descripcion = buf->GetField(1, 0);
        return true;
    }
    // A missing description is reported in one way: a box when muestra is set, else the number in
    // errOut. descripcion keeps what the caller had in it.
    if (muestra) {
        std::string sufijo;
        const std::string texto = Catalogo::GetErrMsg(2042, sufijo);
        const std::string titulo = Catalogo::GetErrMsg(59, sufijo);
        forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, titulo);
    } else {
        errOut = "2042";
    }
    return false;
}

// ---- Payment request ----

void CargaLCF(later::ISrvBuf& buf, const std::string& iddt, int32_t& linea) {
    static const std::vector<TekalSrvDb::Columna> kCompensaciones = {
        {"iddt", 0}, {"ilcf", 0}, {"clcfdgi", 0}, {"clcftax", 0}, {"mlcfimppag", 3}};
    TekalSrvDb::CargaSeccion(buf, "LCF", "LCF", "IDDT", kCompensaciones, iddt, linea);
}

}  // namespace ItemDb
