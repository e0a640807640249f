// The general budget's guarantees tab: guarantee lines checked on the server ("sd_gar")
// and against the per-motive amounts of MOTMEM.LOG, and the balance to guarantee.
#include <filesystem>
#include <string>

#include "budget/BPrgn.h"
#include "budget/frmPresupGral.h"
#include "budget/frmPresupGralComun.h"
#include "core/Frontera.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "core/later/frmConGtias.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "server/TekalSrv.h"
#include "tables/TipoDest.h"

namespace budget {

using namespace presupgral;
using dorquin::CK_TypeUse;

namespace {

constexpr const char* kSinMotMem = "No se pudo reconstruir informacion necesaria";

void Enfoca(forms::Control& c) {
    if (c.CanReachFocus()) c.SetFocus();
}

void SinMotMem() {
    forms::MsgBox(kSinMotMem, forms::mb::Critical, "ERROR");
}

// False (and a message) when the catalogue message is to be shown.
bool Falla(int32_t numero) {
    Catalogo::MsgError(numero);
    return false;
}

// MOTMEM.LOG opened and placed on the motive's row; nullptr when there is no file or no
// such motive (`hallado` tells which).
ado::RecordsetPtr MotivoEnMotMem(const std::string& motivo, bool& existe) {
    std::error_code ec;
    existe = std::filesystem::exists(BPrgn::RutaMotMem(), ec);
    if (!existe) return nullptr;
    ado::RecordsetPtr rs = BPrgn::AbreMotMem();
    if (rs->RecordCount() > 0) rs->MoveFirst();
    for (; !rs->Eof(); rs->MoveNext())
        if (UtilFnc::NzStr(rs->Value("CODIGO")) == motivo) return rs;
    rs->Close();
    return nullptr;
}

// Adds the amount to VALOR_AFECT of the motive's row and saves the file over itself.
void AfectaMotMem(ado::Recordset& rs, const rt::Decimal& monto) {
    rs.SetValue("VALOR_AFECT", rt::Variant(UtilFnc::NzDec(rs.Value("VALOR_AFECT")) + monto));
    rs.Update();
    rs.UpdateBatch();
    rs.Save(BPrgn::RutaMotMem(), ado::adPersistADTG);
    rs.Close();
}

// Takes a line's amount back out of its motive; false (after the box) when the file or the
// motive is missing.
bool DevuelveMotMem(const std::string& motivo, const rt::Decimal& monto) {
    if (Db().NatPtr("MOTGAR", motivo) == 10) return true;
    bool existe = false;
    ado::RecordsetPtr rs = MotivoEnMotMem(motivo, existe);
    if (!rs) {
        SinMotMem();
        return false;
    }
    AfectaMotMem(*rs, -monto);
    return true;
}

}  // namespace

void frmPresupGral::SetIngresoGar() {
    for (dorquin::Dorquin* d : {&AcCLGPGAR, &AcCLGPMGA, &AcMLGPIMPGAR}) {
        d->SetTypeUse(CK_TypeUse::TOptional);
        d->SetText("");
        d->SetIsTextOk(false);
    }
    BInsGar.SetEnabled(true);
    BConsGar.SetEnabled(true);
    BBorGar.SetEnabled(LVGar.ItemCount() > 0);
}

void frmPresupGral::SetGarModif() {
    for (dorquin::Dorquin* d : {&AcCLGPGAR, &AcCLGPMGA}) {
        d->SetTypeUse(CK_TypeUse::TStriking);
        d->SetText("");
        d->SetIsTextOk(true);
    }
    AcMLGPIMPGAR.SetTypeUse(CK_TypeUse::TObligatory);
    AcMLGPIMPGAR.SetText("");
    AcMLGPIMPGAR.SetIsTextOk(true);
    BInsGar.SetEnabled(true);
    BBorGar.SetEnabled(LVGar.ItemCount() > 0);
}

void frmPresupGral::AcCLGPMGA_ValidateText(bool& cancel) {
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool hay =
        Db().ValidaRef("MGA", "CMGA", AcCLGPMGA.Text(), fecha, "DMGAEFF", "DMGAFIN", rs);
    if (rs) rs->Close();
    if (!hay) {
        Catalogo::MsgError(2306);
        cancel = true;
    }
}

void frmPresupGral::AcMLGPIMPGAR_ValidateText(bool& cancel) {
    if (Catalogo::ValorDecimal(AcMLGPIMPGAR.Text()) <= rt::Decimal()) {
        Catalogo::MsgError(5021);
        cancel = true;
    }
}

void frmPresupGral::BInsGar_Click() {
    forms::Hourglass reloj;
    try {
        if (AcCLGPGAR.Text().empty()) {
            Enfoca(AcCLGPGAR.TypeUse() == CK_TypeUse::TStriking ? AcMLGPIMPGAR : AcCLGPGAR);
            return;
        }
        if (AcCLGPMGA.Text().empty()) {
            Enfoca(AcCLGPMGA.TypeUse() == CK_TypeUse::TStriking ? AcMLGPIMPGAR : AcCLGPMGA);
            return;
        }
        if (AcMLGPIMPGAR.Text().empty()) {
            Enfoca(AcMLGPIMPGAR);
            return;
        }
        for (int i = 1; i <= LVGar.ItemCount(); ++i)
            if (LVGar.Item(i).Text() == AcCLGPGAR.Text()) {
                reloj.Normal();
                Catalogo::MsgError(4030);
                return;
            }
        if (ValidaGarantia()) {
            const rt::Decimal monto = Catalogo::ValorDecimal(AcMLGPIMPGAR.Text());
            forms::ListItem& fila = LVGar.AddItem(AcCLGPGAR.Text());
            fila.SetSubItem(1, AcCLGPMGA.Text());
            fila.SetSubItem(2, Miles(monto));
            fila.SetSubItem(3, TextoRegional(monto));
            BBorGar.SetEnabled(true);
            LaTotGar.SetCaption(Miles(Saldo(LaTotGar) - monto));
            SetIngresoGar();
            Enfoca(AcCLGPGAR);
        }
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e, TituloError());
    }
}

