// The download over loopback: the test customs server serves the shared fixture set
// of reference tables; the program's database object, real service buffers and the
// main window's panel in the scripted host.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ado/types.h"
#include "core/FMain.h"
#include "core/Registry.h"
#include "core/later/Farlo.h"
#include "core/later/SrvBuf.h"
#include "core/later/Telecarga.h"
#include "core/testing/carrera.h"
#include "forms/host.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "server/tests/servidor.h"
#include "tables/FTelecarga.h"
#include "tables/Install.h"
#include "tables/Resguardo.h"
#include "tables/Telecarga.h"
#include "tables/frmTablas.h"
#include "testsupport/customs_tables.h"
#include "testsupport/process.h"

namespace {

using testsupport::LineaLista;
using testsupport::TablasAduana;

class Telecarga_ : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        tablas.CargaSet();
    }
    void TearDown() override {
        FMain::Reinicia();
        servertest::Servidor::TearDown();
    }

    // The tables asked for with "sg_tele2", in order (first pages only).
    std::vector<std::string> Pedidas() const {
        std::vector<std::string> r;
        for (const auto& p : tablas.Pedidos("sg_tele2"))
            if (p[0].size() < 2) r.push_back(p[0][0]);
        return r;
    }
    std::vector<std::string> PedidasDesde(size_t desde) const {
        auto todas = Pedidas();
        return {todas.begin() + static_cast<long>(std::min(desde, todas.size())), todas.end()};
    }
    // The panel's rows: "code state".
    std::vector<std::string> Panel() const {
        std::vector<std::string> r;
        auto& lista = FTelecarga::lstTele();
        for (int i = 1; i <= lista.ItemCount(); ++i)
            r.push_back(lista.Item(i).SubItem(2) + " " + lista.Item(i).SubItem(1));
        return r;
    }
    std::string Estado(const std::string& codigo) const {
        auto* f = FTelecarga::Fila(codigo);
        return f ? f->SubItem(1) : "<none>";
    }
    std::string Ini(const std::string& tabla, const char* columna = "fecini") {
        auto v = tdb.Scalar(std::string("SELECT ") + columna + " FROM INI WHERE tabini = ?",
                            {rt::Variant(tabla)});
        return v.IsNull()                      ? "NULL"
               : v.Type() == rt::VarType::Date ? v.ToDate().ToDmy()
                                               : v.ToString();
    }
    void Fecha(const std::string& tabla, const std::string& fecha) {
        for (auto l : tablas.Lista())
            if (l.tabla == tabla) {
                l.fecha = fecha;
                tablas.Listar(l);
            }
    }
    void Novedades(const char* valor) {
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "Novedades", valor));
    }

    TablasAduana tablas{server};
};

TEST_F(Telecarga_, EmptyDatabaseGetsEveryListedTableThenOnlyWhatChanged) {
    ASSERT_TRUE(Telecarga::Telecargar()) << (Cajas().empty() ? "" : Cajas().back());
    EXPECT_EQ(tablas.Pedidos("sd_ini").at(0).at(0).at(0), "Inicializacion");
    EXPECT_EQ(Pedidas().size(), tablas.Lista().size());
    for (const char* t : {"PTR", "BUR", "PAY", "DEV", "JRD", "EST", "STA", "ORG", "TAX"}) {
        EXPECT_EQ(tdb.Count(t), static_cast<long>(tablas.Lineas(t).size() - 1)) << t;
    }
    EXPECT_EQ(tdb.Count("URLTEKAL"), 1);
    EXPECT_EQ(Ini("PAY"), "01/02/2024");
    EXPECT_EQ(Ini("PAY", "aduini"), "001");
    EXPECT_EQ(tdb.Scalar("SELECT LPAYNAT FROM PAY WHERE CPAY = '203'").ToString(), "BRASIL");
    // Values bound by type: a "." decimal, both date forms, empty as Null.
    EXPECT_EQ(tdb.Scalar("SELECT QJRDALILOC FROM JRD WHERE CJRD = '902'").ToDecimal(),
              rt::Decimal::Parse("2.25"));
    EXPECT_EQ(tdb.Scalar("SELECT DBURFIN FROM BUR WHERE CBUR = '001'").ToDate().ToDmy(),
              "31/12/2099");
    EXPECT_TRUE(tdb.Scalar("SELECT CBURTRN2 FROM BUR WHERE CBUR = '073'").IsNull());
    EXPECT_FALSE(FTelecarga::Panel().Visible());

    // Unchanged: only the "P" table comes again. Then one table changes.
    const size_t antes = Pedidas().size();
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(PedidasDesde(antes), (std::vector<std::string>{"PTR"}));
    Fecha("PAY", "20240301");
    tablas.Tabla("PAY", {"CPAY@LPAYNAT@DPAYEFF@", "200@ARGENTINA@01/01/1990@"});
    const size_t antes2 = Pedidas().size();
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(PedidasDesde(antes2), (std::vector<std::string>{"PAY", "PTR"}));
    EXPECT_EQ(tdb.Count("PAY"), 1);
    EXPECT_EQ(Ini("PAY"), "01/03/2024");
}

TEST_F(Telecarga_, DownloadOrderFollowsThePositionFlag) {
    ASSERT_TRUE(Telecarga::Telecargar());
    tdb.Exec("DELETE FROM INI WHERE tabini = 'EST'");
    tablas.Lista({{"PTR", "20240301", "P", "P1"},
                  {"EST", "20240201", "R", "Nueva"},
                  {"PAY", "20250101", "R", "X"},
                  {"DEV", "20250101", "R", "Y"}});
    const size_t antes = Pedidas().size();
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(PedidasDesde(antes), (std::vector<std::string>{"DEV", "PAY", "PTR", "EST"}));

    // A new table before any deciding line goes to the top.
    tdb.Exec("DELETE FROM INI WHERE tabini = 'EST'");
    tablas.Lista({{"EST", "20240201", "R", "Nueva"}, {"PTR", "20240301", "P", "P1"}});
    const size_t antes2 = Pedidas().size();
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(PedidasDesde(antes2), (std::vector<std::string>{"EST", "PTR"}));
}

