// The manual liquidation form's field rules, the OK's validity checks and the
// gross-income control.
#include "budget/FrmLManReglas.h"

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "items/CAraCall.h"
#include "rt/error.h"
#include "rt/text.h"
#include "rt/variant.h"
#include "tables/TipoDest.h"

namespace FrmLManReglas {

namespace {

// These rules decide whether a code, percentage, base or document is acceptable, against tables
// read at the operation date. The field rules answer through this helper, which shows the message
// and yields false, so a rule can be written as "condition || Rechaza(n)". The checks run at OK
// repeat much of the same tests over whole lists, but raise an error at the first bad row instead
// of showing a message. The gross-income control stands apart: it reports through its output
// parameters and leaves the display to its caller.
bool Rechaza(int32_t mensaje) {
    Catalogo::MsgError(mensaje);
    return false;
}

// The TAX row of the code valid at the operation date (with BTAXCON 'S' when asked): its
// ctaxtipcto and ltaxabr; false when none.
bool TaxVigente(const std::string& codigo, bool soloConceptos, std::string& tipo,
                std::string& abreviatura) {
    // The recordset may still be null after the lookup, hence the test before Close. Both values
    // are copied out while it is open, and they stay untouched when there is no row.
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool hay = soloConceptos
                         ? TipoDest::ValidaRefCond("TAX", "CTAX", codigo, fecha, "DTAXEFF",
                                                   "DTAXFIN", "BTAXCON", "=", "'S'", rs)
                         : Globales::DataBase().ValidaRef("TAX", "CTAX", codigo, fecha, "DTAXEFF",
                                                          "DTAXFIN", rs);
    if (hay) {
        tipo = UtilFnc::NzStr(rs->Value("ctaxtipcto"));
        abreviatura = UtilFnc::NzStr(rs->Value("ltaxabr"));
    }
    if (rs) rs->Close();
    return hay;
}

// NatPtr gives -1 for a code that is not in the table, so any other value means the code is a
// benefit.
bool EsBeneficio(const std::string& codigo) {
    return Globales::DataBase().NatPtr("DEOCON", codigo) != -1;
}

// The error of a validity check: the message, its text and the code.
[[noreturn]] void FallaCheck(int32_t mensaje, const std::string& codigo, const char* fuente) {
    rt::Raise(mensaje, fuente, Catalogo::GetMensaje(mensaje) + " - " + codigo);
}

}  // namespace

bool NormalizaCoeficiente(std::string& texto) {
    // A point is taken as a decimal comma before the numeric test, so "12.5" is read as "12,5".
    std::string t = rt::Replace(texto, ".", ",");
    if (rt::Trim(t).empty() || !rt::IsNumeric(t)) {
        // Only "*" and a truly empty text pass without being numbers. A text of blanks alone is
        // refused, and a refused text is left as typed.
        if (t != "*" && !t.empty()) return Rechaza(9145);
        texto = t;
        return true;
    }
    texto = rt::Variant(Catalogo::ValorDecimal(t)).ToString();
    return true;
}

// Both ends are excluded: 0 and 100 are refused, 99.99 passes. Blank and "*" are not numeric and
// go through, having been judged by the normalizing step.
bool RangoCoeficiente(const std::string& texto) {
    if (rt::Trim(texto).empty() || !rt::IsNumeric(texto)) return true;
    const rt::Decimal valor = Catalogo::ValorDecimal(texto);
    return (valor > rt::Decimal(0) && valor < rt::Decimal(100)) || Rechaza(2301);
}

bool ValidaCoeficiente(std::string& texto) {
    // The range is tested on the normalized text, and only if normalizing succeeded, so the user
    // gets at most one message.
    return NormalizaCoeficiente(texto) && RangoCoeficiente(texto);
}

// Accepts a concept that is valid in TAX, is not a benefit, and whose type is the current
// gCddtImpExp or "A". The description is cleared first, so a refusal leaves none behind.
bool ValidaConcepto(const std::string& codigo, std::string& descripcion) {
    descripcion.clear();
    std::string tipo, abreviatura;
    if (!TaxVigente(codigo, true, tipo, abreviatura)) return Rechaza(2300);
    if (EsBeneficio(codigo)) return Rechaza(2307);
    if (tipo != Globales::gCddtImpExp && tipo != "A") return Rechaza(2309);
    descripcion = abreviatura.empty() ? "Sin descripción" : abreviatura;
    return true;
}

bool ValidaBase(const std::string& base, bool post, const items::CAraCall& item) {
    try {
        if (rt::Trim(base).empty()) return true;
        const rt::Decimal valor = Catalogo::ValorDecimal(base);
        // Outside POST the base must be above zero. In POST the limit depends on the item's stored
        // quantity, read below.
        if (!post) return valor > rt::Decimal(0) || Rechaza(520);
        ado::RecordsetPtr rs;
        const bool hay =
            Globales::DataBase().GetRs("SELECT QARTUNTDCL FROM ART WHERE IDDT = ? AND NARTEXT = ?",
                                       {rt::Variant(item.Iddt), rt::Variant(item.nartext)}, rs);
        const rt::Decimal cantidad = hay ? UtilFnc::NzDec(rs->Value("QARTUNTDCL")) : rt::Decimal(0);
        rs->Close();
        // With no stored row for the item there is nothing to compare with, and the base is
        // accepted.
        if (!hay) return true;
        // A zero quantity lets the base be zero as well; with any other quantity a base of 0 is
        // refused with 520.
        if (cantidad.IsZero()) {
            if (valor >= rt::Decimal(0)) return true;
            forms::MsgBox("Debe ingresar una base imponible positiva.", forms::mb::Critical,
                          Recursos::LoadResString(100));
            return false;
        }
        return valor > rt::Decimal(0) || Rechaza(520);
    } catch (const rt::Error& e) {
        // A lost server is passed on to the caller. Other errors are shown here and count as a
        // refusal.
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e, Globales::kTitulo);
        return false;
    }
}

