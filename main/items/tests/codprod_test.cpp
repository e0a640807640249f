// The product-code catalogue class and the consultation form against the product-code
// service on loopback (HTTPS with the broker's client certificate).
#include <gtest/gtest.h>

#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "dorquin/selectores.h"
#include "items/CCodProd.h"
#include "items/FItem.h"
#include "items/Install.h"
#include "items/frmConCodProd.h"
#include "items/tests/catalogo_web.h"
#include "rt/date.h"
#include "testsupport/scripted_host.h"

namespace {

using itemstest::ProductoWeb;

// The fields run as product code, NCM position, value suffixes, origin code, NALADISA code and
// catalogue entries. InfCatBase::SetUp fills the item form with the same position, NALADISA,
// origin and suffixes, so a value changed here must change there too, or the comparison raises 73.
const ProductoWeb kTeclado{
    "7790001",
    "8471.60.52",
    "BC01-",
    "203",
    "84716052",
    {{"MARCA", "TECLAS"}, {"CODIGOPUBLICADOR", "30500000001"}, {"DESCRIPCION", "TECLADO USB"}}};
// Unlike the keyboard it has blank suffixes and a blank NALADISA, and its origin 200 has no PAY
// row, which gives the tests an origin without a name. Its MARCA entry must stay first: two form
// tests reach it as entradas[0] and entradas.begin().
const ProductoWeb kMouse{
    "7790002",
    "8471.60.53",
    "",
    "200",
    "",
    {{"MARCA", "RATON"}, {"CODIGOPUBLICADOR", "30500000002"}, {"DESCRIPCION", "MOUSE OPTICO"}}};

// The common base of the three suites below: a catalogue database, the product-code service
// answering what a test hands it, and one catalogue instance that already has a CUIT and a date.
class CodProdBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // Row 72 supplies the text of the "nothing catalogued" error. The failure tests compare the
    // whole description, "72 - No hay información catalogada", so number and wording must both
    // stay.
    void SetUp() override {
        coretest::CoreDb::SetUp();
        tdb.Insert("ERR", {{"NUMERO", 72}, {"MENSAJE", "No hay información catalogada"}});
        // GetCatalogData sends the CUIT and the date along with the codes, so both are set here
        // and a test has just its codes and the service's answer to give.
        cat.SetCuit(itemstest::kCuit);
        cat.SetFecha("15/03/2024");
    }
    // The globals are reset because derived fixtures write to them (gDescHabil, for instance) and
    // the values would otherwise reach the next test in the same process.
    void TearDown() override {
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // Asks for these codes through the class's own code list.
    void Pide(std::initializer_list<const char*> codigos) {
        // Emptying first makes a second call replace the codes of the first one. Without it the
        // next request would carry both sets in its CodigoProducto attribute.
        cat.Codigos()->RemoveAll();
        for (const char* c : codigos) cat.Codigos()->AddCat(std::string(c), std::string(""));
    }

    // Built in the constructor from the root path of the test database, so it is in place before
    // SetUp runs and before a test queues its first answer.
    itemstest::ServicioCodigos servicio{tdb.Root().Path()};
    items::CCodProd cat;
};

class CodProd : public testsupport::OnEngine<CodProdBase> {};

// The two equal reads of Productos show that the collection is created once and then kept; a
// getter that made a new one per call would lose whatever a caller had added to it.
TEST_P(CodProd, ANewInstanceHandsOutEmptyCollectionsAndKeepsThem) {
    EXPECT_EQ(cat.Productos()->Count(), 0);
    EXPECT_EQ(cat.Codigos()->Count(), 0);
    EXPECT_EQ(cat.Productos(), cat.Productos());
    auto propios = com::Create<quimbel::IProductos>(quimbel::kClsidProductos);
    // A collection set from outside takes the place of the instance's own, and the getter hands
    // back that same object, as the pointer comparison shows.
    cat.SetProductos(propios);
    EXPECT_EQ(cat.Productos(), propios);
}

// The setter takes day/month/year and the getter returns the same text, while the request carries
// year-month-day: 30/12/3000 travels as 3000-12-30.
TEST_P(CodProd, TheDateTravelsAsIsoAndComesBackAsTheRegionalForm) {
    cat.SetFecha("30/12/3000");
    EXPECT_EQ(cat.Fecha(), "30/12/3000");
    servicio.Responde({kTeclado});
    Pide({"7790001"});
    // The assertion stops the test when the call reports failure, before the recorded request is
    // read and searched.
    ASSERT_TRUE(cat.GetCatalogData());
    const std::string cuerpo = servicio.Pedidos().at(0).body;
    EXPECT_NE(cuerpo.find("Fecha=\"3000-12-30\""), std::string::npos) << cuerpo;
    EXPECT_NE(cuerpo.find("Cuit=\"20123456789\""), std::string::npos) << cuerpo;
    EXPECT_EQ(cat.Cuit(), itemstest::kCuit);

    // The three values are text that is no date, a day that February lacks, and nothing at all.
    // Each raises from the date conversion, and the stored date must survive, so the conversion
    // has to succeed before the member is assigned.
    for (const char* malo : {"no es fecha", "31/02/2024", ""}) {
        SCOPED_TRACE(malo);
        EXPECT_EQ(coretest::SourceOf([&] { cat.SetFecha(malo); }), "Date - CCodProd.Fecha");
        EXPECT_EQ(cat.Fecha(), "30/12/3000");  // the client's date as it was
    }
}

TEST_P(CodProd, GetCatalogDataKeepsExactlyTheAnswer) {
    servicio.Responde({kTeclado, kMouse});
    // A blank product is put in beforehand. The count of 2 after the call, not 3, shows that the
    // answer replaces the collection instead of being added to it.
    cat.Productos()->Add(com::Create<quimbel::IProducto>(quimbel::kClsidProducto));
    Pide({"7790001", "7790002"});
    EXPECT_TRUE(cat.GetCatalogData());
    ASSERT_EQ(cat.Productos()->Count(), 2);
    auto p = cat.Productos()->FindObj(std::string("7790001"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->NCM(), "8471.60.52");
    EXPECT_EQ(p->Catalogado()->Count(), 3);
    // The codes travel in a single request, joined by a comma without a space and in the order
    // they were added.
    EXPECT_NE(servicio.Pedidos().at(0).body.find("CodigoProducto=\"7790001,7790002\""),
              std::string::npos);
}

// Each row pairs a service answer with the error expected from GetCatalogData. The source text
// tells where the error arose, with the class's own method appended at the end.
TEST_P(CodProd, FailuresLeaveNoProductsAndNameTheClass) {
    struct Caso {
        const char* nombre;
        int status;
        std::string respuesta;
        bool leerCodigos;
        long numero;
        std::string origen;
        std::string descripcion;  // "" not checked
    } casos[] = {
        {"no product", 200, itemstest::Respuesta({}), true, 72,
         "GetCatalogData - CCodProd.GetCatalogData", "72 - No hay información catalogada"},
        {"a list never read nor set", 200, itemstest::Respuesta({kTeclado}), false,
         quimbel::E_POINTER, "Quimbel.CodEan.1 - CCodProd.GetCatalogData", ""},
        {"the service fails", 500, "<html/>", true, -1,
         "Quimbel.CodEan.1 - CCodProd.GetCatalogData",
         "No se pudo hacer POST-GET a la pagina destino. The page throw an internal error code "
         "[500]."},
    };
    // A new instance per row keeps one failure from shaping the next, and above all lets the
    // second row run with a code list that nothing has read or set.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        items::CCodProd nuevo;
        nuevo.SetCuit(itemstest::kCuit);
        nuevo.SetFecha("15/03/2024");
        auto viejo = com::Create<quimbel::IProducto>(quimbel::kClsidProducto);
        // An old product is added so that the count of 0 at the end proves that earlier products
        // are dropped on failure. With an empty collection at the start the check would pass
        // without showing anything.
        nuevo.Productos()->Add(viejo);
        // Reading Codigos creates the list. When this step is skipped the request has no list to
        // take its codes from, and the call ends in E_POINTER even though the service has a good
        // answer ready.
        if (c.leerCodigos) nuevo.Codigos()->AddCat(std::string("7790001"), std::string(""));
        servicio.RespondeTexto(c.status, c.respuesta);
        try {
            // The call must leave by an exception. Returning, even with false, is counted as a
            // failure by the line after it.
            nuevo.GetCatalogData();
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            // The number tells the three failures apart: 72 for an answer without products,
            // E_POINTER for the absent code list and -1 for the HTTP status 500.
            EXPECT_EQ(e.Number(), c.numero);
            EXPECT_EQ(e.Source(), c.origen);
            if (!c.descripcion.empty()) {
                EXPECT_EQ(e.Description(), c.descripcion);
            }
        }
        EXPECT_EQ(nuevo.Productos()->Count(), 0);  // a new empty collection
    }
}

// The checksum argument is written just when the code is found among the products. The return
// value is true in the cases without a match as well, so a caller can learn of a match from the
// checksum alone.
TEST_P(CodProd, UpdateCatalogDataAppendsTheProductsEntriesAndGivesItsChecksum) {
    std::string crc = "previo";
    EXPECT_TRUE(cat.UpdateCatalogData("17001IC04000001K", "0001", "0000", "7790001", crc));
    EXPECT_EQ(crc, "previo");  // no products: nothing written
    // The second product has no entries at all. It serves to tell "found but empty", which writes
    // a checksum, from "not found", which leaves the checksum as it was.
    servicio.Responde({kTeclado, {"7790003", "0101.10.00", "", "200", "", {}}});
    Pide({"7790001", "7790003"});
    ASSERT_TRUE(cat.GetCatalogData());
    EXPECT_TRUE(cat.UpdateCatalogData("17001IC04000001K", "0001", "0002", "9999", crc));
    EXPECT_EQ(crc, "previo");  // a code the products do not hold
    EXPECT_TRUE(cat.UpdateCatalogData("17001IC04000001K", "0001", "0002", "7790001", crc));
    EXPECT_EQ(crc, cat.Productos()->FindObj(std::string("7790001"))->Crc());
    // The checksum covers the entry values in order of entry name and without separators:
    // CODIGOPUBLICADOR 30500000001, DESCRIPCION TECLADO USB, MARCA TECLAS. The keyboard declares
    // MARCA first, so this also shows that the order of the answer does not matter.
    EXPECT_EQ(crc, quimbel::CrcText("30500000001TECLADO USBTECLAS"));
    // One ICT row per entry, stored under the item number 0001 and the sub-item number 0002 that
    // the call was given; three entries give three rows.
    EXPECT_EQ(tdb.Count("ICT", "NART = '0001' AND ISBT = '0002'"), 3);
    EXPECT_EQ(tdb.Count("ICT", "CCTG = 'MARCA' AND CICT = 'TECLAS'"), 1);
    // A product that is found but has no entries sets the checksum to "0", the checksum of an
    // empty text, and appends nothing, so the table still holds the keyboard's three rows.
    EXPECT_TRUE(cat.UpdateCatalogData("17001IC04000001K", "0001", "0003", "7790003", crc));
    EXPECT_EQ(crc, "0");  // no entries: no row
    EXPECT_EQ(tdb.Count("ICT"), 3);

    // The table's key takes one entry per code of a sub-item: a second append of the
    // same rows fails whole, the checksum as it was.
    crc = "previo";
    EXPECT_TRUE(coretest::EndsWith(coretest::SourceOf([&] {
                                       cat.UpdateCatalogData("17001IC04000001K", "0001", "0002",
                                                             "7790001", crc);
                                   }),
                                   " - CCodProd.UpdateCatalogData"));
    // Still the three rows of the first append: the refused one added none, and the checksum was
    // not assigned before the rows were in.
    EXPECT_EQ(tdb.Count("ICT"), 3);
    EXPECT_EQ(crc, "previo");
}

// "0" is the fixed answer for an empty text, which is also what UpdateCatalogData hands back for a
// product without entries.
TEST_P(CodProd, TheChecksumOfAnEmptyTextIsZero) {
    EXPECT_EQ(cat.GetCrc(""), "0");
    EXPECT_EQ(cat.GetCrc("ab"), quimbel::CrcText("ab"));
    EXPECT_NE(cat.GetCrc("ab"), "0");
}

}  // namespace

