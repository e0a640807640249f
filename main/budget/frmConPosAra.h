#pragma once
// frmConPosAra ("Consulta del Nomenclador"): the nomenclature query. The broker types a
// code of six to 14 characters and a date; "&Buscar" asks "sa_cons" for the entries under
// that code in force at that date and lists them (the answer kept in CPOSAR.TMP of the
// installation folder); a double click or Enter on an entry shows its texts ("sd_vor")
// and, for a complete position, its value suffixes ("sg_sufval"), and a complete position
// opened so is left in gpPosAran for the caller.
#include <filesystem>
#include <string>

#include "core/later/SrvBuf.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace budget {

class frmConPosAra : public forms::Form {
  public:
    frmConPosAra();

    // Shows the query modally over the owner; returns when "&Salir" has hidden it.
    void InitForm(forms::Form* owner);
    // The path of the answer file: the installation folder and "CPOSAR.TMP".
    static std::filesystem::path RutaTmp();

    std::string gpPosAran;

    forms::Label& lblCod = Add<forms::Label>("lblCod", {120, 180, 735, 255});
    dorquin::Dorquin& dqnCod = Add<dorquin::Dorquin>("dqnCod", {900, 150, 2055, 315});
    forms::Label& lblFecha = Add<forms::Label>("lblFecha", {3180, 180, 615, 255});
    dorquin::Dorquin& dqnFecha = Add<dorquin::Dorquin>("dqnFecha", {3840, 150, 1575, 315});
    forms::CommandButton& cmdAcept = Add<forms::CommandButton>("cmdAcept", {5640, 90, 1215, 435});
    forms::ListView& lstDesc = Add<forms::ListView>("lstDesc", {120, 660, 9060, 4095});
    forms::CommandButton& cmdBorrar =
        Add<forms::CommandButton>("cmdBorrar", {6480, 4875, 1335, 435});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {7845, 4875, 1335, 435});

    void Form_Load();
    void dqnCod_ValidateText(bool& cancel);
    void dqnFecha_ValidateText(bool& cancel);
    void cmdAcept_Click();
    void cmdBorrar_Click();
    void cmdCancel_Click();
    void BuscaDescSuf();
    void InitCarteles();

  private:
    void GuardaTablaTMP(later::ISrvBuf& buf);
    bool CargaTablaTMP();
    void AgregaItems(std::string texto, forms::ListItem& fila);
    void NoExiste(const std::string& clave);
    std::string FechaServidor() const;
};

}  // namespace budget
