#pragma once
// What the four free-zone screens share in their windows: the dialog frame, the white
// value boxes, the identifier field, the report lists and the two pickers.
#include <cstdint>
#include <string>
#include <vector>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace ZonaFrancaForms {

// A fixed dialog without window menu, minimise or maximise box, of that client size.
void Dialogo(forms::Form& form, int ancho, int alto);
// A boxed value label: white, single border, the text centred unless told.
void Caja(forms::Label& l, forms::Alignment a = forms::Alignment::Center);
// A declaration identifier field: upper case, a button beside the box.
void CampoIdentificador(dorquin::Dorquin& campo);
// The free-zone check of a typed identifier (ZonaFranca::ValidaIddtExt) as a field's
// ValidateText takes it: true (cancel) when the check fails or raises, the error shown.
bool IdentificadorInvalido(const std::string& identificador, int16_t modo);
// A report list with full-row selection.
void Lista(forms::ListView& lista);
// Appends one row per entry: its first text the row's own, the others its sub-items.
void Filas(forms::ListView& lista, const std::vector<std::vector<std::string>>& filas);

// The officialised-declarations query opened over the owner with its date-to field not
// checked; the identifier chosen there ("" when none).
std::string EligeDeclaracion(forms::Form& owner);
// The tariff-position query opened over the owner; the position chosen ("" when none).
std::string EligePosicion(forms::Form& owner);

}  // namespace ZonaFrancaForms
