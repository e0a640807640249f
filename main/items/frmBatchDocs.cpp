#include "items/frmBatchDocs.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/frmErroresComp.h"
#include "core/later/BatchFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/CAraCallCampos.h"
#include "items/CamposItem.h"
#include "items/ItemDb.h"
#include "items/PresupDoc.h"
#include "rt/error.h"
#include "rt/text.h"

namespace items {

namespace {

using campos::Atrapa;
using dorquin::CK_TypeUse;

// Positions inside the frame, in twips.
constexpr int kFila = 2520;
constexpr int kBotones = 3240;

// The item number as the tables keep it ("0003").
std::string CuatroDigitos(long nart) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04ld", nart);
    return buf;
}

long NartDe(ado::Recordset& rs) {
    return rs.Value("NART").ToLong();
}

void Foco(forms::Control& c) {
    if (c.CanFocus()) c.SetFocus();
}

bool Vacio(const ado::RecordsetPtr& rs) {
    return rs->Bof() && rs->Eof();
}

void SinFiltro(ado::Recordset& rs) {
    rs.SetFilter(rt::Variant(int32_t(ado::adFilterNone)));
}

[[noreturn]] void SinObjeto(const char* que) {
    rt::Raise(91, "frmBatch",
              std::string("Object variable or With block variable not set (") + que + ")");
}

}  // namespace

frmBatchDocs::frmBatchDocs(forms::Form& f)
    : form(f),
      fraDocs(f.Add<forms::Frame>("fraDocs", {75, 840, 9360, 3795})),
      lstBody(f.AddTo<forms::ListView>(fraDocs, "lstBody", {120, 240, 9120, 1935})),
      lblDoc(f.AddTo<forms::Label>(fraDocs, "lblDoc", {120, kFila - 255, 1815, 225})),
      lblTXTDoc(f.AddTo<forms::Label>(fraDocs, "lblTXTDoc", {120, kFila, 1815, 315})),
      lblDesc(f.AddTo<forms::Label>(fraDocs, "lblDesc", {2055, kFila - 255, 3735, 225})),
      lblTXTDesc(f.AddTo<forms::Label>(fraDocs, "lblTXTDesc", {2055, kFila, 3735, 315})),
      lblPres(f.AddTo<forms::Label>(fraDocs, "lblPres", {5910, kFila - 255, 1095, 225})),
      dqnPresen(f.AddTo<dorquin::Dorquin>(fraDocs, "dqnPresen", {5910, kFila, 1095, 315})),
      lblRef(f.AddTo<forms::Label>(fraDocs, "lblRef", {7125, kFila - 255, 2115, 225})),
      dqnRef(f.AddTo<dorquin::Dorquin>(fraDocs, "dqnRef", {7125, kFila, 2115, 315})),
      cmdAnt(f.AddTo<forms::CommandButton>(fraDocs, "cmdAnt", {120, kBotones, 1380, 435})),
      cmdSig(f.AddTo<forms::CommandButton>(fraDocs, "cmdSig", {1620, kBotones, 1380, 435})),
      cmdInsert(f.AddTo<forms::CommandButton>(fraDocs, "cmdInsert", {6420, kBotones, 1380, 435})),
      cmdOk(f.AddTo<forms::CommandButton>(fraDocs, "cmdOk", {7860, kBotones, 1380, 435})) {
    fraDocs.SetVisible(false);
    fraDocs.SetCaption(Recursos::LoadResString(611));
    lblDoc.SetCaption(Recursos::LoadResString(575));
    lblDesc.SetCaption(Recursos::LoadResString(576));
    lblPres.SetCaption(Recursos::LoadResString(577));
    lblRef.SetCaption(Recursos::LoadResString(578));
    cmdAnt.SetCaption("<<   A&nterior");
    cmdSig.SetCaption("Si&guiente   >>");
    cmdInsert.SetCaption(Recursos::LoadResString(580));
    cmdOk.SetCaption(Recursos::LoadResString(12));
    cmdInsert.SetEnabled(false);
    cmdOk.SetEnabled(false);
    lstBody.SetView(forms::ListViewMode::Report);
    lstBody.SetFullRowSelect(true);
    lstBody.SetHideSelection(false);
    lstBody.AddColumn(Recursos::LoadResString(575), 3105.07);
    lstBody.AddColumn(Recursos::LoadResString(576), 2849.95);
    lstBody.AddColumn(Recursos::LoadResString(577), 900.28);
    lstBody.AddColumn(Recursos::LoadResString(578), 2069.86);
    lstBody.AddColumn("", 0);  // the tariff's answer, not shown
    dqnPresen.SetNColumns(2);
    dqnPresen.SetTypeOfList(dorquin::CK_List::TValuesOfDB);
    dqnRef.SetMaxLength(39);
    dqnRef.SetButtonVisible(false);
    dqnRef.SetTypeOfList(dorquin::CK_List::TWithoutList);
    dqnRef.SetUpperCase(false);

    lstBody.OnDblClick.Connect([this] { Atrapa([this] { lstBody_DblClick(); }); });
    dqnPresen.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& sel,
                                          int16_t& des, std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(dqnPresen, "TABON", sql, sel, des, cols, 800, 2000);
    });
    dqnPresen.OnValidateText.Connect([this](bool& cancel) { dqnPresen_ValidateText(cancel); });
    dqnPresen.OnValidate.Connect([this](bool& cancel) { dqnPresen_Validate(cancel); });
    dqnPresen.OnLostFocus.Connect([this] { Atrapa([this] { dqnPresen_LostFocus(); }); });
    dqnRef.OnValidate.Connect([this](bool& cancel) { dqnRef.NewValidate(cancel); });
    cmdAnt.OnClick.Connect([this] { Mueve("<"); });
    cmdSig.OnClick.Connect([this] { Mueve(">"); });
    cmdInsert.OnClick.Connect([this] { Atrapa([this] { cmdInsert_Click(); }); });
    cmdOk.OnClick.Connect([this] { cmdOk_Click(); });
}