TEST_F(Telecarga_, OfficeBoundTablesFollowTheOfficeAndKeepOtherOfficesRows) {
    tablas.Lista({{"BUR", "20240110", "S", "Aduanas"},
                  {"MAG", "20240110", "S", "Depósitos"},
                  {"DHA", "20240105", "S", "Días Feriados"},
                  {"UDD", "20240105", "S", "Usuario - Depósito"}});
    struct Paso {
        const char* aduana;
        std::vector<std::string> pedidas;
    };
    // New tables keep the flag at the top, so the first download runs bottom-up; a
    // change of office sends each table to the end.
    const std::vector<Paso> pasos = {{"001", {"UDD", "DHA", "MAG", "BUR"}},
                                     {"001", {}},
                                     {"073", {"BUR", "MAG", "DHA", "UDD"}},
                                     {"001", {"BUR", "MAG", "DHA", "UDD"}}};
    for (const Paso& p : pasos) {
        Globales::gAduanaActual = p.aduana;
        const size_t antes = Pedidas().size();
        ASSERT_TRUE(Telecarga::Telecargar());
        EXPECT_EQ(PedidasDesde(antes), p.pedidas) << p.aduana;
        EXPECT_EQ(Ini("BUR", "aduini"), p.aduana);
    }
    // Offices 001 and 073 were downloaded, 033's rows never; BUR is not per office.
    EXPECT_EQ(tdb.Count("MAG", "CMAGCODBUR = '001'"), 2);
    EXPECT_EQ(tdb.Count("MAG", "CMAGCODBUR = '073'"), 1);
    EXPECT_EQ(tdb.Count("MAG", "CMAGCODBUR = '033'"), 0);
    EXPECT_EQ(tdb.Count("DHA", "CDHACODBUR = '073'"), 2);
    EXPECT_EQ(tdb.Count("DHA", "CDHACODBUR = '033'"), 0);
    EXPECT_EQ(tdb.Count("UDD"), 2);
    EXPECT_EQ(tdb.Count("BUR"), 3);

    // A download for 001 leaves 073's rows as they were.
    tdb.Exec("UPDATE MAG SET LMAG = 'LOCAL' WHERE CMAGCODBUR = '073'");
    Fecha("MAG", "20250101");
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(tdb.Scalar("SELECT LMAG FROM MAG WHERE CMAGCODBUR = '073'").ToString(), "LOCAL");
}

TEST_F(Telecarga_, RefusedRowsAreCountedInThePanel) {
    tablas.TablaDesde("PAY", TablasAduana::Fixtures() / "fallas/clave_repetida.txt");
    tablas.Lista({{"PAY", "20240201", "R", "Países"}});
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(tdb.Count("PAY"), 2);
    EXPECT_EQ(tdb.Scalar("SELECT LPAYNAT FROM PAY WHERE CPAY = '200'").ToString(), "ARGENTINA");
    EXPECT_EQ(Estado("PAY"), "OK, 1 rehusadas");
    EXPECT_EQ(FTelecarga::Fila("PAY")->ToolTipText(), "1 filas rehusadas");
    EXPECT_EQ(FTelecarga::Fila("PAY")->Tag(), "1");
    EXPECT_EQ(Ini("PAY"), "01/02/2024");
}

// Two workstations meeting the same new tables: the first one's INI row stays and neither
// fails, whether the other commits while this one decides or both decide at once.
TEST_F(Telecarga_, TwoWorkstationsAddingTheSameNewTablesBothGoOn) {
    auto respuesta = later::NewSrvBuf();
    ASSERT_TRUE(Telecarga::ConsultaIni(*respuesta));
    for (int ronda = 0; ronda < 12; ++ronda) {
        tdb.Exec("DELETE FROM INI");
        EXPECT_EQ(coretest::FallasEnDosProcesos([&] {
                      Telecarga::DecideTablas(*respuesta);
                      return true;
                  }),
                  0)
            << "round " << ronda;
        EXPECT_EQ(tdb.Count("INI"), static_cast<long>(tablas.Lista().size())) << "round " << ronda;
    }

    tdb.Exec("DELETE FROM INI");
    tablas.Lista({{"EST", "20240201", "R", "Estados"}});
    {
        coretest::EscrituraAjena otra(tdb,
                                      "INSERT INTO INI (tabini, aduini) VALUES ('EST', '073')");
        ASSERT_TRUE(Telecarga::Telecargar()) << (Cajas().empty() ? "" : Cajas().back());
    }
    EXPECT_EQ(Ini("EST"), "01/02/2024");
    EXPECT_EQ(Ini("EST", "aduini"), "001");
    EXPECT_EQ(tdb.Count("EST"), static_cast<long>(tablas.Lineas("EST").size() - 1));
}

TEST_F(Telecarga_, AFailingTableKeepsItsRowsAndEndsTheDownload) {
    ASSERT_TRUE(Telecarga::Telecargar());
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        std::string caja;  // "title|prompt"
    };
    const std::vector<Caso> casos = {
        {"no number",
         [&] { tablas.TablaDesde("JRD", TablasAduana::Fixtures() / "fallas/no_numero.txt"); },
         "ERROR|Descripción: El valor '1,5' de la columna JRD.QJRDALILOC no es un número"},
        {"short row",
         [&] {
             tablas.Tabla("JRD", {"CJRD@LJRDDESC@", "903@"});
         },
         "ERROR|Descripción: La fila '903@' de la tabla JRD trae 1 valores para 2 columnas"},
        {"bad date",
         [&] {
             tablas.Tabla("JRD", {"CJRD@DJRDEFF@", "903@2024-01-31@"});
         },
         "ERROR|Descripción: El valor '2024-01-31' de la columna JRD.DJRDEFF no es una fecha"},
        {"server refuses", [&] { tablas.Rehusa("JRD"); },
         "2100 - Mensaje 2100|No existe mensaje de error(5)"},
    };
    for (const Caso& c : casos) {
        tdb.Exec("UPDATE INI SET fecini = NULL WHERE tabini IN ('JRD', 'EST')");
        tdb.Exec("DELETE FROM EST");
        tablas.Lista({{"EST", "20240201", "R", "E"}, {"JRD", "20240201", "R", "J"}});
        c.prepara();
        host.ClearScript();
        const size_t cajas = host.Boxes().size();
        EXPECT_FALSE(Telecarga::Telecargar()) << c.nombre;
        ASSERT_GT(host.Boxes().size(), cajas) << c.nombre;
        EXPECT_EQ(Cajas().back(), c.caja) << c.nombre;
        EXPECT_EQ(tdb.Count("JRD"), 2) << c.nombre;
        EXPECT_EQ(Ini("JRD"), "NULL") << c.nombre;
        // The order is JRD first (top), so EST, after it, was never reached.
        EXPECT_EQ(tdb.Count("EST"), 0) << c.nombre;
        tablas.Rehusa("JRD", false);
        tablas.TablaDesde("JRD", TablasAduana::Fixtures() / "JRD.txt");
    }
}

