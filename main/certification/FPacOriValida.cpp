// The acceptance checks of the certification form's lists against the declaration's items
// and marks: the export documents, the items of the PAC/ROM lines and the mark values.
#include <string>
#include <vector>

#include "certification/FPacOri.h"
#include "certification/FPacOriComun.h"
#include "certification/Mercosur.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "rt/decimal.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace certification {

using namespace pacori;

namespace {

// Both prefixes end in a space because the message text is appended directly behind them; they
// tell the user which tab holds the refused line.
const std::string kSolapaDoc = "Solapa 'Documentos de Exportacion'. ";
const std::string kSolapaPac = "Solapa 'Certificado PAC/ROM'. ";

// The first column of each row of the query on the open declaration, as text.
std::vector<std::string> Columna(const std::string& sql) {
    std::vector<std::string> r;
    ado::RecordsetPtr rs;
    // The declaration key is the one value bound here, so the SQL handed in must contain a single
    // "?", and the column wanted must come first in its SELECT.
    Globales::DataBase().GetRs(sql, {rt::Variant(Globales::gIddt)}, rs);
    // Each value goes through Cuatro, so the vector holds item numbers in the same form as the
    // other item texts built in these checks. No rows gives an empty vector, not an error.
    for (; !rs->Eof(); rs->MoveNext())
        r.push_back(Cuatro(UtilFnc::NzStr(rs->Fields().Item(0L).Value())));
    rs->Close();
    return r;
}

// The comparison is exact text, so both sides must already have the same form: "3" would not match
// "0003". An empty vector contains nothing.
bool Contiene(const std::vector<std::string>& v, const std::string& s) {
    for (const std::string& x : v)
        if (x == s) return true;
    return false;
}

// The order of the tests matters: Null, Empty and non-numeric values drop out before ToDecimal is
// reached, and count as "not one".
bool EsUno(const rt::Variant& v) {
    return !v.IsNull() && !v.IsEmpty() && v.IsNumeric() && v.ToDecimal() == rt::Decimal(1);
}

// The lines must name items of the list read; "0000" is a line not assigned.
bool ItemsDeLineas(const forms::ListView& lista, const std::vector<std::string>& items,
                   const std::string& solapa, std::string& mensaje) {
    // List rows count from 1. An empty list passes and leaves the message untouched, and an item
    // that lacks a line is not noticed here: the check runs from the lines to the items only.
    for (int i = 1; i <= lista.ItemCount(); ++i) {
        const std::string item = lista.Item(i).Text();
        // Tested before the membership check, since otherwise an unassigned line would be reported
        // as one with a wrong item.
        if (item == "0000") {
            mensaje = solapa + "Existen elementos sin ser asignados a un ítem";
            return false;
        }
        if (!Contiene(items, item)) {
            mensaje = solapa + "Existen elementos asignados a ítems erróneos";
            return false;
        }
    }
    return true;
}

// The CCMLST code of an ordinal; false when none.
bool CodigoDeOrdinal(const std::string& ordinal, std::string& codigo) {
    ado::RecordsetPtr rs;
    // The ordinal arrives as text and is bound as a number to match APTR. When no row is found the
    // caller's codigo keeps its previous content, so the returned flag has to be tested first.
    const bool hay =
        Globales::DataBase().GetRs("SELECT CPTRNAT FROM PTR WHERE CTPT = 'CCMLST' AND APTR = ?",
                                   {rt::Variant(rt::Variant(ordinal).ToLong())}, rs);
    if (hay) codigo = UtilFnc::NzStr(rs->Value("CPTRNAT"));
    rs->Close();
    return hay;
}

}  // namespace

