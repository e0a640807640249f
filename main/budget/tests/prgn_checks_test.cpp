// The general budget's checks and writers: the certificate check digit, the readiness
// rules of the cover row, the fatal data errors of the set-up, and what the writers store
// (LIQ's columns, LPP and LGP replaced, the cover's CPL, DVD and DDT values, the
// certificates), all or nothing when a later writer fails.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "budget/BPresGralDb.h"
#include "budget/Install.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/Registry.h"
#include "core/frmError.h"
#include "core/later/BPresGralDb.h"
#include "core/later/FItem.h"
#include "core/later/Farlo.h"
#include "core/later/Presupuesto.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "forms/listview.h"
#include "items/CAraCallCampos.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

namespace G = budget::BPresGralDb;

// The LIQ test shows how this sixteen-character id is cut: 26, 001, IC04, 000123 and K, with the
// sequence stored as the number 123. A different id here needs the expected rows of that test
// changed with it.
constexpr const char* kIddtPrgnChecks = "26001IC04000123K";
constexpr const char* kRecurso = "Sistema Informático Novra";

// The invalid numbers share their first nine digits with a valid one or sit right beside one:
// 1234567897 passes and 1234567890 fails, 1970000030 passes and 1970000031 fails. Ten zeros also
// pass, so an all-zero number is not turned away by the check digit.
TEST(DigitoCertInsp, TheTenthDigitChecksTheFirstNine) {
    struct Caso {
        const char* numero;
        bool valido;
    };
    const Caso casos[] = {
        {"1234567897", true},  {"1234567890", false}, {"0000000000", true},  {"9999999999", true},
        {"9999999990", false}, {"1970000018", true},  {"1970000027", false}, {"1970000030", true},
        {"1970000031", false}, {"2026000019", true},  {"2026000012", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(G::DigitoCertInsp(c.numero), c.valido);
    }
}

// Thrown by the program-end hook in place of a real exit, so the call that would have ended the
// process unwinds into the test, which can then expect this type.
struct Fin {};

// Common ground of the three suites: a database with the parameters and messages the checks look
// up, and a host that records message boxes instead of showing them.
class PrgnDbBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // The base set-up goes first because the lines after it already use db and tdb. The operation
    // date 15/03/2026 is the pivot of the date rules: the cases place their dates on that day or
    // one day after it.
    void SetUp() override {
        CoreDb::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        db->SetOperDate("15/03/2026");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCuit = "20123456789";
        Globales::gCstaImpExp = "I";
        // The text carries its own number, so a box reading "1110 - Mensaje 1110" proves both
        // which error was raised and that its message came from ERR.
        for (int n : {1110, 1112, 1113})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // Option 2 is the procedure that lifts the arrival-date rule, and P2 is the code a cover
        // row must hold to have it.
        Ptr("PROCDDT", 2, "P2");
        Ptr("PROCDDT", 1, "P1");
    }
    // Stores a cover row that passes the checks as it stands, then overwrites the given columns.
    // The updates have no WHERE, so the table must hold no other row when this is called; tests
    // that call it repeatedly empty DDT first.
    void Ddt(const std::vector<std::pair<std::string, rt::Variant>>& extra = {}) {
        tdb.Insert("DDT",
                   {{"IDDT", kIddtPrgnChecks}, {"IDDTEXT", kIddtPrgnChecks}, {"CDDTSTUDEV", "V"}});
        for (const auto& [columna, valor] : extra)
            tdb.Exec("UPDATE DDT SET " + columna + " = ?", {valor});
    }
    testsupport::ScriptedHost host;
};

class PrgnDb : public testsupport::OnEngine<PrgnDbBase> {};

