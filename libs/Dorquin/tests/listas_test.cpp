// Lists of the entry control: item lists, database lists, the list picker and the
// calendar picker.
#include <functional>

#include "ado/recordset.h"
#include "dorquin/selectores.h"
#include "fixture.h"
#include "rt/error.h"
#include "testsupport/test_database.h"

namespace dorquin::testing {
namespace {

using Cols = std::vector<HFColList>;

// What a BeforeList handler answers.
struct Respuesta {
    // What the field is to use for its list: connection text, query, columns and rows. The
    // defaults describe a list without a query.
    std::string cs, sql;
    // Column numbers count from 0, and -1 means that there is no such column.
    int16_t colSel = -1, colDesc = -1;
    Cols cols;
    std::vector<std::vector<rt::Variant>> filas;  // rows added with AddItem
    ado::ConnectionPtr conn;
};

class Listas : public Fixture {
  protected:
    // The handler reads r when the event is raised, so a test can change the answer between two
    // lookups or clicks.
    void SetUp() override {
        Fixture::SetUp();
        campo.SetObjDescription(&ventana.lblDesc);
        campo.OnBeforeList.Connect([this](std::string& cs, std::string& sql, int16_t& colSel,
                                          int16_t& colDesc, Cols& cols) {
            ++beforeList;
            cs = r.cs;
            sql = r.sql;
            colSel = r.colSel;
            colDesc = r.colDesc;
            // The control passes one entry per column it was told to have; copying stops at the
            // shorter side, so r.cols may hold more or fewer.
            for (size_t i = 0; i < r.cols.size() && i < cols.size(); ++i) cols[i] = r.cols[i];
            for (const auto& fila : r.filas) campo.AddItem(fila);
            // A null connection in r leaves the field's own untouched, so a test that wants none
            // has to clear that itself.
            if (r.conn) campo.SetConnection(r.conn);
        });
    }

    // The list kind comes before the column count, which would be forced to 0 for a field without
    // a list.
    void ItemList(int16_t colSel, int16_t colDesc) {
        campo.SetTypeOfList(CK_List::TValuesWithoutDB);
        campo.SetNColumns(3);
        campo.SetUpperCase(false);  // values as typed
        r.colSel = colSel;
        r.colDesc = colDesc;
        r.cols = {{"Código", 1000, 0, "El código"},
                  {"Descripción", 3000, 0, "Su texto"},
                  {"Otro", 1000, 1, ""}};
        // The values are chosen to collide: "A1" is the code of the first row and also the third
        // cell of the second, so a lookup in the wrong column finds the wrong description. The
        // last row has no description.
        r.filas = {{"A1", "Primero", "X1"}, {"B2", "Segundo", "A1"}, {"C3", rt::Null, "Z9"}};
    }

    // Validates `text` with the list; returns the message boxes shown.
    std::vector<std::string> Valida(const std::string& text, bool& cancel) {
        campo.SetValidateWithList(true);
        campo.CajaText().SetText(text);
        cancel = false;
        campo.NewValidate(cancel);
        return Cajas();
    }

