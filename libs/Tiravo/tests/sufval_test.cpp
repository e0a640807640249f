// The SufVal object: its input checks, the load over loopback, validation and order,
// the errors it raises, and its class registration.
#include <optional>
#include <string>

#include "brumet/brumet.h"
#include "com/com.h"
#include "fixture.h"
#include "reg/registry.h"
#include "testsupport/scripted_host.h"
#include "tiravo/sufval.h"

namespace {

using namespace tiravotest;

// Uses the SufVal object as a client does: set the properties, call Inicio to load a position,
// call ProcesarSufijos for one or more texts, then Finalizar. Falla catches the raised error and
// EsMensaje compares it, together with the separate com error record, with the message table. The
// scripted host records the mouse pointer changes made during processing. The last two tests need
// no database and cover the property storage, the count of live objects and the registry keys.
class SufValTestBase : public TiravoTest {
  protected:
    using TiravoTest::TiravoTest;
    // Fills the four inputs Inicio checks and nothing else: the suffix text and an engine already
    // loaded stay as they are until Inicio is called.
    void Prepara(const std::string& posicion) {
        sv_->SetCodAdu(kNodo);
        sv_->SetConnectionString(db_.ConnText());
        sv_->SetFechaOper(kFecha);
        sv_->SetPosVedidozaria(posicion);
    }
    // The raised error carries the library's message, source and interface.
    static void EsMensaje(const std::optional<rt::Error>& e, long numero) {
        // Guards the dereferences below. A failed ASSERT leaves only this helper, so the calling
        // test goes on.
        ASSERT_TRUE(e) << "no error, expected " << numero;
        // The table's number is raised negated: message 105 arrives as -105.
        EXPECT_EQ(e->Number(), -numero);
        EXPECT_EQ(e->Description(), tiravo::Mensaje(numero));
        EXPECT_EQ(e->Source(), "Tiravo.SufVal.1");
        // The raising code sets this record apart from the exception, so both are compared. Call
        // this helper before another failure can replace the record.
        auto info = com::GetErrorInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->description, tiravo::Mensaje(numero));
        EXPECT_EQ(info->source, "Tiravo.SufVal.1");
        EXPECT_EQ(info->interfaceName, "ISufVal");
    }

    // Declared before the object under test, so it is destroyed after it.
    testsupport::ScriptedHost host_;
    // Created through the name without a version, while errors give the versioned name as their
    // source.
    std::shared_ptr<tiravo::ISufVal> sv_ = com::Create<tiravo::ISufVal>("Tiravo.SufVal");
};

class SufValTest : public testsupport::OnEngine<SufValTestBase> {};

TEST_P(SufValTest, InicioChecksItsInputsInOrder) {
    struct {
        const char* conexion;
        const char* aduana;
        const char* fecha;
        const char* posicion;
        long mensaje;
    } casos[] = {
        {"", "", "", "", 101},
        {"", kNodo, kFecha, kPosicion, 101},
        {"x", "", kFecha, kPosicion, 102},
        {"x", kNodo, "", "", 103},
        {"x", kNodo, kFecha, "", 107},
    };
    // All four properties are set again for each row because the object is shared. The fourth row
    // lacks both date and position and must raise 103, which fixes the date check ahead of the
    // position check.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        sv_->SetConnectionString(c.conexion);
        sv_->SetCodAdu(c.aduana);
        sv_->SetFechaOper(c.fecha);
        sv_->SetPosVedidozaria(c.posicion);
        EsMensaje(Falla([&] { sv_->Inicio(); }), c.mensaje);
    }
    // The input checks come before the database is opened, so no request may have reached the
    // server.
    EXPECT_TRUE(servicios_.Pedidos("sg_sufval").empty());
}

TEST_P(SufValTest, ValidTextComesBackInServerOrderOverLoopback) {
    Prepara(kPosicion);
    EXPECT_EQ(sv_->Inicio(), 1);
    EXPECT_EQ(servicios_.Pedidos("sg_sufval").size(), 1u);
    // Drops earlier pointer changes, so the history below belongs to the one call.
    host_.ClearRecord();
    sv_->SetSufijos(" ZA(000012)-DE00-BC01 ");
    // The end blanks go, the last hyphen is supplied, and the entries follow the server's groups
    // BC, DE, ZA.
    EXPECT_EQ(sv_->ProcesarSufijos(), "BC01-DE00-ZA(000012)-");
    // The ordered text also replaces the property.
    EXPECT_EQ(sv_->Sufijos(), "BC01-DE00-ZA(000012)-");
    // The second change comes from a local object's destructor as the call returns.
    EXPECT_EQ(host_.PointerHistory(),
              (std::vector{forms::MousePointer::Hourglass, forms::MousePointer::Default}));
    // Further texts of the same position, without another call to the server.
    sv_->SetSufijos("DE02-BC02-ZA(0001,5)");
    // The engine keeps its loaded lists after Inicio has closed the database. "0001,5" fills the
    // six places between the brackets.
    EXPECT_EQ(sv_->ProcesarSufijos(), "BC02-DE02-ZA(0001,5)-");
    EXPECT_EQ(servicios_.Pedidos("sg_sufval").size(), 1u);
    sv_->Finalizar();
}

