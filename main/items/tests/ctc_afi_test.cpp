// The item form's certificate lines (tab 6) and inputs bought locally (tab 7) in the
// scripted host: loading, inserting, removing, the writers of CID and AFI, the check of
// the drawback lines' input groups and the checks of both lists. The certificate object's
// inputs and the certificate service are stand-ins that record their calls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BMain.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/BCompartido.h"
#include "core/later/BatchFnc.h"
#include "core/later/Certificados.h"
#include "core/later/FItem.h"
#include "core/later/Farlo.h"
#include "core/later/frmConPosAra.h"
#include "core/testing/core_db.h"
#include "core/testing/dos_puestos.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "forms/msgbox.h"
#include "items/BatchFnc.h"
#include "items/CInsumos.h"
#include "items/FItem.h"
#include "items/Install.h"
#include "rt/date.h"
#include "testsupport/item_fixtures.h"
#include "testsupport/scripted_host.h"

namespace {

constexpr const char* kIddt = "24001IC04000001K";
constexpr const char* kCtc = "24001CTC00001A";
// The check digit holds: the weights 5,4,3,2,7,6,5,4,3,2 over the first ten digits sum to 148, 148
// mod 11 is 5, and 11 − 5 gives the final 6. The tests turn it into an invalid number by ending it
// in 7.
constexpr const char* kCuit = "20123456786";  // a valid CUIT
// The title of the catalogue's error boxes.
std::string TituloError() {
    return Recursos::LoadResString(Recursos::kSistema) + " - Error";
}

// The certificate service's answer to one line: its verdict, the line, the version and
// the residue percentage.
ado::RecordsetPtr RespuestaCtc(const std::string& ok, const std::string& ictc, int16_t linea,
                               int16_t version, double residuo) {
    // The answer is built in memory: columns first, then opened, then one row. AddNew pairs names
    // with values, so the order in which the columns were appended does not matter. MoveFirst
    // leaves the row current for the reader.
    ado::RecordsetPtr r = ado::Recordset::Create();
    for (const char* c : {"OK", "C1", "C3"}) r->Fields().Append(c, ado::adVarChar, 100);
    r->Fields().Append("C4", ado::adDouble);
    r->Fields().Append("C2", ado::adInteger);
    r->Open();
    r->AddNew({"OK", "C1", "C2", "C3", "C4"}, {ok, ictc, linea, rt::Variant(version), residuo});
    r->MoveFirst();
    return r;
}

// The item form loaded as item 0003 of one declaration, with rules of other groups replaced by
// small functions that record their calls or read the fixture's fields.
class CtcAfiBase : public coretest::CoreDb {
  protected:
    coretest::PuestoPrueba puesto;
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
        // The form's own gAraCall gets the same identifier further down; the rows a test inserts
        // under kIddt and item 0003 are the ones the form loads.
        Globales::gIddt = kIddt;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Ptr("TABON", 1, "S", "SI");
        Ptr("TABON", 2, "N", "NO");
        // Each message is "Mensaje" and its number, so an expected box can be written down without
        // looking up a text: 2002 shows as "2002 - Mensaje 2002".
        for (int n : {152, 154, 1067, 2001, 2002, 2003, 2135, 9145, 9147, 9148})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // NDDTIMMIOE is the CUIT that the certificate calls send. Its value differs from kCuit, so
        // a test can see that the declaration's number was used.
        tdb.Insert("DDT", {{"IDDT", kIddt}, {"IDDTEXT", kIddt}, {"NDDTIMMIOE", "30111111118"}});
        AdmiteCertificado(true);
        // The group's entries go in first and the test's functions after them, so that for an
        // entry set by both the test's function stays in force.
        items::Install();
        in.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        // Keeps each "item modified" report in order. Tests expect one true after a change and an
        // empty record after a refused one.
        in.Instala(later::BatchFnc::SetItemModif,
                   [this](forms::Form&, bool m) { modif.push_back(m); });
        // Reads the member when it is called, not when it is installed, so a test can switch the
        // requirement between two calls.
        in.Instala(later::CtcFnc::VerifIngCtc,
                   [this](const std::string&, const std::string&) { return requiereCtc; });
        // Hands out the fixture's own inputs by reference. What the checks add to an input is
        // therefore visible to the test that created it.
        in.Instala(later::CCtc::Insumos, [this](CCtc&) -> CInsumos& { return insumos; });
        in.Instala(later::BatchFnc::ExisteCtc,
                   [this](forms::Form&, const std::string& ictc, int16_t linea) {
                       // The record shows that the form passes the line as a number: "03" is noted
                       // as /3. The search below compares numbers too, so 03 and 3 are the same
                       // line.
                       existeCtc.push_back(ictc + "/" + std::to_string(linea));
                       for (int i = 1; i <= f.lVCtc.ItemCount(); ++i)
                           if (f.lVCtc.Item(i).Text() == ictc &&
                               rt::Variant(f.lVCtc.Item(i).SubItem(1)).ToInteger() == linea)
                               return true;
                       return false;
                   });
        // A local input counts as already present when document and position agree. The CUIT is
        // left unnamed here and does not count, so the same invoice under another seller is still
        // a duplicate.
        in.Instala(
            later::BatchFnc::ExisteInsPlz, [this](forms::Form&, const std::string& doc,
                                                  const std::string&, const std::string& pos) {
                for (int i = 1; i <= f.lVInsPlz.ItemCount(); ++i)
                    if (f.lVInsPlz.Item(i).Text() == doc && f.lVInsPlz.Item(i).SubItem(2) == pos)
                        return true;
                return false;
            });
        // The two field rules as the original gives them, handing their number back.
        in.Instala(later::BatchFnc::ValidaFormatoNCM,
                   [](const std::string& p, std::string& codigo) {
                       // Dots are expected at indexes 4 and 7, as in 3901.10.00. The text
                       // 3901010.00 has a 0 at index 4 and gives 9147; 3901.10 has its first dot
                       // but is too short and gives 9148.
                       const bool ok = p.size() >= 8 && p[4] == '.' && p[7] == '.';
                       if (!ok) codigo = p.size() > 4 && p[4] != '.' ? "9147" : "9148";
                       return ok;
                   });
        in.Instala(later::BatchFnc::ValidaQafiCanc, [](const rt::Decimal& q, std::string& codigo) {
            // Zero is refused like a negative quantity, with the number 2135.
            if (q > rt::Decimal(0)) return true;
            codigo = "2135";
            return false;
        });
        in.Instala(later::CtcFnc::MarcaLineaError,
                   [](forms::ListItem& l, const std::string& texto) {
                       // A rejected line turns bold and carries its message twice, in sub-item 5
                       // and as the tool tip.
                       l.SetBold(true);
                       l.SetSubItem(5, texto);
                       l.SetToolTipText(texto);
                   });
        // The form is loaded after the rules are in place, because loading may already call them.
        f.Load();
        f.SetCaption("Item - Modificar");
        f.gModo = 1;
        f.gAraCall.Iddt = kIddt;
        f.gAraCall.Nart = "0003";
        f.AcIespnce.SetText("8471.30.00.100A");
        f.AcCartuntdcl.SetText("07");
        // Drops the boxes recorded so far, so that a test counts its own from zero.
        host.ClearRecord();
    }
    void TearDown() override {
        // The entries refer to members of this fixture and must be gone before it is destroyed.
        in.Quita();
        coretest::CoreDb::TearDown();
    }
    // Replaces the STA row, so it can be called repeatedly within a test and leaves a single row
    // whose CSTARCTC says whether the destination type admits a certificate.
    void AdmiteCertificado(bool si) {
        tdb.Exec("DELETE FROM STA");
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTARCTC", si ? "S" : "N"}});
    }
    // The number of columns includes the item's text: 5 reads the text and sub-items 1 to 4.
    static std::vector<std::string> Linea(const forms::ListView& lista, int i, int columnas) {
        const forms::ListItem& l = lista.Item(i);
        std::vector<std::string> r{l.Text()};
        for (int c = 1; c < columnas; ++c) r.push_back(l.SubItem(c));
        return r;
    }
    // Fills a certificate line as a load would: the line number, version 1 and no residue. The tag
    // tells the confirmed lines, "S", from those still to be verified, which have none.
    forms::ListItem& LineaCtc(const char* ictc, const char* linea, const char* tag = "") {
        forms::ListItem& l = f.lVCtc.AddItem(ictc);
        l.SetSubItem(1, linea);
        l.SetSubItem(2, "1");
        l.SetSubItem(3, "0,00");
        l.SetTag(tag);
        return l;
    }
    // The columns after the document are CUIT, position, quantity and the order of the matching
    // certificate input. Column 5, the message, is left alone; the tag "S" marks a line that has
    // passed its check.
    forms::ListItem& LineaAfi(const char* doc, const char* cuit, const char* ncm,
                              const char* cantidad, const char* tag = "", const char* orden = "") {
        forms::ListItem& l = f.lVInsPlz.AddItem(doc);
        l.SetSubItem(1, cuit);
        l.SetSubItem(2, ncm);
        l.SetSubItem(3, cantidad);
        l.SetSubItem(4, orden);
        l.SetTag(tag);
        return l;
    }
    // The rule row of item type "A", the other groups' parts of the type's step doing
    // nothing.
    void TipoA() {
        // The rule row alone would still call on steps of other groups, so these are replaced by
        // empty functions. The first three take a flag and the others do not, hence the two loops.
        testsupport::FilaGea(tdb, "IC04", "A", {});
        for (auto* e : {&later::FItem::HabInfCpl, &later::FItem::HabCanc, &later::FItem::HabSBT})
            in.Instala(*e, [](forms::Form&, bool) {});
        for (auto* e :
             {&later::FItem::SetItemIndicadoresCancs,
              &later::FItem::SetItemIndicadoresTercOrganismo, &later::FItem::SetItemIndicadoresVen})
            in.Instala(*e, [](forms::Form&) {});
    }
    // Each box as "title|text", the form in which the tests write their expectations.
    std::vector<std::string> Cajas() const { return host.BoxTexts(); }

    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    items::FItem f;
    CInsumos insumos;
    // The motive requires a certificate unless a test says otherwise.
    bool requiereCtc = true;
    std::vector<bool> modif;
    std::vector<std::string> existeCtc;
};

