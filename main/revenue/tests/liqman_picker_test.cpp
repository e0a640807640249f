// The pending-liquidation picker driven as the broker does, over the scripted host, against
// "sd_liq" on the test customs server: the list of the connected office, the download into
// LIQ and LIT handed to the payment, and every refusal with its box and what it leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Catalogo.h"
#include "core/later/frmLiqMan.h"
#include "revenue/Install.h"
#include "revenue/frmLiqMan.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_recaudacion.h"

namespace {

using LineaPick = std::vector<std::string>;

// A 16-character identifier of the office with its check letter.
std::string IdPick(const std::string& quince) { return quince + Catalogo::LetraControl(quince); }

// A header of the liquidation `iliq` of declaration `iddt`, of the broker given.
LineaPick CabeceraPick(const std::string& iddt, const std::string& iliq, const std::string& dsp) {
    // Positions the tests rely on: 0 the declaration, 6 the liquidation, 7 the importer handed to
    // the payment, 8 the broker compared with the connected one, and 12 the "I" that ends up in
    // gCddtImpExp.
    return {iddt, "EXE01", "001", "IC04", "7", "LTE", iliq, "30999999994", dsp, "TR", "DOC-1",
            "EXP-9", "I", "", "15/03/2026", "30/03/2026", "", "PEN", "16/03/2026", "DOL", "",
            "1234.56", ""};
}

// The tests open the picker through the `later::frmLiqMan::InitForm` hook, as the menu does, and
// act on it from a script that runs while the form is modal. The server's replies have to be set
// before the form opens.
class PickerLiqBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        for (int n : {402, 7027, 7028, 7030, 7031, 9106})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Globales::gIddt.clear();
        Globales::gCddtImpExp.clear();
        // The identifiers need a true check letter, because the picker refuses a wrong one with
        // 402 before it asks the server anything.
        iddt = IdPick("26001IC04000001");
        liq1 = IdPick("26001LMAN000001");
        liq2 = IdPick("26001LMAN000002");
        revenue::Install();
    }
    void TearDown() override {
        // The hook outlives the fixture, so it is emptied before the base is taken down.
        later::frmLiqMan::InitForm.Install(nullptr);
        servertest::Servidor::TearDown();
    }
    // The picker from the menu's entry; `usuario` acts on it, then Cancel if still shown.
    later::frmLiqMan::Eleccion Abre(std::function<void(frmLiqMan&)> usuario) {
        // The script has to be registered first: InitForm shows the form modally and comes back
        // only once it is closed.
        host.OnModal("frmLiqMan", [usuario](forms::Form& f) {
            auto& p = static_cast<frmLiqMan&>(f);
            usuario(p);
            // A successful OK has already closed the form. After a refusal it is still open, and
            // without this click the modal call would not end.
            if (p.IsLoaded() && p.Visible()) p.cmdCancel.UserClick();
        });
        return later::frmLiqMan::InitForm(principal);
    }
    static std::vector<std::string> ListaPick(const frmLiqMan& p) {
        std::vector<std::string> v;
        for (int i = 0; i < p.lstLiq.ListCount(); ++i) v.push_back(p.lstLiq.List(i));
        return v;
    }
    // Three pending liquidations of one declaration, the middle one of another office, so a
    // correct list shows liq1 and liq2 in that order. Only liq1 has a download, with a header and
    // two tax lines.
    void DosPendientes() {
        recaudacion.Pendiente(iddt, liq1);
        recaudacion.Pendiente(iddt, IdPick("26002LMAN000009"));
        recaudacion.Pendiente(iddt, liq2);
        recaudacion.Liquidacion(liq1, {CabeceraPick(iddt, liq1, Globales::gCuit),
                                       {liq1, "010", "1", "100.5", "", "100.5", "", ""},
                                       {liq1, "011", "1", "20", "", "20", "", "30/03/2026"}});
    }
    // Counts the rows of liq1 alone, in LIQ or in LIT.
    long FilasPick(const char* tabla) {
        return tdb.Count(tabla, "ILIQ = ?", {liq1});
    }

    std::string iddt, liq1, liq2;
    testsupport::Recaudacion recaudacion{server};
    forms::Form principal{"FMain"};
};

