// The text the result area shows at start-up, and the tab width that lines up its columns.
#pragma once

#include <QFontMetricsF>
#include <QString>

namespace quenlor::window {

// The start text, its lines joined by line feeds.
QString StartText();

// The tab width at which the kind names of the start text (the lines with tabs) all end in one
// tab cell, so that their two tabs bring every bracketed length to one place: of the widths that
// do, the one that puts that place leftmost, leaving the brackets the most room before the
// margin. Each name keeps a pixel or two from the cell's edges against rounding.
qreal AligningTabWidth(const QFontMetricsF& metrics);

}  // namespace quenlor::window
