// The cover sheet's footer: the selectivity channel line (box 143), the label line (144)
// and the declaration's paid, guaranteed and to-be-collected totals (137 to 139). For the
// destination types of IMPCCN the channel shows only when the broker asks for it; the
// choice is told to the customs server ("sd_nimp") and its answer kept in CPL.
#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "print/CImpCaratula.h"
#include "print/CaratulaComun.h"
#include "rt/date.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace print::caratula {

std::string LineaCanal(ado::Recordset& ddt, int16_t tipoOp, const std::string& canal,
                       const std::string& morado, const std::string& ramo) {
    const bool oficializacion = tipoOp == 1;
    std::string linea =
        ColorCanal(oficializacion ? canal : UtilFnc::NzStr(ddt.Value("cddtcirvis")));
    const std::string marca = oficializacion ? morado : UtilFnc::NzStr(ddt.Value("rotddt"));
    if (!marca.empty()) linea += " (" + marca + ")";
    return linea + " " + (oficializacion ? ramo : UtilFnc::NzStr(ddt.Value("cddtramo")));
}

}  // namespace print::caratula

namespace print {

namespace {

constexpr const char* kPieMonto = "#,##0.00";

// The sum of a column of the rows `sql` selects by the declaration; a missing sum is 0.
rt::Decimal PieSuma(CDataBase& db, const std::string& sql, const std::string& iddt) {
    ado::RecordsetPtr rs;
    if (!db.GetRs(sql, {rt::Variant(iddt)}, rs)) return rt::Decimal(0);
    return UtilFnc::NzDec(rs->Value("s"));
}

// The moment the broker agreed, as the server takes it: "DD-MM-YYYY HH:M:SS" (the
// minutes without a leading zero).
std::string PieMomento(const rt::Date& d) {
    auto dos = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return dos(d.Day()) + "-" + dos(d.Month()) + "-" + std::to_string(d.Year()) + " " +
           dos(d.Hour()) + ":" + std::to_string(d.Minute()) + ":" + dos(d.Second());
}

}  // namespace

bool CImpCaratula::CargarPie(ado::Recordset& pDdt, int16_t pTipoOp, const std::string& pCanal,
                             const std::string& pMorado, const std::string& pRotulo,
                             const std::string& pRamo, const std::string& pFecOfi) {
    rt::Extending("CImpCaratula.CargarPie", [&] {
        CDataBase& db = Db();
        auto col = [&](const char* c) { return UtilFnc::NzStr(pDdt.Value(c)); };
        const std::string iddt = col("iddt");
        if (pTipoOp != 0) {
            std::string linea;
            if (ImprimirConCanal(pTipoOp, col("Ista"), col("cddtprd"), iddt, col("cddteta"),
                                 col("cddtimpexp")))
                linea = caratula::LineaCanal(pDdt, pTipoOp, pCanal, pMorado, pRamo);
            campos_.Add("CanalAsignado", linea, "143");
        }
        campos_.Add("CanalAsignado", pTipoOp != 0 ? pRotulo + "    " + pFecOfi : pRotulo, "144");

        // The liquidation's totals when it has one, else the liquidation lines'.
        ado::RecordsetPtr liq;
        const bool hayLiq =
            db.GetRs("SELECT iliq FROM LIQ WHERE iliq = ?", {rt::Variant(iddt)}, liq);
        const rt::Decimal pagado =
            hayLiq ? PieSuma(db, "SELECT SUM(mliq) AS s FROM LIQ WHERE iliq = ?", iddt)
                   : PieSuma(db, "SELECT SUM(mlit) AS s FROM LIT WHERE iliq = ? AND clittyp = 'P'",
                             iddt);
        campos_.Add("TotalPagado", rt::Format(pagado, kPieMonto), "137");
        const rt::Decimal garantizado =
            hayLiq ? PieSuma(db, "SELECT SUM(mliqgar) AS s FROM LIQ WHERE iliq = ?", iddt)
                   : PieSuma(db, "SELECT SUM(mlit) AS s FROM LIT WHERE iliq = ? AND clittyp = 'G'",
                             iddt);
        campos_.Add("TotalGarantizado", rt::Format(garantizado, kPieMonto), "138");
        const rt::Decimal cobrar =
            PieSuma(db, "SELECT SUM(mbnf) AS s FROM BNF WHERE ibnf = ? AND nart = '0000'", iddt) +
            PieSuma(db, "SELECT SUM(mdbktax) AS s FROM DBK WHERE idbk = ? AND ndbkarte = '0000'",
                    iddt);
        campos_.Add("TotalACobrar", rt::Format(cobrar, kPieMonto), "139");
    });
    return false;
}

bool CImpCaratula::ImprimirConCanal(int16_t pTipoOp, const std::string& pIsta,
                                    const std::string& pPrd, const std::string& pIddt,
                                    const std::string& pEstado, const std::string& pImpExp) {
    CDataBase& db = Db();
    if (caratula::CanalDirecto(db, pIsta, pPrd, pIddt, pEstado, pImpExp)) return true;

    ado::RecordsetPtr rs;
    if (!db.GetRs("SELECT lptrnat FROM PTR WHERE ctpt = 'IMPCCN' AND cptrnat = ? ORDER BY aptr",
                  {rt::Variant(pIsta)}, rs))
        return false;
    const rt::Variant inicio = rs->Value("lptrnat");
    ado::RecordsetPtr cpl;
    if (db.GetRs("SELECT ccpl FROM CPL WHERE icpl = ? AND ccpl = 'IMPRIMECONCANAL'",
                 {rt::Variant(pIddt)}, cpl))
        return true;
    // A start date that is no date fails the footer.
    const bool sinInicio = inicio.IsNull();
    const rt::Date desde = sinInicio ? rt::Date() : rt::Variant(inicio.ToString()).ToDate();

    ado::RecordsetPtr ddt;
    if (!db.GetRs("SELECT dddtoficia FROM DDT WHERE iddt = ?", {rt::Variant(pIddt)}, ddt))
        forms::MsgBox("ERROR - Avise a sistemas", forms::mb::OKOnly);
    // Without the row the read fails, as the database layer fails a read past the end.
    const rt::Variant oficializada = ddt->Value("dddtoficia");
    if (oficializada.IsNull() || (!sinInicio && oficializada.ToDate() < desde)) return false;
    if (pTipoOp == 4 || pTipoOp == 5) return false;

    if (forms::MsgBox("¿Desea obtener la impresión con conocimiento del canal de selectividad "
                      "asignado conforme la normativa vigente?",
                      forms::mb::YesNo | forms::mb::Exclamation,
                      "Impresión con Canal de Selectividad  -   Tekal Novra") != forms::Answer::Yes)
        return false;

    // From here the channel prints, whatever the server answers.
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, Globales::gIdOficial);
    buf->SetField(0, 1, PieMomento(rt::Date::Now()));
    std::string error;
    if (!TekalSrv::SendSrv("sd_nimp", *buf, error)) {
        forms::MsgBox("Error en el servicio sd_nimp - Avisar a sistemas",
                      forms::mb::OKOnly | forms::mb::Critical);
        return true;
    }
    if (buf->GetField(0, 0) == "!OK") return true;
    const std::string valor = buf->GetField(1, 0);
    db.ExecuteSQL(
        "INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) VALUES (?, '0000', 'S', "
        "'IMPRIMECONCANAL', ?)",
        {rt::Variant(pIddt), rt::Variant(valor)});
    return true;
}

}  // namespace print
