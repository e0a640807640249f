// The manifest title of the packages form: the title number's check, which asks the server
// for the manifests that list the title, lets the broker choose the manifest and the
// fraction, checks the title against the destination type and fills the form from it.
#include <string>

#include "ado/recordset.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/FEligeIdso.h"
#include "core/later/ItemDb.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/ItemDb.h"
#include "packages/Comun.h"
#include "packages/FBultos.h"
#include "packages/Textos.h"
#include "rt/format.h"
#include "rt/text.h"
#include "tables/TipoDest.h"
#include "tables/TiposDestino.h"

namespace packages {

namespace {

bool EnGrupo(const std::string& grupo, const std::string& codigo) {
    std::string gr1;
    // The name of the group found is not needed here, so gr1 is dropped.
    return ItemDb::ExistePtr(grupo, codigo, "", gr1, 0);
}

// The picker's choice, with the normal pointer while it is open.
template <class F>
std::string Elige(F&& picker) {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    std::string id = picker();
    // The caller goes on working after the choice, so the hourglass comes back.
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    return id;
}

}  // namespace

void FBultos::AcCddtcrpzn1_Validate(bool& cancel) {
    // A title number means nothing without its prefix. It is erased and the focus goes to the
    // prefix, before the field's own validation runs.
    if (AcCddtpfxtit.Text().empty() && !AcCddtcrpzn1.Value().ToString().empty()) {
        Catalogo::MsgError(9150);
        AcCddtcrpzn1.SetText("");
        if (AcCddtpfxtit.CanReachFocus()) AcCddtpfxtit.SetFocus();
        cancel = true;
        return;
    }
    AcCddtcrpzn1.NewValidate(cancel);
}

// Whatever came from the previous title is wiped before the server is asked, so that a refused
// title cannot leave another one's data or lines on the form. TituloConsultado then fills the form
// from the accepted title.
void FBultos::AcCddtcrpzn1_ValidateText(bool& cancel) {
    gEstadoLdsBul = false;
    gAcCddtcrpzn1 = false;
    // Refusal is the starting point: each early return keeps the field refused, and
    // TituloConsultado alone lifts it.
    cancel = true;
    forms::Hourglass reloj;
    // The budget no longer holds, whatever the check decides.
    Db().ExecuteSQL("UPDATE DDT SET CDDTSTUDEV = ? WHERE IDDTEXT = ?",
                    {rt::Variant(Globales::gCodInvalido), rt::Variant(Globales::gIddt)});
    gCtprdapreg.clear();
    gctprtld.clear();
    for (forms::Label* l : {&LaCddtcrpzn2Desc, &LaCddtcrpzn3Desc, &LaIdsoDesc}) l->SetCaption("");
    AcCddtmrqnum.SetText("");
    // The deposit and its description are erased just for this type of use; otherwise they stay as
    // they are.
    if (AcCddtdep.TypeUse() == dorquin::CK_TypeUse::TStriking) {
        AcCddtdep.SetText("");
        LaDepDesc.SetCaption("");
    }
    for (dorquin::Dorquin* c : {&AcLbulnumcls, &AcCddtmdetrn, &AcCddtpaytrn, &AcNddtimmtrn,
                                &AcDddtvenemb, &AcDdtarvtrn, &AcCddttransp})
        c->SetValue(rt::Variant(std::string()));
    LaLageDesc.SetCaption("");
    // The package lines belonged to the previous title; CargaListaBultos loads those of the new
    // one.
    LVBul.Clear();

    // The manifest narrows the query only when it is complete with 16 characters; a partial one is
    // sent as empty.
    const std::string idso = AcSrvIdso.Text().size() == 16 ? AcSrvIdso.Text() : std::string();
    int32_t cantidad = 0, mensaje = 0;
    ado::RecordsetPtr titulos;
    if (!later::ItemDb::ConsultaMani(AcCddtpfxtit.Text(), AcCddtcrpzn1.Text(), idso, "B", cantidad,
                                     titulos, mensaje)) {
        // With a message the number is erased after showing it. With message 0 the field keeps its
        // text and no box appears, but it is still refused.
        if (mensaje != 0) {
            std::string sufijo;
            reloj.Normal();
            forms::MsgBox(Catalogo::GetErrMsg(mensaje, sufijo), forms::mb::Critical,
                          kServicioManifiesto);
            AcCddtcrpzn1.SetText("");
        }
        return;
    }
    TituloConsultado(cancel, cantidad, titulos);
    // Closed after TituloConsultado has read its last column, and only if open: a state of 0 is a
    // closed recordset.
    if (titulos && titulos->State() != 0) titulos->Close();
    // The picker merely hides itself on a choice, so that it can be shown again during the same
    // check; once the title is settled it is unloaded.
    if (later::FEligeIdso::Unload.Disponible()) later::FEligeIdso::Unload();
}

// The steps share the recordset: EligeManifiesto leaves it on the chosen title, and the checks and
// field assignments after it read that row. Leaving early keeps the cancel set by the caller.
void FBultos::TituloConsultado(bool& cancel, int32_t cantidad, const ado::RecordsetPtr& titulos) {
    if (cantidad < 1) {
        Catalogo::MsgError(210);
        return;
    }
    std::string id;
    if (!EligeManifiesto(titulos, cantidad, id)) return;
    ado::Recordset& t = *titulos;
    if (!TituloAdmitido(t)) return;
    LaIdsoDesc.SetCaption(id);
    std::string candso;
    int32_t mensaje = 0;
    if (!BCompartido::TituloHabilitado(t, candso, gCddtprd, gCtprdapreg, mensaje)) {
        Catalogo::MsgError(mensaje);
        // The manifest was already shown for the check, so a refusal has to take it away again.
        for (forms::Label* l : {&LaIdsoDesc, &LaCddtcrpzn2Desc, &LaCddtcrpzn3Desc})
            l->SetCaption("");
        AcCddtmrqnum.SetText("");
        return;
    }
    // Uses the manifest caption, so it must follow the assignment of LaIdsoDesc above.
    gItit = Catalogo::AlineaDerecha(AcCddtpfxtit.Text(), AcCddtcrpzn1.Text(), LaIdsoDesc.Caption());
    AcCddtmrqnum.SetText(Campo(t, "ltitmarbul"));
    // Without this answer the transport fields stay blank, as AcCddtcrpzn1_ValidateText left them,
    // to be filled in otherwise.
    if (candso == Globales::gCodSi) {
        AcSrvIdso.SetText(Campo(t, "ititdecper"));
        AcCddtdep.SetText(Campo(t, "clma"));
        LaDepDesc.SetCaption(BMain::DescDeposito(Campo(t, "clma")));
        AcCddttransp.SetText(Campo(t, "nageimm"));
        LaLageDesc.SetCaption(Campo(t, "lage"));
        gltransp = Campo(t, "lage");
        AcCddtmdetrn.SetText(Campo(t, "tdsomdetrn"));
        AcNddtimmtrn.SetText(Campo(t, "medio"));
        AcCddtpaytrn.SetText(Campo(t, "cdsontn"));
        const rt::Variant arribo = t.Value("ddsoarvdpt");
        AcDdtarvtrn.SetText(arribo.IsNull() ? std::string()
                                            : rt::Format(arribo.ToDate(), "dd/mm/yyyy"));
    }
    // Splits the end of the 16 character manifest: from "1234567890ABCDEF", characters 10 to 15
    // give "0ABCDE" and the last gives "F".
    LaCddtcrpzn2Desc.SetCaption(rt::Mid(LaIdsoDesc.Caption(), 10, 6));
    LaCddtcrpzn3Desc.SetCaption(rt::Mid(LaIdsoDesc.Caption(), 16));
    gIgco = Campo(t, "igco");
    cancel = false;
    // Title and field are taken as accepted before the lines load; if CargaListaBultos fails, the
    // branch below withdraws both and disables OK.
    gAcCddtcrpzn1 = true;
    bool inicial = false;
    if (CargaListaBultos(inicial)) {
        BOk.SetEnabled(true);
    } else {
        BOk.SetEnabled(false);
        cancel = true;
        gAcCddtcrpzn1 = false;
    }
}

// Chooses the row and sets the two fraction marks. A single title needs no question. Among several
// the broker picks one, and further questions follow only when its first fraction is already in
// another declaration.
bool FBultos::EligeManifiesto(const ado::RecordsetPtr& titulos, int32_t cantidad, std::string& id) {
    ado::Recordset& t = *titulos;
    const std::string& si = Globales::gCodSi;
    const std::string& no = Globales::gCodNo;
    // Moves only when the recordset stands outside its rows, and not when it is empty, as there
    // would be no first row to go to.
    if (t.RecordCount() > 0 && (t.Bof() || t.Eof())) t.MoveFirst();
    auto afecta = [&] { return Campo(t, "ttitindfra") == si ? si : no; };
    // Shared by the three places where a fraction is picked. An empty choice means the picker was
    // cancelled: 213 is shown, and id and the marks are left untouched.
    auto eleccion = [&](const std::string& elegido) {
        if (elegido.empty()) {
            Catalogo::MsgError(213);
            return false;
        }
        id = elegido;
        gFraccionado = no;
        gAfectaFraccion = si;
        return true;
    };
    if (cantidad == 1) {
        gFraccionado = no;
        gAfectaFraccion = afecta();
        t.SetFilter(rt::Variant(std::string()));
        t.MoveFirst();
        id = Campo(t, "ititdecper");
        return true;
    }
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::MsgBox(Catalogo::GetMensaje(222), forms::mb::Information, kInformacion);
    id = Elige([&] { return later::FEligeIdso::InitForm(*this, 4, titulos, "", ""); });
    // A cancelled picker returns an empty id, which this length test refuses too.
    if (id.size() != 16) {
        Catalogo::MsgError(213);
        return false;
    }
    FiltraTitulo(t, id);
    const bool primera =
        !t.Value("Primera_Fraccion").IsNull() && t.Value("Primera_Fraccion").ToBool();
    // The usual case ends here: a title free of other declarations, or one that is not a first
    // fraction, is taken as picked.
    if (!BCompartido::FraccionEnOtraDec(id, t) || !primera) {
        gFraccionado = no;
        gAfectaFraccion = afecta();
        return true;
    }
    // Read before a picker opens again, because the picker filters and moves this same recordset.
    const std::string ntit = Campo(t, "Ntitnumfra"), ctit = Campo(t, "CTITLTCFRA");
    const int16_t p = Db().NatPtr("PROCDDT", gCddtprd);
    const bool z = UtilFnc::EsZFTipo1(Globales::gTipoDest, Db().OperDate());
    // Procedure 1 inside the zone or 2 outside it goes straight back to the picker. Any other
    // pair, such as 1 outside the zone, depends on VerifFraccion.
    if ((p == 1 && z) || (p == 2 && !z)) {
        // The picker again as it was left.
        if (!eleccion(Elige([&] { return later::FEligeIdso::Show(*this); }))) return false;
    } else if (BCompartido::VerifFraccion(t)) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        forms::MsgBox(Catalogo::GetMensaje(208), forms::mb::Information, kInformacion);
        if (!eleccion(
                Elige([&] { return later::FEligeIdso::InitForm(*this, 5, titulos, ntit, ctit); })))
            return false;
    } else {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        const forms::Answer r = forms::MsgBox(Catalogo::GetMensaje(207),
                                              forms::mb::YesNo | forms::mb::Question, kEleccion);
        forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
        // Yes keeps the picked title and marks the declaration as fractioned; No leads to the list
        // of that title's fractions.
        if (r == forms::Answer::Yes) {
            gFraccionado = si;
            gAfectaFraccion = no;
        } else if (!eleccion(Elige([&] {
                       return later::FEligeIdso::InitForm(*this, 5, titulos, ntit, ctit);
                   }))) {
            return false;
        }
    }
    // The id may be a new one and the picker has moved the shared recordset, so it is put back on
    // the chosen row for TituloConsultado.
    FiltraTitulo(t, id);
    return true;
}

