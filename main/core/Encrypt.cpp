#include "core/Encrypt.h"

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"

namespace Encrypt {

bool GetPtrPorNat(const std::string& grupo, const std::string& codigo, int16_t& opcion,
                  std::string& descripcion) {
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs(
            "SELECT aptr, lptrnat FROM PTR WHERE ctpt = ? AND cptrnat = ? ORDER BY aptr",
            {rt::Variant(grupo), rt::Variant(codigo)}, rs)) {
        return false;
    }
    opcion = rs->Value("aptr").ToInteger();
    descripcion = UtilFnc::NzStr(rs->Value("lptrnat"));
    return true;
}

bool GetPtrPorNum(const std::string& grupo, int16_t opcion, std::string& codigo,
                  std::string& descripcion) {
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = ? AND aptr = ?",
                                    {rt::Variant(grupo), rt::Variant(opcion)}, rs)) {
        return false;
    }
    codigo = UtilFnc::NzStr(rs->Value("cptrnat"));
    descripcion = UtilFnc::NzStr(rs->Value("lptrnat"));
    return true;
}

}  // namespace Encrypt
