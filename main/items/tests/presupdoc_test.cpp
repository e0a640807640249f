// The budget documents file: what the budgets of a run append, read back from the file as
// it was saved; the look-ups behind each row; the item question; filters that quote their
// values; and the documents list on screen (fill, insert or update, completeness).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ado/types.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/testing/core_db.h"
#include "forms/listview.h"
#include "items/CAraCall.h"
#include "items/PresupDoc.h"
#include "items/tests/registro.h"
#include "melquin/melquin.h"
#include "rt/error.h"
#include "rt/folders.h"

namespace {

// The declaration under test. SetUp puts it in gIddt, and the DVD rows carry it in IDVD, so that
// the look-ups find them.
constexpr const char* kDdt = "24001IC04000001K";

// The documents list's layout: four columns and the hidden answer.
void Columnas(forms::ListView& lista) {
    for (const char* c : {"Documento a Presentar", "Descripción", "Presencia", "Referencia"})
        lista.AddColumn(c);
    // The fifth column has width 0: the tariff's answer is kept in sub-item 4 without being seen.
    lista.AddColumn("", 0);
}

// A tariff call whose budget answered with the documents given.
class Llamada : public itemstest::Registro {
  public:
    // `nart` is the stored item number and `numero` the one shown; the tests give them different
    // values to tell them apart. Each document is code, answer and reference, and needs all three
    // strings, since they are read by index without a check.
    Llamada(std::string nart, std::string numero,
            std::vector<std::vector<std::string>> documentos) {
        Nart = std::move(nart);
        nartext = std::move(numero);
        for (const auto& d : documentos) Documentos()->AddVar(d[0], d[1], d[2]);
    }
};

// Holds the data the tests share: one document known to DOC, two moments and three error messages.
// Codes such as XX1 are left out on purpose, to reach the fallbacks.
class PresupDocTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        melquin::RegisterClasses();
        Globales::gIddt = kDdt;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        // FACT has moment "D" and so reads "Posterior al despacho". A code that DOC does not know
        // is expected to show the text of option 1.
        Ptr("DOCMOM", 1, "P", "Previo al despacho");
        Ptr("DOCMOM", 2, "D", "Posterior al despacho");
        tdb.Insert("DOC", {{"CDOC", "FACT"},
                           {"LDOCDESC", "Factura comercial"},
                           {"CDOCMOM", "D"},
                           {"CDOCGAR", "N"},
                           {"DDOCINI", rt::Date(2000, 1, 1)},
                           {"DDOCFIN", rt::Date(9999, 1, 1)}});
        // DocsCompletos is expected to raise these numbers; the stored texts let its test
        // recognise the message, as in "Mensaje 2151 - Dos".
        for (int n : {1013, 2151, 2230})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
    }
    void TearDown() override {
        coretest::CoreDb::TearDown();
        // The globals outlive a test, so they are put back for the next one.
        Globales::Reinicia();
    }

    // Every row of the file as saved: NART, NARTEXT, DOCUMENTO, DESCRIP, TAG, PRESENCIA,
    // REFERENCIA, RTAARA.
    std::vector<std::vector<std::string>> Filas() {
        // The file is opened anew on each call, so the rows come from what was saved and not from
        // a recordset still in memory. The order of the fields matters, as the expected rows are
        // compared by position.
        auto rs = PresupDoc::Abre();
        std::vector<std::vector<std::string>> filas;
        for (; !rs->Eof(); rs->MoveNext()) {
            std::vector<std::string> f;
            for (long i = 0; i < rs->Fields().Count(); ++i)
                f.push_back(UtilFnc::NzStr(rs->Fields()[i].Value()));
            filas.push_back(f);
        }
        return filas;
    }
};

class PresupDocTest : public testsupport::OnEngine<PresupDocTestBase> {};

