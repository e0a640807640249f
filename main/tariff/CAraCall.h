#pragma once
// The tariff call record of one item or of the cover (item "0000"): the item budget and
// its answers, the amount conversions and taxable moment, the item's stored results, the
// cover-level call and the liquidation models. Hosts hold it as an items::CAraCall.
#include <memory>
#include <string>

#include "items/CAraCall.h"
#include "melquin/melquin.h"

namespace tariff {

class CAraCall : public items::CAraCall {
  public:
    CAraCall();

    bool PresupuestarItem() override;
    void CalcMomentoImponible() override;
    bool InitItem(std::string& iddt) override;
    bool CargaConceptos() override;
    bool CargaBeneficios() override;
    bool CargaDocumentos() override;
    bool ActualizaBNF() override;
    bool ActualizaLQA() override;
    bool ActualizaDVD() override;
    rt::Variant PresupuestarCaratula() override;
    bool ActualizaInfCpl() override;
    bool ActualizarModelos() override;

  protected:
    // ---- The item call and its answers ----
    bool ExecVedidoz();
    bool FillAraMem();
    bool GetAraMem();
    bool GetInfoAraItem();
    bool GetInfoAraConcepts();
    bool GetPendrixInfo();
    bool CallLiqM_LMan();
    bool GetInfoAraDocs();
    bool GetInfoSIto();
    bool GetInfoAraRgd();
    // ---- Amounts ----
    bool MontosVedidoz();
    bool MontosVedidozPrg();
    // ---- Liquidation models ----
    bool TratarModelos();
    std::shared_ptr<melquin::IVar> FindNextModel(int16_t numero);
    bool AplicarModelo(const std::shared_ptr<melquin::IVar>& modelo,
                       const std::shared_ptr<melquin::IConcepts>& anteriores);
    bool PresupuestarModelo(int16_t numero);
    bool LoadInfoModel(int16_t numero);
    bool ExecVedidozMod(int16_t numero);
    bool FillAraMemMod(int16_t numero);
    bool GetInfoAraMod();
    bool CalcLiqModelos(const std::shared_ptr<melquin::IConcepts>& anteriores,
                        const std::string& modelo, const std::string& motivo,
                        std::shared_ptr<melquin::IConcepts>& resultado, const std::string& fecha);

    // The tariff control; raises 91 when the host set none.
    arancel::IVedidoz& Control();

    // The number of the last model applied ("0" before any).
    std::shared_ptr<melquin::IVar> gModeloActual;
};

// Set before the first call's dialogue; the next reading of item messages starts afresh.
inline bool gReiniciarMsgs = false;

// Helpers the record's parts share.
namespace aracall {
std::string Texto(const melquin::Text& t);
// A raised error of the record itself: -9999 with its step as the source.
[[noreturn]] void Falla(const std::string& fuente, const std::string& descripcion);
// A refusal by message number (the text of the catalogue) with its step as the source.
[[noreturn]] void FallaMensaje(const std::string& numero, long porDefecto,
                               const std::string& fuente);
// One rate lookup of a value component ("FOB", "FLETE", "SEGURO") into the liquidation
// currency at the operation date, silent; a failure raises -9999 with the source
// "CalculoCotizacion[component]" and the lookup's text (followed by " [component]" when
// conSufijo).
void Convierte(const std::string& desde, const std::string& liq, const rt::Decimal& monto,
               const std::string& impExp, const char* componente, bool conSufijo,
               rt::Decimal& convertido, rt::Decimal& tasa);
// The text as a 16-bit whole number; type mismatch (13) when it is none.
int16_t Entero16(const std::string& texto);
}  // namespace aracall

}  // namespace tariff
