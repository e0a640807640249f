// What a broker sees of the item group: each window shown by the Qt host and saved as a
// picture (copied to /tmp/items-<window>.png for a look).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/host.h"
#include "items/FDescItem.h"
#include "items/FItem.h"
#include "items/PresupDoc.h"
#include "items/frmBatch.h"
#include "items/frmBatchDocs.h"
#include "items/frmConCodProd.h"
#include "items/frmConTerOrg.h"
#include "items/frmDescrip.h"
#include "items/frmSufijos.h"
#include "items/tests/buffer.h"
#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"
#include "testsupport/temp_root.h"

namespace {

// InitDescGral is the call that brings the window up, and the hook works while it is up: it saves
// the picture and then clicks cmdOk in the broker's place. The window is filled first, with
// InitDesc and then InitSuf, and both must answer true or the test stops before showing it.
TEST(Pantallas, frmDescrip) {
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::string archivo;
    // The hook receives a plain Form&, so the name is tested before the cast; a form with another
    // name is left alone.
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "frmDescrip") return;
        // Pending events are handled before the picture is taken, so that it shows the window as
        // painted with its final contents.
        forms::DoEvents();
        archivo = (root.Path() / "frmDescrip.png").string();
        qtui::SaveScreenshot(f, archivo);
        static_cast<frmDescrip&>(f).cmdOk.UserClick();
    });
    frmDescrip w;
    w.Load();
    // Both buffers open with a row that holds just "OK", and the data rows follow it. Here the
    // data is one text with line breaks inside, so the picture also covers a description of
    // several lines.
    itemstest::Buffer desc({{"OK"},
                            {"Máquinas automáticas para tratamiento o procesamiento de datos, "
                             "portátiles,\nde peso inferior o igual a 10 kg, que estén "
                             "constituidas, al menos, por una unidad central de proceso,\nun "
                             "teclado y un visualizador."}});
    ASSERT_TRUE(w.InitDesc(desc));
    itemstest::Buffer sufijos(
        {{"OK"}, {"AA(00)", "Marca"}, {"AB(00)", "Modelo"}, {"AF(00)", "Número de serie"}});
    ASSERT_TRUE(w.InitSuf(sufijos));
    // The text is read from the window after both Init calls and handed back to InitDescGral, so
    // the test keeps no second copy of the description.
    std::string texto = w.txtDescrip.Text();
    w.InitDescGral(texto, nullptr);
    EXPECT_FALSE(w.Visible());
    // The path is set in the hook alone. If it is still empty, the hook did not meet this form,
    // and the test stops before comparing a picture that does not exist.
    ASSERT_FALSE(archivo.empty()) << "frmDescrip was never shown";
    testsupport::VerificaCaptura(archivo, "items-frmDescrip.png");
}

// One modal showing gives several pictures: the hook fills the form once, then walks the tabs and
// saves each enabled one. The comparisons wait until the form is closed.
TEST(Pantallas, FItem) {
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::vector<std::string> archivos;
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "FItem") return;
        auto& item = static_cast<items::FItem&>(f);
        item.AcNartext.SetText("0002");
        item.AcCarttyp.SetText("A");
        item.AcIespnce.SetText("8471.30.00.100A");
        item.AcCartuso.SetText("1");
        item.AcCartpayori.SetText("200");
        item.AcCartpayprc.SetText("203");
        item.LaCartetaDesc.SetCaption("VALIDO");
        // The amounts agree with each other: a FOB of 1234.50 over 4 units gives 308.625, and
        // 12.35 and 24.69 are 1 % and 2 % of it at two decimals. They are set as finished text,
        // with a point for thousands and a comma for decimals.
        item.AcMartfob.SetText("1.234,50");
        item.AcMartass.SetText("12,35");
        item.AcMartfle.SetText("24,69");
        item.AcCartuntdcl.SetText("07");
        item.AcQartuntdcl.SetText("4,00");
        item.AcMartunitar.SetText("308,62500");
        item.LaCartuntestDesc.SetCaption("07");
        for (int tab = 0; tab < 8; ++tab) {
            // A disabled tab gives no picture, so the list of files can be shorter than the tab
            // count.
            if (!item.Solapas().TabEnabled(tab)) continue;
            item.Solapas().SetTab(tab);
            forms::DoEvents();
            // The temporary file is named by the tab's own number, which can differ from its place
            // in the list once a tab has been skipped.
            archivos.push_back((root.Path() / ("FItem-" + std::to_string(tab) + ".png")).string());
            qtui::SaveScreenshot(f, archivos.back());
        }
        // Show below is modal, so the form has to be unloaded from inside the hook for the test to
        // go on.
        item.Unload();
    });
    items::FItem f;
    f.Load();
    f.SetCaption("Item - Modificar");
    f.Show(forms::ShowMode::Modal);
    // Five of the eight tabs must be enabled on a freshly loaded form. A change in which tabs
    // start enabled can stop the test here, even though its message speaks of a form that was not
    // shown.
    ASSERT_EQ(archivos.size(), 5u) << "FItem was never shown";
    // The reference pictures are numbered by position among the enabled tabs, not by tab number:
    // if tab 1 were disabled, the picture of tab 2 would be compared with number 1.
    for (size_t i = 0; i < archivos.size(); ++i)
        testsupport::VerificaCaptura(archivos[i], "items-FItem-" + std::to_string(i) + ".png");
}

