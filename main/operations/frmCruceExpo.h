/*
 * Builds the screen's controls and holds, as text, what the queries replied. The controls are
 * reference members created by their own initialisers, so a frame or the tab strip has to be
 * declared before whatever is placed on it. Query "24" comes first: it fills principal_, whose
 * field 24 is the key of "25" to "30" and of "37". Query "32" likewise supplies the key of "33"
 * and "34". LimpiaListas has to run before them, because it gives the value vectors the sizes that
 * the parsers index without checking.
 */
#pragma once
// frmCruceExpo ("Cruce de Exportación"): the broker types, or picks from the officialised
// declarations, an export declaration; "&Mostrar Datos" runs the numbered queries of
// "consra" about it and shows the answers on eight tabs. Read-only: nothing is stored.
// States: empty (field enabled, tabs hidden) and shown (field locked, tabs visible, tabs
// 2 to 7 enabled where their query found data).
#include <functional>
#include <string>
#include <vector>

#include "core/later/SrvBuf.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/tabstrip.h"
#include "rt/date.h"

class frmCruceExpo : public forms::Form {
  public:
    using Registro = std::vector<std::string>;
    using Registros = std::vector<Registro>;

    frmCruceExpo();

    // Opens a fresh screen modally over the owner and unloads it.
    static void Muestra(forms::Form& owner);

    // The workstation's date for the lapse "to today" (tests fix it).
    static inline std::function<rt::Date()> Hoy = [] { return rt::Date::Today(); };

    void Inicializa();
    bool EjecutaConsultas();
    void MuestraDatos();
    void MuestraDeclaracion();
    void MuestraBultos();
    void MuestraBajas();
    void LlenaItems();
    void LlenaDocumentos();
    void LlenaManifiestos();
    void LlenaContenedores();
    void LlenaMotivos();
    void LlenaBajasItems();
    void LlenaBajasContenedores();
    // Query "14": the text of a selection circuit; "" when it cannot be had.
    std::string ConsultaCanal(const std::string& codigo);
    std::string DescEstado(const std::string& codigo);
    std::string DescSiNo(const std::string& codigo);
    std::string DescDocumento(const std::string& codigo);
    // Key of queries "25" to "30" and "37". principal_ has no elements until LimpiaListas sizes
    // it, so calling this earlier indexes past its end; between LimpiaListas and a good reply to
    // "24" it is "". Being a reference into principal_, it should be copied if it must outlast
    // another LimpiaListas.
    const std::string& IdOficial() const { return principal_[24]; }

    // ---- The queries of "consra"; true lets the sequence go on ----
    void LimpiaListas();
    // Keyed by the typed text. Unlike the family rule, "!OK" gives false here. It is also false,
    // after a message, when field 4 differs from Globales::gCuit; the fields read stay in
    // principal_, so false does not mean that it is empty.
    bool ConsultaDatosDeclaracion();   // "24"
    // Keyed by the typed declaration, not by IdOficial().
    bool ConsultaFechaReintegro();     // "35"
    // A status such as "ERR" returns true and leaves the amount "", while "!OK" alone or a failed
    // send returns false. An error raised while reading the reply is shown and the result is still
    // true.
    bool ConsultaMontoReintegro();     // "27"
    bool ConsultaDocumentos();         // "26"
    // Needs exactly one data line, that is MaxLine() equal to 2. With more, tab 2 is disabled and
    // bultos_ keeps its blanks; on "!OK" the parser does not run and the tab stays as it was.
    bool ConsultaBultos();             // "28"
    bool ConsultaItemsLitigiosos();    // "29"
    // Sends claveContenedor_ with "31". If that answers "!OK", "37" is not sent and the result is
    // true. The containers must be loaded before "37", since its lines are matched against field 0
    // of the records already kept.
    bool ConsultaContenedores();       // "31", then "37"
    bool ConsultaTitulosTransporte();  // "30"
    bool ConsultaMotivosNoCruce();     // "25"
    // Keyed by the typed text. Tab 7 is enabled before the fields are read, so it stays enabled
    // even if a short reply then raises an error. Further data lines after the first are not read.
    bool ConsultaBajas();              // "32"
    // With no write-off key in bajas_[14] it sends nothing and returns true, so a declaration
    // without write-offs does not stop the sequence.
    bool ConsultaBajasItems();         // "33"
    bool ConsultaBajasContenedores();  // "34"
    // "36": the first data field of the reply; "" on failure.
    std::string ConsultaFechaOficializacion(const std::string& identificador);

