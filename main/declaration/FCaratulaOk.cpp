// The cover's save sequence: OK checks, stores and sends the cover; Store keeps an
// unfinished one. The writes of each run in one transaction, committed before the
// upload so that no transaction waits on the server.
#include <string>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/MarcaPropia.h"
#include "core/MenuFnc.h"
#include "core/UtilFnc.h"
#include "core/later/ItemDb.h"
#include "core/later/LeeArchivo.h"
#include "core/later/TekalOfic.h"
#include "declaration/BCompartido.h"
#include "declaration/Deshabilitada.h"
#include "declaration/FCaratula.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tables/TipoDest.h"

namespace {

// Reads a field's Value() as text. The checks below take an empty string to mean the field was not
// filled in.
std::string Valor(dorquin::Dorquin& c) {
    return c.Value().ToString();
}

}  // namespace

// The error boundary of OK: whatever the steps throw ends in one box here. GrabaCaratula already
// sets gPacOri to "N" once its commit is done, so the assignment here matters for the run that
// goes to the menu without writing.
void FCaratula::BOk_Click() {
    try {
        if (!OkPasos()) return;
        Globales::gPacOri = "N";
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}

// Runs the checks from the form's own fields to the reference tables, and only then decides
// whether there is anything to save. Each refusal brings forward the tab concerned: 4 for third
// parties, 2 for complementary information, 3 for invoices. True means the window was closed,
// either because nothing had changed or because GrabaCaratula stored and sent the cover.
bool FCaratula::OkPasos() {
    if (!UtilFnc::ValidaForm(*this)) return false;
    if (!ValidarCuentaTerceros()) {
        TInfo_.SetTab(4);
        Enfoca(TInfo_);
        return false;
    }
    if (!ValidaDatosComp()) {
        TInfo_.SetTab(2);
        return false;
    }
    const std::string ista = Valor(AcIsta);
    std::string cptrgr1;
    // Applies only to destination types listed in the PTR group CTRLTRBE. These need a row whose
    // code is exactly TRASBORDOMANI in the complementary list; its value is not looked at here.
    if (later::ItemDb::ExistePtr("CTRLTRBE", ista, "", cptrgr1, 0)) {
        bool hay = false;
        for (int i = 1; i <= lstInfo.ItemCount() && !hay; ++i)
            hay = lstInfo.Item(i).Text() == "TRASBORDOMANI";
        if (!hay) {
            Catalogo::MsgError(20, " Debe declarar el DATO TRASBORDOMANI");
            TInfo_.SetTab(2);
            return false;
        }
    }
    // Invoices presence, when the destination type's STA row asks for it.
    {
        std::string fecha;
        ado::RecordsetPtr sta;
        // The order of the conditions matters: sta is read only after ValidaRef has found the row.
        // A disabled invoices tab waives the requirement.
        if (Globales::DataBase().ValidaRef("STA", "ISTA", ista, fecha, "DSTAEFF", "DSTAFIN", sta) &&
            UtilFnc::NzStr((*sta)["CSTAFAC"]) == "S" && TInfo_.TabEnabled(3) &&
            Valor(acPresencia).empty()) {
            TInfo_.SetTab(3);
            Enfoca(TInfo_);
            return false;
        }
    }
    if (!MotivoYPlazo()) return false;
    // With no change recorded there is nothing to write or send, so the declaration menu opens
    // directly. The destination type is cut out of the identifier, counting from 1:
    // "12345ABCD6789" gives "ABCD".
    if (!gDDTModif) {
        MenuFnc::MenuDeclaracion();
        Globales::gTipoDest = rt::Mid(Globales::gIddt, 6, 4);
        Cierra();
        return true;
    }
    BCompartido::LimpiaDescripcion(AcCddtdevfob, AcMddtfob);
    BCompartido::LimpiaDescripcion(AcCddtdevass, AcMddtass);
    BCompartido::LimpiaDescripcion(AcCddtdevfle, AcMddtfle);
    if (!ValidaMonedas()) return false;
    // A new cover's row is held by this installation from its write on (GrabaCaratula).
    return GrabaCaratula();
}

// Checks the motive against MOT and then the requested term q. In the ordinary case q may not
// exceed m, the motive's nmotpla. A transit case brings in t, the transit term to the destination
// customs. A forbidden motive field skips all of this, the term included.
bool FCaratula::MotivoYPlazo() {
    if (AcCddtmot.TypeUse() == dorquin::CK_TypeUse::TForbidden) return true;
    std::string fecha;
    ado::RecordsetPtr mot;
    if (!Globales::DataBase().ValidaRef("MOT", "CMOTMOT", Valor(AcCddtmot), fecha, "DMOTEFF",
                                        "DMOTFIN", mot)) {
        Catalogo::MsgError(450);
        Enfoca(AcCddtmot);
        return false;
    }
    const long q = AcQddtregsus.Value().ToLong();
    const long m = rt::Variant(UtilFnc::NzDec((*mot)["nmotpla"])).ToLong();
    // Shared by both limits below. It returns false so that a caller can refuse and return in one
    // statement.
    const auto excede = [this] {
        Catalogo::MsgError(452);
        Enfoca(AcQddtregsus);
        AcQddtregsus.SetIsTextOk(false);
        return false;
    };
    const std::string destino = Valor(AcCddtBurdst);
    const std::string ista = Valor(AcIsta);
    fecha = Globales::DataBase().OperDate();
    // Transit rules need all of these: a destination customs that is filled in and differs from
    // the current one, code 0 for gImpExp in the IMPEXP group, and a type outside the EsRegimenZF
    // regime.
    if (!destino.empty() && destino != Globales::gAduanaActual &&
        Globales::DataBase().NatPtr("IMPEXP", caratula::gImpExp) == 0 &&
        !TipoDest::EsRegimenZF(ista, fecha)) {
        ado::RecordsetPtr ptr;
        const bool controlado = Globales::DataBase().GetRs(
            "SELECT cptrnat FROM ptr WHERE cptrnat = ? AND ctpt = 'CTRLPLAZO'", {ista}, ptr);
        std::string mensaje;
        const long t = BCompartido::PlazoTransito(destino, mensaje);
        // A type listed in CTRLPLAZO is refused only when q is above both terms. With t = 5 and m
        // = 10, q = 8 passes and q = 11 is refused. For an unlisted type only q = 5 passes, and m
        // plays no part.
        if (controlado) {
            if (q > t && q > m) return excede();
        } else if (q != t) {
            // The term must be the transit term: refused, with the field to correct.
            Catalogo::MsgError(452);
            Enfoca(AcQddtregsus);
            AcQddtregsus.SetIsTextOk(false);
            return false;
        }
        return true;
    }
    if (q > m) return excede();
    return true;
}

// Checks everything first, then writes in one transaction, then uploads. False therefore does not
// always mean nothing was written: a failed upload comes after the commit and has its own clean-up
// at the end.
bool FCaratula::GrabaCaratula() {
    forms::Hourglass reloj;
    try {
        if (!UtilFnc::ValidaForm(*this)) return false;
        if (TInfo_.TabEnabled(3) && !ValidaFacturasImpExp()) {
            TInfo_.SetTab(3);
            Enfoca(acPresencia);
            return false;
        }
        if (!ValidaTerceros()) {
            Catalogo::MsgError(2005);
            TInfo_.SetTab(4);
            return false;
        }
        std::string fecha = Globales::DataBase().OperDate();
        const std::string idal = Valor(AcIdal);
        // A previous declaration is optional. When one is given, the server's answer is checked by
        // position: element 0 is its destination type, 1 its state, and element 3 has to be empty.
        if (!idal.empty()) {
            TekalSrv::Ddt ddt;
            std::string err;
            if (!TekalSrv::ConsultaDdt(idal, ddt, err)) return false;
            const int16_t estado = Globales::DataBase().NatPtr("ETADDT", ddt.at(1));
            if (estado == 5 || estado == 7 || estado == 8) {
                Catalogo::MsgError(484);
                return false;
            }
            ado::RecordsetPtr sta;
            std::string f;
            if (!Globales::DataBase().ValidaRef("STA", "ISTA", ddt.at(0), f, "DSTAEFF", "DSTAFIN",
                                                sta)) {
                Catalogo::MsgError(410);
                return false;
            }
            // PtrNat goes from code to text, the reverse of NatPtr: esn receives the ESN text for
            // code 2, and the previous declaration's type must carry that text in CSTADEPALM.
            std::string esn;
            Globales::DataBase().PtrNat("ESN", 2, esn);
            if (UtilFnc::NzStr((*sta)["CSTADEPALM"]) != esn) {
                Catalogo::MsgError(9076);
                return false;
            }
            if (!ddt.at(3).empty()) {
                Catalogo::MsgError(485);
                return false;
            }
        }
        // The two conditions must hold together or not at all. Without a previous declaration b is
        // false, so a type for which EsStatd5 is true is refused with 2063. The previous type
        // comes from characters 6 to 9 of its identifier.
        const bool a = TipoDest::EsStatd5(Valor(AcIsta), fecha);
        const bool b = !idal.empty() && TipoDest::EsStatd2(rt::Mid(idal, 6, 4), fecha);
        if (a != b) {
            Catalogo::MsgError(2063);
            return false;
        }
        if (!Valor(AcCddtmot).empty()) {
            // The result is itself the number of the message to show; 0 means the motive is
            // accepted.
            const int32_t n =
                later::LeeArchivo::ValidaCmotaut(Valor(AcCddtmot), Valor(AcNddtnumcvt));
            if (n != 0) {
                Catalogo::MsgError(n);
                return false;
            }
        }
        {
            bool cancel = false;
            AcQddtregsus.NewValidate(cancel);
            if (cancel) return false;
        }
        const std::string iddt = Iddt();
        // A different importer makes the stored DIB and CIB rows obsolete. They are deleted inside
        // the transaction below, so a refused save keeps them.
        const bool importadorCambio = AcNddtimmioe.Text() != gNddtimmioe;
        // The form takes no input while it writes and the server answers.
        Deshabilitada deshabilitada(*this);
        // The writes of OK, all or nothing, committed before the upload; a new cover's row
        // is held by this installation with them, and fenced from their commit through the
        // upload, before it is the declaration open (an upload that fails takes it off).
        MarcaPropia::Apertura apertura(iddt);
        // Declared outside the transaction's block so that RehusaNueva runs after tx has gone out
        // of scope. Leaving the block without Confirma undoes the deletions and invalidations
        // together with the cover.
        bool rehusada = false;
        {
            CDataBase::Transaccion tx(Globales::DataBase());
            if (importadorCambio) {
                Globales::DataBase().ExecuteSQL("DELETE FROM DIB WHERE IDDT = ?",
                                                {Globales::gIddt});
                Globales::DataBase().ExecuteSQL("DELETE FROM CIB WHERE IDDT = ?",
                                                {Globales::gIddt});
            }
            BCompartido::InvalidaItems(iddt);
            BCompartido::InvalidaIngBrutos(iddt);
            BCompartido::BorraLiquidacion(iddt);
            gCddtstubul = Globales::gCodInvalido;
            rehusada = !ChangeCaratula(gModo == 0);
            if (!rehusada) {
                // What follows in this branch depends on stored data, so it must stay after the
                // commit. Moved earlier, gPacOri and the installation's mark would speak of rows
                // that a rollback could still remove.
                tx.Confirma();
                // The items' invalidation is stored: their certification is to be done again.
                // A save that stored nothing leaves it as it was.
                Globales::gPacOri = "N";
                // Held by this installation from here on: its writes are fenced.
                MarcaPropia::Escrita(iddt);
            }
        }
        if (rehusada) {
            RehusaNueva();  // rolled back: nothing written
            return false;
        }
        std::string err;
        const std::string idRed = FMain::Principal().TekalSp().IdRed();
        // The open declaration changes only once the server has taken the segment. After a failed
        // upload gIddt and gTipoDest still hold their earlier values.
        if (later::TekalOfic::EnviarSegmento(iddt, "0000", 0, idRed, err, false, true)) {
            Globales::gTipoDest = Valor(AcIsta);
            Globales::gIddt = iddt;
            BCompartido::ActualizaStuSgg(iddt, true);
            reloj.Normal();
            MenuFnc::MenuDeclaracion();
            Cierra();
            return true;
        }
        // The commit cannot be rolled back at this point. A cover opened for change keeps its row,
        // with the failure passed to ActualizaStuSgg; otherwise BorraDetallado is called for the
        // identifier just written.
        if (gModo == 1)
            BCompartido::ActualizaStuSgg(iddt, false);
        else
            Catalogo::BorraDetallado(iddt, "");
        return false;
    } catch (const rt::Error& e) {
        reloj.Normal();
        // The server or the network away, or locks not got: the box every window shows.
        if (CDataBase::FallaPasajera(e))
            Frontera::MuestraError(e);
        else
            Frontera::MuestraErrorNumero(e);
        return false;
    }
}

// Goes through the whole list even after a failure, so each row with a DATOCOMP entry in PTR
// reaches the server's control. A row without such an entry passes. When a code has several
// lptrori values, the lowest one is used.
bool FCaratula::ValidaDatosComp() {
    bool ok = true;
    for (int i = 1; i <= lstInfo.ItemCount(); ++i) {
        const forms::ListItem& fila = lstInfo.Item(i);
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().GetRs(
                "SELECT count(lptrori), lptrori FROM ptr WHERE ctpt = 'DATOCOMP' AND "
                "lptrnat = ? GROUP BY lptrori ORDER BY lptrori",
                {fila.Text()}, rs))
            continue;
        if (rs->Fields()[0L].Value().ToLong() <= 0) continue;
        std::string err;
        if (!TekalSrv::ControlKgrp(fila.Text(), fila.SubItem(1), UtilFnc::NzStr(rs->Fields()[1L]),
                                   Globales::DataBase().OperDate(), err))
            ok = false;
    }
    return ok;
}

