// The cash-guarantee form.
//
// "sd_gar2" request line 0: field 0 the identifier. Reply line 1: 0 first identity
// component, 1 office, 2 sequence, 3 check component, 4 importer, 5 category, 6 broker,
// 7 class, 8 type, 9 motive, 10 amount, 13 currency, 14 creation date, 15 state, 16 state
// date, 17 blocked flag (11, 12 and 18 unused); line 2 opens the deposit block, lines 3 to
// MaxLine-2 one deposit each (0 key: year 1-2, medium 9-10, number 11-19; 1 currency;
// 2 amount to apply; 3 pending balance), the last line closes it.
// "sd_cge" request: line 0 the guarantee (18 fields), "RGE", one line per deposit (key,
// currency, amount), "RGE", the installation identifier. Reply line 1: the identifier.
#include "revenue/frmConstitGtias.h"

#include <vector>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "revenue/frmConGtias.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tables/TipoDest.h"

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

namespace {

constexpr int32_t kTituloCge = 2100;
constexpr int32_t kFalloCge = 15;
constexpr const char* kAtencionPesos =
    "ATENCION: Si constituye garantías en Pesos no podrá afectarla a liquidaciones en dolares";
// Subitem positions in the deposits window's list. The reply carries the amount (field 2) before
// the balance (field 3), while the list shows the balance in 4 and the amount in 5, so the two
// must not be copied in sequence.
constexpr int kColSaldoCge = 4;
constexpr int kColImporteCge = 5;

// For the screen only: grouped thousands and two decimals. Amounts for the server go through
// PuntoCge.
std::string MilesCge(const rt::Decimal& d) { return rt::Format(d, "#,##0.00"); }

// Amounts travel with "." as the decimal point and no grouping.
std::string PuntoCge(const rt::Decimal& d) {
    // Traced: "1500,50" becomes "1500.50" and then "1500.5"; "500.00" is cut to "500." and the
    // bare point is dropped as well. Zeros are trimmed only when there is a point, otherwise a
    // whole 500 would be sent as 5. That point also guarantees that the loop stops.
    std::string t = d.ToString();
    for (char& c : t)
        if (c == ',') c = '.';
    // As a number's plain text: 500 and 12.5, not 500.00 and 12.50.
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
    }
    return t;
}

// Changes only the separators; the order of day, month and year stays as the label shows it.
std::string GuionesCge(std::string fecha) {
    for (char& c : fecha)
        if (c == '/') c = '-';
    return fecha;
}

CDataBase& BaseCge() { return Globales::DataBase(); }

// The guarantee type this form works with, looked up by its place in the TIPGAR table. The query
// opened from the identifier, the motive check and the currency check all use it, so they agree on
// the type.
std::string TipoEfectivo() { return BaseCge().PtrCNat("TIPGAR", 4); }

void DatoCge(forms::Label& l) {
    l.SetBorderStyle(forms::BorderStyle::FixedSingle);
    l.SetForeColor(forms::color::DarkBlue);
}

}  // namespace

