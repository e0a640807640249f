// The windows of the core as a user meets them, in the scripted host.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "core/frmError.h"
#include "core/frmErroresComp.h"
#include "core/frmInputBox.h"
#include "core/frmVerErrores.h"
#include "core/later/BCompartido.h"
#include "core/later/frmDescrip.h"
#include "core/later/frmSufijos.h"
#include "core/testing/core_db.h"
#include "loc/locale.h"
#include "reg/registry.h"
#include "rt/encoding.h"
#include "rt/text.h"
#include "testsupport/scripted_host.h"

namespace {

// InitError shows the form modally, so the handler passed to OnModal does its work before
// InitError returns. The checks inside it would be skipped silently if the form never opened,
// which is why `seen` is checked at the end.
TEST(frmError, ShowsTheErrorAndSwitchesDetails) {
    testsupport::ScriptedHost host;
    frmError dlg;
    bool seen = false;
    host.OnModal("frmError", [&](forms::Form& f) {
        auto& e = static_cast<frmError&>(f);
        seen = true;
        EXPECT_EQ(e.Caption(), "Error Fatal de en la Aplicación");
        EXPECT_EQ(e.lblDescrip.Caption(), "Se ha producido el siguiente error:\r\nfalla [falla]");
        EXPECT_EQ(e.txtDetails.Text(), "detalle\r\n");
        EXPECT_TRUE(e.txtDetails.Locked());
        EXPECT_EQ(e.Height(), frmError::kAltoCerrado);
        EXPECT_EQ(e.cmdDet.Caption(), "&Detalles >>");
        // An ASSERT inside the lambda returns from the handler only; the test body after InitError
        // still runs. The two clicks walk the button through a full cycle: open with Tag "0" and
        // "<<", then closed again with Tag "1" and ">>".
        ASSERT_TRUE(e.cmdDet.UserClick());
        EXPECT_EQ(e.Height(), frmError::kAltoAbierto);
        EXPECT_EQ(e.cmdDet.Caption(), "&Detalles <<");
        EXPECT_EQ(e.cmdDet.Tag(), "0");
        ASSERT_TRUE(e.cmdDet.UserClick());
        EXPECT_EQ(e.Height(), frmError::kAltoCerrado);
        EXPECT_EQ(e.cmdDet.Caption(), "&Detalles >>");
        EXPECT_EQ(e.cmdDet.Tag(), "1");
        EXPECT_EQ(e.cmdOk.Caption(), "&Cerrar");
        EXPECT_TRUE(e.cmdOk.Default());
        ASSERT_TRUE(e.cmdOk.UserClick());
        // The button must unload the form, not just hide it. Reading `e` after that is valid
        // because `dlg` belongs to the test and outlives the handler.
        EXPECT_FALSE(e.IsLoaded());
    });
    // The pointer starts as an hourglass so that the final Default can only come from InitError
    // itself.
    host.SetMousePointer(forms::MousePointer::Hourglass);
    dlg.InitError(nullptr, "falla [falla]", "detalle\r\n", "Error Fatal de en la Aplicación");
    EXPECT_TRUE(seen);
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
}

// ---- The error lists and the input dialog ----

// Writes a batch log as the total validation leaves it.
void BatchLog(const std::string& ruta, const std::vector<std::array<const char*, 4>>& filas) {
    // The record set has no connection: its fields are appended by hand before Open, and Save
    // writes the rows to `ruta`. An empty `filas` still produces a file with the four columns and
    // no rows, which differs from having no log at all.
    auto rs = ado::Recordset::Create();
    rs->Fields().Append("ID", ado::adVarChar, 16);
    rs->Fields().Append("OPERAC", ado::adVarChar, 50);
    rs->Fields().Append("ERRNRO", ado::adVarChar, 6);
    rs->Fields().Append("ERRDESC", ado::adVarChar, 150);
    rs->Open();
    for (const auto& f : filas) {
        rs->AddNew({"ID", "OPERAC", "ERRNRO", "ERRDESC"},
                   {rt::Variant(f[0]), rt::Variant(f[1]), rt::Variant(f[2]), rt::Variant(f[3])});
    }
    rs->Save(ruta);
}

// Flattens the list into rows of text. Items count from 1; an item's Text is its first column and
// SubItem(s) is column s + 1, so with three columns the inner loop reads SubItem(1) and
// SubItem(2). A list without items gives an empty table.
std::vector<std::vector<std::string>> Filas(const forms::ListView& lv) {
    std::vector<std::vector<std::string>> out;
    for (int i = 1; i <= lv.ItemCount(); ++i) {
        std::vector<std::string> fila = {lv.Item(i).Text()};
        for (int s = 1; s < lv.ColumnCount(); ++s) fila.push_back(lv.Item(i).SubItem(s));
        out.push_back(fila);
    }
    return out;
}

using Tabla = std::vector<std::vector<std::string>>;

// The window takes its input from two globals, the log's path and the flag gErroresCargados, so
// each test starts with both set here. The log itself is not created: a test that needs one calls
// BatchLog first.
class ErroresComp : public ::testing::Test {
  protected:
    void SetUp() override {
        Globales::gPathBatchLog = (root.Path() / "BATCHLOG.LOG").string();
        Globales::gErroresCargados = false;
    }
    // These globals outlive the fixture object, so they are put back for the tests that follow in
    // the same process.
    void TearDown() override {
        Globales::gPathBatchLog.clear();
        Globales::gErroresCargados = false;
    }
    // Opens the list over the owner; the user reads its rows and presses the button.
    Tabla Abre(forms::Form* owner = nullptr) {
        // The rows are copied while the window is still open, before the click that closes it. The
        // handler writes to this call's local `filas` by reference, so it is registered anew on
        // each call and must run before Abre returns.
        Tabla filas;
        host.OnModal("frmErroresComp", [&](forms::Form& f) {
            auto& w = static_cast<frmErroresComp&>(f);
            filas = Filas(w.lstErr);
            w.cmdOk.UserClick();
        });
        frmErroresComp w;
        w.InitForm("", "", owner);
        return filas;
    }
    testsupport::TempRoot root;
    testsupport::ScriptedHost host;
};

// The log is written without rows because the window needs the file to exist even when only its
// texts are checked. Columns count from 1, and the list has none for ERRNRO.
TEST_F(ErroresComp, TextsOfTheWindow) {
    BatchLog(Globales::gPathBatchLog, {});
    host.OnModal("frmErroresComp", [](forms::Form& f) {
        auto& w = static_cast<frmErroresComp&>(f);
        EXPECT_EQ(w.Caption(), "Errores - Validación Total de Items");
        EXPECT_EQ(w.lstErr.Column(1).Text(), "Nº Item");
        EXPECT_EQ(w.lstErr.Column(2).Text(), "Causante");
        EXPECT_EQ(w.lstErr.Column(3).Text(), "Descripción");
        EXPECT_DOUBLE_EQ(w.lstErr.Column(2).Width(), 2970.1);
        EXPECT_EQ(w.cmdOk.Caption(), "&Aceptar");
        EXPECT_TRUE(w.gBatch);
        w.cmdOk.UserClick();
    });
    frmErroresComp w;
    w.InitForm("", "", nullptr);
}

TEST_F(ErroresComp, ShowsOneRunsErrorsAndDeletesTheLog) {
    BatchLog(Globales::gPathBatchLog,
             {{"0001", "NCM", "12", "Posición inválida"}, {"0002", "FOB", "15", "Valor cero"}});
    // The owner is loaded beforehand; otherwise the later check that it is no longer loaded would
    // prove nothing.
    forms::Form batch("frmBatch");
    batch.Load();
    EXPECT_EQ(Abre(&batch),
              (Tabla{{"0001", "NCM", "Posición inválida"}, {"0002", "FOB", "Valor cero"}}));
    EXPECT_FALSE(std::filesystem::exists(Globales::gPathBatchLog));
    EXPECT_FALSE(batch.IsLoaded());  // the owner closes with the list
    EXPECT_EQ(host.Forms().back().owner, "frmBatch");

    // A second run shows only its own errors.
    BatchLog(Globales::gPathBatchLog, {{"0003", "PESO", "20", "Peso mayor"}});
    // This also shows that the first opening leaves gErroresCargados clear: with the flag set, the
    // list would open empty.
    EXPECT_EQ(Abre(), (Tabla{{"0003", "PESO", "Peso mayor"}}));
}

// With the flag set, the window neither reads nor deletes the log. The file therefore survives the
// first opening, and the same single row appears once IniciaCorrida has cleared the flag.
TEST_F(ErroresComp, WhileTheReaderFlagIsSetTheListOpensEmpty) {
    BatchLog(Globales::gPathBatchLog, {{"0001", "NCM", "12", "Posición inválida"}});
    Globales::gErroresCargados = true;
    EXPECT_TRUE(Abre().empty());
    EXPECT_TRUE(std::filesystem::exists(Globales::gPathBatchLog));
    // A new validation run clears the flag, so its list shows its errors.
    frmErroresComp::IniciaCorrida();
    EXPECT_EQ(Abre().size(), 1u);
}

TEST_F(ErroresComp, AMissingBatchLogRaises) {
    frmErroresComp w;
    EXPECT_THROW(w.InitForm("", "", nullptr), rt::Error);
}

// The shared routine, written from its interface: the segment between the last line
// break before the first "|" and that "|".
std::string TextoAntesDeBarraDePrueba(const std::string& t) {
    // For "Linea 3\r\nDDT|IC04|001|" the first bar is at 12 and the last break before it at 8, so
    // the result is the three characters from 9, "DDT". "ART sin barra" has no bar and gives "". A
    // break right before the bar gives a zero length, hence "" too.
    const size_t barra = t.find('|');
    if (barra == std::string::npos || barra == 0) return "";
    const size_t salto = t.find_last_of("\r\n", barra);
    const size_t desde = salto == std::string::npos ? 0 : salto + 1;
    return t.substr(desde, barra - desde);
}

// Supplies two stored errors, one whose source has a bar and one without, so that both results of
// TextoAntesDeBarra reach the list. The routine sits in a slot shared by the whole process: it is
// installed before a window opens and removed again in TearDown.
class VerErroresBase : public coretest::CoreDb {
  protected:
    using CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        later::BCompartido::TextoAntesDeBarra.Install(TextoAntesDeBarraDePrueba);
        // Creates the record set that the two AgregaError calls fill; `errores` is null until
        // then.
        UtilFnc::CreaRsErrores(errores);
        UtilFnc::AgregaError(errores, 1050, "Linea 3\r\nDDT|IC04|001|", "Falta el campo", "", "");
        UtilFnc::AgregaError(errores, 2001, "ART sin barra", "Item inválido", "0001", "0101");
        // The saved file takes its date from the operation date set here, while its time comes
        // from the workstation.
        db->SetOperDate("15/03/2004");
    }
    void TearDown() override {
        later::BCompartido::CodigoIndicador.Install(nullptr);
        later::BCompartido::TextoAntesDeBarra.Install(nullptr);
        CoreDb::TearDown();
    }
    // Binary mode keeps each "\r\n" as written, so the tests can compare line ends exactly. The
    // file is in code page 1252 and is converted to UTF-8 to match the literals with accents. A
    // file that cannot be opened reads as "".
    std::string Lee(const std::string& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return rt::Cp1252ToUtf8(ss.str());
    }
    testsupport::ScriptedHost host;
    ado::RecordsetPtr errores;
};

