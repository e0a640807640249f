// The cash-guarantee form driven as the broker does, over the scripted host, against
// "sd_gar2", "sd_cge", "sd_cma" and "sd_ipr" on the test customs server: the three modes,
// the field checks with their boxes, the guarantee read, the request sent and its refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Registry.h"
#include "core/later/Farlo.h"
#include "core/later/frmConstitGtias.h"
#include "revenue/Install.h"
#include "revenue/frmConGtias.h"
#include "revenue/frmConstitGtias.h"
#include "revenue/frmDetGar.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_garantias.h"
#include "testsupport/customs_recaudacion.h"

namespace {

// The one importer/exporter that "sd_ipr" and "sd_cma" answer for in SetUp. LeidaGar puts it in
// field 4 of a guarantee read, and the requests expected carry it in the same field, so all of
// them must change together.
constexpr const char* kImpGar = "30999999994";
// Written as Cajas() gives a box, the title, a bar and the text. Unlike the errors it has no
// message number. It appears both when pesos are typed in a new guarantee and when a guarantee in
// pesos is read.
constexpr const char* kPesosGar =
    "Informacion|ATENCION: Si constituye garantías en Pesos no podrá afectarla a liquidaciones "
    "en dolares";

// Line 1 of "sd_gar2": the guarantee of the broker and office given.
std::vector<std::string> LeidaGar(const std::string& cuit, const std::string& aduana,
                                  const std::string& estado = "VIG",
                                  const std::string& bloqueo = "N",
                                  const std::string& moneda = "DOL") {
    // Positions count from 0: office 1, importer/exporter 4, broker 6, amount 10, currency 13,
    // state 15, block 17. The amounts test overwrites field 10 by index, so inserting a field
    // earlier would break it silently. The request sent back has no counterpart of fields 11 and
    // 12, which is why the currency travels there in field 11.
    return {"EXE", aduana, "17", "K", kImpGar, "A", cuit, "C1", "EF", "M1", "150", "0", "",
            moneda, "01/12/2026", estado, "02/12/2026", bloqueo, ""};
}

class ConstitGtiasBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    // The base goes first because the lines after it work on its db, tdb and servicios; TearDown
    // goes the other way round and leaves the base for last.
    void SetUp() override {
        servertest::Servidor::SetUp();
        // This date is what a new guarantee shows as its creation date, and it goes out twice in
        // the request as 17-12-2026. It also decides which of the dated rows below are in force.
        db->SetOperDate("17/12/2026");
        Globales::gDescHabil = "PEREZ JUAN";
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        // Each text repeats its number, so a box such as "7005 - Mensaje 7005" tells which check
        // refused. A number missing from the table would leave the tests without the text they
        // compare.
        for (int n : {42, 49, 7003, 7005, 7007, 7008, 7009, 7010, 7012, 7013, 7015, 7016, 7017,
                      7019, 7020})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Ptr("TABON", 1, "S", "Si");
        Ptr("TABON", 2, "N", "No");
        Ptr("ETAGAR", 1, "VIG", "Vigente");
        Ptr("ETAGAR", 2, "BAJ", "Baja");
        Ptr("TIPGAR", 4, "EF", "Efectivo");
        Ptr("CLAGAR", 1, "C1", "Clase uno");
        Ptr("CLAGAR", 2, "C2", "Clase dos");
        Ptr("MOTGAR", 1, "M1", "Motivo uno");
        // M10 is the motive of option 10, which has rules of its own: with class C2 it is refused
        // with 7020, and with the yes code in its CMT row with 7013. M1, of option 1, serves for
        // the cases that must pass.
        Ptr("MOTGAR", 10, "M10", "Motivo diez");
        Ptr("DEVPAG", 1, "DOL", "Dólar");
        Ptr("DEVPAG", 2, "PES", "Pesos");
        Ptr("ADUCEN", 0, "073", "Aduana Central");
        Ptr("CATTIT", 1, "A", "Categoría A");
        Ptr("MEDDEP", 1, "01", "Efectivo");
        for (const char* m : {"M1", "M10"})
            tdb.Insert("CMT", {{"CCMTMOT", m}, {"CCMTTIP", "EF"}, {"TCMTREQ", "N"},
                               {"DCMTEFF", rt::Date(2000, 1, 1)}, {"DCMTFIN", rt::Date(2100, 1, 1)}});
        // The range of M2 ended in 2010, well before the operation date of 2026, so typing it
        // gives 7007. Moving DCMTFIN past 2026 would take away the out-of-date case.
        tdb.Insert("CMT", {{"CCMTMOT", "M2"}, {"CCMTTIP", "EF"}, {"TCMTREQ", "N"},
                           {"DCMTEFF", rt::Date(2000, 1, 1)}, {"DCMTFIN", rt::Date(2010, 1, 1)}});
        // The short name differs on purpose from the "Motivo uno" of MOTGAR: the modify test
        // expects "MOT UNO", which shows that the caption of the motive comes from this table.
        tdb.Insert("MGA", {{"CMGA", "M1"}, {"LMGAABR", "MOT UNO"},
                           {"DMGAEFF", rt::Date(2000, 1, 1)}, {"DMGAFIN", rt::Date(2100, 1, 1)}});
        // Cash is allowed in these two currencies and no other, so EUR has no row here and is
        // refused with 7012.
        for (const char* m : {"DOL", "PES"})
            tdb.Insert("CTM", {{"CCTM", "EF"}, {"CCTMMON", m},
                               {"DCTMEFF", rt::Date(2000, 1, 1)}, {"DCTMFIN", rt::Date(2100, 1, 1)}});
        // Field 0 is the category, which the form shows through CATTIT as "Categoría A", and field
        // 5 the name. The key includes the office, so a question with another office would not
        // match this answer.
        servicios.Responde("sd_ipr", {kImpGar, "001"},
                           testsupport::Ok({{"A", "", "", "", "", "ACME SA", "", "", "", ""}}));
        // The key joins what the deposits window is given: office 073, currency DOL, medium 01 and
        // the number typed. For "000123" it is 26073DOL01000123, the same identifier that the
        // request sends for that deposit.
        for (const char* nro : {"000123", "000124"})
            servicios.Responde("sd_cma", {std::string("26073DOL01") + nro, kImpGar, Globales::gCuit},
                               testsupport::Ok({{kImpGar, Globales::gCuit, "DOL", "", "500.00"}}));
        // A fixed identifier makes the last block of the request predictable, {"TK01"}.
        later::Farlo::TekalId.Install([] { return std::string("TK01"); });
        revenue::Install();
    }
    void TearDown() override {
        // Both hooks are static and would outlive the fixture, so they are emptied here; otherwise
        // a later test would find the ones this fixture installed.
        later::Farlo::TekalId.Install(nullptr);
        later::frmConstitGtias::InitForm.Install(nullptr);
        servertest::Servidor::TearDown();
    }
    // The form of the mode from the menu's entry; `usuario` acts, then Cancel if still open.
    void Abre(int16_t modo, std::function<void(frmConstitGtias&)> usuario) {
        // The handler must be registered before InitForm, because the form is modal and the user's
        // actions run while InitForm is still waiting. The tests' lambdas can therefore capture
        // their locals by reference: they have finished when Abre returns.
        host.OnModal("frmConstitGtias", [usuario](forms::Form& f) {
            auto& g = static_cast<frmConstitGtias&>(f);
            usuario(g);
            // An accepted OK has already closed the form, so Cancel is pressed just when it
            // remains open, which ends the modal wait. Whatever a test wants to know about the
            // open form must be noted inside `usuario`, before this line.
            if (g.IsLoaded() && g.Visible()) g.cmdCancel.UserClick();
        });
        later::frmConstitGtias::InitForm(modo, principal);
    }
    static void Escribe(dorquin::Dorquin& c, const std::string& t) {
        // Taking the focus first makes the field left before run its check. The text set here is
        // in turn checked when the focus moves on, so a test that wants this field checked must
        // move the focus afterwards.
        c.SetFocus();
        c.SetText(t);
    }
    // A new guarantee of 150 typed field by field, leaving each.
    static void NuevaGar(frmConstitGtias& g, const std::string& importe = "150") {
        Escribe(g.dqnImpExp, kImpGar);
        Escribe(g.dqnClase, "C1");
        Escribe(g.dqnMotivo, "M1");
        Escribe(g.dqnMoneda, "DOL");
        Escribe(g.dqnImporte, importe);
        // Moving to the button leaves the amount, the last field typed, so that its check runs as
        // well.
        g.cmdDep.SetFocus();
    }
    // The deposits window: the deposits (medium 01) with their amounts, then "&Aceptar"
    // (or "&Cancelar" when `acepta` is false).
    void Deposita(const std::vector<std::pair<std::string, std::string>>& depositos,
                  bool acepta = true) {
        // This just prepares the answer to the window; the test must call it before clicking
        // cmdDep. The list and the flag are captured by value because the handler runs after
        // Deposita has returned.
        host.OnModal("frmDeposito", [depositos, acepta](forms::Form& form) {
            auto& d = static_cast<frmDeposito&>(form);
            for (const auto& [nro, importe] : depositos) {
                Escribe(d.dqnMedio, "01");
                Escribe(d.dqnNro, nro);
                d.dqnImporte.SetFocus();
                d.dqnImporte.SetText(importe);
                d.cmdInsert.UserClick();
            }
            if (acepta) d.cmdAcept.UserClick();
            // Closes the window when `acepta` is false, and also if "&Aceptar" did not close it,
            // so the modal wait ends in either case.
            if (d.Visible()) d.cmdCancel.UserClick();
        });
    }
    std::vector<testsupport::Pedido> Cge() { return garantias.Pedidos("sd_cge"); }

