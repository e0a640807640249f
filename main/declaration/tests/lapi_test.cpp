// The import-licence conversions: the field checks of both forms, a conversion of each
// form over a retrieved origin (rewritten columns, cancellation rows, states), and the
// failures (490, 1103, 492, an error in the rewrite) that leave neither copy; beside another
// workstation's restore, done or refused whole.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/TekalInfo.h"
#include "core/later/Conversiones.h"
#include "core/later/Reimpresion.h"
#include "core/testing/base_caida.h"
#include "core/testing/caja_con_pista.h"
#include "core/testing/lanza_sin_servidor.h"
#include "declaration/FrmLapi.h"
#include "declaration/tests/seleccion_puesto.h"
#include "tables/testing/restauracion_ajena.h"

namespace {

using declaration::FrmLapi;

constexpr const char* kClave = "K240000000000123";  // the origin's internal key on the server
constexpr const char* kNuevoLapi = "24001IC04000001@";

const std::string& Origen() {
    static const std::string id = "24001EC01000123" + Catalogo::LetraControl("24001EC01000123");
    return id;
}

class LapiBase : public selecciontest::Seleccion {
  protected:
    using selecciontest::Seleccion::Seleccion;
    void SetUp() override {
        Seleccion::SetUp();
        Ptr("NUMCENT", 1, "N");
        Ptr("SINCTRLAD", 1, "EC02");
        for (int n : {200, 402, 410, 490, 492, 1103, 9106})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Sta("EC01", "S", "N");
        Sta("EC02", "S", "N");
        Sta("EC03", "N", "N");
        Sta("IC04", "N", "S");
        Sta("IC05", "N", "N");
        Gen();
        Instala(later::Reimpresion::TraeDeclaracion,
                [this](const std::string& id, const std::string& modo, std::string&, std::string&,
                       std::string&, std::string&) {
                    traidas.push_back(id + " " + modo);
                    if (escribe) Retrieved(id);
                    if (traida) traida();
                    return trae;
                });
    }
    void Gen() {
        tdb.Exec("DELETE FROM GEN");
        tdb.Insert("GEN", {{"ISTA", "IC04"},
                           {"CDDTPRD", "PRD4"},
                           {"DGENEFF", rt::Date(2000, 1, 1)},
                           {"DGENFIN", rt::Date(3001, 1, 1)}});
    }
    void Sta(const char* tipo, const char* ent, const char* sal) {
        tdb.Insert("STA", {{"ISTA", tipo},
                           {"CSTAENT", ent},
                           {"CSTASAL", sal},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)}});
    }
    // The rows the retrieval writes for an officialised declaration, held by this
    // installation as the retrieval stores it.
    void Retrieved(const std::string& id) {
        tdb.Insert("DDT", {{"IDDT", kClave},
                           {"IDDTEXT", id},
                           {"CDDTTEKALID", TekalInfo::GetTekalId()},
                           {"ISTA", "EC01"},
                           {"CDDTTYPDEC", "EC01"},
                           {"CDDTETA", "OFI"},
                           {"CDDTAGR", testsupport::kCuitB},
                           {"CDDTBUR", "002"},
                           {"ICPL", kClave},
                           {"IDVD", kClave},
                           {"ILIQ", kClave},
                           {"IBNF", kClave},
                           {"CDDTSTUSGG", "V"}});
        tdb.Insert("ART", {{"IDDT", kClave},
                           {"NART", "0001"},
                           {"NARTEXT", "0101"},
                           {"CARTSBITEM", "N"},
                           {"IESPNCE", "ESP1"},
                           {"QARTUNTDSP", rt::Decimal::Parse("10")},
                           {"NARTPRDFIN", "0009"},
                           {"CARTCIRVIS", "V"},
                           {"CARTREGLA", "R1"},
                           {"CARTETA", "V"}});
        tdb.Insert("ART", {{"IDDT", kClave},
                           {"NART", "0002"},
                           {"NARTEXT", "0102"},
                           {"CARTSBITEM", "S"},
                           {"IESPNCE", "ESP2"},
                           {"CARTETA", "V"}});
        for (auto [isbt, q] : {std::pair{"0000", "0"}, {"0001", "3"}, {"0002", "4"}})
            tdb.Insert("SBT", {{"IDDT", kClave},
                               {"NART", "0002"},
                               {"ISBT", isbt},
                               {"QSBTUNTDSP", rt::Decimal::Parse(q)}});
        tdb.Insert("CPL", {{"ICPL", kClave}, {"NART", "0000"}});
        tdb.Insert("DVD", {{"IDVD", kClave}, {"NART", "0001"}});
        tdb.Insert("SRG", {{"ISRG", kClave}, {"NART", "0001"}});
        // Rows the rewrite leaves under the origin's key.
        tdb.Insert("LIQ", {{"ILIQ", kClave}});
        tdb.Insert("BUL", {{"IDDT", kClave}, {"NBULLIG", int16_t{1}}});
        tdb.Insert("DCN", {{"IDCN", kClave}, {"NDCNART", "0001"}});
        tdb.Insert("CIB", {{"IDDT", kClave}, {"CCIBSTUIB", "V"}});
    }
    // Opens the form through the main window's entry, types and accepts.
    void Convierte(bool lapi, const std::string& tipo = "IC04") {
        host.OnModal(lapi ? "frmLAPI" : "frmLAPI2", [tipo](forms::Form& f) {
            auto& p = static_cast<FrmLapi&>(f);
            EXPECT_EQ(p.Caption(), "Conversión de declaración en definitiva");
            p.dqnLAPI_Ista.SetText(tipo);
            p.dqnLAPI_Dec.SetText(Origen());
            p.cmdAcept_Click();
            if (p.Visible()) p.cmdCancel_Click();
        });
        (lapi ? later::Conversiones::frmLAPI : later::Conversiones::frmLAPI2)(FMain::Principal());
    }
    // Rows anywhere under the origin's key or identifier, or under the new identifier.
    long Restos(const std::string& clave) {
        long n = tdb.Count("DDT", "IDDT = ?1 OR IDDTEXT = ?1", {clave});
        for (auto [t, c] : {std::pair{"ART", "IDDT"},
                            {"SBT", "IDDT"},
                            {"CPL", "ICPL"},
                            {"DVD", "IDVD"},
                            {"SRG", "ISRG"},
                            {"LIQ", "ILIQ"},
                            {"BUL", "IDDT"},
                            {"DCN", "IDCN"},
                            {"CIB", "IDDT"}})
            n += tdb.Count(t, std::string(c) + " = ?", {clave});
        return n;
    }
    // Types into the origin field (else the destination) and runs its check.
    static void Chequea(FrmLapi& f, bool origen, const std::string& texto, bool& cancel) {
        if (origen) {
            f.dqnLAPI_Dec.SetText(texto);
            f.dqnLAPI_Dec_ValidateText(cancel);
        } else {
            f.dqnLAPI_Ista.SetText(texto);
            f.dqnLAPI_Ista_ValidateText(cancel);
        }
    }
    std::vector<std::string> traidas;
    bool trae = true, escribe = true;
    std::function<void()> traida;  // what happens once the retrieval has written
};

