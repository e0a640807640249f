// The field rules of the packages form: the package-line fields, the manifest frame but the
// title number, the manifest to query, the presence of the transport document and the
// transport frame.
#include <string>

#include "ado/recordset.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/LeeArchivo.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "packages/BultosDb.h"
#include "packages/Comun.h"
#include "packages/FBultos.h"
#include "packages/Textos.h"
#include "rt/date.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tables/TipoDest.h"
#include "tables/TiposDestino.h"

namespace packages {

namespace {

// The value of a numeric field; 0 when it holds none.
rt::Decimal Num(const dorquin::Dorquin& c) {
    // Null, empty and blank all read as 0, so a caller cannot tell an empty field from a typed 0.
    // Quantity rules that need the difference rely on cantidadCero_.
    const rt::Variant v = c.Value();
    if (v.IsNull() || v.IsEmpty() || v.ToString().empty()) return rt::Decimal(0);
    return v.ToDecimal();
}

// The date rules take today from the database's operation date, the same source the deposit check
// passes to its free-zone tests, and not from the clock of the workstation.
rt::Date Hoy() {
    return UtilFnc::FechaDate(Db().OperDate());
}

// Joins characters 9 and 10 of the operation date, the current customs code and "MANI". If the
// date is laid out like 31/12/2024 and the customs code is 001, the result is 24001MANI. The
// identifier's rule compares against this same text, so both uses must keep one format.
std::string IdsoInicial() {
    return rt::Mid(Db().OperDate(), 9, 2) + Globales::gAduanaActual + "MANI";
}

// The handler holds the control by reference and is stored in that control's own event, so the
// reference lasts as long as the handler. The group is copied because callers pass a temporary
// string.
void Lista(dorquin::Dorquin& c, const std::string& grupo) {
    c.OnBeforeList.Connect([&c, grupo](std::string&, std::string& sql, int16_t& colSel,
                                       int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(c, grupo, sql, colSel, colDesc, cols, 800, 2000);
    });
}

// The handler keeps the bare pointers to the table and column names, not copies of the texts. Pass
// string literals, as ConectaCampos does, or text that outlives the control.
void Vigentes(dorquin::Dorquin& c, const char* tabla, const char* codigo, const char* desc,
              const char* desde, const char* hasta) {
    c.OnBeforeList.Connect([=, &c](std::string&, std::string& sql, int16_t& colSel,
                                   int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        std::string fecha;
        TipoDest::ListaVigentes(c, tabla, codigo, desc, fecha, desde, hasta, sql, colSel, colDesc,
                                cols, 800, 2000, 1, 0);
    });
}

}  // namespace

// Fields with their own Validate handler are wired to OnValidate by hand, and that handler must
// call NewValidate itself. The remaining fields go through Campos::Conecta, with a text rule where
// they have one.
void FBultos::ConectaCampos() {
    AcCbulnatemb.OnValidate.Connect([this](bool& c) { AcCbulnatemb_Validate(c); });
    AcCbulnatemb.OnValidateText.Connect([this](bool& c) { AcCbulnatemb_ValidateText(c); });
    Vigentes(AcCbulnatemb, "NEB", "tnebnatemb", "lnebnatemb", "DNEBEFF", "DNEBFIN");
    Campos::Conecta(AcCbulext, [this](bool& c) { AcCbulext_ValidateText(c); });
    Lista(AcCbulext, "TIPEMB");
    Campos::Conecta(AcQbuldso);
    Campos::Conecta(AcQbulummbrt, [this](bool& c) { AcQbulummbrt_ValidateText(c); });
    Campos::Conecta(AcQbuldeclar, [this](bool& c) { AcQbuldeclar_ValidateText(c); });
    Campos::Conecta(AcLbulnumcls);
    Campos::Conecta(AcCddtpfxtit, [this](bool& c) { AcCddtpfxtit_ValidateText(c); });
    AcCddtpfxtit.OnBeforeList.Connect([this](std::string&, std::string&, int16_t& colSel,
                                             int16_t& colDesc,
                                             std::vector<dorquin::HFColList>& cols) {
        BultosDb::ListaPrefijos(AcCddtpfxtit, colSel, colDesc, cols);
    });
    AcCddtmrqnum.OnValidate.Connect([this](bool& c) { AcCddtmrqnum_Validate(c); });
    AcCddtdep.OnValidate.Connect([this](bool& c) { AcCddtdep_Validate(c); });
    AcCddtdep.OnValidateText.Connect([this](bool& c) { AcCddtdep_ValidateText(c); });
    AcCddtdep.OnGotFocus.Connect([this] { AcCddtdep_GotFocus(); });
    AcCddtdep.OnBeforeList.Connect([](std::string&, std::string& sql, int16_t& colSel,
                                      int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        std::string fecha;
        const std::string d = Db().DBDate(fecha);
        // Columns count from 0 and follow the SELECT: the description is column 0 and the code,
        // which the field takes, is column 1. Changing the order of the SELECT means changing
        // these two indexes and the headings in cols.
        colSel = 1;
        colDesc = 0;
        // The start day is inclusive and the end day exclusive: a deposit whose DMAGFIN equals the
        // operation date is no longer offered.
        sql = "SELECT LMAG, CMAG  FROM MAG WHERE CMAGCODBUR = '" +
              UtilFnc::DobleComilla(rt::Variant(Globales::gAduanaActual)) +
              "' AND DMAGEFF <= " + d + " AND DMAGFIN > " + d + "ORDER BY LMAG";
        cols.assign(2, {});
        cols[0] = {Recursos::LoadResString(Recursos::kColDescripcion), 3000, 0,
                   Recursos::LoadResString(Recursos::kColDescripcion)};
        cols[1] = {Recursos::LoadResString(Recursos::kColCodigo), 1000, 0,
                   Recursos::LoadResString(Recursos::kColCodigo)};
    });
    AcSrvIdso.OnValidate.Connect([this](bool& c) { AcSrvIdso_Validate(c); });
    AcSrvIdso.OnValidateText.Connect([this](bool& c) { AcSrvIdso_ValidateText(c); });
    Campos::Conecta(AcPresenciaDoc, [this](bool& c) { AcPresenciaDoc_ValidateText(c); });
    Lista(AcPresenciaDoc, "TABON");
    Campos::Conecta(AcCddtmdetrn, [this](bool& c) { AcCddtmdetrn_ValidateText(c); });
    Lista(AcCddtmdetrn, "MODTRN");
    Campos::Conecta(AcNddtimmtrn);
    Campos::Conecta(AcCddtpaytrn, [this](bool& c) { AcCddtpaytrn_ValidateText(c); });
    Vigentes(AcCddtpaytrn, "PAY", "CPAY", "LPAYABR", "DPAYEFF", "DPAYFIN");
    AcDddtvenemb.OnValidate.Connect([this](bool& c) { AcDddtvenemb_Validate(c); });
    AcDddtvenemb.OnValidateText.Connect([this](bool& c) { AcDddtvenemb_ValidateText(c); });
    Campos::Conecta(AcCddttransp, [this](bool& c) { AcCddttransp_ValidateText(c); });
    Campos::Conecta(AcDdtarvtrn);
    AcCddtcrpzn1.OnValidate.Connect([this](bool& c) { AcCddtcrpzn1_Validate(c); });
    AcCddtcrpzn1.OnValidateText.Connect([this](bool& c) { AcCddtcrpzn1_ValidateText(c); });
}

// ---- Package-line fields ---------------------------------------------------------------

void FBultos::AcCbulnatemb_Validate(bool& cancel) {
    AcCbulnatemb.NewValidate(cancel);
    // A new packaging code puts the type through its rule again; a type that no longer fits
    // is cleared.
    AcCbulext.SetIsTextOk(false);
    // The type gets its own flag, so a type that no longer fits is emptied without refusing the
    // packaging code that was just entered.
    bool tipo = false;
    AcCbulext.NewValidate(tipo);
    if (tipo) {
        AcCbulext.SetText("");
        AcCbulext.SetIsTextOk(false);
    }
}

void FBultos::AcCbulnatemb_ValidateText(bool& cancel) {
    // The text rules in this group lower this flag, except the one for the manifest identifier,
    // which reads it to decide whether the title must be looked up again.
    gEstadoLdsBul = false;
    forms::Hourglass reloj;
    int32_t mensaje = 0;
    // The transport mode takes part in the check, so a code accepted under one mode may be refused
    // under another. The message is separate from the result and is shown whenever it is not 0.
    cancel = !BultosDb::ValidaNatEmb(AcCbulnatemb.Text(), AcCddtmdetrn.Text(),
                                     Globales::gCstaImpExp, mensaje);
    reloj.Normal();
    if (mensaje != 0) Catalogo::MsgError(mensaje);
}

void FBultos::AcCbulext_ValidateText(bool& cancel) {
    gEstadoLdsBul = false;
    forms::Hourglass reloj;
    int32_t mensaje = 0;
    cancel = !BultosDb::ValidaTipoEmb(AcCbulnatemb.Text(), AcCbulext.Text(), gContenedor,
                                      Globales::gCstaImpExp, mensaje);
    reloj.Normal();
    if (mensaje != 0) Catalogo::MsgError(mensaje);
}

void FBultos::AcQbulummbrt_ValidateText(bool& cancel) {
    gEstadoLdsBul = false;
    if (Uso(AcQbulummbrt) != 1) return;
    // Refused until proven good: the early return leaves cancel true, and only the last line
    // accepts the weight.
    cancel = true;
    const rt::Decimal peso = Num(AcQbulummbrt);
    // Lines entered by hand need a weight above 0. For the other two origins 0 is accepted, since
    // a line may dispatch nothing, and only a negative weight is refused.
    if ((origen_ == 2 && peso.Sign() <= 0) || peso.IsNegative()) {
        Catalogo::MsgError(5021);
        return;
    }
    // In bulk the weight is also the quantity.
    if (AcCbulext.Text() == gAgranel) AcQbuldeclar.SetValue(rt::Variant(peso));
    cancel = false;
}

void FBultos::AcQbuldeclar_ValidateText(bool& cancel) {
    gEstadoLdsBul = false;
    const rt::Decimal cantidad = Num(AcQbuldeclar);
    const int32_t uso = Uso(AcQbuldeclar);
    if (uso == 0 || uso == 1) {
        cancel = true;
        // Packages from a deposit entry cannot exceed what is available: with 10 available, 10
        // passes and 11 is refused.
        if (origen_ == 1 && Num(AcQbuldso) < cantidad) {
            Catalogo::MsgError(5024);
            return;
        }
        if (origen_ == 2) {
            if (cantidad.Sign() <= 0) {
                Catalogo::MsgError(5022);
                return;
            }
            // On lines entered by hand the available quantity is the quantity dispatched.
            AcQbuldso.SetValue(rt::Variant(cantidad));
        }
        // Dispatching nothing also means declaring no weight. In bulk the quantity is copied to
        // the weight, mirroring the weight's rule, so whichever of the two was validated last sets
        // both.
        if (cantidad.IsZero()) AcQbulummbrt.SetValue(rt::Variant(rt::Decimal(0)));
        if (AcCbulext.Value().ToString() == gAgranel) AcQbulummbrt.SetValue(rt::Variant(cantidad));
    }
    AcQbuldeclar.SetText(rt::Format(cantidad, kFmtCantidad));
    // The format shows 0 as an empty text, so this flag is what tells an accepted 0 from a field
    // never filled in. A refused quantity returns earlier and leaves the flag as it was.
    cantidadCero_ = cantidad.IsZero();
    cancel = false;
}

// ---- Manifest frame --------------------------------------------------------------------

void FBultos::AcCddtpfxtit_ValidateText(bool& cancel) {
    gEstadoLdsBul = false;
    // Heading rows are recognised by a value made only of asterisks and exactly as long as the
    // field allows: with a maximum length of 4, "****".
    if (AcCddtpfxtit.Value().ToString() == std::string(AcCddtpfxtit.MaxLength(), '*')) {
        // A heading row of the list.
        cancel = true;
        forms::MsgBox(kSeleccionInvalida, forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema));
        AcCddtcrpzn1.SetText("");
        AcCddtcrpzn1.SetIsTextOk(false);
        BOk.SetEnabled(false);
        return;
    }
    // A new prefix always asks for the title number again.
    LaCddtcrpzn2Desc.SetCaption("");
    LaCddtcrpzn3Desc.SetCaption("");
    BOk.SetEnabled(false);
    // The typed title number stays in its field and only loses its accepted mark, unlike the
    // heading-row case above, which also empties it.
    AcCddtcrpzn1.SetIsTextOk(false);
}

