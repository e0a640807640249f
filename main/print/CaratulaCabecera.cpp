// The general boxes of the cover sheet (5 to 35) and the declaration's complementary
// information (36 and 37): one loader per box, each appending its field.
#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "print/CImpCaratula.h"
#include "print/CaratulaComun.h"
#include "print/Impresiones.h"
#include "rt/date.h"
#include "rt/format.h"
#include "rt/text.h"

namespace print {

namespace {

using caratula::Caja;
using caratula::Cargador;
using caratula::Hoja;
using caratula::kSalto;

// Picture for boxes 6, 8 and 10, grouping the digits 2, 8 and 1: 20123456789 prints as
// 20-12345678-9.
constexpr const char* kCuit = "00-00000000-0";

// Reads one column of the declaration's current row as text. The loaders test the result for
// emptiness, so they need no Null check of their own.
std::string CabTexto(ado::Recordset& ddt, const char* columna) {
    return UtilFnc::NzStr(ddt.Value(columna));
}

// A date column as "dd / mm / yyyy"; Null or empty prints nothing.
std::string CabFecha(const rt::Variant& v) {
    // Tested before ToDate, so that a Null or empty column never reaches the date conversion.
    if (UtilFnc::NzStr(v).empty()) return "";
    return rt::Format(v.ToDate(), "dd / mm / yyyy");
}

// The value of a row found by `sql` with the declaration's key, and whether there was one.
bool CabFila(CDataBase& db, const char* sql, const std::string& iddt, const char* columna,
             std::string& valor) {
    ado::RecordsetPtr rs;
    // Without a row `valor` keeps what the caller had in it, so the caller must test the result
    // before using it. With several rows only the first counts, which is why the callers'
    // statements carry an ORDER BY.
    if (!db.GetRs(sql, {rt::Variant(iddt)}, rs)) return false;
    valor = UtilFnc::NzStr(rs->Value(columna));
    return true;
}

// The currency's printed code valid at the operation date (boxes 30, 32, 34): added only
// when there is one.
void CabDivisa(const Hoja& h, const char* loader, const char* nombre, const char* pos,
               const std::string& codigo) {
    // Goes through Cargador rather than Caja because the field is conditional: a code with no
    // valid DEV row adds nothing, not even an empty box.
    Cargador(h, loader, [&] {
        ado::RecordsetPtr rs;
        std::string fecha;
        if (h.db.ValidaRef("DEV", "CDEV", codigo, fecha, "DDEVEFF", "DDEVFIN", rs))
            h.campos.Add(nombre, UtilFnc::NzStr(rs->Value("cdevr")), pos);
    });
}

}  // namespace

// Appends boxes 5 to 37 to `campos_` in ascending order. `pDdt` must already stand on the
// declaration's row: it is read here and never moved, and its iddt is the key for the TPR, BUL and
// guarantee queries.
bool CImpCaratula::CargarCabecera(ado::Recordset& pDdt, int16_t pTipoOp) {
    return rt::Extending("CImpCaratula.CargarCabecera", [&] {
        (void)pTipoOp;
        CDataBase& db = Db();
        const Hoja h{db, campos_, "CImpCaratula", true};
        // Shorthand for a text column of `pDdt`. Amounts and the arrival date bypass it and pass
        // the raw Value, because their formatting needs the number or date and not its text.
        auto col = [&](const char* c) { return CabTexto(pDdt, c); };
        const std::string iddt = col("iddt");

        // The transport mode's and the VAT condition's texts; a code without its row
        // leaves its text empty.
        std::string via, iva;
        ado::RecordsetPtr rs;
        // One query fetches both texts. The constant `clase` tells the rows apart, and it also
        // keeps UNION from merging them when both texts are equal. It must run before boxes 5 and
        // 12, which use `iva` and `via`. If a code had several rows, the last in text order would
        // stay.
        if (db.GetRs("SELECT LPTRNAT, 'A' AS clase FROM PTR WHERE CTPT = 'MODTRN' AND CPTRNAT = ? "
                     "UNION SELECT LPTRNAT, 'B' FROM PTR WHERE CTPT = 'CONTRI' AND CPTRNAT = ? "
                     "ORDER BY 1, 2",
                     {rt::Variant(col("cddtmdetrn")), rt::Variant(col("cddtiva"))}, rs)) {
            for (; !rs->Eof(); rs->MoveNext())
                (UtilFnc::NzStr(rs->Value("clase")) == "A" ? via : iva) =
                    UtilFnc::NzStr(rs->Value("LPTRNAT"));
        }

        // The "(IVA INS: )" part is printed even when the VAT text is empty.
        Caja(h, "CargarImpExp", "ImportadorExportador", "5",
             [&] { return col("lddtnomioe") + "    (IVA INS: " + iva + ")"; });
        Caja(h, "CargarCuitImpExp", "CUITImpExp", "6",
             [&] { return rt::Format(rt::Variant(col("nddtimmioe")), kCuit); });
        // The text comes from the program-wide gDescHabil and not from `pDdt`, while box 8 beside
        // it takes its number from the row.
        Caja(h, "CargarDespachante", "DespachanteDeAduana", "7",
             [&] { return Globales::gDescHabil; });
        Caja(h, "CargarCuitDespachante", "CUITDespachante", "8",
             [&] { return rt::Format(rt::Variant(col("cddtagr")), kCuit); });
        // Box 9 exists whenever the declaration has a TPR row, even if the name in it is empty;
        // without a row the field is not added. Box 12 is stricter and needs a text that is not
        // blank.
        Cargador(h, "CargarAgenteDeTransporteAduanero", [&] {
            std::string agente;
            if (CabFila(db, "SELECT ltprtransp FROM TPR WHERE iddt = ? ORDER BY rowid", iddt,
                        "ltprtransp", agente))
                h.campos.Add("AgenteDeTransporteAduanero", agente, "9");
        });
        Caja(h, "CargarCUITAgente", "CUITAgenteDeTransporteAduanero", "10",
             [&] { return rt::Format(rt::Variant(col("cddttransp")), kCuit); });
        Caja(h, "CargarVendedor", "Vendedor", "11", [&] { return col("lddtnomfod"); });
        Cargador(h, "CargarVia", [&] {
            if (!rt::Trim(via).empty()) h.campos.Add("Via", via, "12");
        });
        Caja(h, "CargarDocTransporte", "DocumentoDeTransporte", "13", [&] { return col("itit"); });
        // The identifier alone, or with the first TPR row's title in brackets: idso "ABC" and
        // title "T1" give "ABC[T1]". A missing row or a blank title leaves the brackets out.
        Caja(h, "CargarIdManifiesto", "IdentificadorManifiesto", "14", [&] {
            std::string titulo;
            if (CabFila(db, "SELECT ctprtld FROM TPR WHERE iddt = ? ORDER BY rowid", iddt,
                        "ctprtld", titulo) &&
                !rt::Trim(titulo).empty())
                return col("idso") + "[" + titulo + "]";
            return col("idso");
        });
        Caja(h, "CargarNombreTransporte", "NombreDelTransporte", "15",
             [&] { return col("nddtimmtrn"); });
        // Country lookup shared by boxes 16 and 17. They differ in the fallback they hand over:
        // nothing for the flag, asterisks for the destination.
        auto pais = [&](const std::string& codigo, const std::string& siNo) {
            return caratula::Referencia(db, "PAY", "CPAY", "DPAYEFF", "DPAYFIN", "lpayabr", codigo,
                                        siNo);
        };
        Caja(h, "CargarBandera", "Bandera", "16", [&] { return pais(col("cddtpaytrn"), ""); });
        Caja(h, "CargarPuertoEmbarque", "PuertoDeEmbarque", "17", [&] {
            const std::string codigo = col("cddtpaidst");
            // An empty code skips the lookup and prints the asterisks directly. The explicit
            // std::string gives both returns of the lambda the same type, which its deduced return
            // type requires.
            if (codigo.empty()) return std::string("Pais dest.: ******");
            return "Pais dest.: " + pais(codigo, "******");
        });
        Caja(h, "CargarFechaArribo", "FechaDeArribo", "18",
             [&] { return CabFecha(pDdt.Value("dddtarvtrn")); });
        Caja(h, "CargarMarcas", "MarcasYNumeros", "19", [&] { return col("cddtmrqnum"); });
        Caja(h, "CargarEmbalaje", "Embalaje", "20", [&]() -> std::string {
            ado::RecordsetPtr bul;
            if (!db.GetRs("SELECT cbulnatemb FROM BUL WHERE iddt = ?", {rt::Variant(iddt)}, bul))
                return "";
            // The code is taken before MoveNext, since afterwards the recordset no longer stands
            // on the first row.
            const std::string codigo = UtilFnc::NzStr(bul->Value("cbulnatemb"));
            bul->MoveNext();
            // A second BUL row is enough for "VARIOS"; the codes are not compared, so two rows
            // with the same packaging print it too. Only a single row has its description looked
            // up.
            if (!bul->Eof()) return "VARIOS";
            return caratula::Referencia(db, "NEB", "tnebnatemb", "dnebeff", "dnebfin", "lnebnatemb",
                                        codigo, "");
        });
        Caja(h, "CargarTotalBultos", "TotalBultos", "21",
             [&] { return caratula::Numero(pDdt.Value("qddtbultos"), "#,##0"); });
        Caja(h, "CargarPesoBruto", "PesoBruto", "22",
             [&] { return caratula::Numero(pDdt.Value("qddtpdsbrt"), "#,##0.000"); });
        Caja(h, "CargarDeposito", "Deposito", "23", [&]() -> std::string {
            ado::RecordsetPtr mag;
            std::string fecha;
            // The warehouse is found by two keys together, customs office and warehouse code. When
            // the pair has no valid row the box is added empty.
            if (!db.ValidaRefCompuestos("MAG", "CMAGCODBUR", col("cddtbur"), "CMAG", col("cddtdep"),
                                        fecha, "DMAGEFF", "DMAGFIN", mag))
                return "";
            return UtilFnc::NzStr(mag->Value("lmag"));
        });
        Caja(h, "CargarVtoEmbarque", "VtoEmbarque", "24", [&] { return col("dddtvenemb"); });
        Caja(h, "CargarPlazo", "Plazo", "25", [&] {
            const std::string plazo = col("qddtregsus");
            // A term of "0" prints as an empty box, while "30" prints as it is.
            return plazo == "0" ? std::string() : plazo;
        });
        Caja(h, "CargarMotivo", "MotivoNAutorizacion", "26", [&] {
            const std::string numero = col("nddtnumcvt");
            // The separator appears only with a number: reason "A" and number "15" give "A | 15",
            // and without a number just "A".
            return numero.empty() ? col("cddtmot") : col("cddtmot") + " | " + numero;
        });
        Caja(h, "CargarAduana", "AduanaDestinoSalida", "27", [&] {
            const std::string codigo = col("cddtburdst");
            if (codigo.empty()) return std::string();
            return caratula::Referencia(db, "BUR", "CBUR", "DBUREFF", "DBURFIN", "lbur", codigo,
                                        "");
        });
        Caja(h, "CargarCondicionVenta", "CondVenta", "28", [&] { return col("cddtincote"); });
        Caja(h, "CargarFOBTotal", "FOBTotal", "29",
             [&] { return caratula::Numero(pDdt.Value("mddtfob"), "#,##0.00"); });
        CabDivisa(h, "CargarDivisaFOB", "Divisa", "30", col("cddtdevfob"));
        Caja(h, "CargarFleteTotal", "FleteTotal", "31",
             [&] { return caratula::Numero(pDdt.Value("mddtfle"), "#,##0.00"); });
        CabDivisa(h, "CargarDivisaFlete", "DivisaFlete", "32", col("cddtdevfle"));
        Caja(h, "CargarSeguroTotal", "SeguroTotal", "33",
             [&] { return caratula::Numero(pDdt.Value("mddtass"), "#,##0.00"); });
        CabDivisa(h, "CargarDivisaSeguro", "SeguroTotal", "34", col("cddtdevass"));
        // These two append boxes 35, 36 and 37 to the same `campos_`, so they stay last to keep
        // the fields in box order.
        CargarGarantias(iddt);
        CargarInfoComplementaria(iddt);
        return true;
    });
}

// Builds box 35 from the guarantee codes (LGP) followed by the payments (LPP). The box is added
// even when the declaration has neither, and is then empty.
void CImpCaratula::CargarGarantias(const std::string& pIddt) {
    const Hoja h{Db(), campos_, "CImpCaratula", true};
    Cargador(h, "CargarGarantias", [&] {
        constexpr long kLargo = 67;
        auto largo = [](const std::string& t) { return rt::Len(rt::Trim(t)); };
        // Fits a text to the box width only when its trimmed length exceeds kLargo, and then ends
        // it with a line break. A text of up to 67 characters is left untouched, without a break.
        auto ajusta = [&](std::string& t) {
            if (largo(t) > kLargo)
                t = UtilFnc::AjustaTexto(caratula::MedidaImpresion(), t, 6590, 1) + kSalto;
        };
        std::string texto;
        ado::RecordsetPtr rs;
        // The length is tested before each code is added, so the last one may pass the limit. With
        // codes of 10 characters and 3 spaces between them, five make 62 and a sixth is still
        // added; at 75 the loop stops and the text is fitted.
        if (h.db.GetRs("SELECT clgpgar FROM LGP WHERE iddt = ? ORDER BY rowid",
                       {rt::Variant(pIddt)}, rs))
            for (; !rs->Eof() && largo(texto) <= kLargo; rs->MoveNext())
                texto += UtilFnc::NzStr(rs->Value("clgpgar")) + "   ";
        ajusta(texto);
        // Kept to tell afterwards whether payments were added. "Pagos: " is appended as soon as
        // LPP has a row, so the texts differ exactly in that case.
        const std::string garantias = texto;
        if (h.db.GetRs("SELECT clppexe, clppbol, clpptipcta, clppmdpago FROM LPP WHERE iddt = ? "
                       "ORDER BY rowid",
                       {rt::Variant(pIddt)}, rs)) {
            texto += "Pagos: ";
            for (; !rs->Eof() && largo(texto) <= kLargo; rs->MoveNext())
                texto += UtilFnc::NzStr(rs->Value("clppexe")) + "-" +
                         UtilFnc::NzStr(rs->Value("clppbol")) + "-" +
                         UtilFnc::NzStr(rs->Value("clpptipcta")) + "-" +
                         UtilFnc::NzStr(rs->Value("clppmdpago")) + "   ";
        }
        // A text already fitted and left as it was is not fitted again.
        if (texto != garantias) ajusta(texto);
        h.campos.Add("Garantias", texto, "35");
    });
}

// Despite the name it hands back document codes (CDOC), not descriptions. A parameter for which no
// row is left keeps the value the caller gave it.
void CImpCaratula::DameDescripcionDocs(std::string& pDoc1, std::string& pDoc4, std::string& pDoc5) {
    const Hoja h{Db(), campos_, "CImpCaratula", true};
    Cargador(h, "DameDescripcionDocs", [&] {
        std::string fecha;
        // The date is used twice as SQL text to select codes in force: the start date counts and
        // the end date does not, so a code whose DDOCFIN is that very day is left out.
        const std::string d = h.db.DBDate(fecha);
        ado::RecordsetPtr rs;
        if (!h.db.GetRs("SELECT DOC.CDOC, PTR.APTR FROM DOC INNER JOIN PTR ON DOC.CDOCINT = "
                        "PTR.CPTRNAT WHERE PTR.CTPT = 'CODDOC' AND PTR.APTR IN (1, 4, 5) AND "
                        "DOC.DDOCINI <= " +
                            d + " AND DOC.DDOCFIN > " + d + " ORDER BY PTR.APTR",
                        rs))
            return;
        for (std::string* codigo : {&pDoc1, &pDoc4, &pDoc5}) {
            if (rs->Eof()) break;
            *codigo = UtilFnc::NzStr(rs->Value("CDOC"));
            rs->MoveNext();
        }
    });
}

// Builds boxes 36 and 37, and adds both even when their queries find nothing, since each starts
// from a default text.
void CImpCaratula::CargarInfoComplementaria(const std::string& pIddt) {
    const Hoja h{Db(), campos_, "CImpCaratula", true};
    Cargador(h, "CargarInfoComplementaria", [&] {
        const rt::Variant iddt(pIddt);
        // Two recordsets, because the first TPR row serves both boxes: the rate for 36 and the
        // weight for 37. The other queries reuse `rs` and leave `tpr` on its row.
        ado::RecordsetPtr tpr, rs;
        const bool hayTpr = h.db.GetRs(
            "SELECT mtprcotiz, nldsmsrbrt FROM TPR WHERE iddt = ? ORDER BY rowid", {iddt}, tpr);

        // Box 36.
        std::string texto = "Cotiz = xxxx   ";
        // The "xxxx" stays when there is no TPR row or its rate is Null. A rate of zero is not
        // Null and is printed as a number.
        if (hayTpr && !tpr->Value("mtprcotiz").IsNull())
            texto =
                "Cotiz = " + rt::Format(UtilFnc::NzDec(tpr->Value("mtprcotiz")), "#,##0.000000") +
                "   ";
        if (h.db.GetRs("SELECT ccpl, mcpl FROM CPL WHERE icpl = ? AND nart = '0000' AND icpldif = "
                       "'D' ORDER BY rowid",
                       {iddt}, rs)) {
            // The limit is tested before adding, so a text of 200 characters still takes one more
            // entry and may end longer. Entries beyond that are not printed.
            for (; !rs->Eof() && rt::Len(texto) <= 200; rs->MoveNext()) {
                const std::string codigo = UtilFnc::NzStr(rs->Value("ccpl"));
                texto += codigo + " = " +
                         Impresiones::DameValorCpl(codigo, UtilFnc::NzStr(rs->Value("mcpl"))) +
                         "   ";
            }
        }
        // Up to 97 characters the text is passed on as it stands; a longer one is fitted to a
        // width that depends on whether the printer is a laser.
        if (rt::Len(texto) > 97)
            texto = UtilFnc::AjustaTexto(caratula::MedidaImpresion(), texto,
                                         caratula::ImpresoraLaser() ? 9000 : 8000, 1);
        h.campos.Add("InfoComplementaria", texto, "36");

        // Box 37.
        std::string peso = "Peso Guía = 0,000";
        // Here zero is tested instead of Null: a missing row and a zero weight both keep the
        // default text.
        if (hayTpr && !UtilFnc::NzDec(tpr->Value("nldsmsrbrt")).IsZero())
            peso =
                "Peso Guía = " + rt::Format(UtilFnc::NzDec(tpr->Value("nldsmsrbrt")), "#,##0.000");
        std::string doc1, doc4, doc5;
        DameDescripcionDocs(doc1, doc4, doc5);
        std::string facturas, certificados, otros;
        // Only the three codes just obtained are selected, so in the loop below whatever is
        // neither `doc1` nor `doc4` belongs to `doc5`. The 250 limit counts the three lists
        // together without the weight, and is tested before each reference is added.
        if (h.db.GetRs("SELECT cdvddoc, ldvdrefdoc FROM DVD WHERE idvd = ? AND nart = '0000' AND "
                       "cdvddoc IN (?, ?, ?) ORDER BY cdvddoc",
                       {iddt, rt::Variant(doc1), rt::Variant(doc4), rt::Variant(doc5)}, rs)) {
            for (; !rs->Eof() && rt::Len(facturas + certificados + otros) <= 250; rs->MoveNext()) {
                const std::string codigo = UtilFnc::NzStr(rs->Value("cdvddoc"));
                const std::string referencia = "  " + UtilFnc::NzStr(rs->Value("ldvdrefdoc"));
                if (codigo == doc1) {
                    // The caption is written once, ahead of the first reference: invoices 1 and 2
                    // give "Nros. Facturas:" followed by both numbers. Without invoices the
                    // caption does not appear at all.
                    if (rt::Trim(facturas).empty()) facturas = "    Nros. Facturas: ";
                    facturas += referencia;
                } else if (codigo == doc4) {
                    if (rt::Trim(certificados).empty()) certificados = "  Certif. Inspec.: ";
                    certificados += referencia;
                } else {
                    otros += referencia;
                }
            }
        }
        // The parts are printed in this fixed order whatever order the rows came in. Unlike box
        // 36, this text is fitted whatever its length.
        h.campos.Add("InfoComplementariaSig",
                     UtilFnc::AjustaTexto(caratula::MedidaImpresion(),
                                          peso + facturas + certificados + otros, 11100, 1),
                     "37");
    });
}

}  // namespace print
