// The packages form's loading from the stored declaration, the carrier check and OK with
// its storage and upload.
#include <string>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MenuFnc.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "core/later/TekalOfic.h"
#include "declaration/CaratulaDb.h"
#include "declaration/Deshabilitada.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/ItemDb.h"
#include "packages/BultosDb.h"
#include "packages/Comun.h"
#include "packages/FBultos.h"
#include "packages/Textos.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace packages {

namespace {

// A date column into a date field; Null empties it.
void Fecha(dorquin::Dorquin& c, ado::Recordset& rs, const char* columna) {
    const rt::Variant v = rs.Value(columna);
    c.SetValue(v.IsNull() ? rt::Variant(std::string()) : rt::Variant(v.ToDate()));
}

void Valor(dorquin::Dorquin& c, const std::string& v, bool aceptado) {
    c.SetValue(rt::Variant(v));
    // The mark is set after the value so that it speaks of the value just loaded. fLoadMani passes
    // whether the stored packages status was valid.
    c.SetIsTextOk(aceptado);
}

// "No se han actualizado correctamente los datos de los Bultos." and the table.
void NoActualizado(const char* tabla) {
    // The box opens during Acepta, under the hourglass of BOk_Click, so the normal pointer is
    // restored for the answer.
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::MsgBox(std::string(kNoActualizados) + tabla, forms::mb::Critical, kTituloErrorSimple);
}

}  // namespace

// The declaration is found by its external key, gIddt; the IDDT column read from it is then the
// key for the document and transport rows. On false the form may already be partly filled, since
// the transport row is read last.
bool FBultos::fLoadMani() {
    ado::RecordsetPtr rs;
    if (!Db().GetRs("SELECT * FROM DDT WHERE IDDTEXT = ?", {rt::Variant(Globales::gIddt)}, rs))
        return false;
    ado::Recordset& d = *rs;
    gItit = Campo(d, "ITIT");
    gFraccionado = Campo(d, "CDDTFRAC");
    gAfectaFraccion = Campo(d, "CDDTFRAAFE");
    gFalSob = Campo(d, "CDDTFALSOB");
    gCddtstubul = Campo(d, "CDDTSTUBUL");
    // A stored valid status makes the title fields load as accepted; with another status the same
    // values load unaccepted.
    gEstadoLdsBul = gCddtstubul == Globales::gCodValido;
    gCddtprd = Campo(d, "CDDTPRD");
    gBulDeclar = UtilFnc::NzDec(d["QDDTBULTOS"]);
    gPesoBruto = UtilFnc::NzDec(d["QDDTPDSBRT"]);
    gIdal = Campo(d, "IDAL");
    gIddt = Campo(d, "IDDT");
    Valor(AcCddtpfxtit, Campo(d, "CDDTPFXTIT"), gEstadoLdsBul);
    Valor(AcCddtcrpzn1, Campo(d, "CDDTCRPZN1"), gEstadoLdsBul);
    Valor(AcSrvIdso, Campo(d, "IDSO"), gEstadoLdsBul);
    LaIdsoDesc.SetCaption(Campo(d, "IDSO"));
    Valor(AcNddtimmtrn, Campo(d, "NDDTIMMTRN"), gEstadoLdsBul);
    // Pads with zeros to six characters: "123" becomes "000123" and an empty column "000000".
    LaCddtcrpzn2Desc.SetCaption(rt::Right("000000" + Campo(d, "CDDTCRPZN2"), 6));
    LaCddtcrpzn3Desc.SetCaption(Campo(d, "CDDTCRPZN3"));
    AcCddtmrqnum.SetValue(rt::Variant(Campo(d, "CDDTMRQNUM")));
    AcCddtdep.SetValue(rt::Variant(Campo(d, "CDDTDEP")));
    AcCddtmdetrn.SetValue(rt::Variant(Campo(d, "CDDTMDETRN")));
    AcCddtpaytrn.SetValue(rt::Variant(Campo(d, "CDDTPAYTRN")));
    AcCddttransp.SetValue(rt::Variant(Campo(d, "CDDTTRANSP")));
    Fecha(AcDdtarvtrn, d, "DDDTARVTRN");
    Fecha(AcDddtvenemb, d, "DDDTVENEMB");
    rs->Close();

    // The presence stays empty when the destination type does not pass StaTit or the document
    // query fails; neither stops the loading.
    std::string presencia, fecha;
    if (Catalogo::StaTit(Globales::gTipoDest, fecha)) {
        ado::RecordsetPtr dvd;
        if (Db().GetRs(
                "SELECT * FROM DVD WHERE IDVD = ? AND NART = '0000' AND CDVDDOC = ? ORDER BY rowid",
                {rt::Variant(gIddt), rt::Variant(Catalogo::GetCodDoc(2))}, dvd))
            presencia = Campo(*dvd, "CDVDPRSDOC");
    }
    AcPresenciaDoc.SetValue(rt::Variant(presencia));

    ado::RecordsetPtr tpr;
    // Unlike the document above, the transport row is required: without it the loading fails.
    if (!Db().GetRs("SELECT * FROM TPR WHERE IDDT = ? ORDER BY rowid", {rt::Variant(gIddt)}, tpr))
        return false;

    gIgco = Campo(*tpr, "CTPRIGCO");
    gltransp = Campo(*tpr, "LTPRTRANSP");
    gCtprdapreg = Campo(*tpr, "CTPRDAPREG");
    gctprtld = Campo(*tpr, "CTPRTLD");
    gNldsmsrbrt = UtilFnc::NzDec((*tpr)["NLDSMSRBRT"]);
    LaLageDesc.SetCaption(gltransp);
    return true;
}

