// The documents frame of the total validation in the scripted host: moving between the
// waiting items, opening and confirming a document, the refusals (71, 2230, 2150), the
// check of every waiting item at "&Aceptar", and what "&Aceptar" writes and uploads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/frmErroresComp.h"
#include "core/later/BatchFnc.h"
#include "core/testing/base_caida.h"
#include "core/testing/caja_con_pista.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "dorquin/dorquin.h"
#include "items/BatchFnc.h"
#include "items/CAraCallCampos.h"
#include "items/PresupDoc.h"
#include "items/frmBatchDocs.h"
#include "testsupport/scripted_host.h"

namespace {

// The one declaration used by these tests: it goes into Globales::gIddt, the ART rows and the
// seeded DVD row, so what the frame reads and writes meets the same key.
constexpr const char* kDdtBatchdocs = "24001IC04000001K";

using Filas = std::vector<std::vector<std::string>>;

// The total validation form as far as the frame needs it.
class Validacion : public forms::Form {
  public:
    // The Form base is complete before the member docs is built, so the frame can take *this as
    // its parent in the initializer below.
    Validacion() : forms::Form("frmBatch") { SetClientSize(9510, 5250); }
    items::frmBatchDocs docs{*this};
};

// Scripts the frame's surroundings: real tables and the real presence rule, but recorders for the
// upload and the cover adjustment. It holds no test itself, because it is run both on the two
// engines (BatchDocs) and on the server alone (BatchDocsEnElServidor).
class BatchDocsBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        // The base goes first because every row below is inserted through its tdb.
        coretest::CoreDb::SetUp();
        Globales::gIddt = kDdtBatchdocs;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        // The log goes under the test database's own root folder, so a run that writes it touches
        // no shared path.
        Globales::gPathBatchLog = (tdb.Root().Path() / "BATCHLOG.LOG").string();
        // Each Ptr row is a list name, a position, a code and a text. The STADDT text is what the
        // frame's caption shows as "Estado: INVALIDO" for the ART rows stored with "I", and the
        // position within DOCMOM decides the preset presence.
        Ptr("TABON", 1, "S", "Si");
        Ptr("TABON", 2, "N", "No");
        Ptr("STADDT", 2, "I", "INVALIDO");
        Ptr("DOCMOM", 1, "P", "Previo");
        Ptr("DOCMOM", 2, "D", "Posterior");
        // PREV must be presented before the clearance; FACT may come later.
        for (auto [cdoc, mom] : {std::pair{"PREV", "P"}, std::pair{"FACT", "D"}})
            tdb.Insert("DOC", {{"CDOC", cdoc},
                               {"CDOCMOM", mom},
                               {"CDOCGAR", "N"},
                               {"DDOCINI", rt::Date(2000, 1, 1)},
                               {"DDOCFIN", rt::Date(9999, 1, 1)}});
        // Each message carries its own number ("Mensaje 71"), so the text of a box proves which
        // rule refused.
        for (int n : {71, 2150, 2217, 2230})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // The gap between 0002 and 0005 shows that a move looks for the next waiting item and
        // doesn't add one to the number. Both state columns start at "I", so that a later "V" can
        // only come from the accept.
        for (const char* nart : {"0001", "0002", "0005"})
            tdb.Insert(
                "ART",
                {{"IDDT", kDdtBatchdocs}, {"NART", nart}, {"CARTETA", "I"}, {"CARTSTUDEV", "I"}});

