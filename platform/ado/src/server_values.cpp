// Values between the layer and the database server: parameters as sent, columns as read,
// and the fields of a result.
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "rt/text.h"
#include "server_engine.h"
#include "server_values.h"
#include "whole.h"

namespace ado::detail {

namespace {

// Pads fixed-width text with blanks up to its defined size. Length is counted by rt::Len, and each
// blank appended counts as one. A size of zero or less, or of 1048576 and more, leaves the text as
// it came, and text already longer than the size is not cut.
rt::Variant Padded(std::string s, long size) {
    if (size > 0 && size < 1 << 20) {
        const long n = rt::Len(s);
        if (n < size) s.append(static_cast<size_t>(size - n), ' ');
    }
    return rt::Variant(std::move(s));
}

// Reads a signed integer of the given width in network byte order. The width must be 1 to 8 and
// that many bytes must be readable at p: nothing is checked here, and a width of 0 would shift by
// 64, which is undefined.
int64_t BigEndian(const char* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    // Sign-extended from its width.
    const int shift = 64 - 8 * bytes;
    // Moves the value's top bit to bit 63, then shifts back arithmetically so the sign fills the
    // upper bits. The two bytes FF FE give v = 0xFFFE and shift = 48, and come out as -2 rather
    // than 65534.
    return static_cast<int64_t>(v << shift) >> shift;
}

// Seconds from the runtime's day 0 (30/12/1899) to the server's (01/01/2000).
constexpr int64_t kServerEpoch = 36526LL * 86400;

// The server's numeric in binary form as an exact decimal, when it fits one.
std::optional<rt::Decimal> NumericValue(std::string_view b) {
    // Four 16-bit words lead the value: the number of base-10000 digits, the weight (power of
    // 10000) of the first one, the sign and the count of decimals shown. The digits follow from
    // byte 8, two bytes each.
    const int ndigits = static_cast<int>(BigEndian(b.data(), 2));
    const int weight = static_cast<int>(BigEndian(b.data() + 2, 2));
    const unsigned sign = static_cast<unsigned>(BigEndian(b.data() + 4, 2)) & 0xFFFF;
    const int dscale = static_cast<int>(BigEndian(b.data() + 6, 2));
    // NaN has no decimal form, and a scale above kMaxScale does not fit one. ReadBinary answers an
    // empty result by going through NumericText instead.
    if (sign == 0xC000 || dscale > rt::Decimal::kMaxScale) return std::nullopt;
    const __int128 limit = static_cast<__int128>(1) << 120;
    __int128 n = 0;
    for (int i = 0; i < ndigits; ++i) {
        if (n > limit) return std::nullopt;
        n = n * 10000 + BigEndian(b.data() + 8 + 2 * i, 2);
    }
    // n is the value times 10^(4 * (ndigits - 1 - weight)); the mantissa is the value
    // times 10^dscale.
    const int places = 4 * (ndigits - 1 - weight);
    // Runs when the digits end before dscale, since trailing zero groups are not sent. 10000 comes
    // as the single digit 1 with weight 1, so places is -4 and four multiplications restore it.
    // Zero has no digits at all and stays 0.
    for (int k = places; k < dscale; ++k) {
        if (n > limit) return std::nullopt;
        n *= 10;
    }
    for (int k = dscale; k < places; ++k) n /= 10;  // zeros the server left out
    return rt::Decimal::FromParts(sign == 0x4000 ? -n : n, dscale);
}

// Its text, as the server writes it ("-12.50").
std::string NumericText(std::string_view b) {
    const int ndigits = static_cast<int>(BigEndian(b.data(), 2));
    const int weight = static_cast<int>(BigEndian(b.data() + 2, 2));
    const unsigned sign = static_cast<unsigned>(BigEndian(b.data() + 4, 2)) & 0xFFFF;
    const int dscale = static_cast<int>(BigEndian(b.data() + 6, 2));
    if (sign == 0xC000) return "NaN";
    std::string digits;  // every decimal digit from 10^(4 * weight + 3) down
    for (int i = 0; i < ndigits; ++i) {
        char four[8];
        // Each group must keep its leading zeros to hold its place: 5 is written "0005".
        std::snprintf(four, sizeof four, "%04d",
                      static_cast<int>(BigEndian(b.data() + 8 + 2 * i, 2)));
        digits += four;
    }
    // How many of the digits stand before the decimal point. It is 0 or negative for values below
    // 1: 0.05 has weight -1 and digits "0500", so the fraction starts at index 0 and reads "05".
    const int intDigits = 4 * (weight + 1);
    auto digit = [&](int at) {
        // Positions outside the digits received read as zero: negative ones are zeros right after
        // the decimal point, those past the end are trailing groups the server did not send.
        return at >= 0 && at < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(at)]
                                                               : '0';
    };
    std::string whole;
    for (int k = 0; k < intDigits; ++k) whole += digit(k);
    // The first group is padded to four places, so "0012" loses its zeros here. When nothing but
    // zeros is left, or no integer digits at all, a single "0" stands before the point.
    const size_t nz = whole.find_first_not_of('0');
    std::string text =
        (sign == 0x4000 ? "-" : "") + (nz == std::string::npos ? "0" : whole.substr(nz));
    if (dscale > 0) {
        text += '.';
        for (int k = 0; k < dscale; ++k) text += digit(intDigits + k);
    }
    return text;
}

}  // namespace

