// The shared item routines: the item form's changed-state switch, the item upload with the
// state it writes, the suspended amount, the text splitter, the unit and quantity check and
// the product-code comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/com.h"
#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "core/later/TekalOfic.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "items/BatchFnc.h"
#include "items/FItem.h"
#include "items/Install.h"
#include "items/tests/registro.h"
#include "quimbel/quimbel.h"
#include "rt/date.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

// SetUp puts this key in gIddt and the tests store their ART rows under it. EnviaItem takes only a
// NART, yet the key turns up in what it sends, so the global and the rows must agree.
constexpr const char* kIddtBatchComun = "17001IC04000001K";

// Each test starts from the same globals, option rows and error texts, and changes only the rows
// it adds itself. The host and the installed entries are members, so test bodies reach them
// directly.
class ComunBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // The base SetUp has to come first, because the lines after it already use db and tdb.
    void SetUp() override {
        coretest::CoreDb::SetUp();
        // The tests on the suspended amount depend on this date: a STA row counts only if its
        // validity period covers it.
        db->SetOperDate("15/03/2024");
        Globales::gIddt = kIddtBatchComun;
        Globales::gTipoDest = "IC04";
        // These two codes must equal the codes of the STADDT options below. The switch writes the
        // code into the item and shows the text of the option, so "V" goes with "VALIDO" and "I"
        // with "INVALIDO".
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        Ptr("STADDT", 1, "V", "VALIDO");
        Ptr("STADDT", 2, "I", "INVALIDO");
        // These are the error numbers the tests expect to see. The text repeats the number, so a
        // message box or an error description shows which row it was read from.
        for (int n : {73, 491, 2121, 9017})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
    }
    // Handlers installed by a test may hold references to its local variables, as the upload
    // handler does. They are taken out here so that no later test can call one whose variables are
    // gone.
    void TearDown() override {
        in.Quita();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // Joins the two state columns into one text, so "VV" means both validated and "II" both not.
    // The row must exist, because the value is read without testing for an empty result.
    std::string Estado(const char* nart) {
        ado::RecordsetPtr rs;
        db->GetRs("SELECT CARTETA, CARTSTUDEV FROM ART WHERE IDDT = ? AND NART = ?",
                  {rt::Variant(kIddtBatchComun), rt::Variant(nart)}, rs);
        return rs->Value("CARTETA").ToString() + rs->Value("CARTSTUDEV").ToString();
    }

    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
};

class Comun : public testsupport::OnEngine<ComunBase> {};

// ---- The changed-state switch ----

