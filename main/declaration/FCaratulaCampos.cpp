// The header, general-information and amount fields of the cover: their pick lists and
// the checks they run, which are the cover validators the interface-file reader shares.
#include <string>
#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/LeeArchivo.h"
#include "core/later/frmDecOfic.h"
#include "declaration/BCompartido.h"
#include "declaration/CaratulaTextos.h"
#include "declaration/FCaratula.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tables/TipoDest.h"

namespace {

using dorquin::CK_TypeUse;
using Columnas = std::vector<dorquin::HFColList>;

// The pick list of a reference table valid at the operation date.
void ListaTabla(dorquin::Dorquin& c, const char* tabla, const char* codigo, const char* desc,
                const char* desde, const char* hasta, int32_t anchoCod, int32_t anchoDesc) {
    // The handler keeps the control by reference and the table and column names as bare pointers,
    // so callers must pass literals or text that outlives the control. The query is built on each
    // listing, not when the fields are connected.
    c.OnBeforeList.Connect(
        [&c, tabla, codigo, desc, desde, hasta, anchoCod, anchoDesc](
            std::string&, std::string& sql, int16_t& sel, int16_t& des, Columnas& cols) {
            std::string fecha;
            TipoDest::ListaVigentes(c, tabla, codigo, desc, fecha, desde, hasta, sql, sel, des,
                                    cols, anchoCod, anchoDesc, 1, 0);
        });
}

// The pick list of a parameter group.
void ListaGrupo(dorquin::Dorquin& c, const char* grupo) {
    c.OnBeforeList.Connect(
        [&c, grupo](std::string&, std::string& sql, int16_t& sel, int16_t& des, Columnas& cols) {
            BCompartido::ListaPtr(c, grupo, sql, sel, des, cols, 800, 2000);
        });
}

// A value validator of the common form (value, Cancel, form, message).
template <class E>
void ConValor(dorquin::Dorquin& c, E& entrada, ICaratula* form) {
    // The validator is kept by reference and called later, so it must outlive the control; a
    // temporary would dangle. The message it fills ends with the handler: only Cancel goes back to
    // the field from here.
    Campos::Conecta(c, [&c, &entrada, form](bool& cancel) {
        std::string mensaje;
        entrada(c.Value(), cancel, form, mensaje);
    });
}
template <class E>
void ConTexto(dorquin::Dorquin& c, E& entrada, ICaratula* form) {
    Campos::Conecta(c, [&c, &entrada, form](bool& cancel) {
        // The check gets a copy of the text, so a change it makes to this argument does not reach
        // the field by itself.
        std::string texto = c.Text();
        std::string mensaje;
        entrada(texto, cancel, form, mensaje);
    });
}

// The agency's name, when ORG has the code.
bool BuscaOrganismo(const std::string& codigo, std::string& nombre) {
    // The code is bound as a parameter, not joined into the SQL. When no row is found, nombre
    // stays as the caller passed it.
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT LAGE FROM ORG WHERE CAGE = ?", {codigo}, rs))
        return false;
    nombre = UtilFnc::NzStr((*rs)["LAGE"]);
    return true;
}

}  // namespace

void FCaratula::ConectaCampos() {
    ConectaEncabezado();
    ConectaMontos();
    ConectaInfCompl();
    ConectaFacturas();
    ConectaTerceros();
}

void FCaratula::AcIsta_ValidateText(bool& cancel) {
    std::string tipo = AcIsta.Text();
    std::string iddtOut, prd, impExp, mensaje;
    later::LeeArchivo::ValidaIsta(tipo, cancel, this, Globales::gIddt, iddtOut, prd, impExp,
                                  mensaje, "");
    // The import/export kind is shared by the whole cover: the motive list filters by it and the
    // motive check uses it to decide on the transit period. A check that returns no kind leaves
    // the previous one in force instead of blanking it, which would empty the motive list.
    if (!impExp.empty()) caratula::gImpExp = impExp;
    forms::DoEvents();
}

