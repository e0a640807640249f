// The total validation's certificate checks: the item's certificate lines through the
// certificate verification service of the test customs server on loopback ("sd_verctc"),
// and the inputs bought locally against the certificate its cancellations cite (the
// certificate service and the field rules are stand-ins).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/Certificados.h"
#include "core/later/FItem.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "items/BatchFnc.h"
#include "items/CInsumos.h"
#include "rt/date.h"
#include "rt/text.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_verctc.h"

namespace {

// Each test writes the rows of one declaration item, runs a batch check of BatchFnc on it and then
// compares four results: the return value, the error text, the batch error log and the rows left
// in the database. CtcBatchBase holds the row writers and readers and the certificate service the
// requests go to. InsumosPlazaBase builds on it and installs hooks that record what the check for
// locally bought inputs hands on. Tests choose the motive, destination type and lines before
// calling Certificados or Insumos, since both read them from the tables.
constexpr const char* kDdtCtcbatch = "24001IC04000001K";
// The service is sent only the first ten characters, "8471.30.00", while the CallSdValCtc hook
// receives the whole text.
constexpr const char* kPosicion = "8471.30.00.100A";
// The last digit is the modulus-11 check digit: weights 5,4,3,2,7,6,5,4,3,2 over 2012345678 add up
// to 148, 148 mod 11 is 5, and 11 - 5 = 6. Ending the same number in 0 therefore makes an invalid
// CUIT.
constexpr const char* kCuitBueno = "20123456786";

using Filas = std::vector<std::vector<std::string>>;

class CtcBatchBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    // The base runs first because everything after it writes into tdb. No MOT, STA, CID or AFI row
    // is added here, so a test sees only those it asks for.
    void SetUp() override {
        servertest::Servidor::SetUp();
        Globales::gIddt = kDdtCtcbatch;
        // Log() opens this same path, so the log has to be set before any check runs.
        Globales::gPathBatchLog = (tdb.Root().Path() / "BATCHLOG.LOG").string();
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        // CDDTMOT "M1" ties the declaration to the row Motivo writes, and NDDTIMMIOE is the number
        // expected at the head of each service request.
        tdb.Insert("DDT", {{"IDDT", kDdtCtcbatch},
                           {"IDDTEXT", kDdtCtcbatch},
                           {"NDDTIMMIOE", "30500000001"},
                           {"CDDTMOT", "M1"}});
        for (int n : {152, 154, 156, 2003, 9145})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
    }

    // The dates span 2000 to 9999, so the row applies on any date in between. It only inserts: a
    // second call needs the earlier MOT row deleted first, or two rows would answer for M1.
    void Motivo(const char* ctc) {
        tdb.Insert("MOT", {{"CMOTMOT", "M1"},
                           {"CMOTIMPEXP", "I"},
                           {"CMOTCTC", ctc},
                           {"DMOTEFF", rt::Date(2000, 1, 1)},
                           {"DMOTFIN", rt::Date(9999, 1, 1)}});
    }
    void Sta(const char* rctc) {
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"CSTARCTC", rctc},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(9999, 1, 1)}});
    }
    // Only the identifying columns are filled. The four stamp columns stay null, which is how a
    // test tells an untouched line from a stamped one.
    void Cid(const char* ieti, const char* linea) {
        tdb.Insert(
            "CID",
            {{"IDDT", kDdtCtcbatch}, {"NART", "0002"}, {"IETI", ieti}, {"NIIMORDEN", linea}});
    }
    void Afi(const char* factura, const char* cuit, const char* posicion, const char* cantidad) {
        tdb.Insert("AFI", {{"IDDT", kDdtCtcbatch},
                           {"NART", "0002"},
                           {"IAFIDOC", factura},
                           {"CAFICVEN", cuit},
                           {"CAFIPARA", posicion},
                           {"QAFICANC", rt::Decimal::Parse(cantidad)}});
    }
    // CID rows: IETI, NIIMORDEN, NETIVER, NCIDSRES, DCIDEFF, DCIDFIN.
    Filas Cids() {
        // Rows come back sorted by certificate and line, so they can be compared as one list
        // whatever order they were stored in.
        Filas r;
        auto rs = tdb.Query("SELECT * FROM CID ORDER BY IETI, NIIMORDEN");
        for (; !rs->Eof(); rs->MoveNext()) {
            std::vector<std::string> f;
            // Null gets its own mark because a stamped NCIDSRES is "0", and an unstamped line must
            // not be mistaken for one holding zero or empty text.
            for (const char* c : {"IETI", "NIIMORDEN", "NETIVER", "NCIDSRES", "DCIDEFF", "DCIDFIN"})
                f.push_back(rs->Value(c).IsNull() ? "<null>" : UtilFnc::NzStr(rs->Value(c)));
            r.push_back(f);
        }
        return r;
    }
    // The batch error log's rows: ID, OPERAC, ERRNRO, ERRDESC.
    Filas Log() {
        Filas r;
        // A log that was never created counts as no errors, so an empty result covers both a
        // missing file and one without rows.
        if (!std::filesystem::exists(Globales::gPathBatchLog)) return r;
        auto rs = ado::Recordset::Create();
        rs->Open(Globales::gPathBatchLog);
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back({UtilFnc::NzStr(rs->Value("ID")), UtilFnc::NzStr(rs->Value("OPERAC")),
                         UtilFnc::NzStr(rs->Value("ERRNRO")),
                         UtilFnc::NzStr(rs->Value("ERRDESC"))});
        return r;
    }

    // The error text works in both directions. A caller passing "0" gets failures back in it, as a
    // batch run needs; with a string left unset the service's refusal is shown in a message box.
    bool Certificados(std::string& error) {
        return BatchFnc::ValidaCertificadosBatch("0002", kPosicion, "07", error);
    }

    testsupport::VerCtc verctc{server};
};

