#pragma once
// What an office's workstation does on the scripted host, for the office's tests and the
// scripted workstation of scripts/try --office: the road's logon, a new cover entered and
// held, a declaration asked for in the picker of "Modificar Destinación", a reprint.
#include <functional>
#include <string>

#include "declaration/FCaratula.h"
#include "declaration/FEligeIddt.h"
#include "print/frmNewImpresion.h"
#include "retrieval/frmReimpresion.h"
#include "tests/guion.h"
#include "testsupport/scripted_host.h"

namespace caminotest {

// The cover of the road's script (F3): the type, the importer, the amounts, OK.
inline std::function<void(forms::Form&)> PasoCaratula() {
    for (const PasoForma& p : Guion())
        if (p.forma == "FCaratula") return p.accion;
    return nullptr;
}

// The start-up and the road's card logon.
inline void ConectaPuesto(testsupport::ScriptedHost& host) {
    for (const PasoForma& p : Guion())
        if (p.paso == "logon") host.OnModal(p.forma, p.accion);
    ASSERT_EQ(Inicio::Main(), 0) << (host.Boxes().empty() ? "" : host.Boxes().back().prompt);
    FMain::Principal().Comando("MnuConex");
    FMain::Principal().BMsgOk.UserClick();
    ASSERT_EQ(Estacion::Estado(), "Fecha de Operación NOVRA: 17/12/2026");
}

// A new declaration's cover entered and saved as on the road: it stays open and held.
inline std::string IngresaCaratula(testsupport::ScriptedHost& host) {
    host.OnModal("FCaratula", PasoCaratula());
    FMain::Principal().Comando("MnuIng");
    return Globales::gIddt;
}

// The declaration chosen in the picker of "Modificar Destinación" (F4); the cover, if it
// opens, is left by Cancel. The text of the last box shown, if one was.
inline std::string ModificaDeclaracion(testsupport::ScriptedHost& host, const std::string& iddt) {
    const std::size_t cajas = host.Boxes().size();
    host.OnModal("FEligeIddt", [iddt](forms::Form& f) {
        auto& p = static_cast<declaration::FEligeIddt&>(f);
        for (int i = 1; i <= p.LVDdt.ItemCount(); ++i)
            if (p.LVDdt.Item(i).Text() == iddt) p.LVDdt.SetSelectedItem(&p.LVDdt.Item(i));
        p.BOk.UserClick();
        if (p.Visible()) p.BCancel.UserClick();
    });
    host.OnModal("FCaratula",
                 [](forms::Form& f) { static_cast<FCaratula&>(f).BCancel.UserClick(); });
    FMain::Principal().Comando("mnuModif");
    return host.Boxes().size() > cajas ? host.Boxes().back().prompt : "";
}

// The reprint (Ctrl+R) of a declaration: its identifier typed and Enter; the print dialog,
// if it opens, and the reprint's form, if it stays, are left. The boxes shown meanwhile,
// one a line.
inline std::string ReimprimeDeclaracion(testsupport::ScriptedHost& host, const std::string& id) {
    const std::size_t cajas = host.Boxes().size();
    host.OnModal("frmReimpresion", [id](forms::Form& f) {
        auto& r = static_cast<frmReimpresion&>(f);
        r.dqnID.SetFocus();
        r.UserType(id);
        r.UserPressKey(forms::key::Return);
        if (r.IsLoaded() && r.Visible()) r.cmdCancel.UserClick();
    });
    host.OnModal("frmNewImpresion", [](forms::Form& f) {
        static_cast<print::frmNewImpresion&>(f).cmdCancelar.UserClick();
    });
    FMain::Principal().UserKeyDown('R', forms::shift::Ctrl);
    std::string dichas;
    for (std::size_t i = cajas; i < host.Boxes().size(); ++i)
        dichas += (dichas.empty() ? "" : "\n") + host.Boxes()[i].prompt;
    return dichas;
}

}  // namespace caminotest
