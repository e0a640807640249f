// The order of the rows the tariff call reads from the declaration: every list and every
// first row comes as the embedded file gives it, also where the database server holds a
// rewritten row after the others or a later row in freed space before them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "server/tests/servidor.h"
#include "tariff/AraCallFnc.h"
#include "tariff/tests/fixture.h"

namespace {

using namespace tarifftest;
using testsupport::Ok;

// Checks that reads of a declaration's rows keep a defined order when the server stores those rows
// in another one. Each case inserts its rows, disturbs their place in storage, runs the real load
// or update and reduces the outcome to a short text, mostly the names joined by spaces. The cases
// run in sequence on one database, one record and one control, so what a case leaves behind is
// still there for the next, and several of them clear a list before they read.
std::string Nombres(const std::shared_ptr<melquin::IVars>& vars, const std::string& prefijo = "") {
    std::string r;
    // A null list reads as an empty one.
    for (int32_t i = 0; vars && i < vars->Count(); ++i) {
        const std::string n = Texto(vars->Item(rt::Variant(i))->Name());
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test; an empty prefix accepts each name.
        if (n.rfind(prefijo, 0) == 0) r += (r.empty() ? "" : " ") + n;
    }
    return r;
}

// Unlike the overload for variables, this one needs a list that is not null.
std::string Nombres(const std::shared_ptr<melquin::IConcepts>& cons) {
    std::string r;
    for (int32_t i = 0; i < cons->Count(); ++i)
        r += (r.empty() ? "" : " ") + Texto(cons->Item(rt::Variant(i))->Name());
    return r;
}

class OrdenBase : public Tarifa {
  protected:
    using Tarifa::Tarifa;
    // The rows moved to another value of the column and back to `valor`: the server then
    // holds them after the others (in its storage and its indexes), the file where they were.
    void Reescribe(const std::string& tabla, const std::string& columna, const std::string& valor,
                   const std::string& donde) {
        // The second update finds its rows by the marker alone. No other row may hold '~' in that
        // column, and the rows chosen by `donde` must have held `valor` before, since that is what
        // they all get back.
        tdb.Exec("UPDATE " + tabla + " SET " + columna + " = '~' WHERE " + donde);
        tdb.Exec("UPDATE " + tabla + " SET " + columna + " = ? WHERE " + columna + " = '~'",
                 {valor});
    }
    // Rows with item number 0000 belong to the cover, the others to the item of that number.
    void Cpl(const char* nart, const char* codigo, const char* dif, const char* valor = "v") {
        tdb.Insert(
            "CPL",
            {{"ICPL", kIddt}, {"NART", nart}, {"CCPL", codigo}, {"ICPLDIF", dif}, {"MCPL", valor}});
    }
};

class Orden : public testsupport::OnEngine<OrdenBase> {};

TEST_P(Orden, ListsAndFirstRowsComeInTheFilesOrderAfterARowIsRewritten) {
    // `filas` stores and disturbs the rows, `lee` runs the code under test and gives the text to
    // compare. Both are run later by the loop, in the order of the table.
    struct Caso {
        const char* nombre;
        std::function<void()> filas;
        std::function<std::string()> lee;
        const char* esperado;
    };
    const Caso casos[] = {
        {"the declaration's marks: by first item, then as stored",
         [&] {
             Ptr("TIPOMARCA", 9, "QMRKS");
             for (const char* m : {"K", "J", "L"})
                 tdb.Insert("MDES", {{"CMDESCOD", m},
                                     {"CMDESTIP", int16_t(9)},
                                     {"DMDESINI", "2020-01-01"},
                                     {"DMDESFIN", "3001-01-01"}});
             // The L on the cover does not bring that mark to the front. K and J first appear on
             // item 0001 and L on item 0002, and the repeated K is listed once.
             for (auto [nart, marca] : {std::pair{"0000", "L"},
                                        {"0001", "K"},
                                        {"0001", "J"},
                                        {"0002", "L"},
                                        {"0002", "K"}})
                 tdb.Insert("MRK", {{"IDDT", kIddt}, {"NART", nart}, {"MARCA", marca}});
             // K now lies behind J in the server's storage, so a read ordered by item number alone
             // could give J first.
             Reescribe("MRK", "NART", "0001", "NART = '0001' AND MARCA = 'K'");
         },
         [&] {
             CMarcarDesp m;
             EXPECT_TRUE(m.TransfMarcas(kIddt, ""));
             return Nombres(m.Marcas());
         },
         "K J L"},
        {"an item's marks and rules reloaded: as stored",
         [&] {
             const auto fila = [&](const char* tabla, const char* columna, const char* id,
                                   const char* otra, const char* valor) {
                 // The insert runs after this helper has returned, so it must hold copies of the
                 // parameters; references to them would dangle.
                 return [=, this] {
                     tdb.Insert(tabla,
                                {{"IDDT", kIddt}, {"NART", "0003"}, {columna, id}, {otra, valor}});
                 };
             };
             const std::vector<std::pair<std::string, std::string>> item = {{"NART", "0003"}};
             // The second row can land in front of the first in the server's storage, but M1 has
             // to be read before M2 all the same.
             tdb.InFreedSpace("MRK", "IDDT", fila("MRK", "MARCA", "M1", "KRGLID", "R1"),
                              fila("MRK", "MARCA", "M2", "KRGLID", "R2"), item);
             tdb.InFreedSpace("RGD", "IDDT", fila("RGD", "KRGLID", "REG1", "AZAR", "1"),
                              fila("RGD", "KRGLID", "REG2", "AZAR", "2"), item);
         },
         [&] {
             CMarcarDesp m;
             EXPECT_TRUE(m.LoadMarcas(kIddt, "0003"));
             EXPECT_TRUE(m.LoadReglas(kIddt, "0003"));
             return Nombres(m.Marcas()) + " " + Nombres(m.Reglas());
         },
         "M1 M2 REG1 REG2"},
        {"gross-income jurisdictions: by code",
         [&] {
             tdb.Insert("CIB", {{"IDDT", kIddt}, {"CCIBEXENTO", "N"}, {"CCIBINSCON", "S"}});
             for (const char* j : {"901", "902", "903"})
                 tdb.Insert("JRD", {{"CJRD", j},
                                    {"LJRDDESC", "J"},
                                    {"DJRDEFF", "2020-01-01"},
                                    {"DJRDFIN", "3000-01-01"}});
             // The description serves as the rewritten column because the three rows share the
             // value J, which can then be restored as one value. The code itself, by which the
             // list is ordered, is not touched.
             Reescribe("JRD", "LJRDDESC", "J", "CJRD = '901'");
         },
         [&] {
             // The control gets a new list, so the names found are those of this load. The prefix
             // picks out the jurisdiction entries, such as CJRD901 for code 901.
             control->PutArt(NuevasVars());
             EXPECT_TRUE(AraCallFnc::AraLoadIngBr(kIddt, *control));

             return Nombres(control->Art(), "CJRD");
         },
         "CJRD901 CJRD902 CJRD903"},
        {"complementary information: the cover's, then the item's, as stored",
         [&] {
             Cpl("0000", "D1", "D");
             Cpl("0000", "D2", "D");
             Cpl("0001", "I1", "D");
             Cpl("0001", "I2", "D");
             // One rewrite is needed for each item number, because a call restores a single value.
             // D1 then lies behind D2 and I1 behind I2.
             Reescribe("CPL", "NART", "0000", "CCPL = 'D1'");
             Reescribe("CPL", "NART", "0001", "CCPL = 'I1'");
         },
         [&] {
             EXPECT_TRUE(AraCallFnc::AraLoadInfoCpl_DB(kIddt, "0001", *control));
             return Nombres(control->InfCom());
         },
         "D1 D2 I1 I2"},
        {"advantages: as stored",
         [&] {
             for (const char* v : {"V1", "V2"})
                 tdb.Insert("SRG", {{"ISRG", kIddt}, {"NART", "0001"}, {"CSRG", v}});
             Reescribe("SRG", "NART", "0001", "CSRG = 'V1'");
         },
         [&] {
             // The control is shared by the cases and still holds what earlier ones put there.
             control->ClearAllData();
             EXPECT_TRUE(AraCallFnc::AraLoadVen_DB(kIddt, "0001", *control));
             // The advantages are read from what is sent: the call is executed and the last
             // sending recorded by the control is looked at.
             control->ExecAra(nullptr);
             return control->envios.back().beneficios;
         },
         "V1 V2"},
        {"stored concepts: as stored",
         [&] {
             for (const char* t : {"010", "020", "030"})
                 tdb.Insert("LQA", {{"ILIQ", kIddt}, {"NART", "0001"}, {"CLQATAX", t}});
             Reescribe("LQA", "NART", "0001", "CLQATAX = '010'");
         },
         [&] {
             EXPECT_TRUE(r.CargaConceptos());
             return Nombres(r.Conceptos());
         },
         "010 020 030"},
        {"stored benefits: as stored",
         [&] {
             for (const char* t : {"B1", "B2"})
                 tdb.Insert("BNF", {{"IBNF", kIddt}, {"NART", "0001"}, {"CBNFTAX", t}});
             Reescribe("BNF", "NART", "0001", "CBNFTAX = 'B1'");
         },
         [&] {
             // Dropping the list first means that the names read below can come from this load
             // alone.
             r.SetBeneficios(nullptr);
             EXPECT_TRUE(r.CargaBeneficios());
             return Nombres(r.Beneficios());
         },
         "B1 B2"},
        {"a document stored twice: the last one stored gives the reference",
         [&] {
             for (const char* ref : {"R1", "R2"})
                 tdb.Insert(
                     "DVD",
                     {{"IDVD", kIddt}, {"NART", "0001"}, {"CDVDDOC", "FAC"}, {"LDVDREFDOC", ref}});
             // R1 now lies behind R2 in storage. A read in that order would end on R1 and leave
             // the older reference in the document.
             Reescribe("DVD", "NART", "0001", "LDVDREFDOC = 'R1'");
         },
         [&] {
             r.SetDocumentos(nullptr);
             EXPECT_TRUE(r.CargaDocumentos());
             auto d = r.Documentos()->FindObj("FAC");
             // The marker keeps a document that was not found apart from one with an empty
             // reference.
             return d ? Texto(d->Id()) : std::string("<none>");
         },
         "R2"},
        {"complementary datum of the budget: the cover's row is the one rewritten",
         [&] {
             Cpl("0000", "PUERTO", "D", "a");
             Cpl("0001", "PUERTO", "D", "b");
             // The cover and the item hold the same code, so the condition also names the item
             // number; otherwise both rows would be selected and the item's would come back as a
             // cover row.
             Reescribe("CPL", "NART", "0000", "CCPL = 'PUERTO' AND NART = '0000'");
         },
         [&] {
             // The list is emptied so that PUERTO is the one datum to be written back.
             r.InfoCpl()->RemoveAll();
             r.InfoCpl()->AddVar("PUERTO", "BUE", "");
             EXPECT_TRUE(r.ActualizaInfCpl());
             // The row is looked up by its new value, and its item number tells which of the two
             // was updated.
             return tdb.Scalar("SELECT NART FROM CPL WHERE MCPL = 'BUE'").ToString();
         },
         "0000"},
        {"sub-items: in number order, the last one's indicator is the item's",
         [&] {
             for (auto [isbt, suf] : {std::pair{"0001", "S1"}, {"0002", "S2"}})
                 tdb.Insert("SBT", {{"IDDT", kIddt},
                                    {"NART", "0001"},
                                    {"ISBT", isbt},
                                    {"MSBTFOB", rt::Decimal(50)},
                                    {"QSBTUNTEST", rt::Decimal(5)},
                                    {"CSBTSVL", suf}});
             // Sub-item 0001 now lies last in storage. Read in that order, its indicator S would
             // be the one that counts, instead of the N of 0002.
             Reescribe("SBT", "NART", "0001", "ISBT = '0001'");
             // These five fields reappear as arguments of the sd_edt request scripted below, in
             // the same order, so a value changed here must be changed there too.
             r.Cartpayori = "212";
             r.Cartpayprc = "203";
             r.Cartuso = "01";
             r.CartPagReg = "N";
             r.CartCalDst = "N";
             // The suffix tells the two requests apart: S1 is answered with 12 and S, S2 with 0
             // and N.
             for (auto [suf, valor, ind] : {std::tuple{"S1", "12", "S"}, {"S2", "0", "N"}})
                 servicios.Responde(
                     "sd_edt",
                     {r.Iespnce, std::string(suf) + "-", "212", "203", "01", "N", "N", "I"},
                     Ok({{valor, ind}}));
         },
         [&] {
             r.InvalidARA = false;
             r.cddtdevfob = "EUR";
             servicios.Responde("sd_impco", {"EUR", "DOL"}, Ok({{"100", "2"}}));

             EXPECT_TRUE(AraCallFnc::TotalAraSBT_DB(r));
             // The flag becomes a text because the cases compare strings; "valid" means that the N
             // of the last sub-item decided.
             return std::string(r.InvalidARA ? "invalid" : "valid");
         },
         "valid"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.filas();
        EXPECT_EQ(c.lee(), c.esperado);
    }
}

TEKAL_ON_BOTH_ENGINES(Orden);

}  // namespace
