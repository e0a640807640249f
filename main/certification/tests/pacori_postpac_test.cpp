// The post-shipment PAC/ROM certification in the scripted host over loopback: the form
// opened through its entry on the cover's declaration, its load from DCM, editing by
// double click, "Insertar" with each refusal and the real "sd_pac" call (golden requests,
// "NODSP" the only refusing code), "Aceptar" with its quantity check and the DCM rewrite,
// a failing writer, "Cancelar" and the close box.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "certification/FPacOriComun.h"
#include "certification/FPostPac.h"
#include "certification/Install.h"
#include "certification/tests/textos_fixture.h"
#include "core/Globales.h"
#include "core/SrvBufWendar.h"
#include "core/later/BCompartido.h"
#include "core/later/FPostCar.h"
#include "core/later/FPostPac.h"
#include "core/later/SrvBuf.h"
#include "core/testing/puesto.h"
#include "declaration/BCompartido.h"
#include "reg/registry.h"
#include "rt/error.h"
#include "rt/format.h"
#include "server/TekalSrv.h"
#include "testsupport/customs_pac.h"
#include "testsupport/customs_server.h"

namespace {

using certification::FPostPac;
using dorquin::CK_TypeUse;

// Two declarations with different numbers, so that reading the wrong one shows up in the loaded
// lines, in the requests and in the rewritten rows.
constexpr const char* kPostIddt = "26001EC01000123A";     // the cover's declaration
constexpr const char* kPostAbierta = "26001EC01000999Z";  // the main window's, untouched
constexpr const char* kPostErrores = "Errores Tekal Novra";
// Sixteen characters, the full length the destination field accepts; the other destinations are
// short on purpose only as far as the list and the table take them as they come.
constexpr const char* kPostD1 = "26001EC01000001X";

class PostPacBase : public iniciotest::Puesto {
  protected:
    using iniciotest::Puesto::Puesto;
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server.PortText().c_str(), 1);
        // The registry state is reset again in TearDown, so settings read under this test's
        // environment do not pass to the next test.
        reg::ResetForTests();
        Puesto::SetUp();
        AbreBase("15/03/2026");
        certification::Install();
        core::InstallWendarSrvBuf();
        Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        // The form must take its declaration from this hook. The global set on the next line holds
        // the other number, so a mix-up of the two would be seen.
        Instala(later::FPostCar::gIddt, [] { return std::string(kPostIddt); });
        Globales::gIddt = kPostAbierta;
        Globales::gNodoActual = "NODO1";
        // The host name equals the current node set above, which ties this row to the workstation
        // under test and leads the calls to the loopback server.
        tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                           {"SERVICE", "default"},
                           {"SRVHOST", testsupport::CustomsServer::kHost},
                           {"INSTANCE", "TEKALWS"}});
        // 2002 is the answer to an empty field and 9182 to an item that is not in the declaration;
        // their texts are compared in the refusal cases.
        for (int n : {16, 2002, 9182})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // The switch is on, and has no part in the post-shipment check.
        tdb.Insert("PTR", {{"ctpt", "CTRCUIT"}, {"aptr", int16_t(1)}, {"cptrnat", "S"}});
        tdb.Insert("DDT", {{"IDDT", kPostIddt}, {"NDDTIMMIOE", "30500010912"}});
        // Items: 0001 (ROM, two lines), 0002 (PAC, one line), NARTEXT 0004 at NART 0003
        // (no active mark, no line).
        Item("0001", "0001", "0201.10.00", 10);
        // The tariff position is longer than what is sent: the golden request carries 8471.30.12,
        // its first ten characters.
        Item("0002", "0002", "8471.30.12.000A", 1234.5);
        // NART and NARTEXT differ here on purpose, because the broker types the second and the
        // tables are keyed by the first. The quantity is null, which the check on accepting must
        // cope with.
        Item("0003", "0004", "0101.00.00", rt::Variant());
        Mmc("0001", "CCROM", 1);
        Mmc("0002", "CCPAC", 1);
        // An inactive mark beside an active one: the request for this item must carry CCPAC, so
        // the value has to be looked at and not just the presence of a row.
        Mmc("0002", "CCROM", 0);
        Mmc("0003", "CCPAC", 0);
        Dcm(kPostIddt, "0001", kPostD1, "1", "200", "07", 6);
        Dcm(kPostIddt, "0001", "D2", "2", "221", "07", 4);
        Dcm(kPostIddt, "0002", "D3", "0007", "999", "07", 1234.5);
        Dcm(kPostAbierta, "0001", "OTRA", "1", "999", "07", 1);
        // Drops what the setup may have recorded, so that a test can compare the boxes from an
        // empty list.
        host.ClearRecord();
    }
    void TearDown() override {
        // The hooks outlive the fixture object, so they are taken out before the base is torn
        // down; otherwise the next test would start with this one's entry and buffer.
        later::FPostPac::InitForm.Install(nullptr);
        later::NewSrvBuf.Install(nullptr);
        TekalSrv::Reinicia();
        Puesto::TearDown();
        ::unsetenv("VASK_AGT_PORT");
        reg::ResetForTests();
    }

    void Item(const char* nart, const char* nartext, const char* posicion,
              const rt::Variant& cantidad) {
        tdb.Insert("ART", {{"IDDT", kPostIddt},
                           {"NART", nart},
                           {"NARTEXT", nartext},
                           {"IESPNCE", posicion},
                           {"CARTUNTEST", "07"},
                           {"QARTUNTEST", cantidad}});
    }
    void Mmc(const char* nart, const char* marca, int valor) {
        tdb.Insert("MMC",
                   {{"IDDT", kPostIddt}, {"NART", nart}, {"MARCA", marca}, {"VALOR", valor}});
    }
    void Dcm(const char* iddt, const char* nart, const char* destino, const char* item,
             const char* pais, const char* unidad, const rt::Variant& cantidad) {
        tdb.Insert("DCM", {{"IDDT", iddt},
                           {"NART", nart},
                           {"CIDCM", destino},
                           {"CDCMNART", item},
                           {"CDCMPAYPAC", pais},
                           {"DESARROLLO", int16_t(1)},
                           {"CDCMUNTEST", unidad},
                           {"QDCMUNTEST", cantidad}});
    }

    // Opens the form through the cover's entry; `pasos` is what the broker does, and the
    // form still open afterwards is cancelled. Returns the entry's answer (gOkPostPac).
    bool Abre(const std::function<void(FPostPac&)>& pasos) {
        // The steps run while the form is modal, inside the InitForm call below. Capturing the
        // steps by reference works because that call returns before Abre does.
        host.OnModal("FPostPac", [&](forms::Form& f) {
            auto& p = static_cast<FPostPac&>(f);
            pasos(p);
            // Read before the cancelling click, so a test can tell a form that closed itself from
            // one that had to be cancelled here. Without that click the modal form would stay open
            // after the steps.
            abierta = p.Visible();
            if (abierta) p.CancelarForm.UserClick();
        });
        return later::FPostPac::InitForm(principal);
    }
    // The line of the fields, as the broker completes it after a double click.
    static void Campos(FPostPac& f, const std::string& item, const std::string& destino,
                       const std::string& itemPac, const std::string& pais,
                       const std::string& unidad, const std::string& cantidad) {
        // Sets the texts directly, even in fields that the form keeps locked, so a test can enter
        // a whole line without a double click first.
        f.AcNartextPac.SetText(item);
        f.acDest.SetText(destino);
        f.AcItem.SetText(itemPac);
        f.AcPais.SetText(pais);
        f.AcUEst.SetText(unidad);
        f.AcCEst.SetText(cantidad);
    }
    static void Inserta(FPostPac& f, const std::string& item, const std::string& destino,
                        const std::string& itemPac, const std::string& pais,
                        const std::string& unidad, const std::string& cantidad) {
        Campos(f, item, destino, itemPac, pais, unidad, cantidad);
        f.aceptarPAC.UserClick();
    }
    static std::vector<std::string> Lineas(const forms::ListView& l) {
        return certificaciontest::Lineas(l);
    }
    static std::vector<std::string> Ordenadas(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    // The line of that destination, double-clicked.
    static void Edita(FPostPac& f, const std::string& destino) {
        // The list counts from 1, and column 1 after the item is the destination. The double click
        // removes the line and shifts the rest, so the loop must end at once after it.
        for (int i = 1; i <= f.LstPAC.ItemCount(); ++i)
            if (f.LstPAC.Item(i).SubItem(1) == destino) {
                f.LstPAC.UserDblClickItem(f.LstPAC.Item(i));
                return;
            }
        ADD_FAILURE() << "no line " << destino;
    }
    std::vector<std::string> Cajas() const { return certificaciontest::Cajas(host); }
    // The DCM rows of the cover's declaration, sorted.
    std::vector<std::string> FilasDcm() {
        // The query has no order of its own, hence the sort. Quantities come back as numbers with
        // a point, 1234.5, unlike the 1234,5 shown in the list.
        std::vector<std::string> r = certificaciontest::Filas(*tdb.Query(
            "SELECT NART, CIDCM, CDCMNART, CDCMPAYPAC, DESARROLLO, CDCMUNTEST, QDCMUNTEST "
            "FROM DCM WHERE IDDT = ?",
            {kPostIddt}));
        std::sort(r.begin(), r.end());
        return r;
    }
    // The rows as SetUp stored them, all with DESARROLLO 1. Comparing with this list shows that
    // nothing was written, since a rewrite would turn the rows of item 0001 to 2.
    const std::vector<std::string> kDcmGuardadas{std::string("0001|") + kPostD1 + "|1|200|1|07|6",
                                                 "0001|D2|2|221|1|07|4",
                                                 "0002|D3|0007|999|1|07|1234.5"};

    // Declared before the sd_pac service, which takes a reference to it: members are built in this
    // order and destroyed in the reverse one.
    testsupport::CustomsServer server;
    testsupport::SdPac sdpac{server};
    forms::Form principal{"FPostCar"};
    bool abierta = false;
};