class Lapi : public testsupport::OnEngine<LapiBase> {};

TEST_P(Lapi, TheFieldChecks) {
    struct Caso {
        bool lapi;
        bool origen;  // the origin field, else the destination
        std::string texto;
        std::string caja;  // "" accepted
    } casos[] = {
        {true, true, Origen(), ""},
        {true, true, "24001EC01000123A", "402 - Mensaje 402"},
        {true, true, "24002EC01000123" + Catalogo::LetraControl("24002EC01000123"),
         "9106 - Mensaje 9106"},
        {false, true, "24002EC01000123" + Catalogo::LetraControl("24002EC01000123"),
         "9106 - Mensaje 9106"},
        {false, true, "24002EC02000123" + Catalogo::LetraControl("24002EC02000123"), ""},
        {true, true, "24002EC02000123" + Catalogo::LetraControl("24002EC02000123"),
         "9106 - Mensaje 9106"},
        {true, true, "24001EC09000123" + Catalogo::LetraControl("24001EC09000123"),
         "410 - Mensaje 410"},
        {true, true, "24001EC03000123" + Catalogo::LetraControl("24001EC03000123"),
         "200 - Mensaje 200"},
        {true, false, "IC04", ""},
        {true, false, "IC09", "410 - Mensaje 410"},
        {false, false, "IC05", "200 - Mensaje 200"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto + (c.lapi ? " frmLAPI" : " frmLAPI2"));
        host.ClearRecord();
        FrmLapi f(c.lapi);
        bool cancel = false;
        Chequea(f, c.origen, c.texto, cancel);
        EXPECT_EQ(cancel, !c.caja.empty());
        if (c.caja.empty()) {
            EXPECT_TRUE(host.Boxes().empty());
        } else {
            ASSERT_EQ(host.Boxes().size(), 1u);
            EXPECT_EQ(host.LastBox().prompt, c.caja);
            EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra - Error");
        }
    }
    // The destination list: types with an exit at the operation date.
    std::string hoy;
    const std::string dia = db->DBDate(hoy);
    EXPECT_EQ(LAPI::ListaRegimenes(),
              "SELECT LSTA, ISTA FROM STA WHERE CSTASAL = 'S' AND DSTAEFF <= " + dia +
                  " AND DSTAFIN > " + dia + " ORDER BY ISTA, DSTAEFF");
}