void FBultos::AcCddtmrqnum_Validate(bool& cancel) {
    // The text is trimmed and cleaned before NewValidate, so the check sees the value that will
    // remain in the field.
    std::string texto = rt::Trim(AcCddtmrqnum.Text());
    AcCddtmrqnum.SetText(UtilFnc::LimpiaTexto(texto));
    AcCddtmrqnum.NewValidate(cancel);
}

void FBultos::AcCddtdep_GotFocus() {
    // Once the title number has a usage of 1 or more, the deposit cannot be entered before the
    // title is accepted: its mark is restored from gAcCddtcrpzn1 and, if that is false, focus goes
    // back to it. CanReachFocus avoids focusing a control that cannot take it.
    if (Uso(AcCddtcrpzn1) < 1) return;
    AcCddtcrpzn1.SetIsTextOk(gAcCddtcrpzn1);
    if (!gAcCddtcrpzn1 && AcCddtcrpzn1.CanReachFocus()) AcCddtcrpzn1.SetFocus();
}

void FBultos::AcCddtdep_Validate(bool& cancel) {
    AcCddtdep.NewValidate(cancel);
    // An accepted blank deposit must not keep showing the description of the previous one.
    if (rt::Trim(AcCddtdep.Text()).empty() && !cancel) LaDepDesc.SetCaption("");
}

