// The post-shipment cover's load, driven as the broker does from the main window over
// the scripted host, against the test customs server's reprint service: the refusals
// and their messages, the deadline warning, the officialisation cut, a declaration
// without items, a copy held by another workstation (while it is connected) or under
// another identifier on the file, and what a load shows.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/later/FPostCar.h"
#include "core/later/FPostItem.h"
#include "core/later/Farlo.h"
#include "core/later/Reimpresion.h"
#include "core/later/frmDecOfic.h"
#include "core/testing/apartado.h"
#include "core/testing/borrado_debido.h"
#include "declaration/BCompartido.h"
#include "postshipment/tests/postcar_puesto.h"
#include "tables/testing/restauracion_ajena.h"
#include "testsupport/otro_puesto.h"

namespace {

using postcartest::Botones;
using postcartest::ConLetra;
using postcartest::kExportacion;
using postcartest::kIddtExp;

class CargaPostBase;

// The engines a case stands for.
enum class Motor { Ambos, Servidor, Archivo };

struct CasoCarga {
    const char* nombre;
    std::function<void(CargaPostBase&, testsupport::DeclaracionNrec&)> prepara;
    std::string id;  // empty: the export declaration's
    std::vector<std::string> cajas;
    long pedidos;             // "sd_nrec" requests
    bool aceptado;            // the id field is no longer enterable
    std::string botones;      // enabled after the load
    long copias;              // DDT rows of the id while the form is open
    long trasCancelar;        // and after "&Cancelar"
    std::string estado = "";  // the status text left
    Motor motor = Motor::Ambos;
};
void PrintTo(const CasoCarga& c, std::ostream* os) {
    *os << c.nombre;
}

class CargaPostBase : public postcartest::Puesto {
  protected:
    using postcartest::Puesto::Puesto;

  public:
    testsupport::Reimpresiones& Nrec() { return nrec; }
    testsupport::TestDatabase& Tdb() { return tdb; }
    // Another workstation connected as `id` for the rest of the test.
    testsupport::OtroPuesto& Otro(const char* id) {
        otro = std::make_unique<testsupport::OtroPuesto>(tdb, id);
        return *otro;
    }

    // Runs a case and compares everything it shows and leaves.
    void Corre(const CasoCarga& c) {
        SCOPED_TRACE(c.nombre);
        // A case of the other engine only: nothing to run here.
        if (c.motor == (tdb.OnServer() ? Motor::Archivo : Motor::Servidor)) return;
        testsupport::DeclaracionNrec d = exportacion;
        if (c.prepara) c.prepara(*this, d);
        if (!d.iddtext.empty()) nrec.Agrega(d);
        const std::string id = c.id.empty() ? kExportacion : c.id;
        const size_t antes = nrec.Pedidos().size();
        host.ClearRecord();
        bool aceptado = false;
        std::string botones;
        long copias = -1;
        std::vector<std::string> cajas;
        Abre([&](FPostCar& f) {
            Escribe(f, id);
            cajas = Cajas();
            aceptado = f.AcIddtext.TypeUse() == dorquin::CK_TypeUse::TStriking;
            botones = Botones(f);
            copias = Ddt(id);
            EXPECT_EQ(f.LaMensajeDesc.Caption(), c.estado);
        });
        EXPECT_EQ(cajas, c.cajas);
        EXPECT_EQ(static_cast<long>(nrec.Pedidos().size() - antes), c.pedidos);
        EXPECT_EQ(aceptado, c.aceptado);
        EXPECT_EQ(botones, c.botones);
        EXPECT_EQ(copias, c.copias);
        EXPECT_EQ(Ddt(id), c.trasCancelar);
        EXPECT_TRUE(Globales::gIddt.empty());
    }

