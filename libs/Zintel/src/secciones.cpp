// The section writers of both documents: each is a query, a container element written
// only when the query has rows, and one element per row with its attributes.
#include "convert_impl.h"
#include "rt/error.h"

namespace zintel {
namespace {

using V = std::vector<rt::Variant>;

const Seccion kTerceros{"TERCEROS",
                        "TERCERO",
                        "select * from TRC where IDDT = ? ORDER BY rowid",
                        false,
                        {{"TIPO_DOCUMENTO", "ctrctipdoc"},
                         {"NRO_DOCUMENTO", "ctrcnumdoc"},
                         {"NOMBRE", "ltrcnombre"},
                         {"DOMICLIO", "ltrcdomic"}},
                        "f_bajo_trc"};
const Seccion kInfComplementarias{
    "INFORMACION_COMPLEMENTARIAS",
    "INFORMACION_COMPLEMENTARIA",
    "select * from CPL where ICPL = ? AND NART = ? order by CCPL, rowid",
    true,
    {{"CODIGO", "ccpl"}, {"SUFIJO_DATO_COMP", "icpldif"}, {"VALOR", "mcpl"}},
    "f_bajo_cpl"};
const Seccion kBultos{"BULTOS",
                      "BULTO",
                      "select * from BUL where IDDT = ? ORDER BY NBULLIG",
                      false,
                      {{"NRO_LINEA", "nbullig"},
                       {"CODIGO_EMBALAJE", "cbulnatemb"},
                       {"TIPO_EMBALAJE", "cbulext"},
                       {"NRO_BULTOS", "lbulnumcls"},
                       {"CANTIDAD_BULTOS_DECLARADOS", "qbuldso"},
                       {"CANTIDAD_UNIDAD_MEDIDA", "qbulummbrt", "%12.3f"},
                       {"UNIDAD_MEDIDA", "cbuluntmsr"},
                       {"CANTIDAD_DECLARADA", "qbuldeclar"},
                       {"CANTIDAD_DISPONIBLE", "qbuldsp", "%9d"}},
                      "f_bajo_bul"};
const Seccion kDocumentos{
    "DOCUMENTOS",
    "DOCUMENTO",
    "select * from DVD where IDVD = ? and NART = ? order by cdvddoc, rowid",
    true,
    {{"CODIGO", "cdvddoc"}, {"PRESENCIA", "cdvdprsdoc"}, {"REFERENCIA", "ldvdrefdoc"}},
    "f_bajo_dvd"};
const Seccion kIngresosBrutos{
    "INGRESOS_BRUTOS",
    "LINEAS_INGRESOS_BRUTOS",
    "select * from DIB where IDDT = ? ORDER BY CDIBJURIS, rowid",
    true,
    {{"JURISDICCION", "CDIBJURIS"}, {"PORC_DISTRIBUCION", "QDIBCOEFIC", "%16.4f"}},
    "f_bajo_dib"};
const Seccion kLiquidaciones{"LIQUIDACIONES",
                             "LINEAS_LIQUIDACION",
                             "select * from LIT where ILIQ = ? order by CLITTAX, rowid",
                             true,
                             {{"CODIGO_CONCEPTO", "clittax"},
                              {"TIPO_OBLIGACION", "clittyp"},
                              {"MONTO_CONCEPTO", "mlit", "%18.2f"},
                              {"MOTIVO_GARANTIA", "clitmot"},
                              {"FECHA_VENCIMIENTO_MOTIVO", "dlitven"}},
                             "f_bajo_lit"};
const Seccion kPagos{"PAGOS",
                     "LINEAS_PAGO",
                     "select * from LPP where IDDT = ? ORDER BY rowid",
                     true,
                     {{"TIPO_CUENTA", "clpptipcta"},
                      {"MEDIO_PAGO", "clppmdpago"},
                      {"NRO_BOLETA", "clppbol"},
                      {"IMPORTE_CONVERTIDO", "mlppimpcon", "%18.2f"},
                      {"IMPORTE_AFECTADO", "mlppimppag", "%18.2f"},
                      {"ANIO_EJERCICIO", "clppexe"}},
                     "f_bajo_lpp"};
const Seccion kGarantias{"GARANTIAS",
                         "LINEAS_GARANTIAS",
                         "select * from LGP where IDDT = ? ORDER BY rowid",
                         true,
                         {{"NRO_GARANTIA", "clgpgar"},
                          {"CODIGO_MOTIVO", "clgpmot"},
                          {"MONTO_AFECTADO", "mlgpimpgar", "%18.2f"}},
                         "f_bajo_lgp"};
const Seccion kReintegros{"BENEFICIOS_REINTEGROS",
                          "LINEAS_REINTEGROS",
                          "select * from BNF where IBNF = ? AND NART = ? ORDER BY rowid",
                          true,
                          {{"CODIGO_CONCEPTO", "cbnftax"},
                           {"MONTO", "mbnf", "%18.2f"},
                           {"MONTO_BASE", "mbnfbas", "%18.2f"},
                           {"COEFICIENTE_APLICADO", "mbnfcoefic", "%18.2f"}},
                          "f_bajo_bnf"};
const Seccion kBeneficiosCaratula{"BENEFICIOS_CARATULA",
                                  "LINEAS_BENEFICIOS",
                                  "select * from BNC where IBNC = ? ORDER BY rowid",
                                  true,
                                  {{"CODIGO_CONCEPTO", "cbnctax"},
                                   {"MONTO", "mbnc", "%18.2f"},
                                   {"MONTO_BASE", "mbncbas", "%18.2f"},
                                   {"COEFICIENTE_APLICADO", "mbnccoefic", "%18.2f"}},
                                  "f_bajo_bnc"};
const Seccion kVentajas{"VENTAJAS",
                        "LINEAS_VENTAJAS",
                        "select * from SRG where ISRG = ? AND NART = ? ORDER BY rowid",
                        true,
                        {{"CODIGO", "csrg"}},
                        "f_bajo_srg"};
const Seccion kLiquidacionItem{"LIQUIDACION_ITEM",
                               "LINEAS_LIQUIDACION",
                               "select * from LQA where ILIQ = ? AND NART = ? order by CLQATAX, "
                               "CLQATYP, rowid",
                               true,
                               {{"CODIGO_CONCEPTO", "clqatax"},
                                {"TIPO_OBLIGACION", "clqatyp"},
                                {"MOTIVO_GARANTIA", "clqamotgar"},
                                {"MONTO_CONCEPTO", "mlqa", "%18.2f"},
                                {"BASE_IMPONIBLE", "mlqabas", "%18.2f"},
                                {"COEFICIENTE", "qlqacoefic", "%9.6f"}},
                               "f_bajo_lqa"};
const Seccion kSubitems{"SUBITEMS",
                        "SUBITEM",
                        "select * from SBT where IDDT = ? AND NART = ? ORDER BY ISBT",
                        false,
                        {{"NRO_SUBITEM", "isbt"},
                         {"MONTO_FOB", "msbtfob", "%18.2f"},
                         {"CANTIDAD_DECLARADA", "qsbtuntdcl", "%18.2f"},
                         {"PRECIO_UNITARIO", "msbtunitar", "%18.4f"},
                         {"CANTIDAD_DERECHO_ESPECIFICO", "qsbtde", "%18.2f"},
                         {"SUFIJOS_DE_VALOR", "csbtsvl"},
                         {"CODIGO_PRODUCTO", "CSBTCODEAN"},
                         {"REFERENCIA", "ISBTREF"},
                         {"MONTO_FOB_DOL", "MSBTFOBDOL", "%18.2f"},
                         {"CANTIDAD_ESTADISTICA", "QSBTUNTEST", "%18.2f"},
                         {"INDICADOR_PROPIO", "iext"}},
                        "f_bajo_sbt"};
const Seccion kCancelaciones{"CANCELACIONES",
                             "LINEA_CANCELACION",
                             "select * from DCN where IDCN = ? AND NDCNART = ? ORDER BY "
                             "IDCNAPU,NDCNARTAPU,NDCNSBTAPU,rowid",
                             true,
                             {{"DESPACHO", "IDCNAPU"},
                              {"NRO_ITEM", "NDCNARTAPU"},
                              {"NRO_SUBITEM", "NDCNSBTAPU"},
                              {"POSICION_VEDIDOZARIA", "idcnespnce"},
                              {"EXPEDIENTE", "CDCNEXPAPU"},
                              {"NUMERO_ORDEN", "NDCNORDEN"},
                              {"CERTIFICADO", "CDCNRESOL"}},
                             "f_bajo_dcn"};
const Seccion kDrawBack{"BENEFICIOS_DRAW_BACK",
                        "LINEAS_BENEFICIOS",
                        "select * from DBK where IDBK = ? AND NDBKARTE = ? ORDER BY "
                        "IDBKAPU,NDBKARTI,NDBKSBTI,rowid",
                        true,
                        {{"DESPACHO", "IDBKAPU"},
                         {"NRO_ITEM", "NDBKARTI"},
                         {"NRO_SUBITEM", "NDBKSBTI"},
                         {"POSICION_VEDIDOZARIA", "CDBKNCM"},
                         {"CONCEPTO", "CDBKTAX"},
                         {"VALOR", "MDBKTAX", "%18.2f"}},
                        "f_bajo_dbk"};
const Seccion kResoluciones{"BENEFICIOS_DRAW_BACK",
                            "LINEAS_BENEFICIOS",
                            "select * from CDB where ICDB = ? ORDER BY CCDBRESOL, rowid",
                            true,
                            {{"RESOLUCION", "CCDBRESOL"}, {"MONTO_TOTAL", "MCDB", "%18.2f"}},
                            "f_bajo_cdb"};
const Seccion kInfCatalogada{
    "INF_CATALOGADA",
    "LINEA_INF_CATALOGADA",
    "select * from ICT where IDDT = ? AND NART = ? AND ISBT = ? ORDER BY ISBT,CCTG",
    true,
    {{"CODIGO", "CCTG"}, {"VALOR", "CICT"}},
    "f_bajo_ict"};
const Seccion kAfectaciones{
    "AFECTACIONES_INFORMATIVAS",
    "AFECTACION_INFORMATIVA",
    "select * from AFI where IDDT = ? AND NART = ? ORDER BY CAFIPARA, rowid",
    false,
    {{"POSICION_VEDIDOZARIA", "CAFIPARA"},
     {"IDENTIFICADOR_DOCUMENTO", "IAFIDOC"},
     {"CUIT_VENDEDOR", "CAFICVEN"},
     {"CANTIDAD_INDICADA", "QAFICANC", "%18.2f"}},
    "f_bajo_sbt"};
const Seccion kCertificados{"CERTIFICADOS_TIPIFICACION",
                            "CERTIFICADO_TIPIFICACION",
                            "select * from CID where IDDT = ? AND NART = ? ORDER BY IETI",
                            false,
                            {{"IDENTIFICADOR_CERTIFICADO", "IETI"},
                             {"NUMERO_VERSION", "NETIVER"},
                             {"NUMERO_RENGLON", "NIIMORDEN"},
                             {"SALDO_RESIDUOS", "NCIDSRES", "%18.2f"}},
                            "f_bajo_sbt"};
const Seccion kDescripciones{
    "DESCRIPCIONES",
    "DESCRIPCION",
    "select * from DSN where IDDT = ? AND NART = ? ORDER BY ISBT, NDSNBLQ",
    false,
    {{"NRO_SUBITEM", "ISBT"}, {"NUMEROBLOQUE", "NDSNBLQ"}, {"DESCMERCADERIA", "CDSNDSC"}},
    "f_bajo_kdsc"};
const Seccion kRotulos{
    "ROTULOS",
    "ROTULO",
    "select * from RTL where IDDT = ? AND NART = ? ORDER BY ISBT",
    false,
    {{"NRO_SUBITEM", "ISBT"}, {"CODIGO_ROTULO", "CRTLROT"}, {"VALOR", "CRTLVALOR"}},
    "f_bajo_rtl"};

// The attributes of an item element, in their order.
const std::vector<Atributo> kArticulo = {
    {"NRO_ITEM", "nartext"},
    {"TIPO_ITEM", "carttyp"},
    {"NRO_ITEM_A_CANCELAR", "nartapu"},
    {"POSICION_VEDIDOZARIA", "iespnce"},
    {"POSICION_GAT_NALADISA", "iespnalgat"},
    {"CODIGO_ACUERDO", "lista"},
    {"DECLARACION_A_CANCELAR", "iddtapu"},
    {"FECHA_IMPONIBLE", "dartimponi"},
    {"EXISTENCIA_SUBITEM", "cartsbitem"},
    {"ESTADO_MERCADERIA", "cartuso"},
    {"PESO_NETO_KGR", "qartkgrnet", "%12.3f"},
    {"PAIS_ORIGEN", "cartpayori"},
    {"PAIS_PROCEDENCIA", "cartpayprc"},
    {"UNIDAD_DECLARADA", "cartuntdcl"},
    {"CANTIDAD_DECLARADA", "qartuntdcl", "%18.2f"},
    {"UNIDAD_ESTADISTICA", "cartuntest"},
    {"CANTIDAD_ESTADISTICA", "qartuntest", "%18.2f"},
    {"UNIDAD_ESPECIFICA", "cartunde"},
    {"CANTIDAD_ESPECIFICA", "qartde", "%18.2f"},
    {"VALOR_DERECHO_ESPECIFICO", "martvalde", "%18.2f"},
    {"MONTO_FOB_DIV", "martfob", "%18.2f"},
    {"MONTO_FOB_DOL", "martfobdol", "%18.2f"},
    {"MONTO_SEGURO", "martass", "%18.2f"},
    {"MONTO_FLETE", "martfle", "%18.2f"},
    {"AJUSTE_A_DEDUCIR", "martajuded", "%18.2f"},
    {"AJUSTE_A-INCLUIR", "martajuinc", "%18.2f"},
    {"BASE_IMPONIBLE_DIV", "martbasdiv", "%18.2f"},
    {"BASE_IMPONIBLE_DOL", "martbasimp", "%18.2f"},
    {"PRECIO_UNITARIO", "martunitar", "%18.4f"},
    {"COEFICIENTE_DERECHO_INC", "martcoefic", "%8.6f"},
    {"INSUMOS_IMPORTADOS_TEMPORARIOS", "martinstmp", "%18.2f"},
    {"INSUMOS_IMPORTADOS_A_CONSUMO", "martinscon", "%18.2f"},
    {"CALIDAD_DISTINTA_STANDAR", "CARTCALDST"},
    {"CODIGO_PRODUCTO", "CARTCODEAN"},
    {"AUTOLIQUIDACION", "CARTLMAN"},
    {"REFERENCIA_AUTOLIQUIDACION", "CARTNORMA"},
    {"PAGO_REGALIAS", "CARTPAGREG"},
    {"UNIDAD_PRECIO_OFICIAL", "CARTUNTOFI"},
    {"PRECIO_OFICIAL_DOL", "MARTPREOFI", "%18.4f"},
    {"IDENTIFICADOR_PROPIO", "iext"},
    {"CUPO_VENTAJA_TRIBUTARIA", "NARTCUPO"},
    {"ACUERDO_NORMA_CUPO_LIM", "CARTOCUPO"},
    {"CUPO_LIMITATIVO", "NARTOCUPO"},
};

}  // namespace

bool Convert::EscribirTerceros(const std::string& iddt) {
    return EscribirSeccion(nodoCaratula_, kTerceros, V{iddt});
}
bool Convert::EscribirInfComplementarias(pugi::xml_node padre, const std::string& iddt,
                                         const std::string& nart) {
    return EscribirSeccion(padre, kInfComplementarias, V{iddt, nart});
}
bool Convert::EscribirBultos(const std::string& iddt) {
    return EscribirSeccion(nodoCaratula_, kBultos, V{iddt});
}
bool Convert::EscribirDocumentos(pugi::xml_node padre, const std::string& iddt,
                                 const std::string& nart) {
    return EscribirSeccion(padre, kDocumentos, V{iddt, nart});
}

bool Convert::EscribirIngresosBrutosGeneral(const std::string& iddt) {
    try {
        auto rs = Consulta("select * from CIB where IDDT = ? ORDER BY rowid", V{iddt});
        if (!rs->Eof()) {
            pugi::xml_node general = nodoCaratula_.append_child("INGRESOS_BRUTOS_GENERAL");
            PonAtributos(general, *rs,
                         {{"EXENTO", "CCIBEXENTO"},
                          {"INSCRIP_CONVENIO", "CCIBINSCON"},
                          {"NUMERO_INSCRIP", "CCIBNUMINS"}},
                         "CIB");
            if (!EscribirIngresosBrutos(general, iddt)) {
                rs->Close();
                return false;
            }
        }
        rs->Close();
        return true;
    } catch (const std::exception& e) {
        FallaPor(e, "f_bajo_cid");
        return false;
    }
}
bool Convert::EscribirIngresosBrutos(pugi::xml_node padre, const std::string& iddt) {
    return EscribirSeccion(padre, kIngresosBrutos, V{iddt});
}
bool Convert::EscribirLiquidaciones(const std::string& iddt) {
    return EscribirSeccion(nodoCaratula_, kLiquidaciones, V{iddt});
}
bool Convert::EscribirPagos(const std::string& iddt) {
    return EscribirSeccion(nodoCaratula_, kPagos, V{iddt});
}
bool Convert::EscribirLiquidacion(const std::string& iddt) {
    try {
        auto rs = Consulta("select * from LIQ where ILIQ = ? ORDER BY rowid", V{iddt});
        if (!rs->Eof()) {
            pugi::xml_node liq = nodoCaratula_.append_child("LIQUIDACION");
            liq.append_attribute("NRO_LINEA").set_value(1);
            PonAtributos(
                liq, *rs,
                {{"TOTAL_A_PAGAR", "mliq", "%18.2f"}, {"TOTAL_A_GARANTIZAR", "mliqgar", "%18.2f"}},
                "LIQ");
        }
        rs->Close();
        return true;
    } catch (const std::exception& e) {
        FallaPor(e, "f_bajo_liq");
        return false;
    }
}
bool Convert::EscribirGarantias(const std::string& iddt) {
    return EscribirSeccion(nodoCaratula_, kGarantias, V{iddt});
}
bool Convert::EscribirBeneficiosReintegros(pugi::xml_node padre, const std::string& iddt,
                                           const std::string& nart) {
    return EscribirSeccion(padre, kReintegros, V{iddt, nart});
}
bool Convert::EscribirBeneficiosCaratula(const std::string& iddt) {
    return EscribirSeccion(nodoCaratula_, kBeneficiosCaratula, V{iddt});
}
bool Convert::EscribirBeneficiosDrawBack(pugi::xml_node padre, const std::string& iddt,
                                         const std::string& nart) {
    return EscribirSeccion(padre, kDrawBack, V{iddt, nart});
}
bool Convert::EscribirLiquidacionItem(pugi::xml_node padre, const std::string& iddt,
                                      const std::string& nart) {
    return EscribirSeccion(padre, kLiquidacionItem, V{iddt, nart});
}
bool Convert::EscribirResolucionesDrawBack(const std::string& iddt) {
    return EscribirSeccion(nodoCaratula_, kResoluciones, V{iddt});
}

bool Convert::EscribirArticulos(const std::string& iddt) {
    try {
        auto rs = Consulta("select * from ART where IDDT = ? ORDER BY NARTEXT", V{iddt});
        if (rs->Eof()) {
            rs->Close();
            Falla(kSinArticulos,
                  "Error: No existen datos en la tabla art para la declaracion seleccionada, por "
                  "lo tanto no se podrán generar los archivos",
                  "f_bajo_art");
            return false;
        }
        for (; !rs->Eof(); rs->MoveNext()) {
            nodoArticulo_ = nodoRaiz_.append_child("ARTICULOS");
            PonAtributos(nodoArticulo_, *rs, kArticulo, "ART");
            const std::string nart = LeerCampo(*rs, "nart");
            const pugi::xml_node item = nodoArticulo_;
            if (!EscribirSubitems(iddt, nart) || !EscribirVentajas(iddt, nart) ||
                !EscribirInfComplementarias(item, iddt, nart) ||
                !EscribirCancelaciones(iddt, nart) || !EscribirLiquidacionItem(item, iddt, nart) ||
                !EscribirBeneficiosReintegros(item, iddt, nart) ||
                !EscribirBeneficiosDrawBack(item, iddt, nart) ||
                !EscribirDocumentos(item, iddt, nart) ||
                !EscribirInfCatalogada(item, iddt, nart, "0000") ||
                !EscribirAfectacionesInformativas(iddt, nart) ||
                !EscribirCertificadosTipificacion(iddt, nart) ||
                !EscribirDescripciones(iddt, nart) || !EscribirRotulos(iddt, nart)) {
                rs->Close();
                return false;
            }
            nodoArticulo_ = {};
        }
        rs->Close();
        return true;
    } catch (const std::exception& e) {
        FallaPor(e, "f_bajo_art");
        return false;
    }
}

bool Convert::EscribirSubitems(const std::string& iddt, const std::string& nart) {
    return EscribirSeccion(
        nodoArticulo_, kSubitems, V{iddt, nart}, [&](pugi::xml_node subitem, ado::Recordset& rs) {
            return EscribirInfCatalogada(subitem, iddt, nart, LeerCampo(rs, "isbt"));
        });
}
bool Convert::EscribirVentajas(const std::string& iddt, const std::string& nart) {
    return EscribirSeccion(nodoArticulo_, kVentajas, V{iddt, nart});
}
bool Convert::EscribirCancelaciones(const std::string& iddt, const std::string& nart) {
    return EscribirSeccion(nodoArticulo_, kCancelaciones, V{iddt, nart});
}
bool Convert::EscribirInfCatalogada(pugi::xml_node padre, const std::string& iddt,
                                    const std::string& nart, const std::string& isbt) {
    return EscribirSeccion(padre, kInfCatalogada, V{iddt, nart, isbt});
}
bool Convert::EscribirAfectacionesInformativas(const std::string& iddt, const std::string& nart) {
    return EscribirSeccion(nodoArticulo_, kAfectaciones, V{iddt, nart});
}
bool Convert::EscribirCertificadosTipificacion(const std::string& iddt, const std::string& nart) {
    return EscribirSeccion(nodoArticulo_, kCertificados, V{iddt, nart});
}
bool Convert::EscribirDescripciones(const std::string& iddt, const std::string& nart) {
    return EscribirSeccion(nodoArticulo_, kDescripciones, V{iddt, nart});
}
bool Convert::EscribirRotulos(const std::string& iddt, const std::string& nart) {
    return EscribirSeccion(nodoArticulo_, kRotulos, V{iddt, nart});
}

}  // namespace zintel