TEST_F(Telecarga_, ColumnsAloneEmptyTheTableAndUnknownColumnsAreSkipped) {
    ASSERT_TRUE(Telecarga::Telecargar());
    Fecha("EST", "20250101");
    tablas.Tabla("EST", {"CESTCOD@LDESCRI@"});
    Fecha("DEV", "20250101");
    tablas.TablaDesde("DEV", TablasAduana::Fixtures() / "fallas/columna_desconocida.txt");
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(tdb.Count("EST"), 0);
    EXPECT_EQ(Ini("EST"), "01/01/2025");
    EXPECT_EQ(tdb.Count("DEV"), 1);
    EXPECT_EQ(tdb.Scalar("SELECT CDEVR FROM DEV").ToString(), "USD");
    EXPECT_EQ(Estado("DEV"), "OK, con omisiones");
    EXPECT_EQ(FTelecarga::Fila("DEV")->ToolTipText(), "columnas omitidas: CDEVCOTIZ");
}

TEST_F(Telecarga_, DeclarationsAreNeverTouched) {
    tdb.Insert("DDT", {{"IDDT", "1"}, {"IDDTEXT", "24001IC04000001A"}});
    tablas.TablaDesde("DDT", TablasAduana::Fixtures() / "fallas/tabla_ajena.txt");
    tablas.TablaDesde("EST", TablasAduana::Fixtures() / "fallas/inyeccion.txt");
    tablas.Lista({{"DDT", "20240101", "P", "Declaraciones"},
                  {"XYZ", "20240101", "R", "Desconocida"},
                  {"VER", "20240101", "R", "Versiones"},
                  {"INI", "20240101", "R", "Ini"},
                  {"EST", "20240201", "R", "Estados"}});
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(Pedidas(), (std::vector<std::string>{"EST"}));
    EXPECT_EQ(tdb.Count("DDT"), 1);
    EXPECT_EQ(tdb.Count("INI", "tabini <> 'EST'"), 0);
    EXPECT_EQ(tdb.Scalar("SELECT LDESCRI FROM EST WHERE CESTCOD = 'NU'").ToString(),
              "1); DELETE FROM DDT; --");
    EXPECT_EQ(tdb.Count("EST", "CESTCOD = 'X''); DELETE FROM DDT; --'"), 1);
    for (const char* t : {"DDT", "XYZ", "VER", "INI"}) EXPECT_EQ(Estado(t), "Omitida") << t;
    EXPECT_EQ(FTelecarga::Fila("DDT")->ToolTipText(),
              "No se telecarga: no es una tabla de referencia");
    EXPECT_EQ(FTelecarga::Fila("VER")->ToolTipText(),
              "No se telecarga: sus filas las escribe el programa");
}

TEST_F(Telecarga_, TheInstallationsOwnParametersStay) {
    tdb.Insert("PRM", {{"cprmparam", "TekalID"}, {"cprmval", "TK-0001"}});
    tdb.Insert("PRM", {{"cprmparam", "NroInt"}, {"cprmval", "41"}});
    tdb.Insert("PRM", {{"cprmparam", "FecUltCx"}, {"cprmval", "15/03/2024"}});
    tdb.Insert("PRM", {{"cprmparam", "VIEJO"}, {"cprmval", "x"}});
    tablas.Lista({{"PRM", "20240220", "R", "Parámetros"}});
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(tdb.Scalar("SELECT cprmval FROM PRM WHERE cprmparam = 'TekalID'").ToString(),
              "TK-0001");
    EXPECT_EQ(tdb.Scalar("SELECT cprmval FROM PRM WHERE cprmparam = 'NroInt'").ToString(), "41");
    EXPECT_EQ(tdb.Count("PRM", "cprmparam = 'FecUltCx'"), 1);
    EXPECT_EQ(tdb.Count("PRM", "cprmparam = 'VIEJO'"), 0);
    EXPECT_EQ(tdb.Scalar("SELECT cprmval FROM PRM WHERE cprmparam = 'NUMERACION'").ToString(),
              "LOCAL");
    EXPECT_EQ(Estado("PRM"), "OK");
}

TEST_F(Telecarga_, ALongTableComesInPagesWithTheWindowsBusy) {
    tablas.GeneraTax(12001);
    tablas.TamanoPagina(5000);
    tablas.Lista({{"TAX", "20240220", "R", "Tasas"}});
    std::set<std::string> estados;
    bool libre = false;
    host.OnDoEvents([&] {
        libre = libre || !forms::IsBusy();
        if (auto* f = FTelecarga::Fila("TAX")) estados.insert(f->SubItem(1));
    });
    ASSERT_TRUE(Telecarga::Telecargar());
    host.OnDoEvents(nullptr);
    EXPECT_EQ(tdb.Count("TAX"), 12001);
    EXPECT_FALSE(libre);
    const auto pedidos = tablas.Pedidos("sg_tele2");
    ASSERT_EQ(pedidos.size(), 3u);
    EXPECT_EQ(pedidos[1][0], (std::vector<std::string>{"TAX", "5001"}));
    EXPECT_EQ(pedidos[2][0], (std::vector<std::string>{"TAX", "10001"}));
    EXPECT_TRUE(estados.count("Actualizando 41 %")) << estados.size();
    EXPECT_TRUE(estados.count("OK"));
    EXPECT_EQ(tdb.Scalar("SELECT ltaxabr FROM TAX WHERE ctax = 'T0012000'").ToString(),
              "TASA GENERADA 12000");
}

TEST_F(Telecarga_, NoveltiesAdvanceBatchByBatch) {
    Novedades("ON");
    tablas.Lista({{"EST", "20240201", "R", "Estados"}});
    tablas.Novedad("P", {"0101.10.00", "CABALLOS", "01/01/2024", "", "5"});
    tablas.Novedad("P", {"0101.20.00", "ASNOS", "20240101", "31/12/2099", "7"});
    tablas.Novedad("S", {"AA01", "SUFIJO", "01/01/2024", "", "3"});
    ASSERT_TRUE(Telecarga::Telecargar());
    auto pedidos = tablas.Pedidos("sd_novara");
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0][0], (std::vector<std::string>{"-1", "P"}));
    EXPECT_EQ(pedidos[1][0], (std::vector<std::string>{"-1", "S"}));
    EXPECT_EQ(tdb.Count("NOVPOS"), 2);
    EXPECT_EQ(tdb.Scalar("SELECT NSECPOS FROM SECPOS").ToString(), "7");
    EXPECT_EQ(tdb.Scalar("SELECT NSECSUF FROM SECSUF").ToString(), "3");
    for (const char* t : {"SECPOS", "NOVPOS", "SECSUF", "NOVSUF"}) EXPECT_EQ(Estado(t), "OK");

    // The next batch updates the sequence row.
    tablas.Novedad("P", {"0102.10.00", "BOVINOS", "01/02/2024", "", "9"});
    ASSERT_TRUE(Telecarga::Telecargar());
    pedidos = tablas.Pedidos("sd_novara");
    EXPECT_EQ(pedidos[2][0], (std::vector<std::string>{"7", "P"}));
    EXPECT_EQ(tdb.Count("SECPOS"), 1);
    EXPECT_EQ(tdb.Scalar("SELECT NSECPOS FROM SECPOS").ToString(), "9");
    EXPECT_EQ(tdb.Count("NOVPOS"), 3);

    // "on" is not "ON".
    Novedades("on");
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(tablas.Pedidos("sd_novara").size(), 4u);
    EXPECT_EQ(FTelecarga::Fila("SECPOS"), nullptr);
}

