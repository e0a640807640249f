// The write fence on a database server (ado::SetWriteFence): a statement that writes is
// sent behind a read of each of the program's rows with its lock, in one round trip and one
// transaction, and the server itself refuses it when a row is gone or its mark is another's,
// so nothing between those reads and the commit can let the write through.
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "server_engine.h"

namespace ado::detail {

namespace {

std::mutex gFenceMutex;

struct Fence {
    WriteFence ask;
    FenceRefused refused;
};

Fence& TheFence() {
    static auto* fence = new Fence;
    return *fence;
}

// The server's name of a plain SQL name: lower case (the layer folds names so), quoted.
std::string FenceName(const std::string& name) {
    if (name.empty()) throw std::invalid_argument("the write fence names no table or column");
    std::string out = "\"";
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_')
            throw std::invalid_argument("the write fence's name \"" + name + "\" is no plain name");
        out += static_cast<char>(std::tolower(u));
    }
    return out + "\"";
}

}  // namespace

std::vector<RowFence> ServerEngine::FenceFor(const Prepared& p) {
    if (p.control || ReadOnly(p)) return {};
    WriteFence ask;
    {
        std::lock_guard lock(gFenceMutex);
        ask = TheFence().ask;
    }
    if (!ask) return {};
    FenceAsk answer = ask();
    if (!answer.refusal.empty()) FailWith(rt::err::kPermissionDenied, answer.refusal);
    // One order whatever the program's, so that two fences lock their rows alike.
    std::vector<RowFence>& rows = answer.fences;
    const auto before = [](const RowFence& a, const RowFence& b) {
        return FenceKey(a) < FenceKey(b);
    };
    const auto same = [](const RowFence& a, const RowFence& b) {
        return FenceKey(a) == FenceKey(b);
    };
    std::sort(rows.begin(), rows.end(), before);
    rows.erase(std::unique(rows.begin(), rows.end(), same), rows.end());
    return std::move(rows);
}

std::string ServerEngine::FenceKey(const RowFence& f) {
    return f.table + '\n' + f.keyColumn + '\n' + f.key + '\n' + f.markColumn + '\n' + f.mark;
}

std::string ServerEngine::FenceText(const RowFence& f) {
    // The key share lock keeps every take (a read with the update lock, a delete) waiting
    // until this transaction ends, and waits for no write of this workstation's own. A row
    // the lock waited on and found replaced (a restore's delete and insert) the function
    // reads again by the names given, as plain lower-case text.
    auto plain = [](const std::string& name) {
        std::string quoted = FenceName(name);
        return "'" + quoted.substr(1, quoted.size() - 2) + "'";
    };
    try {
        return "SELECT tekal_fence(count(*), bool_and(f.m = $2), max(f.m::text), " +
               plain(f.table) + ", " + plain(f.keyColumn) + ", " + plain(f.markColumn) +
               ", $1::text, $2::text) FROM (SELECT " + FenceName(f.markColumn) + " AS m FROM " +
               FenceName(f.table) + " WHERE " + FenceName(f.keyColumn) + " = $1 FOR KEY SHARE) f";
    } catch (const std::invalid_argument& e) {
        FailWith(err::kErrorsInCommand, e.what());
    }
}

void ServerEngine::FailFenced(PGresult* error, const RowFence& f) {
    const char* d = PQresultErrorField(error, PG_DIAG_MESSAGE_DETAIL);
    const std::string detail = d ? d : "";
    PQclear(error);
    FenceFound found;
    if (detail.rfind("mark:", 0) == 0) {
        found.row = true;
        found.mark = detail.substr(5);
        if (!found.mark.empty()) found.markConnected = HolderConnected(found.mark);
    }
    FenceRefused refused;
    {
        std::lock_guard lock(gFenceMutex);
        refused = TheFence().refused;
    }
    std::string words = refused ? refused(f, found) : std::string();
    if (words.empty())
        words = "The row " + f.key + " of " + f.table + " is no longer this workstation's" +
                (found.row ? "" : ": it is gone");
    FailWith(rt::err::kPermissionDenied, words);
}

}  // namespace ado::detail

namespace ado {

void SetWriteFence(WriteFence ask, FenceRefused refused) {
    std::lock_guard lock(detail::gFenceMutex);
    detail::TheFence() = detail::Fence{std::move(ask), std::move(refused)};
}

}  // namespace ado