namespace {

// The consultation form opened from the main window's entry, the broker acting in it.
class ConCodProdBase : public CodProdBase {
  protected:
    using CodProdBase::CodProdBase;
    // The base fixture goes first. What is added after it is what the form needs: its two
    // messages, a country to look up, the operation date and the broker's name for its label.
    void SetUp() override {
        CodProdBase::SetUp();
        // Number 74 is shown when the answer has no product and 75 when the search fields are all
        // blank; the tests compare both texts with the number in front.
        tdb.Insert("ERR", {{"NUMERO", 74}, {"MENSAJE", "No se encontraron productos"}});
        tdb.Insert("ERR", {{"NUMERO", 75}, {"MENSAJE", "Debe informar algún dato"}});
        // Valid from 2000 to 3001, so the operation date 15/03/2024 falls inside and origin 203
        // shows as BRASIL. No row exists for 200, hence the blank country of the mouse.
        tdb.Insert("PAY", {{"CPAY", "203"},
                           {"LPAYABR", "BRASIL"},
                           {"DPAYEFF", rt::Date(2000, 1, 1)},
                           {"DPAYFIN", rt::Date(3001, 1, 1)}});
        // The form takes its query date from the database's operation date, not from the catalogue
        // instance of the base fixture; the request is expected to carry it as 2024-03-15.
        db->SetOperDate("15/03/2024");
        Globales::gDescHabil = "PEREZ JUAN";
        // The code check installed here accepts any text, so a partial code such as "77" is not
        // refused on its way to the query.
        in.Instala(later::BatchFnc::ValidaEAN, [](std::string&, std::string&) { return true; });
    }
    // Opens the form modally and runs the given steps inside it. The handler has to be registered
    // before the form is opened, because AbreConCodProd gives control back to the test after the
    // form has closed.
    void Abre(std::function<void(items::frmConCodProd&)> accion) {
        host.OnModal("frmConCodProd", [accion](forms::Form& f) {
            // The cast relies on the handler being registered under the form's own name; a handler
            // for another form would need another type here.
            auto& c = static_cast<items::frmConCodProd&>(f);
            accion(c);
            // Closes the form when the steps have left it open, so the modal call can end. The
            // steps may press Salir themselves, which is why visibility is checked first.
            if (c.Visible()) c.cmdExit.UserClick();
        });
        items::AbreConCodProd(principal);
    }
    // Reads one column from top to bottom. Column 0 is the item's own text and higher numbers are
    // its sub-items; the list counts its items from 1.
    static std::vector<std::string> Columna(const forms::ListView& l, int col) {
        std::vector<std::string> v;
        for (int i = 1; i <= l.ItemCount(); ++i)
            v.push_back(col == 0 ? l.Item(i).Text() : l.Item(i).SubItem(col));
        return v;
    }

    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    // The form is opened on behalf of this one, and the name FMain is what the test compares as
    // the owner.
    forms::Form principal{"FMain"};
};

class ConCodProd : public testsupport::OnEngine<ConCodProdBase> {};

// With the search fields blank the form shows message 75, returns the focus to the product code
// and sends nothing. The request count is read after the form has closed, so it covers closing as
// well.
TEST_P(ConCodProd, WithoutAnySearchValueItSaysSoAndAsksNothing) {
    Abre([&](items::frmConCodProd& f) {
        EXPECT_EQ(f.lblNombre.Caption(), "PEREZ JUAN");
        EXPECT_EQ(f.dqnPublicador.TypeUse(), dorquin::CK_TypeUse::TOptional);
        f.cmdCons.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "75 - Debe informar algún dato");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        EXPECT_TRUE(f.dqnCodProd.HasFocus());
    });
    EXPECT_TRUE(servicio.Pedidos().empty());
    EXPECT_EQ(host.Forms().back().owner, "FMain");
}

