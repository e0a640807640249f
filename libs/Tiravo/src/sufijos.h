#pragma once
// The suffix validation engine: for one tariff position at one operation date it loads
// the admitted entries from "sg_sufval", then checks suffix texts against them and
// orders them as the server lists their groups.
//
// Suffix text: entries each followed by "-". Reading it, blanks at both ends of the
// whole text are dropped, a missing last "-" is supplied and empty entries are
// skipped; blanks inside stay part of an entry. An entry's first two characters are its
// group code; codes and entries compare exactly (no case folding). By the group's first
// character:
//   "Z" number group:  ZC(vvvvvv)  "(" third, ")" tenth; the six characters, trimmed,
//                      are digits and points, optionally one comma and digits (or blank).
//                      Characters after the tenth are not examined.
//   "A" text group:    AD(text)    "(" third, ")" last; the text holds no "(", ")", "-".
//   other: code group: the whole entry is one of the admitted entries.
// An entry ending in "00" (no suffix of its group) is taken for any admitted group
// without a check of its value.
//
// sg_sufval: request line 0 = the position without its check letter, the date as given.
// Answer line 0 = "OK" (anything else refuses) and the server's message; lines 1..n =
// the admitted entry (bare group code for "Z" and "A" groups, the whole code otherwise)
// and its description.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brumet {
class IBrumetRW;
}

namespace tiravo {

class CSufijos {
  public:
    // Failure status after a load.
    static constexpr long kSinFalla = 0;
    static constexpr long kRechazo = -1;      // the server refused the request
    static constexpr long kSinEntradas = -2;  // the position has no admitted entries

    // Keeps its own reference on the data-access object until destroyed.
    CSufijos(std::string codAdu, std::string fechaOper, std::shared_ptr<brumet::IBrumetRW> db,
             std::string posicion);
    ~CSufijos();
    CSufijos(const CSufijos&) = delete;
    CSufijos& operator=(const CSufijos&) = delete;

    // The route of a service in SRV for the customs office: the service's own row, else
    // a "default" row (in any case of letters, the last one read); values as stored.
    // False when no row matches or the database fails (failure text and number set).
    bool BuscaServidor(const std::string& servicio, std::string& host, std::string& instancia);
    // The catalogue text of a message number (table ERR).
    std::string MensajeError(long numero);
    // Loads the admitted entries; requires the data-access object open. Never throws:
    // false leaves the reason in TextoFalla/NumeroFalla (and Estado on an answer).
    bool CargaSufijosValidos();
    // Replaces the given entries with the entries of a suffix text.
    void ArmaLista(std::string_view texto);
    // True when the given entries cover exactly the groups of the position, each once,
    // with valid entries.
    bool ValidaSufijos() const;
    // The given entries in the order of their groups in the answer, each group once, each
    // entry followed by "-"; "" when no given entry belongs to an admitted group.
    std::string OrdenaSufijos() const;
    // One entry against the admitted entries.
    bool ValidaSufijo(const std::string& entrada) const;
    // Blanks at both ends aside: digits and points, then optionally one comma and digits.
    static bool EsValorNumerico(std::string_view texto);

    const std::vector<std::string>& Admitidos() const { return admitidos_; }
    const std::vector<std::string>& Descripciones() const { return descripciones_; }
    const std::vector<std::string>& Dados() const { return dados_; }
    long Estado() const { return estado_; }
    const std::string& TextoFalla() const { return textoFalla_; }
    long NumeroFalla() const { return numeroFalla_; }

  private:
    void Falla(long numero, std::string texto);

    std::shared_ptr<brumet::IBrumetRW> db_;
    std::vector<std::string> admitidos_;
    std::vector<std::string> descripciones_;
    std::vector<std::string> dados_;
    std::string codAdu_;
    std::string fechaOper_;
    std::string posicion_;
    long estado_ = kSinFalla;
    std::string textoFalla_;
    long numeroFalla_ = 0;
};

}  // namespace tiravo
