// The officialisation of the fixture declaration through the control: the items the
// broker changed since the cover loaded them, the balances cleared, the packages
// corrected and the totals; nothing stored when it fails; and its end.
#include "fixture.h"
#include "murvo/murvo.h"
#include "rt/decimal.h"

namespace murvotest {
namespace {

class OficializacionBase : public PostFixture {
  protected:
    using PostFixture::PostFixture;
    void SetUp() override {
        PostFixture::SetUp();
        db.Exec(
            "INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, MLITSAL) VALUES"
            " ('24001EC01000123X', '010', 'P', 60, 50), ('24001EC01000123X', '020', 'G', 9, 7.5)");
        vp = murvo::CreateValidaPost();
        vp->SetConnectionString(db.ConnText());
        vp->SetSrvHost(kNodo);
    }
    // The four sets as the cover loads them from the local tables.
    void OficCargaConjuntos(const std::string& dondeArt = "IDDT = ?") {
        art = db.Query("SELECT * FROM ART WHERE " + dondeArt + " ORDER BY NART", {kIddt});
        sbt = db.Query("SELECT * FROM SBT WHERE IDDT = ?", {kIddt});
        dcn = db.Query("SELECT * FROM DCN WHERE IDCN = ?", {kIddt});
        afi = db.Query("SELECT * FROM AFI WHERE IDDT = ?", {kIddt});
    }
    std::vector<std::string> OficLista(const murvo::Rs& ret) {
        std::vector<std::string> r;
        if (murvo::Vacio(*ret)) return r;
        for (ret->MoveFirst(); !ret->Eof(); ret->MoveNext())
            r.push_back(murvo::CampoTexto(ret, "NART"));
        return r;
    }
    // The rows of the tables the officialisation writes, as text.
    std::string OficTablas() { return TablasComoTexto(db, {"LIT", "BUL", "DDT"}); }

