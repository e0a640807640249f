// The results of a database server's queries used again within a broker's action, and the
// server engine's use of them: each statement served from them or kept in them, what it
// writes dropped from them.
#include "server_cache.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_set>

#include "rt/action.h"
#include "server_engine.h"
#include "server_values.h"

namespace ado::detail {

namespace {

std::shared_ptr<RowStore> CopyOf(const RowStore& from) {
    auto to = std::make_shared<RowStore>();
    to->fields = from.fields;
    to->rows.reserve(from.rows.size());
    for (const Row& row : from.rows)
        to->AddRowWith(RowState::Unchanged, [&](size_t c) { return row.values[c]; });
    return to;
}

}  // namespace

bool Apart(const std::vector<CachePin>& a, const std::vector<CachePin>& b) {
    for (const CachePin& x : a)
        for (const CachePin& y : b)
            if (x.column == y.column && x.value != y.value) return true;
    return false;
}

std::string PinWord(std::string_view text, bool trimBlanks) {
    if (trimBlanks)
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::string w(text);
    for (char& ch : w) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z'))) return {};
    }
    return w;
}

size_t ServerCache::BytesOf(const RowStore& rows) {
    size_t bytes = sizeof(RowStore) + rows.rows.size() * sizeof(Row);
    for (const Row& row : rows.rows)
        for (const rt::Variant& v : row.values) {
            bytes += sizeof(rt::Variant);
            if (const std::string* s = v.StringPtr()) bytes += s->size();
        }
    return bytes;
}

std::shared_ptr<ServerCache> ServerCache::Of(const std::string& database) {
    // Never destroyed: connections may still be closed while the process exits.
    static auto* mutex = new std::mutex;
    static auto* stores = new std::map<std::string, std::shared_ptr<ServerCache>>;
    std::lock_guard<std::mutex> lock(*mutex);
    // A child process made by fork() starts with stores of its own.
    auto& store = (*stores)[std::to_string(::getpid()) + ' ' + database];
    if (!store) store = std::make_shared<ServerCache>();
    return store;
}

std::string ServerCache::KeyIn(uint64_t action, const std::string& key) {
    return std::to_string(action) + '\n' + key;
}

bool ServerCache::Touches(const PinnedWrite& pinned, const ServerAccess& reads,
                          const std::vector<CachePin>& pins) {
    const CacheWrite& write = pinned.write;
    if (write.all) return true;
    if (std::find(reads.tables.begin(), reads.tables.end(), write.table) == reads.tables.end())
        return false;
    if (Apart(pinned.pins, pins)) return false;
    if (write.columns.empty() || reads.allColumns) return true;
    return std::any_of(write.columns.begin(), write.columns.end(), [&](const std::string& c) {
        return std::binary_search(reads.columns.begin(), reads.columns.end(), c);
    });
}

void ServerCache::Erase(Entries::iterator it) {
    bytes_ -= it->bytes;
    const Entry* e = &*it;
    for (const std::string& t : it->reads.tables)
        if (auto b = byTable_.find(t); b != byTable_.end()) {
            Readers& r = b->second;
            r.all.erase(e);
            if (it->reads.allColumns)
                r.whole.erase(e);
            else
                for (const std::string& c : it->reads.columns)
                    if (auto col = r.byColumn.find(c); col != r.byColumn.end()) {
                        col->second.erase(e);
                        if (col->second.empty()) r.byColumn.erase(col);
                    }
            if (r.all.empty()) byTable_.erase(b);
        }
    index_.erase(it->key);
    entries_.erase(it);
}

void ServerCache::DropStale(uint64_t action) {
    thread_local std::map<const ServerCache*, uint64_t> last;
    uint64_t& mine = last[this];
    if (mine == action) return;
    if (mine != 0)
        for (auto it = entries_.begin(); it != entries_.end();) {
            auto next = std::next(it);
            if (it->action == mine) Erase(it);
            it = next;
        }
    mine = action;
}

void ServerCache::Drop(const PinnedWrite& pinned) {
    const CacheWrite& write = pinned.write;
    ++generation_;
    if (write.all) {
        entries_.clear();
        index_.clear();
        byTable_.clear();
        bytes_ = 0;
        return;
    }
    auto b = byTable_.find(write.table);
    if (b == byTable_.end()) return;
    // What Touches tells, from the index: a write of rows touches every reader of the table;
    // one of columns, those of whole rows and those that name one of its columns.
    const Readers& r = b->second;
    std::vector<std::string> dropped;
    if (write.columns.empty()) {
        for (const Entry* e : r.all) dropped.push_back(e->key);
    } else {
        for (const Entry* e : r.whole) dropped.push_back(e->key);
        for (const std::string& c : write.columns)
            if (auto col = r.byColumn.find(c); col != r.byColumn.end())
                for (const Entry* e : col->second) dropped.push_back(e->key);
    }
    for (const std::string& key : dropped)
        if (auto it = index_.find(key); it != index_.end() && !Apart(pinned.pins, it->second->pins))
            Erase(it->second);
}

