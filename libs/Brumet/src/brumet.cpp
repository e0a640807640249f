// BrumetRW: one connection to the local database behind IBrumetRW.
#include "brumet/brumet.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <pugixml.hpp>
#include <vector>

#include "args.h"
#include "rt/error.h"
#include "rt/text.h"

namespace brumet {

namespace {

// The library's messages, by number.
std::string Message(int number) {
    switch (number) {
        case 101:
            return "Invalid Argument";
        case 103:
            return "The connection already is open";
        case 104:
            return "The connection isn't open";
        case 105:
            return "You are in a transaction. You can't make nested transactions";
        case 106:
            return "You aren't in a transaction";
        case 108:
            return "The structure of the Recordset differs";
        case 109:
            return "Isn't a XML query";
        default:
            return {};
    }
}

constexpr long kMaxMessage = 4999;  // characters of a built message

// Sets the thread's error information, as the class's callers may read it, and throws.
[[noreturn]] void Throw(long status, std::string description) {
    // The error information takes a copy of the description, so this must stay ahead of the move
    // in the throw.
    com::SetErrorInfo({description, kProgId, kInterfaceName});
    throw rt::Error(status, kProgId, std::move(description));
}

// Takes the positive message number and throws its negative: 104 becomes status -104 with the text
// for a connection that isn't open.
[[noreturn]] void Own(int number) {
    Throw(-number, Message(number));
}

// Message 102 for a failure of the data layer: its code stays the status.
[[noreturn]] void Platform(const rt::Error& e) {
    char code[48];
    // The code appears as a signed 32-bit number and in hexadecimal: 0x80004005 gives
    // "-2147467259(80004005)". The longest form takes 21 characters and fits the buffer.
    std::snprintf(code, sizeof code, "%ld(%08X)",
                  static_cast<long>(static_cast<int32_t>(e.Number())),
                  static_cast<uint32_t>(e.Number()));
    std::string text =
        "Description: " + e.Description() + ", Source: " + e.Source() + ", ErrorNumber: " + code;
    // The cut falls on the end of the text, so a very long description can push out the source and
    // the number; the status still carries the code.
    Throw(e.Number(), rt::Left(text, kMaxMessage));
}

// Runs a step of a member; a failure of the data layer becomes message 102 unless it
// is one of the library's own.
template <typename F>
auto Guard(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const rt::Error& e) {
        // Own may be called inside a guarded step. The source tells its errors apart, so that a
        // -101 is not wrapped into a "Description: …" text. Exceptions other than rt::Error pass
        // through untouched.
        if (e.Source() == kProgId) throw;
        Platform(e);
    }
}

// Keeps one connection and tracks its state in two flags and a stack of savepoints. The members
// keep these rules: a transaction is marked only while the connection is marked open, and
// savepoints exist only inside a transaction. They must be released before the transaction or the
// connection ends. The flags follow this class's own members; work done directly on the object
// returned by Connection() does not change them.
class BrumetRW final : public IBrumetRW, public com::ISupportErrorInfo {
  public:
    BrumetRW() : conn_(ado::Connection::Create()) { conn_->SetCursorLocation(ado::adUseClient); }

    ~BrumetRW() override {
        if (!opened_) return;
        // The release always completes; a failing roll-back or close is dropped.
        try {
            ReleaseSavepoints();
            if (inTransaction_) conn_->RollbackTrans();
        } catch (...) {
        }
        // The close has its own try block, so that a failed roll-back does not skip it. Nothing
        // may leave a destructor, hence the catch-all handlers.
        try {
            conn_->Close();
        } catch (...) {
        }
    }

    bool InterfaceSupportsErrorInfo(std::string_view name) const override {
        return name == kInterfaceName;
    }

