/*
 * Gives the data layer its shared numeric vocabulary as unscoped enums based on long, so a code
 * passes without a cast into the long parameters and fields of record sets and connections. The
 * conversion drops the enum's type: adOpenStatic, adLockOptimistic and adUseClient all arrive as
 * 3, and the compiler does not notice swapped arguments. The one function sorts data type codes
 * into numeric and other.
 */
#pragma once
// The codes of the data-access layer: data types, cursor and lock kinds, command
// kinds, field attributes and the other enumerations, with the values callers pass.
#include <cstdint>

namespace ado {

// Data types of fields and parameters.
enum DataType : long {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adUnsignedBigInt = 21,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

// Isolation of the transactions a connection begins (Connection::IsolationLevel).
enum XactIsolation : long {
    // Both names carry 4096, so a switch can have a case for only one of them.
    adXactCursorStability = 4096,
    adXactReadCommitted = 4096,
    adXactRepeatableRead = 65536,
};

enum ParameterDirection : long {
    adParamUnknown = 0,
    adParamInput = 1,
    adParamOutput = 2,
    // The input and output bits together, 1 | 2 = 3; the return value, 4, shares no bit with them.
    adParamInputOutput = 3,
    adParamReturnValue = 4,
};

enum CommandType : long {
    adCmdUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdStoredProc = 4,
    adCmdUnknown = 8,
    adCmdFile = 256,
    // An option bit added to a command kind, as in adCmdText | adExecuteNoRecords = 129.
    adExecuteNoRecords = 128,
};

enum CursorType : long {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};

enum LockType : long {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};

enum CursorLocation : long {
    adUseNone = 1,
    adUseServer = 2,
    adUseClient = 3,
};

enum ObjectState : long {
    adStateClosed = 0,
    adStateOpen = 1,
};

enum FieldAttribute : long {
    // As -1 this has every bit set, so compare it for equality before testing single attributes.
    adFldUnspecified = -1,
    adFldMayDefer = 0x2,
    adFldUpdatable = 0x4,
    adFldUnknownUpdatable = 0x8,
    adFldFixed = 0x10,
    adFldIsNullable = 0x20,
    adFldMayBeNull = 0x40,
    adFldLong = 0x80,
    adFldRowID = 0x100,
    adFldKeyColumn = 0x8000,
};

enum Affect : long {
    adAffectCurrent = 1,
    adAffectGroup = 2,
    adAffectAll = 3,
};

enum SearchDirection : long {
    adSearchBackward = -1,
    adSearchForward = 1,
};

enum BookmarkKind : long {
    adBookmarkCurrent = 0,
    adBookmarkFirst = 1,
    adBookmarkLast = 2,
};

enum Position : long {
    // Negative, so that no marker can be mistaken for a 1-based row position.
    adPosUnknown = -1,
    adPosBOF = -2,
    adPosEOF = -3,
};

enum EditMode : long {
    adEditNone = 0,
    adEditInProgress = 1,
    adEditAdd = 2,
    adEditDelete = 4,
};

// True for the data types that hold numbers (whole, floating, currency and decimal).
inline bool IsNumericType(long type) {
    switch (type) {
        case adSmallInt:
        case adInteger:
        case adSingle:
        case adDouble:
        case adCurrency:
        case adDecimal:
        case adTinyInt:
        case adUnsignedTinyInt:
        case adUnsignedSmallInt:
        case adUnsignedInt:
        case adBigInt:
        case adUnsignedBigInt:
        case adNumeric:
            return true;
        // Booleans, dates, variants and unknown codes end here. A numeric type added to DataType
        // needs its own case above, or it is silently treated as not numeric.
        default:
            return false;
    }
}

enum FilterGroup : long {
    adFilterNone = 0,
};

enum PersistFormat : long {
    adPersistADTG = 0,
    adPersistXML = 1,
};

enum ExecuteOption : long {
    adOptionUnspecified = -1,
};

}  // namespace ado
