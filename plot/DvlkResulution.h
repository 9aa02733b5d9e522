#pragma once
// The dialog that asks for the colour depth and the format options of a plot
// image before a bitmap-based file (BMP, GIF, PCX, PNG, JPEG) is written. The
// surface hands it the remembered answers and reads them back after it closed;
// there is only an OK button, and closing the window any other way also keeps
// the choices shown. The dialog stores nothing itself.

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace quelvor {

class TvlkResolutionDlg : public QDialog {
 public:
  explicit TvlkResolutionDlg(QWidget* parent = nullptr);

  // 0 for the other bitmap types, 1 for JPEG, 2 for PNG; another kind
  // changes nothing. Shows the kind's option group and enables the radios
  // that make sense for it.
  void SetImageKind(int kind);

  // Codes 1..6 (low seven bits) check their radio; another code leaves the
  // choice as it is. A code set on a disabled radio is still given back.
  void SetColorDepth(std::uint8_t code);
  // The code of the first checked radio in the order automatic, true colour,
  // 256 colours, 16 colours, JPEG grayscale, monochrome; 0 when none is.
  std::uint8_t GetColorDepth() const;

  void SetQuality(int quality);  // 1..100
  int GetQuality() const;
  void SetProgressive(bool progressive);
  bool GetProgressive() const;
  void SetInterlaced(int value);  // 1 checks the box, any other value unchecks it
  bool GetInterlaced() const;
  void SetCompressionLevel(std::uint8_t level);  // low seven bits, 0..9
  int GetCompressionLevel() const;

  // Every caption in the current language.
  void RetranslateTexts();

  // For tests and the gallery.
  const QRadioButton& ColorDepthRadio(std::uint8_t code) const { return *radios_.at(code - 1); }
  const QGroupBox& JpegGroup() const { return *jpegGroup_; }
  const QGroupBox& PngGroup() const { return *pngGroup_; }
  const QLabel& QualityLabel() const { return *qualityValue_; }
  const QScrollBar& QualityBar() const { return *quality_; }

 private:
  void BuildLayout();

  QGroupBox* depthGroup_;
  // Radios by code - 1: monochrome, 16, 256, true colour, JPEG grayscale, automatic.
  std::array<QRadioButton*, 6> radios_;
  QGroupBox* jpegGroup_;
  QLabel* smallest_;
  QLabel* best_;
  QScrollBar* quality_;
  QLabel* qualityValue_;
  QCheckBox* progressive_;
  QGroupBox* pngGroup_;
  QCheckBox* interlaced_;
  QLabel* compressionLabel_;
  QSpinBox* compression_;
  QPushButton* ok_;
};

}  // namespace quelvor
