// The third-agency requests of an item's budget against its cancellations.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/com.h"
#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "forms/listview.h"
#include "items/tests/registro.h"
#include "rt/error.h"
#include "tariff/AraCallFnc.h"

namespace {

// The record with its calls left out: the check reads only its fields and gSito.
using itemstest::Registro;

// Shared ground for both ways of running the check: CheckSito reads the cancellations from a
// screen list, CheckSito_DB from the DCN rows of the call's item.
class SitoTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        melquin::RegisterClasses();
        db->SetOperDate("15/06/2025");
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        // CSTASAL tells the two types apart: with EC01 ("S") pending requests are checked, with
        // IC04 ("N") the call passes even with one pending.
        tdb.Insert("STA", {{"ISTA", "EC01"},
                           {"DSTAEFF", "2020-01-01"},
                           {"DSTAFIN", "3000-01-01"},
                           {"CSTASAL", "S"}});
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", "2020-01-01"},
                           {"DSTAFIN", "3000-01-01"},
                           {"CSTASAL", "N"}});
        Globales::gTipoDest = "EC01";
        call.Iddt = "04001EC01000001A";
        call.Nart = "0001";
        lista->AddColumn("Documento");
    }
    void TearDown() override {
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // Each use puts a new collection in gSito, because a check takes out of it the requests it
    // finds informed. A name given twice stays as two requests.
    void Pedidos(std::initializer_list<const char*> nombres) {
        call.gSito = com::Create<melquin::IVars>(melquin::kProgIdVars);
        for (const char* n : nombres) call.gSito->AddVar(n, "", "");
    }
    // The description of the error f raises; "" when it passes.
    template <class F>
    std::string Falla(F&& f) {
        // Source and description are joined so that one comparison covers both. A check that
        // returns false without raising also gives "", but EXPECT_TRUE has then already failed the
        // test.
        try {
            EXPECT_TRUE(f());
        } catch (const rt::Error& e) {
            return e.Source() + "|" + e.Description();
        }
        return "";
    }
    // Feeds both checks at once: a DCN row for CheckSito_DB and a line for CheckSito. Only the row
    // carries nart, so another item's cancellation still counts on the list.
    void Cita(const char* id, const char* nart = "0001") {
        tdb.Insert("DCN", {{"IDCN", call.Iddt}, {"NDCNART", nart}, {"IDCNAPU", id}});
        lista->AddItem(id);
    }

    Registro call;
    std::unique_ptr<forms::ListView> lista = std::make_unique<forms::ListView>("lstCancel", 0);
};

class SitoTest : public testsupport::OnEngine<SitoTestBase> {};

TEST_P(SitoTest, NoRequestsOrAnEntryTypePassWithoutReadingCancellations) {
    EXPECT_EQ(Falla([&] { return AraCallFnc::CheckSito_DB(call); }), "") << "no call made yet";
    Pedidos({});
    EXPECT_EQ(Falla([&] { return AraCallFnc::CheckSito_DB(call); }), "");
    // DCN is empty here. With an exit-side type this pending request would raise the error for
    // missing cancellations, so passing shows that no row was needed.
    Pedidos({"IC04"});
    Globales::gTipoDest = "IC04";
    EXPECT_EQ(Falla([&] { return AraCallFnc::CheckSito_DB(call); }), "") << "not exit-side";
    EXPECT_EQ(call.gSito->Count(), 1);
}

TEST_P(SitoTest, EachCancellationInformsOneRequestOfItsType) {
    const std::string falta = "Falta informar las siguientes solicitudes :\r\n";
    Pedidos({"IC04", "TR01"});
    // An empty list just means that nothing is informed, whereas the database check below fails
    // for want of rows.
    EXPECT_EQ(Falla([&] { return AraCallFnc::CheckSito(*lista, call); }),
              " - AraCallFnc.CheckSito|" + falta + "IC04, TR01");
    Pedidos({"IC04", "TR01"});
    EXPECT_EQ(
        Falla([&] { return AraCallFnc::CheckSito_DB(call); }),
        "GetRs - AraCallFnc.CheckSito_DB|No se encuentra la información de los cancelaciones");

    // The type is the four characters after the first five: 04001IC04000009X gives IC04. That row
    // takes out one of the two IC04 requests and no other row of item 0001 matches, so IC04 and
    // TR01 remain.
    Pedidos({"IC04", "IC04", "TR01"});
    Cita("04001IC04000009X");
    Cita("04001ZZ99000001X");          // a type no request has
    Cita("04001TR0");                  // too short for a type
    Cita("04001TR01000002X", "0002");  // another item's row: only on the screen list
    EXPECT_EQ(Falla([&] { return AraCallFnc::CheckSito_DB(call); }),
              " - AraCallFnc.CheckSito_DB|" + falta + "IC04, TR01");
    EXPECT_EQ(call.gSito->Count(), 2) << "the informed ones stay out";
    Pedidos({"IC04", "TR01"});
    EXPECT_EQ(Falla([&] { return AraCallFnc::CheckSito(*lista, call); }), "");
    EXPECT_EQ(call.gSito->Count(), 0);
}

TEKAL_ON_BOTH_ENGINES(SitoTest);

}  // namespace
