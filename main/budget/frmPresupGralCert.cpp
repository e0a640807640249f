// The general budget's inspection-certificate tab: the number's form, kind, year, sequence
// and check digit, the list and the certificate condition.
#include <cctype>
#include <string>

#include "budget/frmPresupGral.h"
#include "budget/frmPresupGralComun.h"
#include "core/Frontera.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"

namespace budget {

using namespace presupgral;

namespace {

// A two-digit year on the 1950-2049 scale, 50 to 149.
int Anio(const std::string& dos) {
    // std::stoi throws on text that is not a number, so a caller checks for digits first, as
    // RevisaCertificado does.
    const int n = std::stoi(dos);
    // Lifting the years below 50 by 100 keeps comparisons in order across the century: "99" stays
    // 99 and "24" becomes 124, so 1999 sorts before 2024.
    return n < 50 ? n + 100 : n;
}

// The number's form, kind, year and sequence: 0 when they pass, else the message.
int32_t RevisaCertificado(const std::string& digitos) {
    // The ten digits are cut by position: one for the form or kind, two for the year, six for the
    // sequence and one check digit. The substr calls below rely on this length.
    if (digitos.size() != 10) return 231;
    // This loop must stay ahead of the stoi and stol conversions, which would throw on letters.
    // The cast is needed because isdigit is undefined for negative char values.
    for (char c : digitos)
        if (!std::isdigit(static_cast<unsigned char>(c))) return 231;
    if (Db().NatPtr("CERTIF", digitos.substr(0, 1)) == 4) return 231;
    const std::string oper = Db().OperDate();
    const int anio = Anio(digitos.substr(1, 2));
    // The year runs from 1997 to the operation year, both included. With an operation year of 2024
    // the limit is 124, so "97" and "24" pass while "96" (96) and "25" (125) fail.
    if (anio < 97 || anio > Anio(oper.substr(8, 2))) return 231;
    if (std::stol(digitos.substr(3, 6)) == 0) return 231;
    // The check digit is tested last, on a number whose other parts already passed, and has its
    // own message, 2041.
    if (!BPresGralDb::DigitoCertInsp(digitos)) return 2041;
    return 0;
}

void Caja(int32_t numero, int icono) {
    std::string sufijo;
    forms::MsgBox(Catalogo::GetErrMsg(numero, sufijo), icono, Globales::kTitulo);
}

}  // namespace

// Needs exactly ten characters, which RevisaCertificado has ensured: "1240001237" becomes
// "1-24-000123-7".
std::string frmPresupGral::AsignaFormatoCertif(const std::string& numero) {
    return numero.substr(0, 1) + "-" + numero.substr(1, 2) + "-" + numero.substr(3, 6) + "-" +
           numero.substr(9, 1);
}

void frmPresupGral::dqnNroCertInsp_ValidateText(bool& cancel) {
    forms::Hourglass reloj;
    // The result starts as rejected, so the early return below needs no cleanup; only the end of
    // the method turns both flags round.
    cancel = true;
    dqnNroCertInsp.SetIsTextOk(false);
    std::string digitos = dqnNroCertInsp.Text();
    // Dashes are dropped first so that a number already formatted by an earlier pass can be
    // validated again.
    UtilFnc::Reemplaza(digitos, "-", "");
    const int32_t error = RevisaCertificado(digitos);
    if (error != 0) {
        reloj.Normal();
        Catalogo::MsgError(error);
        return;
    }
    // The field is left in dashed form, which the insert handler relies on for its duplicate test
    // and for cutting out the sequence.
    dqnNroCertInsp.SetText(AsignaFormatoCertif(digitos));
    cmdInsCertInsp.SetEnabled(true);
    dqnNroCertInsp.SetIsTextOk(true);
    cancel = false;
}

void frmPresupGral::cmdInsCertInsp_Click() {
    forms::Hourglass reloj;
    try {
        if (dqnNroCertInsp.Text().empty()) {
            reloj.Normal();
            Catalogo::MsgError(231);
            return;
        }
        bool cancel = false;
        if (!dqnNroCertInsp.IsTextOk()) dqnNroCertInsp.NewValidate(cancel);
        if (cancel || !dqnNroCertInsp.IsTextOk()) return;
        // Read only after validation, because the validator rewrites the field with dashes.
        const std::string texto = dqnNroCertInsp.Text();
        // List items count from 1. The plain text comparison finds duplicates because the rows
        // hold the same dashed form.
        for (int i = 1; i <= LstCertInspLista.ItemCount(); ++i)
            if (LstCertInspLista.Item(i).Text() == texto) {
                reloj.Normal();
                Catalogo::MsgError(2001);
                return;
            }
        // In "1-24-000123-7" the sequence starts at position 5, not 3 as in the bare digits. A
        // sequence of 900000 still passes, 900001 is refused.
        if (std::stol(texto.substr(5, 6)) > 900000) {
            reloj.Normal();
            Caja(234, forms::mb::Critical);
            // The refused number changes nothing in the list, so the flag depends only on the rows
            // inserted before.
            gOkCI = LstCertInspLista.ItemCount() > 0;
            return;
        }
        LstCertInspLista.AddItem(texto).SetSubItem(1, "0");
        gOkCI = true;
        dqnNroCertInsp.SetText("");
        dqnNroCertInsp.SetIsTextOk(false);
        cmdInsCertInsp.SetEnabled(true);
        cmdBorraCerInsp.SetEnabled(true);
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

void frmPresupGral::cmdBorraCerInsp_Click() {
    try {
        forms::ListItem* fila = LstCertInspLista.SelectedItem();
        if (!fila) {
            cmdBorraCerInsp.SetEnabled(false);
        } else {
            LstCertInspLista.RemoveItem(fila->Index());
            if (LstCertInspLista.ItemCount() == 0) cmdBorraCerInsp.SetEnabled(false);
            dqnNroCertInsp.SetIsTextOk(false);
        }
        // Counted again from the list even when no row was selected, so the flag and the warnings
        // below match what the list holds now.
        const bool hay = LstCertInspLista.ItemCount() > 0;
        gOkCI = hay;
        if (hay && BPresGralDb::HayCertInspValor(LstCertInspLista))
            Caja(234, forms::mb::Exclamation);
        else if (!hay)
            Caja(232, forms::mb::Exclamation);
        AplicaReglaOk();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

}  // namespace budget