    // Built with the fixture, before SetUp, on the server of the base. It holds the scripted
    // answers of "sd_gar2" and "sd_cge" and the requests received, so each test starts with its
    // own.
    testsupport::Garantias garantias{server};
    forms::Form principal{"FMain"};
};

class ConstitGtias : public testsupport::OnEngine<ConstitGtiasBase> {};

TEST_P(ConstitGtias, ANewGuaranteeGoesWithItsDepositsAndShowsItsIdentifier) {
    garantias.Identificador("GAR000000777");
    std::string caption, estado, codEstado, crea, nombre, categoria;
    bool idFijo = false, cerrada = false;
    Abre(0, [&](frmConstitGtias& g) {
        caption = g.Caption();
        estado = g.lblEstado.Caption();
        codEstado = g.lblCodEstado.Caption();
        crea = g.lblFecCrea.Caption();
        // TStriking is taken throughout as the sign that the identifier is fixed: from the start
        // for a new guarantee, and only after a successful read in the other two modes.
        idFijo = g.dqnID.TypeUse() == dorquin::CK_TypeUse::TStriking;
        NuevaGar(g, "1000");
        nombre = g.lblImpExp.Caption();
        categoria = g.lblDesCateg.Caption();
        Deposita({{"000123", "500"}, {"000124", "500"}});
        g.cmdDep.UserClick();
        // 1.000,00 of 1.100,50: refused, nothing sent.
        Escribe(g.dqnImporte, "1100,5");
        // The focus leaves the amount before the click, so its own check has passed and what OK
        // refuses is the mismatch with the deposits: 500 + 500 = 1000, not 1100.5.
        g.cmdOk.SetFocus();
        g.cmdOk.UserClick();
        EXPECT_TRUE(Cge().empty());
        Escribe(g.dqnImporte, "1000");
        g.cmdOk.SetFocus();
        g.cmdOk.UserClick();
        cerrada = !g.IsLoaded() || !g.Visible();
    });
    EXPECT_EQ(caption, "Constitución de Garantías - Ingresar");
    EXPECT_EQ(estado, "Vigente");
    EXPECT_EQ(codEstado, "VIG");
    EXPECT_EQ(crea, "17/12/2026");
    EXPECT_TRUE(idFijo);
    EXPECT_EQ(nombre, "ACME SA");
    EXPECT_EQ(categoria, "Categoría A");
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(Cajas(), (std::vector<std::string>{
                           "Sistema Informático Novra - Error|7019 - Mensaje 7019",
                           "Constitución de Garantías|Garantía ID: GAR000000777\r\nIngresada"}));
    ASSERT_EQ(Cge().size(), 1u);
    // Cge() returns by value, so the requests are kept in a local first; a reference taken
    // straight from Cge()[0] would dangle at the end of its statement.
    const std::vector<testsupport::Pedido> pedidos = Cge();
    const testsupport::Pedido& p = pedidos[0];
    ASSERT_EQ(p.size(), 6u);  // 4 + 2 deposits
    // A new guarantee has 17 fields: 0, 2 and 3 go empty because nothing was read, both dates are
    // the operation date, and there is no identifier at the end. A modified one has 18, the last
    // being its identifier.
    EXPECT_EQ(p[0], (std::vector<std::string>{"", "001", "", "", kImpGar, "A", Globales::gCuit,
                                              "C1", "EF", "M1", "1000", "DOL", "17-12-2026",
                                              "VIG", "17-12-2026", "N", "N"}));
    EXPECT_EQ(p[1], std::vector<std::string>{"RGE"});
    EXPECT_EQ(p[2], (std::vector<std::string>{"26073DOL01000123", "DOL", "500"}));
    EXPECT_EQ(p[3], (std::vector<std::string>{"26073DOL01000124", "DOL", "500"}));
    EXPECT_EQ(p[4], std::vector<std::string>{"RGE"});
    EXPECT_EQ(p[5], std::vector<std::string>{"TK01"});
}

