#pragma once
// The web browser control: shows pages inside a form. The model keeps what the
// program sees (the address and text of the document shown, the text zoom, the
// control's place, which may lie partly outside its container: the host clips it)
// and raises the control's events; a WebEngine loads and draws the pages (the Qt
// host's web engine, or the scripted host's table of pages).
//
// The control never opens a new window (a page's request for one is refused) and
// never shows a context menu.
#include <string>

#include "forms/control.h"

namespace forms {

class WebBrowser;

// What loads a browser control's pages. It reports back through the Engine…
// members of the control.
class WebEngine {
  public:
    virtual ~WebEngine() = default;
    // Starts loading url; returns at once (the document completes later).
    virtual void Navigate(WebBrowser& browser, const std::string& url) = 0;
};

class WebBrowser : public Control {
  public:
    // The text zoom steps: 0 the smallest, 2 the normal size, 4 the largest.
    static constexpr int kSmallestZoom = 0;
    static constexpr int kNormalZoom = 2;
    static constexpr int kLargestZoom = 4;

    WebBrowser(std::string name, int index = -1);
    ~WebBrowser() override;

    // Opens an address. Raises 429 ("not available") when no engine shows the
    // control.
    void Navigate(const std::string& url);
    // The address of the document shown ("" before the first one completed).
    const std::string& LocationURL() const { return location_; }
    // The text of the document shown (its document element's inner text).
    const std::string& DocumentText() const { return text_; }
    // Text zoom step 0 to 4; raises 380 outside.
    int TextZoom() const { return zoom_; }
    void SetTextZoom(int step);

    Event<> OnDownloadBegin;
    Event<const std::string&> OnDocumentComplete;  // the document's address

    // ---- The engine's side ---------------------------------------------------
    // The engine that shows this control (nullptr: none); the engine detaches itself
    // before it goes.
    void SetEngine(WebEngine* engine) { engine_ = engine; }
    WebEngine* Engine() const { return engine_; }
    // A download began: raises DownloadBegin.
    void EngineDownloadBegin();
    // A document finished loading at url with the given text: LocationURL and
    // DocumentText take them, then DocumentComplete is raised.
    void EngineDocumentComplete(std::string url, std::string text);

  private:
    WebEngine* engine_ = nullptr;
    std::string location_;
    std::string text_;
    int zoom_ = kNormalZoom;
};

}  // namespace forms
