// The merchandise and history queries driven as the broker does, over the scripted host,
// against the test customs server on loopback: the golden requests, the lists as shown,
// the item picker and every message box.
#include <gtest/gtest.h>

#include "budget/frmConPosAra.h"
#include "operations/frmHistorico.h"
#include "operations/frmMercaderia.h"
#include "operations/frmPosiCuit.h"
#include "operations/tests/zonafranca_puesto.h"

namespace {

using zftest::ConLetra;
using zftest::FilasLista;
using zftest::kDdt1;
using zftest::kVencida;
using zftest::Lineas;

const std::string kErrC = "Sistema Informático Novra - Error|";
constexpr const char* kImportador = "30700000008";

class MercaderiaBase : public zftest::Puesto {
  protected:
    using zftest::Puesto::Puesto;
    void Abre(const std::string& tipo, std::function<void(frmMercaderia&)> accion) {
        host.OnModal("frmMercaderia", [accion](forms::Form& f) {
            auto& m = static_cast<frmMercaderia&>(f);
            accion(m);
            if (m.IsLoaded()) m.BConzfSalir.UserClick();
        });
        later::ZonaFranca::MuestraMercaderia(tipo, owner);
    }
    // Types into a field as the broker does (the focus there first).
    static void Escribe(dorquin::Dorquin& campo, const std::string& texto) {
        campo.SetFocus();
        campo.SetText(texto);
    }
};
class Mercaderia : public testsupport::OnEngine<MercaderiaBase> {};

TEST_P(Mercaderia, ByPositionTheRequestCarriesTheCriteriaAndTheListShowsTheRows) {
    Abre("CON2", [&](frmMercaderia& f) {
        EXPECT_EQ(f.Caption(), "Mercadería por CUIT/Posición");
        EXPECT_TRUE(f.adECPos.Visible());
        EXPECT_FALSE(f.adECDep.Visible());
        EXPECT_FALSE(f.adSFgeneral.Visible());
        Escribe(f.adECDesde, "01/01/2026");
        Escribe(f.adECHasta, "17/12/2026");
        Escribe(f.adECcuit, kImportador);
        Escribe(f.adECPos, "8471.30.12.000b");
        f.OPdetalle.SetValue(1);
        f.BConzfAceptar.UserClick();
        ASSERT_TRUE(f.adSFgeneral.Visible()) << (Cajas().empty() ? "" : Cajas().back());
        EXPECT_FALSE(f.adSFcri.Enabled());
        EXPECT_EQ(FilasLista(f.LVMerc),
                  (std::vector<std::string>{
                      "26001ZFE1000001L|01/02/2026|8471.30.12.000B|UNI|10|1500.50|700.00|VIGENTE",
                      "26001ZFE1000002M|02/02/2026|0101.21.00.000Q||(10)|20.00|5.00|CANCELADA",
                      "26001ZFE1000003N|03/02/2026|0101.21.00.000Q||4|8.00|8.00|VIGENTE"}));
        EXPECT_TRUE(Cajas().empty());
        EXPECT_TRUE(f.BConzfRecomenzar.Enabled() && f.BConzfSalir.Enabled());

        f.BConzfRecomenzar.UserClick();
        EXPECT_FALSE(f.adSFgeneral.Visible());
        EXPECT_TRUE(f.adSFcri.Enabled());
        EXPECT_EQ(f.LVMerc.ItemCount(), 0);
        EXPECT_EQ(f.adECcuit.Text() + f.adECPos.Text() + f.adECDesde.Text(), "");
        EXPECT_EQ(f.OPdetalle.Value(), 0);
        EXPECT_EQ(f.LATipoConsdesc.Caption(), "CON2");
        EXPECT_TRUE(f.adECPos.Visible());
        // Detail off: no parentheses; empty dates travel empty.
        Escribe(f.adECcuit, kImportador);
        f.BConzfAceptar.UserClick();
        ASSERT_EQ(f.LVMerc.ItemCount(), 3);
        EXPECT_EQ(f.LVMerc.Item(2).SubItem(4), "10");
    });
    const auto pedidos = Pedidos("sd_zonfra");
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0],
              (testsupport::Pedido{{"01012026", "17122026", kImportador, "", "8471.30.12.000B",
                                    "CON2", "001", "SI", Globales::gCuit, "250"}}));
    EXPECT_EQ(pedidos[1], (testsupport::Pedido{{"", "", kImportador, "", "", "CON2", "001", "NO",
                                                Globales::gCuit, "250"}}));
}

