// The cover element "CARATULA": the declaration's general data, two values of its TPR
// row and the channel decision that says whether "CANAL" and "RAMO" are written.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "brumet/brumet.h"
#include "convert_impl.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/text.h"

namespace zintel {

// Lookups in the code table PTR and the validity of a reference row. A database error
// reaches the caller as rt::Error, except in CodigoDe, which answers its status.
class ConsultaPtr {
  public:
    // The object keeps a reference to the Convert and queries through it, so it is made for a few
    // lookups while the database is open and must not outlive that Convert.
    explicit ConsultaPtr(Convert& c) : c_(c) {}

    // The APTR of the code in the family; 1 when there is no such row.
    int AptrDe(const std::string& codigo, const std::string& familia) {
        auto rs = c_.Consulta(
            "Select aptr, lptrnat from PTR where cptrnat = ? and ctpt = ? order by aptr",
            {rt::Variant(codigo), rt::Variant(familia)});
        // Callers compare the result with 1 or 2, so a code that is not in the table counts as
        // option 1 for them. When several rows match, the order by aptr makes the lowest option
        // win.
        int aptr = 1;
        // atoi gives 0 for an empty or Null aptr, which matches neither of the options the callers
        // ask about.
        if (!(rs->Eof() && rs->Bof())) aptr = std::atoi(LeerCampo(*rs, "aptr").c_str());
        rs->Close();
        return aptr;
    }

    // 0 and the code of the family's option aptr; 1 when there is none; the error's
    // status when the query fails.
    long CodigoDe(const std::string& familia, int aptr, std::string& codigo,
                  std::string& descripcion) {
        codigo.clear();
        descripcion.clear();
        try {
            auto rs = c_.Consulta("Select cptrnat, lptrnat from PTR where ctpt = ? and aptr = ?",
                                  {rt::Variant(familia), rt::Variant(int32_t{aptr})});
            long r = 1;
            if (!rs->Eof()) {
                codigo = LeerCampo(*rs, "cptrnat");
                descripcion = LeerCampo(*rs, "lptrnat");
                r = 0;
            }
            rs->Close();
            return r;
        } catch (const rt::Error& e) {
            error_ = e.Description();
            // 0 and 1 already mean "found" and "none" here, so an error that carries one of those
            // numbers is reported as kEFail instead.
            return e.Number() == 0 || e.Number() == 1 ? kEFail : e.Number();
        }
    }

    // 1 with the recordset on the row of the table whose key is valid at the date (from
    // inclusive, to exclusive); 0 when there is none.
    int BuscarVigente(const char* tabla, const char* columna, const std::string& clave,
                      const std::string& fecha, const char* desde, const char* hasta,
                      ado::RecordsetPtr& rs) {
        const rt::Date dia = rt::Date::Parse(fecha);
        // Table and column names cannot be bound as parameters, so they are joined into the text
        // and must be constants of the program. The key and the date are bound. A row from 01/03
        // to 01/04 is valid on 01/03 and on 31/03, but no longer on 01/04.
        const std::string sql = std::string("SELECT * FROM ") + tabla + " WHERE " + columna +
                                " = ? AND " + desde + " <= ? AND " + hasta + " > ?";
        rs = c_.Consulta(sql, {rt::Variant(clave), rt::Variant(dia), rt::Variant(dia)});
        // The recordset stays open with either result, and closing it is the caller's job.
        return rs->Eof() ? 0 : 1;
    }

