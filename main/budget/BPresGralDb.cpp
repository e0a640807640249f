#include "budget/BPresGralDb.h"

#include "budget/BPrgn.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/FItem.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "rt/text.h"

namespace budget::BPresGralDb {

namespace {

std::string Titulo() {
    return Recursos::LoadResString(Recursos::kSistema);
}

void Mensaje(int32_t numero) {
    std::string sufijo;
    forms::MsgBox(Catalogo::GetErrMsg(numero, sufijo), forms::mb::Critical, Titulo());
}

rt::Variant Fecha(const std::string& texto) {
    return rt::Variant(UtilFnc::FechaDate(texto));
}

// A list amount as the form shows it, under the regional settings.
rt::Variant Importe(const std::string& texto) {
    return rt::Variant(Catalogo::ValorDecimal(texto));
}

// Opens the cover row by the column given; false (closed) when there is none.
bool AbreDDT(const char* columna, const std::string& valor, ado::RecordsetPtr& rs) {
    const bool hay = Globales::DataBase().GetRs(
        std::string("SELECT * FROM DDT WHERE ") + columna + " = ?", {rt::Variant(valor)}, rs,
        CDataBase::kCmdText, CDataBase::kRsReadWrite);
    if (!hay) rs->Close();
    return hay;
}

}  // namespace

bool ChequeaPrgn(const std::string& iddt, bool& vedidoz) {
    std::string mensaje;
    const bool ok = BCompartido::VerifOkPrgn(iddt, vedidoz, mensaje);
    if (!ok) {
        forms::MsgBox(mensaje, forms::mb::Critical, Titulo());
        return false;
    }
    if (!mensaje.empty()) {
        std::string sufijo;
        forms::MsgBox(mensaje, forms::mb::Critical, Catalogo::GetErrMsg(1109, sufijo));
    }
    return true;
}

bool VerifDDTPrgn(const std::string& iddt) {
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT * FROM DDT WHERE IDDTEXT = ?", {rt::Variant(iddt)},
                                    rs)) {
        rs->Close();
        Mensaje(1110);
        return false;
    }
    int32_t error = 0;
    const rt::Date oper = UtilFnc::FechaDate(Globales::DataBase().OperDate());
    if (UtilFnc::NzStr(rs->Value("CDDTSTUDEV")) != Globales::gCodValido) {
        error = 1110;
    } else if (UtilFnc::FechaDate(UtilFnc::NzStr(rs->Value("DDDTARVTRN"))) > oper &&
               Globales::DataBase().NatPtr("PROCDDT", UtilFnc::NzStr(rs->Value("CDDTPRD"))) != 2) {
        error = 1112;
    } else if (!rs->Value("DDDTDJV").IsNull() &&
               UtilFnc::FechaDate(UtilFnc::NzStr(rs->Value("DDDTDJV"))) > oper) {
        error = 1113;
    }
    rs->Close();
    if (error != 0) {
        Mensaje(error);
        return false;
    }
    return true;
}

bool DigitoCertInsp(const std::string& numero) {
    static constexpr int kPesos[] = {9, 3, 1, 7};
    if (numero.size() != 10) return false;
    int s = 0;
    for (int i = 0; i < 9; ++i) s += kPesos[i % 4] * (numero[i] - '0');
    const int u = s % 10;
    const int digito = u == 0 ? 0 : 10 - u;
    return digito == numero[9] - '0';
}

bool HayCertInspValor(const forms::ListView& lstCertInsp) {
    for (int i = 1; i <= lstCertInsp.ItemCount(); ++i)
        if (lstCertInsp.Item(i).SubItem(1) == "1") return true;
    return false;
}

Parametros InitPresGral(int16_t gModo, const std::string& iddtext, forms::Form* owner) {
    BPrgn::BorraMotMem();
    Parametros p;
    p.gTipcmaDol = Globales::DataBase().PtrCNat("TIPCMA", 1);
    p.gTiptaxG = Globales::DataBase().PtrCNat("TIPTAX", 1);
    p.gPosdol = Globales::DataBase().PtrCNat("POSDOL", 1);
    const rt::Error sinError(0, "", "");
    if (p.gPosdol != Globales::gCodSi && p.gPosdol != Globales::gCodNo)
        Catalogo::FatalDataError(sinError, owner, "InitPresGral",
                                 {rt::Variant("ERROR: No se encuentra el registro PTR:POSDOL")});
    if (gModo == 0 && !AbreDDT("IDDTEXT", iddtext, p.gRsDDT)) {
        // Removed meanwhile by another workstation: the loss's refusal, not a data fault.
        MarcaPropia::NoEsta();
        Catalogo::FatalDataError(sinError, owner, "InitPresGral",
                                 {rt::Variant("No esta el despacho")});
    }
    return p;
}

void FinPresGral(int16_t gModo, ado::RecordsetPtr& gRsDDT) {
    BPrgn::BorraMotMem();
    if (gModo == 0 && gRsDDT && gRsDDT->State() != ado::adStateClosed) gRsDDT->Close();
    gRsDDT.reset();
}