std::string frmBatchDocs::Titulo(const std::string& nartext) const {
    return Recursos::LoadResString(611) + " - " + Recursos::LoadResString(603) + ": " + nartext +
           " - " + Recursos::LoadResString(364) + " " +
           Globales::DataBase().NatLNat("STADDT", Globales::gCodInvalido);
}

bool frmBatchDocs::Presenta() {
    gRsDocs = PresupDoc::Abre();
    if (Vacio(gRsDocs)) {
        gRsDocs.reset();
        return false;
    }
    gNartDoc = static_cast<int16_t>(NartDe(*gRsDocs));
    const std::string nartext = UtilFnc::NzStr(gRsDocs->Value("NARTEXT"));
    gRsDocs->SetFilter(rt::Variant(PresupDoc::CriterioNart(gNartDoc)));
    if (!BatchFnc::CargaListaDocs(lstBody, *gRsDocs)) {
        gRsDocs.reset();
        return false;
    }
    SinFiltro(*gRsDocs);
    fraDocs.SetVisible(true);
    fraDocs.SetCaption(Titulo(nartext));
    return true;
}

void frmBatchDocs::Cierra() {
    if (gRsDocs && gRsDocs->State() != ado::adStateClosed) gRsDocs->Close();
    gRsDocs.reset();
    PresupDoc::Borra();
}

void frmBatchDocs::Botones(bool mover, bool insertar) {
    cmdOk.SetEnabled(mover);
    cmdAnt.SetEnabled(mover);
    cmdSig.SetEnabled(mover);
    cmdInsert.SetEnabled(insertar);
}

std::string frmBatchDocs::Presencia() const {
    return UtilFnc::NzStr(dqnPresen.Value());
}

// ---- Moving between the waiting items ----

void frmBatchDocs::Mueve(const std::string& direccion) {
    Atrapa([&] { MueveBatch(direccion); });
}