// Besides accepting the code, it tells the caller which indicator the reason field takes: option 1
// gives "F", the other accepted options "P". Option 2 and an unknown code (-1) are refused.
bool ValidaObligacion(const std::string& codigo, std::string& indicadorMotivo) {
    indicadorMotivo.clear();
    const int16_t opcion = Globales::DataBase().NatPtr("TIPTAX", codigo);
    if (opcion == 2 || opcion == -1) return Rechaza(2302);
    indicadorMotivo = opcion == 1 ? "F" : "P";
    return true;
}

bool ValidaMotivo(const std::string& codigo) {
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool hay =
        Globales::DataBase().ValidaRef("MGA", "CMGA", codigo, fecha, "DMGAEFF", "DMGAFIN", rs);
    if (rs) rs->Close();
    return hay || Rechaza(2306);
}

bool NormalizaCoeficienteBeneficio(std::string& texto) {
    // A benefit must state a percentage, so the blank that NormalizaCoeficiente would let through
    // is refused first.
    if (rt::Trim(rt::Replace(texto, ".", ",")).empty()) return Rechaza(9145);
    return NormalizaCoeficiente(texto);
}

bool ValidaCoeficienteBeneficio(std::string& texto) {
    return NormalizaCoeficienteBeneficio(texto) && RangoCoeficiente(texto);
}

// The mirror of ValidaConcepto: the code must be a benefit, and type "A" is not accepted. The
// description comes from DEOCON instead of TAX.
bool ValidaBeneficio(const std::string& codigo, std::string& descripcion) {
    descripcion.clear();
    if (!EsBeneficio(codigo)) return Rechaza(2303);
    std::string tipo, abreviatura;
    if (!TaxVigente(codigo, false, tipo, abreviatura)) return Rechaza(2300);
    if (tipo != Globales::gCddtImpExp) return Rechaza(2309);
    descripcion = Globales::DataBase().NatLNat("DEOCON", codigo);
    return true;
}

