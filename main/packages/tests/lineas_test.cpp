// Package lines (Insert, Delete, taking a line back), OK with its checks, storage and upload,
// and the package storage routines on their own.
#include <gtest/gtest.h>

#include "core/later/Inicio.h"
#include "packages/BultosDb.h"
#include "packages/FBultos.h"
#include "packages/tests/bultos_puesto.h"

namespace {

using bultostest::BultosBase;
using bultostest::kIddt;
using packages::FBultos;
namespace BultosDb = packages::BultosDb;

using Celdas = std::vector<std::string>;

// The stored part valid: the title fields open accepted, so that moving the focus about the
// lines does not look the title up.
class ConLineasBase : public BultosBase {
  protected:
    using BultosBase::BultosBase;
    void SetUp() override {
        BultosBase::SetUp();
        // Runs after the base has stored its declaration and before a test opens the form, which
        // reads the status on opening.
        db->ExecuteSQL("UPDATE DDT SET CDDTSTUBUL = 'V'");
    }
    // The column V of the rows the query reads, joined by `sep`.
    std::string Junta(const std::string& sql, const testsupport::TestDatabase::Values& valores = {},
                      const std::string& sep = ",") {
        // The query must name its column V. Without rows the result is an empty string, which
        // TheTransportDocumentRow uses to expect no row at all.
        std::string r;
        for (auto rs = tdb.Query(sql, valores); !rs->Eof(); rs->MoveNext())
            r += (r.empty() ? "" : sep) + rs->Value("V").ToString();
        return r;
    }
};
class ConLineas : public testsupport::OnEngine<ConLineasBase> {};

// Fills up to the nine cells AgregaLinea takes, leaving the missing ones blank: five given cells
// are followed by four empty ones.
void Linea(FBultos& f, const Celdas& c) {
    std::string celdas[9];
    for (size_t i = 0; i < 9; ++i) celdas[i] = i < c.size() ? c[i] : "";
    f.AgregaLinea(celdas);
}

// The six package fields as the broker leaves them (not yet passed through their rules).
void Campos(FBultos& f, const char* codigo, const char* tipo, const char* disp, const char* peso,
            const char* cant) {
    f.AcCbulnatemb.SetText(codigo);
    f.AcCbulext.SetText(tipo);
    f.AcQbuldso.SetText(disp);
    f.AcQbulummbrt.SetText(peso);
    f.AcQbuldeclar.SetText(cant);
    f.AcLbulnumcls.SetText("NUM");
}

// Runs every case in a single opening. A refused line leaves the list at its two stored lines, so
// one case does not disturb the next, and the accepted one comes last.
TEST_P(ConLineas, InsertChecksTheFieldsAndAddsALine) {
    struct Caso {
        const char* nombre;
        const char* codigo;
        const char* tipo;
        const char* peso;
        const char* cant;
        const char* impExp;
        int32_t mensaje;
    };
    const Caso casos[] = {
        {"an empty field", "", "B", "2", "3", "E", 5003},
        {"a zero weight", "99", "B", "0", "3", "E", 5015},
        {"a code the rule refuses", "77", "B", "2", "3", "E", 5003},
        {"code and type of a listed line", "01", "B", "2", "3", "E", 5012},
        {"a second line on a single-line import", "99", "B", "2", "3", "I", 5006},
        {"a new line", "99", "B", "2,5", "1200", "E", 0},
    };
    Abre([&](FBultos& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            host.ClearRecord();
            // The single-line limit applies to imports, I. With E the same fields go past it, so
            // the other cases reach the check they are about.
            Globales::gCstaImpExp = c.impExp;
            Campos(f, c.codigo, c.tipo, "", c.peso, c.cant);
            // Replaces the blank given to Campos, so that available and declared quantity agree
            // and neither is the cause of a refusal.
            f.AcQbuldso.SetText(c.cant);
            f.BInsBul_Click();
            // A message of 0 means that the line must be accepted; its result is checked after the
            // loop.
            if (c.mensaje) {
                ASSERT_FALSE(host.Boxes().empty());
                EXPECT_EQ(host.Boxes().back().prompt, M(c.mensaje));
                EXPECT_EQ(f.LVBul.ItemCount(), 2);
            }
        }
        // The cells come back formatted: 1200 as 1.200 and 2,5 as 2,500. The last cell is the line
        // number, 3, following the two stored lines.
        EXPECT_EQ(Lineas(f).back(), "99|B|1.200|2,500|1.200|NUM|61|1.200|3");
        EXPECT_TRUE(f.AcCbulnatemb.Text().empty());
        EXPECT_TRUE(f.BOk.Enabled());
    });
}