class VerErrores : public testsupport::OnEngine<VerErroresBase> {};

// The first column shows only the text before the bar, while the item's Tag keeps the whole
// source. The second error has no bar, so its first column is empty, yet a double click still
// shows its full text in a box.
TEST_P(VerErrores, ListsTheErrorsAndShowsAWholeSource) {
    host.OnModal("frmVerErrores", [](forms::Form& f) {
        auto& w = static_cast<frmVerErrores&>(f);
        EXPECT_EQ(w.Caption(), "Errores Producidos en el Proceso - 04001IC04000001@");
        EXPECT_EQ(Filas(w.lstErr),
                  (std::vector<std::vector<std::string>>{{"DDT", "", "1050", "Falta el campo"},
                                                         {"", "0101", "2001", "Item inválido"}}));
        EXPECT_EQ(w.lstErr.Item(1).Tag(), "Linea 3\r\nDDT|IC04|001|");
        w.lstErr.UserDblClickItem(w.lstErr.Item(2));
        w.cmdAceptar.UserClick();
    });
    frmVerErrores w;
    w.InitForm("04001IC04000001@", errores, nullptr);
    EXPECT_EQ(host.LastBox().prompt, "ART sin barra");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Exclamation);
    EXPECT_EQ(host.LastBox().title, "Detalle del Error");
    EXPECT_FALSE(w.IsLoaded());
}

