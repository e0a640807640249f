#pragma once
// A post-shipment engine that does nothing: every operation returns at once, every record
// set and collection is missing and the dollar rate is 0. The tests' engines derive from
// it and override only what their case looks at.
#include <memory>
#include <string>

#include "melquin/melquin.h"
#include "murvo/murvo.h"

namespace postcartest {

class MotorQuieto : public murvo::IValidaPost {
  public:
    std::string ConnectionString() const override { return {}; }
    void SetConnectionString(const std::string&) override {}
    void PresupuestarItem(const std::string&, const std::string&, const std::string&, double&,
                          double&) override {}
    void IniciarPresupuestoGeneral(const std::string&, const std::string&) override {}
    void FinalizaPresupuestoGeneral(const std::string&, const std::string&) override {}
    double ContizacionDolar() const override { return 0; }
    void SetContizacionDolar(double) override {}
    ado::RecordsetPtr OficializarPostEmbarque(const std::string&, const std::string&,
                                              const ado::RecordsetPtr&, const ado::RecordsetPtr&,
                                              const ado::RecordsetPtr&,
                                              const ado::RecordsetPtr&) override {
        return nullptr;
    }
    std::string SrvHost() const override { return {}; }
    void SetSrvHost(const std::string&) override {}
    std::string WorkSpace() const override { return {}; }
    void SetWorkSpace(const std::string&) override {}
    std::string TekalId() const override { return {}; }
    void SetTekalId(const std::string&) override {}
    ado::RecordsetPtr RecLit() const override { return nullptr; }
    void FinalizarOficializacion(const std::string&, const std::string&) override {}
    ado::RecordsetPtr RecDep() const override { return nullptr; }
    std::shared_ptr<melquin::IVars> RCom() const override { return nullptr; }
    std::shared_ptr<melquin::IVars> RSuf() const override { return nullptr; }
    std::shared_ptr<melquin::IVars> RVen() const override { return nullptr; }
    std::shared_ptr<melquin::IVars> RArt() const override { return nullptr; }
    std::shared_ptr<melquin::IVars> RGen() const override { return nullptr; }
};

}  // namespace postcartest