class CtcBatch : public testsupport::OnEngine<CtcBatchBase> {};

// With "S" and no lines the check fails with 152, while "N" passes with or without them. "S" with
// lines needs the service and is covered by the tests that follow.
TEST_P(CtcBatch, CertificateLinesAreCheckedOnlyWhenTheMotiveRequiresThem) {
    struct Caso {
        const char* requiere;
        bool lineas;
        bool resultado;
        std::string error;
    };
    const Caso casos[] = {
        {"S", false, false, "152 - Mensaje 152"},
        {"N", false, true, "0"},
        {"N", true, true, "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.requiere) + (c.lineas ? " with lines" : ""));
        // Motivo and Cid only add rows, so the previous case's rows must go or they would decide
        // this one.
        tdb.Exec("DELETE FROM MOT");
        tdb.Exec("DELETE FROM CID");
        Motivo(c.requiere);
        if (c.lineas) Cid("CTC01", "1");
        std::string error = "0";
        EXPECT_EQ(Certificados(error), c.resultado);
        EXPECT_EQ(error, c.error);
        if (c.lineas) {
            EXPECT_EQ(Cids()[0][2], "<null>");
        }  // not stamped
    }
    // No case reaches the service, and the 152 refusal is returned to the caller without being
    // written to the log.
    EXPECT_TRUE(verctc.Pedidos().empty());
    EXPECT_TRUE(Log().empty());
}

// One refused line fails the whole item, yet the other two keep their stamps: the result is not
// all or nothing.
TEST_P(CtcBatch, ARefusedLineIsLoggedAndTheAcceptedOnesAreStamped) {
    Motivo("S");
    Cid("CTC01", "1");
    Cid("CTC01", "2");
    Cid("CTC02", "3");
    verctc.Certificado("CTC01", 3, "12.5");
    verctc.Rechaza("CTC01", "2", "Renglon dado de baja");
    std::string error = "0";
    EXPECT_FALSE(Certificados(error));
    EXPECT_EQ(error, "Errores en Certificados");

    const auto pedidos = verctc.Pedidos();
    // All three lines travel in a single request, headed by the CUIT, the shortened position and
    // the unit.
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(
        pedidos[0],
        (Filas{
            {"30500000001", "8471.30.00", "07"}, {"CTC01", "1"}, {"CTC01", "2"}, {"CTC02", "3"}}));
    EXPECT_EQ(Log(), (Filas{{"0002", "Certificados - Ident.CTC.: CTC01 - Linea Ins.: 2", "",
                             "Renglon dado de baja"}}));
    EXPECT_EQ(Cids(), (Filas{{"CTC01", "1", "3", "0", "30/12/3000", "31/12/2003"},
                             {"CTC01", "2", "<null>", "<null>", "<null>", "<null>"},
                             {"CTC02", "3", "1", "0", "30/12/3000", "31/12/2003"}}));
    // The stamp's texts are stored as dates, not as the texts themselves.
    auto rs = tdb.Query("SELECT DCIDEFF, DCIDFIN FROM CID WHERE NETIVER IS NOT NULL");
    for (; !rs->Eof(); rs->MoveNext()) {
        // The text comparison above would also pass if the columns held plain strings, so the
        // stored type is checked separately.
        ASSERT_TRUE(rs->Value("DCIDEFF").IsDate() && rs->Value("DCIDFIN").IsDate());
        EXPECT_EQ(rs->Value("DCIDEFF").ToDate(), rt::Date(3000, 12, 30));
        EXPECT_EQ(rs->Value("DCIDFIN").ToDate(), rt::Date(2003, 12, 31));
    }
}

TEST_P(CtcBatch, AReplyLineStampsOnlyTheLineItNamesExactly) {
    Motivo("S");
    Cid("CTC01", "1");
    // An accepted line whose identifier carries SQL: bound, it names no row.
    verctc.Agrega({"OK", "C' OR ''='", "1", "9", "0"});
    std::string error = "0";
    EXPECT_FALSE(Certificados(error));
    // A reply line that updates no row is an error of its own, with a different text from a
    // refused line, and the genuine line's stamp still stays.
    EXPECT_EQ(error, "Errores en Certificado - CID");
    EXPECT_EQ(Cids(), (Filas{{"CTC01", "1", "1", "0", "30/12/3000", "31/12/2003"}}));
}

TEST_P(CtcBatch, AServiceRefusalComesBackSilentlyOrInABox) {
    Motivo("S");
    Cid("CTC01", "1");
    verctc.Estado({"!OK", "Certificado inexistente"});
    std::string error = "0";
    EXPECT_FALSE(Certificados(error));
    EXPECT_EQ(error, "Certificado inexistente");
    EXPECT_TRUE(host.Boxes().empty());

    // This string does not start as "0", so the same refusal now opens a box instead of staying
    // silent.
    std::string interactivo;
    EXPECT_FALSE(Certificados(interactivo));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, "Certificado inexistente");
    EXPECT_EQ(Cids()[0][2], "<null>");
}

