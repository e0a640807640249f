// The viewer control's widget: a bar of navigation buttons with the page number over
// the page drawn at screen resolution, scrolled when larger than the control.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <mutex>

#include "qtui/extension.h"
#include "report/pictures.h"
#include "report/viewer.h"

namespace report {
namespace {

// At 1440 twips to the inch, a page of 12240 by 15840 twips becomes 816 by 1056 pixels.
constexpr double kScreenDpi = 96;

class ViewerWidget : public QWidget, public forms::ControlObserver {
  public:
    ViewerWidget(QWidget* parent, Viewer& viewer) : QWidget(parent), viewer_(&viewer) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QHBoxLayout;
        auto button = [&](const char* text, void (Viewer::*go)()) {
            auto* b = new QPushButton(QString::fromUtf8(text), this);
            b->setFocusPolicy(Qt::NoFocus);
            // A click only moves the viewer's page; the redraw comes back through PropertyChanged,
            // so a click that leaves the page as it was, such as > on the last page, draws
            // nothing.
            connect(b, &QPushButton::clicked, this, [this, go] {
                qtui::Guarded([this, go] {
                    if (viewer_) (viewer_->*go)();
                });
            });
            bar->addWidget(b);
        };
        button("|<", &Viewer::FirstPage);
        button("<", &Viewer::PreviousPage);
        button(">", &Viewer::NextPage);
        button(">|", &Viewer::LastPage);
        number_ = new QLabel(this);
        bar->addWidget(number_);
        bar->addStretch();
        column->addLayout(bar);
        page_ = new QLabel;
        page_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* scroll = new QScrollArea(this);
        // The scroll area takes ownership of the label, which was made without a parent.
        scroll->setWidget(page_);
        scroll->setBackgroundRole(QPalette::Dark);
        column->addWidget(scroll, 1);
        viewer_->AddObserver(this);
        // The viewer may already have a page to show; page_ and number_ must exist by now.
        Refresh();
    }
    ~ViewerWidget() override {
        if (viewer_) viewer_->RemoveObserver(this);
    }

    void PropertyChanged(forms::Control&, forms::Prop p) override {
        if (p == forms::Prop::Value || p == forms::Prop::Picture) Refresh();
    }
    // From here on the buttons do nothing and the destructor skips RemoveObserver, as either would
    // reach a viewer that is gone.
    void ControlDestroyed(forms::Control&) override { viewer_ = nullptr; }

  private:
    void Refresh() {
        // Setting a null report also gives page 0, so the report is dereferenced only when there
        // is a page to show.
        if (!viewer_ || viewer_->CurrentPage() == 0) {
            page_->clear();
            number_->clear();
        } else {
            const Layout& layout = *viewer_->Report();
            // The viewer counts pages from 1, At() from 0.
            const Page& page = layout.GetPages().At(viewer_->CurrentPage() - 1);
            page_->setPixmap(QPixmap::fromImage(PagePicture(layout, page, kScreenDpi)));
            number_->setText(
                QStringLiteral("%1 / %2").arg(viewer_->CurrentPage()).arg(viewer_->PageCount()));
        }
        // The scroll area leaves its widget's size alone, so the label has to take the new
        // picture's size itself.
        page_->adjustSize();
    }

    Viewer* viewer_;
    QLabel* number_;
    QLabel* page_;
};

}  // namespace

void InstallViewerWidget() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The cast below relies on the kind: Viewer's constructor passes ReportViewer to its base.
        qtui::RegisterWidgetMaker(forms::Kind::ReportViewer,
                                  [](QWidget* parent, forms::Control& c) -> QWidget* {
                                      return new ViewerWidget(parent, static_cast<Viewer&>(c));
                                  });
    });
}

}  // namespace report
