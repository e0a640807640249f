#pragma once
// The report layouts of the printed forms: the cover form (laser and dot-matrix), the
// complementary form (laser and dot-matrix), each filled from the print table IMP for the
// sheets of one print run, and the reverse side, a fixed drawing. Their elements are read
// from the design files in share/tekal/print beside the program's folder.
//
// Each layout has one shared instance, created on first use; unloading it releases it,
// and the next use creates a new one that reads IMP again.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "print/CImpresion.h"
#include "report/layout.h"

namespace print {

// Where the layouts' data come from: "B" while printing from IMP (the print dialog sets it
// on every activation), "A" while printing a stored print file (the stored-files form);
// while it is not "B" a new data layout reads nothing.
inline std::string gOrigen_Impresion;

enum class Informe { CaratulaLaser, CaratulaPunto, SubItemLaser, SubItemPunto, ReversoLaser };

// The design file of a layout ("CaratulaLaser" → …/share/tekal/print/CaratulaLaser.json).
std::string DisenoInforme(const std::string& nombre);

// The printer offset of a paper kind: settings IMPOFFSETL (laser) and IMPOFFSETP
// (dot-matrix), "x;y" in twips; "0;0" when missing or not two whole numbers.
struct Desplazamiento {
    int x = 0, y = 0;
};
Desplazamiento LeeDesplazamiento(bool laser);

// A layout filled from IMP: rows of form `tipo` (0 cover, 1 complementary) for the run's
// range, one page per sheet, with the copy number on the laser layouts.
class ReporteImp : public report::Layout {
  public:
    ReporteImp(const std::string& nombre, int16_t tipo, bool laser, bool complementaria,
               const ContextoCorrida* corrida);

    // The steps the engine runs.
    void ActiveReport_Initialize();
    bool Detail_Format();
    void ActiveReport_Terminate();

    // The sheets the instance prints: its first and last sheet (set by the initialisation).
    int16_t ProximaHoja() const { return proxima_; }
    int16_t UltimaHoja() const { return ultima_; }

  protected:
    void Initialize() override { ActiveReport_Initialize(); }
    bool Format() override { return Detail_Format(); }
    void Terminate() override { ActiveReport_Terminate(); }

  private:
    struct Fila {
        int32_t hoja;
        std::string campo;  // NRO_CAMPO upper-cased
        std::string valor;
    };
    void RestauraDefectos();

    int16_t tipo_;
    bool laser_;
    bool complementaria_;
    bool hayCorrida_;
    ContextoCorrida corrida_;  // as it stood when the instance was made
    int16_t proxima_ = 0;
    int16_t ultima_ = 0;
    bool leido_ = false;  // the rows were read
    std::vector<Fila> filas_;
    std::vector<size_t> cero_;                                  // rows of sheet 0, in filas_
    std::unordered_map<int32_t, std::vector<size_t>> porHoja_;  // each other sheet's rows
    std::vector<std::string> defectos_;  // name padded to 10, then the design text
    std::vector<std::pair<size_t, std::string>> restaura_;  // defaults: element, text
};

class CaratulaLaser : public ReporteImp {
  public:
    explicit CaratulaLaser(const ContextoCorrida* c);
};
class CaratulaPunto : public ReporteImp {
  public:
    explicit CaratulaPunto(const ContextoCorrida* c);
};
class SubItemLaser : public ReporteImp {
  public:
    explicit SubItemLaser(const ContextoCorrida* c);
};
class SubItemPunto : public ReporteImp {
  public:
    explicit SubItemPunto(const ContextoCorrida* c);
};
// The reverse side: labels, lines and frames only; reads no data.
class ReversoLaser : public report::Layout {
  public:
    ReversoLaser();

  protected:
    // One page per run.
    bool Format() override;

  private:
    bool emitida_ = false;
};

namespace Informes {

// The shared instance of a layout, created on first use; a data layout made now reads
// IMP for `corrida` (copied) while gOrigen_Impresion is "B". An existing instance is
// returned as it is.
report::Layout& Instancia(Informe cual, const ContextoCorrida* corrida = nullptr);
bool Existe(Informe cual);
// Unloads the shared instance (its termination runs); nothing when there is none.
void Descarga(Informe cual);
void DescargaTodas();

}  // namespace Informes

}  // namespace print
