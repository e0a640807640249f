#pragma once
// Model declarations: a declaration in preparation kept under a name of the broker's
// choosing in the model tables (DDT_MOD, ART_MOD, CPL_MOD, SRG_MOD, SBT_MOD; its CIB and
// DIB rows under the name in CIB and DIB themselves), from which new declarations in
// preparation are generated. FDdtModelo lists the broker's models to generate from or to
// delete; FrmIngMod asks the name of a model being saved.
#include <cstdint>
#include <string>

#include "ado/recordset.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace declaration {

// The prompt for a new model's name.
class FrmIngMod : public forms::Form {
  public:
    FrmIngMod();

    // Asks the name over the owner: true when the broker confirmed a name that passed the
    // checks; `nombre` then holds it and `clave` the internal key of declaration `iddt`.
    bool InitFrm(forms::Form& owner, std::string& nombre, const std::string& iddt,
                 std::string& clave);

    void cmdOk_Click();
    void cmdCancel_Click();
    void dqnName_ValidateText(bool& cancel);

    forms::Label& LaDesc = Add<forms::Label>("LaDesc", {240, 240, 4095, 255});
    dorquin::Dorquin& dqnName = Add<dorquin::Dorquin>("dqnName", {240, 600, 4095, 315});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {855, 1200, 1215, 375});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {2505, 1200, 1215, 375});

  private:
    bool resultado_ = false;
    std::string iddt_, clave_;
};

class FDdtModelo : public forms::Form {
  public:
    FDdtModelo();

    // 0 generate a declaration from a model, 1 save the open declaration as a model,
    // 2 delete a model.
    int16_t gpModo = 0;

    // Runs the mode's command over the owner on a fresh form, which is gone afterwards.
    static void Init(int16_t modo, forms::Form& owner);
    // The form of the command running; nullptr outside one.
    static FDdtModelo* Actual();

    // Asks the model's name and saves the declaration under it; false only when the copy
    // failed (a cancelled prompt gives true).
    bool fGuardarModelo(const std::string& iddt);
    // The broker's models, newest row of the query first; the top one selected.
    void CargarGrilla();

    void BOk_Click();
    void BCancel_Click();
    void LVDdt_KeyDown(int& tecla, int& shift);

    // ---- Storage (no window but their own messages) ---------------------------------
    // Appends to `tabla` the rows of `origen` whose `columna` holds `valor`, in one
    // statement: key columns holding a value get the new key `clave`, CDDTTEKALID stays
    // Null, a Null leaves the target its default; columns the target lacks are left out.
    // Rows of a table without a key are appended in the order they were stored (on a
    // database server too).
    static void CopiaRegistros(const std::string& tabla, const std::string& origen,
                               const std::string& columna, const std::string& valor,
                               const std::string& clave);
    // Copies declaration `clave` into model `nombre`, in one transaction.
    static bool GrabaModelo(const std::string& clave, const std::string& nombre);
    // Generates a new declaration from the model, in one transaction; its identifier
    // goes into `nuevo`. False without a model, a number, or when the identifier exists.
    static bool RecuperaModelo(const std::string& nombre, std::string* nuevo = nullptr);
    // Deletes the model with its rows, in one transaction; false when there is none.
    static bool BorraModelo(const std::string& nombre);

    forms::ListView& LVDdt = Add<forms::ListView>("LVDdt", {120, 120, 4575, 3255});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {600, 3525, 1335, 405});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {2880, 3525, 1335, 405});
};

}  // namespace declaration

namespace Inicio {

// Mode 1 saves the open declaration as a model at once (628 when the copy failed);
// modes 0 and 2 show the model list modally over the owner.
void InitModelos(int16_t modo, forms::Form& owner);

}  // namespace Inicio
