// The total validation's checks of an item on the five-item declaration: the field checks
// by usage (rule run, field cleared or left), their write-backs, the advantages, the
// complementary information, the sub-items and the log row of a failure. The field rules
// are recording stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ado/recordset.h"
#include "ado/wait.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "dorquin/types.h"
#include "items/BatchFnc.h"
#include "items/CAraCallCampos.h"
#include "items/ItemDb.h"
#include "items/TotalesItems.h"
#include "items/tests/declaracion_cinco.h"
#include "rt/action.h"
#include "rt/decimal.h"

namespace {

using itemstest::kIddtCinco;

// The Texto overloads turn a rule's argument into the text recorded in llamadas. They have to
// stand before Regla: its template calls Texto on standard and built-in types too, and for those
// the lookup finds only what is declared above it.
std::string Texto(const std::string& s) {
    return s;
}
// Normalized drops the scale the column brings, so a FOB read from the row is recorded as plain
// "400" and the expected calls can be written without trailing zeros.
std::string Texto(const rt::Decimal& d) {
    return d.Normalized().ToString();
}
std::string Texto(int32_t n) {
    return std::to_string(n);
}
std::string Texto(dorquin::CK_TIPOS t) {
    return std::to_string(static_cast<int32_t>(t));
}
std::string Texto(const ado::Field& f) {
    return UtilFnc::NzStr(f);
}

class ChequeosBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate(itemstest::kFechaCinco);
        Globales::gIddt = kIddtCinco;
        Globales::gTipoDest = itemstest::kIstaCinco;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        // The log goes into the test's own directory; Log() opens this same path to read back what
        // GrabaFallaBatch wrote.
        Globales::gPathBatchLog = (tdb.Root().Path() / "BATCHLOG.LOG").string();
        itemstest::DeclaracionCinco(tdb);
        namespace b = later::BatchFnc;
        Regla(b::ValidaNartext, "2010");
        Regla(b::ValidaCartTyp, "2020");
        Regla(b::ValidaCartPagReg, "2150");
        Regla(b::ValidaCartCalDst, "2150");
        Regla(b::ValidaNartPrdFin, "2030");
        Regla(b::ValidaIespNalgat, "2047");
        Regla(b::ValidaLista, "2048");
        Regla(b::ValidaCartUso, "2080");
        Regla(b::ValidaCartPayOri, "2091");
        Regla(b::ExistePayOri, "2090");
        Regla(b::ValidaCartPayPrc, "2095");
        Regla(b::ValidaMartFob, "2134");
        Regla(b::ValidaMartAss, "9074");
        Regla(b::ValidaMartFle, "9071");
        Regla(b::ValidaMartAjuInc, "4050");
        Regla(b::ValidaMartAjuDed, "4050");
        Regla(b::ValidaMartInsTmp, "2135");
        Regla(b::ValidaMartInsCon, "2135");
        Regla(b::ValidaCartUntOfi, "2140");
        Regla(b::ValidaUMM, "2101");
        Regla(b::ValidaQartKgrNet, "2122");
        Regla(b::ValidaEAN, "2002");
        Regla(b::ValidaVentaja, "2141");
        Regla(b::ValidaCzcp, "2000");
        Regla(b::ValidaSCant, "2135");
        Regla(b::ValidaSCantEsp, "2135");
        Regla(b::ValidaMsbtFob, "2134");
        Regla(b::ValidaQsbtUntEst, "2135");
        // The declared quantity's rule works out a unit price of 2.5.
        in.Instala(b::ValidaQartUntDcl,
                   [this](const rt::Decimal& v, const rt::Decimal&, rt::Decimal& unitario,
                          const std::string&, const std::string&, rt::Decimal& est, rt::Decimal& kg,
                          const std::string&, rt::Decimal& esp, std::string& c) {
                       // Only the quantity is recorded here, not the whole argument list as Regla
                       // does.
                       llamadas.push_back("BatchFnc.ValidaQartUntDcl(" + Texto(v) + ")");
                       unitario = rt::Decimal::Parse("2.5");
                       // 777 is a marker: a check that let these three outputs through to its
                       // caller would show it in place of the caller's own quantities.
                       est = kg = esp = rt::Decimal(777);
                       return Resultado("BatchFnc.ValidaQartUntDcl", "2135", c);
                   });
        // The statistical quantity's rule as the item rules give it.
        in.Instala(b::ValidaQartUntEst,
                   [this](const rt::Decimal& v, const std::string& u, const std::string& ue,
                          rt::Decimal& kg, rt::Decimal& comparacion, std::string& c) {
                       llamadas.push_back("BatchFnc.ValidaQartUntEst(" + Texto(v) + ")");
                       // The comparison quantity is the value itself when both units are equal and
                       // zero otherwise. With units "07" and "01" it stays zero and the check then
                       // accepts a declared quantity of 10 beside a statistical one of 250.
                       comparacion = u == ue ? v : rt::Decimal();
                       if (ue == "01") kg = v;
                       return Resultado("BatchFnc.ValidaQartUntEst", "2135", c);
                   });
        // The position's rule hands the units, the suffix flag and a description back.
        in.Instala(b::ValidaPosicion, [this](std::string& pos, std::string& est, std::string& suf,
                                             std::string& esp, std::string& desc, std::string& c) {
            // Recorded before the arguments are overwritten, so the entry shows what the check
            // passed in and not what the rule handed back.
            llamadas.push_back("BatchFnc.ValidaPosicion(" + pos + "," + est + "," + esp + ")");
            // A text no row holds: if the check passed the field's own value and not a copy, it
            // would turn up in IESPNCE.
            pos = "REESCRITA";
            est = "01";
            esp = "08";
            suf = "S";
            desc = "MAQUINAS";
            // The outputs above are set before the refusal on purpose, so that a test can tell
            // whether the check still takes the description and the suffix flag from a rule that
            // failed.
            if (!posicionFalla.empty()) {
                c = posicionFalla;
                return false;
            }
            return true;
        });
    }
    void TearDown() override {
        in.Quita();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }

    // A stand-in that records its arguments and refuses when its name is in `refusa`,
    // leaving its message number in the code-out (the last argument).
    template <class... A>
    void Regla(later::Entrada<bool(A...)>& e, const char* numero) {
        // The name carries its prefix, as in "BatchFnc.ValidaEAN"; entries in refusa must be
        // written the same way or they match nothing.
        const std::string nombre = e.Nombre();
        // The lambda takes exactly the rule's parameter types. Reference parameters stay
        // references, which is how the number written by Resultado reaches the check.
        in.Instala(e, [this, nombre, numero](A... args) {
            std::string linea;
            bool primero = true;
            ((linea += (primero ? "" : ",") + Texto(args), primero = false), ...);
            llamadas.push_back(nombre + "(" + linea + ")");
            // forward_as_tuple holds references, not copies, so the last element is the caller's
            // own code string. This needs a rule whose last parameter is a non-const std::string
            // reference. The call is recorded first, so its entry shows the code as it came in,
            // normally "0".
            auto todos = std::forward_as_tuple(args...);
            return Resultado(nombre, numero, std::get<sizeof...(A) - 1>(todos));
        });
    }
    // Accepting leaves the code untouched, which lets the tests check that a passing check keeps
    // its "0".
    bool Resultado(const std::string& nombre, const char* numero, std::string& codigo) {
        if (!refusa.count(nombre)) return true;
        codigo = numero;
        return false;
    }
    // Opened read-write because the checks clear and rewrite fields. The tests set values and read
    // the results through this one recordset, without an Update.
    ado::RecordsetPtr Fila(const char* nart) {
        ado::RecordsetPtr rs;
        db->GetRs("SELECT * FROM ART WHERE IDDT = ? AND NART = ?",
                  {rt::Variant(kIddtCinco), rt::Variant(nart)}, rs, CDataBase::kCmdText,
                  CDataBase::kRsReadWrite);
        return rs;
    }
    // The log is a recordset saved to a file, so it is opened by path with no connection.
    ado::RecordsetPtr Log() {
        auto rs = ado::Recordset::Create();
        rs->Open(Globales::gPathBatchLog, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic,
                 ado::adCmdFile);
        return rs;
    }

    coretest::Instalaciones in;
    // Rule calls in the order they were made; tests clear it between steps to see one step alone.
    std::vector<std::string> llamadas;
    std::set<std::string> refusa;
    std::string posicionFalla;
    items::CAraCallCampos ara;
};