TEST_P(Comun, TheSwitchSetsButtonsAlwaysAndLabelAndCodesOnlyWhenTheStateChanges) {
    struct Caso {
        const char* nombre;
        int modo;
        const char* eta;
        const char* stuDev;
        bool modificado;
        // Holds for modes other than 2 only; in mode 2 the test expects the button to stay
        // disabled whatever stands here.
        bool okHabilitado;  // expected
        const char* etiqueta;
        const char* codigo;
    };
    // The label and codes change when either code differs from the target. With V/I and modificado
    // false the target is "V": the second code differs, so both end as "V", the label becomes
    // "VALIDO" and DoEvents runs once. With V/V nothing differs and only the buttons are set.
    const Caso casos[] = {
        {"valid to changed", 1, "V", "V", true, false, "INVALIDO", "I"},
        {"changed again: buttons only", 1, "I", "I", true, false, "sin tocar", "I"},
        {"changed to valid", 0, "I", "I", false, true, "VALIDO", "V"},
        {"valid again: buttons only", 1, "V", "V", false, true, "sin tocar", "V"},
        {"codes that differ switch", 1, "V", "I", false, true, "VALIDO", "V"},
        {"delete mode keeps the buttons", 2, "V", "V", true, false, "INVALIDO", "I"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        items::FItem f;
        f.gModo = c.modo;
        f.gNoUpdate = true;
        f.gAraCall.CArtEta = c.eta;
        f.gAraCall.CArtStuDev = c.stuDev;
        // A marker text that the switch never writes, so finding it afterwards proves that the
        // label was left alone.
        f.LaCartetaDesc.SetCaption("sin tocar");
        // All three buttons start disabled, so an enabled one can only be the work of the call,
        // and in delete mode they must still be disabled afterwards.
        f.BOk.SetEnabled(false);
        f.BAlmacenar.SetEnabled(false);
        f.BPresup.SetEnabled(false);
        // The host counts over the whole test, so each case compares against the count just before
        // its own call.
        const int antes = host.DoEventsCalls();
        BatchFnc::SetItemModif(f, c.modificado);
        const bool borra = c.modo == 2;
        EXPECT_EQ(f.BOk.Enabled(), borra ? false : c.okHabilitado);
        EXPECT_EQ(f.BAlmacenar.Enabled(), !borra);
        EXPECT_EQ(f.BPresup.Enabled(), !borra);
        EXPECT_EQ(f.gNoUpdate, !c.modificado);
        EXPECT_EQ(f.LaCartetaDesc.Caption(), c.etiqueta);
        EXPECT_EQ(f.gAraCall.CArtEta, c.codigo);
        EXPECT_EQ(f.gAraCall.CArtStuDev, c.codigo);
        // An expected label other than the marker means a change of state, and only then is one
        // DoEvents call expected.
        const bool cambio = std::string(c.etiqueta) != "sin tocar";
        EXPECT_EQ(host.DoEventsCalls() - antes, cambio ? 1 : 0);
    }
}

// ---- The duplicate checks of the lists ----

TEST_P(Comun, TheDuplicateChecksCompareTheirColumnsExactly) {
    items::FItem f;
    // Seventeen columns give sub-items 1 to 16. The highlighting further down writes its reason
    // into sub-item 16, the last one.
    for (forms::ListView* lv : {&f.lVInsPlz, &f.lVCtc, &f.lstCancel})
        for (int c = 0; c < 17; ++c) lv->AddColumn("c" + std::to_string(c));
    f.lVInsPlz.AddItem("DOC1").SetSubItem(2, "8471.30.00");
    f.lVInsPlz.Item(1).SetSubItem(1, "VEND1");
    f.lVCtc.AddItem("CTC1").SetSubItem(1, "03");
    f.lVCtc.AddItem("CTC2").SetSubItem(1, "x");
    f.lstCancel.AddItem("17001IC04000009X").SetSubItem(1, "0001");
    f.lstCancel.Item(1).SetSubItem(2, "0002");
    // Another seller is the same input.
    EXPECT_TRUE(BatchFnc::ExisteInsPlz(f, "DOC1", "OTRO", "8471.30.00"));
    // Only the case of the document differs here, so the comparison has to be case-sensitive.
    EXPECT_FALSE(BatchFnc::ExisteInsPlz(f, "doc1", "VEND1", "8471.30.00"));
    EXPECT_FALSE(BatchFnc::ExisteInsPlz(f, "DOC1", "VEND1", "8471.30.01"));
    // The line as a number: "03" is line 3; a column that is no number names none.
    EXPECT_TRUE(BatchFnc::ExisteCtc(f, "CTC1", 3));
    EXPECT_FALSE(BatchFnc::ExisteCtc(f, "CTC1", 30));
    EXPECT_FALSE(BatchFnc::ExisteCtc(f, "CTC2", 0));
    EXPECT_TRUE(BatchFnc::ExisteCancel(f, "17001IC04000009X", "0001", "0002"));
    EXPECT_FALSE(BatchFnc::ExisteCancel(f, "17001IC04000009X", "0001", "0003"));
    // A form without those lists holds none.
    forms::Form otra("otra");
    EXPECT_FALSE(BatchFnc::ExisteCancel(otra, "17001IC04000009X", "0001", "0002"));
    auto& fila = f.lstCancel.Item(1);
    // The reason goes to two places, the last column and the tooltip, and the row turns bold.
    BatchFnc::ResaltaFila(fila, "Cantidad insuficiente");
    EXPECT_TRUE(fila.Bold());
    EXPECT_EQ(fila.SubItem(16), "Cantidad insuficiente");
    EXPECT_EQ(fila.ToolTipText(), "Cantidad insuficiente");
}

// ---- The item upload ----

TEST_P(Comun, TheUploadWritesTheItemsStateFromTheServersAnswer) {
    // Each row starts in the state opposite to the one expected: 0001 goes from "II" to "VV" and
    // 0002 from "VV" to "II". A call that wrote nothing would fail in both cases.
    tdb.Insert(
        "ART",
        {{"IDDT", kIddtBatchComun}, {"NART", "0001"}, {"CARTETA", "I"}, {"CARTSTUDEV", "I"}});
    tdb.Insert(
        "ART",
        {{"IDDT", kIddtBatchComun}, {"NART", "0002"}, {"CARTETA", "V"}, {"CARTSTUDEV", "V"}});
    std::vector<std::string> envios;
    bool acepta = true;
    // Stands in for the server. It captures acepta by reference, so the same handler accepts the
    // first item and refuses the second.
    in.Instala(later::TekalOfic::EnviarSegmento,
               [&](const std::string& iddt, const std::string& nart, int16_t tipo,
                   const std::string& idRed, std::string& err, bool completo, bool otro) {
                   // err is recorded as it arrives, before the handler changes it. The expected
                   // "0" shows that EnviaItem replaces the caller's "basura" before it sends.
                   envios.push_back(iddt + " " + nart + " " + std::to_string(tipo) + " " + idRed +
                                    " " + err + " " + (completo ? "1" : "0") + (otro ? "1" : "0"));
                   if (!acepta) err = "rechazado";
                   return acepta;
               });
    std::string err = "basura";
    bool flag = true;
    EXPECT_TRUE(BatchFnc::EnviaItem("0001", "RED7", err, flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(err, "0");
    EXPECT_EQ(Estado("0001"), "VV");
    // A refusal leaves even a validated item not validated.
    acepta = false;
    EXPECT_FALSE(BatchFnc::EnviaItem("0002", "RED7", err, flag));
    EXPECT_EQ(err, "rechazado");
    EXPECT_EQ(Estado("0002"), "II");
    // After the key and item number come type 1, the network id, the incoming error text "0", and
    // the two flags as "01": completo false, otro true.
    EXPECT_EQ(envios,
              (std::vector<std::string>{std::string(kIddtBatchComun) + " 0001 1 RED7 0 01",
                                        std::string(kIddtBatchComun) + " 0002 1 RED7 0 01"}));
}

TEST_P(Comun, AnUploadThatRaisesLeavesTheItemNotValidatedAndReachesTheCaller) {
    // The item starts validated, so the "II" read at the end must have been written although the
    // upload raised an error.
    tdb.Insert(
        "ART",
        {{"IDDT", kIddtBatchComun}, {"NART", "0001"}, {"CARTETA", "V"}, {"CARTSTUDEV", "V"}});
    std::string err;
    bool flag = true;
    try {
        BatchFnc::EnviaItem("0001", "RED7", err, flag);
        // Reached only when nothing was raised; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 429);  // the upload group is not installed
    }
    EXPECT_EQ(Estado("0001"), "II");
}

// ---- The suspended amount ----

TEST_P(Comun, TheWholeAmountIsSuspendedWhenEitherIndicatorIsOptionTwoOfEsn) {
    // The option's position decides, not its code: "E2" counts because it is option 2 of ESN. With
    // CSTASUSTRS "E1" and CSTASUSPEN "E2" the whole 1234.56 is suspended; with "E1" in both, or
    // with both empty, the result is 0.
    Ptr("ESN", 1, "E1");
    Ptr("ESN", 2, "E2");
    struct Caso {
        const char* sustrs;
        const char* suspen;
        const char* esperado;
    } casos[] = {
        {"E1", "E2", "1234.56"}, {"E2", "E1", "1234.56"}, {"E1", "E1", "0"}, {"", "", "0"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.sustrs) + "/" + c.suspen);
        // Every case inserts a row for the same destination type, so the previous one has to go
        // first.
        tdb.Exec("DELETE FROM STA");
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTASUSTRS", c.sustrs},
                           {"CSTASUSPEN", c.suspen}});
        // Starts at 7 so that an expected 0 must have been written by the call and is not just the
        // initial value.
        rt::Decimal suspendido(7);
        EXPECT_TRUE(BatchFnc::MontoSuspension(rt::Decimal::Parse("1234.56"), suspendido));
        EXPECT_EQ(suspendido, rt::Decimal::Parse(c.esperado));
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Comun, ADestinationTypeWithoutAValidRowShows491AndLeavesTheAmount) {
    // The end date is exclusive: a row that ends on 15/03/2024 is no longer valid on that day, so
    // the lookup finds nothing.
    tdb.Insert("STA", {{"ISTA", "IC04"},
                       {"DSTAEFF", rt::Date(2000, 1, 1)},
                       {"DSTAFIN", rt::Date(2024, 3, 15)},  // ends on the operation date
                       {"CSTASUSPEN", "E2"}});
    rt::Decimal suspendido(7);
    EXPECT_FALSE(BatchFnc::MontoSuspension(rt::Decimal(100), suspendido));
    // On failure the output keeps its old value, so a caller has to look at the result before
    // using the amount.
    EXPECT_EQ(suspendido, rt::Decimal(7));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "491 - Mensaje 491");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
}

