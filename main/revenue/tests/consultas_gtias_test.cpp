// The guarantee query driven as the broker does, over the scripted host, against
// "sd_consgar" and "sd_ipr" on the test customs server: the request, the list, CGAR.TMP,
// the refusals with their boxes and the guarantee handed back to a budget.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "core/UtilFnc.h"
#include "core/later/frmConGtias.h"
#include "revenue/frmConGtias.h"
#include "revenue/tests/consulta_gtias.h"

namespace {

// A guarantee's 17 fields: identifier, type, creation date, state, importer, currency.
std::vector<std::string> GarantiaCampos(const std::string& id, const std::string& tipo,
                                        const std::string& creada, const std::string& estado,
                                        const std::string& importador, const std::string& moneda) {
    // Type, creation date, state, importer and currency vary, and the rest is fixed. The creation
    // date fills two fields, and the motive takes the last character of the id: "GAR0002" gives
    // "MOT2".
    return {id,     "CL1",     tipo,       "MOT" + id.substr(id.size() - 1), "G01",
            "E-" + id, "1500.5", creada,   estado, "N",
            "",     "500.25",  "1000.25",  importador, moneda,
            creada, "GARANTE SA"};
}

class ConsultaGtiasBase : public revenuetest::PuestoGtias {
  protected:
    using revenuetest::PuestoGtias::PuestoGtias;
    void SetUp() override {
        PuestoGtias::SetUp();
        Globales::gDescHabil = "PEREZ JUAN";
        Ptr("DEVPAG", 2, "PES", "Pesos");
        const std::string cuit = Globales::gCuit;
        // The guarantees go in as 3, 1, 2, which is neither ascending nor descending. That lets
        // the tests tell the reply's order, kept in the file, from the order of the sorted list.
        recaudacion.Garantia(cuit, "001",
                             GarantiaCampos("GAR0003", "4", "16/12/2026", "VIG", "30999999994", "DOL"));
        recaudacion.Garantia(cuit, "001",
                             GarantiaCampos("GAR0001", "2", "15/12/2026", "VIG", "30222222227", "PES"));
        recaudacion.Garantia(cuit, "001",
                             GarantiaCampos("GAR0002", "4", "10/12/2026", "VIG", "30999999994", "PES"));
        // Stored under "002" while the queries send "001", so GAR0009 must not turn up in a list
        // or a count.
        recaudacion.Garantia(
            cuit, "002", GarantiaCampos("GAR0009", "4", "10/12/2026", "VIG", "30999999994", "PES"));
    }
    // Registers what the user does at the next opening. It has to come before the call that opens
    // the form, because that call returns only once the form is closed.
    void AlAbrir(std::function<void(frmConGtias&)> usuario) {
        host.OnModal("frmConGtias", [usuario](forms::Form& f) {
            auto& c = static_cast<frmConGtias&>(f);
            usuario(c);
            // A double click that hands a guarantee back may already have closed the form, so
            // "&Salir" is pressed only while it is still showing.
            if (c.IsLoaded() && c.Visible()) c.cmdExit.UserClick();
        });
    }
    // Opened by the menu's entry.
    void Abre(std::function<void(frmConGtias&)> usuario) {
        AlAbrir(std::move(usuario));
        later::frmConGtias::InitForm("", "", principal);
    }
    // Only the date from and the availability are written. The date to keeps what the form put
    // there, which the requests show to be the operation date, 17/12/2026. The default date from
    // lies before the creation of every guarantee stored.
    static void Consulta(frmConGtias& f, const char* desde = "01/12/2026") {
        f.dqnDde.SetText(desde);
        f.dqnDisp.SetText("S");
        f.cmdCons.UserClick();
    }
    // Column 0 is the row's own text and the sub-items start at 1, whereas headings count from 1:
    // heading 3 is column 2 here, the creation date.
    static std::vector<std::string> ColumnaGtia(const forms::ListView& l, int col) {
        std::vector<std::string> v;
        for (int i = 1; i <= l.ItemCount(); ++i)
            v.push_back(col == 0 ? l.Item(i).Text() : l.Item(i).SubItem(col));
        return v;
    }
    // Every record of CGAR.TMP in order.
    static std::vector<std::string> Registros() {
        // To be called while the form is open, since leaving it removes the file. A file without
        // records gives an empty vector.
        auto rs = ado::Recordset::Create();
        rs->Open(frmConGtias::RutaCgar().string(), nullptr, ado::adOpenStatic,
                 ado::adLockBatchOptimistic, ado::adCmdFile);
        std::vector<std::string> v;
        for (; !rs->Eof(); rs->MoveNext()) v.push_back(UtilFnc::NzStr(rs->Fields().Item("CONTENIDO")));
        return v;
    }
    // One entry for each request the server received, each a list of lines, each line a list of
    // fields. A query refused in the form adds none.
    std::vector<testsupport::Pedido> Pedidos() { return recaudacion.Pedidos("sd_consgar"); }
};

class ConsultaGtias : public testsupport::OnEngine<ConsultaGtiasBase> {};

TEST_P(ConsultaGtias, TheMenuQuerySendsNoImporterListsSortedAndKeepsEveryField) {
    std::vector<std::string> ids, importadores, fechas, monedas, registros;
    std::string total, caption, nombre;
    bool habilitada = false;
    // Everything is copied out inside the handler: after it the form is closed and CGAR.TMP is
    // gone.
    Abre([&](frmConGtias& f) {
        caption = f.Caption();
        nombre = f.lblNombre.Caption();
        Consulta(f);
        ids = ColumnaGtia(f.lstDec, 0);
        importadores = ColumnaGtia(f.lstDec, 1);
        fechas = ColumnaGtia(f.lstDec, 2);
        monedas = ColumnaGtia(f.lstDec, 3);
        total = f.lblNumero.Caption();
        habilitada = f.lstDec.Enabled();
        registros = Registros();
    });
    EXPECT_EQ(caption, "Consulta de Garantías");
    EXPECT_EQ(nombre, "PEREZ JUAN");
    EXPECT_TRUE(Cajas().empty());
    // An assertion that stops the test, because the next check indexes the first request.
    ASSERT_EQ(Pedidos().size(), 1u);
    // Fields 2 and 6 absent: nothing written there.
    EXPECT_EQ(Pedidos()[0], (testsupport::Pedido{
                                {"01/12/2026", "17/12/2026", "", Globales::gCuit, "S", "001"}}));
    EXPECT_TRUE(habilitada);
    // Sorted as a click on the first heading sorts: the list's order turned, descending.
    EXPECT_EQ(ids, (std::vector<std::string>{"GAR0003", "GAR0002", "GAR0001"}));
    // Importers, dates and currencies are compared in the order of the sorted ids, which proves
    // that whole rows moved and not just the first column.
    EXPECT_EQ(importadores, (std::vector<std::string>{"30999999994", "30999999994", "30222222227"}));
    EXPECT_EQ(fechas, (std::vector<std::string>{"16/12/2026", "10/12/2026", "15/12/2026"}));
    EXPECT_EQ(monedas, (std::vector<std::string>{"Dólar", "Pesos", "Pesos"}));
    EXPECT_EQ(total, "3");
    // In the reply's order, 17 records a guarantee.
    ASSERT_EQ(registros.size(), 51u);
    EXPECT_EQ(registros[0], "GAR0003");
    // The file keeps the amount as it came, "1500.5", without the formatting a screen would give
    // it. Index 16 is the last field of the first block and 17 the first field of the next.
    EXPECT_EQ(registros[6], "1500.5");
    EXPECT_EQ(registros[16], "GARANTE SA");
    EXPECT_EQ(registros[17], "GAR0001");
    // "&Salir" leaves no work file.
    EXPECT_FALSE(std::filesystem::exists(frmConGtias::RutaCgar()));
}

// State "VIG" and type "4" are both asked for. GAR0001 is of type "2" and drops out, leaving two
// blocks of 17 records, 34 in all, with no gap where the dropped one stood in the reply.
TEST_P(ConsultaGtias, TheCashGuaranteeFiltersKeepTwoOfThreeIn34Records) {
    std::vector<std::string> ids, registros;
    std::string total;
    std::filesystem::perms permisos{};
    AlAbrir([&](frmConGtias& f) {
        Consulta(f);
        ids = ColumnaGtia(f.lstDec, 0);
        total = f.lblNumero.Caption();
        registros = Registros();
        // The permissions are read while the form is open, as the file does not survive its
        // closing. It must be readable and writable by its owner and by nobody else.
        permisos = std::filesystem::status(frmConGtias::RutaCgar()).permissions();
    });
    forms::Form dueño{"frmConstitGtias"};
    frmConGtias::Abre("VIG", "4", dueño);
    EXPECT_EQ(ids, (std::vector<std::string>{"GAR0003", "GAR0002"}));
    EXPECT_EQ(total, "2");
    ASSERT_EQ(registros.size(), 34u);
    EXPECT_EQ(registros[0], "GAR0003");
    EXPECT_EQ(registros[17], "GAR0002") << "record 18 holds the second kept guarantee";
    EXPECT_EQ(permisos, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // No guarantee passes: 9099, an empty list and a file without records.
    host.ClearRecord();
    // 99 and -1 are values the form cannot produce here, so the zeros expected below also prove
    // that the handler ran.
    size_t registrosVacio = 99;
    int filas = -1;
    AlAbrir([&](frmConGtias& f) {
        Consulta(f);
        filas = f.lstDec.ItemCount();
        registrosVacio = Registros().size();
    });
    // No stored guarantee has the state "CANC". The server did reply with guarantees, so the file
    // is created and merely holds no record, unlike a reply without any guarantee, which leaves no
    // file.
    frmConGtias::Abre("CANC", "4", dueño);
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"Sistema Informático Novra - Error|9099 - Mensaje 9099"}));
    EXPECT_EQ(filas, 0);
    EXPECT_EQ(registrosVacio, 0u);
}

