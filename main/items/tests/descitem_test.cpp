// The value-suffix picker, the goods description and label form, and the item form's
// suffix and description buttons, in the scripted host over a fresh local database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/frmInputBox.h"
#include "core/later/BCompartido.h"
#include "core/later/FItem.h"
#include "core/later/SufVal.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "items/FDescItem.h"
#include "items/FItem.h"
#include "items/Install.h"
#include "items/frmSufijos.h"
#include "rt/date.h"
#include "testsupport/item_fixtures.h"
#include "testsupport/scripted_host.h"

namespace {

using dorquin::CK_TypeUse;

// The cached SUFVAL rows, the picker's gVOR and the item form's position field all use this one
// value; the picker is tested against rows stored under the position it is opened with.
constexpr const char* kVor = "8471.30.12.000M";

// What the broker types into the input dialog (nullopt: "&Cancelar"); a value given
// as "=…" is put into the field without its own check.
void Responde(testsupport::ScriptedHost& host, std::optional<std::string> valor) {
    // Registers the answer for a dialog that opens later, so it must be called before the click
    // that leads to it. Several calls queue up and are used in order, one for each dialog. The
    // value is captured by copy because the handler runs after this function has returned.
    host.OnModal("frmInputBox", [valor](forms::Form& f) {
        auto& ib = static_cast<frmInputBox&>(f);
        if (!valor) {
            ib.cmdCancelar.UserClick();
            return;
        }
        // The leading "=" is only a mark and is cut off: "=1234567" puts 1234567 in the field.
        // Setting the field as already valid lets a value through that its own check might stop,
        // so the picker's check is the one under test.
        if (valor->rfind("=", 0) == 0) {
            ib.dqnInput.SetText(valor->substr(1));
            ib.dqnInput.SetIsTextOk(true);
        } else {
            // Without the mark the text goes in through the focused edit box, as typing would, and
            // the field's own check applies when the focus moves on.
            ib.dqnInput.SetFocus();
            ib.dqnInput.CajaText().SetText(*valor);
        }
        ib.cmdAceptar.UserClick();
    });
}

// Opens the suffix picker over a small cache of suffix rows and lets a test work in it while it is
// modal. The picker is one shared window, so anything a test leaves in it has to be cleared away
// in TearDown.
class SufijosBase : public coretest::CoreDb {
  protected:
    coretest::PuestoPrueba puesto;
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        // Puts the declaration module's real function behind the hook, so indicator codes are
        // looked up as in the program.
        in.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        items::Install();
        for (auto [n, m] : {std::pair{2140, "Sufijo inexistente"},
                            {9023, "Ya existe un sufijo del grupo"},
                            {1062, "Faltan sufijos de algún grupo"}})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", m}});
        // Three groups by their first two letters: BC with two codes, DE with one, and ZA, whose
        // entry has no digits and asks for a number instead.
        Filas({{"BC01", "BC UNO"}, {"BC02", "BC DOS"}, {"DE01", "DE UNO"}, {"ZA", "CANTIDAD"}});
    }
    void TearDown() override {
        // The shared picker outlives a test unless it is unloaded here, while the hooks, the
        // globals and the database it was opened with are still in place.
        items::frmSufijos::Descarga();
        in.Quita();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // The cache of the position: these rows, numbered in order.
    void Filas(std::vector<std::pair<const char*, const char*>> filas) {
        // Clearing first lets a test replace the default rows with its own; NRO_SUF then starts at
        // 1 again and follows the order of the list.
        tdb.Exec("DELETE FROM SUFVAL");
        int32_t n = 0;
        for (auto [codigo, desc] : filas)
            tdb.Insert("SUFVAL", {{"SUFVAL", codigo},
                                  {"DESCRIP", desc},
                                  {"VOR", kVor},
                                  {"NRO_SUF", ++n},
                                  {"TEKALID", coretest::kPuestoPrueba}});
    }
    // Opens the picker with that suffix text; accion works in it. The result, gSufijo.
    std::string Abre(const std::string& sufijo, std::function<void(items::frmSufijos&)> accion) {
        // The inputs are set and the handler registered before InitForm, because InitForm shows
        // the window modally and the action runs inside that call. The text returned is gSufijo
        // after closing: the new choice if accepted, the caller's own text if cancelled.
        auto& w = items::frmSufijos::Ventana();
        w.gVOR = kVor;
        w.gSufijo = sufijo;
        host.OnModal("frmSufijos", [accion](forms::Form& f) {
            auto& s = static_cast<items::frmSufijos&>(f);
            accion(s);
            // An action that leaves the window open is ended with a cancel, so that the modal call
            // can return.
            if (s.Visible()) s.cmdCancel.UserClick();
        });
        w.InitForm(&principal);
        return w.gSufijo;
    }
    // "IBASNRV": the enabled state of the seven buttons, "-" for each disabled one.
    static std::string Botones(items::frmSufijos& f) {
        // Each button keeps a fixed place in the string, so "---SNR-" reads as select, none and
        // restart enabled and the other four disabled.
        std::string r;
        const std::pair<forms::CommandButton*, char> bs[] = {
            {&f.cmdInsert, 'I'},  {&f.cmdDel, 'B'},     {&f.cmdAuto, 'A'}, {&f.cmdSel, 'S'},
            {&f.cmdNinguna, 'N'}, {&f.cmdRecomen, 'R'}, {&f.cmdValid, 'V'}};
        for (auto [b, c] : bs) r += b->Enabled() ? c : '-';
        return r;
    }
    // List items are numbered from 1, so the loop includes ItemCount itself.
    static std::vector<std::string> Textos(const forms::ListView& l) {
        std::vector<std::string> v;
        for (int i = 1; i <= l.ItemCount(); ++i) v.push_back(l.Item(i).Text());
        return v;
    }
    // Types a manual code and leaves the field for "&Insertar".
    static void Inserta(items::frmSufijos& f, const std::string& codigo) {
        // The focus has to be in the field first: clicking the button then takes it away, which
        // sets off the field's own validation before the insertion.
        f.dqnSufVal.SetFocus();
        f.dqnSufVal.CajaText().SetText(codigo);
        f.cmdInsert.UserClick();
    }

    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    forms::Form principal{"FItem"};
};

class Sufijos : public testsupport::OnEngine<SufijosBase> {};

// Each choice moves the list on to the next group: BC01 is picked, "none" turns DE into DE00, and
// 12 is filled up to six digits as ZA(000012). A dash closes every entry, the last one included.
TEST_P(Sufijos, TheAutomaticSelectionVisitsTheGroupsInTheServersOrder) {
    const std::string r = Abre("", [&](items::frmSufijos& f) {
        EXPECT_EQ(f.Caption(), "Selección de sufijos de valor");
        EXPECT_EQ(Botones(f), "IBA--RV");  // a new dialog: R and V enabled
        EXPECT_EQ(f.dqnSufVal.TypeUse(), CK_TypeUse::TOptional);
        f.cmdAuto.UserClick();
        EXPECT_EQ(Textos(f.lstAuto), (std::vector<std::string>{"BC01", "BC02"}));
        EXPECT_EQ(f.lstAuto.Item(1).SubItem(1), "BC UNO");
        EXPECT_EQ(Botones(f), "---SNR-");
        EXPECT_EQ(f.dqnSufVal.TypeUse(), CK_TypeUse::TStriking);
        f.lstAuto.UserClickItem(f.lstAuto.Item(1));
        f.cmdSel.UserClick();
        EXPECT_EQ(Textos(f.lstAuto), (std::vector<std::string>{"DE01"}));
        f.cmdNinguna.UserClick();
        EXPECT_EQ(Textos(f.lstAuto), (std::vector<std::string>{"ZA"}));
        EXPECT_EQ(Botones(f), "---S-R-");  // no "none" for a number group
        f.lstAuto.UserClickItem(f.lstAuto.Item(1));
        // The answer is queued before the click because selecting a number group opens the input
        // dialog straight away.
        Responde(host, "12");
        f.cmdSel.UserClick();
        EXPECT_EQ(Botones(f), "-----RV");
        EXPECT_TRUE(f.cmdValid.HasFocus());
        ASSERT_EQ(Textos(f.lstSelect), (std::vector<std::string>{"BC01", "DE00", "ZA(000012)"}));
        // An entry made with the "none" button shows the word in brackets; the same DE00 read back
        // from a given text shows it without them.
        EXPECT_EQ(f.lstSelect.Item(2).SubItem(1), "(NINGUNA)");
        EXPECT_EQ(f.lstSelect.Item(3).SubItem(1), "CANTIDAD");
        f.cmdValid.UserClick();
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_EQ(r, "BC01-DE00-ZA(000012)-");
    EXPECT_EQ(host.Inputs().size(), 0u);  // the input dialog is a form, not a box
    EXPECT_EQ(host.Forms().back().owner, "frmSufijos");
}

// Only entries closed by a dash are read: "BC01-DE00-" gives two, and without the final dash DE00
// is dropped. With a text already given, manual entry stays closed until the selection is
// restarted.
TEST_P(Sufijos, AGivenTextIsShownAsSelectedAndTheManualFieldIsClosed) {
    Abre("BC01-DE00-", [&](items::frmSufijos& f) {
        EXPECT_EQ(Textos(f.lstSelect), (std::vector<std::string>{"BC01", "DE00"}));
        EXPECT_EQ(f.lstSelect.Item(1).SubItem(1), "BC UNO");
        EXPECT_EQ(f.lstSelect.Item(2).SubItem(1), "NINGUNA");
        EXPECT_EQ(f.dqnSufVal.TypeUse(), CK_TypeUse::TForbidden);
        EXPECT_EQ(Botones(f), "--A--RV");
    });
    Abre("BC01-DE00", [&](items::frmSufijos& f) {
        EXPECT_EQ(Textos(f.lstSelect), (std::vector<std::string>{"BC01"}));
    });
}

// The work done in the window stays out of gSufijo until it is accepted, so cancelling halfway
// through a new selection returns the caller's three entries unchanged.
TEST_P(Sufijos, CancellingAfterAnyWorkLeavesTheCallersText) {
    const std::string r = Abre("BC02-DE01-ZA(000001)-", [&](items::frmSufijos& f) {
        f.cmdAuto.UserClick();
        f.lstAuto.UserClickItem(f.lstAuto.Item(1));
        f.cmdSel.UserClick();
        f.cmdCancel.UserClick();
    });
    EXPECT_EQ(r, "BC02-DE01-ZA(000001)-");
}

// The text group takes at most 20 characters and no brackets or dash; the number group takes at
// most six digits and no comma. Cancelling the dialog gives the same message as a bad value.
TEST_P(Sufijos, TextAndNumberValuesThatAreRefused) {
    Filas({{"AD", "MARCA"}, {"ZB", "PESO"}});
    struct Caso {
        const char* nombre;
        std::optional<std::string> valor;
        bool texto;
    } casos[] = {
        {"21 characters", std::string(21, 'X'), true},
        {"blank", "=   ", true},
        {"a parenthesis", "A(B", true},
        {"a closing one", "AB)", true},
        {"a dash", "A-B", true},
        {"cancelled", std::nullopt, true},
        {"seven digits", "=1234567", false},
        {"a comma", "=12,5", false},
        {"cancelled number", std::nullopt, false},
    };
    Abre("", [&](items::frmSufijos& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // Restarting drops what the previous case selected, so that each case begins with the
            // AD group.
            f.cmdRecomen.UserClick();
            f.cmdAuto.UserClick();
            // ZB comes after AD, so a number case must first get past the text group with a good
            // value; that is also why one entry is already selected when the number is refused.
            if (!c.texto) {
                f.lstAuto.UserClickItem(f.lstAuto.Item(1));
                Responde(host, "=BIEN");
                f.cmdSel.UserClick();
            }
            f.lstAuto.UserClickItem(f.lstAuto.Item(1));
            Responde(host, c.valor);
            // Called directly rather than through the button because the click would not hand back
            // the result.
            EXPECT_FALSE(f.Seleccionar(f.lstAuto));
            EXPECT_EQ(host.LastBox().prompt,
                      std::string("Parámetro inválido para el sufijo. - ") +
                          (c.texto ? "Caracteres prohibidos o longitud mayor a 20."
                                   : "No es un número o longitud mayor a 6"));
            EXPECT_EQ(host.LastBox().title, "Error de parámetros");
            EXPECT_EQ(f.lstSelect.ItemCount(), c.texto ? 0 : 1);
        }
        f.cmdRecomen.UserClick();
        f.cmdAuto.UserClick();
        f.lstAuto.UserClickItem(f.lstAuto.Item(1));
        // An apostrophe is accepted but stored as a double quote, so O'NEIL becomes O"NEIL with
        // its length unchanged.
        Responde(host, "=O'NEIL");
        EXPECT_TRUE(f.Seleccionar(f.lstAuto));
        EXPECT_EQ(Textos(f.lstSelect), (std::vector<std::string>{"AD(O\"NEIL)"}));
        EXPECT_EQ(f.lstSelect.Item(1).SubItem(1), "MARCA");
    });
}

// Walks one manual entry from refusal to acceptance: an unknown code, a second code of the same
// group, a group code that still lacks its value, and finally a validation that asks for the
// pending values.
TEST_P(Sufijos, ManualCodesAreCheckedOnePerGroupAndCompletedAtValidation) {
    Filas({{"BC01", "BC UNO"}, {"BC02", "BC DOS"}, {"AD", "MARCA"}, {"ZB", "PESO"}});
    const std::string r = Abre("", [&](items::frmSufijos& f) {
        Inserta(f, "XX99");
        EXPECT_EQ(host.LastBox().prompt, "2140 - Sufijo inexistente");
        EXPECT_TRUE(f.dqnSufVal.HasFocus());
        EXPECT_EQ(f.lstMan.ItemCount(), 0);
        Inserta(f, "BC01");
        EXPECT_EQ(Textos(f.lstMan), (std::vector<std::string>{"BC01"}));
        EXPECT_EQ(f.dqnSufVal.Text(), "");
        EXPECT_EQ(Botones(f), "IB---RV");  // after the field validated
        Inserta(f, "BC02");
        EXPECT_EQ(host.LastBox().prompt, "9023 - Ya existe un sufijo del grupo");
        EXPECT_EQ(f.lstMan.ItemCount(), 1);
        // AD00 has no row of its own: a code of the text group AD is enough.
        Inserta(f, "AD00");
        EXPECT_EQ(Textos(f.lstMan), (std::vector<std::string>{"BC01", "AD00"}));
        // The field is emptied and the host's record cleared so that the box seen next can only
        // come from inserting nothing.
        f.dqnSufVal.SetText("");
        host.ClearRecord();
        f.cmdInsert.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "Sufijo inválido");
        EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra - Error");

        // This answer is used up by the validation that then fails for the missing ZB group: the
        // final text holds ROJO, not AZUL. The failed attempt also leaves the selected list empty.
        Responde(host, "=AZUL");
        f.cmdValid.UserClick();  // two entries for three groups
        EXPECT_EQ(host.LastBox().prompt, "1062 - Faltan sufijos de algún grupo");
        EXPECT_EQ(f.lstSelect.ItemCount(), 0);
        EXPECT_TRUE(f.Visible());
        Inserta(f, "ZB00");
        // The opening bracket makes the value invalid, so AD asks again and takes ROJO; the third
        // answer then belongs to ZB, where 7 becomes 000007.
        Responde(host, "=MAL(");  // refused: asked once more
        Responde(host, "=ROJO");
        Responde(host, "7");
        f.cmdValid.UserClick();
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_EQ(r, "BC01-AD(ROJO)-ZB(000007)-");
}

// ---- The goods description and label form ---------------------------------------------

class DescItemBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // Sets up one destination type with three item types, each with a different combination of
    // description, number of blocks and label, so that a test picks its rules by the letter it
    // passes to Abre.
    void SetUp() override {
        coretest::CoreDb::SetUp();
        // The operation date lies between the 2000 and 3001 limits of the rows inserted here, so
        // they are all in force.
        db->SetOperDate("15/03/2024");
        Ptr("TABON", 1, "S", "SI");
        Ptr("TABON", 2, "N", "NO");
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTAENT", "S"}});
        // A: one block and a label; B: neither; C: two blocks, no label.
        for (auto [tipo, desc, bloques, rotulo] :
             {std::tuple{"A", "S", 1, "S"}, {"B", "N", 0, "N"}, {"C", "S", 2, "N"}})
            tdb.Insert("GEA", {{"ISTA", "IC04"},
                               {"CARTTYP", tipo},
                               {"DGEAEFF", rt::Date(2000, 1, 1)},
                               {"DGEAFIN", rt::Date(3001, 1, 1)},
                               {"CGEADESC", desc},
                               {"CGEAQBLQ", bloques},
                               {"CGEAROTU", rotulo}});
        tdb.Insert("RSR", {{"ISTA", "IC04"},
                           {"CRSRROT", "R001"},
                           {"CRSRDROT", "ROTULO UNO"},
                           {"DRSREFF", rt::Date(2000, 1, 1)},
                           {"DRSRFIN", rt::Date(3001, 1, 1)}});
        // Records the form's name with 1 or 0 for each call, which shows both that the item was
        // marked and which form was marked.
        in.Instala(later::BatchFnc::SetItemModif, [this](forms::Form& f, bool m) {
            modif.push_back(f.Name() + (m ? " 1" : " 0"));
        });
    }
    void TearDown() override {
        in.Quita();
        coretest::CoreDb::TearDown();
    }
    // The form object belongs to the fixture, so what one opening stores in gDescArt, gCodRotulo
    // and gValRotulo is what the next opening starts from. The handler is registered first because
    // InitForm runs it.
    void Abre(const char* tipo, bool soloLectura, std::function<void(items::FDescItem&)> accion) {
        host.OnModal("FDescItem", [accion](forms::Form& f) {
            auto& d = static_cast<items::FDescItem&>(f);
            accion(d);
            if (d.Visible()) d.cmdCancel.UserClick();
        });
        w.InitForm(item, "IC04", tipo, soloLectura);
    }
    // Types into a field of the form and leaves it for the next one.
    static void Escribe(items::FDescItem&, dorquin::Dorquin& campo, const std::string& texto) {
        // The text is only checked when the focus goes elsewhere, so the next Escribe or the
        // accept button completes this one.
        campo.SetFocus();
        campo.CajaText().SetText(texto);
    }

    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    forms::Form item{"FItem"};
    items::FDescItem w;
    std::vector<std::string> modif;
};

class DescItem : public testsupport::OnEngine<DescItemBase> {};

// Typing capitalises ñ but leaves é as it is, and the º sign turns into a full stop only when the
// field loses the focus. On accepting, a line break becomes a single space and trailing blanks go.
TEST_P(DescItem, TypedLettersBecomeCapitalsAndTheTextIsCleanedOnLeaving) {
    Abre("A", false, [&](items::FDescItem& d) {
        d.TDesc.SetFocus();
        d.UserType("caña nº 5 é");
        EXPECT_EQ(d.TDesc.Text(), "CAÑA Nº 5 é");
        d.acValRotulo.SetFocus();
        EXPECT_EQ(d.TDesc.Text(), "CAÑA N. 5 é");
        d.TDesc.SetText("LINEA UNO\r\nLINEA DOS  ");
        Escribe(d, d.acCodRotulo, "R001");
        Escribe(d, d.acValRotulo, "azul");
        d.cmdValid.UserClick();
        EXPECT_FALSE(d.Visible());
    });
    EXPECT_EQ(w.gDescArt, "LINEA UNO LINEA DOS");
    EXPECT_EQ(w.gCodRotulo, "R001");
    EXPECT_EQ(w.gValRotulo, "AZUL");
    EXPECT_EQ(modif, std::vector<std::string>{"FItem 1"});
    EXPECT_EQ(host.Forms().back().owner, "FItem");
}

// One block allows 250 characters and two allow 500. One character more than that is typed, and
// the last one must be ignored.
TEST_P(DescItem, TheDescriptionTakesAsManyCharactersAsItsBlocksAllow) {
    for (auto [tipo, largo] : {std::pair{"A", 250}, {"C", 500}}) {
        SCOPED_TRACE(tipo);
        // The init-capture gives the lambda its own copy of the length, since a structured binding
        // cannot be captured by plain reference before C++20.
        Abre(tipo, false, [&, largo = largo](items::FDescItem& d) {
            d.TDesc.SetText("");
            d.TDesc.SetFocus();
            d.UserType(std::string(static_cast<size_t>(largo) + 1, 'x'));
            EXPECT_EQ(d.TDesc.Text(), std::string(static_cast<size_t>(largo), 'X'));
        });
    }
}

// An unknown code keeps the form open with the focus on the code and no description shown. A known
// one brings up its description, but accepting still fails until the value is filled in.
TEST_P(DescItem, ALabelCodeMustBeValidForTheDestinationTypeAndNeedsAValue) {
    Abre("A", false, [&](items::FDescItem& d) {
        d.TDesc.SetText("MERCADERIA");
        EXPECT_EQ(d.acCodRotulo.TypeUse(), CK_TypeUse::TObligatory);
        Escribe(d, d.acCodRotulo, "R999");
        d.cmdValid.UserClick();
        EXPECT_TRUE(d.Visible());
        EXPECT_TRUE(d.acCodRotulo.HasFocus());
        EXPECT_EQ(d.lblDescRotulo.Caption(), "");
        d.acCodRotulo.CajaText().SetText("R001");
        d.acValRotulo.SetFocus();
        EXPECT_EQ(d.lblDescRotulo.Caption(), "ROTULO UNO");
        // Clearing the record ensures that the box checked below comes from the empty label value
        // and not from the refused code.
        host.ClearRecord();
        d.cmdValid.UserClick();  // an obligatory label value left empty
        EXPECT_TRUE(d.Visible());
        EXPECT_TRUE(d.acValRotulo.HasFocus());
        EXPECT_FALSE(host.Boxes().empty());
    });
    // The form was closed by the cancel in Abre, so the R001 typed in it never reached the stored
    // code.
    EXPECT_EQ(w.gCodRotulo, "");

    std::string sql, cs;
    int16_t colSel = -1, colDesc = -1;
    std::vector<dorquin::HFColList> cols;
    // The list callback is called directly to see the query it builds: it reads RSR for the
    // destination type of the last opening and returns the code from the second column, with the
    // description first.
    w.acCodRotulo.OnBeforeList(cs, sql, colSel, colDesc, cols);
    EXPECT_NE(sql.find("RSR"), std::string::npos) << sql;
    EXPECT_NE(sql.find("'IC04'"), std::string::npos) << sql;
    EXPECT_EQ(colSel, 1);
    EXPECT_EQ(colDesc, 0);
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[0].ColWidth, 3000);
    EXPECT_EQ(cols[1].ColCaption, "Código");
}

// Blanks alone count as no description, so filling the field with spaces does not satisfy the
// requirement.
TEST_P(DescItem, AnEmptyDescriptionWhereOneIsRequiredKeepsTheFormOpen) {
    Abre("C", false, [&](items::FDescItem& d) {
        d.TDesc.SetText("   ");
        d.cmdValid.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "Debe informar la descripcion de la mercaderia");
        EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
        EXPECT_TRUE(d.Visible());
    });
}

