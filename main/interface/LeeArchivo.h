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

namespace LeeArchivo {

// ---- Staging set and error list ----

// A new, open, empty staging set: TABLA (10), CAMPO (20), VALOR (200), LINEA (10),
// BLOQUE, ITEM, TIPO.
void CreaRsArchivo(ado::RecordsetPtr& rs);
// The cover fields that the purge by destination type never removes.
bool EsCampoFijoDDT(const std::string& campo);
// Adds one row to the reader's error list, creating it when none is open: an empty
// number gives -9999; the item goes into NART and NARTEXT when not empty.
void AgregaError(const std::string& item, const std::string& source, const std::string& numero,
                 const std::string& descripcion);
// The reader's error list (nullptr while none is open) and its release.
ado::RecordsetPtr& RsErrores();
void LiberaErrores();
// A message box with the prompt, buttons and title; the button pressed.
int MuestraMensaje(const std::string& prompt, int botones, const std::string& titulo);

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

}  // namespace LeeArchivo
