#pragma once
// A simulated card in the reader, listed by the simulated PC/SC service; the test's own
// Tekal folder (the registry store holds no "Numero", so the PC/SC reader is used).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nalvet/nalvet.h"
#include "testsupport/sim_card.h"
#include "testsupport/temp_root.h"

namespace nalvet_test {

class CardTest : public ::testing::Test {
  protected:
    void TearDown() override { CardPowerOff(); }
    // Powers the card and forgets the power-on in the card's log.
    void PowerOn(int32_t expected = 0) {
        ASSERT_EQ(CardPowerOn(), expected);
        card->ClearLog();
    }
    testsupport::TempRoot root;
    testsupport::ScopedSimCard card;
};

inline std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}
inline const unsigned char* U(const char* s) {
    return reinterpret_cast<const unsigned char*>(s);
}

}  // namespace nalvet_test