TEST_P(ConstitGtias, FieldChecksRefuseWithTheirBoxes) {
    struct Caso {
        const char* nombre;
        std::function<void(frmConstitGtias&)> accion;
        // The exact list of boxes, in order. An empty list means that the value is accepted, as
        // with 0,01, the neighbour of the refused 0.
        std::vector<std::string> cajas;
    };
    const std::string err = "Sistema Informático Novra - Error|";
    const Caso casos[] = {
        {"class", [](frmConstitGtias& g) { Escribe(g.dqnClase, "C9"); g.dqnMotivo.SetFocus(); },
         {err + "7005 - Mensaje 7005"}},
        {"motive out of date",
         [](frmConstitGtias& g) { Escribe(g.dqnMotivo, "M2"); g.dqnMoneda.SetFocus(); },
         {err + "7007 - Mensaje 7007"}},
        {"motive 10, class 2",
         [](frmConstitGtias& g) {
             Escribe(g.dqnClase, "C2");
             Escribe(g.dqnMotivo, "M10");
             g.dqnMoneda.SetFocus();
         },
         {err + "7020 - Mensaje 7020"}},
        {"class 2 after motive 10",
         [](frmConstitGtias& g) {
             // C1 with M10 passes without a box, so the single 7020 comes from changing the class
             // afterwards. The pair is thus checked from either field, whichever is typed last.
             Escribe(g.dqnClase, "C1");
             Escribe(g.dqnMotivo, "M10");
             Escribe(g.dqnClase, "C2");
             g.dqnMoneda.SetFocus();
         },
         {err + "7020 - Mensaje 7020"}},
        {"currency", [](frmConstitGtias& g) { Escribe(g.dqnMoneda, "EUR"); g.dqnImporte.SetFocus(); },
         {err + "7012 - Mensaje 7012"}},
        {"pesos", [](frmConstitGtias& g) { Escribe(g.dqnMoneda, "PES"); g.dqnImporte.SetFocus(); },
         {kPesosGar}},
        {"amount 0", [](frmConstitGtias& g) { Escribe(g.dqnImporte, "0"); g.dqnMoneda.SetFocus(); },
         {err + "7008 - Mensaje 7008"}},
        {"one cent", [](frmConstitGtias& g) { Escribe(g.dqnImporte, "0,01"); g.dqnMoneda.SetFocus(); },
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The record builds up over the runs of one test; without clearing it, Cajas() would still
        // hold the boxes of the previous case.
        host.ClearRecord();
        Abre(0, [&](frmConstitGtias& g) {
            Escribe(g.dqnImpExp, kImpGar);
            c.accion(g);
        });
        EXPECT_EQ(Cajas(), c.cajas);
    }
    // The yes code in the CMT row of a motive of option 10 refuses it whatever the class.
    tdb.Exec("UPDATE CMT SET TCMTREQ = 'S' WHERE CCMTMOT = 'M10'");
    // No class is typed in this run, so 7020 cannot be what refuses the motive. The earlier M10
    // cases got as far as the class because the row still had "N".
    host.ClearRecord();
    Abre(0, [](frmConstitGtias& g) {
        Escribe(g.dqnImpExp, kImpGar);
        Escribe(g.dqnMotivo, "M10");
        g.dqnMoneda.SetFocus();
    });
    EXPECT_EQ(Cajas(), std::vector<std::string>{err + "7013 - Mensaje 7013"});
    EXPECT_TRUE(Cge().empty());
}

// OK checks the fields in the form's order, the importer/exporter last: with the class and
// the importer both unchecked, the class is refused first and the importer is not asked.
// The class's and the currency's checks put the normal pointer back before a refusal's box.
TEST_P(ConstitGtias, OkChecksTheImporterLastAndTheDatabaseChecksShowTheBusyPointer) {
    bool enClase = false;
    size_t preguntas = 0;
    Abre(0, [&](frmConstitGtias& g) {
        NuevaGar(g);
        // NuevaGar has already asked "sd_ipr" about the first importer, so the count is noted here
        // and compared after OK; a plain check for no requests would fail.
        preguntas = servicios.Pedidos("sd_ipr").size();
        g.dqnImpExp.SetValue(rt::Variant(std::string("30111111118")));
        // SetValue changes the field without typing or leaving it, and the false mark tells OK
        // that the value is still to be checked. That way both fields are pending at once, which
        // typing could not do, since leaving the first would check it.
        g.dqnImpExp.SetIsTextOk(false);
        g.dqnClase.SetValue(rt::Variant(std::string("C9")));
        g.dqnClase.SetIsTextOk(false);
        g.cmdOk.UserClick();
        enClase = g.ActiveControl() == &g.dqnClase;
    });
    EXPECT_EQ(Cajas(),
              std::vector<std::string>{"Sistema Informático Novra - Error|7005 - Mensaje 7005"});
    EXPECT_EQ(servicios.Pedidos("sd_ipr").size(), preguntas);
    EXPECT_TRUE(enClase);

    // A refusal's box comes with the normal pointer back.
    for (const char* campo : {"class", "currency"}) {
        SCOPED_TRACE(campo);
        host.ClearRecord();
        Abre(0, [&](frmConstitGtias& g) {
            Escribe(g.dqnImpExp, kImpGar);
            if (std::string(campo) == "class") {
                Escribe(g.dqnClase, "C9");
                g.dqnMotivo.SetFocus();
            } else {
                Escribe(g.dqnMoneda, "EUR");
                g.dqnImporte.SetFocus();
            }
        });
        ASSERT_EQ(host.Boxes().size(), 1u);
        // The box keeps the pointer it was shown with, while the last entry of the history is the
        // one in place at the end. Both are needed: the pointer could be right under the box and
        // busy afterwards, or the reverse.
        EXPECT_EQ(host.Boxes()[0].pointer, forms::MousePointer::Default);
        EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
    }
}

TEST_P(ConstitGtias, ModifyReadsTheGuaranteeWithItsDepositsAndSendsItBack) {
    // The deposits give identifier, currency, amount used and a further amount, which the list
    // shows in the opposite order: 400,50 and then 100,00. The amounts used, 100 + 50, match the
    // 150 of the guarantee, so OK can go through.
    garantias.Garantia("GAR000000017", LeidaGar(Globales::gCuit, "001"),
                       {{"26073DOL01000000123", "DOL", "100", "400.5"},
                        {"26073DOL01000000124", "DOL", "50", "50"}});
    garantias.Identificador("GAR000000017");
    std::vector<std::string> filas;
    std::string total, importe, motivo, crea;
    bool idFijo = false;
    Abre(1, [&](frmConstitGtias& g) {
        // The leading blank and the small letters are deliberate: the request to "sd_gar2" must
        // carry GAR000000017, trimmed and in capitals.
        Escribe(g.dqnID, " gar000000017");
        g.dqnClase.SetFocus();
        idFijo = g.dqnID.TypeUse() == dorquin::CK_TypeUse::TStriking;
        const frmDeposito& d = g.Depositos();
        // Items and subitems count from 1; the first column is the item's own Text.
        for (int i = 1; i <= d.lstDepos.ItemCount(); ++i) {
            std::string s = d.lstDepos.Item(i).Text();
            for (int c = 1; c <= 5; ++c) s += "|" + d.lstDepos.Item(i).SubItem(c);
            filas.push_back(s + "|" + d.lstDepos.Item(i).Tag());
        }
        total = d.lblNumero.Caption();
        importe = g.dqnImporte.Text();
        motivo = g.lblMotivo.Caption();
        crea = g.lblFecCrea.Caption();
        // OK before the deposits window was opened: the deposits read go.
        g.cmdOk.UserClick();
    });
    EXPECT_TRUE(idFijo);
    EXPECT_EQ(filas, (std::vector<std::string>{"26|01|000000123|DOL|400,50|100,00|1",
                                               "26|01|000000124|DOL|50,00|50,00|1"}));
    EXPECT_EQ(total, "150,00");
    EXPECT_EQ(motivo, "MOT UNO");
    EXPECT_EQ(crea, "01/12/2026");
    EXPECT_EQ(garantias.Pedidos("sd_gar2").at(0),
              (testsupport::Pedido{{"GAR000000017"}}));
    EXPECT_EQ(Cajas(), std::vector<std::string>{
                           "Constitución de Garantías|Garantía ID: GAR000000017\r\nModificada"});
    ASSERT_EQ(Cge().size(), 1u);
    const std::vector<testsupport::Pedido> pedidos = Cge();
    const testsupport::Pedido& p = pedidos[0];
    ASSERT_EQ(p.size(), 6u);
    // What was read goes back in the same places up to the amount, then closes up: the currency
    // moves from field 13 to 11 and the dates change their slashes for hyphens.
    EXPECT_EQ(p[0], (std::vector<std::string>{"EXE", "001", "17", "K", kImpGar, "A",
                                              Globales::gCuit, "C1", "EF", "M1", "150", "DOL",
                                              "01-12-2026", "VIG", "02-12-2026", "N", "N",
                                              "GAR000000017"}));
    EXPECT_EQ(p[2], (std::vector<std::string>{"26073DOL01000000123", "DOL", "100"}));
    EXPECT_EQ(p[3], (std::vector<std::string>{"26073DOL01000000124", "DOL", "50"}));
    (void)importe;
}

TEST_P(ConstitGtias, ReadingRefusesGuaranteesNotToBeTouched) {
    const std::vector<std::string> deposito{"26073DOL01000000123", "DOL", "150", "150"};
    // This one is wrong in both broker and office, so the box it gets shows which check runs
    // first.
    garantias.Garantia("OTRODESP", LeidaGar("20999999990", "002"), {deposito});
    garantias.Garantia("OTRAADUANA", LeidaGar(Globales::gCuit, "002"), {deposito});
    garantias.Garantia("DEBAJA", LeidaGar(Globales::gCuit, "001", "BAJ"), {deposito});
    garantias.Garantia("BLOQUEADA", LeidaGar(Globales::gCuit, "001", "VIG", "S"), {deposito});
    garantias.Garantia("SINDEPBAJA", LeidaGar(Globales::gCuit, "001", "BAJ", "S", "PES"));
    const std::string err = "Sistema Informático Novra - Error|";
    struct Caso {
        const char* id;
        std::vector<std::string> cajas;
        bool leida;
    };
    const Caso casos[] = {
        {"NOEXISTE", {"42 - Mensaje 42|7003 - Mensaje 7003"}, false},
        // The broker's check comes first.
        {"OTRODESP", {"|La garantía no corresponde al despachante de conexión."}, false},
        {"OTRAADUANA", {"|La garantía no corresponde a la Aduana de conexión."}, false},
        {"DEBAJA", {err + "7009 - Mensaje 7009"}, false},
        {"BLOQUEADA", {err + "7010 - Mensaje 7010"}, false},
        // Without deposits neither the state nor the block matter; pesos warn.
        {"SINDEPBAJA", {kPesosGar}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        host.ClearRecord();
        bool leida = false;
        std::string total, importe;
        Abre(2, [&](frmConstitGtias& g) {
            Escribe(g.dqnID, c.id);
            g.cmdDep.SetFocus();
            leida = g.dqnID.TypeUse() == dorquin::CK_TypeUse::TStriking;
            importe = g.dqnImpExp.Text();
            total = g.Depositos().lblNumero.Caption();
        });
        EXPECT_EQ(Cajas(), c.cajas);
        EXPECT_EQ(leida, c.leida);
        // Despite its name, `importe` holds the importer/exporter here. A refused guarantee must
        // leave that field blank, so nothing of it stays on the form.
        EXPECT_EQ(importe, c.leida ? kImpGar : "");
        if (c.leida) EXPECT_EQ(total, "0,00");
    }
    EXPECT_TRUE(Cge().empty());
}

TEST_P(ConstitGtias, DeleteSendsTheYesCodeAndARefusalKeepsTheFormOpen) {
    garantias.Garantia("GAR000000017", LeidaGar(Globales::gCuit, "001"),
                       {{"26073DOL01000000123", "DOL", "150", "150"}});
    // The second field of the refusal becomes the text of the box, whose title is message 2100.
    garantias.Rechazo({"ERR", "Garantía afectada"});
    bool abierta = false;
    Abre(2, [&](frmConstitGtias& g) {
        Escribe(g.dqnID, "GAR000000017");
        g.cmdOk.SetFocus();
        g.cmdOk.UserClick();
        // Noted before Abre presses Cancel, which would close the form and hide that the refusal
        // had left it open.
        abierta = g.IsLoaded() && g.Visible();
    });
    EXPECT_TRUE(abierta);
    ASSERT_EQ(Cge().size(), 1u);
    // The guarantee as read, with the yes code in field 16; its one deposit in the block.
    const testsupport::Pedido p = Cge()[0];
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0], (std::vector<std::string>{"EXE", "001", "17", "K", kImpGar, "A",
                                              Globales::gCuit, "C1", "EF", "M1", "150", "DOL",
                                              "01-12-2026", "VIG", "02-12-2026", "N", "S",
                                              "GAR000000017"}));
    EXPECT_EQ(p[1].at(0), "RGE");
    EXPECT_EQ(p[2], (std::vector<std::string>{"26073DOL01000000123", "DOL", "150"}));
    EXPECT_EQ(p[3].at(0), "RGE");
    EXPECT_EQ(Cajas(), std::vector<std::string>{"2100 - Mensaje 2100|Garantía afectada"});
}