// Follows one line out of the list, through the fields and back. While it is out OK is disabled,
// so a declaration cannot be stored without it.
TEST_P(ConLineas, ALineTakenBackReturnsWithItsHiddenCells) {
    Abre([&](FBultos& f) {
        f.LVBul.SetSelectedItem(&f.LVBul.Item(2));
        f.LVBul_DblClick();
        EXPECT_TRUE(f.Editando());
        EXPECT_EQ(f.LVBul.ItemCount(), 1);
        EXPECT_FALSE(f.BOk.Enabled());
        EXPECT_EQ(f.AcCbulnatemb.Text(), "05");
        // The line's number waits in the form while the line is out, and so it can return as 2
        // instead of taking a new number.
        EXPECT_EQ(f.gNbullig, "2");
        // A second double-click while a line is out does nothing.
        f.LVBul.SetSelectedItem(&f.LVBul.Item(1));
        f.LVBul_DblClick();
        EXPECT_EQ(f.LVBul.ItemCount(), 1);
        f.AcQbulummbrt.SetText("6");
        f.AcQbuldeclar.SetText("5");
        f.BInsBul_Click();
        EXPECT_TRUE(host.Boxes().empty()) << ::testing::PrintToString(Textos());
        // Weight and quantity are the new ones, while the marks 1-5, the 61 and the line number 2
        // are those it left with. It goes to the end of the list.
        EXPECT_EQ(Lineas(f).back(), "05|B|5|6,000|5|1-5|61|5,000|2");
        EXPECT_TRUE(f.BOk.Enabled());
        // Delete takes the selected line out; with none selected nothing happens.
        f.LVBul.SetSelectedItem(nullptr);
        f.BBajaBul_Click();
        // Still two: without a selection there is nothing to delete.
        EXPECT_EQ(f.LVBul.ItemCount(), 2);
        f.LVBul.SetSelectedItem(&f.LVBul.Item(1));
        f.BBajaBul_Click();
        EXPECT_EQ(f.LVBul.ItemCount(), 1);
    });
}