class CtcAfi : public testsupport::OnEngine<CtcAfiBase> {};

// ---- Tab 6: certificate lines ----------------------------------------------------------

TEST_P(CtcAfi, CertificateLinesLoadOnlyWhenTheMotiveRequiresThem) {
    // A null version is loaded as 0 and the residue 12 is shown as 12,00, with two decimals and a
    // comma.
    tdb.Insert("CID", {{"IDDT", kIddt},
                       {"NART", "0003"},
                       {"IETI", kCtc},
                       {"NIIMORDEN", int16_t(3)},
                       {"NETIVER", rt::Null},
                       {"NCIDSRES", int16_t(12)}});
    // A row of item 0004 of the same declaration; the single line loaded shows that the item
    // number is part of the filter.
    tdb.Insert("CID", {{"IDDT", kIddt}, {"NART", "0004"}, {"IETI", kCtc}, {"NIIMORDEN", 1}});
    f.CargaCtc();
    ASSERT_EQ(f.lVCtc.ItemCount(), 1);
    EXPECT_EQ(Linea(f.lVCtc, 1, 5), (std::vector<std::string>{kCtc, "3", "0", "12,00", ""}));
    // A line read from the table has no tag, so a later check sends it to the certificate service
    // again.
    EXPECT_EQ(f.lVCtc.Item(1).Tag(), "");
    // Without the requirement the load leaves an empty list, although the row is still in the
    // table.
    requiereCtc = false;
    f.CargaCtc();
    EXPECT_EQ(f.lVCtc.ItemCount(), 0);
}

