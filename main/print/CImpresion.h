#pragma once
// The print job: turns one declaration into the rows of the print table IMP (cover sheet,
// a continuation sheet per further item, the complementary sheets, each with its page and
// header boxes), keeps the counts the print dialog shows, and sends the table to the printer,
// to print files or to the preview through the report layouts.
//
// CImpresion.cpp: the fill (CargarCampos, DefineRotulo, NumerarPaginas, CargarEncabezados).
// CImpresionSalida.cpp: the output methods and the print-file routine (DefineArchivo).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "rt/variant.h"

class CDataBase;

namespace print {

// The print-file register's rows of this installation: `kRegistroDelPuesto` after the
// statement's other conditions, with ConPuestos's values. They are the installation's
// identifier and, on the embedded file (one workstation's), "" too: the rows an older
// program registered before the register carried the installation are this one's there.
inline constexpr const char* kRegistroDelPuesto = "TEKALID IN (?, ?)";
// `valores` (those of the other conditions) followed by the two of kRegistroDelPuesto.
std::vector<rt::Variant> ConPuestos(CDataBase& db, std::vector<rt::Variant> valores);

// What the layouts read of the print run in course: it replaces their reads of the print
// dialog and reaches every layout instance of the run.
struct ContextoCorrida {
    int16_t desde = 0;          // first sheet of the range
    int16_t hasta = 0;          // last sheet of the range
    int16_t caratulaHasta = 0;  // last cover-form sheet
    int16_t copiaNro = 0;       // the copy being printed
    // Caption overrides set on the laser layouts before a run ("" keeps the design text).
    std::string label47;        // CaratulaLaser.Label47
    std::string lblDestCodBar;  // CaratulaLaser.lblDestCodBar
    std::string label96;        // CaratulaLaser.Label96 and SubItemLaser.Label96
};

class CImpresion {
  public:
    explicit CImpresion(CDataBase& db);
    ~CImpresion();
    CImpresion(const CImpresion&) = delete;
    CImpresion& operator=(const CImpresion&) = delete;

    // ---- Public variables
    int16_t gTipo_Impresion = 0;  // 0 laser file, 1 laser printer, 2 dot-matrix file, 3 printer
    int16_t gCaratula_Hasta = 0;
    int16_t Copias = 0;
    int16_t Copias_Nro = 0;
    int16_t gTipoOperacion = 0;  // 0 provisional, 1 officialisation, 4 reprint, 5 post-shipment
    std::string gCanal, gRamo, gMorado;
    std::string gIddtext_Imp, gIddtext_Int, gOfic, gRotulo;
    bool gPres_General = false;
    std::string gCddtImpExp, gIdal;
    int16_t gCancelaciones_Desde = 0, gCancelaciones_Hasta = 0;
    int16_t gSubitems_Desde = 0, gSubitems_Hasta = 0;
    int16_t gTerceros_Desde = 0, gTerceros_Hasta = 0;
    int16_t gIBrutos_Desde = 0, gIBrutos_Hasta = 0;
    int16_t gPACORI_Desde = 0, gPACORI_Hasta = 0;
    int16_t gConversiones_Desde = 0, gConversiones_Hasta = 0;
    int16_t gInformacionAdicional_Desde = 0, gInformacionAdicional_Hasta = 0;
    int16_t gInfCatalogada_Desde = 0, gInfCatalogada_Hasta = 0;
    int16_t gCupos_Desde = 0, gCupos_Hasta = 0;
    int16_t gCtc_Desde = 0, gCtc_Hasta = 0;
    int16_t gDSN_Desde = 0, gDSN_Hasta = 0;
    int32_t gNro_Hojas = 0;
    std::string gNom_Archivo;

    // The print files of the run in course: each written apart under a hidden name of its
    // folder, and placed with the earlier files they replace at the run's end, together,
    // so that a folder holds whole files of one print (ColocaArchivos).
    struct ArchivosEnCurso {
        std::string carpeta;                                      // the folder, with "/"
        std::vector<std::string> anteriores;                      // earlier files to delete
        std::vector<std::pair<std::string, std::string>> nuevos;  // written, final name
    } archivosEnCurso;

    // Event Progreso(message, percentage): the dialog's handler.
    std::function<void(const std::string& pMsg, double pPrc)> Progreso;

    // ---- Fill
    // False when no DDT row has that identifier (IMP is then empty).
    bool CargarCampos(const std::string& pIddtext, const std::string& pIddtDefinitivo,
                      const std::string& pFecOfic);
    void DefineRotulo(const int16_t& pTipo, const std::string& pOrganismo,
                      const std::string& pEstado);
    void ClearImp();
    void NumerarPaginas(int32_t pTotal, int16_t pCaratula);
    void CargarEncabezados(const std::string& pIddt, const std::string& pIsta,
                           const std::string& pOfic, const std::string& pAduanaRegistro,
                           int32_t pHojas, int16_t pCaratulas);

    // ---- Output (the run's range and caption overrides in `corrida`)
    // False: the print file was refused or has no name; nothing was printed.
    bool PrintCaratulaLaser(int16_t desde, int16_t hasta);
    bool PrintCaratulaPunto(int16_t desde, int16_t hasta);
    void PrintSubItemLaser(int16_t desde, int16_t hasta);
    void PrintSubItemPunto(int16_t desde, int16_t hasta);
    ContextoCorrida corrida;
    // Places the run's print files: under the folder's lock, the earlier files go and the
    // new ones take their names. Raises 75 when a file cannot be placed; `callado` (a run
    // that stopped on an error of its own) places what it can and raises nothing.
    void ColocaArchivos(bool callado = false);

    CDataBase& Db() { return db_; }

  private:
    void EjecutarInsertImp(int32_t hoja, int16_t tipo, const std::string& campo,
                           const std::string& valor);
    bool EnviarEvento(const std::string& pMsg, double pPrc);
    // The full name of a new print file of that kind; "NO" when the user refused to
    // replace the earlier ones; "" when there is no folder. Its failures are raised.
    std::string DefineArchivo(const std::string& tipo);

    CDataBase& db_;
};

}  // namespace print
