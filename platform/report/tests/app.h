#pragma once
// One QApplication for the test binary (tests run with QT_QPA_PLATFORM=offscreen):
// text drawing needs it.
#include <QApplication>
#include <string>

#include "report/layout.h"

namespace report::test {

inline QApplication& App() {
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
    static int argc = 1;
    static char name[] = "report_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline std::string Sample() {
    return std::string(REPORT_TEST_DATA) + "/sample.json";
}

// A layout of the sample design that emits one page per entry of texts, each entry
// setting c1 and, when given, c4; it records its steps.
class PagedLayout : public Layout {
  public:
    PagedLayout(std::vector<std::pair<std::string, std::string>> texts, std::string* log)
        : Layout(Sample()), texts_(std::move(texts)), log_(log) {}

  protected:
    void Initialize() override { *log_ += "I"; }
    bool Format() override {
        *log_ += "F";
        if (next_ >= texts_.size()) return false;
        (*this)["c1"].text = texts_[next_].first;
        (*this)["C4"].text = texts_[next_].second;
        ++next_;
        return true;
    }
    void Terminate() override { *log_ += "T"; }

  private:
    std::vector<std::pair<std::string, std::string>> texts_;
    std::string* log_;
    size_t next_ = 0;
};

}  // namespace report::test
