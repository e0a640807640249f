// The item routines that ask the test customs server over loopback: the value-suffix
// cache, the position's description and the cancellation rules between destination types.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/Globales.h"
#include "core/later/Farlo.h"
#include "core/testing/dos_puestos.h"
#include "items/BatchFnc.h"
#include "items/ItemDb.h"
#include "server/tests/servidor.h"
#include "testsupport/item_fixtures.h"

namespace {

using testsupport::Ok;

constexpr const char* kFecha = "30001230";  // the operation date as sg_sufval carries it

class ItemsSrvBase : public servertest::Servidor {
  protected:
    coretest::PuestoPrueba puesto;
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gIddt = "17001IC04000001K";
        tdb.Insert("ERR", {{"NUMERO", 59}, {"MENSAJE", "Mensaje 59"}});
        tdb.Insert("ERR", {{"NUMERO", 450}, {"MENSAJE", "Mensaje 450"}});
    }
    std::vector<std::vector<std::string>> Sufval() {
        std::vector<std::vector<std::string>> filas;
        auto rs = tdb.Query("SELECT SUFVAL, DESCRIP, VOR, NRO_SUF FROM SUFVAL ORDER BY NRO_SUF");
        for (; !rs->Eof(); rs->MoveNext())
            filas.push_back({rs->Value("SUFVAL").ToString(), rs->Value("DESCRIP").ToString(),
                             rs->Value("VOR").ToString(), rs->Value("NRO_SUF").ToString()});
        return filas;
    }
    size_t Llamadas(const char* servicio) { return servicios.Pedidos(servicio).size(); }
};

class ItemsSrv : public testsupport::OnEngine<ItemsSrvBase> {};

// ---- The value-suffix cache ----

TEST_P(ItemsSrv, ActualizaSufvalAsksOnlyForAPositionTheCacheDoesNotHold) {
    servicios.Responde("sg_sufval", {"8471.30.00.100A", kFecha},
                       Ok({{"AA00", "Marca"}, {"AB00", "Modelo\ncon salto"}}));
    servicios.Responde("sg_sufval", {"0101.21.00.000B", kFecha}, Ok({{"ZZ99", "Otro"}}));
    std::string err;
    EXPECT_TRUE(ItemDb::ActualizaSUFVAL("8471.30.00.100A", err));
    EXPECT_TRUE(ItemDb::ActualizaSUFVAL("8471.30.00.100A", err));
    EXPECT_EQ(Llamadas("sg_sufval"), 1u);  // A, A: one call
    EXPECT_EQ(Sufval(), (std::vector<std::vector<std::string>>{
                            {"AA00", "Marca", "8471.30.00.100A", "1"},
                            {"AB00", "Modelo\ncon salto", "8471.30.00.100A", "2"}}));
    EXPECT_EQ(servicios.Pedidos("sg_sufval")[0][0],
              (std::vector<std::string>{"8471.30.00.100A", kFecha}));

    EXPECT_TRUE(ItemDb::ActualizaSUFVAL("0101.21.00.000B", err));
    EXPECT_TRUE(ItemDb::ActualizaSUFVAL("8471.30.00.100A", err));
    EXPECT_EQ(Llamadas("sg_sufval"), 3u);  // A, B, A: three
    EXPECT_EQ(Sufval().size(), 2u);        // only A's rows
    EXPECT_EQ(tdb.Count("SUFVAL", "VOR = ?", {"0101.21.00.000B"}), 0);
    EXPECT_TRUE(host.Boxes().empty());
}

