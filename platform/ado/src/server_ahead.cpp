// The queries of a broker's action asked for ahead in one round trip. Queries of one
// statement ("SELECT * FROM t WHERE …") that differ only in the value one "c = ?" of its
// WHERE holds the column to go out as one query for all those values ("c IN (?, ?, …)"),
// whose rows are told apart by that column and kept as each query's own.
#include <libpq-fe.h>

#include <algorithm>
#include <map>
#include <unordered_set>

#include "rt/action.h"
#include "server_cache.h"
#include "server_engine.h"
#include "server_values.h"

namespace ado::detail {

namespace {

// Most values one query asks for; a group is sent for a power of two of them (its last
// value repeated), so that a statement has few texts.
constexpr size_t kMostValues = 32;

// "SELECT * FROM t WHERE …", then at most ORDER BY: each row of the result is a row of
// the table that the WHERE finds, so the rows for several values are those for each.
bool RowsAlone(std::string_view sql) {
    const std::vector<Token> t = Tokenize(sql);
    auto word = [&](size_t i, const char* w) {
        return i < t.size() && t[i].word && !t[i].quoted && EqualsNoCase(WordOf(sql, t[i]), w);
    };
    if (t.size() < 6 || !word(0, "SELECT") || t[1].word || sql.substr(t[1].begin, 1) != "*" ||
        t[1].end != t[1].begin + 1 || !word(2, "FROM") || !t[3].word || !word(4, "WHERE"))
        return false;
    for (size_t i = 5; i < t.size(); ++i)
        for (const char* w : {"LIMIT", "OFFSET", "FOR", "GROUP", "HAVING", "WINDOW", "UNION",
                              "EXCEPT", "INTERSECT", "FETCH", "INTO", "SELECT"})
            if (word(i, w)) return false;
    return true;
}

}  // namespace

void ServerEngine::ReadAhead(const std::vector<Connection::Query>& queries) {
    if (rt::CurrentUserAction() == 0) return;
    // One query of its own, or a part of a query asked for several values.
    struct Part {
        size_t member = 0;  // its place in `ahead` before the merge
        Prepared* p = nullptr;
        std::string key;
        std::vector<Value> values;
        std::string word;  // the pin's value, as PinsOf gives it
    };
    struct Ahead {
        Prepared* p = nullptr;
        std::string key, name;
        std::vector<Value> values;
        std::vector<unsigned> types;
        bool prepare = false;
        bool alone = false;  // of a table the catalogue lacks: a sync of its own, not kept
        PGresult* prepared = nullptr;
        PGresult* result = nullptr;
        // A query for several values: the pin's column and the queries it answers.
        std::string column;
        std::vector<Part> parts;
    };
    std::vector<std::shared_ptr<Batch>> batches;  // hold the statements while they run
    std::vector<Ahead> ahead;
    std::unordered_set<std::string> asked;  // the keys of `ahead`
    struct Clear {
        std::vector<Ahead>& list;
        ~Clear() {
            for (Ahead& a : list) {
                PQclear(a.prepared);
                PQclear(a.result);
            }
        }
    } clear{ahead};
    // Whether values typed for the statement fit the types it was prepared with.
    auto fits = [](const Prepared& p, const std::vector<Value>& values,
                   const std::vector<unsigned>& types) {
        for (const Value& v : values)
            if (!v.null && v.text.find('\0') != std::string::npos) return false;
        for (size_t i = 0; i < types.size() && i < p.types.size(); ++i)
            if (!p.name.empty() && types[i] != 0 && types[i] != p.types[i]) return false;
        return true;
    };
    auto sameValue = [](const Value& a, const Value& b) {
        return a.null == b.null && a.type == b.type && a.text == b.text;
    };
    // A statement that failed, or whose rows could not be told apart, is not asked for
    // ahead again while the schema and its typing stay as they are.
    auto refused = [&](const Prepared& p) {
        return p.refusedAhead == schemaVersion_ && p.refusedTyping == p.typing;
    };
    auto refuse = [&](Prepared& p) {
        p.refusedAhead = schemaVersion_;
        p.refusedTyping = p.typing;
    };
    try {
        Enter();
        Settle();
        if (lost_ || !pg_ || InTransaction() || holding_) return;
        SetTimeout(owner_ ? owner_->CommandTimeout() : callTimeout_);
        for (const Connection::Query& q : queries) {
            try {
                std::shared_ptr<Batch> batch = GetBatch(q.sql);
                if (batch->statements.size() != 1) continue;
                Prepared& p = *batch->statements[0];
                const ServerAccess& a = p.st.access;
                if (a.kind != ServerAccess::Read || !a.cacheable || p.control || p.forXmlAuto ||
                    static_cast<size_t>(p.st.parameters) != q.values.size() || refused(p))
                    continue;
                std::vector<const rt::Variant*> inputs;
                for (const rt::Variant& v : q.values) inputs.push_back(&v);
                Ahead next;
                next.p = &p;
                next.values = ValuesOf(p, inputs, {}, 0);
                next.key = KeyOf(p, next.values);
                if (asked.count(next.key) || rows_->Has(next.key)) continue;
                // Typed as Execute types them; one prepared for other types is left to it.
                next.types = TypesOf(next.values, p.typing);
                if (!fits(p, next.values, next.types)) continue;
                batches.push_back(std::move(batch));
                asked.insert(next.key);
                ahead.push_back(std::move(next));
            } catch (const rt::Error&) {
                // Not asked for ahead: its open fails as it would have.
            }
        }
        // Queries of one statement that differ only in one pin's value: one query each for
        // at most kMostValues of them. The statement must name its parameters in order
        // ("?"), hold the pin's column to one parameter alone, and take its values' types
        // from the statement; each value a plain word (PinsOf), none the same as another.
        std::map<Prepared*, std::vector<size_t>> byStatement;
        for (size_t i = 0; i < ahead.size(); ++i) {
            const Prepared& p = *ahead[i].p;
            if (!p.st.numbered && p.typing == Typing::Values && !p.st.access.locks &&
                p.st.access.pinTerms.size() == p.st.access.pins.size() && RowsAlone(p.source))
                byStatement[ahead[i].p].push_back(i);
        }
        std::vector<bool> merged(ahead.size(), false);
        std::vector<Ahead> combined;
        for (auto& [statement, members] : byStatement) {
            if (members.size() < 2) continue;
            Prepared& p = *statement;
            const ServerAccess& access = p.st.access;
            for (size_t pin = 0; pin < access.pins.size(); ++pin) {
                const std::string& column = access.pins[pin].first;
                const size_t at = static_cast<size_t>(access.pins[pin].second) - 1;
                if (std::count_if(access.pins.begin(), access.pins.end(), [&](const auto& x) {
                        return x.second == access.pins[pin].second;
                    }) != 1)
                    continue;
                // The members by their other values, each with the pin's word.
                std::vector<std::pair<size_t, std::vector<Part>>> groups;
                for (size_t m : members) {
                    if (merged[m]) continue;
                    const Ahead& a = ahead[m];
                    std::string word;
                    for (const CachePin& c : PinsOf(p, a.values, {}))
                        if (c.column == column) word = c.value;
                    if (word.empty() || a.values[at].text.size() != word.size()) continue;
                    auto same = [&](const std::pair<size_t, std::vector<Part>>& g) {
                        const std::vector<Value>& other = ahead[g.first].values;
                        for (size_t v = 0; v < other.size(); ++v)
                            if (v != at && !sameValue(other[v], a.values[v])) return false;
                        return std::none_of(g.second.begin(), g.second.end(),
                                            [&](const Part& x) { return x.word == word; });
                    };
                    auto g = std::find_if(groups.begin(), groups.end(), same);
                    if (g == groups.end()) g = groups.insert(groups.end(), {m, {}});
                    g->second.push_back({m, a.p, a.key, a.values, word});
                }
                for (auto& [first, parts] : groups) {
                    for (size_t from = 0; from + 1 < parts.size(); from += kMostValues) {
                        const size_t n = std::min(kMostValues, parts.size() - from);
                        size_t sent = 2;
                        while (sent < n) sent *= 2;
                        const auto [begin, end] = access.pinTerms[pin];
                        std::string sql = p.source.substr(0, begin) + "IN (";
                        for (size_t k = 0; k < sent; ++k) sql += k ? ", ?" : "?";
                        sql += ")" + p.source.substr(end);
                        std::shared_ptr<Batch> batch = GetBatch(sql);
                        if (batch->statements.size() != 1) continue;
                        Prepared& q = *batch->statements[0];
                        if (q.st.access.kind != ServerAccess::Read || !q.st.access.cacheable ||
                            q.typing != Typing::Values || refused(q) ||
                            static_cast<size_t>(q.st.parameters) != p.st.parameters + sent - 1)
                            continue;
                        Ahead all;
                        all.p = &q;
                        all.column = column;
                        const std::vector<Value>& base = ahead[first].values;
                        all.values.assign(base.begin(), base.begin() + static_cast<long>(at));
                        for (size_t k = 0; k < sent; ++k)
                            all.values.push_back(parts[from + std::min(k, n - 1)].values[at]);
                        all.values.insert(all.values.end(),
                                          base.begin() + static_cast<long>(at) + 1, base.end());
                        all.types = TypesOf(all.values, q.typing);
                        if (!fits(q, all.values, all.types)) continue;
                        all.parts.assign(parts.begin() + static_cast<long>(from),
                                         parts.begin() + static_cast<long>(from + n));
                        for (const Part& part : all.parts) merged[part.member] = true;
                        batches.push_back(std::move(batch));
                        combined.push_back(std::move(all));
                    }
                }
            }
        }
        if (!combined.empty()) {
            std::vector<Ahead> rest;
            for (size_t i = 0; i < ahead.size(); ++i)
                if (!merged[i]) rest.push_back(std::move(ahead[i]));
            for (Ahead& a : combined) rest.push_back(std::move(a));
            ahead = std::move(rest);
        }
        for (Ahead& a : ahead) {
            a.prepare = a.p->name.empty();
            a.name = a.prepare ? "tekal_" + std::to_string(++nextName_) : a.p->name;
        }
        if (ahead.empty()) return;
        // The queries of the catalogue's tables share one sync, so that they go out in one
        // send (each sync is sent as it is queued) and come back in one answer; one that
        // fails leaves those after it unread here (read at their opening) and is not asked
        // for ahead again while the schema and its typing stay as they are. A query of a
        // table the catalogue does not hold (it may fail) goes after them with a sync of its
        // own, which ends only its own part of the pipeline.
        for (Ahead& a : ahead)
            a.alone = !std::all_of(a.p->st.access.tables.begin(), a.p->st.access.tables.end(),
                                   [&](const std::string& t) { return KnownTable(t, false); });
        std::stable_partition(ahead.begin(), ahead.end(), [](const Ahead& a) { return !a.alone; });
        auto syncAfter = [&](size_t i) {
            return ahead[i].alone || i + 1 == ahead.size() || ahead[i + 1].alone;
        };
        const uint64_t ticket = rows_->Ticket();
        ServerWait wait(callTimeout_, waiting_);
        if (PQenterPipelineMode(pg_) != 1) return;
        bool sent = true;
        for (size_t i = 0; i < ahead.size(); ++i) {
            Ahead& a = ahead[i];
            std::vector<const char*> texts;
            for (const Value& v : a.values) texts.push_back(v.null ? nullptr : v.text.c_str());
            const int n = static_cast<int>(texts.size());
            if (a.prepare) {
                a.p->binary = false;
                sent &= PQsendPrepare(pg_, a.name.c_str(), a.p->st.text.c_str(), n,
                                      a.types.data()) == 1;
            }
            sent &= PQsendQueryPrepared(pg_, a.name.c_str(), n, texts.data(), nullptr, nullptr,
                                        a.p->binary ? 1 : 0) == 1;
            if (syncAfter(i)) sent &= PQpipelineSync(pg_) == 1;
        }
        Send(sent, wait);  // the one round trip
        for (size_t i = 0; i < ahead.size(); ++i) {
            Ahead& a = ahead[i];
            for (int c = a.prepare ? 0 : 1; c < 2; ++c)
                while (PGresult* r = Next(wait)) {
                    if (PQresultStatus(r) == PGRES_FATAL_ERROR) refuse(*a.p);
                    PGresult*& slot = c == 0 ? a.prepared : a.result;
                    if (!slot)
                        slot = r;
                    else
                        PQclear(r);
                }
            if (syncAfter(i))
                while (PGresult* r = Next(wait)) {
                    const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                    PQclear(r);
                    if (sync) break;
                }
        }
        PQexitPipelineMode(pg_);
        // The batch keeps at most half the results' room, so that it pushes out neither
        // its own first results nor what the action reads again; the rest is asked for at
        // its opening.
        size_t kept = 0;
        // Kept as read (nothing else holds it), when its tables are all the catalogue's.
        auto keep = [&](const Ahead& a, const Prepared& p, const std::string& key,
                        const std::vector<Value>& values, std::shared_ptr<RowStore> store) {
            const size_t bytes = ServerCache::BytesOf(*store);
            kept += bytes + key.size();
            if (kept > ServerCache::kMaxBytes / 2 || a.alone) return;
            rows_->Keep(key, p.st.access, std::move(store), bytes, ticket, PinsOf(p, values, {}));
        };
        for (Ahead& a : ahead) {
            if (a.prepare && PQresultStatus(a.prepared) == PGRES_COMMAND_OK) {
                a.p->name = a.name;
                a.p->types = a.types;
            }
            if (PQresultStatus(a.result) != PGRES_TUPLES_OK || PQnfields(a.result) == 0) continue;
            if (a.parts.empty()) {
                keep(a, *a.p, a.key, a.values, ReadRows(a.result, *a.p));
                continue;
            }
            // Each row to the part whose word its column holds. A row that holds none (a
            // value the server finds equal to one of them that is not the same word) leaves
            // the parts to their openings, and the statement is not asked for so again.
            int column = -1;
            for (int f = 0; f < PQnfields(a.result); ++f)
                if (EqualsNoCase(PQfname(a.result, f), a.column)) column = column < 0 ? f : -2;
            std::vector<size_t> owner(static_cast<size_t>(PQntuples(a.result)), a.parts.size());
            const bool padded = column >= 0 && PQftype(a.result, column) == kBpchar;
            for (int r = 0; column >= 0 && r < PQntuples(a.result); ++r) {
                const std::string word =
                    PQgetisnull(a.result, r, column)
                        ? std::string()
                        : PinWord(std::string_view(
                                      PQgetvalue(a.result, r, column),
                                      static_cast<size_t>(PQgetlength(a.result, r, column))),
                                  padded);
                for (size_t k = 0; k < a.parts.size() && !word.empty(); ++k)
                    if (a.parts[k].word == word) owner[static_cast<size_t>(r)] = k;
            }
            if (column < 0 || std::count(owner.begin(), owner.end(), a.parts.size()) > 0) {
                refuse(*a.p);
                continue;
            }
            const std::shared_ptr<RowStore> all = ReadRows(a.result, *a.p);
            for (size_t k = 0; k < a.parts.size(); ++k) {
                auto store = std::make_shared<RowStore>();
                store->fields = all->fields;
                for (size_t r = 0; r < owner.size(); ++r)
                    if (owner[r] == k)
                        store->AddRowWith(RowState::Unchanged,
                                          [&](size_t c) { return all->rows[r].values[c]; });
                keep(a, *a.parts[k].p, a.parts[k].key, a.parts[k].values, std::move(store));
            }
        }
    } catch (const rt::Error&) {
        // What failed here fails again at the queries' opening, as it would have.
        if (owner_) owner_->Errors().Clear();
    }
}

}  // namespace ado::detail
