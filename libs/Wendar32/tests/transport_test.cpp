// Service buffers calling the test customs server over loopback.
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "helpers.h"
#include "vostrin/vostrin.h"
#include "wait_hooks.h"

namespace wendar32_test {
namespace {

using namespace std::chrono_literals;

// Runs f on a new thread: the read time-outs are read once per thread.
template <typename F>
void OnNewThread(F f) {
    std::thread t(f);
    // Joining before returning lets f capture the caller's locals by reference: they are still
    // alive while it runs, and what it wrote to them can be read afterwards without a lock.
    t.join();
}

TEST_F(TransportTest, CallReplacesTheBufferWithTheAnswer) {
    std::string seen;
    server_.Handle("echo", [&](testsupport::ServiceCall& c) {
        seen = c.data;
        EXPECT_TRUE(c.checkCodeValid);
        EXPECT_EQ(c.password, "");
        Echo(c);
    });
    auto b = Buffer();
    b->SetField(0, 0, "Añejo");
    b->SetField(0, 1, "ÁÉÍ");  // É is the field separator: it travels as E
    b->SetField(2, 0, "€ ü");
    b->Call();
    // The wire carries Windows-1252 bytes and the separators 0xC9, 0xCA, 0xCB.
    EXPECT_EQ(seen, std::string("A\xF1"
                                "ejo\xC9\xC1"
                                "E\xCD\xC9\xCA\xCA\x80 \xFC\xC9\xCA\xCB") +
                        '\0');
    EXPECT_EQ(b->GetField(0, 0), "OK");
    EXPECT_EQ(b->GetField(1, 0), "Añejo");
    EXPECT_EQ(b->GetField(1, 1), "ÁEÍ");
    EXPECT_EQ(b->MaxField(2), 0);  // a missing line stays missing
    EXPECT_EQ(b->GetField(3, 0), "€ ü");
    // Calls may be repeated: each sends the current buffer.
    b->Call();
    EXPECT_EQ(b->GetField(2, 0), "Añejo");
    EXPECT_EQ(server_.Calls("echo"), 2);
}

TEST_F(TransportTest, RequestOptionsShapeWhatIsSent) {
    std::string seen;
    // The handler leaves c.answer untouched, which makes the reply empty. That is why the buffer
    // has no lines after the first call and must be filled again before the second.
    server_.Handle("echo", [&](testsupport::ServiceCall& c) { seen = c.data; });
    auto b = Buffer();
    b->SetField(0, 0, "x");
    b->SetFinBuffer(0);
    b->Call();
    EXPECT_EQ(seen, std::string("x\xC9\xCA") + '\0');  // no final buffer separator
    EXPECT_EQ(b->MaxLine(), 0);                        // an empty answer: an empty buffer
    b->SetField(0, 0, "x");
    b->SetFinBuffer(1);
    // With this option the separators 0xC9 0xCA 0xCB also go in front of the data. The request
    // then reads: the three separators, "x" with its field and line ends, the final 0xCB put back
    // by SetFinBuffer(1), and the NUL.
    b->SetConCatSep(1);
    b->Call();
    EXPECT_EQ(seen, std::string("\xC9\xCA\xCBx\xC9\xCA\xCB") + '\0');
}

TEST_F(TransportTest, AnswerInSeveralPieces) {
    std::string big;
    // The text is 10 x 7 + 90 x 8 + 300 x 9 = 3490 bytes long. Five lines of it make an answer of
    // over 17 KB, which at 300 bytes a piece needs more than 58 pieces.
    for (int i = 0; i < 400; ++i) big += "campo" + std::to_string(i) + " ";
    server_.Handle("big", [&](testsupport::ServiceCall& c) {
        c.answer.SetField(0, 0, "OK");
        for (int16_t l = 1; l <= 5; ++l) c.answer.SetField(l, 0, big);
    });
    testsupport::Faults pieces;
    pieces.pieceSize = 300;  // the header arrives alone, pieces cross the 512-byte reads
    pieces.piecePause = 5ms;
    server_.SetFaults(pieces);
    auto b = Buffer("big");
    b->SetField(0, 0, "q");
    b->Call();
    ASSERT_EQ(b->MaxLine(), 6);
    for (int16_t l = 1; l <= 5; ++l) EXPECT_EQ(b->GetField(l, 0), big);
    pieces.pieceSize = 3;  // even the header in pieces
    pieces.piecePause = 1ms;
    server_.SetFaults(pieces);
    // The tiny pieces are tried on the short echo answer: at 3 bytes and 1 ms a piece, the long
    // one would take thousands of pauses.
    b = Buffer();
    b->SetField(0, 0, "q");
    b->Call();
    EXPECT_EQ(b->GetField(1, 0), "q");
}

struct FaultCase {
    const char* what;
    testsupport::Faults faults;
    const char* description;  // the beginning of it
};

// Six ways of breaking the exchange must all end in the same error number, with a text that names
// the cause. The request must still be in the buffer afterwards, so that a caller can send it
// again.
TEST_F(TransportTest, TransportFailuresAreError111) {
    testsupport::Faults silent, closeEarly, negative, letters, tooLong, drop;
    silent.silent = true;
    closeEarly.closeAfterHeader = true;
    negative.header = "-0000010";
    letters.header = "abcdefgh";
    // The reply announces 999 bytes of data but carries the two bytes "ab". The header fields are
    // well formed, so the mismatch shows up when the data length is compared with what arrived.
    tooLong.rawReply = "1~h~w~~~echo~T~1~ ~999~ab";
    drop.dropFirst = 1;
    const FaultCase cases[] = {
        {"silent server", silent, "111 - IO-0006 : Tiempo de espera agotado - IoWaitForRead()"},
        {"closed after the header", closeEarly, "111 - IO-0003 : El servidor cerro la conexion"},
        {"negative length", negative, "111 - IO-0004 : Longitud de paquete invalida [-0000010]"},
        {"non-numeric length", letters, "111 - IO-0004 : Longitud de paquete invalida [abcdefgh]"},
        {"data length beyond the stream", tooLong, "111 - TPC-0003 : Respuesta del servidor"},
        {"connection dropped", drop, "111 - IO-0003 : El servidor cerro la conexion"},
    };
    ::setenv("VASK_TIMEOUT_READ", "1", 1);
    // The one-second time-out set above takes effect on threads that have not read theirs yet,
    // hence a new thread per case. The faults are replaced before that thread starts its call.
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        server_.SetFaults(c.faults);
        OnNewThread([&] {
            auto b = Buffer();
            b->SetField(0, 0, "request");
            auto [number, description] = Failure([&] { b->Call(); });
            EXPECT_EQ(number, -111);
            EXPECT_EQ(description.substr(0, std::strlen(c.description)), c.description)
                << description;
            EXPECT_EQ(b->GetField(0, 0), "request");  // the request is kept
            // The description is "111 - " followed by the thread's last error, so cutting 6
            // characters leaves the text GblErrorGet returns. It has to be read inside this
            // lambda, because the error belongs to the thread that made the call.
            EXPECT_EQ(std::string(GblErrorGet()), description.substr(6));
        });
    }
    ::unsetenv("VASK_TIMEOUT_READ");
}

TEST_F(TransportTest, AnAnswerBeyondTheBuffersCountsFailsTheCall) {
    // 65537 lines: line 65536 would wrap onto line 0 of a 16-bit count.
    std::string data = "OK\xC9\xCA";
    // The loop adds 65535 lines to the "OK" line, and "wrap" is one more: 65537 lines, numbered 0
    // to 65536.
    for (int i = 1; i < 65536; ++i) data += "x\xC9\xCA";
    data += "wrap\xC9\xCA\xCB";
    data += '\0';
    testsupport::Faults raw;
    // The length field counts the data with its separators and the closing NUL, so the reply
    // itself is consistent and the line count is the reason for the failure.
    raw.rawReply = "1~127.0.0.1~PRUEBA~~~echo~T1~1~ ~" + std::to_string(data.size()) + "~" + data;
    server_.SetFaults(raw);
    auto b = Buffer();
    b->SetField(0, 0, "request");
    EXPECT_EQ(Failure([&] { b->Call(); }),
              std::make_pair(-105L, std::string("105 - Error al crear el Buffer: la linea 32767 "
                                                "supera el limite de 32767 lineas")));
    // One line, the request's own: nothing of the partly read answer shows in the buffer.
    EXPECT_EQ(b->MaxLine(), 1);
    EXPECT_EQ(b->GetField(0, 0), "request");  // line 0 intact: the request is kept
}

TEST_F(TransportTest, ServerRefusalsArriveAsTheirText) {
    auto b = Buffer("sd_missing");
    b->SetField(0, 0, "x");
    EXPECT_EQ(Failure([&] { b->Call(); }),
              std::make_pair(-111L, std::string("111 - servicio desconocido [sd_missing]")));
    server_.Handle("refuse", [](testsupport::ServiceCall& c) {
        // A reply status of 0 marks a refusal, and replyError is the text the caller gets after
        // the "111 - " prefix.
        c.replyStatus = 0;
        c.replyError = "Cuit inexistente";
    });
    // The same buffer goes to another service after its failed call. The request is still there,
    // so no field has to be set again.
    b->SetService("refuse");
    EXPECT_EQ(Failure([&] { b->Call(); }).second, "111 - Cuit inexistente");
}

TEST_F(TransportTest, CheckCodeIsSharedWithTheServer) {
    // The server refuses a request whose user id is not its check code.
    EheInitThread();
    // The request is built with the VaskTp functions because a buffer's Call works out the check
    // code by itself and could not send a wrong one. The calls stand between EheInitThread and
    // EheDeInitThread, and the request's data is released before the latter.
    VaskTpInfo info{};
    VaskTpSetInfoCallType(&info, 1);
    VaskTpSetInfoHost(&info, testsupport::CustomsServer::kHost);
    VaskTpSetInfoWrkSpc(&info, "PRUEBA");
    VaskTpSetInfoService(&info, "echo");
    VaskTpSetInfoUid(&info, "WRONGCODE1");
    VaskTpData req{}, rep{};
    // The length of 2 counts the separator and the NUL that ends the literal, as the data of a
    // buffer also ends with a NUL.
    VaskTpSetDataMessage(&req, "\xCB", 2);
    // Here 0 means that the call failed. The server's reason is then read from the same info
    // structure.
    EXPECT_EQ(VaskTpCall(&info, &req, &rep), 0);
    EXPECT_STREQ(VaskTpGetInfoError(&info), "codigo de control invalido");
    DmmFree(req.data);
    EheDeInitThread();

    // Other settings of the installation: both sides read the same ones.
    reg::HKEY k = 0;
    reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "Software\\Ralvec\\Wendar32", reg::KEY_ALL_ACCESS,
                        &k);
    reg::RegSetValueEx(k, "CheckText", reg::REG_SZ, reg::EncodeString("Otra#99"));
    reg::RegCloseKey(k);
    // The server must read the new check text before the next call. Until then the two sides would
    // work out different codes for the same data.
    server_.ReloadSettings();
    std::string uid;
    server_.Handle("echo", [&](testsupport::ServiceCall& c) {
        uid = c.userId;
        EXPECT_TRUE(c.checkCodeValid);
    });
    auto b = Buffer();
    b->SetField(0, 0, "x");
    b->Call();
    std::string sent = std::string("x\xC9\xCA\xCB") + '\0';
    // The code is worked out over the data exactly as sent, five bytes here: "x", the three
    // separators and the NUL. Leaving out the NUL would give the function another input.
    EXPECT_EQ(uid, wendar32::CheckCode(sent.data(), sent.size()));
}

