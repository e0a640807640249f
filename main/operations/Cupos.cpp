#include "operations/Cupos.h"

#include <vector>

#include "core/Catalogo.h"
#include "core/later/SrvBuf.h"
#include "items/ItemDb.h"
#include "melquin/melquin.h"
#include "rt/error.h"
#include "rt/variant.h"
#include "server/TekalSrv.h"

namespace Cupos {
namespace {

constexpr const char* kOrigen = "Cupos.ZurCallSrv";

std::string Texto(const melquin::Text& t) {
    return t.value_or("");
}

}  // namespace

// Request, line 0: name and value of the first variable, of the second (only when there
// are exactly two), unit, quantity and FOB (2 decimals, "."), importer's CUIT, broker's
// CUIT, position, import/export code.
// Reply: line 0 the status (field 1 a refusal's text); lines 1 and 2 the first and the
// second quota: code, description, agreement.
bool ControlCupos(const std::shared_ptr<melquin::IVars>& cupos, std::string& cupoV,
                  std::string& descCupoV, std::string& cupoL, std::string& descCupoL,
                  std::string& codAcu, std::string& codAcuV, const std::string& unidad,
                  const rt::Decimal& cantidad, const rt::Decimal& fob, const std::string& cuitImp,
                  const std::string& cuitDespachante, const std::string& posicion,
                  const std::string& impExp) {
    return rt::Extending("Cupos.ControlCupos", [&] {
        for (std::string* r : {&cupoV, &descCupoV, &cupoL, &descCupoL, &codAcu, &codAcuV})
            r->clear();
        const int32_t cuenta = cupos ? cupos->Count() : 0;
        if (cuenta == 0) return true;

        auto buf = later::NewSrvBuf();
        buf->Clear();
        const auto primera = cupos->Item(rt::Variant(int32_t{0}));
        std::string nombre2, valor2;
        if (cuenta == 2) {
            const auto segunda = cupos->Item(rt::Variant(int32_t{1}));
            nombre2 = Texto(segunda->Name());
            valor2 = Texto(segunda->Value());
        }
        const std::vector<std::string> linea = {Texto(primera->Name()),
                                                Texto(primera->Value()),
                                                nombre2,
                                                valor2,
                                                unidad,
                                                ItemDb::FormatoDecimal(rt::Variant(cantidad), 2),
                                                ItemDb::FormatoDecimal(rt::Variant(fob), 2),
                                                cuitImp,
                                                cuitDespachante,
                                                posicion,
                                                impExp};
        for (size_t f = 0; f < linea.size(); ++f)
            buf->SetField(0, static_cast<int16_t>(f), linea[f]);

        std::string silencio = "0";
        if (!TekalSrv::SendSrv("sd_valcupos", *buf, silencio))
            rt::Raise(16, kOrigen, Catalogo::GetMensaje(16));
        const std::string estado = buf->GetField(0, 0);
        if (estado.empty() || estado == "!OK" || estado == "ERR") {
            // A line 0 of one field has no text of its own: message 15 stands for it.
            std::string texto;
            try {
                texto = buf->GetField(0, 1);
            } catch (const rt::Error&) {
                texto = Catalogo::GetMensaje(15);
            }
            rt::Raise(-9999, kOrigen, texto);
        }
        cupoV = buf->GetField(1, 0);
        descCupoV = buf->GetField(1, 1);
        codAcuV = buf->GetField(1, 2);
        cupoL = buf->GetField(2, 0);
        descCupoL = buf->GetField(2, 1);
        codAcu = buf->GetField(2, 2);
        return true;
    });
}

}  // namespace Cupos