// Currency and amount go together in each pair: both present or both absent, with an amount of
// zero counting as absent.
bool FCaratula::ValidaMonedas() {
    const auto cero = [](dorquin::Dorquin& c) {
        return c.Value().ToString().empty() || c.Value().ToDecimal() == rt::Decimal();
    };
    struct Par {
        dorquin::Dorquin& moneda;
        dorquin::Dorquin& monto;
    };
    const Par pares[] = {
        {AcCddtdevfob, AcMddtfob}, {AcCddtdevfle, AcMddtfle}, {AcCddtdevass, AcMddtass}};
    // Two passes, so a currency without amount is reported before an amount without currency,
    // whatever the pair. If AcMddtfob has 100 and no currency while AcCddtdevfle has a currency
    // and no amount, the focus goes to AcMddtfle.
    for (const Par& p : pares) {
        if (!Valor(p.moneda).empty() && cero(p.monto)) {
            Catalogo::MsgError(9006);
            Enfoca(p.monto);
            return false;
        }
    }
    for (const Par& p : pares) {
        if (!cero(p.monto) && Valor(p.moneda).empty()) {
            Catalogo::MsgError(9006);
            Enfoca(p.moneda);
            return false;
        }
    }
    return true;
}

// Stores the cover without sending it. The demands are lighter than those of OK: the masks, four
// fields validated one by one, the invoices when their tab is enabled, and an identifier to store
// the row under.
void FCaratula::BAlmacenar_Click() {
    try {
        if (!UtilFnc::ValidaMascaras(*this)) return;
        if (AcIdal.TypeUse() == dorquin::CK_TypeUse::TObligatory &&
            !UtilFnc::ValidaCanBi(AcIsta.Text(), rt::Mid(AcIdal.Text(), 6, 4))) {
            Catalogo::MsgError(9076);
            Enfoca(AcIdal);
            return;
        }
        Deshabilitada deshabilitada(*this);
        for (dorquin::Dorquin* c : {&AcIsta, &AcNddtimmioe, &AcPorcen, &AcQddtregsus}) {
            bool cancel = false;
            c->NewValidate(cancel);
            if (cancel) {
                // The form is still disabled by the guard above, and a disabled window cannot take
                // the focus. It has to be enabled before Enfoca.
                SetEnabled(true);
                Enfoca(*c);
                return;
            }
        }
        if (TInfo_.TabEnabled(3) && !ValidaFacturasImpExp()) {
            Catalogo::MsgError(487);
            SetEnabled(true);
            Enfoca(acPresencia);
            return;
        }
        if (AcIsta.Text().empty() || Iddt().empty()) {
            Catalogo::MsgError(1704);
            return;
        }
        {
            // The hourglass covers only the write. A refusal puts the pointer back to normal
            // before RehusaNueva and returns, so TerminaDeclaracion runs only for a cover that was
            // stored.
            forms::Hourglass reloj;
            if (!ChangeCaratula()) {
                reloj.Normal();
                RehusaNueva();
                return;
            }
        }
        TerminaDeclaracion();
        MenuFnc::MenuConectado();
        SetEnabled(true);
        Cierra();
        Globales::gPacOri = "N";
    } catch (const rt::Error& e) {
        SetEnabled(true);
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}
