/*
 * Carries out a finished print job on one of two paths. A job with raw bytes goes to the default
 * CUPS queue or into the output file as it is; one without them has its pages drawn through a
 * QPrinter, to paper or to a PDF file. Both paths report failure by raising 482. A single pointer
 * without a lock decides whether callers get this backend or an installed one.
 */
#include "report/backend.h"

#include <cups/cups.h>

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <fstream>

#include "render.h"
#include "rt/error.h"

namespace report {

namespace {

constexpr const char* kPrintSource = "Report.Print";

[[noreturn]] void PrinterError(const std::string& why) {
    rt::Raise(482, kPrintSource, "Printer error: " + why);
}

// Hands the bytes unchanged to the default queue (or writes them to the output file).
void PrintRaw(const PrintJob& job) {
    if (!job.outputFileName.empty()) {
        std::ofstream out(job.outputFileName, std::ios::binary | std::ios::trunc);
        out.write(job.raw.data(), static_cast<std::streamsize>(job.raw.size()));
        // The flush brings out write errors while they can still be raised; a file that could not
        // be opened fails here too.
        if (!out.flush()) PrinterError("cannot write " + job.outputFileName);
        return;
    }
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // Without a name this picks the default destination, which points into dests, so the list is
    // freed just after its last use.
    cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
    if (!dest) {
        cupsFreeDests(count, dests);
        PrinterError("no default printer");
    }
    cups_option_t* options = nullptr;
    int optionCount = cupsAddOption("copies", std::to_string(job.copies).c_str(), 0, &options);
    const int id =
        cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, job.title.c_str(), optionCount, options);
    bool ok = id > 0;
    if (ok) {
        ok = cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, id, job.title.c_str(),
                               CUPS_FORMAT_AUTO, 1) == HTTP_STATUS_CONTINUE;
        ok = ok && cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.raw.data(), job.raw.size()) ==
                       HTTP_STATUS_CONTINUE;
        // Called even when sending failed, to end the request; the trailing ok keeps an earlier
        // failure from being hidden by a good finish.
        ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name) == IPP_STATUS_OK && ok;
    }
    // Copied before the clean-up, and raised after it, because PrinterError does not return and
    // would skip the frees.
    const std::string why = cupsLastErrorString() ? cupsLastErrorString() : "";
    cupsFreeOptions(optionCount, options);
    cupsFreeDests(count, dests);
    if (!ok) PrinterError(why);
}

void PrintPages(const PrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    if (job.outputFileName.empty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) PrinterError("no default printer");
        printer.setPrinterName(info.printerName());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(job.outputFileName));
    }
    printer.setDocName(QString::fromStdString(job.title));
    printer.setFullPage(true);
    // Twips to points: 12240 / 20 = 612 and 15840 / 20 = 792.
    printer.setPageSize(QPageSize(QSizeF(job.paperWidth / 20.0, job.paperHeight / 20.0),
                                  QPageSize::Point, QString(), QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer.setCopyCount(job.copies);
    // A file or printer that does not make copies itself gets the pages repeated.
    const int rounds = printer.supportsMultipleCopies() ? 1 : job.copies;
    QPainter p;
    if (!p.begin(&printer)) PrinterError("cannot start the print");
    // Device dots per twip, 1440 twips to the inch: at 1200 dpi one twip is 0.83 dots.
    const double scale = printer.resolution() / 1440.0;
    bool first = true;
    PageDrawer drawer(p);
    // Repeats whole sets, so two copies of three pages come out as 1, 2, 3, 1, 2, 3.
    for (int copy = 0; copy < rounds; ++copy) {
        for (const Page& page : job.pages) {
            // begin has already opened the first sheet; a call before the first page would leave
            // it blank.
            if (!first) printer.newPage();
            first = false;
            p.save();
            p.scale(scale, scale);
            // Follows the scaling, so the offsets are in twips like the element positions.
            p.translate(job.offsetX, job.offsetY);
            drawer.Draw(page);
            p.restore();
        }
    }
    if (!p.end()) PrinterError("the print did not finish");
}

class QtBackend : public PrinterBackend {
  public:
    void Print(const PrintJob& job) override {
        if (!job.raw.empty()) {
            PrintRaw(job);
        } else {
            PrintPages(job);
        }
    }
};

// Not owned; nullptr selects the built-in backend.
PrinterBackend* installed = nullptr;

}  // namespace

PrinterBackend& Backend() {
    static QtBackend real;
    return installed ? *installed : real;
}

void InstallBackend(PrinterBackend* backend) {
    installed = backend;
}

}  // namespace report