TEST_P(ConCodProd, TheAnswerIsListedInReverseWithItsEntriesAndOriginName) {
    ProductoWeb otro = kMouse;
    // A copy of the mouse with another code and another brand. The three brands ANTES, RATON and
    // TECLAS then have one clear order for the sorting checks.
    otro.codigo = "7790003";
    otro.entradas[0].second = "ANTES";
    servicio.Responde({kTeclado, kMouse, otro});
    Abre([&](items::frmConCodProd& f) {
        f.dqnMarca.SetText("RATON");
        f.cmdCons.UserClick();
        EXPECT_TRUE(f.Enabled());
        // Each product goes in at the top of the list, so the last one served comes first:
        // 7790001, 7790002, 7790003 are shown as 7790003, 7790002, 7790001.
        EXPECT_EQ(Columna(f.lstProd, 0),
                  (std::vector<std::string>{"7790003", "7790002", "7790001"}));
        EXPECT_EQ(Columna(f.lstProd, 1), (std::vector<std::string>{"ANTES", "RATON", "TECLAS"}));
        // Because of that reversal the keyboard, served first, stands in row 3.
        const forms::ListItem& t = f.lstProd.Item(3);
        EXPECT_EQ(t.SubItem(2), "30500000001");
        EXPECT_EQ(t.SubItem(3), "8471.60.52");
        EXPECT_EQ(t.SubItem(4), "TECLADO USB");
        EXPECT_EQ(t.SubItem(5), "BC01-");
        EXPECT_EQ(t.SubItem(6), "BRASIL");
        EXPECT_EQ(f.lstProd.Item(1).SubItem(6), "");  // no valid PAY row for 200

        // Columns are counted from 1 here while sub-items start after the item's text, so
        // Column(2) is the brand that Columna reads as 1.
        f.lstProd.UserClickColumn(f.lstProd.Column(2));  // descending first
        EXPECT_EQ(Columna(f.lstProd, 1), (std::vector<std::string>{"TECLAS", "RATON", "ANTES"}));
        f.lstProd.UserClickColumn(f.lstProd.Column(2));
        EXPECT_EQ(Columna(f.lstProd, 1), (std::vector<std::string>{"ANTES", "RATON", "TECLAS"}));
        // The sort direction is shared by the columns and turns over with each click. The last
        // click left it ascending, so the first click on the code column sorts descending.
        f.lstProd.UserClickColumn(f.lstProd.Column(1));  // after ascending: descending
        EXPECT_EQ(Columna(f.lstProd, 0),
                  (std::vector<std::string>{"7790003", "7790002", "7790001"}));

        // The row is found by its code, as the sorting has moved the rows since they were listed.
        f.lstProd.UserDblClickItem(*f.lstProd.FindItem("7790001"));
        EXPECT_EQ(host.LastBox().prompt,
                  "Código de producto: 7790001\r\nMarca Comercial: TECLAS\r\n"
                  "Publicador: 30500000001\r\nPosición arancelaria NCM VOR: 8471.60.52\r\n"
                  "Descripción Comercial: TECLADO USB\r\nSufijos de valor: BC01-\r\n"
                  "País de Origen: BRASIL\r\n");
        EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
        EXPECT_EQ(host.LastBox().buttons, forms::mb::OKOnly);
    });
    // The brand alone is sent; the date as the operation date, the broker's CUIT.
    const std::string cuerpo = servicio.Pedidos().at(0).body;
    // The attributes are compared as one run of text up to the closing of the element, so an empty
    // search field that was sent after all would break the match.
    EXPECT_NE(cuerpo.find("<XI_CONSULTA_VOR Marca=\"RATON\" Fecha=\"2024-03-15\" Cuit=\"" +
                          std::string(itemstest::kCuit) + "\"/>"),
              std::string::npos)
        << cuerpo;
}

