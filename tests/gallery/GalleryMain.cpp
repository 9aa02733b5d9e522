// The gallery: every registered page in one window, or with --screenshots DIR
// each page saved as DIR/<name>.png (run under QT_QPA_PLATFORM=offscreen);
// --language de|fr shows the pages in that language.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTextStream>

#include <memory>
#include <vector>

#include "GalleryRegistry.h"
#include "controls/vlkNumberFormat.h"
#include "core/vlkStrUtil.h"

namespace {

using quelvor::gallery::Page;

// Liberation Sans has the metrics of the desktop's usual sans-serif font, so
// pictures show text as wide as it will be.
void SetLook(QApplication& app, int pointSize) {
  app.setStyle(QStyleFactory::create("Fusion"));
  app.setFont(QFont("Liberation Sans", pointSize));
}

// A page that gave itself a size (a dialog as it opens) is shown at it.
QWidget* Settle(QWidget& page) {
  if (!page.testAttribute(Qt::WA_Resized)) page.adjustSize();
  page.show();
  for (int round = 0; round < 3; ++round) QApplication::processEvents();
  return &page;
}

int SaveScreenshots(const std::vector<Page>& pages, const QString& folder) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  if (!QDir().mkpath(folder)) {
    err << "cannot create " << folder << "\n";
    return 1;
  }
  int failures = 0;
  for (const Page& page : pages) {
    std::unique_ptr<QWidget> widget = page.make();
    const QString file = QDir(folder).filePath(QString::fromStdString(page.name) + ".png");
    const QPixmap picture = Settle(*widget)->grab();
    if (picture.isNull() || !picture.save(file)) {
      err << "cannot save " << file << "\n";
      ++failures;
      continue;
    }
    out << file << " (" << picture.width() << " x " << picture.height() << ")\n";
  }
  return failures == 0 && !pages.empty() ? 0 : 1;
}

int ShowWindow(const std::vector<Page>& pages) {
  QWidget window;
  window.setWindowTitle("Quelvor gallery");
  auto* list = new QListWidget;
  auto* stack = new QStackedWidget;
  for (const Page& page : pages) {
    list->addItem(page.title);
    stack->addWidget(page.make().release());
  }
  list->setFixedWidth(list->sizeHintForColumn(0) + 24);
  QObject::connect(list, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
  auto* layout = new QHBoxLayout(&window);
  layout->addWidget(list);
  layout->addWidget(stack, 1);
  list->setCurrentRow(0);
  window.show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  quelvor::KeepCNumberConversions();
  QCommandLineParser options;
  options.setApplicationDescription("Every control, window and dialog of Quelvor on its own page.");
  options.addHelpOption();
  const QCommandLineOption screenshots("screenshots", "Save every page as <folder>/<name>.png and quit.", "folder");
  const QCommandLineOption pointSize("point-size", "Font size in points (default 9).", "points", "9");
  const QCommandLineOption list("list", "List the page names and quit.");
  const QCommandLineOption language("language", "Texts in this language (de, fr; default en).", "code", "en");
  options.addOptions({screenshots, pointSize, list, language});
  options.process(app);

  SetLook(app, options.value(pointSize).toInt() > 0 ? options.value(pointSize).toInt() : 9);
  quelvor::gallery::SelectLanguage(options.value(language).toStdString());
  // German and French pages show numbers as a desktop in that language writes them.
  if (options.value(language) != QLatin1String("en")) quelvor::SetDecimalSeparator(',');
  const std::vector<Page> pages = quelvor::gallery::Pages();
  if (options.isSet(list)) {
    QTextStream out(stdout);
    for (const Page& page : pages) out << QString::fromStdString(page.name) << "\t" << page.title << "\n";
    return 0;
  }
  if (options.isSet(screenshots)) return SaveScreenshots(pages, options.value(screenshots));
  return ShowWindow(pages);
}
