// The item form's field checks that cannot run (the database out of reach): such a check
// leaves the form as it found it, and once the server is back the checks a validating
// button runs again leave the item as the same typing would have with the server up.
#include <algorithm>
#include <string>
#include <vector>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/listview.h"
#include "items/FItem.h"
#include "rt/error.h"

namespace items {
namespace {

// What a field's check may change on the form: every field's text, acceptance, usage and
// usage code, every button's state, every label, the tags of every list's lines, and the
// item in memory.
struct Foto {
    struct Campo {
        dorquin::Dorquin* c;
        std::string texto, tag;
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
    struct Lista {
        forms::ListView* c;
        std::vector<std::string> tags;
    };
    std::vector<Campo> campos;
    std::vector<Boton> botones;
    std::vector<Etiqueta> etiquetas;
    std::vector<Lista> listas;
    bool noUpdate = false;
    CAraCallCampos item;
};

Foto Toma(FItem& f) {
    Foto foto;
    for (forms::Control* c : f.Controls()) {
        if (auto* d = dynamic_cast<dorquin::Dorquin*>(c))
            foto.campos.push_back({d, d->Text(), d->Tag(), d->IsTextOk(), d->TypeUse()});
        else if (auto* l = dynamic_cast<forms::Label*>(c))
            foto.etiquetas.push_back({l, l->Caption()});
        else if (auto* v = dynamic_cast<forms::ListView*>(c)) {
            Foto::Lista lista{v, {}};
            for (int i = 1; i <= v->ItemCount(); ++i) lista.tags.push_back(v->Item(i).Tag());
            foto.listas.push_back(std::move(lista));
        } else if (c->GetKind() == forms::Kind::CommandButton)
            foto.botones.push_back({c, c->Enabled()});
    }
    foto.noUpdate = f.gNoUpdate;
    foto.item = f.gAraCall;
    return foto;
}

// Puts a field's text back as the box holds it (a value written by code leaves the
// field's last checked text as it was), then its acceptance.
void PoneTexto(dorquin::Dorquin& d, const std::string& texto, bool aceptado) {
    if (d.Text() != texto) d.CajaText().SetText(texto);
    if (d.IsTextOk() != aceptado) d.SetIsTextOk(aceptado);
}

void Restaura(FItem& f, const Foto& foto) {
    for (const Foto::Campo& c : foto.campos) {
        if (c.c->TypeUse() != c.uso) c.c->SetTypeUse(c.uso);
        if (c.c->Tag() != c.tag) c.c->SetTag(c.tag);
        PoneTexto(*c.c, c.texto, c.aceptado);
    }
    for (const Foto::Boton& b : foto.botones)
        if (b.c->Enabled() != b.habilitado) b.c->SetEnabled(b.habilitado);
    for (const Foto::Etiqueta& e : foto.etiquetas)
        if (e.c->Caption() != e.texto) e.c->SetCaption(e.texto);
    for (const Foto::Lista& l : foto.listas) {
        // A check that added or removed lines left them; none of the item's checks does.
        if (l.c->ItemCount() != static_cast<int>(l.tags.size())) continue;
        for (int i = 1; i <= l.c->ItemCount(); ++i)
            if (l.c->Item(i).Tag() != l.tags[static_cast<size_t>(i - 1)])
                l.c->Item(i).SetTag(l.tags[static_cast<size_t>(i - 1)]);
    }
    f.gNoUpdate = foto.noUpdate;
    static_cast<CAraCallCampos&>(f.gAraCall) = foto.item;
}

}  // namespace

void FItem::RunCheck(forms::Control& unit, bool again, const std::function<void()>& check) {
    const Foto antes = Toma(*this);
    try {
        check();
    } catch (const rt::Error&) {
        Restaura(*this, antes);
        Deja(unit, true, again);
        throw;
    }
    Deja(unit, false, again);
    if (again) DevuelveLoDejadoDespues(unit);
}

void FItem::Deja(const forms::Control& campo, bool sinCheck, bool again) {
    const auto pendiente = std::find(sinChequeo_.begin(), sinChequeo_.end(), &campo);
    if (sinCheck) {
        if (pendiente == sinChequeo_.end()) sinChequeo_.push_back(&campo);
    } else {
        if (pendiente != sinChequeo_.end()) sinChequeo_.erase(pendiente);
        if (sinChequeo_.empty()) {
            dejados_.clear();
            return;
        }
    }
    // A field checked again by a button keeps its place: the broker did not leave it.
    if (again) return;
    std::erase(dejados_, &campo);
    dejados_.push_back(&campo);
}

bool FItem::RecheckUnchecked(forms::Control& button) {
    alEmpezar_.clear();
    for (const forms::Control* c : dejados_)
        if (auto* d = dynamic_cast<const dorquin::Dorquin*>(c))
            alEmpezar_.push_back({c, d->Text(), d->IsTextOk()});
    struct Fin {
        std::vector<Dejado>& ronda;
        ~Fin() { ronda.clear(); }
    } fin{alEmpezar_};
    return forms::Form::RecheckUnchecked(button);
}

void FItem::DevuelveLoDejadoDespues(const forms::Control& campo) {
    auto it = std::find_if(alEmpezar_.begin(), alEmpezar_.end(),
                           [&](const Dejado& d) { return d.campo == &campo; });
    if (it == alEmpezar_.end()) return;
    // The broker's later typing wins over what this earlier field's check wrote there.
    for (++it; it != alEmpezar_.end(); ++it)
        for (forms::Control* c : Controls())
            if (c == it->campo)
                PoneTexto(static_cast<dorquin::Dorquin&>(*c), it->texto, it->aceptado);
}

}  // namespace items
