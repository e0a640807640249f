#pragma once
// FPacOri ("CERTIFICACION PAC/ORIGEN"): the export documents (tab 0, table CCM) and the
// PAC/ROM lines (tab 1, table DCM) of the open declaration (Globales::gIddt). The two lists
// are the working copy of the tables from loading until "Aceptar", which checks both tabs
// and rewrites CCM, MMC and DCM in one transaction; it sets Globales::gPacOri to "S".
// "Cancelar" writes nothing and leaves the flag "N".
//
// A tab takes part only when enabled at loading: tab 0 when an item carries a certificate
// mark (MenuFnc::ExisteMarcaCcm), tab 1 when one carries an active PAC/ROM mark
// (MenuFnc::ExisteMarcaPacRom).
#include <cstdint>
#include <string>
#include <vector>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/tabstrip.h"

namespace certification {

// Which tab opened the item picker: "1" export documents, "2" PAC/ROM.
inline std::string gModoPacOriBus;
inline std::string& gTipoAsignacion = gModoPacOriBus;

class FPacOri : public forms::Form {
  public:
    FPacOri();

    // ---- Shell ----
    void Form_Load();
    void CargarCcm();
    void CargarDcm();
    // Rewrite the declaration's rows from the lists; one transaction each, joining the
    // caller's. A line whose item names no item of the declaration raises.
    void GrabarCcm();
    void GrabarCCM() { GrabarCcm(); }
    void GrabarDCM();
    void GrabarDcm() { GrabarDCM(); }
    // The acceptance checks of the lists; true when they pass, else false with the message.
    // The export documents' check writes the item within the document back into the list
    // as the country's rule gives it.
    bool ValidaSolapaDocumentos(std::string& mensaje);
    bool ValidaDocumentosExp(std::string& mensaje) { return ValidaSolapaDocumentos(mensaje); }
    bool ValidaSolapaPAC(std::string& mensaje);
    bool ValidaAsignacionPAC(std::string& mensaje) { return ValidaSolapaPAC(mensaje); }
    bool ValidaValoresMMC(std::string& mensaje);
    bool ValidaMarcasPAC(std::string& mensaje) { return ValidaValoresMMC(mensaje); }
    bool ValidaUnidadesPAC(std::string& mensaje);
    bool ValidaCantidadesPAC(std::string& mensaje);
    void AceptarForm_Click();
    void CancelarForm_Click();

    // ---- Export documents ----
    bool ValidaCodigo(const std::string& codigo, std::string& errorNumber);
    bool ValidaNartext_PAC(const std::string& item, std::string& errorNumber);
    bool lineaDup(const std::string& item, const std::string& codigo, const std::string& valor,
                  const std::string& itemDE);
    void aceptar_Click();
    void Suprimir_Click();
    void cmdAsignar_Click();
    void cmdDesasignar_Click();
    void lstDATOS_DblClick();

    // ---- PAC/ROM ----
    bool ValidaNartext_PACMRC(const std::string& item, std::string& errorNumber);
    bool lineaDupPAC(const std::string& item, const std::string& destino,
                     const std::string& itemPacRom, const std::string& pais);
    // The destination check; shows its box and answers false on a refusal.
    bool ValidaDestino(const std::string& destino, const std::string& pais);
    void aceptarPAC_Click();
    void suprimirPAC_Click();
    void cmdAsignarPAC_Click();
    void cmdDesasignarPAC_Click();
    void LstPAC_DblClick();

    // ---- Line check ----
    // The check digit of an Argentine destination identifier: 0 when its last character is
    // no digit, 1 when the digit is right, -1 when wrong. The office takes no part.
    static int16_t CheckPACFmtNovra(const std::string& aduana, const std::string& destino);
    // True when the tab's PAC/ROM line may enter the list for that item ("0000"); a refusal
    // has been shown when false comes back. `mensaje` is left as it is.
    bool ControlesPAC(std::string& mensaje, const std::string& item);
    // "sd_pac" for the tab's line with that kind ("CCPAC" or "CCROM"): true when accepted.
    bool SrvSdPac(const std::string& clase);

    // ---- Item fields and sorting ----
    void lstDatos_ColumnClick(const forms::ColumnHeader& columna);
    void LstPAC_ColumnClick(const forms::ColumnHeader& columna);
    void AcUEst_BeforeList(std::string& conexion, std::string& sql, int16_t& colSel,
                           int16_t& colDesc, std::vector<dorquin::HFColList>& cols);
    void AcUEst_ValidateText(bool& cancel);
    void AcUEst_Validate(bool& cancel);
    // The unit against the item's declared unit; `aceptable` receives the verdict.
    void ValidaUnidadEst(bool& aceptable);
    void AcNartextPAC_BeforeList(std::string& conexion, std::string& sql, int16_t& colSel,
                                 int16_t& colDesc, std::vector<dorquin::HFColList>& cols);

    // ---- Controls ----
    forms::TabStrip& SSTab1 = Add<forms::TabStrip>("SSTab1", {120, 120, 10935, 5535});

