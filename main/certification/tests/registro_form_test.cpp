// The registration form in the scripted host, in its three modes: the header's field
// rules, the input lines, Aceptar, Registrar and Salir, and the boxes the broker sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "certification/Install.h"
#include "certification/frmCtc.h"
#include "certification/tests/registro_fixture.h"
#include "core/later/Certificados.h"
#include "core/later/frmConPosAra.h"
#include "testsupport/customs_services.h"

namespace {

using certification::frmCtc;
using dorquin::CK_TypeUse;
using registrotest::kBroker;
using registrotest::kOtroBroker;

// The broker types the text and leaves the field: true when the field accepted it.
bool Deja(dorquin::Dorquin& campo, const std::string& texto) {
    // SetText alone does not run the check, so OnValidate is called as leaving the field would.
    // cancel starts false: a field that raises no objection counts as accepted.
    campo.SetText(texto);
    bool cancel = false;
    campo.OnValidate(cancel);
    return !cancel;
}

// The five input-line fields typed, then "&Insertar".
void Inserta(frmCtc& f, const std::string& pos, const std::string& umm, const std::string& q,
             const std::string& merma, const std::string& resid) {
    // The fields are filled without OnValidate, so any box that follows comes from the checks run
    // by the button.
    f.AcKciimncm.SetText(pos);
    f.AcKciimumm.SetText(umm);
    f.AcKQiimumm.SetText(q);
    f.AcKniimmerma.SetText(merma);
    f.AcKniimresid.SetText(resid);
    f.BIns.UserClick();
}

// The list from the top: "position/unit/quantity/waste/residue".
std::vector<std::string> Lista(const frmCtc& f) {
    std::vector<std::string> r;
    // Items count from 1. Text is the position, and sub-items 1 to 4 are unit, quantity, waste and
    // residue, shown as the form formats them.
    for (int i = 1; i <= f.LVIns.ItemCount(); ++i) {
        const forms::ListItem& l = f.LVIns.Item(i);
        r.push_back(l.Text() + "/" + l.SubItem(1) + "/" + l.SubItem(2) + "/" + l.SubItem(3) + "/" +
                    l.SubItem(4));
    }
    return r;
}

// Adds to the fixture the importer and the tariff keys that the form's checks ask the server for.
// A position not listed here needs its own Claves before a line with it can pass.
class RegistroFormBase : public registrotest::Registro {
  protected:
    using registrotest::Registro::Registro;
    void SetUp() override {
        Registro::SetUp();
        // Only this importer gets an answer. Its sixth column is the name that LaDescCuit shows.
        servicios.Responde(
            "sd_ipr", {"30500010912", "001"},
            testsupport::Ok({{"30500010912", "", "", "", "", "IMPORTADORA SA", "", "", "", ""}}));
        // The header position is answered with a longer key that begins with it, while the three
        // input positions are answered with the exact key. Both forms of match are therefore used
        // by these tests.
        regctc.Claves("8471.30.12", {"8471.30.12.000M"});
        for (const char* k : {"3901.10.00", "3902.10.00", "3903.11.00"}) regctc.Claves(k, {k});
    }
    // The hooks outlive the test, and one of them captures a local vector by reference. Left
    // installed, it would point to a destroyed object in the next test, so both are removed before
    // the base shuts down.
    void TearDown() override {
        later::frmConPosAra::EligePosicion.Install(nullptr);
        later::Certificados::frmCtc.Install(nullptr);
        Registro::TearDown();
    }

    // Opens the form in the mode; `pasos` is what the broker does while it is shown, and
    // must leave it closed.
    void Abre(int16_t modo, const std::function<void(frmCtc&)>& pasos) {
        // The handler has to be registered before InitForm, which runs it while the form is shown.
        // The cast relies on the name "frmCtc" being used by that form alone.
        host.OnModal("frmCtc", [&](forms::Form& f) { pasos(static_cast<frmCtc&>(f)); });
        frmCtc registro;
        registro.InitForm(modo, nullptr);
        // Fails when `pasos` returned without the form being closed, for example because Aceptar
        // was refused and Salir was not pressed.
        EXPECT_FALSE(registro.IsLoaded());
    }

