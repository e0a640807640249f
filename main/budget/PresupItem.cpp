#include "budget/PresupItem.h"

#include <string>

#include "budget/Eventos.h"
#include "com/com.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MenuFnc.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/BatchFnc.h"
#include "items/CamposItem.h"
#include "items/DescRotulo.h"
#include "items/FItem.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tariff/AraCallFnc.h"

namespace budget {

namespace {

constexpr int32_t kModoBaja = 2;

using items::campos::Numero;
using items::campos::Texto;
using items::campos::Uso;

void Enfoca(forms::Control& c) {
    if (c.CanReachFocus()) c.SetFocus();
}

std::string Miles(double v) {
    return rt::Format(rt::Decimal::FromDouble(v), "#,##0.00");
}

// The abbreviation of the motive valid at the operation date, else the motive itself.
std::string Motivo(const std::string& motivo) {
    ado::RecordsetPtr rs;
    std::string fecha;
    std::string r = motivo;
    if (Globales::DataBase().ValidaRef("MGA", "CMGA", motivo, fecha, "DMGAEFF", "DMGAFIN", rs))
        r = UtilFnc::NzStr(rs->Value("LMGAABR"));
    if (rs) rs->Close();
    return r;
}

}  // namespace

namespace {

// The controls the item form hosts, by class, their libraries registered first.
std::shared_ptr<arancel::IVedidoz> NuevoControl() {
    arancel::RegisterClasses();
    return com::Create<arancel::IVedidoz>(arancel::kProgId);
}

std::shared_ptr<pendrix::IPendrix> NuevoPendrix() {
    pendrix::RegisterClasses();
    return com::Create<pendrix::IPendrix>(pendrix::kProgId);
}

}  // namespace

PresupItem::PresupItem(items::FItem& f)
    : item(f), Ara(NuevoControl()), PendrixGral(NuevoPendrix()) {
    Ara->ValidaDatoComp.Connect([](bool& ok, const std::string& tipo, std::string& dato) {
        std::string mensaje;
        TekalSrv::ValidaDatoComplementario(ok, tipo, dato, mensaje);
    });
    if (auto* call = dynamic_cast<items::CAraCall*>(&item.gAraCall)) call->SetHost(this);
    item.OnUnload.Connect([this](int&) {
        if (vista_) vista_->Unload();
        vista_.reset();
    });
}

PresupItem::~PresupItem() {
    if (auto* call = dynamic_cast<items::CAraCall*>(&item.gAraCall))
        if (call->Host() == this) call->SetHost(nullptr);
}

PresupItem& PresupItem::De(items::FItem& f) {
    if (!f.gPresupuesto) f.gPresupuesto = std::make_shared<PresupItem>(f);
    return *static_cast<PresupItem*>(f.gPresupuesto.get());
}

PresupItem* PresupItem::Si(items::FItem& f) {
    return static_cast<PresupItem*>(f.gPresupuesto.get());
}

frmPresup& PresupItem::Vista() {
    if (!vista_) {
        vista_ = std::make_unique<frmPresup>(item);
        vista_->LimpiaControl = [this] { Ara->ClearAllData(); };
        vista_->Load();
    }
    return *vista_;
}

items::CAraCall& PresupItem::Call() {
    auto* call = dynamic_cast<items::CAraCall*>(&item.gAraCall);
    if (!call) later::NotAvailable("CAraCall.PresupuestarItem");
    return *call;
}

void PresupItem::Recupera() {
    item.Barra1.SetValue(item.Barra1.Min());
    item.lblProgreso.SetCaption("");
    item.Barra1.SetVisible(false);
    Ara->ClearAllData();
    item.SetEnabled(true);
}

// ---- "&Presupuesto" ----------------------------------------------------------------------

void PresupItem::BPresup_Click() {
    forms::Hourglass reloj;
    try {
        Globales::gMarcasValidas = true;
        std::string idal;
        if (ItemDb::GetIdalCanbi(idal) && !later::FItem::ExisteRegEnCanc(item, idal)) {
            reloj.Normal();
            item.Solapas().SetTab(3);
            std::string sufijo;
            forms::MsgBox(Catalogo::GetErrMsg(6005, sufijo), forms::mb::OKOnly, Globales::kTitulo);
            if (item.gModo != kModoBaja) later::BatchFnc::SetItemModif(item, true);
            return;
        }
        std::string grupo1;
        if (ItemDb::ExistePtr("CTRLTRBE", Globales::gTipoDest, "", grupo1, 0)) {
            bool hay = false;
            for (int i = 1; i <= item.LVInfAd.ItemCount() && !hay; ++i)
                hay = item.LVInfAd.Item(i).Text() == "TRASBORDO-TIT";
            if (!hay) {
                reloj.Normal();
                Catalogo::MsgError(20, " Debe declarar el DATO TRASBORDO-TIT");
                return;
            }
        }
        items::CAraCall& call = Call();
        if (call.CArtStuDev != Globales::gCodInvalido) {
            item.Barra1.SetValue(item.Barra1.Max());
            if (call.Documentos()->Count() > 0 || call.Conceptos()->Count() > 0) {
                frmPresup& vista = Vista();
                vista.PresupValido = true;
                reloj.Normal();
                vista.InitForm();
                later::BatchFnc::SetItemModif(item, vista.Cancel);
            } else {
                call.Conceptos()->RemoveAll();
                call.Beneficios()->RemoveAll();
                call.Documentos()->RemoveAll();
                if (call.CArtStuDev == Globales::gCodValido) {
                    call.CargaConceptos();
                    call.CargaBeneficios();
                    call.CargaDocumentos();
                }
                reloj.Normal();
                MuestraDatosDB();
            }
        } else if (!NuevoPresupuesto(call)) {
            item.SetEnabled(true);
            return;
        }
        item.SetEnabled(true);
        reloj.Normal();
        item.lblProgreso.SetCaption("");
        item.Barra1.SetValue(item.Barra1.Min());
    } catch (const rt::Error& e) {
        reloj.Normal();
        Recupera();
        Frontera::MuestraErrorNumero(e);
    }
}

bool PresupItem::NuevoPresupuesto(items::CAraCall& call) {
    items::FItem& f = item;
    if (!UtilFnc::ValidaObligatorios(f, {&f.AcMartfob})) return false;
    bool cancel = false;
    f.AcCartuntdcl_Validate(cancel);
    f.AcCartuntdcl.SetIsTextOk(false);
    if (!UtilFnc::ValidaControles(
            {&f.AcCartuntdcl, &f.AcQartuntdcl, &f.AcQartkgrnet, &f.AcQartuntest, &f.AcQartunde}))
        return false;
    if (!UtilFnc::ValidaForm(f)) return false;
    int32_t regla = 0;
    if (!later::BatchFnc::ValidaMontosItem(
            Numero(f.AcMartfob), Numero(f.AcMartjuded), Numero(f.AcMartajuinc),
            Numero(f.AcQartkgrnet), Texto(f.AcCartuntdcl), Numero(f.AcQartuntdcl),
            f.LaCartuntestDesc.Caption(), Numero(f.AcQartuntest), f.LaCartundeDesc.Caption(),
            Numero(f.AcQartunde), regla)) {
        // A FOB the item type does not let the broker enter may be 0.
        if (!(regla == 2134 && Uso(f.AcMartfob) <= -10)) {
            forms::MsgBox("[" + std::to_string(regla) + "] - " + Catalogo::GetMensaje(regla),
                          forms::mb::Critical, Globales::kTitulo);
            return false;
        }
    }
    if (f.gTotCantEst != rt::Decimal(0) && f.gTotCantEst != Numero(f.AcQartuntest)) {
        Catalogo::MsgError(2163);
        return false;
    }
    if (!f.ValidaInfCpl()) return false;
    f.SetEnabled(false);
    if (!f.ValidaVentajas()) return false;
    if (!BatchFnc::ValidaCantUnidad(Texto(f.AcCartuntdcl), f.LaCartuntestDesc.Caption(),
                                    Numero(f.AcQartuntdcl), Numero(f.AcQartuntest),
                                    Numero(f.AcQartkgrnet)))
        return false;
    if (!later::FItem::ValidaSubItems(f)) return false;
    if (f.LVSItem.ItemCount() == 0) {
        items::FDescItem& desc = f.DescItem();
        std::string texto = desc.gDescArt, codigo = desc.gCodRotulo, valor = desc.gValRotulo;
        if (!BatchFnc::ValidaDescYRotulo(Globales::gTipoDest, Texto(f.AcCarttyp), texto, codigo,
                                         valor))
            return false;
    }
    ado::RecordsetPtr rs;
    const bool exento =
        Globales::DataBase().GetRs("select aptr from ptr where ctpt = 'SINSUFVAL' and cptrnat = ?",
                                   {rt::Variant(Globales::gTipoDest)}, rs);
    if (rs) rs->Close();
    if (!exento && call.PosTieneSuf && call.SufijosIng.empty() && f.LVSItem.ItemCount() == 0) {
        Catalogo::MsgError(1040);
        return false;
    }
    const std::string fecha = Globales::DataBase().OperDate();
    later::CCtc::CalculoMinIns(call.CTC, Numero(f.AcQartuntdcl));
    if (!later::BatchFnc::ValidaInsumosPlaza(f, fecha, Globales::gTipoDest, call.CTC)) {
        f.Solapas().SetTab(7);
        f.SetEnabled(true);
        Enfoca(f.lVInsPlz);
        return false;
    }
    const std::string sufijos =
        !call.SufijosIng.empty() && call.CArtSBItem != Globales::gCodSi ? call.SufijosIng : "";
    if (!later::BatchFnc::ValidaCancelaciones(
            f, fecha, Texto(f.AcIespnce), Texto(f.AcCartuntdcl), Numero(f.AcQartuntdcl), 0,
            call.CStaDbk, call.CTC, Texto(f.AcCarttyp), Texto(f.AcCartpayori),
            Texto(f.AcCartpayprc), Numero(f.AcMartunitar), f.LaCartuntestDesc.Caption(),
            Numero(f.AcQartuntest), Texto(f.AcCartuso), sufijos)) {
        f.Solapas().SetTab(3);
        f.SetEnabled(true);
        Enfoca(f.lstCancel);
        return false;
    }
    if (!later::BatchFnc::ValidaCertificadosCtc(f, Texto(f.AcIespnce), Texto(f.AcCartuntdcl))) {
        f.Solapas().SetTab(6);
        f.SetEnabled(true);
        Enfoca(f.lVCtc);
        return false;
    }
    if (!UtilFnc::NzStr(f.dqnCodEAN.Value()).empty())
        call.CArtCatal = true;
    else
        call.CArtCatal = f.LVSItem.ItemCount() > 0 && f.SbtWhitCodEan();
    LoadAraProperties();
    f.Barra1.SetVisible(true);
    f.Barra1.SetValue(f.Barra1.Min());
    f.lblProgreso.SetCaption("");
    if (!call.PresupuestarItem()) {
        Recupera();
        return false;
    }
    f.AcMartcoefic.SetValue(rt::Variant(call.Martcoefic));
    f.AcMartcoefic.SetIsTextOk(true);
    AraCallFnc::CheckSito(f.lstCancel, call);
    f.SetEnabled(true);
    PutPresupScreen();
    return true;
}

void PresupItem::LoadAraProperties() {
    rt::Extending("FItem.LoadAraProperties", [&] {
        items::FItem& f = item;
        items::CAraCall& m = Call();
        m.Iespnce = f.AcIespnce.Text();
        m.Iespnalgat = f.AcIespnalgat.Text();
        m.CArtAcu = f.AcLista.Text();
        m.Cartpayori = f.AcCartpayori.Text();
        m.Cartuso = f.AcCartuso.Text();
        m.Cartpayprc = f.AcCartpayprc.Text();
        m.Qartuntdcl = Numero(f.AcQartuntdcl);
        m.Cartuntdcl = f.AcCartuntdcl.Text();
        m.Qartkgrnet = Numero(f.AcQartkgrnet);
        m.Qartunde = Numero(f.AcQartunde);
        m.QartuntEst = Numero(f.AcQartuntest);
        m.Nartprdfin = f.AcNartprdfin.Text();
        m.Carttyp = f.AcCarttyp.Text();
        m.Martinstmp = Numero(f.AcMartinstmp);
        m.Martinscon = Numero(f.AcMartinscon);
        m.Martcoefic = Numero(f.AcMartcoefic);
        m.CartcodEan = UtilFnc::NzStr(f.dqnCodEAN.Value());
        m.Melquin = Ara;
        m.hWndForm = &f;
        m.MARTFOB = Numero(f.AcMartfob);
        m.MARTAJUINC = Numero(f.AcMartajuinc);
        m.MArtAjuDed = Numero(f.AcMartjuded);
        m.MARTFLE = Numero(f.AcMartfle);
        m.MARTASS = Numero(f.AcMartass);
        m.nartext = f.AcNartext.Text();
        m.CartPagReg = f.acCartPagReg.Text();
        m.CartCalDst = f.acCartCalDst.Text();
        std::string sufijos;
        for (const std::string& s : f.gSufijos) sufijos += (sufijos.empty() ? "" : "-") + s;
        m.SufijosIng = sufijos;
    });
}

// ---- The budget view's fillers -------------------------------------------------------------

void PresupItem::PutPresupScreen() {
    rt::Extending("FItem.PutPresupScreen", [&] {
        items::CAraCall& call = Call();
        frmPresup& vista = Vista();
        forms::ListView& beneficios = vista.Benef().lstBenef;
        AraCallFnc::LlenaScreenPresup(call, vista.lstHead, vista.lstBody, beneficios);
        vista.cmdBenef.SetEnabled(beneficios.ItemCount() > 0);
        vista.PresupValido = false;
        vista.InitForm();
        item.Barra1.SetVisible(false);
        item.lblProgreso.SetVisible(false);
        AraCallFnc::UpdateDocsAra(*call.Documentos(), vista.lstBody);
        AraCallFnc::UpdateInfCplAra(call, item.LVInfAd);
    });
}

void PresupItem::MuestraDatosDB() {
    try {
        CargaPresupDB();
        CargaBenefDB();
        items::CAraCall& call = Call();
        frmPresup& vista = Vista();
        if (vista.lstBody.ItemCount() > 0 || vista.lstHead.ItemCount() > 0 ||
            call.Documentos()->Count() > 0) {
            vista.PresupValido = true;
            vista.InitForm();
        } else {
            vista.Cancel = false;
        }
    } catch (rt::Error& e) {
        if (auto* call = dynamic_cast<items::CAraCall*>(&item.gAraCall)) {
            call->SetConceptos(nullptr);
            call->SetBeneficios(nullptr);
            call->SetDocumentos(nullptr);
        }
        e.Extend("FItem.MuestraDatosDB");
        throw;
    }
}

void PresupItem::CargaPresupDB() {
    rt::Extending("FItem.CargaPresupDB", [&] {
        CDataBase& db = Globales::DataBase();
        items::CAraCall& call = Call();
        frmPresup& vista = Vista();
        vista.lstBody.Clear();
        auto documentos = call.Documentos();
        for (int32_t i = 0; i < documentos->Count(); ++i) {
            auto d = documentos->Item(rt::Variant(i));
            const std::string codigo = d->Name().value_or("");
            std::string descripcion = Recursos::LoadResString(720);
            std::string momento = db.PtrLNat("DOCMOM", 1);
            ado::RecordsetPtr rs;
            std::string fecha;
            if (db.ValidaRef("DOC", "CDOC", codigo, fecha, "DDOCINI", "DDOCFIN", rs)) {
                descripcion = UtilFnc::NzStr(rs->Value("LDOCDESC"));
                momento = db.NatLNat("DOCMOM", UtilFnc::NzStr(rs->Value("CDOCMOM")));
            }
            if (rs) rs->Close();
            bool esta = false;
            for (int k = 1; k <= vista.lstBody.ItemCount() && !esta; ++k)
                esta = vista.lstBody.Item(k).Tag() == codigo;
            if (esta) continue;
            const std::string id = d->Id().value_or("");
            forms::ListItem& fila = vista.lstBody.AddItem(rt::Trim(descripcion));
            fila.SetSubItem(1, momento);
            fila.SetSubItem(2, id.empty() ? Globales::gCodNo : Globales::gCodSi);
            fila.SetSubItem(3, id);
            fila.SetSubItem(4, "");
            fila.SetTag(codigo);
        }
        if (vista.lstBody.ItemCount() > 0) vista.lstBody.SetSelectedItem(&vista.lstBody.Item(1));
        vista.lstHead.Clear();
        auto conceptos = call.Conceptos();
        for (int32_t i = 0; i < conceptos->Count(); ++i) {
            auto c = conceptos->Item(rt::Variant(i));
            const std::string nombre = c->Name().value_or("");
            forms::ListItem& fila = vista.lstHead.AddItem(db.NatLNat("CODTAX", nombre));
            fila.SetSubItem(1, Miles(c->Result()));
            fila.SetSubItem(2, Miles(c->Base()));
            fila.SetSubItem(3, Miles(c->Percent()));
            fila.SetSubItem(4, c->State().value_or(""));
            const std::string motivo = Motivo(c->Motivo().value_or(""));
            fila.SetSubItem(5, motivo.empty() ? " " : motivo);
            fila.SetTag(nombre);
        }
    });
}

void PresupItem::CargaBenefDB() {
    rt::Extending("FItem.CargaBenefDB", [&] {
        CDataBase& db = Globales::DataBase();
        frmPresup& vista = Vista();
        forms::ListView& lista = vista.Benef().lstBenef;
        lista.Clear();
        auto beneficios = Call().Beneficios();
        for (int32_t i = 0; i < beneficios->Count(); ++i) {
            auto b = beneficios->Item(rt::Variant(i));
            const std::string nombre = b->Name().value_or("");
            forms::ListItem& fila = lista.AddItem(nombre);
            fila.SetSubItem(1, db.NatLNat("CODTAX", nombre));
            fila.SetSubItem(2, Miles(b->Percent()));
            fila.SetSubItem(3, Miles(b->Result()));
            fila.SetSubItem(4, Miles(b->Base()));
        }
        if (lista.ItemCount() > 0) {
            if (vista.lstHead.ItemCount() > 0)
                vista.lstHead.SetSelectedItem(&vista.lstHead.Item(1));
            vista.cmdBenef.SetEnabled(true);
        } else {
            vista.cmdBenef.SetEnabled(false);
        }
    });
}

// ---- The events of the tariff call --------------------------------------------------------

void PresupItem::Progress(std::string& pCaption, int16_t& pPorcent) {
    item.lblProgreso.SetVisible(true);
    item.Barra1.SetVisible(true);
    item.lblProgreso.SetCaption(pCaption);
    item.Barra1.SetValue(pPorcent);
}

void PresupItem::CallLiqM(bool& Cancel) {
    AtiendeEvento(Cancel, [&] {
        return AraCallFnc::LiqManualItem(Globales::gIddt, item.AcNartext.Text(), "LIQM", Call());
    });
}

void PresupItem::CallLiqMan(bool& Cancel) {
    AtiendeEvento(Cancel, [&] {
        return AraCallFnc::LiqManualItem(Globales::gIddt, item.AcNartext.Text(), "LMAN", Call());
    });
}

void PresupItem::LoadInfoPendrix(bool& Cancel) {
    AtiendeEvento(Cancel, [&] {
        items::CAraCall& call = Call();
        call.PendrixObj = PendrixGral;
        return AraCallFnc::PendrixLoadInfo(Globales::gIddt, Globales::gTipoDest,
                                           Globales::gFechaFutura, *PendrixGral, call);
    });
}

void PresupItem::LoadInfoCpl(bool& Cancel) {
    AtiendeEvento(Cancel,
                  [&] { return AraCallFnc::AraLoadInfCpl(Globales::gIddt, item.LVInfAd, *Ara); });
}

void PresupItem::LoadVentajas(bool& Cancel) {
    AtiendeEvento(Cancel, [&] { return AraCallFnc::AraLoadVen(item.LVVen, *Ara); });
}

void PresupItem::LoadItemData(bool& Cancel) {
    AtiendeEvento(Cancel, [&] {
        items::CAraCall& call = Call();
        return AraCallFnc::AraLoadInfoART(Globales::gTipoDest, Globales::gFechaFutura,
                                          call.Dartimponi, *Ara, call, false, &item.LVInfAd);
    });
}

void PresupItem::LoadDDTData(bool& Cancel) {
    AtiendeEvento(Cancel, [&] { return AraCallFnc::AraLoadInfoDDT(Globales::gIddt, *Ara); });
}

void PresupItem::LoadIngBrutos(bool& Cancel) {
    AtiendeEvento(Cancel, [&] { return AraCallFnc::AraLoadIngBr(Globales::gIddt, *Ara); });
}

void PresupItem::LoadCancelaciones(bool& Cancel) {
    AtiendeEvento(Cancel, [&] { return AraCallFnc::AraLoadDCN(*Ara, item.lstCancel); });
}

void PresupItem::LoadTotals(bool& Cancel) {
    AtiendeEvento(Cancel, [&] {
        if (item.LVSItem.ItemCount() > 0) return AraCallFnc::TotalAraSBT(item.LVSItem, Call());
        return AraCallFnc::TotalARANoSBT(Call());
    });
}

// ---- The closing after OK ---------------------------------------------------------------

void LimpiaVedidoz(items::FItem& f) {
    MenuFnc::MenuDeclaracion();
    if (PresupItem* p = PresupItem::Si(f)) p->Ara->ClearAllData();
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    f.SetEnabled(true);
    f.Unload();
}

}  // namespace budget
