// The control's stored settings: 39 named entries, written in one order and read in
// another, each applied through its setter so that the setters' side effects happen
// as the stored designs expect.
#include <algorithm>

#include "dorquin/dorquin.h"
#include "dorquin/property_bag.h"
#include "rt/text.h"

namespace dorquin {

// Entries go through WriteProperty, so a name repeated in the list keeps its last value instead of
// being stored twice.
PropertyBag::PropertyBag(std::initializer_list<std::pair<std::string, rt::Variant>> entries) {
    for (const auto& [name, value] : entries) WriteProperty(name, value);
}

// Keeps names unique under rt::TextEquals. Rewriting an entry replaces its value but keeps its
// position and the spelling of its first name.
void PropertyBag::WriteProperty(std::string_view name, rt::Variant value) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return rt::TextEquals(e.first, name); });
    if (it != entries_.end()) {
        it->second = std::move(value);
    } else {
        entries_.emplace_back(std::string(name), std::move(value));
    }
}

// Tells a stored entry from a missing one, which ReadProperty cannot do when the stored value
// equals the default.
bool PropertyBag::Has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return rt::TextEquals(e.first, name); });
}

// The default is used only when the name is absent; an entry that holds an empty value is returned
// as it is. The result is a copy, so it stays valid if the bag changes later.
rt::Variant PropertyBag::ReadProperty(std::string_view name,
                                      const rt::Variant& defaultValue) const {
    for (const auto& [n, v] : entries_) {
        if (rt::TextEquals(n, name)) return v;
    }
    return defaultValue;
}

namespace {

// A null object, used both as the default and as the stored value for an object setting that has
// none.
rt::Variant Nada() {
    return rt::Variant(rt::ObjectPtr{});
}

// The two overloads are inverses: this one reads a stored colour, the next one wraps a colour as a
// 32-bit value for storage.
forms::Color Color(const rt::Variant& v) {
    return static_cast<forms::Color>(v.ToLong());
}
rt::Variant Color(forms::Color c) {
    return rt::Variant(static_cast<int32_t>(c));
}
// I16 and I32 fix the stored width. The defaults in ReadProperties use the same widths as
// WriteProperties, so a setting has the same type whether it was stored or defaulted.
rt::Variant I16(int v) {
    return rt::Variant(static_cast<int16_t>(v));
}
rt::Variant I32(int v) {
    return rt::Variant(static_cast<int32_t>(v));
}

}  // namespace

// Entries are found by name, so this order need not match the one in WriteProperties, but it
// decides the order in which the setters act and should not be rearranged for tidiness. A missing
// or misspelt name raises no error here: it simply yields the default. A new setting therefore
// needs the same name in both methods.
void Dorquin::ReadProperties(const PropertyBag& bag) {
    const auto leer = [&](std::string_view name, const rt::Variant& def) {
        return bag.ReadProperty(name, def);
    };
    SetButtonEnabled(leer("ButtonEnabled", true).ToBool());
    SetTextBoxEnabled(leer("TextBoxEnabled", true).ToBool());
    SetTextBoxLocked(leer("TextBoxLocked", false).ToBool());
    // These two are put straight into their fields, with no setter in between, and before
    // SetBackColor and SetText run.
    backColorAnterior_ = Color(leer("UC_BackColorAnterior", I32(kBlanco)));
    textAnterior_ = leer("UC_TextAnterior", "").ToString();
    SetBackColor(Color(leer("BackColor", I32(kBlanco))));
    SetTypeUse(static_cast<CK_TypeUse>(leer("TypeUse", I32(2)).ToLong()));

    // The changes are gathered in a copy of the box's font and applied by one SetFont call, so the
    // box never shows a half-read font.
    forms::Font font = caja_.Font();
    font.name = leer("Font.Name", "MS Sans Serif").ToString();
    font.bold = leer("Font.Bold", false).ToBool();
    font.italic = leer("Font.Italic", false).ToBool();
    // The size is stored as a Currency, which counts in ten-thousandths: raw 80000 is a size of 8.
    font.size =
        leer("Font.Size", rt::Variant(rt::Currency::FromRaw(80000))).ToCurrency().ToDouble();
    font.strikethrough = leer("Font.Strikethrough", false).ToBool();
    font.underline = leer("Font.Underline", false).ToBool();
    font.weight = leer("Font.Weight", I16(400)).ToInteger();
    font.charset = leer("Font.Charset", I16(0)).ToInteger();
    SetFont(font);

    SetButtonVisible(leer("ButtonVisible", true).ToBool());
    // The text is set before the mask, the case and the digit limits are read, so SetText runs
    // under whatever settings the control had at that point.
    SetText(leer("Text", "").ToString());
    SetForeColor(Color(leer("ForeColor", I32(0))));
    // The number is cast to the enumeration without a range test, as are the other enumerated
    // settings.
    SetTypeMask(static_cast<CK_TIPOS>(leer("TypeMask", I32(0)).ToLong()));
    SetIsTextOk(leer("IsTextOk", false).ToBool());
    SetUpperCase(leer("UpperCase", true).ToBool());
    SetNColumns(leer("NColumns", I16(0)).ToInteger());
    SetAlignment(static_cast<forms::Alignment>(leer("Alignment", I32(0)).ToLong()));
    SetMaxLength(leer("MaxLength", I16(0)).ToInteger());
    SetNFormat(leer("NFormat", true).ToBool());
    SetNDecimals(leer("NDecimals", I16(0)).ToInteger());
    SetNIntegers(leer("NIntegers", I16(0)).ToInteger());
    SetValidateWithList(leer("ValidateWithList", false).ToBool());

    const rt::Variant desc = leer("ObjDescription", Nada());
    // The control is stored inside a ReferenciaControl. A missing entry, or an object of another
    // type, makes the cast give null, and the setter then receives null instead of an error being
    // raised.
    const auto ref =
        desc.IsObject() ? std::dynamic_pointer_cast<ReferenciaControl>(desc.ToObject()) : nullptr;
    SetObjDescription(ref ? ref->Control() : nullptr);
    const rt::Variant conn = leer("Connection", Nada());
    // Same rule as above, but the connection is stored without a wrapper, so the cast goes
    // directly to its own type.
    SetConnection(conn.IsObject() ? std::dynamic_pointer_cast<ado::Connection>(conn.ToObject())
                                  : nullptr);

    SetTypeOfList(static_cast<CK_List>(leer("TypeOfList", I32(1)).ToLong()));
    SetFixedLength(leer("FixedLength", I16(0)).ToInteger());
    SetSelLength(leer("SelLength", I16(0)).ToInteger());
    SetSelStart(leer("SelStart", I16(0)).ToInteger());
    SetSelText(leer("SelText", "").ToString());
    SetPasswordChar(leer("PasswordChar", "").ToString());
    SetReValidate(leer("ReValidate", false).ToBool());
    SetNegative(leer("Negative", false).ToBool());
    SetHelpText(leer("HelpText", "").ToString());
    // Runs last, when every stored setting has been applied.
    Acomoda();
}

