/*
 * A tab widget in which each tab is a plot page that shares the model's curve lists. It wires
 * every page's plot events to the control's own handlers and keeps an optional curve list box in
 * step with the model. It also edits the active tab's caption in place, prints the chosen pages
 * into one printer document, and loads curves from data files as hold curves. A page switch runs
 * PageChanged and then RunChangeHandling, which records shownPage_, tells the model which page is
 * active and refreshes the sheet's lists. reverting_ silences that path while the control moves
 * tabs itself.
 */
#include "plot/CvlkPagePlotControl.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTabBar>

#include <algorithm>
#include <exception>
#include <tuple>

#include "controls/CvlkDoubleCheckListBox.h"
#include "controls/vlkFilePrint.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "plot/DvlkDelta.h"
#include "plot/vlkQPainterCanvas.h"

namespace quelvor {

// With no metrics given, the control owns the system printer page and points printer_ at it, which
// needs ownPrinter_ to be initialised first; given metrics are only borrowed.
TvlkPagePlotControl::TvlkPagePlotControl(QWidget* parent, const TvlkPrinterPageMetrics* printer)
    : QTabWidget(parent), ownPrinter_(printer == nullptr ? SystemPrinterPage() : nullptr),
      printer_(printer == nullptr ? ownPrinter_.get() : printer) {
  // As a child of the tab bar, the editor is placed in tab-bar coordinates, the same ones tabRect
  // returns in OpenCaptionEditor.
  captionEditor_ = new QLineEdit(tabBar());
  captionEditor_->setFrame(false);
  captionEditor_->setBackgroundRole(QPalette::Button);
  captionEditor_->hide();
  captionEditor_->installEventFilter(this);
  // Return only moves focus to the plot. Closing is left to editingFinished and the focus-out
  // filter, and CloseCaptionEditor ignores the second call because the editor is hidden by then.
  connect(captionEditor_, &QLineEdit::returnPressed, this, [this] { GetActivePlot().setFocus(); });
  connect(captionEditor_, &QLineEdit::editingFinished, this, &TvlkPagePlotControl::CloseCaptionEditor);
  tabBar()->installEventFilter(this);
  tabBar()->setMovable(moveTabs_);
  // Dragging a tab reorders the model's pages too, so the flags found by tab index stay with their
  // sheet.
  connect(tabBar(), &QTabBar::tabMoved, this, [this](int from, int to) {
    model_.MovePage(from, to);
    shownPage_ = currentIndex();
  });
  connect(this, &QTabWidget::currentChanged, this, &TvlkPagePlotControl::PageChanged);
  ShowDelta = [this](double deltaX, double deltaY) { ShowDeltaWithDialog(deltaX, deltaY, this); };
}

void TvlkPagePlotControl::showEvent(QShowEvent* event) {
  if (count() == 0) AddPlotPage();
  QTabWidget::showEvent(event);
}

TvlkPagePlotControl::~TvlkPagePlotControl() {
  // The pages' plots point at the lists the model frees.
  disconnect(this, &QTabWidget::currentChanged, this, nullptr);
  // The editor and tab bar stop reaching this object. The pages are then deleted in the body while
  // model_ still exists, before the base class would delete them as children.
  captionEditor_->disconnect(this);
  captionEditor_->removeEventFilter(this);
  tabBar()->removeEventFilter(this);
  while (count() > 0) delete widget(0);
}

TvlkPlotTabSheet& TvlkPagePlotControl::AddPlotPage(const QString& caption) {
  const std::string text = model_.PageCaption(caption.toStdString());
  // The active surface is taken before the new page exists, so its axis, print settings and look
  // can be copied onto the new page.
  TvlkPlotSurface* active = count() > 0 ? &GetActivePlot().Surface() : nullptr;
  model_.AddPage();
  // The sheet finds its flags by its current tab index on every call, so the lookup stays right
  // after tabs move, but only once the sheet is in the tab list.
  auto* page = new TvlkPlotTabSheet(this, [this](const TvlkPlotTabSheet& sheet) -> TvlkPageFlags& {
    return model_.Page(PageIndexOf(sheet));
  });
  page->SetCurveListBox(curveListBox_);
  page->AutoScaleX = true;
  // The page is in the tab list before Setup, so its flags can be found.
  reverting_ = true;
  addTab(page, QString::fromStdString(text));
  reverting_ = false;
  page->Setup(model_.Curves(), printer_);
  BindPage(*page);
  page->SetXGridMajor(false);
  page->SetYGridMajor(false);
  page->SetXGridColor(plotcolor::Black);
  page->SetYGridColor(plotcolor::Black);
  page->SetShowDataWindow(showDataWindow_);
  // The first page keeps its defaults; every later page copies the page that was active.
  if (active != nullptr) {
    TvlkPlotSurface& surface = page->Plot().Surface();
    surface.SetXAxis(active->XAxis());
    surface.SetPrintSettings(active->PrintSettings());
    TvlkPlotTabSheet::CopyPlotLook(surface, *active);
  }
  // When addTab already made the page current, SetActivePageIndex still runs the change handling
  // directly.
  SetActivePageIndex(count() - 1);
  return *page;
}

int TvlkPagePlotControl::PageIndexOf(const TvlkPlotTabSheet& page) const {
  return indexOf(const_cast<TvlkPlotTabSheet*>(&page));
}

void TvlkPagePlotControl::BindPage(TvlkPlotTabSheet& page) {
  TvlkPlot& plot = page.Plot();
  TvlkPlotSurface& surface = plot.Surface();
  // A curve the user draws on the plot gets the model's next user-curve name and is added as a
  // hold curve.
  surface.OnAddDrawnCurve = [this](TvlkPlotSurface&, TvlkCurve& curve) {
    curve.SetName(TvlkString(model_.NextUserCurveName()));
    AddHoldCurve(curve);
  };
  surface.OnBeforeDelete = [this](TvlkPlotSurface& sender, TvlkCurve& curve) {
    if (OnPlotBeforeDelete) OnPlotBeforeDelete(sender, curve);
    // A negative item means the curve had no list row. Otherwise the row is removed, and every
    // remaining row is given its type info's index again, which relies on rows and TypeInfos
    // keeping the same order.
    const int item = model_.ForgetCurve(curve);
    if (item >= 0 && curveListBox_ != nullptr && item < curveListBox_->count()) {
      delete curveListBox_->takeItem(item);
      for (int i = 0; i < curveListBox_->count(); ++i) {
        curveListBox_->SetItemData(i, model_.TypeInfos()[static_cast<std::size_t>(i)].Index);
      }
    }
  };
  surface.OnCurveFormat = [this](TvlkPlotSurface& sender, TvlkCurve& oldCurve, TvlkCurve& newCurve) {
    if (OnPlotCurveFormat) OnPlotCurveFormat(sender, oldCurve, newCurve);
    RefreshCurveItem(newCurve);
  };
  surface.OnFormatAxis = [this](TvlkPlotSurface& sender, int axis, double oldMax, double oldMin) {
    if (OnPlotFormatAxis) OnPlotFormatAxis(sender, axis, oldMax, oldMin);
  };
  surface.OnMeasure = [this, &surface](double x1, double y1, double x2, double y2) {
    if (DefaultMeasure && ShowDelta) ShowDelta(x2 - x1, y2 - y1);
    if (OnPlotMeasure) OnPlotMeasure(surface, x1, y1, x2, y2);
  };
  surface.OnBeforePlot = [this](TvlkPlotSurface& sender, TvlkCanvas& canvas, TDrawTo drawTo) {
    if (OnPlotBeforePlot) OnPlotBeforePlot(sender, canvas, drawTo);
  };
  surface.OnAfterPlot = [this](TvlkPlotSurface& sender, TvlkCanvas& canvas, TDrawTo drawTo) {
    if (OnPlotAfterPlot) OnPlotAfterPlot(sender, canvas, drawTo);
  };
  plot.SurfaceWidget().OnMouseMove = [this, &plot](QMouseEvent& event) {
    if (OnPlotMouseMove) OnPlotMouseMove(plot, event);
  };
  plot.SurfaceWidget().OnMouseDown = [this, &plot](QMouseEvent& event) {
    if (OnPlotMouseDown) OnPlotMouseDown(plot, event);
  };
  page.OnUpdateSelected1 = [this](TvlkPlotTabSheet& sender, int item, bool checked) {
    if (OnUpdateSelected1) OnUpdateSelected1(sender, item, checked);
  };
  page.OnDataWindowChange = [this](TvlkPlotTabSheet& sender, TDataWindow window) {
    if (OnDataWindowChange) OnDataWindowChange(sender, window);
  };
}

TvlkPlotTabSheet& TvlkPagePlotControl::GetActiveSheet() {
  // Programs create curves and ask for the active plot before the control
  // is first shown: the first page is made when it is first needed.
  if (count() == 0) AddPlotPage();
  // Assumes every tab widget is a TvlkPlotTabSheet.
  return *static_cast<TvlkPlotTabSheet*>(currentWidget());
}

TvlkPlotTabSheet& TvlkPagePlotControl::GetPage(int index) { return *static_cast<TvlkPlotTabSheet*>(widget(index)); }

void TvlkPagePlotControl::SetActivePageIndex(int index) {
  if (index < 0 || index >= count()) return;
  // setCurrentIndex on the tab that is already current emits no signal, so the handling is run
  // here instead.
  if (index == currentIndex()) {
    RunChangeHandling();
  } else {
    setCurrentIndex(index);
  }
}

void TvlkPagePlotControl::PageChanged(int index) {
  if (reverting_ || index < 0) return;
  // The tab is put back to shownPage_, with reverting_ set so that this call runs no handling.
  if (CaptionEditorOpen() && index != shownPage_) {
    // No page change while a caption is being edited.
    reverting_ = true;
    setCurrentIndex(shownPage_);
    reverting_ = false;
    return;
  }
  RunChangeHandling();
}

void TvlkPagePlotControl::RunChangeHandling() {
  if (currentIndex() < 0) return;
  shownPage_ = currentIndex();
  model_.SetActivePage(shownPage_);
  GetActiveSheet().RefreshListBoxes();
  if (OnChange) OnChange();
}

std::unique_ptr<TvlkCurve> TvlkPagePlotControl::CreateCurve(const std::string& name, bool visible, ColorValue color,
                                                            std::uint8_t curveType) {
  return model_.CreateCurve(&GetActivePlot().Surface(), name, visible, color, curveType);
}

TvlkCurve& TvlkPagePlotControl::AddCurve(const TvlkCurve& curve) {
  TvlkCurve& copy = model_.AddCurve(&GetActivePlot().Surface(), curve, curveListBox_ != nullptr);
  // AddListItem reads the type info the model has just appended, so it must follow
  // model_.AddCurve.
  if (curveListBox_ != nullptr) AddListItem(curve);
  UpdateListColumns();
  return copy;
}

void TvlkPagePlotControl::AddListItem(const TvlkCurve& curve) {
  curveListBox_->addItem(QString::fromStdString(curve.Name.Value));
  const int item = curveListBox_->count() - 1;
  curveListBox_->SetItemData(item, model_.TypeInfos().back().Index);
  curveListBox_->SetCheckColor(item, curve.GetColor());
  curveListBox_->SetChecked(item, curve.GetVisible());
}

TvlkCurve& TvlkPagePlotControl::AddHoldCurve(const TvlkCurve& curve) {
  // Tells the model whether a name already has a list row; with no list box, no name counts as
  // listed.
  const auto isListed = [this](const std::string& name) {
    return curveListBox_ != nullptr &&
           !curveListBox_->findItems(QString::fromStdString(name), Qt::MatchExactly).isEmpty();
  };
  TvlkCurve& copy = model_.AddHoldCurve(&GetActivePlot().Surface(), curve, isListed);
  GetActivePlot().Redraw();
  return copy;
}

void TvlkPagePlotControl::HoldCurve(int number) {
  if (number < 1 || number > model_.Curves().GetCount()) return;
  AddHoldCurve(*model_.Curves().GetCurve(number));
}

int TvlkPagePlotControl::GetCurveIndex(int item) const {
  const auto& infos = const_cast<TvlkPagePlotModel&>(model_).TypeInfos();
  // A row with no type info gives 0, which lies outside the 1-based curve numbers used by
  // HoldCurve.
  return item >= 0 && item < static_cast<int>(infos.size()) ? infos[static_cast<std::size_t>(item)].Index : 0;
}

void TvlkPagePlotControl::ClearCurves() {
  if (count() == 0) {
    model_.ClearCurves();
    return;
  }
  // Keeps each tab deletion and the move to tab 0 from running change handling; it runs once,
  // further down.
  reverting_ = true;
  while (count() > 1) delete widget(count() - 1);
  setTabText(0, "Plot1");
  setCurrentIndex(0);
  reverting_ = false;
  if (curveListBox_ != nullptr) curveListBox_->clear();
  GetActivePlot().ClearPlot();
  model_.ClearCurves();
  RunChangeHandling();
  UpdateListColumns();
  GetActivePlot().Redraw();
}

void TvlkPagePlotControl::AutoScale() {
  TvlkPlot& plot = GetActivePlot();
  plot.AutoScaleX();
  plot.AutoScaleY();
  plot.Rescale();
  plot.Redraw();
}

void TvlkPagePlotControl::UpdateListColumns() {
  if (curveListBox_ == nullptr) return;
  // For example, a box 300 wide with rows needing 120 gets 2 columns; the max calls guard against
  // a zero width and a box narrower than one row.
  const int fitting = curveListBox_->width() / std::max(1, curveListBox_->GetRequiredWidth());
  curveListBox_->SetColumns(OneColumnCurveList ? 1 : std::max(1, fitting));
}

void TvlkPagePlotControl::RefreshCurveItem(const TvlkCurve& curve) {
  if (curveListBox_ != nullptr) {
    const QList<QListWidgetItem*> items =
        curveListBox_->findItems(QString::fromStdString(curve.Name.Value), Qt::MatchExactly);
    // No row with the curve's name returns here, before any plot is redrawn.
    if (items.isEmpty()) return;
    const int row = curveListBox_->row(items.front());
    items.front()->setText(QString::fromStdString(curve.Name.Value));
    curveListBox_->SetCheckColor(row, curve.GetColor());
  }
  // Every page's plot is redrawn, not only the active one.
  for (int i = 0; i < count(); ++i) GetPage(i).Plot().Redraw();
}

void TvlkPagePlotControl::SetCurveListBox(TvlkDoubleCheckListBox* listBox) {
  // Drops the previous box's connections first, so that box's signals no longer reach this
  // control.
  for (const QMetaObject::Connection& connection : listConnections_) disconnect(connection);
  listConnections_.clear();
  curveListBox_ = listBox;
  for (int i = 0; i < count(); ++i) GetPage(i).SetCurveListBox(listBox);
  if (listBox == nullptr) return;
  listBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listBox->SetColoredChecks(ColorCheck);
  listBox->setContextMenuPolicy(Qt::CustomContextMenu);
  // Handlers the owner connected run before (check click) or after (double click) ours.
  listConnections_.push_back(connect(listBox, &TvlkDoubleCheckListBox::clickCheck, this,
                                     &TvlkPagePlotControl::ListCheckClicked, Qt::QueuedConnection));
  listConnections_.push_back(
      connect(listBox, &QListWidget::itemDoubleClicked, this, [this] { ListDoubleClicked(); }));
  listConnections_.push_back(connect(listBox, &QWidget::customContextMenuRequested, this,
                                     [this, listBox](const QPoint& at) { CurveListMenu().popup(listBox->mapToGlobal(at)); }));
  // If the box is destroyed while attached, this control and every page forget it, so nothing
  // touches the dead widget.
  listConnections_.push_back(connect(listBox, &QObject::destroyed, this, [this] {
    curveListBox_ = nullptr;
    listConnections_.clear();
    for (int i = 0; i < count(); ++i) GetPage(i).SetCurveListBox(nullptr);
  }));
}

void TvlkPagePlotControl::ListCheckClicked() {
  if (count() > 0) GetActiveSheet().CurveCheckClicked();
}

void TvlkPagePlotControl::ListDoubleClicked() {
  if (curveListBox_ == nullptr || count() == 0) return;
  const int item = curveListBox_->currentRow();
  // A double click acts only on a current row that is also selected.
  if (item < 0 || !curveListBox_->item(item)->isSelected()) return;
  TvlkCurve* curve = model_.Curves().GetCurve(GetCurveIndex(item));
  if (curve != nullptr && GetActivePlot().Surface().SelectCurve(curve)) RefreshCurveItem(*curve);
}

QMenu& TvlkPagePlotControl::CurveListMenu() {
  // The menu is built on first use and owned by the control as its Qt parent.
  if (listMenu_ == nullptr) {
    listMenu_ = new QMenu(this);
    listMenu_->addAction(Tr("&Select all"), this, [this] { SetAllChecked(true); });
    listMenu_->addAction(Tr("&Deselect all"), this, [this] { SetAllChecked(false); });
    listMenu_->addSeparator();
    listMenu_->addAction(Tr("&Hold"), this, [this] { HoldSelected(); });
  }
  return *listMenu_;
}

void TvlkPagePlotControl::SetAllChecked(bool checked) {
  if (count() == 0) return;
  // Checks or unchecks every curve on the active page, then runs change handling so the list boxes
  // show it.
  GetActiveSheet().Flags().CurveChecked.SetAll(checked);
  RunChangeHandling();
}

void TvlkPagePlotControl::HoldSelected() {
  if (curveListBox_ == nullptr) return;
  std::vector<int> numbers;
  for (int i = 0; i < curveListBox_->count(); ++i) {
    if (curveListBox_->item(i)->isSelected()) numbers.push_back(GetCurveIndex(i));
  }
  // Each selected row's curve is held, in row order.
  for (int number : numbers) HoldCurve(number);
}

void TvlkPagePlotControl::SetMoveTabs(bool on) {
  moveTabs_ = on;
  tabBar()->setMovable(on);
}

void TvlkPagePlotControl::SetShowDataWindow(bool show) {
  showDataWindow_ = show;
  for (int i = 0; i < count(); ++i) GetPage(i).SetShowDataWindow(show);
}

bool TvlkPagePlotControl::CaptionEditorOpen() const { return captionEditor_->isVisible(); }

void TvlkPagePlotControl::OpenCaptionEditor() {
  if (!EditCaption || count() == 0) return;
  const QRect tab = tabBar()->tabRect(currentIndex());
  const int height = captionEditor_->fontMetrics().height();
  // Centres the editor inside the active tab: for a tab 24 high and text 16 high, the editor sits
  // 4 below the tab's top.
  captionEditor_->setGeometry(tab.left() + 1, tab.top() + (tab.height() - height) / 2, tab.width() - 4, height);
  captionEditor_->setText(tabText(currentIndex()));
  captionEditor_->show();
  captionEditor_->setFocus();
  captionEditor_->selectAll();
}

void TvlkPagePlotControl::CloseCaptionEditor() {
  if (!CaptionEditorOpen()) return;
  // The editor's text, even an empty one, becomes the caption.
  setTabText(currentIndex(), captionEditor_->text());
  captionEditor_->hide();
  if (OnPageCaptionChanged) OnPageCaptionChanged();
}

bool TvlkPagePlotControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == captionEditor_ && event->type() == QEvent::FocusOut) {
    CloseCaptionEditor();
  } else if (watched == tabBar() && EditCaption &&
             (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Only the active tab opens the editor, on a right press or a left double click; returning
    // true keeps the tab bar from seeing that event.
    const bool onActive = tabBar()->tabAt(mouse->position().toPoint()) == currentIndex();
    const bool opens = (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) ||
                       (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton);
    if (onActive && opens) {
      OpenCaptionEditor();
      return true;
    }
  }
  return QTabWidget::eventFilter(watched, event);
}