// std::to_chars without a precision writes the shortest text that reads back as the same double
// and ignores the locale, so the decimal mark is a point everywhere. That text is far shorter than
// the buffer.
std::string DoubleText(double d) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// Writes the server's hex notation for bytea: the bytes 41 0A become \x410a. The loop variable is
// unsigned so that bytes from 0x80 up give a valid index after the shift.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out = "\\x";
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The reverse of Hex. Text without the \x prefix is returned unchanged, and a last digit without a
// partner is ignored.
std::string Unhex(std::string_view s) {
    std::string out;
    if (s.size() < 2 || s[0] != '\\' || s[1] != 'x') return std::string(s);
    auto v = [](char c) {
        // Setting bit 32 turns an upper-case letter into its lower-case one, so 'F' and 'f' both
        // give 15.
        return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 32) - 'a' + 10;
    };
    for (size_t i = 2; i + 1 < s.size(); i += 2)
        out += static_cast<char>(v(s[i]) * 16 + v(s[i + 1]));
    return out;
}

// A value of a column as the server wrote it, as the field takes it.
rt::Variant ReadText(std::string_view t, const FieldInfo& f, unsigned type) {
    // Takes the text only if all of it is an integer within 64 bits. "12.0", an empty text or a
    // number out of range gives nothing, and the callers then hand back the text itself.
    auto whole = [&]() -> std::optional<int64_t> {
        int64_t n = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), n);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
        return n;
    };
    switch (f.kind) {
        case Kind::Text:
            return rt::Variant(std::string(t));
        case Kind::Char:
            return Padded(std::string(t), f.definedSize);
        case Kind::Int16:
        case Kind::Int32:
        case Kind::Int64:
        case Kind::UInt8: {
            const auto n = whole();
            if (!n) return rt::Variant(std::string(t));
            // A value that does not fit the declared kind is widened rather than cut: 70000 in an
            // Int16 field comes back as a 32-bit integer, and one beyond 32 bits as a 64-bit
            // integer. Int64 fields get 64 bits whatever the value. ReadBinary keeps the same
            // ladder, so both forms yield the same variant type.
            if (f.kind == Kind::Int16 && *n >= INT16_MIN && *n <= INT16_MAX)
                return rt::Variant(static_cast<int16_t>(*n));
            if (f.kind == Kind::UInt8 && *n >= 0 && *n <= 255)
                return rt::Variant(static_cast<uint8_t>(*n));
            if (f.kind != Kind::Int64 && *n >= INT32_MIN && *n <= INT32_MAX)
                return rt::Variant(static_cast<int32_t>(*n));
            return rt::Variant(static_cast<int64_t>(*n));
        }
        case Kind::Bool:
            // A field described as Bool may be stored as a number, so "0" counts as false beside
            // "f" and the empty text, and "1" as true.
            return rt::Variant(t == "t" || (t != "f" && t != "0" && !t.empty()));
        case Kind::Decimal:
        case Kind::Currency: {
            auto d = DecimalOfText(t);
            if (!d) return rt::Variant(std::string(t));
            const int scale = f.kind == Kind::Currency ? 4 : f.scale;
            // The value takes the scale of the field, not the one it was written with: at scale 2,
            // "12.5" becomes 12.50. Currency has four decimals regardless of the declaration.
            if (d->Scale() != scale) d = d->Rescaled(scale);
            if (f.kind == Kind::Currency) return rt::Variant(rt::Currency::FromDecimal(*d));
            return rt::Variant(*d);
        }
        case Kind::Double:
        case Kind::Single:
            // The view need not end in a zero byte, which strtod relies on, hence the copy into a
            // string.
            return rt::Variant(std::strtod(std::string(t).c_str(), nullptr));
        case Kind::Date:
            if (auto d = ParseIso(t)) return rt::Variant(*d);
            return rt::Variant(std::string(t));
        case Kind::Blob:
            return rt::Variant(Unhex(t));
        case Kind::Infer:
            // No declared type is known for this field, so the server's own type decides. Integers
            // of each width become 64-bit here, and what cannot be parsed, or has a type not
            // listed, stays text.
            switch (type) {
                case kInt2:
                case kInt4:
                case kInt8:
                    if (auto n = whole()) return rt::Variant(static_cast<int64_t>(*n));
                    break;
                case kNumeric:
                    if (auto d = DecimalOfText(t)) return rt::Variant(*d);
                    break;
                case kFloat4:
                case kFloat8:
                    return rt::Variant(std::strtod(std::string(t).c_str(), nullptr));
                case kBool:
                    return rt::Variant(t == "t");
                case kBytea:
                    return rt::Variant(Unhex(t));
                case kTimestamp:
                case kDate:
                    if (auto d = ParseIso(t)) return rt::Variant(*d);
                    break;
                default:
                    break;
            }
            return rt::Variant(std::string(t));
    }
    return rt::Null;
}

