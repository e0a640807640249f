// The broker's actions as scopes: a number of their own, nested ones too, none outside, and
// per thread.
#include <gtest/gtest.h>

#include <thread>

#include "rt/action.h"

namespace {

TEST(UserAction, EachScopeHasItsOwnNumberAndOutsideAnyThereIsNone) {
    EXPECT_EQ(rt::CurrentUserAction(), 0u);
    uint64_t first = 0, inner = 0, after = 0;
    {
        rt::UserAction a;
        first = rt::CurrentUserAction();
        EXPECT_NE(first, 0u);
        {
            rt::UserAction b;  // a modal form's event inside the first
            inner = rt::CurrentUserAction();
        }
        // The outer action goes on under the inner one's number: what it read before the
        // inner one is not used again.
        EXPECT_EQ(rt::CurrentUserAction(), inner);
        // Another thread is in no action.
        uint64_t other = 1;
        std::thread([&] { other = rt::CurrentUserAction(); }).join();
        EXPECT_EQ(other, 0u);
    }
    EXPECT_EQ(rt::CurrentUserAction(), 0u);
    {
        rt::UserAction c;
        after = rt::CurrentUserAction();
    }
    EXPECT_NE(inner, first);
    EXPECT_NE(after, first);
    EXPECT_NE(after, inner);
}

}  // namespace
