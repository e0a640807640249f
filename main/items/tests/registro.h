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

// The same record whose InitItem reads the five-item declaration's cover (FOB 1000, freight
// 50, insurance 100), for the total validation's runs.
class RegistroCaratula : public Registro {
  public:
    bool InitItem(std::string& iddt) override {
        Iddt = iddt;
        MDDTFOB = rt::Decimal(1000);
        MDDTFLE = rt::Decimal(50);
        MDdtAss = rt::Decimal(100);
        return true;
    }
};

}  // namespace itemstest