// Shows the item form with one tab to the front, filled by `llena`, and saves its picture.
void CapturaSolapa(int tab, const std::string& nombre,
                   const std::function<void(items::FItem&)>& llena) {
    // The common fields are set first and `llena` runs after them, so a test can replace any of
    // these values; FItemSubitems does so with the tariff position.
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::string archivo;
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "FItem") return;
        auto& item = static_cast<items::FItem&>(f);
        item.AcNartext.SetText("0002");
        item.AcCarttyp.SetText("A");
        item.AcIespnce.SetText("3920.10.00.900K");
        item.AcCtc.SetText("24001CTC00001A");
        // The tab is enabled by hand because the test gives the form no item data that would open
        // it, and it must be enabled before it is brought to the front.
        item.Solapas().SetTabEnabled(tab, true);
        llena(item);
        // The tab is selected after `llena` has filled it, and events are handled after that, so
        // the picture shows the finished tab.
        item.Solapas().SetTab(tab);
        forms::DoEvents();
        archivo = (root.Path() / (nombre + ".png")).string();
        qtui::SaveScreenshot(f, archivo);
        item.Unload();
    });
    items::FItem f;
    f.Load();
    f.SetCaption("Item - Modificar");
    f.Show(forms::ShowMode::Modal);
    // A fatal assertion leaves just this helper, not the test that called it. The tests that use
    // it do nothing after the call, so nothing runs on after a failure.
    ASSERT_FALSE(archivo.empty()) << "FItem was never shown";
    testsupport::VerificaCaptura(archivo, "items-" + nombre + ".png");
}

TEST(Pantallas, FItemSubitems) {
    // The totals set further down are the real sums of these rows: quantities 3 + 2 + 8 = 13 and
    // amounts 30 + 100 + 100 = 230. Each amount is also price by quantity, as in 12.5 x 8 = 100.
    // Keep them in step when a row changes, since the labels are plain text here.
    CapturaSolapa(4, "FItem-subitems", [](items::FItem& item) {
        item.AcIespnce.SetText("8471.30.00.100A");
        item.AcCartuntdcl.SetText("07");
        item.LaCartuntestDesc.SetCaption("07");
        const char* lineas[][4] = {{"10,00000", "3,00", "30,00", " "},
                                   {"50,00000", "2,00", "100,00", " "},
                                   {"12,50000", "8,00", "100,00", " "}};
        for (const auto& l : lineas) {
            forms::ListItem& fila = item.LVSItem.AddItem(l[0]);
            // The first string is the row's own text, given to AddItem, so the sub-items start at
            // 1.
            for (int c = 1; c <= 3; ++c) fila.SetSubItem(c, l[c]);
        }
        // The first pair is spelled out to fix the element type of the list; the other braces
        // convert to it. This needs the three fields to be of one type.
        for (auto [campo, valor] :
             {std::pair{&item.AcSCant, 4}, {&item.acFob, 20}, {&item.dqnQsbtUntEst, 4}}) {
            campo->SetTypeUse(dorquin::CK_TypeUse::TOptional);
            campo->SetValue(rt::Decimal(valor));
        }
        // The unit price matches the fields above: 20 over 4 units is 5, written with five
        // decimals.
        item.lblPunit.SetCaption("5,00000");
        item.LaCantTotDesc.SetCaption("13,00");
        item.lblTOTFOB.SetCaption("230,00");
        item.LaCantEspTotDesc.SetCaption("0,00");
    });
}