std::shared_ptr<RowStore> ServerCache::Find(const std::string& key) {
    const RowStore* rows = nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    return Used(key, rows) ? CopyOf(*rows) : nullptr;
}

bool ServerCache::Has(const std::string& key) {
    const RowStore* rows = nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    return Used(key, rows);
}

bool ServerCache::Used(const std::string& key, const RowStore*& rows) {
    const uint64_t action = rt::CurrentUserAction();
    if (action == 0) return false;
    DropStale(action);
    auto it = index_.find(KeyIn(action, key));
    if (it == index_.end()) return false;
    entries_.splice(entries_.begin(), entries_, it->second);
    rows = it->second->rows.get();
    return true;
}

uint64_t ServerCache::TextNumber(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = texts_.find(text); it != texts_.end()) return it->second;
    // Forgotten texts take new numbers: what was kept under the old ones is not found
    // again, never found for another text.
    if (texts_.size() >= kMaxTexts) texts_.clear();
    return texts_[text] = ++lastText_;
}

uint64_t ServerCache::Ticket() {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
}

void ServerCache::Fill(const std::string& key, const ServerAccess& reads, const RowStore& rows,
                       uint64_t ticket, std::vector<CachePin> pins) {
    const size_t bytes = BytesOf(rows);
    // Not copied when it would not be kept.
    if (!Keepable(key, rows, bytes)) return;
    // Copied before the lock: the caller's record set may change its rows.
    Keep(key, reads, CopyOf(rows), bytes, ticket, std::move(pins));
}

bool ServerCache::Keepable(const std::string& key, const RowStore& rows, size_t bytes) {
    return rt::CurrentUserAction() != 0 && rows.rows.size() <= kMaxRows &&
           bytes + key.size() <= kMaxBytes / 4;
}

void ServerCache::Keep(const std::string& key, const ServerAccess& reads,
                       std::shared_ptr<const RowStore> copy, size_t bytes, uint64_t ticket,
                       std::vector<CachePin> pins) {
    if (!Keepable(key, *copy, bytes)) return;
    const uint64_t action = rt::CurrentUserAction();
    bytes += key.size();
    std::lock_guard<std::mutex> lock(mutex_);
    DropStale(action);
    if (ticket != generation_) return;
    for (const auto& [holder, writes] : held_)
        for (const PinnedWrite& w : writes)
            if (Touches(w, reads, pins)) return;
    std::string full = KeyIn(action, key);
    if (auto it = index_.find(full); it != index_.end()) Erase(it->second);
    entries_.push_front(Entry{action, full, reads, std::move(pins), std::move(copy), bytes});
    index_.emplace(std::move(full), entries_.begin());
    const Entry* e = &entries_.front();
    for (const std::string& t : reads.tables) {
        Readers& r = byTable_[t];
        r.all.insert(e);
        // A reader of whole rows is touched by every write of the table: not by column.
        if (reads.allColumns)
            r.whole.insert(e);
        else
            for (const std::string& c : reads.columns) r.byColumn[c].insert(e);
    }
    bytes_ += bytes;
    while (bytes_ > kMaxBytes) Erase(std::prev(entries_.end()));
}

void ServerCache::Wrote(const CacheWrite& write, const void* holder, std::vector<CachePin> pins) {
    std::lock_guard<std::mutex> lock(mutex_);
    PinnedWrite pinned{write, std::move(pins)};
    Drop(pinned);
    if (!holder) return;
    // Held once: a transaction may write the same rows many times.
    auto& writes = held_[holder];
    const auto same = [&](const PinnedWrite& w) {
        return w.write == write && w.pins == pinned.pins;
    };
    if (std::none_of(writes.begin(), writes.end(), same)) writes.push_back(std::move(pinned));
}

void ServerCache::Release(const void* holder) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = held_.find(holder);
    if (it == held_.end()) return;
    // Another connection may have read the state before the commit meanwhile.
    for (const PinnedWrite& w : it->second) Drop(w);
    held_.erase(it);
}

// ---- The server engine's use of it ----

std::string ServerEngine::KeyOf(Prepared& p, const std::vector<Value>& values) {
    // The text by its number in the store: a short key to build, hash and compare.
    if (p.textNumber == 0) p.textNumber = rows_->TextNumber(p.source);
    std::string key = std::to_string(p.textNumber);
    key += '\x01';
    key += static_cast<char>('0' + static_cast<int>(p.typing));
    for (const Value& v : values) {
        key += '\x02';
        if (v.null) {
            key += 'N';
            continue;
        }
        key += std::to_string(v.type) + ':' + std::to_string(v.text.size()) + ':';
        key += v.text;
    }
    return key;
}

