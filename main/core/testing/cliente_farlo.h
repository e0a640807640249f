/*
 * Answers each later::IFarlo call from constants or from the two strings fixed at construction, so
 * no call changes the object and call order does not matter.
 */
#pragma once
// A connection client for tests: the network identifier "RED-7", the installation's
// identity and kind given, and nothing else (no server behind it).
#include <string>
#include <utility>

#include "core/later/Farlo.h"

namespace coretest {

class ClienteFarlo : public later::IFarlo {
  public:
    // Both parameters are strings, so a swapped pair still compiles: identity first, then kind.
    ClienteFarlo(std::string tekalId, std::string tekalTipo)
        : tekalId_(std::move(tekalId)), tekalTipo_(std::move(tekalTipo)) {}

    std::string ConnectionString() const override { return {}; }
    // The value is dropped: ConnectionString() stays empty after a set, as Host() does after
    // SetHost().
    void SetConnectionString(const std::string&) override {}
    std::string IdRed() const override { return "RED-7"; }
    std::string Conexion(const std::string&, const std::string&, const std::string&,
                         const std::string&, const std::string&) override {
        return {};
    }
    std::string TipoHabilitado() const override { return {}; }
    std::string TekalId() override { return tekalId_; }
    std::string Host() const override { return {}; }
    void SetHost(const std::string&) override {}
    // The four non-const string references are never written, so the caller finds in them whatever
    // it put there before the call.
    std::string Oficializar(const std::string&, int32_t, std::string&, std::string&, std::string&,
                            std::string&) override {
        return {};
    }
    void PostOfic(const std::string&, int32_t) override {}
    std::string Reimpresion(const std::string&, const std::string&, const std::string&,
                            const std::string&) override {
        return {};
    }
    std::string TekalTipo() override { return tekalTipo_; }

  private:
    std::string tekalId_, tekalTipo_;
};

}  // namespace coretest