    Respuesta r;
    int beforeList = 0;
};

TEST_F(Listas, AddItemWidensTheHeadersToTheLongestRow) {
    // Two cells give two headers, and the three-cell row then widens the list to three. Items
    // count from 1, while SubItem(1) is the second column; its Null is shown as an empty text.
    campo.AddItem({"A", "B"});
    campo.AddItem({"C", rt::Null, "E"});
    const forms::ListView& lista = Selectores::Lista().lstLista;
    EXPECT_EQ(lista.ColumnCount(), 3);
    ASSERT_EQ(lista.ItemCount(), 2);
    EXPECT_EQ(lista.Item(2).SubItem(1), "");
    EXPECT_EQ(lista.Item(2).SubItem(2), "E");
}

TEST_F(Listas, ItemListLookup) {
    struct Case {
        int16_t colSel, colDesc;
        const char* value;
        bool cancel;
        const char* description;  // the label afterwards
    } cases[] = {
        {0, 1, "A1", false, "Primero"},  // the first column
        {0, 1, "a1", false, "Primero"},  // ignoring case
        {0, 1, "X1", true, "antes"},     // not in the first column
        {1, 1, "A1", false, "Segundo"},  // any further column, also after column 1
        {1, 0, "Segundo", false, "B2"},  // description from the first column
        {1, 1, "B2", true, "antes"},     // the first column is not searched
        {1, -1, "X1", false, "antes"},   // no description column: label untouched
        {2, 1, "Z9", false, ""},         // a Null description
    };
    // In the fourth row column 1 is asked for, and "A1" is found in the third cell of "B2", so the
    // description is "Segundo". A refused text leaves the label at "antes", while a found row with
    // a Null description empties it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ItemList(c.colSel, c.colDesc);
        ventana.lblDesc.SetCaption("antes");
        bool cancel = false;
        const auto cajas = Valida(c.value, cancel);
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_EQ(cajas, c.cancel ? std::vector<std::string>{"Ha ingresado un valor incorrecto."}
                                  : std::vector<std::string>{});
        EXPECT_EQ(ventana.lblDesc.Caption(), c.description);
        EXPECT_FALSE(Selectores::HayLista());  // the rows are gone with the picker
    }
}

// The first validation asks for the list. The second meets an accepted, unchanged text and does
// not ask again, even with IsTextOk cleared. ReValidate lifts that shortcut, which gives the
// second event.
TEST_F(Listas, ListIsConsultedOnlyForANewText) {
    ItemList(0, 1);
    bool cancel = false;
    Valida("A1", cancel);
    EXPECT_EQ(beforeList, 1);
    campo.SetIsTextOk(false);
    campo.NewValidate(cancel);
    EXPECT_EQ(beforeList, 1);
    campo.SetReValidate(true);
    campo.SetIsTextOk(false);
    campo.NewValidate(cancel);
    EXPECT_EQ(beforeList, 2);
}

// A text the list refused and the program then put away is looked up again when typed
// again, not taken as the text last accepted.
TEST_F(Listas, ATextTheListRefusedIsLookedUpAgainAfterATextPut) {
    ItemList(0, 1);
    bool cancel = false;
    Valida("X1", cancel);
    ASSERT_TRUE(cancel);
    campo.SetText("");
    // The message has to appear a second time: a text wrongly taken as accepted would pass without
    // one.
    EXPECT_EQ(Valida("X1", cancel), std::vector<std::string>{"Ha ingresado un valor incorrecto."});
    EXPECT_TRUE(cancel);
    EXPECT_EQ(beforeList, 2);
}

// Unlike a validation, which shows a message and keeps the label, an unknown text here empties the
// description without a box.
TEST_F(Listas, SetDescriptionIsQuiet) {
    ItemList(0, 1);
    ventana.lblDesc.SetCaption("antes");
    campo.CajaText().SetText("ZZ");
    campo.SetDescription();
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(ventana.lblDesc.Caption(), "");
    campo.CajaText().SetText("B2");
    campo.SetDescription();
    EXPECT_EQ(ventana.lblDesc.Caption(), "Segundo");

    // Without a description column not even a command button is written.
    campo.SetObjDescription(&ventana.cmdDesc);
    r.colDesc = -1;
    ventana.cmdDesc.SetCaption("antes");
    campo.SetDescription();
    EXPECT_EQ(ventana.cmdDesc.Caption(), "antes");
}

TEST_F(Listas, EmptyItemListRefusesWhenValidating) {
    ItemList(0, 1);
    // A list without rows refuses the text like an unknown value, not with the message the list
    // button shows.
    r.filas.clear();
    bool cancel = false;
    EXPECT_EQ(Valida("A1", cancel), std::vector<std::string>{"Ha ingresado un valor incorrecto."});
    EXPECT_TRUE(cancel);
}

// The user's choice in the list picker: the row whose first column is `row`.
testsupport::ScriptedHost::FormAction Elegir(std::string row) {
    // The row is captured by value because the action runs later, when the picker opens.
    return [row](forms::Form& f) {
        // Valid only for actions registered under "frmLista", where the host passes that form.
        auto& lista = static_cast<frmLista&>(f);
        forms::ListItem* item = lista.lstLista.FindItem(row);
        ASSERT_NE(item, nullptr);
        // A double click chooses the row and ends the picker.
        lista.lstLista.UserDblClickItem(*item);
    };
}

TEST_F(Listas, ListButtonChoosesFromTheItemList) {
    ItemList(0, 1);
    // Must be registered before the click, which does not return until the picker has closed.
    host.OnModal("frmLista", Elegir("B2"));
    campo.BotonLista().UserClick();
    EXPECT_EQ(campo.Text(), "B2");
    EXPECT_EQ(ventana.lblDesc.Caption(), "Segundo");
    EXPECT_FALSE(campo.IsTextOk());  // validated at the next NewValidate, like typed text
    EXPECT_EQ(ventana.FocusedControl(), &campo.CajaText());
    EXPECT_EQ(Selectores::Lista().lstLista.ItemCount(), 0);  // unloaded: rows gone

    // Without a description column the label keeps its text.
    r.colDesc = -1;
    ventana.lblDesc.SetCaption("antes");
    host.OnModal("frmLista", Elegir("C3"));
    campo.BotonLista().UserClick();
    EXPECT_EQ(campo.Text(), "C3");
    EXPECT_EQ(ventana.lblDesc.Caption(), "antes");
}

TEST_F(Listas, ListButtonWithoutColumnsOrRowsShowsNothing) {
    campo.SetTypeOfList(CK_List::TValuesOfDB);
    r.conn = nullptr;
    campo.SetConnection(ado::Connection::Create());
    // The columns are checked before anything else, but the click still lets go of the field's
    // connection and gives the focus back to the box.
    campo.BotonLista().UserClick();  // NColumns 0: no BeforeList, no picker
    EXPECT_EQ(beforeList, 0);
    EXPECT_EQ(campo.Connection(), nullptr);
    EXPECT_EQ(ventana.FocusedControl(), &campo.CajaText());

    ItemList(0, 1);
    // With columns but no rows the user gets a message instead of an empty picker, and the typed
    // text stays.
    r.filas.clear();
    campo.CajaText().SetText("X");
    campo.BotonLista().UserClick();
    EXPECT_EQ(Cajas(), std::vector<std::string>{"No hay lista de valores."});
    EXPECT_EQ(campo.Text(), "X");
}

TEST_F(Listas, PickerSalirAndEscapeKeepTheBox) {
    ItemList(0, 1);
    campo.CajaText().SetText("A1");
    // One action per opening: the two registered here serve the two clicks below, one leaving by
    // the button and one by Escape.
    host.OnModal("frmLista", [](forms::Form& f) { static_cast<frmLista&>(f).SCsalir.UserClick(); });
    host.OnModal("frmLista", [](forms::Form& f) { f.UserKeyDown(forms::key::Escape); });
    campo.BotonLista().UserClick();
    campo.BotonLista().UserClick();
    EXPECT_EQ(campo.Text(), "A1");
}

TEST_F(Listas, PickerSearchesAndSorts) {
    ItemList(0, 1);
    // The rows are in no order for the first column, while the third runs backwards, so sorting by
    // it visibly reverses the list.
    r.filas = {{"BA", "uno", "Z"}, {"AB", "dos", "Y"}, {"AC", "tres", "X"}};
    campo.CajaText().SetText("A");
    host.OnModal("frmLista", [this](forms::Form& f) {
        auto& l = static_cast<frmLista&>(f);
        // The entry's text positions the list already at the first opening.
        EXPECT_EQ(l.TEbusca.Text(), "A");
        ASSERT_NE(l.lstLista.SelectedItem(), nullptr);
        EXPECT_EQ(l.lstLista.SelectedItem()->Text(), "AB");
        EXPECT_EQ(f.FocusedControl(), &l.TEbusca);
        EXPECT_TRUE(l.BusquedaHabilitada());
        // Moves the caret behind the "A" that was carried over, so that the next key extends the
        // search text to "AC" instead of going before or over it.
        f.UserKeyDown(forms::key::End);
        f.UserType("c");  // capitals as typed: "AC"
        EXPECT_EQ(l.TEbusca.Text(), "AC");
        EXPECT_EQ(l.lstLista.SelectedItem()->Text(), "AC");
        const int beeps = host.Beeps();
        // "ACQ" matches no row, so the picker beeps and falls back to the first row of the list as
        // it stands.
        f.UserType("Q");
        EXPECT_EQ(host.Beeps(), beeps + 1);
        EXPECT_EQ(l.lstLista.SelectedItem()->Text(), "BA");  // none found: the first row

        // A header click sorts by it and searches the columns after the first.
        l.lstLista.UserClickColumn(l.lstLista.Column(3));
        EXPECT_EQ(l.ColumnaBusca(), 3);
        EXPECT_EQ(l.lstLista.Item(1).Text(), "AC");  // X, Y, Z
        // A second click on the same header turns the order round: Z, Y, X, with "BA" on top.
        l.lstLista.UserClickColumn(l.lstLista.Column(3));
        EXPECT_EQ(l.lstLista.Item(1).Text(), "BA");  // reversed
        l.TEbusca.SetFocus();
        l.TEbusca.SetText("");
        // "DO" is found in "dos", the second column, although the list was sorted by the third:
        // the search covers the columns after the first, ignoring case.
        f.UserType("do");
        EXPECT_EQ(l.lstLista.SelectedItem()->Text(), "AB");
        f.UserKeyPress(forms::key::Return);  // Enter in the search box chooses
    });
    campo.BotonLista().UserClick();
    EXPECT_EQ(campo.Text(), "AB");
    EXPECT_EQ(ventana.lblDesc.Caption(), "dos");
}

TEST_F(Listas, PickerItemListSearchBoxFollowsTheValueColumn) {
    ItemList(1, 0);
    campo.CajaText().SetText("X1");
    host.OnModal("frmLista", [](forms::Form& f) {
        auto& l = static_cast<frmLista&>(f);
        // The value comes from the second column, so in this item list the entry's text is not
        // carried into the search box.
        EXPECT_EQ(l.TEbusca.Text(), "");
        f.UserKeyDown(forms::key::Down);  // the Down arrow goes on to the list
        EXPECT_EQ(f.FocusedControl(), &l.lstLista);
        // The second row is "B2", "Segundo", "A1". With column 1 as value and 0 as description,
        // the box gets "Segundo" and the label "B2".
        l.lstLista.UserClickItem(l.lstLista.Item(2));
        f.UserKeyPress(forms::key::Return);  // Enter in the list chooses
    });
    campo.BotonLista().UserClick();
    EXPECT_EQ(campo.Text(), "Segundo");          // column 2 is the code
    EXPECT_EQ(ventana.lblDesc.Caption(), "B2");  // and column 1 the description
}

// Pins the limits of the layout. Widths adding up to 8600 give a list of 9500, and one unit more
// switches to 8100. Eight rows keep the low form and nine make it higher. A column width of 0 is
// replaced by 1000, and narrow columns still give a list 3000 wide.
TEST_F(Listas, PickerLayoutFollowsRowsAndWidths) {
    struct Case {
        int rows;
        std::vector<int> widths;
        int listWidth, formHeight, firstWidth;
    } cases[] = {
        {8, {4300, 4300}, 9500, 4070, 4300},
        {9, {4300, 4301}, 8100, 5970, 4300},
        {1, {0, 500, 400}, 3000, 4070, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listWidth);
        campo.SetTypeOfList(CK_List::TValuesWithoutDB);
        // The count follows the widths of the row, so the handler's loop copies every column
        // description.
        campo.SetNColumns(static_cast<int16_t>(c.widths.size()));
        r.colSel = 0;
        r.cols.clear();
        for (int w : c.widths) r.cols.push_back({"C", w, 0, ""});
        r.filas.clear();
        for (int i = 0; i < c.rows; ++i) {
            std::vector<rt::Variant> fila;
            for (size_t k = 0; k < c.widths.size(); ++k) fila.emplace_back("R" + std::to_string(i));
            r.filas.push_back(fila);
        }
        // Capturing the row by reference is possible because the action runs inside the click at
        // the end of the same round.
        host.OnModal("frmLista", [&](forms::Form& f) {
            auto& l = static_cast<frmLista&>(f);
            EXPECT_EQ(l.lstLista.Width(), c.listWidth);
            EXPECT_EQ(f.Height(), c.formHeight);
            // The form stays 300 wider than the list, whatever width the list was given.
            EXPECT_EQ(f.Width(), c.listWidth + 300);
            EXPECT_EQ(l.lstLista.Column(1).Width(), c.firstWidth);
            EXPECT_EQ(f.Caption(), " Lista de valores");
            EXPECT_EQ(l.LAtitulo.Caption(), "C");
            l.SCsalir.UserClick();
        });
        campo.BotonLista().UserClick();
    }
}

TEST_F(Listas, MoreColumnDescriptionsThanColumnsShowAnErrorAndStillOpen) {
    ItemList(0, 1);
    // The row's two cells make two headers, so the third description has no column to go to. The
    // error is shown once and the picker goes on.
    r.filas = {{"A1", "uno"}};
    campo.SetNColumns(3);  // three descriptions, two columns
    host.OnModal("frmLista", [](forms::Form& f) { static_cast<frmLista&>(f).SCsalir.UserClick(); });
    campo.BotonLista().UserClick();
    const auto cajas = Cajas();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_TRUE(cajas[0].starts_with("Error en el control:  ")) << cajas[0];
}

// ---- Database lists ---------------------------------------------------------------------------

class ListasDbBase : public Listas {
  protected:
    explicit ListasDbBase(testsupport::DbEngine engine = testsupport::DbEngine::Embedded)
        : db(engine) {}
    void SetUp() override {
        // The shared handler is connected first; the rest only fills the database and the answer
        // it will give.
        Listas::SetUp();
        db.Insert("PTR",
                  {{"ctpt", "DQMON"}, {"aptr", 1}, {"cptrnat", "DOL"}, {"lptrnat", "Dólar"}});
        db.Insert("PTR", {{"ctpt", "DQMON"}, {"aptr", 2}, {"cptrnat", "PES"}, {"lptrnat", "Peso"}});
        // The apostrophes in the code and in the text check that both get through the query and
        // the display unchanged.
        db.Insert(
            "PTR",
            {{"ctpt", "DQMON"}, {"aptr", 3}, {"cptrnat", "L'H"}, {"lptrnat", "Libra O'Hara"}});
        // One row with a decimal and a date, for lookups in columns that are not text.
        db.Insert("VER", {{"nverint", 6401},
                          {"nvernro", rt::Decimal::Parse("64.01")},
                          {"dverpcnx", rt::Date(2003, 1, 31)}});
        conn = db.ConnPtr();
        campo.SetTypeOfList(CK_List::TValuesOfDB);
        campo.SetNColumns(2);
        r.conn = conn;
        // The query returns the description first and the code second, so colSel is 1 and colDesc
        // is 0 below.
        r.sql = "SELECT lptrnat, cptrnat FROM PTR WHERE ctpt = 'DQMON' ORDER BY cptrnat";
        r.colSel = 1;
        r.colDesc = 0;
        r.cols = {{"Descripción", 3000, 0, "Nombre de la moneda"}, {"Código", 800, 0, "Código"}};
    }