// Three budgets are saved one after another. Stored number and shown number differ in the last
// two, so a mix-up of NART and NARTEXT would show: item "0003" is shown as "0012", and the next
// has "0012" as its stored number.
TEST_P(PresupDocTest, BudgetsAppendTheirDocumentsInRunOrderWithStoredValuesAndFallbacks) {
    tdb.Insert("DVD", {{"IDVD", kDdt},
                       {"NART", "0003"},
                       {"CDVDDOC", "FACT"},
                       {"CDVDPRSDOC", "N"},
                       {"LDVDREFDOC", "F-0001-778"}});
    // The first budgeted item asks for none: the file exists and holds no row.
    Llamada primero("0001", "0001", {});
    ASSERT_TRUE(BatchFnc::GuardaDocsPresup(primero));
    ASSERT_TRUE(PresupDoc::Existe());
    EXPECT_TRUE(Filas().empty());
    EXPECT_FALSE(BatchFnc::TieneDocs("0001"));

    Llamada segundo("0003", "0012",
                    {{"FACT", "SI", "T-9"}, {"XX1", "TAL VEZ", ""}, {"XX2", "NO", "T-2"}});
    ASSERT_TRUE(BatchFnc::GuardaDocsPresup(segundo));
    // 39 characters is the full size of REFERENCIA, checked below; the reference must come back
    // uncut.
    const std::string referencia39(39, 'R');
    Llamada tercero("0012", "0013", {{"XX1", "", referencia39}});
    ASSERT_TRUE(BatchFnc::GuardaDocsPresup(tercero));

    using F = std::vector<std::string>;
    // The answer decides the presence: "SI" gives "S" even over the stored "N", and "NO" gives
    // "N". The budget's reference is used where DVD has none, so XX2 keeps "T-2" while FACT loses
    // "T-9". XX1 appears under two items and stays as two rows.
    EXPECT_EQ(
        Filas(),
        (std::vector<F>{
            // Stored presence replaced by the answer "SI"; the stored reference wins.
            {"3", "0012", "Factura comercial", "Posterior al despacho", "FACT", "S", "F-0001-778",
             "SI"},
            // Unknown to DOC; another answer keeps the (empty) stored presence.
            {"3", "0012", "Sin Descripción", "Previo al despacho", "XX1", "", "", "TAL VEZ"},
            {"3", "0012", "Sin Descripción", "Previo al despacho", "XX2", "N", "T-2", "NO"},
            {"12", "0013", "Sin Descripción", "Previo al despacho", "XX1", "", referencia39, ""},
        }));
    // NART is kept as a number, so "0003" is read back as "3" and leading zeros do not count.
    auto rs = PresupDoc::Abre();
    EXPECT_EQ(rs->Fields()["NART"].Type(), ado::adInteger);
    EXPECT_EQ(rs->Fields()["REFERENCIA"].DefinedSize(), 39);
    EXPECT_TRUE(BatchFnc::TieneDocs("0003"));
    EXPECT_TRUE(BatchFnc::TieneDocs("0012"));
    EXPECT_FALSE(BatchFnc::TieneDocs("0002"));
}

TEST_P(PresupDocTest, TheFileGoesToTheInstallationFolderElseTheTekalFolder) {
    EXPECT_EQ(PresupDoc::Ruta(), rt::folders::Root() / "PRESUPDOC.TEKAL");
    const auto exe = tdb.Root().Path() / "exe";
    // The folder must exist before the file can be saved in it.
    std::filesystem::create_directories(exe);
    Globales::gPathPresupDoc = (exe / "PRESUPDOC.TEKAL").string();
    Llamada item("0001", "0001", {{"FACT", "SI", ""}});
    ASSERT_TRUE(BatchFnc::GuardaDocsPresup(item));
    EXPECT_TRUE(std::filesystem::exists(exe / "PRESUPDOC.TEKAL"));
    // The file must be in one place: a copy left in the default folder would mean that the path
    // was ignored.
    EXPECT_FALSE(std::filesystem::exists(rt::folders::Root() / "PRESUPDOC.TEKAL"));
}

