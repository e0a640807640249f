#include "testsupport/impresora.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The print system's client library, pointed at the stand-in, finds its one printer as
// the default, and a job sent to it is refused.
TEST(Impresora, ThePrintClientFindsOneDefaultPrinter) {
    testsupport::Impresora impresora;
    std::vector<std::string> lineas;
    std::mutex m;
    impresora.SetWatcher([&](const std::string& l) {
        std::lock_guard<std::mutex> lock(m);
        lineas.push_back(l);
    });
    const std::string servidor = "127.0.0.1:" + std::to_string(impresora.Port());
    cupsSetServer(servidor.c_str());
    cups_dest_t* destinos = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    ASSERT_EQ(n, 1);
    cups_dest_t* d = cupsGetDest(nullptr, nullptr, n, destinos);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->name, testsupport::Impresora::kNombre);
    EXPECT_EQ(cupsCreateJob(CUPS_HTTP_DEFAULT, d->name, "prueba", 0, nullptr), 0);
    cupsFreeDests(n, destinos);
    cupsSetServer(nullptr);
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(lineas.front(), "CUPS-Get-Default: ok");
    EXPECT_EQ(lineas.back(), "Create-Job: refused");
}

}  // namespace