  protected:
    std::unique_ptr<testsupport::OtroPuesto> otro;
};

const std::string kError = "Sistema Informático Novra - Error|";

// A header reply naming another identifier: the retrieval stores it under that one.
void OtroIdentificador(CargaPostBase& p, testsupport::DeclaracionNrec&) {
    const auto& layout = testsupport::LayoutNrec("DDT");
    size_t pos = 0;
    while (layout[pos] != "IDDTEXT") ++pos;
    p.Nrec().Altera([pos](const std::vector<std::string>& pedido, testsupport::FilasNrec& r) {
        if (pedido.empty() || pedido[0] != "DDT") return;
        for (auto& fila : r)
            if (fila.size() > pos && fila[pos] == kExportacion)
                fila[pos] = ConLetra("26001EC01000999");
    });
}

// A local copy held by workstation TK-9999, connected (on the server) for the rest of the
// test, and the box that refuses it.
void CopiaDeOtroPuesto(CargaPostBase& p, testsupport::DeclaracionNrec&) {
    p.Tdb().Insert(
        "DDT",
        {{"IDDT", "LOCAL0000000001"}, {"IDDTEXT", kExportacion}, {"CDDTTEKALID", "TK-9999"}});
    p.Otro("TK-9999");
}
const std::string kCajaDelOtro = "VOR|La Destinación: " + kExportacion +
                                 " está siendo utilizada por otro usuario\r\nTekalID: TK-9999\r\n"
                                 "El puesto TK-9999 la tiene abierta en este momento.";

std::function<void(CargaPostBase&, testsupport::DeclaracionNrec&)> Cambia(const char* columna,
                                                                          const char* valor) {
    return [columna, valor](CargaPostBase&, testsupport::DeclaracionNrec& d) {
        d.tablas["DDT"][0][columna] = valor;
    };
}

// A served declaration costs five requests: the header, two items, their sub-items.
const CasoCarga kCasos[] = {
    {"WrongCheckLetter",
     nullptr,
     "26001EC01000123A",
     {kError + "402 - Mensaje 402"},
     0,
     false,
     "BItem BCancel",
     0,
     0},
    {"AnotherOfficeAsksNothingOfTheServer",
     nullptr,
     ConLetra("26002EC01000123"),
     {kError + "9106 - Mensaje 9106"},
     0,
     false,
     "BItem BCancel",
     0,
     0},
    {"RetrievalRefused",
     [](CargaPostBase&, testsupport::DeclaracionNrec& d) { d.iddtext.clear(); },
     "",
     {"Servicio de Reimpresión de Declaraciones|[1] - Reimpresion() - Declaracion inexistente"},
     1,
     false,
     "BItem BCancel",
     0,
     0},
    {"NoDdtRowAfterTheRetrieval",
     OtroIdentificador,
     "",
     {kError + "9079 - Mensaje 9079"},
     5,
     false,
     "BItem BCancel",
     0,
     0},
    {"TermPassedWarnsAndGoesOn",
     Cambia("DDDTCUMPLI", "01/12/2026"),
     "",
     {"Sistema Informático Novra - Advertencia|9035 - Mensaje 9035"},
     5,
     true,
     "BItem BCancel",
     1,
     0},
    {"Officialised27March1995",
     Cambia("DDDTOFICIA", "27/03/1995"),
     "",
     {kError + "9002 - Mensaje 9002"},
     5,
     false,
     "BItem BCancel",
     1,
     0},
    {"Officialised28March1995Loads",
     Cambia("DDDTOFICIA", "28/03/1995"),
     "",
     {},
     5,
     true,
     "BItem BCancel",
     1,
     0},
    {"NoItems",
     [](CargaPostBase&, testsupport::DeclaracionNrec& d) { d.tablas.erase("ART"); },
     "",
     {kError + "1068 - Mensaje 1068"},
     1,
     false,
     "BItem BCancel",
     1,
     0,
     "Leyendo Archivos"},
    {"CopyHeldByAnotherWorkstationIsKept",
     CopiaDeOtroPuesto,
     "",
     {kCajaDelOtro},
     0,
     false,
     "BItem BCancel",
     1,
     1,
     "",
     Motor::Servidor},
    // The file is one installation's: a copy under another identifier is this one's own
    // (marked under an identifier of before) and is replaced as any other.
    {"CopyUnderAnotherIdentifierOnTheFileIsReplaced",
     CopiaDeOtroPuesto,
     "",
     {},
     5,
     true,
     "BItem BCancel",
     1,
     0,
     "",
     Motor::Archivo},
};

class CasosCarga : public testsupport::OnEngineWith<CargaPostBase, CasoCarga> {};

TEST_P(CasosCarga, ShowsAndLeavesWhatTheBrokerExpects) {
    Corre(std::get<1>(GetParam()));
}

TEKAL_ON_BOTH_ENGINES_WITH(
    CasosCarga, [](const auto& i) { return std::string(std::get<1>(i.param).nombre); },
    ::testing::ValuesIn(kCasos));

}  // namespace

