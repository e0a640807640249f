// The guarantee line's check: the server's answer for the guarantee and the per-motive
// amounts of MOTMEM.LOG.
#include "budget/ValidaGarantia.h"

#include <filesystem>
#include <string>

#include "budget/BPrgn.h"
#include "budget/frmPresupGralComun.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "forms/msgbox.h"
#include "server/TekalSrv.h"
#include "tables/TipoDest.h"

namespace budget {

using namespace presupgral;

namespace {

// Shared by the checking and the giving-back paths, which both stop with this box when the stored
// amounts of the motives cannot be reached.
constexpr const char* kSinMotMem = "No se pudo reconstruir informacion necesaria";

void SinMotMem() {
    forms::MsgBox(kSinMotMem, forms::mb::Critical, "ERROR");
}

// False (and a message) when the catalogue message is to be shown.
bool Falla(int32_t numero) {
    // The result is false in each case, so a check can show its catalogue message and refuse the
    // line in one statement: return Falla(n).
    Catalogo::MsgError(numero);
    return false;
}

// MOTMEM.LOG opened and placed on the motive's row; nullptr when there is no file or no
// such motive (`existe` tells which).
ado::RecordsetPtr MotivoEnMotMem(const std::string& motivo, bool& existe) {
    // With the error code, exists does not throw; a path that cannot be examined counts as no
    // file.
    std::error_code ec;
    existe = std::filesystem::exists(BPrgn::RutaMotMem(), ec);
    if (!existe) return nullptr;
    ado::RecordsetPtr rs = BPrgn::AbreMotMem();
    // MoveFirst on an empty ADO recordset is an error, hence the count check.
    if (rs->RecordCount() > 0) rs->MoveFirst();
    // The recordset goes back open and standing on the row found, so whoever receives it must
    // close it; AfectaMotMem does so after saving.
    for (; !rs->Eof(); rs->MoveNext())
        if (UtilFnc::NzStr(rs->Value("CODIGO")) == motivo) return rs;
    rs->Close();
    return nullptr;
}

// Adds the amount to VALOR_AFECT of the motive's row and saves the file over itself.
void AfectaMotMem(ado::Recordset& rs, const rt::Decimal& monto) {
    // A negative amount takes a booking back: with VALOR_AFECT at 650, an amount of -250 leaves
    // 400.
    rs.SetValue("VALOR_AFECT", rt::Variant(UtilFnc::NzDec(rs.Value("VALOR_AFECT")) + monto));
    rs.Update();
    rs.UpdateBatch();
    rs.Save(BPrgn::RutaMotMem(), ado::adPersistADTG);
    rs.Close();
}

}  // namespace

// Takes a line's amount back out of its motive; false (after the box) when the file or the
// motive is missing.
bool DevuelveMotMem(const std::string& motivo, const rt::Decimal& monto) {
    // ValidaGarantia accepts these motives without booking anything, so there is nothing to give
    // back; the two tests on option 10 must stay alike.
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

// The checks run in a fixed order and the first refusal ends them. Those on the server's answer
// come before MOTMEM.LOG is opened, and the booking is the last step, so a refused line leaves the
// file as it was.
bool ValidaGarantia(const LineaGarantia& l) {
    const std::string& numero = l.numero;
    const std::string& motivo = l.motivo;
    const rt::Decimal& monto = l.monto;
    const std::string& id = Globales::gIddt;
    std::string tipo = rt::Mid(id, 6, 4);
    // For a type with LIQMAN option 0, the type that counts is the one inside the referenced
    // document's identifier, taken from the same place as in the declaration's own.
    if (Db().NatPtr("LIQMAN", tipo) == 0) {
        ado::RecordsetPtr rs;
        const bool hay = Db().GetRs("SELECT CLIQDOCREF FROM LIQ WHERE ILIQ = ? ORDER BY rowid",
                                    {rt::Variant(id)}, rs);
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
    if (campo(0) != l.titular) return Falla(4044);
    const int32_t tipoGar = Db().NatPtr("TIPGAR", campo(2));
    const bool otroDespachante = campo(1) != Globales::gCuit;
    // For these types a guarantee of TIPGAR option 12 may name another broker; with any other
    // option the broker must be the current one.
    if (TipoDest::EsGoper(tipo, Db().OperDate())) {
        if (tipoGar != 12 && otroDespachante) return Falla(4045);
    } else {
        // Elsewhere another broker's guarantee needs both option 12 and the active CTRLRESI row in
        // ptr; the query runs only when the option already fits.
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
        // Option 12 also needs one of the two marks on item 0000 of the declaration, even when the
        // guarantee names the current broker.
        if (!marca && tipoGar == 12) return Falla(4052);
    }
    if (campo(5) != l.tipcmaDol) return Falla(4049);
    if (campo(3) != motivo) return Falla(4046);
    std::string disponible = campo(4);
    UtilFnc::Reemplaza(disponible, ".", ",");
    // Both limits are inclusive: with a balance of 100, an amount of 100 passes and 100.01 is
    // refused with 4048.
    if (monto > Catalogo::ValorDecimal(disponible)) return Falla(4047);
    if (monto > l.saldo) return Falla(4048);
    const int32_t estado = Db().NatPtr("ETAGAR", campo(8));
    // Motives of option 10 are decided by the guarantee's state alone and return before MOTMEM.LOG
    // is read.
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
    // What the motive can still take: a VALOR of 1000 with a VALOR_AFECT of 400 leaves 600.
    // Accepting 250 then raises VALOR_AFECT to 650.
    const rt::Decimal restante =
        UtilFnc::NzDec(rs->Value("VALOR")) - UtilFnc::NzDec(rs->Value("VALOR_AFECT"));
    if (Db().NatPtr("CLAGAR", campo(7)) == 2 && estado != 1) {
        rs->Close();
        return Falla(7021);
    }
    // An amount that is not below the remainder can still pass if ComparaDecimales accepts the
    // pair.
    if (monto < restante ||
        Catalogo::ComparaDecimales(rt::Variant(monto), rt::Variant(restante), 1)) {
        AfectaMotMem(*rs, monto);
        return true;
    }
    rs->Close();
    return Falla(7023);
}

}  // namespace budget