TEST_P(ConLineas, ADepositLineTakenBackMayReturnWithNothingToDispatch) {
    Sta({{"CSTADEPALM", "D"}});
    // Stands in for the deposit's loader with lines numbered 4 and 5. DeshabilitaLineas then locks
    // the list the way a deposit's is, which is why the code is not editable below.
    in.Instala(later::Inicio::RecargaBultos, [](forms::Form& form) {
        auto& f = static_cast<FBultos&>(form);
        Linea(f, {"01", "B", "10", "25,000", "10", "1-10", "61", "10", "4"});
        Linea(f, {"05", "B", "5", "8,000", "5", "1-5", "61", "5", "5"});
        BultosDb::DeshabilitaLineas(f);
        return true;
    });
    Abre([&](FBultos& f) {
        f.LVBul.SetSelectedItem(&f.LVBul.Item(1));
        f.LVBul_DblClick();
        EXPECT_EQ(f.AcCbulnatemb.TypeUse(), dorquin::CK_TypeUse::TStriking);
        EXPECT_EQ(f.AcQbuldeclar.TypeUse(), dorquin::CK_TypeUse::TOptional);
        // The zero is accepted but leaves the field blank, which is the form's way of saying that
        // nothing is dispatched.
        ASSERT_TRUE(Escribe(f.AcQbuldeclar, "0"));
        EXPECT_EQ(f.AcQbuldeclar.Text(), "");
        f.BInsBul_Click();
        EXPECT_TRUE(host.Boxes().empty()) << ::testing::PrintToString(Textos());
        // With no quantity the weight of 25,000 falls to 0,000, while the 10 available and line
        // number 4 are kept.
        EXPECT_EQ(Lineas(f).back(), "01|B|10|0,000||1-10|61|10|4");
        // OK stores the declaration without the zero line.
        f.BOk_Click();
        EXPECT_TRUE(host.Boxes().empty()) << ::testing::PrintToString(Textos());
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Junta("SELECT NBULLIG AS V FROM BUL WHERE IDDT = ? ORDER BY NBULLIG", {kIddt}), "5");
    // The last figure follows the rows stored: 1 here, 3 in the test that stores three lines.
    EXPECT_EQ(envios, Celdas{std::string(kIddt) + " 0000 3 1"});
}

// Presses OK on a chosen set of lines and records what is left on the screen. After a refusal
// negrita holds the marked positions and quedan the lines; after a successful OK both stay empty,
// because the form is gone.
class OkBase : public ConLineasBase {
  protected:
    using ConLineasBase::ConLineasBase;
    // Opens the form with the given lines in place of the stored ones and presses OK.
    void Acepta(const std::vector<Celdas>& lineas,
                const std::function<void(FBultos&)>& antes = {}) {
        Abre([&](FBultos& f) {
            f.LVBul.Clear();
            for (const Celdas& l : lineas) Linea(f, l);
            // Runs with the lines already in place and just before OK, so it can change what OK
            // will read. An empty function is skipped.
            if (antes) antes(f);
            f.BOk_Click();
            // The list is read only if the form is still loaded. An empty quedan therefore means
            // closed, provided that some line was given.
            if (f.IsLoaded()) {
                for (int i = 1; i <= f.LVBul.ItemCount(); ++i)
                    if (f.LVBul.Item(i).Bold()) negrita.push_back(i);
                quedan = Lineas(f);
            }
        });
    }
    // Positions count from 1. Acepta adds to this list without clearing it, so a test that calls
    // it repeatedly must clear it between calls.
    std::vector<int> negrita;
    Celdas quedan;
};
class Ok : public testsupport::OnEngine<OkBase> {};

// Each case breaks one rule and expects one message, with the offending line in bold. The
// single-line limit concerns the list as a whole, so it marks no line.
TEST_P(Ok, TheLineChecksStopAtTheFirstFailingLine) {
    struct Caso {
        const char* nombre;
        std::vector<Celdas> lineas;
        const char* impExp;
        int32_t mensaje;
        std::vector<int> negrita;
    };
    // Type A is bulk, where the weight is compared with the quantity after rounding: 10,6 becomes
    // 11 against 10 and is refused. For a repeated code and type, the first of the two lines is
    // the one marked.
    const Caso casos[] = {
        {"a quantity without weight",
         {{"99", "B", "5", "0", "5", "", "61", "5", "1"}},
         "E",
         5015,
         {1}},
        {"quantity and available differ",
         {{"99", "B", "6", "2", "5", "", "61", "5", "1"}},
         "E",
         5024,
         {1}},
        {"no available quantity", {{"99", "B", "0", "2", "0", "", "61", "0", "1"}}, "E", 5021, {1}},
        {"a packaging the check refuses",
         {{"77", "B", "5", "2", "5", "", "61", "5", "1"}},
         "E",
         5016,
         {1}},
        {"code and type twice",
         {{"99", "B", "5", "2", "5", "", "61", "5", "1"},
          {"99", "B", "3", "2", "3", "", "61", "3", "2"}},
         "E",
         5012,
         {1}},
        {"a bulk weight that rounds away",
         {{"32", "A", "10", "10,6", "10", "", "61", "10", "1"}},
         "E",
         5015,
         {1}},
        {"two lines on a single-line import",
         {{"99", "B", "5", "2", "5", "", "61", "5", "1"},
          {"32", "A", "3", "3", "3", "", "61", "3", "2"}},
         "I",
         5006,
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        negrita.clear();
        Globales::gCstaImpExp = c.impExp;
        Acepta(c.lineas);
        // Comparing the whole list of texts also proves that a single box was shown.
        EXPECT_EQ(Textos(), Celdas{M(c.mensaje)});
        EXPECT_EQ(negrita, c.negrita);
        // The two rows are those the fixture stored, so the refusal came before anything was
        // written.
        EXPECT_EQ(tdb.Count("BUL", "IDDT = ?", {kIddt}), 2);  // nothing stored
        EXPECT_TRUE(envios.empty());
    }
}

// The complete path of an accepted OK: the lines are checked, renumbered, stored and uploaded, the
// totals and status go to DDT and the form closes.
TEST_P(Ok, OkRenumbersStoresUploadsAndCloses) {
    // A bulk weight of 10,4 against 10 passes; lines read 7, 3 and 9.
    Acepta({{"32", "A", "10", "10,4", "10", "1-10", "61", "10", "7"},
            {"99", "B", "3", "1.234,500", "3", "A-C", "61", "3", "3"},
            {"01", "B", "2", "4", "2", "", "61", "2", "9"}},
           [](FBultos& f) {
               // Under I, three lines would be refused with 5006.
               Globales::gCstaImpExp = "E";
               (void)f;
           });
    EXPECT_TRUE(host.Boxes().empty()) << ::testing::PrintToString(Textos());
    EXPECT_TRUE(quedan.empty());  // closed
    // Numbers 7, 3 and 9 become 1, 2 and 3 by position in the list, not by their old order.
    EXPECT_EQ(Junta("SELECT NBULLIG || ':' || CBULNATEMB AS V FROM BUL WHERE IDDT = ? "
                    "ORDER BY NBULLIG",
                    {kIddt}, " "),
              "1:32 2:99 3:01");
    // On the form the dot separates thousands and the comma decimals, so 1.234,500 is stored as
    // 1234.5.
    EXPECT_EQ(tdb.Scalar("SELECT QBULUMMBRT FROM BUL WHERE NBULLIG = 2").ToDecimal(),
              rt::Decimal::Parse("1234.5"));
    EXPECT_EQ(envios, Celdas{std::string(kIddt) + " 0000 3 3"});
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUBUL || CDDTSTUDEV FROM DDT").ToString(), "VI");
    // The sum of the declared quantities: 10 + 3 + 2.
    EXPECT_EQ(tdb.Scalar("SELECT QDDTBULTOS FROM DDT").ToLong(), 15);
}

TEST_P(Ok, ARefusedUploadStillClosesWithBothStatusesInvalid) {
    // Set before Acepta, since the upload takes place inside OK.
    subidaAceptada = false;
    Acepta({{"99", "B", "3", "2", "3", "", "61", "3", "1"}});
    EXPECT_TRUE(quedan.empty());
    // The upload was attempted; its answer is what turns the package status to I, where an
    // accepted one leaves V.
    EXPECT_EQ(envios.size(), 1u);
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUBUL || CDDTSTUDEV FROM DDT").ToString(), "II");
}

TEST_P(Ok, AFailingTransportRowLeavesTheOtherTablesAsTheyWere) {
    // ifnull is needed because joining a NULL in SQL makes the whole text NULL, and the comparison
    // below would then say nothing.
    const std::string antes =
        tdb.Scalar(
               "SELECT ifnull(ITIT, '') || '/' || CDDTSTUBUL || '/' || QDDTBULTOS FROM DDT "
               "WHERE IDDT = ?",
               {kIddt})
            .ToString();
    // A guide weight past the column's whole digits: the transport row's update is refused.
    Acepta({{"99", "B", "3", "2", "3", "", "61", "3", "1"}},
           [](FBultos& f) { f.gNldsmsrbrt = rt::Decimal::Parse("1000000000000000"); });
    // First the failure of the update itself, then the form's own message naming the table, TPR.
    // The count is an ASSERT because both boxes are indexed below.
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[0].title, "TekalNovra");
    EXPECT_EQ(host.Boxes()[1].prompt,
              "No se han actualizado correctamente los datos de los Bultos.[TPR] ");
    EXPECT_EQ(host.Boxes()[1].title, "Error");
    EXPECT_FALSE(quedan.empty());  // still open
    // The list had one line, so two rows show that the old packages are in place and the new one
    // is not.
    EXPECT_EQ(tdb.Count("BUL", "IDDT = ?", {kIddt}), 2);
    EXPECT_EQ(tdb.Scalar("SELECT ifnull(ITIT, '') || '/' || CDDTSTUBUL || '/' || QDDTBULTOS FROM "
                         "DDT WHERE IDDT = ?",
                         {kIddt})
                  .ToString(),
              antes);
    EXPECT_EQ(tdb.Scalar("SELECT LDVDREFDOC FROM DVD").ToString(), "VIEJA");
    // The upload comes after storage, so a failed write must not reach it.
    EXPECT_TRUE(envios.empty());
}

TEST_P(Ok, AFrameWithoutPackagesStoresTheRestOnly) {
    // The OFP row is removed and written again with X, and GEN marks IBUL with X as well, so that
    // the package part does not apply to this declaration.
    tdb.Exec("DELETE FROM PTR WHERE CTPT = 'OFP'");
    Ptr("OFP", 3, "X");
    Gen({{"IBUL", "X"}});
    Acepta({{"99", "B", "3", "2", "3", "", "61", "3", "1"}});
    EXPECT_TRUE(quedan.empty());
    // One line was on the form and two rows remain, so the list was ignored. The upload still goes
    // out.
    EXPECT_EQ(tdb.Count("BUL", "IDDT = ?", {kIddt}), 2);  // neither totalled nor rewritten
    EXPECT_EQ(envios.size(), 1u);
}

// ---- Storage routines ----

TEST_P(ConLineas, TheListGoesToBulAndComesBack) {
    // Takes lines from the list to the table and back. The line numbered 5 has a blank quantity
    // and gets no row, so BUL ends up with 4 and 6.
    Abre([&](FBultos& f) {
        f.LVBul.Clear();
        Linea(f, {"01", "B", "1.200", "1.234,500", "1.200", "1-1200", "61", "1200", "4"});
        Linea(f, {"05", "B", "3", "0", "", "", "61", "0", "5"});  // nothing to dispatch
        Linea(f, {"99", "B", "3", "2", "3", "", "61", "3", "6"});
        EXPECT_EQ(BultosDb::GrabaBultos(f, kIddt), 4);
        EXPECT_EQ(tdb.Count("BUL", "IDDT = ?", {kIddt}), 2);
        EXPECT_EQ(tdb.Scalar("SELECT QBULUMMBRT FROM BUL WHERE NBULLIG = 4").ToDecimal(),
                  rt::Decimal::Parse("1234.5"));
        // The thousands dot is dropped: 1.200 on the form is 1200 in the table, not 1,2.
        EXPECT_EQ(tdb.Scalar("SELECT QBULDECLAR FROM BUL WHERE NBULLIG = 4").ToLong(), 1200);
        // Set directly in the table, because a line without quantity would not have been stored
        // from the list. Reading it back must give a blank cell, not a 0.
        tdb.Exec("UPDATE BUL SET QBULDECLAR = 0 WHERE NBULLIG = 6");
        BultosDb::CargaBultos(f);
        // The eighth cell comes back with three decimals, 1200,000, whereas the quantities stay
        // whole.
        EXPECT_EQ(Lineas(f), (Celdas{"01|B|1.200|1.234,500|1.200|1-1200|61|1200,000|4",
                                     "99|B|3|2,000|||61|3,000|6"}));
        EXPECT_TRUE(f.BBajaBul.Enabled());
        // An empty list touches nothing.
        f.LVBul.Clear();
        EXPECT_EQ(BultosDb::GrabaBultos(f, kIddt), 0);
        EXPECT_EQ(tdb.Count("BUL", "IDDT = ?", {kIddt}), 2);
    });
}

TEST_P(ConLineas, TheDeclarationColumnsAndTheTitleIdentifier) {
    Abre([&](FBultos& f) {
        // The routine takes its values from the form, so the ones under test are set by hand.
        f.LaIdsoDesc.SetCaption("24001MANI000002Y");
        f.gBulDeclar = rt::Decimal(7);
        std::string iddt;
        ASSERT_TRUE(BultosDb::GrabaDatosDDT(f, kIddt, iddt));
        EXPECT_EQ(iddt, kIddt);
        // Prefix and number, 8 characters, are padded with 15 spaces to 23, and the 16 of the
        // manifest follow, 39 in all. Fewer spaces would shift the manifest part.
        const std::string itit = "BUE12345" + std::string(15, ' ') + "24001MANI000002Y";
        EXPECT_EQ(tdb.Scalar("SELECT ITIT FROM DDT").ToString(), itit);
        EXPECT_EQ(f.gItit, itit);
        // Three columns in one text: status I, the number 000002 stored as 2 and the 7 packages
        // set above.
        EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUBUL || CDDTCRPZN2 || QDDTBULTOS FROM DDT").ToString(),
                  "I27");
        // Without prefix and number the title identifier stays; no row, no write.
        f.AcCddtpfxtit.SetText("");
        f.AcCddtcrpzn1.SetText("");
        ASSERT_TRUE(BultosDb::GrabaDatosDDT(f, kIddt, iddt));
        EXPECT_EQ(tdb.Scalar("SELECT ITIT FROM DDT").ToString(), itit);
        // An identifier without a row gives false.
        EXPECT_FALSE(BultosDb::GrabaDatosDDT(f, "OTRA", iddt));
    });
}

