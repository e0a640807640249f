// The import-licence conversions: the two forms, the field checks, the regime list, the
// conversion driver and the rewrite of the retrieved origin.
#include "declaration/FrmLapi.h"

#include <memory>

#include "ado/ado.h"
#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/RegistryNro.h"
#include "core/UtilFnc.h"
#include "core/later/Reimpresion.h"
#include "declaration/ConversionComun.h"
#include "declaration/SeleccionTextos.h"
#include "forms/host.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace LAPI {

namespace {

// The destination type's STA row valid at the operation date.
bool StaVigente(const std::string& tipo, ado::RecordsetPtr& sta) {
    std::string fecha;
    return Globales::DataBase().ValidaRef("STA", "ISTA", tipo, fecha, "DSTAEFF", "DSTAFIN", sta);
}

// The type's row must be valid (410) and its flag the yes code (200).
bool TipoHabilitado(const std::string& tipo, const char* columna) {
    ado::RecordsetPtr sta;
    if (!StaVigente(tipo, sta)) {
        Catalogo::MsgError(410);
        return false;
    }
    if (UtilFnc::NzStr(sta->Value(columna)) != Globales::DataBase().PtrCNat("TABON", 1)) {
        Catalogo::MsgError(200);
        return false;
    }
    return true;
}

}  // namespace

std::string ListaRegimenes() {
    CDataBase& db = Globales::DataBase();
    std::string fecha;
    const std::string dia = db.DBDate(fecha);
    return "SELECT LSTA, ISTA FROM STA WHERE CSTASAL = '" +
           UtilFnc::DobleComilla(rt::Variant(db.PtrCNat("TABON", 1))) + "' AND DSTAEFF <= " + dia +
           " AND DSTAFIN > " + dia + " ORDER BY ISTA, DSTAEFF";
}

bool ConviertoGral(const std::string& origen, const std::string& tipo, int32_t numero,
                   const std::string& nuevo, std::string& clave, bool cancelaciones) {
    return rt::Extending("LAPI.ConviertoGral", [&] {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT IDDT FROM DDT WHERE iddtext = ?", {rt::Variant(origen)}, rs)) {
            Catalogo::MsgError(1103);
            return false;
        }
        clave = UtilFnc::NzStr(rs->Value("IDDT"));
        rs->Close();
        std::string prd;
        if (!conversion::CddtprdVigente(tipo, prd)) {
            Catalogo::MsgError(492);
            return false;
        }
        const rt::Variant viejo(clave), id(nuevo), apu(origen), tipoV(tipo);
        db.ExecuteSQL(
            "UPDATE DDT SET IDDT = ?1, ICPL = ?1, ILIQ = ?1, IDVD = ?1, IDDTEXT = ?1, IBNF = ?1, "
            "ISTA = ?2, CDDTTYPDEC = ?2, CDDTEXE = ?3, CDDTBUR = ?4, NDDTSEQ = ?5, "
            "CDDTLTECLE = '@', CDDTAGR = ?6, DDDTOFICIA = ?7, CDDTSTUBUL = 'I', "
            "CDDTSTUSGG = 'I', CDDTSTUDEV = 'I', CDDTPRD = ?8, CDDTETA = NULL, CDDTTEKALID = NULL "
            "WHERE IDDT = ?9",
            {id, tipoV, rt::Variant(rt::Mid(db.OperDate(), 9, 2)),
             rt::Variant(Globales::gAduanaActual),
             rt::Variant(rt::Format(rt::Variant(numero), "000000")), rt::Variant(Globales::gCuit),
             rt::Variant(rt::Date::Parse(db.OperDate())), rt::Variant(prd), viejo});
        db.ExecuteSQL(
            "UPDATE ART SET IDVD = ?1, ICPL = ?1, ISRG = ?1, IBNF = ?1, IDDT = ?1, IDDTAPU = ?2, "
            "NARTAPU = NART, CARTETA = 'I', CARTSTUDEV = 'I', NARTPRDFIN = NULL, "
            "CARTCIRVIS = NULL, CARTREGLA = NULL WHERE IDDT = ?3",
            {id, apu, viejo});
        db.ExecuteSQL("UPDATE SBT SET IDDT = ?1, ISBTREF = ISBT WHERE IDDT = ?2", {id, viejo});
        for (const char* t : {"CPL", "DVD", "SRG"}) {
            const std::string columna = std::string("I") + t;
            db.ExecuteSQL(
                "UPDATE " + std::string(t) + " SET " + columna + " = ?1 WHERE " + columna + " = ?2",
                {id, viejo});
        }
        if (cancelaciones) {
            db.ExecuteSQL(
                "INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, IDCNESPNCE, "
                "QDCNAPU) SELECT ?, NART, ?, NARTEXT, '0000', IESPNCE, QARTUNTDSP FROM ART "
                "WHERE IDDT = ? AND CARTSBITEM = 'N' ORDER BY NART",
                {id, apu, id});
            db.ExecuteSQL(
                "INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, IDCNESPNCE, "
                "QDCNAPU) SELECT ?, ART.NART, ?, ART.NARTEXT, SBT.ISBT, ART.IESPNCE, "
                "SBT.QSBTUNTDSP FROM SBT, ART WHERE ART.IDDT = ? AND ART.IDDT = SBT.IDDT AND "
                "ART.NART = SBT.NART AND SBT.ISBT <> '0000' ORDER BY ART.NART, SBT.ISBT",
                {id, apu, id});
        }
        return true;
    });
}

