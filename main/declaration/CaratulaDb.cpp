/*
 * Copies a stored declaration into the cover sheet form and writes a declaration's budget status
 * back. ObtieneCaratula wraps LeeCaratula and sorts its errors. LeeCaratula fills the controls
 * from the DDT row, then the adjustments from TPR and the complementary lines from CPL, and on a
 * full load the invoices and third parties as well. The order matters: EstadoFactElect looks at
 * lstInfo and lstFact, so the lines are loaded and the invoice list is emptied before it is
 * called. Results stay in the form's controls and g-fields, and in caratula::gFactElect.
 */
#include "declaration/CaratulaDb.h"

#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/MarcaPropia.h"
#include "core/UtilFnc.h"
#include "declaration/FCaratula.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"

namespace CaratulaDb {
namespace {

// A text column, Null as "".
std::string Texto(ado::Recordset& rs, const char* columna) {
    return UtilFnc::NzStr(rs[columna]);
}

// A number column as the control's value: Null leaves the field empty.
rt::Variant Numero(ado::Recordset& rs, const char* columna) {
    const rt::Variant v = rs.Value(columna);
    return v.IsNull() ? rt::Variant(std::string()) : v;
}

void Habilita(forms::Control& c, bool habilitado) {
    Inicio::HabilitaControl(c, habilitado, -1);
}

}  // namespace

void ObtieneCaratula(FCaratula& form, bool& todo) {
    try {
        LeeCaratula(form, todo);
    } catch (const rt::Error& e) {
        // The declaration another workstation took or removed meanwhile: the command's box
        // ends it. The server or the network away, or locks not got: the command's box, and
        // the declaration stays open.
        if (MarcaPropia::EsRechazo(e) || CDataBase::FallaPasajera(e)) throw;
        Catalogo::FatalDataError(e, Globales::gFMain, "ObtieneCaratula",
                                 {rt::Variant("ObtieneCaratula")});
    }
}

// The declaration is identified by the caption, which is read before any control is touched.
// Without a DDT row the function returns at once and the form stays as it was, lists included.
void LeeCaratula(FCaratula& form, bool todo) {
    using dorquin::CK_TypeUse;
    const std::string iddt = form.LaIddtextDesc.Caption();
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT * FROM DDT WHERE IDDTEXT = ?", {iddt}, rs)) return;
    ado::Recordset& r = *rs;
    form.LaIddtextDesc.SetCaption(Texto(r, "iddtext"));
    form.AcIsta.SetValue(Texto(r, "ista"));
    form.AcIdal.SetValue(Texto(r, "idal"));
    form.LaCddtprdDesc.SetCaption(Texto(r, "cddtprd"));
    form.AcCddtBurdst.SetValue(Texto(r, "cddtburdst"));
    form.AcCddtpaidst.SetValue(Texto(r, "cddtpaidst"));
    form.AcNddtnumcvt.SetText(Texto(r, "nddtnumcvt"));
    form.AcLddtnomfod.SetValue(Texto(r, "lddtnomfod"));
    form.AcNddtimmioe.SetValue(Texto(r, "nddtimmioe"));
    // The stored value is kept beside the control, so it is still at hand after the user edits
    // AcNddtimmioe.
    form.gNddtimmioe = Texto(r, "nddtimmioe");
    form.LaLddtnomioeDesc.SetCaption(Texto(r, "lddtnomioe"));
    form.AcCddtiva.SetValue(Texto(r, "cddtiva"));
    form.AcCddtdevass.SetValue(Texto(r, "cddtdevass"));
    form.AcCddtdevfle.SetValue(Texto(r, "cddtdevfle"));
    form.AcCddtdevfob.SetValue(Texto(r, "cddtdevfob"));
    form.AcCddtmot.SetValue(Texto(r, "cddtmot"));
    form.AcCddtmot.SetIsTextOk(!Texto(r, "cddtmot").empty());

    // The destination office is checked again at once when it is not this office's.
    dorquin::Dorquin& oficina = form.AcCddtBurdst;
    const std::string destino = oficina.Value().ToString();
    if (Globales::gAduanaActual != destino) {
        // Forbidden or striking fields keep their check state. For the others the mark is dropped
        // first; an empty office then stays unmarked because NewValidate is skipped for it.
        if (oficina.TypeUse() != CK_TypeUse::TForbidden &&
            oficina.TypeUse() != CK_TypeUse::TStriking) {
            oficina.SetIsTextOk(false);
            bool cancel = false;
            if (!destino.empty()) oficina.NewValidate(cancel);
        }
    } else {
        oficina.SetIsTextOk(true);
    }
    // The motive is validated again against the reference data of the operation date.
    form.AcCddtmot.SetIsTextOk(false);
    {
        // NewValidate reports a refusal through cancel, which is not looked at here: a motive that
        // fails the check does not stop the load.
        bool cancel = false;
        form.AcCddtmot.NewValidate(cancel);
    }

    form.AcQddtregsus.SetValue(Numero(r, "qddtregsus"));
    form.AcMddtass.SetValue(Numero(r, "mddtass"));
    form.AcMddtfle.SetValue(Numero(r, "mddtfle"));
    form.AcMddtfob.SetValue(Numero(r, "mddtfob"));
    form.AcCddtincote.SetValue(Texto(r, "cddtincote"));
    form.AcCddtfacpag.SetValue(Texto(r, "cddtfacpag"));
    form.AcDddtdjv.SetValue(Numero(r, "dddtdjv"));

    // The declaration counts as modifiable unless its status is the valid code and its dddtoficia
    // is the current operation date. With a valid status, a dddtoficia of 05/03/2020 and an
    // operation date of 06/03/2020 the flag ends up true. The Null test comes first, so ToDate
    // never sees a Null.
    form.gDDTModif = rt::Variant(r.Value("cddtstusgg")).ToString() != Globales::gCodValido;
    const rt::Variant oficia = r.Value("dddtoficia");
    if (oficia.IsNull() ||
        rt::Format(oficia.ToDate(), "dd/mm/yyyy") != Globales::DataBase().OperDate())
        form.gDDTModif = true;
    form.gCddtpfxtit = Texto(r, "cddtpfxtit");
    form.gCddtcrpzn1 = Texto(r, "cddtcrpzn1");

    const std::string devFob = Texto(r, "cddtdevfob");
    const std::string devAss = Texto(r, "cddtdevass");
    const std::string devFle = Texto(r, "cddtdevfle");
    // Amounts can be added and compared only in one currency, so the percentage is worked out just
    // when the FOB, insurance and freight currencies agree and there is an insurance amount. With
    // FOB 900, freight 100 and insurance 20 it is 20 * 100 / 1000 = 2.
    if (devFob == devAss && devFle == devAss && UtilFnc::NzDec(r["mddtass"]) != rt::Decimal()) {
        BMain::AplicaIndicador(form.AcPorcen, "O");
        const rt::Decimal base =
            form.AcMddtfob.Value().ToDecimal() + form.AcMddtfle.Value().ToDecimal();
        // Without FOB and freight there is no percentage: the field stays empty.
        if (base != rt::Decimal())
            form.AcPorcen.SetValue(form.AcMddtass.Value().ToDecimal() * rt::Decimal(100) / base);
        // The four fields are marked as checked even when the base is zero and the percentage was
        // left empty.
        for (dorquin::Dorquin* c :
             {&form.AcPorcen, &form.AcMddtfob, &form.AcMddtass, &form.AcMddtfle})
            c->SetIsTextOk(true);
    }
    rs->Close();

    ado::RecordsetPtr tpr;
    // The first row by rowid supplies both adjustments and later rows are not read. With no row
    // the two fields keep what they showed.
    if (Globales::DataBase().GetRs("SELECT * FROM TPR WHERE IDDT = ? ORDER BY rowid", {iddt},
                                   tpr)) {
        form.AcAjuinc.SetValue(Numero(*tpr, "mtprajuinc"));
        form.AcAjuDed.SetValue(Numero(*tpr, "mtprajuded"));
    }
    tpr->Close();

    ObtieneInfCompl(form);
    if (!todo) return;
    // Emptied before EstadoFactElect, which takes the row count and enables the invoice tab only
    // when this list has no items.
    form.lstFact.Clear();
    std::string fecha = Globales::DataBase().OperDate();
    form.gDestConFact = Catalogo::StaFac(form.AcIsta.Text(), fecha);
    forms::TabStrip& tabs = form.TInfo();
    // The order of the two tests counts: EstadoFactElect may enable tab 3 itself, and TabEnabled
    // is asked afterwards. An electronic-invoice type whose presence is blank or "N" then turns
    // gDestConFact on even if StaFac said no.
    if (EstadoFactElect(form) != 0 && tabs.TabEnabled(3)) {
        const std::string presencia = form.acPresencia.Value().ToString();
        if (presencia.empty() || presencia == "N") {
            tabs.SetTab(3);
            tabs.SetTabEnabled(3, true);
            form.gDestConFact = true;
        }
    }
    if (form.gDestConFact) {
        ObtieneFacturas(form);
        BMain::AplicaIndicador(form.acPresencia, "O");
        BMain::AplicaIndicador(form.AcReferencia, "F");
        Habilita(form.BInsFac, true);
        Habilita(form.BBajaFac, true);
    } else {
        BMain::AplicaIndicador(form.acPresencia, "P");
        BMain::AplicaIndicador(form.AcReferencia, "P");
        Habilita(form.BInsFac, false);
        Habilita(form.BBajaFac, false);
    }
    // Runs after the indicators above so that it can override them: once ObtieneFacturas has
    // listed invoices, presence becomes yes and the "F" on the reference field is replaced by an
    // empty indicator.
    if (form.lstFact.ItemCount() > 0) {
        form.acPresencia.SetValue(Globales::gCodSi);
        Habilita(form.BInsFac, true);
        Habilita(form.BBajaFac, true);
        BMain::AplicaIndicador(form.AcReferencia, "");
    }
    form.lstTrf.Clear();
    if (tabs.TabEnabled(4)) ObtieneTerceros(form);
}

// Takes the count of the first FACTELEIMP group while lstFact is empty, or 1 when it has items,
// and then lets the complementary lines decide. A "VENTAALEXTERIOR" line ends the search with its
// own code. Otherwise a 1 becomes 2 at the first line passed, and a higher count is returned
// unchanged. It also has side effects: it can switch tabs, and it sets gFactElect for "SI" or "NO"
// but leaves it alone in the other cases.
int16_t EstadoFactElect(FCaratula& form) {
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs(
            "SELECT count(*), lptrnat FROM ptr WHERE ctpt = 'FACTELEIMP' AND "
            "cptrnat = ? GROUP BY lptrnat ORDER BY lptrnat",

            {form.AcIsta.Value()}, rs))
        return 0;
    int16_t resultado = 0;
    forms::TabStrip& tabs = form.TInfo();
    if (form.lstFact.ItemCount() == 0) {
        resultado = static_cast<int16_t>(rs->Fields()[0L].Value().ToLong());
        tabs.SetTab(3);
        tabs.SetTabEnabled(3, true);
        form.acPresencia.SetTypeUse(dorquin::CK_TypeUse::TOptional);
    } else {
        resultado = 1;
    }
    rs->Close();
    if (form.lstInfo.ItemCount() == 0) {
        tabs.SetTab(2);
        return 2;
    }
    for (int i = 1; i <= form.lstInfo.ItemCount(); ++i) {
        const forms::ListItem& fila = form.lstInfo.Item(i);
        if (fila.Text() == "VENTAALEXTERIOR") {
            const std::string valor = fila.SubItem(1);
            if (valor == "SI") {
                caratula::gFactElect = true;
                return 3;
            }
            if (valor == "NO") {
                caratula::gFactElect = false;
                return 6;
            }
            tabs.SetTab(2);
            return 4;
        }
        if (resultado == 1) resultado = 2;
    }
    return resultado;
}

