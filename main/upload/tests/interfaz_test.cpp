// The interchange documents after an officialisation and from the query: the party fields
// masked in the documents alone (the documents carry the X's, the row is never written), the
// writer's failure shown as "[n] description", and the retrieval of the query mode.
#include <gtest/gtest.h>

#include "core/later/Reimpresion.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "testsupport/scripted_host.h"
#include "upload/GenerarInterfaz.h"
#include "upload/tests/declaracion_oficial.h"

namespace {

using uploadtest::kIddt;
using uploadtest::kOficial;

class InterfazBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        db->SetOperDate("17/12/2026");
        upload::Install();
        uploadtest::Salida();
    }
    void TearDown() override {
        FMain::Reinicia();
        instalados.Quita();
        uploadtest::Quita();
        coretest::CoreDb::TearDown();
    }

    testsupport::ScriptedHost host;
    coretest::Instalaciones instalados;
};
class Interfaz : public testsupport::OnEngine<InterfazBase> {};

TEST_P(Interfaz, TheDocumentsCarryXsAndTheRowKeepsItsExactValues) {
    uploadtest::Declaracion(tdb, "20123456789", rt::Variant(rt::Null), "O'Brien ");
    const auto antes = uploadtest::Partes(tdb);

    Inicio::GenerarInterfaz(kIddt, true, kOficial, "R", "07");

    EXPECT_TRUE(host.Boxes().empty()) << host.LastBox().prompt;
    const std::string caratula = uploadtest::Documento("C", kOficial);
    EXPECT_NE(caratula.find("CUIT_DESPACHANTE=\"XXXXXXXXXXX\""), std::string::npos) << caratula;
    // The trailing blank is not counted; a Null field stays Null and gives no attribute.
    EXPECT_NE(caratula.find("NOMBRE_IMPO_EXPO=\"XXXXXXX\""), std::string::npos);
    EXPECT_EQ(caratula.find("CUIT_IMPO_EXPO="), std::string::npos);
    EXPECT_NE(caratula.find("CANAL=\"R\""), std::string::npos);
    EXPECT_FALSE(uploadtest::Documento("I", kOficial).empty());
    const auto despues = uploadtest::Partes(tdb);
    ASSERT_EQ(despues.size(), 3u);
    EXPECT_EQ(despues[0].ToString(), "20123456789");
    EXPECT_TRUE(despues[1].IsNull());
    EXPECT_EQ(despues[2].ToString(), "O'Brien ");
    EXPECT_EQ(antes[2].ToString(), despues[2].ToString());
}

// The row is never written, so no copy another workstation takes can keep the mask: with
// every change of DDT refused, the documents are still written, masked, and nothing is told.
// Before, the mask was written into the row and put back after the writer: cut in between,
// another workstation that took the declaration kept "XXXXXXXXXXX" as its importer.
TEST_P(Interfaz, TheMaskIsInTheDocumentsAloneAndTheRowIsNeverWritten) {
    uploadtest::Declaracion(tdb, "20123456789", "30999999994", "ACME");
    tdb.Refuse("DDT_SIN_CAMBIOS", "BEFORE UPDATE", "DDT", "", "fila cambiada");
    Inicio::GenerarInterfaz(kIddt, true, kOficial, "R", "07");
    tdb.Unrefuse("DDT_SIN_CAMBIOS");
    EXPECT_TRUE(host.Boxes().empty()) << host.LastBox().prompt;
    const std::string caratula = uploadtest::Documento("C", kOficial);
    EXPECT_NE(caratula.find("CUIT_IMPO_EXPO=\"XXXXXXXXXXX\""), std::string::npos) << caratula;
    EXPECT_NE(caratula.find("NOMBRE_IMPO_EXPO=\"XXXX\""), std::string::npos) << caratula;
    EXPECT_EQ(uploadtest::Partes(tdb)[1].ToString(), "30999999994");
}

TEST_P(Interfaz, AFailingWriterShowsItsNumberAndTheRowIsRestored) {
    uploadtest::Declaracion(tdb, "20123456789", "30999999994", "O'Brien");
    struct Caso {
        const char* nombre;
        std::string salida;
        std::string caja;
    };
    const Caso casos[] = {
        {"missing folder", "/no/existe/", "[-109] PathSalida no indica un camino válido"},
        {"261 characters", "/" + std::string(260, 'a'),
         "[-108] El valor de PathSalida excede la longitud permitida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        Registry::RegSetString(Globales::gAppKey, "TekalOut", c.salida);
        Inicio::GenerarInterfaz(kIddt, true, kOficial, "R", "07");
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, c.caja);
        EXPECT_EQ(host.LastBox().title, "VOR");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        const auto fila = uploadtest::Partes(tdb);
        EXPECT_EQ(fila[0].ToString(), "20123456789");
        EXPECT_EQ(fila[1].ToString(), "30999999994");
        EXPECT_EQ(fila[2].ToString(), "O'Brien");
        EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
    }
}

TEST_P(Interfaz, WithoutTheDeclarationRowNothingIsWritten) {
    Inicio::GenerarInterfaz(kIddt, true, kOficial, "R", "07");
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(uploadtest::Documento("C", kOficial), "");
}

TEST_P(Interfaz, TheQueryFetchesTheDeclarationFirstAndUsesItsChannelAndDate) {
    uploadtest::Declaracion(tdb, "20123456789", "30999999994", "ACME");
    std::vector<std::string> pedidos;
    bool trae = false;
    instalados.Instala(later::Reimpresion::TraeDeclaracion,
                       [&](const std::string& iddt, const std::string& modo, std::string& canal,
                           std::string& ramo, std::string& fecha, std::string&) {
                           pedidos.push_back(iddt + "|" + modo);
                           canal = "V";
                           ramo = "03";
                           fecha = "15/12/2026";
                           return trae;
                       });
    // A declaration the server cannot return: only the retrieval's own message.
    Inicio::GenerarInterfaz(kIddt, false, "", "", "");
    EXPECT_EQ(uploadtest::Documento("C", kIddt), "");
    EXPECT_TRUE(host.Boxes().empty());

    trae = true;
    Inicio::GenerarInterfaz(kIddt, false, "", "", "");
    EXPECT_EQ(pedidos,
              (std::vector<std::string>{std::string(kIddt) + "|2", std::string(kIddt) + "|2"}));
    const std::string caratula = uploadtest::Documento("C", kIddt);
    EXPECT_NE(caratula.find("CANAL=\"V\""), std::string::npos) << caratula;
    EXPECT_EQ(uploadtest::Partes(tdb)[2].ToString(), "ACME");
}

TEKAL_ON_BOTH_ENGINES(Interfaz);

}  // namespace
