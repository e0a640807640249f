// The goods description and label: the destination type's rule, the reader, the item
// form's writers of RTL and DSN, and the total validation's check of the stored rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ado/connection.h"
#include "ado/wait.h"
#include "core/Globales.h"
#include "core/later/FDescItem.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "items/BatchFnc.h"
#include "items/DescRotulo.h"
#include "items/FItem.h"
#include "rt/action.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/text.h"
#include "testsupport/item_fixtures.h"
#include "testsupport/scripted_host.h"

namespace {

// The key goes both into the stored rows and into Globales::gIddt, because ValidaDescYRotuloBatch
// is given an item number but no declaration key.
constexpr const char* kIddtDescrotulo = "17001IC04000001K";

// Item types of IC04: "A" description (2 blocks) and label, "B" nothing, "C" description
// (1 block) only, "D" label only. Label "R1" is valid, "R9" expired.
class DescRotuloBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        // Label validity is judged against this operation date, so the dates of R1 and R9 below
        // are chosen around it.
        db->SetOperDate("15/03/2024");
        Globales::gIddt = kIddtDescrotulo;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Ptr("TABON", 1, "S", "SI");
        Ptr("TABON", 2, "N", "NO");
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTAENT", "S"}});
        // The arguments after the type are description, label and number of blocks. "B" has 2
        // blocks but no description, so what it refuses follows from its flags and not from a
        // block count of zero.
        Gea("A", "S", "S", 2);
        Gea("B", "N", "N", 2);
        Gea("C", "S", "N", 1);
        Gea("D", "N", "S", 0);
        Rsr("R1", rt::Date(2000, 1, 1), rt::Date(3001, 1, 1));
        // R9 ends on the operation date itself and is expected to be refused: the end date is
        // already outside the label's validity.
        Rsr("R9", rt::Date(2000, 1, 1), rt::Date(2024, 3, 15));
        // The rule raises these numbers negated, with the message as the description (-2242,
        // "Rótulo no válido"), while the batch check hands back the plain number as text ("2242").
        tdb.Insert("ERR", {{"NUMERO", 2242}, {"MENSAJE", "Rótulo no válido"}});
        tdb.Insert("ERR", {{"NUMERO", 2243}, {"MENSAJE", "Rótulo sin valor"}});
    }
    // The installed hooks go first: those of the derived fixture capture its this pointer and must
    // not outlive it. The base tears down last, mirroring SetUp.
    void TearDown() override {
        in.Quita();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    void Gea(const char* tipo, const char* desc, const char* rotu, int bloques) {
        testsupport::FilaGea(tdb, "IC04", tipo,
                             {{"CGEADESC", desc}, {"CGEAROTU", rotu}, {"CGEAQBLQ", bloques}});
    }
    void Rsr(const char* codigo, rt::Date desde, rt::Date hasta) {
        tdb.Insert("RSR", {{"ISTA", "IC04"},
                           {"CRSRROT", codigo},
                           {"CRSRDROT", "Rótulo"},
                           {"DRSREFF", desde},
                           {"DRSRFIN", hasta}});
    }
    // Sub-item "0000" stands for the item's own description, "0001" onwards for its sub-items.
    // Blocks are inserted exactly as given, so a test can store gaps, too many blocks or a wrong
    // order. The one-character default text serves the tests that look at block numbers alone.
    void Dsn(const char* isbt, int bloque, const std::string& texto = "x") {
        tdb.Insert("DSN", {{"IDDT", kIddtDescrotulo},
                           {"NART", "0001"},
                           {"ISBT", isbt},
                           {"NDSNBLQ", int16_t(bloque)},
                           {"CDSNDSC", texto}});
    }
    void Rtl(const char* isbt, const char* codigo, const char* valor) {
        tdb.Insert("RTL", {{"IDDT", kIddtDescrotulo},
                           {"NART", "0001"},
                           {"ISBT", isbt},
                           {"CRTLROT", codigo},
                           {"CRTLVALOR", valor}});
    }
    // The item's DSN rows as "isbt/block:length", in key order.
    std::vector<std::string> Bloques() {
        // The length is counted in characters, so a block holding just "ñ" shows as 1. Rows are
        // picked by item number alone, without the declaration key.
        std::vector<std::string> r;
        auto rs = tdb.Query(
            "SELECT ISBT, NDSNBLQ, CDSNDSC FROM DSN WHERE NART = '0001' "
            "ORDER BY ISBT, NDSNBLQ");
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(rs->Value("ISBT").ToString() + "/" + rs->Value("NDSNBLQ").ToString() + ":" +
                        std::to_string(rt::Len(rs->Value("CDSNDSC").ToString())));
        return r;
    }
    // Gives the item's labels as "isbt code=value". The order is by sub-item alone, so a test
    // comparing the whole list should store at most one label per sub-item.
    std::vector<std::string> Rotulos() {
        std::vector<std::string> r;
        auto rs =
            tdb.Query("SELECT ISBT, CRTLROT, CRTLVALOR FROM RTL WHERE NART = '0001' ORDER BY ISBT");
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(rs->Value("ISBT").ToString() + " " + rs->Value("CRTLROT").ToString() + "=" +
                        rs->Value("CRTLVALOR").ToString());
        return r;
    }

    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
};

