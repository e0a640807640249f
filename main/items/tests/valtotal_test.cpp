// The total validation run over the five-item declaration in the scripted host: the item
// field rules as installed, the position asked of the test customs server ("sa_ktax",
// "sd_descvor"), the real results writer with the tariff record's writers standing in,
// a scripted tariff call per item and a recording upload. What the batch log, ART, the
// documents file and the uploads hold afterwards, and what the form shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "arancel/arancel.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/frmErroresComp.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "core/later/TekalOfic.h"
#include "core/later/ValidacionTotal.h"
#include "core/later/frmBatch.h"
#include "core/testing/instalaciones.h"
#include "items/CAraCall.h"
#include "items/Install.h"
#include "items/PresupDoc.h"
#include "items/TotalesItems.h"
#include "items/frmBatch.h"
#include "items/tests/declaracion_cinco.h"
#include "items/tests/registro.h"
#include "melquin/melquin.h"
#include "rt/error.h"
#include "rt/format.h"
#include "server/tests/servidor.h"

namespace {

using itemstest::kIddtCinco;
using Filas = std::vector<std::string>;

// What the scripted tariff call does with each item's budget: "ok" (coefficient 1.25),
// "docs" (asks for FACT and PREV), "2217" (raises it), "falso" (answers False).
struct Guion {
    std::map<std::string, std::string> presupuesto;
    std::vector<std::string> presupuestados;
};

class Llamada : public itemstest::RegistroCaratula {
  public:
    explicit Llamada(Guion& g) : g_(g) {}
    bool PresupuestarItem() override {
        g_.presupuestados.push_back(Nart);
        const std::string que = g_.presupuesto.count(Nart) ? g_.presupuesto[Nart] : "ok";
        if (que == "2217") rt::Raise(2217, "CAraCall.PresupuestarItem", "Mensaje 2217");
        if (que == "falso") return false;
        Martcoefic = rt::Decimal::Parse("1.25");
        if (que == "docs") {
            Documentos()->AddVar("FACT", "NO", "R1");
            Documentos()->AddVar("PREV", "SI", "R2");
        }
        return true;
    }

  private:
    Guion& g_;
};

class ValTotalBase : public servertest::Servidor {
  protected:
    coretest::PuestoPrueba puesto;
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        arancel::RegisterClasses();
        melquin::RegisterClasses();
        db->SetOperDate(itemstest::kFechaCinco);
        itemstest::GlobalesCinco(tdb.Root().Path());
        tdb.Exec("DELETE FROM ERR");
        itemstest::DeclaracionCinco(tdb);
        for (int n : {16, 38, 57, 58, 59, 1040, 1042, 2100})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // An unwritten state shows as "X".
        tdb.Exec("UPDATE ART SET CARTSTUDEV = 'X'");
        // The declaration's liquidation, which an upload drops.
        tdb.Insert("LIQ", {{"ILIQ", kIddtCinco}});
        servicios.PorDefecto(
            "sa_ktax", testsupport::Ok({{"UMM", "07"}, {"SUFV", "N"}, {"UDE", "N"}, {"MyM", "M"}}));
        servicios.PorDefecto("sd_descvor", testsupport::Ok({{"MAQUINAS"}}));

        items::Install();
        items::NuevoAraCall.Install(
            [this]() -> std::unique_ptr<items::CAraCall> { return std::make_unique<Llamada>(g); });
        in.Instala(later::TekalOfic::EnviarSegmento,
                   [this](const std::string&, const std::string& nart, int16_t tipo,
                          const std::string& red, std::string& error, bool, bool) {
                       subidos.push_back(nart + "@" + std::to_string(tipo) + "@" + red);
                       if (nart != subidaFalla) return true;
                       error = "2217";
                       return false;
                   });
        in.Instala(later::AraCallFnc::CheckSito_DB, [this](items::CAraCall& c) {
            agencias.push_back(c.Nart);
            if (agenciaFalla.count(c.Nart))
                rt::Raise(-9999, "AraCallFnc.CheckSito_DB",
                          "Falta informar las siguientes solicitudes :\nDJAI");
            return true;
        });
        InstalaEscritores();
    }
    void TearDown() override {
        if (sinCajas)
            for (const auto& b : host.Boxes())
                ADD_FAILURE() << "box: " << b.title << "|" << b.prompt;
        in.Quita();
        items::NuevoAraCall.Install(nullptr);
        items::frmBatch::gEnBatch = false;
        servertest::Servidor::TearDown();
    }

