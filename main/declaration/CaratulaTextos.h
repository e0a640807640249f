/*
 * Supplies Spanish display texts as compile-time constants, with no logic and no lookup. Each one
 * points to a string literal, which lives as long as the program and must not be freed or written
 * to. Being inline, they can be included from several sources without duplicate definitions, and a
 * changed text takes effect once those sources are rebuilt.
 */
#pragma once
// The fixed texts of the cover sheet and the gross-income form: captions, column
// headings and the plain message boxes (the catalogue messages come from ERR).
namespace caratula {

inline constexpr const char* kTitulo = "Declaración Detallada";
inline constexpr const char* kLaRegimen = "Destinación";
inline constexpr const char* kLaDelaracion = "Declaración";
inline constexpr const char* kLaProc = "Procedimiento";
inline constexpr const char* kLaRuc = "Despachante";
inline constexpr const char* kLaImpExp = "Import/Export";
inline constexpr const char* kLaCondva = "IVA inscripto";
// The leading space is part of the caption, so a comparison with the shown text has to include it.
inline constexpr const char* kLaPaisProc = " Pais Proc./Dest.";
inline constexpr const char* kLaLugEmb = "Aduana Dest./Sal.";
inline constexpr const char* kLaCompVend = "Compr./Vend.";
inline constexpr const char* kLaMotivo = "Motivo";
inline constexpr const char* kLaNroAut = "Nro. Autor.";
inline constexpr const char* kLaPlazo = "Plazo";
inline constexpr const char* kLaDias = "días";
inline constexpr const char* kLaDecAso = "Dep. Almacenamiento";
inline constexpr const char* kLaFecCie = "Fecha de Cierre de Venta";
// The digit in the name is the tab index used in CaratulaDb: 2 goes with lstInfo, 3 with the
// invoices and 4 with the third parties.
inline constexpr const char* kSolapa0 = "General";
inline constexpr const char* kSolapa1 = "Montos ";
inline constexpr const char* kSolapa2 = "Información complementaria";
inline constexpr const char* kSolapa3 = "Facturas ";
inline constexpr const char* kSolapa4 = "Cuenta de Terceros";
// The ampersand marks the access key and is not displayed as such: here it is L, while the other
// buttons below use I, D, A and C, so no two share a letter.
inline constexpr const char* kAlmacenar = "A&lmacenar";
inline constexpr const char* kLaFob = "FOB total";
inline constexpr const char* kLaFlete = "Flete total";
inline constexpr const char* kLaSeguro = "Seguro total";
inline constexpr const char* kLaPorcSeg = "Porcentaje seguro";
inline constexpr const char* kLaAjuInc = "Ajuste a incluir";
inline constexpr const char* kLaAjuDed = "Ajuste a deducir";
inline constexpr const char* kLaIvaFrac = "Facilidad de Pago";
inline constexpr const char* kLaCondVen = "Condic. Venta";
inline constexpr const char* kLaCodigo = "Código :";
inline constexpr const char* kLaValor = "Valor :";
inline constexpr const char* kInsertar = "&Insertar";
inline constexpr const char* kDarDeBaja = "&Dar de baja";
inline constexpr const char* kLaNumFac = "Número de factura";
inline constexpr const char* kLaPresencia = "Presencia de Todas las Facturas";
inline constexpr const char* kLaTipo = "Tipo";
inline constexpr const char* kLaNro = "Numero";
inline constexpr const char* kLaRazSoc = "Nombre / Razón social";
inline constexpr const char* kLabel4 = "Domicilio";
inline constexpr const char* kAceptar = "&Aceptar";
inline constexpr const char* kCancelar = "&Cancelar";

// Separate from the constants of the same name in Recursos, which ListaPtr loads as resource
// strings: a change here does not reach that pick list.
inline constexpr const char* kColCodigo = "Código";
inline constexpr const char* kColDescripcion = "Descripción";
inline constexpr const char* kColValor = "Valor";
inline constexpr const char* kColReferencia = "Referencia";
inline constexpr const char* kColTipo = "Tipo";
inline constexpr const char* kColNumeroDoc = "Número Doc.";
inline constexpr const char* kColNombre = "Nombre/Razón Social";
inline constexpr const char* kColDomicilio = "Domicilio";
inline constexpr const char* kAduana = "Aduana";
inline constexpr const char* kCodigoAduana = "Codigo de aduana";
// Differs from kColDescripcion only by the missing accent, so the two are not interchangeable in a
// text comparison.
inline constexpr const char* kDescripcionSinAcento = "Descripcion";
inline constexpr const char* kDescripcionAduana = "Descripcion de la aduana";

inline constexpr const char* kSobreescribir = "Código ya ingresado. ¿Desea sobreescribirlo?";
inline constexpr const char* kCompletarCuit = "Debe Completar el Cuit Antes de Continuar";
inline constexpr const char* kFormatoErroneo = "Formato Erróneo";
// The pattern shown is four digits, a hyphen and eight digits, 13 characters in total.
inline constexpr const char* kFormatoCorrecto = "Formato Correcto 1234-12345678";
// EstadoFactElect compares the stored value with "SI" and "NO" in capitals, not with the spelling
// shown in this message.
inline constexpr const char* kVentaSiNo = "Venta al Exterior Solamente Puede Ingresar Si o No";
inline constexpr const char* kTelecargarPtr = "Debe Telecargar La Tabla PTR";
inline constexpr const char* kNoOrganismo = "NO existe el organismo";
inline constexpr const char* kError = "Error";

}  // namespace caratula