TEST_F(TransportTest, RetriesAreCounted) {
    testsupport::Faults drop;
    // The first two connections are dropped and the third is served, so the loop below has to use
    // all of its three attempts.
    drop.dropFirst = 2;
    server_.SetFaults(drop);
    auto b = Buffer();
    b->SetField(0, 0, "again");
    int attempts = 0;
    bool ok = false;
    while (!ok && attempts < 3) {  // as the service-call layer retries
        ++attempts;
        auto [number, description] = Failure([&] { b->Call(); });
        // Failure gives the number 0 when the call did not throw, and that ends the loop.
        ok = number == 0;
        if (!ok) {
            EXPECT_EQ(description.substr(0, 13), "111 - IO-0003") << description;
        }
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(server_.Connections(), 3);
    // The dropped connections never reached the handler: three connections, but one service call.
    // The request survived both failures, as the echoed "again" shows.
    EXPECT_EQ(server_.Calls("echo"), 1);
    EXPECT_EQ(b->GetField(1, 0), "again");
}

TEST_F(TransportTest, ThreadsCallAtOnceWithTheirOwnContexts) {
    testsupport::Faults slow;
    slow.delay = 200ms;
    server_.SetFaults(slow);
    // The barrier releases both threads together, and the 200 ms delay of the server keeps their
    // calls overlapping. Without either, one call could be over before the other began.
    std::barrier start(2);
    // goodError starts as "unset" so that the empty string expected at the end proves that it was
    // really read, not just left alone.
    std::string goodError = "unset", badError;
    std::string answer;
    std::thread good([&] {
        auto b = Buffer();
        b->SetField(0, 0, "primero");
        start.arrive_and_wait();
        b->Call();
        answer = b->GetField(1, 0);
        // The last error is read on the thread that made the call. Read after the join, on the
        // main thread, it would be that thread's own text.
        goodError = GblErrorGet();
    });
    std::thread bad([&] {
        auto b = Buffer("sd_missing");
        b->SetField(0, 0, "segundo");
        start.arrive_and_wait();
        Failure([&] { b->Call(); });
        badError = GblErrorGet();
    });
    // Both threads are joined before the strings they wrote are compared, which is what makes
    // reading them without a lock correct.
    good.join();
    bad.join();
    EXPECT_EQ(answer, "primero");
    EXPECT_EQ(goodError, "");  // the other thread's failure is not this one's
    EXPECT_EQ(badError, "servicio desconocido [sd_missing]");
}

TEST_F(TransportTest, ManyBuffersShareOneThreadsContext) {
    auto failing = Buffer("sd_missing");
    failing->SetField(0, 0, "x");
    Failure([&] { failing->Call(); });
    const std::string lastError = GblErrorGet();
    ASSERT_EQ(lastError, "servicio desconocido [sd_missing]");

    // More buffers alive on this thread than a block of the context table holds.
    std::vector<std::shared_ptr<wendar32::ISrvBuf>> many;
    for (int i = 0; i < 12; ++i) many.push_back(Buffer());
    // The buffers 0, 2, 4, 6, 8 and 10 go while their neighbours stay. The six odd ones must still
    // be able to call, and the thread's last error must not go with the destroyed ones.
    for (int i = 0; i < 12; i += 2) many[i].reset();   // destroyed in between
    EXPECT_EQ(std::string(GblErrorGet()), lastError);  // the context outlived them
    for (int i = 1; i < 12; i += 2) {
        many[i]->SetField(0, 0, std::to_string(i));
        many[i]->Call();
        EXPECT_EQ(many[i]->GetField(1, 0), std::to_string(i));
    }
    many.clear();
    // The first buffer still holds its "x" after the failure and after all the others are gone, so
    // a change of service is enough to use it again.
    failing->SetService("echo");
    failing->Call();
    EXPECT_EQ(failing->GetField(1, 0), "x");
}

TEST_F(TransportTest, WaitingPumpsTheCallersEventLoop) {
    std::atomic<int> pumped{0};
    std::vector<bool> cursor;
    std::thread::id caller = std::this_thread::get_id();
    // The three hooks are, in order, the busy indicator, the pump and the cancel question. A null
    // one is left out, so this call cannot be cancelled.
    wendar32::SetWaitHooks({wendar32test::RecordsBusy(cursor),
                            [&] {
                                // An event loop has to be pumped on the thread that owns it, so
                                // the pump must run on the calling thread even while a helper
                                // thread does the waiting.
                                EXPECT_EQ(std::this_thread::get_id(), caller);
                                ++pumped;
                            },
                            nullptr});
    testsupport::Faults slow;
    slow.delay = 300ms;
    server_.SetFaults(slow);
    auto b = Buffer();
    b->SetField(0, 0, "espera");
    b->Call();
    EXPECT_EQ(b->GetField(1, 0), "espera");
    EXPECT_GT(pumped.load(), 0);
    // One true and one false: the busy state was entered once for the whole call and left when it
    // ended, however many times the pump ran.
    EXPECT_EQ(cursor, (std::vector<bool>{true, false}));

    b->SetService("sd_missing");  // a failure comes back from the helper thread
    EXPECT_EQ(Failure([&] { b->Call(); }).second, "111 - servicio desconocido [sd_missing]");
    EXPECT_STREQ(GblErrorGet(), "servicio desconocido [sd_missing]");
    // The hooks hold references to this test's locals, so they are removed before those go out of
    // scope.
    wendar32::SetWaitHooks({});
}

// The seconds since `start`.
double Since(std::chrono::steady_clock::time_point start) {
    // steady_clock does not jump when the system time is changed, so the limits checked with it
    // hold.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(TransportTest, ATricklingAnswerEndsAtTheTotalDeadline) {
    // One byte every 200 ms, each well within the block time-out: about 13 s in all.
    testsupport::Faults trickle;
    trickle.pieceSize = 1;
    trickle.piecePause = 200ms;
    server_.SetFaults(trickle);
    ::setenv("VASK_TIMEOUT_READ", "1", 1);
    ::setenv("VASK_TIMEOUT_READ_BLOCK", "1", 1);
    ::setenv("VASK_TIMEOUT_READ_TOTAL", "2", 1);
    // All three time-outs are set before the thread starts, since it reads them once. The pauses
    // of 200 ms stay below the one-second limits, which leaves the total of two seconds to end the
    // call.
    OnNewThread([&] {
        auto b = Buffer();
        b->SetField(0, 0, "lento");
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Failure([&] { b->Call(); }),
                  std::make_pair(-111L, std::string("111 - IO-0008 : Tiempo total de espera de la "
                                                    "respuesta agotado - IoWaitForRead()")));
        // The lower limit leaves 0.1 s of slack under the two-second deadline. The upper one is
        // far below the 13 s of the whole answer, so passing both shows that the deadline ended
        // the wait.
        EXPECT_GT(Since(start), 1.9);
        EXPECT_LT(Since(start), 6.0);
    });
    for (const char* s :
         {"VASK_TIMEOUT_READ", "VASK_TIMEOUT_READ_BLOCK", "VASK_TIMEOUT_READ_TOTAL"})
        ::unsetenv(s);
}