TEST(Pantallas, FItemCertificados) {
    // The certificate typed in the fields, ending in 00009Z, is not among the rows, so the picture
    // holds a new entry beside those already listed.
    CapturaSolapa(6, "FItem-certificados", [](items::FItem& item) {
        const char* lineas[][4] = {{"24001CTC00001A", "1", "3", "12,50"},
                                   {"24001CTC00001A", "2", "3", "0,00"},
                                   {"24001CTC00007C", "4", "1", "1.250,00"}};
        for (const auto& l : lineas) {
            forms::ListItem& fila = item.lVCtc.AddItem(l[0]);
            for (int c = 1; c <= 3; ++c) fila.SetSubItem(c, l[c]);
        }
        // Rows count from 1, so this is the last one. It is marked in bold and given its reason in
        // sub-item 4, one column past those the loop fills.
        item.lVCtc.Item(3).SetBold(true);
        item.lVCtc.Item(3).SetSubItem(4, "Linea de insumo inexistente");
        item.AcICtc.SetTypeUse(dorquin::CK_TypeUse::TOptional);
        item.AcInsCtc.SetTypeUse(dorquin::CK_TypeUse::TOptional);
        item.AcICtc.SetText("24001CTC00009Z");
        item.AcInsCtc.SetText("5");
    });
}

TEST(Pantallas, FItemInsumosPlaza) {
    // Here a row has five strings, so the sub-items run to 4. The fields below hold a further
    // document that is not in the list.
    CapturaSolapa(7, "FItem-insumos", [](items::FItem& item) {
        const char* lineas[][5] = {{"0001-00012345", "20123456786", "3901.10.00", "1.234,50", "1"},
                                   {"R-0002-00000077", "30711111116", "3902.20.00", "80,00", "2"}};
        for (const auto& l : lineas) {
            forms::ListItem& fila = item.lVInsPlz.AddItem(l[0]);
            for (int c = 1; c <= 4; ++c) fila.SetSubItem(c, l[c]);
        }
        for (dorquin::Dorquin* c :
             {&item.AcIafidoc, &item.AcCaficVen, &item.AcQaficanc, &item.ACNcm})
            c->SetTypeUse(dorquin::CK_TypeUse::TOptional);
        item.AcIafidoc.SetText("0001-00012400");
        item.AcCaficVen.SetText("20123456786");
        // This field is given a number while its neighbours are given text, so its look in the
        // picture depends on how the control formats 25.
        item.AcQaficanc.SetValue(rt::Decimal(25));
        item.ACNcm.SetText("3903.30.00");
    });
}

TEST(Pantallas, FItemInfAd) {
    CapturaSolapa(1, "FItem-infad", [](items::FItem& item) {
        const char* lineas[][3] = {{"NRODOCEXPORT", "18001EC01000123X", "N"},
                                   {"PESONETO", "1234.5", "D"},
                                   {"MARCA", "ACME, SA", "S"}};
        for (const auto& l : lineas) {
            forms::ListItem& fila = item.LVInfAd.AddItem(l[0]);
            fila.SetSubItem(1, l[1]);
            // The third string goes to the row's tag, not to a column; it travels with the row
            // without being one of its sub-items.
            fila.SetTag(l[2]);
        }
        item.LVInfAd.Item(2).SetBold(true);  // refused before the budget
        for (dorquin::Dorquin* c : {&item.AcCzcp, &item.AcMcpl})
            c->SetTypeUse(dorquin::CK_TypeUse::TOptional);
        item.AcCzcp.SetText("CERTOPC");
        // The buttons are enabled directly, since no selection or typing by a user takes place
        // that could do it.
        item.BInsertar.SetEnabled(true);
        item.BBaja.SetEnabled(true);
    });
}

