/*
 * Provides a fixture that lays a scripted customs server, reference rows and the installed
 * operations group over the general server fixture. Its setup runs the base first, since the rows
 * need the open database, and ends by clearing the host's record. Teardown goes the other way: the
 * window entries and replacements are withdrawn before the base is torn down. Derived fixtures
 * call this setup first and then add their own rows.
 */
#pragma once
// A workstation connected to office 001 on 17/12/2026 whose cross-check and cargo-notice
// services run on the test customs server (testsupport::CruceSrv, answered from its
// fixtures), with the reference rows the two screens read and the group installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/later/Exportacion.h"
#include "core/testing/instalaciones.h"
#include "operations/Install.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_cruce.h"
#include "testsupport/lista_texto.h"

namespace crucetest {

using Lineas = testsupport::CruceSrv::Lineas;

// The declarations of the fixtures.
inline const std::string kExpo = "26001EC01000001M";     // every query with data
inline const std::string kProc3 = "26001EC01000002N";    // procedure 3, state 2
inline const std::string kSegunda = "26001EC01000009U";  // field 7 of kProc3
inline const std::string kImpo = "26001IC04000001T";     // an import destination
inline const std::string kNoAviso = "26001EC01000003Y";  // "NOAVC"

using testsupport::FilasLista;

class PuestoCruce : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;  // the engine, the embedded file by default
    void SetUp() override {
        servertest::Servidor::SetUp();
        // A fixed operation date keeps the date-bound rows giving the same result whatever day the
        // tests run.
        db->SetOperDate("17/12/2026");
        Globales::gDescHabil = "PEREZ JUAN";
        operations::Install();
        // Each text repeats its number, so a box reading "402 - Mensaje 402" shows which row it
        // came from.
        for (int n : {402, 7031, 8000, 8013, 8014, 8016, 8017, 8018, 8019, 8020, 8021, 8022, 8023,
                      9106, 9134})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Ptr("IMPEXP", 1, "E", "EXPORTACION");
        Ptr("IMPEXP", 2, "I", "IMPORTACION");
        Ptr("ETADDT", 1, "ANU", "ANULADA");
        Ptr("ETADDT", 2, "EMB", "EMBARCADA");
        Ptr("ETADDT", 3, "CUM", "CUMPLIDA");
        Ptr("ETADDT", 4, "OFI", "OFICIALIZADA");
        Ptr("ETADDT", 5, "PRE", "PRESENTADA");
        Ptr("PROCDDT", 1, "P1", "GENERAL");
        Ptr("PROCDDT", 2, "P2", "DEPOSITO FISCAL");
        Ptr("PROCDDT", 3, "P3", "EMBARQUE ANTICIPADO");
        Ptr("TABON", 1, "S", "SI");
        Ptr("TABON", 2, "N", "NO");
        Ptr("PAGORE", 1, "PAG", "PAGADO");
        Sta("EC01", "E", "EXPORTACION A CONSUMO");
        Sta("IC04", "I", "IMPORTACION A CONSUMO");
        Doc("FAC", "FACTURA");
        Doc("BL", "CONOCIMIENTO");
        // Drops anything recorded during preparation, so a test counts just its own boxes.
        host.ClearRecord();
    }
    void TearDown() override {
        // These entries are shared by the whole program, so one left installed would still be
        // there for the next test.
        for (later::Ventana* v :
             {&later::Exportacion::frmCruceExpo, &later::Exportacion::frmAvCarga})
            v->Install(nullptr);
        instalados.Quita();
        servertest::Servidor::TearDown();
    }

    // A null impExp is stored as a database Null, not as empty text. The default bounds, 2000 to
    // 3001, keep a row in force at the operation date.
    void Sta(const char* tipo, const char* impExp, const char* texto,
             rt::Date desde = rt::Date(2000, 1, 1), rt::Date hasta = rt::Date(3001, 1, 1)) {
        tdb.Insert("STA", {{"ISTA", tipo},
                           {"LSTA", texto},
                           {"DSTAEFF", desde},
                           {"DSTAFIN", hasta},
                           {"CSTAIMPEXP", impExp ? rt::Variant(impExp) : rt::Variant(rt::Null)}});
    }
    void Doc(const char* codigo, const char* texto) {
        tdb.Insert("DOC", {{"CDOC", codigo},
                           {"LDOCDESC", texto},
                           {"DDOCINI", rt::Date(2000, 1, 1)},
                           {"DDOCFIN", rt::Date(3001, 1, 1)}});
    }

    // Built on the base's server when the fixture is constructed, before SetUp runs, and destroyed
    // before that server is.
    testsupport::CruceSrv cruce{server};
    coretest::Instalaciones instalados;
    forms::Form owner{"FMain"};
};

}  // namespace crucetest
