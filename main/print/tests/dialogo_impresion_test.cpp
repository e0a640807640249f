// The print dialog: preparing a print with progress and cancel, the print kind and its
// stored choice, copies, the range checks, the print kinds and the preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/FMain.h"
#include "core/Recursos.h"
#include "dialogo_fixture.h"
#include "print/frmNewImpresion.h"
#include "print/frmPreviewImpresion.h"
#include "reg/registry.h"
#include "rt/error.h"

namespace {

using dialogotest::kIddt;
using dialogotest::kOficial;
using print::frmNewImpresion;

class DialogoImpresionBase : public dialogotest::Dialogo {
  protected:
    using dialogotest::Dialogo::Dialogo;
    // Opens the dialog for the provisional print of the fixture's declaration (or the
    // officialised one), runs the action on it and leaves with "&Salir".
    bool Imprime(const std::function<void(frmNewImpresion&)>& accion, int16_t oper = 0,
                 const std::string& idOrig = "") {
        host.OnModal("frmNewImpresion", [&](forms::Form& f) {
            auto& d = static_cast<frmNewImpresion&>(f);
            accion(d);
            d.cmdCancelar.Press();
        });
        return later::Impresion::ImprimirDeclaracion(oper, "", "", "", idOrig, kIddt, "30/12/3000",
                                                     "", "");
    }
    std::string Imp() { return Registry::RegGetString(Globales::gAppKey, "IMP"); }
    void SetImp(const char* v) { ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "IMP", v)); }
    static void Rango(frmNewImpresion& d, long desde, long hasta) {
        d.dqnDesde.SetText(std::to_string(desde));
        d.dqnHasta.SetText(std::to_string(hasta));
    }
    static std::string M(long n) { return Recursos::LoadResString(n); }
};

class DialogoImpresion : public testsupport::OnEngine<DialogoImpresionBase> {};

TEST_P(DialogoImpresion, WithoutPrinterShows876AndReturnsFalse) {
    impresoras = 0;
    EXPECT_FALSE(
        later::Impresion::ImprimirDeclaracion(0, "", "", "", "", kIddt, "30/12/3000", "", ""));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "No hay ninguna impresora instalada.");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
    EXPECT_TRUE(host.Forms().empty());
    EXPECT_EQ(tdb.Count("IMP"), 0);
}

TEST_P(DialogoImpresion, PreparesShowsTheSheetsPerSectionAndReturnsTrue) {
    std::vector<bool> panel;
    host.OnDoEvents([&] { panel.push_back(FMain::Principal().picCancelar.Visible()); });
    bool mostrado = false;
    EXPECT_TRUE(Imprime(
        [&](frmNewImpresion& d) {
            mostrado = true;
            EXPECT_EQ(d.Caption(), "Impresiones");
            EXPECT_EQ(d.Height(), frmNewImpresion::kAltoCerrado);
            EXPECT_EQ(d.lblDeclaracion.Caption(), kOficial);
            EXPECT_EQ(d.dqnCopias.Text(), "1");
            EXPECT_EQ(d.dqnDesde.Text(), "1");
            EXPECT_EQ(d.dqnHasta.Text(), std::to_string(d.gImp()->gNro_Hojas));
            EXPECT_EQ(d.PrimeraHoja(), 1);
            EXPECT_EQ(d.UltimaHoja(), d.gImp()->gNro_Hojas);
            EXPECT_EQ(d.lblCaratula->Caption(), "de 1 a 2");
            EXPECT_EQ(d.lblTercero->Caption(), "de 3 a 4");
            for (forms::Label* l :
                 {d.lblSubitem, d.lblCancelacion, d.lblConversiones, d.lblAdicional, d.lblIBrutos,
                  d.lblCertifPac, d.lblCatalogada, d.lblCtc, d.lbldsn, d.lblCupos})
                EXPECT_EQ(l->Caption(), "") << l->Name();
            EXPECT_EQ(d.GetCaratulaHasta(), "2");
            EXPECT_EQ(print::gOrigen_Impresion, "B");
            EXPECT_EQ(Globales::gIddt, kIddt);
            EXPECT_FALSE(FMain::Principal().picCancelar.Visible());
        },
        1, kOficial));
    EXPECT_TRUE(mostrado);
    ASSERT_FALSE(panel.empty());
    EXPECT_TRUE(panel.front());
    // The last message reached the status label; the bar kept the last value below its
    // maximum.
    EXPECT_EQ(FMain::Principal().lblMensajes.Caption(), "Cargando Encabezados");
    EXPECT_LT(FMain::Principal().pgrLee.Value(), FMain::Principal().pgrLee.Max());
    EXPECT_GT(FMain::Principal().pgrLee.Value(), 0);
    ASSERT_EQ(host.Forms().size(), 1u);
    EXPECT_TRUE(host.Forms()[0].modal);
    EXPECT_EQ(host.Forms()[0].owner, "FMain");
}

