#pragma once
// The settings files' fonts, pens, brushes and window positions (plain structs
// of the core) as Qt objects and back, so a file keeps the values it always
// held whichever side wrote it.

#include <QBrush>
#include <QFont>
#include <QPalette>
#include <QPen>
#include <QWidget>

#include "core/CvlkSafeIniFile.h"

namespace quelvor {

// Family, point size and the four styles; the colour is not part of a QFont
// (see FontColor).
QFont ToQFont(const Font& font);
// The font with the given colour; a fractional point size is rounded half to even.
Font FromQFont(const QFont& font, ColorValue color);
QColor FontColor(const Font& font, const QPalette& palette);

Qt::PenStyle ToQtPenStyle(PenStyle style);
PenStyle FromQtPenStyle(Qt::PenStyle style);
// A width of 0 stays 0: a one-pixel line on every device, as before.
QPen ToQPen(const Pen& pen, const QPalette& palette);
Pen FromQPen(const QPen& pen);

Qt::BrushStyle ToQtBrushStyle(BrushStyle style);
BrushStyle FromQtBrushStyle(Qt::BrushStyle style);
QBrush ToQBrush(const Brush& brush, const QPalette& palette);
Brush FromQBrush(const QBrush& brush);

// A window's position and size (its normal geometry when maximized or
// minimized) and its state.
FormPos FormPosOf(const QWidget& window);
// Places and sizes the window, then sets its state.
void ApplyFormPos(const FormPos& position, QWidget& window);

}  // namespace quelvor
