#include "items/CItos.h"

#include "rt/error.h"

std::shared_ptr<CIto> CItos::Update(const std::string& ista, const rt::Decimal& cantidad) {
    std::shared_ptr<CIto> ito = Find(ista);
    if (!ito) return Add(ista, cantidad);
    ito->SetCantidad(ito->Cantidad() + cantidad);
    return ito;
}

std::shared_ptr<CIto> CItos::Add(const std::string& ista, const rt::Decimal& cantidad) {
    auto ito = std::make_shared<CIto>();
    ito->SetIsta(ista);
    ito->SetCantidad(cantidad);
    col_.Agregar(ista, ito);
    return ito;
}

std::shared_ptr<CIto> CItos::Find(const std::string& ista) const {
    return rt::Extending("CItos.Find", [&]() -> std::shared_ptr<CIto> {
        for (const auto& ito : col_.NewEnum())
            if (ito->Ista() == ista) return ito;
        return nullptr;
    });
}

bool CItos::VerifCantidad(const rt::Decimal& cantidad) const {
    return rt::Extending("CItos.VerifCantidad", [&] {
        for (const auto& ito : col_.NewEnum())
            if (ito->Cantidad() != cantidad) return false;
        return true;
    });
}