void FBultos::AcCddtdep_ValidateText(bool& cancel) {
    gEstadoLdsBul = false;
    cancel = true;
    const int32_t uso = Uso(AcCddtdep);
    if (uso == 0 || uso == 1) {
        const std::string& hoy = Db().OperDate();
        const bool zf1 = UtilFnc::EsZFTipo1(Globales::gTipoDest, hoy);
        const bool zf2 = TipoDest::EsZFTipo2(Globales::gTipoDest, hoy);
        ado::RecordsetPtr rs;
        std::string fecha;
        const bool hay =
            Db().ValidaRefCompuestos("MAG", "CMAGCODBUR", Globales::gAduanaActual, "CMAG",
                                     AcCddtdep.Text(), fecha, "DMAGEFF", "DMAGFIN", rs);
        // For the two free-zone kinds of destination the deposit must exist and not be marked "no"
        // in CMAGINDZF; the first kind must also pass DepositoHabilitado. Other destinations only
        // need the deposit to exist. Testing hay first keeps rs from being read when nothing was
        // found.
        if (zf1 || zf2) {
            if (!hay || UtilFnc::NzStr((*rs)["CMAGINDZF"]) == Globales::gCodNo) {
                Catalogo::MsgError(9083);
                return;
            }
            if (zf1 && !BCompartido::DepositoHabilitado(AcCddtdep.Text())) {
                Catalogo::MsgError(9084);
                return;
            }
        } else if (!hay) {
            Catalogo::MsgError(220);
            return;
        }
        LaDepDesc.SetCaption(UtilFnc::NzStr((*rs)["LMAG"]));
    }
    cancel = false;
}

