// The item store's writer of the item's cancellations (DCN) from the item form's list, and
// the drawback rows (DBK, TDB) of its drawback lines.
#include <cstdio>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "items/BatchFnc.h"
#include "items/DescRotulo.h"
#include "items/FItem.h"
#include "items/LineaCancel.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace DrawBack {
namespace {

// The order of these columns is the order in which FilasDBK appends its values.
constexpr const char* kInsertaDbk =
    "INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, CDBKNCM, DDBKREG, CDBKTAX, "
    "MDBKTAX)";
// InsertaFilas gets the values as one flat list and needs this count to cut it into rows. It must
// equal both the columns named above and the values FilasDBK appends per row; a change to one
// needs the other two.
constexpr size_t kColumnasDbk = 9;
constexpr const char* kInsertaTdb =
    "INSERT INTO TDB (ITDBIDDTE, NTDBARTE, ITDBEXTI, ITDBIDDTI, NTDBARTI, NTDBSBTI, CTDBNCM, "
    "QTDB, MTDBDER, MTDBEST, CTDBUMME, QTDBDCLE, CTDBPOSE, CTDBETA, ITDBEXTE)";
// The same agreement holds between this count, the TDB column list and the values of FilaTDB.
constexpr size_t kColumnasTdb = 15;

// "0000" as the format gives it; written directly for the usual non-negative numbers.
std::string Cuatro(int16_t n) {
    // The sign is why negatives take the other way: "%04d" counts it in the width and gives "-005"
    // for -5, while the format "0000" gives "-0005".
    if (n < 0) return rt::Format(rt::Variant(n), "0000");
    // Room enough for any non-negative int16_t: 32767 takes five digits and the closing null.
    char texto[8];
    const int k = std::snprintf(texto, sizeof texto, "%04d", static_cast<int>(n));
    return std::string(texto, static_cast<size_t>(k));
}

// The rows GrabaDBK and GrabaTDB write, appended to `filas` for InsertaFilas.
// `hoy` is the operation date.
void FilasDBK(const std::string& idbk, const std::string& ndbkarte, const std::string& idbkapu,
              int16_t ndbkarti, int16_t ndbksbti, const std::string& ncm, const std::string& tax1,
              const rt::Decimal& monto1, const std::string& tax2, const rt::Decimal& monto2,
              const rt::Variant& hoy, std::vector<rt::Variant>& filas) {
    // One row per tax; all the other values are the same in both rows.
    auto fila = [&](const std::string& tax, const rt::Decimal& monto) {
        filas.insert(filas.end(), {idbk, ndbkarte, idbkapu, Cuatro(ndbkarti), Cuatro(ndbksbti),
                                   rt::Left(ncm, 10), hoy, tax, rt::Variant(monto)});
    };
    // At least one row comes out. Two taxes give two rows, either one alone gives one, and with
    // both empty a single row is written with an empty tax.
    if (!tax1.empty()) {
        fila(tax1, monto1);
        if (!tax2.empty()) fila(tax2, monto2);
    } else {
        fila(tax2, monto2);
    }
}

// One row per drawback line, with both amounts side by side. The values follow the column list,
// not the parameters: `estado` goes before the last column, which holds the current declaration
// when `marca` is not 0 and null otherwise.
void FilaTDB(const std::string& iddte, const std::string& narte, const std::string& iddtExti,
             const std::string& iddti, const std::string& narti, const std::string& nsbti,
             const std::string& ncm, const rt::Decimal& cantidad, const rt::Decimal& derechos,
             const rt::Decimal& estimulo, const std::string& unidad, const rt::Decimal& cantidadDcl,
             const std::string& posicion, int16_t marca, const std::string& estado,
             std::vector<rt::Variant>& filas) {
    filas.insert(filas.end(), {iddte, narte, iddtExti, iddti, narti, nsbti, rt::Left(ncm, 10),
                               rt::Variant(cantidad), rt::Variant(derechos), rt::Variant(estimulo),
                               unidad, rt::Variant(cantidadDcl), rt::Left(posicion, 10), estado,
                               marca != 0 ? rt::Variant(Globales::gIddt) : rt::Variant(rt::Null)});
}

}  // namespace

}  // namespace DrawBack