bool ValidaBaseBeneficio(const std::string& base) {
    if (rt::Trim(base).empty()) return true;
    return Catalogo::ValorDecimal(base) > rt::Decimal(0) || Rechaza(520);
}

bool DocumentoExcluido(const std::string& interno) {
    // A document with no internal code is not excluded, and no lookup is made. Of the looked-up
    // values only 1, 2, 4, 5 and 6 exclude; 3 or an unknown code (-1) does not.
    if (interno.empty()) return false;
    switch (Globales::DataBase().NatPtr("CODDOC", interno)) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
            return true;
        default:
            return false;
    }
}

bool ValidaDocumento(const std::string& codigo) {
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool hay =
        Globales::DataBase().ValidaRef("DOC", "CDOC", codigo, fecha, "DDOCINI", "DDOCFIN", rs);
    const std::string interno = hay ? UtilFnc::NzStr(rs->Value("CDOCINT")) : "";
    if (rs) rs->Close();
    if (!hay) return Rechaza(2304);
    return !DocumentoExcluido(interno) || Rechaza(2305);
}

// Repeats the tests of ValidaBeneficio for each row, with the code from the hidden column 4. It
// returns true or raises, never false; an empty list passes.
bool ValBenefLMan(const forms::ListView& lstBNF) {
    return rt::Extending("FrmLMan.ValBenefLMan", [&] {
        for (int f = 1; f <= lstBNF.ItemCount(); ++f) {
            const std::string codigo = lstBNF.Item(f).SubItem(4);
            if (!EsBeneficio(codigo)) FallaCheck(2303, codigo, "Comprobación DEOCON");
            std::string tipo, abreviatura;
            if (!TaxVigente(codigo, false, tipo, abreviatura))
                FallaCheck(2300, codigo, "Comprobación TAX");
            if (tipo != Globales::gCddtImpExp) FallaCheck(2309, codigo, "Comprobación CTAXIMPCO");
        }
        return true;
    });
}

bool ValConcLMan(const forms::ListView& lstLiq) {
    return rt::Extending("FrmLMan.ValConcLMan", [&] {
        for (int f = 1; f <= lstLiq.ItemCount(); ++f) {
            const std::string codigo = lstLiq.Item(f).SubItem(6);
            std::string tipo, abreviatura;
            // The false leaves BTAXCON out of this lookup, whereas ValidaConcepto asks for it when
            // the code is typed.
            if (!TaxVigente(codigo, false, tipo, abreviatura))
                FallaCheck(2300, codigo, "Comprobación TAX");
            if (EsBeneficio(codigo)) FallaCheck(2307, codigo, "Comprobación DEOCON");
            if (tipo != Globales::gCddtImpExp && tipo != "A")
                FallaCheck(2309, codigo, "Comprobación Ctaxtipcto");
        }
        return true;
    });
}

bool ValDocsLMan(const forms::ListView& lstDVD) {
    return rt::Extending("FrmLMan.ValDocsLMan", [&] {
        for (int f = 1; f <= lstDVD.ItemCount(); ++f) {
            const std::string codigo = lstDVD.Item(f).Text();
            ado::RecordsetPtr rs;
            std::string fecha;
            const bool hay = Globales::DataBase().ValidaRef("DOC", "CDOC", codigo, fecha, "DDOCINI",
                                                            "DDOCFIN", rs);
            const std::string interno = hay ? UtilFnc::NzStr(rs->Value("CDOCINT")) : "";
            if (rs) rs->Close();
            if (!hay) FallaCheck(2304, codigo, "Comprobación DOC");
            if (DocumentoExcluido(interno)) FallaCheck(2305, codigo, "Comprobación DOC");
        }
        return true;
    });
}

