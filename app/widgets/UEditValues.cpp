#include "app/widgets/UEditValues.h"

#include <QEvent>
#include <QPainter>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <limits>

#include "controls/CvlkNumInp.h"
#include "controls/vlkQtText.h"
#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"
#include "core/vlkUserNumber.h"

namespace quelvor {

namespace {

constexpr const char* kWrittenText = "writtenText";
constexpr const char* kWrittenValue = "writtenValue";
constexpr const char* kFollowsTyping = "followsTyping";
constexpr const char* kConvertedFrom = "convertedFrom";
constexpr const char* kConvertedFromUnit = "convertedFromUnit";
constexpr const char* kConvertedFromComputed = "convertedFromComputed";
constexpr const char* kRangeHint = "rangeHint";
constexpr const char* kRangeMarkName = "RangeMark";

void RememberWritten(TvlkNumInp& edit, std::optional<double> value) {
  edit.setProperty(kWrittenText, value ? QVariant(edit.text()) : QVariant());
  edit.setProperty(kWrittenValue, value ? QVariant(*value) : QVariant());
  edit.setProperty(kConvertedFrom, QVariant());
  edit.setProperty(kConvertedFromUnit, QVariant());
  edit.setProperty(kConvertedFromComputed, QVariant());
}

// The value and unit a written value was converted from, while its text
// stands, and whether the program computed it (shown by the computed rule
// back in its unit too).
struct TConvertedFrom {
  double Value;
  ConvTypeNumber Unit;
  bool Computed;
};
std::optional<TConvertedFrom> ConvertedFrom(const TvlkNumInp& edit) {
  // While the text written stands: a number, or the "NA" of a conversion
  // beyond a double.
  if (edit.property(kWrittenText).toString() != edit.text() || !edit.property(kConvertedFrom).isValid())
    return std::nullopt;
  return TConvertedFrom{edit.property(kConvertedFrom).toDouble(),
                        static_cast<ConvTypeNumber>(edit.property(kConvertedFromUnit).toInt()),
                        edit.property(kConvertedFromComputed).toBool()};
}

// A red frame over an edit: drawn on top of it, so that the edit keeps its
// size and look and the window does not move.
class TRangeMark : public QWidget {
 public:
  explicit TRangeMark(QWidget& edit) : QWidget(&edit) {
    setObjectName(kRangeMarkName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(edit.rect());
    edit.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
};

}  // namespace

// Typing drops the written value; leaving the field writes the typed number
// back as the model formats it, and that number (not the rounded text) is
// then the input.
void FollowTyping(TvlkNumInp& edit) {
  if (edit.property(kFollowsTyping).toBool()) return;
  edit.setProperty(kFollowsTyping, true);
  QObject::connect(&edit, &QLineEdit::textEdited, &edit, [&edit] { RememberWritten(edit, std::nullopt); });
  QObject::connect(&edit, &TvlkNumInp::exited, &edit, [&edit] {
    if (!edit.property(kWrittenValue).isValid()) RememberWritten(edit, edit.AsDouble());
  });
}

namespace {

void ShowWrittenValue(TvlkNumInp& edit, const std::function<void()>& write) {
  FollowTyping(edit);
  edit.GetValue();  // the stored value is the one shown
  write();
  edit.ShowModelText();
  // The number the edit holds (a converted one as shown).
  RememberWritten(edit, edit.AsDouble());
}

}  // namespace

void ShowEditValue(TvlkNumInp& edit, double value) {
  ShowWrittenValue(edit, [&] { edit.SetValue(value); });
}

void ShowComputedEditValue(TvlkNumInp& edit, double value) {
  ShowWrittenValue(edit, [&] { edit.SetComputedValue(value); });
}

void ShowSavedEditValue(TvlkNumInp& edit, double value, std::string_view shownText) {
  ShowWrittenValue(edit, [&] { edit.SetSavedValue(value, shownText); });
}

std::string SavedEditText(const TvlkNumInp& edit) { return EditValue(edit) ? edit.SavedText() : std::string(); }

QString WrittenEditText(const TvlkNumInp& edit, double value, std::string_view shownText) {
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

void ChangeEditKind(TvlkNumInp& edit, ConvTypeNumber unit) {
  edit.SetBasis(unit);
  edit.setProperty(kConvertedFrom, QVariant());
  edit.setProperty(kConvertedFromUnit, QVariant());
  edit.setProperty(kConvertedFromComputed, QVariant());
}

void ConvertEditValue(TvlkNumInp& edit, ConvTypeNumber from, ConvTypeNumber to) {
  if (from == to) return;
  // Units of two kinds are no conversion: the number stands for a new quantity.
  if (!SameConvFamily(from, to)) {
    ChangeEditKind(edit, to);
    return;
  }
  // Converted from the value first converted: back in its unit it is that
  // value, not one a last bit off (0.9999999999999999 shows a decimal more
  // than 1 does). One of another kind is no origin of this quantity.
  std::optional<TConvertedFrom> converted = ConvertedFrom(edit);
  if (converted && !SameConvFamily(converted->Unit, from)) converted.reset();
  const std::optional<double> value = EditValue(edit);
  if (!value && !converted) return;
  const TConvertedFrom origin = converted.value_or(TConvertedFrom{value.value_or(0), from, !edit.ShowsTyped()});
  // What was typed in the new unit comes back as typed.
  if (edit.Basis() != from) edit.SetBasis(from);
  edit.ShowInBasis(to, std::nullopt);
  if (edit.ShowsTyped()) {
    FollowTyping(edit);
    RememberWritten(edit, edit.AsDouble());
    return;
  }
  // Back in its unit the value is the one given, shown as it was (a computed
  // one by the computed rule); in another, it is held as shown.
  if (origin.Unit == to) {
    if (origin.Computed)
      ShowComputedEditValue(edit, origin.Value);
    else
      ShowEditValue(edit, origin.Value);
    return;
  }
  const double inUnit = ConvertValue(origin.Value, origin.Unit, to);
  if (IsNA(inUnit)) {
    // Beyond a double in this unit: not available, and nothing to calculate with.
    edit.ShowInBasis(to, std::numeric_limits<double>::infinity());
    edit.ShowModelText();
    RememberWritten(edit, std::nullopt);
    edit.setProperty(kWrittenText, edit.text());
  } else {
    ShowComputedEditValue(edit, inUnit);
  }
  edit.setProperty(kConvertedFrom, origin.Value);
  edit.setProperty(kConvertedFromUnit, static_cast<int>(origin.Unit));
  edit.setProperty(kConvertedFromComputed, origin.Computed);
}

void ShowRangeMark(TvlkNumInp& edit, const QString& hint) {
  if (edit.property(kRangeHint).toString() == hint) return;
  edit.setProperty(kRangeHint, hint);
  edit.setToolTip(hint);
  QWidget* mark = edit.findChild<QWidget*>(kRangeMarkName, Qt::FindDirectChildrenOnly);
  if (mark == nullptr && hint.isEmpty()) return;
  if (mark == nullptr) mark = new TRangeMark(edit);
  mark->setVisible(!hint.isEmpty());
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

std::optional<double> WrittenEditValue(const TvlkNumInp& edit) {
  if (edit.property(kWrittenText).toString() == edit.text() && edit.property(kWrittenValue).isValid())
    return edit.property(kWrittenValue).toDouble();
  return std::nullopt;
}

std::optional<double> EditValue(const TvlkNumInp& edit) {
  if (const std::optional<double> written = WrittenEditValue(edit)) return written;
  if (const std::optional<long double> number = edit.Number()) return static_cast<double>(*number);
  return std::nullopt;
}

void ShowPipeQuantity(TvlkNumInp& edit, const TPipeQuantity& quantity, ConvTypeNumber unit) {
  if (quantity.Typed && (quantity.Unit == unit || !quantity.Value)) {
    const QString typed = ToQString(*quantity.Typed);
    if (edit.text() != typed) {
      edit.setText(typed);  // the model takes it as typed
      edit.setCursorPosition(0);
    }
    const std::optional<long double> number = edit.Number();
    if (!quantity.Value || (number && static_cast<double>(*number) == *quantity.Value)) return;
  }
  const std::optional<double> value = quantity.In(unit);
  // One no double holds in this unit is named as no number.
  if (!value) {
    edit.setText(ToQString(std::string(kNotAvailableText)));
    return;
  }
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