    ado::RecordsetPtr GetRecordSet(std::string_view pSQl, const rt::Variant& pArgs, long ptype,
                                   long pRsType) override {
        return Guard([&] {
            // Prepare makes the check for an open connection, which is why the query members have
            // none of their own.
            auto cmd = Prepare(pSQl, pArgs, ptype);
            auto rs = ado::Recordset::Create();
            rs->SetCursorLocation(ado::adUseClient);
            // A read-only result is cut off from the connection once filled, so it stays readable
            // after Close; the client-side cursor makes that possible. With another pRsType the
            // connection stays attached, because the batch lock holds edits back until they are
            // sent through it.
            if (pRsType == E_RS_READ_ONLY) {
                rs->Open(cmd, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdUnspecified);
                rs->SetActiveConnection(nullptr);
            } else {
                rs->Open(cmd, ado::adOpenDynamic, ado::adLockBatchOptimistic,
                         ado::adCmdUnspecified);
            }
            detail::ParametersToArgs(*cmd, pArgs);
            return rs;
        });
    }

    ado::RecordsetPtr GetCustomRecordSet(std::string_view pSQl, const rt::Variant& pArgs,
                                         long ptype, long pLockType, long pCursorType,
                                         long pCursorLocation) override {
        return Guard([&] {
            auto cmd = Prepare(pSQl, pArgs, ptype);
            auto rs = ado::Recordset::Create();
            // The location has to be set while the record set is still closed. Lock, cursor and
            // location go through as the caller gave them, and the result keeps its connection.
            rs->SetCursorLocation(pCursorLocation);
            rs->Open(cmd, pCursorType, pLockType, ado::adCmdUnspecified);
            detail::ParametersToArgs(*cmd, pArgs);
            return rs;
        });
    }

    long Execute(std::string_view pSQl, const rt::Variant& pArgs, long ptype) override {
        return Guard([&] {
            // A text command run here and dropped: it may use the caller's inputs as they are.
            auto cmd = Prepare(pSQl, pArgs, ptype, ptype == ado::adCmdText);
            long records = 0;
            // The command type and the no-records flag share one option number: for a stored
            // procedure, 4 | 128 = 132. The count of affected records comes back through the
            // pointer.
            cmd->Execute(&records, ptype | ado::adExecuteNoRecords);
            detail::ParametersToArgs(*cmd, pArgs);
            return records;
        });
    }

    void Open(std::string_view pStringConnection) override {
        if (opened_) Own(103);
        Guard([&] { conn_->Open(pStringConnection, "", "", ado::adOptionUnspecified); });
        // Set only after success, so a failed Open leaves the object closed and can be tried
        // again.
        opened_ = true;
    }

    void Close() override {
        if (!opened_) Own(104);
        // Cleared before anything can fail: even if the close below throws, the object counts as
        // closed, a second Close answers -104 and the destructor does nothing more.
        opened_ = false;
        // Closing undoes an open transaction anyway: a roll-back that fails (on a
        // connection lost to the server) never keeps the connection open.
        ReleaseSavepoints();
        if (inTransaction_) {
            inTransaction_ = false;
            try {
                conn_->RollbackTrans();
            } catch (const rt::Error&) {
            }
        }
        // Unlike the roll-back above, a failure here is reported to the caller.
        Guard([&] { conn_->Close(); });
    }

    void BeginTransaction() override {
        if (!opened_) Own(104);
        if (inTransaction_) Own(105);
        Guard([&] { conn_->BeginTrans(); });
        // Reached only if the begin succeeded, so a failed one does not block the next attempt
        // with -105.
        inTransaction_ = true;
    }

    void EndTransaction(long ptype) override {
        if (!opened_) Own(104);
        if (!inTransaction_) Own(106);
        if (ptype == E_TRANS_COMMIT) {
            // A commit that fails leaves the transaction open, for the caller's roll-back.
            Guard([&] {
                // Savepoints lie inside the transaction and have to be committed before it. If one
                // of these steps throws, the flag below is not reached and the transaction still
                // counts as open.
                ReleaseSavepoints(true);
                conn_->CommitTrans();
            });
            inTransaction_ = false;
            return;
        }
        // A roll-back ends the transaction even when it fails (a connection lost to the
        // server kept none of its work): the object is never left in a dead one.
        inTransaction_ = false;
        ReleaseSavepoints();
        Guard([&] { conn_->RollbackTrans(); });
    }