    // A complete header of the importer 30500010912.
    void Cabecera(frmCtc& f) {
        // AcDocInicio and AcDictamen are left out because the header is complete without them. The
        // frame of input lines opens only once these five are accepted.
        EXPECT_TRUE(Deja(f.AcCuit, "30500010912"));
        EXPECT_TRUE(Deja(f.AcIespnce, "8471.30.12"));
        EXPECT_TRUE(Deja(f.AcKcetiunivta, "07"));
        // Typed with a decimal comma; the request later carries it as "1234.50".
        EXPECT_TRUE(Deja(f.AcKQetiunivta, "1234,5"));
        EXPECT_TRUE(Deja(f.AcClaseCert, "A"));
    }

    std::vector<std::string> Cons() {
        std::vector<std::string> r;
        // The key is the first field of the first line in a "sa_cons" request.
        for (const auto& p : regctc.Pedidos("sa_cons")) r.push_back(p[0][0]);
        return r;
    }
};

class RegistroForm : public testsupport::OnEngine<RegistroFormBase> {};

// Follows one certificate from an empty form to its registration. The steps build on each other:
// the lines inserted and removed here decide the request compared at the end.
TEST_P(RegistroForm, InsertModeChecksTheLinesAndRegistersTheCertificate) {
    Abre(0, [&](frmCtc& f) {
        EXPECT_EQ(f.Caption(), "Certificado de tipificación y clasificación");
        // A new certificate takes its number on opening, and the first one from an empty counter
        // is 1. TStriking keeps the broker from typing over it.
        EXPECT_EQ(f.AcKieti.Text(), "1");
        EXPECT_EQ(f.AcKieti.TypeUse(), CK_TypeUse::TStriking);
        EXPECT_FALSE(f.FKiim.Enabled());
        EXPECT_FALSE(f.BReg.Enabled());
        EXPECT_FALSE(f.BDel.Enabled());

        EXPECT_TRUE(Deja(f.AcCuit, "30500010912"));
        EXPECT_EQ(f.LaDescCuit.Caption(), "IMPORTADORA SA");
        // Cajas returns what was shown since the last ClearRecord, so the record is emptied before
        // a step whose boxes are compared exactly.
        host.ClearRecord();
        // A position with "," at character 5 never reaches the server.
        EXPECT_FALSE(Deja(f.AcIespnce, "8471,30.12"));
        EXPECT_EQ(
            Cajas(),
            (std::vector<std::string>{"Sistema Informático Novra - Error|9147 - Mensaje 9147"}));
        EXPECT_TRUE(Cons().empty());
        host.ClearRecord();
        // "09" ends on 15/03/2024, the operation date itself: the end date is already out of
        // force.
        EXPECT_FALSE(Deja(f.AcKcetiunivta, "09"));
        EXPECT_EQ(
            Cajas(),
            (std::vector<std::string>{"Sistema Informático Novra - Error|2101 - Mensaje 2101"}));
        host.ClearRecord();
        // Zero is refused for the certificate's quantity, although an input line accepts zero
        // waste and residue.
        EXPECT_FALSE(Deja(f.AcKQetiunivta, "0"));
        EXPECT_EQ(
            Cajas(),
            (std::vector<std::string>{"Sistema Informático Novra - Error|2135 - Mensaje 2135"}));
        Cabecera(f);
        EXPECT_TRUE(f.FKiim.Enabled());
        // Emptying the ruling leaves the frame enabled; emptying the class does not.
        EXPECT_TRUE(Deja(f.AcDictamen, ""));
        EXPECT_TRUE(f.FKiim.Enabled());
        // Validated by hand because only the effect on the frame matters here, not whether the
        // empty class was accepted.
        f.AcClaseCert.SetText("");
        bool cancel = false;
        f.AcClaseCert.OnValidate(cancel);
        EXPECT_FALSE(f.FKiim.Enabled());
        EXPECT_TRUE(Deja(f.AcClaseCert, "A"));
        EXPECT_TRUE(f.FKiim.Enabled());

        host.ClearRecord();
        // An empty waste is refused with 2002, while the "0" used further down passes: the field
        // must be filled in even when nothing is wasted.
        Inserta(f, "3901.10.00", "01", "10", "", "0");
        EXPECT_EQ(
            Cajas(),
            (std::vector<std::string>{"Sistema Informático Novra - Error|2002 - Mensaje 2002"}));
        EXPECT_EQ(f.LVIns.ItemCount(), 0);
        host.ClearRecord();
        Inserta(f, "3901.10.00", "01", "1234,5", "2,5", "0");
        EXPECT_TRUE(host.Boxes().empty());
        EXPECT_TRUE(f.BReg.Enabled());
        EXPECT_TRUE(f.BDel.Enabled());
        // A line that goes into the list empties the input fields, ready for the next one.
        EXPECT_EQ(f.AcKciimncm.Text(), "");
        // The same position and unit, whatever the quantities, is a duplicate.
        Inserta(f, "3901.10.00", "01", "5", "0", "0");
        EXPECT_EQ(Cajas(), (std::vector<std::string>{
                               "Sistema Informático Novra|Insumo duplicado. Ha ingresado un "
                               "insumo con los mismos datos"}));
        host.ClearRecord();
        // Starts again from empty fields after the refused duplicate.
        f.LimpiaInsumo();
        // Same position as the first line but another unit, so it is not a duplicate: the pair of
        // both identifies a line.
        Inserta(f, "3901.10.00", "07", "5", "0", "0");
        Inserta(f, "3902.10.00", "01", "7", "1", "20");
        EXPECT_TRUE(host.Boxes().empty());
        // A new line goes in at the top, so the last one typed comes first. Quantities show two
        // decimals with a comma and a point for thousands: "1234,5" becomes "1.234,50".
        EXPECT_EQ(Lista(f), (std::vector<std::string>{"3902.10.00/01/7,00/1,00/20,00",
                                                      "3901.10.00/07/5,00/0,00/0,00",
                                                      "3901.10.00/01/1.234,50/2,50/0,00"}));
        // "S" marks a line that has passed the checks. Lines loaded from the tables start without
        // it.
        EXPECT_EQ(f.LVIns.Item(1).Tag(), "S");

        // Eliminar takes the selected line out.
        f.LVIns.SetSelectedItem(&f.LVIns.Item(2));
        f.BDel.UserClick();
        EXPECT_EQ(f.LVIns.ItemCount(), 2);
        EXPECT_TRUE(f.BReg.Enabled());

        f.BReg.UserClick();
        EXPECT_EQ(
            Cajas(),
            (std::vector<std::string>{"VOR|Identificador del Certificado : 24001CTC000123K"}));
        EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
    });
    const auto pedidos = regctc.Pedidos("sd_regctc");
    ASSERT_EQ(pedidos.size(), 1u);
    // The lines go in list order, top first, not in the order typed. Texts with a comma arrive
    // with a point and two decimals, and the two header fields never filled in arrive empty.
    EXPECT_EQ(pedidos[0], (testsupport::Pedido{
                              {kBroker, "30500010912", "8471.30.12", "A", "07", "1234.50", "", ""},
                              {"3902.10.00", "01", "7.00", "1.00", "20.00"},
                              {"3901.10.00", "01", "1234.50", "2.50", "0.00"}}));
    // Registered: the provisional rows are gone.
    EXPECT_TRUE(Filas().empty());
}

TEST_P(RegistroForm, AcceptStoresTheHeaderAloneAndExitStoresNothing) {
    // Opening takes number 1 from the counter even though Salir then stores nothing.
    Abre(0, [&](frmCtc& f) { f.BSalir.UserClick(); });
    EXPECT_TRUE(Filas().empty());
    Abre(0, [&](frmCtc& f) {
        EXPECT_EQ(f.AcKieti.Text(), "2");  // the number taken before is not given back
        Cabecera(f);
        f.BOk.UserClick();
    });
    // Accepted without any input line, so there is no KIIM row. The two trailing bars are the
    // empty KCETIDITR and KCETDTCN, stored as empty strings and not as Null.
    EXPECT_EQ(
        Filas(),
        (std::vector<std::string>{"KETI|2|20123456789|30500010912|8471.30.12|A|07|1234,5||"}));
}

// The header insert succeeds and the line insert then fails, so an empty table at the end shows
// that the header was undone too.
TEST_P(RegistroForm, AStoreThatFailsIsShownWithItsSourceAndTheFormStaysOpen) {
    // Every line insert fails, after the header went in.
    tdb.Refuse("KIIM_FALLA", "BEFORE INSERT", "KIIM");
    Abre(0, [&](frmCtc& f) {
        Cabecera(f);
        Inserta(f, "3901.10.00", "01", "10", "0", "0");
        host.ClearRecord();
        f.BOk.UserClick();
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_TRUE(coretest::EndsWith(host.LastBox().title, " - GraboCtc"));
        // rfind from position 0 finds the text only at the very start, so this tests the beginning
        // of the title; the line above tests its end.
        EXPECT_EQ(host.LastBox().title.rfind("Sistema Informático Novra - ", 0), 0u);
        // The failed store must not close the form, so the broker still has the data entered.
        // Salir then closes it, as Abre requires.
        EXPECT_TRUE(f.Visible());
        f.BSalir.UserClick();
    });
    EXPECT_TRUE(Filas().empty());
}

// Number 8 exists but belongs to the other broker, and is answered as if it did not exist. Number
// 7 is loaded, and its registration is then refused by the server.
TEST_P(RegistroForm, ModifyModeLoadsOnlyTheBrokersCertificateInItsStoredOrder) {
    Guarda(7, kBroker, "8471.30.12",
           {{"3901.10.00", "01", "10", "1", "0"}, {"3902.10.00", "07", "20", "0", "5"}});
    Guarda(8, kOtroBroker, "8471.30.12", {{"3903.11.00", "01", "1", "0", "0"}});
    const auto antes = Filas();
    // Replaces the server's default acceptance, so the call goes out and comes back refused.
    regctc.Registro({"!OK", "Certificado rechazado"});
    Abre(1, [&](frmCtc& f) {
        EXPECT_EQ(f.AcKieti.TypeUse(), CK_TypeUse::TObligatory);
        EXPECT_FALSE(Deja(f.AcKieti, "8"));
        EXPECT_EQ(Cajas(),
                  (std::vector<std::string>{"Sistema Informático Novra|No existe el certificado "
                                            "solicitado"}));
        // The refused number must not leave any of the other broker's data in the header.
        EXPECT_EQ(f.AcCuit.Text(), "");
        host.ClearRecord();
        EXPECT_TRUE(Deja(f.AcKieti, "7"));
        EXPECT_EQ(f.AcCuit.Text(), "30500010912");
        EXPECT_EQ(f.AcDocInicio.Text(), "DOC-1");
        EXPECT_EQ(f.AcCuit.TypeUse(), CK_TypeUse::TObligatory);
        EXPECT_EQ(f.AcDictamen.TypeUse(), CK_TypeUse::TOptional);
        EXPECT_TRUE(f.FKiim.Enabled());
        EXPECT_TRUE(f.BReg.Enabled());
        // Loaded lines keep their stored order, first line on top, unlike typed ones. Storing them
        // again from the list therefore gives them the same numbers.
        EXPECT_EQ(Lista(f), (std::vector<std::string>{"3901.10.00/01/10,00/1,00/0,00",
                                                      "3902.10.00/07/20,00/0,00/5,00"}));
        EXPECT_EQ(f.LVIns.Item(1).Tag(), "");

        // Every loaded line is checked again; the server refuses the registration.
        host.ClearRecord();
        f.BReg.UserClick();
        const auto cons = Cons();
        // Searched for rather than compared as a whole list, since other key checks, such as the
        // header's, may be among the requests.
        EXPECT_NE(std::find(cons.begin(), cons.end(), "3901.10.00"), cons.end());
        EXPECT_NE(std::find(cons.begin(), cons.end(), "3902.10.00"), cons.end());
        EXPECT_EQ(f.LVIns.Item(2).Tag(), "S");
        EXPECT_EQ(Cajas(), (std::vector<std::string>{
                               "Servicio de registracion del certificado|Certificado rechazado"}));
        EXPECT_TRUE(f.Visible());
        f.BSalir.UserClick();
    });
    // Stored again unchanged before the call, the rows are as they were.
    EXPECT_EQ(Filas(), antes);
}

TEST_P(RegistroForm, RegisteringWithoutLinesIsRefusedAndChangesNothing) {
    Guarda(7, kBroker, "8471.30.12", {});
    const auto antes = Filas();
    Abre(1, [&](frmCtc& f) {
        EXPECT_TRUE(Deja(f.AcKieti, "7"));
        // The button is enabled after loading even though the list is empty, so the refusal has to
        // come from the click itself.
        EXPECT_TRUE(f.BReg.Enabled());
        host.ClearRecord();
        f.BReg.UserClick();
        EXPECT_EQ(Cajas(),
                  (std::vector<std::string>{"VOR - Error|Error: Debe informar lineas de insumos"}));
        f.BSalir.UserClick();
    });
    // The refusal comes before anything is sent, and the stored header stays as it was.
    EXPECT_EQ(Filas(), antes);
    EXPECT_TRUE(regctc.Pedidos("sd_regctc").empty());
}

// Both brokers have a certificate with one line, so a delete that missed its number or left lines
// behind would show in the counts.
TEST_P(RegistroForm, DeleteModeShowsTheCertificateAndAcceptDeletesIt) {
    Guarda(7, kBroker, "8471.30.12", {{"3901.10.00", "01", "10", "1", "0"}});
    Guarda(8, kOtroBroker, "8471.30.12", {{"3903.11.00", "01", "1", "0", "0"}});
    Abre(2, [&](frmCtc& f) {
        EXPECT_TRUE(Deja(f.AcKieti, "7"));
        // The header can be read but not edited. The name is added to the failure text because the
        // loop would not show which field differed.
        for (dorquin::Dorquin* c : {&f.AcCuit, &f.AcIespnce, &f.AcKcetiunivta, &f.AcKQetiunivta,
                                    &f.AcClaseCert, &f.AcDocInicio, &f.AcDictamen})
            EXPECT_EQ(c->TypeUse(), CK_TypeUse::TStriking) << c->Name();
        EXPECT_FALSE(f.BIns.Enabled());
        EXPECT_FALSE(f.BDel.Enabled());
        EXPECT_FALSE(f.BReg.Enabled());
        // Insertar, Eliminar and a double click do nothing in this mode.
        f.AcKciimncm.SetText("3902.10.00");
        // The handlers are called directly, so they must refuse by themselves and not rely on the
        // disabled buttons.
        f.BIns_Click();
        f.LVIns.SetSelectedItem(&f.LVIns.Item(1));
        f.BDel_Click();
        f.LVIns_DblClick();
        EXPECT_EQ(f.LVIns.ItemCount(), 1);
        f.BOk.UserClick();
    });
    // One header left in total, and the next count shows that it is number 8.
    EXPECT_EQ(tdb.Count("KETI"), 1);
    EXPECT_EQ(tdb.Count("KETI", "KIETI = 8"), 1);
    EXPECT_EQ(tdb.Count("KIIM", "KIETI = 8"), 1);
    EXPECT_EQ(tdb.Count("KIIM", "KIETI = 7"), 0);
}

// The line moves instead of being copied: it leaves the list, so it can be corrected and inserted
// again without being taken for a duplicate.
TEST_P(RegistroForm, ADoubleClickTakesTheLineBackIntoTheFields) {
    Abre(0, [&](frmCtc& f) {
        Cabecera(f);
        Inserta(f, "3901.10.00", "01", "1234,5", "2,5", "0");
        f.LVIns.SetSelectedItem(&f.LVIns.Item(1));
        f.LVIns_DblClick();
        EXPECT_EQ(f.LVIns.ItemCount(), 0);
        // That was the only line, and with an empty list there is nothing to register.
        EXPECT_FALSE(f.BReg.Enabled());
        EXPECT_EQ(f.AcKciimncm.Text(), "3901.10.00");
        // The list showed "1.234,50". The field must hold 1234.50 again, which a point read as the
        // decimal sign would turn into 1.234.
        EXPECT_EQ(f.AcKQiimumm.Value().ToDecimal().ToString(), "1234.50");
        EXPECT_EQ(f.AcKniimmerma.Value().ToDecimal().ToString(), "2.50");
        f.BSalir.UserClick();
    });
}

TEST_P(RegistroForm, ThePositionButtonTakesTheFirstTenCharactersOfTheChoice) {
    // The first choice is a full fifteen-character key and the second is empty, as when nothing is
    // chosen.
    std::vector<std::string> elegidas = {"3903.11.00.100K", ""};
    later::frmConPosAra::EligePosicion.Install([&](forms::Form&, const std::string& pos) {
        // Two choices left means this is the first call, when the field is still empty. The second
        // call must receive the position taken by the first.
        EXPECT_EQ(pos, elegidas.size() == 2 ? "" : "3903.11.00");
        // Copied before the erase, which destroys the element that front() refers to.
        std::string r = elegidas.front();
        elegidas.erase(elegidas.begin());
        return r;
    });
    Abre(0, [&](frmCtc& f) {
        f.AcKciimncm_ClickButton();
        EXPECT_EQ(f.AcKciimncm.Text(), "3903.11.00");
        // An empty choice leaves the field as it was instead of clearing it.
        f.AcKciimncm_ClickButton();
        EXPECT_EQ(f.AcKciimncm.Text(), "3903.11.00");
        f.BSalir.UserClick();
    });
}

TEST_P(RegistroForm, TheMainWindowsEntryOpensTheFormOverItsOwner) {
    // Install connects the entry point to the form, so it has to run before the call below;
    // TearDown disconnects it.
    certification::Install();
    forms::Form dueno("FMain");
    host.OnModal("frmCtc", [](forms::Form& f) {
        // The mode passed through the entry point must reach the form: 1 is modify.
        EXPECT_EQ(static_cast<frmCtc&>(f).Modo(), 1);
        static_cast<frmCtc&>(f).BSalir.UserClick();
    });
    later::Certificados::frmCtc(int16_t{1}, dueno);
    ASSERT_FALSE(host.Forms().empty());
    EXPECT_EQ(host.Forms().back().name, "frmCtc");
    EXPECT_EQ(host.Forms().back().owner, "FMain");
}

TEST_P(RegistroForm, AnUnknownImporterEmptiesTheNameAndIsRefused) {
    Abre(0, [&](frmCtc& f) {
        // A known importer goes first so that there is a name to clear when the unknown one is
        // refused.
        EXPECT_TRUE(Deja(f.AcCuit, "30500010912"));
        host.ClearRecord();
        EXPECT_FALSE(Deja(f.AcCuit, "20000000001"));
        EXPECT_EQ(f.LaDescCuit.Caption(), "");
        // A single box: the title stands before the bar and the prompt after it.
        EXPECT_EQ(Cajas(), (std::vector<std::string>{"34 - Mensaje 34|422 - Mensaje 422"}));
        f.BSalir.UserClick();
    });
}

TEST_P(RegistroForm, ThePickerListsTheBrokersOwnCertificates) {
    Abre(1, [&](frmCtc& f) {
        std::string cs, sql;
        // Both start at -1, so the 0 and 1 expected below can only come from the handler. The
        // columns count from 0: KIETI is selected and KCETIIMPEXP describes it.
        int16_t colSel = -1, colDesc = -1;
        std::vector<dorquin::HFColList> cols;
        f.AcKieti.OnBeforeList(cs, sql, colSel, colDesc, cols);
        // The broker condition keeps other brokers' numbers out of the list, in line with the
        // refusal to load them.
        EXPECT_EQ(sql,
                  "SELECT KIETI, KCETIIMPEXP, KCETICLASE, KCETINCM FROM KETI WHERE KCETIAGR = "
                  "'20123456789' ORDER BY KIETI");

        EXPECT_EQ(colSel, 0);
        EXPECT_EQ(colDesc, 1);
        ASSERT_EQ(cols.size(), 4u);
        EXPECT_EQ(cols[3].ColCaption, "Pos.NCM");
        EXPECT_EQ(cols[3].ColDescription, "Posicion arancelaria producto final");
        f.BSalir.UserClick();
    });
}

TEST_P(RegistroForm, TheLineCheckStopsAtTheFirstFailureAndKeepsTheLinesPassed) {
    // The second line has the expired unit "09". Insertar would refuse it, so it is stored
    // directly to get it into the list.
    Guarda(7, kBroker, "8471.30.12",
           {{"3901.10.00", "01", "10", "1", "0"}, {"3902.10.00", "09", "20", "0", "5"}});
    const auto antes = Filas();
    Abre(1, [&](frmCtc& f) {
        EXPECT_TRUE(Deja(f.AcKieti, "7"));
        host.ClearRecord();
        EXPECT_FALSE(f.ValidaInsumos());
        EXPECT_EQ(
            Cajas(),
            (std::vector<std::string>{"Sistema Informático Novra - Error|2101 - Mensaje 2101"}));
        // The first line keeps its mark although the check as a whole failed; the second stays
        // unmarked.
        EXPECT_EQ(f.LVIns.Item(1).Tag(), "S");
        EXPECT_EQ(f.LVIns.Item(2).Tag(), "");
        f.BSalir.UserClick();
    });
    EXPECT_EQ(Filas(), antes);
}

TEST_P(RegistroForm, AnErrorWhileOpeningIsShownAndTheFormIsNotShown) {
    // PRM holds the counter that a new certificate's number comes from, so opening in insert mode
    // fails before the form can be shown.
    tdb.Exec("DROP TABLE PRM");
    frmCtc registro;
    registro.InitForm(0, nullptr);
    EXPECT_FALSE(registro.IsLoaded());
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
    EXPECT_EQ(host.LastBox().prompt.rfind("Error: [", 0), 0u);
    // No modal was recorded: the error box is all the broker sees.
    EXPECT_TRUE(host.Forms().empty());
}

// TEST_P cases run only once instantiated; this does it for both database engines.
TEKAL_ON_BOTH_ENGINES(RegistroForm);

}  // namespace