void frmBatchDocs::MueveBatch(const std::string& direccion) {
    Botones(true, false);
    Foco(cmdSig);
    if (!gRsDocs) SinObjeto("gRsDocs");
    if (!Vacio(gRsDocs)) {
        gRsDocs->SetFilter(rt::Variant(Filtro(direccion)));
        gRsDocs->MoveFirst();
        gNartDoc = static_cast<int16_t>(NartDe(*gRsDocs));
        fraDocs.SetCaption(Titulo(UtilFnc::NzStr(gRsDocs->Value("NARTEXT"))));
        lstBody.Clear();
        if (!BatchFnc::CargaListaDocs(lstBody, *gRsDocs)) {
            gRsDocs->Close();
            gRsDocs.reset();
            return;
        }
    }
    SinFiltro(*gRsDocs);
}

std::string frmBatchDocs::Filtro(const std::string& direccion) {
    SinFiltro(*gRsDocs);
    gRsDocs->SetFilter(rt::Variant("NART " + direccion + " " + std::to_string(gNartDoc)));
    if (Vacio(gRsDocs)) {
        SinFiltro(*gRsDocs);
        return PresupDoc::CriterioNart(gNartDoc);
    }
    if (direccion == "<")
        gRsDocs->MoveLast();
    else
        gRsDocs->MoveFirst();
    const std::string filtro = PresupDoc::CriterioNart(NartDe(*gRsDocs));
    SinFiltro(*gRsDocs);
    return filtro;
}

// ---- Opening and confirming a document ----

void frmBatchDocs::lstBody_DblClick() {
    if (lstBody.ItemCount() == 0 || !lblTXTDoc.Caption().empty() || !lstBody.SelectedItem()) return;
    forms::ListItem& fila = *lstBody.SelectedItem();
    lblTXTDoc.SetCaption(fila.Tag());
    lblTXTDesc.SetCaption(fila.Text());
    dqnPresen.SetTypeUse(CK_TypeUse::TObligatory);
    gDocMon = fila.SubItem(1);
    dqnPresen.SetValue(rt::Variant(fila.SubItem(2)));
    dqnRef.SetValue(rt::Variant(fila.SubItem(3)));
    respuesta_ = fila.SubItem(4);
    dqnRef.SetTypeUse(CK_TypeUse::TOptional);
    lstBody.RemoveItem(fila.Index());
    Botones(false, true);
    if (gDocMon == Globales::DataBase().PtrLNat("DOCMOM", 2) && dqnPresen.Text().empty()) {
        dqnPresen.SetValue(rt::Variant(Globales::gCodNo));
        dqnRef.SetTypeUse(CK_TypeUse::TForbidden);
    }
    Foco(dqnPresen);
}

// The presence's check goes the form's way (campos::Atrapa): the database out of reach is
// shown once by the form and lets the broker leave the field at the next gesture, and
// "&Insertar" and "&Aceptar" check it again. The rule gives the number of its refusal, whose
// message box raises the database out of reach rather than showing it (Catalogo::MsgError).
void frmBatchDocs::dqnPresen_ValidateText(bool& cancel) {
    Atrapa(cancel, [&] {
        std::string codigo = "0";
        cancel = !later::BatchFnc::ValidaPresencia(Presencia(), codigo);
        if (!cancel) return;
        Catalogo::MsgError(static_cast<int32_t>(rt::Variant(codigo).ToLong()));
    });
}

void frmBatchDocs::dqnPresen_Validate(bool& cancel) {
    // Moving the focus from here validates this field again: that pass has nothing to do.
    if (validando_) return;
    validando_ = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{validando_};
    Atrapa(cancel, [&] {
        dqnPresen.NewValidate(cancel);
        if (cancel) return;
        if (Presencia() == Globales::gCodSi) {
            dqnRef.SetTypeUse(CK_TypeUse::TObligatory);
            Foco(dqnRef);
        } else {
            dqnRef.SetTypeUse(CK_TypeUse::TOptional);
            if (cmdInsert.Enabled()) Foco(cmdInsert);
        }
    });
}

