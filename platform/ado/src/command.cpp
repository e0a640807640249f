// Commands and their parameters; running SQL text, tables and stored procedures.
#include "ado/command.h"

#include <mutex>
#include <unordered_map>

#include "ado/procedures.h"
#include "command_run.h"
#include "internal.h"
#include "rt/text.h"

namespace ado {

using detail::DescriptionOf;
using detail::Raise;

// ---- parameters ------------------------------------------------------------------

const ParameterPtr& Parameters::Item(long index) const {
    if (index < 0 || index >= Count())
        Raise(err::kItemNotFound, "ADODB.Parameters", DescriptionOf(err::kItemNotFound));
    return items_[static_cast<size_t>(index)];
}

// The search runs in list order and stops at the first match. Append refuses no duplicate names,
// so a second parameter of the same name can be reached only by its index.
const ParameterPtr& Parameters::Item(std::string_view name) const {
    for (const auto& p : items_)
        if (detail::EqualsNoCase(p->Name(), name)) return p;
    Raise(err::kItemNotFound, "ADODB.Parameters", DescriptionOf(err::kItemNotFound));
}

void Parameters::Append(ParameterPtr p) {
    if (!p) Raise(err::kInvalidArgument, "ADODB.Parameters", DescriptionOf(err::kInvalidArgument));
    items_.push_back(std::move(p));
}

void Parameters::Add(std::string name, long type, long direction, long size, rt::Variant value) {
    items_.push_back(
        std::make_shared<Parameter>(std::move(name), type, direction, size, std::move(value)));
}

void Parameters::Delete(long index) {
    // Called for its range check alone: a bad index raises here, before the iterator arithmetic
    // below could leave the list.
    Item(index);
    items_.erase(items_.begin() + index);
}

// ---- commands ----------------------------------------------------------------------

Command::Command() : params_(std::make_shared<ado::Parameters>()) {}

std::shared_ptr<Command> Command::Create() {
    return std::shared_ptr<Command>(new Command());
}

long Command::CommandTimeout() const {
    // A negative value means no timeout was set on the command. Zero counts as set, so it is
    // returned and does not fall back to the connection's.
    if (timeout_ >= 0) return timeout_;
    return conn_ ? conn_->CommandTimeout() : 30;
}

ParameterPtr Command::CreateParameter(std::string name, long type, long direction, long size,
                                      rt::Variant value) {
    return std::make_shared<Parameter>(std::move(name), type, direction, size, std::move(value));
}

std::shared_ptr<Recordset> Command::Execute(long* recordsAffected, long options) {
    if (!conn_)
        Raise(err::kConnectionInvalid, "ADODB.Command", DescriptionOf(err::kConnectionInvalid));
    detail::CommandRequest req;
    req.conn = conn_;
    req.text = text_;
    // The no-records flag shares this number with the command type and has to come off before the
    // type is compared. With options 129 (128 + 1) the type is 1, text, and noRecords is true; 128
    // alone leaves 0, which also runs as text.
    const long type = options < 0 ? type_ : (options & ~adExecuteNoRecords);
    req.type = (type == adCmdUnknown || type == adCmdUnspecified || type == 0) ? adCmdText : type;
    req.noRecords = options >= 0 && (options & adExecuteNoRecords);
    req.params = params_.get();
    req.timeout = CommandTimeout();
    return detail::RunCommand(req, recordsAffected);
}

// ---- stored procedures -----------------------------------------------------------------

namespace {

// Guards the map below. The map is built on first use, so a registration made while other statics
// are still being initialized finds it ready.
std::mutex gProcMutex;
std::unordered_map<std::string, Procedure>& Procedures() {
    static std::unordered_map<std::string, Procedure> map;
    return map;
}

std::string ProcKey(std::string_view name) {
    return rt::UCase(rt::Trim(name));
}

std::string_view Bare(std::string_view name) {
    if (!name.empty() && name[0] == '@') name.remove_prefix(1);
    return name;
}

// An unknown direction counts as input, so such a parameter is still passed to the statement or
// procedure.
bool IsInput(long direction) {
    return direction == adParamInput || direction == adParamInputOutput ||
           direction == adParamUnknown;
}

}  // namespace

// Registering a name again replaces the earlier procedure. Names differing only in case or outer
// blanks share one entry.
void RegisterProcedure(std::string_view name, Procedure procedure) {
    std::lock_guard lock(gProcMutex);
    Procedures()[ProcKey(name)] = std::move(procedure);
}

bool HasProcedure(std::string_view name) {
    std::lock_guard lock(gProcMutex);
    return Procedures().count(ProcKey(name)) != 0;
}

ProcedureCall::ProcedureCall(ConnectionPtr conn, Parameters* params, long timeout)
    : conn_(std::move(conn)), params_(params), timeout_(timeout) {
    // Holds pointers to the values, not copies, so the parameters must stay in place during the
    // call. Positions count inputs only: for a return value, @a and @b, with the last two as
    // inputs, Arg(0) is @a.
    if (params_)
        for (const auto& p : *params_)
            if (IsInput(p->Direction())) inputs_.push_back(&p->Value());
}

ProcedureCall::~ProcedureCall() = default;

const rt::Variant& ProcedureCall::Arg(size_t index) const {
    if (index >= inputs_.size())
        Raise(err::kItemNotFound, "ADODB.Parameters", DescriptionOf(err::kItemNotFound));
    return *inputs_[index];
}

// Searches parameters of every direction, with or without a leading "@". Unlike the lookup by
// index, a missing name gives an empty Variant and does not raise.
rt::Variant ProcedureCall::Arg(std::string_view name) const {
    if (params_)
        for (const auto& p : *params_)
            if (detail::EqualsNoCase(Bare(p->Name()), Bare(name))) return p->Value();
    return {};
}

void ProcedureCall::SetOutput(std::string_view name, rt::Variant value) {
    outputs_.emplace_back(std::string(name), std::move(value));
}

// Keeps only results that have columns, in the order they ran. Row counts of statements run here
// do not reach the procedure's total.
void ProcedureCall::Select(std::string_view sql, const std::vector<rt::Variant>& values) {
    std::vector<const rt::Variant*> in;
    for (const auto& v : values) in.push_back(&v);
    for (auto& r : conn_->EngineRef().Run(sql, in, {}, timeout_))
        if (r.hasColumns) results_.push_back(std::move(r));
}

long ProcedureCall::Execute(std::string_view sql, const std::vector<rt::Variant>& values) {
    std::vector<const rt::Variant*> in;
    for (const auto& v : values) in.push_back(&v);
    // Results without a positive count are skipped, so they cannot lower the sum: counts of -1, 3
    // and 2 give 5.
    long n = 0;
    for (const auto& r : conn_->EngineRef().Run(sql, in, {}, timeout_))
        if (r.affected > 0) n += r.affected;
    affected_ += n;
    return n;
}

std::vector<detail::Result> ProcedureCall::TakeResults() {
    return std::move(results_);
}

void ProcedureCall::WriteBack() {
    if (!params_) return;
    for (const auto& p : *params_) {
        if (p->Direction() == adParamReturnValue) {
            p->SetValue(returnValue_);
        } else if (p->Direction() == adParamOutput || p->Direction() == adParamInputOutput) {
            // There is no early exit, so when a name was set twice the later value stands. An
            // output the procedure never set keeps the value it had.
            for (const auto& [name, value] : outputs_)
                if (detail::EqualsNoCase(Bare(name), Bare(p->Name()))) p->SetValue(value);
        }
    }
}

// ---- running -------------------------------------------------------------------------

namespace detail {

std::string CheckedTable(Backend& engine, std::string_view name) {
    std::string bare(rt::Trim(name));
    if (bare.size() >= 2 && ((bare.front() == '[' && bare.back() == ']') ||
                             (bare.front() == '"' && bare.back() == '"')))
        bare = bare.substr(1, bare.size() - 2);
    // The spelling found in the schema, not the caller's, goes into the SQL.
    const std::string found = engine.FindTable(bare).value_or("");
    if (found.empty()) engine.FailWith(err::kNoTable, "Invalid object name '" + bare + "'.");
    // Letters, digits and underscores without a leading digit go unquoted: Orders_2 stays as it
    // is, while 2Orders and Order Lines are quoted.
    bool plain = !found.empty() && !std::isdigit(static_cast<unsigned char>(found[0]));
    for (char c : found)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') plain = false;
    return plain ? found : QuoteId(found);
}

ResultsList RunForResults(const CommandRequest& req, long* recordsAffected) {
    Backend& e = req.conn->EngineRef();
    ResultsList results;
    if (req.type == adCmdStoredProc) {
        Procedure proc;
        {
            // The procedure is copied out and the lock dropped before it runs. The mutex is not
            // recursive, so a procedure that ran another one under the lock would block itself.
            std::lock_guard lock(gProcMutex);
            auto it = Procedures().find(ProcKey(req.text));
            if (it != Procedures().end()) proc = it->second;
        }
        if (!proc)
            e.FailWith(err::kErrorsInCommand,
                       "Could not find stored procedure '" + std::string(req.text) + "'.");
        ProcedureCall call(req.conn, req.params, req.timeout);
        proc(call);
        // Reached only when the procedure returns normally; if it throws, the caller's parameters
        // keep their values.
        call.WriteBack();
        results = call.TakeResults();
        // A procedure that selected nothing still yields one result, which carries its row count.
        if (results.empty()) {
            Result r;
            r.affected = call.RecordsAffected();
            results.push_back(std::move(r));
        }
        if (recordsAffected) *recordsAffected = call.RecordsAffected();
        return results;
    }
    // Declared out here because the view in text points into it until Run has returned.
    std::string sql;
    std::string_view text = req.text;
    if (req.type == adCmdTable) {
        sql = "SELECT * FROM " + CheckedTable(e, req.text);
        text = sql;
    } else if (req.type != adCmdText) {
        Raise(err::kInvalidArgument, "ADODB.Command", DescriptionOf(err::kInvalidArgument));
    }
    // The two lists run in parallel, so a value and its type must be added together. Output-only
    // parameters are left out of both.
    std::vector<const rt::Variant*> inputs;
    std::vector<long> types;
    if (req.params) {
        inputs.reserve(static_cast<size_t>(req.params->Count()));
        types.reserve(static_cast<size_t>(req.params->Count()));
    }
    if (req.params)
        for (const auto& p : *req.params)
            if (IsInput(p->Direction())) {
                inputs.push_back(&p->Value());
                types.push_back(p->Type());
            }
    results = e.Run(text, inputs, types, req.timeout);
    if (recordsAffected) {
        // Stays -1 when no result reports a count, which keeps "no count" apart from "no rows": -1
        // and -1 give -1, while -1, 0 and 4 give 4.
        long n = -1;
        for (const auto& r : results)
            if (r.affected >= 0) n = (n < 0 ? 0 : n) + r.affected;
        *recordsAffected = n;
    }
    return results;
}

std::shared_ptr<Recordset> RunCommand(const CommandRequest& req, long* recordsAffected) {
    // Runs before the noRecords test, so the command takes effect and the count is set even when
    // no record set is returned.
    ResultsList results = RunForResults(req, recordsAffected);
    if (req.noRecords) return nullptr;
    return RecordsetAccess::FromResults(req.conn, std::move(results), req.text, req.cursorType,
                                        req.lockType);
}

}  // namespace detail

}  // namespace ado
