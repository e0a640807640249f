// The item form's complementary-information and benefits tabs in the scripted host: the
// code and value fields, the lines' insertion, removal and change, the checks before the
// budget, the export-document number check, the tab's usage, and the lists' save and
// load through the real tables. The field rules of the other groups are stand-ins that
// read small tables of codes; the value check is the server group's real one.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "items/FItem.h"
#include "items/Install.h"
#include "items/tests/indicador.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/text.h"
#include "testsupport/item_fixtures.h"
#include "testsupport/scripted_host.h"

namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

constexpr const char* kIddtInfadVentajas = "17001IC04000001K";

// What the code rule hands back for a ZCP code.
struct Zcp {
    // The letter ends in the value field's Tag, where the tests read the type back.
    std::string letra;
    int16_t tipo;
    int16_t largo;  // -1: left as passed
    std::string mascara;
    // False for a code the general rule knows but the item level refuses. NRODOCEXPORT is the one
    // such entry.
    bool item;
};
// Feeds both the replacement rules and the ZCP rows, so a code added here is known to the two at
// once. PESO is the only number and the only one with a mask.
const std::map<std::string, Zcp> kCodigos = {
    {"PESO", {"N", 7, 13, "99999.99", true}},  {"MARCA", {"T", 0, 40, "", true}},
    {"ESNUEVO", {"B", 0, 1, "", true}},        {"FECHA", {"D", 5, -1, "", true}},
    {"NRODOCEXPORT", {"T", 0, 40, "", false}}, {"CERTOPC", {"T", 0, 40, "", true}},
};

class InfAdVentajasBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // The order counts: globals and rows first, then Install and the replacement rules, and the
    // form's Load last, so that Load already finds all of them in place.
    void SetUp() override {
        coretest::CoreDb::SetUp();
        // The operation date lies within the validity dates, from 2000 to 3000, of the ZCP and VEN
        // rows stored below.
        db->SetOperDate("15/03/2024");
        Globales::gIddt = kIddtInfadVentajas;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        // Starts at S so that the export-number tests can see it turn to N after a refusal.
        Globales::gPacOri = "S";
        Ptr("TABON", 1, "S", "SI");
        Ptr("TABON", 2, "N", "NO");
        const char* tipos[] = {"N", "T", "B", "D"};
        for (int i = 0; i < 4; ++i) Ptr("TIPO", i + 1, tipos[i]);
        for (int n : {2000, 2002, 2141, 2142, 9006})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        for (const auto& [codigo, z] : kCodigos)
            Zona(codigo, z.letra, z.mascara, rt::Date(2000, 1, 1), rt::Date(3000, 1, 1));
        tdb.Insert("VEN", {{"CVEN", "V1"},
                           {"LVENLBL", "Ventaja uno"},
                           {"DVENEFF", rt::Date(2000, 1, 1)},
                           {"DVENFIN", rt::Date(3000, 1, 1)}});
        items::Install();
        in.Instala(later::BCompartido::CodigoIndicador, itemstest::CodigoIndicador);
        // Keeps each request to mark the item as changed, in order. Leaving a benefit field adds
        // one as well as the insert, so tests clear the list where only one of the two matters.
        in.Instala(later::BatchFnc::SetItemModif,
                   [this](forms::Form&, bool m) { modif.push_back(m); });
        in.Instala(later::BatchFnc::ValidaCzcp,
                   [](const std::string& codigo, std::string& letra, dorquin::CK_TIPOS& tipo,
                      int32_t& largo, std::string& mascara, std::string& error) {
                       auto z = kCodigos.find(codigo);
                       if (z == kCodigos.end()) return Rechaza(2000, error);
                       letra = z->second.letra;
                       tipo = static_cast<dorquin::CK_TIPOS>(z->second.tipo);
                       // A length of -1 leaves the caller's variable untouched; FECHA uses this,
                       // and its value field ends with a MaxLength of 0.
                       if (z->second.largo >= 0) largo = z->second.largo;
                       mascara = z->second.mascara;
                       return true;
                   });
        // This rule has no error argument to fill, so Rechaza gets an empty local string and takes
        // its message box path.
        in.Instala(later::BatchFnc::ValidaCzcpItem, [](const std::string& codigo) {
            std::string error;
            auto z = kCodigos.find(codigo);
            return z != kCodigos.end() && z->second.item ? true : Rechaza(2000, error);
        });
        // V2 is accepted like V1 but has no real description, while any other code is refused with
        // 2141.
        in.Instala(later::BatchFnc::ValidaVentaja,
                   [](const std::string& codigo, std::string& desc, std::string& error) {
                       if (codigo == "V1") desc = "Ventaja uno";
                       if (codigo == "V2") desc = "Sin Descripción";
                       return codigo == "V1" || codigo == "V2" ? true : Rechaza(2141, error);
                   });
        // Differs from the check above on purpose for the tests: here V2 gives an empty text, so a
        // list loaded from the tables can be told from one filled by hand.
        in.Instala(later::BatchFnc::GetVentajaLbl, [](const std::string& codigo) {
            return codigo == "V1" ? "Ventaja uno" : codigo == "V2" ? "" : "Sin Descripción";
        });
        // Records the number and country of each call, so a test can prove which number was
        // checked or that none was. The rfind from position 0 tests the start only: BAD-1 is
        // refused and 12345 passes.
        in.Instala(later::BatchFnc::ValidaFormatoDocMercosur,
                   [this](const std::string& numero, const std::string& pais, std::string& error) {
                       formatos.push_back(numero + "/" + pais);
                       if (numero.rfind("BAD", 0) != 0) return true;
                       error = "9145 - Formato inválido";
                       return false;
                   });
        f.Load();
        // Mode 1 is changing a stored item and 2 is deleting it; a test that needs another mode
        // sets it after this.
        f.gModo = 1;
        f.gAraCall.Iddt = kIddtInfadVentajas;
        f.gAraCall.Nart = "0003";
        // As a stored item open for change has them.
        for (dorquin::Dorquin* c : {&f.AcCzcp, &f.AcMcpl, &f.AcCVen})
            c->SetTypeUse(CK_TypeUse::TOptional);
        for (forms::CommandButton* b : {&f.BInsertar, &f.BBaja, &f.BInsVen, &f.BBajaVen})
            b->SetEnabled(true);
    }
    // The rules installed here capture this fixture, so they must be taken out before it is
    // destroyed.
    void TearDown() override {
        in.Quita();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // Reports a refusal in one of two ways, chosen by what the caller passed in: a blank text
    // shows the message box, anything else is replaced by the bare number for the caller to work
    // with. The answer is false in both cases, so a rule can return it directly.
    static bool Rechaza(int32_t numero, std::string& error) {
        if (rt::Trim(error).empty())
            Catalogo::MsgError(numero);
        else
            error = std::to_string(numero);
        return false;
    }
    void Zona(const std::string& codigo, const std::string& tipo, const std::string& mascara,
              const rt::Date& desde, const rt::Date& hasta) {
        tdb.Insert("ZCP", {{"CZCP", codigo},
                           {"CZCPTYP", tipo},
                           {"CZCPMASCAR", mascara},
                           {"IZCPIG", "I"},
                           {"DZCPINI", desde},
                           {"DZCPFIN", hasta}});
    }
    // Leaves a field with this text, as the broker does; false when the field refused it.
    bool Deja(dorquin::Dorquin& campo, const std::string& texto) {
        // Setting the text does not validate by itself, so the handler is called as well. It
        // refuses by setting cancel, which starts false.
        campo.SetText(texto);
        bool cancel = false;
        campo.OnValidate(cancel);
        return !cancel;
    }
    // The code goes first because accepting it reshapes and empties the value field. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void Inserta(const std::string& codigo, const std::string& valor) {
        ASSERT_TRUE(Deja(f.AcCzcp, codigo)) << codigo;
        ASSERT_TRUE(Deja(f.AcMcpl, valor)) << valor;
        f.BInsertar.OnClick();
    }
    void InsertaVen(const std::string& codigo) {
        ASSERT_TRUE(Deja(f.AcCVen, codigo)) << codigo;
        f.BInsVen.OnClick();
    }
    // The list's lines as "code=value/tag".
    static std::vector<std::string> Lineas(const forms::ListView& l) {
        // List positions count from 1. A line with code PESO, value 1234.5 and tag N comes out as
        // PESO=1234.5/N.
        std::vector<std::string> r;
        for (int i = 1; i <= l.ItemCount(); ++i)
            r.push_back(l.Item(i).Text() + "=" + l.Item(i).SubItem(1) + "/" + l.Item(i).Tag());
        return r;
    }
    // One string for each row, its columns joined by a bar; two columns holding V give V|V.
    std::vector<std::string> Filas(const std::string& sql) {
        std::vector<std::string> r;
        auto rs = tdb.Query(sql);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string fila;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                fila += (i ? "|" : "") + rs->Fields().Item(i).Value().ToString();
            r.push_back(fila);
        }
        return r;
    }
    // Adds the line straight to the list, past the field checks and the buttons, so a test can
    // hold codes and values that an insert would refuse.
    void Linea(forms::ListView& l, const std::string& codigo, const std::string& valor,
               const std::string& tag = "N") {
        forms::ListItem& li = l.AddItem(codigo);
        li.SetSubItem(1, valor);
        li.SetTag(tag);
    }

    // Members are destroyed in reverse order, so the form goes before the host and the installed
    // rules it was used with.
    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    items::FItem f;
    std::vector<bool> modif;
    std::vector<std::string> formatos;
};