// ---- The text splitter ----

TEST_P(Comun, TheSplitterCutsPiecesOf250AndKeepsANonBlankRest) {
    const std::string a(250, 'a'), b(250, 'b');
    struct Caso {
        const char* nombre;
        std::string texto;
        std::vector<std::string> piezas;
    };
    // The number of full pieces is the length divided by 250, rounded, and a rest that isn't blank
    // is added after them. 300 / 250 = 1.2 gives one piece and a rest of 50; 260 / 250 = 1.04
    // gives one piece and a rest of ten blanks, which is dropped. An empty text still gives one
    // empty piece.
    const Caso casos[] = {
        {"empty", "", {""}},
        {"300 characters", a + std::string(50, 'c'), {a, std::string(50, 'c')}},
        {"500 characters", a + b, {a, b}},
        {"250 and 10 blanks", a + std::string(10, ' '), {a}},
        // 375 / 250 rounds to 2: the second piece is taken as a piece.
        {"375 characters", a + std::string(125, 'c'), {a, std::string(125, 'c')}},
        // 625 / 250 rounds half to even (2): the rest is the third piece.
        {"625 characters", a + b + std::string(125, 'c'), {a, b, std::string(125, 'c')}},
        // A blank stretch taken as a whole piece stays.
        {"250 and 250 blanks", a + std::string(250, ' '), {a, std::string(250, ' ')}},
        // Characters, not bytes: 300 accented letters.
        {"accented",
         [] {
             // In UTF-8 this letter takes two bytes, so the text has 600 bytes but 300 characters.
             // Cutting by bytes would end the first piece after 125 letters instead of 250.
             std::string t;
             for (int i = 0; i < 300; ++i) t += "ñ";
             return t;
         }(),
         [] {
             std::string p, q;
             for (int i = 0; i < 250; ++i) p += "ñ";
             for (int i = 0; i < 50; ++i) q += "ñ";
             return std::vector<std::string>{p, q};
         }()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The vector starts with an old entry, which must be gone afterwards: the splitter
        // replaces the contents and doesn't append.
        std::vector<std::string> partes{"viejo"};
        BatchFnc::PartirTexto(c.texto, partes);
        EXPECT_EQ(partes, c.piezas);
    }
}

TEST_P(Comun, BeyondNinetyNinePiecesTheRestIsTheHundredthPieceWhole) {
    std::string texto;
    // Neighbouring pieces use different letters, so a piece that is skipped or shifted shows up in
    // the comparison. Piece index 98 is made of 'U', since 98 % 26 = 20.
    for (int i = 0; i < 99; ++i) texto += std::string(250, static_cast<char>('A' + i % 26));
    texto += std::string(600, 'z');
    std::vector<std::string> partes;
    BatchFnc::PartirTexto(texto, partes);
    ASSERT_EQ(partes.size(), 100u);
    EXPECT_EQ(partes[98], std::string(250, static_cast<char>('A' + 98 % 26)));
    // The last piece may be longer than 250: all 600 characters stay together, so a caller can't
    // rely on 250 as an upper limit for every piece.
    EXPECT_EQ(partes[99], std::string(600, 'z'));
}

// ---- Units and quantities ----

TEST_P(Comun, DeclaredAndStatisticalUnitsAndQuantitiesMustAgree) {
    // With unit "01" on both sides the quantity must also equal the kilos: 10 against 12 gives
    // 2121. With "07" the 99 kilos don't matter. Equal units need equal quantities, so 10 against
    // 12 gives 9017, while "07" against "01" lets the same quantities pass.
    struct Caso {
        const char* dcl;
        const char* est;
        int cantidad, cantEst, kilos;
        const char* mensaje;  // "" passes
    } casos[] = {
        {"01", "01", 10, 10, 12, "2121 - Mensaje 2121"},
        {"07", "07", 10, 12, 99, "9017 - Mensaje 9017"},
        {"01", "01", 10, 12, 10, "9017 - Mensaje 9017"},
        {"07", "01", 10, 12, 99, ""},
        {"07", "07", 10, 10, 99, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.dcl) + "/" + c.est);
        // Boxes add up in the host; clearing them lets each case expect exactly one box or none.
        host.ClearRecord();
        const bool ok = BatchFnc::ValidaCantUnidad(c.dcl, c.est, rt::Decimal(c.cantidad),
                                                   rt::Decimal(c.cantEst), rt::Decimal(c.kilos));
        EXPECT_EQ(ok, *c.mensaje == '\0');
        if (ok) {
            EXPECT_TRUE(host.Boxes().empty());
        } else {
            ASSERT_EQ(host.Boxes().size(), 1u);
            EXPECT_EQ(host.LastBox().prompt, c.mensaje);
        }
    }
}

