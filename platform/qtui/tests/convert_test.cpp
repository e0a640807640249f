#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

#include <QImage>
#include <QTextDocument>
#include <QWidget>

#include "convert.h"
#include "forms/forms.h"
#include "keys.h"
#include "qt_app.h"
#include "qtui/qt_host.h"

namespace qtui {
namespace {

TEST(Twips, RoundToNearestPixel) {
    EXPECT_EQ(Px(0), 0);
    EXPECT_EQ(Px(15), 1);
    EXPECT_EQ(Px(22), 1);
    EXPECT_EQ(Px(23), 2);
    EXPECT_EQ(Px(11130), 742);
    EXPECT_EQ(Px(-120), -8);
    EXPECT_EQ(PxRect({120, 240, 5055, 375}), QRect(8, 16, 337, 25));
    // Edges round on their own: two boxes edge to edge stay edge to edge.
    EXPECT_EQ(PxRect({6505, 0, 3950, 10}).left(), 434);
    EXPECT_EQ(PxRect({6505, 0, 3950, 10}).right() + 1, PxRect({10455, 0, 300, 10}).left());
}

TEST(Colors, BgrAndSystemColours) {
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));  // &HBBGGRR: red is the low byte
    EXPECT_EQ(ToQColor(0x800000), QColor(0, 0, 128));
    EXPECT_EQ(ToQColor(forms::color::LightYellow), QColor(255, 255, 192));
    EXPECT_EQ(ToQColor(forms::color::SysWindow), QColor(255, 255, 255));
    EXPECT_EQ(ToQColor(forms::color::SysAppWorkspace), QColor(0xAB, 0xAB, 0xAB));
    EXPECT_EQ(ToQColor(forms::color::SysButtonFace), QColor(0xF0, 0xF0, 0xF0));
}

