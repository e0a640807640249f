// The total validation's cancellation check of one item's stored rows (DCN): every case of
// the message table runs on a fresh database with the test customs server on loopback, and
// the drawback cases read back the batch log and the DBK rows the check leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "items/BatchFnc.h"
#include "rt/date.h"
#include "rt/folders.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_cancelaciones.h"
#include "testsupport/customs_dbk.h"
#include "testsupport/item_fixtures.h"
#include "valcanc.h"

namespace {

namespace canc = testsupport::cancelaciones;

// Stored with its zeros, as the rows of DCN, SRG and DBK hold it; the services and the log text
// get the plain 1.
constexpr const char* kNart = "0001";
constexpr const char* kCtcValcancbatch = "CTC000000000001";

std::string ConLetraValcancbatch(const std::string& quince) {
    return quince + Catalogo::LetraControl(quince);
}
// Cancelled declarations by destination type; sd_canc answers each as an IT01 line.
std::string Suspensiva(int n) {
    // n must be a single digit: the prefix has fourteen characters and the control letter is
    // computed on fifteen.
    return ConLetraValcancbatch("23001SUSB00013" + std::to_string(n));
}
std::string Asociada() {
    return ConLetraValcancbatch("23001ECB1000140");
}
// The id carries IT01 in characters 6 to 9, but SetUp scripts its reply with type ECB1. The two
// need not agree, and a case that depends on the type has to look at both.
std::string Otra() {
    return ConLetraValcancbatch("23001IT01000141");
}
std::string RechazadaValcancbatch() {
    return ConLetraValcancbatch("23001IT01000142");
}
// These ids go to the drawback service. A line without Acepta or Rechaza is accepted: the writer
// cases script neither and still get as far as the writers.
std::string Dbk(int n) {
    return ConLetraValcancbatch("23001DBKI00015" + std::to_string(n));
}

// There is no form here. A case writes DCN rows, and the check reads them back and answers through
// its result and mensaje. The two drawback writers are replaced by small ones that really insert,
// so that a rollback can be seen in the tables.
class BatchBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        // The reference rows in a few statements: the cases differ in what they add.
        testsupport::FilasDeReferencia filas(tdb);
        testsupport::LineasCancelacion(filas);
        canc::Responde(servicios);
        db->SetOperDate(canc::kHoy);
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        // The check writes its log to this path and Log() reads the same global, so both follow if
        // it changes.
        Globales::gPathBatchLog = (rt::folders::Install() / "BATCHLOG.LOG").string();
        for (int n : {157, 158, 1067, 2218, 6005, 6006, 9204})
            filas.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        valcanctest::TiposDeLosCasos(filas);
        filas.TipoDestino("SUSB", "E1", "E2");
        // The code that the drawback check stamps into CDCNETA of the rows it handled; the mixed
        // drawback case counts on finding EC1 there.
        filas.FilaPtr("TIPECA", "EC1");
        // Has to come before the update of SAL1, which needs the row to exist.
        filas.Send();
        tdb.Exec("UPDATE STA SET CSTASAL = 'S' WHERE ISTA = 'SAL1'");
        // The reply's destination type is one the own type may cancel.
        const std::pair<std::string, const char*> respuestas[] = {{Suspensiva(1), "IT01"},
                                                                  {Suspensiva(2), "IT01"},
                                                                  {Asociada(), "ECB1"},
                                                                  {Otra(), "ECB1"}};
        // Both suspensive ids are answered as IT01, the associated and the other declaration as
        // ECB1. Only item 1 and subitem 1 are scripted, the numbers Fila stores as "0001".
        for (const auto& [id, tipo] : respuestas)
            servicios.Responde(
                "sd_canc", {id, "1", "1"},
                testsupport::Ok({{tipo, "CANC", "10001", "31/12/2024", canc::kPosicion, "", "N",
                                  "100.5", "7", canc::kCuit}}));
        servicios.Responde("sd_canc", {RechazadaValcancbatch(), "1", "1"},
                           testsupport::Err("La destinación está anulada"));
        suplentes.Instala(instala);
        // Stands in for the DBK writer of the program. It captures this, so the case can switch it
        // to failure through grabaDbk after it is installed.
        instala.Instala(
            later::DrawBack::GrabaDBK,
            [this](const std::string& idbk, const std::string& arte, const std::string& apu,
                   int16_t arti, int16_t sbti, const std::string& ncm, const std::string& tax1,
                   const rt::Decimal& m1, const std::string& tax2, const rt::Decimal& m2,
                   std::string&) {
                // False is the writer's sign of failure; the check turns it into "Errores en Draw
                // Back - DBK".
                if (!grabaDbk) return false;
                // One accepted line leaves two rows, one for each tax and its amount. Item and
                // subitem get three zeros in front, so 1 becomes "0001"; that gives four
                // characters for one-digit numbers only.
                for (const auto& [tax, monto] : {std::pair{tax1, m1}, {tax2, m2}})
                    // The program's connection, inside the check's transaction.
                    Globales::DataBase().ExecuteSQL(
                        "INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, CDBKNCM,"
                        " CDBKTAX, MDBKTAX) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                        {rt::Variant(idbk), rt::Variant(arte), rt::Variant(apu),
                         rt::Variant("000" + std::to_string(arti)),
                         rt::Variant("000" + std::to_string(sbti)), rt::Variant(ncm),
                         rt::Variant(tax), rt::Variant(monto)});
                return true;
            });
        instala.Instala(
            later::DrawBack::GrabaTDB,
            [this](const std::string& iddte, const std::string& narte, const std::string& exti,
                   const std::string& iddti, const std::string& narti, const std::string& sbti,
                   const std::string&, const rt::Decimal&, const rt::Decimal&, const rt::Decimal&,
                   const std::string&, const rt::Decimal&, const std::string&, int16_t) {
                // Fails apart from the DBK writer, so a case can let the first writer succeed and
                // stop at the second.
                if (!grabaTdb) return false;
                Globales::DataBase().ExecuteSQL(
                    "INSERT INTO TDB (ITDBIDDTE, NTDBARTE, ITDBEXTI, NTDBARTI, NTDBSBTI)"
                    " VALUES (?, ?, ?, ?, ?)",
                    {rt::Variant(iddte), rt::Variant(narte), rt::Variant(exti), rt::Variant(narti),
                     rt::Variant(sbti)});
                // Noted only after the insert has gone through, so the list holds the internal ids
                // of the rows really written.
                tdbInternos.push_back(iddti);
                return true;
            });
        EnCurso("CANP");
    }
    void TearDown() override {
        // Both writers hold a pointer to this fixture. They must be taken out while it is alive,
        // or a later call would use a dead object.
        instala.Quita();
        servertest::Servidor::TearDown();
    }

  public:
    using coretest::CoreDb::tdb;
    using servertest::Servidor::server;
    using servertest::Servidor::servicios;

    // Changes the type in the database and in ista together. Valida passes ista to the check, so
    // setting only one of them would test a declaration that disagrees with its own type.
    void EnCurso(const std::string& tipo, const std::string& idal = "") {
        valcanctest::EnCurso(tdb, tipo, idal, canc::kCuit);
        ista = tipo;
    }
    // Stores one row for the declaration in course at this moment: IDCN is read from the global
    // here, so EnCurso has to be called first. Item and subitem are fixed, and rows of one case
    // differ by idApu.
    void Fila(const std::string& idApu, const std::string& cantidad,
              std::vector<std::pair<std::string, rt::Variant>> otras = {}) {
        std::vector<std::pair<std::string, rt::Variant>> v = {
            {"IDCN", Globales::gIddt},
            {"NDCNART", kNart},
            {"IDCNAPU", idApu},
            {"NDCNARTAPU", "0001"},
            {"NDCNSBTAPU", "0001"},
            {"IDCNESPNCE", canc::kPosicion},
            {"QDCNAPU", rt::Decimal::Parse(cantidad)}};
        // Only adds columns. Naming one of the seven above would list it twice in the INSERT
        // instead of replacing its value.
        for (auto& o : otras) v.push_back(o);
        std::string cols, marcas;
        std::vector<rt::Variant> valores;
        // Names, marks and values grow in the same pass, which keeps each value at the position of
        // its column.
        for (auto& [c, x] : v) {
            cols += (cols.empty() ? "" : ", ") + c;
            marcas += marcas.empty() ? "?" : ", ?";
            valores.push_back(x);
        }
        tdb.Exec("INSERT INTO DCN (" + cols + ") VALUES (" + marcas + ")", valores);
    }
    // mensaje is the check's output as well as an argument: the text of a failure is found there
    // afterwards, and no box is shown.
    bool Valida() {
        return BatchFnc::ValidaCancelacionesBatch(kNart, ista, declarada, canc::kPosicion, "07",
                                                  cStaDbk, tipoItem, ctc, "AR", "AR", 1, "07", 1,
                                                  "1", "", mensaje);
    }
    // Every row of the batch log, "ID/OPERAC/ERRNRO/ERRDESC".
    std::vector<std::string> Log() {
        std::vector<std::string> filas;
        // No file counts as an empty log, so the helper can also be used when nothing was written.
        if (!std::filesystem::exists(Globales::gPathBatchLog)) return filas;
        auto rs = ado::Recordset::Create();
        // The log is a recordset saved to disk, so it is opened by file name with adCmdFile and
        // without a connection.
        rs->Open(Globales::gPathBatchLog, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic,
                 ado::adCmdFile);
        for (; !rs->Eof(); rs->MoveNext())
            filas.push_back(rs->Value("ID").ToString() + "/" + rs->Value("OPERAC").ToString() +
                            "/" + rs->Value("ERRNRO").ToString() + "/" +
                            rs->Value("ERRDESC").ToString());
        return filas;
    }
    // A DBK row an earlier save left for the item's line of that cancelled declaration.
    void DbkAnterior(const std::string& apu) {
        // The tax "OLD" tells this row from those the replaced writer inserts. No amount is given,
        // so Dbks() shows it as "OLD=0".
        tdb.Insert("DBK", {{"IDBK", Globales::gIddt},
                           {"NDBKARTE", kNart},
                           {"IDBKAPU", apu},
                           {"NDBKARTI", "0001"},
                           {"NDBKSBTI", "0001"},
                           {"CDBKTAX", "OLD"}});
    }
    // The DBK rows of a cancelled declaration, "tax=amount" in order.
    std::vector<std::string> Dbks(const std::string& apu) {
        std::vector<std::string> r;
        ado::RecordsetPtr rs;
        // Ordering by rowid keeps the order of insertion, so the first tax of a line comes before
        // the second.
        Globales::DataBase().GetRs(
            "SELECT CDBKTAX, MDBKTAX FROM DBK WHERE IDBKAPU = ? ORDER BY rowid", {rt::Variant(apu)},
            rs);
        // Normalized drops trailing zeros and NzDec turns a null amount into 0, which keeps the
        // expected strings short and the same however the amount was stored.
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(rs->Value("CDBKTAX").ToString() + "=" +
                        UtilFnc::NzDec(rs->Value("MDBKTAX")).Normalized().ToString());
        return r;
    }

    std::string ista;
    // The quantity the totals are held against unless a case changes it.
    rt::Decimal declarada = 10;
    std::string cStaDbk = "N";
    std::string tipoItem = "N";
    std::string mensaje = "0";
    CCtc ctc;
    bool grabaDbk = true, grabaTdb = true;
    std::vector<std::string> tdbInternos;
    valcanctest::Suplentes suplentes;
    testsupport::DrawBackDbk dbk{server};
    coretest::Instalaciones instala;
};