TEST_P(Mercaderia, ByDepositOnlyTheBrokersDepositsOfTheOfficeAreAccepted) {
    Abre("CON1", [&](frmMercaderia& f) {
        EXPECT_EQ(f.Caption(), "Mercadería por depósito / CUIT");
        EXPECT_TRUE(f.adECDep.Visible());
        EXPECT_FALSE(f.adECPos.Visible());
        Escribe(f.adECDep, "DEP02");  // of another office
        f.adECcuit.SetFocus();
        EXPECT_EQ(Cajas(), std::vector<std::string>{kErrC + "220 - Mensaje 220"});
        EXPECT_EQ(f.ActiveControl(), &f.adECDep);
        host.ClearRecord();
        f.adECDep.SetText("DEP01");
        f.adECcuit.SetFocus();
        EXPECT_TRUE(Cajas().empty());
        EXPECT_EQ(f.LAdepodesc.Caption(), "DEPOSITO UNO");
        Escribe(f.adECcuit, kImportador);
        f.BConzfAceptar.UserClick();
        EXPECT_TRUE(f.adSFgeneral.Visible());
    });
    ASSERT_EQ(Pedidos("sd_zonfra").size(), 1u);
    EXPECT_EQ(Pedidos("sd_zonfra")[0][0][3], "DEP01");
    EXPECT_EQ(Pedidos("sd_zonfra")[0][0][5], "CON1");
}

TEST_P(Mercaderia, TheDepositListHoldsTheBrokersValidDepositsOfTheOffice) {
    Mag("DEP03", "001", "DEPOSITO A", rt::Date(2000, 1, 1));
    Udd("DEP03", "001", Globales::gCuit);
    Mag("DEP04", "001", "DEPOSITO SIN USUARIO", rt::Date(2000, 1, 1));
    Mag("DEP05", "001", "DEPOSITO FUTURO", rt::Date(2027, 1, 1));
    Udd("DEP05", "001", Globales::gCuit);
    Abre("CON1", [&](frmMercaderia& f) {
        std::string conexion, sql;
        int16_t colSel = -1, colDesc = -1;
        std::vector<dorquin::HFColList> columnas;
        f.adECDep.OnBeforeList(conexion, sql, colSel, colDesc, columnas);
        EXPECT_EQ(colSel, 1);
        EXPECT_EQ(colDesc, 0);
        ASSERT_EQ(columnas.size(), 2u);
        EXPECT_EQ(columnas[1].ColCaption, "Código");
        EXPECT_EQ(columnas[1].ColWidth, 900);
        EXPECT_EQ(columnas[0].ColCaption, "Descripción");
        EXPECT_EQ(columnas[0].ColWidth, 3000);
        ado::RecordsetPtr rs;
        ASSERT_TRUE(Globales::DataBase().GetRs(sql, rs));
        std::vector<std::string> filas;
        for (; !rs->Eof(); rs->MoveNext())
            filas.push_back(rs->Value("LMAG").ToString() + "|" + rs->Value("CMAG").ToString());
        rs->Close();
        EXPECT_EQ(filas, (std::vector<std::string>{"DEPOSITO A|DEP03", "DEPOSITO UNO|DEP01"}));
    });
}

