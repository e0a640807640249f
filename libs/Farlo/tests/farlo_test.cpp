// The four operations against the test customs server and the test provider.
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/host.h"
#include "helpers.h"
#include "rt/text.h"
#include "testsupport/temp_root.h"
#include "wendar32/srvbuf.h"

namespace farlo_test {
namespace {

using testsupport::FarloProvider;
using testsupport::Rechazo;
using std::string_literals::operator""s;

// The whole logon with the fixture's default answers: the provider's reply to CONN! supplies ID77
// and TOK9, and the service on the customs server supplies the name and the type D.
TEST_P(FarloTest, ConexionLogsOnWithTheProviderThenTheServer) {
    EXPECT_EQ(Conecta(), "Juan Pérez");
    EXPECT_EQ(farlo_.IdRed(), "ID77");
    EXPECT_EQ(farlo_.TipoHabilitado(), "D");
    EXPECT_EQ(farlo_.TekalId(), "TK-0001");
    EXPECT_EQ(farlo_.TekalTipo(), "T");
    ASSERT_EQ(Pedidos().size(), 1u);
    // The s suffix keeps the \0 inside the literal, so the comparison includes the NUL that ends
    // each message; a plain C string would stop before it.
    EXPECT_EQ(Pedidos()[0], "CONN!20123456789!001!TK-0001\0"s);
    const std::vector<std::string> linea0 = {"SERIE1", "65.0", "DESP",    "001",
                                             "TOK9",   "ID77", "TK-0001", "PC-07"};
    EXPECT_EQ(services_.Line0("sd_conexion"), std::vector<std::vector<std::string>>{linea0});
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
    EXPECT_TRUE(host_.Boxes().empty());
}

// The kind that comes with the server's text decides the outcome: M and E raise it as an error, O
// shows it in a box and the logon succeeds, and X does neither.
TEST_P(FarloTest, ConexionMessageKinds) {
    struct Caso {
        const char* kind;
        bool falla;
    } casos[] = {{"M", true}, {"E", true}, {"O", false}, {"X", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.kind);
        auto& d = services_.Fixture().despachantes[kCuit];
        d.tipoMensaje = c.kind;
        d.mensaje = "Aviso del servidor";
        // Boxes pile up in host_ over the loop, so each case compares with the count taken just
        // before its own call.
        const size_t cajas = host_.Boxes().size();
        auto e = Falla([&] { Conecta(); });
        ASSERT_EQ(e.has_value(), c.falla);
        if (c.falla) {
            // The error number is the negative of the one in brackets: -1 here goes with [1], as
            // -102 goes with [102] and -105 with [105] in the tests below.
            EXPECT_EQ(e->Number(), -1);
            EXPECT_EQ(e->Description(), "[1] - Conexion() - Aviso del servidor");
            EXPECT_EQ(e->Source(), farlo::kProgIdVersioned);
            continue;
        }
        EXPECT_EQ(farlo_.TipoHabilitado(), "D");
        if (std::string(c.kind) != "O") {
            EXPECT_EQ(host_.Boxes().size(), cajas);
            continue;
        }
        ASSERT_EQ(host_.Boxes().size(), cajas + 1);
        EXPECT_EQ(host_.Boxes().back().prompt, "Aviso del servidor");
        EXPECT_EQ(host_.Boxes().back().title, "Tekal Novra");
        EXPECT_TRUE(host_.Boxes().back().systemModal);
        EXPECT_EQ(host_.Boxes().back().buttons, forms::mb::OKOnly);
    }
}

// Only the start of each description is compared, because the text after [-107] is not fixed here.
// "Mensaje 32" and "Mensaje 15" are the rows that SetUp puts into the ERR table.
TEST_P(FarloTest, ConexionServerAnswersThatFail) {
    struct Caso {
        const char* nombre;
        Rechazo rechazo;
        bool vacio;
        std::string prefijo;
    } casos[] = {
        {"status not OK", {"NO", "x"}, false, "[1] - Conexion() - Mensaje 32"},
        {"no line 1", {"OK", ""}, false, "[-107] - Conexion() - "},
        {"no lines", {}, true, "[1] - Conexion() - Mensaje 15"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The empty handler replaces the working service and is not put back within the loop, so
        // this case has to stay the last one.
        if (c.vacio)
            server_.Handle("sd_conexion", [](testsupport::ServiceCall&) {});
        else
            services_.Fixture().despachantes[kCuit].rechazo = c.rechazo;
        auto e = Falla([&] { Conecta(); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Description().substr(0, c.prefijo.size()), c.prefijo);
        // The provider's logon stays.
        EXPECT_EQ(farlo_.IdRed(), "ID77");
    }
}

// Apart from ERROR with a text, these answers count as malformed. "OK!NUEVO" has one field where
// the default answer has two, so the logon fails, yet that one field is already stored as IdRed.
TEST_P(FarloTest, ConexionProviderAnswers) {
    struct Caso {
        const char* answer;
        long number;
        const char* desc;
        const char* idRed;
    } casos[] = {
        {"ERROR!Cuit no habilitado", -1, "[1] - FarloMsg() - Cuit no habilitado", "00"},
        {"ERROR", -105, "[105] - FarloMsg() - Error en el mensaje del Porveedor", "00"},
        {"OK!NUEVO", -105, "[105] - FarloMsg() - Error en el mensaje del Porveedor", "NUEVO"},
        {"NADA!1!2", -105, "[105] - FarloMsg() - Error en el mensaje del Porveedor", "00"},
        {"", -105, "[105] - FarloMsg() - Error en el mensaje del Porveedor", "00"},
    };
    // All rows run on the same farlo_. The row after "OK!NUEVO" expects "00" again, so a failed
    // logon must not keep the identifier of the one before it.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.answer);
        provider_.Answer("CONN!", c.answer);
        auto e = Falla([&] { Conecta(); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Number(), c.number);
        EXPECT_EQ(e->Description(), c.desc);
        EXPECT_EQ(farlo_.IdRed(), c.idRed);
    }
    // No service was called in any of the rows: a logon that fails at the provider stops there.
    EXPECT_EQ(server_.Calls("sd_conexion"), 0);
}

TEST_P(FarloTest, EmptyHostFailsBeforeAnyConnection) {
    farlo_.SetHost("");
    auto e = Falla([&] { Conecta(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), -102);
    EXPECT_EQ(e->Description(), "[102] - Conexion() - Error en la propiedad Host");
    EXPECT_EQ(provider_.Connections(), 0);
    EXPECT_EQ(server_.Connections(), 0);
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
    // The failure is also left as COM error information, which names the interface that raised it.
    auto info = com::GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->interfaceName, "IFarlo");

    // The host is valid again before the connection string is emptied, so only one property is
    // wrong and the error has to be 101 instead of 102.
    farlo_.SetHost("NODO");
    farlo_.SetConnectionString("");
    e = Falla([&] { Conecta(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Description(), "[101] - Conexion() - Error en el string de la base.");
}

// The provider host setting: "*" is the server host; anything else, blanks included,
// is a host name; without an installation identifier there is no setting.
TEST_P(FarloTest, ProviderHostSetting) {
    ASSERT_EQ(farlo::InstallProviderHost("TK-0001", "*"), 0);
    EXPECT_EQ(Conecta(), "Juan Pérez");
    EXPECT_EQ(provider_.Connections(), 1);

    farlo::Farlo otro;
    otro.SetConnectionString(db_.ConnText());
    otro.SetHost("NODO");
    // The blanks are not trimmed, so " * " is looked up as a name and fails. Conecta appends the
    // host to the operation name and the description gives it once more, which makes
    // "FarloConnect()" + " * " + " - " + " * ".
    ASSERT_EQ(farlo::InstallProviderHost("TK-0001", " * "), 0);
    auto e = Falla([&] { otro.Conexion(kCuit, "SERIE1", "65.0", "DESP", "001"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Description().rfind("[1] - FarloConnect() *  -  *  - [", 0), 0u)
        << e->Description();
    // The number in the brackets is the resolver's own code, which differs between systems, so
    // only the text on either side of it is checked.
    EXPECT_NE(e->Description().find("] - Conexion Provider"), std::string::npos);
    EXPECT_EQ(provider_.Connections(), 1);

    // With an empty identifier the logon ends in InitFarlo, before any host is tried.
    // InstallProviderHost refuses an empty identifier as well, with -13.
    SetText(farlo::kValueTekalId, "");
    farlo::Farlo sinId;
    sinId.SetConnectionString(db_.ConnText());
    sinId.SetHost("NODO");
    e = Falla([&] { sinId.Conexion(kCuit, "SERIE1", "65.0", "DESP", "001"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), -104);
    EXPECT_EQ(e->Description(),
              "[104] - InitFarlo() - Error en la instalacion del servidor de RED");
    EXPECT_EQ(farlo::InstallProviderHost("", "127.0.0.1"), -13);
}

// An identifier changed by hand deciphers the setting into bytes that are no host: the
// logon fails before any connection, with the object's own text saying what to do, and
// none of those bytes in it.
TEST_P(FarloTest, ASettingEncipheredWithAnotherIdentifierIsNamedAsSuch) {
    // One digit changed, only the case changed, and one character added: each is enough to make
    // the setting from SetUp unreadable.
    for (const char* cambiado : {"TK-0003", "tk-0001", "TK-00011"}) {
        SCOPED_TRACE(cambiado);
        SetText(farlo::kValueTekalId, cambiado);
        farlo::Farlo otro;
        otro.SetConnectionString(db_.ConnText());
        otro.SetHost("NODO");
        auto e = Falla([&] { otro.Conexion(kCuit, "SERIE1", "65.0", "DESP", "001"); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Number(), -1);
        const std::string& d = e->Description();
        EXPECT_EQ(
            d.rfind("[1] - GetFarloList() - La configuración de este puesto (el valor FARLO", 0),
            0u)
            << d;
        // The second piece starts with the opening quote, so the changed identifier must appear
        // quoted in the text and not merely somewhere in it.
        for (const std::string& dice :
             {"fue cifrada con otro identificador de instalación"s, "\""s + cambiado,
              "pida a la oficina que lo instale de nuevo"s, "una instalación nueva"s})
            EXPECT_NE(d.find(dice), std::string::npos) << dice;
        EXPECT_TRUE(rt::IsValidUtf8(d));
        // The loop variable is unsigned because the text has accented letters: their UTF-8 bytes
        // are 0x80 or more, and as signed chars they would be negative and fail the comparison.
        for (const unsigned char c : d) EXPECT_GE(c, 0x20) << d;
        EXPECT_EQ(provider_.Connections(), 0);
    }
    // Bytes that decipher, before a NUL, into a printable name by chance are that name: the
    // logon tries it as the host ("TK-0002" deciphers "127.0.0.1" into "xn", NUL, …).
    SetText(farlo::kValueTekalId, "TK-0002");
    farlo::Farlo azar;
    azar.SetConnectionString(db_.ConnText());
    azar.SetHost("NODO");
    auto e = Falla([&] { azar.Conexion(kCuit, "SERIE1", "65.0", "DESP", "001"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Description().rfind("[1] - FarloConnect()xn - xn - [", 0), 0u) << e->Description();
    EXPECT_EQ(provider_.Connections(), 0);
    // This identifier failed in the loop above with the setting made for TK-0001. It works below
    // because the setting is written again with the same identifier that is stored here.
    SetText(farlo::kValueTekalId, "TK-00011");
    // The installation written with that identifier logs on, also with the terminator an
    // installer may have written after the host, and whatever follows it: the setting ends
    // at its first NUL.
    for (const std::string& tras : {""s, "\0"s, "\0junk\x01\xFF"s}) {
        // The tails hold NULs and unprintable bytes, so their lengths 0, 1 and 7 name the cases.
        SCOPED_TRACE(tras.size());
        ASSERT_EQ(farlo::InstallProviderHost("TK-00011", FarloProvider::kHost + tras), 0);
        farlo::Farlo propio;
        propio.SetConnectionString(db_.ConnText());
        propio.SetHost("NODO");
        EXPECT_EQ(propio.Conexion(kCuit, "SERIE1", "65.0", "DESP", "001"), "Juan Pérez");
    }
    // Three logons, three connections: the attempts with changed identifiers earlier in this test
    // added none.
    EXPECT_EQ(provider_.Connections(), 3);
}

// Names under .invalid are reserved and never resolve, so the lookup fails without depending on
// the network the test runs in.
TEST_P(FarloTest, UnresolvableProviderHostNamesItTwice) {
    ASSERT_EQ(farlo::InstallProviderHost("TK-0001", "nohay.invalid"), 0);
    auto e = Falla([&] { Conecta(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Description().rfind("[1] - FarloConnect()nohay.invalid - nohay.invalid - [", 0),
              0u)
        << e->Description();
}

// The official number is the return value and the other four outputs come back by reference. OFIC!
// carries that number, so the notice can only go out after the service has answered.
TEST_P(FarloTest, OficializarGivesTheFiveOutputsAndNotifiesTheProvider) {
    Conecta();
    std::string canal, ramo, morado, fecha;
    EXPECT_EQ(farlo_.Oficializar(kIddt, 3, canal, ramo, morado, fecha), "24001IC04000123X");
    EXPECT_EQ(canal, "R");
    EXPECT_EQ(ramo, "07");
    EXPECT_EQ(morado, "N");
    EXPECT_EQ(fecha, "15/03/2024");
    const std::vector<std::string> esperados = {"CONN!20123456789!001!TK-0001\0"s,
                                                "AUTO!TOK9!20123456789!001!TK-0001\0"s,
                                                "OFIC!TOK9!24001IC04000123X\0"s};
    EXPECT_EQ(Pedidos(), esperados);
    // The identifier has five blanks in front of it in this line, unlike in the provider's
    // messages. AUT5 is the field the provider gave in answer to AUTO!.
    const std::vector<std::string> linea0 = {kIddt, "     TK-0001", "3", "TOK9", "ID77", "AUT5"};
    EXPECT_EQ(services_.Line0("sd_tofic"), std::vector<std::vector<std::string>>{linea0});
}

TEST_P(FarloTest, OficializarFailures) {
    std::string a, b, c, d;
    auto oficializa = [&](const char* iddt) {
        return Falla([&] { farlo_.Oficializar(iddt, 1, a, b, c, d); });
    };
    // The status line alone.
    services_.Fixture().declaraciones[kIddt].rechazo = Rechazo{"OK", "Declaracion con errores"};
    auto e = oficializa(kIddt);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Description(), "[1] - Oficializar() - Declaracion con errores");
    // A declaration missing from DDT.
    e = oficializa("NOESTA");
    ASSERT_TRUE(e);
    // SetUp inserts a DDT row for kIddt alone, so any other declaration stops in AutoFarlo, with
    // the text of ERR row 401.
    EXPECT_EQ(e->Description(), "[1] - AutoFarlo() - Mensaje 401");
    // A refused authorisation calls no service.
    const int llamadas = server_.Calls("sd_tofic");
    provider_.Answer("AUTO!", FarloProvider::Error("Sin autorizacion"));
    e = oficializa(kIddt);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Description(), "[1] - FarloMsg() - Sin autorizacion");
    EXPECT_EQ(server_.Calls("sd_tofic"), llamadas);
    // Without a logon the token is empty.
    EXPECT_EQ(Pedidos().back(), "AUTO!!20123456789!!TK-0001\0"s);
}

TEST_P(FarloTest, AFailingNoticeChangesNoResult) {
    std::string a, b, c, d;
    provider_.Answer("OFIC!", FarloProvider::Error("caido"));
    EXPECT_EQ(farlo_.Oficializar(kIddt, 1, a, b, c, d), "24001IC04000123X");
    // Mensaje reports a close without a NUL as "Time Out", so this covers a notice that fails in
    // transport, while the one above covers a refusal by the provider.
    provider_.Answer("OFIC!", "", {.closeBeforeNul = true});
    EXPECT_EQ(farlo_.Oficializar(kIddt, 1, a, b, c, d), "24001IC04000123X");
}

// A text beside OK fails unless it is blank, and ERR fails even without a text, which leaves the
// description ending after the last dash. An empty status fails like !OK, but an unknown one such
// as SI succeeds.
TEST_P(FarloTest, PostOficAnswers) {
    struct Caso {
        const char* nombre;
        std::vector<std::string> linea0;
        const char* desc;  // nullptr: success
    } casos[] = {
        {"no lines", {}, "[1] - PostOfic() - Mensaje 16"},
        {"!OK", {"!OK", "x"}, "[1] - PostOfic() - Mensaje 15"},
        {"ERR with its text", {"ERR", "Rechazada"}, "[1] - PostOfic() - Rechazada"},
        {"OK with a text", {"OK", "Falta garantia"}, "[1] - PostOfic() - Falta garantia"},
        {"OK and a blank", {"OK", " "}, nullptr},
        {"another status", {"SI", "x"}, nullptr},
        {"empty status", {"", "x"}, "[1] - PostOfic() - Mensaje 15"},
        {"ERR alone", {"ERR"}, "[1] - PostOfic() - "},
        {"ERR with three fields", {"ERR", "Rechazada", "z"}, "[1] - PostOfic() - Rechazada"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        services_.Fixture().post[kIddt] = c.linea0;
        const size_t antes = Pedidos().size();
        auto e = Falla([&] { farlo_.PostOfic(kIddt, 4); });
        ASSERT_EQ(e.has_value(), c.desc != nullptr);
        if (e) {
            EXPECT_EQ(e->Description(), c.desc);
            EXPECT_EQ(Pedidos().size(), antes + 1);  // only AUTO!
        } else {
            // Success adds two requests, AUTO! and then POST!. The field after POST! is empty
            // because this test never logs on and so has no token.
            ASSERT_EQ(Pedidos().size(), antes + 2);
            EXPECT_EQ(Pedidos().back(), "POST!!" + std::string(kIddt) + '\0');
        }
    }
    services_.Fixture().post[kIddt] = {"OK", " "};
    const size_t antes = Pedidos().size();
    // With -1 the service is still called, but only AUTO! reaches the provider: the count grows by
    // one where a success in the loop above added two.
    farlo_.PostOfic(kIddt, -1);
    EXPECT_EQ(Pedidos().size(), antes + 1);
    const auto lineas = services_.Line0("sd_post");
    EXPECT_EQ(lineas.back(),
              (std::vector<std::string>{kIddt, "     TK-0001", "-1", "", "", "", "AUT5"}));
}

TEST_P(FarloTest, ReimpresionReturnsTheAnswerAsBufferText) {
    auto respuesta = wendar32::CreateSrvBuf();
    respuesta->SetField(0, 0, "OK");
    respuesta->SetField(1, 0, "2");
    respuesta->SetField(2, 0, "Descripción con eñe");
    services_.Fixture().reimpresiones[kIddt] = respuesta->ToStr();

    // The copy argument "2" sends nothing to the provider, while the call with "1" further down
    // sends one ROFC! notice. Neither asks for an authorisation first.
    const std::string texto = farlo_.Reimpresion(kIddt, "1", "2", kCuit);
    EXPECT_TRUE(Pedidos().empty());
    // The returned text is loaded into a second buffer, so the check is on the fields, accented
    // letters included, and not on the way the text is laid out.
    auto leida = wendar32::CreateSrvBuf();
    leida->FromStr(texto);
    EXPECT_EQ(leida->GetField(1, 0), "2");
    EXPECT_EQ(leida->GetField(2, 0), "Descripción con eñe");
    EXPECT_EQ(services_.Line0("sd_nrec").back(),
              (std::vector<std::string>{"DDT", kIddt, "1", "2", kCuit}));

    farlo_.Reimpresion(kIddt, "1", "1", kCuit);
    ASSERT_EQ(Pedidos().size(), 1u);
    EXPECT_EQ(Pedidos()[0], "ROFC!!" + std::string(kIddt) + '\0');

    // An answer holding only the status OK is an error, and the request count stays at 1 because
    // no notice follows a failed call.
    respuesta->Clear();
    respuesta->SetField(0, 0, "OK");
    services_.Fixture().reimpresiones[kIddt] = respuesta->ToStr();
    auto e = Falla([&] { farlo_.Reimpresion(kIddt, "1", "1", kCuit); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Description(), "[1] - Reimpresion() - Mensaje 17");
    EXPECT_EQ(Pedidos().size(), 1u);
}

// A shortened wait, with the window's event loop pumped meanwhile: a window's timer
// keeps firing while the provider is silent.
TEST_P(FarloTest, ProviderTimeOuts) {
    SetText(farlo::kValueTimeOut, "1");
    forms::Form ventana("frmReloj");
    auto& reloj = ventana.Add<forms::Timer>("tmrReloj", {0, 0, 0, 0});
    reloj.SetInterval(100);
    int tics = 0;
    reloj.OnTimer.Connect([&] { ++tics; });
    ventana.Show(forms::ShowMode::Modeless);
    int bombeos = 0;
    host_.OnDoEvents([&] {
        ++bombeos;
        host_.FireTimers();  // what the event loop does while the wait lasts
    });
    wendar32::WaitHooks hooks;
    hooks.busy = [] { return std::make_shared<forms::Hourglass>(); };
    hooks.pump = [] { forms::DoEvents(); };
    wendar32::SetWaitHooks(hooks);
    // Only silence lasts the whole wait: a close or a flood ends it as soon as it comes,
    // which may be before the first pump.
    struct Caso {
        const char* nombre;
        testsupport::ProviderFaults faults;
        bool dura;
    } casos[] = {
        {"silence", {.silent = true}, true},
        {"close before the NUL", {.closeBeforeNul = true}, false},
        {"1,000 bytes without a NUL", {.flood = true}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        farlo::Farlo f;
        f.SetConnectionString(db_.ConnText());
        f.SetHost("NODO");
        // All three faults end in the same "Time Out" text: Mensaje gives it when the wait
        // expires, when the connection closes, and when its 1,000 bytes are full without a NUL.
        provider_.Answer("CONN!", FarloProvider::Ok({"A", "B"}), c.faults);
        bombeos = 0;
        tics = 0;
        auto e = Falla([&] { f.Conexion(kCuit, "SERIE1", "65.0", "DESP", "001"); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Description(), "[1] - FarloMsg() - Time Out");
        if (c.dura) {
            EXPECT_GT(bombeos, 0);
            EXPECT_GT(tics, 0);
        }
        EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
    }
    // An answer in pieces, each well within the one-second wait, arrives whole.
    farlo::Farlo f;
    f.SetConnectionString(db_.ConnText());
    f.SetHost("NODO");
    // Mensaje starts a new wait after every piece it receives, so the limit applies to the silence
    // between pieces and not to the whole answer.
    provider_.Answer("CONN!", FarloProvider::Ok({"PIEZAS", "B"}),
                     {.pieceSize = 3, .piecePause = std::chrono::milliseconds(100)});
    f.Conexion(kCuit, "SERIE1", "65.0", "DESP", "001");
    EXPECT_EQ(f.IdRed(), "PIEZAS");
    // The hooks are set through a free function and do not belong to the fixture, so they are
    // cleared here to keep them out of the tests that follow.
    wendar32::SetWaitHooks({});
    ventana.Unload();
}

TEKAL_ON_BOTH_ENGINES(FarloTest);

// The class and its type library as the registration files them.
TEST(FarloRegistration, FilesTheClassAndTheTypeLibraryWithTheirTexts) {
    testsupport::TempRoot root;
    ASSERT_EQ(farlo::RegisterServer("/opt/tekal/lib/libFarlo.so"), 0);
    // Reads a key's default value, which has the empty name. A key that cannot be opened gives an
    // empty string, and the last check relies on this to see that the class is gone.
    auto lee = [](const std::string& ruta) {
        reg::HKEY k = 0;
        std::string dato;
        if (reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, ruta, reg::KEY_READ, &k) != 0) return dato;
        reg::RegQueryValueEx(k, "", nullptr, &dato);
        reg::RegCloseKey(k);
        return reg::DecodeString(dato);
    };
    EXPECT_EQ(lee(std::string("CLSID\\") + farlo::kClsid), "Farlo Class");
    EXPECT_EQ(lee(std::string("TypeLib\\") + farlo::kLibId + "\\1.0"), "Farlo 1.0 Type Library");
    EXPECT_EQ(lee("Farlo.Farlo\\CurVer"), "Farlo.Farlo.1");
    ASSERT_EQ(farlo::UnregisterServer(), 0);
    EXPECT_EQ(lee(std::string("CLSID\\") + farlo::kClsid), "");
}

}  // namespace
}  // namespace farlo_test