// ---- Inputs bought locally ----

class InsumosPlazaBase : public CtcBatchBase {
  protected:
    using CtcBatchBase::CtcBatchBase;
    void SetUp() override {
        CtcBatchBase::SetUp();
        // Takes the place of the certificate lookup and notes its arguments, including the error
        // text as it stood on entry. The list is cleared before filling, so a repeated call would
        // not double the inputs.
        in.Instala(
            later::CtcFnc::CallSdValCtc,
            [this](const std::string& ictc, const std::string& cuit, const std::string& posicion,
                   const std::string& unidad, CCtc& ctc, std::string& error) {
                llamadas.push_back({ictc, cuit, posicion, unidad, error});
                // Inputs are kept by the address of the certificate object, so the lookup, the
                // Insumos hook and the assertions reach the same list only while they use the
                // fixture's own ctc.
                insumos[&ctc].Clear();
                insumos[&ctc].Add(1, "1234.56.78", "01", 100, 0, 0);
                insumos[&ctc].Add(2, "1111.22.33", "01", 50, 0, 0);
                return true;
            });
        in.Instala(later::CCtc::CalculoMinIns,
                   [this](CCtc&, const rt::Decimal& q) { cantidades.push_back(q); });
        in.Instala(later::CCtc::Insumos, [this](CCtc& ctc) -> CInsumos& { return insumos[&ctc]; });
        // Any position containing an "A" is refused with 9145. The item's own kPosicion contains
        // one too, yet AllLinesGoodPasses succeeds, so only the bought lines' positions matter to
        // this check.
        in.Instala(later::BatchFnc::ValidaFormatoNCM, [](const std::string& p, std::string& c) {
            if (p.find('A') == std::string::npos) return true;
            c = "9145";
            return false;
        });
        // Accepts every quantity but records it, which shows which lines got as far as the
        // quantity check.
        in.Instala(later::BatchFnc::ValidaQafiCanc, [this](const rt::Decimal& q, std::string&) {
            probadas.push_back(q);
            return true;
        });
        Sta("S");
        tdb.Insert("DCN", {{"IDCN", kDdtCtcbatch},
                           {"NDCNART", "0002"},
                           {"IDCNCTC", "CTC77"},
                           {"NDCNVER", int16_t(2)}});
    }
    bool Insumos(std::string& error) {
        return BatchFnc::ValidaInsumosPlazaBatch("0002", ctc, kPosicion, "07", 4, error);
    }

    coretest::Instalaciones in;
    CCtc ctc;
    std::map<CCtc*, CInsumos> insumos;
    std::vector<std::vector<std::string>> llamadas;
    std::vector<rt::Decimal> cantidades;
    std::vector<rt::Decimal> probadas;
};

