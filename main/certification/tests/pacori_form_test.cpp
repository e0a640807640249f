// The certification form in the scripted host: opening by marks, loading from CCM and DCM,
// and OK (one transaction over CCM, MMC and DCM) and Cancel with the flag the general
// budget waits for.
#include "certification/tests/pacori_form_fixture.h"

namespace {

using namespace pacoriform;

// The last column is fixed at "001", so rows that a test adds with this helper differ only by
// item, code and value.
void CcmFila(testsupport::TestDatabase& tdb, const char* nart, const char* codigo,
             const char* valor) {
    tdb.Insert("CCM", {{"IDDT", kDecl},
                       {"NART", nart},
                       {"CCCM", codigo},
                       {"MCCM", valor},
                       {"DESARROLLO", int16_t(1)},
                       {"CCCMNART", "001"}});
}
// Takes the declaration as a parameter, unlike CcmFila, so that rows of kOtra can be added as
// well.
void DcmFila(testsupport::TestDatabase& tdb, const char* iddt, const char* nart,
             const char* destino, double cantidad) {
    tdb.Insert("DCM", {{"IDDT", iddt},
                       {"NART", nart},
                       {"CIDCM", destino},
                       {"CDCMNART", "1"},
                       {"CDCMPAYPAC", "999"},
                       {"DESARROLLO", int16_t(1)},
                       {"CDCMUNTEST", "07"},
                       {"QDCMUNTEST", cantidad}});
}

// Tab 0 depends on the CERTDOC mark and tab 1 on a PAC or ROM mark with a value. A tab that is
// switched off must not load its list either, although the tables hold rows for it.
TEST_P(FormPacOri, OpensOnTheTabsTheMarksCallForAndLoadsTheirLists) {
    // The unassigned rows ("0000") are inserted first, yet the lists must show them last, after
    // the rows that have an item.
    CcmFila(tdb, "0000", "FAC", "SUELTO");
    CcmFila(tdb, "0001", "FAC", "A1");
    DcmFila(tdb, kDecl, "0000", "D0", 1);
    DcmFila(tdb, kDecl, "0002", "D2", 1234.5);
    DcmFila(tdb, kOtra, "0002", "OTRA", 1);
    struct Caso {
        const char* sinMarca;  // a mark removed before opening
        bool tab0, tab1;
        int tab;
    };
    // The cases build on each other, because a mark removed in one stays removed in the next. The
    // last one therefore has to put CERTDOC back itself.
    for (const Caso& c : {Caso{nullptr, true, true, 0}, Caso{"CERTDOC", false, true, 1},
                          Caso{"CCPAC1", true, false, 0}}) {
        SCOPED_TRACE(c.sinMarca ? c.sinMarca : "all marks");
        if (c.sinMarca) tdb.Exec("DELETE FROM MRK WHERE MARCA = ?", {c.sinMarca});
        if (c.sinMarca && std::string(c.sinMarca) == "CCPAC1") {
            // Only the ROM mark of item 1 is left, and a certificate mark again.
            Mrk("0001", "CERTDOC", 1);
            // With CCPAC1 and CCROMIZ both gone only CCROMCO of value 0 is left, and that does not
            // enable the PAC/ROM tab.
            tdb.Exec("DELETE FROM MRK WHERE MARCA = 'CCROMIZ'");
        }
        // Set to "S" so that the "N" seen inside the form proves that opening it resets the flag.
        Globales::gPacOri = "S";
        const bool tab1 = c.tab1, tab0 = c.tab0;
        Abre([&](FPacOri& f) {
            EXPECT_EQ(Globales::gPacOri, "N");
            EXPECT_EQ(f.Caption(), "CERTIFICACION PAC/ORIGEN");
            EXPECT_EQ(f.SSTab1.TabEnabled(0), tab0);
            EXPECT_EQ(f.SSTab1.TabEnabled(1), tab1);
            EXPECT_EQ(f.aceptar.Enabled(), tab0);
            EXPECT_EQ(f.cmdAsignarPAC.Enabled(), tab1);
            // The fields of a disabled tab change their TypeUse as well as being out of reach, so
            // both tabs are compared.
            EXPECT_EQ(f.AcCodigo.TypeUse(),
                      tab0 ? dorquin::CK_TypeUse::TOptional : dorquin::CK_TypeUse::TStriking);
            EXPECT_EQ(f.AcCEst.TypeUse(),
                      tab1 ? dorquin::CK_TypeUse::TOptional : dorquin::CK_TypeUse::TStriking);
            if (tab0) {
                EXPECT_EQ(Lineas(f.lstDATOS),
                          (std::vector<std::string>{"0001|FAC|A1|001", "0000|FAC|SUELTO|001"}));
            } else {
                EXPECT_EQ(f.lstDATOS.ItemCount(), 0);
            }
            // A loaded quantity keeps its stored decimals: 1234.5 shows as "1234,5" and 1 as "1",
            // whereas an inserted line would show two decimals.
            if (tab1) {
                // The stored quantities as plain regional numbers.
                EXPECT_EQ(Lineas(f.LstPAC), (std::vector<std::string>{"0002|D2|1|999|07|1234,5",
                                                                      "0000|D0|1|999|07|1"}));
            } else {
                EXPECT_EQ(f.LstPAC.ItemCount(), 0);
            }
            // The form opens on the first enabled tab, so tab 1 is shown only when tab 0 is
            // disabled.
            EXPECT_EQ(f.SSTab1.Tab(), c.tab);
        });
        EXPECT_EQ(Globales::gPacOri, "N");  // cancelled
    }
}

constexpr const char* kPy = "05001EC01000001J";  // a Paraguayan number item 1 may cite

// The two lists as OK stores them: export documents of item 1, PAC/ROM lines of both
// items with the quantities adding up to each item's.
void LlenaListas(FPacOri& f) {
    // Drops what opening loaded from CCM and DCM, so that the lists hold the same rows whatever
    // the test stored beforehand.
    f.lstDATOS.Clear();
    f.LstPAC.Clear();
    // The same document twice, told apart by the last column only; both rows must be stored.
    for (const auto& c : std::vector<std::vector<std::string>>{{"0001", "FAC", kPy, "001"},
                                                               {"0001", "FAC", kPy, "002"}})
        certification::pacori::AgregaLinea(f.lstDATOS, c);
    // 2,50 + 7,50 gives the 10 of item 1, and 5,00 is the whole of item 2, so these lines pass the
    // quantity check unchanged.
    for (const auto& c :
         std::vector<std::vector<std::string>>{{"0001", "D1", "1", "999", "07", "2,50"},
                                               {"0001", "D2", "2", "999", "07", "7,50"},
                                               {"0002", "D3", "3", "999", "07", "5,00"}})
        certification::pacori::AgregaLinea(f.LstPAC, c);
}

// The old CCM row of the declaration must be gone afterwards, while the other declaration's DCM
// row must stay.
TEST_P(FormPacOri, OkStoresCcmAndDcmAndLetsTheBudgetStart) {
    CcmFila(tdb, "0001", "OLD", "X");
    DcmFila(tdb, kOtra, "0002", "OTRA", 1);
    // False means that OK closed the form by itself, so Cancel was not clicked and could not reset
    // the flag.
    EXPECT_FALSE(Abre([](FPacOri& f) {
        LlenaListas(f);
        f.AceptarForm.UserClick();
    }));
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(Globales::gPacOri, "S");
    EXPECT_EQ(Filas("SELECT IDDT, NART, CCCM, MCCM, DESARROLLO, CCCMNART FROM CCM WHERE IDDT = ? "
                    "ORDER BY rowid"),
              (std::vector<std::string>{kDecl + std::string("|0001|FAC|05001EC01000001J|1|001"),
                                        kDecl + std::string("|0001|FAC|05001EC01000001J|1|002")}));
    // Item 1 carries CCROMIZ of value 1: ROM; item 2 only CCROMCO of value 0: PAC.
    EXPECT_EQ(Filas("SELECT * FROM DCM WHERE IDDT = ? ORDER BY rowid"),
              (std::vector<std::string>{kDecl + std::string("|0001|D1|1|999|2|07|2.5"),
                                        kDecl + std::string("|0001|D2|2|999|2|07|7.5"),
                                        kDecl + std::string("|0002|D3|3|999|1|07|5")}));
    EXPECT_EQ(tdb.Count("DCM", "IDDT = ?", {kOtra}), 1);
    EXPECT_EQ(tdb.Count("MMC", "IDDT = ?", {kDecl}), 3);  // rewritten from the marks
}

// Each case starts from the valid lists of LlenaListas and spoils one thing, so the box can be
// traced to that change. All three tables hold rows beforehand, so that a partial write or a
// delete would show.
TEST_P(FormPacOri, OkRefusalsShowTheirMessageAndKeepEveryTableAsItWas) {
    CcmFila(tdb, "0001", "OLD", "X");
    DcmFila(tdb, kDecl, "0001", "VIEJO", 10);
    // Item "0009" is not in the declaration, so a rewrite of MMC from the marks would lose this
    // row; its survival proves that nothing was rewritten.
    tdb.Insert("MMC", {{"IDDT", kDecl},
                       {"NART", "0009"},
                       {"MARCA", "CCPAC"},
                       {"VALOR", 1},
                       {"DESARROLLO", int16_t(1)}});
    struct Caso {
        std::function<void(FPacOri&)> cambia;
        std::string caja;
    };
    const std::string unidad =
        "Solapa 'Certificado PAC/ROM'. Error en el codigo de unidad estadistica.Item:0002";
    const std::string cantidad =
        "Solapa 'Certificado PAC/ROM'. Error en las cantidades estadisticas para el Item:";
    const Caso casos[] = {
        {[](FPacOri& f) { f.lstDATOS.Item(2).SetText("0000"); },
         "Solapa 'Documentos de Exportacion'. Existen elementos sin ser asignados a un ítem"},
        // The export documents pass (and would be stored) but the PAC/ROM tab fails.
        {[](FPacOri& f) { f.LstPAC.Item(3).SetText("0000"); },
         "Solapa 'Certificado PAC/ROM'. Existen elementos sin ser asignados a un ítem"},
        {[](FPacOri& f) {
             // Removed from the higher row down, since removing row 1 first would shift the
             // others. Item 1 is then left without a line.
             f.LstPAC.RemoveItem(2);
             f.LstPAC.RemoveItem(1);
         },
         "Solapa 'Certificado PAC/ROM'. Debe ingresar un valor para el item 0001"},
        {[](FPacOri& f) { f.LstPAC.Item(3).SetSubItem(4, "08"); }, unidad},
        // 10,001 against 2,50 + 7,50.
        {[](FPacOri& f) { f.LstPAC.Item(2).SetSubItem(5, "7,51"); }, cantidad + "0001"},
        // Three decimals count at two: 3,333 + 6,667 pass; item 2 then lacks 0,01.
        {[](FPacOri& f) {
             f.LstPAC.Item(1).SetSubItem(5, "3,333");
             f.LstPAC.Item(2).SetSubItem(5, "6,667");
             f.LstPAC.Item(3).SetSubItem(5, "4,99");
         },
         cantidad + "0002"},
        // The writer fails on its second line.
        {[this](FPacOri&) {
             // The first line, D1, is inserted before D2 fails, and the export documents are valid
             // too. The tables can only be unchanged if the whole transaction is rolled back.
             tdb.Refuse("falla", "BEFORE INSERT", "DCM", "NEW.CIDCM = 'D2'", "disco lleno");
         },
         ""},
    };
    // Taken before the loop, so every case is compared with the same starting state.
    const auto ccm = Filas("SELECT * FROM CCM WHERE IDDT = ? ORDER BY rowid");
    const auto dcm = Filas("SELECT * FROM DCM WHERE IDDT = ? ORDER BY rowid");
    const auto mmc = Filas("SELECT * FROM MMC WHERE IDDT = ? ORDER BY rowid");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        host.ClearRecord();
        // True: a refused OK must leave the form open for correction, and Abre then cancels it.
        EXPECT_TRUE(Abre([&](FPacOri& f) {
            LlenaListas(f);
            if (c.cambia) c.cambia(f);
            f.AceptarForm.UserClick();
        }));
        ASSERT_EQ(host.Boxes().size(), 1u);
        // An empty text marks the writer's failure, whose message comes from the database engine.
        // Only its prefix is compared, because both engines run this case.
        if (c.caja.empty()) {
            EXPECT_EQ(host.LastBox().prompt.rfind("Error: [", 0), 0u) << host.LastBox().prompt;
            EXPECT_EQ(host.LastBox().title, "VOR - Error");
        } else {
            EXPECT_EQ(host.LastBox().prompt, c.caja);
            EXPECT_EQ(host.LastBox().title, "VOR");
            EXPECT_EQ(host.LastBox().icon, 0);
        }
        EXPECT_EQ(Globales::gPacOri, "N");
        EXPECT_EQ(Filas("SELECT * FROM CCM WHERE IDDT = ? ORDER BY rowid"), ccm);
        EXPECT_EQ(Filas("SELECT * FROM DCM WHERE IDDT = ? ORDER BY rowid"), dcm);
        EXPECT_EQ(Filas("SELECT * FROM MMC WHERE IDDT = ? ORDER BY rowid"), mmc);
    }
}

