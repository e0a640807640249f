#pragma once
// What the backup benchmarks share: the archive control installed, the main window loaded
// (the backup reports through it) and the folder of the archives in the database's Tekal
// folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "com/com.h"
#include "core/FMain.h"
#include "core/later/Componentes.h"
#include "plemora/plemora.h"
#include "testsupport/test_database.h"

namespace benchtables {

inline std::string PreparaResguardo(testsupport::TestDatabase& tdb) {
    later::Componentes::GZip.Install([]() -> rt::ObjectPtr {
        plemora::RegisterClasses();
        return com::Create<plemora::IPlemora>(plemora::kProgId);
    });
    FMain::Principal().Load();
    const std::filesystem::path carpeta = tdb.Root().Path() / "bak";
    std::filesystem::create_directories(carpeta);
    return carpeta.string() + "/";
}

// The benchmarks' main: the main window the backup reports through goes before the forms
// it is registered with do, at the process's exit.
inline int Corre(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FMain::Reinicia();
    return 0;
}

}  // namespace benchtables