// Fields with their own OnValidate handler call NewValidate first and read Cancel afterwards,
// because only then is the outcome known. Focus moves, clearing and recalculation therefore belong
// after that call.
void FCaratula::ConectaEncabezado() {
    ICaratula* yo = this;

    // Destination type: the types valid today, of the agency when one is given.
    AcIsta.OnBeforeList.Connect(
        [this](std::string&, std::string& sql, int16_t& sel, int16_t& des, Columnas& cols) {
            std::string fecha;
            const std::string organismo = AcOrganismo.Value().ToString();
            if (organismo.empty())
                TipoDest::ListaVigentes(AcIsta, "STA", "ISTA", "LSTA", fecha, "DSTAEFF", "DSTAFIN",
                                        sql, sel, des, cols, 800, 5700, 1, 0);
            else
                TipoDest::ListaVigentesCond(AcIsta, "STA", "ISTA", "LSTA", fecha, "DSTAEFF",
                                            "DSTAFIN", "CSTAORG", "=", "'" + organismo + "'", sql,
                                            sel, des, cols, 800, 5700, 1, 0);
        });
    AcIsta.OnValidateText.Connect([this](bool& cancel) { AcIsta_ValidateText(cancel); });
    AcIsta.OnValidate.Connect([this](bool& cancel) {
        AcIsta.NewValidate(cancel);
        // The jump is made only for an accepted type, and only when the importer field can take
        // the focus; otherwise the focus follows its normal course.
        if (!cancel && AcNddtimmioe.CanReachFocus()) Enfoca(AcNddtimmioe);
    });

    // Importer or exporter.
    AcNddtimmioe.OnValidateText.Connect([this](bool& cancel) {
        std::string cuit = AcNddtimmioe.Text();
        std::string tipo = AcIsta.Text();
        std::string nombre, mensaje;
        bool conForm = true;
        bool sinLeer = false;
        later::LeeArchivo::ValidaNddtimmioe(cuit, cancel, conForm, tipo, nombre, this, mensaje,
                                            sinLeer);
    });
    AcNddtimmioe.OnValidate.Connect([this](bool& cancel) {
        // The leaving that validates the importer decides the electronic-invoice switch
        // before the focus goes: a check or a switch that cannot run (the database out of
        // reach) stops the gesture in the field, and a validating button runs both again.
        try {
            AcNddtimmioe.NewValidate(cancel);
        } catch (const rt::Error&) {
            // The failed attempt is marked with the current text, so the OnLostFocus that follows
            // does not run the switch again and raise a second error for the same gesture.
            switchDe_ = AcNddtimmioe.Text();
            throw;
        }
        // A mark left by an earlier attempt is dropped before Cancel is looked at. After a refusal
        // no mark remains, and a later loss of focus runs the switch itself.
        switchDe_.reset();
        if (cancel) return;
        // The mark is set before the call: if SwitchFactElect throws, OnLostFocus still finds the
        // text as taken and does not repeat it.
        switchDe_ = AcNddtimmioe.Text();
        SwitchFactElect();
        // With the AcCddtiva field struck out, the focus would have nowhere useful to land there,
        // so it goes to the name if that is obligatory, or to the country if the name is forbidden
        // and the country obligatory. In other combinations the focus is left alone.
        if (AcCddtiva.TypeUse() != CK_TypeUse::TStriking) return;
        if (AcLddtnomfod.TypeUse() == CK_TypeUse::TObligatory)
            Enfoca(AcLddtnomfod);
        else if (AcLddtnomfod.TypeUse() == CK_TypeUse::TForbidden &&
                 AcCddtpaidst.TypeUse() == CK_TypeUse::TObligatory)
            Enfoca(AcCddtpaidst);
    });
    AcNddtimmioe.OnLostFocus.Connect([this] {
        // Left with its Validate, which took the switch in hand for this text.
        const bool tomado = switchDe_ && *switchDe_ == AcNddtimmioe.Text();
        // The mark serves for one loss of focus. It is compared first and then cleared, so leaving
        // the field later without its Validate runs the switch even if the text is the same.
        switchDe_.reset();
        if (!tomado) SwitchFactElect();
    });

    ListaGrupo(AcCddtiva, "CONTRI");
    ConTexto(AcCddtiva, later::LeeArchivo::ValidaCddtiva, yo);
    ListaTabla(AcCddtpaidst, "PAY", "CPAY", "LPAYABR", "DPAYEFF", "DPAYFIN", 800, 2000);
    ConTexto(AcCddtpaidst, later::LeeArchivo::ValidaCddtpaidst, yo);
    Campos::ConectaLista(AcCddtBurdst, {[] {
                                            std::string fecha;
                                            // One date serves both limits: the start is inclusive
                                            // and the end exclusive. On the 10th, a row that
                                            // starts on the 10th is listed and a row that ends on
                                            // the 10th is not.
                                            const std::string f =
                                                Globales::DataBase().DBDate(fecha);
                                            return "SELECT LBUR, CBUR FROM BUR WHERE DBUREFF <= " +
                                                   f + " AND DBURFIN > " + f + " ORDER BY LBUR";
                                        },
                                        800, 3000, 1, 0, 105, 106, 107, 108});
    ConTexto(AcCddtBurdst, later::LeeArchivo::ValidaCddtBurdst, yo);
    // This field has no check of its own here: the handler never cancels and only marks the
    // declaration as modified.
    Campos::Conecta(AcLddtnomfod, [this](bool&) { gDDTModif = true; });

    // Agency.
    Campos::ConectaLista(
        AcOrganismo,
        {[] { return std::string("SELECT LAGE, CAGE FROM ORG ORDER BY CAGE"); }, 2500, 5000});
    Campos::Conecta(AcOrganismo, [this](bool& cancel) {
        const std::string codigo = AcOrganismo.Value().ToString();
        // The agency is optional: an empty code passes without a lookup or a message.
        if (codigo.empty()) return;
        std::string nombre;
        if (BuscaOrganismo(codigo, nombre)) {
            lblDecOrganismo.SetCaption(nombre);
        } else {
            forms::MsgBox(caratula::kNoOrganismo, forms::mb::Critical, forms::AppTitle());
            cancel = true;
        }
    });

    // Motive: the motives of the import/export kind valid today.
    AcCddtmot.OnBeforeList.Connect(
        [this](std::string&, std::string& sql, int16_t& sel, int16_t& des, Columnas& cols) {
            std::string fecha;
            const std::string f = Globales::DataBase().DBDate(fecha);
            // The kind is a code of the reference tables; it reaches SQL as a literal.
            sql = "SELECT LMOT, CMOTMOT FROM MOT WHERE CMOTIMPEXP = '" +
                  rt::Replace(caratula::gImpExp, "'", "''") + "' AND DMOTEFF <= " + f +
                  " AND DMOTFIN > " + f + " ORDER BY CMOTMOT, CMOTIMPEXP, DMOTEFF";

            // These are zero-based positions in the SELECT above: CMOTMOT, the code, is column 1
            // and LMOT, the description, is column 0. Reordering the SELECT means changing these
            // and the two cols entries together.
            sel = 1;
            des = 0;
            // The list is only ever enlarged, so both entries exist before they are written and
            // further columns already there are kept.
            if (cols.size() < 2) cols.resize(2);
            cols[1] = {caratula::kColCodigo, 2500, 0, caratula::kColCodigo};
            cols[0] = {caratula::kColDescripcion, 5000, 0, caratula::kColDescripcion};
            AcCddtmot.SetConnection(Globales::DataBase().Connection());
        });
    AcCddtmot.OnValidateText.Connect([this](bool& cancel) { MotivoValidateText(cancel); });
    AcCddtmot.OnValidate.Connect([this](bool& cancel) {
        AcCddtmot.NewValidate(cancel);
        // The rest runs only for a refused motive: the agreement number and the period belonged to
        // the motive and must not outlive it.
        if (!cancel) return;
        AcNddtnumcvt.SetText("");
        AcQddtregsus.SetText("");
    });
    AcNddtnumcvt.OnValidateText.Connect([this](bool&) { gDDTModif = true; });
    AcNddtnumcvt.OnValidate.Connect([this](bool& cancel) {
        AcNddtnumcvt.NewValidate(cancel);
        if (!cancel) gDDTModif = true;
    });
    Campos::Conecta(AcQddtregsus, [this](bool& cancel) {
        std::string mensaje;
        // Unlike the other checks, this one returns whether the value is acceptable, so the result
        // is negated and replaces whatever Cancel held on entry.
        cancel = !later::LeeArchivo::ValidaQddtregsus(AcQddtregsus.Value(), mensaje);
    });
    Campos::Conecta(AcIdal, [this](bool& cancel) {
        std::string valor = AcIdal.Value().ToString();
        std::string mensaje;
        later::LeeArchivo::ValidaIdal(valor, cancel, this, mensaje);
    });
    AcIdal.OnClickButton.Connect([this] {
        later::frmDecOfic::InitForm(*this);
        // The declaration is read from the form's shared value, so this must come after InitForm
        // returns.
        AcIdal.SetValue(later::frmDecOfic::gDeclaracion());
    });
    ConValor(AcDddtdjv, later::LeeArchivo::ValidaDddtdjv, yo);
}

