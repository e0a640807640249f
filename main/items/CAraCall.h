#pragma once
// The tariff call record of one item (or of the cover, item "0000"): the item's fields
// (CAraCallCampos), the tariff controls it drives, the result collections the answers
// are copied into and the events through which its host fills the request. The items
// group holds and drives one through this abstract class; the tariff group builds the
// calls themselves and installs NuevoAraCall. The marks object is the tariff group's
// too, made through NuevoMarcarDesp.
#include <cstdint>
#include <memory>
#include <string>

#include "arancel/arancel.h"
#include "core/later/Entrada.h"
#include "items/CAraCallCampos.h"
#include "melquin/melquin.h"
#include "pendrix/pendrix.h"
#include "rt/variant.h"
#include "server/CMsgDesp.h"

namespace forms {
class Form;
}

namespace items {

// An item's (or the declaration's) marks and selection rules: kept, stored in MRK and
// RGD, loaded back, and the declaration's marks derived from its items' marks.
class IMarcarDesp {
  public:
    virtual ~IMarcarDesp() = default;
    // Appends the marks to MRK and runs the Mercosur check: true when both passed.
    virtual bool ActualizaMarcas(const std::string& iddt, const std::string& nart) = 0;
    // True when no item of the open declaration certifies both PAC and ROM.
    virtual bool ControlarMarcas() = 0;
    // Appends the rules to RGD; true.
    virtual bool ActualizaReglas(const std::string& iddt, const std::string& nart) = 0;
    // The item's stored marks (rules) into Marcas (Reglas); true.
    virtual bool LoadMarcas(const std::string& iddt, const std::string& nart) = 0;
    virtual bool LoadReglas(const std::string& iddt, const std::string& nart) = 0;
    // Marcas rebuilt from the items' marks of the declaration at that date ("dd/mm/yyyy",
    // "" the operation date).
    virtual bool TransfMarcas(const std::string& iddt, const std::string& fecha) = 0;
    // Each read of an unset collection makes a new empty one; a set shares the given one
    // (nullptr: the next read makes a new one).
    virtual std::shared_ptr<melquin::IVars> Marcas() = 0;
    virtual void SetMarcas(std::shared_ptr<melquin::IVars> marcas) = 0;
    virtual std::shared_ptr<melquin::IVars> Reglas() = 0;
    virtual void SetReglas(std::shared_ptr<melquin::IVars> reglas) = 0;
};

// The events of a tariff call, answered by the host that owns the record. Every event but
// Progress passes Cancel, False when raised: a handler sets it True to stop the call,
// which then returns False. A handler not overridden (or no host at all) leaves Cancel
// False and the call goes on.
class CAraCallHost {
  public:
    virtual ~CAraCallHost() = default;
    // A step's caption and percentage (0 to 100).
    virtual void Progress(std::string& /*pCaption*/, int16_t& /*pPorcent*/) {}
    // Manual liquidations: of kind LIQM on the item; of kind LMAN through the
    // manual-liquidation control, whose inputs LoadInfoPendrix fills first.
    virtual void CallLiqM(bool& /*Cancel*/) {}
    virtual void CallLiqMan(bool& /*Cancel*/) {}
    virtual void LoadInfoPendrix(bool& /*Cancel*/) {}
    // The request loads, raised in this order: complementary information and suffixes,
    // advantages, cover block, item block, cancellations, gross income, marks.
    virtual void LoadInfoCpl(bool& /*Cancel*/) {}
    virtual void LoadVentajas(bool& /*Cancel*/) {}
    virtual void LoadItemData(bool& /*Cancel*/) {}
    virtual void LoadDDTData(bool& /*Cancel*/) {}
    virtual void LoadIngBrutos(bool& /*Cancel*/) {}
    virtual void LoadCancelaciones(bool& /*Cancel*/) {}
    // The item totals from its sub-items, before the loads.
    virtual void LoadTotals(bool& /*Cancel*/) {}
    virtual void LoadInfoMarcas(bool& /*Cancel*/) {}
};

class CAraCall : public CAraCallCampos {
  public:
    CAraCall() = default;
    // Empties the controls' inputs (ClearAllData) of the controls set, then lets go of them.
    virtual ~CAraCall();
    CAraCall(const CAraCall&) = delete;
    CAraCall& operator=(const CAraCall&) = delete;