// A missing cover row and one whose status is not valid give the same error, 1110. Dates are
// compared strictly with the operation date: a DJV of 15/03/2026 is accepted and one of 16/03/2026
// gives 1113. An arrival on 16/03/2026 gives 1112 unless the row's procedure is P2, and a row
// without an arrival date is ready.
TEST_P(PrgnDb, VerifDDTPrgnAppliesItsRulesInOrder) {
    struct Caso {
        const char* nombre;
        bool fila;
        std::vector<std::pair<std::string, rt::Variant>> ddt;
        int error;  // 0: ready
    };
    const auto fecha = [](const char* f) { return rt::Variant(rt::Date::Parse(f)); };
    const std::vector<Caso> casos = {
        {"no cover row", false, {}, 1110},
        {"status not valid", true, {{"CDDTSTUDEV", "I"}}, 1110},
        {"ready, no arrival date", true, {}, 0},
        {"arrival after the operation date", true, {{"DDDTARVTRN", fecha("16/03/2026")}}, 1112},
        {"arrival after, procedure option 2",
         true,
         {{"DDDTARVTRN", fecha("16/03/2026")}, {"CDDTPRD", "P2"}},
         0},
        {"DJV on the operation date", true, {{"DDDTDJV", fecha("15/03/2026")}}, 0},
        {"DJV one day later", true, {{"DDDTDJV", fecha("16/03/2026")}}, 1113},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cover row and the recorded boxes are both dropped between cases: a leftover row
        // would hide the "no cover row" case or be altered by the next updates, and a leftover box
        // would spoil the count.
        tdb.Exec("DELETE FROM DDT");
        host.ClearRecord();
        if (c.fila) Ddt(c.ddt);
        EXPECT_EQ(G::VerifDDTPrgn(kIddtPrgnChecks), c.error == 0);
        if (c.error == 0) {
            EXPECT_TRUE(host.Boxes().empty());
        } else {
            // Fatal on purpose: the next lines read the last box, which must exist.
            ASSERT_EQ(host.Boxes().size(), 1u);
            EXPECT_EQ(host.LastBox().prompt,
                      std::to_string(c.error) + " - Mensaje " + std::to_string(c.error));
            EXPECT_EQ(host.LastBox().title, kRecurso);
        }
    }
}

// Calls go through the entries in later::BPresGralDb, which budget::Install() has to fill first,
// and not to the functions directly. No cover row is stored, so each check refuses, with its own
// message: 1103 from ChequeaPrgn and 1110 from VerifDDTPrgn. Message 1103 is inserted here because
// the fixture does not supply it.
TEST_P(PrgnDb, TheMainWindowReachesTheChecksThroughTheirEntries) {
    tdb.Insert("ERR", {{"NUMERO", 1103}, {"MENSAJE", "Mensaje 1103"}});
    budget::Install();
    bool vedidoz = false;
    EXPECT_FALSE(later::BPresGralDb::ChequeaPrgn(kIddtPrgnChecks, vedidoz));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "1103 - Mensaje 1103");
    EXPECT_EQ(host.LastBox().title, kRecurso);
    EXPECT_FALSE(later::BPresGralDb::VerifDDTPrgn(kIddtPrgnChecks));
    EXPECT_EQ(host.LastBox().prompt, "1110 - Mensaje 1110");
    // These two entries are only asked whether they are filled; they are not run here.
    EXPECT_TRUE(later::BPrgn::CargaLqaLit.Disponible());
    EXPECT_TRUE(later::BPrgn::CalculaMultaPlazo.Disponible());
}

