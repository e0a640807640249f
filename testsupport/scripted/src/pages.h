#pragma once
// The scripted host's web pages: the engine of the browser controls of its forms.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "testsupport/scripted_host.h"

namespace testsupport {

class ScriptedHost::Pages : public forms::WebEngine, public forms::ControlObserver {
  public:
    explicit Pages(std::function<void(std::string)> problem) : problem_(std::move(problem)) {}
    ~Pages() override;

    struct Page {
        std::string text;
        std::string then;      // where the page goes by itself once complete
        std::string redirect;  // not empty: a redirect, no document
    };
    std::map<std::string, Page> table;
    std::vector<std::string> navigations;

    void Attach(forms::WebBrowser& b);
    int Load();

    // forms::WebEngine
    void Navigate(forms::WebBrowser& browser, const std::string& url) override;
    // forms::ControlObserver
    void ControlDestroyed(forms::Control& c) override;

  private:
    // Browsers are also kept as the controls they are, taken while alive: a control
    // being destroyed is no longer a browser.
    struct Pending {
        forms::WebBrowser* browser;
        forms::Control* control;
        std::string url;
    };
    std::function<void(std::string)> problem_;
    std::map<forms::Control*, forms::WebBrowser*> attached_;
    std::deque<Pending> pending_;
};

}  // namespace testsupport