// Rows are appended to what lstInfo already holds. The result of GetRs is not needed, because with
// no rows the loop ends at once.
void ObtieneInfCompl(FCaratula& form) {
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs("SELECT * FROM CPL WHERE ICPL = ? AND NART = '0000' ORDER BY rowid",
                               {form.LaIddtextDesc.Caption()}, rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        forms::ListItem& fila = form.lstInfo.AddItem(Texto(*rs, "CCPL"));
        fila.SetSubItem(1, Texto(*rs, "MCPL"));
        fila.SetTag(Texto(*rs, "ICPLDIF"));
    }
    rs->Close();
}

// With no matching row both the list and the presence field are left alone.
void ObtieneFacturas(FCaratula& form) {
    const std::string doc = Catalogo::GetCodDoc(1);
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs(
            "SELECT * FROM DVD WHERE IDVD = ? AND NART = '0000' AND CDVDDOC = ? ORDER BY rowid",
            {form.LaIddtextDesc.Caption(), doc}, rs))
        return;
    form.lstFact.Clear();
    rs->MoveFirst();
    // The first row speaks for the whole declaration: if it says the documents are not present, no
    // reference is listed, whatever the later rows hold.
    if (Texto(*rs, "CDVDPRSDOC") == Globales::gCodNo) {
        form.acPresencia.SetValue(Globales::gCodNo);
        return;
    }
    for (; !rs->Eof(); rs->MoveNext()) form.lstFact.AddItem(Texto(*rs, "LDVDREFDOC"));
    rs->Close();
}