    // What the queries kept (read by the tests as the form's state).
    const std::vector<std::string>& Principal() const { return principal_; }
    // "" means that no amount was read. A reply whose text holds no leading number is kept as a
    // formatted zero instead, and "12abc" counts as 12.
    const std::string& MontoReintegro() const { return montoReintegro_; }
    const std::string& ClaveContenedor() const { return claveContenedor_; }
    // A complete record has five fields: 0 to 3 from "31" and 4, the manifested value, from "37".
    // Field 4 stays "" when "37" has no line for that container.
    const Registros& Contenedores() const { return contenedores_; }

    void EcDeclaracion_ClickButton();
    void EcDeclaracion_ValidateText(bool& cancel);
    void SCMostrarDatos_Click();
    void SCReiniciar_Click();
    void SCSalir_Click();

    // ---- Top ----
    forms::Frame& SFDeclaracion = Add<forms::Frame>("SFDeclaracion", {120, 60, 8805, 855});
    forms::Label& LADeclaracion =
        AddTo<forms::Label>(SFDeclaracion, "LADeclaracion", {240, 330, 1095, 255});
    // Its text goes unchanged as the key of "24", "32" and "35", so changing it between queries
    // would mix the data of two declarations.
    dorquin::Dorquin& EcDeclaracion =
        AddTo<dorquin::Dorquin>(SFDeclaracion, "EcDeclaracion", {1380, 270, 2400, 375});
    forms::CommandButton& SCMostrarDatos =
        AddTo<forms::CommandButton>(SFDeclaracion, "SCMostrarDatos", {3900, 270, 1455, 375});
    forms::Label& LALabelEstado =
        AddTo<forms::Label>(SFDeclaracion, "LALabelEstado", {5520, 330, 735, 255});
    forms::Label& LAcddteta =
        AddTo<forms::Label>(SFDeclaracion, "LAcddteta", {6300, 285, 2355, 315});

    // Eight pages, numbered 0 to 7. The parsers enable pages by these same numbers, so moving a
    // page means changing the SetTabEnabled calls too.
    forms::TabStrip& STDeclaracion =
        Add<forms::TabStrip>("STDeclaracion", {120, 1020, 8805, 5835}, 8);

  private:
    // A value box at a column (0, 1) and row of a page, its caption beside it.
    static forms::Rect Celda(int columna, int fila, int ancho = 1980) {
        // Rows are 390 apart and any column other than 0 is the right one. Celda(1, 3) gives left
        // 6600 and top 780 + 3 * 390 = 1950, with the default width 1980.
        return {columna == 0 ? 2280 : 6600, 780 + fila * 390, ancho, 315};
    }
    forms::Label& Valor(int pagina, const char* nombre, const forms::Rect& r) {
        forms::Label& l = AddToPage<forms::Label>(STDeclaracion, pagina, nombre, r);
        // Registers the box in valores_. Labels made directly with AddTo, such as LAcddteta, are
        // not in that list.
        valores_.push_back(&l);
        return l;
    }
    forms::Frame& Marco(int pagina, const char* nombre, const forms::Rect& r) {
        return AddToPage<forms::Frame>(STDeclaracion, pagina, nombre, r);
    }
    forms::Label& ValorEn(forms::Frame& marco, const char* nombre, const forms::Rect& r) {
        forms::Label& l = AddTo<forms::Label>(marco, nombre, r);
        valores_.push_back(&l);
        return l;
    }
    forms::ListView& ListaEn(forms::Frame& marco, const char* nombre, const forms::Rect& r) {
        return AddTo<forms::ListView>(marco, nombre, r);
    }
    // Has to stay above the first label made by Valor or ValorEn: members are initialised in
    // declaration order, and those calls push into this vector while the form is being built. The
    // pointers own nothing.
    std::vector<forms::Label*> valores_;

