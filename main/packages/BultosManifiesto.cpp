// The package list of the packages form from the deposit entry, the stored lines or the lines
// of the manifest title.
#include "packages/BultosManifiesto.h"

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "packages/BultosDb.h"
#include "packages/Comun.h"
#include "packages/Manifiesto.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tables/TiposDestino.h"

namespace packages::BultosManifiesto {

namespace {

constexpr const char* kDisponible = "#,##";
constexpr const char* kPeso = "#,##0.000";
constexpr const char* kEntero = "#,##0";
// No thousands separator, unlike the masks above: 1234.5 becomes 1234.500.
constexpr const char* kSinGrupo = "#0.000";

// A number of the reply, "." as decimal mark; empty is 0, any other text that is no number
// fails as the column's conversion would.
rt::Decimal Cantidad(const std::string& texto) {
    // Text of spaces alone also reads as 0, since the emptiness test comes after trimming.
    const std::string t = rt::Trim(texto);
    if (t.empty()) return rt::Decimal(0);
    return rt::Decimal::Parse(t);
}

// Locks the whole package area: no insertion, no deletion, and the package fields shown only.
void Bloquea(FBultos& f) {
    Inicio::HabilitaControl(f.BInsBul, false, -1);
    Inicio::HabilitaControl(f.BBajaBul, false, -1);
    BultosDb::DeshabilitaLineas(f);
}

// The box of a failed load, titled message 45.
void Falla(int32_t numero) {
    std::string sufijo, titulo;
    // The pointer goes back to normal first, so the box does not open under an hourglass.
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::MsgBox(Catalogo::GetErrMsg(numero, sufijo), forms::mb::Critical,
                  Catalogo::GetErrMsg(45, titulo));
}

}  // namespace

bool RecargaBultos(FBultos& f) {
    try {
        // CargaBultosSrv only appends, so the list is emptied here. When it returns false, Bloquea
        // is not reached and the controls stay as they were.
        f.LVBul.Clear();
        if (!CargaBultosSrv(f)) return false;
        Bloquea(f);
        return true;
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
        return false;
    }
}

bool CargaBultosSrv(FBultos& f) {
    try {
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, f.gIdal);
        std::string err;
        if (!TekalSrv::CallSrv("sd_bul", *buf, 45, 15, err)) return false;
        if (buf->MaxLine() <= 1) {
            Falla(5030);
            return false;
        }
        rt::Decimal suma(0);
        for (int16_t l = 1; l < buf->MaxLine(); ++l) {
            auto campo = [&](int c) { return buf->GetField(l, static_cast<int16_t>(c)); };
            const rt::Decimal peso = Cantidad(campo(3));
            const rt::Decimal dsp = Cantidad(campo(6));
            // Fields 5 and 8 are parsed only as a check: text that is no number raises an error
            // and stops the load. Their values are not kept.
            Cantidad(campo(5));
            Cantidad(campo(8));
            // The running sum is rounded to a whole number at each step, halves going to the even
            // digit: quantities 2.5 and 1.5 give 2, then 3.5 rounded to 4. A single 0.5 sums to 0
            // and ends in 5032.
            suma = (suma + dsp).RoundBankers(0);
            // The quantity to dispatch, cell 5, starts at 0. The available quantity goes to cell 3
            // for display and to hidden cell 8 without separators, and the line number from field
            // 0 goes to cell 9.
            const std::string celdas[9] = {campo(1),
                                           campo(2),
                                           rt::Format(dsp, kDisponible),
                                           rt::Format(peso, kPeso),
                                           "0",
                                           campo(7),
                                           campo(4),
                                           rt::Format(dsp, kSinGrupo),
                                           campo(0)};
            f.AgregaLinea(celdas);
        }
        if (!suma.IsZero()) return true;
        Falla(5032);
        return false;
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
        return false;
    }
}