TEST_P(ConCodProd, AProductWithoutABrandStopsTheListAndTheFailureIsShown) {
    ProductoWeb sinMarca = kMouse;
    // Erasing the first entry removes MARCA; the publisher and the description stay.
    sinMarca.entradas.erase(sinMarca.entradas.begin());
    servicio.Responde({kTeclado, sinMarca, kMouse});
    Abre([&](items::frmConCodProd& f) {
        f.dqnCodProd.SetText("77");
        f.cmdCons.UserClick();
        // The product without a brand got its row, with its code, before the brand was looked up
        // and the listing stopped. The third product was not reached, so two rows remain, the
        // newest on top.
        EXPECT_EQ(Columna(f.lstProd, 0), (std::vector<std::string>{"7790002", "7790001"}));
        // Just the start of the message is compared, up to the opening parenthesis; rfind from
        // position 0 returns 0 when the prompt begins with that text.
        EXPECT_EQ(host.LastBox().prompt.rfind(
                      "Error: " + std::to_string(quimbel::E_INVALIDARG) + " (", 0),
                  0u)
            << host.LastBox().prompt;
        EXPECT_EQ(host.LastBox().title, "VOR");
        // The form is disabled while a query runs and has to come back enabled after an error too;
        // otherwise the user could no longer leave it.
        EXPECT_TRUE(f.Enabled());
    });
}