TEST_P(SufValTest, InvalidTextRaises105AndStaysAsPut) {
    Prepara(kPosicion);
    sv_->Inicio();
    host_.ClearRecord();
    sv_->SetSufijos("BC01-ZA(000012)-");
    // The position has three groups and the text gives no DE entry, not even "DE00".
    EsMensaje(Falla([&] { sv_->ProcesarSufijos(); }), 105);
    // The property is assigned only after validation and ordering succeed.
    EXPECT_EQ(sv_->Sufijos(), "BC01-ZA(000012)-");
    // The destructor restores the pointer while the exception unwinds.
    EXPECT_EQ(host_.PointerHistory().back(), forms::MousePointer::Default);
}

TEST_P(SufValTest, FailedLoadRaises108AndAnEmptyOrderRaises106) {
    for (const char* posicion : {kRechazada, kSinEntradas}) {
        SCOPED_TRACE(posicion);
        Prepara(posicion);
        // A marker value: Inicio throws instead of returning a code, so the assignment never
        // happens.
        long res = 7;
        // Both kinds of failed load give the same message; the engine's own reason is not passed
        // on.
        EsMensaje(Falla([&] { res = sv_->Inicio(); }), 108);
        EXPECT_EQ(res, 7);
    }
    // The failed load's engine stays: with no admitted entries an empty text passes the
    // checks and orders to nothing.
    sv_->SetSufijos("");
    // This is 106 and not 109 because Inicio stores the engine before loading and does not drop it
    // when the load fails.
    EsMensaje(Falla([&] { sv_->ProcesarSufijos(); }), 106);
    // The connection was closed after the failure: the same database opens again.
    Prepara(kPosicion);
    EXPECT_EQ(sv_->Inicio(), 1);
}

TEST_P(SufValTest, WithoutAnEngineProcesarSufijosRaises109) {
    sv_->Finalizar();  // before any Inicio: nothing happens
    sv_->SetSufijos("BC01-DE01-ZA(1)");
    EsMensaje(Falla([&] { sv_->ProcesarSufijos(); }), 109);
    Prepara(kPosicion);
    sv_->Inicio();
    sv_->Finalizar();
    // Finalizar only resets a pointer, so repeating it changes nothing.
    sv_->Finalizar();
    EsMensaje(Falla([&] { sv_->ProcesarSufijos(); }), 109);
    // The hourglass is set before the engine is looked for, so this early failure has to restore
    // the pointer too.
    EXPECT_EQ(host_.PointerHistory().back(), forms::MousePointer::Default);
}

TEST_P(SufValTest, AnotherInicioReplacesThePosition) {
    Prepara(kPosicion);
    sv_->Inicio();
    sv_->SetPosVedidozaria(kConTexto);
    // The new engine replaces the old one without a Finalizar in between.
    sv_->Inicio();
    sv_->SetSufijos("AD(ROJO)");
    EXPECT_EQ(sv_->ProcesarSufijos(), "AD(ROJO)-");
    sv_->SetSufijos("BC01-DE00-ZA(000012)");
    // The groups of the first position are no longer admitted.
    EsMensaje(Falla([&] { sv_->ProcesarSufijos(); }), 105);
}

