#pragma once
// Pictures of pages, for the viewer and for tests (Qt callers only).
#include <QImage>

#include "report/layout.h"

namespace report {

// The page drawn at dpi dots per inch on white, the size of the layout's paper.
QImage PagePicture(const Layout& layout, const Page& page, double dpi);

}  // namespace report