// The cheap local checks come first and the server is asked last. A true result can also mean that
// there was nothing to check, because the carrier field is not in use or the transport mode needs
// no agent.
bool FBultos::ValidaTransportista() {
    if (Uso(AcCddtcrpzn1) >= 1 && AcCddtcrpzn1.Text().empty()) {
        Catalogo::MsgError(221);
        if (AcCddtcrpzn1.CanReachFocus()) AcCddtcrpzn1.SetFocus();
        return false;
    }
    if (Uso(AcCddttransp) < 1) return true;
    const int16_t m = Db().NatPtr("MODTRN", AcCddtmdetrn.Text());
    // Modes 1, 2 and 4 need a confirmed agent. With 3, for example, the method accepts the carrier
    // without a CUIT check or a server call.
    if (m != 1 && m != 2 && m != 4) return true;
    if (!Catalogo::ValidaCuit(AcCddttransp.Text())) {
        Catalogo::MsgError(2003);
        return false;
    }
    // One buffer carries the request and the answer: row 0 is filled with the customs office and
    // the CUIT, and after the call field 0 of row 0 holds the result and row 1 the agent's data.
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, Globales::gAduanaActual);
    buf->SetField(0, 1, rt::Trim(AcCddttransp.Text()));
    buf->SetField(0, 2, "");
    buf->SetField(0, 3, "");
    std::string err;
    if (!TekalSrv::CallSrv("sd_age", *buf, 70, 15, err)) return false;
    // Only an agent the server confirmed is stored.
    if (buf->GetField(0, 0) != "OK") {
        Catalogo::MsgError(102);
        return false;
    }
    // The name replaces gltransp after the "OK" test, so a refused agent leaves the previous name
    // in place.
    gltransp = rt::Trim(buf->GetField(1, 6));
    return true;
}

void FBultos::BOk_Click() {
    try {
        forms::Hourglass reloj;
        // On success Acepta has unloaded the form, so the form is used again just on failure, and
        // then only while it is still loaded.
        if (!Acepta()) {
            reloj.Normal();
            if (IsLoaded()) SetEnabled(true);
        }
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        if (IsLoaded()) SetEnabled(true);
        Frontera::MuestraError(e);
    }
}