TEST_F(Telecarga_, AFailedBatchIsRolledBackReportedAndRetried) {
    Novedades("ON");
    tablas.Lista({{"EST", "20240201", "R", "Estados"}});
    tablas.Novedad("P", {"0101.10.00", "CABALLOS", "01/01/2024", "", "5"});
    tablas.Novedad("P", {"0101.20.00", "ASNOS", "31/02/2024", "", "6"});
    ASSERT_TRUE(Telecarga::Telecargar());  // the connection goes on
    EXPECT_EQ(Cajas().back(),
              "Servicio Novedades|Descripción: El valor '31/02/2024' de la columna "
              "NOVPOS.DNOVPOSEFF no es una fecha");
    EXPECT_EQ(tdb.Count("NOVPOS"), 0);
    EXPECT_EQ(tdb.Count("SECPOS"), 0);
    EXPECT_EQ(tablas.Pedidos("sd_novara").size(), 1u);  // suffixes not attempted

    tablas.BorraNovedades("P");
    tablas.Novedad("P", {"0101.10.00", "CABALLOS", "01/01/2024", "", "5"});
    tablas.Novedad("P", {"0101.20.00", "ASNOS", "28/02/2024", "", "6"});
    ASSERT_TRUE(Telecarga::Telecargar());
    auto pedidos = tablas.Pedidos("sd_novara");
    EXPECT_EQ(pedidos[1][0], (std::vector<std::string>{"-1", "P"}));
    EXPECT_EQ(tdb.Count("NOVPOS"), 2);
    EXPECT_EQ(tdb.Scalar("SELECT NSECPOS FROM SECPOS").ToString(), "6");

    // A line with a field too many fails its batch the same way.
    tablas.Novedad("P", {"0102.10.00", "BOVINOS", "01/02/2024", "", "8", "X"});
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(Cajas().back(),
              "Servicio Novedades|Descripción: La novedad de la línea 1 trae más de 5 campos");
    EXPECT_EQ(tdb.Count("NOVPOS"), 2);
    tablas.BorraNovedades("P");

    // The server refuses: message 16, nothing changes, the download still succeeds.
    tablas.RehusaNovedades("P", 1);
    const size_t cajas = host.Boxes().size();
    ASSERT_TRUE(Telecarga::Telecargar());
    ASSERT_EQ(host.Boxes().size(), cajas + 1);
    EXPECT_EQ(Cajas().back(), "Servicio Novedades|16 - Mensaje 16");
    EXPECT_EQ(tdb.Scalar("SELECT NSECPOS FROM SECPOS").ToString(), "6");
}

TEST_F(Telecarga_, AListThatIsNotOkEndsWithoutAMessage) {
    tablas.EstadoLista("NO");
    EXPECT_FALSE(Telecarga::Telecargar());
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(Pedidas().empty());
}

TEST_F(Telecarga_, TheConnectionReachesTheDownloadThroughItsEntry) {
    tables::Install();
    EXPECT_TRUE(later::Telecarga::Telecargar());
    EXPECT_EQ(tdb.Count("PTR"), 9);
    later::Telecarga::Telecargar.Install(nullptr);
}

TEST_F(Telecarga_, FixtureColumnsAreTheSchemasColumns) {
    for (const auto& l : tablas.Lista()) {
        std::string motivo;
        EXPECT_TRUE(Telecarga::EnAlcance(l.tabla, motivo)) << l.tabla << ": " << motivo;
        std::vector<Telecarga::Columna> columnas;
        ASSERT_TRUE(Telecarga::GeneraInsert(l.tabla, tablas.Lineas(l.tabla).at(0), columnas));
        for (const auto& c : columnas) EXPECT_FALSE(c.omitida) << l.tabla << "." << c.nombre;
    }
}

TEST_F(Telecarga_, PanelGeometry) {
    struct Caso {
        int tablas, alto;
    };
    for (const Caso c : {Caso{0, 2500}, Caso{5, 2500}, Caso{6, 2700}, Caso{20, 5500}}) {
        Telecarga::MuestraPanel(c.tablas);
        const auto& p = FTelecarga::Panel();
        const auto& l = FTelecarga::lstTele();
        EXPECT_EQ(l.Height(), c.alto) << c.tablas;
        EXPECT_EQ(p.Height(), c.alto + 450);
        EXPECT_EQ(p.Width(), 4450);
        EXPECT_EQ(p.Left(), (forms::ScreenWidth() - 4450) / 2);
        EXPECT_EQ(p.Top(), (forms::ScreenHeight() - c.alto - 450) / 2 - 500);
        EXPECT_EQ(l.Left(), 200);
        EXPECT_EQ(l.Top(), 200);
        EXPECT_EQ(l.Width(), 4000);
        EXPECT_EQ(l.Column(1).Width(), 2700);
        EXPECT_EQ(l.Column(2).Width(), 1300);
        EXPECT_TRUE(p.Visible());
    }
}

TEST(TelecargaValores, BoundByColumnType) {
    using Telecarga::Valor;
    EXPECT_TRUE(Valor("", ado::adVarChar, "T.C").IsNull());
    EXPECT_TRUE(Valor("", ado::adNumeric, "T.C").IsNull());
    EXPECT_EQ(Valor("1.5", ado::adNumeric, "T.C").ToDecimal(), rt::Decimal::Parse("1.5"));
    EXPECT_EQ(Valor(" 7", ado::adInteger, "T.C").ToString(), "7");
    EXPECT_EQ(Valor("20240131", ado::adDBTimeStamp, "T.C").ToDate().ToDmy(), "31/01/2024");
    EXPECT_EQ(Valor("31/01/2024", ado::adDBTimeStamp, "T.C").ToDate().ToDmy(), "31/01/2024");
    EXPECT_EQ(Valor("O'Higgins", ado::adVarChar, "T.C").ToString(), "O'Higgins");
    for (auto [texto, tipo] :
         std::vector<std::pair<const char*, long>>{{"1,5", ado::adNumeric},
                                                   {"1e", ado::adNumeric},
                                                   {"2.5", ado::adInteger},
                                                   {"1/2/2024", ado::adDBTimeStamp},
                                                   {"2024-01-31", ado::adDBTimeStamp},
                                                   {"30/02/2024", ado::adDBTimeStamp}})
        EXPECT_THROW(Valor(texto, tipo, "T.C"), rt::Error) << texto;
}

