// The checks of an item's cancellation lines against the test customs server over loopback
// ("sd_canc", "sd_cansal") and the local rules, and the quota writer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/later/FPostCar.h"
#include "core/later/FPostItem.h"
#include "core/later/ItemDb.h"
#include "core/later/SufVal.h"
#include "core/testing/instalaciones.h"
#include "forms/forms.h"
#include "items/BatchFnc.h"
#include "items/Install.h"
#include "rt/error.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_cancelaciones.h"
#include "testsupport/item_fixtures.h"

namespace {

namespace canc = testsupport::cancelaciones;

// Characters 6 to 9 of an identifier hold its destination type, here IC04 after the five
// characters 24001. The same identifier keys the DDT, DCN and DCP rows that stand for the
// declaration in course, so it has to agree with gIddt.
constexpr const char* kEnCurso = "24001IC04000001K";
// Plays two parts: the declaration in course for the post-shipment variant, and elsewhere a
// foreign declaration whose rows must be neither counted nor changed.
constexpr const char* kPostDdt = "24001IC04000009P";
// An output argument that still holds this text after a call shows that the check returned before
// writing it. This is how the cases pin how far a check got, and not just its answer.
constexpr const char* kSinTocar = "sin tocar";

// What a case does to the route or the server before its call.
enum class Falla { Ninguna, SinRuta, Caido };

// What a check leaves in its eleven arguments (the three inputs and the requested
// quantity, position and kind are the case's own).
struct Argumentos {
    std::string vence = kSinTocar;
    // The numeric counterpart of kSinTocar: no case expects -1 as a real quantity, so -1
    // afterwards means the available quantity was never written.
    rt::Decimal disponible = -1;
    std::string indicador = kSinTocar;
    std::string posicionApu = kSinTocar;
    // Starts empty, unlike the others, because its incoming content matters. With "0" in it a
    // failed call comes back as a message, while with an empty text the same failure is shown in a
    // box and raised.
    std::string mensaje;
};

// Shared ground for the main and the post-shipment cases: the customs lines, the server's replies,
// the operation date and the global values the rules read. The base SetUp has to run first, as the
// steps after it already use the database and the server.
class CancelacionesBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        testsupport::LineasCancelacion(tdb);
        canc::Responde(servicios);
        // The due-date cases are relative to this date, and getOrganismo falls back to it when
        // given an empty date.
        db->SetOperDate(canc::kHoy);
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gIddt = kEnCurso;
        Globales::gTipoDest = "IC04";
        // The importer's CUIT is compared with the one in this row. It matches by default, so the
        // warning box appears only where a test changes the row or asks for a declaration with
        // another CUIT.
        tdb.Insert("DDT", {{"IDDT", kEnCurso}, {"IDDTEXT", kEnCurso}, {"NDDTIMMIOE", canc::kCuit}});
    }
    // The server's record keeps growing during a test, so a caller that wants the calls of one
    // step has to subtract the count taken before it.
    size_t Llamadas(const char* servicio) { return servicios.Pedidos(servicio).size(); }
    // The main variant on item 1, sub-item 1, one unit of this item's position.
    bool Valida(const char* id, Argumentos& a) {
        // The closing 0 is the kind that is put to the server; kind 1 is judged locally. The
        // message in a is passed as the caller left it, so the caller chooses between the message
        // path and the raising path.
        return BatchFnc::ValidaCancelacionSrv(id, "1", "1", a.vence, a.disponible, 1,
                                              canc::kPosicion, a.indicador, a.posicionApu,
                                              a.mensaje, 0);
    }

    // Ninguna matches neither condition and leaves everything as it was. A case that provokes
    // something must be followed by Repara, or the next case inherits the missing route or the
    // dead server.
    void Provoca(Falla f) {
        if (f == Falla::SinRuta) tdb.Exec("DELETE FROM SRV");
        if (f == Falla::Caido) {
            testsupport::Faults caida;
            // Dropped connections leave no request in the server's record, which is why the
            // server-down case expects 0 calls although the check did try.
            caida.dropFirst = 99;  // the server unreachable
            server.SetFaults(caida);
        }
    }
    // The route and the server back for the next case.
    void Repara() {
        // Clearing the faults is harmless when none were set, so this can run after any case. The
        // route is inserted only when SRV is empty, which keeps a second row from appearing after
        // cases that never deleted it.
        server.SetFaults({});
        if (tdb.Count("SRV") == 0) Srv("default", testsupport::CustomsServer::kHost, "TEKALWS");
    }
};

// The engine comes from the test parameter, so each TEST_P of this suite runs once per engine
// named by the instantiation at the end.
class Cancelaciones : public testsupport::OnEngine<CancelacionesBase> {};

// ---- The line check ----