bool frmPresupGral::ValidaGarantia() {
    const std::string numero = AcCLGPGAR.Text();
    const std::string motivo = AcCLGPMGA.Text();
    const rt::Decimal monto = Catalogo::ValorDecimal(AcMLGPIMPGAR.Text());
    const std::string& id = Globales::gIddt;
    std::string tipo = rt::Mid(id, 6, 4);
    if (Db().NatPtr("LIQMAN", tipo) == 0) {
        ado::RecordsetPtr rs;
        const bool hay =
            Db().GetRs("SELECT CLIQDOCREF FROM LIQ WHERE ILIQ = ?", {rt::Variant(id)}, rs);
        if (hay) tipo = rt::Mid(UtilFnc::NzStr(rs->Value("CLIQDOCREF")), 6, 4);
        rs->Close();
        if (!hay) return Falla(7027);
    }
    if (rt::Mid(numero, 3, 3) != Globales::gAduanaActual) return Falla(9106);

    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, numero);
    std::string err;
    if (!TekalSrv::CallSrv("sd_gar", *buf, 2100, 4022, err)) return false;
    if (buf->MaxLine() <= 1) {
        std::string s1, s2;
        forms::MsgBox(Catalogo::GetErrMsg(4042, s1), forms::mb::Critical,
                      Catalogo::GetErrMsg(58, s2));
        return false;
    }
    const auto campo = [&](int16_t c) { return buf->GetField(1, c); };
    if (campo(0) != CuitTitular()) return Falla(4044);
    const int32_t tipoGar = Db().NatPtr("TIPGAR", campo(2));
    const bool otroDespachante = campo(1) != Globales::gCuit;
    if (TipoDest::EsGoper(tipo, Db().OperDate())) {
        if (tipoGar != 12 && otroDespachante) return Falla(4045);
    } else {
        if (otroDespachante) {
            ado::RecordsetPtr rs;
            const bool permitido =
                tipoGar == 12 &&
                Db().GetRs("SELECT * FROM ptr WHERE ctpt='CTRLRESI' AND aptr=1 and cptrnat='S'",
                           rs);
            if (rs) rs->Close();
            if (!permitido) return Falla(4045);
        }
        ado::RecordsetPtr rs;
        const bool marca = Db().GetRs(
            "SELECT * FROM cpl WHERE icpl = ? AND nart = '0000' AND ((ccpl = 'AAE-GRANOPER-TXT' "
            "AND mcpl = 'SI') OR (ccpl = 'TR-GRANOPER' AND mcpl = 'SI'))",
            {rt::Variant(id)}, rs);
        rs->Close();
        if (!marca && tipoGar == 12) return Falla(4052);
    }
    if (campo(5) != gTipcmaDol) return Falla(4049);
    if (campo(3) != motivo) return Falla(4046);
    std::string disponible = campo(4);
    UtilFnc::Reemplaza(disponible, ".", ",");
    if (monto > Catalogo::ValorDecimal(disponible)) return Falla(4047);
    if (monto > Saldo(LaTotGar)) return Falla(4048);
    const int32_t estado = Db().NatPtr("ETAGAR", campo(8));
    if (Db().NatPtr("MOTGAR", motivo) == 10) {
        if (estado == 1 || estado == 2) return true;
        return Falla(7022);
    }
    bool existe = false;
    ado::RecordsetPtr rs = MotivoEnMotMem(motivo, existe);
    if (!existe) {
        SinMotMem();
        return false;
    }
    if (!rs) return Falla(7024);
    const rt::Decimal restante =
        UtilFnc::NzDec(rs->Value("VALOR")) - UtilFnc::NzDec(rs->Value("VALOR_AFECT"));
    if (Db().NatPtr("CLAGAR", campo(7)) == 2 && estado != 1) {
        rs->Close();
        return Falla(7021);
    }
    if (monto < restante ||
        Catalogo::ComparaDecimales(rt::Variant(monto), rt::Variant(restante), 1)) {
        AfectaMotMem(*rs, monto);
        return true;
    }
    rs->Close();
    return Falla(7023);
}

