// Producto and Catalogo: the element classes, the code-page conversions of entry texts,
// the text order and the CRC-32 of the checksums.
#include <array>

#include "quimbel_internal.h"
#include "rt/encoding.h"
#include "rt/error.h"

namespace quimbel {

uint32_t Crc32(std::string_view bytes) {
    // Reflected polynomial 0xEDB88320, register preset to all ones, result inverted.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string CrcText(std::string_view utf8) {
    if (utf8.empty()) return "0";
    return std::to_string(Crc32(rt::Utf8ToCp1252(utf8)));
}

namespace detail {

std::string ThroughCp1252(std::string_view utf8) {
    return rt::Cp1252ToUtf8(rt::Utf8ToCp1252(utf8));
}

int CompareCodes(const Text& a, const Text& b) {
    static const std::string empty;
    // Byte order of UTF-8 is the order of the characters' codes.
    return (a ? *a : empty).compare(b ? *b : empty);
}

namespace {

// Upper case in Windows-1252, as the system's upper-casing of that code page does.
std::string UpperCp1252(std::string bytes) {
    for (char& ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            ch = static_cast<char>(c - 0x20);
        else if (c == 0x9A || c == 0x9C || c == 0x9E)  // š œ ž
            ch = static_cast<char>(c - 0x10);
        else if (c == 0xFF)  // ÿ
            ch = static_cast<char>(0x9F);
    }
    return bytes;
}

// An entry's value: apostrophes become double quotation marks and É, Ê, Ë become E.
std::string NormalisedCp1252(std::string bytes) {
    for (char& ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0x27)
            ch = '"';
        else if (c == 0xC9 || c == 0xCA || c == 0xCB)
            ch = 'E';
    }
    return bytes;
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Text through the code page with bytes changed there; ASCII text is its own bytes.
template <class F>
std::string InCp1252(const std::string& utf8, F&& change) {
    if (IsAscii(utf8)) return change(utf8);
    return rt::Cp1252ToUtf8(change(rt::Utf8ToCp1252(utf8)));
}

class Catalogo final : public ICatalogo, public com::ISupportErrorInfo {
  public:
    Text Codigo() const override { return codigo_; }
    void SetCodigo(const Text& v) override {
        if (!v) Fail(E_POINTER, kCatalogoId);
        codigo_ = InCp1252(*v, UpperCp1252);
    }
    Text Valor() const override { return valor_; }
    void SetValor(const Text& v) override {
        if (!v) Fail(E_POINTER, kCatalogoId);
        valor_ = InCp1252(*v, NormalisedCp1252);
    }

    bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const override {
        return interfaceName == kCatalogoId.interfaceName;
    }

  private:
    Text codigo_, valor_;
    Live live_;
};

class Producto final : public IProducto, public com::ISupportErrorInfo {
  public:
    Producto() {
        try {
            catalogado_ = com::Create<ICatalogos>(kClsidCatalogos);
        } catch (const rt::Error&) {
        }
        if (!catalogado_) Fail(E_POINTER, kProductoId);
    }

    Text NCM() const override { return ncm_; }
    void SetNCM(const Text& v) override { Put(ncm_, v); }
    Text Naladisa() const override { return naladisa_; }
    void SetNaladisa(const Text& v) override { Put(naladisa_, v); }
    Text Sufijos() const override { return sufijos_; }
    void SetSufijos(const Text& v) override { Put(sufijos_, v); }
    Text PaisOrigen() const override { return paisOrigen_; }
    void SetPaisOrigen(const Text& v) override { Put(paisOrigen_, v); }
    std::shared_ptr<ICatalogos> Catalogado() const override { return catalogado_; }
    Text Codigo() const override { return codigo_; }
    void SetCodigo(const Text& v) override { Put(codigo_, v); }

    std::string Crc() const override {
        std::string joined;
        const int32_t n = catalogado_->Count();
        for (int32_t i = 0; i < n; ++i) {
            const Text v = catalogado_->Item(rt::Variant(i))->Valor();
            if (v) joined += *v;
        }
        return CrcText(joined);
    }

    bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const override {
        return interfaceName == kProductoId.interfaceName;
    }

  private:
    static void Put(Text& field, const Text& v) {
        if (!v) Fail(E_POINTER, kProductoId);
        field = v;
    }

    Text ncm_, naladisa_, sufijos_, paisOrigen_, codigo_;
    std::shared_ptr<ICatalogos> catalogado_;
    Live live_;
};

}  // namespace

std::shared_ptr<ICatalogo> NewCatalogo() {
    return std::make_shared<Catalogo>();
}

std::shared_ptr<IProducto> NewProducto() {
    return std::make_shared<Producto>();
}

}  // namespace detail
}  // namespace quimbel