void GrabaLPP(const EstadoPresup& e) {
    CDataBase::Transaccion tr(Globales::DataBase());
    Globales::DataBase().ExecuteSQL("DELETE FROM LPP WHERE IDDT = ?", {rt::Variant(e.iddtext)});
    for (int i = 1; e.LvSubCta && i <= e.LvSubCta->ItemCount(); ++i) {
        const forms::ListItem& l = e.LvSubCta->Item(i);
        Globales::DataBase().ExecuteSQL(
            "INSERT INTO LPP (IDDT, CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, MLPPIMPPAG, "
            "MLPPIMPCON) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {rt::Variant(e.iddtext), rt::Variant(l.Text()), rt::Variant(l.SubItem(1)),
             rt::Variant(l.SubItem(2)), rt::Variant(l.SubItem(3)), Importe(l.SubItem(4)),
             Importe(l.SubItem(5))});
    }
    tr.Confirma();
}

void GrabaLGP(const EstadoPresup& e) {
    CDataBase::Transaccion tr(Globales::DataBase());
    Globales::DataBase().ExecuteSQL("DELETE FROM LGP WHERE IDDT = ?", {rt::Variant(e.iddtext)});
    for (int i = 1; e.LVGar && i <= e.LVGar->ItemCount(); ++i) {
        const forms::ListItem& l = e.LVGar->Item(i);
        Globales::DataBase().ExecuteSQL(
            "INSERT INTO LGP (IDDT, CLGPGAR, CLGPMOT, MLGPIMPGAR) VALUES (?, ?, ?, ?)",
            {rt::Variant(e.iddtext), rt::Variant(l.Text()), rt::Variant(l.SubItem(1)),
             Importe(l.SubItem(2))});
    }
    tr.Confirma();
}

void GrabaLIQ(const EstadoPresup& e) {
    CDataBase& db = Globales::DataBase();
    CDataBase::Transaccion tr(db);
    const std::string& id = e.iddtext;
    const rt::Variant oper = Fecha(db.OperDate());
    db.ExecuteSQL("DELETE FROM LIQ WHERE ILIQ = ?", {rt::Variant(id)});
    db.ExecuteSQL(
        "INSERT INTO LIQ (CLIQEXE, CLIQBUR, CLIQTYPDEC, NLIQSEQ, CLIQLTECLE, ILIQ, ILIQEXT, "
        "CLIQIMPEXP, CLIQDSP, CLIQTIPREF, CLIQDOCREF, CLIQNUMEXP, CLIQIMP, CLIQAUT, DLIQEMI, "
        "DLIQVTO, DLIQMIM, CLIQETA, DLIQETA, CLIQMON, MLIQ, MLIQGAR, CLIQMOTLIQ, CLIQTRAPEN) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {rt::Variant(rt::Mid(id, 1, 2)),
         rt::Variant(rt::Mid(id, 3, 3)),
         rt::Variant(rt::Mid(id, 6, 4)),
         rt::Variant(rt::Variant(rt::Mid(id, 10, 6)).ToLong()),
         rt::Variant(rt::Mid(id, 16, 1)),
         rt::Variant(e.iddt),
         rt::Variant(id),
         rt::Variant(e.nddtimmioe),
         rt::Variant(Globales::gCuit),
         rt::Variant(db.PtrCNat("TIPDOC", 2)),
         rt::Variant(e.iddt),
         rt::Variant(rt::Null),
         rt::Variant(Globales::gCstaImpExp),
         rt::Variant(db.PtrCNat("AUTMAN", 0)),
         oper,
         rt::Variant(rt::Null),
         oper,
         rt::Variant(db.PtrCNat("ETACPT", 1)),
         oper,
         rt::Variant(e.gTipcmaDol),
         rt::Variant(e.gTotPag),
         rt::Variant(e.gTotGar),
         rt::Variant(db.PtrCNat("MOTLIQ", 1)),
         rt::Variant(db.PtrCNat("TRAPEN", 0))});
    tr.Confirma();
}

void GrabaCotizTPR(const EstadoPresup& e, const rt::Decimal& cotizacion) {
    CDataBase::Transaccion tr(Globales::DataBase());
    // A declaration's rate lives in its first TPR row (the first stored); a new row when
    // it has none.
    if (!Globales::DataBase().InsertaSiFalta("TPR", {{"IDDT", rt::Variant(e.iddtext)}},
                                             {{"MTPRCOTIZ", rt::Variant(cotizacion)}}))
        Globales::DataBase().ExecuteSQL(
            "UPDATE TPR SET MTPRCOTIZ = ? "
            "WHERE rowid = (SELECT MIN(rowid) FROM TPR WHERE IDDT = ?)",
            {rt::Variant(cotizacion), rt::Variant(e.iddtext)});
    tr.Confirma();
}

void BorraCplCaratula(const EstadoPresup& e) {
    Globales::DataBase().ExecuteSQL(
        "DELETE FROM CPL WHERE ICPL = ? AND NART = '0000' AND ( ICPLDIF = 'S' OR ICPLDIF = 'D' )",
        {rt::Variant(e.iddt)});
}