TEST_P(ConstitGtias, AmountsTravelWithAPointAndWithoutGrouping) {
    std::vector<std::string> leida = LeidaGar(Globales::gCuit, "001");
    // Equals 1234.56 + 11.50, so the amount agrees with the deposits. It needs both cents and
    // thousands, to tell the screen's "1.246,06" from the "1246.06" sent.
    leida[10] = "1246.06";
    garantias.Garantia("GAR000000018", leida,
                       {{"26073DOL01000000123", "DOL", "1234.56", "2000"},
                        {"26073DOL01000000124", "DOL", "11.50", "11.5"}});
    std::string total, afectar;
    Abre(1, [&](frmConstitGtias& g) {
        Escribe(g.dqnID, "GAR000000018");
        g.cmdOk.SetFocus();
        total = g.Depositos().lblNumero.Caption();
        afectar = g.Depositos().lstDepos.Item(1).SubItem(5);
        g.cmdOk.UserClick();
    });
    EXPECT_EQ(total, "1.246,06");
    EXPECT_EQ(afectar, "1.234,56");
    const std::vector<testsupport::Pedido> pedidos = Cge();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0][0].at(10), "1246.06");
    EXPECT_EQ(pedidos[0][2], (std::vector<std::string>{"26073DOL01000000123", "DOL", "1234.56"}));
    // The value read as "11.50" goes back as "11.5": the amount is written again from its number,
    // not copied from the text received.
    EXPECT_EQ(pedidos[0][3], (std::vector<std::string>{"26073DOL01000000124", "DOL", "11.5"}));
}