// Runs each test once per database engine; the instantiation is at the end of the file.
class Chequeos : public testsupport::OnEngine<ChequeosBase> {};

// ---- The usage × field table ----

using Llama = std::function<bool(int32_t uso, const ado::Field& campo, std::string& mensaje)>;

// One row of the table: the rule expected to run, the ART column checked, and the check itself
// under one common signature. The monto flag picks the test value's type and what a cleared field
// reads as, "0" for an amount and "" for a text.
struct Chequeo {
    const char* regla;
    const char* columna;
    bool monto;
    Llama llama;
};

// Checks that need more than usage, field and message are wrapped in lambdas that fix the extra
// arguments. The product code's lambda keeps a reference to ara, so ara must outlive the returned
// vector. The rule's name need not match the check's: the declared unit's check runs ValidaUMM.
std::vector<Chequeo> Chequeos_(items::CAraCallCampos& ara) {
    using namespace BatchFnc;
    return {
        {"ValidaNartext", "NARTEXT", false, ValidaNartextBatch},
        {"ValidaCartTyp", "CARTTYP", false, ValidaCartTypBatch},
        {"ValidaCartPagReg", "CARTPAGREG", false, ValidaCartPagRegBatch},
        {"ValidaCartCalDst", "CARTCALDST", false, ValidaCartCalDstBatch},
        {"ValidaIespNalgat", "IESPNALGAT", false, ValidaIespNalgatBatch},
        {"ValidaLista", "LISTA", false,
         [](int32_t u, const ado::Field& f, std::string& m) {
             return ValidaListaBatch(u, f, "1234.56.78", m);
         }},
        {"ValidaCartUso", "CARTUSO", false, ValidaCartUsoBatch},
        {"ValidaCartPayPrc", "CARTPAYPRC", false, ValidaCartPayPrcBatch},
        {"ValidaUMM", "CARTUNTDCL", false, ValidaCartUntDclBatch},
        {"ValidaEAN", "CARTCODEAN", false,
         [&ara](int32_t u, const ado::Field& f, std::string& m) {
             return ValidaCartCodEanBatch(u, f, ara, m);
         }},
        {"ValidaMartFob", "MARTFOB", true,
         [](int32_t u, const ado::Field& f, std::string& m) {
             return ValidaMartFobBatch(u, f, rt::Decimal(1000), "A", "0001", m);
         }},
        {"ValidaMartAss", "MARTASS", true,
         [](int32_t u, const ado::Field& f, std::string& m) {
             return ValidaMartAssBatch(u, f, rt::Decimal(100), "A", "0001", m);
         }},
        {"ValidaMartFle", "MARTFLE", true,
         [](int32_t u, const ado::Field& f, std::string& m) {
             return ValidaMartFleBatch(u, f, rt::Decimal(50), "A", "0001", m);
         }},
        {"ValidaMartAjuInc", "MARTAJUINC", true, ValidaMartAjuIncBatch},
        {"ValidaMartAjuDed", "MARTAJUDED", true, ValidaMartAjuDedBatch},
        {"ValidaMartInsTmp", "MARTINSTMP", true, ValidaMartInsTmpBatch},
        {"ValidaMartInsCon", "MARTINSCON", true, ValidaMartInsConBatch},
        {"ValidaQartUntDcl", "QARTUNTDCL", true,
         [](int32_t u, const ado::Field& f, std::string& m) {
             // The unit price handed back is dropped here, since the table only asks whether the
             // rule ran; the test of the declared quantity looks at it.
             rt::Decimal unitario;
             return ValidaQartUntDclBatch(u, f, rt::Decimal(25), unitario, "07", "07",
                                          rt::Decimal(10), rt::Decimal(12), "N", rt::Decimal(), m);
         }},
        {"ValidaQartKgrNet", "QARTKGRNET", true,
         [](int32_t u, const ado::Field& f, std::string& m) {
             return ValidaQartKgrNetBatch(u, f, "07", rt::Decimal(10), m);
         }},
    };
}