// Runs three passes and stops at the first failure with its text in mensaje: lines against the
// items marked DOCEX, marks against the lines, then lines against the marks. Success does not
// leave the list as it was in every case, because the third pass writes column 3 back.
bool FPacOri::ValidaSolapaDocumentos(std::string& mensaje) {
    CDataBase& db = Globales::DataBase();
    const rt::Variant iddt(Globales::gIddt);
    // Every line on an item that needs export documents.
    const std::vector<std::string> conDocex = Columna(
        "SELECT A.NARTEXT FROM MRK M INNER JOIN ART A ON M.IDDT = A.IDDT AND M.NART = A.NART "
        "WHERE M.IDDT = ? AND M.MARCA = 'DOCEX' ORDER BY A.NARTEXT");
    if (!ItemsDeLineas(lstDATOS, conDocex, kSolapaDoc, mensaje)) return false;

    // Every certificate mark has its document line.
    struct Marca {
        std::string item, ordinal;
        bool sinOrdinal;
    };
    // The marks are copied out and the recordset closed before they are checked, as
    // CodigoDeOrdinal runs a query of its own for each mark and rs is used again further down.
    std::vector<Marca> marcas;
    ado::RecordsetPtr rs;
    db.GetRs(
        "SELECT A.NARTEXT AS NARTEXT, P.CPTRORI AS CPTRORI FROM MRK M INNER JOIN PTR P ON "
        "P.CTPT = 'MRCCCM' AND P.CPTRNAT = M.MARCA INNER JOIN ART A ON M.IDDT = A.IDDT AND "
        "M.NART = A.NART WHERE M.IDDT = ? ORDER BY M.NART, M.rowid",
        {iddt}, rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        // A mark whose CPTRORI is Null or empty has no ordinal to look up. The flag keeps that
        // case apart, so the loop below reports it before CodigoDeOrdinal would convert an empty
        // text to a number.
        const rt::Variant ori = rs->Value("CPTRORI");
        marcas.push_back({Cuatro(UtilFnc::NzStr(rs->Value("NARTEXT"))), UtilFnc::NzStr(ori),
                          ori.IsNull() || UtilFnc::NzStr(ori).empty()});
    }
    rs->Close();
    for (const Marca& m : marcas) {
        std::string codigo;
        if (m.sinOrdinal) {
            mensaje = kSolapaDoc + "Error en PTR 'MRCCCM'";
            return false;
        }
        if (!CodigoDeOrdinal(m.ordinal, codigo)) {
            mensaje = kSolapaDoc + "Error en PTR 'CCMLST'";
            return false;
        }
        // Code and item must match in the same row. For a mark on item "0003" that resolves to
        // code X, a row "0003" with another code or a row "0002" with X does not count. The search
        // ends at the first match.
        bool hay = false;
        for (int i = 1; i <= lstDATOS.ItemCount() && !hay; ++i)
            hay = lstDATOS.Item(i).SubItem(1) == codigo && lstDATOS.Item(i).Text() == m.item;
        if (!hay) {
            mensaje = kSolapaDoc + "Falta ingresar para el item " + m.item + " el documento " +
                      codigo + ".";
            return false;
        }
    }

    // Each line: its code, its mark on the item, the number and the item by the country.
    for (int i = 1; i <= lstDATOS.ItemCount(); ++i) {
        // Taken by reference because the item text in column 3 is written back into this row
        // below.
        forms::ListItem& l = lstDATOS.Item(i);
        const std::string item = Cuatro(l.Text());
        const std::string codigo = l.SubItem(1);
        const std::string numero = l.SubItem(2);
        std::string itemDE = l.SubItem(3);
        // This goes the opposite way to the pass above: from the line's code to its ordinal in
        // CCMLST, from the ordinal to a mark in MRCCCM, and from the mark to the item's row in
        // MRK. A break in the first two steps is a table error; in the third it means the document
        // is not needed.
        db.GetRs("SELECT APTR FROM PTR WHERE CTPT = 'CCMLST' AND CPTRNAT = ?",
                 {rt::Variant(codigo)}, rs);
        const bool hayCodigo = !rs->Eof();
        const std::string ordinal = hayCodigo ? UtilFnc::NzStr(rs->Value("APTR")) : "";
        rs->Close();
        if (!hayCodigo) {
            mensaje = kSolapaDoc + "Error en PTR 'CCMLST'";
            return false;
        }
        // When several marks share the ordinal, the sort makes the choice repeatable: the one with
        // the lowest CPTRNAT is used.
        db.GetRs(
            "SELECT CPTRNAT FROM PTR WHERE CTPT = 'MRCCCM' AND CPTRORI = ? ORDER BY CPTRNAT, APTR",
            {rt::Variant(ordinal)}, rs);
        const bool hayMarca = !rs->Eof();
        const std::string marca = hayMarca ? UtilFnc::NzStr(rs->Value("CPTRNAT")) : "";
        rs->Close();
        if (!hayMarca) {
            mensaje = kSolapaDoc + "Error en PTR 'MRCCCM'";
            return false;
        }
        db.GetRs(
            "SELECT M.VALOR AS VALOR, A.NARTEXT AS NARTEXT, A.CARTPAYPRC AS CARTPAYPRC FROM MRK M "
            "INNER JOIN ART A ON M.IDDT = A.IDDT AND M.NART = A.NART WHERE M.IDDT = ? AND "
            "A.NARTEXT = ? AND M.MARCA = ? ORDER BY M.rowid",
            {iddt, rt::Variant(item), rt::Variant(marca)}, rs);
        // The columns are read while the recordset is still open. Without a row the values stay
        // empty, and the test after Close refuses the line before they are used.
        const bool marcado = !rs->Eof();
        const rt::Variant valor = marcado ? rs->Value("VALOR") : rt::Variant();
        const std::string nartext = marcado ? UtilFnc::NzStr(rs->Value("NARTEXT")) : "";
        const std::string pais = marcado ? UtilFnc::NzStr(rs->Value("CARTPAYPRC")) : "";
        rs->Close();
        if (!marcado) {
            mensaje = kSolapaDoc + "No es necesario ingresar para el item " + item +
                      " el documento " + codigo + ".";
            return false;
        }
        std::string error;
        // The document number is checked against the country's format only when the mark's value
        // is 1. With any other value, Null included, the number is accepted as typed.
        if (EsUno(valor) && !BatchFnc::ValidaFormatoDocMercosur(numero, pais, error)) {
            mensaje = error + "\n\r Item: " + nartext + " Valor: " + numero;
            return false;
        }
        // The result is kept and tested only after itemDE has gone back to the list, so the row
        // shows the text as the check left it even when the line is refused.
        const bool bien = BatchFnc::ValidaItemMercosur(pais, itemDE, error);
        l.SetSubItem(3, itemDE);
        if (!bien) {
            mensaje = error + " Item: " + nartext + " Item: " + itemDE;
            return false;
        }
        std::string mascara;
        // A country with a mask has the length of the item checked against it; for a country
        // without one the item just has to be numeric.
        if (BatchFnc::MascaraItemMercosur(pais, mascara)) {
            if (!BatchFnc::ValidaLargoItem(itemDE, pais, mascara, error)) {
                mensaje = error + " Item: " + nartext + " Item: " + itemDE;
                return false;
            }
        } else if (!rt::IsNumeric(itemDE)) {
            mensaje = "814 - Este campo solo puede ser numérico";
            return false;
        }
    }
    return true;
}

