#pragma once
// What the manual liquidation form and its two dialogs share of their layout.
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
// A report list that selects whole rows and keeps the selection shown.
void Lista(forms::ListView& l);

}  // namespace budget::lman
