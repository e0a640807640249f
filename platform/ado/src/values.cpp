// Field definitions and the conversions of values between fields and the database.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "rt/error.h"
#include "rt/text.h"

namespace ado::detail {

namespace {

// Doubles as the mark for "no length limit": ParseDecl yields it for a word such as max,
// DescribeDeclType turns it into adFldLong, and PadChar and CoerceToField skip their length work
// once a size reaches it.
constexpr long kLongSize = 2147483647;

// Zero and -1 are the marks by which a row defers to the arguments of the declaration. Other
// values are reported as they stand, so "int(5)" still gives size 4 and precision 10.
struct TypeRow {
    const char* name;
    long type;
    Kind kind;
    long size;      // 0: from the first argument
    int precision;  // -1: from the first argument
    int scale;      // -1: from the second argument
    bool fixed;
    // Sets adFldLong whatever the size. A varchar(max) has false here and gets the attribute from
    // its size instead.
    bool isLong;
};

// Declared column types and what their fields report.
constexpr TypeRow kTypes[] = {
    {"varchar", adVarChar, Kind::Text, 0, 255, 255, false, false},
    {"nvarchar", adVarWChar, Kind::Text, 0, 255, 255, false, false},
    {"char", adChar, Kind::Char, 0, 255, 255, true, false},
    {"nchar", adWChar, Kind::Char, 0, 255, 255, true, false},
    {"text", adLongVarChar, Kind::Text, kLongSize, 255, 255, false, true},
    {"ntext", adLongVarWChar, Kind::Text, kLongSize, 255, 255, false, true},
    {"int", adInteger, Kind::Int32, 4, 10, 255, true, false},
    {"integer", adInteger, Kind::Int32, 4, 10, 255, true, false},
    {"smallint", adSmallInt, Kind::Int16, 2, 5, 255, true, false},
    {"tinyint", adUnsignedTinyInt, Kind::UInt8, 1, 3, 255, true, false},
    {"bigint", adBigInt, Kind::Int64, 8, 19, 255, true, false},
    {"numeric", adNumeric, Kind::Decimal, 19, -1, -1, true, false},
    {"decimal", adNumeric, Kind::Decimal, 19, -1, -1, true, false},
    {"float", adDouble, Kind::Double, 8, 15, 255, true, false},
    {"double", adDouble, Kind::Double, 8, 15, 255, true, false},
    {"real", adSingle, Kind::Single, 4, 7, 255, true, false},
    {"money", adCurrency, Kind::Currency, 8, 19, 255, true, false},
    {"smallmoney", adCurrency, Kind::Currency, 8, 10, 255, true, false},
    {"datetime", adDBTimeStamp, Kind::Date, 16, 23, 3, true, false},
    {"smalldatetime", adDBTimeStamp, Kind::Date, 16, 16, 0, true, false},
    {"date", adDBTimeStamp, Kind::Date, 16, 23, 3, true, false},
    {"bit", adBoolean, Kind::Bool, 2, 255, 255, true, false},
    {"binary", adBinary, Kind::Blob, 0, 255, 255, true, false},
    {"varbinary", adVarBinary, Kind::Blob, 0, 255, 255, false, false},
    {"image", adLongVarBinary, Kind::Blob, kLongSize, 255, 255, false, true},
    {"blob", adLongVarBinary, Kind::Blob, kLongSize, 255, 255, false, true},
};

// Splits "numeric(15, 2)" into "numeric" and its numeric arguments.
void ParseDecl(std::string_view decl, std::string& name, std::vector<long>& args) {
    // The name ends at the first character that is no letter, digit or underscore, so "double
    // precision" is looked up as "double". A missing closing parenthesis is accepted: the argument
    // loop then stops at the end of the text.
    size_t i = 0;
    while (i < decl.size() && std::isspace(static_cast<unsigned char>(decl[i]))) ++i;
    size_t start = i;
    while (i < decl.size() && (std::isalnum(static_cast<unsigned char>(decl[i])) || decl[i] == '_'))
        ++i;
    // Lower case is what the names in kTypes are written in, and FindType compares exactly.
    name = Lower(decl.substr(start, i - start));
    const size_t open = decl.find('(', i);
    if (open == std::string_view::npos) return;
    long value = 0;
    // Tells an argument of 0 from no argument at all: "varchar()" adds nothing to args, while
    // "numeric(,2)" adds 0 and then 2, which keeps the scale in second place.
    bool any = false;
    for (size_t j = open + 1; j < decl.size() && decl[j] != ')'; ++j) {
        const char c = decl[j];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        } else if (c == ',') {
            args.push_back(any ? value : 0);
            value = 0;
            any = false;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            // varchar(max)
            value = kLongSize;
            // The word counts as one value; the loop below steps over its remaining letters so
            // that they do not start another.
            any = true;
            while (j + 1 < decl.size() && std::isalpha(static_cast<unsigned char>(decl[j + 1])))
                ++j;
        }
    }
    // The last argument has no comma after it and is added here. For "numeric(15, 2)" the comma
    // stored 15 and this line stores 2.
    if (any) args.push_back(value);
}

// A linear search over a constant table, so the pointer returned stays valid for the whole run.
// Null means the declared name is unknown.
const TypeRow* FindType(std::string_view name) {
    for (const auto& row : kTypes)
        if (name == row.name) return &row;
    return nullptr;
}

[[noreturn]] void RaiseMultipleStep() {
    Raise(err::kMultipleStep, kProviderSource, DescriptionOf(err::kMultipleStep));
}

// Powers of ten up to 1e22 are held exactly by a double, which ExactDouble depends on; 1e23 would
// already be rounded. The index is the scale, so callers check its range first.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Does not check its input: both characters must already have passed AllDigits.
int Digits2(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}
// Reads without a bounds check, so the caller must know that from + n lies within the text. With n
// of 0 the answer is true, which lets ParseIso accept a point with nothing after it.
bool AllDigits(std::string_view s, size_t from, size_t n) {
    for (size_t i = from; i < from + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Fills up to the declared width and does not cut: "ab" in a char(5) gains three spaces, and
// longer text passes unchanged. The width is measured with rt::Len, as in CoerceToField, so that
// both count alike.
rt::Variant PadChar(std::string s, long size) {
    if (size > 0 && size < kLongSize) {
        const long n = rt::Len(s);
        if (n < size) s.append(static_cast<size_t>(size - n), ' ');
    }
    return rt::Variant(std::move(s));
}

rt::Variant TextOf(sqlite3_value* v) {
    // The text is asked for before its byte count, because sqlite3_value_text may convert the
    // value and the count must be that of the converted form. Passing the length keeps any zero
    // bytes inside the text.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return rt::Variant(std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v))));
}

std::string BlobOf(sqlite3_value* v) {
    // SQLite gives a null pointer for a blob of no bytes, and a std::string may not be built from
    // null; the empty literal with length 0 stands in.
    const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
    return std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
}

// Decimals go in as their text ("-12.50"): exact, and in the form numeric columns hold.
// Written here without an allocation, since this runs once per amount bound.
void BindDecimal(sqlite3_stmt* stmt, int index, const rt::Decimal& d) {
    char buf[48];
    // Digits come out lowest first, so the text is built backwards from the end of buf. A 128-bit
    // magnitude has at most 39 digits, which leaves room for the point and the sign.
    char* p = buf + sizeof buf;
    const __int128 m = d.Mantissa();
    // Negated as an unsigned number, since the lowest __int128 has no positive counterpart and
    // negating it signed would overflow.
    unsigned __int128 u = m < 0 ? -static_cast<unsigned __int128>(m) : m;
    const int scale = d.Scale();
    // Runs until the digits are used up and at least one stands before the point. Mantissa 5 with
    // scale 2 writes 5, then 0 and the point, then 0, which reads "0.05". With scale 0 no point is
    // written.
    for (int n = 1;; ++n) {
        unsigned digit;
        // Once the rest fits in 64 bits the division is done there, which is much cheaper than
        // dividing 128 bits; most of the digits of a usual amount take this path.
        if (u <= UINT64_MAX) {
            const auto small = static_cast<uint64_t>(u);
            digit = static_cast<unsigned>(small % 10);
            u = small / 10;
        } else {
            digit = static_cast<unsigned>(u % 10);
            u /= 10;
        }
        *--p = static_cast<char>('0' + digit);
        if (n == scale) *--p = '.';
        if (u == 0 && n > scale) break;
    }
    if (m < 0) *--p = '-';
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because buf is gone on return.
    sqlite3_bind_text(stmt, index, p, static_cast<int>(buf + sizeof buf - p), SQLITE_TRANSIENT);
}

void BindText(sqlite3_stmt* stmt, int index, const rt::Variant& v) {
    if (const std::string* s = v.StringPtr()) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying. The string inside the
        // variant must therefore stay alive and unchanged until the statement has finished with it
        // or the parameter is bound again.
        sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    } else {
        const std::string t = v.ToString();
        // The converted text is local to this branch, so here SQLite has to copy it.
        sqlite3_bind_text(stmt, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
}

void BindDate(sqlite3_stmt* stmt, int index, const rt::Date& d) {
    // The size is part of WriteIso's parameter type; an array of another length would not compile.
    char buf[48];
    const size_t n = WriteIso(d, buf);
    sqlite3_bind_text(stmt, index, buf, static_cast<int>(n), SQLITE_TRANSIENT);
}

}  // namespace

// Several codes share a kind, and where a code has no kind of its own it goes to one that can hold
// its values, with the 64-bit unsigned type sharing Int64.
Kind KindOfType(long type) {
    switch (type) {
        case adBSTR:
        case adVarChar:
        case adVarWChar:
        case adLongVarChar:
        case adLongVarWChar:
            return Kind::Text;
        case adChar:
        case adWChar:
            return Kind::Char;
        case adSmallInt:
        // Signed, so it cannot use UInt8, where CoerceToField refuses a negative number.
        case adTinyInt:
            return Kind::Int16;
        case adInteger:
        // Reaches 65535, beyond Int16, hence the next wider kind; adUnsignedInt goes to Int64 for
        // the same reason.
        case adUnsignedSmallInt:
            return Kind::Int32;
        case adBigInt:
        case adUnsignedInt:
        case adUnsignedBigInt:
            return Kind::Int64;
        case adUnsignedTinyInt:
            return Kind::UInt8;
        case adBoolean:
            return Kind::Bool;
        case adDecimal:
        case adNumeric:
            return Kind::Decimal;
        case adDouble:
            return Kind::Double;
        case adSingle:
            return Kind::Single;
        case adCurrency:
            return Kind::Currency;
        case adDate:
        case adDBDate:
        case adDBTime:
        case adDBTimeStamp:
            return Kind::Date;
        case adBinary:
        case adVarBinary:
        case adLongVarBinary:
            return Kind::Blob;
        default:
            // adVariant lands here along with codes not listed above. DescribeAppended tells the
            // two apart, and BindValue takes this kind as leave to go by the value's own type.
            return Kind::Infer;
    }
}

bool IsTextType(long type) {
    const Kind k = KindOfType(type);
    return k == Kind::Text || k == Kind::Char;
}

FieldInfo DescribeDeclType(std::string_view declType) {
    FieldInfo f;
    std::string name;
    std::vector<long> args;
    ParseDecl(declType, name, args);
    const TypeRow* row = FindType(name);
    if (!row) return f;  // Kind::Infer
    f.type = row->type;
    f.kind = row->kind;
    // A length type declared without a length gets 1, so "varchar" reports 1 and "varchar(50)"
    // reports 50.
    f.definedSize = row->size != 0 ? row->size : (args.empty() ? 1 : args[0]);
    if (row->precision >= 0) {
        f.precision = row->precision;
        f.scale = row->scale;
    } else {
        // Without arguments numeric is (18, 0), and with one argument the scale is 0. "numeric(15,
        // 2)" gives precision 15 and scale 2.
        f.precision = args.empty() ? 18 : static_cast<int>(args[0]);
        f.scale = args.size() < 2 ? 0 : static_cast<int>(args[1]);
    }
    if (f.definedSize >= kLongSize) f.attributes |= adFldLong;
    if (row->fixed) f.attributes |= adFldFixed;
    if (row->isLong) f.attributes |= adFldLong;
    return f;
}

// Describes a field added by the program and not read from a declaration, so the size comes from
// the caller as given and baseTable is not set here. CoerceToField uses that to choose its rules
// and messages.
FieldInfo DescribeAppended(std::string_view name, long type, long definedSize, long attributes) {
    FieldInfo f;
    f.name = std::string(name);
    f.type = type;
    f.kind = KindOfType(type);
    // Kind::Infer stands both for adVariant, which is a valid request, and for a code KindOfType
    // does not know, which is refused.
    if (f.kind == Kind::Infer && type != adVariant)
        Raise(err::kInvalidArgument, "ADODB.Fields", DescriptionOf(err::kInvalidArgument));
    f.definedSize = definedSize;
    // A negative value counts as no attributes. Taken as bits, -1 would switch on every flag.
    long attrs = attributes < 0 ? 0 : attributes;
    switch (f.kind) {
        case Kind::Text:
        case Kind::Blob:
        case Kind::Infer:
            break;
        default:
            attrs |= adFldFixed;
    }
    // A field that accepts null may also hold null when read, so the first flag brings the second
    // with it.
    if (attrs & adFldIsNullable) attrs |= adFldMayBeNull;
    f.attributes = attrs | adFldUpdatable;
    return f;
}

namespace {

// A number written into a whole-number column of the database keeps its whole part, cut
// toward zero whatever its type, as a parameter stored there does (whole.cpp); the
// runtime's own conversion would round half to even.
rt::Variant WholePart(const rt::Variant& v) {
    // 2.7 becomes 2 and -2.7 becomes -2, so the conversion that follows in CoerceToField meets a
    // whole number and has nothing left to round.
    switch (v.Type()) {
        case rt::VarType::Single:
        case rt::VarType::Double:
            return rt::Variant(std::trunc(v.ToDouble()));
        case rt::VarType::Currency:
        case rt::VarType::Decimal:
        // Text goes by way of Decimal and not double, which keeps the digits of a long whole
        // number. CoerceToField calls this inside its try block, so an rt::Error raised here
        // becomes the multiple-step error.
        case rt::VarType::String:
            return rt::Variant(v.ToDecimal().Truncate(0));
        default:
            return v;
    }
}

}  // namespace

// Turns a value assigned to a field into the type the field holds, or raises. Null and Empty both
// become Null before the kind is looked at.
rt::Variant CoerceToField(const FieldInfo& f, const rt::Variant& given) {
    if (given.IsNull() || given.IsEmpty()) return rt::Null;
    try {
        const bool whole = f.kind == Kind::Int16 || f.kind == Kind::Int32 ||
                           f.kind == Kind::Int64 || f.kind == Kind::UInt8;
        rt::Variant cut;
        // A non-empty baseTable marks a field that belongs to a column of the database; other
        // fields keep the runtime's own rounding. cut is declared outside the expression because v
        // may refer to it for the rest of the block.
        const rt::Variant& v = whole && !f.baseTable.empty() ? (cut = WholePart(given)) : given;
        switch (f.kind) {
            case Kind::Text:
            case Kind::Char: {
                std::string s = v.IsString() ? *v.StringPtr() : v.ToString();
                // A size of 0 or kLongSize means no limit. Text that is too long is refused, not
                // cut; both errors below carry the same number, and only the wording differs when
                // the column is known.
                if (f.definedSize > 0 && f.definedSize < kLongSize) {
                    const long n = rt::Len(s);
                    if (n > f.definedSize && !f.baseTable.empty())
                        Raise(err::kMultipleStep, kProviderSource,
                              "The column '" + f.baseTable + "." + f.baseColumn +
                                  "' holds at most " + std::to_string(f.definedSize) +
                                  " characters; the text given has " + std::to_string(n) + ".");
                    if (n > f.definedSize) RaiseMultipleStep();
                }
                // Padding comes after the length check, so it can only add spaces to text that
                // already fits.
                if (f.kind == Kind::Char) return PadChar(std::move(s), f.definedSize);
                return rt::Variant(std::move(s));
            }
            case Kind::Int16:
                return rt::Variant(v.ToInteger());
            case Kind::Int32:
                return rt::Variant(v.ToLong());
            case Kind::Int64:
                return rt::Variant(v.ToInt64());
            case Kind::UInt8: {
                const int32_t n = v.ToLong();
                // Checked while still 32 bits wide, since the cast below would turn 300 into 44
                // without a word.
                if (n < 0 || n > 255) RaiseMultipleStep();
                return rt::Variant(static_cast<uint8_t>(n));
            }
            case Kind::Bool:
                return rt::Variant(v.ToBool());
            case Kind::Decimal: {
                rt::Decimal d = v.ToDecimal();
                if (f.precision <= 0) return rt::Variant(d);
                // Brings the mantissa to exactly the field's scale so that its digits can be
                // counted. In a numeric(5,2), 123.455 becomes 123.46 with 5 digits and is kept;
                // 1234.5 becomes 1234.50 with 6 digits and is refused.
                d = d.RoundHalfAwayFromZero(f.scale).Rescaled(f.scale);
                // Digits before the point may not exceed precision - scale.
                __int128 m = d.Mantissa() < 0 ? -d.Mantissa() : d.Mantissa();
                int digits = 0;
                while (m > 0) {
                    m /= 10;
                    ++digits;
                }
                if (digits > f.precision) {
                    // A column of the database refuses it as the server did.
                    if (!f.baseTable.empty())
                        Raise(err::kDataOverflow, kProviderSource, kOverflowText);
                    RaiseMultipleStep();
                }
                return rt::Variant(d);
            }
            case Kind::Double:
                return rt::Variant(v.ToDouble());
            case Kind::Single:
                // The trip through float gives the field what a single can hold: 0.1 becomes about
                // 0.100000001490116.
                return rt::Variant(static_cast<double>(static_cast<float>(v.ToDouble())));
            case Kind::Currency:
                return rt::Variant(v.ToCurrency());
            case Kind::Date:
                return rt::Variant(v.ToDate());
            case Kind::Blob:
                // Binary data travels as the bytes of a string variant, as BlobOf builds it, so
                // other types are refused.
                if (!v.IsString()) RaiseMultipleStep();
                return v;
            case Kind::Infer:
                return v;
        }
    } catch (const rt::Error& e) {
        // These two numbers were chosen above and keep their own text. Any other rt::Error comes
        // from a conversion and is reported as the multiple-step error.
        if (e.Number() == err::kMultipleStep || e.Number() == err::kDataOverflow) throw;
        RaiseMultipleStep();
    }
    return given;
}

rt::Variant ReadColumn(sqlite3_value* v, const FieldInfo& f) {
    // SQLite lets a column hold values of a type other than its declared one, so each kind below
    // also looks at the stored type and, where they disagree, tends to return what is stored. The
    // type is read first because it is no longer defined after a conversion call.
    const int ct = sqlite3_value_type(v);
    if (ct == SQLITE_NULL) return rt::Null;
    switch (f.kind) {
        case Kind::Text:
            return TextOf(v);
        case Kind::Char: {
            rt::Variant t = TextOf(v);
            return PadChar(*t.StringPtr(), f.definedSize);
        }
        case Kind::Int16:
        case Kind::Int32:
        case Kind::Int64:
        case Kind::UInt8: {
            // A fraction stored in a whole-number column is returned as it is and not cut.
            if (ct == SQLITE_FLOAT) return rt::Variant(sqlite3_value_double(v));
            if (ct != SQLITE_INTEGER) return TextOf(v);
            const int64_t n = sqlite3_value_int64(v);
            // The declared width is used when the number fits; otherwise the next wider type takes
            // it. In a smallint column 40000 comes back as 32-bit, and 5000000000 as 64-bit.
            if (f.kind == Kind::Int16 && n >= INT16_MIN && n <= INT16_MAX)
                return rt::Variant(static_cast<int16_t>(n));
            if (f.kind == Kind::UInt8 && n >= 0 && n <= 255)
                return rt::Variant(static_cast<uint8_t>(n));
            if (f.kind != Kind::Int64 && n >= INT32_MIN && n <= INT32_MAX)
                return rt::Variant(static_cast<int32_t>(n));
            return rt::Variant(static_cast<int64_t>(n));
        }
        case Kind::Bool:
            if (ct == SQLITE_INTEGER || ct == SQLITE_FLOAT)
                return rt::Variant(sqlite3_value_double(v) != 0);
            return TextOf(v);
        case Kind::Decimal:
        case Kind::Currency: {
            // Currency has four decimals by definition. The money rows of kTypes report a scale of
            // 255, which could not serve here.
            const int scale = f.kind == Kind::Currency ? 4 : f.scale;
            try {
                rt::Decimal d;
                if (ct == SQLITE_INTEGER) {
                    d = rt::Decimal(static_cast<long long>(sqlite3_value_int64(v)));
                    // Gives a whole number the column's decimals: 12 in a numeric(15,2) reads as
                    // 12.00.
                    if (scale > 0) d = d.Rescaled(scale);
                } else if (ct == SQLITE_FLOAT) {
                    d = DecimalFromStored(sqlite3_value_double(v), scale);
                } else {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    const std::string_view t(p ? p : "",
                                             static_cast<size_t>(sqlite3_value_bytes(v)));
                    auto parsed = DecimalOfText(t);
                    // Text that is no number is handed back unchanged instead of failing the read.
                    if (!parsed) return rt::Variant(std::string(t));
                    d = parsed->Scale() == scale ? *parsed : parsed->Rescaled(scale);
                }
                if (f.kind == Kind::Currency) return rt::Variant(rt::Currency::FromDecimal(d));
                return rt::Variant(d);
            } catch (const rt::Error&) {
                // When the decimal conversions raise an error the read still yields a value, as a
                // double with a double's precision.
                return rt::Variant(sqlite3_value_double(v));
            }
        }
        case Kind::Double:
        case Kind::Single:
            // A real column returns the stored double without narrowing it, unlike CoerceToField
            // on the way in.
            if (ct == SQLITE_INTEGER || ct == SQLITE_FLOAT)
                return rt::Variant(sqlite3_value_double(v));
            return TextOf(v);
        case Kind::Date: {
            if (ct == SQLITE_INTEGER || ct == SQLITE_FLOAT)
                return rt::Variant(rt::Date::FromSerial(sqlite3_value_double(v)));
            // Parsed in place: the text is kept only when it is no date.
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const std::string_view t(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
            if (auto d = ParseIso(t)) return rt::Variant(*d);
            return rt::Variant(std::string(t));
        }
        case Kind::Blob:
            return rt::Variant(BlobOf(v));
        case Kind::Infer:
            switch (ct) {
                case SQLITE_INTEGER:
                    // Whole numbers stay 64-bit until SettleInferredFields has seen the whole
                    // column and can choose a width.
                    return rt::Variant(static_cast<int64_t>(sqlite3_value_int64(v)));
                case SQLITE_FLOAT:
                    return rt::Variant(sqlite3_value_double(v));
                case SQLITE_BLOB:
                    return rt::Variant(BlobOf(v));
                default:
                    return TextOf(v);
            }
    }
    return rt::Null;
}

rt::Variant ReadInferred(sqlite3_value* v, bool amount) {
    // With amount set, text that reads as a number becomes a Decimal, which keeps its digits
    // exact; text that does not stays text. Other stored types go through ReadColumn like any
    // expression.
    if (amount && sqlite3_value_type(v) == SQLITE_TEXT) {
        rt::Variant t = TextOf(v);
        if (auto d = DecimalOfText(*t.StringPtr())) return rt::Variant(*d);
        return t;
    }
    // A default FieldInfo has Kind::Infer, so ReadColumn goes by the stored type alone. It is
    // constant and shared by all calls.
    static const FieldInfo kExpression;
    return ReadColumn(v, kExpression);
}

// The parameter's declared type decides the form sent to SQLite, and the value's own type decides
// only when that type maps to Kind::Infer. String and blob data may be bound without a copy, so v
// must outlive the execution of the statement.
void BindValue(sqlite3_stmt* stmt, int index, const rt::Variant& v, long type) {
    if (v.IsNull() || v.IsEmpty()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    try {
        switch (KindOfType(type)) {
            case Kind::Text:
            case Kind::Char:
                BindText(stmt, index, v);
                return;
            case Kind::Int16:
            case Kind::Int32:
            case Kind::Int64:
            case Kind::UInt8:
                sqlite3_bind_int64(stmt, index, v.ToInt64());
                return;
            case Kind::Bool:
                sqlite3_bind_int(stmt, index, v.ToBool() ? 1 : 0);
                return;
            case Kind::Decimal:
            case Kind::Currency:
                BindDecimal(stmt, index, v.ToDecimal());
                return;
            case Kind::Double:
            case Kind::Single:
                sqlite3_bind_double(stmt, index, v.ToDouble());
                return;
            case Kind::Date:
                BindDate(stmt, index, v.ToDate());
                return;
            case Kind::Blob:
                // Leaves the switch and reaches the error at the end of the function.
                if (!v.IsString()) break;
                sqlite3_bind_blob(stmt, index, v.StringPtr()->data(),
                                  static_cast<int>(v.StringPtr()->size()), SQLITE_STATIC);
                return;
            case Kind::Infer:
                switch (v.Type()) {
                    case rt::VarType::Boolean:
                        sqlite3_bind_int(stmt, index, v.ToBool() ? 1 : 0);
                        return;
                    case rt::VarType::Integer:
                    case rt::VarType::Long:
                    case rt::VarType::LongLong:
                    case rt::VarType::Byte:
                        sqlite3_bind_int64(stmt, index, v.ToInt64());
                        return;
                    case rt::VarType::Single:
                    case rt::VarType::Double:
                        sqlite3_bind_double(stmt, index, v.ToDouble());
                        return;
                    case rt::VarType::Currency:
                    case rt::VarType::Decimal:
                        BindDecimal(stmt, index, v.ToDecimal());
                        return;
                    case rt::VarType::Date:
                        BindDate(stmt, index, v.ToDate());
                        return;
                    case rt::VarType::String:
                        BindText(stmt, index, v);
                        return;
                    default:
                        break;
                }
                break;
        }
    } catch (const rt::Error&) {
    }
    // Three paths meet here: a blob that is not a string, a value type with no case above, and a
    // conversion that raised rt::Error, which is swallowed so that the caller sees one error
    // number.
    Raise(err::kWrongType, "ADODB.Parameter", DescriptionOf(err::kWrongType));
}

// Binds a value only if it can go into a numeric column, and reports how it fared. Keep and
// Rewrite mean that something was bound; after Overflow or NotANumber nothing was, so the caller
// must look at the result before running the statement. The lifetime rule for v is that of
// BindValue.
Fit BindFitted(sqlite3_stmt* stmt, int index, const rt::Variant& v, long type, int p, int s) {
    if (v.IsNull() || v.IsEmpty()) {
        sqlite3_bind_null(stmt, index);
        return Fit::Keep;
    }
    // The value as BindValue would give it to the engine, then as the column takes it.
    Kind kind = KindOfType(type);
    // The same choice as BindValue makes for an untyped parameter. A date ends here because it is
    // no number, as a parameter declared as a date does further down; a type not listed stays
    // Infer and raises the wrong-type error.
    if (kind == Kind::Infer) switch (v.Type()) {
            case rt::VarType::Boolean:
                kind = Kind::Bool;
                break;
            case rt::VarType::Integer:
            case rt::VarType::Long:
            case rt::VarType::LongLong:
            case rt::VarType::Byte:
                kind = Kind::Int64;
                break;
            case rt::VarType::Single:
            case rt::VarType::Double:
                kind = Kind::Double;
                break;
            case rt::VarType::Currency:
            case rt::VarType::Decimal:
                kind = Kind::Decimal;
                break;
            case rt::VarType::String:
                kind = Kind::Text;
                break;
            case rt::VarType::Date:
                return Fit::NotANumber;
            default:
                break;
        }
    rt::Decimal d, out;
    Fit fit = Fit::NotANumber;
    try {
        switch (kind) {
            case Kind::Text:
            case Kind::Char:
                if (const std::string* t = v.StringPtr()) {
                    fit = FitText(*t, p, s, out);
                    // Text that already suits the column is bound with its own bytes and returns
                    // at once, so the binding at the end sees text only when it has to be
                    // rewritten.
                    if (fit == Fit::Keep) {
                        sqlite3_bind_text(stmt, index, t->data(), static_cast<int>(t->size()),
                                          SQLITE_STATIC);
                        return fit;
                    }
                } else {
                    const std::string text = v.ToString();
                    fit = FitText(text, p, s, out);
                    if (fit == Fit::Keep) {
                        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                                          SQLITE_TRANSIENT);
                        return fit;
                    }
                }
                break;
            case Kind::Int16:
            case Kind::Int32:
            case Kind::Int64:
            case Kind::UInt8:
                d = rt::Decimal(static_cast<long long>(v.ToInt64()));
                fit = FitDecimal(d, p, s, out);
                break;
            case Kind::Bool:
                d = rt::Decimal(v.ToBool() ? 1LL : 0LL);
                fit = FitDecimal(d, p, s, out);
                break;
            case Kind::Decimal:
            case Kind::Currency:
                d = v.ToDecimal();
                fit = FitDecimal(d, p, s, out);
                break;
            case Kind::Double:
            case Kind::Single: {
                const double x = v.ToDouble();
                // Infinity and NaN have no decimal form, so they are sorted out before the
                // conversion.
                if (!std::isfinite(x)) return Fit::NotANumber;
                try {
                    // Has a try block of its own: a finite number that cannot be made a decimal is
                    // reported as Overflow, while the outer handler would call it a wrong type.
                    d = DecimalFromStored(x, s);
                } catch (const rt::Error&) {
                    return Fit::Overflow;
                }
                fit = FitDecimal(d, p, s, out);
                break;
            }
            case Kind::Date:
            case Kind::Blob:
                return Fit::NotANumber;
            case Kind::Infer:
                Raise(err::kWrongType, "ADODB.Parameter", DescriptionOf(err::kWrongType));
        }
    } catch (const rt::Error& e) {
        // An error that already has the right number passes through; other conversion errors are
        // given that number.
        if (e.Number() == err::kWrongType) throw;
        Raise(err::kWrongType, "ADODB.Parameter", DescriptionOf(err::kWrongType));
    }
    // Keep leaves the value as it was, so d is what gets bound. With Rewrite, out already holds
    // the adjusted number.
    if (fit == Fit::Keep) out = d;
    if (fit == Fit::Keep || fit == Fit::Rewrite) BindDecimal(stmt, index, out);
    return fit;
}

// Gives a type to the columns that had none declared, once their rows are in the store. Each
// column is gone through twice: first to see which types occur, then to bring the values to the
// one type chosen. Text wins over double, double over decimal, and decimal over whole numbers.
void SettleInferredFields(RowStore& store) {
    for (size_t c = 0; c < store.fields.size(); ++c) {
        FieldInfo& f = store.fields[c];
        // Every branch below sets another kind, so a second call leaves settled columns alone.
        if (f.kind != Kind::Infer) continue;
        bool anyText = false, anyDouble = false, anyInt = false, allInt32 = true;
        bool anyDecimal = false;
        int maxScale = 0;
        // Starts at 1 so that a column of empty strings does not report size 0, which
        // CoerceToField would read as no limit.
        long maxLen = 1;
        for (const Row& r : store.rows) {
            const rt::Variant& v = r.values[c];
            switch (v.Type()) {
                case rt::VarType::String:
                    anyText = true;
                    maxLen = std::max(maxLen, rt::Len(*v.StringPtr()));
                    break;
                case rt::VarType::Double:
                    anyDouble = true;
                    break;
                case rt::VarType::Decimal:
                    anyDecimal = true;
                    maxScale = std::max(maxScale, v.ToDecimal().Scale());
                    break;
                case rt::VarType::LongLong: {
                    anyInt = true;
                    const int64_t n = v.ToInt64();
                    if (n < INT32_MIN || n > INT32_MAX) allInt32 = false;
                    break;
                }
                // Nulls have no say in the type of the column.
                default:
                    break;
            }
        }
        f.attributes = adFldIsNullable | adFldMayBeNull;
        // The second half covers a column that gave no hint, such as one that is all null or has
        // no rows; it becomes varchar with size 255.
        if (anyText || (!anyDouble && !anyInt && !anyDecimal)) {
            f.type = adVarChar;
            f.kind = Kind::Text;
            f.definedSize = anyText ? maxLen : 255;
            f.precision = f.scale = 255;
            for (Row& r : store.rows) {
                rt::Variant& v = r.values[c];
                // In a mixed column the numbers turn into text, so 7 beside "abc" becomes "7" and
                // the field's values agree with its type.
                if (v.Type() == rt::VarType::LongLong) {
                    v = rt::Variant(std::to_string(v.ToInt64()));
                } else if (v.Type() == rt::VarType::Decimal) {
                    v = rt::Variant(v.ToDecimal().ToString());
                } else if (v.Type() == rt::VarType::Double) {
                    char buf[32];
                    // Fifteen significant digits show 0.1 as "0.1", where seventeen would bring
                    // out the binary rounding. The longest result, with sign, point and exponent,
                    // fits well within 32 bytes.
                    std::snprintf(buf, sizeof buf, "%.15g", v.ToDouble());
                    v = rt::Variant(std::string(buf));
                }
            }
            continue;
        }
        f.attributes |= adFldFixed;
        if (anyDecimal && !anyDouble) {
            // An exact sum or average: numeric, as the original server typed it.
            f.type = adNumeric;
            f.kind = Kind::Decimal;
            f.definedSize = 19;
            f.precision = 38;
            // The largest scale seen, so 1.5 and 2.25 give a field of scale 2. The values keep
            // their own scales.
            f.scale = maxScale;
            for (Row& r : store.rows)
                if (r.values[c].Type() == rt::VarType::LongLong)
                    r.values[c] =
                        rt::Variant(rt::Decimal(static_cast<long long>(r.values[c].ToInt64())));
        } else if (anyDouble) {
            // A single double in the column makes all its numbers doubles, including exact
            // decimals.
            f.type = adDouble;
            f.kind = Kind::Double;
            f.definedSize = 8;
            f.precision = 15;
            f.scale = 255;
            for (Row& r : store.rows)
                if (r.values[c].Type() == rt::VarType::LongLong ||
                    r.values[c].Type() == rt::VarType::Decimal)
                    r.values[c] = rt::Variant(r.values[c].ToDouble());
        } else if (allInt32) {
            // Only whole numbers are left at this point, and the first pass found each within 32
            // bits, so the cast below loses nothing.
            f.type = adInteger;
            f.kind = Kind::Int32;
            f.definedSize = 4;
            f.precision = 10;
            f.scale = 255;
            for (Row& r : store.rows)
                if (r.values[c].Type() == rt::VarType::LongLong)
                    r.values[c] = rt::Variant(static_cast<int32_t>(r.values[c].ToInt64()));
        } else {
            // The values are 64-bit already and need no conversion.
            f.type = adBigInt;
            f.kind = Kind::Int64;
            f.definedSize = 8;
            f.precision = 19;
            f.scale = 255;
        }
    }
}

std::string IsoText(const rt::Date& d) {
    char buf[48];
    // WriteIso runs while the arguments are evaluated, before the string copies from buf, so the
    // buffer is filled in time.
    return std::string(buf, WriteIso(d, buf));
}

// Returns the length, which callers must use: the usual path writes no terminating zero. The
// parameter is a reference to the array, so sizeof gives 48 and not the size of a pointer.
size_t WriteIso(const rt::Date& d, char (&out)[48]) {
    // Whole days since 30/12/1899 and the second of the day; the civil date from the
    // days since 01/03/0000 (era arithmetic), written without printf since this runs
    // once per date value bound.
    const int64_t secs = d.Seconds();
    // Rounds down for times before the start date too, which keeps the time of day positive: -1
    // second gives day -1 and second 86399, that is 23:59:59 on 29/12/1899.
    int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    int64_t tod = secs - days * 86400;
    // Counting from 1 March puts the leap day at the end of the year, so the month lengths before
    // it do not depend on the year.
    const int64_t z = days + 693899;  // 30/12/1899 counted from 01/03/0000
    // An era is 400 years, or 146097 days, after which the calendar repeats. The correction for
    // negative z makes the division round down.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. For day 0, z is 693899, the era 4 and the
    // day of the era 109511; that gives year 299 of the era, hence 1600 + 299 = 1899.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // From March on, every five months have 153 days, so month and day follow without a table. Day
    // 304 of the year gives mp 9, which is December, and day 30.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the year that began in March but belong to the next civil year.
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    // The fixed layout below has room for four digits only, so other years are printed with
    // snprintf.
    if (year < 0 || year > 9999) {
        const int n = std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", d.Year(),
                                    d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second());
        // snprintf returns the length it wanted, or a negative number on failure; the clamp keeps
        // the result within what buf can hold.
        return static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof out) - 1));
    }
    // Fills the field from its last place, so shorter numbers get leading zeros: month 3 at
    // position 5 writes "03".
    auto put = [&](int at, int64_t v, int width) {
        for (int i = width - 1; i >= 0; --i, v /= 10) out[at + i] = static_cast<char>('0' + v % 10);
    };
    put(0, year, 4);
    out[4] = '-';
    put(5, month, 2);
    out[7] = '-';
    put(8, day, 2);
    out[10] = ' ';
    put(11, tod / 3600, 2);
    out[13] = ':';
    // Whole minutes of the day, less the full hours: second 45296 gives 754 minutes and so 34, in
    // 12:34:56.
    put(14, tod / 60 % 60, 2);
    out[16] = ':';
    put(17, tod % 60, 2);
    return 19;
}

