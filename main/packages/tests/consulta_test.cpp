// The packages query: a title from a scripted manifest service, its lines paged one at a
// time, and its transfers from the test customs server ("sd_constld").
#include <gtest/gtest.h>

#include "core/Catalogo.h"
#include "core/later/FEligeIdso.h"
#include "core/later/ItemDb.h"
#include "declaration/BCompartido.h"
#include "packages/frmConBultos.h"
#include "packages/tests/bultos_puesto.h"
#include "testsupport/customs_constld.h"

namespace {

using bultostest::BultosBase;
using packages::frmConBultos;

constexpr const char* kMani = "24001MANI000011K";

class ConsultaBase : public BultosBase {
  protected:
    using BultosBase::BultosBase;
    void SetUp() override {
        BultosBase::SetUp();
        // Gives the unit code a name, so that a line measured in "KG" is shown as "KILOGRAMOS".
        tdb.Insert("UMM", {{"CUMMUNTMSR", "KG"},
                           {"LUMMUNTMSR", "KILOGRAMOS"},
                           {"DUMMEFF", bultostest::kDesde},
                           {"DUMMFIN", bultostest::kHasta}});
        // The scripted services read the fixture's members when they are called, not when they are
        // installed. A test can therefore change the titles, the transfer flag or the fraction
        // after SetUp, as long as it does so before opening the query.
        in.Instala(
            later::ItemDb::ConsultaMani,
            [this](const std::string&, const std::string&, const std::string&,
                   const std::string& tipo, int32_t& cantidad, ado::RecordsetPtr& rs, int32_t&) {
                EXPECT_EQ(tipo, "C");
                rs = Titulos();
                for (const auto& [id, marcas] : titulos)
                    Titulo(rs, {{"ititdecper", id},
                                {"ltitmarbul", marcas},
                                {"tdsomdetrn", "2"},
                                {"ctiteta", "N"},
                                {"clma", "D01"},
                                {"lage", "AGENCIA"},
                                {"haytraslado", traslados},
                                {"ntitnumfra", fraccion},
                                {"ctitltcfra", fraccion.empty() ? "" : "A"}});
                cantidad = static_cast<int32_t>(titulos.size());
                return true;
            });
        // Notes each opening before answering. Mode 5 returns the title chosen within the fraction
        // and any other mode the first choice, so the log shows which route the form took.
        in.Instala(later::FEligeIdso::InitForm,
                   [this](forms::Form&, int16_t modo, const ado::RecordsetPtr&,
                          const std::string& ntit, const std::string& ctit) {
                       aperturas.push_back(std::to_string(modo) + " " + ntit + " " + ctit);
                       return modo == 5 ? elegidoFraccion : elegido;
                   });
        in.Instala(later::ItemDb::ConsultaLineas,
                   [this](const std::string& idso, const std::string&, const std::string&,
                          const std::string&, const std::string&, ado::RecordsetPtr& rs,
                          rt::Decimal&, std::string&) {
                       // The lines must be asked for the title finally chosen. With a fraction
                       // that is the second choice, not the first.
                       EXPECT_EQ(idso, fraccion.empty() ? elegido : elegidoFraccion);
                       BCompartido::CreaRsLineas(rs);
                       // Lines 3, 1 and 2, shown in line order.
                       for (int n : {3, 1, 2}) {
                           rs->AddNew();
                           rs->SetValue("cldsnatemb", rt::Variant(n == 1 ? "01" : "XX"));
                           rs->SetValue("nldsnumlin", rt::Variant(int64_t{n}));
                           rs->SetValue("nldsnbrcls", rt::Variant(int64_t{n * 1000}));
                           rs->SetValue("tldsuntmsr", rt::Variant("KG"));
                           rs->SetValue("tldsext", rt::Variant("B"));
                           rs->Update();
                       }
                       return true;
                   });
    }
    // Opens the query and runs the title's query first.
    void Abre(std::function<void(frmConBultos&)> accion) {
        // The action is registered before the form is opened, because opening is modal and returns
        // only after the form has closed. The prefix goes in first, since entering the number is
        // what starts the title's query; the exit click at the end closes the form.
        host.OnModal("frmConBultos", [this, accion](forms::Form& form) {
            auto& f = static_cast<frmConBultos&>(form);
            f.dqnPref.SetText("BUE");
            ASSERT_TRUE(Escribe(f.dqnNro, "12345")) << ::testing::PrintToString(Textos());
            accion(f);
            f.cmdExit_Click();
        });
        packages::AbreConBultos(FMain::Principal());
    }
    std::string traslados = "S";
    // The titles of the manifest service (id, marks) and the one the picker chooses.
    std::vector<std::pair<std::string, std::string>> titulos{{kMani, "MARCAS"}};
    std::string elegido = kMani;
    // The fraction number every title carries ("" none, letter "A"), the title the picker
    // chooses in its fraction mode, and the picker's openings ("mode number letter").
    std::string fraccion, elegidoFraccion;
    std::vector<std::string> aperturas;
    testsupport::ConstLd constld{server};
};
class Consulta : public testsupport::OnEngine<ConsultaBase> {};

TEST_P(Consulta, TheLinesArePagedOneAtATime) {
    traslados = "N";
    Abre([&](frmConBultos& f) {
        EXPECT_EQ(f.Caption(), std::string("Consulta de Bultos - ") + kMani);
        EXPECT_EQ(f.dqnManif.Text(), kMani);
        EXPECT_EQ(f.lblMarca.Caption(), "MARCAS");
        EXPECT_EQ(f.lblDep.Caption(), "DEPOSITO UNO");
        EXPECT_EQ(f.lblCancel.Caption(), "NO");
        EXPECT_TRUE(f.tabManif.TabEnabled(1));
        EXPECT_FALSE(f.tabManif.TabEnabled(2));  // no transfers asked for
        EXPECT_TRUE(constld.Pedidos().empty());
        auto muestra = [&] { return f.lblCTot.Caption() + " " + f.lblCEmb.Caption(); };
        EXPECT_EQ(muestra(), "1.000,00 EMBALAJE 01");
        EXPECT_EQ(f.lblUMed.Caption(), "KILOGRAMOS");
        EXPECT_EQ(f.lblTip.Caption(), "BULTOS");
        // Both buttons are enabled on opening, even though the first line is showing. Their state
        // is adjusted only from the first click on.
        EXPECT_TRUE(f.cmdAnt.Enabled());
        EXPECT_TRUE(f.cmdSig.Enabled());
        struct Paso {
            bool siguiente;
            const char* muestra;
            bool ant, sig;
        };
        const Paso pasos[] = {
            {false, "1.000,00 EMBALAJE 01", false, true},  // stays on the first
            {true, "2.000,00 ", true, true},
            {true, "3.000,00 ", true, false},
            {true, "3.000,00 ", true, false},  // stays on the last
            {false, "2.000,00 ", true, true},
        };
        for (const Paso& p : pasos) {
            SCOPED_TRACE(p.muestra);
            if (p.siguiente)
                f.cmdSig_Click();
            else
                f.cmdAnt_Click();
            EXPECT_EQ(muestra(), p.muestra);
            EXPECT_EQ(f.cmdAnt.Enabled(), p.ant);
            EXPECT_EQ(f.cmdSig.Enabled(), p.sig);
        }
    });
}

TEST_P(Consulta, AChosenTitleWithApostrophesIsTheOneShown) {
    traslados = "N";
    // The second would keep every title under a filter that took it as written.
    for (const char* id : {"24001MANI'00012L", "ZZ' OR LAGE <> '"}) {
        SCOPED_TRACE(id);
        // The chosen title is placed second, so taking the first row by mistake would show
        // "MARCAS" and not "MARCAS DOS".
        titulos = {{kMani, "MARCAS"}, {id, "MARCAS DOS"}};
        elegido = id;
        Abre([&](frmConBultos& f) {
            EXPECT_EQ(f.Caption(), std::string("Consulta de Bultos - ") + id);
            EXPECT_EQ(f.lblMarca.Caption(), "MARCAS DOS");
        });
    }
}

// A chosen title whose fraction other titles of the reply share: the picker opens again in
// its fraction mode over that fraction, and the title chosen there is the one shown.
TEST_P(Consulta, ATitleWhoseFractionOthersShareIsChosenAmongTheFraction) {
    traslados = "N";
    const std::string otro = "24001MANI000012L";
    // Both titles carry fraction 11 with letter "A", so the first choice, kMani, does not settle
    // which of them is meant.
    titulos = {{kMani, "MARCAS"}, {otro, "MARCAS DOS"}};
    fraccion = "11";
    elegidoFraccion = otro;
    Abre([&](frmConBultos& f) {
        EXPECT_EQ(f.Caption(), "Consulta de Bultos - " + otro);
        EXPECT_EQ(f.lblMarca.Caption(), "MARCAS DOS");
    });
    // The first opening, in mode 4, has neither number nor letter, which leaves just the two
    // separating spaces. The second passes on the fraction of the title chosen first.
    EXPECT_EQ(aperturas, (std::vector<std::string>{"4  ", "5 11 A"}));
}

TEST_P(Consulta, TransfersAreGroupedAndShowTheirDetail) {
    const std::string titulo = Catalogo::AlineaDerecha("BUE", "12345", kMani);
    // Three rows but two transfers: the first two share an identifier and differ in quantity and
    // packaging, and the third stands alone.
    constld.Traslados(
        titulo, {{"24001TRAS000001A", "E3", "AGENTE UNO", "DEPO A", "01/03/2024", "5", "01"},
                 {"24001TRAS000001A", "E3", "AGENTE UNO", "DEPO A", "01/03/2024", "7", "05"},
                 {"24001TRAS000002B", "E3", "AGENTE DOS", "DEPO B", "02/03/2024", "3", "ZZ"}});
    Abre([&](frmConBultos& f) {
        ASSERT_EQ(constld.Pedidos().size(), 1u);
        EXPECT_EQ(constld.Pedidos()[0][0], (std::vector<std::string>{titulo, "001"}));
        EXPECT_TRUE(f.tabManif.TabEnabled(2));
        ASSERT_EQ(f.lstTras.ItemCount(), 2);
        const forms::ListItem& uno = f.lstTras.Item(1);
        // The "+" marks the transfer that gathers several rows. The one with a single row is
        // listed further down without it.
        EXPECT_EQ(uno.Text(), "+24001TRAS000001A");
        EXPECT_EQ(uno.SubItem(1), "PRESENTADO");
        EXPECT_EQ(uno.SubItem(2), "DEPO A");
        EXPECT_EQ(uno.SubItem(3), "01/03/2024");
        EXPECT_EQ(f.lstTras.Item(2).Text(), "24001TRAS000002B");
        // The detail of the "+" transfer.
        f.lstTras.SetSelectedItem(&f.lstTras.Item(1));
        f.lstTras_DblClick();
        EXPECT_FALSE(f.lstTras.Visible());
        EXPECT_TRUE(f.lstTras2.Visible());
        std::vector<std::string> detalle;
        for (int i = 1; i <= f.lstTras2.ItemCount(); ++i) {
            const forms::ListItem& l = f.lstTras2.Item(i);
            detalle.push_back(l.Text() + "|" + l.SubItem(1) + "|" + l.SubItem(2) + "|" +
                              l.SubItem(3));
        }
        // The detail opens with a row for the transfer and its agent, followed by one row per
        // package with a blank first column. The quantities 5 and 7 stay separate and are not
        // added up.
        EXPECT_EQ(detalle,
                  (std::vector<std::string>{"24001TRAS000001A|AGENTE UNO||", " ||5,00|EMBALAJE 01",
                                            " ||7,00|EMBALAJE 05"}));
        f.cmdOk_Click();
        EXPECT_TRUE(f.lstTras.Visible());
        EXPECT_FALSE(f.cmdOk.Visible());
        // Coming back shows the same two transfers; the list has not been filled a second time.
        EXPECT_EQ(f.lstTras.ItemCount(), 2);
    });
}

TEST_P(Consulta, ATitleWithoutTransferRowsGives210) {
    // The titles say here that there are transfers, as is the fixture's default, but the test
    // server has no rows for them. Message 210 appears during the title's query, before the action
    // runs.
    Abre([&](frmConBultos& f) {
        EXPECT_EQ(Textos(), std::vector<std::string>{M(210)});
        EXPECT_EQ(f.lstTras.ItemCount(), 0);
        // The tab depends on the title's transfer flag and not on the rows received, so it stays
        // enabled over an empty list.
        EXPECT_TRUE(f.tabManif.TabEnabled(2));
    });
}

TEKAL_ON_BOTH_ENGINES(Consulta);

}  // namespace
