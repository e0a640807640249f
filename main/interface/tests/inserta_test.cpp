// Storing a staged declaration: the statement of a block, the keys the insert adds, the
// statuses, the one transaction and the interface file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Globales.h"
#include "interface/LeeArchivo.h"
#include "interface/tests/fixture.h"
#include "rt/date.h"

namespace interfacetest {
namespace {

namespace fs = std::filesystem;

// Stages declarations field by field and stores them with InsertaDeclaracion, then reads the
// tables back to see what was written. Fields that share a block number become one INSERT, which
// ArmaInsert builds from the rows the recordset's filter lets through. The insert adds keys, marks
// and statuses that nobody staged, and returns the new key, or an empty one when nothing was
// stored. The interface file follows that result: it goes after a stored declaration and stays
// after a failed one.
class InsertaBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    // The NUMCENT row is what the numbering needs, since without it no declaration gets a number.
    // The type set here shows up inside the key, as in 07001IC04000001@, and "I" ends up in
    // CDDTIMPEXP.
    void SetUp() override {
        Cubierta::SetUp();
        Ptr("NUMCENT", 1, "N");
        Globales::gTipoDest = "IC04";
        Globales::gCstaImpExp = "I";
        Globales::gCodInvalido = "N";
        LeeArchivo::CreaRsArchivo(rs);
        // Beside the test's database, in its private Tekal folder.
        archivo = fs::path(std::getenv("TEKAL_ROOT")) / "DESPACHO.TXT";
        // The file must exist beforehand, otherwise its absence after an insert would prove
        // nothing.
        std::ofstream(archivo) << "x";
    }
    // A staged field typed as the field phase types it.
    void R(const char* tabla, const char* campo, const char* valor, int32_t bloque, int32_t item,
           int32_t tipo = 200) {
        // All fields carry line "1", because these tests look at blocks and items and not at line
        // numbers.
        LeeArchivo::AgregaRegistro(rs, tabla, campo, rt::Variant(std::string(valor)), bloque, item,
                                   "1", tipo);
    }
    // Failure shows as an empty key, with the reason kept in ultimoError for the messages of the
    // assertions.
    std::string Inserta1() {
        std::string iddt, error;
        LeeArchivo::InsertaDeclaracion(rs, iddt, archivo.string(), &error);
        ultimoError = error;
        return iddt;
    }