// Results of a statement whose columns are all of these types come in the server's binary
// form, which needs no parsing; each gives the value its text would (float4 is left out:
// its text is the shortest that reads back as a float, not as a double).
bool BinaryType(unsigned type) {
    switch (type) {
        case kBool:
        case kBytea:
        case kInt8:
        case kInt2:
        case kInt4:
        case kText:
        case kFloat8:
        case kBpchar:
        case kVarchar:
        case kDate:
        case kTimestamp:
        case kNumeric:
            return true;
        default:
            return false;
    }
}

// A value of a column in the server's binary form, as ReadText would give its text.
rt::Variant ReadBinary(std::string_view b, const FieldInfo& f, unsigned type) {
    switch (type) {
        case kInt2:
        case kInt4:
        case kInt8: {
            // The length of the value, 2, 4 or 8 bytes, gives the width, so one case serves the
            // three integer types.
            const int64_t n = BigEndian(b.data(), static_cast<int>(b.size()));
            switch (f.kind) {
                case Kind::Int16:
                    if (n >= INT16_MIN && n <= INT16_MAX)
                        return rt::Variant(static_cast<int16_t>(n));
                    break;
                case Kind::UInt8:
                    if (n >= 0 && n <= 255) return rt::Variant(static_cast<uint8_t>(n));
                    break;
                case Kind::Bool:
                    return rt::Variant(n != 0);
                case Kind::Int32:
                case Kind::Int64:
                case Kind::Infer:
                    break;
                default:
                    // Text, decimal, date and the other kinds take the number by way of its
                    // decimal text.
                    return ReadText(std::to_string(n), f, type);
            }
            if (f.kind == Kind::Infer || f.kind == Kind::Int64) return rt::Variant(n);
            if (n >= INT32_MIN && n <= INT32_MAX) return rt::Variant(static_cast<int32_t>(n));
            return rt::Variant(n);
        }
        case kNumeric: {
            std::optional<rt::Decimal> d = NumericValue(b);
            // NaN and values too large for a decimal arrive here as an empty result, and go on as
            // text just like numerics read into a field of another kind.
            if (!d ||
                (f.kind != Kind::Decimal && f.kind != Kind::Currency && f.kind != Kind::Infer))
                return ReadText(NumericText(b), f, type);
            if (f.kind == Kind::Infer) return rt::Variant(*d);
            const int scale = f.kind == Kind::Currency ? 4 : f.scale;
            if (d->Scale() != scale) d = d->Rescaled(scale);
            if (f.kind == Kind::Currency) return rt::Variant(rt::Currency::FromDecimal(*d));
            return rt::Variant(*d);
        }
        case kFloat8: {
            // BigEndian only puts the eight bytes in order here; memcpy then reinterprets the bits
            // as a double without converting the number.
            const uint64_t bits = static_cast<uint64_t>(BigEndian(b.data(), 8));
            double v;
            std::memcpy(&v, &bits, sizeof v);
            if (f.kind == Kind::Double || f.kind == Kind::Single || f.kind == Kind::Infer)
                return rt::Variant(v);
            return ReadText(DoubleText(v), f, type);
        }
        case kBool:
            if (f.kind == Kind::Bool || f.kind == Kind::Infer) return rt::Variant(b[0] != 0);
            return ReadText(b[0] ? "t" : "f", f, type);
        case kTimestamp:
        case kDate: {
            int64_t seconds;
            if (type == kDate) {
                const int64_t days = BigEndian(b.data(), 4);
                // The server keeps the two ends of the integer range for its infinite dates. They
                // must be caught before any arithmetic, since they name no real day.
                if (days == INT32_MAX || days == INT32_MIN)
                    return ReadText(days > 0 ? "infinity" : "-infinity", f, type);
                seconds = days * 86400;
            } else {
                const int64_t us = BigEndian(b.data(), 8);
                if (us == INT64_MAX || us == INT64_MIN)
                    return ReadText(us > 0 ? "infinity" : "-infinity", f, type);
                // Rounds down, where plain division would round towards zero, so that the
                // remainder is never negative before 2000 either. For us = -1, seconds is -1 and
                // the fraction 999999: 31/12/1999 23:59:59.999999. INT64_MIN, which cannot be
                // negated, has already left above.
                seconds = us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
                if (us % 1000000 != 0) {
                    // A fraction of a second: its text, as the server writes it.
                    char frac[8];
                    std::snprintf(frac, sizeof frac, ".%06lld",
                                  static_cast<long long>(us - seconds * 1000000));
                    // The remainder lies between 1 and 999999, so the point, six digits and the
                    // closing zero byte just fill frac. Because it is not zero, stripping the
                    // trailing zeros stops within the fraction: 500000 becomes ".5".
                    std::string t = IsoText(rt::Date::FromSeconds(seconds + kServerEpoch)) + frac;
                    while (t.back() == '0') t.pop_back();
                    return ReadText(t, f, type);
                }
            }
            const rt::Date d = rt::Date::FromSeconds(seconds + kServerEpoch);
            if (f.kind == Kind::Date || f.kind == Kind::Infer) return rt::Variant(d);
            // A date has no time of day, so only the ten characters of the day are passed on.
            return ReadText(type == kDate ? IsoText(d).substr(0, 10) : IsoText(d), f, type);
        }
        case kBytea:
            if (f.kind == Kind::Blob || f.kind == Kind::Infer) return rt::Variant(std::string(b));
            // Other kinds see the hex notation, just as they would had the result come in text
            // form.
            return ReadText(Hex(std::string(b)), f, type);
        default:  // text of any kind
            return ReadText(b, f, type);
    }
}