// The three answers are used up in order by the three clicks. The first two name the same path, so
// the second save must append to the file and not replace it.
TEST_P(VerErrores, SavingTwiceKeepsBothCopiesWithTheirDateLines) {
    const std::string ruta = (tdb.Root().Path() / "errores.txt").string();
    host.AnswerFile(ruta);
    host.AnswerFile(ruta);
    host.AnswerFile(std::nullopt);  // a cancel saves nothing
    host.OnModal("frmVerErrores", [](forms::Form& f) {
        auto& w = static_cast<frmVerErrores&>(f);
        for (int i = 0; i < 3; ++i) w.cmdSave.UserClick();
        w.cmdAceptar.UserClick();
    });
    frmVerErrores w;
    w.InitForm("X", errores, nullptr);
    ASSERT_EQ(host.FileDialogs().size(), 3u);
    const auto& pedido = host.FileDialogs()[0].request;
    EXPECT_TRUE(pedido.save);
    EXPECT_EQ(pedido.fileName, "ErrTEKAL.txt");
    EXPECT_EQ(pedido.defaultExt, ".txt");
    EXPECT_EQ(pedido.filter, "Archivos de Texto|*.txt");
    EXPECT_EQ(pedido.initDir, Registry::RegGetExe(Globales::gAppKey));

    const std::string guiones = std::string(80, '-') + "\r\n";
    const std::string copia =
        "Err. Nro.: 1050\r\nDescripción: Falta el campo\r\n"
        "Causas: Linea 3\r\nDDT|IC04|001|\r\n" +
        guiones +
        "Err. Nro.: 2001\r\nDescripción: Item inválido\r\n"
        "Causas: ART sin barra\r\n" +
        guiones;
    // One copy is a block per error, each closed by 80 dashes, then the date line, another 80
    // dashes and a blank line. The 9s mark the digits of the clock, which the test cannot know, so
    // Forma is used in place of plain equality.
    const std::string una =
        copia + "Fecha: 15/03/2004 - Hora del Equipo: 99:99:99\r\n" + guiones + "\r\n";
    EXPECT_TRUE(coretest::Forma(Lee(ruta), una + una)) << Lee(ruta);
    // The suggested name is relative, so a cancel wrongly taken as acceptance would leave this
    // file in the working directory.
    EXPECT_FALSE(std::filesystem::exists("ErrTEKAL.txt"));
}