void FBultos::AcSrvIdso_Validate(bool& cancel) {
    // A blank identifier goes back to its starting value and returns without calling NewValidate.
    if (rt::Trim(AcSrvIdso.Text()).empty()) {
        AcSrvIdso.SetText(IdsoInicial());
        return;
    }
    AcSrvIdso.NewValidate(cancel);
}

void FBultos::AcSrvIdso_ValidateText(bool& cancel) {
    const std::string texto = AcSrvIdso.Text();
    // A full identifier has 16 characters: the customs code in positions 3 to 5 and a control
    // letter last, worked out from the first 15. In 24001MANI000123X the customs code is 001 and X
    // is checked against 24001MANI000123. Any other length is accepted only if it is the untouched
    // starting value.
    if (texto.size() == 16) {
        if (texto.substr(15, 1) != Catalogo::LetraControl(texto.substr(0, 15))) {
            Catalogo::MsgError(402);
            AcCddtcrpzn1.SetIsTextOk(false);
            cancel = true;
        }
        const std::string aduana = texto.substr(2, 3);
        if (aduana != Globales::gAduanaActual &&
            !later::LeeArchivo::EsAduanaVinculada(Globales::gAduanaActual, aduana)) {
            Catalogo::MsgError(9106);
            AcCddtcrpzn1.SetIsTextOk(false);
            cancel = true;
        }
    } else if (rt::Trim(texto) != IdsoInicial()) {
        Catalogo::MsgError(204);
        AcCddtcrpzn1.SetIsTextOk(false);
        cancel = true;
    }
    // A changed identifier makes the title be looked up again.
    if (!gEstadoLdsBul) AcCddtcrpzn1.SetIsTextOk(false);
}