// Turns a parameter into text plus the server type it is sent as. The declared type picks the
// form; if it says nothing, the variant's own type does. Null and Empty return at once, with
// neither text nor type set.
ServerEngine::Value ServerEngine::ValueOf(const rt::Variant& v, long type) {
    Value out;
    if (v.IsNull() || v.IsEmpty()) return out;
    out.null = false;
    Kind kind = KindOfType(type);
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
            case rt::VarType::Date:
                kind = Kind::Date;
                break;
            case rt::VarType::String:
                kind = Kind::Text;
                break;
            default:
                Raise(err::kWrongType, "ADODB.Parameter", DescriptionOf(err::kWrongType));
        }
    try {
        switch (kind) {
            case Kind::Text:
            case Kind::Char:
                out.text = v.IsString() ? *v.StringPtr() : v.ToString();
                out.type = kText;
                break;
            case Kind::Int16:
            case Kind::Int32:
            case Kind::Int64:
            case Kind::UInt8:
                // Integers of each declared width travel as 64-bit, so the value is not narrowed
                // on this side.
                out.text = std::to_string(v.ToInt64());
                out.type = kInt8;
                break;
            case Kind::Bool:
                // Truth values go as the numbers 1 and 0 of type int2, not as the server's
                // boolean.
                out.text = v.ToBool() ? "1" : "0";
                out.type = kInt2;
                break;
            case Kind::Decimal:
            case Kind::Currency:
                out.text = v.ToDecimal().ToString();
                out.type = kNumeric;
                break;
            case Kind::Double:
            case Kind::Single:
                out.text = DoubleText(v.ToDouble());
                out.type = kFloat8;
                break;
            case Kind::Date:
                out.text = IsoText(v.ToDate());
                out.type = kTimestamp;
                break;
            case Kind::Blob:
                // Bytes are carried in a string variant; another type is refused. The throw is
                // caught just below and so raises the same error as a failed conversion.
                if (!v.IsString()) throw rt::Error(err::kWrongType, "", "");
                out.text = Hex(*v.StringPtr());
                out.type = kBytea;
                break;
            case Kind::Infer:
                break;
        }
    } catch (const rt::Error&) {
        Raise(err::kWrongType, "ADODB.Parameter", DescriptionOf(err::kWrongType));
    }
    return out;
}