    std::shared_ptr<murvo::IValidaPost> vp;
    murvo::Rs art, sbt, dcn, afi;
};

class Oficializacion : public testsupport::OnEngine<OficializacionBase> {};

TEST_P(Oficializacion, ChangedItemsAreListedBalancesClearedPackagesCorrected) {
    struct Caso {
        const char* nombre;
        const char* antes;    // before the cover loads its sets
        const char* despues;  // the broker's change afterwards
        std::vector<std::string> lista;
    };
    const std::vector<Caso> casos = {
        // Also: the item-level cancellation (Null sub-item, Null resolution) meets its row.
        {"unchanged", "", "", {}},
        {"fob", "", "UPDATE ART SET MARTFOB = 26 WHERE NART = '0001'", {"0001"}},
        {"fob and a sub-item",
         "",
         "UPDATE ART SET MARTFOB = 2 WHERE NART = '0002';"
         " UPDATE SBT SET MSBTFOB = 31 WHERE ISBT = '0001'",
         {"0002"}},
        {"sub-item", "", "UPDATE SBT SET QSBTDE = 1.5 WHERE ISBT = '0002'", {"0002"}},
        {"extra cancellation",
         "",
         "INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU) VALUES"
         " ('24001EC01000123X', '0001', '23001IC04000077K', '0003')",
         {"0001"}},
        {"input gone", "", "DELETE FROM AFI", {"0001"}},
        {"input seller", "", "UPDATE AFI SET CAFICVEN = '30712345679'", {"0001"}},
        {"resolution with a trailing blank",
         "",
         "UPDATE DCN SET CDCNRESOL = 'RES-1 ' WHERE NDCNORDEN = 1",
         {"0001"}},
        {"resolution in another case",
         "",
         "UPDATE DCN SET CDCNRESOL = 'res-1' WHERE NDCNORDEN = 1",
         {"0001"}},
        {"quantity Null on one side",
         "",
         "UPDATE DCN SET QDCNAPU = NULL WHERE NDCNORDEN = 1",
         {"0001"}},
        {"quantity -3.25 changed",
         "",
         "UPDATE DCN SET QDCNAPU = -3.2 WHERE NDCNORDEN = 2",
         {"0001"}},
        {"-3.25 unchanged", "UPDATE ART SET MARTAJUDED = -3.25 WHERE NART = '0003'", "", {}},
        {"-3.25 changed",
         "UPDATE ART SET MARTAJUDED = -3.25 WHERE NART = '0003'",
         "UPDATE ART SET MARTAJUDED = -3.24 WHERE NART = '0003'",
         {"0003"}},
        {"Null amount on both sides", "UPDATE ART SET MARTINSTMP = NULL", "", {}},
        {"Null amount on one side",
         "UPDATE ART SET MARTINSTMP = NULL",
         "UPDATE ART SET MARTINSTMP = 0 WHERE NART = '0002'",
         {"0002"}},
        {"every item", "", "UPDATE ART SET QARTKGRNET = 1", {"0001", "0002", "0003"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Recarga();
        db.Exec("UPDATE LIT SET MLITSAL = 5");
        if (*c.antes) db.Exec(c.antes);
        OficCargaConjuntos();
        if (*c.despues) db.Exec(c.despues);
        murvo::Rs ret;
        const auto e = FallaDe(
            [&] { ret = vp->OficializarPostEmbarque(kIddt, "20/03/2024", art, sbt, dcn, afi); });
        ASSERT_FALSE(e.has_value()) << e->Description();
        EXPECT_EQ(OficLista(ret), c.lista);
        ASSERT_EQ(ret->Fields().Count(), 1);
        EXPECT_EQ(ret->Fields().Item(0L).DefinedSize(), 10);
        EXPECT_EQ(db.Count("LIT", "MLITSAL = 0"), db.Count("LIT"));
        EXPECT_EQ(db.Count("BUL", "NBULLIG = 1 AND QBULDECLAR = 3 AND QBULUMMBRT = 10.5"), 1);
        EXPECT_EQ(db.Count("BUL", "NBULLIG = 2 AND QBULDECLAR = 4 AND QBULUMMBRT = 20"), 1);
        EXPECT_EQ(db.Count("DDT", "QDDTBULTOS = 7 AND QDDTPDSBRT = 30.5"), 1);
        // The caller's sets are left unfiltered.
        EXPECT_EQ(sbt->RecordCount(), 2);
        EXPECT_EQ(dcn->RecordCount(), 2);
    }
}

// Two inputs of an item with the same keys, handed in alike, of which the broker changed
// one: each line handed in is compared with the first row stored, on both engines (the
// server gives the second first, as it lies in space a vacuum freed). So a change of the
// first is found and one of the second is not, as the embedded file has it.
TEST_P(Oficializacion, InputsWithTheSameKeysAreComparedWithTheFirstStored) {
    const struct {
        const char* cambiada;  // the row the broker changes
        std::vector<std::string> lista;
    } casos[] = {{"MIN", {"0001"}}, {"MAX", {}}};
    const auto copia = [this] {
        db.Exec(
            "INSERT INTO AFI (IDDT, NART, IAFIDOC, CAFIPARA, CAFICVEN, QAFICANC) VALUES (?, "
            "'0001', 'R0001-00000001', '8471301200', '30712345678', 1)",
            {kIddt});
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cambiada);
        Recarga();
        db.Exec("DELETE FROM AFI");
        db.InFreedSpace("AFI", "IDDT", copia, copia);
        OficCargaConjuntos();
        db.Exec(std::string("UPDATE AFI SET QAFICANC = 2 WHERE rowid = (SELECT ") + c.cambiada +
                "(rowid) FROM AFI)");
        murvo::Rs ret;
        const auto e = FallaDe(
            [&] { ret = vp->OficializarPostEmbarque(kIddt, "20/03/2024", art, sbt, dcn, afi); });
        ASSERT_FALSE(e.has_value()) << e->Description();
        EXPECT_EQ(OficLista(ret), c.lista);
    }
}

TEST_P(Oficializacion, PackagesWithoutFulfilledCountsAndNoPackagesGiveZero) {
    OficCargaConjuntos();
    db.Exec("UPDATE BUL SET QBULCANCUM = NULL WHERE NBULLIG = 1");
    vp->OficializarPostEmbarque(kIddt, "20/03/2024", art, sbt, dcn, afi);
    EXPECT_EQ(db.Count("BUL", "NBULLIG = 1 AND QBULDECLAR IS NULL"), 1);
    EXPECT_EQ(db.Count("DDT", "QDDTBULTOS = 4 AND QDDTPDSBRT = 30.5"), 1);

    db.Exec("DELETE FROM BUL");
    // No items handed in: nothing is compared, the rest is still written.
    auto vacio = db.Query("SELECT * FROM ART WHERE 1 = 0");
    db.Exec("UPDATE LIT SET MLITSAL = 5");
    auto ret = vp->OficializarPostEmbarque(kIddt, "20/03/2024", vacio, sbt, dcn, afi);
    EXPECT_TRUE(murvo::Vacio(*ret));
    EXPECT_EQ(db.Count("DDT", "QDDTBULTOS = 0 AND QDDTPDSBRT = 0"), 1);
    EXPECT_EQ(db.Count("LIT", "MLITSAL = 0"), 2);
}

TEST_P(Oficializacion, AFailureStoresNothing) {
    struct Caso {
        const char* nombre;
        const char* despues;
        const char* texto;      // in the description
        bool fallaDdt = false;  // the save's update of DDT is refused
    };
    std::vector<Caso> casos = {
        {"the save", "", "forzado", true},
        {"no declaration row", "DELETE FROM DDT", ""},
        // Items 0001 and 0002 differ at once; the third reaches the cancellations. Last,
        // as it drops the table.
        {"database error on the third item",
         "UPDATE ART SET MARTFOB = 1 WHERE NART IN ('0001', '0002'); DROP TABLE DCN", "'DCN'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.Unrefuse("oficfalla");
        Recarga();
        OficCargaConjuntos();
        if (*c.despues) db.Exec(c.despues);
        if (c.fallaDdt) db.Refuse("oficfalla", "BEFORE UPDATE", "DDT", "", "forzado");
        const std::string antes = OficTablas();
        const auto e =
            FallaDe([&] { vp->OficializarPostEmbarque(kIddt, "20/03/2024", art, sbt, dcn, afi); });
        ASSERT_TRUE(e.has_value());
        EXPECT_NE(e->Description().find(c.texto), std::string::npos) << e->Description();
        EXPECT_EQ(OficTablas(), antes);
    }
}

TEST_P(Oficializacion, ItemsOfAnotherDeclarationAreRefused) {
    db.Exec("INSERT INTO ART (IDDT, NART, MARTFOB) VALUES ('24001EC01000999Z', '0001', 25)");
    OficCargaConjuntos("IDDT IN (?, '24001EC01000999Z')");
    db.Exec("UPDATE LIT SET MLITSAL = 5");
    const auto e =
        FallaDe([&] { vp->OficializarPostEmbarque(kIddt, "20/03/2024", art, sbt, dcn, afi); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Number(), -1);
    EXPECT_NE(e->Description().find("24001EC01000999Z"), std::string::npos) << e->Description();
    EXPECT_EQ(db.Count("LIT", "MLITSAL = 5"), 2);
}

TEST_P(Oficializacion, NumericConditionsAreBoundAtTheColumnsScale) {
    std::vector<rt::Variant> valores;
    std::string sql = murvo::AgregarCondicionNumerica(
        "WHERE A = ?", "qdcnapu", rt::Variant(rt::Decimal::Parse("-3.25")), 6, valores);
    sql = murvo::AgregarCondicionNumerica(sql, "martfob", rt::Variant(25.004999), 2, valores);
    sql = murvo::AgregarCondicionNumerica(sql, "martass", rt::Variant(rt::Null), 2, valores);
    EXPECT_EQ(sql, "WHERE A = ? AND qdcnapu = ? AND martfob = ? AND martass IS NULL");
    ASSERT_EQ(valores.size(), 2u);
    EXPECT_EQ(valores[0].ToDecimal().ToString(), "-3.250000");
    EXPECT_EQ(valores[1].ToDecimal().ToString(), "25.00");
    EXPECT_THROW(murvo::AgregarCondicionNumerica(sql, "martfob", rt::Variant("abc"), 2, valores),
                 rt::Error);
}

TEST_P(Oficializacion, TheEndRecomputesThePackageTotals) {
    auto fin = [&] { return FallaDe([&] { vp->FinalizarOficializacion(kIddt, "20/03/2024"); }); };
    ASSERT_FALSE(fin().has_value());
    EXPECT_EQ(db.Count("DDT", "QDDTBULTOS = 11 AND QDDTPDSBRT = 37"), 1);
    // Officialised: the totals of the fulfilled counts, the same again at the end.
    OficCargaConjuntos();
    vp->OficializarPostEmbarque(kIddt, "20/03/2024", art, sbt, dcn, afi);
    ASSERT_FALSE(fin().has_value());
    EXPECT_EQ(db.Count("DDT", "QDDTBULTOS = 7 AND QDDTPDSBRT = 30.5"), 1);
    db.Exec("UPDATE BUL SET QBULUMMBRT = NULL WHERE NBULLIG = 1");
    ASSERT_FALSE(fin().has_value());
    EXPECT_EQ(db.Count("DDT", "QDDTBULTOS = 7 AND QDDTPDSBRT = 20"), 1);
    db.Exec("DELETE FROM BUL");
    ASSERT_FALSE(fin().has_value());
    EXPECT_EQ(db.Count("DDT", "QDDTBULTOS = 0 AND QDDTPDSBRT = 0"), 1);

    db.Exec("DELETE FROM DDT");
    db.Exec("INSERT INTO BUL (IDDT, NBULLIG, QBULDECLAR) VALUES ('24001EC01000123X', 1, 9)");
    const auto e = fin();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Number(), -1);
    EXPECT_EQ(db.Count("BUL", "QBULDECLAR = 9"), 1);
}

TEKAL_ON_BOTH_ENGINES(Oficializacion);

}  // namespace
}  // namespace murvotest
