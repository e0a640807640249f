/*
 * Asks how many copies of the reverse side to print, and looks up the printable text of a
 * complementary code. The two routines share no state: the first checks the answer and hands the
 * count to the shared ReversoLaser layout, the second reads PTR for the rows that box 52 lists on
 * the cover and continuation sheets.
 */
#include "print/Impresiones.h"

#include <cmath>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "forms/host.h"
#include "print/Reportes.h"
#include "rt/error.h"
#include "rt/text.h"

namespace print::Impresiones {

void ImprimirReversos() {
    rt::Extending("Impresiones.ImprimirReversos", [] {
        const std::string respuesta =
            forms::InputBox(Recursos::LoadResString(832), Recursos::LoadResString(833), "1");
        if (respuesta.empty()) return;  // cancelled
        // The leading number must be 1 or more; the count is the answer as a whole
        // number (half to even), at most 32767.
        double copias = 0;
        // The test on Val comes before the rounding, so 0.9 is refused although it would round to
        // 1, while 2.5 passes and gives 2 copies.
        const bool valida = rt::IsNumeric(respuesta) && rt::Val(respuesta) >= 1 &&
                            (copias = std::nearbyint(rt::ParseRegionalDouble(respuesta))) >= 1 &&
                            copias <= 32767;
        if (!valida) {
            forms::MsgBox(Recursos::LoadResString(831), forms::mb::Critical);
            return;
        }
        report::Layout& reverso = Informes::Instancia(Informe::ReversoLaser);
        reverso.GetPrinter().copies = static_cast<int>(copias);
        reverso.Print(false);
    });
}

std::string DameValorCpl(const std::string& code, const std::string& value) {
    ado::RecordsetPtr rs;
    const bool hay = Globales::DataBase().GetRs(
        "SELECT lptrnatobj FROM PTR WHERE ctpt = 'NOIMPRICPL' AND lptrnat = ? ORDER BY cptrnat, "
        "aptr",
        {rt::Variant(code)}, rs);
    std::string texto = value;
    // When several rows match, the first by cptrnat and aptr decides; a null there keeps the
    // stored value.
    if (hay) {
        const rt::Variant reemplazo = rs->Value("lptrnatobj");
        if (!reemplazo.IsNull()) texto = reemplazo.ToString();
    }
    rs->Close();
    return texto;
}

}  // namespace print::Impresiones