TEST_P(Lapi, AConversionRewritesTheRetrievedOrigin) {
    Convierte(true);
    EXPECT_EQ(traidas, std::vector<std::string>{Origen() + " X"});
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, std::string("Se ha generado la declaración  : ") + kNuevoLapi);
    EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
    struct Caso {
        const char* tabla;
        std::string donde;
        long filas;
    } casos[] = {
        {"DDT",
         "IDDT = ?1 AND ICPL = ?1 AND ILIQ = ?1 AND IDVD = ?1 AND IDDTEXT = ?1 AND IBNF = ?1 "
         "AND ISTA = 'IC04' AND CDDTTYPDEC = 'IC04' AND CDDTEXE = '24' AND CDDTBUR = '001' AND "
         "NDDTSEQ = '000001' AND CDDTLTECLE = '@' AND CDDTAGR = '" +
             std::string(testsupport::kCuitA) +
             "' AND DDDTOFICIA = '2024-03-15 00:00:00' AND CDDTSTUBUL = 'I' AND "
             "CDDTSTUSGG = 'I' AND CDDTSTUDEV = 'I' AND CDDTPRD = 'PRD4' AND CDDTETA IS NULL AND "
             "CDDTTEKALID IS NULL",
         1},
        {"ART",
         "IDVD = ?1 AND ICPL = ?1 AND ISRG = ?1 AND IBNF = ?1 AND IDDT = ?1 AND IDDTAPU = ?2 AND "
         "NARTAPU = NART AND CARTETA = 'I' AND CARTSTUDEV = 'I' AND NARTPRDFIN IS NULL AND "
         "CARTCIRVIS IS NULL AND CARTREGLA IS NULL",
         2},
        {"SBT", "IDDT = ?1 AND ISBTREF = ISBT", 3},
        {"CPL", "ICPL = ?1", 1},
        {"DVD", "IDVD = ?1", 1},
        {"SRG", "ISRG = ?1", 1},
        {"DCN",
         "IDCN = ?1 AND NDCNART = '0001' AND IDCNAPU = ?2 AND NDCNARTAPU = '0101' AND "
         "NDCNSBTAPU = '0000' AND IDCNESPNCE = 'ESP1' AND QDCNAPU = 10",
         1},
        {"DCN",
         "IDCN = ?1 AND NDCNART = '0002' AND IDCNAPU = ?2 AND NDCNARTAPU = '0102' AND "
         "NDCNSBTAPU = '0001' AND IDCNESPNCE = 'ESP2' AND QDCNAPU = 3",
         1},
        {"DCN", "IDCN = ?1 AND NDCNART = '0002' AND NDCNSBTAPU = '0002' AND QDCNAPU = 4", 1},
        {"DCN", "IDCN = ?1", 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla + (" " + c.donde));
        const bool dos = c.donde.find("?2") != std::string::npos;
        EXPECT_EQ(tdb.Count(c.tabla, c.donde,
                            dos ? testsupport::TestDatabase::Values{kNuevoLapi, Origen()}
                                : testsupport::TestDatabase::Values{kNuevoLapi}),
                  c.filas);
    }
    EXPECT_EQ(Restos(kClave), 0);  // nothing of the origin is left
    EXPECT_EQ(tdb.Count("DDT", "IDDTEXT = ?", {Origen()}), 0);
}

TEST_P(Lapi, TheSecondFormSetsTheStatesAndBuildsNoCancellations) {
    Convierte(false);
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, std::string("Se ha generado la declaración  : ") + kNuevoLapi);
    EXPECT_EQ(host.LastBox().icon, 0);
    EXPECT_EQ(host.LastBox().title, "");
    EXPECT_EQ(tdb.Count("DDT",
                        "IDDT = ? AND CDDTSTUSGG = 'I' AND CDDTSTUBUL = 'I' AND "
                        "CDDTSTUDEV = 'I'",
                        {kNuevoLapi}),
              1);
    EXPECT_EQ(tdb.Count("ART", "IDDT = ? AND CARTETA = 'I' AND CARTSTUDEV = 'I'", {kNuevoLapi}), 2);
    EXPECT_EQ(tdb.Count("DCN"), 0);
    EXPECT_EQ(Restos(kClave), 0);
}