TEST(Pantallas, FItemVentajas) {
    CapturaSolapa(2, "FItem-ventajas", [](items::FItem& item) {
        const char* lineas[][2] = {{"NOCANCDIT", "No cancela destinaciones"},
                                   {"BIENCAPITAL", "Bien de capital nuevo"}};
        // AddItem returns the new row, which lets the one sub-item be set in the same statement.
        for (const auto& l : lineas) item.LVVen.AddItem(l[0]).SetSubItem(1, l[1]);
        item.AcCVen.SetTypeUse(dorquin::CK_TypeUse::TOptional);
        item.AcCVen.SetText("REGINDUS");
        item.txtVenDesc.SetCaption("Régimen industrial");
        item.BInsVen.SetEnabled(true);
        item.BBajaVen.SetEnabled(true);
    });
}

}  // namespace

// ---- The description, suffix and product-code windows ------------------------------------

namespace {

// Shows the window modally in the Qt host, saves its picture and closes it with `cierra`.
template <class W>
void Captura(W& w, const std::string& nombre, std::function<void(W&)> cierra) {
    // The window arrives loaded and filled by the caller, unlike in CapturaSolapa, which builds
    // its own. `cierra` must end the window, by a button or by Unload, or the modal Show does not
    // return. Callers name the window type explicitly because it cannot be deduced from a lambda
    // passed as a std::function.
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::string archivo;
    host.SetShownHook([&](forms::Form& f) {
        // The name is compared with that of the window handed in, and the cast to W further down
        // rests on this test.
        if (f.Name() != w.Name()) return;
        forms::DoEvents();
        archivo = (root.Path() / (nombre + ".png")).string();
        qtui::SaveScreenshot(f, archivo);
        cierra(static_cast<W&>(f));
    });
    w.Show(forms::ShowMode::Modal);
    ASSERT_FALSE(archivo.empty()) << nombre << " was never shown";
    testsupport::VerificaCaptura(archivo, "items-" + nombre + ".png");
}

// This tab is captured through Captura, not CapturaSolapa, so the test sets the item's heading
// fields itself and selects the tab itself.
TEST(Pantallas, FItemCancelaciones) {
    items::FItem w;
    w.Load();
    w.SetCaption("Item - Modificar");
    w.AcNartext.SetText("0002");
    w.AcCarttyp.SetText("A");
    w.AcIespnce.SetText("8471.30.12.000M");
    // The rows differ on purpose: the second has its last three columns filled, while the others
    // leave them blank.
    const char* lineas[][8] = {
        {"23001IT01000101A", "0001", "0001", "8471.30.12.000M", "2,000000", "", " ", ""},
        {"23001IT01000200B", "0007", "0002", "8471.30.12.000M", "1,500000", "EXP-1", "3", "50,00"},
        {"23001IT01000108H", "0003", "0001", "8471.30.11.000K", "12,250000", "", " ", ""}};
    for (const auto& l : lineas) {
        forms::ListItem& fila = w.lstCancel.AddItem(l[0]);
        for (int c = 1; c < 8; ++c) fila.SetSubItem(c, l[c]);
    }
    w.lstCancel.Item(3).SetBold(true);  // refused by a check
    w.acIddtApu.SetText("23001IT01000106F");
    w.acNartApu.SetText("0001");
    w.acNSbtAPu.SetText("0001");
    w.acQartuntApu.SetText("5,000000");
    w.lblDDDTVenSus.SetCaption("14/03/2024");
    w.lblQARTUNTDSP.SetCaption("100,500000");
    // Captura does not touch the tabs, so the one wanted must be in front before the window is
    // handed over.
    w.Solapas().SetTab(3);
    Captura<items::FItem>(w, "FItem-cancelaciones", [](items::FItem& f) { f.Unload(); });
}

TEST(Pantallas, FDescItem) {
    items::FDescItem w;
    w.Load();
    w.TDesc.SetText(
        "TECLADO INALAMBRICO CON RECEPTOR USB, DISTRIBUCION LATINOAMERICANA, "
        "COLOR NEGRO");
    w.acCodRotulo.SetText("R001");
    w.lblDescRotulo.SetCaption("MARCA COMERCIAL");
    w.acValRotulo.SetText("TECLAS");
    // The window is closed with cmdCancel, so the picture is taken without accepting the
    // description.
    Captura<items::FDescItem>(w, "FDescItem", [](items::FDescItem& d) { d.cmdCancel.UserClick(); });
}

TEST(Pantallas, frmSufijos) {
    items::frmSufijos w;
    w.Load();
    // The pair takes its strings as pointers, so texts of different lengths share one element
    // type.
    for (auto [codigo, desc] : {std::pair{"BC01", "PRIMERA CALIDAD"}, {"DE00", "(NINGUNA)"}}) {
        auto& e = w.lstSelect.AddItem(codigo);
        e.SetSubItem(1, desc);
    }
    for (auto [codigo, desc] : {std::pair{"ZA", "CANTIDAD DE UNIDADES"}}) {
        auto& e = w.lstAuto.AddItem(codigo);
        e.SetSubItem(1, desc);
    }
    w.lstMan.AddItem("AD00");
    // The five action buttons are switched off by hand to fix the state in the picture; cmdCancel
    // is left alone because the test closes the window with it.
    w.cmdInsert.SetEnabled(false);
    w.cmdDel.SetEnabled(false);
    w.cmdAuto.SetEnabled(false);
    w.cmdNinguna.SetEnabled(false);
    w.cmdValid.SetEnabled(false);
    Captura<items::frmSufijos>(w, "frmSufijos",
                               [](items::frmSufijos& s) { s.cmdCancel.UserClick(); });
}

TEST(Pantallas, frmConCodProd) {
    items::frmConCodProd w;
    w.Load();
    w.lblNombre.SetCaption("PEREZ JUAN");
    w.dqnMarca.SetText("TECLAS");
    // The first product has an empty sixth column and the second has a suffix there, so the
    // picture covers both. The first string is the row's text and the other six are sub-items.
    const char* filas[][7] = {
        {"7790002", "TECLAS", "30500000001", "8471.60.53", "MOUSE OPTICO", "", "ARGENTINA"},
        {"7790001", "TECLAS", "30500000001", "8471.60.52", "TECLADO USB", "BC01-", "BRASIL"}};
    for (const auto& fila : filas) {
        auto& l = w.lstProd.AddItem(fila[0]);
        for (int c = 1; c < 7; ++c) l.SetSubItem(c, fila[c]);
    }
    Captura<items::frmConCodProd>(w, "frmConCodProd",
                                  [](items::frmConCodProd& c) { c.cmdExit.UserClick(); });
}

TEST(Pantallas, frmConTerOrg) {
    items::frmConTerOrg w;
    w.Load();
    w.AcIddtext.SetText("24001IC04000123K");
    // The vector's type is written out so that each address converts to a Label pointer and each
    // text to a const char*.
    for (auto [l, t] : std::vector<std::pair<forms::Label*, const char*>>{
             {&w.lblCodOrg, "SENASA"},
             {&w.lblOrgDesc, "Servicio de Sanidad y Calidad Agroalimentaria"},
             {&w.lblEstado, "PENDIENTE"},
             {&w.lblNivel, "2"},
             {&w.lblFecOfic, "01/02/2024"}})
        l->SetCaption(t);
    w.LVCor.AddItem("02/02/2024").SetSubItem(1, "Falta el certificado sanitario");
    w.LVCor.AddItem("03/02/2024").SetSubItem(1, "Revisado en destino");
    // These amounts carry a decimal point, unlike the comma amounts of the item form, and are
    // shown as given.
    const char* filas[][5] = {{"1", "0201.10.00.000A", "01", "1000.00", "250.50"},
                              {"2", "0202.20.00.000B", "07", "12.00", "0.00"}};
    for (const auto& fila : filas) {
        auto& l = w.LVItem.AddItem(fila[0]);
        for (int c = 1; c < 5; ++c) l.SetSubItem(c, fila[c]);
    }
    Captura<items::frmConTerOrg>(w, "frmConTerOrg",
                                 [](items::frmConTerOrg& c) { c.BCancel.UserClick(); });
}

// The documents frame as the total validation form shows it, one document under edit.
class ConDocumentos : public forms::Form {
  public:
    // The base form is built first, then docs and cmdCancel attach themselves to it, and this body
    // runs last. The form takes the name "frmBatch", which is what Captura compares.
    ConDocumentos() : forms::Form("frmBatch") {
        SetCaption("Validación Total de Items");
        SetBorderStyle(forms::FormBorder::FixedSingle);
        SetClientSize(9510, 5250);
    }
    items::frmBatchDocs docs{*this};
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {4065, 4710, 1380, 435});
};

