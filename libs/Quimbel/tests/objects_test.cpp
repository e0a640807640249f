// Products, catalogue entries and their collections: code page, order, indexes,
// checksums, enumeration and registration.
#include <gtest/gtest.h>

#include "../src/quimbel_internal.h"
#include "quimbel_test_util.h"
#include "reg/registry.h"
#include "testsupport/temp_root.h"

namespace quimbel {
namespace {

using testing::CodeOf;
using testing::Entries;

TEST(QuimbelCrc, EntriesJoinInCodeOrderAndNoneGivesZero) {
    auto p = testing::NewProducto();
    EXPECT_EQ(p->Crc(), "0");
    // B is added first on purpose: joined in code order the values give "abc", while the order of
    // adding would give "cab" and another checksum.
    p->Catalogado()->AddCat(std::string("B"), std::string("c"));
    p->Catalogado()->AddCat(std::string("A"), std::string("ab"));
    EXPECT_EQ(p->Crc(), "891568578");  // the CRC-32 of "abc"

    // An entry with an empty value adds no bytes, so "0" does not prove that a product has no
    // entries.
    auto empty = testing::NewProducto();
    empty->Catalogado()->AddCat(std::string("A"), std::string(""));
    EXPECT_EQ(empty->Crc(), "0");
}

TEST(QuimbelCrc, GenCrcTakesTheTextInWindows1252) {
    auto c = com::Create<ICodEan>("Quimbel.CodEan");
    EXPECT_EQ(c->GenCrc(std::string("abc")), "891568578");
    EXPECT_EQ(c->GenCrc(std::string("")), "0");
    EXPECT_EQ(c->GenCrc(std::nullopt), "0");
    // "ñ" is one byte (0xF1) in the code page, not the two of UTF-8.
    EXPECT_EQ(c->GenCrc(std::string("ñ")), std::to_string(Crc32("\xF1")));
    // This is the well-known check value of the standard CRC-32, which ties the function to that
    // variant and not merely to itself.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
}

TEST(QuimbelCatalogo, CodeIsUpperCasedAndValueNormalisedInTheCodePage) {
    // One input goes to both properties, because their rules differ. The code is upper-cased and
    // keeps its apostrophe and accents. The value keeps its case, turns an apostrophe into a
    // double quote and reduces É, Ê and Ë to E, but leaves È and é alone. A character outside
    // Windows-1252 becomes a question mark in both.
    struct Case {
        const char* put;
        const char* codigo;
        const char* valor;
    } cases[] = {
        {"marca", "MARCA", "marca"},
        {"O'Neil", "O'NEIL", "O\"Neil"},
        {"ÉLITE", "ÉLITE", "ELITE"},
        {"ÊËé", "ÊËÉ", "EEé"},
        {"È", "È", "È"},
        {"ñandú ÿ œ", "ÑANDÚ Ÿ Œ", "ñandú ÿ œ"},
        {"漢x", "?X", "?x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.put);
        auto e = com::Create<ICatalogo>("Quimbel.Catalogo");
        e->SetCodigo(std::string(c.put));
        e->SetValor(std::string(c.put));
        EXPECT_EQ(e->Codigo(), c.codigo);
        EXPECT_EQ(e->Valor(), c.valor);
    }
}

TEST(QuimbelCatalogo, NullPutIsRefusedAndEmptyIsKept) {
    auto e = com::Create<ICatalogo>("Quimbel.Catalogo");
    EXPECT_EQ(e->Codigo(), std::nullopt);
    e->SetValor(std::string("v"));
    // The refused put leaves the earlier value untouched; an empty text, by contrast, is a value
    // and replaces it.
    EXPECT_EQ(CodeOf([&] { e->SetValor(std::nullopt); }), E_POINTER);
    EXPECT_EQ(e->Valor(), "v");
    e->SetValor(std::string(""));
    EXPECT_EQ(e->Valor(), "");

    auto p = testing::NewProducto();
    EXPECT_EQ(CodeOf([&] { p->SetCodigo(std::nullopt); }), E_POINTER);
    p->SetCodigo(std::string("O'Neil É"));
    EXPECT_EQ(p->Codigo(), "O'Neil É");  // a product's texts are stored as put
    // Both calls must return the same object, otherwise entries added through one call would be
    // lost to the next.
    EXPECT_EQ(p->Catalogado(), p->Catalogado());
}

TEST(QuimbelCatalogos, KeepsCodeOrderByTheExchangePass) {
    auto c = testing::NewCatalogos();
    c->AddCat(std::string("MODELO"), std::string("m"));
    c->AddCat(std::string("marca"), std::string("x"));
    EXPECT_EQ(Entries(*c), "MARCA=x,MODELO=m");
    EXPECT_EQ(c->Item(std::string("MARCA"))->Valor(), "x");
    // AddCat upper-cases the code it stores, but Item compares the text as given, so the
    // lower-case spelling that was added finds nothing.
    EXPECT_EQ(CodeOf([&] { c->Item(std::string("marca")); }), E_INVALIDARG);

    auto d = testing::NewCatalogos();
    d->AddCat(std::string("D"), std::string("1"));
    d->AddCat(std::string("D"), std::string("2"));
    EXPECT_EQ(Entries(*d), "D=1,D=2");
    EXPECT_EQ(d->Item(std::string("D"))->Valor(), "1");
    d->AddCat(std::string("D"), std::string("3"));
    d->AddCat(std::string("B"), std::string("b"));
    // Equal codes do not keep their order. B belongs in the first place and is exchanged with the
    // entry standing there, D=1, which lands in B's old place at the end. A lookup by code takes
    // the first match, so D now gives "2" where it gave "1" before.
    EXPECT_EQ(Entries(*d), "B=b,D=2,D=3,D=1");
    EXPECT_EQ(d->Item(std::string("D"))->Valor(), "2");
}

TEST(QuimbelCatalogos, OrderAfterRenamesIsTheWholeExchangePass) {
    auto c = testing::NewCatalogos();
    for (const char* k : {"A", "B", "C"}) c->AddCat(std::string(k), std::string(k));
    // Renaming an entry does not tell the collection, so the order is broken until the next add.
    c->Item(rt::Variant(int32_t(0)))->SetCodigo(std::string("Z"));  // does not move yet
    EXPECT_EQ(Entries(*c), "Z=A,B=B,C=C");
    c->AddCat(std::string("A"), std::string("a"));
    // The add sorts the whole collection and not just the new entry: Z, renamed earlier, moves to
    // the end as well.
    EXPECT_EQ(Entries(*c), "A=a,B=B,C=C,Z=A");
}

TEST(QuimbelCollections, IndexKindsAndRanges) {
    auto c = testing::NewCatalogos();
    c->AddCat(std::string("A"), std::string("a"));
    c->AddCat(std::string("B"), std::string("b"));
    // Integers of different widths are positions counted from 0, and a text is a code. A floating
    // 0 is not converted to a position, and an empty variant does not mean the first entry.
    struct Case {
        const char* name;
        rt::Variant index;
        long code;
        const char* valor;
    } cases[] = {
        {"16-bit 0", rt::Variant(int16_t(0)), 0, "a"},
        {"32-bit 1", rt::Variant(int32_t(1)), 0, "b"},
        {"byte 1", rt::Variant(uint8_t(1)), 0, "b"},
        {"code", rt::Variant(std::string("B")), 0, "b"},
        {"Count", rt::Variant(int32_t(2)), E_INVALIDARG, nullptr},
        {"-1", rt::Variant(int32_t(-1)), E_INVALIDARG, nullptr},
        {"floating 0", rt::Variant(0.0), E_INVALIDARG, nullptr},
        {"empty", rt::Variant(), E_INVALIDARG, nullptr},
        {"unknown code", rt::Variant(std::string("C")), E_INVALIDARG, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::shared_ptr<ICatalogo> e;
        EXPECT_EQ(CodeOf([&] { e = c->Item(k.index); }), k.code);
        if (k.valor) {
            EXPECT_EQ(e->Valor(), k.valor);
        }
        // Only the failing indexes are passed to Remove. The cases share one collection, so a
        // successful removal would shift positions and spoil the count for those that follow.
        EXPECT_EQ(CodeOf([&] {
                      if (k.code) c->Remove(k.index);
                  }),
                  k.code);
        EXPECT_EQ(c->Count(), 2);
    }
}

TEST(QuimbelProductos, KeepOrderDuplicatesAndFindByCode) {
    auto list = testing::NewProductos();
    auto a = testing::NewProducto(), b = testing::NewProducto();
    a->SetCodigo(std::string("7790001"));
    b->SetCodigo(std::string("7790002"));
    list->Add(b);
    list->Add(a);
    // The same object is added twice and counted twice; the list keeps the order of adding and
    // does not sort by code.
    list->Add(b);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Item(rt::Variant(int32_t(0))), b);
    EXPECT_EQ(list->FindObj(std::string("7790001")), a);
    // FindObj answers an unknown code with null, whereas Item throws for the same code.
    EXPECT_EQ(list->FindObj(std::string("0")), nullptr);
    EXPECT_EQ(CodeOf([&] { list->Item(std::string("0")); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { list->Add(nullptr); }), E_POINTER);

    list->Remove(std::string("7790002"));  // the first one only
    // Of b, a, b the first b is gone, which leaves a and then the second b.
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(rt::Variant(int32_t(0))), a);
    EXPECT_EQ(list->Item(rt::Variant(int32_t(1))), b);
    list->RemoveAll();
    EXPECT_EQ(list->Count(), 0);
}

TEST(QuimbelCollections, EnumeratorIsASnapshot) {
    auto c = testing::NewCatalogos();
    for (const char* k : {"A", "B", "C"}) c->AddCat(std::string(k), std::string(k));
    auto en = c->NewEnum();
    std::vector<rt::Variant> seen;
    EXPECT_TRUE(en->Next(1, seen));
    // The enumerator has already given A. Taking A out of the collection must not shift what is
    // still to come, so B and C follow without a skip.
    c->Remove(rt::Variant(int32_t(0)));  // removing as the loop goes
    auto clone = en->Clone();
    // Next returns false when it delivers fewer items than asked for, but it still appends those
    // it has: one from before plus two makes three.
    EXPECT_FALSE(en->Next(5, seen));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<ICatalogo>(seen[2].ToObject())->Codigo(), "C");
    std::vector<rt::Variant> rest;
    // The clone starts at the position of its source, after A. Skipping B leaves only C, so asking
    // for two gives one.
    EXPECT_TRUE(clone->Skip(1));
    EXPECT_FALSE(clone->Next(2, rest));
    EXPECT_EQ(rest.size(), 1u);
    clone->Reset();
    // After the reset all three entries can be skipped, although the collection itself now holds
    // two.
    EXPECT_TRUE(clone->Skip(3));
    EXPECT_EQ(c->Count(), 2);
}

TEST(QuimbelCatalogos, AddCatWithoutTheEntryClassReportsIt) {
    const com::ClassInfo info{kClsidCatalogo, kProgIdCatalogo, "Quimbel.Catalogo", "Catalogo Class",
                              kLibId};
    // Registrations are shared by the whole process. The real factory is put back before the
    // checks, so the tests that follow can create entries again.
    com::RegisterClass<ICatalogo>(info, [] { return std::shared_ptr<ICatalogo>(); });
    auto c = testing::NewCatalogos();
    long code = 0;
    std::string text;
    try {
        c->AddCat(std::string("A"), std::string("a"));
    } catch (const rt::Error& e) {
        code = e.Number();
        text = e.Description();
    }
    com::RegisterClass<ICatalogo>(info, detail::NewCatalogo);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(text, "Error al instanciar ICatalogo");
    const auto ei = com::GetErrorInfo();
    ASSERT_TRUE(ei);
    EXPECT_EQ(ei->source, "Quimbel.Catalogos.1");
    EXPECT_EQ(ei->interfaceName, "ICatalogos");
    // The failed add leaves nothing behind, not even an empty entry.
    EXPECT_EQ(c->Count(), 0);
}

TEST(QuimbelRegistration, ClassesByProgIdAndTheirKeys) {
    testsupport::TempRoot root;
    // A class can be found by its plain name, its versioned name and its class id. The test makes
    // no registration call for this; it rests on what was registered at load.
    for (const char* id : {"Quimbel.Producto", "Quimbel.Catalogo.1", "Quimbel.Catalogos",
                           "Quimbel.Productos.1", "Quimbel.CodEan", kClsidCodEan})
        EXPECT_TRUE(com::IsRegistered(id)) << id;
    ASSERT_EQ(DllRegisterServer(), 0);
    reg::HKEY key = 0;
    // The CurVer key leads from the plain name to the versioned one, which is stored in its
    // default value, read under the empty name.
    EXPECT_EQ(
        reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, "Quimbel.CodEan\\CurVer", reg::KEY_READ, &key),
        0);
    std::string value;
    uint32_t type = 0;
    EXPECT_EQ(reg::RegQueryValueEx(key, "", &type, &value), 0);
    EXPECT_EQ(value, reg::EncodeString("Quimbel.CodEan.1"));
    reg::RegCloseKey(key);
    EXPECT_EQ(DllUnregisterServer(), 0);
}

}  // namespace
}  // namespace quimbel