class DescRotulo : public testsupport::OnEngine<DescRotuloBase> {};

TEST_P(DescRotulo, TheRuleCleansLimitsAndChecksByTheItemTypesUsage) {
    // The first three strings go in and the last three are what must come out, since the rule
    // rewrites its arguments in place.
    struct Caso {
        const char* tipo;
        std::string desc, cod, val;
        std::string descSale, codSale, valSale;
    };
    // Exactly 500 characters is the longest description accepted; the next test adds one more and
    // gets the error.
    const std::string quinientos(500, 'a');
    // In the first row the outer blanks are trimmed and each "\r\n" becomes one space. For "B",
    // "C" and "D" a part that the type does not use is blanked without an error, even though a
    // value was given.
    const Caso casos[] = {
        {"A", "  uno\r\ndos\r\ntres ", "R1", "v", "uno dos tres", "R1", "v"},
        {"A", quinientos, "", "valor", quinientos, "", "valor"},  // no code: no value asked
        {"B", "texto", "R1", "v", "", "", ""},
        {"C", "texto", "R1", "v", "texto", "", ""},
        {"D", "texto", "R1", "v", "", "R1", "v"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.desc.substr(0, 10));
        // Copies are needed because the rule takes its strings by reference and changes them,
        // while the table is const.
        std::string d = c.desc, cod = c.cod, val = c.val;
        EXPECT_TRUE(BatchFnc::ValidaDescYRotulo("IC04", c.tipo, d, cod, val));
        EXPECT_EQ(d, c.descSale);
        EXPECT_EQ(cod, c.codSale);
        EXPECT_EQ(val, c.valSale);
    }
}

TEST_P(DescRotulo, TheRuleRaisesForALongDescriptionAndABadLabel) {
    struct Caso {
        std::string desc, cod, val;
        long numero;
        std::string source, description;
    };
    // Each case breaks one thing: the long description comes without a label code, so no label is
    // asked about, and the label cases have an empty description. An expired code and an unknown
    // one give the same error. The length error has its own number, -9999, and a text that is not
    // among the ERR rows of SetUp.
    const Caso casos[] = {
        {std::string(500, 'a') + "b", "", "", -9999,
         "Descripcion de la mercaderia - BatchFnc.ValidaDescYRotulo",
         "La descripcion de la mercaderia no puede superar los 500 Caracteres"},
        {"", "R9", "v", -2242, "Rotulo - BatchFnc.ValidaDescYRotulo", "Rótulo no válido"},
        {"", "XX", "v", -2242, "Rotulo - BatchFnc.ValidaDescYRotulo", "Rótulo no válido"},
        {"", "R1", "", -2243, "Rotulo - BatchFnc.ValidaDescYRotulo", "Rótulo sin valor"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cod + " " + std::to_string(c.numero));
        std::string d = c.desc, cod = c.cod, val = c.val;
        try {
            BatchFnc::ValidaDescYRotulo("IC04", "A", d, cod, val);
            // Without this a call that returns normally would skip the checks in the catch and the
            // case would pass. It does not stop the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), c.numero);
            EXPECT_EQ(e.Source(), c.source);
            EXPECT_EQ(e.Description(), c.description);
        }
    }
}

