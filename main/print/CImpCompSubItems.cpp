// Subitems section: one block per subitem of every item split into subitems.
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "print/CImpComp.h"
#include "print/LineasComp.h"
#include "rt/format.h"

namespace print {

namespace {

// Five blanks, the gap between the fields that share a printed line.
const std::string kCinco(5, ' ');

// The suffix codes of a list "A-B-": every piece before a hyphen, an empty one (two
// hyphens in a row) included, and the last one too when the list does not end in "-".
std::vector<std::string> CodigosSufijo(const std::string& lista) {
    std::vector<std::string> codigos;
    size_t inicio = 0;
    // With "A1--B2-" the hyphens at 2, 3 and 6 give "A1", an empty code and "B2". Moving inicio to
    // fin + 1 is what steps over the hyphen; without it the search would find the same one for
    // ever.
    for (size_t fin; (fin = lista.find('-', inicio)) != std::string::npos; inicio = fin + 1)
        codigos.push_back(lista.substr(inicio, fin - inicio));
    // For "A-B" inicio ends at 2, below the size of 3, so "B" is added. For "A-B-" it ends at 4,
    // equal to the size, and no extra empty code appears.
    if (inicio < lista.size()) codigos.push_back(lista.substr(inicio));
    return codigos;
}

// The suffix's description among the item's value suffixes.
std::string DescripcionSufijo(CDataBase& db, const std::string& iddt, const std::string& nart,
                              const std::string& codigo) {
    // A code ending in "00" is answered without a query, whatever its first letter.
    if (rt::Right(codigo, 2) == "00") return "Ninguno";
    const std::string inicial = rt::Left(codigo, 1);
    ado::RecordsetPtr rs;
    bool hay;
    // Codes starting with "Z" or "A" are matched on their first two characters only, so "ZB15"
    // takes the first row whose csvlsvl begins with "ZB". Other codes must match in full.
    if (inicial == "Z" || inicial == "A")
        hay = db.GetRs(
            "SELECT lsvlsvl FROM SVL WHERE iddt = ? AND nart = ? AND substr(csvlsvl, 1, 2) = ? "
            "ORDER BY rowid",
            {iddt, nart, rt::Left(codigo, 2)}, rs);
    else
        hay = db.GetRs(
            "SELECT lsvlsvl FROM SVL WHERE iddt = ? AND nart = ? AND csvlsvl = ? ORDER BY rowid",

            {iddt, nart, codigo}, rs);
    std::string desc = hay ? UtilFnc::NzStr(rs->Value("lsvlsvl")) : "Sin descripción";
    // The recordset is closed on both outcomes, so GetRs has to leave one in rs even when it finds
    // no row.
    rs->Close();
    return desc;
}

}  // namespace

// Adds the blocks of one item to the subitems section and returns true. It returns false, having
// added nothing, when the item is not flagged as split (cartsbitem equal to gCodSi) or has no rows
// in SBT. CargarCampos calls it for each item and ignores the result, so false is an ordinary
// outcome.
bool CImpComp::CargarSubItems(const std::string& iddt, const std::string& nart) {
    return rt::Extending("CImpComp.CargarSubItems", [&] {
        CDataBase& db = Db();
        ado::RecordsetPtr art;
        if (!db.GetRs("SELECT nartext, iespnce FROM ART WHERE iddt = ? AND nart = ? AND "
                      "cartsbitem = ?",
                      {iddt, nart, Globales::gCodSi}, art)) {
            art->Close();
            return false;
        }
        const std::string nartext = UtilFnc::NzStr(art->Value("nartext"));
        const std::string posicion = UtilFnc::NzStr(art->Value("iespnce"));
        art->Close();

        ado::RecordsetPtr sbt;
        if (!db.GetRs("SELECT * FROM SBT WHERE iddt = ? AND nart = ? ORDER BY isbt", {iddt, nart},
                      sbt)) {
            sbt->Close();
            return false;
        }
        for (; !sbt->Eof(); sbt->MoveNext()) {
            Linea(subitems_, lineas::Guiones(98) + "\r\n");
            Linea(subitems_, "Nro. ítem:  " + nartext + kCinco + "Posición VOR:  " + posicion +
                                 kCinco +
                                 "Subitem Nro.:  " + rt::Format(sbt->Value("isbt"), "0000"));
            // Amounts and quantities print with two decimals and the unit price with five: 1234.5
            // gives "1,234.50" as an amount and "1,234.50000" as a price.
            std::string montos =
                "Monto FOB: " + rt::Format(sbt->Value("msbtfob"), "#,##0.00") + kCinco +
                "Cantidad:  " + rt::Format(sbt->Value("qsbtuntdcl"), "#,##0.00") + kCinco +
                "Precio unitario:  " + rt::Format(sbt->Value("msbtunitar"), "#,##0.00000");
            // This quantity is optional and is added to the line only when above zero. Null is
            // tested first so that it never reaches the conversion to a number.
            const rt::Variant especif = sbt->Value("qsbtde");
            if (!especif.IsNull() && especif.ToDouble() > 0)
                montos += kCinco + "Cant. unid. especif" + rt::Format(especif, "#,##0.00");
            Linea(subitems_, montos);
            const std::string marca = UtilFnc::NzStr(sbt->Value("lsbtmarca"));
            if (!marca.empty()) Linea(subitems_, "Marca modelo y versión:  " + marca);
            const std::string codigo = UtilFnc::NzStr(sbt->Value("csbtcodean"));
            if (!codigo.empty()) Linea(subitems_, "Código de Producto:  " + codigo);
            const std::string sufijos = UtilFnc::NzStr(sbt->Value("csbtsvl"));
            if (sufijos.empty()) {
                Linea(subitems_, "No hay sufijos de valor");
                // This moves on to the next subitem; the MoveNext in the loop header still runs.
                continue;
            }
            Linea(subitems_, "Sufijos de valor:");
            // Line feeds are taken out of the finished text, since a description may contain them
            // and each suffix is meant to fill one line.
            for (const std::string& cod : CodigosSufijo(sufijos))
                Linea(subitems_,
                      rt::Replace(cod + " = " + DescripcionSufijo(db, iddt, nart, cod), "\n", ""));
        }
        sbt->Close();
        return true;
    });
}

}  // namespace print
