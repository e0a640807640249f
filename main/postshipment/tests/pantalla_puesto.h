#pragma once
// The workstation of the post-shipment screenshots: the core database, the declaration
// group's indicator codes installed and a private folder for the pictures; the item form's
// adds the "yes" code.
#include <gtest/gtest.h>

#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "testsupport/temp_root.h"

namespace pantallapost {

class Puesto : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        instalados.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
    }
    void TearDown() override {
        instalados.Quita();
        coretest::CoreDb::TearDown();
    }
    testsupport::TempRoot root;
    coretest::Instalaciones instalados;
};

class PuestoItem : public Puesto {
  protected:
    using Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        Globales::gCodSi = "S";
    }
};

}  // namespace pantallapost