// ---- The product-code comparison ----

TEST_P(Comun, AProductMatchesOnlyWhenAllFiveTextsAreEqual) {
    auto p = com::Create<quimbel::IProducto>(quimbel::kClsidProducto);
    p->SetCodigo(std::string("779"));
    p->SetNaladisa(std::string("1234.56.78"));
    p->SetNCM(std::string("8471.30.00.100A"));
    p->SetPaisOrigen(std::string("203"));
    // Sufijos left unset: reads as "".
    EXPECT_TRUE(BatchFnc::MatchInfoEANItem(*p, "779", "1234.56.78", "8471.30.00.100A", "203", ""));
    // Each row differs from the product in one text only, so every comparison is tested by itself.
    // The third row differs just in the case of the final letter.
    const std::vector<std::vector<std::string>> distintos = {
        {"778", "1234.56.78", "8471.30.00.100A", "203", ""},
        {"779", "1234.56.79", "8471.30.00.100A", "203", ""},
        {"779", "1234.56.78", "8471.30.00.100a", "203", ""},
        {"779", "1234.56.78", "8471.30.00.100A", "204", ""},
        {"779", "1234.56.78", "8471.30.00.100A", "203", "A1"},
    };
    for (const auto& d : distintos) {
        SCOPED_TRACE(d[0] + d[1] + d[2] + d[3] + d[4]);
        try {
            // The result is not looked at, because a mismatch is reported by raising error 73 and
            // not by returning false.
            BatchFnc::MatchInfoEANItem(*p, d[0], d[1], d[2], d[3], d[4]);
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 73);
            EXPECT_EQ(e.Description(), "Mensaje 73");
            EXPECT_EQ(e.Source(), "BatchFnc.MatchInfoEANItem");
        }
    }
}

