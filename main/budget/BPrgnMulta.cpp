// The late-filing fine question of the cover tariff request.
#include <string>

#include "budget/BPrgn.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Fechas.h"
#include "core/Globales.h"
#include "core/Plazos.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "server/TekalSrv.h"

namespace budget::BPrgn {

namespace {

// A reply field as a 16-bit whole number; text that is none raises type mismatch (13).
int16_t Entero(const std::string& campo) {
    return rt::Variant(campo).ToInteger();
}

}  // namespace

// Both answers start at gCodNo and are raised separately: igco through the TABON pointer of
// CTPRIGCO, multa through the deadline test at the end. False means the question could not be
// answered: no TPR row, a failed service call or a one-line reply. An empty llegada returns true
// with multa still gCodNo, as there is no date to count from.
bool CalculaMultaPlazo(const std::string& iddt, const std::string& llegada, std::string& multa,
                       std::string& igco) {
    try {
        multa = Globales::gCodNo;
        igco = Globales::gCodNo;
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT CTPRIGCO FROM TPR WHERE IDDT = ? ORDER BY rowid", {rt::Variant(iddt)},
                      rs)) {
            rs->Close();
            return false;
        }
        const std::string ctprigco = UtilFnc::NzStr(rs->Value("CTPRIGCO"));
        rs->Close();
        if (db.NatPtr("TABON", ctprigco) == 1) igco = Globales::gCodSi;
        if (llegada.empty()) return true;

        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, " ");
        std::string errOut;
        if (!TekalSrv::CallSrv("sd_cst", *buf, 55, 15, errOut)) return false;
        if (buf->MaxLine() == 1) {
            std::string sufijo;
            std::string titulo = Catalogo::GetErrMsg(15, sufijo);
            // The same variable goes into both message lookups, so it is emptied to keep anything
            // left by the first out of the second.
            sufijo.clear();
            forms::MsgBox(Catalogo::GetErrMsg(4033, sufijo), forms::mb::Critical, titulo);
            return false;
        }
        std::string desde = Fechas::SumaDias(llegada, 1);
        // The sum is held in 32 bits so that 32767 + 1 reaches the range check as 32768 and raises
        // overflow (6), where the cast below would otherwise alter the value.
        int32_t dias = Entero(buf->GetField(1, 12));
        if (!ctprigco.empty() && ctprigco != Globales::gCodNo) dias += Entero(buf->GetField(1, 15));
        if (dias > 32767 || dias < -32768) rt::Raise(6, "BPrgn.CalculaMultaPlazo", "Overflow");
        const std::string vence =
            Plazos::CalculaPlazo(Globales::gAduanaActual, desde, static_cast<int16_t>(dias));
        // A due date equal to the operating date already counts: due on the 10th and operating on
        // the 10th gives gCodSi, operating on the 9th leaves gCodNo.
        if (!(UtilFnc::FechaDate(vence) > UtilFnc::FechaDate(db.OperDate())))
            multa = Globales::gCodSi;
        return true;
    } catch (rt::Error& e) {
        e.Extend("Bprgn.CalculaMultaPlazo");
        throw;
    }
}

}  // namespace budget::BPrgn
