/*
 * Builds the workstation that the free-zone tests share, and offers helpers that add dated
 * reference rows. SetUp starts the base workstation, fixes the operation date, fills the globals
 * and tables and installs the windows; a test then opens a window or calls a routine, and reads
 * back the recorded boxes and the requests that reached the customs service. What is installed is
 * shared beyond one test, so TearDown takes it out again before the base closes.
 */
#pragma once
// A workstation connected to office 001 on 17/12/2026 whose free-zone services run on the
// test customs server (testsupport::ZonaFrancaSrv, answered from its fixtures), with the
// reference rows the free-zone screens read and the group installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Catalogo.h"
#include "core/later/BCompartido.h"
#include "core/later/ZonaFranca.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "operations/Install.h"
#include "operations/frmPosiCuit.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_zonafranca.h"
#include "testsupport/lista_texto.h"

namespace zftest {

using Lineas = testsupport::ZonaFrancaSrv::Lineas;

// Takes the first fifteen characters and adds their check letter: 07001IC04000149 becomes
// 07001IC04000149X. The length is not checked.
inline std::string ConLetra(const std::string& quince) {
    return quince + Catalogo::LetraControl(quince);
}

// The declarations of the fixtures.
inline const std::string kDdt1 = "26001ZFE1000001L";     // items, documents
inline const std::string kVencida = "26001ZFE1000002M";  // expired, first document without item
inline const std::string kRechazo = "26001ZFE1000003N";  // the act on it is refused
inline constexpr const char* kHoy = "17/12/2026";

using testsupport::FilasLista;

class Puesto : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;  // the engine, the embedded file by default
    void SetUp() override {
        // The base goes first, because the rows below need its database and Udd takes
        // Globales::gCuit as it stands after this step.
        servertest::Servidor::SetUp();
        db->SetOperDate(kHoy);
        Globales::gDescHabil = "PEREZ JUAN";
        Globales::gCodNo = "N";
        Globales::gCodSi = "S";
        instalados.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        operations::Install();
        // Each number gets a text made from itself, so a box shows which message was chosen: 402
        // appears as "402 - Mensaje 402".
        for (int n : {220, 402, 610, 2041, 2201, 8001, 9120, 9131, 9132, 9134, 9135, 9138})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        Ptr("TIPEMS", 1, "E", "ENTRADA");
        Ptr("TIPEMS", 2, "P", "PERMANENCIA");
        Ptr("ETADDT", 6, "PRE", "PRESENTADA");
        Ptr("ETADDT", 8, "ANU", "ANULADA");
        // Regime indicator, then type: "S" with "P" and "S" with "E" are free-zone types, ZFI1 has
        // neither and IC04 is outside by its "N".
        Sta("ZFE1", "S", "P", "ENTRADA A ZONA FRANCA");
        Sta("ZFS1", "S", "E", "SALIDA DE ZONA FRANCA");
        Sta("ZFI1", nullptr, nullptr, "SIN INDICADORES");
        Sta("IC04", "N", "P", "IMPORTACION A CONSUMO");
        Umm("07", "UNI", rt::Date(2000, 1, 1));
        Inc("FOB", "FRANCO A BORDO", rt::Date(2000, 1, 1));
        Mag("DEP01", "001", "DEPOSITO UNO", rt::Date(2000, 1, 1));
        Mag("DEP02", "002", "DEPOSITO DE OTRA ADUANA", rt::Date(2000, 1, 1));
        Udd("DEP01", "001", Globales::gCuit);
        // Drops what the preparation itself may have recorded, so that a test can compare the full
        // list of boxes.
        host.ClearRecord();
    }
    void TearDown() override {
        frmPosiCuit::Destruye();
        // The windows are installed in objects that outlive the fixture; a null install clears
        // them for the next test.
        for (later::Ventana* v :
             {&later::ZonaFranca::MuestraPresentacion, &later::ZonaFranca::MuestraAnulacion,
              &later::ZonaFranca::MuestraHistorico})
            v->Install(nullptr);
        later::ZonaFranca::MuestraMercaderia.Install(nullptr);
        instalados.Quita();
        servertest::Servidor::TearDown();
    }

    // A null pointer for an indicator stores a database Null, which the identifier check treats
    // differently from a wrong letter.
    void Sta(const char* tipo, const char* regimen, const char* tipoZf, const char* texto,
             rt::Date desde = rt::Date(2000, 1, 1)) {
        auto v = [](const char* t) { return t ? rt::Variant(t) : rt::Variant(rt::Null); };
        tdb.Insert("STA", {{"ISTA", tipo},
                           {"LSTA", texto},
                           {"DSTAEFF", desde},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTAREGZF", v(regimen)},
                           {"CSTATIPZF", v(tipoZf)}});
    }
    // hasta is the first day on which the unit is no longer found; the default leaves the row open
    // far beyond the operation date.
    void Umm(const char* codigo, const char* abr, rt::Date desde,
             rt::Date hasta = rt::Date(3001, 1, 1)) {
        tdb.Insert(
            "UMM",
            {{"CUMMUNTMSR", codigo}, {"LUMMABR", abr}, {"DUMMEFF", desde}, {"DUMMFIN", hasta}});
    }
    void Inc(const char* codigo, const char* texto, rt::Date desde) {
        tdb.Insert("INC", {{"CINC", codigo},
                           {"LINC", texto},
                           {"DINCEFF", desde},
                           {"DINCFIN", rt::Date(3001, 1, 1)}});
    }
    void Mag(const char* codigo, const char* aduana, const char* texto, rt::Date desde) {
        tdb.Insert("MAG", {{"CMAG", codigo},
                           {"CMAGCODBUR", aduana},
                           {"LMAG", texto},
                           {"DMAGEFF", desde},
                           {"DMAGFIN", rt::Date(3001, 1, 1)}});
    }
    void Udd(const char* deposito, const char* aduana, const std::string& cuit) {
        tdb.Insert("UDD", {{"CUDDMAG", deposito},
                           {"CUDDBUR", aduana},
                           {"NUDDIMM", cuit},
                           {"DUDDEFF", rt::Date(2000, 1, 1)},
                           {"DUDDFIN", rt::Date(3001, 1, 1)}});
    }
    // The requests of a service, each as its lines of fields.
    std::vector<testsupport::Pedido> Pedidos(const std::string& servicio) const {
        return zf.Pedidos(servicio);
    }

    // Built after the base class, so the server it attaches to exists already; destroyed before
    // it.
    testsupport::ZonaFrancaSrv zf{server};
    coretest::Instalaciones instalados;
    forms::Form owner{"FMain"};
};

}  // namespace zftest