class InfAdVentajas : public testsupport::OnEngine<InfAdVentajasBase> {};

// ---- Complementary information -------------------------------------------------------------

TEST_P(InfAdVentajas, TheListsHaveTheirColumns) {
    EXPECT_EQ(f.LVInfAd.Column(1).Text(), "Codigo");
    EXPECT_EQ(f.LVInfAd.Column(2).Text(), "Valor");
    EXPECT_EQ(f.LVVen.Column(1).Text(), "Código");
    EXPECT_EQ(f.LVVen.Column(2).Text(), "Descripción");
}

TEST_P(InfAdVentajas, AnAcceptedCodeShapesTheValueFieldByItsType) {
    struct Caso {
        const char* codigo;
        CK_TIPOS mascara;
        int16_t largo;
        CK_List lista;
    };
    // PESO has to stay last: the checks after the loop read the mask's digits from the field as
    // the last code left it. Its length of -1 means the length is not compared.
    const Caso casos[] = {
        {"MARCA", CK_TIPOS::TText, 40, CK_List::TWithoutList},
        {"ESNUEVO", CK_TIPOS::TText, 1, CK_List::TValuesOfDB},
        {"FECHA", CK_TIPOS::TDate, 0, CK_List::TAlmanac},
        {"PESO", CK_TIPOS::TDecimal, -1, CK_List::TWithoutList},
    };
    for (const Caso& c : casos) {
        // Leaves a value behind so that the next check shows the new code emptying it.
        f.AcMcpl.SetText("X");
        ASSERT_TRUE(Deja(f.AcCzcp, c.codigo)) << c.codigo;
        EXPECT_EQ(f.AcMcpl.Text(), "") << c.codigo;
        EXPECT_EQ(f.AcMcpl.TypeMask(), c.mascara) << c.codigo;
        if (c.largo >= 0) {
            EXPECT_EQ(f.AcMcpl.MaxLength(), c.largo) << c.codigo;
        }
        EXPECT_EQ(f.AcMcpl.TypeOfList(), c.lista) << c.codigo;
        EXPECT_EQ(f.AcMcpl.Tag(), kCodigos.at(c.codigo).letra) << c.codigo;
        EXPECT_EQ(f.AcMcpl.TypeUse(), CK_TypeUse::TOptional) << c.codigo;
    }
    EXPECT_EQ(f.AcMcpl.NIntegers(), 5);  // the mask 99999.99
    // The mask 99999.99 has five nines before the point and two after it.
    EXPECT_EQ(f.AcMcpl.NDecimals(), 2);
    EXPECT_FALSE(f.AcMcpl.NFormat());
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(InfAdVentajas, UnknownCodesAndExportNumbersOutsideTheItemLevelAreRefused) {
    // The first code is unknown to the general rule. The second passes that rule and fails only at
    // the item level, yet the user sees the same single message.
    for (const char* codigo : {"NOEXISTE", "NRODOCEXPORT"}) {
        host.ClearRecord();
        EXPECT_FALSE(Deja(f.AcCzcp, codigo)) << codigo;
        ASSERT_EQ(host.Boxes().size(), 1u) << codigo;
        EXPECT_EQ(host.LastBox().prompt, "2000 - Mensaje 2000") << codigo;
    }
}

TEST_P(InfAdVentajas, TheValueMustSuitTheCodesType) {
    ASSERT_TRUE(Deja(f.AcCzcp, "ESNUEVO"));
    EXPECT_FALSE(Deja(f.AcMcpl, "X"));
    EXPECT_EQ(host.LastBox().prompt, "Solo se permiten valores 'S' ó 'N'");
    EXPECT_TRUE(Deja(f.AcMcpl, "S"));
    ASSERT_TRUE(Deja(f.AcCzcp, "PESO"));
    EXPECT_FALSE(Deja(f.AcMcpl, "123456,5"));  // six digits before the point of 99999.99
    // A comma is accepted as the decimal sign while typing. 1234,5 has four digits before it and
    // fits the mask's five; the value above has six.
    EXPECT_TRUE(Deja(f.AcMcpl, "1234,5"));
    ASSERT_TRUE(Deja(f.AcCzcp, "FECHA"));
    // The day does not exist in February, so a text of the right shape is still refused.
    EXPECT_FALSE(Deja(f.AcMcpl, "31/02/2024"));
}

TEST_P(InfAdVentajas, InsertedLinesKeepTheirValueAndADecimalTakesAPoint) {
    Inserta("PESO", "1234,5");
    Inserta("MARCA", "ACME, SA");
    // Only the number has its comma turned into a point; the comma in ACME, SA belongs to the text
    // and stays.
    EXPECT_EQ(Lineas(f.LVInfAd), (std::vector<std::string>{"PESO=1234.5/N", "MARCA=ACME, SA/N"}));
    EXPECT_EQ(f.AcCzcp.Text(), "");
    EXPECT_EQ(f.AcMcpl.Text(), "");
    EXPECT_EQ(modif, (std::vector<bool>{true, true}));
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(InfAdVentajas, AnIncompleteLineIsNotAdded) {
    // The text is set without validating the field, so the button itself has to notice that the
    // value is missing.
    f.AcCzcp.SetText("MARCA");
    f.BInsertar.OnClick();
    EXPECT_EQ(f.LVInfAd.ItemCount(), 0);
    const auto& b = host.LastBox();
    EXPECT_EQ(b.prompt, "Línea Incompleta");
    EXPECT_EQ(b.title, "Advertencia");
    EXPECT_EQ(b.icon, forms::mb::Exclamation);
    EXPECT_TRUE(modif.empty());
}

TEST_P(InfAdVentajas, AListedCodeIsOverwrittenOnlyOnYesAndTheFieldsEmptyEitherWay) {
    Inserta("MARCA", "ACME");
    // Gives the line a tag other than the N an insert writes, so the test can see whether the line
    // was touched: it keeps D after No and gets N after Yes.
    f.LVInfAd.Item(1).SetTag("D");
    // The answer has to be ready before the insert, which opens the question while it runs.
    host.Answer(forms::Answer::No);
    Inserta("MARCA", "OTRA");
    EXPECT_EQ(Lineas(f.LVInfAd), (std::vector<std::string>{"MARCA=ACME/D"}));
    const auto& b = host.LastBox();
    EXPECT_EQ(b.prompt, "Código ya ingresado. ¿Desea sobreescribirlo?");
    EXPECT_EQ(b.title, "Sistema Informático Novra");
    EXPECT_EQ(b.buttons, forms::mb::YesNo);
    EXPECT_EQ(b.icon, forms::mb::Question);
    EXPECT_TRUE(b.systemModal);
    EXPECT_EQ(f.AcCzcp.Text(), "");
    EXPECT_EQ(f.AcMcpl.Text(), "");
    // The first insert gives one mark and the declined one a second, so answering No still marks
    // the item as changed.
    EXPECT_EQ(modif.size(), 2u);
    host.Answer(forms::Answer::Yes);
    Inserta("MARCA", "OTRA");
    EXPECT_EQ(Lineas(f.LVInfAd), (std::vector<std::string>{"MARCA=OTRA/N"}));
}

TEST_P(InfAdVentajas, RemovingALineMarksTheItemOutsideDeleteMode) {
    // The item is marked in mode 1 and not in mode 2, though the line goes away in both.
    for (int modo : {1, 2}) {
        modif.clear();
        f.gModo = modo;
        Linea(f.LVInfAd, "MARCA", "ACME");
        Linea(f.LVInfAd, "PESO", "1");
        // Without a selection the button leaves both lines in place and asks for no mark.
        f.BBaja.OnClick();  // nothing selected
        EXPECT_EQ(f.LVInfAd.ItemCount(), 2);
        f.LVInfAd.SetSelectedItem(&f.LVInfAd.Item(1));
        // Key code 46 is Delete, so this removes the selected line from the keyboard and not
        // through the button. The handler takes its arguments by reference, hence the variables.
        int tecla = 46, shift = 0;
        f.LVInfAd.OnKeyDown(tecla, shift);
        EXPECT_EQ(Lineas(f.LVInfAd), (std::vector<std::string>{"PESO=1/N"})) << modo;
        EXPECT_EQ(modif, modo == 2 ? std::vector<bool>{} : std::vector<bool>{true}) << modo;
        f.LVInfAd.Clear();
    }
}

TEST_P(InfAdVentajas, TheCheckBeforeTheBudgetReportsTheFirstFailingLineOnly) {
    EXPECT_TRUE(f.ValidaInfCpl());        // an empty list passes
    Linea(f.LVInfAd, "SUFIJO", "", "S");  // a value suffix is not checked
    Linea(f.LVInfAd, "MARCA", "ACME", "D");
    Linea(f.LVInfAd, "PESO", "X");
    // This line is wrong too, but the check stops at PESO, the third one, and leaves it neither
    // marked nor reported.
    Linea(f.LVInfAd, "NOEXISTE", "1");
    EXPECT_FALSE(f.ValidaInfCpl());
    ASSERT_EQ(host.Boxes().size(), 1u);
    const std::string texto = "El valor debe ser numérico. - PESO";
    // The failure text is the rule's message followed by the code. It is shown in the box and also
    // kept as the line's tooltip, which the double click below reads back.
    EXPECT_EQ(host.LastBox().prompt, texto);
    EXPECT_EQ(host.LastBox().title, f.Caption());
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    const forms::ListItem& l = f.LVInfAd.Item(3);
    EXPECT_TRUE(l.Bold());
    EXPECT_TRUE(l.Selected());
    EXPECT_EQ(l.ToolTipText(), texto);
    EXPECT_FALSE(f.LVInfAd.Item(4).Bold());
    EXPECT_EQ(f.Solapas().Tab(), 1);

    // With the failing line gone, NOEXISTE moves from the fourth position to the third.
    f.LVInfAd.RemoveItem(3);
    EXPECT_FALSE(f.ValidaInfCpl());
    EXPECT_EQ(host.LastBox().prompt, "2000 - Mensaje 2000 - NOEXISTE");
    host.ClearRecord();
    f.LVInfAd.SetSelectedItem(&f.LVInfAd.Item(3));
    f.LVInfAd.OnDblClick();
    EXPECT_EQ(host.LastBox().prompt, "2000 - Mensaje 2000 - NOEXISTE");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
    f.LVInfAd.SetSelectedItem(&f.LVInfAd.Item(2));  // no failure text: nothing shown
    f.LVInfAd.OnDblClick();
    // The record was cleared before the first double click, so one box means that the second
    // opened none.
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST_P(InfAdVentajas, TheTabSwitchEmptiesTheListAndTheOptionLineIsFoundByItsWholeCode) {
    // CERTOPCX begins with the code looked for, so a search by prefix would wrongly give 1.
    Linea(f.LVInfAd, "CERTOPCX", "1");
    EXPECT_EQ(f.BuscaOPT(), "");
    Linea(f.LVInfAd, "CERTOPC", "2");
    EXPECT_EQ(f.BuscaOPT(), "2");
    EXPECT_FALSE(f.EsTipoNumero("MARCA"));
    EXPECT_TRUE(f.EsTipoNumero("PESO"));
    // Goes through the installed entry instead of the form's own method, so it also covers what
    // Install connected. Closing the tab drops its lines, and opening it again does not bring them
    // back.
    later::FItem::HabInfCpl(f, false);
    EXPECT_EQ(f.LVInfAd.ItemCount(), 0);
    EXPECT_FALSE(f.Solapas().TabEnabled(1));
    later::FItem::HabInfCpl(f, true);
    EXPECT_TRUE(f.Solapas().TabEnabled(1));
}

// The export-document number: the item's own line first, else the declaration's row.
class MercosurBase : public InfAdVentajasBase {
  protected:
    using InfAdVentajasBase::InfAdVentajasBase;
    void SetUp() override {
        InfAdVentajasBase::SetUp();
        tdb.Insert("ART", {{"IDDT", kIddtInfadVentajas},
                           {"NART", "0003"},
                           {"CARTETA", "V"},
                           {"CARTSTUDEV", "V"}});
        tdb.Insert("DDT", {{"IDDT", kIddtInfadVentajas}, {"CDDTSTUSGG", "V"}, {"CDDTSTUDEV", "V"}});
        tdb.Insert("CIB", {{"IDDT", kIddtInfadVentajas}, {"CCIBSTUIB", "V"}});
        // The country that the number is checked against; it appears after the slash in formatos.
        f.AcCartpayprc.SetText("203");
    }
    // Puts the states on one line in the order item, declaration, CIB row and gPacOri. After the
    // base setup it reads V|V V|V V S.
    std::string Estados() {
        return Filas("SELECT CARTETA, CARTSTUDEV FROM ART")[0] + " " +
               Filas("SELECT CDDTSTUSGG, CDDTSTUDEV FROM DDT")[0] + " " +
               Filas("SELECT CCIBSTUIB FROM CIB")[0] + " " + Globales::gPacOri;
    }
    void Declaracion(const char* numero) {
        // NART 0000 marks the row as the declaration's own and not that of an item.
        tdb.Insert("CPL", {{"ICPL", kIddtInfadVentajas},
                           {"NART", "0000"},
                           {"CCPL", "NRODOCEXPORT"},
                           {"ICPLDIF", "N"},
                           {"MCPL", numero}});
    }
};

class Mercosur : public testsupport::OnEngine<MercosurBase> {};

TEST_P(Mercosur, TheItemsNumberIsCheckedAndItsRefusalLeavesTheDeclarationsStates) {
    // A number that would be refused, stored to show that it is not looked at while the item has
    // its own line: the first call passes and formatos never lists it.
    Declaracion("BAD-DECL");
    Linea(f.LVInfAd, "NRODOCEXPORT", "12345");
    EXPECT_TRUE(f.ValidarInfComplMercosur("0003"));
    EXPECT_EQ(Estados(), "V|V V|V V S");
    f.LVInfAd.Item(1).SetSubItem(1, "BAD-1");
    EXPECT_FALSE(f.ValidarInfComplMercosur("0003"));
    EXPECT_EQ(formatos, (std::vector<std::string>{"12345/203", "BAD-1/203"}));
    EXPECT_EQ(host.LastBox().prompt, "9145 - Formato inválido");
    EXPECT_EQ(host.LastBox().icon, 0);
    // The item, the CIB row and the global change, while the declaration's pair in the middle
    // stays V|V because the refused number was the item's.
    EXPECT_EQ(Estados(), "I|I V|V I N");
}

TEST_P(Mercosur, TheDeclarationsNumberRefusedAlsoInvalidatesTheDeclaration) {
    // With no number on the item or the declaration there is nothing to check, so the call passes
    // without asking the format rule.
    EXPECT_TRUE(f.ValidarInfComplMercosur("0003"));  // no number anywhere
    EXPECT_TRUE(formatos.empty());
    Declaracion("BAD-DECL");
    EXPECT_FALSE(f.ValidarInfComplMercosur("0003"));
    EXPECT_EQ(formatos, (std::vector<std::string>{"BAD-DECL/203"}));
    EXPECT_EQ(Estados(), "I|I I|I I N");
}

TEST_P(Mercosur, AFailureIsShownAndAnsweredFalse) {
    Declaracion("12");
    // Without this table, storing the states after a refusal fails. The rule below refuses any
    // number, since 12 would pass the usual one and the storing would not be reached.
    tdb.Exec("DROP TABLE CIB");
    in.Instala(later::BatchFnc::ValidaFormatoDocMercosur,
               [](const std::string&, const std::string&, std::string& e) {
                   e = "x";
                   return false;
               });
    EXPECT_FALSE(f.ValidarInfComplMercosur("0003"));
    // One box is the refusal and the other, the last, is the database failure.
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(host.LastBox().title, f.Caption());
}

// ---- Benefits ------------------------------------------------------------------------------

TEST_P(InfAdVentajas, AnAcceptedBenefitShowsItsDescription) {
    EXPECT_TRUE(Deja(f.AcCVen, "V2"));
    EXPECT_EQ(f.txtVenDesc.Caption(), "Sin Descripción");
    EXPECT_EQ(f.txtVenDesc.ToolTipText(), "Sin Descripción");
    // Accepting the code already marks the item, before any insert. The refused V9 that follows is
    // not part of this count.
    EXPECT_EQ(modif, (std::vector<bool>{true}));
    EXPECT_FALSE(Deja(f.AcCVen, "V9"));
    EXPECT_EQ(host.LastBox().prompt, "2141 - Mensaje 2141");
}

TEST_P(InfAdVentajas, InsertedBenefitsGoToTheTopOnceEach) {
    // The field is still empty, so the button answers with message 2002 and adds nothing.
    f.BInsVen.OnClick();
    EXPECT_EQ(host.LastBox().prompt, "2002 - Mensaje 2002");
    InsertaVen("V1");
    InsertaVen("V2");
    // Each benefit goes in at position 1, so V2, inserted last, stands above V1. The other list
    // adds its lines at the end.
    EXPECT_EQ(Lineas(f.LVVen),
              (std::vector<std::string>{"V2=Sin Descripción/", "V1=Ventaja uno/"}));
    host.ClearRecord();
    InsertaVen("V1");
    EXPECT_EQ(host.LastBox().prompt, "2142 - Mensaje 2142");
    EXPECT_EQ(f.LVVen.ItemCount(), 2);
    // The duplicate is refused, yet the field and its description are emptied as after a good
    // insert.
    EXPECT_EQ(f.AcCVen.Text(), "");
    EXPECT_EQ(f.txtVenDesc.Caption(), "");
    EXPECT_EQ(f.txtVenDesc.ToolTipText(), "");
}

TEST_P(InfAdVentajas, OnlyAnInsertInModifyModeMarksTheItem) {
    for (int modo : {0, 1}) {
        f.gModo = modo;
        f.LVVen.Clear();
        ASSERT_TRUE(Deja(f.AcCVen, "V1"));
        // Leaving the field has just marked the item, so the list is emptied to count the insert
        // alone. The benefits list is also cleared in each round, or V1 would be a duplicate in
        // the second.
        modif.clear();
        f.BInsVen.OnClick();
        EXPECT_EQ(modif.size(), modo == 1 ? 1u : 0u) << modo;
    }
}

TEST_P(InfAdVentajas, ADoubleClickTakesTheBenefitBackAfterYes) {
    Linea(f.LVVen, "V1", "Ventaja uno", "");
    Linea(f.LVVen, "V2", "", "");
    f.LVVen.SetSelectedItem(&f.LVVen.Item(1));
    // A double click moves a line into the entry field, so it does nothing while the field holds a
    // value or the form is in mode 2. Neither case may open the question.
    f.AcCVen.SetValue(std::string("V2"));
    f.LVVen.OnDblClick();  // the field holds a value
    f.AcCVen.SetText("");
    f.gModo = 2;
    f.LVVen.OnDblClick();  // delete mode
    EXPECT_TRUE(host.Boxes().empty());
    f.gModo = 1;
    host.Answer(forms::Answer::No);
    f.LVVen.OnDblClick();
    EXPECT_EQ(f.LVVen.ItemCount(), 2);
    EXPECT_EQ(host.LastBox().prompt, "Desea modificar la ventaja?\r\nV1 - Ventaja uno");
    EXPECT_EQ(host.LastBox().title, "Ventajas...");
    host.Answer(forms::Answer::Yes);
    f.LVVen.OnDblClick();
    // The line leaves the list when its benefit goes to the field; saving without inserting it
    // again would store only V2.
    EXPECT_EQ(Lineas(f.LVVen), (std::vector<std::string>{"V2=/"}));
    EXPECT_EQ(f.AcCVen.Value().ToString(), "V1");
    EXPECT_EQ(f.txtVenDesc.Caption(), "Ventaja uno");
    EXPECT_EQ(modif, (std::vector<bool>{true}));
}

TEST_P(InfAdVentajas, TheBenefitCheckReportsTheFirstExpiredOne) {
    EXPECT_TRUE(f.ValidaVentajas());
    // V1 is accepted and the other two are not. Only V8, the first of them, is reported and made
    // bold.
    for (const char* c : {"V1", "V8", "V9"}) Linea(f.LVVen, c, "", "");
    EXPECT_FALSE(f.ValidaVentajas());
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "2141 - Mensaje 2141 - V8");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    const forms::ListItem& l = f.LVVen.Item(2);
    EXPECT_TRUE(l.Bold());
    EXPECT_TRUE(l.Selected());
    // The tooltip leaves out the leading number that the box shows, unlike in the
    // complementary-information list, where both texts are equal.
    EXPECT_EQ(l.ToolTipText(), "Mensaje 2141 - V8");
    EXPECT_FALSE(f.LVVen.Item(3).Bold());
    EXPECT_EQ(f.Solapas().Tab(), 2);
}

TEST_P(InfAdVentajas, TheBenefitFieldsUsageFollowsTheModeAndTheItemType) {
    // Letter O in the ISRG column makes the benefit obligatory for item type A. Type B has no row,
    // which gives optional and no message.
    testsupport::FilaGea(tdb, "IC04", "A", {{"ISRG", "O"}});
    f.AcCarttyp.SetText("A");
    f.SetItemIndicadoresVen();
    EXPECT_EQ(f.AcCVen.TypeUse(), CK_TypeUse::TObligatory);
    EXPECT_TRUE(f.BInsVen.Enabled());
    f.AcCarttyp.SetText("B");  // no GEA row
    f.SetItemIndicadoresVen();
    EXPECT_EQ(f.AcCVen.TypeUse(), CK_TypeUse::TOptional);
    // Delete mode locks the field and both buttons whatever the item type's row says.
    f.gModo = 2;
    later::FItem::SetItemIndicadoresVen(f);
    EXPECT_EQ(f.AcCVen.TypeUse(), CK_TypeUse::TStriking);
    EXPECT_FALSE(f.BInsVen.Enabled());
    EXPECT_FALSE(f.BBajaVen.Enabled());
}

// ---- Save and load -------------------------------------------------------------------------

TEST_P(InfAdVentajas, SavedLinesComeBackAsTheyWere) {
    // Another item's rows and the declaration's own stay as they are.
    tdb.Insert("CPL",
               {{"ICPL", kIddtInfadVentajas}, {"NART", "0000"}, {"CCPL", "G"}, {"MCPL", "1"}});
    tdb.Insert("SRG", {{"ISRG", kIddtInfadVentajas}, {"NART", "0004"}, {"CSRG", "V1"}});
    Linea(f.LVInfAd, "PESO", "1234.5", "N");
    Linea(f.LVInfAd, "MARCA", "ACME, SA", "D");
    Linea(f.LVInfAd, "SUF", "AA(01)", "S");
    Linea(f.LVVen, "V2", "Sin Descripción", "");
    Linea(f.LVVen, "V1", "Ventaja uno", "");
    {
        // The two writers run inside one transaction of the caller, and Confirma stores their
        // work; the brace then ends it before the lists are loaded again.
        CDataBase::Transaccion tx(*db);
        EXPECT_TRUE(later::FItem::Actualiza_SRG(f));
        EXPECT_TRUE(later::FItem::Actualiza_CPL(f));
        tx.Confirma();
    }
    // Copied before the lists are emptied, to compare the load with what was on screen, tags
    // included.
    const auto lineas = Lineas(f.LVInfAd);
    f.LVInfAd.Clear();
    f.LVVen.Clear();
    later::FItem::CargaVentajas(f);
    later::FItem::CargaInfoAd(f);
    EXPECT_EQ(Lineas(f.LVInfAd), lineas);
    // The descriptions are not stored: the load asks the rule.
    EXPECT_EQ(Lineas(f.LVVen), (std::vector<std::string>{"V2=/", "V1=Ventaja uno/"}));
    // Three lines of this item plus the declaration's row. In the other table it is two benefits
    // plus the row of item 0004, so the writers replace only their own item's rows.
    EXPECT_EQ(tdb.Count("CPL"), 4);
    EXPECT_EQ(tdb.Count("SRG"), 3);

    // An item without rows leaves the lists as they were.
    f.gAraCall.Nart = "0009";
    later::FItem::CargaVentajas(f);
    later::FItem::CargaInfoAd(f);
    EXPECT_EQ(f.LVInfAd.ItemCount(), 3);
    EXPECT_EQ(f.LVVen.ItemCount(), 2);
}

// A row changed in place (by another writer) keeps its line: the lists load in the order
// the rows were stored, which the server does not keep of itself.
TEST_P(InfAdVentajas, LinesLoadInTheOrderTheyWereStoredAfterARowIsChanged) {
    Linea(f.LVInfAd, "PESO", "1", "N");
    Linea(f.LVInfAd, "MARCA", "ACME", "D");
    Linea(f.LVVen, "V2", "", "");
    Linea(f.LVVen, "V1", "", "");
    ASSERT_TRUE(later::FItem::Actualiza_SRG(f));
    ASSERT_TRUE(later::FItem::Actualiza_CPL(f));
    // The first lines moved to another item and back, as a renumbering of items writes them.
    for (const char* nart : {"0009", "0003"}) {
        // The value changes too, so finding PESO=2 in first place shows that the changed row was
        // read and still kept its position.
        tdb.Exec("UPDATE CPL SET NART = ?, MCPL = '2' WHERE CCPL = 'PESO'", {nart});
        tdb.Exec("UPDATE SRG SET NART = ? WHERE CSRG = 'V2'", {nart});
    }
    f.LVInfAd.Clear();
    f.LVVen.Clear();
    later::FItem::CargaVentajas(f);
    later::FItem::CargaInfoAd(f);
    EXPECT_EQ(Lineas(f.LVInfAd), (std::vector<std::string>{"PESO=2/N", "MARCA=ACME/D"}));
    ASSERT_EQ(f.LVVen.ItemCount(), 2);
    EXPECT_EQ(f.LVVen.Item(1).Text(), "V2");
}

TEST_P(InfAdVentajas, AFailingWriterLeavesItsTableAsBefore) {
    // Lists longer than one statement holds, the last line refused by the table.
    tdb.Refuse("NoFalla", "BEFORE INSERT", "CPL", "NEW.CCPL = 'FALLA'", "falla");
    tdb.Refuse("NoFallaSrg", "BEFORE INSERT", "SRG", "NEW.CSRG = 'FALLA'", "falla");
    // The row stored before stands for the item's old lines. Finding it alone afterwards shows
    // that both its removal and the new rows were undone, with no transaction opened by the test.
    tdb.Insert("CPL",
               {{"ICPL", kIddtInfadVentajas}, {"NART", "0003"}, {"CCPL", "VIEJO"}, {"MCPL", "1"}});
    tdb.Insert("SRG", {{"ISRG", kIddtInfadVentajas}, {"NART", "0003"}, {"CSRG", "VIEJO"}});
    for (int i = 0; i < 400; ++i) {
        Linea(f.LVInfAd, "C" + std::to_string(i), "1");
        Linea(f.LVVen, "V" + std::to_string(i), "");
    }
    // Has to be added after the 400 good lines, so that the refusal comes when earlier statements
    // have already written theirs.
    Linea(f.LVInfAd, "FALLA", "1");
    Linea(f.LVVen, "FALLA", "");
    // Both writers have the same type, so one loop covers them. The error must come out of each
    // with its own name at the end of its source.
    for (auto* escritor : {&later::FItem::Actualiza_CPL, &later::FItem::Actualiza_SRG}) {
        const std::string fuente = coretest::SourceOf([&] { (*escritor)(f); });
        EXPECT_TRUE(coretest::EndsWith(fuente, std::string(" - ") + escritor->Nombre())) << fuente;
    }
    EXPECT_EQ(Filas("SELECT CCPL FROM CPL"), (std::vector<std::string>{"VIEJO"}));
    EXPECT_EQ(Filas("SELECT CSRG FROM SRG"), (std::vector<std::string>{"VIEJO"}));
}

// Each fixture needs its own instantiation; without it the tests written for it would not run on
// either engine.
TEKAL_ON_BOTH_ENGINES(InfAdVentajas);
TEKAL_ON_BOTH_ENGINES(Mercosur);

}  // namespace
