#pragma once
// "Add Pipe Type" / "Edit Pipe Type": name, inner and outer diameter and
// roughness of a pipe type in its category's unit. With an apply callback the
// dialog adds several types while it stays open ("Apply").

#include <QDialog>

#include <functional>
#include <string>

#include "core/UvlkConvUtils.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quelvor {

class TvlkNumInp;

class TAddPipeTypeDlg : public QDialog {
  Q_OBJECT

 public:
  // Without an apply callback the dialog has no "Apply" button.
  TAddPipeTypeDlg(const QString& caption, std::function<void()> apply, QWidget* parent = nullptr);

  std::string TypeName() const;
  void SetTypeName(const std::string& name);
  double Din() const;
  void SetDin(double value);
  double Dout() const;
  void SetDout(double value);
  double Eps() const;
  void SetEps(double value);
  double GetWallThickness() const { return (Dout() - Din()) / 2; }
  // The unit the values are entered in, shown in the labels.
  void SetUnit(ConvTypeNumber unit);

  // An input changed since the dialog opened or since the last "Apply".
  bool Modified() const { return modified_; }

  // "Apply": the entered type is added, the name emptied and focused.
  void ApplyBtnClick();

 private:
  std::function<void()> apply_;
  bool modified_ = false;
  QLineEdit* editTypeName_;
  TvlkNumInp* editDin_;
  TvlkNumInp* editDout_;
  TvlkNumInp* editEps_;
  QLabel* lblDin_;
  QLabel* lblDout_;
  QLabel* lblEps_;
};

}  // namespace quelvor
