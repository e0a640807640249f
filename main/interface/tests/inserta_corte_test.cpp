// A declaration's insert cut short by SIGKILL at many moments: what remains is the whole
// declaration or nothing of it, in a sound database, and the interface file is kept unless
// the declaration was stored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "interface/LeeArchivo.h"
#include "testsupport/process.h"

namespace {

namespace fs = std::filesystem;

constexpr int kItemsCorte = 400;

class InsertaCorteBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        Ptr("NUMCENT", 1, "N");
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        archivo = fs::path(std::getenv("TEKAL_ROOT")) / "DESPACHO.TXT";
        instalaciones.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        // The installation's identity, which the numbering asks for.
        instalaciones.Instala(later::Farlo::TekalId, [] { return std::string("TK-0001"); });
    }
    void TearDown() override {
        instalaciones.Quita();
        CoreDb::TearDown();
    }

    // In a child process with its own connection: stages a declaration of many items, says
    // so to the test, then stores it.
    [[noreturn]] void InsertaEnHijo(const testsupport::process::Child& yo) {
        auto propia = std::make_shared<CDataBase>();
        propia->SetOperDate("30/12/3000");
        if (!propia->OpenDB("")) ::_exit(90);
        Globales::SetDataBase(propia);
        Globales::gTipoDest = "IC04";
        Globales::gCstaImpExp = "I";
        Globales::gCodInvalido = "N";
        ado::RecordsetPtr rs;
        LeeArchivo::CreaRsArchivo(rs);
        const auto r = [&](const char* tabla, const char* campo, const std::string& valor,
                           int32_t bloque, int32_t item) {
            LeeArchivo::AgregaRegistro(rs, tabla, campo, rt::Variant(valor), bloque, item, "1",
                                       200);
        };
        r("DDT", "ISTA", "IC04", 1, 0);
        for (int i = 1; i <= kItemsCorte; ++i) {
            char nart[8];
            std::snprintf(nart, sizeof nart, "%04d", i);
            r("ART", "NART", nart, 2 * i, i);
            r("CPL", "CCPL", "X1", 2 * i + 1, i);
        }
        if (!yo.Send("listo")) ::_exit(91);
        std::string iddt, error;
        LeeArchivo::InsertaDeclaracion(rs, iddt, archivo.string(), &error);
        ::_exit(iddt.empty() ? 92 : 0);
    }

    fs::path archivo;
    coretest::Instalaciones instalaciones;
};

class InsertaCorte : public testsupport::OnEngine<InsertaCorteBase> {};

TEST_P(InsertaCorte, AKilledInsertLeavesTheWholeDeclarationOrNothing) {
    int completas = 0, vacias = 0;
    for (int vuelta = 0; vuelta < 12; ++vuelta) {
        tdb.Exec("DELETE FROM CPL");
        tdb.Exec("DELETE FROM ART");
        tdb.Exec("DELETE FROM DDT");
        std::ofstream(archivo) << "x";
        testsupport::process::Child hijo(
            [this](const testsupport::process::Child& yo) { InsertaEnHijo(yo); });
        ASSERT_EQ(hijo.Receive(), "listo") << "round " << vuelta;
        // From at once to well past the insert's start, spread over the rounds.
        std::this_thread::sleep_for(std::chrono::milliseconds(vuelta * vuelta * 3));
        hijo.Kill();
        // Ended by the signal, or the declaration stored before it.
        const int estado = hijo.Wait();
        ASSERT_TRUE(estado > 128 || estado == 0)
            << "round " << vuelta << ": child status " << estado;

        // The file is whole after the kill (a server's own storage is not the program's).
        if (!OnServer())
            EXPECT_EQ(tdb.Scalar("PRAGMA integrity_check").ToString(), "ok") << "round " << vuelta;
        const long ddt = tdb.Count("DDT"), art = tdb.Count("ART"), cpl = tdb.Count("CPL");
        if (ddt == 0) {
            ++vacias;
            EXPECT_EQ(art, 0) << "round " << vuelta;
            EXPECT_EQ(cpl, 0) << "round " << vuelta;
            EXPECT_TRUE(fs::exists(archivo)) << "round " << vuelta;
        } else {
            ++completas;
            EXPECT_EQ(ddt, 1) << "round " << vuelta;
            EXPECT_EQ(art, kItemsCorte) << "round " << vuelta;
            EXPECT_EQ(cpl, kItemsCorte) << "round " << vuelta;
        }
    }
    // The first rounds are cut before the commit.
    EXPECT_GT(vacias, 0);
    RecordProperty("completas", completas);
}

TEKAL_ON_BOTH_ENGINES(InsertaCorte);

}  // namespace