// Writes each entry even when it equals its default, so a bag filled here does not depend on the
// defaults in ReadProperties. Names and value types must stay in step with that method; the order
// is free for reading, since lookup is by name.
void Dorquin::WriteProperties(PropertyBag& bag) const {
    const forms::Font& font = caja_.Font();
    bag.WriteProperty("ButtonEnabled", ButtonEnabled());
    bag.WriteProperty("TextBoxEnabled", TextBoxEnabled());
    bag.WriteProperty("TextBoxLocked", TextBoxLocked());
    bag.WriteProperty("UC_BackColorAnterior", Color(backColorAnterior_));
    bag.WriteProperty("UC_TextAnterior", textAnterior_);
    bag.WriteProperty("BackColor", Color(BackColor()));
    bag.WriteProperty("Font.Name", font.name);
    bag.WriteProperty("Font.Bold", font.bold);
    bag.WriteProperty("Font.Italic", font.italic);
    // Going through Decimal to Currency keeps four decimals of the size, so 8.25 is stored exactly
    // as 8.2500.
    bag.WriteProperty("Font.Size",
                      rt::Variant(rt::Currency::FromDecimal(rt::Decimal::FromDouble(font.size))));
    bag.WriteProperty("Font.Strikethrough", font.strikethrough);
    bag.WriteProperty("Font.Underline", font.underline);
    bag.WriteProperty("Font.Weight", I16(font.weight));
    bag.WriteProperty("Font.Charset", I16(font.charset));
    bag.WriteProperty("ButtonVisible", buttonVisible_);
    bag.WriteProperty("Text", Text());
    bag.WriteProperty("ForeColor", Color(ForeColor()));
    bag.WriteProperty("TypeMask", I32(static_cast<int>(typeMask_)));
    bag.WriteProperty("IsTextOk", isTextOk_);
    bag.WriteProperty("TypeUse", I32(static_cast<int>(typeUse_)));
    bag.WriteProperty("UpperCase", upperCase_);
    bag.WriteProperty("NDecimals", I16(nDecimals_));
    bag.WriteProperty("NIntegers", I16(nIntegers_));
    bag.WriteProperty("NColumns", I16(nColumns_));
    bag.WriteProperty("Alignment", I32(static_cast<int>(Alignment())));
    bag.WriteProperty("NFormat", nFormat_);
    bag.WriteProperty("MaxLength", I16(MaxLength()));
    bag.WriteProperty("ValidateWithList", validateWithList_);
    // A new wrapper is made on each write because ReadProperties casts the object to
    // ReferenciaControl; storing the control itself would read back as null.
    bag.WriteProperty(
        "ObjDescription",
        objDescription_
            ? rt::Variant(rt::ObjectPtr(std::make_shared<ReferenciaControl>(objDescription_)))
            : Nada());
    // The bag shares ownership of the live connection object, so it stays alive at least as long
    // as the entry does. A null connection is stored as a null object.
    bag.WriteProperty("Connection", rt::Variant(rt::ObjectPtr(connection_)));
    bag.WriteProperty("TypeOfList", I32(static_cast<int>(typeOfList_)));
    bag.WriteProperty("FixedLength", I16(fixedLength_));
    bag.WriteProperty("SelLength", I16(SelLength()));
    bag.WriteProperty("SelStart", I16(SelStart()));
    bag.WriteProperty("SelText", SelText());
    bag.WriteProperty("PasswordChar", PasswordChar());
    bag.WriteProperty("ReValidate", reValidate_);
    bag.WriteProperty("Negative", negative_);
    bag.WriteProperty("HelpText", helpText_);
}

}  // namespace dorquin