    bool InTransaction() const override { return opened_ && inTransaction_; }

    void BeginSavepoint() override {
        if (!opened_) Own(104);
        if (!inTransaction_) Own(106);
        // The savepoint starts in the constructor; if that throws, nothing is added to the stack.
        Guard([&] { savepoints_.push_back(std::make_unique<ado::JoinedTransaction>(*conn_)); });
    }

    void EndSavepoint(long ptype) override {
        if (!opened_) Own(104);
        if (!inTransaction_ || savepoints_.empty()) Own(106);
        // Taken off the stack before the commit, so the savepoint is gone even if its commit
        // fails. The local pointer releases it on leaving the function.
        std::unique_ptr<ado::JoinedTransaction> sp = std::move(savepoints_.back());
        savepoints_.pop_back();
        // Without a commit, releasing the savepoint undoes the work done after it.
        if (ptype == E_TRANS_COMMIT) Guard([&] { sp->Commit(); });
    }

    void CloseOnError(long ptype) override {
        // A closed object is accepted silently, where Close would answer -104, so an error path
        // can call this without checking first.
        if (!opened_) return;
        if (inTransaction_)
            Guard([&] {
                ReleaseSavepoints(ptype == E_TRANS_COMMIT);
                ptype == E_TRANS_COMMIT ? conn_->CommitTrans() : conn_->RollbackTrans();
            });
        inTransaction_ = false;
        Guard([&] { conn_->Close(); });
        // Cleared after the close here, in contrast to Close(): if closing throws, the object
        // still counts as open and the destructor tries again.
        opened_ = false;
    }

    ado::RecordsetPtr CopyRecordSet(const ado::RecordsetPtr& src) override {
        // No open connection is asked for, since the copy is built from the source's fields and
        // values alone.
        if (!src) Own(101);
        return Guard([&] {
            auto copy = ado::Recordset::Create();
            ado::Fields& from = src->Fields();
            const long n = from.Count();
            copy->SetCursorLocation(ado::adUseClient);
            for (long i = 0; i < n; ++i) {
                const ado::Field f = from.Item(i);
                // The columns are defined before Open, which gets no source and no connection and
                // so builds the record set from them. Appending in source order lets the loop
                // below pair fields by position.
                copy->Fields().Append(f.Name(), f.Type(), f.DefinedSize(), f.Attributes());
                if (f.NumericScale() != 0)
                    copy->Fields()[f.Name()].SetNumericScale(f.NumericScale());
                if (f.Precision() != 0) copy->Fields()[f.Name()].SetPrecision(f.Precision());
            }
            copy->Open({}, nullptr, ado::adOpenDynamic, ado::adLockBatchOptimistic,
                       ado::adCmdUnspecified);
            const long rc = src->RecordCount();
            // The copy walks the caller's own record set: its current position is lost, and it
            // stands on the first record afterwards.
            src->MoveFirst();
            for (long r = 0; r < rc; ++r) {
                copy->AddNew();
                for (long j = 0; j < n; ++j) copy->Fields().Item(j).SetValue(from.Item(j).Value());
                src->MoveNext();
            }
            src->MoveFirst();
            copy->UpdateBatch(ado::adAffectAll);
            return copy;
        });
    }

