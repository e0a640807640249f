#pragma once
// The item form's workstation: the cover's, with the item fixture served by the reprint
// service, the codes and messages of the item form, a destination type without drawback,
// and the cancellation checks of the items group answering as scripted (counted).
#include <gtest/gtest.h>

#include <functional>

#include "core/BMain.h"
#include "core/later/BatchFnc.h"
#include "postshipment/FPostItem.h"
#include "postshipment/tests/postcar_puesto.h"
#include "testsupport/customs_postembarque_items.h"

namespace postitemtest {

using postcartest::kExportacion;
using postcartest::kIddtExp;

class PostItem : public postcartest::Puesto {
  protected:
    using postcartest::Puesto::Puesto;
    void SetUp() override {
        postcartest::Puesto::SetUp();
        for (int n : {2132, 2135, 9036, 9038})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Ptr("PORTOL", 1, "10");
        Ptr("TIPECA", 1, "CAN");
        tdb.Insert("STA", {{"ISTA", kExportacion.substr(5, 4)},
                           {"CSTADBK", "N"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(9999, 1, 1)}});
        // Here no cancelled declaration is a drawback imputation and the cancellation checks
        // of the items group answer as scripted; tests/postitem_real.h runs the real ones.
        instalados.Instala(
            later::DrawBack::EsImputacionDbk,
            [](const std::string&, const std::string&, int16_t, std::string&) { return false; });
        instalados.Instala(
            later::BatchFnc::ValidaCancelaciones,
            [this](forms::Form&, const std::string&, const std::string&, const std::string&,
                   const rt::Decimal&, int16_t, const std::string&, ::CCtc&, const std::string&,
                   const std::string&, const std::string&, const rt::Decimal&, const std::string&,
                   const rt::Decimal&, const std::string&, const std::string&) {
                ++chequeos;
                return cancelacionesOk;
            });
    }
    // Loads the declaration in the cover, runs `antes` on the cover, opens the item form
    // with "&Items" and runs the broker's part; the form is cancelled if still shown.
    void Items(std::function<void(FPostItem&)> accion,
               std::function<void(FPostCar&)> antes = nullptr) {
        if (!servida) nrec.Agrega(declaracion);
        servida = true;
        bool hecha = false;
        Abre([&](FPostCar& c) {
            Escribe(c, kExportacion);
            if (antes) antes(c);
            host.OnModal("FPostItem", [&](forms::Form& f) {
                auto& i = static_cast<FPostItem&>(f);
                host.ClearRecord();
                accion(i);
                hecha = true;
                if (i.Visible()) i.BCancelar.UserClick();
            });
            c.BItem.UserClick();
            abierto = true;
        });
        ASSERT_TRUE(abierto);
        // The cover shows an error raised in the broker's part instead of passing it on.
        EXPECT_TRUE(hecha) << "the broker's part ended in an error: "
                           << (host.Boxes().empty() ? "" : Textos().back());
    }
    std::vector<std::string> Textos() { return host.BoxTexts(); }
    // Types into the field and leaves it; false when the field kept the focus.
    static bool Entra(FPostItem& f, dorquin::Dorquin& c, const std::string& texto) {
        c.SetFocus();
        c.SetText(texto);
        return f.FocusNext();
    }
    std::string Art(const std::string& col, const std::string& nart) {
        return tdb
            .Scalar("SELECT " + col + " FROM ART WHERE IDDT = ? AND NART = ?", {kIddtExp, nart})
            .ToString();
    }
    // The rows of a query on the program's connection (inside its open transaction too):
    // columns joined by "|", rows by ";", amounts without trailing zeros, Null as "null".
    std::string Leidas(const std::string& sql, const std::vector<rt::Variant>& valores = {}) {
        ado::RecordsetPtr rs;
        db->GetRs(sql, valores, rs);
        std::string r;
        for (; !rs->Eof(); rs->MoveNext()) {
            r += r.empty() ? "" : ";";
            for (long i = 0; i < rs->Fields().Count(); ++i) {
                const rt::Variant v = rs->Fields().Item(i).Value();
                r += (i ? "|" : "") + (v.IsNull() ? std::string("null")
                                       : v.Type() == rt::VarType::Decimal
                                           ? v.ToDecimal().Normalized().ToString()
                                           : v.ToString());
            }
        }
        rs->Close();
        return r;
    }
    rt::Decimal ArtDec(const std::string& col, const std::string& nart) {
        return tdb
            .Scalar("SELECT " + col + " FROM ART WHERE IDDT = ? AND NART = ?", {kIddtExp, nart})
            .ToDecimal();
    }

    testsupport::DeclaracionNrec declaracion =
        testsupport::postembarque::ExportacionItems(kExportacion, kIddtExp);
    bool abierto = false;
    bool servida = false;
    int chequeos = 0;
    bool cancelacionesOk = true;
};

}  // namespace postitemtest
