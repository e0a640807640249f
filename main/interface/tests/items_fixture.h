#pragma once
// The item phase's workstation: the cover's reference rows (Portada), the item rules of
// IC04 (GEA, every field the items use non-Null, QARTUNTDCL and MARTFOB mandatory), the
// units 01 and 07, two positions on the test customs server and staged items built
// field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "interface/tests/portada.h"
#include "rt/error.h"
#include "rt/text.h"

namespace interfacetest {

using ItemCampos = std::vector<std::pair<std::string, std::string>>;
using GeaColumnas = FilaColumnas;

// Positions on the test customs server (valid check letters).
inline constexpr const char* kPosSinEspecifica = "8471.30.00.100G";  // UMM 07, UDE N
inline constexpr const char* kPosConEspecifica = "0101.21.00.000Q";  // UMM 01, UDE 03
inline constexpr const char* kPosLetraMala = "8471.30.00.100H";      // refused before any call

inline const std::string kFuenteItems = "Verificación de datos de los ítems.";

class ItemsBase : public Portada {
  protected:
    using Portada::Portada;
    void SetUp() override {
        Portada::SetUp();
        Globales::gTipoDest = "IC04";
        Mensajes({2101, 2135, 2244, 2245, 2249, 2000, 2041, 2043, 57, 59, 1063, 2077, 9196, 9189,
                  2242, 2246, 2247, 2248});
        Fila("UMM", "DUMMEFF", "DUMMFIN", kDesde, kHasta, {{"CUMMUNTMSR", "07"}});
        Fila("UMM", "DUMMEFF", "DUMMFIN", kDesde, kHasta, {{"CUMMUNTMSR", "01"}});
        Fila("UMM", "DUMMEFF", "DUMMFIN", kDesde, kAyer, {{"CUMMUNTMSR", "99"}});
        Gea({});
        Posicion("8471.30.00.100", "07", "N", "N");
        Posicion("0101.21.00.000", "01", "N", "03");
        servicios.PorDefecto("sd_descvor", Ok({{"Descripción de la posición"}}));
    }
    void TearDown() override {
        Globales::gStaEntidad = false;
        Globales::gCancelar = false;
        Portada::TearDown();
    }

    // The tariff server's answer for a position (without its check letter).
    void Posicion(const std::string& base, const char* umm, const char* sufv, const char* ude) {
        servicios.Responde("sa_ktax", {base, "20070315"},
                           Ok({{"UMM", umm}, {"SUFV", sufv}, {"UDE", ude}, {"MyM", "M"}}));
    }

    // The GEA row of IC04 and item type "N"; a Null value in `extra` drops the column's use.
    void Gea(const GeaColumnas& extra) {
        tdb.Exec("DELETE FROM GEA");
        FilaColumnas c = {{"ISTA", "IC04"}, {"CARTTYP", "N"},  {"CGEADESC", "S"},
                          {"CGEAQBLQ", 2},  {"CGEAROTU", "S"}, {"QARTUNTDCL", "O"},
                          {"MARTFOB", "O"}};
        for (const char* campo : {"IESPNCE", "CARTUNTDCL", "QARTKGRNET", "CARTSBITEM", "MARTCOEFIC",
                                  "CARTUNTEST", "CARTUNDE", "LARTTXT", "MARTASS", "MARTFLE",
                                  "MARTAJUINC", "MARTAJUDED", "CARTCODEAN", "CARTPAYORI"})
            c.emplace_back(campo, rt::Variant("S"));
        Fila("GEA", "DGEAEFF", "DGEAFIN", kDesde, kHasta, ConCambios(c, extra));
    }

    // A staged record; lines count up from 100 so that each one can be told.
    void R(const std::string& tabla, int32_t item, int32_t bloque, const std::string& campo,
           const std::string& valor) {
        LeeArchivo::AgregaRegistro(rs, tabla, campo, rt::Variant(valor), bloque, item,
                                   std::to_string(linea_++), 0);
    }
    int Linea() const { return linea_; }

