#pragma once
// What the control's tests share: a Tekal folder, the scripted host, the test tariff
// server and collections made from lists.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "com/com.h"
#include "melquin/melquin.h"
#include "pendrix/pendrix.h"
#include "reg/registry.h"
#include "rt/folders.h"
#include "testsupport/scripted_host.h"
#include "testsupport/tariff_server.h"
#include "testsupport/temp_root.h"

namespace pendrix::test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

inline std::shared_ptr<melquin::IVars> MakeVars(const Pairs& pairs) {
    auto v = com::Create<melquin::IVars>(melquin::kProgIdVars);
    for (const auto& [n, x] : pairs) v->AddVar(n, x);
    return v;
}

// Concepts as the host builds them: Name and Result alone.
inline void Fill(melquin::IConcepts& into, const std::vector<std::pair<std::string, double>>& c) {
    for (const auto& [n, r] : c) {
        auto e = com::Create<melquin::IConcept>(melquin::kProgIdConcept);
        e->SetName(n);
        e->SetResult(r);
        into.Add(e);
    }
}

inline std::shared_ptr<melquin::IConcepts> MakeConcepts(
    const std::vector<std::pair<std::string, double>>& c) {
    auto v = com::Create<melquin::IConcepts>(melquin::kProgIdConcepts);
    Fill(*v, c);
    return v;
}

// Bytes of a file of the trace directory; "<none>" when it is not there.
inline std::string TraceFile(const std::string& name) {
    std::ifstream f(rt::folders::Trace() / name, std::ios::binary);
    if (!f) return "<none>";
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline std::string WithNul(std::string_view s) {
    return std::string(s) + '\0';
}

class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::unsetenv("VASK_TIMEOUT_READ");
        reg::ResetForTests();
        rt::folders::Reset();
        ctl_ = com::Create<IPendrix>(kProgId);
        ctl_->SetHost(testsupport::TariffServer::kHost);
        ctl_->SetPort(server_.PortText());
        ctl_->SetPathDebug("");
        ctl_->SetGen(MakeVars({{"DDDTOFICIA", "20260105"}}));
    }
    void TearDown() override {
        ::unsetenv("VASK_TIMEOUT_READ");
        reg::ResetForTests();
        rt::folders::Reset();
    }

    testsupport::TempRoot root_;
    testsupport::ScriptedHost host_;
    testsupport::TariffServer server_;
    std::shared_ptr<IPendrix> ctl_;
};

}  // namespace pendrix::test
