// What a broker sees of the transfer to the centraliser: FTrfDec shown by the Qt host with
// a declaration of two items loaded, the first shown with two certificate lines, one of them
// refused; saved as a picture (copied to /tmp/certification-FTrfDec.png).
#include <gtest/gtest.h>

#include <string>

#include "certification/FTrfDec.h"
#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "testsupport/captura_qt.h"
#include "testsupport/temp_root.h"

namespace {

// Shows the transfer form with a declaration of two items and two certificate lines, and saves a
// picture. The header is typed into the controls, while items and certificates go through the
// record object that the form owns, from which the form then displays an item. The fixture sets
// the date, a global code and an installed function first, and undoes the globals and the function
// afterwards.
class PantallaTransferenciaBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
        Globales::gCodSi = "S";
        in.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
    }
    // Globals outlive the fixture, so they are reset here, before the database base class is torn
    // down.
    void TearDown() override {
        in.Quita();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    testsupport::TempRoot root;
    coretest::Instalaciones in;
};

class PantallaTransferencia : public testsupport::OnEngine<PantallaTransferenciaBase> {};

TEST_P(PantallaTransferencia, FTrfDecConUnItemYSusCertificados) {
    qtui::QtHost host;
    certification::FTrfDec transferencia;
    const auto llena = [&](forms::Form&) {
        transferencia.AcIddtext.SetText("24001IC04000001R");
        transferencia.LaNddtimmioe.SetCaption("30500010912");
        transferencia.LaExp.SetCaption("IMPORTADORA DEL SUR SA");
        transferencia.LaDddtoficia.SetCaption("15/03/2024");
        // Taken by reference, so the records added below are the ones the form itself displays.
        certification::TrfCtc& registros = transferencia.Registros();
        // The record set has to be created before items or certificate lines are added to it.
        registros.CreaRsTrf();
        registros.AgregaItem("0001", "0001", "8471.30.12.000M", "07", rt::Variant(1234.5),
                             rt::Variant(1000.0));
        // The second item has a null last amount where the first has 1000, so both cases are
        // loaded.
        registros.AgregaItem("0002", "0002", "3902.10.00.000K", "01", rt::Variant(10.0),
                             rt::Null);
        // Both certificate lines carry item number 0001, so item 0002 is left without
        // certificates.
        registros.AgregaLineaCtc("0001", "24001CTC00001A", 3, 1, rt::Variant(0.0));
        registros.AgregaLineaCtc("0001", "24001CTC00002B", 4, 12, rt::Variant(0.0));
        transferencia.FItem.SetVisible(true);
        transferencia.FIngDec.SetEnabled(false);
        // Comes after the records are added, because the certificate row marked below is reached
        // through the list of the item on display.
        transferencia.MuestraItem("");
        // The refusal is painted by hand on the second row, counting from 1: bold type plus a
        // message in the error subitem. No transfer is run to obtain it.
        forms::ListItem& rechazada = transferencia.lVCtc().Item(2);
        rechazada.SetBold(true);
        rechazada.SetSubItem(certification::TrfCtc::kSubItemError, "Linea de insumo inexistente");
        // Leaves a third certificate typed in the entry fields, not added to the list, so the
        // picture shows them in use.
        transferencia.AcICtc.SetText("24001CTC00003C");
        transferencia.AcInsCtc.SetText("2");
    };
    testsupport::CapturaAlMostrar(
        host, root.Path(), "certification-", "FTrfDec", llena,
        [&](forms::Form&) { transferencia.BCancelar.UserClick(); },
        [&] { transferencia.InitForm(nullptr); });
}

TEKAL_ON_BOTH_ENGINES(PantallaTransferencia);

}  // namespace