void FBultos::AcPresenciaDoc_ValidateText(bool& cancel) {
    gEstadoLdsBul = false;
    if (Uso(AcPresenciaDoc) != 0) return;
    const std::string v = AcPresenciaDoc.Text();
    if (v != Globales::gCodSi && v != Globales::gCodNo) {
        Catalogo::MsgError(2150);
        cancel = true;
    }
}

// ---- Transport frame -------------------------------------------------------------------

void FBultos::AcCddtmdetrn_ValidateText(bool& cancel) {
    gEstadoLdsBul = false;
    // Runs before any usage code is read, so the tests below see the codes in force after it.
    SetIndicadores();
    const int32_t uso = Uso(AcCddtmdetrn);
    const int16_t o = Db().NatPtr("MODTRN", AcCddtmdetrn.Text());
    if (uso == 0 || uso == 1) {
        if (o == -1) {
            Catalogo::MsgError(110);
            cancel = true;
            return;
        }
        // Fields with usage 2 depend on the mode: 1 to 4 apply indicator "O" and 5 to 10 apply
        // "F". Mode 2 gives "O", mode 7 gives "F", and 0 or 11 refuses the mode. Each changed
        // field must then be validated again.
        for (dorquin::Dorquin* c : {&AcCddttransp, &AcNddtimmtrn, &AcCddtpaytrn}) {
            if (Uso(*c) != 2) continue;
            if (o >= 1 && o <= 4) {
                BMain::AplicaIndicador(*c, "O");
            } else if (o >= 5 && o <= 10) {
                BMain::AplicaIndicador(*c, "F");
            } else {
                Catalogo::MsgError(111);
                cancel = true;
                return;
            }
            c->SetIsTextOk(false);
        }
    } else if (uso == 2) {
        if (o != 2) {
            Catalogo::MsgError(112);
            cancel = true;
        }
        // With usage 2 the deposit is not left to the user: it is filled from the POSTAL reference
        // together with its description.
        AcCddtdep.SetText(Db().PtrCNat("POSTAL", 1));
        LaDepDesc.SetCaption(BMain::DescDeposito(AcCddtdep.Value().ToString()));
    } else if (uso == 3 && o != 10) {
        Catalogo::MsgError(113);
        cancel = true;
        return;
    }
    if (!AcCddttransp.Value().ToString().empty()) {
        AcCddttransp.SetIsTextOk(false);
        // The agent's rule depends on the mode, so a stored agent is checked again under the new
        // one. If it fails, it is emptied with its name, but the mode itself is not refused on
        // that account.
        bool agente = false;
        AcCddttransp.NewValidate(agente);
        if (agente) {
            AcCddttransp.SetText("");
            LaLageDesc.SetCaption("");
            AcCddttransp.SetIsTextOk(false);
        }
    }
    // The expiry date's limit depends on the mode.
    if (!rt::Trim(AcDddtvenemb.Text()).empty() && !cancel) AcDddtvenemb.SetIsTextOk(false);
}

void FBultos::AcCddtpaytrn_ValidateText(bool& cancel) {
    gEstadoLdsBul = false;
    ado::RecordsetPtr rs;
    std::string fecha;
    if (!Db().ValidaRef("PAY", "CPAY", AcCddtpaytrn.Text(), fecha, "DPAYEFF", "DPAYFIN", rs)) {
        Catalogo::MsgError(130);
        cancel = true;
    }
}