  public:
    // ---- Tab 0, "Declaración" ----
    forms::Label& LAista = Valor(0, "LAista", Celda(0, 0, 900));
    // Description boxes start just after their code box (2280 + 900 leaves a gap of 60 here) and
    // end at 8580, the same right edge as column 1 (6600 + 1980).
    forms::Label& LADescDest = Valor(0, "LADescDest", {3240, 780, 5340, 315});
    forms::Label& LAnddtimmoie = Valor(0, "LAnddtimmoie", Celda(0, 1, 1455));
    forms::Label& LADescImpExp = Valor(0, "LADescImpExp", {3780, 1170, 4800, 315});
    forms::Label& LAcddtagr = Valor(0, "LAcddtagr", Celda(0, 2, 1455));
    forms::Label& LADescDespachante = Valor(0, "LADescDespachante", {3780, 1560, 4800, 315});
    forms::Label& LAddtoficia = Valor(0, "LAddtoficia", Celda(0, 3));
    forms::Label& LAdddtpresen = Valor(0, "LAdddtpresen", Celda(1, 3));
    forms::Label& Ladddtprecum = Valor(0, "Ladddtprecum", Celda(0, 4));
    forms::Label& LAdddtcumpli = Valor(0, "LAdddtcumpli", Celda(1, 4));
    forms::Label& LAdddtpost = Valor(0, "LAdddtpost", Celda(0, 5));
    forms::Label& Ladddtcantra = Valor(0, "Ladddtcantra", Celda(1, 5));
    forms::Label& LARamo = Valor(0, "LARamo", Celda(0, 6));
    forms::Label& LACanal = Valor(0, "LACanal", Celda(1, 6));
    forms::Label& LabulConf = Valor(0, "LabulConf", Celda(0, 7));
    forms::Label& LAcddtcumpli = Valor(0, "LAcddtcumpli", Celda(1, 7));
    forms::Label& Lacddtciecum = Valor(0, "Lacddtciecum", Celda(0, 8));
    forms::Label& Lacddtprecum = Valor(0, "Lacddtprecum", Celda(1, 8));
    forms::Label& Lacddtciepcu = Valor(0, "Lacddtciepcu", Celda(0, 9));
    forms::Label& Lacddtrutrem = Valor(0, "Lacddtrutrem", Celda(1, 9));

    // ---- Tab 1, "Reintegros y Cruce" ----
    forms::Label& LAdddtcruser = Valor(1, "LAdddtcruser", Celda(0, 0));
    forms::Label& LAcddtbloqop = Valor(1, "LAcddtbloqop", Celda(1, 0));
    forms::Label& Ladddtbloqop = Valor(1, "Ladddtbloqop", Celda(0, 1));
    forms::Label& Lacddteco = Valor(1, "Lacddteco", Celda(1, 1));
    forms::Label& LaLapso = Valor(1, "LaLapso", Celda(0, 2, 900));
    forms::Frame& SFReintegros = Marco(1, "SFReintegros", {120, 1860, 8565, 1155});
    forms::Label& Lacddtdevfob = ValorEn(SFReintegros, "Lacddtdevfob", {1380, 300, 1200, 315});
    forms::Label& LaMontosRein = ValorEn(SFReintegros, "LaMontosRein", {3840, 300, 1980, 315});
    forms::Label& Lacddtpagore = ValorEn(SFReintegros, "Lacddtpagore", {1380, 720, 3000, 315});
    forms::Label& LAddeocre = ValorEn(SFReintegros, "LAddeocre", {6480, 300, 1800, 315});
    forms::Frame& SFMotivos = Marco(1, "SFMotivos", {120, 3120, 8565, 2535});
    forms::ListView& GMotivos = ListaEn(SFMotivos, "GMotivos", {120, 300, 8325, 2115});

    // ---- Tab 2, "Bultos" ----
    forms::Frame& SFBultos = Marco(2, "SFBultos", {120, 480, 8565, 1635});
    forms::Label& Laqbulcancum = ValorEn(SFBultos, "Laqbulcancum", {2160, 360, 1980, 315});
    forms::Label& Laqbulpescum = ValorEn(SFBultos, "Laqbulpescum", {6480, 360, 1980, 315});
    forms::Label& Laqbulcanpcu = ValorEn(SFBultos, "Laqbulcanpcu", {2160, 900, 1980, 315});
    forms::Label& Laqbulpespcu = ValorEn(SFBultos, "Laqbulpespcu", {6480, 900, 1980, 315});

    // ---- Tabs 3 to 6: the lists ----
    forms::ListView& GDocumentos =
        AddToPage<forms::ListView>(STDeclaracion, 3, "GDocumentos", {120, 480, 8565, 5175});
    forms::ListView& GItems =
        AddToPage<forms::ListView>(STDeclaracion, 4, "GItems", {120, 480, 8565, 5175});
    forms::ListView& GManifiestos =
        AddToPage<forms::ListView>(STDeclaracion, 5, "GManifiestos", {120, 480, 8565, 5175});
    forms::ListView& GContenedores =
        AddToPage<forms::ListView>(STDeclaracion, 6, "GContenedores", {120, 480, 8565, 5175});

