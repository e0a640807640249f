#pragma once
// A field's check run with the office's database out of reach: it raises the server's error
// (the form shows it once and lets the broker leave the field at the next gesture) and shows
// no box of its own. The server takes connections again after.
//
//     coretest::LanzaSinServidor(host, [&] { f.dqnIddt_ValidateText(cancel); });
#include <gtest/gtest.h>

#include <functional>

#include "core/CDataBase.h"
#include "core/testing/base_caida.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace coretest {

inline void LanzaSinServidor(testsupport::ScriptedHost& host,
                             const std::function<void()>& chequeo) {
    host.ClearRecord();
    BaseCaida caida;
    try {
        chequeo();
        ADD_FAILURE() << "the check ran without the server";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(CDataBase::SinServidor(e)) << e.Description();
    }
    EXPECT_TRUE(host.Boxes().empty()) << testing::PrintToString(host.BoxTexts());
    host.ClearRecord();
}

}  // namespace coretest
