#pragma once
// A tariff call record with its operations left out, for tests that fill and read only its
// fields (the batch item loader, the batch checks).
#include <string>

#include "items/CAraCall.h"

namespace itemstest {

class Registro : public items::CAraCall {
  public:
    bool PresupuestarItem() override { return false; }
    void CalcMomentoImponible() override {}
    bool InitItem(std::string&) override { return false; }
    bool CargaConceptos() override { return false; }
    bool CargaBeneficios() override { return false; }
    bool CargaDocumentos() override { return false; }
    bool ActualizaBNF() override { return false; }
    bool ActualizaLQA() override { return false; }
    bool ActualizaDVD() override { return false; }
    rt::Variant PresupuestarCaratula() override { return rt::Variant(false); }
    bool ActualizaInfCpl() override { return false; }
    bool ActualizarModelos() override { return false; }
};

}  // namespace itemstest