    // A clean item of type N: position without specific unit, 10 units of 07, FOB 100.
    // `cambios` replaces a field's value, or drops it when the value is "-".
    using Campos = ItemCampos;
    void Item(int32_t i, int32_t bloque, const Campos& cambios = {}) {
        Campos campos = {
            {"NARTEXT", Cuatro(i)}, {"CARTTYP", "N"},     {"IESPNCE", kPosSinEspecifica},
            {"CARTUNTDCL", "07"},   {"QARTUNTDCL", "10"}, {"QARTUNTEST", "10"},
            {"MARTFOB", "100,00"},  {"CARTSBITEM", "N"},  {"MARTCOEFIC", "1"}};
        for (const auto& [k, v] : cambios) {
            bool hecho = false;
            for (auto& x : campos)
                if (x.first == k) x.second = v, hecho = true;
            if (!hecho) campos.emplace_back(k, v);
        }
        for (const auto& [k, v] : campos)
            if (v != "-") R("ART", i, bloque, k, v);
    }
    // A subitem block of item i.
    void Sbt(int32_t i, int32_t bloque, const Campos& campos) {
        R("SBT", i, bloque, "NART", Cuatro(i));
        for (const auto& [k, v] : campos) R("SBT", i, bloque, k, v);
    }
    static std::string Cuatro(int32_t i) {
        std::string s = std::to_string(i);
        while (s.size() < 4) s = "0" + s;
        return s;
    }

    // The phase on the staged records.
    bool Corre() { return LeeArchivo::VerificaItems(rs, nullptr); }

    // Every error row as "item|source|number|description".
    static std::vector<std::string> Errores() {
        auto& e = LeeArchivo::RsErrores();
        if (!e || e->RecordCount() == 0) return {};
        e->SetFilter("");
        return ErroresComo({"NART", "SOURCE", "ERRNRO", "DESC"});
    }
    // A row of the phase for the item.
    static std::string Hallazgo(int32_t i, const std::string& descripcion) {
        return (i ? Cuatro(i) : std::string()) + "|" + kFuenteItems + "|-9999|" + descripcion;
    }

    // The subitem check's row for a field that a real subitem lacks (MSBTFOB,
    // QSBTUNTDCL, QSBTUNTEST) at the block's ordinal.
    static std::string FaltaEnSubitem(int32_t i, int32_t ordinal, const std::string& campo) {
        const std::string texto =
            "Falta el campo " + campo + " de la tabla SBT." + (campo == "MSBTFOB" ? " " : "");
        return Cuatro(i) + "|Verificación de datos de los subítems.|-9999|" + texto + "Ítem Nº " +
               Cuatro(i) + ", subítem: " + Cuatro(ordinal) + ", campo = " + campo;
    }

    // Every row of the declaration's 17 tables, one line each ("column=value" for the
    // non-Null columns), tables in a fixed order and rows sorted.
    std::string Tablas() {
        static const char* const kTablasDump[] = {"DDT", "TRC", "BUL", "CIB", "DIB", "CPL",
                                                  "DCM", "CCM", "DVD", "ART", "SRG", "DCN",
                                                  "SBT", "DSN", "RTL", "AFI", "CID"};
        std::string t;
        for (const char* tabla : kTablasDump) {
            t += std::string("[") + tabla + "]\n";
            ado::RecordsetPtr r;
            db->GetRs(std::string("SELECT * FROM ") + tabla, r);
            std::vector<std::string> filas;
            for (; !r->Eof(); r->MoveNext()) {
                std::string f;
                for (long k = 0; k < r->Fields().Count(); ++k) {
                    const rt::Variant v = r->Fields()[k].Value();
                    if (v.IsNull()) continue;
                    f += (f.empty() ? "" : "|") + r->Fields()[k].Name() + "=" + UtilFnc::NzStr(v);
                }
                filas.push_back(f);
            }
            std::sort(filas.begin(), filas.end());
            for (const auto& f : filas) t += f + "\n";
        }
        return t;
    }

    // The staged values of an item's field, "valor/tipo" each, in stored order.
    std::vector<std::string> Staged(const std::string& tabla, int32_t item,
                                    const std::string& campo) {
        std::vector<std::string> r;
        for (const auto& x : LeeArchivo::detail::Registros(rs))
            if (x.tabla == tabla && x.item == item && x.campo == campo)
                r.push_back(x.valor + "/" + std::to_string(x.tipo));
        return r;
    }

  private:
    int linea_ = 100;
};

}  // namespace interfacetest
