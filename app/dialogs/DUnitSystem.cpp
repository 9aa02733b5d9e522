#include "app/dialogs/DUnitSystem.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>

#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

constexpr int kCodeRole = Qt::UserRole;

int IndexOfCode(const QComboBox& list, ConvTypeNumber code) { return list.findData(static_cast<int>(code), kCodeRole); }

// Each list as wide as its longest entry, so the unit a user chooses is read
// whole; should a screen be narrower than the dialog, the list shows it
// shortened in the middle (the unit symbol at the end stays in view) and the
// tool tip whole.
class TUnitComboBox : public QComboBox {
 public:
  TUnitComboBox() {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { setToolTip(currentText()); });
  }
  // After the texts changed: the open list as wide as its longest entry.
  void FitPopup() {
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth() +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    setToolTip(currentText());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }
};

}  // namespace

TUnitSystemDlg::TUnitSystemDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("UnitSystemDlg");
  auto* grid = new QGridLayout;
  const auto rows = UnitRows();
  for (int i = 0; i < UnitRowCount; ++i) {
    const TUnitRow& row = rows[static_cast<std::size_t>(i)];
    auto* caption = new QLabel;
    auto* list = new TUnitComboBox;
    list->setObjectName(QString("CB") + row.Key);
    for (const ConvTypeNumber code : row.Units) list->addItem(QString(), static_cast<int>(code));
    caption->setBuddy(list);
    captions_[static_cast<std::size_t>(i)] = caption;
    lists_[static_cast<std::size_t>(i)] = list;
    // One column, the fluid's properties above the pipe's and the flow's:
    // side by side the long unit names would not fit a screen.
    const int gridRow = i < UnitRowCount / 2 ? i : i + 1;
    grid->addWidget(caption, gridRow, 0);
    grid->addWidget(list, gridRow, 1);
  }
  grid->setRowMinimumHeight(UnitRowCount / 2, 8);
  grid->setHorizontalSpacing(8);
  defaultBtn_ = new QPushButton;
  defaultBtn_->setObjectName("DefaultBtn");
  siBtn_ = new QPushButton;
  siBtn_->setObjectName("SIBtn");
  ipBtn_ = new QPushButton;
  ipBtn_->setObjectName("IPBtn");
  buttons_ = MakeOKCancelButtons(*this);
  connect(defaultBtn_, &QPushButton::clicked, this, [this] { SelectPreset(TUnitPreset::Default); });
  connect(siBtn_, &QPushButton::clicked, this, [this] { SelectPreset(TUnitPreset::SI); });
  connect(ipBtn_, &QPushButton::clicked, this, [this] { SelectPreset(TUnitPreset::IP); });
  buttons_.Row->insertWidget(0, ipBtn_);
  buttons_.Row->insertWidget(0, siBtn_);
  buttons_.Row->insertWidget(0, defaultBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addLayout(buttons_.Row);
  Retranslate();
}

void TUnitSystemDlg::SetUnits(const TUnitSelection& units) {
  const auto rows = UnitRows();
  for (std::size_t i = 0; i < rows.size(); ++i) lists_[i]->setCurrentIndex(IndexOfCode(*lists_[i], units.*rows[i].Field));
}

void TUnitSystemDlg::GetUnits(TUnitSelection& units) const {
  const auto rows = UnitRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const QVariant code = lists_[i]->currentData(kCodeRole);
    if (code.isValid()) SetUnit(units, rows[i], static_cast<ConvTypeNumber>(code.toInt()));
  }
}

void TUnitSystemDlg::SelectPreset(TUnitPreset preset) { SetUnits(UnitPreset(preset)); }

void TUnitSystemDlg::Retranslate() {
  setWindowTitle(Tr("Unit system"));
  const auto rows = UnitRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    captions_[i]->setText(Tr(rows[i].Caption));
    for (int item = 0; item < lists_[i]->count(); ++item) {
      const auto code = static_cast<ConvTypeNumber>(lists_[i]->itemData(item, kCodeRole).toInt());
      lists_[i]->setItemText(item, ToQString(UnitListEntry(code)));
    }
    static_cast<TUnitComboBox*>(lists_[i])->FitPopup();
  }
  defaultBtn_->setText(Tr("&Default"));
  siBtn_->setText(Tr("&SI"));
  ipBtn_->setText(Tr("&I-P"));
  RetranslateOKCancel(buttons_);
}

}  // namespace quelvor
