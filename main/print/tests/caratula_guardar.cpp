// Storing a cover-form sheet: the cover sheet builder (sheet 1) and the continuation
// sheet builder (any sheet) share the rules, so every case runs on both.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/later/ImpCaratula.h"
#include "fixture_impresion.h"
#include "print/CImpCarItem.h"
#include "print/CImpCaratula.h"
#include "print/Install.h"
#include "rt/error.h"

namespace {

// Every row, duplicates kept: a store that leaves the earlier row beside the new one
// shows as two rows of one box.
using GuardarFilas = std::multimap<std::string, std::string>;

// One of the two builders, seen through its box list and its store.
struct GuardarHojaBuilder {
    const char* clase;
    int16_t hoja;
    // Returns the builder's own list, not a copy, so that boxes added through it are what guardar
    // stores.
    std::function<print::CColImp&()> campos;
    std::function<bool()> guardar;
};

class CaratulaGuardarTest : public testsupport::OnEngineWith<impresiontest::ImpresionDb, bool> {
  protected:
    void SetUp() override {
        OnEngineWith::SetUp();
        // The base may skip an engine or fail in its own SetUp, and either one only returns from
        // there. Without this check the rest would go on to use a database that may not be open.
        if (IsSkipped() || HasFatalFailure()) return;
        if (std::get<1>(GetParam())) {
            // Both lambdas hold the shared pointer, so the builder outlives SetUp and the list
            // that is filled is the one that is stored.
            auto c = std::make_shared<print::CImpCarItem>();
            c->BaseDeDatos(*db);
            b_ = {"CImpCarItem", 3, [c]() -> print::CColImp& { return c->ColCampos(); },
                  [c] { return c->GuardarDatos(3); }};
        } else {
            auto c = std::make_shared<print::CImpCaratula>();
            c->BaseDeDatos(*db);
            b_ = {"CImpCaratula", 1, [c]() -> print::CColImp& { return c->Campos(); },
                  [c] { return c->GuardarDatos(); }};
        }
    }
    void Campos(const std::vector<std::pair<const char*, const char*>>& cajas) {
        // Positions are given bare, and the store puts "c" in front: position 38 becomes NRO_CAMPO
        // "c38".
        for (const auto& [pos, valor] : cajas) b_.campos().Add("Caja", valor, pos);
    }
    // A row of this workstation's print, or of the installation given.
    void Fila(int hoja, int tipo, const char* campo, const char* valor,
              const char* puesto = coretest::kPuestoPrueba) {
        tdb.Insert("IMP", {{"NRO_HOJA", int32_t(hoja)},
                           {"TIPO", int16_t(tipo)},
                           {"NRO_CAMPO", campo},
                           {"VALOR", valor},
                           {"TEKALID", puesto}});
    }
    // Every row of IMP as "sheet/kind/box" → value; another installation's rows with
    // " " and the installation after the box.
    GuardarFilas Filas() {
        GuardarFilas r;
        auto rs = tdb.Query("SELECT nro_hoja, tipo, nro_campo, valor, TEKALID FROM IMP");
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string puesto = rs->Value("TEKALID").ToString();
            r.emplace(rs->Value("nro_hoja").ToString() + "/" + rs->Value("tipo").ToString() + "/" +
                          rs->Value("nro_campo").ToString() +
                          (puesto == coretest::kPuestoPrueba ? "" : " " + puesto),
                      rs->Value("valor").ToString());
        }
        return r;
    }
    // Key of a row of this builder's sheet in the cover form, kind 0: "3/0/c38" for the
    // continuation sheet.
    std::string Clave(const char* campo) const { return std::to_string(b_.hoja) + "/0/" + campo; }
    GuardarHojaBuilder b_;
};

TEKAL_ON_BOTH_ENGINES_WITH(
    CaratulaGuardarTest,
    [](const auto& info) { return std::get<1>(info.param) ? "CarItem" : "Caratula"; },
    ::testing::Values(false, true));

TEST_P(CaratulaGuardarTest, BlanksSkippedValuesUnchangedLaterWins) {
    Fila(b_.hoja, 0, "c35", "previo");            // a blank box leaves its row
    Fila(b_.hoja, 0, "c38", "antes");             // replaced by this store
    Fila(b_.hoja + 1, 0, "c38", "otra");          // another sheet
    Fila(b_.hoja, 1, "c38", "complement");        // the complementary form
    Fila(b_.hoja, 0, "c38", "ajena", "TK-OTRO");  // another workstation's sheet
    // Blank means empty or spaces: "35" and "36" are skipped, but the line break in "37" is a
    // value and is stored. A blank after a value does not erase it, so "40" keeps primero, while a
    // second value replaces the first, so "41" ends as dos. Quotes and outer blanks are kept.
    Campos({{"35", "   "},
            {"36", ""},
            {"37", "\r\n"},
            {"38", "D'Angelo y O'Neil"},
            {"39", "  con blancos  "},
            {"40", "primero"},
            {"40", "  "},
            {"41", "uno"},
            {"41", "dos"}});
    EXPECT_TRUE(b_.guardar());
    const std::string otra = std::to_string(b_.hoja + 1) + "/0/c38";
    const std::string comp = std::to_string(b_.hoja) + "/1/c38";
    // Only a row of the same sheet, kind, box and installation gives way: the three neighbouring
    // c38 rows each differ from the stored one in just one of these.
    EXPECT_EQ(Filas(), (GuardarFilas{{Clave("c35"), "previo"},
                                     {Clave("c37"), "\r\n"},
                                     {Clave("c38"), "D'Angelo y O'Neil"},
                                     {Clave("c39"), "  con blancos  "},
                                     {Clave("c40"), "primero"},
                                     {Clave("c41"), "dos"},
                                     {otra, "otra"},
                                     {comp, "complement"},
                                     {Clave("c38") + " TK-OTRO", "ajena"}}));
    // Storing again gives the same rows; the list is kept.
    const GuardarFilas una = Filas();
    EXPECT_TRUE(b_.guardar());
    EXPECT_EQ(Filas(), una);
    // All nine entries are still there, blanks and repeats included: the store does not tidy the
    // list.
    EXPECT_EQ(b_.campos().Count(), 9);
}

