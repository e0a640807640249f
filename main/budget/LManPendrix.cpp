// The manual-liquidation control driver: the lists handed to the control, the tariff
// server's results put into the form's working collections.
#include "budget/LMan.h"
#include "com/com.h"
#include "core/Catalogo.h"
#include "forms/listview.h"
#include "items/CAraCall.h"
#include "pendrix/pendrix.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/text.h"

namespace LMan {

namespace {

std::shared_ptr<melquin::IConcepts> NuevosConceptos() {
    return com::Create<melquin::IConcepts>(melquin::kProgIdConcepts);
}

// A cell of the lists as the converters read it: "*" is 100, blank or not a number 0.
double Celda(const std::string& texto) {
    if (rt::Trim(texto) == "*") return 100;
    return Catalogo::ValorDecimal(texto).ToDouble();
}

bool NoCero(const melquin::IConcept& c) {
    return !rt::Decimal::FromDouble(c.Result()).IsZero();
}

}  // namespace

bool CallPendrix(pendrix::IPendrix& control, items::CAraCall& item, forms::Form* ventana,
                 const forms::ListView& lstLiq, const forms::ListView& lstBNF,
                 melquin::IConcepts& conceptos, melquin::IConcepts& beneficios) {
    return rt::Extending("LMan.CallPendrix", [&] {
        control.SetInfCom(item.InfoCpl());
        control.SetSuf(item.SufAra());

        auto lqa = NuevosConceptos();
        for (int f = 1; f <= lstLiq.ItemCount(); ++f) {
            const forms::ListItem& fila = lstLiq.Item(f);
            lqa->AddCon(fila.SubItem(6), Celda(fila.SubItem(3)), 0, "", 0, "", 0);
        }
        control.SetLqa(lqa);
        auto bnf = NuevosConceptos();
        for (int f = 1; f <= lstBNF.ItemCount(); ++f) {
            const forms::ListItem& fila = lstBNF.Item(f);
            bnf->AddCon(fila.SubItem(4), Celda(fila.SubItem(1)), 0, "", 0, "", 0);
        }
        control.SetBnf(bnf);

        if (!control.ExeAra(ventana)) rt::Raise(-9999, "ExeAra", control.MsgErr());

        // The results are gathered first, so a failure while reading them leaves the
        // working collections as they were.
        auto nuevosConceptos = NuevosConceptos();
        const int32_t moveNext = control.IdOfName("MoveNextTax");
        auto rlqa = control.RLqa();
        for (int32_t i = 0; i < rlqa->Count(); ++i) {
            auto c = rlqa->Item(rt::Variant(i));
            const std::string codigo = c->Name().value_or("");
            bool enLista = false;
            for (int f = 1; f <= lstLiq.ItemCount() && !enLista; ++f)
                enLista = lstLiq.Item(f).SubItem(6) == codigo;
            if (enLista && NoCero(*c)) nuevosConceptos->Add(c);
            control.Invoke(moveNext, pendrix::InvokeKind::Method, {});
        }
        item.CargaBeneficios();
        auto nuevosBeneficios = item.Beneficios()->Clone();
        auto rbnf = control.RBnf();
        for (int32_t i = 0; i < rbnf->Count(); ++i) {
            auto b = rbnf->Item(rt::Variant(i));
            if (NoCero(*b)) nuevosBeneficios->Add(b);
        }

        conceptos.RemoveAll();
        for (int32_t i = 0; i < nuevosConceptos->Count(); ++i)
            conceptos.Add(nuevosConceptos->Item(rt::Variant(i)));
        beneficios.RemoveAll();
        for (int32_t i = 0; i < nuevosBeneficios->Count(); ++i)
            beneficios.Add(nuevosBeneficios->Item(rt::Variant(i)));
        return true;
    });
}

}  // namespace LMan
