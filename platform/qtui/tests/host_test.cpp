#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <set>

#include "convert.h"
#include "fonts.h"
#include "qt_app.h"
#include "qtui/qt_host.h"
#include "rt/action.h"
#include "rt/error.h"
#include "sample_form.h"
#include "testsupport/temp_root.h"
#include "widgets.h"

namespace qtui {
namespace {

using test::EventLog;
using test::FSample;

class QtHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_ = std::make_unique<QtHost>();
        form_ = std::make_unique<FSample>();
    }
    void TearDown() override {
        if (form_->IsLoaded()) form_->Unload();
        form_.reset();
        host_.reset();
    }

    // Shows the sample form and waits until its window is active.
    QWidget* ShowSample() {
        form_->Show();
        QWidget* w = host_->WindowOf(*form_);
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    template <class T>
    T* W(const forms::Control& c) {
        return dynamic_cast<T*>(host_->WidgetOf(c));
    }
    QWidget* FocusedWidget() { return QApplication::focusWidget(); }

    testsupport::TempRoot root_;
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<FSample> form_;
};

bool HasNoWidget(forms::Kind k) {
    return k == forms::Kind::Timer || k == forms::Kind::CommonDialog || k == forms::Kind::ImageList;
}

// Every control of the model, the parts of user controls included.
void AllControls(const std::vector<forms::Control*>& in, std::vector<forms::Control*>& out) {
    for (forms::Control* c : in) {
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        out.push_back(c);
        if (c->GetKind() == forms::Kind::UserControl) AllControls(c->Children(), out);
    }
}

TEST_F(QtHostTest, EveryControlHasItsWidgetAtTheModelsPositionAndTheFormRenders) {
    QWidget* window = ShowSample();
    QWidget* client = window->findChild<QWidget*>("client");
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->size(), QSize(Px(form_->ScaleWidth()), Px(form_->ScaleHeight())));

    std::vector<forms::Control*> controls;
    AllControls(form_->Controls(), controls);
    for (forms::Control* c : controls) {
        SCOPED_TRACE(c->Name());
        QWidget* w = host_->WidgetOf(*c);
        if (HasNoWidget(c->GetKind())) {
            EXPECT_EQ(w, nullptr);
            continue;
        }
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(QRect(w->mapTo(client, QPoint(0, 0)), w->size()), PxRect(c->FormBounds()));
        EXPECT_EQ(w->isVisibleTo(window), c->IsShown());
    }
    // The status bar is docked along the bottom of the client area.
    EXPECT_EQ(form_->stbStatus.Top() + form_->stbStatus.Height(), form_->ScaleHeight());

    const std::filesystem::path shot = root_.Path() / "FSample.png";
    SaveScreenshot(*form_, shot.string());
    std::filesystem::copy_file(shot, "/tmp/qtui-shot.png",
                               std::filesystem::copy_options::overwrite_existing);
    const QImage image(Q(shot.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), window->width() * image.devicePixelRatio());
    // The label's caption was drawn: dark text pixels inside its box.
    const QRect label = PxRect(form_->lblIddt.FormBounds()).translated(client->pos());
    int dark = 0;
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) ++dark;
        }
    }
    EXPECT_GT(dark, 20);
}

TEST_F(QtHostTest, ScreenshotOfAFormWithoutWindowIsNotAvailable) {
    try {
        SaveScreenshot(*form_, (root_.Path() / "none.png").string());
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 429);
    }
}

