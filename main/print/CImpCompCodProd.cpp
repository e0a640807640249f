// Catalogued information section (product codes of items and subitems) and additional
// information section (complementary information of the declaration and its items).
#include "core/CDataBase.h"
#include "core/UtilFnc.h"
#include "print/CImpComp.h"
#include "print/LineasComp.h"
#include "rt/format.h"

namespace print {

namespace {

constexpr long kLargoValor = 80;

std::string TituloCodProd(const std::string& nart, const std::string& isbt) {
    return rt::Extending("CImpComp.TituloCodProd", [&] {
        return "Información Catalogada     Nro. Item: " + nart + "     Nro. Subitem: " + isbt;
    });
}

std::string TituloInfAdicional() {
    return " Nro.Item" + rt::Space(8) + "Código" + rt::Space(65) + "Valor";
}

void AgregarTituloInfAdicional(CColImp& col, int16_t& contador) {
    if (contador == 5) {
        col.Add("TituloInfAdicional", lineas::Guiones(170), "");
        lineas::Avanza(contador);
        col.Add("TituloInfAdicional", "  Información Adicional", "");
        lineas::Avanza(contador);
        col.Add("TituloInfAdicional", lineas::Guiones(170), "");
        lineas::Avanza(contador);
    }
    col.Add("TituloInfAdicional", TituloInfAdicional(), "");
    lineas::Avanza(contador);
}

// Number, code and value of one complementary datum; a code over 40 characters takes no
// fill before the value.
std::string LineaInfAdicional(const std::string& numero, const std::string& codigo,
                              const std::string& valor) {
    const long relleno = 40 - rt::Len(codigo);
    return rt::Space(5) + rt::Format(rt::Variant(numero), "0000") + rt::Space(8) +
           rt::Left(codigo, 16) + rt::Space(relleno > 0 ? relleno : 0) + rt::Space(25) +
           rt::Left(valor, 40);
}

// The codes of group NOIMPRICPL stay out of the section.
constexpr const char* kFueraDeImpresion =
    " AND (CPL.ccpl NOT IN (SELECT lptrnat FROM PTR WHERE ctpt = 'NOIMPRICPL' AND lptrnat IS "
    "NOT NULL))";

}  // namespace

bool CImpComp::CargarCodProd(const std::string& iddt, const std::string& nart) {
    return rt::Extending("CImpComp.CargarCodProd", [&] {
        ado::RecordsetPtr ict;
        if (!Db().GetRs("SELECT * FROM ICT WHERE iddt = ? AND nart = ? ORDER BY nart, isbt, CCTG",
                        {iddt, nart}, ict)) {
            ict->Close();
            return false;
        }
        CColImp& col = infoCatalogada_.lineas;
        std::string grupo;
        bool primero = true;
        for (; !ict->Eof(); ict->MoveNext()) {
            const std::string isbt = UtilFnc::NzStr(ict->Value("isbt"));
            if (primero || isbt != grupo) {
                col.Add("Separador", lineas::Guiones(58), "");
                col.Add("TituloCodProd", TituloCodProd(nart, isbt), "");
                grupo = isbt;
                primero = false;
            }
            col.Add("Codigo", "Código:  " + UtilFnc::NzStr(ict->Value("CCTG")), "");
            const std::string valor = "Valor:  " + UtilFnc::NzStr(ict->Value("CICT"));
            if (rt::Len(valor) <= kLargoValor) {
                col.Add("Valor", valor, "");
            } else {
                col.Add("Valor", rt::Left(valor, kLargoValor), "");
                col.Add("Valor", rt::Mid(valor, kLargoValor + 1), "");
            }
        }
        ict->Close();
        return true;
    });
}

bool CImpComp::CargarInformacionAdicional(const std::string& iddt) {
    return rt::Extending("CImpComp.CargarInformacionAdicional", [&] {
        CColImp& col = infoAdicional_.lineas;
        int16_t contador = 5;
        const std::string lecturas[] = {
            std::string("SELECT CPL.nart AS numero, CPL.ccpl, CPL.mcpl FROM CPL "
                        "WHERE CPL.icpl = ? AND CPL.nart = '0000'") +
                kFueraDeImpresion + " ORDER BY CPL.nart, CPL.ccpl",
            std::string("SELECT ART.nartext AS numero, CPL.ccpl, CPL.mcpl FROM CPL "
                        "INNER JOIN ART ON ART.iddt = CPL.icpl AND ART.nart = CPL.nart "
                        "WHERE CPL.icpl = ? AND CPL.nart <> '0000'") +
                kFueraDeImpresion + " ORDER BY ART.nartext, CPL.ccpl"};
        for (const std::string& sql : lecturas) {
            ado::RecordsetPtr rs;
            Db().GetRs(sql, {iddt}, rs);
            for (; !rs->Eof(); rs->MoveNext()) {
                if (contador == 5) AgregarTituloInfAdicional(col, contador);
                col.Add("InfAdicional",
                        LineaInfAdicional(UtilFnc::NzStr(rs->Value("numero")),
                                          UtilFnc::NzStr(rs->Value("ccpl")),
                                          UtilFnc::NzStr(rs->Value("mcpl"))),
                        "");
                lineas::Avanza(contador);
            }
            rs->Close();
        }
        return true;
    });
}

}  // namespace print
