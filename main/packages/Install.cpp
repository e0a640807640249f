/*
 * Plugs this group's functions into the `later::` hooks, through which earlier groups open its
 * forms, query manifests and load package lists. The title picker has three hooks working on one
 * shared instance: InitForm fills its public members and shows it, Show brings the same loaded
 * form back in mode 5, and Unload destroys it. Both showings are modal and end in Eleccion, which
 * turns the state the form was left in into an identifier or an empty string.
 */
#include "packages/Install.h"

#include "core/later/FBultos.h"
#include "core/later/FEligeIdso.h"
#include "core/later/Inicio.h"
#include "core/later/ItemDb.h"
#include "core/later/frmConBultos.h"
#include "packages/BultosManifiesto.h"
#include "packages/FBultos.h"
#include "packages/FEligeIdso.h"
#include "packages/Manifiesto.h"
#include "packages/frmConBultos.h"

namespace packages {

namespace {

// The picker's answer once its modal showing ended: empty after Cancel, which unloaded it
// (and so released it).
std::string Eleccion() {
    if (!FEligeIdso::Existe()) return {};
    // Existe is asked first because Instancia would create a form just to be questioned.
    if (!FEligeIdso::Instancia().IsLoaded()) {
        FEligeIdso::Libera();
        return {};
    }
    return FEligeIdso::Instancia().gIdso;
}

}  // namespace

void Install() {
    later::FBultos::InitForm.Install([](forms::Form&) { FBultos::InitForm(); });
    later::frmConBultos::InitForm.Install([](forms::Form& owner) { AbreConBultos(owner); });
    InstallManifiesto();
}

void InstallManifiesto() {
    later::ItemDb::ConsultaMani.Install(&Manifiesto::ConsultaManifiesto);
    later::ItemDb::ConsultaLineas.Install(&Manifiesto::ConsultaLineas);
    later::FEligeIdso::InitForm.Install(
        [](forms::Form& owner, int16_t modo, const ado::RecordsetPtr& titulos,
           const std::string& ntitnumfra, const std::string& ctitltcfra) {
            FEligeIdso& f = FEligeIdso::Instancia();
            f.gModo = modo;
            f.gRsMani = titulos;
            f.gNtitnumfra = ntitnumfra;
            f.gCtitltcfra = ctitltcfra;
            f.InitForm(&owner);
            return Eleccion();
        });
    // Shown again as it was left, to choose among the fractions (mode 5).
    later::FEligeIdso::Show.Install([](forms::Form& owner) -> std::string {
        if (!FEligeIdso::Existe() || !FEligeIdso::Instancia().IsLoaded()) return {};
        FEligeIdso& f = FEligeIdso::Instancia();
        f.gModo = 5;
        // Drops the title chosen in the earlier showing, so that it can't pass for a fraction
        // chosen in this one.
        f.gIdso.clear();
        f.Show(forms::ShowMode::Modal, &owner);
        return Eleccion();
    });
    later::FEligeIdso::Unload.Install([] { FEligeIdso::Libera(); });
    // The caller must hand over the packages form itself, as the cast is unchecked.
    later::Inicio::RecargaBultos.Install(
        [](forms::Form& f) { return BultosManifiesto::RecargaBultos(static_cast<FBultos&>(f)); });
    later::Inicio::CargaBultosLineas.Install([](forms::Form& f, bool& inicial) {
        return BultosManifiesto::CargaBultosLineas(static_cast<FBultos&>(f), inicial);
    });
}

}  // namespace packages