std::optional<rt::Date> ParseIso(std::string_view s) {
    // "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" or with "T", optionally ".fff".
    if (s.size() >= 10 && AllDigits(s, 0, 4) && s[4] == '-' && AllDigits(s, 5, 2) && s[7] == '-' &&
        AllDigits(s, 8, 2)) {
        // The length and digit checks above come first, which is what lets these positions be read
        // without further tests.
        const int y = Digits2(s.data()) * 100 + Digits2(s.data() + 2);
        const int m = Digits2(s.data() + 5), d = Digits2(s.data() + 8);
        int hh = 0, mi = 0, ss = 0;
        bool ok = s.size() == 10;
        if (s.size() >= 19 && (s[10] == ' ' || s[10] == 'T') && AllDigits(s, 11, 2) &&
            s[13] == ':' && AllDigits(s, 14, 2) && s[16] == ':' && AllDigits(s, 17, 2)) {
            hh = Digits2(s.data() + 11);
            mi = Digits2(s.data() + 14);
            ss = Digits2(s.data() + 17);
            // s[19] is read only when the text is longer than 19 characters. The fraction must be
            // all digits but is then dropped, so 12:00:00.997 reads as 12:00:00.
            ok = s.size() == 19 || (s[19] == '.' && AllDigits(s, 20, s.size() - 20));
        }
        if (ok && hh < 24 && mi < 60 && ss < 60) {
            // Rows read together mostly share their days: the last day's start is kept.
            thread_local char lastDay[10] = {};
            // Belongs with lastDay: both are kept per thread, so no lock is needed.
            thread_local rt::Date lastStart;
            const int64_t time = hh * 3600 + mi * 60 + ss;
            // A match skips the validity check, because only days that passed it are stored. The
            // zero bytes lastDay starts with cannot equal ten characters that begin with digits.
            if (std::memcmp(lastDay, s.data(), 10) == 0) return lastStart.AddSeconds(time);
            if (!rt::Date::IsValid(y, m, d)) return std::nullopt;
            lastStart = rt::Date(y, m, d);
            // The key is written after the date, so lastDay does not name a day whose start has
            // not been set.
            std::memcpy(lastDay, s.data(), 10);
            return lastStart.AddSeconds(time);
        }
        // The shape was right but the time was not, as in 24:00:00, so the answer is final. Other
        // shapes, such as a time without seconds, go on to the runtime's parser.
        if (ok) return std::nullopt;
    }
    return rt::Date::TryParseIso(s);
}