    // ---- Tab 7, "Bajas Realizadas" ----
    forms::Label& Ladjcuprecum = Valor(7, "Ladjcuprecum", Celda(0, 0));
    forms::Label& Ladjcudate = Valor(7, "Ladjcudate", Celda(1, 0));
    forms::Label& Lanjcucancum = Valor(7, "Lanjcucancum", Celda(0, 1));
    forms::Label& Lanjcupescum = Valor(7, "Lanjcupescum", Celda(1, 1));
    forms::Label& Lanjcucanpcu = Valor(7, "Lanjcucanpcu", Celda(0, 2));
    forms::Label& Lanjcupespcu = Valor(7, "Lanjcupespcu", Celda(1, 2));
    forms::Label& Ladjcucantra = Valor(7, "Ladjcucantra", Celda(0, 3));
    forms::Label& Lacjcucumpli = Valor(7, "Lacjcucumpli", Celda(1, 3));
    forms::Label& Lacjcuciecum = Valor(7, "Lacjcuciecum", Celda(0, 4));
    forms::Label& Lacjcuprecum = Valor(7, "Lacjcuprecum", Celda(1, 4));
    forms::Label& Lacjcuciepcu = Valor(7, "Lacjcuciepcu", Celda(0, 5));
    forms::Label& Ladjcucumpli = Valor(7, "Ladjcucumpli", Celda(1, 5));
    forms::Label& Laljcuresol = Valor(7, "Laljcuresol", Celda(0, 6));
    forms::Label& Lacjcurutrem = Valor(7, "Lacjcurutrem", Celda(1, 6));
    // Starts below row 6, whose boxes end at 780 + 6 * 390 + 315 = 3435. A row 7 would reach 3825
    // and run into this frame.
    forms::Frame& SFHisItem = Marco(7, "SFHisItem", {120, 3540, 3600, 2115});
    forms::ListView& GHisItem = ListaEn(SFHisItem, "GHisItem", {120, 300, 3360, 1695});
    forms::Frame& SFHiscont = Marco(7, "SFHiscont", {3840, 3540, 4845, 2115});
    forms::ListView& GHiscont = ListaEn(SFHiscont, "GHiscont", {120, 300, 4605, 1695});

    forms::CommandButton& SCReiniciar =
        Add<forms::CommandButton>("SCReiniciar", {6120, 6960, 1335, 375});
    forms::CommandButton& SCSalir = Add<forms::CommandButton>("SCSalir", {7590, 6960, 1335, 375});

  private:
    void Rotulos();
    // The reply parsers of the queries.
    bool CargaDatosDeclaracion(later::ISrvBuf& buf);
    // This parser and those below catch nothing: the error of a missing field climbs to the query
    // method, which shows it, and whatever was stored before it stays.
    void CargaFechaReintegro(later::ISrvBuf& buf);
    void CargaMontoReintegro(later::ISrvBuf& buf);
    void CargaBultos(later::ISrvBuf& buf);
    void CargaDocumentos(later::ISrvBuf& buf);
    void CargaItemsLitigiosos(later::ISrvBuf& buf);
    void CargaContenedores(later::ISrvBuf& buf);
    // Does nothing while tab 6 is disabled. It writes field 4 of the matching record, so it relies
    // on CargaContenedores having appended that empty field.
    void CargaManifestados(later::ISrvBuf& buf);
    void CargaTitulosTransporte(later::ISrvBuf& buf);
    void CargaMotivosNoCruce(later::ISrvBuf& buf);
    // Reads field 14, the key of "33" and "34", last; a reply cut short therefore leaves the key
    // empty.
    void CargaBajas(later::ISrvBuf& buf);
    void CargaBajasItems(later::ISrvBuf& buf);
    void CargaBajasContenedores(later::ISrvBuf& buf);
    // One query of the family rule: true when it goes on, `carga` reading its data.
    bool Consulta(const char* numero, const std::string& clave,
                  const std::function<void(later::ISrvBuf&)>& carga);

    // LimpiaListas sets its size to 30, so slot 28 exists although no reply field is read into it.
    std::vector<std::string> principal_;  // query "24": fields 0 to 27 and 29 (28 empty)
    std::vector<std::string> reintegro_;  // "35": fields 0 and 1
    std::string montoReintegro_;          // "27", formatted
    std::vector<std::string> bultos_;     // "28": fields 0 to 3
    std::vector<std::string> bajas_;      // "32": fields 0 to 14; 14 the write-off key
    // Sent as the key of "31"; LimpiaListas empties it, so it has to be set again after each
    // cleaning and before ConsultaContenedores.
    std::string claveContenedor_;
    // The parsers append to these lists, so a second run without LimpiaListas would add its rows
    // after the old ones.
    Registros items_, documentos_, motivos_, titulos_, contenedores_, bajasItems_,
        bajasContenedores_;
};