TEST_P(CaratulaGuardarTest, EmptyListStoresNothing) {
    Fila(b_.hoja, 0, "c5", "x");
    EXPECT_TRUE(b_.guardar());
    // The store removes rows box by box and not the sheet as a whole, or c5 would be gone.
    EXPECT_EQ(Filas(), (GuardarFilas{{Clave("c5"), "x"}}));
}

TEST_P(CaratulaGuardarTest, FailingFifthInsertLeavesTheSheetAsItWas) {
    Fila(b_.hoja, 0, "c38", "antes");
    Fila(b_.hoja, 0, "c60", "previo");
    const GuardarFilas antes = Filas();
    // The refusal acts in the database on one value, so the earlier inserts really take place
    // before the failure.
    tdb.Refuse("caratula_guardar_falla", "BEFORE INSERT", "IMP", "NEW.valor = 'FALLA'",
               "falla inyectada");
    // The blank "40" is not inserted, which makes "61" the fifth insert after 38, 39, 53 and 60.
    // By then the rows c38 and c60 have been replaced, so going back to the earlier state needs
    // the whole store in one transaction.
    Campos({{"38", "nuevo"}, {"39", "b"}, {"40", " "}, {"53", "c"}, {"60", "d"}, {"61", "FALLA"}});
    try {
        b_.guardar();
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(coretest::EndsWith(
            e.Source(), std::string(" - CDataBase.ExecuteSQL - ") + b_.clase + ".GuardarDatos"))
            << e.Source();
        EXPECT_NE(e.Description().find("falla inyectada"), std::string::npos) << e.Description();
    }
    EXPECT_EQ(Filas(), antes);
    EXPECT_EQ(b_.campos().Count(), 6);
}

TEST_P(CaratulaGuardarTest, WithoutDatabaseRaises91) {
    // These builders never get BaseDeDatos. Of the one made in SetUp only the class name is used,
    // to build the expected source.
    std::unique_ptr<later::ImpCaratula::ICImpCaratula> caratula =
        std::make_unique<print::CImpCaratula>();
    print::CImpCarItem item;
    try {
        std::get<1>(GetParam()) ? item.GuardarDatos(2) : caratula->GuardarDatos();
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        // 91 is the error for an object variable that is not set. Its source starts with the class
        // and then names the method.
        EXPECT_EQ(e.Number(), 91);
        EXPECT_EQ(e.Source(), std::string(b_.clase) + " - " + b_.clase + ".GuardarDatos");
    }
}

class CaratulaClearTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
};

class CaratulaClearTest : public testsupport::OnEngine<CaratulaClearTestBase> {};

TEST_P(CaratulaClearTest, ClearImpEmptiesEverySheetAndKindOfThisInstallation) {
    const auto fila = [&](int hoja, int16_t tipo, const char* campo, const char* puesto) {
        tdb.Insert("IMP", {{"NRO_HOJA", hoja},
                           {"TIPO", tipo},
                           {"NRO_CAMPO", campo},
                           {"VALOR", "a"},
                           {"TEKALID", puesto}});
    };
    // The rows differ in sheet and in kind, so a delete limited to sheet 1 or to the cover form
    // would leave one behind.
    fila(1, 0, "c5", coretest::kPuestoPrueba);
    fila(4, 1, "c9", coretest::kPuestoPrueba);
    fila(1, 0, "c5", "TK-OTRO");  // another workstation's sheet stays
    print::CImpCaratula c;
    c.BaseDeDatos(*db);
    c.ClearImp();
    EXPECT_EQ(tdb.Count("IMP"), 1);
    EXPECT_EQ(tdb.Count("IMP", "TEKALID = 'TK-OTRO'"), 1);
    // The liquidation lines start empty and are the builder's own list.
    EXPECT_TRUE(c.GetColLiq().empty());
    // Adding through the returned reference changes the builder's list, so the next call sees the
    // new line.
    c.GetColLiq().push_back("x");
    EXPECT_EQ(c.GetColLiq().size(), 1u);
}

TEST_P(CaratulaClearTest, InstalledEntriesMakeTheBuilders) {
    print::Install();
    auto caratula = later::ImpCaratula::NuevaCaratula();
    auto item = later::ImpCaratula::NuevaCarItem();
    EXPECT_NE(dynamic_cast<print::CImpCaratula*>(caratula.get()), nullptr);
    EXPECT_NE(dynamic_cast<print::CImpCarItem*>(item.get()), nullptr);
    // The entries are global and outlive the test, so they are emptied again; otherwise later
    // tests in the same run would find these builders installed.
    later::ImpCaratula::NuevaCaratula.Install(nullptr);
    later::ImpCaratula::NuevaCarItem.Install(nullptr);
}

TEKAL_ON_BOTH_ENGINES(CaratulaClearTest);

}  // namespace