// ---- Tariff properties of a batch item ----

TEST_P(Comun, ABatchItemsRowFillsTheTariffCallAndASecondRowLeavesNothingOfTheFirst) {
    // One value serves all twelve numeric columns, so they can be checked together against a
    // vector of twelve copies.
    const rt::Decimal d = rt::Decimal::Parse("1.5");
    // The text values that are checked all differ from one another, so a column copied into the
    // wrong member is noticed. The names don't always match: LISTA ends up in CArtAcu.
    tdb.Insert("ART", {{"IDDT", kIddtBatchComun},
                       {"NART", "0001"},
                       {"NARTEXT", "0011"},
                       {"IESPNCE", "POS"},
                       {"IESPNALGAT", "NAL"},
                       {"LISTA", "L1"},
                       {"CARTPAYORI", "203"},
                       {"CARTUSO", "U"},
                       {"CARTPAYPRC", "204"},
                       {"QARTUNTDCL", d},
                       {"CARTUNTDCL", "07"},
                       {"QARTKGRNET", d},
                       {"MARTCOEFIC", d},
                       {"QARTDE", d},
                       {"QARTUNTEST", d},
                       {"NARTPRDFIN", "0009"},
                       {"CARTTYP", "D"},
                       {"MARTINSTMP", d},
                       {"MARTINSCON", d},
                       {"CARTCODEAN", "779"},
                       {"MARTFOB", d},
                       {"MARTAJUINC", d},
                       {"MARTAJUDED", d},
                       {"MARTFLE", d},
                       {"MARTASS", d},
                       {"CARTPAGREG", "S"},
                       {"CARTCALDST", "N"}});
    tdb.Insert("ART", {{"IDDT", kIddtBatchComun}, {"NART", "0002"}});  // every other column Null
    ado::RecordsetPtr rs;
    db->GetRs("SELECT * FROM ART WHERE IDDT = ? ORDER BY NART", {rt::Variant(kIddtBatchComun)}, rs);
    itemstest::Registro r;
    forms::Form ventana("frmBatch");
    // The loader must leave this member alone, and the marker shows it after the first load.
    r.CArtEta = "sin tocar";
    BatchFnc::LoadAraProperties(*rs, r, nullptr, ventana);
    // Ista is not among the columns inserted above; it has to equal the destination type set in
    // SetUp.
    EXPECT_EQ(r.Ista, "IC04");
    const std::vector<std::string> textos = {r.Iespnce,    r.Iespnalgat, r.CArtAcu,    r.Cartpayori,
                                             r.Cartuso,    r.Cartpayprc, r.Cartuntdcl, r.Nartprdfin,
                                             r.Carttyp,    r.CartcodEan, r.Nart,       r.nartext,
                                             r.CartPagReg, r.CartCalDst};
    EXPECT_EQ(textos, (std::vector<std::string>{"POS", "NAL", "L1", "203", "U", "204", "07", "0009",
                                                "D", "779", "0001", "0011", "S", "N"}));
    // Reads the members anew at each call, so the same list serves after the first load and again
    // after the second.
    auto numeros = [&] {
        return std::vector<rt::Decimal>{r.Qartuntdcl, r.Qartkgrnet, r.Martcoefic, r.Qartunde,
                                        r.QartuntEst, r.Martinstmp, r.Martinscon, r.MARTFOB,
                                        r.MARTAJUINC, r.MArtAjuDed, r.MARTFLE,    r.MARTASS};
    };
    EXPECT_EQ(numeros(), std::vector<rt::Decimal>(12, d));
    EXPECT_EQ(r.hWndForm, &ventana);
    EXPECT_EQ(r.CArtEta, "sin tocar");
    EXPECT_EQ(rs->Value("NART").ToString(), "0001");  // the record set has not moved

    // Moving on is the caller's task, since the loader reads just the current row. The same r is
    // used again on purpose, so values left from the first row would be seen.
    rs->MoveNext();
    BatchFnc::LoadAraProperties(*rs, r, nullptr, ventana);
    EXPECT_EQ(r.Nart, "0002");
    for (const std::string* t : {&r.Iespnce, &r.Iespnalgat, &r.CArtAcu, &r.Cartpayori, &r.Cartuso,
                                 &r.Cartpayprc, &r.Cartuntdcl, &r.Nartprdfin, &r.Carttyp,
                                 &r.CartcodEan, &r.nartext, &r.CartPagReg, &r.CartCalDst})
        EXPECT_EQ(*t, "");
    // Null numbers become zero, just as Null texts become "" in the loop above.
    EXPECT_EQ(numeros(), std::vector<rt::Decimal>(12, rt::Decimal()));
}

