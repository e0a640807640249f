#pragma once
// A workstation ready to officialise: the broker logged on with the card from the main
// window and connected, the test provider answering the authorisation and the
// officialisation, the upload group installed, the stage and auxiliary-state codes, and
// the declaration opened in the main window by AbreDeclaracion.
#include <gtest/gtest.h>

#include <string>

#include "core/Inicio.h"
#include "core/MenuFnc.h"
#include "core/later/ItemDb.h"
#include "core/testing/instalaciones.h"
#include "items/ItemDb.h"
#include "server/tests/puesto.h"
#include "upload/tests/declaracion_oficial.h"

namespace uploadtest {

class PuestoOficial : public servertest::Puesto {
  protected:
    using servertest::Puesto::Puesto;
    void SetUp() override {
        servertest::Puesto::SetUp();
        Conecta();
        if (HasFatalFailure()) return;
        provider.Answer("AUTO!", testsupport::FarloProvider::Ok({"AUT5"}));
        provider.Answer("OFIC!", "OK");
        upload::Install();
        Salida();
        Ptr("ETADDT", 2, "OFI");
        Ptr("ESTAAUX", 1, "AUX");
        // The item group's own state question.
        instalados.Instala(later::ItemDb::EstadoItems, [](const std::string& iddt, bool& inv) {
            inv = false;
            return ItemDb::EstadoItems(iddt, inv);
        });
    }
    void TearDown() override {
        instalados.Quita();
        Quita();
        servertest::Puesto::TearDown();
    }
    // The declaration open in the main window, ready to officialise.
    void AbreDeclaracion(const std::string& iddt) {
        Globales::gIddt = iddt;
        MenuFnc::MenuDeclaracionLista();
        Inicio::ArmaCaption(FMain::Principal());
    }

    coretest::Instalaciones instalados;
};

}  // namespace uploadtest