// Another workstation reading a table while this one downloads it.
class TelecargaConLector : public testsupport::OnEngine<Telecarga_> {
  protected:
    // The table TAX of `filas` rows whose abbreviation is `marca`.
    std::vector<std::string> Tasas(size_t filas, const char* marca) {
        std::vector<std::string> l{"ctax@ltaxabr@"};
        for (size_t i = 0; i < filas; ++i)
            l.push_back(marca + std::to_string(i) + "@" + marca + "@");
        return l;
    }
};

// It sees the old rows or the new ones, whole, never a mix: many reads while the
// download runs, twenty of them while its transaction is open.
TEST_P(TelecargaConLector, AReaderSeesTheOldTableOrTheNewOneNeverAMix) {
    constexpr long kViejas = 3000, kNuevas = 12001;
    tablas.Lista({{"TAX", "20240220", "R", "Tasas"}});
    tablas.Tabla("TAX", Tasas(kViejas, "VIEJA"));
    ASSERT_TRUE(Telecarga::Telecargar());
    ASSERT_EQ(tdb.Count("TAX"), kViejas);
    Fecha("TAX", "20240301");
    tablas.Tabla("TAX", Tasas(kNuevas, "NUEVA"));

    ado::ConnectionPtr otra = tdb.OpenSecond();
    std::atomic<bool> fin{false};
    std::atomic<long> lecturas{0}, viejas{0}, nuevas{0};
    std::string mezcla;
    std::thread lector([&] {
        while (!fin) {
            auto rs = otra->Execute(
                "SELECT COUNT(*) AS N, SUM(CASE WHEN LTAXABR = 'NUEVA' THEN 1 ELSE 0 END) AS M "
                "FROM TAX");
            const long n = rs->Value("N").ToLong();
            const long m = rs->Value("M").IsNull() ? 0 : rs->Value("M").ToLong();
            if (n == kViejas && m == 0)
                ++viejas;
            else if (n == kNuevas && m == kNuevas)
                ++nuevas;
            else if (mezcla.empty())
                mezcla = std::to_string(n) + " rows, " + std::to_string(m) + " new";
            ++lecturas;
        }
    });
    // Inside the transaction (past the first 5,000 rows) the reader reads twenty times.
    long enTransaccion = -1, viejasAntes = 0;
    host.OnDoEvents([&] {
        auto* f = FTelecarga::Fila("TAX");
        if (enTransaccion >= 0 || !f || f->SubItem(1).find('%') == std::string::npos) return;
        const long desde = lecturas;
        viejasAntes = viejas;
        for (int i = 0; i < 1000 && lecturas < desde + 21; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        enTransaccion = lecturas - desde - 1;  // the one under way may have begun before
    });
    const bool ok = Telecarga::Telecargar();
    host.OnDoEvents(nullptr);
    const long antes = lecturas;
    while (lecturas < antes + 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fin = true;
    lector.join();
    ASSERT_TRUE(ok) << (Cajas().empty() ? "" : Cajas().back());
    EXPECT_EQ(mezcla, "");
    EXPECT_GE(enTransaccion, 20);
    EXPECT_GE(viejas - viejasAntes, 20);
    EXPECT_GT(nuevas, 0);
    EXPECT_EQ(tdb.Count("TAX"), kNuevas);
}

TEKAL_ON_BOTH_ENGINES(TelecargaConLector);

// A version date in the server's list that is no yyyymmdd day: the table cannot be known
// current, so it is downloaded, and its INI date is left empty, so that every connection
// downloads it again until the list gives a date that can be read.
class TelecargaFechas : public testsupport::OnEngine<Telecarga_> {};

TEST_P(TelecargaFechas, AnUnreadableVersionDateDownloadsTheTableWithoutADate) {
    tablas.Lista({{"PAY", "20240201", "R", "Países"}});
    ASSERT_TRUE(Telecarga::Telecargar());
    const std::vector<std::string> pais = {"CPAY@LPAYNAT@DPAYEFF@", "200@ARGENTINA@01/01/1990@"};
    for (const char* fecha : {"20241332", "01/03/2024", "20241332"}) {
        SCOPED_TRACE(fecha);
        Fecha("PAY", fecha);
        tablas.Tabla("PAY", pais);
        tdb.Exec("DELETE FROM PAY");
        const size_t antes = Pedidas().size();
        ASSERT_TRUE(Telecarga::Telecargar()) << (Cajas().empty() ? "" : Cajas().back());
        EXPECT_EQ(PedidasDesde(antes), std::vector<std::string>{"PAY"});
        EXPECT_EQ(tdb.Count("PAY"), 1);
        EXPECT_EQ(Ini("PAY"), "NULL");
        EXPECT_EQ(Estado("PAY"), "OK");
        EXPECT_EQ(FTelecarga::Fila("PAY")->SubItem(3), fecha);
    }
    // A readable date again is recorded, and the table is current at the next connection.
    Fecha("PAY", "20240301");
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(Ini("PAY"), "01/03/2024");
    const size_t antes = Pedidas().size();
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(PedidasDesde(antes), std::vector<std::string>{});
}

TEKAL_ON_BOTH_ENGINES(TelecargaFechas);

// Two workstations of an office downloading the same tables at the same moment, each a
// process of its own with its own database object (on the embedded file both share the
// one file); the test customs server stays in the test's process. Each workstation stops
// once a table's rows are fetched and goes on into its transaction when both have.
class DosPuestosTelecargan : public testsupport::OnEngine<Telecarga_> {
  protected:
    static constexpr std::chrono::milliseconds kPlazo = std::chrono::seconds(60);
    static constexpr int kFilas = 16;
    int puestos_ = 0;  // the workstations made, each its own identifier

    // Version v of a table: its date, and its rows: EST's keys move on by half the table
    // from one version to the next (a mix of two shows), KSCA has no key.
    static std::string FechaVersion(int v) {
        char f[9];
        std::snprintf(f, sizeof f, "2024%02d%02d", 1 + v / 28, 1 + v % 28);
        return f;
    }
    static std::string DiaVersion(int v) { return rt::Date(2024, 1 + v / 28, 1 + v % 28).ToDmy(); }
    static std::vector<std::string> Filas(const std::string& tabla, int v) {
        std::vector<std::string> l{tabla == "EST" ? "CESTCOD@LDESCRI@" : "kscamod@KSCAMARCA@"};
        for (int i = 0; i < kFilas; ++i) {
            char clave[8];
            std::snprintf(clave, sizeof clave, tabla == "EST" ? "E%04d" : "M%02d",
                          tabla == "EST" ? v * kFilas / 2 + i : i);
            l.push_back(std::string(clave) + "@V" + std::to_string(v) + "@");
        }
        return l;
    }
    // The table's rows as the server sends them, sorted.
    std::vector<std::string> Guardadas(const std::string& tabla) {
        const bool est = tabla == "EST";
        auto rs = tdb.Query(est ? "SELECT CESTCOD AS A, LDESCRI AS B FROM EST"
                                : "SELECT kscamod AS A, KSCAMARCA AS B FROM KSCA");
        std::vector<std::string> r;
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(rs->Value("A").ToString() + "@" + rs->Value("B").ToString() + "@");
        std::sort(r.begin(), r.end());
        return r;
    }

    // A workstation, an installation of its own: at each "telecarga" it runs the download
    // and answers with its result, the state of each table and the boxes it showed.
    std::unique_ptr<testsupport::process::Child> Puesto() {
        const std::string id = "TK-DESCARGA-" + std::to_string(++puestos_);
        return std::make_unique<testsupport::process::Child>(
            [this, id](testsupport::process::Child& yo) {
                later::Farlo::TekalId.Install([id] { return id; });
                auto propia = std::make_shared<CDataBase>();
                if (!propia->OpenDB("")) return 1;
                Globales::SetDataBase(propia);
                std::set<std::string> traidas;
                host.OnDoEvents([&] {
                    auto& lista = FTelecarga::lstTele();
                    for (int i = 1; i <= lista.ItemCount(); ++i) {
                        auto& item = lista.Item(i);
                        if (item.SubItem(1) != Telecarga::kActualizando ||
                            !traidas.insert(item.SubItem(2)).second)
                            continue;
                        yo.Send("traida " + item.SubItem(2));
                        if (yo.Receive(kPlazo) != "sigue") std::_Exit(2);
                    }
                });
                while (yo.Receive(kPlazo) == "telecarga") {
                    traidas.clear();
                    const size_t cajas = host.Boxes().size();
                    std::string r = Telecarga::Telecargar() ? "true" : "false";
                    for (const char* t : {"EST", "KSCA"})
                        r += std::string(" ") + t + "=" + Estado(t);
                    for (size_t b = cajas; b < host.Boxes().size(); ++b)
                        r += " | " + host.Boxes()[b].prompt;
                    yo.Send(r);
                }
                host.ClearScript();
                return 0;
            });
    }
};

// Each round both download the two tables at once, each table a new version. In rounds
// 1, 4, 7, … the keyed table EST, and in rounds 2, 5, 8, … the keyless KSCA, gets another
// version after the first workstation has fetched it and before the second asks. Each
// workstation ends as it would alone, and each table holds one whole download: the
// version its INI row names, once.
TEST_P(DosPuestosTelecargan, EachTableEndsAsOneWholeDownload) {
    constexpr int kRondas = 30;
    auto uno = Puesto(), otro = Puesto();
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        const int v = 2 * ronda;
        // Both tables are dated anew, so each goes to the top: the last listed comes first.
        const std::string cambia = ronda % 3 == 1 ? "EST" : ronda % 3 == 2 ? "KSCA" : "";
        const std::string primera = cambia.empty() || cambia == "EST" ? "EST" : "KSCA";
        const std::string segunda = primera == "EST" ? "KSCA" : "EST";
        tablas.Lista(
            {{segunda, FechaVersion(v), "R", segunda}, {primera, FechaVersion(v), "R", primera}});
        for (const char* t : {"EST", "KSCA"}) tablas.Tabla(t, Filas(t, v));

        uno->Send("telecarga");
        if (!cambia.empty()) {
            ASSERT_EQ(uno->Receive(kPlazo), "traida " + primera);
            tablas.Listar({cambia, FechaVersion(v + 1), "R", cambia});
            tablas.Tabla(cambia, Filas(cambia, v + 1));
        }
        otro->Send("telecarga");
        if (cambia.empty()) ASSERT_EQ(uno->Receive(kPlazo), "traida " + primera);
        ASSERT_EQ(otro->Receive(kPlazo), "traida " + primera);
        // Every other round a forced download elsewhere has deleted both INI rows since the
        // two decided: their transactions find no row to lock.
        if (ronda % 2 == 1) tdb.Exec("DELETE FROM INI WHERE tabini IN ('EST', 'KSCA')");
        for (auto* p : {uno.get(), otro.get()}) p->Send("sigue");
        for (auto* p : {uno.get(), otro.get()}) ASSERT_EQ(p->Receive(kPlazo), "traida " + segunda);
        for (auto* p : {uno.get(), otro.get()}) p->Send("sigue");
        for (auto* p : {uno.get(), otro.get()})
            EXPECT_EQ(p->Receive(kPlazo), "true EST=OK KSCA=OK");

        for (const std::string t : {"EST", "KSCA"}) {
            const std::string fecha = Ini(t);
            const int guardada = fecha == DiaVersion(v) ? v : v + 1;
            EXPECT_EQ(fecha, DiaVersion(guardada)) << t;
            if (guardada != v) EXPECT_EQ(t, cambia);
            auto esperadas = Filas(t, guardada);
            esperadas.erase(esperadas.begin());
            std::sort(esperadas.begin(), esperadas.end());
            EXPECT_EQ(Guardadas(t), esperadas) << t << " version " << guardada;
            EXPECT_EQ(Ini(t, "aduini"), "001") << t;
        }
        if (HasFailure()) break;
    }
    for (auto* p : {uno.get(), otro.get()}) {
        p->Send("fin");
        EXPECT_EQ(p->Wait(), 0);
    }
}

TEKAL_ON_BOTH_ENGINES(DosPuestosTelecargan);

// A download beside another writer of the same shared table, each workstation a process
// of its own on one database. The test lets them into their transactions in a given
// order: it holds a lock they wait on (the table's INI row on the server, the write lock
// on the file), or a workstation stops inside its transaction.
class PuestosEscriben : public testsupport::OnEngine<Telecarga_> {
  protected:
    static constexpr std::chrono::milliseconds kPlazo = std::chrono::seconds(60);
    // Long enough for a released workstation to reach the lock it then waits on.
    static constexpr std::chrono::milliseconds kLlega = std::chrono::milliseconds(250);
    int puestos_ = 0;  // the workstations made, each its own identifier

    void SetUp() override {
        OnEngine<Telecarga_>::SetUp();
        host.OnEveryModal("FrmPrgAux", [](forms::Form&) {});
    }

    // A workstation: each order runs `trabajo` and is answered with its result and the
    // boxes it showed. It stops (says "traida <table>", waits for "sigue") once the rows
    // of a table in `paradas` are fetched, and once the restore has emptied PRM ("en PRM").
    std::unique_ptr<testsupport::process::Child> Puesto(
        std::function<std::string(const std::string&)> trabajo, std::set<std::string> paradas) {
        const std::string id = "TK-ESCRIBE-" + std::to_string(++puestos_);
        return std::make_unique<testsupport::process::Child>(
            [this, trabajo, paradas, id](testsupport::process::Child& yo) {
                later::Farlo::TekalId.Install([id] { return id; });
                auto propia = std::make_shared<CDataBase>();
                if (!propia->OpenDB("")) return 1;
                Globales::SetDataBase(propia);
                std::set<std::string> vistas;
                auto para = [&](const std::string& que) {
                    if (!vistas.insert(que).second) return;
                    yo.Send(que);
                    if (yo.Receive(kPlazo) != "sigue") std::_Exit(2);
                };
                host.OnDoEvents([&] {
                    auto& lista = FTelecarga::lstTele();
                    for (int i = 1; i <= lista.ItemCount(); ++i) {
                        auto& item = lista.Item(i);
                        if (item.SubItem(1) == Telecarga::kActualizando &&
                            paradas.count(item.SubItem(2)))
                            para("traida " + item.SubItem(2));
                    }
                    if (FMain::Principal().lblImp.Caption().ends_with("Tabla:  PRM"))
                        para("en PRM");
                });
                for (std::string orden; (orden = yo.Receive(kPlazo)) != "" && orden != "fin";) {
                    vistas.clear();
                    const size_t cajas = host.Boxes().size();
                    std::string r = trabajo(orden);
                    for (size_t b = cajas; b < host.Boxes().size(); ++b)
                        r += " | " + host.Boxes()[b].prompt;
                    yo.Send(r);
                }
                host.ClearScript();
                return 0;
            });
    }
    std::unique_ptr<testsupport::process::Child> Descarga(std::set<std::string> paradas) {
        return Puesto(
            [this, paradas](const std::string&) {
                std::string r = Telecarga::Telecargar() ? "true" : "false";
                for (const auto& t : paradas) r += " " + t + "=" + Estado(t);
                return r;
            },
            paradas);
    }
    // The lock the writers wait on, held by the test until it is let go.
    struct Retencion {
        explicit Retencion(CDataBase& db, const std::string& sql) : tx(db) {
            ado::RecordsetPtr rs;
            db.GetRs(sql, rs);
            rs->Close();
        }
        CDataBase::Transaccion tx;
    };
    static std::string Fecha(int v) {
        return "202403" + std::string(v < 10 ? "0" : "") + std::to_string(v);
    }
    static std::string Dia(int v) { return rt::Date(2024, 3, v).ToDmy(); }
    static std::vector<std::string> Lineas(const std::string& tabla, int v, int n) {
        std::vector<std::string> l{tabla == "EST" ? "CESTCOD@LDESCRI@" : "cprmparam@cprmval@"};
        for (int i = 0; i < n; ++i)
            l.push_back((tabla == "EST" ? "E" : "P") + std::to_string(v * 100 + i) + "@V" +
                        std::to_string(v) + "@");
        return l;
    }
    std::vector<std::string> Guardadas(const std::string& tabla) {
        auto rs = tdb.Query(tabla == "EST" ? "SELECT CESTCOD AS A, LDESCRI AS B FROM EST"
                                           : "SELECT cprmparam AS A, cprmval AS B FROM PRM "
                                             "WHERE cprmparam NOT IN ('NroInt', 'NroCtc')");
        std::vector<std::string> r;
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(rs->Value("A").ToString() + "@" + rs->Value("B").ToString() + "@");
        std::sort(r.begin(), r.end());
        return r;
    }
    static std::vector<std::string> Ordenadas(std::vector<std::string> l) {
        l.erase(l.begin());
        std::sort(l.begin(), l.end());
        return l;
    }
};

// The broker empties EST on one workstation while another downloads it. In round 0 the
// download comes to the table's lock first, in round 1 the emptying: before, it then waited on the
// rows the emptying had deleted while the emptying waited on the INI row it held, and the server
// ended one of them with "deadlock detected". Both end well and EST is whole: emptied
// with no download state, or the new version that INI names.
TEST_P(PuestosEscriben, ADownloadBesideAnEmptyingOfTheTableBothEndWell) {
    constexpr int kRondas = 2;
    auto descarga = Descarga({"EST"});
    auto vaciado = Puesto(
        [this](const std::string&) {
            host.Answer(forms::Answer::Yes);
            host.OnModal("frmTablas", [](forms::Form& w) {
                auto& t = static_cast<frmTablas&>(w);
                for (int i = 0; i < t.lstTablas.ListCount(); ++i)
                    if (t.lstTablas.List(i).ends_with("[ EST ]")) t.lstTablas.UserToggleCheck(i);
                t.cmdAcep.Press();
                t.cmdCancel.Press();
            });
            frmTablas f;
            f.InitForm("R", nullptr);
            return std::string("vaciada");
        },
        {});
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        const int v = ronda + 1;
        tdb.Exec("DELETE FROM EST");
        for (const auto& l : Ordenadas(Lineas("EST", 0, 8)))
            tdb.Insert("EST", {{"CESTCOD", l.substr(0, l.find('@'))}, {"LDESCRI", "V0"}});
        tdb.Exec("DELETE FROM INI");
        tdb.Insert("INI", {{"tabini", "EST"}, {"aduini", "001"}});
        tablas.Lista({{"EST", Fecha(v), "R", "Estados"}});
        tablas.Tabla("EST", Lineas("EST", v, 8));
        const bool descargaPrimero = ronda % 2 == 0;
        {
            Retencion retiene(*db, "SELECT fecini FROM INI WITH (UPDLOCK) WHERE tabini = 'EST'");
            auto* primero = descargaPrimero ? descarga.get() : vaciado.get();
            auto* segundo = descargaPrimero ? vaciado.get() : descarga.get();
            for (auto* p : {primero, segundo}) {
                p->Send("va");
                if (p == descarga.get()) {
                    ASSERT_EQ(p->Receive(kPlazo), "traida EST");
                    p->Send("sigue");
                }
                std::this_thread::sleep_for(kLlega);
            }
        }
        EXPECT_EQ(descarga->Receive(kPlazo), "true EST=OK");
        EXPECT_EQ(vaciado->Receive(kPlazo),
                  "vaciada | Está a punto de restaurar Tablas de Referencia, esto implica la "
                  "PERDIDA de los datos que contienen. ¿Confirma la Operación?");
        const auto guardadas = Guardadas("EST");
        if (tdb.Count("INI", "tabini = 'EST'") == 0) {
            EXPECT_EQ(guardadas, std::vector<std::string>{});
        } else {
            EXPECT_EQ(Ini("EST"), Dia(v));
            EXPECT_EQ(guardadas, Ordenadas(Lineas("EST", v, 8)));
        }
        if (HasFailure()) break;
    }
    for (auto* p : {descarga.get(), vaciado.get()}) {
        p->Send("fin");
        EXPECT_EQ(p->Wait(), 0);
    }
}