// Recovers the decimal that a stored double stands for. 12.34 at scale 2 is scaled to about 1234,
// rounded, and built from mantissa 1234. If the scaled number is not whole within rounding error,
// as 12.345 at scale 2 is not, the slower conversion decides.
rt::Decimal DecimalFromStored(double d, int scale) {
    if (scale >= 0 && scale <= 15 && std::isfinite(d)) {
        const double m = d * kPow10[scale];
        // Below 1e15 a double still holds every whole number, and the mantissa keeps to fifteen
        // digits.
        if (std::fabs(m) < 1e15) {
            const double r = std::nearbyint(m);
            // The tolerance is relative and a little over one rounding step of a double. Where r
            // is 0 it would be nothing, so only a true zero is taken: 0.001 at scale 2 goes the
            // slower way.
            if (r == 0 ? m == 0 : std::fabs(m - r) <= std::fabs(r) * 3e-16)
                return rt::Decimal::FromParts(static_cast<__int128>(r), scale);
        }
    }
    rt::Decimal x = rt::Decimal::FromDouble(d);
    // A negative scale asks for the number with whatever scale the conversion gives it.
    return scale >= 0 ? x.Rescaled(scale) : x;
}

std::optional<double> ExactDouble(const rt::Decimal& d) {
    const __int128 m = d.Mantissa();
    // Up to 2^53 every whole number is exact in a double, and so is the power of ten, so the one
    // division gives the double nearest to the decimal: 1250 at scale 2 gives 12.5. Beyond these
    // limits both could be rounded, and the result is empty.
    constexpr __int128 kLimit = static_cast<__int128>(1) << 53;
    if (m > -kLimit && m < kLimit && d.Scale() <= 22)
        return static_cast<double>(static_cast<int64_t>(m)) / kPow10[d.Scale()];
    return std::nullopt;
}