// The operation date, 17/12/2026, is the last day either field accepts: the 18th is refused with
// its own number for each field, and the 17th passes.
TEST_P(ConsultaGtias, TheDateRulesAndTheOrderOfTheDates) {
    struct Caso {
        const char* nombre;
        bool hasta;
        const char* texto;
        const char* caja;
    };
    const Caso casos[] = {
        {"from after the operation date", false, "18/12/2026", "5206"},
        {"to after the operation date", true, "18/12/2026", "1065"},
        {"from on the operation date", false, "17/12/2026", ""},
        {"to on the operation date", true, "17/12/2026", ""},
    };
    Abre([&](frmConGtias& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            host.ClearRecord();
            // The other field is set to the 17th before the focus moves. That also repairs the
            // previous case: after the first one the date from still holds the 18th and keeps the
            // focus, and it could not be left for the date to.
            dorquin::Dorquin& campo = c.hasta ? f.dqnHta : f.dqnDde;
            (c.hasta ? f.dqnDde : f.dqnHta).SetText("17/12/2026");
            campo.SetText(c.texto);
            ASSERT_TRUE(campo.SetFocus()) << ::testing::PrintToString(Cajas());
            // The check runs when the field is left, so moving on to the importer triggers it.
            // SetFocus gives false when the field refuses to let go.
            const bool dejo = f.dqnCUIT.SetFocus();
            EXPECT_EQ(dejo, std::string(c.caja).empty());
            if (*c.caja) {
                const std::string numero = c.caja;
                EXPECT_EQ(Cajas(), (std::vector<std::string>{"Sistema Informático Novra - Error|" +
                                                             numero + " - Mensaje " + numero}));
                EXPECT_TRUE(campo.HasFocus());
            } else {
                EXPECT_TRUE(Cajas().empty());
            }
        }
        f.dqnDde.SetText("17/12/2026");
        f.dqnHta.SetText("17/12/2026");
        // To before from at query time: 8001, focus into from, nothing sent.
        host.ClearRecord();
        // The texts are written without leaving the fields, so the wrong order of the dates is
        // first met by the query itself.
        f.dqnHta.SetText("16/12/2026");
        f.dqnDde.SetText("17/12/2026");
        f.dqnDisp.SetText("S");
        f.cmdCons.UserClick();
        EXPECT_EQ(Cajas(),
                  (std::vector<std::string>{"Sistema Informático Novra - Error|8001 - Mensaje 8001"}));
        EXPECT_TRUE(f.dqnDde.HasFocus());
        // Equal dates are accepted.
        host.ClearRecord();
        f.dqnHta.SetText("16/12/2026");
        f.dqnDde.SetText("16/12/2026");
        f.cmdCons.UserClick();
        // GAR0003 alone was created on 16/12/2026, so a range of that single day lists one row.
        EXPECT_EQ(f.lstDec.ItemCount(), 1);
    });
    // One request for two clicks: the query refused with 8001 did not reach the server.
    EXPECT_EQ(Pedidos().size(), 1u);
}

