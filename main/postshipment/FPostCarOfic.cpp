// FPostCar: "Certificacion PAC/ROM", "&Oficializar" and the tolerance check of the
// stored amounts that may precede the officialisation.
#include <string>
#include <vector>

#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "core/later/FPostPac.h"
#include "core/later/Farlo.h"
#include "core/later/Impresion.h"
#include "core/later/Oficializacion.h"
#include "core/later/TekalOfic.h"
#include "forms/host.h"
#include "murvo/murvo.h"
#include "postshipment/FPostCar.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/text.h"

namespace {

constexpr const char* kTituloNovra = "Tekal Novra";
constexpr const char* kOficializando = "Oficializando";
constexpr int32_t kFueraDeTolerancia = 9203;
constexpr int16_t kImpresionPostEmbarque = 5;

// A stored amount at its column's scale (the columns are exact decimals; a Null counts 0).
rt::Decimal MontoOfic(const ado::RecordsetPtr& rs, const char* columna, int escala) {
    const rt::Variant v = rs->Fields().Item(columna).Value();
    if (v.IsNull() || v.IsEmpty()) return rt::Decimal();
    // Rounding to the column's scale removes digits beyond it before any comparison: 2.345 at
    // scale 2 becomes 2.35, and -2.345 becomes -2.35.
    return v.ToDecimal().RoundHalfAwayFromZero(escala);
}

// A text read as a whole number: its leading digits, 0 when there are none.
rt::Decimal Entero(const std::string& texto) {
    // "12,5" gives 12, while "abc" and "-3" give 0, because reading stops at the first character
    // that is not a digit.
    const std::string t = rt::Trim(texto);
    size_t n = 0;
    while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
    return n == 0 ? rt::Decimal() : rt::Decimal::Parse(t.substr(0, n));
}

// One step after the second officialisation call: the post-shipment is officialised by
// then, so a failure is shown and the sequence goes on.
template <class F>
void PasoOficial(F&& paso) {
    try {
        paso();
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}

}  // namespace

// Runs the PAC/ROM step and opens the general budget when it succeeds. A declaration without DCM
// rows has nothing to certify, so it counts as done without opening the form. A refusal closes the
// general budget and leaves this button open for another try.
void FPostCar::BPacRom_Click() {
    bool ok = false;
    try {
        ado::RecordsetPtr dcm;
        const bool conLineas = Globales::DataBase().GetRs(
            "SELECT iddt FROM DCM WHERE iddt = ? LIMIT 1", {rt::Variant(gIddt)}, dcm);
        if (dcm) dcm->Close();
        if (!conLineas) {
            forms::MsgBox("No es necesario acceder a la opción Certificación PAC/ROM",
                          forms::mb::OKOnly | forms::mb::Information, kTituloNovra);
            ok = true;
        } else {
            ok = later::FPostPac::InitForm(*this);
        }
        MuestraEstado("");
        if (ok) {
            Globales::DataBase().ExecuteSQL(
                "UPDATE DDT SET CDDTSTUSGG = ? WHERE IDDT = ?",
                {rt::Variant(Globales::DataBase().PtrCNat("STADDT", 1)), rt::Variant(gIddt)});
            BPresGral.SetEnabled(true);
            BPacRom.SetEnabled(false);
        } else {
            BPresGral.SetEnabled(false);
            BPacRom.SetEnabled(true);
        }
    } catch (const rt::Error& e) {
        MuestraEstado("");
        Frontera::MuestraError(e);
    }
    // Reached on success, refusal and error alike: after this step the items button is off until
    // something enables it again.
    BItem.SetEnabled(false);
    forms::SetScreenMousePointer(forms::MousePointer::Default);
}

// Runs the officialisation as a fixed sequence: tolerance check, PAC sending, first server call,
// header segment, one segment per returned item, final server call. Up to the final call any
// refusal or error stops the run through para(), which restores the screen. After the closing
// PostOficFarlo the declaration is officialised, so printing, interface and clean-up no longer
// stop each other.
void FPostCar::BOfic_Click() {
    // No click re-enters the run during a server wait; a stop gives the buttons back.
    std::vector<std::pair<forms::CommandButton*, bool>> estados;
    for (forms::CommandButton* b : {&BItem, &BPresItem, &BPacRom, &BPresGral, &BOfic, &BCancel}) {
        estados.emplace_back(b, b->Enabled());
        b->SetEnabled(false);
    }
    ado::RecordsetPtr respuesta;
    // Common way out for a stopped run. An error while closing the answer is swallowed so that the
    // buttons still get back the state they had before the click, not simply enabled.
    auto para = [&] {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        try {
            if (respuesta && respuesta->State() != 0) respuesta->Close();
        } catch (const rt::Error&) {
        }
        for (auto [b, habilitado] : estados) b->SetEnabled(habilitado);
    };
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    try {
        CDataBase& db = Globales::DataBase();
        VPost->SetConnectionString(db.GetSConnectAdo("", "", "", ""));
        VPost->SetSrvHost(Globales::gNodoActual);
        VPost->SetTekalId(TekalInfo::GetTekalId());
        MuestraEstado(kOficializando);

        // The tolerance check is optional: it runs when PSTCTRL option 1 holds the same code as
        // TABON option 1. It comes before anything is sent, so a failed check leaves the servers
        // untouched.
        if (db.PtrCNat("PSTCTRL", 1) == db.PtrCNat("TABON", 1)) {
            std::string mensaje;
            if (!ControlTolerancia(mensaje)) {
                forms::MsgBox(mensaje, forms::mb::OKOnly | forms::mb::Critical, kTituloNovra);
                MuestraEstado("");
                return para();
            }
        }
        if (!later::TekalOfic::EnviarPACPost()) {
            MuestraEstado("");
            return para();
        }
        const std::string id = AcIddtext.Text();
        // Taken once and used for the first call, the final call and the printing, so that a run
        // passing midnight keeps a single date.
        const std::string fecha = db.OperDate();
        respuesta = VPost->OficializarPostEmbarque(gIddt, fecha, gRsArt, gRsSbt, grsDCN, grsAFI);
        if (!later::Oficializacion::PostOficFarlo(id, -1)) {
            MuestraEstado("");
            return para();
        }
        // Without returned items only the header segment is sent and the count stays 0. With three
        // items the loop sends three more segments and the second PostOficFarlo receives 3.
        const bool conItems = respuesta && respuesta->RecordCount() > 0;
        const std::string idRed = FMain::Principal().TekalSp().IdRed();
        std::string numero;
        if (!later::TekalOfic::EnviarSegmento(gIddt, "0000", 0, idRed, numero, true, conItems))
            return para();  // the label keeps "Oficializando"
        int16_t subidos = 0;
        if (conItems) {
            // The counter rises after a successful send, and a failed one leaves at once, so
            // FinalizarOficializacion is reached only when each returned item went through.
            for (respuesta->MoveFirst(); !respuesta->Eof(); respuesta->MoveNext()) {
                const std::string nart = respuesta->Fields().Item("NART").Value().ToString();
                // The variable is shared with the header call and with the previous item, so it is
                // emptied to start each send with no number.
                numero.clear();
                if (!later::TekalOfic::EnviarSegmento(gIddt, nart, 1, idRed, numero, true, true)) {
                    MuestraEstado("");
                    return para();
                }
                ++subidos;
            }
        }
        VPost->FinalizarOficializacion(gIddt, fecha);
        if (!later::Oficializacion::PostOficFarlo(id, subidos)) {
            MuestraEstado("");
            return para();
        }

        // Officialised: every step from here is shown when it fails and the next follows.
        PasoOficial([&] {
            MuestraEstado("");
            if (respuesta && respuesta->State() != 0) respuesta->Close();
        });
        PasoOficial([&] {
            later::Impresion::ImprimirDeclaracion(kImpresionPostEmbarque, "", "", "", id, id, fecha,
                                                  "", "");
        });
        PasoOficial([&] { later::Oficializacion::GenerarInterfaz(id, true, id, "X", ""); });
        PasoOficial([&] { BCompartido::BorraODebe(id); });
        BOfic.SetEnabled(true);
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        reemplazada_ = false;  // nothing left for Cancel to delete
        Unload();
    } catch (const rt::Error& e) {
        // The screen is restored before the message appears, so the box is not shown under an
        // hourglass with the buttons locked.
        para();
        forms::MsgBox(e.Description(), forms::mb::OKOnly | forms::mb::Critical, Globales::kTitulo);
    }
}

// Recalculates the stored amounts from their own factors and compares them. The first row out of
// tolerance ends the check with false and fills mensaje; on success mensaje is left as it came. A
// table with no rows passes.
bool FPostCar::ControlTolerancia(std::string& mensaje) {
    CDataBase& db = Globales::DataBase();
    const std::string lnat = db.PtrLNat("PSTTOL", 1);
    rt::Decimal tolerancia = Entero(db.PtrCNat("PSTTOL", 1));
    // PtrCNat gives the whole part and PtrLNat the decimals, scaled by the length of the text so
    // that leading zeros count: "1" and "50" give 1.50, "0" and "05" give 0.05. An empty second
    // text leaves the whole part alone.
    if (!lnat.empty()) {
        rt::Decimal escala = 1;
        for (size_t i = 0; i < lnat.size(); ++i) escala *= 10;
        tolerancia += Entero(lnat) / escala;
    }
    const rt::Decimal cien = 100;
    auto falla = [&] {
        std::string sufijo;
        mensaje = Catalogo::GetErrMsg(kFueraDeTolerancia, sufijo);
        return false;
    };
    auto filas = [&](const char* sql) {
        ado::RecordsetPtr rs;
        db.GetRs(sql, {rt::Variant(gIddt)}, rs);
        return rs;
    };

    if (ado::RecordsetPtr rs =
            filas("SELECT NART, MBNF, MBNFBAS, MBNFCOEFIC FROM BNF WHERE IBNF = ?");
        rs && !rs->Eof()) {
        rt::Decimal total, suma;
        for (; !rs->Eof(); rs->MoveNext()) {
            const rt::Decimal mbnf = MontoOfic(rs, "MBNF", 10);
            // The "0000" row holds the declaration's total. It is set aside instead of being
            // recalculated and is compared after the loop, so its place among the rows does not
            // matter.
            if (rs->Fields().Item("NART").Value().ToString() == "0000") {
                total = mbnf;
                continue;
            }
            const rt::Decimal calculado =
                MontoOfic(rs, "MBNFCOEFIC", 10) * MontoOfic(rs, "MBNFBAS", 10) / cien;
            // A difference equal to the tolerance still passes. Coefficient 5 on base 1000 gives
            // 50, so with tolerance 0.50 a stored 50.50 is accepted and 50.51 is not.
            if ((mbnf - calculado).Abs() > tolerancia) return falla();
            suma += mbnf;
        }
        // Here no tolerance applies: the total must equal the sum of the item rows exactly, which
        // works because the amounts are decimals and not doubles.
        if (total != suma) return falla();
    }
    if (ado::RecordsetPtr rs =
            filas("SELECT MARTFOB, QARTUNTDCL, MARTUNITAR FROM ART WHERE IDDT = ?")) {
        for (; !rs->Eof(); rs->MoveNext()) {
            // Reverses the unit value GrabaPresupItem stored. The 5 places matter, since the
            // quantity multiplies whatever was lost in rounding.
            const rt::Decimal calculado =
                MontoOfic(rs, "QARTUNTDCL", 2) * MontoOfic(rs, "MARTUNITAR", 5);
            if ((MontoOfic(rs, "MARTFOB", 2) - calculado).Abs() > tolerancia) return falla();
        }
    }
    if (ado::RecordsetPtr rs = filas("SELECT MLQA, MLQABAS, QLQACOEFIC FROM LQA WHERE ILIQ = ?")) {
        for (; !rs->Eof(); rs->MoveNext()) {
            // Same percentage rule as for the benefits, at 2 places. The query has no item filter,
            // so the "0000" rows of DescGralLqaPost are checked as well.
            const rt::Decimal calculado =
                MontoOfic(rs, "QLQACOEFIC", 2) * MontoOfic(rs, "MLQABAS", 2) / cien;
            if ((MontoOfic(rs, "MLQA", 2) - calculado).Abs() > tolerancia) return falla();
        }
    }
    return true;
}