// A failed preparation leaves no declaration open: the program's open one stays as it was
// (none, from the reprint), never the copy being printed (before, it stayed open, so fenced,
// and its owed delete waited for ever).
TEST_P(DialogoImpresion, CancellingThePreparationRaisesWithoutDialogAndOpensNothing) {
    Globales::gIddt.clear();
    host.OnDoEvents([] { Globales::gCancelar = true; });
    try {
        Imprime([](frmNewImpresion&) {});
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), -9999);
        EXPECT_EQ(e.Description(), "Se cancelo la operacion");
        EXPECT_EQ(e.Source(),
                  "CImpresion.EnviarEvento - CImpresion.CargarCampos - "
                  "frmNewImpresion.ImprimirDeclaracion");
    }
    host.ClearScript();
    EXPECT_EQ(Globales::gIddt, "");
    EXPECT_TRUE(host.Forms().empty());
    EXPECT_FALSE(FMain::Principal().picCancelar.Visible());
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
}

TEST_P(DialogoImpresion, StoredKindPreselectsAndAChangeWarnsOnce) {
    struct Caso {
        const char* guardado;
        bool laser;
    } casos[] = {{"", true}, {"X", true}, {"L", true}, {"P", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado);
        SetImp(c.guardado);
        host.ClearRecord();
        Imprime([&](frmNewImpresion& d) {
            EXPECT_EQ(d.optImprimirLaser.Value(), c.laser);
            EXPECT_EQ(d.optImprimirPunto.Value(), !c.laser);
            EXPECT_EQ(Imp(), c.laser ? "L" : "P");
            EXPECT_TRUE(host.Boxes().empty());
            if (!c.laser) {
                EXPECT_EQ(d.dqnCopias.Text(), "1");
                EXPECT_EQ(d.dqnCopias.TypeUse(), dorquin::CK_TypeUse::TStriking);
            }
        });
    }
    // Laser stored: choosing dot matrix warns about the laser preparation, then back.
    SetImp("L");
    host.ClearRecord();
    Imprime([&](frmNewImpresion& d) {
        d.optImprimirPunto.SetValue(true);
        EXPECT_EQ(Imp(), "P");
        EXPECT_EQ(d.dqnCopias.TypeUse(), dorquin::CK_TypeUse::TStriking);
        d.optImprimirLaser.SetValue(true);
        EXPECT_EQ(Imp(), "L");
        EXPECT_EQ(d.dqnCopias.TypeUse(), dorquin::CK_TypeUse::TObligatory);
    });
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[0].prompt,
              "La impresion fué generada para ser impresa en una impresora laser. Deje "
              "seleccionada la opción Impresion Matriz de Punto y vuelva a lanzar la impresión");
    EXPECT_EQ(host.Boxes()[1].prompt,
              "La impresion fué generada para ser impresa en una impresora matriz de punto. "
              "Deje seleccionada la opción Impresion Laser y vuelva a lanzar la impresión");
    for (const auto& b : host.Boxes()) EXPECT_EQ(b.icon, forms::mb::Exclamation);
}

TEST_P(DialogoImpresion, AKindThatCannotBeStoredShows813) {
    SetImp("L");
    Imprime([&](frmNewImpresion& d) {
        reg::SetRootReadOnly(reg::HKEY_LOCAL_MACHINE, true);
        host.ClearRecord();
        d.optImprimirPunto.SetValue(true);
        reg::SetRootReadOnly(reg::HKEY_LOCAL_MACHINE, false);
        EXPECT_TRUE(d.optImprimirPunto.Value());
    });
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 3u);  // the warning, the settings' own refusal, 813
    EXPECT_EQ(m[2], M(813));
    EXPECT_EQ(host.Boxes()[2].icon, forms::mb::Critical);
    EXPECT_EQ(Imp(), "L");
}

TEST_P(DialogoImpresion, CopiesBelowOneAreRefusedWith750) {
    Imprime([&](frmNewImpresion& d) {
        struct Caso {
            const char* copias;
            bool refusada;
        } casos[] = {{"0", true}, {"1", false}, {"9", false}};
        for (const Caso& c : casos) {
            host.ClearRecord();
            d.dqnCopias.SetText(c.copias);
            bool cancel = false;
            d.dqnCopias.OnValidate(cancel);
            EXPECT_EQ(cancel, c.refusada) << c.copias;
            EXPECT_EQ(Mensajes(),
                      c.refusada ? std::vector<std::string>{M(750)} : std::vector<std::string>{})
                << c.copias;
        }
    });
}

