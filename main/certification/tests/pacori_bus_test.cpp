// The certification form's item fields in the scripted host: the item picker FPacOriBus
// in both modes, the PAC/ROM item field's and the unit field's lists, the unit check and
// sorting the lists by a column.
#include "certification/FPacOriBus.h"
#include "certification/tests/pacori_form_fixture.h"
#include "certification/tests/textos_fixture.h"
#include "dorquin/frm_lista.h"

namespace {

using namespace pacoriform;
using certification::FPacOriBus;

class BusPacOriBase : public FormPacOriBase {
  protected:
    using FormPacOriBase::FormPacOriBase;
    void SetUp() override {
        FormPacOriBase::SetUp();
        tdb.Insert("ERR", {{"NUMERO", 2101}, {"MENSAJE", "Mensaje 2101"}});
        // 0003: export documents of value 0 and only a mark of the nature RC; 0004: two
        // qualifying marks.
        Item("0003", "999", "07", 1);
        Mrk("0003", "DOCEX", 0);
        Mrk("0003", "CCROMCO", 1);
        Item("0004", "999", "01", 1);
        Mrk("0004", "CCPAC1", 1);
        Mrk("0004", "CCROMIZ", 1);
        tdb.Exec("UPDATE ART SET IESPNCE = 'POS' || NART");
        certificaciontest::Unidades(tdb);
    }
    // What the picker offers in that mode ("item|position" each), after which the
    // broker does `elige` with it.
    std::vector<std::string> Picker(FPacOri& f, const std::string& modo,
                                    const std::function<void(FPacOriBus&)>& elige,
                                    std::string& resultado) {
        std::vector<std::string> r;
        host.OnModal("FPacOriBus", [&](forms::Form& fb) {
            auto& b = static_cast<FPacOriBus&>(fb);
            EXPECT_EQ(b.Caption(), "Seleccionar un item a asignar");
            r = Lineas(b.lstDatos);
            elige(b);
        });
        resultado = FPacOriBus::Elige(f, modo);
        return r;
    }
    // The rows that the field's list button shows.
    std::vector<std::string> ListaDe(dorquin::Dorquin& campo) {
        std::vector<std::string> r;
        host.OnModal("frmLista", [&](forms::Form& fl) {
            auto& l = static_cast<dorquin::frmLista&>(fl);
            r = Lineas(l.lstLista);
            l.SCsalir.UserClick();
        });
        campo.BotonLista().UserClick();
        return r;
    }
};

class BusPacOri : public testsupport::OnEngine<BusPacOriBase> {};

TEST_P(BusPacOri, ThePickerListsTheItemsOfItsMode) {
    Abre([&](FPacOri& f) {
        std::string r;
        EXPECT_EQ(Picker(
                      f, "1", [](FPacOriBus& b) { b.cmdSalir.UserClick(); }, r),
                  (std::vector<std::string>{"0001|POS0001", "0002|POS0002", "0003|POS0003"}));
        // Mode 2 offers the RC mark and an item once per qualifying mark.
        EXPECT_EQ(Picker(
                      f, "2", [](FPacOriBus& b) { b.cmdSalir.UserClick(); }, r),
                  (std::vector<std::string>{"0001|POS0001", "0002|POS0002", "0003|POS0003",
                                            "0004|POS0004", "0004|POS0004"}));
        EXPECT_EQ(Picker(
                      f, "3", [](FPacOriBus& b) { b.cmdSalir.UserClick(); }, r),
                  std::vector<std::string>{});
        // The PAC/ROM item field's own list leaves the RC mark out.
        f.SSTab1.UserSelectTab(1);
        const auto items = ListaDe(f.AcNartextPAC);
        std::vector<std::string> numeros;
        for (const auto& l : items) numeros.push_back(l.substr(l.find('|') + 1, 4));
        EXPECT_EQ(numeros, (std::vector<std::string>{"0001", "0002", "0004", "0004"}));
    });
}

TEST_P(BusPacOri, AceptarWritesTheChosenItemIntoTheModesField) {
    Abre([&](FPacOri& f) {
        std::string r;
        auto segunda = [](FPacOriBus& b) {
            b.lstDatos.SetSelectedItem(&b.lstDatos.Item(2));
            b.cmdAceptar.UserClick();
        };
        Picker(f, "1", segunda, r);
        EXPECT_EQ(r + "|" + f.AcNartext.Text() + "|" + f.AcNartextPAC.Text(), "0002|0002|");
        f.AcNartext.SetText("");
        Picker(f, "2", segunda, r);
        EXPECT_EQ(r + "|" + f.AcNartext.Text() + "|" + f.AcNartextPAC.Text(), "0002||0002");
        f.AcNartextPAC.SetText("");
        // "Salir", and "Aceptar" without a chosen row, write nothing.
        Picker(
            f, "2", [](FPacOriBus& b) { b.cmdSalir.UserClick(); }, r);
        EXPECT_EQ(r + f.AcNartextPAC.Text(), "");
        Picker(
            f, "2",
            [](FPacOriBus& b) {
                b.lstDatos.SetSelectedItem(nullptr);
                b.cmdAceptar.UserClick();
            },
            r);
        EXPECT_EQ(r + f.AcNartextPAC.Text(), "");
        EXPECT_EQ(certification::gModoPacOriBus, "2");
    });
}

TEST_P(BusPacOri, TheUnitListAndTheUnitCheck) {
    Abre([&](FPacOri& f) {
        f.SSTab1.UserSelectTab(1);
        EXPECT_EQ(ListaDe(f.AcUEst),
                  (std::vector<std::string>{"01|Unidad 01", "07|Unidad 07", "09|Vencida"}));
        f.AcNartextPAC.SetText("1");
        const struct {
            const char* unidad;
            const char* queda;
            bool aceptable;
            std::vector<std::string> cajas;
        } casos[] = {
            {"07", "07", true, {}},
            {"01",
             "01",
             false,
             {"Errores Tekal Novra|La unidad estadistica debe ser igual a la unidad estadistica "
              "declarada en el item: 1"}},
            // Not valid on the operation date: 2101 and no comparison.
            {"09", "09", true, {std::string(kSistema) + "|2101 - Mensaje 2101"}},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.unidad);
            host.ClearRecord();
            f.AcUEst.SetText(c.unidad);
            bool aceptable = !c.aceptable;
            f.ValidaUnidadEst(aceptable);
            EXPECT_EQ(aceptable, c.aceptable);
            EXPECT_EQ(f.AcUEst.Text(), c.queda);
            EXPECT_EQ(host.BoxTexts(), c.cajas);
        }
        // Leaving the field with 7 shows 07, which is what is compared.
        host.ClearRecord();
        f.AcUEst.SetText("7");
        bool cancel = false;
        f.AcUEst.OnValidate(cancel);
        EXPECT_EQ(f.AcUEst.Text(), "07");
        EXPECT_TRUE(host.Boxes().empty());
        // A differing unit shows its box on leaving, and the broker may go on.
        f.AcUEst.SetText("1");
        f.AcUEst.OnValidate(cancel);
        EXPECT_EQ(f.AcUEst.Text(), "01");
        EXPECT_FALSE(cancel);
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().title, "Errores Tekal Novra");
    });
}