TEST_P(ConsultaGtias, AnImporterLookupSendsItsFurtherCodeAndARefusedOneKeepsTheFocus) {
    // The reply is keyed by the importer and "001". Its sixth field is the name the form shows,
    // and its tenth, "OPER9", is the further code that the query appends to its request.
    servicios.Responde("sd_ipr", {"30999999994", "001"},
                       testsupport::Ok({{"30999999994", "", "", "", "", "ACME SA", "", "", "",
                                         "OPER9"}}));
    std::string nombre, nombreVacio;
    bool foco = false;
    Abre([&](frmConGtias& f) {
        f.dqnCUIT.SetFocus();
        f.dqnCUIT.SetText("30999999994");
        // Leaving the importer's box is what starts the lookup, so the name can be read only after
        // the focus has moved.
        f.dqnDde.SetFocus();
        nombre = f.lblNomImp.Caption();
        Consulta(f);
        // Cleared: the name goes, the further code stays until the form closes.
        f.dqnCUIT.SetFocus();
        f.dqnCUIT.SetText("");
        f.dqnDde.SetFocus();
        nombreVacio = f.lblNomImp.Caption();
        // The second query is sent with the importer empty and "OPER9" still in seventh place.
        f.cmdCons.UserClick();
        // An importer the server does not know: 422 under 34, the box refuses.
        host.ClearRecord();
        f.dqnCUIT.SetFocus();
        f.dqnCUIT.SetText("30111111118");
        // Both halves are needed: the date from must refuse to take the focus, and the importer's
        // box must still hold it.
        foco = !f.dqnDde.SetFocus() && f.dqnCUIT.HasFocus();
    });
    EXPECT_EQ(nombre, "ACME SA");
    EXPECT_EQ(nombreVacio, "");
    // The unknown importer was refused on leaving its box, and no query was tried with it, so two
    // requests remain.
    ASSERT_EQ(Pedidos().size(), 2u);
    EXPECT_EQ(Pedidos()[0], (testsupport::Pedido{{"01/12/2026", "17/12/2026", "30999999994",
                                                  Globales::gCuit, "S", "001", "OPER9"}}));
    EXPECT_EQ(Pedidos()[1], (testsupport::Pedido{{"01/12/2026", "17/12/2026", "", Globales::gCuit,
                                                  "S", "001", "OPER9"}}));
    EXPECT_TRUE(foco);
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"34 - Mensaje 34|422 - Mensaje 422"}));
}