class PostPac : public testsupport::OnEngine<PostPacBase> {};

// The answer is false because the steps leave the form open and Abre then cancels it.
TEST_P(PostPac, LoadsTheCoversDeclarationWithFieldsShownButNotTypable) {
    EXPECT_FALSE(Abre([&](FPostPac& f) {
        EXPECT_EQ(f.Caption(), "Certificacion PAC/ROM");
        EXPECT_FALSE(f.gOkPostPac);
        EXPECT_TRUE(f.aceptarPAC.Enabled());
        // Unordered as read; the quantity in the plain regional form.
        EXPECT_EQ(Ordenadas(Lineas(f.LstPAC)),
                  (std::vector<std::string>{std::string("0001|") + kPostD1 + "|1|200|07|6",
                                            "0001|D2|2|221|07|4", "0002|D3|0007|999|07|1234,5"}));
        for (dorquin::Dorquin* c :
             {&f.AcNartextPac, &f.acDest, &f.AcItem, &f.AcPais, &f.AcUEst, &f.AcCEst}) {
            EXPECT_EQ(c->TypeUse(), CK_TypeUse::TStriking) << c->Name();
            EXPECT_EQ(c->Text(), "") << c->Name();
        }
        // A typed item is completed with zeros to four digits, which is how 2 finds item 0002 in
        // the insertion tests.
        EXPECT_EQ(f.AcNartextPac.TypeMask(), dorquin::CK_TIPOS::TIntCero);
        EXPECT_EQ(f.AcNartextPac.NIntegers(), 4);
        EXPECT_EQ(f.AcCEst.TypeMask(), dorquin::CK_TIPOS::TDecimal);
        EXPECT_EQ(f.AcCEst.NIntegers(), 14);
        EXPECT_EQ(f.AcCEst.NDecimals(), 2);
        EXPECT_EQ(f.acDest.MaxLength(), 16);
        EXPECT_EQ(f.AcItem.MaxLength(), 18);
    }));
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(PostPac, DoubleClickTakesTheLineOutAndOpensOnlyItsQuantity) {
    Abre([&](FPostPac& f) {
        // Without a selected line nothing happens.
        f.LstPAC_DblClick();
        EXPECT_EQ(f.LstPAC.ItemCount(), 3);
        Edita(f, "D3");
        EXPECT_EQ(f.LstPAC.ItemCount(), 2);
        EXPECT_EQ(f.AcNartextPac.Text(), "0002");
        EXPECT_EQ(f.acDest.Text(), "D3");
        EXPECT_EQ(f.AcItem.Text(), "0007");
        EXPECT_EQ(f.AcPais.Text(), "999");
        EXPECT_EQ(f.AcUEst.Text(), "07");
        EXPECT_EQ(f.AcCEst.Text(), "1234,5");
        for (dorquin::Dorquin* c : {&f.AcNartextPac, &f.acDest, &f.AcItem, &f.AcPais, &f.AcUEst})
            EXPECT_EQ(c->TypeUse(), CK_TypeUse::TStriking) << c->Name();
        // The quantity is the one value that may be corrected after a double click. To change any
        // other field the broker cannot edit the line here.
        EXPECT_EQ(f.AcCEst.TypeUse(), CK_TypeUse::TOptional);
        // Several selected lines all leave; the current one goes to the fields.
        for (int i = 1; i <= f.LstPAC.ItemCount(); ++i) f.LstPAC.Item(i).SetSelected(true);
        f.LstPAC.SetSelectedItem(&f.LstPAC.Item(1));
        // Kept before the double click, which empties the list and with it the line this text
        // comes from.
        const std::string destino = f.LstPAC.Item(1).SubItem(1);
        // Selects every line again, so the multiple selection holds even if setting the current
        // line has changed the others.
        for (int i = 1; i <= f.LstPAC.ItemCount(); ++i) f.LstPAC.Item(i).SetSelected(true);
        f.LstPAC_DblClick();
        EXPECT_EQ(f.LstPAC.ItemCount(), 0);
        EXPECT_EQ(f.acDest.Text(), destino);
    });
    EXPECT_TRUE(sdpac.Pedidos().empty());
}

TEST_P(PostPac, InsertRefusalsKeepTheFieldsAndSendNothing) {
    // Each case breaks one condition and leaves the other fields good. Item 3 is refused although
    // a row with NART 0003 exists, because the typed value is looked up as NARTEXT, and that row
    // has 0004.
    const struct {
        const char* nombre;
        const char *item, *cantidad;
        std::string caja;
    } casos[] = {
        {"quantity empty", "1", "", "Sistema Informático Novra - Error|2002 - Mensaje 2002"},
        {"quantity negative", "1", "-0,01",
         std::string(kPostErrores) +
             "|La cantidad estadistica debe ser mayor a cero o igual a cero para los no "
             "embarcados"},
        {"item empty", "", "5", "Sistema Informático Novra - Error|2002 - Mensaje 2002"},
        {"item of no item", "3", "5", "Sistema Informático Novra - Error|9182 - Mensaje 9182"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        Abre([&](FPostPac& f) {
            // D9 is not among the stored destinations, so an added line could not be mistaken for
            // a loaded one.
            Inserta(f, c.item, "D9", "1", "999", "07", c.cantidad);
            EXPECT_EQ(f.LstPAC.ItemCount(), 3);
            EXPECT_EQ(Cajas(), std::vector<std::string>{c.caja});
            EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
            // The values stay in the fields exactly as entered, also the negative quantity, so the
            // broker can correct them and insert again.
            EXPECT_EQ(f.acDest.Text(), "D9");
            EXPECT_EQ(f.AcCEst.Text(), c.cantidad);
        });
        // Checked after the form has closed: a refusal that leaves early must still put the
        // pointer back.
        EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
    }
    EXPECT_TRUE(sdpac.Pedidos().empty());
}

TEST_P(PostPac, InsertSendsTheLineOfTheCoversDeclarationWithItsStoredMark) {
    Abre([&](FPostPac& f) {
        // The unit is entered as 7 and listed as 7 but sent as 07. The quantity 12,5 is listed as
        // 12,50 and sent with a point as 12.50.
        Inserta(f, "2", "D5", "7", "999", "7", "12,5");
        Inserta(f, "1", kPostD1, "12", "200", "07", "1.234,56");
        // No active MMC mark: added without a call; zero is a quantity (not shipped).
        Inserta(f, "4", "D6", "3", "221", "07", "0");
        EXPECT_EQ(Lineas(f.LstPAC).size(), 6u);
        const auto l = Lineas(f.LstPAC);
        // The three loaded lines come first in no fixed order, so they are skipped. The inserted
        // ones are appended and can be compared in sequence.
        EXPECT_EQ(std::vector<std::string>(l.begin() + 3, l.end()),
                  (std::vector<std::string>{"0002|D5|7|999|7|12,50",
                                            std::string("0001|") + kPostD1 + "|12|200|07|1.234,56",
                                            "0004|D6|3|221|07|0,00"}));
        for (dorquin::Dorquin* c :
             {&f.AcNartextPac, &f.acDest, &f.AcItem, &f.AcPais, &f.AcUEst, &f.AcCEst}) {
            EXPECT_EQ(c->Text(), "") << c->Name();
            EXPECT_EQ(c->TypeUse(), CK_TypeUse::TStriking) << c->Name();
        }
    });
    EXPECT_TRUE(host.Boxes().empty());
    using Linea = std::vector<std::string>;
    const auto pedidos = sdpac.Pedidos();
    // Stops the test if a request is missing, since the lines below index the list. Three
    // insertions give two requests because item 4 has no active mark.
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0], (testsupport::Pedido{Linea{kPostIddt, kPostIddt, "0002", "D5", "7", "999",
                                                     "CCPAC", "EC01", "8471.30.12", "30500010912",
                                                     "07", "12.50", kPostIddt}}));
    // For this CCROM line the partner's item 12 goes out as 0012, though the list keeps 12, while
    // the 7 of the CCPAC line is sent unpadded. The thousands point of 1.234,56 is removed as
    // well.
    EXPECT_EQ(pedidos[1], (testsupport::Pedido{Linea{kPostIddt, kPostIddt, "0001", kPostD1, "0012",
                                                     "200", "CCROM", "EC01", "0201.10.00",
                                                     "30500010912", "07", "1234.56", kPostIddt}}));
}

