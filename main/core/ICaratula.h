#pragma once
// What the cover-field validators reach of the open cover sheet: its entry controls,
// labels and tab strip by name, the values its store writes, and the methods they call
// by name. The cover sheet form implements it; the validators take a null pointer when
// they run without a form (the interface-file reader's cover phase).
#include <string>

#include "ado/recordset.h"

namespace forms {
class Label;
class TabStrip;
}  // namespace forms
namespace dorquin {
class Dorquin;
}

class ICaratula {
  public:
    virtual ~ICaratula() = default;

    // The entry controls by name: AcIsta, AcOrganismo, AcNddtimmioe, AcCddtiva,
    // AcLddtnomfod, AcIdal, AcCddtBurdst, AcCddtpaidst, AcNddtnumcvt, AcCddtmot,
    // AcQddtregsus, AcDddtdjv, AcMddtfle, AcCzcp, AcMcpl and the others of the form.
    // An unknown name throws.
    virtual dorquin::Dorquin& Control(const std::string& nombre) = 0;
    // The labels by name: LaIstaDesc, lblDecOrganismo, LaCddtprdDesc, LaIddtextDesc,
    // LaLddtnomioeDesc. An unknown name throws.
    virtual forms::Label& Etiqueta(const std::string& nombre) = 0;
    virtual forms::TabStrip& TInfo() = 0;

    // Sets AcMddtass from the FOB amount, freight and percentage when all are given and
    // the currencies agree; otherwise does nothing.
    virtual void Montos_Porcent() = 0;
    // The field usages of the destination type, from its GEN row (the record set
    // positioned on it); called in this order by the destination-type validator.
    virtual void IndicadoresInfGral(ado::Recordset& gen) = 0;
    virtual void IndicadoresMontos(ado::Recordset& gen) = 0;
    virtual void IndicadoresTerceros(ado::Recordset& gen) = 0;
    virtual void IndicadoresInfCompl(ado::Recordset& gen) = 0;
    virtual void IndicadoresFactura() = 0;

    // The cover's public values that the validators write.
    bool gDDTModif = false;     // the cover has been changed
    std::string gCddttin;       // written into DDT.CDDTTIN by the cover's store
    std::string gCddtetaaux;    // written into DDT.CDDTETAAUX by the cover's store
    std::string gLiprdir;       // the importer's address
    std::string gCtproca;       // field 1 of the importer lookup
    std::string gICPLDIFF;      // IZCPDIF of the current complementary-information code
    // The kind letter of the complementary-information code in course ("N", "D", "T"),
    // set by its validator and read by the amount's validator.
    std::string gTipoMcpl;

  protected:
    ICaratula() = default;
    ICaratula(const ICaratula&) = default;
    ICaratula& operator=(const ICaratula&) = default;
};
