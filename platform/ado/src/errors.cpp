// Texts of the layer's errors.
#include "internal.h"

namespace ado::detail {

// Maps an error number to its text by a linear search of a fixed table, and returns a copy the
// caller owns. It doesn't throw for an unknown number, so a caller can pass a number from
// elsewhere without checking it first.
std::string DescriptionOf(long number) {
    struct Row {
        long number;
        const char* text;
    };
    // Row order matters only if two rows share a number, because the scan below returns the first
    // match: err::kNoTransaction passes over the rows above it and gives "No transaction is
    // active."
    static const Row kTexts[] = {
        {err::kNoCurrentRecord,
         "Either BOF or EOF is True, or the current record has been deleted. Requested "
         "operation requires a current record."},
        {err::kItemNotFound,
         "Item cannot be found in the collection corresponding to the requested name or ordinal."},
        {err::kObjectClosed, "Operation is not allowed when the object is closed."},
        {err::kObjectOpen, "Operation is not allowed when the object is open."},
        {err::kIllegalOperation, "Operation is not allowed in this context."},
        {err::kNotUpdatable,
         "Current Recordset does not support updating. This may be a limitation of the "
         "provider, or of the selected locktype."},
        {err::kInvalidArgument,
         "Arguments are of the wrong type, are out of acceptable range, or are in conflict with "
         "one another."},
        {err::kWrongType, "Application uses a value of the wrong type for the current operation."},
        {err::kMultipleStep, "Multiple-step operation generated errors. Check each status value."},
        {err::kDeletedRow, "Row handle referred to a deleted row or a row marked for deletion."},
        {err::kRowNotFound,
         "Row cannot be located for updating. Some values may have been changed since it was "
         "last read."},
        {err::kTransactionExists, "Only one transaction can be active on this session."},
        {err::kNoTransaction, "No transaction is active."},
        {err::kTimeout, "Timeout expired"},
        {err::kMissingParameters, "No value given for one or more required parameters."},
        {err::kConnectionInvalid,
         "The connection cannot be used to perform this operation. It is either closed or "
         "invalid in this context."},
        {err::kFileNotFound, "File could not be opened."},
        {err::kStillExecuting, "Operation cannot be performed while executing asynchronously."},
    };
    for (const auto& r : kTexts)
        if (r.number == number) return r.text;
    // Reached when no row matches, so the result is not empty even for a number such as 0 that has
    // no row.
    return "Unspecified error";
}

// Does not return: control leaves by the exception, so code after a call is not reached. The
// description is used as given, even when empty; DescriptionOf is not consulted here.
void Raise(long number, std::string_view source, std::string description) {
    // The source is copied into a string of its own because a view may point into a buffer that is
    // gone once the stack unwinds.
    throw rt::Error(number, std::string(source), std::move(description));
}

}  // namespace ado::detail