TEST_P(PostPac, OnlyNodspRefusesAmongTheReplyCodes) {
    // The first value of a reply is its state and the second a code or a text. With state OK only
    // NODSP refuses, and its box names the partner's item and destination. With any other state
    // here the second value is shown as it came.
    const struct {
        std::vector<std::string> linea0;
        std::string caja;  // "" for acceptance
    } casos[] = {
        {{"OK", "NODSP"},
         std::string(kPostErrores) +
             "|Las cantidades estadisticas superan lo disponible(Item:7 Destinacion:D5)"},
        {{"OK", "NOEST"}, ""},
        {{"OK", "NODCL"}, ""},
        {{"OK", "NOIMP"}, ""},  // with CTRCUIT on
        {{"OK", "NOMRC"}, ""},
        {{"OK", ""}, ""},
        {{"OK", "XXXXX"}, ""},
        {{"ERR", "Destinacion bloqueada"}, std::string(kPostErrores) + "|Destinacion bloqueada"},
        {{"!OK", "No disponible"}, std::string(kPostErrores) + "|No disponible"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea0[0] + " " + c.linea0[1]);
        // The reply is prepared for the destination that the insertion below uses, so both must
        // keep the same D5.
        sdpac.Respuesta("D5", c.linea0);
        host.ClearRecord();
        Abre([&](FPostPac& f) {
            Inserta(f, "2", "D5", "7", "999", "07", "5");
            // Three lines are loaded, so four means the line was added and three that it was
            // refused.
            EXPECT_EQ(f.LstPAC.ItemCount(), c.caja.empty() ? 4 : 3);
            EXPECT_EQ(Cajas(), c.caja.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.caja});
            // A refused line keeps its values for correction.
            EXPECT_EQ(f.acDest.Text(), c.caja.empty() ? "" : "D5");
        });
        EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
    }
}