TEST_P(ConCodProd, NoProductKeepsTheListAndSalirLeavesWithoutCheckingFields) {
    servicio.Responde({kTeclado});
    Abre([&](items::frmConCodProd& f) {
        f.dqnDesc.SetText("TECLADO");
        f.cmdCons.UserClick();
        ASSERT_EQ(f.lstProd.ItemCount(), 1);
        // From here the service answers without products. The list keeps the row of the earlier
        // query, so it is cleared once an answer with products has come, not when the query
        // starts.
        servicio.Responde({});
        f.cmdCons.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "74 - No se encontraron productos");
        EXPECT_EQ(f.lstProd.ItemCount(), 1);
        f.lstProd.Clear();
        const size_t cajas = host.Boxes().size();
        // A double click on an empty list has no row to describe, so the number of boxes must stay
        // as it was.
        f.lstProd.UserDblClick();
        EXPECT_EQ(host.Boxes().size(), cajas);  // nothing for an empty list
        f.dqnCodProd.SetFocus();
        // The text is put in the inner box of the field that has the focus, as if the user were
        // halfway through typing. Pressing Salir must close the form without stopping at that
        // field.
        f.dqnCodProd.CajaText().SetText("X");
        f.cmdExit.UserClick();
        EXPECT_FALSE(f.Visible());
    });
    // Opened a second time, the form starts with a blank description and an empty list: nothing of
    // the earlier consultation is carried over.
    Abre([&](items::frmConCodProd& f) {
        EXPECT_EQ(f.dqnDesc.Text(), "");
        EXPECT_EQ(f.lstProd.ItemCount(), 0);
    });
}