void frmBatchDocs::dqnPresen_LostFocus() {
    if (!dqnPresen.IsTextOk()) return;
    if (Presencia() == Globales::gCodSi) {
        dqnRef.SetTypeUse(CK_TypeUse::TObligatory);
        Foco(dqnRef);
    } else if (Presencia() == Globales::gCodNo) {
        dqnRef.SetTypeUse(CK_TypeUse::TForbidden);
        if (cmdInsert.Enabled()) Foco(cmdInsert);
    }
}

void frmBatchDocs::cmdInsert_Click() {
    if (!UtilFnc::ValidaForm(form)) return;
    const std::string presencia = Presencia();
    if ((respuesta_ == "SI" && presencia == Globales::gCodNo) ||
        (respuesta_ == "NO" && presencia == Globales::gCodSi)) {
        Catalogo::MsgError(71);
        Foco(dqnPresen);
        return;
    }
    if (presencia != Globales::gCodSi &&
        BatchFnc::DocumentoRequerido(lblTXTDoc.Caption(), respuesta_)) {
        Catalogo::MsgError(2230);
        Foco(dqnPresen);
        return;
    }
    UpdDoc();
    BatchFnc::InsertaDocLista(lstBody, lblTXTDesc.Caption(), gDocMon, presencia,
                              UtilFnc::NzStr(dqnRef.Value()), respuesta_, lblTXTDoc.Caption());
    lblTXTDoc.SetCaption("");
    lblTXTDesc.SetCaption("");
    dqnPresen.SetValue(rt::Variant(std::string()));
    dqnPresen.SetTypeUse(CK_TypeUse::TForbidden);
    dqnRef.SetTypeUse(CK_TypeUse::TForbidden);
    Botones(true, false);
    Foco(cmdSig);
}

void frmBatchDocs::UpdDoc() {
    if (!gRsDocs) SinObjeto("gRsDocs");
    gRsDocs->MoveFirst();
    gRsDocs->SetFilter(rt::Variant(PresupDoc::CriterioNart(gNartDoc)));
    gRsDocs->Find(PresupDoc::CriterioTexto("TAG", lblTXTDoc.Caption()));
    gRsDocs->SetValue("PRESENCIA", rt::Variant(rt::Left(Presencia(), PresupDoc::kPresencia)));
    gRsDocs->SetValue("REFERENCIA", rt::Variant(rt::Left(UtilFnc::NzStr(dqnRef.Value()),
                                                         PresupDoc::kReferencia)));
    gRsDocs->Update();
    gRsDocs->UpdateBatch();
    PresupDoc::Guarda(*gRsDocs);
}

bool frmBatchDocs::FaltanDatos() {
    for (int i = 1; i <= lstBody.ItemCount(); ++i) {
        const std::string p = lstBody.Item(i).SubItem(2);
        if (p != Globales::gCodSi && p != Globales::gCodNo) return true;
    }
    return false;
}

// ---- Accepting ----

void frmBatchDocs::Mensaje(const std::string& texto, const std::string& nartext) {
    forms::MsgBox(texto + " - " + Recursos::LoadResString(603) + ": " + nartext,
                  forms::mb::OKOnly | forms::mb::Critical, Recursos::LoadResString(562));
}

bool frmBatchDocs::VerificaDocs() {
    const bool bien = rt::Extending("frmBatch.VerificaDocs", [this] { return Verifica(); });
    if (!bien) {
        Foco(lstBody);
        forms::SetScreenMousePointer(forms::MousePointer::Default);
    }
    return bien;
}