    ado::RecordsetPtr rs;
    fs::path archivo;
    std::string ultimoError;
};

class Inserta : public testsupport::OnEngine<InsertaBase> {};

// Columns appear in the order of staging, with one placeholder for each, so values and names match
// by position.
TEST_P(Inserta, ArmaInsertBindsEveryValueByItsColumn) {
    R("ART", "NART", "0001", 3, 1);
    R("ART", "MARTFOB", "1500,50", 3, 1, 131);
    R("ART", "IDDT", "07001IC04000001@", 3, 1);
    R("ART", "ISRG", "07001IC04000001@", 3, 1);
    R("DVD", "CDVDDOC", "380", 2, 0);
    R("DVD", "IDVD", "ID", 2, 0);
    R("DDT", "DDDTOFICIA", "15/03/2007", 1, 0, 135);
    // The three blocks are in the recordset together; the filter alone decides which one becomes
    // the statement.
    rs->SetFilter("BLOQUE = 3");
    std::vector<rt::Variant> valores;
    EXPECT_EQ(
        LeeArchivo::ArmaInsert(rs, valores),
        "INSERT INTO \"ART\" (\"NART\", \"MARTFOB\", \"IDDT\", \"ISRG\") VALUES (?, ?, ?, ?)");
    ASSERT_EQ(valores.size(), 4u);
    EXPECT_EQ(valores[0].ToString(), "0001");
    EXPECT_EQ(valores[1].Type(), rt::VarType::Decimal);
    // The staged text has a decimal comma, and the bound value must be the exact decimal 1500.50
    // and not a text.
    EXPECT_EQ(valores[1].ToDecimal(), rt::Decimal::Parse("1500.50"));
    // This block has no LDVDREFDOC, so the statement gets the column added at the end with an
    // empty text.
    rs->SetFilter("BLOQUE = 2");
    EXPECT_EQ(LeeArchivo::ArmaInsert(rs, valores),
              "INSERT INTO \"DVD\" (\"CDVDDOC\", \"IDVD\", \"LDVDREFDOC\") VALUES (?, ?, ?)");
    EXPECT_EQ(valores.back().ToString(), "");
    rs->SetFilter("BLOQUE = 1");
    LeeArchivo::ArmaInsert(rs, valores);
    // The same vector served the two calls before. A date in first place shows that their values,
    // which began with a text, were dropped.
    EXPECT_EQ(valores[0].Type(), rt::VarType::Date);
}

TEST_P(Inserta, KeysMarksStatusesAndTheFile) {
    // Cover with a DVD; item 2 of 3 carries CPL and SRG blocks; a text holding ", )".
    R("DDT", "ISTA", "IC04", 1, 0);
    // The apostrophe is stored as a double quote, so a', )b comes back as a", )b; the rest, which
    // looks like the end of a statement, must survive unchanged.
    R("DDT", "LDDTTXT", "a', )b", 1, 0);
    R("DVD", "CDVDDOC", "380", 2, 0);
    R("ART", "NART", "0001", 3, 1);
    R("ART", "NART", "0002", 4, 2);
    R("CPL", "CCPL", "X1", 5, 2);
    R("CPL", "NART", "0002", 5, 2);
    R("SRG", "NART", "0002", 6, 2);
    R("DVD", "CDVDDOC", "381", 7, 2);
    R("DVD", "LDVDREFDOC", "REF", 7, 2);
    R("ART", "NART", "0003", 8, 3);
    const std::string iddt = Inserta1();
    ASSERT_EQ(iddt, "07001IC04000001@") << ultimoError;
    EXPECT_EQ(tdb.Scalar("SELECT IDDTEXT FROM DDT WHERE IDDT = ?", {iddt}).ToString(), iddt);
    EXPECT_EQ(tdb.Scalar("SELECT CDDTIMPEXP FROM DDT").ToString(), "I");
    // The marks follow the blocks of the same item: the cover has a DVD block but no CPL block, so
    // IDVD holds the key and ICPL stays null.
    EXPECT_TRUE(tdb.Scalar("SELECT ICPL FROM DDT").IsNull());
    EXPECT_EQ(tdb.Scalar("SELECT IDVD FROM DDT").ToString(), iddt);
    EXPECT_EQ(tdb.Scalar("SELECT LDDTTXT FROM DDT").ToString(), "a\", )b");
    // Nobody staged this date; the insert fills it in.
    EXPECT_EQ(tdb.Scalar("SELECT DDDTOFICIA FROM DDT").ToDate(), kHoy);
    for (const char* s : {"CDDTSTUSGG", "CDDTSTUBUL", "CDDTSTUDEV"})
        EXPECT_EQ(tdb.Scalar(std::string("SELECT ") + s + " FROM DDT").ToString(), "N") << s;
    // Key and statuses reach all three items, not only the one with blocks of its own.
    EXPECT_EQ(tdb.Count("ART", "IDDT = ? AND CARTSTUDEV = 'N' AND CARTETA = 'N'", {iddt}), 3);
    EXPECT_EQ(tdb.Count("ART", "ICPL IS NOT NULL"), 1);
    EXPECT_EQ(tdb.Scalar("SELECT ICPL FROM ART WHERE NART = '0002'").ToString(), iddt);
    EXPECT_EQ(tdb.Scalar("SELECT ISRG FROM ART WHERE NART = '0002'").ToString(), iddt);
    EXPECT_EQ(tdb.Scalar("SELECT IDVD FROM ART WHERE NART = '0002'").ToString(), iddt);
    // The marks of item 2 must not spread to its neighbours 1 and 3.
    EXPECT_EQ(tdb.Count("ART", "NART <> '0002' AND (ICPL IS NOT NULL OR IDVD IS NOT NULL)"), 0);
    EXPECT_EQ(tdb.Count("CPL", "ICPL = ? AND NART = '0002'", {iddt}), 1);
    EXPECT_EQ(tdb.Count("SRG", "ISRG = ?", {iddt}), 1);
    EXPECT_EQ(tdb.Scalar("SELECT LDVDREFDOC FROM DVD WHERE CDVDDOC = '380'").ToString(), "");
    EXPECT_EQ(tdb.Scalar("SELECT LDVDREFDOC FROM DVD WHERE CDVDDOC = '381'").ToString(), "REF");
    EXPECT_FALSE(fs::exists(archivo));
}

TEST_P(Inserta, AFailedLastStatementOrNoNumberStoresNothing) {
    R("DDT", "ISTA", "IC04", 1, 0);
    R("ART", "NART", "0001", 2, 1);
    R("CPL", "CCPL", "X1", 3, 1);
    R("ART", "NART", "0001", 4, 2);  // the same key again: the last statement is refused
    EXPECT_EQ(Inserta1(), "");
    EXPECT_FALSE(ultimoError.empty());
    // The cover, the first item and the CPL row came before the refused statement, so zero rows in
    // all three tables shows that they were undone with it.
    for (const char* t : {"DDT", "ART", "CPL"}) EXPECT_EQ(tdb.Count(t), 0) << t;
    EXPECT_TRUE(fs::exists(archivo));
    // No sequence number: nothing is written.
    tdb.Exec("DELETE FROM PTR WHERE CTPT = 'NUMCENT'");
    // Starts over with a sound declaration, so that the missing number is the only reason left to
    // fail.
    LeeArchivo::CreaRsArchivo(rs);
    R("DDT", "ISTA", "IC04", 1, 0);
    R("ART", "NART", "0001", 2, 1);
    host.Answer(forms::Answer::OK);
    EXPECT_EQ(Inserta1(), "");
    EXPECT_EQ(tdb.Count("DDT"), 0);
    EXPECT_TRUE(fs::exists(archivo));
}

// A whole number the file's checks let through is stored as it is or refused by its column's
// range, never wrapped into another number.
TEST_P(Inserta, AWholeNumberPastItsColumnIsRefusedAndNothingIsStored) {
    struct Caso {
        const char* campo;
        const char* valor;
        bool cabe;
    };
    // The first two are the ends of the signed 32-bit range and must come back unchanged. The
    // others would wrap into believable numbers: 3000000000 into -1294967296, 9999999999 into
    // 1410065407 and -2147483649 into 2147483647.
    for (const Caso& c : {Caso{"QDDTBULTOS", "2147483647", true},
                          {"QDDTREGSUS", "-2147483648", true},
                          {"QDDTBULTOS", "3000000000", false},
                          {"QDDTPROVEN", "9999999999", false},
                          {"QDDTDPL", "-2147483649", false}}) {
        SCOPED_TRACE(std::string(c.campo) + " = " + c.valor);
        // The counts below are totals of the tables, so the rows of the case before have to go.
        tdb.Exec("DELETE FROM ART");
        tdb.Exec("DELETE FROM DDT");
        // A case that was stored has removed the file, so each one writes it again.
        std::ofstream(archivo) << "x";
        LeeArchivo::CreaRsArchivo(rs);
        R("DDT", "ISTA", "IC04", 1, 0);
        R("DDT", c.campo, c.valor, 1, 0, 3);
        R("ART", "NART", "0001", 2, 1);
        const std::string iddt = Inserta1();
        if (c.cabe) {
            ASSERT_FALSE(iddt.empty()) << ultimoError;
            EXPECT_EQ(tdb.Scalar(std::string("SELECT ") + c.campo + " FROM DDT").ToString(),
                      c.valor);
        } else {
            EXPECT_EQ(iddt, "");
            // The text of the error tells the range refusal from another failure that would also
            // leave the tables empty.
            EXPECT_NE(ultimoError.find("overflow"), std::string::npos) << ultimoError;
            EXPECT_EQ(tdb.Count("DDT"), 0);
            EXPECT_EQ(tdb.Count("ART"), 0);
            EXPECT_TRUE(fs::exists(archivo));
        }
    }
}

}  // namespace
// Needed for the tests above to run at all, since TEST_P leaves the choice of engines to it.
TEKAL_ON_BOTH_ENGINES(Inserta);

}  // namespace interfacetest
