// The manifest title of the packages form, against a scripted manifest service and picker:
// one manifest, several with the picker, a fraction with its question, the checks against
// the destination type, and the budget status made invalid every time.
#include <gtest/gtest.h>

#include <deque>

#include "core/later/FEligeIdso.h"
#include "core/later/Inicio.h"
#include "core/later/ItemDb.h"
#include "packages/FBultos.h"
#include "packages/tests/bultos_puesto.h"

namespace {

using bultostest::BultosBase;
using bultostest::Fila;
using packages::FBultos;

// The last seven characters matter to the tests: the form splits them into the number "000011" and
// the letter "K".
constexpr const char* kMani1 = "24001MANI000011K";
constexpr const char* kMani2 = "24001MANI000012L";

// Stands in for the manifest query, the picker and the loading of lines. A test sets the rows, the
// count, the failure number and the choices, lets the form check a typed number, then reads the
// form and the recorded calls.
class ManifTituloBase : public BultosBase {
  protected:
    using BultosBase::BultosBase;
    void SetUp() override {
        BultosBase::SetUp();
        Sta({{"CSTACANDSO", "S"}});
        Ptr("PROCDDT", 1, "P1");
        Ptr("STATD", 1, "1");
        Ptr("STATD", 3, "3");
        // A second type, TR03, with CSTATD 3. The registered declaration used below,
        // 24001TR03000001B, carries that code in its sixth to ninth characters.
        tdb.Insert("STA", {{"ISTA", "TR03"},
                           {"DSTAEFF", bultostest::kDesde},
                           {"DSTAFIN", bultostest::kHasta},
                           {"CSTATD", "3"}});
        in.Instala(later::ItemDb::ConsultaMani,
                   [this](const std::string& prefijo, const std::string& numero,
                          const std::string& idso, const std::string& tipo, int32_t& cantidad,
                          ado::RecordsetPtr& rs, int32_t& mensaje) {
                       // The four arguments are joined with bars, so an empty manifest shows as
                       // two bars together, as in "BUE|12345||B".
                       pedidos.push_back(prefijo + "|" + numero + "|" + idso + "|" + tipo);
                       // A fresh record set at each query, as the service gives.
                       rs = Titulos();
                       for (const Fila& f : filas) Titulo(rs, f);
                       // The count is set apart from the rows. A test with two manifests has to
                       // add two rows and also set `manifiestos` to 2.
                       cantidad = manifiestos;
                       mensaje = fallo;
                       // Any failure number other than 0 makes the query return false, though the
                       // rows and the count are still filled in.
                       return fallo == 0;
                   });
        using later::FEligeIdso::InitForm;
        in.Instala(later::FEligeIdso::InitForm,
                   [this](forms::Form&, int16_t modo, const ado::RecordsetPtr&,
                          const std::string& ntit, const std::string& ctit) {
                       // Mode and fraction are noted in one text: "modo 5 3B" for fraction 3
                       // letter B, and "modo 4 " with its blank at the end when no fraction is
                       // passed.
                       picker.push_back("modo " + std::to_string(modo) + " " + ntit + ctit);
                       return Eleccion();
                   });
        in.Instala(later::FEligeIdso::Show, [this](forms::Form&) {
            // Noted separately from the first opening, so a picker shown again would break the
            // lists the tests compare.
            picker.push_back("de nuevo");
            return Eleccion();
        });
        in.Instala(later::FEligeIdso::Unload, [] {});
        in.Instala(later::Inicio::CargaBultosLineas, [this](forms::Form& f, bool& inicial) {
            // The flag is noted before the outcome is decided, so a load that fails is recorded
            // too.
            cargas.push_back(inicial);
            if (cargaOk) {
                std::string celdas[9] = {"01", "B", "4", "10,000", "4", "", "61", "4", "1"};
                // Each successful load adds one line and clears nothing, which lets a test see
                // whether the form emptied its list beforehand.
                static_cast<FBultos&>(f).AgregaLinea(celdas);
            }
            return cargaOk;
        });
    }
    // Hands out the prepared choices in order. With none left it gives an empty text, which the
    // form takes as leaving the picker without choosing.
    std::string Eleccion() {
        if (elecciones.empty()) return "";
        std::string e = elecciones.front();
        elecciones.pop_front();
        return e;
    }
    // One title row of a manifest, transport data filled.
    void Manifiesto(const char* id, Fila extra = {}) {
        Fila fila = {{"ititdecper", id},
                     {"ltitmarbul", "MARCAS DEL TITULO"},
                     {"nageimm", "20222222223"},
                     {"medio", "BUQUE"},
                     {"ddsoarvdpt", rt::Date(2024, 3, 1)},
                     {"tdsomdetrn", "2"},
                     {"cdsontn", "032"},
                     {"ctiteta", "N"},
                     {"ttitindfra", "N"},
                     {"igco", "IG"},
                     {"clma", "D01"},
                     {"ttitindcie", "S"},
                     {"ttitietgrp", "N"},
                     {"cdsoeta", "E3"},
                     {"lage", "AGENCIA"},
                     {"ttitcori", "N"},
                     {"haytld", "N"}};
        // The extra fields go after the defaults and may repeat a column. The tests count on the
        // later value, such as "MARCAS DOS" over "MARCAS DEL TITULO". Rows pile up until a test
        // clears `filas`.
        for (auto& e : extra) fila.push_back(e);
        filas.push_back(fila);
    }
    // Types the title number and leaves the field; the check runs again each time.
    bool Numero(FBultos& f, const char* numero = "12345") {
        // Puts the budget status at 'V' before each check, so an 'I' read afterwards was written
        // by this check and not by an earlier one.
        db->ExecuteSQL("UPDATE DDT SET CDDTSTUDEV = 'V'");
        // The same number is often typed again into a form that stays open; with the text still
        // marked as good the check could be passed over.
        f.AcCddtcrpzn1.SetIsTextOk(false);
        return Escribe(f.AcCddtcrpzn1, numero);
    }
    std::string EstadoPresupuesto() { return tdb.Scalar("SELECT CDDTSTUDEV FROM DDT").ToString(); }