TEST_F(QtHostTest, ModelChangesReachTheWidgets) {
    ShowSample();
    form_->txtIddt.SetText("26001IC04000123A");
    form_->chkUrgente.SetValue(forms::check::Grayed);
    form_->cboAduana.SetListIndex(1);
    form_->optExp.SetValue(true);
    form_->lstTablas.SetSelected(2, true);
    form_->lvwItems.AddItem("UNIDAD").SetSubItem(1, "Nueva");
    form_->lvwItems.Item(1).SetSelected(true);
    form_->tabItem.SetTab(1);
    form_->pgrLee.SetValue(75);
    form_->stbStatus.SetPanelText(1, "VOR");
    form_->cmdAceptar.SetCaption("&Grabar");
    form_->txtMonto.SetLeft(1800);
    form_->mnuIng->SetEnabled(false);
    form_->mnuGen->SetChecked(true);
    form_->SetCaption("VOR Versión 6.5");

    EXPECT_EQ(W<QLineEdit>(form_->txtIddt)->text(), "26001IC04000123A");
    EXPECT_EQ(W<QCheckBox>(form_->chkUrgente)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(W<QComboBox>(form_->cboAduana)->currentText(), "019 CORDOBA");
    EXPECT_TRUE(W<QAbstractButton>(form_->optExp)->isChecked());
    EXPECT_FALSE(W<QAbstractButton>(form_->optImp)->isChecked());
    auto* ticks = W<QListWidget>(form_->lstTablas);
    EXPECT_EQ(ticks->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(ticks->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(ticks->item(0)->checkState(), Qt::Unchecked);
    auto* tree = W<QTreeWidget>(form_->lvwItems);
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(3)->text(1), "Nueva");
    EXPECT_EQ(tree->headerItem()->text(2), "Cod");
    EXPECT_EQ(tree->header()->sectionSize(0), 120);
    EXPECT_TRUE(tree->topLevelItem(0)->isSelected());
    EXPECT_EQ(W<TabStripWidget>(form_->tabItem)->Bar()->currentIndex(), 1);
    EXPECT_FALSE(host_->WidgetOf(form_->txtPosicion)->isVisible());
    EXPECT_TRUE(host_->WidgetOf(form_->txtMonto)->isVisible());
    EXPECT_EQ(host_->WidgetOf(form_->txtMonto)->x(), 120);
    EXPECT_EQ(W<QProgressBar>(form_->pgrLee)->value(), 75);
    EXPECT_EQ(W<QPushButton>(form_->cmdAceptar)->text(), "&Grabar");
    EXPECT_TRUE(W<QPushButton>(form_->cmdAceptar)->isDefault());
    // A graphical button shows its picture file.
    EXPECT_FALSE(W<QPushButton>(form_->txtMoneda.BotonLista())->icon().isNull());
    EXPECT_EQ(host_->WindowOf(*form_)->windowTitle(), "VOR Versión 6.5");
    auto* bar = host_->WindowOf(*form_)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* ing = nullptr;
    QAction* gen = nullptr;
    for (QAction* a : bar->findChildren<QAction*>()) {
        if (a->text() == "&Ingresar Destinación\tF3") ing = a;
        if (a->text() == "&Generación de archivos") gen = a;
    }
    ASSERT_NE(ing, nullptr);
    ASSERT_NE(gen, nullptr);
    EXPECT_FALSE(ing->isEnabled());
    EXPECT_TRUE(gen->isChecked());
    bool panelShown = false;
    for (QLabel* l : W<QStatusBar>(form_->stbStatus)->findChildren<QLabel*>()) {
        panelShown = panelShown || (l->text() == "VOR" && l->isVisible());
    }
    EXPECT_TRUE(panelShown);
}

TEST_F(QtHostTest, TypingGoesThroughTheModelsKeyEvents) {
    ShowSample();
    ASSERT_TRUE(form_->txtIddt.SetFocus());
    EXPECT_EQ(FocusedWidget(), host_->WidgetOf(form_->txtIddt));
    // A KeyPress handler that turns letters to capitals and drops digits, as the
    // entry control's key filter does.
    form_->txtIddt.OnKeyPress.Connect([](int& k) {
        if (k >= 'a' && k <= 'z') k -= 32;
        if (k >= '0' && k <= '9') k = 0;
    });
    QTest::keyClicks(FocusedWidget(), "ab1c");
    EXPECT_EQ(form_->txtIddt.Text(), "ABC");
    EXPECT_EQ(W<QLineEdit>(form_->txtIddt)->text(), "ABC");
    QTest::keyClick(FocusedWidget(), Qt::Key_Home);
    QTest::keyClick(FocusedWidget(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(form_->txtIddt.SelStart(), 0);
    EXPECT_EQ(form_->txtIddt.SelLength(), 1);
    EXPECT_EQ(W<QLineEdit>(form_->txtIddt)->selectedText(), "A");
    QTest::keyClick(FocusedWidget(), Qt::Key_Delete);
    EXPECT_EQ(form_->txtIddt.Text(), "BC");
    QTest::sendKeyEvent(QTest::Click, FocusedWidget(), Qt::Key_Ntilde, QString("ñ"),
                        Qt::NoModifier);
    EXPECT_EQ(form_->txtIddt.Text(), "ñBC");

    // With a default button on the form, Enter presses it and Ctrl+Enter starts a
    // new line in a multi-line box, kept as CR LF by the model.
    int pressed = 0;
    form_->cmdAceptar.OnClick.Connect([&] { ++pressed; });
    ASSERT_TRUE(form_->txtObs.SetFocus());
    form_->txtObs.SetText("");
    QTest::keyClicks(FocusedWidget(), "uno");
    QTest::keyClick(FocusedWidget(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(FocusedWidget(), "dos");
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(form_->txtObs.Text(), "uno\r\ndos");
    EXPECT_EQ(W<QPlainTextEdit>(form_->txtObs)->toPlainText(), "uno\ndos");
    EXPECT_EQ(form_->txtObs.SelStart(), 8);
    QTest::keyClick(FocusedWidget(), Qt::Key_Return);
    EXPECT_EQ(pressed, 1);

    // A move by word is the editor's, from the model's caret.
    ASSERT_TRUE(form_->txtIddt.SetFocus());
    form_->txtIddt.SetText("abc def");
    form_->txtIddt.SetSelStart(5);
    QTest::keyClick(FocusedWidget(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(form_->txtIddt.SelStart(), 4);
    EXPECT_EQ(W<QLineEdit>(form_->txtIddt)->cursorPosition(), 4);
}

TEST_F(QtHostTest, AFormDisabledForAWhileGivesTheFocusBackToItsField) {
    ShowSample();
    ASSERT_TRUE(form_->txtIddt.SetFocus());
    form_->SetEnabled(false);
    form_->SetEnabled(true);
    EXPECT_EQ(FocusedWidget(), host_->WidgetOf(form_->txtIddt));
    QTest::keyClicks(FocusedWidget(), "ab");
    EXPECT_EQ(form_->txtIddt.Text(), "ab");
}

TEST_F(QtHostTest, AFocusedTabStripShowsTheFocusOnItsTabs) {
    QWidget* window = ShowSample();
    ASSERT_TRUE(form_->tabItem.SetFocus());
    auto* strip = dynamic_cast<TabStripWidget*>(host_->WidgetOf(form_->tabItem));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(FocusedWidget(), strip->Bar());
    // The style draws the focus of tabs and buttons once the keyboard has moved it.
    EXPECT_FALSE(window->testAttribute(Qt::WA_KeyboardFocusChange));
    QTest::keyClick(FocusedWidget(), Qt::Key_Tab);
    EXPECT_TRUE(window->testAttribute(Qt::WA_KeyboardFocusChange));
}

// Frames as the packages form nests them: a frame with a captioned frame near its top
// and an opaque label on it; and a tab strip with a label just below its tabs.
class FFrames : public forms::Form {
  public:
    FFrames() : Form("FFrames") {
        SetClientSize(6600, 4800);
        fraBultos.SetCaption("Ingresar los bultos");
        fraEmb.SetCaption("Embalaje");
        lblCant.SetCaption("Cantidad");
        fraSinBorde.SetBorderStyle(forms::BorderStyle::None);
    }
    forms::Frame& fraBultos = Add<forms::Frame>("fraBultos", {120, 120, 6000, 2400});
    forms::Frame& fraEmb = AddTo<forms::Frame>(fraBultos, "fraEmb", {2400, 180, 3400, 900});
    forms::Label& lblCant = AddTo<forms::Label>(fraBultos, "lblCant", {240, 1400, 1800, 255});
    forms::Frame& fraSinBorde =
        AddTo<forms::Frame>(fraBultos, "fraSinBorde", {240, 1800, 1800, 450});
    forms::TabStrip& tabs = Add<forms::TabStrip>("tabs", {120, 2700, 6000, 1800});
    forms::Label& lblPagina = AddToPage<forms::Label>(tabs, 0, "lblPagina", {240, 330, 1800, 255});
};

TEST_F(QtHostTest, FramesDrawTheirFillAndBorderAsTheOriginalSoNothingCoversThem) {
    FFrames f;
    f.Show();
    QWidget* window = host_->WindowOf(f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QWidget* outer = host_->WidgetOf(f.fraBultos);
    const QImage img = outer->grab().toImage();
    const QColor fill = ToQColor(forms::color::SysButtonFace);
    // An opaque label of the frame's colour shows the frame's fill around its text.
    const QRect label = host_->WidgetOf(f.lblCant)->geometry();
    EXPECT_EQ(img.pixelColor(label.right() - 1, label.bottom() - 1), fill);
    EXPECT_EQ(img.pixelColor(label.right() + 4, label.center().y()), fill);

    // The border's top line runs through the caption's middle; the caption stands over
    // it; the inner frame, 12 pixels down, lies inside it and its own caption with it.
    const QRect border = outer->property("borderRect").toRect();
    const QRect caption = outer->property("captionRect").toRect();
    ASSERT_FALSE(border.isNull());
    ASSERT_FALSE(caption.isNull());
    EXPECT_GT(border.top(), caption.top());
    EXPECT_LT(border.top(), caption.bottom());
    EXPECT_NE(img.pixelColor(caption.right() + 10, border.top()), fill);
    EXPECT_EQ(img.pixelColor(caption.right() + 1, border.top()), fill);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&f.fraEmb, &f.lblCant}) {
        SCOPED_TRACE(c->Name());
        EXPECT_TRUE(border.adjusted(2, 2, -2, -2).contains(host_->WidgetOf(*c)->geometry()));
    }
    EXPECT_TRUE(host_->WidgetOf(f.fraSinBorde)->property("borderRect").toRect().isNull());

    // The page begins below tabs of the strip's tab height, as the original's did, so a
    // label laid out just below the tabs lies on the page, not over its top line.
    auto* strip = dynamic_cast<TabStripWidget*>(host_->WidgetOf(f.tabs));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->Bar()->height(), Px(f.tabs.TabHeight()));
    const int inside = strip->Page()->geometry().top() + strip->Page()->frameWidth();
    EXPECT_GE(host_->WidgetOf(f.lblPagina)->geometry().top(), inside);
    f.Unload();
}

TEST_F(QtHostTest, EditableComboShowsAndTakesTheModelsCaret) {
    ShowSample();
    forms::ComboBox& cbo = form_->cboAduana;
    cbo.SetStyle(forms::ComboStyle::DropDownCombo);
    ASSERT_TRUE(cbo.SetFocus());
    QLineEdit* edit = W<QComboBox>(cbo)->lineEdit();
    ASSERT_NE(edit, nullptr);
    cbo.SetText("");
    QTest::keyClicks(FocusedWidget(), "073 MZA");
    QTest::keyClick(FocusedWidget(), Qt::Key_Left);
    QTest::keyClick(FocusedWidget(), Qt::Key_Left);
    QTest::keyClicks(FocusedWidget(), "ENDO");  // typed at the caret, not at the end
    EXPECT_EQ(cbo.Text(), "073 MENDOZA");
    EXPECT_EQ(edit->text(), "073 MENDOZA");
    EXPECT_EQ(cbo.SelStart(), 9);
    EXPECT_EQ(edit->cursorPosition(), 9);
    QTest::keyClick(FocusedWidget(), Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(cbo.SelLength(), 9);
    EXPECT_EQ(edit->selectedText(), "073 MENDO");
    QTest::keyClick(FocusedWidget(), Qt::Key_End);
    QTest::keyClick(FocusedWidget(), Qt::Key_Left, Qt::ControlModifier);  // the editor's
    EXPECT_EQ(cbo.SelStart(), 4);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(1, edit->height() / 2));
    EXPECT_EQ(cbo.SelStart(), 0);
    EXPECT_EQ(cbo.SelLength(), 0);
    // A chosen row is all selected, so typing replaces it.
    cbo.SetListIndex(1);
    EXPECT_EQ(edit->text(), "019 CORDOBA");
    EXPECT_EQ(edit->selectedText(), "019 CORDOBA");
    QTest::keyClicks(FocusedWidget(), "X");
    EXPECT_EQ(cbo.Text(), "X");
    EXPECT_EQ(edit->text(), "X");
}

TEST_F(QtHostTest, PageKeysInAListViewMoveByTheRowsItShows) {
    forms::ListView& lvw = form_->lvwItems;
    forms::Font big;
    big.size = 14;  // rows taller than the model's estimate assumes
    lvw.SetFont(big);
    for (int i = 0; i < 40; ++i) lvw.AddItem("FILA " + std::to_string(i));
    const int estimate = lvw.PageRows();
    ShowSample();
    ASSERT_TRUE(lvw.SetFocus());
    lvw.Item(1).SetSelected(true);
    auto* tree = W<QTreeWidget>(lvw);
    QTest::keyClick(FocusedWidget(), Qt::Key_PageDown);
    const int shown =
        tree->viewport()->height() / tree->visualItemRect(tree->topLevelItem(0)).height();
    EXPECT_NE(shown, estimate);
    EXPECT_EQ(lvw.PageRows(), shown);
    ASSERT_NE(lvw.SelectedItem(), nullptr);
    EXPECT_EQ(lvw.SelectedItem()->Index(), shown);  // the last row of the first page
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(shown - 1));
    QTest::keyClick(FocusedWidget(), Qt::Key_PageDown);
    EXPECT_EQ(lvw.SelectedItem()->Index(), 2 * shown - 1);
    QTest::keyClick(FocusedWidget(), Qt::Key_PageUp);
    EXPECT_EQ(lvw.SelectedItem()->Index(), shown);
}

TEST_F(QtHostTest, TheFormsOwnAreaHearsItsMouseGestures) {
    QWidget* window = ShowSample();
    QWidget* client = window->findChild<QWidget*>("client");
    ASSERT_NE(client, nullptr);
    std::vector<std::string> log;
    auto mouse = [&log](const char* what) {
        return [&log, what](int button, int, int x, int y) {
            log.push_back(std::string(what) + " " + std::to_string(button) + " " +
                          std::to_string(x) + " " + std::to_string(y));
        };
    };
    form_->OnMouseDown.Connect(mouse("MouseDown"));
    form_->OnMouseUp.Connect(mouse("MouseUp"));
    form_->OnClick.Connect([&] { log.push_back("Click"); });
    form_->OnDblClick.Connect([&] { log.push_back("DblClick"); });
    const QPoint free(700, 10);  // no control there
    QTest::mouseClick(client, Qt::LeftButton, {}, free);
    QTest::mouseClick(client, Qt::RightButton, {}, free);
    EXPECT_EQ(log,
              (std::vector<std::string>{"MouseDown 1 10500 150", "MouseUp 1 10500 150", "Click",
                                        "MouseDown 2 10500 150", "MouseUp 2 10500 150"}));
    // A double click as the window system sends it: a click, then the second press
    // as a double click, then its release.
    log.clear();
    QTest::mouseClick(client, Qt::LeftButton, {}, free);
    QTest::mouseDClick(client, Qt::LeftButton, {}, free);
    QTest::mouseRelease(client, Qt::LeftButton, {}, free);
    EXPECT_EQ(log, (std::vector<std::string>{"MouseDown 1 10500 150", "MouseUp 1 10500 150",
                                             "Click", "DblClick", "MouseUp 1 10500 150"}));
}

TEST_F(QtHostTest, ClickOrderAndRefusedValidationKeepTheFocusInQt) {
    ShowSample();
    EventLog log;
    for (forms::Control* c : std::vector<forms::Control*>{
             &form_->txtIddt, &form_->txtObs, &form_->cmdAceptar, &form_->cmdCancelar}) {
        log.Watch(*c);
    }
    bool refuse = true;
    form_->txtIddt.OnValidate.Connect([&](bool& cancel) { cancel = refuse; });
    ASSERT_TRUE(form_->txtIddt.SetFocus());
    log.lines.clear();
    QWidget* iddt = host_->WidgetOf(form_->txtIddt);

    struct Attempt {
        forms::Control* target;
        bool focusMoves;
        std::vector<std::string> events;
    };
    const std::vector<Attempt> attempts = {
        // Validation refused: the focus stays in the field, in the model and in Qt.
        {&form_->txtObs, false, {"txtIddt.Validate"}},
        {&form_->cmdAceptar, false, {"txtIddt.Validate"}},
        // A button that causes no validation takes the focus and its click runs.
        {&form_->cmdCancelar,
         true,
         {"txtIddt.LostFocus", "cmdCancelar.GotFocus", "cmdCancelar.MouseDown",
          "cmdCancelar.MouseUp", "cmdCancelar.Click"}},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.target->Name());
        ASSERT_TRUE(form_->txtIddt.SetFocus());
        log.lines.clear();
        QWidget* w = host_->WidgetOf(*a.target);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        EXPECT_EQ(log.lines, a.events);
        EXPECT_EQ(form_->ActiveControl(), a.focusMoves ? a.target : &form_->txtIddt);
        EXPECT_EQ(FocusedWidget(), a.focusMoves ? w : iddt);
    }

    // Accepted: validate, leave, enter, then the button's own events.
    refuse = false;
    ASSERT_TRUE(form_->txtIddt.SetFocus());
    log.lines.clear();
    QWidget* ok = host_->WidgetOf(form_->cmdAceptar);
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    const std::vector<std::string> expected = {"txtIddt.Validate",    "txtIddt.LostFocus",
                                               "cmdAceptar.GotFocus", "cmdAceptar.MouseDown",
                                               "cmdAceptar.MouseUp",  "cmdAceptar.Click"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(FocusedWidget(), ok);

    // Tab moves the focus in tab order, through the same validation.
    ASSERT_TRUE(form_->txtIddt.SetFocus());
    refuse = true;
    QTest::keyClick(FocusedWidget(), Qt::Key_Tab);
    EXPECT_EQ(form_->ActiveControl(), &form_->txtIddt);
    EXPECT_EQ(FocusedWidget(), iddt);
    refuse = false;
    QTest::keyClick(FocusedWidget(), Qt::Key_Tab);
    EXPECT_NE(form_->ActiveControl(), &form_->txtIddt);
    EXPECT_EQ(FocusedWidget(), host_->WidgetOf(*form_->ActiveControl()));
}

// A check or a click that raises (one that met the database out of reach, say) shows the
// program's error box, not a box of the host's own; a field whose check cannot run stops the
// click that left it once, and the next click leaves it, in the model and in Qt.
TEST_F(QtHostTest, AnErrorOfAHandlerShowsTheProgramsBoxAndAFieldThatCannotCheckIsLeft) {
    ShowSample();
    std::vector<std::string> cajas;
    forms::SetErrorBox([&](const rt::Error& e) { cajas.push_back(e.Description()); });
    struct Restaura {
        ~Restaura() { forms::SetErrorBox({}); }
    } restaura;
    form_->txtIddt.OnValidate.Connect(
        [](bool&) { rt::Raise(-2147467259, "prueba", "The database server cannot be reached"); });
    form_->cmdCancelar.OnClick.Connect(
        [] { rt::Raise(-2147467259, "prueba", "The connection was lost"); });
    ASSERT_TRUE(form_->txtIddt.SetFocus());
    QWidget* iddt = host_->WidgetOf(form_->txtIddt);
    QWidget* obs = host_->WidgetOf(form_->txtObs);
    QTest::mouseClick(obs, Qt::LeftButton, {}, obs->rect().center());
    EXPECT_EQ(cajas, std::vector<std::string>{"The database server cannot be reached"});
    EXPECT_EQ(form_->ActiveControl(), &form_->txtIddt);
    EXPECT_EQ(FocusedWidget(), iddt);
    QTest::mouseClick(obs, Qt::LeftButton, {}, obs->rect().center());
    EXPECT_EQ(cajas.size(), 1u);
    EXPECT_EQ(form_->ActiveControl(), &form_->txtObs);
    EXPECT_EQ(FocusedWidget(), obs);

    QWidget* cancelar = host_->WidgetOf(form_->cmdCancelar);
    QTest::mouseClick(cancelar, Qt::LeftButton, {}, cancelar->rect().center());
    EXPECT_EQ(cajas, (std::vector<std::string>{"The database server cannot be reached",
                                               "The connection was lost"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// One press is one gesture, however many events the model hears for it, so what the program
// tells once a gesture (the database out of reach) is told once a press: the field the press
// leaves and the click it makes meet the server away within one gesture, with the mouse (its
// press, release and click) and with a key (Enter and the click it makes); the next press is
// a gesture of its own.
TEST_F(QtHostTest, OnePressIsOneGestureFromTheFieldItLeavesToTheClickItMakes) {
    ShowSample();
    std::vector<unsigned long> gestos;  // the gesture of each error shown
    forms::SetErrorBox([&](const rt::Error&) { gestos.push_back(forms::Gestures()); });
    struct Restaura {
        ~Restaura() { forms::SetErrorBox({}); }
    } restaura;
    const auto sinServidor = [] {
        rt::Raise(-2147467259, "prueba", "The database server cannot be reached");
    };
    form_->txtIddt.OnLostFocus.Connect(sinServidor);
    form_->cmdAceptar.OnClick.Connect(sinServidor);
    ASSERT_TRUE(form_->txtIddt.SetFocus());
    QTest::keyClicks(FocusedWidget(), "a");
    const unsigned long antes = forms::Gestures();
    QWidget* ok = host_->WidgetOf(form_->cmdAceptar);
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    EXPECT_EQ(form_->ActiveControl(), &form_->cmdAceptar);
    EXPECT_EQ(gestos, (std::vector<unsigned long>{antes + 1, antes + 1}));
    EXPECT_EQ(forms::Gestures(), antes + 1);

    gestos.clear();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(gestos, std::vector<unsigned long>{antes + 2});
    EXPECT_EQ(forms::Gestures(), antes + 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(QtHostTest, TheFocusReachingAFieldOnAPageBehindShowsThePageAndFocusesTheField) {
    ShowSample();
    form_->tabItem.SetTab(0);
    ASSERT_TRUE(form_->txtPosicion.SetFocus());
    ASSERT_TRUE(form_->txtMonto.SetFocus());  // on page 1, behind page 0
    EXPECT_EQ(W<TabStripWidget>(form_->tabItem)->Bar()->currentIndex(), 1);
    QWidget* monto = host_->WidgetOf(form_->txtMonto);
    EXPECT_TRUE(monto->isVisible());
    EXPECT_FALSE(host_->WidgetOf(form_->txtPosicion)->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return FocusedWidget() == monto; }));
}

TEST_F(QtHostTest, BusyWindowsTakeNoClicksOrKeysButAtControlsThatAllowThem) {
    ShowSample();
    int aceptar = 0, cancelar = 0;
    form_->cmdAceptar.OnClick.Connect([&] { ++aceptar; });
    form_->cmdCancelar.OnClick.Connect([&] { ++cancelar; });
    form_->cmdCancelar.SetInputWhileBusy(true);
    ASSERT_TRUE(form_->txtIddt.SetFocus());
    auto* iddt = W<QLineEdit>(form_->txtIddt);
    const std::string antes = form_->txtIddt.Text();
    {
        forms::BusyScope ocupado;
        QTest::mouseClick(host_->WidgetOf(form_->cmdAceptar), Qt::LeftButton);
        QTest::keyClicks(iddt, "ZZ");
        QTest::mouseClick(host_->WidgetOf(form_->cmdCancelar), Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_EQ(aceptar, 0);
    EXPECT_EQ(cancelar, 1);
    EXPECT_EQ(form_->txtIddt.Text(), antes);
    EXPECT_EQ(iddt->text().toStdString(), antes);
    QTest::mouseClick(host_->WidgetOf(form_->cmdAceptar), Qt::LeftButton);
    EXPECT_EQ(aceptar, 1);
}

// A window the user activates while the program waits on a server hears its Activate
// once the wait has ended (where a handler may use the server again): once, and not at
// all when the form went meanwhile.
TEST_F(QtHostTest, AnActivationWhileTheProgramWaitsIsHeldUntilTheWaitHasEnded) {
    for (const bool unloadMeanwhile : {false, true}) {
        SCOPED_TRACE(unloadMeanwhile ? "unloaded during the wait" : "still shown");
        ShowSample();
        forms::Form otra("FOtra");
        otra.SetClientSize(3000, 2000);
        otra.Move({13000, 0, otra.Width(), otra.Height()});
        int activadas = 0;
        bool duranteLaEspera = false;
        otra.OnActivate.Connect([&] {
            ++activadas;
            duranteLaEspera = duranteLaEspera || forms::IsBusy();
        });
        otra.Show();
        QWidget* ventana = host_->WindowOf(otra);
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
        ASSERT_EQ(activadas, 1);
        host_->WindowOf(*form_)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_->WindowOf(*form_)));
        {
            forms::BusyScope ocupado;  // as a call's wait holds it while it pumps
            ventana->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            EXPECT_EQ(activadas, 1);
            if (unloadMeanwhile) otra.Unload();
        }
        EXPECT_EQ(activadas, 1);  // not inside the call that ended, but from the loop
        QTest::qWait(50);
        EXPECT_EQ(activadas, unloadMeanwhile ? 1 : 2);
        EXPECT_FALSE(duranteLaEspera);
        if (!unloadMeanwhile) EXPECT_EQ(forms::ActiveForm(), &otra);
        if (otra.IsLoaded()) otra.Unload();
        form_->Unload();
    }
}

TEST_F(QtHostTest, UserGesturesOnListsTabsAndBoxesReachTheModel) {
    ShowSample();
    EventLog log;
    log.Watch(form_->lvwItems);
    log.Watch(form_->chkUrgente);

    auto* tree = W<QTreeWidget>(form_->lvwItems);
    const QRect row2 = tree->visualItemRect(tree->topLevelItem(1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row2.center());
    ASSERT_NE(form_->lvwItems.SelectedItem(), nullptr);
    EXPECT_EQ(form_->lvwItems.SelectedItem()->Text(), "MONEDA");
    EXPECT_TRUE(tree->topLevelItem(1)->isSelected());
    EXPECT_EQ(form_->ActiveControl(), &form_->lvwItems);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "lvwItems.Click"), log.lines.end());
    // The model moves the row with the arrows; the widget follows.
    QTest::keyClick(FocusedWidget(), Qt::Key_Down);
    EXPECT_EQ(form_->lvwItems.SelectedItem()->Text(), "PAIS");
    EXPECT_TRUE(tree->topLevelItem(2)->isSelected());

    auto* check = W<QCheckBox>(form_->chkUrgente);
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    EXPECT_EQ(form_->chkUrgente.Value(), forms::check::Checked);
    EXPECT_EQ(check->checkState(), Qt::Checked);
    // Space on the focused box is the model's.
    QTest::keyClick(FocusedWidget(), Qt::Key_Space);
    EXPECT_EQ(form_->chkUrgente.Value(), forms::check::Unchecked);
    EXPECT_EQ(check->checkState(), Qt::Unchecked);

    auto* tabs = W<TabStripWidget>(form_->tabItem);
    QTest::mouseClick(tabs->Bar(), Qt::LeftButton, {}, tabs->Bar()->tabRect(2).center());
    EXPECT_EQ(form_->tabItem.Tab(), 2);
    EXPECT_TRUE(host_->WidgetOf(form_->lblBultos)->isVisible());
    EXPECT_FALSE(host_->WidgetOf(form_->txtPosicion)->isVisible());

    auto* ticks = W<QListWidget>(form_->lstTablas);
    QTest::mouseClick(ticks->viewport(), Qt::LeftButton, {},
                      ticks->visualItemRect(ticks->item(3)).center());
    EXPECT_EQ(form_->lstTablas.ListIndex(), 3);
}

TEST_F(QtHostTest, MenuShortcutsAndClicksRunTheModelsCommandsOnce) {
    ShowSample();
    int ing = 0, descon = 0, salir = 0;
    form_->mnuIng->OnClick.Connect([&] { ++ing; });
    form_->mnuDescon->OnClick.Connect([&] { ++descon; });
    form_->mnuSalir->OnClick.Connect([&] { ++salir; });
    form_->mnuGen->OnClick.Connect([&] { form_->mnuGen->SetChecked(!form_->mnuGen->Checked()); });
    ASSERT_TRUE(form_->txtIddt.SetFocus());
    QTest::keyClick(FocusedWidget(), Qt::Key_F3);
    QTest::keyClick(FocusedWidget(), Qt::Key_F2, Qt::ShiftModifier);  // disabled
    QTest::keyClick(FocusedWidget(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ing, 1);
    EXPECT_EQ(descon, 0);
    EXPECT_EQ(salir, 1);
    EXPECT_EQ(form_->txtIddt.Text(), "");  // the shortcut typed nothing

    QAction* gen = nullptr;
    for (QAction* a : host_->WindowOf(*form_)->findChildren<QAction*>()) {
        if (a->text() == "&Generación de archivos") gen = a;
    }
    ASSERT_NE(gen, nullptr);
    gen->trigger();
    EXPECT_TRUE(form_->mnuGen->Checked());
    EXPECT_TRUE(gen->isChecked());
    gen->trigger();
    EXPECT_FALSE(form_->mnuGen->Checked());
    EXPECT_FALSE(gen->isChecked());

    // A pop-up menu at a point of the form runs the chosen item's Click.
    QTimer::singleShot(50, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }
    });
    forms::Menu* despa = form_->FindMenu("MnuDespa");
    ASSERT_NE(despa, nullptr);
    form_->PopupMenu(*despa, 3900, 1300);
    EXPECT_EQ(ing, 2);
}

// A small dialog with an OK button that unloads it.
class FDialog : public forms::Form {
  public:
    FDialog() : Form("FDialog") {
        SetCaption("Ingrese un Valor");
        SetBorderStyle(forms::FormBorder::FixedDialog);
        SetClientSize(5250, 1695);
        SetStartUpPosition(forms::StartUpPosition::CenterScreen);
        cmdAceptar.SetCaption("&Aceptar");
        cmdAceptar.SetDefault(true);
        cmdAceptar.OnClick.Connect([this] { Unload(); });
        OnQueryUnload.Connect([this](int& cancel, forms::UnloadMode mode) {
            modes.push_back(mode);
            cancel = refuseClose ? 1 : 0;
        });
    }
    forms::TextBox& txtValor = Add<forms::TextBox>("txtValor", {120, 240, 5055, 315});
    forms::CommandButton& cmdAceptar =
        Add<forms::CommandButton>("cmdAceptar", {3600, 1080, 1485, 435});
    std::vector<forms::UnloadMode> modes;
    bool refuseClose = false;
};

TEST_F(QtHostTest, ModalFormRunsANestedLoopUntilUnloaded) {
    FDialog dialog;
    std::vector<std::string> steps;
    host_->SetShownHook([&](forms::Form& f) {
        steps.push_back("shown " + f.Name());
        QWidget* w = host_->WindowOf(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_TRUE(w->isModal());
        EXPECT_EQ(f.ActiveControl(), &dialog.txtValor);
        // The close box asks the model; a refusal keeps the window.
        dialog.refuseClose = true;
        w->close();
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(dialog.IsLoaded());
        dialog.refuseClose = false;
        QTest::keyClicks(QApplication::focusWidget(), "42");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the default button
    });
    dialog.Show(forms::ShowMode::Modal);
    steps.push_back("returned");
    EXPECT_EQ(steps, (std::vector<std::string>{"shown FDialog", "returned"}));
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(dialog.txtValor.Text(), "42");
    EXPECT_EQ(dialog.modes, (std::vector<forms::UnloadMode>{forms::UnloadMode::ControlMenu,
                                                            forms::UnloadMode::Code}));
    EXPECT_EQ(host_->WindowOf(dialog), nullptr);
}

TEST_F(QtHostTest, HostServices) {
    // Message box through the model's MsgBox: the Qt box answers.
    test::WhenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "VOR");
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == "&No") b->click();
        }
    });
    forms::SetAppTitle("VOR");
    EXPECT_EQ(forms::MsgBox("¿Desea continuar?", forms::mb::YesNo | forms::mb::Question),
              forms::Answer::No);

    // The hourglass is Qt's wait cursor over the whole application.
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Hourglass);
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // DoEvents runs what is waiting in the queue.
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    forms::DoEvents();
    EXPECT_TRUE(ran);

    // Text metrics of a named font, in twips; the screen in twips.
    forms::Font arial{"Arial", 10};
    EXPECT_DOUBLE_EQ(forms::TextWidth(arial, "Telecargando :"),
                     TextWidthTwips(MakeFont("Arial", 10), "Telecargando :"));
    EXPECT_DOUBLE_EQ(forms::TextWidth(arial, "ab\r\nTelecargando :"),
                     forms::TextWidth(arial, "Telecargando :"));
    EXPECT_GT(forms::TextHeight(arial), 0);
    EXPECT_EQ(forms::ScreenWidth(), QGuiApplication::primaryScreen()->geometry().width() * 15);

    // A timer of a shown form raises its Timer event from Qt's loop until disabled.
    ShowSample();
    int ticks = 0;
    form_->TTele.OnTimer.Connect([&] {
        if (++ticks == 3) form_->TTele.SetEnabled(false);
    });
    form_->TTele.SetEnabled(true);
    QTest::qWait(400);
    EXPECT_EQ(ticks, 3);
}

// Every event the host hands to the program is a broker's action of its own: a menu
// shortcut, a menu command, a key, a timer's tick.
TEST_F(QtHostTest, EachEventIsABrokersActionOfItsOwn) {
    ShowSample();
    std::vector<uint64_t> actions;
    auto note = [&] { actions.push_back(rt::CurrentUserAction()); };
    form_->mnuIng->OnClick.Connect(note);
    form_->txtIddt.OnKeyPress.Connect([&](int&) { note(); });
    form_->TTele.OnTimer.Connect([&] {
        note();
        form_->TTele.SetEnabled(false);
    });
    ASSERT_TRUE(form_->txtIddt.SetFocus());
    QTest::keyClick(FocusedWidget(), Qt::Key_F3);
    QAction* ing = nullptr;
    for (QAction* a : host_->WindowOf(*form_)->findChildren<QAction*>())
        if (a->text().startsWith("&Ingresar")) ing = a;
    ASSERT_NE(ing, nullptr);
    ing->trigger();
    QTest::keyClick(FocusedWidget(), Qt::Key_A);
    form_->TTele.SetEnabled(true);
    QTest::qWaitFor([&] { return actions.size() == 4; }, 2000);
    ASSERT_EQ(actions.size(), 4u);
    for (uint64_t a : actions) EXPECT_NE(a, 0u);
    EXPECT_EQ(std::set<uint64_t>(actions.begin(), actions.end()).size(), 4u);
    EXPECT_EQ(rt::CurrentUserAction(), 0u);
}

// The box hook sees each message box and input box on screen and may answer it; the
// model gets the answer it gave.
TEST_F(QtHostTest, MenusBoxesAndTheInputBoxAreDrawnInTheFormsFont) {
    QWidget* window = ShowSample();
    const QFont forms = MakeFont(forms::Font{});
    ASSERT_EQ(window->font().family(), forms.family());
    const auto same = [&](const QWidget& w) {
        EXPECT_EQ(w.font().family().toStdString(), forms.family().toStdString())
            << w.metaObject()->className();
        EXPECT_EQ(w.font().pixelSize(), forms.pixelSize()) << w.metaObject()->className();
        EXPECT_EQ(w.font().stretch(), forms.stretch()) << w.metaObject()->className();
    };
    std::vector<std::string> seen;
    host_->SetBoxHook([&](QDialog& d) {
        same(d);
        for (QLabel* l : d.findChildren<QLabel*>()) same(*l);
        for (QPushButton* b : d.findChildren<QPushButton*>()) same(*b);
        seen.push_back(d.metaObject()->className());
        if (auto* box = qobject_cast<QMessageBox*>(&d))
            box->buttons().front()->click();
        else
            d.reject();
    });
    forms::MsgBox("Debe ingresar un valor.", forms::mb::OKOnly);
    forms::InputBox("Ingrese el valor", "VOR", "10");
    host_->SetBoxHook(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"QMessageBox", "QInputDialog"}));
    // The drop-down menus are windows of their own.
    const auto menus = window->findChildren<QMenu*>();
    ASSERT_FALSE(menus.isEmpty());
    for (QMenu* m : menus) {
        ASSERT_TRUE(m->isWindow());
        same(*m);
    }
}