void ObtieneTerceros(FCaratula& form) {
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT * FROM TRC WHERE IDDT = ? ORDER BY rowid",
                                    {form.LaIddtextDesc.Caption()}, rs))
        return;

    form.lstTrf.Clear();
    for (; !rs->Eof(); rs->MoveNext()) {
        forms::ListItem& fila = form.lstTrf.AddItem(Texto(*rs, "ctrctipdoc"));
        fila.SetSubItem(1, Texto(*rs, "ctrcnumdoc"));
        fila.SetSubItem(2, Texto(*rs, "ltrcnombre"));
        fila.SetSubItem(3, Texto(*rs, "ltrcdomic"));
    }
    rs->Close();
    // Item numbers start at 1, and the item exists because the function has already returned when
    // there were no rows.
    form.lstTrf.SetSelectedItem(&form.lstTrf.Item(1));
}

// Status and channel change in one statement, so they cannot disagree. The row is matched on IDDT,
// while LeeCaratula finds its DDT row by IDDTEXT.
void ActualizaPresupDDT(const std::string& iddt, bool valido) {
    Globales::DataBase().ExecuteSQL("UPDATE DDT SET CDDTSTUDEV = ?, CDDTCIRCAR = ? WHERE IDDT = ?",
                                    {valido ? Globales::gCodValido : Globales::gCodInvalido,
                                     std::string(valido ? "H" : ""), iddt});
}

}  // namespace CaratulaDb