TEST_P(PostPac, AFailedCallRefusesTheLineWithTheCallLayersBox) {
    testsupport::Faults caida;
    // A high count, so that a repeated attempt within the same insertion would fail too.
    caida.dropFirst = 100;
    server.SetFaults(caida);
    Abre([&](FPostPac& f) {
        Inserta(f, "2", "D5", "7", "999", "07", "5");
        EXPECT_EQ(f.LstPAC.ItemCount(), 3);
        // An ASSERT in a lambda leaves the lambda and not the test; it is here because LastBox
        // needs a recorded box to look at.
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_NE(host.LastBox().title, kPostErrores);
        server.SetFaults({});
        host.ClearRecord();
        // Nothing is entered again: the refused line is still in the fields, and the same click
        // succeeds once the server answers.
        f.aceptarPAC.UserClick();
        EXPECT_EQ(f.LstPAC.ItemCount(), 4);
    });
}

TEST_P(PostPac, AcceptChecksTheStoredItemsQuantitiesAndRewritesDcm) {
    EXPECT_TRUE(Abre([&](FPostPac& f) {
        // Item 0001 (10) is 6 + 4: its first line becomes 3,5, so the sum is 7,5.
        Edita(f, kPostD1);
        f.AcCEst.SetText("3,5");
        f.aceptarPAC.UserClick();
        // A line of an item that had no lines is neither summed nor refused.
        Campos(f, "4", "D6", "3", "221", "07", "9");
        f.aceptarPAC.UserClick();
        // Clears the record so that the box compared below can come only from accepting the form.
        host.ClearRecord();
        f.AceptarForm.UserClick();
        EXPECT_EQ(Cajas(), (std::vector<std::string>{
                               "SISTEMA INFORMATICO NOVRA|Solapa 'Certificado PAC/ROM'. Error en "
                               "las cantidades estadisticas para el Item:0001"}));
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        EXPECT_TRUE(f.Visible());
        EXPECT_FALSE(f.gOkPostPac);
        // The quantities are checked before anything is written, so a refusal leaves the stored
        // rows complete.
        EXPECT_EQ(FilasDcm(), kDcmGuardadas);
        // The second line takes the rest (6,5 as "6,50"): 3,5 + 6,5 = 10.
        Edita(f, "D2");
        f.AcCEst.SetText("6,5");
        f.aceptarPAC.UserClick();
        host.ClearRecord();
        f.AceptarForm.UserClick();
        // The sum is compared as a number: 3,50 and 6,50 meet the stored 10 despite their
        // different written forms.
        EXPECT_TRUE(host.Boxes().empty()) << host.LastBox().prompt;
        EXPECT_FALSE(f.Visible());
        EXPECT_TRUE(f.gOkPostPac);
    }));
    // The form closed itself on acceptance, so Abre had nothing to cancel.
    EXPECT_FALSE(abierta);
    // DESARROLLO 2 for the item whose MMC holds CCROM of value 1; quantities as numbers.
    EXPECT_EQ(FilasDcm(), (std::vector<std::string>{
                              std::string("0001|") + kPostD1 + "|1|200|2|07|3.5",
                              "0001|D2|2|221|2|07|6.5",
                              "0002|D3|0007|999|1|07|1234.5",
                              "0003|D6|3|221|1|07|9",
                          }));
    // Another declaration's rows are untouched.
    EXPECT_EQ(tdb.Count("DCM", "IDDT = ?", {kPostAbierta}), 1);
}

