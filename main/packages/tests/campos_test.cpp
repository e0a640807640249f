// The field rules of the packages form and the lookups they share: packaging checks,
// quantities, title prefix and its pick list, depot, manifest to query, and the transport
// frame with the agent and the settings record on the test customs server.
#include <gtest/gtest.h>

#include "core/Catalogo.h"
#include "core/later/Inicio.h"
#include "dorquin/frm_lista.h"
#include "dorquin/selectores.h"
#include "packages/BultosDb.h"
#include "packages/FBultos.h"
#include "packages/tests/bultos_puesto.h"

namespace {

using bultostest::Bultos;
using bultostest::BultosBase;
using packages::FBultos;
namespace BultosDb = packages::BultosDb;

// Runs the code check and then the type check against each row of the table, with the database
// parameters rewritten between rows.
TEST_P(Bultos, PackagingCodeAndTypeChecks) {
    struct Caso {
        const char* codigo;
        const char* tipo;
        const char* modo;
        const char* impExp;
        const char* grupo;  // a parameter group the destination type joins, or ""
        int32_t mensaje;    // 0: passes
    };
    // The pairs of rows isolate one input each. Code "07" fails with 5017 in mode 2 and passes in
    // mode 4; "01" on import fails with 5029 until the type joins CTRLTRBE. "99" with type "Z"
    // gives 5018 and not 5025, which shows that the unknown type is found before the option is
    // looked at.
    const Caso casos[] = {
        {"77", "B", "4", "E", "", 5016},       // no packaging row
        {"07", "B", "2", "E", "", 5017},       // packaging of another mode
        {"07", "B", "4", "E", "", 0},          // packaging of the mode in course
        {"01", "B", "4", "I", "", 5029},       // import: only "99" and "32"
        {"01", "B", "4", "I", "CTRLTRBE", 0},  // unless the type is exempt
        {"99", "Z", "4", "I", "", 5018},       // type outside TIPEMB, before all
        {"01", "C", "4", "E", "", 5019},       // container
        {"05", "C", "4", "E", "DFTER", 0},     // "05" in a container on DFTER types
        {"05", "C", "4", "E", "", 5019},      {"01", "C", "4", "E", "CTRLTRBE", 0},
        {"99", "A", "4", "I", "", 5025},  // "99" on import needs option 2
        {"99", "B", "4", "I", "", 0},         {"99", "A", "4", "E", "", 0},
        {"32", "B", "4", "E", "", 9069},  // "32" only in bulk
        {"32", "A", "4", "E", "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.tipo + "/" + c.grupo);
        // The cases share one database, so a group left by the previous row would exempt the next
        // one.
        tdb.Exec("DELETE FROM PTR WHERE CTPT IN ('CTRLTRBE', 'DFTER')");
        if (*c.grupo) Ptr(c.grupo, 1, "IC04");
        int32_t mensaje = 0;
        // The && stops at the first check that fails, so the message is the one of that check. It
        // starts at 0 and has to be still 0 when both pass.
        const bool ok = BultosDb::ValidaNatEmb(c.codigo, c.modo, c.impExp, mensaje) &&
                        BultosDb::ValidaTipoEmb(c.codigo, c.tipo, "C", c.impExp, mensaje);
        EXPECT_EQ(ok, c.mensaje == 0);
        EXPECT_EQ(mensaje, c.mensaje);
    }
}

TEST_P(Bultos, QuantityAndWeightRulesOfHandEnteredLines) {
    Abre([this](FBultos& f) {
        // In bulk the weight is the quantity, both ways.
        ASSERT_TRUE(Escribe(f.AcCbulext, "A"));
        // Writing the weight fills the quantity with 1500, and writing the quantity 7 below fills
        // both the weight and AcQbuldso.
        ASSERT_TRUE(Escribe(f.AcQbulummbrt, "1500"));
        EXPECT_EQ(f.AcQbuldeclar.Value().ToString(), "1500");
        ASSERT_TRUE(Escribe(f.AcQbuldeclar, "7"));
        EXPECT_EQ(f.AcQbulummbrt.Value().ToString(), "7");
        EXPECT_EQ(f.AcQbuldso.Value().ToString(), "7");
        // On lines entered by hand a quantity of 0 is refused; so is a weight of 0.
        EXPECT_FALSE(Escribe(f.AcQbuldeclar, "0"));
        EXPECT_FALSE(Escribe(f.AcQbulummbrt, "0"));
        // Both refusals are still on record because nothing clears it between them: 5022 belongs
        // to the quantity and 5021 to the weight, in the order they were entered.
        EXPECT_EQ(Textos(), (std::vector<std::string>{M(5022), M(5021)}));
    });
}

TEST_P(Bultos, QuantityRulesOfTheDepositEntrysPackages) {
    Sta({{"CSTADEPALM", "D"}});
    // Stands in for the loader that opening the form would call, and reports success without
    // putting any lines in the list.
    in.Instala(later::Inicio::RecargaBultos, [](forms::Form&) { return true; });
    Abre([this](FBultos& f) {
        packages::BultosDb::HabilitaLineas(f);
        // Sets the ceiling for the declared quantity: 12 is more than 10 and is refused with 5024.
        f.AcQbuldso.SetValue(rt::Variant(10));
        EXPECT_FALSE(Escribe(f.AcQbuldeclar, "12"));
        EXPECT_EQ(Textos(), std::vector<std::string>{M(5024)});
        f.AcQbulummbrt.SetValue(rt::Variant(25));
        // Unlike on lines entered by hand, 0 is accepted here. It takes the weight from 25 down to
        // 0 and leaves the quantity's text blank.
        ASSERT_TRUE(Escribe(f.AcQbuldeclar, "0"));
        EXPECT_EQ(f.AcQbulummbrt.Value().ToString(), "0");
        EXPECT_EQ(f.AcQbuldeclar.Text(), "");
    });
}

TEST_P(Bultos, AHeadingRowOfThePrefixListIsRefused) {
    Abre([this](FBultos& f) {
        EXPECT_FALSE(Escribe(f.AcCddtpfxtit, "*****"));
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, "Selección Inválida");
        EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
        EXPECT_EQ(f.AcCddtcrpzn1.Text(), "");
        EXPECT_FALSE(f.BOk.Enabled());
        // Another prefix asks for the title number again.
        ASSERT_TRUE(Escribe(f.AcCddtpfxtit, "MVD"));
        // The prefix itself is accepted, yet the form cannot be confirmed until the title number
        // has been checked against it.
        EXPECT_FALSE(f.AcCddtcrpzn1.IsTextOk());
        EXPECT_FALSE(f.BOk.Enabled());
    });
}

TEST_P(Bultos, ThePrefixListHasPortsThenAirlinesUnderTheirHeadings) {
    const std::string ast(25, '*');
    // Each port tests one rule for the filter "BUE". P1 and P2 match; P3 matches by name but is
    // left out, because a validity that ends on the operation date is already over; P4 serves the
    // quote test and P5 never matches.
    for (const auto& [codigo, nombre, hasta] :
         std::vector<std::tuple<const char*, const char*, rt::Date>>{
             {"P1", "BUENOS AIRES", bultostest::kHasta},
             {"P2", "BUE%NO", bultostest::kHasta},
             {"P3", "BUENAVENTURA", rt::Date(2024, 3, 15)},  // ends on the operation date
             {"P4", "O'HIGGINS", bultostest::kHasta},
             {"P5", "ROSARIO", bultostest::kHasta}})
        tdb.Insert("POR", {{"CPOR", codigo},
                           {"LPOR", nombre},
                           {"DPOREFF", bultostest::kDesde},
                           {"DPORFIN", hasta}});
    tdb.Insert("CIE", {{"CCIE", "AR"}, {"LCIE", "AEROLINEA"}});
    // Builds the pick list for one typed value and returns its rows as pairs of name and code. It
    // also checks on each call that the first column is the selected one and that the headings are
    // "Nombre" and "Puerto/Aeropuerto".
    auto lista = [&](const std::string& valor) {
        dorquin::Dorquin campo("AcCddtpfxtit");
        // A new field discards the shared pick list, so the list is taken after it.
        forms::ListView& filas = dorquin::Selectores::Lista().lstLista;
        // The list is shared by the fields, so whatever an earlier call left is emptied before the
        // rows are counted.
        filas.Clear();
        campo.SetTypeOfList(dorquin::CK_List::TValuesWithoutDB);
        campo.SetText(valor);
        int16_t sel = 0, desc = 0;
        std::vector<dorquin::HFColList> cols;
        BultosDb::ListaPrefijos(campo, sel, desc, cols);
        EXPECT_EQ(sel, 1);
        EXPECT_EQ(cols.at(0).ColCaption, "Nombre");
        EXPECT_EQ(cols.at(1).ColCaption, "Puerto/Aeropuerto");
        std::vector<std::vector<std::string>> r;
        for (int i = 1; i <= filas.ItemCount(); ++i)
            r.push_back({filas.Item(i).Text(), filas.Item(i).SubItem(1)});
        return r;
    };
    using Filas = std::vector<std::vector<std::string>>;
    // Without a filter the ports are replaced by a notice row, while the airlines are listed in
    // full. They are not filtered in the next case either: "AEROLINEA" does not start with "BUE"
    // and still appears.
    EXPECT_EQ(lista(""), (Filas{{ast + "         Registros de Marítimo", ast},
                                {ast + "   No se eligió filtro de puerto", ast},
                                {ast + "          Registros de Aéreo", ast},
                                {"AEROLINEA", "AR"}}));
    EXPECT_EQ(lista("BUE"), (Filas{{ast + "         Registros de Marítimo", ast},
                                   {"BUENOS AIRES", "P1"},
                                   {"BUE%NO", "P2"},
                                   {ast + "          Registros de Aéreo", ast},
                                   {"AEROLINEA", "AR"}}));
    // "%" and a quote are matched as text.
    EXPECT_EQ(lista("BUE%").at(1), (std::vector<std::string>{"BUE%NO", "P2"}));
    // Position 1 is the first row under the maritime heading. Had "%" worked as a wildcard in the
    // check above, "BUENOS AIRES" would have stood there, since it comes first by code.
    EXPECT_EQ(lista("O'H").at(1), (std::vector<std::string>{"O'HIGGINS", "P4"}));
    // Rows rewritten after the others (as a download's update leaves them) keep their place
    // by code.
    tdb.Insert("CIE", {{"CCIE", "BR"}, {"LCIE", "BRASILEIRA"}});
    // Both updates write the value already there. The contents stay equal, so a list in a
    // different order could only come from relying on the order in which the engine returns the
    // rows.
    tdb.Exec("UPDATE POR SET LPOR = 'BUENOS AIRES' WHERE CPOR = 'P1'");
    tdb.Exec("UPDATE CIE SET LCIE = 'AEROLINEA' WHERE CCIE = 'AR'");
    EXPECT_EQ(lista("BUE"), (Filas{{ast + "         Registros de Marítimo", ast},
                                   {"BUENOS AIRES", "P1"},
                                   {"BUE%NO", "P2"},
                                   {ast + "          Registros de Aéreo", ast},
                                   {"AEROLINEA", "AR"},
                                   {"BRASILEIRA", "BR"}}));
    // An office that works neither mode lists nothing.
    tdb.Exec("UPDATE BUR SET CBURTRN1 = NULL, CBURTRN2 = NULL");
    // Not even the two headings remain, nor the airlines, which otherwise ignore the filter.
    EXPECT_TRUE(lista("BUE").empty());
}

TEST_P(Bultos, DepotRulesByFreeZoneKind) {
    Ptr("TIPEMS", 1, "Z1");
    Ptr("TIPEMS", 2, "Z2");
    struct Caso {
        const char* zona;  // CSTATIPZF, "" for a type outside the free zone
        const char* deposito;
        int32_t mensaje;
    };
    // The same depot changes its result with the zone. D01 passes outside the free zone and gives
    // 9083 under Z2; ZF1 passes under Z2 and gives 9084 under Z1. An unknown depot gives 220
    // outside the zone, but under Z2 the zone's own message 9083.
    const Caso casos[] = {
        {"", "D01", 0},   {"", "XXX", 220},    {"Z2", "D01", 9083},
        {"Z2", "ZF1", 0}, {"Z2", "XXX", 9083}, {"Z1", "ZF1", 9084},
    };
    Abre([&](FBultos& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.zona) + "/" + c.deposito);
            // The type's row changes while the form stays open, so the depot check has to see the
            // new values at each entry and not those of the opening.
            Sta({{"CSTAREGZF", *c.zona ? "S" : "N"}, {"CSTATIPZF", c.zona}});
            host.ClearRecord();
            EXPECT_EQ(Escribe(f.AcCddtdep, c.deposito), c.mensaje == 0);
            if (c.mensaje) {
                EXPECT_EQ(Textos(), std::vector<std::string>{M(c.mensaje)});
            }
        }
    });
}

