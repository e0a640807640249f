// Quotas section (the quotas an item draws on) and certificates section (the
// classification certificates an item uses).
#include "core/CDataBase.h"
#include "core/UtilFnc.h"
#include "print/CImpComp.h"
#include "print/LineasComp.h"

namespace print {

namespace {

constexpr long kLargoLinea = 80;

std::string TituloCupos(const std::string& nart, const std::string& lista) {
    return rt::Extending("CImpComp.TituloCupos", [&] {
        std::string t = "Información de Cupos    Nro. Item: " + nart;
        if (!lista.empty()) t += " Acuerdo:" + lista;
        return t;
    });
}

std::string TituloCTC(const std::string& nart) {
    return rt::Extending("CImpComp.TituloCTC",
                         [&] { return "Información de CTC    Nro. Item: " + nart; });
}

// A line named by its stem and position.
void AgregaCupo(CColImp& col, const std::string& texto, const std::string& raiz, int posicion) {
    col.Add(raiz + std::to_string(posicion), texto, std::to_string(posicion));
}

}  // namespace

bool CImpComp::CargarCupos(const std::string& iddt, const std::string& nart,
                           const std::string& lista) {
    return rt::Extending("CImpComp.CargarCupos", [&] {
        ado::RecordsetPtr rs;
        if (!Db().GetRs("SELECT DCP.CCUPDESC, ART.CARTCUPO AS ACUERDO FROM ART INNER JOIN DCP "
                        "ON ART.IDDT = DCP.IDDT AND ART.NARTCUPO = DCP.CCUP "
                        "WHERE (ART.IDDT = ?) AND (ART.NART = ?) "
                        "UNION SELECT DCP.CCUPDESC, ART.CARTOCUPO FROM ART INNER JOIN DCP "
                        "ON ART.IDDT = DCP.IDDT AND ART.NARTOCUPO = DCP.CCUP "
                        "WHERE (ART.IDDT = ?) AND (ART.NART = ?) ORDER BY 1, 2",
                        {iddt, nart, iddt, nart}, rs)) {
            rs->Close();
            return false;
        }
        CColImp& col = cupos_.lineas;
        col.Add("CuposTitulo", TituloCupos(nart, lista), "5");
        AgregaCupo(col, lineas::Guiones(58), "Cupo", 6);
        int n = 7;
        for (; !rs->Eof(); rs->MoveNext(), n += 2) {
            AgregaCupo(col,
                       rt::Left("Cupo:  " + UtilFnc::NzStr(rs->Value("CCUPDESC")), kLargoLinea),
                       "Cupo", n);
            AgregaCupo(col,
                       rt::Left("Acuerdo:  " + UtilFnc::NzStr(rs->Value("ACUERDO")), kLargoLinea),
                       "Cupo", n + 1);
        }
        rs->Close();
        return true;
    });
}

bool CImpComp::CargarCTC(const std::string& iddt, const std::string& nart) {
    return rt::Extending("CImpComp.CargarCtc", [&] {
        ado::RecordsetPtr rs;
        if (!Db().GetRs("SELECT IETI, NETIVER FROM CID WHERE cid.iddt = ? AND cid.nart = ? "
                        "ORDER BY IETI",
                        {iddt, nart}, rs)) {
            rs->Close();
            return false;
        }
        CColImp& col = ctc_.lineas;
        AgregaCupo(col, lineas::Guiones(58), "CTC", 5);
        col.Add("CTCTitulo", TituloCTC(nart), "6");
        int n = 7;
        for (; !rs->Eof(); rs->MoveNext(), n += 2) {
            AgregaCupo(col, "CTC:  " + UtilFnc::NzStr(rs->Value("IETI")), "CTC", n);
            AgregaCupo(col,
                       rt::Left("Version:  " + UtilFnc::NzStr(rs->Value("NETIVER")), kLargoLinea),
                       "CTC", n + 1);
        }
        rs->Close();
        return true;
    });
}

}  // namespace print
