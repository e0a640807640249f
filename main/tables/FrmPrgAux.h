#pragma once
// FrmPrgAux: the progress form of the table maintenance. Opened by the table chooser with
// the catalogue positions the user ticked, it does the work of its kind on its first
// activation (copy to text files for "C", emptying and download state for the others),
// showing each table reached, and closes itself.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "tables/RestTablas.h"

class FrmPrgAux : public forms::Form {
  public:
    FrmPrgAux();

    // Shows the form modally over the owner and does the work on the tables at the
    // catalogue positions given; returns when it has closed. A failure of the work
    // (after an emptying rolled back) is raised to the caller.
    void InitForm(const std::vector<int16_t>& indices, int16_t n, const std::string& tipo,
                  forms::Form* owner);

    // Before table i of n (from 1): its code and description, the bar at i × 100 / n
    // and its value as text with " %".
    void Progreso(int16_t i);
    // Each table with rows to <TekalOut><code>.txt: "@" before and after every value,
    // CR LF, Windows-1252; a table without rows leaves no file.
    void CopiaAArchivos();
    // Empties the tables (and child tables) of kinds R and A, puts the fixed rows back
    // and clears the download state, all in one transaction.
    void VaciaTablas();
    // The fixed rows of VER, SRV, BUR and PTR; any other code does nothing.
    static void Llena_Especiales(const std::string& tabla);

    // The bar's value as the label shows it ("33,33333").
    static std::string TextoPorcentaje(float valor);

    forms::Label& lblTitulo = Add<forms::Label>("lblTitulo", {240, 120, 5175, 375});
    forms::Label& lblProgreso = Add<forms::Label>("lblProgreso", {240, 600, 5175, 375});
    forms::ProgressBar& barra = Add<forms::ProgressBar>("barra", {240, 1080, 3615, 315});
    forms::Label& lblPorc = Add<forms::Label>("lblPorc", {3960, 1110, 1455, 255});

  private:
    void Form_Activate();
    void Trabajo();

    // Set until InitForm hands the form its work, so that only that work runs once.
    bool empezado_ = true;
    std::string tipo_;
    RestTablas::Catalogo catalogo_;
    std::vector<int16_t> indices_;
    int16_t n_ = 0;
    std::exception_ptr error_;
};

namespace RestTablas {
// The rows the program writes itself into PRM (its numbering counters), which neither
// an emptying nor a restore replaces.
bool EsFilaPropiaPrm(const std::string& cprmparam);
// Empties a table, keeping the program's own rows of PRM; a table the schema lacks is
// left alone (false).
bool VaciaTabla(const std::string& tabla);
}  // namespace RestTablas