bool GeneraConversion(const std::string& origen, const std::string& tipo, std::string& nuevo,
                      bool cancelaciones, bool estados, const std::string& tituloError) {
    CDataBase& db = Globales::DataBase();
    try {
        const int32_t numero = Registry::RegGetNroInt(tipo);
        if (numero <= 0) {
            Catalogo::MsgError(490);
            Catalogo::BorraDetallado(origen, "");
            return false;
        }
        nuevo = Catalogo::ArmaIddtext(rt::Mid(db.OperDate(), 9, 2), Globales::gAduanaActual, tipo,
                                      numero, "@");
        bool hecho = false;
        {
            forms::Hourglass reloj;
            CDataBase::Transaccion tx(db);
            // The declarations' lock by name before any row, as every delete of one takes it:
            // a restore or an emptying of the application tables on another workstation is
            // waited for whole, and the rewrite finds the origin as it left it.
            db.BloqueaNombre(Catalogo::kBloqueoDeclaraciones);
            std::string clave;
            hecho = ConviertoGral(origen, tipo, numero, nuevo, clave, cancelaciones);
            if (hecho) {
                if (estados) {
                    const rt::Variant id(nuevo);
                    db.ExecuteSQL(
                        "UPDATE DDT SET cddtstusgg = 'I', cddtstubul = 'I', cddtstudev = 'I' "
                        "WHERE IDDT = ?",
                        {id});
                    db.ExecuteSQL("UPDATE ART SET carteta = 'I', cartstudev = 'I' WHERE IDDT = ?",
                                  {id});
                    db.ExecuteSQL("UPDATE CIB SET CCIBSTUIB = 'I' WHERE IDDT = ?", {id});
                }
                // What the rewrite left under the origin's key.
                Catalogo::BorraFilasDeclaracion(clave);
                tx.Confirma();
            }
        }
        if (!hecho) Catalogo::BorraDetallado(origen, "");
        return hecho;
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, tituloError);
        // Rolled back: the retrieved copy stands under its own key again.
        Catalogo::BorraDetallado(origen, "");
        return false;
    }
}

}  // namespace LAPI

