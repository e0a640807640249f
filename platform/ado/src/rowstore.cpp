// Record-set rows and the blocks they are kept in.
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "internal.h"

namespace ado::detail {

namespace {

constexpr size_t kHuge = BlockAllocator<char>::kHuge;
// Blocks from this size on are kept for reuse when their set closes.
constexpr size_t kSpareFrom = size_t{64} << 10;

// Blocks of closed sets, kept for the next reads: memory the system gave once need not
// be faulted in and zeroed again for each set read. Large blocks are kept as lazily freed
// memory, which the system takes back when it runs short; the others up to a bound.
class SpareBlocks {
  public:
    void* Take(size_t bytes) {
        std::lock_guard lock(mutex_);
        auto& kept = bytes >= kHuge ? large_ : medium_;
        for (size_t i = kept.blocks.size(); i-- > 0;)
            if (kept.blocks[i].second == bytes) {
                void* p = kept.blocks[i].first;
                kept.blocks.erase(kept.blocks.begin() + static_cast<long>(i));
                kept.bytes -= bytes;
                return p;
            }
        return nullptr;
    }
    bool Keep(void* p, size_t bytes) {
        std::lock_guard lock(mutex_);
        const bool large = bytes >= kHuge;
        auto& kept = large ? large_ : medium_;
        if (kept.bytes + bytes > (large ? kLargeBytes : kMediumBytes)) return false;
        if (large) ::madvise(p, bytes, MADV_FREE);
        kept.blocks.emplace_back(p, bytes);
        kept.bytes += bytes;
        return true;
    }

  private:
    static constexpr size_t kMediumBytes = size_t{32} << 20;
    static constexpr size_t kLargeBytes = size_t{256} << 20;
    struct Kept {
        std::vector<std::pair<void*, size_t>> blocks;
        size_t bytes = 0;
    };
    std::mutex mutex_;
    Kept medium_, large_;
};

// Never destroyed: blocks given back while the process ends still find it.
SpareBlocks& Spares() {
    static auto* spares = new SpareBlocks();
    return *spares;
}

}  // namespace

size_t BlockBytes(size_t bytes) {
    if (bytes < kSpareFrom) return bytes;
    if (bytes >= kHuge) return (bytes + kHuge - 1) / kHuge * kHuge;
    size_t b = kSpareFrom;
    while (b < bytes) b <<= 1;
    return b;
}

void* AllocateBlock(size_t bytes) {
    if (bytes < kSpareFrom) return ::operator new(bytes);
    bytes = BlockBytes(bytes);
    if (void* p = Spares().Take(bytes)) return p;
    if (bytes < kHuge) return ::operator new(bytes);
    void* p = std::aligned_alloc(kHuge, bytes);
    if (!p) throw std::bad_alloc();
    ::madvise(p, bytes, MADV_HUGEPAGE);  // a hint: refused, the pages are just small
    return p;
}

void FreeBlock(void* p, size_t bytes) {
    if (bytes >= kSpareFrom && Spares().Keep(p, BlockBytes(bytes))) return;
    if (bytes < kHuge)
        ::operator delete(p);
    else
        std::free(p);
}

Row& RowStore::NewRow(RowState state) {
    const size_t n = fields.size();
    if (blocks_.empty() || blocks_.back().size() + n > blocks_.back().capacity()) {
        // Blocks grow with the set: small results stay small, large ones take blocks of
        // up to 4 MB.
        constexpr size_t kMaxBytes = size_t{4} << 20;
        const size_t cell = sizeof(rt::Variant) * std::max<size_t>(n, 1);
        const size_t most = std::max<size_t>(1, kMaxBytes / cell);
        const size_t count = std::min(most, std::max<size_t>(8, rows.size()));
        // As many cells as the block's allocation holds.
        const size_t cells = BlockBytes(count * cell) / sizeof(rt::Variant);
        blocks_.emplace_back();
        blocks_.back().reserve(cells);
    }
    Row& r = rows.emplace_back();
    r.values.p_ = blocks_.back().data() + blocks_.back().size();
    r.values.n_ = n;
    r.state = state;
    r.id = nextId++;
    return r;
}

Row& RowStore::AddRow(RowState state) {
    return AddRowWith(state, [](size_t) { return rt::Variant(); });
}

Row& RowStore::AddRow(std::vector<rt::Variant> values, RowState state) {
    Row& r = AddRow(state);
    r.values.Assign(std::move(values));
    return r;
}

void RowStore::Clear() {
    rows.clear();
    blocks_.clear();
}

bool RowStore::HasBaseTables() const {
    for (const auto& f : fields)
        if (!f.baseTable.empty()) return true;
    return false;
}

std::optional<long> RowStore::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (EqualsNoCase(fields[i].name, name)) return static_cast<long>(i);
    return std::nullopt;
}

}  // namespace ado::detail
