// The item form's commands, the item store and the item delete, in the scripted host,
// with stand-ins of the members other groups build: the writers of the dependent tables
// write real rows through the program's database object, so that what one store leaves
// behind, and what a failure rolls back, is read back from the tables.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/BMain.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BCompartido.h"
#include "core/later/BatchFnc.h"
#include "core/later/Componentes.h"
#include "core/later/FDescItem.h"
#include "core/later/FItem.h"
#include "core/later/TekalOfic.h"
#include "core/testing/base_caida.h"
#include "core/testing/caja_con_pista.h"
#include "core/testing/cliente_farlo.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "forms/form.h"
#include "items/BatchFnc.h"
#include "items/FItem.h"
#include "items/Install.h"
#include "items/frmDescrip.h"
#include "items/tests/indicador.h"
#include "items/tests/reglas.h"
#include "rt/date.h"
#include "rt/error.h"
#include "testsupport/item_fixtures.h"
#include "testsupport/scripted_host.h"

namespace {

using dorquin::CK_TypeUse;

constexpr const char* kIddtFitemGuarda = "17001IC04000001K";
constexpr const char* kPosicion = "8471.30.00.100A";

// A writer of a dependent table: its table, the columns of the declaration and of the
// item, and whether it replaces the item's rows itself.
struct Tabla {
    const char* escritor;
    const char* tabla;
    const char* clave;
    const char* item;
    bool propia;
};
// In the order of the store, then OK's budget results.
const Tabla kTablas[] = {
    {"FItem.Actualiza_SRG", "SRG", "ISRG", "NART", false},
    {"FItem.Actualiza_CPL", "CPL", "ICPL", "NART", false},
    {"BatchFnc.Actualiza_DSC", "DSC", "IDDT", "NART", false},
    {"BatchFnc.Actualiza_DCN", "DCN", "IDCN", "NDCNART", true},
    {"BatchFnc.Actualiza_CID", "CID", "IDDT", "NART", true},
    {"BatchFnc.Actualiza_AFI", "AFI", "IDDT", "NART", true},
    {"BatchFnc.Actualiza_RTL", "RTL", "IDDT", "NART", true},
    {"BatchFnc.Actualiza_DSN", "DSN", "IDDT", "NART", true},
    {"BatchFnc.Actualiza_SVL", "SVL", "IDDT", "NART", false},
    {"FItem.Actualiza_SBT", "SBT", "IDDT", "NART", false},
    {"BatchFnc.Actualiza_SBT_ITEM", "SBT", "IDDT", "NART", false},
    {"CMarcarDesp.ActualizaMarcas", "MRK", "IDDT", "NART", false},
    {"CMarcarDesp.ActualizaReglas", "RGD", "IDDT", "NART", false},
    {"CMsgDesp.ActualizaMsgs", "LMSG", "IDDT", "NART", false},
    {"CAraCall.ActualizarModelos", "MAPL", "IDDT", "NART", false},
    {"BatchFnc.Actualiza_DCP", "DCP", "IDDT", "CCUP", true},
    {"CAraCall.ActualizaBNF", "BNF", "IBNF", "NART", false},
    {"CAraCall.ActualizaDVD", "DVD", "IDVD", "NART", false},
    {"CAraCall.ActualizaLQA", "LQA", "ILIQ", "NART", false},
};

enum class Falla { Ninguna, Falso, Error };

class GuardaBase : public coretest::CoreDb {
  protected:
    coretest::PuestoPrueba puesto;
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
        items::Install();
        Globales::gIddt = kIddtFitemGuarda;
        Globales::gTipoDest = "IC04";
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        Globales::gPacOri = "S";
        // Gathered and sent in one statement a table.
        testsupport::RowBatch filas(tdb);
        for (const auto& [grupo, opcion, codigo, desc] :
             {std::tuple{"STADDT", 1, "V", "VALIDO"}, std::tuple{"STADDT", 2, "I", "INVALIDO"},
              std::tuple{"TABON", 1, "S", "SI"}, std::tuple{"TABON", 2, "N", "NO"}})
            filas.Insert("PTR", {{"ctpt", grupo},
                                 {"aptr", int16_t(opcion)},
                                 {"cptrnat", codigo},
                                 {"lptrnat", desc}});
        for (int n : {2121, 2134, 2210, 6003, 6005})
            filas.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        filas.Insert("STA", {{"ISTA", "IC04"},
                             {"DSTAEFF", rt::Date(2000, 1, 1)},
                             {"DSTAFIN", rt::Date(3001, 1, 1)},
                             {"CSTAINGBT", "N"}});
        filas.Insert("DDT", {{"IDDT", kIddtFitemGuarda}, {"CDDTSTUBUL", "V"}, {"CDDTSTUDEV", "V"}});
        // The position's value suffixes are cached: the store asks no server.
        filas.Insert("SUFVAL", {{"SUFVAL", "AA"},
                                {"VOR", kPosicion},
                                {"NRO_SUF", 1},
                                {"TEKALID", coretest::kPuestoPrueba}});
        filas.Insert("LIQ", {{"ILIQ", kIddtFitemGuarda}});
        filas.Send();

        InstalaForm();
        InstalaComandos();
        InstalaEscritores();
        FMain::Principal();
    }
    void TearDown() override {
        FMain::Reinicia();
        in.Quita();
        later::FItem::InitForm.Install(nullptr);
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }

    // What the form needs to open and load an item.
    void InstalaForm() {
        itemstest::AceptaReglasDeCampos(in);
        in.Instala(later::BCompartido::CodigoIndicador, itemstest::CodigoIndicador);
        in.Instala(later::CAraCall::InitItem, [](const std::string&) { return true; });
        in.Instala(later::BatchFnc::SetItemModif, [this](forms::Form& f, bool m) {
            if (m) static_cast<items::FItem&>(f).gNoUpdate = false;
            modif.push_back(m);
        });
        for (auto* e :
             {&later::FItem::CargaCancel, &later::FItem::CargaVentajas, &later::FItem::CargaInfoAd,
              &later::FItem::CargoSubItm, &later::FItem::CargaCtc, &later::FItem::CargaAfi,
              &later::FItem::CargoRtlyDSN})
            in.Instala(*e, [](forms::Form&) {});
        for (auto* e : {&later::CMarcarDesp::LoadMarcas, &later::CMarcarDesp::LoadReglas})
            in.Instala(*e, [](const std::string&, const std::string&) {});
        in.Instala(later::FItem::SetDescValida, [](bool) {});
        in.Instala(later::BatchFnc::ProrrateaMontosItem,
                   [](const rt::Decimal&, rt::Decimal&, rt::Decimal&, rt::Decimal&, rt::Decimal&,
                      rt::Decimal&, const rt::Decimal&, const std::string&) {});
    }

    // OK's checks, the closing, the connection and the upload.
    void InstalaComandos() {
        in.Instala(later::Componentes::TekalSp, [] {
            return std::make_shared<coretest::ClienteFarlo>(coretest::kPuestoPrueba, "T");
        });
        in.Instala(later::TekalOfic::EnviarSegmento,
                   [this](const std::string& iddt, const std::string& nart, int16_t tipo,
                          const std::string& red, std::string&, bool, bool) {
                       // Nothing is written while the server is asked.
                       EXPECT_FALSE(db->EnTransaccion());
                       orden.push_back("EnviarSegmento " + std::to_string(tipo) + " " + iddt + " " +
                                       nart + " " + red);
                       return subidaAceptada;
                   });
        in.Instala(later::FItem::LimpiaVedidoz, [this](forms::Form& f) {
            orden.push_back("LimpiaVedidoz");
            f.Unload();
        });
        in.Instala(
            later::BatchFnc::ValidaMontosItem,
            [this](const rt::Decimal& fob, const rt::Decimal&, const rt::Decimal&,
                   const rt::Decimal&, const std::string&, const rt::Decimal&, const std::string&,
                   const rt::Decimal&, const std::string&, const rt::Decimal&, int32_t& r) {
                EXPECT_EQ(fob, rt::Decimal::Parse("1234.56"));
                r = regla;
                return regla == 0;
            });
        in.Instala(later::CCtc::CalculoMinIns, [this](CCtc&, const rt::Decimal& cantidad) {
            orden.push_back("CalculoMinIns " + cantidad.ToString());
        });
        in.Instala(later::BatchFnc::ValidaInsumosPlaza,
                   [this](forms::Form&, const std::string&, const std::string&, CCtc&) {
                       return insumosOk;
                   });
        in.Instala(
            later::BatchFnc::ValidaCancelaciones,
            [this](forms::Form&, const std::string&, const std::string& pos, const std::string&,
                   const rt::Decimal&, int16_t, const std::string&, CCtc&, const std::string&,
                   const std::string&, const std::string&, const rt::Decimal&, const std::string&,
                   const rt::Decimal&, const std::string&, const std::string& sufijos) {
                orden.push_back("ValidaCancelaciones " + pos + " [" + sufijos + "]");
                return cancelacionesOk;
            });
        in.Instala(later::FItem::ValidaSubItems, [this](forms::Form&) { return subitemsOk; });
        in.Instala(later::FItem::ExisteRegEnCanc, [this](forms::Form&, const std::string& iddt) {
            orden.push_back("ExisteRegEnCanc " + iddt);
            return false;
        });
    }

    // The writers, each adding one row of the item (those that replace their rows delete
    // them first, in a transaction of their own), failing as `fallas` says.
    void InstalaEscritores() {
        using later::CAraCall::ActualizarModelos;
        for (auto* e : {&later::FItem::Actualiza_SRG, &later::FItem::Actualiza_CPL,
                        &later::FItem::Actualiza_SBT, &later::BatchFnc::Actualiza_DCN,
                        &later::BatchFnc::Actualiza_CID, &later::BatchFnc::Actualiza_AFI,
                        &later::BatchFnc::Actualiza_RTL, &later::BatchFnc::Actualiza_DSN})
            in.Instala(*e, [this, e](forms::Form&) { return Escribe(e->Nombre()); });
        in.Instala(later::BatchFnc::Actualiza_DCP,
                   [this](const std::string& iddt, const std::string&, const std::string&,
                          const std::string&, const std::string&) {
                       EXPECT_EQ(iddt, kIddtFitemGuarda);
                       return Escribe("BatchFnc.Actualiza_DCP");
                   });
        for (auto* e : {&later::BatchFnc::Actualiza_DSC, &later::CAraCall::ActualizaBNF,
                        &later::CAraCall::ActualizaDVD, &later::CAraCall::ActualizaLQA,
                        &later::CAraCall::ActualizarModelos})
            in.Instala(*e, [this, e](items::CAraCallCampos&) { return Escribe(e->Nombre()); });
        in.Instala(later::BatchFnc::Actualiza_SVL,
                   [this](const std::string& iddt, const std::string& nart) {
                       EXPECT_EQ(iddt + " " + nart, kIddtFitemGuarda + (" " + nartItem));
                       return Escribe("BatchFnc.Actualiza_SVL");
                   });
        for (auto* e : {&later::CMarcarDesp::ActualizaMarcas, &later::CMarcarDesp::ActualizaReglas,
                        &later::CMsgDesp::ActualizaMsgs})
            in.Instala(*e, [this, e](items::CAraCallCampos& m, const std::string& iddt,
                                     const std::string& nart) {
                EXPECT_EQ(iddt + " " + nart, m.Iddt + " " + m.Nart);
                EXPECT_EQ(iddt + " " + nart, kIddtFitemGuarda + (" " + nartItem));
                return Escribe(e->Nombre());
            });
        in.Instala(later::BatchFnc::Actualiza_SBT_ITEM,
                   [this](const std::string&, const std::string&, const std::string& suf,
                          const std::string& ean) {
                       EXPECT_EQ(suf, "AA-BB");
                       EXPECT_EQ(ean, ean_);
                       return Escribe("BatchFnc.Actualiza_SBT_ITEM");
                   });
        in.Instala(later::CAraCall::CalcMomentoImponible,
                   [](items::CAraCallCampos& m) { m.Dartimponi = "15/03/2024"; });
        in.Instala(later::BatchFnc::ActualizaResultadosART,
                   [this](items::CAraCallCampos& m, ado::Recordset& r) {
                       Falla f = fallas["BatchFnc.ActualizaResultadosART"];
                       if (f == Falla::Error) rt::Raise(3000, "prueba", "falla inyectada");
                       r.SetValue("IDDT", Globales::gIddt);
                       r.SetValue("NART", m.Nart);
                       r.SetValue("DARTIMPONI", m.Dartimponi);
                       r.SetValue("CARTPRO", "P1");
                   });
        in.Instala(later::CAraCall::DocumentosCount,
                   [this](items::CAraCallCampos&) { return documentos; });
        in.Instala(later::CAraCall::BeneficiosCount,
                   [this](items::CAraCallCampos&) { return beneficios; });
        in.Instala(later::FItem::SbtWhitCodEan, [this](forms::Form&) {
            orden.push_back("SbtWhitCodEan");
            return subitemsConEan;
        });
    }

