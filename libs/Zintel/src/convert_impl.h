#pragma once
// The Convert object's members and what its sources share: the error record, the
// value helpers and the section writers.
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/ado.h"
#include "zintel/convert.h"

namespace brumet {
class IBrumetRW;
}

namespace zintel {

// The text of a column of the current row in the runtime's regional form; "" for NULL.
std::string LeerCampo(ado::Recordset& rs, std::string_view columna);
// Sets the attribute when the value is not empty. A byte that starts no UTF-8 sequence is
// its Windows-1252 character; a character XML 1.0 cannot carry raises rt::Error
// kTextoNoXml naming where the text comes from: the column of the table, or (an empty
// table) the property or argument `columna`.
void AgregarAtributo(pugi::xml_node elemento, const char* nombre, const std::string& valor,
                     std::string_view tabla, std::string_view columna);
// Sets the attribute to the value read as a number ("," as ".", leading number, else 0)
// and printed with the printf format in the "C" locale; nothing for an empty value.
void AgregarAtributoNum(pugi::xml_node elemento, const char* nombre, const std::string& valor,
                        const char* formato);
// As AgregarAtributoNum for a whole-number format ("%9d"): the number is truncated.
void AgregarAtributoEntero(pugi::xml_node elemento, const char* nombre, const std::string& valor,
                           const char* formato);
// The thread's count of live objects.
namespace detail {
void ObjetoCreado();
void ObjetoDestruido();
}  // namespace detail

// One attribute of a row element: its name, its column and its printf format
// (nullptr: the column's text; a format ending in "d": a truncated whole number).
struct Atributo {
    const char* nombre;
    const char* columna;
    const char* formato = nullptr;
};

// One section: container and row elements, the query (values as "?"), whether rows
// carry a counted "NRO_LINEA", the attributes and the step marker.
struct Seccion {
    const char* contenedor;
    const char* fila;
    const char* consulta;
    bool numerada;
    std::vector<Atributo> atributos;
    const char* marca;
};

// Sets the attributes from the current row of the table, in their order.
void PonAtributos(pugi::xml_node e, ado::Recordset& rs, const std::vector<Atributo>& atributos,
                  std::string_view tabla);

class Convert final : public IConvert, public com::ISupportErrorInfo {
  public:
    Convert();
    ~Convert() override;
    Convert(const Convert&) = delete;
    Convert& operator=(const Convert&) = delete;

    std::string ConnectionString() const override;
    void SetConnectionString(std::string_view v) override { connectionString_ = v; }
    std::string PathSalida() const override { return pathSalida_; }
    void SetPathSalida(std::string_view v) override;
    std::string Despacho() const override { return despacho_; }
    void SetDespacho(std::string_view v) override { despacho_ = v; }
    int16_t Opcion() const override { return static_cast<int16_t>(opcion_); }
    void SetOpcion(int16_t v) override { opcion_ = v; }
    std::string IddtDef() const override { return iddtDef_; }
    void SetIddtDef(std::string_view v) override { iddtDef_ = v; }
    std::string FechaOper() const override { return fechaOper_; }
    void SetFechaOper(std::string_view v) override { fechaOper_ = v; }
    std::string Canal() const override { return canal_; }
    void SetCanal(std::string_view v) override { canal_ = v; }
    bool OcultaPartes() const override { return ocultaPartes_; }
    void SetOcultaPartes(bool v) override { ocultaPartes_ = v; }
    void Generar(std::string_view pRamo) override;

    bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const override {
        return interfaceName == kInterfaceName;
    }

    // The error record of the last failed step.
    long NumError() const { return numError_; }
    const std::string& DescError() const { return descError_; }
    const std::string& MarcaPaso() const { return marcaPaso_; }

    // The cover element's channel decision (1: CANAL and RAMO are written); throws
    // rt::Error on a database failure; fallo set when the procedure code is missing.
    int LlevaCanal(const std::string& ista, const std::string& cddtprd, const std::string& iddt,
                   const std::string& cddteta, const std::string& cddtimpexp, bool& fallo);
    // Deletes the cover file left by a failed items document.
    static bool LimpiarSalida(const std::string& archivo);

