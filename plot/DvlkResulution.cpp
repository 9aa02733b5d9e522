/*
 * Builds an image-save options dialog with six colour-depth radios, a JPEG group and a PNG group.
 * The JPEG group holds a quality slider with a live number and a progressive box; the PNG group
 * holds an interlaced box and a compression level from 0 to 9. Each radio is addressed as
 * radios_[code - 1] by its depth code. SetImageKind enables the radios and shows the option group
 * that fit the kind. Each setter and getter pair reads or writes one control.
 */
#include "plot/DvlkResulution.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/vlkQtText.h"
#include "plot/vlkImageFileTypes.h"

namespace quelvor {

namespace {

// SetColorDepth and SetCompressionLevel clear the top bit of a byte before using it.
constexpr std::uint8_t kLowSevenBits = 0x7F;

// The order GetColorDepth tests the radios in.
constexpr std::array<std::uint8_t, 6> kDepthTestOrder{imagedepth::Automatic,     imagedepth::TrueColor,
                                                      imagedepth::Colors256,     imagedepth::Colors16,
                                                      imagedepth::JpegGrayscale, imagedepth::Monochrome};

}  // namespace

// Each option widget is created with its group as parent, so hiding a group hides all of its
// widgets.
TvlkResolutionDlg::TvlkResolutionDlg(QWidget* parent)
    : QDialog(parent),
      depthGroup_(new QGroupBox(this)),
      jpegGroup_(new QGroupBox(this)),
      smallest_(new QLabel(jpegGroup_)),
      best_(new QLabel(jpegGroup_)),
      quality_(new QScrollBar(Qt::Horizontal, jpegGroup_)),
      qualityValue_(new QLabel(jpegGroup_)),
      progressive_(new QCheckBox(jpegGroup_)),
      pngGroup_(new QGroupBox(this)),
      interlaced_(new QCheckBox(pngGroup_)),
      compressionLabel_(new QLabel(pngGroup_)),
      compression_(new QSpinBox(pngGroup_)),
      ok_(new QPushButton(this)) {
  // As siblings in one group, the radios are mutually exclusive. Automatic starts checked.
  for (QRadioButton*& radio : radios_) radio = new QRadioButton(depthGroup_);
  radios_[imagedepth::Automatic - 1]->setChecked(true);
  quality_->setRange(1, 100);
  quality_->setPageStep(10);
  quality_->setMinimumWidth(160);
  // The number label is made wide enough for "100", so it keeps its width as the slider moves.
  qualityValue_->setMinimumWidth(qualityValue_->fontMetrics().horizontalAdvance(QStringLiteral("100")));
  compression_->setRange(0, 9);
  compression_->setValue(7);
  ok_->setDefault(true);
  // Keeps the number label in step with the slider.
  connect(quality_, &QScrollBar::valueChanged, this, [this](int value) { qualityValue_->setNum(value); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // Writes the slider's starting value into the label, since valueChanged has not fired yet.
  SetQuality(quality_->value());
  BuildLayout();
  RetranslateTexts();
  // Kind 0 sets the radios' enabled states and which groups show before the first use.
  SetImageKind(0);
}

void TvlkResolutionDlg::BuildLayout() {
  auto* depthLayout = new QVBoxLayout(depthGroup_);
  for (QRadioButton* radio : radios_) depthLayout->addWidget(radio);

  auto* jpegLayout = new QGridLayout(jpegGroup_);
  jpegLayout->addWidget(smallest_, 0, 0);
  jpegLayout->addWidget(best_, 0, 2, Qt::AlignRight);
  jpegLayout->addWidget(quality_, 1, 0, 1, 3);
  jpegLayout->addWidget(qualityValue_, 1, 3);
  jpegLayout->addWidget(progressive_, 2, 0, 1, 4);
  jpegLayout->setColumnStretch(1, 1);

  auto* pngLayout = new QGridLayout(pngGroup_);
  pngLayout->addWidget(interlaced_, 0, 0, 1, 2);
  pngLayout->addWidget(compressionLabel_, 1, 0);
  pngLayout->addWidget(compression_, 1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(depthGroup_);
  layout->addWidget(jpegGroup_);
  layout->addWidget(pngGroup_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // grows and shrinks with the option group shown
}

// Besides setting the texts, it widens the slider to fit both end captions plus a gap.
void TvlkResolutionDlg::RetranslateTexts() {
  setWindowTitle(Tr("Choose resolution"));
  depthGroup_->setTitle(Tr("Save image as:"));
  static constexpr std::array<const char*, 6> kRadioTexts{N_("Monochrome (1 bit)"), N_("16 color (4 bit)"),
                                                          N_("256 color (8 bit)"),  N_("True color (24 bit)"),
                                                          N_("JPEG grayscale"),     N_("Automatic")};
  // Radio i gets text i. Because radios are reached as code - 1, this text order has to match the
  // depth codes.
  for (std::size_t i = 0; i < radios_.size(); ++i) radios_[i]->setText(Tr(kRadioTexts[i]));
  jpegGroup_->setTitle(Tr("JPEG-Options:"));
  smallest_->setText(Tr("Smallest size"));
  best_->setText(Tr("Best quality"));
  // The two ends' captions stand apart, over the slider's ends.
  quality_->setMinimumWidth(smallest_->sizeHint().width() + best_->sizeHint().width() +
                            fontMetrics().horizontalAdvance("MMMMMM"));
  progressive_->setText(Tr("Progressive encoding"));
  pngGroup_->setTitle(Tr("PNG options"));
  interlaced_->setText(Tr("Interlaced"));
  compressionLabel_->setText(Tr("Compression level:"));
  ok_->setText(Tr("OK"));
}

// Kinds outside 0 to 2 are ignored. For JPEG only the grayscale radio is enabled and 16 colour and
// monochrome are disabled; every other kind does the reverse. Neither group shows for the third
// kind.
void TvlkResolutionDlg::SetImageKind(int kind) {
  if (kind < 0 || kind > 2) return;
  const auto imageKind = static_cast<TImageKind>(kind);
  const bool jpeg = imageKind == TImageKind::Jpeg;
  radios_[imagedepth::JpegGrayscale - 1]->setEnabled(jpeg);
  radios_[imagedepth::Colors16 - 1]->setEnabled(!jpeg);
  radios_[imagedepth::Monochrome - 1]->setEnabled(!jpeg);
  jpegGroup_->setVisible(jpeg);
  pngGroup_->setVisible(imageKind == TImageKind::Png);
}

// After masking, codes outside Monochrome to Automatic leave the current choice unchanged.
void TvlkResolutionDlg::SetColorDepth(std::uint8_t code) {
  code &= kLowSevenBits;
  if (code >= imagedepth::Monochrome && code <= imagedepth::Automatic) radios_[code - 1]->setChecked(true);
}

// The radios are tested in kDepthTestOrder and the first checked one wins. KeepFormat is returned
// when none is checked.
std::uint8_t TvlkResolutionDlg::GetColorDepth() const {
  for (std::uint8_t code : kDepthTestOrder)
    if (radios_[code - 1]->isChecked()) return code;
  return imagedepth::KeepFormat;
}

// The slider clamps to 1 to 100 and the label shows the clamped value. For example,
// SetQuality(150) shows 100.
void TvlkResolutionDlg::SetQuality(int quality) {
  quality_->setValue(quality);
  qualityValue_->setNum(quality_->value());
}

int TvlkResolutionDlg::GetQuality() const { return quality_->value(); }

void TvlkResolutionDlg::SetProgressive(bool progressive) { progressive_->setChecked(progressive); }

bool TvlkResolutionDlg::GetProgressive() const { return progressive_->isChecked(); }

// Only the value 1 checks the box; any other value clears it.
void TvlkResolutionDlg::SetInterlaced(int value) { interlaced_->setChecked(value == 1); }

bool TvlkResolutionDlg::GetInterlaced() const { return interlaced_->isChecked(); }

// The level is masked and then clamped by the spin to 0 to 9. For example, 0x85 gives 5 and 12
// gives 9.
void TvlkResolutionDlg::SetCompressionLevel(std::uint8_t level) { compression_->setValue(level & kLowSevenBits); }

int TvlkResolutionDlg::GetCompressionLevel() const { return compression_->value(); }

}  // namespace quelvor