        // The presence rule is the real one, reached through its hook; the two hooks after it get
        // recorders.
        in.Instala(later::BatchFnc::ValidaPresencia, BatchFnc::ValidaPresencia);
        // Stands in for the upload. It notes the incoming error text before overwriting it, which
        // is why the expected entries end in "@0", and fails with 2217 only for the item named in
        // falla. While falla is empty every upload succeeds.
        in.Instala(later::BatchFnc::EnviaItem,
                   [this](const std::string& nart, const std::string& red, std::string& error,
                          bool& flag) {
                       enviados.push_back(nart + "@" + red + "@" + error);
                       flag = true;
                       if (nart != falla) return true;
                       error = "2217";
                       return false;
                   });
        // Notes the three amounts and the tolerance as one line. std::to_string writes six
        // decimals, so a tolerance of 0.09 is recorded as "0.090000".
        in.Instala(later::BatchFnc::AjustaDiferenciasCaratula,
                   [this](const rt::Decimal& fob, const rt::Decimal& flete,
                          const rt::Decimal& seguro, double tolerancia) {
                       ajustes.push_back(fob.ToString() + " " + flete.ToString() + " " +
                                         seguro.ToString() + " " + std::to_string(tolerancia));
                       return false;
                   });
    }
    void TearDown() override {
        // The installed lambdas hold this fixture's address, so they are taken out before anything
        // they use is torn down.
        in.Quita();
        coretest::CoreDb::TearDown();
        Globales::Reinicia();
    }

    // The documents file the run left: NART, NARTEXT, DOCUMENTO, DESCRIP, TAG, PRESENCIA,
    // REFERENCIA, RTAARA per row.
    void Archivo(const Filas& filas) {
        // Builds the record set from nothing and saves it, so a second call gives the frame a new
        // file and doesn't extend the earlier one.
        auto rs = PresupDoc::Nuevo();
        for (const auto& f : filas) {
            rs->AddNew();
            // NART is stored as a number and the other seven columns as text. A row must therefore
            // have eight strings, the first one numeric: stoi throws on anything else, and f[1] to
            // f[7] are read without a bounds check.
            rs->SetValue("NART", rt::Variant(int32_t(std::stoi(f[0]))));
            const char* campos[] = {"NARTEXT",   "DOCUMENTO",  "DESCRIP", "TAG",
                                    "PRESENCIA", "REFERENCIA", "RTAARA"};
            for (size_t i = 0; i < 7; ++i) rs->SetValue(campos[i], rt::Variant(f[i + 1]));
            rs->Update();
        }
        rs->UpdateBatch();
        PresupDoc::Guarda(*rs);
    }
    // Three waiting items, each with its documents.
    void TresItems(const std::string& presencia2 = "N") {
        // Item 1 has one unanswered document and one complete one, item 2 takes its presence from
        // the caller, and item 5 is complete. Only "Factura" of item 1 has to be confirmed before
        // everything can be accepted.
        Archivo({{"1", "0001", "Factura", "Posterior", "FACT", "", "", ""},
                 {"1", "0001", "Permiso", "Previo", "PREV", "S", "P-1", "SI"},
                 {"2", "0002", "Factura", "Posterior", "FACT", presencia2, "", "OTRA"},
                 {"5", "0005", "Factura", "Posterior", "FACT", "S", "F-5", ""}});
    }
    std::vector<std::string> Textos() {
        std::vector<std::string> r;
        // List rows and their sub-items count from 1. The row's text is the description, sub-item
        // 2 the presence and sub-item 3 the reference, as in "Permiso|S|P-1".
        for (int i = 1; i <= f.docs.lstBody.ItemCount(); ++i) {
            const auto& fila = f.docs.lstBody.Item(i);
            r.push_back(fila.Text() + "|" + fila.SubItem(2) + "|" + fila.SubItem(3));
        }
        return r;
    }
    // Opens the list's row with that text as the user does (double click).
    void Abre(const std::string& texto) {
        for (int i = 1; i <= f.docs.lstBody.ItemCount(); ++i)
            if (f.docs.lstBody.Item(i).Text() == texto) {
                // The click comes first so that the row is the selected one when the double click
                // arrives.
                f.docs.lstBody.UserClickItem(f.docs.lstBody.Item(i));
                f.docs.lstBody.UserDblClickItem(f.docs.lstBody.Item(i));
                // Opening takes the row out of the list, so the loop must not go on with a list
                // that has just changed.
                return;
            }
        ADD_FAILURE() << "no row " << texto;
    }
    // Types the presence and leaves it with Tab; types the reference when the focus went
    // there; then "&Insertar".
    void Confirma(const std::string& presencia, const std::string& referencia) {
        auto& d = f.docs;
        // After a refusal the focus may already be in the presence; otherwise it is put there, so
        // that FocusNext really leaves that field and runs its check.
        if (!d.dqnPresen.HasFocus()) d.dqnPresen.SetFocus();
        d.dqnPresen.SetText(presencia);
        f.FocusNext();
        // The reference is typed only if leaving the presence led there. With "N" it is a
        // forbidden field and is passed over, and the text given is not used.
        if (d.dqnRef.HasFocus()) d.dqnRef.SetText(referencia);
        d.cmdInsert.UserClick();
    }
    void Muestra() {
        f.Load();
        f.Show();
        // A failed ASSERT here ends only this helper; the calling test goes on to its next line.
        ASSERT_TRUE(f.docs.Presenta());
    }
    Filas Dvd() {
        Filas r;
        // The order by item and document makes the rows comparable on both engines, whatever order
        // they were written in.
        auto rs = tdb.Query("SELECT * FROM DVD ORDER BY NART, CDVDDOC");
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back({UtilFnc::NzStr(rs->Value("NART")), UtilFnc::NzStr(rs->Value("CDVDDOC")),
                         UtilFnc::NzStr(rs->Value("CDVDPRSDOC")),
                         UtilFnc::NzStr(rs->Value("LDVDREFDOC"))});
        return r;
    }
    // Each text is the box's title, a bar and its prompt, as in "Error|Faltan datos de los
    // documentos - Item: 0002".
    std::vector<std::string> Prompts() { return host.BoxTexts(); }

    // Declared before the form, so the host exists when the form is built and is destroyed after
    // it.
    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    Validacion f;
    std::vector<std::string> enviados;
    std::vector<std::string> ajustes;
    std::string falla;
};