    std::vector<Fila> filas;
    int32_t manifiestos = 1;
    int32_t fallo = 0;
    bool cargaOk = true;
    std::deque<std::string> elecciones;
    std::vector<std::string> pedidos, picker;
    std::vector<bool> cargas;
};
class ManifTitulo : public testsupport::OnEngine<ManifTituloBase> {};

// With a count of one the title is taken straight from the record set: one query, no box and no
// picker.
TEST_P(ManifTitulo, OneManifestFillsTheFormWithoutThePicker) {
    Manifiesto(kMani1, {{"ttitindfra", "S"}});
    Abre([&](FBultos& f) {
        ASSERT_TRUE(Numero(f));
        EXPECT_TRUE(host.Boxes().empty()) << ::testing::PrintToString(Textos());
        EXPECT_EQ(pedidos, std::vector<std::string>{"BUE|12345||B"});
        EXPECT_TRUE(picker.empty());
        EXPECT_EQ(f.gFraccionado, "N");
        EXPECT_EQ(f.gAfectaFraccion, "S");
        EXPECT_EQ(f.LaIdsoDesc.Caption(), kMani1);
        EXPECT_EQ(f.LaCddtcrpzn2Desc.Caption(), "000011");
        EXPECT_EQ(f.LaCddtcrpzn3Desc.Caption(), "K");
        // The same 39 characters that the lines service expects: 8 of document, 15 blanks and 16
        // of title.
        EXPECT_EQ(f.gItit, "BUE12345" + std::string(15, ' ') + kMani1);
        EXPECT_EQ(f.AcCddtmrqnum.Text(), "MARCAS DEL TITULO");
        EXPECT_EQ(f.AcCddtmdetrn.Text(), "2");
        EXPECT_EQ(f.AcDdtarvtrn.Text(), "01/03/2024");
        EXPECT_EQ(f.LaLageDesc.Caption(), "AGENCIA");
        EXPECT_EQ(f.AcSrvIdso.Text(), kMani1);
        EXPECT_EQ(f.gIgco, "IG");
        EXPECT_TRUE(f.gAcCddtcrpzn1);
        EXPECT_TRUE(f.BOk.Enabled());
        // The opening loaded the stored title's lines; the accepted title loads them again.
        EXPECT_EQ(cargas, (std::vector<bool>{true, false}));
        // The lines were loaded twice and each load added one, so a single line means the list was
        // emptied between them.
        EXPECT_EQ(f.LVBul.ItemCount(), 1);
        EXPECT_EQ(EstadoPresupuesto(), "I");
    });
}

TEST_P(ManifTitulo, SeveralManifestsGoThroughThePicker) {
    Manifiesto(kMani1);
    Manifiesto(kMani2, {{"ltitmarbul", "MARCAS DOS"}});
    manifiestos = 2;
    Abre([&](FBultos& f) {
        // One choice only. The first check uses it up, and the second finds the queue empty and
        // ends with message 213.
        elecciones = {kMani2};
        ASSERT_TRUE(Numero(f));
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, "Mensaje 222");
        EXPECT_EQ(host.LastBox().title, "Informacion");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
        EXPECT_EQ(picker, std::vector<std::string>{"modo 4 "});
        EXPECT_EQ(f.LaIdsoDesc.Caption(), kMani2);
        EXPECT_EQ(f.AcCddtmrqnum.Text(), "MARCAS DOS");
        // Leaving the picker without a choice.
        host.ClearRecord();
        EXPECT_FALSE(Numero(f));
        EXPECT_EQ(Textos(), (std::vector<std::string>{"Mensaje 222", M(213)}));
        EXPECT_FALSE(f.gAcCddtcrpzn1);
        // Giving up the picker also takes away the manifest accepted a moment before; the old
        // title does not stay on the form.
        EXPECT_EQ(f.LaIdsoDesc.Caption(), "");
        EXPECT_EQ(EstadoPresupuesto(), "I");
    });
}

