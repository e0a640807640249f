#pragma once
// What the certification form's sources share: item numbers, list lines and its boxes.
#include <functional>
#include <string>
#include <vector>

#include "forms/listview.h"
#include "rt/error.h"

namespace certification::pacori {

inline constexpr const char* kTituloNovra = "Tekal Novra";

// An item number as the lists hold it: "0000"; a text that is no number stays as it is.
std::string Cuatro(const std::string& texto);
// The first `columnas` cells of a line, from its text.
std::vector<std::string> Celdas(const forms::ListItem& l, int columnas);
// Appends a line with these cells.
void AgregaLinea(forms::ListView& lista, const std::vector<std::string>& celdas);
// A plain box: OK only, no icon, the program title.
void Caja(const std::string& texto);
// A box titled "Tekal Novra" with that icon.
void CajaNovra(const std::string& texto, int icono);
// A Yes/No question under the program title; true for Yes.
bool Pregunta(const std::string& texto, bool siPorDefecto);
// The "Error: [n] - description" box of the form's commands.
void CajaError(const rt::Error& e);
// Runs a command of the form; an error is shown in the "Error: [" box and ends it.
void Atrapa(const std::function<void()>& comando);
// NART of the declaration's item of that number ("" when none).
std::string Nart(const std::string& item);

}  // namespace certification::pacori

namespace certification::pacori {

// Unassignment, deletion and the taking out for editing, the same on both tabs.
void Desasigna(forms::ListView& lista);
void Suprime(forms::ListView& lista);
std::vector<std::string> Edita(forms::ListView& lista, int columnas);

}  // namespace certification::pacori