void TvlkPagePlotControl::PrintPages(const std::vector<bool>& flags, int& printed, TvlkPrintJob& job) {
  // The scope guard below makes the page that was active before printing active again.
  const int previous = currentIndex();
  // Also when the printer fails the job part-way.
  const auto restore = qScopeGuard([this, previous] { SetActivePageIndex(previous); });
  // Flags past the last tab are ignored, and tabs past the last flag are not printed.
  const int last = std::min(count(), static_cast<int>(flags.size()));
  for (int i = 0; i < last; ++i) {
    if (!flags[static_cast<std::size_t>(i)]) continue;
    // Each printed page becomes active in turn, which also runs its change handling.
    SetActivePageIndex(i);
    TvlkPlot& plot = GetPage(i).Plot();
    // A page never shown has not been drawn yet; one on a page of the window
    // that is not in front cannot paint there, so it is drawn off the screen.
    if (!plot.Surface().Plotted()) plot.SurfaceWidget().repaint();
    if (!plot.Surface().Plotted()) plot.SurfaceWidget().grab();
    // printed counts only the plots PrintPlot reports as printed.
    if (PrintPlot(plot.Surface(), job)) ++printed;
  }
}

int TvlkPagePlotControl::PrintPlots(const TPrintPlotsAsk& ask) {
  if (count() == 0) return 0;
  std::vector<bool> chosen(static_cast<std::size_t>(count()), true);
  if (!ChooseTables(*this, Tr("Print"), Tr("Select plots to print"), chosen, ask.ChoosePages)) return 0;
  // With nothing chosen, no printer is asked for and 0 is returned.
  if (std::none_of(chosen.begin(), chosen.end(), [](bool on) { return on; })) return 0;
  QPrinter printer(QPrinter::HighResolution);
  // The active page's paper orientation is used for the whole job.
  const bool landscape =
      GetActivePlot().Surface().PrintSettings().PaperOrientation.Value() == TPrinterOrientation::poLandscape;
  printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  TDocumentPlace place;
  // A ChoosePrinter callback replaces the dialog; place is filled only by the dialog.
  const bool confirmed =
      ask.ChoosePrinter ? ask.ChoosePrinter(printer) : ChoosePrinterWithDialog(printer, window(), place);
  if (!confirmed) return 0;
  int printed = 0;
  try {
    // The job opens the printer document at its first page. Finish ends the document before the
    // lambda reports whether any page went out; when an exception leaves the lambda, the job's
    // destructor ends the painter.
    PrintThroughWriter(printer, place, [&] {
      TvlkPagesPrintJob job(printer);
      PrintPages(chosen, printed, job);
      job.Finish();
      return printed > 0;
    });
  } catch (const std::exception& error) {
    // The error is shown through the surface's messages when it has them, and 0 is returned even
    // if some pages were already printed.
    if (TvlkPlotMessages* messages = GetActivePlot().Surface().Messages()) messages->ShowMessage(error.what());
    return 0;
  }
  return printed;
}