TEST_P(Bultos, TheManifestToQuery) {
    // A full identifier: its first 15 characters and the right or a wrong check letter.
    auto id = [](const std::string& base, bool bien) {
        const std::string letra = Catalogo::LetraControl(base);
        // The wrong letter is "A", or "B" when "A" is the right one, so it differs from the right
        // letter for any base.
        return base + (bien ? letra : letra == "A" ? "B" : "A");
    };
    // The messages are listed in the order they must appear. An empty `queda` means that the text
    // stays as typed; the empty entry is the one case where the field fills itself, with
    // "24001MANI".
    struct Caso {
        std::string texto;
        std::vector<int> mensajes;
        std::string queda;
    };
    // The office is the part after the two-digit year: 24073 is accepted and 24002 is not. The
    // last case fails on both counts and reports both, 402 and then 9106, so the letter check does
    // not cut the office check short.
    const Caso casos[] = {
        {"", {}, "24001MANI"},
        {"24001MAN", {204}, "24001MAN"},
        {id("24001MANI000002", true), {}, ""},
        {id("24001MANI000002", false), {402}, ""},
        {id("24073MANI000002", true), {}, ""},      // a linked office
        {id("24002MANI000002", true), {9106}, ""},  // an office not linked
        {id("24002MANI000002", false), {402, 9106}, ""},
    };
    Abre([&](FBultos& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.texto);
            host.ClearRecord();
            // Marked as checked beforehand, so that finding it unchecked afterwards can only be
            // the work of this validation.
            f.AcCddtcrpzn1.SetIsTextOk(true);
            f.AcSrvIdso.SetText(c.texto);
            bool cancel = false;
            f.AcSrvIdso.OnValidate(cancel);
            // The validation must cancel exactly when it shows a message.
            EXPECT_EQ(cancel, !c.mensajes.empty());
            std::vector<std::string> esperados;
            for (int m : c.mensajes) esperados.push_back(M(m));
            EXPECT_EQ(Textos(), esperados);
            EXPECT_EQ(f.AcSrvIdso.Text(), c.queda.empty() ? c.texto : c.queda);
            // A changed identifier makes the title be looked up again.
            if (!c.texto.empty()) {
                EXPECT_FALSE(f.AcCddtcrpzn1.IsTextOk());
            }
        }
    });
}

