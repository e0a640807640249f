#pragma once
// The data-access object library: one object wraps one connection to the local
// database and offers queries, statements, stored procedures with argument lists, one
// level of transaction, record-set copies, batch inserts and query results as XML.
//
// Members throw rt::Error on failure: the library's own conditions with minus their
// message number (-101 … -109) and the message text, failures of the data layer with
// the layer's code and the text "Description: …, Source: …, ErrorNumber: n(HEX)".
// The error's source is the class's ProgID "Brumet.AdoRW.1".
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ado/ado.h"
#include "com/com.h"
#include "rt/variant.h"

namespace pugi {
class xml_document;
}

namespace brumet {

enum AdoCommandType : long { E_CMD_TEXT = 1, E_CMD_TABLE = 2, E_CMD_SP = 4, E_CMD_UNKNOWN = 8 };
enum AdoRecordsetType : long { E_RS_READ_ONLY = 0, E_RS_READ_WRITE = 1 };
enum AdoTransactType : long { E_TRANS_COMMIT = 0, E_TRANS_ROLLBACK = 1 };
enum AdoMatchField : long { E_MATCH_PER_NUMBER_POSITION = 0, E_MATCH_PER_NAME = 1 };
enum AdoLockTypeEnum : long {
    E_LOCK_UNSPECIFIED = -1,
    E_LOCK_READ_ONLY = 1,
    E_LOCK_PESSIMISTIC = 2,
    E_LOCK_OPTIMISTIC = 3,
    E_LOCK_BATCH_OPTIMISTIC = 4,
};
enum AdoCursorTypeEnum : long {
    E_CURSOR_UNSPECIFIED = -1,
    E_CURSOR_FORWARD_ONLY = 0,
    E_CURSOR_KEYSET = 1,
    E_CURSOR_DYNAMIC = 2,
    E_CURSOR_STATIC = 3,
};
enum AdoCursorLocationEnum : long {
    E_CURSOR_LOCATION_NONE = 1,
    E_CURSOR_LOCATION_SERVER = 2,
    E_CURSOR_LOCATION_CLIENT = 3,
    E_CURSOR_LOCATION_CLIENT_BATCH = 3,
};

// Identity of the class.
inline constexpr const char* kClsid = "{98341833-AA93-46CA-8B9D-78582DED15FD}";
inline constexpr const char* kLibId = "{FC8ABBF6-795F-4BC4-A51A-39F1E8FE4941}";
inline constexpr const char* kProgId = "Brumet.AdoRW.1";
inline constexpr const char* kProgIdIndependent = "Brumet.AdoRW";
inline constexpr const char* kDescription = "Object Class that implements read-write access of ADO";
inline constexpr const char* kInterfaceName = "IBrumetRW";

// Status numbers of the library's own conditions.
inline constexpr long kInvalidArgument = -101;
inline constexpr long kAlreadyOpen = -103;
inline constexpr long kNotOpen = -104;
inline constexpr long kNestedTransaction = -105;
inline constexpr long kNoTransaction = -106;
inline constexpr long kStructureDiffers = -108;
inline constexpr long kNotXmlQuery = -109;
// The general failure of an XML document that does not load.
inline constexpr long kXmlNotWellFormed = ado::Status(0x80004005);

class IBrumetRW {
  public:
    virtual ~IBrumetRW() = default;

    // pArgs: omitted (Empty), Null, a plain value (16- or 32-bit integer, single,
    // double, text, boolean, byte), a record set (one argument per field of its
    // current row) or an argument list (ado::Parameters); anything else: -101.
    virtual ado::RecordsetPtr GetRecordSet(std::string_view pSQl, const rt::Variant& pArgs = {},
                                           long ptype = E_CMD_SP,
                                           long pRsType = E_RS_READ_ONLY) = 0;
    virtual void Open(std::string_view pStringConnection) = 0;
    virtual void Close() = 0;
    virtual void BeginTransaction() = 0;
    virtual void EndTransaction(long ptype = E_TRANS_COMMIT) = 0;
    // Whether a transaction begun by BeginTransaction is still open.
    virtual bool InTransaction() const = 0;
    // Marks a point inside the open transaction (-106 without one), so that the work
    // after it can be undone alone. Savepoints nest; EndSavepoint ends the newest:
    // commit keeps its work in the transaction, rollback undoes it (-106 when none is
    // left). Ending the transaction ends every savepoint still open with it.
    virtual void BeginSavepoint() = 0;
    virtual void EndSavepoint(long ptype = E_TRANS_COMMIT) = 0;
    // The records affected.
    virtual long Execute(std::string_view pSQl, const rt::Variant& pArgs = {},
                         long ptype = E_CMD_SP) = 0;
    virtual ado::RecordsetPtr CopyRecordSet(const ado::RecordsetPtr& pOriginalRs) = 0;
    virtual void CloseOnError(long ptype = E_TRANS_ROLLBACK) = 0;
    virtual void BatchInsert(std::string_view pTable, const ado::RecordsetPtr& pRs,
                             long pMatchField = E_MATCH_PER_NUMBER_POSITION) = 0;
    // No text at all (nullopt) when the query answered nothing.
    virtual std::optional<std::string> GetRecordSetAsXML(std::string_view pSQl,
                                                         const rt::Variant& pArgs = {},
                                                         long ptype = E_CMD_SP,
                                                         std::string_view pRoot = "ROOT") = 0;
    virtual std::shared_ptr<pugi::xml_document> GetRecordSetAsXMLDOM(
        std::string_view pSQl, const rt::Variant& pArgs = {}, long ptype = E_CMD_SP,
        std::string_view pRoot = "ROOT") = 0;
    virtual ado::RecordsetPtr GetCustomRecordSet(
        std::string_view pSQl, const rt::Variant& pArgs = {}, long ptype = E_CMD_SP,
        long pLockType = E_LOCK_BATCH_OPTIMISTIC, long pCursorType = E_CURSOR_DYNAMIC,
        long pCursorLocation = E_CURSOR_LOCATION_CLIENT) = 0;
    // The connection, usable before Open and after Close.
    virtual ado::ConnectionPtr Connection() = 0;
};

std::shared_ptr<IBrumetRW> CreateBrumetRW();

// Files the class in the factory table ("Brumet.AdoRW", "Brumet.AdoRW.1", kClsid);
// done when the library loads, callable again where a linker could drop it.
bool RegisterClasses();
// Self-registration under HKEY_CLASSES_ROOT of the registry store.
long DllRegisterServer();
long DllUnregisterServer();

}  // namespace brumet
