// The service buffer on its own: properties, fields, buffer text and member errors.
#include <vector>

#include "helpers.h"
#include "testsupport/repeat.h"
#include "wait_hooks.h"

namespace wendar32_test {
namespace {

using SrvBufTest = Wendar32Test;

TEST_F(SrvBufTest, NewBufferHasTheDefaults) {
    auto b = wendar32::CreateSrvBuf();
    EXPECT_EQ(b->MaxLine(), 0);
    EXPECT_EQ(b->ConCatSep(), 0);
    EXPECT_EQ(b->FinBuffer(), 1);
    EXPECT_EQ(b->SepField(), "É");  // the byte 0xC9 of the code page
    EXPECT_EQ(b->SepLine(), "Ê");
    EXPECT_EQ(b->SepBuffer(), "Ë");
    EXPECT_EQ(b->SepReplace(), "E");
    EXPECT_EQ(b->ToStr(), "Ë");
    EXPECT_EQ(b->Host(), "");
    // The same class through the factory table.
    auto c = com::Create<wendar32::ISrvBuf>("Wendar32.SrvBuf");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ToStr(), "Ë");
    EXPECT_NE(com::Create<wendar32::ISrvBuf>(wendar32::kClsid), nullptr);
    auto* info = dynamic_cast<com::ISupportErrorInfo*>(c.get());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->InterfaceSupportsErrorInfo("ISrvBuf"));
    EXPECT_FALSE(info->InterfaceSupportsErrorInfo("IDispatch"));
}

TEST_F(SrvBufTest, FieldsReplaceSeparatorsAndKeepAccents) {
    auto b = wendar32::CreateSrvBuf();
    b->SetField(0, 0, "AÉB");
    EXPECT_EQ(b->GetField(0, 0), "AEB");
    b->SetField(0, 1, "ÊxË");
    EXPECT_EQ(b->GetField(0, 1), "ExE");
    // Accented text survives; its UTF-8 bytes are never taken for separators
    // ("É" is C3 89 in UTF-8, and C3 is "Ã" in the code page).
    const std::string accented = "Ñandú, Ã, ü, ç, €, ¿qué?";
    b->SetField(1, 0, accented);
    EXPECT_EQ(b->GetField(1, 0), accented);
    EXPECT_EQ(b->MaxField(1), 1);
    auto c = wendar32::CreateSrvBuf();
    c->FromStr(b->ToStr());
    EXPECT_EQ(c->GetField(1, 0), accented);
    EXPECT_EQ(c->ToStr(), b->ToStr());
    // A character the code page lacks becomes "?".
    b->SetField(2, 0, "日本");
    EXPECT_EQ(b->GetField(2, 0), "??");
}

using testsupport::Repeat;

