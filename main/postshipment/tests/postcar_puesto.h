#pragma once
// A workstation logged on by card to office 001 on 17/12/2026 (the retrieval's
// workstation), with the post-shipment group installed, the codes and messages the
// cover uses, and the test server's reprint service holding the export declaration of
// testsupport::postembarque::Exportacion under kExportacion.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/later/BCompartido.h"
#include "declaration/BCompartido.h"
#include "postshipment/FPostCar.h"
#include "postshipment/Install.h"
#include "retrieval/tests/retrieval_puesto.h"
#include "testsupport/customs_postembarque_nrec.h"
#include "testsupport/test_database.h"

namespace postcartest {

using retrievaltest::ConLetra;

inline const std::string kExportacion = ConLetra("26001EC01000123");
inline constexpr const char* kIddtExp = "SRVEXP0000000123";

// The enabled step buttons, in their row order ("BItem BCancel").
inline std::string Botones(FPostCar& f) {
    std::string r;
    for (forms::CommandButton* b :
         {&f.BItem, &f.BPresItem, &f.BPacRom, &f.BPresGral, &f.BOfic, &f.BCancel})
        if (b->Enabled()) r += (r.empty() ? "" : " ") + b->Name();
    return r;
}

// The rows of a query, their columns joined by "|" (numbers as the regional text, Null as
// "NULL").
inline std::vector<std::string> Filas(testsupport::TestDatabase& tdb, std::string_view sql,
                                      const testsupport::TestDatabase::Values& valores = {}) {
    std::vector<std::string> r;
    auto rs = tdb.Query(sql, valores);
    for (; !rs->Eof(); rs->MoveNext()) {
        std::string l;
        for (long i = 0; i < rs->Fields().Count(); ++i) {
            const rt::Variant v = rs->Fields().Item(i).Value();
            l += (i ? "|" : "") + (v.IsNull() ? std::string("NULL") : v.ToString());
        }
        r.push_back(l);
    }
    return r;
}

class Puesto : public retrievaltest::Puesto {
  protected:
    using retrievaltest::Puesto::Puesto;
    void SetUp() override {
        retrievaltest::Puesto::SetUp();
        for (int n : {520, 1001, 1068, 9002, 9035, 9079})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        Ptr("STADDT", 1, "V");
        Ptr("STADDT", 2, "I");
        Ptr("FIS", 1, "FIS", "01/06/2026");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        instalados.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        postshipment::Install();
        host.ClearRecord();
    }
    // Opens the cover from the main window's "&Post Embarque" and runs the broker's part.
    void Abre(std::function<void(FPostCar&)> accion) {
        bool abierta = false, hecha = false;
        host.OnModal("FPostCar", [&](forms::Form& f) {
            auto& c = static_cast<FPostCar&>(f);
            abierta = true;
            accion(c);
            hecha = true;
            if (c.IsLoaded()) c.BCancel.UserClick();
        });
        FMain::Principal().Comando("menuPostEmbarque");
        // The main window shows an error raised in the broker's part instead of passing it on.
        EXPECT_TRUE(!abierta || hecha) << "the broker's part ended in an error: "
                                       << (host.Boxes().empty() ? "" : Cajas().back());
    }
    // Types the identifier and leaves the field.
    static void Escribe(FPostCar& f, const std::string& id) {
        f.AcIddtext.SetFocus();
        f.UserType(id);
        f.FocusNext();
    }
    long Ddt(const std::string& id) { return tdb.Count("DDT", "IDDTEXT = ?", {id}); }

    testsupport::DeclaracionNrec exportacion =
        testsupport::postembarque::Exportacion(kExportacion, kIddtExp);
};

}  // namespace postcartest