void TvlkPagePlotControl::LoadCurvesDlg() {
  const auto ask = [this] {
    QFileDialog dialog(window(), Tr("Open"));
    // Files without an extension are data files too: "*" for all.
    dialog.setNameFilters({Tr("Data files (*.dat)"), Tr("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    std::vector<std::string> files;
    if (dialog.exec() == QDialog::Accepted)
      for (const QString& file : dialog.selectedFiles()) files.push_back(ToUtf8(file));
    return files;
  };
  // A ChooseFiles callback replaces the dialog; an empty choice loads nothing.
  LoadCurvesFromFiles(CurveImport.ChooseFiles ? CurveImport.ChooseFiles() : ask());
}

void TvlkPagePlotControl::LoadCurvesFromFiles(const std::vector<std::string>& fileNames) {
  for (const std::string& file : fileNames) LoadCurveFromFile(file);
}

namespace {

// The x and y values of a loaded curve, from 1-based column numbers; a
// single column gets x values from start on, the step added again each time.
std::optional<std::pair<std::vector<double>, std::vector<double>>> CurveColumns(
    const std::vector<TImportColumn>& columns, const TCurveFileImport& import, const std::string& fileName) {
  const int count = static_cast<int>(columns.size());
  // For example, start 0.5 and step 0.1 over three values give x values 0.5, 0.6 and 0.7. Without
  // SpecifyXValues every x is 0.
  if (count == 1) {
    const auto [start, step] =
        import.SpecifyXValues ? import.SpecifyXValues(fileName) : std::pair<double, double>{0, 0};
    std::vector<double> x;
    double value = start;
    for (std::size_t i = 0; i < columns[0].Values.size(); ++i, value += step) x.push_back(value);
    return std::pair{x, columns[0].Values};
  }
  // Two columns always map to x from column 1 and y from column 2; only files with more columns
  // ask SelectColumns.
  int xColumn = 1;
  int yColumn = 2;
  if (count > 2 && import.SelectColumns) std::tie(xColumn, yColumn) = import.SelectColumns(fileName, columns);
  // A choice out of range yields nothing, and the caller then returns false without a message.
  if (xColumn < 1 || xColumn > count || yColumn < 1 || yColumn > count) return std::nullopt;
  return std::pair{columns[static_cast<std::size_t>(xColumn - 1)].Values,
                   columns[static_cast<std::size_t>(yColumn - 1)].Values};
}

}  // namespace

bool TvlkPagePlotControl::LoadCurveFromFile(const std::string& fileName) {
  // An .xls name, in any letter case, goes to LoadExcelCurve and reports false whatever it loads.
  if (QFileInfo(QString::fromStdString(fileName)).suffix().toLower() == QLatin1String("xls")) {
    LoadExcelCurve();
    return false;
  }
  TvlkMessageBoxes& boxes = CurveImport.Messages != nullptr ? *CurveImport.Messages : PlatformMessageBoxes();
  const auto wrongFileType = [&] {
    boxes.Error(window(), Tr("Wrong file type:") + QStringLiteral("\n\r") + QString::fromStdString(fileName));
    return false;
  };
  std::optional<std::vector<TImportColumn>> columns;
  try {
    // Without ReadColumns, columns stays empty and the file is reported as the wrong type; an
    // empty column list is rejected the same way.
    if (CurveImport.ReadColumns) columns = CurveImport.ReadColumns(fileName);
  } catch (const std::exception& error) {
    boxes.Error(window(), QString::fromStdString(error.what()));
    return false;
  }
  // Words without a single number are no data either.
  if (!columns || std::ranges::all_of(*columns, [](const TImportColumn& c) { return c.Values.empty(); }))
    return wrongFileType();
  const auto xy = CurveColumns(*columns, CurveImport, fileName);
  if (!xy) return false;
  // The chosen columns may hold no point together: a curve of none is not drawn.
  if (xy->first.empty() || xy->second.empty()) return wrongFileType();
  // A colour no shown curve has, so that the loaded curve can be told apart.
  std::vector<ColorValue> shown;
  for (TvlkCurves* list : {&Curves(), &HoldCurves()})
    for (int number = 1; number <= list->GetCount(); ++number)
      if (list->IsCurveVisible(nullptr, number)) shown.push_back(list->GetCurve(number)->GetColor());
  // Only curves their lists report as visible, in both the main and hold lists, are counted as
  // used.
  model_.SkipUsedColors(shown);
  std::unique_ptr<TvlkCurve> curve = CreateCurve("UserCurve", true, CycleColorRequest, 3);
  // A copy of y lets one column serve as both x and y.
  const std::vector<double> y = xy->second;
  // Points pair up to the shorter column: 5 x values and 3 y values give 3 points.
  for (std::size_t i = 0; i < std::min(xy->first.size(), y.size()); ++i) curve->AddPoint(xy->first[i], y[i]);
  // The local curve is freed on return; what the plot keeps is whatever AddHoldCurve adds.
  AddHoldCurve(*curve);
  // The whole active plot is rescaled on both axes to bring the new curve into view.
  AutoScale();
  return true;
}

void TvlkPagePlotControl::UpdateCheckedCurves() {
  if (count() > 0) GetActivePlot().Redraw();
}

void TvlkPagePlotControl::SetCurveChecked(int item, bool checked) {
  if (curveListBox_ == nullptr || item < 0 || item >= curveListBox_->count() || count() == 0) return;
  curveListBox_->SetChecked(item, checked);
  // Curve numbers are 1-based and the flags are 0-based, so a row holding curve 4 sets flag 3; the
  // plot is not redrawn here.
  GetActiveSheet().Flags().CurveChecked.Set(GetCurveIndex(item) - 1, checked);
}

void TvlkPagePlotControl::UncheckAllCurves() {
  if (curveListBox_ != nullptr)
    for (int i = 0; i < curveListBox_->count(); ++i) SetCurveChecked(i, false);
  UpdateCheckedCurves();
}

void TvlkPagePlotControl::CheckCurvesByName(const std::string& text) {
  // Matching ignores letter case. A leading "*" matches at the end, so "*_A" fits "MOTOR_A";
  // otherwise the pattern matches at the start, so "TEMP" fits "TEMP1". An empty pattern, or "*"
  // alone, checks every row, and rows that do not match are unchecked.
  QString pattern = QString::fromStdString(text).toUpper();
  const bool atEnd = pattern.startsWith(QLatin1Char('*'));
  if (atEnd) pattern.remove(0, 1);
  if (curveListBox_ != nullptr) {
    for (int i = 0; i < curveListBox_->count(); ++i) {
      const QString name = curveListBox_->item(i)->text().toUpper();
      bool match = pattern.isEmpty();
      if (!match && atEnd) {
        const qsizetype at = name.indexOf(pattern);
        match = at >= 0 && at + pattern.size() == name.size();
      } else if (!match) {
        match = name.startsWith(pattern);
      }
      SetCurveChecked(i, match);
    }
  }
  UpdateCheckedCurves();
}

TvlkCanvas& TvlkPagesPrintJob::BeginDoc() {
  // The first call opens the document, and each later call starts a new page, so every plot gets
  // its own page.
  if (!painter_) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&printer_)) {
      // Dropping the painter that failed to begin means a later call tries to open the document
      // again.
      painter_.reset();
      throw EvlkPrinterError(ToUtf8(Tr("The printer could not start the document")));
    }
  } else if (!printer_.newPage()) {
    throw EvlkPrinterError(ToUtf8(Tr("The printer could not start a new page")));
  }
  // Each page gets a fresh canvas over the same painter.
  canvas_ = std::make_unique<TvlkQPainterCanvas>(*painter_);
  return *canvas_;
}

void TvlkPagesPrintJob::AbortDoc() {
  canvas_.reset();
  if (painter_ && painter_->isActive()) {
    printer_.abort();
    painter_->end();
  }
  painter_.reset();
}

// If an exception leaves the job before Finish, a painter that is still active is ended here
// without throwing.
TvlkPagesPrintJob::~TvlkPagesPrintJob() {
  canvas_.reset();
  if (painter_ && painter_->isActive()) painter_->end();
}

void TvlkPagesPrintJob::Finish() {
  canvas_.reset();
  // A job that never started a page has no painter and counts as ended; a failed end throws only
  // after the painter is dropped.
  const bool ended = !painter_ || painter_->end();
  painter_.reset();
  if (!ended) throw EvlkPrinterError(ToUtf8(Tr("The printer could not finish the document")));
}

}  // namespace quelvor
