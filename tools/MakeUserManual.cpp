// Writes the user manual as a PDF file from its Markdown source, with Qt's
// own text layout and PDF writer (no outside typesetter needed):
//   quelvor_make_user_manual SOURCE.md TARGET.pdf
// Pages are A4 with 20 mm margins and a page number at the foot.

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE.md TARGET.pdf\n", argv[0]);
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const QString markdown = QString::fromUtf8(source.readAll());

  // Written under a temporary name and renamed: a failed run leaves no half file.
  const QString target = QString::fromLocal8Bit(argv[2]);
  const QString partial = target + ".part";
  {
    QPdfWriter writer(partial);
    writer.setTitle("Quelvor Properties Users Manual");
    writer.setCreator("Quelvor");
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    writer.setResolution(300);

    QTextDocument document;
    QFont font("Liberation Sans");
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setMarkdown(markdown);
    document.setDocumentMargin(0);
    // Page content height keeps a strip at the foot for the page number.
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    const double footer = writer.resolution() * 12 / 25.4;
    // Laid out at 96 dpi, drawn scaled to the writer's resolution.
    const double scale = writer.resolution() / 96.0;
    document.setPageSize(QSizeF(page.width() / scale, (page.height() - footer) / scale));

    QPainter painter;
    if (!painter.begin(&writer)) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    const int pages = document.pageCount();
    const QSizeF pageSize = document.pageSize();
    for (int i = 0; i < pages; ++i) {
      if (i > 0) writer.newPage();
      painter.save();
      painter.scale(scale, scale);
      painter.translate(0, -i * pageSize.height());
      document.drawContents(&painter, QRectF(0, i * pageSize.height(), pageSize.width(), pageSize.height()));
      painter.restore();
      painter.setFont(QFont("Liberation Sans", 9));
      painter.drawText(QRectF(0, page.height() - footer * 0.6, page.width(), footer * 0.6), Qt::AlignCenter,
                       QString("%1 / %2").arg(i + 1).arg(pages));
    }
    painter.end();
  }
  QFile::remove(target);
  if (!QFile::rename(partial, target)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