TEST_P(Lapi, FailuresLeaveNeitherCopy) {
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        std::vector<std::string> cajas;
    } casos[] = {
        {"no number",
         [&] {
             tdb.Exec("DELETE FROM PTR WHERE ctpt = 'NUMCENT'");
             host.Answer(forms::Answer::OK);
         },
         {"No existe mensaje de error(1058)", "490 - Mensaje 490"}},
        {"origin missing after the retrieval", [&] { escribe = false; }, {"1103 - Mensaje 1103"}},
        {"no cover rules for the type",
         [&] { tdb.Exec("DELETE FROM GEN"); },
         {"492 - Mensaje 492"}},
        {"an error in the rewrite",
         [&] { tdb.Refuse("LAPI_FALLA", "BEFORE UPDATE", "SBT", "", "falla inyectada"); },
         {"Error: "}},
        {"the retrieval fails", [&] { trae = false; }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        c.prepara();
        Convierte(true);
        ASSERT_EQ(host.Boxes().size(), c.cajas.size());
        for (size_t i = 0; i < c.cajas.size(); ++i)
            EXPECT_EQ(host.Boxes()[i].prompt.rfind(c.cajas[i], 0), 0u) << host.Boxes()[i].prompt;
        if (!trae) continue;  // the retrieval removes its own copy
        EXPECT_EQ(Restos(kClave), 0);
        EXPECT_EQ(Restos(kNuevoLapi), 0);
        EXPECT_EQ(tdb.Count("DDT", "IDDTEXT = ?", {Origen()}), 0);
        tdb.Unrefuse("LAPI_FALLA");
        tdb.Exec("DELETE FROM PTR WHERE ctpt = 'NUMCENT'");
        Ptr("NUMCENT", 1, "N");
        Gen();
        escribe = true;
    }
}

// Another workstation restores a backup of ART and DDT right after the retrieval has
// written the origin, and stops in its transaction once it has emptied ART, or DDT as well,
// while the broker's Aceptar goes on. The conversion waits for the whole restore and then
// converts the origin as the restore left it, or refuses it with 1103 when the backup lacks
// it; nothing of either copy is left half written. Before, beside the emptied ART the two
// ended with "deadlock detected" (the rewrite held the origin's cover and waited for its
// items, the restore held the items and came to the cover), and beside the emptied DDT the
// rewrite found no cover and said the declaration was generated, leaving its items without
// a cover, or nothing at all.
TEST_P(Lapi, BesideAnotherWorkstationsRestoreAConversionIsDoneOrRefusedWhole) {
    const std::string sinOrigen = tablastest::Archiva(tdb, "sinOrigen", {"ART", "DDT"});
    Retrieved(Origen());
    const std::string conOrigen = tablastest::Archiva(tdb, "conOrigen", {"ART", "DDT"});
    const struct {
        const std::string& archivo;
        const char* parada;  // the table the restore has emptied when it stops
        bool hecha;
    } rondas[] = {{conOrigen, "ART", true},
                  {conOrigen, "DDT", true},
                  {sinOrigen, "ART", false},
                  {sinOrigen, "DDT", false}};
    for (size_t r = 0; r < std::size(rondas); ++r) {
        SCOPED_TRACE(std::string(rondas[r].hecha ? "with" : "without") +
                     " the origin, stopped at " + rondas[r].parada);
        // What the last retrieval left beside its cover and items.
        for (const char* t : {"SBT", "CPL", "DVD", "SRG", "LIQ", "BUL", "DCN", "CIB"})
            tdb.Exec(std::string("DELETE FROM ") + t);
        host.ClearRecord();
        std::optional<tablastest::RestauracionAjena> otra;
        traida = [&] {
            otra.emplace(host, rondas[r].archivo, std::vector<std::string>{"ART", "DDT"},
                         rondas[r].parada);
            EXPECT_TRUE(otra->Parada());
        };
        Convierte(true);
        ASSERT_TRUE(otra);
        EXPECT_EQ(otra->Resultado(), "restaurada");
        const std::string nuevo =
            Catalogo::ArmaIddtext("24", "001", "IC04", static_cast<int32_t>(r + 1), "@");
        if (rondas[r].hecha) {
            EXPECT_EQ(host.BoxTexts(),
                      std::vector<std::string>{"Sistema Informático Novra|Se ha generado la "
                                               "declaración  : " +
                                               nuevo});
            EXPECT_EQ(tdb.Count("DDT", "IDDT = ?1 AND IDDTEXT = ?1 AND ISTA = 'IC04'", {nuevo}), 1);
            EXPECT_EQ(tdb.Count("ART", "IDDT = ? AND IDDTAPU = ?", {nuevo, Origen()}), 2);
            EXPECT_EQ(tdb.Count("DCN", "IDCN = ?", {nuevo}), 1);
        } else {
            EXPECT_EQ(
                host.BoxTexts(),
                std::vector<std::string>{"Sistema Informático Novra - Error|1103 - Mensaje 1103"});
            EXPECT_EQ(Restos(nuevo), 0);
        }
        EXPECT_EQ(Restos(kClave), 0);
        EXPECT_EQ(tdb.Count("DDT", "IDDTEXT = ?", {Origen()}), 0);
        traida = nullptr;
        if (HasFailure()) break;
    }
}

