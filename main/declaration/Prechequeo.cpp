// The checks before a general budget: the declaration as a whole and its items.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "rt/error.h"
#include "rt/text.h"

namespace BCompartido {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string Msg(int32_t numero) {
    std::string sufijo;
    return Catalogo::GetErrMsg(numero, sufijo);
}

std::string Res(long id) {
    return Recursos::LoadResString(id);
}

// An amount as the broker reads it (regional separators).
std::string TextoPrechequeo(const rt::Decimal& d) {
    return rt::Variant(d).ToString();
}

bool HayFila(const std::string& sql, const std::vector<rt::Variant>& args) {
    ado::RecordsetPtr rs;
    const bool hay = Globales::DataBase().GetRs(sql, args, rs);
    rs->Close();
    return hay;
}

long Cuenta(const std::string& sql, const std::vector<rt::Variant>& args) {
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(sql, args, rs);
    const long n = rs->Fields()[0L].Value().ToLong();
    rs->Close();
    return n;
}

}  // namespace

bool ValItemsSec(const std::string& iddt, const rt::Decimal& fob, const rt::Decimal& flete,
                 const rt::Decimal& seguro, const rt::Decimal& pesoBruto, std::string& mensaje,
                 int16_t& tipo, const std::string& indicadorBultos) {
    return rt::Extending("BCompartido.ValItemsSec", [&] {
        CDataBase& db = Globales::DataBase();
        tipo = 5;
        rt::Decimal totFob, totFlete, totSeguro, totVentaja, totNeto;
        const rt::Variant id(iddt);
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT", {id}, rs)) {
            mensaje = Msg(9032);
            return false;
        }
        int32_t anterior = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string nartext = UtilFnc::NzStr(rs->Value("NARTEXT"));
            const int32_t numero = rt::Variant(nartext).ToLong();
            if (anterior != 0 && numero != anterior + 1) {
                mensaje = Msg(9033);
                return false;
            }
            if (UtilFnc::NzStr(rs->Value("CARTSTUDEV")) != Globales::gCodValido ||
                UtilFnc::NzStr(rs->Value("CARTETA")) != Globales::gCodValido) {
                mensaje = Msg(1100);
                tipo = 1;
                return false;
            }
            if (UtilFnc::NzStr(rs->Value("CARTTYP")) == "G") {
                if (!HayFila(
                        "SELECT * FROM ART WHERE IDDT = ? AND CARTTYP = 'D' AND NARTPRDFIN = ?",
                        {id, rt::Variant(nartext)})) {
                    mensaje = Msg(9034);
                    return false;
                }
            } else {
                totFob += UtilFnc::NzDec(rs->Value("MARTFOB"));
                totFlete += UtilFnc::NzDec(rs->Value("MARTFLE"));
                totSeguro += UtilFnc::NzDec(rs->Value("MARTASS"));
                std::string fecha;
                ado::RecordsetPtr ven;
                if (!db.ValidaRef("VEN", "CVENINT", db.PtrCNat("VENVEN", 1), fecha, "DVENEFF",
                                  "DVENFIN", ven)) {
                    mensaje = Msg(9037);
                    return false;
                }
                const std::string cven = UtilFnc::NzStr(ven->Value("CVEN"));
                ven->Close();
                if (HayFila("SELECT CSRG FROM SRG WHERE ISRG = ? AND NART = ? AND CSRG = ?",
                            {id, rs->Value("NART"), rt::Variant(cven)}))
                    totVentaja += UtilFnc::NzDec(rs->Value("MARTFOBDOL"));
                totNeto += UtilFnc::NzDec(rs->Value("QARTKGRNET"));
            }
            anterior = numero;
        }
        rs->Close();

        auto igual = [](const rt::Decimal& a, const rt::Decimal& b) {
            return Catalogo::ComparaDecimales(rt::Variant(a), rt::Variant(b), 1);
        };
        if (!igual(totFob, fob) || !igual(totSeguro, seguro) || !igual(totFlete, flete)) {
            mensaje = Msg(1104) + kCrLf + Res(633) + TextoPrechequeo(fob) + kCrLf + Res(634) +
                      TextoPrechequeo(totFob) + kCrLf + Res(635) + TextoPrechequeo(flete) + kCrLf +
                      Res(636) + TextoPrechequeo(totFlete) + kCrLf + Res(637) +
                      TextoPrechequeo(seguro) + kCrLf + Res(638) + TextoPrechequeo(totSeguro);
            tipo = 2;
        } else {
            std::string fecha;
            ado::RecordsetPtr sta;
            if (db.ValidaRef("STA", "ISTA", Globales::gTipoDest, fecha, "DSTAEFF", "DSTAFIN",
                             sta) &&
                UtilFnc::NzStr(sta->Value("CSTAENT")) != "S" &&
                indicadorBultos != db.PtrCNat("OFP", 3) && pesoBruto < totNeto) {
                mensaje = Msg(1108) + kCrLf + Res(639) + TextoPrechequeo(pesoBruto) + kCrLf +
                          Res(640) + TextoPrechequeo(totNeto) + kCrLf;
                tipo = 3;
            }
            if (sta) sta->Close();
        }
        if (totVentaja > rt::Decimal(100)) {
            mensaje += Msg(1114);
            tipo = 4;
        }
        return true;
    });
}