// The two kinds of data are dropped at different moments: the stored description goes as soon as
// the form opens and is not restored by a cancel, while the label code and value go only when the
// form is accepted.
TEST_P(DescItem, WithoutADescriptionTheStoredOneIsDroppedAtOnceAndTheLabelGreyed) {
    w.gDescArt = "ANTERIOR";
    w.gCodRotulo = "R001";
    w.gValRotulo = "ROJO";
    Abre("B", false, [&](items::FDescItem& d) {
        EXPECT_FALSE(d.TDesc.Enabled());
        EXPECT_EQ(d.TDesc.Text(), "");
        EXPECT_EQ(d.acCodRotulo.TypeUse(), CK_TypeUse::TForbidden);
        EXPECT_EQ(d.acValRotulo.TypeUse(), CK_TypeUse::TForbidden);
    });  // cancelled
    EXPECT_EQ(w.gDescArt, "");
    EXPECT_EQ(w.gCodRotulo, "R001");
    EXPECT_EQ(w.gValRotulo, "ROJO");
    Abre("B", false, [&](items::FDescItem& d) { d.cmdValid.UserClick(); });
    EXPECT_EQ(w.gCodRotulo, "");
    EXPECT_EQ(w.gValRotulo, "");
}

// Changing the label code alone is stored without marking the item, while changing the value marks
// it once.
TEST_P(DescItem, OnlyADescriptionOrValueChangeMarksTheItemModified) {
    w.gDescArt = "MERCADERIA";
    w.gCodRotulo = "R001";
    w.gValRotulo = "ROJO";
    // R002 needs a row of its own, otherwise the form would refuse the code and stay open.
    tdb.Insert("RSR", {{"ISTA", "IC04"},
                       {"CRSRROT", "R002"},
                       {"CRSRDROT", "ROTULO DOS"},
                       {"DRSREFF", rt::Date(2000, 1, 1)},
                       {"DRSRFIN", rt::Date(3001, 1, 1)}});
    Abre("A", false, [&](items::FDescItem& d) {
        Escribe(d, d.acCodRotulo, "R002");
        d.cmdValid.UserClick();
    });
    EXPECT_EQ(w.gCodRotulo, "R002");
    EXPECT_TRUE(modif.empty());
    // This opening starts with R002 and ROJO left by the one before, so the value is the only
    // difference.
    Abre("A", false, [&](items::FDescItem& d) {
        Escribe(d, d.acValRotulo, "VERDE");
        d.cmdValid.UserClick();
    });
    EXPECT_EQ(modif, std::vector<std::string>{"FItem 1"});
}