// Two workstations storing items of different positions at once: each item's SVL rows
// are its own position's suffixes, as when stored alone.
TEST_P(ItemsSrv, TwoWorkstationsStoringItemsAtOnceEachGetTheirPositionsSuffixes) {
    struct Puesto {
        const char* id;
        std::vector<std::pair<const char*, const char*>> items;  // position, item number
    };
    const Puesto puestos[] = {
        {"TK-0001", {{"8471.30.00.100A", "0001"}, {"8471.30.00.200B", "0002"}}},
        {"TK-0002", {{"0101.21.00.000B", "0003"}, {"0101.29.00.000C", "0004"}}}};
    int n = 0;
    for (const Puesto& p : puestos)
        for (const auto& [posicion, nart] : p.items) {
            const std::string k = std::to_string(++n);
            servicios.Responde("sg_sufval", {posicion, kFecha},
                               Ok({{"AA0" + k, "Marca " + k},
                                   {"AB0" + k, "Modelo " + k},
                                   {"AC0" + k, "Tipo " + k}}));
        }
    // Both items stored as the store does (cache brought up to date, then its SVL rows),
    // their rows read and taken out again for the next round.
    const auto guarda = [](const Puesto& p) {
        CDataBase& db = Globales::DataBase();
        std::string r;
        for (const auto& [posicion, nart] : p.items) {
            std::string err = "0";
            if (!ItemDb::ActualizaSUFVAL(posicion, err)) return "ActualizaSUFVAL failed " + err;
            if (!BatchFnc::Actualiza_SVL(Globales::gIddt, nart)) return std::string("no suffixes");
            ado::RecordsetPtr rs;
            db.GetRs(
                "SELECT CSVLSVL, LSVLSVL FROM SVL WHERE IDDT = ? AND NART = ? ORDER BY CSVLSVL",
                {rt::Variant(Globales::gIddt), rt::Variant(nart)}, rs);
            for (; !rs->Eof(); rs->MoveNext())
                r += std::string(nart) + " " + rs->Value("CSVLSVL").ToString() + " " +
                     rs->Value("LSVLSVL").ToString() + "\n";
            rs->Close();
            db.ExecuteSQL("DELETE FROM SVL WHERE IDDT = ? AND NART = ?",
                          {rt::Variant(Globales::gIddt), rt::Variant(nart)});
        }
        return r;
    };
    std::vector<coretest::PuestoConcurrente> concurrentes;
    for (const Puesto& p : puestos) {
        later::Farlo::TekalId.Install([id = std::string(p.id)] { return id; });
        const std::string solo = guarda(p);
        ASSERT_EQ(std::count(solo.begin(), solo.end(), '\n'), 6) << solo;
        concurrentes.push_back({p.id, [&guarda, &p] { return guarda(p); }, solo});
    }
    const auto r = coretest::EnPuestos(concurrentes, 30, db->OperDate());
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].distintas, 0) << puestos[i].id << "\n" << r[i].primera;
}

TEST_P(ItemsSrv, APositionWithoutSuffixesLeavesTheCacheEmptyAndIsAskedAgain) {
    servicios.Responde("sg_sufval", {"8471.30.00.100A", kFecha}, Ok({{"AA00", "Marca"}}));
    std::string err;
    ASSERT_TRUE(ItemDb::ActualizaSUFVAL("8471.30.00.100A", err));
    EXPECT_TRUE(ItemDb::ActualizaSUFVAL("9999.99.99.999Z", err));  // "OK" and no rows
    EXPECT_TRUE(ItemDb::ActualizaSUFVAL("9999.99.99.999Z", err));
    EXPECT_EQ(Llamadas("sg_sufval"), 3u);
    EXPECT_EQ(tdb.Count("SUFVAL"), 0);
}

TEST_P(ItemsSrv, ARefusedSuffixCallAnswersFalseShownOrSilent) {
    servicios.PorDefecto("sg_sufval", testsupport::NoOk());
    std::string err;
    EXPECT_FALSE(ItemDb::ActualizaSUFVAL("8471.30.00.100A", err));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(Cajas()[0], "2100 - Mensaje 2100|15 - Mensaje 15");
    err = "0";
    EXPECT_FALSE(ItemDb::ActualizaSUFVAL("8471.30.00.100A", err));
    EXPECT_EQ(err, "15");
    EXPECT_EQ(host.Boxes().size(), 1u);
}

// ---- The position's description ----

TEST_P(ItemsSrv, DescPosicionGivesTheDescriptionOrMessage2042) {
    servicios.Responde("sd_descvor", {"8471.30.00.100", "30122026"},
                       Ok({{"Máquinas automáticas para tratamiento de datos"}}));
    std::string desc, err;
    EXPECT_TRUE(ItemDb::DescPosicion("8471.30.00.100", "30122026", desc, err, true));
    EXPECT_EQ(desc, "Máquinas automáticas para tratamiento de datos");

    desc = "previa";
    EXPECT_FALSE(ItemDb::DescPosicion("0101.21.00.000", "30122026", desc, err, true));  // no line 1
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(Cajas()[0], "59 - Mensaje 59|2042 - Mensaje 2042");
    EXPECT_EQ(desc, "previa");

    err = "0";
    EXPECT_FALSE(ItemDb::DescPosicion("0101.21.00.000", "30122026", desc, err, false));
    EXPECT_EQ(err, "2042");
    EXPECT_EQ(host.Boxes().size(), 1u);

    servicios.PorDefecto("sd_descvor", testsupport::Err("Posición inexistente"));
    err.clear();
    EXPECT_FALSE(ItemDb::DescPosicion("0101.21.00.000", "30122026", desc, err, true));
    EXPECT_EQ(Cajas().back(), "59 - Mensaje 59|Posición inexistente");
}

// ---- Cancellation rules ----

class CancelacionBase : public ItemsSrvBase {
  protected:
    using ItemsSrvBase::ItemsSrvBase;
    void SetUp() override {
        ItemsSrvBase::SetUp();
        testsupport::GruposCancelacion(tdb);
    }
    int16_t Valida(const char* cancelante, const char* cancelado) {
        return ItemDb::ValidaIstaCancelada(cancelante, cancelado, "30/12/3000", kAnterior);
    }
    static constexpr const char* kAnterior = "16001IT01000007X";
};

