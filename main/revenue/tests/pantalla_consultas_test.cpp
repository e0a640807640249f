// What a broker sees: the guarantee query and the sub-account query with rows, shown by the
// Qt host and saved as pictures (copied to /tmp/revenue-<form>.png).
#include <gtest/gtest.h>

#include <string>

#include "revenue/frmConGtias.h"
#include "revenue/frmDeposito.h"
#include "revenue/frmSubCuenta.h"
#include "revenue/tests/pantalla_puesto.h"

namespace {

// The three tests share one pattern. Captura takes the filling, the closing and the opening in
// that order, but runs the opening first, fills the form once it is shown, takes the picture and
// then closes it.
class PantallaRecaudacion : public testsupport::OnEngine<revenuetest::PantallaPuesto> {};

TEST_P(PantallaRecaudacion, frmConGtiasWithGuarantees) {
    Captura(
        "frmConGtias",
        [](forms::Form& f) {
            auto& c = static_cast<frmConGtias&>(f);
            c.dqnDde.SetText("01/12/2026");
            c.dqnDisp.SetText("S");
            // No query is run for the picture, so the script enables the list itself and adds the
            // rows by hand.
            c.lstDec.SetEnabled(true);
            // The first text of a row is the item, the other three are its subitems 1 to 3.
            const char* filas[][4] = {{"GAR0003", "30999999994", "16/12/2026", "Dólar"},
                                      {"GAR0002", "30999999994", "10/12/2026", "Pesos"}};
            for (const auto& fila : filas) {
                forms::ListItem& l = c.lstDec.AddItem(fila[0]);
                for (int i = 1; i < 4; ++i) l.SetSubItem(i, fila[i]);
            }
            // Set by hand to agree with the two rows added above.
            c.lblNumero.SetCaption("2");
        },
        [](forms::Form& f) { static_cast<frmConGtias&>(f).cmdExit.UserClick(); },
        [this] { frmConGtias::Abre("", "", principal); });
}

TEST_P(PantallaRecaudacion, frmSubCuentaWithDeposits) {
    Captura(
        "frmSubCuenta",
        [](forms::Form& f) {
            auto& s = static_cast<frmSubCuenta&>(f);
            s.dqnTipCta.SetText("DOL");
            s.lstResp.SetEnabled(true);
            // Eight texts a row, the item and subitems 1 to 7. The second row leaves subitem 3
            // empty.
            const char* filas[][8] = {
                {"15/12/2026", "2026", "DOL", "Transf.", "000123", "1.500,50", "1.000,26", "01"},
                {"16/12/2026", "2026", "DOL", "", "000124", "200,00", "0,00", "02"}};
            for (const auto& fila : filas) {
                forms::ListItem& l = s.lstResp.AddItem(fila[0]);
                for (int i = 1; i < 8; ++i) l.SetSubItem(i, fila[i]);
            }
            // The sum of subitem 6 over both rows: 1.000,26 + 0,00.
            s.lblTotal.SetCaption("1.000,26");
        },
        [](forms::Form& f) { static_cast<frmSubCuenta&>(f).cmdExit.UserClick(); },
        [this] { frmSubCuenta::Abre("30999999994", "ACME SA", "OTRO", "", &principal, false); });
}

// The cash guarantee the deposits window funds in the picture.
class GarantiaPantalla : public IGarantiaDepositos {
  public:
    int16_t gpOper() const override { return 0; }
    // The amount to cover, which the figures in the picture are built around.
    rt::Decimal Importe() const override { return rt::Decimal::Parse("1000"); }
    std::string CuitImpExp() const override { return "30999999994"; }
    std::string NombreImpExp() const override { return "ACME SA"; }
    std::string Moneda() const override { return "DOL"; }
    // Returns a reference to the member below, so this object has to live as long as the deposits
    // window may use it.
    forms::Form& Formulario() override { return form; }
    forms::Form form{"frmConstitGtias"};
};

TEST_P(PantallaRecaudacion, frmDepositoWithTwoDeposits) {
    // Declared before the window that is built on it, so it is destroyed after that window.
    GarantiaPantalla garantia;
    frmDeposito depositos(garantia);
    Captura(
        "frmDeposito",
        [](forms::Form& f) {
            auto& d = static_cast<frmDeposito&>(f);
            const char* filas[][6] = {{"26", "01", "000129", "DOL", "700,00", "600,00"},
                                      {"26", "01", "000124", "DOL", "300,00", "300,00"}};
            for (const auto& fila : filas) {
                forms::ListItem& l = d.lstDepos.AddItem(fila[0]);
                for (int i = 1; i < 6; ++i) l.SetSubItem(i, fila[i]);
            }
            // The total of the last column, 600,00 + 300,00.
            d.lblNumero.SetCaption("900,00");
            d.dqnMedio.SetText("01");
            d.dqnNro.SetText("000123");
            d.lblMoneda.SetCaption("DOL");
            d.lblSaldo.SetCaption("500,00");
            // What is missing to reach the guarantee's 1.000,00 after the 900,00 already listed;
            // it also fits in the balance of 500,00.
            d.dqnImporte.SetText("100,00");
        },
        [](forms::Form& f) { static_cast<frmDeposito&>(f).cmdCancel.UserClick(); },
        [&] { depositos.InitForm(); });
}

TEKAL_ON_BOTH_ENGINES(PantallaRecaudacion);

}  // namespace
