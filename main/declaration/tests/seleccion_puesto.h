#pragma once
// A workstation for the picker, model and conversion tests: the main window over a fresh
// database at the operation date 15/03/2024, broker A (testsupport::kCuitA) connected at
// office "001" with the declarations of testsupport/declaraciones.h, the yes/no and
// valid/invalid codes, the type IC04 free for any agent, and the item group's description
// window as the modification summary shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FMain.h"
#include "core/Globales.h"
#include "core/later/ItemDb.h"
#include "core/later/frmDescrip.h"
#include "core/testing/puesto.h"
#include "declaration/BCompartido.h"
#include "declaration/Install.h"
#include "forms/form.h"
#include "testsupport/declaraciones.h"

namespace selecciontest {

// The description window of the declaration summary.
class SeleccionDescrip : public forms::Form, public later::IDescGral {
  public:
    SeleccionDescrip() : Form("frmDescrip") {}
    void InitDescGral(std::string& texto, forms::Form* parent) override {
        txtDescrip.SetText(texto);
        Show(forms::ShowMode::Modal, parent);
    }
    forms::TextBox& txtDescrip = Add<forms::TextBox>("txtDescrip", {0, 0, 4000, 2000});
};

class Seleccion : public iniciotest::Puesto {
  protected:
    using iniciotest::Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        AbreBase("15/03/2024");
        Globales::gCuit = testsupport::kCuitA;
        Globales::gAduanaActual = "001";
        declaration::Install();
        Instala(later::frmDescrip::Nueva,
                [] { return std::unique_ptr<forms::Form>(new SeleccionDescrip); });
        // The menus of an open declaration ask the item group whether its items are valid.
        Instala(later::ItemDb::EstadoItems, [](const std::string&, bool& invalido) {
            invalido = false;
            return false;
        });
        for (auto [g, o, c] : {std::tuple{"TABON", 1, "S"},
                               {"TABON", 2, "N"},
                               {"STADDT", 1, "V"},
                               {"STADDT", 2, "I"},
                               {"SINCTRLZF", 1, "IC04"},
                               {"ETADDT", 5, "ANU"}})
            Ptr(g, o, c);
        tdb.Insert("BUR", {{"CBUR", "001"},
                           {"LBUR", "ADUANA DE PRUEBA"},
                           {"DBUREFF", rt::Date(2000, 1, 1)},
                           {"DBURFIN", rt::Date(3001, 1, 1)}});
        tdb.Insert("ERR", {{"NUMERO", 409}, {"MENSAJE", "Tipo de destinación no habilitado"}});
        testsupport::InsertaDeclaraciones(tdb);
        FMain::Principal().Show();
    }
    void TearDown() override {
        BCompartido::gModoEligeIddt = 0;
        Puesto::TearDown();
    }
    forms::Menu& Menu(const char* nombre) { return *FMain::Principal().FindMenu(nombre); }
    // The texts of a list's rows, "text|sub-items…|tag".
    static std::vector<std::string> Filas(const forms::ListView& lv, bool conTag = false) {
        std::vector<std::string> r;
        for (int i = 1; i <= lv.ItemCount(); ++i) {
            const forms::ListItem& e = lv.Item(i);
            std::string s = e.Text();
            for (int c = 1; c < lv.ColumnCount(); ++c) s += "|" + e.SubItem(c);
            if (conTag) s += "|" + e.Tag();
            r.push_back(s);
        }
        return r;
    }
    static std::vector<std::string> Columnas(const forms::ListView& lv) {
        std::vector<std::string> r;
        for (int c = 1; c <= lv.ColumnCount(); ++c)
            r.push_back(lv.Column(c).Text() + " " + std::to_string(int(lv.Column(c).Width())));
        return r;
    }
    // Every row of the tables, as text, sorted.
    std::map<std::string, std::vector<std::string>> Volcado(
        const std::vector<std::string>& tablas) {
        std::map<std::string, std::vector<std::string>> r;
        for (const std::string& t : tablas) {
            auto rs = tdb.Query("SELECT * FROM " + t);
            for (; !rs->Eof(); rs->MoveNext()) {
                std::string fila;
                for (long i = 0; i < rs->Fields().Count(); ++i) {
                    const rt::Variant v = rs->Fields().Item(i).Value();
                    fila += (v.IsNull() ? "~" : v.ToString()) + "|";
                }
                r[t].push_back(fila);
            }
            std::sort(r[t].begin(), r[t].end());
        }
        return r;
    }
    std::vector<std::string> Ids(const char* tabla = "DDT") {
        std::vector<std::string> r;
        auto rs = tdb.Query(std::string("SELECT IDDTEXT FROM ") + tabla + " ORDER BY IDDTEXT");
        for (; !rs->Eof(); rs->MoveNext()) r.push_back(rs->Value("IDDTEXT").ToString());
        return r;
    }
};

}  // namespace selecciontest
