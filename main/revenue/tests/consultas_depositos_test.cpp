// The deposits window of a cash guarantee driven as the broker does, over the scripted
// host, against "sd_cma" (and "sd_ccm" for its sub-account query) on the test customs server.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/UtilFnc.h"
#include "rt/text.h"
#include "revenue/frmDeposito.h"
#include "revenue/frmSubCuenta.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_recaudacion.h"

namespace {

// Drives the deposits window through its lookup, insertion, removal, acceptance and cancelling.
// The fixture scripts one server reply per deposit, and AbreDep runs a test's actions while the
// modal window is open. Tests mostly copy what they see into locals there and compare it once the
// window has closed. The figures hang together: the guarantee is for 1000 unless a test changes
// it, and the deposits' balances are chosen to reach, miss or pass that sum.
constexpr const char* kImpExpDep = "30999999994";

// The cash guarantee the window funds.
class GarantiaDePrueba : public IGarantiaDepositos {
  public:
    // The tests use 0 for a new guarantee, 1 for a stored one being changed and 2 for the delete
    // mode, where the window only shows.
    int16_t oper = 0;
    // The deposits must add up to exactly this: one cent more is refused on inserting, one cent
    // less on accepting.
    rt::Decimal importe = rt::Decimal::Parse("1000");
    int16_t gpOper() const override { return oper; }
    rt::Decimal Importe() const override { return importe; }
    std::string CuitImpExp() const override { return kImpExpDep; }
    std::string NombreImpExp() const override { return "ACME SA"; }
    std::string Moneda() const override { return "DOL"; }
    forms::Form& Formulario() override { return form; }
    forms::Form form{"frmConstitGtias"};
};

class DepositosBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        // Must run first, since the tables, the session and the scripted services used below come
        // from the base fixture.
        servertest::Servidor::SetUp();
        // The tests do not type a year, and the lookup keys begin with 26, the year of this date.
        db->SetOperDate("17/12/2026");
        for (int n : {2001, 7001, 7002, 7006, 7008, 7015, 7016, 7017, 7018, 7019})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Ptr("ADUCEN", 0, "073", "Aduana Central");
        Ptr("MEDDEP", 1, "01", "Efectivo");
        // A second medium whose code is "1" without the zero, needed to tell the code as typed
        // from the code as listed.
        Ptr("MEDDEP", 2, "1", "Cheque");
        Ptr("TIPCMA", 1, "DOL", "Dólares");
        const std::string yo = Globales::gCuit;
        // The values are importer, broker, currency, a blank and the balance. This deposit and
        // 01000124 and 01000129 are usable; 700 and 300 together make up the full 1000.
        Deposito("01000123", {kImpExpDep, yo, "DOL", "", "500.00"});
        Deposito("01000124", {kImpExpDep, yo, "DOL", "", "300.00"});
        // This one and the next three are each spoiled in a single value: zero balance, another
        // broker, another importer and another currency. Each can therefore set off only its own
        // refusal.
        Deposito("01000125", {kImpExpDep, yo, "DOL", "", "0"});
        Deposito("01000126", {kImpExpDep, "20999999990", "DOL", "", "500.00"});
        Deposito("01000127", {"30111111118", yo, "DOL", "", "500.00"});
        Deposito("01000128", {kImpExpDep, yo, "PES", "", "500.00"});
        Deposito("01000129", {kImpExpDep, yo, "DOL", "", "700.00"});
        Deposito("1000130", {kImpExpDep, yo, "DOL", "", "100.00"});
    }
    // "sd_cma" for the deposit of year 26, the office and the guarantee's currency.
    void Deposito(const std::string& medioNro, std::vector<std::string> campos) {
        // The key joins year, office, currency, medium and number, as in 26 073 DOL 01 000123. The
        // request carries the guarantee's importer and the connected broker even for deposits of
        // others, so the mismatch shows up in the reply alone.
        servicios.Responde("sd_cma", {"26073DOL" + medioNro, kImpExpDep, Globales::gCuit},
                           testsupport::Ok({std::move(campos)}));
    }
    // Opens the window; the user's part runs while it is shown, then "&Cancelar" unless
    // the part hid it.
    void AbreDep(frmDeposito& f, std::function<void(frmDeposito&)> usuario) {
        // Registered before InitForm, because that call shows the window and does not return until
        // it is closed.
        host.OnModal("frmDeposito", [usuario](forms::Form& form) {
            auto& d = static_cast<frmDeposito&>(form);
            usuario(d);
            // Accepting hides the window, and a cancel after that would act on a window already
            // closed.
            if (d.Visible()) d.cmdCancel.UserClick();
        });
        f.InitForm();
    }
    static void EscribeDep(dorquin::Dorquin& c, const std::string& texto) {
        // The focus goes in first, so that moving on to the next field counts as leaving this one
        // and runs its validation.
        c.SetFocus();
        c.SetText(texto);
    }
    // Medium and number typed, then the focus into the amount (the lookup runs).
    static void Busca(frmDeposito& f, const std::string& medio, const std::string& nro) {
        EscribeDep(f.dqnMedio, medio);
        EscribeDep(f.dqnNro, nro);
        f.dqnImporte.SetFocus();
    }
    static void Inserta(frmDeposito& f, const std::string& medio, const std::string& nro,
                        const std::string& importe = "") {
        Busca(f, medio, nro);
        // With no amount given, the one proposed by the lookup is inserted.
        if (!importe.empty()) f.dqnImporte.SetText(importe);
        f.cmdInsert.UserClick();
    }
    static std::vector<std::string> LineasDep(const forms::ListView& l) {
        std::vector<std::string> r;
        for (int i = 1; i <= l.ItemCount(); ++i) {
            // Seven parts: the year, five cells and the tag. A line that ends in "|" has no tag,
            // which is how a newly added deposit looks; a stored one ends in "1".
            std::string s = l.Item(i).Text();
            for (int c = 1; c <= 5; ++c) s += "|" + l.Item(i).SubItem(c);
            r.push_back(s + "|" + l.Item(i).Tag());
        }
        return r;
    }
    // The rows of gRsDep; its text columns are fixed-width (char), read back trimmed.
    static std::vector<std::string> Filas(ado::Recordset& rs) {
        std::vector<std::string> r;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            std::string s;
            for (const char* c : {"ano", "medio", "depo", "mone", "saldo", "impo", "marca"})
                s += (s.empty() ? "" : "|") + rt::Trim(rs.Value(c).ToString());
            r.push_back(s);
        }
        return r;
    }

    GarantiaDePrueba garantia;
    testsupport::Recaudacion recaudacion{server};
};