namespace {
// Spaces at the end do not count in comparisons, so a char value padded by PadChar equals the same
// text unpadded. Tabs and other blanks do count.
std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
// std::string::compare promises only the sign of its result; this brings it to the -1, 0 or 1 that
// CompareText returns elsewhere.
int Sign(int x) {
    return x < 0 ? -1 : (x > 0 ? 1 : 0);
}
}  // namespace

// Orders texts without regard to case or trailing spaces, so 0 does not mean equal bytes.
// EqualsNoCase must give the same verdict on equality, so a change to the folding belongs in both.
int CompareText(std::string_view a, std::string_view b) {
    a = TrimEnd(a);
    b = TrimEnd(b);
    // The same bytes are the same text (an index's searches mostly meet equal keys).
    if (a == b) return 0;
    // Equal ASCII bytes compare equal folded too: skipped without folding (keys often
    // share a long prefix).
    const size_t common = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < common && a[i] == b[i] && static_cast<unsigned char>(a[i]) < 0x80) ++i;
    for (; i < a.size() && i < b.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80) {
            // The bytes before i were ASCII in both texts, so i stands at the start of a character
            // and the cut splits none. The whole rest is folded at once and decides the order.
            const std::string ua = rt::UCase(a.substr(i)), ub = rt::UCase(b.substr(i));
            return Sign(ua.compare(ub));
        }
        // ASCII folding of our own: the order of an index must not follow the C locale.
        const int ua = ca >= 'a' && ca <= 'z' ? ca - 32 : ca;
        const int ub = cb >= 'a' && cb <= 'z' ? cb - 32 : cb;
        // Folding is to upper case, so '_' sorts after the letters; folding to lower case would
        // put it before them and change the order.
        if (ua != ub) return ua < ub ? -1 : 1;
    }
    // One text is the beginning of the other here, and the shorter comes first.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // CompareText's own walk, stopping at the first difference: while both texts are
    // ASCII it decides alone (most field-name lookups); at another character it asks
    // CompareText.
    a = TrimEnd(a);
    b = TrimEnd(b);
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80) return CompareText(a, b) == 0;
        const int ua = ca >= 'a' && ca <= 'z' ? ca - 32 : ca;
        const int ub = cb >= 'a' && cb <= 'z' ? cb - 32 : cb;
        if (ua != ub) return false;
    }
    // Past the common part CompareText goes by length alone as well, so the answers agree even if
    // the longer text goes on with other characters.
    return a.size() == b.size();
}

