#pragma once
// BCompartido, the declaration group's part: the shared routines of the declaration
// forms and checks. The core's part (core/BCompartido.h: releasing locks, the clean-up
// of finished declarations, RequiereIngBrutos, GetNodoAduana, GrabaFecUltCx) stays
// there; both parts live in the one namespace.
//
// Every value travels into SQL as a bound parameter. Refusals come back as results
// (a Boolean, a code, a message text); only the routines that say so show a box.
// Database failures reach the caller as rt::Error.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ado/recordset.h"
#include "core/BCompartido.h"
#include "core/later/SufVal.h"
#include "dorquin/types.h"
#include "rt/date.h"
#include "rt/decimal.h"

namespace dorquin {
class Dorquin;
}
namespace forms {
class Form;
}
namespace later {
class ILitMen;
class IPresupGral;
}  // namespace later

// One classification certificate: what the shared certificate lookup fills (ICTC,
// Version) and what the certificate service reads into it. The input lines are a
// CInsumos of the items group, held here by reference only; the certificate's operations
// (Insumos, CalculoMinIns, VerifInsProd, VerifResProd) are in certification/CCtc.h.
class CInsumos;

class CCtc {
  public:
    const std::string& ICTC() const { return ictc_; }
    void SetICTC(std::string ictc) { ictc_ = std::move(ictc); }
    int16_t Version() const { return version_; }
    void SetVersion(int16_t version) { version_ = version; }
    // The final product's tariff position and unit of measure.
    const std::string& PosNCM() const { return posNcm_; }
    void SetPosNCM(std::string v) { posNcm_ = std::move(v); }
    const std::string& UniMed() const { return uniMed_; }
    void SetUniMed(std::string v) { uniMed_ = std::move(v); }
    // The product quantity the input quantities refer to; 0 until set.
    const rt::Decimal& Cantidad() const { return cantidad_; }
    void SetCantidad(const rt::Decimal& v) { cantidad_ = v; }
    // The input lines held (null until the certificate group attaches or creates them).
    const std::shared_ptr<CInsumos>& InsumosHeld() const { return insumos_; }
    void HoldInsumos(std::shared_ptr<CInsumos> v) { insumos_ = std::move(v); }

  private:
    std::string ictc_;
    int16_t version_ = 0;
    std::string posNcm_;
    std::string uniMed_;
    rt::Decimal cantidad_;
    std::shared_ptr<CInsumos> insumos_;
};