// Type B normally drops the description on opening; read-only mode must leave it both on screen
// and in gDescArt.
TEST_P(DescItem, InDeleteModeNothingCanBeChanged) {
    w.gDescArt = "MERCADERIA";
    w.gCodRotulo = "R001";
    w.gValRotulo = "ROJO";
    Abre("B", true, [&](items::FDescItem& d) {
        EXPECT_EQ(d.TDesc.Text(), "MERCADERIA");
        EXPECT_TRUE(d.TDesc.Locked());
        EXPECT_EQ(d.acCodRotulo.TypeUse(), CK_TypeUse::TStriking);
        EXPECT_EQ(d.acValRotulo.TypeUse(), CK_TypeUse::TStriking);
        EXPECT_EQ(d.acValRotulo.Text(), "ROJO");
    });
    EXPECT_EQ(w.gDescArt, "MERCADERIA");
}

// ---- The item form's description and suffix buttons -------------------------------------

// A suffix validator that orders nothing: it hands back the text it was given, or refuses.
class ValidadorFijo : public later::ISufVal {
  public:
    // With true, ProcesarSufijos raises an error in place of returning the text; the flag is fixed
    // for the life of the object.
    explicit ValidadorFijo(bool rechaza) : rechaza_(rechaza) {}
    std::string CodAdu() const override { return {}; }
    void SetCodAdu(std::string_view) override {}
    std::string ConnectionString() const override { return {}; }
    void SetConnectionString(std::string_view) override {}
    long Inicio() override { return 1; }
    std::string ProcesarSufijos() override {
        // The number and source imitate an error coming out of the component, which the form has
        // to pass on with its own source text.
        if (rechaza_) rt::Raise(-106, "Tiravo.SufVal.1", "Sufijo inválido: XX01");
        return sufijos_;
    }
    void Finalizar() override {}
    std::string Sufijos() const override { return sufijos_; }
    void SetSufijos(std::string_view v) override { sufijos_ = v; }
    std::string FechaOper() const override { return {}; }
    void SetFechaOper(std::string_view) override {}
    std::string PosVedidozaria() const override { return {}; }
    void SetPosVedidozaria(std::string_view) override {}

