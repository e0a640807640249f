// The retrieval of an officialised declaration against the test customs server over
// loopback, through the real connection client and the test provider: the requests, the
// local copy, the flags, and the faults that leave nothing of it behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Globales.h"
#include "core/SrvBufWendar.h"
#include "core/TekalInfo.h"
#include "retrieval/Reimpresion.h"
#include "retrieval/tests/retrieval_puesto.h"
#include "wendar32/srvbuf.h"

namespace {

using retrievaltest::kOficial;
using retrievaltest::kServidor;
using testsupport::FilasNrec;

// Tests are written once against this base; the inherited constructors let the wrapper below
// choose the database engine.
class RecuperacionBase : public retrievaltest::Puesto {
  protected:
    using retrievaltest::Puesto::Puesto;
    // The four outputs start as "?", so a test can tell a value the retrieval wrote, even an empty
    // one, from one it never touched.
    bool Trae(const std::string& modo) {
        canal = ramo = fecha = estado = "?";
        return Reimpresion::TraeDeclaracion(kOficial, modo, canal, ramo, fecha, estado);
    }
    // The last box, "title|prompt".
    std::string Ultima() {
        auto c = Cajas();
        return c.empty() ? "" : c.back();
    }
    std::string canal, ramo, fecha, estado;
};

class Recuperacion : public testsupport::OnEngine<RecuperacionBase> {};

// The plain path with flag "1". The request list shows the order: the header once, then each item
// followed at once by its sub-items, so two items give five requests.
TEST_P(Recuperacion, ReprintLoadsHeaderItemsAndSubItems) {
    ASSERT_TRUE(Trae("1")) << Ultima();
    EXPECT_EQ(SdNrec(), (std::vector<std::string>{"DDT", "ART", "SBT", "ART", "SBT"}));
    EXPECT_EQ(Rofc(), 1);
    EXPECT_TRUE(Cajas().empty()) << Ultima();
    // The state is the served CDDTETAAUX, "AUX", and not CDDTETA, which is "OFI" in the same row.
    EXPECT_EQ(canal + "|" + ramo + "|" + fecha + "|" + estado, "R|07|17/12/2026|AUX");
    const auto pedidos = nrec.Pedidos();
    // The header is asked for by the official identifier, with the flag and the card's CUIT. From
    // then on the requests carry the server's own IDDT, and the item number is padded to four
    // digits.
    EXPECT_EQ(pedidos[0][0],
              (std::vector<std::string>{"DDT", kOficial, "0000", "1", servertest::kCuitTarjeta}));
    EXPECT_EQ(pedidos[1][0], (std::vector<std::string>{"ART", kServidor, "0001", "1"}));
    EXPECT_EQ(pedidos[2][0], (std::vector<std::string>{"SBT", kServidor, "0001"}));
    EXPECT_EQ(pedidos[3][0][2], "0002");

    EXPECT_EQ(tdb.Scalar("SELECT IDDTEXT FROM DDT WHERE IDDT = ?", {kServidor}).ToString(),
              kOficial);
    EXPECT_EQ(tdb.Scalar("SELECT MDDTASS FROM DDT").ToDecimal(), rt::Decimal::Parse("1234.5"));
    EXPECT_EQ(tdb.Scalar("SELECT DDDTOFICIA FROM DDT").ToDate(), rt::Date(2026, 12, 17));
    // Held by this installation while its action works on the copy.
    EXPECT_EQ(tdb.Scalar("SELECT CDDTTEKALID FROM DDT").ToString(), TekalInfo::GetTekalId());
    // Two items with two sub-items each give the four SBT rows. No DCP rows are served as such,
    // yet one per item is expected.
    EXPECT_EQ(tdb.Count("ART"), 2);
    EXPECT_EQ(tdb.Count("SBT"), 4);
    EXPECT_EQ(tdb.Count("DCP"), 2);
    // The declaration's own rows and those of each item land in the same tables.
    for (const char* t : {"CPL", "DVD", "BNF", "DBK", "MRK", "RGD", "LMSG"})
        EXPECT_EQ(tdb.Count(t), 3) << t;
    // Item numbers are served without padding, such as "0" or "1". LMSG keeps them so, while CPL
    // and DBK store the declaration's own "0" as "0000".
    EXPECT_EQ(tdb.Count("LMSG", "NART = '1'"), 1);  // unpadded
    EXPECT_EQ(tdb.Count("CPL", "NART = '0000'"), 1);
    EXPECT_EQ(tdb.Count("DBK", "NDBKARTE = '0000'"), 1);
    // Flag "1" carries no LCF, APT, APL, ARL, TDB.
    for (const char* t : {"LCF", "APT", "APL", "ARL", "TDB"}) EXPECT_EQ(tdb.Count(t), 0) << t;
    EXPECT_EQ(Reimpresion::UltimoIddt(), kServidor);
}

// Each pass must delete what it loaded, because a second retrieval of an identifier already held
// locally is refused. The zero count after the deletion also shows that it reaches every table the
// retrieval filled.
TEST_P(Recuperacion, OtherFlagsLoadTheFiveFurtherHeaderBlocks) {
    for (const std::string modo : {"0", "X", "2"}) {
        ASSERT_TRUE(Trae(modo)) << modo << ": " << Ultima();
        for (const char* t : {"LCF", "APT", "APL", "ARL", "TDB"})
            EXPECT_EQ(tdb.Count(t), 1) << modo << " " << t;
        EXPECT_EQ(tdb.Scalar("SELECT NART FROM ARL").ToString(), "0001");
        EXPECT_EQ(tdb.Scalar("SELECT NTDBARTE FROM TDB").ToString(), "0001");
        EXPECT_EQ(canal + "|" + ramo + "|" + fecha + "|" + estado, "R|07|17/12/2026|AUX");
        ASSERT_TRUE(Catalogo::BorraDetallado(kOficial, ""));
        EXPECT_EQ(FilasDeclaracion(), 0) << modo;
    }
    // Only flag "1" sends the ROFC request; the three flags used here send none.
    EXPECT_EQ(Rofc(), 0);
}

TEST_P(Recuperacion, NoItemsStoresTheHeaderAlone) {
    // Row 1, column 0 of the header reply is where the retrieval learns how many items to ask for.
    // With "0" there it stops after the header request.
    nrec.Altera([](const std::vector<std::string>& p, FilasNrec& r) {
        if (p[0] == "DDT") r[1][0] = "0";
    });
    ASSERT_TRUE(Trae("1"));
    EXPECT_EQ(SdNrec(), std::vector<std::string>{"DDT"});
    EXPECT_EQ(tdb.Count("DDT"), 1);
    EXPECT_EQ(tdb.Count("ART"), 0);
}

// A reply altered: the first row whose column 0 is `marca` removed (or another change).
testsupport::Reimpresiones::Alteracion EnRespuesta(std::string tabla,
                                                   std::function<void(FilasNrec&)> f) {
    // An ART fault is applied to item 2 alone, when the header and item 1 have already been
    // fetched, so an empty database afterwards proves that earlier work is undone. SBT faults
    // strike at the first sub-item request. Both captures are copies because the returned function
    // outlives this call.
    return [tabla, f](const std::vector<std::string>& p, FilasNrec& r) {
        if (p[0] == tabla && (tabla == "DDT" || p[2] == "0002" || tabla == "SBT")) f(r);
    };
}
// Gives r.size() when no row carries the mark. Callers index with the result directly, so the mark
// must be in the reply.
size_t Fila(const FilasNrec& r, const std::string& marca) {
    return static_cast<size_t>(
        std::find_if(r.begin(), r.end(),
                     [&](const auto& f) { return !f.empty() && f[0] == marca; }) -
        r.begin());
}

// Every case damages one reply and expects the same outcome: the call returns false, no table
// keeps a row and the broker sees exactly one box. The text is compared only where the case gives
// one.
TEST_P(Recuperacion, FaultsLeaveNoRowOfTheDeclaration) {
    const std::string servicio = "Servicio de Reimpresión de Declaraciones|";
    const std::string orden = "VOR - Error|Error: -9999 (Orden incorrecto de las tablas.)";
    struct Caso {
        const char* nombre;
        testsupport::Reimpresiones::Alteracion alteracion;
        std::string caja;  // "" any
    };
    const std::vector<Caso> casos = {
        {"header blocks swapped",
         EnRespuesta("DDT", [](FilasNrec& r) { std::swap(r[Fila(r, "LIT")], r[Fila(r, "TRC")]); }),
         servicio + "Orden incorrecto de las tablas."},
        {"header ends inside a block",
         EnRespuesta("DDT", [](FilasNrec& r) { r.resize(r.size() - 1); }), ""},
        {"item block missing",
         EnRespuesta("ART",
                     [](FilasNrec& r) {
                         // Removing three rows from the LQA mark onwards takes the block out
                         // whole, so what follows stands where LQA was expected and the order
                         // error is reported.
                         r.erase(r.begin() + Fila(r, "LQA"), r.begin() + Fila(r, "LQA") + 3);
                     }),
         orden},
        {"item row cut", EnRespuesta("ART", [](FilasNrec& r) { r[Fila(r, "AFI") + 1].resize(3); }),
         ""},
        {"item row dropped from the reply's end",
         EnRespuesta("ART", [](FilasNrec& r) { r.pop_back(); }), ""},
        {"64-position ART", EnRespuesta("ART", [](FilasNrec& r) { r[1].resize(64); }), ""},
        {"one-row item reply", EnRespuesta("ART", [](FilasNrec& r) { r.resize(1); }),
         servicio + "17 - Mensaje 17"},
        {"item refused",
         EnRespuesta("ART",
                     [](FilasNrec& r) {
                         // A row starting with "ERR" is a refusal, and its second column is shown
                         // as the message. The one-row reply above has no such mark and shows
                         // message 17 from the ERR table instead.
                         r = {{"ERR", "No hay item"}};
                     }),
         servicio + "No hay item"},
        {"sub-item block out of order", EnRespuesta("SBT", [](FilasNrec& r) { r[1][0] = "SVL"; }),
         orden},
        {"header refused",
         EnRespuesta("DDT",
                     [](FilasNrec& r) {
                         r = {{"ERR", "No existe"}};
                     }),
         ""},
        {"no officialisation date", EnRespuesta("DDT", [](FilasNrec& r) { r[0][1] = ""; }), ""},
    };
    for (const Caso& c : casos) {
        nrec.Altera(c.alteracion);
        // Boxes of the previous case are dropped, otherwise the count of one below would fail from
        // the second case on.
        host.ClearRecord();
        EXPECT_FALSE(Trae("1")) << c.nombre;
        EXPECT_EQ(FilasDeclaracion(), 0) << c.nombre;
        // This has to be an ASSERT, since front() on an empty list is undefined.
        ASSERT_FALSE(Cajas().empty()) << c.nombre;
        if (!c.caja.empty()) {
            EXPECT_EQ(Cajas().front(), c.caja) << c.nombre;
        }
        EXPECT_EQ(Cajas().size(), 1u) << c.nombre << ": " << Ultima();
    }
}

// Two collisions are tried: a local row with the same official identifier under another IDDT, and
// a local row with the server's IDDT under another identifier. The caller passes only the
// identifier, so the second clash concerns a key that comes from the server.
TEST_P(Recuperacion, ALocalDeclarationOfTheIdentifierOrTheIddtIsRefused) {
    for (const auto& [iddt, iddtext] : std::vector<std::pair<std::string, std::string>>{
             {"LOCAL1", kOficial}, {kServidor, "OTRA"}}) {
        tdb.Insert("DDT", {{"IDDT", iddt}, {"IDDTEXT", iddtext}, {"CDDTETA", "PRE"}});
        tdb.Insert("ART", {{"IDDT", iddt}, {"NART", "0001"}});
        host.ClearRecord();
        EXPECT_FALSE(Trae("0"));
        EXPECT_NE(Ultima().find("ya existe en la base local"), std::string::npos) << Ultima();
        EXPECT_EQ(tdb.Count("DDT"), 1);
        EXPECT_EQ(tdb.Count("ART", "IDDT = ?", {iddt}), 1);
        // One DDT row and one ART row, exactly those inserted above: the refusal adds nothing, and
        // its clean-up does not touch the local declaration that caused it.
        EXPECT_EQ(FilasDeclaracion(), 2);
        tdb.Exec("DELETE FROM DDT");
        tdb.Exec("DELETE FROM ART");
    }
}

// The classes come from the ETADDT entries of the fixture: "PRE" is 1, "OFI" 2 and "ANU" 3. A copy
// in class 2 or 3 gives way to the served one, whereas "PRE" is refused with message 405 and
// stays.
TEST_P(Recuperacion, ReprintReplacesALocalCopyOfClass2Or3AndKeepsAnother) {
    for (const char* eta : {"OFI", "ANU"}) {
        tdb.Insert("DDT", {{"IDDT", "LOCAL1"}, {"IDDTEXT", kOficial}, {"CDDTETA", eta}});
        std::string c, r, f, e;
        ASSERT_TRUE(Reimpresion::ReimprimirDeclaracion(kOficial, c, r, f, e)) << Ultima();
        EXPECT_EQ(tdb.Count("DDT", "IDDT = 'LOCAL1'"), 0);
        EXPECT_EQ(tdb.Count("DDT", "IDDT = ?", {kServidor}), 1);
        EXPECT_EQ(e, "AUX");
        ASSERT_TRUE(Catalogo::BorraDetallado(kOficial, ""));
    }
    tdb.Insert("DDT", {{"IDDT", "LOCAL1"}, {"IDDTEXT", kOficial}, {"CDDTETA", "PRE"}});
    host.ClearRecord();
    std::string c, r, f, e;
    EXPECT_FALSE(Reimpresion::ReimprimirDeclaracion(kOficial, c, r, f, e));
    EXPECT_EQ(Ultima(), "Sistema Informático Novra - Error|405 - Mensaje 405");
    EXPECT_EQ(tdb.Count("DDT", "IDDT = 'LOCAL1'"), 1);
    // Two reprints of five requests each make ten, so the refused one never reached the server.
    // Clearing the host's record does not clear these requests.
    EXPECT_EQ(SdNrec().size(), 10u);  // the two reprints only
}

TEST_P(Recuperacion, ARetrievalBegunDuringAnotherFailsPlainly) {
    // A wait runs the event loop: the broker starts a second retrieval from there.
    core::InstallWendarWaitHooks();
    // The flag is set before the nested call, so a wait inside that call cannot start a third
    // retrieval. The result starts as true, so only a real refusal turns it false.
    bool intentada = false, anidada = true;
    host.OnDoEvents([&] {
        if (intentada) return;
        intentada = true;
        std::string c, r, f, e;
        anidada = Reimpresion::TraeDeclaracion(kOficial, "0", c, r, f, e);
    });
    ASSERT_TRUE(Trae("1")) << Ultima();
    // The hooks are taken out again so that later waits no longer run the event loop.
    wendar32::SetWaitHooks({});
    EXPECT_TRUE(intentada);
    EXPECT_FALSE(anidada);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"Servicio de Reimpresión de Declaraciones|Ya hay "
                                                "una recuperación de declaración en curso."});
    // The outer retrieval still stores both items: the refused one neither stops it nor clears its
    // rows.
    EXPECT_EQ(tdb.Count("ART"), 2);
}

TEKAL_ON_BOTH_ENGINES(Recuperacion);

}  // namespace
