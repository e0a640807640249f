/*
 * Turns what the tariff control returns into forms the record's other parts can use: absent texts
 * become empty, refusals become raised errors with their step as the source, and numeric texts
 * become 16-bit values. A new record starts with "0" as its current model, while the control
 * itself comes from the host and is tested at each use.
 */
#include "tariff/CAraCall.h"

#include "com/com.h"
#include "core/Catalogo.h"
#include "rt/error.h"
#include "rt/text.h"

namespace tariff {

namespace aracall {

std::string Texto(const melquin::Text& t) {
    return t.value_or(std::string());
}

void Falla(const std::string& fuente, const std::string& descripcion) {
    rt::Raise(-9999, fuente, descripcion);
}

void FallaMensaje(const std::string& numero, long porDefecto, const std::string& fuente) {
    const auto n = rt::Decimal::TryParse(rt::Trim(numero));
    // A text that is no number falls back to porDefecto, and so does zero: " 123 " raises 123, "0"
    // raises the default.
    const long num = n && !n->IsZero() ? static_cast<long>(n->ToInt64()) : porDefecto;
    rt::Raise(num, fuente, Catalogo::GetMensaje(static_cast<int32_t>(num)));
}

int16_t Entero16(const std::string& texto) {
    const auto n = rt::Decimal::TryParse(rt::Trim(texto));
    if (!n) rt::Raise(rt::err::kTypeMismatch, "CAraCall", "Type mismatch");
    return rt::Variant(*n).ToInteger();
}

}  // namespace aracall

CAraCall::CAraCall() : gModeloActual(com::Create<melquin::IVar>(melquin::kProgIdVar)) {
    gModeloActual->SetName("0");
}

arancel::IVedidoz& CAraCall::Control() {
    if (!Melquin) rt::Raise(91, "CAraCall", "Object variable or With block variable not set");
    return *Melquin;
}

}  // namespace tariff