TEST_F(QtHostTest, ADisabledBoxShowsItsValueInADarkGrey) {
    ShowSample();
    form_->txtIddt.SetText("IC04");
    form_->txtIddt.SetEnabled(false);
    auto* edit = W<QLineEdit>(form_->txtIddt);
    ASSERT_FALSE(edit->isEnabled());
    const QPalette& p = edit->palette();
    // The system grey text, or a darker grey where that grey's painted text reads under
    // 4.5:1 on the box's white.
    const QColor grey = p.color(QPalette::Disabled, QPalette::Text);
    EXPECT_EQ(grey, DisabledTextOn(Qt::white));
    EXPECT_TRUE(grey.red() == grey.green() && grey.green() == grey.blue());
    EXPECT_LE(grey.red(), ToQColor(0x80000011).red());
}

TEST_F(QtHostTest, BoxHookSeesEveryBoxOnScreenAndMayAnswerIt) {
    std::vector<std::string> seen;
    host_->SetBoxHook([&](QDialog& d) {
        EXPECT_TRUE(d.isVisible());
        if (auto* box = qobject_cast<QMessageBox*>(&d)) {
            seen.push_back("box " + box->text().toStdString());
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "&No") b->click();
        } else if (auto* input = qobject_cast<QInputDialog*>(&d)) {
            seen.push_back("input " + input->labelText().toStdString());
            input->setTextValue("7");
            input->accept();
        }
    });
    EXPECT_EQ(forms::MsgBox("¿Desea continuar?", forms::mb::YesNo | forms::mb::Question),
              forms::Answer::No);
    EXPECT_EQ(forms::InputBox("Ingrese el valor", "VOR", "10"), "7");
    host_->SetBoxHook(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"box ¿Desea continuar?", "input Ingrese el valor"}));
}