TEST_P(ConstitGtias, AnotherImporterDiscardsTheDepositsChosen) {
    // The second importer has an answer too, so the change is accepted and the loss of the
    // deposits comes from the change, not from a refusal.
    servicios.Responde("sd_ipr", {"30111111118", "001"},
                       testsupport::Ok({{"B", "", "", "", "", "OTRO SA", "", "", "", ""}}));
    std::string total;
    bool sinRecordset = false;
    int filas = -1;
    Abre(0, [&](frmConstitGtias& g) {
        NuevaGar(g, "1000");
        Deposita({{"000123", "500"}, {"000124", "500"}});
        g.cmdDep.UserClick();
        Escribe(g.dqnImpExp, "30111111118");
        g.dqnClase.SetFocus();
        total = g.Depositos().lblNumero.Caption();
        filas = g.Depositos().lstDepos.ItemCount();
        sinRecordset = !g.Depositos().gRsDep;
        // The amount is still 1000 but no deposits remain, so OK gives 7019.
        g.cmdOk.UserClick();
    });
    EXPECT_EQ(total, "0");
    EXPECT_EQ(filas, 0);
    EXPECT_TRUE(sinRecordset);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"Sistema Informático Novra - Error|7019 - Mensaje 7019"});
    EXPECT_TRUE(Cge().empty());
}