TEST(Pantallas, frmBatchDocs) {
    ConDocumentos w;
    w.Load();
    w.cmdCancel.SetCaption("&Cancelar");
    auto& d = w.docs;
    d.fraDocs.SetVisible(true);
    d.fraDocs.SetCaption("Documentos - Item: 0002 - Estado: INVALIDO");
    // After the list come the row's text, moment, presence, reference, answer and code. The code
    // is what identifies a row, so two rows with one code would end up as one.
    BatchFnc::InsertaDocLista(d.lstBody, "Factura comercial", "Posterior al despacho", "S",
                              "F-0001-00001234", "SI", "FACT");
    BatchFnc::InsertaDocLista(d.lstBody, "Certificado de origen", "Previo al despacho", "N", "",
                              "NO", "CORI");
    // The document under edit, "LIC", is not yet in the list; that is why cmdInsert is enabled
    // below and the other three buttons are not.
    d.lblTXTDoc.SetCaption("LIC");
    d.lblTXTDesc.SetCaption("Licencia de importación");
    d.dqnPresen.SetText("S");
    d.dqnRef.SetText("LI-2024-0087");
    d.cmdInsert.SetEnabled(true);
    for (auto* b : {&d.cmdAnt, &d.cmdSig, &d.cmdOk}) b->SetEnabled(false);
    Captura<ConDocumentos>(w, "frmBatchDocs", [](ConDocumentos& f) { f.Unload(); });
}

