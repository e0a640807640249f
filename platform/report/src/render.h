#pragma once
// Drawing of pages with Qt's painter, in twips.
#include <QPainter>

#include "report/layout.h"

namespace report {

// Draws a page with the painter's units in twips and the origin at the page's
// top-left corner: underlay labels, labels and bar codes, lines, frames, pictures,
// then fields.
void DrawPage(QPainter& painter, const Page& page);

}  // namespace report