// Goes through the steps of the insert button in order: blank fields, a service that does not
// answer, a verdict other than OK, success, and a duplicate.
TEST_P(CtcAfi, InsertingACertificateLine) {
    std::vector<std::string> pedidos;
    // Both variables are captured by reference below, so the same installed service gives a
    // different result in each stage.
    std::string ok = "OK";
    bool responde = true;
    in.Instala(later::CtcFnc::VerificaCtc,
               [&](const std::string& ictc, int16_t linea, ado::RecordsetPtr& respuesta,
                   const std::string& cuit, const std::string& pos, const std::string& unidad,
                   std::string& error) {
                   pedidos.push_back(ictc + "|" + std::to_string(linea) + "|" + cuit + "|" + pos +
                                     "|" + unidad + "|" + error);
                   // A call that fails returns false with its text in the last argument; the form
                   // shows that text under the certificate title.
                   if (!responde) {
                       error = "Servicio no disponible";
                       return false;
                   }
                   respuesta = RespuestaCtc(ok, ictc, linea, 2, 1234.5);
                   return true;
               });
    const std::string kTitulo = "Certificado de tipificacion y clasificacion";
    // One attempt: the boxes are forgotten, the two fields filled and the button's method called.
    // Refilling matters because a successful insert blanks the fields.
    auto inserta = [&](const char* ictc, const char* linea) {
        host.ClearRecord();
        f.AcICtc.SetText(ictc);
        f.AcInsCtc.SetText(linea);
        f.BInsCtc_Click();
    };

    // A blank line number is refused with 2002 before the duplicate check and the service are
    // reached.
    inserta(kCtc, "");
    EXPECT_EQ(Cajas(), (std::vector<std::string>{TituloError() + "|2002 - Mensaje 2002"}));
    EXPECT_TRUE(pedidos.empty());

    responde = false;
    inserta(kCtc, "03");
    EXPECT_EQ(Cajas(), (std::vector<std::string>{kTitulo + "|Servicio no disponible"}));
    EXPECT_EQ(existeCtc.back(), std::string(kCtc) + "/3");  // the line as a number
    responde = true;
    // Here the service does answer, but its verdict is not "OK". The verdict itself is the text
    // shown and no line is added.
    ok = "Certificado vencido";
    inserta(kCtc, "03");
    EXPECT_EQ(Cajas(), (std::vector<std::string>{kTitulo + "|Certificado vencido"}));
    EXPECT_EQ(f.lVCtc.ItemCount(), 0);
    EXPECT_EQ(f.AcICtc.Text(), kCtc);  // the fields keep their values
    EXPECT_EQ(f.AcInsCtc.Text(), "03");
    EXPECT_TRUE(modif.empty());

    ok = "OK";
    inserta(kCtc, "03");
    EXPECT_TRUE(host.Boxes().empty()) << Cajas()[0];
    ASSERT_EQ(f.lVCtc.ItemCount(), 1);
    // The line keeps the number as typed, 03, while version and residue come from the answer: 2
    // and 1234.5, shown as 1.234,50.
    EXPECT_EQ(Linea(f.lVCtc, 1, 5), (std::vector<std::string>{kCtc, "03", "2", "1.234,50", ""}));
    // A line accepted by the service is tagged "S" from the start, so the later check of the whole
    // list leaves it out.
    EXPECT_EQ(f.lVCtc.Item(1).Tag(), "S");
    // The request carries the certificate, the line as a number, the declaration's CUIT and the
    // item's position and unit. The final 0 is what the form hands over as the error text before
    // the call.
    EXPECT_EQ(pedidos.back(), std::string(kCtc) + "|3|30111111118|8471.30.00.100A|07|0");
    EXPECT_EQ(f.AcICtc.Text(), "");
    EXPECT_EQ(f.AcInsCtc.Text(), "");
    EXPECT_EQ(f.AcICtc.TypeUse(), dorquin::CK_TypeUse::TOptional);
    EXPECT_EQ(f.AcInsCtc.TypeUse(), dorquin::CK_TypeUse::TOptional);
    // One report for the whole sequence: none of the refused attempts marked the item as modified.
    EXPECT_EQ(modif, std::vector<bool>{true});

    const size_t llamadas = pedidos.size();
    // The line was stored as 03 and is now typed as 3; being compared as numbers they clash, and
    // the duplicate is refused without a service call.
    inserta(kCtc, "3");
    EXPECT_EQ(Cajas(), (std::vector<std::string>{TituloError() + "|2001 - Mensaje 2001"}));
    EXPECT_EQ(pedidos.size(), llamadas);
    EXPECT_EQ(f.lVCtc.ItemCount(), 1);
}

TEST_P(CtcAfi, RemovingLinesAndShowingTheirMessage) {
    // Both lists behave alike: the selected lines go, the item is changed in any case.
    struct Caso {
        forms::ListView* lista;
        std::function<void(int&)> tecla;
        std::function<void()> dobleClick;
        int columnaMensaje;
    };
    // The lists differ in the column that holds the message: 4 for certificates and 5 for local
    // inputs, where column 4 is the input's order.
    const Caso casos[] = {
        {&f.lVCtc,
         [&](int& k) {
             int s = 0;
             f.lVCtc_KeyDown(k, s);
         },
         [&] { f.lVCtc_DblClick(); }, 4},
        {&f.lVInsPlz,
         [&](int& k) {
             int s = 0;
             f.lVInsPlz_KeyDown(k, s);
         },
         [&] { f.lVInsPlz_DblClick(); }, 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista->Name());
        modif.clear();
        c.lista->Clear();
        for (const char* t : {"A", "B", "C", "D"}) c.lista->AddItem(t);
        // A key other than the deleting one changes neither the list nor the item.
        int otra = 13;
        c.tecla(otra);
        EXPECT_EQ(c.lista->ItemCount(), 4);
        EXPECT_TRUE(modif.empty());
        int supr = 46;
        c.tecla(supr);  // nothing selected: nothing goes, the item is changed all the same
        EXPECT_EQ(c.lista->ItemCount(), 4);
        EXPECT_EQ(modif, std::vector<bool>{true});
        // Two rows that are not neighbours are selected. Removing B moves D from row 4 to row 3,
        // so a loop that ran upwards with a fixed count would miss it; what must remain is A and
        // C.
        c.lista->Item(2).SetSelected(true);
        c.lista->Item(4).SetSelected(true);
        c.tecla(supr);
        ASSERT_EQ(c.lista->ItemCount(), 2);
        EXPECT_EQ(c.lista->Item(1).Text() + c.lista->Item(2).Text(), "AC");

        host.ClearRecord();
        // The double click works on the selected item. It shows nothing while the message column
        // is blank, and afterwards a box titled with the row's own text.
        c.lista->SetSelectedItem(&c.lista->Item(2));
        c.dobleClick();  // no message
        EXPECT_TRUE(host.Boxes().empty());
        c.lista->Item(2).SetSubItem(c.columnaMensaje, "Rechazada");
        c.dobleClick();
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().title + "|" + host.LastBox().prompt, "C|Rechazada");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Exclamation);
    }
}

TEST_P(CtcAfi, AFieldOfADisabledTabSendsTheFocusToTheBudgetButton) {
    f.Solapas().SetTabEnabled(6, false);
    f.Solapas().SetTabEnabled(7, true);
    // Starting from tab 2 makes both moves visible: the enabled tab 7 is selected, while the
    // request for the disabled tab 6 ends on tab 0.
    f.Solapas().SetTab(2);
    f.EnfocaSolapa(7);
    EXPECT_EQ(f.Solapas().Tab(), 7);
    f.EnfocaSolapa(6);
    EXPECT_EQ(f.Solapas().Tab(), 0);
}

// ---- Tab 7: inputs bought locally --------------------------------------------------------

TEST_P(CtcAfi, LocalInputsLoadOnlyWhenTheDestinationTypeAdmitsACertificate) {
    tdb.Insert("AFI", {{"IDDT", kIddt},
                       {"NART", "0003"},
                       {"IAFIDOC", "FAC-0001"},
                       {"CAFICVEN", kCuit},
                       {"CAFIPARA", "3901.10.00"},
                       {"QAFICANC", rt::Decimal::Parse("1234.5")}});
    // Just the document is given. The null columns load as blank text and the null quantity as
    // 0,00.
    tdb.Insert("AFI", {{"IDDT", kIddt}, {"NART", "0003"}, {"IAFIDOC", "REM-2"}});
    f.CargaAfi();
    ASSERT_EQ(f.lVInsPlz.ItemCount(), 2);
    EXPECT_EQ(Linea(f.lVInsPlz, 1, 6),
              (std::vector<std::string>{"FAC-0001", kCuit, "3901.10.00", "1.234,50", "", ""}));
    EXPECT_EQ(Linea(f.lVInsPlz, 2, 4), (std::vector<std::string>{"REM-2", "", "", "0,00"}));
    // The loaded lines disappear when the destination type stops admitting a certificate, although
    // the rows are still stored.
    AdmiteCertificado(false);
    f.CargaAfi();
    EXPECT_EQ(f.lVInsPlz.ItemCount(), 0);
}