// The total validation form while a run goes: the item in course, the progress bar and
// its text, "&Cancelar" alone.
TEST(Pantallas, frmBatch) {
    // No validation runs: each control is put by hand into the state of a run in course, with the
    // bar at 40.
    items::frmBatch w;
    w.Load();
    w.lblDeclara.SetCaption("17001IC04000001K");
    w.fraDeclara.SetCaption("Declaración - Validando Item:0002");
    w.cmdCancel.SetVisible(true);
    w.cmdValidar.SetVisible(false);
    w.cmdSalir.SetVisible(false);
    w.barra.SetVisible(true);
    w.lblProgres.SetVisible(true);
    w.barra.SetValue(40);
    w.lblProgres.SetCaption("Presupuestando...");
    Captura<items::frmBatch>(w, "frmBatch", [](items::frmBatch& f) { f.Unload(); });
}

// The same form once the run left two items waiting for their documents.
TEST(Pantallas, frmBatchConDocumentos) {
    items::frmBatch w;
    w.Load();
    w.lblDeclara.SetCaption("17001IC04000001K");
    w.cmdCancel.SetVisible(true);
    w.cmdValidar.SetVisible(false);
    w.cmdSalir.SetVisible(false);
    auto& d = w.docs;
    d.fraDocs.SetVisible(true);
    d.fraDocs.SetCaption("Documentos - Item: 0005 - Estado: INVALIDO");
    // This row has neither presence nor reference, so it still waits for an answer, while the next
    // one is filled in.
    BatchFnc::InsertaDocLista(d.lstBody, "Factura comercial", "Posterior al despacho", "", "", "NO",
                              "FACT");
    BatchFnc::InsertaDocLista(d.lstBody, "Permiso previo", "Previo al despacho", "S", "P-1", "SI",
                              "PREV");
    // The form has the same name as in the test before, so the picture needs a name of its own to
    // keep the two references apart.
    Captura<items::frmBatch>(w, "frmBatch-documentos", [](items::frmBatch& f) { f.Unload(); });
}

}  // namespace
