/*
 * Queues the navigations of the browser controls and plays them when Load runs, against a table of
 * pages filled beforehand. Attach makes this object both engine and observer of a browser, so that
 * a destroyed one drops out of attached_ and pending_ and no pointer to it is kept there.
 */
#include <algorithm>

#include "pages.h"

namespace testsupport {

ScriptedHost::Pages::~Pages() {
    for (const auto& [control, b] : attached_) {
        if (b->Engine() == this) b->SetEngine(nullptr);
        b->RemoveObserver(this);
    }
}

void ScriptedHost::Pages::Attach(forms::WebBrowser& b) {
    // A browser already attached is skipped, so it is not observed twice.
    if (!attached_.emplace(&b, &b).second) return;
    b.SetEngine(this);
    b.AddObserver(this);
}

void ScriptedHost::Pages::Navigate(forms::WebBrowser& browser, const std::string& url) {
    navigations.push_back(url);
    pending_.push_back({&browser, &browser, url});
}

void ScriptedHost::Pages::ControlDestroyed(forms::Control& c) {
    attached_.erase(&c);
    std::erase_if(pending_, [&c](const Pending& p) { return p.control == &c; });
}

int ScriptedHost::Pages::Load() {
    int completed = 0;
    while (!pending_.empty()) {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        std::string url = p.url;
        const Page* page = nullptr;
        // At most 21 lookups: a redirect loop ends with page still null and is reported as a
        // missing page.
        for (int hops = 0; hops <= 20; ++hops) {
            auto it = table.find(url);
            if (it == table.end()) break;
            if (it->second.redirect.empty()) {
                page = &it->second;
                break;
            }
            url = it->second.redirect;
        }
        p.browser->EngineDownloadBegin();
        if (!page) {
            problem_("no web page for " + url);
            continue;
        }
        const Page shown = *page;  // a handler may change the table
        ++completed;
        p.browser->EngineDocumentComplete(url, shown.text);
        // The handlers may have destroyed the browser, so it is looked up before use. The new
        // entry joins the end of the queue and this same loop loads it.
        if (!shown.then.empty() && attached_.count(p.control)) Navigate(*p.browser, shown.then);
    }
    return completed;
}

void ScriptedHost::AddPage(std::string url, std::string text, std::string then) {
    pages_->table[std::move(url)] = {std::move(text), std::move(then), ""};
}

void ScriptedHost::AddRedirect(std::string url, std::string target) {
    pages_->table[std::move(url)] = {"", "", std::move(target)};
}

int ScriptedHost::LoadPages() {
    return pages_->Load();
}

const std::vector<std::string>& ScriptedHost::Navigations() const {
    return pages_->navigations;
}

void ScriptedHost::FormLoaded(forms::Form& form) {
    for (forms::Control* c : form.Controls()) {
        if (c->GetKind() == forms::Kind::WebBrowser)
            pages_->Attach(*static_cast<forms::WebBrowser*>(c));
    }
}

}  // namespace testsupport