// ---- The item form's catalogued information ----------------------------------------------

class InfCatBase : public CodProdBase {
  protected:
    using CodProdBase::CodProdBase;
    // The comparison rule is installed before the form is created and loaded. The item is then
    // filled with the keyboard's values, so a test that wants a disagreement changes one of them.
    void SetUp() override {
        CodProdBase::SetUp();
        db->SetOperDate("15/03/2024");
        tdb.Insert("ERR", {{"NUMERO", 73}, {"MENSAJE", "El producto no coincide con el item"}});
        // The product must agree with the item: code, NALADISA, position, origin, suffixes.
        in.Instala(
            later::BatchFnc::MatchInfoEANItem,
            [](quimbel::IProducto& p, const std::string& codigo, const std::string& nal,
               const std::string& pos, const std::string& origen, const std::string& sufijos) {
                // Optional values that are absent count as empty text. That lets the mouse,
                // without suffixes and NALADISA, agree with an item whose two fields are blank.
                if (p.Codigo().value_or("") != codigo || p.Naladisa().value_or("") != nal ||
                    p.NCM().value_or("") != pos || p.PaisOrigen().value_or("") != origen ||
                    p.Sufijos().value_or("") != sufijos)
                    rt::Raise(73, "BatchFnc.MatchInfoEANItem", Catalogo::GetMensaje(73));
                return true;
            });
        // The form is loaded without being shown; the tests call its event methods directly.
        f = std::make_unique<items::FItem>();
        f->Load();
        // The item agrees with the keyboard of the service.
        f->AcIespnce.SetText("8471.60.52");
        f->AcIespnalgat.SetText("84716052");
        f->AcCartpayori.SetText("203");
        f->gAraCall.SufijosIng = "BC01-";
    }
    // The form goes first, while the shared picker and the installed entries it uses still exist;
    // then the picker, the entries and the database are taken down.
    void TearDown() override {
        f->Unload();
        f.reset();
        dorquin::Selectores::Descarta();
        in.Quita();
        CodProdBase::TearDown();
    }
    // Adds a sub-item line with what the catalogue tab reads from it: the suffixes in column 10
    // and the product code in column 12. The reference lets a caller change the line further.
    forms::ListItem& Linea(const std::string& codigo, const std::string& sufijos = "BC01-") {
        auto& l = f->LVSItem.AddItem("10,00000", {}, 0);
        l.SetSubItem(10, sufijos);
        l.SetSubItem(12, codigo);
        return l;
    }
    // The picker's rows, "position=code".
    std::vector<std::string> Ofrecidas() {
        // Runs the picker's BeforeList step by hand, the one that fills the shared list, then
        // reads the rows and discards the picker so the next call starts with an empty one.
        std::string cs, sql;
        int16_t colSel = -1, colDesc = -1;
        // The step writes to two column descriptions that the caller provides, so the vector must
        // have both elements before the call.
        std::vector<dorquin::HFColList> cols(2);
        f->dqnInfCat_BeforeList(cs, sql, colSel, colDesc, cols);
        EXPECT_EQ(colSel, 0);
        EXPECT_EQ(cols[1].ColCaption, "Itm/Sbt");
        EXPECT_EQ(cols[0].ColDescription, "Código EAN");
        std::vector<std::string> v;
        auto& lista = dorquin::Selectores::Lista().lstLista;
        for (int i = 1; i <= lista.ItemCount(); ++i)
            v.push_back(lista.Item(i).Text() + "=" + lista.Item(i).SubItem(1));
        dorquin::Selectores::Descarta();
        return v;
    }
    // Picks t in tab 5; true when it was accepted.
    bool Elige(const std::string& t) {
        // Setting the text alone runs no check here; the validating method is called next and
        // reports a refusal by setting cancel.
        f->dqnInfCat.SetText(t);
        bool cancel = false;
        f->dqnInfCat_ValidateText(cancel);
        // Checked on every pick, accepted or refused, since the form is disabled while it asks the
        // service.
        EXPECT_TRUE(f->Enabled());
        return !cancel;
    }
    std::vector<std::string> Listado() {
        std::vector<std::string> v;
        for (int i = 1; i <= f->lvwInfCat.ItemCount(); ++i)
            v.push_back(f->lvwInfCat.Item(i).Text() + "=" + f->lvwInfCat.Item(i).SubItem(1));
        return v;
    }

    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    // A pointer, so that the form is created in SetUp after the rules are installed and destroyed
    // in TearDown before they are removed.
    std::unique_ptr<items::FItem> f;
};