TEST_P(ManifTitulo, AChosenTitleWithApostrophesIsTheOneTaken) {
    manifiestos = 2;
    Abre([&](FBultos& f) {
        // The second would keep every title under a filter that took it as written.
        for (const char* id : {"24001MANI'00012L", "ZZ' OR LAGE <> '"}) {
            SCOPED_TRACE(id);
            filas.clear();
            Manifiesto(kMani1);
            // The wanted row comes second on purpose. A filter ending in OR LAGE <> '' would match
            // both rows, as lage is "AGENCIA" in each, and the first one would bring "MARCAS DEL
            // TITULO".
            Manifiesto(id, {{"ltitmarbul", "MARCAS DOS"}});
            elecciones = {id};
            ASSERT_TRUE(Numero(f)) << ::testing::PrintToString(Textos());
            EXPECT_EQ(f.LaIdsoDesc.Caption(), id);
            EXPECT_EQ(f.AcCddtmrqnum.Text(), "MARCAS DOS");
        }
    });
}

// Yes keeps the manifest first picked and ends with one picker. No opens a second picker, in mode
// 5 for fraction 3B, and the manifest chosen there is the one taken. Without a second choice the
// title is refused.
TEST_P(ManifTitulo, AFractionCarriedByOtherManifestsAsksWhichToTake) {
    db->ExecuteSQL("UPDATE DDT SET CDDTPRD = 'P1'");
    const Fila fraccion = {{"ntitnumfra", "3"}, {"ctitltcfra", "B"}};
    Manifiesto(kMani1, fraccion);
    Manifiesto(kMani2, fraccion);
    manifiestos = 2;
    struct Caso {
        forms::Answer respuesta;
        std::deque<std::string> elecciones;
        bool acepta;
        std::vector<std::string> picker;
        const char* fraccionado;
        const char* afecta;
        const char* manifiesto;
    };
    const Caso casos[] = {
        {forms::Answer::Yes, {kMani1}, true, {"modo 4 "}, "S", "N", kMani1},
        {forms::Answer::No, {kMani1, kMani2}, true, {"modo 4 ", "modo 5 3B"}, "N", "S", kMani2},
        {forms::Answer::No, {kMani1}, false, {"modo 4 ", "modo 5 3B"}, "", "", ""},
    };
    Abre([&](FBultos& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.manifiesto);
            host.ClearRecord();
            picker.clear();
            elecciones = c.elecciones;
            // Answers are queued in the order of the boxes: OK for the notice 222, then the case's
            // Yes or No for the question 207.
            host.Answer(forms::Answer::OK);
            host.Answer(c.respuesta);
            // The form stays open from case to case, so both flags are emptied. The refused case
            // expects them empty and would otherwise see the values of the case before.
            f.gFraccionado.clear();
            f.gAfectaFraccion.clear();
            EXPECT_EQ(Numero(f), c.acepta);
            std::vector<std::string> cajas = {"Mensaje 222", "Mensaje 207"};
            if (!c.acepta) cajas.push_back(M(213));
            EXPECT_EQ(Textos(), cajas);
            EXPECT_EQ(host.Boxes().at(1).title, "Elección");
            EXPECT_EQ(host.Boxes().at(1).buttons, forms::mb::YesNo);
            EXPECT_EQ(picker, c.picker);
            EXPECT_EQ(f.gFraccionado, c.fraccionado);
            EXPECT_EQ(f.gAfectaFraccion, c.afecta);
            EXPECT_EQ(f.LaIdsoDesc.Caption(), c.manifiesto);
            EXPECT_EQ(EstadoPresupuesto(), "I");
        }
    });
}

