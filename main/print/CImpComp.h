#pragma once
// The complementary sheet builder: section loaders append the text lines of a declaration
// that do not fit on the cover form; GuardarDatos places them on lines 5 to 65 of
// consecutive complementary sheets (IMP tipo 1) and records each section's sheet range;
// CargarPie writes the footer box of every complementary sheet.
//
// Each section's loader lives in its own source file (CImpComp<Section>.cpp).
#include <cstdint>
#include <string>

#include "print/CImp.h"

class CDataBase;

namespace print {

class CImpComp {
  public:
    CImpComp();
    ~CImpComp();
    CImpComp(const CImpComp&) = delete;
    CImpComp& operator=(const CImpComp&) = delete;

    // The database object; set before any other call. Not owned.
    void BaseDeDatos(CDataBase& db) { db_ = &db; }

    // ---- Section loaders (results true/false as each section defines; the job ignores them)
    bool CargarConversiones(const std::string& iddt);
    bool CargarCancelaciones(const std::string& iddt, const std::string& nart,
                             const std::string& nartext);
    bool CargarSubItems(const std::string& iddt, const std::string& nart);
    bool CargarDescripciones(const std::string& iddt, const std::string& nart);
    bool CargarTerceros(const std::string& iddt);
    bool CargarPACORI(const std::string& iddt);
    bool CargarIBrutos(const std::string& iddt);
    bool CargarCodProd(const std::string& iddt, const std::string& nart);
    bool CargarCupos(const std::string& iddt, const std::string& nart, const std::string& lista);
    bool CargarCTC(const std::string& iddt, const std::string& nart);
    bool CargarIdal(const std::string& iddt, const std::string& idal);
    bool CargarInformacionAdicional(const std::string& iddt);

    // Places every collected line after sheet `hoja` (in: last sheet used; out: last
    // complementary sheet, unchanged when nothing was placed). One transaction.
    bool GuardarDatos(int32_t& hoja);
    // Footer box "c150" on every sheet after `caratulaHasta` up to `ultimaHoja`.
    bool CargarPie(const std::string& pie, int32_t ultimaHoja, const int16_t& caratulaHasta);

    // ---- Sheet ranges (0 and 0 for a section without lines)
    int16_t CancelacionesDesde() const { return cancelaciones_.desde; }
    int16_t CancelacionesHasta() const { return cancelaciones_.hasta; }
    int16_t ConversionesDesde() const { return conversiones_.desde; }
    int16_t ConversionesHasta() const { return conversiones_.hasta; }
    int16_t SubitemsDesde() const { return subitems_.desde; }
    int16_t SubitemsHasta() const { return subitems_.hasta; }
    int16_t TercerosDesde() const { return terceros_.desde; }
    int16_t TercerosHasta() const { return terceros_.hasta; }
    int16_t IBrutosDesde() const { return ibrutos_.desde; }
    int16_t IBrutosHasta() const { return ibrutos_.hasta; }
    int16_t PACORIDesde() const { return pacori_.desde; }
    int16_t PACORIHasta() const { return pacori_.hasta; }
    int16_t InformacionAdicionalDesde() const { return infoAdicional_.desde; }
    int16_t InformacionAdicionalHasta() const { return infoAdicional_.hasta; }
    int16_t InfoCatalogadaDesde() const { return infoCatalogada_.desde; }
    int16_t InfoCatalogadaHasta() const { return infoCatalogada_.hasta; }
    int16_t CuposDesde() const { return cupos_.desde; }
    int16_t CuposHasta() const { return cupos_.hasta; }
    int16_t CtcDesde() const { return ctc_.desde; }
    int16_t CtcHasta() const { return ctc_.hasta; }
    int16_t DSNDesde() const { return dsn_.desde; }
    int16_t DSNHasta() const { return dsn_.hasta; }

    // The collected lines of each section, in the order of appending (for tests and
    // for the loaders).
    struct Seccion {
        CColImp lineas;
        int16_t desde = 0;
        int16_t hasta = 0;
    };
    const Seccion& Cancelaciones() const { return cancelaciones_; }
    const Seccion& Conversiones() const { return conversiones_; }
    const Seccion& Subitems() const { return subitems_; }
    const Seccion& Terceros() const { return terceros_; }
    const Seccion& IBrutos() const { return ibrutos_; }
    const Seccion& PACORI() const { return pacori_; }
    const Seccion& InformacionAdicional() const { return infoAdicional_; }
    const Seccion& InfoCatalogada() const { return infoCatalogada_; }
    const Seccion& Cupos() const { return cupos_; }
    const Seccion& Ctc() const { return ctc_; }
    const Seccion& DSN() const { return dsn_; }

  private:
    CDataBase& Db();
    // Appends one line (Valor) to a section; the name is the builder's label.
    static void Linea(Seccion& s, const std::string& valor, const std::string& nombre = "");
    void InsrtImp(int32_t& hoja, int16_t& linea, const CColImp& col);
    void EjecutarInsertImp(int32_t hoja, int16_t tipo, const std::string& linea,
                           const std::string& valor);

    // Section files add their private steps here, one block per section file.
    // -- CImpCompPACORI.cpp, CImpCompIBrutos.cpp, CImpCompTerceros.cpp, CImpCompDescripciones.cpp,
    //    CImpCompCodProd.cpp, CImpCompCupos.cpp (titles: TituloCodProd, TituloCupos, TituloCTC)
    void TituloTerceros(int16_t& linea);  // CImpCompTerceros.cpp: the sworn statement
    // -- CImpCompSubItems.cpp, CImpCompCancelaciones.cpp (conversions, cancellations, inputs)

    CDataBase* db_ = nullptr;
    Seccion conversiones_, cancelaciones_, subitems_, terceros_, ibrutos_, pacori_,
        infoAdicional_, infoCatalogada_, cupos_, ctc_, dsn_;
};

}  // namespace print