class TransporteBase : public BultosBase {
  protected:
    using BultosBase::BultosBase;
    void SetUp() override {
        BultosBase::SetUp();
        Ptr("MODTRN", 11, "X");
        // The settings record: field 0 10 days, field 2 20, field 4 30, field 17 40.
        std::vector<std::string> cst(19, "0");
        cst[0] = "10";
        cst[2] = "20";
        cst[4] = "30";
        cst[17] = "40";
        servicios.PorDefecto("sd_cst", testsupport::Ok({cst}));
    }
};
class Transporte : public testsupport::OnEngine<TransporteBase> {};

TEST_P(Transporte, TheShipmentExpiryDateAgainstTheModesDays) {
    Gen({{"DDDTVENEMB", "O"}});
    struct Caso {
        const char* modo;
        const char* fecha;
        int32_t mensaje;
    };
    // Counting from 10/03/2024, mode 2 accepts up to 09/04, 30 days later, and refuses 10/04. Mode
    // 1 ends on 20/03 after 10 days and mode 5 on 30/03 after 20. The last day is included, and a
    // date before the operation date gives 8000 instead of 122.
    const Caso casos[] = {
        {"2", "09/03/2024", 8000}, {"2", "09/04/2024", 0},   {"2", "10/04/2024", 122},
        {"2", "15/03/2024", 0},    {"1", "20/03/2024", 0},   {"1", "21/03/2024", 122},
        {"5", "30/03/2024", 0},    {"5", "31/03/2024", 122},
    };
    db->SetOperDate("10/03/2024");
    Abre([&](FBultos& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.modo) + " " + c.fecha);
            host.ClearRecord();
            f.AcCddtmdetrn.SetText(c.modo);
            f.AcCddtmdetrn.SetIsTextOk(true);
            EXPECT_EQ(Escribe(f.AcDddtvenemb, c.fecha), c.mensaje == 0);
            if (c.mensaje) {
                EXPECT_EQ(Textos(), std::vector<std::string>{M(c.mensaje)});
            }
        }
    });
    // Mode option 1 takes field 2 when the declaration is destined to the current office.
    db->ExecuteSQL("UPDATE DDT SET CDDTBURDST = '001'");
    // The form is opened again after the declaration has changed. 30/03 is 20 days away and would
    // be refused under the 10 days that mode 1 had above.
    Abre([&](FBultos& f) {
        f.AcCddtmdetrn.SetText("1");
        EXPECT_TRUE(Escribe(f.AcDddtvenemb, "30/03/2024"));
    });
}