// Calls the writers directly, without the checks that OK makes first. The quantities here add up
// to 12,5 against the 5 of item 2, which OK would refuse.
TEST_P(FormPacOri, TheWritersReplaceTheDeclarationsRows) {
    CcmFila(tdb, "0001", "OLD", "X");
    DcmFila(tdb, kDecl, "0001", "VIEJO", 10);
    DcmFila(tdb, kOtra, "0002", "OTRA", 1);
    Abre([&](FPacOri& f) {
        f.lstDATOS.Clear();
        f.LstPAC.Clear();
        // An empty quantity is stored as 0.
        certification::pacori::AgregaLinea(f.LstPAC, {"0002", "D", "1", "999", "07", ""});
        certification::pacori::AgregaLinea(f.LstPAC, {"0002", "E", "2", "999", "07", "12,5"});
        f.GrabarCCM();
        f.GrabarDcm();
    });
    EXPECT_EQ(tdb.Count("CCM", "IDDT = ?", {kDecl}), 0);  // an empty list only deletes
    EXPECT_EQ(Filas("SELECT NART, CIDCM, QDCMUNTEST FROM DCM WHERE IDDT = ? ORDER BY rowid"),
              (std::vector<std::string>{"0002|D|0", "0002|E|12.5"}));
    EXPECT_EQ(tdb.Count("DCM", "IDDT = ?", {kOtra}), 1);
}