namespace BCompartido {

// ---- Declaration locks ----

// Takes the declaration with that external identifier for this installation. Runs in
// its own transaction (joining the caller's), which takes the database's write lock
// before the row is read, so racing installations are served one after the other.
// True when the declaration is now (or already) held by `propio`; false when another
// installation that is there holds it (BCompartido::TitularPresente), whose identifier goes
// into `titular`, and false with `titular` emptied when it has no row (deleted, or left out
// of a restore): nothing written, and no declaration that is not there is ever held. The
// mark of one that is not there is taken over. Failures are raised with the source
// "BCompartido.LockDDT" after rolling back.
bool LockDDT(const std::string& iddtext, const std::string& propio, std::string& titular);

// ---- Part statuses ----
// Each runs one statement, inside the caller's transaction when one is open, and
// writes the valid or the invalid code of "STADDT" (Globales::gCodValido,
// gCodInvalido). Failures are raised as the database object raised them.

void InvalidaItems(const std::string& iddt);
void ActualizaEstadoItem(const std::string& iddt, const std::string& nart, bool valido);
void ActualizaStuSgg(const std::string& iddt, bool valido);
void ActualizaStuBul(const std::string& iddt, bool valido);
void ActualizaStuDev(const std::string& iddt, bool valido);
void InvalidaIngBrutos(const std::string& iddt);

// ---- Declaration summary ----

// The mode in which the declaration picker last confirmed its list (1 modify, 2
// delete); the picker sets it.
inline int16_t gModoEligeIddt = 0;

// Before a stored declaration is modified: -1 its destination type is refused for the
// connected agent (message 409 shown), or it has no row any more (MuestraAusente shown,
// except in the picker's delete mode, which only takes it off its list); 0 nothing shown,
// open the cover; 1 the summary
// was shown and the declaration cannot be officialised; 2 it can. Asks the question of
// string 167 when the cover is valid and the officialisation date is today.
int16_t VerifModifDDT(const std::string& iddtext);
// Appends the item block of the summary to `texto`; true when there is at least one
// item and every item is valid.
bool ResumenItems(const std::string& iddt, std::string& texto);

// ---- Shared lookups and small routines ----

// Fills a pick list's BeforeList arguments with the codes of a parameter group: the
// statement, the code as the selected column (1), the description column (0), both
// columns' headings and widths, and the program's database connection on the control.
void ListaPtr(dorquin::Dorquin& control, const std::string& grupo, std::string& CommandSQL,
              int16_t& ColSel, int16_t& ColDesc, std::vector<dorquin::HFColList>& StructCol,
              int32_t anchoCodigo, int32_t anchoDescripcion);
// Deletes the liquidation of the declaration (LIT by ILIQ, then LIQ by ILIQEXT).
void BorraLiquidacion(const std::string& iliq);
// True when the declaration has no CIB row with the valid status.
bool IngBrutosInvalido(const std::string& iddt);
// True when the identifier's destination type requires classification certificates
// and no cancellation line of the declaration carries one.
bool FaltaCertifCtc(const std::string& iddtext);
// True when the connected broker may use the depot at the connection's office.
bool DepositoHabilitado(const std::string& deposito);
// The transit term in days from the connection's office to the destination office;
// -1 when there is none: message 2222 is shown when `mensaje` is blank, otherwise
// "2222" is put into it and nothing is shown.
int16_t PlazoTransito(const std::string& aduanaDestino, std::string& mensaje);
// Empties the dependent control's text when the key control's value is empty.
void LimpiaDescripcion(dorquin::Dorquin& clave, dorquin::Dorquin& dependiente);
// The usage code of a field-usage indicator letter (exact, upper case); -10000 for
// any other text.
int32_t CodigoIndicador(const std::string& letra);
// The part of the line that holds the first "|", before the bar; "" when there is no
// bar or the text begins with it.
std::string TextoAntesDeBarra(const std::string& texto);
// "dd/mm/yyyy" → "yyyymmdd"; a text without "/" ("ddmmyyyy") → "dd/mm/yyyy".
std::string ConvierteFecha(const std::string& texto);
// The date of a "dd/mm/yyyy" text, read part by part.
rt::Date TextoAFecha(const std::string& texto);
// The certificate of a cancellation line: a fresh `certificado` filled with the line's
// IDCNCTC and NDCNVER; returns its identifier, "" when the line carries none. Failures
// are raised with " - BCompartido.GetICtc" added to the source.
std::string GetICtc(const std::string& idcn, const std::string& ndcnart, CCtc& certificado);

// ---- Declaration identifiers and tariff positions ----

// Classifies the identifier of a declaration to be cancelled: 1 older numbering or an
// identifier from outside the system with a right check digit (an information box is
// shown for the latter); 0 an identifier of the system with a right check letter; -1
// bad layout or wrong check digit; -2 wrong check letter; -3 office not valid at the
// operation date; -4 destination type not valid. The office argument is not used.
int16_t VerifIddtCancelada(const std::string& aduana, const std::string& iddt);
// The identifier of a new declaration of the destination type in course, ending in
// "@"; "" when no sequence number was obtained.
std::string NuevoIddtExt();
// The last character of the position is its check letter (dots are skipped).
bool DigitoPosicion(const std::string& posicion);
// The position is "9999.99.99.999X" or "99999999999X" (X not a digit).
bool FormatoPosicion(const std::string& posicion);
// Every character from `primero` to `ultimo` (1-based) is a digit.
bool SonDigitos(const std::string& texto, int16_t primero, int16_t ultimo);
// Checks a position's layout and check letter. A 12-character position comes back
// with its dots; on false the argument holds the message ("Formato incorrecto.",
// "Dígito verificador incorrecto.").
bool ValidaPosicion(std::string& posicion);

// ---- Manifest titles and package lines ----

// A new empty record set of manifest lines, without a connection, with the thirteen
// fields the manifest-lines service fills (cldsnatemb ... sob_total).
void CreaRsLineas(ado::RecordsetPtr& lineas);
// True when a title of the current title's fraction stops the choice. Leaves the record
// set without a filter.
bool VerifFraccion(ado::Recordset& titulos);
// True when a title of the current title's fraction belongs to another declaration
// (another ITITDECPER); the record set's filter is put back as it was.
bool FraccionEnOtraDec(const std::string& titulo, ado::Recordset& titulos);
// Whether the current title may be used for the destination type in course; on false
// `mensaje` holds the catalogue message number. `candso` receives the type's
// cstacandso; `siNo` may become the yes or the no code of "TABON".
bool TituloHabilitado(ado::Recordset& titulos, std::string& candso,
                      const std::string& procedimiento, std::string& siNo, int32_t& mensaje);
// The status (yes/no code), quantity and weight to affect for one manifest line; asks
// the broker about a surplus and shows a shortage.
void CalculaAfectacion(std::string& estado, ado::Recordset& linea, rt::Decimal& cantidad,
                       int16_t opcionProc, bool zfTipo1, rt::Decimal& peso);
// Asks whether a line's surplus is affected; gives the weight and the quantity.
rt::Decimal PreguntaSobrantes(ado::Recordset& linea, rt::Decimal& cantidad);
// Shows a line's shortage.
void MuestraFaltantes(ado::Recordset& linea);
// Checks one package line of an interface file; on false `campo` and `mensaje` name
// the first rule that failed. Quantities compare as texts when both are texts.
bool ValidaEmbalaje(const std::string& codigo, const std::string& tipo, const std::string& tipoCod4,
                    const rt::Variant& manifestada, const rt::Variant& declarada,
                    const rt::Variant& enUnidad, const std::string& modoTransporte, bool importa,
                    const std::string& tipoCod1, std::string& campo, int32_t& mensaje);

// ---- Budget pre-checks ----

// Checks a declaration before its general budget. False: a blocking finding, whose
// message is in `mensaje`. True: the checks ran to their end; `vedidoz` says whether
// the budget may call the tariff server and `mensaje` holds the finding to show ("" when
// none). Runs GrabaDrawBack when nothing earlier switched the tariff call off. Failures
// are raised with " - BCompartido.VerifOkPrgn" added to the source.
bool VerifOkPrgn(const std::string& iddtext, bool& vedidoz, std::string& mensaje);
// Checks the declaration's items against its cover amounts (compared cut after one
// decimal) and gross weight. False: a blocking finding. True: `mensaje` holds the
// non-blocking findings and `tipo` the last one (5 none, 2 amounts, 3 weight, 4 the
// "VENVEN" advantage above 100). Failures are raised with " - BCompartido.ValItemsSec".
bool ValItemsSec(const std::string& iddt, const rt::Decimal& fob, const rt::Decimal& flete,
                 const rt::Decimal& seguro, const rt::Decimal& pesoBruto, std::string& mensaje,
                 int16_t& tipo, const std::string& indicadorBultos);

// ---- General budget driver and benefits ----

// Drives the general budget: drops the stored liquidation data, has the cover's tariff
// item ask the tariff server when the form's gVedidoz allows it, then, in one
// transaction, stores and lists the cover's concepts, benefits and documents, loads the
// liquidation into the list and adds the benefits. False when loading the liquidation
// failed (its own message shown) or after showing an error ("Error [n]: description").
bool PresupuestarGral(later::ILitMen& lista, later::IPresupGral& presup, forms::Form& vista);
// Adds the declaration's benefits per tax to the list (BNF rows as new concepts, BNC rows
// added to the concept of their tax) and, when `grabar` is the yes code and there were
// any, writes the list's benefit concepts as BNF rows at item "0000". Failures are
// raised with " - BCompartido.CalculaBnf" added to the source.
void CalculaBnf(const std::string& iddt, const std::string& grabar, later::ILitMen& lista);
// The FOB total of the declaration's verified items in dollars at the budget's rates;
// false after a message (the total is then what it was left at, 0 or unchanged).
bool TotalFobDolar(const std::string& iddt, rt::Variant& total);
// The check value of one budget-result row, from its values' trimmed texts.
int16_t CalculaControlFila(const std::vector<rt::Variant>& valores);

// ---- Drawback recording ----

// Brings the declaration's drawback data up to date for the destination type in
// course: the drawback mark (option 2 of "ESN"), and for option-3 types, which must
// cancel a declaration of an option-2 type (else false with message 9151), the
// declaration-level DBK and CDB rows rebuilt in one transaction (joining the caller's).
// Failures are raised with " - BCompartido.GrabaDrawBack" added to the source.
bool GrabaDrawBack(const std::string& iddt, std::string& mensaje);
// The declaration-level DBK row of one tax: the sum of the items' amounts of the tax.
void InsertoDBK(const std::string& impuesto, const std::string& iddt);
// The declaration's CDB row: the sum of its declaration-level DBK rows.
void InsertoCDB(const std::string& iddt);

// ---- Suffix validator set-up and batch error log ----
// In both suffix routines a blank `error` on entry shows a failure in a box; any other
// text (callers pass "0") asks for it to be handed back there.

// Hands the validator the office's server node, the database's connection text (without
// its password), the operation date ("yyyymmdd") and the position, and starts it. On a
// failure the text is the description followed by "[number]".
bool IniciaSufijos(later::ISufVal& validador, const std::string& posicion, std::string& error);
// Has the validator check the list; on true `sufijos` holds the validator's list, on
// false it is left as it was.
bool ProcesarSufijos(std::string& sufijos, later::ISufVal& validador, std::string& error);
// Appends one row (ID up to its first "|", operation, number, text; each cut to its
// field's size) to the log file carpeta + archivo, or the batch error log when that is
// blank; creates the file when there is none. Failures are raised.
void GrabaErrorRs(const std::string& id, const std::string& operacion, const std::string& numero,
                  const std::string& texto, const std::string& carpeta, const std::string& archivo);
// While one is alive, the rows GrabaErrorRs appends to the batch error log (blank folder
// and file) are kept in memory, after the rows the log already held, and the log is
// written once: at Guarda() or when the last one ends (a failure there is not raised from
// the destructor). The total validation holds one for its run, so that thousands of rows do
// not rewrite the file thousands of times; the log never outlives a start-up anyway.
class LoteErrores {
  public:
    LoteErrores();
    ~LoteErrores();
    LoteErrores(const LoteErrores&) = delete;
    LoteErrores& operator=(const LoteErrores&) = delete;
    // Writes the rows kept so far (the file as GrabaErrorRs leaves it); the lot goes on.
    void Guarda();
};

}  // namespace BCompartido
