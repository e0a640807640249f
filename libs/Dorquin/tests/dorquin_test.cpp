/*
 * Drives the Dorquin entry control through a window and a scripted host and checks its creation
 * values, setter side effects, validation, typed values, key handling and stored settings. Two
 * routes lead into the box: SetText on the control is a program's put, which also updates
 * TextAnterior, while SetText on the inner CajaText stands for typing and leaves the text still to
 * be judged. NewValidate then judges it through a cancel flag that is read as well as written.
 * Sucesos counts the events raised on the way, and Cajas() returns the message boxes and clears
 * them, so each step reads them once.
 */
#include "dorquin/dorquin.h"

#include <filesystem>
#include <functional>

#include "dorquin/mod_dorquin.h"
#include "fixture.h"
#include "rt/error.h"

namespace dorquin::testing {
namespace {

using Ctl = Dorquin;

TEST_F(Fixture, CreationValues) {
    EXPECT_EQ(campo.TypeMask(), CK_TIPOS::TText);
    EXPECT_EQ(campo.TypeUse(), CK_TypeUse::TOptional);
    EXPECT_EQ(campo.TypeOfList(), CK_List::TValuesOfDB);
    EXPECT_TRUE(campo.UpperCase());
    EXPECT_TRUE(campo.NFormat());
    EXPECT_TRUE(campo.ButtonVisible());
    EXPECT_TRUE(campo.ButtonEnabled());
    EXPECT_TRUE(campo.TextBoxEnabled());
    EXPECT_FALSE(campo.TextBoxLocked());
    // Nothing has been validated yet, so even the empty text of a new control does not count as
    // accepted.
    EXPECT_FALSE(campo.IsTextOk());
    EXPECT_EQ(campo.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(campo.ForeColor(), 0u);
    // Zero means no limit; the SetterSideEffects row "MaxLength without a limit keeps the text"
    // depends on it.
    EXPECT_EQ(campo.MaxLength(), 0);
    EXPECT_EQ(campo.Font(), forms::Font{});
    // The box's width and the button's left edge are the same number, so the two parts meet
    // without a gap or an overlap.
    EXPECT_EQ(campo.CajaText().Width(), Ctl::kAncho - Ctl::kAnchoBoton);
    EXPECT_EQ(campo.BotonLista().Left(), Ctl::kAncho - Ctl::kAnchoBoton);
    EXPECT_EQ(campo.BotonLista().Top(), 5);
    EXPECT_EQ(campo.BotonLista().ToolTipText(), "Lista Desplegable");
    EXPECT_FALSE(campo.BotonLista().CausesValidation());
    // The button's pictures are paths of files on disk, so a resource that was not deployed fails
    // here with its path printed.
    for (const auto* picture :
         {&campo.BotonLista().Picture(), &campo.BotonLista().DisabledPicture(),
          &campo.BotonLista().DownPicture()}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(*picture)) << *picture;
    }
}

// Each row sets up a fresh control with `act` and checks the outcome with `check`.
struct SetterCase {
    const char* name;
    // May hold checks of its own for a state that a later call in the same row overwrites.
    std::function<void(Dorquin&)> act;
    std::function<void(Dorquin&)> check;
};

TEST_F(Fixture, SetterSideEffects) {
    const SetterCase cases[] = {
        {"MaxLength clamps", [](Ctl& d) { d.SetMaxLength(500); },
         [](Ctl& d) { EXPECT_EQ(d.MaxLength(), 300); }},
        {"MaxLength negative", [](Ctl& d) { d.SetMaxLength(-5); },
         [](Ctl& d) { EXPECT_EQ(d.MaxLength(), 0); }},
        {"MaxLength below limit cuts the trimmed text",
         [](Ctl& d) {
             // The ten characters with their two leading spaces just fit the first limit. Lowering
             // it trims first and cuts afterwards: "ABCDEFGH" becomes "ABCDE", where cutting first
             // would leave "  ABC".
             d.SetMaxLength(10);
             d.SetText("  ABCDEFGH");
             d.SetMaxLength(5);
         },
         [](Ctl& d) { EXPECT_EQ(d.Text(), "ABCDE"); }},
        {"MaxLength without a limit keeps the text",
         [](Ctl& d) {
             // The limit before the call is 0, so ten characters stay in the box although the new
             // limit is 5. In the row above, the earlier limit was 10 and the text is cut.
             d.SetText("ABCDEFGHIJ");
             d.SetMaxLength(5);
         },
         [](Ctl& d) {
             EXPECT_EQ(d.Text(), "ABCDEFGHIJ");
             EXPECT_EQ(d.MaxLength(), 5);
         }},
        {"decimal digits give the length and right alignment",
         [](Ctl& d) {
             // The kind comes before the digits because a kind change sets them back to 0. The
             // length counts the formatted number: 14 digits, 4 thousands points, 1 comma and 2
             // decimals make 21.
             d.SetTypeMask(CK_TIPOS::TDecimal);
             d.SetNIntegers(14);
             d.SetNDecimals(2);
         },
         [](Ctl& d) {
             EXPECT_EQ(d.MaxLength(), 21);
             EXPECT_EQ(d.Alignment(), forms::Alignment::Right);
         }},
        {"digit counts clamp",
         [](Ctl& d) {
             // 20 integers are cut to 14 and 9 decimals to 6; the setters clamp silently instead
             // of raising an error.
             d.SetTypeMask(CK_TIPOS::TDecimal);
             d.SetNIntegers(20);
             d.SetNDecimals(9);
         },
         [](Ctl& d) {
             EXPECT_EQ(d.NIntegers(), 14);
             EXPECT_EQ(d.NDecimals(), 6);
         }},
        {"Negative widens a decimal box",
         [](Ctl& d) {
             // 12 digits, 3 points, 1 comma and 2 decimals make 18; the minus sign adds one,
             // giving 19.
             d.SetTypeMask(CK_TIPOS::TDouble);
             d.SetNIntegers(12);
             d.SetNDecimals(2);
             d.SetNegative(true);
         },
         [](Ctl& d) { EXPECT_EQ(d.MaxLength(), 19); }},
        {"NFormat off shortens a decimal box",
         [](Ctl& d) {
             // Seven digits with thousands points, as in "1.234.567", would need 9 characters.
             // Without formatting only the 7 digits count, and no comma is added because there are
             // no decimals.
             d.SetTypeMask(CK_TIPOS::TCurrency);
             d.SetNIntegers(7);
             d.SetNFormat(false);
         },
         [](Ctl& d) { EXPECT_EQ(d.MaxLength(), 7); }},
        {"TypeMask empties the box and resets the digits",
         [](Ctl& d) {
             // Changing the kind puts an empty text, and like other puts this keeps the replaced
             // text "123" as TextAnterior. The length falls back to 0 together with the digits it
             // was derived from.
             d.SetTypeMask(CK_TIPOS::TLong);
             d.SetNIntegers(5);
             d.SetText("123");
             d.SetTypeMask(CK_TIPOS::TDecimal);
         },
         [](Ctl& d) {
             EXPECT_EQ(d.Text(), "");
             EXPECT_EQ(d.NIntegers(), 0);
             EXPECT_EQ(d.MaxLength(), 0);
             EXPECT_EQ(d.TextAnterior(), "123");
         }},
        {"NColumns clamps for a database list", [](Ctl& d) { d.SetNColumns(25); },
         [](Ctl& d) { EXPECT_EQ(d.NColumns(), 20); }},
        {"NColumns without list",
         [](Ctl& d) {
             // The list kind has to be set first, since SetNColumns judges the number against the
             // kind in force at that moment.
             d.SetTypeOfList(CK_List::TWithoutList);
             d.SetNColumns(5);
         },
         [](Ctl& d) { EXPECT_EQ(d.NColumns(), 0); }},
        {"NColumns of a button",
         [](Ctl& d) {
             d.SetTypeOfList(CK_List::TButton);
             d.SetNColumns(5);
         },
         [](Ctl& d) { EXPECT_EQ(d.NColumns(), 0); }},
        {"NColumns of a date",
         [](Ctl& d) {
             // The list kind is still the database one here, so it is the date kind alone that
             // forces the columns to 0.
             d.SetTypeMask(CK_TIPOS::TDate);
             d.SetNColumns(5);
         },
         [](Ctl& d) { EXPECT_EQ(d.NColumns(), 0); }},
        {"TAlmanac makes a date box without other effects",
         [](Ctl& d) {
             // SetTypeMask would have emptied the box. TAlmanac switches the kind by itself, so
             // "ABC", which is no date, and the centred alignment both survive.
             d.SetAlignment(forms::Alignment::Center);
             d.SetText("ABC");
             d.SetTypeOfList(CK_List::TAlmanac);
         },
         [](Ctl& d) {
             EXPECT_EQ(d.TypeMask(), CK_TIPOS::TDate);
             EXPECT_EQ(d.Text(), "ABC");
             EXPECT_EQ(d.Alignment(), forms::Alignment::Center);
         }},
        {"without list the box takes the whole width",
         [](Ctl& d) { d.SetTypeOfList(CK_List::TWithoutList); },
         [](Ctl& d) {
             // The button is hidden and also pushed to the right edge of the control, so the box
             // can cover the whole width.
             EXPECT_FALSE(d.ButtonVisible());
             EXPECT_EQ(d.CajaText().Width(), Ctl::kAncho);
             EXPECT_EQ(d.BotonLista().Left(), Ctl::kAncho);
         }},
        {"a resize lays the parts out again", [](Ctl& d) { d.SetWidth(4000); },
         [](Ctl& d) {
             // The box takes up the change in width while the button keeps its own and moves with
             // the right edge.
             EXPECT_EQ(d.CajaText().Width(), 4000 - Ctl::kAnchoBoton);
             EXPECT_EQ(d.BotonLista().Left(), 4000 - Ctl::kAnchoBoton);
             EXPECT_EQ(d.BotonLista().Height(), Ctl::kAlto);
         }},
        {"grey back colour and dark blue text are refused",
         [](Ctl& d) {
             // Colours are written blue, green, red from the high byte down, so 0x800000 is a blue
             // at half strength. A refused colour raises nothing and leaves the earlier one in
             // place.
             d.SetBackColor(0xC0C0C0);
             d.SetForeColor(0x800000);
         },
         [](Ctl& d) {
             EXPECT_EQ(d.BackColor(), 0xFFFFFFu);
             EXPECT_EQ(d.ForeColor(), 0u);
         }},
        {"no colour while display only",
         [](Ctl& d) {
             // The usage has to come first: the colours are refused because of the usage in force
             // when they are put.
             d.SetTypeUse(CK_TypeUse::TStriking);
             d.SetBackColor(0x00FFFF);
             d.SetForeColor(0x0000FF);
         },
         [](Ctl& d) {
             EXPECT_EQ(d.BackColor(), 0xFFFFFFu);
             EXPECT_EQ(d.ForeColor(), 0u);
         }},
        {"forbidden greys and empties; editable again brings the colour back",
         [](Ctl& d) {
             // The grey of a forbidden field only covers the chosen colour, which returns with the
             // next editable usage. The text does not return; it is left as TextAnterior. The
             // checks in between sit here because the last call overwrites that state.
             d.SetBackColor(0x00FFFF);
             d.SetText("ABC");
             d.SetTypeUse(CK_TypeUse::TForbidden);
             EXPECT_EQ(d.BackColor(), 0xC0C0C0u);
             EXPECT_EQ(d.Text(), "");
             EXPECT_FALSE(d.Enabled());
             EXPECT_FALSE(d.ButtonEnabled());
             d.SetTypeUse(CK_TypeUse::TOptional);
         },
         [](Ctl& d) {
             EXPECT_EQ(d.BackColor(), 0x00FFFFu);
             EXPECT_EQ(d.Text(), "");
             EXPECT_TRUE(d.Enabled());
             EXPECT_TRUE(d.ButtonEnabled());
             EXPECT_EQ(d.TextAnterior(), "ABC");
         }},
        {"display only keeps the text and takes no focus",
         [](Ctl& d) {
             // Unlike TForbidden, this usage leaves the text in the box.
             d.SetText("ABC");
             d.SetTypeUse(CK_TypeUse::TStriking);
         },
         [](Ctl& d) {
             EXPECT_EQ(d.Text(), "ABC");
             EXPECT_FALSE(d.CanFocus());
         }},
        {"Negative stays off for text, zero-padded and date boxes",
         [](Ctl& d) {
             // The flag is checked after each kind, since a setter that ignored the kind would
             // store true and show it only later.
             d.SetNegative(true);
             EXPECT_FALSE(d.Negative());
             d.SetTypeMask(CK_TIPOS::TIntCero);
             d.SetNegative(true);
             EXPECT_FALSE(d.Negative());
             d.SetTypeMask(CK_TIPOS::TDate);
             d.SetNegative(true);
         },
         [](Ctl& d) { EXPECT_FALSE(d.Negative()); }},
        {"selection values below zero become zero",
         [](Ctl& d) {
             d.SetText("ABCD");
             d.SetSelStart(-3);
             d.SetSelLength(-1);
         },
         [](Ctl& d) {
             EXPECT_EQ(d.SelStart(), 0);
             EXPECT_EQ(d.SelLength(), 0);
         }},
        {"HelpText is the box's tool tip", [](Ctl& d) { d.SetHelpText("Ayuda"); },
         [](Ctl& d) { EXPECT_EQ(d.CajaText().ToolTipText(), "Ayuda"); }},
    };
    // A new control for each row keeps the rows independent of their order. It belongs to no
    // window, so the setters must work without one.
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        Dorquin d("txtCaso");
        c.act(d);
        c.check(d);
    }
}

// The whole sequence is compared, repeats included. MaxLength is reported three times because it
// follows the decimals, the integers and the fixed length, each of which the kind change resets.
TEST_F(Fixture, SettersTellTheHostEveryPropertyTheyChange) {
    Sucesos s(campo);
    campo.SetTypeMask(CK_TIPOS::TDecimal);
    EXPECT_EQ(s.props,
              (std::vector<std::string>{"TypeMask", "Text", "Alignment", "NDecimals", "MaxLength",
                                        "NIntegers", "MaxLength", "FixedLength", "MaxLength"}));
    // Without clearing, the names of the first call would stay in front of those of the second.
    s.props.clear();
    // No "Text" is reported here although the kind changes to a date, which fits a box that keeps
    // its text.
    campo.SetTypeOfList(CK_List::TAlmanac);
    EXPECT_EQ(s.props, (std::vector<std::string>{"TypeMask", "TypeOfList", "ButtonVisible"}));
}

TEST_F(Fixture, TextPutOfTheShownTextRaisesNoChangeAndIsAcceptedWithoutEvent) {
    Sucesos s(campo);
    campo.CajaText().SetText("ABC");  // as typed
    EXPECT_EQ(s.changes, 1);
    EXPECT_FALSE(campo.IsTextOk());
    // The box already shows this text, so there is no second change event, yet the put makes it
    // the accepted text. NewValidate then finds the text equal to TextAnterior and passes it
    // without raising ValidateText.
    campo.SetText("ABC");
    EXPECT_EQ(s.changes, 1);
    EXPECT_EQ(campo.TextAnterior(), "ABC");
    bool cancel = false;
    campo.NewValidate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(campo.IsTextOk());
    EXPECT_EQ(s.validateText, 0);
}

// ---- Validation -------------------------------------------------------------------------

struct ValidateCase {
    // One typed text for a kind and a usage, with everything a validation may alter: the cancel
    // flag, the message, the text in the box and the number of events.
    CK_TIPOS mask;
    CK_TypeUse use;
    std::function<void(Dorquin&)> setup;
    const char* text;
    bool cancel;
    const char* message;  // nullptr: none
    // Differs from the typed text where validation rewrites it, as when "12" becomes "0012" in a
    // four-digit zero-padded box.
    const char* after;    // the box's text afterwards
    int events;           // ValidateText raised
};

// For rows that need no digits or lengths beyond the reset done in the loop.
void Nada(Dorquin&) {}
// Returns a setup step rather than running it, so the table can hold it until its row is reached.
// The counts are captured by value because the parameters are gone by then.
std::function<void(Dorquin&)> Digitos(int ints, int decs = 0) {
    return [=](Dorquin& d) {
        d.SetNIntegers(static_cast<int16_t>(ints));
        d.SetNDecimals(static_cast<int16_t>(decs));
    };
}

// Covers the order of the checks: empty or blank text by usage, then the form of the number or
// date, then its length or range, and last the event. ValidateText is raised only for a text that
// passed the control's own checks, so the refused rows expect 0 events.
TEST_F(Fixture, NewValidatePerKindAndUsage) {
    using T = CK_TIPOS;
    using U = CK_TypeUse;
    // The eleven-character rule is applied after the clean-up: "abc" is refused but is left in the
    // box as "ABC".
    const auto largo11 = [](Dorquin& d) { d.SetFixedLength(11); };
    // Three spaces are refused in a number or date box but emptied in an optional text box. "
    // o'higgins " is trimmed, put in capitals and has its apostrophe turned into a double quote.
    // "1234,5" fails for its four integer digits against three, while ",5" becomes "0,50".
    // "010203" is read as day, month and two-digit year and becomes 01/02/2003. The limits of the
    // date range, 01/01/1800 and 31/12/3000, are themselves accepted.
    const ValidateCase cases[] = {
        {T::TText, U::TObligatory, Nada, "   ", true, "Debe ingresar un valor.", "   ", 0},
        {T::TText, U::TObligatory, Nada, "", true, "Debe ingresar un valor.", "", 0},
        {T::TText, U::TOptional, Nada, "", false, nullptr, "", 0},
        {T::TText, U::TObligatoryAtEnd, Nada, "", false, nullptr, "", 0},
        {T::TDecimal, U::TOptional, Digitos(5, 2), "   ", true, "No es un número válido.", "   ",
         0},
        {T::TDate, U::TOptional, Nada, "   ", true,
         "Fecha Incorrecta, el formato correcto es: 'dd/mm/aaaa'.", "   ", 0},
        {T::TText, U::TOptional, Nada, "   ", false, nullptr, "", 0},
        {T::TText, U::TStriking, Nada, "x", false, nullptr, "x", 0},
        {T::TText, U::TForbidden, Nada, "", false, nullptr, "", 0},
        {T::TText, U::TOptional, largo11, "abc", true, "El largo debe ser de  11  caracteres.",
         "ABC", 0},
        {T::TText, U::TOptional, largo11, "20123456789", false, nullptr, "20123456789", 1},
        {T::TText, U::TOptional, Nada, " o'higgins ", false, nullptr, "O\"HIGGINS", 1},
        {T::TIntCero, U::TOptional, Digitos(4), "12", false, nullptr, "0012", 1},
        {T::TIntCero, U::TOptional, Digitos(4), "12345", true, "Solo se permiten  4  enteros .",
         "12345", 0},
        {T::TInteger, U::TOptional, Digitos(4), "5-", true, "No es un número válido.", "5-", 0},
        {T::TInteger, U::TOptional, Digitos(4), "1-2", true, "No es un número válido.", "1-2", 0},
        {T::TInteger, U::TOptional, Digitos(4), "-3", true, "Solo se permiten valores positivos.",
         "-3", 0},
        {T::TLong, U::TObligatory, Digitos(9), "1234567", false, nullptr, "1.234.567", 1},
        {T::TInteger, U::TOptional, Digitos(6), "123456", false, nullptr, "123.456", 1},
        {T::TDouble, U::TOptional, Digitos(3, 2), "1234,5", true,
         "Solo se permiten  3  enteros y  2  decimales .", "1234,5", 0},
        {T::TDouble, U::TOptional, Digitos(3, 2), ",5", false, nullptr, "0,50", 1},
        {T::TCurrency, U::TOptional, Digitos(14, 2), "99999999999999,99", false, nullptr,
         "99.999.999.999.999,99", 1},
        {T::TDate, U::TOptional, Nada, "31/02/2003", true,
         "Fecha Incorrecta, el formato correcto es: 'dd/mm/aaaa'.", "31/02/2003", 0},
        {T::TDate, U::TOptional, Nada, "01/01/1799", true,
         "La fecha debe ser superior al 01/01/1800.", "01/01/1799", 0},
        {T::TDate, U::TOptional, Nada, "01/01/3001", true, "La fecha debe ser menor al 31/12/3000",
         "01/01/3001", 0},
        {T::TDate, U::TOptional, Nada, "31/12/3000", false, nullptr, "31/12/3000", 1},
        {T::TDate, U::TOptional, Nada, "01/01/1800", false, nullptr, "01/01/1800", 1},
        {T::TDate, U::TObligatory, Nada, "010203", false, nullptr, "01/02/2003", 1},
    };
    for (const ValidateCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The rows share one field of the window, so what the previous row left behind has to be
        // undone before the next text is typed.
        Dorquin& d = ventana.otro;
        // The usage goes back to optional first, so that a forbidden or display-only row does not
        // carry over into the setup of the next one.
        d.SetTypeUse(CK_TypeUse::TOptional);
        d.SetTypeMask(c.mask);
        // The kind change above has already emptied the box but keeps the old text as
        // TextAnterior. A second empty put drops that too; otherwise an equal text in the next row
        // would pass without its event.
        d.SetText("");  // nothing accepted yet
        d.SetFixedLength(0);
        c.setup(d);
        // Typed straight into the box, past the key filter, so texts such as "1-2" reach the
        // validation at all.
        d.CajaText().SetText(c.text);
        d.SetTypeUse(c.use);
        // Created after the setup, so only what NewValidate raises is counted.
        Sucesos s(d);
        bool cancel = false;
        d.NewValidate(cancel);
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_EQ(Cajas(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(d.Text(), c.after);
        EXPECT_EQ(s.validateText, c.events);
        // Left out for the usages that skip validation and for an empty text, which passes without
        // being marked as accepted. A blank optional text is included: it ends up empty but
        // accepted.
        if (c.use != U::TStriking && c.use != U::TForbidden && c.text[0] != '\0') {
            EXPECT_EQ(d.IsTextOk(), !c.cancel);
        }
    }
}

TEST_F(Fixture, RefusalsShowTheLibrarysErrorBox) {
    campo.SetTypeUse(CK_TypeUse::TObligatory);
    bool cancel = false;
    campo.NewValidate(cancel);
    // A fatal check, because LastBox below needs a box to refer to.
    ASSERT_EQ(host.Boxes().size(), 1u);
    const auto& box = host.LastBox();
    EXPECT_EQ(box.title, "Error:");
    EXPECT_EQ(box.icon, forms::mb::Critical);
    EXPECT_TRUE(box.systemModal);
    // The refusal path has to put the pointer back as well. Only the first and the last change are
    // compared, so further changes in between are allowed.
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
    EXPECT_EQ(host.PointerHistory().front(), forms::MousePointer::Hourglass);
}

// The flag arrives true and comes back false: an empty optional field clears it, whereas a field
// with text keeps it, as CancelArrivingTrueSkipsListAndEventWithoutMessage shows.
TEST_F(Fixture, EmptyOptionalFieldEmptiesItsDescription) {
    ventana.lblDesc.SetCaption("Algo");
    campo.SetObjDescription(&ventana.lblDesc);
    Sucesos s(campo);
    bool cancel = true;
    campo.NewValidate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(ventana.lblDesc.Caption(), "");
    // An empty text passes without becoming an accepted one, and the window is not asked about it.
    EXPECT_FALSE(campo.IsTextOk());
    EXPECT_EQ(s.validateText, 0);
}

// Three validations of one text. The first raises the event, the second returns at once because
// IsTextOk is set, and the third compares the text with the accepted one. There an equal text
// raises the event again only with ReValidate, hence 1 or 2.
TEST_F(Fixture, AcceptedTextDecidesWhetherValidateTextIsRaised) {
    // The order matters because the rounds share the field: the second round still has "ABC" as
    // accepted text and raises its first event only because ReValidate is on.
    for (const bool revalidate : {false, true}) {
        SCOPED_TRACE(revalidate);
        Dorquin& d = ventana.otro;
        d.SetText("");
        d.SetReValidate(revalidate);
        Sucesos s(d);
        d.CajaText().SetText("ABC");
        bool cancel = false;
        d.NewValidate(cancel);
        EXPECT_TRUE(d.IsTextOk());
        d.NewValidate(cancel);  // accepted at once while IsTextOk
        d.SetIsTextOk(false);
        d.NewValidate(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(s.validateText, revalidate ? 2 : 1);
    }
}

TEST_F(Fixture, IsTextOkAcceptsAWrongTextUntilClearedAgain) {
    campo.SetTypeMask(CK_TIPOS::TDate);
    campo.CajaText().SetText("99/99/9999");
    // The program vouches for the text, so NewValidate clears the flag and shows no message,
    // although the text is no date. Once IsTextOk is cleared, the same text is checked and
    // refused.
    campo.SetIsTextOk(true);
    bool cancel = true;
    campo.NewValidate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(Cajas().empty());
    campo.SetIsTextOk(false);
    campo.NewValidate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Cajas().size(), 1u);
}

TEST_F(Fixture, RefusalByTheWindowForgetsTheAcceptedText) {
    Sucesos s(campo);
    // The control itself has nothing against "ABC"; the refusal comes from the window's
    // ValidateText handler, which sets cancel.
    s.refuse = true;
    campo.CajaText().SetText("ABC");
    bool cancel = false;
    campo.NewValidate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(campo.IsTextOk());
    EXPECT_EQ(campo.TextAnterior(), "");
    // The refused text is left selected, so that the next key replaces it.
    EXPECT_EQ(campo.SelLength(), 3);
    s.refuse = false;
    // Has to be reset by the caller: a flag that arrives true skips the event, and the second
    // count would be missing.
    cancel = false;
    campo.NewValidate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(s.validateText, 2);
    EXPECT_EQ(campo.TextAnterior(), "ABC");
}

// A program that empties or fills a field whose text the window refused (a third party's
// number emptied when its type is left empty) does not make that text the accepted one:
// typed again, it is checked again.
TEST_F(Fixture, ARefusedTextIsCheckedAgainAfterATextPut) {
    // Three ways for a program to touch the refused text: emptying it, putting the same text
    // again, and emptying it through the forbidden usage.
    const std::function<void(Dorquin&)> puts[] = {
        [](Dorquin& d) { d.SetText(""); },
        [](Dorquin& d) { d.SetText("ABC"); },  // the refused text itself
        [](Dorquin& d) {
            d.SetTypeUse(CK_TypeUse::TForbidden);
            d.SetTypeUse(CK_TypeUse::TOptional);
        },
    };
    for (size_t i = 0; i < std::size(puts); ++i) {
        SCOPED_TRACE(i);
        Dorquin& d = ventana.otro;
        // The previous round ended with "ABC" as TextAnterior. Putting an empty text over the
        // empty box drops it; otherwise the typed "ABC" would count as accepted and the handler
        // would not get to refuse it.
        d.SetText("");
        Sucesos s(d);
        s.refuse = true;
        d.CajaText().SetText("ABC");
        bool cancel = false;
        d.NewValidate(cancel);
        ASSERT_TRUE(cancel);
        puts[i](d);
        // A put normally keeps the replaced text here, but a refused one must not be kept.
        EXPECT_EQ(d.TextAnterior(), "");
        d.CajaText().SetText("ABC");  // typed again
        cancel = false;
        d.NewValidate(cancel);
        EXPECT_TRUE(cancel);
        // One event for the first typing and one for the second; a count of 1 would mean that the
        // refused text had slipped through as accepted.
        EXPECT_EQ(s.validateText, 2);
        // Once accepted, a Text put takes it as the accepted text again.
        s.refuse = false;
        cancel = false;
        d.NewValidate(cancel);
        EXPECT_FALSE(cancel);
        d.SetText("");
        EXPECT_EQ(d.TextAnterior(), "ABC");
    }
}

TEST_F(Fixture, CancelArrivingTrueSkipsListAndEventWithoutMessage) {
    Sucesos s(campo);
    int beforeList = 0;
    // Connected only to count: with ValidateWithList on, a lookup would begin by raising this
    // event.
    campo.OnBeforeList.Connect([&](auto&, auto&, auto&, auto&, auto&) { ++beforeList; });
    campo.SetValidateWithList(true);
    campo.CajaText().SetText("ABC");
    bool cancel = true;
    campo.NewValidate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(beforeList, 0);
    EXPECT_EQ(s.validateText, 0);
    EXPECT_TRUE(host.Boxes().empty());
}

// ---- Typed value -----------------------------------------------------------------------

TEST_F(Fixture, ValuePutFormatsForTheKindWithoutValidating) {
    // The kind is set before the digits, which it resets.
    campo.SetTypeMask(CK_TIPOS::TDouble);
    campo.SetNIntegers(5);
    campo.SetNDecimals(2);
    // Validation formats this to "1,00" with the two decimals, and that is the text TextAnterior
    // holds after the next put.
    campo.SetText("1");
    bool cancel = false;
    campo.NewValidate(cancel);
    ASSERT_TRUE(campo.IsTextOk());
    // The value is formatted for the box, giving "1.234,50", but is not validated, so the accepted
    // mark of the old text is dropped.
    campo.SetValue(rt::Variant(1234.5));
    EXPECT_EQ(campo.Text(), "1.234,50");
    EXPECT_FALSE(campo.IsTextOk());
    EXPECT_EQ(campo.TextAnterior(), "1,00");
    EXPECT_DOUBLE_EQ(campo.Value().ToDouble(), 1234.5);
    // This number has 16 integer digits against the 5 allowed, so the box is emptied instead of
    // showing a cut number. Reading the value of the empty box still gives a number type.
    campo.SetValue(rt::Variant(1e15));
    EXPECT_EQ(campo.Text(), "");
    EXPECT_EQ(campo.Value().Type(), rt::VarType::Integer);

    // A value put must not fill a forbidden field either.
    campo.SetTypeUse(CK_TypeUse::TForbidden);
    campo.SetValue(rt::Variant(12.0));
    EXPECT_EQ(campo.Text(), "");
}

TEST_F(Fixture, ValueOfWideWholeNumberFieldsDoesNotOverflow) {
    // The kind says integer but the field allows 14 digits, far beyond the 2,147,483,647 of a
    // 32-bit number, so the value has to travel as a decimal in both directions.
    campo.SetTypeMask(CK_TIPOS::TInteger);
    campo.SetNIntegers(14);
    campo.SetValue(rt::Variant(rt::Decimal(12345678901234LL)));
    EXPECT_EQ(campo.Text(), "12.345.678.901.234");
    bool cancel = false;
    campo.NewValidate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(campo.Value() == rt::Variant(rt::Decimal(12345678901234LL)));
}

TEST_F(Fixture, ValuePutOfNullInATextBoxFails) {
    // FAIL reports a missing error. An exception of another type is not caught here and fails the
    // test by itself.
    try {
        campo.SetValue(rt::Variant(rt::Null));
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kInvalidUseOfNull);
    }
}

// ---- Keys -----------------------------------------------------------------------------------

TEST_F(Fixture, KeyFilterWhileTyping) {
    Sucesos s(campo);
    // The typing below goes to whatever control has the focus, so this has to hold first.
    ASSERT_EQ(ventana.FocusedControl(), &campo.CajaText());
    ventana.UserType("ab");
    // Code 241 is the small ñ and 209 the capital one. The handler receives the converted code,
    // not the typed one.
    ventana.UserKeyPress(241);  // ñ
    EXPECT_EQ(campo.Text(), "ABÑ");
    EXPECT_EQ(s.keys, (std::vector<int>{'A', 'B', 209}));

    // Without UpperCase the "a" stays small, but the ñ is still turned into a capital.
    campo.SetUpperCase(false);
    campo.SetText("");
    ventana.UserType("a");
    ventana.UserKeyPress(241);
    EXPECT_EQ(campo.Text(), "aÑ");

    campo.SetTypeMask(CK_TIPOS::TLong);
    s.keys.clear();
    // The comma and the "x" are refused in a whole number, one beep each, and do not reach the
    // OnKeyPress handler.
    ventana.UserType("1,2x");
    EXPECT_EQ(campo.Text(), "12");
    EXPECT_EQ(host.Beeps(), 2);
    EXPECT_EQ(s.keys, (std::vector<int>{'1', '2'}));

    campo.SetTypeMask(CK_TIPOS::TDecimal);
    // The point is taken as the decimal comma, so the comma typed at the end is a second one and
    // is dropped.
    ventana.UserType("1.5,");
    EXPECT_EQ(campo.Text(), "1,5");
}

TEST_F(Fixture, EnterMovesTheFocusOnAndIsNotTyped) {
    Sucesos s(campo);
    ventana.UserType("A");
    // The handler still sees Enter as 13, after which the key moves the focus and leaves no
    // character in the box.
    ventana.UserKeyPress(forms::key::Return);
    EXPECT_EQ(campo.Text(), "A");
    EXPECT_EQ(ventana.FocusedControl(), &ventana.otro.CajaText());
    EXPECT_EQ(s.keys, (std::vector<int>{'A', 13}));
}

TEST_F(Fixture, EnterComoTabSendsOtherKeysOnceMore) {
    // The key is passed by reference. A key other than Enter is sent to the window and keeps its
    // value; Enter is set to 0, so that the caller's own key handling does nothing more with it.
    int key = 'b';
    Mod_Dorquin::EnterComoTab(key, ventana);
    EXPECT_EQ(key, 'b');
    EXPECT_EQ(campo.Text(), "B");  // typed through the field's own filter
    key = forms::key::Return;
    Mod_Dorquin::EnterComoTab(key, ventana);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(ventana.FocusedControl(), &ventana.otro.CajaText());
}

TEST_F(Fixture, ShiftDownRunsTheListButton) {
    Sucesos s(campo);
    // With this list kind the button only raises OnClickButton, so the click can be counted
    // without a picker opening.
    campo.SetTypeOfList(CK_List::TButton);
    int downs = 0;
    campo.OnKeyDown.Connect([&](int& k, int&) { downs += k == forms::key::Down; });
    // Both presses reach OnKeyDown, but only the one with Shift works the button, hence 2 downs
    // and 1 click.
    ventana.UserKeyDown(forms::key::Down, forms::shift::Shift);
    ventana.UserKeyDown(forms::key::Down, 0);
    EXPECT_EQ(s.clickButton, 1);
    EXPECT_EQ(downs, 2);
}

TEST_F(Fixture, FocusSelectsAndLeavingCleansText) {
    // Text set this way passes no key filter. Leaving the field trims it and turns the apostrophe
    // into a double quote but does not put it in capitals; coming back selects all three
    // characters.
    campo.CajaText().SetText("  o'h ");
    ventana.otro.SetFocus();
    EXPECT_EQ(campo.Text(), "o\"h");
    campo.SetFocus();
    EXPECT_EQ(campo.SelStart(), 0);
    EXPECT_EQ(campo.SelLength(), 3);
}

// ---- Stored settings ---------------------------------------------------------------------------

TEST_F(Fixture, EmptyBagGivesTheCreationValues) {
    Dorquin leido("txtLeido");
    // Reading an empty bag must fall back to the same defaults the constructor sets. The two sets
    // of values are compared through what each control writes, so a default changed in one place
    // only shows up here.
    leido.ReadProperties(PropertyBag{});
    PropertyBag a, b;
    leido.WriteProperties(a);
    Dorquin nuevo("txtNuevo");
    nuevo.WriteProperties(b);
    ASSERT_EQ(a.Entries().size(), 39u);
    for (size_t i = 0; i < a.Entries().size(); ++i) {
        EXPECT_EQ(a.Entries()[i].first, b.Entries()[i].first);
        // Entries that hold an object are compared by name only.
        if (!a.Entries()[i].second.IsObject()) {
            EXPECT_TRUE(a.Entries()[i].second == b.Entries()[i].second) << a.Entries()[i].first;
        }
    }
}

// ReadProperties applies the entries in an order of its own, and later settings can override or
// refuse earlier ones. Each row pins one such dependency.
TEST_F(Fixture, ReadOrderDecidesTheOutcome) {
    struct Case {
        const char* name;
        PropertyBag bag;
        std::function<void(Dorquin&)> check;
    };
    // The names are given in mixed case and are found all the same. In the first row the stored
    // length 5 loses to the 21 derived from the digits. In the font row the size is a currency in
    // ten-thousandths, so the raw 82500 is 8.25.
    const Case cases[] = {
        {"numeric lengths come from the digits",
         {{"typemask", 7},
          {"nintegers", int16_t{14}},
          {"ndecimals", int16_t{2}},
          {"nformat", true},
          {"maxlength", int16_t{5}}},
         [](Ctl& d) { EXPECT_EQ(d.MaxLength(), 21); }},
        {"a text keeps its length",
         {{"TypeMask", 0}, {"MaxLength", int16_t{16}}},
         [](Ctl& d) { EXPECT_EQ(d.MaxLength(), 16); }},
        {"the box starts empty",
         {{"Text", "ABC"}, {"UC_TextAnterior", "XYZ"}},
         [](Ctl& d) {
             // The stored text is put and then cleared, so it ends as TextAnterior in place of the
             // stored "XYZ".
             EXPECT_EQ(d.Text(), "");
             EXPECT_EQ(d.TextAnterior(), "ABC");
         }},
        {"columns are judged before the list kind",
         {{"ncolumns", int16_t{14}}, {"typeoflist", 0}},
         [](Ctl& d) {
             // Setting the properties by hand in the other order would give 0, as the "NColumns
             // without list" row shows.
             EXPECT_EQ(d.NColumns(), 14);
             EXPECT_FALSE(d.ButtonVisible());
         }},
        {"a date box has no columns",
         {{"typemask", 5}, {"ncolumns", int16_t{14}}},
         [](Ctl& d) { EXPECT_EQ(d.NColumns(), 0); }},
        {"stored alignment overrides the numeric one",
         {{"typemask", 3}, {"alignment", 2}},
         [](Ctl& d) { EXPECT_EQ(d.Alignment(), forms::Alignment::Center); }},
        {"the list kind decides the button",
         {{"ButtonVisible", false}, {"TypeOfList", 2}},
         [](Ctl& d) { EXPECT_TRUE(d.ButtonVisible()); }},
        {"a forbidden field remembers its colour",
         {{"backcolor", 0x00FFFF}, {"typeuse", 4}},
         [](Ctl& d) {
             // The stored colour is applied before the usage, so the grey hides it and an editable
             // usage brings it back.
             EXPECT_EQ(d.BackColor(), 0xC0C0C0u);
             d.SetTypeUse(CK_TypeUse::TObligatory);
             EXPECT_EQ(d.BackColor(), 0x00FFFFu);
         }},
        {"a forbidden field refuses its stored text colour",
         {{"typeuse", 4}, {"forecolor", 0x0000FF}},
         [](Ctl& d) { EXPECT_EQ(d.ForeColor(), 0u); }},
        {"negative of a decimal box counts",
         {{"typemask", 4}, {"nintegers", int16_t{3}}, {"negative", true}},
         [](Ctl& d) { EXPECT_EQ(d.MaxLength(), 4); }},
        {"the font",
         {{"font.name", "Arial"},
          {"font.size", rt::Currency::FromRaw(82500)},
          {"font.bold", true},
          {"font.weight", int16_t{700}}},
         [](Ctl& d) {
             EXPECT_EQ(d.Font().name, "Arial");
             EXPECT_DOUBLE_EQ(d.Font().size, 8.25);
             EXPECT_TRUE(d.Font().bold);
             EXPECT_EQ(d.Font().weight, 700);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dorquin d("txtLeido");
        d.ReadProperties(c.bag);
        c.check(d);
    }
}

// Each setting differs from its default where possible, so that an entry left out when writing or
// reading shows up as a difference.
TEST_F(Fixture, WriteThenReadKeepsTheSettings) {
    Dorquin a("txtA");
    a.SetTypeMask(CK_TIPOS::TCurrency);
    a.SetNIntegers(9);
    a.SetNDecimals(2);
    a.SetNegative(true);
    a.SetTypeUse(CK_TypeUse::TObligatoryAtEnd);
    a.SetTypeOfList(CK_List::TValuesWithoutDB);
    a.SetNColumns(3);
    a.SetValidateWithList(true);
    a.SetReValidate(true);
    a.SetHelpText("Importe");
    a.SetBackColor(0xC0FFFF);
    a.SetObjDescription(&ventana.lblDesc);
    a.SetText("12");
    PropertyBag bag;
    a.WriteProperties(bag);
    // The first and last names pin the order in which the entries are written.
    EXPECT_EQ(bag.Entries().front().first, "ButtonEnabled");
    EXPECT_EQ(bag.Entries().back().first, "HelpText");

    Dorquin b("txtB");
    b.ReadProperties(bag);
    PropertyBag again;
    b.WriteProperties(again);
    // Entries are paired by position, which works because the same WriteProperties filled both
    // bags.
    for (size_t i = 0; i < bag.Entries().size(); ++i) {
        const auto& [name, value] = bag.Entries()[i];
        // The box starts empty after a read, so the text, the accepted text and the selection
        // differ by design. Objects are left to the check below.
        if (name == "Text" || name == "UC_TextAnterior" || name.starts_with("Sel") ||
            value.IsObject()) {
            continue;
        }
        EXPECT_TRUE(value == again.Entries()[i].second) << name;
    }
    // The bag carries a reference to the label itself, so both controls end up writing to the same
    // one.
    EXPECT_EQ(b.ObjDescription(), &ventana.lblDesc);
}

}  // namespace
}  // namespace dorquin::testing