// Covers where the title reference comes from: the form's own title, or TPR's for a storage
// deposit. Presence N stores a row with an empty reference, and a type that cites no title ends
// without a row.
TEST_P(ConLineas, TheTransportDocumentRow) {
    struct Caso {
        const char* nombre;
        const char* titulo;  // STA.CSTATIT
        const char* depalm;  // STA.CSTADEPALM
        const char* presencia;
        bool tpr;
        bool ok;
        const char* fila;  // "" when there is none
    };
    // The order is part of the test, since DVD is not emptied between cases. The fourth expects
    // the row written by the third, and the fifth expects it gone.
    const Caso casos[] = {
        {"presence no", "S", "N", "N", true, true, "740||N"},
        {"the form's title", "S", "N", "S", true, true, "740|TITULO FORM|S"},
        {"a storage deposit takes TPR's", "S", "S", "S", true, true, "740|TITULO TPR|S"},
        // Refused: nothing of the routine's own stays, the earlier row neither goes.
        {"a storage deposit without TPR", "S", "S", "S", false, false, "740|TITULO TPR|S"},
        {"a type that cites no title", "N", "N", "S", true, true, ""},
    };
    Abre([&](FBultos& f) {
        f.gItit = "TITULO FORM";
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            Sta({{"CSTATIT", c.titulo}, {"CSTADEPALM", c.depalm}});
            // TPR is rebuilt for every case, so the tpr flag alone decides whether the deposit
            // finds a title to take.
            tdb.Exec("DELETE FROM TPR");
            if (c.tpr) tdb.Insert("TPR", {{"IDDT", kIddt}, {"ITIT", "TITULO TPR"}});
            f.AcPresenciaDoc.SetText(c.presencia);
            EXPECT_EQ(BultosDb::GrabaDocTransporte(f, kIddt), c.ok);
            // ifnull keeps the row readable when it has no reference: 740||N.
            EXPECT_EQ(Junta("SELECT CDVDDOC || '|' || ifnull(LDVDREFDOC, '') || '|' || CDVDPRSDOC "
                            "AS V FROM DVD WHERE NART = '0000' ORDER BY rowid"),
                      c.fila);
        }
        // The transport row is added when missing.
        tdb.Exec("DELETE FROM TPR");
        f.gltransp = "CARGAS";
        // The table has just been emptied, so the routine has to insert the row and not update
        // one.
        ASSERT_TRUE(BultosDb::GrabaTPR(f, kIddt));
        EXPECT_EQ(tdb.Scalar("SELECT LTPRTRANSP FROM TPR WHERE IDDT = ?", {kIddt}).ToString(),
                  "CARGAS");
    });
}

// The quantity is 3 but the weight is blank, so one total at zero is enough for message 5010.
TEST_P(ConLineas, ZeroTotalsAreRefused) {
    Abre([&](FBultos& f) {
        f.LVBul.Clear();
        Linea(f, {"01", "B", "3", "", "3"});
        EXPECT_FALSE(BultosDb::TotalizaBultos(f));
        EXPECT_EQ(Textos(), Celdas{M(5010)});
        EXPECT_TRUE(f.gPesoBruto.IsZero());
    });
}

TEKAL_ON_BOTH_ENGINES(ConLineas);
// A separate registration: Ok derives from OkBase and not from ConLineas, so its cases run on both
// engines without repeating those above.
TEKAL_ON_BOTH_ENGINES(Ok);

}  // namespace
