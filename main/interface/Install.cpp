#include "interface/Install.h"

#include "core/later/LeeArchivo.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"

namespace interface {

void Install() {
    namespace l = later::LeeArchivo;
    l::EsNumeroValido.Install(LeeArchivo::EsNumeroValido);
    l::ValidaAjuDed.Install(LeeArchivo::ValidaAjuDed);
    l::ValidaAjuInc.Install(LeeArchivo::ValidaAjuInc);
    l::ValidaPorcen.Install(LeeArchivo::ValidaPorcen);
    l::ValidaCddtBurdst.Install(LeeArchivo::ValidaCddtBurdst);
    l::ValidaCddtdevass.Install(LeeArchivo::ValidaCddtdevass);
    l::ValidaCddtdevfle.Install(LeeArchivo::ValidaCddtdevfle);
    l::ValidaCddtdevfob.Install(LeeArchivo::ValidaCddtdevfob);
    l::ValidaCddtincote.Install(LeeArchivo::ValidaCddtincote);
    l::ValidaCddtiva.Install(LeeArchivo::ValidaCddtiva);
    l::ValidaCddtpaidst.Install(LeeArchivo::ValidaCddtpaidst);
    l::ValidaCddtmot.Install(LeeArchivo::ValidaCddtmot);
    l::ValidaDddtdjv.Install(LeeArchivo::ValidaDddtdjv);
    l::ValidaMddtass.Install(LeeArchivo::ValidaMddtass);
    l::ValidaMddtfle.Install(LeeArchivo::ValidaMddtfle);
    l::ValidaMddtfob.Install(LeeArchivo::ValidaMddtfob);
    l::ValidaIsta.Install(LeeArchivo::ValidaIsta);
    l::ValidaIdal.Install(LeeArchivo::ValidaIdal);
    l::ValidaNddtimmioe.Install(LeeArchivo::ValidaNddtimmioe);
    l::ValidaCzcp.Install(LeeArchivo::ValidaCzcp);
    l::ValidaMcpl.Install(LeeArchivo::ValidaMcpl);
    l::LecturaArchivo.Install([](forms::Form& principal, const std::string& ruta) {
        LeeArchivo::LecturaArchivo(principal, ruta);
    });
    l::EsAduanaVinculada.Install(LeeArchivo::EsAduanaVinculada);
    l::FormateaNroInscripcion.Install(LeeArchivo::FormateaNumIns);
    l::ValidaFormatoNroInscripcion.Install(LeeArchivo::ValidaFormatoNumIns);
    l::ValidaCmotaut.Install(LeeArchivo::ValidaCmotaut);
    l::ValidaQddtregsus.Install(LeeArchivo::ValidaQddtregsus);
    l::CallCtrVrs.Install(LeeArchivo::CallCtrVrs);
    l::VerificaItems.Install(LeeArchivo::VerificaItems);
    l::VerificaCPL.Install(LeeArchivo::VerificaCPL);
    l::VerificaDVD.Install(LeeArchivo::VerificaDVD);
    l::VerificaCaratulaIngBrutos.Install([](ado::RecordsetPtr& rs) {
        bool ok = true;
        LeeArchivo::VerificaIngBrutos(rs, ok);
        return ok;
    });
    l::VerificaCaratulaBultos.Install([](ado::RecordsetPtr& rs) {
        bool ok = true;
        LeeArchivo::VerificaBultos(rs, ok);
        return ok;
    });
    l::VerificaCaratulaCertificados.Install([](ado::RecordsetPtr& rs) {
        bool ok = true;
        LeeArchivo::VerificaCertificados(rs, ok);
        return ok;
    });
    // The jurisdictions alone, in the mode the staged condition and registration call for.
    l::VerificaCaratulaJurisdicciones.Install([](ado::RecordsetPtr& rs) {
        bool ok = true;
        std::string condicion, inscripcion;
        for (const auto& r : LeeArchivo::detail::Registros(rs)) {
            if (r.tabla == "CIB" && r.campo == "CCIBEXENTO" && condicion.empty())
                condicion = r.valor;
            if (r.tabla == "CIB" && r.campo == "CCIBINSCON" && inscripcion.empty())
                inscripcion = r.valor;
        }
        if (condicion == "S" && (inscripcion == "N" || inscripcion == "S"))
            LeeArchivo::VerificaJurisdicciones(rs,
                                               inscripcion == "N"
                                                   ? LeeArchivo::ModoJurisdicciones::Unica
                                                   : LeeArchivo::ModoJurisdicciones::Convenio,
                                               ok);
        return ok;
    });
    l::ValidaCddtfacpag.Install(
        [](const std::string& valor, bool& cancel, ICaratula* form, std::string& mensaje) {
            cancel = false;
            if (!LeeArchivo::ValidaCddtfacpag(valor))
                LeeArchivo::detail::Rechaza(510, "", cancel, form, mensaje);
        });
}

}  // namespace interface
