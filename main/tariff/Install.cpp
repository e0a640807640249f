#include "tariff/Install.h"

#include "core/later/FItem.h"
#include "tariff/CMarcarDesp.h"

namespace tariff {

CMarcarDesp& MarcasDelItem() {
    static CMarcarDesp marcas;
    return marcas;
}

void Install() {
    later::CMarcarDesp::LoadMarcas.Install([](const std::string& iddt, const std::string& nart) {
        MarcasDelItem().LoadMarcas(iddt, nart);
    });
    later::CMarcarDesp::LoadReglas.Install([](const std::string& iddt, const std::string& nart) {
        MarcasDelItem().LoadReglas(iddt, nart);
    });
}

}  // namespace tariff