    testsupport::TestDatabase db;
    ado::ConnectionPtr conn;
};

class ListasDb : public testsupport::OnEngine<ListasDbBase> {};

// The typed text is compared according to the type of the value column: as text, as a number or as
// a date. The decimal description 64.01 is shown with a comma as "64,01". A query without rows
// refuses the text like an unknown value.
TEST_P(ListasDb, LookupByColumnType) {
    struct Case {
        const char* sql;
        CK_TIPOS mask;
        const char* value;
        bool cancel;
        const char* description;
    } cases[] = {
        {"SELECT lptrnat, cptrnat FROM PTR WHERE ctpt = 'DQMON'", CK_TIPOS::TText, "DOL", false,
         "Dólar"},
        {"SELECT lptrnat, cptrnat FROM PTR WHERE ctpt = 'DQMON'", CK_TIPOS::TText, "XXX", true,
         "antes"},
        {"SELECT lptrnat, aptr FROM PTR WHERE ctpt = 'DQMON'", CK_TIPOS::TLong, "2", false, "Peso"},
        {"SELECT lptrnat, aptr FROM PTR WHERE ctpt = 'DQMON'", CK_TIPOS::TLong, "7", true, "antes"},
        {"SELECT nvernro, dverpcnx FROM VER WHERE nverint = 6401", CK_TIPOS::TDate, "31/01/2003",
         false, "64,01"},
        {"SELECT nvernro, dverpcnx FROM VER WHERE nverint = 6401", CK_TIPOS::TDate, "01/02/2003",
         true, "antes"},
        {"SELECT lptrnat, cptrnat FROM PTR WHERE 1 = 0", CK_TIPOS::TText, "DOL", true, "antes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql + std::string(" ") + c.value);
        campo.SetTypeMask(c.mask);
        // Set after the kind, which resets the digits; without digits allowed, the numeric rows
        // could fail before their lookup.
        campo.SetNIntegers(5);
        r.sql = c.sql;
        ventana.lblDesc.SetCaption("antes");
        bool cancel = false;
        const auto cajas = Valida(c.value, cancel);
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_EQ(cajas, c.cancel ? std::vector<std::string>{"Ha ingresado un valor incorrecto."}
                                  : std::vector<std::string>{});
        EXPECT_EQ(ventana.lblDesc.Caption(), c.description);
        EXPECT_EQ(conn->State(), ado::adStateOpen);  // the window's connection stays open
    }
}

// Three gaps in turn: no query, no connection and no value column. Each one refuses the text
// without a message.
TEST_P(ListasDb, LookupWithoutQueryRefusesSilently) {
    for (const int variant : {0, 1, 2}) {
        r.sql = variant == 0 ? "" : r.sql;
        r.conn = variant == 1 ? nullptr : conn;
        r.colSel = variant == 2 ? int16_t{-1} : int16_t{1};
        // The handler skips a null connection, so one left over from an earlier round has to be
        // removed here for the second gap to be real.
        campo.SetConnection(nullptr);
        bool cancel = false;
        EXPECT_TRUE(Valida("DOL", cancel).empty()) << variant;
        EXPECT_TRUE(cancel) << variant;
        // Restores a complete answer, so the next round lacks one thing only.
        r = Respuesta{r.cs, "SELECT lptrnat, cptrnat FROM PTR", 1, 0, r.cols, {}, conn};
    }
}

TEST_P(ListasDb, LookupOpensItsOwnConnectionFromTheText) {
    // With no connection object, the field has to open one from the connection text that the
    // handler returns.
    r.conn = nullptr;
    r.cs = db.ConnText();
    bool cancel = false;
    EXPECT_TRUE(Valida("PES", cancel).empty());
    EXPECT_FALSE(cancel);
    EXPECT_EQ(ventana.lblDesc.Caption(), "Peso");
}

TEST_P(ListasDb, QueryErrorsAreShownOrRaised) {
    // The same failing query takes two paths: validation shows the error in a box and cancels,
    // while SetDescription, which shows no boxes, raises it to the caller as error 123.
    r.sql = "SELECT NADA FROM NINGUNA";
    bool cancel = false;
    const auto cajas = Valida("DOL", cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_TRUE(cajas[0].starts_with("Error en el control: ")) << cajas[0];
    try {
        campo.SetDescription();
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 123);
        EXPECT_EQ(e.Source(), "dorquin");
    }
}

TEST_P(ListasDb, ListButtonChoosesFromTheQuery) {
    // The search runs in the first column, the description, so "P" lands on "Peso", and Enter then
    // returns the code "PES" from the second column.
    campo.CajaText().SetText("P");
    host.OnModal("frmLista", [](forms::Form& f) {
        auto& l = static_cast<frmLista&>(f);
        EXPECT_EQ(l.lstLista.ItemCount(), 3);
        EXPECT_EQ(l.LAtitulo.Caption(), "Código");
        EXPECT_EQ(l.TEdesclarga.Text(), "Código");
        EXPECT_TRUE(l.TEbusca.Enabled());
        // The rows come ordered by code, so "DOL" is the first one.
        EXPECT_EQ(l.lstLista.Item(1).ToolTipText(), "Dólar");
        // The search looks in the first column only, before any header click.
        EXPECT_EQ(l.lstLista.SelectedItem()->Text(), "Peso");
        f.UserKeyPress(forms::key::Return);
    });
    campo.BotonLista().UserClick();
    EXPECT_EQ(campo.Text(), "PES");
    EXPECT_EQ(ventana.lblDesc.Caption(), "Peso");
    // The field lets go of the connection after the choice but does not close it, since the window
    // still uses it.
    EXPECT_EQ(campo.Connection(), nullptr);
    EXPECT_EQ(conn->State(), ado::adStateOpen);
}

TEST_P(ListasDb, NumericValueColumnDisablesTheSearch) {
    // With aptr as the value column the search box is disabled and greyed, so the focus has to
    // start in the list instead.
    r.sql = "SELECT lptrnat, aptr FROM PTR WHERE ctpt = 'DQMON'";
    host.OnModal("frmLista", [](forms::Form& f) {
        auto& l = static_cast<frmLista&>(f);
        EXPECT_FALSE(l.TEbusca.Enabled());
        EXPECT_EQ(l.TEbusca.BackColor(), 0xC0C0C0u);
        EXPECT_EQ(f.FocusedControl(), &l.lstLista);
        l.SCsalir.UserClick();
    });
    campo.BotonLista().UserClick();
}

TEST_P(ListasDb, QueryWithoutRowsOpensNoPicker) {
    r.sql = "SELECT lptrnat, cptrnat FROM PTR WHERE 1 = 0";
    campo.BotonLista().UserClick();
    // Title and icon are read first, because Cajas() clears the recorded boxes.
    EXPECT_EQ(host.LastBox().title, "Advertencia");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Exclamation);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"No hay lista de valores."});
}

