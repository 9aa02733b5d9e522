/*
 * Builds the About box that both programs share: two icons painted in code, the program names,
 * version, year, maker's notice and a read-only memo holding the disclaimer. The constructor
 * creates the widgets with their fonts and object names, lays them out under a fixed-size
 * constraint and ends with Retranslate. Retranslate sets every translatable text and resizes the
 * memo to fit the translated lines. FormShow refills version and year and runs again on each show.
 * The English disclaimer lines are marked with N_ and translated one by one with Tr when
 * Retranslate runs.
 */
#include "app/dialogs/DAboutQuelvor.h"

#include <algorithm>

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

// The array's length is DisclaimerLineCount from the header, so a line added here needs the count
// raised there too; the compiler rejects more initialisers than the count allows.
constexpr const char* kDisclaimer[DisclaimerLineCount] = {
    N_("We have done our best to make the programs in Quelvor as robust, error free, relevant and as easy to use"),
    N_("as possible. However, we can not guarantee that the programs are free from errors and since it is pratically"),
    N_("impossible to build in safe guards preventing the programs from being used in ways that were not intended"),
    N_("or used for calculations beyond the limitations of the underlying simulation models, we can therefore not "),
    N_("accept any legal responsibilities what so ever for any consequences arising from the use of erroneous"),
    N_("results calculated with Quelvor."),
    N_("Users are advised to evaluate all results thoroughly before they are used."),
};

// Both icons are drawn inside a square of this many pixels, and IconLabel fixes each label to the
// same square.
constexpr int kIconSize = 32;

// The desktop program's icon: a drop of coolant.
QPixmap PropertiesIcon() {
  QPixmap pixmap(kIconSize, kIconSize);
  // Transparent fill, so only the drawn shapes show over the dialog's white background.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath drop;
  drop.moveTo(16, 2);
  drop.cubicTo(22, 12, 27, 17, 27, 21);
  // The arc's rectangle spans x 5 to 27 and y 10 to 30; sweeping -180 degrees from its right end
  // through the bottom to the left gives the drop its round base.
  drop.arcTo(5, 10, 22, 20, 0, -180);
  drop.cubicTo(5, 17, 10, 12, 16, 2);
  painter.setPen(QPen(QColor(0, 60, 140), 1.5));
  painter.setBrush(QColor(40, 120, 220));
  painter.drawPath(drop);
  painter.setPen(QPen(Qt::white, 2));
  // Qt takes arc angles in sixteenths of a degree: the white highlight starts at 150 degrees and
  // spans 70 degrees on the left of its ellipse.
  painter.drawArc(QRectF(10, 16, 8, 10), 150 * 16, 70 * 16);
  return pixmap;
}

// The data-fit program's icon: measured points and the curve through them.
QPixmap FitIcon() {
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  // Two black axes meeting at the lower left, x along the bottom and y up the left side.
  painter.drawLine(3, 29, 30, 29);
  painter.drawLine(3, 29, 3, 2);
  QPainterPath curve;
  curve.moveTo(4, 26);
  curve.cubicTo(12, 24, 18, 14, 29, 5);
  painter.setPen(QPen(QColor(200, 30, 30), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(curve);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 90, 180));
  // Four blue dots placed near the red curve, standing for the measured points.
  for (const QPointF point : {QPointF(8, 24), QPointF(15, 20), QPointF(21, 13), QPointF(27, 8)}) {
    painter.drawEllipse(point, 2, 2);
  }
  return pixmap;
}

// The label has no parent until a layout puts it into the dialog, which then owns it.
QLabel* IconLabel(const QPixmap& pixmap) {
  auto* label = new QLabel;
  label->setPixmap(pixmap);
  label->setFixedSize(kIconSize, kIconSize);
  return label;
}

}  // namespace

const char* const* DisclaimerLines() { return kDisclaimer; }

