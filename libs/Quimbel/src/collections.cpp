// Catalogos and Productos: sequences of shared element objects, their index kinds,
// growth, the code order of Catalogos restored after every addition, and the
// snapshot enumerator.
#include "quimbel_internal.h"
#include "rt/error.h"

namespace quimbel::detail {
namespace {

// The code order of Catalogos: the exchange pass (for each i, for each later j, swap
// when the code at i is greater than the code at j). When every entry but the new last
// one is in order already, as after every earlier Add, pass i can only exchange with
// the last position, so one pass over the entries gives the very same order;
// otherwise (codes changed since their addition) the whole pass runs. Codes are read
// once, which is what reading them at each comparison would give.
void RestoreCodeOrder(std::vector<std::shared_ptr<ICatalogo>>& items) {
    const size_t n = items.size();
    if (n < 2) return;
    std::vector<Text> keys;
    keys.reserve(n);
    for (const auto& e : items) keys.push_back(e->Codigo());
    bool prefixInOrder = true;
    for (size_t i = 1; i + 1 < n && prefixInOrder; ++i)
        prefixInOrder = CompareCodes(keys[i - 1], keys[i]) <= 0;
    const auto exchange = [&](size_t i, size_t j) {
        if (CompareCodes(keys[i], keys[j]) <= 0) return;
        std::swap(keys[i], keys[j]);
        std::swap(items[i], items[j]);
    };
    if (prefixInOrder) {
        for (size_t i = 0; i + 1 < n; ++i) exchange(i, n - 1);
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j) exchange(i, j);
}

// Storage, indexing and enumeration, alike in both collections. Traits give the
// interface, the element interface, the identity and what follows an Add.
template <class Traits>
class Collection : public Traits::Interface, public com::ISupportErrorInfo {
  public:
    using Ptr = std::shared_ptr<typename Traits::Element>;
    static constexpr size_t kGrowthStep = 10;

    std::shared_ptr<IEnumVariant> NewEnum() const override {
        return com::SnapshotEnum<Live>::Of(items_);
    }
    int32_t Count() const override { return static_cast<int32_t>(items_.size()); }

    void Add(const Ptr& e) override {
        if (!e) Fail(E_POINTER, Traits::kWho);
        if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() + kGrowthStep);
        items_.push_back(e);
        Traits::AfterAdd(items_);
    }
    void Remove(const rt::Variant& pIndex) override {
        items_.erase(items_.begin() + Position(pIndex));
    }
    void RemoveAll() override { std::vector<Ptr>().swap(items_); }
    Ptr Item(const rt::Variant& pIndex) override { return items_[Position(pIndex)]; }

    bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const override {
        return interfaceName == Traits::kWho.interfaceName;
    }

  protected:
    // The first element whose Codigo equals code exactly, or -1.
    int64_t FindCode(const std::string& code) const {
        for (size_t i = 0; i < items_.size(); ++i) {
            const Text c = items_[i]->Codigo();
            if (c && *c == code) return static_cast<int64_t>(i);
        }
        return -1;
    }

    std::vector<Ptr> items_;

  private:
    size_t Position(const rt::Variant& index) const {
        int64_t pos = -1;
        switch (index.Type()) {
            case rt::VarType::Integer:  // 16-bit, sign-extended
            case rt::VarType::Byte:     // zero-extended
            case rt::VarType::Long:
                pos = index.ToLong();
                break;
            case rt::VarType::String:
                pos = FindCode(*index.StringPtr());
                break;
            default:
                Fail(E_INVALIDARG, Traits::kWho);
        }
        if (pos < 0 || pos >= static_cast<int64_t>(items_.size())) Fail(E_INVALIDARG, Traits::kWho);
        return static_cast<size_t>(pos);
    }

    Live live_;
};

struct CatalogosTraits {
    using Interface = ICatalogos;
    using Element = ICatalogo;
    static constexpr const Identity& kWho = kCatalogosId;
    static void AfterAdd(std::vector<std::shared_ptr<ICatalogo>>& items) {
        RestoreCodeOrder(items);
    }
};

struct ProductosTraits {
    using Interface = IProductos;
    using Element = IProducto;
    static constexpr const Identity& kWho = kProductosId;
    static void AfterAdd(std::vector<std::shared_ptr<IProducto>>&) {}
};

class Catalogos final : public Collection<CatalogosTraits> {
  public:
    void AddCat(const Text& pCod, const Text& pVal) override {
        std::shared_ptr<ICatalogo> e;
        try {
            e = com::Create<ICatalogo>(kClsidCatalogo);
        } catch (const rt::Error&) {
        }
        if (!e) FailWithInfo(kCreationFailure, "Error al instanciar ICatalogo", kCatalogosId);
        // What the entry refuses (a null text) is simply not put.
        if (pCod) e->SetCodigo(pCod);
        if (pVal) e->SetValor(pVal);
        Add(e);
    }
};

class Productos final : public Collection<ProductosTraits> {
  public:
    std::shared_ptr<IProducto> FindObj(const Text& pCodigo) override {
        if (!pCodigo) return nullptr;
        const int64_t pos = FindCode(*pCodigo);
        return pos < 0 ? nullptr : items_[static_cast<size_t>(pos)];
    }
};

}  // namespace

std::shared_ptr<ICatalogos> NewCatalogos() {
    return std::make_shared<Catalogos>();
}

std::shared_ptr<IProductos> NewProductos() {
    return std::make_shared<Productos>();
}

}  // namespace quimbel::detail
