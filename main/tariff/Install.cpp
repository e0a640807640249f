/*
 * Plugs this group's functions into the slots of the later namespace and into the two factories of
 * items, so that code which knows only the slots can reach them. Item entries receive a bare
 * record and pass it through Llamada, which casts it to the type that has the operations. The
 * validation loaders go in directly, except where a lambda has to adapt the arguments. LoadMarcas
 * and LoadReglas receive no record, so they look for their marks through the open item form.
 */
#include "tariff/Install.h"

#include <memory>

#include "core/Globales.h"
#include "core/later/CruceExpo.h"
#include "core/later/FItem.h"
#include "core/later/Presupuesto.h"
#include "core/later/NotAvailable.h"
#include "core/later/ValidacionTotal.h"
#include "items/CAraCall.h"
#include "items/FItem.h"
#include "tariff/CAraCall.h"
#include "tariff/CMarcarDesp.h"
#include "tariff/AraCallFnc.h"
#include "tariff/CalculaCotiz.h"

namespace tariff {

// The object is created on the first call and lives until the program ends; callers get a
// reference to that one instance and share its contents.
CMarcarDesp& MarcasDelItem() {
    static CMarcarDesp marcas;
    return marcas;
}

namespace {

// The tariff call record behind an item in memory; an item form opened while this group
// was not installed holds the bare record, whose tariff operations are not available.
items::CAraCall& Llamada(items::CAraCallCampos& m, const char* miembro) {
    // The cast gives null for a bare record. NotAvailable must leave by raising, because c is
    // dereferenced right after it.
    auto* c = dynamic_cast<items::CAraCall*>(&m);
    if (!c) later::NotAvailable(miembro);
    return *c;
}

// The marks of the open item form's tariff call record; the group's own marks object when
// no item form holding one is open.
items::IMarcarDesp& MarcasDelFormulario() {
    // Two cases fall through to the group's own object: no form is open, or the open form holds a
    // bare record.
    if (items::FItem* f = items::FItem::Actual())
        if (auto* c = dynamic_cast<items::CAraCall*>(&f->gAraCall)) return *c->MarcaDesp();
    return MarcasDelItem();
}

// The item form's entries of the tariff call record and its marks and messages.
void InstalaItemForm() {
    // This slot carries no record, so the one of the open form is used. The identifier is copied
    // because the slot's argument is const; whatever InitItem does to its string stays in the
    // copy.
    later::CAraCall::InitItem.Install([](const std::string& iddt) {
        items::FItem* f = items::FItem::Actual();
        if (!f) later::NotAvailable("CAraCall.InitItem");
        std::string id = iddt;
        return Llamada(f->gAraCall, "CAraCall.InitItem").InitItem(id);
    });
    later::CAraCall::CalcMomentoImponible.Install([](items::CAraCallCampos& m) {
        Llamada(m, "CAraCall.CalcMomentoImponible").CalcMomentoImponible();
    });
    // Only the count crosses the slot, so callers need not know the collection's type.
    later::CAraCall::DocumentosCount.Install([](items::CAraCallCampos& m) -> long {
        return Llamada(m, "CAraCall.Documentos").Documentos()->Count();
    });
    later::CAraCall::BeneficiosCount.Install([](items::CAraCallCampos& m) -> long {
        return Llamada(m, "CAraCall.Beneficios").Beneficios()->Count();
    });
    later::CAraCall::ActualizaBNF.Install(
        [](items::CAraCallCampos& m) { return Llamada(m, "CAraCall.ActualizaBNF").ActualizaBNF(); });
    later::CAraCall::ActualizaDVD.Install(
        [](items::CAraCallCampos& m) { return Llamada(m, "CAraCall.ActualizaDVD").ActualizaDVD(); });
    later::CAraCall::ActualizaLQA.Install(
        [](items::CAraCallCampos& m) { return Llamada(m, "CAraCall.ActualizaLQA").ActualizaLQA(); });
    later::CAraCall::InfoCplCount.Install([](items::CAraCallCampos& m) -> long {
        return Llamada(m, "CAraCall.InfoCpl").InfoCpl()->Count();
    });
    later::CAraCall::ActualizaInfCpl.Install([](items::CAraCallCampos& m) {
        return Llamada(m, "CAraCall.ActualizaInfCpl").ActualizaInfCpl();
    });
    later::CAraCall::ActualizarModelos.Install([](items::CAraCallCampos& m) {
        return Llamada(m, "CAraCall.ActualizarModelos").ActualizarModelos();
    });
    // Here the marks come from the record passed in, not from the open form as in LoadMarcas
    // below.
    later::CMarcarDesp::ActualizaMarcas.Install(
        [](items::CAraCallCampos& m, const std::string& iddt, const std::string& nart) {
            return Llamada(m, "CMarcarDesp.ActualizaMarcas").MarcaDesp()->ActualizaMarcas(iddt, nart);
        });
    later::CMarcarDesp::ActualizaReglas.Install(
        [](items::CAraCallCampos& m, const std::string& iddt, const std::string& nart) {
            return Llamada(m, "CMarcarDesp.ActualizaReglas").MarcaDesp()->ActualizaReglas(iddt, nart);
        });
    later::CMsgDesp::ActualizaMsgs.Install(
        [](items::CAraCallCampos& m, const std::string& iddt, const std::string& nart) {
            // Local copies again: the slot's strings are const and stay as the caller gave them.
            std::string i = iddt, n = nart;
            return Llamada(m, "CMsgDesp.ActualizaMsgs").MsgsDeclarante()->ActualizaMsgs(i, n);
        });
}

// The loaders with which the total validation form answers its tariff call's events.
void InstalaValidacionTotal() {
    namespace l = later::AraCallFnc;
    l::CheckSito_DB.Install(AraCallFnc::CheckSito_DB);
    l::AraLoadInfoCpl_DB.Install(AraCallFnc::AraLoadInfoCpl_DB);
    l::AraLoadVen_DB.Install(AraCallFnc::AraLoadVen_DB);
    // The slot has no batch argument, so the lambda fixes it to true: a missing transshipment
    // datum then goes to the batch log and not to a message box.
    l::AraLoadInfoART.Install([](const std::string& tipoDest, const std::string& fechaFutura,
                                 const std::string& fechaImponible, arancel::IVedidoz& control,
                                 items::CAraCallCampos& call) {
        return AraCallFnc::AraLoadInfoART(tipoDest, fechaFutura, fechaImponible, control, call,
                                          true);
    });
    l::AraLoadInfoDDT.Install(AraCallFnc::AraLoadInfoDDT);
    l::AraLoadIngBr.Install(AraCallFnc::AraLoadIngBr);
    l::AraLoadDCN_DB.Install(AraCallFnc::AraLoadDCN_DB);
    l::TotalARANoSBT.Install(AraCallFnc::TotalARANoSBT);
    l::TotalAraSBT_DB.Install(AraCallFnc::TotalAraSBT_DB);
}

}  // namespace

void Install() {
    InstalaItemForm();
    InstalaValidacionTotal();
    // Ownership differs between the factories: the record belongs to its creator alone, while the
    // marks object is shared. Forms opened before this line runs keep their bare record.
    items::NuevoAraCall.Install(
        []() -> std::unique_ptr<items::CAraCall> { return std::make_unique<CAraCall>(); });
    items::NuevoMarcarDesp.Install([] { return std::make_shared<CMarcarDesp>(); });
    later::CMarcarDesp::LoadMarcas.Install([](const std::string& iddt, const std::string& nart) {
        MarcasDelFormulario().LoadMarcas(iddt, nart);
    });
    later::CMarcarDesp::LoadReglas.Install([](const std::string& iddt, const std::string& nart) {
        MarcasDelFormulario().LoadReglas(iddt, nart);
    });

    later::CruceExpo::CalculoCotizacion.Install(CruceExpo::CalculoCotizacion);
    later::CalculaCotiz::LimpiaCotizaciones.Install(CalculaCotiz::LimpiaCotizaciones);
    // The conversion always shows its failures; it converts for the open declaration.
    later::CalculaCotiz::ConvLiqDolar.Install([](const rt::Decimal& monto, rt::Decimal& resultado,
                                                 const std::string& fecha, std::string&) {
        // gCstaImpExp is read at each call, not at installation, so the conversion follows the
        // declaration open at that moment. The slot's error argument is left untouched.
        return CalculaCotiz::ConvLiqDolar(monto, resultado, fecha, Globales::gCstaImpExp);
    });
}

}  // namespace tariff