TEST_F(TransportTest, TheUsersCancelEndsTheWait) {
    testsupport::Faults silent;  // with the default time-outs: five minutes
    silent.silent = true;
    server_.SetFaults(silent);
    std::vector<bool> cursor;
    int pumped = 0;
    auto start = std::chrono::steady_clock::now();
    // The cancel hook begins to answer true 0.3 s after the start. Nothing else can end this wait
    // early, as the server stays silent.
    wendar32::SetWaitHooks(
        {wendar32test::RecordsBusy(cursor), [&] { ++pumped; }, [&] { return Since(start) > 0.3; }});
    auto b = Buffer();
    b->SetField(0, 0, "espera");
    EXPECT_EQ(Failure([&] { b->Call(); }),
              std::make_pair(-111L, std::string("111 - IO-0009 : Operacion cancelada por el "
                                                "usuario - IoWaitForRead()")));
    EXPECT_LT(Since(start), 3.0);
    // More than five pumps in about 0.3 s means that the wait wakes up at least every 50 ms or so
    // on average.
    EXPECT_GT(pumped, 5);  // the window stayed live until then
    EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
    EXPECT_EQ(b->GetField(0, 0), "espera");
    wendar32::SetWaitHooks({});
}

TEST_F(TransportTest, AThrowingPumpReachesTheCaller) {
    testsupport::Faults silent;
    silent.silent = true;
    server_.SetFaults(silent);
    int pumped = 0;
    wendar32::SetWaitHooks({nullptr,
                            [&] {
                                // The exception comes on the third pump, when the call is already
                                // waiting and the helper thread is running.
                                if (++pumped == 3) throw std::runtime_error("event loop failed");
                            },
                            nullptr});
    auto b = Buffer();
    b->SetField(0, 0, "x");
    auto start = std::chrono::steady_clock::now();
    std::string what;
    // The pump's exception must arrive with its own type and text, not turned into error 111 like
    // a transport failure.
    try {
        b->Call();
    } catch (const std::runtime_error& e) {
        what = e.what();
    }
    EXPECT_EQ(what, "event loop failed");
    EXPECT_LT(Since(start), 3.0);  // the helper thread was stopped and joined
    wendar32::SetWaitHooks({});
    // Default faults make the server answer normally again, and the cleared hooks no longer refer
    // to the pump that threw.
    server_.SetFaults({});
    b->Call();  // the buffer goes on working
    EXPECT_EQ(b->GetField(1, 0), "x");
}

}  // namespace
}  // namespace wendar32_test