// Makes the fatal path observable: the error form is read and closed by a handler, and the end of
// the program becomes a Fin exception.
class InitPresGralBase : public PrgnDbBase {
  protected:
    using PrgnDbBase::PrgnDbBase;
    void SetUp() override {
        PrgnDbBase::SetUp();
        Catalogo::SetFinPrograma([] { throw Fin{}; });
        // The form is modal, so its text is copied while it is open and the OK button is pressed
        // from here; without the click nothing would close it and the test could not go on.
        host.OnEveryModal("frmError", [this](forms::Form& f) {
            auto& e = static_cast<frmError&>(f);
            titulo = e.Caption();
            detalle = e.txtDetails.Text();
            e.cmdOk.UserClick();
        });
        // Two of the parameters are present for the whole suite. POSDOL is left out because the
        // tests vary it.
        Ptr("TIPCMA", 1, "DOL");
        Ptr("TIPTAX", 1, "G");
    }
    // The hook is taken away before the base is torn down, so that no later test gets a Fin from
    // it.
    void TearDown() override {
        Catalogo::SetFinPrograma(nullptr);
        PrgnDbBase::TearDown();
    }
    std::string titulo, detalle;
};

class InitPresGral : public testsupport::OnEngine<InitPresGralBase> {};

// In mode 0 the result carries an open cover row, which FinPresGral takes back, leaving the
// caller's handle empty. Mode 1 succeeds with the id "OTRA", which has no row, because it does not
// look for one.
TEST_P(InitPresGral, ReadsTheParametersAndTheCoverRow) {
    Ptr("POSDOL", 1, "N");
    Ddt();
    auto p = G::InitPresGral(0, kIddtPrgnChecks, nullptr);
    EXPECT_EQ(p.gTipcmaDol, "DOL");
    EXPECT_EQ(p.gTiptaxG, "G");
    EXPECT_EQ(p.gPosdol, "N");
    ASSERT_TRUE(p.gRsDDT);
    EXPECT_EQ(p.gRsDDT->Value("IDDT").ToString(), kIddtPrgnChecks);
    G::FinPresGral(0, p.gRsDDT);
    EXPECT_FALSE(p.gRsDDT);
    // Mode 1 reads no cover row.
    EXPECT_FALSE(G::InitPresGral(1, "OTRA", nullptr).gRsDDT);
}

// A POSDOL whose value is X is reported exactly like one that is absent, so an unacceptable value
// counts as a missing parameter. The third case has a good parameter and no cover row, and gets
// the message about the declaration instead.
TEST_P(InitPresGral, AMissingParameterOrCoverRowEndsTheProgram) {
    struct Caso {
        const char* posdol;  // nullptr: no PTR row
        bool ddt;
        const char* parametro;
    };
    const Caso casos[] = {
        {nullptr, true, "ERROR: No se encuentra el registro PTR:POSDOL"},
        {"X", true, "ERROR: No se encuentra el registro PTR:POSDOL"},
        {"S", false, "No esta el despacho"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.parametro);
        tdb.Exec("DELETE FROM PTR WHERE CTPT = 'POSDOL'");
        tdb.Exec("DELETE FROM DDT");
        if (c.posdol) Ptr("POSDOL", 1, c.posdol);
        if (c.ddt) Ddt();
        // The fatal path of the case before may have left the connection closed, so it is opened
        // again when needed; otherwise the next call could fail for that reason and not for the
        // one under test.
        ASSERT_TRUE(db->Connection()->State() != ado::adStateClosed || db->OpenDB(""));
        // Emptied so that the searches below cannot match the text of the previous case.
        detalle.clear();
        EXPECT_THROW(G::InitPresGral(0, kIddtPrgnChecks, nullptr), Fin);
        EXPECT_EQ(titulo, "Error Fatal de Acceso a Datos");
        EXPECT_NE(detalle.find("Función: InitPresGral"), std::string::npos) << detalle;
        // The details must hold the error number, 0 here, followed by the message, besides the
        // name of the function that failed.
        EXPECT_NE(detalle.find(std::string(":  0: ") + c.parametro), std::string::npos) << detalle;
    }
}

