/*
 * Puts numbers into numeric edits through their model, converts them between units, marks
 * out-of-range edits with a frame child and shows the shared pipe's quantities. Every value change
 * ends with ShowModelText, so the edit shows the model's text. The range mark is a child widget
 * found by its object name, and its hint is a dynamic property on the edit, so all of this state
 * lives on the edit itself.
 */
#include "app/widgets/UEditValues.h"

#include <QEvent>
#include <QPainter>
#include <QVariant>
#include <QWidget>


#include "controls/CvlkNumInp.h"
#include "controls/vlkQtText.h"
#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"
#include "core/vlkUserNumber.h"

namespace quelvor {

namespace {

// Dynamic property holding the current hint; empty or absent means the edit is unmarked.
constexpr const char* kRangeHint = "rangeHint";
constexpr const char* kRangeMarkName = "RangeMark";

// A red frame over an edit: drawn on top of it, so that the edit keeps its
// size and look and the window does not move.
class TRangeMark : public QWidget {
 public:
  // A child of the edit covering its whole rect; mouse events and focus pass through to the edit.
  explicit TRangeMark(QWidget& edit) : QWidget(&edit) {
    setObjectName(kRangeMarkName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(edit.rect());
    edit.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Keeps the frame the edit's size; returning false lets the edit handle every event as usual.
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
    // Inset by half the 2-pixel pen width so the whole stroke stays inside the widget.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
};

}  // namespace

void ShowEditValue(TvlkNumInp& edit, double value) {
  edit.SetValue(value);
  edit.ShowModelText();
}

void ShowComputedEditValue(TvlkNumInp& edit, double value) {
  edit.SetComputedValue(value);
  edit.ShowModelText();
}

void ShowSavedEditValue(TvlkNumInp& edit, double value, std::string_view shownText) {
  edit.SetSavedValue(value, shownText);
  edit.ShowModelText();
}

std::string SavedEditText(const TvlkNumInp& edit) { return EditValue(edit) ? edit.SavedText() : std::string(); }

QString WrittenEditText(const TvlkNumInp& edit, double value, std::string_view shownText) {
  // A separate model with the edit's format and validation off, so the edit itself is not changed.
  TvlkNumInpModel model;
  model.SetDatatype(edit.Datatype());
  model.SetNumericType(edit.NumericType());
  model.SetDigits(edit.Digits());
  model.SetDecimals(edit.Decimals());
  model.SetValidate(TValidate::vaNone);
  // Another value first: the text is written also for the model's first one.
  model.SetValue(value + 1);
  model.SetSavedValue(value, shownText);
  model.UpdateText();  // as a field left shows it
  return ToQString(model.Text());
}

void ChangeEditKind(TvlkNumInp& edit, ConvTypeNumber unit) { edit.SetBasis(unit); }

void ConvertEditValue(TvlkNumInp& edit, ConvTypeNumber from, ConvTypeNumber to) {
  if (from == to) return;
  // Units of two kinds are no conversion: the number stands for a new quantity.
  if (!SameConvFamily(from, to)) {
    ChangeEditKind(edit, to);
    return;
  }
  // The number must be held in from before converting, or it would be converted from the wrong
  // unit.
  if (edit.Basis() != from) edit.SetBasis(from);
  edit.ConvertToBasis(to, [](long double value, int fromUnit, int toUnit) -> std::optional<long double> {
    const double converted = ConvertValue(static_cast<double>(value), static_cast<ConvTypeNumber>(fromUnit),
                                          static_cast<ConvTypeNumber>(toUnit));
    // The converter gives nothing when ConvertValue returns NA.
    if (IsNA(converted)) return std::nullopt;
    return converted;
  });
  edit.ShowModelText();
}

void ShowRangeMark(TvlkNumInp& edit, const QString& hint) {
  // An unchanged hint returns at once, so repeated range checks do not reset the tool tip or the
  // mark.
  if (edit.property(kRangeHint).toString() == hint) return;
  edit.setProperty(kRangeHint, hint);
  edit.setToolTip(hint);
  QWidget* mark = edit.findChild<QWidget*>(kRangeMarkName, Qt::FindDirectChildrenOnly);
  // No mark is created just to hide it.
  if (mark == nullptr && hint.isEmpty()) return;
  if (mark == nullptr) mark = new TRangeMark(edit);
  mark->setVisible(!hint.isEmpty());
  // Raised so the mark stays above any child added to the edit later.
  mark->raise();
}

bool HasRangeMark(const TvlkNumInp& edit) { return !edit.property(kRangeHint).toString().isEmpty(); }

void ShowAllDigits(TvlkNumInp& edit) {
  const double value = edit.AsDouble();
  edit.SetNumericType(TNumericType::ntGeneral);
  edit.SetDigits(6);
  edit.SetValue(value + 1);  // the text is written anew in the new format
  edit.SetValue(value);
  edit.ShowModelText();
}

std::optional<double> EditValue(const TvlkNumInp& edit) {
  if (const std::optional<long double> number = edit.Number()) return static_cast<double>(*number);
  return std::nullopt;
}

void ShowPipeQuantity(TvlkNumInp& edit, const TPipeQuantity& quantity, ConvTypeNumber unit) {
  // The typed text is shown when it was typed in this unit or when the quantity holds no number.
  if (quantity.Typed && (quantity.Unit == unit || !quantity.Value)) {
    const QString typed = ToQString(*quantity.Typed);
    // The text is replaced only when it differs, so the cursor of an edit already showing it does
    // not move.
    if (edit.text() != typed) {
      edit.setText(typed);  // the model takes it as typed
      edit.setCursorPosition(0);
    }
    const std::optional<long double> number = edit.Number();
    // Stops when there is no number or the edit's number equals the held one; otherwise the number
    // below is written over the typed text.
    if (!quantity.Value || (number && static_cast<double>(*number) == *quantity.Value)) return;
  }
  const std::optional<double> value = quantity.In(unit);
  // One no double holds in this unit is named as no number.
  if (!value) {
    edit.setText(ToQString(std::string(kNotAvailableText)));
    return;
  }
  // Only a number in the unit it was given in, and not computed, counts as given; converted or
  // computed numbers use the computed rule.
  if (quantity.Unit == unit && !quantity.Computed)
    edit.SetValue(*value);
  else
    edit.SetComputedValue(*value);
  edit.ShowModelText();
}

void TypePipeQuantity(TPipeGeometry& geometry, TPipeDimension dimension, const TvlkNumInp& edit, ConvTypeNumber unit) {
  const std::optional<long double> number = edit.Number();
  geometry.Type(dimension, ToUtf8(edit.text()),
                number ? std::optional<double>(static_cast<double>(*number)) : std::nullopt, unit);
}

}  // namespace quelvor