namespace declaration {

FrmLapi::FrmLapi(bool conCancelaciones)
    : forms::Form(conCancelaciones ? "frmLAPI" : "frmLAPI2"), conCancelaciones_(conCancelaciones) {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(5655, 2175);
    dqnLAPI_Ista.SetNColumns(2);
    dqnLAPI_Ista.SetMaxLength(4);
    dqnLAPI_Ista.SetTypeOfList(dorquin::CK_List::TValuesOfDB);
    dqnLAPI_Ista.SetButtonVisible(true);
    dqnLAPI_Dec.SetTypeMask(dorquin::CK_TIPOS::TText);
    dqnLAPI_Dec.SetMaxLength(16);
    dqnLAPI_Dec.SetTypeOfList(dorquin::CK_List::TWithoutList);
    for (dorquin::Dorquin* d : {&dqnLAPI_Ista, &dqnLAPI_Dec}) {
        d->SetUpperCase(true);
        d->SetTypeUse(dorquin::CK_TypeUse::TObligatory);
    }
    cmdCancel.SetCancel(true);
    cmdCancel.SetCausesValidation(false);
    Campos::Conecta(dqnLAPI_Ista, [this](bool& c) { dqnLAPI_Ista_ValidateText(c); });
    Campos::Conecta(dqnLAPI_Dec, [this](bool& c) { dqnLAPI_Dec_ValidateText(c); });
    Campos::ConectaLista(dqnLAPI_Ista, {[] { return LAPI::ListaRegimenes(); }, 800, 5000});
    cmdAcept.OnClick.Connect([this] { cmdAcept_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
    InitCarteles();
}

void FrmLapi::Abre(bool conCancelaciones, forms::Form& owner) {
    FrmLapi forma(conCancelaciones);
    forma.Load();
    forma.dqnLAPI_Ista.SetText("");
    forma.dqnLAPI_Dec.SetText("");
    forma.Show(forms::ShowMode::Modal, &owner);
    if (forma.IsLoaded()) forma.Unload();
}

void FrmLapi::InitCarteles() {
    SetCaption(seleccion::kCaptionConversion);
    lblLAPI_Ista.SetCaption(seleccion::kRegimenDestino);
    lblLAPI_Dec.SetCaption(seleccion::kDeclaracionOrigen);
    cmdAcept.SetCaption(seleccion::kAceptar);
    cmdCancel.SetCaption(seleccion::kCancelar);
}

void FrmLapi::dqnLAPI_Dec_ValidateText(bool& cancel) {
    try {
        const std::string id = dqnLAPI_Dec.Text();
        if (rt::Mid(id, 16, 1) != Catalogo::LetraControl(rt::Left(id, 15))) {
            Catalogo::MsgError(402);
            cancel = true;
            return;
        }
        const std::string tipo = rt::Mid(id, 6, 4);
        bool sinControl = false;
        if (!conCancelaciones_) {
            ado::RecordsetPtr rs;
            sinControl = Globales::DataBase().GetRs(
                "select cptrnat from PTR where CPTRNAT = ? and ctpt = 'SINCTRLAD'",
                {rt::Variant(tipo)}, rs);
        }
        if (!sinControl && rt::Mid(id, 3, 3) != Globales::gAduanaActual) {
            Catalogo::MsgError(9106);
            cancel = true;
            return;
        }
        cancel = !LAPI::TipoHabilitado(tipo, "cstaent");
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
        cancel = true;
    }
}

void FrmLapi::dqnLAPI_Ista_ValidateText(bool& cancel) {
    try {
        forms::Hourglass reloj;
        cancel = !LAPI::TipoHabilitado(dqnLAPI_Ista.Text(), "cstasal");
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
        cancel = true;
    }
}

void FrmLapi::cmdAcept_Click() {
    try {
        if (!UtilFnc::ValidaForm(*this)) return;
        const std::string origen = dqnLAPI_Dec.Text();
        std::string canal, ramo, fecha, otro, nuevo;
        // The retrieved origin is this workstation's from the commit that stores it: the
        // conversion's writes to it are fenced, and its delete of it ends that.
        MarcaPropia::Apertura apertura(origen);
        if (!later::Reimpresion::TraeDeclaracion(origen, "X", canal, ramo, fecha, otro)) return;
        const std::string titulo =
            conCancelaciones_ ? Frontera::TituloError() : std::string(Globales::kTitulo);
        if (!LAPI::GeneraConversion(origen, dqnLAPI_Ista.Text(), nuevo, conCancelaciones_,
                                    !conCancelaciones_, titulo))
            return;
        if (conCancelaciones_)
            forms::MsgBox(seleccion::kSeHaGenerado + nuevo, forms::mb::Information,
                          seleccion::kSistema);
        else
            forms::MsgBox(seleccion::kSeHaGenerado + nuevo);
        Unload();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void FrmLapi::cmdCancel_Click() {
    Unload();
}

}  // namespace declaration