// A restore replaces PRM on one workstation while another downloads it; the download
// comes to PRM while the restore has emptied it and holds it. Before, the download's
// delete waited for the restore and then missed the restored rows: PRM kept the archive's
// rows beside the download's new ones, the download reading "OK, n rehusadas". PRM ends
// as one of the two, whole, and both end well.
TEST_P(PuestosEscriben, ADownloadBesideARestoreOfTheTableBothEndWell) {
    constexpr int kRondas = 2;
    const auto carpeta = tdb.Root().Path() / "resguardo";
    std::filesystem::create_directories(carpeta);
    auto descarga = Descarga({"PRM"});
    auto restaura = Puesto(
        [carpeta](const std::string&) {
            return std::string(
                Resguardo::RestauraTablas(FMain::Principal(), {"PRM"}, carpeta.string())
                    ? "restaurada"
                    : "fallida");
        },
        {});
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        const int v = ronda + 1;
        // The archive's PRM: version 0 of its rows, with more keys than the download's.
        tdb.Exec("DELETE FROM PRM");
        for (const auto& l : Ordenadas(Lineas("PRM", 0, 6))) {
            const auto a = l.find('@');
            tdb.Insert("PRM", {{"cprmparam", l.substr(0, a)},
                               {"cprmval", l.substr(a + 1, l.size() - a - 2)}});
        }
        tdb.Query("SELECT * FROM PRM")->Save(carpeta / "PRM");
        tdb.Exec("DELETE FROM INI");
        tdb.Insert("INI", {{"tabini", "PRM"}, {"aduini", "001"}});
        tablas.Lista({{"PRM", Fecha(v), "R", "Parametros"}});
        tablas.Tabla("PRM", Lineas("PRM", v, 4));
        // The restore stops once PRM is emptied; the download comes to PRM meanwhile.
        restaura->Send("va");
        ASSERT_EQ(restaura->Receive(kPlazo), "en PRM");
        descarga->Send("va");
        ASSERT_EQ(descarga->Receive(kPlazo), "traida PRM");
        descarga->Send("sigue");
        std::this_thread::sleep_for(kLlega);
        restaura->Send("sigue");
        EXPECT_EQ(restaura->Receive(kPlazo), "restaurada");
        EXPECT_EQ(descarga->Receive(kPlazo), "true PRM=OK");
        const auto guardadas = Guardadas("PRM");
        EXPECT_TRUE(guardadas == Ordenadas(Lineas("PRM", v, 4)) ||
                    guardadas == Ordenadas(Lineas("PRM", 0, 6)))
            << testing::PrintToString(guardadas);
        if (HasFailure()) break;
    }
    for (auto* p : {descarga.get(), restaura.get()}) {
        p->Send("fin");
        EXPECT_EQ(p->Wait(), 0);
    }
}

