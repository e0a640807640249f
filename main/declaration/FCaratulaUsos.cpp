// The masks of the cover's fields and their usage by destination type: the letters of
// the destination type's GEN row, the tabs of third parties, complementary information
// and invoices, and the insurance amount from its percentage.
#include <string>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/UtilFnc.h"
#include "declaration/FCaratula.h"
#include "rt/format.h"
#include "rt/variant.h"

namespace {

using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

// One row of the format table in SetFormatos. Each number set to -1 means that its setter is
// skipped, so the control keeps whatever limit it had before.
struct Formato {
    dorquin::Dorquin* control;
    CK_TIPOS tipo;
    int16_t largo;  // -1: not set
    int16_t enteros;
    int16_t decimales;
    int16_t columnas;
};

// The letter of a rule column; a Null letter is an error of the rule row.
std::string Letra(ado::Recordset& gen, const char* columna) {
    const rt::Variant v = gen.Value(columna);
    if (v.IsNull()) rt::Raise(94, "FCaratula.Indicadores", "Invalid use of Null");
    return v.ToString();
}

// The code that closes a tab: option 2 of group "FP".
std::string CodigoCierre() {
    std::string codigo;
    Globales::DataBase().PtrNat("FP", 2, codigo);
    return codigo;
}

// Compares the row's value with the closing code. A Null leaves the tab open, whereas Letra raises
// an error on a Null, so tab columns may be empty and letter columns may not.
bool CierraSolapa(ado::Recordset& gen, const char* columna) {
    const rt::Variant v = gen.Value(columna);
    return !v.IsNull() && v.ToString() == CodigoCierre();
}

void HabilitaUso(forms::Control& c, bool habilitado) {
    Inicio::HabilitaControl(c, habilitado, -1);
}

}  // namespace

void FCaratula::SetFormatos() {
    // The table is built inside the method because it holds the addresses of this form's own
    // controls. A new field needs one row here, with -1 for whatever does not apply to its type.
    const Formato kFormatos[] = {
        {&AcCddtBurdst, CK_TIPOS::TText, 3, -1, -1, 2},
        {&AcCddtiva, CK_TIPOS::TText, 1, -1, -1, 2},
        {&AcCddtmot, CK_TIPOS::TText, 11, -1, -1, 2},
        {&AcCddtpaidst, CK_TIPOS::TText, 3, -1, -1, 2},
        {&AcDddtdjv, CK_TIPOS::TDate, -1, -1, -1, -1},
        {&AcIdal, CK_TIPOS::TText, 16, -1, -1, -1},
        {&AcIsta, CK_TIPOS::TText, 4, -1, -1, 2},
        {&AcLddtnomfod, CK_TIPOS::TText, 50, -1, -1, -1},
        {&AcNddtimmioe, CK_TIPOS::TText, 11, -1, -1, -1},
        {&AcNddtnumcvt, CK_TIPOS::TText, 12, -1, -1, -1},
        {&AcQddtregsus, CK_TIPOS::TInteger, -1, 4, -1, -1},
        {&AcCddtdevfob, CK_TIPOS::TText, 3, -1, -1, 2},
        {&AcMddtfob, CK_TIPOS::TDecimal, -1, 14, 2, -1},
        {&AcCddtdevfle, CK_TIPOS::TText, 3, -1, -1, 2},
        {&AcMddtfle, CK_TIPOS::TDecimal, -1, 14, 2, -1},
        {&AcCddtdevass, CK_TIPOS::TText, 3, -1, -1, 2},
        {&AcMddtass, CK_TIPOS::TDecimal, -1, 14, 2, -1},
        {&AcPorcen, CK_TIPOS::TDecimal, -1, 4, 2, -1},
        {&AcAjuinc, CK_TIPOS::TDecimal, -1, 13, 2, -1},
        {&AcAjuDed, CK_TIPOS::TDecimal, -1, 13, 2, -1},
        {&AcCddtfacpag, CK_TIPOS::TText, 1, -1, -1, 2},
        {&AcCddtincote, CK_TIPOS::TText, 4, -1, -1, 2},
        {&AcReferencia, CK_TIPOS::TText, 30, -1, -1, -1},
        {&acPresencia, CK_TIPOS::TText, 1, -1, -1, 2},
        {&AcTipo, CK_TIPOS::TText, 4, -1, -1, 2},
        {&AcNumero, CK_TIPOS::TText, 12, -1, -1, -1},
        {&AcDomicilio, CK_TIPOS::TText, 50, -1, -1, -1},
        {&AcNombre, CK_TIPOS::TText, 30, -1, -1, -1},
        {&AcCzcp, CK_TIPOS::TText, 16, -1, -1, 2},
        {&AcMcpl, CK_TIPOS::TText, 40, -1, -1, 2},
        {&AcOrganismo, CK_TIPOS::TText, 4, -1, -1, 2},
    };
    for (const Formato& f : kFormatos) {
        dorquin::Dorquin& c = *f.control;
        c.SetTypeMask(f.tipo);
        // A text row such as AcCddtBurdst sets length 3 and 2 columns and skips the digits. A
        // decimal row such as AcMddtfob sets 14 integers and 2 decimals and skips the length.
        if (f.largo >= 0) c.SetMaxLength(f.largo);
        if (f.enteros >= 0) c.SetNIntegers(f.enteros);
        if (f.decimales >= 0) c.SetNDecimals(f.decimales);
        if (f.columnas >= 0) c.SetNColumns(f.columnas);
    }
    lstInfo.Column(1).SetWidth(2700);
    lstInfo.Column(2).SetWidth(3375);
    lstFact.Column(1).SetWidth(3450);
    const double anchos[] = {720, 1260.284, 3300.095, 3314.835};
    // The list's columns count from 1 and the array from 0, hence i + 1: the width 720 goes to
    // column 1 and the last one to column 4.
    for (int i = 0; i < 4; ++i) lstTrf.Column(i + 1).SetWidth(anchos[i]);
}

