// The item budget view and the cover budget view in the scripted host: editing a
// document's presence and reference, the checks of Insert and OK, the moment of
// presentation that presets the presence, and Cancel putting the lists back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "budget/frmPresup.h"
#include "budget/frmPresupGral.h"
#include "budget/frmPresupLQA.h"
#include "com/com.h"
#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "forms/form.h"
#include "items/FItem.h"
#include "items/Install.h"
#include "melquin/melquin.h"
#include "rt/date.h"
#include "testsupport/scripted_host.h"

namespace {

using dorquin::CK_TypeUse;

// The entry control's own refusal of an empty obligatory field (-1 below).
constexpr const char* kCampoVacio = "Debe ingresar un valor.";

// Document "FACT" must be presented (moment 1), "CERT" need not (moment 2).
class Vistas : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // Prepares the codes and tables both views read: TABON for presence, STADDT for validity,
    // DOCMOM for the moment of presentation. They must be there before a derived fixture loads its
    // form.
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
        items::Install();
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        Ptr("TABON", 1, "S", "SI");
        Ptr("TABON", 2, "N", "NO");
        Ptr("STADDT", 1, "V", "VALIDO");
        Ptr("STADDT", 2, "I", "INVALIDO");
        Ptr("DOCMOM", 1, "1", "ANTES");
        Ptr("DOCMOM", 2, "2", "DESPUES");
        // The text of a message repeats its number, so a box shows which message was raised.
        for (int n : {71, 1013, 2150, 2151, 2200, 2202, 2203, 2230})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // The validity range is wide enough to hold the operation date; the two documents differ
        // in their moment alone.
        for (auto [cdoc, mom] : {std::pair{"FACT", "1"}, std::pair{"CERT", "2"}})
            tdb.Insert("DOC", {{"CDOC", cdoc},
                               {"LDOCDESC", std::string("Doc ") + cdoc},
                               {"CDOCMOM", mom},
                               {"CDOCGAR", "N"},
                               {"DDOCINI", rt::Date(2000, 1, 1)},
                               {"DDOCFIN", rt::Date(3000, 1, 1)}});
    }
    // The codes set above are static and would carry over into the next test, so they are reset
    // here.
    void TearDown() override {
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // The number of the last box, 0 when none was shown since the record was cleared.
    int Mensaje() const {
        if (host.Boxes().empty()) return 0;
        const std::string& p = host.LastBox().prompt;
        // The number is read at the start of the text or after the seven characters of "Error: ".
        // stoi stops at the first character that is not a digit, and a text with no number throws,
        // which fails the test.
        if (p.rfind("Error: ", 0) == 0) return std::stoi(p.substr(7));
        if (p == kCampoVacio) return -1;
        return std::stoi(p);
    }

    // Kept in the base so that it is built before the form of a derived fixture and destroyed
    // after it.
    testsupport::ScriptedHost host;
};

// ---- The item budget view ----

class VistaItemBase : public Vistas {
  protected:
    using Vistas::Vistas;
    // The item starts as not valid ("I") in both fields, so that the "V" written by OK can be told
    // apart.
    void SetUp() override {
        Vistas::SetUp();
        vista.Load();
        item.gAraCall.CArtEta = "I";
        item.gAraCall.CArtStuDev = "I";
        item.gNoUpdate = true;
    }
    // Adds a row as the view expects it: moment, presence, reference and required answer in
    // columns 1 to 4, and the document's code in the tag. The cover view keeps its code in column
    // 4 instead.
    void Documento(const std::string& texto, const std::string& momento,
                   const std::string& presencia, const std::string& respuesta,
                   const std::string& codigo) {
        forms::ListItem& f = vista.lstBody.AddItem(texto);
        f.SetSubItem(1, momento);
        f.SetSubItem(2, presencia);
        f.SetSubItem(3, "");
        f.SetSubItem(4, respuesta);
        f.SetTag(codigo);
    }
    // The double click works on the selected row and takes it out of the list into the edit
    // fields, so the rows after it move up by one.
    void Edita(int fila) {
        vista.lstBody.SetSelectedItem(&vista.lstBody.Item(fila));
        vista.lstBody_DblClick();
    }
    std::vector<std::string> Filas() const {
        std::vector<std::string> r;
        for (int i = 1; i <= vista.lstBody.ItemCount(); ++i) {
            const forms::ListItem& f = vista.lstBody.Item(i);
            r.push_back(f.Tag() + "|" + f.SubItem(2) + "|" + f.SubItem(3));
        }
        return r;
    }