class BatchDocs : public testsupport::OnEngine<BatchDocsBase> {};

TEST_P(BatchDocs, MovesGoToTheNextAndPreviousWaitingItemAndStopAtBothEnds) {
    TresItems();
    Muestra();
    auto& d = f.docs;
    EXPECT_TRUE(d.fraDocs.Visible());
    EXPECT_EQ(d.fraDocs.Caption(), "Documentos - Item: 0001 - Estado: INVALIDO");
    EXPECT_EQ(d.gNartDoc, 1);
    EXPECT_EQ(Textos(), (std::vector<std::string>{"Factura||", "Permiso|S|P-1"}));
    // "&Aceptar" starts disabled and opens with the first move, even one that stays on the same
    // item, which is why the tests below press a move button before they accept.
    EXPECT_FALSE(d.cmdOk.Enabled());
    EXPECT_FALSE(d.cmdInsert.Enabled());

    struct Paso {
        forms::CommandButton* boton;
        int16_t nart;
        std::string caption;
    };
    const Paso pasos[] = {
        {&d.cmdAnt, 1, "0001"},  // already the first: shown again
        {&d.cmdSig, 2, "0002"}, {&d.cmdSig, 5, "0005"}, {&d.cmdSig, 5, "0005"},  // already the last
        {&d.cmdAnt, 2, "0002"}, {&d.cmdAnt, 1, "0001"},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.caption);
        p.boton->UserClick();
        EXPECT_EQ(d.gNartDoc, p.nart);
        EXPECT_EQ(d.fraDocs.Caption(), "Documentos - Item: " + p.caption + " - Estado: INVALIDO");
        EXPECT_TRUE(d.cmdOk.Enabled());
        // A move must leave no text filter on gRsDocs; with one left behind, the next move would
        // see the rows of a single item and find no neighbour.
        EXPECT_FALSE(d.gRsDocs->Filter().IsString());
    }
    EXPECT_EQ(Textos(), (std::vector<std::string>{"Factura||", "Permiso|S|P-1"}));
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(BatchDocs, AConfirmedDocumentComesBackLastAndIsSavedForItsItemOnly) {
    TresItems();
    Muestra();
    auto& d = f.docs;
    Abre("Factura");
    EXPECT_EQ(d.lblTXTDoc.Caption(), "FACT");
    EXPECT_EQ(d.lblTXTDesc.Caption(), "Factura");
    EXPECT_EQ(Textos(), (std::vector<std::string>{"Permiso|S|P-1"}));
    // While a document is open neither a move nor the accept is possible, so its typed values
    // can't be lost by changing the item.
    EXPECT_FALSE(d.cmdAnt.Enabled() || d.cmdSig.Enabled() || d.cmdOk.Enabled());
    EXPECT_TRUE(d.cmdInsert.Enabled());
    // The moment "Posterior" is option 2 of DOCMOM: not presented is preset.
    EXPECT_EQ(d.dqnPresen.Text(), "N");
    EXPECT_EQ(d.dqnRef.TypeUse(), dorquin::CK_TypeUse::TForbidden);
    // A double click while a document is open does nothing.
    Abre("Permiso");
    EXPECT_EQ(d.lblTXTDoc.Caption(), "FACT");

    Confirma("S", "F-0001");
    // The text after << is evaluated only when the check fails, that is when there is at least one
    // box, so Prompts()[0] never indexes an empty vector here.
    EXPECT_EQ(host.Boxes().size(), 0u) << Prompts()[0];
    EXPECT_EQ(Textos(), (std::vector<std::string>{"Permiso|S|P-1", "Factura|S|F-0001"}));
    EXPECT_EQ(d.lblTXTDoc.Caption(), "");
    EXPECT_TRUE(d.cmdOk.Enabled() && d.cmdSig.Enabled());
    EXPECT_FALSE(d.cmdInsert.Enabled());

    // Reads the file again from disk: "&Insertar" has already saved the answer, before any accept.
    // The file keeps its own order, with FACT first, although the list shows the confirmed row
    // last.
    auto rs = PresupDoc::Abre();
    Filas filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas.push_back({UtilFnc::NzStr(rs->Value("NART")), UtilFnc::NzStr(rs->Value("TAG")),
                         UtilFnc::NzStr(rs->Value("PRESENCIA")),
                         UtilFnc::NzStr(rs->Value("REFERENCIA"))});
    EXPECT_EQ(filas, (Filas{{"1", "FACT", "S", "F-0001"},
                            {"1", "PREV", "S", "P-1"},
                            {"2", "FACT", "N", ""},
                            {"5", "FACT", "S", "F-5"}}));
    // Away and back: the list is rebuilt from the file.
    d.cmdSig.UserClick();
    d.cmdAnt.UserClick();
    EXPECT_EQ(Textos(), (std::vector<std::string>{"Factura|S|F-0001", "Permiso|S|P-1"}));
}

