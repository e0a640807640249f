// Manifest titles and lines as the packages code uses them: the work record set of
// manifest lines, the checks of a chosen title and its fraction, the quantity and
// weight to affect for each line, and the check of one package line of an interface
// file.
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/ItemDb.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "tables/TipoDest.h"
#include "tables/TiposDestino.h"

namespace BCompartido {

namespace {

std::string Txt(ado::Recordset& rs, const char* campo) {
    return UtilFnc::NzStr(rs.Value(campo));
}

rt::Decimal Dec(ado::Recordset& rs, const char* campo) {
    return UtilFnc::NzDec(rs.Value(campo));
}

int16_t Opcion(const char* grupo, const std::string& codigo) {
    return Globales::DataBase().NatPtr(grupo, codigo);
}

// A number as the broker reads it (regional separators).
std::string Numero(const rt::Decimal& d) {
    return rt::Variant(d).ToString();
}

// The filter text of one fraction; the values' apostrophes are doubled.
std::string FiltroFraccion(const std::string& numero, const std::string& letra) {
    return "NTITNUMFRA = '" + UtilFnc::DobleComilla(rt::Variant(numero)) + "' AND CTITLTCFRA = '" +
           UtilFnc::DobleComilla(rt::Variant(letra)) + "'";
}

// The destination type in course belongs to the parameter group.
bool EnGrupo(const char* grupo) {
    std::string gr1;
    return later::ItemDb::ExistePtr(grupo, Globales::gTipoDest, "", gr1, 0);
}

// Two quantities as the original compared them: as texts when both are texts, else
// as numbers.
bool MismaCantidad(const rt::Variant& a, const rt::Variant& b) {
    if (a.IsString() && b.IsString()) return a.ToString() == b.ToString();
    return UtilFnc::NzDec(a) == UtilFnc::NzDec(b);
}

}  // namespace

void CreaRsLineas(ado::RecordsetPtr& lineas) {
    lineas = ado::Recordset::Create();
    ado::Fields& f = lineas->Fields();
    f.Append("cldsnatemb", ado::adVarChar, 2);
    f.Append("nldsnbrpar", ado::adBigInt);
    f.Append("nldsnbrcls", ado::adBigInt);
    f.Append("nldsmsrbrt", ado::adDouble);
    f.Append("tldsuntmsr", ado::adVarChar, 2);
    f.Append("lldsnumcls", ado::adVarChar, 100);
    f.Append("nldsdspded", ado::adBigInt);
    f.Append("tldsext", ado::adVarChar, 1);
    f.Append("nldsnumlin", ado::adBigInt);
    f.Append("nldsfalsob", ado::adBigInt);
    f.Append("cant_total", ado::adDouble);
    f.Append("peso_total", ado::adDouble);
    f.Append("sob_total", ado::adDouble);
    lineas->SetCursorLocation(ado::adUseClient);
    lineas->Open({}, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic);
}

bool VerifFraccion(ado::Recordset& titulos) {
    titulos.SetFilter(
        rt::Variant(FiltroFraccion(Txt(titulos, "Ntitnumfra"), Txt(titulos, "Ctitltcfra"))));
    bool decide = false;
    for (; !titulos.Eof() && !decide; titulos.MoveNext()) {
        const std::string ind = Txt(titulos, "ttitindcie");
        if (ind != Globales::gCodNo && Txt(titulos, "ctiteta") == Globales::gCodSi)
            decide = true;
        else if (ind == Globales::gCodNo && Opcion("ETADSO", Txt(titulos, "cdsoeta")) != 6)
            decide = true;
    }
    titulos.SetFilter(rt::Variant(int32_t{ado::adFilterNone}));
    return decide;
}

bool FraccionEnOtraDec(const std::string& titulo, ado::Recordset& titulos) {
    const std::string numero = Txt(titulos, "Ntitnumfra");
    const std::string letra = Txt(titulos, "Ctitltcfra");
    if (numero.empty() && letra.empty()) return false;
    const rt::Variant anterior = titulos.Filter();
    titulos.SetFilter(rt::Variant(int32_t{ado::adFilterNone}));
    titulos.SetFilter(rt::Variant(FiltroFraccion(numero, letra) + " AND ITITDECPER <> '" +
                                  UtilFnc::DobleComilla(rt::Variant(titulo)) + "'"));
    const bool otra = titulos.RecordCount() > 0;
    titulos.SetFilter(rt::Variant(int32_t{ado::adFilterNone}));
    titulos.SetFilter(anterior);
    return otra;
}

bool TituloHabilitado(ado::Recordset& titulos, std::string& candso,
                      const std::string& procedimiento, std::string& siNo, int32_t& mensaje) {
    CDataBase& db = Globales::DataBase();
    const std::string& tipo = Globales::gTipoDest;
    std::string fecha;
    ado::RecordsetPtr sta;
    if (!db.ValidaRef("STA", "ISTA", tipo, fecha, "DSTAEFF", "DSTAFIN", sta)) {
        mensaje = 200;
        return false;
    }
    const int16_t impexp = Opcion("IMPEXP", Txt(*sta, "cstaimpexp"));
    candso = Txt(*sta, "cstacandso");
    sta->Close();
    if (impexp == -1) {
        mensaje = 205;
        return false;
    }
    const bool zf = UtilFnc::EsZFTipo1(tipo, db.OperDate());
    const int16_t proc = Opcion("PROCDDT", procedimiento);
    const std::string& si = Globales::gCodSi;
    const std::string& no = Globales::gCodNo;
    if (impexp == 0) {
        const int16_t etapa = Opcion("ETADSO", Txt(titulos, "cdsoeta"));
        auto refusa = [&](int32_t numero) {
            mensaje = numero;
            return false;
        };
        if (etapa == 1) return refusa(203);
        if (etapa == 4 || etapa == 5 || etapa == 6) return refusa(202);
        if (etapa == 7 || etapa == 8 || etapa == 10) return refusa(204);
        if (proc == 1 && !zf && Txt(titulos, "haytraslado") == si &&
            Txt(titulos, "etatraslado") == no) {
            mensaje = 226;
            return false;
        }
        if ((proc == 1 && zf) || (proc == 2 && !zf)) {
            if (Txt(titulos, "evsingreso") == si) {
                mensaje = 224;
                return false;
            }
            if (Txt(titulos, "haytraslado") == si) {
                mensaje = 225;
                return false;
            }
            siNo = etapa == 2 ? si : no;
        }
    }
    if (proc != 2 && !zf && Opcion("TABON", Txt(titulos, "ttitindcie")) == 2) {
        mensaje = 215;
        return false;
    }
    if (proc != 2 && !zf && Opcion("TABON", Txt(titulos, "ctiteta")) == 1) {
        mensaje = Opcion("TABON", Txt(titulos, "ttitietgrp")) == 1 ? 216 : 212;
        return false;
    }
    return true;
}

void CalculaAfectacion(std::string& estado, ado::Recordset& linea, rt::Decimal& cantidad,
                       int16_t opcionProc, bool zfTipo1, rt::Decimal& peso) {
    estado = Globales::gCodNo;
    peso = Dec(linea, "peso_total");
    cantidad = Dec(linea, "cant_total");
    const rt::Decimal sobrante = Dec(linea, "sob_total");
    const rt::Decimal cero;
    const std::string fecha = Globales::DataBase().OperDate();
    const std::string& tipo = Globales::gTipoDest;
    if (sobrante > cero && !TipoDest::EsStatd1(tipo, fecha) && !TipoDest::EsStatd3(tipo, fecha) &&
        !TipoDest::EsStatd2(tipo, fecha)) {
        peso = PreguntaSobrantes(linea, cantidad);
        estado = Globales::gCodSi;
    } else if (sobrante < cero) {
        MuestraFaltantes(linea);
    } else {
        estado = Globales::gCodSi;
    }
    if ((opcionProc == 2 && !zfTipo1) || (opcionProc == 1 && zfTipo1))
        peso = Dec(linea, "nldsmsrbrt");
}

rt::Decimal PreguntaSobrantes(ado::Recordset& linea, rt::Decimal& cantidad) {
    CDataBase& db = Globales::DataBase();
    std::string fecha;
    ado::RecordsetPtr neb;
    std::string descripcion;
    if (db.ValidaRef("NEB", "TNEBNATEMB", Txt(linea, "cldsnatemb"), fecha, "DNEBEFF", "DNEBFIN",
                     neb))
        descripcion = Txt(*neb, "LNEBNATEMB");
    if (neb) neb->Close();
    const rt::Decimal total = Dec(linea, "cant_total");
    const rt::Decimal sobrante = Dec(linea, "sob_total");
    const std::string nl = "\r\n";
    const std::string texto =
        "Hay sobrantes por " + Numero(sobrante) + " para la línea :" + nl + nl +
        "Embalaje: " + descripcion + nl + "Número: " + Txt(linea, "nldsnumlin") + nl + nl +
        "Si desea afectar la cantidad total (" + Numero(total - sobrante) + ") dé 'SI'" + nl +
        "y si desea afectar la cantidad total más los sobrantes (" + Numero(total) + ") dé 'NO'" +
        nl;
    if (forms::MsgBox(texto, forms::mb::Question | forms::mb::YesNo, "Elección") ==
        forms::Answer::Yes) {
        cantidad = total - sobrante;
        return Dec(linea, "nldsmsrbrt");
    }
    cantidad = total;
    return Dec(linea, "peso_total");
}

void MuestraFaltantes(ado::Recordset& linea) {
    const std::string nl = "\r\n";
    const std::string texto = "Faltantes: " + Numero(-Dec(linea, "sob_total")) + nl +
                              "Manifestado: " + nl + "\tCantidad: " + Txt(linea, "nldsnbrpar") +
                              nl + "\tPeso: \t" + Numero(Dec(linea, "nldsmsrbrt")) + nl +
                              "Ing. a Depósito: " + nl +
                              "\tCantidad: " + Numero(Dec(linea, "cant_total")) + nl +
                              "\tPeso: \t" + Numero(Dec(linea, "peso_total")) + nl;
    forms::MsgBox(texto, forms::mb::Information, "Mensaje");
}

bool ValidaEmbalaje(const std::string& codigo, const std::string& tipo, const std::string& tipoCod4,
                    const rt::Variant& manifestada, const rt::Variant& declarada,
                    const rt::Variant& enUnidad, const std::string& modoTransporte, bool importa,
                    const std::string& tipoCod1, std::string& campo, int32_t& mensaje) {
    CDataBase& db = Globales::DataBase();
    auto falla = [&](const char* nombre, int32_t numero) {
        campo = nombre;
        mensaje = numero;
        return false;
    };
    const char* kCodigo = "Codigo de embalaje";
    const char* kTipo = "Tipo de embalaje";
    std::string fecha;
    ado::RecordsetPtr neb;
    if (!db.ValidaRef("NEB", "TNEBNATEMB", codigo, fecha, "DNEBEFF", "DNEBFIN", neb))
        return falla(kCodigo, 5016);
    const std::string transporte = Txt(*neb, "cnebnatemb");
    neb->Close();
    if (Opcion("EMBTRN", transporte) != 0 && modoTransporte != transporte)
        return falla(kCodigo, 5017);
    const bool controla = EnGrupo("CTRLTRBE");
    if (!controla && importa && codigo != "99" && codigo != "32") return falla(kCodigo, 5029);
    const int16_t opcionTipo = Opcion("TIPEMB", tipo);
    if (opcionTipo == -1) return falla(kTipo, 5018);
    if (!controla && tipo == tipoCod4 && !(codigo == "05" && EnGrupo("DFTER")))
        return falla(kTipo, 5019);
    if (codigo == "99" && importa && opcionTipo != 2) return falla(kCodigo, 5025);
    if (codigo == "32" && opcionTipo != 1) return falla(kCodigo, 9069);
    const rt::Decimal cero;
    if (!MismaCantidad(manifestada, declarada)) return falla("Cantidad declarada", 5024);
    if (!(UtilFnc::NzDec(declarada) > cero)) return falla("Cantidad declarada", 5022);
    if (!(UtilFnc::NzDec(enUnidad) > cero)) return falla("Cantidad Unidad de medida", 5021);
    if (tipo == tipoCod1 && MismaCantidad(enUnidad, declarada))
        return falla("Cantidad Unidad de medida", 5015);
    return true;
}

}  // namespace BCompartido