TEST_P(DescRotulo, TheReaderJoinsTheBlocksInOrderAndGivesOnlyTheWantedParts) {
    // Block 2 is stored before block 1, so insertion order would give the wrong text. The blank at
    // the end of "hola " must survive storage, as the blocks are joined with nothing between them.
    // The row of "0001" must not leak into the result.
    Dsn("0002", 2, "mundo");
    Dsn("0002", 1, "hola ");
    Dsn("0001", 1, "otro");
    Rtl("0002", "R1", "valor");
    std::string cod = "x", val = "x";
    EXPECT_EQ(BatchFnc::RecuperoDescYRotulo(true, true, kIddtDescrotulo, "0001", "0002", cod, val),
              "hola mundo");
    EXPECT_EQ(cod + "=" + val, "R1=valor");
    // The code and value still hold "R1" and "valor" from the call above, so this also shows that
    // parts not asked for are cleared and not left as they were.
    EXPECT_EQ(
        BatchFnc::RecuperoDescYRotulo(false, false, kIddtDescrotulo, "0001", "0002", cod, val), "");
    EXPECT_EQ(cod + val, "");
}

// The item form's writers, with the description dialog's buffer as a stand-in.
class EscritoresBase : public DescRotuloBase {
  protected:
    using DescRotuloBase::DescRotuloBase;
    // The hooks read and write the fixture's strings at the moment they are called, so a test can
    // set desc, cod and val after SetUp and the writers see the new values. The setters are the
    // way back, through which CargoRtlyDSN delivers what it loaded.
    void SetUp() override {
        DescRotuloBase::SetUp();
        in.Instala(later::FDescItem::DescArt, [this](forms::Form&) { return desc; });
        in.Instala(later::FDescItem::CodRotulo, [this](forms::Form&) { return cod; });
        in.Instala(later::FDescItem::ValRotulo, [this](forms::Form&) { return val; });
        in.Instala(later::FDescItem::SetDescArt,
                   [this](forms::Form&, const std::string& v) { desc = v; });
        in.Instala(later::FDescItem::SetCodRotulo,
                   [this](forms::Form&, const std::string& v) { cod = v; });
        in.Instala(later::FDescItem::SetValRotulo,
                   [this](forms::Form&, const std::string& v) { val = v; });
        // These two values tell the writers which item's rows to replace; they match the key that
        // Dsn and Rtl store.
        f.gAraCall.Iddt = kIddtDescrotulo;
        f.gAraCall.Nart = "0001";
    }
    // Columns 13, 14 and 15 carry the description, label code and label value of a sub-item. Every
    // line gets the same text "1", so the sub-item number cannot come from it and has to come from
    // the line's position.
    void Linea(const std::string& d, const char* c, const char* v) {
        forms::ListItem& l = f.LVSItem.AddItem("1");
        l.SetSubItem(13, d);
        l.SetSubItem(14, c);
        l.SetSubItem(15, v);
    }
    std::string desc, cod, val;
    items::FItem f;
};

class Escritores : public testsupport::OnEngine<EscritoresBase> {};

