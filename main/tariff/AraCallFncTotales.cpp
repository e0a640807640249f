// The item's value-control totals: unit values, statistical FOB and the sub-items whose
// reference value departs from their price, from "sd_edt" and the exchange rates.
#include <memory>
#include <optional>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/SufVal.h"
#include "declaration/BCompartido.h"
#include "forms/listview.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tariff/AraCallFnc.h"
#include "tariff/CalculaCotiz.h"

namespace AraCallFnc {

namespace {

// Whether the reference value departs from the unit price in the direction the
// declaration's import/export option selects (equal values never do).
struct Sentido {
    // True marks the references above the unit price, false those below it.
    bool opcion0;
    // With opcion0 set, a reference of 12 against a price of 10 is marked; without it, 8 against
    // 10 is.
    bool Marca(const rt::Decimal& referencia, const rt::Decimal& unitario) const {
        return opcion0 ? referencia > unitario : referencia < unitario;
    }
};

Sentido SentidoDeclaracion() {
    return {Globales::DataBase().NatPtr("IMPEXP", Globales::gCstaImpExp) == 0};
}

// The sums over the sub-items; the flagged ones have no value until one is added.
struct Sumas {
    // A is the FOB, B the quantity times unit price and D the quantity, summed over every line. E,
    // F and G are the FOB, the quantity at reference value and the quantity of the marked lines
    // alone, and X is the sum of their differences F - E. An empty E therefore means that no line
    // was marked.
    rt::Decimal A, B, D;
    std::optional<rt::Decimal> E, F, G, X;

    // A marked line with FOB 100, quantity 10 and reference 12 adds 100 to A and E, 10 to D and G,
    // 120 to F and 20 to X.
    void Suma(const rt::Decimal& fob, const rt::Decimal& cantidad, const rt::Decimal& unitario,
              const rt::Decimal& referencia, bool marcado) {
        A += fob;
        B += cantidad * unitario;
        D += cantidad;
        if (!marcado) return;
        E = E.value_or(rt::Decimal()) + fob;
        F = F.value_or(rt::Decimal()) + cantidad * referencia;
        G = G.value_or(rt::Decimal()) + cantidad;
        X = X.value_or(rt::Decimal()) + (cantidad * referencia - fob);
    }