    // The tariff record's writers of the results writer: one BNF and one LQA row each;
    // LQA answers False for the item in `lqaFalla` (after writing its row).
    void InstalaEscritores() {
        namespace c = later::CAraCall;
        in.Instala(c::BeneficiosCount, [](items::CAraCallCampos&) { return 1L; });
        in.Instala(c::InfoCplCount, [](items::CAraCallCampos&) { return 0L; });
        in.Instala(c::ActualizaBNF, [this](items::CAraCallCampos& m) {
            return db->ExecuteSQL("INSERT INTO BNF (IBNF, NART) VALUES (?, ?)",
                                  {rt::Variant(m.Iddt), rt::Variant(m.Nart)});
        });
        in.Instala(c::ActualizaLQA, [this](items::CAraCallCampos& m) {
            db->ExecuteSQL("INSERT INTO LQA (ILIQ, NART) VALUES (?, ?)",
                           {rt::Variant(m.Iddt), rt::Variant(m.Nart)});
            return m.Nart != lqaFalla;
        });
        in.Instala(c::ActualizaInfCpl, [](items::CAraCallCampos&) { return true; });
        in.Instala(c::ActualizarModelos, [](items::CAraCallCampos&) { return true; });
        auto si = [](items::CAraCallCampos&, const std::string&, const std::string&) {
            return true;
        };
        in.Instala(later::CMarcarDesp::ActualizaMarcas, si);
        in.Instala(later::CMarcarDesp::ActualizaReglas, si);
        in.Instala(later::CMsgDesp::ActualizaMsgs, si);
    }

    void Control(const char* codigo) {
        tdb.Insert("PTR", {{"ctpt", "CTRLVALTOT"}, {"aptr", int16_t(1)}, {"cptrnat", codigo}});
    }
    // Only these items remain to be validated.
    void SoloInvalidos(std::set<std::string> nart) {
        for (const char* n : {"0001", "0002", "0003", "0004", "0005"})
            if (!nart.count(n)) tdb.Exec("UPDATE ART SET CARTETA = 'V' WHERE NART = ?", {n});
    }

    // Opens the form through F11's entry and clicks "&Validar Items"; `abierto` runs if the
    // form is still open afterwards (documents waiting), then the form is cancelled.
    void Corre(std::function<void(items::frmBatch&)> abierto = nullptr) {
        host.OnModal("frmBatch", [this, abierto](forms::Form& f) {
            auto& b = static_cast<items::frmBatch&>(f);
            b.cmdValidar.UserClick();
            quedoAbierto = b.IsLoaded();
            if (quedoAbierto) {
                if (abierto) abierto(b);
                b.cmdCancel.UserClick();
            }
        });
        host.OnEveryModal("frmErroresComp", [this](forms::Form& f) {
            auto& e = static_cast<frmErroresComp&>(f);
            for (int i = 1; i <= e.lstErr.ItemCount(); ++i) {
                const auto& fila = e.lstErr.Item(i);
                lista.push_back(fila.Text() + "|" + fila.SubItem(1) + "|" + fila.SubItem(2));
            }
            e.cmdOk.UserClick();
        });
        later::frmBatch::InitForm("RED-7", kIddtCinco);
    }

    // The batch log's rows: ID|OPERAC|ERRNRO|ERRDESC.
    Filas Log() {
        Filas r;
        if (!std::filesystem::exists(Globales::gPathBatchLog)) return r;
        auto rs = ado::Recordset::Create();
        rs->Open(Globales::gPathBatchLog);
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(
                UtilFnc::NzStr(rs->Value("ID")) + "|" + UtilFnc::NzStr(rs->Value("OPERAC")) + "|" +
                UtilFnc::NzStr(rs->Value("ERRNRO")) + "|" + UtilFnc::NzStr(rs->Value("ERRDESC")));
        return r;
    }
    // CARTETA/CARTSTUDEV of each item, in NART order.
    Filas Estados() {
        Filas r;
        auto rs = tdb.Query("SELECT NART, CARTETA, CARTSTUDEV FROM ART ORDER BY NART");
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(UtilFnc::NzStr(rs->Value("NART")) + " " +
                        UtilFnc::NzStr(rs->Value("CARTETA")) + "/" +
                        UtilFnc::NzStr(rs->Value("CARTSTUDEV")));
        return r;
    }
    Filas Documentos() {
        Filas r;
        auto rs = PresupDoc::Abre();
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(UtilFnc::NzStr(rs->Value("NARTEXT")) + " " +
                        UtilFnc::NzStr(rs->Value("TAG")) + " " +
                        UtilFnc::NzStr(rs->Value("RTAARA")));
        return r;
    }
    long Liquidacion() { return tdb.Count("LIQ", "ILIQ = ?", {kIddtCinco}); }
    std::string Art(const char* nart, const char* columna) {
        return tdb.Scalar(std::string("SELECT ") + columna + " FROM ART WHERE NART = ?", {nart})
            .ToString();
    }
    std::vector<std::string> Pantallas() {
        std::vector<std::string> r;
        for (const auto& f : host.Forms()) r.push_back(f.name);
        return r;
    }

