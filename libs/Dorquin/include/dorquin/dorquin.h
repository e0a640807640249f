#pragma once
// Dorquin: the validated entry control that is every input field of the program's
// windows. A text box typed by a kind of mask, with a usage state, an optional list
// button on its right and an optional list of allowed values (a database query or
// rows the hosting window adds).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ado/connection.h"
#include "dorquin/property_bag.h"
#include "dorquin/types.h"
#include "forms/forms.h"
#include "rt/variant.h"

namespace dorquin {

namespace mascara {
struct Ajustes;
}

// Identity of the control, its interfaces and its type library; stable between builds
// because the program's windows refer to them.
inline constexpr std::string_view kProgID = "ActiveXDorquin.Dorquin";
inline constexpr std::string_view kTypeLib = "ActiveXDorquin";
inline constexpr std::string_view kTypeLibDescription = "ActiveX Dorquin Module";
inline constexpr std::string_view kClsidDorquin = "{6F1D2C3A-5B7E-4E21-9A4C-0D7E5B3A1C01}";
inline constexpr std::string_view kIidDorquin = "{6F1D2C3A-5B7E-4E21-9A4C-0D7E5B3A1C02}";
inline constexpr std::string_view kIidDorquinEvents = "{6F1D2C3A-5B7E-4E21-9A4C-0D7E5B3A1C03}";
inline constexpr std::string_view kIidCkTipos = "{6F1D2C3A-5B7E-4E21-9A4C-0D7E5B3A1C04}";
inline constexpr std::string_view kIidCkTypeUse = "{6F1D2C3A-5B7E-4E21-9A4C-0D7E5B3A1C05}";
inline constexpr std::string_view kIidCkList = "{6F1D2C3A-5B7E-4E21-9A4C-0D7E5B3A1C06}";
inline constexpr std::string_view kIidHFColList = "{6F1D2C3A-5B7E-4E21-9A4C-0D7E5B3A1C07}";

// Dispatch identifiers of the members, by which windows reach them late-bound.
namespace dispid {
inline constexpr int32_t SelLength = 0x6803007d;
inline constexpr int32_t SelStart = 0x6803007c;
inline constexpr int32_t SelText = 0x6803007b;
inline constexpr int32_t TypeOfList = 0x68030079;
inline constexpr int32_t NFormat = 0x68030078;
inline constexpr int32_t Negative = 0x68030077;
inline constexpr int32_t ValidateWithList = 0x68030076;
inline constexpr int32_t BackColor = 0x68030072;
inline constexpr int32_t Alignment = 0x68030071;
inline constexpr int32_t MaxLength = 0x68030070;
inline constexpr int32_t NDecimals = 0x6803006f;
inline constexpr int32_t NIntegers = 0x6803006e;
inline constexpr int32_t NColumns = 0x6803006d;
inline constexpr int32_t FixedLength = 0x6803006c;
inline constexpr int32_t NewValidate = 0x6003007f;
inline constexpr int32_t TypeMask = 0x6803006b;
inline constexpr int32_t TypeUse = 0x6803006a;
inline constexpr int32_t IsTextOk = 0x68030069;
inline constexpr int32_t ForeColor = 0x68030068;
inline constexpr int32_t Text = 0x68030067;
inline constexpr int32_t UpperCase = 0x68030066;
inline constexpr int32_t PasswordChar = 0x68030065;
inline constexpr int32_t Font = 0x68030064;
inline constexpr int32_t ObjDescription = 0x68030063;
inline constexpr int32_t Connection = 0x68030062;
inline constexpr int32_t Value = 0x68030061;
inline constexpr int32_t AddItem = 0x6003008f;
inline constexpr int32_t ReValidate = 0x68030060;
inline constexpr int32_t SetDescription = 0x600300a5;
inline constexpr int32_t HelpText = 0x680300a6;
}  // namespace dispid

// Event ids of the event interface.
namespace eventid {
inline constexpr int Click = 1;
inline constexpr int DblClick = 2;
inline constexpr int Change = 3;
inline constexpr int KeyDown = 4;
inline constexpr int KeyUp = 5;
inline constexpr int KeyPress = 6;
inline constexpr int ValidateText = 7;
inline constexpr int BeforeList = 8;
inline constexpr int ClickButton = 9;
}  // namespace eventid

class Dorquin : public forms::UserControl {
  public:
    // Designed size, twips.
    static constexpr int kAncho = 2880;
    static constexpr int kAlto = 420;
    static constexpr int kAnchoBoton = 263;
    static constexpr forms::Color kGris = 0xC0C0C0;
    static constexpr forms::Color kBlanco = 0xFFFFFF;

    Dorquin(std::string name, int index = -1);
    ~Dorquin() override;

