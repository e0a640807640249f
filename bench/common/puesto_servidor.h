#pragma once
// A benchmark's workstation pointed at the test's database server: the settings the
// program's database object reads (the server's name, or the delaying relay's
// "127.0.0.1,port"; the password; the office's certificate), and the workstation's own
// identifier, which a database server holds while it works. Run before the database
// object opens; on the embedded file only the defaults are installed.
#include <string>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/Farlo.h"
#include "testsupport/test_database.h"

namespace tekalbench {

inline void PuestoDeServidor(testsupport::TestDatabase& tdb, bool servidor, int puertoRelevo) {
    Registry::InstallDefaults(Globales::gAppKey);
    if (servidor) {
        Registry::RegSetString(
            Globales::gAppKey, "SRV",
            puertoRelevo ? "127.0.0.1," + std::to_string(puertoRelevo) : tdb.ServerName());
        Registry::RegSetString(Globales::gAppKey, CDataBase::kPasswordSetting, tdb.Password());
        Registry::RegSetString(Globales::gAppKey, CDataBase::kCaSetting, tdb.CaCert());
    }
    later::Farlo::TekalId.Install([] { return std::string("TK-BENCH"); });
}

}  // namespace tekalbench
