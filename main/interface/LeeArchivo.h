#pragma once
// LeeArchivo: the interface-file reader's staging set and error list, its cover checks
// (the purge of cover fields by destination type, the gross-income checks, the DCM and
// CCM checks) and the cover-field validators that the cover sheet and the reader share.
//
// The validators take the open cover sheet (ICaratula) or nullptr. With a form a refusal
// is shown in a box; without one the message argument, when it is not empty on entry,
// receives the text of the refusal. Cancel is set true to refuse.
#include <cstdint>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "rt/decimal.h"
#include "rt/variant.h"

class ICaratula;
namespace dorquin {
class Dorquin;
}
namespace forms {
class Form;
class Label;
class ProgressBar;
}  // namespace forms

namespace LeeArchivo {

// ---- Staging set and error list ----

// A new, open, empty staging set: TABLA (10), CAMPO (20), VALOR (200), LINEA (10),
// BLOQUE, ITEM, TIPO.
void CreaRsArchivo(ado::RecordsetPtr& rs);
// The cover fields that the purge by destination type never removes, and the item
// fields that the item purge never removes (exact names).
bool EsCampoFijoDDT(const std::string& campo);
bool EsCampoFijoItem(const std::string& campo);
// Appends one staging record (the value as its text) and saves it.
void AgregaRegistro(ado::RecordsetPtr& rs, const std::string& tabla, const std::string& campo,
                    const rt::Variant& valor, int32_t bloque, int32_t item,
                    const std::string& linea, int32_t tipo);
// Normalises the line (written back) and reads it as a header ("TABLA") or a field line
// ("CAMPO"); false with the message for a line that cannot be read.
bool ParseaLinea(std::string& linea, std::string& tipo, std::string& nombre, std::string& valor,
                 std::string& mensaje);
// Adds one row to the reader's error list, creating it when none is open: an empty
// number gives -9999; the item goes into NART and NARTEXT when not empty.
void AgregaError(const std::string& item, const std::string& source, const std::string& numero,
                 const std::string& descripcion);
// The reader's error list (nullptr while none is open) and its release.
ado::RecordsetPtr& RsErrores();
void LiberaErrores();
// A message box with the prompt, buttons and title; the button pressed.
int MuestraMensaje(const std::string& prompt, int botones, const std::string& titulo);

// ---- Reading a file ----

// The run state of one reading, reset when a reading starts.
struct Corrida {
    bool conCorrecciones = false;  // a check corrected the data and wrote a warning
    rt::Decimal montoFob, montoFlete, montoSeguro;
    std::string indBul, indTrc, indCpl;  // the destination type's usage indicators
    std::string idalDDT;                 // the cover's valid referenced declaration
    // The item phase: the item in course has cancellation (DCN) records; set before its
    // DCN blocks are checked, cleared at the start of every item.
    bool itemConCancelaciones = false;
    std::string cuitImportador;
    bool utf8 = false;  // the file was written in UTF-8 (else Windows-1252)
    // The main window's reading panel, when a reading runs from it.
    forms::ProgressBar* barra = nullptr;
    forms::Label* leyenda = nullptr;
    long long ultimoEvento = 0;  // when the window events last ran (steady clock, ns)
};
Corrida& Run();
void ReiniciaCorrida();

// The date and number tests of the value check; on failure the message says why.
bool ValidaFecha(const std::string& texto, std::string& mensaje);
bool ValidaNumero(const std::string& valor, int32_t enteros, int32_t decimales,
                  std::string& mensaje);

// The error file beside the interface file: its last extension replaced by ".ERR"
// (".err" after a lower-case one).
std::string RutaErrores(const std::string& archivo);
// Writes the error list to the error file in the input's encoding, shows it and releases
// the list; with no rows, deletes an earlier file and shows nothing.
void GrabaErrores(const std::string& rutaErrores);

// The phases: each takes the staging set, records its findings and answers whether the
// reading goes on.
bool VerificaSintaxis(const std::string& ruta, ado::RecordsetPtr& rs);
bool VerificaTablas(ado::RecordsetPtr& rs);
bool VerificaCampos(ado::RecordsetPtr& rs);
bool VerificaDatos(ado::RecordsetPtr& rs);
bool VerificaCaratula(ado::RecordsetPtr& rs);
bool VerificaRegistros(ado::RecordsetPtr& rs);
// One pass of the repeated-keys check: the blocks of the table, keyed by the values of
// the fields named; sets `repetido` (never clears it) and records one row on a repeat.
void BuscaRepetidos(ado::RecordsetPtr& rs, const std::string& tabla,
                    const std::vector<std::string>& campos, bool& repetido);

// Stores the staged declaration in one transaction; the new identifier, "" on failure
// (then `error` holds why). The file is deleted on success.
void InsertaDeclaracion(ado::RecordsetPtr& rs, std::string& iddt, const std::string& ruta,
                        std::string* error = nullptr);
// The INSERT statement of the block under the set's filter, with "?" markers, and the
// values bound to them in order.
std::string ArmaInsert(ado::RecordsetPtr& rs, std::vector<rt::Variant>& valores);

// One reading from the main window's menu: the file chosen (the selection form when the
// path is empty), checked, reported and inserted. True when inserted with no warning.
bool LecturaArchivo(forms::Form& principal, const std::string& ruta);

// ---- Cover check routines ----

bool ValidaMonedaMonto(const std::string& moneda, const rt::Decimal& monto, std::string& mensaje);
void FormateaNumIns(std::string& numero);
int16_t ValidaFormatoNumIns(const std::string& numero);
// The VAT condition the server holds for a CUIT; mode 0 hands a failure's number back
// ("16" when the call gave none), mode 1 lets the service layer show it.
void CallCtrVrs(const std::string& cuit, bool& fallo, int16_t modo, std::string& condicion,
                int32_t& numero, forms::Form* form, std::string& error);
void ValidaCuitTercero(const std::string& cuit, bool& fallo, std::string& nombre,
                       std::string& domicilio, const std::string& cuitImportador,
                       std::string& mensaje);
bool EsAduanaVinculada(const std::string& propia, const std::string& otra);
int16_t ValidaCmotaut(const std::string& motivo, const std::string& autorizacion);
bool ValidaQddtregsus(const rt::Variant& plazo, std::string& mensaje);
bool ValidaCddtfacpag(const std::string& valor);

// ---- Cover field purge and gross-income checks ----

// Drops the staged DDT fields that the GEN row of the destination type in course does
// not define; false (nothing dropped) when the type has no GEN row at the operation date.
bool DepuraCamposDDT(ado::RecordsetPtr& rs);
// Deletes every record under the set's filter, then clears the filter.
void BorraRegistrosFiltrados(ado::RecordsetPtr& rs);
// CDDTPRD of the type's GEN row at the operation date; "" when none.
std::string DameCddtprd(const std::string& tipo);
void ValidaCcibnumins(std::string& numero, bool& cancel, int16_t& mensaje);
void ValidaCdibjuris(const std::string& juris, bool& cancel, int16_t& mensaje);
void ValidaQdibcoefic(const rt::Decimal& coeficiente, bool& cancel, int16_t& mensaje);
// True when the text equals fewer than two items of the collection.
bool EsUnicoEnColeccion(const std::string& texto, const std::vector<std::string>& coleccion);

// ---- Cover-field validators ----

void ValidaAjuDed(const rt::Variant& valor, bool& cancel, ICaratula* form);
void ValidaAjuInc(const rt::Variant& valor, bool& cancel, ICaratula* form);
void ValidaPorcen(const rt::Variant& valor, bool& cancel, ICaratula* form);
void ValidaCddtBurdst(const std::string& valor, bool& cancel, ICaratula* form,
                      std::string& mensaje);
void ValidaCddtdevass(const std::string& valor, bool& cancel, ICaratula* form,
                      std::string& mensaje);
void ValidaCddtdevfle(const std::string& valor, bool& cancel, ICaratula* form,
                      std::string& mensaje);
void ValidaCddtdevfob(const std::string& valor, bool& cancel, ICaratula* form,
                      std::string& mensaje);
void ValidaCddtincote(const std::string& valor, bool& cancel, ICaratula* form,
                      std::string& mensaje);
void ValidaCddtiva(const std::string& valor, bool& cancel, ICaratula* form, std::string& mensaje);
void ValidaCddtmot(const std::string& valor, bool& cancel, int16_t& plazo, ICaratula* form,
                   std::string& mensaje);
void ValidaCddtpaidst(const std::string& valor, bool& cancel, ICaratula* form,
                      std::string& mensaje);
void ValidaDddtdjv(const rt::Variant& valor, bool& cancel, ICaratula* form, std::string& mensaje);
void ValidaMddtass(const rt::Variant& valor, bool& cancel, ICaratula* form, std::string& mensaje);
void ValidaMddtfle(const rt::Variant& valor, bool& cancel, ICaratula* form,
                   dorquin::Dorquin* moneda, dorquin::Dorquin* monto, std::string& mensaje);
void ValidaMddtfob(const rt::Variant& valor, bool& cancel, ICaratula* form,
                   dorquin::Dorquin* moneda, dorquin::Dorquin* monto, std::string& mensaje);

// The destination type: its side, the provisional identifier of a new declaration and,
// with a form, the usage of the cover's fields by its GEN row.
void ValidaIsta(std::string& tipo, bool& cancel, ICaratula* form, const std::string& iddtActual,
                std::string& iddtOut, std::string& cddtprdOut, std::string& impExpOut,
                std::string& mensaje, const std::string& pedidoNumero);

// The referenced declaration and the importer or exporter (asked of the customs server).
void ValidaIdal(std::string& idal, bool& cancel, ICaratula* form, std::string& mensaje);
void ValidaNddtimmioe(std::string& cuit, bool& cancel, bool& conForm, std::string& tipo,
                      std::string& nombreOut, ICaratula* form, std::string& mensaje, bool& sinUso);

// Complementary information: the code (and the value control it prepares), the value.
void ValidaCzcp(std::string& codigo, bool& cancel, ICaratula* form, std::string& letra,
                int32_t& tipo, int16_t& largo, std::string& mensaje);
void ValidaMcpl(dorquin::Dorquin* control, bool& cancel, std::string& letra, std::string& valor,
                ICaratula* form, int32_t& tipo, int16_t& largo, std::string& mensaje);
// The text is a number written with the separators of the mask (its 2nd character the
// thousands separator, its 6th the decimal one); never raises.
bool EsNumeroValido(const std::string& texto, const std::string& mascara);

// ---- DCM and CCM blocks of the cover ----

// Each checks the one block under the caller's filter, records an error row per broken
// rule and answers whether it recorded none; the set is left on the block's first record.
bool VerificaDCM(ado::RecordsetPtr& rs);
bool VerificaCCM(ado::RecordsetPtr& rs);

// ---- Cover sections after the regime fields ----

// Each records its findings and clears `ok` (the phase result) on an error; the
// jurisdiction checks skip the coefficients once `ok` is false.
void VerificaIngBrutos(ado::RecordsetPtr& rs, bool& ok);
enum class ModoJurisdicciones { Unica, Convenio };
void VerificaJurisdicciones(ado::RecordsetPtr& rs, ModoJurisdicciones modo, bool& ok);
// The package lines: refused, dropped, or checked and completed (line number, unit 61,
// QBULDSP).
void VerificaBultos(ado::RecordsetPtr& rs, bool& ok);
// The cover's DCM, CCM and DVD blocks, then the purge of the DDT fields the destination
// type does not use.
void VerificaCertificados(ado::RecordsetPtr& rs, bool& ok);

// ---- CPL and DVD blocks, of the cover and of the items ----

// Each checks the one block under the caller's filter and answers whether it recorded no
// error; a CPL number is kept with the decimal comma, a missing DVD presence indicator is
// added from the reference. The filter stays.
bool VerificaCPL(ado::RecordsetPtr& rs);
bool VerificaDVD(ado::RecordsetPtr& rs);

// ---- The item phase ----

// Checks every item after the cover phase, corrects and completes what it may, compares
// the item totals with the cover and purges the item fields the destination does not
// use; the label shows the item in course. True when no error was recorded, or when the
// user cancelled (gCancelar).
bool VerificaItems(ado::RecordsetPtr& rs, forms::Label* leyenda);
// The item's quantities against each other and against the net kilograms by their units;
// one error row per failing rule, true when none failed.
bool CruzaCantidades(const std::string& unidadEst, const rt::Decimal& cantidadEst,
                     const std::string& unidadEsp, const rt::Decimal& cantidadEsp,
                     const std::string& unidadDcl, const rt::Decimal& cantidadDcl,
                     const rt::Decimal& kilos, long item);
// Drops the staged ART fields that the destination's item rules (GEA, item type "N") do
// not provide for; false (nothing dropped) when the destination has no such row.
bool DepuraCamposItem(ado::RecordsetPtr& rs);

// ---- Item blocks: subitems, advantages, labels, cancellations ----

// Each checks the one block under the caller's filter, records a row per finding and
// answers whether it recorded no error (corrections do not count).
// The subitem: its ordinal among the item's SBT blocks (from 1), the item's tariff
// position (IESPNCE as the file gives it) and value-suffix indicator (SUFV), the item
// number and the block number.
bool VerificaSBT(ado::RecordsetPtr& rs, int16_t ordinal, const std::string& posicion,
                 const std::string& sufv, int32_t item, int32_t bloque);
// The suffix validator on a position's value suffixes: true with the library's text for
// them in `sufijos`; false with a message in `mensaje` (not empty on entry).
bool ValidaSufijos(const std::string& posicion, std::string& sufijos, std::string& mensaje);
bool VerificaSRG(ado::RecordsetPtr& rs);
// The label: its ordinal among the item's RTL blocks (from 1).
bool VerificaRTL(ado::RecordsetPtr& rs, int16_t ordinal);
bool VerificaDCN(ado::RecordsetPtr& rs);

}  // namespace LeeArchivo
