#include "certification/Install.h"

#include <cstdint>

#include "certification/CCtc.h"
#include "certification/CtcFnc.h"
#include "certification/FConCtc.h"
#include "certification/FPacOri.h"
#include "certification/FPacOriBus.h"
#include "certification/FPostPac.h"
#include "certification/FTrfDec.h"
#include "certification/Mercosur.h"
#include "certification/PacOriAcceso.h"
#include "certification/frmCtc.h"
#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/later/Certificados.h"
#include "core/later/FItem.h"
#include "core/later/FPostPac.h"
#include "core/later/PacOrigen.h"

namespace certification {

void Install() {
    // Each part of the group installs its entries here, one block per part.

    // The registration of provisional certificates, opened from the main window's menu in
    // its three modes; each opening starts from a fresh form.
    later::Certificados::frmCtc.Install([](int16_t pModo, forms::Form& owner) {
        frmCtc registro;
        registro.InitForm(pModo, &owner);
        if (registro.IsLoaded()) registro.Unload();
    });
    // The certificate object.
    later::CCtc::Insumos.Install([](::CCtc& c) -> CInsumos& { return Ctc::Insumos(c); });
    later::CCtc::PosNCM.Install([](::CCtc& c) { return c.PosNCM(); });
    later::CCtc::UniMed.Install([](::CCtc& c) { return c.UniMed(); });
    later::CCtc::CalculoMinIns.Install(Ctc::CalculoMinIns);
    later::CCtc::VerifInsProd.Install(Ctc::VerifInsProd);

    // The certificate line and cancellation services and the motive test.
    later::CtcFnc::CreaRsVerCtc.Install(
        [](ado::RecordsetPtr& p, ado::RecordsetPtr& r) { CtcFnc::CreaRsVerCtc(p, r); });
    later::CtcFnc::AgregaLineaVerCtc.Install(
        [](const std::string& ictc, int16_t linea, ado::Recordset& pedido) {
            CtcFnc::AgregaLineaVerCtc(ictc, linea, pedido);
        });
    later::CtcFnc::CallSdVerCtc.Install([](const std::string& cuit, const std::string& posicion,
                                           const std::string& unidad, ado::Recordset& pedido,
                                           ado::Recordset& respuesta, std::string& error) {
        return CtcFnc::CallSdVerCtc(cuit, posicion, unidad, pedido, respuesta, error);
    });
    later::CtcFnc::VerificaCtc.Install(CtcFnc::VerificaCtc);
    later::CtcFnc::VerifIngCtc.Install([](const std::string& iddt, const std::string& otro) {
        return CtcFnc::VerifIngCtc(iddt, otro);
    });

    // Reading a certificate, one cancellation and the certificate list.
    later::CtcFnc::CallSdValCtc.Install(CtcFnc::CallSdValCtc);
    later::CtcFnc::VerificaCanCtc.Install(CtcFnc::VerificaCanCtc);
    later::CtcFnc::MuestraResultadoVerCtc.Install(CtcFnc::MuestraResultadoVerCtc);
    later::CtcFnc::MarcaLineaError.Install(CtcFnc::MarcaLineaError);
    later::CtcFnc::BuscaLineaCtc.Install(CtcFnc::BuscaLineaCtc);

    // The certificate query and its detail, behind the menu and the certificate buttons.
    later::Certificados::FConCtc.Install([](forms::Form& owner) { FConCtc::Elige(owner, ""); });
    later::Certificados::EligeCtc.Install(FConCtc::Elige);

    // The transfer of an officialised declaration to the centraliser; each opening starts
    // from a fresh form.
    later::Certificados::FTrfDec.Install([](forms::Form& owner) {
        FTrfDec transferencia;
        transferencia.InitForm(&owner);
        if (transferencia.IsLoaded()) transferencia.Unload();
    });

    // The Mercosur origin rules the item form and the interface-file reader call.
    later::BatchFnc::DescPaisMercosur.Install(BatchFnc::DescPaisMercosur);
    later::BatchFnc::ValidaFormatoPACMercosur.Install(BatchFnc::ValidaFormatoPACMercosur);
    later::BatchFnc::ValidaFormatoDocMercosur.Install(BatchFnc::ValidaFormatoDocMercosur);

    // The main window's "Certificación Pac / Origen": the marks, the access check and the
    // opening of the certification form.
    later::PacOrigen::MnuCerPACORI.Install(PacOriAcceso::MnuCerPACORI_Click);
    // The certification form itself; each opening starts from a fresh form.
    later::PacOrigen::FPacOri.Install([](forms::Form& owner) {
        FPacOri certificacion;
        certificacion.Show(forms::ShowMode::Modal, &owner);
        if (certificacion.IsLoaded()) certificacion.Unload();
    });
    // Its PAC/ROM line check: the check digit and the marks that go to "sd_pac".
    later::PacOrigen::CheckPACFmtNovra.Install([](const std::string& destino) {
        return FPacOri::CheckPACFmtNovra(Globales::gAduanaActual, destino);
    });
    later::PacOrigen::ControlesPAC.Install([](forms::Form& f, const std::string& item) {
        std::string mensaje;
        return static_cast<FPacOri&>(f).ControlesPAC(mensaje, item);
    });
    // The item picker of both tabs' assignments.
    later::PacOrigen::FPacOriBus.Install([](forms::Form& f, const std::string& modo) {
        return FPacOriBus::Elige(static_cast<FPacOri&>(f), modo);
    });

    // The post-shipment cover's "Certificacion PAC/ROM": a fresh form at each opening,
    // modal over the cover; its flag is read once the form has closed.
    later::FPostPac::InitForm.Install([](forms::Form& owner) {
        FPostPac certificacion;
        try {
            certificacion.Show(forms::ShowMode::Modal, &owner);
        } catch (...) {
            if (certificacion.IsLoaded()) certificacion.Unload();
            throw;
        }
        const bool ok = certificacion.gOkPostPac;
        if (certificacion.IsLoaded()) certificacion.Unload();
        return ok;
    });
}

}  // namespace certification
