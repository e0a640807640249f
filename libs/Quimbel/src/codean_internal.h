#pragma once
// The CodEan object as its sources share it: the queries (codean.cpp), the HTTP
// exchange (exchange.cpp) and the request and reply documents (documents.cpp).
#include <string>

#include "quimbel_internal.h"

namespace quimbel::detail {

class CodEan final : public ICodEan, public com::ISupportErrorInfo {
  public:
    Text Cuit() const override { return cuit_; }
    void SetCuit(const Text& v) override;
    std::shared_ptr<IProductos> ConsCatalog(const Text& pCodigo, const Text& pMarca,
                                            const Text& pPublicador, const Text& pDescCom) override;
    std::shared_ptr<IProductos> GetInfoCatalogo(const std::shared_ptr<ICatalogos>& pCod) override;
    Text Fecha() const override { return fecha_; }
    void SetFecha(const Text& v) override;
    std::string GenCrc(const Text& pStr) override;

    bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const override {
        return interfaceName == kCodEanId.interfaceName;
    }

    // Posts the request bytes to UrlCodigo followed by path; on success the reply as
    // UTF-8 text within Windows-1252. On failure false, with the last error recorded.
    bool GetDataFUrlHttpServer(const std::string& path, const std::string& body,
                               std::string& reply);
    // Build, send and read the two documents; false with the last error recorded.
    bool ConsCatalogXml(const Text& pCodigo, const Text& pMarca, const Text& pPublicador,
                        const Text& pDescCom, IProductos& pRet);
    bool GetInfoCatalogoXml(ICatalogos& pCod, IProductos& pRet);

    // A setting's text: "" when unreadable, the failure recorded as the last error.
    std::string ReadString(const char* name, bool* failed = nullptr);
    // ProxyPort's low 16 bits, 80 when unreadable (the failure recorded).
    int32_t ReadPort();
    // An optional setting (not recorded when unreadable).
    std::optional<int32_t> ReadOptionalNumber(const char* name);
    std::string ReadOptionalString(const char* name);

    void Record(long code, std::string text) {
        lastCode_ = code;
        lastText_ = std::move(text);
    }
    void RecordCode(long code) { lastCode_ = code; }

  private:
    template <class F>
    std::shared_ptr<IProductos> Query(F&& routine);

    long lastCode_ = 0;
    std::string lastText_;
    Text cuit_;
    Text fecha_;
    Live live_;
};

}  // namespace quimbel::detail
