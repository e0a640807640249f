// The saved form of a record set:
//   <recordset version="1">
//     <fields><field name="ID" type="200" size="16" precision="255" scale="255" attributes="100"/>…
//     <rows><row><v t="8">ABC</v><v t="1"/>…</row>…</rows>
//   </recordset>
// Each value carries its variant type (t); text that XML cannot hold as it is (control
// characters, invalid UTF-8) is written in base64 (enc="base64").
#include "persist.h"

#include <unistd.h>

#include <expat.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <pugixml.hpp>

#include "files.h"
#include "rt/encoding.h"
#include "rt/text.h"

namespace ado::detail {

namespace {

constexpr std::string_view kSource = "ADODB.Recordset";

// Control characters count even where XML allows them: a raw carriage return, for one, would come
// back from a parser as a line feed. An empty text needs no base64.
bool NeedsBase64(std::string_view s) {
    // Read as unsigned, because with a signed char the bytes of "é" (C3 A9) would be negative,
    // fall below 0x20 and send every non-ASCII text to base64.
    for (unsigned char c : s)
        if (c < 0x20) return true;
    return !rt::IsValidUtf8(s);
}

// Shortest text that reads back to the same double, independent of the locale: 0.1 gives "0.1",
// not 17 digits. The longest such text has 24 characters, so the buffer of 32 always suffices and
// the result's error code needs no check.
std::string DoubleText(double d) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// Appends one <v> for the value, its type first, since ReadValue chooses the conversion by that
// number. The text forms here and the parsing there are a pair: changing one without the other
// breaks files already saved.
void WriteValue(pugi::xml_node row, const rt::Variant& v) {
    pugi::xml_node n = row.append_child("v");
    n.append_attribute("t") = static_cast<int>(v.Type());
    std::string text;
    switch (v.Type()) {
        case rt::VarType::Empty:
        case rt::VarType::Null:
            // Empty and Null are told apart by the type alone, so the element stays without text.
            return;
        case rt::VarType::Boolean:
            text = v.ToBool() ? "1" : "0";
            break;
        case rt::VarType::Double:
        case rt::VarType::Single:
            text = DoubleText(v.ToDouble());
            break;
        case rt::VarType::Currency:
        case rt::VarType::Decimal:
            // Goes through Decimal and not through a double, so the digits of an amount are kept
            // exactly.
            text = v.ToDecimal().ToString();
            break;
        case rt::VarType::Date:
            text = IsoText(v.ToDate());
            break;
        case rt::VarType::String:
            text = *v.StringPtr();
            break;
        case rt::VarType::Object:
            // An object has no saved form. This raises while the tree is still being built, before
            // SaveRecordset has written any file.
            Raise(err::kWrongType, kSource, DescriptionOf(err::kWrongType));
        default:
            text = std::to_string(v.ToInt64());
            break;
    }
    // Tested on the finished text of any type, though in practice it matters for strings. It must
    // come before set_value, which takes a C string: "a\0b" would be cut to "a", but its base64
    // form holds no zero byte.
    if (NeedsBase64(text)) {
        n.append_attribute("enc") = "base64";
        text = rt::Base64Encode(text);
    }
    n.append_child(pugi::node_pcdata).set_value(text.c_str());
}

[[noreturn]] void BadFile(const std::filesystem::path& path) {
    Raise(err::kFail, kSource,
          "Recordset cannot be created. Source XML is incomplete or invalid: " + path.string());
}

// A value from its type attribute (nullptr when absent) and its text.
rt::Variant ReadValue(const char* type, std::string text, bool base64,
                      const std::filesystem::path& path) {
    // The number in the file is cast unchecked; one that matches no case below ends in BadFile.
    const auto t =
        static_cast<rt::VarType>(type ? std::atoi(type) : static_cast<int>(rt::VarType::Null));
    if (base64) text = rt::Base64Decode(text);
    try {
        switch (t) {
            case rt::VarType::Empty:
                return {};
            case rt::VarType::Null:
                return rt::Null;
            case rt::VarType::Boolean:
                // Only "1" is true; any other text reads as False and is not refused.
                return rt::Variant(text == "1");
            case rt::VarType::Integer:
                return rt::Variant(static_cast<int16_t>(std::stol(text)));
            case rt::VarType::Long:
                return rt::Variant(static_cast<int32_t>(std::stol(text)));
            case rt::VarType::Byte:
                return rt::Variant(static_cast<uint8_t>(std::stol(text)));
            case rt::VarType::LongLong:
                return rt::Variant(static_cast<int64_t>(std::stoll(text)));
            case rt::VarType::Single:
            case rt::VarType::Double: {
                double d = 0;
                const auto r = std::from_chars(text.data(), text.data() + text.size(), d);
                if (r.ec != std::errc()) BadFile(path);
                return rt::Variant(d);
            }
            case rt::VarType::Currency:
                return rt::Variant(rt::Currency::FromDecimal(rt::Decimal::Parse(text)));
            case rt::VarType::Decimal:
                return rt::Variant(rt::Decimal::Parse(text));
            case rt::VarType::Date: {
                auto d = ParseIso(text);
                if (!d) BadFile(path);
                return rt::Variant(*d);
            }
            case rt::VarType::String:
                return rt::Variant(std::move(text));
            // A type without a case here leaves the switch and, like a conversion that threw
            // (std::stol on "abc"), reaches the BadFile after the try. The caller thus sees one
            // kind of error for a bad value, with the file's path in it.
            default:
                break;
        }
    } catch (const std::exception&) {
    }
    BadFile(path);
}

// Expat passes attributes as name, value, name, value and a closing null, hence the step of two.
// The pointer returned belongs to the parser and holds only during the handler call, so callers
// copy what they keep.
const char* Attribute(const char** attrs, std::string_view name) {
    for (; attrs && *attrs; attrs += 2)
        if (name == attrs[0]) return attrs[1];
    return nullptr;
}

// An absent attribute and one that is no number both give 0.
long long AttributeNumber(const char** attrs, std::string_view name) {
    const char* v = Attribute(attrs, name);
    return v ? std::atoll(v) : 0;
}

// Reads the saved form as it streams past, element by element, so that only the rows it
// builds are held (never the file's text or a tree of it). Unknown elements are passed
// over with all they hold; a document type (and so any entity of one) is refused.
class Reader {
  public:
    // Keeps a reference to the path, which must outlive the reader.
    explicit Reader(const std::filesystem::path& path)
        : path_(path), store_(std::make_shared<RowStore>()) {}

