/*
 * Adapts a farlo::IFarlo object to the later::IFarlo interface, so that callers of that interface
 * need not know the library's own type. Each override hands its arguments to the wrapped object
 * and returns its answer unchanged. Nothing is cached or checked here: a value given to SetHost or
 * SetConnectionString goes straight to that object, and an exception it throws reaches the caller.
 */
#pragma once
// The Farlo library's object as the main window's connection client (control TekalSp).
#include <memory>

#include "core/later/Componentes.h"
#include "farlo/farlo.h"

namespace conexion {

class ClienteFarlo final : public later::IFarlo {
  public:
    // The pointer must not be null: the methods dereference it without a test.
    explicit ClienteFarlo(std::shared_ptr<farlo::IFarlo> farlo) : farlo_(std::move(farlo)) {}

    std::string ConnectionString() override { return farlo_->ConnectionString(); }
    void SetConnectionString(const std::string& v) override { farlo_->SetConnectionString(v); }
    std::string IdRed() override { return farlo_->IdRed(); }
    std::string Conexion(const std::string& pCuit, const std::string& pNroTarje,
                         const std::string& pVersion, const std::string& pTipo,
                         const std::string& pCodAdu) override {
        return farlo_->Conexion(pCuit, pNroTarje, pVersion, pTipo, pCodAdu);
    }
    std::string TipoHabilitado() override { return farlo_->TipoHabilitado(); }
    std::string TekalId() override { return farlo_->TekalId(); }
    std::string Host() override { return farlo_->Host(); }
    void SetHost(const std::string& v) override { farlo_->SetHost(v); }
    // The last four strings are the caller's own, passed on without a local copy in between.
    std::string Oficializar(const std::string& pIddtext, int32_t pItems, std::string& pCanal,
                            std::string& pRamo, std::string& pMorado,
                            std::string& pFecha) override {
        return farlo_->Oficializar(pIddtext, pItems, pCanal, pRamo, pMorado, pFecha);
    }
    void PostOfic(const std::string& pIddtext, int32_t pItems) override {
        farlo_->PostOfic(pIddtext, pItems);
    }
    std::string Reimpresion(const std::string& pIddtext, const std::string& pNart,
                            const std::string& pTipo, const std::string& pCuit) override {
        return farlo_->Reimpresion(pIddtext, pNart, pTipo, pCuit);
    }
    std::string TekalTipo() override { return farlo_->TekalTipo(); }

  private:
    // Shared ownership keeps the object alive at least as long as this client.
    std::shared_ptr<farlo::IFarlo> farlo_;
};

}  // namespace conexion