    bool Escribe(const std::string& escritor) {
        orden.push_back(escritor);
        const Tabla* t = nullptr;
        for (const Tabla& x : kTablas)
            if (escritor == x.escritor) t = &x;
        const Falla falla = fallas[escritor];
        CDataBase::Transaccion tx(*db);
        const std::vector<rt::Variant> clave = {rt::Variant(kIddtFitemGuarda),
                                                rt::Variant(nartItem)};
        if (t->propia)
            db->ExecuteSQL(std::string("DELETE FROM ") + t->tabla + " WHERE " + t->clave +
                               " = ? AND " + t->item + " = ?",
                           clave);
        if (std::string(t->tabla) == "LMSG")
            db->ExecuteSQL(
                "INSERT INTO LMSG (IDDT, NART, CLMSGTPL, CLMSGRID) VALUES (?, ?, 'M', "
                "'1')",
                clave);
        else
            db->ExecuteSQL(std::string("INSERT INTO ") + t->tabla + " (" + t->clave + ", " +
                               t->item + ") VALUES (?, ?)",
                           clave);
        if (falla == Falla::Error) rt::Raise(3000, "prueba", "falla inyectada");
        if (falla == Falla::Falso) return false;
        tx.Confirma();
        return true;
    }

    // Opens the form from the main window's entry in that mode and runs accion on it.
    void Abre(int16_t modo, std::function<void(items::FItem&)> accion) {
        host.OnModal("FItem", [accion](forms::Form& f) {
            auto& item = static_cast<items::FItem&>(f);
            accion(item);
            if (item.IsLoaded()) item.Unload();
        });
        later::FItem::InitForm(modo);
    }
    // Puts an accepted value in a field.
    static void Pon(dorquin::Dorquin& c, const rt::Variant& v) {
        c.SetValue(v);
        c.SetIsTextOk(true);
    }
    // The fields of a new item as the broker filled them, with an accepted budget.
    void Llena(items::FItem& f) {
        Pon(f.AcCarttyp, "A");
        Pon(f.AcIespnce, kPosicion);
        Pon(f.AcIespnalgat, "84713000");
        Pon(f.AcLista, "L1");
        Pon(f.AcCartuso, "1");
        Pon(f.AcQartkgrnet, rt::Decimal::Parse("12.3456"));
        Pon(f.AcCartpayori, "200");
        Pon(f.AcCartpayprc, "203");
        Pon(f.AcCartuntdcl, "07");
        Pon(f.AcQartuntdcl, rt::Decimal::Parse("4"));
        Pon(f.AcQartuntest, rt::Decimal::Parse("4"));
        Pon(f.AcMartfob, rt::Decimal::Parse("1234.56"));
        Pon(f.AcMartass, rt::Decimal::Parse("10.5"));
        Pon(f.AcMartfle, rt::Decimal::Parse("20.25"));
        Pon(f.AcMartjuded, rt::Decimal::Parse("1"));
        Pon(f.AcMartajuinc, rt::Decimal::Parse("2"));
        Pon(f.AcMartunitar, rt::Decimal::Parse("308.64"));
        Pon(f.AcMartpreofi, rt::Decimal::Parse("3"));
        Pon(f.AcCartuntofi, "DOL");
        Pon(f.AcMartcoefic, rt::Decimal::Parse("1.123456"));
        Pon(f.AcMartinstmp, rt::Decimal::Parse("4"));
        Pon(f.AcMartinscon, rt::Decimal::Parse("5"));
        Pon(f.AcQartunde, rt::Decimal::Parse("1.2345"));
        Pon(f.acCartPagReg, "N");
        Pon(f.acCartCalDst, "S");
        Pon(f.dqnCodEAN, ean_);
        f.LaCartuntestDesc.SetCaption("07");
        f.LaCartundeDesc.SetCaption("11");
        f.gAraCall.CArtStuDev = "V";
        f.gAraCall.CupoV = "Q1";
        f.gAraCall.CodAcuV = "0";
        f.gAraCall.CupoL = "";
        f.gAraCall.CodAcu = "AC";
    }
    // A stored item, shown number 0002, internal 0003, with one row in every dependent
    // table.
    void ItemGuardado(const char* tipo = "A") {
        tdb.Insert("ART", {{"IDDT", kIddtFitemGuarda},
                           {"NART", "0003"},
                           {"NARTEXT", "0002"},
                           {"CARTTYP", tipo},
                           {"CARTETA", "V"},
                           {"CARTSTUDEV", "V"},
                           {"IESPNCE", kPosicion},
                           {"MARTFOB", rt::Decimal::Parse("1234.56")}});
        nartItem = "0003";
        for (const Tabla& t : kTablas) {
            if (std::string(t.tabla) == "LMSG")
                tdb.Insert("LMSG", {{"IDDT", kIddtFitemGuarda},
                                    {"NART", "0003"},
                                    {"CLMSGTPL", "M"},
                                    {"CLMSGRID", "1"}});
            else if (t.escritor != std::string("BatchFnc.Actualiza_SBT_ITEM"))
                tdb.Exec(std::string("INSERT INTO ") + t.tabla + " (" + t.clave + ", " + t.item +
                             ") VALUES (?, ?)",
                         {kIddtFitemGuarda, "0003"});
        }
    }
    // Loads the stored item in the form open in modify or delete mode.
    static void Carga(items::FItem& f) {
        f.AcNartext.SetText("0002");
        f.AcNartext.SetIsTextOk(true);
        f.CargaItem();
    }
    // Every row of the item's tables, as text.
    std::string Foto() {
        std::string foto;
        for (const char* tabla :
             {"ART", "SRG", "CPL", "DSC",  "DCN",  "CID", "AFI", "RTL", "DSN", "SVL",
              "SBT", "MRK", "RGD", "LMSG", "MAPL", "DCP", "BNF", "DVD", "LQA", "DDT"}) {
            ado::RecordsetPtr rs = tdb.Query(std::string("SELECT * FROM ") + tabla);
            for (; !rs->Eof(); rs->MoveNext()) {
                foto += tabla;
                for (long i = 0; i < rs->Fields().Count(); ++i)
                    foto += "|" + Texto(rs->Fields()[i].Value());
                foto += "\n";
            }
        }
        return foto;
    }
    static std::string Texto(const rt::Variant& v) { return v.IsNull() ? "<Null>" : v.ToString(); }
    // Sub-items, value suffixes and an EAN code: every writer of the store runs.
    void ConTodo(items::FItem& f) {
        f.LVSItem.AddItem("1");
        f.gAraCall.PosTieneSuf = true;
        f.gAraCall.SufijosIng = "AA-BB";
        f.gAraCall.CArtSBItem = "N";
        f.dqnCodEAN.SetValue(ean_);
    }
    // The rows one store leaves: one per writer, two in SBT (a sub-item and "0000").
    static long UnJuego(const Tabla& t) { return std::string(t.tabla) == "SBT" ? 2 : 1; }
    long Filas(const Tabla& t) {
        return tdb.Count(t.tabla, std::string(t.clave) + " = ? AND " + t.item + " = ?",
                         {kIddtFitemGuarda, nartItem});
    }
    rt::Variant Columna(const char* columna) {
        return tdb.Scalar(std::string("SELECT ") + columna + " FROM ART WHERE NART = ?",
                          {nartItem});
    }

    // The item form's fields with the rules that read the database: the program's own, except
    // those that ask the customs server (the position's and the product code's stand-ins read
    // the database as theirs do), and the rows they accept.
    void InstalaReglasDeCampos() {
        namespace l = later::BatchFnc;
        in.Instala(l::ValidaMartFob, BatchFnc::ValidaMartFob);
        in.Instala(l::ValidaMartAss, BatchFnc::ValidaMartAss);
        in.Instala(l::ValidaMartFle, BatchFnc::ValidaMartFle);
        in.Instala(l::ValidaMartCoefic, BatchFnc::ValidaMartCoefic);
        in.Instala(l::ValidaUMM, BatchFnc::ValidaUMM);
        in.Instala(l::ValidaCartUntOfi, BatchFnc::ValidaCartUntOfi);
        in.Instala(l::ValidaCartUso, BatchFnc::ValidaCartUso);
        in.Instala(l::ValidaCartPayOri, BatchFnc::ValidaCartPayOri);
        in.Instala(l::ValidaCartPayPrc, BatchFnc::ValidaCartPayPrc);
        in.Instala(l::ValidaCartPagReg, BatchFnc::ValidaCartPagReg);
        in.Instala(l::ValidaCartCalDst, [](const std::string& v, std::string& c) {
            return BatchFnc::ValidaCartCalDst(v, c);
        });
        in.Instala(l::ValidaLista, BatchFnc::ValidaLista);
        in.Instala(l::ValidaNartPrdFin, BatchFnc::ValidaNartPrdFin);
        in.Instala(l::ValidaQartUntDcl, BatchFnc::ValidaQartUntDcl);
        in.Instala(l::ProrrateaMontosItem,
                   [](const rt::Decimal& fob, rt::Decimal& seguro, rt::Decimal& flete,
                      rt::Decimal& ajuInc, rt::Decimal& ajuDed, rt::Decimal& unitario,
                      const rt::Decimal& cantidad, const std::string& nartext) {
                       BatchFnc::ProrrateaMontosItem(items::FItem::Actual()->gAraCall, fob, seguro,
                                                     flete, ajuInc, ajuDed, unitario, cantidad,
                                                     nartext);
                   });
        auto lee = [this] { return db->NatPtr("TABON", "S") == 1; };
        in.Instala(later::BatchFnc::ValidaPosicion,
                   [lee](std::string&, std::string& unidadEst, std::string& conSufijos,
                         std::string& unidadEsp, std::string&, std::string&) {
                       unidadEst = "07", conSufijos = "N", unidadEsp = "N";
                       return lee();
                   });
        in.Instala(l::ValidaEAN, [lee](std::string&, std::string&) { return lee(); });
        in.Instala(
            l::ValidaMontosItem,
            [](const rt::Decimal&, const rt::Decimal&, const rt::Decimal&, const rt::Decimal&,
               const std::string&, const rt::Decimal&, const std::string&, const rt::Decimal&,
               const std::string&, const rt::Decimal&, int32_t&) { return true; });
        testsupport::RowBatch filas(tdb);  // sent in one statement a table
        const auto vigente = [&filas](const char* tabla, const char* clave, const char* codigo) {
            const std::string t = tabla;
            filas.Insert(tabla, {{clave, codigo},
                                 {t == "PAY" ? "DPAYEFF" : "D" + t + "EFF", rt::Date(2000, 1, 1)},
                                 {t == "PAY" ? "DPAYFIN" : "D" + t + "FIN", rt::Date(3001, 1, 1)}});
        };
        vigente("UMM", "CUMMUNTMSR", "01");
        vigente("UMM", "CUMMUNTMSR", "07");
        vigente("UMM", "CUMMUNTMSR", "08");
        vigente("DEV", "CDEV", "EUR");
        vigente("PAY", "CPAY", "212");
        vigente("VEN", "CVEN", "V1");
        filas.Insert("ZCP", {{"CZCP", "Z1"},
                             {"IZCPIG", "I"},
                             {"DZCPINI", rt::Date(2000, 1, 1)},
                             {"DZCPFIN", rt::Date(3001, 1, 1)}});
        filas.Insert("EST", {{"CESTCOD", "2"}});
        filas.Insert("LST", {{"CODLISTA", "L2"}, {"INDNALGAT", "N"}});
        filas.Insert("PTR",
                     {{"ctpt", "IMPEXP"}, {"aptr", int16_t(0)}, {"cptrnat", "I"}, {"lptrnat", ""}});
        // A stored item of type G that the item may say it makes.
        filas.Insert("ART", {{"IDDT", kIddtFitemGuarda},
                             {"NART", "0007"},
                             {"NARTEXT", "0007"},
                             {"CARTTYP", "G"},
                             {"CARTETA", "V"}});
        filas.Send();
        nartItem = "0008";  // numbered after it
    }
    // The item as the broker filled it, its cover's amounts and the field under test open to
    // entry, with a usage that makes its rule read the database.
    dorquin::Dorquin& Prepara(items::FItem& f, const char* nombre) {
        Llena(f);
        Globales::gCstaImpExp = "I";
        f.gAraCall.MDDTFOB = rt::Decimal(10000);
        f.gAraCall.MDdtAss = rt::Decimal(1000);
        f.gAraCall.MDDTFLE = rt::Decimal(1000);
        f.BOk.SetEnabled(true);  // as the accepted budget leaves it
        // The final product is asked of an item of type D alone.
        if (std::string(nombre) == "AcNartprdfin") Pon(f.AcCarttyp, "D");
        dorquin::Dorquin& campo = f.Campo(nombre);
        BMain::AplicaIndicador(campo, "O");
        return campo;
    }
    void UnaCajaConLaPista() { coretest::UnaCajaConLaPista(host); }