bool ValidaVigenciasLMan(bool post, const forms::ListView& lstBNF, const forms::ListView& lstLiq,
                         const forms::ListView& lstDVD) {
    // Nothing is checked in POST. Otherwise benefits go first, then concepts, then documents, and
    // the first failure ends the run as an error.
    if (post) return true;
    return rt::Extending("FrmLMan.ValidaVigenciasLMan", [&] {
        return ValBenefLMan(lstBNF) && ValConcLMan(lstLiq) && ValDocsLMan(lstDVD);
    });
}

// Compares the typed percentage with the one derived from the declaration's jurisdictions. On true
// only importe is set; on false nmerror and adicional say why. Missing data raises an error
// instead.
bool coNtrolo_IIBB(const std::string& iddt, const std::string& concepto,
                   const std::string& coeficiente, const std::string& base, int16_t& nmerror,
                   std::string& adicional, rt::Decimal& importe) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr cib;
    if (!db.GetRs("SELECT CCIBEXENTO, CCIBINSCON FROM CIB WHERE IDDT = ? ORDER BY rowid",
                  {rt::Variant(iddt)}, cib)) {
        cib->Close();
        rt::Raise(3021, "FrmLMan.coNtrolo_IIBB", "No current record.");
    }
    const rt::Variant exento = cib->Value("CCIBEXENTO");
    const std::string inscripto = UtilFnc::NzStr(cib->Value("CCIBINSCON"));
    cib->Close();
    if (exento.IsNull()) rt::Raise(94, "FrmLMan.coNtrolo_IIBB", "Invalid use of Null");
    const std::string condicion = exento.ToString();
    // Conditions "E" and "N" do not admit this concept at all: error 303 carries its code, and no
    // rate is computed.
    if (condicion == "E" || condicion == "N") {
        nmerror = 303;
        adicional = concepto;
        return false;
    }
    // Chooses the rate column: the non-local rate applies only when both values are "S", the local
    // one in the remaining cases.
    const bool noLocal = condicion == "S" && inscripto == "S";

    ado::RecordsetPtr rs;
    const bool hay = db.GetRs(
        std::string("SELECT DIB.QDIBCOEFIC, JRD.") + (noLocal ? "QJRDALINOLOC" : "QJRDALILOC") +
            " AS ALICUOTA FROM DIB INNER JOIN JRD ON JRD.CJRD = DIB.CDIBJURIS "
            "WHERE DIB.IDDT = ? AND JRD.DJRDFIN > ?",
        {rt::Variant(iddt), rt::Variant(UtilFnc::FechaDate(db.OperDate()))}, rs);
    rt::Decimal suma;
    // Adds rate times coefficient for each jurisdiction. With 3 at 0.6 and 2 at 0.4 the sum is 1.8
    // + 0.8 = 2.6.
    for (; hay && !rs->Eof(); rs->MoveNext())
        suma =
            suma + UtilFnc::NzDec(rs->Value("ALICUOTA")) * UtilFnc::NzDec(rs->Value("QDIBCOEFIC"));
    rs->Close();
    if (!hay) rt::Raise(94, "FrmLMan.coNtrolo_IIBB", "Invalid use of Null");

    const rt::Decimal tolerancia = rt::Decimal::Parse("0.001");
    const rt::Decimal tipeado = Catalogo::ValorDecimal(coeficiente);
    // The two are compared in both directions with a margin of 0.001: against 2.6, a typed 2.599
    // passes and 2.598 is refused. Too low a value also gets the explanation of the sum; too high
    // a value gets only the figure.
    if (suma - tipeado > tolerancia) {
        nmerror = 302;
        adicional = rt::Variant(suma).ToString() + "\r" +
                    " [Sumatoria (Coeficiente x Alícuota) de cada Jurisdicción]";
        return false;
    }
    if (tipeado - suma > tolerancia) {
        nmerror = 302;
        adicional = rt::Variant(suma).ToString();
        return false;
    }
    // The amount uses the computed sum, not the typed percentage, so a difference within the
    // margin does not reach it: 2.6 on a base of 1000 gives 26.
    importe = suma * Catalogo::ValorDecimal(base) / rt::Decimal(100);
    return true;
}

}  // namespace FrmLManReglas
