#pragma once
// A workstation for the print forms' tests: a declaration in the database, a printer,
// the output folder, a recording printer, the real layouts and the job's real fill with
// stand-in cover and continuation builders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "constructores_falsos.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/Impresion.h"
#include "core/testing/instalaciones.h"
#include "core/testing/puesto.h"
#include "print/Install.h"
#include "print/Reportes.h"
#include "qtui/qt_host.h"
#include "report/backend.h"

namespace dialogotest {

inline constexpr const char* kIddt = "26001IC04000123@";     // provisional: stored under it
inline constexpr const char* kOficial = "26001IC04000123K";  // officialised

class Dialogo : public iniciotest::Puesto {
  protected:
    using iniciotest::Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        // Saved pages are drawn by Qt: its application once, the scripted host current again.
        { qtui::QtHost qt; }
        AbreBase();
        print::Install();
        later::Impresion::Impresoras.Install([this] { return impresoras; });
        impresiontest::InstalaConstructoresFalsos(inst, llamadas);
        salida = (tdb.Root().Path() / "salida").string() + "/";
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "TekalOut", salida));
        // Two items and fourteen third parties: cover sheets 1-2, complementary 3-4.
        Declaracion("0000000000000123", kIddt, "", "");
        for (const char* nart : {"0001", "0002"})
            tdb.Insert("ART", {{"IDDT", "0000000000000123"}, {"NART", nart}, {"NARTEXT", nart}});
        for (int i = 0; i < 14; ++i)
            tdb.Insert("TRC", {{"IDDT", "0000000000000123"}, {"LTRCNOMBRE", "T"}});
    }
    void TearDown() override {
        later::Impresion::Impresoras.Install(nullptr);
        later::Impresion::ImprimirDeclaracion.Install(nullptr);
        later::Impresion::frmImpArchivo.Install(nullptr);
        inst.Quita();
        print::Informes::DescargaTodas();
        print::gOrigen_Impresion.clear();
        Puesto::TearDown();
    }

    // The page boxes of a print, in order.
    static std::vector<std::string> Hojas(const report::PrintJob& j) {
        std::vector<std::string> v;
        for (const report::Page& p : j.pages)
            for (const report::Element& e : p.elements)
                if (e.name == "c4") v.push_back(e.text);
        return v;
    }
    static std::string Texto(const report::PrintJob& j, const char* nombre, size_t pagina = 0) {
        for (const report::Element& e : j.pages.at(pagina).elements)
            if (e.name == nombre) return e.text;
        return "?";
    }
    std::vector<std::string> Titulos() const {
        std::vector<std::string> v;
        for (const auto& j : impresora.jobs) v.push_back(j.title);
        return v;
    }
    std::vector<std::string> Mensajes() const {
        std::vector<std::string> v;
        for (const auto& b : host.Boxes()) v.push_back(b.prompt);
        return v;
    }

    int impresoras = 1;
    std::string salida;
    coretest::Instalaciones inst;
    impresiontest::ImpresionLlamadas llamadas;
    report::RecordingBackend impresora;
    report::ScopedBackend conImpresora{impresora};
};

}  // namespace dialogotest
