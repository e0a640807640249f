// The provisional certificate tables: the next free number, storing and loading by
// broker in one transaction, and deleting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "certification/CtcRegistro.h"
#include "certification/tests/registro_fixture.h"
#include "rt/error.h"

namespace {

using CtcRegistro::CertificadoCtc;
using CtcRegistro::InsumoCtc;
using registrotest::kBroker;
using registrotest::kOtroBroker;

// Works on the tables through CtcRegistro without a form, and adds a certificate builder and a
// look at the stored counter.
class RegistroTablasBase : public registrotest::Registro {
  protected:
    using registrotest::Registro::Registro;
    std::string Contador() {
        return tdb.Scalar("SELECT cprmval FROM PRM WHERE cprmparam = 'NroCtc'").ToString();
    }

    // Builds a certificate whose lines can be told apart by quantity: 10, 20, 30 and so on, in the
    // order of the positions. With no positions it is a header alone.
    static CertificadoCtc Certificado(int32_t n, std::vector<std::string> posiciones) {
        CertificadoCtc c;
        c.kieti = n;
        c.impExp = "30500010912";
        c.ncm = "8471.30.12";
        c.clase = "A";
        c.unidad = "07";
        c.cantidad = rt::Decimal::Parse("1234.5");
        c.docInicio = "DOC";
        int k = 0;
        for (auto& p : posiciones) {
            ++k;
            c.insumos.push_back(
                {p, "01", rt::Decimal(k * 10), rt::Decimal::Parse("2.5"), rt::Decimal(0)});
        }
        return c;
    }
};

class RegistroTablas : public testsupport::OnEngine<RegistroTablasBase> {};

TEST_P(RegistroTablas, TheCounterStartsAtOneAndAfter999999GivesTheNextFreeNumber) {
    EXPECT_EQ(CtcRegistro::NroLibre(), 1);
    // The counter holds the last number given, not the next one.
    EXPECT_EQ(Contador(), "1");
    EXPECT_EQ(CtcRegistro::NroLibre(), 2);

    // At the top of the range the search starts again from 1. With 1 and 2 taken, 3 is the first
    // free number, and the counter follows it.
    tdb.Exec("UPDATE PRM SET cprmval = '999999' WHERE cprmparam = 'NroCtc'");
    // 1 still holds another broker's certificate and 2 an orphan line: both are passed over.
    Guarda(1, kOtroBroker, "8471.30.12", {});
    // A line without a header also blocks its number, since a new certificate 2 would otherwise
    // inherit it.
    tdb.Insert("KIIM", {{"KIETI", 2}, {"KNIIMORDEN", int16_t(1)}, {"KCIIMNCM", "3901.10.00"}});
    EXPECT_EQ(CtcRegistro::NroLibre(), 3);
    EXPECT_EQ(Contador(), "3");
}

TEST_P(RegistroTablas, StoringAndLoadingKeepTheLineOrder) {
    CtcRegistro::Graba(Certificado(5, {"3901.10.00", "3902.10.00", "3903.11.00"}), kBroker);
    CertificadoCtc leido;
    ASSERT_TRUE(CtcRegistro::Carga(5, kBroker, leido));
    ASSERT_EQ(leido.insumos.size(), 3u);
    EXPECT_EQ(leido.insumos[0].ncm, "3901.10.00");
    EXPECT_EQ(leido.insumos[2].ncm, "3903.11.00");
    // The second line was built with 20, so this ties the quantity to its position as well.
    EXPECT_EQ(leido.insumos[1].cantidad.ToString(), "20.00");
    EXPECT_EQ(leido.cantidad.ToString(), "1234.50");
    const auto antes = Filas();
    // Row 0 is the header, so rows 1 to 3 are the lines. Both the number and the quantity show the
    // order kept.
    EXPECT_EQ(antes[1], "KIIM|5|1|3901.10.00|01|10|2,5|0");
    EXPECT_EQ(antes[3], "KIIM|5|3|3903.11.00|01|30|2,5|0");

    // Stored again unchanged: the same rows.
    CtcRegistro::Graba(leido, kBroker);
    // Graba replaces the stored lines; if it added to them there would be six here.
    EXPECT_EQ(Filas(), antes);

    // Stored with no lines: the header alone.
    CtcRegistro::Graba(Certificado(5, {}), kBroker);
    EXPECT_EQ(tdb.Count("KIIM"), 0);
    EXPECT_EQ(tdb.Count("KETI", "KIETI = 5"), 1);
}

// The three operations answer differently: loading returns false, storing raises error 70, and
// deleting does nothing without raising an error.
TEST_P(RegistroTablas, AnotherBrokersCertificateIsNeitherLoadedNorOverwrittenNorDeleted) {
    Guarda(8, kOtroBroker, "8471.30.12", {{"3901.10.00", "01", "10", "1", "0"}});
    const auto antes = Filas();
    CertificadoCtc leido;
    EXPECT_FALSE(CtcRegistro::Carga(8, kBroker, leido));
    try {
        CtcRegistro::Graba(Certificado(8, {"3902.10.00"}), kBroker);
        // Reached only when Graba did not throw; without it the test would pass with no error
        // raised.
        ADD_FAILURE() << "stored over another broker's certificate";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 70);
    }
    CtcRegistro::Borra(8, kBroker);
    EXPECT_EQ(Filas(), antes);

    // The same call with the owner's number does delete, so the broker was what stopped the one
    // before.
    CtcRegistro::Borra(8, kOtroBroker);
    EXPECT_TRUE(Filas().empty());
}

TEST_P(RegistroTablas, AFailingLineInsertLeavesBothTablesAsTheyWere) {
    // Certificate 4 already exists, so the failure must bring back its old header and lines as
    // well as remove the new ones.
    CtcRegistro::Graba(Certificado(4, {"3901.10.00", "3902.10.00"}), kBroker);
    const auto antes = Filas();
    // The second line's waste does not fit its column (two whole digits): that insert fails
    // on either engine after the header and the first line went in.
    CertificadoCtc nuevo = Certificado(4, {"3903.11.00", "3904.10.00"});
    // A changed header position makes a half-done store visible in the KETI row.
    nuevo.ncm = "0101.21.00";
    nuevo.insumos[1].merma = rt::Decimal(100);
    EXPECT_THROW(CtcRegistro::Graba(nuevo, kBroker), rt::Error);
    EXPECT_EQ(Filas(), antes);
}

TEKAL_ON_BOTH_ENGINES(RegistroTablas);

}  // namespace
