// The saved form of a record set:
//   <recordset version="1">
//     <fields><field name="ID" type="200" size="16" precision="255" scale="255" attributes="100"/>…
//     <rows><row><v t="8">ABC</v><v t="1"/>…</row>…</rows>
//   </recordset>
// Each value carries its variant type (t); text that XML cannot hold as it is (control
// characters, invalid UTF-8) is written in base64 (enc="base64").
#include "persist.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <pugixml.hpp>

#include "files.h"
#include "rt/encoding.h"
#include "rt/text.h"

namespace ado::detail {

namespace {

constexpr std::string_view kSource = "ADODB.Recordset";

bool NeedsBase64(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20) return true;
    return !rt::IsValidUtf8(s);
}

std::string DoubleText(double d) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

void WriteValue(pugi::xml_node row, const rt::Variant& v) {
    pugi::xml_node n = row.append_child("v");
    n.append_attribute("t") = static_cast<int>(v.Type());
    std::string text;
    switch (v.Type()) {
        case rt::VarType::Empty:
        case rt::VarType::Null:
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
            text = v.ToDecimal().ToString();
            break;
        case rt::VarType::Date:
            text = IsoText(v.ToDate());
            break;
        case rt::VarType::String:
            text = *v.StringPtr();
            break;
        case rt::VarType::Object:
            Raise(err::kWrongType, kSource, DescriptionOf(err::kWrongType));
        default:
            text = std::to_string(v.ToInt64());
            break;
    }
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

rt::Variant ReadValue(pugi::xml_node n, const std::filesystem::path& path) {
    const auto t =
        static_cast<rt::VarType>(n.attribute("t").as_int(static_cast<int>(rt::VarType::Null)));
    std::string text = n.text().get();
    if (std::string_view(n.attribute("enc").value()) == "base64") text = rt::Base64Decode(text);
    try {
        switch (t) {
            case rt::VarType::Empty:
                return {};
            case rt::VarType::Null:
                return rt::Null;
            case rt::VarType::Boolean:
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
            default:
                break;
        }
    } catch (const std::exception&) {
    }
    BadFile(path);
}

}  // namespace

void SaveRecordset(const std::filesystem::path& path, const std::vector<FieldInfo>& fields,
                   const std::vector<const Row*>& rows) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("recordset");
    root.append_attribute("version") = 1;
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
        for (const rt::Variant& v : r->values) WriteValue(row, v);
    }
    // Written beside the target, flushed to disk and renamed over it, so neither a failure
    // nor a power loss leaves half a file or an empty one under the name.
    const std::filesystem::path tmp = path.string() + ".tmp" + std::to_string(::getpid());
    if (!doc.save_file(tmp.c_str(), "  ", pugi::format_default, pugi::encoding_utf8) ||
        !MoveIntoPlace(tmp, path, true)) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        Raise(err::kFail, kSource, "The record set could not be saved to " + path.string());
    }
}

std::shared_ptr<RowStore> LoadRecordset(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        Raise(err::kFileNotFound, kSource, DescriptionOf(err::kFileNotFound) + " " + path.string());
    pugi::xml_document doc;
    const unsigned flags = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol;
    if (!doc.load_file(path.c_str(), flags, pugi::encoding_utf8)) BadFile(path);
    pugi::xml_node root = doc.child("recordset");
    if (!root) BadFile(path);
    auto store = std::make_shared<RowStore>();
    for (pugi::xml_node n : root.child("fields").children("field")) {
        FieldInfo f;
        f.name = n.attribute("name").value();
        f.type = n.attribute("type").as_llong();
        f.kind = KindOfType(f.type);
        f.definedSize = n.attribute("size").as_llong();
        f.precision = n.attribute("precision").as_int();
        f.scale = n.attribute("scale").as_int();
        f.attributes = n.attribute("attributes").as_llong();
        if (f.name.empty()) BadFile(path);
        store->fields.push_back(std::move(f));
    }
    if (store->fields.empty()) BadFile(path);
    for (pugi::xml_node row : root.child("rows").children("row")) {
        std::vector<rt::Variant> values;
        values.reserve(store->fields.size());
        for (pugi::xml_node v : row.children("v")) values.push_back(ReadValue(v, path));
        if (values.size() != store->fields.size()) BadFile(path);
        store->AddRow(std::move(values), RowState::Unchanged);
    }
    return store;
}

}  // namespace ado::detail
