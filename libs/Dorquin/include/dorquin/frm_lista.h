#pragma once
// The list picker " Lista de valores": the user chooses one row of a database query
// or of the rows that entry controls added, searching and sorting it first. One
// instance serves every entry control of the process (see Selectores below).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ado/connection.h"
#include "ado/recordset.h"
#include "dorquin/types.h"
#include "forms/forms.h"

namespace dorquin {

class frmLista : public forms::Form {
  public:
    // Kinds of list.
    static constexpr int16_t kListaBase = 1;
    static constexpr int16_t kListaItems = 2;

    frmLista();

    // Shows the list and hands back the texts of columns pColSel (code) and pColDesc
    // (description) of the row chosen; each is written only when not empty. -1 when
    // the window was shown, -3 when there was nothing to show or an error stopped it.
    // `args`: the values of the statement's "?" parameters.
    int16_t RunList(const std::string& ConnectionString, const std::string& CommandSQL,
                    const std::vector<HFColList>& pStructCol, int16_t pColSel, int16_t pColDesc,
                    std::string& pCodigo_Elegido, std::string& pDesc_Elegida, int16_t P_TipoLista,
                    const ado::ConnectionPtr& pConn, const std::string& pConten,
                    const std::vector<rt::Variant>& args = {});
    // Fills the list from the open record set.
    void CargaListaDB(int16_t pColDesc);
    // True when the query is not empty and holds "ORDER BY" in any case.
    static bool Ordered(std::string_view pSQL);

    // State of the instance.
    const std::string& CodigoElegido() const { return codigo_; }
    const std::string& DescElegida() const { return desc_; }
    int ColumnaValor() const { return colValor_; }
    int ColumnaDesc() const { return colDesc_; }
    int ColumnaBusca() const { return colBusca_; }
    bool BusquedaHabilitada() const { return busquedaHabilitada_; }

    forms::Label& LAfind;
    forms::TextBox& TEbusca;
    forms::ListView& lstLista;
    forms::Frame& PIdesc;
    forms::Label& LAtitulo;
    forms::TextBox& TEdesclarga;
    forms::CommandButton& SCsalir;

  private:
    void Disena();
    void ArmaColumnas(const std::vector<HFColList>& pStructCol, int column, int16_t kind);
    void Busca();
    void Elige();
    void Libera();
    void Form_Load();
    void Form_Unload();
    void Form_Activate();

    std::string codigo_;
    std::string desc_;
    int colValor_ = 0;
    int colDesc_ = 0;
    int colBusca_ = 0;
    bool busquedaHabilitada_ = false;
    std::vector<std::pair<std::string, std::string>> textos_;  // caption, description
    ado::RecordsetPtr rs_;
    ado::ConnectionPtr conn_;
    bool propia_ = false;  // conn_ was opened here
};

}  // namespace dorquin