// The lists load in a fixed order whatever the server's storage gives: certificate lines
// by certificate and line, local inputs as they were stored (here after the first one
// moved to another item and back, as a renumbering writes it).
TEST_P(CtcAfi, TheListsLoadInTheirOrderWhateverTheStorage) {
    for (int16_t linea : {7, 2})
        tdb.Insert("CID",
                   {{"IDDT", kIddt}, {"NART", "0003"}, {"IETI", kCtc}, {"NIIMORDEN", linea}});
    for (const char* doc : {"REM-9", "FAC-1"})
        tdb.Insert("AFI", {{"IDDT", kIddt}, {"NART", "0003"}, {"IAFIDOC", doc}});
    // The row is written twice, to item 0009 and back to 0003, which may change where the server
    // keeps it. It was stored first and must still be listed first.
    for (const char* nart : {"0009", "0003"})
        tdb.Exec("UPDATE AFI SET NART = ? WHERE IAFIDOC = 'REM-9'", {nart});
    f.CargaCtc();
    ASSERT_EQ(f.lVCtc.ItemCount(), 2);
    EXPECT_EQ(f.lVCtc.Item(1).SubItem(1), "2");
    f.CargaAfi();
    ASSERT_EQ(f.lVInsPlz.ItemCount(), 2);
    EXPECT_EQ(f.lVInsPlz.Item(1).Text(), "REM-9");
}

TEST_P(CtcAfi, InsertingALocalInput) {
    // Orders 4 and 7 share a position on purpose: a local input with that position has two
    // candidates, and the test expects the first, 4.
    insumos.Add(4, "3901.10.00", "01", rt::Decimal(10), 0, 0);
    insumos.Add(7, "3901.10.00", "01", rt::Decimal(5), 0, 0);
    insumos.Add(9, "3902.20.00", "01", rt::Decimal(5), 0, 0);
    struct Caso {
        const char* doc;
        const char* cuit;
        const char* cantidad;
        const char* ncm;
        std::string caja;  // "" accepted
        const char* orden;
    };
    // The cases run in sequence and build on each other. A blank document and a quantity of 0 or
    // blank give 2002, and a position that no input has gives 154. The sixth case is a duplicate
    // because the fifth has already added FAC-1 with the same position.
    const Caso casos[] = {
        {"", kCuit, "5", "3901.10.00", "2002 - Mensaje 2002", ""},
        {"FAC-1", kCuit, "0", "3901.10.00", "2002 - Mensaje 2002", ""},
        {"FAC-1", kCuit, "", "3901.10.00", "2002 - Mensaje 2002", ""},
        {"FAC-1", kCuit, "5", "8471.30.00", "154 - Mensaje 154", ""},
        {"FAC-1", kCuit, "1234,5", "3901.10.00", "", "4"},  // the input listed first
        {"FAC-1", "20000000001", "2", "3901.10.00", "2001 - Mensaje 2001", ""},
        {"FAC-1", kCuit, "2", "3902.20.00", "", "9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.doc) + " " + c.cantidad + " " + c.ncm);
        host.ClearRecord();
        modif.clear();
        // The list grows with the accepted cases, so each one is measured against the length it
        // started from.
        const int antes = f.lVInsPlz.ItemCount();
        f.AcIafidoc.SetText(c.doc);
        f.AcCaficVen.SetText(c.cuit);
        f.AcQaficanc.SetText(c.cantidad);
        f.ACNcm.SetText(c.ncm);
        f.BInsPlz_Click();
        if (!c.caja.empty()) {
            EXPECT_EQ(Cajas(), std::vector<std::string>{TituloError() + "|" + c.caja});
            EXPECT_EQ(f.lVInsPlz.ItemCount(), antes);
            // After a refusal the fields keep their text, so the user can correct the value
            // instead of typing it again.
            EXPECT_EQ(f.ACNcm.Text(), c.ncm);
            EXPECT_TRUE(modif.empty());
            continue;
        }
        EXPECT_TRUE(host.Boxes().empty()) << Cajas()[0];
        ASSERT_EQ(f.lVInsPlz.ItemCount(), antes + 1);
        const forms::ListItem& l = f.lVInsPlz.Item(antes + 1);
        EXPECT_EQ(l.SubItem(4), c.orden);
        EXPECT_EQ(l.Tag(), "S");
        EXPECT_EQ(modif, std::vector<bool>{true});
        // Acceptance blanks the four fields and makes them optional again; left mandatory, the
        // blank fields would hold the user up.
        for (dorquin::Dorquin* campo : {&f.AcIafidoc, &f.AcCaficVen, &f.AcQaficanc, &f.ACNcm}) {
            EXPECT_EQ(campo->Text(), "") << campo->Name();
            EXPECT_EQ(campo->TypeUse(), dorquin::CK_TypeUse::TOptional) << campo->Name();
        }
    }
    // The first accepted line again, in full: 1234,5 is stored as 1.234,50, the order is 4 and the
    // message column is blank.
    EXPECT_EQ(Linea(f.lVInsPlz, 1, 6),
              (std::vector<std::string>{"FAC-1", kCuit, "3901.10.00", "1.234,50", "4", ""}));
}

// "rule" marks a refusal by one of the two installed format rules, which show no box themselves.
// The CUIT is checked by the form, so its refusal also has a text.
TEST_P(CtcAfi, TheFieldsOfALocalInputCheckTheirValue) {
    struct Caso {
        dorquin::Dorquin* campo;
        const char* texto;
        std::string caja;  // "" accepted
    };
    const Caso casos[] = {
        {&f.AcCaficVen, kCuit, ""},   {&f.AcCaficVen, "20123456787", "2003 - Mensaje 2003"},
        {&f.ACNcm, "3901.10.00", ""}, {&f.ACNcm, "3901010.00", "rule"},
        {&f.AcQaficanc, "0", "rule"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo->Name()) + " " + c.texto);
        host.ClearRecord();
        c.campo->SetText(c.texto);
        bool cancel = false;
        // The validating event is raised directly, without moving the focus. It must set cancel
        // exactly in the cases that expect a refusal.
        c.campo->OnValidateText(cancel);
        EXPECT_EQ(cancel, !c.caja.empty());
        // The rules stand-ins show nothing; the CUIT's box is the form's own.
        if (c.caja == "rule" || c.caja.empty())
            EXPECT_TRUE(host.Boxes().empty());
        else
            EXPECT_EQ(Cajas(), std::vector<std::string>{TituloError() + "|" + c.caja});
    }
}