  private:
    Convert& c_;
    std::string error_;
};

bool Convert::LeerDatosTpr(const std::string& iddt, std::string& cotizacion, std::string& peso) {
    try {
        auto rs = Consulta("select MTPRCOTIZ, NLDSMSRBRT from TPR where IDDT = ? ORDER BY rowid",
                           {rt::Variant(iddt)});
        // Without a TPR row both texts stay as the caller passed them, here empty, and their
        // attributes are then left out. With several rows, the first by rowid counts.
        if (!rs->Eof()) {
            cotizacion = LeerCampo(*rs, "mtprcotiz");
            peso = LeerCampo(*rs, "nldsmsrbrt");
        }
        rs->Close();
        return true;
    } catch (const std::exception& e) {
        FallaPor(e, "tomo_datos_tpr");
        return false;
    }
}

// Answers 1 when the first TPR row has a regime that is option 1 of "TABON". A failing query is
// not caught here: it reaches the handler of EscribirCaratula.
int Convert::TprSinCanal(const std::string& iddt) {
    auto rs = Consulta("select * from TPR where IDDT = ? ORDER BY rowid", {rt::Variant(iddt)});
    int r = 0;
    if (!rs->Eof()) {
        const std::string regimen = LeerCampo(*rs, "ctprdapreg");
        // The empty regime has to be sorted out first, because AptrDe gives 1 for a code it cannot
        // find, and no regime at all would then look like option 1.
        if (!regimen.empty() && ConsultaPtr(*this).AptrDe(regimen, "TABON") == 1) r = 1;
    }
    rs->Close();
    return r;
}

int Convert::DestinacionSinCanal(const std::string& ista, const std::string& cddteta) {
    ConsultaPtr ptr(*this);
    ado::RecordsetPtr rs;
    // Without a row of STA valid at the operation date there is no reason to withhold the channel,
    // so the answer is 0.
    if (ptr.BuscarVigente("STA", "ISTA", ista, fechaOper_, "DSTAEFF", "DSTAFIN", rs) == 0) {
        rs->Close();
        return 0;
    }
    // Both codes are copied before the recordset is closed, since the lookups that follow use
    // them.
    const std::string depalm = LeerCampo(*rs, "cstadepalm");
    const std::string licaut = LeerCampo(*rs, "cstalicaut");
    rs->Close();
    if (ptr.AptrDe(depalm, "ESN") == 2) return 1;
    // Option 1 withholds the channel when the declaration has no state yet. Once it has one, the
    // channel is withheld just for the state that is option 2 of "ETADDT".
    if (ptr.AptrDe(licaut, "TABON") == 1) {
        if (cddteta.empty()) return 1;
        return ptr.AptrDe(cddteta, "ETADDT") == 2 ? 1 : 0;
    }
    return 0;
}

int Convert::LlevaCanal(const std::string& ista, const std::string& cddtprd,
                        const std::string& iddt, const std::string& cddteta,
                        const std::string& cddtimpexp, bool& fallo) {
    // The result 0 is also a regular answer, "no channel", so a failure needs this flag of its
    // own.
    fallo = false;
    std::string procedimiento, descripcion;
    if (ConsultaPtr(*this).CodigoDe("PROCDDT", 2, procedimiento, descripcion) != 0) {
        numError_ = kMsgCodigo;
        descError_ = Mensaje(kMsgCodigo);
        fallo = true;
        return 0;
    }
    // The TPR row matters just for declarations under the procedure found above. For the others
    // the test stops at the comparison and the query is not made.
    if (cddtprd == procedimiento && TprSinCanal(iddt) == 1) return 0;
    if (DestinacionSinCanal(ista, cddteta) == 1) return 0;
    // The channel is written when no earlier test withheld it and the operation is not option 1 of
    // "IMPEXP". A code missing from the table also gives 1, and so no channel.
    return ConsultaPtr(*this).AptrDe(cddtimpexp, "IMPEXP") != 1 ? 1 : 0;
}

// rs must stand on the row of the declaration. iddt is a result: the later sections select their
// own rows with it.
bool Convert::EscribirCaratula(ado::Recordset& rs, std::string& iddt) {
    struct Campo {
        const char* nombre;
        const char* columna;
        const char* formato = nullptr;
    };
    // The fields are in two tables because CANAL and RAMO are written between them. The attributes
    // appear in the order of the entries, so moving an entry changes the document.
    static const Campo kGenerales[] = {
        {"DESTINACION", "ista"},           {"DECLARACION_SUMARIA", "idso"},
        {"DEP_ALMACENAMIENTO", "idal"},    {"DOC_TRANSPORTE", "itit"},
        {"COD_ADUANA", "cddtbur"},         {"CUIT_DESPACHANTE", "cddtagr"},
        {"ESTADO_DECLARACION", "cddteta"}, {"TIPO_IMPO_EXPO", "cddtimpexp"},
    };
    static const Campo kResto[] = {
        {"PUERTO_COMPANIA_AEREA", "cddtpfxtit"},
        {"NRO_GUIA", "cddtcrpzn1"},
        {"NRO_REG_MANIFIESTO", "cddtcrpzn2"},
        {"ADUANA_DESTINO", "cddtburdst"},
        {"PAIS_DESTINO", "cddtpaidst"},
        {"MOTIVO_SUSPENSIVA", "cddtmot"},
        {"COMPRADOR_VENDEDOR", "lddtnomfod"},
        {"CUIT_IMPO_EXPO", "nddtimmioe"},
        {"NOMBRE_IMPO_EXPO", "lddtnomioe"},
        {"DIVISA_SEGURO", "cddtdevass"},
        {"DIVISA_FLETE", "cddtdevfle"},
        {"DIVISA_FOB", "cddtdevfob"},
        {"AUTO_DEST_SUSPENSIVA", "nddtnumcvt"},
        {"PLAZO_SUSPENSIVA", "qddtregsus"},
        {"PESO_BRUTO_BULTOS", "qddtpdsbrt", "%15.2f"},
        {"CANTIDAD_BULTOS", "qddtbultos"},
        {"MONTO_SEGURO", "mddtass", "%18.2f"},
        {"MONTO_FLETE", "mddtfle", "%18.2f"},
        {"MONTO_FOB", "mddtfob", "%18.2f"},
        {"BASE_IMPONIBLE", "mddtbasimp", "%18.2f"},
        {"CUIT_TRANSPORTISTA", "cddttransp"},
        {"MEDIO_TRANSPORTE", "cddtmdetrn"},
        {"MARCA_BULTOS", "cddtmrqnum"},
        {"PAIS_MEDIO_TRANSPORTE", "cddtpaytrn"},
        {"MATRICULA_MEDIO_TRANSPORTE", "nddtimmtrn"},
        {"CONDICION_VENTA", "cddtincote"},
        {"CODIGO_DEPOSITO", "cddtdep"},
        {"FACILIDAD_PAGO", "cddtfacpag"},
        {"FECHA_CIERRE_VENTA", "dddtdjv"},
        {"FECHA_OFICIALIZACION", "dddtoficia"},
        {"FECHA_LLEGADA_TRANSPORTE", "dddtarvtrn"},
        {"FECHA_VTO_EMBARQUE", "dddtvenemb"},
        {"INSCRIPTO_EN_IVA", "cddtiva"},
    };
    // The parties hidden: as many "X" as the value has characters, trailing blanks not counted.
    auto oculta = [&](const Campo& c, const std::string& v) {
        static const std::string_view kPartes[] = {"cddtagr", "nddtimmioe", "lddtnomioe"};
        if (!ocultaPartes_ ||
            std::find(std::begin(kPartes), std::end(kPartes), c.columna) == std::end(kPartes))
            return v;
        // "ACME SA" followed by two blanks becomes seven "X". A value of blanks alone becomes
        // empty, and then no attribute is written.
        return rt::String(rt::Len(rt::RTrim(v)), "X");
    };
    auto pon = [&](pugi::xml_node e, const Campo& c) {
        // The value is hidden before it is written, so the original text does not reach the
        // document. None of the three hidden columns has a number format, which would turn the "X"
        // into 0.
        const std::string v = oculta(c, LeerCampo(rs, c.columna));
        if (c.formato)
            AgregarAtributoNum(e, c.nombre, v, c.formato);
        else
            AgregarAtributo(e, c.nombre, v, "DDT", c.columna);
    };
    try {
        // The node is kept in a member because the sections written after this one hang their
        // elements from it.
        nodoCaratula_ = nodoRaiz_.append_child("CARATULA");
        if (opcion_ == 1)
            AgregarAtributo(nodoCaratula_, "DESPACHO", iddtDef_, "", "IddtDef");
        else
            AgregarAtributo(nodoCaratula_, "DESPACHO", LeerCampo(rs, "iddtext"), "DDT", "iddtext");
        const std::string ista = LeerCampo(rs, "ista");
        const std::string cddtprd = LeerCampo(rs, "cddtprd");
        iddt = LeerCampo(rs, "iddt");
        const std::string cddtimpexp = LeerCampo(rs, "cddtimpexp");
        const std::string cddteta = LeerCampo(rs, "cddteta");
        std::string cotizacion, peso;
        // The TPR values are read before the fields but written near the end. A failure has
        // already been recorded by LeerDatosTpr, so returning false is enough.
        if (!LeerDatosTpr(iddt, cotizacion, peso)) return false;
        for (const Campo& c : kGenerales) pon(nodoCaratula_, c);
        bool fallo = false;
        const int canal = LlevaCanal(ista, cddtprd, iddt, cddteta, cddtimpexp, fallo);
        if (fallo) return false;
        if (canal == 1) {
            // With option 1 the channel and branch come from the Canal property and the argument
            // of Generar, otherwise from the row. An error about an unwritable character then
            // names the property or the column.
            if (opcion_ == 1) {
                AgregarAtributo(nodoCaratula_, "CANAL", canal_, "", "Canal");
                AgregarAtributo(nodoCaratula_, "RAMO", ramo_, "", "pRamo");
            } else {
                AgregarAtributo(nodoCaratula_, "CANAL", LeerCampo(rs, "cddtcirvis"), "DDT",
                                "cddtcirvis");
                AgregarAtributo(nodoCaratula_, "RAMO", LeerCampo(rs, "cddtramo"), "DDT",
                                "cddtramo");
            }
        }
        for (const Campo& c : kResto) pon(nodoCaratula_, c);
        AgregarAtributoNum(nodoCaratula_, "COTIZACION_PAGOS", cotizacion, "%18.6f");
        AgregarAtributoNum(nodoCaratula_, "PESO_GUIA", peso, "%18.2f");
        AgregarAtributo(nodoCaratula_, "IDENTIFICADOR_PROPIO", LeerCampo(rs, "iext"), "DDT",
                        "iext");
        return true;
    } catch (const std::exception& e) {
        // Exceptions of the lookups and of the attribute writers end here. The mark becomes the
        // beginning of the text that Generar throws.
        FallaPor(e, "f_bajo_campos_ddt");
        return false;
    }
}

}  // namespace zintel
