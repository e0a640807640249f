#pragma once
// What queries on a database server read, used again within a broker's action
// (rt::UserAction): one store per database for the whole process, shared by its
// connections. A write of any connection of the process drops what read what it may have
// changed; a change that another workstation makes is seen by the next action.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "internal.h"
#include "server_sql.h"

namespace ado::detail {

// A text column that a statement holds to one value ("c = ?"), the value a plain word of
// ASCII letters and digits, kept upper case without trailing blanks: two such values that
// differ are different under the layer's case-insensitive collation and under any
// deterministic one, so the statements' rows are other rows.
struct CachePin {
    std::string column;  // lower case
    std::string value;
    bool operator==(const CachePin&) const = default;
};
// Whether every row of one statement differs from every row of the other by a pin.
bool Apart(const std::vector<CachePin>& a, const std::vector<CachePin>& b);
// A pin's word: `text` upper case, its trailing blanks off when `trimBlanks`; empty when
// what is left is not one or more ASCII letters and digits.
std::string PinWord(std::string_view text, bool trimBlanks);

// What a write may have changed: everything (all), the rows of `table` (no columns: rows
// added or removed) or only the `columns` of its rows.
struct CacheWrite {
    bool all = true;
    std::string table;                 // lower case
    std::vector<std::string> columns;  // lower case
    bool operator==(const CacheWrite&) const = default;
};

class ServerCache {
  public:
    static constexpr size_t kMaxRows = 1000;               // of one result
    static constexpr size_t kMaxBytes = size_t{16} << 20;  // of one database's results

    // The store of a database ("host,port/database"), made on its first use.
    static std::shared_ptr<ServerCache> Of(const std::string& database);

    // A copy of what this thread's action read with `key`; null when it read nothing so.
    std::shared_ptr<RowStore> Find(const std::string& key);
    // Whether it read so (as Find, without the copy).
    bool Has(const std::string& key);
    // The number that stands for a statement's text in keys: a text is given one number
    // while the store remembers it (up to kMaxTexts texts, then it starts anew), and a
    // number is never given to another text.
    uint64_t TextNumber(const std::string& text);
    static constexpr size_t kMaxTexts = 4096;
    // Taken before a query is sent: its result is kept only while nothing was dropped since.
    uint64_t Ticket();
    // Keeps a copy of `rows`, read in this thread's action with `key` after `ticket`, unless
    // anything was dropped since or an open transaction of the process holds a write of
    // what it reads; also not a result of more than kMaxRows rows.
    // A write touches it only where its pins and `pins` (of the query) may hold the same
    // rows.
    void Fill(const std::string& key, const ServerAccess& reads, const RowStore& rows,
              uint64_t ticket, std::vector<CachePin> pins = {});
    // The same, keeping `rows` itself (no one else holds it), of `bytes` (BytesOf).
    void Keep(const std::string& key, const ServerAccess& reads,
              std::shared_ptr<const RowStore> rows, size_t bytes, uint64_t ticket,
              std::vector<CachePin> pins = {});
    // What a result costs of the store's room.
    static size_t BytesOf(const RowStore& rows);
    // A write of a connection of the process: drops what read what it may have changed.
    // With a `holder` (the connection, its transaction still open) nothing that reads it is
    // kept until Release(holder), which drops that again (the transaction ended).
    // Of the table's rows it changed only those that `pins` hold (a column it sets is no
    // pin).
    void Wrote(const CacheWrite& write, const void* holder, std::vector<CachePin> pins = {});
    void Release(const void* holder);

  private:
    struct Entry {
        uint64_t action = 0;
        std::string key;  // the action's number, then the statement's key
        ServerAccess reads;
        std::vector<CachePin> pins;
        std::shared_ptr<const RowStore> rows;
        size_t bytes = 0;
    };
    using Entries = std::list<Entry>;
    static std::string KeyIn(uint64_t action, const std::string& key);
    // Whether a result of `bytes` (BytesOf) read with `key` may be kept: in an action, of at
    // most kMaxRows rows and a quarter of the room.
    static bool Keepable(const std::string& key, const RowStore& rows, size_t bytes);
    // The rows kept for `key` in this thread's action, marked as the most recently used;
    // under the lock.
    bool Used(const std::string& key, const RowStore*& rows);
    struct PinnedWrite {
        CacheWrite write;
        std::vector<CachePin> pins;
    };
    static bool Touches(const PinnedWrite& write, const ServerAccess& reads,
                        const std::vector<CachePin>& pins);
    // The entries of an action this thread no longer has (a thread's new action never
    // gives way to an older one again).
    void DropStale(uint64_t action);
    void Drop(const PinnedWrite& write);
    void Erase(Entries::iterator it);

    std::mutex mutex_;
    Entries entries_;  // the most recently used first
    std::unordered_map<std::string, Entries::iterator> index_;
    // The entries that read each table: every one, those that read whole rows, and by each
    // column they name (the others); a write looks at those it touches alone.
    struct Readers {
        std::unordered_set<const Entry*> all, whole;
        std::unordered_map<std::string, std::unordered_set<const Entry*>> byColumn;
    };
    std::unordered_map<std::string, Readers> byTable_;
    size_t bytes_ = 0;
    uint64_t generation_ = 0;  // raised by every drop
    std::map<const void*, std::vector<PinnedWrite>> held_;
    std::unordered_map<std::string, uint64_t> texts_;
    uint64_t lastText_ = 0;
};

}  // namespace ado::detail