TEST_P(CtcAfi, TheQueryButtonsTakeBackTheChoiceWhenThereIsOne) {
    std::vector<std::string> abiertas;
    std::string eleccion;
    // The window's result is the text of eleccion at the moment of the call; an empty text means
    // that it was closed without a choice.
    in.Instala(later::Certificados::EligeCtc, [&](forms::Form&, const std::string& v) {
        abiertas.push_back("ctc:" + v);
        return eleccion;
    });
    in.Instala(later::frmConPosAra::EligePosicion, [&](forms::Form&, const std::string& v) {
        abiertas.push_back("ncm:" + v);
        return eleccion;
    });
    f.AcICtc.SetText(kCtc);
    f.ACNcm.SetText("3901.10.00");
    f.AcICtc_ClickButton();
    f.ACNcm_ClickButton();
    EXPECT_EQ(f.AcICtc.Text(), kCtc);  // nothing chosen: the value stays
    EXPECT_EQ(f.ACNcm.Text(), "3901.10.00");
    eleccion = "24001CTC00009Z";
    f.AcICtc_ClickButton();
    EXPECT_EQ(f.AcICtc.Text(), eleccion);
    eleccion = "3902.20.00";
    f.ACNcm_ClickButton();
    EXPECT_EQ(f.ACNcm.Text(), eleccion);
    // Each window is opened with what its field holds at that time. The third entry still has the
    // first certificate, as the earlier empty result did not overwrite the field.
    EXPECT_EQ(abiertas, (std::vector<std::string>{"ctc:" + std::string(kCtc), "ncm:3901.10.00",
                                                  "ctc:" + std::string(kCtc), "ncm:3901.10.00"}));
}

// ---- The writers ------------------------------------------------------------------------

TEST_P(CtcAfi, CertificateLinesAndTheCertificatesInputsAreStoredOnceAndLoadBack) {
    LineaCtc("24001CTC00009Z", "2");
    LineaCtc(kCtc, "4");  // an input of the item's certificate, as a reload shows it
    f.AcCtc.SetText(kCtc);
    // The version of the item's certificate. Inputs added by the writer itself get this 5, while
    // lines taken from the list keep their own version 1, which is how the stored rows can be told
    // apart.
    f.gAraCall.CTC.SetVersion(5);
    // Input 4 is also a line of the list, whereas 7 and 9 are not. The writer must add those two
    // and leave 4 as the list has it.
    for (int16_t o : {4, 7, 9}) insumos.Add(o, "3901.10.00", "01", rt::Decimal(1), 0, 0);
    ASSERT_TRUE(BatchFnc::Actualiza_CID(f));
    auto rs = tdb.Query(
        "SELECT IETI, NIIMORDEN, NETIVER, NCIDSRES FROM CID WHERE IDDT = ? AND NART = '0003' "
        "ORDER BY IETI, NIIMORDEN",
        {kIddt});
    std::vector<std::string> filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas.push_back(UtilFnc::NzStr(rs->Value("IETI")) + " " +
                        rs->Value("NIIMORDEN").ToString() + " " + rs->Value("NETIVER").ToString() +
                        " " + rs->Value("NCIDSRES").ToString());
    // Two lines of the list plus two inputs make four rows. Order 4 appears once, with the list's
    // version 1.
    EXPECT_EQ(filas,
              (std::vector<std::string>{kCtc + std::string(" 4 1 0"), kCtc + std::string(" 7 5 0"),
                                        kCtc + std::string(" 9 5 0"), "24001CTC00009Z 2 1 0"}));
    f.CargaCtc();
    EXPECT_EQ(f.lVCtc.ItemCount(), 4);
    // Stored again after the reload, with the certificate read again: no row twice.
    tdb.Exec("DELETE FROM CID");
    // The reloaded list now holds 7 and 9 too, and the inputs are still 4, 7 and 9. Four rows
    // again show that an input already present as a line is skipped.
    EXPECT_TRUE(BatchFnc::Actualiza_CID(f));
    EXPECT_EQ(tdb.Count("CID"), 4);
}

TEST_P(CtcAfi, AWriterThatFailsLeavesTheTablesAsTheCallerHadThem) {
    tdb.Insert("AFI", {{"IDDT", kIddt}, {"NART", "0003"}, {"IAFIDOC", "VIEJO"}});
    LineaCtc(kCtc, "1");
    LineaCtc(kCtc, "x");  // no number for a 16-bit column
    // The caller's transaction spans both writers. A failing writer has to undo its own work
    // without cancelling the caller's.
    CDataBase::Transaccion tx(*db);
    LineaAfi("FAC-1", kCuit, "3901.10.00", "5,00");
    ASSERT_TRUE(BatchFnc::Actualiza_AFI(f));
    // The first line is valid and the second is not. The count of 0 shows that the valid row was
    // taken back together with the rest.
    EXPECT_FALSE(BatchFnc::Actualiza_CID(f));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().title, "Item - Modificar");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(tdb.Count("CID"), 0);
    // The commit still succeeds after the failed writer and keeps the AFI row written earlier in
    // the same transaction.
    tx.Confirma();
    EXPECT_EQ(tdb.Count("AFI", "IAFIDOC = ?", {"FAC-1"}), 1);

    // AFI failing after its delete: the item's earlier rows are back.
    tdb.Refuse("AFI_MALO", "BEFORE INSERT", "AFI", "NEW.IAFIDOC = 'MALO'", "fila rechazada");
    LineaAfi("MALO", kCuit, "3901.10.00", "1,00");
    host.ClearRecord();
    EXPECT_FALSE(BatchFnc::Actualiza_AFI(f));
    EXPECT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(tdb.Count("AFI", "IAFIDOC = ?", {"FAC-1"}), 1);
}

TEST_P(CtcAfi, LocalInputsReplaceTheItemsRowsWithTheirQuantityInTwoDecimals) {
    tdb.Insert("AFI", {{"IDDT", kIddt}, {"NART", "0003"}, {"IAFIDOC", "VIEJO"}});
    tdb.Insert("AFI", {{"IDDT", kIddt}, {"NART", "0004"}, {"IAFIDOC", "OTRO ITEM"}});
    // 12,3461 is rounded to 12.35. In 1.234,5 the point groups thousands, so it is stored as
    // 1234.50, and a text that is no number becomes 0.00 instead of an error.
    LineaAfi("FAC-1", kCuit, "3901.10.00", "12,3461");
    LineaAfi("FAC-2", kCuit, "3902.20.00", "muchos");
    LineaAfi("FAC-3", kCuit, "3902.20.00", "1.234,5");
    ASSERT_TRUE(BatchFnc::Actualiza_AFI(f));
    auto rs = tdb.Query(
        "SELECT IAFIDOC, CAFICVEN, CAFIPARA, QAFICANC FROM AFI WHERE NART = '0003' "
        "ORDER BY IAFIDOC");
    std::vector<std::string> filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas.push_back(UtilFnc::NzStr(rs->Value("IAFIDOC")) + " " +
                        UtilFnc::NzStr(rs->Value("CAFIPARA")) + " " +
                        UtilFnc::NzDec(rs->Value("QAFICANC")).ToString());
    EXPECT_EQ(filas, (std::vector<std::string>{"FAC-1 3901.10.00 12.35", "FAC-2 3902.20.00 0.00",
                                               "FAC-3 3902.20.00 1234.50"}));
    // The delete is limited to the item: the row of item 0004 is still there.
    EXPECT_EQ(tdb.Count("AFI", "NART = '0004'"), 1);
    f.CargaAfi();
    EXPECT_EQ(Linea(f.lVInsPlz, 1, 4),
              (std::vector<std::string>{"FAC-1", kCuit, "3901.10.00", "12,35"}));
    // An empty list still runs the delete, so saving after removing the last line leaves no row of
    // the item behind.
    f.lVInsPlz.Clear();
    ASSERT_TRUE(BatchFnc::Actualiza_AFI(f));
    EXPECT_EQ(tdb.Count("AFI", "NART = '0003'"), 0);
}