TEST_P(Chequeos, EachFieldRunsItsRuleByUsageClearsItWhenProhibitedAndElseLeavesIt) {
    // conValor says whether the field starts with a value or as Null, corre whether the rule must
    // run, and vacia whether the check must clear the field.
    struct Uso {
        const char* nombre;
        int32_t codigo;
        bool conValor;
        bool corre;
        bool vacia;
    };
    // Usage 0 runs the rule with or without a value, 1 only with one, and -100 clears the field
    // without asking the rule. The remaining codes neither run the rule nor touch the field.
    const Uso usos[] = {
        {"O with a value", 0, true, true, false},
        {"O empty", 0, false, true, false},
        {"F empty", 1, false, false, false},
        {"F with a value", 1, true, true, false},
        {"P with a value", -100, true, false, true},
        {"V with a value", -10, true, false, false},
        {"digit 1 with a value", 2, true, false, false},
        {"unknown letter", -10000, true, false, false},
    };
    auto rs = Fila("0001");
    for (const Chequeo& c : Chequeos_(ara)) {
        for (const Uso& u : usos) {
            SCOPED_TRACE(std::string(c.regla) + ", " + u.nombre);
            const ado::Field campo = (*rs)[c.columna];
            // The amount is 5 and not zero because a zero FOB under usage 1 counts as no value,
            // and the "F with a value" row would then not run its rule.
            const rt::Variant valor = c.monto ? rt::Variant(rt::Decimal(5)) : rt::Variant("X1");
            campo.SetValue(u.conValor ? valor : rt::Variant(rt::Null));
            llamadas.clear();
            // Reset on each pass, so that a true value found below can only come from this call.
            ara.CArtCatal = false;
            std::string mensaje = "0";
            EXPECT_TRUE(c.llama(u.codigo, campo, mensaje));
            EXPECT_EQ(mensaje, "0");
            // ASSERT and not EXPECT: the next lines read llamadas[0], which must not happen on an
            // empty list.
            ASSERT_EQ(llamadas.size(), u.corre ? 1u : 0u);
            if (u.corre) {
                // rfind from position 0 can only match at the start, so this is a prefix test. The
                // "(" in the prefix keeps a name from matching a longer one, as ValidaSCant would
                // match ValidaSCantEsp.
                EXPECT_EQ(llamadas[0].rfind(std::string("BatchFnc.") + c.regla + "(", 0), 0u)
                    << llamadas[0];
            }
            const rt::Variant ahora = campo.Value();
            // The product code is the one column where an empty field changes when its rule runs:
            // it goes in as Null and comes back as "". Under usage 1 the rule does not run and the
            // Null stays, like in the other columns.
            const bool codEan = std::string(c.columna) == "CARTCODEAN";
            if (u.vacia)
                EXPECT_EQ(UtilFnc::NzStr(ahora), c.monto ? "0" : "");
            else if (!u.conValor && codEan && u.corre)
                EXPECT_EQ(UtilFnc::NzStr(ahora), "");  // the code read as "" goes back
            else if (!u.conValor)
                EXPECT_TRUE(ahora.IsNull());
            else if (c.monto)
                EXPECT_EQ(UtilFnc::NzDec(ahora), rt::Decimal(5));
            else
                EXPECT_EQ(UtilFnc::NzStr(ahora), "X1");
            // The product code marks the item catalogued whenever its rule ran.
            if (codEan) {
                EXPECT_EQ(ara.CArtCatal, u.corre);
            }
        }
    }
}

// Usage 0 runs the rule whatever the row holds, so each check meets the refusal. The set is
// replaced on each pass, leaving one rule refusing at a time.
TEST_P(Chequeos, ARefusalGivesFalseWithTheRulesNumber) {
    auto rs = Fila("0001");
    for (const Chequeo& c : Chequeos_(ara)) {
        SCOPED_TRACE(c.regla);
        refusa = {std::string("BatchFnc.") + c.regla};
        std::string mensaje = "0";
        EXPECT_FALSE(c.llama(0, (*rs)[c.columna], mensaje));
        EXPECT_NE(mensaje, "0");
    }
}

TEST_P(Chequeos, RulesGetTheFieldsValueAndWhatTheyNeed) {
    auto rs = Fila("0001");
    std::string m = "0";
    // Only some rules are given the usage: the entries of ValidaLista and ValidaMartAss start with
    // it (0 and 1), while that of ValidaMartFob starts with the row's FOB, 400, although the check
    // was called with usage 0.
    BatchFnc::ValidaCartTypBatch(0, (*rs)["CARTTYP"], m);
    BatchFnc::ValidaListaBatch(0, (*rs)["LISTA"], "12.34.56.78", m);
    BatchFnc::ValidaMartAssBatch(1, (*rs)["MARTASS"], rt::Decimal(100), "A", "0001", m);
    BatchFnc::ValidaMartFobBatch(0, (*rs)["MARTFOB"], rt::Decimal(1000), "A", "0001", m);
    EXPECT_EQ(llamadas, (std::vector<std::string>{"BatchFnc.ValidaCartTyp(A,IC04,0)",
                                                  "BatchFnc.ValidaLista(0,,12.34.56.78,0)",
                                                  "BatchFnc.ValidaMartAss(1,40,100,A,0001,0)",
                                                  "BatchFnc.ValidaMartFob(400,1000,A,0001,0)"}));
}

// ---- The checks with rules of their own ----