    // The result fields, all computed before any is set.
    void Resultados(items::CAraCallCampos& call, const std::string& indicador) const {
        // Starting from the call's present values lets a branch leave some alone: a zero total
        // quantity clears both unit values but keeps gTotFobgarst and gTotFobRecom.
        rt::Decimal unst = call.QartUnst, valst = call.QartValst;
        rt::Decimal garst = call.gTotFobgarst, recom = call.gTotFobRecom;
        // The FOB of all lines plus the differences of the marked ones, 100 + 20 = 120 in a case
        // with that single line. It is zero when no line is marked or when the differences add up
        // to zero.
        const rt::Decimal estadistico = X && !X->IsZero() ? A + *X : rt::Decimal();
        // Handled before any division by a quantity.
        if (D.IsZero()) {
            unst = valst = rt::Decimal();
        } else if (E) {
            // Averages over the marked lines only: FOB 100 and reference total 120 for 10 units
            // give 10 and 12.
            unst = *E / *G;
            valst = *F / *G;
            garst = *E;
            recom = *F;
        } else {
            unst = valst = A / (B / A);
            garst = recom = rt::Decimal();
        }
        call.MontoFOBEstadistico = estadistico;
        call.QartUnst = unst;
        call.QartValst = valst;
        call.gTotFobgarst = garst;
        call.gTotFobRecom = recom;
        call.InvalidARA = indicador == "S";
    }
};

// The statistical unit value and indicator of "sd_edt"; a failure raises its message.
void ConsultaValor(const items::CAraCallCampos& call, const std::string& sufijos,
                   rt::Decimal& valor, std::string& indicador) {
    std::string error = "0";
    if (!TekalSrv::ConsultaEdt(call.Iespnce, sufijos, call.Cartpayori, call.Cartpayprc,
                               call.Cartuso, call.CartPagReg, call.CartCalDst,
                               Globales::gCstaImpExp, valor, indicador, error)) {
        // The lookup reports its failure as a number in text form, which serves both as the error
        // number and as the key of the catalogue message.
        const auto numero = static_cast<int32_t>(rt::Val(error));
        rt::Raise(numero, "CallEdt", Catalogo::GetMensaje(numero));
    }
}

// The FOB in the liquidation currency; CotDivisa is 0 until the rate came.
rt::Decimal Convierte(items::CAraCallCampos& call, const rt::Decimal& fob) {
    call.CotDivisa = rt::Decimal();
    rt::Decimal convertido, tasa;
    std::string error = "0";
    const bool ok = CruceExpo::CalculoCotizacion(
        call.cddtdevfob, Globales::DataBase().PtrCNat("DEVLIQ", 1), Globales::DataBase().OperDate(),
        fob, "LIQ", Globales::gCstaImpExp, convertido, tasa, error);
    // A zero rate is refused even when the lookup succeeds. On either failure CotDivisa stays at
    // the 0 set above.
    if (!ok || tasa.IsZero()) rt::Raise(-9999, "CalculoCotizacion", error);
    // Each conversion overwrites the rate, so after a loop the call holds that of the last line
    // converted.
    call.CotDivisa = tasa;
    return convertido;
}

// The position's suffix validator, set up; nullptr when the position takes no suffixes.
std::shared_ptr<later::ISufVal> Validador(const items::CAraCallCampos& call) {
    // Callers use the null pointer as the sign to leave the suffixes as they are.
    if (!call.PosTieneSuf) return nullptr;
    auto v = later::SufVal::Nuevo();
    std::string error = "0";
    if (!BCompartido::IniciaSufijos(*v, call.Iespnce, error)) rt::Raise(-9999, "InitTiravo", error);
    return v;
}

// The suffixes checked and ordered; a refusal raises "CheckSuf" (the text unchanged).
std::string Ordena(later::ISufVal& v, std::string sufijos) {
    std::string error = "0";
    if (!BCompartido::ProcesarSufijos(sufijos, v, error)) rt::Raise(-9999, "CheckSuf", error);
    // The ordered text is read back from the validator, which must have processed this line's
    // suffixes just before.
    return v.Sufijos();
}

}  // namespace

// The case of an item without sub-items: one lookup with the item's own suffixes, then totals from
// ConvMARTFOB and QartuntEst, which must be set already. The totals are assigned after the lookup,
// so a refusal leaves the earlier ones in place.
bool TotalARANoSBT(items::CAraCallCampos& call) {
    return rt::Extending("AraCallFnc.TotalARANoSBT", [&] {
        rt::Decimal valor;
        std::string indicador;
        ConsultaValor(call, call.SufijosIng, valor, indicador);
        const rt::Decimal unst =
            call.QartuntEst.IsZero() ? rt::Decimal() : call.ConvMARTFOB / call.QartuntEst;
        // Without a reference value the unit value stands in for it, and the item is then never
        // marked because the two are equal.
        const rt::Decimal valst = valor.IsZero() ? unst : valor;
        const Sentido s = SentidoDeclaracion();
        // Example with opcion0 set: FOB 1000 for 50 units gives 20, and a reference of 22 marks
        // the item, so gTotFobgarst is 1000 and gTotFobRecom is 50 * 22 = 1100.
        const bool marcado = s.opcion0 ? valst > unst : (!valst.IsZero() && valst < unst);
        call.QartUnst = unst;
        call.QartValst = valst;
        call.gTotFobgarst = marcado ? call.ConvMARTFOB : rt::Decimal();
        call.gTotFobRecom = marcado ? call.QartuntEst * valst : rt::Decimal();
        call.InvalidARA = indicador == "S";
        // Taken at the reference value whether or not the item is marked, unlike the sub-item
        // totals in Sumas.
        call.MontoFOBEstadistico = call.QartuntEst * valst;
        return true;
    });
}

// Works on the lines of the screen list. Column 2 is the FOB to convert, 6 the converted FOB, 7
// the quantity, 8 the reference value, 9 the indicator, 10 the suffixes and 11 the mark of a line
// already answered.
bool TotalAraSBT(forms::ListView& lvsItem, items::CAraCallCampos& call) {
    return rt::Extending("AraCallFnc.TotalAraSBT", [&] {
        auto validador = Validador(call);
        const Sentido s = SentidoDeclaracion();
        Sumas sumas;
        std::string indicador;
        for (int i = 1; i <= lvsItem.ItemCount(); ++i) {
            forms::ListItem& linea = lvsItem.Item(i);
            // An answered line is not looked up again and enters the sums with its stored columns.
            // Code that changes a line's data must reset column 11 to have it recalculated.
            if (linea.SubItem(11) != Globales::gCodSi) {
                if (validador) {
                    try {
                        linea.SetSubItem(10, Ordena(*validador, linea.SubItem(10)));
                    } catch (const rt::Error&) {
                        // Refused suffixes are wiped from the line and the error still goes up,
                        // which ends the whole calculation.
                        linea.SetSubItem(10, "");
                        throw;
                    }
                }
                rt::Decimal valor;
                std::string ind;
                ConsultaValor(call, linea.SubItem(10), valor, ind);
                const rt::Decimal convertido =
                    Convierte(call, Catalogo::ValorDecimal(linea.SubItem(2)));
                // Set only after the lookup and the conversion have both succeeded. If a later
                // line fails, the lines before it stay answered and a new run resumes at the
                // failed one.
                linea.SetSubItem(11, Globales::gCodSi);
                linea.SetSubItem(6, rt::Format(convertido, "#,##0.00"));
                linea.SetSubItem(8, rt::Variant(valor).ToString());
                linea.SetSubItem(9, ind);
            }
            // Read back from the columns so that old and new answers count alike; the FOB
            // therefore enters the sums with the two decimals shown.
            const rt::Decimal fob = Catalogo::ValorDecimal(linea.SubItem(6));
            const rt::Decimal cantidad = Catalogo::ValorDecimal(linea.SubItem(7));
            const rt::Decimal unitario = fob / cantidad;
            rt::Decimal referencia = Catalogo::ValorDecimal(linea.SubItem(8));
            // A line without a reference value is compared with its own price, so it is never
            // marked.
            if (referencia.IsZero()) referencia = unitario;
            sumas.Suma(fob, cantidad, unitario, referencia, s.Marca(referencia, unitario));
            // An "N" does not replace the indicator of an earlier line; among the others the last
            // one stands.
            if (linea.SubItem(9) != "N") indicador = linea.SubItem(9);
        }
        if (validador) validador->Finalizar();
        sumas.Resultados(call, indicador);
        return true;
    });
}

// The stored counterpart of TotalAraSBT. There is no mark for answered rows, so every run looks up
// and converts every sub-item and writes the results back to SBT. It opens no transaction of its
// own: whether rows written before a failure remain depends on the caller.
bool TotalAraSBT_DB(items::CAraCallCampos& call) {
    return rt::Extending("AraCallFnc.TotalAraSBT_DB", [&] {
        ado::RecordsetPtr rs;
        // The row "0000" holds the item's own suffixes, not a sub-item.
        if (!Globales::DataBase().GetRs(
                "SELECT * FROM SBT WHERE NART = ? AND IDDT = ? AND ISBT <> '0000' ORDER BY ISBT",

                {rt::Variant(call.Nart), rt::Variant(call.Iddt)}, rs, CDataBase::kCmdText,
                CDataBase::kRsReadWrite)) {
            rs->Close();
            rt::Raise(-9999, "GetRs", "No se encuentra la información de los subítems");
        }
        try {
            auto validador = Validador(call);
            const Sentido s = SentidoDeclaracion();
            Sumas sumas;
            std::string indicador;
            for (; !rs->Eof(); rs->MoveNext()) {
                std::string sufijos = UtilFnc::NzStr(rs->Value("CSBTSVL"));
                if (validador) sufijos = Ordena(*validador, sufijos);
                rt::Decimal valor;
                ConsultaValor(call, sufijos, valor, indicador);
                const rt::Decimal convertido =
                    Convierte(call, UtilFnc::NzDec(rs->Value("MSBTFOB")));
                // The column is rewritten only when a validator has ordered the suffixes.
                if (validador) rs->SetValue("CSBTSVL", rt::Variant(sufijos));
                rs->SetValue("MSBTFOBDOL", rt::Variant(convertido));
                rs->SetValue("QSBTVALST", rt::Variant(valor));
                rs->Update();
                rs->UpdateBatch();
                // Read back from the row after the update, so the sums use the amounts as the
                // recordset holds them.
                const rt::Decimal cantidad = UtilFnc::NzDec(rs->Value("QSBTUNTEST"));
                const rt::Decimal fob = UtilFnc::NzDec(rs->Value("MSBTFOBDOL"));
                // A zero quantity gives a unit price of zero instead of a division by zero.
                const rt::Decimal unitario = cantidad.IsZero() ? rt::Decimal() : fob / cantidad;
                rt::Decimal referencia = UtilFnc::NzDec(rs->Value("QSBTVALST"));
                if (referencia.IsZero()) referencia = unitario;
                sumas.Suma(fob, cantidad, unitario, referencia, s.Marca(referencia, unitario));
            }
            if (validador) validador->Finalizar();
            rs->Close();
            sumas.Resultados(call, indicador);
            return true;
        } catch (...) {
            // The recordset is closed on the failure path too, and the error goes on unchanged.
            rs->Close();
            throw;
        }
    });
}

}  // namespace AraCallFnc