// ---- The drawback lines' input groups ---------------------------------------------------

class GruposInsumoBase : public CtcAfiBase {
  protected:
    using CtcAfiBase::CtcAfiBase;
    // A cancellation line: drawback flag, quantity, file, order, QETI, QIIM.
    void Linea(const char* flag, const char* cantidad, const char* expte, const char* orden,
               const char* qeti = "6,00", const char* qiim = "3,00") {
        while (f.lstCancel.ColumnCount() < 21) f.lstCancel.AddColumn("", 0);
        forms::ListItem& l = f.lstCancel.AddItem("24001IC04000009X");
        for (int c = 1; c <= 20; ++c) l.SetSubItem(c, "");
        // The positions are those the check reads: 4 quantity, 5 file, 6 order, 10 drawback flag,
        // 18 QETI and 19 QIIM. The others stay blank.
        l.SetSubItem(4, cantidad);
        l.SetSubItem(5, expte);
        l.SetSubItem(6, orden);
        l.SetSubItem(10, flag);
        l.SetSubItem(18, qeti);
        l.SetSubItem(19, qiim);
    }
    // Both outputs are set to a recognisable text beforehand, so a test can see that a pass does
    // not write to them and that a failure names the group.
    bool Valida() {
        orden = "sin tocar";
        expte = "sin tocar";
        return BatchFnc::ValInsumoProducto(orden, expte, f);
    }
    std::string orden, expte;
};

class GruposInsumo : public testsupport::OnEngine<GruposInsumoBase> {};

TEST_P(GruposInsumo, EachFileAndOrderGroupStaysWithinItsShareOfTheDeclaredQuantity) {
    f.AcQartuntdcl.SetText("20");  // share: 3 × 20 ÷ 6 = 10
    struct Caso {
        std::vector<std::vector<const char*>> lineas;  // flag, quantity, file, order
        bool pasa;
        const char* orden;
        const char* expte;
    };
    // With a share of 10, a group of 6 + 5 = 11 fails while 6 + 4 = 10 passes, so the limit itself
    // is allowed. A line flagged N adds nothing. When two groups fail with the same order number,
    // the lower file, EX-1, is reported.
    const Caso casos[] = {
        {{}, true, "sin tocar", "sin tocar"},
        {{{"S", "4", "EX-1", "2"}, {"S", "5", "EX-1", "2"}}, true, "sin tocar", "sin tocar"},
        {{{"S", "6", "EX-1", "2"}, {"S", "5", "EX-1", "2"}}, false, "2", "EX-1"},
        {{{"S", "6", "EX-1", "2"}, {"S", "4", "EX-1", "2"}}, true, "sin tocar", "sin tocar"},
        {{{"S", "6", "EX-1", "2"}, {"N", "5", "EX-1", "2"}}, true, "sin tocar", "sin tocar"},
        // Two groups that fail: the first by order number, as a number (9 before 10).
        {{{"S", "11", "EX-1", "10"}, {"S", "11", "EX-2", "9"}}, false, "9", "EX-2"},
        {{{"S", "11", "EX-2", "2"}, {"S", "11", "EX-1", "2"}}, false, "2", "EX-1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lineas.size());
        f.lstCancel.Clear();
        for (const auto& l : c.lineas) Linea(l[0], l[1], l[2], l[3]);
        EXPECT_EQ(Valida(), c.pasa);
        EXPECT_EQ(orden, c.orden);
        EXPECT_EQ(expte, c.expte);
        // A pass leaves the rows for a look; a failure empties the work table.
        long drawback = 0;
        for (const auto& l : c.lineas) drawback += std::string(l[0]) == "S";
        EXPECT_EQ(tdb.Count("GRP"), c.pasa ? drawback : 0);
    }
}

TEST_P(GruposInsumo, AQetiOfZeroOrAQuantityThatIsNoNumberIsRaised) {
    f.AcQartuntdcl.SetText("20");
    // QETI divides the share, 3 × 20 ÷ 0 here. The check raises the error to its caller instead of
    // answering that the group passes or fails.
    Linea("S", "4", "EX-1", "2", "0,00");
    EXPECT_TRUE(
        coretest::EndsWith(coretest::SourceOf([&] { Valida(); }), " - BatchFnc.ValInsumoProducto"));
    f.lstCancel.Clear();
    Linea("S", "cuatro", "EX-1", "2");
    EXPECT_TRUE(
        coretest::EndsWith(coretest::SourceOf([&] { Valida(); }), " - BatchFnc.ValInsumoProducto"));
}

// Two workstations checking items of the same file and order at once: each sums its own
// lines only. Alone, the first item's 6 + 4 stays within its share of 10 and the second's 11
// does not.
TEST_P(GruposInsumo, TwoWorkstationsCheckingAtOnceEachSumOnlyTheirOwnLines) {
    f.AcQartuntdcl.SetText("20");
    using Lineas = std::vector<std::pair<const char*, const char*>>;  // quantity, order
    // Turns one check into a text, either "pasa" or "excede" with the order and file, so that a
    // run side by side can be compared with the same check run alone.
    const auto valida = [this](const Lineas& lineas) {
        f.lstCancel.Clear();
        for (const auto& [cantidad, nro] : lineas) Linea("S", cantidad, "EX-1", nro);
        return Valida() ? std::string("pasa") : "excede " + orden + " " + expte;
    };
    const Lineas dentro = {{"6", "2"}, {"4", "2"}};
    const Lineas excede = {{"11", "2"}};
    // Each check is first run alone under its own workstation identifier. These results are what
    // the simultaneous runs must repeat.
    later::Farlo::TekalId.Install([] { return std::string("TK-0001"); });
    const std::string soloDentro = valida(dentro);
    later::Farlo::TekalId.Install([] { return std::string("TK-0002"); });
    const std::string soloExcede = valida(excede);
    // The solo results are confirmed first; if they were wrong, agreement between the runs would
    // prove nothing.
    ASSERT_EQ(soloDentro, "pasa");
    ASSERT_EQ(soloExcede, "excede 2 EX-1");
    const auto r = coretest::EnPuestos({{"TK-0001", [&] { return valida(dentro); }, soloDentro},
                                        {"TK-0002", [&] { return valida(excede); }, soloExcede}},
                                       30, db->OperDate());
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].distintas, 0) << "workstation " << i + 1 << "\n" << r[i].primera;
}

