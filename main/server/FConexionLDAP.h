#pragma once
// The fiscal-password web logon ("Conexión con clave fiscal"): the customs system's
// logon pages inside a browser whose viewport shows only the logon box. The pages come
// from the URLTEKAL row of the user type; the final page's signed token, once its
// signature is valid, gives the user's identity (gCuit, gTipoAgente, gTipoUsuario and
// the logon identifier in gNroSerieTarjeta).
#include <cstdint>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/statusbar.h"
#include "forms/webbrowser.h"

class FConexionLDAP : public forms::Form {
  public:
    FConexionLDAP();

    forms::PictureBox& Picture1 = Add<forms::PictureBox>("Picture1", {0, 0, 9015, 4500});
    forms::WebBrowser& WebBrowser1 =
        AddTo<forms::WebBrowser>(Picture1, "WebBrowser1", {-150, -300, 10000, 5000});
    forms::StatusBar& StbStatus = Add<forms::StatusBar>("StbStatus", {0, 4500, 9015, 285});

    // The URLTEKAL row of the user type kept while the form is open.
    struct Paginas {
        std::string conex, ini, captcha, fin;
        int32_t posX = 0, posY = 0, alto = 0;
        int16_t ancho = 0;
    };
    const Paginas& Row() const { return paginas_; }

  private:
    void Form_Activate();
    void WebBrowser1_DownloadBegin();
    void WebBrowser1_DocumentComplete(const std::string& url);
    void CargaPaginas();
    void ProcesaToken(const std::string& query);

    Paginas paginas_;
};
