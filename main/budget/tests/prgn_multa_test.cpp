// The late-filing fine question against the test customs server's "sd_cst": the day
// counts, the additional count by the title's IGCO code, the operation date on and
// before the due date, and the answers without a TPR row or without data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "budget/BPrgn.h"
#include "server/tests/servidor.h"

namespace {

constexpr const char* kIddtPrgnMulta = "26001IC04000123K";

class MultaBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        Servidor::SetUp();
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
    }
    // Sets the server's default reply: one row of 19 fields, all "0" but the term in field 12 and
    // the additional days in field 15, counting from zero.
    void Cst(const std::string& plazo, const std::string& adicional) {
        std::vector<std::string> fila(19, "0");
        fila[12] = plazo;
        fila[15] = adicional;
        servicios.PorDefecto("sd_cst", testsupport::Ok({fila}));
    }
};

class Multa : public testsupport::OnEngine<MultaBase> {};

// The fine is "S" once the operation date reaches the due date. With code S the 5 days of field 15
// are added: 35 days from 01/02/2026 end on 08/03/2026, so 03/03 gives "N" and 08/03 gives "S".
// Code X also lengthens the term, but its second answer is "N".
TEST_P(Multa, TheFineAppliesWhenTheTermEndedOnOrBeforeTheOperationDate) {
    struct Caso {
        const char* nombre;
        const char* igco;
        const char* llegada;
        const char* oper;
        const char* plazo;  // field 12; field 15 is 5
        bool resultado;
        const char* multa;
        const char* adicional;
    };
    // Arrival 31/01/2026: the term runs from 01/02/2026; 30 days end on 03/03/2026.
    const Caso casos[] = {
        {"no code, on the due date", "N", "31/01/2026", "03/03/2026", "30", true, "S", "N"},
        {"no code, a day before", "N", "31/01/2026", "02/03/2026", "30", true, "N", "N"},
        {"yes code: field 15 added", "S", "31/01/2026", "03/03/2026", "30", true, "N", "S"},
        {"yes code: field 15 added, reached", "S", "31/01/2026", "08/03/2026", "30", true, "S",
         "S"},
        {"another code: added, answered no", "X", "31/01/2026", "03/03/2026", "30", true, "N", "N"},
        {"yes code, no arrival date", "S", "", "03/03/2026", "30", true, "N", "S"},
        {"a reply field that is no number", "N", "31/01/2026", "03/03/2026", "treinta", false, "N",
         "N"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("DELETE FROM TPR");
        tdb.Insert("TPR", {{"IDDT", kIddtPrgnMulta}, {"CTPRIGCO", c.igco}});
        db->SetOperDate(c.oper);
        Cst(c.plazo, "5");
        // The record of requests grows over the cases, so the difference with this count gives the
        // requests of the present case.
        const auto antes = servicios.Pedidos("sd_cst").size();
        std::string multa, igco;
        bool ok = false;
        bool fallo = false;
        // A reply that cannot be read as a number ends in an rt::Error, not in false. The answers
        // are then left unchecked, and the error's source must carry the method's name.
        try {
            ok = budget::BPrgn::CalculaMultaPlazo(kIddtPrgnMulta, c.llegada, multa, igco);
        } catch (const rt::Error& e) {
            fallo = true;
            EXPECT_NE(e.Source().find(" - Bprgn.CalculaMultaPlazo"), std::string::npos);
        }
        EXPECT_EQ(fallo, !c.resultado && std::string(c.plazo) == "treinta");
        if (!fallo) {
            EXPECT_EQ(ok, c.resultado);
            EXPECT_EQ(multa, c.multa);
            EXPECT_EQ(igco, c.adicional);
        }
        // Without an arrival date there is no term to count: the server is not asked, and the call
        // still returns true with no fine.
        EXPECT_EQ(servicios.Pedidos("sd_cst").size() - antes, *c.llegada ? 1u : 0u);
    }
}

// Two ways to get false: no TPR row, where the server is not even asked, and a reply without rows,
// which is reported in a message.
TEST_P(Multa, NoTprRowOrNoDataAnswersNothing) {
    std::string multa, igco;
    EXPECT_FALSE(budget::BPrgn::CalculaMultaPlazo(kIddtPrgnMulta, "31/01/2026", multa, igco));
    // Both answers are set to "N" even when the call returns false.
    EXPECT_EQ(multa + igco, "NN");
    EXPECT_TRUE(servicios.Pedidos("sd_cst").empty());

    tdb.Insert("TPR", {{"IDDT", kIddtPrgnMulta}, {"CTPRIGCO", "S"}});
    servicios.PorDefecto("sd_cst", testsupport::Ok());
    EXPECT_FALSE(budget::BPrgn::CalculaMultaPlazo(kIddtPrgnMulta, "31/01/2026", multa, igco));
    // The two messages come joined in a single box.
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"15 - Mensaje 15|4033 - Mensaje 4033"}));
    // The request still carries one argument, a single blank.
    EXPECT_EQ(servicios.Pedidos("sd_cst").back(), (testsupport::Pedido{{" "}}));
}

TEKAL_ON_BOTH_ENGINES(Multa);

}  // namespace