    // Tab 0, "DOCUMENTOS EXPORTACION".
    forms::Label& lblNartext =
        AddToPage<forms::Label>(SSTab1, 0, "lblNartext", {240, 600, 1500, 255});
    dorquin::Dorquin& AcNartext =
        AddToPage<dorquin::Dorquin>(SSTab1, 0, "AcNartext", {1800, 540, 1200, 315});
    forms::Label& lblCodigo =
        AddToPage<forms::Label>(SSTab1, 0, "lblCodigo", {3240, 600, 900, 255});
    dorquin::Dorquin& AcCodigo =
        AddToPage<dorquin::Dorquin>(SSTab1, 0, "AcCodigo", {4200, 540, 1200, 315});
    forms::Label& lblValor = AddToPage<forms::Label>(SSTab1, 0, "lblValor", {240, 1020, 1500, 255});
    dorquin::Dorquin& AcValor =
        AddToPage<dorquin::Dorquin>(SSTab1, 0, "AcValor", {1800, 960, 3600, 315});
    forms::Label& lblItemDE =
        AddToPage<forms::Label>(SSTab1, 0, "lblItemDE", {5640, 1020, 1800, 255});
    dorquin::Dorquin& AcItemDE =
        AddToPage<dorquin::Dorquin>(SSTab1, 0, "AcItemDE", {7500, 960, 2000, 315});
    forms::ListView& lstDATOS =
        AddToPage<forms::ListView>(SSTab1, 0, "lstDATOS", {240, 1440, 8700, 3855});
    forms::CommandButton& aceptar =
        AddToPage<forms::CommandButton>(SSTab1, 0, "aceptar", {9120, 1440, 1575, 375});
    forms::CommandButton& Suprimir =
        AddToPage<forms::CommandButton>(SSTab1, 0, "Suprimir", {9120, 1920, 1575, 375});
    forms::CommandButton& cmdAsignar =
        AddToPage<forms::CommandButton>(SSTab1, 0, "cmdAsignar", {9120, 2400, 1575, 375});
    forms::CommandButton& cmdDesasignar =
        AddToPage<forms::CommandButton>(SSTab1, 0, "cmdDesasignar", {9120, 2880, 1575, 375});

    // Tab 1, "CERTIFICADO PAC/ROM".
    forms::Label& lblNartextPAC =
        AddToPage<forms::Label>(SSTab1, 1, "lblNartextPAC", {240, 600, 1500, 255});
    dorquin::Dorquin& AcNartextPAC =
        AddToPage<dorquin::Dorquin>(SSTab1, 1, "AcNartextPAC", {1800, 540, 1200, 315});
    forms::Label& lblDest = AddToPage<forms::Label>(SSTab1, 1, "lblDest", {3240, 600, 1800, 255});
    dorquin::Dorquin& acDest =
        AddToPage<dorquin::Dorquin>(SSTab1, 1, "acDest", {5100, 540, 2400, 315});
    forms::Label& lblItem = AddToPage<forms::Label>(SSTab1, 1, "lblItem", {7620, 600, 1200, 255});
    dorquin::Dorquin& AcItem =
        AddToPage<dorquin::Dorquin>(SSTab1, 1, "AcItem", {8880, 540, 1800, 315});
    forms::Label& lblPais = AddToPage<forms::Label>(SSTab1, 1, "lblPais", {240, 1020, 1500, 255});
    dorquin::Dorquin& AcPais =
        AddToPage<dorquin::Dorquin>(SSTab1, 1, "AcPais", {1800, 960, 1200, 315});
    forms::Label& lblUEst = AddToPage<forms::Label>(SSTab1, 1, "lblUEst", {3240, 1020, 1800, 255});
    dorquin::Dorquin& AcUEst =
        AddToPage<dorquin::Dorquin>(SSTab1, 1, "AcUEst", {5100, 960, 1200, 315});
    forms::Label& lblCEst = AddToPage<forms::Label>(SSTab1, 1, "lblCEst", {6540, 1020, 1500, 255});
    dorquin::Dorquin& AcCEst =
        AddToPage<dorquin::Dorquin>(SSTab1, 1, "AcCEst", {8100, 960, 2580, 315});
    forms::ListView& LstPAC =
        AddToPage<forms::ListView>(SSTab1, 1, "LstPAC", {240, 1440, 8700, 3855});
    forms::CommandButton& aceptarPAC =
        AddToPage<forms::CommandButton>(SSTab1, 1, "aceptarPAC", {9120, 1440, 1575, 375});
    forms::CommandButton& suprimirPAC =
        AddToPage<forms::CommandButton>(SSTab1, 1, "suprimirPAC", {9120, 1920, 1575, 375});
    forms::CommandButton& cmdAsignarPAC =
        AddToPage<forms::CommandButton>(SSTab1, 1, "cmdAsignarPAC", {9120, 2400, 1575, 375});
    forms::CommandButton& cmdDesasignarPAC =
        AddToPage<forms::CommandButton>(SSTab1, 1, "cmdDesasignarPAC", {9120, 2880, 1575, 375});

    forms::CommandButton& AceptarForm =
        Add<forms::CommandButton>("AceptarForm", {7920, 5820, 1455, 375});
    forms::CommandButton& CancelarForm =
        Add<forms::CommandButton>("CancelarForm", {9600, 5820, 1455, 375});

  private:
    void ConectaEventos();
    void ConectaDocumentos();
    void ConectaPac();
    void ConectaItems();
    void PreparaDocumentos(bool habilitada);
    void PreparaPac(bool habilitada);
    void LimpiaDocumentos();
    void LimpiaPac();
    // The mark check of the export documents for an item and a line's code and number;
    // shows its box and answers false on a refusal.
    bool ControlaMarcaDoc(const std::string& item, const std::string& codigo,
                          const std::string& valor, const std::string& pais);
    // The item's country of provenance (CARTPAYPRC), "" when none.
    std::string PaisItem(const std::string& item);
    void Foco(forms::Control& c);
};

}  // namespace certification