// Checks the motive and then fills in the suspension period. A transit motive takes the period of
// the destination office; another motive takes the days ValidaCddtmot returned in dias, unless the
// field already holds a longer transit period that has to be kept. A refused motive leaves the
// period untouched here.
void FCaratula::MotivoValidateText(bool& cancel) {
    std::string motivo = AcCddtmot.Text();
    int16_t dias = 0;
    std::string mensaje;
    later::LeeArchivo::ValidaCddtmot(motivo, cancel, dias, this, mensaje);
    if (cancel) return;
    const std::string destino = AcCddtBurdst.Text();
    if (EsTransito(AcCddtmot.Text())) {
        AcQddtregsus.SetTypeUse(CK_TypeUse::TStriking);
        std::string msg;
        const int16_t plazo = BCompartido::PlazoTransito(destino, msg);
        // A negative period means none could be obtained for the destination office. The office
        // field is marked as not valid and the motive is refused as well, since the two only make
        // sense together. Zero is not an error and is stored.
        if (plazo < 0) {
            AcCddtBurdst.SetIsTextOk(false);
            cancel = true;
            return;
        }
        AcQddtregsus.SetValue(plazo);
        return;
    }
    // An earlier transit motive may have left this field as TStriking, so its use is set again
    // before a period is written.
    BMain::AplicaIndicador(AcQddtregsus, "");
    ado::RecordsetPtr ptr;
    const std::string ista = AcIsta.Value().ToString();
    // The destination type is looked up among the CTRLPLAZO parameters. A type without a row there
    // takes the motive's days directly, with no comparison against the transit period.
    if (!Globales::DataBase().GetRs(
            "SELECT cptrnat FROM ptr WHERE cptrnat = ? AND ctpt = 'CTRLPLAZO'", {ista}, ptr)) {
        AcQddtregsus.SetValue(dias);
        return;
    }
    // Zero stands for no transit period to compare. It stays so unless the kind has option 0 in
    // IMPEXP and the destination is an office other than the current one.
    int16_t t = 0;
    if (Globales::DataBase().NatPtr("IMPEXP", caratula::gImpExp) == 0 &&
        destino != Globales::gAduanaActual) {
        std::string msg;
        t = BCompartido::PlazoTransito(destino, msg);
    }
    const long actual = AcQddtregsus.Value().ToLong();
    // The period is kept only when the field holds exactly the transit period and the motive gives
    // less. With t = 15 and 15 in the field, dias = 10 keeps 15 but dias = 20 writes 20; with 12
    // in the field, dias = 10 writes 10. A negative t counts as no period here and does not refuse
    // the motive.
    if (t > 0 && actual == t && dias < t) return;
    AcQddtregsus.SetValue(dias);
}