class Depositos : public testsupport::OnEngine<DepositosBase> {};

TEST_P(Depositos, TheLookupProposesWhatIsLeftOrTheBalanceAndAcceptKeepsTheList) {
    frmDeposito f(garantia);
    std::vector<std::string> propuestas, lineas;
    std::string total;
    AbreDep(f, [&](frmDeposito& d) {
        // Uses 600 of the 1000, so 400 are left. The next deposit has 500 available and is offered
        // at 400; the one after has 300, less than what is left, and is offered in full.
        Inserta(d, "01", "000129", "600");
        Busca(d, "01", "000123");
        propuestas.push_back(d.dqnImporte.Text() + " " + d.lblMoneda.Caption() + " " +
                             d.lblSaldo.Caption());
        Busca(d, "01", "000124");
        propuestas.push_back(d.dqnImporte.Text());
        // Only the second of the two lookups is inserted. That makes 900, and the 100 below
        // completes the guarantee.
        d.cmdInsert.UserClick();
        // A medium "1" is listed as "01"; the key is built from it as typed.
        Inserta(d, "1", "000130", "100");
        lineas = LineasDep(d.lstDepos);
        total = d.lblNumero.Caption();
        d.cmdAcept.UserClick();
    });
    EXPECT_TRUE(Cajas().empty()) << ::testing::PrintToString(Cajas());
    EXPECT_EQ(propuestas, (std::vector<std::string>{"400,00 DOL 500,00", "300,00"}));
    EXPECT_EQ(lineas, (std::vector<std::string>{"26|01|000129|DOL|700,00|600,00|",
                                                "26|01|000124|DOL|300,00|300,00|",
                                                "26|01|000130|DOL|100,00|100,00|"}));
    EXPECT_EQ(total, "1.000,00");
    EXPECT_FALSE(f.Visible());
    // The recordset keeps plain numbers where the list has formatted text, and a mark of 0 for
    // deposits that were not stored before.
    EXPECT_EQ(Filas(*f.gRsDep), (std::vector<std::string>{"26|01|000129|DOL|700|600|0",
                                                          "26|01|000124|DOL|300|300|0",
                                                          "26|01|000130|DOL|100|100|0"}));
}

