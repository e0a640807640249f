/*
 * Turns a caller's argument variant into the parameters of a command, carries output values back
 * after the run, and rewrites query text so that the server answers in XML. The two argument
 * functions form a pair around one execution: the first fills a fresh command in the order of the
 * arguments, the second matches both lists by that order. The XML builder returns text and type
 * together, because its rewritten forms run as plain text whatever type was asked for.
 */
#include "args.h"

#include "ado/recordset.h"
#include "rt/text.h"

namespace brumet::detail {

namespace {

bool IsPlain(rt::VarType t) {
    switch (t) {
        case rt::VarType::Integer:
        case rt::VarType::Long:
        case rt::VarType::Single:
        case rt::VarType::Double:
        case rt::VarType::String:
        case rt::VarType::Boolean:
        case rt::VarType::Byte:
            return true;
        default:
            return false;
    }
}

constexpr const char* kParName = "Parname";

}  // namespace

long ValueSize(const rt::Variant& v) {
    switch (v.Type()) {
        case rt::VarType::Integer:
        case rt::VarType::Boolean:
            return 2;
        case rt::VarType::Long:
        case rt::VarType::Single:
            return 4;
        case rt::VarType::Double:
            return 8;
        case rt::VarType::String:
            return rt::Len(*v.StringPtr());
        case rt::VarType::Byte:
            return 1;
        default:
            return 0;
    }
}

// Empty adds nothing and still succeeds, while Null adds one parameter that holds Null.
bool ArgsToParameters(ado::Command& cmd, const rt::Variant& pArgs, bool shareInputs) {
    if (pArgs.IsEmpty()) return true;
    auto& params = cmd.Parameters();
    if (pArgs.IsNull()) {
        params.Append(ado::Command::CreateParameter(kParName, ado::adVarChar, ado::adParamInput, 1,
                                                    rt::Null));
        return true;
    }
    if (IsPlain(pArgs.Type())) {
        // The variant's type number serves directly as the parameter's data type, so a kind added
        // to IsPlain needs a number that means the same in both enumerations.
        params.Append(ado::Command::CreateParameter(kParName, static_cast<long>(pArgs.Type()),
                                                    ado::adParamInput, ValueSize(pArgs), pArgs));
        return true;
    }
    if (!pArgs.IsObject()) return false;
    const rt::ObjectPtr obj = pArgs.ToObject();
    if (auto rs = std::dynamic_pointer_cast<ado::Recordset>(obj)) {
        ado::Fields& fields = rs->Fields();
        for (long i = 0; i < fields.Count(); ++i) {
            const ado::Field f = fields.Item(i);
            const rt::Variant v = f.Value();
            // A Null has no length to measure, so the column's defined size stands in for it.
            params.Append(ado::Command::CreateParameter(kParName, f.Type(), ado::adParamInput,
                                                        v.IsNull() ? f.DefinedSize() : ValueSize(v),
                                                        v));
        }
        return true;
    }
    if (auto list = std::dynamic_pointer_cast<ado::Parameters>(obj)) {
        for (long i = 0; i < list->Count(); ++i) {
            const ado::ParameterPtr& item = list->Item(i);
            // Only pure inputs are shared; parameters that receive a value stay copies and are
            // filled by ParametersToArgs.
            if (shareInputs && item->Direction() == ado::adParamInput) {
                params.Append(item);
                continue;
            }
            auto p = ado::Command::CreateParameter(item->Name(), item->Type(), item->Direction(),
                                                   item->Size(), item->Value());
            if (item->Type() == ado::adNumeric || item->Type() == ado::adDecimal) {
                p->SetPrecision(item->Precision());
                p->SetNumericScale(item->NumericScale());
            }
            params.Append(std::move(p));
        }
        return true;
    }
    return false;
}

void ParametersToArgs(const ado::Command& cmd, const rt::Variant& pArgs) {
    if (!pArgs.IsObject()) return;
    auto list = std::dynamic_pointer_cast<ado::Parameters>(pArgs.ToObject());
    if (!list) return;
    // Item i of the list belongs to parameter i of the command, which holds only if the command
    // had no parameters before ArgsToParameters ran.
    for (long i = 0; i < list->Count(); ++i) {
        const ado::ParameterPtr& item = list->Item(i);
        const long d = item->Direction();
        if (d == ado::adParamOutput || d == ado::adParamInputOutput || d == ado::adParamReturnValue)
            item->SetValue(cmd.Parameters().Item(i)->Value());
    }
}

// Blanks and case are dropped before the search: "FOR  XML auto" becomes "forxmlauto" and matches.
bool IsXmlQuery(std::string_view sql) {
    std::string s;
    for (char c : sql)
        if (c != ' ') s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s.find("forxml") != std::string::npos;
}

XmlCommand BuildXmlCommand(std::string_view sql, long type, std::string_view root,
                           std::string_view table) {
    // The root goes inside SQL text literals: its quotes are doubled.
    const std::string r = rt::Replace(root, "'", "''");
    const bool useRoot = !root.empty();
    // Root "R" gives three statements: one selects '<R> ', then the query, then one selects '
    // </R>'. Their column alias XML_FOR satisfies the "XML_" name test in GetRecordSetAsXML.
    auto wrap = [&](const std::string& query) {
        return "select '<" + r + "> ' XML_FOR; " + query + "; select ' </" + r + ">'  XML_FOR";
    };
    if (type == 2) {
        const std::string q = "select * from " + std::string(table) + " for XML auto";
        return {useRoot ? wrap(q) : q, 1};
    }
    if (type == 1) {
        std::string q(sql);
        if (!IsXmlQuery(q)) q += " for XML auto";
        return {useRoot ? wrap(q) : q, 1};
    }
    // Other types, stored procedures among them, pass unchanged and without the root.
    return {std::string(sql), type};
}

}  // namespace brumet::detail