// The workstation's time is written in the regional time format.
TEST_P(VerErrores, TheSavedTimeFollowsTheRegionalTimeFormat) {
    // The format is stored for the current user before the window saves. Quoted parts of a Windows
    // time format are copied literally and HH is a two-digit 24-hour value, so 14:05:09 would be
    // written "14 h 05 min 09 s".
    reg::HKEY k = 0;
    ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, loc::kInternationalKey,
                                  reg::KEY_ALL_ACCESS, &k),
              0);
    ASSERT_EQ(reg::RegSetValueEx(k, "sTimeFormat", reg::REG_SZ,
                                 reg::EncodeString("HH 'h' mm 'min' ss 's'")),
              0);
    reg::RegCloseKey(k);
    const std::string ruta = (tdb.Root().Path() / "errores.txt").string();
    host.AnswerFile(ruta);
    host.OnModal("frmVerErrores", [](forms::Form& f) {
        auto& w = static_cast<frmVerErrores&>(f);
        w.cmdSave.UserClick();
        w.cmdAceptar.UserClick();
    });
    frmVerErrores w;
    w.InitForm("X", errores, nullptr);
    const std::string texto = Lee(ruta);
    const std::string cola = "Fecha: 15/03/2004 - Hora del Equipo: 99 h 99 min 99 s\r\n" +
                             std::string(80, '-') + "\r\n\r\n";
    // Only the end of the file is compared. Without this check a shorter text would make the
    // unsigned subtraction wrap, and substr would throw. Every part of the time has a fixed width,
    // so the tail's length does not depend on the hour.
    ASSERT_GE(texto.size(), cola.size());
    EXPECT_TRUE(coretest::Forma(std::string_view(texto).substr(texto.size() - cola.size()), cola))
        << texto;
}

// The folder does not exist, so the save fails. The window must handle that itself: the handler
// goes on after the click, finds the form still visible and closes it normally.
TEST_P(VerErrores, ASaveFailureIsShownAndTheWindowStays) {
    host.AnswerFile("/nonexistent/folder/errores.txt");
    host.OnModal("frmVerErrores", [](forms::Form& f) {
        auto& w = static_cast<frmVerErrores&>(f);
        w.cmdSave.UserClick();
        EXPECT_TRUE(w.Visible());
        w.cmdAceptar.UserClick();
    });
    frmVerErrores w;
    w.InitForm("X", errores, nullptr);
    // Searching with rfind from position 0 tests for a prefix; the rest of the message is left
    // open.
    EXPECT_EQ(host.LastBox().prompt.rfind("Error: 75 (", 0), 0u) << host.LastBox().prompt;
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
}

// The input box gets its owner from the slot frmSufijos::Ventana. The installed lambda captures
// `this` and returns the fixture's own form, so it must be removed before the fixture is
// destroyed.
class InputBox : public ::testing::Test {
  protected:
    void SetUp() override {
        later::frmSufijos::Ventana.Install([this]() -> forms::Form& { return sufijos; });
    }
    void TearDown() override { later::frmSufijos::Ventana.Install(nullptr); }
    testsupport::ScriptedHost host;
    forms::Form sufijos{"frmSufijos"};
};

