#pragma once
// The "About" box both programs show: the programs' names and icons, the
// version, the maker's notice and the disclaimer. It lives in a library of
// its own (quelvor_about) that the desktop program and the data-fit program
// both link.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quelvor {

inline constexpr double QuelvorVersion = 1.33;
inline constexpr int QuelvorYear = 2007;

// The disclaimer's lines, English.
const char* const* DisclaimerLines();
inline constexpr int DisclaimerLineCount = 7;

class TAboutQuelvorDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutQuelvorDlg(QWidget* parent = nullptr);

  void Retranslate();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The version and year labels, as the dialog shows them.
  void FormShow();

  QLabel* lblTitle_ = nullptr;
  QLabel* lblFit_ = nullptr;
  QLabel* lblVersion_ = nullptr;
  QLabel* lblCopyright_ = nullptr;
  QLabel* lblYear_ = nullptr;
  QLabel* lblMaker_ = nullptr;
  QLabel* lblDisclaimer_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QPushButton* okBtn_ = nullptr;
};

// Creates the box over parent, shows it modally and frees it.
void ShowAboutQuelvor(QWidget* parent);

}  // namespace quelvor