namespace BatchFnc {
namespace {

using namespace items::cancel;

constexpr const char* kErrorDbk = "Errores en Draw Back - DBK";
constexpr const char* kErrorTdb = "Errores en Draw Back - TDB";

// A decimal read from a list text through "#,##0.000000": the number rounded half away
// from zero to six decimals, which is what the formatted text reads back as; 0 for no
// number. Very large numbers go through the format itself.
rt::Decimal Cantidad6(const std::string& texto) {
    // Tested first so that a text that is no number gives 0 instead of reaching the parser.
    if (!rt::IsNumeric(texto)) return rt::Decimal(0);
    const rt::Decimal d = rt::ParseRegionalNumber(texto);
    // Parsed once, on the first call, and kept, as the function runs for each line of the list.
    static const rt::Decimal limite = rt::Decimal::Parse("1000000000000000");
    // For example, 1.2345678 becomes 1.234568.
    if (d.Abs() < limite) return d.Rescaled(6);
    return Catalogo::ValorDecimal(rt::Format(rt::Variant(texto), "#,##0.000000"));
}

// The number the text starts with (blanks skipped, "." the decimal point); 0 for none.
double Inicial(const std::string& texto) {
    size_t i = texto.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    std::string numero;
    if (texto[i] == '-' || texto[i] == '+') numero += texto[i++];
    bool punto = false;
    for (; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c >= '0' && c <= '9') {
            numero += c;
        } else if (c == '.' && !punto) {
            punto = true;
            numero += c;
        } else {
            break;
        }
    }
    // A sign or a point alone leaves no digits, and std::stod would throw on that.
    if (numero.find_first_of("0123456789") == std::string::npos) return 0;
    return std::stod(numero);
}

}  // namespace