TEST_F(InputBox, AcceptGivesTheTextCancelGivesNothing) {
    host.OnModal("frmInputBox", [](forms::Form& f) {
        auto& w = static_cast<frmInputBox&>(f);
        EXPECT_EQ(w.Caption(), "Sufijos de Valor");
        EXPECT_EQ(w.lblInput.Caption(), "Valor del sufijo");
        w.UserType("abc");
        w.cmdAceptar.UserClick();
    });
    frmInputBox w;
    // This caption must not last: when the handler runs, the window already carries "Sufijos de
    // Valor".
    w.SetCaption("otro");
    w.InitForm("Valor del sufijo");
    EXPECT_EQ(w.Selection(), "ABC");
    EXPECT_EQ(host.Forms().back().owner, "frmSufijos");
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Hourglass);

    // A fresh window is used for the cancel. The text typed before Escape is dropped, and no box
    // has been shown in either round.
    host.OnModal("frmInputBox", [](forms::Form& f) {
        auto& w2 = static_cast<frmInputBox&>(f);
        w2.UserType("xyz");
        w2.UserPressKey(forms::key::Escape);
    });
    frmInputBox w2;
    w2.InitForm("Valor");
    EXPECT_EQ(w2.Selection(), "");
    EXPECT_TRUE(host.Boxes().empty());
}

// The click fails because the focus cannot leave the empty field, so the accept code is not
// reached. The single box counted at the end comes from that refusal; cancelling adds none.
TEST_F(InputBox, AnEmptyValueIsRefusedAndKeepsTheFocus) {
    host.OnModal("frmInputBox", [](forms::Form& f) {
        auto& w = static_cast<frmInputBox&>(f);
        EXPECT_FALSE(w.cmdAceptar.UserClick());  // the field refuses to be left empty
        EXPECT_TRUE(w.dqnInput.HasFocus());
        w.cmdCancelar.UserClick();  // cancelling asks for no validation
    });
    frmInputBox w;
    w.InitForm("Valor");
    EXPECT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(w.Selection(), "");
}

// A description window as the item group builds it: shows the text over the parent.
class frmDescrip : public forms::Form, public later::IDescGral {
  public:
    frmDescrip() : Form("frmDescrip") {}
    void InitDescGral(std::string& texto, forms::Form* parent) override {
        // The text is set first because a modal Show returns only when the window has closed.
        txtDescrip.SetText(texto);
        Show(forms::ShowMode::Modal, parent);
    }
    forms::TextBox& txtDescrip = Add<forms::TextBox>("txtDescrip", {0, 0, 4000, 2000});
};

// The handler only hides the window, so finding it unloaded afterwards shows that MuestraDescGral
// does the unloading. The pointer history holds the test's own hourglass, the default while the
// text is shown, and the hourglass put back.
TEST(MuestraDescGral, ShowsTheTextAndRestoresThePointer) {
    testsupport::ScriptedHost host;
    forms::Form padre("frmPadre");
    frmDescrip ventana;
    host.OnModal("frmDescrip", [](forms::Form& f) {
        auto& d = static_cast<frmDescrip&>(f);
        EXPECT_EQ(d.Caption(), "Descripción general");
        EXPECT_EQ(d.txtDescrip.Text(), "Texto largo");
        d.Hide();
    });
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    std::string texto = "Texto largo";
    Catalogo::MuestraDescGral(texto, "Descripción general", &padre, ventana);
    EXPECT_FALSE(ventana.IsLoaded());
    EXPECT_EQ(host.Forms().back().owner, "frmPadre");
    EXPECT_EQ(host.PointerHistory(),
              (std::vector<forms::MousePointer>{forms::MousePointer::Hourglass,
                                                forms::MousePointer::Default,
                                                forms::MousePointer::Hourglass}));
    forms::Form otra("frmOtra");  // a window without the member: the late call fails
    EXPECT_THROW(Catalogo::MuestraDescGral(texto, "x", nullptr, otra), rt::Error);
}

// No owner is installed here, which relies on the InputBox fixture having emptied its slot. The
// suite has its own name because googletest does not let TEST and TEST_F share one.
TEST(InputBoxSinSufijos, FailsPlainlyWithoutItsOwner) {
    testsupport::ScriptedHost host;
    frmInputBox w;
    EXPECT_THROW(w.InitForm("Valor"), rt::Error);
}

// The VerErrores tests are written with TEST_P, so they run only for the parameters a suite is
// instantiated with.
TEKAL_ON_BOTH_ENGINES(VerErrores);

}  // namespace
