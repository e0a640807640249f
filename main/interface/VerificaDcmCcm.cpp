// The checks of the cover's DCM (PAC/ROM destinations) and CCM (certificate codes)
// blocks of a read file: one error row per broken rule.
#include <map>
#include <optional>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/format.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace {

using detail::TextoCatalogo;

// One block: the values of its known fields (the last line of a field counts) and the
// errors recorded.
class Bloque {
  public:
    // Reads the block once, from the records that rs shows, so the later rules ask valores_ and
    // not the recordset. IDDT and DESARROLLO give an error for each record that carries them;
    // other names outside campos are passed over without a row.
    Bloque(ado::RecordsetPtr& rs, std::initializer_list<const char*> campos, int32_t fuente,
           const char* tabla)
        : rs_(rs), fuente_(TextoCatalogo(fuente)), tabla_(tabla) {
        rs_->MoveFirst();
        while (!rs_->Eof()) {
            const std::string campo = UtilFnc::NzStr(rs_->Value("CAMPO"));
            item_ = UtilFnc::NzStr(rs_->Value("ITEM"));
            if (campo == "IDDT")
                Error(9187, TextoCatalogo(9187) + tabla_);
            else if (campo == "DESARROLLO")
                Error(9188, TextoCatalogo(9188) + tabla_);
            else
                for (const char* c : campos)
                    if (campo == c) valores_[campo] = UtilFnc::NzStr(rs_->Value("VALOR"));
            rs_->MoveNext();
        }
        rs_->MoveFirst();
        // The rules after the walk report under the first record's item, not the last one read.
        item_ = rs_->Eof() ? "" : UtilFnc::NzStr(rs_->Value("ITEM"));
    }

    // nullopt means that no record had the field. A record with an empty VALOR counts as present
    // and returns an empty string, so the tests for a missing field do not catch it.
    std::optional<std::string> Valor(const char* campo) const {
        auto it = valores_.find(campo);
        if (it == valores_.end()) return std::nullopt;
        return it->second;
    }
    // A number: an error row with the number's text (empty for -9999).
    void Error(int32_t numero, const std::string& descripcion) {
        AgregaError(item_, fuente_, numero == 0 ? "" : std::to_string(numero), descripcion);
        limpio_ = false;
    }
    void Error(const std::string& descripcion) { Error(0, descripcion); }
    // NART must be there and denote item zero.
    void Nivel() {
        const auto nart = Valor("NART");
        if (!nart)
            Error(9189, TextoCatalogo(9189) + tabla_);
        else if (!EsItemCero(*nart))
            Error(9190, TextoCatalogo(9190) + tabla_);
    }
    bool Limpio() const { return limpio_; }

    static bool EsNumerico(const std::string& v) { return rt::IsNumeric(v); }

  private:
    static bool EsItemCero(const std::string& v) {
        // The numeric test comes first so that other text does not reach ParseRegionalNumber. "0"
        // and "0000" both format to "0000"; "1" gives "0001" and fails.
        return EsNumerico(v) && rt::Format(rt::ParseRegionalNumber(v), "0000") == "0000";
    }

    // A reference to the caller's recordset, which must outlive this object; the constructor moves
    // its position.
    ado::RecordsetPtr& rs_;
    std::string fuente_;
    std::string tabla_;
    std::string item_;
    std::map<std::string, std::string> valores_;
    bool limpio_ = true;
};

}  // namespace

// Each rule records its row and goes on, so one pass can list several errors. The rule that joins
// two fields, the format of CIDCM for its country, runs only when both are present and the country
// has a description.
bool VerificaDCM(ado::RecordsetPtr& rs) {
    Bloque b(rs, {"NART", "CIDCM", "CDCMNART", "CDCMPAYPAC", "CDCMUNTEST", "QDCMUNTEST"}, 9183,
             " DCM.");
    b.Nivel();
    const auto cidcm = b.Valor("CIDCM");
    if (!cidcm) b.Error(9184, TextoCatalogo(9184));
    if (const auto nart = b.Valor("CDCMNART")) {
        if (!Bloque::EsNumerico(*nart))
            b.Error(9191, TextoCatalogo(9191) + " Valor erroneo= " + *nart);
    } else {
        b.Error(9185, TextoCatalogo(9185));
    }
    if (const auto pais = b.Valor("CDCMPAYPAC")) {
        if (later::BatchFnc::DescPaisMercosur(*pais).empty()) {
            b.Error(9159, TextoCatalogo(9159) + ". Campo = CDCMPAYPAC , valor erroneo = " + *pais);
        } else if (cidcm) {
            std::string error;
            if (!later::BatchFnc::ValidaFormatoPACMercosur(*cidcm, *pais, error))
                b.Error(error + ". Campo CIDCM, valor = " + *cidcm);
        }
    } else {
        b.Error(9186, TextoCatalogo(9186));
    }
    const auto unidad = b.Valor("CDCMUNTEST");
    // Missing and non-numeric units share this row. Only a numeric one is looked up in UMM, where
    // it must be valid at the operation date.
    if (!unidad || !Bloque::EsNumerico(*unidad)) {
        b.Error(". Campo CDCMUNTEST valor obligatorio.");
    } else {
        ado::RecordsetPtr umm;
        if (!detail::Vigente("UMM", "CUMMUNTMSR", *unidad, "DUMMEFF", "DUMMFIN", umm))
            b.Error(". Campo CDCMUNTEST inválido.");
    }
    if (const auto cantidad = b.Valor("QDCMUNTEST")) {
        // The order matters: only text known to be numeric is parsed. "0" and "-1" are refused,
        // "1" passes.
        if (!Bloque::EsNumerico(*cantidad) || rt::ParseRegionalNumber(*cantidad) <= rt::Decimal(0))
            b.Error(
                ". Campo QDCMUNTEST inválido, debe ser un número mayor que cero. Valor erroneo= " +
                *cantidad);
    } else {
        b.Error(". Campo QDCMUNTEST valor obligatorio.");
    }
    return b.Limpio();
}

// Beyond the level, only CCCM is compared with a list; MCCM and CCCMNART must merely have a
// record.
bool VerificaCCM(ado::RecordsetPtr& rs) {
    Bloque b(rs, {"NART", "CCCM", "MCCM", "CCCMNART"}, 9192, " CCM.");
    b.Nivel();
    if (const auto codigo = b.Valor("CCCM")) {
        ado::RecordsetPtr lista;
        // A false answer is reported in place of 9195, since there is then no list to compare the
        // code with.
        if (!Globales::DataBase().GetRs(
                "SELECT CPTRNAT, LPTRNAT FROM PTR WHERE CTPT = 'CCMLST' ORDER BY CPTRNAT", lista)) {
            b.Error("Error al ejecutar Select en PTR");
        } else {
            bool esta = false;
            for (; !lista->Eof(); lista->MoveNext())
                if (UtilFnc::NzStr(lista->Value("CPTRNAT")) == *codigo) esta = true;
            if (!esta) b.Error(9195, TextoCatalogo(9195) + "Campo CCCM, valor =" + *codigo);
        }
    } else {
        b.Error(9193, TextoCatalogo(9193));
    }
    if (!b.Valor("MCCM")) b.Error(9194, TextoCatalogo(9194));
    if (!b.Valor("CCCMNART")) b.Error(". Campo CCCMNART obligatorio.");
    return b.Limpio();
}

}  // namespace LeeArchivo
