// What a broker sees: the certificate query with a result and the detail of one
// certificate, shown by the Qt host and saved as pictures (copied to
// /tmp/certification-FConCtc.png and /tmp/certification-FCtcDetalle.png).
#include <gtest/gtest.h>

#include "certification/CtcFnc.h"
#include "certification/FConCtc.h"
#include "certification/FCtcDetalle.h"
#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "qtui/qt_host.h"
#include "testsupport/captura_qt.h"

namespace {

// Opens the query form and the detail form of a certificate under the Qt host and saves a picture
// of each. Each test hands the capture helper three lambdas: one to fill the form, one to click
// its exit button and one to open it. The query rows are typed straight into the list, while the
// detail form reads two recordsets that the test builds in memory. Both tests share the host and
// the owner form held by the fixture.
class PantallaConsultaCtcBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    qtui::QtHost qt;  // the current host while it lives
    forms::Form principal{"FMain"};
};

class PantallaConsultaCtc : public testsupport::OnEngine<PantallaConsultaCtcBase> {};

TEST_P(PantallaConsultaCtc, FConCtcWithTwoCertificates) {
    const auto llena = [](forms::Form& f) {
        auto& q = static_cast<FConCtc&>(f);
        q.AcCuit.SetText("30500000001");
        q.LaDescCuit.SetCaption("IMPORTADORA DEL SUR SA");
        const char* filas[][5] = {{"CTC00000000001", "1", "01/02/2024", "VIG", "30500000001"},
                                  {"CTC00000000001", "2", "15/03/2024", "ANU", "30500000001"}};
        // The first value is the text of the row and the other four go to subitems 1 to 4, so the
        // first row shows CTC00000000001 with "1" in subitem 1 and "30500000001" in subitem 4.
        for (const auto& fila : filas) {
            auto& l = q.LVIns.AddItem(fila[0]);
            for (int c = 1; c < 5; ++c) l.SetSubItem(c, fila[c]);
        }
    };
    // The exit click leaves without picking a row, which is why Elige is expected to return an
    // empty string.
    testsupport::CapturaAlMostrar(
        qt, tdb.Root().Path(), "certification-", "FConCtc", llena,
        [](forms::Form& f) { static_cast<FConCtc&>(f).cmdExit.UserClick(); },
        [this] { EXPECT_EQ(FConCtc::Elige(principal, "CTC00000000001"), ""); });
}

TEST_P(PantallaConsultaCtc, FCtcDetalleOfOneCertificate) {
    Globales::gCuit = "20123456789";
    ado::RecordsetPtr ctcs, ins;
    CtcFnc::CreaRsConCtc(ctcs, ins);
    ctcs->AddNew();
    const char* valores[] = {"CTC00000000001",
                             "2",
                             "15/03/2024",
                             "VIG",
                             "30500000001",
                             "Producto terminado de acero",
                             "R-123/24",
                             "20/03/2024",
                             "Expediente 456",
                             "Favorable",
                             "21/03/2024",
                             "8401.10.00",
                             "07",
                             "100.5",
                             "22/03/2024"};
    // Columns count from 1 and the array from 0, so C8 takes valores[7], "20/03/2024". C2 is the
    // one column set as a 32-bit integer; the others are strings.
    for (int c = 1; c <= 15; ++c)
        ctcs->SetValue("C" + std::to_string(c),
                       c == 2 ? rt::Variant(int32_t(2)) : rt::Variant(std::string(valores[c - 1])));
    ctcs->Update();
    const char* insumos[][8] = {{"CTC00000000001", "2", "1", "7208.10.00", "01", "50", "10", "20"},
                                {"CTC00000000001", "2", "2", "3208.10.10", "02", "2.5", "5", "0"}};
    for (const auto& fila : insumos) {
        ins->AddNew();
        ins->SetValue("CTC", rt::Variant(std::string(fila[0])));
        ins->SetValue("VERSION", rt::Variant(std::string(fila[1])));
        // The first two values went to CTC and VERSION, so C1 to C6 take positions 2 to 7: in the
        // first row C1 is "1", C4 is "50" and C6 is "20".
        for (int c = 1; c <= 6; ++c)
            ins->SetValue("C" + std::to_string(c), rt::Variant(std::string(fila[c + 1])));
        ins->Update();
    }
    FCtcDetalle d;
    testsupport::CapturaAlMostrar(
        qt, tdb.Root().Path(), "certification-", "FCtcDetalle", [](forms::Form&) {},
        [](forms::Form& f) { static_cast<FCtcDetalle&>(f).cmdExit.UserClick(); },
        [&] { EXPECT_TRUE(d.InitForm(principal, ctcs, ins)); });
    // The value is global to the process, so it is cleared to keep it from reaching the next run
    // of a test.
    Globales::gCuit.clear();
}

TEKAL_ON_BOTH_ENGINES(PantallaConsultaCtc);

}  // namespace
