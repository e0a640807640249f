#pragma once
// The reprint service "sd_nrec" of the test customs server: it answers from the
// declarations it holds, each a set of named rows per table, which it may take from the
// uploads it recorded ("so_ddt_c", "so_art_c", … blocks read by its own upload layouts)
// and the officialisation it granted. Replies are laid out by its own reply layouts:
//
// - header ("DDT", external identifier, "0000", mode, CUIT): "OK" and the date; the item
//   count; the DDT and LIQ rows; with a mode other than "1" the marked LCF, APT, APL,
//   ARL, TDB; the TPR row; the marked LIT … LMSG (the declaration's own rows);
// - item ("ART", iddt, k as four digits, mode): the k-th item by NART, then its marked
//   LQA … DSN;
// - sub-items ("SBT", iddt, the item's NART): its marked SBT.
//
// "ERR" with a text for an unknown declaration or item. A hook may alter a reply before
// it is sent. Every request is recorded.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"
#include "testsupport/customs_subidas.h"

namespace testsupport {

// One row: column name (upper case) → the text the reply carries.
using FilaNrec = std::map<std::string, std::string>;
using FilasNrec = std::vector<std::vector<std::string>>;

struct DeclaracionNrec {
    std::string iddtext;  // the official identifier the header request names
    std::string iddt;     // the server's internal identifier
    std::string fecha;    // the officialisation date, dd/mm/yyyy
    std::map<std::string, std::vector<FilaNrec>> tablas;
};

// What the officialisation granted.
struct Otorgada {
    std::string iddtext, canal, ramo, fecha, estado;
};

// The upload layouts: the column of each position of an upload block of the table, and
// whether it carries a date ("ddmmyyyy"). Empty for a table never uploaded.
struct ColumnaSubida {
    const char* nombre;  // "" for a position that names no column
    bool fecha;
};
const std::vector<ColumnaSubida>& LayoutSubida(const std::string& tabla);
// The reply layout: the column of each position of the table's reply rows (ART ends
// with the descriptions of its two quotas, "CCUPDESC" and "CCUPODESC").
const std::vector<std::string>& LayoutNrec(const std::string& tabla);

// The declaration whose uploads name `iddt` in header field 0, officialised as granted.
// Each table keeps the rows of its last upload per item; dates become dd/mm/yyyy.
DeclaracionNrec DesdeSubidas(const std::vector<Subida>& subidas, const std::string& iddt,
                             const Otorgada& otorgada);

// The three replies (row 0 the status), as the service sends them.
FilasNrec RespuestaCabecera(const DeclaracionNrec& d, const std::string& modo);
// The item of that sequence number ("0001" the first by NART); empty when none.
FilasNrec RespuestaItem(const DeclaracionNrec& d, const std::string& secuencia);
FilasNrec RespuestaSubItem(const DeclaracionNrec& d, const std::string& nart);
// The item numbers of a declaration, in the order the items are served.
std::vector<std::string> ItemsNrec(const DeclaracionNrec& d);

class Reimpresiones {
  public:
    explicit Reimpresiones(CustomsServer& server);
    ~Reimpresiones();
    Reimpresiones(const Reimpresiones&) = delete;
    Reimpresiones& operator=(const Reimpresiones&) = delete;

    void Agrega(DeclaracionNrec d);
    // Called with each request's line 0 and the reply rows before they are sent.
    using Alteracion = std::function<void(const std::vector<std::string>& pedido, FilasNrec&)>;
    void Altera(Alteracion a);
    std::vector<Pedido> Pedidos() const;

  private:
    struct Servida;  // a declaration with its rows indexed by item
    void Atiende(ServiceCall& call);

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Servida>> declaraciones_;
    Alteracion alteracion_;
    std::vector<Pedido> pedidos_;
};

}  // namespace testsupport
