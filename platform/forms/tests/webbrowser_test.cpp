/*
 * Drives the web browser control against a table of pages that each test gives the scripted host.
 * Loading the form gives the control its engine, so it has to come before Navigate. Navigate only
 * starts a page; LoadPages then completes what is pending, along with any navigation that follows
 * from it, and returns how many documents completed. The form writes the control's events to a
 * list, which the tests compare in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

// A viewport with a browser larger than it, moved so that only part of the page shows.
class frmWeb : public forms::Form {
  public:
    frmWeb() : Form("frmWeb") {
        SetClientSize(9015, 4785);
        WebBrowser1.OnDownloadBegin.Connect([this] { events.push_back("begin"); });
        // The text is read inside the event, so the log also shows that the new document and its
        // address are already in place when the handler runs.
        WebBrowser1.OnDocumentComplete.Connect([this](const std::string& url) {
            events.push_back("complete " + url + " | " + WebBrowser1.DocumentText());
            EXPECT_EQ(WebBrowser1.LocationURL(), url);
        });
    }
    forms::PictureBox& Picture1 = Add<forms::PictureBox>("Picture1", {0, 0, 9015, 4500});
    // Must stay declared after Picture1, which its initializer uses as the parent. The negative
    // left and top put the page's corner outside the picture box.
    forms::WebBrowser& WebBrowser1 =
        AddTo<forms::WebBrowser>(Picture1, "WebBrowser1", {-150, -300, 10000, 5000});
    std::vector<std::string> events;
};

TEST(WebBrowser, LoadsThePagesOfTheTableWithItsEventsInOrder) {
    testsupport::ScriptedHost host;
    // The third argument is the address this page goes on to once it has completed, so both pages
    // raise their events. An address given to AddRedirect has no document of its own and raises
    // none.
    host.AddPage("http://site/inicio", "Redirigiendo...", "http://site/logon");
    host.AddPage("http://site/logon", "Ingreso con clave fiscal");
    host.AddRedirect("http://site/ingreso", "http://site/final?token=ab+c/=&sign=x");
    host.AddPage("http://site/final?token=ab+c/=&sign=x", "Ingreso correcto.");
    frmWeb f;
    f.Load();
    EXPECT_EQ(f.WebBrowser1.Engine() != nullptr, true);
    EXPECT_EQ(f.WebBrowser1.LocationURL(), "");

    f.WebBrowser1.Navigate("http://site/inicio");
    EXPECT_TRUE(f.events.empty());   // a page completes later, as in a real browser
    EXPECT_EQ(host.LoadPages(), 2);  // the first page goes on to the logon page
    EXPECT_EQ(f.events, (std::vector<std::string>{
                            "begin",
                            "complete http://site/inicio | Redirigiendo...",
                            "begin",
                            "complete http://site/logon | Ingreso con clave fiscal",
                        }));

    // Emptied so that the next comparison holds only the events of the second navigation.
    f.events.clear();
    f.WebBrowser1.Navigate("http://site/ingreso");
    EXPECT_EQ(host.LoadPages(), 1);
    // A redirect completes once, at the address reached, kept as it stands.
    EXPECT_EQ(f.events, (std::vector<std::string>{
                            "begin",
                            "complete http://site/final?token=ab+c/=&sign=x | Ingreso correcto.",
                        }));
    // Addresses asked for, not addresses reached: the logon page that the first page went on to is
    // listed, the target of the redirect is not.
    EXPECT_EQ(host.Navigations(),
              (std::vector<std::string>{"http://site/inicio", "http://site/logon",
                                        "http://site/ingreso"}));
    EXPECT_EQ(host.LoadPages(), 0);
}

TEST(WebBrowser, ANavigationStartedByAHandlerIsLoadedToo) {
    testsupport::ScriptedHost host;
    host.AddPage("http://a/1", "uno");
    host.AddPage("http://a/2", "dos");
    frmWeb f;
    f.WebBrowser1.OnDocumentComplete.Connect([&](const std::string& url) {
        // The test on the address ends the chain. Without it, completing the second page would
        // start another navigation each time.
        if (url == "http://a/1") f.WebBrowser1.Navigate("http://a/2");
    });
    f.Load();
    f.WebBrowser1.Navigate("http://a/1");
    EXPECT_EQ(host.LoadPages(), 2);
    EXPECT_EQ(f.WebBrowser1.LocationURL(), "http://a/2");
    EXPECT_EQ(f.WebBrowser1.DocumentText(), "dos");
}

TEST(WebBrowser, AnAddressWithoutAPageIsAProblem) {
    testsupport::ScriptedHost host;
    frmWeb f;
    f.Load();
    f.WebBrowser1.Navigate("http://nada/");
    // The load had begun, but with no page for the address nothing completes: the count is 0 and
    // no complete event follows. Navigate itself raises no error; the host notes a problem
    // instead.
    EXPECT_EQ(host.LoadPages(), 0);
    EXPECT_EQ(f.events, std::vector<std::string>{"begin"});
    EXPECT_EQ(host.TakeProblems(), std::vector<std::string>{"no web page for http://nada/"});
}

TEST(WebBrowser, WithoutAnEngineNavigateIsNotAvailable) {
    // A host is present here, so the error comes from the form not being loaded and not from the
    // lack of a host.
    testsupport::ScriptedHost host;
    frmWeb f;  // not loaded: no host shows it yet
    try {
        f.WebBrowser1.Navigate("http://a/");
        FAIL() << "navigated without an engine";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kNotAvailable);
    }
}

TEST(WebBrowser, KeepsItsPlaceOutsideTheViewportAndItsZoomStep) {
    testsupport::ScriptedHost host;
    frmWeb f;
    f.Load();
    EXPECT_EQ(f.WebBrowser1.Bounds(), (forms::Rect{-150, -300, 10000, 5000}));
    // The same as Bounds because Picture1 stands at 0, 0 of the form.
    EXPECT_EQ(f.WebBrowser1.FormBounds(), (forms::Rect{-150, -300, 10000, 5000}));
    // The size comes from the picture box: 9015 + 11000 = 20015 wide and 4500 + 2500 = 7000 high.
    // Neither the negative place nor the excess size is cut to the viewport.
    f.WebBrowser1.Move({-5400, -1820, f.Picture1.Width() + 11000, f.Picture1.Height() + 2500});
    EXPECT_EQ(f.WebBrowser1.Bounds(), (forms::Rect{-5400, -1820, 20015, 7000}));
    EXPECT_EQ(f.WebBrowser1.TextZoom(), forms::WebBrowser::kNormalZoom);
    f.WebBrowser1.SetTextZoom(forms::WebBrowser::kSmallestZoom);
    EXPECT_EQ(f.WebBrowser1.TextZoom(), 0);
    for (int bad : {-1, 5}) {
        try {
            f.WebBrowser1.SetTextZoom(bad);
            ADD_FAILURE() << bad;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 380);
        }
    }
    // The refused values left the zoom set before them unchanged.
    EXPECT_EQ(f.WebBrowser1.TextZoom(), 0);
}

}  // namespace