struct Linea {
    const char* nombre;
    const char* tipoDest;
    const char* iddtApu;
    rt::Decimal cantidad;
    const char* posicion;
    // Selects the path: a negative kind is refused at once, 1 is a declaration outside the customs
    // system and is judged without a call, 0 is asked of the server.
    int16_t tipoId;
    // What the message argument holds before the call. The rows use "0", which keeps failures in
    // the message and out of the boxes.
    const char* slot;
    bool resultado;
    // The expected state of the arguments, with kSinTocar and -1 where the check must return
    // before writing. A refusal for quantity, for example, leaves the due date and the available
    // quantity filled in, but the indicator and position untouched.
    Argumentos fin;  // vence, disponible, indicador, posicionApu, mensaje
    // Requests that arrive at the server, not attempts: a missing route and a dropped connection
    // both count 0.
    size_t llamadas;
    // Has a default so that the rows without a fault can leave it out; it must stay the last field
    // for that.
    Falla falla = Falla::Ninguna;
};

TEST_P(Cancelaciones, TheLineCheckAnswersEveryCaseWithItsArgumentsAndServerCalls) {
    // The destination type in course is listed in STAEXC: the line check still never
    // refuses with 2218 (the item-level checks do, knowing the item's benefits).
    testsupport::FilaPtr(tdb, "STAEXC", "IC04");
    const char* pos = canc::kPosicion;
    // The due date of kDisponible equals the operation date, so the row that accepts it proves
    // that the last day still counts.
    const std::string vence = canc::kHoy;
    // Neighbouring rows differ in one input to pin a limit. 100.5 of 100.5 passes and 100.51 is
    // refused; the line due on 14/03/2024 is refused under IC04 and passes under IC05 with its day
    // of grace. In 23001NADA0001231 the characters 6 to 9 are NADA, a type not in force, while
    // 23001IT010001231 gives IT01 and passes.
    const Linea casos[] = {
        {"a negative kind is refused without a call",
         "IC04",
         canc::kDisponible,
         1,
         pos,
         -1,
         "0",
         false,
         {kSinTocar, -1, kSinTocar, kSinTocar, "2055 - La destinación a cancelar no es válida"},
         0},
        {"12 characters outside the customs system pass without a call",
         "IC04",
         "001IT0100012",
         1,
         pos,
         1,
         "0",
         true,
         {kSinTocar, -1, "X", kSinTocar, "0"},
         0},
        {"the same under a free-zone type is refused",
         "ZFI2",
         "001IT0100012",
         1,
         pos,
         1,
         "0",
         false,
         {kSinTocar, -1, "X", kSinTocar, "2055 - La destinación a cancelar no es válida"},
         0},
        {"16 characters ending in a digit: its characters 6 to 9 are checked",
         "IC04",
         "23001NADA0001231",
         1,
         pos,
         1,
         "0",
         false,
         {kSinTocar, -1, "X", kSinTocar, "491 - El tipo de destinación no está vigente"},
         0},
        {"16 characters ending in a digit of a type it may cancel",
         "IC04",
         "23001IT010001231",
         1,
         pos,
         1,
         "0",
         true,
         {kSinTocar, -1, "X", kSinTocar, "0"},
         0},
        {"ERR gives the server's text",
         "IC04",
         canc::kRechazada,
         1,
         pos,
         0,
         "0",
         false,
         {kSinTocar, -1, kSinTocar, kSinTocar, "La destinación a cancelar se encuentra anulada"},
         1},
        {"a line the server does not know",
         "IC04",
         "23001IT01000199Z",
         1,
         pos,
         0,
         "0",
         false,
         {kSinTocar, -1, kSinTocar, kSinTocar, canc::kLineaInexistente},
         1},
        {"!OK is message 15",
         "IC04",
         canc::kFallida,
         1,
         pos,
         0,
         "0",
         false,
         {kSinTocar, -1, kSinTocar, kSinTocar, "15 - Mensaje 15"},
         1},
        {"an empty status is message 15",
         "IC04",
         canc::kSinEstado,
         1,
         pos,
         0,
         "0",
         false,
         {kSinTocar, -1, kSinTocar, kSinTocar, "15 - Mensaje 15"},
         1},
        {"no SRV row is message 14",
         "IC04",
         canc::kDisponible,
         1,
         pos,
         0,
         "0",
         false,
         {kSinTocar, -1, kSinTocar, kSinTocar, "14 - Mensaje 14"},
         0,
         Falla::SinRuta},
        {"the server down is message 16",
         "IC04",
         canc::kDisponible,
         1,
         pos,
         0,
         "0",
         false,
         {kSinTocar, -1, kSinTocar, kSinTocar, "16 - Mensaje 16"},
         0,
         Falla::Caido},
        {"a state other than option 6",
         "IC04",
         canc::kNoCancelable,
         1,
         pos,
         0,
         "0",
         false,
         {vence, -1, kSinTocar, kSinTocar,
          "2051 - La destinación a cancelar no está en estado de ser cancelada"},
         1},
        {"due today and all of it",
         "IC04",
         canc::kDisponible,
         rt::Decimal::Parse("100.5"),
         pos,
         0,
         "0",
         true,
         {vence, rt::Decimal::Parse("100.5"), "N", pos, "0"},
         1},
        {"due the day before",
         "IC04",
         canc::kVencida,
         1,
         pos,
         0,
         "0",
         false,
         {"14/03/2024", -1, kSinTocar, kSinTocar, "2052 - La destinación a cancelar está vencida"},
         1},
        {"due the day before with one day of grace",
         "IC05",
         canc::kVencida,
         1,
         pos,
         0,
         "0",
         true,
         {"14/03/2024", rt::Decimal::Parse("100.5"), "N", pos, "0"},
         1},
        {"the yes code in field 6 takes field 8",
         "IC04",
         canc::kCampo8,
         50,
         pos,
         0,
         "0",
         true,
         {"31/12/2024", 50, "N", pos, "0"},
         1},
        {"more than available",
         "IC04",
         canc::kDisponible,
         rt::Decimal::Parse("100.51"),
         pos,
         0,
         "0",
         false,
         {vence, rt::Decimal::Parse("100.5"), kSinTocar, kSinTocar,
          "2112 - La cantidad a cancelar supera la disponible"},
         1},
        {"free-zone type 2 with a depot not enabled",
         "ZFI2",
         canc::kZonaFranca,
         1,
         pos,
         0,
         "0",
         false,
         {"31/12/2024", rt::Decimal::Parse("100.5"), kSinTocar, kSinTocar,
          "9084 - El depósito de la destinación a cancelar no está habilitado"},
         1},
        {"free-zone type 2 with the broker's depot",
         "ZFI2",
         canc::kZonaFrancaHabil,
         1,
         pos,
         0,
         "0",
         true,
         {"31/12/2024", rt::Decimal::Parse("100.5"), "N", pos, "0"},
         1},
        {"another tariff position passes with a warning",
         "IC04",
         canc::kOtraPosicion,
         1,
         pos,
         0,
         "0",
         true,
         {"31/12/2024", rt::Decimal::Parse("100.5"), "S", "8471.30.19.000K",
          "Advertencia - 2064 - La posición arancelaria difiere de la del ítem cancelado"},
         1},
    };
    for (const Linea& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Set again for each row because the free-zone and grace rules depend on the type in
        // course, and the previous row may have left another.
        Globales::gTipoDest = c.tipoDest;
        Provoca(c.falla);
        // Taken just before the call, so that the requests of earlier rows do not count for this
        // one.
        const size_t antes = Llamadas("sd_canc");
        Argumentos a;
        a.mensaje = c.slot;
        // The result and the arguments are checked separately: a row may pass with a warning in
        // its message, as the one with a differing tariff position does.
        const bool ok = BatchFnc::ValidaCancelacionSrv(c.iddtApu, "1", "1", a.vence, a.disponible,
                                                       c.cantidad, c.posicion, a.indicador,
                                                       a.posicionApu, a.mensaje, c.tipoId);
        EXPECT_EQ(ok, c.resultado);
        EXPECT_EQ(a.vence, c.fin.vence);
        EXPECT_EQ(a.disponible, c.fin.disponible);
        EXPECT_EQ(a.indicador, c.fin.indicador);
        EXPECT_EQ(a.posicionApu, c.fin.posicionApu);
        EXPECT_EQ(a.mensaje, c.fin.mensaje);
        // Holds for passing and failing rows alike, with IC04 listed in STAEXC for the whole
        // table.
        EXPECT_EQ(a.mensaje.find("2218"), std::string::npos);
        EXPECT_EQ(Llamadas("sd_canc") - antes, c.llamadas);
        // The last request belongs to this row only if it made one; otherwise back() would give an
        // earlier row's, or nothing at all.
        if (c.llamadas == 1) {
            EXPECT_EQ(servicios.Pedidos("sd_canc").back()[0],
                      (std::vector<std::string>{c.iddtApu, "1", "1"}));
        }
        // Reached even when a comparison fails, since the EXPECT forms do not leave the function.
        // An ASSERT above would skip the repair by ending the whole test.
        Repara();
    }
    // With "0" in the message, even the missing route and the dead server are reported through the
    // argument and open no box.
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Cancelaciones, AFailedCallWithAnEmptySlotIsShownByTheCallLayerAndRaises) {
    // The same missing route gives message 14 in the table of cases; the one difference here is
    // that the message starts empty.
    tdb.Exec("DELETE FROM SRV");
    Argumentos a;
    try {
        // Argumentos is passed just as constructed, with its empty message. Filling it in first
        // would turn this into the message 14 case.
        Valida(canc::kDisponible, a);
        ADD_FAILURE() << "the check passed";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kTypeMismatch);
    }
    // An ASSERT, because the next line reads the first box and must not run when there is none.
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, "No existen datos en la tabla SRV");
}

