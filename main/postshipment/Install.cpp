#include "postshipment/Install.h"

#include "core/later/BPost.h"
#include "core/later/FPostCar.h"
#include "core/later/FPostItem.h"
#include "postshipment/BPost.h"
#include "postshipment/FPostCar.h"
#include "postshipment/FPostItem.h"
#include "rt/error.h"

namespace postshipment {

namespace {

// The open cover; what the item form and the cancellation checks reach while it is
// shown. Without one the call fails plainly.
FPostCar& Cubierta(const char* miembro) {
    FPostCar* f = FPostCar::Actual();
    if (!f) rt::Raise(91, miembro, "Object variable or With block variable not set");
    return *f;
}

}  // namespace

void Install() {
    // Each part of the group installs its entries here, one block per part.

    // The cover form, opened from the main window's "&Post Embarque"; each opening
    // starts from a fresh form. The open form's state, for the item form and the
    // post-shipment cancellation check.
    later::FPostCar::InitForm.Install([](forms::Form& owner) { FPostCar::Abre(owner); });
    later::FPostCar::gIddt.Install([] {
        FPostCar* f = FPostCar::Actual();
        return f ? f->gIddt : std::string();
    });
    later::FPostCar::gRsArt.Install([] { return Cubierta("FPostCar.gRsArt").gRsArt; });
    later::FPostCar::grsDCN.Install([] { return Cubierta("FPostCar.grsDCN").grsDCN; });
    later::FPostCar::grsDCNORI.Install([] { return Cubierta("FPostCar.grsDCNORI").grsDCNORI; });
    later::FPostCar::LaMddtfobDesc.Install(
        [] { return Cubierta("FPostCar.LaMddtfobDesc").LaMddtfobDesc.Caption(); });

    // The items: prorating and the module shared with the item form.
    later::FPostCar::ProrrateaItems.Install([](const std::string& iddt, const rt::Decimal& fob,
                                               const rt::Decimal& flete,
                                               const rt::Decimal& seguro) {
        return Cubierta("FPostCar.ProrrateaItems").ProrrateaItems(iddt, fob, flete, seguro);
    });
    later::BPost::ItemsModificados.Install([](const std::string& iddt) {
        return BPost::ItemsModificados(iddt, Cubierta("BPost.ItemsModificados").gRsArt);
    });
    later::BPost::SumaCampo.Install(BPost::SumaCampo);

    // The item form, opened by the cover's "&Items"; its declaration and item in course
    // for the cancellation checks ("" without an open form).
    later::FPostItem::InitForm.Install([](forms::Form&, const std::string& iddt,
                                          const std::string& iddtext, const std::string& circuito,
                                          const std::string& oficia) {
        FPostItem::Abre(Cubierta("FPostItem.InitForm"), iddt, iddtext, circuito, oficia);
    });
    later::FPostItem::gIddt.Install([] {
        FPostItem* f = FPostItem::Actual();
        return f ? f->gIddt : std::string();
    });
    later::FPostItem::gNart.Install([] {
        FPostItem* f = FPostItem::Actual();
        return f ? f->gNart : std::string();
    });
}

}  // namespace postshipment
