// The views of the buttons: command button, check box, option button.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "convert.h"
#include "view_kinds.h"

namespace qtui {

using forms::Prop;

namespace {

// Shows the three kinds of button with Qt's own widgets and reports their clicks to the model. Qt
// changes a button's state on a click before the model hears of it; UserClick then runs, and the
// sync after it writes the model's value over whatever Qt had set. The model therefore decides the
// state, and the widgets' own toggling never lasts.
class CommandButtonView : public KindView<forms::CommandButton, QPushButton> {
  public:
    using KindView::KindView;
    bool NativeMouse() const override { return true; }

  protected:
    QWidget* Make(QWidget* parent) override {
        auto* b = new QPushButton(parent);
        // In a dialog Qt would otherwise let a focused button become the default; here only the
        // model's Default property, set in Sync, decides.
        b->setAutoDefault(false);
        ClicksFrom(b);
        return b;
    }
    void SyncColors() override {
        // A button that is not graphical keeps the colours of the style.
        if (M().Graphical()) SetPaletteColors(QPalette::Button, QPalette::ButtonText, false);
    }
    void Sync(Prop) override {
        W()->setText(Q(M().Caption()));
        W()->setDefault(M().Default());
        // Starts empty, so a button that is not graphical loses the pictures set before.
        QIcon icon;
        if (M().Graphical()) {
            // Pixels of the mask colour become transparent. An empty or unreadable picture comes
            // back null and gets no mask.
            auto masked = [this](const forms::Picture& pic) {
                QPixmap p = LoadPicture(pic);
                if (!p.isNull() && M().UseMaskColor()) {
                    p.setMask(p.createMaskFromColor(ToQColor(M().MaskColor())));
                }
                return p;
            };
            const QPixmap normal = masked(M().Picture());
            const QPixmap disabled = masked(M().DisabledPicture());
            const QPixmap down = masked(M().DownPicture());
            if (!normal.isNull()) icon.addPixmap(normal, QIcon::Normal);
            // Without a picture of its own, the disabled state is drawn by Qt from the normal one.
            if (!disabled.isNull()) icon.addPixmap(disabled, QIcon::Disabled);
            if (!down.isNull()) icon.addPixmap(down, QIcon::Active);
            // Qt would shrink a picture larger than the style's icon size.
            if (!normal.isNull()) W()->setIconSize(normal.size());
        }
        W()->setIcon(icon);
    }
};

class CheckBoxView : public KindView<forms::CheckBox, QCheckBox> {
  public:
    using KindView::KindView;
    bool NativeMouse() const override { return true; }

  protected:
    QWidget* Make(QWidget* parent) override {
        auto* b = new QCheckBox(parent);
        b->setBackgroundRole(QPalette::Window);  // filled with its own colour, not the button's
        // With three states Qt goes from unchecked to partly checked on a click; the sync after
        // the click replaces that with the model's value.
        b->setTristate(true);
        ClicksFrom(b);
        return b;
    }
    void Sync(Prop) override {
        W()->setText(Q(M().Caption()));
        const int v = M().Value();
        // A value that is neither Checked nor Grayed shows as unchecked.
        W()->setCheckState(v == forms::check::Checked  ? Qt::Checked
                           : v == forms::check::Grayed ? Qt::PartiallyChecked
                                                       : Qt::Unchecked);
        // Mirroring the layout puts the box to the right of its text.
        W()->setLayoutDirection(M().Alignment() == forms::Alignment::Right ? Qt::RightToLeft
                                                                           : Qt::LeftToRight);
    }
};

class OptionButtonView : public KindView<forms::OptionButton, QRadioButton> {
  public:
    using KindView::KindView;
    bool NativeMouse() const override { return true; }

  protected:
    QWidget* Make(QWidget* parent) override {
        auto* b = new QRadioButton(parent);
        b->setBackgroundRole(QPalette::Window);  // filled with its own colour, not the button's
        b->setAutoExclusive(false);              // the model keeps the groups
        ClicksFrom(b);
        return b;
    }
    void Sync(Prop) override {
        W()->setText(Q(M().Caption()));
        // Without exclusive groups Qt unchecks a checked button on a click, and this line puts the
        // mark back if the model kept it. Setting the state emits no clicked signal, so it is not
        // reported as a gesture.
        W()->setChecked(M().Value());
    }
};

}  // namespace

std::unique_ptr<ControlView> MakeCommandButtonView(FormWindow& window, forms::Control& control) {
    return std::make_unique<CommandButtonView>(window, control);
}

std::unique_ptr<ControlView> MakeCheckBoxView(FormWindow& window, forms::Control& control) {
    return std::make_unique<CheckBoxView>(window, control);
}

std::unique_ptr<ControlView> MakeOptionButtonView(FormWindow& window, forms::Control& control) {
    return std::make_unique<OptionButtonView>(window, control);
}

}  // namespace qtui