  private:
    friend class ConsultaPtr;

    bool GenerarDocumentos();
    bool NombrarArchivos(std::string& caratula, std::string& items);
    bool LeerDespacho(std::string& iddt);
    bool EscribirCaratula(ado::Recordset& rs, std::string& iddt);
    bool LeerDatosTpr(const std::string& iddt, std::string& cotizacion, std::string& peso);
    int TprSinCanal(const std::string& iddt);
    int DestinacionSinCanal(const std::string& ista, const std::string& cddteta);
    bool Guardar(const std::string& archivo);

    // Cover sections.
    bool EscribirTerceros(const std::string& iddt);
    bool EscribirInfComplementarias(pugi::xml_node padre, const std::string& iddt,
                                    const std::string& nart);
    bool EscribirBultos(const std::string& iddt);
    bool EscribirDocumentos(pugi::xml_node padre, const std::string& iddt, const std::string& nart);
    bool EscribirIngresosBrutosGeneral(const std::string& iddt);
    bool EscribirIngresosBrutos(pugi::xml_node padre, const std::string& iddt);
    bool EscribirLiquidaciones(const std::string& iddt);
    bool EscribirPagos(const std::string& iddt);
    bool EscribirLiquidacion(const std::string& iddt);
    bool EscribirGarantias(const std::string& iddt);
    bool EscribirBeneficiosReintegros(pugi::xml_node padre, const std::string& iddt,
                                      const std::string& nart);
    bool EscribirBeneficiosCaratula(const std::string& iddt);
    bool EscribirBeneficiosDrawBack(pugi::xml_node padre, const std::string& iddt,
                                    const std::string& nart);
    bool EscribirLiquidacionItem(pugi::xml_node padre, const std::string& iddt,
                                 const std::string& nart);
    bool EscribirResolucionesDrawBack(const std::string& iddt);
    // Items document.
    bool EscribirArticulos(const std::string& iddt);
    bool EscribirSubitems(const std::string& iddt, const std::string& nart);
    bool EscribirVentajas(const std::string& iddt, const std::string& nart);
    bool EscribirCancelaciones(const std::string& iddt, const std::string& nart);
    bool EscribirInfCatalogada(pugi::xml_node padre, const std::string& iddt,
                               const std::string& nart, const std::string& isbt);
    bool EscribirAfectacionesInformativas(const std::string& iddt, const std::string& nart);
    bool EscribirCertificadosTipificacion(const std::string& iddt, const std::string& nart);
    bool EscribirDescripciones(const std::string& iddt, const std::string& nart);
    bool EscribirRotulos(const std::string& iddt, const std::string& nart);

    // The common walk of a section: query, container only with rows, one row element
    // each with its attributes; porFila runs after a row's attributes (false fails the
    // section without touching the error record).
    using PorFila = std::function<bool(pugi::xml_node, ado::Recordset&)>;
    bool EscribirSeccion(pugi::xml_node padre, const Seccion& s,
                         const std::vector<rt::Variant>& valores, const PorFila& porFila = {});
    ado::RecordsetPtr Consulta(std::string_view sql, const std::vector<rt::Variant>& valores);
    void Falla(long numero, std::string descripcion, const char* marca);
    void FallaPor(const std::exception& e, const char* marca);
    std::string SinConexion(std::string texto) const;

    pugi::xml_document documento_;
    pugi::xml_node nodoRaiz_;
    pugi::xml_node nodoCaratula_;
    pugi::xml_node nodoArticulo_;
    std::string descError_;
    long numError_ = 0;
    std::shared_ptr<brumet::IBrumetRW> baseDatos_;
    std::string canal_;
    std::string fechaOper_;
    std::string iddtDef_;
    std::string ramo_;
    int32_t opcion_ = -1;
    bool ocultaPartes_ = false;
    std::string despacho_;
    std::string pathSalida_;
    std::string connectionString_;
    std::string marcaPaso_;
};

}  // namespace zintel
