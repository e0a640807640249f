/*
 * Gives the print job two builders through swapped factories, so a fill can be checked by its rows
 * in IMP and by an ordered call log. Every builder made by these factories shares the caller's
 * ImpresionLlamadas by reference, so cover and sheet entries stand in true call order. A builder
 * gathers its value in CargarCabecera or CargarDatosItem and writes it in GuardarDatos, which
 * needs BaseDeDatos to have run first because db_ starts null.
 */
#pragma once
// Stand-in cover and continuation builders for the print tests, installed in place of the
// next issue's: each writes one recognisable box and notes what it was asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/later/ImpCaratula.h"
#include "core/testing/instalaciones.h"

namespace impresiontest {

// What the stand-in builders were asked, in order.
struct ImpresionLlamadas {
    std::vector<std::string> lista;
    // Set before the fill to make the cover's CargarDatosItem turn its by-reference presup to
    // false; otherwise the caller's value is left alone.
    bool borraPresupuesto = false;
};

// Sheet 1: writes "c5" with the declaration's identifier when stored.
class ImpresionCaratulaFalsa : public later::ImpCaratula::ICImpCaratula {
  public:
    explicit ImpresionCaratulaFalsa(ImpresionLlamadas& r) : r_(r) {}
    void BaseDeDatos(CDataBase& db) override { db_ = &db; }
    bool CargarCabecera(ado::Recordset& ddt, int16_t tipo) override {
        // Kept until GuardarDatos; a cover stored without this call would write an empty box.
        id_ = UtilFnc::NzStr(ddt.Value("iddtext"));
        r_.lista.push_back("Cabecera " + std::to_string(tipo));
        return true;
    }
    bool CargarDatosItem(const std::string& iddt, const std::string& impExp, int16_t,
                         const std::string& estado, bool& presup) override {
        r_.lista.push_back("DatosItem " + iddt + " " + impExp + " " + estado);
        if (r_.borraPresupuesto) presup = false;
        return true;
    }
    bool CargarPie(ado::Recordset&, int16_t, const std::string& canal, const std::string&,
                   const std::string& rotulo, const std::string&, const std::string& fec) override {
        r_.lista.push_back("Pie " + canal + "|" + rotulo + "|" + fec);
        return true;
    }
    bool GuardarDatos() override {
        db_->ExecuteSQL(
            "INSERT INTO IMP (nro_hoja, tipo, NRO_CAMPO, valor, TEKALID) VALUES (1, 0, 'c5', ?, ?)",
            {id_, TekalInfo::GetTekalId()});
        r_.lista.push_back("GuardarCaratula");
        return true;
    }

  private:
    ImpresionLlamadas& r_;
    CDataBase* db_ = nullptr;
    std::string id_;
};

// Continuation sheets: writes "c36" with the item's nartext on its sheet.
class ImpresionCarItemFalsa : public later::ImpCaratula::ICImpCarItem {
  public:
    explicit ImpresionCarItemFalsa(ImpresionLlamadas& r) : r_(r) {}
    void BaseDeDatos(CDataBase& db) override { db_ = &db; }
    bool CargarDatosItem(const std::string&, const std::string&, ado::Recordset& art, bool,
                         int32_t hoja) override {
        item_ = UtilFnc::NzStr(art.Value("nartext"));
        hoja_ = hoja;
        return true;
    }
    // Logs nothing, as CargarDatosItem here does too: in the call list a continuation sheet shows
    // by its GuardarDatos entry alone.
    bool CargarPie(ado::Recordset&, int16_t, const std::string&, const std::string&,
                   const std::string&, const std::string&, const std::string&) override {
        return true;
    }
    bool GuardarDatos(int16_t hoja) override {
        // The sheet number arrives twice, when loading and when storing; the job must give the
        // same one both times.
        EXPECT_EQ(hoja, hoja_);
        db_->ExecuteSQL(
            "INSERT INTO IMP (nro_hoja, tipo, NRO_CAMPO, valor, TEKALID) VALUES (?, 0, 'c36', ?, "
            "?)",
            {rt::Variant(hoja), rt::Variant(item_), rt::Variant(TekalInfo::GetTekalId())});
        r_.lista.push_back("Item " + item_ + " hoja " + std::to_string(hoja));
        return true;
    }
    // Clears the item but keeps hoja_, so a store after this without a new load would write an
    // empty c36.
    void LimpiarColCampos() override { item_.clear(); }

  private:
    ImpresionLlamadas& r_;
    CDataBase* db_ = nullptr;
    std::string item_;
    int32_t hoja_ = 0;
};

// Installs both stand-ins on `inst` for as long as it lasts.
inline void InstalaConstructoresFalsos(coretest::Instalaciones& inst, ImpresionLlamadas& llamadas) {
    // The factories capture llamadas by reference and pass it on to each builder, so it must
    // outlive both the installation and the builders made from it.
    inst.Instala(later::ImpCaratula::NuevaCaratula, [&llamadas] {
        return std::unique_ptr<later::ImpCaratula::ICImpCaratula>(
            new ImpresionCaratulaFalsa(llamadas));
    });
    inst.Instala(later::ImpCaratula::NuevaCarItem, [&llamadas] {
        return std::unique_ptr<later::ImpCaratula::ICImpCarItem>(
            new ImpresionCarItemFalsa(llamadas));
    });
}

}  // namespace impresiontest