TEST_P(Transporte, ANumberedIndicatorRefusesTheOperationDateWith123) {
    Gen({{"DDDTVENEMB", "1"}, {"CDDTMDETRN", "F"}});
    Abre([&](FBultos& f) {
        f.AcCddtmdetrn.SetText("2");
        EXPECT_FALSE(Escribe(f.AcDddtvenemb, "15/03/2024"));
        EXPECT_FALSE(Escribe(f.AcDddtvenemb, "14/03/2024"));
        // The first entry leaves one 123. The second, a day before the operation date, leaves 123
        // and also 8000, so the indicator's refusal does not end the checks.
        EXPECT_EQ(Textos(), (std::vector<std::string>{M(123), M(123), M(8000)}));
    });
}

TEST_P(Transporte, TheModeSetsTheUsagesOfAgentNameAndFlag) {
    Gen({{"CDDTMDETRN", "O"}, {"CDDTTRANSP", "1"}, {"NDDTIMMTRN", "1"}, {"CDDTPAYTRN", "F"}});
    using dorquin::CK_TypeUse;
    struct Caso {
        const char* modo;
        int32_t mensaje;
        int32_t agente;  // usage code left on the agent field
    };
    // An accepted mode leaves usage 1 or 0 on the agent, and a refused one leaves 2. All four run
    // on the same form, so each change of mode has to replace the usage set by the one before.
    const Caso casos[] = {{"7", 0, 1}, {"3", 0, 0}, {"Z", 110, 2}, {"X", 111, 2}};
    Abre([&](FBultos& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.modo);
            host.ClearRecord();
            EXPECT_EQ(Escribe(f.AcCddtmdetrn, c.modo), c.mensaje == 0);
            if (c.mensaje) {
                EXPECT_EQ(Textos(), std::vector<std::string>{M(c.mensaje)});
            }
            EXPECT_EQ(FBultos::Uso(f.AcCddttransp), c.agente);
            EXPECT_EQ(FBultos::Uso(f.AcNddtimmtrn), c.agente);
            // This field keeps its usage through all four modes, and a refused mode does not
            // disable the confirm button either.
            EXPECT_EQ(FBultos::Uso(f.AcCddtpaytrn), 1);
            EXPECT_TRUE(f.BOk.Enabled());
        }
    });
}

