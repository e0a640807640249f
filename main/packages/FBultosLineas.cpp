// The package lines of the packages form: Insert, Delete and taking a line back.
#include <string>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "items/ItemDb.h"
#include "packages/BultosDb.h"
#include "packages/FBultos.h"
#include "packages/Textos.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace packages {

namespace {

// The value of a numeric field; 0 when it holds none.
rt::Decimal NumeroDe(const dorquin::Dorquin& c) {
    const rt::Variant v = c.Value();
    // Null, empty and blank text are caught before ToDecimal, so a field that was never filled
    // enters the zero tests of Insert as 0 instead of being converted.
    if (v.IsNull() || v.IsEmpty() || v.ToString().empty()) return rt::Decimal(0);
    return v.ToDecimal();
}

void Enfoca(forms::Control& c) {
    // When the control cannot take the focus, the focus stays where it is and nothing is reported.
    if (c.CanReachFocus()) c.SetFocus();
}

}  // namespace

// A blank quantity still counts as given when its field is marked accepted and cantidadCero_ is
// set. LVBul_DblClick sets that flag for a line stored with quantity 0, which can so be inserted
// again.
bool FBultos::CantidadDada() const {
    return !AcQbuldeclar.Text().empty() || (AcQbuldeclar.IsTextOk() && cantidadCero_);
}

