// The item form's field checks that cannot run (the database out of reach): such a check
// leaves the form as it found it, and once the server is back the checks a validating
// button runs again leave the item as the same typing would have with the server up. A
// check that runs also checks the amounts and quantities it wrote into other fields.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/listview.h"
#include "items/FItem.h"
#include "rt/error.h"

namespace items {
namespace {

// A list's line and a list, as a check may find and leave them.
struct Linea {
    std::string texto, clave, tag, tip, icono;
    std::vector<forms::ListSubItem> columnas;
    bool negrita, marcada, elegida;
    forms::Color color;
};
struct Lista {
    forms::ListView* c;
    std::vector<Linea> lineas;
    int enfocada;  // the focused line, 0 for none
};

}  // namespace

// What a field's check may change on the form: every field's text, accepted text,
// acceptance, usage and usage code, every button's state, every label, every list's
// lines, the tab strip, the form's own figures and switches, the goods description held
// for the item, and the item in memory.
struct FItem::Foto {
    struct Campo {
        dorquin::Dorquin* c;
        std::string texto, anterior, tag;
        bool aceptado;
        dorquin::CK_TypeUse uso;
    };
    struct Boton {
        forms::Control* c;
        bool habilitado;
    };
    struct Etiqueta {
        forms::Label* c;
        std::string texto;
    };
    struct Solapa {
        std::string titulo;
        bool habilitada, visible;
    };
    struct Descripcion {
        std::string desc, codigo, valor;
        bool valida = false;
    };
    std::vector<Campo> campos;
    std::vector<Boton> botones;
    std::vector<Etiqueta> etiquetas;
    std::vector<Lista> listas;
    std::vector<Solapa> solapas;
    int solapa = 0;
    bool noUpdate = false, activo = false;
    int16_t ayuPayOri = 0, indNalGat = 0;
    std::string iespnceAnt, codEANAnt, cantEstSbt;
    std::vector<std::string> sufijos, descPosicion;
    rt::Decimal totCantEst;
    std::optional<Descripcion> descripcion;  // none while the description form is not made
    CAraCallCampos item;
};

namespace {

Linea TomaLinea(const forms::ListItem& l) {
    Linea linea{l.Text(), l.Key(),  l.Tag(),     l.ToolTipText(), l.SmallIcon(),
                {},       l.Bold(), l.Checked(), l.Selected(),    l.ForeColor()};
    for (int i = 1; i <= l.SubItemCount(); ++i) linea.columnas.push_back(l.SubItemData(i));
    return linea;
}

void PoneLinea(forms::ListItem& l, const Linea& linea) {
    if (l.Text() != linea.texto) l.SetText(linea.texto);
    if (l.Tag() != linea.tag) l.SetTag(linea.tag);
    if (l.ToolTipText() != linea.tip) l.SetToolTipText(linea.tip);
    if (l.SmallIcon() != linea.icono) l.SetSmallIcon(linea.icono);
    if (l.Bold() != linea.negrita) l.SetBold(linea.negrita);
    if (l.ForeColor() != linea.color) l.SetForeColor(linea.color);
    if (l.Checked() != linea.marcada) l.SetChecked(linea.marcada);
    // Columns a check added past the last one held are emptied (the list keeps their slots).
    const int columnas = std::max(l.SubItemCount(), static_cast<int>(linea.columnas.size()));
    for (int i = 1; i <= columnas; ++i) {
        const size_t k = static_cast<size_t>(i - 1);
        const forms::ListSubItem vacia;
        const forms::ListSubItem& c = k < linea.columnas.size() ? linea.columnas[k] : vacia;
        if (l.SubItem(i) != c.text) l.SetSubItem(i, c.text);
        if (l.SubItemData(i).foreColor != c.foreColor) l.SetSubItemForeColor(i, c.foreColor);
        if (l.SubItemData(i).bold != c.bold) l.SetSubItemBold(i, c.bold);
    }
}

void RestauraLista(const Lista& lista) {
    forms::ListView& v = *lista.c;
    bool mismas = v.ItemCount() == static_cast<int>(lista.lineas.size());
    for (int i = 1; mismas && i <= v.ItemCount(); ++i)
        mismas = v.Item(i).Key() == lista.lineas[static_cast<size_t>(i - 1)].clave;
    if (!mismas) {
        // Lines added or removed: the list is made again as it was, in its order.
        v.Clear();
        for (const Linea& linea : lista.lineas) v.AddItem(linea.texto, linea.clave);
    }
    for (int i = 1; i <= v.ItemCount(); ++i)
        PoneLinea(v.Item(i), lista.lineas[static_cast<size_t>(i - 1)]);
    forms::ListItem* enfocada = lista.enfocada > 0 ? &v.Item(lista.enfocada) : nullptr;
    if (v.SelectedItem() != enfocada) v.SetSelectedItem(enfocada);
    // Focusing selects: the lines' own selection last.
    for (int i = 1; i <= v.ItemCount(); ++i) {
        const bool elegida = lista.lineas[static_cast<size_t>(i - 1)].elegida;
        if (v.Item(i).Selected() != elegida) v.Item(i).SetSelected(elegida);
    }
}

// Puts a field's text back as the box holds it (a value written by code leaves the
// field's last checked text as it was), then its acceptance.
void PoneTexto(dorquin::Dorquin& d, const std::string& texto, bool aceptado) {
    if (d.Text() != texto) d.CajaText().SetText(texto);
    if (d.IsTextOk() != aceptado) d.SetIsTextOk(aceptado);
}

// The field's accepted text as it was: a text put takes the text shown as the accepted
// one, so the accepted text is shown for a moment and the field's own text put over it.
void PoneAnterior(dorquin::Dorquin& d, const std::string& anterior, const std::string& texto) {
    if (d.TextAnterior() == anterior) return;
    d.CajaText().SetText(anterior);
    d.SetText(texto);
}

}  // namespace

FItem::Foto FItem::TomaFoto() const {
    Foto foto;
    for (forms::Control* c : Controls()) {
        if (auto* d = dynamic_cast<dorquin::Dorquin*>(c))
            foto.campos.push_back(
                {d, d->Text(), d->TextAnterior(), d->Tag(), d->IsTextOk(), d->TypeUse()});
        else if (auto* l = dynamic_cast<forms::Label*>(c))
            foto.etiquetas.push_back({l, l->Caption()});
        else if (auto* v = dynamic_cast<forms::ListView*>(c)) {
            Lista lista{v, {}, v->SelectedItem() ? v->SelectedItem()->Index() : 0};
            for (int i = 1; i <= v->ItemCount(); ++i) lista.lineas.push_back(TomaLinea(v->Item(i)));
            foto.listas.push_back(std::move(lista));
        } else if (c->GetKind() == forms::Kind::CommandButton)
            foto.botones.push_back({c, c->Enabled()});
    }
    for (int i = 0; i < TInfo_.Tabs(); ++i)
        foto.solapas.push_back({TInfo_.TabCaption(i), TInfo_.TabEnabled(i), TInfo_.TabVisible(i)});
    foto.solapa = TInfo_.Tab();
    foto.noUpdate = gNoUpdate;
    foto.activo = gActivo;
    foto.ayuPayOri = gAyuCARTPayOri;
    foto.indNalGat = gIndNalGat;
    foto.iespnceAnt = gIespnceAnt;
    foto.codEANAnt = gCodEANAnt;
    foto.cantEstSbt = gCantEstSbt;
    foto.sufijos = gSufijos;
    foto.descPosicion = gDescPosicion;
    foto.totCantEst = gTotCantEst;
    if (fDescItem_)
        foto.descripcion = Foto::Descripcion{fDescItem_->gDescArt, fDescItem_->gCodRotulo,
                                             fDescItem_->gValRotulo, fDescItem_->gVal};
    foto.item = gAraCall;
    return foto;
}

void FItem::Restaura(const Foto& foto) {
    for (const Foto::Campo& c : foto.campos) {
        if (c.c->TypeUse() != c.uso) c.c->SetTypeUse(c.uso);
        if (c.c->Tag() != c.tag) c.c->SetTag(c.tag);
        PoneAnterior(*c.c, c.anterior, c.texto);
        PoneTexto(*c.c, c.texto, c.aceptado);
    }
    for (const Foto::Boton& b : foto.botones)
        if (b.c->Enabled() != b.habilitado) b.c->SetEnabled(b.habilitado);
    for (const Foto::Etiqueta& e : foto.etiquetas)
        if (e.c->Caption() != e.texto) e.c->SetCaption(e.texto);
    for (const Lista& l : foto.listas) RestauraLista(l);
    for (int i = 0; i < static_cast<int>(foto.solapas.size()); ++i) {
        const Foto::Solapa& s = foto.solapas[static_cast<size_t>(i)];
        if (TInfo_.TabCaption(i) != s.titulo) TInfo_.SetTabCaption(i, s.titulo);
        if (TInfo_.TabEnabled(i) != s.habilitada) TInfo_.SetTabEnabled(i, s.habilitada);
        if (TInfo_.TabVisible(i) != s.visible) TInfo_.SetTabVisible(i, s.visible);
    }
    if (TInfo_.Tab() != foto.solapa) TInfo_.SetTab(foto.solapa);
    gNoUpdate = foto.noUpdate;
    gActivo = foto.activo;
    gAyuCARTPayOri = foto.ayuPayOri;
    gIndNalGat = foto.indNalGat;
    gIespnceAnt = foto.iespnceAnt;
    gCodEANAnt = foto.codEANAnt;
    gCantEstSbt = foto.cantEstSbt;
    gSufijos = foto.sufijos;
    gDescPosicion = foto.descPosicion;
    gTotCantEst = foto.totCantEst;
    // A description form the check made holds what a new one holds.
    if (fDescItem_) {
        const Foto::Descripcion d = foto.descripcion.value_or(Foto::Descripcion{});
        fDescItem_->gDescArt = d.desc;
        fDescItem_->gCodRotulo = d.codigo;
        fDescItem_->gValRotulo = d.valor;
        fDescItem_->gVal = d.valida;
    }
    static_cast<CAraCallCampos&>(gAraCall) = foto.item;
}

void FItem::ChequeaLoEscrito(const forms::Control& unit, const Foto& antes) {
    // The item number's check loads the stored item: what it shows is the item as stored.
    if (&unit == &AcNartext) return;
    const std::vector<const dorquin::Dorquin*> derivados = {
        &AcMartfob,    &AcMartass,    &AcMartfle,    &AcMartajuinc, &AcMartjuded,
        &AcMartunitar, &AcQartuntdcl, &AcQartuntest, &AcQartunde,   &AcQartkgrnet};
    std::vector<const forms::Control*> hechos;
    for (bool otra = true; otra;) {
        otra = false;
        for (const Foto::Campo& c : antes.campos) {
            dorquin::Dorquin& d = *c.c;
            if (std::find(derivados.begin(), derivados.end(), &d) == derivados.end()) continue;
            if (d.IsTextOk() || d.Text() == c.texto || !d.IsEnabledInContext() ||
                static_cast<int>(d.TypeUse()) >= static_cast<int>(dorquin::CK_TypeUse::TStriking))
                continue;
            // A field the broker left with its check undone is checked by the round itself.
            if (&d != &unit &&
                std::find(sinChequeo_.begin(), sinChequeo_.end(), &d) != sinChequeo_.end())
                continue;
            if (std::find(hechos.begin(), hechos.end(), &d) != hechos.end()) continue;
            hechos.push_back(&d);
            otra = true;
            bool cancel = false;
            d.OnValidate(cancel);
        }
    }
}

void FItem::RunCheck(forms::Control& unit, bool again, const std::function<void()>& check) {
    const Foto antes = TomaFoto();
    // Left with a text the broker typed since he came to it (not one shown as the load left
    // it, not accepted: that one takes what an earlier field's check writes there).
    const bool cambiado = !again && ActiveControl() == &unit && TypedSinceFocus();
    try {
        check();
        if (again) DevuelveLoDejadoDespues(unit);
        ChequeaLoEscrito(unit, antes);
    } catch (const rt::Error&) {
        Restaura(antes);
        Deja(unit, true, again, cambiado);
        throw;
    }
    Deja(unit, false, again, cambiado);
}

void FItem::Deja(const forms::Control& campo, bool sinCheck, bool again, bool cambiado) {
    const auto pendiente = std::find(sinChequeo_.begin(), sinChequeo_.end(), &campo);
    if (sinCheck) {
        if (pendiente == sinChequeo_.end()) sinChequeo_.push_back(&campo);
    } else {
        if (pendiente != sinChequeo_.end()) sinChequeo_.erase(pendiente);
        if (sinChequeo_.empty()) {
            dejados_.clear();
            cambiados_.clear();
            return;
        }
    }
    // A field checked again by a button keeps its place: the broker did not leave it. Nor does
    // one he left again as it was: its place is where he last typed in it, so that what he
    // typed in another field since is kept over what its check writes there.
    if (again) return;
    const bool ya = std::find(dejados_.begin(), dejados_.end(), &campo) != dejados_.end();
    if (ya && !cambiado) return;
    std::erase(dejados_, &campo);
    dejados_.push_back(&campo);
    if (cambiado && std::find(cambiados_.begin(), cambiados_.end(), &campo) == cambiados_.end())
        cambiados_.push_back(&campo);
}

bool FItem::RecheckUnchecked(forms::Control& button, const forms::Control* leaving) {
    alEmpezar_.clear();
    const auto cambiado = [&](const forms::Control* c) {
        return std::find(cambiados_.begin(), cambiados_.end(), c) != cambiados_.end();
    };
    // The field being left for the button stays where the broker last left it before: its
    // text then is kept only over the checks of the fields left before it, and what he typed
    // there since the focus came back the form puts back after the round.
    for (const forms::Control* c : dejados_)
        if (auto* d = dynamic_cast<const dorquin::Dorquin*>(c))
            alEmpezar_.push_back({c, d->Text(), d->IsTextOk(), cambiado(c)});
    struct Fin {
        std::vector<Dejado>& ronda;
        ~Fin() { ronda.clear(); }
    } fin{alEmpezar_};
    return forms::Form::RecheckUnchecked(button, leaving);
}

void FItem::DevuelveLoDejadoDespues(const forms::Control& campo) {
    auto it = std::find_if(alEmpezar_.begin(), alEmpezar_.end(),
                           [&](const Dejado& d) { return d.campo == &campo; });
    if (it == alEmpezar_.end()) return;
    // The broker's later typing wins over what this earlier field's check wrote there; a
    // field he left as it was shows what the check wrote, as it would with the server up.
    for (++it; it != alEmpezar_.end(); ++it)
        if (it->cambiado)
            for (forms::Control* c : Controls())
                if (c == it->campo)
                    PoneTexto(static_cast<dorquin::Dorquin&>(*c), it->texto, it->aceptado);
}

}  // namespace items
