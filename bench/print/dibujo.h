#pragma once
// The raw side's drawing of one sheet: a layout design's texts, borders, lines and emblem
// painted with QPainter straight into a QPdfWriter page, each field taking its box's text.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <string>
#include <utility>
#include <vector>

#include "report/layout.h"

namespace printbench {

using Textos = std::vector<std::pair<std::string, std::string>>;

// The pages whose sheet-number box c4 came out empty: the print read none of its rows
// (another installation's, say) and made blank pages.
inline int PaginasEnBlanco(const report::Pages& paginas) {
    int blancas = 0;
    for (const report::Page& p : paginas.All()) {
        bool numerada = false;
        for (const report::Element& e : p.elements)
            numerada = numerada ||
                       (e.kind == report::ElementKind::Field && e.name == "c4" && !e.text.empty());
        if (!numerada) ++blancas;
    }
    return blancas;
}

// The pages a side made against the sheets it had: a side that made none, another count
// or blank pages measured something else, and fails its case.
inline void CuentaPaginas(benchmark::State& state, int paginas, int hojas, int blancas = 0) {
    state.counters["pages"] = paginas;
    if (paginas < 1 || paginas != hojas || blancas > 0)
        state.SkipWithError(("made " + std::to_string(paginas) + " pages (" +
                             std::to_string(blancas) + " blank) of " + std::to_string(hojas) +
                             " sheets")
                                .c_str());
}

inline QFont Fuente(const report::Element& e) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(static_cast<int>(e.fontSize * 20));
    f.setBold(e.bold);
    return f;
}

inline void DibujaHoja(QPainter& p, const report::Layout& diseno, const QImage& emblema,
                       const Textos& textos) {
    for (const report::Element& e : diseno.Elements()) {
        const QRectF box(e.x, e.y, e.width, e.height);
        QPen pen(Qt::black);
        switch (e.kind) {
            case report::ElementKind::Line:
                pen.setWidth(e.weight >= 3 ? 45 : 15);
                p.setPen(pen);
                p.drawLine(e.x, e.y, e.x2, e.y2);
                break;
            case report::ElementKind::Picture:
                p.drawImage(box, emblema);
                break;
            case report::ElementKind::Label:
            case report::ElementKind::Field: {
                std::string texto = e.text;
                if (e.name == "lblNumAngulo" || e.name == "lblNumCentral") texto = "1";
                for (const auto& [campo, valor] : textos)
                    if (campo == e.name) texto = valor;
                p.setFont(Fuente(e));
                p.setPen(e.greyText ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::black));
                p.drawText(box, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(texto));
                if (e.borderTop) {
                    pen.setWidth(e.borderTop == 7 ? 45 : 15);
                    p.setPen(pen);
                    p.drawLine(box.topLeft(), box.topRight());
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace printbench