TEST_P(FormPacOri, ADisabledTabIsNeitherCheckedNorStored) {
    // Leaves CCROMCO of value 0 as the only origin mark, so the PAC/ROM tab is disabled while
    // CERTDOC keeps the documents tab on.
    tdb.Exec("DELETE FROM MRK WHERE MARCA IN ('CCPAC1', 'CCROMIZ')");
    DcmFila(tdb, kDecl, "0001", "VIEJO", 10);
    EXPECT_FALSE(Abre([](FPacOri& f) {
        LlenaListas(f);
        // On an enabled tab this unassigned line would make OK refuse.
        f.LstPAC.Item(1).SetText("0000");  // not checked
        f.AceptarForm.UserClick();
    }));
    EXPECT_EQ(Globales::gPacOri, "S");
    EXPECT_EQ(tdb.Count("CCM", "IDDT = ?", {kDecl}), 2);
    // The old row is still there: skipping the tab means that DCM is not even emptied.
    EXPECT_EQ(Filas("SELECT CIDCM FROM DCM WHERE IDDT = ?"), (std::vector<std::string>{"VIEJO"}));
}

TEST_P(FormPacOri, TheMenuCommandOpensTheForm) {
    // The menu command receives no parent form, so it has to find one in this global.
    Globales::gFMain = &principal;
    bool abierta = false;
    host.OnModal("FPacOri", [&](forms::Form& f) {
        abierta = true;
        static_cast<FPacOri&>(f).CancelarForm.UserClick();
    });
    later::PacOrigen::MnuCerPACORI();
    // Cleared before the test ends, because `principal` is destroyed with the fixture and the
    // pointer would dangle.
    Globales::gFMain = nullptr;
    EXPECT_TRUE(abierta);
    EXPECT_EQ(Globales::gPacOri, "N");
}

// The shared form fixture's cases of every pacori_form_* file.
TEKAL_ON_BOTH_ENGINES(FormPacOri);

}  // namespace