    // Declared before the view, which is constructed with it; members are built in order of
    // declaration.
    items::FItem item;
    budget::frmPresup vista{item};
};

class VistaItem : public testsupport::OnEngine<VistaItemBase> {};

TEST_P(VistaItem, InsertarControlaPresenciaReferenciaYRespuesta) {
    struct Caso {
        const char* nombre;
        const char* codigo;
        const char* respuesta;
        const char* presencia;
        const char* referencia;
        int mensaje;
    };
    // An answer of SI or NO must match the presence, and an empty one lets either pass. Whether a
    // document is required comes from its DOC row and not from the moment shown: CERT is listed as
    // "ANTES" and may still be left out.
    const Caso casos[] = {
        {"presence not a TABON code", "CERT", "", "X", "", 2150},
        {"presence empty", "CERT", "", "", "", 2202},
        {"presented without reference", "CERT", "", "S", "", 2203},
        {"presented against a NO", "CERT", "NO", "S", "R1", 71},
        {"not presented against a SI", "CERT", "SI", "N", "", 71},
        {"a required document not presented", "FACT", "", "N", "", 2230},
        {"presented with its reference", "FACT", "", "S", "R1", 0},
        {"not presented, not required", "CERT", "", "N", "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vista.lstBody.Clear();
        // A refused case leaves its document in edit, and while this label holds a code a double
        // click does nothing.
        vista.lblTXTDoc.SetCaption("");
        Documento("Doc " + std::string(c.codigo), "ANTES", " ", c.respuesta, c.codigo);
        // A second row, so that the return of the edited document to the end of the list can be
        // seen.
        Documento("Otro", "ANTES", "S", "", "OTRO");
        item.gNoUpdate = true;
        Edita(1);
        EXPECT_EQ(vista.lstBody.ItemCount(), 1);
        EXPECT_FALSE(vista.cmdOk.Enabled());
        EXPECT_TRUE(vista.cmdInsert.Enabled());
        vista.dqnPresen.SetText(c.presencia);
        vista.dqnRef.SetText(c.referencia);
        // Forgets the boxes of the previous case; otherwise Mensaje() could report an old number
        // where 0 is expected.
        host.ClearRecord();
        vista.cmdInsert_Click();
        EXPECT_EQ(Mensaje(), c.mensaje);
        if (c.mensaje != 0) {
            // After a refusal the document stays in edit for correction, and the item is not yet
            // marked as changed.
            EXPECT_EQ(vista.lblTXTDoc.Caption(), c.codigo);
            EXPECT_TRUE(item.gNoUpdate);
            continue;
        }
        // Back at the end of the list, the edit fields cleared.
        EXPECT_EQ(Filas(),
                  (std::vector<std::string>{
                      "OTRO|S|", std::string(c.codigo) + "|" + c.presencia + "|" + c.referencia}));
        EXPECT_EQ(vista.lblTXTDoc.Caption(), "");
        // With no document in edit the presence field is locked until the next double click.
        EXPECT_EQ(vista.dqnPresen.TypeUse(), CK_TypeUse::TForbidden);
        EXPECT_TRUE(vista.cmdOk.Enabled());
        EXPECT_FALSE(item.gNoUpdate);
    }
}

// A document to be presented later gets "N" when its presence is still blank, and its reference is
// locked. A presence already given is kept: "S" stays and leaves the reference optional.
TEST_P(VistaItem, ElMomentoDespuesProponeNoPresentado) {
    Documento("Doc CERT", "DESPUES", " ", "", "CERT");
    Documento("Doc CERT2", "DESPUES", "S", "", "CERT2");
    Edita(1);
    EXPECT_EQ(vista.dqnPresen.Text(), "N");
    EXPECT_EQ(vista.dqnRef.TypeUse(), CK_TypeUse::TForbidden);
    vista.lblTXTDoc.SetCaption("");
    // Row 1 is now CERT2, because the first edit took CERT out of the list.
    Edita(1);
    EXPECT_EQ(vista.dqnPresen.Text(), "S");
    EXPECT_EQ(vista.dqnRef.TypeUse(), CK_TypeUse::TOptional);
}

TEST_P(VistaItem, UnPresupuestoValidoNoSeEdita) {
    Documento("Doc CERT", "ANTES", "N", "", "CERT");
    vista.PresupValido = true;
    Edita(1);
    EXPECT_EQ(vista.lstBody.ItemCount(), 1);
    EXPECT_EQ(vista.lblTXTDoc.Caption(), "");
    // A second double click while a document is in edit does nothing either.
    vista.PresupValido = false;
    Documento("Doc FACT", "ANTES", "S", "", "FACT");
    // The first double click takes CERT out, which leaves FACT as row 1. The second is aimed at
    // FACT and must be ignored, or CERT would be lost from the edit fields.
    Edita(1);
    Edita(1);
    EXPECT_EQ(vista.lstBody.ItemCount(), 1);
    EXPECT_EQ(vista.lblTXTDoc.Caption(), "CERT");
}

TEST_P(VistaItem, AceptarVerificaLosDocumentosYValidaElItem) {
    Documento("Doc CERT", "ANTES", " ", "", "CERT");
    // The handler runs while InitForm shows the form modally, so it has to be registered before
    // that call.
    host.OnModal("frmPresup", [&](forms::Form&) {
        vista.cmdOk_Click();
        // A blank presence counts as unsettled: OK names the document in its message and leaves
        // the form open.
        EXPECT_EQ(Mensaje(), 2151);
        EXPECT_NE(host.LastBox().prompt.find("Mensaje 2151 - Doc CERT"), std::string::npos);
        EXPECT_TRUE(vista.Visible());
        // Settling the presence is enough for the second OK to close the form and end the modal
        // run.
        vista.lstBody.Item(1).SetSubItem(2, "N");
        vista.cmdOk_Click();
    });
    vista.PresupValido = false;
    vista.InitForm();
    EXPECT_FALSE(vista.Visible());
    EXPECT_TRUE(vista.PresupValido);
    EXPECT_FALSE(vista.Cancel);
    EXPECT_EQ(item.gAraCall.CArtStuDev, "V");
    EXPECT_EQ(item.gAraCall.CArtEta, "V");

    // Cancel changes nothing of the item.
    item.gAraCall.CArtStuDev = "I";
    host.OnModal("frmPresup", [&](forms::Form&) { vista.cmdCancel.UserClick(); });
    // The accepted run left this true; it is put back so that the second opening starts from a
    // budget not yet valid.
    vista.PresupValido = false;
    vista.InitForm();
    EXPECT_TRUE(vista.Cancel);
    EXPECT_EQ(item.gAraCall.CArtStuDev, "I");
}

// ---- The cover budget view ----

class VistaCaratulaBase : public Vistas {
  protected:
    using Vistas::Vistas;
    // Here the required answers come from gDoc, one variable per document code: CSI asks for SI,
    // CNO for NO, and FACT and CERT leave it open. The form is loaded before its lists are filled.
    void SetUp() override {
        Vistas::SetUp();
        vista.Load();
        vista.gDoc = com::Create<melquin::IVars>(melquin::kProgIdVars);
        vista.gDoc->AddVar("FACT", "", "");
        vista.gDoc->AddVar("CERT", "", "");
        vista.gDoc->AddVar("CSI", "SI", "");
        vista.gDoc->AddVar("CNO", "NO", "");
        Concepto("IVA", "1.234,00");
        Concepto("DIE", "*");
        for (const char* c : {"FACT", "CERT", "CSI", "CNO"}) Documento(c, "", "");
    }
    void Concepto(const std::string& texto, const std::string& importe) {
        forms::ListItem& f = vista.lstLQA.AddItem(texto);
        f.SetSubItem(1, importe);
        // Each column gets a different text, so that a column lost or swapped when the list is put
        // back shows in the comparison.
        for (int i = 2; i <= 5; ++i) f.SetSubItem(i, "c" + std::to_string(i));
    }
    void Documento(const std::string& codigo, const std::string& presencia,
                   const std::string& referencia) {
        forms::ListItem& f = vista.lstDVD.AddItem("Doc " + codigo);
        f.SetSubItem(1, "ANTES");
        f.SetSubItem(2, presencia);
        f.SetSubItem(3, referencia);
        f.SetSubItem(4, codigo);
    }
    // Copies a list as text, row by row. The row's own text is column 0, so the sub-items run from
    // 1 to ColumnCount - 1.
    static std::vector<std::vector<std::string>> Lineas(const forms::ListView& l) {
        std::vector<std::vector<std::string>> r;
        for (int i = 1; i <= l.ItemCount(); ++i) {
            std::vector<std::string> linea{l.Item(i).Text()};
            for (int c = 1; c < l.ColumnCount(); ++c) linea.push_back(l.Item(i).SubItem(c));
            r.push_back(linea);
        }
        return r;
    }
    // Rows count from 1, so 0 means that the document is not in the list, as happens while it is
    // in edit.
    int Fila(const std::string& codigo) const {
        for (int i = 1; i <= vista.lstDVD.ItemCount(); ++i)
            if (vista.lstDVD.Item(i).SubItem(4) == codigo) return i;
        return 0;
    }
    // The document must be in the list: for a missing one Fila gives 0, which is not a row.
    // Looking it up by code is needed because an edited row comes back at the end.
    void Edita(const std::string& codigo) {
        vista.lstDVD.SetSelectedItem(&vista.lstDVD.Item(Fila(codigo)));
        vista.lstDVD_DblClick();
    }

    budget::frmPresupLQA vista;
};

class VistaCaratula : public testsupport::OnEngine<VistaCaratulaBase> {};

TEST_P(VistaCaratula, InsertarControlaCadaDocumento) {
    struct Caso {
        const char* nombre;
        const char* codigo;
        const char* presencia;
        const char* referencia;
        int mensaje;
    };
    // CERT has no required answer, so "N" passes for it, while CSI and CNO refuse the opposite of
    // theirs with 71. FACT may not be left out, because its moment is 1.
    const Caso casos[] = {
        {"presence empty", "CERT", "", "", 2202},
        {"not a TABON code", "CERT", "X", "", 2150},
        {"not presented against a SI", "CSI", "N", "", 71},
        {"presented against a NO", "CNO", "S", "R", 71},
        // Presence yes makes the reference obligatory: the form's validation refuses it first.
        {"presented without reference", "CERT", "S", "", -1},
        {"a required document not presented", "FACT", "N", "", 2230},
        {"any answer passes with either code", "CERT", "N", "", 0},
        {"presented with its reference", "FACT", "S", "R9", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Ends the edit that a refused case left open, so that the next double click is accepted.
        vista.lblDvdDoc.SetCaption("");
        Edita(c.codigo);
        EXPECT_EQ(Fila(c.codigo), 0);
        EXPECT_FALSE(vista.cmdOk.Enabled());
        vista.dqnPresen.SetText(c.presencia);
        vista.dqnRef.SetText(c.referencia);
        host.ClearRecord();
        vista.cmdInsert_Click();
        EXPECT_EQ(Mensaje(), c.mensaje);
        if (c.mensaje != 0) {
            EXPECT_EQ(vista.lblDvdDoc.Caption(), c.codigo);
            Documento(c.codigo, "", "");  // the line back for the next case
            continue;
        }
        // An accepted document goes to the last row. The test stops here on a failure because the
        // next line needs a valid row number.
        ASSERT_EQ(Fila(c.codigo), vista.lstDVD.ItemCount());
        const forms::ListItem& l = vista.lstDVD.Item(Fila(c.codigo));
        EXPECT_EQ(l.SubItem(2), c.presencia);
        EXPECT_EQ(l.SubItem(3), c.referencia);
        EXPECT_EQ(vista.lblDvdDoc.Caption(), "");
        EXPECT_FALSE(vista.cmdInsert.Enabled());
        EXPECT_TRUE(vista.cmdOk.Enabled());
    }
}

// Presence "N" removes a reference already typed and bars the field. "S" makes it obligatory,
// where the item view leaves it optional; this is why a missing reference is refused by the field
// here and by message 2203 there.
TEST_P(VistaCaratula, NoPresentadoBorraLaReferencia) {
    Edita("CERT");
    vista.dqnRef.SetText("R1");
    vista.dqnPresen.SetText("N");
    bool cancel = false;
    vista.dqnPresen_ValidateText(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(vista.dqnRef.Text(), "");
    EXPECT_EQ(vista.dqnRef.TypeUse(), CK_TypeUse::TStriking);
    vista.dqnPresen.SetText("S");
    vista.dqnPresen_ValidateText(cancel);
    EXPECT_EQ(vista.dqnRef.TypeUse(), CK_TypeUse::TObligatory);
}

TEST_P(VistaCaratula, AceptarExigeCadaLineaResuelta) {
    struct Caso {
        const char* nombre;
        std::vector<std::vector<const char*>> lineas;  // code, presence
        int mensaje;
    };
    // In the first case CERT passes, since it need not be presented, and the empty presence of CSI
    // gives 2200. An "N" for FACT is settled but not allowed, hence 2230. An empty list has
    // nothing to refuse.
    const Caso casos[] = {
        {"a line never settled", {{"CERT", "N"}, {"CSI", ""}, {"FACT", ""}}, 2200},
        {"a required document not presented", {{"FACT", "N"}}, 2230},
        {"all settled", {{"FACT", "S"}, {"CERT", "N"}}, 0},
        {"no documents", {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vista.lstDVD.Clear();
        // Every line has a reference, so a refusal can come from the presence alone.
        for (const auto& l : c.lineas) Documento(l[0], l[1], "R");
        host.OnModal("frmPresupLQA", [&](forms::Form&) {
            // InitForm must clear the flag before it shows the form. The test sets it to true
            // beforehand, so a value merely left over would be noticed.
            EXPECT_FALSE(budget::frmPresupGral::gOkLQA);
            host.ClearRecord();
            vista.cmdOk.UserClick();
            EXPECT_EQ(Mensaje(), c.mensaje);
            // A refused OK leaves the form open, and the modal run has to be ended by Cancel,
            // which keeps the flag false.
            if (vista.Visible()) vista.cmdCancel.UserClick();
        });
        budget::frmPresupGral::gOkLQA = true;
        vista.InitForm();
        EXPECT_EQ(budget::frmPresupGral::gOkLQA, c.mensaje == 0);
    }
}

TEST_P(VistaCaratula, CancelarDevuelveAmbasListas) {
    // Both lists are copied before the form opens; Cancel has to bring back rows, columns and
    // order exactly as they were here.
    const auto lqa = Lineas(vista.lstLQA);
    const auto dvd = Lineas(vista.lstDVD);
    host.OnModal("frmPresupLQA", [&](forms::Form&) {
        // CERT is edited and inserted again, which changes its presence and moves it to the end,
        // so that Cancel has both a value and an order to undo.
        Edita("CERT");
        vista.dqnPresen.SetText("N");
        vista.cmdInsert_Click();
        Edita("FACT");  // taken out and never put back
        // A concept is removed too, since Cancel must restore this list as well as the documents.
        vista.lstLQA.RemoveItem(1);
        vista.cmdCancel.UserClick();
    });
    vista.InitForm();
    EXPECT_EQ(Lineas(vista.lstLQA), lqa);
    EXPECT_EQ(Lineas(vista.lstDVD), dvd);
    EXPECT_FALSE(budget::frmPresupGral::gOkLQA);

    // An empty list at opening is left as it is.
    vista.lstDVD.Clear();
    host.OnModal("frmPresupLQA", [&](forms::Form&) { vista.cmdCancel.UserClick(); });
    vista.InitForm();
    EXPECT_EQ(vista.lstDVD.ItemCount(), 0);
    // The concepts still come back whole when the other list was empty at opening.
    EXPECT_EQ(Lineas(vista.lstLQA), lqa);
}

TEKAL_ON_BOTH_ENGINES(VistaItem);
TEKAL_ON_BOTH_ENGINES(VistaCaratula);

}  // namespace