// The list is touched only after every check has passed, so a refused Insert leaves the lines as
// they were. gNbullig then tells the two cases apart: filled, it is the number of a line taken
// back by LVBul_DblClick; empty, the line is new.
void FBultos::BInsBul_Click() {
    try {
        // Cleared before the checks, so even a refused Insert leaves the form's packages marked as
        // not accepted until Acepta sets the flag again.
        gEstadoLdsBul = false;
        if (AcCbulnatemb.Text().empty() || AcCbulext.Text().empty() || AcQbuldso.Text().empty() ||
            AcQbulummbrt.Text().empty() || !CantidadDada()) {
            Catalogo::MsgError(5003);
            return;
        }
        const rt::Decimal cantidad = NumeroDe(AcQbuldeclar);
        // As OK does: a zero weight is refused only above a zero quantity.
        if (NumeroDe(AcQbulummbrt).IsZero() && cantidad.Sign() > 0) {
            Catalogo::MsgError(5015);
            Enfoca(AcQbulummbrt);
            return;
        }
        // For origin 2 the available quantity is the declared one; Acepta refuses with 5024 a line
        // where they differ.
        if (origen_ == 2) AcQbuldso.SetValue(rt::Variant(cantidad));
        if (cantidad.IsZero()) AcQbulummbrt.SetValue(rt::Variant(rt::Decimal(0)));
        // For the type held in gAgranel the weight is the quantity itself: 1200 declared gives
        // weight 1200, whatever was typed. Acepta compares both again.
        if (AcCbulext.Value().ToString() == gAgranel) AcQbulummbrt.SetValue(rt::Variant(cantidad));
        for (dorquin::Dorquin* c :
             {&AcCbulnatemb, &AcCbulext, &AcQbuldso, &AcQbulummbrt, &AcQbuldeclar}) {
            // The accepted mark is dropped first because the assignments above may have replaced
            // the value since its last check. The first field that cancels ends the Insert with
            // 5003.
            c->SetIsTextOk(false);
            bool cancel = false;
            c->NewValidate(cancel);
            if (cancel) {
                Catalogo::MsgError(5003);
                return;
            }
        }
        const std::string codigo = AcCbulnatemb.Value().ToString();
        const std::string tipo = AcCbulext.Value().ToString();
        // With origin 2 a code and type pair may appear once. A line being edited does not clash
        // with itself, as LVBul_DblClick has already removed it from the list.
        if (origen_ == 2)
            for (int i = 1; i <= LVBul.ItemCount(); ++i)
                if (LVBul.Item(i).Text() == codigo && LVBul.Item(i).SubItem(1) == tipo) {
                    Catalogo::MsgError(5012);
                    return;
                }
        std::string grupo;
        // Where this condition applies the list may hold one line. The count is tested before
        // adding, hence above 0 here and above 1 in Acepta.
        if (!ItemDb::ExistePtr("CTRLTRBLIN", Globales::gTipoDest, "", grupo, 0) &&
            Globales::DataBase().NatPtr("IMPEXP", Globales::gCstaImpExp) == 1 &&
            LVBul.ItemCount() > 0) {
            Catalogo::MsgError(5006);
            return;
        }
        const std::string disponible = rt::Format(NumeroDe(AcQbuldso), kFmtCantidad);
        const std::string peso = rt::Format(NumeroDe(AcQbulummbrt), kFmtPeso);
        const std::string aDespachar = rt::Format(cantidad, kFmtCantidad);
        if (!gNbullig.empty()) {
            // For the other origins the line number is part of the comparison: two lines with
            // equal code and type may stand together as numbers 1 and 2, but not twice as number
            // 1.
            if (origen_ != 2)
                for (int i = 1; i <= LVBul.ItemCount(); ++i) {
                    const forms::ListItem& l = LVBul.Item(i);
                    if (l.Text() == codigo && l.SubItem(1) == tipo && l.SubItem(8) == gNbullig) {
                        Catalogo::MsgError(5012);
                        return;
                    }
                }
            // With a title, the dispatch figure kept from the taken line goes back unchanged;
            // without prefix and number it follows the quantity just typed.
            const bool sinTitulo =
                rt::Trim(AcCddtpfxtit.Text()).empty() && rt::Trim(AcCddtcrpzn1.Text()).empty();
            const std::string celdas[9] = {codigo,      tipo,
                                           disponible,  peso,
                                           aDespachar,  AcLbulnumcls.Text(),
                                           gCbuluntmsr, sinTitulo ? AcQbuldeclar.Text() : gQbuldsp,
                                           gNbullig};
            // The nine cells keep the order in which LVBul_DblClick reads them back: the code as
            // the row's text, then subitems 1 to 8. Both places must change together.
            AgregaLinea(celdas);
        } else {
            // A new line is numbered by the line count (OK renumbers lines entered by hand).
            const std::string celdas[9] = {codigo,
                                           tipo,
                                           disponible,
                                           peso,
                                           aDespachar,
                                           AcLbulnumcls.Text(),
                                           "61",
                                           AcQbuldeclar.Text(),
                                           std::to_string(LVBul.ItemCount() + 1)};
            AgregaLinea(celdas);
        }
        editandoBul_ = false;
        for (dorquin::Dorquin* c :
             {&AcCbulnatemb, &AcCbulext, &AcQbuldso, &AcQbulummbrt, &AcQbuldeclar, &AcLbulnumcls}) {
            c->SetValue(rt::Variant(std::string()));
            c->SetIsTextOk(false);
        }
        cantidadCero_ = false;
        // An empty number makes the next Insert a new line; left filled, the next line would take
        // over this one's number.
        gNbullig.clear();
        // Origin 1 goes back to the list to pick another line, origin 2 to the fields to type one.
        // Origin 0 gets neither.
        if (origen_ == 1) {
            BultosDb::DeshabilitaLineas(*this);
            Enfoca(LVBul);
        } else if (origen_ == 2) {
            BultosDb::HabilitaLineas(*this);
            Enfoca(AcLbulnumcls);
        }
        // Undoes the disabling in LVBul_DblClick: the line is in the list again, so OK can store
        // it.
        BOk.SetEnabled(true);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void FBultos::BBajaBul_Click() {
    forms::ListItem* l = LVBul.SelectedItem();
    // The null test must precede Selected(). Just the row in the list goes; the tables are written
    // by OK.
    if (LVBul.ItemCount() > 0 && l && l->Selected()) LVBul.RemoveItem(l->Index());
}

void FBultos::LVBul_DblClick() {
    forms::ListItem* l = LVBul.SelectedItem();
    // A second line is refused while one is being edited. The first is no longer in the list and
    // lives in the fields alone, so loading another over it would lose it.
    if (LVBul.ItemCount() == 0 || !l || !l->Selected() || editandoBul_) return;
    // Origin 0 does not take the line back: the fields and remembered values are emptied and the
    // row stays in the list.
    if (origen_ == 0) {
        for (dorquin::Dorquin* c :
             {&AcCbulnatemb, &AcCbulext, &AcQbuldso, &AcQbulummbrt, &AcQbuldeclar, &AcLbulnumcls})
            c->SetText("");
        gCbuluntmsr.clear();
        gQbuldsp.clear();
        gNbullig.clear();
        BultosDb::DeshabilitaLineas(*this);
        return;
    }
    AcCbulnatemb.SetValue(rt::Variant(l->Text()));
    AcCbulext.SetValue(rt::Variant(l->SubItem(1)));
    // The shown numbers go back as values, so that the fields' masks take them.
    auto numero = [&](dorquin::Dorquin& c, int sub) {
        const std::string texto = l->SubItem(sub);
        // An empty cell goes back as empty text, not as 0, so that a missing number remains
        // missing.
        c.SetValue(texto.empty() ? rt::Variant(std::string())
                                 : rt::Variant(Catalogo::ValorDecimal(texto)));
    };
    numero(AcQbuldso, 2);
    numero(AcQbulummbrt, 3);
    numero(AcQbuldeclar, 4);
    cantidadCero_ = Catalogo::ValorDecimal(l->SubItem(4)).IsZero();
    AcLbulnumcls.SetValue(rt::Variant(l->SubItem(5)));
    // These three have no field of their own on the form; they are remembered here so that
    // BInsBul_Click can write them into the line again.
    gCbuluntmsr = l->SubItem(6);
    gQbuldsp = l->SubItem(7);
    gNbullig = l->SubItem(8);
    editandoBul_ = true;
    Inicio::HabilitaControl(BInsBul, true, -1);
    // The row is removed after its last cell has been read, because l points to that row.
    LVBul.RemoveItem(l->Index());
    if (origen_ == 2) {
        BultosDb::HabilitaLineas(*this);
        Inicio::HabilitaControl(BBajaBul, true, -1);
    } else {
        for (dorquin::Dorquin* c : {&AcLbulnumcls, &AcCbulnatemb, &AcCbulext, &AcQbuldso})
            BMain::AplicaIndicador(*c, "V");
        BMain::AplicaIndicador(AcQbulummbrt, "F");
        BMain::AplicaIndicador(AcQbuldeclar, "F");
        Inicio::HabilitaControl(BBajaBul, false, -1);
    }
    Enfoca(AcQbulummbrt);
    // The taken line is missing from the list until Insert puts it back; OK in between would store
    // the declaration without it.
    BOk.SetEnabled(false);
}

}  // namespace packages
