// The liquidation models: further calls of the item under a changed hypothesis, each
// merged into the item's concepts by the model's rules (KSCA).
#include <vector>

#include "com/com.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "tariff/CAraCall.h"

namespace tariff {

using aracall::Entero16;
using aracall::Falla;
using aracall::Texto;

namespace {

using ConceptoPtr = std::shared_ptr<melquin::IConcept>;
using ConceptosPtr = std::shared_ptr<melquin::IConcepts>;

// Sets the variable to the value, appending it when the collection has none of that name.
void Pone(melquin::IVars& art, const std::string& nombre, const std::string& valor) {
    if (auto v = art.FindObj(nombre))
        v->SetValue(valor);
    else
        art.AddVar(nombre, valor, "");
}

// The first concept of c with x's name, kind and motive; none when there is none.
ConceptoPtr Par(melquin::IConcepts& c, const ConceptoPtr& x) {
    // All three fields must agree, so the same concept under another motive counts as a different
    // one and is not compared by amount.
    auto hallados = c.FindObjs(x->Name(), x->State(), x->Motivo());
    return hallados->Count() > 0 ? hallados->Item(rt::Variant(int32_t(0))) : nullptr;
}

// One KSCA row. toc1 is matched against the earlier liquidation's kind and toc2 against the
// model's; "-" means that side lacks the concept and "+" takes a pair without comparing kinds. dif
// is the kind given to the resulting charge, rel the number of the TYPREL comparison, and hal
// switches to manual liquidation, adding marca as a mark.
struct Regla {
    std::string toc1, toc2, dif, hal, marca;
    int16_t rel = 0;
};

}  // namespace

// Works on the result of the first call and runs the models in ascending number, each compared
// with the result of the one before. With models 2 and 4, model 4 is merged against the list that
// model 2 left. A false from any step ends the loop and the budget.
bool CAraCall::TratarModelos() {
    return rt::Extending("CAraCall.TratarModelos", [&] {
        if (Modelos()->Count() == 0) return true;
        RaiseProgress("Tratando Datos", 42);
        auto modelo = FindNextModel(Entero16(Texto(gModeloActual->Name())));
        while (modelo) {
            // Taken before the call, because reading the answer puts a new collection in Conceptos
            // and the earlier one would no longer be reachable.
            auto anteriores = Conceptos();
            const int16_t numero = Entero16(Texto(modelo->Name()));
            if (!PresupuestarModelo(numero)) return false;
            RaiseProgress("Calculando Liquidaciones", 52);
            if (!AplicarModelo(modelo, anteriores)) return false;
            // Noted only once the merge is done, so gModeloActual names the last model applied.
            gModeloActual->SetName(modelo->Name());
            // The collection is searched again because the call just made may have added models.
            // One with a lower number than the current model is not picked up.
            modelo = FindNextModel(numero);
        }
        return true;
    });
}

// Returns the model with the smallest number strictly above the given one, or null when there is
// none, which ends the loop in TratarModelos. Among 1, 3 and 5, asking with 3 gives 5 and asking
// with 5 gives null. The scan covers the whole collection, so it does not depend on its sorting.
std::shared_ptr<melquin::IVar> CAraCall::FindNextModel(int16_t numero) {
    return rt::Extending("CAraCall.FindNextModel", [&] {
        std::shared_ptr<melquin::IVar> siguiente;
        int16_t menor = 0;
        auto modelos = Modelos();
        for (int32_t i = 0, n = modelos->Count(); i < n; ++i) {
            auto m = modelos->Item(rt::Variant(i));
            const int16_t num = Entero16(Texto(m->Name()));
            // menor means nothing until a candidate exists, hence the test of siguiente first. Of
            // two models with the same number the first is kept, and the second is passed over by
            // the next search.
            if (num > numero && (!siguiente || num < menor)) {
                siguiente = m;
                menor = num;
            }
        }
        return siguiente;
    });
}

bool CAraCall::PresupuestarModelo(int16_t numero) {
    return rt::Extending("CAraCall.PresupuestarModelo", [&] {
        RaiseProgress("Llamando al Zozerur", 44);
        if (!ExecVedidozMod(numero)) return false;
        // ExecVedidozMod has already raised the counter, so after the item's own call this is at
        // least 2 and GetAraMem treats the answer as that of a model.
        return CallNumber > 1 ? GetAraMem() : true;
    });
}

bool CAraCall::ExecVedidozMod(int16_t numero) {
    return rt::Extending("CAraCall.ExecVedidozMod", [&] {
        if (!FillAraMemMod(numero)) return false;
        RaiseProgress("Presupuestando...", 50);
        arancel::IVedidoz& c = Control();
        forms::Hourglass reloj;  // the host's loop runs on while the server answers
        if (!c.ExecAra(hWndForm)) {
            const std::string msg = c.MsgError();
            Falla("ExecAra", msg.empty() ? "Error al invocar al Zozerur." : msg);
        }
        // Raised only after the server has answered. LoadInfoModel sent this same number
        // beforehand as CallNumber + 1.
        ++CallNumber;
        return true;
    });
}

// Nothing is cleared here, unlike in FillAraMem: the model changes the item's variables in the
// control, and the suffixes and complementary information the server last returned go back to it
// as input.
bool CAraCall::FillAraMemMod(int16_t numero) {
    return rt::Extending("CAraCall.FillAraMemMod", [&] {
        RaiseProgress("Cargando Datos", 46);
        if (!LoadInfoModel(numero)) return false;
        RaiseProgress("Enviando Sufijos/Inf. Com.", 48);
        arancel::IVedidoz& c = Control();
        SetSufAra(c.RSuf()->Clone());
        c.PutSuf(gSufAra);
        SetInfoCpl(c.RInfCom()->Clone());
        c.PutInfCom(gInfoCpl);
        return true;
    });
}

// Writes the model's hypothesis into the item's variables. A number outside 1 to 5 returns true
// before SLLAMA and MODELO are set, so the call still goes out, without those changes.
bool CAraCall::LoadInfoModel(int16_t numero) {
    return rt::Extending("CAraCall.LoadInfoModel", [&] {
        auto art = Control().Art();
        if (!art) rt::Raise(91, "CAraCall", "Object variable or With block variable not set");
        // The number of the call being prepared: the first model after the item's call sends "2".
        const std::string llamada = std::to_string(CallNumber + 1);
        const std::string modelo = std::to_string(numero);
        switch (numero) {
            case 1:
            case 4:
                Pone(*art, "CARTACU", "*");
                break;
            case 2: {
                // Without "MARTFOB" the ratio stays 0.
                rt::Decimal razon;
                if (auto fob = art->FindObj("MARTFOB")) {
                    // The ratio must be taken before the next line overwrites the declared FOB.
                    // With a statistical FOB of 1200 against 1000 declared it is 1.2, and a
                    // freight of 50 is then sent as 60.
                    razon = MontoFOBEstadistico / UtilFnc::DecimalPunto(Texto(fob->Value()));
                    fob->SetValue(ItemDb::FormatoDecimal(rt::Variant(MontoFOBEstadistico), 2));
                }
                // Scales insurance and freight by the FOB ratio, to four decimals where the FOB
                // has two. A missing variable is not added.
                for (const char* nombre : {"MARTASS", "MARTFLE"})
                    if (auto v = art->FindObj(nombre))
                        v->SetValue(ItemDb::FormatoDecimal(
                            rt::Variant(UtilFnc::DecimalPunto(Texto(v->Value())) * razon), 4));
                break;
            }
            // Replaces the FOB as model 2 does, but leaves insurance and freight as declared.
            case 3:
                if (auto fob = art->FindObj("MARTFOB"))
                    fob->SetValue(ItemDb::FormatoDecimal(rt::Variant(MontoFOBEstadistico), 2));
                break;
            case 5:
                Pone(*art, "CARTACU", "*");
                break;
            default:
                return true;
        }
        Pone(*art, "SLLAMA", llamada);
        // Reached through Item and not through Pone, so this variable is expected in the
        // collection already.
        if (numero == 5) art->Item(rt::Variant("CARTPAYORI"))->SetValue("*");
        Pone(*art, "MODELO", modelo);
        return true;
    });
}

// Runs at the end of each GetAraMem. Only the first answer sets the current model back to "0",
// from which TratarModelos starts its search; resetting it later would lose the record of the last
// model applied.
bool CAraCall::GetInfoAraMod() {
    return rt::Extending("CAraCall.GetInfoAraMod", [&] {
        if (CallNumber == 1) gModeloActual->SetName("0");
        auto modelos = Modelos();
        modelos->Merge(Control().RModelos());
        modelos->SetSorted(1);
        return true;
    });
}

// The model's name is the key into KSCA and its value the motive put on new charges. The merge
// goes into a fresh collection, since CalcLiqModelos still reads the model's own concepts from
// Conceptos while it works.
bool CAraCall::AplicarModelo(const std::shared_ptr<melquin::IVar>& modelo,
                             const std::shared_ptr<melquin::IConcepts>& anteriores) {
    return rt::Extending("CAraCall.AplicarModelo", [&] {
        ConceptosPtr resultado = com::Create<melquin::IConcepts>(melquin::kProgIdConcepts);
        if (!CalcLiqModelos(anteriores, Texto(modelo->Name()), Texto(modelo->Value()), resultado,
                            Globales::DataBase().OperDate()))
            return false;
        // From here on the merged list is the item's liquidation and the earlier side of the next
        // model's comparison.
        SetConceptos(resultado);
        resultado->RemoveZero();
        resultado->SetSorted(1);
        return true;
    });
}

// Merges two liquidations in two passes: first the concepts found only in the earlier one, then
// the model's, either alone or paired with their earlier counterpart. KSCA decides the kind of
// each charge, and fixed defaults apply where no rule does.
bool CAraCall::CalcLiqModelos(const std::shared_ptr<melquin::IConcepts>& anteriores,
                              const std::string& modelo, const std::string& motivo,
                              std::shared_ptr<melquin::IConcepts>& resultado,
                              const std::string& fecha) {
    return rt::Extending("CAraCall.CalcLiqModelos", [&] {
        CDataBase& db = Globales::DataBase();
        std::string codigo;
        // The kinds are read from the TIPTAX catalogue, entries 1, 4 and 0, and compared by code
        // below.
        db.PtrNat("TIPTAX", 1, codigo);
        const std::string G = codigo;
        db.PtrNat("TIPTAX", 4, codigo);
        const std::string K4 = codigo;
        db.PtrNat("TIPTAX", 0, codigo);
        const std::string P = codigo;

        std::vector<Regla> reglas;
        {
            std::string dia = fecha;
            db.DBDate(dia);  // an empty date is the operation date
            const rt::Date d = rt::Date::Parse(dia);
            ado::RecordsetPtr rs;
            // A rule holds from its start date up to, but not including, its end date. The order
            // by rowid matters because the first fitting rule wins.
            db.GetRs(
                "SELECT kscatoc1, kscatoc2, kscadif, kscarel, KSCAHAL, KSCAMARCA FROM KSCA "
                "WHERE kscamod = ? AND kscadebeff <= ? AND kscafineff > ? ORDER BY rowid",
                {rt::Variant(modelo), rt::Variant(d), rt::Variant(d)}, rs);
            for (; !rs->Eof(); rs->MoveNext()) {
                Regla r;
                r.toc1 = UtilFnc::NzStr(rs->Value("kscatoc1"));
                r.toc2 = UtilFnc::NzStr(rs->Value("kscatoc2"));
                r.dif = UtilFnc::NzStr(rs->Value("kscadif"));
                const rt::Variant rel = rs->Value("kscarel");
                // A null relation becomes -1 so that it is not taken for a stored 0.
                r.rel = rel.IsNull() ? int16_t(-1) : rel.ToInteger();
                r.hal = UtilFnc::NzStr(rs->Value("KSCAHAL"));
                r.marca = UtilFnc::NzStr(rs->Value("KSCAMARCA"));
                reglas.push_back(std::move(r));
            }
            rs->Close();
        }
        // Returns pointers into reglas in table order; they stay valid because the vector no
        // longer grows after the load.
        auto seleccion = [&](auto&& cumple) {
            std::vector<const Regla*> r;
            for (const Regla& x : reglas)
                if (cumple(x)) r.push_back(&x);
            return r;
        };
        // Copies name, base, percentage and Bocrex from x and changes amount, kind and motive. For
        // an excess the amount is therefore not that of base times percentage.
        auto nuevo = [&](const ConceptoPtr& x, double importe, const std::string& tipo,
                         const std::string& mot) {
            resultado->AddCon(x->Name(), importe, x->Base(), tipo, x->Percent(), mot, x->Bocrex());
        };

        auto modeloConceptos = Conceptos();
        // Concepts only the earlier liquidation charges.
        for (int32_t i = 0, n = anteriores->Count(); i < n; ++i) {
            auto e = anteriores->Item(rt::Variant(i));
            // Concepts present on both sides wait for the second pass, so they are not added
            // twice.
            if (Par(*modeloConceptos, e)) continue;
            // The concept's own kind is not compared with toc1, so the first rule of this form
            // applies to all concepts that only the earlier liquidation has.
            auto r = seleccion([](const Regla& x) { return x.toc1 != "-" && x.toc2 == "-"; });
            if (r.empty()) {
                resultado->Add(e);
            } else {
                const std::string d = r.front()->dif;
                // The amount is kept and the kind becomes the rule's; the earlier motive survives
                // only for kind G.
                nuevo(e, e->Result(), d, d == G ? Texto(e->Motivo()) : std::string());
            }
        }
        // The model's concepts, alone or against the earlier one.
        for (int32_t i = 0, n = modeloConceptos->Count(); i < n; ++i) {
            auto m = modeloConceptos->Item(rt::Variant(i));
            const std::string estado = Texto(m->State());
            auto e = Par(*anteriores, m);
            if (!e) {
                auto r =
                    seleccion([&](const Regla& x) { return x.toc1 == "-" && x.toc2 == estado; });
                if (r.empty()) {
                    // Without a rule, a charge that only the model brings enters whole, as kind G
                    // under the model's motive.
                    nuevo(m, m->Result(), G, motivo);
                } else {
                    const std::string d = r.front()->dif;
                    nuevo(m, m->Result(), d, d == G ? motivo : std::string());
                }
                continue;
            }
            const std::string estadoE = Texto(e->State());
            // The three selections go from general to specific, and the first that is not empty is
            // used alone. If a "+" rule exists but its relation fails, the rules for the exact
            // pair of kinds are not tried.
            auto candidatas = seleccion([](const Regla& x) { return x.toc2 == "+"; });
            if (candidatas.empty())
                candidatas = seleccion([](const Regla& x) { return x.toc1 == "+"; });
            if (candidatas.empty())
                candidatas = seleccion(
                    [&](const Regla& x) { return x.toc1 == estadoE && x.toc2 == estado; });
            std::string d;
            for (const Regla* x : candidatas) {
                // Tested before the relation, so the amounts play no part. The merge stops with
                // what it has so far and returns true; setting LiqM and clearing LMan steers
                // CallLiqM_LMan to the LiqM branch.
                if (x->hal == Globales::gCodSi) {
                    LiqM = Globales::gCodSi;
                    LMan.clear();
                    MarcaDesp()->Marcas()->AddVar(x->marca, "0", "0");
                    return true;
                }
                std::string rel;
                db.PtrNat("TYPREL", x->rel, rel);
                // Compared as decimals, earlier amount first. With 100 earlier and 130 in the
                // model, relations B and E hold while A, C and D do not.
                const rt::Decimal a = rt::Decimal::FromDouble(e->Result());
                const rt::Decimal b = rt::Decimal::FromDouble(m->Result());
                const bool cumple = (rel == "C" && a == b) || (rel == "A" && a > b) ||
                                    (rel == "B" && a < b) || (rel == "D" && a >= b) ||
                                    (rel == "E" && a <= b);
                if (cumple) {
                    d = x->dif;
                    break;
                }
            }
            const double exceso = m->Result() - e->Result();
            // An empty d means that no relation held or that the rule names no kind; both go to
            // the defaults below.
            if (!d.empty()) {
                std::string mot;
                // A model concept of kind G keeps its motive if the earlier one shares it, and
                // otherwise takes the model's. For other kinds a motive is given only when the
                // rule yields G.
                if (estado == G)
                    mot = Texto(e->Motivo()) == Texto(m->Motivo()) ? Texto(m->Motivo()) : motivo;
                else
                    mot = d == G ? motivo : std::string();
                resultado->Add(e);
                // The earlier charge stays whole and only the difference is added: 100 against 130
                // gives 100 plus a new 30, while 100 against 90 leaves just the 100.
                if (exceso > 0) nuevo(m, exceso, d, mot);
            } else if (estado != K4) {
                // Defaults for a pair without a rule: a higher model amount keeps the earlier
                // charge and adds the excess as G. With no excess, the earlier charge stays only
                // if its kind is P. A model concept of kind K4 adds nothing for either side.
                if (exceso > 0) {
                    resultado->Add(e);
                    nuevo(m, exceso, G, motivo);
                } else if (estadoE == P) {
                    resultado->Add(e);
                }
            }
        }
        resultado->RemoveZero();
        resultado->SetSorted(1);
        return true;
    });
}

}  // namespace tariff
