#pragma once
// The delete of this workstation's copy that ends a gesture, made to fail, then let through:
// with `caida` the database out of reach (a stopped server, BaseCaida; on a database server
// only), else refused by the database while it answers (a trigger on DDT's delete). The owed
// deletes are installed as the program's start-up installs them and read a clock of the
// test's own, which Vuelve() moves past their wait before the database's next use.
//
//     coretest::BorradoDebido debido(tdb);
//     debido.Falla(caida);         // before the gesture's delete
//     ...                           // the gesture
//     EXPECT_TRUE(coretest::BorradoDebido::LaCaja(Cajas(), id, caida));
//     debido.Vuelve();             // the database lets it, a minute later
//     debido.Usa();                // the copy is deleted by now
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/testing/base_caida.h"
#include "gtest/gtest.h"
#include "testsupport/test_database.h"

namespace coretest {

class BorradoDebido {
  public:
    explicit BorradoDebido(testsupport::TestDatabase& tdb) : tdb_(tdb) {
        CDataBase::AlVolver(BCompartido::BorraPendientes);
        BCompartido::RelojDeDebidas([this] { return ahora_; });
    }
    ~BorradoDebido() {
        Levanta();
        CDataBase::AlVolver(nullptr);
        BCompartido::RelojDeDebidas(nullptr);
    }
    BorradoDebido(const BorradoDebido&) = delete;
    BorradoDebido& operator=(const BorradoDebido&) = delete;

    void Falla(bool caida) {
        if (caida)
            caida_.emplace();
        else
            tdb_.Refuse(kRechazo, "BEFORE DELETE", "DDT", "", "falla inyectada");
        rechazo_ = !caida;
    }
    // The failure lifted, and a minute and more gone.
    void Vuelve() {
        Levanta();
        ahora_ += BCompartido::kEsperaRechazada + std::chrono::seconds(1);
    }
    // One use of the database by the program.
    static void Usa() {
        ado::RecordsetPtr rs;
        Globales::DataBase().GetRs("SELECT 1 FROM PRM", rs);
    }
    // What the delete's box says, after "VOR - Error|Error: n (".
    static std::string Palabras(const std::string& iddtext, bool caida) {
        return std::string(BCompartido::kLaCopiaDe) + iddtext +
               (caida ? BCompartido::kSeBorraraSola : BCompartido::kRechazada);
    }
    // Whether the gesture's boxes ("title|prompt") are the delete's one box, in the program's
    // words.
    static testing::AssertionResult LaCaja(const std::vector<std::string>& cajas,
                                           const std::string& iddtext, bool caida) {
        if (cajas.size() != 1 || cajas[0].rfind("VOR - Error|Error: ", 0) != 0 ||
            cajas[0].find(Palabras(iddtext, caida)) == std::string::npos)
            return testing::AssertionFailure() << testing::PrintToString(cajas);
        return testing::AssertionSuccess();
    }

  private:
    static constexpr const char* kRechazo = "DDT_NO_BORRA";
    void Levanta() {
        caida_.reset();
        if (rechazo_) tdb_.Unrefuse(kRechazo);
        rechazo_ = false;
    }
    testsupport::TestDatabase& tdb_;
    std::optional<BaseCaida> caida_;
    bool rechazo_ = false;
    std::chrono::steady_clock::time_point ahora_ = std::chrono::steady_clock::now();
};

}  // namespace coretest