class InfCat : public testsupport::OnEngine<InfCatBase> {};

// Position 0000 stands for the item itself and is offered when no sub-item has a code. Once a
// sub-item has one, the item's own 7790009 is no longer offered. The line without a code is
// skipped but keeps its number, so the third line is 0003.
TEST_P(InfCat, ThePickerOffersTheCodedSubItemsByPositionOrElseTheItemsCode) {
    EXPECT_TRUE(Ofrecidas().empty());
    f->dqnCodEAN.SetText("7790009");
    EXPECT_EQ(Ofrecidas(), std::vector<std::string>{"0000=7790009"});
    Linea("7790001");
    Linea("");
    Linea("7790002");
    EXPECT_EQ(Ofrecidas(), (std::vector<std::string>{"0001=7790001", "0003=7790002"}));
}

TEST_P(InfCat, PicksThatNameNoProductCodeAreRefusedWithTheirBox) {
    Linea("7790001");
    Linea("");
    struct Caso {
        const char* t;
        std::string caja;
    } casos[] = {{"0000", "Error [72]: No hay información catalogada"},
                 {"0009", "Error [-9999]: Sub Item inexistente"},
                 {"0002", "Error [72]: No hay información catalogada"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.t);
        // A row left from before shows that a refused pick also empties the list, so the entries
        // of another product do not stay on view.
        f->lvwInfCat.AddItem("ANTES");
        EXPECT_FALSE(Elige(c.t));
        EXPECT_EQ(host.LastBox().prompt, c.caja);
        EXPECT_EQ(host.LastBox().title, "VOR - Error");
        EXPECT_EQ(f->lvwInfCat.ItemCount(), 0);
    }
    EXPECT_TRUE(servicio.Pedidos().empty());
}

TEST_P(InfCat, TheItemsProductStaysCachedEvenWhenItDiffers) {
    f->dqnCodEAN.SetText("7790001");
    // The item now says origin 200 and the keyboard says 203. The first pick is refused with 73,
    // yet the product remains in the form's catalogue, and the second pick lists it without
    // another request.
    f->AcCartpayori.SetText("200");  // the product comes from 203
    servicio.Responde({kTeclado});
    EXPECT_FALSE(Elige("0000"));
    EXPECT_EQ(host.LastBox().prompt, "Error [73]: El producto no coincide con el item");
    EXPECT_TRUE(f->gCatalogo->Productos()->FindObj(std::string("7790001")));
    EXPECT_TRUE(Elige("0000"));  // listed from the cache, without a comparison
    EXPECT_EQ(servicio.Pedidos().size(), 1u);
    // The entries are listed by name, not in the order the service gave them, where MARCA came
    // first.
    EXPECT_EQ(Listado(), (std::vector<std::string>{"CODIGOPUBLICADOR=30500000001",
                                                   "DESCRIPCION=TECLADO USB", "MARCA=TECLAS"}));
}

