#pragma once
// The standard enumerator of variants that collections hand out, and one over a copy
// of a collection's elements taken when it is made (so it outlives changes to the
// collection).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "rt/variant.h"

namespace com {

// Each variant holds an element (rt::ObjectPtr).
class IEnumVariant : public rt::Object {
  public:
    // Appends up to celt further elements to out; true when all celt were there.
    virtual bool Next(uint32_t celt, std::vector<rt::Variant>& out) = 0;
    // Skips up to celt elements; true when all celt were there.
    virtual bool Skip(uint32_t celt) = 0;
    virtual void Reset() = 0;
    // A second enumerator over the same elements, at the same place.
    virtual std::shared_ptr<IEnumVariant> Clone() const = 0;
};

// Keep is a member held for the enumerator's life (a library's count of live
// objects); every clone holds one of its own.
template <class Keep>
class SnapshotEnum final : public IEnumVariant {
  public:
    using Items = std::shared_ptr<const std::vector<rt::Variant>>;

    // The elements of a collection of shared objects, copied now.
    template <class Ptr>
    static std::shared_ptr<IEnumVariant> Of(const std::vector<Ptr>& elements) {
        auto copy = std::make_shared<std::vector<rt::Variant>>();
        copy->reserve(elements.size());
        for (const Ptr& e : elements) copy->emplace_back(rt::ObjectPtr(e));
        return std::make_shared<SnapshotEnum>(std::move(copy), 0);
    }

    SnapshotEnum(Items items, size_t pos) : items_(std::move(items)), pos_(pos) {}

    bool Next(uint32_t celt, std::vector<rt::Variant>& out) override {
        const size_t n = std::min<size_t>(celt, items_->size() - pos_);
        out.insert(out.end(), items_->begin() + pos_, items_->begin() + pos_ + n);
        pos_ += n;
        return n == celt;
    }
    bool Skip(uint32_t celt) override {
        const size_t n = std::min<size_t>(celt, items_->size() - pos_);
        pos_ += n;
        return n == celt;
    }
    void Reset() override { pos_ = 0; }
    std::shared_ptr<IEnumVariant> Clone() const override {
        return std::make_shared<SnapshotEnum>(items_, pos_);
    }

  private:
    Items items_;
    size_t pos_;
    Keep keep_;
};

}  // namespace com