// Works in stages: line checks, carrier check, storage in one transaction, upload, and the status
// in a second transaction. A false return comes before the first commit; once that is done, a
// failed upload changes the stored status but not the result, which is true.
bool FBultos::Acepta() {
    if (!UtilFnc::ValidaForm(*this)) return false;
    std::string grupo;
    if (!ItemDb::ExistePtr("CTRLTRBLIN", Globales::gTipoDest, "", grupo, 0) &&
        Db().NatPtr("IMPEXP", Globales::gCstaImpExp) == 1 && LVBul.ItemCount() > 1) {
        Catalogo::MsgError(5006);
        return false;
    }
    for (int i = 1; i <= LVBul.ItemCount(); ++i) {
        forms::ListItem& l = LVBul.Item(i);
        // Shows the message, marks the faulty line in bold and yields false, so that a check can
        // refuse and leave the method in one statement.
        auto falla = [&](int32_t mensaje, forms::ListItem& linea) {
            Catalogo::MsgError(mensaje);
            linea.SetBold(true);
            return false;
        };
        const std::string codigo = l.Text(), tipo = l.SubItem(1);
        // The figures are read back from the list's text, so these checks work on what the list
        // shows and not on the entry fields.
        const rt::Decimal disponible = Catalogo::ValorDecimal(l.SubItem(2));
        const rt::Decimal peso = Catalogo::ValorDecimal(l.SubItem(3));
        const rt::Decimal cantidad = Catalogo::ValorDecimal(l.SubItem(4));
        if (cantidad.Sign() > 0 && peso.IsZero()) return falla(5015, l);
        if (cantidad.IsZero()) l.SetSubItem(3, "0");
        if (origen_ == 2) {
            // The two tests together rule out a zero quantity for origin 2: 0 declared must equal
            // 0 available, and 0 available is then refused with 5021.
            if (cantidad != disponible) return falla(5024, l);
            if (disponible.Sign() <= 0 || peso.Sign() <= 0) return falla(5021, l);
            int32_t mensaje = 0;
            if (!BultosDb::ValidaNatEmb(codigo, AcCddtmdetrn.Text(), Globales::gCstaImpExp,
                                        mensaje))
                return falla(mensaje, l);
            if (!BultosDb::ValidaTipoEmb(codigo, tipo, gContenedor, Globales::gCstaImpExp, mensaje))
                return falla(mensaje, l);
            // The line is compared with all others, before and after it, skipping itself.
            for (int j = 1; j <= LVBul.ItemCount(); ++j)
                if (j != i && LVBul.Item(j).Text() == codigo && LVBul.Item(j).SubItem(1) == tipo)
                    return falla(5012, l);
            l.SetSubItem(8, std::to_string(i));
        }
        // Origin 1 may dispatch a part of what is available: of 10, a quantity of 8 passes and 12
        // is refused with 5024.
        if (origen_ == 1 && disponible < cantidad) return falla(5024, l);
        // Whole kilograms, a half to the even one.
        if (tipo == gAgranel && rt::Variant(peso).ToLong() != rt::Variant(cantidad).ToLong())
            return falla(5015, l);
        // Zero is let through at this point, since a line with quantity 0 has weight 0.
        if (peso.IsNegative()) return falla(5021, l);
    }
    // Asks the server before the transaction opens, so no transaction is held open while waiting
    // for the answer.
    if (!ValidaTransportista()) return false;

    // The lines, the declaration columns, the transport document and the transport row
    // together: a failure leaves all four as they were.
    std::string iddt;
    {
        CDataBase::Transaccion tx(Db());
        // With the lines frame disabled the lines are neither totalled nor written, while the
        // declaration, document and transport rows still are.
        if (FraBultos.Enabled()) {
            if (!BultosDb::TotalizaBultos(*this)) return false;
            if (BultosDb::GrabaBultos(*this, gIddt) <= 0) {
                Catalogo::MsgError(5013);
                return false;
            }
        }
        gEstadoLdsBul = true;
        gCddtstubul = Globales::gCodValido;
        ado::RecordsetPtr gen;
        std::string fecha;
        if (!Db().ValidaRef("GEN", "ISTA", Globales::gTipoDest, fecha, "DGENEFF", "DGENFIN", gen)) {
            Catalogo::MsgError(492);
            return false;
        }
        if (UtilFnc::NzStr((*gen)["IBUL"]) != "P" &&
            (gCddtstubul == Globales::gCodInvalido || !gEstadoLdsBul)) {
            Catalogo::MsgError(1101);
            return false;
        }
        // Must be the first of the three: it fills iddt, which the document, the transport row and
        // later the upload use as key.
        if (!BultosDb::GrabaDatosDDT(*this, Globales::gIddt, iddt)) {
            NoActualizado("[DDT] ");
            return false;
        }
        if (!BultosDb::GrabaDocTransporte(*this, iddt)) {
            NoActualizado("[DVD] ");
            return false;
        }
        if (!BultosDb::GrabaTPR(*this, iddt)) {
            NoActualizado("[TPR] ");
            return false;
        }
        ado::RecordsetPtr ddt;
        if (!Db().GetRs("SELECT IDDT FROM DDT WHERE IDDTEXT = ?", {rt::Variant(Globales::gIddt)},
                        ddt)) {
            NoActualizado("[DDT] ");
            return false;
        }
        // Every return above leaves the block before this call, and so without a commit.
        tx.Confirma();
    }

    // The upload follows the commit; the form takes no input while the server answers.
    bool enviado = false;
    {
        Deshabilitada deshabilitada(*this);
        std::string err;
        try {
            const std::string idRed = FMain::Principal().TekalSp().IdRed();
            // A false result and a caught error end alike: enviado stays false and the packages
            // status is stored as invalid.
            enviado = later::TekalOfic::EnviarSegmento(iddt, "0000", 3, idRed, err, false, true);
        } catch (const rt::Error& e) {
            // An upload that could not run is a failed upload: shown, the statuses follow.
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            Frontera::MuestraError(e);
        }
    }
    {
        // A transaction of its own, as the stored packages must survive a failed upload. The
        // status and the budget mark change together or not at all.
        CDataBase::Transaccion tx(Db());
        Db().ExecuteSQL("UPDATE DDT SET CDDTSTUBUL = ? WHERE IDDTEXT = ?",
                        {rt::Variant(enviado ? Globales::gCodValido : Globales::gCodInvalido),
                         rt::Variant(Globales::gIddt)});
        // Changed packages require the general budget again.
        CaratulaDb::ActualizaPresupDDT(Globales::gIddt, false);
        tx.Confirma();
    }
    MenuFnc::MenuDeclaracion();
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    // The last use of the form. The true result then tells BOk_Click to leave it alone.
    Unload();
    return true;
}

}  // namespace packages