class Cancelacion : public testsupport::OnEngine<CancelacionBase> {};

TEST_P(Cancelacion, EveryAnswerOfTheRules) {
    servicios.Responde("sd_ddt", {kAnterior}, Ok({{"IT01", "", "", "", "", "M1", "", "", ""}}));
    testsupport::FilaPtr(tdb, "MOTCONS", "X", "M2");

    struct Caso {
        const char* cancelante;
        const char* cancelado;
        int16_t respuesta;
    } casos[] = {
        {"NADA", "TMP1", 491},  // no STA row
        {"DEF1", "NADA", 491},
        {"DEF1", "TMP1", 0},     // CTRLDEF/CTRLTMP with the same key
        {"DEF1", "TMP2", 2077},  // another key
        {"SUS1", "TMP1", 2077},  // CTRLTMP cancelled by a type outside CTRLDEF
        {"CNBN", "ECB1", 0},     // CANBI "N"
        {"CNBN", "SUS1", 2077},
        {"CNBS", "TRC1", 0},     // CANBI "S": TRCANBI without any further rule
        {"CNBS", "SUS1", 0},     // neither: the suspensive rules decide (E2 by E3)
        {"TRC1", "TRC1", 2077},  // TRCANBI cancels only ECANBI
        {"TRC1", "ECB1", 0},
        {"SUS1", "ECB1", 2077},  // ECANBI kept for the CANBI and TRCANBI types
        {"CSU1", "CSG1", 0},     // consumption pair, no server asked
        {"CSU1", "CSG2", 450},   // other key: the reason M1 is not in MOTCONS
        {"EXT1", "SUS1", 450},
        {"ZFA3", "ZFA1", 0},     // free zone: option 3 cancels option 1
        {"ZFA3", "SUS1", 9085},  // the cancelled type is no free-zone type
        {"ZFA1", "ZFB1", 9086},  // the cancelling type's free-zone type
        {"ZFA3", "ZFA3", 9087},  // the cancelled type's free-zone type
        {"DBK3", "NOS1", 9152},  // no E2 in the cancelled type, drawback E3
        {"SUS1", "NOS1", 2075},
        {"NOS1", "SUS1", 2076},  // no E3 in the cancelling type
        {"CANP", "SUS1", 2077},  // E2 and E3 in different indicators
        {"CANP", "SUSP", 0},     // matching in CSTASUSPEN only, then step 7
        {"CAN1", "RES1", 0},     // a designated canceller
        {"CAN2", "RES1", 2077},  // its group does not list the type
        {"CNBS", "RES1", 2077},  // reserved to designated cancellers
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cancelante) + " cancels " + c.cancelado);
        EXPECT_EQ(Valida(c.cancelante, c.cancelado), c.respuesta);
    }
    EXPECT_EQ(Llamadas("sd_ddt"), 2u);  // the two reason checks
    EXPECT_TRUE(host.Boxes().empty());
}

// A designated canceller listed twice: its first row by option names the group, also
// where the server holds that row after the other (rewritten).
TEST_P(Cancelacion, ADesignatedCancellerListedTwiceTakesItsFirstGroup) {
    testsupport::FilaPtr(tdb, "ISTADEF", "CAN1", "GRPCAN2");
    tdb.Exec("UPDATE PTR SET cptrnat = 'X' WHERE ctpt = 'ISTADEF' AND lptrnat = 'GRPCAN1'");
    tdb.Exec("UPDATE PTR SET cptrnat = 'CAN1' WHERE ctpt = 'ISTADEF' AND lptrnat = 'GRPCAN1'");
    EXPECT_EQ(Valida("CAN1", "RES1"), 0);
}

TEST_P(Cancelacion, TheReasonCheckAcceptsAListedReasonAndTurnsFailuresIntoTheirNumbers) {
    testsupport::FilaPtr(tdb, "MOTCONS", "X", "M1");
    servicios.Responde("sd_ddt", {kAnterior}, Ok({{"IT01", "", "", "", "", "M1", "", "", ""}}));
    EXPECT_EQ(Valida("EXT1", "SUS1"), 0);

    servicios.Responde("sd_ddt", {kAnterior}, testsupport::NoOk());  // status not success
    EXPECT_EQ(Valida("EXT1", "SUS1"), 15);
    servicios.Responde("sd_ddt", {kAnterior}, Ok());  // no data line
    EXPECT_EQ(Valida("EXT1", "SUS1"), 482);
    testsupport::Faults caida;
    caida.dropFirst = 99;  // the server unreachable
    server.SetFaults(caida);
    EXPECT_EQ(Valida("EXT1", "SUS1"), 16);
    EXPECT_TRUE(host.Boxes().empty());
}

TEKAL_ON_BOTH_ENGINES(ItemsSrv);
TEKAL_ON_BOTH_ENGINES(Cancelacion);

}  // namespace