void GrabaInfCplCaratula(const EstadoPresup& e) {
    CDataBase::Transaccion tr(Globales::DataBase());
    const auto inserta = [&](const char* dif, const std::string& nombre, const std::string& valor) {
        Globales::DataBase().ExecuteSQL(
            "INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) VALUES (?, '0000', ?, ?, ?)",
            {rt::Variant(e.iddt), rt::Variant(dif), rt::Variant(nombre), rt::Variant(valor)});
    };
    for (const auto& [nombre, valor] : e.rSuf) inserta("S", nombre, valor);
    for (const auto& [nombre, valor] : e.rInfCom) {
        std::string v = valor;
        if (nombre == "SEGURO-TOTAL" && v.find(',') == std::string::npos)
            v = rt::Replace(v, ".", ",");
        inserta("D", nombre, v);
    }
    tr.Confirma();
}

void GrabaDocsCaratula(const EstadoPresup& e) {
    CDataBase::Transaccion tr(Globales::DataBase());
    for (int i = 1; e.lstDVD && i <= e.lstDVD->ItemCount(); ++i) {
        const forms::ListItem& l = e.lstDVD->Item(i);
        Globales::DataBase().ExecuteSQL(
            "INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, LDVDREFDOC) "
            "VALUES (?, '0000', ?, ?, ?)",
            {rt::Variant(e.iddtext), rt::Variant(rt::RTrim(l.SubItem(4))),
             rt::Variant(l.SubItem(2)), rt::Variant(l.SubItem(3))});
    }
    tr.Confirma();
}

void GrabaMensajesDDT(const EstadoPresup& e) {
    std::string texto;
    for (const auto& m : e.rMsgs) texto += m.first + "@";
    Globales::DataBase().ExecuteSQL(
        "UPDATE DDT SET LDDTTXT = ?, CDDTCIRCAR = ?, CDDTREGLA = ? WHERE IDDT = ?",
        {e.rMsgs.empty() ? rt::Variant(rt::Null) : rt::Variant(texto), rt::Variant(e.cArtCirvis),
         rt::Variant(e.cArtRegla), rt::Variant(e.iddt)});
}

void GrabaResultadosCaratula(const EstadoPresup& e) {
    CDataBase::Transaccion tr(Globales::DataBase());
    GrabaInfCplCaratula(e);
    GrabaDocsCaratula(e);
    GrabaMensajesDDT(e);
    if (!e.gAraCall)
        rt::Raise(91, "BPresGralDb.GrabaResultadosCaratula", "Object variable not set");
    const std::string nart = "0000";
    if (later::CMarcarDesp::ActualizaMarcas(*e.gAraCall, e.iddtext, nart) &&
        later::CMarcarDesp::ActualizaReglas(*e.gAraCall, e.iddtext, nart))
        later::CMsgDesp::ActualizaMsgs(*e.gAraCall, e.iddtext, nart);
    tr.Confirma();
}

void ActualizaMontosDDT(const EstadoPresup& e) {
    Globales::DataBase().ExecuteSQL(
        "UPDATE DDT SET MDDTBASIMP = ?, MDDTSEN = ?, CDDTREGLA = ? WHERE IDDT = ?",
        {rt::Variant(e.mDdtBasImp), rt::Variant(e.mDdtSen), rt::Variant(e.cArtRegla),
         rt::Variant(e.iddt)});
}

void GrabaCertInsp(const EstadoPresup& e) {
    const std::string a = Catalogo::GetCodDoc(4);
    const std::string b = Catalogo::GetCodDoc(5);
    const std::string c = Catalogo::GetCodDoc(6);
    CDataBase::Transaccion tr(Globales::DataBase());
    Globales::DataBase().ExecuteSQL(
        "DELETE FROM DVD WHERE IDVD = ? AND NART  = '0000' AND "
        "( CDVDDOC = ? OR CDVDDOC = ? OR CDVDDOC = ?) ",
        {rt::Variant(e.iddt), rt::Variant(a), rt::Variant(b), rt::Variant(c)});
    bool conValor = false;
    const auto inserta = [&](const std::string& doc, const std::string& prs,
                             const std::string& ref) {
        Globales::DataBase().ExecuteSQL(
            "INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, LDVDREFDOC) "
            "VALUES (?, '0000', ?, ?, ?)",
            {rt::Variant(e.iddt), rt::Variant(doc), rt::Variant(prs), rt::Variant(ref)});
    };
    for (int i = 1; e.LstCertInsp && i <= e.LstCertInsp->ItemCount(); ++i) {
        const forms::ListItem& l = e.LstCertInsp->Item(i);
        const bool uno = rt::Variant(l.SubItem(1)).ToDouble() == 1.0;
        conValor = conValor || uno;
        inserta(uno ? c : a, Globales::gCodSi, l.Text());
    }
    if (conValor) inserta(b, Globales::gCodNo, "");
    tr.Confirma();
}

}  // namespace budget::BPresGralDb