bool CargaBultosLineas(FBultos& f, bool& inicial) {
    f.LVBul.Clear();
    bool ok = false;
    ado::RecordsetPtr rs;
    Db().GetRs("SELECT * FROM BUL WHERE IDDT = ? ORDER BY NBULLIG", {rt::Variant(f.gIddt)}, rs);
    // Taken before the loop because the record set is closed by the time the answer is needed.
    const bool hayFilas = rs->RecordCount() > 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        ado::Recordset& b = *rs;
        auto txt = [&](const char* c) { return UtilFnc::NzStr(b[c]); };
        auto num = [&](const char* c, const char* fmt) {
            return rt::Format(UtilFnc::NzDec(b[c]), fmt);
        };
        const std::string celdas[9] = {txt("cbulnatemb"),
                                       txt("cbulext"),
                                       num("qbuldso", kDisponible),
                                       num("qbulummbrt", kPeso),
                                       num("qbuldeclar", kEntero),
                                       txt("lbulnumcls"),
                                       txt("cbuluntmsr"),
                                       num("qbuldsp", kEntero),
                                       txt("nbullig")};
        f.AgregaLinea(celdas);
    }
    rs->Close();
    ok = hayFilas;
    // While the form is opening, stored lines win over those of the title and are shown locked.
    if (hayFilas && inicial) {
        Bloquea(f);
        return true;
    }
    // With gEstadoLdsBul set, the title is not consulted and the result is simply whether stored
    // lines existed.
    if (!f.gEstadoLdsBul) {
        ado::RecordsetPtr lineas;
        rt::Decimal peso;
        std::string err;
        ok = Manifiesto::ConsultaLineas(f.LaIdsoDesc.Caption(), f.AcCddtpfxtit.Value().ToString(),
                                        f.AcCddtcrpzn1.Value().ToString(), f.gFraccionado, "B",
                                        lineas, peso, err);
        if (ok) {
            // The weight returned with the title's lines is kept in the form; GrabaTPR later
            // stores it in NLDSMSRBRT.
            f.gNldsmsrbrt = peso;
            const int16_t proc = Db().NatPtr("PROCDDT", f.gCddtprd);
            const bool zf = UtilFnc::EsZFTipo1(Globales::gTipoDest, Db().OperDate());
            bool primera = true;
            ado::Recordset& l = *lineas;
            if (l.RecordCount() > 0) l.MoveFirst();
            for (; !l.Eof(); l.MoveNext()) {
                std::string estado;
                rt::Decimal cantidad(0), pesoLinea(0);
                // Status, quantity and weight start afresh for each line and are read back after
                // this call. gFalSob is overwritten every time, so it ends with the status of the
                // last line.
                BCompartido::CalculaAfectacion(estado, l, cantidad, proc, zf, pesoLinea);
                f.gFalSob = estado;
                // The stored lines are dropped only once the title yields a first line, so a title
                // without lines leaves them on view.
                if (primera) f.LVBul.Clear();
                primera = false;
                // Cell 3 shows the line's total, while cells 5 and 8 both start from the quantity
                // just calculated.
                const std::string celdas[9] = {
                    UtilFnc::NzStr(l["cldsnatemb"]),
                    UtilFnc::NzStr(l["tldsext"]),
                    rt::Format(UtilFnc::NzDec(l["cant_total"]), kDisponible),
                    rt::Format(pesoLinea, kPeso),
                    rt::Format(cantidad, kEntero),
                    UtilFnc::NzStr(l["lldsnumcls"]),
                    UtilFnc::NzStr(l["tldsuntmsr"]),
                    rt::Format(cantidad, kEntero),
                    rt::Variant(UtilFnc::NzDec(l["nldsnumlin"])).ToString()};
                f.AgregaLinea(celdas);
            }
        }
    }
    // The list is locked whatever the outcome, also when the query of the title failed.
    Bloquea(f);
    return ok;
}

}  // namespace packages::BultosManifiesto
