// The cover storage writer: the DDT row, the items' freight and insurance shares, the
// declaration-level complementary data, invoices, adjustments and third parties, all in
// one transaction; and the two checks that serve the cover (transit motive, third
// parties on the server).
#include <string>
#include <vector>

#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/RegistryNro.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "declaration/FCaratula.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace {

using BCompartido::kLaDestinacion;
constexpr const char* kYaExiste = " ya existe en la base de datos: la carátula nueva no se graba.";

rt::Variant Nulo(const rt::Variant& v) {
    return UtilFnc::NuloSiVacio(v);
}

// The sum of a column over the declaration's items of a type other than "G", leaving
// out the item with the given external number.
rt::Decimal SumaItems(const std::string& iddt, const char* columna, const std::string& nartext) {
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(std::string("SELECT SUM(") + columna +
                                   ") FROM ART WHERE IDDT = ? AND COALESCE(CARTTYP, '') <> 'G' AND "
                                   "COALESCE(NARTEXT, '') <> ?",
                               {iddt, nartext}, rs);
    const rt::Decimal suma = UtilFnc::NzDec(rs->Fields()[0L]);
    rs->Close();
    return suma;
}

// The key of DDT refused a new cover's row: another workstation stored one with the same
// identifier after this one found it free.
bool ClaveTomada(const rt::Error& e) {
    return rt::InStr(1, e.Description(), "PRIMARY KEY constraint 'PK_DDT'", true) > 0;
}

// Runs fn and raises its error again with the routine named in the source.
template <class F>
bool Rutina(const char* nombre, F&& fn) {
    try {
        fn();
        return true;
    } catch (rt::Error& e) {
        e.Extend(std::string("FCaratula.") + nombre);
        throw;
    }
}

}  // namespace

bool FCaratula::ChangeCaratula(bool marcada) {
    try {
        return EscribeCaratula(marcada);
    } catch (const rt::Error& e) {
        // What another workstation did is no data fault (the writer's own transaction has
        // rolled back its part): the declaration it took or removed meanwhile goes to the
        // gesture's box, which ends it; a new cover's identifier it stored first between
        // the check and the write is refused as one stored before. Nor is the server or
        // the network away, or locks the transaction could not get: the gesture's box
        // tells it, with the form as the broker left it, and the next press stores.
        if (MarcaPropia::EsRechazo(e) || CDataBase::FallaPasajera(e)) throw;
        if (gModo == 0 && ClaveTomada(e)) return false;
        // Everything of this save is rolled back before the program ends.
        if (Globales::DataBase().EnTransaccion()) Globales::DataBase().RollBackTrans();
        Catalogo::FatalDataError(e, Globales::gFMain, "ChangeCaratula", {rt::Variant("")});
    }
}

void FCaratula::RehusaNueva() {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    Catalogo::MsgError(1700, std::string(" ") + kLaDestinacion + Iddt() + kYaExiste);
    // What the broker typed stays; the next OK or Store takes the next number.
    const int32_t numero = Registry::RegGetNroInt("");
    if (numero == 0) return;
    LaIddtextDesc.SetCaption(Catalogo::ArmaIddtext(rt::Mid(Globales::DataBase().OperDate(), 9, 2),
                                                   Globales::gAduanaActual, rt::Mid(Iddt(), 6, 4),
                                                   numero, "@"));
}

