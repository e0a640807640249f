// The PAC/origin section: the items marked for PAC or origin certification, the
// certificates they cite and their export-document items.
#include <string>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/UtilFnc.h"
#include "print/CImpComp.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace print {

namespace {

// The item number as the section prints it: four digits.
std::string PacoriItem(const rt::Variant& v) {
    // The value goes through text before it is padded, so 7 comes out as "0007". CargarPACORI also
    // passes this text as the nart parameter of its mark lookup, so changing the width here
    // changes which MMC rows that query finds, not just what is printed.
    return rt::Left(rt::Format(rt::Variant(UtilFnc::NzStr(v)), "0000"), 4);
}

const std::string kPacoriRaya(120, '_');

}  // namespace

bool CImpComp::CargarPACORI(const std::string& iddt) {
    return rt::Extending("CImpComp.CargarPACORI", [&] {
        CDataBase& db = Db();
        // One count runs through the three blocks of the section and is not reset between them.
        // The second line stored is therefore "PACORI2" with key "2", whichever block it belongs
        // to.
        int n = 0;
        auto linea = [&](const std::string& valor) {
            ++n;
            pacori_.lineas.Add("PACORI" + std::to_string(n), valor, std::to_string(n));
        };
        // The three main queries each have a single placeholder, the declaration, so they share
        // this parameter list.
        const std::vector<rt::Variant> clave{rt::Variant(iddt)};
        ado::RecordsetPtr rs;

        // The marked items.
        if (db.GetRs("SELECT MARCA,VALOR,ART.NARTEXT FROM MMC,ART WHERE mmc.iddt = ? AND MARCA "
                     "in ('CCPAC','CCROM') AND VALOR = 1 AND mmc.iddt=art.iddt and "
                     "mmc.nart=art.nart ORDER BY NARTEXT, mmc.rowid",
                     clave, rs)) {
            // The heading is written inside the test, so a declaration without marked items gets
            // neither title nor ruler for this block.
            linea(kPacoriRaya);
            linea("CERTIFICACION  PAC - ORIGEN");
            linea(kPacoriRaya);
            linea("ITEM " + rt::Space(8) + "MARCA" + rt::Space(19) + "VALOR");
            linea(std::string(80, '-'));
            for (; !rs->Eof(); rs->MoveNext()) {
                // The "S" is a constant because the query lets through only rows with VALOR = 1.
                // If that filter were widened, the column would have to be worked out from the
                // row.
                linea(PacoriItem(rs->Value("NARTEXT")) + rt::Space(8) +
                      rt::Left(UtilFnc::NzStr(rs->Value("MARCA")), 5) + rt::Space(16) + "S");
            }
            linea(" ");
        }
        rs.reset();

        // The certificates cited.
        if (db.GetRs("SELECT DCM.*, art.nartext FROM DCM,ART WHERE dcm.iddt = ? AND "
                     "dcm.iddt = art.iddt and dcm.nart=art.nart ORDER BY NARTEXT, dcm.rowid",
                     clave, rs)) {
            linea(kPacoriRaya);
            linea(kPacoriRaya);
            linea("CERTIFICADO PAC/ROM");
            linea(kPacoriRaya);
            for (; !rs->Eof(); rs->MoveNext()) {
                // A country code that is Null or not a partner's prints three blanks.
                std::string pais = rt::Space(3);
                // The two lookups in this loop use recordsets of their own, because rs must keep
                // its place among the certificates.
                ado::RecordsetPtr rsPais;
                // The country is matched on its first three characters. If several partner rows
                // fit, the first one by aptr gives the text.
                if (db.GetRs(
                        "SELECT lptrori FROM PTR WHERE ctpt='PAYMRC' and cptrnat = ? ORDER BY aptr",
                        {rt::Variant(rt::Left(UtilFnc::NzStr(rs->Value("CDCMPAYPAC")), 3))},
                        rsPais))
                    pais = UtilFnc::NzStr(rsPais->Value("lptrori"));
                rsPais.reset();
                // A certificate whose item has no mark set takes the PAC words.
                std::string marca;
                ado::RecordsetPtr rsMarca;
                // An item may carry both marks. The one with the lowest rowid then decides the
                // wording of all its certificate lines.
                if (db.GetRs("SELECT nart,marca FROM mmc WHERE iddt = ? and marca in "
                             "('CCROM','CCPAC') and nart = ? and valor = 1 ORDER BY rowid",

                             {rt::Variant(iddt), rt::Variant(PacoriItem(rs->Value("nart")))},
                             rsMarca))
                    marca = UtilFnc::NzStr(rsMarca->Value("marca"));
                rsMarca.reset();
                // Only "CCROM" selects "ROM"; "CCPAC" and the empty text left by a failed lookup
                // both fall to "PAC". The word is used three times in the line below, so the
                // labels agree with each other.
                const std::string p = marca == "CCROM" ? "ROM" : "PAC";
                linea("ITEM : " + PacoriItem(rs->Value("nartext")) + " DESTINACION " + p + " : " +
                      rt::Right(UtilFnc::NzStr(rs->Value("CIDCM")), 16) + " ITEM " + p + " : " +
                      rt::Right(UtilFnc::NzStr(rs->Value("CDCMNART")), 18) + " PAIS " + p + " : " +
                      pais +
                      "  U.Estadistica : " + rt::Right(UtilFnc::NzStr(rs->Value("CDCMUNTEST")), 2) +
                      " Cant.Estadistica : " +
                      rt::Right(UtilFnc::NzStr(rs->Value("QDCMUNTEST")), 22));
            }
            linea(" ");
        }
        rs.reset();

        // The export documents; the closing line follows them.
        if (!db.GetRs("SELECT CCM.*, art.nartext FROM CCM,ART WHERE ccm.iddt = ? and "
                      "ccm.iddt=art.iddt and art.nart=ccm.nart ORDER BY NARTEXT, ccm.rowid",
                      clave, rs))
            return true;
        // This point is reached only with at least one export document. Without any, the method
        // has already returned true, and the section ends with the blank line of the previous
        // block, or is empty if no block had rows.
        linea(kPacoriRaya);
        linea("DOCUMENTOS DE EXPORTACION");
        linea(kPacoriRaya);
        linea("ITEM " + rt::Space(8) + "CODIGO" + rt::Space(9) + "VALOR" + rt::Space(18) +
              "ITEM DEL DOC. EXPORTACION (DCEXP)");
        linea(std::string(107, '-'));
        // Left cuts long values but does not pad short ones, and the gaps between fields are fixed
        // at eight blanks. The start of a later column therefore depends on the length of the
        // values before it.
        for (; !rs->Eof(); rs->MoveNext()) {
            linea(PacoriItem(rs->Value("nartext")) + rt::Space(8) +
                  rt::Left(UtilFnc::NzStr(rs->Value("CCCM")), 16) + rt::Space(8) +
                  rt::Left(UtilFnc::NzStr(rs->Value("MCCM")), 40) + rt::Space(8) +
                  rt::Left(UtilFnc::NzStr(rs->Value("CCCMNART")), 18));
        }
        linea(" ");
        linea(std::string(40, '_') + "FIN DE IMPRESION" + std::string(64, '_'));
        return true;
    });
}

}  // namespace print