TEKAL_ON_BOTH_ENGINES(Lapi);

// A field left with the server stopped, both accepted before: the first leaving (Tab)
// shows one box with what to check and keeps the focus, the second (to the other field) lets it
// go with no box; "Aceptar" checks it again (one box, the form open), and once the server is
// back "Aceptar" checks it again and the rule refuses the value with its own message, the focus
// back in the field.
class LapiSinServidor : public testsupport::ServerOnly<LapiBase> {};

TEST_F(LapiSinServidor, AFieldLeftWithTheServerStoppedStopsOnceAndAceptarChecksItAgain) {
    const std::string ajena = "24002EC01000123" + Catalogo::LetraControl("24002EC01000123");
    struct Caso {
        bool origen;  // the origin field, else the destination
        std::string texto, mensaje;
    } casos[] = {
        {true, ajena, "9106 - Mensaje 9106"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        host.ClearRecord();
        host.OnModal("frmLAPI", [&](forms::Form& forma) {
            auto& f = static_cast<FrmLapi&>(forma);
            dorquin::Dorquin& campo = c.origen ? f.dqnLAPI_Dec : f.dqnLAPI_Ista;
            dorquin::Dorquin& otro = c.origen ? f.dqnLAPI_Ista : f.dqnLAPI_Dec;
            // Both fields accepted first, in their order.
            f.dqnLAPI_Ista.SetText("IC04");
            f.UserPressKey(forms::key::Tab);
            f.dqnLAPI_Dec.SetText(Origen());
            f.UserPressKey(forms::key::Tab);
            ASSERT_TRUE(host.Boxes().empty()) << testing::PrintToString(host.BoxTexts());
            campo.SetFocus();
            ASSERT_TRUE(campo.HasFocus()) << testing::PrintToString(host.BoxTexts());
            campo.SetText(c.texto);
            {
                coretest::BaseCaida caida;
                f.UserPressKey(forms::key::Tab);
                coretest::UnaCajaConLaPista(host);
                EXPECT_TRUE(campo.HasFocus());
                otro.SetFocus();
                EXPECT_FALSE(campo.HasFocus());
                EXPECT_TRUE(host.Boxes().empty()) << testing::PrintToString(host.BoxTexts());
                f.cmdAcept.UserClick();
                coretest::UnaCajaConLaPista(host);
                EXPECT_TRUE(f.Visible());
            }
            f.cmdAcept.UserClick();
            ASSERT_EQ(host.Boxes().size(), 1u) << testing::PrintToString(host.BoxTexts());
            EXPECT_EQ(host.LastBox().prompt, c.mensaje);
            EXPECT_TRUE(campo.HasFocus());
            EXPECT_TRUE(f.Visible());
            f.cmdCancel_Click();
        });
        later::Conversiones::frmLAPI(FMain::Principal());
    }
    EXPECT_TRUE(traidas.empty());
}

// Each field's check with the server stopped raises its error and shows no box; back, the
// rule answers with its own message.
TEST_F(LapiSinServidor, EachFieldsCheckRaisesTheServerOutOfReach) {
    const std::string ajena = "24002EC01000123" + Catalogo::LetraControl("24002EC01000123");
    struct Caso {
        bool origen;
        std::string texto, mensaje;
    } casos[] = {
        {true, ajena, "9106 - Mensaje 9106"},
        {false, "IC09", "410 - Mensaje 410"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        FrmLapi f(true);
        bool cancel = false;
        auto chequea = [&] { Chequea(f, c.origen, c.texto, cancel); };
        coretest::LanzaSinServidor(host, chequea);
        chequea();
        EXPECT_TRUE(cancel);
        ASSERT_EQ(host.Boxes().size(), 1u) << testing::PrintToString(host.BoxTexts());
        EXPECT_EQ(host.LastBox().prompt, c.mensaje);
    }
}

}  // namespace
