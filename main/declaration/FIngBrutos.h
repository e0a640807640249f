#pragma once
// FIngBrutos: the gross-income data of the declaration in course ("Ingresos Brutos"):
// the importer's condition, its multilateral-agreement registration and number, and the
// jurisdictions among which its taxable base is distributed. OK checks the lines,
// stores CIB, DIB and the importer's VIB defaults in one transaction and uploads the
// segment of kind 2.
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "rt/decimal.h"

class FIngBrutos : public forms::Form {
  public:
    FIngBrutos();
    ~FIngBrutos() override;

    // Shows a fresh form modally over the owner and unloads it once it has hidden itself.
    static void Muestra(forms::Form& owner);

    // Form-level texts filled by the loaders.
    std::string gCcibexento, gCcibinscon, gCvibipr, gCdibven;

    void SetFormatos();
    void HabilitaInscripto();
    void InhabilitaJurisdicciones();
    // "901123456-3" and the like rebuilt as 901-123456-3 (10 to 50 characters).
    static std::string FormateaNumIns(const std::string& numero);
    static bool ValidaFormatoNumIns(const std::string& numero);
    // The check digit of the middle six digits of a 12-character number.
    static int DigitoNumIns(const std::string& numero);
    static bool JurisdiccionNoAdherida(const std::string& codigo);
    int BuscaJurisdiccion(const std::string& codigo) const;
    bool ValidaCoeficientes();
    bool ValidaCoeficientesCero();
    bool CargarCib();
    void CargarDib();
    static bool CibInvalido();
    void GrabarCib();
    void GrabarDib();
    void GrabarVib();
    // A line: the code (marked when not adhered), the coefficient, the flag, the code.
    void AgregaLinea(const std::string& codigo, const rt::Decimal& coeficiente);

    void CmdOk_Click();
    void cmdCancelar_Click();
    void cmdDef_Click();
    void cmdIns_Click();
    void cmdSup_Click();

    forms::Label& LaCondIB = Add<forms::Label>("LaCondIB", {240, 240, 3255, 255});
    dorquin::Dorquin& AcCcibexento = Add<dorquin::Dorquin>("AcCcibexento", {3600, 180, 735, 315});
    forms::Label& LaInsIB = Add<forms::Label>("LaInsIB", {240, 660, 3255, 255});
    dorquin::Dorquin& AcCcibinscon = Add<dorquin::Dorquin>("AcCcibinscon", {3600, 600, 735, 315});
    forms::Label& LANumIB = Add<forms::Label>("LANumIB", {240, 1080, 3255, 255});
    dorquin::Dorquin& AcCcibnumins = Add<dorquin::Dorquin>("AcCcibnumins", {3600, 1020, 1935, 315});
    forms::Label& lblCod = Add<forms::Label>("lblCod", {240, 1560, 2055, 255});
    dorquin::Dorquin& AcCdibjuris = Add<dorquin::Dorquin>("AcCdibjuris", {240, 1860, 1095, 315});
    forms::Label& lblCoe = Add<forms::Label>("lblCoe", {2400, 1560, 2175, 255});
    dorquin::Dorquin& AcQdibcoefic = Add<dorquin::Dorquin>("AcQdibcoefic", {2400, 1860, 1575, 315});
    forms::ListView& lstBody = Add<forms::ListView>("lstBody", {240, 2340, 4335, 2055});
    forms::CommandButton& cmdIns = Add<forms::CommandButton>("cmdIns", {4800, 1800, 1695, 375});
    forms::CommandButton& cmdSup = Add<forms::CommandButton>("cmdSup", {4800, 2340, 1695, 375});
    forms::CommandButton& cmdDef = Add<forms::CommandButton>("cmdDef", {4800, 2820, 1695, 375});
    forms::CommandButton& CmdOk = Add<forms::CommandButton>("CmdOk", {1680, 4500, 1335, 375});
    forms::CommandButton& cmdCancelar =
        Add<forms::CommandButton>("cmdCancelar", {3240, 4500, 1335, 375});

  private:
    void Form_Load();
    void Abre();
    static bool SoloJurisdiccion();
    void Bloquea(bool todos);
    void FinOk();
};
