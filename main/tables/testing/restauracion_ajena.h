#pragma once
// Another workstation's restore of the application tables beside the workstation under
// test: a process of its own on the test database, with its own database object and
// identifier, that stops in its transaction once it has emptied a table and goes on once the
// test's own command waits for it (on the file, a moment later).
//
//   const std::string archivo = tablastest::Archiva(tdb, "archivo", {"ART", "DDT"});
//   tablastest::RestauracionAjena otra(host, archivo, {"ART", "DDT"}, "DDT");
//   ASSERT_TRUE(otra.Parada());
//   ... the command under test ...
//   EXPECT_EQ(otra.Resultado(), "restaurada");
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/later/Farlo.h"
#include "tables/Resguardo.h"
#include "testsupport/process.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"

namespace tablastest {

// The rows the tables hold now, saved as a backup's members into the folder `nombre` of the
// test's root, and then deleted from the tables; the folder's path.
inline std::string Archiva(testsupport::TestDatabase& tdb, const std::string& nombre,
                           const std::vector<std::string>& tablas) {
    const auto carpeta = tdb.Root().Path() / nombre;
    std::filesystem::create_directories(carpeta);
    for (const std::string& t : tablas) {
        tdb.Query("SELECT * FROM " + t)->Save((carpeta / t).string());
        tdb.Exec("DELETE FROM " + t);
    }
    return carpeta.string();
}

class RestauracionAjena {
  public:
    // Restores the members `tablas` (in that order) of the folder `archivo`, stopping once
    // it has emptied the member `parada` (see AguardaEspera).
    RestauracionAjena(testsupport::ScriptedHost& host, std::string archivo,
                      std::vector<std::string> tablas, std::string parada,
                      std::chrono::milliseconds espera = std::chrono::milliseconds(250))
        : hijo_([&host, archivo, tablas, parada, espera](testsupport::process::Child& yo) {
              MarcaPropia::Quita();  // another workstation: nothing of the test's declaration
              later::Farlo::TekalId.Install([] { return std::string("TK-RESTAURA"); });
              auto propia = std::make_shared<CDataBase>();
              if (!propia->OpenDB("")) return 1;
              Globales::SetDataBase(propia);
              bool parado = false;
              host.OnDoEvents([&] {
                  if (parado || !FMain::Principal().lblImp.Caption().ends_with("Tabla:  " + parada))
                      return;
                  parado = true;
                  yo.Send("parada");
                  AguardaEspera(*propia, espera);
              });
              const size_t cajas = host.Boxes().size();
              std::string r = Resguardo::RestauraTablas(FMain::Principal(), tablas, archivo)
                                  ? "restaurada"
                                  : "fallida";
              for (size_t b = cajas; b < host.Boxes().size(); ++b)
                  r += " | " + host.Boxes()[b].prompt;
              yo.Send(r);
              host.ClearScript();
              return 0;
          }) {}

    // Whether the restore came to its stop (its transaction open, the table emptied).
    bool Parada() { return hijo_.Receive(kPlazo) == "parada"; }
    // "restaurada" or "fallida", and the boxes it showed; once the process has ended.
    std::string Resultado() {
        const std::string r = hijo_.Receive(kPlazo);
        EXPECT_EQ(hijo_.Wait(), 0) << "the restoring workstation";
        return r;
    }

  private:
    // On a database server until another session waits for a lock (the test's command
    // has come to the restore's), then `espera` more; on the file (whose waits the
    // server's views do not show) `espera`.
    static void AguardaEspera(CDataBase& db, std::chrono::milliseconds espera) {
        const auto fin = std::chrono::steady_clock::now() + kPlazo;
        while (db.Connection()->OnServer() && std::chrono::steady_clock::now() < fin) {
            ado::RecordsetPtr rs;
            db.GetRs(
                "SELECT count(*) AS N FROM pg_stat_activity WHERE datname = current_database()"
                " AND wait_event_type = 'Lock'",
                rs);
            if (rs->Value("N").ToLong() > 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(espera);
    }
    static constexpr std::chrono::milliseconds kPlazo = std::chrono::seconds(60);
    testsupport::process::Child hijo_;
};

}  // namespace tablastest