TEST_P(Chequeos, AnOptionalFobOfZeroIsNoValueButAnOptionalInsuranceOfZeroIs) {
    auto rs = Fila("0001");
    (*rs)["MARTFOB"].SetValue(rt::Variant(int32_t{0}));
    (*rs)["MARTASS"].SetValue(rt::Variant(int32_t{0}));
    std::string m = "0";
    // The same usage and the same zero give two outcomes: the FOB's check skips its rule, the
    // insurance's check hands it the 0. The empty call list has to be looked at between the two.
    EXPECT_TRUE(BatchFnc::ValidaMartFobBatch(1, (*rs)["MARTFOB"], rt::Decimal(1), "A", "0001", m));
    EXPECT_TRUE(llamadas.empty());
    EXPECT_TRUE(BatchFnc::ValidaMartAssBatch(1, (*rs)["MARTASS"], rt::Decimal(1), "A", "0001", m));
    EXPECT_EQ(llamadas, std::vector<std::string>{"BatchFnc.ValidaMartAss(1,0,1,A,0001,0)"});
}

TEST_P(Chequeos, TheOfficialPriceCurrencyRunsOnlyWhenObligatory) {
    auto rs = Fila("0001");
    const ado::Field campo = (*rs)["CARTUNTOFI"];
    std::string m = "0";
    // The value is set again on each pass and -100 comes last, so the field read after the loop
    // shows the clearing. Usage 1 does not run this rule even with a value, unlike the checks in
    // the table.
    for (int32_t uso : {0, 1, -100}) {
        campo.SetValue(rt::Variant("DOL"));
        EXPECT_TRUE(BatchFnc::ValidaCartUntOfiBatch(uso, campo, m));
    }
    EXPECT_EQ(llamadas, std::vector<std::string>{"BatchFnc.ValidaCartUntOfi(DOL,0)"});
    EXPECT_EQ(UtilFnc::NzStr(campo), "");  // cleared by -100
}

TEST_P(Chequeos, TheAssociatedItemIsRuledByTheItemTypeAlone) {
    auto rs = Fila("0005");
    // Item 0005 points at item 0004, the first value the rule receives.
    const ado::Field campo = (*rs)["NARTPRDFIN"];
    std::string m = "0";
    EXPECT_TRUE(BatchFnc::ValidaNartPrdFinBatch("D", campo, m));
    campo.SetValue(rt::Variant(rt::Null));
    EXPECT_TRUE(BatchFnc::ValidaNartPrdFinBatch("D", campo, m));  // the rule runs on ""
    EXPECT_EQ(llamadas, (std::vector<std::string>{"BatchFnc.ValidaNartPrdFin(0004,0)",
                                                  "BatchFnc.ValidaNartPrdFin(,0)"}));
    campo.SetValue(rt::Variant("0004"));
    EXPECT_TRUE(BatchFnc::ValidaNartPrdFinBatch("A", campo, m));
    EXPECT_EQ(UtilFnc::NzStr(campo), "");
    // Still the two calls made for type "D": for type "A" the field is cleared without asking the
    // rule.
    EXPECT_EQ(llamadas.size(), 2u);
}

TEST_P(Chequeos, TheOriginMustExistBeforeItsRuleAndTheDigitUsagesRunEvenEmpty) {
    auto rs = Fila("0001");
    const ado::Field campo = (*rs)["CARTPAYORI"];
    std::string m = "0";
    EXPECT_TRUE(BatchFnc::ValidaCartPayOriBatch(0, campo, "1234.56.78", m));
    EXPECT_EQ(llamadas,
              (std::vector<std::string>{"BatchFnc.ExistePayOri(0,203,0)",
                                        "BatchFnc.ValidaCartPayOri(0,203,1234.56.78,0)"}));
    campo.SetValue(rt::Variant(rt::Null));
    for (int32_t uso : {1, 2, 4, -100}) {
        SCOPED_TRACE(uso);
        llamadas.clear();
        // The existence rule is made to refuse, so a usage that reaches it shows up as false with
        // "2090", and one that does not passes with "0".
        refusa = {"BatchFnc.ExistePayOri"};
        m = "0";
        // With a Null country, usages 2 and 4 still ask whether it exists; 1 and -100 do not.
        const bool corre = uso == 2 || uso == 4;
        EXPECT_EQ(BatchFnc::ValidaCartPayOriBatch(uso, campo, "", m), !corre);
        EXPECT_EQ(m, corre ? "2090" : "0");
        // A missing country never reaches the country rule.
        EXPECT_EQ(llamadas.size(), corre ? 1u : 0u);
    }
}

TEST_P(Chequeos, ThePositionRunsOnACopyAndTakesTheUnitsDescriptionAndSuffixFlag) {
    auto rs = Fila("0001");
    const ado::Field campo = (*rs)["IESPNCE"];
    std::string est = "07", esp = "N", m = "0";
    ara.PosTieneSuf = false;
    EXPECT_TRUE(BatchFnc::ValidaPosicionBatch("0", campo, est, esp, ara, m));
    EXPECT_EQ(llamadas, std::vector<std::string>{"BatchFnc.ValidaPosicion(8471.30.00.100G,07,N)"});
    EXPECT_EQ(UtilFnc::NzStr(campo), itemstest::kPosicionCinco);  // not rewritten
    EXPECT_EQ(est + esp, "0108");
    EXPECT_EQ(ara.DescVOR, "MAQUINAS");
    EXPECT_TRUE(ara.PosTieneSuf);
    // A failure with a server's text: the description and flag still follow the rule.
    ara.DescVOR.clear();
    posicionFalla = "Posicion inexistente";
    EXPECT_FALSE(BatchFnc::ValidaPosicionBatch("1", campo, est, esp, ara, m));
    EXPECT_EQ(m, "Posicion inexistente");
    EXPECT_EQ(ara.DescVOR, "MAQUINAS");
    // Other usages leave the position and the record alone, -100 clears it.
    llamadas.clear();
    ara.DescVOR = "antes";
    for (const char* uso : {"-10", "2", "", "x"})
        EXPECT_TRUE(BatchFnc::ValidaPosicionBatch(uso, campo, est, esp, ara, m));
    EXPECT_EQ(UtilFnc::NzStr(campo), itemstest::kPosicionCinco);
    EXPECT_TRUE(BatchFnc::ValidaPosicionBatch("-100", campo, est, esp, ara, m));
    EXPECT_EQ(UtilFnc::NzStr(campo), "");
    EXPECT_TRUE(llamadas.empty());
    EXPECT_EQ(ara.DescVOR, "antes");
}