// ---- The checks of the two lists ----------------------------------------------------------

TEST_P(CtcAfi, LocalInputsAreCheckedAndCountedInTheirCertificateInputs) {
    // The pointers are kept to read afterwards how much the check has counted in each certificate
    // input.
    auto i4 = insumos.Add(4, "3901.10.00", "01", rt::Decimal(10), 0, 0);
    auto i9 = insumos.Add(9, "3902.20.00", "01", rt::Decimal(10), 0, 0);
    LineaAfi("FAC-1", kCuit, "3901.10.00", "1,50");
    // With two faults in the line a single message is expected, 2003: the CUIT is checked before
    // the position.
    LineaAfi("FAC-2", "20123456787", "39011000", "2,00");  // bad CUIT and bad position
    LineaAfi("FAC-3", kCuit, "3901.10.00", "0,25");
    LineaAfi("FAC-4", kCuit, "3902.20.00", "3,00", "S", "9");   // passed before
    LineaAfi("FAC-5", kCuit, "3902.20.00", "4,00", "S", "12");  // its input is gone
    LineaAfi("FAC-6", kCuit, "3901.10", "1,00");
    LineaAfi("FAC-7", kCuit, "3903.30.00", "1,00");
    LineaAfi("FAC-8", kCuit, "3901.10.00", "0,00");
    // The answer is false, yet the lines after the first bad one are checked as well, so the user
    // sees every faulty line at once and a single summary box.
    EXPECT_FALSE(BatchFnc::ValidaInsumosPlaza(f, "15/03/2024", "IC04", f.gAraCall.CTC));
    EXPECT_EQ(Cajas(),
              std::vector<std::string>{"Item - Modificar|Errores en insumos comprados en plaza"});
    // The order, the message and the tag of each line. Accepted lines receive the order of their
    // input and "S"; rejected ones have a message and no tag.
    const std::vector<std::vector<std::string>> esperadas = {{"4", "", "S"},
                                                             {"", "2003 - Mensaje 2003", ""},
                                                             {"4", "", "S"},
                                                             {"9", "", "S"},
                                                             {"12", "", "S"},
                                                             {"", "9148 - Mensaje 9148", ""},
                                                             {"", "154 - Mensaje 154", ""},
                                                             {"", "2135 - Mensaje 2135", ""}};
    // Bold type must go together with a message, so an accepted line is not left marked.
    for (int i = 1; i <= 8; ++i) {
        const forms::ListItem& l = f.lVInsPlz.Item(i);
        EXPECT_EQ((std::vector<std::string>{l.SubItem(4), l.SubItem(5), l.Tag()}), esperadas[i - 1])
            << i;
        EXPECT_EQ(l.Bold(), !esperadas[i - 1][1].empty()) << i;
    }
    // FAC-1 and FAC-3 add up to 1,50 + 0,25 = 1,75. The rejected FAC-6 and FAC-8 add nothing.
    EXPECT_EQ(i4->CantUtil(), rt::Decimal::Parse("1.75"));
    // FAC-4 had passed before and is still counted, as the quantities are summed anew. FAC-5
    // points to order 12, which does not exist: it stays accepted but counts nowhere.
    EXPECT_EQ(i9->CantUtil(), rt::Decimal(3));

    // A destination type that admits no certificate: nothing is looked at.
    AdmiteCertificado(false);
    host.ClearRecord();
    // The check returns true at once. An unchanged 1.75 shows that the lines were not counted a
    // second time.
    EXPECT_TRUE(BatchFnc::ValidaInsumosPlaza(f, "15/03/2024", "IC04", f.gAraCall.CTC));
    EXPECT_EQ(i4->CantUtil(), rt::Decimal::Parse("1.75"));
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(CtcAfi, ARunTimeErrorOfTheInputCheckIsShown) {
    // The inputs cannot be reached, so the error arises inside the check. It has to be caught
    // there, shown with its number and turned into false.
    in.Instala(later::CCtc::Insumos, [](CCtc&) -> CInsumos& {
        rt::Raise(91, "CCtc.Insumos", "Object variable not set");
    });
    LineaAfi("FAC-1", kCuit, "3901.10.00", "1,50");
    EXPECT_FALSE(BatchFnc::ValidaInsumosPlaza(f, "15/03/2024", "IC04", f.gAraCall.CTC));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "Error [91]: Object variable not set");
}

class CertificadosBase : public CtcAfiBase {
  protected:
    using CtcAfiBase::CtcAfiBase;
    void SetUp() override {
        CtcAfiBase::SetUp();
        // Creates the table of lines to ask about and the one for the reply. The counter lets a
        // test show that the check stopped before preparing a call.
        in.Instala(later::CtcFnc::CreaRsVerCtc, [this](ado::RecordsetPtr& p, ado::RecordsetPtr& r) {
            p = ado::Recordset::Create();
            p->Fields().Append("ICTC", ado::adVarChar, 14);
            p->Fields().Append("NLINS", ado::adInteger);
            p->Open();
            r = ado::Recordset::Create();
            r->Fields().Append("OK", ado::adVarChar, 100);
            r->Open();
            ++creados;
        });
        in.Instala(later::CtcFnc::AgregaLineaVerCtc,
                   [](const std::string& ictc, int16_t linea, ado::Recordset& p) {
                       p.AddNew({"ICTC", "NLINS"}, {ictc, linea});
                   });
        in.Instala(later::CtcFnc::CallSdVerCtc,
                   [this](const std::string& cuit, const std::string& pos, const std::string& uni,
                          ado::Recordset& p, ado::Recordset&, std::string& error) {
                       // One text per call: the general data, then certificate and line of each
                       // row sent. A test can thus compare the complete request at once.
                       std::string l = cuit + "|" + pos + "|" + uni + "|" + error;
                       for (p.MoveFirst(); !p.Eof(); p.MoveNext())
                           l +=
                               "|" + p.Value("ICTC").ToString() + "/" + p.Value("NLINS").ToString();
                       llamadas.push_back(l);
                       return responde;
                   });
        // Returns whether the service rejected something, which is separate from responde, the
        // success of the call itself.
        in.Instala(later::CtcFnc::MuestraResultadoVerCtc,
                   [this](ado::Recordset&, forms::Form&) { return rechaza; });
    }
    int creados = 0;
    std::vector<std::string> llamadas;
    bool responde = true, rechaza = false;
};

class Certificados : public testsupport::OnEngine<CertificadosBase> {};