TEST_P(BatchDocs, PresenceAgainstTheAnswerOrARequiredDocumentIsRefusedAndStaysOpen) {
    Archivo({{"1", "0001", "Permiso", "Previo", "PREV", "", "", ""},
             {"1", "0001", "Factura", "Posterior", "FACT", "S", "F", "SI"}});
    Muestra();
    auto& d = f.docs;
    struct Caso {
        std::string fila;
        std::string presencia;
        std::string caja;
    };
    // Three different rules: FACT was answered "SI" in RTAARA, so "N" contradicts it (71); PREV
    // belongs before the clearance and can't be missing (2230); "X" is no presence at all (2150).
    const Caso casos[] = {
        {"Factura", "N", "Sistema Informático Novra - Error|71 - Mensaje 71"},
        {"Permiso", "N", "Sistema Informático Novra - Error|2230 - Mensaje 2230"},
        {"Permiso", "X", "Sistema Informático Novra - Error|2150 - Mensaje 2150"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        host.ClearRecord();
        // "Permiso" is opened twice: the second case leaves it confirmed and back in the list,
        // where the third one finds it.
        Abre(c.fila);
        Confirma(c.presencia, "");
        ASSERT_FALSE(Prompts().empty());
        EXPECT_EQ(Prompts()[0], c.caja);
        EXPECT_EQ(d.lblTXTDoc.Caption(), c.fila == "Factura" ? "FACT" : "PREV");
        EXPECT_TRUE(d.cmdInsert.Enabled());
        // Put right, the document goes back into the list.
        host.ClearRecord();
        Confirma("S", "R-1");
        EXPECT_TRUE(host.Boxes().empty()) << Prompts()[0];
        EXPECT_EQ(d.lblTXTDoc.Caption(), "");
    }
}

TEST_P(BatchDocs, AcceptNamesTheFirstWaitingItemWithIncompleteDocuments) {
    struct Caso {
        Filas archivo;
        std::string caja;
    };
    const Caso casos[] = {
        {{{"1", "0001", "Factura", "Posterior", "FACT", "S", "F-1", ""},
          {"2", "0002", "Factura", "Posterior", "FACT", "", "", ""}},
         "Error|Faltan datos de los documentos - Item: 0002"},
        // Presented with no reference, as the declaration stored it; never opened.
        {{{"1", "0001", "Factura", "Posterior", "FACT", "N", "", ""},
          {"2", "0002", "Factura", "Posterior", "FACT", "S", "", ""}},
         "Error|Faltan datos de los documentos - Item: 0002"},
        {{{"1", "0001", "Factura", "Posterior", "FACT", "N", "", ""},
          {"2", "0002", "Permiso", "Previo", "PREV", "N", "", ""}},
         "Error|Mensaje 2230 - PREV - Item: 0002"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        // Each case has its own form, because the frame reads the file when it is presented.
        Validacion otra;
        host.ClearRecord();
        Archivo(c.archivo);
        otra.Load();
        otra.Show();
        ASSERT_TRUE(otra.docs.Presenta());
        otra.docs.cmdSig.UserClick();  // "&Aceptar" becomes available
        otra.docs.cmdAnt.UserClick();
        otra.docs.cmdOk.UserClick();
        EXPECT_EQ(Prompts(), std::vector<std::string>{c.caja});
        // A refused accept keeps the form open and the view on item 1, although the box names item
        // 2.
        EXPECT_TRUE(otra.IsLoaded());
        EXPECT_EQ(otra.docs.gNartDoc, 1);
        otra.Unload();
    }
    EXPECT_TRUE(Dvd().empty());
    EXPECT_TRUE(enviados.empty());
}

TEST_P(BatchDocs, AcceptWritesEveryDocumentAndUploadsEachItemOnceGoingOnAfterAFailure) {
    // The same declaration, item and document as the first row to be written, with another
    // presence and reference: it must be changed in place and not doubled.
    tdb.Insert("DVD", {{"IDVD", kDdtBatchdocs},
                       {"NART", "0001"},
                       {"CDVDDOC", "FACT"},
                       {"CDVDPRSDOC", "N"},
                       {"LDVDREFDOC", "VIEJA"}});
    TresItems();
    Muestra();
    items::CAraCallCampos caratula;
    caratula.MDDTFOB = rt::Decimal::Parse("1000.5");
    caratula.MDDTFLE = 20;
    caratula.MDdtAss = rt::Decimal::Parse("3.25");
    f.docs.gAraCall = &caratula;
    f.docs.gIdRed = "RED7";
    // The middle item fails, so the upload of 0005 proves that the run goes on afterwards.
    falla = "0002";
    Abre("Factura");
    Confirma("S", std::string(39, 'R'));
    // Registered before the accept, because the error form opens modally inside that click and has
    // to be closed from here for the click to return.
    host.OnModal("frmErroresComp", [](forms::Form& e) {
        auto& lista = static_cast<frmErroresComp&>(e).lstErr;
        ASSERT_EQ(lista.ItemCount(), 1);
        EXPECT_EQ(
            lista.Item(1).Text() + "|" + lista.Item(1).SubItem(1) + "|" + lista.Item(1).SubItem(2),
            "0002|Enviando Datos al Servidor|2217 - Mensaje 2217");
        static_cast<frmErroresComp&>(e).cmdOk.UserClick();
    });
    f.docs.cmdOk.UserClick();

    EXPECT_TRUE(host.Boxes().empty()) << Prompts()[0];
    // The item's existing row is updated in place; one row per document.
    EXPECT_EQ(Dvd(), (Filas{{"0001", "FACT", "S", std::string(39, 'R')},
                            {"0001", "PREV", "S", "P-1"},
                            {"0002", "FACT", "N", ""},
                            {"0005", "FACT", "S", "F-5"}}));
    EXPECT_EQ(enviados, (std::vector<std::string>{"0001@RED7@0", "0002@RED7@0", "0005@RED7@0"}));
    auto art = tdb.Query("SELECT NART, CARTETA, CARTSTUDEV FROM ART ORDER BY NART");
    std::vector<std::string> estados;
    for (; !art->Eof(); art->MoveNext())
        estados.push_back(UtilFnc::NzStr(art->Value("NART")) +
                          UtilFnc::NzStr(art->Value("CARTETA")) +
                          UtilFnc::NzStr(art->Value("CARTSTUDEV")));
    // Only the items whose upload succeeded turn to "V" in both columns; 0002 keeps "I" and stays
    // waiting.
    EXPECT_EQ(estados, (std::vector<std::string>{"0001VV", "0002II", "0005VV"}));
    ASSERT_EQ(host.Forms().size(), 2u);
    EXPECT_EQ(host.Forms()[1].name, "frmErroresComp");
    EXPECT_EQ(ajustes, (std::vector<std::string>{"1000.5 20 3.25 0.090000"}));
    // A failed upload is reported in the error form but doesn't keep the validation open.
    EXPECT_FALSE(f.IsLoaded());
}

TEST_P(BatchDocs, AFailingDocumentRowWritesNoneAndUploadsNothing) {
    // A code longer than DVD's column: the second row fails, the first is rolled back.
    Archivo({{"1", "0001", "Factura", "Posterior", "FACT", "S", "F-1", ""},
             {"2", "0002", "Otro", "Posterior", "CODIGO-DEMASIADO-LARGO", "N", "", ""}});
    Muestra();
    items::CAraCallCampos caratula;
    f.docs.gAraCall = &caratula;
    // The move is what enables "&Aceptar"; both items are checked wherever the view stands.
    f.docs.cmdSig.UserClick();
    f.docs.cmdOk.UserClick();
    ASSERT_EQ(host.Boxes().size(), 1u);
    // rfind with position 0 tests the beginning only, since the rest of the text comes from the
    // database engine and differs between the two.
    EXPECT_EQ(host.Boxes()[0].prompt.rfind("Error: ", 0), 0u) << host.Boxes()[0].prompt;
    EXPECT_TRUE(Dvd().empty());
    EXPECT_TRUE(enviados.empty());
    EXPECT_TRUE(f.IsLoaded());
}

TEKAL_ON_BOTH_ENGINES(BatchDocs);

// Runs on the server alone, because the test has to stop it and bring it back.
class BatchDocsEnElServidor : public testsupport::ServerOnly<BatchDocsBase> {};

// A presence left with the server stopped: the first leaving shows one box with what to check
// and keeps the focus, the second lets it go with no box; "&Insertar" checks it again (one
// box, the document still open), and once the server is back "&Insertar" checks it again and
// the rule refuses the value with its own message, the focus back in the presence.
TEST_F(BatchDocsEnElServidor, APresenceLeftWithTheServerStoppedStopsOnceAndInsertChecksItAgain) {
    TresItems();
    Muestra();
    auto& d = f.docs;
    Abre("Factura");
    ASSERT_TRUE(d.dqnPresen.HasFocus());
    d.dqnPresen.SetText("X");
    host.ClearRecord();
    {
        // The server is down for as long as this object lives; the closing brace brings it back
        // for the last "&Insertar".
        coretest::BaseCaida caida;
        f.UserPressKey(forms::key::Tab);
        // Checks for exactly one box and leaves the record empty, on which the check for no box
        // after the second leaving relies.
        coretest::UnaCajaConLaPista(host);
        EXPECT_TRUE(d.dqnPresen.HasFocus());
        // The second leaving goes by SetFocus and not by Tab: the value already warned about is
        // let go either way, unchecked until "&Insertar".
        d.lstBody.SetFocus();
        EXPECT_FALSE(d.dqnPresen.HasFocus());
        EXPECT_TRUE(host.Boxes().empty()) << Prompts().front();
        d.cmdInsert.UserClick();
        coretest::UnaCajaConLaPista(host);
        EXPECT_EQ(d.lblTXTDoc.Caption(), "FACT");
    }
    d.cmdInsert.UserClick();
    ASSERT_EQ(Prompts().size(), 1u) << testing::PrintToString(Prompts());
    EXPECT_EQ(Prompts()[0], "Sistema Informático Novra - Error|2150 - Mensaje 2150");
    EXPECT_TRUE(d.dqnPresen.HasFocus());
    EXPECT_EQ(d.lblTXTDoc.Caption(), "FACT");
}

}  // namespace