TEST_P(DialogoImpresion, RangeChecksInTheirOrder) {
    Imprime([&](frmNewImpresion& d) {
        d.cmdMasInfo.Press();
        EXPECT_EQ(d.Height(), frmNewImpresion::kAltoAbierto);
        EXPECT_FALSE(d.cmdImprimir.Enabled());
        struct Caso {
            long desde, hasta, mensaje;
        } casos[] = {
            {1, 0, 834},  // Hasta below the first sheet
            {9, 5, 835},  // Hasta above the last sheet, Desde also wrong
            {4, 3, 811},  // Desde above Hasta
            {5, 4, 811},  // Desde above the last sheet is met by 811 first
            {0, 2, 812},  // Desde below 1
        };
        for (const Caso& c : casos) {
            host.ClearRecord();
            Rango(d, c.desde, c.hasta);
            d.cmdDesdeHasta.Press();
            EXPECT_EQ(Mensajes(), std::vector<std::string>{M(c.mensaje)})
                << c.desde << "-" << c.hasta;
            EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        }
        EXPECT_TRUE(impresora.jobs.empty());
        // Sheet 3 alone: the complementary layout, one page; no cover sheet.
        host.ClearRecord();
        Rango(d, 3, 3);
        d.cmdDesdeHasta.Press();
        EXPECT_TRUE(host.Boxes().empty());
        ASSERT_EQ(Titulos(), std::vector<std::string>{"SubItemLaser"});
        EXPECT_EQ(Hojas(impresora.jobs[0]), std::vector<std::string>{"3 de 4"});
        // Collapsing puts the whole range back and "&Imprimir" prints it all.
        d.cmdMasInfo.Press();
        EXPECT_EQ(d.Height(), frmNewImpresion::kAltoCerrado);
        EXPECT_TRUE(d.cmdImprimir.Enabled());
        EXPECT_EQ(d.dqnDesde.Text(), "1");
        EXPECT_EQ(d.dqnHasta.Text(), "4");
        impresora.jobs.clear();
        d.cmdImprimir.Press();
        EXPECT_EQ(Titulos(), (std::vector<std::string>{"CaratulaLaser", "SubItemLaser"}));
    });
}

TEST_P(DialogoImpresion, TheFourKindsAndTheirOutput) {
    // Laser to the printer: cover then complementary sheets, the run's captions.
    ASSERT_TRUE(db->ExecuteSQL("INSERT INTO PTR (ctpt, aptr, cptrnat) VALUES ('CODBAR', 1, 'S')"));
    ASSERT_TRUE(
        db->ExecuteSQL("INSERT INTO PTR (ctpt, aptr, cptrnat) VALUES ('OMNUEVONOM', 1, 'S')"));
    Imprime([&](frmNewImpresion& d) {
        d.cmdImprimir.Press();
        EXPECT_EQ(d.gImp()->gTipo_Impresion, 1);
    });
    ASSERT_EQ(Titulos(), (std::vector<std::string>{"CaratulaLaser", "SubItemLaser"}));
    EXPECT_EQ(Hojas(impresora.jobs[0]), (std::vector<std::string>{"1 de 4", "2 de 4"}));
    EXPECT_EQ(Hojas(impresora.jobs[1]), (std::vector<std::string>{"3 de 4", "4 de 4"}));
    EXPECT_EQ(impresora.jobs[0].outputFileName, "");
    EXPECT_EQ(Texto(impresora.jobs[0], "Label47"), "  Posición VOR / Código Tarvex");
    // A provisional identifier: 15 characters between the asterisks.
    EXPECT_EQ(Texto(impresora.jobs[0], "lblDestCodBar"), "*26001IC04000123*");
    EXPECT_EQ(Texto(impresora.jobs[1], "Label96"), "OM - 1993 B VOR");

    // Dot matrix to the printer: the two paper prompts in order, no preview.
    impresora.jobs.clear();
    host.ClearRecord();
    host.Answer(forms::Answer::OK);
    host.Answer(forms::Answer::OK);
    Imprime([&](frmNewImpresion& d) {
        d.optImprimirPunto.SetValue(true);
        host.ClearRecord();
        d.ChVistaPrevia.SetValue(forms::check::Checked);
        d.cmdImprimir.Press();
        EXPECT_EQ(d.gImp()->gTipo_Impresion, 3);
    });
    EXPECT_EQ(Titulos(), (std::vector<std::string>{"CaratulaPunto", "SubItemPunto"}));
    EXPECT_EQ(Mensajes(),
              (std::vector<std::string>{
                  "Coloque el formulario único y presione Aceptar.",
                  "Coloque el formulario Subitems/Cta. y Orden de Terceros y presione Aceptar."}));
    for (const auto& f : host.Forms()) EXPECT_NE(f.name, "frmPreviewImpresion");

    // To file: laser CL and SL, dot matrix CP and SP, each registered.
    struct Caso {
        bool laser;
        int16_t tipo;
        const char* cubierta;
        const char* complementaria;
    } casos[] = {{true, 0, "CL", "SL"}, {false, 2, "CP", "SP"}};
    for (const Caso& c : casos) {
        SetImp(c.laser ? "L" : "P");
        db->ExecuteSQL("DELETE FROM IMP_FILE");
        host.AnswerInput("Mi descripcion");
        Imprime([&](frmNewImpresion& d) {
            d.chkImprimirArchivo.SetValue(forms::check::Checked);
            EXPECT_FALSE(d.cmdDesdeHasta.Enabled());
            d.cmdImprimir.Press();
            EXPECT_EQ(d.gImp()->gTipo_Impresion, c.tipo);
            d.chkImprimirArchivo.SetValue(forms::check::Unchecked);
            EXPECT_TRUE(d.cmdDesdeHasta.Enabled());
        });
        for (const char* t : {c.cubierta, c.complementaria}) {
            const std::string nombre = std::string(t) + kIddt + ".imp";
            EXPECT_TRUE(std::filesystem::exists(salida + nombre)) << nombre;
            EXPECT_EQ(
                tdb.Count("IMP_FILE", "nombre = ? AND path = ? AND tipo = ?", {nombre, salida, t}),
                1)
                << nombre;
        }
    }
}

