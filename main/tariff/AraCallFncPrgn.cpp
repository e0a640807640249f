// The cover block of the cover-level tariff call: the declaration's general data and what
// only the general budget knows.
#include <optional>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/Presupuesto.h"
#include "declaration/BCompartido.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "tariff/AraCallFnc.h"
#include "tariff/AraCallFncComun.h"

namespace AraCallFnc {

using namespace detail;

namespace {

// A decimal with "." and no trailing zeros after it.
std::string Punto(const rt::Decimal& d) {
    return UtilFnc::NumeroSql(rt::Variant(d).ToString());
}

// Two decimals in the server number form; an amount never set travels empty.
std::string DosDecimales(const std::optional<rt::Decimal>& monto) {
    // Unset and zero stay apart here: an unset amount gives an empty text, while a zero is still
    // formatted with two decimals.
    return monto ? ItemDb::FormatoDecimal(rt::Variant(*monto), 2) : std::string();
}

// A date column as "ddmmyyyy"; empty when Null.
std::string Fecha(const ado::RecordsetPtr& rs, const char* columna) {
    const rt::Variant v = rs->Value(columna);
    // Tested before Format, so a column without a date travels as an empty text. 5 March 2024
    // would give "05032024".
    if (v.IsNull() || v.IsEmpty()) return {};
    return rt::Format(v, "ddmmyyyy");
}

// Anything other than "S" or "N", an empty column included, falls through to "MT".
std::string Iva(const std::string& codigo) {
    if (codigo == "S") return "SI";
    if (codigo == "N") return "NO";
    return "MT";
}

}  // namespace

// Collects the variables in a fresh list and hands it to the control as the last step, so an early
// return or a raised error leaves the control's general block untouched. False means that no
// declaration has call.Iddt. The amounts come from the call and not from the row, so MDDTFOB,
// MDdtBasImp and the converted freight and insurance must be set before this runs.
bool AraLoadInfoPrgn(items::CAraCall& call, const std::string& tipoDest,
                     const std::string& fechaFutura) {
    return rt::Extending("AraCallFnc.AraLoadInfoPrgn", [&] {
        if (!call.Melquin)
            rt::Raise(91, "AraCallFnc", "Object variable or With block variable not set");
        CDataBase& db = Globales::DataBase();
        auto gen = NuevasVars();
        auto add = [&](const char* nombre, const std::string& valor) {
            gen->AddVar(nombre, valor, "");
        };
        ado::RecordsetPtr rs;
        std::string fecha;
        // The row for the destination type is optional: without one the two CSTA variables are
        // left out of the list, not sent empty.
        if (db.ValidaRef("STA", "ISTA", tipoDest, fecha, "DSTAEFF", "DSTAFIN", rs)) {
            add("CSTAREGARA", Col(rs, "CSTAREGARA"));
            add("CSTAGOPER", Col(rs, "CSTAGOPER"));
        }
        // rs starts out null and holds a recordset only if ValidaRef set one, hence the test.
        if (rs) rs->Close();
        // GetRs leaves an open recordset even when it returns false, so this path closes it too.
        if (!db.GetRs("SELECT * FROM DDT WHERE IDDT = ?", {rt::Variant(call.Iddt)}, rs)) {
            rs->Close();
            return false;
        }
        // Copied out because the budget calls further down need both values after the recordset is
        // closed.
        const std::string iddt = Col(rs, "IDDT");
        const std::string ista = Col(rs, "ISTA");
        add("NIVEL", "C");
        // A future date replaces the operation date in this variable only; the invoice and
        // transport document lookups below still use db.OperDate().
        add("DDDTOFICIA", FechaServidor(fechaFutura.empty() ? db.OperDate() : fechaFutura));
        add("CDDTBUR", Col(rs, "CDDTBUR"));
        add("ISTA", ista);
        add("CDDTIMPEXP", Col(rs, "CDDTIMPEXP"));
        add("CDDTAGR", Col(rs, "CDDTAGR"));
        add("NDDTIMMIOE", Col(rs, "NDDTIMMIOE"));
        add("CDDTMOT", Col(rs, "CDDTMOT"));
        add("CDDTIVA", Iva(Col(rs, "CDDTIVA")));
        add("CDDTTRANSP", Col(rs, "CDDTTRANSP"));
        add("DDDTARVTRN", Fecha(rs, "DDDTARVTRN"));
        add("CDDTMEDTRN", Col(rs, "CDDTMDETRN"));
        add("CDDTPAYTRN", Col(rs, "CDDTPAYTRN"));
        add("CDDTBURDST", Col(rs, "CDDTBURDST"));
        add("CDDTPAIDST", Col(rs, "CDDTPAIDST"));
        add("CDDTMRQNUM", Col(rs, "CDDTMRQNUM"));
        add("NDDTIMMTRN", Col(rs, "NDDTIMMTRN"));
        add("DDDTVENEMB", Fecha(rs, "DDDTVENEMB"));
        add("QDDTREGSUS", Punto(UtilFnc::NzDec(rs->Value("QDDTREGSUS"))));
        add("CDDTINCOTE", Col(rs, "CDDTINCOTE"));
        add("CDDTDEP", Col(rs, "CDDTDEP"));
        add("IDAL", Col(rs, "IDAL"));
        add("NDDTNUMCVT", Col(rs, "NDDTNUMCVT"));
        add("DDDTDJV", Fecha(rs, "DDDTDJV"));
        add("MDDTFOB", ItemDb::FormatoDecimal(rt::Variant(call.MDDTFOB), 2));
        // Freight and insurance are optional amounts and can travel empty, unlike the FOB above,
        // which is sent even when it is zero.
        add("MDDTASS", DosDecimales(call.ConvMARTASS));
        add("MDDTFLE", DosDecimales(call.ConvMARTFLE));
        add("CDDTFACPAG", Col(rs, "CDDTFACPAG"));
        add("LDDTNOMFOD", rt::Left(Col(rs, "LDDTNOMFOD"), 40));
        add("CDDTDEVFOB", Col(rs, "CDDTDEVFOB"));
        add("CDDTDEVFLE", Col(rs, "CDDTDEVFLE"));
        add("CDDTDEVASS", Col(rs, "CDDTDEVASS"));
        add("ITITREG", Col(rs, "ITIT"));
        add("CDDTPFXTIT", Col(rs, "CDDTPFXTIT"));
        add("IDSO", Col(rs, "IDSO"));
        add("CDDTFALSOB", Col(rs, "CDDTFALSOB"));
        add("CDDTFRAAFE", Col(rs, "CDDTFRAAFE"));
        // The same arrival date as above but with slashes, the form passed to CalculaMultaPlazo.
        // It is read here with cuit and iva because the recordset closes before they are used.
        const std::string llegada = rs->Value("DDDTARVTRN").IsNull()
                                        ? std::string()
                                        : rt::Format(rs->Value("DDDTARVTRN"), "dd/mm/yyyy");
        const std::string cuit = Col(rs, "NDDTIMMIOE");
        const std::string iva = Col(rs, "CDDTIVA");
        rs->Close();

        std::string totalP, totalG, totalC;
        later::BPrgn::PrgnAraCalcula(iddt, totalP, totalG, totalC);
        add("TOTP", totalP);
        add("TOTG", totalG);
        add("TOTC", totalC);
        std::string multa, igco;
        // The variables of this block go in together or not at all: when CalculaMultaPlazo returns
        // false, their names are missing from the list.
        if (later::BPrgn::CalculaMultaPlazo(iddt, llegada, multa, igco)) {
            add("MPLAZO", multa);
            add("MIGCO", igco);
            add("FACTURAS", later::BPrgn::FacturaPresentada(ista, iddt, db.OperDate()));
            add("CORIGEN", later::BPrgn::DocsNoPresentados(iddt));
            add("TITULO", later::BPrgn::DocTransportePresentado(ista, iddt, db.OperDate()));
            rt::Variant fob;
            if (BCompartido::TotalFobDolar(iddt, fob)) {
                const rt::Decimal total = UtilFnc::NzDec(fob);
                // A zero or negative total travels as "0". When TotalFobDolar returns false the
                // variable is not added.
                add("FOBVERIF", total > rt::Decimal() ? rt::Variant(total).ToString() : "0");
            }
        }
        // Rounded first and then stripped of trailing zeros, so a base of 1250.504 travels as
        // "1250.5".
        add("MDDTBASIMP", Punto(UtilFnc::Redondea(rt::Variant(call.MDdtBasImp), 2)));
        add("TLD", later::BPrgn::TipoTraslado(iddt));
        add("CBULNATEMB", later::BPrgn::NatEmbalaje(iddt));
        add("CDDTPRD", "N");
        if (ControlIva()) {
            const int32_t categoria =
                CategoriaIva(cuit, iva, "CallCtrVrs", "AraCallFnc.AraLoadInfoPrgn");
            // The variable is sent in both cases; a category of -1 becomes an empty text.
            add("CDDTCATIVA", categoria == -1 ? std::string() : std::to_string(categoria));
        }
        call.Melquin->PutGen(gen);
        return true;
    });
}

}  // namespace AraCallFnc