namespace {

class CargaPost : public testsupport::OnEngine<CargaPostBase> {};

TEST_P(CargaPost, ALoadShowsTheDeclarationItsTotalsAndInvalidatesItsParts) {
    nrec.Agrega(exportacion);
    Globales::gApellNom = "PEREZ JUAN";
    std::vector<std::string> etiquetas;
    std::string fle, ass;
    dorquin::CK_TypeUse usoFle{}, usoAss{};
    bool mismoDcn = false;
    long items = 0;
    Abre([&](FPostCar& f) {
        Escribe(f, kExportacion);
        for (forms::Label* l :
             {&f.LaCddtagrDesc, &f.LaLddtagrDesc, &f.LaNddtimmioeDesc, &f.LaExpDesc,
              &f.LaDddtoficiaDesc, &f.LaDddtvenembDesc, &f.LaDddtembarqDesc, &f.LaPagDesc,
              &f.LaGarDesc, &f.LaReintDesc, &f.LaMddtfobDesc, &f.LaBulDecDesc, &f.LaBulCumpDesc,
              &f.LaCtrlUnidDesc})
            etiquetas.push_back(l->Name() + "=" + l->Caption());
        fle = f.dqnMddtFle.Text();
        ass = f.dqnMddtAss.Text();
        usoFle = f.dqnMddtFle.TypeUse();
        usoAss = f.dqnMddtAss.TypeUse();
        mismoDcn = f.grsDCN && f.grsDCN == f.grsDCNORI && f.grsDCN->RecordCount() == 2;
        items = f.gRsArt ? f.gRsArt->RecordCount() : -1;
        EXPECT_EQ(f.gIddt, kIddtExp);
        EXPECT_EQ(f.gNddtimmioe, "30712345678");
        EXPECT_EQ(f.gCddtImpExp, "E");
        EXPECT_EQ(f.gCddtcirvis, "V");
        EXPECT_EQ(later::FPostCar::gIddt(), kIddtExp);
        EXPECT_EQ(later::FPostCar::LaMddtfobDesc(), "4.000,00");
        EXPECT_EQ(later::FPostCar::grsDCNORI(), f.grsDCN);
        EXPECT_EQ(Globales::gIddt, kExportacion);
        EXPECT_EQ(Globales::gTipoDest, "EC01");
        EXPECT_EQ(Globales::gPacOri, "N");
        // Every part invalid for the post-shipment.
        EXPECT_EQ(
            tdb.Count("DDT", "IDDT = ? AND CDDTSTUSGG = 'I' AND CDDTSTUDEV = 'I'", {kIddtExp}), 1);
        EXPECT_EQ(tdb.Count("ART", "IDDT = ? AND CARTETA = 'I' AND CARTSTUDEV = 'I'", {kIddtExp}),
                  2);
        // The copy is this installation's while the form works on it.
        EXPECT_EQ(tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDT = ?", {kIddtExp}).ToString(),
                  "TK-0001");
    });
    EXPECT_EQ(etiquetas, (std::vector<std::string>{
                             "LaCddtagrDesc=20123456786", "LaLddtagrDesc=PEREZ JUAN",
                             "LaNddtimmioeDesc=30712345678", "LaExpDesc=EXPORTADORA DEL SUR",
                             "LaDddtoficiaDesc=01/12/2026", "LaDddtvenembDesc=30/12/2026",
                             "LaDddtembarqDesc=10/12/2026", "LaPagDesc=250,75", "LaGarDesc=50,00",
                             "LaReintDesc=12,50", "LaMddtfobDesc=4.000,00", "LaBulDecDesc=15",
                             "LaBulCumpDesc=13", "LaCtrlUnidDesc=N"}));
    EXPECT_EQ(fle, "100,00");
    EXPECT_EQ(usoFle, dorquin::CK_TypeUse::TObligatory);
    EXPECT_EQ(ass, "");
    EXPECT_EQ(usoAss, dorquin::CK_TypeUse::TForbidden);
    EXPECT_TRUE(mismoDcn);
    EXPECT_EQ(items, 2);
    EXPECT_TRUE(Cajas().empty()) << Cajas().front();
    // Cancel took the copy away and the window's state with it.
    EXPECT_EQ(Ddt(kExportacion), 0);
    EXPECT_EQ(tdb.Count("ART", "IDDT = ?", {kIddtExp}), 0);
    EXPECT_TRUE(Globales::gIddt.empty());
    EXPECT_EQ(later::FPostCar::gIddt(), "");
}

// The local copy is kept, held by this installation, while the load's replies come, and
// the retrieved copy replaces it in its write: the declaration never is without its row.
// Before, the copy was deleted before the first request.
TEST_P(CargaPost, TheLocalCopyStaysHeldUntilTheRetrievedOneReplacesIt) {
    nrec.Agrega(exportacion);
    tdb.Insert("DDT", {{"IDDT", "LOCAL0000000001"}, {"IDDTEXT", kExportacion}});
    std::vector<std::string> marcas;  // the copy's mark as each request comes
    nrec.Altera([&](const std::vector<std::string>&, testsupport::FilasNrec&) {
        const rt::Variant m =
            tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDT = 'LOCAL0000000001'");
        marcas.push_back(m.IsNull() ? "(none)" : m.IsEmpty() ? "(gone)" : m.ToString());
    });
    bool aceptado = false;
    Abre([&](FPostCar& f) {
        Escribe(f, kExportacion);
        aceptado = f.AcIddtext.TypeUse() == dorquin::CK_TypeUse::TStriking;
        EXPECT_EQ(tdb.Count("DDT", "IDDT = 'LOCAL0000000001'"), 0);
        EXPECT_EQ(tdb.Count("DDT", "IDDT = ? AND CDDTTEKALID = 'TK-0001'", {kIddtExp}), 1);
    });
    EXPECT_TRUE(aceptado);
    EXPECT_TRUE(Cajas().empty()) << Cajas().front();
    EXPECT_EQ(marcas, std::vector<std::string>(5, "TK-0001"));
}

TEST_P(CargaPost, RefundsAddTheDeclarationBenefitsOfBnc) {
    nrec.Agrega(exportacion);
    std::string reintegros;
    Abre([&](FPostCar& f) {
        // BNC rows are the post-shipment's own: none come with the retrieval.
        tdb.Insert("BNC", {{"IBNC", kIddtExp}, {"MBNC", rt::Decimal::Parse("7.25")}});
        Escribe(f, kExportacion);
        reintegros = f.LaReintDesc.Caption();
    });
    EXPECT_EQ(reintegros, "19,75");
}

TEST_P(CargaPost, FreightAndInsuranceMustBeAboveZeroAndDisableTheLaterSteps) {
    nrec.Agrega(exportacion);
    Abre([&](FPostCar& f) {
        Escribe(f, kExportacion);
        f.BPresItem.SetEnabled(true);
        f.dqnMddtFle.SetFocus();
        f.dqnMddtFle.SetText("0");
        EXPECT_FALSE(f.FocusNext());
        EXPECT_EQ(Cajas().back(), kError + "520 - Mensaje 520 (DDT.MDDTFLE)");
        EXPECT_FALSE(f.gMontosModif);
        f.dqnMddtFle.SetText("200");
        f.FocusNext();
        EXPECT_TRUE(f.gMontosModif);
        EXPECT_EQ(Botones(f), "BItem BCancel");
        // The amounts are written only by the next "&Items".
        EXPECT_EQ(tdb.Scalar("SELECT MDDTFLE FROM DDT WHERE IDDT = ?", {kIddtExp}).ToDecimal(),
                  rt::Decimal(100));
    });
}

TEST_P(CargaPost, ItemsWithChangedFreightProrateWriteTheCoverAndFailPlainlyWithoutTheItemForm) {
    instalados.Instala(later::FPostItem::InitForm, nullptr);
    nrec.Agrega(exportacion);
    Abre([&](FPostCar& f) {
        Escribe(f, kExportacion);
        f.dqnMddtFle.SetFocus();
        f.dqnMddtFle.SetText("200");
        f.FocusNext();
        host.ClearRecord();
        f.BItem.UserClick();
        EXPECT_EQ(Cajas(), (std::vector<std::string>{
                               "VOR - Error|Error: 429 (FPostItem.InitForm is not available in "
                               "this build)"}));
        EXPECT_EQ(tdb.Scalar("SELECT MDDTFLE FROM DDT WHERE IDDT = ?", {kIddtExp}).ToDecimal(),
                  rt::Decimal(200));
        EXPECT_EQ(tdb.Scalar("SELECT MARTFLE FROM ART WHERE IDDT = ? AND NART = '0002'", {kIddtExp})
                      .ToDecimal(),
                  rt::Decimal(150));
    });
}

}  // namespace