TEST_P(ListasDb, DescriptionOfATextWithAnApostrophe) {
    // The apostrophe belongs to the searched value and must not end the text in the query. The
    // second value, with several of them, is likewise compared as one plain text; no row has it,
    // so the label is emptied.
    campo.CajaText().SetText("L'H");
    campo.SetDescription();
    EXPECT_EQ(ventana.lblDesc.Caption(), "Libra O'Hara");
    campo.CajaText().SetText("X' OR '1' = '1");
    campo.SetDescription();
    EXPECT_EQ(ventana.lblDesc.Caption(), "");
}

// GoogleTest runs TEST_P bodies only for a suite that is instantiated, so this line belongs with
// the ListasDb tests above.
TEKAL_ON_BOTH_ENGINES(ListasDb);

// A query without the clause, or an empty one, counts as not ordered.
TEST(Ordered, LooksForOrderByInAnyCase) {
    EXPECT_TRUE(frmLista::Ordered("select a from t order by a"));
    EXPECT_TRUE(frmLista::Ordered("SELECT A FROM T ORDER BY A"));
    EXPECT_FALSE(frmLista::Ordered("SELECT A FROM T"));
    EXPECT_FALSE(frmLista::Ordered(""));
}

// ---- Calendar
// ------------------------------------------------------------------------------------

class Calendario : public ::testing::Test {
  protected:
    // Runs the calendar on `fecha` with the user's `action`.
    int16_t Run(rt::Date& fecha, testsupport::ScriptedHost::FormAction action) {
        // Registered before the call below, which returns only when the calendar has closed. The
        // date goes in as the start and comes out as the result.
        host.OnModal("FODay", std::move(action));
        const int16_t r = Selectores::Calendario().PUB_RunCalender(fecha);
        // Drops the calendar so that the next run does not begin with the month or day left by
        // this one.
        Selectores::DescartaCalendario();
        return r;
    }
    testsupport::ScriptedHost host;
};

// Valid only for the form the host passes under "FODay".
FODay& Dia(forms::Form& f) {
    return static_cast<FODay&>(f);
}

TEST_F(Calendario, EmptyDateOpensOnToday) {
    // A default date is the empty one; accepting without touching anything returns the day of the
    // call.
    rt::Date fecha;
    EXPECT_EQ(Run(fecha,
                  [](forms::Form& f) {
                      EXPECT_EQ(f.Caption(), "Calendario");
                      EXPECT_EQ(f.FocusedControl(), &Dia(f).SCsalir);
                      // The week starts on Sunday, so index 0 is "Dom" and index 6 is "Sab".
                      EXPECT_EQ(Dia(f).LADias[0]->Caption(), "Dom");
                      EXPECT_EQ(Dia(f).LADias[6]->Caption(), "Sab");
                      Dia(f).SCAceptar.UserClick();
                  }),
              kExito);
    EXPECT_EQ(fecha, rt::Date::Today());
}