    // ---- Object fields ----
    // The tariff control every call of the item drives; set by the host with hWnd.
    std::shared_ptr<arancel::IVedidoz> Melquin;
    // The manual-liquidation control, handed over by the host's LoadInfoPendrix.
    std::shared_ptr<pendrix::IPendrix> PendrixObj;
    // The host form that owns the tariff control's boxes (what hWnd stands for here).
    forms::Form* hWndForm = nullptr;
    // The stores behind the result properties (the CTC property is CAraCallCampos::CTC).
    std::shared_ptr<melquin::IVars> gInfoCpl;
    std::shared_ptr<melquin::IVars> gSufAra;
    std::shared_ptr<IMarcarDesp> gMarcaDesp;
    std::shared_ptr<CMsgDesp> gMsgsDeclarante;
    std::shared_ptr<melquin::IVars> GDocumentos;
    std::shared_ptr<melquin::IConcepts> gConceptos;
    std::shared_ptr<melquin::IConcepts> gBeneficios;
    std::shared_ptr<melquin::IVars> gModelos;
    std::shared_ptr<melquin::IVars> gCupos;
    // Third-agency requests of the last call (RSol); none until the first call.
    std::shared_ptr<melquin::IVars> gSito;

    // ---- Result properties ----
    // Each get stores a new empty object first when none is stored; each set stores the
    // reference given (nullptr allowed).
    std::shared_ptr<melquin::IVars> InfoCpl();
    void SetInfoCpl(std::shared_ptr<melquin::IVars> v) { gInfoCpl = std::move(v); }
    std::shared_ptr<melquin::IVars> SufAra();
    void SetSufAra(std::shared_ptr<melquin::IVars> v) { gSufAra = std::move(v); }
    // Made through NuevoMarcarDesp (fails as not available until installed).
    std::shared_ptr<IMarcarDesp> MarcaDesp();
    void SetMarcaDesp(std::shared_ptr<IMarcarDesp> v) { gMarcaDesp = std::move(v); }
    std::shared_ptr<CMsgDesp> MsgsDeclarante();
    void SetMsgsDeclarante(std::shared_ptr<CMsgDesp> v) { gMsgsDeclarante = std::move(v); }
    std::shared_ptr<melquin::IVars> Documentos();
    void SetDocumentos(std::shared_ptr<melquin::IVars> v) { GDocumentos = std::move(v); }
    std::shared_ptr<melquin::IConcepts> Conceptos();
    void SetConceptos(std::shared_ptr<melquin::IConcepts> v) { gConceptos = std::move(v); }
    std::shared_ptr<melquin::IConcepts> Beneficios();
    void SetBeneficios(std::shared_ptr<melquin::IConcepts> v) { gBeneficios = std::move(v); }
    std::shared_ptr<melquin::IVars> Modelos();
    void SetModelos(std::shared_ptr<melquin::IVars> v) { gModelos = std::move(v); }
    std::shared_ptr<melquin::IVars> Cupos();
    void SetCupos(std::shared_ptr<melquin::IVars> v) { gCupos = std::move(v); }

    // ---- Events ----
    // The host answering the events (not owned; nullptr: none, every Cancel stays False).
    void SetHost(CAraCallHost* host) { host_ = host; }
    CAraCallHost* Host() const { return host_; }

    // ---- Operations ----
    // Each raises its errors again with " - CAraCall.<operation>" added to the source.
    // The item priced on the tariff server: true; false when an event cancelled.
    virtual bool PresupuestarItem() = 0;
    // Sets Dartimponi, the taxable-moment date.
    virtual void CalcMomentoImponible() = 0;
    // Loads the cover and total fields of the declaration.
    virtual bool InitItem(std::string& iddt) = 0;
    // The result collections from the item's stored rows.
    virtual bool CargaConceptos() = 0;
    virtual bool CargaBeneficios() = 0;
    virtual bool CargaDocumentos() = 0;
    // The result collections into the item's tables.
    virtual bool ActualizaBNF() = 0;
    virtual bool ActualizaLQA() = 0;
    virtual bool ActualizaDVD() = 0;
    // The cover priced on the tariff server: True.
    virtual rt::Variant PresupuestarCaratula() = 0;
    virtual bool ActualizaInfCpl() = 0;
    virtual bool ActualizarModelos() = 0;

  protected:
    // Raises a Cancel event on the host: the Cancel it left.
    bool Raise(void (CAraCallHost::*evento)(bool&));
    void RaiseProgress(std::string caption, int16_t porcentaje);

  private:
    CAraCallHost* host_ = nullptr;
};

// A new tariff call record; installed by the tariff group.
inline later::Entrada<std::unique_ptr<CAraCall>()> NuevoAraCall{"CAraCall.New"};
// A new marks object, empty; installed by the group that builds the marks.
inline later::Entrada<std::shared_ptr<IMarcarDesp>()> NuevoMarcarDesp{"CMarcarDesp.New"};

}  // namespace items