TEST_P(Transporte, ThePostalModeFillsTheDepotEvenWhenRefused) {
    Gen({{"CDDTMDETRN", "1"}});
    Abre([&](FBultos& f) {
        EXPECT_FALSE(Escribe(f.AcCddtmdetrn, "5"));
        EXPECT_EQ(Textos(), std::vector<std::string>{M(112)});
        // The depot is filled although the entry was refused with 112; the refusal does not undo
        // it.
        EXPECT_EQ(f.AcCddtdep.Text(), "PST");
    });
}

TEST_P(Transporte, TheAgentIsACuitTheServerKnows) {
    // The reply is tied to these four arguments, the last being the operation date. The agent's
    // name is its seventh field.
    servicios.Responde("sd_age", {"001", bultostest::kCuit, "AT", "15/03/2024"},
                       testsupport::Ok({{"", "", "", "", "", "", "AGENCIA MARITIMA"}}));
    Abre([&](FBultos& f) {
        f.AcCddtmdetrn.SetText("1");
        // Not a CUIT: refused without asking the server.
        EXPECT_FALSE(Escribe(f.AcCddttransp, "20222222224"));
        // The check digit decides this one. The first ten digits, weighted 5, 4, 3, 2, 7, 6, 5, 4,
        // 3, 2, add up to 74; 74 mod 11 is 8, so the last digit would have to be 3 and not 4.
        EXPECT_EQ(Textos(), std::vector<std::string>{M(2003)});
        EXPECT_TRUE(servicios.Pedidos("sd_age").empty());
        host.ClearRecord();
        ASSERT_TRUE(Escribe(f.AcCddttransp, bultostest::kCuit));
        EXPECT_EQ(f.LaLageDesc.Caption(), "AGENCIA MARITIMA");
        EXPECT_EQ(f.gltransp, "AGENCIA MARITIMA");
        // An agent the server does not know.
        EXPECT_FALSE(Escribe(f.AcCddttransp, "20111111112"));
        // This number has a correct check digit (the sum is 42, 42 mod 11 is 9, and 11 - 9 = 2),
        // so it gets as far as the server. The refusal is a single box with 47 as its title and
        // 102 as its text.
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, "102 - Mensaje 102");
        EXPECT_EQ(host.LastBox().title, "47 - Mensaje 47");
        // A mode without the lookup empties the name.
        f.AcCddtmdetrn.SetText("3");
        ASSERT_TRUE(Escribe(f.AcCddttransp, "CUALQUIERA"));
        EXPECT_EQ(f.gltransp, "");
    });
}

TEST_P(Transporte, AModeChangeThatMakesTheAgentFailEmptiesIt) {
    Abre([&](FBultos& f) {
        // Agent and name are placed directly, without the agent's own validation, so the failure
        // comes up only when the mode is entered.
        f.AcCddttransp.SetText("20111111112");
        f.LaLageDesc.SetCaption("VIEJO");
        // The mode is accepted even though the agent fails under it: message 102 is shown, and the
        // agent and its name are emptied in place of a refusal.
        ASSERT_TRUE(Escribe(f.AcCddtmdetrn, "1"));
        EXPECT_EQ(Textos(), std::vector<std::string>{M(102)});
        EXPECT_EQ(f.AcCddttransp.Text(), "");
        EXPECT_EQ(f.LaLageDesc.Caption(), "");
    });
}

TEKAL_ON_BOTH_ENGINES(Transporte);

}  // namespace
