#pragma once
// The sub-account and guarantee tabs shared by the general budget form and the post-shipment
// budget form: both hold the same controls, and the checks, list lines and balances that
// are the same in both live here. Each form keeps what its own rules make different (whose
// deposits and guarantees, the amount's checks, the balance settling, the re-validation of
// a line taken back) and calls these for the rest.
#include <string>

#include "core/later/frmSubCuenta.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "forms/tabstrip.h"
#include "rt/decimal.h"

namespace budget::presupgral {

// The controls are the form's: a form builds these views when it needs them, and what
// they connect holds only the controls.

// The sub-account tab: payment lines from deposits checked on the server ("sd_cma").
struct SolapaSubCta {
    dorquin::Dorquin& year;
    dorquin::Dorquin& subCta;
    dorquin::Dorquin& medio;
    dorquin::Dorquin& nro;
    dorquin::Dorquin& importe;
    forms::Label& convertido;  // the amount in dollars (lblSaldo)
    forms::Label& saldoPes;    // balance to pay in the local currency
    forms::Label& saldoDol;    // balance to pay in dollars
    forms::Label& cartelPes;   // the local balance's label
    forms::Label& cartelImporte;
    forms::Label& cartelDol;
    forms::ListView& lista;
    forms::CommandButton& ins;
    forms::CommandButton& bor;
    forms::CommandButton& cons;

    // The pick lists of the sub-account type and the means; each first shows tab `solapa`.
    void ConectaListas(forms::TabStrip& solapas, int solapa);
    // Entry state: usages, the year's default, validated marks, the local balance's label;
    // with POSDOL `posdol` the no code, the dollar part of the tab is disabled.
    void EstadoIngreso(const std::string& posdol);
    // Modify state: the deposit's fields locked, the amount obligatory.
    void EstadoModif();
    // After an accepted line: every field optional and empty but the year's default.
    void EstadoTrasInsertar();

    void ValidaSubCta(bool& cancel);
    void ValidaMedio(bool& cancel);
    // A number typed before the year, the sub-account type or the means is cleared.
    void NroCambia();

    // The amount is above the balance of its currency (`local`: the local one): message 4028.
    bool SuperaSaldo(const rt::Decimal& monto, bool local, forms::Hourglass& reloj);
    // The deposit on the server for `cuit`: the broker's, the holder's, enough available and
    // not listed yet; every refusal shows its message.
    bool AceptaDeposito(const std::string& deposito, const std::string& cuit,
                        const rt::Decimal& monto, forms::Hourglass& reloj);
    // Lists the line in the fields with `monto` and the dollar amount of `convertido`.
    void AgregaLinea(const rt::Decimal& monto);
    // Both balances from the totals less the listed lines; `devloc` is the local currency's
    // sub-account type. When the dollar lines cannot be converted, `sinCotizacionDescuentaCero`
    // leaves the local balance at the whole total, else as it was.
    void RecalculaSaldos(const rt::Decimal& totPagLoc, const rt::Decimal& totPagDol,
                         const std::string& devloc, const std::string& cddtImpExp,
                         bool sinCotizacionDescuentaCero);

    // The deposit a query chose into the year, type, means and number, not marked validated.
    void PoneDeposito(const later::frmSubCuenta::Deposito& d);
    // A deposit with a balance and all four values: they are marked validated and the focus
    // goes to the amount.
    bool DepositoCompleto(const later::frmSubCuenta::Deposito& d);

    // The line a double-click takes back into the fields: none while the sub-account type
    // and the means hold text.
    forms::ListItem* LineaAModificar();
    // Puts the line in the fields (the modify state already set); `revalidaClaves` runs the
    // year's, type's and means' checks again. True when the number's check refused it.
    bool CargaLinea(const forms::ListItem& fila, bool revalidaClaves);
};

// The guarantee tab: guarantee lines checked by ValidaGarantia, and the balance to guarantee.
struct SolapaGar {
    dorquin::Dorquin& garantia;
    dorquin::Dorquin& motivo;
    dorquin::Dorquin& monto;
    forms::ListView& lista;
    forms::Label& saldo;
    forms::CommandButton& ins;
    forms::CommandButton& bor;
    forms::CommandButton& cons;

    // The motive's pick list; it first shows tab `solapa`.
    void ConectaLista(forms::TabStrip& solapas, int solapa);
    void EstadoIngreso();
    void EstadoModif();
    void ValidaMotivo(bool& cancel);
    // The three fields hold text (else the focus goes where it is missing) and the guarantee
    // is not listed yet (message 4030).
    bool ListaParaValidar(forms::Hourglass& reloj);
    // Lists the accepted line (column 3 = `invisible`), takes its amount off the balance and
    // goes back to the entry state.
    void AgregaLinea(const rt::Decimal& importe, const std::string& invisible);
    // Removes the selected line and gives its amount back to the balance and to MOTMEM.LOG;
    // false when nothing was removed.
    bool BorraLinea();
    // The line a double-click takes back into the fields: none while all three hold text.
    forms::ListItem* LineaAModificar();
    // The guarantee query for `cuit`: the chosen guarantee in the fields, the amount the
    // smaller of its available total and the balance.
    void Consulta(const std::string& cuit, const std::string& nombre, forms::Form& owner);
};

}  // namespace budget::presupgral