void frmPresupGral::BBorGar_Click() {
    SetMousePointer(forms::MousePointer::Hourglass);
    try {
        forms::ListItem* fila = LVGar.SelectedItem();
        if (!fila) {
            BBorGar.SetEnabled(false);
        } else {
            const rt::Decimal monto = Catalogo::ValorDecimal(fila->SubItem(3));
            if (DevuelveMotMem(fila->SubItem(1), monto)) {
                LaTotGar.SetCaption(Miles(Saldo(LaTotGar) + monto));
                LVGar.RemoveItem(fila->Index());
                if (LVGar.ItemCount() == 0) BBorGar.SetEnabled(false);
                AplicaReglaOk();
            }
        }
    } catch (const rt::Error& e) {
        SetMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e, TituloError());
    }
    SetMousePointer(forms::MousePointer::Default);
}

void frmPresupGral::LVGar_DblClick() {
    try {
        forms::ListItem* fila = LVGar.SelectedItem();
        if (!fila || (!AcCLGPGAR.Text().empty() && !AcCLGPMGA.Text().empty() &&
                      !AcMLGPIMPGAR.Text().empty()))
            return;
        SetGarModif();
        AcCLGPGAR.SetText(fila->Text());
        AcCLGPMGA.SetText(fila->SubItem(1));
        AcCLGPGAR.SetIsTextOk(true);
        AcCLGPMGA.SetIsTextOk(true);
        AcMLGPIMPGAR.SetText(rt::Format(Catalogo::ValorDecimal(fila->SubItem(2)), "#,###0.00"));
        const rt::Decimal monto = Catalogo::ValorDecimal(fila->SubItem(3));
        if (!DevuelveMotMem(fila->SubItem(1), monto)) return;
        LaTotGar.SetCaption(Miles(Saldo(LaTotGar) + monto));
        LVGar.RemoveItem(fila->Index());
        Enfoca(AcMLGPIMPGAR);
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, TituloError());
    }
}

void frmPresupGral::BConsGar_Click() {
    try {
        const later::frmConGtias::Garantia g =
            later::frmConGtias::Consulta(CuitTitular(), NombreTitular(), *this);
        if (g.gpCGAR_IGAR.empty()) return;
        AcCLGPGAR.SetText(g.gpCGAR_IGAR);
        AcCLGPMGA.SetText(g.gpCGAR_CGARMOT);
        AcCLGPGAR.SetIsTextOk(true);
        AcCLGPMGA.SetIsTextOk(true);
        const rt::Decimal disponible = Catalogo::ValorDecimal(g.gpCGAR_TOTALD);
        const rt::Decimal saldo = Saldo(LaTotGar);
        AcMLGPIMPGAR.SetText(Miles(saldo > disponible ? disponible : saldo));
        Enfoca(AcMLGPIMPGAR);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, TituloError());
    }
}

}  // namespace budget
