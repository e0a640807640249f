#pragma once
// What the manual liquidation form and its two dialogs share of their layout.
#include <string>
#include <vector>

namespace dorquin {
class Dorquin;
}
namespace forms {
class Form;
class ListView;
}  // namespace forms

namespace budget::lman {

// A fixed dialog without control box, centred on the screen.
void Ventana(forms::Form& f, const char* texto, int ancho, int alto);
// The percentage fields' keys: digits, "*", ",", ".", Enter and Backspace pass; any
// other key is dropped with a beep.
void FiltroPorcentaje(int& tecla);
// A percentage field left: its text normalised (the benefits dialog's refuses an empty
// one) and written back, then its range judged, then the control's own validation.
void ValidaPorcentaje(dorquin::Dorquin& campo, bool beneficio, bool& cancel);
// A report list that selects whole rows and keeps the selection shown.
void Lista(forms::ListView& l);

// A list's rows as they stood (each row's cells, its text first), and the list put back.
using FilasLista = std::vector<std::vector<std::string>>;
FilasLista TomaFilas(const forms::ListView& l);
void RestituyeFilas(forms::ListView& l, const FilasLista& filas);

}  // namespace budget::lman
