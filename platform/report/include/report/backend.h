#pragma once
// Where prints go: the printer backend. The real one prints through Qt's print
// support to the default printer (or the printer object's output file) and hands a
// loaded file's bytes unchanged to the default queue; tests install a recording one.
#include <string>
#include <vector>

#include "report/layout.h"

namespace report {

// One print: either pages to draw or a loaded file's bytes.
struct PrintJob {
    std::string title;  // the layout's name
    int paperWidth = 12240, paperHeight = 15840;
    int copies = 1;
    std::string outputFileName;  // empty: to paper
    int offsetX = 0, offsetY = 0;
    std::vector<Page> pages;
    std::string raw;  // a loaded file's bytes; pages is empty then
};

class PrinterBackend {
  public:
    virtual ~PrinterBackend() = default;
    // Raises 482 (printer error) when the print does not reach the printer or file.
    virtual void Print(const PrintJob& job) = 0;
};

// The backend prints go to: the one installed, else the real one.
PrinterBackend& Backend();
// Installs a backend (nullptr: the real one again); the caller keeps it alive while
// installed.
void InstallBackend(PrinterBackend* backend);

// Keeps every print, for tests.
class RecordingBackend : public PrinterBackend {
  public:
    void Print(const PrintJob& job) override { jobs.push_back(job); }
    std::vector<PrintJob> jobs;
};

// Installs a backend for one scope.
class ScopedBackend {
  public:
    explicit ScopedBackend(PrinterBackend& b) { InstallBackend(&b); }
    ~ScopedBackend() { InstallBackend(nullptr); }
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;
};

}  // namespace report