TEST_P(Cancelaciones, AReplyWithoutItsDataLineOrNoDeclarationInCourseRaises) {
    Argumentos a;
    // Puts the call on the message path, so that the errors below come from the missing data and
    // not from an empty message.
    a.mensaje = "0";
    auto valida = [&](const char* id) { return Valida(id, a); };
    try {
        valida(canc::kSinDatos);
        ADD_FAILURE() << "the check passed";
    } catch (const rt::Error& e) {
        // The buffer's own error, unchanged: it reads one line past the last as an empty
        // line, so field 3 of the missing line 1 is its field error.
        EXPECT_EQ(e.Number(), -107);
        EXPECT_EQ(e.Description(), "Numero de campo invalido");
    }
    // kDisponible passes while the DDT row exists, so the error can only come from the missing
    // declaration in course.
    tdb.Exec("DELETE FROM DDT");
    // Accepts any rt::Error: unlike the reply without data, this case does not pin a number.
    EXPECT_THROW(valida(canc::kDisponible), rt::Error);
}

TEST_P(Cancelaciones, ADifferingImporterOnlyWarnsAsDoesANullOne) {
    Argumentos a;
    a.mensaje = "0";
    auto valida = [&](const char* id) { return Valida(id, a); };
    const std::string texto =
        " Sr. Declarante, la CUIT del Importador/Exportador declarada en la presente destinación "
        "no coincide con la CUIT declarada en la destinación que intenta cancelar";
    // The answer stays true: the difference in CUIT is shown to the user but does not refuse the
    // line.
    EXPECT_TRUE(valida(canc::kOtraCuit));
    ASSERT_EQ(host.Boxes().size(), 1u);
    const auto& caja = host.Boxes()[0];
    // The title carries the identifier of the declaration to be cancelled, not that of the one in
    // course.
    EXPECT_EQ(caja.title, std::string("TEKAL Novra -   ") + canc::kOtraCuit);
    EXPECT_EQ(caja.prompt, texto);
    EXPECT_EQ(caja.icon, forms::mb::Exclamation);
    EXPECT_EQ(caja.buttons, forms::mb::OKOnly);
    // The warning lives in the box alone. The message stays "0", so a caller that reads just the
    // message does not learn of it.
    EXPECT_EQ(a.mensaje, "0");

    EXPECT_TRUE(valida(canc::kDisponible));  // the same CUIT: no box
    // Boxes accumulate over the test, so a count that is still 1 means this call added none.
    EXPECT_EQ(host.Boxes().size(), 1u);

    // A Null CUIT is treated as different from the server's, so the identifier that passed
    // silently a moment ago now warns.
    tdb.Exec("UPDATE DDT SET NDDTIMMIOE = NULL");
    EXPECT_TRUE(valida(canc::kDisponible));
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[1].title, std::string("TEKAL Novra -   ") + canc::kDisponible);
    EXPECT_EQ(host.Boxes()[1].prompt, texto);
}

