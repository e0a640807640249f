// The product-code catalogue class and the consultation form against the product-code
// service on loopback (HTTPS with the broker's client certificate).
#include <gtest/gtest.h>

#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "items/CCodProd.h"
#include "items/frmConCodProd.h"
#include "items/tests/catalogo_web.h"
#include "rt/date.h"
#include "testsupport/scripted_host.h"

namespace {

using itemstest::ProductoWeb;

const ProductoWeb kTeclado{
    "7790001",
    "8471.60.52",
    "BC01-",
    "203",
    "84716052",
    {{"MARCA", "TECLAS"}, {"CODIGOPUBLICADOR", "30500000001"}, {"DESCRIPCION", "TECLADO USB"}}};
const ProductoWeb kMouse{
    "7790002",
    "8471.60.53",
    "",
    "200",
    "",
    {{"MARCA", "RATON"}, {"CODIGOPUBLICADOR", "30500000002"}, {"DESCRIPCION", "MOUSE OPTICO"}}};

class CodProd : public coretest::CoreDb {
  protected:
    void SetUp() override {
        coretest::CoreDb::SetUp();
        tdb.Insert("ERR", {{"NUMERO", 72}, {"MENSAJE", "No hay información catalogada"}});
        cat.SetCuit(itemstest::kCuit);
        cat.SetFecha("15/03/2024");
    }
    void TearDown() override {
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // Asks for these codes through the class's own code list.
    void Pide(std::initializer_list<const char*> codigos) {
        cat.Codigos()->RemoveAll();
        for (const char* c : codigos) cat.Codigos()->AddCat(std::string(c), std::string(""));
    }

    itemstest::ServicioCodigos servicio{tdb.Root().Path()};
    items::CCodProd cat;
};

TEST_F(CodProd, ANewInstanceHandsOutEmptyCollectionsAndKeepsThem) {
    EXPECT_EQ(cat.Productos()->Count(), 0);
    EXPECT_EQ(cat.Codigos()->Count(), 0);
    EXPECT_EQ(cat.Productos(), cat.Productos());
    auto propios = com::Create<quimbel::IProductos>(quimbel::kClsidProductos);
    cat.SetProductos(propios);
    EXPECT_EQ(cat.Productos(), propios);
}

TEST_F(CodProd, TheDateTravelsAsIsoAndComesBackAsTheRegionalForm) {
    cat.SetFecha("30/12/3000");
    EXPECT_EQ(cat.Fecha(), "30/12/3000");
    servicio.Responde({kTeclado});
    Pide({"7790001"});
    ASSERT_TRUE(cat.GetCatalogData());
    const std::string cuerpo = servicio.Pedidos().at(0).body;
    EXPECT_NE(cuerpo.find("Fecha=\"3000-12-30\""), std::string::npos) << cuerpo;
    EXPECT_NE(cuerpo.find("Cuit=\"20123456789\""), std::string::npos) << cuerpo;
    EXPECT_EQ(cat.Cuit(), itemstest::kCuit);

    for (const char* malo : {"no es fecha", "31/02/2024", ""}) {
        SCOPED_TRACE(malo);
        EXPECT_EQ(coretest::SourceOf([&] { cat.SetFecha(malo); }), "Date - CCodProd.Fecha");
        EXPECT_EQ(cat.Fecha(), "30/12/3000");  // the client's date as it was
    }
}

TEST_F(CodProd, GetCatalogDataKeepsExactlyTheAnswer) {
    servicio.Responde({kTeclado, kMouse});
    cat.Productos()->Add(com::Create<quimbel::IProducto>(quimbel::kClsidProducto));
    Pide({"7790001", "7790002"});
    EXPECT_TRUE(cat.GetCatalogData());
    ASSERT_EQ(cat.Productos()->Count(), 2);
    auto p = cat.Productos()->FindObj(std::string("7790001"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->NCM(), "8471.60.52");
    EXPECT_EQ(p->Catalogado()->Count(), 3);
    EXPECT_NE(servicio.Pedidos().at(0).body.find("CodigoProducto=\"7790001,7790002\""),
              std::string::npos);
}

TEST_F(CodProd, FailuresLeaveNoProductsAndNameTheClass) {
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
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        items::CCodProd nuevo;
        nuevo.SetCuit(itemstest::kCuit);
        nuevo.SetFecha("15/03/2024");
        auto viejo = com::Create<quimbel::IProducto>(quimbel::kClsidProducto);
        nuevo.Productos()->Add(viejo);
        if (c.leerCodigos) nuevo.Codigos()->AddCat(std::string("7790001"), std::string(""));
        servicio.RespondeTexto(c.status, c.respuesta);
        try {
            nuevo.GetCatalogData();
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), c.numero);
            EXPECT_EQ(e.Source(), c.origen);
            if (!c.descripcion.empty()) {
                EXPECT_EQ(e.Description(), c.descripcion);
            }
        }
        EXPECT_EQ(nuevo.Productos()->Count(), 0);  // a new empty collection
    }
}

TEST_F(CodProd, TheChecksumOfAnEmptyTextIsZero) {
    EXPECT_EQ(cat.GetCrc(""), "0");
    EXPECT_EQ(cat.GetCrc("ab"), quimbel::CrcText("ab"));
    EXPECT_NE(cat.GetCrc("ab"), "0");
}

}  // namespace