class PickerLiq : public testsupport::OnEngine<PickerLiqBase> {};

TEST_P(PickerLiq, ListsTheOfficesLiquidationsAndHandsTheFirstToThePayment) {
    DosPendientes();
    std::string caption, etiqueta, lista, ok, cancel;
    std::vector<std::string> filas;
    // A start value that can't be taken for the expected 0 if the script never gets to read the
    // list.
    int elegida = -2;
    const auto e = Abre([&](frmLiqMan& p) {
        caption = p.Caption();
        etiqueta = p.lblIddt.Caption();
        lista = p.lblLiq.Caption();
        ok = p.cmdOk.Caption();
        cancel = p.cmdCancel.Caption();
        p.dqnIddt.SetFocus();
        p.dqnIddt.SetText(iddt);
        // Moving the focus off the identifier validates it and fills the list, so the list can be
        // read only after this line.
        p.lstLiq.SetFocus();
        filas = ListaPick(p);
        elegida = p.lstLiq.ListIndex();
        // The click closes the form, which is why the captions and the list were copied to locals
        // before it.
        p.cmdOk.UserClick();
    });
    EXPECT_EQ(caption, "Liquidación Manual");
    EXPECT_EQ(etiqueta, "Identificación de la Declaración");
    EXPECT_EQ(lista, "Liquidaciones a Pagar");
    EXPECT_EQ(ok, "&Aceptar");
    EXPECT_EQ(cancel, "&Cancelar");
    // The other office's liquidation is left out; the answer's order, the first selected.
    EXPECT_EQ(filas, (std::vector<std::string>{liq1, liq2}));
    EXPECT_EQ(elegida, 0);
    // One list request and one download: OK does not ask for the list again when the field is
    // already validated.
    EXPECT_EQ(recaudacion.Pedidos("sd_liq"),
              (std::vector<testsupport::Pedido>{{{iddt, "1"}}, {{liq1, "0"}}}));
    EXPECT_TRUE(Cajas().empty());
    EXPECT_FALSE(e.gCancel);
    EXPECT_EQ(e.gCuitImpExp, "30999999994");
    // The name misleads: this is the chosen liquidation, while the declaration typed in the field
    // is found in gIddt.
    EXPECT_EQ(e.dqnIddt, liq1);
    EXPECT_EQ(Globales::gIddt, iddt);
    EXPECT_EQ(Globales::gCddtImpExp, "I");
    EXPECT_EQ(FilasPick("LIQ"), 1);
    EXPECT_EQ(FilasPick("LIT"), 2);
}

TEST_P(PickerLiq, OkRightAfterTypingValidatesAndASecondDownloadReplacesTheCopy) {
    DosPendientes();
    // The second pass downloads the same liquidation again. If the old copy were not deleted
    // first, the counts could not stay at one and two.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        const auto e = Abre([&](frmLiqMan& p) {
            p.dqnIddt.SetText(iddt);
            // The focus never goes to the list here, so the click itself has to bring about the
            // validation, the list and the selection of its first entry.
            p.cmdOk.UserClick();
        });
        EXPECT_FALSE(e.gCancel);
        EXPECT_EQ(FilasPick("LIQ"), 1);
        EXPECT_EQ(FilasPick("LIT"), 2);
    }
    EXPECT_TRUE(Cajas().empty());
}

