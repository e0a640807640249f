#include "items/CCodProd.h"

#include <cstdio>
#include <utility>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace items {
namespace {

constexpr long kSinProductos = 72;

}  // namespace

std::string FechaIso(const std::string& fecha) {
    const rt::Date d = rt::Date::Parse(fecha);
    char s[16];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d", d.Year(), d.Month(), d.Day());
    return s;
}

CCodProd::CCodProd() {
    quimbel::RegisterClasses();
    cliente_ = com::Create<quimbel::ICodEan>(quimbel::kClsidCodEan);
}

CCodProd::~CCodProd() = default;

std::shared_ptr<quimbel::ICatalogos> CCodProd::Codigos() {
    if (!codigos_) codigos_ = com::Create<quimbel::ICatalogos>(quimbel::kClsidCatalogos);
    return codigos_;
}

void CCodProd::SetCodigos(std::shared_ptr<quimbel::ICatalogos> pCods) {
    codigos_ = std::move(pCods);
}

std::shared_ptr<quimbel::IProductos> CCodProd::Productos() {
    if (!productos_) productos_ = com::Create<quimbel::IProductos>(quimbel::kClsidProductos);
    return productos_;
}

void CCodProd::SetProductos(std::shared_ptr<quimbel::IProductos> pProds) {
    productos_ = std::move(pProds);
}

bool CCodProd::GetCatalogData() {
    try {
        productos_.reset();
        // The list held, not the property: a list never read nor set is refused.
        productos_ = cliente_->GetInfoCatalogo(codigos_);
        if (productos_ && productos_->Count() > 0) return true;
        std::string sufijo;
        rt::Raise(kSinProductos, "GetCatalogData", Catalogo::GetErrMsg(kSinProductos, sufijo));
    } catch (rt::Error& e) {
        productos_.reset();
        e.Extend("CCodProd.GetCatalogData");
        throw;
    }
}

std::string CCodProd::GetCrc(const std::string& pValor) {
    return rt::Extending("CCodProd.GetCrc", [&] { return cliente_->GenCrc(pValor); });
}

bool CCodProd::UpdateCatalogData(const std::string& pIddt, const std::string& pNart,
                                 const std::string& pISbt, const std::string& pCodEan,
                                 std::string& pCrc) {
    return rt::Extending("CCodProd.UpdateCatalogData", [&] {
        if (!productos_ || productos_->Count() == 0) return true;
        ado::RecordsetPtr rs;
        // Only rows are appended: an empty updatable set of the table is enough.
        Globales::DataBase().GetRs("SELECT * FROM ICT WHERE 1 = 0", rs, CDataBase::kCmdText,
                                   CDataBase::kRsReadWrite);
        auto producto = productos_->FindObj(pCodEan);
        if (!producto) {
            rs->Close();
            return true;
        }
        auto entradas = producto->Catalogado();
        for (int32_t i = 0; i < entradas->Count(); ++i) {
            auto e = entradas->Item(rt::Variant(i));
            rs->AddNew();
            rs->SetValue("IDDT", rt::Variant(pIddt));
            rs->SetValue("NART", rt::Variant(pNart));
            rs->SetValue("ISBT", rt::Variant(pISbt));
            rs->SetValue("CCTG", rt::Variant(e->Codigo().value_or("")));
            rs->SetValue("CICT", rt::Variant(e->Valor().value_or("")));
            rs->Update();
        }
        const std::string crc = producto->Crc();
        rs->UpdateBatch();
        rs->Close();
        pCrc = crc;
        return true;
    });
}

void CCodProd::SetFecha(const std::string& pFecha) {
    rt::Extending("CCodProd.Fecha", [&] { cliente_->SetFecha(FechaIso(pFecha)); });
}

std::string CCodProd::Fecha() const {
    return rt::Extending("CCodProd.Fecha",
                         [&] { return rt::Date::Parse(cliente_->Fecha().value_or("")).ToDmy(); });
}

void CCodProd::SetCuit(const std::string& pCuit) {
    rt::Extending("CCodProd.CUIT", [&] { cliente_->SetCuit(pCuit); });
}

std::string CCodProd::Cuit() const {
    return rt::Extending("CCodProd.CUIT", [&] { return cliente_->Cuit().value_or(""); });
}

}  // namespace items
