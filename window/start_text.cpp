#include "window/start_text.h"

#include "window/front_end_texts.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace quenlor::window {

QString StartText() {
  QStringList lines;
  for (const char* line : texts::kStartText) lines << QString::fromUtf8(line);
  return lines.join('\n');
}

qreal AligningTabWidth(const QFontMetricsF& metrics) {
  qreal narrowest = std::numeric_limits<qreal>::infinity();
  qreal widest = 0;
  for (const char* line : texts::kStartText) {
    const QString text = QString::fromUtf8(line);
    if (!text.contains('\t')) continue;
    const qreal name = metrics.horizontalAdvance(text.section('\t', 0, 0));
    narrowest = std::min(narrowest, name);
    widest = std::max(widest, name);
  }
  // Names end in cell k (from k × width to (k + 1) × width) and the brackets start at
  // (k + 2) × width; the narrower the cell, the further left, as long as every name fits.
  qreal best = widest + 2;
  for (int k = 1;; ++k) {
    const qreal width = (widest + 2) / (k + 1);
    if (k * width > narrowest - 1) break;
    best = width;
  }
  return best;
}

}  // namespace quenlor::window