// The declaration this workstation took, its cover row deleted meanwhile by another
// workstation of the office: the budget's read raises the loss's refusal (the command's
// box ends the declaration), not the fatal data error. On the file, one installation's,
// a missing row is still a data fault.
TEST_P(InitPresGral, ACoverRowAnotherWorkstationDeletedIsTheLossNotAFatalError) {
    // POSDOL is valid and Ddt() is not called, so the absent cover row is the one thing left that
    // can stop the read.
    Ptr("POSDOL", 1, "N");
    coretest::Instalaciones in;
    in.Instala(later::Farlo::TekalId, [] { return std::string("TK-PRUEBA"); });
    // The declaration is made the current one and marked as this workstation's own; the read can
    // be refused as a loss only against such a mark.
    Globales::gIddt = kIddtPrgnChecks;
    MarcaPropia::Cerca(kIddtPrgnChecks);
    titulo.clear();
    bool rechazo = false;
    // Both outcomes are caught and kept in flags, so the mark and the global id are cleared before
    // the expectations and do not reach other tests.
    try {
        G::InitPresGral(0, kIddtPrgnChecks, nullptr);
    } catch (const rt::Error& e) {
        rechazo = MarcaPropia::EsRechazo(e);
    } catch (const Fin&) {
    }
    MarcaPropia::Quita();
    Globales::gIddt.clear();
    // On the server the refusal is raised and no error form appears, so the title stays empty. On
    // the file the fatal form is shown and the call leaves through Fin, so rechazo stays false.
    EXPECT_EQ(rechazo, tdb.OnServer());
    EXPECT_EQ(titulo, tdb.OnServer() ? "" : "Error Fatal de Acceso a Datos");
}

// Supplies what the writers take as input: a stored cover row, the certificate document codes, and
// a budget state whose lists the tests fill line by line.
class EscritoresBase : public PrgnDbBase {
  protected:
    using PrgnDbBase::PrgnDbBase;
    void SetUp() override {
        PrgnDbBase::SetUp();
        Ddt();
        // Certificate codes are reached in two steps: a CODDOC option gives an internal code, and
        // DOC turns that into the stored one, such as 4 to CI0 to CERT0. The validity from 2000 to
        // 2100 keeps the operation date inside the range.
        for (auto [opcion, interno, codigo] :
             {std::tuple{4, "CI0", "CERT0"}, std::tuple{5, "CIB", "CERTB"},
              std::tuple{6, "CI1", "CERT1"}}) {
            Ptr("CODDOC", opcion, interno);
            tdb.Insert("DOC", {{"CDOC", codigo},
                               {"CDOCINT", interno},
                               {"DDOCINI", rt::Date(2000, 1, 1)},
                               {"DDOCFIN", rt::Date(2100, 1, 1)}});
        }
        for (const char* c :
             {"Año", "Cuenta", "Medio", "Número", "Importe a Afectar", "Importe en Dolares"})
            subCta.AddColumn(c);
        for (const char* c : {"Garantia", "Motivo", "Monto", "Monto Invisible"}) gar.AddColumn(c);
        for (const char* c : {"Garantia", "valor"}) cert.AddColumn(c);
        for (const char* c : {"Documento", "Descripción", "Presencia", "Referencia", "Valor"})
            dvd.AddColumn(c);
        // The state only points to the four list views, which belong to the fixture; a test
        // changes a writer's input by editing the view.
        e.iddtext = kIddtPrgnChecks;
        e.iddt = kIddtPrgnChecks;
        e.nddtimmioe = "30111111118";
        e.gTotPag = rt::Decimal::Parse("1234.56");
        e.gTotGar = rt::Decimal::Parse("78.9");
        e.gTipcmaDol = "DOL";
        e.LvSubCta = &subCta;
        e.LVGar = &gar;
        e.LstCertInsp = &cert;
        e.lstDVD = &dvd;
    }
    // The first text becomes the item and the others its subitems from index 1, so the texts must
    // follow the order of the columns and there must be at least one.
    static void Linea(forms::ListView& l, std::vector<std::string> textos) {
        auto& item = l.AddItem(textos[0]);
        for (size_t i = 1; i < textos.size(); ++i) item.SetSubItem(int(i), textos[i]);
    }
    // The rows of a query, columns joined by "|".
    std::vector<std::string> Filas(const std::string& sql) {
        std::vector<std::string> r;
        auto rs = tdb.Query(sql);
        while (!rs->Eof()) {
            std::string f;
            for (long i = 0; i < rs->Fields().Count(); ++i) {
                const rt::Variant v = rs->Fields()[i].Value();
                // Null is spelled out to tell it from an empty text, a difference several
                // expectations rely on. Decimal values come out with a comma, so 1234.56 reads
                // "1234,56".
                f += (i ? "|" : "") + (v.IsNull() ? std::string("<null>") : v.ToString());
            }
            r.push_back(f);
            rs->MoveNext();
        }
        return r;
    }
    forms::ListView subCta{"LvSubCta"}, gar{"LVGar"}, cert{"LstCertInsp"}, dvd{"lstDVD"};
    G::EstadoPresup e;
};