TEST_P(Depositos, EachRefusalHasItsMessage) {
    struct Caso {
        const char* nombre;
        std::function<void(frmDeposito&)> usuario;
        const char* numero;
    };
    const Caso casos[] = {
        {"another broker's deposit", [](frmDeposito& d) { Busca(d, "01", "000126"); }, "7015"},
        {"another importer's deposit", [](frmDeposito& d) { Busca(d, "01", "000127"); }, "7016"},
        {"another currency", [](frmDeposito& d) { Busca(d, "01", "000128"); }, "7017"},
        {"no such deposit", [](frmDeposito& d) { Busca(d, "01", "000999"); }, "7014"},
        {"a medium not in MEDDEP", [](frmDeposito& d) { EscribeDep(d.dqnMedio, "09");
                                                        d.dqnNro.SetFocus(); }, "7006"},
        {"amount above the balance",
         [](frmDeposito& d) { Inserta(d, "01", "000123", "500,01"); }, "7002"},
        {"a zero balance", [](frmDeposito& d) { Inserta(d, "01", "000125", "1"); }, "7002"},
        {"amount zero", [](frmDeposito& d) { Inserta(d, "01", "000123", "0"); }, "7008"},
        {"above the guarantee",
         [](frmDeposito& d) {
             // 700 and 300,01 pass the guarantee by one cent, while the second amount is within
             // its own balance of 500.
             Inserta(d, "01", "000129", "700");
             Inserta(d, "01", "000123", "300,01");
         },
         "7001"},
        {"number missing", [](frmDeposito& d) { d.cmdInsert.UserClick(); }, "7018"},
        {"not looked up",
         [](frmDeposito& d) {
             // The texts are set without moving the focus, so no lookup takes place. The insertion
             // is then refused with the same message as a missing number.
             d.dqnMedio.SetText("01");
             d.dqnNro.SetText("000123");
             d.dqnImporte.SetText("1");
             d.cmdInsert.UserClick();
         },
         "7018"},
        {"the same deposit again",
         [](frmDeposito& d) {
             // Twice 100 stays within both the balance and the guarantee, which leaves the
             // repetition as the only ground for refusal.
             Inserta(d, "01", "000123", "100");
             Inserta(d, "01", "000123", "100");
         },
         "2001"},
        {"accept one cent short",
         [](frmDeposito& d) {
             // 699,99 and 300 make 999,99. Both insertions are accepted and the shortfall comes
             // out on accepting.
             Inserta(d, "01", "000129", "699,99");
             Inserta(d, "01", "000124", "300");
             d.cmdAcept.UserClick();
         },
         "7019"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Boxes from the previous case would otherwise be counted in this one, as the whole record
        // is compared.
        host.ClearRecord();
        frmDeposito f(garantia);
        AbreDep(f, c.usuario);
        const std::string n = c.numero;
        const std::string titulo =
            "Sistema Informático Novra - Error|";
        // Exactly one box is expected, so neither the earlier steps of a case nor the closing
        // cancel may show another.
        EXPECT_EQ(Cajas(), (std::vector<std::string>{titulo + n + " - Mensaje " + n}));
    }
}

TEST_P(Depositos, AStoredDepositTakenBackKeepsItsMarkAndItsBalanceBeforeTheGuarantee) {
    garantia.oper = 1;
    // Lowered from 300 to 250, so the stored deposit no longer fits and has to be taken back and
    // inserted again with the new amount.
    garantia.importe = rt::Decimal::Parse("250");
    frmDeposito f(garantia);
    // The list is filled before the window is shown, so the form has to be loaded by hand here.
    f.Load();
    // As the guarantee form lists a stored guarantee's deposits.
    forms::ListItem& l = f.lstDepos.AddItem("26");
    for (const auto& [c, v] : std::vector<std::pair<int, std::string>>{
             {1, "01"}, {2, "000123"}, {3, "DOL"}, {4, "200,00"}, {5, "300,00"}})
        l.SetSubItem(c, v);
    // Marks the line as already stored. The mark has to survive being taken back and inserted
    // again.
    l.SetTag("1");
    f.lblNumero.SetCaption("300,00");
    std::string saldo, importe, total, otra;
    AbreDep(f, [&](frmDeposito& d) {
        d.lstDepos.UserDblClickItem(d.lstDepos.Item(1));
        saldo = d.lblSaldo.Caption();
        importe = d.dqnImporte.Text();
        total = d.lblNumero.Caption();
        // A second double click before inserting again does nothing.
        otra = std::to_string(d.lstDepos.ItemCount());
        d.dqnImporte.SetFocus();
        d.dqnImporte.SetText("250");
        d.cmdInsert.UserClick();
        d.cmdAcept.UserClick();
    });
    EXPECT_TRUE(Cajas().empty()) << ::testing::PrintToString(Cajas());
    // The 200 still free plus the 300 this guarantee had taken: the balance as it was before the
    // guarantee.
    EXPECT_EQ(saldo, "500,00");
    EXPECT_EQ(importe, "300,00");
    EXPECT_EQ(total, "0,00");
    EXPECT_EQ(otra, "0");
    // For a stored deposit the balance column shows what remains, 500 less 250. A new deposit, as
    // in the first test, keeps its full balance there.
    EXPECT_EQ(LineasDep(f.lstDepos), (std::vector<std::string>{"26|01|000123|DOL|250,00|250,00|1"}));
    EXPECT_EQ(Filas(*f.gRsDep), (std::vector<std::string>{"26|01|000123|DOL|250|250|1"}));
}

TEST_P(Depositos, CancelDropsTheChangesAndTheDeleteModeOnlyShows) {
    // One form serves all the openings, because the accepted list is kept in it from one to the
    // next.
    frmDeposito f(garantia);
    AbreDep(f, [&](frmDeposito& d) {
        Inserta(d, "01", "000129", "700");
        Inserta(d, "01", "000124", "300");
        d.cmdAcept.UserClick();
    });
    std::vector<std::string> antes, despues;
    AbreDep(f, [&](frmDeposito& d) {
        d.lstDepos.UserClickItem(d.lstDepos.Item(1));
        d.cmdBaja.UserClick();
        // Read before AbreDep presses cancel, so it shows the list with one line removed. The
        // opening that follows must find both lines again.
        antes = LineasDep(d.lstDepos);
    });
    AbreDep(f, [&](frmDeposito& d) { despues = LineasDep(d.lstDepos); });
    EXPECT_EQ(antes.size(), 1u);
    EXPECT_EQ(despues.size(), 2u);

    // The form works on this same guarantee object, so the next opening sees the new mode.
    garantia.oper = 2;
    bool soloVer = false;
    std::string cerrar;
    AbreDep(f, [&](frmDeposito& d) {
        cerrar = d.cmdCancel.Caption();
        soloVer = !d.cmdAcept.Enabled() && !d.cmdInsert.Enabled() && !d.cmdBaja.Enabled() &&
                  !d.cmdConsulta.Enabled() &&
                  d.dqnNro.TypeUse() == dorquin::CK_TypeUse::TStriking;
        // In the other modes a double click takes the line out of the list for editing; here both
        // lines must remain.
        d.lstDepos.UserDblClickItem(d.lstDepos.Item(1));
        EXPECT_EQ(d.lstDepos.ItemCount(), 2);
    });
    EXPECT_EQ(cerrar, "&Salir");
    EXPECT_TRUE(soloVer);
}

TEST_P(Depositos, TheSubAccountQueryFillsTheDepositAndLooksItUp) {
    recaudacion.Deposito(kImpExpDep, {"26", "DOL", "01", "000123", "800", "15/12/2026", "500"});
    frmDeposito f(garantia);
    std::string tipo, anio, medio, nro, moneda, saldo, importe;
    // Set up before the deposits window opens, since its query button shows this second window
    // while the first is still up.
    host.OnModal("frmSubCuenta", [&](forms::Form& form) {
        auto& s = static_cast<frmSubCuenta&>(form);
        tipo = s.dqnTipCta.Text();
        // The deposit was credited on 15/12, before the default start of 17/12, so the range has
        // to be widened to find it.
        s.dqnDde.SetText("01/12/2026");
        s.cmdCons.UserClick();
        s.lstResp.UserDblClickItem(s.lstResp.Item(1));
        // The double click only records the choice; leaving by this button gives control back to
        // the deposits window with the row still selected.
        s.cmdExit.UserClick();
    });
    AbreDep(f, [&](frmDeposito& d) {
        d.cmdConsulta.UserClick();
        anio = d.dqnYear.Text();
        medio = d.dqnMedio.Text();
        nro = d.dqnNro.Text();
        moneda = d.lblMoneda.Caption();
        saldo = d.lblSaldo.Caption();
        importe = d.dqnImporte.Text();
    });
    EXPECT_EQ(tipo, "DOL");
    EXPECT_EQ(recaudacion.Pedidos("sd_ccm").at(0)[0][0], "073");
    EXPECT_EQ(anio, "26");
    EXPECT_EQ(medio, "01");
    EXPECT_EQ(nro, "000123");
    EXPECT_EQ(moneda, "DOL");
    // The balance of 500 is expected, not the 800 originally deposited.
    EXPECT_EQ(saldo, "500,00");
    EXPECT_EQ(importe, "500,00");
    // Filling year, medium and number from the query must lead to a single lookup, not one for
    // each field.
    EXPECT_EQ(servicios.Pedidos("sd_cma").size(), 1u);
}

TEKAL_ON_BOTH_ENGINES(Depositos);

}  // namespace
