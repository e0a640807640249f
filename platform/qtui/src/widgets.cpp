#include "widgets.h"

#include <QApplication>
#include <QEvent>

#include <QPainter>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QStyle>

#include "convert.h"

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

namespace {

// The caption starts this far from the frame's left edge.
constexpr int kCaptionLeft = 7;
constexpr forms::Color kSysButtonShadow = 0x80000010;
constexpr forms::Color kSysButtonHighlight = 0x80000014;

}  // namespace

FrameWidget::FrameWidget(QWidget* parent) : QFrame(parent) {
    Measure();
}

void FrameWidget::SetTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    Measure();
    update();
}

void FrameWidget::SetBorder(bool border) {
    if (border == border_) return;
    border_ = border;
    Measure();
    update();
}

int FrameWidget::BorderTop() const {
    return fontMetrics().height() / 2 - 1;
}

void FrameWidget::changeEvent(QEvent* e) {
    QFrame::changeEvent(e);
    if (e->type() == QEvent::FontChange) Measure();
}

void FrameWidget::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    Measure();
}

void FrameWidget::Measure() {
    const QFontMetrics fm = fontMetrics();
    const QRect caption =
        title_.isEmpty()
            ? QRect()
            : QRect(kCaptionLeft, 0, fm.size(Qt::TextShowMnemonic, title_).width(), fm.height());
    setProperty("captionRect", caption);
    const int top = BorderTop();
    setProperty("borderRect", border_ ? QRect(0, top, width(), height() - top) : QRect());
}

void FrameWidget::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    const QRect caption = property("captionRect").toRect();
    if (border_) {
        // Etched: a shadow line with a highlight line one pixel below and to the right.
        const QRect box = property("borderRect").toRect().adjusted(0, 0, -1, -1);
        p.setPen(ToQColor(kSysButtonShadow));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(ToQColor(kSysButtonHighlight));
        p.drawRect(box.adjusted(1, 1, 0, 0));
        // The caption stands on the frame's fill, a pixel of it on each side.
        if (!caption.isEmpty())
            p.fillRect(caption.adjusted(-1, 0, 1, 0), palette().color(backgroundRole()));
    }
    if (caption.isEmpty()) return;
    style()->drawItemText(&p, caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                          palette(), isEnabled(), title_, QPalette::WindowText);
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
// that the tabs the forms were laid out for fit their strip; and as high as the strip's
// tab height, so that its page begins where the original's did.
class TabStyle : public QProxyStyle {
  public:
    int height = 0;
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        if (m == PM_TabBarTabHSpace) return 12;
        return QProxyStyle::pixelMetric(m, o, w);
    }
    QSize sizeFromContents(ContentsType t, const QStyleOption* o, const QSize& s,
                           const QWidget* w) const override {
        QSize size = QProxyStyle::sizeFromContents(t, o, s, w);
        if (t == CT_TabBarTab && height > 0) size.setHeight(height);
        return size;
    }
};

}  // namespace

TabStripWidget::TabStripWidget(QWidget* parent) : QWidget(parent) {
    page_ = new QFrame(this);
    page_->setObjectName("page");
    page_->setFrameShape(QFrame::StyledPanel);
    page_->setFrameShadow(QFrame::Raised);
    bar_ = new QTabBar(this);
    auto* style = new TabStyle;  // on the application's style
    style->setParent(bar_);
    style->height = tabHeight_;
    style_ = style;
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
    if (px != tabHeight_) {
        tabHeight_ = px;
        static_cast<TabStyle*>(style_)->height = px;
        QEvent changed(QEvent::StyleChange);  // the bar measures its tabs again
        QApplication::sendEvent(bar_, &changed);
    }
    Layout();
}

void TabStripWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Layout();
}

void TabStripWidget::Layout() {
    const int barHeight = tabHeight_;
    bar_->setGeometry(0, 0, width(), barHeight);
    page_->setGeometry(0, barHeight - 1, width(), std::max(0, height() - barHeight + 1));
}

}  // namespace qtui
