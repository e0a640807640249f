// The module that holds the web engine: the widget of a browser control, a web view that
// loads what the control is asked to open and reports the engine's progress back to it.
// The program loads it the first time it shows a browser control (see loader.cpp).
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <array>

#include "engine_entry.h"
#include "forms/webbrowser.h"
#include "qtui/extension.h"

namespace qtweb {
namespace {

// The zoom factors of the text zoom steps 0 to 4.
constexpr std::array<double, 5> kZoomFactors = {0.7, 0.85, 1.0, 1.15, 1.3};

// A page that opens no other window.
class Page : public QWebEnginePage {
  public:
    using QWebEnginePage::QWebEnginePage;

  protected:
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

class BrowserWidget : public QWebEngineView,
                      public forms::WebEngine,
                      public forms::ControlObserver {
  public:
    BrowserWidget(QWidget* parent, forms::WebBrowser& browser)
        : QWebEngineView(parent), browser_(&browser) {
        setPage(new Page(this));
        setContextMenuPolicy(Qt::NoContextMenu);
        browser.SetEngine(this);
        browser.AddObserver(this);
        ApplyZoom();
        connect(this, &QWebEngineView::loadStarted, this, [this] {
            if (browser_) qtui::Guarded([b = browser_] { b->EngineDownloadBegin(); });
        });
        connect(this, &QWebEngineView::loadFinished, this, [this](bool) { Finished(); });
    }

    ~BrowserWidget() override {
        if (!browser_) return;
        if (browser_->Engine() == this) browser_->SetEngine(nullptr);
        browser_->RemoveObserver(this);
    }

    // forms::WebEngine
    void Navigate(forms::WebBrowser&, const std::string& url) override {
        load(QUrl(QString::fromStdString(url)));
    }

    // forms::ControlObserver
    void PropertyChanged(forms::Control&, forms::Prop p) override {
        if (p == forms::Prop::Style) ApplyZoom();
    }
    void ControlDestroyed(forms::Control&) override {
        browser_ = nullptr;
        stop();
    }

  private:
    void ApplyZoom() {
        if (browser_) setZoomFactor(kZoomFactors[static_cast<size_t>(browser_->TextZoom())]);
    }

    // The document is complete once its text is read: the control hears both at once.
    void Finished() {
        // The address as the page has it: escapes stay escaped, "+" stays "+".
        const std::string address = url().toEncoded().toStdString();
        page()->runJavaScript(
            QStringLiteral("document.documentElement ? document.documentElement.innerText : ''"),
            [self = QPointer<BrowserWidget>(this), address](const QVariant& text) {
                if (!self || !self->browser_) return;
                forms::WebBrowser* b = self->browser_;
                qtui::Guarded([b, address, t = text.toString().toStdString()] {
                    b->EngineDocumentComplete(address, t);
                });
            });
    }

    forms::WebBrowser* browser_;
};

}  // namespace

}  // namespace qtweb

QWidget* tekal_qtweb_widget(QWidget* parent, forms::Control& control) {
    return new qtweb::BrowserWidget(parent, static_cast<forms::WebBrowser&>(control));
}
