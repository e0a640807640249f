#include "widgets.h"

#include <QPainter>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QStyle>

namespace qtui {

LabelWidget::LabelWidget(QWidget* parent) : QFrame(parent) {}

void LabelWidget::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void LabelWidget::SetAlignment(Qt::Alignment a) {
    align_ = a;
    update();
}

void LabelWidget::SetTransparent(bool t) {
    transparent_ = t;
    setAutoFillBackground(!t);
    update();
}

void LabelWidget::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setClipRect(contentsRect());
    const int flags =
        static_cast<int>(align_) | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
    style()->drawItemText(&p, contentsRect(), flags, palette(), isEnabled(), text_,
                          QPalette::WindowText);
}

PictureWidget::PictureWidget(QWidget* parent) : QFrame(parent) {}

void PictureWidget::SetPixmap(const QPixmap& p) {
    pixmap_ = p;
    update();
}

void PictureWidget::SetStretch(bool s) {
    stretch_ = s;
    update();
}

void PictureWidget::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (pixmap_.isNull()) return;
    QPainter p(this);
    const QRect area = contentsRect();
    p.setClipRect(area);
    if (stretch_) {
        p.drawPixmap(area, pixmap_);
    } else {
        p.drawPixmap(area.topLeft(), pixmap_);
    }
}

ComboWidget::ComboWidget(QWidget* parent, std::function<bool()> beforeDropDown)
    : QComboBox(parent), beforeDropDown_(std::move(beforeDropDown)) {
    setInsertPolicy(QComboBox::NoInsert);
}

void ComboWidget::showPopup() {
    if (beforeDropDown_ && !beforeDropDown_()) return;
    QComboBox::showPopup();
}

namespace {

// Tabs as wide as the original tab control's: the caption and 6 pixels on each side, so
// that the tabs the forms were laid out for fit their strip.
class TabStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        if (m == PM_TabBarTabHSpace) return 12;
        return QProxyStyle::pixelMetric(m, o, w);
    }
};

}  // namespace

TabStripWidget::TabStripWidget(QWidget* parent) : QWidget(parent) {
    page_ = new QFrame(this);
    page_->setFrameShape(QFrame::StyledPanel);
    page_->setFrameShadow(QFrame::Raised);
    bar_ = new QTabBar(this);
    auto* style = new TabStyle;  // on the application's style
    style->setParent(bar_);
    bar_->setStyle(style);
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setUsesScrollButtons(true);
    // A tab strip that holds the focus shows it on its current tab.
    setFocusProxy(bar_);
    page_->lower();
    Layout();
}

void TabStripWidget::SetTabHeight(int px) {
    tabHeight_ = px;
    Layout();
}

void TabStripWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Layout();
}

void TabStripWidget::Layout() {
    const int barHeight = std::max(tabHeight_, bar_->sizeHint().height());
    bar_->setGeometry(0, 0, width(), barHeight);
    page_->setGeometry(0, barHeight - 1, width(), std::max(0, height() - barHeight + 1));
}

}  // namespace qtui
