#pragma once
// The interface-file reader and the cover-field validators, as the main window, the
// core and the cover sheet reach them. Installed at start-up by the interface group;
// until then each entry fails plainly as not available.
//
// The validators share one contract: the value, Cancel (set true to refuse), the open
// cover sheet or nullptr, and a message that is written back only when it is not empty
// on entry (the catalogue text of the refusal).
#include <cstdint>
#include <memory>
#include <string>

#include "core/later/Entrada.h"
#include "rt/variant.h"

class ICaratula;
namespace dorquin {
class Dorquin;
}
namespace ado {
class Recordset;
}
namespace forms {
class Label;
}

namespace later::LeeArchivo {

inline Entrada<void(forms::Form& principal, const std::string& ruta)> LecturaArchivo{
    "LeeArchivo.LecturaArchivo"};
// (text, mask) → the text is a number written with the mask's separators.
inline Entrada<bool(const std::string& text, const std::string& mask)> EsNumeroValido{
    "LeeArchivo.EsNumeroValido"};

// ---- Cover-field validators ----

// (value, Cancel, form): adjustments and insurance percentage; they always show their box.
using ValidaMonto = Entrada<void(const rt::Variant& valor, bool& cancel, ICaratula* form)>;
inline ValidaMonto ValidaAjuDed{"LeeArchivo.ValidaAjuDed"};
inline ValidaMonto ValidaAjuInc{"LeeArchivo.ValidaAjuInc"};
inline ValidaMonto ValidaPorcen{"LeeArchivo.ValidaPorcen"};

// (code, Cancel, form, message).
using ValidaCodigo =
    Entrada<void(const std::string& valor, bool& cancel, ICaratula* form, std::string& mensaje)>;
inline ValidaCodigo ValidaCddtBurdst{"LeeArchivo.ValidaCddtBurdst"};
inline ValidaCodigo ValidaCddtdevass{"LeeArchivo.ValidaCddtdevass"};
inline ValidaCodigo ValidaCddtdevfle{"LeeArchivo.ValidaCddtdevfle"};
inline ValidaCodigo ValidaCddtdevfob{"LeeArchivo.ValidaCddtdevfob"};
inline ValidaCodigo ValidaCddtincote{"LeeArchivo.ValidaCddtincote"};
inline ValidaCodigo ValidaCddtiva{"LeeArchivo.ValidaCddtiva"};
inline ValidaCodigo ValidaCddtpaidst{"LeeArchivo.ValidaCddtpaidst"};
// The payment-term code of the invoices (built with the interface-file reader).
inline ValidaCodigo ValidaCddtfacpag{"LeeArchivo.ValidaCddtfacpag"};
// (motive, Cancel, term out, form, message).
inline Entrada<void(const std::string& valor, bool& cancel, int16_t& plazo, ICaratula* form,
                    std::string& mensaje)>
    ValidaCddtmot{"LeeArchivo.ValidaCddtmot"};

// (value, Cancel, form, message): the sale closing date and the insurance amount.
using ValidaValor =
    Entrada<void(const rt::Variant& valor, bool& cancel, ICaratula* form, std::string& mensaje)>;
inline ValidaValor ValidaDddtdjv{"LeeArchivo.ValidaDddtdjv"};
inline ValidaValor ValidaMddtass{"LeeArchivo.ValidaMddtass"};
// (amount, Cancel, form, currency control, amount control, message).
using ValidaMontoMoneda =
    Entrada<void(const rt::Variant& valor, bool& cancel, ICaratula* form, dorquin::Dorquin* moneda,
                 dorquin::Dorquin* monto, std::string& mensaje)>;
inline ValidaMontoMoneda ValidaMddtfle{"LeeArchivo.ValidaMddtfle"};
inline ValidaMontoMoneda ValidaMddtfob{"LeeArchivo.ValidaMddtfob"};

// (destination type, Cancel, form, current identifier, identifier out, procedure code
// out, import/export out, message, numbering request).
inline Entrada<void(std::string& tipo, bool& cancel, ICaratula* form, const std::string& iddtActual,
                    std::string& iddtOut, std::string& cddtprdOut, std::string& impExpOut,
                    std::string& mensaje, const std::string& pedidoNumero)>
    ValidaIsta{"LeeArchivo.ValidaIsta"};
// (referenced declaration, Cancel, form, message).
inline Entrada<void(std::string& idal, bool& cancel, ICaratula* form, std::string& mensaje)>
    ValidaIdal{"LeeArchivo.ValidaIdal"};
// (CUIT, Cancel, form flag, destination type, name out, form, message, unread flag).
inline Entrada<void(std::string& cuit, bool& cancel, bool& conForm, std::string& tipo,
                    std::string& nombreOut, ICaratula* form, std::string& mensaje, bool& sinUso)>
    ValidaNddtimmioe{"LeeArchivo.ValidaNddtimmioe"};
// (code, Cancel, form, kind letter out, type out, maximum length out, message).
inline Entrada<void(std::string& codigo, bool& cancel, ICaratula* form, std::string& letra,
                    int32_t& tipo, int16_t& largo, std::string& mensaje)>
    ValidaCzcp{"LeeArchivo.ValidaCzcp"};
// (value control or nullptr, Cancel, kind letter, value, form, type, maximum length, message).
inline Entrada<void(dorquin::Dorquin* control, bool& cancel, std::string& letra, std::string& valor,
                    ICaratula* form, int32_t& tipo, int16_t& largo, std::string& mensaje)>
    ValidaMcpl{"LeeArchivo.ValidaMcpl"};

// ---- Members of the reader built with it ----

// (own office, other office) → the other office's declarations may be referenced.
inline Entrada<bool(const std::string& propia, const std::string& otra)> EsAduanaVinculada{
    "LeeArchivo.EsAduanaVinculada"};
// A registration number of 10 to 50 characters rebuilt as ddd-dddddd-rest.
inline Entrada<void(std::string& numero)> FormateaNroInscripcion{
    "LeeArchivo.FormateaNroInscripcion"};
// 0 for the form ddd-dddddd-d, else 9090.
inline Entrada<int16_t(const std::string& numero)> ValidaFormatoNroInscripcion{
    "LeeArchivo.ValidaFormatoNroInscripcion"};
// (motive, authorisation number) → 0, 450 or 451.
inline Entrada<int16_t(const std::string& motivo, const std::string& autorizacion)> ValidaCmotaut{
    "LeeArchivo.ValidaCmotaut"};
// (term, message) → the term is valid.
inline Entrada<bool(const rt::Variant& plazo, std::string& mensaje)> ValidaQddtregsus{
    "LeeArchivo.ValidaQddtregsus"};

// ---- Check phases of the interface-file reader built with their own subsystems ----

using Fase = Entrada<bool(std::shared_ptr<ado::Recordset>& rs)>;
// The item phase: (staging set, caption label for the item in progress).
inline Entrada<bool(std::shared_ptr<ado::Recordset>& rs, forms::Label* leyenda)> VerificaItems{
    "LeeArchivo.VerificaItems"};
// The cover's complementary-information and document blocks: the one block under the
// set's filter.
inline Fase VerificaCPL{"LeeArchivo.VerificaCPL"};
inline Fase VerificaDVD{"LeeArchivo.VerificaDVD"};
// The cover's gross-income registration and jurisdictions, packages, and certificates
// with the purge of the cover fields: the sections after the regime fields.
inline Fase VerificaCaratulaIngBrutos{"LeeArchivo.VerificaCaratulaIngBrutos"};
inline Fase VerificaCaratulaJurisdicciones{"LeeArchivo.VerificaCaratulaJurisdicciones"};
inline Fase VerificaCaratulaBultos{"LeeArchivo.VerificaCaratulaBultos"};
inline Fase VerificaCaratulaCertificados{"LeeArchivo.VerificaCaratulaCertificados"};

// ---- VAT condition of a CUIT on the customs server (the tariff request loaders)
// (CUIT, failed out, mode, condition code out, category out, owner form or nullptr,
// message number out): mode 0 hands a failure's number back ("77" no data, "16" failed
// call), mode 1 shows it.
inline Entrada<void(const std::string& cuit, bool& fallo, int16_t modo, std::string& condicion,
                    int32_t& categoria, forms::Form* form, std::string& mensaje)>
    CallCtrVrs{"LeeArchivo.CallCtrVrs"};

}  // namespace later::LeeArchivo