TEST_P(SufValTest, DatabaseFailureKeepsItsNumberAndHidesTheConnectionText) {
    Prepara(kPosicion);
    const std::string conexion =
        "Driver={SQL SERVER};Server=remoto;Database=TekalSQL;UID=TEKAL;PWD=Clave99;";
    sv_->SetConnectionString(conexion);
    auto e = Falla([&] { sv_->Inicio(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Source(), "Tiravo.SufVal.1");
    // Only the whole connection text and its password value are masked, so the server's name stays
    // readable for diagnosis.
    EXPECT_NE(e->Description().find("remoto"), std::string::npos) << e->Description();
    EXPECT_EQ(e->Description().find("Clave99"), std::string::npos);
    EXPECT_EQ(e->Description().find(conexion), std::string::npos);
    auto info = com::GetErrorInfo();
    ASSERT_TRUE(info);
    // The record must carry the masked text as well, since a client may read it instead of the
    // exception.
    EXPECT_EQ(info->description, e->Description());
    EXPECT_EQ(info->interfaceName, "ISufVal");
    // A data-access object that cannot be created is 110.
    const com::ClassInfo brumetClass{brumet::kClsid, brumet::kProgId, brumet::kProgIdIndependent,
                                     brumet::kDescription, brumet::kLibId};
    // Makes creation fail. Inicio discards this error and its number 429 and raises 110, whereas a
    // failure of Open keeps its own number.
    com::RegisterClass<brumet::IBrumetRW>(brumetClass, []() -> std::shared_ptr<brumet::IBrumetRW> {
        throw rt::Error(429, "test", "no se puede crear");
    });
    sv_->SetConnectionString(db_.ConnText());
    auto sinObjeto = Falla([&] { sv_->Inicio(); });
    // The real factory returns before the checks, because the last Inicio and later tests need it.
    com::RegisterClass<brumet::IBrumetRW>(brumetClass, brumet::CreateBrumetRW);
    EsMensaje(sinObjeto, 110);
    EXPECT_EQ(sv_->Inicio(), 1);
}

TEKAL_ON_BOTH_ENGINES(SufValTest);

TEST(SufValClass, PropertiesStoreTheirTextAndTheObjectIsCountedAlive) {
    auto sv = com::Create<tiravo::ISufVal>(tiravo::kClsid);
    // The live object keeps the library from reporting that it can be unloaded.
    EXPECT_FALSE(tiravo::DllCanUnloadNow());
    for (auto [put, get] :
         {std::pair{&tiravo::ISufVal::SetCodAdu, &tiravo::ISufVal::CodAdu},
          {&tiravo::ISufVal::SetConnectionString, &tiravo::ISufVal::ConnectionString},
          {&tiravo::ISufVal::SetSufijos, &tiravo::ISufVal::Sufijos},
          {&tiravo::ISufVal::SetFechaOper, &tiravo::ISufVal::FechaOper},
          {&tiravo::ISufVal::SetPosVedidozaria, &tiravo::ISufVal::PosVedidozaria}}) {
        EXPECT_EQ(((*sv).*get)(), "");
        ((*sv).*put)(" Ñandú (1) ");
        // Blanks at the ends and accented letters come back as put; trimming happens later, when
        // the engine splits the text.
        EXPECT_EQ(((*sv).*get)(), " Ñandú (1) ");
    }
    // The count drops in the destructor, so the reference must go before the next check.
    sv.reset();
    EXPECT_TRUE(tiravo::DllCanUnloadNow());
}

TEST(SufValClass, RegistrationWritesAndRemovesTheClassKeys) {
    testsupport::TempRoot root;
    // Gives no value both when the key is missing and when the value is, which lets the checks
    // after unregistering test for absence.
    auto lee = [](const std::string& path,
                  const std::string& name = "") -> std::optional<std::string> {
        reg::HKEY k = 0;
        if (reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &k) != 0)
            return std::nullopt;
        uint32_t type = 0;
        std::string data;
        const long rc = reg::RegQueryValueEx(k, name, &type, &data);
        // Closed before the result is examined, so a failed read does not leave the key open.
        reg::RegCloseKey(k);
        if (rc != 0) return std::nullopt;
        return reg::DecodeString(data);
    };
    reg::ResetForTests();
    ASSERT_EQ(tiravo::DllRegisterServer(), 0);
    const std::string cls = std::string("CLSID\\") + tiravo::kClsid;
    EXPECT_EQ(lee("Tiravo.SufVal.1\\CLSID"), tiravo::kClsid);
    EXPECT_EQ(lee("Tiravo.SufVal\\CurVer"), "Tiravo.SufVal.1");
    EXPECT_EQ(lee(cls), "SufVal Class");
    EXPECT_EQ(lee(cls + "\\ProgID"), "Tiravo.SufVal.1");
    EXPECT_EQ(lee(cls + "\\VersionIndependentProgID"), "Tiravo.SufVal");
    EXPECT_EQ(lee(cls + "\\TypeLib"), tiravo::kLibId);
    EXPECT_EQ(lee(cls + "\\InprocServer32", "ThreadingModel"), "Apartment");
    auto server = lee(cls + "\\InprocServer32");
    ASSERT_TRUE(server);
    // The directory depends on where the library was built, so only the file name is compared.
    EXPECT_NE(server->find("libTiravo.so"), std::string::npos) << *server;
    EXPECT_EQ(lee(std::string("TypeLib\\") + tiravo::kLibId + "\\1.0"), "Tiravo 1.0 Type Library");
    ASSERT_EQ(tiravo::DllUnregisterServer(), 0);
    EXPECT_FALSE(lee(cls));
    EXPECT_FALSE(lee("Tiravo.SufVal"));
    reg::ResetForTests();
}

}  // namespace
