// The gross-income section: the declarant's condition towards the tax and the
// distribution of the declaration among jurisdictions.
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "print/CImpComp.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace print {

namespace {

const std::string kIBrutosTitulo = "DECLARACION PARA LA PERCEPCION DE INGRESOS BRUTOS";
const std::string kIBrutosCierre =
    std::string(38, '-') + "FIN IMPRESION INGRESOS BRUTOS" + std::string(41, '-');

// One row of the distribution: a jurisdiction of the declaration with what its line prints.
struct IBrutosFila {
    rt::Variant coef, ven, desc, exento, inscon, numins, mlit, tax, cjrd, concepto;
    std::vector<std::string> Claves() const {
        std::vector<std::string> v;
        for (const rt::Variant* x :
             {&coef, &ven, &desc, &exento, &inscon, &numins, &mlit, &tax, &cjrd, &concepto})
            v.push_back(x->IsNull() ? std::string("\x01") : x->ToString());
        return v;
    }
};

// One jurisdiction's line; a flagged one carries the note of the adhered jurisdictions.
std::string IBrutosJurisdiccion(const IBrutosFila& f) {
    const bool marcada = !Globales::gCodSi.empty() && UtilFnc::NzStr(f.ven) == Globales::gCodSi;
    const std::string importe = rt::Left(rt::Format(f.mlit, "#,##0.00"), 20);
    std::string s = rt::Left(UtilFnc::NzStr(f.tax), 3) + rt::Space(19) +
                    rt::Left(rt::Format(f.concepto, "0.000"), 5) + rt::Space(19) +
                    rt::Left(rt::Format(f.coef, "0.0000"), 6) + rt::Space(13) + importe +
                    rt::Space(marcada ? 23 : 43 - rt::Len(importe)) +
                    rt::Left(UtilFnc::NzStr(f.cjrd), 3) + " - " +
                    rt::Right(UtilFnc::NzStr(f.desc), 25);
    if (marcada) s += "- Inscripto en jurisdiciones adheridas y no adheridas";
    return s;
}

// The highest rate among the items' liquidation concepts of a tax (tax "900" left out);
// Null when there is none. Taken here since the database does not group its exact numbers.
rt::Variant IBrutosConcepto(CDataBase& db, const std::string& iddt, const rt::Variant& tax) {
    ado::RecordsetPtr rs;
    rt::Variant max = rt::Null;
    if (db.GetRs("select qlqacoefic from lqa where clqatax = ? and clqatax != '900' and iliq = ?",
                 {tax, rt::Variant(iddt)}, rs)) {
        for (; !rs->Eof(); rs->MoveNext()) {
            const rt::Variant v = rs->Value("qlqacoefic");
            if (!v.IsNull() && (max.IsNull() || v.ToDecimal() > max.ToDecimal())) max = v;
        }
    }
    return max;
}

}  // namespace