TEST_F(QtHostTest, InputBoxFileDialogAndDropDownAnswerWhatTheUserChose) {
    test::WhenModal([](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->labelText(), "Ingrese el valor");
        EXPECT_EQ(d->textValue(), "10");
        d->setTextValue("25");
        d->accept();
    });
    EXPECT_EQ(forms::InputBox("Ingrese el valor", "VOR", "10"), "25");
    test::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(forms::InputBox("Ingrese el valor"), "");

    ShowSample();
    const QString folder = Q(root_.Path().string());
    forms::CommonDialog& dialog = form_->Dialogo;
    dialog.Filter = "Copia de Resguardo|*.zip|Todos los archivos|*.*";
    dialog.FilterIndex = 1;
    dialog.DefaultExt = "zip";
    dialog.InitDir = root_.Path().string();
    test::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->nameFilters(),
                  (QStringList{"Copia de Resguardo (*.zip)", "Todos los archivos (*.*)"}));
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        d->selectFile(folder + "/resguardo");
        static_cast<QDialog*>(d)->accept();
    });
    dialog.ShowSave();
    EXPECT_EQ(dialog.FileName, root_.Path().string() + "/resguardo.zip");
    EXPECT_EQ(dialog.FileTitle, "resguardo.zip");
    dialog.CancelError = true;
    test::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    try {
        dialog.ShowOpen();
        ADD_FAILURE() << "no cancel error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), forms::kCancelError);
    }

    // The list drops down after the DropDown event, which may fill it.
    int drops = 0;
    form_->cboAduana.OnDropDown.Connect([&] {
        if (++drops == 1) form_->cboAduana.AddItem("999 ADUANA NUEVA");
    });
    auto* combo = W<QComboBox>(form_->cboAduana);
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(form_->ActiveControl(), &form_->cboAduana);
    ASSERT_EQ(combo->count(), 4);
    ASSERT_TRUE(combo->view()->isVisible());
    combo->view()->setCurrentIndex(combo->model()->index(3, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_EQ(form_->cboAduana.ListIndex(), 3);
    EXPECT_EQ(form_->cboAduana.Text(), "999 ADUANA NUEVA");
    EXPECT_EQ(combo->currentIndex(), 3);
}

TEST_F(QtHostTest, MaximisedFormTakesTheScreen) {
    form_->SetBorderStyle(forms::FormBorder::Sizable);
    form_->SetWindowState(forms::WindowState::Maximized);
    QWidget* window = ShowSample();
    QTest::qWait(20);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->frameGeometry().width(), Px(forms::ScreenWidth()));
    EXPECT_EQ(Px(form_->ScaleWidth()), window->width());
    EXPECT_EQ(form_->stbStatus.Top() + form_->stbStatus.Height(), form_->ScaleHeight());
}

