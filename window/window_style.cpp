#include "window/window_style.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace quenlor::window {
namespace {

// The faces that stand for 新細明體; each carries hand-tuned bitmaps for the small sizes.
const QStringList kMingFamilies = {"新細明體", "PMingLiU", "AR PL UMing TW"};

// The largest pixel size at which the Ming faces bring bitmaps of their own.
constexpr int kLargestBitmapPixels = 16;

// The first of `families` that is installed, alone, or all of them when none is: every use of a
// family that is not installed costs a search for its stand-ins.
QStringList InstalledFamily(const QStringList& families) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : families) {
    if (installed.contains(family, Qt::CaseInsensitive)) return {family};
  }
  return families;
}

}  // namespace

// Where the face is drawn at a size for which it has bitmaps of its own, it is drawn without
// anti-aliasing, the only way FreeType takes those bitmaps: smoothed outlines of strokes one
// pixel wide never reach the text's colour, the bitmaps are crisp and full-coloured. Larger
// sizes, as on a scaled screen, keep the smoothed outlines, which are then thick enough, and so
// does whatever face stands in when no Ming face is installed.
QFont MingFont(int pixels, qreal pixel_ratio) {
  QFont font;
  const QStringList families = InstalledFamily(kMingFamilies);
  font.setFamilies(families);
  font.setPixelSize(pixels);
  if (pixels * pixel_ratio <= kLargestBitmapPixels && families.size() == 1) {
    font.setStyleStrategy(QFont::NoAntialias);
  }
  return font;
}

QFont LatinFont() {
  QFont font;
  font.setFamilies(InstalledFamily({"Verdana", "DejaVu Sans"}));
  font.setPixelSize(kFontPixels);
  font.setBold(true);
  // Smoothed, whatever its group box's face asks for: this face has no bitmaps to fall back on.
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

int TWindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* data) const {
  // A plain list in the box's palette, not a menu in the menu's palette.
  if (hint == SH_ComboBox_Popup) return 0;
  return QProxyStyle::styleHint(hint, option, widget, data);
}

QRect TWindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl part, const QWidget* widget) const {
  if (control != CC_ComboBox) return QProxyStyle::subControlRect(control, option, part, widget);
  const QRect box = option->rect;
  QRect rect;
  switch (part) {
    case SC_ComboBoxArrow:
      rect = QRect(box.right() - kArrowWidth + 1, box.top() + 1, kArrowWidth - 1, box.height() - 2);
      break;
    case SC_ComboBoxEditField:
      rect = QRect(box.left() + 1 + kTextMargin, box.top() + 1,
                   box.width() - 1 - kTextMargin - kArrowWidth, box.height() - 2);
      break;
    case SC_ComboBoxListBoxPopup:
      return box;
    default:
      return QProxyStyle::subControlRect(control, option, part, widget);
  }
  return visualRect(option->direction, box, rect);
}

void TWindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
  if (control != CC_ComboBox) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  painter->save();
  painter->fillRect(option->rect, option->palette.button());
  const bool focused = option->state & State_HasFocus;
  painter->setPen(focused ? option->palette.highlight().color() : Outline(option->palette));
  painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
  painter->restore();
  QStyleOption arrow = *option;
  arrow.rect = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget).adjusted(2, 0, -2, 0);
  proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
}

void TWindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  if (element != PE_FrameGroupBox) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // The frame starts below the caption, where the application's style puts it.
  const auto* group = qobject_cast<const QGroupBox*>(widget);
  const int caption = group && !group->title().isEmpty()
                          ? std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                                     option->fontMetrics.height()) +
                                kCaptionGap
                          : kCaptionGap;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Outline(option->palette));
  painter->setBrush(Qt::NoBrush);
  painter->drawRoundedRect(QRectF(option->rect.adjusted(0, caption, -1, -1)).translated(0.5, 0.5),
                           2, 2);
  painter->restore();
}

QColor TWindowStyle::Outline(const QPalette& palette) {
  return palette.window().color().darker(140);
}

}  // namespace quenlor::window

QFont ChineseFont() {
  return quenlor::window::MingFont(quenlor::window::kFontPixels, qGuiApp->devicePixelRatio());
}