frmConstitGtias::frmConstitGtias() : forms::Form("frmConstitGtias") {
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetMoveable(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(9060, 5700);

    for (forms::Label* l : {&lblImpExp, &lblCodCateg, &lblDesCateg, &lblCuitDesp, &lblDesDesp,
                            &lblFecCrea, &lblCodEstado, &lblEstado, &lblFecEstado, &lblClase,
                            &lblMotivo, &lblMoneda})
        DatoCge(*l);
    for (dorquin::Dorquin* c : {&dqnID, &dqnImpExp, &dqnClase, &dqnMotivo, &dqnMoneda}) {
        c->SetTypeMask(CK_TIPOS::TText);
        c->SetUpperCase(true);
    }
    dqnID.SetTypeOfList(CK_List::TButton);
    dqnID.SetButtonVisible(true);
    dqnImpExp.SetTypeOfList(CK_List::TWithoutList);
    dqnImpExp.SetButtonVisible(false);
    dqnImpExp.SetFixedLength(11);
    dqnImpExp.SetMaxLength(11);
    for (dorquin::Dorquin* c : {&dqnClase, &dqnMotivo}) {
        c->SetTypeOfList(CK_List::TValuesOfDB);
        c->SetButtonVisible(true);
        c->SetReValidate(true);
    }
    dqnMoneda.SetTypeOfList(CK_List::TValuesWithoutDB);
    dqnMoneda.SetButtonVisible(true);
    dqnImporte.SetAlignment(forms::Alignment::Right);
    dqnImporte.SetButtonVisible(false);
    cmdCancel.SetCancel(true);
    cmdCancel.SetCausesValidation(false);

    OnLoad.Connect([this] {
        // Puts the importer's label, field and name directly behind the identifier in the tab
        // order. Each step reads the index set by the one before, so the three lines cannot be
        // reordered.
        lblCartImpExp.SetTabIndex(dqnID.TabIndex() + 1);
        dqnImpExp.SetTabIndex(lblCartImpExp.TabIndex() + 1);
        lblImpExp.SetTabIndex(dqnImpExp.TabIndex() + 1);
        // Takes the title from gpOperModo, which must therefore be set before the form is loaded;
        // Abre does so.
        InitCarteles();
        dqnID.SetMaxLength(12);
        dqnImporte.SetTypeMask(CK_TIPOS::TDecimal);
        dqnImporte.SetNIntegers(10);
        dqnImporte.SetNDecimals(2);
        // With these identity parts empty and the sequence 0, ExecCGE leaves them out of the
        // request, as a new guarantee needs. LeeGarantia fills them for an existing one.
        gpCGarTip.clear();
        gpCGarExe.clear();
        gpCGarCle.clear();
        gpCGarTrf.clear();
        gpNGarSeq = 0;
    });
    OnUnload.Connect([this](int&) {
        // The deposits window belongs to this form and may be loaded without having been shown, so
        // it is unloaded along with it.
        if (depositos_ && depositos_->IsLoaded()) depositos_->Unload();
    });
    Campos::Conecta(dqnID, [this](bool& cancel) { LeeGarantia(cancel); });
    Campos::Conecta(dqnImpExp, [this](bool& cancel) { ValidaImpExp(cancel); });
    Campos::Conecta(dqnMoneda, [this](bool& cancel) { ValidaMoneda(cancel); });
    Campos::Conecta(dqnImporte, [this](bool& cancel) { ValidaImporte(cancel); });
    dqnClase.OnValidate.Connect([this](bool& cancel) {
        dqnClase.NewValidate(cancel);
        // A class changed after the motive checks the motive again at once; its messages
        // show, its result does not refuse the class.
        if (!cancel && !dqnMotivo.Text().empty()) {
            // The local flag is a cancel flag, hence the negation when it is stored. ValidaClase
            // has just withdrawn the motive's valid mark; this gives it back if the motive still
            // fits the new class.
            bool motivo = false;
            ValidaMotivo(motivo);
            dqnMotivo.SetIsTextOk(!motivo);
        }
    });
    dqnClase.OnValidateText.Connect([this](bool& cancel) { ValidaClase(cancel); });
    dqnMotivo.OnValidate.Connect([this](bool& cancel) {
        dqnMotivo.NewValidate(cancel);
        // Runs whatever the motive check decided. The exception for TStriking keeps the currency
        // as SetBaja left it when a guarantee is being deleted.
        if (dqnMoneda.TypeUse() != CK_TypeUse::TStriking)
            dqnMoneda.SetTypeUse(CK_TypeUse::TObligatory);
    });
    dqnMotivo.OnValidateText.Connect([this](bool& cancel) { ValidaMotivo(cancel); });
    dqnClase.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& colSel,
                                         int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(dqnClase, "CLAGAR", sql, colSel, colDesc, cols, 800, 2000);
    });
    dqnMotivo.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& colSel,
                                          int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        std::string fecha;
        TipoDest::ListaVigentes(dqnMotivo, "MGA", "CMGA", "LMGAABR", fecha, "DMGAEFF", "DMGAFIN",
                                sql, colSel, colDesc, cols, 800, 2500, 1, 0);
    });
    dqnMoneda.OnBeforeList.Connect([this](std::string&, std::string&, int16_t& colSel,
                                          int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        ado::RecordsetPtr rs;
        const rt::Variant hoy(rt::Date::Parse(BaseCge().OperDate()));
        // Offers only the currencies in force for the cash type. The interval is half open: a row
        // starting on the operation date is included, one whose end date is that same day is not.
        if (!BaseCge().GetRs("SELECT CCTMMON FROM CTM WHERE CCTM = ? AND DCTMEFF <= ? AND "
                             "DCTMFIN > ? ORDER BY CCTMMON",
                             {rt::Variant(TipoEfectivo()), hoy, hoy}, rs)) {
            Catalogo::MsgError(7012);
            return;
        }
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string mon = UtilFnc::NzStr(rs->Fields().Item("CCTMMON"));
            dqnMoneda.AddItem({rt::Variant(BaseCge().NatLNat("DEVPAG", mon)), rt::Variant(mon)});
        }
        rs->Close();
        // Rows are added as description, code. Column 1 is therefore the value to select and
        // column 0 its description, and the two entries of cols must keep that order.
        colSel = 1;
        colDesc = 0;
        cols = {dorquin::HFColList{"Descripción", 2500, 0, "Descripción"},
                dorquin::HFColList{"Código", 700, 0, "Código de Moneda"}};
    });
    dqnID.OnClickButton.Connect([this] { dqnID_ClickButton(); });
    cmdDep.OnClick.Connect([this] { cmdDep_Click(); });
    cmdOk.OnClick.Connect([this] { cmdOk_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
}

frmConstitGtias::~frmConstitGtias() = default;

void frmConstitGtias::Abre(int16_t oper, forms::Form& owner) {
    frmConstitGtias f;
    // Set before InitForm, because both the title written during the load and the use of each
    // field depend on it: 0 enters, 1 modifies, 2 deletes.
    f.gpOperModo = oper;
    f.InitForm(&owner);
    // OK and Cancel unload the form themselves; this covers a modal Show that ended in some other
    // way.
    if (f.IsLoaded()) f.Unload();
}

// Creates the deposits window on first use and loads it again if it was unloaded, without showing
// it. Callers can thus fill or read its list and record set even if the user never opened it.
frmDeposito& frmConstitGtias::Depositos() {
    if (!depositos_) depositos_ = std::make_unique<frmDeposito>(*this);
    if (!depositos_->IsLoaded()) depositos_->Load();
    return *depositos_;
}

rt::Decimal frmConstitGtias::Importe() const {
    const rt::Variant v = dqnImporte.Value();
    return Catalogo::ValorDecimal(v.IsEmpty() ? std::string() : v.ToString());
}

void frmConstitGtias::InitCarteles() {
    const char* titulos[] = {"Constitución de Garantías - Ingresar",
                             "Constitución de Garantías - Modificar",
                             "Constitución de Garantías - Suprimir"};
    // The titles are in the order of gpOperModo; the range test keeps any other value from
    // indexing outside the array.
    SetCaption(titulos[gpOperModo >= 0 && gpOperModo <= 2 ? gpOperModo : 0]);
    lblID.SetCaption("Identificador de Garantía:");
    lblCartImpExp.SetCaption("Importador/Exportador:");
    lblCartDesp.SetCaption("Despachante:");
    const std::pair<forms::Label*, const char*> carteles[] = {
        {&lblCartCateg, "Categoría:"},       {&lblCartFecCrea, "Fecha de Creación:"},
        {&lblCartEstado, "Estado:"},         {&lblCartFecEstado, "Fecha de Estado:"},
        {&lblCartClase, "Clase de Garantía"}, {&lblCartMotivo, "Motivo de Constitución:"},
        {&lblCartMoneda, "Código de Moneda:"}, {&lblCartImporte, "Importe de la Garantía:"}};
    for (const auto& [l, t] : carteles) l->SetCaption(t);
    cmdDep.SetCaption("&Depósitos");
    cmdOk.SetCaption(Recursos::LoadResString(12));
    cmdCancel.SetCaption(Recursos::LoadResString(13));
}

void frmConstitGtias::InitControles() {
    for (dorquin::Dorquin* c : {&dqnClase, &dqnMotivo, &dqnMoneda}) c->SetNColumns(2);
    if (gpOperModo == 0)
        SetIngreso();
    else if (gpOperModo == 1)
        SetModif();
    else
        SetBaja();
}

// For a new guarantee the user supplies no identifier; it comes back in the reply to "sd_cge". The
// state starts as place 1 of ETAGAR, with PtrNat returning the description and placing the code in
// codigo.
void frmConstitGtias::SetIngreso() {
    dqnID.SetTypeUse(CK_TypeUse::TStriking);
    for (dorquin::Dorquin* c : {&dqnImpExp, &dqnClase, &dqnMotivo, &dqnMoneda, &dqnImporte})
        c->SetTypeUse(CK_TypeUse::TObligatory);
    std::string codigo;
    lblEstado.SetCaption(BaseCge().PtrNat("ETAGAR", 1, codigo));
    lblCodEstado.SetCaption(codigo);
}

// The importer is not open to change here: it comes from the guarantee that LeeGarantia reads.
void frmConstitGtias::SetModif() {
    dqnID.SetTypeUse(CK_TypeUse::TObligatory);
    dqnImpExp.SetTypeUse(CK_TypeUse::TStriking);
    for (dorquin::Dorquin* c : {&dqnClase, &dqnMotivo, &dqnMoneda, &dqnImporte})
        c->SetTypeUse(CK_TypeUse::TObligatory);
}

// Only the identifier is asked for; the other fields are filled by LeeGarantia, and ExecCGE sends
// them back with the deletion flag.
void frmConstitGtias::SetBaja() {
    dqnID.SetTypeUse(CK_TypeUse::TObligatory);
    for (dorquin::Dorquin* c : {&dqnImpExp, &dqnClase, &dqnMotivo, &dqnMoneda, &dqnImporte})
        c->SetTypeUse(CK_TypeUse::TStriking);
}

void frmConstitGtias::InitForm(forms::Form* owner) {
    // Must come first: the load clears the gpCGar* members, so the blocked flag set further down
    // would be lost if the order were reversed.
    Load();
    InitControles();
    lblCuitDesp.SetCaption(Globales::gCuit);
    lblDesDesp.SetCaption(Globales::gDescHabil);
    lblFecCrea.SetCaption(BaseCge().OperDate());
    lblFecEstado.SetCaption(BaseCge().OperDate());
    // A new guarantee starts as not blocked; LeeGarantia replaces this with the flag the server
    // holds.
    gpCGarTrf = Globales::gCodNo;
    // Tells ValidaImpExp that an accepted importer discards the deposits collected so far.
    gpMod = true;
    dqnID.SetMaxLength(12);
    Show(forms::ShowMode::Modal, owner ? owner : Globales::gFMain);
}

// Record set, list and total have to go together. If the record set stayed, DepositosDelPedido
// would find it open and send the previous importer's deposits although the window shows none.
void frmConstitGtias::DescartaDepositos() {
    frmDeposito& d = Depositos();
    d.gRsDep.reset();
    d.lstDepos.Clear();
    d.lblNumero.SetCaption("0");
}

void frmConstitGtias::ValidaImpExp(bool& cancel) {
    cancel = true;
    try {
        forms::Hourglass reloj;
        std::vector<std::string> datos;
        std::string error;
        if (!TekalSrv::ConsultaImpExp(CuitImpExp(), datos, true, error)) {
            // A failed lookup also clears the name and category, so the data of the importer
            // accepted before does not stand beside the new CUIT.
            lblImpExp.SetCaption("");
            lblCodCateg.SetCaption("");
            lblDesCateg.SetCaption("");
            return;
        }
        lblImpExp.SetCaption(datos.size() > 5 ? datos[5] : std::string());
        lblCodCateg.SetCaption(datos.empty() ? std::string() : datos[0]);
        lblDesCateg.SetCaption(BaseCge().NatLNat("CATTIT", lblCodCateg.Caption()));
        // Deposits chosen under one importer do not carry over to the next. LeeGarantia turns
        // gpMod off around its own call, because by then it has already listed the deposits of the
        // guarantee being read.
        if (gpMod) DescartaDepositos();
        cancel = false;
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

// Has no handler of its own, so a database error goes on to the caller. A class is valid when
// CLAGAR has a description for it.
void frmConstitGtias::ValidaClase(bool& cancel) {
    cancel = true;
    forms::Hourglass reloj;
    const std::string desc = BaseCge().NatLNat("CLAGAR", dqnClase.Value().ToString());
    reloj.Normal();
    if (desc.empty()) return Catalogo::MsgError(7005);
    lblClase.SetCaption(desc);
    // The motive's rules depend on the class, so an earlier approval no longer counts. The
    // OnValidate handler of dqnClase then checks the motive again if there is one.
    dqnMotivo.SetIsTextOk(false);
    cancel = false;
}

// Gives the motive's abbreviation for the label, or an empty text when ValidaRef does not accept
// the code; it shows no message, which is left to the caller.
std::string frmConstitGtias::MotivoAbr(const std::string& motivo) {
    std::string fecha;
    ado::RecordsetPtr rs;
    if (!BaseCge().ValidaRef("MGA", "CMGA", motivo, fecha, "DMGAEFF", "DMGAFIN", rs)) return {};
    const std::string abr = UtilFnc::NzStr(rs->Fields().Item("LMGAABR"));
    rs->Close();
    return abr;
}

void frmConstitGtias::ValidaMotivo(bool& cancel) {
    cancel = true;
    try {
        forms::Hourglass reloj;
        // Also stores the type for the request, where ExecCGE sends it as field 8.
        gpCGarTip = TipoEfectivo();
        const std::string motivo = dqnMotivo.Value().ToString();
        std::string fecha;
        ado::RecordsetPtr rs;
        // The motive must be in force in combination with the cash type, not merely exist; the row
        // found also says, in TCMTREQ, what the next check needs.
        if (!BaseCge().ValidaRefCompuestos("CMT", "CCMTMOT", motivo, "CCMTTIP", gpCGarTip, fecha,
                                           "DCMTEFF", "DCMTFIN", rs)) {
            reloj.Normal();
            return Catalogo::MsgError(7007);
        }
        const std::string requiere = UtilFnc::NzStr(rs->Fields().Item("TCMTREQ"));
        rs->Close();
        // Only the motive at place 10 of MOTGAR has extra rules. With TCMTREQ at yes it is refused
        // with 7013 for any class; with no, it is refused with 7020 only for the class at place 2
        // of CLAGAR. Other motives go straight to the label.
        if (BaseCge().NatPtr("MOTGAR", motivo) == 10) {
            reloj.Normal();
            if (requiere == Globales::gCodSi) return Catalogo::MsgError(7013);
            if (requiere == Globales::gCodNo &&
                dqnClase.Value().ToString() == BaseCge().PtrCNat("CLAGAR", 2))
                return Catalogo::MsgError(7020);
        }
        lblMotivo.SetCaption(MotivoAbr(motivo));
        cancel = false;
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmConstitGtias::ValidaMoneda(bool& cancel) {
    cancel = true;
    try {
        forms::Hourglass reloj;
        gpCGarTip = TipoEfectivo();
        const std::string moneda = Moneda();
        std::string fecha;
        ado::RecordsetPtr rs;
        // The currency is valid only paired with the cash type, in the same CTM table that feeds
        // its list.
        if (!BaseCge().ValidaRefCompuestos("CTM", "CCTM", gpCGarTip, "CCTMMON", moneda, fecha,
                                           "DCTMEFF", "DCTMFIN", rs)) {
            reloj.Normal();
            lblMoneda.SetCaption("");
            return Catalogo::MsgError(7012);
        }
        rs->Close();
        lblMoneda.SetCaption(BaseCge().NatLNat("DEVPAG", moneda));
        const bool pesos = moneda == BaseCge().PtrCNat("DEVPAG", 2);
        reloj.Normal();
        // A notice, not a refusal: the currency is accepted once the user closes the box.
        if (pesos) forms::MsgBox(kAtencionPesos, forms::mb::OKOnly, "Informacion");
        cancel = false;
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmConstitGtias::ValidaImporte(bool& cancel) {
    // Zero and negative amounts are refused; the amount must be strictly positive.
    cancel = !(Importe() > rt::Decimal());
    if (cancel) Catalogo::MsgError(7008);
}

void frmConstitGtias::dqnID_ClickButton() {
    try {
        std::string estado;
        BaseCge().PtrNat("ETAGAR", 1, estado);
        // Restricts the query to cash guarantees in the state at place 1 of ETAGAR. If it is
        // closed without a guarantee having been handed back, the identifier becomes empty.
        const later::frmConGtias::Garantia g =
            frmConGtias::Abre(estado, TipoEfectivo(), *this);
        dqnID.SetText(g.gpCGAR_IGAR);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// Reads the guarantee in two stages: the reply is checked first, and only then are members,
// deposits and fields filled. A guarantee refused by the first checks therefore leaves the form as
// it was, apart from the cleaned identifier.
void frmConstitGtias::LeeGarantia(bool& cancel) {
    cancel = true;
    forms::Hourglass reloj;
    try {
        std::string id = dqnID.Text();
        UtilFnc::LimpiaTexto(id);
        dqnID.SetValue(rt::Variant(id));
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, id);
        std::string error;
        if (!TekalSrv::CallSrv("sd_gar2", *buf, kTituloCge, kFalloCge, error)) return;
        std::string sufijo;
        // The status line alone means that the server found no such guarantee for the identifier.
        if (buf->MaxLine() == 1) {
            reloj.Normal();
            std::string s2;
            forms::MsgBox(Catalogo::GetErrMsg(7003, sufijo), forms::mb::OKOnly | forms::mb::Critical,
                          Catalogo::GetErrMsg(42, s2));
            return;
        }
        // The guarantee must belong to the connected broker and, in the next check, to the
        // connected customs office, since ExecCGE sends its changes under the current office.
        if (buf->GetField(1, 6) != Globales::gCuit) {
            reloj.Normal();
            forms::MsgBox("La garantía no corresponde al despachante de conexión.",
                          forms::mb::OKOnly | forms::mb::Critical);
            return;
        }
        if (buf->GetField(1, 1) != Globales::gAduanaActual) {
            reloj.Normal();
            forms::MsgBox("La garantía no corresponde a la Aduana de conexión.",
                          forms::mb::OKOnly | forms::mb::Critical);
            return;
        }
        const int16_t ultima = buf->MaxLine();
        rt::Decimal suma;
        const bool conDepositos = buf->GetField(3, 0) != buf->GetField(2, 0);
        if (conDepositos) {
            // State and blocking are tested only for a guarantee that has deposits: it must be at
            // place 1 of ETAGAR (else 7009) and not blocked (else 7010).
            if (BaseCge().NatPtr("ETAGAR", buf->GetField(1, 15)) != 1) {
                reloj.Normal();
                return Catalogo::MsgError(7009);
            }
            if (buf->GetField(1, 17) == Globales::gCodSi) {
                reloj.Normal();
                return Catalogo::MsgError(7010);
            }
        }
        // The identity parts are kept because ExecCGE has to send them back for the server to
        // recognise the same guarantee.
        gpCGarExe = buf->GetField(1, 0);
        gpNGarSeq = static_cast<int32_t>(UtilFnc::DecimalPunto(buf->GetField(1, 2)).ToDouble());
        gpCGarCle = buf->GetField(1, 3);
        gpCGarTip = buf->GetField(1, 8);
        gpCGarTrf = buf->GetField(1, 17);
        frmDeposito& dep = Depositos();
        if (conDepositos) {
            dep.lstDepos.Clear();
            // Skips the closing line. With MaxLine 7 the lines are 0 to 6: deposits on 3, 4 and 5,
            // the closing line on 6.
            for (int16_t l = 3; l <= ultima - 2; ++l) {
                const std::string clave = buf->GetField(l, 0);
                // Positions count from 0 here, so 8 and 10 are characters 9 and 11 of the key. A
                // key too short for a part gives an empty text, where substr alone would throw
                // once the start lies beyond the end.
                auto parte = [&](size_t desde, size_t n) {
                    return clave.size() > desde ? clave.substr(desde, n) : std::string();
                };
                forms::ListItem& fila = dep.lstDepos.AddItem(parte(0, 2));
                fila.SetSubItem(1, parte(8, 2));
                fila.SetSubItem(2, parte(10, 9));
                fila.SetSubItem(3, buf->GetField(l, 1));
                const std::string importe = MilesCge(UtilFnc::DecimalPunto(buf->GetField(l, 2)));
                fila.SetSubItem(kColImporteCge, importe);
                fila.SetSubItem(kColSaldoCge, MilesCge(UtilFnc::DecimalPunto(buf->GetField(l, 3))));
                fila.SetTag("1");
                // Adds the amount as formatted for the row, so the total matches the sum of what
                // the user sees.
                suma = suma + Catalogo::ValorDecimal(importe);
            }
            dep.lblNumero.SetCaption(MilesCge(suma));
        }
        // The importer's check keeps the deposits that came with the guarantee.
        bool impexp = false;
        {
            // Set again however the check ends: the database out of reach raises from it.
            struct Vuelve {
                bool& mod;
                ~Vuelve() { mod = true; }
            } vuelve{gpMod};
            gpMod = false;
            // Setting the value is followed by a direct call to the check, which brings the
            // importer's name and category. Its answer arrives in impexp and is kept apart from
            // this method's own cancel.
            dqnImpExp.SetValue(rt::Variant(buf->GetField(1, 4)));
            ValidaImpExp(impexp);
        }
        if (impexp) return;
        // The check was called directly and not through the field, so the field has to be marked
        // as valid by hand or ValidaForm could still reject it.
        dqnImpExp.SetIsTextOk(true);
        const std::string moneda = buf->GetField(1, 13);
        dqnMoneda.SetValue(rt::Variant(moneda));
        lblMoneda.SetCaption(BaseCge().NatLNat("DEVPAG", moneda));
        // The category stored with the guarantee replaces the one the lookup has just written;
        // this label is what ExecCGE sends as field 5.
        lblCodCateg.SetCaption(buf->GetField(1, 5));
        lblCuitDesp.SetCaption(buf->GetField(1, 6));
        lblDesDesp.SetCaption(Globales::gDescHabil);
        dqnClase.SetValue(rt::Variant(buf->GetField(1, 7)));
        lblClase.SetCaption(BaseCge().NatLNat("CLAGAR", buf->GetField(1, 7)));
        dqnMotivo.SetValue(rt::Variant(buf->GetField(1, 9)));
        lblMotivo.SetCaption(MotivoAbr(buf->GetField(1, 9)));
        lblFecCrea.SetCaption(buf->GetField(1, 14));
        lblCodEstado.SetCaption(buf->GetField(1, 15));
        lblEstado.SetCaption(BaseCge().NatLNat("ETAGAR", buf->GetField(1, 15)));
        lblFecEstado.SetCaption(buf->GetField(1, 16));
        dqnImporte.SetValue(rt::Variant(UtilFnc::DecimalPunto(buf->GetField(1, 10))));
        // These values come from the server and have not passed through the fields' own checks.
        // Marking them as valid lets a guarantee be saved or deleted without the user visiting
        // each field.
        for (dorquin::Dorquin* c : {&dqnClase, &dqnMotivo, &dqnMoneda, &dqnImporte})
            c->SetIsTextOk(true);
        // Repeated outside the deposits branch so that a guarantee without deposits shows a total
        // of zero.
        dep.lblNumero.SetCaption(MilesCge(suma));
        if (moneda == BaseCge().PtrCNat("DEVPAG", 2)) {
            reloj.Normal();
            forms::MsgBox(kAtencionPesos, forms::mb::OKOnly | forms::mb::Information, "Informacion");
        }
        // From here on the form holds this guarantee, so the identifier gets the use that
        // SetIngreso and SetBaja give to fields the user does not supply.
        dqnID.SetTypeUse(CK_TypeUse::TStriking);
        cancel = false;
    } catch (const rt::Error& e) {
        reloj.Normal();
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

// The deposits the request sends: the window's record set, filled from its list when it
// is absent or not yet opened (so every deposit goes under the office of the key "sd_cma"
// found it by). What a cancelled deposits window left on screen is not among them.
ado::Recordset& frmConstitGtias::DepositosDelPedido() {
    frmDeposito& dep = Depositos();
    // The set is built first if it is missing, and filled only if it is not open. An open one is
    // returned as it is, so the deposits that VerifDepositos adds up are the same ones ExecCGE
    // sends.
    if (!dep.gRsDep) dep.ArmaRecordset();
    if (dep.gRsDep->State() != ado::adStateOpen) dep.GrabaRecordset();
    return *dep.gRsDep;
}

bool frmConstitGtias::VerifDepositos() {
    ado::Recordset& rs = DepositosDelPedido();
    rt::Decimal total;
    // MoveFirst fails on an empty ADO record set, hence the count test; without deposits the total
    // stays at zero.
    if (rs.RecordCount() > 0)
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) total = total + rs.Value("impo").ToDecimal();
    // The match must be exact: an amount of 1500 passes with deposits of 1000 and 500, while 1000
    // and 400 give 7019 and nothing is sent.
    if (Importe() == total) return true;
    Catalogo::MsgError(7019);
    return false;
}

std::string frmConstitGtias::DescOper() const {
    switch (gpOperModo) {
        case 0: return "Ingresada";
        case 1: return "Modificada";
        case 2: return "Eliminada";
        default: return {};
    }
}

// Returns true only after the server has confirmed with an identifier, and cmdOk_Click closes the
// form on that result alone. pBgarblo travels as field 16: the yes code deletes the guarantee, the
// no code enters or modifies it.
bool frmConstitGtias::ExecCGE(const std::string& pBgarblo) {
    if (!VerifDepositos()) return false;
    forms::Hourglass reloj;
    auto buf = later::NewSrvBuf();
    buf->Clear();
    // The parts a new guarantee does not have yet are not set at all. The remaining fields keep
    // their positions, because each one is addressed by number.
    if (!gpCGarExe.empty()) buf->SetField(0, 0, gpCGarExe);
    buf->SetField(0, 1, Globales::gAduanaActual);
    if (gpNGarSeq != 0) buf->SetField(0, 2, std::to_string(gpNGarSeq));
    if (!gpCGarCle.empty()) buf->SetField(0, 3, gpCGarCle);
    buf->SetField(0, 4, CuitImpExp());
    buf->SetField(0, 5, lblCodCateg.Caption());
    buf->SetField(0, 6, lblCuitDesp.Caption());
    buf->SetField(0, 7, dqnClase.Value().ToString());
    buf->SetField(0, 8, gpCGarTip);
    buf->SetField(0, 9, dqnMotivo.Value().ToString());
    buf->SetField(0, 10, PuntoCge(Importe()));
    // From here the request positions differ from those LeeGarantia reads: currency 11 against 13,
    // creation date 12 against 14, state 13 against 15, state date 14 against 16 and blocked flag
    // 15 against 17.
    buf->SetField(0, 11, Moneda());
    buf->SetField(0, 12, GuionesCge(lblFecCrea.Caption()));
    buf->SetField(0, 13, lblCodEstado.Caption());
    buf->SetField(0, 14, GuionesCge(lblFecEstado.Caption()));
    buf->SetField(0, 15, gpCGarTrf);
    buf->SetField(0, 16, pBgarblo);
    if (!dqnID.Text().empty()) buf->SetField(0, 17, dqnID.Text());
    buf->SetField(1, 0, "RGE");
    // The deposits the check above added up, each under the office of its key.
    ado::Recordset& rs = DepositosDelPedido();
    int16_t l = 2;
    const std::string aduana = BaseCge().PtrCNat("ADUCEN", 0);
    if (rs.RecordCount() > 0) {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++l) {
            auto campo = [&](const char* n) { return rt::Trim(UtilFnc::NzStr(rs.Fields().Item(n))); };
            // Joins the key in fixed order: year, office, currency, medium, number. The parts are
            // trimmed because the key is read by character position, and padding in one would
            // displace those after it.
            buf->SetField(l, 0, campo("ano") + aduana + campo("mone") + campo("medio") +
                                    campo("depo"));
            buf->SetField(l, 1, campo("mone"));
            buf->SetField(l, 2, PuntoCge(rs.Value("impo").ToDecimal()));
        }
    }
    buf->SetField(l, 0, "RGE");
    buf->SetField(l + 1, 0, TekalInfo::GetTekalId());
    std::string error;
    // The same buffer carries the request out and the answer back, so what is read from buf after
    // this call is the server's reply.
    if (!TekalSrv::CallSrv("sd_cge", *buf, kTituloCge, kFalloCge, error)) return false;
    reloj.Normal();
    std::string sufijo;
    // The status line alone means a refusal. Its field 1 is shown as the message, and returning
    // false keeps the form open with the data entered.
    if (buf->MaxLine() == 1) {
        forms::MsgBox(buf->GetField(0, 1), forms::mb::OKOnly | forms::mb::Critical,
                      Catalogo::GetErrMsg(49, sufijo));
        return false;
    }
    forms::MsgBox("Garantía ID: " + buf->GetField(1, 0) + "\r\n" + DescOper(),
                  forms::mb::OKOnly | forms::mb::Information, "Constitución de Garantías");
    return true;
}

void frmConstitGtias::cmdDep_Click() {
    try {
        // The deposits window opens only once the whole form is valid.
        if (!UtilFnc::ValidaForm(*this)) return;
        Depositos().InitForm();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmConstitGtias::cmdOk_Click() {
    try {
        if (!UtilFnc::ValidaForm(*this)) return;
        // The form is unloaded only after a confirmed operation; a mismatch in the deposits or a
        // refusal by the server leaves it open so the user can correct the data.
        if (ExecCGE(gpOperModo == 2 ? Globales::gCodSi : Globales::gCodNo)) Unload();
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e, Globales::kTitulo);
    }
}

// Unloads instead of hiding, since Abre reads no result from this form.
void frmConstitGtias::cmdCancel_Click() { Unload(); }
