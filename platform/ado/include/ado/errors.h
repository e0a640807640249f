#pragma once
// Error numbers of the data-access layer and the connection's Errors collection.
// Failures are thrown as rt::Error whose number is the code below (a 32-bit status,
// negative when its top bit is set, as callers compare it).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ado {

constexpr long Status(uint32_t code) {
    return static_cast<int32_t>(code);
}

namespace err {
// Failures of the database provider (also recorded in Connection::Errors).
inline constexpr long kFail = Status(0x80004005);  // unspecified failure
inline constexpr long kInvalidPointer = Status(0x80004003);
inline constexpr long kErrorsInCommand = Status(0x80040E14);     // syntax, duplicate primary key
inline constexpr long kIntegrityViolation = Status(0x80040E2F);  // other constraints
inline constexpr long kTimeout = Status(0x80040E31);
inline constexpr long kNoTable = Status(0x80040E37);       // invalid object name
inline constexpr long kMultipleStep = Status(0x80040E21);  // a value does not fit its field
inline constexpr long kMissingParameters = Status(0x80040E10);
inline constexpr long kRowNotFound = Status(0x80040E38);  // batch row changed meanwhile
inline constexpr long kDeletedRow = Status(0x80040E23);
inline constexpr long kTransactionExists = Status(0x8004D013);
inline constexpr long kNoTransaction = Status(0x8004D00E);
inline constexpr long kDataOverflow = Status(0x80040E57);  // arithmetic overflow
inline constexpr long kCantConvert = Status(0x80040E07);   // text that is no number
inline constexpr long kBadVarType = Status(0x80020008);
// Failures of the layer's own objects.
inline constexpr long kInvalidArgument = Status(0x800A0BB9);    // 3001
inline constexpr long kNoCurrentRecord = Status(0x800A0BCD);    // 3021
inline constexpr long kIllegalOperation = Status(0x800A0C93);   // 3219
inline constexpr long kNotUpdatable = Status(0x800A0CB3);       // 3251
inline constexpr long kItemNotFound = Status(0x800A0CC1);       // 3265
inline constexpr long kObjectClosed = Status(0x800A0E78);       // 3704
inline constexpr long kObjectOpen = Status(0x800A0E79);         // 3705
inline constexpr long kWrongType = Status(0x800A0D5D);          // 3421
inline constexpr long kFileNotFound = Status(0x800A0BBA);       // 3002 file could not be opened
inline constexpr long kConnectionInvalid = Status(0x800A0E7D);  // 3709
inline constexpr long kStillExecuting = Status(0x800A0E7F);     // 3711
// The text (err::kFail) and the engine's code of a deadlock whose victim was this
// transaction, rolled back by the server; run again, it may pass.
inline constexpr std::string_view kDeadlockText =
    "Transaction was deadlocked on lock resources with another process and has been chosen "
    "as the deadlock victim. Rerun the transaction.";
inline constexpr long kDeadlockNative = 1205;
}  // namespace err

// Source of the provider's errors.
inline constexpr std::string_view kProviderSource = "Tekal Data Provider";

struct ErrorInfo {
    long number = 0;
    std::string description;
    std::string source;
    long nativeError = 0;  // the database engine's own result code
};

class Errors {
  public:
    long Count() const { return static_cast<long>(items_.size()); }
    const ErrorInfo& Item(long index) const;  // raises kItemNotFound outside 0..Count-1
    void Clear() { items_.clear(); }
    void Add(ErrorInfo e) { items_.push_back(std::move(e)); }

  private:
    std::vector<ErrorInfo> items_;
};

}  // namespace ado