void FCaratula::ConectaMontos() {
    ICaratula* yo = this;
    // ListaTabla binds to the control itself, not to the loop pointer, so the handlers stay valid
    // after the loop ends.
    for (dorquin::Dorquin* c : {&AcCddtdevfob, &AcCddtdevfle, &AcCddtdevass})
        ListaTabla(*c, "DEV", "CDEV", "LDEV", "DDEVEFF", "DDEVFIN", 800, 2000);
    AcCddtdevfob.OnValidateText.Connect([this](bool& cancel) {
        std::string t = AcCddtdevfob.Text(), m;
        later::LeeArchivo::ValidaCddtdevfob(t, cancel, this, m);
    });
    AcCddtdevfle.OnValidateText.Connect([this](bool& cancel) {
        std::string t = AcCddtdevfle.Text(), m;
        later::LeeArchivo::ValidaCddtdevfle(t, cancel, this, m);
    });
    AcCddtdevass.OnValidateText.Connect([this](bool& cancel) {
        std::string t = AcCddtdevass.Text(), m;
        later::LeeArchivo::ValidaCddtdevass(t, cancel, this, m);
    });
    AcCddtdevfob.OnValidate.Connect(
        [this](bool& cancel) { PasoMoneda(AcCddtdevfob, AcMddtfob, cancel, false); });
    AcCddtdevfle.OnValidate.Connect(
        [this](bool& cancel) { PasoMoneda(AcCddtdevfle, AcMddtfle, cancel, false); });
    AcCddtdevass.OnValidate.Connect(
        [this](bool& cancel) { PasoMoneda(AcCddtdevass, AcMddtass, cancel, true); });
    AcCddtdevass.OnLostFocus.Connect([this] {
        if (MonedasIguales() && AcPorcen.TypeUse() != CK_TypeUse::TForbidden &&
            AcPorcen.CanReachFocus())
            Enfoca(AcPorcen);
    });
    Campos::Conecta(AcMddtfob, [this](bool& cancel) {
        std::string m;
        later::LeeArchivo::ValidaMddtfob(AcMddtfob.Value(), cancel, this, &AcCddtdevfob, &AcMddtfob,
                                         m);
    });
    AcMddtfle.OnValidateText.Connect([this](bool& cancel) {
        std::string m;
        later::LeeArchivo::ValidaMddtfle(AcMddtfle.Value(), cancel, this, &AcCddtdevfle, &AcMddtfle,
                                         m);
    });
    AcMddtfle.OnValidate.Connect([this](bool& cancel) {
        AcMddtfle.NewValidate(cancel);
        BCompartido::LimpiaDescripcion(AcCddtdevfle, AcMddtfle);
    });
    AcMddtass.OnValidateText.Connect([this](bool& cancel) {
        std::string m;
        later::LeeArchivo::ValidaMddtass(AcMddtass.Value(), cancel, this, m);
    });
    AcMddtass.OnValidate.Connect([this](bool& cancel) {
        AcMddtass.NewValidate(cancel);
        if (cancel) return;
        // HabilitaPorcen goes first because PorcentajeDeMontos gives up when the percentage field
        // is forbidden.
        HabilitaPorcen();
        PorcentajeDeMontos();
        BCompartido::LimpiaDescripcion(AcCddtdevass, AcMddtass);
    });
    Campos::Conecta(AcPorcen, [this](bool& cancel) {
        later::LeeArchivo::ValidaPorcen(AcPorcen.Value(), cancel, this);
    });
    Campos::Conecta(AcAjuinc, [this](bool& cancel) {
        later::LeeArchivo::ValidaAjuInc(AcAjuinc.Value(), cancel, this);
    });
    Campos::Conecta(AcAjuDed, [this](bool& cancel) {
        later::LeeArchivo::ValidaAjuDed(AcAjuDed.Value(), cancel, this);
    });
    ListaGrupo(AcCddtfacpag, "TABON");
    ConTexto(AcCddtfacpag, later::LeeArchivo::ValidaCddtfacpag, yo);
    ListaTabla(AcCddtincote, "INC", "CINC", "LINC", "DINCEFF", "DINCFIN", 1600, 3000);
    ConTexto(AcCddtincote, later::LeeArchivo::ValidaCddtincote, yo);
}

