#pragma once
// Command arguments: the caller's pArgs turned into command parameters and output
// values copied back.
#include "ado/command.h"
#include "rt/variant.h"

namespace brumet::detail {

// Appends the parameters of pArgs; false when pArgs is of no accepted kind. With
// `shareInputs`, the input parameters of an argument list are appended themselves, not
// copies: for a text command run once and dropped, which reads their values only.
bool ArgsToParameters(ado::Command& cmd, const rt::Variant& pArgs, bool shareInputs = false);
// Writes output, input-output and return values back into an argument list.
void ParametersToArgs(const ado::Command& cmd, const rt::Variant& pArgs);
// The size given to a plain value's parameter; 0 for other kinds.
long ValueSize(const rt::Variant& v);

// The command text and type that make the server answer in XML form.
struct XmlCommand {
    std::string text;
    long type;
};
bool IsXmlQuery(std::string_view sql);
// table: the checked table name (command type 2).
XmlCommand BuildXmlCommand(std::string_view sql, long type, std::string_view root,
                           std::string_view table);

}  // namespace brumet::detail