// Deposits inserted up to the amount and the window cancelled: its total stays on screen,
// but none of them is the guarantee's, so the amount is refused and nothing is sent.
TEST_P(ConstitGtias, DepositsOfACancelledWindowAreNotTheGuaranteesAndNothingIsSent) {
    Abre(0, [&](frmConstitGtias& g) {
        NuevaGar(g, "1000");
        Deposita({{"000123", "500"}, {"000124", "500"}}, false);
        g.cmdDep.UserClick();
        EXPECT_EQ(g.Depositos().lblNumero.Caption(), "1.000,00");
        g.cmdOk.SetFocus();
        g.cmdOk.UserClick();
        // ASSERT leaves just this lambda, not the test: Abre then cancels the form and the checks
        // after it still run.
        ASSERT_TRUE(Cge().empty()) << "the guarantee went without its deposits";
        // Accepted the next time, they go with it.
        Deposita({{"000123", "500"}, {"000124", "500"}});
        g.cmdDep.UserClick();
        g.cmdOk.SetFocus();
        g.cmdOk.UserClick();
    });
    EXPECT_EQ(Cajas().front(), "Sistema Informático Novra - Error|7019 - Mensaje 7019");
    ASSERT_EQ(Cge().size(), 1u);
    // The deposits are the same as in the cancelled window, yet each goes once; had the first ones
    // been kept, the request would be longer.
    EXPECT_EQ(Cge()[0].size(), 6u);  // 4 + 2 deposits
}

