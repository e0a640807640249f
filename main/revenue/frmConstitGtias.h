#pragma once
// frmConstitGtias ("Constitución de Garantías"): registers (gpOper 0), modifies (1) or
// deletes (2) a cash guarantee of an importer or exporter on the customs server. A
// guarantee to modify or delete is read by its identifier ("sd_gar2"); its deposits are
// chosen in frmDeposito, which this form owns and which reads the guarantee through
// IGarantiaDepositos; OK sends the guarantee and its deposits ("sd_cge"). Nothing of a
// guarantee is stored locally.
#include <cstdint>
#include <memory>
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "revenue/frmDeposito.h"

class frmConstitGtias : public forms::Form, public IGarantiaDepositos {
  public:
    frmConstitGtias();
    ~frmConstitGtias() override;

    // A fresh form of the mode shown modally over the owner, then unloaded.
    static void Abre(int16_t oper, forms::Form& owner);

    void InitForm(forms::Form* owner);
    void InitCarteles();
    void InitControles();
    void SetIngreso();
    void SetModif();
    void SetBaja();
    // The amount equals the total of the deposits the request sends; else 7019.
    bool VerifDepositos();
    ado::Recordset& DepositosDelPedido();
    // "Ingresada", "Modificada" or "Eliminada" by gpOper.
    std::string DescOper() const;
    // Sends the guarantee and its deposits ("sd_cge"); pBgarblo the operation flag.
    bool ExecCGE(const std::string& pBgarblo);

    void cmdDep_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void dqnID_ClickButton();

    // The deposits window, loaded (not shown) on first use.
    frmDeposito& Depositos();

    // IGarantiaDepositos
    int16_t gpOper() const override { return gpOperModo; }
    rt::Decimal Importe() const override;
    std::string CuitImpExp() const override { return dqnImpExp.Value().ToString(); }
    std::string NombreImpExp() const override { return lblImpExp.Caption(); }
    std::string Moneda() const override { return dqnMoneda.Value().ToString(); }
    forms::Form& Formulario() override { return *this; }

    int16_t gpOperModo = 0;
    std::string gpCGarTip, gpCGarExe, gpCGarCle, gpCGarTrf;
    int32_t gpNGarSeq = 0;
    bool gpMod = true;

    forms::Label& lblID = Add<forms::Label>("lblID", {240, 300, 2400, 255});
    dorquin::Dorquin& dqnID = Add<dorquin::Dorquin>("dqnID", {2700, 240, 1800, 330});
    forms::Label& lblCartCateg = Add<forms::Label>("lblCartCateg", {240, 1140, 2400, 255});
    forms::Label& lblCodCateg = Add<forms::Label>("lblCodCateg", {2700, 1080, 600, 330});
    forms::Label& lblDesCateg = Add<forms::Label>("lblDesCateg", {3420, 1080, 5400, 330});
    forms::Label& lblCartDesp = Add<forms::Label>("lblCartDesp", {240, 1560, 2400, 255});
    forms::Label& lblCuitDesp = Add<forms::Label>("lblCuitDesp", {2700, 1500, 1800, 330});
    forms::Label& lblDesDesp = Add<forms::Label>("lblDesDesp", {4620, 1500, 4200, 330});
    forms::Label& lblCartFecCrea = Add<forms::Label>("lblCartFecCrea", {240, 1980, 2400, 255});
    forms::Label& lblFecCrea = Add<forms::Label>("lblFecCrea", {2700, 1920, 1800, 330});
    forms::Label& lblCartEstado = Add<forms::Label>("lblCartEstado", {240, 2400, 2400, 255});
    forms::Label& lblCodEstado = Add<forms::Label>("lblCodEstado", {2700, 2340, 600, 330});
    forms::Label& lblEstado = Add<forms::Label>("lblEstado", {3420, 2340, 5400, 330});
    forms::Label& lblCartFecEstado = Add<forms::Label>("lblCartFecEstado", {240, 2820, 2400, 255});
    forms::Label& lblFecEstado = Add<forms::Label>("lblFecEstado", {2700, 2760, 1800, 330});
    forms::Label& lblCartClase = Add<forms::Label>("lblCartClase", {240, 3240, 2400, 255});
    dorquin::Dorquin& dqnClase = Add<dorquin::Dorquin>("dqnClase", {2700, 3180, 1200, 330});
    forms::Label& lblClase = Add<forms::Label>("lblClase", {4020, 3180, 4800, 330});
    forms::Label& lblCartMotivo = Add<forms::Label>("lblCartMotivo", {240, 3660, 2400, 255});
    dorquin::Dorquin& dqnMotivo = Add<dorquin::Dorquin>("dqnMotivo", {2700, 3600, 1200, 330});
    forms::Label& lblMotivo = Add<forms::Label>("lblMotivo", {4020, 3600, 4800, 330});
    forms::Label& lblCartMoneda = Add<forms::Label>("lblCartMoneda", {240, 4080, 2400, 255});
    dorquin::Dorquin& dqnMoneda = Add<dorquin::Dorquin>("dqnMoneda", {2700, 4020, 1200, 330});
    forms::Label& lblMoneda = Add<forms::Label>("lblMoneda", {4020, 4020, 4800, 330});
    forms::Label& lblCartImporte = Add<forms::Label>("lblCartImporte", {240, 4500, 2400, 255});
    dorquin::Dorquin& dqnImporte = Add<dorquin::Dorquin>("dqnImporte", {2700, 4440, 1800, 330});
    // The importer/exporter comes last in the form's order, which the form check follows
    // (its place in the tab order, second, is set on load).
    forms::Label& lblCartImpExp = Add<forms::Label>("lblCartImpExp", {240, 720, 2400, 255});
    dorquin::Dorquin& dqnImpExp = Add<dorquin::Dorquin>("dqnImpExp", {2700, 660, 1800, 330});
    forms::Label& lblImpExp = Add<forms::Label>("lblImpExp", {4620, 660, 4200, 330});
    forms::CommandButton& cmdDep = Add<forms::CommandButton>("cmdDep", {240, 5040, 1215, 495});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {6240, 5040, 1215, 495});
    forms::CommandButton& cmdCancel = Add<forms::CommandButton>("cmdCancel", {7560, 5040, 1215, 495});

  private:
    void ValidaImpExp(bool& cancel);
    void ValidaClase(bool& cancel);
    void ValidaMotivo(bool& cancel);
    void ValidaMoneda(bool& cancel);
    void ValidaImporte(bool& cancel);
    void LeeGarantia(bool& cancel);
    void DescartaDepositos();
    std::string MotivoAbr(const std::string& motivo);

    std::unique_ptr<frmDeposito> depositos_;
};