class Escritores : public testsupport::OnEngine<EscritoresBase> {};

// The row stored beforehand has an amount of 1 and must give way to a single row with the total,
// 1234,56. Issue, DLIQMIM and DLIQETA dates take the operation date, while DLIQVTO and DLIQFAL
// stay null.
TEST_P(Escritores, LiqHoldsItsTwentyFourColumns) {
    for (auto [g, o, c] : {std::tuple{"TIPDOC", 2, "DT"}, std::tuple{"AUTMAN", 0, "AM"},
                           std::tuple{"ETACPT", 1, "EC"}, std::tuple{"MOTLIQ", 1, "ML"},
                           std::tuple{"TRAPEN", 0, "TP"}})
        Ptr(g, o, c);
    tdb.Insert("LIQ", {{"ILIQ", kIddtPrgnChecks}, {"MLIQ", rt::Decimal(1)}});
    G::GrabaLIQ(e);
    EXPECT_EQ(
        Filas("SELECT CLIQEXE, CLIQBUR, CLIQTYPDEC, NLIQSEQ, CLIQLTECLE, ILIQ, ILIQEXT, "
              "CLIQIMPEXP, CLIQDSP, CLIQTIPREF, CLIQDOCREF, CLIQNUMEXP, CLIQIMP, CLIQAUT, "
              "DLIQEMI, DLIQVTO, DLIQMIM, CLIQETA, DLIQETA, CLIQMON, MLIQ, MLIQGAR, CLIQMOTLIQ, "
              "CLIQTRAPEN, DLIQFAL FROM LIQ"),
        (std::vector<std::string>{
            "26|001|IC04|123|K|26001IC04000123K|26001IC04000123K|30111111118|20123456789|DT|"
            "26001IC04000123K|<null>|I|AM|15/03/2026|<null>|15/03/2026|EC|15/03/2026|DOL|"
            "1234,56|78,9|ML|TP|<null>"}));
}

// The list holds amounts as text in local form, and they are stored as numbers: "1.234,50" loses
// its thousands point and becomes 1234,5. The VIEJO and VIEJA rows must be gone afterwards.
TEST_P(Escritores, PaymentAndGuaranteeLinesReplaceTheStoredOnes) {
    tdb.Insert("LPP", {{"IDDT", kIddtPrgnChecks}, {"CLPPBOL", "VIEJO"}});
    tdb.Insert("LGP", {{"IDDT", kIddtPrgnChecks}, {"CLGPGAR", "VIEJA"}});
    Linea(subCta, {"2026", "CTA1", "EF", "B-1", "1.234,50", "10,25"});
    Linea(gar, {"G-77", "M1", "40,05", "40,05"});
    G::GrabaLPP(e);
    G::GrabaLGP(e);
    EXPECT_EQ(Filas("SELECT CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, MLPPIMPPAG, MLPPIMPCON "
                    "FROM LPP"),
              (std::vector<std::string>{"2026|CTA1|EF|B-1|1234,5|10,25"}));
    EXPECT_EQ(Filas("SELECT CLGPGAR, CLGPMOT, MLGPIMPGAR FROM LGP"),
              (std::vector<std::string>{"G-77|M1|40,05"}));
    // An empty list still deletes what was stored, so removing the last payment line on screen
    // also removes it from LPP.
    subCta.Clear();
    G::GrabaLPP(e);
    EXPECT_TRUE(Filas("SELECT * FROM LPP").empty());
}