bool FPacOri::ValidaSolapaPAC(std::string& mensaje) {
    // An item qualifies through a mark with value 1 that MRCMER knows under a code other than EE
    // or RC. An item with two such marks appears twice, which does no harm to a membership test.
    const std::vector<std::string> marcados = Columna(
        "SELECT A.NARTEXT FROM MRK M INNER JOIN ART A ON M.IDDT = A.IDDT AND M.NART = A.NART "
        "INNER JOIN PTR P ON P.CTPT = 'MRCMER' AND P.LPTRNAT = M.MARCA WHERE M.IDDT = ? AND "
        "M.VALOR = 1 AND P.CPTRNAT <> 'EE' AND P.CPTRNAT <> 'RC' ORDER BY A.NARTEXT");
    // This catches lines on wrong items only. A missing line is caught by ValidaValoresMMC.
    return ItemsDeLineas(LstPAC, marcados, kSolapaPac, mensaje);
}

bool FPacOri::ValidaValoresMMC(std::string& mensaje) {
    struct Par {
        std::string item, marca;
        rt::Variant valor, valorMarca;
    };
    // One entry stands for each pairing of an MMC row with an MRCMER mark of the same item. An
    // item with one MMC row and two marks gives two entries with equal valor and different marca
    // and valorMarca.
    std::vector<Par> pares;
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(
        "SELECT A.NARTEXT AS NARTEXT, C.VALOR AS VALOR, M.MARCA AS MARCA, M.VALOR AS VALORMRK "
        "FROM MMC C INNER JOIN ART A ON C.IDDT = A.IDDT AND C.NART = A.NART INNER JOIN MRK M ON "
        "C.IDDT = M.IDDT AND C.NART = M.NART INNER JOIN PTR P ON P.CTPT = 'MRCMER' AND "
        "P.LPTRNAT = M.MARCA WHERE C.IDDT = ? ORDER BY C.NART, C.rowid, M.rowid",
        {rt::Variant(Globales::gIddt)}, rs);
    for (; !rs->Eof(); rs->MoveNext())
        pares.push_back({Cuatro(UtilFnc::NzStr(rs->Value("NARTEXT"))),
                         UtilFnc::NzStr(rs->Value("MARCA")), rs->Value("VALOR"),
                         rs->Value("VALORMRK")});
    rs->Close();
    auto tieneLinea = [this](const std::string& item) {
        for (int i = 1; i <= LstPAC.ItemCount(); ++i)
            if (LstPAC.Item(i).Text() == item) return true;
        return false;
    };
    // Looks at all entries of the item, not just the one being judged: with marks valued 0 and 1,
    // the item counts as active for both entries.
    auto marcaActiva = [&pares](const std::string& item) {
        for (const Par& p : pares)
            if (p.item == item && EsUno(p.valorMarca)) return true;
        return false;
    };
    for (const Par& p : pares) {
        // These two marks never demand a line. Even with an MMC value of 1 their entries fall to
        // the second branch, which can only forbid one.
        const bool aparte = p.marca == "CCROMCO" || p.marca == "CCPACEZ";
        const bool vacio = p.valor.IsNull() || p.valor.IsEmpty();
        // Null or Empty is not zero: such an entry matches neither branch and is passed over.
        const bool cero = !vacio && p.valor.IsNumeric() && p.valor.ToDecimal() == rt::Decimal(0);
        if (!aparte && EsUno(p.valor)) {
            if (!tieneLinea(p.item)) {
                mensaje = kSolapaPac + "Debe ingresar un valor para el item " + p.item;
                return false;
            }
        } else if (!vacio && (aparte || cero)) {
            // A line is refused only if no mark of the item is active. With value 0, a line and
            // marks at 0 and 0 the check fails; with marks at 0 and 1 it passes.
            if (tieneLinea(p.item) && !marcaActiva(p.item)) {
                mensaje = kSolapaPac + "NO debe ingresar un valor para el item " + p.item;
                return false;
            }
        }
    }
    return true;
}

}  // namespace certification