TEST_P(Comun, ARowWithoutAColumnRaisesWithTheLoadersSource) {
    tdb.Insert("ART", {{"IDDT", kIddtBatchComun}, {"NART", "0001"}, {"IESPNCE", "POS"}});
    ado::RecordsetPtr rs;
    // Only two of the columns the loader needs are selected, so it fails part of the way through.
    db->GetRs("SELECT NART, IESPNCE FROM ART", rs);
    itemstest::Registro r;
    forms::Form ventana("frmBatch");
    const std::string fuente =
        coretest::SourceOf([&] { BatchFnc::LoadAraProperties(*rs, r, nullptr, ventana); });
    // Only the end of the source is compared, because the loader adds its own name after the
    // source the error already had.
    EXPECT_TRUE(coretest::EndsWith(fuente, " - BatchFnc.LoadAraProperties")) << fuente;
    // A failed load is not undone: members filled before the error keep their new values, so the
    // record must not be taken as unchanged.
    EXPECT_EQ(r.Iespnce, "POS");  // written before the missing column
}

TEST_P(Comun, TheGroupInstallsTheSharedRoutinesEntries) {
    items::Install();
    // FaltaAlguna returns null when every entry in the list is installed.
    const std::vector<const later::EntradaBase*> entradas = {
        &later::BatchFnc::SetItemModif, &later::BatchFnc::PartirTexto,
        &later::BatchFnc::MontoSuspension, &later::BatchFnc::MatchInfoEANItem};
    EXPECT_EQ(later::FaltaAlguna(entradas), nullptr);
    std::vector<std::string> partes;
    // This call goes through the installed entry and not straight to the routine. 300 characters
    // give a piece of 250 and a rest of 50, hence two.
    later::BatchFnc::PartirTexto(std::string(300, 'x'), partes);
    EXPECT_EQ(partes.size(), 2u);
    // These entries came from items::Install and not through the fixture's own member, so the test
    // removes them itself. The checks above use EXPECT, so a failed one doesn't skip this
    // clean-up.
    later::BatchFnc::SetItemModif.Install(nullptr);
    later::BatchFnc::PartirTexto.Install(nullptr);
    later::BatchFnc::MontoSuspension.Install(nullptr);
    later::BatchFnc::MatchInfoEANItem.Install(nullptr);
}

// Tests written with TEST_P run only once the suite is instantiated, so without this line none of
// the tests above would be executed.
TEKAL_ON_BOTH_ENGINES(Comun);

}  // namespace
