/*
 * Runs the logon dialog from the choice of office to an open session. Validating the office field
 * finds its node and remembers the office in the registry; BOk_Click then relies on that node when
 * it calls ConectaFarlo. Only after the logon are the messages fetched into gMsg and gOk set. The
 * dialog is hidden, not unloaded, so the caller can still read both members.
 */
#include "server/FConexion.h"

#include "core/BCompartido.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "core/Version.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/Conexion.h"
#include "server/TekalSrv.h"

FConexion::FConexion() : Form("FConexion") {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetMoveable(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(4680, 1920);
    laRuc.SetFont({.bold = true, .weight = 700});
    AcAduana.SetTypeOfList(dorquin::CK_List::TValuesOfDB);
    BCancel.SetCancel(true);
    // Lets the user leave without the office field having to pass validation first.
    BCancel.SetCausesValidation(false);

    OnLoad.Connect([this] { Form_Load(); });
    Campos::Conecta(AcAduana, [this](bool& cancel) { AcAduana_ValidateText(cancel); });
    // The query is built when the list asks for it, with the validity date of that moment. The
    // start date is included and the end date is not: an office whose DBURFIN equals the date is
    // no longer offered.
    Campos::ConectaLista(AcAduana, {[] {
                                        std::string fecha;
                                        const std::string f = Globales::DataBase().DBDate(fecha);
                                        return "SELECT LBUR, CBUR FROM BUR WHERE DBUREFF <= " + f +
                                               " AND DBURFIN > " + f + " ORDER BY LBUR";
                                    },
                                    800, 3000, 1, 0, 105, 106, 107, 108});
    // Enter in the office field confirms the dialog once the office is accepted.
    AcAduana.OnKeyPress.Connect([this](int& key) {
        if (key == 13) BOk.SetTag("OK");
    });
    AcAduana.OnLostFocus.Connect([this] {
        if (BOk.Tag().empty() || !AcAduana.IsTextOk()) return;
        // Cleared before the click runs, so one Enter confirms once.
        BOk.SetTag("");
        BOk_Click();
    });
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
}

void FConexion::Form_Load() {
    SetCaption(Recursos::LoadResString(540));
    LaHab.SetCaption(Recursos::LoadResString(104));
    LaAdu.SetCaption(Recursos::LoadResString(105));
    BOk.SetCaption(Recursos::LoadResString(12));
    BCancel.SetCaption(Recursos::LoadResString(13));
    AcAduana.SetMaxLength(3);
    AcAduana.SetUpperCase(true);
    UtilFnc::LimpiaForm(*this);
    laRuc.SetCaption(Globales::gCuit);
    gOk = false;
    AcAduana.SetTypeUse(dorquin::CK_TypeUse::TObligatory);
    AcAduana.SetNColumns(2);
    // The office remembered from the last logon is not taken as accepted in advance.
    AcAduana.SetIsTextOk(false);
    AcAduana.SetText(Registry::RegGetString(Globales::gAppKey, "ADU"));
}

void FConexion::AcAduana_ValidateText(bool& cancel) {
    forms::Hourglass reloj;
    try {
        // A local receives the node, so a refused office leaves gNodoActual unchanged.
        std::string nodo;
        if (!BCompartido::GetNodoAduana(AcAduana.Text(), nodo)) {
            cancel = true;
            return;
        }
        Globales::gNodoActual = nodo;
        if (!Registry::RegSetString(Globales::gAppKey, "ADU", rt::Trim(AcAduana.Text())))
            cancel = true;
    } catch (const rt::Error& e) {
        reloj.Normal();
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
        cancel = true;
    }
}

// Leaves gOk as it stands, which is false from Form_Load unless a logon succeeded.
void FConexion::BCancel_Click() {
    Hide();
}

void FConexion::BOk_Click() {
    forms::PointerScope reloj(forms::MousePointer::Hourglass);
    try {
        forms::DoEvents();
        if (!UtilFnc::ValidaForm(*this)) return;
        // Must precede ConectaFarlo, which sends this office with the logon.
        Globales::gAduanaActual = AcAduana.Text();
        if (!rt::Trim(Registry::RegGetString(Globales::gAppKey, "ver_info")).empty())
            BMain::InvalidaEstados();
        // ConectaFarlo has already shown its own box, so the dialog just stays open for another
        // try.
        if (!Inicio::ConectaFarlo(Globales::gVersion)) {
            gOk = false;
            return;
        }
        if (TekalSrv::GetDesMsg(true, gMsg)) {
            Version::PideFechaFutura();
            Version::RegistraPrimerConexion();
            gOk = true;
            BCompartido::GrabaFecUltCx();
            // A future date, when there is one, becomes the operation date of the database object.
            if (!Globales::gFechaFutura.empty())
                Globales::DataBase().SetOperDate(Globales::gFechaFutura);
        }
        Inicio::GrabaTekalId();
        reloj.Normal();
        Hide();
    } catch (const rt::Error& e) {
        // The normal pointer returns before the error box opens; the dialog stays visible
        // afterwards.
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}