bool frmBatchDocs::Verifica() {
    if (!gRsDocs) SinObjeto("gRsDocs");
    ado::Recordset& rs = *gRsDocs;
    rs.SetFilter(rt::Variant(PresupDoc::CriterioTexto("PRESENCIA", "")));
    if (!Vacio(gRsDocs)) {
        Mensaje(Recursos::LoadResString(587), UtilFnc::NzStr(rs.Value("NARTEXT")));
        return false;
    }
    rs.SetFilter(rt::Variant(PresupDoc::CriterioTexto("PRESENCIA", Globales::gCodSi) + " AND " +
                             PresupDoc::CriterioTexto("REFERENCIA", "")));
    if (!Vacio(gRsDocs)) {
        Mensaje(Recursos::LoadResString(587), UtilFnc::NzStr(rs.Value("NARTEXT")));
        return false;
    }
    rs.SetFilter(rt::Variant(PresupDoc::CriterioTexto("PRESENCIA", Globales::gCodNo)));
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string tag = UtilFnc::NzStr(rs.Value("TAG"));
        if (BatchFnc::DocumentoRequerido(tag, UtilFnc::NzStr(rs.Value("RTAARA")))) {
            Mensaje(Catalogo::GetMensaje(2230) + " - " + tag, UtilFnc::NzStr(rs.Value("NARTEXT")));
            return false;
        }
    }
    SinFiltro(rs);
    return true;
}

void frmBatchDocs::GrabaDocs() {
    if (!gRsDocs) SinObjeto("gRsDocs");
    CDataBase& db = Globales::DataBase();
    CDataBase::Transaccion transaccion(db);
    if (!Vacio(gRsDocs)) gRsDocs->MoveFirst();
    for (; !gRsDocs->Eof(); gRsDocs->MoveNext()) {
        const std::string nart = CuatroDigitos(NartDe(*gRsDocs));
        const std::string codigo = rt::Trim(UtilFnc::NzStr(gRsDocs->Value("TAG")));
        ado::RecordsetPtr dvd;
        if (!db.GetRs(
                "SELECT * FROM dvd WHERE idvd = ? AND nart = ? AND cdvddoc = ? ORDER BY rowid",

                {rt::Variant(Globales::gIddt), rt::Variant(nart), rt::Variant(codigo)}, dvd,
                CDataBase::kCmdText, CDataBase::kRsReadWrite))
            dvd->AddNew();
        dvd->SetValue("idvd", rt::Variant(Globales::gIddt));
        dvd->SetValue("nart", rt::Variant(nart));
        dvd->SetValue("cdvddoc", rt::Variant(codigo));
        dvd->SetValue("cdvdprsdoc", gRsDocs->Value("PRESENCIA"));
        dvd->SetValue("ldvdrefdoc", gRsDocs->Value("REFERENCIA"));
        dvd->Update();
        dvd->UpdateBatch();
        dvd->Close();
    }
    transaccion.Confirma();
}

void frmBatchDocs::cmdOk_Click() {
    try {
        forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
        if (!UtilFnc::ValidaForm(form) || !VerificaDocs()) {
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            return;
        }
        GrabaDocs();
        bool alguno = false;
        std::string anterior;
        for (gRsDocs->MoveFirst(); !gRsDocs->Eof(); gRsDocs->MoveNext()) {
            const std::string nart = CuatroDigitos(NartDe(*gRsDocs));
            if (nart == anterior) continue;
            anterior = nart;
            alguno = true;
            std::string mensaje = "0";
            bool bandera = false;
            if (later::BatchFnc::EnviaItem(nart, gIdRed, mensaje, bandera)) {
                BCompartido::ActualizaEstadoItem(Globales::gIddt, nart, true);
            } else {
                BCompartido::ActualizaEstadoItem(Globales::gIddt, nart, false);
                std::string sufijo;
                BCompartido::GrabaErrorRs(
                    nart, "Enviando Datos al Servidor", "",
                    Catalogo::GetErrMsg(static_cast<int32_t>(rt::Val(mensaje)), sufijo), "", "");
            }
        }
        if (alguno) ItemDb::BorraDatosLiq(Globales::gIddt);
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        std::error_code ec;
        if (std::filesystem::exists(Globales::gPathBatchLog, ec)) {
            frmErroresComp errores;
            errores.gBatch = true;
            errores.InitForm(Globales::gPathBatchLog, "", nullptr);
        }
        if (!gAraCall) SinObjeto("gAraCall");
        later::BatchFnc::AjustaDiferenciasCaratula(gAraCall->MDDTFOB, gAraCall->MDDTFLE,
                                                   gAraCall->MDdtAss, 0.09);
        form.Unload();
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}

}  // namespace items