// ---- The post-shipment variant ----

class CancelacionesPostBase : public CancelacionesBase {
  protected:
    using CancelacionesBase::CancelacionesBase;
    // The rows are inserted before the recordset is read, as the check works on the loaded
    // recordset and not on later changes to the table.
    void SetUp() override {
        CancelacionesBase::SetUp();
        tdb.Insert("DCN", {{"IDCN", kPostDdt},
                           {"NDCNART", "0001"},
                           {"IDCNAPU", canc::kPost},
                           {"NDCNARTAPU", "2"},
                           {"NDCNSBTAPU", "3"},
                           {"QDCNAPU", 10}});
        // Another item's 40 units on the same line. Counting them too would raise the available
        // quantity above 15, and the refusal of 16 would fail.
        tdb.Insert("DCN", {{"IDCN", kPostDdt},
                           {"NDCNART", "0002"},
                           {"IDCNAPU", canc::kPost},
                           {"NDCNARTAPU", "2"},
                           {"NDCNSBTAPU", "3"},
                           {"QDCNAPU", 40}});
        db->GetRs("SELECT * FROM DCN WHERE IDCN = ? ORDER BY NDCNART, IDCNAPU",
                  {rt::Variant(kPostDdt)}, cargadas);
        // The lambda reads the member when it is called, so the check and the test work on the
        // same recordset and the test can see the filter left on it.
        instala.Instala(later::FPostCar::grsDCNORI, [this] { return cargadas; });
        instala.Instala(later::FPostItem::gIddt, [] { return std::string(kPostDdt); });
        // Decides which loaded rows count as this item's own: 0001 selects the 10 units and leaves
        // out the 40.
        instala.Instala(later::FPostItem::gNart, [] { return std::string("0001"); });
    }
    // Hides the base helper of the same name, so inside this suite the name reaches the
    // post-shipment variant. It also sets the message to "0" itself, so its callers need not do
    // so.
    bool Valida(const char* id, const char* nart, const char* nsbt, rt::Decimal cantidad,
                Argumentos& a) {
        a.mensaje = "0";
        return BatchFnc::ValidaCancelacionSrvPost(id, nart, nsbt, a.vence, a.disponible, cantidad,
                                                  canc::kPosicion, a.indicador, a.posicionApu,
                                                  a.mensaje, 0);
    }
    // ADO gives 0, adFilterNone, as the Filter of a recordset without one. The check narrows the
    // shared rows while it works, and a filter left behind would hide rows from the next user.
    bool SinFiltro() const { return cargadas->Filter().ToLong() == 0; }