// Collects the rows of all three tables from the list first and writes them afterwards in one
// transaction: DBK, then TDB, then DCN. Confirma is reached when all three writes have gone
// through. It inserts and does not remove earlier rows of the item itself. A failure is shown in a
// box under the form's caption and gives false.
bool Actualiza_DCN(items::FItem& item) {
    CDataBase& db = Globales::DataBase();
    const items::ItemEnMemoria& m = item.gAraCall;
    // Declared outside the try so that the box for a failed drawback write opens after the
    // transaction object is gone; no user is waited for inside it.
    const char* fallo = nullptr;
    try {
        CDataBase::Transaccion tx(db);
        const rt::Variant iddt(m.Iddt), nart(m.Nart), nulo(rt::Null);
        // This code and the two below are read once, before the loop, and shared by all rows.
        const rt::Variant eta(db.PtrCNat("TIPECA", 1));
        const rt::Variant hoy(rt::Date::Parse(db.OperDate()));
        const std::string etaDbk = db.PtrCNat("ETADBK", 1);
        std::vector<rt::Variant> filas, dbk, tdb;
        // 17 is the number of values in one DCN row; it must agree with the array below and with
        // the count given to InsertaFilas.
        filas.reserve(static_cast<size_t>(item.lstCancel.ItemCount()) * 17);
        for (int i = 1; i <= item.lstCancel.ItemCount(); ++i) {
            const forms::ListItem& l = item.lstCancel.Item(i);
            auto col = [&l](int c) -> const std::string& { return ColumnaRef(l, c); };
            const bool drawback = col(kDrawback) == Globales::gCodSi;
            // A drawback line is not treated as a certificate line even if its certificate column
            // is filled. So a row carries either QETI and QIIM, or the certificate and its
            // version, or nulls in all four.
            const bool certificado = !drawback && !col(kCertificado).empty();
            // Built in order in place, then moved into the list.
            rt::Variant fila[] = {
                iddt, nart, col(kDeclaracion), col(kItem), col(kSubItem), col(kPosicion),
                rt::Variant(Cantidad6(col(kCantidad))), eta, hoy, col(kExpediente),
                rt::Variant(Inicial(col(kOrden))), col(kFactor), col(kIndicadorNcm),
                drawback ? rt::Variant(Catalogo::ValorDecimal(col(kQeti))) : nulo,
                drawback ? rt::Variant(Catalogo::ValorDecimal(col(kQiim))) : nulo,
                certificado ? rt::Variant(m.CTC.ICTC()) : nulo,
                certificado ? rt::Variant(m.CTC.Version()) : nulo};
            // Moved through iterators because the elements of an initializer list are const and
            // could just be copied.
            filas.insert(filas.end(), std::make_move_iterator(std::begin(fila)),
                         std::make_move_iterator(std::end(fila)));
            if (!drawback) continue;
            // DBK takes the item and sub-item as numbers and writes them with four digits, so "7"
            // becomes "0007"; the TDB row below takes the same columns as the texts they are.
            DrawBack::FilasDBK(m.Iddt, m.Nart, col(kDeclaracion),
                               rt::Variant(col(kItem)).ToInteger(),
                               rt::Variant(col(kSubItem)).ToInteger(), col(kPosicion), col(kTax1),
                               Catalogo::ValorDecimal(col(kMonto1)), col(kTax2),
                               Catalogo::ValorDecimal(col(kMonto2)), hoy, dbk);
            // Unit, declared quantity and position come from the form's fields and so are equal in
            // all of the item's TDB rows; the rest comes from the line.
            DrawBack::FilaTDB(m.Iddt, m.Nart, col(kDeclaracion), col(kIddtInterno), col(kItem),
                              col(kSubItem), col(kPosicion), Catalogo::ValorDecimal(col(kCantidad)),
                              Catalogo::ValorDecimal(col(kMonto1)),
                              Catalogo::ValorDecimal(col(kMonto2)), item.AcCartuntdcl.Text(),
                              UtilFnc::NzDec(item.AcQartuntdcl.Value()), item.AcIespnce.Text(), 0,
                              etaDbk, tdb);
        }
        // The drawback writers' rows, each table's failure with its own text.
        for (const auto& [insercion, columnas, filasTabla, texto] :
             {std::tuple{DrawBack::kInsertaDbk, DrawBack::kColumnasDbk, &dbk, kErrorDbk},
              std::tuple{DrawBack::kInsertaTdb, DrawBack::kColumnasTdb, &tdb, kErrorTdb}}) {
            // Once DBK has failed, TDB is not tried, and the first failure keeps its text.
            if (fallo) break;
            try {
                InsertaFilas(insercion, columnas, std::move(*filasTabla));
            } catch (const rt::Error&) {
                // Caught here so that the user gets the table's own text; the outer catch would
                // show the error's description instead.
                fallo = texto;
            }
        }
        if (!fallo) {
            InsertaFilas(
                "INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, IDCNESPNCE, "
                "QDCNAPU, CDCNETA, DDCNETA, CDCNEXPAPU, NDCNORDEN, CDCNRESOL, CDCNNCM, QETI, "
                "QIIM, IDCNCTC, NDCNVER)",
                17, std::move(filas));
            // Must stay the last step: on every path that shows a failure the transaction ends
            // without it.
            tx.Confirma();
            return true;
        }
    } catch (const rt::Error& e) {
        // Reached by errors outside the two drawback writes, such as a failed DCN insert or a
        // failed read.
        forms::MsgBox(e.Description(), forms::mb::OKOnly | forms::mb::Critical, item.Caption());
        return false;
    }
    forms::MsgBox(fallo, forms::mb::OKOnly | forms::mb::Critical, item.Caption());
    return false;
}

}  // namespace BatchFnc
