#include "tariff/Install.h"

#include <memory>

#include "core/later/FItem.h"
#include "items/CAraCall.h"
#include "tariff/CMarcarDesp.h"

namespace tariff {

CMarcarDesp& MarcasDelItem() {
    static CMarcarDesp marcas;
    return marcas;
}

void Install() {
    items::NuevoMarcarDesp.Install([] { return std::make_shared<CMarcarDesp>(); });
    later::CMarcarDesp::LoadMarcas.Install([](const std::string& iddt, const std::string& nart) {
        MarcasDelItem().LoadMarcas(iddt, nart);
    });
    later::CMarcarDesp::LoadReglas.Install([](const std::string& iddt, const std::string& nart) {
        MarcasDelItem().LoadReglas(iddt, nart);
    });
}

}  // namespace tariff