// A grouped title (ttitietgrp "S") passes with CSTATD 1 and gives 223 when it is empty. CSTATD 3
// asks for ttitcori "S", else 235, and that mark with an empty CSTATD gives 227. A registered
// declaration gives 236 with 1 and passes when it is empty.
TEST_P(ManifTitulo, TheTitleIsCheckedAgainstTheDestinationType) {
    struct Caso {
        const char* statd;  // CSTATD of the type in course
        Fila titulo;
        int32_t mensaje;
    };
    const Caso casos[] = {
        {"", {{"ttitietgrp", "S"}}, 223},
        {"1", {{"ttitietgrp", "S"}}, 0},
        {"3", {{"ttitcori", "N"}}, 235},
        {"3", {{"ttitcori", "S"}}, 0},
        {"", {{"ttitcori", "S"}}, 227},
        {"1", {{"haytld", "S"}, {"idtld", "24001TR03000001B"}}, 236},
        {"", {{"haytld", "S"}, {"idtld", "24001TR03000001B"}}, 0},
    };
    Abre([&](FBultos& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.mensaje);
            // The type changes while the form is open, so these cases hold only if the check goes
            // by its present value each time.
            Sta({{"CSTATD", c.statd}});
            filas.clear();
            Manifiesto(kMani1, c.titulo);
            host.ClearRecord();
            EXPECT_EQ(Numero(f), c.mensaje == 0);
            // A 0 in the table stands for acceptance, where no box may appear; otherwise exactly
            // one message is expected.
            EXPECT_EQ(Textos(), c.mensaje ? std::vector<std::string>{M(c.mensaje)}
                                          : std::vector<std::string>{});
            EXPECT_EQ(f.gAcCddtcrpzn1, c.mensaje == 0);
            // The budget status is made invalid by refused titles as well as by accepted ones.
            EXPECT_EQ(EstadoPresupuesto(), "I");
        }
        // The registered declaration is kept even when refused.
        EXPECT_EQ(f.gctprtld, "24001TR03000001B");
    });
}

TEST_P(ManifTitulo, AQueryThatFailsOrFindsNothingOrCannotLoadTheLines) {
    Manifiesto(kMani1);
    Abre([&](FBultos& f) {
        fallo = 15;
        EXPECT_FALSE(Numero(f));
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, "15 - Mensaje 15");
        EXPECT_EQ(host.LastBox().title, "Servicio Manifiesto");
        // The number typed is wiped when the query fails.
        EXPECT_EQ(f.AcCddtcrpzn1.Text(), "");
        fallo = 0;
        // The scripted query still returns its one row here, so the refusal with message 210 comes
        // from the count alone.
        manifiestos = 0;
        host.ClearRecord();
        EXPECT_FALSE(Numero(f));
        EXPECT_EQ(Textos(), std::vector<std::string>{M(210)});
        manifiestos = 1;
        // Changed only once the form is open, because the opening loads lines through the same
        // function and should succeed.
        cargaOk = false;
        EXPECT_FALSE(Numero(f));
        // A title whose lines cannot be loaded must not be confirmed, so the button is off and the
        // number is not marked as accepted.
        EXPECT_FALSE(f.BOk.Enabled());
        EXPECT_FALSE(f.gAcCddtcrpzn1);
        EXPECT_EQ(f.LaIdsoDesc.Caption(), kMani1);  // the title's data stay
        EXPECT_EQ(EstadoPresupuesto(), "I");
    });
}

TEST_P(ManifTitulo, ANumberWithoutPrefixAsksNothing) {
    Abre([&](FBultos& f) {
        // With the prefix empty the check stops before the manifest service: message 9150 is
        // shown, the number is wiped and no query is recorded.
        f.AcCddtpfxtit.SetText("");
        EXPECT_FALSE(Escribe(f.AcCddtcrpzn1, "999"));
        EXPECT_EQ(Textos(), std::vector<std::string>{M(9150)});
        EXPECT_EQ(f.AcCddtcrpzn1.Text(), "");
        EXPECT_TRUE(pedidos.empty());
    });
}

TEKAL_ON_BOTH_ENGINES(ManifTitulo);

}  // namespace
