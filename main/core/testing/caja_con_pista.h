#pragma once
// The one box a check that met the database out of reach leaves: the program's error box,
// titled "VOR - Error", "Error: n (description)" with what to check. The host's record is
// cleared after, for the next gesture's boxes.
//
//     f.UserPressKey(forms::key::Tab);
//     coretest::UnaCajaConLaPista(host);
#include <gtest/gtest.h>

#include <string>

#include "testsupport/scripted_host.h"

namespace coretest {

inline void UnaCajaConLaPista(testsupport::ScriptedHost& host) {
    ASSERT_EQ(host.Boxes().size(), 1u) << testing::PrintToString(host.BoxTexts());
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
    EXPECT_EQ(host.LastBox().prompt.rfind("Error: ", 0), 0u) << host.LastBox().prompt;
    EXPECT_NE(host.LastBox().prompt.find("Revise el valor SRV de la configuración"),
              std::string::npos)
        << host.LastBox().prompt;
    host.ClearRecord();
}

}  // namespace coretest