TEST_P(Certificados, OnlyLinesNotConfirmedYetGoToTheService) {
    // Already confirmed, so it must not appear in the request. The other two do, and 02 is sent as
    // 2.
    LineaCtc(kCtc, "1", "S");
    LineaCtc(kCtc, "02");
    LineaCtc("24001CTC00009Z", "3");
    EXPECT_TRUE(BatchFnc::ValidaCertificadosCtc(f, "8471.30.00.100A", "07"));
    EXPECT_EQ(llamadas, std::vector<std::string>{"30111111118|8471.30.00.100A|07||" +
                                                 std::string(kCtc) + "/2|24001CTC00009Z/3"});
    EXPECT_TRUE(host.Boxes().empty());

    // The call succeeds but its result contains a rejection, so the check fails and adds its own
    // summary box.
    rechaza = true;
    EXPECT_FALSE(BatchFnc::ValidaCertificadosCtc(f, "8471.30.00.100A", "07"));
    EXPECT_EQ(Cajas(), std::vector<std::string>{
                           "Item - Modificar|Errores en los Certificado de tipificacion y "
                           "clasificacion"});

    // A failed call has been shown by the service layer: no summary box.
    host.ClearRecord();
    responde = false;
    EXPECT_FALSE(BatchFnc::ValidaCertificadosCtc(f, "8471.30.00.100A", "07"));
    EXPECT_TRUE(host.Boxes().empty());

    // Every line confirmed: no call.
    for (int i = 1; i <= f.lVCtc.ItemCount(); ++i) f.lVCtc.Item(i).SetTag("S");
    llamadas.clear();
    EXPECT_TRUE(BatchFnc::ValidaCertificadosCtc(f, "8471.30.00.100A", "07"));
    EXPECT_TRUE(llamadas.empty());
}

// An empty list fails with 152 while the motive requires certificates, before the tables for a
// call are created. Without the requirement the same empty list passes.
TEST_P(Certificados, AMotiveThatRequiresCertificatesNeedsALine) {
    EXPECT_FALSE(BatchFnc::ValidaCertificadosCtc(f, "8471.30.00.100A", "07"));
    EXPECT_EQ(Cajas(), std::vector<std::string>{TituloError() + "|152 - Mensaje 152"});
    EXPECT_EQ(creados, 0);
    host.ClearRecord();
    requiereCtc = false;
    EXPECT_TRUE(BatchFnc::ValidaCertificadosCtc(f, "8471.30.00.100A", "07"));
    EXPECT_TRUE(host.Boxes().empty());
}

// The item type's step enables tab 6 as the motive says and tab 7 as the destination type
// says.
TEST_P(CtcAfi, TheItemTypeEnablesTheCertificateTabs) {
    TipoA();
    f.AcCarttyp.SetText("A");
    // The four combinations run on the same form, so the step has to close a tab that an earlier
    // round opened, not just open the permitted ones.
    for (bool motivo : {true, false}) {
        for (bool admite : {true, false}) {
            SCOPED_TRACE(std::to_string(motivo) + std::to_string(admite));
            requiereCtc = motivo;
            AdmiteCertificado(admite);
            ASSERT_TRUE(f.AplicaTipoItem());
            EXPECT_EQ(f.Solapas().TabEnabled(6), motivo);
            EXPECT_EQ(f.Solapas().TabEnabled(7), admite);
        }
    }
}

// The broker types the item type and leaves the field: the tabs stay as the motive and the
// destination type say, so a certificate line can be entered on tab 6 and the budget's
// certificate check passes.
TEST_P(Certificados, ATypedItemTypeLeavesTheCertificateTabsOpenUpToTheBudget) {
    // The destination type, its STR row and the TYPART entry have to agree on "A", because here
    // the type is typed by the user and the field checks it before the tabs are set.
    Globales::gTipoDest = "IC04";
    Ptr("TYPART", 1, "A", "ARTICULO");
    tdb.Insert("STR", {{"ISTA", "IC04"},
                       {"CSTRTYPART", "A"},
                       {"CSTRPROHIB", "N"},
                       {"DSTREFF", rt::Date(2000, 1, 1)},
                       {"DSTRFIN", rt::Date(3001, 1, 1)}});
    TipoA();
    in.Instala(later::CtcFnc::VerificaCtc,
               [](const std::string& ictc, int16_t linea, ado::RecordsetPtr& respuesta,
                  const std::string&, const std::string&, const std::string&, std::string&) {
                   // The service accepts what it is asked, so the line inserted in the form is a
                   // confirmed one.
                   respuesta = RespuestaCtc("OK", ictc, linea, 1, 0);
                   return true;
               });
    struct Caso {
        bool motivo, admite;
    };
    for (const Caso c : {Caso{true, true}, {true, false}, {false, true}, {false, false}}) {
        SCOPED_TRACE(std::to_string(c.motivo) + std::to_string(c.admite));
        requiereCtc = c.motivo;
        AdmiteCertificado(c.admite);
        // A form of its own for each combination, so that the state of the tabs starts afresh.
        items::FItem g;
        host.OnModal("FItem", [&](forms::Form&) {
            g.gModo = 0;
            g.gAraCall.Iddt = kIddt;
            g.AcIespnce.SetText("8471.30.00.100A");
            g.AcCartuntdcl.SetText("07");
            BMain::AplicaIndicador(g.AcCarttyp, "O");
            g.AcCarttyp.SetFocus();
            g.UserType("A\t");  // the broker types the type and leaves the field
            EXPECT_TRUE(g.AcCarttyp.IsTextOk());
            EXPECT_EQ(g.Solapas().TabEnabled(6), c.motivo);
            EXPECT_EQ(g.Solapas().TabEnabled(7), c.admite);
            EXPECT_FALSE(g.Solapas().TabEnabled(5));  // the item type keeps no catalogue
            // The click on the tab succeeds exactly when the motive opened it; the certificate
            // steps run in that case alone.
            const bool abierta = g.Solapas().UserSelectTab(6);
            EXPECT_EQ(abierta, c.motivo);
            if (abierta) {
                g.AcICtc.SetFocus();
                EXPECT_EQ(g.ActiveControl(), &g.AcICtc);
                g.AcICtc.SetText(kCtc);
                g.AcInsCtc.SetText("1");
                g.BInsCtc.UserClick();
                EXPECT_EQ(g.lVCtc.ItemCount(), 1);
                // The budget's certificate check: the confirmed line goes to no service.
                host.ClearRecord();
                EXPECT_TRUE(later::BatchFnc::ValidaCertificadosCtc(g, "8471.30.00.100A", "07"));
                EXPECT_TRUE(host.Boxes().empty()) << Cajas().front();
                EXPECT_TRUE(llamadas.empty());
            }
            // Ends the modal Show below, which is waiting for the handler to finish.
            g.Unload();
        });
        g.Show(forms::ShowMode::Modal);
    }
}

// Instantiates the three suites of this group, so that their tests run on both engines.
TEKAL_ON_BOTH_ENGINES(CtcAfi);
TEKAL_ON_BOTH_ENGINES(GruposInsumo);
TEKAL_ON_BOTH_ENGINES(Certificados);

}  // namespace
