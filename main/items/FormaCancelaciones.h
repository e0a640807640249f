#pragma once
// What the item cancellation checks read of the form that calls them: the item form or the
// post-shipment item form, each implementing it with its own controls.
#include <string>

#include "rt/decimal.h"

namespace forms {
class Form;
class ListView;
}  // namespace forms

namespace items {

class IFormaCancelaciones {
  public:
    virtual ~IFormaCancelaciones() = default;

    // The form itself (for the routines that take the calling form).
    virtual forms::Form& Forma() = 0;
    // True on the post-shipment item form.
    virtual bool EsPostEmbarque() const = 0;
    // The form's caption, which titles the checks' boxes.
    virtual std::string Titulo() const = 0;
    // The cancellation list lstCancel.
    virtual forms::ListView& ListaCancelaciones() = 0;
    // The benefits list LVVen of the item form; nullptr on a form without one.
    virtual forms::ListView* ListaVentajas() = 0;
    // Moves the focus to the cancelled declaration's field acIddtApu.
    virtual void EnfocaDeclaracionApu() = 0;
    // The Value of the declared-quantity field AcQartuntdcl.
    virtual rt::Decimal CantidadDeclarada() = 0;
    // The form's declaration and item: the item form's CAraCall.Iddt and Nart, the
    // post-shipment form's gIddt and gNart.
    virtual std::string Iddt() const = 0;
    virtual std::string Nart() const = 0;
    // The officialisation date that the post-shipment cover shows (dd/mm/yyyy); "" on the
    // item form.
    virtual std::string FechaOficializacion() const = 0;
};

}  // namespace items
