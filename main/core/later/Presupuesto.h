#pragma once
// What the general budget driver of the shared declaration routines reaches of the
// general budget and the tariff call: the liquidation list, the cover's tariff item,
// the budget form's members, the result loaders and the currency conversion. The
// groups that build them implement the interfaces and install the entries at
// start-up; until then each entry fails plainly as not available.
#include <memory>
#include <string>

#include "ado/recordset.h"
#include "core/later/Entrada.h"
#include "rt/decimal.h"
#include "rt/variant.h"

namespace forms {
class ListView;
}
namespace melquin {
class IConcepts;
class IVars;
}  // namespace melquin

namespace later {

// The in-memory liquidation list (CLitMen): concepts of tax, type (blank for
// benefits), mlit, mlitsal, mlitboc, dlitven and clitmot.
class ILitMen {
  public:
    virtual ~ILitMen() = default;
    // Appends one concept.
    virtual void AddConc(const std::string& tax, const std::string& tipo, const rt::Decimal& mlit,
                         const rt::Decimal& mlitsal, const rt::Decimal& mlitboc,
                         const rt::Variant& dlitven, const std::string& clitmot) = 0;
    // Adds the amounts to the first concept of that tax, whatever its type; appends a
    // new concept when there is none.
    virtual void AddVerifConc(const std::string& tax, const std::string& tipo,
                              const rt::Decimal& mlit, const rt::Decimal& mlitsal,
                              const rt::Decimal& mlitboc, const rt::Variant& dlitven,
                              const std::string& clitmot) = 0;
    // Writes every benefit concept (blank or Null type) as a BNF row at item "0000".
    virtual void ToArchivoBnf(const std::string& iddt) = 0;
};

// The cover's tariff item (CAraCall with item "0000").
class IAraCall {
  public:
    virtual ~IAraCall() = default;
    // The cover-level tariff call on the tariff server; the item keeps the concepts,
    // benefits and documents of the result.
    virtual void PresupuestarCaratula() = 0;
    // Whether the result requires an inspection certificate (Null counts as false).
    virtual rt::Variant CertifInsp() const = 0;
    // The result's concepts, benefits and documents; nullptr while a collection is not
    // set. Until the item that holds them answers, each fails as not available.
    virtual std::shared_ptr<melquin::IConcepts> Conceptos() const {
        NotAvailable("CAraCall.Conceptos");
    }
    virtual std::shared_ptr<melquin::IConcepts> Beneficios() const {
        NotAvailable("CAraCall.Beneficios");
    }
    virtual std::shared_ptr<melquin::IVars> Documentos() const {
        NotAvailable("CAraCall.Documentos");
    }
};

// The members of the general budget form that the driver reads by name.
class IPresupGral {
  public:
    virtual ~IPresupGral() = default;
    // The open record set of the declaration's DDT row.
    virtual ado::Recordset& gRsDDT() = 0;
    // Whether the tariff server may be called (Null counts as false).
    virtual rt::Variant gVedidoz() const = 0;
    virtual IAraCall& gAraCall() = 0;
    // The inspection-certificate list (fails as not available until the form answers).
    virtual forms::ListView& LstCertInsp() { NotAvailable("frmPresupGral.LstCertInsp"); }
    // The TIPTAX code of the amounts to guarantee.
    virtual std::string gTiptaxG() const { NotAvailable("frmPresupGral.gTiptaxG"); }
};

}  // namespace later

namespace forms {
class Form;
}

namespace later::BPrgn {

// (budget form, liquidation view): the cover's concepts into LQA at item "0000", its
// benefits into BNC, its documents; each listed on the liquidation view.
inline Entrada<void(IPresupGral& presup, forms::Form& vista)> CargaConceptos{
    "BPrgn.CargaConceptos"};
inline Entrada<void(IPresupGral& presup, forms::Form& vista)> CargaBeneficios{
    "BPrgn.CargaBeneficios"};
inline Entrada<void(IPresupGral& presup, forms::Form& vista)> CargaDocumentos{
    "BPrgn.CargaDocumentos"};
// (identifier, budget form): the form's inspection-certificate list.
inline Entrada<void(const std::string& iddt, IPresupGral& presup)> CargaCertInsp{
    "BPrgn.CargaCertInsp"};
// (identifier, list, budget form) → false after its own message.
inline Entrada<bool(const std::string& iddt, ILitMen& lista, IPresupGral& presup)> CargaLqaLit{
    "BPrgn.CargaLqaLit"};

// ---- The general budget's routines the cover-level tariff request reads
// (identifier, totals out): the items' concepts of TIPTAX option 1 and of option 0, and
// their benefits, as numbers with "." for decimals.
inline Entrada<void(const std::string& iddt, std::string& totalA, std::string& totalB,
                    std::string& totalC)>
    PrgnAraCalcula{"BPrgn.PrgnAraCalcula"};
// (identifier, arrival date "dd/mm/yyyy", fine out, IGCO out) → false after its message.
inline Entrada<bool(const std::string& iddt, const std::string& llegada, std::string& multa,
                    std::string& igco)>
    CalculaMultaPlazo{"BPrgn.CalculaMultaPlazo"};
// (destination type, identifier, date) → TABON yes or no code.
inline Entrada<std::string(const std::string& tipo, const std::string& iddt,
                           const std::string& fecha)>
    FacturaPresentada{"BPrgn.FacturaPresentada"};
inline Entrada<std::string(const std::string& tipo, const std::string& iddt,
                           const std::string& fecha)>
    DocTransportePresentado{"BPrgn.DocTransportePresentado"};
// (identifier) → TABON yes or no code; the packaging kind; the transfer kind.
inline Entrada<std::string(const std::string& iddt)> DocsNoPresentados{"BPrgn.DocsNoPresentados"};
inline Entrada<std::string(const std::string& iddt)> NatEmbalaje{"BPrgn.NatEmbalaje"};
inline Entrada<std::string(const std::string& iddt)> TipoTraslado{"BPrgn.TipoTraslado"};

}  // namespace later::BPrgn

namespace later::CalculaCotiz {

// (amount, out result, date, error text) → false when a rate cannot be had.
inline Entrada<bool(const rt::Decimal& monto, rt::Decimal& resultado, const std::string& fecha,
                    std::string& error)>
    ConvLiqDolar{"CalculaCotiz.ConvLiqDolar"};
// Drops the held exchange rates (at connection and disconnection).
inline Entrada<void()> LimpiaCotizaciones{"CalculaCotiz.LimpiaCotizaciones"};

}  // namespace later::CalculaCotiz