namespace {

TEST_P(CargaPost, CtrlPInTheMainWindowOpensTheCover) {
    bool abierta = false;
    host.OnModal("FPostCar", [&](forms::Form& f) {
        abierta = true;
        EXPECT_EQ(f.Caption(), "Post Embarque");
        static_cast<FPostCar&>(f).BCancel.UserClick();
    });
    FMain::Principal().UserKeyDown('P', forms::shift::Ctrl);
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(Cajas().empty());
}

// Cancel deletes the copy through the delete guard: on the server a copy that another
// workstation, connected, took meanwhile is kept with the holder box; on the file the
// mark is this installation's and the copy goes.
TEST_P(CargaPost, CancelKeepsACopyThatAnotherWorkstationTookMeanwhile) {
    nrec.Agrega(exportacion);
    Otro("TK-9999");
    Abre([&](FPostCar& f) {
        Escribe(f, kExportacion);
        tdb.Exec("UPDATE DDT SET CDDTTEKALID = 'TK-9999' WHERE IDDTEXT = ?", {kExportacion});
        host.ClearRecord();
        f.BCancel.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    if (!tdb.OnServer()) {
        EXPECT_TRUE(Cajas().empty());
        EXPECT_EQ(Ddt(kExportacion), 0);
        return;
    }
    EXPECT_EQ(Cajas(), std::vector<std::string>{kCajaDelOtro});
    EXPECT_EQ(Ddt(kExportacion), 1);
}

// Cancel's delete of the loaded copy fails (refused while the database answers, or the
// database out of reach): one box in the program's words, the form closes, and the copy is
// deleted once the database lets it. Before, the old "n - ..." box titled "VOR", and the copy
// stayed under this workstation's mark until a restart.
TEST_P(CargaPost, AFailedCancelDeleteIsToldOnceAndDoneOnceTheDatabaseLetsIt) {
    coretest::BorradoDebido debido(tdb);
    for (const bool caida : {false, true}) {
        if (caida && !tdb.OnServer()) continue;
        SCOPED_TRACE(caida ? "server stopped" : "refused");
        nrec.Agrega(exportacion);
        host.ClearRecord();
        Abre([&](FPostCar& f) {
            Escribe(f, kExportacion);
            ASSERT_EQ(Ddt(kExportacion), 1);
            host.ClearRecord();
            debido.Falla(caida);
            f.BCancel.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_TRUE(coretest::BorradoDebido::LaCaja(Cajas(), kExportacion, caida));
        debido.Vuelve();
        EXPECT_EQ(Ddt(kExportacion), 1);
        debido.Usa();
        EXPECT_EQ(Ddt(kExportacion), 0);
        EXPECT_EQ(Cajas().size(), 1u);
    }
}

// The load of a copy whose holder is a workstation of its own: frozen (hung, still
// connected) it keeps the copy and the load is refused naming it; killed, the load replaces
// the copy at once.
class CargaPostEnElServidor : public testsupport::ServerOnly<CargaPostBase> {};

TEST_F(CargaPostEnElServidor, ACopyWhoseHolderWasKilledIsLoadedAtOnceAFrozenOneIsRefused) {
    nrec.Agrega(exportacion);
    testsupport::DeclaracionNrec sinCambio;
    CopiaDeOtroPuesto(*this, sinCambio);
    otro->Stop();
    bool aceptado = true;
    Abre([&](FPostCar& f) {
        Escribe(f, kExportacion);
        aceptado = f.AcIddtext.TypeUse() == dorquin::CK_TypeUse::TStriking;
    });
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(Cajas(), std::vector<std::string>{kCajaDelOtro});
    EXPECT_TRUE(nrec.Pedidos().empty());
    EXPECT_EQ(tdb.Count("DDT", "IDDT = 'LOCAL0000000001' AND CDDTTEKALID = 'TK-9999'"), 1);

    otro->Kill();
    host.ClearRecord();
    Abre([&](FPostCar& f) {
        Escribe(f, kExportacion);
        aceptado = f.AcIddtext.TypeUse() == dorquin::CK_TypeUse::TStriking;
        EXPECT_EQ(tdb.Count("DDT", "IDDT = 'LOCAL0000000001'"), 0);
        EXPECT_EQ(tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDT = ?", {kIddtExp}).ToString(),
                  "TK-0001");
    });
    EXPECT_TRUE(aceptado);
    EXPECT_TRUE(Cajas().empty()) << Cajas().front();
    EXPECT_EQ(nrec.Pedidos().size(), 5u);
}

// The post-shipment of a declaration without a local copy (the ordinary case: its
// officialisation deleted it) is this workstation's from the load's commit on. A loads it;
// A is kept away (a cut network) and B, finding A gone, loads it in turn (its copy replaces
// A's); A comes back, changes the freight and presses "&Items", which writes the items'
// shares and the cover's amounts. Nothing of A's is written, one box names B, and the
// declaration ends. Before, such a load was never fenced and A's amounts went into B's copy.
TEST_F(CargaPostEnElServidor, ALoadWithoutALocalCopyIsFencedFromItsCommit) {
    nrec.Agrega(exportacion);
    MarcaPropia::Instala();
    struct Quita {
        ~Quita() { MarcaPropia::Quita(); }
    } quita;
    std::unique_ptr<testsupport::process::Child> b;
    const std::string filas =
        "SELECT D.MDDTFLE, D.CDDTTEKALID, A.NART, A.MARTFLE FROM DDT D, ART A WHERE "
        "A.IDDT = D.IDDT ORDER BY A.NART";
    Abre([&](FPostCar& f) {
        Escribe(f, kExportacion);
        ASSERT_EQ(tdb.Count("DDT", "IDDT = ? AND CDDTTEKALID = 'TK-0001'", {kIddtExp}), 1);
        coretest::Apartado apartado;
        // B, connected before A is kept away, loads the declaration as this form does.
        b = std::make_unique<testsupport::process::Child>([this](testsupport::process::Child& yo) {
            MarcaPropia::Quita();
            later::Farlo::TekalId.Install([] { return std::string("TK-9999"); });
            auto propia = std::make_shared<CDataBase>();
            if (!propia->OpenDB("")) return 1;
            Globales::SetDataBase(propia);
            FMain::Principal().TekalSp().SetConnectionString(
                propia->GetSConnectAdo("", "", "", ""));
            // Another declaration retrieved and deleted first: the sessions its requests use
            // are open already, kept for the load, while the server lets none in.
            std::string titular, c, r, fecha, e;
            if (!later::Reimpresion::TraeDeclaracion(retrievaltest::kOficial, "0", c, r, fecha,
                                                     e) ||
                !Catalogo::BorraDetallado(retrievaltest::kOficial, ""))
                return 3;
            host.ClearRecord();
            yo.Send("lista");
            if (yo.Receive() != "carga") return 2;
            yo.Send(BCompartido::LockDDT(kExportacion, "TK-9999", titular) &&
                            later::Reimpresion::TraeDeclaracion(kExportacion, "0", c, r, fecha, e)
                        ? "cargada"
                        : "no " + titular + (Cajas().empty() ? "" : Cajas().back()));
            yo.Receive();
            return 0;
        });
        ASSERT_EQ(b->Receive(), "lista");
        apartado.Aparta();
        b->Send("carga");
        const std::string cargada = b->Receive(std::chrono::seconds(30));
        apartado.Vuelve();
        ASSERT_EQ(cargada, "cargada");
        host.ClearRecord();
        f.dqnMddtFle.SetFocus();
        f.dqnMddtFle.SetText("200");
        f.FocusNext();
        // What a field's check leaves unhandled the host's last-resort guard shows.
        try {
            f.BItem.UserClick();
        } catch (const rt::Error& e) {
            forms::ErrorBox(e);
        }
    });
    // B's copy as B stored it.
    EXPECT_EQ(postcartest::Filas(tdb, filas),
              (std::vector<std::string>{"100|TK-9999|0001|NULL", "100|TK-9999|0002|NULL"}));
    EXPECT_EQ(Cajas(), std::vector<std::string>{kCajaDelOtro});
    EXPECT_TRUE(Globales::gIddt.empty());
    b->Send("fin");
    EXPECT_EQ(b->Wait(), 0);
}

// Another workstation restores a backup that holds this declaration while the broker
// presses Cancel: the restore has emptied DDT when Cancel comes to delete the loaded copy.
// The delete waits for the whole restore and deletes the copy it restored, and the form
// unloads. Before, on a database server the delete found the loaded copy gone and gave
// false: the form unloaded with no box and the restored copy stayed.
TEST_P(CargaPost, CancelBesideAnotherWorkstationsRestoreDeletesTheRestoredCopy) {
    tdb.Insert("DDT", {{"IDDT", "ARCH1"}, {"IDDTEXT", kExportacion}, {"CDDTETA", "OFI"}});
    tdb.Insert("ART", {{"IDDT", "ARCH1"}, {"NART", "0001"}});
    const std::string archivo = tablastest::Archiva(tdb, "archivo", {"ART", "DDT"});
    nrec.Agrega(exportacion);
    std::string restauracion;
    Abre([&](FPostCar& f) {
        Escribe(f, kExportacion);
        ASSERT_EQ(Ddt(kExportacion), 1);
        tablastest::RestauracionAjena otra(host, archivo, {"ART", "DDT"}, "DDT");
        ASSERT_TRUE(otra.Parada());
        host.ClearRecord();
        f.BCancel.UserClick();
        EXPECT_FALSE(f.IsLoaded());
        restauracion = otra.Resultado();
    });
    EXPECT_EQ(restauracion, "restaurada");
    EXPECT_TRUE(Cajas().empty());
    EXPECT_EQ(Ddt(kExportacion), 0);
    EXPECT_EQ(tdb.Count("ART", "IDDT = 'ARCH1'"), 0);
}

TEST_P(CargaPost, ADeclarationRefusedForItsDateHasNoItemsForTheItemsButton) {
    exportacion.tablas["DDT"][0]["DDDTOFICIA"] = "27/03/1995";
    nrec.Agrega(exportacion);
    Abre([&](FPostCar& f) {
        Escribe(f, kExportacion);
        host.ClearRecord();
        // (A click on it validates the refused field again first; the handler itself:)
        f.BItem_Click();
        EXPECT_EQ(Cajas(), (std::vector<std::string>{"VOR|Error: No hay ítems"}));
        // Not invalidated: the copy stays as it was retrieved.
        EXPECT_EQ(tdb.Count("ART", "IDDT = ? AND CARTETA = 'I'", {kIddtExp}), 0);
    });
}

TEST_P(CargaPost, TheListButtonPutsTheChosenDeclarationInTheField) {
    instalados.Instala(later::frmDecOfic::InitForm, [](forms::Form&) {});
    instalados.Instala(later::frmDecOfic::gDeclaracion, [] { return kExportacion; });
    std::string texto;
    Abre([&](FPostCar& f) {
        f.AcIddtext.SetFocus();
        f.AcIddtext.OnClickButton();
        texto = f.AcIddtext.Text();
    });
    EXPECT_EQ(texto, kExportacion);
}

TEKAL_ON_BOTH_ENGINES(CargaPost);

}  // namespace

namespace {

// The payment lines the form keeps (and writes back when its budget is refused) come in
// the order they were stored, also when the server holds a rewritten one after the others.
TEST_P(CargaPost, ThePaymentLinesComeInTheOrderTheyWereStored) {
    auto& apt = exportacion.tablas["APT"];
    const auto primera = apt.front();
    apt.clear();
    for (const char* com : {"A", "B", "C"}) {
        apt.push_back(primera);
        apt.back()["CAPTCOM"] = com;
    }
    nrec.Agrega(exportacion);
    if (tdb.OnServer()) {
        // Every insert of lines moves the first one to another liquidation and back: the
        // server then holds it last.
        tdb.ServerSql(
            "CREATE FUNCTION apt_reescribe() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "UPDATE apt SET iliq = iliq || 'X' WHERE captcom = 'A'; "
            "UPDATE apt SET iliq = left(iliq, -1) WHERE captcom = 'A'; RETURN NULL; END $$");
        tdb.ServerSql(
            "CREATE TRIGGER apt_reescribe AFTER INSERT ON apt FOR EACH STATEMENT "
            "EXECUTE FUNCTION apt_reescribe()");
    }
    std::vector<std::string> lineas;
    Abre([&](FPostCar& f) {
        Escribe(f, kExportacion);
        ASSERT_TRUE(f.gRsApt);
        for (f.gRsApt->MoveFirst(); !f.gRsApt->Eof(); f.gRsApt->MoveNext())
            lineas.push_back(f.gRsApt->Value("CAPTCOM").ToString());
        f.BCancel.UserClick();
    });
    EXPECT_EQ(lineas, (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace
