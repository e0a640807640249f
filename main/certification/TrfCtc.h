#pragma once
// What the transfer form keeps while the broker goes through the items of an officialised
// declaration: the items (gRsItems) and the certificate lines given per item (gRsCtc), two
// in-memory record sets that live as long as the form; the certificate list of the item
// shown (lVCtc, one line per certificate line, its mark the TABON yes code once verified);
// and the checks that guard leaving an item and sending the declaration.
//
// A list line: text the certificate identifier; sub-item 1 the input line; sub-item 2 the
// certificate's version; sub-item 3 the residue percentage; sub-item 4 (no column) the
// verification's refusal text, while set the line is bold and has it as its tool tip;
// tag the verification mark.
#include <cstdint>
#include <string>

#include "ado/recordset.h"
#include "rt/variant.h"

namespace forms {
class Form;
class ListView;
}  // namespace forms

namespace certification {

// What the transfer form shows that the records and checks read.
class ITrfDecVista {
  public:
    virtual ~ITrfDecVista() = default;
    // The form itself (the line search's and the boxes' form); its list view is lVCtc().
    virtual forms::Form& Form() = 0;
    virtual forms::ListView& lVCtc() = 0;
    // The declaration's importer or exporter CUIT, and the shown item's tariff position and
    // declared unit, as the form shows them.
    virtual std::string CuitDeclaracion() = 0;
    virtual std::string PosicionItem() = 0;
    virtual std::string UnidadItem() = 0;
    // Puts the focus on the certificate identifier field when the item part is shown.
    virtual void FocoIdentificador() = 0;
};

class TrfCtc {
  public:
    // Column of a list line that holds its refusal text (sub-item 4).
    static constexpr int kSubItemError = 4;

    // The list's columns: "Identificador", "Linea Ins." and, hidden (width 0), the version,
    // the residue and the error text.
    static void ColumnasLVCtc(forms::ListView& lista);

    explicit TrfCtc(ITrfDecVista& vista) : vista_(vista) {}
    TrfCtc(const TrfCtc&) = delete;
    TrfCtc& operator=(const TrfCtc&) = delete;

    ado::RecordsetPtr gRsItems;
    ado::RecordsetPtr gRsCtc;
    // The item key (NART, 4 digits) of the item shown.
    std::string gNart;

    // New, empty gRsItems and gRsCtc, replacing the earlier pair.
    void CreaRsTrf();
    // Appends one item; TIENECTC "N". Quantities may be Null.
    void AgregaItem(const std::string& nartext, const std::string& nart, const std::string& iespnce,
                    const std::string& cartuntdcl, const rt::Variant& qartuntdcl,
                    const rt::Variant& qartuntdsp);
    void AgregaLineaCtc(const std::string& nart, const std::string& ictc, int32_t version,
                        int32_t orden, const rt::Variant& ncidsres);
    // Whether gRsCtc holds a line of the item; the filter is gone afterwards.
    bool ExisteCtcNart(const std::string& nart);
    // Deletes the item's lines from gRsCtc.
    void BorraCtcNart(const std::string& nart);
    // The list filled with the item's lines, each marked verified.
    void CargaLVCtc(const std::string& nart);

    // Stores the list as the item's lines (an empty list leaves them as they were). Errors
    // are raised with " - FTrfDec.AgregarCTCNart" appended to their source.
    void AgregaCTCNart(const std::string& nart);
    // Writes the verification reply, from its current row, onto the list lines: a refused
    // line turns bold with the reason as its error text and tool tip, an accepted one loses
    // its error text and gets the mark. A row that names no line is passed over. True when
    // a row refused its line.
    bool SetErrItemTrfCtc(ado::Recordset& respuesta);
    // Every item has at least one certificate line in gRsCtc. Errors are raised with
    // " - FTrfDec.ValidaItemsWCtc" appended to their source.
    bool ValidaItemsWCtc();
    // The list of the item shown may be left: it has a line (else message 152) and its
    // unverified lines pass the server's verification (else string 1092 under the form's
    // caption). An error is shown in the "Error: [" box; the answer is then false.
    bool ValidaTrfCtc();

  private:
    void Filtra(ado::Recordset& rs, const std::string& nart);
    ITrfDecVista& vista_;
};

}  // namespace certification
