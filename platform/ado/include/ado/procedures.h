#pragma once
// Stored procedures: C++ functions registered by name. A command of type
// adCmdStoredProc calls the function with the command's input arguments; what it
// sets as return value and outputs goes back into the parameters, and the rows it
// selects are the command's result sets.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/connection.h"
#include "rt/variant.h"

namespace ado {

class Parameters;
namespace detail {
struct Result;
}

class ProcedureCall {
  public:
    ProcedureCall(ConnectionPtr conn, Parameters* params, long timeout);
    ~ProcedureCall();

    Connection& Conn() { return *conn_; }
    // Input arguments (input and input-output parameters) in order.
    size_t ArgCount() const { return inputs_.size(); }
    const rt::Variant& Arg(size_t index) const;  // raises kItemNotFound
    // By parameter name, with or without its leading "@"; Empty when absent.
    rt::Variant Arg(std::string_view name) const;
    // The command's parameters as the caller built them (nullptr when it has none).
    const Parameters* Params() const { return params_; }

    void SetReturnValue(rt::Variant value) { returnValue_ = std::move(value); }
    void SetOutput(std::string_view name, rt::Variant value);

    // Runs a query and adds its rows as the next result set.
    void Select(std::string_view sql, const std::vector<rt::Variant>& values = {});
    // Runs a statement; returns the rows it changed.
    long Execute(std::string_view sql, const std::vector<rt::Variant>& values = {});

    // For the command that called the procedure.
    std::vector<detail::Result> TakeResults();
    long RecordsAffected() const { return affected_; }
    void WriteBack();

  private:
    ConnectionPtr conn_;
    Parameters* params_;
    long timeout_;
    std::vector<const rt::Variant*> inputs_;
    rt::Variant returnValue_ = rt::Variant(int32_t{0});
    std::vector<std::pair<std::string, rt::Variant>> outputs_;
    std::vector<detail::Result> results_;
    long affected_ = 0;
};

using Procedure = std::function<void(ProcedureCall&)>;

// Registers (or replaces) a procedure; names compare case-insensitively.
void RegisterProcedure(std::string_view name, Procedure procedure);
bool HasProcedure(std::string_view name);

}  // namespace ado