namespace {

// The consultation form opened from the main window's entry, the broker acting in it.
class ConCodProd : public CodProd {
  protected:
    void SetUp() override {
        CodProd::SetUp();
        tdb.Insert("ERR", {{"NUMERO", 74}, {"MENSAJE", "No se encontraron productos"}});
        tdb.Insert("ERR", {{"NUMERO", 75}, {"MENSAJE", "Debe informar algún dato"}});
        tdb.Insert("PAY", {{"CPAY", "203"},
                           {"LPAYABR", "BRASIL"},
                           {"DPAYEFF", rt::Date(2000, 1, 1)},
                           {"DPAYFIN", rt::Date(3001, 1, 1)}});
        db->SetOperDate("15/03/2024");
        Globales::gDescHabil = "PEREZ JUAN";
        in.Instala(later::BatchFnc::ValidaEAN, [](std::string&, std::string&) { return true; });
    }
    void Abre(std::function<void(items::frmConCodProd&)> accion) {
        host.OnModal("frmConCodProd", [accion](forms::Form& f) {
            auto& c = static_cast<items::frmConCodProd&>(f);
            accion(c);
            if (c.Visible()) c.cmdExit.UserClick();
        });
        items::AbreConCodProd(principal);
    }
    static std::vector<std::string> Columna(const forms::ListView& l, int col) {
        std::vector<std::string> v;
        for (int i = 1; i <= l.ItemCount(); ++i)
            v.push_back(col == 0 ? l.Item(i).Text() : l.Item(i).SubItem(col));
        return v;
    }

    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    forms::Form principal{"FMain"};
};

TEST_F(ConCodProd, WithoutAnySearchValueItSaysSoAndAsksNothing) {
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

TEST_F(ConCodProd, TheAnswerIsListedInReverseWithItsEntriesAndOriginName) {
    ProductoWeb otro = kMouse;
    otro.codigo = "7790003";
    otro.entradas[0].second = "ANTES";
    servicio.Responde({kTeclado, kMouse, otro});
    Abre([&](items::frmConCodProd& f) {
        f.dqnMarca.SetText("RATON");
        f.cmdCons.UserClick();
        EXPECT_TRUE(f.Enabled());
        EXPECT_EQ(Columna(f.lstProd, 0),
                  (std::vector<std::string>{"7790003", "7790002", "7790001"}));
        EXPECT_EQ(Columna(f.lstProd, 1), (std::vector<std::string>{"ANTES", "RATON", "TECLAS"}));
        const forms::ListItem& t = f.lstProd.Item(3);
        EXPECT_EQ(t.SubItem(2), "30500000001");
        EXPECT_EQ(t.SubItem(3), "8471.60.52");
        EXPECT_EQ(t.SubItem(4), "TECLADO USB");
        EXPECT_EQ(t.SubItem(5), "BC01-");
        EXPECT_EQ(t.SubItem(6), "BRASIL");
        EXPECT_EQ(f.lstProd.Item(1).SubItem(6), "");  // no valid PAY row for 200

        f.lstProd.UserClickColumn(f.lstProd.Column(2));  // descending first
        EXPECT_EQ(Columna(f.lstProd, 1), (std::vector<std::string>{"TECLAS", "RATON", "ANTES"}));
        f.lstProd.UserClickColumn(f.lstProd.Column(2));
        EXPECT_EQ(Columna(f.lstProd, 1), (std::vector<std::string>{"ANTES", "RATON", "TECLAS"}));
        f.lstProd.UserClickColumn(f.lstProd.Column(1));  // after ascending: descending
        EXPECT_EQ(Columna(f.lstProd, 0),
                  (std::vector<std::string>{"7790003", "7790002", "7790001"}));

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
    EXPECT_NE(cuerpo.find("<XI_CONSULTA_VOR Marca=\"RATON\" Fecha=\"2024-03-15\" Cuit=\"" +
                          std::string(itemstest::kCuit) + "\"/>"),
              std::string::npos)
        << cuerpo;
}

TEST_F(ConCodProd, AProductWithoutABrandStopsTheListAndTheFailureIsShown) {
    ProductoWeb sinMarca = kMouse;
    sinMarca.entradas.erase(sinMarca.entradas.begin());
    servicio.Responde({kTeclado, sinMarca, kMouse});
    Abre([&](items::frmConCodProd& f) {
        f.dqnCodProd.SetText("77");
        f.cmdCons.UserClick();
        EXPECT_EQ(Columna(f.lstProd, 0), (std::vector<std::string>{"7790002", "7790001"}));
        EXPECT_EQ(host.LastBox().prompt.rfind(
                      "Error: " + std::to_string(quimbel::E_INVALIDARG) + " (", 0),
                  0u)
            << host.LastBox().prompt;
        EXPECT_EQ(host.LastBox().title, "VOR");
        EXPECT_TRUE(f.Enabled());
    });
}

TEST_F(ConCodProd, NoProductKeepsTheListAndSalirLeavesWithoutCheckingFields) {
    servicio.Responde({kTeclado});
    Abre([&](items::frmConCodProd& f) {
        f.dqnDesc.SetText("TECLADO");
        f.cmdCons.UserClick();
        ASSERT_EQ(f.lstProd.ItemCount(), 1);
        servicio.Responde({});
        f.cmdCons.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "74 - No se encontraron productos");
        EXPECT_EQ(f.lstProd.ItemCount(), 1);
        f.lstProd.Clear();
        const size_t cajas = host.Boxes().size();
        f.lstProd.UserDblClick();
        EXPECT_EQ(host.Boxes().size(), cajas);  // nothing for an empty list
        f.dqnCodProd.SetFocus();
        f.dqnCodProd.CajaText().SetText("X");
        f.cmdExit.UserClick();
        EXPECT_FALSE(f.Visible());
    });
    Abre([&](items::frmConCodProd& f) {
        EXPECT_EQ(f.dqnDesc.Text(), "");
        EXPECT_EQ(f.lstProd.ItemCount(), 0);
    });
}

}  // namespace
