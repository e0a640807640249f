#pragma once
// Drawing of pages with Qt's painter, in twips.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "report/layout.h"

namespace report {

// Draws pages with the painter's units in twips and the origin at the page's top-left
// corner: underlay labels, labels and bar codes, lines, frames, pictures, then fields.
// One drawer serves the pages of a print: it keeps each font it made, with its metrics,
// and sets the painter's font only when it changes.
class PageDrawer {
  public:
    explicit PageDrawer(QPainter& painter);
    ~PageDrawer();
    PageDrawer(const PageDrawer&) = delete;
    PageDrawer& operator=(const PageDrawer&) = delete;

    void Draw(const Page& page);

  private:
    struct Face;
    const Face& FaceOf(const Element& e);
    void One(const Element& e);
    void Label(const Element& e);
    void Text(const Element& e, const QRectF& box, const QColor& colour, bool turned);

    QPainter& p_;
    std::map<std::tuple<std::string, double, bool>, std::unique_ptr<Face>> faces_;
    const Face* font_ = nullptr;  // the painter's font, when this drawer set it
};

}  // namespace report