struct Caso {
    const char* nombre;
    std::function<void(BatchBase&)> prepara;
    bool resultado;
    // On a passing row the "0" is not compared.
    const char* mensaje;  // the message argument on return false
    std::function<void(BatchBase&)> verifica = {};
};

// With E3 the rows go to the drawback service. It opens a declaration, so it has to come before
// the first Fila of a case.
void Drawback(BatchBase& t) {
    t.EnCurso("CANP");
    t.cStaDbk = "E3";
}

const Caso kCasos[] = {
    {"an item of type D is not read",
     [](BatchBase& t) {
         t.tipoItem = "D";
         // sd_canc refuses this id, so a check that did ask about the row would return false.
         t.Fila(RechazadaValcancbatch(), "1");
     },
     true, "0"},
    {"a type neither suspensive nor exit passes with rows",
     [](BatchBase& t) {
         t.EnCurso("NOS1");
         t.Fila(RechazadaValcancbatch(), "1");
     },
     true, "0"},
    {"a suspensive type without rows: 6005", [](BatchBase&) {}, false, "6005 - Mensaje 6005"},
    {"unless it is in SINCTRL",
     [](BatchBase& t) { testsupport::FilaPtr(t.tdb, "SINCTRL", "CANP"); }, true, "0"},
    {"or carries NOCANCDIT under STAEXC",
     [](BatchBase& t) {
         testsupport::FilaPtr(t.tdb, "STAEXC", "CANP");
         // In the batch check the option is a row of SRG for the item, where the form keeps it in
         // a list.
         t.tdb.Insert("SRG", {{"ISRG", Globales::gIddt}, {"NART", kNart}, {"CSRG", "NOCANCDIT"}});
     },
     true, "0"},
    {"NOCANCDIT with rows: 2218",
     [](BatchBase& t) {
         testsupport::FilaPtr(t.tdb, "STAEXC", "CANP");
         t.tdb.Insert("SRG", {{"ISRG", Globales::gIddt}, {"NART", kNart}, {"CSRG", "NOCANCDIT"}});
         t.Fila(Otra(), "1");
     },
     false, "2218 - Mensaje 2218"},
    {"a drawback destination skips the missing-cancellations rule",
     [](BatchBase& t) { t.cStaDbk = "S"; }, true, "0"},
    {"a required certificate missing: 157",
     [](BatchBase& t) {
         t.EnCurso("CTC1");
         t.tdb.Exec("UPDATE STA SET CSTARCTC = 'S', CSTAQITEMC = 'Q2' WHERE ISTA = 'CTC1'");
         t.Fila(Otra(), "1");
     },
     false, "157 - Mensaje 157"},
    {"the certificate's unit differs: 158",
     [](BatchBase& t) {
         t.EnCurso("CTC1");
         t.ctc.SetICTC(kCtcValcancbatch);
         t.suplentes.cert.posNcm = std::string(canc::kPosicion).substr(0, 10);
         // The position agrees with the item, so only the unit is left to differ: 01 on the
         // certificate against the item's 07.
         t.suplentes.cert.uniMed = "01";
         t.Fila(Otra(), "1");
     },
     false, "158 - Mensaje 158"},
    {"sd_cansal without a route: the not-enabled text, not message 14",
     [](BatchBase& t) {
         t.EnCurso("SAL1");
         t.Fila(ConLetraValcancbatch("23001IC04000160"), "10");
         // With SRV empty no service has a route. That is told apart from a server that does not
         // answer, which is the next case and gives message 16.
         t.tdb.Exec("DELETE FROM SRV");
     },
     false, "SAL1 No está habilitado a cancelar IC04"},
    {"sd_cansal down: message 16 with sd_cansal",
     [](BatchBase& t) {
         t.EnCurso("SAL1");
         t.Fila(ConLetraValcancbatch("23001IC04000160"), "10");
         testsupport::Faults caida;
         // Far more drops than one check has requests, so trying again does not help either.
         caida.dropFirst = 99;
         t.server.SetFaults(caida);
     },
     false, "16 - Mensaje 16sd_cansal"},
    {"a weighting factor that is no number",
     [](BatchBase& t) {
         // The factor is stored as text in CDCNRESOL, so a value like this can reach the check and
         // must be refused there.
         t.Fila(Otra(), "1", {{"CDCNRESOL", "abc"}});
     },
     false,
     "Verificación de datos de las cancelaciones.El valor del campo 'Factor de ponderación' "
     "debe ser numérico."},
    {"a row refused by sd_canc: the server's text",
     [](BatchBase& t) { t.Fila(RechazadaValcancbatch(), "1"); }, false,
     "La destinación está anulada"},
    {"no row of the consumption group: 9204",
     [](BatchBase& t) {
         t.EnCurso("PRO1");
         t.cStaDbk = "E3";
         // The row's type DBKI is not in the consumption group of PRO1, and E3 does not exempt the
         // item from that rule.
         t.Fila(Dbk(1), "1");
     },
     false, "9204 - Mensaje 9204"},
    {"no row a change of regime may cancel: 482",
     [](BatchBase& t) {
         t.EnCurso("CNBS");
         t.Fila(Otra(), "1");
     },
     false, "482 - Mensaje 482"},
    {"a suspensive total 0,01 off passes",
     [](BatchBase& t) {
         t.EnCurso("IC04");
         t.Fila(Suspensiva(1), "4");
         // 4 + 6.01 = 10.01 against the declared 10 is still accepted; the next case makes 10.02
         // and is refused.
         t.Fila(Suspensiva(2), "6.01");
     },
     true, "0"},
    {"0,02 off: 6006",
     [](BatchBase& t) {
         t.EnCurso("IC04");
         t.Fila(Suspensiva(1), "4");
         t.Fila(Suspensiva(2), "6.02");
     },
     false, "6006 - Mensaje 6006"},
    {"no rows of a change-of-regime type with its associated declaration: 6005 temporal",
     [](BatchBase& t) {
         t.EnCurso("CNB2", Asociada());
         // SINCTRL lifts the plain 6005, so what answers is the separate rule for a type with an
         // associated declaration, whose text ends in "temporal".
         testsupport::FilaPtr(t.tdb, "SINCTRL", "CNB2");
     },
     false, "6005 - Mensaje 6005 temporal"},
    {"the associated total against the declared quantity",
     [](BatchBase& t) {
         t.EnCurso("CNB2", Asociada());
         // The associated total is 0.02 away from the declared 10 and fails.
         t.Fila(Asociada(), "10.02");
         t.Fila(Otra(), "10");
     },
     false, "6006 - Mensaje 6006"},
    {"agencies whose totals differ from the declared quantity",
     [](BatchBase& t) {
         t.EnCurso("SAL1");
         // SetUp scripts no sd_cansal reply here, so the case has to allow IC04 itself to get as
         // far as the totals. Then 9 is held against the declared 10.
         t.servicios.Responde("sd_cansal", {"SAL1", "IC04"}, testsupport::Ok());
         t.Fila(ConLetraValcancbatch("23001IC04000160"), "9");
     },
     false, "Las cantidades declaradas no coinciden con las declaraciones de terceros organismos"},
    {"one refused and one accepted drawback line",
     [](BatchBase& t) {
         Drawback(t);
         t.Fila(Dbk(1), "5", {{"CDCNEXPAPU", "EXP1"}, {"NDCNORDEN", 7}});
         t.Fila(Dbk(2), "3");
         // Both lines start with an old row. Afterwards the accepted line has only its two new
         // ones, while the refused line keeps the old one.
         t.DbkAnterior(Dbk(1));
         t.DbkAnterior(Dbk(2));
         t.dbk.Acepta(Dbk(1), "INT0000000000001", {"12.5", "3.25", "1", "2"});
         t.dbk.Rechaza(Dbk(2), "Imputación inexistente para la destinación");
     },
     false, "Errores en Cancelaciones",
     [](BatchBase& t) {
         // Only the refused line is logged. ERRNRO is empty, hence the two slashes in a row before
         // the server's text.
         EXPECT_EQ(
             t.Log(),
             (std::vector<std::string>{"0001/Draw Back - IddtApu: " + Dbk(2) +
                                       " - NartApu: 1 - IsbtApu: 1//Imputación inexistente para la "
                                       "destinación"}));
         EXPECT_EQ(t.Dbks(Dbk(1)), (std::vector<std::string>{"630=12.5", "632=3.25"}));
         EXPECT_EQ(t.Dbks(Dbk(2)), (std::vector<std::string>{"OLD=0"}));
         EXPECT_EQ(t.tdbInternos, (std::vector<std::string>{"INT0000000000001"}));
         // at() throws when no request was sent, where [0] would be undefined behaviour.
         const auto pedido = t.dbk.Pedidos().at(0);
         // The factor is empty because the row has none, and the last place repeats the quantity
         // 5.
         EXPECT_EQ(pedido[1], (std::vector<std::string>{Dbk(1), "1", "1", "5.000000", "EXP1", "7",
                                                        "", "5.000000"}));
         // Every row got through and is stamped.
         EXPECT_EQ(t.tdb
                       .Scalar("SELECT COUNT(*) FROM DCN WHERE CDCNETA = 'EC1' AND "
                               "DDCNETA IS NOT NULL")
                       .ToLong(),
                   2);
     }},
    {"an accepted line whose DCN row is gone: the walk's rewrites are undone",
     [](BatchBase& t) {
         Drawback(t);
         t.Fila(Dbk(1), "5");
         t.Fila(Dbk(2), "3");
         t.DbkAnterior(Dbk(1));
         t.instala.Instala(
             later::DrawBack::CallSdDbk,
             [&t](const std::string& cuit, const std::string& pos, const std::string& unidad,
                  const rt::Decimal& q, const std::string& proc, const ado::RecordsetPtr& pedido,
                  const ado::RecordsetPtr& respuesta, std::string& mensaje) {
                 // The row disappears while the service is being called, after the request has
                 // been built from it. The reply still accepts Dbk(2), but its DCN row can no
                 // longer be found when the result is written.
                 t.tdb.Exec("DELETE FROM DCN WHERE IDCNAPU = ?", {Dbk(2)});
                 return valcanctest::CallSdDbk(cuit, pos, unidad, q, proc, pedido, respuesta,
                                               mensaje);
             });
     },
     false, "Errores en Draw Back - DCN",
     [](BatchBase& t) { EXPECT_EQ(t.Dbks(Dbk(1)), (std::vector<std::string>{"OLD=0"})); }},
    {"the DBK writer fails",
     [](BatchBase& t) {
         Drawback(t);
         t.Fila(Dbk(1), "5");
         t.grabaDbk = false;
     },
     false, "Errores en Draw Back - DBK"},
    {"the TDB writer fails",
     [](BatchBase& t) {
         Drawback(t);
         t.Fila(Dbk(1), "5");
         // The DBK writer still works here, so the failure comes from the step after it and has
         // its own text.
         t.grabaTdb = false;
     },
     false, "Errores en Draw Back - TDB"},
    {"a file and order group of 3 and 4 against a share of 6: 1067",
     [](BatchBase& t) {
         Drawback(t);
         t.declarada = 3;
         // Both rows carry the same file and order, so they are added up: 3 + 4 = 7, over the
         // share of 6 that comes from the declared 3 with QIIM 2 and QETI 1.
         for (const auto& [n, q] : {std::pair{1, "3"}, {2, "4"}})
             t.Fila(Dbk(n), q,
                    {{"CDCNEXPAPU", "EXP9"},
                     {"NDCNORDEN", 4},
                     {"QIIM", rt::Decimal(2)},
                     {"QETI", rt::Decimal(1)}});
     },
     false, "1067 - Mensaje 1067 - Orden: 4 - Expediente: EXP9"},
    {"2 and 4 pass",
     [](BatchBase& t) {
         Drawback(t);
         t.declarada = 3;
         // 2 + 4 = 6 is exactly the share, so the limit itself is allowed.
         for (const auto& [n, q] : {std::pair{1, "2"}, {2, "4"}})
             t.Fila(Dbk(n), q,
                    {{"CDCNEXPAPU", "EXP9"},
                     {"NDCNORDEN", 4},
                     {"QIIM", rt::Decimal(2)},
                     {"QETI", rt::Decimal(1)}});
     },
     true, "0"},
};

class Mensajes : public testsupport::OnEngineWith<BatchBase, size_t> {};

TEST_P(Mensajes, ReturnsTheFirstFailure) {
    const Caso& c = kCasos[std::get<1>(GetParam())];
    SCOPED_TRACE(c.nombre);
    c.prepara(*this);
    EXPECT_EQ(Valida(), c.resultado);
    if (!c.resultado) {
        EXPECT_EQ(mensaje, c.mensaje);
    }
    // Holds for every row of the table: the batch check reports through its argument and must not
    // stop for a user.
    EXPECT_TRUE(host.Boxes().empty());
    if (c.verifica) c.verifica(*this);
}

// The range follows the table's size, and the test names follow the index, so adding a row at the
// end leaves the existing names alone.
TEKAL_ON_BOTH_ENGINES_WITH(
    Mensajes, [](const auto& info) { return std::to_string(info.index); },
    ::testing::Range<size_t>(0, std::size(kCasos)));

}  // namespace