class InsumosPlaza : public testsupport::OnEngine<InsumosPlazaBase> {};

// When the destination type does not ask for the check, having no lines is correct and a single
// line is refused with 154, before any certificate lookup and without a log row.
TEST_P(InsumosPlaza, WithoutTheDestinationTypesCheckLinesAreRefusedAndNoneAreFine) {
    tdb.Exec("DELETE FROM STA");
    Sta("N");
    std::string error = "0";
    EXPECT_TRUE(Insumos(error));
    Afi("F-1", kCuitBueno, "1234.56.78", "1");
    EXPECT_FALSE(Insumos(error));
    EXPECT_EQ(error, "154 - Mensaje 154");
    EXPECT_TRUE(llamadas.empty());
    EXPECT_TRUE(Log().empty());
}

// The missing citation is found before the lines count, so both calls end the same way. The error
// is set back to "0" so that the second comparison cannot pass on the first call's text.
TEST_P(InsumosPlaza, NoCertificateCitedIs156WithOrWithoutLines) {
    tdb.Exec("DELETE FROM DCN");
    std::string error = "0";
    EXPECT_FALSE(Insumos(error));
    EXPECT_EQ(error, "156 - Mensaje 156");
    Afi("F-1", kCuitBueno, "1234.56.78", "1");
    error = "0";
    EXPECT_FALSE(Insumos(error));
    EXPECT_EQ(error, "156 - Mensaje 156");
    EXPECT_TRUE(llamadas.empty());
}

// A failing line does not stop the loop. F-1 and F-4 fail before their quantity is tested, F-3
// only after it, which is why the tested quantities are 7.5, 1 and 2.5.
TEST_P(InsumosPlaza, EachFailingLineIsLoggedAndTheGoodOnesAreCounted) {
    Afi("F-1", "20123456780", "1234.56.78", "5");  // bad seller CUIT
    Afi("F-2", kCuitBueno, "1234.56.78", "7.5");
    Afi("F-3", kCuitBueno, "9999.99.99", "1");  // no such input
    Afi("F-4", kCuitBueno, "12A4.56.78", "3");  // malformed: its quantity is not tested
    Afi("F-5", kCuitBueno, "1234.56.78", "2.5");
    std::string error = "0";
    EXPECT_FALSE(Insumos(error));
    EXPECT_EQ(error, "Errores en Certificados");

    // The certificate is looked up once for the item, not once for each line.
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0],
              (std::vector<std::string>{"CTC77", "30500000001", kPosicion, "07", "0"}));
    EXPECT_EQ(ctc.ICTC(), "CTC77");
    EXPECT_EQ(ctc.Version(), 2);
    EXPECT_EQ(cantidades, (std::vector<rt::Decimal>{4}));
    EXPECT_EQ(probadas,
              (std::vector<rt::Decimal>{rt::Decimal::Parse("7.5"), 1, rt::Decimal::Parse("2.5")}));
    // The log keeps the whole operation text (it holds 100 characters).
    auto fila = [](const char* factura, const char* posicion, const char* texto) {
        return std::vector<std::string>{
            "0002",
            std::string("Comprado en Plaza - Factura.: ") + factura + " - PosNcm.: " + posicion, "",
            texto};
    };
    EXPECT_EQ(Log(), (Filas{fila("F-1", "1234.56.78", "2003 - Mensaje 2003"),
                            fila("F-3", "9999.99.99", "154 - Mensaje 154"),
                            fila("F-4", "12A4.56.78", "9145 - Mensaje 9145")}));
    // F-2 and F-5 add up on the first input, 7.5 + 2.5 = 10; the 5 of the refused F-1 is left out,
    // and the second input stays at 0.
    EXPECT_EQ(insumos[&ctc].FindOrden(1)->CantUtil(), 10);
    EXPECT_EQ(insumos[&ctc].FindOrden(2)->CantUtil(), 0);
}

// The line names the second input's position, so its 4 is added there, and a clean run leaves no
// log.
TEST_P(InsumosPlaza, AllLinesGoodPasses) {
    Afi("F-1", kCuitBueno, "1111.22.33", "4");
    std::string error = "0";
    EXPECT_TRUE(Insumos(error));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(insumos[&ctc].FindOrden(2)->CantUtil(), 4);
}

TEKAL_ON_BOTH_ENGINES(CtcBatch);
TEKAL_ON_BOTH_ENGINES(InsumosPlaza);

}  // namespace
