#pragma once
// The raw side's drawing of one sheet: a layout design's texts, borders, lines and emblem
// painted with QPainter straight into a QPdfWriter page, each field taking its box's text.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <string>
#include <utility>
#include <vector>

#include "report/layout.h"

namespace printbench {

using Textos = std::vector<std::pair<std::string, std::string>>;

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