TEST_F(QtHostTest, UserResizeReachesTheModel) {
    form_->SetBorderStyle(forms::FormBorder::Sizable);
    QWidget* window = ShowSample();
    int resized = 0;
    form_->OnResize.Connect([&] { ++resized; });
    window->resize(700, 500);
    QTest::qWait(20);
    EXPECT_GE(resized, 1);
    EXPECT_EQ(Px(form_->ScaleWidth()), window->width());
    // The docked status bar follows the new width.
    EXPECT_EQ(Px(form_->stbStatus.Width()), 700);
    EXPECT_EQ(host_->WidgetOf(form_->stbStatus)->width(), 700);
}

// The docked status bar keeps to the bottom of the window's real client area, also when
// the window has not the size the model gave it (a maximised window started without a
// window manager keeps its first size), and at each resize and height change after.
TEST_F(QtHostTest, DockedStatusBarKeepsToTheBottomOfTheRealWindow) {
    form_->SetBorderStyle(forms::FormBorder::Sizable);
    QWidget* window = ShowSample();
    QWidget* bar = host_->WidgetOf(form_->stbStatus);
    QWidget* client = bar->parentWidget();
    auto expectAtBottom = [&](int height, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(bar->geometry(), QRect(0, client->height() - height, client->width(), height));
        EXPECT_GT(client->height(), height);
    };
    expectAtBottom(22, "as the model placed it");

    // Resized while hidden: the window comes back at a size the model never heard of.
    window->hide();
    window->resize(500, 300);
    window->show();
    QTest::qWait(20);
    ASSERT_EQ(window->size(), QSize(500, 300));
    ASSERT_NE(Px(form_->ScaleHeight()), client->height());
    expectAtBottom(22, "window smaller than the model's form");
    form_->stbStatus.SetHeight(450);
    expectAtBottom(30, "taller bar");

    for (const QSize size : {QSize(700, 520), QSize(420, 260)}) {
        window->resize(size);
        QTest::qWait(20);
        expectAtBottom(30, "after a resize");
    }
}

}  // namespace
}  // namespace qtui