TEST_F(Calendario, ClampsToItsYears) {
    struct Case {
        rt::Date in, out;
        const char* year;
    } cases[] = {
        {rt::Date(1850, 6, 15), rt::Date(1900, 1, 1), "1900"},
        {rt::Date(2150, 6, 15), rt::Date(2100, 12, 31), "2100"},
    };
    for (const Case& c : cases) {
        rt::Date fecha = c.in;
        EXPECT_EQ(Run(fecha,
                      [&](forms::Form& f) {
                          EXPECT_EQ(Dia(f).COAnio.Text(), c.year);
                          EXPECT_EQ(Dia(f).Calendario.Value(), c.out);
                          // 1900 to 2100 with both ends included makes 201 years.
                          EXPECT_EQ(Dia(f).COAnio.ListCount(), 201);
                          Dia(f).SCsalir.UserClick();
                      }),
                  kFallo);
        EXPECT_EQ(fecha, c.out);  // even without accepting
    }
}

// Another day is clicked first, so the check shows that a choice not accepted is dropped by the
// button, by Escape and by closing the window.
TEST_F(Calendario, LeavingWithoutAcceptingKeepsTheDate) {
    const std::function<void(forms::Form&)> salidas[] = {
        [](forms::Form& f) { Dia(f).SCsalir.UserClick(); },
        [](forms::Form& f) { f.UserKeyDown(forms::key::Escape); },
        [](forms::Form& f) { f.UserClose(); },
    };
    for (const auto& salida : salidas) {
        rt::Date fecha(2003, 5, 7);
        EXPECT_EQ(Run(fecha,
                      [&](forms::Form& f) {
                          Dia(f).Calendario.UserClickDay(rt::Date(2003, 5, 20));
                          salida(f);
                      }),
                  kFallo);
        EXPECT_EQ(fecha, rt::Date(2003, 5, 7));
    }
}

