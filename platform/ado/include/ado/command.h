#pragma once
// Commands: SQL text with "?" parameters, a table by name, or a stored procedure by
// name (its argument list starts with the return value, as the callers build it).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/connection.h"
#include "ado/types.h"
#include "rt/variant.h"

namespace ado {

class Parameter {
  public:
    Parameter() = default;
    Parameter(std::string name, long type, long direction, long size, rt::Variant value)
        : name_(std::move(name)),
          type_(type),
          direction_(direction),
          size_(size),
          value_(std::move(value)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    long Type() const { return type_; }
    void SetType(long type) { type_ = type; }
    long Direction() const { return direction_; }
    void SetDirection(long direction) { direction_ = direction; }
    long Size() const { return size_; }
    void SetSize(long size) { size_ = size; }
    const rt::Variant& Value() const { return value_; }
    void SetValue(rt::Variant value) { value_ = std::move(value); }
    int Precision() const { return precision_; }
    void SetPrecision(int p) { precision_ = p; }
    int NumericScale() const { return scale_; }
    void SetNumericScale(int s) { scale_ = s; }

  private:
    std::string name_;
    long type_ = adEmpty;
    long direction_ = adParamInput;
    long size_ = 0;
    rt::Variant value_;
    int precision_ = 0;
    int scale_ = 0;
};

using ParameterPtr = std::shared_ptr<Parameter>;

// A command's parameters; also the argument list that callers fill for stored
// procedures (Add and Clear) and hand over as an object.
class Parameters : public rt::Object {
  public:
    long Count() const { return static_cast<long>(items_.size()); }
    // By 0-based position or by name (case-insensitive); raises kItemNotFound.
    const ParameterPtr& Item(long index) const;
    const ParameterPtr& Item(std::string_view name) const;
    void Append(ParameterPtr p);
    // Appends a new parameter at the end.
    void Add(std::string name, long type, long direction, long size, rt::Variant value);
    void Delete(long index);
    void Clear() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<ParameterPtr> items_;
};

using ParametersPtr = std::shared_ptr<Parameters>;

class Command : public rt::Object {
  public:
    static std::shared_ptr<Command> Create();

    const ConnectionPtr& ActiveConnection() const { return conn_; }
    void SetActiveConnection(ConnectionPtr conn) { conn_ = std::move(conn); }
    const std::string& CommandText() const { return text_; }
    void SetCommandText(std::string_view text) { text_ = std::string(text); }
    long CommandType() const { return type_; }
    void SetCommandType(long type) { type_ = type; }
    // The connection's time-out unless one is set here.
    long CommandTimeout() const;
    void SetCommandTimeout(long seconds) { timeout_ = seconds; }

    ado::Parameters& Parameters() { return *params_; }
    const ado::Parameters& Parameters() const { return *params_; }
    const ParametersPtr& ParametersObject() const { return params_; }
    static ParameterPtr CreateParameter(std::string name = {}, long type = adEmpty,
                                        long direction = adParamInput, long size = 0,
                                        rt::Variant value = {});

    // Runs the command. options: a command type, optionally with adExecuteNoRecords
    // (then nullptr is returned). Output, input-output and return-value parameters
    // receive their values.
    std::shared_ptr<Recordset> Execute(long* recordsAffected = nullptr,
                                       long options = adOptionUnspecified);

  private:
    Command();
    ConnectionPtr conn_;
    std::string text_;
    long type_ = adCmdUnknown;
    long timeout_ = -1;
    ParametersPtr params_;
};

using CommandPtr = std::shared_ptr<Command>;

}  // namespace ado