TEST_P(ConstitGtias, TheIdentifiersButtonTakesTheGuaranteeClosedInTheDetail) {
    ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
    std::filesystem::create_directories(Registry::RegGetExe(Globales::gAppKey));
    testsupport::Recaudacion recaudacion{server};
    // Only identifier, type and state vary. Each of the last two guarantees fails in one thing,
    // type OT or state BAJ, so the list shows that both filters work.
    auto consgar = [](const std::string& id, const std::string& tipo, const std::string& estado) {
        return std::vector<std::string>{id, "C1", tipo, "M1", "G01", "E", "150", "10/12/2026",
                                        estado, "N", "", "0", "150", kImpGar, "DOL",
                                        "10/12/2026", "GARANTE"};
    };
    recaudacion.Garantia(Globales::gCuit, "001", consgar("GAR000000017", "EF", "VIG"));
    recaudacion.Garantia(Globales::gCuit, "001", consgar("GAR000000018", "OT", "VIG"));
    recaudacion.Garantia(Globales::gCuit, "001", consgar("GAR000000019", "EF", "BAJ"));
    std::vector<std::string> listadas;
    host.OnModal("frmConGtias", [&](forms::Form& f) {
        auto& c = static_cast<frmConGtias&>(f);
        c.dqnDde.SetText("01/12/2026");
        c.dqnDisp.SetText("S");
        c.cmdCons.UserClick();
        for (int i = 1; i <= c.lstDec.ItemCount(); ++i) listadas.push_back(c.lstDec.Item(i).Text());
        // Registered from inside the list's handler, before the double click that opens the
        // detail. Closing the detail and then the list is what hands the identifier to the form.
        host.OnModal("frmDetGar", [](forms::Form& d) {
            static_cast<frmDetGar::Ventana&>(d).cmdExit.UserClick();
        });
        c.lstDec.UserDblClickItem(c.lstDec.Item(1));
        c.cmdExit.UserClick();
    });
    std::string id;
    Abre(1, [&](frmConstitGtias& g) {
        g.dqnID.OnClickButton();
        id = g.dqnID.Text();
    });
    // Only the cash guarantees in force are offered.
    EXPECT_EQ(listadas, std::vector<std::string>{"GAR000000017"});
    EXPECT_EQ(id, "GAR000000017");
    // Taking it does not read it yet: that waits for the field to be left.
    EXPECT_TRUE(garantias.Pedidos("sd_gar2").empty());
}

// Tests written with TEST_P do not run until they are instantiated, so this line is what makes
// those above run, once for each engine.
TEKAL_ON_BOTH_ENGINES(ConstitGtias);

}  // namespace
