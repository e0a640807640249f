#pragma once
// Widgets of our own where Qt has none that draws like the original controls.
#include <QComboBox>
#include <QFrame>
#include <QPixmap>
#include <QProxyStyle>
#include <QTabBar>
#include <functional>

namespace qtui {

// A label: text at the top of its box, wrapped at words, the access key underlined,
// clipped to the box; transparent or filled with its back colour.
class LabelWidget : public QFrame {
  public:
    explicit LabelWidget(QWidget* parent);
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    void SetAlignment(Qt::Alignment a);
    void SetTransparent(bool t);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QString text_;
    Qt::Alignment align_ = Qt::AlignLeft;
    bool transparent_ = false;
};

// A frame as the original drew it: filled with its back colour (the palette's Window,
// so that an opaque label of the same colour on it looks transparent), an etched border
// whose top line runs through the middle of the caption, the caption over that line at
// the left; without border, no line. The properties "captionRect" and "borderRect"
// (QRect, null for none) say where the caption and the border are drawn.
class FrameWidget : public QFrame {
  public:
    explicit FrameWidget(QWidget* parent);
    void SetTitle(const QString& title);
    const QString& Title() const { return title_; }
    void SetBorder(bool border);
    // The y of the border's top line.
    int BorderTop() const;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void Measure();
    QString title_;
    bool border_ = true;
};

// A picture box or image: a pixmap at the top left, or stretched over the box.
class PictureWidget : public QFrame {
  public:
    explicit PictureWidget(QWidget* parent);
    void SetPixmap(const QPixmap& p);
    const QPixmap& Pixmap() const { return pixmap_; }
    void SetStretch(bool s);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QPixmap pixmap_;
    bool stretch_ = false;
};

// A combo box that tells before its list drops down (the DropDown event may fill it)
// and can refuse to drop down (Locked).
class ComboWidget : public QComboBox {
  public:
    ComboWidget(QWidget* parent, std::function<bool()> beforeDropDown);
    void showPopup() override;

  private:
    std::function<bool()> beforeDropDown_;
};

// A tab strip: the row of tabs over a framed page area. The controls of the pages
// are children of this widget, placed relative to its top left corner; the page area is
// the child named "page".
class TabStripWidget : public QWidget {
  public:
    explicit TabStripWidget(QWidget* parent);
    QTabBar* Bar() const { return bar_; }
    QFrame* Page() const { return page_; }
    void SetTabHeight(int px);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void Layout();
    QTabBar* bar_;
    QFrame* page_;
    QProxyStyle* style_;
    int tabHeight_ = 20;
};

}  // namespace qtui