  private:
    bool rechaza_;
    std::string sufijos_;
};

class BotonesBase : public SufijosBase {
  protected:
    using SufijosBase::SufijosBase;
    // Prepares an item of type A whose form allows a description, suffixes and sub-items, with
    // flags set so that a test can see them being cleared.
    void SetUp() override {
        SufijosBase::SetUp();
        db->SetOperDate("15/03/2024");
        Globales::gIddt = "17001IC04000001K";
        Globales::gTipoDest = "IC04";
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Ptr("TABON", 1, "S", "SI");
        Ptr("TABON", 2, "N", "NO");
        for (int n : {2002, 2138, 9020})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTAENT", "S"}});
        testsupport::FilaGea(tdb, "IC04", "A",
                             {{"CGEADESC", "S"}, {"CGEAQBLQ", 1}, {"MARTFOB", "O"}});
        // Both hooks write into one list, so the order of marking the item and invalidating the
        // cancellations is checked as well as the fact.
        in.Instala(later::BatchFnc::SetItemModif,
                   [this](forms::Form&, bool m) { pasos.push_back(m ? "modif" : "valido"); });
        in.Instala(later::FItem::InvalidaCancelaciones,
                   [this](forms::Form&) { pasos.push_back("cancelaciones"); });
        f.Load();
        // Clearing comes after loading and before the fields are filled; done later, it would wipe
        // the item type and the position.
        UtilFnc::LimpiaForm(f);
        f.AcCarttyp.SetText("A");
        f.AcIespnce.SetText(kVor);
        f.gAraCall.PosTieneSuf = true;
        f.gAraCall.CArtSBItem = "S";
        f.gAraCall.CArtCatal = true;
    }
    void TearDown() override {
        // The form is unloaded while the hooks and the database are still there, since the base's
        // TearDown removes both.
        f.Unload();
        SufijosBase::TearDown();
    }
    // A sub-item line with its suffixes and product code.
    forms::ListItem& Linea(const std::string& sufijos, const std::string& codigo = "") {
        // Column 10 holds the suffixes, 11 the check mark that a new choice turns from "S" to "N",
        // and 12 the product code.
        auto& l = f.LVSItem.AddItem("10,00000");
        l.SetSubItem(1, "1,00");
        l.SetSubItem(10, sufijos);
        l.SetSubItem(11, "S");
        l.SetSubItem(12, codigo);
        return l;
    }
    // The product goes into both catalogue lists under the same code, so a test can check that
    // both are emptied together.
    void ConProductoEnCache() {
        auto p = com::Create<quimbel::IProducto>(quimbel::kClsidProducto);
        p->SetCodigo(std::string("7790001"));
        f.gCatalogo->Productos()->Add(p);
        f.gCatalogo->Codigos()->AddCat(std::string("7790001"), std::string(""));
    }
    // The picker's answer: the automatic choice BC01, DE00 and ZA(000012), or a cancel.
    void EligeEnPicker(bool elige) {
        // The answer for the number group is queued inside the handler, just before the click that
        // needs it. The cancel branch does nothing else, so any change seen after it comes from
        // the item form.
        host.OnModal("frmSufijos", [this, elige](forms::Form& w) {
            auto& s = static_cast<items::frmSufijos&>(w);
            if (elige) {
                s.cmdAuto.UserClick();
                s.lstAuto.UserClickItem(s.lstAuto.Item(1));
                s.cmdSel.UserClick();
                s.cmdNinguna.UserClick();
                s.lstAuto.UserClickItem(s.lstAuto.Item(1));
                Responde(host, "12");
                s.cmdSel.UserClick();
                s.cmdValid.UserClick();
            } else {
                s.cmdCancel.UserClick();
            }
        });
    }

    items::FItem f;
    std::vector<std::string> pasos;
};

class Botones : public testsupport::OnEngine<BotonesBase> {};

// Answering yes empties the lines, both catalogue lists, the flags and the totals before the
// description form opens, so cancelling that form brings nothing back.
TEST_P(Botones, ItemDescriptionAnsweredNoChangesNothingAndYesDropsTheSubItemsEvenOnCancel) {
    Linea("BC01-", "7790001");
    ConProductoEnCache();
    // Given a value so that its clearing can be seen.
    f.lblTOTFOB.SetCaption("10,00");
    host.Answer(forms::Answer::No);
    f.BDescMerca.UserClick();
    EXPECT_EQ(host.LastBox().prompt,
              "Si Ingresa Descripcion de la mercaderia, se borrarán los subitems ¿Desea "
              "Continuar?");
    EXPECT_EQ(host.LastBox().title, "Sufijos de Valor");
    EXPECT_EQ(f.LVSItem.ItemCount(), 1);
    EXPECT_EQ(f.gCatalogo->Productos()->Count(), 1);

    host.Answer(forms::Answer::Yes);
    host.OnModal("FDescItem",
                 [](forms::Form& d) { static_cast<items::FDescItem&>(d).cmdCancel.UserClick(); });
    f.BDescMerca.UserClick();
    EXPECT_EQ(f.LVSItem.ItemCount(), 0);
    EXPECT_EQ(f.gCatalogo->Productos()->Count(), 0);
    EXPECT_EQ(f.gCatalogo->Codigos()->Count(), 0);
    EXPECT_FALSE(f.gAraCall.CArtCatal);
    EXPECT_EQ(f.gAraCall.CArtSBItem, "N");
    EXPECT_EQ(f.lblTOTFOB.Caption(), "");
    EXPECT_EQ(f.gTotCantEst, rt::Decimal(0));
    EXPECT_EQ(host.Forms().back().name, "FDescItem");
    EXPECT_EQ(host.Forms().back().owner, "FItem");
}

// The lines are dropped before the GEA row is looked up, so a type without a row ends with an
// error and no sub-items. Both buttons behave alike, and neither marks the item.
TEST_P(Botones, WithoutAGeaRowTheItemButtonsStopAfterDroppingTheSubItems) {
    f.AcCarttyp.SetText("Z");
    for (forms::CommandButton* b : {&f.BDescMerca, &f.BSufijos}) {
        Linea("BC01-");
        host.Answer(forms::Answer::Yes);
        b->UserClick();
        EXPECT_EQ(host.LastBox().prompt, "No se encuentra la destinación en GEA.");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        EXPECT_EQ(f.LVSItem.ItemCount(), 0);
    }
    EXPECT_TRUE(pasos.empty());
}

// One amount other than zero is enough, even the FOB alone, and "0,00" counts as zero. A specific
// unit shown in the label also demands its own quantity: "KG" without one is refused although the
// other three are filled.
TEST_P(Botones, TheSubItemButtonsNeedTheQuantitiesFirst) {
    struct Caso {
        const char* nombre;
        const char *cantidad, *fob, *estadistica, *especifica, *unidadEsp;
        bool abre;
    } casos[] = {
        {"all empty", "", "", "", "", "", false},
        {"all zero", "0", "0,00", "0", "", "", false},
        {"a quantity", "5", "", "", "", "", true},
        {"a FOB alone", "", "10", "", "", "", true},
        {"a specific unit without its quantity", "5", "10", "5", "", "KG", false},
        {"a specific unit with its quantity", "5", "10", "5", "3", "KG", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        f.AcSCant.SetText(c.cantidad);
        f.acFob.SetText(c.fob);
        f.dqnQsbtUntEst.SetText(c.estadistica);
        f.AcSCantEsp.SetText(c.especifica);
        f.LaCartundeDesc.SetCaption(c.unidadEsp);
        // Boxes and forms are counted for each case, so those of the previous case must be
        // cleared.
        host.ClearRecord();
        if (c.abre) {
            host.OnModal("FDescItem", [](forms::Form& d) {
                static_cast<items::FDescItem&>(d).cmdCancel.UserClick();
            });
            EligeEnPicker(false);
        }
        f.BDescSub.RaiseClick();  // tab 4 is not in front: the handlers alone
        f.BSufItem.RaiseClick();
        if (c.abre) {
            EXPECT_EQ(host.Forms().size(), 2u);
            EXPECT_TRUE(host.Boxes().empty());
        } else {
            // Each button refuses on its own, hence two boxes with the same message.
            ASSERT_EQ(host.Boxes().size(), 2u);
            EXPECT_EQ(host.Boxes()[0].prompt, "2002 - Mensaje 2002");
            EXPECT_EQ(host.Boxes()[1].prompt, "2002 - Mensaje 2002");
            EXPECT_TRUE(host.Forms().empty());
        }
    }
}

// The new choice is compared with the previous one: the first time records two steps, and
// repeating it or cancelling adds none.
TEST_P(Botones, ItemSuffixesMarkTheItemModifiedOnlyWhenTheChoiceChanges) {
    EligeEnPicker(true);
    f.BSufijos.UserClick();
    EXPECT_TRUE(host.Boxes().empty());  // no sub-items: nothing asked
    EXPECT_EQ(f.gAraCall.SufijosIng, "BC01-DE00-ZA(000012)-");
    // Splitting at the dashes leaves an empty last element because the text ends in one, so three
    // suffixes give four entries.
    EXPECT_EQ(f.gSufijos, (std::vector<std::string>{"BC01", "DE00", "ZA(000012)", ""}));
    EXPECT_EQ(pasos, (std::vector<std::string>{"modif", "cancelaciones"}));
    EligeEnPicker(true);
    f.BSufijos.UserClick();
    EXPECT_EQ(pasos.size(), 2u);  // the same choice
    EligeEnPicker(false);
    f.BSufijos.UserClick();
    EXPECT_EQ(f.gAraCall.SufijosIng, "BC01-DE00-ZA(000012)-");
    EXPECT_EQ(pasos.size(), 2u);
    EXPECT_TRUE(items::frmSufijos::Ventana().IsLoaded());  // kept for the next time
}

// The line's check mark is reset even when the picker is cancelled. The insert button follows the
// pending data: it is off with neither a code nor suffixes, and on again once a choice exists.
TEST_P(Botones, ACancelledSubItemChoiceStillAsksForNewServerChecks) {
    auto& l = Linea("BC01-");
    f.AcSCant.SetText("5");
    f.BInsSbt.SetEnabled(true);
    EligeEnPicker(false);
    f.BSufItem.RaiseClick();
    EXPECT_EQ(l.SubItem(11), "N");
    EXPECT_FALSE(f.BInsSbt.Enabled());  // no code and no suffixes pending

    EligeEnPicker(true);
    f.BSufItem.RaiseClick();
    EXPECT_EQ(f.gAraCall.SufijosIng, "BC01-DE00-ZA(000012)-");
    EXPECT_TRUE(f.BInsSbt.Enabled());
    EXPECT_TRUE(pasos.empty());  // the item itself is not marked
}

// Being the current line is not enough: the second line is current but not selected, and copying
// is refused with 2138 until it is selected too.
TEST_P(Botones, CopyingSuffixesTakesTheSelectedLinesOnly) {
    f.cmdCopySuf.RaiseClick();  // no line: nothing
    EXPECT_TRUE(host.Boxes().empty());
    Linea("BC01-");
    auto& b = Linea("BC02-DE01-");
    f.LVSItem.SetSelectedItem(&b);
    b.SetSelected(false);
    f.cmdCopySuf.RaiseClick();
    EXPECT_EQ(host.LastBox().prompt, "2138 - Mensaje 2138");
    EXPECT_EQ(f.gAraCall.SufijosIng, "");
    b.SetSelected(true);
    f.cmdCopySuf.RaiseClick();
    EXPECT_EQ(f.gAraCall.SufijosIng, "BC02-DE01-");
}

// The text is an in-out argument: it keeps the validator's answer on success and is emptied on
// every failure, whether the position has no suffixes or the validator refuses.
TEST_P(Botones, SetSufijosChecksTheTextThroughTheValidator) {
    f.gAraCall.PosTieneSuf = false;
    std::string texto = "BC01-";
    try {
        f.SetSufijos(texto);
        // Reached only if nothing was raised; without it the test would pass over a missing error
        // in silence.
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 9020);
        EXPECT_EQ(e.Source(), "SetSufijos - FItem.SetSufijos");
        EXPECT_EQ(e.Description(), "Mensaje 9020");
    }
    EXPECT_EQ(texto, "");

    f.gAraCall.PosTieneSuf = true;
    for (bool rechaza : {false, true}) {
        // The factory is installed again on each round, so SetSufijos gets a validator that
        // accepts first and one that refuses next.
        in.Instala(later::SufVal::Nuevo, [rechaza]() -> std::shared_ptr<later::ISufVal> {
            return std::make_shared<ValidadorFijo>(rechaza);
        });
        texto = "BC01-DE00-";
        if (!rechaza) {
            f.SetSufijos(texto);
            EXPECT_EQ(texto, "BC01-DE00-");
            continue;
        }
        // The source names the checking step, CheckSuf, unlike the 9020 case, which is raised
        // before the validator is used.
        EXPECT_EQ(coretest::SourceOf([&] { f.SetSufijos(texto); }), "CheckSuf - FItem.SetSufijos");
        EXPECT_EQ(texto, "");
    }
}

// Each TEST_P suite runs only through these lines, once for each of the two engines; a new suite
// needs its own.
TEKAL_ON_BOTH_ENGINES(Sufijos);
TEKAL_ON_BOTH_ENGINES(DescItem);
TEKAL_ON_BOTH_ENGINES(Botones);

}  // namespace