TEST_P(PickerLiq, ABadIdentifierOrNoLiquidationOfTheOfficeKeepsTheFieldInvalid) {
    // The declaration's one pending liquidation belongs to another office, so the server does
    // answer but the filtered list is empty.
    recaudacion.Pendiente(iddt, IdPick("26002LMAN000009"));
    struct Caso {
        std::string id;
        std::string caja;
    };
    // Each case stops at a later check than the one before: 9 characters instead of 16, a wrong
    // letter (B if the true one is A, otherwise A), another office's declaration, then the two
    // ways to end without a liquidation.
    const Caso casos[] = {
        // The field's fixed length refuses before the identifier check's 7031.
        {"26001IC04", "Error:|El largo debe ser de  16  caracteres."},
        {"26001IC04000001" + std::string(Catalogo::LetraControl("26001IC04000001") == "A" ? "B" : "A"),
         "Sistema Informático Novra - Error|402 - Mensaje 402"},
        {IdPick("26002IC04000001"), "Reimpresión de Declaraciones|9106 - Mensaje 9106"},
        // Only liquidations of another office: the picker's own 7030.
        {iddt, "Liquidación Manual|7030 - Mensaje 7030"},
        // No liquidation at all: the download's 7030.
        {IdPick("26001IC04000099"), "Liquidación Manual|7030 - Mensaje 7030"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        host.ClearRecord();
        bool invalido = false;
        int filas = -1;
        const auto e = Abre([&](frmLiqMan& p) {
            p.dqnIddt.SetText(c.id);
            p.cmdOk.UserClick();
            // The state is read inside the script, while the form still exists.
            invalido = !p.dqnIddt.IsTextOk();
            filas = p.lstLiq.ListCount();
        });
        EXPECT_EQ(Cajas(), std::vector<std::string>{c.caja});
        EXPECT_TRUE(invalido);
        EXPECT_EQ(filas, 0);
        // The refused OK leaves the form open, so it is the Cancel click in `Abre` that ends it.
        EXPECT_TRUE(e.gCancel);
    }
    EXPECT_EQ(tdb.Count("LIQ"), 0);
}

TEST_P(PickerLiq, RefusedDownloadsLeaveNoCopyAndThePickerOpen) {
    // The list works in all three cases; what fails is the download after OK.
    recaudacion.Pendiente(iddt, liq1);
    struct Caso {
        const char* nombre;
        std::vector<LineaPick> lineas;
        std::vector<std::string> cajas;
    };
    // With no data two boxes follow each other, the download's 7027 and then the picker's own. The
    // short header fails while the rows are loaded. The other broker's reply is complete and is
    // refused for its index 8.
    const Caso casos[] = {
        {"no data", {},
         {"Liquidación Manual|7027 - Mensaje 7027",
          "Liquidación Manual|No se ha podido recuperar los datos de las liquidaciones."}},
        {"short header", {{iddt, "EXE01"}},
         {"Liquidación Manual|No se han podido actualizar las tablas locales."}},
        {"other broker",
         {CabeceraPick(iddt, liq1, "20999999990"), {liq1, "010", "1", "5", "", "5", "", ""}},
         {"Sistema Informático Novra - Error|7028 - Mensaje 7028"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        recaudacion.Liquidacion(liq1, c.lineas);
        // A value that is neither empty nor the downloaded declaration shows that the old one is
        // kept, not cleared or replaced.
        Globales::gIddt = "ANTERIOR";
        bool abierto = false;
        const auto e = Abre([&](frmLiqMan& p) {
            p.dqnIddt.SetText(iddt);
            p.cmdOk.UserClick();
            // Has to be read before `Abre` clicks Cancel on the form that is still open.
            abierto = p.IsLoaded() && p.Visible();
        });
        EXPECT_EQ(Cajas(), c.cajas);
        EXPECT_TRUE(abierto);
        EXPECT_TRUE(e.gCancel);
        EXPECT_EQ(FilasPick("LIQ"), 0);
        EXPECT_EQ(FilasPick("LIT"), 0);
        EXPECT_EQ(Globales::gIddt, "ANTERIOR");
    }
}

TEST_P(PickerLiq, CancelAfterTheListWritesNothing) {
    DosPendientes();
    const auto e = Abre([&](frmLiqMan& p) {
        p.dqnIddt.SetText(iddt);
        // Leaving the field fetches the list; the script then ends and `Abre` clicks Cancel.
        p.lstLiq.SetFocus();
    });
    EXPECT_TRUE(e.gCancel);
    EXPECT_EQ(e.gCuitImpExp, "");
    EXPECT_EQ(e.dqnIddt, "");
    // The single request is the list, so nothing was downloaded.
    EXPECT_EQ(recaudacion.Pedidos("sd_liq").size(), 1u);
    EXPECT_EQ(tdb.Count("LIQ"), 0);
}

TEKAL_ON_BOTH_ENGINES(PickerLiq);

}  // namespace