// Entries of rSuf are stored with S and those of rInfCom with D, repeated names included. The D
// row for SEGURO-TOTAL turns 1234.56 into 1234,56, but a value that already has a comma is kept,
// and so are 1.5 under OTRA and the S row. The document code loses its trailing spaces and keeps
// the leading one.
TEST_P(Escritores, CoverResultsAreStoredAsTheTariffCallAnswered) {
    e.rSuf = {{"SEGURO-TOTAL", "1234.56"}};
    e.rInfCom = {{"SEGURO-TOTAL", "1234.56"}, {"SEGURO-TOTAL", "1.234,56"}, {"OTRA", "1.5"}};
    e.rMsgs = {{"A1", ""}, {"B2", ""}};
    e.cArtCirvis = "R";
    e.cArtRegla = "RG1";
    Linea(dvd, {"Factura", "Desc", "S", "F-1", " FACT  "});
    G::GrabaInfCplCaratula(e);
    G::GrabaDocsCaratula(e);
    G::GrabaMensajesDDT(e);
    EXPECT_EQ(
        Filas("SELECT NART, ICPLDIF, CCPL, MCPL FROM CPL ORDER BY ROWID"),
        (std::vector<std::string>{"0000|S|SEGURO-TOTAL|1234.56", "0000|D|SEGURO-TOTAL|1234,56",
                                  "0000|D|SEGURO-TOTAL|1.234,56", "0000|D|OTRA|1.5"}));
    EXPECT_EQ(Filas("SELECT NART, CDVDDOC, CDVDPRSDOC, LDVDREFDOC FROM DVD"),
              (std::vector<std::string>{"0000| FACT|S|F-1"}));
    // Message codes are joined with an @ after each, the last included: A1 and B2 give "A1@B2@".
    EXPECT_EQ(Filas("SELECT LDDTTXT, CDDTCIRCAR, CDDTREGLA FROM DDT"),
              (std::vector<std::string>{"A1@B2@|R|RG1"}));
    // With no messages the column goes back to null, so the text of an earlier call does not
    // linger.
    e.rMsgs.clear();
    G::GrabaMensajesDDT(e);
    EXPECT_EQ(Filas("SELECT LDDTTXT FROM DDT"), (std::vector<std::string>{"<null>"}));
}

// Replaces the three later steps with recorders to check their order and the id and article they
// receive. Marks run first, and their answer decides whether rules and messages follow; article
// 0000 stands for the cover.
TEST_P(Escritores, ARefusedMarksCheckStoresNoRulesNorMessages) {
    items::CAraCallCampos item;
    e.gAraCall = &item;
    e.rSuf = {{"S1", "1"}};
    for (bool marcas : {true, false}) {
        SCOPED_TRACE(marcas);
        std::vector<std::string> llamadas;
        const auto registra = [&](const char* nombre, bool r) {
            return [&llamadas, nombre, r](items::CAraCallCampos&, const std::string& iddt,
                                          const std::string& nart) {
                llamadas.push_back(std::string(nombre) + " " + iddt + " " + nart);
                return r;
            };
        };
        later::CMarcarDesp::ActualizaMarcas.Install(registra("marcas", marcas));
        later::CMarcarDesp::ActualizaReglas.Install(registra("reglas", true));
        later::CMsgDesp::ActualizaMsgs.Install(registra("mensajes", true));
        G::GrabaResultadosCaratula(e);
        const std::string sufijo = std::string(" ") + kIddtPrgnChecks + " 0000";
        std::vector<std::string> esperadas = {"marcas" + sufijo};
        if (marcas) {
            esperadas.push_back("reglas" + sufijo);
            esperadas.push_back("mensajes" + sufijo);
        }
        EXPECT_EQ(llamadas, esperadas);
    }
    // S1 appears twice because each pass adds its own row: CPL is written even when the marks are
    // refused, and this writer does not delete earlier rows.
    EXPECT_EQ(Filas("SELECT CCPL FROM CPL"), (std::vector<std::string>{"S1", "S1"}));
    // The entries outlive the test, and the recorders still in them refer to a vector that no
    // longer exists, so they must be emptied.
    later::CMarcarDesp::ActualizaMarcas.Install(nullptr);
    later::CMarcarDesp::ActualizaReglas.Install(nullptr);
    later::CMsgDesp::ActualizaMsgs.Install(nullptr);
}

