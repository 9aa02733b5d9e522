/*
 * Builds the export progress window and holds one abort flag, shared by every progress window,
 * that an export loop polls through TableExportAborted. Stop, closing and Escape only set the
 * flag; the export must see it and end itself, and destroying the window clears the flag. Steps
 * and detail texts process pending events, so the bars repaint and Stop can be clicked while the
 * export holds the thread.
 */
#include "controls/DvlkTableProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/vlkQtText.h"

namespace quelvor {
namespace {
bool tableExportAborted = false;
}  // namespace

bool TableExportAborted() { return tableExportAborted; }
void SetTableExportAborted(bool aborted) { tableExportAborted = aborted; }

TTableProgressDlg::TTableProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      overallLabel_(new QLabel(Tr("Progress:"))),
      overallBar_(new QProgressBar),
      detailLabel_(new QLabel(Tr("Exporting:"))),
      hintLabel_(new QLabel),
      detailBar_(new QProgressBar),
      stopButton_(new QPushButton(Tr("Stop"))) {
  setWindowTitle(Tr("Export to Excel"));
  setWindowModality(Qt::ApplicationModal);
  for (QProgressBar* bar : {overallBar_, detailBar_}) {
    // A 0..0 range shows Qt's busy indicator until SetOverallMax or SetDetailMax gives a real
    // maximum.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(17);
  }
  hintLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  hintLabel_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 9);
  layout->addWidget(overallLabel_);
  layout->addWidget(overallBar_);
  auto* detailLine = new QHBoxLayout;
  detailLine->addWidget(detailLabel_, 1);
  detailLine->addWidget(hintLabel_);
  layout->addLayout(detailLine);
  layout->addWidget(detailBar_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(stopButton_);
  buttons->addStretch();
  layout->addLayout(buttons);
  stopButton_->setMinimumSize(75, 25);
  // Not auto-default, so Return in the window does not press Stop.
  stopButton_->setAutoDefault(false);
  connect(stopButton_, &QPushButton::clicked, this, [] { SetTableExportAborted(true); });
  setMinimumWidth(384);
}

TTableProgressDlg::~TTableProgressDlg() { SetTableExportAborted(false); }

void TTableProgressDlg::SetSingleBar() {
  detailBar_->hide();
  detailLabel_->hide();
  adjustSize();
}

void TTableProgressDlg::SetOverallMax(int max) {
  overallBar_->setRange(0, max);
  overallBar_->setValue(0);
}

void TTableProgressDlg::SetDetailMax(int max) {
  detailBar_->setRange(0, max);
  detailBar_->setValue(0);
}

void TTableProgressDlg::Step(QProgressBar* bar) {
  // Clamped, so a step past the maximum leaves the bar full: at 10 of 10 a further step stays at
  // 10.
  bar->setValue(std::min(bar->maximum(), bar->value() + 1));
  // Handlers of other pending events, the Stop click among them, run inside this call.
  QApplication::processEvents();
}

void TTableProgressDlg::StepOverall() {
  if (isVisible()) Step(overallBar_);
}

void TTableProgressDlg::StepDetail() {
  if (isVisible()) Step(detailBar_);
}

void TTableProgressDlg::SetDetailText(const QString& text) {
  if (!isVisible()) return;
  detailLabel_->setText(text);
  QApplication::processEvents();
}

void TTableProgressDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Events are processed at once, so the window is painted before the export's first work.
  QApplication::processEvents();
}

void TTableProgressDlg::closeEvent(QCloseEvent* event) {
  // Closing the window while the export runs means Stop; the window goes when the export ends.
  event->ignore();
  SetTableExportAborted(true);
}

// Escape arrives here; the window stays open and only the abort flag is set.
void TTableProgressDlg::reject() { SetTableExportAborted(true); }

std::unique_ptr<TTableProgressDlg> ShowTableProgress(bool singleBar, int max, const QString& caption,
                                                     QWidget* parent) {
  auto dialog = std::make_unique<TTableProgressDlg>(parent);
  dialog->setWindowTitle(caption);
  dialog->SetOverallMax(max);
  if (singleBar) dialog->SetSingleBar();
  // Cleared before showing, so a Stop left over from an earlier export does not end this one at
  // once.
  SetTableExportAborted(false);
  dialog->show();
  return dialog;
}

}  // namespace quelvor