    ado::RecordsetPtr cargadas;
    // Holds the entries installed in SetUp. After Quita they are gone, and a call that needs them
    // raises kNotAvailable.
    coretest::Instalaciones instala;
};

class CancelacionesPost : public testsupport::OnEngine<CancelacionesPostBase> {};

TEST_P(CancelacionesPost, TheQuantityLoadedCountsAsAvailableAndNoDueDateRefuses) {
    Argumentos a;
    // Exactly the limit, so it passes. The due date lies before the operation date, which would
    // refuse the line in the main variant; here it is returned but not held against it.
    EXPECT_TRUE(Valida(canc::kPost, "2", "3", 15, a));  // 10 loaded + 5 free; due in 2020
    EXPECT_EQ(a.disponible, 15);
    EXPECT_EQ(a.vence, "01/01/2020");
    EXPECT_EQ(a.indicador, "N");
    EXPECT_TRUE(SinFiltro());

    // Fresh arguments, so that 15 as available cannot be left over from the call before.
    Argumentos b;
    EXPECT_FALSE(Valida(canc::kPost, "2", "3", 16, b));
    EXPECT_EQ(b.disponible, 15);
    EXPECT_EQ(b.mensaje, "2112 - La cantidad a cancelar supera la disponible");
    EXPECT_TRUE(SinFiltro());

    // A numeric identifier outside the customs system is not put to the type rules.
    Argumentos c;
    c.mensaje = "0";
    rt::Decimal uno = 1;
    // Called directly because the helper always passes kind 0. In the main variant this identifier
    // is refused with 491, as NADA is not in force; here it passes and is marked "X".
    EXPECT_TRUE(BatchFnc::ValidaCancelacionSrvPost("23001NADA0001231", "1", "1", c.vence,
                                                   c.disponible, uno, canc::kPosicion, c.indicador,
                                                   c.posicionApu, c.mensaje, 1));
    EXPECT_EQ(c.indicador, "X");
}

TEST_P(CancelacionesPost, TheLoadedRowsAreLeftUnfilteredAfterAnError) {
    // The check finds a filter already set. What follows shows that it ends with none, rather than
    // putting this one back.
    cargadas->SetFilter(rt::Variant(std::string("NDCNART = '0002'")));
    Argumentos a;
    try {
        Valida(canc::kSinDatos, "1", "1", 1, a);
        ADD_FAILURE() << "the check passed";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), -107);  // the buffer's, as in the main variant
    }
    EXPECT_TRUE(SinFiltro());
    // Both loaded rows are visible again; with the filter set above still in place there would be
    // one.
    EXPECT_EQ(cargadas->RecordCount(), 2);
}

TEST_P(CancelacionesPost, WithoutThePostShipmentFormsTheCheckFailsPlainly) {
    // Takes away what SetUp installed, leaving the check without the recordset, the declaration
    // and the item number.
    instala.Quita();
    Argumentos a;
    try {
        Valida(canc::kPost, "2", "3", 1, a);
        ADD_FAILURE() << "the check passed";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kNotAvailable);
    }
    // The loaded data is asked for before the server, so a missing entry costs no request.
    EXPECT_EQ(Llamadas("sd_canc"), 0u);
}

// ---- Destination-type and agency rules ----

TEST_P(Cancelaciones, ItemCancelaByItemTypeAndTheStrRow) {
    // The last two rows use the types IT01 and IC04 to show the defaults: a "G" item with no STR
    // row may cancel, and type "A" may even where STR says "N" for "G".
    struct Caso {
        const char* tipoItem;
        const char* tipoDest;
        bool cancela;
    } casos[] = {
        {"D", "IC05", false},  // never checked
        {"G", "IC04", false},  // STR "N"
        {"G", "IC05", true},   // STR "S"
        {"G", "IT01", true},   // no STR row
        {"A", "IC04", true},   // other types: no read
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipoItem) + " in " + c.tipoDest);
        EXPECT_EQ(BatchFnc::ItemCancela(c.tipoItem, c.tipoDest), c.cancela);
    }
    // A type other than "D" and "G" reads no table: it answers without STR.
    tdb.Exec("DROP TABLE STR");
    // With the table gone, any read of STR would raise, so a plain answer proves that none took
    // place.
    EXPECT_TRUE(BatchFnc::ItemCancela("A", "IC04"));
    EXPECT_FALSE(BatchFnc::ItemCancela("D", "IC04"));
    try {
        BatchFnc::ItemCancela("G", "IC04");
        ADD_FAILURE() << "no error without STR";
    } catch (const rt::Error& e) {
        // Only the end of the source is compared: the method appends its own name to whatever
        // source the error already carried.
        EXPECT_TRUE(coretest::EndsWith(e.Source(), " - BatchFnc.ItemCancela")) << e.Source();
    }
}