TEST_F(Calendario, ListsAndGridMoveTogether) {
    rt::Date fecha(2003, 12, 15);
    EXPECT_EQ(Run(fecha,
                  [](forms::Form& f) {
                      FODay& d = Dia(f);
                      EXPECT_EQ(d.LAMes.Caption(), "Diciembre  2003");
                      // One page on from December must carry into the next year, and both lists
                      // and the title have to follow the grid.
                      d.Calendario.UserPage(1);
                      EXPECT_EQ(d.COMes.Text(), "Enero");
                      EXPECT_EQ(d.COAnio.Text(), "2004");
                      EXPECT_EQ(d.LAMes.Caption(), "Enero  2004");
                      // The entries count from 0: 11 is December, and 2099 - 1900 = 199 is the
                      // year 2099. Day 15 survives each move, as the final date shows.
                      d.COMes.UserSelectItem(11);
                      d.COAnio.UserSelectItem(2099 - 1900);
                      EXPECT_EQ(d.LAMes.Caption(), "Diciembre  2099");
                      EXPECT_EQ(d.Calendario.Month(), 12);
                      EXPECT_EQ(d.Calendario.Year(), 2099);
                      d.SCAceptar.UserClick();
                  }),
              kExito);
    EXPECT_EQ(fecha, rt::Date(2099, 12, 15));
}

TEST_F(Listas, AlmanacValidatesFirstThenSetsTheChosenDate) {
    campo.SetTypeOfList(CK_List::TAlmanac);
    // February has no 31st, so the click ends with the validation message; no calendar action is
    // registered because none should open.
    campo.CajaText().SetText("31/02/2003");
    campo.BotonLista().UserClick();  // refused: the calendar does not open
    EXPECT_EQ(Cajas().size(), 1u);

    // Validation completes this to 15/03/2003 before the calendar opens, which is why the calendar
    // starts on that day. The accepted day comes back into the box in the same format.
    campo.CajaText().SetText("150303");
    host.OnModal("FODay", [](forms::Form& f) {
        EXPECT_EQ(Dia(f).Calendario.Value(), rt::Date(2003, 3, 15));
        Dia(f).Calendario.UserClickDay(rt::Date(2003, 3, 20));
        Dia(f).SCAceptar.UserClick();
    });
    campo.BotonLista().UserClick();
    EXPECT_EQ(campo.Text(), "20/03/2003");
    EXPECT_TRUE(Cajas().empty());
}

}  // namespace
}  // namespace dorquin::testing
