// Writing record-set rows back to their base table.
#include "batch.h"

#include <algorithm>

namespace ado::detail {

namespace {

// The base table of the record set's fields; `unbased` receives the fields without one.
Target TargetOf(Backend& engine, const RowStore& store, std::vector<size_t>& unbased) {
    Target t;
    for (size_t i = 0; i < store.fields.size(); ++i) {
        const FieldInfo& f = store.fields[i];
        if (f.baseTable.empty()) {
            unbased.push_back(i);
            continue;
        }
        if (t.table.empty()) t.table = f.baseTable;
        if (!EqualsNoCase(t.table, f.baseTable))
            engine.FailWith(err::kFail,
                            "Insufficient base table information for updating or refreshing.");
        t.fields.push_back(i);
    }
    if (t.table.empty())
        engine.FailWith(err::kFail,
                        "Insufficient base table information for updating or refreshing.");
    return t;
}

// The key columns of the table when the record set holds all of them.
std::vector<size_t> KeyFields(Backend& engine, const RowStore& store, const Target& t,
                              bool& rowid) {
    const auto& keys = engine.KeyColumns(t.table);
    rowid = keys.size() == 1 && EqualsNoCase(keys[0].second, "INTEGER");
    std::vector<size_t> out;
    for (const auto& [name, type] : keys) {
        bool found = false;
        for (size_t i : t.fields)
            if (EqualsNoCase(store.fields[i].baseColumn, name)) {
                out.push_back(i);
                found = true;
            }
        if (!found) return {};
    }
    return out;
}

// The column still holds `?`, the value the record set read or last wrote: text exactly
// (char without its padding), amounts by value, Null only Null.
std::string StillHolds(const FieldInfo& f) {
    const std::string c = QuoteId(f.baseColumn);
    if (f.kind == Kind::Text) return c + " IS ? COLLATE BINARY";
    if (f.kind == Kind::Char) return "rtrim(" + c + ", ' ') IS rtrim(?, ' ') COLLATE BINARY";
    return c + " IS ?";
}

// " WHERE …" finding the row by its key and checking that it still holds what it held
// when read: the columns `written` for an update, every column for a delete (null
// `written`). Without a key every column finds the row. A field of a new row
// that was never assigned (Empty) holds an unknown default and is not compared.
std::string WhereClause(Backend& engine, const RowStore& store, const Target& t,
                        const std::vector<size_t>& keys, const std::vector<bool>* written,
                        const rt::Variant* orig, std::vector<size_t>& used) {
    std::string sql;
    auto join = [&](const std::string& term) { sql += (sql.empty() ? " WHERE " : " AND ") + term; };
    // A term with the field's value as its parameter.
    auto add = [&](size_t i, const std::string& term) {
        join(term);
        used.push_back(i);
    };
    // A key by equality, so that a database server finds the row by its index (it scans
    // the table for IS NOT DISTINCT FROM); a key read as Null is tested as such.
    for (size_t i : keys) {
        const std::string c = QuoteId(store.fields[i].baseColumn);
        if (orig[i].IsNull() || orig[i].IsEmpty())
            join(c + " IS NULL");
        else
            add(i, c + " = ?");
    }
    for (size_t i : t.fields) {
        if (std::find(keys.begin(), keys.end(), i) != keys.end() || orig[i].IsEmpty()) continue;
        if (written && !keys.empty() && !(*written)[i]) continue;
        add(i, StillHolds(store.fields[i]));
    }
    if (sql.empty())
        engine.FailWith(err::kFail,
                        "Insufficient base table information for updating or refreshing.");
    return sql;
}

}  // namespace

bool SameValue(const rt::Variant& a, const rt::Variant& b) {
    const bool na = a.IsNull() || a.IsEmpty(), nb = b.IsNull() || b.IsEmpty();
    if (na || nb) return na == nb;
    if (a.Type() != b.Type()) return false;
    if (a.IsString()) return *a.StringPtr() == *b.StringPtr();
    return CompareValues(a, b) == 0;
}

void WriteRow(Backend& engine, RowStore& store, Row& row, long timeoutSeconds, KeyCache* cache,
              std::vector<GeneratedKey>* generated) {
    if (row.state == RowState::Unchanged || row.state == RowState::Gone) return;
    const bool insert = row.state == RowState::New;
    KeyCache found;
    KeyCache& k = cache ? *cache : found;
    if (!k.targetKnown) {
        std::vector<size_t> unbased;
        k.target = TargetOf(engine, store, unbased);
        k.unbased = std::move(unbased);
        k.targetKnown = true;
    }
    // A new row may not assign a field that has no base table.
    if (insert)
        for (size_t i : k.unbased)
            if (!row.values[i].IsEmpty())
                engine.FailWith(err::kFail,
                                "Insufficient base table information for updating or refreshing.");
    const Target& t = k.target;
    if (!k.known || !EqualsNoCase(k.table, t.table)) {
        k.keys = KeyFields(engine, store, t, k.rowid);
        k.table = t.table;
        k.known = true;
    }
    const bool rowid = k.rowid;
    const std::vector<size_t>& keys = k.keys;
    const rt::Variant* orig = row.original ? row.original->data() : row.values.begin();

    std::string sql;
    std::vector<std::pair<const rt::Variant*, long>> binds;
    if (insert) {
        for (size_t i : t.fields)
            if (!row.values[i].IsEmpty()) binds.emplace_back(&row.values[i], store.fields[i].type);
        // The text of the last insert serves while the same fields are assigned.
        bool same = !k.insertSql.empty() && k.insertFields.size() == binds.size();
        for (size_t b = 0; same && b < binds.size(); ++b)
            same = binds[b].first == &row.values[k.insertFields[b]];
        if (!same) {
            std::string cols, marks;
            k.insertFields.clear();
            for (size_t i : t.fields) {
                if (row.values[i].IsEmpty()) continue;
                if (!cols.empty()) {
                    cols += ", ";
                    marks += ", ";
                }
                cols += QuoteId(store.fields[i].baseColumn);
                marks += "?";
                k.insertFields.push_back(i);
            }
            k.insertSql =
                "INSERT INTO " + QuoteId(t.table) +
                (cols.empty() ? " DEFAULT VALUES" : " (" + cols + ") VALUES (" + marks + ")");
        }
    } else if (row.state == RowState::Modified) {
        std::string sets;
        std::vector<bool> written(store.fields.size());
        for (size_t i : t.fields) {
            if (SameValue(row.values[i], orig[i])) continue;
            if (!sets.empty()) sets += ", ";
            sets += QuoteId(store.fields[i].baseColumn) + " = ?";
            binds.emplace_back(&row.values[i], store.fields[i].type);
            written[i] = true;
        }
        if (sets.empty()) return;
        std::vector<size_t> used;
        sql = "UPDATE " + QuoteId(t.table) + " SET " + sets +
              WhereClause(engine, store, t, keys, &written, orig, used);
        for (size_t i : used) binds.emplace_back(&orig[i], store.fields[i].type);
    } else {  // Deleted
        std::vector<size_t> used;
        sql = "DELETE FROM " + QuoteId(t.table) +
              WhereClause(engine, store, t, keys, nullptr, orig, used);
        for (size_t i : used) binds.emplace_back(&orig[i], store.fields[i].type);
    }

    // Through the engine's own writes, so that amounts are fitted as any command's are.
    const long changes = engine.RunWrite(insert ? k.insertSql : sql, binds, timeoutSeconds);
    if (!insert && changes != 1)
        engine.FailWith(err::kRowNotFound, DescriptionOf(err::kRowNotFound));
    if (insert && rowid && keys.size() == 1 && row.values[keys[0]].IsEmpty()) {
        if (generated) generated->push_back({&row, keys[0]});
        row.values[keys[0]] =
            CoerceToField(store.fields[keys[0]], rt::Variant(engine.LastInsertId()));
    }
}

}  // namespace ado::detail