TEST_P(BusPacOri, AColumnClickSortsOneWayThenTheOther) {
    Abre([&](FPacOri& f) {
        f.SSTab1.UserSelectTab(1);
        for (const auto& c :
             std::vector<std::vector<std::string>>{{"0002", "A", "1", "999", "07", "1,00"},
                                                   {"0001", "C", "2", "999", "07", "2,00"},
                                                   {"0003", "B", "3", "999", "07", "3,00"}})
            certification::pacori::AgregaLinea(f.LstPAC, c);
        auto primeros = [&] {
            std::string s;
            for (int i = 1; i <= f.LstPAC.ItemCount(); ++i)
                s += f.LstPAC.Item(i).Text().substr(3) + f.LstPAC.Item(i).SubItem(1) + " ";
            return s;
        };
        std::vector<std::string> ordenes;
        for (int col : {2, 2, 1}) {
            f.LstPAC.OnColumnClick(f.LstPAC.Column(col));
            ordenes.push_back(primeros());
        }
        // Column 2 descending, then ascending; column 1 flips the order again.
        EXPECT_EQ(ordenes, (std::vector<std::string>{"1C 3B 2A ", "2A 3B 1C ", "3B 2A 1C "}));
    });
}

TEKAL_ON_BOTH_ENGINES(BusPacOri);

}  // namespace