TEST_P(PostPac, AnItemLeftWithoutLinesFailsUnlessItsQuantityIsZero) {
    // The refused run must come first. The accepted one deletes the row of D3, and a later opening
    // would have no such line to take out.
    for (const char* cantidad : {"1234.5", "0"}) {
        SCOPED_TRACE(cantidad);
        tdb.Exec("UPDATE ART SET QARTUNTEST = " + std::string(cantidad) + " WHERE NART = '0002'");
        host.ClearRecord();
        const bool ok = Abre([&](FPostPac& f) {
            Edita(f, "D3");  // taken out and not inserted again
            f.AceptarForm.UserClick();
        });
        const bool cero = std::string(cantidad) == "0";
        EXPECT_EQ(ok, cero);
        EXPECT_EQ(Cajas(), cero ? std::vector<std::string>{}
                                : std::vector<std::string>{
                                      "SISTEMA INFORMATICO NOVRA|Solapa 'Certificado PAC/ROM'. "
                                      "Error en las cantidades estadisticas para el Item:0002"});
        // Zero lines are right for a quantity of zero, and the rewrite then removes the stored
        // row. After the refusal the row is still there.
        EXPECT_EQ(tdb.Count("DCM", "IDDT = ? AND NART = '0002'", {kPostIddt}), cero ? 0 : 1);
    }
}

