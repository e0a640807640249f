// The purge of the staged cover fields by the destination type's GEN row, the procedure
// code and the checks of the gross-income data.
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/LeeArchivo.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace {

constexpr int16_t kJurisdiccion = 2020;
constexpr int16_t kMalFormado = 9090;
constexpr int16_t kCoeficiente = 9091;
constexpr int16_t kDigito = 9092;

bool GenVigente(const std::string& tipo, ado::RecordsetPtr& gen) {
    return detail::Vigente("GEN", "ISTA", tipo, "DGENEFF", "DGENFIN", gen);
}

}  // namespace

bool DepuraCamposDDT(ado::RecordsetPtr& rs) {
    rs->SetFilter("");
    rs->MoveFirst();
    ado::RecordsetPtr gen;
    if (!GenVigente(Globales::gTipoDest, gen)) return false;
    rs->SetFilter("TABLA = 'DDT'");
    while (!rs->Eof()) {
        const std::string campo = UtilFnc::NzStr(rs->Value("CAMPO"));
        // The field stays when the GEN row has a column of its name holding a value; the
        // indicator itself is not looked at.
        bool queda = EsCampoFijoDDT(campo);
        if (!queda) {
            const auto columna = gen->Fields().IndexOf(campo);
            queda = columna && !gen->Fields()[*columna].Value().IsNull();
        }
        if (!queda) {
            rs->Delete();
            rs->UpdateBatch();
        }
        rs->MoveNext();
    }
    rs->SetFilter("");
    return true;
}

void BorraRegistrosFiltrados(ado::RecordsetPtr& rs) {
    rs->MoveFirst();
    while (!rs->Eof()) {
        rs->Delete();
        rs->UpdateBatch();
        rs->MoveNext();
    }
    rs->SetFilter("");
}

std::string DameCddtprd(const std::string& tipo) {
    ado::RecordsetPtr gen;
    if (!GenVigente(tipo, gen)) return "";
    return UtilFnc::NzStr(gen->Value("CDDTPRD"));
}

void ValidaCcibnumins(std::string& numero, bool& cancel, int16_t& mensaje) {
    cancel = false;
    mensaje = 0;
    std::string copia = numero;
    later::LeeArchivo::FormateaNroInscripcion(copia);
    if (later::LeeArchivo::ValidaFormatoNroInscripcion(copia) != 0) {
        mensaje = kMalFormado;
        cancel = true;
        return;
    }
    // The six middle digits weighted 1, 3, 9, 7, 1, 3; the office digits do not count. A
    // sign or separator the format lets through counts as 0.
    static constexpr int kPesos[6] = {1, 3, 9, 7, 1, 3};
    int suma = 0;
    for (int i = 0; i < 6; ++i) {
        const char c = copia[4 + i];
        if (c >= '0' && c <= '9') suma += (c - '0') * kPesos[i];
    }
    const int digito = (11 - suma % 11) % 10;
    if (copia[11] - '0' != digito) {
        mensaje = kDigito;
        cancel = true;
        return;
    }
    numero = copia;
}

void ValidaCdibjuris(const std::string& juris, bool& cancel, int16_t& mensaje) {
    cancel = false;
    ado::RecordsetPtr rs;
    std::string fecha;
    if (!Globales::DataBase().ValidaRefCompuestos("JRD", "CJRD", juris, "CJRDINDADH",
                                                  Globales::gCodSi, fecha, "DJRDEFF", "DJRDFIN",
                                                  rs)) {
        mensaje = kJurisdiccion;
        cancel = true;
    }
}

void ValidaQdibcoefic(const rt::Decimal& coeficiente, bool& cancel, int16_t& mensaje) {
    cancel = false;
    if (coeficiente <= rt::Decimal(0) || coeficiente > rt::Decimal(1)) {
        mensaje = kCoeficiente;
        cancel = true;
    }
}

bool EsUnicoEnColeccion(const std::string& texto, const std::vector<std::string>& coleccion) {
    int veces = 0;
    for (const std::string& item : coleccion)
        if (item == texto) ++veces;
    return veces < 2;
}

}  // namespace LeeArchivo