    void BatchInsert(std::string_view pTable, const ado::RecordsetPtr& pRs,
                     long pMatchField) override {
        if (!opened_) Own(104);
        // A name of 485 characters still goes on, one of 486 is refused with -101.
        if (!pRs || rt::Len(pTable) > 485) Own(101);
        // Guard is not used here because two codes of the data layer have to become -108 before
        // the general translation applies.
        try {
            auto target = ado::Recordset::Create();
            target->SetCursorLocation(ado::adUseClient);
            target->SetActiveConnection(conn_);
            // The name comes from the caller: it must name a table of the schema.
            const std::string sql =
                "select * from " + ado::sql::Table(*conn_, pTable) + " where 1 = 2";
            target->Open(sql, nullptr, ado::adOpenDynamic, ado::adLockBatchOptimistic,
                         ado::adCmdUnspecified);
            const long rc = pRs->RecordCount();
            ado::Fields& from = pRs->Fields();
            const long n = from.Count();
            pRs->MoveFirst();
            // The number of fields must agree in both matching modes, also by name; the check
            // comes before the first row is added.
            if (target->Fields().Count() != n) Own(108);
            for (long r = 0; r < rc; ++r) {
                target->AddNew();
                for (long j = 0; j < n; ++j) {
                    // By name, the source's column order does not matter: (b, a) fills a table (a,
                    // b) correctly. By position, the first source field goes to the first column
                    // whatever the names are.
                    if (pMatchField == E_MATCH_PER_NAME) {
                        const std::string name = from.Item(j).Name();
                        target->Fields()[name].SetValue(from[name].Value());
                    } else {
                        target->Fields().Item(j).SetValue(from.Item(j).Value());
                    }
                }
                pRs->MoveNext();
            }
            // The rows added above are only pending under the batch lock; this call sends them to
            // the table.
            target->UpdateBatch(ado::adAffectAll);
            target->Close();
        } catch (const rt::Error& e) {
            if (e.Source() == kProgId) throw;
            if (e.Number() == ado::err::kBadVarType || e.Number() == ado::err::kMultipleStep)
                Own(108);
            Platform(e);
        }
    }

    std::optional<std::string> GetRecordSetAsXML(std::string_view pSQl, const rt::Variant& pArgs,
                                                 long ptype, std::string_view pRoot) override {
        if (!opened_) Own(104);
        return Guard([&]() -> std::optional<std::string> {
            auto cmd = ado::Command::Create();
            cmd->SetActiveConnection(conn_);
            // Only a table command has its name checked here. For other types the text stays
            // empty, and BuildXmlCommand does not use it.
            const std::string table =
                ptype == E_CMD_TABLE ? ado::sql::Table(*conn_, pSQl) : std::string();
            const detail::XmlCommand x = detail::BuildXmlCommand(pSQl, ptype, pRoot, table);
            cmd->SetCommandText(x.text);
            cmd->SetCommandType(x.type);
            if (!detail::ArgsToParameters(*cmd, pArgs)) Own(101);
            auto rs = ado::Recordset::Create();
            rs->SetCursorLocation(ado::adUseClient);
            rs->Open(cmd, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdUnspecified);
            std::string result;
            bool any = false;
            // With a root there are three results to join: the opening tag, the query's XML and
            // the closing tag. For root "R" and a row <t/> the text becomes "<R> <t/> </R>".
            for (ado::RecordsetPtr cur = rs; cur; cur = cur->NextRecordset()) {
                if (cur->State() != ado::adStateOpen || cur->Fields().Count() == 0) break;
                // The server names the single column of an XML answer with the prefix "XML_"; any
                // other shape means an ordinary query and gives -109.
                if (cur->Fields().Count() > 1 ||
                    cur->Fields().Item(0).Name().substr(0, 4) != "XML_")
                    Own(109);
                for (; !cur->Eof(); cur->MoveNext()) {
                    const rt::Variant v = cur->Fields().Item(0).Value();
                    // Long XML arrives split over several rows, so the pieces are joined with
                    // nothing between them. A Null row adds no text but still counts as an answer:
                    // the result is then an empty string, not nullopt.
                    if (!v.IsNull()) result += v.ToString();
                    any = true;
                }
            }
            // Output values are read after the walk through the results, because the server
            // delivers them behind the rows.
            detail::ParametersToArgs(*cmd, pArgs);
            if (!any) return std::nullopt;
            return result;
        });
    }