TEST_P(PostPac, AFailingWriterLeavesDcmAsItWas) {
    EXPECT_FALSE(Abre([&](FPostPac& f) {
        // A line whose item is no item of the declaration, after two good ones.
        certification::pacori::AgregaLinea(f.LstPAC, {"0009", "D7", "1", "999", "07", "1"});
        f.AceptarForm.UserClick();
        ASSERT_EQ(host.Boxes().size(), 1u);
        // A search that may match only at position 0 tests how the text begins. The rest of the
        // message is left open.
        EXPECT_EQ(host.LastBox().prompt.rfind("Error: [3021] - ", 0), 0u) << host.LastBox().prompt;
        EXPECT_TRUE(f.Visible());
        EXPECT_FALSE(f.gOkPostPac);
    }));
    // Accepting replaces the whole set of rows, so equality here means that neither a removal nor
    // a good line written before the failure has remained.
    EXPECT_EQ(FilasDcm(), kDcmGuardadas);
}

TEST_P(PostPac, CancelAndTheCloseBoxWriteNothingAndANewOpeningStartsFromDcm) {
    EXPECT_FALSE(Abre([&](FPostPac& f) {
        Edita(f, "D3");
        f.CancelarForm.UserClick();
        EXPECT_FALSE(f.Visible());
    }));
    EXPECT_FALSE(abierta);
    EXPECT_EQ(FilasDcm(), kDcmGuardadas);
    // The second opening shows three lines again, so the line taken out before the cancellation
    // was lost with that form and nothing was carried over.
    EXPECT_FALSE(Abre([&](FPostPac& f) {
        EXPECT_EQ(f.LstPAC.ItemCount(), 3);
        Edita(f, "D2");
        // The close box must count as a cancellation, with a false answer and DCM unchanged, even
        // though a line is out of the list at that moment.
        f.UserClose();
    }));
    EXPECT_EQ(FilasDcm(), kDcmGuardadas);
}

}  // namespace

namespace {

// The form is never shown: the scripted host has no action for it.
TEST_P(PostPac, ALoadErrorReachesTheCallerWithItsSource) {
    // Renaming the table makes the load fail with a real database error, without changing the form
    // or its data.
    tdb.Exec("ALTER TABLE ART RENAME TO ART_FUERA");
    try {
        later::FPostPac::InitForm(principal);
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        // The source must carry the name of the loading routine, so the caller can tell where the
        // error arose; a part of the text is enough for that.
        EXPECT_NE(e.Source().find(" - FPostPac.CargarDCM"), std::string::npos) << e.Source();
    }
    // Reached with or without the expected error, since ADD_FAILURE records the failure and goes
    // on. The table gets its name back for whatever uses it next.
    tdb.Exec("ALTER TABLE ART_FUERA RENAME TO ART");
}

// Covers the tests of both unnamed namespaces, as they belong to the same suite; it stands after
// the last of them.
TEKAL_ON_BOTH_ENGINES(PostPac);

}  // namespace