TEST(Colors, ContrastRatios) {
    EXPECT_NEAR(Contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(Qt::white, Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(Contrast(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

TEST(Colors, TextInASystemColourCanBeReadOnTheFormsBackground) {
    // The colours text is written in (active caption, menu text, window text, caption
    // text, highlight, grey text, button text, inactive caption text, tool tip text) on
    // the button face; the active caption also on the scroll bar's grey, as the
    // description window writes it.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (uint32_t text : {2u, 7u, 8u, 9u, 13u, 17u, 18u, 19u, 23u}) pairs.push_back({text, 15u});
    pairs.push_back({2u, 0u});
    for (const auto& [text, back] : pairs) {
        const QColor t = ToQColor(0x80000000u | text), b = ToQColor(0x80000000u | back);
        EXPECT_GE(Contrast(t, b), 4.5) << "system colour " << text << " " << t.name().toStdString()
                                       << " on " << back << " " << b.name().toStdString();
    }
}

// How a disabled widget's text reads where it is painted: the pixels the text changes
// (the widget grabbed with and without it), the text's colour (the changed pixel
// farthest from what lay under it) against the background under the text nearest to it.
double PaintedContrast(const QImage& with, const QImage& without, int* changed) {
    QColor pen;
    double best = 0;
    std::vector<QColor> under;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const QColor a = with.pixelColor(x, y), b = without.pixelColor(x, y);
            if (a == b) continue;
            under.push_back(b);
            if (const double c = Contrast(a, b); c > best) best = c, pen = a;
        }
    }
    *changed = static_cast<int>(under.size());
    double worst = 21;
    for (const QColor& b : under) worst = std::min(worst, Contrast(pen, b));
    return under.empty() ? 0 : worst;
}

// A disabled box's value is written as readable as any other text: at least 4.5:1 on
// what is painted under it, whatever colour the program gives the box (the entry
// control greys a field the user may not change, 0xC0C0C0), for each kind of box the
// forms disable with a value in it.
TEST(Colors, TheValueOfADisabledBoxCanBeReadOnItsColour) {
    QtHost host;
    forms::Form form("FGris");
    auto& caja = form.Add<forms::TextBox>("caja", {120, 120, 1800, 500});
    auto& rotulo = form.Add<forms::Label>("rotulo", {120, 700, 1800, 500});
    auto& combo = form.Add<forms::ComboBox>("combo", {120, 1300, 1800, 500});
    auto& lista = form.Add<forms::ComboBox>("lista", {120, 1900, 1800, 315});
    lista.SetStyle(forms::ComboStyle::DropDownList);
    lista.AddItem("IC04");
    lista.SetListIndex(0);
    auto& filas = form.Add<forms::ListBox>("filas", {2100, 120, 1800, 900});
    filas.AddItem("IC04");
    auto& elegida = form.Add<forms::ListBox>("elegida", {2100, 1100, 1800, 900});
    elegida.AddItem("IC04");
    elegida.SetListIndex(0);
    auto& vista = form.Add<forms::ListView>("vista", {4100, 120, 1800, 900});
    vista.SetView(forms::ListViewMode::Report);
    vista.SetHideColumnHeaders(true);
    vista.AddColumn("", 1500);
    vista.AddItem("IC04");
    auto& marcada = form.Add<forms::ListView>("marcada", {4100, 1100, 1800, 900});
    marcada.SetView(forms::ListViewMode::Report);
    marcada.SetHideColumnHeaders(true);
    marcada.AddColumn("", 1500);
    marcada.SetSelectedItem(&marcada.AddItem("IC04"));
    auto& cabecera = form.Add<forms::ListView>("cabecera", {4100, 2100, 1800, 900});
    cabecera.SetView(forms::ListViewMode::Report);
    cabecera.AddColumn("IC04", 1500);
    auto& tilde = form.Add<forms::CheckBox>("tilde", {120, 2500, 1800, 500});
    auto& opcion = form.Add<forms::OptionButton>("opcion", {120, 3100, 1800, 500});
    form.Show();
    struct Box {
        forms::Control& control;
        std::function<void(const std::string&)> write;  // its value, or its caption
        bool ownRowColours = false;  // rows in their own colour (black): light colours only
    };
    const Box boxes[] = {
        {caja, [&](const std::string& v) { caja.SetText(v); }},
        {rotulo, [&](const std::string& v) { rotulo.SetCaption(v); }},
        {combo, [&](const std::string& v) { combo.SetText(v); }},
        {lista, [&](const std::string& v) { lista.SetList(0, v); }},
        {filas, [&](const std::string& v) { filas.SetList(0, v); }},
        {elegida, [&](const std::string& v) { elegida.SetList(0, v); }},
        {vista, [&](const std::string& v) { vista.Item(1).SetText(v); }, true},
        {marcada, [&](const std::string& v) { marcada.Item(1).SetText(v); }},
        {cabecera, [&](const std::string& v) { cabecera.Column(1).SetText(v); }},
        {tilde, [&](const std::string& v) { tilde.SetCaption(v); }},
        {opcion, [&](const std::string& v) { opcion.SetCaption(v); }},
    };
    // The forms' own font, whose thin strokes cover few pixels whole (its darkest pixels are
    // lighter than the pen), and large bold text, whose strokes show the pen itself.
    forms::Font big;
    big.size = 14;
    big.bold = true;
    for (const forms::Font& font : {forms::Font{}, big})
        for (const Box& b : boxes) {
            SCOPED_TRACE(font.size);
            b.control.SetFont(font);
            b.control.SetEnabled(false);
            QWidget* w = host.WidgetOf(b.control);
            for (const char* v : {"", "IC04"}) {  // laid out with and without it before measured
                b.write(v);
                (void)w->grab();
            }
            for (forms::Color back :
                 {forms::color::SysWindow, forms::Color{0xC0C0C0}, forms::color::SysButtonFace,
                  forms::color::SysMenu, forms::Color{0x808080}, forms::Color{0x800000}}) {
                if (b.ownRowColours && back == forms::Color{0x800000}) continue;
                b.control.SetBackColor(back);
                b.write("IC04");
                const QImage with = w->grab().toImage();
                b.write("");
                const QImage without = w->grab().toImage();
                int changed = 0;
                const double contrast = PaintedContrast(with, without, &changed);
                EXPECT_GT(changed, 10) << b.control.Name() << ": no text painted";
                EXPECT_GE(contrast, 4.5) << b.control.Name() << " on " << std::hex << back;
            }
        }
    form.Unload();
}

struct KeyCase {
    int qtKey;
    bool keypad;
    int code;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "key " << std::hex << c.qtKey << (c.keypad ? " keypad" : "");
}

class KeyCodes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodes, MapToRuntimeCodes) {
    const KeyCase c = GetParam();
    EXPECT_EQ(KeyCodeOf(c.qtKey, c.keypad), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodes,
    ::testing::Values(KeyCase{Qt::Key_A, false, 'A'}, KeyCase{Qt::Key_Z, false, 'Z'},
                      KeyCase{Qt::Key_5, false, '5'}, KeyCase{Qt::Key_5, true, 101},
                      KeyCase{Qt::Key_F2, false, 113}, KeyCase{Qt::Key_F12, false, 123},
                      KeyCase{Qt::Key_Return, false, 13}, KeyCase{Qt::Key_Enter, true, 13},
                      KeyCase{Qt::Key_Backtab, false, 9}, KeyCase{Qt::Key_Escape, false, 27},
                      KeyCase{Qt::Key_Delete, false, 46}, KeyCase{Qt::Key_Menu, false, 93},
                      KeyCase{Qt::Key_Down, false, 40}, KeyCase{Qt::Key_Period, true, 110},
                      KeyCase{Qt::Key_Minus, false, 189}, KeyCase{Qt::Key_Ntilde, false, 0}));

TEST(KeyPress, CodesTypedByAKey) {
    using V = std::vector<int>;
    const auto none = Qt::NoModifier;
    EXPECT_EQ(KeyPressCodes(Qt::Key_A, none, "a"), V{'a'});
    EXPECT_EQ(KeyPressCodes(Qt::Key_A, Qt::ShiftModifier, "A"), V{'A'});
    EXPECT_EQ(KeyPressCodes(Qt::Key_Ntilde, none, "ñ"), V{241});  // Windows-1252
    EXPECT_EQ(KeyPressCodes(Qt::Key_unknown, none, "€"), V{128});
    EXPECT_EQ(KeyPressCodes(Qt::Key_unknown, none, "Ω"), V{0x3A9});  // outside the code page
    EXPECT_EQ(KeyPressCodes(Qt::Key_C, Qt::ControlModifier, "\x03"), V{3});
    EXPECT_EQ(KeyPressCodes(Qt::Key_Backspace, none, "\b"), V{8});
    EXPECT_EQ(KeyPressCodes(Qt::Key_Return, none, "\r"), V{13});
    EXPECT_EQ(KeyPressCodes(Qt::Key_Escape, none, "\x1b"), V{27});
    EXPECT_EQ(KeyPressCodes(Qt::Key_Delete, none, "\x7f"), V{});
    EXPECT_EQ(KeyPressCodes(Qt::Key_F3, none, ""), V{});
    EXPECT_EQ(KeyPressCodes(Qt::Key_A, Qt::AltModifier, "a"), V{});
    EXPECT_EQ(TextOfCode(241), QString("ñ"));
    EXPECT_EQ(TextOfCode(128), QString("€"));
    EXPECT_EQ(ShiftOf(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
}

struct PosCase {
    const char* text;
    bool multiLine;
    int model;
    int editor;
};

void PrintTo(const PosCase& c, std::ostream* os) {
    for (const char* p = c.text; *p; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (b >= 0x20 && b < 0x7F) {
            *os << *p;
        } else {
            *os << "\\x" << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(b)
                << std::dec;
        }
    }
    *os << (c.multiLine ? " multi-line" : "") << " at " << c.model;
}

class TextPositions : public ::testing::TestWithParam<PosCase> {};

// The model counts characters and CR LF as two; the editor UTF-16 units and one "\n".
TEST_P(TextPositions, MapBothWays) {
    const PosCase c = GetParam();
    EXPECT_EQ(ToEditorPos(c.text, c.model, c.multiLine), c.editor);
    EXPECT_EQ(FromEditorPos(c.text, c.editor, c.multiLine), c.model);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextPositions,
    ::testing::Values(PosCase{"abc", false, 2, 2}, PosCase{"año", false, 3, 3},
                      PosCase{"a\U0001F600b", false, 2, 3},  // a character beyond the BMP
                      PosCase{"ab\r\ncd", true, 4, 3}, PosCase{"ab\r\ncd", true, 6, 5},
                      PosCase{"ab\r\ncd", false, 4, 4}, PosCase{"\r\n\r\n", true, 4, 2}));

TEST(ToolTips, ShowTheirTextAsWritten) {
    EXPECT_EQ(PlainToolTip("Lista Desplegable"), QString("Lista Desplegable"));
    const QString tip = PlainToolTip("<b>Código</b> & <img src=x>");
    QTextDocument doc;
    doc.setHtml(tip);
    EXPECT_EQ(doc.toPlainText(), QString("<b>Código</b> & <img src=x>"));
}

TEST(TextPositions, EditorTextShowsLineBreaksAsNewlines) {
    EXPECT_EQ(ToEditorText("uno\r\ndos", true), QString("uno\ndos"));
    EXPECT_EQ(ToEditorText("uno\r\ndos", false), QString("uno\r\ndos"));
    EXPECT_EQ(ToEditorText("Operación", false), QString("Operación"));
    EXPECT_EQ(ToEditorPos("abc", 9, false), 3);  // beyond the end: the end
}

}  // namespace
}  // namespace qtui