bool FCaratula::EscribeCaratula(bool marcada) {
    const std::string iddt = Iddt();
    CDataBase::Transaccion tx(Globales::DataBase());
    ado::RecordsetPtr rs;
    bool existe = false;
    if (gModo == 0) {
        // A new cover takes an identifier nobody has (a number counter set back or wrapped
        // would otherwise write it over a stored declaration); only the row this opening
        // wrote itself, not taken by another workstation that is there, is written again.
        existe = Globales::DataBase().GetRs("SELECT * FROM DDT WHERE IDDTEXT = ? OR IDDT = ?",
                                            {iddt, iddt}, rs, CDataBase::kCmdText,
                                            CDataBase::kRsReadWrite);
        if (existe &&
            (nuevaEscrita_ != iddt ||
             !BCompartido::TitularPresente(UtilFnc::NzStr((*rs)["CDDTTEKALID"])).empty())) {
            rs->Close();
            return false;  // rolled back: nothing written
        }
    } else {
        existe =
            Globales::DataBase().GetRs("SELECT * FROM DDT WHERE IDDTEXT = ?", {Globales::gIddt}, rs,
                                       CDataBase::kCmdText, CDataBase::kRsReadWrite) ||
            Globales::DataBase().GetRs("SELECT * FROM DDT WHERE IDDTEXT = ?", {iddt}, rs,
                                       CDataBase::kCmdText, CDataBase::kRsReadWrite);
    }
    const std::string idal = AcIdal.Value().ToString();
    if (existe && !idal.empty() && idal != UtilFnc::NzStr((*rs)["idal"]))
        Globales::DataBase().ExecuteSQL("DELETE FROM BUL WHERE IDDT = ?", {iddt});
    if (!existe) {
        rs->AddNew();
        // Held from its first write: no other workstation takes it while it is uploaded.
        if (marcada) rs->SetValue("cddttekalid", TekalInfo::GetTekalId());
    }
    ado::Recordset& r = *rs;
    const std::string ista = AcIsta.Value().ToString();
    std::string fecha = Globales::DataBase().OperDate();
    const std::string& invalido = Globales::gCodInvalido;
    r.SetValue("iddtext", Nulo(iddt));
    r.SetValue("iddt", Nulo(iddt));
    r.SetValue("ista", Nulo(ista));
    r.SetValue("idal", Nulo(idal));
    r.SetValue("irvi", rt::Null);
    r.SetValue("cddtexe", rt::Mid(iddt, 1, 2));
    r.SetValue("cddtbur", Globales::gAduanaActual);
    r.SetValue("cddttypdec", ista);
    r.SetValue("nddtseq", rt::Mid(iddt, 10, 6));
    r.SetValue("cddtltecle", rt::Mid(iddt, 16, 1));
    r.SetValue("cddtprd", Nulo(LaCddtprdDesc.Caption()));
    r.SetValue("cddtagr", Globales::gCuit);
    r.SetValue("dddtoficia", UtilFnc::FechaDate(fecha));
    r.SetValue("cddtstudev", invalido);
    r.SetValue("cddtstusgg", invalido);
    r.SetValue("cddtstubul", gModo == 0 ? invalido : gCddtstubul);
    r.SetValue("cddtgen", std::string("1"));
    r.SetValue("cddtimpexp", caratula::gImpExp);
    r.SetValue("cddtcirvis", rt::Null);
    r.SetValue("cddtramo", rt::Null);
    r.SetValue("cddtispaff", rt::Null);
    r.SetValue("cddtburdst", Nulo(AcCddtBurdst.Value()));
    r.SetValue("cddtpaidst", Nulo(AcCddtpaidst.Value()));
    r.SetValue("iddtrectif", rt::Null);
    r.SetValue("nddtnumcvt", Nulo(AcNddtnumcvt.Value()));
    r.SetValue("lddtnomfod", Nulo(AcLddtnomfod.Value()));
    r.SetValue("nddtimmioe", Nulo(AcNddtimmioe.Value()));
    r.SetValue("lddtnomioe", Nulo(LaLddtnomioeDesc.Caption()));
    r.SetValue("cddtiva", Nulo(AcCddtiva.Value()));
    r.SetValue("cddtdevass", Nulo(AcCddtdevass.Value()));
    r.SetValue("cddtdevfle", Nulo(AcCddtdevfle.Value()));
    r.SetValue("cddtdevfob", Nulo(AcCddtdevfob.Value()));
    r.SetValue("cddtmot", Nulo(AcCddtmot.Value()));
    r.SetValue("qddtregsus", Nulo(AcQddtregsus.Value()));
    r.SetValue("mddtass", Nulo(AcMddtass.Value()));
    r.SetValue("mddtfle", Nulo(AcMddtfle.Value()));
    r.SetValue("mddtfob", Nulo(AcMddtfob.Value()));
    r.SetValue("cddtincote", Nulo(AcCddtincote.Value()));
    r.SetValue("cddtfacpag", Nulo(AcCddtfacpag.Value()));
    r.SetValue("dddtdjv", Nulo(AcDddtdjv.Value()));
    r.SetValue("cddtpfxtit", Nulo(gCddtpfxtit));
    r.SetValue("cddtcrpzn1", Nulo(gCddtcrpzn1));
    r.SetValue("cddtorg", Nulo(AcOrganismo.Value()));
    r.SetValue("cddttin", Nulo(gCddttin));
    r.SetValue("cddtetaaux", Nulo(gCddtetaaux));
    r.Update();
    r.UpdateBatch();

    const rt::Decimal fob = UtilFnc::NzDec(r["mddtfob"]);
    const rt::Decimal flete = UtilFnc::NzDec(r["mddtfle"]);
    const rt::Decimal seguro = UtilFnc::NzDec(r["mddtass"]);
    ProrrateaFobItem(iddt, fob, flete, seguro);
    ActualizaInfCompDDT(iddt);
    ActualizaFacturas(iddt);
    r.SetValue("ICPL", lstInfo.ItemCount() > 0 ? rt::Variant(iddt) : rt::Variant(rt::Null));
    r.SetValue("IDVD", lstFact.ItemCount() > 0 ? rt::Variant(iddt) : rt::Variant(rt::Null));
    r.Update();
    r.UpdateBatch();
    rs->Close();

    ado::RecordsetPtr tpr;
    if (!Globales::DataBase().GetRs("SELECT * FROM TPR WHERE IDDT = ? ORDER BY rowid", {iddt}, tpr,
                                    CDataBase::kCmdText, CDataBase::kRsReadWrite))
        tpr->AddNew();
    tpr->SetValue("iddt", iddt);
    tpr->SetValue("mtprajuinc", Nulo(AcAjuinc.Value()));
    tpr->SetValue("mtprajuded", Nulo(AcAjuDed.Value()));
    if (idal.empty()) tpr->SetValue("itit", rt::Null);
    tpr->Update();
    tpr->UpdateBatch();
    tpr->Close();

    ActualizaTerceros();
    tx.Confirma();
    if (gModo == 0) nuevaEscrita_ = iddt;
    return true;
}