TEST_P(Chequeos, TheStatisticalQuantityWritesTheNetKilosBackAndComparesTheDeclaredOne) {
    struct Caso {
        const char* nombre;
        const char* unidadDcl;
        const char* unidadEst;
        // Variants and not decimals, so that a case can start a quantity as Null.
        rt::Variant estadistica, declarada, kilos;
        bool ok;
        const char* mensaje;
        const char* kilosDespues;
    };
    const rt::Variant nulo(rt::Null);
    // With equal units the statistical quantity is compared with the declared one: 12 against 10
    // fails with "1043", 10 against 10 passes. Unit "01" puts the quantity itself, 250, into the
    // net kilos. A Null declared quantity is not compared, and kilos that start as Null read as 0
    // afterwards.
    const Caso casos[] = {
        {"equal units, 10 and 12", "07", "07", rt::Decimal(12), rt::Decimal(10), rt::Decimal(5),
         false, "1043", "5"},
        {"equal units, equal quantities", "07", "07", rt::Decimal(10), rt::Decimal(10), nulo, true,
         "0", "0"},
        {"statistical unit 01", "07", "01", rt::Decimal(250), rt::Decimal(10), rt::Decimal(5), true,
         "0", "250"},
        {"a Null declared quantity", "07", "07", rt::Decimal(12), nulo, rt::Decimal(5), true, "0",
         "5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto rs = Fila("0001");
        (*rs)["QARTUNTEST"].SetValue(c.estadistica);
        (*rs)["QARTUNTDCL"].SetValue(c.declarada);
        (*rs)["QARTKGRNET"].SetValue(c.kilos);
        std::string m = "0";
        EXPECT_EQ(BatchFnc::ValidaQartUntEstBatch(0, (*rs)["QARTUNTEST"], c.unidadDcl, c.unidadEst,
                                                  (*rs)["QARTKGRNET"], (*rs)["QARTUNTDCL"], m),
                  c.ok);
        EXPECT_EQ(m, c.mensaje);
        EXPECT_EQ(UtilFnc::NzDec((*rs)["QARTKGRNET"]), rt::Decimal::Parse(c.kilosDespues));
    }
    // The rule's own refusal writes nothing back.
    auto rs = Fila("0001");
    refusa = {"BatchFnc.ValidaQartUntEst"};
    std::string m = "0";
    EXPECT_FALSE(BatchFnc::ValidaQartUntEstBatch(0, (*rs)["QARTUNTEST"], "07", "01",
                                                 (*rs)["QARTKGRNET"], (*rs)["QARTUNTDCL"], m));
    EXPECT_EQ(m, "2135");
    EXPECT_EQ(UtilFnc::NzDec((*rs)["QARTKGRNET"]), rt::Decimal(12));
}

TEST_P(Chequeos, TheDeclaredQuantityHandsTheUnitPriceBackAndDropsTheOtherQuantities) {
    auto rs = Fila("0001");
    rt::Decimal unitario, est(10), kg(12), esp(3);
    std::string m = "0";
    EXPECT_TRUE(BatchFnc::ValidaQartUntDclBatch(0, (*rs)["QARTUNTDCL"], rt::Decimal(25), unitario,
                                                "07", "07", est, kg, "N", esp, m));
    EXPECT_EQ(unitario, rt::Decimal::Parse("2.5"));
    EXPECT_EQ(est, rt::Decimal(10));
    EXPECT_EQ(kg, rt::Decimal(12));
    EXPECT_EQ(esp, rt::Decimal(3));
}

TEST_P(Chequeos, AProductCodeUnderUsageOIsMarkedCataloguedEvenEmptyAndAnEmptyNullReadsAsText) {
    auto rs = Fila("0001");
    const ado::Field campo = (*rs)["CARTCODEAN"];
    // The premise of the test: the row starts with Null, and the rule must nevertheless be called
    // with an empty text.
    ASSERT_TRUE(campo.Value().IsNull());
    std::string m = "0";
    EXPECT_TRUE(BatchFnc::ValidaCartCodEanBatch(0, campo, ara, m));
    EXPECT_TRUE(ara.CArtCatal);
    EXPECT_EQ(llamadas, std::vector<std::string>{"BatchFnc.ValidaEAN(,0)"});
}

TEST_P(Chequeos, AdvantagesStopAtTheFirstRefusedCode) {
    for (const char* c : {"V1", "MALO", "PEOR"})
        tdb.Insert("SRG", {{"ISRG", kIddtCinco}, {"NART", "0001"}, {"CSRG", c}});
    // A code of another item, which must not turn up among the calls.
    tdb.Insert("SRG", {{"ISRG", kIddtCinco}, {"NART", "0002"}, {"CSRG", "OTRO"}});
    in.Instala(later::BatchFnc::ValidaVentaja,
               [this](const std::string& c, std::string&, std::string& codigo) {
                   llamadas.push_back(c);
                   if (c == "V1") return true;
                   codigo = "2141";
                   return false;
               });
    std::string m = "0";
    EXPECT_FALSE(BatchFnc::ValidaVentajasBatch("0001", m));
    EXPECT_EQ(m, "2141");
    EXPECT_EQ(llamadas, (std::vector<std::string>{"V1", "MALO"}));
    m = "0";
    EXPECT_TRUE(BatchFnc::ValidaVentajasBatch("0003", m));  // no rows
}

// ---- The log row of a failed check ----

TEST_P(Chequeos, AFailureIsLoggedWithItsCatalogueTextOrAServersTextWithMinus9999) {
    // Three kinds of code: a number in the message catalogue gets its text, a text that is no
    // number is stored as it is under -9999, and a number the catalogue lacks keeps its number
    // with a notice in place of the text.
    BatchFnc::GrabaFallaBatch("0002", "MARTJUDED", "4050");
    BatchFnc::GrabaFallaBatch("0002", "ISPNCE", "Posicion inexistente");
    BatchFnc::GrabaFallaBatch("0003", "CARTUSO", "7777");
    auto log = Log();
    std::vector<std::string> filas;
    for (; !log->Eof(); log->MoveNext())
        filas.push_back(
            UtilFnc::NzStr(log->Value("ID")) + "|" + UtilFnc::NzStr(log->Value("OPERAC")) + "|" +
            UtilFnc::NzStr(log->Value("ERRNRO")) + "|" + UtilFnc::NzStr(log->Value("ERRDESC")));
    EXPECT_EQ(filas,
              (std::vector<std::string>{"0002|MARTJUDED|4050|4050 - Mensaje 4050",
                                        "0002|ISPNCE|-9999|Posicion inexistente",
                                        "0003|CARTUSO|7777|No existe mensaje de error(7777)"}));
}

// ---- Complementary information ----

// Within a broker's action the checks of the items read what the run's read-ahead of the
// items from the first on asked for: on the server one round trip for them all, so that an
// item after the first costs none once what the action reads again is at hand; on the file
// nothing is asked.
TEST_P(Chequeos, ItemsAfterTheFirstOfAReadAheadCostNoRoundTripWithinAnAction) {
    ado::RecordsetPtr art;
    db->GetRs("SELECT * FROM ART WHERE IDDT = ? ORDER BY NART", {rt::Variant(kIddtCinco)}, art);
    ItemDb::TotalesItems totales(kIddtCinco);
    // Lives until the end of the test, so that all the items are checked within one action and can
    // share what was read.
    rt::UserAction accion;
    // Runs one item's checks on whichever row art stands at, so the caller moves the recordset
    // first.
    auto item = [&] {
        const std::string nart = UtilFnc::NzStr(art->Value("NART"));
        const std::string nartext = UtilFnc::NzStr(art->Value("NARTEXT"));
        db->ReadAhead(BatchFnc::LecturasItemBatch(nart, "D", 0, (*art)["NARTEXT"], totales));
        EXPECT_GT(ItemDb::UltimoItem(kIddtCinco, 0), 0);
        totales.Otros(0, nartext);
        std::string m = "0";
        EXPECT_TRUE(BatchFnc::ValidaCplBatch(nart, m, "D"));
        EXPECT_TRUE(BatchFnc::ValidaVentajasBatch(nart, m));
        // Read once and passed on by pointer to the sub-items' check; the sub-item tests below
        // leave that argument out.
        const std::string sufijos = BatchFnc::GetSufValItem(nart);
        rt::Decimal fob, cantidad, estadistica;
        EXPECT_TRUE(BatchFnc::ValidaSubItemsBatch(ara, nart, "N", "A", nartext, fob, 1, cantidad,
                                                  estadistica, m, &sufijos));
    };
    const auto lecturas = BatchFnc::LecturasItemsBatch(*art, itemstest::kIstaCinco, "D", totales);
    // The position stays; item 0003 (type B) has no rule row and is left out.
    EXPECT_EQ(UtilFnc::NzStr(art->Value("NART")), "0001");
    // In queries with more than one value the second is the item number, which shows the items the
    // read-ahead covers.
    std::set<std::string> items;
    for (const auto& q : lecturas)
        if (q.values.size() > 1) items.insert(UtilFnc::NzStr(q.values[1]));
    EXPECT_EQ(items.count("0003"), 0u);
    EXPECT_EQ(items.count("0004"), 1u);
    db->ReadAhead(lecturas);
    // The first item runs uncounted: what the action reads again later is fetched here at the
    // latest.
    item();
    // Item 0003 is left out because the read-ahead did not ask for it. The rows are ordered by
    // NART, so moving forward is enough to find each of these.
    for (const char* nart : {"0002", "0004"}) {
        while (UtilFnc::NzStr(art->Value("NART")) != nart) art->MoveNext();
        // Taken after the recordset has moved, so only the item's own checks are counted.
        const uint64_t antes = ado::RoundTrips();
        item();
        EXPECT_EQ(ado::RoundTrips() - antes, 0u) << nart;
    }
}

class ComplementariaBase : public ChequeosBase {
  protected:
    using ChequeosBase::ChequeosBase;
    void SetUp() override {
        ChequeosBase::SetUp();
        Ptr("TIPO", 1, "N");
        Ptr("TIPO", 2, "T");
        tdb.Insert("ZCP", {{"CZCP", "TEXTO"},
                           {"CZCPTYP", "T"},
                           {"IZCPIG", "I"},
                           {"DZCPINI", rt::Date(2000, 1, 1)},
                           {"DZCPFIN", rt::Date(3001, 1, 1)}});
        in.Instala(later::BatchFnc::ValidaCzcp,
                   [this](const std::string& c, std::string&, dorquin::CK_TIPOS&, int32_t&,
                          std::string&, std::string& codigo) {
                       llamadas.push_back(c);
                       if (c == "TEXTO") return true;
                       codigo = "2000";
                       return false;
                   });
    }
    // Adds a row to item 0001. The first argument is the kind of row, which the check compares
    // with its own last argument, "D" in these tests.
    void Cpl(const char* dif, const char* codigo, const char* valor) {
        tdb.Insert("CPL", {{"ICPL", kIddtCinco},
                           {"NART", "0001"},
                           {"ICPLDIF", dif},
                           {"CCPL", codigo},
                           {"MCPL", valor}});
    }
};

class Complementaria : public testsupport::OnEngine<ComplementariaBase> {};

TEST_P(Complementaria, RowsOfAnotherKindAreNotLookedAt) {
    // This code would be refused, so the check can only pass by skipping the "S" row.
    Cpl("S", "NOEXISTE", "");
    std::string m = "0";
    EXPECT_TRUE(BatchFnc::ValidaCplBatch("0001", m, "D"));
    Cpl("D", "TEXTO", "minúsculas");
    EXPECT_TRUE(BatchFnc::ValidaCplBatch("0001", m, "D"));
    EXPECT_EQ(llamadas, std::vector<std::string>{"TEXTO"});
    // The value check works on a copy: the stored value stays in lower case.
    EXPECT_EQ(tdb.Scalar("SELECT MCPL FROM CPL WHERE ICPLDIF = 'D'").ToString(), "minúsculas");
}

TEST_P(Complementaria, TheFirstFailingRowEndsTheCheckWithAWholeText) {
    struct Caso {
        const char* nombre;
        const char* codigo;
        const char* valor;
        const char* mensaje;
    } casos[] = {
        {"unknown code", "NOEXISTE", "x", "2000 - Mensaje 2000 - NOEXISTE"},
        {"empty value", "TEXTO", "", "9006 - Mensaje 9006"},
        {"too long", "TEXTO", "12345678901234567890123456789012345678901",
         "La longitud del dato ingresado no debe superar los 40 caracteres."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("DELETE FROM CPL");
        Cpl("D", c.codigo, c.valor);
        Cpl("D", "SEGUNDO", "x");  // never reached
        llamadas.clear();
        std::string m = "0";
        EXPECT_FALSE(BatchFnc::ValidaCplBatch("0001", m, "D"));
        EXPECT_EQ(m, c.mensaje);
        // The code is recorded in all three cases, even where the value is at fault, so the code's
        // rule runs before the value is looked at.
        EXPECT_EQ(llamadas, std::vector<std::string>{c.codigo});
    }
}

// ---- Sub-items ----

class SubItemsBatchBase : public ChequeosBase {
  protected:
    using ChequeosBase::ChequeosBase;
    // The cover's FOB is 1000 and the items other than 0001 hold 600, which leaves 400 for the
    // sub-items of these tests.
    void SetUp() override {
        ChequeosBase::SetUp();
        ara.MDDTFOB = rt::Decimal(1000);
    }
    // Sub-item n of item 0001 (FOB 400 in ART): FOB, declared and statistical quantity,
    // suffixes, product code, stored unit price.
    void Sbt(int n, const char* fob, const char* cant, const char* est = "1", const char* suf = "",
             rt::Variant ean = rt::Null, const char* unitar = "0") {
        // Four digits and the terminating null, so n must stay below 10000.
        char isbt[5];
        std::snprintf(isbt, sizeof isbt, "%04d", n);
        tdb.Insert("SBT", {{"IDDT", kIddtCinco},
                           {"NART", "0001"},
                           {"ISBT", isbt},
                           {"MSBTFOB", rt::Decimal::Parse(fob)},
                           {"QSBTUNTDCL", rt::Decimal::Parse(cant)},
                           {"QSBTUNTEST", rt::Decimal::Parse(est)},
                           {"QSBTDE", rt::Decimal(1)},
                           {"CSBTSVL", suf},
                           {"CSBTCODEAN", ean},
                           {"MSBTUNITAR", rt::Decimal::Parse(unitar)}});
    }
    // By default the product code is optional and the specific unit "N" leaves out the specific
    // quantity's rule.
    bool Valida(int32_t usoEan = 1, const char* unidadEsp = "N") {
        // Reset before each call, so that sums do not carry over and a zero after a failure means
        // that nothing was handed back.
        fob = cant = est = rt::Decimal();
        mensaje = "0";
        // Item 0001's own FOB is not counted: the others hold 600 of the cover's 1000.
        return BatchFnc::ValidaSubItemsBatch(ara, "0001", unidadEsp, "A", "0001", fob, usoEan, cant,
                                             est, mensaje);
    }
    // Reads the table itself, so it sees what the check stored and not a value held in a
    // recordset.
    rt::Variant Columna(const char* isbt, const char* columna) {
        return tdb.Scalar(
            std::string("SELECT ") + columna + " FROM SBT WHERE NART = '0001' AND ISBT = ?",
            {rt::Variant(isbt)});
    }
    rt::Decimal Monto(const char* isbt, const char* columna) {
        return UtilFnc::NzDec(Columna(isbt, columna));
    }

    rt::Decimal fob, cant, est;
    std::string mensaje;
};

class SubItemsBatch : public testsupport::OnEngine<SubItemsBatchBase> {};

TEST_P(SubItemsBatch, WithoutSubItemsTheItemKeepsItsOwnSuffixesAndTheSums) {
    // Row "0000" belongs to the item itself: it carries the item's suffixes and does not count as
    // a sub-item.
    tdb.Insert("SBT",
               {{"IDDT", kIddtCinco}, {"NART", "0001"}, {"ISBT", "0000"}, {"CSBTSVL", "ZZ9"}});
    EXPECT_TRUE(Valida());
    EXPECT_EQ(ara.CArtSBItem, "N");
    EXPECT_EQ(ara.SufijosIng, "ZZ9");
    EXPECT_EQ(fob, rt::Decimal());
    EXPECT_EQ(BatchFnc::GetSufValItem("0002"), "");
}

TEST_P(SubItemsBatch, AnItemHasNoSubItemsOrTwoToThreeHundred) {
    struct Caso {
        int cuantos;
        const char* mensaje;
    } casos[] = {{1, "2136"}, {2, "0"}, {300, "0"}, {301, "9082"}};
    // One sub-item gives "2136" and 301 give "9082"; both limits of the range, 2 and 300, pass.
    // With a FOB of 1 each, even 300 of them add up to 900 with the other items and stay within
    // the cover. The suffixes differ from row to row so that the twin check does not interfere.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuantos);
        tdb.Exec("DELETE FROM SBT");
        for (int n = 1; n <= c.cuantos; ++n)
            Sbt(n, "1", "1", "1", ("S" + std::to_string(n)).c_str());
        llamadas.clear();
        const bool ok = Valida();
        EXPECT_EQ(ok, std::string(c.mensaje) == "0");
        EXPECT_EQ(mensaje, c.mensaje);
        EXPECT_EQ(ara.CArtSBItem, "S");
        // Every sub-item went through its four rules (the specific unit "N" skips one).
        EXPECT_EQ(llamadas.size(), ok ? static_cast<size_t>(3 * c.cuantos) : 0u);
        if (ok) {
            EXPECT_EQ(fob, rt::Decimal(c.cuantos));
        }
    }
}

TEST_P(SubItemsBatch, SubItemsAreCompletedSummedAndTheirSuffixesJoined) {
    Sbt(1, "100", "4", "1", "A1", rt::Variant("779"));
    Sbt(2, "50", "8", "2", "B2", rt::Variant("0"));
    // Starts empty, so the joined text checked below comes from this call alone.
    ara.SufijosIng.clear();
    EXPECT_TRUE(Valida(0, "08"));
    EXPECT_EQ(fob, rt::Decimal(150));
    EXPECT_EQ(cant, rt::Decimal(12));
    EXPECT_EQ(est, rt::Decimal(3));
    EXPECT_EQ(ara.SufijosIng, "A1B2");
    // The unit price is the FOB divided by the declared quantity: 100 / 4 = 25 and 50 / 8 = 6.25.
    // The declared quantity is also copied to QSBTUNTDSP, 8 for the second sub-item.
    EXPECT_EQ(Monto("0001", "MSBTUNITAR"), rt::Decimal(25));
    EXPECT_EQ(Monto("0002", "MSBTUNITAR"), rt::Decimal::Parse("6.25"));
    EXPECT_EQ(Monto("0002", "QSBTUNTDSP"), rt::Decimal(8));
    EXPECT_EQ(UtilFnc::NzStr(Columna("0001", "CSBTCODEAN")), "779");
    // A code "0" under usage O is stored as Null and still counts as a code.
    EXPECT_TRUE(Columna("0002", "CSBTCODEAN").IsNull());
    EXPECT_TRUE(ara.CArtCatal);
    // The specific unit "08" runs the specific quantity's rule.
    EXPECT_EQ(std::count(llamadas.begin(), llamadas.end(), "BatchFnc.ValidaSCantEsp(1,0)"), 2);
}

TEST_P(SubItemsBatch, TheProductCodeFollowsTheItemsProductCodeUsage) {
    Sbt(1, "10", "1", "1", "A", rt::Variant("779"));
    Sbt(2, "10", "1", "1", "B");
    // Prohibited: every code goes.
    EXPECT_TRUE(Valida(-100));
    EXPECT_FALSE(ara.CArtCatal);
    // The clearing is stored as Null and not as an empty text.
    EXPECT_EQ(tdb.Count("SBT", "CSBTCODEAN IS NOT NULL"), 0);
    // Optional with one sub-item without code: the other's stays, not catalogued.
    tdb.Exec("UPDATE SBT SET CSBTCODEAN = '779' WHERE ISBT = '0001'");
    llamadas.clear();
    EXPECT_TRUE(Valida(1));
    EXPECT_FALSE(ara.CArtCatal);
    EXPECT_EQ(UtilFnc::NzStr(Columna("0001", "CSBTCODEAN")), "779");
    // The rule runs only for the sub-item that has a code; the item is not marked as catalogued
    // while the other one lacks it.
    EXPECT_EQ(std::count(llamadas.begin(), llamadas.end(), "BatchFnc.ValidaEAN(779,0)"), 1);
}

TEST_P(SubItemsBatch, AFailingSubItemStopsTheCheckAfterWritingTheOnesBefore) {
    Sbt(1, "10", "2", "1", "A1");
    Sbt(2, "10", "0", "1", "B2");  // declared quantity 0
    Sbt(3, "10", "2", "1", "C3");
    in.Instala(later::BatchFnc::ValidaSCant, [](const rt::Decimal& v, std::string& c) {
        if (v > rt::Decimal()) return true;
        c = "2135";
        return false;
    });
    ara.SufijosIng.clear();
    EXPECT_FALSE(Valida());
    EXPECT_EQ(mensaje, "2135");
    // The first sub-item is complete, 10 / 2 = 5, and stays written after the failure. The second
    // keeps its stored price of 0, and neither it nor the third gets a QSBTUNTDSP.
    EXPECT_EQ(Monto("0001", "MSBTUNITAR"), rt::Decimal(5));
    EXPECT_EQ(Monto("0002", "MSBTUNITAR"), rt::Decimal(0));
    EXPECT_TRUE(Columna("0002", "QSBTUNTDSP").IsNull());
    EXPECT_TRUE(Columna("0003", "QSBTUNTDSP").IsNull());
    EXPECT_EQ(ara.SufijosIng, "A1");
    EXPECT_EQ(fob, rt::Decimal());  // no sums handed back
}

TEST_P(SubItemsBatch, TwinSuffixesAndStoredUnitPriceFailBeforeAnyRule) {
    // Twins share the suffix text and the stored unit price; their different FOB and quantity do
    // not matter. Worked out anew both prices would be 5 (10 / 2 and 20 / 4), so it is the stored
    // 5.5 that separates them further down.
    Sbt(1, "10", "2", "1", "A1", rt::Null, "5");
    Sbt(2, "20", "4", "1", "A1", rt::Null, "5");
    EXPECT_FALSE(Valida());
    EXPECT_EQ(mensaje, "2139");
    EXPECT_TRUE(llamadas.empty());
    // Another unit price is no twin.
    tdb.Exec("UPDATE SBT SET MSBTUNITAR = 5.5 WHERE ISBT = '0002'");
    EXPECT_TRUE(Valida());
}

TEST_P(SubItemsBatch, TheSubItemsFobWithTheOtherItemsMustStayWithinTheCover) {
    // The other non-"G" items hold 600 of the cover's 1000.
    Sbt(1, "200", "1", "1", "A");
    // 600 + 200 + 200.01 = 1000.01, just over the cover. The sum is compared only after the last
    // sub-item has been written.
    Sbt(2, "200.01", "1", "1", "B");
    EXPECT_FALSE(Valida());
    EXPECT_EQ(mensaje, "2131");
    EXPECT_EQ(Monto("0002", "MSBTUNITAR"), rt::Decimal::Parse("200.01"));  // all written
    // Now 600 + 200 + 200 = 1000: reaching the cover's FOB exactly is accepted.
    tdb.Exec("UPDATE SBT SET MSBTFOB = 200 WHERE ISBT = '0002'");
    EXPECT_TRUE(Valida());
    EXPECT_EQ(fob, rt::Decimal(400));
}

// A TEST_P body runs only where its suite is instantiated, so a new suite in this file needs a
// line of its own here.
TEKAL_ON_BOTH_ENGINES(Chequeos);
TEKAL_ON_BOTH_ENGINES(Complementaria);
TEKAL_ON_BOTH_ENGINES(SubItemsBatch);

}  // namespace
