/*
 * Hands navigation to an attached engine and turns the engine's reports into control state and
 * events. A finished document goes the other way: its address and text are stored, the text change
 * is announced, and only then do the document handlers run, so they already read the new page.
 */
#include "forms/webbrowser.h"

#include "internal.h"

namespace forms {

using detail::Assign;

WebBrowser::WebBrowser(std::string name, int index)
    : Control(Kind::WebBrowser, std::move(name), index) {}

WebBrowser::~WebBrowser() = default;

void WebBrowser::Navigate(const std::string& url) {
    // Without an engine this raises an error.
    if (!engine_) {
        detail::Fail(rt::err::kNotAvailable, "WebBrowser.Navigate",
                     "No web engine shows the browser control " + Name());
    }
    engine_->Navigate(*this, url);
}

void WebBrowser::SetTextZoom(int step) {
    if (step < kSmallestZoom || step > kLargestZoom) detail::InvalidValue("WebBrowser.TextZoom");
    if (Assign(zoom_, step)) NotifyChanged(Prop::Style);
}

void WebBrowser::EngineDownloadBegin() {
    OnDownloadBegin();
}

void WebBrowser::EngineDocumentComplete(std::string url, std::string text) {
    location_ = std::move(url);
    text_ = std::move(text);
    NotifyChanged(Prop::Text);
    const std::string address = location_;  // a handler may navigate again
    OnDocumentComplete(address);
}

}  // namespace forms
