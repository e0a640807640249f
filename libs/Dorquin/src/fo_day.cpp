#include "dorquin/fo_day.h"

#include "dorquin/recursos.h"
#include "dorquin/types.h"

namespace dorquin {
namespace {
constexpr int kIzquierdaDias[] = {278, 998, 1598, 2318, 2948, 3638, 4313};
}

FODay::FODay()
    : Form("FODay"),
      LAMes(Add<forms::Label>("LAMes", {180, 120, 2175, 375})),
      COMes(Add<forms::ComboBox>("COMes", {2453, 150, 1455, 315})),
      COAnio(Add<forms::ComboBox>("COAnio", {3953, 150, 855, 315})),
      Marco(Add<forms::Frame>("Marco", {53, 765, 4815, 2295})),
      Calendario(AddTo<forms::MonthCalendar>(Marco, "Calendario", {0, 0, 4845, 2430})),
      SCAceptar(Add<forms::CommandButton>("SCAceptar", {2408, 3255, 1170, 435})),
      SCsalir(Add<forms::CommandButton>("SCsalir", {3668, 3255, 1170, 435})) {
    static const char* const kNombres[] = {"LASun", "LAMon", "LATue", "LAWed",
                                           "LAThu", "LAFri", "LASat"};
    for (size_t i = 0; i < LADias.size(); ++i) {
        LADias[i] = &Add<forms::Label>(kNombres[i], {kIzquierdaDias[i], 525, 495, 255});
        LADias[i]->SetAlignment(forms::Alignment::Center);
    }
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(4920, 3765);  // the window's inside, as designed

    forms::Font titulo;
    titulo.size = 13.5;
    LAMes.SetFont(titulo);
    LAMes.SetForeColor(0x800000);
    COMes.SetStyle(forms::ComboStyle::DropDownList);
    COAnio.SetStyle(forms::ComboStyle::DropDownList);
    Marco.SetBorderStyle(forms::BorderStyle::None);
    SCAceptar.SetCaption("&Aceptar");
    SCsalir.SetCaption(Recurso(res::kSalir));
    SCsalir.SetCancel(true);
    SCsalir.SetTabIndex(0);
    SCAceptar.SetTabIndex(1);
    Calendario.SetTabIndex(2);
    COMes.SetTabIndex(3);
    COAnio.SetTabIndex(4);

    COMes.OnClick.Connect([this] {
        if (COMes.ListIndex() >= 0) Calendario.SetMonth(COMes.ListIndex() + 1);
    });
    COAnio.OnClick.Connect([this] {
        if (COAnio.ListIndex() >= 0) Calendario.SetYear(COAnio.ListIndex() + kPrimerAnio);
    });
    Calendario.OnNewMonth.Connect([this] {
        COMes.SetListIndex(Calendario.Month() - 1);
        Titulo();
    });
    Calendario.OnNewYear.Connect([this] {
        COAnio.SetListIndex(Calendario.Year() - kPrimerAnio);
        Titulo();
    });
    SCAceptar.OnClick.Connect([this] {
        elegida_ = Calendario.Value();
        Hide();
    });
    SCsalir.OnClick.Connect([this] { Hide(); });
}

void FODay::Titulo() {
    LAMes.SetCaption(COMes.Text() + "  " + COAnio.Text());
}

void FODay::IniciaCalendario(rt::Date& pDate) {
    SetCaption(Recurso(res::kTituloCalendario));
    LADias[0]->SetCaption(Recurso(res::kDomingo));
    for (int i = 1; i < 7; ++i)
        LADias[static_cast<size_t>(i)]->SetCaption(Recurso(res::kLunes + i - 1));
    COMes.Clear();
    for (int m = 0; m < 12; ++m) COMes.AddItem(Recurso(res::kEnero + m));
    COMes.SetListIndex(pDate.Month() - 1);
    COAnio.Clear();
    for (int y = kPrimerAnio; y <= kUltimoAnio; ++y) COAnio.AddItem(std::to_string(y));
    if (pDate.Year() < kPrimerAnio) {
        COAnio.SetListIndex(0);
        pDate = rt::Date(kPrimerAnio, 1, 1);
    } else if (pDate.Year() > kUltimoAnio) {
        COAnio.SetListIndex(kUltimoAnio - kPrimerAnio);
        pDate = rt::Date(kUltimoAnio, 12, 31);
    } else {
        COAnio.SetListIndex(pDate.Year() - kPrimerAnio);
    }
    Titulo();
    Calendario.SetValue(pDate.DatePart());
}

int16_t FODay::PUB_RunCalender(rt::Date& pDate) {
    if (pDate == rt::Date()) pDate = rt::Date::Today();
    if (!IsLoaded()) Load();
    IniciaCalendario(pDate);
    elegida_ = rt::Date();
    Show(forms::ShowMode::Modal);
    const bool elegida = elegida_ != rt::Date();
    if (elegida) pDate = elegida_;
    if (IsLoaded()) Unload();
    return elegida ? kExito : kFallo;
}

}  // namespace dorquin