void FBultos::AcCddttransp_ValidateText(bool& cancel) {
    gEstadoLdsBul = false;
    const int32_t uso = Uso(AcCddttransp);
    if (uso < 0 || uso > 2) return;
    const int16_t o = Db().NatPtr("MODTRN", AcCddtmdetrn.Text());
    // Only modes 1, 2 and 4 look the agent up. For the rest the text is accepted as typed, and the
    // name is cleared so that none from an earlier mode is kept.
    if (o != 1 && o != 2 && o != 4) {
        LaLageDesc.SetCaption("");
        gltransp.clear();
        return;
    }
    const std::string agente = AcCddttransp.Text();
    // The local check of the number comes first, so a mistyped one is refused without waiting for
    // the server.
    if (!Catalogo::ValidaCuit(agente)) {
        Catalogo::MsgError(2003);
        cancel = true;
        return;
    }
    forms::Hourglass reloj;
    std::string d1, d3, d5, nombre, err;
    if (!TekalSrv::ConsultaAgente(Globales::gAduanaActual, agente, Db().PtrCNat("TYPAGR", 2),
                                  Db().OperDate(), d1, d3, d5, nombre, err)) {
        cancel = true;
        return;
    }
    LaLageDesc.SetCaption(nombre);
    gltransp = nombre;
}

void FBultos::AcDddtvenemb_Validate(bool& cancel) {
    // With usage 2 the field is made obligatory just before NewValidate, which then judges it as a
    // required date.
    if (Uso(AcDddtvenemb) == 2) AcDddtvenemb.SetTypeUse(dorquin::CK_TypeUse::TObligatory);
    AcDddtvenemb.NewValidate(cancel);
}

void FBultos::AcDddtvenemb_ValidateText(bool& cancel) {
    gEstadoLdsBul = false;
    const int32_t uso = Uso(AcDddtvenemb);
    if (uso != 0 && uso != 2) return;
    const rt::Date fecha = AcDddtvenemb.Value().ToDate();
    const rt::Date hoy = Hoy();
    // Usage 2 needs a date after today; with usage 0 today itself still passes, because the last
    // check refuses only earlier days.
    if (uso == 2 && fecha <= hoy) {
        Catalogo::MsgError(123);
        cancel = true;
    }
    const int16_t o = Db().NatPtr("MODTRN", AcCddtmdetrn.Text());
    if (o < 0) {
        Catalogo::MsgError(120);
        cancel = true;
        return;
    }
    TekalSrv::Cst cst;
    int32_t numero = 0;
    {
        forms::Hourglass reloj;
        if (!TekalSrv::ConsultaCst(cst, numero)) {
            reloj.Normal();
            // A query can fail with number 0; the date is then refused without a message. The
            // pointer is set back to normal before the box opens.
            if (numero != 0) {
                std::string s1, s2;
                forms::MsgBox(Catalogo::GetErrMsg(numero, s1), forms::mb::Critical,
                              Catalogo::GetErrMsg(55, s2));
            }
            cancel = true;
            return;
        }
    }
    int16_t dias = 0;
    switch (o) {
        case 1: {
            dias = cst.dias[0];
            // Mode 1 takes another limit when the declaration's CDDTBURDST is the current customs.
            // If the declaration is not found, the limit set above stands, and the && keeps rs
            // from being read.
            ado::RecordsetPtr rs;
            if (Db().GetRs("SELECT CDDTBURDST FROM DDT WHERE IDDTEXT = ?",
                           {rt::Variant(Globales::gIddt)}, rs) &&
                UtilFnc::NzStr((*rs)["CDDTBURDST"]) == Globales::gAduanaActual)
                dias = cst.dias[2];
            break;
        }
        case 2:
            dias = cst.dias[4];
            break;
        case 3:
            dias = cst.dias[2];
            break;
        case 4:
            dias = cst.dias[0];
            break;
        // Modes 5 and 9 have a limit of their own when the IMPEXP pointer is 1. Otherwise they
        // share the general one with the modes not listed above, 0 included.
        default:
            dias = (o == 5 || o == 9) && Db().NatPtr("IMPEXP", Globales::gCstaImpExp) == 1
                       ? cst.dias[17]
                       : cst.dias[2];
    }
    // The last day allowed is inclusive: if today is 10 March and dias is 15, 25 March passes and
    // 26 March is refused.
    if (fecha > hoy.AddDays(dias)) {
        Catalogo::MsgError(122);
        cancel = true;
        return;
    }
    if (fecha < hoy) {
        Catalogo::MsgError(8000);
        cancel = true;
    }
}

}  // namespace packages