TEST_P(PresupDocTest, AnUnreadableFileIsRaisedAndKeepsItsContent) {
    // The stream is a temporary, so the text is written and the file closed before the next
    // statement.
    std::ofstream(PresupDoc::Ruta()) << "no es un registro";
    Llamada item("0001", "0001", {{"FACT", "SI", ""}});
    // SourceOf gives the source of the error raised by the call; its end names the method that
    // passed it on.
    EXPECT_TRUE(coretest::EndsWith(coretest::SourceOf([&] { BatchFnc::GuardaDocsPresup(item); }),
                                   " - BatchFnc.GuardaDocsPresup"));
    std::ifstream in(PresupDoc::Ruta());
    std::string contenido((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(contenido, "no es un registro");
    EXPECT_TRUE(coretest::EndsWith(coretest::SourceOf([] { BatchFnc::TieneDocs("0001"); }),
                                   " - BatchFnc.TieneDocs"));
    PresupDoc::Borra();
    EXPECT_FALSE(PresupDoc::Existe());
    // A missing file is also an error for TieneDocs, while GuardaDocsPresup creates the file when
    // there is none.
    EXPECT_TRUE(coretest::EndsWith(coretest::SourceOf([] { BatchFnc::TieneDocs("0001"); }),
                                   " - BatchFnc.TieneDocs"));
}

TEST_P(PresupDocTest, FiltersAndLookUpsTakeAQuoteInAValueAsText) {
    // A code with a quote is stored in DVD and found by its exact text.
    tdb.Insert("DVD", {{"IDVD", kDdt},
                       {"NART", "0001"},
                       {"CDVDDOC", "O'B"},
                       {"CDVDPRSDOC", "S"},
                       {"LDVDREFDOC", "R1"}});
    std::string desc, momento, presencia, referencia;
    BatchFnc::DatosDocItem("0001", "O'B", desc, momento, presencia, referencia);
    EXPECT_EQ(presencia, "S");
    EXPECT_EQ(referencia, "R1");
    // Pasted into a query as it stands, this value would turn the condition true for other rows.
    // The empty presence shows both that nothing matched and that the "S" of the call before was
    // cleared.
    BatchFnc::DatosDocItem("0001", "x' OR '1'='1", desc, momento, presencia, referencia);
    EXPECT_EQ(presencia, "");

    Llamada item("0001", "0001", {{"O'B", "SI", ""}, {"OTRO", "NO", ""}});
    ASSERT_TRUE(BatchFnc::GuardaDocsPresup(item));
    auto rs = PresupDoc::Abre();
    struct Caso {
        std::string tag;
        long filas;
    };
    // Just the exact code may match. The second value would let other rows through if its quotes
    // ended the text early, and the third is a lone quote.
    for (const Caso& c : {Caso{"O'B", 1}, Caso{"OTRO' OR TAG <> '", 0}, Caso{"'", 0}}) {
        SCOPED_TRACE(c.tag);
        rs->SetFilter(rt::Variant(PresupDoc::CriterioTexto("TAG", c.tag)));
        EXPECT_EQ(rs->RecordCount(), c.filas);
    }
    // Filter 0 removes the filter; the last case matched no row and would leave nothing for Find.
    // Find searches from the current row, hence MoveFirst.
    rs->SetFilter(rt::Variant(int32_t(0)));
    rs->MoveFirst();
    rs->Find(PresupDoc::CriterioTexto("TAG", "O'B"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(UtilFnc::NzStr(rs->Value("RTAARA")), "SI");
}

TEST_P(PresupDocTest, TheListIsFilledFromTheFilteredRowsAndUpdatedByCode) {
    Llamada uno("0001", "0001", {{"FACT", "SI", "A1"}, {"XX1", "NO", ""}});
    Llamada dos("0002", "0002", {{"XX2", "", ""}});
    ASSERT_TRUE(BatchFnc::GuardaDocsPresup(uno));
    ASSERT_TRUE(BatchFnc::GuardaDocsPresup(dos));
    auto rs = PresupDoc::Abre();
    forms::ListView lista("lstBody");
    Columnas(lista);

    // An item without rows is no failure: the answer is true, with an empty list and no selection.
    rs->SetFilter(rt::Variant(PresupDoc::CriterioNart(7)));
    EXPECT_TRUE(BatchFnc::CargaListaDocs(lista, *rs));
    EXPECT_EQ(lista.ItemCount(), 0);
    EXPECT_EQ(lista.SelectedItem(), nullptr);

    // The same recordset serves again with another filter; item 2's XX2 must stay out of the list.
    rs->SetFilter(rt::Variant(PresupDoc::CriterioNart(1)));
    ASSERT_TRUE(BatchFnc::CargaListaDocs(lista, *rs));
    ASSERT_EQ(lista.ItemCount(), 2);
    EXPECT_EQ(lista.SelectedItem(), &lista.Item(1));
    const forms::ListItem& fila = lista.Item(1);
    EXPECT_EQ(std::vector<std::string>({fila.Text(), fila.SubItem(1), fila.SubItem(2),
                                        fila.SubItem(3), fila.SubItem(4), fila.Tag()}),
              std::vector<std::string>(
                  {"Factura comercial", "Posterior al despacho", "S", "A1", "SI", "FACT"}));

    // A second insert of the same code updates the row: its text and first answer stay.
    BatchFnc::InsertaDocLista(lista, "Otro texto", "M2", "N", "", "NO", "FACT");
    BatchFnc::InsertaDocLista(lista, "Nuevo", "M3", "S", "B2", "SI", "NUEVO");
    ASSERT_EQ(lista.ItemCount(), 3);
    EXPECT_EQ(lista.Item(1).Text(), "Factura comercial");
    EXPECT_EQ(lista.Item(1).SubItem(1), "M2");
    EXPECT_EQ(lista.Item(1).SubItem(2), "N");
    // An update writes the empty reference over "A1"; it does not keep the old one.
    EXPECT_EQ(lista.Item(1).SubItem(3), "");
    EXPECT_EQ(lista.Item(1).SubItem(4), "SI");
    EXPECT_EQ(lista.Item(3).Text(), "Nuevo");
    EXPECT_EQ(lista.Item(3).SubItem(4), "SI");
    EXPECT_EQ(lista.Item(3).Tag(), "NUEVO");
}

// Each case fills a new list and expects either true or an error with number, source and
// description. In the second case "Tres" lacks its reference too, but "Dos" comes first and is the
// one reported.
TEST_P(PresupDocTest, DocsCompletosRaisesTheFirstIncompleteRow) {
    struct Fila {
        const char* texto;
        const char* presencia;
        const char* referencia;
        const char* respuesta;
        const char* codigo;
    };
    struct Caso {
        std::vector<Fila> filas;
        long numero;  // 0: complete
        std::string descripcion;
    };
    // An empty presence gives 2151 and "S" without a reference gives 1013. "N" is accepted for XX,
    // which DOC does not know and which has no "SI" answer.
    const Caso casos[] = {
        {{{"Uno", "S", "R", "SI", "A"}, {"Dos", "N", "", "", "XX"}}, 0, ""},
        {{{"Uno", "S", "R", "SI", "A"}, {"Dos", "", "", "", "B"}, {"Tres", "S", "", "", "C"}},
         2151,
         "Mensaje 2151 - Dos"},
        {{{"Uno", "S", "", "", "A"}}, 1013, "Mensaje 1013 - Uno"},
        // Not presented while the tariff answered "SI": it must be presented.
        {{{"Uno", "N", "", "SI", "A"}}, 2230, "Mensaje 2230 - Uno"},
        // A required document of moment option 1 left out.
        {{{"Uno", "N", "", "", "PREV"}}, 2230, "Mensaje 2230 - Uno"},
    };
    // PREV belongs to option 1 through its moment "P", which makes "N" unacceptable even without
    // an answer from the tariff.
    tdb.Insert("DOC", {{"CDOC", "PREV"},
                       {"CDOCMOM", "P"},
                       {"CDOCGAR", "N"},
                       {"DDOCINI", rt::Date(2000, 1, 1)},
                       {"DDOCFIN", rt::Date(9999, 1, 1)}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion);
        // The list is new for each case because the cases reuse code "A", and a second insert
        // would update the old row.
        forms::ListView lista("lista");
        Columnas(lista);
        for (const Fila& f : c.filas)
            BatchFnc::InsertaDocLista(lista, f.texto, "M", f.presencia, f.referencia, f.respuesta,
                                      f.codigo);
        if (c.numero == 0) {
            EXPECT_TRUE(BatchFnc::DocsCompletos(lista));
            continue;
        }
        try {
            BatchFnc::DocsCompletos(lista);
            // Reached when no error was raised; it records the failure and the loop goes on with
            // the next case.
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), c.numero);
            EXPECT_EQ(e.Source(), "DocsCompletos - BatchFnc.DocsCompletos");
            EXPECT_EQ(e.Description(), c.descripcion);
        }
    }
}

// The TEST_P bodies run once they are instantiated, which this line does for the fixture.
TEKAL_ON_BOTH_ENGINES(PresupDocTest);

}  // namespace