// Each certificate is stored as present, under CERT0 when its value is 0 and under CERT1 when it
// is 1. With value 1 there is one more row, CERTB marked N with an empty reference, and it is
// added once for the two certificates, not once per line.
TEST_P(Escritores, CertificatesAreStoredByTheirValue) {
    struct Caso {
        const char* nombre;
        std::vector<std::vector<std::string>> lineas;
        std::vector<std::string> dvd;
    };
    const std::vector<Caso> casos = {
        {"all 0",
         {{"1-97-000001-8", "0"}, {"1-97-000003-0", "0"}},
         {"CERT0|S|1-97-000001-8", "CERT0|S|1-97-000003-0"}},
        {"two with value 1",
         {{"1-97-000001-8", "1"}, {"1-97-000003-0", "1"}},
         {"CERT1|S|1-97-000001-8", "CERT1|S|1-97-000003-0", "CERTB|N|"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        cert.Clear();
        for (const auto& l : c.lineas) Linea(cert, l);
        G::GrabaCertInsp(e);  // replaces the certificates stored before
        EXPECT_EQ(Filas("SELECT CDVDDOC, CDVDPRSDOC, LDVDREFDOC FROM DVD WHERE NART = '0000' "
                        "ORDER BY ROWID"),
                  c.dvd);
        // The comparison is made through std::string so that it looks at the text and not at the
        // two pointers.
        EXPECT_EQ(G::HayCertInspValor(cert), c.nombre == std::string("two with value 1"));
    }
}

// The first call finds no TPR row and creates one, with ITIT null. The second finds it and changes
// the rate from 1,5 to 2, leaving a single row.
TEST_P(Escritores, RateAndCoverAmountsAreStored) {
    e.mDdtBasImp = rt::Decimal::Parse("500.5");
    e.mDdtSen = rt::Decimal::Parse("12");
    e.cArtRegla = "RG2";
    G::GrabaCotizTPR(e, rt::Decimal::Parse("1.5"));
    EXPECT_EQ(Filas("SELECT IDDT, MTPRCOTIZ, ITIT FROM TPR"),
              (std::vector<std::string>{std::string(kIddtPrgnChecks) + "|1,5|<null>"}));
    G::GrabaCotizTPR(e, rt::Decimal::Parse("2"));
    EXPECT_EQ(Filas("SELECT MTPRCOTIZ FROM TPR"), (std::vector<std::string>{"2"}));
    G::ActualizaMontosDDT(e);
    EXPECT_EQ(Filas("SELECT MDDTBASIMP, MDDTSEN, CDDTREGLA FROM DDT"),
              (std::vector<std::string>{"500,5|12|RG2"}));
}

// The row is chosen by the order of storing, not by whether it already has a rate: A receives 1,5
// both when it held 1 and when it was null, and B keeps what it had.
TEST_P(Escritores, TheRateGoesToTheDeclarationsFirstTprRowOnly) {
    const std::string id = kIddtPrgnChecks;
    // The rates of its two rows in the order they were stored, and after the writer.
    const std::vector<std::pair<std::vector<rt::Variant>, std::vector<std::string>>> casos = {
        {{rt::Decimal(1), rt::Null}, {id + "|A|1,5", id + "|B|<null>"}},
        {{rt::Null, rt::Decimal(1)}, {id + "|A|1,5", id + "|B|1"}},
    };
    for (const auto& caso : casos) {
        const std::vector<rt::Variant>& antes = caso.first;
        tdb.Exec("DELETE FROM TPR");
        // On the server the second row lies ahead of the first in the table's space.
        tdb.InFreedSpace(
            "TPR", "IDDT",
            [&] {
                tdb.Insert("TPR", {{"IDDT", id}, {"MTPRCOTIZ", antes[0]}, {"ITIT", "A"}});
            },
            [&] {
                tdb.Insert("TPR", {{"IDDT", id}, {"MTPRCOTIZ", antes[1]}, {"ITIT", "B"}});
            });
        // A row of another declaration, whose 7 must survive, shows that the update is limited to
        // the given id.
        tdb.Insert("TPR", {{"IDDT", "26001IC04000999X"}, {"MTPRCOTIZ", rt::Decimal(7)}});
        G::GrabaCotizTPR(e, rt::Decimal::Parse("1.5"));
        EXPECT_EQ(
            Filas("SELECT IDDT, ITIT, MTPRCOTIZ FROM TPR WHERE IDDT = '" + id + "' ORDER BY rowid"),
            caso.second);
        EXPECT_EQ(Filas("SELECT MTPRCOTIZ FROM TPR WHERE IDDT <> '" + id + "'"),
                  (std::vector<std::string>{"7"}));
    }
}

// The certificate's value is not a number, so GrabaCertInsp throws after the other writers have
// made their changes. The payment line and the old LPP and LIQ rows make sure there is something
// to undo.
TEST_P(Escritores, AFailureInTheLastWriterLeavesEveryTableAsBefore) {
    tdb.Insert("LPP", {{"IDDT", kIddtPrgnChecks}, {"CLPPBOL", "VIEJO"}});
    tdb.Insert("LIQ", {{"ILIQ", kIddtPrgnChecks}});
    Linea(subCta, {"2026", "CTA1", "EF", "B-1", "1,00", "0,00"});
    Linea(cert, {"1-97-000001-8", "no es un número"});
    // Whole rows are compared, in the tables that the calls below write, before and after the
    // attempt.
    const auto antes = [&] {
        return std::vector<std::vector<std::string>>{
            Filas("SELECT * FROM LPP"), Filas("SELECT * FROM LGP"), Filas("SELECT * FROM LIQ"),
            Filas("SELECT * FROM TPR"), Filas("SELECT * FROM DDT"), Filas("SELECT * FROM DVD")};
    };
    const auto inicial = antes();
    {
        // Confirma() is never reached, so leaving this block undoes the work. The block must close
        // before the second snapshot, which would otherwise be taken with the transaction still
        // open.
        CDataBase::Transaccion tr(*db);
        EXPECT_THROW(
            {
                G::GrabaLPP(e);
                G::GrabaLGP(e);
                G::GrabaLIQ(e);
                G::GrabaCotizTPR(e, rt::Decimal(1));
                G::ActualizaMontosDDT(e);
                G::GrabaCertInsp(e);
                tr.Confirma();
            },
            rt::Error);
    }
    EXPECT_EQ(antes(), inicial);
}

// Parameterised tests run only once their suite is instantiated; these lines do so for both
// engines, and a new suite needs its own.
TEKAL_ON_BOTH_ENGINES(PrgnDb);
TEKAL_ON_BOTH_ENGINES(InitPresGral);
TEKAL_ON_BOTH_ENGINES(Escritores);

}  // namespace