bool VerifOkPrgn(const std::string& iddtext, bool& vedidoz, std::string& mensaje) {
    return rt::Extending("BCompartido.VerifOkPrgn", [&] {
        CDataBase& db = Globales::DataBase();
        vedidoz = true;
        mensaje.clear();
        ado::RecordsetPtr ddt;
        if (!db.GetRs("SELECT * FROM DDT WHERE IDDTEXT = ?", {rt::Variant(iddtext)}, ddt)) {
            mensaje = Msg(1103);
            return false;
        }
        const std::string ista = UtilFnc::NzStr(ddt->Value("ISTA"));
        std::string fecha;
        ado::RecordsetPtr gen;
        if (!db.ValidaRef("GEN", "ISTA", ista, fecha, "DGENEFF", "DGENFIN", gen)) {
            mensaje = Msg(492);
            return false;
        }
        const std::string ibul = UtilFnc::NzStr(gen->Value("IBUL"));
        gen->Close();
        if (UtilFnc::NzStr(ddt->Value("CDDTSTUSGG")) != Globales::gCodValido) {
            mensaje = Msg(1102);
            return false;
        }
        const std::string iddt = UtilFnc::NzStr(ddt->Value("IDDT"));
        std::string items;
        int16_t tipo = 5;
        if (!ValItemsSec(iddt, UtilFnc::NzDec(ddt->Value("MDDTFOB")),
                         UtilFnc::NzDec(ddt->Value("MDDTFLE")),
                         UtilFnc::NzDec(ddt->Value("MDDTASS")),
                         UtilFnc::NzDec(ddt->Value("QDDTPDSBRT")), items, tipo, ibul)) {
            mensaje = items;
            return false;
        }
        const bool bultosValidos = UtilFnc::NzStr(ddt->Value("CDDTSTUBUL")) == Globales::gCodValido;
        ddt->Close();
        if (!bultosValidos) {
            mensaje = Msg(1101) + kCrLf;
            vedidoz = false;
        } else if (RequiereIngBrutos(iddtext) && IngBrutosInvalido(iddt)) {
            mensaje = Msg(1115) + kCrLf;
            vedidoz = false;
        } else if (FaltaCertifCtc(iddtext)) {
            mensaje = Msg(166) + kCrLf;
            vedidoz = false;
        } else if (!items.empty()) {
            mensaje = items;
            vedidoz = tipo == 3;
        }
        if (vedidoz) {
            std::string drawback;
            if (!GrabaDrawBack(iddt, drawback)) {
                mensaje = drawback;
                vedidoz = false;
            }
        }
        if (vedidoz && HayFila("SELECT cptrnat FROM PTR WHERE CPTRNAT = ? AND ctpt = 'STAEXC'",
                               {rt::Variant(ista)})) {
            const rt::Variant id(iddt);
            const long conVentaja =
                Cuenta("SELECT count(*) FROM SRG WHERE ISRG = ? AND CSRG = 'NOCANCDIT'", {id});
            const long todos = Cuenta("SELECT count(*) FROM ART WHERE IDDT = ?", {id});
            if (conVentaja == todos &&
                !HayFila("SELECT cptrnat FROM PTR WHERE CPTRNAT = ? AND (ctpt = 'SINCTRL' OR "
                         "ctpt = 'CTRLNOCAN')",
                         {rt::Variant(Globales::gTipoDest)})) {
                mensaje = Msg(6005);
                vedidoz = false;
            }
        }
        return true;
    });
}

}  // namespace BCompartido