    // Good for one call: the store is moved out at the end, leaving the reader without one.
    std::shared_ptr<RowStore> Read() {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path_.c_str(), "rb"),
                                                           &std::fclose);
        if (!in) BadFile(path_);
        // The encoding named here overrides the one in the file's XML declaration.
        std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                       &XML_ParserFree);
        if (!parser) BadFile(path_);
        XML_Parser p = parser.get();
        XML_SetUserData(p, this);
        XML_SetElementHandler(p, &Reader::Start, &Reader::End);
        XML_SetCharacterDataHandler(p, &Reader::Text);
        XML_SetStartDoctypeDeclHandler(
            p, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
                static_cast<Reader*>(self)->Stop();
            });
        // Set before the first piece is parsed, because Stop, which the handlers call, needs it.
        parser_ = p;
        for (bool last = false; !last;) {
            void* buf = XML_GetBuffer(p, kPiece);
            if (!buf) BadFile(path_);
            const size_t n = std::fread(buf, 1, kPiece, in.get());
            if (n < kPiece && std::ferror(in.get())) BadFile(path_);
            // A short read marks the end, the ferror check having ruled out a failure. A file of
            // exactly 65536 bytes takes two rounds: a full piece, then one of 0 bytes that tells
            // the parser the document is complete. An empty file fails in that final parse.
            last = n < kPiece;
            if (XML_ParseBuffer(p, static_cast<int>(n), last) != XML_STATUS_OK) {
                // A value that could not be read keeps its own error.
                if (error_) std::rethrow_exception(error_);
                BadFile(path_);
            }
        }
        // Well-formed XML can still lack the fields. A missing <rows> is accepted and gives a set
        // without rows.
        if (!seenRoot_ || store_->fields.empty()) BadFile(path_);
        return std::move(store_);
    }

  private:
    static constexpr int kPiece = 1 << 16;
    // Where the element being read stands.
    enum class At { Document, Root, Fields, Field, Rows, Row, Value, Skipped };

    // Makes the running XML_ParseBuffer fail, which is how a handler's refusal reaches Read. The
    // stop cannot be resumed.
    void Stop() {
        stopped_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    // Once stopped, the parser may still report an element's end: nothing more is read.
    static void Start(void* self, const XML_Char* name, const XML_Char** attrs) {
        // Without this check the End of a refused element would pop a stack entry that Open never
        // pushed.
        auto* r = static_cast<Reader*>(self);
        if (!r->stopped_) r->Open(name, attrs);
    }
    static void End(void* self, const XML_Char*) {
        auto* r = static_cast<Reader*>(self);
        if (!r->stopped_) r->Close();
    }
    static void Text(void* self, const XML_Char* s, int len) {
        auto* r = static_cast<Reader*>(self);
        // The parser may deliver one value's text in several calls, so it is appended. Only text
        // directly inside <v> counts: "ab<x>c</x>d" gives "abd", as <x> is on top of the stack
        // while "c" passes.
        if (!r->stopped_ && r->stack_.back() == At::Value)
            r->text_.append(s, static_cast<size_t>(len));
    }

    // Pushes exactly one entry per element, which Close pops. Skipped is the default and matches
    // no branch as a parent, so everything below a skipped element is skipped too.
    void Open(std::string_view name, const char** attrs) {
        const At at = stack_.back();
        At next = At::Skipped;
        if (at == At::Document) {
            if (name != "recordset") return Stop();
            seenRoot_ = true;
            next = At::Root;
        } else if (at == At::Root && name == "fields" && !seenFields_) {
            seenFields_ = true;
            next = At::Fields;
        } else if (at == At::Root && name == "rows" && !seenRows_) {
            seenRows_ = true;
            // Rows are counted against the fields, so these must come first. As a second <fields>
            // is skipped, the number of fields is fixed from here on.
            if (store_->fields.empty()) return Stop();
            next = At::Rows;
        } else if (at == At::Fields && name == "field") {
            FieldInfo f;
            if (const char* v = Attribute(attrs, "name")) f.name = v;
            f.type = static_cast<long>(AttributeNumber(attrs, "type"));
            // The kind is not saved but derived again from the type; base table, base column and
            // key flag keep their defaults.
            f.kind = KindOfType(f.type);
            f.definedSize = static_cast<long>(AttributeNumber(attrs, "size"));
            f.precision = static_cast<int>(AttributeNumber(attrs, "precision"));
            f.scale = static_cast<int>(AttributeNumber(attrs, "scale"));
            f.attributes = static_cast<long>(AttributeNumber(attrs, "attributes"));
            if (f.name.empty()) return Stop();
            store_->fields.push_back(std::move(f));
            next = At::Field;
        } else if (at == At::Rows && name == "row") {
            values_.clear();
            values_.reserve(store_->fields.size());
            next = At::Row;
        } else if (at == At::Row && name == "v") {
            const char* type = Attribute(attrs, "t");
            // Copied, since the attributes are gone by the time Close uses it. An absent type
            // stays distinct from an empty one, and makes the value Null.
            type_ = type ? std::optional<std::string>(type) : std::nullopt;
            const char* enc = Attribute(attrs, "enc");
            base64_ = enc && std::string_view(enc) == "base64";
            text_.clear();
            next = At::Value;
        }
        stack_.push_back(next);
    }

    void Close() {
        const At at = stack_.back();
        stack_.pop_back();
        if (at == At::Fields && store_->fields.empty()) return Stop();
        if (at == At::Value) {
            // Checked before converting: with 2 fields, a third <v> in a row stops the reading.
            if (values_.size() == store_->fields.size()) return Stop();
            try {
                values_.push_back(
                    ReadValue(type_ ? type_->c_str() : nullptr, std::move(text_), base64_, path_));
            } catch (...) {
                // Kept for Read to rethrow, as an exception must not unwind through the parser's C
                // code.
                error_ = std::current_exception();
                return Stop();
            }
        } else if (at == At::Row) {
            // A row short of values is refused, not filled up. Accepted rows enter as Unchanged,
            // so a loaded set has nothing pending.
            if (values_.size() != store_->fields.size()) return Stop();
            store_->AddRow(std::move(values_), RowState::Unchanged);
            values_ = {};
        }
    }

    const std::filesystem::path& path_;
    std::shared_ptr<RowStore> store_;
    XML_Parser parser_ = nullptr;
    std::vector<At> stack_{At::Document};
    bool seenRoot_ = false, seenFields_ = false, seenRows_ = false, stopped_ = false;
    std::vector<rt::Variant> values_;
    std::optional<std::string> type_;
    bool base64_ = false;
    std::string text_;
    std::exception_ptr error_;
};

}  // namespace

