// The XML AUTO answer of a query: one element per row and table, named after the
// table, with the row's non-null columns as attributes; the columns of a later table
// nest as child elements of the earlier one, and consecutive rows with the same outer
// values share the outer element.
#include <charconv>
#include <cstdio>

#include "internal.h"
#include "rt/text.h"

namespace ado::detail {

namespace {

constexpr long kChunk = 2000;  // characters per result row

void AppendEscaped(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
}

std::string XmlText(const rt::Variant& v) {
    switch (v.Type()) {
        case rt::VarType::Boolean:
            return v.ToBool() ? "1" : "0";
        case rt::VarType::Double:
        case rt::VarType::Single: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.15g", v.ToDouble());
            return buf;
        }
        case rt::VarType::Currency:
        case rt::VarType::Decimal:
            return v.ToDecimal().ToString();
        case rt::VarType::Date: {
            std::string s = IsoText(v.ToDate());
            s[10] = 'T';
            return s;
        }
        case rt::VarType::String:
            return *v.StringPtr();
        default:
            return std::to_string(v.ToInt64());
    }
}

struct Level {
    std::string element;
    std::vector<size_t> columns;
};

}  // namespace

std::shared_ptr<RowStore> RenderXmlAuto(const RowStore& store) {
    // Levels: the tables in the order of their first column; a column of no table
    // belongs to the level of the column before it.
    std::vector<Level> levels;
    for (size_t c = 0; c < store.fields.size(); ++c) {
        const std::string& t = store.fields[c].baseTable;
        if (t.empty()) {
            if (levels.empty()) levels.push_back({"", {}});
            levels.back().columns.push_back(c);
            continue;
        }
        Level* found = nullptr;
        for (auto& l : levels)
            if (EqualsNoCase(l.element, t)) found = &l;
        if (!found && !levels.empty() && levels.back().element.empty()) {
            levels.back().element = t;
            found = &levels.back();
        }
        if (!found) {
            levels.push_back({t, {}});
            found = &levels.back();
        }
        found->columns.push_back(c);
    }
    for (const auto& l : levels)
        if (l.element.empty())
            Raise(err::kErrorsInCommand, kProviderSource,
                  "FOR XML AUTO requires at least one table for generating XML tags.");

    std::string xml;
    const Row* prev = nullptr;
    std::vector<bool> open(levels.size(), false);  // element written with children open
    auto sameAt = [&](const Row& a, const Row& b, size_t level) {
        for (size_t c : levels[level].columns)
            if (CompareValues(a.values[c], b.values[c]) != 0 ||
                a.values[c].IsNull() != b.values[c].IsNull())
                return false;
        return true;
    };
    auto closeFrom = [&](size_t level) {
        for (size_t l = levels.size(); l-- > level;) {
            if (open[l]) {
                xml += "</" + levels[l].element + ">";
                open[l] = false;
            }
        }
    };
    // Elements of the deepest level close themselves; outer ones stay open for children.
    for (const Row& row : store.rows) {
        if (row.state == RowState::Gone) continue;
        size_t from = 0;
        if (prev)
            while (from + 1 < levels.size() && open[from] && sameAt(row, *prev, from)) ++from;
        closeFrom(from);
        for (size_t l = from; l < levels.size(); ++l) {
            xml += "<" + levels[l].element;
            for (size_t c : levels[l].columns) {
                const rt::Variant& v = row.values[c];
                if (v.IsNull() || v.IsEmpty()) continue;
                xml += " " + store.fields[c].name + "=\"";
                AppendEscaped(xml, XmlText(v));
                xml += "\"";
            }
            if (l + 1 < levels.size()) {
                xml += ">";
                open[l] = true;
            } else {
                xml += "/>";
            }
        }
        prev = &row;
    }
    closeFrom(0);

    auto out = std::make_shared<RowStore>();
    FieldInfo f = DescribeDeclType("ntext");
    f.name = "XML_AUTO";
    out->fields.push_back(f);
    size_t i = 0;
    while (i < xml.size()) {
        // Whole characters only.
        size_t end = i;
        for (long n = 0; n < kChunk && end < xml.size(); ++n) {
            ++end;
            while (end < xml.size() && (static_cast<unsigned char>(xml[end]) & 0xC0) == 0x80) ++end;
        }
        out->AddRow({rt::Variant(xml.substr(i, end - i))}, RowState::Unchanged);
        i = end;
    }
    return out;
}

}  // namespace ado::detail