bool ServerEngine::KnownTable(const std::string& name, bool written) const {
    // The catalogue is not read for this: a table it does not know yet is unknown.
    if (catalogueVersion_ < 0) return false;
    const Table* t = Held(name);
    return t && !t->view && !(written && t->writesOthers);
}

std::vector<CachePin> ServerEngine::PinsOf(const Prepared& p, const std::vector<Value>& values,
                                           const std::vector<std::string>& set) const {
    std::vector<CachePin> pins;
    const ServerAccess& a = p.st.access;
    if (a.pins.empty() || a.tables.size() != 1) return pins;
    const Table* t = Held(a.tables[0]);
    if (!t) return pins;
    for (const auto& pin : a.pins) {
        const std::string& column = pin.first;
        const int parameter = pin.second;
        if (parameter < 1 || static_cast<size_t>(parameter) > values.size() ||
            std::find(set.begin(), set.end(), column) != set.end())
            continue;
        const auto c = std::find_if(t->columns.begin(), t->columns.end(),
                                    [&](const Column& c) { return EqualsNoCase(c.name, column); });
        if (c == t->columns.end()) continue;
        const Kind kind = DescribeDeclType(c->declared).kind;
        const Value& v = values[static_cast<size_t>(parameter) - 1];
        if ((kind != Kind::Text && kind != Kind::Char) || v.null || v.type != kText) continue;
        std::string word = PinWord(v.text, true);
        if (word.empty()) continue;
        pins.push_back({column, std::move(word)});
    }
    return pins;
}

std::optional<CacheWrite> ServerEngine::WriteOf(const Prepared& p) {
    const ServerAccess& a = p.st.access;
    if (p.control || a.kind == ServerAccess::None || a.kind == ServerAccess::Read) return {};
    CacheWrite w;
    const bool rows = a.kind == ServerAccess::Rows || a.kind == ServerAccess::Update;
    if (rows && catalogueVersion_ < 0) TableOf(a.tables[0]);
    if (rows && KnownTable(a.tables[0], true)) {
        w.all = false;
        w.table = a.tables[0];
        if (a.kind == ServerAccess::Update) w.columns = a.columns;
    }
    return w;
}

void ServerEngine::Settle() {
    if (holding_ && !InTransaction()) {
        rows_->Release(this);
        holding_ = false;
    }
}

ServerEngine::Cached::Cached(ServerEngine& e, Prepared& p, const std::vector<Value>& values)
    : e_(e), p_(p), write_(e.WriteOf(p)) {
    if (write_ && !write_->all) writePins_ = e.PinsOf(p, values, write_->columns);
    e.Settle();
    const ServerAccess& a = p.st.access;
    // A transaction that locks rows reads them as they are from then on, as one that wrote.
    if (a.locks && e.InTransaction()) e.holding_ = true;
    // A lost transaction fails every call until the caller ends it, a kept result too.
    if (a.kind != ServerAccess::Read || !a.cacheable || p.control || p.forXmlAuto ||
        rt::CurrentUserAction() == 0 || e.holding_ || e.lost_)
        return;
    // Each read of a transaction asks the server, which answers what was committed before
    // the read: a write built on an older result would undo another workstation's commit
    // made since. What it reads before it writes is what any connection would read then,
    // kept for the action's reads outside a transaction.
    serve_ = !e.InTransaction();
    use_ = true;
    key_ = e.KeyOf(p, values);
    values_ = &values;
    ticket_ = e.rows_->Ticket();
}

ServerEngine::Cached::~Cached() {
    if (write_) {
        const bool inTx = e_.InTransaction();
        e_.rows_->Wrote(*write_, inTx ? &e_ : nullptr, std::move(writePins_));
        e_.holding_ = e_.holding_ || inTx;
    }
    e_.Settle();
}

bool ServerEngine::Cached::Served(ResultsList& results) {
    if (!use_ || !serve_) return false;
    std::shared_ptr<RowStore> rows = e_.rows_->Find(key_);
    if (!rows) return false;
    Result r;
    r.hasColumns = true;
    r.store = std::move(rows);
    r.affected = -1;
    results.push_back(std::move(r));
    return true;
}

Result ServerEngine::Cached::Keep(Result r) {
    if (use_ && r.hasColumns && r.store &&
        std::all_of(p_.st.access.tables.begin(), p_.st.access.tables.end(),
                    [&](const std::string& t) { return e_.KnownTable(t, false); }))
        e_.rows_->Fill(key_, p_.st.access, *r.store, ticket_, e_.PinsOf(p_, *values_, {}));
    return r;
}

}  // namespace ado::detail