    // The declared unit, then the declared quantity 11 and the net weight 26, typed one after
    // the other on a new item; each left at its first leaving with the server up, or (`fuera`)
    // at its second with the server out of reach, where the check that could not run must
    // leave the form as it was. Then, with the server up, "&Presupuesto" (an accepted budget
    // that keeps what it found: the quantity, net weight, statistical quantity and unit
    // price shown) and one "Ac&eptar", which must store; what it stored.
    struct Tecleo {
        std::vector<std::vector<std::string>> presupuestos;
        std::vector<std::string> guardado;  // QARTUNTDCL, QARTKGRNET, QARTUNTEST, MARTUNITAR
                                            // (none when nothing was stored)
    };
    Tecleo TecleaPresupuestaYAcepta(const char* unidad, bool fuera) {
        Tecleo r;
        in.Instala(later::BatchFnc::SetItemModif, BatchFnc::SetItemModif);
        in.Instala(later::FItem::BPresup_Click, [&r](forms::Form& form) {
            auto& f = static_cast<items::FItem&>(form);
            r.presupuestos.push_back({f.AcQartuntdcl.Text(), f.AcQartkgrnet.Text(),
                                      f.AcQartuntest.Text(), f.AcMartunitar.Text()});
            // No figure computed from a value the form no longer shows.
            const rt::Decimal cantidad = UtilFnc::NzDec(f.AcQartuntdcl.Value());
            EXPECT_EQ(
                f.AcMartunitar.Value().ToString(),
                rt::Variant(UtilFnc::Redondea(
                                rt::Variant(UtilFnc::NzDec(f.AcMartfob.Value()) / cantidad), 5))
                    .ToString())
                << "the unit price beside the quantity " << f.AcQartuntdcl.Text();
            later::BatchFnc::SetItemModif(f, false);
        });
        tdb.Exec("DELETE FROM ART WHERE NART = ?", {nartItem});
        host.ClearRecord();
        Abre(0, [&](items::FItem& f) {
            Prepara(f, "AcCartuntdcl");
            for (dorquin::Dorquin* c : {&f.AcQartuntdcl, &f.AcQartkgrnet, &f.AcQartuntest})
                BMain::AplicaIndicador(*c, "O");
            f.BPresup.SetEnabled(true);
            std::optional<coretest::BaseCaida> caida;
            if (fuera) caida.emplace();
            for (const auto& [campo, texto] : {std::pair{&f.AcCartuntdcl, unidad},
                                               {&f.AcQartuntdcl, "11"},
                                               {&f.AcQartkgrnet, "26"}}) {
                campo->SetFocus();
                campo->SetText(texto);
                const std::vector<std::string> antes = {
                    f.AcCartuntdcl.Text(), f.AcQartuntdcl.Text(), f.AcQartkgrnet.Text(),
                    f.AcMartunitar.Text(), f.BOk.Enabled() ? "OK" : "-"};
                f.UserPressKey(forms::key::Tab);
                if (!fuera) {
                    EXPECT_FALSE(campo->HasFocus()) << campo->Name();
                    continue;
                }
                UnaCajaConLaPista();
                EXPECT_TRUE(campo->HasFocus()) << campo->Name();
                // Nothing else changed: the check that could not run left the form as it was.
                EXPECT_EQ((std::vector<std::string>{f.AcCartuntdcl.Text(), f.AcQartuntdcl.Text(),
                                                    f.AcQartkgrnet.Text(), f.AcMartunitar.Text(),
                                                    f.BOk.Enabled() ? "OK" : "-"}),
                          antes)
                    << campo->Name();
                f.UserPressKey(forms::key::Tab);
                EXPECT_FALSE(campo->HasFocus()) << campo->Name();
                EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
            }
            caida.reset();
            EXPECT_TRUE(f.BPresup.UserClick());
            EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
            EXPECT_TRUE(f.BOk.Enabled());
            f.BOk.UserClick();
            EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
            EXPECT_FALSE(f.IsLoaded());
        });
        if (tdb.Count("ART", "NART = ?", {nartItem}) == 1)
            for (const char* columna : {"QARTUNTDCL", "QARTKGRNET", "QARTUNTEST", "MARTUNITAR"})
                r.guardado.push_back(Columna(columna).ToString());
        return r;
    }

    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    std::vector<std::string> orden;
    std::vector<bool> modif;
    std::map<std::string, Falla> fallas;
    std::string nartItem = "0001";
    std::string ean_ = "7791234567890";
    bool subidaAceptada = true, insumosOk = true, cancelacionesOk = true, subitemsOk = true;
    bool subitemsConEan = false;
    int32_t regla = 0;
    long documentos = 1, beneficios = 0;
};

class Guarda : public testsupport::OnEngine<GuardaBase> {};

