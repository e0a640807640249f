// Raising an error again on its way up: source extended, or replaced by the routine's.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "rt/error.h"

namespace {

// Runs f and hands back a copy of the rt::Error it raised, or number 0 with empty texts if it
// raised none. Other exceptions pass through.
rt::Error Caught(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e;
    }
    return rt::Error(0, "", "");
}

TEST(Error, ExtendingAddsTheMemberToTheSourceAndKeepsNumberAndText) {
    const rt::Error e = Caught([] {
        rt::Extending("Clase.Metodo", [] { rt::Raise(-105, "Brumet.AdoRW.1", "anidada"); });
    });
    EXPECT_EQ(e.Number(), -105);
    EXPECT_EQ(e.Source(), "Brumet.AdoRW.1 - Clase.Metodo");
    EXPECT_EQ(e.Description(), "anidada");
    // Without an error the callable's own result is returned.
    EXPECT_EQ(rt::Extending("Clase.Metodo", [] { return 7; }), 7);
}

// Unlike Extending, WithSource drops the earlier source, so CDataBase.GetRs no longer appears.
TEST(Error, WithSourceNamesTheRoutineInPlaceOfTheOriginalSource) {
    const rt::Error e = Caught([] {
        rt::WithSource("Registry.RegGetNroCtc",
                       [] { rt::Raise(13, "CDataBase.GetRs", "Type mismatch"); });
    });
    EXPECT_EQ(e.Number(), 13);
    EXPECT_EQ(e.Source(), "Registry.RegGetNroCtc");
    EXPECT_EQ(e.Description(), "Type mismatch");
}

TEST(Error, OtherExceptionsPassUntouched) {
    // std::logic_error is not an rt::Error, so it must arrive with its type intact.
    EXPECT_THROW(rt::Extending("X.Y", [] { throw std::logic_error("bug"); }), std::logic_error);
}

}  // namespace