// Builds one field per visible column. sources receives, for each field, its column number in the
// result; the two part ways once a hidden column is skipped, so values must be fetched through
// sources. The catalogue in tables_ has to be up to date before the call.
std::vector<FieldInfo> ServerEngine::Describe(PGresult* res, const Prepared& p,
                                              std::vector<int>& sources) {
    std::vector<FieldInfo> fields;
    sources.clear();
    const bool rowidNamed = std::any_of(p.st.selectNames.begin(), p.st.selectNames.end(),
                                        [](const auto& n) { return n.first == "rowid"; });
    const int n = PQnfields(res);
    for (int i = 0; i < n; ++i) {
        const std::string name = PQfname(res, i);
        const unsigned table = PQftable(res, i);
        const int col = PQftablecol(res, i);
        FieldInfo f;
        const Column* base = nullptr;
        // The server gives table 0 for a computed column and counts table columns from 1, hence
        // the -1 below. An entry with an empty name, or a number beyond the known columns, is
        // treated like a computed column.
        if (table != 0 && col > 0) {
            auto it = tables_.find(table);
            if (it != tables_.end() && static_cast<size_t>(col) <= it->second.columns.size() &&
                !it->second.columns[static_cast<size_t>(col) - 1].name.empty())
                base = &it->second.columns[static_cast<size_t>(col) - 1];
        }
        // The insertion order of a keyless table is no column of the program's: only a
        // query that names it gets it.
        if (base && base->hidden && !rowidNamed) continue;
        const unsigned type = PQftype(res, i);
        // The declared type from the catalogue wins over the server's type, as it holds what the
        // program wrote. Without a table column only dates and booleans are described here; other
        // types keep the default FieldInfo.
        if (base) {
            f = DescribeDeclType(base->declared);
            f.baseTable = base->table;
            f.baseColumn = base->name;
            f.key = base->key > 0;
            f.attributes |= adFldUpdatable;
        } else if (type == kTimestamp || type == kDate) {
            f = DescribeDeclType("datetime");
        } else if (type == kBool) {
            f = DescribeDeclType("bit");
        }
        f.name = name;
        bool named = false;
        // The server folds unquoted names to lower case, so the spelling is taken from the select
        // list. Failing that, as for "*", the catalogue's spelling serves, but only if it is the
        // same name apart from case; an alias is thus never replaced.
        for (const auto& [lower, written] : p.st.selectNames)
            if (lower == name) {
                f.name = written;
                named = true;
                break;
            }
        if (!named && base && EqualsNoCase(base->name, name)) f.name = base->name;
        // A computed column may always be Null. A table column is exempt if declared NOT NULL or
        // part of the key.
        if (!base || (!base->notNull && base->key == 0))
            f.attributes |= adFldIsNullable | adFldMayBeNull;
        if (f.kind == Kind::Infer) f.type = adEmpty;
        fields.push_back(std::move(f));
        sources.push_back(i);
    }
    return fields;
}

