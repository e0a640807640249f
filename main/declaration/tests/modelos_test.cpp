// Model declarations over the scripted host: saving the open declaration under a name,
// the list, generating new declarations from a model, deleting it; the name checks, the
// missing number, and a failure in any copy or deletion leaving every table as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/FMain.h"
#include "core/later/FDdtModelo.h"
#include "declaration/FDdtModelo.h"
#include "declaration/tests/seleccion_puesto.h"
#include "rt/text.h"

namespace {

using declaration::FDdtModelo;
using declaration::FrmIngMod;

// The key has 16 characters: year "24", office "001", type "IC04", six digits of sequence and a
// closing letter. Generated keys follow the same layout but end in "@".
constexpr const char* kAbierta = "24001IC04000001Z";
// A second declaration's key, used to show that a model cannot take the name of a declaration that
// is not the open one either.
constexpr const char* kOtra = "24001IC04000003X";
// The tables a model or a generated declaration writes.
const char* const kModeloTablas[] = {"DDT", "ART",     "CPL",     "SRG",     "SBT",     "CIB",
                                     "DIB", "DDT_MOD", "ART_MOD", "CPL_MOD", "SRG_MOD", "SBT_MOD"};

// Prepares one open declaration with rows in every table that is copied, and drives the model
// forms through handlers registered on the scripted host.
class ModelosBase : public selecciontest::Seleccion {
  protected:
    using selecciontest::Seleccion::Seleccion;
    void SetUp() override {
        Seleccion::SetUp();
        Ptr("NUMCENT", 1, "N");  // numbers from the local counter
        // Messages are looked up by number in ERR. These two texts appear later as "490 - Sin
        // número" and "6002 - El modelo ya existe".
        for (auto [n, t] : {std::pair{490, "Sin número"}, {6002, "El modelo ya existe"}})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", t}});
        // The open declaration, held by this installation, with rows in every model table.
        tdb.Exec(
            "UPDATE DDT SET CDDTTEKALID = ?, ICPL = IDDT, IDVD = IDDT, ILIQ = IDDT, "
            "IBNF = IDDT, CDDTSTUSGG = 'V', CDDTSTUBUL = 'V', CDDTSTUDEV = 'V', "
            "MDDTFOB = 1500.25 WHERE IDDT = ?",
            {iniciotest::kTekalId, kAbierta});
        // Two articles, each with an SBT row, so that the tests expect counts of 2 in ART and SBT
        // and 1 in the other tables. CARTTYP is Null to carry a missing value through the copies.
        for (const char* nart : {"0001", "0002"}) {
            tdb.Insert("ART", {{"IDDT", kAbierta},
                               {"NART", nart},
                               {"NARTEXT", nart},
                               {"IDVD", kAbierta},
                               {"ICPL", kAbierta},
                               {"ISRG", kAbierta},
                               {"CARTETA", "V"},
                               {"CARTTYP", rt::Variant(rt::Null)}});
            tdb.Insert("SBT", {{"IDDT", kAbierta}, {"NART", nart}, {"ISBT", "0001"}});
        }
        tdb.Insert("CPL", {{"ICPL", kAbierta}, {"NART", "0000"}, {"CCPL", "C1"}, {"MCPL", "V1"}});
        tdb.Insert("SRG", {{"ISRG", kAbierta}, {"NART", "0001"}, {"CSRG", "S1"}});
        // CIB and DIB have no _MOD counterpart. The rows of a model are kept in these same tables,
        // with the model's name as the key.
        tdb.Insert("CIB", {{"IDDT", kAbierta}, {"CCIBSTUIB", "V"}});
        tdb.Insert("DIB", {{"IDDT", kAbierta}, {"CDIBJURIS", "901"}});
        // Saving a model takes the declaration from this global, so tests change or clear it to
        // choose what is open.
        Globales::gIddt = kAbierta;
    }
    // Runs a menu command of the models.
    void Menu(int16_t modo) { later::FDdtModelo::Init(modo, FMain::Principal()); }
    // Saves the open declaration under the name.
    void Guarda(const std::string& nombre) {
        // The handler must be registered before the menu command, because the form is shown and
        // closed inside that command. The name is captured by value.
        host.OnModal("FrmIngMod", [nombre](forms::Form& f) {
            auto& p = static_cast<FrmIngMod&>(f);
            p.dqnName.SetText(nombre);
            p.cmdOk_Click();
        });
        Menu(1);
    }
    // Opens the list in the mode and chooses the model (answering the question with Yes).
    void Elige(int16_t modo, const std::string& nombre, std::vector<std::string>* lista = nullptr,
               bool responde = true) {
        // The answer has to be queued before the list opens, since BOk_Click asks its question
        // inside the handler. Pass responde as false when the test has queued its own answers.
        if (responde) host.Answer(forms::Answer::Yes);
        host.OnModal("FDdtModelo", [=](forms::Form& f) {
            auto& p = static_cast<FDdtModelo&>(f);
            if (lista) *lista = Filas(p.LVDdt);
            forms::ListItem* e = p.LVDdt.FindItem(nombre);
            // A fatal assertion leaves only this handler, not the test, but it stops a null item
            // from being selected.
            ASSERT_NE(e, nullptr);
            p.LVDdt.SetSelectedItem(e);
            p.BOk_Click();
            // The form may stay open after BOk_Click, for example when generating fails. It is
            // then cancelled so that the modal call can end.
            if (p.Visible()) p.BCancel_Click();
        });
        Menu(modo);
    }
    // Snapshot by table name of everything a model operation may write. Comparing two of them
    // shows whether an operation left a trace.
    std::map<std::string, std::vector<std::string>> Contenido() {
        return Volcado({std::begin(kModeloTablas), std::end(kModeloTablas)});
    }
    std::vector<std::string> Prompts() { return host.BoxTexts(); }
};

class Modelos : public testsupport::OnEngine<ModelosBase> {};

// Follows a model through its whole life: saved from the open declaration, listed, used twice to
// generate, and deleted while a second model and the original declaration remain.
TEST_P(Modelos, SaveListGenerateTwiceAndDelete) {
    Guarda("modelo a");
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Auxiliar Novra|Declaración Modelo Generada"});
    EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
    // Every key column holds the name; the lock does not travel.
    EXPECT_EQ(tdb.Count("DDT_MOD",
                        "IDDT = 'MODELO A' AND IDDTEXT = 'MODELO A' AND "
                        "ICPL = 'MODELO A' AND IDVD = 'MODELO A' AND "
                        "CDDTTEKALID IS NULL AND CDDTAGR = ? AND MDDTFOB = 1500.25",
                        {testsupport::kCuitA}),
              1);
    // The name was typed in lower case and is stored in upper case. The article state "V" is
    // copied as it is, unlike the header states, which are reset on generation.
    EXPECT_EQ(tdb.Count("ART_MOD",
                        "IDDT = 'MODELO A' AND IDVD = 'MODELO A' AND "
                        "ISRG = 'MODELO A' AND CARTETA = 'V'"),
              2);
    EXPECT_EQ(tdb.Count("SBT_MOD", "IDDT = 'MODELO A'"), 2);
    EXPECT_EQ(tdb.Count("CPL_MOD", "ICPL = 'MODELO A' AND CCPL = 'C1'"), 1);
    EXPECT_EQ(tdb.Count("SRG_MOD", "ISRG = 'MODELO A'"), 1);
    EXPECT_EQ(tdb.Count("CIB", "IDDT = 'MODELO A'"), 1);
    EXPECT_EQ(tdb.Count("DIB", "IDDT = 'MODELO A' AND CDIBJURIS = '901'"), 1);
    // A second model, so that the list has an order to check and the deletion further down has
    // something it must not touch.
    Guarda("MODELO B");
    // Another broker's model is not listed.
    tdb.Insert("DDT_MOD",
               {{"IDDT", "AJENO"}, {"IDDTEXT", "AJENO"}, {"CDDTAGR", testsupport::kCuitB}});

    // Clearing the record makes the box indexes below start at zero.
    host.ClearRecord();
    // With nothing open, the check after generating can tell whether a new declaration was made
    // current.
    Globales::gIddt.clear();
    const auto modelo = Contenido();
    std::vector<std::string> lista;
    Elige(0, "MODELO A", &lista);
    // "AJENO" belongs to another broker and must be missing. MODELO B, saved later, comes ahead of
    // MODELO A.
    EXPECT_EQ(lista, (std::vector<std::string>{"MODELO B", "MODELO A"}));
    // This second generation takes the next number of the counter, so the sequence goes from
    // 000001 to 000002.
    Elige(0, "MODELO A");
    const std::vector<std::string> nuevas = {"24001IC04000001@", "24001IC04000002@"};
    // Two boxes for each generation: the question, then the result. That puts the results at
    // indexes 1 and 3.
    ASSERT_EQ(host.Boxes().size(), 4u);
    EXPECT_EQ(host.Boxes()[0].prompt,
              "Desea generar una Declaración en base al modelo : MODELO A  ?");
    EXPECT_EQ(host.Boxes()[0].title, "Sistema Informático Novra");
    EXPECT_EQ(host.Boxes()[1].prompt, "Se ha generado la declaración  : " + nuevas[0]);
    EXPECT_EQ(host.Boxes()[1].icon, forms::mb::Information);
    EXPECT_EQ(host.Boxes()[3].prompt, "Se ha generado la declaración  : " + nuevas[1]);
    for (const std::string& id : nuevas) {
        SCOPED_TRACE(id);
        // The three states were "V" in the saved declaration and must restart as "I". The sequence
        // is checked against the key itself: characters 9 to 14 of "24001IC04000001@" are
        // "000001".
        EXPECT_EQ(tdb.Count("DDT",
                            "IDDT = ? AND IDDTEXT = ? AND ICPL = ? AND IDVD = ? AND "
                            "CDDTTEKALID IS NULL AND CDDTSTUSGG = 'I' AND "
                            "CDDTSTUBUL = 'I' AND CDDTSTUDEV = 'I' AND NDDTSEQ = ? AND "
                            "CDDTEXE = '24' AND CDDTLTECLE = '@' AND CDDTBUR = '001' AND "
                            "CDDTETA IS NULL",
                            {id, id, id, id, id.substr(9, 6)}),
                  1);
        EXPECT_EQ(tdb.Count("ART", "IDDT = ? AND IDVD = ? AND CARTETA = 'V'", {id, id}), 2);
        EXPECT_EQ(tdb.Count("SBT", "IDDT = ?", {id}), 2);
        EXPECT_EQ(tdb.Count("CPL", "ICPL = ?", {id}), 1);
        EXPECT_EQ(tdb.Count("SRG", "ISRG = ?", {id}), 1);
        EXPECT_EQ(tdb.Count("CIB", "IDDT = ?", {id}), 1);
        EXPECT_EQ(tdb.Count("DIB", "IDDT = ?", {id}), 1);
    }
    // The model is unchanged; nothing is made current.
    auto despues = Contenido();
    // Only the _MOD tables are compared, because generating adds rows to the declaration tables
    // and to CIB and DIB.
    for (const char* t : {"DDT_MOD", "ART_MOD", "CPL_MOD", "SRG_MOD", "SBT_MOD"})
        EXPECT_EQ(despues[t], modelo.at(t)) << t;
    EXPECT_TRUE(Globales::gIddt.empty());

    host.ClearRecord();
    Elige(2, "MODELO A");
    EXPECT_EQ(Prompts(),
              (std::vector<std::string>{
                  "Sistema Informático Novra|Desea Borrar la Declaracion Modelo :MODELO A?",
                  "Informacion|Se ha Borrado el Modelo de Declaración: MODELO A"}));
    for (const char* t : {"ART_MOD", "SBT_MOD", "CIB", "DIB"})
        EXPECT_EQ(tdb.Count(t, "IDDT = 'MODELO A'"), 0) << t;
    EXPECT_EQ(tdb.Count("DDT_MOD", "IDDTEXT = 'MODELO A'"), 0);
    EXPECT_EQ(tdb.Count("CPL_MOD", "ICPL = 'MODELO A'"), 0);
    EXPECT_EQ(tdb.Count("SRG_MOD", "ISRG = 'MODELO A'"), 0);
    // MODELO B and the open declaration keep their rows. CIB matters most here, as it holds models
    // and declarations together.
    EXPECT_EQ(tdb.Count("ART_MOD", "IDDT = 'MODELO B'"), 2);
    EXPECT_EQ(tdb.Count("CIB", "IDDT = ?", {kAbierta}), 1);
}

// The rows of a table without a key keep the order they were stored in, into the model
// and back into the declaration it generates, also on a server that holds the later one
// ahead.
TEST_P(Modelos, RowsWithoutAKeyKeepTheirOrder) {
    // Removes the row stored by SetUp, so that the table holds only the two rows whose order is
    // followed.
    tdb.Exec("DELETE FROM CPL");
    // Returns a function that inserts the row when called, because InFreedSpace needs the two
    // inserts as separate steps.
    const auto dato = [&](const char* codigo) {
        return [=, this] {
            tdb.Insert("CPL", {{"ICPL", kAbierta}, {"NART", "0000"}, {"CCPL", codigo}});
        };
    };
    tdb.InFreedSpace("CPL", "ICPL", dato("C1"), dato("C2"));
    const auto codigos = [&](const char* tabla, const std::string& id) {
        std::vector<std::string> r;
        // Reads by rowid, the order in which the copy stored its rows, since CPL has no key column
        // to sort by.
        auto rs = tdb.Query(
            std::string("SELECT CCPL FROM ") + tabla + " WHERE ICPL = ? ORDER BY rowid", {id});
        for (; !rs->Eof(); rs->MoveNext()) r.push_back(rs->Value("CCPL").ToString());
        return r;
    };
    Guarda("MODELO C");
    EXPECT_EQ(codigos("CPL_MOD", "MODELO C"), (std::vector<std::string>{"C1", "C2"}));
    Globales::gIddt.clear();
    Elige(0, "MODELO C");
    EXPECT_EQ(codigos("CPL", "24001IC04000001@"), (std::vector<std::string>{"C1", "C2"}));
}

TEST_P(Modelos, EveryColumnTravelsWithItsValue) {
    // Values of every kind: a date, amounts of two scales (one stored without its
    // decimals), a whole number, text with trailing blanks, an empty text, Nulls.
    tdb.Exec(
        "UPDATE DDT SET DDDTOFICIA = ?, QDDTPDSBRT = ?, QDDTBULTOS = 7, MDDTFLE = 10, "
        "LDDTTXT = 'con blancos  ', CDDTETA = '' WHERE IDDT = ?",
        {rt::Variant(rt::Date(2024, 3, 1, 10, 20, 30)),
         rt::Variant(rt::Decimal::FromParts(12345, 3)), kAbierta});
    // Changes only article "0002", so the two articles differ and a copy that mixed up their rows
    // would be noticed.
    tdb.Exec("UPDATE ART SET MARTFOB = 3, CARTTYP = 'x' WHERE NART = '0002'");
    tdb.Exec("UPDATE SBT SET MSBTFOB = ?, QSBTUNTDCL = 2 WHERE IDDT = ?",
             {rt::Variant(rt::Decimal::FromParts(15, 1)), kAbierta});
    // Columns that hold a declaration's key. In a copy, those with a value are expected to take
    // the new key, whatever table they belong to.
    const std::set<std::string> claves = {"IDDT", "IBNF", "ICPL",      "IDVD", "ILIQ", "ISRG",
                                          "IRVI", "IDCN", "ITDBIDDTE", "IDBK", "ICDB", "IDDTEXT"};
    using Cambio = std::function<std::string(const std::string& columna, std::string valor)>;
    // The rows whose key column holds the key, as "COLUMN=value" texts read back, each
    // value passed through `cambia`.
    auto filas = [&](const std::string& tabla, const std::string& columna, const std::string& clave,
                     const Cambio& cambia) {
        std::vector<std::string> r;
        auto rs = tdb.Query("SELECT * FROM " + tabla + " WHERE " + columna + " = ?", {clave});
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string fila;
            for (long i = 0; i < rs->Fields().Count(); ++i) {
                const std::string nombre = rt::UCase(rs->Fields().Item(i).Name());
                const rt::Variant v = rs->Fields().Item(i).Value();
                // Null is written as "~" to keep it apart from an empty text: an empty CDDTETA
                // reads "CDDTETA=", a Null one "CDDTETA=~".
                fila += nombre + "=" + cambia(nombre, v.IsNull() ? "~" : v.ToString()) + "|";
            }
            r.push_back(fila);
        }
        // The query has no ORDER BY, so the texts are sorted before two tables are compared.
        std::sort(r.begin(), r.end());
        return r;
    };
    const Cambio igual = [](const std::string&, std::string v) { return v; };
    // A copy under the new key: key columns holding a value take it, the lock stays empty.
    auto bajo = [&](const std::string& nueva) -> Cambio {
        // The new key is captured by value because the returned function outlives the call that
        // received it. The set is captured by reference and lives as long as the test.
        return [&claves, nueva](const std::string& c, std::string v) {
            if (c == "CDDTTEKALID") return std::string("~");
            // For "MODELO A", an IDVD of "24001IC04000001Z" becomes "MODELO A", a Null key column
            // stays "~" and any other column keeps its value.
            return claves.count(c) && v != "~" ? nueva : v;
        };
    };
    Guarda("MODELO A");
    Globales::gIddt.clear();
    Elige(0, "MODELO A");
    const std::string nueva = "24001IC04000001@";
    // The generated declaration's own states, sequence and check letter.
    const std::map<std::string, std::string> generada = {
        {"CDDTSTUDEV", "I"}, {"CDDTSTUBUL", "I"},   {"CDDTSTUSGG", "I"},
        {"CDDTEXE", "24"},   {"NDDTSEQ", "000001"}, {"CDDTLTECLE", "@"}};
    // The values in generada win over the copied ones, so CDDTSTUGG's companions in that map are
    // replaced first and the remaining columns go through the key rule.
    const Cambio generadaBajo = [&](const std::string& c, std::string v) {
        const auto g = generada.find(c);
        return g != generada.end() ? g->second : bajo(nueva)(c, v);
    };
    struct Par {
        const char* declaracion;
        const char* modelo;
        const char* clave;
    };
    // Each entry pairs a declaration table with its model table and the column that holds the key.
    // CIB and DIB are paired with themselves, where only the key tells the rows apart.
    for (const Par& p : {Par{"DDT", "DDT_MOD", "IDDT"},
                         {"ART", "ART_MOD", "IDDT"},
                         {"CPL", "CPL_MOD", "ICPL"},
                         {"SRG", "SRG_MOD", "ISRG"},
                         {"SBT", "SBT_MOD", "IDDT"},
                         {"CIB", "CIB", "IDDT"},
                         {"DIB", "DIB", "IDDT"}}) {
        SCOPED_TRACE(p.declaracion);
        // Two empty results would compare equal, so the source must have rows for the comparisons
        // below to mean anything.
        ASSERT_FALSE(filas(p.declaracion, p.clave, kAbierta, igual).empty());
        EXPECT_EQ(filas(p.modelo, p.clave, "MODELO A", igual),
                  filas(p.declaracion, p.clave, kAbierta, bajo("MODELO A")));
        // The generated rows are compared with the model, not with the original declaration. Only
        // the header has values of its own to substitute.
        EXPECT_EQ(filas(p.declaracion, p.clave, nueva, igual),
                  filas(p.modelo, p.clave, "MODELO A",
                        std::string(p.declaracion) == "DDT" ? generadaBajo : bajo(nueva)));
    }
}