// Applies the five letters first and then reads back each control's use. The first field that is
// not forbidden ends the method, so tab 0 closes just when all five are forbidden.
void FCaratula::IndicadoresInfGral(ado::Recordset& gen) {
    BMain::AplicaIndicador(AcCddtmot, Letra(gen, "cddtmot"));
    BMain::AplicaIndicador(AcNddtnumcvt, Letra(gen, "nddtnumcvt"));
    BMain::AplicaIndicador(AcQddtregsus, Letra(gen, "qddtregsus"));
    BMain::AplicaIndicador(AcIdal, Letra(gen, "idal"));
    BMain::AplicaIndicador(AcDddtdjv, Letra(gen, "dddtdjv"));
    for (dorquin::Dorquin* c : {&AcCddtmot, &AcNddtnumcvt, &AcQddtregsus, &AcIdal, &AcDddtdjv})
        if (c->TypeUse() != CK_TypeUse::TForbidden) return;
    TInfo_.SetTabEnabled(0, false);
    // Moves the selection to tab 1, since the tab closed above may be the one on display.
    TInfo_.SetTab(1);
}

// Tab 1 must already be enabled or disabled when this runs, because its state decides whether the
// GEN row is read at all. With the tab closed, the fields get "P" and a Null letter in the row
// raises nothing.
void FCaratula::IndicadoresMontos(ado::Recordset& gen) {
    if (!TInfo_.TabEnabled(1)) {
        for (dorquin::Dorquin* c :
             {&AcCddtdevfob, &AcMddtfob, &AcCddtdevass, &AcMddtass, &AcPorcen, &AcAjuinc, &AcAjuDed,
              &AcCddtdevfle, &AcMddtfle, &AcCddtfacpag, &AcCddtincote})
            BMain::AplicaIndicador(*c, "P");
        return;
    }
    BMain::AplicaIndicador(AcCddtdevfob, Letra(gen, "cddtdevfob"));
    BMain::AplicaIndicador(AcMddtfob, Letra(gen, "mddtfob"));
    BMain::AplicaIndicador(AcCddtdevass, Letra(gen, "cddtdevass"));
    BMain::AplicaIndicador(AcMddtass, Letra(gen, "mddtass"));
    BMain::AplicaIndicador(AcPorcen, "P");
    // The two adjustments have no column of their own here and follow the Tag of AcMddtfob, read
    // after its letter is applied. A Tag of -9 gives "F"; -10 or lower gives "P".
    const std::string ajuste = rt::Variant(AcMddtfob.Tag()).ToLong() > -10 ? "F" : "P";
    BMain::AplicaIndicador(AcAjuinc, ajuste);
    BMain::AplicaIndicador(AcAjuDed, ajuste);
    BMain::AplicaIndicador(AcCddtdevfle, Letra(gen, "cddtdevfle"));
    BMain::AplicaIndicador(AcMddtfle, Letra(gen, "mddtfle"));
    BMain::AplicaIndicador(AcCddtfacpag, Letra(gen, "cddtfacpag"));
    BMain::AplicaIndicador(AcCddtincote, Letra(gen, "cddtincote"));
}