TEST_P(Mercaderia, RefusalsShowTheirBoxesAndKeepTheCriteria) {
    struct Caso {
        std::string nombre, cuit, posicion, desde, hasta, caja;
        bool enviado;
    };
    const std::vector<Caso> casos = {
        {"cuit", "30700000009", "", "", "",
         "Sistema Informático Novra|Número de C.U.I.T. inválido.", false},
        {"letra", kImportador, "8471.30.12.000C", "", "", kErrC + "2041 - Mensaje 2041", false},
        {"sin letra", kImportador, "8471.30.12.000", "", "", kErrC + "2041 - Mensaje 2041", false},
        {"fechas", kImportador, "", "02/01/2026", "01/01/2026", kErrC + "8001 - Mensaje 8001",
         false},
        {"hasta vacia", kImportador, "", "02/01/2026", "", kErrC + "8001 - Mensaje 8001", false},
        {"rechazo", "20111111112", "", "", "", kErrC + "Sin mercaderia para el CUIT", true},
        {"sin filas", "20123456786", "", "01/01/2026", "01/01/2026", kErrC + "2201 - Mensaje 2201",
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        const size_t antes = Pedidos("sd_zonfra").size();
        Abre("CON2", [&](frmMercaderia& f) {
            if (!c.desde.empty()) Escribe(f.adECDesde, c.desde);
            if (!c.hasta.empty()) Escribe(f.adECHasta, c.hasta);
            Escribe(f.adECcuit, c.cuit);
            if (!c.posicion.empty()) Escribe(f.adECPos, c.posicion);
            f.BConzfAceptar.UserClick();
            EXPECT_EQ(Cajas(), std::vector<std::string>{c.caja});
            EXPECT_FALSE(f.adSFgeneral.Visible());
            EXPECT_TRUE(f.adSFcri.Enabled());
            EXPECT_TRUE(f.BConzfAceptar.Enabled() && f.BConzfRecomenzar.Enabled() &&
                        f.BConzfSalir.Enabled());
            EXPECT_EQ(f.adECcuit.Text(), c.cuit);
        });
        EXPECT_EQ(Pedidos("sd_zonfra").size(), antes + (c.enviado ? 1 : 0));
    }
}

TEST_P(Mercaderia, ThreeHundredLinesWarnAfterTheRowsAndAShortRowAddsNone) {
    for (int lineas : {299, 300}) {
        SCOPED_TRACE(lineas);
        Lineas r{{"OK"}};
        for (int i = 1; i < lineas; ++i)
            r.push_back({"D" + std::to_string(i), "01/01/2026", "", "P", "07", "1", "2", "3", "E"});
        zf.Respuesta("sd_zonfra", r);
        host.ClearRecord();
        Abre("CON1", [&](frmMercaderia& f) {
            f.BConzfAceptar.UserClick();
            EXPECT_EQ(f.LVMerc.ItemCount(), lineas - 1);
            if (lineas < 300) {
                EXPECT_TRUE(Cajas().empty());
            } else {
                EXPECT_EQ(Cajas(), std::vector<std::string>{
                                       "Sistema Informático Novra|9131 - Mensaje 9131"});
                EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
            }
        });
    }
    zf.Respuesta("sd_zonfra",
                 {{"OK"}, {"D1", "F", "", "P", "07", "1", "2", "3", "E"}, {"D2", "F"}});
    host.ClearRecord();
    Abre("CON1", [&](frmMercaderia& f) {
        f.BConzfAceptar.UserClick();
        ASSERT_EQ(Cajas().size(), 1u);
        EXPECT_EQ(Cajas()[0].rfind("VOR - Error|Error: -10", 0), 0u) << Cajas()[0];
        EXPECT_EQ(f.LVMerc.ItemCount(), 0);
        EXPECT_FALSE(f.adSFgeneral.Visible());
        EXPECT_TRUE(f.BConzfAceptar.Enabled());
    });
}

TEST_P(Mercaderia, ThePositionPickerAndAnotherKind) {
    host.OnModal("frmConPosAra", [](forms::Form& f) {
        auto& c = static_cast<budget::frmConPosAra&>(f);
        c.gpPosAran = "0101.21.00.000Q";
        c.Hide();
    });
    host.OnModal("frmConPosAra", [](forms::Form& f) { f.Hide(); });
    Abre("CON2", [&](frmMercaderia& f) {
        f.adECPos.BotonLista().UserClick();
        EXPECT_EQ(f.adECPos.Text(), "0101.21.00.000Q");
        f.adECPos.BotonLista().UserClick();  // left without a choice
        EXPECT_EQ(f.adECPos.Text(), "");
    });
    Abre("CON9", [&](frmMercaderia& f) {
        EXPECT_EQ(f.Caption(), "Consulta de Mercadería");
        EXPECT_EQ(f.LATipoConsdesc.Caption(), "CON9");
    });
}

class HistoricoBase : public zftest::Puesto {
  protected:
    using zftest::Puesto::Puesto;
    void Abre(std::function<void(frmHistorico&)> accion) {
        host.OnModal("frmHistorico", [accion](forms::Form& f) {
            auto& h = static_cast<frmHistorico&>(f);
            accion(h);
            if (h.IsLoaded()) h.BConzfSalir.UserClick();
        });
        later::ZonaFranca::MuestraHistorico(owner);
    }
    static void Consulta(frmHistorico& f, const std::string& id,
                         const std::string& posicion = "8471.30.12.000B") {
        f.adECdest.SetFocus();
        f.adECdest.SetText(id);
        f.adECpos.SetFocus();
        f.adECpos.SetText(posicion);
        f.BConzfAceptar.UserClick();
    }
    static std::vector<std::string> Item(frmHistorico& f) {
        return {f.laitemdesc.Caption(), f.lafechadesc.Caption(), f.LAdepdesc.Caption(),
                f.LAcuitdesc.Caption(), f.LAunidesc.Caption(),   f.LAcantdesc.Caption(),
                f.LAmondesc.Caption(),  f.LAsaldesc.Caption(),   f.LAetadesc.Caption()};
    }
};
class Historico : public testsupport::OnEngine<HistoricoBase> {};

TEST_P(Historico, ThePickedItemFillsTheFrameAndItsHistoryTheTwoLists) {
    host.OnModal("frmPosiCuit", [](forms::Form& f) {
        auto& p = static_cast<frmPosiCuit&>(f);
        EXPECT_EQ(FilasLista(p.LVItem),
                  (std::vector<std::string>{
                      "0003|DEP01|UNI|12.345|3|30700000008|01/02/2026|1000.00|500.00|VIGENTE",
                      "0007|DEP02||10|7|30700000008|02/02/2026|20.00|5.00|CANCELADO"}));
        p.LVItem.UserDblClickItem(p.LVItem.Item(2));
    });
    Abre([&](frmHistorico& f) {
        Consulta(f, kDdt1);
        ASSERT_TRUE(f.adSFgeneral.Visible()) << (Cajas().empty() ? "" : Cajas().back());
        EXPECT_FALSE(f.fraSFcri.Enabled());
        EXPECT_TRUE(f.BConzfRecomenzar.Enabled());
        EXPECT_EQ(f.STdest.Tab(), 0);
        EXPECT_EQ(Item(f), (std::vector<std::string>{"0007", "02/02/2026", "DEP02", kImportador, "",
                                                     "10", "20.00", "5.00", "CANCELADO"}));
        // A "PRE" row shows no date; the lower-case "pre" row is skipped.
        EXPECT_EQ(FilasLista(f.LVPre),
                  (std::vector<std::string>{
                      "26001IC04000001T|DEP01|30700000008|8471.30.12.000B|UNI|100|CERRADA"}));
        EXPECT_EQ(FilasLista(f.LVDev),
                  (std::vector<std::string>{"26001ZFS1000001C|15/02/2026|DEP02|30700000008|"
                                            "8471.30.12.000B||40|VIGENTE"}));
        EXPECT_TRUE(Cajas().empty());

        f.BConzfRecomenzar.UserClick();
        EXPECT_FALSE(f.adSFgeneral.Visible());
        EXPECT_TRUE(f.fraSFcri.Enabled());
        EXPECT_EQ(f.adECdest.Text() + f.adECpos.Text() + f.laitemdesc.Caption(), "");
        EXPECT_EQ(f.LVPre.ItemCount() + f.LVDev.ItemCount(), 0);
        EXPECT_EQ(f.adECdest.TypeUse(), dorquin::CK_TypeUse::TObligatory);
        EXPECT_EQ(f.ActiveControl(), &f.adECdest);
    });
    EXPECT_EQ(Pedidos("sd_meritem"),
              (std::vector<testsupport::Pedido>{{{kDdt1, "8471.30.12.000B", Globales::gCuit}}}));
    EXPECT_EQ(Pedidos("sd_histo"),
              (std::vector<testsupport::Pedido>{{{kDdt1, "7", "7", Globales::gCuit}}}));
}

TEST_P(Historico, OneItemNeedsNoPickerAndOnlyDerivedRowsSucceed) {
    Abre([&](frmHistorico& f) {
        Consulta(f, kVencida);
        ASSERT_TRUE(f.adSFgeneral.Visible());
        EXPECT_EQ(f.laitemdesc.Caption(), "0012");
        EXPECT_EQ(f.LAcantdesc.Caption(), "12.345");
        EXPECT_EQ(f.LVPre.ItemCount(), 0);
        EXPECT_EQ(f.LVDev.ItemCount(), 1);
        EXPECT_EQ(f.STdest.Tab(), 0);
    });
    EXPECT_EQ(Pedidos("sd_histo"),
              (std::vector<testsupport::Pedido>{{{kVencida, "12", "12", Globales::gCuit}}}));
}

TEST_P(Historico, RunsThatEndWithoutResultsReturnToTheCriteria) {
    struct Caso {
        std::string nombre, id, posicion;
        Lineas meritem, histo;  // empty: the fixture's
        std::vector<std::string> cajas;
        int picker;  // 0 not shown, 1 left with Salir, 2 closed with its close box
    };
    const std::vector<Caso> casos = {
        {"tipo 1 de zona franca",
         ConLetra("26001ZFS1000001"),
         "8471.30.12.000B",
         {{"OK"}},
         {},
         {kErrC + "2201 - Mensaje 2201"},
         0},
        // Refused when the focus leaves the field, and again at Aceptar, which does not run.
        {"no zona franca",
         ConLetra("26001IC04000001"),
         "8471.30.12.000B",
         {},
         {},
         {kErrC + "9120 - Mensaje 9120", kErrC + "9120 - Mensaje 9120"},
         0},
        {"posicion", kDdt1, "8471.30.12.000C", {}, {}, {kErrC + "2041 - Mensaje 2041"}, 0},
        {"inexistente",
         ConLetra("26001ZFE1000099"),
         "8471.30.12.000B",
         {},
         {},
         {kErrC + "Declaracion inexistente"},
         0},
        {"historia vacia",
         kVencida,
         "8471.30.12.000B",
         {},
         {{"OK"}},
         {kErrC + "2201 - Mensaje 2201"},
         0},
        {"picker salir", kDdt1, "8471.30.12.000B", {}, {}, {}, 1},
        {"picker cerrado", kDdt1, "8471.30.12.000B", {}, {}, {}, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        zf.Respuesta("sd_meritem", c.meritem);
        zf.Respuesta("sd_histo", c.histo);
        if (c.picker == 1)
            host.OnModal("frmPosiCuit", [](forms::Form& f) {
                static_cast<frmPosiCuit&>(f).BConzSalir.UserClick();
            });
        if (c.picker == 2) host.OnModal("frmPosiCuit", [](forms::Form& f) { f.UserClose(); });
        const size_t historias = Pedidos("sd_histo").size();
        Abre([&](frmHistorico& f) {
            Consulta(f, c.id, c.posicion);
            EXPECT_EQ(Cajas(), c.cajas);
            EXPECT_FALSE(f.adSFgeneral.Visible());
            EXPECT_TRUE(f.fraSFcri.Enabled());
            EXPECT_TRUE(f.BConzfAceptar.Enabled());
            EXPECT_FALSE(f.BConzfRecomenzar.Enabled());
        });
        if (c.nombre != "historia vacia") EXPECT_EQ(Pedidos("sd_histo").size(), historias);
    }
}

TEST_P(Historico, AnErrorDuringTheRunLeavesAceptarAndRecomenzar) {
    zf.Respuesta("sd_meritem", {{"OK"}, {"x", "abc", "DEP01", "07", "C", "F", "1", "2", "3", "E"}});
    Abre([&](frmHistorico& f) {
        Consulta(f, kDdt1);
        ASSERT_EQ(Cajas().size(), 1u);
        EXPECT_EQ(Cajas()[0].rfind("VOR - Error|Error: 13", 0), 0u) << Cajas()[0];
        EXPECT_FALSE(f.adSFgeneral.Visible());
        EXPECT_TRUE(f.BConzfAceptar.Enabled());
        EXPECT_TRUE(f.BConzfRecomenzar.Enabled());
    });
    EXPECT_TRUE(Pedidos("sd_histo").empty());
}

TEKAL_ON_BOTH_ENGINES(Mercaderia);
TEKAL_ON_BOTH_ENGINES(Historico);

}  // namespace