// Nulls and Empty come first and equal each other. The other pairs are compared as numbers, dates
// or text, in that order of preference, and a conversion that raises rt::Error falls back to text
// instead of failing the comparison.
int CompareValues(const rt::Variant& a, const rt::Variant& b) {
    const bool na = a.IsNull() || a.IsEmpty(), nb = b.IsNull() || b.IsEmpty();
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    try {
        if (a.IsNumericType() && b.IsNumericType()) {
            const bool dbl = a.Type() == rt::VarType::Double || a.Type() == rt::VarType::Single ||
                             b.Type() == rt::VarType::Double || b.Type() == rt::VarType::Single;
            // One floating value makes the comparison floating. Otherwise both sides go through
            // Decimal, so amounts and large whole numbers are compared exactly.
            if (dbl) {
                const double x = a.ToDouble(), y = b.ToDouble();
                return x < y ? -1 : (x > y ? 1 : 0);
            }
            const auto c = a.ToDecimal() <=> b.ToDecimal();
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (a.Type() == rt::VarType::Date || b.Type() == rt::VarType::Date) {
            const auto c = a.ToDate() <=> b.ToDate();
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (a.IsString() && b.IsNumericType()) {
            // Text that reads as a number is compared as one: "10" against 9 gives 1, where a text
            // comparison would give -1. Text that does not is compared as text below.
            if (auto x = rt::Decimal::TryParse(rt::Trim(*a.StringPtr()))) {
                const auto c = *x <=> b.ToDecimal();
                return c < 0 ? -1 : (c > 0 ? 1 : 0);
            }
        }
        // The swapped call has the string first and so does not swap again; the sign is turned
        // back here.
        if (b.IsString() && a.IsNumericType()) return -CompareValues(b, a);
    } catch (const rt::Error&) {
    }
    return CompareText(a.ToString(), b.ToString());
}

}  // namespace ado::detail
