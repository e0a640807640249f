#pragma once
// What the item form's and the total validation's cancellation checks share: the reading
// of list texts, the destination-type pairings of one cancelled type and the quantity
// balance.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Catalogo.h"
#include "items/ItemDb.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/text.h"
#include "rt/variant.h"
#include "tables/TipoDest.h"

namespace BatchFnc::valcanc {

// Characters 6 to 9 of a declaration identifier: its destination type.
inline std::string TipoDe(const std::string& id) {
    return rt::Mid(id, 6, 4);
}

inline bool EnGrupo(const char* grupo, const std::string& codigo) {
    std::string clave;
    return ItemDb::ExistePtr(grupo, codigo, "", clave, 0);
}

// The texts both cancellation runs show.
inline constexpr const char* kTercerosOrg =
    "Las cantidades declaradas no coinciden con las declaraciones de terceros organismos";
inline constexpr const char* kNoHabilitado = " No está habilitado a cancelar ";

// "n - text" of the message table, no suffix.
inline std::string Mensaje(int32_t numero) {
    std::string sufijo;
    return Catalogo::GetErrMsg(numero, sufijo);
}

// A list text read as a decimal under the regional settings: empty is 0, a text that is
// no number raises type mismatch (13).
inline rt::Decimal Decimal(const std::string& texto) {
    if (rt::Trim(texto).empty()) return rt::Decimal(0);
    return rt::ParseRegionalNumber(texto);
}

// A list text read as a whole number (rounded half to even): empty is 0, a text that is no
// number raises type mismatch (13).
inline int16_t Entero(const std::string& texto) {
    return rt::Variant(Decimal(texto)).ToInteger();
}

// The three destination-type pairings a check needs one satisfying line for: consumption
// (ECONSUM/ECONSIG by code), consumption by description (ECONSUMVS/ECONSIGVS by text) and
// change of regime (CANBI with ECANBI or TRCANBI).
struct Pareos {
    bool consumo = false;
    bool consumoVs = false;
    bool canbi = false;

    void Evalua(const std::string& propio, const std::string& cancelado) {
        std::string grupo;
        if (ItemDb::ExistePtr("ECONSUM", propio, "", grupo, 1)) {
            if (ItemDb::ExistePtr("ECONSIG", cancelado, "", grupo, 2)) consumo = true;
        } else {
            consumo = true;
        }
        std::string grupoVs;
        if (ItemDb::ExistePtrLNat("ECONSUMVS", propio, "", grupoVs, 1)) {
            if (ItemDb::ExistePtrLNat("ECONSIGVS", cancelado, "", grupoVs, 2)) consumoVs = true;
        } else {
            consumoVs = true;
        }
        if (EnGrupo("CANBI", propio)) {
            if (EnGrupo("ECANBI", cancelado) || EnGrupo("TRCANBI", cancelado)) canbi = true;
        } else {
            canbi = true;
        }
    }
    // 0 when every pairing has its line, else the message: 9204 or 482.
    int32_t Falta() const {
        if (!consumo || !consumoVs) return 9204;
        if (!canbi) return 482;
        return 0;
    }
};

// The quantities the lines discharged, by kind of cancelled declaration.
struct Totales {
    rt::Decimal asociado;
    rt::Decimal otro;
    std::optional<rt::Decimal> suspensivo;  // no value until a suspensive line adds to it

    void SumaSuspensivo(const rt::Decimal& q) { suspensivo = suspensivo.value_or(0) + q; }
    bool Alguno() const { return !otro.IsZero() || !asociado.IsZero() || suspensivo.has_value(); }
};

enum class Balance { Cuadra, Temporal, Difiere };

// The quantity balance of the own type: with a CANBI row marked "S" or "C", the
// associated declaration's total against the declared quantity (and the other
// declarations' total, for a suspensive type in course), refused as temporary when every
// cancelled type is a change-of-regime one; otherwise the suspensive total against the
// declared quantity. Differences of up to 0,01 pass.
inline Balance VerificaBalance(const std::string& propio, const rt::Decimal& declarada,
                               const Totales& t, const std::function<bool()>& todasCanbi) {
    const rt::Decimal tolerancia = rt::Decimal::Parse("0.01");
    const auto difiere = [&](const rt::Decimal& a, const rt::Decimal& b) {
        return (a - b).Abs() > tolerancia;
    };
    std::string clave;
    if (ItemDb::ExistePtr("CANBI", propio, "S", clave, 0) ||
        ItemDb::ExistePtr("CANBI", propio, "C", clave, 0)) {
        if (todasCanbi()) return Balance::Temporal;
        if (TipoDest::EsSuspensivoActual(propio, "")) {
            if (difiere(t.asociado, declarada) ||
                (t.otro > rt::Decimal(0) && difiere(t.asociado, t.otro)))
                return Balance::Difiere;
        } else if (difiere(t.asociado, declarada)) {
            return Balance::Difiere;
        }
        return Balance::Cuadra;
    }
    return difiere(declarada, t.suspensivo.value_or(0)) ? Balance::Difiere : Balance::Cuadra;
}

}  // namespace BatchFnc::valcanc
