// The staging set of a read file, the fixed cover fields and the reader's error list.
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "interface/LeeArchivo.h"

namespace LeeArchivo {

namespace {

ado::RecordsetPtr gRsErrores;

}  // namespace

void CreaRsArchivo(ado::RecordsetPtr& rs) {
    rs = ado::Recordset::Create();
    auto& f = rs->Fields();
    f.Append("TABLA", ado::adVarChar, 10);
    f.Append("CAMPO", ado::adVarChar, 20);
    f.Append("VALOR", ado::adVarChar, 200);
    f.Append("LINEA", ado::adVarChar, 10);
    f.Append("BLOQUE", ado::adInteger);
    f.Append("ITEM", ado::adInteger);
    f.Append("TIPO", ado::adInteger);
    rs->Open();
}

bool EsCampoFijoDDT(const std::string& campo) {
    for (const char* fijo : {"CDDTBUR", "CDDTIVA", "IEXT"})
        if (campo == fijo) return true;
    return false;
}

void AgregaError(const std::string& item, const std::string& source, const std::string& numero,
                 const std::string& descripcion) {
    if (!gRsErrores) UtilFnc::CreaRsErrores(gRsErrores);
    const int32_t n = numero.empty() ? -9999 : rt::Variant(numero).ToLong();
    UtilFnc::AgregaError(gRsErrores, n, source, descripcion, item, item);
}

ado::RecordsetPtr& RsErrores() {
    return gRsErrores;
}

void LiberaErrores() {
    gRsErrores.reset();
}

int MuestraMensaje(const std::string& prompt, int botones, const std::string& titulo) {
    return static_cast<int>(forms::MsgBox(prompt, botones, titulo));
}

}  // namespace LeeArchivo
