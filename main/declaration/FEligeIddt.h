#pragma once
// FEligeIddt: the modal list of the connected broker's declarations at the connected
// office, from which one is picked to modify (locked for this installation and opened on
// its cover sheet) or up to 20 are picked to delete. The form is loaded on first use and
// hidden, not unloaded, by OK and Cancel; each InitForm reloads the list. Closing the cover
// sheet or the item form releases it (Libera), so the next opening gets a fresh picker.
#include <cstdint>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace declaration {

class FEligeIddt : public forms::Form {
  public:
    FEligeIddt();

    // 0 new declaration (never shown), 1 modify, 2 delete; the caller sets it first.
    static inline int16_t gModo = 0;

    // The picker's one instance (created on first use). Libera unloads it and drops the
    // instance; one whose OK is still running (it opened the cover) is destroyed at the
    // next opening instead.
    static FEligeIddt& Instancia();
    static void Libera();

    // Prepares the list for gModo and shows the picker modally over the main window.
    static void InitForm();

    // ---- Handlers ------------------------------------------------------------------
    void BOk_Click();
    void BCancel_Click();
    void LVDdt_KeyDown(int& tecla, int& shift);
    void LVDdt_ColumnClick(forms::ColumnHeader& columna);

    // ---- Controls ------------------------------------------------------------------
    forms::ListView& LVDdt = Add<forms::ListView>("LVDdt", {120, 120, 7740, 3735});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {2400, 4005, 1335, 405});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {4125, 4005, 1335, 405});

  private:
    void Form_Load();
    void Abre();
    void CargaLista();
    void Modifica(const forms::ListItem& fila);
    void Suprime();
    // Takes the declaration off the list when it is no longer in the database.
    void QuitaSiNoEsta(const std::string& iddtext);
};

}  // namespace declaration