// Builds the whole document in memory, unlike the reader. Row states and original values are not
// written, so the caller decides which rows belong in the file, and their order.
void SaveRecordset(const std::filesystem::path& path, const std::vector<FieldInfo>& fields,
                   const std::vector<const Row*>& rows) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("recordset");
    root.append_attribute("version") = 1;
    // Must precede <rows>, or the reader refuses the file.
    pugi::xml_node fs = root.append_child("fields");
    for (const FieldInfo& f : fields) {
        pugi::xml_node n = fs.append_child("field");
        n.append_attribute("name") = f.name.c_str();
        n.append_attribute("type") = static_cast<long long>(f.type);
        n.append_attribute("size") = static_cast<long long>(f.definedSize);
        n.append_attribute("precision") = f.precision;
        n.append_attribute("scale") = f.scale;
        n.append_attribute("attributes") = static_cast<long long>(f.attributes);
    }
    pugi::xml_node rs = root.append_child("rows");
    for (const Row* r : rows) {
        pugi::xml_node row = rs.append_child("row");
        // Values carry no field name; their position in the row ties them to the field list.
        for (const rt::Variant& v : r->values) WriteValue(row, v);
    }
    // Written beside the target, flushed to disk and renamed over it, so neither a failure
    // nor a power loss leaves half a file or an empty one under the name.
    const std::filesystem::path tmp = path.string() + ".tmp" + std::to_string(::getpid());
    // The rename is tried only after a complete save. The process id in the temporary name keeps
    // two processes saving to one path from writing the same file.
    if (!doc.save_file(tmp.c_str(), "  ", pugi::format_default, pugi::encoding_utf8) ||
        !MoveIntoPlace(tmp, path, true)) {
        std::error_code ec;
        // The error code form does not throw, so a failed removal cannot hide the error raised
        // next.
        std::filesystem::remove(tmp, ec);
        Raise(err::kFail, kSource, "The record set could not be saved to " + path.string());
    }
}

std::shared_ptr<RowStore> LoadRecordset(const std::filesystem::path& path) {
    std::error_code ec;
    // A missing path and a directory both give kFileNotFound; a file that exists but cannot be
    // opened or parsed gives kFail from BadFile.
    if (!std::filesystem::is_regular_file(path, ec))
        Raise(err::kFileNotFound, kSource, DescriptionOf(err::kFileNotFound) + " " + path.string());
    return Reader(path).Read();
}

}  // namespace ado::detail