    coretest::Instalaciones in;
    Guion g;
    std::vector<std::string> subidos, agencias;
    std::set<std::string> agenciaFalla;
    std::string subidaFalla, lqaFalla;
    Filas lista;
    bool quedoAbierto = false;
    // Every case but those that look at their boxes shows none.
    bool sinCajas = true;
};

class ValTotal : public testsupport::OnEngine<ValTotalBase> {};

// The three failing fields of item 0002, in the order of the checks.
const Filas kFallas2 = {"0002|CARTPAYPRC|2090|2090 - Mensaje 2090",
                        "0002|MARTJUDED|4050|4050 - Mensaje 4050",
                        "0002|CARTUNTDCL|2101|2101 - Mensaje 2101"};
const std::string kGea3 =
    "0003|Validación GEA|fValida_RefCompuestos|Destinación no parametrizada en GEA.";
const std::string kPresup4 = "0004|Presupuestando|2217|Mensaje 2217";

// The five items: 0001 passes without documents, 0002 fails three fields, 0003 has no GEA
// row, 0004's budget raises 2217, 0005 passes asking for two documents.
struct CasoSwitch {
    const char* codigo;
    Filas estados;
    std::vector<std::string> agencias;
};

class ValTotalSwitch : public testsupport::OnEngineWith<ValTotalBase, CasoSwitch> {};

TEST_P(ValTotalSwitch, FiveItemsEndOnTheDocumentsFrame) {
    const CasoSwitch& c = std::get<1>(GetParam());
    Control(c.codigo);
    g.presupuesto = {{"0004", "2217"}, {"0005", "docs"}};
    Filas log, docs;
    std::string titulo;
    bool validar = true;
    int lineas = 0;
    Corre([&](items::frmBatch& f) {
        log = Log();
        docs = Documentos();
        titulo = f.docs.fraDocs.Caption();
        validar = f.cmdValidar.Enabled();
        lineas = f.docs.lstBody.ItemCount();
        EXPECT_TRUE(f.docs.fraDocs.Visible());
    });
    ASSERT_TRUE(quedoAbierto);
    Filas esperado = kFallas2;
    esperado.push_back(kGea3);
    esperado.push_back(kPresup4);
    EXPECT_EQ(log, esperado);
    EXPECT_EQ(docs, (Filas{"0005 FACT NO", "0005 PREV SI"}));
    EXPECT_EQ(titulo, "Documentos - Item: 0005 - Estado: INVALIDO");
    EXPECT_EQ(lineas, 2);
    EXPECT_FALSE(validar);
    EXPECT_EQ(Estados(), c.estados);
    EXPECT_EQ(agencias, c.agencias);
    EXPECT_EQ(g.presupuestados, (std::vector<std::string>{"0001", "0004", "0005"}));
    // The positions were asked of the customs server.
    ASSERT_FALSE(servicios.Pedidos("sa_ktax").empty());
    EXPECT_EQ(servicios.Pedidos("sa_ktax")[0][0],
              (std::vector<std::string>{"8471.30.00.100", "20240315"}));
    // Only 0001 is uploaded (the documents frame uploads 0005), so the liquidation goes.
    EXPECT_EQ(subidos, (std::vector<std::string>{"0001@1@RED-7"}));
    EXPECT_EQ(Liquidacion(), 0);
    // The stored results and the coefficient of the budgeted items.
    EXPECT_EQ(tdb.Count("BNF", "NART IN ('0001', '0005')"), 2);
    EXPECT_EQ(tdb.Count("BNF", "NART = '0004'"), 0);
    EXPECT_EQ(Art("0005", "MARTCOEFIC"), "1,25");
    // The cancel of the documents frame closes the form and drops the file.
    EXPECT_FALSE(PresupDoc::Existe());
    EXPECT_FALSE(items::frmBatch::gEnBatch);
}

