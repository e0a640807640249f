#pragma once
// What the backup benchmarks share: the archive control installed, the main window loaded
// (the backup reports through it) and the folder of the archives in the database's Tekal
// folder.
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

}  // namespace benchtables