    std::shared_ptr<pugi::xml_document> GetRecordSetAsXMLDOM(std::string_view pSQl,
                                                             const rt::Variant& pArgs, long ptype,
                                                             std::string_view pRoot) override {
        auto doc = std::make_shared<pugi::xml_document>();
        // A query that answered nothing becomes empty text here, which ends in kXmlNotWellFormed
        // and not in an empty document.
        const std::string text = GetRecordSetAsXML(pSQl, pArgs, ptype, pRoot).value_or("");
        const pugi::xml_parse_result r = doc->load_string(text.c_str());
        if (!r) Throw(kXmlNotWellFormed, r.description());
        long elements = 0;
        // The parser accepts several top-level elements, so they are counted here. Two rows
        // without a root, <t/><t/>, give 2 and are refused; comments and declarations do not
        // count.
        for (pugi::xml_node n : doc->children())
            if (n.type() == pugi::node_element) ++elements;
        if (elements != 1)
            Throw(kXmlNotWellFormed, "Only one top level element is allowed in an XML document.");
        return doc;
    }

    ado::ConnectionPtr Connection() override { return conn_; }

  private:
    // Ends the open savepoints, newest first, before the transaction ends: for a commit
    // their work is kept in it; otherwise the roll-back that follows undoes it anyway.
    void ReleaseSavepoints(bool keep = false) {
        // The newest savepoint goes first because they nest. It leaves the stack only after its
        // commit succeeded, so a commit that throws keeps it and the older ones listed.
        while (!savepoints_.empty()) {
            if (keep) savepoints_.back()->Commit();
            savepoints_.pop_back();
        }
    }

    // The shared first steps of the command members.
    ado::CommandPtr Prepare(std::string_view sql, const rt::Variant& pArgs, long ptype,
                            bool shareInputs = false) {
        if (!opened_) Own(104);
        auto cmd = ado::Command::Create();
        cmd->SetActiveConnection(conn_);
        cmd->SetCommandText(sql);
        cmd->SetCommandType(ptype);
        if (!detail::ArgsToParameters(*cmd, pArgs, shareInputs)) Own(101);
        return cmd;
    }

    // Created with the object and kept for its whole life, so Open and Close act on the same
    // connection that callers may already hold.
    ado::ConnectionPtr conn_;
    bool opened_ = false;
    bool inTransaction_ = false;
    // Oldest first; the last element is the one EndSavepoint ends.
    std::vector<std::unique_ptr<ado::JoinedTransaction>> savepoints_;
};

// These two constants must stay above gRegisteredAtLoad: within a source file, initialisation
// follows the order of definition, and the registration at load reads kClass.
const com::ClassInfo kClass{kClsid, kProgId, kProgIdIndependent, kDescription, kLibId};
const com::TypeLibInfo kTypeLib{kLibId, "1.0", "409", "Ralvec Internal ADO Library"};

}  // namespace

std::shared_ptr<IBrumetRW> CreateBrumetRW() {
    return std::make_shared<BrumetRW>();
}

bool RegisterClasses() {
    // The call at load and later explicit calls meet here; the flag lets the class be filed once,
    // even with several threads.
    static std::once_flag once;
    std::call_once(once,
                   [] { com::RegisterClass<IBrumetRW>(kClass, [] { return CreateBrumetRW(); }); });
    return true;
}

namespace {
// The variable exists for its initialiser, which registers the class as the library loads; its
// value is not read.
[[maybe_unused]] const bool gRegisteredAtLoad = RegisterClasses();
}  // namespace

long DllRegisterServer() {
    // The address of a function in this module serves to find the path of the module's file for
    // the registry entries.
    return com::RegisterServer(
        {kClass}, kTypeLib, com::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}

long DllUnregisterServer() {
    return com::UnregisterServer({kClass}, kTypeLib);
}

}  // namespace brumet