TEST_P(Escritores, AnItemDescriptionOf251CharactersIsWrittenAsTwoBlocks) {
    // Both old rows must go, the item's own and that of sub-item "0003": the writer clears the
    // item's whole description before writing the new one.
    Dsn("0000", 1, "viejo");
    Dsn("0003", 1, "viejo");
    // Blocks hold 250 characters, so the 251st goes alone into block 2. As it is a non-ASCII
    // letter, a cut or a count made in bytes would give other lengths.
    desc = std::string(250, 'a') + "ñ";
    cod = "R1";
    val = "v";
    EXPECT_TRUE(BatchFnc::Actualiza_DSN(f));
    EXPECT_TRUE(BatchFnc::Actualiza_RTL(f));
    EXPECT_EQ(Bloques(), (std::vector<std::string>{"0000/1:250", "0000/2:1"}));
    EXPECT_EQ(Rotulos(), std::vector<std::string>{"0000 R1=v"});
    std::string c, v;
    // Reading back must give the same text, which shows that nothing is lost or added where the
    // blocks meet.
    EXPECT_EQ(BatchFnc::RecuperoDescYRotulo(true, true, kIddtDescrotulo, "0001", "0000", c, v),
              desc);
}

TEST_P(Escritores, SubItemLinesAreNumberedByPositionAndEmptyValuesWriteNothing) {
    // Once there are sub-item lines, the item's own description is not written: no "0000" row is
    // expected below.
    desc = "del item";
    cod = "R1";
    Linea("", "R1", "uno");
    Linea(std::string(500, 'b'), "", "sin código");
    Linea("tres", "R1", "tres");
    EXPECT_TRUE(BatchFnc::Actualiza_DSN(f));
    EXPECT_TRUE(BatchFnc::Actualiza_RTL(f));
    EXPECT_EQ(Bloques(), (std::vector<std::string>{"0002/1:250", "0002/2:250", "0003/1:4"}));
    EXPECT_EQ(Rotulos(), (std::vector<std::string>{"0001 R1=uno", "0003 R1=tres"}));
}

TEST_P(Escritores, AFailingWriterLeavesTheTablesAsBeforeAndSaysSoUnderTheFormsCaption) {
    Dsn("0000", 1, "viejo");
    Rtl("0000", "R1", "viejo");
    // The refusal hits just the second block. The 300 characters need blocks of 250 and 50, so by
    // then the old row has been replaced by a new block 1, and the writer has to undo both steps.
    // The RTL trigger has no condition and refuses any insert.
    tdb.Refuse("no_dsn", "BEFORE INSERT", "DSN", "NEW.NDSNBLQ = 2", "disco lleno");
    tdb.Refuse("no_rtl", "BEFORE INSERT", "RTL", "", "no");
    f.SetCaption("Item - Modificar");
    desc = std::string(300, 'n');
    cod = "R1";
    val = "nuevo";
    EXPECT_FALSE(BatchFnc::Actualiza_DSN(f));
    EXPECT_FALSE(BatchFnc::Actualiza_RTL(f));
    EXPECT_EQ(Bloques(), std::vector<std::string>{"0000/1:5"});
    EXPECT_EQ(Rotulos(), std::vector<std::string>{"0000 R1=viejo"});
    // One message box for each failing writer, in the order of the calls.
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[0].title, "Item - Modificar");
    EXPECT_NE(host.Boxes()[0].prompt.find("disco lleno"), std::string::npos);
}

TEST_P(Escritores, TheWritersJoinTheItemStoresTransaction) {
    Dsn("0000", 1, "viejo");
    desc = "nuevo";
    {
        // The braces bound the transaction: it is destroyed, with no commit called, before the
        // table is read again.
        CDataBase::Transaccion store(*db);
        EXPECT_TRUE(BatchFnc::Actualiza_DSN(f));
        // The store fails after the writer: nothing of it stays.
    }
    EXPECT_EQ(Bloques(), std::vector<std::string>{"0000/1:5"});
}

