#pragma once
// A workstation for the print forms' tests: a declaration in the database, a printer,
// the output folder, a recording printer and small layouts that print each sheet's page
// box "c4" and the run's captions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/Impresion.h"
#include "core/testing/puesto.h"
#include "print/Informes.h"
#include "print/Install.h"
#include "qtui/qt_host.h"
#include "report/backend.h"
#include "report/layout.h"

namespace dialogotest {

inline constexpr const char* kIddt = "26001IC04000123@";     // provisional: stored under it
inline constexpr const char* kOficial = "26001IC04000123K";  // officialised

// Prints the page box and, as the real layouts do, the run's captions and copy number.
class HojasPrueba : public report::Layout {
  public:
    HojasPrueba(const std::string& diseno, print::CImpresion* imp, int tipo)
        : Layout(diseno), imp_(imp), tipo_(tipo) {}

  protected:
    void Initialize() override {
        if (!imp_ || print::gOrigen_Impresion != "B") return;
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().GetRs(
                "SELECT valor FROM IMP WHERE tipo = ? AND NRO_CAMPO = 'c4' AND nro_hoja >= ? AND "
                "nro_hoja <= ? ORDER BY nro_hoja",
                {rt::Variant(int32_t{tipo_}), rt::Variant(int32_t{imp_->corrida.desde}),
                 rt::Variant(int32_t{imp_->corrida.hasta})},
                rs))
            return;
        for (; !rs->Eof(); rs->MoveNext()) hojas_.push_back(rs->Value("valor").ToString());
    }
    bool Format() override {
        if (i_ >= hojas_.size()) return false;
        (*this)["c4"].text = hojas_[i_++];
        const print::ContextoCorrida& c = imp_->corrida;
        (*this)["lblCopia"].text = std::to_string(c.copiaNro);
        if (!c.label47.empty()) (*this)["Label47"].text = c.label47;
        (*this)["lblDestCodBar"].text = c.lblDestCodBar;
        if (!c.label96.empty()) (*this)["Label96"].text = c.label96;
        return true;
    }

  private:
    print::CImpresion* imp_;
    int tipo_;
    std::vector<std::string> hojas_;
    size_t i_ = 0;
};

class Dialogo : public iniciotest::Puesto {
  protected:
    void SetUp() override {
        Puesto::SetUp();
        // Saved pages are drawn by Qt: its application once, the scripted host current again.
        { qtui::QtHost qt; }
        AbreBase();
        print::Install();
        later::Impresion::Impresoras.Install([this] { return impresoras; });
        diseno =
            R"({"name": "%NOMBRE%", "paperWidth": 12240, "paperHeight": 15840, "bandHeight": 15600,
 "elements": [
  {"kind": "field", "name": "c4", "x": 600, "y": 600, "w": 3000, "h": 300, "text": ""},
  {"kind": "label", "name": "Label47", "x": 600, "y": 1000, "w": 4000, "h": 300, "text": "Posicion"},
  {"kind": "label", "name": "lblDestCodBar", "x": 600, "y": 1400, "w": 4000, "h": 300, "text": ""},
  {"kind": "label", "name": "Label96", "x": 600, "y": 1800, "w": 4000, "h": 300, "text": "OM"},
  {"kind": "label", "name": "lblCopia", "x": 600, "y": 2200, "w": 1000, "h": 300, "text": ""}]})";
        print::NuevoInforme.Install([this](const std::string& nombre, print::CImpresion* imp) {
            informes.push_back(nombre);
            const int tipo = nombre.rfind("Caratula", 0) == 0 ? 0 : 1;
            const std::string archivo = (tdb.Root().Path() / (nombre + ".json")).string();
            if (!std::filesystem::exists(archivo)) {
                std::string texto = diseno;
                texto.replace(texto.find("%NOMBRE%"), 8, nombre);
                std::ofstream(archivo) << texto;
            }
            auto l = report::Create<HojasPrueba>(archivo, imp, tipo);
            return print::Informe(l.release());
        });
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
        print::NuevoInforme.Install(nullptr);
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
    std::string diseno, salida;  // the layouts' design, with their name to fill
    std::vector<std::string> informes;
    report::RecordingBackend impresora;
    report::ScopedBackend conImpresora{impresora};
};

}  // namespace dialogotest
