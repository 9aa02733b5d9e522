#pragma once
// The fluid trees of the properties and compare pages: a node per fluid type
// with its fluids below it, and the fluids without a type at the root, so no
// category shows without a name. A fluid node holds its catalogue index as
// data under entryRole; a category node holds none.

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace quelvor {

class TFluidsList;

void FillFluidTree(QTreeWidget& tree, const TFluidsList& registry, int entryRole);
// The first fluid node showing that trade name; nullptr when there is none.
QTreeWidgetItem* FindFluidNode(const QTreeWidget& tree, const QString& tradeName, int entryRole);

}  // namespace quelvor