bool CImpComp::CargarIBrutos(const std::string& iddt) {
    return rt::Extending("CImpComp.CargarIBrutos", [&] {
        CDataBase& db = Db();
        int n = 0;
        auto linea = [&](const std::string& valor) {
            ++n;
            ibrutos_.lineas.Add("IBrutos" + std::to_string(n), valor, std::to_string(n));
        };

        // The rate of jurisdictions without a liquidation line: the local one for a
        // declarant in condition "S" outside the agreement, else the non-local one.
        ado::RecordsetPtr rs;
        std::string tasa = "qjrdalinoloc";
        if (db.GetRs(
                "select ccibexento, ccibinscon, ccibstuib from cib where iddt = ? order by rowid",
                {rt::Variant(iddt)}, rs) &&
            UtilFnc::NzStr(rs->Value("ccibexento")) == "S" &&
            UtilFnc::NzStr(rs->Value("ccibinscon")) == "N")
            tasa = "qjrdaliloc";
        rs.reset();

        std::string hoy;
        db.DBDate(hoy);
        const rt::Variant fecha(rt::Date::Parse(hoy));
        const rt::Variant clave(iddt);
        // Jurisdictions whose tax has a liquidation line, then those whose tax has none;
        // both read only the jurisdiction rows valid at the operation date. Rows equal in
        // every column are printed once. The first part's rows come first, each part by
        // jurisdiction code.
        std::vector<IBrutosFila> filas;
        auto agrega = [&filas](IBrutosFila f) {
            for (const IBrutosFila& g : filas)
                if (g.Claves() == f.Claves()) return;
            filas.push_back(std::move(f));
        };
        if (db.GetRs("SELECT QDIBCOEFIC,CDIBVEN,LJRDDESC,CCIBEXENTO,CCIBINSCON,CCIBNUMINS,MLIT,"
                     "cjrdtax,cjrd From dib, JRD, CIB, LIT Where dib.Iddt = LIT.iliq and dib.iddt "
                     "= ? and dib.iddt = cib.iddt and JRD.cjrdtax = lit.clittax and JRD.cjrd = "
                     "DIB.CDIBJURIS and DJRDEFF <= ? AND DJRDFIN > ? ORDER BY cjrd",
                     {clave, fecha, fecha}, rs)) {
            for (; !rs->Eof(); rs->MoveNext()) {
                agrega({rs->Value("QDIBCOEFIC"), rs->Value("CDIBVEN"), rs->Value("LJRDDESC"),
                        rs->Value("CCIBEXENTO"), rs->Value("CCIBINSCON"), rs->Value("CCIBNUMINS"),
                        rs->Value("MLIT"), rs->Value("cjrdtax"), rs->Value("cjrd"),
                        IBrutosConcepto(db, iddt, rs->Value("cjrdtax"))});
            }
        }
        rs.reset();
        if (db.GetRs("select QDIBCOEFIC,CDIBVEN,LJRDDESC,cjrdtax,cjrd," + tasa +
                         " concepto from jrd, dib where dib.cdibjuris = cjrd and iddt = ? and "
                         "DJRDEFF <= ? AND DJRDFIN > ? and not exists(select 1 from lit where "
                         "iliq = iddt and iddt = ? and dib.cdibjuris = jrd.cjrd and cjrdtax = "
                         "clittax) ORDER BY cjrd",
                     {clave, fecha, fecha, clave}, rs)) {
            for (; !rs->Eof(); rs->MoveNext()) {
                agrega({rs->Value("QDIBCOEFIC"), rs->Value("CDIBVEN"), rs->Value("LJRDDESC"),
                        rt::Variant(""), rt::Variant(""), rt::Variant(""),
                        rt::Variant(rt::Decimal(0)), rs->Value("cjrdtax"), rs->Value("cjrd"),
                        rs->Value("concepto")});
            }
        }
        rs.reset();
        if (!filas.empty()) {
            const IBrutosFila& primera = filas.front();
            linea(kIBrutosTitulo);
            linea("Condicion frente a los Ingresos Brutos (S/N/E):  " +
                  UtilFnc::NzStr(primera.exento));
            linea("Inscripto en Convenio Multilateral (S/N):  " + UtilFnc::NzStr(primera.inscon));
            linea("Jurisdicción Sede:  " + rt::Left(UtilFnc::NzStr(primera.numins), 3));
            linea("COEFICIENTES DE DISTRIBUCION");
            linea("Concepto" + rt::Space(8) + "Alícuota" + rt::Space(8) + "Coeficiente" +
                  rt::Space(8) + "Importe" + rt::Space(18) + "Jurisdicción");
            linea(std::string(120, '-'));
            for (const IBrutosFila& f : filas) linea(IBrutosJurisdiccion(f));
            linea(kIBrutosCierre);
            return true;
        }

        // No jurisdiction: the condition alone.
        if (!db.GetRs("SELECT CCIBEXENTO,ccibnumins,ccibinscon FROM CIB WHERE CIB.iddt = ? ORDER "
                      "BY rowid",
                      {clave}, rs))
            return true;
        const std::string exento = UtilFnc::NzStr(rs->Value("CCIBEXENTO"));
        linea(kIBrutosTitulo);
        linea("Condicion frente a los Ingresos Brutos (S/N/E): " + exento);
        if (exento == "E") {
            linea("Inscripto en Convenio Multilateral (S/N):  " +
                  UtilFnc::NzStr(rs->Value("ccibinscon")));
            linea("Jurisdicción Sede:  " + rt::Left(UtilFnc::NzStr(rs->Value("ccibnumins")), 3));
        }
        linea(kIBrutosCierre);
        return true;
    });
}

}  // namespace print
