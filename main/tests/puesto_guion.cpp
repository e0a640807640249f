// tekal-puesto-guion: a scripted workstation of the office that scripts/try --office
// starts (TEKAL_TRY_PROGRAM) in place of Tekal, for the office's test. It is the program
// on the scripted host in the Tekal folder the script gives it (TEKAL_ROOT), with the
// settings the test servers wrote there; it logs on with the road's card, then meets the
// other workstation in the folder given:
//
//     tekal-puesto-guion CITA
//     tekal-puesto-guion --a-mano CITA
//
// Each writes its process id into CITA/pid-<its installation identifier> once it has logged
// on. The first to make CITA/titular (its installation identifier written there) enters the
// road's cover, writes the declaration's identifier into CITA/iddt and holds it open
// until CITA/hecho is made. The other asks for that declaration in the picker of
// "Modificar Destinación", writes the box it was shown into CITA/negativa (and what
// then stood open on a second line) and makes CITA/hecho, unless CITA/queda is there (then
// both wait to be ended).
// --a-mano: a workstation started again by hand in its folder while the try runs: it logs
// on, makes CITA/a-mano, waits for CITA/fin-a-mano, then reads the office's database once
// more and ends. Exit status 0 when every step held.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/oficina.h"

namespace {

using namespace caminotest;
namespace fs = std::filesystem;

// A file made whole (written aside, then renamed).
void Deja(const fs::path& archivo, const std::string& texto) {
    const fs::path aparte = archivo.string() + ".tmp";
    std::ofstream(aparte) << texto;
    fs::rename(aparte, archivo);
}

// Waits for a file, at most two minutes (the other workstation may be slow to log on).
bool Espera(const fs::path& archivo) {
    for (int i = 0; i < 12000; ++i) {
        if (fs::exists(archivo)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::fprintf(stderr, "tekal-puesto-guion: %s never came\n", archivo.c_str());
    return false;
}

std::string Lee(const fs::path& archivo) {
    std::ifstream in(archivo);
    std::string texto;
    std::getline(in, texto, '\0');
    return texto;
}

std::string MiIdentificador() {
    return Registry::RegGetString(Globales::gAppKey, "TekalId");
}

void Juega(const fs::path& cita, bool aMano) {
    testsupport::ScriptedHost host;
    Instalacion instalacion;
    ASSERT_NO_FATAL_FAILURE(ConectaPuesto(host));
    const std::string yo = MiIdentificador();
    ASSERT_FALSE(yo.empty());
    Deja(cita / ("pid-" + yo), std::to_string(::getpid()));
    if (aMano) {
        Deja(cita / "a-mano", yo);
        ASSERT_TRUE(Espera(cita / "fin-a-mano"));
        // The office's database is still there to read.
        ado::RecordsetPtr rs;
        EXPECT_NO_THROW(Globales::DataBase().GetRs("SELECT COUNT(*) FROM DDT", rs));
        host.ClearScript();
        return;
    }
    const int fd = ::open((cita / "titular").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ::close(fd);
        Deja(cita / "titular", yo);
        const std::string iddt = IngresaCaratula(host);
        ASSERT_FALSE(iddt.empty());
        Deja(cita / "iddt", iddt);
        ASSERT_TRUE(Espera(cita / "hecho"));
        FMain::Principal().Comando("MnuTerminar");
    } else {
        ASSERT_TRUE(Espera(cita / "iddt"));
        const std::string caja = ModificaDeclaracion(host, Lee(cita / "iddt"));
        Deja(cita / "negativa", caja + "\n" + Globales::gIddt);
        while (fs::exists(cita / "queda"))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Deja(cita / "hecho", "");
    }
    host.ClearScript();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool aMano = argc == 3 && std::string(argv[1]) == "--a-mano";
    if (argc != 2 && !aMano) {
        std::fputs("usage: tekal-puesto-guion [--a-mano] CITA\n", stderr);
        return 2;
    }
    int codigo = 2;
    try {
        Juega(argv[argc - 1], aMano);
        codigo = ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tekal-puesto-guion: %s\n", e.what());
    }
    std::fflush(nullptr);
    ::_exit(codigo);  // what the program leaves at exit is not this workstation's check
}