TEST_P(ConsultaGtias, RefusalsShowTheirBoxesAndTouchNoFile) {
    struct Caso {
        const char* nombre;
        std::optional<std::vector<std::string>> linea0;
        const char* caja;
    };
    // 9099 also shows when the filters drop every guarantee of a reply, but here the reply has no
    // guarantee line at all and the file must not be created.
    const Caso casos[] = {
        {"ERR", std::vector<std::string>{"ERR", "Servicio suspendido"},
         "2100 - Mensaje 2100|Servicio suspendido"},
        {"!OK", std::vector<std::string>{"!OK"}, "2100 - Mensaje 2100|401 - Mensaje 401"},
        {"no guarantee line", std::vector<std::string>{"OK"},
         "Sistema Informático Novra - Error|9099 - Mensaje 9099"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        recaudacion.Estado("sd_consgar", c.linea0);
        // Both start at the opposite of what is expected, so a handler that did not run would fail
        // the checks.
        int filas = -1;
        bool archivo = true;
        Abre([&](frmConGtias& f) {
            Consulta(f);
            filas = f.lstDec.ItemCount();
            archivo = std::filesystem::exists(frmConGtias::RutaCgar());
        });
        EXPECT_EQ(Cajas(), std::vector<std::string>{c.caja});
        EXPECT_EQ(filas, 0);
        EXPECT_FALSE(archivo);
    }
}

// After a query the list is already in descending order. The date heading changes nothing, the
// first click on heading 1 turns the list ascending, and the second brings back the order it had.
TEST_P(ConsultaGtias, SortingSkipsTheCreationDateAndTurnsTheOrder) {
    std::vector<std::string> tercera, primera, segunda;
    Abre([&](frmConGtias& f) {
        Consulta(f);
        f.lstDec.UserClickColumn(f.lstDec.Column(3));
        tercera = ColumnaGtia(f.lstDec, 0);
        f.lstDec.UserClickColumn(f.lstDec.Column(1));
        primera = ColumnaGtia(f.lstDec, 0);
        f.lstDec.UserClickColumn(f.lstDec.Column(1));
        segunda = ColumnaGtia(f.lstDec, 0);
    });
    EXPECT_EQ(tercera, (std::vector<std::string>{"GAR0003", "GAR0002", "GAR0001"}));
    EXPECT_EQ(primera, (std::vector<std::string>{"GAR0001", "GAR0002", "GAR0003"}));
    EXPECT_EQ(segunda, tercera);
}

TEST_P(ConsultaGtias, ABudgetGetsTheGuaranteeItsDetailClosedOn) {
    // The detail form's part: it closes on the guarantee selected, its motive and available
    // total as it shows them.
    frmDetGar::InitForm.Install([](frmConGtias& c) {
        // Works on the selected row, so it relies on the double click having selected it. From
        // "GAR0002", substr(6) leaves "2" and the motive becomes "MOT2".
        c.gpCGAR_IGAR = c.lstDec.SelectedItem()->Text();
        c.gpCGAR_CGARMOT = "MOT" + c.gpCGAR_IGAR.substr(6);
        c.gpCGAR_TOTALD = "1.000,25";
    });
    bool bloqueado = false;
    std::string nombre;
    AlAbrir([&](frmConGtias& f) {
        // Read before the query: a budget's opening fixes the importer and the date to, and leaves
        // the date from as the obligatory field to fill in.
        bloqueado = f.dqnCUIT.TypeUse() == dorquin::CK_TypeUse::TStriking &&
                    f.dqnHta.TypeUse() == dorquin::CK_TypeUse::TStriking &&
                    f.dqnDde.TypeUse() == dorquin::CK_TypeUse::TObligatory;
        nombre = f.lblNomImp.Caption();
        Consulta(f);
        // The list is in descending order, so row 2 is GAR0002. It is not the first row, which
        // shows that the guarantee handed back is the one chosen.
        f.lstDec.UserDblClickItem(f.lstDec.Item(2));
    });
    // Opens the form and returns only after it has closed; the handler registered above runs
    // within this call, and the result carries what the detail left in the form's fields.
    const later::frmConGtias::Garantia g =
        later::frmConGtias::Consulta("30999999994", "ACME SA", principal);
    EXPECT_TRUE(bloqueado);
    EXPECT_EQ(nombre, "ACME SA");
    ASSERT_EQ(Pedidos().size(), 1u);
    // The importer comes from the caller and no lookup is made, so the request ends at its sixth
    // field, without a further code.
    EXPECT_EQ(Pedidos()[0], (testsupport::Pedido{{"01/12/2026", "17/12/2026", "30999999994",
                                                  Globales::gCuit, "S", "001"}}));
    EXPECT_EQ(g.gpCGAR_IGAR, "GAR0002");
    EXPECT_EQ(g.gpCGAR_CGARMOT, "MOT2");
    EXPECT_EQ(g.gpCGAR_TOTALD, "1.000,25");

    // Opened from the menu afterwards, the importer and the date to are editable again.
    bool libre = false;
    Abre([&](frmConGtias& f) {
        // The restrictions of the budget's opening must not outlast it, and neither may its
        // importer nor the guarantee it chose.
        libre = f.dqnCUIT.TypeUse() == dorquin::CK_TypeUse::TOptional &&
                f.dqnHta.TypeUse() == dorquin::CK_TypeUse::TObligatory &&
                f.gpCuitImp.empty() && f.gpCGAR_IGAR.empty();
    });
    EXPECT_TRUE(libre);
}

TEST_P(ConsultaGtias, WithoutTheDetailFormADoubleClickFailsPlainly) {
    // With nothing installed, the double click must end in an error box and leave the query
    // usable: the handler goes on to read the form and closes it normally.
    frmDetGar::InitForm.Install(nullptr);
    Abre([&](frmConGtias& f) {
        Consulta(f);
        f.lstDec.UserDblClickItem(f.lstDec.Item(1));
        EXPECT_TRUE(f.gpCGAR_IGAR.empty());
    });
    ASSERT_EQ(Cajas().size(), 1u);
    // rfind with position 0 tests only how the text begins, so the rest of the message may differ.
    EXPECT_EQ(Cajas()[0].rfind("VOR - Error|Error: 429 (", 0), 0u) << Cajas()[0];
}

TEKAL_ON_BOTH_ENGINES(ConsultaGtias);

}  // namespace
