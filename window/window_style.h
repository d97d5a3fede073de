// The window's look: its two faces and the proxy style of its group boxes and type box.
#pragma once

#include <QFont>
#include <QProxyStyle>

namespace quenlor::window {

// Pixel heights of the window's two faces.
inline constexpr int kFontPixels = 15;

// The height of a row of the type box's open list: the Ming face at 15 pixels is 15 high, ascent
// and descent together, so the rows sit as close as the text allows.
inline constexpr int kTypeItemHeight = 15;

// The Ming face, 新細明體 or its stand-in, at `pixels` pixels for a screen of `pixel_ratio`
// device pixels to a layout pixel.
QFont MingFont(int pixels, qreal pixel_ratio);

// The bold Latin face of the input field.
QFont LatinFont();

// The look of the group boxes and the type box, over the application's style: group boxes are
// drawn as an outline around the window's own background, and the type box flat in its own
// colours, with a narrow arrow and narrow margins so that its longest item shows whole in its
// 137 pixels, and with a plain list below it for the items.
class TWindowStyle : public QProxyStyle {
 public:
  // The width of the arrow's part of the type box, its right border included.
  static constexpr int kArrowWidth = 13;
  // The gap between the type box's left border and its text field.
  static constexpr int kTextMargin = 1;
  // The gap between a group box's caption and its frame.
  static constexpr int kCaptionGap = 3;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

 private:
  // The colour of frames: a darker shade of the window's background.
  static QColor Outline(const QPalette& palette);
};

}  // namespace quenlor::window

// The Ming face, 新細明體 at 15 pixels or its stand-in, in which every control but the input field
// shows its text. The program makes it the application's default, for the error box and for what
// the toolkit lays out before a control takes its own face.
QFont ChineseFont();
