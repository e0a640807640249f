// The item form's catalogue object and catalogued information: the sub-item's product
// code, the picker of tab 5 and the listing of a product's catalogue entries, and the
// routines that fetch one code or apply a catalogued product to the item.
#include <memory>
#include <string>

#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "forms/host.h"
#include "items/BatchFnc.h"
#include "items/CajaError.h"
#include "items/FItem.h"
#include "items/frmSufijos.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace items {
namespace {

constexpr int kColSufijosCat = 10;
constexpr int kColCodEan = 12;
constexpr int kSinCatalogo = 72;
constexpr const char* kItem = "0000";

// A new catalogue object for the operation date and the broker's CUIT (no date while the
// program has no database, as in a window shown alone).
std::unique_ptr<CCodProd> NuevoCatalogo() {
    auto c = std::make_unique<CCodProd>();
    if (Globales::HasDataBase() && !Globales::DataBase().OperDate().empty())
        c->SetFecha(Globales::DataBase().OperDate());
    c->SetCuit(Globales::gCuit);
    return c;
}

// Enables the form again and restores the pointer when a fetch ends, however it ends.
class Espera {
  public:
    explicit Espera(forms::Form& f) : f_(f) {
        f_.SetEnabled(false);
        forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    }
    ~Espera() {
        try {
            f_.SetEnabled(true);
            forms::SetScreenMousePointer(forms::MousePointer::Default);
        } catch (...) {
            // A host that is gone has no pointer to restore.
        }
    }
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;

  private:
    forms::Form& f_;
};

}  // namespace

void FItem::ConectaCatalogo() {
    gCatalogo = NuevoCatalogo();
    BDescSub.SetCaption("&Desc.M");
    BSufItem.SetCaption("&Sufijos");
    cmdCopySuf.SetCaption("&Copiar Sufijos");
    BDescMerca.OnClick.Connect([this] { BDescMerca_Click(); });
    BDescSub.OnClick.Connect([this] { BDescSub_Click(); });
    BSufijos.OnClick.Connect([this] { BSufijos_Click(); });
    BSufItem.OnClick.Connect([this] { BSufItem_Click(); });
    cmdCopySuf.OnClick.Connect([this] { cmdCopySuf_Click(); });
    Campos::Conecta(dqnCodEANSBT, [this](bool& cancel) { dqnCodEANSBT_ValidateText(cancel); });
    Campos::Conecta(dqnInfCat, [this](bool& cancel) { dqnInfCat_ValidateText(cancel); });
    dqnInfCat.OnBeforeList.Connect([this](std::string& cs, std::string& sql, int16_t& colSel,
                                          int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        dqnInfCat_BeforeList(cs, sql, colSel, colDesc, cols);
    });
    // The picker and the description dialog go with the item form.
    OnUnload.Connect([this](int&) {
        frmSufijos::Descarga();
        if (fDescItem_) fDescItem_->Unload();
    });
}

void FItem::dqnCodEANSBT_ValidateText(bool& cancel) {
    cancel = true;
    try {
        std::string codigo = dqnCodEANSBT.Value().ToString();
        std::string mensaje;
        if (!later::BatchFnc::ValidaEAN(codigo, mensaje)) return;
        dqnCodEANSBT.SetValue(rt::Variant(codigo));
        cancel = false;
    } catch (const rt::Error& e) {
        if (BatchFnc::EsErrorDeBase(e)) throw;  // no refusal: the form's own way
        CajaError(e);
    }
}

void FItem::dqnInfCat_BeforeList(std::string&, std::string&, int16_t& colSel, int16_t& colDesc,
                                 std::vector<dorquin::HFColList>& cols) {
    colSel = 0;
    colDesc = 1;
    if (cols.size() < 2) cols.resize(2);
    cols[1] = {"Itm/Sbt", 3000, 0, "Item/Sub Item"};
    cols[0] = {"Código", 800, 0, "Código EAN"};
    if (LVSItem.ItemCount() > 0) {
        // Only the sub-items with a product code, by their position; not the item itself.
        for (int i = 1; i <= LVSItem.ItemCount(); ++i) {
            const std::string codigo = LVSItem.Item(i).SubItem(kColCodEan);
            if (!codigo.empty())
                dqnInfCat.AddItem({rt::Variant(rt::Format(rt::Variant(int32_t{i}), "0000")),
                                   rt::Variant(codigo)});
        }
    } else if (!dqnCodEAN.Value().ToString().empty()) {
        dqnInfCat.AddItem({rt::Variant(std::string(kItem)), dqnCodEAN.Value()});
    }
}