TEKAL_ON_BOTH_ENGINES_WITH(
    ValTotalSwitch, [](const auto& info) { return std::to_string(info.index); },
    ::testing::Values(
        // On: the failed budget is written invalid and gets no agencies check.
        CasoSwitch{
            "S", {"0001 V/V", "0002 I/I", "0003 I/X", "0004 I/I", "0005 I/X"}, {"0001", "0005"}},
        // Off: the agencies are checked all the same; the state is not written.
        CasoSwitch{"N",
                   {"0001 V/V", "0002 I/I", "0003 I/X", "0004 I/X", "0005 I/X"},
                   {"0001", "0004", "0005"}}));

TEST_P(ValTotal, WithoutDocumentsTheErrorListFollows) {
    Control("S");
    g.presupuesto = {{"0004", "2217"}};
    subidaFalla = "0005";
    Corre();
    EXPECT_FALSE(quedoAbierto);
    // The list shows ID, operation and text, the log's rows in order; the log is gone.
    Filas esperado;
    for (const std::string& f : kFallas2) {
        const auto a = f.find('|', 5), b = f.find('|', a + 1);
        esperado.push_back(f.substr(0, a) + f.substr(b));
    }
    esperado.push_back("0003|Validación GEA|Destinación no parametrizada en GEA.");
    esperado.push_back("0004|Presupuestando|Mensaje 2217");
    esperado.push_back("0005|Enviando Datos al Servidor|2217 - Mensaje 2217");
    EXPECT_EQ(lista, esperado);
    EXPECT_FALSE(std::filesystem::exists(Globales::gPathBatchLog));
    EXPECT_EQ(subidos, (std::vector<std::string>{"0001@1@RED-7", "0005@1@RED-7"}));
    EXPECT_EQ(Estados(), (Filas{"0001 V/V", "0002 I/I", "0003 I/X", "0004 I/I", "0005 I/I"}));
    EXPECT_EQ(Liquidacion(), 0);
}

// 0001's stored insurance and freight (90, 45) become its shares (40, 20) with its batch
// update: the later items' sums over the other items are the table's, as a re-sum of it
// gives them at that moment, so 0002 stays within the cover and the last item 0005 keeps
// its own shares.
TEST_P(ValTotal, TheOtherItemsSumsCountWhatTheRunWroteOfTheEarlierItems) {
    Control("S");
    tdb.Exec("UPDATE ART SET MARTASS = 90, MARTFLE = 45 WHERE NART = '0001'");
    Filas vistas, resumadas;
    in.Instala(later::AraCallFnc::CheckSito_DB, [&](items::CAraCall& c) {
        for (const char* columna : {"MARTFOB", "MARTASS", "MARTFLE"}) {
            const std::string caso = c.Nart + " " + columna + " ";
            vistas.push_back(caso + rt::FormatInvariant(ItemDb::SumaOtros(columna, c.Nart), 2));
            const rt::Variant suma = tdb.Scalar(
                std::string("SELECT SUM(") + columna +
                    ") FROM ART WHERE IDDT = ? AND (CARTTYP IS NULL OR CARTTYP <> 'G') AND "
                    "(NARTEXT IS NULL OR NARTEXT <> ?)",
                {kIddtCinco, c.Nart});
            resumadas.push_back(caso + rt::FormatInvariant(UtilFnc::NzDec(suma), 2));
        }
        return true;
    });
    Corre();
    EXPECT_EQ(vistas.size(), 9u);
    EXPECT_EQ(vistas, resumadas);
    Filas esperado;
    for (const std::string& f : kFallas2) {
        const auto a = f.find('|', 5), b = f.find('|', a + 1);
        esperado.push_back(f.substr(0, a) + f.substr(b));
    }
    esperado.push_back("0003|Validación GEA|Destinación no parametrizada en GEA.");
    EXPECT_EQ(lista, esperado);
    for (const char* nart : {"0001", "0005"})
        EXPECT_EQ(Art(nart, "MARTASS") + "/" + Art(nart, "MARTFLE"),
                  std::string(nart) == "0001" ? "40/20" : "20/10")
            << nart;
}

// Opening: 9094 only when the destination type asks for gross-income data and the
// declaration has none valid; a documents file of an earlier opening is deleted.
TEST_P(ValTotal, OpeningWarnsOfGrossIncomeAndDropsAnEarlierDocumentsFile) {
    sinCajas = false;
    tdb.Insert("ERR", {{"NUMERO", 9094}, {"MENSAJE", "Mensaje 9094"}});
    for (const char* requiere : {"S", "N"}) {
        SCOPED_TRACE(requiere);
        tdb.Exec("UPDATE STA SET CSTAINGBT = ?", {requiere});
        auto rs = PresupDoc::Nuevo();
        PresupDoc::Guarda(*rs);
        ASSERT_TRUE(PresupDoc::Existe());
        bool existia = true;
        std::string declaracion;
        host.OnModal("frmBatch", [&](forms::Form& f) {
            existia = PresupDoc::Existe();
            declaracion = static_cast<items::frmBatch&>(f).lblDeclara.Caption();
            static_cast<items::frmBatch&>(f).cmdSalir.UserClick();
        });
        const size_t antes = host.Boxes().size();
        later::frmBatch::InitForm("RED-7", kIddtCinco);
        EXPECT_FALSE(existia);
        EXPECT_EQ(declaracion, kIddtCinco);
        std::vector<std::string> cajas;
        for (size_t i = antes; i < host.Boxes().size(); ++i)
            cajas.push_back(host.Boxes()[i].prompt);
        EXPECT_EQ(cajas, std::string(requiere) == "S"
                             ? std::vector<std::string>{"9094 - Mensaje 9094"}
                             : std::vector<std::string>{});
    }
    EXPECT_TRUE(Log().empty());
}

// An unexpected error ends the run: "Error [n]: description", the form closes, the flag
// is down, and the items written before keep their state.
TEST_P(ValTotal, AnErrorOfTheRunIsShownAndClosesTheForm) {
    sinCajas = false;
    Control("S");
    // Once 0001 is budgeted the advantages' table is gone: 0002's advantages check fails.
    in.Instala(later::AraCallFnc::CheckSito_DB, [this](items::CAraCall&) {
        tdb.Exec("DROP TABLE SRG");
        return true;
    });
    bool enLote = false;
    host.OnModal("frmBatch", [&](forms::Form& f) {
        static_cast<items::frmBatch&>(f).cmdValidar.UserClick();
        enLote = items::frmBatch::gEnBatch;
        quedoAbierto = f.IsLoaded();
    });
    later::frmBatch::InitForm("RED-7", kIddtCinco);
    EXPECT_FALSE(quedoAbierto);
    EXPECT_FALSE(enLote);
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].title, "VOR - Error");
    EXPECT_EQ(host.Boxes()[0].prompt.rfind("Error [", 0), 0u) << host.Boxes()[0].prompt;
    // 0001 was uploaded before the error; the log holds 0002's rows written before it.
    EXPECT_EQ(Estados()[0], "0001 V/V");
    EXPECT_EQ(Log(), kFallas2);
}

TEST_P(ValTotal, AllValidatedClosesAtOnceWithNothingWritten) {
    SoloInvalidos({});
    Corre();
    EXPECT_FALSE(quedoAbierto);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(subidos.empty());
    EXPECT_EQ(Pantallas(), (std::vector<std::string>{"frmBatch"}));
    EXPECT_FALSE(PresupDoc::Existe());
}

TEST_P(ValTotal, CancelInTheSecondItemKeepsTheFirstAndShowsNoList) {
    Control("S");
    bool pulsado = false;
    host.OnDoEvents([&] {
        auto* f = items::frmBatch::Actual();
        if (!pulsado && f && f->fraDeclara.Caption().find("0002") != std::string::npos) {
            pulsado = true;
            f->cmdCancel.UserClick();
        }
    });
    Corre();
    EXPECT_TRUE(pulsado);
    EXPECT_FALSE(quedoAbierto);
    EXPECT_EQ(Estados(), (Filas{"0001 V/V", "0002 I/X", "0003 I/X", "0004 I/X", "0005 I/X"}));
    EXPECT_EQ(subidos, (std::vector<std::string>{"0001@1@RED-7"}));
    EXPECT_EQ(Pantallas(), (std::vector<std::string>{"frmBatch"}));
    // A cancelled run keeps the liquidation and drops the documents file.
    EXPECT_EQ(Liquidacion(), 1);
    EXPECT_FALSE(PresupDoc::Existe());
}

TEST_P(ValTotal, AFailedStorageLeavesTheItemsRowsAsTheyWereAndIsNotUploaded) {
    Control("S");
    SoloInvalidos({"0001"});
    tdb.Insert("BNF", {{"IBNF", kIddtCinco}, {"NART", "0001"}, {"CBNFTAX", "ANTES"}});
    tdb.Exec("UPDATE ART SET MARTCOEFIC = 7, CARTPRO = 'VIEJO' WHERE NART = '0001'");
    lqaFalla = "0001";
    Corre();
    EXPECT_EQ(lista, (Filas{"0001|Actualizando|[0] "}));
    // The earlier results, the coefficient and the result columns stay.
    EXPECT_EQ(tdb.Count("BNF", "NART = '0001'"), 1);
    EXPECT_EQ(tdb.Count("BNF", "CBNFTAX = 'ANTES'"), 1);
    EXPECT_EQ(tdb.Count("LQA", "NART = '0001'"), 0);
    EXPECT_EQ(Art("0001", "MARTCOEFIC"), "7");
    EXPECT_EQ(Art("0001", "CARTPRO"), "VIEJO");
    EXPECT_TRUE(subidos.empty());
    EXPECT_EQ(Estados()[0], "0001 I/I");
    EXPECT_EQ(Liquidacion(), 1);
}

// 0001 carries a prohibited field and fails another check, so its changes (the field
// emptied, its insurance and freight prorated from 39 and 19) wait for a later batch
// update. 0002's batch update writes them, but 0002's results storage fails and its
// transaction is rolled back: they are pending again and reach ART with 0003's, while
// 0002's own row stays as it was.
TEST_P(ValTotal, AFailedStorageLeavesTheEarlierItemsChangesForTheNextBatchUpdate) {
    Control("S");
    SoloInvalidos({"0001", "0002", "0003"});
    tdb.Exec("UPDATE GEA SET CARTUSO = 'P'");
    tdb.Exec(
        "UPDATE ART SET CARTUSO = 'N', CARTPAYPRC = '999', MARTASS = 39, MARTFLE = 19 "
        "WHERE NART = '0001'");
    // 0002 and 0003 pass every check.
    tdb.Exec(
        "UPDATE ART SET CARTUNTDCL = '07', CARTPAYPRC = '203', MARTAJUDED = 0 "
        "WHERE NART = '0002'");
    tdb.Exec("UPDATE ART SET CARTTYP = 'A' WHERE NART = '0003'");
    lqaFalla = "0002";
    Corre();
    EXPECT_EQ(lista, (Filas{"0001|CARTPAYPRC|2090 - Mensaje 2090", "0002|Actualizando|[0] "}));
    EXPECT_EQ(Art("0001", "CARTUSO"), "");
    EXPECT_EQ(Art("0001", "MARTASS") + "/" + Art("0001", "MARTFLE"), "40/20");
    EXPECT_TRUE(tdb.Scalar("SELECT MARTCOEFIC FROM ART WHERE NART = '0002'").IsNull());
    EXPECT_EQ(Art("0003", "MARTCOEFIC"), "1,25");
    EXPECT_EQ(Estados(), (Filas{"0001 I/I", "0002 I/I", "0003 V/V", "0004 V/X", "0005 V/X"}));
    EXPECT_EQ(subidos, (std::vector<std::string>{"0003@1@RED-7"}));
}

// A budget that answers False without an error (an event's answer stopped it) adds no row
// of its own; the item is neither stored nor uploaded and, with the switch on, invalid.
TEST_P(ValTotal, ABudgetThatAnswersFalseLogsNothingItself) {
    Control("S");
    SoloInvalidos({"0001"});
    g.presupuesto = {{"0001", "falso"}};
    Corre();
    EXPECT_TRUE(lista.empty());
    EXPECT_EQ(Estados()[0], "0001 I/I");
    EXPECT_TRUE(subidos.empty());
    EXPECT_EQ(tdb.Count("BNF"), 0);
}

// An item whose agencies check fails: its documents never enter the documents file and
// its results are not stored, whichever the switch; only the switch on writes it invalid.
TEST_P(ValTotal, AFailedAgencyCheckLeavesNoDocumentsNorResults) {
    for (const char* codigo : {"S", "N"}) {
        SCOPED_TRACE(codigo);
        tdb.Exec("DELETE FROM PTR WHERE ctpt = 'CTRLVALTOT'");
        tdb.Exec("UPDATE ART SET CARTETA = 'I', CARTSTUDEV = 'X'");
        Control(codigo);
        SoloInvalidos({"0005"});
        g.presupuesto = {{"0005", "docs"}};
        agenciaFalla = {"0005"};
        lista.clear();
        Corre();
        EXPECT_FALSE(quedoAbierto);
        EXPECT_EQ(lista, (Filas{"0005|Terceros Organismos|Falta informar las siguientes "
                                "solicitudes :\nDJAI"}));
        EXPECT_EQ(tdb.Count("BNF"), 0);
        EXPECT_EQ(Estados()[4], std::string(codigo) == "S" ? "0005 I/I" : "0005 I/X");
    }
}

// The form's answers to the tariff call's events: a loader's error is one log row under the
// event's operation text; a manual liquidation is refused with 58.
TEST_P(ValTotal, TheTariffCallsEventsAreAnsweredFromTheLocalTables) {
    namespace a = later::AraCallFnc;
    std::string respuesta;
    auto cargador = [&](items::CAraCallCampos&) {
        if (respuesta == "error")
            rt::Raise(-9999, "GetRs", "No se encuentra la información de los subítems");
        return respuesta == "si";
    };
    in.Instala(a::TotalAraSBT_DB, cargador);
    in.Instala(a::TotalARANoSBT, [](items::CAraCallCampos&) -> bool { rt::Raise(5, "x", "no"); });
    items::frmBatch f;
    f.gAraCall = std::make_unique<Llamada>(g);
    f.gAraCall->nartext = "0007";
    f.gAraCall->CArtSBItem = "S";
    struct Caso {
        const char* respuesta;
        bool cancel;
    };
    for (const Caso& c : {Caso{"si", false}, Caso{"no", true}, Caso{"error", true}}) {
        respuesta = c.respuesta;
        bool cancel = false;
        f.LoadTotals(cancel);
        EXPECT_EQ(cancel, c.cancel) << c.respuesta;
    }
    bool cancel = false;
    f.CallLiqM(cancel);
    EXPECT_TRUE(cancel);
    cancel = false;
    f.CallLiqMan(cancel);
    EXPECT_TRUE(cancel);
    std::string caption = "Presupuestando...";
    int16_t pct = 70;
    f.Progress(caption, pct);
    EXPECT_EQ(f.lblProgres.Caption(), "Presupuestando...");
    EXPECT_EQ(f.barra.Value(), 70);
    EXPECT_EQ(Log(),
              (Filas{"0007|Cargando Totales|-9999|No se encuentra la información de los subítems",
                     "0007|Liquidación Manual [LiqM]|58|Mensaje 58",
                     "0007|Liquidación Manual [LMan]|58|Mensaje 58"}));
}

TEST_P(ValTotal, ProgresoFillsTheBarRunsTheEventsOnceAndStartsAgain) {
    items::frmBatch f;
    int vueltas = 0;
    host.OnDoEvents([&] { ++vueltas; });
    f.Progreso("a", 90);
    EXPECT_EQ(f.barra.Value(), 90);
    EXPECT_EQ(vueltas, 0);
    f.Progreso("b", 10);
    EXPECT_EQ(f.barra.Value(), 0);
    EXPECT_EQ(vueltas, 1);
    EXPECT_EQ(f.lblProgres.Caption(), "b");
}

// One stage rule at a time on item 0001 (the others validated, or 0001 and 0005): the log
// rows the run leaves and a column of ART afterwards.
struct CasoEtapa {
    const char* nombre;
    std::set<std::string> invalidos;
    std::vector<std::string> sql;
    bool sufijosEnPosicion;
    Filas log;
    const char* nart;
    const char* columna;
    const char* valor;
};

class ValTotalEtapa : public testsupport::OnEngineWith<ValTotalBase, CasoEtapa> {};

TEST_P(ValTotalEtapa, LogsAndWrites) {
    const CasoEtapa& c = std::get<1>(GetParam());
    Control("S");
    SoloInvalidos(c.invalidos);
    for (const std::string& q : c.sql) tdb.Exec(q);
    if (c.sufijosEnPosicion)
        servicios.Responde("sa_ktax", {"8471.30.00.100", "20240315"},
                           testsupport::Ok({{"UMM", "07"}, {"SUFV", "S"}, {"UDE", "N"}}));
    Corre();
    Filas log;
    for (const std::string& f : lista) log.push_back(f);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(Art(c.nart, c.columna), c.valor);
}

TEKAL_ON_BOTH_ENGINES_WITH(
    ValTotalEtapa, [](const auto& i) { return std::string(std::get<1>(i.param).nombre); },
    ::testing::Values(
        // A FOB of 0 where the FOB is prohibited: the whole-item 2134 is not logged, and the
        // item goes on to its budget and upload.
        CasoEtapa{"FobCeroProhibido",
                  {"0001"},
                  {"UPDATE ART SET MARTFOB = 0 WHERE NART = '0001'",
                   "UPDATE GEA SET MARTFOB = 'P' WHERE CARTTYP = 'A'"},
                  false,
                  {},
                  "0001",
                  "CARTETA",
                  "V"},
        // Optional, the rule does not run for 0, but the whole-item rule logs 2134.
        CasoEtapa{"FobCeroOpcional",
                  {"0001"},
                  {"UPDATE ART SET MARTFOB = 0 WHERE NART = '0001'",
                   "UPDATE GEA SET MARTFOB = 'F' WHERE CARTTYP = 'A'"},
                  false,
                  {"0001|MONTOS|2134 - Mensaje 2134"},
                  "0001",
                  "CARTETA",
                  "I"},
        // A prohibited field of an item that fails reaches ART with the next item's batch
        // update.
        CasoEtapa{"ProhibidoDeUnItemQueFalla",
                  {"0001", "0005"},
                  {"UPDATE ART SET CARTUSO = 'N', CARTPAYPRC = '999' WHERE NART = '0001'",
                   "UPDATE GEA SET CARTUSO = 'P'"},
                  false,
                  {"0001|CARTPAYPRC|2090 - Mensaje 2090"},
                  "0001",
                  "CARTUSO",
                  ""},
        // The item's own suffixes on a position that takes none.
        CasoEtapa{"SufijosNoAdmitidos",
                  {"0001"},
                  {"INSERT INTO SBT (IDDT, NART, ISBT, CSBTSVL) VALUES ('17001IC04000001K', "
                   "'0001', '0000', 'AA(00)MARCA')"},
                  false,
                  {"0001|Sufijos|1042 - Mensaje 1042"},
                  "0001",
                  "CARTSTUDEV",
                  "I"},
        // A position that takes suffixes and an item without them.
        CasoEtapa{"SufijosFaltan",
                  {"0001"},
                  {},
                  true,
                  {"0001|Sufijos|1040 - Mensaje 1040"},
                  "0001",
                  "CARTSTUDEV",
                  "I"},
        // A destination type listed in SINSUFVAL asks for none: the item passes (its
        // position's cached suffixes stored).
        CasoEtapa{"SufijosNoPedidos",
                  {"0001"},
                  {"INSERT INTO PTR (ctpt, aptr, cptrnat) VALUES ('SINSUFVAL', 1, 'IC04')",
                   "INSERT INTO SUFVAL (SUFVAL, VOR, NRO_SUF, TEKALID) VALUES ('AA(00)', "
                   "'8471.30.00.100G', 1, 'TK-PRUEBA')"},
                  true,
                  {},
                  "0001",
                  "CARTETA",
                  "V"},
        // No error and no documents: the cover adjustment gives 0001 (its freight emptied
        // where prohibited) the 0.05 the other items leave of the cover's 50.
        CasoEtapa{"AjusteDeCaratula",
                  {"0001"},
                  {"UPDATE GEA SET MARTFLE = 'P' WHERE CARTTYP = 'A'",
                   "UPDATE ART SET MARTFLE = 14.95 WHERE NART = '0003'",
                   "UPDATE ART SET MARTFLE = 25 WHERE NART = '0002'"},
                  false,
                  {},
                  "0001",
                  "MARTFLE",
                  "0,05"}));

TEKAL_ON_BOTH_ENGINES(ValTotal);

}  // namespace