// Fills a row store from a result and keeps in p what the next run can use again: the field
// descriptions, their sources, the shape they were made for and whether to ask for binary form.
std::shared_ptr<RowStore> ServerEngine::ReadRows(PGresult* res, Prepared& p) {
    auto store = std::make_shared<RowStore>();
    std::vector<std::array<unsigned, 4>> shape(static_cast<size_t>(PQnfields(res)));
    bool unknown = false;    // a column of a table the catalogue does not hold
    bool fromTable = false;  // a column read from a table: described from the catalogue
    for (size_t c = 0; c < shape.size(); ++c) {
        const int ci = static_cast<int>(c);
        // Table, column number, type and type modifier of each column. If these four are unchanged
        // and the catalogue is too, the earlier descriptions still hold.
        shape[c] = {PQftable(res, ci), static_cast<unsigned>(PQftablecol(res, ci)),
                    PQftype(res, ci), static_cast<unsigned>(PQfmod(res, ci))};
        fromTable |= shape[c][0] != 0;
        if (shape[c][0] != 0 && !tables_.count(shape[c][0]) && !missing_.count(shape[c][0]))
            unknown = true;
    }
    const bool current = p.fieldsSchema == catalogueVersion_ && catalogueVersion_ >= 0;
    if (current && p.shape == shape) {
        store->fields = p.fields;
    } else {
        p.sources.clear();
        // Described at this catalogue but shaped otherwise now, or from a table it does not
        // hold: another connection changed the schema meanwhile. A result of no table's
        // columns (a function's, a computed one) needs no catalogue.
        if (fromTable && (catalogueVersion_ < 0 || unknown || (current && p.shape != shape)))
            LoadCatalogue();
        // Tables still not found are remembered, so that they do not count as unknown and cause a
        // reload at each new result.
        for (const auto& col : shape)
            if (col[0] != 0 && !tables_.count(col[0])) missing_.insert(col[0]);
        store->fields = Describe(res, p, p.sources);
        // Copied before any row is read: SettleInferredFields later changes only the store's
        // fields, so each run settles them anew from its own rows.
        p.fields = store->fields;
        // Taken after the possible LoadCatalogue, so that it names the catalogue Describe really
        // used.
        p.fieldsSchema = catalogueVersion_;
        p.shape = std::move(shape);
    }
    const int rows = PQntuples(res);
    const std::vector<int>& sources = p.sources;
    const std::vector<FieldInfo>& fields = store->fields;
    std::vector<unsigned> types(store->fields.size());
    for (size_t c = 0; c < types.size(); ++c) types[c] = PQftype(res, sources[c]);
    // One format is requested for a whole result, so the first column speaks for all of them.
    const bool binary = PQnfields(res) > 0 && PQfformat(res, 0) == 1;
    // The next run of the statement asks for the binary form when every column has one.
    p.binary = true;
    // Hidden columns count too: they are left out of the fields but still travel in the result.
    for (int c = 0; c < PQnfields(res); ++c)
        if (!BinaryType(PQftype(res, c))) p.binary = false;
    store->rows.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        store->AddRowWith(RowState::Unchanged, [&](size_t c) -> rt::Variant {
            const int ci = sources[c];
            // A binary value often begins with a zero byte, such as the int4 value 5 (00 00 00
            // 05), so the first byte alone does not prove a Null.
            const char* v = PQgetvalue(res, r, ci);
            // A Null reads as "": only an empty value needs asking.
            if (*v == '\0' && PQgetisnull(res, r, ci)) return rt::Null;
            // The length comes from the server's result because binary values may contain zero
            // bytes.
            const std::string_view t(v, static_cast<size_t>(PQgetlength(res, r, ci)));
            return binary ? ReadBinary(t, fields[c], types[c]) : ReadText(t, fields[c], types[c]);
        });
    // Has to come last, since it works on the store once its rows are in.
    SettleInferredFields(*store);
    return store;
}

}  // namespace ado::detail