TEST_P(DialogoImpresion, LaserCopiesToFileAndToThePrinter) {
    host.AnswerInput("");
    Imprime([&](frmNewImpresion& d) {
        d.dqnCopias.SetText("3");
        d.chkImprimirArchivo.SetValue(forms::check::Checked);
        d.cmdImprimir.Press();
        d.chkImprimirArchivo.SetValue(forms::check::Unchecked);
        impresora.jobs.clear();
        d.cmdImprimir.Press();
    });
    const std::string f = salida + "CL" + kIddt + ".imp";
    for (const std::string& n : {f, f + "2", f + "3"}) EXPECT_TRUE(std::filesystem::exists(n)) << n;
    EXPECT_EQ(tdb.Count("IMP_FILE", "tipo = 'CL'"), 1);
    // To the printer, each copy a run of its own instance: the three cover runs, then the
    // three complementary runs, every page with its copy number.
    EXPECT_EQ(Titulos(),
              (std::vector<std::string>{"CaratulaLaser", "CaratulaLaser", "CaratulaLaser",
                                        "SubItemLaser", "SubItemLaser", "SubItemLaser"}));
    for (size_t j = 0; j < impresora.jobs.size(); ++j) {
        const report::PrintJob& run = impresora.jobs[j];
        EXPECT_EQ(run.copies, 1) << j;
        ASSERT_EQ(run.pages.size(), 2u) << j;
        for (size_t p = 0; p < run.pages.size(); ++p)
            EXPECT_EQ(Texto(run, "lblNumAngulo", p), std::to_string(j % 3 + 1)) << j << "/" << p;
    }
}

TEST_P(DialogoImpresion, ASecondRunToFileAsksToReplace) {
    host.AnswerInput("primera");
    Imprime([&](frmNewImpresion& d) {
        d.chkImprimirArchivo.SetValue(forms::check::Checked);
        d.cmdImprimir.Press();
        // No: nothing saved, and the cover's refusal stops the complementary sheets.
        host.ClearRecord();
        impresora.jobs.clear();
        host.Answer(forms::Answer::No);
        d.cmdImprimir.Press();
        EXPECT_EQ(Mensajes(),
                  std::vector<std::string>{"Ya existe un archivo con este nombre.\r\n¿Desea "
                                           "reemplazarlo?"});
        EXPECT_EQ(host.LastBox().buttons, forms::mb::YesNo);
        EXPECT_TRUE(impresora.jobs.empty());
        // Yes: the earlier files go and the run is saved again.
        host.Answer(forms::Answer::Yes);
        host.AnswerInput("segunda");
        d.cmdImprimir.Press();
        EXPECT_EQ(Titulos(), (std::vector<std::string>{"CaratulaLaser", "SubItemLaser"}));
    });
    EXPECT_EQ(tdb.Count("IMP_FILE"), 2);
    EXPECT_EQ(tdb.Scalar("SELECT descri FROM IMP_FILE WHERE tipo = 'CL'").ToString(), "segunda");
}