TEST_P(InfCat, ASubItemsProductIsCachedOnlyWhenItAgrees) {
    // The mouse's position 8471.60.53 differs from the item's 8471.60.52, so the pick is refused.
    // For a sub-item this also keeps the product out of the catalogue, unlike for the item's own
    // code.
    Linea("7790002", "");  // the mouse has no suffixes, but the item is of 8471.60.52
    servicio.Responde({kMouse});
    EXPECT_FALSE(Elige("0001"));
    EXPECT_EQ(host.LastBox().prompt, "Error [73]: El producto no coincide con el item");
    EXPECT_FALSE(f->gCatalogo->Productos()->FindObj(std::string("7790002")));
    EXPECT_FALSE(Elige("1"));  // asked again
    EXPECT_EQ(servicio.Pedidos().size(), 2u);

    f->LVSItem.Item(1).SetSubItem(12, "7790001");  // the line now holds the keyboard
    f->LVSItem.Item(1).SetSubItem(10, "BC01-");
    servicio.Responde({kTeclado});
    EXPECT_TRUE(Elige("0001"));
    EXPECT_EQ(Listado().size(), 3u);
    EXPECT_TRUE(f->gCatalogo->Productos()->FindObj(std::string("7790001")));

    // The item's own code replaces every cached product.
    f->dqnCodEAN.SetText("7790002");
    // Position, NALADISA, origin and suffixes are changed to the mouse's values so that the
    // comparison passes this time.
    f->AcIespnce.SetText("8471.60.53");
    f->AcIespnalgat.SetText("");
    f->AcCartpayori.SetText("200");
    f->gAraCall.SufijosIng = "";
    servicio.Responde({kMouse});
    f->LVSItem.Clear();
    EXPECT_TRUE(Elige("0000"));
    // One product is left: the item's own code has put the mouse in place of the keyboard cached
    // for the sub-item.
    EXPECT_EQ(f->gCatalogo->Productos()->Count(), 1);
    EXPECT_FALSE(f->gCatalogo->Productos()->FindObj(std::string("7790001")));
}

TEST_P(InfCat, AServiceFailureIsShownAndTheFormEnabledAgain) {
    f->dqnCodEAN.SetText("7790001");
    servicio.RespondeTexto(500, "<html/>");
    EXPECT_FALSE(Elige("0000"));
    EXPECT_EQ(host.LastBox().prompt,
              "Error [-1]: No se pudo hacer POST-GET a la pagina destino. The page throw an "
              "internal error code [500].");
    servicio.Responde({});
    EXPECT_FALSE(Elige("0000"));
    // The number appears twice because the error text already begins with "72 - " and the box adds
    // its own "Error [72]: " in front.
    EXPECT_EQ(host.LastBox().prompt, "Error [72]: 72 - No hay información catalogada");
    try {
        std::string codigo = "7790001";
        f->AddSingleCodCatalogo(codigo, *f->gCatalogo);
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        // Each layer that passes the error on appends its name, so the source reads from the
        // innermost method out to the form's.
        EXPECT_EQ(e.Source(),
                  "GetCatalogData - CCodProd.GetCatalogData - FItem.AddSingleCodCatalogo");
    }
}

TEST_P(InfCat, EverySubItemMustCarryAProductCode) {
    // The item store asks through the entry the group installs.
    items::Install();
    // With no sub-item lines the answer is no, so an empty list does not pass as complete. The
    // direct call and the installed entry must agree at each step.
    EXPECT_FALSE(f->SbtWhitCodEan());
    EXPECT_FALSE(later::FItem::SbtWhitCodEan(*f));
    Linea("7790001");
    EXPECT_TRUE(f->SbtWhitCodEan());
    EXPECT_TRUE(later::FItem::SbtWhitCodEan(*f));
    f->LVSItem.AddItem("1,00000", {}, 0);  // appended, without a code
    EXPECT_FALSE(f->SbtWhitCodEan());
    EXPECT_FALSE(later::FItem::SbtWhitCodEan(*f));
    // items::Install set this entry outside the fixture's own record, so the test removes it
    // itself; left in place it would stay for the tests that follow.
    later::FItem::SbtWhitCodEan.Install(nullptr);
}

// Gives the TEST_P suites their parameter: their tests run once per database engine.
TEKAL_ON_BOTH_ENGINES(CodProd);
TEKAL_ON_BOTH_ENGINES(ConCodProd);
TEKAL_ON_BOTH_ENGINES(InfCat);

}  // namespace