void FItem::dqnInfCat_ValidateText(bool& cancel) {
    cancel = true;
    Espera espera(*this);
    lvwInfCat.Clear();
    try {
        const std::string t = dqnInfCat.Text();
        std::shared_ptr<quimbel::IProducto> producto;
        if (t == kItem) {
            std::string codigo = dqnCodEAN.Value().ToString();
            if (codigo.empty())
                rt::Raise(kSinCatalogo, "Inf. Catalogada", Catalogo::GetMensaje(kSinCatalogo));
            producto = gCatalogo->Productos()->FindObj(codigo);
            if (!producto) {
                // The item's code replaces the whole cache; its product stays there
                // whatever the comparison finds.
                AddSingleCodCatalogo(codigo, *gCatalogo);
                producto = gCatalogo->Productos()->Item(rt::Variant(codigo));
                later::BatchFnc::MatchInfoEANItem(
                    *producto, codigo, AcIespnalgat.Value().ToString(),
                    AcIespnce.Value().ToString(), AcCartpayori.Value().ToString(),
                    gAraCall.SufijosIng);
            }
        } else {
            const long n = rt::IsNumeric(t) ? rt::Variant(t).ToLong() : 0;
            if (n < 1 || n > LVSItem.ItemCount())
                rt::Raise(-9999, "Inf. Catalogada", "Sub Item inexistente");
            const forms::ListItem& linea = LVSItem.Item(static_cast<int>(n));
            std::string codigo = linea.SubItem(kColCodEan);
            if (codigo.empty())
                rt::Raise(kSinCatalogo, "Inf. Catalogada", Catalogo::GetMensaje(kSinCatalogo));
            producto = gCatalogo->Productos()->FindObj(codigo);
            if (!producto) {
                // A sub-item's product joins the cache only when it agrees with the item.
                CCodProd aparte;
                aparte.SetCuit(Globales::gCuit);
                aparte.SetFecha(Globales::DataBase().OperDate());
                AddSingleCodCatalogo(codigo, aparte);
                producto = aparte.Productos()->Item(rt::Variant(codigo));
                later::BatchFnc::MatchInfoEANItem(
                    *producto, codigo, AcIespnalgat.Value().ToString(),
                    AcIespnce.Value().ToString(), AcCartpayori.Value().ToString(),
                    linea.SubItem(kColSufijosCat));
                gCatalogo->Productos()->Add(producto);
            }
        }
        auto entradas = producto->Catalogado();
        for (int32_t i = 0; i < entradas->Count(); ++i) {
            auto e = entradas->Item(rt::Variant(i));
            lvwInfCat.AddItem(e->Codigo().value_or("")).SetSubItem(1, e->Valor().value_or(""));
        }
        cancel = false;
    } catch (const rt::Error& e) {
        lvwInfCat.Clear();
        SetEnabled(true);
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        if (BatchFnc::EsErrorDeBase(e)) throw;  // no refusal: the form's own way
        CajaError(e);
    }
}

bool FItem::AddSingleCodCatalogo(std::string& codigo, CCodProd& catalogo) {
    return rt::Extending("FItem.AddSingleCodCatalogo", [&] {
        catalogo.Codigos()->RemoveAll();
        catalogo.Codigos()->AddCat(codigo, std::string());
        return catalogo.GetCatalogData();
    });
}

bool FItem::SbtWhitCodEan() {
    return rt::Extending("FItem.SbtWhitCodEan", [&] {
        if (LVSItem.ItemCount() == 0) return false;
        for (int i = 1; i <= LVSItem.ItemCount(); ++i)
            if (LVSItem.Item(i).SubItem(kColCodEan).empty()) return false;
        return true;
    });
}

}  // namespace items