TEST_P(Escritores, TheItemLoadTakesTheItemsOwnPairAsItsTypeAsksForIt) {
    Dsn("0000", 1, "propia");
    Dsn("0001", 1, "del subítem");
    Rtl("0000", "R1", "v");
    struct Caso {
        const char* tipo;
        const char* sale;
    };
    // The order of the cases matters. "A" fills all three strings, "C" must then empty the label
    // pair and "B" the description too, so the load has to overwrite what an earlier one left. The
    // sub-item's row is not picked up in any of them.
    for (const Caso c : {Caso{"A", "propia|R1|v"}, {"C", "propia||"}, {"B", "||"}}) {
        SCOPED_TRACE(c.tipo);
        f.AcCarttyp.SetText(c.tipo);
        f.CargoRtlyDSN();
        EXPECT_EQ(desc + "|" + cod + "|" + val, c.sale);
    }
}

// The total validation's check: stored rows of item 0001, the code it hands back and the
// rows it leaves.
TEST_P(DescRotulo, TheBatchCheckHandsBackTheCodeOfTheFirstFailure) {
    struct Caso {
        const char* nombre;
        const char* tipo;
        bool conSubitems;
        std::vector<std::pair<const char*, int>> bloques;
        std::vector<std::pair<const char*, const char*>> rotulos;
        const char* codigo;  // "" passes
    };
    // Block numbers must run from 1 without a gap, starting again for each sub-item (2238), and
    // may not exceed the type's count, 2 for "A" (2239). Sub-item numbers may begin after 1, as 2,
    // 3 shows, but a gap between them, as in 1, 3, gives 2240. In the last row both the block 7
    // and the unknown label would fail for "A"; type "B" has neither part, so the check passes.
    const Caso casos[] = {
        {"item blocks 1, 2", "A", false, {{"0000", 1}, {"0000", 2}}, {{"0000", "R1"}}, ""},
        {"item blocks 1, 3", "A", false, {{"0000", 1}, {"0000", 3}}, {}, "2238"},
        {"item blocks 1-3 of 2", "A", false, {{"0000", 1}, {"0000", 2}, {"0000", 3}}, {}, "2239"},
        {"sub-items 2, 3", "A", true, {{"0002", 1}, {"0003", 1}, {"0003", 2}}, {}, ""},
        {"sub-items 1, 3", "A", true, {{"0001", 1}, {"0003", 1}}, {}, "2240"},
        {"sub-item 2 from block 2", "A", true, {{"0001", 1}, {"0002", 2}}, {}, "2238"},
        {"sub-item 1 of 3 blocks", "A", true, {{"0001", 1}, {"0001", 2}, {"0001", 3}}, {}, "2239"},
        {"expired label", "A", false, {}, {{"0000", "R9"}}, "2242"},
        {"label without value", "A", true, {}, {{"0001", "R1"}, {"0002", "R1"}}, "2243"},
        {"nothing applies", "B", false, {{"0000", 7}}, {{"0000", "XX"}}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, so rows left by the previous case would change the result
        // of the next.
        tdb.Exec("DELETE FROM DSN");
        tdb.Exec("DELETE FROM RTL");
        for (const auto& [isbt, bloque] : c.bloques) Dsn(isbt, bloque);
        // The value is left empty just for sub-item "0002" in the 2243 case. Its "0001" has a
        // value, so the check must go on past the first good label.
        for (const auto& [isbt, codigo] : c.rotulos)
            Rtl(isbt, codigo,
                std::string(c.codigo) == "2243" && std::string(isbt) == "0002" ? "" : "valor");
        std::string error;
        // The result is true exactly when no code is expected, and the error text must then still
        // be empty.
        EXPECT_EQ(
            BatchFnc::ValidaDescYRotuloBatch("0001", c.tipo, error, c.conSubitems ? "S" : "N"),
            std::string(c.codigo).empty());
        EXPECT_EQ(error, c.codigo);
    }
}

TEST_P(DescRotulo, TheBatchCheckDeletesTheRowsTheItemCannotHave) {
    // Without sub-items: the sub-items' rows go, even when the item's own then fail.
    Dsn("0000", 2);
    Dsn("0001", 1);
    Rtl("0001", "R1", "v");
    std::string error;
    EXPECT_FALSE(BatchFnc::ValidaDescYRotuloBatch("0001", "A", error, "N"));
    EXPECT_EQ(error, "2238");
    EXPECT_EQ(Bloques(), std::vector<std::string>{"0000/2:1"});
    EXPECT_EQ(Rotulos(), std::vector<std::string>{"0001 R1=v"});  // label steps skipped

    // With sub-items: the item's own rows go; a type without label drops every label.
    tdb.Exec("DELETE FROM DSN");
    Dsn("0000", 1);
    Dsn("0001", 1);
    // The label of "0001" kept by the first half is still stored, so the empty list at the end
    // covers a sub-item's label as well as the item's own.
    Rtl("0000", "R1", "v");
    EXPECT_TRUE(BatchFnc::ValidaDescYRotuloBatch("0001", "C", error, "S"));
    EXPECT_EQ(Bloques(), std::vector<std::string>{"0001/1:1"});
    EXPECT_TRUE(Rotulos().empty());
}

// Within a broker's action the check reads which rows the item has as the run asked for
// them ahead: an item with nothing to delete costs no round trip (on the server it sent two
// deletes), and a row written since in the action is still deleted.
TEST_P(DescRotulo, TheBatchCheckSendsNoDeleteThatWouldFindNothing) {
    // Both queries take the same parameters in the same order, declaration key and then item
    // number.
    const std::vector<rt::Variant> clave{rt::Variant(kIddtDescrotulo), rt::Variant("0001")};
    const std::vector<ado::Connection::Query> lecturas{{BatchFnc::lecturas::kPartesDsn, clave},
                                                       {BatchFnc::lecturas::kPartesRtl, clave}};
    Dsn("0000", 1);
    Dsn("0001", 1);
    // The action stays open until the end of the test, so all the reads ahead and checks below
    // happen within it.
    rt::UserAction accion;
    std::string error;
    db->ReadAhead(lecturas);
    EXPECT_TRUE(BatchFnc::ValidaDescYRotuloBatch("0001", "B", error, "N"));
    EXPECT_TRUE(Bloques().empty());

    // The rows were deleted above, so this second read finds none. The counter is taken after it,
    // which keeps the read's own round trip out of the count.
    db->ReadAhead(lecturas);
    const uint64_t antes = ado::RoundTrips();
    EXPECT_TRUE(BatchFnc::ValidaDescYRotuloBatch("0001", "B", error, "N"));
    EXPECT_EQ(ado::RoundTrips() - antes, 0u);

    // These rows are written with no new read ahead, so the last one still says that the item has
    // none. The check has to notice the writes and delete the rows all the same.
    Rtl("0000", "R1", "v");
    Dsn("0002", 1);
    EXPECT_TRUE(BatchFnc::ValidaDescYRotuloBatch("0001", "B", error, "N"));
    EXPECT_TRUE(Rotulos().empty());
    EXPECT_TRUE(Bloques().empty());
    // Without sub-items, the sub-items' rows written since go too.
    Dsn("0000", 1);
    Dsn("0003", 1);
    // Type "A" may have a description, so the item's own block 1 stays and is valid; "0003" goes
    // because the item is checked as having no sub-items.
    EXPECT_TRUE(BatchFnc::ValidaDescYRotuloBatch("0001", "A", error, "N"));
    EXPECT_EQ(Bloques(), std::vector<std::string>{"0000/1:1"});
}

// TEST_P bodies run through an instantiation, so a new parameterised fixture in this file needs
// its own line here.
TEKAL_ON_BOTH_ENGINES(DescRotulo);
TEKAL_ON_BOTH_ENGINES(Escritores);

}  // namespace
