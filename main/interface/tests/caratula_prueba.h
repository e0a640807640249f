#pragma once
// A cover sheet for the validators' tests: real entry controls, labels and tab strip
// under the names the validators reach, and the methods they call by name, each call
// recorded in order.
#include <string>
#include <vector>

#include "core/ICaratula.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/tabstrip.h"

namespace interfacetest {

class CaratulaPrueba : public forms::Form, public ICaratula {
  public:
    CaratulaPrueba();

    dorquin::Dorquin& Control(const std::string& nombre) override;
    forms::Label& Etiqueta(const std::string& nombre) override;
    forms::TabStrip& TInfo() override { return TInfo_; }

    void Montos_Porcent() override { llamadas.push_back("Montos_Porcent"); }
    void IndicadoresInfGral(ado::Recordset& gen) override;
    void IndicadoresMontos(ado::Recordset& gen) override;
    void IndicadoresTerceros(ado::Recordset& gen) override;
    void IndicadoresInfCompl(ado::Recordset& gen) override;
    void IndicadoresFactura() override { llamadas.push_back("IndicadoresFactura"); }

    // The calls received, in order: a method's name, with the GEN row's ISTA for those
    // that take it ("IndicadoresMontos IC04"), and "AcCddtmot.ValidateText" for each
    // validation of the motive.
    std::vector<std::string> llamadas;
    // The motive's term from its last validation.
    int16_t plazoMotivo = -1;

  private:
    forms::TabStrip& TInfo_ = Add<forms::TabStrip>("TInfo", {0, 2400, 9000, 4000}, 3);
};

}  // namespace interfacetest