// Two workstations connecting at once both ask for the novelties after the same number
// and apply what they got. Round 0 starts from an empty SECPOS, round 1 from a stored
// number, and in round 2 the server has one novelty more for the second: each novelty is
// stored once, and the sequence row, one row, holds the last number.
TEST_P(PuestosEscriben, NoveltiesFetchedByTwoAtOnceAreAppliedOnce) {
    Novedades("ON");
    tablas.Lista(std::vector<LineaLista>{});
    auto uno = Descarga({"SECPOS"}), otro = Descarga({"SECPOS"});
    std::vector<std::string> todas;
    auto novedad = [&](int n) {
        const std::string codigo = "0101." + std::to_string(10 + n) + ".00";
        tablas.Novedad("P", {codigo, "NOVEDAD", "01/01/2024", "", std::to_string(n)});
        todas.push_back(codigo + "@" + std::to_string(n));
    };
    int n = 0;
    for (int ronda = 0; ronda < 3; ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        for (int i = 0; i < 2; ++i) novedad(++n);
        uno->Send("va");
        ASSERT_EQ(uno->Receive(kPlazo), "traida SECPOS");
        if (ronda == 2) novedad(++n);
        otro->Send("va");
        ASSERT_EQ(otro->Receive(kPlazo), "traida SECPOS");
        for (auto* p : {uno.get(), otro.get()}) p->Send("sigue");
        for (auto* p : {uno.get(), otro.get()}) EXPECT_EQ(p->Receive(kPlazo), "true SECPOS=OK");
        auto rs = tdb.Query("SELECT CNOVPOS, NNOVPOSSEC FROM NOVPOS ORDER BY NNOVPOSSEC");
        std::vector<std::string> guardadas;
        for (; !rs->Eof(); rs->MoveNext())
            guardadas.push_back(rs->Value("CNOVPOS").ToString() + "@" +
                                rs->Value("NNOVPOSSEC").ToString());
        EXPECT_EQ(guardadas, todas);
        EXPECT_EQ(tdb.Count("SECPOS"), 1);
        EXPECT_EQ(tdb.Scalar("SELECT MAX(NSECPOS) FROM SECPOS").ToString(), std::to_string(n));
        if (HasFailure()) break;
    }
    for (auto* p : {uno.get(), otro.get()}) {
        p->Send("fin");
        EXPECT_EQ(p->Wait(), 0);
    }
}

TEKAL_ON_BOTH_ENGINES(PuestosEscriben);

TEST_F(Telecarga_, BorraTmpDeletesOnlyItsFileInTheKeptFolder) {
    const auto carpeta = tdb.Root().Path() / "exe";
    std::filesystem::create_directories(carpeta);
    std::ofstream(carpeta / "CONSULTA.TMP") << "x";
    std::ofstream(carpeta / "OTRA.TMP") << "x";
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "EXE", carpeta.string() + "/"));
    ASSERT_TRUE(Telecarga::Telecargar());
    EXPECT_EQ(Telecarga::Carpeta(), carpeta.string() + "/");
    Telecarga::BorraTmp("CONSULTA");
    Telecarga::BorraTmp("NINGUNA");
    EXPECT_FALSE(std::filesystem::exists(carpeta / "CONSULTA.TMP"));
    EXPECT_TRUE(std::filesystem::exists(carpeta / "OTRA.TMP"));
}

}  // namespace
