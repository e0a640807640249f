#pragma once
// Stand-ins that accept every field rule of the item form's header and amounts, and the
// tab members those fields call that are not built yet, for tests of other parts of
// the form.
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "core/testing/instalaciones.h"

namespace itemstest {

template <class... A>
void Acepta(coretest::Instalaciones& in, later::Entrada<bool(A...)>& e) {
    in.Instala(e, [](A...) { return true; });
}

inline void AceptaReglasDeCampos(coretest::Instalaciones& in) {
    namespace b = later::BatchFnc;
    Acepta(in, b::ValidaCartCalDst);
    Acepta(in, b::ValidaCartPagReg);
    Acepta(in, b::ValidaCartUso);
    Acepta(in, b::ValidaCartPayOri);
    Acepta(in, b::ValidaCartPayPrc);
    Acepta(in, b::ValidaNartPrdFin);
    Acepta(in, b::ValidaLista);
    Acepta(in, b::ValidaCartTyp);
    Acepta(in, b::ValidaNartext);
    Acepta(in, b::ValidaIespNalgat);
    Acepta(in, b::ValidaEAN);
    Acepta(in, b::ValidaMartFob);
    Acepta(in, b::ValidaMartAss);
    Acepta(in, b::ValidaMartFle);
    Acepta(in, b::ValidaMartCoefic);
    Acepta(in, b::ValidaMartAjuInc);
    Acepta(in, b::ValidaMartAjuDed);
    Acepta(in, b::ValidaMartInsTmp);
    Acepta(in, b::ValidaMartInsCon);
    Acepta(in, b::ValidaCartUntOfi);
    Acepta(in, b::ValidaUMM);
    Acepta(in, b::ValidaQartUntDcl);
    Acepta(in, b::ValidaQartUntEst);
    Acepta(in, b::ValidaQartKgrNet);
    // The tab members only where their group has not installed them.
    for (auto* e : {&later::FItem::InvalidaLlamadoEDT, &later::FItem::InvalidaCancelaciones,
                    &later::FItem::HabilitarCancelaciones})
        if (!e->Disponible()) in.Instala(*e, [](forms::Form&) {});
}

}  // namespace itemstest