TAboutQuelvorDlg::TAboutQuelvorDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutQuelvorDlg");
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  lblTitle_ = new QLabel("Quelvor Properties");
  lblTitle_->setObjectName("LblTitle");
  QFont titleFont("Arial");
  titleFont.setBold(true);
  // A pixel size keeps the title the same height in pixels whatever the screen's dots per inch.
  titleFont.setPixelSize(32);
  lblTitle_->setFont(titleFont);
  lblFit_ = new QLabel("Quelvor Fitvane");
  lblFit_->setObjectName("LblFit");
  QFont fitFont = lblFit_->font();
  fitFont.setBold(true);
  // The second name is shown bold at 1.4 times the default point size.
  fitFont.setPointSizeF(fitFont.pointSizeF() * 1.4);
  lblFit_->setFont(fitFont);
  lblVersion_ = new QLabel;
  lblVersion_->setObjectName("LblVersion");
  lblCopyright_ = new QLabel;
  lblYear_ = new QLabel;
  lblYear_->setObjectName("LblYear");
  lblMaker_ = new QLabel;
  lblMaker_->setWordWrap(true);
  lblDisclaimer_ = new QLabel;
  QFont bold = lblDisclaimer_->font();
  bold.setBold(true);
  lblDisclaimer_->setFont(bold);
  memo_ = new QPlainTextEdit;
  memo_->setObjectName("Memo1");
  memo_->setReadOnly(true);
  // No wrapping and no horizontal scroll bar, because Retranslate makes the memo as wide as its
  // longest line.
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  okBtn_ = new QPushButton;
  okBtn_->setObjectName("OKBtn");
  okBtn_->setDefault(true);
  connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);

  auto* icons = new QVBoxLayout;
  icons->addWidget(IconLabel(PropertiesIcon()));
  icons->addWidget(IconLabel(FitIcon()));
  icons->addStretch(1);
  auto* names = new QVBoxLayout;
  names->addWidget(lblTitle_);
  names->addWidget(lblFit_);
  names->addWidget(lblVersion_);
  auto* notice = new QHBoxLayout;
  notice->addWidget(lblCopyright_);
  notice->addWidget(lblYear_);
  notice->addStretch(1);
  names->addLayout(notice);
  names->addWidget(lblMaker_);
  auto* head = new QHBoxLayout;
  head->addLayout(icons);
  head->addSpacing(12);
  head->addLayout(names, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addSpacing(8);
  layout->addWidget(lblDisclaimer_);
  layout->addWidget(memo_, 1);
  layout->addWidget(okBtn_, 0, Qt::AlignHCenter);
  // A fixed-size dialog takes its layout's size hint, so the memo's new size in Retranslate also
  // resizes the dialog.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Called last, because it needs every widget created above.
  Retranslate();
}

void TAboutQuelvorDlg::Retranslate() {
  setWindowTitle(Tr("About"));
  lblCopyright_->setText(Tr("Copyright ©"));
  lblMaker_->setText(Tr("Made by the Quelvor developers. All rights reserved."));
  lblDisclaimer_->setText(Tr("Disclaimer:"));
  QStringList lines;
  for (const char* line : kDisclaimer) lines << Tr(line);
  memo_->setPlainText(lines.join('\n'));
  // The memo shows the whole text: as wide as its longest line, all lines high.
  const QFontMetrics metrics(memo_->font());
  int width = 0;
  // The longest translated line sets the width.
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  // Frame and document margin are counted on both sides, plus 4. With a frame of 1 and a margin of
  // 4, that gives 2*(1+4)+4 = 14. Seven lines at a spacing of 16 are then 7*16+14 = 126 pixels
  // high.
  const int margins = 2 * (memo_->frameWidth() + static_cast<int>(memo_->document()->documentMargin())) + 4;
  memo_->setFixedSize(width + margins + 8, metrics.lineSpacing() * static_cast<int>(lines.size()) + margins);
  okBtn_->setText(Tr("OK"));
  // The version and year also get their texts here, not only when the dialog is shown.
  FormShow();
}

void TAboutQuelvorDlg::FormShow() {
  // Two decimals are always shown: a version of 1.5 reads "Version 1.50".
  lblVersion_->setText(Tr("Version ") + QString::number(QuelvorVersion, 'f', 2));
  lblYear_->setText(QString::number(QuelvorYear));
}

void TAboutQuelvorDlg::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
  // Centred on the available area only after the base show, when the final size is known; a dialog
  // without a screen stays where it is.
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void ShowAboutQuelvor(QWidget* parent) {
  // A local object, so the dialog is freed as soon as exec returns.
  TAboutQuelvorDlg dialog(parent);
  dialog.exec();
}

}  // namespace quelvor