void FCaratula::MultiplicaItems(const std::string& iddt, const rt::Decimal& fob,
                                const rt::Decimal& flete, const rt::Decimal& seguro) {
    Rutina("MultiplicaItems", [&] {
        ado::RecordsetPtr rs;
        Globales::DataBase().GetRs(
            "SELECT IDDT, NART, MARTASS, MARTFLE, MARTFOB FROM ART WHERE IDDT = ?", {iddt}, rs,
            CDataBase::kCmdText, CDataBase::kRsReadWrite);
        const rt::Decimal cero;
        for (; !rs->Eof(); rs->MoveNext()) {
            const rt::Decimal parte = fob > cero ? UtilFnc::NzDec((*rs)["MARTFOB"]) / fob : cero;
            rs->SetValue("MARTASS", UtilFnc::Redondea(parte * seguro, 2));
            rs->SetValue("MARTFLE", UtilFnc::Redondea(parte * flete, 2));
        }
        rs->UpdateBatch();
        rs->Close();
    });
}

bool FCaratula::ProrrateaFobItem(const std::string& iddt, const rt::Decimal& fob,
                                 const rt::Decimal& flete, const rt::Decimal& seguro) {
    return Rutina("ProrrateaFobItem", [&] {
        MultiplicaItems(iddt, fob, flete, seguro);
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().GetRs(
                "SELECT IDDT, NART, NARTEXT, MARTFOB, MARTASS, MARTFLE FROM ART WHERE "
                "IDDT = ? ORDER BY NARTEXT DESC",
                {iddt}, rs, CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
            rs->Close();
            return;
        }
        ado::Recordset& ultimo = *rs;
        const std::string nartext = UtilFnc::NzStr(ultimo["NARTEXT"]);
        const auto coinciden = [](const rt::Decimal& a, const rt::Decimal& b) {
            return Catalogo::ComparaDecimales(rt::Variant(a), rt::Variant(b), 1);
        };
        const rt::Decimal cero;
        const rt::Decimal otrosFob = SumaItems(iddt, "MARTFOB", nartext);
        if (coinciden(otrosFob + UtilFnc::NzDec(ultimo["MARTFOB"]), fob)) {
            const rt::Decimal otrosFle = SumaItems(iddt, "MARTFLE", nartext);
            if (!coinciden(otrosFle + UtilFnc::NzDec(ultimo["MARTFLE"]), flete)) {
                const rt::Decimal resto = flete - otrosFle;
                ultimo.SetValue("MARTFLE", resto < cero ? cero : resto);
            }
            const rt::Decimal otrosAss = SumaItems(iddt, "MARTASS", nartext);
            if (!coinciden(otrosAss + UtilFnc::NzDec(ultimo["MARTASS"]), seguro)) {
                const rt::Decimal resto = seguro - otrosAss;
                ultimo.SetValue("MARTASS", resto < cero ? cero : resto);
            }
        }
        ultimo.UpdateBatch();
        rs->Close();
    });
}