TEST_F(SrvBufTest, CountsStayWithinTheSigned16BitInterface) {
    // 32767 lines or fields fit MaxLine and MaxField; one more would read as negative.
    struct Case {
        const char* what;
        std::string text;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {"32767 lines", Repeat("xÉÊ", 32767), nullptr},
        {"32768 lines", Repeat("xÉÊ", 32768),
         "Error al crear el Buffer: la linea 32767 supera el limite de 32767 lineas"},
        {"32767 fields", Repeat("xÉ", 32767) + "Ê", nullptr},
        {"32768 fields in line 1", "aÉÊ" + Repeat("xÉ", 32768) + "Ê",
         "Error al crear el Buffer: el campo 32767 de la linea 1 supera el limite de 32767 "
         "campos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = wendar32::CreateSrvBuf();
        b->SetField(0, 0, "before");
        auto [number, description] = Failure([&] { b->FromStr(c.text); });
        if (c.refusal) {
            EXPECT_EQ(number, -105);
            EXPECT_EQ(description, c.refusal);
            EXPECT_EQ(b->GetField(0, 0), "before");  // the old buffer stays
        } else {
            EXPECT_EQ(number, 0) << description;
            EXPECT_GT(b->MaxLine(), 0);
            EXPECT_EQ(b->GetField(b->MaxLine() - 1, b->MaxField(b->MaxLine() - 1) - 1), "x");
        }
    }
    auto b = wendar32::CreateSrvBuf();
    EXPECT_EQ(Failure([&] { b->SetField(32767, 0, "x"); }).first, -103);
    EXPECT_EQ(Failure([&] { b->SetField(0, 32767, "x"); }).first, -107);
    b->SetField(32766, 32766, "x");
    EXPECT_EQ(b->MaxLine(), 32767);
    EXPECT_EQ(b->MaxField(32766), 32767);
}

TEST_F(SrvBufTest, BufferTextOfAFieldSetAlone) {
    auto b = wendar32::CreateSrvBuf();
    b->SetField(0, 2, "x");
    EXPECT_EQ(b->ToStr(), "ÉÉxÉÊË");
    EXPECT_EQ(b->MaxLine(), 1);
    EXPECT_EQ(b->MaxField(0), 3);
    EXPECT_EQ(Failure([&] { b->GetField(0, 0); }).first, -104);
    b->SetConCatSep(1);
    EXPECT_EQ(b->ToStr(), "ÉÊËÉÉxÉÊË");
    b->SetFinBuffer(0);  // no effect on ToStr
    EXPECT_EQ(b->ToStr(), "ÉÊËÉÉxÉÊË");
    b->Clear();
    EXPECT_EQ(b->MaxLine(), 0);
}

TEST_F(SrvBufTest, MembersFailWithTheirNumbers) {
    auto b = wendar32::CreateSrvBuf();
    b->SetField(0, 0, "a");
    b->SetField(0, 1, "b");
    struct Case {
        const char* what;
        std::function<void()> f;
        long number;
        const char* description;
    };
    const std::vector<Case> cases = {
        {"line equal to MaxLine", [&] { b->GetField(1, 0); }, -104, "String Invalido"},
        {"line beyond", [&] { b->GetField(2, 0); }, -103, "Numero de linea de buffer invalida"},
        {"negative line", [&] { b->GetField(-1, 0); }, -103, "Numero de linea de buffer invalida"},
        {"negative field", [&] { b->GetField(0, -1); }, -107, "Numero de campo invalido"},
        {"field beyond", [&] { b->GetField(0, 3); }, -107, "Numero de campo invalido"},
        {"field equal to MaxField", [&] { b->GetField(0, 2); }, -104, "String Invalido"},
        {"MaxField of MaxLine", [&] { b->MaxField(1); }, -103,
         "Numero de linea de buffer invalida"},
        {"empty text", [&] { b->FromStr(""); }, -104, "String Invalido"},
        {"negative SetField line", [&] { b->SetField(-1, 0, "x"); }, -103,
         "Numero de linea de buffer invalida"},
        {"negative SetField field", [&] { b->SetField(0, -2, "x"); }, -107,
         "Numero de campo invalido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [number, description] = Failure(c.f);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(description, c.description);
        auto info = com::GetErrorInfo();
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->source, "Wendar32.SrvBuf.1");
        EXPECT_EQ(info->interfaceName, "ISrvBuf");
        EXPECT_EQ(info->description, c.description);
    }
    // The failed FromStr kept the old buffer.
    EXPECT_EQ(b->GetField(0, 1), "b");
}

TEST_F(SrvBufTest, CallChecksItsPropertiesFirst) {
    std::vector<bool> cursor;
    wendar32::SetWaitHooks({wendar32test::RecordsBusy(cursor), nullptr, nullptr});
    auto b = wendar32::CreateSrvBuf();
    b->SetField(0, 0, "request");
    struct Case {
        const char* host;
        const char* service;
        const char* workSpace;
        long number;
        const char* description;
    };
    const Case cases[] = {
        {"", "s", "w", -108, "108 - No se informo el nombre del Host"},
        {"h", "", "w", -109, "109 - No se informo el nombre de sevicio"},
        {"h", "s", "", -110, "110 - No se informo el Area de Trabajo"},
        {"a-host-name-of-20-ch", "s", "w", -111, "111 - El nombre del Host supera 19 caracteres"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        cursor.clear();
        b->SetHost(c.host);
        b->SetService(c.service);
        b->SetWorkSpace(c.workSpace);
        auto [number, description] = Failure([&] { b->Call(); });
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(cursor, (std::vector<bool>{true, false}));  // the arrow comes back
        EXPECT_EQ(b->GetField(0, 0), "request");              // the request is still there
    }
    EXPECT_EQ(static_cast<uint32_t>(-108L), 0xFFFFFF94u);
    wendar32::SetWaitHooks({});
}

TEST_F(SrvBufTest, SeparatorsCanBeChanged) {
    auto b = wendar32::CreateSrvBuf();
    b->SetSepField("|");
    b->SetSepLine("/");
    b->SetSepBuffer("#long text: only the first character counts");
    b->SetSepReplace("_");
    EXPECT_EQ(b->SepBuffer(), "#");
    b->FromStr("a|b|/c|/#");
    EXPECT_EQ(b->GetField(0, 1), "b");
    b->SetField(1, 1, "x|y/z#");
    EXPECT_EQ(b->ToStr(), "a|b|/c|x_y_z_|/#");
    b->SetSepReplace("");
    EXPECT_EQ(b->SepReplace(), std::string(1, '\0'));
}

}  // namespace
}  // namespace wendar32_test