// A type that is not an entry type, has no row or has none valid on the date gives an empty text
// and no error, so a caller has to test for the empty result.
TEST_P(Cancelaciones, GetOrganismoGivesTheAgencyOfAnEntryTypeOnly) {
    EXPECT_EQ(BatchFnc::getOrganismo("IC04", canc::kHoy), "AG1");
    EXPECT_EQ(BatchFnc::getOrganismo("IC04", ""), "AG1");         // the operation date
    EXPECT_EQ(BatchFnc::getOrganismo("IT01", canc::kHoy), "");    // not an entry type
    EXPECT_EQ(BatchFnc::getOrganismo("NADA", canc::kHoy), "");    // no row
    EXPECT_EQ(BatchFnc::getOrganismo("IC04", "31/12/1999"), "");  // none valid then
}

TEST_P(Cancelaciones, ValidaSctSrvAllowsOnlyOnOk) {
    struct Caso {
        const char* nombre;
        const char* apu;
        bool permite;
        // -1 means the call itself worked and the refusal is the server's answer; 14 and 16 report
        // a missing route and a dead server.
        int32_t errNo;
        Falla falla = Falla::Ninguna;
    } casos[] = {
        {"OK", "IT01", true, -1},
        {"!OK", "ZFI1", false, -1},
        {"ERR", "EC01", false, -1},
        {"not listed", "XX01", false, -1},
        {"no SRV row", "IT01", false, 14, Falla::SinRuta},
        {"server down", "IT01", false, 16, Falla::Caido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Provoca(c.falla);
        // Set to a value that no case expects as an error number, so that it can be seen whether
        // the call wrote to it.
        int32_t errNo = -1;
        EXPECT_EQ(BatchFnc::ValidaSCT_Srv("IC04", c.apu, errNo), c.permite);
        EXPECT_EQ(errNo, c.errNo);
        // The case after the missing route needs the route back, or it would report 14 instead of
        // 16.
        Repara();
    }
    // The first line of the first request: the type in course comes first and the type to be
    // cancelled second. Swapping them would ask the opposite question.
    EXPECT_EQ(servicios.Pedidos("sd_cansal")[0][0], (std::vector<std::string>{"IC04", "IT01"}));
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Cancelaciones, CancelaSoloCanBiWantsEveryTypeInEcanbiOrTrcanbi) {
    // The type is again characters 6 to 9: ECB1, TRC1 and IT01. One identifier of another type
    // makes the answer false, and an empty list gives true.
    struct Caso {
        const char* nombre;
        std::vector<std::string> ids;
        bool todas;
    } casos[] = {
        {"none", {}, true},
        {"ECANBI and TRCANBI", {"23001ECB1000001A", "23001TRC1000002B"}, true},
        {"one of neither", {"23001ECB1000001A", "23001IT01000101A"}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(BatchFnc::CancelaSoloCanBiBatch(c.ids), c.todas);
        // The list-view form must agree with the batch form on the same identifiers, so both are
        // held to one expected value.
        forms::ListView lista("lstCancel");
        for (const auto& id : c.ids) lista.AddItem(id);
        EXPECT_EQ(BatchFnc::CancelaSoloCanBi(lista), c.todas);
    }
}

TEST_P(Cancelaciones, ValidaCantExpedienteHoldsEachFileAndOrderToItsShare) {
    // The fields are Variants because Null has a meaning of its own here, different from 0.
    struct Fila {
        rt::Variant cantidad, exp, orden, qeti, qiim;
    };
    struct Caso {
        const char* nombre;
        std::vector<Fila> filas;
        bool pasa;
        const char* orden;
        const char* expediente;
    };
    const rt::Variant nulo = rt::Null;
    // The share of a file and order is the quantity 100 times QIIM over QETI, so 100 x 1 / 10 =
    // 10. 6 + 4 = 10 passes and 6 + 5 = 11 does not. Orders are summed apart: 6 and 5 + 3 = 8 both
    // pass although together they make 14. A Null in QETI or QIIM lifts the limit, while QETI 0
    // refuses without a division error.
    const Caso casos[] = {
        {"no lines", {}, true, "", ""},
        {"6 + 5 against 100 x 1 / 10",
         {{6, "EXP1", 3, 10, 1}, {5, "EXP1", 3, 10, 1}},
         false,
         "3",
         "EXP1"},
        {"6 + 4 is the share", {{6, "EXP1", 3, 10, 1}, {4, "EXP1", 3, 10, 1}}, true, "", ""},
        {"two orders, two groups",
         {{6, "EXP1", 3, 10, 1}, {5, "EXP1", 4, 10, 1}, {3, "EXP1", 4, 10, 1}},
         true,
         "",
         ""},
        {"the second group exceeds",
         {{6, "EXP1", 3, 10, 1}, {8, "EXP1", 4, 10, 1}, {3, "EXP1", 4, 10, 1}},
         false,
         "4",
         "EXP1"},
        {"a Null QETI passes", {{60, "EXP1", 3, nulo, 1}}, true, "", ""},
        {"a Null QIIM passes", {{60, "EXP1", 3, 10, nulo}}, true, "", ""},
        {"QETI 0 refuses its group", {{1, "EXP1", 3, 0, 1}}, false, "3", "EXP1"},
        {"a Null file belongs to no group",
         {{60, nulo, 3, 10, 1}, {6, "EXP1", 3, 10, 1}},
         true,
         "",
         ""},
        {"a Null order belongs to no group", {{60, "EXP1", nulo, 10, 1}}, true, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from an empty table; rows of an earlier case would add to the sums.
        tdb.Exec("DELETE FROM DCN");
        for (const Fila& f : c.filas)
            tdb.Insert("DCN", {{"IDCN", kEnCurso},
                               {"NDCNART", "0001"},
                               {"QDCNAPU", f.cantidad},
                               {"CDCNEXPAPU", f.exp},
                               {"NDCNORDEN", f.orden},
                               {"QETI", f.qeti},
                               {"QIIM", f.qiim}});
        // Another item's and another declaration's lines are not counted.
        tdb.Insert("DCN", {{"IDCN", kEnCurso},
                           {"NDCNART", "0002"},
                           {"QDCNAPU", 99},
                           {"CDCNEXPAPU", "EXP1"},
                           {"NDCNORDEN", 3},
                           {"QETI", 10},
                           {"QIIM", 1}});
        // 99 units under the same file and order would exceed the share of 10 on their own, so the
        // passing cases fail if the declaration is not part of the selection.
        tdb.Insert("DCN", {{"IDCN", kPostDdt},
                           {"NDCNART", "0001"},
                           {"QDCNAPU", 99},
                           {"CDCNEXPAPU", "EXP1"},
                           {"NDCNORDEN", 3},
                           {"QETI", 10},
                           {"QIIM", 1}});
        // Start empty, and must still be empty after a passing case. On a refusal they name the
        // group that exceeded its share.
        std::string orden, expediente;
        EXPECT_EQ(BatchFnc::ValidaCantExpediente("0001", 100, orden, expediente), c.pasa);
        EXPECT_EQ(orden, c.orden);
        EXPECT_EQ(expediente, c.expediente);
    }
}

// ---- Quota lines ----

class CuposBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // The rows of DCP, "declaration|code|description", by declaration and code.
    std::vector<std::string> Filas() {
        std::vector<std::string> r;
        // The order is fixed so that whole lists can be compared on both engines; a duplicated
        // code would show up as an additional entry.
        auto rs = tdb.Query("SELECT IDDT, CCUP, CCUPDESC FROM DCP ORDER BY IDDT, CCUP");
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(rs->Value("IDDT").ToString() + "|" + rs->Value("CCUP").ToString() + "|" +
                        rs->Value("CCUPDESC").ToString());
        return r;
    }
    items::CAraCallCampos Item(const char* cupoL, const char* descL, const char* cupoV,
                               const char* descV) {
        // Carries just the fields the quota writer is tested on: the declaration and the two pairs
        // of code and description. An empty code means that there is no quota of that kind.
        items::CAraCallCampos item;
        item.Iddt = kEnCurso;
        item.CupoL = cupoL;
        item.DescCupoL = descL;
        item.CupoV = cupoV;
        item.DescCupoV = descV;
        return item;
    }
    using Filas_ = std::vector<std::string>;
};

class Cupos : public testsupport::OnEngine<CuposBase> {};

TEST_P(Cupos, ActualizaDcpKeepsOneRowPerDeclarationAndCode) {
    // A code that no item here uses. It has to survive each call, which shows that the writer
    // replaces single codes and does not clear the declaration.
    tdb.Insert("DCP", {{"IDDT", kEnCurso}, {"CCUP", "OTRO"}, {"CCUPDESC", "Otro cupo"}});
    // The same code under another declaration, so a delete by code alone would be noticed.
    tdb.Insert("DCP", {{"IDDT", kPostDdt}, {"CCUP", "C2"}, {"CCUPDESC", "Ajeno"}});
    const Filas_ inicio = Filas();

    auto sin = Item("", "", "", "");
    EXPECT_TRUE(BatchFnc::Actualiza_DCP(sin));  // no codes: nothing changes
    EXPECT_EQ(Filas(), inicio);

    // With the first code empty, just the second pair is written and no row with an empty code
    // appears.
    auto soloV = Item("", "", "C2", "Cupo dos");
    EXPECT_TRUE(BatchFnc::Actualiza_DCP(soloV));
    EXPECT_EQ(Filas(), (Filas_{kEnCurso + std::string("|C2|Cupo dos"),
                               kEnCurso + std::string("|OTRO|Otro cupo"),
                               kPostDdt + std::string("|C2|Ajeno")}));

    auto ambos = Item("C1", "Cupo uno", "C2", "Cupo dos");
    EXPECT_TRUE(BatchFnc::Actualiza_DCP(ambos));
    EXPECT_TRUE(BatchFnc::Actualiza_DCP(ambos));  // stored twice: one row per code
    // C1, C2 and OTRO make 3; a second store that inserted without deleting first would give 5.
    EXPECT_EQ(tdb.Count("DCP", "IDDT = ?", {kEnCurso}), 3);

    // A second item of the declaration with the same code: its description stands.
    auto otro = Item("C1", "Cupo uno (bis)", "", "");
    EXPECT_TRUE(BatchFnc::Actualiza_DCP(otro));
    // Both pairs carry the same code. The second is written after the first and replaces it, so
    // one row remains with "Segundo".
    auto mismo = Item("C3", "Primero", "C3", "Segundo");
    EXPECT_TRUE(BatchFnc::Actualiza_DCP(mismo));
    EXPECT_EQ(
        Filas(),
        (Filas_{kEnCurso + std::string("|C1|Cupo uno (bis)"),
                kEnCurso + std::string("|C2|Cupo dos"), kEnCurso + std::string("|C3|Segundo"),
                kEnCurso + std::string("|OTRO|Otro cupo"), kPostDdt + std::string("|C2|Ajeno")}));
}

TEST_P(Cupos, AStoreThatFailsLaterLeavesDcpAsItWas) {
    tdb.Insert("DCP", {{"IDDT", kEnCurso}, {"CCUP", "C1"}, {"CCUPDESC", "Antes"}});
    const Filas_ inicio = Filas();
    auto item = Item("C1", "Después", "C2", "Nuevo");
    try {
        // The writer runs inside this outer transaction. The exception leaves the block before any
        // commit, so the writer's rows go back together with the caller's.
        CDataBase::Transaccion tx(*db);  // the item store's
        ASSERT_TRUE(BatchFnc::Actualiza_DCP(item));
        throw rt::Error(5, "FItem.Guarda", "a later writer fails");
    } catch (const rt::Error&) {
    }
    // "Antes" is still there: a writer that committed for itself would have left "Después" and a
    // C2 row.
    EXPECT_EQ(Filas(), inicio);

    // A failing insert of its own rolls its delete back and says where it failed.
    tdb.Refuse("no_dcp", "BEFORE INSERT", "DCP", "NEW.CCUP = 'C2'", "no");
    try {
        // No outer transaction is open this time, so the undoing has to come from the writer's
        // own.
        BatchFnc::Actualiza_DCP(item);
        ADD_FAILURE() << "the writer passed";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(coretest::EndsWith(e.Source(), " - BatchFnc.Actualiza_DCP")) << e.Source();
    }
    EXPECT_EQ(Filas(), inicio);
}

TEST_P(Cupos, ActualizaInfCatalogadaGivesAnEmptyCheckValue) {
    // Starts with a text so that the clearing can be seen; an empty start would pass even if the
    // argument were never written.
    std::string control = "previo";
    EXPECT_TRUE(
        BatchFnc::ActualizaInfCatalogada(kEnCurso, "0001", "7790001000011", nullptr, control));
    EXPECT_EQ(control, "");
}

TEST_P(Cupos, TheItemGroupInstallsTheEntriesItsCallersUse) {
    items::Install();
    const std::vector<const later::EntradaBase*> entradas = {
        &later::BatchFnc::ValidaCancelacionSrv,  &later::BatchFnc::ValidaCancelacionSrvPost,
        &later::BatchFnc::ItemCancela,           &later::BatchFnc::getOrganismo,
        &later::BatchFnc::ValidaSCT_Srv,         &later::BatchFnc::CancelaSoloCanBi,
        &later::BatchFnc::CancelaSoloCanBiBatch, &later::BatchFnc::ValidaCantExpediente,
        &later::BatchFnc::Actualiza_DCP};
    // A null result means that no entry of the list lacks its installation.
    EXPECT_EQ(later::FaltaAlguna(entradas), nullptr);
    // Goes through the installed entry, which takes the declaration and the two pairs as separate
    // values and not as an item object, and checks that it really reaches the table.
    EXPECT_TRUE(later::BatchFnc::Actualiza_DCP(kEnCurso, "C1", "Cupo uno", "", ""));
    EXPECT_EQ(Filas(), (Filas_{kEnCurso + std::string("|C1|Cupo uno")}));
    // The entries are global and outlive the fixture, so they are emptied by hand to keep later
    // tests from finding them installed. An entry added to the list above needs its line here as
    // well.
    later::BatchFnc::ValidaCancelacionSrv.Install(nullptr);
    later::BatchFnc::ValidaCancelacionSrvPost.Install(nullptr);
    later::BatchFnc::ItemCancela.Install(nullptr);
    later::BatchFnc::getOrganismo.Install(nullptr);
    later::BatchFnc::ValidaSCT_Srv.Install(nullptr);
    later::BatchFnc::CancelaSoloCanBi.Install(nullptr);
    later::BatchFnc::CancelaSoloCanBiBatch.Install(nullptr);
    later::BatchFnc::ValidaCantExpediente.Install(nullptr);
    later::BatchFnc::Actualiza_DCP.Install(nullptr);
    // These two are not in the list checked above but are emptied with the rest.
    later::SufVal::Nuevo.Install(nullptr);
    later::ItemDb::CargaLCF.Install(nullptr);
}

// A TEST_P suite has no runs of its own until it is instantiated, so a new suite in this namespace
// needs a line here too.
TEKAL_ON_BOTH_ENGINES(Cancelaciones);
TEKAL_ON_BOTH_ENGINES(CancelacionesPost);
TEKAL_ON_BOTH_ENGINES(Cupos);

}  // namespace