TEST_P(Guarda, OkWritesTheItemRowAndTheWritersInOrderThenUploadsTheValidItem) {
    Abre(0, [&](items::FItem& f) {
        Llena(f);
        f.LVInfAd.AddItem("C1");
        ConTodo(f);
        f.BOk_Click();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_TRUE(host.Boxes().empty());
    const std::string id = kIddtFitemGuarda;
    EXPECT_EQ(orden, (std::vector<std::string>{
                         "CalculoMinIns 4.00",
                         "ValidaCancelaciones " + std::string(kPosicion) + " [AA-BB]",
                         "FItem.Actualiza_SRG",
                         "FItem.Actualiza_CPL",
                         "BatchFnc.Actualiza_DSC",
                         "BatchFnc.Actualiza_DCN",
                         "BatchFnc.Actualiza_CID",
                         "BatchFnc.Actualiza_AFI",
                         "BatchFnc.Actualiza_RTL",
                         "BatchFnc.Actualiza_DSN",
                         "BatchFnc.Actualiza_SVL",
                         "FItem.Actualiza_SBT",
                         "BatchFnc.Actualiza_SBT_ITEM",
                         "CMarcarDesp.ActualizaMarcas",
                         "CMarcarDesp.ActualizaReglas",
                         "CMsgDesp.ActualizaMsgs",
                         "CAraCall.ActualizarModelos",
                         "BatchFnc.Actualiza_DCP",
                         "CAraCall.ActualizaBNF",
                         "CAraCall.ActualizaDVD",
                         "CAraCall.ActualizaLQA",
                         "EnviarSegmento 1 " + id + " 0001 RED-7",
                         "LimpiaVedidoz"}));
    struct Col {
        const char* columna;
        rt::Variant valor;
    };
    const rt::Variant nulo(rt::Null);
    const Col columnas[] = {
        {"NARTEXT", "0001"},
        {"CARTTYP", "A"},
        {"NARTPRDFIN", nulo},
        {"IESPNCE", kPosicion},
        {"IESPNALGAT", "84713000"},
        {"LISTA", "L1"},
        {"CARTETA", "V"},  // valid once the upload was accepted
        {"CARTUSO", "1"},
        {"QARTKGRNET", rt::Decimal::Parse("12.3456")},
        {"CARTPAYORI", "200"},
        {"CARTPAYPRC", "203"},
        {"CARTUNTDCL", "07"},
        {"QARTUNTDCL", rt::Decimal::Parse("4")},
        {"QARTUNTEST", rt::Decimal::Parse("4")},
        {"MARTFOB", rt::Decimal::Parse("1234.56")},
        {"MARTASS", rt::Decimal::Parse("10.5")},
        {"MARTFLE", rt::Decimal::Parse("20.25")},
        {"MARTAJUDED", rt::Decimal::Parse("1")},
        {"MARTAJUINC", rt::Decimal::Parse("2")},
        {"MARTUNITAR", rt::Decimal::Parse("308.64")},
        {"MARTPREOFI", rt::Decimal::Parse("3")},
        {"CARTUNTOFI", "DOL"},
        {"MARTCOEFIC", rt::Decimal::Parse("1.123456")},
        {"MARTINSTMP", rt::Decimal::Parse("4")},
        {"MARTINSCON", rt::Decimal::Parse("5")},
        {"QARTUNTDSP", rt::Decimal(0)},  // the item has sub-items
        {"CARTUNTEST", "07"},
        {"CARTSTUDEV", "V"},
        {"CARTUNDE", "11"},
        {"QARTDE", rt::Decimal::Parse("1.2345")},
        {"DARTIMPONI", "15/03/2024"},  // the results step, after the taxable moment
        {"CARTPRO", "P1"},
        {"IDVD", kIddtFitemGuarda},
        {"ICPL", kIddtFitemGuarda},
        {"IBNF", nulo},
        {"ISRG", nulo},
        {"CARTPAGREG", "N"},
        {"CARTCALDST", "S"},
        {"CARTCODEAN", "7791234567890"},
        {"NARTCUPO", "Q1"},
        {"CARTCUPO", nulo},
        {"NARTOCUPO", nulo},
        {"CARTOCUPO", "AC"},
        {"CARTCATAL", "S"},
        {"CARTCRC", "0"},
    };
    for (const Col& c : columnas) {
        SCOPED_TRACE(c.columna);
        const rt::Variant v = Columna(c.columna);
        if (c.valor.IsNull())
            EXPECT_TRUE(v.IsNull()) << v.ToString();
        else if (c.valor.Type() == rt::VarType::Decimal)
            EXPECT_EQ(v.ToDecimal(), c.valor.ToDecimal());
        else
            EXPECT_EQ(v.ToString(), c.valor.ToString());
    }
    EXPECT_EQ(modif.back(), false);
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUBUL FROM DDT").ToString(), "I");
    EXPECT_EQ(Globales::gPacOri, "N");
    EXPECT_EQ(tdb.Count("SUFVAL"), 0);
    EXPECT_EQ(tdb.Count("LIQ"), 0);  // the declaration's liquidation is dropped
}

TEST_P(Guarda, ARefusedUploadTakesBackANewItemAndLeavesAModifiedOneInvalid) {
    subidaAceptada = false;
    Abre(0, [&](items::FItem& f) {
        Llena(f);
        f.BOk_Click();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_TRUE(f.BOk.Enabled());
        EXPECT_TRUE(f.Enabled());
    });
    EXPECT_EQ(tdb.Count("ART"), 0);
    // The declaration's quota rows (DCP) belong to no item and stay.
    for (const Tabla& t : kTablas)
        EXPECT_EQ(Filas(t), std::string(t.tabla) == "DCP" ? 1 : 0) << t.tabla;
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUBUL FROM DDT").ToString(), "V");
    EXPECT_EQ(Globales::gPacOri, "S");

    ItemGuardado();
    Abre(1, [&](items::FItem& f) {
        Carga(f);
        f.gNoUpdate = false;  // a changed item with an accepted budget
        f.gAraCall.CArtEta = "I";
        ConTodo(f);
        f.BOk_Click();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_TRUE(f.BOk.Enabled());
        EXPECT_EQ(f.gAraCall.CArtStuDev, "V");
        EXPECT_EQ(f.gAraCall.CArtEta, "V");
        EXPECT_EQ(f.LaCartetaDesc.Caption(), "VALIDO");
    });
    EXPECT_EQ(Columna("CARTETA").ToString(), "I");
    EXPECT_EQ(Columna("CARTSTUDEV").ToString(), "I");
    for (const Tabla& t : kTablas) EXPECT_EQ(Filas(t), UnJuego(t)) << t.tabla;
}

TEST_P(Guarda, OkOnAnUnchangedValidItemClosesWritingNothing) {
    ItemGuardado();
    const std::string antes = Foto();
    Abre(1, [&](items::FItem& f) {
        Carga(f);
        ASSERT_TRUE(f.gNoUpdate);
        f.BOk_Click();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(orden, std::vector<std::string>{"LimpiaVedidoz"});
    EXPECT_EQ(Foto(), antes);
    EXPECT_EQ(Globales::gPacOri, "S");
}

TEST_P(Guarda, OkStopsAtAFailedCheckWithTheItemModifiedAndNothingWritten) {
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        std::function<void(items::FItem&)> antes;
        int tab;
        const char* caja;
        bool modificado;
    };
    const Caso casos[] = {
        {"no budget", [] {}, [](items::FItem& f) { f.gAraCall.CArtStuDev = "I"; }, 0, "", false},
        {"amount rule", [this] { regla = 2121; }, [](items::FItem&) {}, 0, "[2121] - Mensaje 2121",
         true},
        {"inputs", [this] { insumosOk = false; }, [](items::FItem&) {}, 7, "", true},
        {"cancellations", [this] { cancelacionesOk = false; }, [](items::FItem&) {}, 3, "", true},
        {"sub-items", [this] { subitemsOk = false; }, [](items::FItem&) {}, 0, "", true},
        {"obligatory FOB", [] {},
         [](items::FItem& f) {
             f.AcMartfob.SetText("");
             f.AcMartfob.SetTypeUse(CK_TypeUse::TObligatoryAtEnd);
         },
         0, "", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        regla = 0;
        insumosOk = cancelacionesOk = subitemsOk = true;
        host.ClearRecord();
        orden.clear();
        modif.clear();
        c.prepara();
        Abre(0, [&](items::FItem& f) {
            Llena(f);
            c.antes(f);
            modif.clear();
            f.BOk_Click();
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_TRUE(f.Enabled());
            EXPECT_EQ(f.Solapas().Tab(), c.tab);
        });
        EXPECT_EQ(tdb.Count("ART"), 0);
        EXPECT_EQ(modif, c.modificado ? std::vector<bool>{true} : std::vector<bool>{});
        for (const std::string& o : orden) EXPECT_EQ(o.find("EnviarSegmento"), std::string::npos);
        if (*c.caja) {
            ASSERT_FALSE(host.Boxes().empty());
            EXPECT_EQ(host.Boxes()[0].prompt, c.caja);
            EXPECT_EQ(host.Boxes()[0].title, "VOR");
        }
    }
}

TEST_P(Guarda, AZeroFobTheItemTypeDoesNotLetTheBrokerEnterPassesTheAmountRules) {
    regla = 2134;
    Abre(0, [&](items::FItem& f) {
        Llena(f);
        f.AcMartfob.SetTag("-10");
        f.BOk_Click();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(tdb.Count("ART"), 1);
}

TEST_P(Guarda, AFailureInAnyWriterLeavesTheTablesAsTheyWere) {
    std::vector<std::string> escritores = {"BatchFnc.ActualizaResultadosART"};
    for (const Tabla& t : kTablas) escritores.push_back(t.escritor);
    for (const int16_t modo : {0, 1}) {
        for (const std::string& escritor : escritores) {
            for (const Falla falla : {Falla::Falso, Falla::Error}) {
                if (falla == Falla::Falso && escritor == "BatchFnc.ActualizaResultadosART")
                    continue;
                SCOPED_TRACE(escritor + (modo == 0 ? " insert" : " modify") +
                             (falla == Falla::Error ? " error" : " false"));
                tdb.Exec("DELETE FROM ART");
                for (const Tabla& t : kTablas) tdb.Exec(std::string("DELETE FROM ") + t.tabla);
                if (modo == 1) ItemGuardado();
                const std::string antes = Foto();
                fallas.clear();
                fallas[escritor] = falla;
                orden.clear();
                host.ClearRecord();
                Abre(modo, [&](items::FItem& f) {
                    if (modo == 1) {
                        Carga(f);
                        f.gNoUpdate = false;
                    } else {
                        Llena(f);
                        nartItem = f.gAraCall.Nart;
                    }
                    ConTodo(f);
                    f.BOk_Click();
                    EXPECT_TRUE(f.IsLoaded());
                });
                EXPECT_EQ(Foto(), antes);
                for (const std::string& o : orden)
                    EXPECT_EQ(o.find("EnviarSegmento"), std::string::npos);
                if (falla == Falla::Error) {
                    ASSERT_EQ(host.Boxes().size(), 1u);
                    // The store's own box, or OK's for the budget results.
                    const bool resultado = escritor.rfind("CAraCall.Actualiza", 0) == 0 &&
                                           escritor != "CAraCall.ActualizarModelos";
                    EXPECT_EQ(host.LastBox().prompt, resultado ? "Error: 3000 (falla inyectada)"
                                                               : "Error [3000]: falla inyectada");
                }
            }
        }
    }
}

TEST_P(Guarda, TheRowWriterRaisesWithItsNameAndFindsNoRowToModify) {
    items::FItem f;
    f.Load();
    f.gModo = 0;
    f.gAraCall.Nart = "0001";
    fallas["BatchFnc.ActualizaResultadosART"] = Falla::Error;
    EXPECT_TRUE(coretest::EndsWith(coretest::SourceOf([&] { f.Actualiza_ART(); }),
                                   " - FItem.Actualiza_ART"));
    EXPECT_EQ(tdb.Count("ART"), 0);
    fallas.clear();
    f.gModo = 1;
    EXPECT_FALSE(f.Actualiza_ART());
    EXPECT_EQ(tdb.Count("ART"), 0);
}

TEST_P(Guarda, StoringTwiceInModifyModeLeavesOneSetOfRows) {
    ItemGuardado();
    Abre(1, [&](items::FItem& f) {
        Carga(f);
        ConTodo(f);
        const auto resultados = [&f] {
            return later::CAraCall::ActualizaBNF(f.gAraCall) &&
                   later::CAraCall::ActualizaDVD(f.gAraCall) &&
                   later::CAraCall::ActualizaLQA(f.gAraCall);
        };
        ASSERT_TRUE(f.GuardaItem(resultados));
        ASSERT_TRUE(f.GuardaItem(resultados));
    });
    for (const Tabla& t : kTablas) EXPECT_EQ(Filas(t), UnJuego(t)) << t.tabla;
    EXPECT_EQ(tdb.Count("ART"), 1);
    EXPECT_EQ(Columna("CARTSTUDEV").ToString(), "I");
}

// The item's own suffix row "0000" is what the item holds at each store: written while it
// has suffixes of its own and no sub-items, gone once it has none (a position that takes
// no suffixes) or has sub-items, so no stale row is read back or uploaded.
TEST_P(Guarda, TheItemsOwnSuffixRowFollowsTheItemAtEachStore) {
    in.Instala(later::BatchFnc::Actualiza_SBT_ITEM, BatchFnc::Actualiza_SBT_ITEM);
    ItemGuardado();
    const auto propia = [&] {
        ado::RecordsetPtr rs =
            tdb.Query("SELECT CSBTSVL FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT = '0000'",
                      {kIddtFitemGuarda, nartItem});
        return rs->Eof() ? std::string("none") : Texto(rs->Value("CSBTSVL"));
    };
    struct Paso {
        const char* sufijos;
        bool subitems;
        const char* fila;
    };
    const Paso pasos[] = {
        {"AB01-", false, "AB01-"}, {"", false, "none"},       {"AB01-", false, "AB01-"},
        {"AB01-", true, "none"},   {"CD02-", false, "CD02-"},
    };
    Abre(1, [&](items::FItem& f) {
        Carga(f);
        for (const Paso& p : pasos) {
            SCOPED_TRACE(std::string("[") + p.sufijos + "]" + (p.subitems ? " sub-items" : ""));
            f.LVSItem.Clear();
            if (p.subitems) f.LVSItem.AddItem("1");
            f.gAraCall.SufijosIng = p.sufijos;
            f.gAraCall.CArtSBItem = p.subitems ? "S" : "N";
            ASSERT_TRUE(f.GuardaItem());
            EXPECT_EQ(propia(), p.fila);
        }
    });
}

TEST_P(Guarda, TheSubTableKeysEanAndCatalogueFlagFollowTheItem) {
    struct Caso {
        const char* ean;
        bool conSubitems;
        bool subitemsConEan;
        long documentos, beneficios;
        bool catalogado;
    };
    // An EAN code "0" is stored as none, and still counts for the catalogue flag.
    for (const Caso c : {Caso{"0", false, false, 0, 2, true},
                         {"", true, true, 0, 0, true},
                         {"", true, false, 3, 1, false},
                         {"779", false, false, 0, 0, true}}) {
        SCOPED_TRACE(std::string("EAN [") + c.ean + "]" + (c.conSubitems ? " sub-items" : ""));
        tdb.Exec("DELETE FROM ART");
        subitemsConEan = c.subitemsConEan;
        documentos = c.documentos;
        beneficios = c.beneficios;
        Abre(0, [&](items::FItem& f) {
            Llena(f);
            nartItem = f.gAraCall.Nart;
            f.dqnCodEAN.SetValue(c.ean);
            Pon(f.AcNartprdfin, "0007");
            if (c.conSubitems) f.LVSItem.AddItem("1");
            f.LVVen.AddItem("V1");
            ASSERT_TRUE(f.GuardaItem());
        });
        EXPECT_EQ(Columna("CARTCODEAN").IsNull(), std::string(c.ean).size() <= 1);
        EXPECT_EQ(Columna("QARTUNTDSP").ToDecimal(),
                  c.conSubitems ? rt::Decimal(0) : rt::Decimal(4));
        EXPECT_EQ(Columna("NARTPRDFIN").ToString(), "0007");
        EXPECT_EQ(Columna("IDVD").IsNull(), c.documentos == 0);
        EXPECT_EQ(Columna("IBNF").IsNull(), c.beneficios == 0);
        EXPECT_EQ(Columna("ISRG").ToString(), kIddtFitemGuarda);
        EXPECT_TRUE(Columna("ICPL").IsNull());
        EXPECT_EQ(Columna("CARTCATAL").ToString(), c.catalogado ? "S" : "N");
        EXPECT_EQ(Columna("CARTCRC").IsNull(), !c.catalogado);
        EXPECT_EQ(Columna("CARTETA").ToString(), "I");
    }
}

TEST_P(Guarda, StoreKeepsTheItemNotValidatedAndSendsNothing) {
    Abre(0, [&](items::FItem& f) {
        Llena(f);
        f.BAlmacenar_Click();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(modif.back(), true);
    EXPECT_EQ(Columna("CARTETA").ToString(), "I");
    EXPECT_EQ(Columna("CARTSTUDEV").ToString(), "I");
    for (const std::string& o : orden) {
        EXPECT_EQ(o.find("EnviarSegmento"), std::string::npos);
        EXPECT_EQ(o.find("CAraCall.ActualizaBNF"), std::string::npos);
    }
    EXPECT_EQ(Globales::gPacOri, "N");
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUBUL FROM DDT").ToString(), "V");
}

TEST_P(Guarda, StoreWithoutTheCancellationOfTheAssociatedDeclarationShows6005OnTab3) {
    const char* asociada = "17001EC01000002A";
    Ptr("CANBI", 1, "IC04");
    Ptr("ECANBI", 1, "EC01");
    tdb.Exec("UPDATE DDT SET IDAL = ?", {asociada});
    Abre(0, [&](items::FItem& f) {
        Llena(f);
        f.BAlmacenar_Click();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_TRUE(f.Enabled());
        EXPECT_EQ(f.Solapas().Tab(), 3);
    });
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "6005 - Mensaje 6005");
    EXPECT_EQ(host.LastBox().icon, 0);
    EXPECT_EQ(orden, std::vector<std::string>{"ExisteRegEnCanc " + std::string(asociada)});
    EXPECT_EQ(tdb.Count("ART"), 0);
}

TEST_P(Guarda, CancelAsksOnlyWhenTheItemIsValidOutsideDelete) {
    struct Caso {
        int16_t modo;
        const char* estado;
        forms::Answer respuesta;
        bool pregunta, abierto;
    };
    for (const Caso c : {Caso{0, "V", forms::Answer::No, true, true},
                         {0, "V", forms::Answer::Yes, true, false},
                         {0, "I", forms::Answer::No, false, false},
                         {2, "V", forms::Answer::No, false, false}}) {
        SCOPED_TRACE(std::to_string(c.modo) + c.estado);
        host.ClearRecord();
        host.Answer(c.respuesta);
        Abre(c.modo, [&](items::FItem& f) {
            f.gAraCall.CArtStuDev = c.estado;
            f.BCancel_Click();
            EXPECT_EQ(f.IsLoaded(), c.abierto);
        });
        ASSERT_EQ(host.Boxes().size(), c.pregunta ? 1u : 0u);
        if (c.pregunta) {
            EXPECT_EQ(host.LastBox().prompt, "El Item es válido ¿Desea salir?");
            EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
        }
        host.ClearScript();
    }
}

TEST_P(Guarda, DeleteAsksThenSendsTheDeletionAndRemovesTheItemWithAllItsRows) {
    struct Caso {
        const char* nombre;
        forms::Answer respuesta;
        bool referenciado;
        bool aceptada;
        std::vector<std::string> cajas;
        bool enviado, borrado, abierto;
    };
    const std::string pregunta = "Se eliminará el item seleccionado. ¿Confirma la operación?";
    const Caso casos[] = {
        {"yes", forms::Answer::Yes, false, true, {pregunta}, true, true, false},
        {"no", forms::Answer::No, false, true, {pregunta}, false, false, false},
        {"group item named by another",
         forms::Answer::Yes,
         true,
         true,
         {pregunta, "6003 - Mensaje 6003"},
         false,
         false,
         true},
        {"refused deletion",
         forms::Answer::Yes,
         false,
         false,
         {pregunta, "2210 - Mensaje 2210"},
         true,
         false,
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("DELETE FROM ART");
        for (const Tabla& t : kTablas) tdb.Exec(std::string("DELETE FROM ") + t.tabla);
        tdb.Exec("UPDATE DDT SET CDDTSTUBUL = 'V', CDDTSTUDEV = 'V'");
        Globales::gPacOri = "S";
        ItemGuardado("G");
        // An item of another declaration naming the same number does not count.
        tdb.Insert("ART", {{"IDDT", "17001IC04000009X"}, {"NART", "0001"}, {"NARTPRDFIN", "0002"}});
        if (c.referenciado)
            tdb.Insert("ART",
                       {{"IDDT", kIddtFitemGuarda}, {"NART", "0004"}, {"NARTPRDFIN", "0002"}});
        subidaAceptada = c.aceptada;
        host.ClearRecord();
        orden.clear();
        host.Answer(c.respuesta);
        Abre(2, [&](items::FItem& f) {
            EXPECT_EQ(f.Caption(), "Item - Suprimir");
            Carga(f);
            f.BOk_Click();
            EXPECT_EQ(f.IsLoaded(), c.abierto);
        });
        std::vector<std::string> cajas;
        for (const auto& b : host.Boxes()) cajas.push_back(b.prompt);
        EXPECT_EQ(cajas, c.cajas);
        const bool enviado =
            !orden.empty() &&
            orden[0] == "EnviarSegmento 6 " + std::string(kIddtFitemGuarda) + " 0003 RED-7";
        EXPECT_EQ(enviado, c.enviado);
        EXPECT_EQ(tdb.Count("ART", "IDDT = ? AND NART = '0003'", {kIddtFitemGuarda}),
                  c.borrado ? 0 : 1);
        // The declaration's quota rows (DCP) have no item: deleting an item keeps them.
        for (const Tabla& t : kTablas)
            EXPECT_EQ(Filas(t), c.borrado && std::string(t.tabla) != "DCP" ? 0 : 1) << t.tabla;
        const char* estado = c.borrado ? "I" : "V";
        EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUDEV FROM DDT").ToString(), estado);
        EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUBUL FROM DDT").ToString(), estado);
        EXPECT_EQ(Globales::gPacOri, c.borrado ? "N" : "S");
        EXPECT_EQ(tdb.Count("ART", "IDDT = '17001IC04000009X'"), 1);
        host.ClearScript();
    }
}

TEST_P(Guarda, ModifyAndDeleteSetUpsLeaveOnlyTheNumberTypeAndCodeToEnter) {
    struct Caso {
        int16_t modo;
        const char* titulo;
        CK_TypeUse tipo, ean, infCat;
        bool ok;
    };
    for (const Caso c : {Caso{1, "Item - Modificar", CK_TypeUse::TObligatory, CK_TypeUse::TOptional,
                              CK_TypeUse::TOptional, false},
                         {2, "Item - Suprimir", CK_TypeUse::TOptional, CK_TypeUse::TStriking,
                          CK_TypeUse::TStriking, true}}) {
        SCOPED_TRACE(c.titulo);
        Abre(c.modo, [&](items::FItem& f) {
            EXPECT_EQ(f.Caption(), c.titulo);
            EXPECT_EQ(f.AcNartext.TypeUse(), CK_TypeUse::TObligatory);
            EXPECT_EQ(f.AcCarttyp.TypeUse(), c.tipo);
            EXPECT_EQ(f.dqnCodEAN.TypeUse(), c.ean);
            EXPECT_EQ(f.dqnInfCat.TypeUse(), c.infCat);
            for (dorquin::Dorquin* v : {&f.AcIespnce, &f.AcCartpayprc, &f.AcMartfob,
                                        &f.AcQartkgrnet, &f.AcCVen, &f.dqnCertif, &f.dqnCodEANSBT})
                EXPECT_EQ(v->TypeUse(), CK_TypeUse::TStriking) << v->Name();
            EXPECT_EQ(f.BOk.Enabled(), c.ok);
            EXPECT_TRUE(f.BCancel.Enabled());
            for (forms::CommandButton* b :
                 {&f.BPresup, &f.BAlmacenar, &f.BInsSbt, &f.cmdDesc, &f.cmdInsCanc, &f.BSufijos})
                EXPECT_FALSE(b->Enabled()) << b->Name();
        });
    }
}

TEST_P(Guarda, TheDescriptionButtonShowsThePositionDescriptionInPieces) {
    std::string visto;
    host.OnModal("frmDescrip", [&](forms::Form& d) {
        visto = static_cast<frmDescrip&>(d).txtDescrip.Text();
        d.Hide();
    });
    Abre(0, [&](items::FItem& f) {
        f.gDescPosicion = {"PRIMERA", "SEGUNDA"};
        f.cmdDesc_Click();
    });
    EXPECT_EQ(visto, "PRIMERA\r\nSEGUNDA");
}

TEST_P(Guarda, TheDescriptionButtonsOpenWhenTheTypesAskForADescriptionOrALabel) {
    struct Caso {
        const char* entrada;
        const char* descripcion;
        const char* rotulo;
        bool abiertos;
        std::vector<std::string> vaciados;
    };
    const std::vector<std::string> todos = {
        "FDescItem.gCodRotulo (set)", "FDescItem.gValRotulo (set)", "FDescItem.gDescArt (set)"};
    const Caso casos[] = {
        {"S", "S", "N", true, {"FDescItem.gCodRotulo (set)", "FDescItem.gValRotulo (set)"}},
        {"S", "N", "S", true, {"FDescItem.gDescArt (set)"}},
        {"S", "S", "S", true, {}},
        {"S", "N", "N", false, todos},
        {"N", "S", "S", false, todos},  // not an entry destination type
    };
    std::vector<std::string> vaciados;
    for (auto* e : {&later::FDescItem::SetCodRotulo, &later::FDescItem::SetValRotulo,
                    &later::FDescItem::SetDescArt})
        in.Instala(*e, [&vaciados, e](forms::Form&, const std::string& v) {
            EXPECT_EQ(v, "");
            vaciados.push_back(e->Nombre());
        });
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + c.descripcion + c.rotulo);
        tdb.Exec("UPDATE STA SET CSTAENT = ?", {c.entrada});
        tdb.Exec("DELETE FROM GEA");
        testsupport::FilaGea(tdb, "IC04", "A",
                             {{"CGEADESC", c.descripcion}, {"CGEAROTU", c.rotulo}});
        vaciados.clear();
        items::FItem f;
        f.Load();
        f.AcCarttyp.SetText("A");
        f.BDescMerca.SetEnabled(!c.abiertos);
        f.BDescSub.SetEnabled(!c.abiertos);
        later::FItem::SetItemIndicadoresTercOrganismo(f);
        EXPECT_EQ(f.BDescMerca.Enabled(), c.abiertos);
        EXPECT_EQ(f.BDescSub.Enabled(), c.abiertos);
        EXPECT_EQ(vaciados, c.vaciados);
    }
}

TEST_P(Guarda, EnteringTheTabsValidatesAComplementaryInformationCode) {
    int validaciones = 0;
    in.Instala(later::FItem::AcCzcp_Validate, [&](forms::Form&, bool&) { ++validaciones; });
    items::FItem f;
    f.Load();
    f.TInfo_GotFocus();
    EXPECT_EQ(validaciones, 0);
    f.AcCzcp.SetText("COD1");
    f.TInfo_GotFocus();
    EXPECT_EQ(validaciones, 1);
}

// "Ac&eptar" on an item its own checks find changed since its budget stores nothing and says
// why in one box: a field the click leaves changed, or one not accepted yet that OK checks.
TEST_P(Guarda, OkOnAnItemChangedSinceItsBudgetSaysWhyInOneBox) {
    in.Instala(later::BatchFnc::SetItemModif, BatchFnc::SetItemModif);
    for (const bool dejado : {true, false}) {
        SCOPED_TRACE(dejado ? "left by the click" : "checked by OK");
        host.ClearRecord();
        Abre(0, [&](items::FItem& f) {
            Llena(f);
            f.BOk.SetEnabled(true);  // as the accepted budget leaves it
            BMain::AplicaIndicador(f.AcMartass, "O");
            if (dejado) f.AcMartass.SetFocus();
            f.AcMartass.SetText("12");
            EXPECT_TRUE(f.BOk.UserClick());
            ASSERT_EQ(host.Boxes().size(), 1u) << testing::PrintToString(host.BoxTexts());
            EXPECT_EQ(host.LastBox().title, "VOR");
            EXPECT_EQ(host.LastBox().prompt,
                      "El ítem no tiene un presupuesto vigente: presupuéstelo antes de aceptarlo.");
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_TRUE(f.Enabled());
            EXPECT_FALSE(f.BOk.Enabled());
            EXPECT_EQ(f.gAraCall.CArtStuDev, "I");
        });
        EXPECT_EQ(tdb.Count("ART"), 0);
        EXPECT_EQ(orden, std::vector<std::string>{});
    }
}

TEKAL_ON_BOTH_ENGINES(Guarda);

class GuardaEnElServidor : public testsupport::ServerOnly<GuardaBase> {};

// The database out of reach at the item's OK: the store's own box says what to check, the
// form stays open with nothing stored, and the next OK once the server is back stores.
TEST_F(GuardaEnElServidor, ADatabaseOutOfReachAtOkShowsWhatToCheckAndTheNextOkStores) {
    Abre(0, [&](items::FItem& f) {
        Llena(f);
        ConTodo(f);
        {
            coretest::BaseCaida caida;
            EXPECT_NO_THROW(f.BOk_Click());
            EXPECT_TRUE(f.IsLoaded());
            ASSERT_EQ(host.Boxes().size(), 1u);
            const std::string caja = host.LastBox().prompt;
            EXPECT_EQ(caja.rfind("Error [", 0), 0u) << caja;
            EXPECT_NE(caja.find("cannot be reached"), std::string::npos) << caja;
            EXPECT_NE(caja.find("Revise el valor SRV de la configuración"), std::string::npos)
                << caja;
        }
        EXPECT_EQ(tdb.Count("ART"), 0);
        f.BOk_Click();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(tdb.Count("ART", "CARTETA = 'V'"), 1);
}

// A database out of reach is no refusal, wherever OK meets it first: one box says what to
// check, the form stays as it was (its tab, its budget, "Ac&eptar" enabled), and the next
// OK once the server is back stores.
TEST_F(GuardaEnElServidor, ADatabaseOutOfReachIsNoRefusalAndTheNextOkStores) {
    in.Instala(later::BatchFnc::SetItemModif, BatchFnc::SetItemModif);
    // The declaration's FOB, which the sub-items' sum check reads, takes the item's.
    tdb.Exec("UPDATE DDT SET IDDTEXT = IDDT, MDDTFOB = 10000");
    enum Donde { kInsumos, kSumaSubitems, kGuardado };
    for (const Donde donde : {kInsumos, kSumaSubitems, kGuardado}) {
        SCOPED_TRACE(donde == kInsumos        ? "met by the local inputs' check"
                     : donde == kSumaSubitems ? "met by the sub-items' sum check"
                                              : "met by the store");
        tdb.Exec("DELETE FROM ART");
        tdb.Exec("DELETE FROM SUFVAL");  // an accepted item empties the cache
        tdb.Insert("SUFVAL", {{"SUFVAL", "AA"},
                              {"VOR", kPosicion},
                              {"NRO_SUF", 1},
                              {"TEKALID", coretest::kPuestoPrueba}});
        host.ClearRecord();
        if (donde == kInsumos)
            in.Instala(later::BatchFnc::ValidaInsumosPlaza, BatchFnc::ValidaInsumosPlaza);
        else
            in.Instala(
                later::BatchFnc::ValidaInsumosPlaza,
                [](forms::Form&, const std::string&, const std::string&, CCtc&) { return true; });
        if (donde == kSumaSubitems)
            in.Instala(later::FItem::ValidaSubItems, [](forms::Form& f) {
                return static_cast<items::FItem&>(f).ValidaSubItems();
            });
        else
            in.Instala(later::FItem::ValidaSubItems, [](forms::Form&) { return true; });
        bool cerrado = false;
        Abre(0, [&](items::FItem& f) {
            Llena(f);
            ConTodo(f);
            // Without sub-item lines the check is the item's FOB against the declaration's.
            if (donde == kSumaSubitems) f.LVSItem.Clear();
            f.BOk.SetEnabled(true);  // as the accepted budget leaves it
            f.Solapas().SetTab(2);
            {
                coretest::BaseCaida caida;
                EXPECT_TRUE(f.BOk.UserClick());
                ASSERT_EQ(host.Boxes().size(), 1u);
                const std::string caja = host.LastBox().prompt;
                EXPECT_EQ(host.LastBox().title, "VOR - Error");
                EXPECT_EQ(caja.rfind("Error [", 0), 0u) << caja;
                EXPECT_NE(caja.find("cannot be reached"), std::string::npos) << caja;
                EXPECT_NE(caja.find("Revise el valor SRV de la configuración"), std::string::npos)
                    << caja;
            }
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_TRUE(f.Enabled());
            EXPECT_EQ(f.Solapas().Tab(), 2);
            EXPECT_TRUE(f.BOk.Enabled());
            EXPECT_EQ(f.gAraCall.CArtStuDev, "V");
            EXPECT_EQ(tdb.Count("ART"), 0);
            EXPECT_TRUE(f.BOk.UserClick());
            cerrado = !f.IsLoaded();
        });
        EXPECT_TRUE(cerrado);
        EXPECT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(tdb.Count("ART", "CARTETA = 'V'"), 1);
    }
}

// The item form's fields with their rules (InstalaReglasDeCampos), on the server.
class CamposDelItemBase : public GuardaEnElServidor {
  protected:
    void SetUp() override {
        GuardaEnElServidor::SetUp();
        if (IsSkipped()) return;
        InstalaReglasDeCampos();
    }
};

// The same on both engines.
class TecleoDelItem : public testsupport::OnEngine<GuardaBase> {
  protected:
    void SetUp() override {
        OnEngine::SetUp();
        if (IsSkipped()) return;
        InstalaReglasDeCampos();
    }
};

// The typings TecleaPresupuestaYAcepta makes and what they store (FOB 1234,56). In kilos the
// net weight typed last decides both quantities; in another unit (a plain item) each keeps
// what was typed.
struct TecleoEsperado {
    const char* unidad;
    std::vector<std::string> guardado;
};
const TecleoEsperado kTecleos[] = {
    {"01", {"26", "26", "4", "47,48308"}},
    {"08", {"11", "26", "4", "112,23273"}},
};

// Every item field whose check reads the database, with the database out of reach when the
// broker leaves it changed: the first leaving shows one box with what to check and keeps the
// focus, the second lets it go with no second box; OK checks it again (one box, nothing
// stored), and once the server is back OK checks it again and stores the typed value (the
// fields of a list's line store nothing of their own: the item is stored).
struct CampoDelItem {
    const char *campo, *texto, *columna;
    rt::Variant guardado;
};
void PrintTo(const CampoDelItem& c, std::ostream* os) {
    *os << c.campo;
}

class CampoDelItemSinBase : public CamposDelItemBase,
                            public ::testing::WithParamInterface<CampoDelItem> {};

TEST_P(CampoDelItemSinBase, TheSecondLeavingLetsGoAndOkOnceBackChecksAgainAndStores) {
    const CampoDelItem& p = GetParam();
    Abre(0, [&](items::FItem& f) {
        dorquin::Dorquin& campo = Prepara(f, p.campo);
        ASSERT_TRUE(campo.CanReachFocus());
        campo.SetFocus();
        campo.SetText(p.texto);
        {
            coretest::BaseCaida caida;
            f.UserPressKey(forms::key::Tab);
            UnaCajaConLaPista();
            EXPECT_TRUE(campo.HasFocus());
            f.UserPressKey(forms::key::Tab);
            EXPECT_FALSE(campo.HasFocus());
            EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
            EXPECT_NO_THROW(f.BOk.UserClick());
            EXPECT_TRUE(f.IsLoaded());
            UnaCajaConLaPista();
        }
        EXPECT_EQ(tdb.Count("ART", "NART = ?", {nartItem}), 0);
        f.BOk.UserClick();
        EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(tdb.Count("ART", "NART = ?", {nartItem}), 1);
    if (p.columna) EXPECT_EQ(Columna(p.columna), p.guardado);
}

INSTANTIATE_TEST_SUITE_P(
    CamposDelItem, CampoDelItemSinBase,
    ::testing::Values(CampoDelItem{"AcIespnce", "8471.41.00.000A", "IESPNCE", "8471.41.00.000A"},
                      CampoDelItem{"AcMartfob", "601", "MARTFOB", rt::Decimal(601)},
                      CampoDelItem{"AcMartass", "12", "MARTASS", rt::Decimal(12)},
                      CampoDelItem{"AcMartfle", "110", "MARTFLE", rt::Decimal(110)},
                      CampoDelItem{"AcMartcoefic", "2", "MARTCOEFIC", rt::Decimal(2)},
                      CampoDelItem{"AcCartuntdcl", "08", "CARTUNTDCL", "08"},
                      CampoDelItem{"AcQartuntdcl", "11", "QARTUNTDCL", rt::Decimal(11)},
                      CampoDelItem{"AcCartuntofi", "EUR", "CARTUNTOFI", "EUR"},
                      CampoDelItem{"AcCartuso", "2", "CARTUSO", "2"},
                      CampoDelItem{"AcCartpayori", "212", "CARTPAYORI", "212"},
                      CampoDelItem{"AcCartpayprc", "212", "CARTPAYPRC", "212"},
                      CampoDelItem{"acCartPagReg", "S", "CARTPAGREG", "S"},
                      CampoDelItem{"acCartCalDst", "N", "CARTCALDST", "N"},
                      CampoDelItem{"AcLista", "L2", "LISTA", "L2"},
                      CampoDelItem{"AcNartprdfin", "7", "NARTPRDFIN", "0007"},
                      CampoDelItem{"dqnCodEAN", "7790000000001", "CARTCODEAN", "7790000000001"},
                      CampoDelItem{"AcCzcp", "Z1", nullptr, {}},
                      CampoDelItem{"AcCVen", "V1", nullptr, {}}),
    [](const auto& info) { return std::string(info.param.campo); });

enum class Pulsacion;

class CamposDelItemEnElServidor : public CamposDelItemBase {
  protected:
    // A new item of the declared unit `unidad` (and the statistical and special units
    // `unidadEst` and `unidadEsp`), its quantities open to entry, as `teclea` types it, with
    // the server out of reach when `fuera`. Then, with the server up, "Ac&eptar" by `aceptar`
    // after the outage, which says the item must be budgeted again (with the server up the
    // typing voided the budget), "&Presupuesto" and "Ac&eptar", which must store; what it
    // stored: QARTUNTDCL, QARTUNTEST, QARTDE, QARTKGRNET (none when nothing was stored).
    std::vector<std::string> TecleaYGuarda(const char* unidad, const char* unidadEst,
                                           const char* unidadEsp, bool fuera, Pulsacion aceptar,
                                           const std::function<void(items::FItem&)>& teclea);
};

// Two fields left unchecked while the server was out of reach: once it is back, OK checks
// each again in the order they were left; the second's rule refuses its value (its own
// message, the focus back in it, nothing stored), and OK stores once it is mended.
TEST_F(CamposDelItemEnElServidor, OkChecksEachFieldLeftUncheckedAndARuleThatRefusesStillRefuses) {
    tdb.Insert("ERR", {{"NUMERO", 2101}, {"MENSAJE", "Unidad de medida inexistente"}});
    Abre(0, [&](items::FItem& f) {
        Prepara(f, "AcMartfob");
        BMain::AplicaIndicador(f.AcCartuntdcl, "O");
        const auto dejaSinChequear = [&](dorquin::Dorquin& campo, const char* texto) {
            campo.SetFocus();
            campo.SetText(texto);
            f.UserPressKey(forms::key::Tab);
            UnaCajaConLaPista();
            f.UserPressKey(forms::key::Tab);
            EXPECT_FALSE(campo.HasFocus());
            EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
        };
        {
            coretest::BaseCaida caida;
            dejaSinChequear(f.AcMartfob, "601");
            dejaSinChequear(f.AcCartuntdcl, "99");
        }
        f.BOk.UserClick();
        EXPECT_TRUE(f.IsLoaded());
        ASSERT_EQ(host.Boxes().size(), 1u) << testing::PrintToString(host.BoxTexts());
        EXPECT_NE(host.LastBox().prompt.find("Unidad de medida inexistente"), std::string::npos)
            << host.LastBox().prompt;
        EXPECT_TRUE(f.AcMartfob.IsTextOk());  // checked again first, and accepted
        EXPECT_TRUE(f.AcCartuntdcl.HasFocus());
        EXPECT_EQ(tdb.Count("ART", "NART = ?", {nartItem}), 0);
        host.ClearRecord();
        f.AcCartuntdcl.SetText("08");
        f.BOk.UserClick();
        EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Columna("MARTFOB"), rt::Decimal(601));
    EXPECT_EQ(Columna("CARTUNTDCL"), "08");
}

// A check that fails for a reason of its own (its rule not installed) is no database fault:
// its box at every leaving, and the field keeps the focus.
TEST_F(CamposDelItemEnElServidor, ACheckThatFailsForAReasonOfItsOwnKeepsTheField) {
    later::BatchFnc::ValidaCartUntOfi.Install(nullptr);
    Abre(0, [&](items::FItem& f) {
        dorquin::Dorquin& campo = Prepara(f, "AcCartuntofi");
        campo.SetFocus();
        campo.SetText("EUR");
        for (int vez = 0; vez < 2; ++vez) {
            f.UserPressKey(forms::key::Tab);
            ASSERT_EQ(host.Boxes().size(), 1u);
            EXPECT_NE(host.LastBox().prompt.find("is not available in this build"),
                      std::string::npos)
                << host.LastBox().prompt;
            EXPECT_TRUE(campo.HasFocus());
            host.ClearRecord();
        }
    });
}

// Everything of the item form a field's check may change, as text: every field (text, accepted
// text, acceptance, usage, usage code), label, button and list line, the tab strip, the form's
// own figures and switches, the goods description and the item in memory.
std::string Retrato(items::FItem& f) {
    std::ostringstream o;
    for (forms::Control* c : f.Controls()) {
        if (auto* d = dynamic_cast<dorquin::Dorquin*>(c)) {
            o << d->Name() << " [" << d->Text() << "] [" << d->TextAnterior() << "] "
              << d->IsTextOk() << " " << static_cast<int>(d->TypeUse()) << " " << d->Tag() << "\n";
        } else if (auto* l = dynamic_cast<forms::Label*>(c)) {
            o << l->Name() << " [" << l->Caption() << "]\n";
        } else if (auto* v = dynamic_cast<forms::ListView*>(c)) {
            o << v->Name() << " " << v->ItemCount() << " lines\n";
            for (int i = 1; i <= v->ItemCount(); ++i) {
                const forms::ListItem& l = v->Item(i);
                o << "  [" << l.Text() << "] tag [" << l.Tag() << "] bold " << l.Bold() << " ["
                  << l.ToolTipText() << "]";
                for (int k = 1; k <= l.SubItemCount(); ++k) o << " | " << l.SubItem(k);
                o << "\n";
            }
        } else if (c->GetKind() == forms::Kind::CommandButton) {
            o << c->Name() << " " << c->Enabled() << "\n";
        }
    }
    forms::TabStrip& t = f.Solapas();
    o << "tab " << t.Tab() << ":";
    for (int i = 0; i < t.Tabs(); ++i) o << " " << t.TabEnabled(i) << t.TabVisible(i);
    const auto lista = [](const std::vector<std::string>& v) {
        std::string r;
        for (const std::string& x : v) r += "[" + x + "]";
        return r;
    };
    o << "\ngCantEstSbt [" << f.gCantEstSbt << "] gTotCantEst " << f.gTotCantEst.ToString()
      << " gSufijos " << lista(f.gSufijos) << " gDescPosicion " << lista(f.gDescPosicion)
      << " gIndNalGat " << f.gIndNalGat << " gIespnceAnt [" << f.gIespnceAnt << "] gCodEANAnt ["
      << f.gCodEANAnt << "] gNoUpdate " << f.gNoUpdate << " gActivo " << f.gActivo << "\n";
    const items::FDescItem& d = f.DescItem();
    o << "description [" << d.gDescArt << "] [" << d.gCodRotulo << "] [" << d.gValRotulo << "] "
      << d.gVal << "\n";
    const items::CAraCallCampos& m = f.gAraCall;
    o << "item " << m.CArtEta << m.CArtStuDev << " [" << m.DescVOR << "] [" << m.CArtUntEst << "] ["
      << m.CArtUnDE << "] " << m.PosTieneSuf << " [" << m.SufijosIng << "] [" << m.CArtSBItem
      << "]\n";
    return o.str();
}

// A check the server is lost in the middle of, once it has changed the form: the position's
// once it has asked to drop the sub-items (it empties their list, their totals and the value
// suffixes before its last read), the item type's once it has set the tabs and emptied the
// goods description. The box says what to check and the form is all as it was before the field
// was left.
TEST_F(CamposDelItemEnElServidor, ACheckCutShortByTheServerLostPutsEverythingBack) {
    in.Instala(later::BatchFnc::SetItemModif, BatchFnc::SetItemModif);
    std::optional<coretest::BaseCaida> caida;
    std::function<void()> alModificar, alVentajas;
    in.Instala(later::BatchFnc::SetItemModif, [&](forms::Form& f, bool m) {
        BatchFnc::SetItemModif(f, m);
        if (m && alModificar) alModificar();
    });
    in.Instala(later::FItem::SetItemIndicadoresVen, [&](forms::Form& f) {
        static_cast<items::FItem&>(f).SetItemIndicadoresVen();
        if (alVentajas) alVentajas();
    });
    const auto pierde = [&] {
        if (!caida) caida.emplace();
    };
    tdb.Insert("GEA", {{"ISTA", "IC04"},
                       {"CARTTYP", "G"},
                       {"DGEAEFF", rt::Date(2000, 1, 1)},
                       {"DGEAFIN", rt::Date(3001, 1, 1)}});
    struct Caso {
        const char *nombre, *campo, *texto;
        std::function<void()>* momento;
        std::vector<std::string> preguntas;
    };
    const Caso casos[] = {
        {"the position",
         "AcIespnce",
         "8471.41.00.000A",
         &alModificar,
         {"¿Desea eliminar la información de los sub ítems?"}},
        {"the item type", "AcCarttyp", "G", &alVentajas, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        Abre(0, [&](items::FItem& f) {
            dorquin::Dorquin& campo = Prepara(f, c.campo);
            // A position applied before, two sub-items with their totals, the value suffixes
            // and the position's description, advantages and complementary information, a
            // cancellation line, the goods description and the tabs as the item left them.
            f.gIespnceAnt = kPosicion;
            f.gDescPosicion = {"Máquinas", "portátiles"};
            f.gSufijos = {"AA", "BB"};
            for (const char* n : {"1", "2"}) {
                forms::ListItem& l = f.LVSItem.AddItem(std::string("10,0000") + n);
                for (int k = 1; k <= 15; ++k)
                    l.SetSubItem(k, std::string(n) + "." + std::to_string(k));
                l.SetTag("S");
            }
            f.gCantEstSbt = "20";
            f.gTotCantEst = rt::Decimal(20);
            f.LaCantTotDesc.SetCaption("20,00");
            f.LVVen.AddItem("V1").SetSubItem(1, "Ventaja");
            f.LVInfAd.AddItem("TRASBORDO-TIT").SetSubItem(1, "S");
            f.lstCancel.AddItem("17001EC01000002X").SetTag("S");
            f.gIndNalGat = 2;
            f.DescItem().gDescArt = "Tornillos";
            f.DescItem().gCodRotulo = "R1";
            for (int tab : {5, 6, 7}) f.Solapas().SetTabEnabled(tab, true);
            f.Solapas().SetTab(0);
            campo.SetFocus();
            campo.SetText(c.texto);
            const std::string antes = Retrato(f);
            for (size_t i = 0; i < c.preguntas.size(); ++i) host.Answer(forms::Answer::Yes);
            *c.momento = pierde;
            f.UserPressKey(forms::key::Tab);
            *c.momento = {};
            EXPECT_TRUE(caida.has_value()) << "the server was lost in the middle";
            std::vector<std::string> cajas = host.BoxTexts();
            ASSERT_EQ(cajas.size(), c.preguntas.size() + 1) << testing::PrintToString(cajas);
            for (size_t i = 0; i < c.preguntas.size(); ++i)
                EXPECT_NE(cajas[i].find(c.preguntas[i]), std::string::npos) << cajas[i];
            EXPECT_EQ(host.LastBox().title, "VOR - Error");
            EXPECT_NE(host.LastBox().prompt.find("Revise el valor SRV de la configuración"),
                      std::string::npos)
                << host.LastBox().prompt;
            EXPECT_TRUE(campo.HasFocus());
            EXPECT_EQ(Retrato(f), antes);
            host.ClearScript();
            caida.reset();
        });
    }
}

// The typing of the outage case and a plain item's: with the server up, "&Presupuesto" finds
// the fields as the typing leaves them and the first "Ac&eptar" after it stores.
TEST_P(TecleoDelItem, BudgetThenOkStoresAtTheFirstPress) {
    for (const TecleoEsperado& e : kTecleos) {
        SCOPED_TRACE(std::string("declared unit ") + e.unidad);
        const Tecleo r = TecleaPresupuestaYAcepta(e.unidad, false);
        EXPECT_EQ(r.guardado, e.guardado);
        EXPECT_EQ(r.presupuestos.size(), 1u);
    }
}

// The ways the broker presses "Ac&eptar": the mouse as the Qt host takes it (the press moves
// the focus to the button, with the check of the field left and of those left unchecked; the
// release clicks only a button still enabled), the scripted host's click, and its access key.
enum class Pulsacion { Raton, Clic, Tecla };
const Pulsacion kPulsaciones[] = {Pulsacion::Raton, Pulsacion::Clic, Pulsacion::Tecla};
const char* Nombre(Pulsacion p) {
    return p == Pulsacion::Raton ? "the mouse" : p == Pulsacion::Clic ? "a click" : "Alt+E";
}
void PulsaAceptar(items::FItem& f, Pulsacion p) {
    switch (p) {
        case Pulsacion::Raton:
            if (f.BOk.SetFocus() && f.BOk.Enabled()) f.BOk.UserClick();
            break;
        case Pulsacion::Clic:
            f.BOk.UserClick();
            break;
        case Pulsacion::Tecla:
            f.UserKeyDown('E', forms::shift::Alt);
            break;
    }
}
constexpr const char* kSinPresupuesto =
    "El ítem no tiene un presupuesto vigente: presupuéstelo antes de aceptarlo.";

std::vector<std::string> CamposDelItemEnElServidor::TecleaYGuarda(
    const char* unidad, const char* unidadEst, const char* unidadEsp, bool fuera, Pulsacion aceptar,
    const std::function<void(items::FItem&)>& teclea) {
    in.Instala(later::BatchFnc::SetItemModif, BatchFnc::SetItemModif);
    in.Instala(later::FItem::BPresup_Click,
               [](forms::Form& f) { later::BatchFnc::SetItemModif(f, false); });
    tdb.Exec("DELETE FROM ART WHERE NART = ?", {nartItem});
    host.ClearRecord();
    Abre(0, [&](items::FItem& f) {
        Prepara(f, "AcQartuntdcl");
        Pon(f.AcCartuntdcl, unidad);
        f.LaCartuntestDesc.SetCaption(unidadEst);
        f.LaCartundeDesc.SetCaption(unidadEsp);
        for (dorquin::Dorquin* d : {&f.AcQartuntest, &f.AcQartunde, &f.AcQartkgrnet})
            BMain::AplicaIndicador(*d, "O");
        std::optional<coretest::BaseCaida> caida;
        if (fuera) caida.emplace();
        teclea(f);
        if (HasFatalFailure()) return;
        host.ClearRecord();
        if (fuera) {
            caida.reset();
            PulsaAceptar(f, aceptar);
            ASSERT_EQ(host.BoxTexts(),
                      std::vector<std::string>{std::string("VOR|") + kSinPresupuesto});
            host.ClearRecord();
        } else {
            EXPECT_FALSE(f.BOk.Enabled());  // the quantities' checks voided the budget
        }
        EXPECT_TRUE(f.BPresup.UserClick());
        f.BOk.UserClick();
        EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
        EXPECT_FALSE(f.IsLoaded());
    });
    std::vector<std::string> guardado;
    if (tdb.Count("ART", "NART = ?", {nartItem}) == 1)
        for (const char* columna : {"QARTUNTDCL", "QARTUNTEST", "QARTDE", "QARTKGRNET"})
            guardado.push_back(Columna(columna).ToString());
    return guardado;
}

// After the budget the broker changes the declared quantity and presses "Ac&eptar" at once:
// the quantity's check, run on the way, voids the budget; however he pressed it, one box says
// the item must be budgeted again and nothing is stored; "&Presupuesto", then "Ac&eptar",
// stores the new quantity.
TEST_P(TecleoDelItem, AQuantityChangedAfterTheBudgetAndOkAtOnceSaysTheItemMustBeBudgetedAgain) {
    in.Instala(later::BatchFnc::SetItemModif, BatchFnc::SetItemModif);
    in.Instala(later::FItem::BPresup_Click,
               [](forms::Form& f) { later::BatchFnc::SetItemModif(f, false); });
    for (const Pulsacion p : kPulsaciones) {
        SCOPED_TRACE(Nombre(p));
        tdb.Exec("DELETE FROM ART WHERE NART = ?", {nartItem});
        host.ClearRecord();
        Abre(0, [&](items::FItem& f) {
            Prepara(f, "AcQartuntdcl");
            f.AcQartuntdcl.SetFocus();
            f.AcQartuntdcl.SetText("11");
            PulsaAceptar(f, p);
            ASSERT_EQ(host.BoxTexts(),
                      std::vector<std::string>{std::string("VOR|") + kSinPresupuesto});
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_FALSE(f.BOk.Enabled());
            EXPECT_EQ(f.gAraCall.CArtStuDev, "I");
            EXPECT_EQ(tdb.Count("ART", "NART = ?", {nartItem}), 0);
            host.ClearRecord();
            EXPECT_TRUE(f.BPresup.UserClick());
            f.BOk.UserClick();
            EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(Columna("QARTUNTDCL"), rt::Decimal(11));
    }
}

TEKAL_ON_BOTH_ENGINES(TecleoDelItem);

// The same typing with each field left at its second leaving while the server is out of reach
// (the checks that could not run change no other field) and checked again by "&Presupuesto"
// once it is back: the budget finds what it found with the server up, and the first
// "Ac&eptar" after it stores the same values.
TEST_F(CamposDelItemEnElServidor, FieldsLeftUncheckedEndAsTheSameTypingWithTheServerUp) {
    for (const TecleoEsperado& e : kTecleos) {
        SCOPED_TRACE(std::string("declared unit ") + e.unidad);
        const Tecleo conServidor = TecleaPresupuestaYAcepta(e.unidad, false);
        const Tecleo sinServidor = TecleaPresupuestaYAcepta(e.unidad, true);
        EXPECT_EQ(conServidor.guardado, e.guardado);
        EXPECT_EQ(sinServidor.guardado, conServidor.guardado);
        EXPECT_EQ(sinServidor.presupuestos, conServidor.presupuestos);
        EXPECT_EQ(sinServidor.presupuestos.size(), 1u);
    }
}

// Budgeted, then the quantities typed while the server is out of reach, each left at its second
// leaving: once the server is back, "Ac&eptar" without a new "&Presupuesto" checks them again,
// which voids the budget, and one box says the item must be budgeted again, nothing stored.
TEST_F(CamposDelItemEnElServidor, OkOnceBackWithoutANewBudgetSaysTheItemMustBeBudgetedAgain) {
    in.Instala(later::BatchFnc::SetItemModif, BatchFnc::SetItemModif);
    for (const Pulsacion p : kPulsaciones) {
        SCOPED_TRACE(Nombre(p));
        tdb.Exec("DELETE FROM ART WHERE NART = ?", {nartItem});
        host.ClearRecord();
        Abre(0, [&](items::FItem& f) {
            Prepara(f, "AcCartuntdcl");
            for (dorquin::Dorquin* c : {&f.AcQartuntdcl, &f.AcQartkgrnet})
                BMain::AplicaIndicador(*c, "O");
            {
                coretest::BaseCaida caida;
                for (const auto& [campo, texto] : {std::pair{&f.AcCartuntdcl, "01"},
                                                   {&f.AcQartuntdcl, "11"},
                                                   {&f.AcQartkgrnet, "26"}}) {
                    campo->SetFocus();
                    campo->SetText(texto);
                    f.UserPressKey(forms::key::Tab);
                    f.UserPressKey(forms::key::Tab);
                    EXPECT_FALSE(campo->HasFocus()) << campo->Name();
                }
                host.ClearRecord();
            }
            ASSERT_TRUE(f.BOk.Enabled());
            PulsaAceptar(f, p);
            ASSERT_EQ(host.BoxTexts(),
                      std::vector<std::string>{std::string("VOR|") + kSinPresupuesto});
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_EQ(f.gAraCall.CArtStuDev, "I");
            EXPECT_EQ(tdb.Count("ART", "NART = ?", {nartItem}), 0);
        });
    }
}

// The declared quantity typed while the server is out of reach and left into a field whose
// check writes the declared quantity back (the statistical quantity or the special one of the
// same unit, the net weight in kilos), by Tab, by a click on it or by Enter, each left at its
// second leaving. Once the server is back, "Ac&eptar" says the item must be budgeted again;
// "&Presupuesto", then "Ac&eptar", stores what the same typing stores with the server up: the
// quantity typed, and beside it what its check writes, whether the broker pressed "Ac&eptar"
// from that field or went on past it first, and with that field as the load of a stored item
// leaves it (its own check then runs too, after the quantity's), either way, unless he typed
// over it (then his later typing decides both).
enum class Salida { Tab, Clic, Enter };
struct CantidadDejada {
    const char* nombre;
    const char *unidad, *unidadEst, *unidadEsp;  // declared, statistical and special units
    const char* destino;                         // the field the quantity is left into
    Salida salida;
    bool sigue;  // Tab on past it, as it was
    // Shown and not accepted, as the load of a stored item leaves it: its check runs when it
    // is left.
    bool cargado;
    const char* tecleado;  // typed there instead, while the server is still away
    Pulsacion aceptar;
    const char* cantidad;  // the declared quantity stored
};
const CantidadDejada kCantidadesDejadas[] = {
    {"statistical, by Tab", "07", "07", "11", "AcQartuntest", Salida::Tab, false, false, nullptr,
     Pulsacion::Raton, "11"},
    {"statistical, by a click", "07", "07", "11", "AcQartuntest", Salida::Clic, false, false,
     nullptr, Pulsacion::Clic, "11"},
    {"statistical, by Enter", "07", "07", "11", "AcQartuntest", Salida::Enter, false, false,
     nullptr, Pulsacion::Tecla, "11"},
    {"statistical, then on past it", "07", "07", "11", "AcQartuntest", Salida::Tab, true, false,
     nullptr, Pulsacion::Clic, "11"},
    {"statistical as loaded", "07", "07", "11", "AcQartuntest", Salida::Tab, false, true, nullptr,
     Pulsacion::Raton, "11"},
    {"statistical typed over", "07", "07", "11", "AcQartuntest", Salida::Tab, false, false, "12",
     Pulsacion::Raton, "12"},
    {"statistical as loaded, then on past it", "07", "07", "11", "AcQartuntest", Salida::Tab, true,
     true, nullptr, Pulsacion::Raton, "11"},
    {"special", "07", "99", "07", "AcQartunde", Salida::Clic, false, false, nullptr,
     Pulsacion::Raton, "11"},
    {"net weight in kilos", "01", "07", "11", "AcQartkgrnet", Salida::Clic, false, false, nullptr,
     Pulsacion::Clic, "11"},
};

TEST_F(CamposDelItemEnElServidor, AQuantityTypedWhileAwayIsStoredWhereverItWasLeft) {
    const auto teclea = [&](const CantidadDejada& c, bool fuera) {
        return TecleaYGuarda(
            c.unidad, c.unidadEst, c.unidadEsp, fuera, c.aceptar, [&](items::FItem& f) {
                dorquin::Dorquin& destino = f.Campo(c.destino);
                if (c.cargado) destino.SetIsTextOk(false);
                f.AcQartuntdcl.SetFocus();
                f.AcQartuntdcl.SetText("11");
                for (int vez = fuera ? 2 : 1; vez > 0; --vez) {
                    if (c.salida == Salida::Clic)
                        destino.UserClick();
                    else
                        f.UserPressKey(c.salida == Salida::Tab ? forms::key::Tab
                                                               : forms::key::Return);
                }
                ASSERT_TRUE(destino.HasFocus());
                if (c.sigue) {
                    // As loaded, its own check runs as it is left: at its second leaving, while
                    // away.
                    for (int vez = fuera && c.cargado ? 2 : 1; vez > 0; --vez)
                        f.UserPressKey(forms::key::Tab);
                    ASSERT_FALSE(destino.HasFocus());
                }
                if (c.tecleado) destino.SetText(c.tecleado);  // and left for "Ac&eptar"
            });
    };
    for (const CantidadDejada& c : kCantidadesDejadas) {
        SCOPED_TRACE(std::string(c.nombre) + ", Ac&eptar by " + Nombre(c.aceptar));
        const std::vector<std::string> conServidor = teclea(c, false);
        ASSERT_EQ(conServidor.size(), 4u);
        EXPECT_EQ(conServidor[0], c.cantidad);
        EXPECT_EQ(teclea(c, true), conServidor);
    }
}

// The statistical quantity (of the declared unit) and the declared quantity typed in turn
// while the server is out of reach, each left at its second leaving, then a field the broker
// typed in before gone back to and left as it was. Once the server is back, "Ac&eptar" says
// the item must be budgeted again; "&Presupuesto", then "Ac&eptar", stores what the same
// typing stores with the server up: the quantity typed last decides both, whether he pressed
// "Ac&eptar" from the field gone back to (its old text is not put back over what a later
// check wrote there) or went on from it (it keeps the place where he last typed in it).
struct Paso {
    const char* campo;     // the field gone to (by a click; the first by the focus put there)
    const char* tecleado;  // typed there (none: left as it was)
};
struct OrdenDeTecleo {
    const char* nombre;
    std::vector<Paso> pasos;
    const char* cantidad;  // the declared quantity stored
};
const OrdenDeTecleo kOrdenesDeTecleo[] = {
    {"statistical 12, declared 11, back to the statistical for Ac&eptar",
     {{"AcQartuntest", "12"}, {"AcQartuntdcl", "11"}, {"AcQartuntest", nullptr}},
     "11"},
    {"statistical 12, declared 11, statistical 13, back to the declared, on to the net weight",
     {{"AcQartuntest", "12"},
      {"AcQartuntdcl", "11"},
      {"AcQartuntest", "13"},
      {"AcQartuntdcl", nullptr},
      {"AcQartkgrnet", nullptr}},
     "13"},
};

TEST_F(CamposDelItemEnElServidor, TheLastTypingWinsOverAFieldGoneBackToAndLeftAsItWas) {
    const auto teclea = [&](const OrdenDeTecleo& o, bool fuera) {
        return TecleaYGuarda("07", "07", "11", fuera, Pulsacion::Clic, [&](items::FItem& f) {
            for (const Paso& p : o.pasos) {
                dorquin::Dorquin& campo = f.Campo(p.campo);
                if (&p == &o.pasos.front()) campo.SetFocus();
                for (int vez = fuera ? 2 : 1; vez > 0 && !campo.HasFocus(); --vez)
                    campo.UserClick();
                ASSERT_TRUE(campo.HasFocus()) << p.campo;
                if (p.tecleado) campo.SetText(p.tecleado);
            }
        });
    };
    for (const OrdenDeTecleo& o : kOrdenesDeTecleo) {
        SCOPED_TRACE(o.nombre);
        const std::vector<std::string> conServidor = teclea(o, false);
        ASSERT_EQ(conServidor.size(), 4u);
        EXPECT_EQ(conServidor[0], o.cantidad);
        EXPECT_EQ(teclea(o, true), conServidor);
    }
}

}  // namespace