void FCaratula::IndicadoresTerceros(ado::Recordset& gen) {
    const bool abierta = !CierraSolapa(gen, "ITRC");
    // The list is emptied whether the tab ends up open or closed, so running this again discards
    // the third parties already entered.
    lstTrf.Clear();
    TInfo_.SetTabEnabled(4, abierta);
    const std::string letra = abierta ? "F" : "P";
    for (dorquin::Dorquin* c : {&AcTipo, &AcNumero, &AcDomicilio, &AcNombre})
        BMain::AplicaIndicador(*c, letra);
    HabilitaUso(BInsTrc, abierta);
    HabilitaUso(BBajaTrc, abierta);
    lstTrf.SetEnabled(abierta);
}

// Works as the third parties' tab does, with one difference: lstInfo is enabled or disabled but
// not emptied, so its rows survive a change of state.
void FCaratula::IndicadoresInfCompl(ado::Recordset& gen) {
    const bool abierta = !CierraSolapa(gen, "ICPL");
    TInfo_.SetTabEnabled(2, abierta);
    const std::string letra = abierta ? "F" : "P";
    BMain::AplicaIndicador(AcCzcp, letra);
    BMain::AplicaIndicador(AcMcpl, letra);
    HabilitaUso(BInsertar, abierta);
    HabilitaUso(BBaja, abierta);
    lstInfo.SetEnabled(abierta);
}

void FCaratula::IndicadoresFactura() {
    std::string fecha = Globales::DataBase().OperDate();
    const bool facturas = Catalogo::StaFac(AcIsta.Text(), fecha);
    if (acPresencia.Value().ToString().empty()) lstFact.Clear();
    TInfo_.SetTabEnabled(3, facturas);
    lstFact.SetEnabled(facturas);
    // Keeps the answer on the form, so that it can be read later without asking the catalogue
    // again.
    gDestConFact = facturas;
    BMain::AplicaIndicador(acPresencia, facturas ? "F" : "P");
    BMain::AplicaIndicador(AcReferencia, facturas ? "F" : "P");
    // The buttons are just switched off here. When acPresencia holds a value they stay as they
    // were, so enabling them has to happen elsewhere. The value is read again because the
    // indicator has been applied since the first test.
    if (acPresencia.Value().ToString().empty()) {
        HabilitaUso(BInsFac, false);
        HabilitaUso(BBajaFac, false);
    }
}

// Leaves AcMddtass untouched unless the amounts, the percentage and the insurance currency are
// filled in and the three currencies are equal. No conversion is done, so adding amounts in
// different currencies would give a meaningless base.
void FCaratula::Montos_Porcent() {
    if (AcMddtfob.Text().empty() || AcPorcen.Text().empty() || AcCddtdevass.Text().empty() ||
        AcMddtfle.Text().empty())
        return;
    const std::string fob = AcCddtdevfob.Value().ToString();
    if (fob != AcCddtdevass.Value().ToString() || AcCddtdevfle.Value().ToString() != fob) return;
    // The percentage applies to the FOB amount plus freight: 1.5 on 1000.00 and 200.00 gives 0.015
    // * 1200.00 = 18.00. Decimal arithmetic keeps binary fractions out of the amount.
    const rt::Decimal seguro = AcPorcen.Value().ToDecimal() / rt::Decimal(100) *
                               (AcMddtfob.Value().ToDecimal() + AcMddtfle.Value().ToDecimal());
    AcMddtass.SetValue(rt::Format(seguro, "#,##0.00"));
}
