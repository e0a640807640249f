#pragma once
// CLitMen: the general budget's in-memory list of liquidation lines (tax concept, kind,
// amount, balance, BOCREX amount, due date, guarantee motive) with a cursor. It reads and
// writes the local tables only in Carga, ToArchivoBnf and ToArchivoLit.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/later/Presupuesto.h"
#include "rt/decimal.h"
#include "rt/variant.h"

namespace budget {

class CLitMen final : public later::ILitMen {
  public:
    // One line; a missing value is std::nullopt (a missing date is Null or Empty).
    struct Fila {
        std::optional<std::string> clittax;  // fixed width 3
        std::optional<std::string> clittyp;  // fixed width 1; blank marks a benefit
        std::optional<rt::Decimal> mlit;
        std::optional<rt::Decimal> mlitsal;
        std::optional<rt::Decimal> mlitboc;
        rt::Variant dlitven;                 // the zero date or missing: no due date
        std::optional<std::string> clitmot;  // fixed width 4
    };

    void AddConc(const std::string& pCtax, const std::string& pTipo, const rt::Decimal& pMonto,
                 const rt::Decimal& pSaldo, const rt::Decimal& pMontoboc,
                 const rt::Variant& pFVencim, const std::string& pMotivo) override;
    // Accumulates into the first line of that tax code, whatever its kind and motive;
    // appends one (with a missing motive for an empty one) when there is none.
    void AddVerifConc(const std::string& pCtax, const std::string& pTipo, const rt::Decimal& pMonto,
                      const rt::Decimal& pSaldo, const rt::Decimal& pMontoboc,
                      const rt::Variant& pFVencim, const std::string& pMotivo) override;
    void AvanzaConcepto();
    // Appends the stored LIT lines of the liquidation of that kind ("*" all kinds); true
    // when the liquidation has at least one LIT row.
    bool Carga(const std::string& pIddtext, const std::string& pTipo);
    bool FinLiquidacion() const;
    std::string GetCodigo() const;
    void GetConceptos(std::string& pCtax, std::string& pClittyp, rt::Decimal& pMlit,
                      rt::Decimal& pMlitsal, rt::Decimal& pMlitboc, rt::Date& pDlitven,
                      std::string& pClitmot) const;
    std::optional<rt::Decimal> GetMonto() const;
    std::optional<rt::Decimal> GetMontoboc() const;
    std::optional<rt::Decimal> GetSaldo() const;
    // The amount in the regional number format.
    std::string GetSMonto() const;
    // Leaves the cursor on the first line.
    bool HayConcepto(const std::string& pCtax);
    // True when the list holds NO line.
    bool HayLiquidacion() const;
    void PrimerConcepto();
    // The benefit lines as BNF rows at item "0000", in one transaction.
    void ToArchivoBnf(const std::string& pIddt) override;
    // Sorts the list and writes the other lines to LIT, equal keys summed into one line,
    // in one transaction.
    void ToArchivoLit(const std::string& pIddt);

    const std::vector<Fila>& Filas() const { return filas_; }

  private:
    const Fila& Actual() const;
    std::vector<Fila> filas_;
    std::size_t cursor_ = 0;
};

// Whether a line's kind marks a benefit (missing or blank).
bool EsBeneficio(const std::optional<std::string>& clittyp);

}  // namespace budget