    // ---- Members of the dispatch interface -------------------------------------
    int16_t SelLength() const;
    void SetSelLength(int16_t v);
    int16_t SelStart() const;
    void SetSelStart(int16_t v);
    std::string SelText() const;
    void SetSelText(std::string_view v);
    CK_List TypeOfList() const { return typeOfList_; }
    void SetTypeOfList(CK_List v);
    bool NFormat() const { return nFormat_; }
    void SetNFormat(bool v);
    bool Negative() const { return negative_; }
    void SetNegative(bool v);
    bool ValidateWithList() const { return validateWithList_; }
    void SetValidateWithList(bool v);
    // The text box's colours (they hide the container's own).
    forms::Color BackColor() const;
    void SetBackColor(forms::Color c);
    forms::Color ForeColor() const;
    void SetForeColor(forms::Color c);
    forms::Alignment Alignment() const;
    void SetAlignment(forms::Alignment a);
    int16_t MaxLength() const;
    void SetMaxLength(int16_t v);
    int16_t NDecimals() const { return nDecimals_; }
    void SetNDecimals(int16_t v);
    int16_t NIntegers() const { return nIntegers_; }
    void SetNIntegers(int16_t v);
    int16_t NColumns() const { return nColumns_; }
    void SetNColumns(int16_t v);
    int16_t FixedLength() const { return fixedLength_; }
    void SetFixedLength(int16_t v);
    // Validates the text: Cancel True means refused (a message has been shown).
    void NewValidate(bool& Cancel);
    CK_TIPOS TypeMask() const { return typeMask_; }
    void SetTypeMask(CK_TIPOS v);
    CK_TypeUse TypeUse() const { return typeUse_; }
    void SetTypeUse(CK_TypeUse v);
    bool IsTextOk() const { return isTextOk_; }
    void SetIsTextOk(bool v);
    const std::string& Text() const;
    void SetText(std::string v);
    bool UpperCase() const { return upperCase_; }
    void SetUpperCase(bool v);
    const std::string& PasswordChar() const;
    void SetPasswordChar(std::string v);
    const forms::Font& Font() const;
    void SetFont(const forms::Font& f);
    // A label or command button of the hosting window that shows the description of
    // the value; any other control is ignored. Not owned.
    forms::Control* ObjDescription() const { return objDescription_; }
    void SetObjDescription(forms::Control* c);
    const ado::ConnectionPtr& Connection() const { return connection_; }
    void SetConnection(ado::ConnectionPtr c);
    // The values of the "?" parameters of the list's statement, bound when the list and
    // the lookup run it (none by default).
    const std::vector<rt::Variant>& ListArgs() const { return listArgs_; }
    void SetListArgs(std::vector<rt::Variant> args) { listArgs_ = std::move(args); }
    rt::Variant Value() const;
    void SetValue(const rt::Variant& v);
    // One row of the item list (at least one value).
    void AddItem(const std::vector<rt::Variant>& pCols);
    bool ReValidate() const { return reValidate_; }
    void SetReValidate(bool v);
    // Shows the description of the current value in ObjDescription.
    void SetDescription();
    const std::string& HelpText() const { return helpText_; }
    void SetHelpText(std::string v);

    // ---- Hidden properties ----------------------------------------------------------
    bool ButtonVisible() const { return buttonVisible_; }
    void SetButtonVisible(bool v);
    bool ButtonEnabled() const;
    void SetButtonEnabled(bool v);
    bool TextBoxEnabled() const;
    void SetTextBoxEnabled(bool v);
    bool TextBoxLocked() const;
    void SetTextBoxLocked(bool v);

    // ---- Stored settings ------------------------------------------------------------
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    // The text last accepted and the back colour remembered for editable usages.
    const std::string& TextAnterior() const { return textAnterior_; }
    forms::Color BackColorAnterior() const { return backColorAnterior_; }

    // ---- Events (Click, DblClick, KeyDown, KeyUp and KeyPress are the control's
    // OnClick, OnDblClick, OnKeyDown, OnKeyUp and OnKeyPress) -------------------------
    forms::Event<> OnChange;
    forms::Event<bool&> OnValidateText;
    // ConnectionString, CommandSQL, ColSel, ColDesc, StructCol.
    forms::Event<std::string&, std::string&, int16_t&, int16_t&, std::vector<HFColList>&>
        OnBeforeList;
    forms::Event<> OnClickButton;
    // The host is told of every property a setter changed (its name), so that a
    // stored design is marked as modified.
    forms::Event<const std::string&> OnPropertyChanged;

    // ---- Parts and gestures -----------------------------------------------------------
    forms::TextBox& CajaText() { return caja_; }
    forms::CommandButton& BotonLista() { return boton_; }
    // The list button's action (a click on it, or Shift+Down in the box).
    void AccionBoton();

  private:
    mascara::Ajustes AjustesMascara() const;
    void Cambio(const char* name);
    void Acomoda();
    void SeleccionaTexto();
    void MuestraDescripcion(const std::string& text, int16_t colDesc);
    void DescripcionVacia(int16_t colDesc);
    int16_t BuscaEnLista(bool quiet);
    int16_t BuscaEnBase(bool quiet, const std::string& cs, const std::string& sql, int16_t colSel,
                        int16_t colDesc);
    int16_t BuscaEnItems(bool quiet, int16_t colSel, int16_t colDesc);
    void RecalculaLargo();
    void PoneTexto(const std::string& text);  // the box's text, as a check rewrites it

    void CajaKeyPress(int& keyAscii);
    void CajaKeyDown(int& keyCode, int& shift);
    void CajaLostFocus();

    forms::TextBox& caja_;
    forms::CommandButton& boton_;

    std::string textAnterior_;
    // The text the last validation refused, until one accepts: a Text put never takes it
    // as the accepted text, so typed again it is checked again.
    std::optional<std::string> textoRechazado_;
    forms::Color backColorAnterior_ = kBlanco;
    CK_TIPOS typeMask_ = CK_TIPOS::TText;
    CK_TypeUse typeUse_ = CK_TypeUse::TOptional;
    bool isTextOk_ = false;
    bool upperCase_ = true;
    int16_t nDecimals_ = 0;
    int16_t nIntegers_ = 0;
    int16_t nColumns_ = 0;
    bool buttonVisible_ = true;
    bool nFormat_ = true;
    bool reValidate_ = false;
    bool validateWithList_ = false;
    forms::Control* objDescription_ = nullptr;
    CK_List typeOfList_ = CK_List::TValuesOfDB;
    int16_t fixedLength_ = 0;
    ado::ConnectionPtr connection_;
    std::vector<rt::Variant> listArgs_;
    bool negative_ = false;
    std::string helpText_;
};

}  // namespace dorquin