// The tests run in order and the first that fails gives its message. Besides checking, it stores
// the title's idtld in gctprtld, which the caller had cleared.
bool FBultos::TituloAdmitido(ado::Recordset& t) {
    const std::string& tipo = Globales::gTipoDest;
    const std::string& hoy = Db().OperDate();
    const std::string& si = Globales::gCodSi;
    const bool g1 = TipoDest::EsStatd1(tipo, hoy);
    const bool g3 = TipoDest::EsStatd3(tipo, hoy);
    auto falla = [](int32_t m) {
        Catalogo::MsgError(m);
        return false;
    };
    if (Campo(t, "ttitietgrp") == si && !g1 && !g3 && !EnGrupo("TRSCTRL", tipo) &&
        !EnGrupo("CTRLTRBI", tipo))
        return falla(223);
    const bool cori = Campo(t, "ttitcori") == si;
    // Both must agree: a title with this mark needs a type that passes EsStatd3, and a title
    // without it a type that does not.
    if (!cori && g3) return falla(235);
    if (cori && !g3) return falla(227);
    if (Campo(t, "haytld") == si) {
        gctprtld = Campo(t, "idtld");
        // Characters 6 to 9 are the type of the other declaration: "ABCDEFGHIJKLMNOP" gives
        // "FGHI". Without a full 16 character id, four blanks stand in.
        const std::string otro = gctprtld.size() == 16 ? rt::Mid(gctprtld, 6, 4) : "    ";
        if (TipoDest::EsStatd3(otro, hoy) && g1) return falla(236);
    }
    // These checks need both the group and the parameter; with either missing the title is
    // admitted without them.
    if (EnGrupo("CTRLTRBI", tipo) && Db().PtrCNat("CTRLTRBBUL", 1) == si) {
        if (Db().NatPtr("MODTRN", Campo(t, "tdsomdetrn")) != 2) return falla(112);
        if (Db().NatPtr("ETADSO", Campo(t, "cdsoeta")) != 3) return falla(9206);
        if (Campo(t, "ctiteta") != Globales::gCodNo) return falla(212);
        if (EnGrupo("CTRLTRBDAP", tipo) && Campo(t, "evsingreso") == si) return falla(224);
    }
    return true;
}

}  // namespace packages