bool FCaratula::MonedasIguales() {
    const std::string fob = AcCddtdevfob.Value().ToString();
    // The codes are compared as text and must match exactly. Three empty currencies also count as
    // equal, so callers that need real amounts have to test for them separately.
    return fob == AcCddtdevfle.Value().ToString() && fob == AcCddtdevass.Value().ToString();
}

void FCaratula::PorcentajeDeMontos() {
    // All three amounts must be filled in: an empty one is not taken as zero, and the percentage
    // already shown is left as it is.
    if (AcMddtfob.Text().empty() || AcMddtass.Text().empty() || AcMddtfle.Text().empty()) return;
    if (AcPorcen.TypeUse() == CK_TypeUse::TForbidden || !MonedasIguales()) return;
    const rt::Decimal base = AcMddtfob.Value().ToDecimal() + AcMddtfle.Value().ToDecimal();
    // FOB plus freight of zero gives no percentage: the field is left empty.
    if (base == rt::Decimal()) {
        AcPorcen.SetText("");
        return;
    }
    // Insurance as a percentage of FOB plus freight: with FOB 900, freight 100 and insurance 15,
    // 15 * 100 / 1000 gives 1.5. The base is known to be nonzero at this point, and no rounding is
    // done here.
    AcPorcen.SetValue(AcMddtass.Value().ToDecimal() * rt::Decimal(100) / base);
    // The value was calculated, not typed, so it is marked as valid explicitly.
    AcPorcen.SetIsTextOk(true);
}

// The common leaving step of the three currency fields. It validates the currency, refreshes the
// percentage and then sets whether the paired amount must be filled in; seguro marks the insurance
// currency.
void FCaratula::PasoMoneda(dorquin::Dorquin& moneda, dorquin::Dorquin& monto, bool& cancel,
                           bool seguro) {
    moneda.NewValidate(cancel);
    // For insurance the percentage field is updated even when the currency is refused; for FOB and
    // freight only after it is accepted. Either way it happens once, and before PorcentajeDeMontos
    // reads that field's use.
    if (seguro) HabilitaPorcen();
    if (cancel) return;
    if (!seguro) HabilitaPorcen();
    if (!moneda.Text().empty()) PorcentajeDeMontos();
    BCompartido::LimpiaDescripcion(moneda, monto);
    // A currency makes its amount obligatory; without one the amount goes back to the use given by
    // an empty indicator.
    if (moneda.Value().ToString().empty())
        BMain::AplicaIndicador(monto, "");
    else
        monto.SetTypeUse(CK_TypeUse::TObligatory);
}