TEST_P(Modelos, ANullLeavesTheTargetItsDefault) {
    // The same column gets a different default in each table, so the stored value reveals that the
    // target's default was used and not the source's.
    tdb.Exec("ALTER TABLE DDT ADD COLUMN CDDTXTRA varchar(5) DEFAULT 'DECL'");
    tdb.Exec("ALTER TABLE DDT_MOD ADD COLUMN CDDTXTRA varchar(5) DEFAULT 'MOD'");
    // A key column with a default on the declaration side only: in the model it stays Null, in the
    // generated declaration it becomes "SIN".
    tdb.Exec("ALTER TABLE DDT ADD COLUMN IDCN varchar(16) DEFAULT 'SIN'");
    tdb.Exec("ALTER TABLE DDT_MOD ADD COLUMN IDCN varchar(16)");
    // Adding a column with a default also fills the rows already stored, so the Nulls have to be
    // set explicitly.
    tdb.Exec("UPDATE DDT SET CDDTXTRA = NULL, IDCN = NULL WHERE IDDT = ?", {kAbierta});
    Guarda("MODELO");
    EXPECT_EQ(tdb.Count("DDT_MOD", "CDDTXTRA = 'MOD' AND IDCN IS NULL"), 1);
    // The first copy left "MOD" in the model. It is set back to Null so that the way back to DDT
    // starts from a Null as well.
    tdb.Exec("UPDATE DDT_MOD SET CDDTXTRA = NULL");
    Globales::gIddt.clear();
    Elige(0, "MODELO");
    // A key column without a value takes the default too, not the new key.
    EXPECT_EQ(tdb.Count("DDT", "IDDT = '24001IC04000001@' AND CDDTXTRA = 'DECL' AND IDCN = 'SIN'"),
              1);
}

