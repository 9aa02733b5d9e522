#pragma once
// "Add Link" / "Edit Link": a link's name, target and web flag. OK refuses a
// link without a target, and one marked as a web link whose target is no web
// address.

#include <QDialog>

#include "controls/vlkDialogButtons.h"

#include <functional>
#include <optional>

#include "app/engine/UFluidLinks.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quelvor {

class TvlkMessageBoxes;

class TAddLinkDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TAddLinkDlg(QWidget* parent = nullptr);

  void SetLink(const TInfoLink& link);
  TInfoLink GetLink() const;
  void Retranslate();
  // Closes with OK unless the link has no target, or is marked as a web link
  // and its target (trimmed of blanks at its ends) is no web address that
  // opens: then it says so and stays open.
  void accept() override;

  // Where a refusal at OK is reported.
  TvlkMessageBoxes* Boxes;

  // The file "..." offers (an existing file), or nothing when cancelled; a
  // file dialog unless replaced.
  std::function<std::optional<QString>(QWidget* parent)> BrowseFile;
  // "...": the chosen path into the link field and, while the name is blank,
  // its base name into the name field.
  void BrowseBtnClick();

  QLineEdit* EditLinkName() const { return editLinkName_; }
  QLineEdit* EditLink() const { return editLink_; }
  QCheckBox* CBWWW() const { return cbWWW_; }

 private:
  QLabel* lblName_ = nullptr;
  QLabel* lblLink_ = nullptr;
  QLineEdit* editLinkName_ = nullptr;
  QLineEdit* editLink_ = nullptr;
  QPushButton* browseBtn_ = nullptr;
  QCheckBox* cbWWW_ = nullptr;
  TvlkDialogButtons buttons_;
};

}  // namespace quelvor
