#pragma once
// frmDeposito ("Depósitos"): the deposits that fund a cash guarantee and what the guarantee
// takes from each ("Importe a Afectar"). Each deposit is looked up on the server ("sd_cma")
// and admitted only when it is the connected broker's, of the guarantee's importer or
// exporter and in its currency. The list (lstDepos) is what the broker edits; gRsDep holds
// the deposits as last accepted. "&Aceptar" needs the list to add up to the guarantee's
// amount; the window is only ever hidden by its own buttons, so that the guarantee form
// reads the record set, the list and the total afterwards.
#include <cstdint>
#include <string>

#include "ado/recordset.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "rt/decimal.h"

// What the deposits window reads of the guarantee it funds (the cash-guarantee form).
class IGarantiaDepositos {
  public:
    virtual ~IGarantiaDepositos() = default;
    // 0 insert, 1 modify, 2 delete.
    virtual int16_t gpOper() const = 0;
    virtual rt::Decimal Importe() const = 0;
    virtual std::string CuitImpExp() const = 0;
    virtual std::string NombreImpExp() const = 0;
    virtual std::string Moneda() const = 0;
    // The window is shown modally over it.
    virtual forms::Form& Formulario() = 0;
};

class frmDeposito : public forms::Form {
  public:
    // The guarantee must outlive the window.
    explicit frmDeposito(IGarantiaDepositos& garantia);
    ~frmDeposito() override;

    void InitCarteles();
    // Prepares the window for the guarantee's operation and shows it modally.
    void InitForm();
    // The deposit key: year, the ADUCEN option-0 office, the guarantee's currency, medium
    // and number, joined.
    std::string GetCmaPag(const std::string& pNro);
    void SetIngreso();
    void SetBaja();
    // gRsDep := a new, unopened record set of the seven fields.
    void ArmaRecordset();
    // gRsDep (opened when needed) := one record per list row; an empty list leaves it.
    void GrabaRecordset();

    void cmdInsert_Click();
    void lstDepos_DblClick();
    void cmdBaja_Click();
    void cmdConsulta_Click();
    void cmdAcept_Click();
    void cmdCancel_Click();

    // "ano", "medio", "depo", "mone" (text), "saldo", "impo" (decimal), "marca" (0 or 1).
    ado::RecordsetPtr gRsDep;

    forms::Label& lblCartYear = Add<forms::Label>("lblCartYear", {120, 120, 600, 255});
    forms::Label& lblCartMedio = Add<forms::Label>("lblCartMedio", {840, 120, 855, 255});
    forms::Label& lblCartNro = Add<forms::Label>("lblCartNro", {1800, 120, 1335, 255});
    forms::Label& lblCartMoneda = Add<forms::Label>("lblCartMoneda", {3240, 120, 900, 255});
    forms::Label& lblCartSaldo = Add<forms::Label>("lblCartSaldo", {4260, 120, 1700, 255});
    forms::Label& lblCartImporte = Add<forms::Label>("lblCartImporte", {6060, 120, 1935, 255});
    dorquin::Dorquin& dqnYear = Add<dorquin::Dorquin>("dqnYear", {120, 360, 600, 330});
    dorquin::Dorquin& dqnMedio = Add<dorquin::Dorquin>("dqnMedio", {840, 360, 855, 330});
    dorquin::Dorquin& dqnNro = Add<dorquin::Dorquin>("dqnNro", {1800, 360, 1335, 330});
    forms::Label& lblMoneda = Add<forms::Label>("lblMoneda", {3240, 360, 900, 330});
    forms::Label& lblSaldo = Add<forms::Label>("lblSaldo", {4260, 360, 1700, 330});
    dorquin::Dorquin& dqnImporte = Add<dorquin::Dorquin>("dqnImporte", {6060, 360, 1935, 330});
    forms::ListView& lstDepos = Add<forms::ListView>("lstDepos", {120, 840, 7875, 2295});
    forms::Label& lblCartImpGtia = Add<forms::Label>("lblCartImpGtia", {120, 3240, 1900, 255});
    forms::Label& lblImpGtia = Add<forms::Label>("lblImpGtia", {2040, 3180, 1700, 330});
    forms::Label& lblTotal = Add<forms::Label>("lblTotal", {4260, 3240, 900, 255});
    forms::Label& lblNumero = Add<forms::Label>("lblNumero", {5280, 3180, 1700, 330});
    forms::CommandButton& cmdConsulta =
        Add<forms::CommandButton>("cmdConsulta", {120, 3780, 1215, 495});
    forms::CommandButton& cmdInsert = Add<forms::CommandButton>("cmdInsert", {1440, 3780, 1215, 495});
    forms::CommandButton& cmdBaja = Add<forms::CommandButton>("cmdBaja", {2760, 3780, 1215, 495});
    forms::CommandButton& cmdAcept = Add<forms::CommandButton>("cmdAcept", {5520, 3780, 1215, 495});
    forms::CommandButton& cmdCancel = Add<forms::CommandButton>("cmdCancel", {6840, 3780, 1215, 495});

  private:
    // What SetIngreso and SetBaja share; `baja` greys the fields and disables the commands.
    void Prepara(bool baja);
    bool ValidaIngreso();
    void LlenaLista();
    void ValidaAnio(bool& cancel);
    void ValidaMedio(bool& cancel);
    void ValidaNumero(bool& cancel);
    void ValidaImporte(bool& cancel);
    std::string AnioOperacion();

    IGarantiaDepositos& garantia_;
    bool retomada_ = false;
};