TEST_P(DialogoImpresion, NoOutputFolderShows826AndPrintsNothing) {
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "TekalOut", ""));
    Imprime([&](frmNewImpresion& d) {
        d.chkImprimirArchivo.SetValue(forms::check::Checked);
        d.cmdImprimir.Press();
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"El sistema no esta instalado correctamente."});
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_TRUE(impresora.jobs.empty());
    EXPECT_EQ(tdb.Count("IMP_FILE"), 0);
}

TEST_P(DialogoImpresion, PreviewOnlyForLaserOnTheRangesParts) {
    struct Caso {
        long desde, hasta;
        bool caratula, complementarias;
    } casos[] = {{1, 4, true, true}, {1, 2, true, false}, {3, 4, false, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.desde) + "-" + std::to_string(c.hasta));
        impresora.jobs.clear();
        bool visto = false;
        host.OnModal("frmPreviewImpresion", [&](forms::Form& f) {
            auto& p = static_cast<print::frmPreviewImpresion&>(f);
            visto = true;
            EXPECT_EQ(p.Caption(), "Vista Previa");
            EXPECT_EQ(p.SSPrincipal.TabEnabled(0), c.caratula);
            EXPECT_EQ(p.SSPrincipal.TabEnabled(1), c.complementarias);
            EXPECT_EQ(p.SSPrincipal.Tab(), c.caratula ? 0 : 1);
            EXPECT_EQ(p.ARVCaratula.PageCount(), c.caratula ? 2 : 0);
            EXPECT_EQ(p.ARVDatosCpl.PageCount(), c.complementarias ? 2 : 0);
            // Nothing is printed while the preview is open.
            EXPECT_TRUE(impresora.jobs.empty());
            p.cmdImprimir.Press();
        });
        Imprime([&](frmNewImpresion& d) {
            d.ChVistaPrevia.SetValue(forms::check::Checked);
            d.cmdMasInfo.Press();
            Rango(d, c.desde, c.hasta);
            d.cmdDesdeHasta.Press();
        });
        EXPECT_TRUE(visto);
        EXPECT_EQ(impresora.jobs.size(),
                  static_cast<size_t>(c.caratula) + static_cast<size_t>(c.complementarias));
    }
}

TEST_P(DialogoImpresion, APrintErrorIsShownAndTheDialogStays) {
    Imprime([&](frmNewImpresion& d) {
        // A row naming a box the cover layout lacks fails its formatting.
        ASSERT_TRUE(
            db->ExecuteSQL("INSERT INTO IMP (nro_hoja, tipo, NRO_CAMPO, valor, TEKALID) "
                           "VALUES (1, 0, 'c999', 'x', ?)",
                           {rt::Variant(iniciotest::kTekalId)}));
        d.cmdImprimir.Press();
        EXPECT_TRUE(d.Visible());
    });
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt,
              "Error: 9 (Subscript out of range: CaratulaLaser has no field C999)");
    EXPECT_EQ(host.LastBox().title, "VOR");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
}

TEST_P(DialogoImpresion, SalirReleasesTheFiveLayouts) {
    using print::Informe;
    const Informe todas[] = {Informe::CaratulaLaser, Informe::CaratulaPunto, Informe::ReversoLaser,
                             Informe::SubItemPunto, Informe::SubItemLaser};
    Imprime([&](frmNewImpresion& d) {
        // A failed cover print leaves its layout; the others are in use as well.
        ASSERT_TRUE(
            db->ExecuteSQL("INSERT INTO IMP (nro_hoja, tipo, NRO_CAMPO, valor, TEKALID) "
                           "VALUES (1, 0, 'c999', 'x', ?)",
                           {rt::Variant(iniciotest::kTekalId)}));
        d.cmdImprimir.Press();
        EXPECT_TRUE(print::Informes::Existe(Informe::CaratulaLaser));
        for (Informe i : todas) print::Informes::Instancia(i);
    });
    for (Informe i : todas) EXPECT_FALSE(print::Informes::Existe(i)) << static_cast<int>(i);
}

TEKAL_ON_BOTH_ENGINES(DialogoImpresion);

}  // namespace