bool FCaratula::ActualizaInfCompDDT(const std::string& iddt) {
    return Rutina("ActualizaInfCompDDT", [&] {
        Globales::DataBase().ExecuteSQL("DELETE FROM CPL WHERE ICPL = ? AND NART = '0000'", {iddt});
        if (!lstInfo.Enabled()) return;
        for (int i = 1; i <= lstInfo.ItemCount(); ++i) {
            const forms::ListItem& fila = lstInfo.Item(i);
            Globales::DataBase().ExecuteSQL(
                "INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) VALUES "
                "(?, '0000', ?, ?, ?)",
                {iddt, fila.Tag(), fila.Text(), fila.SubItem(1)});
        }
    });
}

bool FCaratula::ActualizaFacturas(const std::string& iddt) {
    return Rutina("ActualizaFacturas", [&] {
        const std::string doc = Catalogo::CodDoc1();
        Globales::DataBase().ExecuteSQL(
            "DELETE FROM DVD WHERE IDVD = ? AND NART = '0000' AND CDVDDOC = ?", {iddt, doc});
        const char* insert =
            "INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, LDVDREFDOC) VALUES "
            "(?, '0000', ?, ?, ?)";
        if (acPresencia.Value().ToString() == Globales::gCodNo) {
            Globales::DataBase().ExecuteSQL(insert, {iddt, doc, Globales::gCodNo, std::string()});
            return;
        }
        for (int i = 1; i <= lstFact.ItemCount(); ++i)
            Globales::DataBase().ExecuteSQL(insert,
                                            {iddt, doc, Globales::gCodSi, lstFact.Item(i).Text()});
    });
}

bool FCaratula::ActualizaTerceros() {
    return Rutina("ActualizaTerceros", [&] {
        const std::string iddt = Iddt();
        Globales::DataBase().ExecuteSQL("DELETE FROM TRC WHERE IDDT = ?", {iddt});
        if (!lstTrf.Visible()) return;
        for (int i = 1; i <= lstTrf.ItemCount(); ++i) {
            const forms::ListItem& fila = lstTrf.Item(i);
            Globales::DataBase().ExecuteSQL(
                "INSERT INTO TRC (IDDT, ctrctipdoc, ctrcnumdoc, ltrcnombre, "
                "ltrcdomic) VALUES (?, ?, ?, ?, ?)",
                {iddt, fila.Text(), fila.SubItem(1), fila.SubItem(2), fila.SubItem(3)});
        }
    });
}

bool FCaratula::EsTransito(const std::string& motivo) {
    bool transito = false;
    Rutina("EsTransito", [&] { transito = motivo == Globales::DataBase().PtrLNat("MOTLIQ", 20); });
    return transito;
}

bool FCaratula::ValidarCuentaTerceros() {
    CDataBase& db = Globales::DataBase();
    for (int i = 1; i <= lstTrf.ItemCount(); ++i) {
        const forms::ListItem& fila = lstTrf.Item(i);
        if (db.NatPtr("DOCTRC", fila.Text()) != 6) continue;
        const std::string numero = fila.SubItem(1);
        if (!Catalogo::ValidaCuit(numero)) {
            Catalogo::MsgError(2003);
            return false;
        }
        if (numero == AcNddtimmioe.Text()) {
            Catalogo::MsgError(2005);
            return false;
        }
        std::vector<std::string> datos;
        std::string errNo;
        if (TekalSrv::ConsultaImpExp(numero, datos, false, errNo)) {
            const std::string estado = datos.size() > 7 ? datos[7] : std::string();
            const int16_t opcion = db.NatPtr("ETAIPR", estado);
            if (opcion != 1 && opcion != 3) {
                Catalogo::MsgError(420);
                return false;
            }
        } else if (errNo != "422" && !errNo.empty()) {
            Catalogo::MsgError(static_cast<int32_t>(rt::Variant(errNo).ToLong()));
            return false;
        }
        if (rt::Trim(fila.SubItem(2)).empty() || rt::Trim(fila.SubItem(3)).empty()) {
            Catalogo::MsgError(2002);
            return false;
        }
    }
    return true;
}
