#pragma once
// The shared picker instances of the library: one list picker and one calendar
// picker for every entry control of the process.
#include "dorquin/fo_day.h"
#include "dorquin/frm_lista.h"

namespace dorquin::Selectores {

// The list picker, loaded (its list is where AddItem puts rows); created on first use.
frmLista& Lista();
bool HayLista();
// The calendar picker, created on first use.
FODay& Calendario();
// Discards both instances, so the next use starts from fresh ones.
void Descarta();
void DescartaCalendario();

}  // namespace dorquin::Selectores
