#pragma once
// The progress window of long table exports: an overall bar, an optional
// detail bar with its line of text, and a Stop button. It is modeless but
// blocks input to the other windows while shown, so nothing can start a
// second export or close the table's window while an export processes events.

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quelvor {

// Set by Stop; cleared when a progress window is shown or destroyed.
bool TableExportAborted();
void SetTableExportAborted(bool aborted);

class TTableProgressDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TTableProgressDlg(QWidget* parent = nullptr);
  ~TTableProgressDlg() override;

  // Hides the detail bar and its line; the Stop button moves up.
  void SetSingleBar();
  void SetOverallMax(int max);
  void SetDetailMax(int max);
  // Only while shown: the bar advances by one, then pending events are processed.
  void StepOverall();
  void StepDetail();
  // Only while shown: the detail line shows text, then pending events are processed.
  void SetDetailText(const QString& text);

  QProgressBar* OverallBar() const { return overallBar_; }
  QProgressBar* DetailBar() const { return detailBar_; }
  QLabel* DetailLabel() const { return detailLabel_; }
  QPushButton* StopButton() const { return stopButton_; }

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing and Escape stop the export instead of hiding the window under it.
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  static void Step(QProgressBar* bar);

  QLabel* overallLabel_;
  QProgressBar* overallBar_;
  QLabel* detailLabel_;
  QLabel* hintLabel_;
  QProgressBar* detailBar_;
  QPushButton* stopButton_;
};

// Makes, shows and returns a progress window: caption, the overall bar's
// maximum, one bar or two; clears TableExportAborted.
std::unique_ptr<TTableProgressDlg> ShowTableProgress(bool singleBar, int max, const QString& caption,
                                                     QWidget* parent = nullptr);

}  // namespace quelvor