TEST_P(Modelos, AModelOfAnotherOfficeGeneratesADeclarationOfThatOffice) {
    // Opens a declaration of office "002". The office of the generated key must come from the
    // model, giving "24002IC04000001@".
    Globales::gIddt = "24002IC04000006U";
    Guarda("DE LA 002");
    Globales::gIddt.clear();
    host.ClearRecord();
    Elige(0, "DE LA 002");
    EXPECT_EQ(tdb.Count("DDT", "IDDT = '24002IC04000001@' AND CDDTBUR = '002'"), 1);
}

TEST_P(Modelos, TheNameIsCheckedBeforeAnythingIsSaved) {
    Guarda("EXISTENTE");
    // Taken after the first model is saved. None of the refused names below may change it.
    const auto antes = Contenido();
    const std::string invalida =
        "Auxiliar Novra|Descripción Inválida, debe ser distinta al identificador de la "
        "Declaración Activa";
    // One attempt to save: the text typed, the declaration open at that moment and the boxes
    // expected, written as "title|prompt".
    struct Caso {
        const char* nombre;
        std::string texto;
        std::string abierta;
        std::vector<std::string> cajas;
    } casos[] = {
        {"the open declaration", kAbierta, kAbierta, {invalida}},
        {"another declaration's key", kOtra, kAbierta, {invalida}},
        {"an existing model", "existente", kAbierta, {"Informacion|6002 - El modelo ya existe"}},
        {"open declaration not stored",
         "NUEVO",
         "24001IC04999999X",
         {"Informacion|Error al Generar Declaración detallada Modelo"}},
        {"nothing typed", "", kAbierta, {"Error:|Debe ingresar un valor."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        Globales::gIddt = c.abierta;
        // Set inside the handler from the form's visibility after OK: a refused name must leave
        // the form open for another try.
        bool abierta = false;
        host.OnModal("FrmIngMod", [&](forms::Form& f) {
            auto& p = static_cast<FrmIngMod&>(f);
            p.dqnName.SetText(c.texto);
            p.cmdOk_Click();
            abierta = p.Visible();
            p.cmdCancel_Click();  // cancelling shows nothing
        });
        Menu(1);
        EXPECT_TRUE(abierta);
        EXPECT_EQ(Prompts(), c.cajas);
        if (!host.Boxes().empty()) EXPECT_NE(host.LastBox().icon, 0);
    }
    // One comparison after the loop is enough, because any write by any of the attempts would
    // still be there.
    EXPECT_EQ(Contenido(), antes);
    // The name is stored upper case and takes at most 16 characters.
    host.ClearRecord();
    Globales::gIddt = kAbierta;
    host.OnModal("FrmIngMod", [](forms::Form& f) {
        auto& p = static_cast<FrmIngMod&>(f);
        EXPECT_EQ(p.dqnName.MaxLength(), 16);
        EXPECT_TRUE(p.dqnName.UpperCase());
        EXPECT_EQ(p.LaDesc.Caption(), "Ingresar Descripción de Declaración Modelo");
        // "dieciseis letras" is 9 + 1 + 6 = 16 characters, so it fills the limit exactly and must
        // be stored without being cut.
        p.dqnName.SetText("dieciseis letras");
        p.cmdOk_Click();
    });
    Menu(1);
    EXPECT_EQ(tdb.Count("DDT_MOD", "IDDTEXT = 'DIECISEIS LETRAS'"), 1);
}

TEST_P(Modelos, NoNumberOrAnExistingIdentifierGeneratesNothing) {
    Guarda("MODELO");
    Globales::gIddt.clear();
    // The identifier the counter gives already exists.
    tdb.Insert("DDT", {{"IDDT", "24001IC04000001@"}, {"IDDTEXT", "24001IC04000001@"}});
    // The snapshot includes the row that occupies the identifier, so the check also shows that
    // this row was not overwritten.
    const auto antes = Contenido();
    host.ClearRecord();
    Elige(0, "MODELO");
    EXPECT_EQ(host.LastBox().prompt, "Error al intentar recuperar la Declaración");
    EXPECT_EQ(Contenido(), antes);
    // No number: 490.
    tdb.Exec("DELETE FROM PTR WHERE ctpt = 'NUMCENT'");
    host.ClearRecord();
    // This path shows one more box than usual, so both answers are queued here in the order of the
    // boxes, and Elige is told not to add its own.
    host.Answer(forms::Answer::Yes);
    host.Answer(forms::Answer::OK);  // the numbering's own message
    Elige(0, "MODELO", nullptr, false);
    // In order: the question, the numbering's own message, error 490 and the general failure text.
    // The checks below rely on these positions.
    ASSERT_EQ(host.Boxes().size(), 4u);
    EXPECT_EQ(host.Boxes()[2].prompt, "490 - Sin número");
    EXPECT_EQ(host.Boxes()[3].prompt, "Error al intentar recuperar la Declaración");
    EXPECT_EQ(Contenido(), antes);
}

// Refuses one write at a time in each table that a save, a generation or a deletion touches, and
// expects the whole operation to be undone, including copies already made in other tables.
TEST_P(Modelos, AFailureInAnyCopyOrDeletionLeavesEveryTableAsBefore) {
    Guarda("MODELO");
    Globales::gIddt = kAbierta;
    const auto antes = Contenido();
    struct Caso {
        const char* tabla;
        // Also completes the "BEFORE ..." moment passed to Refuse, so it has to be the SQL verb.
        const char* momento;  // INSERT or DELETE
        int16_t modo;
        const char* caja;  // the start of the error's message
    };
    std::vector<Caso> casos;
    // Seven tables for each of the modes 1, 0 and 2 make 21 cases. CIB and DIB appear in all three
    // groups because they hold the rows of models and of declarations.
    for (const char* t : {"DDT_MOD", "ART_MOD", "CPL_MOD", "SRG_MOD", "SBT_MOD", "CIB", "DIB"})
        casos.push_back({t, "INSERT", 1, ""});
    for (const char* t : {"DDT", "ART", "CPL", "SRG", "SBT", "CIB", "DIB"})
        casos.push_back({t, "INSERT", 0, "Error: "});
    for (const char* t : {"ART_MOD", "CPL_MOD", "SRG_MOD", "SBT_MOD", "CIB", "DIB", "DDT_MOD"})
        casos.push_back({t, "DELETE", 2, "Error: "});
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + c.momento + " " + std::to_string(c.modo));
        tdb.Refuse("MODELO_FALLA", std::string("BEFORE ") + c.momento, c.tabla, "",
                   "falla inyectada");
        host.ClearRecord();
        // Saving asks no question, so its error is the first box and the general message the
        // second. The other modes show their question first and the error second.
        if (c.modo == 1) {
            Guarda("OTRO");
            ASSERT_EQ(host.Boxes().size(), 2u);
            EXPECT_EQ(host.Boxes()[0].title, "Sistema Informático Novra");
            EXPECT_EQ(host.Boxes()[1].prompt, "Error al Generar Declaración detallada Modelo");
        } else {
            Elige(c.modo, "MODELO");
            ASSERT_EQ(host.Boxes().size(), 2u);
            EXPECT_EQ(host.Boxes()[1].title, "VOR - Error");
        }
        const std::string& error = host.Boxes()[c.modo == 1 ? 0 : 1].prompt;
        // rfind from position 0 tests whether the message starts with the given text. The empty
        // text used for saving matches any message.
        EXPECT_EQ(error.rfind(c.caja, 0), 0u) << error;
        EXPECT_NE(error.find("falla inyectada"), std::string::npos) << error;
        EXPECT_EQ(Contenido(), antes);
        // The refusal is lifted before the next case, so that only one table refuses at a time and
        // the reused name is free again.
        tdb.Unrefuse("MODELO_FALLA");
    }
}

TEKAL_ON_BOTH_ENGINES(Modelos);

}  // namespace
